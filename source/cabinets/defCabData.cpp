#include "cabinets/defCabData.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "foundation/Units.h"

namespace {

// Integer length units of a rounded inch in the imperial system.
constexpr int16_t kImperialSubdivisions = 16;

} // namespace

defCabData::defCabData()
{
    const int16_t units = gLengthSubdivisions;
    if (units == kImperialSubdivisions) {
        mMinimumWidth = 144;
        mWidthIncrement = 3 * units;
        mSizeIncrement = 3 * units;
    } else {
        mMinimumWidth = static_cast<int16_t>(20 * units);
        mWidthIncrement = static_cast<int16_t>(5 * units);
        mSizeIncrement = static_cast<int16_t>(3 * units);
    }
}

baseIOStream& defCabData::read(baseIOStream& stream)
{
    // Taken only once the whole record has been read: a damaged one leaves
    // the settings as they were.
    const int32_t v = stream.getVersion();
    if (v > kVersionCabinetDefaultsObjectPart) {
        // Earlier builds of this program stored no settings of their own: a
        // record of today without data reads nothing.
        if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
            return stream;
        }
        lobject::read(stream);
    }
    int16_t minimumWidth = 0;
    int16_t widthIncrement = 0;
    if (v > kVersionCabinetDefaultsWideWidths) {
        minimumWidth = stream.readInt16();
        widthIncrement = stream.readInt16();
    } else {
        // Old files kept the smallest width in length units and the
        // increment in integer units, a byte each.
        const uint8_t smallest = stream.readUInt8();
        if (v <= kVersionCabinetDefaultsSymbolFlagGone) {
            stream.skip(1);
        }
        widthIncrement = stream.readUInt8();
        minimumWidth = static_cast<int16_t>(smallest * gLengthSubdivisions);
    }
    int32_t symbolFlag = 0;
    if (v <= kVersionCabinetDefaultsSymbolFlagGone) {
        stream.skip(27);
        symbolFlag = stream.readInt32();
    }
    uint8_t snapWidths = mSnapWidths;
    uint8_t showModuleLines = mShowModuleLines;
    int16_t sizeIncrement = mSizeIncrement;
    if (v > kVersionCabinetDefaultsSnapWidths) {
        snapWidths = stream.readUInt8();
    }
    if (v > kVersionCabinetDefaultsModuleLines) {
        showModuleLines = stream.readUInt8();
    }
    if (v > kVersionCabinetDefaultsSizeIncrement) {
        sizeIncrement = stream.readInt16();
    }
    mMinimumWidth = minimumWidth;
    mWidthIncrement = widthIncrement;
    mLegacySymbolFlag = symbolFlag;
    mSnapWidths = snapWidths;
    mShowModuleLines = showModuleLines;
    mSizeIncrement = sizeIncrement;
    return stream;
}

baseIOStream& defCabData::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeInt16(mMinimumWidth);
    stream.writeInt16(mWidthIncrement);
    stream.writeUInt8(mSnapWidths);
    stream.writeUInt8(mShowModuleLines);
    stream.writeInt16(mSizeIncrement);
    return stream;
}

void defCabData::convertAfterRead(pictIO& file)
{
    if (mLegacySymbolFlag == 0) {
        return;
    }
    int16_t length = 0;
    if (file.readRecord(length, false) == nullptr) {
        file.setFailed();
    }
    mLegacySymbolFlag = 0;
}
