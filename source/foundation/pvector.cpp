#include "foundation/pvector.h"

#include "draw/windContext.h"

Location2 pvector::getMidpoint() const
{
    const double half = mVector.length * 0.5;
    return {mStart.x + mVector.dx * half, mStart.y + mVector.dy * half};
}

void pvector::drawMidpointCircle(windContext& context) const
{
    context.drawMarkerCircle(getMidpoint());
}
