/*
 * Keeps a band's two heights, material number and side bits, saves and loads them, and turns the
 * band into rows of the materials list. Layer, plan and linked objects come through the two owner
 * pointers, the room going before the wall; neither copying nor assigning carries those pointers
 * over. Material 0x8000 means unset and is resolved on use, from the owner's plan in
 * getMaterialNumber but from the list's plan when rows are made. Only the low two side bits count:
 * copying, comparing, reading and writing mask off the rest.
 */
#include "wall/Wallcovering.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "materials/matList.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"

Wallcovering::Wallcovering() : mTopHeight(44.0 * gRoundUnitsPerInch), mBottomHeight(36.0 * gRoundUnitsPerInch) {}

// The owner pointers are not in this list, so their null initializers apply; a covering made by
// clone() therefore needs its owner set afterwards.
Wallcovering::Wallcovering(const Wallcovering& other)
    : lobject(other), mMaterialNumber(other.mMaterialNumber),
      mSideFlags(static_cast<uint8_t>(other.mSideFlags & 0x3)), mTopHeight(other.mTopHeight),
      mBottomHeight(other.mBottomHeight)
{
}

Wallcovering& Wallcovering::operator=(const Wallcovering& other)
{
    if (this != &other) {
        mMaterialNumber = other.mMaterialNumber;
        // Bits above the low two stay as they are here: with 0x5 held and 0x2 in other, the result
        // is 0x4 | 0x2 = 0x6.
        mSideFlags = static_cast<uint8_t>((mSideFlags & ~0x3) | (other.mSideFlags & 0x3));
        mTopHeight = other.mTopHeight;
        mBottomHeight = other.mBottomHeight;
    }
    return *this;
}

baseIOStream& Wallcovering::read(baseIOStream& stream)
{
    lobject::read(stream);
    mTopHeight = stream.readDouble();
    mBottomHeight = stream.readDouble();
    mMaterialNumber = stream.readUInt16();
    // Older files have no side byte, and reading one would take a byte of whatever follows. The
    // bits already held then stay, which is side 1 in a new object.
    if (stream.getVersion() >= kVersionWallCoverings) {
        const uint8_t flags = stream.readUInt8();
        mSideFlags = static_cast<uint8_t>((mSideFlags & ~0x3) | (flags & 0x3));
    }
    return stream;
}

baseIOStream& Wallcovering::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeDouble(mTopHeight);
    stream.writeDouble(mBottomHeight);
    stream.writeUInt16(mMaterialNumber);
    stream.writeUInt8(static_cast<uint8_t>(mSideFlags & 0x3));
    return stream;
}

lobject* Wallcovering::getOwner() const
{
    if (mOwnerRoom != nullptr) {
        return mOwnerRoom;
    }
    return mOwnerWall;
}

bool Wallcovering::equals(const Wallcovering& other) const
{
    // Heights must match exactly; there is no tolerance for rounding.
    return mTopHeight == other.mTopHeight && mBottomHeight == other.mBottomHeight &&
           mMaterialNumber == other.mMaterialNumber && (mSideFlags & 0x3) == (other.mSideFlags & 0x3);
}

void Wallcovering::move(const Location3& offset)
{
    mTopHeight += offset.z;
    mBottomHeight += offset.z;
}

void Wallcovering::getLayerId(LayerID& id) const
{
    if (const lobject* owner = getOwner()) {
        owner->getLayerId(id);
        return;
    }
    id = -23;
}

void Wallcovering::setLayerId(LayerID)
{
    reportInternalError(__FILE__, __LINE__, 272032119);
}

double Wallcovering::getBandArea(double length) const
{
    // Default heights over a length of 120 inches give (44 - 36) * 120 = 960 square inches, in
    // model units squared.
    return mBottomHeight > mTopHeight ? 0.0 : (mTopHeight - mBottomHeight) * length;
}

// --- Plan data and the materials list -------------------------------------------------

basePlan* Wallcovering::getBasePlanPtr() const
{
    if (mOwnerRoom != nullptr) {
        // A room whose plan is missing or of another type does not end the search; the owner wall
        // is still tried.
        if (auto* floor = dynamic_cast<plan*>(mOwnerRoom->getBasePlanPtr())) {
            return floor;
        }
    }
    if (mOwnerWall != nullptr) {
        return dynamic_cast<plan*>(mOwnerWall->getPlan());
    }
    return nullptr;
}

int16_t Wallcovering::getMaterialNumber(int32_t) const
{
    return mMaterialNumber != 0x8000 ? static_cast<int16_t>(mMaterialNumber) : getDefaultMaterialNumber(0);
}

void Wallcovering::setMaterialNumber(int32_t, int16_t number)
{
    // Passing -32768 stores 0x8000, which makes the material unset again.
    mMaterialNumber = static_cast<uint16_t>(number);
}

int16_t Wallcovering::getDefaultMaterialNumber(int32_t) const
{
    const basePlan* home = getBasePlanPtr();
    const genPlanInfo* info = home != nullptr ? home->getGenInfo() : nullptr;
    return info != nullptr ? info->getDefaultMaterialNumber(kDefaultMaterialKind) : static_cast<int16_t>(0x8000);
}

void Wallcovering::addMaterialRow(matList& list, double length) const
{
    const basePlan* home = list.getCollectedPlan();
    const genPlanInfo* info = home != nullptr ? home->getGenInfo() : nullptr;
    // Equal heights pass this test, so a flat band still gets a row, with area 0.
    if (info == nullptr || mBottomHeight > mTopHeight) {
        return;
    }
    // Resolved from the list's plan rather than through getMaterialNumber, so a covering without
    // an owner still gets a default.
    const int16_t number = mMaterialNumber != 0x8000 ? static_cast<int16_t>(mMaterialNumber)
                                                     : info->getDefaultMaterialNumber(kDefaultMaterialKind);
    const matDesc* material = info->getMatDesc(number);
    if (material == nullptr) {
        return;
    }
    list.addSurfaceRow(kRowCategory, kRowItem, material, getBandArea(length), 0.0, 0.0, "");
}

void Wallcovering::addMaterialRows(matList& list, const std::vector<Wallcovering>& coverings, double length)
{
    for (const Wallcovering& covering : coverings) {
        covering.addMaterialRow(list, length);
    }
}

void Wallcovering::addRoomSideRows(matList& list, const RoomWallSide& side, double length)
{
    if (side.wall == nullptr || side.roomPtr == nullptr) {
        return;
    }
    addMaterialRows(list, side.wall->getCoverings(), length);
    // The room's own coverings follow once rooms hold coverings of their own.
}

void Wallcovering::collectLinkedObjects(std::vector<lobject*>& linked) const
{
    // Entries are appended without a check for duplicates: an owner wall that also bounds the
    // owner room appears twice.
    if (mOwnerRoom != nullptr) {
        linked.push_back(mOwnerRoom);
        for (const auto& side : mOwnerRoom->getWallSides()) {
            if (side->wall != nullptr) {
                linked.push_back(side->wall);
            }
        }
    }
    if (mOwnerWall != nullptr) {
        linked.push_back(mOwnerWall);
    }
}
