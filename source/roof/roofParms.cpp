#include "roof/roofParms.h"

#include "document/baseIOStream.h"

baseIOStream& roofParms::write(baseIOStream& stream)
{
    stream.writeUInt32(mFlagWord);
    stream.writeUInt8(mSwitchByte);
    stream.writeInt32(mFloorEntryCount);
    return stream;
}

baseIOStream& roofParms::read(baseIOStream& stream)
{
    const uint32_t flags = stream.readUInt32();
    const uint8_t switchByte = stream.readUInt8();
    const int32_t count = stream.readInt32();
    if (count < 0) {
        throw baseIOStream::exception(baseIOStream::kBadData, "The roof settings hold a negative floor count.");
    }
    mFlagWord = flags;
    mSwitchByte = switchByte;
    mFloorEntryCount = count;
    return stream;
}
