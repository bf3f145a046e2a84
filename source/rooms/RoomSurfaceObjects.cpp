/*
 * Makes a room's floor and ceiling act as objects that keep no covering of their own. Material
 * reads and writes pass through to the room under a part number, 1 for the floor and 2 for the
 * ceiling, and the room builds the faces for the surface that is passed to it. The floor surface
 * reaches its room through an owner interface and a cast, the ceiling surface through a plain
 * pointer. Without a room, material reads answer the unset number and writes do nothing. The room
 * decides whether its floor is a slab, which in turn picks the floor surface's layer.
 */
#include "rooms/RoomSurfaceObjects.h"

#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

namespace {

// "The layer of this object follows the object it belongs to and cannot be changed."
constexpr int kSurfaceLayerFollowsRoom = 272032119;

// The room's parts that the surfaces stand for.
constexpr int32_t kSurfaceFloorPart = 1;
constexpr int32_t kSurfaceCeilingPart = 2;

bool surfaceMaterialUnset(int16_t number)
{
    // The top bit marks an unset covering, so as an int16_t every such number is negative: -32768
    // is 0x8000. The cast keeps the test on the bit pattern.
    return (static_cast<uint16_t>(number) & 0x8000U) != 0;
}

int16_t surfaceCoveringOf(const room* owner, const genPlanInfo* defaults, int32_t part, bool useDefault, bool followSameAs)
{
    if (owner == nullptr) {
        return roomParam::kUnsetMaterial;
    }
    const int16_t number = owner->getMaterialNumber(defaults, part, useDefault, followSameAs);
    // The room's own lookup may still answer a marked number, and only then is its default for the
    // part asked for. With useDefault off the marked number goes back as it is, so the caller can
    // tell that nothing is set.
    if (useDefault && surfaceMaterialUnset(number)) {
        return owner->getDefaultMaterialNumber(defaults, part);
    }
    return number;
}

} // namespace

// --- Floor surface ----------------------------------------------------------------------

FloorSurfaceObject::FloorSurfaceObject(FloorSurfaceObjectOwner* owner) : mOwner(owner) {}

// The owner must come from the caller: the pointer held by other would tie the copy to the old
// room, and material changes made on the copy would land there.
FloorSurfaceObject::FloorSurfaceObject(FloorSurfaceObjectOwner* owner, const FloorSurfaceObject& other)
    : lobject(other), mOwner(owner)
{
}

FloorSurfaceObject::~FloorSurfaceObject()
{
    clearFaces();
}

room* FloorSurfaceObject::getRoom() const
{
    // The cast gives null for an owner that is no room, so callers have to test the result even
    // when mOwner is set.
    return mOwner != nullptr ? dynamic_cast<room*>(mOwner->getOwnerObject()) : nullptr;
}

basePlan* FloorSurfaceObject::getBasePlanPtr() const
{
    const room* owner = getRoom();
    return owner != nullptr ? owner->getBasePlanPtr() : nullptr;
}

int16_t FloorSurfaceObject::getMaterialNumber(int32_t) const
{
    const room* owner = getRoom();
    return owner != nullptr ? owner->getMaterialNumber(kSurfaceFloorPart) : roomParam::kUnsetMaterial;
}

int16_t FloorSurfaceObject::getMaterialNumber(const genPlanInfo* defaults, int32_t, bool useDefault,
                                              bool followSameAs) const
{
    return surfaceCoveringOf(getRoom(), defaults, kSurfaceFloorPart, useDefault, followSameAs);
}

void FloorSurfaceObject::setMaterialNumber(int32_t, int16_t number)
{
    if (room* owner = getRoom()) {
        owner->setMaterialNumber(kSurfaceFloorPart, number);
    }
}

lobject* FloorSurfaceObject::getOwner() const
{
    return mOwner != nullptr ? mOwner->getOwnerObject() : nullptr;
}

void FloorSurfaceObject::build3DFaces(plan3D& model)
{
    if (const room* owner = getRoom()) {
        owner->addSurfaceFaces(model, false, this);
    }
}

int32_t FloorSurfaceObject::findRoom(basePlan*) const
{
    // The owner already leads to the room, so the plan passed in is not searched.
    const room* owner = getRoom();
    return owner != nullptr ? owner->getSequence() : -1;
}

void FloorSurfaceObject::getTypeLayerId(LayerID& id) const
{
    // A slab's surface lies on the slab's layer.
    id = mOwner != nullptr && mOwner->hasSlabFloor() ? LayerID(0) : kFloorSurfaceLayer;
}

void FloorSurfaceObject::setLayerId(LayerID)
{
    getMessagingSystem().report("source/FloorSurfaceObject", __LINE__, kError, kSurfaceLayerFollowsRoom);
}

// --- Ceiling surface --------------------------------------------------------------------

CeilingSurfaceObject::CeilingSurfaceObject(room* owner) : mOwner(owner) {}

CeilingSurfaceObject::CeilingSurfaceObject(room* owner, const CeilingSurfaceObject& other)
    : lobject(other), mOwner(owner)
{
}

CeilingSurfaceObject::~CeilingSurfaceObject()
{
    clearFaces();
}

int16_t CeilingSurfaceObject::getMaterialNumber(int32_t) const
{
    return mOwner != nullptr ? mOwner->getMaterialNumber(kSurfaceCeilingPart) : roomParam::kUnsetMaterial;
}

int16_t CeilingSurfaceObject::getMaterialNumber(const genPlanInfo* defaults, int32_t, bool useDefault,
                                                bool followSameAs) const
{
    return surfaceCoveringOf(mOwner, defaults, kSurfaceCeilingPart, useDefault, followSameAs);
}

void CeilingSurfaceObject::setMaterialNumber(int32_t, int16_t number)
{
    if (mOwner != nullptr) {
        mOwner->setMaterialNumber(kSurfaceCeilingPart, number);
    }
}

void CeilingSurfaceObject::build3DFaces(plan3D& model)
{
    if (mOwner != nullptr) {
        mOwner->addSurfaceFaces(model, true, this);
    }
}

void CeilingSurfaceObject::setLayerId(LayerID)
{
    getMessagingSystem().report("source/CeilingSurfaceObject", __LINE__, kError, kSurfaceLayerFollowsRoom);
}

// --- The room's side ----------------------------------------------------------------------

bool room::hasSlabFloor() const
{
    constexpr int32_t kGarageType = 26;
    constexpr int32_t kSlabType = 27;
    constexpr int16_t kSlabFloorsFlag = 0x2;
    // The room type or the plan's flag only makes a slab possible; the floor structure must be of
    // the slab type as well. A room of type 26 with another structure answers false, and its floor
    // surface stays on kFloorSurfaceLayer.
    const bool slabKind = mRoomType == kGarageType || mRoomType == kSlabType ||
                          (mPlan != nullptr && (mPlan->getPlanFlags() & kSlabFloorsFlag) != 0);
    return slabKind && getFloorStructureType() == platForm::kSlabFloorType;
}

// Appends to the list without clearing it. The pointers lead to objects held inside the room, so a
// caller must neither delete them nor keep them longer than the room.
void room::collectMembers(std::vector<lobject*>& members)
{
    members.push_back(&mFloorSurface);
    members.push_back(&mCeilingSurface);
    members.push_back(&mMoldings);
    for (Wallcovering& covering : mWallCoverings) {
        members.push_back(&covering);
    }
}
