// The geometry of a stair section that walking on it asks for: its walking
// line, heights along it, its entry ends and its walking surface.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/pvector.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "stairs/stairWalking.h"

namespace {

// The walking line's segments, in slot order.
std::vector<pvector> walkSegments(const stairSection& section)
{
    // Only the two ends of an edge are read, so an arc edge counts as its chord here. An edge
    // whose ends coincide is left out, as it has no direction and the callers need a length and a
    // unit vector from each segment.
    std::vector<pvector> segments;
    for (int32_t i = 0; i < section.numEdges(); ++i) {
        if (section.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = section.getLine(i);
        const Location2 start = edge.getStart();
        const Location2 end = edge.getEndPoint(ENDV);
        if (start.x != end.x || start.y != end.y) {
            segments.emplace_back(start, end);
        }
    }
    return segments;
}

} // namespace

double stairSection::getRunLength() const
{
    double length = 0.0;
    for (const pvector& segment : walkSegments(*this)) {
        length += segment.getLength();
    }
    return length;
}

// Projects the point onto each segment, clamps the foot to it and keeps the nearest, the earlier
// one on a tie. With segments (0,0)-(10,0) and (10,0)-(10,5), the point (12,3) is about 3.6 from
// the first and 2 from the second, so the answer is 10 + 3 = 13, or 15 - 13 = 2 from the end.
// Without segments it is 0.
double stairSection::getDistanceAlong(const Location2& point, bool fromEnd) const
{
    double best = -1.0;
    double bestAlong = 0.0;
    double walked = 0.0;
    for (const pvector& segment : walkSegments(*this)) {
        const Vector2 v = segment.getVector();
        const double length = segment.getLength();
        const double t = std::clamp((point.x - segment.getStart().x) * v.dx + (point.y - segment.getStart().y) * v.dy,
                                    0.0, length);
        const double x = segment.getStart().x + v.dx * t;
        const double y = segment.getStart().y + v.dy * t;
        const double away = std::hypot(point.x - x, point.y - y);
        if (best < 0.0 || away < best) {
            best = away;
            bestAlong = walked + t;
        }
        walked += length;
    }
    return fromEnd ? walked - bestAlong : bestAlong;
}

Location2 stairSection::getPointAt(double distance) const
{
    const std::vector<pvector> segments = walkSegments(*this);
    if (segments.empty()) {
        return Location2();
    }
    double left = std::max(distance, 0.0);
    for (const pvector& segment : segments) {
        // The last segment takes whatever is left, so a distance past the run, or one that
        // rounding leaves a hair too long, gives the top end.
        if (left <= segment.getLength() || &segment == &segments.back()) {
            const Vector2 v = segment.getVector();
            const double t = std::min(left, segment.getLength());
            return Location2(segment.getStart().x + v.dx * t, segment.getStart().y + v.dy * t);
        }
        left -= segment.getLength();
    }
    return segments.back().getEndPoint(ENDV);
}

Vector2 stairSection::getDirectionAt(double distance) const
{
    const std::vector<pvector> segments = walkSegments(*this);
    if (segments.empty()) {
        return Vector2(1.0, 0.0, 1.0);
    }
    double left = std::max(distance, 0.0);
    for (const pvector& segment : segments) {
        // Strictly less, so a distance exactly on a bend gives the direction of the segment after
        // it, while the run's end falls through to the last segment's direction.
        if (left < segment.getLength()) {
            return Vector2(segment.getVector().dx, segment.getVector().dy, 1.0);
        }
        left -= segment.getLength();
    }
    return Vector2(segments.back().getVector().dx, segments.back().getVector().dy, 1.0);
}

pvector stairSection::getEntryLine(bool top) const
{
    const double at = top ? getRunLength() : 0.0;
    const Location2 centre = getPointAt(at);
    Vector2 in = getDirectionAt(top ? std::max(at - 1e-9, 0.0) : at);
    if (top) {
        in = Vector2(-in.dx, -in.dy, 1.0);
    }
    // The left of one walking in.
    const double lx = -in.dy;
    const double ly = in.dx;
    // Left and right are those of the walker entering, so the section's sides change places at the
    // top. The line runs from the walker's right to the walker's left: for a walk along +x it goes
    // up in y at the bottom and down in y at the top.
    const double right = top ? getLeftSide() : getRightSide();
    const double leftSide = top ? getRightSide() : getLeftSide();
    return pvector(Location2(centre.x - lx * right, centre.y - ly * right),
                   Location2(centre.x + lx * leftSide, centre.y + ly * leftSide));
}

Location2 stairSection::getEntryPoint(bool top) const
{
    return getPointAt(top ? getRunLength() : 0.0);
}

bool stairSection::containsPoint(const Location2& point) const
{
    const double length = getRunLength();
    if (!(length > 0.0)) {
        return false;
    }
    const double along = getDistanceAlong(point);
    const Location2 on = getPointAt(along);
    const Vector2 u = getDirectionAt(std::min(along, length - 1e-9));
    // The cross product with the unit direction is the signed distance from the walking line,
    // positive on the left, so each side is tested against its own width.
    const double offset = u.dx * (point.y - on.y) - u.dy * (point.x - on.x);
    // Beyond the ends the nearest point is an end and the point lies off
    // the line ahead of or behind it.
    const double ahead = u.dx * (point.x - on.x) + u.dy * (point.y - on.y);
    return std::fabs(ahead) < 1e-9 && offset <= getLeftSide() + 1e-9 && -offset <= getRightSide() + 1e-9;
}

double stairSection::getHeightAlongRun(const Location2& point) const
{
    const double length = getRunLength();
    const double bottom = getBottomHeight();
    if (!(length > 0.0)) {
        return bottom;
    }
    // getDistanceAlong clamps points before or past the run, so the height stays between those of
    // the two ends. Bottom 0, top 100 and a run of 200 give 25 at 50 along.
    return bottom + (double(getTopHeight()) - bottom) * (getDistanceAlong(point) / length);
}

// Answers false and leaves the caller's line alone for a slot that is out of range or empty, for
// an arc and for an edge without length.
bool stairSection::getSideLine(int32_t edge, bool right, pvector& line) const
{
    if (edge < 0 || edge >= numEdges() || isEdgeSlotEmpty(edge)) {
        return false;
    }
    const Line& walk = getLine(edge);
    if (walk.isArc()) {
        return false;
    }
    const pvector& axis = walk.getPvector();
    if (!(axis.getLength() > 0.0)) {
        return false;
    }
    const Vector2& u = axis.getVector();
    // The left of one walking the edge's way.
    const double across = right ? -getRightSide() : getLeftSide();
    const Location2 start(axis.getStart().x - u.dy * across, axis.getStart().y + u.dx * across);
    const Location2 end(start.x + u.dx * axis.getLength(), start.y + u.dy * axis.getLength());
    // The right side is turned round so that both lines have the band on their right.
    line = right ? pvector(end, start) : pvector(start, end);
    return true;
}

lobject* findStairAt(const plan& floor, const Location2& point)
{
    const SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        lobject* object = objects.getAt(i);
        // A null list entry fails both casts and is passed over. An object that does not hold the
        // point lets the search go on, so list order decides where stairs overlap.
        if (auto* section = dynamic_cast<stairSection*>(object)) {
            if (section->containsPoint(point)) {
                return section;
            }
        } else if (auto* platform = dynamic_cast<landing*>(object)) {
            if (platform->isInside(point)) {
                return platform;
            }
        }
    }
    return nullptr;
}
