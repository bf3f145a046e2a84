/*
 * Replaces one material by another on a single object per call. The object's type decides which
 * parts are walked, and each part is compared and changed on its own. Part 0 of a room first goes
 * through the room's wall sides, where the new material is set on the wall or on the room,
 * depending on which one supplied the old one.
 */
#include "edit/PaintLikeMaterialLayer.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "cabinets/cabinet.h"
#include "error/VixException.h"
#include "materials/wallRoomObject.h"
#include "roof/Roof.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace {

// The kind of cabinet made of one material, on its part 1.
constexpr uint8_t kSingleMaterialCabinetKind = 4;
// An object is updated after a material change with this mode.
constexpr int32_t kMaterialUpdate = 2;

} // namespace

PaintLikeMaterialLayer::PaintLikeMaterialLayer(std::function<bool()> askWallType, genPlanInfo* defaults,
                                               uint16_t oldMaterial, uint16_t newMaterial)
    : mAskWallType(std::move(askWallType)), mDefaults(defaults), mOld(oldMaterial), mNew(newMaterial)
{
}

std::vector<int32_t> PaintLikeMaterialLayer::materialParts(const lobject& object)
{
    // The tests run from special to general; a cabinet of another kind falls through to the full
    // list at the end.
    if (const auto* box = dynamic_cast<const cabinet*>(&object); box != nullptr && box->getKind() == kSingleMaterialCabinetKind) {
        return {1};
    }
    if (const auto* wall = dynamic_cast<const Wall*>(&object)) {
        // The sides of a wall that bounds a room are painted through the
        // room's wall sides.
        if (wall->hasRoomLinks()) {
            return {};
        }
        return wall->isRailing() ? std::vector<int32_t>{1, 2, 0, 3} : std::vector<int32_t>{1, 2};
    }
    if (const auto* roof = dynamic_cast<const Roof*>(&object)) {
        if (roof->isContained()) {
            return {7, 8};
        }
        if (!roof->isCeilingPlane() && !roof->isTrussBasePlane()) {
            return {4, 5, 6, 10, 11};
        }
        return {6};
    }
    // A negative part count is raised to 0 before the cast, which would otherwise turn it into a
    // huge size.
    std::vector<int32_t> parts(static_cast<size_t>(std::max(0, object.numMaterialParts())));
    std::iota(parts.begin(), parts.end(), 0);
    return parts;
}

bool PaintLikeMaterialLayer::operator()(lobject& object) const
{
    bool changed = false;
    for (const int32_t part : materialParts(object)) {
        if (replaceInPart(&object, part)) {
            changed = true;
        }
    }
    // One update covers all changed parts, and an untouched object gets none.
    if (changed) {
        object.update(kMaterialUpdate);
    }
    return changed;
}

bool PaintLikeMaterialLayer::replaceInPart(lobject* object, int32_t part) const
{
    if (object == nullptr) {
        return false;
    }
    // If a wall side was repainted, part 0 is done and the room's own number is not compared. If
    // none was, the room is treated like any other object.
    if (auto* owner = dynamic_cast<room*>(object); owner != nullptr && part == 0 && paintLikeWallLayers(*owner)) {
        return true;
    }
    int16_t number = object->getMaterialNumber(part);
    // A negative number means the part has no material of its own. This must be tested while the
    // number is signed, because the comparison below is unsigned.
    if (number < 0) {
        number = object->getDefaultMaterialNumber(part);
    }
    if (static_cast<uint16_t>(number) != mOld) {
        return false;
    }
    object->setMaterialNumber(part, static_cast<int16_t>(mNew));
    return true;
}

bool PaintLikeMaterialLayer::paintLikeWallLayers(room& owner) const
{
    bool changed = false;
    for (const auto& side : owner.getWallSides()) {
        if (side != nullptr) {
            paintWallSide(owner, *side, changed);
        }
    }
    return changed;
}

void PaintLikeMaterialLayer::paintWallSide(room& owner, const RoomWallSide& side, bool& changed) const
{
    Wall* wall = side.wall;
    // A side without a wall ends the whole replacement with an exception, whereas the caller skips
    // a null side.
    if (wall == nullptr) {
        VIX_THROW(kVixNullPointer, "entry.wallPtr");
    }
    if (wall->isRailing()) {
        return;
    }
    wallRoomObject surface;
    surface.init(wall, &owner, wall->getWallTypeIndex(), side.side);
    wallRoomObject::Answer answer = surface.getMaterial(mDefaults, 0);
    // The wall's main type is tried first and its lower type only when that does not show the old
    // material; the later owner test uses whichever answer matched.
    if (static_cast<uint16_t>(answer.number) != mOld) {
        wallRoomObject lower;
        lower.init(wall, &owner, wall->getLowerWallTypeIndex(), side.side);
        answer = lower.getMaterial(mDefaults, 0);
        if (static_cast<uint16_t>(answer.number) != mOld) {
            return;
        }
    }
    // Asked last, so the question comes up only for a wall that shows the old material and whose
    // parts differ.
    if (surface.differsBetweenParts(mDefaults) && mAskWallType && !mAskWallType()) {
        return;
    }
    if (answer.owner == wall) {
        // Wall sides 0 and 1 are material parts 1 and 2, so side 1 sets part 2. Any other side
        // number leaves the wall as it is.
        if (side.side == 0 || side.side == 1) {
            wall->setMaterialNumber(side.side + 1, static_cast<int16_t>(mNew));
            changed = true;
        }
        return;
    }
    // The material did not come from the wall, so the room's part 0 takes the new one.
    owner.setMaterialNumber(0, static_cast<int16_t>(mNew));
    changed = true;
}
