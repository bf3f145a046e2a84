// A room's materials with the defaults of its floor: a part the room leaves
// unset takes the floor's room defaults for the room's floor kind, and then
// the plan's default material of the part's kind.
#include <cstddef>

#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

namespace {

constexpr int32_t kRoomMaterialParts = 10;
// Floor kinds the floor material rows are kept for.
constexpr int16_t kFloorKindRows = 4;
// Plan default material kinds: interior walls and exterior walls.
constexpr int kInteriorWallsKind = 0;
constexpr int kExteriorWallsKind = 32;

} // namespace

int16_t room::getMaterialNumber(const genPlanInfo* defaults, int32_t part, bool useDefault) const
{
    if (part < 0 || part >= kRoomMaterialParts) {
        return roomParam::kUnsetMaterial;
    }
    const int16_t own = getMaterialNumber(part);
    if (own != roomParam::kUnsetMaterial || !useDefault) {
        return own;
    }
    if (defaults == nullptr) {
        getMessagingSystem().assertionFailed("Room", __LINE__, -1, "gInfo != NULL");
    }
    return getDefaultMaterialNumber(defaults, part);
}

int16_t room::getDefaultMaterialNumber(const genPlanInfo* defaults, int32_t part) const
{
    const plan* floor = getFloorPlanPtr();
    if (floor == nullptr) {
        throw VixException("Room", __LINE__, kVixRequiredConditionFailed, "floorPlan");
    }
    const bool ceilingPart = part == 2 || part == 8 || part == 9;
    const int16_t kind = ceilingPart ? int16_t(0) : getFloorKind();
    const bool floorRowPart = part == 1 || (part >= 4 && part <= 7);
    int16_t number = roomParam::kUnsetMaterial;
    if (const roomParam* floorDefaults = floor->getRoomParam()) {
        if (floorRowPart || part == 3) {
            if (kind < 0 || kind >= kFloorKindRows) {
                getMessagingSystem().assertionFailed("roompar", __LINE__, -1,
                                                     "index1 < numMATCATEGORY && index2 < numFLOORTYPE");
            } else if (floorRowPart) {
                const auto& row = floorDefaults->getFloorMaterials()[size_t(kind)];
                number = row[part == 1 ? 0 : size_t(part - 3)];
            } else {
                number = floorDefaults->getWallMaterials()[size_t(kind)];
            }
        } else if (ceilingPart) {
            number = floorDefaults->getCeilingMaterials()[part == 2 ? 0 : size_t(part - 7)];
        }
    }
    if (number != roomParam::kUnsetMaterial || defaults == nullptr) {
        return number;
    }
    if (part == 0) {
        return defaults->getDefaultMaterialNumber(getRoomType() == RoomType::kExterior ? kExteriorWallsKind
                                                                                       : kInteriorWallsKind);
    }
    if (part >= 1 && part <= 3) {
        return defaults->getDefaultMaterialNumber(part);
    }
    return roomParam::kUnsetMaterial;
}
