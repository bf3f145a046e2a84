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
