/*
 * Loads and stores the export options as a fixed sequence of untagged fields, so read and write
 * must keep the same field order and the same integer widths.
 */
#include "edit/DxfExportOptions.h"

#include <algorithm>

#include "document/baseIOStream.h"
#include "foundation/Units.h"

DxfExportOptions::DxfExportOptions() : mUnitName(getUnitConv().getUnitName(0)) {}

void DxfExportOptions::read(baseIOStream& stream)
{
    mEntityMode = stream.readInt32();
    // A stored 30 becomes 27, while 12 stays as it is.
    mFormat = std::min(stream.readInt32(), kNewestFormat);
    mExplodeBlocks = stream.readUInt8();
    mUnitName = stream.readString();
    for (uint8_t& flag : mFlags) {
        flag = stream.readUInt8();
    }
}

void DxfExportOptions::write(baseIOStream& stream) const
{
    stream.writeInt32(mEntityMode);
    stream.writeInt32(mFormat);
    stream.writeUInt8(mExplodeBlocks);
    stream.writeString(mUnitName);
    for (uint8_t flag : mFlags) {
        stream.writeUInt8(flag);
    }
}
