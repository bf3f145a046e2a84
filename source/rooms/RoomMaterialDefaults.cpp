// A room's materials with the defaults of its floor: a part the room leaves
// unset takes the floor's room defaults for the room's floor kind, and then
// the plan's default material of the part's kind.
#include <cstddef>
#include <iterator>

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
// Plan default material kinds that end a stack of "as the next layer" parts.
constexpr int kFloorKind = 1;
constexpr int kCeilingKind = 2;
constexpr int kSlabKind = 7;
constexpr int16_t kOnGradeFloorKind = 3;
// The layer under each material part (-1: none). Floor covering, then its
// three underlayments, then the subfloor; ceiling covering, then its two
// underlayments.
constexpr int32_t kNextLayer[] = {-1, 4, 8, -1, 5, 6, 7, -1, 9, -1};

} // namespace

int16_t room::getMaterialNumber(const genPlanInfo* defaults, int32_t part, bool useDefault, bool followSameAs) const
{
    if (part < 0 || part >= kRoomMaterialParts) {
        return roomParam::kUnsetMaterial;
    }
    int16_t number = getMaterialNumber(part);
    if (number == roomParam::kUnsetMaterial && useDefault) {
        if (defaults == nullptr) {
            getMessagingSystem().assertionFailed("Room", __LINE__, -1, "gInfo != NULL");
        }
        number = getDefaultMaterialNumber(defaults, part);
    }
    const int32_t next = part < static_cast<int32_t>(std::size(kNextLayer)) ? kNextLayer[size_t(part)] : -1;
    if (number != roomParam::kNextLayerMaterial || !followSameAs || next < 0) {
        return number;
    }
    number = getMaterialNumber(defaults, next, useDefault, true);
    if (number != roomParam::kNextLayerMaterial || defaults == nullptr || getFloorPlanPtr() == nullptr) {
        return number;
    }
    // A stack whose layers all stand for the one under them ends on the
    // plan's own floor, slab or ceiling material.
    const bool floorLayer = part == 1 || (part >= 4 && part <= 6);
    const int16_t planDefault = defaults->getDefaultMaterialNumber(
        floorLayer ? (getFloorKind() == kOnGradeFloorKind ? kSlabKind : kFloorKind) : kCeilingKind);
    return planDefault != roomParam::kNextLayerMaterial ? planDefault : number;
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
