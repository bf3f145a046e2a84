// The points where two polyline edges cross as segments.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "cad/PolygonBoolean.h"

void findEdgeCrossings(const Line* a, const Line* b, std::vector<EdgeCrossing>& crossings)
{
    if (a == nullptr || b == nullptr) {
        return;
    }
    Location2 points[kMostIntersections];
    // The crossings of the whole carriers (lines, circles), then those that
    // lie on both edges.
    const int16_t found = cadObjectIntersection(*a, *b, points, kMostIntersections);
    for (int16_t i = 0; i < found; ++i) {
        const Location2& p = points[i];
        const double tolerance = 1e-9 * std::max(1.0, std::max(std::fabs(p.x), std::fabs(p.y)));
        if (a->isPointOn(p, tolerance) && b->isPointOn(p, tolerance)) {
            crossings.push_back(EdgeCrossing{p});
        }
    }
}
