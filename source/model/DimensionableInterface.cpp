#include "model/DimensionableInterface.h"

#include "dimensions/dimenLine.h"

double DimensionableInterface::distanceToDimensionPoint(const dimenLine& line, int16_t kind) const
{
    return line.pointSide(getDimensionPoint(kind));
}

double DimensionableInterface::measureAlong(const dimenLine& line, const dimenMark& mark) const
{
    Location2 point;
    if (!getAttachPoint(point, line, mark)) {
        point = getDimensionPoint(mark.kind);
    }
    return line.distanceAlong(point);
}
