// A door's stored record: the opening part, then the door's own part, read
// from every layout down to the oldest files.
#include <cmath>
#include <memory>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "error/MessagingSystem.h"
#include "foundation/Angles.h"
#include "foundation/Clr2Matl.h"
#include "foundation/Units.h"
#include "materials/upgradeMaterialIndex.h"
#include "model/TaggedObjectStream.h"
#include "openings/door.h"
#include "symbols/baseSymbol.h"
#include "symbols/openSymbol.h"

namespace {

// A hinge or swing side other than 0 or 1 is reported and taken as 0.
int16_t checkedDoorSide(int16_t value, long long code)
{
    // Callers can count on 0 or 1, which the drawing code needs when it forms the other side as 1
    // - side. The code passed in differs by field, so a report shows which one was bad.
    if (value == 0 || value == 1) {
        return value;
    }
    reportInternalError(__FILE__, __LINE__, code);
    return 0;
}

// A presence byte and, when set, a tagged symbol; an object of another
// class is reported, deleted and taken as absent.
baseSymbol* readDoorSymbol(baseIOStream& stream)
{
    // A zero byte is the whole entry, so nothing more is read for an absent symbol.
    if (stream.readUInt8() == 0) {
        return nullptr;
    }
    lobject* object = readObject(stream);
    if (object == nullptr || isNullObject(object)) {
        return nullptr;
    }
    // The cast accepts classes derived from baseSymbol as well.
    if (auto* symbol = dynamic_cast<baseSymbol*>(object)) {
        return symbol;
    }
    tagged::rejectUnexpectedClass(object);
    return nullptr;
}

void writeDoorSymbol(baseIOStream& stream, baseSymbol* symbol)
{
    stream.writeUInt8(symbol != nullptr ? 1 : 0);
    if (symbol != nullptr) {
        symbol->writeObject(stream);
    }
}

constexpr int32_t kDoorsLibraryKind = 7;

} // namespace

// The order and width of these fields must match the newest branches of readDoorPart(), since the
// values carry no tags of their own. A change here needs a new version there to keep existing
// files readable.
baseIOStream& door::write(baseIOStream& stream)
{
    opening::write(stream);
    stream.writeUInt8(mThickness);
    stream.writeUInt32(mFlags);
    stream.writeUInt8(mLitePattern);
    stream.writeInt16(mHingeSide);
    stream.writeInt16(mSwingSide);
    stream.writeInt16(mDoorType);
    stream.writeDouble(mSwingAngle);
    stream.writeInt16(mDoorStyle);
    stream.writeInt16(mThresholdSide.value);
    stream.writeInt16(mDoorMaterial);
    stream.writeInt16(mHandleMaterial);
    stream.writeUInt8(mRailWidth);
    stream.writeInt16(mBottomRail);
    stream.writeUInt32(mLites);
    stream.writeUInt8(mRayMullions);
    stream.writeInt16(mGarageSections);
    writeDoorSymbol(stream, mDoorSymbol);
    for (const int16_t style : mHandleStyle) {
        stream.writeInt16(style);
    }
    for (baseSymbol* symbol : mHandleSymbol) {
        writeDoorSymbol(stream, symbol);
    }
    for (const int16_t position : mHandlePos) {
        stream.writeInt16(position);
    }
    return stream;
}

baseIOStream& door::read(baseIOStream& stream)
{
    // Earlier builds of this program wrote no data for doors: the door keeps
    // its defaults.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    opening::read(stream);
    readDoorPart(stream);
    return stream;
}

