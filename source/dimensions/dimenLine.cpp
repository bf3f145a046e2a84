#include "dimensions/dimenLine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "model/DimensionableInterface.h"
#include "shell/TovelView.h"

uint32_t dimenLine::getViewDimensionFlags(const TovelView& view)
{
    return view.getDisplayOptions()[0] & (kDimensionPointsOption | kEndMarksOption);
}

double dimenLine::pointSide(const Location2& point) const
{
    const Location2& s = mBaseSegment.getStart();
    const Vector2& d = mBaseSegment.getVector();
    return (s.y - point.y) * d.dx - (s.x - point.x) * d.dy;
}

Vector2 dimenLine::getPerpendicular() const
{
    const Vector2& d = mBaseSegment.getVector();
    return Vector2(-d.dy, d.dx, 1.0);
}

dimenMark dimenLine::makeMark(lobject* object, int16_t kind)
{
    dimenMark mark;
    mark.object = object;
    mark.kind = kind;
    return mark;
}

bool dimenLine::refersTo(const lobject* object) const
{
    for (const dimenMark& mark : mMarks) {
        if (mark.object == object) {
            return true;
        }
    }
    return false;
}

void dimenLine::retarget(const lobject* from, lobject* to)
{
    for (dimenMark& mark : mMarks) {
        if (mark.object == from) {
            mark.object = to;
        }
    }
}

void dimenLine::rebuild()
{
    Location2 start = mBaseSegment.getStart();
    Location2 end = mBaseSegment.getEndPoint(ENDV);
    for (const dimenMark& mark : mMarks) {
        if (mark.object == nullptr) {
            continue;
        }
        if (mark.kind == kStartMark) {
            start = mark.object->getPosition();
        } else if (mark.kind == kEndMark) {
            end = mark.object->getPosition();
        }
    }
    mBaseSegment = pvector(start, end);
}

Location2 dimenLine::getSegmentNumberPosition(int32_t segment) const
{
    if (segment >= 0 && static_cast<size_t>(segment) < mNumberPlaced.size() && mNumberPlaced[segment]) {
        return mNumberPositions[static_cast<size_t>(segment)];
    }
    return mBaseSegment.getMidPoint();
}

void dimenLine::setSegmentNumberPosition(int32_t segment, const Location2& position)
{
    if (segment < 0) {
        return;
    }
    const size_t index = static_cast<size_t>(segment);
    if (index >= mNumberPositions.size()) {
        mNumberPositions.resize(index + 1);
        mNumberPlaced.resize(index + 1, false);
    }
    mNumberPositions[index] = position;
    mNumberPlaced[index] = true;
}

bool dimenLine::addDimensionPoint(double tolerance, lobject& object, int16_t pointId,
                                  const std::array<int32_t, 4>& words)
{
    const auto* dimensionable = dynamic_cast<const DimensionableInterface*>(&object);
    if (pointId == -1 || dimensionable == nullptr) {
        return false;
    }
    return addDimensionPointAt(tolerance, object, pointId, dimensionable->getDimensionPoint(pointId), words);
}

bool dimenLine::addDimensionPointAt(double tolerance, lobject& object, int16_t pointId, const Location2& point,
                                    const std::array<int32_t, 4>& words)
{
    if (pointId == -1 || dynamic_cast<const DimensionableInterface*>(&object) == nullptr) {
        return false;
    }
    const double reach = std::max(tolerance, 100000.0 * DBL_EPSILON);
    const double along = distanceAlong(point);
    if (along < -reach || along > getLength() + reach) {
        return false;
    }
    DimensionPoint entry;
    entry.object = &object;
    entry.pointId = pointId;
    entry.point = point;
    entry.words = words;
    mPoints.push_back(entry);
    return true;
}

bool dimenLine::offerEdge(TovelView& view, lobject& object, const pvector& edge, int16_t feature, int16_t corner,
                          bool endMarks)
{
    const double tolerance = view.getPickTolerance();
    const double reach = std::min(tolerance, 2.0 * getLength());
    const Vector2& along = mBaseSegment.getVector();
    const Vector2& direction = edge.getVector();
    if (direction.isPerpendicularTo(along, 0.0001)) {
        // How far the line's crossing with the edge lies beyond the edge's
        // nearer end (negative within the edge).
        const double t = edge.distanceAlong(STARTV, mBaseSegment.getStart());
        const double beyond = std::max(-t, t - edge.getLength());
        return beyond <= reach && addDimensionPoint(tolerance, object, feature);
    }
    if (endMarks && direction.isParallelTo(along, 0.0001) && std::fabs(pointSide(edge.getStart())) <= reach) {
        return addDimensionPoint(tolerance, object, corner);
    }
    return false;
}
