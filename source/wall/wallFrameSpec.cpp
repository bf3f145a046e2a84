// The framing settings of a wall: their defaults and their stored form.
#include "wall/wallFrameSpec.h"

#include <algorithm>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"

namespace {

// The bytes of the oldest layout that later ones dropped: after the
// junction switches, and after every level record.
constexpr size_t kOldSwitchPadding = 32;
// Follows each of the 16 records, so in the old layout they take 16 * (8 + 8) = 256 bytes instead
// of 128.
constexpr size_t kOldLevelRecordPadding = 8;
// Between the old opening value and the two gap weights.
constexpr size_t kOldGapPadding = 4;

int16_t clampToShort(int32_t value)
{
    // Out-of-range values stop at the nearest limit: 40000 becomes 32767, where a bare cast would
    // wrap it to -25536.
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

} // namespace

// The member initialisers hold the non-metric defaults and the body replaces them for metric. The
// unit setting is looked at only here, so changing it later leaves existing settings alone.
wallFrameSpec::wallFrameSpec()
{
    if (gUseMetric != 0) {
        studThickness = 38;
        studSpacing = 450;
        fillerThickness = 20;
        trimmerWidthLimits = {2500, 5000};
        headerWidthLimits = {550, 1000, 1275, 2400, 32766};
        headerDepths = {87, 137, 187, 287, 287};
        headerTableMinSpace = 250;
        mOpeningValues = {12, 25, 12};
    }
    // Runs after the metric branch so that plates, header plies and sills follow the stud chosen
    // there: 38 in metric, 24 otherwise.
    topPlateThickness = studThickness;
    bottomPlateThickness = studThickness;
    headerPlyThickness = studThickness;
    sillThickness = studThickness;
}

double wallFrameSpec::getLegacyBottomGapShare() const
{
    const double top = mOpeningValues[1];
    const double bottom = mOpeningValues[2];
    // The weights are whole numbers, so the test catches a zero or negative sum before the
    // division. The non-metric defaults 16 and 8 give 8 / 24, a third.
    return top + bottom < 1.0 ? 1.0 : bottom / (top + bottom);
}

// Field order and widths must match what read() takes on its newest path. From the stud thickness
// on, the fields add up to 187 bytes, and the opening values are not among them.
baseIOStream& wallFrameSpec::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeInt16(studThickness);
    stream.writeInt16(studSpacing);
    for (const int16_t limit : trimmerWidthLimits) {
        stream.writeInt16(limit);
    }
    for (const int16_t limit : headerWidthLimits) {
        stream.writeInt16(limit);
    }
    for (const int16_t depth : headerDepths) {
        stream.writeInt16(depth);
    }
    stream.writeInt16(headerTableMinSpace);
    stream.writeInt16(headerPlyThickness);
    stream.writeInt16(headerPlyCount);
    stream.writeInt16(memberType);
    stream.writeInt16(topPlateCount);
    stream.writeInt16(topPlateThickness);
    stream.writeInt16(bottomPlateCount);
    stream.writeInt16(bottomPlateThickness);
    stream.writeInt16(sillCount);
    stream.writeInt16(sillThickness);
    stream.writeUInt8(plateEndsVertical);
    stream.writeUInt8(bayTrimmerLimit);
    stream.writeInt16(fillerThickness);
    stream.writeUInt8(plainCornerReaches);
    stream.writeUInt8(equalSideReaches);
    for (const HardwareEntry& record : mHardware) {
        stream.writeBytes(record.data(), record.size());
    }
    // The 16 option bits go out as 32, with the upper half zero.
    stream.writeUInt32(options);
    stream.writeUInt8(buildForFramedTypes);
    return stream;
}

// Fields come in stored order, and the version checks pick the parts that differ between layouts.
// A field that a layout lacks keeps the value this object already had, unless a branch derives
// one.
baseIOStream& wallFrameSpec::read(baseIOStream& stream)
{
    // A record this program wrote before it stored the settings holds
    // nothing: the defaults stay.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    const int32_t v = stream.getVersion();
    if (v >= kVersionObjectUnpadded) {
        // Comes before the copy is taken, so the copy starts from the base part just read.
        lobject::read(stream);
    }
    // Read whole into a copy: settings cut short or damaged leave these as
    // they were.
    wallFrameSpec read = *this;
    // A stored thickness of 0 or less becomes 1.
    read.studThickness = std::max<int16_t>(stream.readInt16(), 1);
    read.studSpacing = stream.readInt16();
    for (int16_t& limit : read.trimmerWidthLimits) {
        limit = stream.readInt16();
    }
    for (int16_t& limit : read.headerWidthLimits) {
        limit = stream.readInt16();
    }
    for (int16_t& depth : read.headerDepths) {
        depth = stream.readInt16();
    }
    read.headerTableMinSpace = stream.readInt16();
    read.headerPlyThickness = stream.readInt16();
    read.headerPlyCount = stream.readInt16();
    read.memberType = stream.readInt16();
    read.topPlateCount = stream.readInt16();
    read.topPlateThickness = stream.readInt16();
    if (v >= kVersionWallFramingBottomPlates) {
        read.bottomPlateCount = stream.readInt16();
        read.bottomPlateThickness = stream.readInt16();
    } else {
        // Older layouts store no bottom plate: it becomes a single plate as thick as the top plate
        // just read.
        read.bottomPlateCount = 1;
        read.bottomPlateThickness = read.topPlateThickness;
    }
    read.sillCount = stream.readInt16();
    read.sillThickness = stream.readInt16();
    // This block takes 14 bytes with 32-bit gap weights and 10 with 16-bit ones; the first value
    // has 16 bits in both.
    if (v < kVersionWallFramingGapsGone) {
        read.mOpeningValues[0] = stream.readInt16();
        stream.skip(kOldGapPadding);
        for (size_t n = 1; n < read.mOpeningValues.size(); ++n) {
            read.mOpeningValues[n] =
                clampToShort(v >= kVersionWallFramingWideGaps ? stream.readInt32() : stream.readInt16());
        }
    }
    read.plateEndsVertical = stream.readUInt8();
    read.bayTrimmerLimit = stream.readUInt8();
    read.fillerThickness = stream.readInt16();
    read.plainCornerReaches = stream.readUInt8();
    read.equalSideReaches = stream.readUInt8();
    if (v < kVersionObjectUnpadded) {
        stream.skip(kOldSwitchPadding);
    }
    for (HardwareEntry& record : read.mHardware) {
        stream.readBytes(record.data(), record.size());
        if (v < kVersionObjectUnpadded) {
            stream.skip(kOldLevelRecordPadding);
        }
    }
    if (v >= kVersionWallFramingOptionBits) {
        // Only the low half carries options.
        read.options = static_cast<uint16_t>(stream.readUInt32() & 0xFFFF);
    }
    // An unknown member type, say 12, falls back to 0 and the other settings are still taken.
    if (read.memberType < 0 || read.memberType > 9) {
        read.memberType = 0;
    }
    if (v >= kVersionWallFramingForFramedTypes) {
        read.buildForFramedTypes = stream.readUInt8();
    }
    *this = read;
    return stream;
}
