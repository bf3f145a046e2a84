// The hit test of a CAD line.
#include <cmath>

#include "cad/Line.h"
#include "model/FindInfo.h"

void Line::findHit(FindInfo& info, FindInfoResult& result)
{
    const double length = mSegment.getLength();
    double along = mSegment.distanceAlong(STARTV, info.mPoint);
    along = std::fmin(std::fmax(along, 0.0), std::fmax(length, 0.0));
    result.mDistance = info.mPoint.distanceTo(mSegment.getPointAlong(along, STARTV));
}
