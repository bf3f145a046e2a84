// The material a platform's surface is listed with. A floor made from a room
// carries the room's subfloor, which a new floor's room defaults leave "as
// the next layer", and a ceiling carries no number of its own: both take the
// material their room gives that surface.
#include "document/Document.h"
#include "document/plan.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

namespace {

// The room's material parts of a floor's and a ceiling's top layer.
constexpr int32_t kFloorCoveringPart = 1;
constexpr int32_t kCeilingCoveringPart = 2;

} // namespace

const room* platForm::getSourceRoom() const
{
    plan* floor = getPlatformPlan();
    if (floor != nullptr && getPlatKind() == kCeilingBelow) {
        // The ceiling of the room below is kept on the floor above it.
        Document* document = floor->getDocument();
        floor = document != nullptr ? document->getFloorPlan(floor->getFloorNumber() - 1) : nullptr;
    }
    if (floor == nullptr) {
        return nullptr;
    }
    // A floor knows its room's index; a ceiling only a point inside it.
    if (getRoomNo() >= 0) {
        return getRoomNo() < floor->getRooms().size() ? floor->getRooms().getAt(getRoomNo()) : nullptr;
    }
    return room::findAt(*floor, getInteriorPoint());
}

int16_t platForm::getSurfaceMaterialNumber(const genPlanInfo* defaults) const
{
    const int16_t own = getMaterialNo();
    const bool floorAsLayerAbove = getPlatKind() == kFloor && own == roomParam::kNextLayerMaterial;
    const bool ceilingWithoutOwn = getPlatKind() != kFloor && own == roomParam::kUnsetMaterial;
    if (!floorAsLayerAbove && !ceilingWithoutOwn) {
        return own;
    }
    const room* source = getSourceRoom();
    if (source == nullptr || defaults == nullptr) {
        return own;
    }
    return source->getMaterialNumber(defaults, floorAsLayerAbove ? kFloorCoveringPart : kCeilingCoveringPart, true,
                                     true);
}
