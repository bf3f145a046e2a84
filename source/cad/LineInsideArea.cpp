/*
 * Finds the parts of a segment or an arc that lie inside an area. Each entry point supplies two
 * lambdas in fractions of its own length: one adds the places where an edge cuts the curve, the
 * other turns a fraction back into a point. The shared helpers collect the cuts, sort them and
 * test the piece between each two neighbours.
 */
#include "cad/LineInsideArea.h"

#include <algorithm>
#include <cmath>

#include "cad/ArcGeometry.h"
#include "cad/Line.h"
#include "cad/polyLine.h"

namespace {

// The fractions 0 and 1 and those where the area's edges cut the stretch, as
// cutsOf (an edge's two ends, the list to add to) finds them, up to the
// most crossings.
template <class CutsOf>
std::vector<double> cutsByEdges(const polyLineS& area, CutsOf&& cutsOf)
{
    std::vector<double> cuts = {0.0, 1.0};
    for (const Line* edge : area.getEdges()) {
        // The two seeded fractions, 0 and 1, don't count as crossings; since they are always
        // there, the unsigned subtraction cannot wrap.
        if (cuts.size() - 2 >= kMaxAreaCrossings) {
            break;
        }
        cutsOf(edge->getEndPoint(STARTV), edge->getEndPoint(ENDV), cuts);
    }
    return cuts;
}

// The stretches between the sorted cuts (fractions, 0 and 1 among them) whose
// middles lie inside the area; neighbouring ones (cut at a vertex of the
// area) are one.
template <class PointAt>
std::vector<std::pair<double, double>> stretchesInside(const polyLineS& area, std::vector<double>& cuts,
                                                       PointAt&& pointAt)
{
    std::vector<std::pair<double, double>> stretches;
    std::sort(cuts.begin(), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        // A cut through a vertex is found on both edges that meet there, which leaves a piece of
        // no length.
        if (!(cuts[i + 1] > cuts[i])) {
            continue;
        }
        // No collected cut lies between two neighbours, so one point answers for the whole piece:
        // cuts 0, 0.4 and 1 are tested at 0.2 and 0.7.
        const double middle = (cuts[i] + cuts[i + 1]) * 0.5;
        if (!area.isInside(pointAt(middle))) {
            continue;
        }
        // Exact equality is enough, as both values come from the same list without further
        // arithmetic.
        if (!stretches.empty() && stretches.back().second == cuts[i]) {
            stretches.back().second = cuts[i + 1];
        } else {
            stretches.emplace_back(cuts[i], cuts[i + 1]);
        }
    }
    return stretches;
}

} // namespace

std::vector<std::pair<double, double>> insideStretches(const polyLineS& area, const Location2& start,
                                                       const Location2& end)
{
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    if (std::hypot(dx, dy) <= 0.0) {
        return {};
    }
    auto cutsOf = [&](const Location2& a, const Location2& b, std::vector<double>& found) {
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        // Zero for an edge parallel to the segment or of no length, which would otherwise divide
        // by zero. From (0,0) to (10,0) with an edge from (4,-1) to (4,1) it is 20, giving t = 0.4
        // and u = 0.5.
        const double denominator = dx * ey - dy * ex;
        if (denominator == 0.0) {
            return;
        }
        const double t = ((a.x - start.x) * ey - (a.y - start.y) * ex) / denominator;
        const double u = ((a.x - start.x) * dy - (a.y - start.y) * dx) / denominator;
        // The segment's own ends are already in the list, so t is strict; u includes the edge's
        // ends so that a cut at a vertex is not lost.
        if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0) {
            found.push_back(t);
        }
    };
    std::vector<double> cuts = cutsByEdges(area, cutsOf);
    return stretchesInside(area, cuts,
                           [&](double t) { return Location2(start.x + dx * t, start.y + dy * t); });
}

std::vector<std::pair<double, double>> insideArcStretches(const polyLineS& area, const ArcGeometry& arc)
{
    const double sweep = arc.getSweep();
    // Written as negations so that NaN is turned away too.
    if (!(arc.radius > 0.0) || !(sweep > 0.0)) {
        return {};
    }
    auto cutsOf = [&](const Location2& a, const Location2& b, std::vector<double>& found) {
        // Where the edge meets the circle: |a + u e - centre| = radius.
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double fx = a.x - arc.center.x;
        const double fy = a.y - arc.center.y;
        const double qa = ex * ex + ey * ey;
        const double qb = 2.0 * (ex * fx + ey * fy);
        const double qc = fx * fx + fy * fy - arc.radius * arc.radius;
        const double discriminant = qb * qb - 4.0 * qa * qc;
        if (!(qa > 0.0) || discriminant < 0.0) {
            return;
        }
        const double root = std::sqrt(discriminant);
        // An edge that touches the circle gives the same u twice; the repeated cut is dropped
        // later as an empty piece.
        for (const double u : {(-qb - root) / (2.0 * qa), (-qb + root) / (2.0 * qa)}) {
            if (u < 0.0 || u > 1.0) {
                continue;
            }
            const double t = arc.angularDistanceFrom(STARTV, Location2(a.x + ex * u, a.y + ey * u)) / sweep;
            if (t > 0.0 && t < 1.0) {
                found.push_back(t);
            }
        }
    };
    std::vector<double> cuts = cutsByEdges(area, cutsOf);
    // Fraction times sweep times radius is the length along the arc: 0.5 of a sweep of 1.5 at
    // radius 2 is 1.5.
    return stretchesInside(area, cuts,
                           [&](double t) { return arc.pointAtDistance(t * sweep * arc.radius, STARTV); });
}
