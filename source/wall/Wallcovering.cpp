#include "wall/Wallcovering.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "rooms/room.h"
#include "wall/Wall.h"

Wallcovering::Wallcovering() : mTopHeight(44.0 * gRoundUnitsPerInch), mBottomHeight(36.0 * gRoundUnitsPerInch) {}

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
    return mBottomHeight > mTopHeight ? 0.0 : (mTopHeight - mBottomHeight) * length;
}
