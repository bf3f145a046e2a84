/*
 * Keeps a layer's built and current marks in step with its profile; the profile is not streamed,
 * so on a fresh record just read, the first non-empty setProfile clears both marks again.
 */
#include "wall/WallPartLayer.h"

#include "document/baseIOStream.h"

void WallPartLayer::setProfile(const std::vector<Location2>& profile)
{
    if (profile != mProfile) {
        mProfile = profile;
        mBuilt = false;
        mCurrent = false;
    }
}

void WallPartLayer::invalidate()
{
    mBuilt = false;
    mCurrent = false;
    mProfile.clear();
}

void WallPartLayer::read(baseIOStream& stream)
{
    mLayerIndex = stream.readInt16();
    const uint8_t flags = stream.readUInt8();
    mBuilt = (flags & 0x1) != 0;
    mCurrent = (flags & 0x2) != 0;
}

void WallPartLayer::write(baseIOStream& stream) const
{
    stream.writeInt16(mLayerIndex);
    // Built but not current gives 1, both give 3.
    stream.writeUInt8(static_cast<uint8_t>((mBuilt ? 0x1 : 0) | (mCurrent ? 0x2 : 0)));
}
