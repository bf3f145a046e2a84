/*
 * Gathers the rooms reachable from a point by walking from room to wall to the rooms on the wall's
 * other side, with a caller's test deciding which walls can be crossed. The result list doubles as
 * the queue of the walk, so it must keep its order and hold no room twice.
 */
#include "rooms/RoomsOpenToEachOther.h"

#include <algorithm>

#include "document/plan.h"
#include "foundation/Location2.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"

void openRoomsAt(plan& floorPlan, const Location2& point, std::vector<room*>& rooms)
{
    openRoomsAt(floorPlan, point, rooms, [](const Wall& wall) { return wall.isInvisible(); });
}

void openRoomsAt(plan& floorPlan, const Location2& point, std::vector<room*>& rooms, const WallOpensRooms& opens)
{
    rooms.clear();
    room* start = room::findAt(floorPlan, point);
    if (start == nullptr) {
        return;
    }
    rooms.push_back(start);
    // Breadth first, so that the order follows the dividers crossed.
    for (size_t next = 0; next < rooms.size(); ++next) {
        for (const std::unique_ptr<RoomWallSide>& link : rooms[next]->getWallSides()) {
            if (link == nullptr || link->wall == nullptr || !opens(*link->wall)) {
                continue;
            }
            // Takes the rooms along the whole other side of the wall, not just those facing this
            // link's stretch. The search for duplicates ends the walk when rooms lead back to each
            // other.
            for (RoomWallSide* across = link->wall->getRoomSides(link->getOtherSide()); across != nullptr;
                 across = across->next) {
                room* other = across->roomPtr;
                if (other != nullptr && std::find(rooms.begin(), rooms.end(), other) == rooms.end()) {
                    rooms.push_back(other);
                }
            }
        }
    }
}

void collectRoomCabinets(room& around, std::vector<cabinet*>& cabinets)
{
    cabinets = around.getCabinets();
}
