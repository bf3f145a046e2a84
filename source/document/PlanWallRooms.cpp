// Rooms for the stretches of wall sides that lie in none.
#include <algorithm>
#include <vector>

#include "document/plan.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"

bool plan::addMissingWallRooms(std::vector<int32_t>* newRoomIndexes, bool& changed)
{
    for (int32_t i = 0; i < mWalls.size(); ++i) {
        Wall* wall = mWalls.getAt(i);
        if (wall == nullptr || !wall->takesRooms() || wall->getSegmentCount() < 1) {
            continue;
        }
        const int32_t last = int32_t(wall->getVertices().size()) - 1;
        for (int16_t side = 0; side < 2; ++side) {
            // Points counted along the side: side 1 counts from the wall's end.
            auto along = [&](const WallVertex* vertex) {
                const int32_t index = wall->getPointIndex(vertex);
                return index < 0 ? -1 : side == 0 ? index : last - index;
            };
            // The side's rooms as they stand before any is added; super rooms
            // lie over the others and leave no stretch uncovered.
            std::vector<const RoomWallSide*> records;
            for (const RoomWallSide* link = wall->getRoomSides(side); link != nullptr; link = link->next) {
                if (link->roomPtr == nullptr || !link->roomPtr->isSuperRoom()) {
                    records.push_back(link);
                }
            }
            // The stretch from the point reached (counted along the side).
            auto fill = [&](int32_t from) {
                const int32_t segment = side == 0 ? from : last - from - 1;
                int16_t failure = 0;
                room* made = buildRoomFromWall(wall, side, segment, failure);
                if (made == nullptr) {
                    return failure != 1;
                }
                const int32_t slot = mRooms.getFirstFree();
                mRooms.setAt(slot, made);
                made->setSequence(slot);
                if (newRoomIndexes != nullptr) {
                    newRoomIndexes->push_back(slot);
                }
                changed = true;
                return true;
            };
            int32_t reached = 0;
            for (const RoomWallSide* record : records) {
                const int32_t start = along(record->startVertex);
                const int32_t end = along(record->endVertex);
                if (start < 0 || end < 0) {
                    continue;
                }
                if (start > reached && !fill(reached)) {
                    return false;
                }
                reached = std::max(reached, end);
            }
            if (reached < last && !fill(reached)) {
                return false;
            }
        }
    }
    for (int32_t i = 0; i < mRooms.size(); ++i) {
        if (room* each = mRooms.getAt(i)) {
            each->computeOutline();
        }
    }
    return true;
}
