#include "platform/PlatformDeletion.h"

#include <cstdint>
#include <vector>

#include "document/Document.h"
#include "document/plan.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

namespace {

// The rooms the platform was made from, on the floor that holds them: a
// ceiling of the room below lies on the floor above its rooms, the others on
// their rooms' own floor. A ceiling may be made for several rooms of one
// height together, so every room whose label point lies inside the platform
// counts, and the room a floor platform names.
std::vector<room*> sourceRooms(const platForm& platform, Document& document)
{
    std::vector<room*> rooms;
    const int32_t floorNo = platform.getPlatKind() == platForm::kCeilingBelow ? platform.getFloorNo() - 1
                                                                               : platform.getFloorNo();
    plan* floor = floorNo >= 0 ? document.getFloorPlan(floorNo) : nullptr;
    if (floor == nullptr) {
        return rooms;
    }
    SparsePtrArray<room*>& list = floor->getRooms();
    for (int32_t i = 0; i < list.size(); ++i) {
        room* r = list.getAt(i);
        if (r == nullptr || r->isSuperRoom()) {
            continue;
        }
        if (i == platform.getRoomNo() || platform.isInside(r->getLabelPoint())) {
            rooms.push_back(r);
        }
    }
    return rooms;
}

} // namespace

bool keepDeletedPlatformAway(platForm& platform)
{
    plan* home = platform.getPlatformPlan();
    Document* document = home != nullptr ? home->getDocument() : nullptr;
    if (document == nullptr) {
        return false;
    }
    const std::vector<room*> rooms = sourceRooms(platform, *document);
    if (rooms.empty()) {
        return false;
    }
    const uint32_t without =
        platform.getPlatKind() == platForm::kFloor ? roomParam::kFloorFromBelow : roomParam::kCeilingPresent;
    for (room* r : rooms) {
        r->setRoomFlags(r->getRoomFlags() | without);
    }
    document->invalidateRooms();
    return true;
}
