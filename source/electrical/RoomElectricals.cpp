/*
 * Walks the plan's electrical items, skipping null entries, and leaves what the caller's list
 * already holds in place.
 */
#include "electrical/RoomElectricals.h"

#include "document/plan.h"
#include "electrical/Electrical.h"
#include "rooms/room.h"

void addElectricalsInRoom(plan& floorPlan, const room& around, std::vector<lobject*>& items)
{
    for (Electrical* item : floorPlan.getElectricals()) {
        if (item != nullptr && around.contains(item->getLocation())) {
            items.push_back(item);
        }
    }
}
