#include "model/DimensionableInterface.h"

#include "dimensions/dimenLine.h"

double DimensionableInterface::distanceToDimensionPoint(const dimenLine& line, int16_t kind) const
{
    return line.pointSide(getDimensionPoint(kind));
}
