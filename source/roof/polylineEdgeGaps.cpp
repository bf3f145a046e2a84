// Closing small gaps between consecutive edges by meeting them.
#include <cmath>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "foundation/pvector.h"
#include "roof/polylineGaps.h"

bool joinEdgeGaps(polyLine& polyline)
{
    bool changed = false;
    const std::vector<Line*> edges = polyline.getEdges();
    const size_t n = edges.size();
    const size_t pairs = polyline.isClosed() ? n : (n == 0 ? 0 : n - 1);
    for (size_t i = 0; i < pairs && n >= 2; ++i) {
        Line* edge = edges[i];
        Line* next = edges[(i + 1) % n];
        const Location2 end = edge->getEndPoint(ENDV);
        const Location2 start = next->getEndPoint(STARTV);
        const double gap = end.distanceTo(start);
        if (!(gap > 1e-10) || edge->isArc() || next->isArc()) {
            continue;
        }
        bool parallel = false;
        const pvector a(edge->getEndPoint(STARTV), end);
        const pvector b(start, next->getEndPoint(ENDV));
        const Location2 meet = a.intersect(b, parallel, 0.0);
        if (parallel || meet.distanceTo(end) > 3.0 * gap || meet.distanceTo(start) > 3.0 * gap) {
            continue;
        }
        edge->moveEndTo(ENDV, meet);
        next->moveEndTo(STARTV, meet);
        changed = true;
    }
    if (changed) {
        polyline.clearCache();
    }
    return changed;
}
