#include "images/Backdrop.h"

#include "document/baseIOStream.h"

baseIOStream& Backdrop::write(baseIOStream& stream)
{
    stream.writeString(mImagePath);
    stream.writeInt32(mValues[0]);
    stream.writeInt32(mValues[1]);
    stream.writeUInt8(mFlag);
    return stream;
}

baseIOStream& Backdrop::read(baseIOStream& stream)
{
    std::string path = stream.readString();
    const int32_t first = stream.readInt32();
    const int32_t second = stream.readInt32();
    mFlag = stream.readUInt8();
    setFromLegacy(path, first, second);
    return stream;
}
