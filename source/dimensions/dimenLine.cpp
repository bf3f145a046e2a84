#include "dimensions/dimenLine.h"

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
