// A floor platform's link to the room it was made for.
#include <cmath>

#include "cad/Line.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/platForm.h"
#include "rooms/room.h"

bool platForm::relinkRoomAt(const Line& edge, const Location2& point)
{
    if (mPlatKind != kFloor || mPlatformPlan == nullptr) {
        return false;
    }
    // A foot in from the edge: along its inward normal, else the other way.
    const Vector2 normal = edge.getRightNormal(point);
    const double reach = 12.0 * gRoundUnitsPerInch;
    for (const double sign : {1.0, -1.0}) {
        const Location2 probe(point.x + sign * normal.dx * reach, point.y + sign * normal.dy * reach);
        if (!isInsideRegion(probe)) {
            continue;
        }
        const int32_t index = static_cast<const plan*>(mPlatformPlan)->findRoomAt(probe);
        const room* found = index >= 0 ? mPlatformPlan->getRooms().getAt(index) : nullptr;
        if (found == nullptr || !isInsideRegion(found->getLabelPoint())) {
            return false;
        }
        mRoomNo = index;
        return true;
    }
    return false;
}
