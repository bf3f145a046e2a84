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
constexpr int kDoorHardwarePositionCount = 4;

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

baseIOStream& door::write(baseIOStream& stream)
{
    opening::write(stream);
    stream.writeUInt8(newDoorThickness(getSide()));
    stream.writeUInt32(kDoorFlagDrawnClosed | mDoorFlags | (mTwoWay ? kDoorFlagTwoWay : 0u));
    stream.writeUInt8(0); // lite pattern
    stream.writeInt16(mHingeSide);
    stream.writeInt16(mOpeningDirection);
    stream.writeInt16(static_cast<int16_t>(getDoorKind()));
    stream.writeDouble(mSwingAngle);
    stream.writeInt16(1); // leaf style
    stream.writeInt16(mThresholdSide);
    stream.writeInt16(kDoorNoMaterial); // leaf
    stream.writeInt16(kDoorNoMaterial); // handles
    stream.writeUInt8(0);               // rail width
    stream.writeInt16(0);               // bottom rail
    stream.writeUInt32(0);              // lites
    stream.writeUInt8(0);               // ray mullions
    stream.writeInt16(static_cast<int16_t>(getDoorKind() == kKindGarage ? 4 : 0)); // garage sections
    stream.writeUInt8(0); // leaf symbol
    for (int i = 0; i < kDoorHardwareCount; ++i) {
        stream.writeInt16(0);
    }
    for (int i = 0; i < kDoorHardwareCount; ++i) {
        stream.writeUInt8(0);
    }
    for (int i = 0; i < kDoorHardwarePositionCount; ++i) {
        stream.writeInt16(kDoorSizeFromDefault);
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
    stream.readUInt8();
    const uint32_t flags = stream.readUInt32();
    stream.readUInt8();
    const int16_t hinge = stream.readInt16();
    const int16_t swing = stream.readInt16();
    const int16_t kind = stream.readInt16();
    const double angle = stream.readDouble();
    if (!std::isfinite(angle)) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A door record holds an impossible swing angle.");
    }
    stream.readInt16();
    const int16_t threshold = stream.readInt16();
    stream.readInt16();
    stream.readInt16();
    stream.readUInt8();
    stream.readInt16();
    stream.readUInt32();
    stream.readUInt8();
    stream.readInt16();
    dropDoorSymbol(stream);
    for (int i = 0; i < kDoorHardwareCount; ++i) {
        stream.readInt16();
    }
    for (int i = 0; i < kDoorHardwareCount; ++i) {
        dropDoorSymbol(stream);
    }
    for (int i = 0; i < kDoorHardwarePositionCount; ++i) {
        stream.readInt16();
    }

    mDoorFlags = static_cast<uint8_t>(flags & (kFlagHingeFixed | kFlagHingeFree));
    mTwoWay = (flags & kDoorFlagTwoWay) != 0;
    mHingeSide = checkedDoorSide(hinge, 314007978);
    mOpeningDirection = checkedDoorSide(swing, 314007979);
    // The kind decides whether the door swings and how many leaves a hinged
    // door has.
    setDoorKind(kind);
    mSwingAngle = angle;
    mThresholdSide = threshold;
    return stream;
}
