// Where a step's line may reach when its ends are fitted to an outline or
// to walls: the nosing line of each step, and the checks that a fitted end
// neither runs across the neighbouring steps nor past an edge that meets
// the line first, and that a run of outline pieces lies between two steps.
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"

namespace {

// How far within a line's own ends a crossing counts as on it.
constexpr double kStepLineEnds = 1e-7;

// The crossing of segment p..q with segment a..b strictly inside p..q (as
// the parameter along p..q), when there is one.
bool crossesInside(const Location2& p, const Location2& q, const Location2& a, const Location2& b, double& t)
{
    const double rx = q.x - p.x;
    const double ry = q.y - p.y;
    const double sx = b.x - a.x;
    const double sy = b.y - a.y;
    const double den = rx * sy - ry * sx;
    if (std::fabs(den) <= 1e-12) {
        return false;
    }
    t = ((a.x - p.x) * sy - (a.y - p.y) * sx) / den;
    const double u = ((a.x - p.x) * ry - (a.y - p.y) * rx) / den;
    return t > kStepLineEnds && t < 1.0 - kStepLineEnds && u >= -kStepLineEnds && u <= 1.0 + kStepLineEnds;
}

// Which side of the line through the segment the point lies on, across
// the segment's way: positive to its left.
double leftOfStepLine(const pvector& line, const Location2& point)
{
    const Vector2& v = line.getVector();
    return (point.y - line.getStart().y) * v.dx - (point.x - line.getStart().x) * v.dy;
}

} // namespace

pvector stairSection::getNosingLine(int32_t step, bool reversed) const
{
    const stepObj* own = getStep(step);
    if (own == nullptr) {
        return pvector();
    }
    pvector line = own->getLine();
    const int end = step == 0 ? 0 : (step == mFields.numTreads ? 1 : -1);
    if (end >= 0) {
        // The caps run from side 1 across the band; a flight joined at
        // that end meets this one on its own cap.
        const stairSection* joined = getJoinedSection(end);
        line = (joined != nullptr ? joined->getEndCap(1 - end) : getEndCap(end)).getReversed();
    }
    return reversed ? line.getReversed() : line;
}

bool stairSection::isStepClear(int32_t step, const Location2& point) const
{
    const stepObj* own = getStep(step);
    if (own == nullptr) {
        return false;
    }
    const pvector& line = own->getLine();
    const Location2 start = line.getEndPoint(STARTV);
    const Location2 end = line.getEndPoint(ENDV);
    const Location2 from = start.distanceTo(point) < end.distanceTo(point) ? start : end;
    if (from.distanceTo(point) <= kStepLineEnds) {
        return true;
    }
    for (const int32_t neighbour : {step - 1, step + 1}) {
        const stepObj* other = getStep(neighbour);
        if (other == nullptr) {
            continue;
        }
        double t = 0.0;
        if (crossesInside(from, point, other->getLine().getEndPoint(STARTV), other->getLine().getEndPoint(ENDV), t)) {
            return false;
        }
    }
    return true;
}

bool stairSection::isPointOnStepLines(int32_t step, const polyLine& polygon, int32_t pointEdge,
                                      const Location2& point) const
{
    const stepObj* own = getStep(step);
    if (own == nullptr) {
        return false;
    }
    const Location2 middle = own->getLine().getMidPoint();
    for (int32_t i = 0; i < polygon.numEdges(); ++i) {
        if (i == pointEdge || polygon.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = polygon.getLine(i);
        double t = 0.0;
        if (crossesInside(middle, point, edge.getEndPoint(STARTV), edge.getEndPoint(ENDV), t)) {
            return false;
        }
    }
    return true;
}

bool stairSection::checkWinderSpan(int32_t frontStep, const std::vector<const Line*>& lines, size_t first,
                                   size_t last) const
{
    const stepObj* front = getStep(frontStep);
    const stepObj* back = getStep(frontStep + 1);
    if (front == nullptr || back == nullptr || first > last || last >= lines.size()) {
        return false;
    }
    // Up the flight lies to the left of a step line (side 0 to side 1 is
    // the step's way, the flight climbing to its left).
    constexpr double kOnLine = 1e-6;
    for (size_t i = first; i <= last; ++i) {
        if (lines[i] == nullptr) {
            return false;
        }
        for (const int16_t end : {STARTV, ENDV}) {
            const Location2 p = lines[i]->getEndPoint(end);
            if (leftOfStepLine(front->getLine(), p) < -kOnLine || leftOfStepLine(back->getLine(), p) > kOnLine) {
                return false;
            }
        }
    }
    return true;
}
