#include "cad/BoxInterface.h"

#include "document/baseIOStream.h"

baseIOStream& BoxInterface::read(baseIOStream& stream)
{
    CADObject::read(stream);
    mAxis.read(stream);
    mWidth = stream.readDouble();
    mCornerRadius = stream.readDouble();
    mBoxFlags = uint8_t(stream.readUInt8() & 0x1F);
    mFill.pattern = stream.readInt16();
    mFill.value1 = stream.readInt16();
    mFill.value2 = stream.readInt16();
    mFill.colour.read(stream);
    mFill.flags = stream.readUInt8();
    mFill.value3 = stream.readInt16();
    return stream;
}

baseIOStream& BoxInterface::write(baseIOStream& stream)
{
    CADObject::write(stream);
    mAxis.write(stream);
    stream.writeDouble(mWidth);
    stream.writeDouble(mCornerRadius);
    stream.writeUInt8(uint8_t(mBoxFlags & 0x1F));
    stream.writeInt16(mFill.pattern);
    stream.writeInt16(mFill.value1);
    stream.writeInt16(mFill.value2);
    mFill.colour.write(stream);
    stream.writeUInt8(mFill.flags);
    stream.writeInt16(mFill.value3);
    return stream;
}
