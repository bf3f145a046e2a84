#include "openings/opening.h"

#include <limits>

#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "foundation/Units.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

std::vector<const room*> opening::getRoomsBeside() const
{
    std::vector<const room*> rooms;
    if (mWall == nullptr) {
        return rooms;
    }
    // The wall's own lookup: side 0 at the position, side 1 measured from
    // the wall's end; invalid and super rooms do not count.
    for (const int selector : {1, 0}) {
        const RoomWallSide* link = mWall->getRoomWallSideAt(selector, mPositionAlong, false);
        if (link != nullptr && link->roomPtr != nullptr && link->roomPtr->hasFloorAndCeiling()) {
            rooms.push_back(link->roomPtr);
        }
    }
    return rooms;
}

bool opening::getRoomHeightLimits(double& floor, double& ceiling) const
{
    const std::vector<const room*> rooms = getRoomsBeside();
    if (rooms.empty()) {
        return false;
    }
    floor = -std::numeric_limits<double>::max();
    ceiling = std::numeric_limits<double>::max();
    for (const room* beside : rooms) {
        floor = std::max(floor, beside->getFloorHeight());
        ceiling = std::min(ceiling, beside->getCeilingHeight());
    }
    return true;
}

bool opening::getRoomHeightLimits(double& floor, double& ceiling, double& bottom, double& top) const
{
    floor = ceiling = bottom = top = 0.0;
    const bool rooms = getRoomHeightLimits(floor, ceiling);
    if (!rooms) {
        if (mWall == nullptr) {
            return false;
        }
        const Location2 at = mWall->getPointAlong(mPositionAlong);
        bool failed = false;
        floor = mWall->getHeightAt(at, WallHeightSegment::kBase, 2, failed);
        ceiling = mWall->getHeightAt(at, WallHeightSegment::kTop, 2, failed);
    }
    bottom = floor + mBottomHeight * gFineIncrement;
    top = floor + mTopHeight * gFineIncrement;
    return rooms;
}

std::unique_ptr<lobject> opening::makeLibrarySymbol(int32_t kind) const
{
    if (kind != 3 && kind != 4) {
        return nullptr;
    }
    return cloneAtOrigin();
}

double opening::getFaceArea() const
{
    return mWidth * static_cast<double>(mTopHeight - mBottomHeight) * gFineIncrement;
}

void opening::refreshMuntins()
{
    if (hasMuntinData() && mWall != nullptr && mWall->getBasePlanPtr() != nullptr) {
        rebuildMuntins();
    }
}