// Every branch must consume exactly the bytes its version wrote, or all later fields shift. Some
// fields also depend on earlier ones, such as the garage sections on the door type.
void door::readDoorPart(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    const int16_t nominalInch = gStepsPerInch;
    // A height of zero is replaced by 80 inches; read() has already run the opening part by this
    // point.
    if (getTopHeight() == 0) {
        setTopHeight(80 * nominalInch);
    }
    mThickness = stream.readUInt8();
    if (v < kVersionDoorFlagsWide) {
        // Old records pack two fields in one byte: the low three bits are the lite pattern and the
        // rest are flags, kept in their bit positions. 0x2B gives pattern 3 and flags 0x28.
        const uint8_t both = stream.readUInt8();
        mLitePattern = static_cast<uint8_t>(both & 7);
        mFlags = both & ~7u;
    } else {
        mFlags = stream.readUInt32();
        mLitePattern = stream.readUInt8();
    }
    mHingeSide = checkedDoorSide(stream.readInt16(), 314007978);
    mSwingSide = checkedDoorSide(stream.readInt16(), 314007979);
    if (v < kVersionDoorSwingSideKept && getWall() == nullptr && (getStateFlags() & kDefaultObjectFlag) == 0 &&
        (getSide() == 0 || getSide() == 1)) {
        // For these old doors outside a wall the stored side is read but overridden by the side
        // opposite the exterior face.
        mSwingSide = oppositeSideOf(getExteriorFace());
    }
    mDoorType = stream.readInt16();
    // The opening's kind is set as well, so that it agrees with the type just read.
    opening::setDoorKind(mDoorType);
    if (v < kVersionDoorSwingAngleDouble) {
        // The code is consumed in either case, but it is turned into a swing, by way of degrees,
        // only for a door in a wall; otherwise the angle becomes 45.
        const int16_t code = stream.readInt16();
        if (getWall() != nullptr) {
            setSwingFromDirection(angleCodeToRadians(code) * 180.0 / 3.14159265358979323846);
        } else {
            mSwingAngle = 45.0;
        }
    } else {
        mSwingAngle = stream.readDouble();
        // NaN and infinity are refused by an exception, which leaves the door partly read.
        if (!std::isfinite(mSwingAngle)) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A door record holds an impossible swing angle.");
        }
    }
    // The style was stored in one byte, then four, then two. The two older widths each had their
    // own marker for the default, 255 and 0x7FFFFFFF, and both become kFromDefault.
    if (v < kVersionDoorSymbolsInRecord) {
        const uint8_t style = stream.readUInt8();
        mDoorStyle = style == 255 ? kFromDefault : static_cast<int16_t>(style);
    } else if (v < kVersionDoorStyleShort) {
        const int32_t style = stream.readInt32();
        mDoorStyle = style == 0x7FFFFFFF ? kFromDefault : static_cast<int16_t>(style);
    } else {
        mDoorStyle = stream.readInt16();
    }
    mThresholdSide.value = v < kVersionDoorThresholdSide ? int16_t(4) : stream.readInt16();
    if (v < kVersionDoorMaterialNumbers) {
        const uint8_t colour = stream.readUInt8();
        const uint8_t material = stream.readUInt8();
        // Material 255 beside a real colour means the door had only a colour, which is converted
        // to a material. The result then passes through upgradeMaterialIndex() in an unsigned copy
        // and is stored back.
        if (material == 255 && colour != 255) {
            getClr2Matl().convertColor(colour, &mDoorMaterial);
        } else {
            mDoorMaterial = material;
        }
        auto number = static_cast<uint16_t>(mDoorMaterial);
        upgradeMaterialIndex(number, v);
        mDoorMaterial = static_cast<int16_t>(number);
    } else {
        mDoorMaterial = stream.readInt16();
    }
    mHandleMaterial = v < kVersionDoorHandleMaterial ? kNoMaterial : stream.readInt16();
    mRailWidth = stream.readUInt8();
    // Only the versions between these two used a single byte; records before and after them hold
    // two.
    if (v >= kVersionDoorBottomRailByte && v < kVersionDoorBottomRailWide) {
        mBottomRail = stream.readUInt8();
    } else {
        mBottomRail = stream.readInt16();
    }
    mLites = v < kVersionDoorFlagsWide ? stream.readUInt8() : stream.readUInt32();
    mRayMullions = stream.readUInt8();
    if (v < kVersionDoorGarageSections) {
        mGarageSections = static_cast<int16_t>(mDoorType == kKindGarage ? 4 : 0);
    } else {
        mGarageSections = stream.readInt16();
    }
    // In older layouts the record holds only flags for the symbols; convertAfterRead() fetches the
    // symbols themselves later.
    if (v < kVersionDoorSymbolsInRecord) {
        readOldSymbolPart(stream);
        return;
    }
    // The present symbol is released before the new one is set, and an absent one in the record
    // leaves the door with none.
    deleteDoorSymbol();
    setDoorSymbol(readDoorSymbol(stream));
    for (int16_t& style : mHandleStyle) {
        style = stream.readInt16();
    }
    for (int part = 0; part < dHandleCount; ++part) {
        deleteHandleSymbol(part);
        setHandleSymbol(part, readDoorSymbol(stream));
    }
    for (int16_t& position : mHandlePos) {
        position = stream.readInt16();
    }
}

