// A door's stored record: the opening part, then the door's own part.
#include <cmath>

#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "openings/door.h"

namespace {

constexpr int16_t kDoorSizeFromDefault = 32766;
constexpr int16_t kDoorNoMaterial = -32768;
// "Drawn closed in elevations and 3D views", on for a new door; and the
// leaf that swings to both sides of its wall.
constexpr uint32_t kDoorFlagDrawnClosed = 0x20;
constexpr uint32_t kDoorFlagTwoWay = 0x200;
constexpr int kDoorHardwareCount = 5;

// The leaf's thickness in fine units: thicker in a wall with an outside.
uint8_t newDoorThickness(int16_t side)
{
    const bool exterior = side == 0 || side == 1;
    if (gUseMetric != 0) {
        return exterior ? 45 : 35;
    }
    return exterior ? 28 : 22;
}

// A hinge or swing side other than 0 or 1 is reported and taken as 0.
int16_t checkedDoorSide(int16_t value, long long code)
{
    if (value == 0 || value == 1) {
        return value;
    }
    reportInternalError(__FILE__, __LINE__, code);
    return 0;
}

void dropDoorSymbol(baseIOStream& stream)
{
    if (stream.readUInt8() == 0) {
        return;
    }
    lobject* symbol = readObject(stream);
    if (symbol != nullptr && !isNullObject(symbol)) {
        delete symbol;
    }
}

} // namespace

door::StoredLeafSettings door::newDoorLeafSettings() const
{
    StoredLeafSettings settings;
    settings.thickness = newDoorThickness(getSide());
    settings.otherFlags = kDoorFlagDrawnClosed;
    settings.leafStyle = 1;
    settings.leafMaterial = kDoorNoMaterial;
    settings.handleMaterial = kDoorNoMaterial;
    settings.garageSections = static_cast<int16_t>(getDoorKind() == kKindGarage ? 4 : 0);
    settings.hardwarePositions.fill(kDoorSizeFromDefault);
    return settings;
}

baseIOStream& door::write(baseIOStream& stream)
{
    opening::write(stream);
    const StoredLeafSettings kept = mStoredLeafSettings.value_or(newDoorLeafSettings());
    stream.writeUInt8(kept.thickness);
    stream.writeUInt32(kept.otherFlags | mDoorFlags | (mTwoWay ? kDoorFlagTwoWay : 0u));
    stream.writeUInt8(kept.litePattern);
    stream.writeInt16(mHingeSide);
    stream.writeInt16(mOpeningDirection);
    stream.writeInt16(static_cast<int16_t>(getDoorKind()));
    stream.writeDouble(mSwingAngle);
    stream.writeInt16(kept.leafStyle);
    stream.writeInt16(mThresholdSide);
    stream.writeInt16(kept.leafMaterial);
    stream.writeInt16(kept.handleMaterial);
    stream.writeUInt8(kept.railWidth);
    stream.writeInt16(kept.bottomRail);
    stream.writeUInt32(kept.lites);
    stream.writeUInt8(kept.rayMullions);
    stream.writeInt16(kept.garageSections);
    stream.writeUInt8(0); // leaf symbol
    for (const int16_t style : kept.hardwareStyles) {
        stream.writeInt16(style);
    }
    for (int i = 0; i < kDoorHardwareCount; ++i) {
        stream.writeUInt8(0); // hardware symbol
    }
    for (const int16_t position : kept.hardwarePositions) {
        stream.writeInt16(position);
    }
    return stream;
}

baseIOStream& door::read(baseIOStream& stream)
{
    if (!holdsCurrentRecord(stream)) {
        pending::readRecord(stream, kClassName, getRecordType());
        return stream;
    }
    opening::read(stream);
    if (getTopHeight() == 0) {
        setTopHeight(80 * gStepsPerInch);
    }
    StoredLeafSettings kept;
    kept.thickness = stream.readUInt8();
    const uint32_t flags = stream.readUInt32();
    kept.litePattern = stream.readUInt8();
    const int16_t hinge = stream.readInt16();
    const int16_t swing = stream.readInt16();
    const int16_t kind = stream.readInt16();
    const double angle = stream.readDouble();
    if (!std::isfinite(angle)) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A door record holds an impossible swing angle.");
    }
    kept.leafStyle = stream.readInt16();
    const int16_t threshold = stream.readInt16();
    kept.leafMaterial = stream.readInt16();
    kept.handleMaterial = stream.readInt16();
    kept.railWidth = stream.readUInt8();
    kept.bottomRail = stream.readInt16();
    kept.lites = stream.readUInt32();
    kept.rayMullions = stream.readUInt8();
    kept.garageSections = stream.readInt16();
    dropDoorSymbol(stream);
    for (int16_t& style : kept.hardwareStyles) {
        style = stream.readInt16();
    }
    for (int i = 0; i < kDoorHardwareCount; ++i) {
        dropDoorSymbol(stream);
    }
    for (int16_t& position : kept.hardwarePositions) {
        position = stream.readInt16();
    }
    kept.otherFlags = flags & ~(uint32_t(kFlagHingeFixed | kFlagHingeFree) | kDoorFlagTwoWay);

    mDoorFlags = static_cast<uint8_t>(flags & (kFlagHingeFixed | kFlagHingeFree));
    mTwoWay = (flags & kDoorFlagTwoWay) != 0;
    mHingeSide = checkedDoorSide(hinge, 314007978);
    mOpeningDirection = checkedDoorSide(swing, 314007979);
    // The kind decides whether the door swings and how many leaves a hinged
    // door has.
    setDoorKind(kind);
    mSwingAngle = angle;
    mThresholdSide = threshold;
    mStoredLeafSettings = kept;
    return stream;
}
