#include "wall/WallHeightSegment.h"

#include <cmath>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"

void WallHeightSegment::stretchTo(int end, double position)
{
    if (end != 0 && end != 1) {
        return;
    }
    const double span = mPositions[1] - mPositions[0];
    if (mHeights[0] != mHeights[1] && std::fabs(span) > 0.001) {
        const double slope = (mHeights[1] - mHeights[0]) / span;
        mHeights[end] = mHeights[0] + slope * (position - mPositions[0]);
    }
    mPositions[end] = position;
}

void WallHeightSegment::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    const bool wide = v >= kVersionHeightSegmentWide;
    mKind = wide ? stream.readInt16() : stream.readInt8();
    if (v < kVersionHeightSegmentKind100 && mKind == 100) {
        mKind = 0;
    }
    if (v < kVersionHeightSegmentUnpadded) {
        stream.skip(1);
    }
    const uint8_t flags = stream.readUInt8();
    mFlags = static_cast<uint8_t>((mFlags & ~kStoredFlags) | (flags & kStoredFlags));
    mSourceType = wide ? stream.readInt16() : stream.readUInt8();
    if (v >= kVersionHeightSegmentSource) {
        mSource.readIdentity(stream);
    } else if (mSourceType == 31) {
        mSourceType = 50;
    }
    mHeights[0] = stream.readDouble();
    mHeights[1] = stream.readDouble();
    mPositions[0] = stream.readDouble();
    mPositions[1] = stream.readDouble();
    if (v < kVersionObjectUnpadded) {
        stream.skip(4);
    }
    mFirstLayer = wide ? stream.readInt16() : stream.readUInt8();
    mLastLayer = wide ? stream.readInt16() : stream.readUInt8();
    if (v < kVersionHeightSegmentFlags) {
        mFlags = static_cast<uint8_t>(mFlags & ~kStoredFlags);
    }
}

void WallHeightSegment::write(baseIOStream& stream) const
{
    stream.writeInt16(static_cast<int16_t>(mKind));
    stream.writeUInt8(static_cast<uint8_t>(mFlags & kStoredFlags));
    stream.writeInt16(mSourceType);
    mSource.writeIdentity(stream);
    stream.writeDouble(mHeights[0]);
    stream.writeDouble(mHeights[1]);
    stream.writeDouble(mPositions[0]);
    stream.writeDouble(mPositions[1]);
    stream.writeInt16(mFirstLayer);
    stream.writeInt16(mLastLayer);
}

bool WallHeightSegment::operator==(const WallHeightSegment& other) const
{
    return mKind == other.mKind && mHeights[0] == other.mHeights[0] && mHeights[1] == other.mHeights[1] &&
           mPositions[0] == other.mPositions[0] && mPositions[1] == other.mPositions[1] &&
           mFirstLayer == other.mFirstLayer && mLastLayer == other.mLastLayer && mSourceType == other.mSourceType &&
           (mFlags & kStoredFlags) == (other.mFlags & kStoredFlags) &&
           mSource.getTargetID() == other.mSource.getTargetID();
}