void door::readOldSymbolPart(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    const int16_t nominalInch = gStepsPerInch;
    // Slot 0 is for the door's symbol and slot part + 1 for each handle part. Clearing first keeps
    // flags from an earlier read from making convertAfterRead() look for records that do not
    // follow.
    mOldSymbolFlags.fill(0);
    mOldSymbolFlags[0] = stream.readInt32();
    if (v >= kVersionDoorHardwareStyles) {
        const int parts = v < kVersionDoorFiveHardwareParts ? 2 : dHandleCount;
        for (int part = 0; part < parts; ++part) {
            int16_t style = stream.readInt16();
            if (v < kVersionDoorHardwareStyle255Kept && style == 255) {
                reportInternalError(__FILE__, __LINE__, 314002639);
                style = 0;
            }
            mHandleStyle[size_t(part)] = style;
        }
        // The flags come after all the styles, hence a second loop over the same parts.
        for (int part = 0; part < parts; ++part) {
            mOldSymbolFlags[size_t(part) + 1] = stream.readInt32();
        }
        if (v >= kVersionDoorFiveHardwareParts) {
            for (int16_t& position : mHandlePos) {
                position = stream.readInt16();
            }
        }
    } else if (getWall() == nullptr) {
        // With no hardware data in the record, a door outside a wall gets positions of 3, 36, 42
        // and 7 inches, converted to steps.
        mHandlePos = {static_cast<int16_t>(3 * nominalInch), static_cast<int16_t>(36 * nominalInch),
                      static_cast<int16_t>(42 * nominalInch), static_cast<int16_t>(7 * nominalInch)};
    }
    if (v < kVersionDoorMaterialNumbers) {
        const int16_t reveal = getWall() != nullptr ? kFromDefault : int16_t(0);
        setTrimSize(4, reveal);
        setTrimSize(5, reveal);
    }
    if (v < kVersionDoorStylesChecked) {
        // Style 0 changed meaning between versions: it becomes the default from
        // kVersionDoorStyleZeroDefault on and style 1 before it.
        if (mDoorStyle == 0) {
            mDoorStyle = v >= kVersionDoorStyleZeroDefault ? kFromDefault : int16_t(1);
        }
        for (int part = 0; part < dHandleCount; ++part) {
            int16_t& style = mHandleStyle[size_t(part)];
            if (style == kFromDefault) {
                continue;
            }
            // The value equal to the bound stood for the default: 6 for the first two parts and 3
            // for the others. Smaller styles are kept as they are.
            const int16_t bound = part < 2 ? 6 : 3;
            if (style < 0 || style > bound) {
                reportInternalError(__FILE__, __LINE__, 314002639);
            } else if (style == bound) {
                style = kFromDefault;
            }
        }
    }
}

void door::convertAfterRead(pictIO& file)
{
    if (file.getVersion() >= kVersionDoorSymbolsInRecord) {
        opening::convertAfterRead(file);
        return;
    }
    // A nonzero flag means that a symbol record follows in the file. The door's symbol comes first
    // and the handle parts after it in order, so this sequence must not change.
    if (mOldSymbolFlags[0] != 0) {
        if (baseSymbol* symbol = baseSymbol::readFollowingRecord(file)) {
            deleteDoorSymbol();
            if (symbol->getSymbolKind() != kDoorsLibraryKind) {
                // Only a door from the library's doors serves as a leaf.
                reportInternalError(__FILE__, __LINE__, 314007817);
                // The rejected symbol was never handed to the door, so it is deleted here, and the
                // style falls back to the default.
                delete symbol;
                mDoorStyle = kFromDefault;
            } else {
                setDoorSymbol(symbol);
            }
        }
    }
    for (int part = 0; part < dHandleCount; ++part) {
        if (mOldSymbolFlags[size_t(part) + 1] == 0) {
            continue;
        }
        if (baseSymbol* symbol = baseSymbol::readFollowingRecord(file)) {
            deleteHandleSymbol(part);
            setHandleSymbol(part, symbol);
        }
    }
    // Clearing the flags keeps a second call from reading the same records again.
    mOldSymbolFlags.fill(0);
    opening::convertAfterRead(file);
}
