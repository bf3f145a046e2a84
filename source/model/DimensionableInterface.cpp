/*
 * Measures an object's place along a dimension line and its distance to the side, from the attach
 * point it gives for a mark, else from the dimension point of the mark's kind.
 */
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

double DimensionableInterface::getMarkPosition(const dimenLine& line, const DimensionPoint& point) const
{
    return measureAlong(line, dimenLine::makeMark(point));
}

double DimensionableInterface::getMarkDistance(const dimenLine& line, const DimensionPoint& point) const
{
    const dimenMark mark = dimenLine::makeMark(point);
    Location2 at;
    // The attach point goes first here as in measureAlong, so position and distance of a mark
    // refer to the same point.
    if (getAttachPoint(at, line, mark)) {
        return line.pointSide(at);
    }
    return distanceToDimensionPoint(line, mark.kind);
}
