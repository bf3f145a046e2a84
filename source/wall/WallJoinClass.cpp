// The part of a wall that another wall meets at a point and height: its
// footing or the wall itself. A foundation wall ending against another one
// carries its footing on under the other's when the two footings meet.
#include "foundation/Units.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

int32_t Wall::getJoinClassAt(const Location2& point, double height) const
{
    if (hasFooting()) {
        bool failed = false;
        const double bottom = getHeightAt(point, WallHeightSegment::kFootingBottom, 0, failed);
        if (!failed && height >= bottom && height <= bottom + mFootingHeight) {
            return kFootingJoinClass;
        }
    }
    return 1;
}

bool Wall::meetsFootingAtEnd(const Wall& other, int16_t end) const
{
    // Just past the other wall's side (2 in beyond its middle line), 4 in
    // above this footing's bottom there.
    const double in = 2.0 * gRoundUnitsPerInch + other.getThickness() / 2.0;
    const Location2 point = getPointAlong(end == 0 ? in : getLength() - in);
    bool failed = false;
    const double bottom = getHeightAt(point, WallHeightSegment::kFootingBottom, 0, failed);
    return !failed && other.getJoinClassAt(point, bottom + 4.0 * gRoundUnitsPerInch) == kFootingJoinClass;
}
