#include "openings/opening.h"

#include <limits>

#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"

std::vector<const room*> opening::getRoomsBeside() const
{
    std::vector<const room*> rooms;
    if (mWall == nullptr) {
        return rooms;
    }
    for (int16_t side = 0; side < 2; ++side) {
        for (const RoomWallSide* link = mWall->getRoomSides(side); link != nullptr; link = link->next) {
            double span[2] = {0.0, 0.0};
            if (link->roomPtr == nullptr || link->getSpan(span)) {
                continue;
            }
            if (mPositionAlong >= span[0] && mPositionAlong <= span[1]) {
                if (link->roomPtr->hasFloorAndCeiling()) {
                    rooms.push_back(link->roomPtr);
                }
                break;
            }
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
