// The stored records of the openings that are not doors or windows: piers,
// platform openings and wall hatches. Each is the opening part followed by
// the kind's own fields.
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "openings/pierO.h"
#include "openings/platOpen.h"
#include "openings/whatch.h"

baseIOStream& pierO::write(baseIOStream& stream)
{
    opening::write(stream);
    stream.writeUInt8(static_cast<uint8_t>(mPierKind));
    return stream;
}

baseIOStream& pierO::read(baseIOStream& stream)
{
    // Earlier builds of this program wrote no data for piers.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    opening::read(stream);
    const uint8_t kind = stream.readUInt8();
    if (stream.getVersion() < kVersionPierKindUnpadded) {
        stream.readUInt8();
    }
    mPierKind = kind;
    if (stream.getVersion() < kVersionOpeningPlacedInWall) {
        // Old piers kept a moulding list that means nothing to a pier.
        setMouldings(nullptr);
    }
    return stream;
}

void platOpen::takeFlagsFromFlagWord()
{
    const uint32_t word = getStateFlags();
    for (int i = 0; i < kFlagCount; ++i) {
        mFlagBytes[size_t(i)] = (word >> i) & 1u;
    }
    setStateFlags((1u << kFlagCount) - 1u, false);
}

baseIOStream& platOpen::write(baseIOStream& stream)
{
    opening::write(stream);
    for (const uint8_t flag : mFlagBytes) {
        stream.writeUInt8(flag != 0 ? 1 : 0);
    }
    return stream;
}

baseIOStream& platOpen::read(baseIOStream& stream)
{
    // Earlier builds of this program wrote no data for platform openings.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    opening::read(stream);
    if (stream.getVersion() < kVersionPlatformFlagBytes) {
        takeFlagsFromFlagWord();
        return stream;
    }
    // Read whole before anything is kept: a record cut off leaves the flags
    // as they were.
    std::array<uint8_t, kFlagCount> flags{};
    for (uint8_t& flag : flags) {
        flag = stream.readUInt8() != 0 ? 1 : 0;
    }
    mFlagBytes = flags;
    return stream;
}

baseIOStream& whatch::write(baseIOStream& stream)
{
    opening::write(stream);
    mFill.write(stream);
    return stream;
}

baseIOStream& whatch::read(baseIOStream& stream)
{
    // Earlier builds of this program wrote no data for hatches.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    const int32_t version = stream.getVersion();
    if (version < kVersionHatchColour) {
        // The oldest hatches kept a colour number in the first casing
        // material; 255 there means none was read.
        setCasingMaterial(0, 255);
    }
    opening::read(stream);
    fillStyle fill;
    if (version >= kVersionHatchFill) {
        fill.read(stream);
    } else {
        if (version >= kVersionHatchColour) {
            byLayerColor colour;
            colour.read(stream);
            fill.setColor(colour);
        } else if (const int16_t number = getCasingMaterial(0); number != kMaterialFromDefault && number != 255) {
            byLayerColor colour;
            colour.setFromColorIndex(number, false);
            fill.setColor(colour);
        }
        fill.setPattern(getThirdOptions());
    }
    mFill = fill;
    return stream;
}
