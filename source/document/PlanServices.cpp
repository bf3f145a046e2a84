// Services a floor gives room and outline building: which walls count, and
// the lists of its room defaults.
#include "document/plan.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"

bool plan::ExcludeInvisibleBeam::operator()(const Wall* wall) const
{
    return wall != nullptr && !wall->isInvisible() && !wall->isBeam();
}

bool plan::ExcludeInvisibleBeamRail::operator()(const Wall* wall) const
{
    return ExcludeInvisibleBeam()(wall) && !wall->isRailing();
}

bool plan::ExcludeNoRoomDefInvisible::operator()(const Wall* wall) const
{
    return wall != nullptr && !wall->hasNoRoomDefinition() && !wall->isInvisible();
}

void plan::clearRoomParamLists()
{
    if (mRoomPar) {
        mRoomPar->clearLists();
    }
}
