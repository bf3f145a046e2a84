// Small questions asked of a line and reshapings by its end points.
#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "cad/bandBox.h"
#include "cad/polyLine.h"
#include "model/NearestEdgeRecord.h"
#include "edit/edit.h"
#include "shell/StringTable.h"

// Scales x about a by b and puts a at c, leaving y alone: with a = 10, b = 2, c = 5, an x of 13
// becomes 11. A negative b mirrors the line.
void Line::remapX(double a, double b, double c)
{
    Location2 start = getEndPoint(STARTV);
    Location2 end = getEndPoint(ENDV);
    start.x = (start.x - a) * b + c;
    end.x = (end.x - a) * b + c;
    setFromPoints(start, end);
}

// The normal is taken at the point already found, so the sideways step suits that place on the
// line. A negative sideways goes to the left; without withOffset it is ignored.
Location2 Line::pointAlongOffset(double distance, double sideways, int16_t end, bool withOffset) const
{
    Location2 point = pointAtDistance2(distance, end);
    if (withOffset) {
        const Vector2 normal = getRightNormal(point);
        point.offsetBy(normal.dx * sideways, normal.dy * sideways);
    }
    return point;
}

// The last argument has no effect on the result.
double Line::distanceAlongUnclamped(int16_t end, const Location2& point, double) const
{
    return mGeometry.distanceAlong(end, point);
}

// Being near the line's course is not enough, as the point may lie beyond an end; the closest
// point test covers that. Both comparisons are strict, so a tolerance of zero accepts nothing.
bool Line::isPointOn(const Location2& point, double tolerance) const
{
    int16_t end = STARTV;
    return std::fabs(sideOf(point)) < tolerance && closestPoint(end, point) < tolerance;
}

Location2 Line::nearestEnd(const Location2& point, int16_t& end) const
{
    const Location2 start = getEndPoint(STARTV);
    const Location2 finish = getEndPoint(ENDV);
    // A point equally far from both ends gets ENDV.
    end = point.distanceTo(start) < point.distanceTo(finish) ? STARTV : ENDV;
    return end == STARTV ? start : finish;
}

// The cross product of the two vectors at the point: (1,0) with (0,1) gives 1, and exchanging the
// lines flips the sign. Parallel vectors give 0.
double Line::crossDirection(const Line& other, const Location2& point) const
{
    const Vector2 mine = getPointAt(STARTV, point);
    const Vector2 theirs = other.getPointAt(STARTV, point);
    return mine.dx * theirs.dy - mine.dy * theirs.dx;
}

bool Line::isPerpendicularTo(const Line& other, double tolerance) const
{
    return getDirection(STARTV).isPerpendicularTo(other.getDirection(STARTV), tolerance);
}

// Falls back to the first floor that is not null when the sheet is null or not listed: {null, A,
// B} asked for C gives 1. A result of 0 may also mean that the list is empty or holds only nulls,
// so check the entry before using it.
int32_t Line::findFloorIndex(const std::vector<basePlan*>& floors, const basePlan* sheet)
{
    for (size_t i = 0; i < floors.size(); ++i) {
        if (floors[i] != nullptr && floors[i] == sheet) {
            return static_cast<int32_t>(i);
        }
    }
    for (size_t i = 0; i < floors.size(); ++i) {
        if (floors[i] != nullptr) {
            return static_cast<int32_t>(i);
        }
    }
    return 0;
}

// The outline runs along the line and back again, so it closes without enclosing anything. The
// holder owns the result, and the returned pointer is the same object, not a second one to delete.
polyLine* Line::getOutlinePolyLine(polyLine*& holder, int32_t)
{
    auto outline = std::make_unique<polyLineS2>();
    outline->appendEdge(new Line(mGeometry));
    outline->appendEdge(new Line(mGeometry.getReversed()));
    // The old outline goes only after the new one is complete, so an exception while building
    // leaves the holder valid.
    delete holder;
    holder = outline.release();
    return holder;
}

// The result is newly allocated and held by nothing here; the caller must take it over.
polyLineS2* Line::toPolyLine() const
{
    return new polyLineS2(this);
}

void Line::getBounds2D(BoundingBox& box) const
{
    double margin = intersectionPickTolerance();
    // An edge of a wide polyline needs room for the drawn width: widths of 4 and 6 give a margin
    // of 9, unless the pick tolerance is larger.
    if (mOwnerPoly != nullptr) {
        margin = std::max(margin, 1.5 * std::max(mOwnerPoly->getWidthA(), mOwnerPoly->getWidthB()));
    }
    box = bandBox(getEndPoint(STARTV), getEndPoint(ENDV), margin);
}

void Line::appendIntersections(const lobject& other, std::vector<Location2>& points) const
{
    // Snapping to the crossings of objects with very many edges costs more
    // than it gives.
    constexpr int32_t kMostEdges = 100;
    constexpr int kMostPoints = 10;
    if (numEdges() > kMostEdges || other.numEdges() > kMostEdges) {
        return;
    }
    Location2 found[kMostPoints];
    bool onThisLine[kMostPoints] = {};
    const int16_t count = getLineIntersections(*this, other, 0, getStart(), found, onThisLine, kMostPoints);
    for (int16_t i = 0; i < count; ++i) {
        // Crossings not flagged as on this line are dropped; the rest are added behind whatever
        // points already holds.
        if (onThisLine[i]) {
            points.push_back(found[i]);
        }
    }
}

// For a line that is not a gable line the list keeps its earlier contents; otherwise they are
// replaced.
void Line::getEditCategories(std::vector<int16_t>& categories) const
{
    if (isGableLine()) {
        categories.assign({2, 3});
    }
}

void Line::getNearestEdge(NearestEdgeRecord& record)
{
    // A free line leaves the record untouched, so it must be initialised beforehand.
    if (mOwnerPoly == nullptr) {
        return;
    }
    record.owner = mOwnerPoly;
    record.ownerType = mOwnerPoly->which();
    record.ownerIndex = mOwnerPoly->getPictureIndex();
    record.edge = getListIndex();
}

bool Line::isNotSpline() const
{
    return mOwnerPoly != nullptr ? mOwnerPoly->isNotSpline() : CADObject::isNotSpline();
}

// An edge passes the request to its polyline, so the whole chain is converted rather than this
// edge alone.
lobject* Line::convertToSpline(lobject*& leftover)
{
    return mOwnerPoly != nullptr ? mOwnerPoly->convertToSpline(leftover) : CADObject::convertToSpline(leftover);
}

// Does nothing for an edge of a polyline, which stays in its chain.
void Line::detach()
{
    if (mOwnerPoly == nullptr) {
        CADObject::detach();
    }
}

void Line::moveToPlan(basePlan* plan, basePlan* sourcePlan)
{
    if (mOwnerPoly == nullptr) {
        CADObject::moveToPlan(plan, sourcePlan);
    }
}

lobject* Line::getLandingStair(int16_t& side) const
{
    side = 4;
    return nullptr;
}

bool Line::isOnSpline() const
{
    return mOwnerPoly != nullptr && mOwnerPoly->isSpline();
}

// Climbs through the owning polyline; a free line is its own root.
lobject* Line::getRootOwner()
{
    return mOwnerPoly != nullptr ? mOwnerPoly->getRootOwner() : this;
}

