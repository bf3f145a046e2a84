#include "cad/LineInsideArea.h"

#include <algorithm>
#include <cmath>

#include "cad/Line.h"
#include "cad/polyLine.h"

std::vector<std::pair<double, double>> insideStretches(const polyLineS& area, const Location2& start,
                                                       const Location2& end)
{
    std::vector<std::pair<double, double>> stretches;
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    if (std::hypot(dx, dy) <= 0.0) {
        return stretches;
    }
    std::vector<double> cuts = {0.0, 1.0};
    for (const Line* edge : area.getEdges()) {
        if (cuts.size() - 2 >= kMaxAreaCrossings) {
            break;
        }
        const Location2 a = edge->getEndPoint(STARTV);
        const Location2 b = edge->getEndPoint(ENDV);
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double denominator = dx * ey - dy * ex;
        if (denominator == 0.0) {
            continue;
        }
        const double t = ((a.x - start.x) * ey - (a.y - start.y) * ex) / denominator;
        const double u = ((a.x - start.x) * dy - (a.y - start.y) * dx) / denominator;
        if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0) {
            cuts.push_back(t);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        if (!(cuts[i + 1] > cuts[i])) {
            continue;
        }
        const double middle = (cuts[i] + cuts[i + 1]) * 0.5;
        if (!area.isInside(Location2(start.x + dx * middle, start.y + dy * middle))) {
            continue;
        }
        // Neighbouring inside stretches (cut at a vertex of the area) are one.
        if (!stretches.empty() && stretches.back().second == cuts[i]) {
            stretches.back().second = cuts[i + 1];
        } else {
            stretches.emplace_back(cuts[i], cuts[i + 1]);
        }
    }
    return stretches;
}
