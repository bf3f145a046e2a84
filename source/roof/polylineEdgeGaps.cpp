// Closing small gaps between consecutive edges by meeting them.
#include <algorithm>
#include <cmath>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "roof/polylineGaps.h"

// Only moves end points, so the number and order of edges stay. Ends are read anew for each pair,
// so an edge already moved at its start is used as it now stands.
bool joinEdgeGaps(polyLine& polyline)
{
    bool changed = false;
    const std::vector<Line*> edges = polyline.getEdges();
    const size_t n = edges.size();
    // A closed polyline also pairs its last edge with its first. The test for n == 0 keeps n - 1
    // from wrapping round to a huge unsigned value.
    const size_t pairs = polyline.isClosed() ? n : (n == 0 ? 0 : n - 1);
    for (size_t i = 0; i < pairs && n >= 2; ++i) {
        Line* edge = edges[i];
        Line* next = edges[(i + 1) % n];
        const Location2 end = edge->getEndPoint(ENDV);
        const Location2 start = next->getEndPoint(STARTV);
        const double gap = end.distanceTo(start);
        if (!(gap > 1e-10)) {
            continue;
        }
        // Where the two edges' lines or circles cross: the crossing nearest
        // to both ends, when it lies near enough to each.
        Location2 crossings[kMostIntersections];
        uint8_t parallel = 0;
        const int16_t count = cadObjectIntersection(*edge, *next, crossings, kMostIntersections, &parallel);
        if (parallel != 0 || count <= 0) {
            continue;
        }
        int16_t best = 0;
        auto reach = [&](const Location2& p) { return std::max(p.distanceTo(end), p.distanceTo(start)); };
        for (int16_t k = 1; k < count; ++k) {
            if (reach(crossings[k]) < reach(crossings[best])) {
                best = k;
            }
        }
        const Location2 meet = crossings[best];
        // Edges that are nearly parallel can cross far away: with a gap of 0.5 the crossing must
        // lie within 1.5 of both ends, or the gap stays.
        if (meet.distanceTo(end) > 3.0 * gap || meet.distanceTo(start) > 3.0 * gap) {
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
