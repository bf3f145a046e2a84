// The stored data of a cabinet in every file version, and the conversion of
// cabinets read from old record files.
#include <algorithm>
#include <limits>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "cabinets/CabinetMembers.h"
#include "cabinets/SymbolCabinet.h"
#include "cabinets/cabFaceSpec.h"
#include "cad/polyLine.h"
#include "cabinets/cabinet.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "document/legacy_objList.h"
#include "document/pictIO.h"
#include "error/MessagingSystem.h"
#include "foundation/Clr2Matl.h"
#include "foundation/Units.h"
#include "foundation/rgbColor.h"
#include "host/DebugOutput.h"
#include "materials/matRecord.h"
#include "document/Document.h"
#include "error/MessageKind.h"
#include "model/TaggedObjectStream.h"
#include "shape/moldingObject.h"
#include "symbols/baseSymbol.h"

namespace {

// Older files store these object numbers one higher than today's. The
// smallest number (a damaged one) stays as it is: it names no object either
// way.
int32_t sequenceOfOlderFile(int32_t stored)
{
    return stored == std::numeric_limits<int32_t>::min() ? stored : stored - 1;
}

constexpr const char* kCabinetIOSource = "source/cabinet";
// A door symbol presence byte that is neither 0 nor 1.
constexpr long long kCabinetDoorPresence = 314002690;
// Front symbols on an object that has no front.
constexpr long long kCabinetNoFront = 314007966;
// "Width" below 1 read from a file: the cabinet gets one inch.
constexpr int kCabinetWidthMessage = 272003803;
// The record type of library symbols in old record files.
constexpr int16_t kCabinetSymbolRecordType = 114;
// A face record where the record of a face was expected.
constexpr long long kCabinetFaceRecord = 314000791;
// The record type of the legacy list of member objects.
constexpr int16_t kCabinetMemberListType = 60;
// Backsplash heights from here on, other than the default marker, are not
// meant as heights.
constexpr int32_t kCabinetBacksplashLimit = 10000;
// The highest top or lowest bottom a cabinet of today's layout read from a
// file may have, in length steps (some 800 km): any two of them and the sizes
// taken from them differ by what 32 bits hold; a record beyond it is damaged.
// (Older layouts keep their widened 16-bit marker, which the sizes clamp.)
constexpr int32_t kCabinetMostHeightSteps = 1 << 29;
// The bytes of door symbol data old files kept in place of a door symbol.
constexpr size_t kCabinetLegacyDoorBytes = 38;
// Symbol flags: a corner fixture, placed by its offset along the depth
// line; an appliance standing against the front.
constexpr uint32_t kCabinetCornerFixtureFlag = 0x400;
constexpr uint32_t kCabinetApplianceFlag = 0x800;
// Record files number their cabinets in two bytes.
constexpr int32_t kCabinetMostRecordSlots = 0x8000;

// An int16 of an old stream where 32766 stood for the default marker of an
// int32 setting.
int32_t readWidened16(baseIOStream& stream)
{
    const int16_t value = stream.readInt16();
    return value == cabinet::kDefault16 ? cabinet::kDefault32 : value;
}

// A count of items of at least itemSize bytes, refused when negative or when
// the bytes left cannot hold them.
int32_t readCabinetCount(baseIOStream& stream, size_t itemSize)
{
    const int32_t count = stream.readInt32();
    if (count < 0) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A cabinet record holds a negative count.");
    }
    stream.checkCount(count, itemSize);
    return count;
}

// A presence byte and, when set, a tagged symbol; null for none.
baseSymbol* readCabinetTaggedSymbol(baseIOStream& stream)
{
    if (!stream.readBool()) {
        return nullptr;
    }
    return readTypedObject<baseSymbol>(stream);
}

void writeCabinetTaggedOptional(baseIOStream& stream, lobject* object)
{
    stream.writeBool(object != nullptr);
    if (object != nullptr) {
        object->writeObject(stream);
    }
}

void reportCabinetIOCheck(int line, const char* condition)
{
    if (getMessagingSystem().assertionFailed(kCabinetIOSource, line, -1, condition)) {
        host::breakIntoDebugger();
    }
}

// Reads the next record of an old record file as a library symbol; null
// (the record left for the next reader) when it is of another type.
baseSymbol* readCabinetSymbolRecord(pictIO& file)
{
    auto symbol = std::make_unique<baseSymbol>(nullptr);
    if (!legacy_list::readNextRecordInto(file, kCabinetSymbolRecordType, *symbol)) {
        return nullptr;
    }
    return symbol.release();
}

} // namespace

cabinet::cabinet(pictIO& file, plan* floor, bool addToPlan) : cabinet()
{
    mPlan = floor;
    const int32_t v = file.getVersion();
    if (!file.readObject(*this) || !addToPlan) {
        mSequenceNumber = kUnplacedRecord;
        return;
    }
    if (floor == nullptr) {
        reportCabinetIOCheck(__LINE__, "!addtoplan || getBasePlanPtrAs<plan>() != NULL");
        return;
    }
    SparsePtrArray<cabinet*>& list = floor->getCabinets();
    // A number whose slot another cabinet already holds comes from a
    // damaged file: that cabinet keeps its slot and this one takes the
    // first free one.
    if (mSequenceNumber >= 0 && mSequenceNumber < kCabinetMostRecordSlots && list.getAt(mSequenceNumber) == nullptr) {
        list.setAt(mSequenceNumber, this);
    } else {
        mSequenceNumber = floor->addCabinet(this);
    }
    if (v < kVersionCabinetDoorMaterials) {
        applyDoorMaterials();
    }
    if (v < kVersionCabinetFillColor) {
        mFill.setAngle(0);
    }
    if (v < kVersionCabinetFieldsWide && mKind == kWall) {
        mOptionFlags |= kDiagonalCornerFace;
    }
    // A cabinet read into its plan is home: names it carried from another
    // document have nothing left to resolve.
    dropRecordedMaterials();
}

baseIOStream& cabinet::write(baseIOStream& stream)
{
    lobject::write(stream);
    writePrivileged(stream);
    mListComponent.write(stream);
    writeLabelInfo(stream);
    writeIdentity(stream);
    mDepthLine.write(stream);
    stream.writeInt32(mWidth);
    stream.writeInt32(mTopHeight);
    stream.writeInt32(mBottomHeight);
    refreshLinkNumbers();
    for (int32_t seq : mAgainstSeq) {
        stream.writeInt32(seq);
    }
    for (int16_t side : mAgainstSide) {
        stream.writeInt16(side);
    }
    for (int32_t seq : mSideNeighbourSeq) {
        stream.writeInt32(seq);
    }
    mHasSubObjects = mSubObjects != nullptr ? 1 : 0;
    for (int16_t number : mMaterialNumbers) {
        stream.writeInt16(number);
    }
    stream.writeDouble(mLabelOffset[0]);
    stream.writeDouble(mLabelOffset[1]);
    stream.writeUInt8(mShapeClass);
    stream.writeUInt8(mKind);
    stream.writeInt16(mPanelSeparation);
    stream.writeInt32(mSequenceNumber);
    stream.writeInt32(mDoorStyle);
    stream.writeInt32(mDrawerStyle);
    stream.writeInt32(mEndPanelStyle);
    stream.writeInt16(mBevelAmount);
    stream.writeFloat(mCornerSize);
    stream.writeUInt8(mIsCorner);
    stream.writeInt16(mToeKickHeight);
    stream.writeInt16(mToeKickDepth);
    stream.writeUInt8(mHasSubObjects);
    stream.writeInt32(mExtraIndex);
    stream.writeUInt32(mOptionFlags);
    stream.writeBool(getMoreFlag(0));
    stream.writeInt32(mRoomIndex);
    stream.writeInt16(mShapeParams[0]);
    stream.writeInt16(mShapeParams[1]);
    stream.writeInt16(mCountertopThickness);
    stream.writeInt16(mCountertopOverhang);
    stream.writeInt32(mBacksplashThickness);
    // Heights from 10000 on are not meant as heights: they are kept and
    // stored as the default marker.
    if (mBacksplashHeight >= kCabinetBacksplashLimit && mBacksplashHeight != kDefault32) {
        mBacksplashHeight = kDefault32;
    }
    stream.writeInt32(mBacksplashHeight);
    // A stale outline built from the box is thrown away at its next use:
    // stored, it would make the saved bytes depend on whether the plan was
    // drawn since the box last changed. An outline a cabinet was given is
    // its own and always stored.
    const auto* symbolCabinet = dynamic_cast<const SymbolCabinet*>(this);
    const bool givenOutline = symbolCabinet != nullptr && symbolCabinet->hasCustomOutline();
    writeCabinetTaggedOptional(stream, isOutlineStale() && !givenOutline ? nullptr : mOutline.get());
    stream.writeInt32(cPullCount);
    for (int16_t kind : mPullKinds) {
        stream.writeInt16(kind);
    }
    for (const SymbolLink& link : mPullSymbols) {
        writeCabinetTaggedOptional(stream, link.getTarget());
    }
    stream.writeInt32(cPullPosCount);
    for (int16_t position : mPullPositions) {
        stream.writeInt16(position);
    }
    stream.writeInt16(mDrawerThickness);
    stream.writeInt16(mDoorThickness);
    for (const auto& face : mFaceSpecs) {
        writeCabinetTaggedOptional(stream, face.get());
    }
    stream.writeBool(getFixtureSymbol() != nullptr);
    if (baseSymbol* fixture = getFixtureSymbol()) {
        fixture->writeObject(stream);
        for (double offset : mFixtureOffset) {
            stream.writeDouble(offset);
        }
    }
    stream.writeInt16(mFlatCornerWidth);
    if (mPlan != nullptr) {
        // The door is written with its placeholder materials settled.
        applyDoorMaterials();
    }
    baseSymbol::writeOptionalUntagged(stream, getDoorSymbol());
    baseSymbol::writeOptionalUntagged(stream, getDrawerSymbol());
    baseSymbol::writeOptionalUntagged(stream, getEndPanelSymbol());
    if (mSubObjects != nullptr) {
        mSubObjects->write(stream);
    }
    mLayer.write(stream);
    mScheduleRef.write(stream);
    mFill.write(stream);
    stream.writeBool(mAuxValue != nullptr);
    if (mAuxValue != nullptr) {
        stream.writeInt32(*mAuxValue);
    }
    for (int bit = 1; bit <= 6; ++bit) {
        stream.writeBool(getMoreFlag(bit));
    }
    stream.writeBool(getMoreFlag(7));
    return stream;
}

baseIOStream& cabinet::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (basePlan* plan = stream.getCurrentPlan()) {
        mPlan = plan;
    }
    // Earlier builds of this program stored cabinets as empty records: such
    // a cabinet keeps the values it has.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    mLegacy.reset();
    if (v < kVersionCabinetNoConversion) {
        mLegacy = std::make_unique<LegacyRecordState>();
        mLegacy->version = v;
    }
    // 1-5: the base parts and the depth line.
    lobject::read(stream);
    readPrivileged(stream);
    if (v < kVersionCabinetDepthLineMoved) {
        mDepthLine.read(stream);
    }
    mListComponent.read(stream);
    readLabelInfo(stream);
    if (v >= kVersionCabinetIdentity) {
        readIdentity(stream);
    } else if (Document* document = stream.getDocument(); document != nullptr) {
        setDocument(*document);
    }
    if (v >= kVersionCabinetDepthLineMoved) {
        mDepthLine.read(stream);
    }
    // 6, 7: width and heights.
    mWidth = v >= kVersionCabinetWidthWide ? stream.readInt32() : stream.readInt16();
    if (mWidth < 1) {
        mWidth = gStepsPerInch;
        getMessagingSystem().report(kCabinetIOSource, __LINE__, kWarning, kCabinetWidthMessage, nullptr, "");
    }
    if (v >= kVersionCabinetHeightsWide) {
        mTopHeight = stream.readInt32();
        mBottomHeight = stream.readInt32();
        if (std::abs(int64_t(mTopHeight)) > kCabinetMostHeightSteps ||
            std::abs(int64_t(mBottomHeight)) > kCabinetMostHeightSteps) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A cabinet record holds heights beyond any plan.");
        }
    } else {
        mTopHeight = readWidened16(stream);
        mBottomHeight = readWidened16(stream);
    }
    // 8-10: what the sides stand against and the joined cabinets.
    for (size_t side = 0; side < size_t(ALLSIDES); ++side) {
        mAgainstSeq[side] = stream.readInt32();
        if (mAgainstObject[side] != nullptr) {
            setAgainstSlot(side, nullptr);
            invalidateOutline();
        }
        if (v < kVersionCabinetAgainstSeqCurrent) {
            mAgainstSeq[side] = sequenceOfOlderFile(mAgainstSeq[side]);
        }
    }
    for (int16_t& side : mAgainstSide) {
        side = stream.readInt16();
    }
    for (size_t side = 0; side < size_t(SIDES); ++side) {
        mSideNeighbourSeq[side] = stream.readInt32();
        setEndSlot(side, nullptr);
        if (v < kVersionCabinetNeighbourSeqCurrent) {
            mSideNeighbourSeq[side] = sequenceOfOlderFile(mSideNeighbourSeq[side]);
        }
    }
    // 11, 12: materials and the label.
    for (int16_t& number : mMaterialNumbers) {
        number = stream.readInt16();
    }
    if (v < kVersionCabinetLabelOffset) {
        const int8_t along = stream.readInt8();
        const Vector2& d = mDepthLine.getVector();
        mLabelOffset[0] = d.dx * along;
        mLabelOffset[1] = d.dy * along;
    } else {
        mLabelOffset[0] = stream.readDouble();
        mLabelOffset[1] = stream.readDouble();
    }
    // 13, 14: shape class and kind; old ground covers become soffits.
    setShapeClass(stream.readUInt8());
    mKind = stream.readUInt8();
    bool groundCover = false;
    if ((v < kVersionCabinetGroundCoverKind11 && mKind == 11) || (v < kVersionCabinetGroundCoverKind5 && mKind == 5)) {
        mKind = kSoffit;
        groundCover = true;
    }
    // 15-22: separation, sequence, styles, bevel, corner.
    if (v >= kVersionCabinetFieldsWide) {
        mPanelSeparation = stream.readInt16();
    } else {
        const uint8_t separation = stream.readUInt8();
        mPanelSeparation = separation == 255 ? kDefault16 : separation;
    }
    if (mLegacy != nullptr) {
        mLegacy->fixtureFlag = stream.readInt32();
    }
    mSequenceNumber = v >= kVersionCabinetFieldsWide ? stream.readInt32() : stream.readInt16();
    if (v >= kVersionCabinetFieldsWide) {
        mDoorStyle = stream.readInt32();
    } else {
        const uint8_t style = stream.readUInt8();
        mDoorStyle = style == 255 ? kDefault32 : style;
    }
    if (mDoorStyle < 0 || (mDoorStyle > 2 && mDoorStyle != kDefault32)) {
        mDoorStyle = kDefault32;
    }
    if (v >= kVersionCabinetDrawerStyle) {
        mDrawerStyle = stream.readInt32();
    }
    if (v >= kVersionCabinetEndPanel) {
        mEndPanelStyle = stream.readInt32();
    }
    mBevelAmount = v >= kVersionCabinetFieldsWide ? stream.readInt16() : stream.readUInt8();
    if (v >= kVersionCabinetFieldsWide) {
        mCornerSize = stream.readFloat();
        mIsCorner = stream.readUInt8();
    } else {
        const uint8_t corner = stream.readUInt8();
        mIsCorner = corner != 0 ? 1 : 0;
        mCornerSize = corner;
    }
    // 23-26: padding, toe kick, member flag, extra index.
    if (v < kVersionObjectUnpadded) {
        stream.skip(1);
    }
    mCopyState = 0;
    uint8_t colourCodes[3] = {255, 255, 255};
    if (v >= kVersionCabinetToeKick) {
        mToeKickHeight = stream.readInt16();
        mToeKickDepth = stream.readInt16();
    } else {
        for (uint8_t& code : colourCodes) {
            code = stream.readUInt8();
        }
        stream.skip(1);
        mToeKickHeight = kDefault16;
        mToeKickDepth = kDefault16;
    }
    uint8_t legacyBytes[4] = {255, 255, 255, 255};
    if (v >= kVersionCabinetSubObjectFlag) {
        mHasSubObjects = stream.readUInt8();
    } else {
        stream.readBytes(legacyBytes, 4);
    }
    mExtraIndex = v >= kVersionCabinetFieldsWide ? stream.readInt32() : stream.readInt16();
    // 27-29: option flags.
    mOptionFlags = v >= kVersionCabinetOptionsWide ? stream.readUInt32() : stream.readUInt16();
    setMoreFlag(0, v >= kVersionCabinetMoreFlag0 ? stream.readBool() : (mOptionFlags & 0x1) != 0);
    if (groundCover) {
        mOptionFlags |= kStileOrGroundCover;
    }
    if (v < kVersionCabinetFieldsWide && mIsCorner != 0 && mKind == kWall) {
        mOptionFlags |= kDiagonalCornerFace;
    }
    if (v < kVersionCabinetFillerBit) {
        mOptionFlags &= ~kFiller;
    }
    mOptionFlags &= ~kBeingPlaced;
    // 30-33: room, old floor height, door symbol flag.
    mRoomIndex = v >= kVersionCabinetFieldsWide ? stream.readInt32() : stream.readInt16();
    if (v < kVersionCabinetNoFloorHeight) {
        mAppliedFloorHeight = stream.readInt16();
    } else if (v < kVersionCabinetNoFloorPad) {
        stream.skip(2);
    }
    if (mLegacy != nullptr) {
        mLegacy->doorSymbolFlag = stream.readInt32();
    }
    if (v < kVersionObjectUnpadded) {
        stream.skip(4);
    }
    // 34-36: shape, countertop, backsplash.
    mShapeParams[0] = stream.readInt16();
    mShapeParams[1] = stream.readInt16();
    if (v < kVersionCabinetCornerShape && mIsCorner != 0) {
        mShapeParams[0] = 0;
    }
    mCountertopThickness = stream.readInt16();
    mCountertopOverhang = stream.readInt16();
    if (v >= kVersionCabinetWidthInCountertop && v < kVersionCabinetToeKick && (v % 2) != 0) {
        // These versions kept the width in the two countertop values.
        const uint32_t combined = static_cast<uint16_t>(mCountertopThickness) |
                                  (static_cast<uint32_t>(static_cast<uint16_t>(mCountertopOverhang)) << 16);
        mWidth = std::min<int32_t>(30000, static_cast<int32_t>(combined));
    }
    if (v >= kVersionCabinetHeightsWide) {
        mBacksplashThickness = stream.readInt32();
        mBacksplashHeight = stream.readInt32();
    } else {
        mBacksplashThickness = readWidened16(stream);
        mBacksplashHeight = readWidened16(stream);
    }
    // 37, 38: outline.
    mOutline.reset();
    if (v >= kVersionCabinetOutline && stream.readBool()) {
        lobject* outline = readObject(stream);
        if (outline != nullptr && !isNullObject(outline)) {
            mOutline.reset(outline);
        }
    }
    if (v < kVersionObjectUnpadded) {
        stream.skip(4);
    }
    // 39, 40: hardware and its positions.
    if (v >= kVersionCabinetHardware) {
        int32_t count = 0;
        if (v < kVersionCabinetHardware3) {
            count = 2;
        } else if (v < kVersionCabinetHardware5) {
            count = 3;
        } else if (v < kVersionCabinetHardwareCounts) {
            count = 5;
        } else {
            count = readCabinetCount(stream, 2);
        }
        for (int32_t i = 0; i < count; ++i) {
            const int16_t kind = stream.readInt16();
            if (i < cPullCount) {
                mPullKinds[size_t(i)] = kind;
            }
        }
        if (v >= kVersionCabinetSymbolsTagged) {
            for (int32_t i = 0; i < count; ++i) {
                baseSymbol* symbol = readCabinetTaggedSymbol(stream);
                if (i < cPullCount) {
                    mPullSymbols[size_t(i)].setTarget(symbol);
                } else {
                    delete symbol;
                }
            }
        } else {
            stream.checkCount(count, 4);
            std::array<int32_t, cPullCount> flags{};
            for (int32_t i = 0; i < count; ++i) {
                const int32_t flag = stream.readInt32();
                if (i < cPullCount) {
                    flags[size_t(i)] = flag;
                }
            }
            if (mLegacy == nullptr) {
                mLegacy = std::make_unique<LegacyRecordState>();
                mLegacy->version = v;
            }
            mLegacy->hardwareFlags = flags;
        }
    }
    int32_t positions = 0;
    if (v >= kVersionCabinetHardwareCounts) {
        positions = std::max(0, stream.readInt32());
        stream.checkCount(positions, 2);
    } else if (v >= kVersionCabinetHardware5) {
        positions = 5;
    } else if (v >= kVersionCabinetHardware3) {
        positions = 3;
    } else if (mSequenceNumber < 0) {
        const int32_t inch = gStepsPerInch;
        mPullPositions = {static_cast<int16_t>(1.12501 * inch), static_cast<int16_t>(3 * inch),
                          static_cast<int16_t>(3 * inch), static_cast<int16_t>(2 * inch), 0, 0};
    }
    for (int32_t i = 0; i < positions; ++i) {
        const int16_t position = stream.readInt16();
        if (i < cPullPosCount) {
            mPullPositions[size_t(i)] = position;
        }
    }
    // 41, 42: old backsplash and countertop values, drawer thickness.
    if (v < kVersionCabinetToeKick) {
        mBacksplashThickness = mKind == kSoffit ? mMaterialNumbers[0] : kDefault32;
        mCountertopThickness = kDefault16;
        mCountertopOverhang = kDefault16;
    }
    if (groundCover) {
        mBacksplashThickness = 0;
    }
    mDrawerThickness = v >= kVersionCabinetDrawerThickness ? stream.readInt16() : kDefault16;
    // 43: door thickness and faces, or the packed front of the oldest files.
    for (auto& face : mFaceSpecs) {
        face.reset();
    }
    std::array<int32_t, ALLSIDES> faceMarkers{};
    if (v < kVersionCabinetFaces) {
        convertLegacyFront(v, legacyBytes, colourCodes);
    } else {
        mDoorThickness = stream.readInt16();
        if (v >= kVersionCabinetSymbolsTagged) {
            for (int side = 0; side < ALLSIDES; ++side) {
                if (stream.readBool()) {
                    setCabFace(side, readTypedObject<cabFaceSpec>(stream));
                }
            }
        } else {
            for (int32_t& marker : faceMarkers) {
                marker = stream.readInt32();
            }
        }
        if (v < kVersionCabinetSubObjectFlag) {
            mHasSubObjects = (legacyBytes[0] | legacyBytes[1] | legacyBytes[2] | legacyBytes[3]) != 0 ? 1 : 0;
        }
    }
    // 44: extra materials-list data of a few old versions.
    if (v >= kVersionMatExtraLegacy && v < kVersionMatComponentExtra && stream.readBool()) {
        mListComponent.getExtraRows().read(stream);
    }
    // 45-48: soffit layers, old materials, backsplash of soffits.
    if (mKind == kSoffit) {
        if (v < kVersionCabinetSoffitLayer) {
            mLayer = kTypeDefaultLayer;
        } else if (v < kVersionCabinetLayer) {
            mLayer = LayerID::convertLegacy(mBacksplashHeight, stream);
        }
    }
    if (v < kVersionCabinetMaterialNumbers) {
        for (int16_t& number : mMaterialNumbers) {
            if (number == 255) {
                number = kDefaultMaterial;
            }
        }
    }
    if (v < kVersionCabinetToeKick && mKind != kSoffit) {
        mBacksplashThickness = kDefault32;
        mCountertopThickness = kDefault16;
        mCountertopOverhang = kDefault16;
    }
    if (mKind == kSoffit) {
        if (mBacksplashThickness == kDefault32) {
            mBacksplashThickness = 0;
        } else if (mBacksplashThickness != 0) {
            const double depth = std::round(mDepthLine.getLength() * gLengthSubdivisions);
            const double scale = depth * gFineIncrement * gStepsPerInch;
            if (scale == 0.0 || std::fabs(static_cast<double>(mBacksplashThickness) - mTopHeight) / scale > 15.0) {
                mBacksplashThickness = 0;
            }
        }
    }
    // 49-53: fixture, door, drawer and end panel symbols.
    readFixtureAndDoors(stream, v);
    // 54: objects without a front keep no front symbols.
    if (isSingleMaterial()) {
        dropFrontSymbols(v >= kVersionCabinetFieldsWide);
    }
    // 55: hardware symbols and faces that followed the symbols.
    if (v < kVersionCabinetSymbolsTagged && v >= kVersionCabinetNoConversion) {
        if (mLegacy != nullptr) {
            for (int i = 0; i < cPullCount; ++i) {
                if (mLegacy->hardwareFlags[size_t(i)] != 0) {
                    mPullSymbols[size_t(i)].setTarget(baseSymbol::readUntagged(stream));
                }
            }
        }
        for (int side = 0; side < ALLSIDES; ++side) {
            if (faceMarkers[size_t(side)] != 0) {
                auto face = std::make_unique<cabFaceSpec>(this);
                face->read(stream);
                setCabFace(side, face.release());
            }
        }
    }
    if (mLegacy != nullptr) {
        mLegacy->faceMarkers = faceMarkers;
    }
    // 56: objects without a front keep no hardware.
    if (isSingleMaterial()) {
        for (int i = 0; i < cPullCount; ++i) {
            mPullSymbols[size_t(i)].setTarget(nullptr);
            mPullKinds[size_t(i)] = 0;
        }
    }
    // 57: member objects.
    if (mSubObjects != nullptr) {
        mSubObjects->deleteAll();
        mSubObjects.reset();
    }
    if (mHasSubObjects != 0 && v >= kVersionCabinetNoConversion) {
        auto objects = std::make_unique<SparsePtrArray<lobject*>>();
        if (v < kVersionCabinetSubObjectSlots) {
            readLegacyMemberList(stream, *objects);
        } else {
            objects->read(stream);
        }
        mSubObjects = std::move(objects);
    }
    // 58-60: layer, schedule, fill.
    if (v >= kVersionCabinetLayer) {
        if (v >= kVersionCabinetFieldsWide) {
            mLayer.read(stream);
        } else {
            mLayer = LayerID::convertLegacy(stream.readInt32(), stream);
        }
    }
    if (v >= kVersionCabinetScheduleRef) {
        // The number alone: the cabinet record keeps no old name after it.
        mScheduleRef.setID(stream.readInt32());
    } else {
        int32_t number = -1;
        if (v >= kVersionCabinetScheduleId) {
            number = stream.readInt16();
        }
        if (v >= kVersionCabinetScheduleName) {
            const int32_t length = stream.readInt32();
            if (length < 0) {
                throw baseIOStream::exception(baseIOStream::kBadData, "A cabinet record holds a negative name length.");
            }
            stream.checkCount(int64_t(length) + 1, 1);
            stream.skip(size_t(length) + 1);
        }
        mScheduleRef.setID(number);
    }
    readFill(stream, v);
    // 61: the inset of a corner fixture from the front.
    if (v >= kVersionCabinetFixtureInset && v < kVersionCabinetFixtureInsetGone) {
        const int32_t inset = stream.readInt32();
        const baseSymbol* fixture = getFixtureSymbol();
        if (inset >= 0 && fixture != nullptr && (fixture->getSymbolFlags() & kCabinetCornerFixtureFlag) != 0) {
            mFixtureOffset[0] =
                getRoundedDepth() - fixture->getDimension(1) * fixture->getScale(1) - inset * gFineIncrement;
        }
    }
    // 62: auxiliary value.
    if (v >= kVersionCabinetAuxValue) {
        if (stream.readBool()) {
            setAuxValue(stream.readInt32());
        }
    }
    // 63, 64: old style codes; appliance fixtures go to the front.
    if (v < kVersionCabinetStylesCurrent) {
        convertLegacyStyleCodes();
    }
    if (v < kVersionCabinetApplianceFronts && v >= kVersionCabinetNoConversion) {
        moveFixtureIntoAppliance();
    }
    // 65-67: front flags.
    readMoreFlags(stream, v);
    if (v >= kVersionCabinetNoConversion) {
        mLegacy.reset();
    }
    return stream;
}

void cabinet::readFixtureAndDoors(baseIOStream& stream, int32_t v)
{
    if (v >= kVersionCabinetNoConversion) {
        const uint8_t present = stream.readUInt8();
        if (present > 1) {
            reportCabinetIOCheck(__LINE__, "hasSymbol == 0 || hasSymbol == 1");
        }
        if (present != 0) {
            baseSymbol* fixture = v < kVersionCabinetFixtureTagged ? baseSymbol::readUntagged(stream)
                                                                   : readTypedObject<baseSymbol>(stream);
            setFixtureSymbol(fixture);
            if (v < kVersionCabinetFixtureOffset) {
                // Older files keep no offsets: a corner fixture takes the
                // place a new one gets.
                mFixtureOffset = {getDefaultFixtureOffset(fixture), 0.0, 0.0};
            } else {
                for (double& offset : mFixtureOffset) {
                    offset = stream.readDouble();
                }
            }
        }
    }
    if (v >= kVersionCabinetFlatCorner) {
        mFlatCornerWidth = stream.readInt16();
    }
    const uint8_t door = stream.readUInt8();
    if (door > 1) {
        reportInternalError(kCabinetIOSource, __LINE__, kCabinetDoorPresence);
    }
    if (v < kVersionCabinetDoorSymbol) {
        stream.skip(kCabinetLegacyDoorBytes);
    } else if (door != 0) {
        setDoorSymbol(baseSymbol::readUntagged(stream));
        if (v < kVersionCabinetStylesCurrent && mDoorStyle != kDefault32 && mDoorStyle != 3) {
            mDoorStyle = 2;
        }
    }
    if (v < kVersionCabinetDoorMaterials) {
        const Document* document = stream.getDocument();
        if (document == nullptr || document->getGenInfo() == nullptr) {
            reportCabinetIOCheck(__LINE__, "s.getDocPtr() != NULL && s.getDocPtr()->getGenInfo() != NULL");
        }
        applyDoorMaterials();
    }
    if (v >= kVersionCabinetDrawerStyle) {
        setDrawerSymbol(baseSymbol::readOptionalUntagged(stream));
    }
    if (v >= kVersionCabinetEndPanel) {
        setEndPanelSymbol(baseSymbol::readOptionalUntagged(stream));
    }
}

void cabinet::dropFrontSymbols(bool reportFirst)
{
    if (getDoorSymbol() != nullptr) {
        if (reportFirst) {
            reportInternalError(kCabinetIOSource, __LINE__, kCabinetNoFront);
        }
        setDoorSymbol(nullptr);
        mDoorStyle = 0;
    }
    if (getDrawerSymbol() != nullptr) {
        reportInternalError(kCabinetIOSource, __LINE__, kCabinetNoFront);
        setDrawerSymbol(nullptr);
        mDrawerStyle = 0;
    }
    if (getEndPanelSymbol() != nullptr) {
        reportInternalError(kCabinetIOSource, __LINE__, kCabinetNoFront);
        setEndPanelSymbol(nullptr);
        mEndPanelStyle = 0;
    }
}

void cabinet::readFill(baseIOStream& stream, int32_t v)
{
    if (v >= kVersionCabinetFillStyle) {
        mFill.read(stream);
        return;
    }
    if (v < kVersionCabinetFillColor) {
        mFill.setAngle(static_cast<int16_t>(mKind == kSoffit ? 0 : -1));
    } else {
        rgbColor colour;
        colour.read(stream);
        mFill.setColor(byLayerColor(colour));
        int16_t choice = 1;
        if ((mOptionFlags & kLegacyFillA) != 0) {
            choice = -1;
        } else if ((mOptionFlags & kLegacyFillB) != 0) {
            choice = 0;
        }
        mFill.setAngle(choice);
    }
    mOptionFlags &= ~(kLegacyFillA | kLegacyFillB);
}

void cabinet::readMoreFlags(baseIOStream& stream, int32_t v)
{
    const bool backsplash = mBacksplashHeight != kDefault32;
    if (v < kVersionCabinetMoreFlag2) {
        setMoreFlag(2, backsplash);
    }
    if (v < kVersionCabinetMoreFlag1) {
        setMoreFlag(1, backsplash);
        setMoreFlag(2, backsplash);
    }
    if (v >= kVersionCabinetMoreFlag1) {
        setMoreFlag(1, stream.readBool());
    }
    if (v >= kVersionCabinetMoreFlag2) {
        setMoreFlag(2, stream.readBool());
    }
    if (v >= kVersionCabinetMoreFlags3to6) {
        for (int bit = 3; bit <= 6; ++bit) {
            setMoreFlag(bit, stream.readBool());
        }
    }
    if (v >= kVersionCabinetEndPanel) {
        setMoreFlag(7, stream.readBool());
    } else if ((mOptionFlags & kLegacyBackDrawers) != 0) {
        getOrMakeCabFace(2).setFaceType(cabFaceSpec::kMatchFront);
        mOptionFlags &= ~kLegacyBackDrawers;
    }
}

void cabinet::convertLegacyFront(int32_t v, const uint8_t legacyBytes[4], const uint8_t colourCodes[3])
{
    mDoorThickness = kDefault16;
    const int count = mBevelAmount & 0xF;
    int16_t packed[cabNumberOfMaterials];
    for (int i = 0; i < cabNumberOfMaterials; ++i) {
        packed[i] = mMaterialNumbers[size_t(i)];
    }
    buildFrontFromPackedItems(packed, std::min(count, int(cabNumberOfMaterials)));
    setBevelAmount(static_cast<int16_t>(((mOptionFlags >> 2) & 3) * (gStepsPerInch / 2)));
    for (int i = 0; i < 3; ++i) {
        mMaterialNumbers[size_t(i)] = kDefaultMaterial;
        if (legacyBytes[i] != 255) {
            mMaterialNumbers[size_t(i)] = legacyBytes[i];
        } else if (v < kVersionCabinetToeKick && colourCodes[i] != 255) {
            getClr2Matl().convertColor(colourCodes[i], &mMaterialNumbers[size_t(i)]);
        }
    }
    mMaterialNumbers[4] = mMaterialNumbers[0];
    mMaterialNumbers[3] = kDefaultMaterial;
    mMaterialNumbers[5] = kDefaultMaterial;
    mMaterialNumbers[6] = kDefaultMaterial;
    setSubObjects(nullptr);
}

void cabinet::buildFrontFromPackedItems(const int16_t* packed, int count)
{
    // Each packed value holds an item's kind (top 4 bits) and the height of
    // its top (low 12 bits); an item reaches down to the next one's top, a
    // separation between them, the last one to the bottom of the front.
    const int n = count & 0xF;
    if (n == 0 || packed == nullptr) {
        return;
    }
    constexpr int kFront = 3;
    const int32_t inch = gStepsPerInch;
    const int32_t separation = getSeparation(2, kFront, nullptr);
    const auto topOf = [packed](int i) { return static_cast<int32_t>(static_cast<uint16_t>(packed[i]) & 0xFFF); };
    for (int i = 0; i < n; ++i) {
        // Separations after the first follow the cabinet's panel separation.
        const int32_t above = i == 0 ? inch : separation;
        appendFaceItem(cabFaceSpec::cfSEPARATION, i == 0 ? inch : INT_MAX, kFront);
        int32_t below = 0;
        if (i + 1 < n) {
            below = topOf(i + 1);
        } else if (mBottomHeight >= 1) {
            below = mBottomHeight;
        } else if (mKind == kBase || mKind == kFullHeight) {
            below = 4 * inch;
        }
        const auto kind = static_cast<int16_t>(static_cast<uint16_t>(packed[i]) >> 12);
        // Worked out wide: an old record's bottom may lie at the top of the
        // range, and the size is then held at its end.
        const int64_t size = int64_t(topOf(i)) - above - below;
        appendFaceItem(kind,
                       static_cast<int32_t>(std::clamp<int64_t>(size, std::numeric_limits<int32_t>::min(),
                                                                std::numeric_limits<int32_t>::max())),
                       kFront);
    }
    appendFaceItem(cabFaceSpec::cfSEPARATION, INT_MAX, kFront);
}

void cabinet::moveFixtureIntoAppliance()
{
    baseSymbol* fixture = getFixtureSymbol();
    cabFaceSpec* front = mFaceSpecs[3].get();
    if (fixture == nullptr || front == nullptr || (fixture->getSymbolFlags() & kCabinetApplianceFlag) == 0) {
        return;
    }
    for (int32_t i = 0; i < front->numSections(); ++i) {
        cabSectionSpec& item = front->getSection(i);
        if (item.getType() == cabFaceSpec::cfAPPLIANCE && item.getApplianceSymbol() == nullptr) {
            item.setApplianceSymbol(static_cast<baseSymbol*>(mFixtureSymbol.releaseTarget()));
            return;
        }
    }
}

void cabinet::convertAfterRead(pictIO& file)
{
    std::unique_ptr<LegacyRecordState> legacy = std::move(mLegacy);
    if (legacy == nullptr) {
        return;
    }
    const int32_t v = legacy->version;
    if (v >= kVersionCabinetNoConversion) {
        return;
    }
    if (legacy->fixtureFlag != 0) {
        if (baseSymbol* fixture = readCabinetSymbolRecord(file)) {
            setFixtureSymbol(fixture);
            // The oldest fixtures took the cabinet's first materials.
            if (v >= kVersionCabinetMaterialNumbers && v < kVersionObjectUnpadded &&
                (fixture->getSymbolFlags() & (kCabinetCornerFixtureFlag | kCabinetApplianceFlag)) == 0) {
                for (int32_t slot = 0; slot < 4; ++slot) {
                    fixture->setMaterialNumber(slot, mMaterialNumbers[size_t(slot)]);
                }
            }
            mFixtureOffset = {getDefaultFixtureOffset(fixture), 0.0, 0.0};
        }
    }
    if (legacy->doorSymbolFlag != 0) {
        if (baseSymbol* door = readCabinetSymbolRecord(file)) {
            if (isSingleMaterial()) {
                delete door;
                setDoorSymbol(nullptr);
                mDoorStyle = 0;
            } else {
                setDoorSymbol(door);
                mDoorStyle = 2;
                if (v < kVersionCabinetDoorMaterials) {
                    applyDoorMaterials();
                }
            }
        }
    }
    if (v >= kVersionCabinetHardware) {
        for (int i = 0; i < cPullCount; ++i) {
            if (legacy->hardwareFlags[size_t(i)] == 0) {
                continue;
            }
            baseSymbol* symbol = readCabinetSymbolRecord(file);
            if (isSingleMaterial()) {
                delete symbol;
                mPullSymbols[size_t(i)].setTarget(nullptr);
                mPullKinds[size_t(i)] = 0;
            } else if (symbol != nullptr) {
                mPullSymbols[size_t(i)].setTarget(symbol);
                mPullKinds[size_t(i)] = getLibraryPullKind(i);
            }
        }
    }
    if (v >= kVersionCabinetFaces) {
        for (int side = 0; side < ALLSIDES; ++side) {
            if (legacy->faceMarkers[size_t(side)] == 0) {
                continue;
            }
            auto face = std::make_unique<cabFaceSpec>(this);
            if (!legacy_list::readNextRecordInto(file, cabFaceSpec::kType, *face)) {
                reportInternalError(kCabinetIOSource, __LINE__, kCabinetFaceRecord);
                break;
            }
            setCabFace(side, face.release());
        }
        if (mHasSubObjects != 0) {
            // The molding list follows in a record of its own, and the
            // moldings of its used slots in the records after it. A cabinet
            // whose list record is missing keeps no moldings and leaves the
            // record for the next reader.
            mHasSubObjects = 0;
            int16_t length = 0;
            const uint8_t* record = file.readRecord(length, false);
            if (record != nullptr) {
                const bool isList = length >= pictIO::kHeaderSize &&
                                    static_cast<int16_t>(record[2] | (record[3] << 8)) == kCabinetMemberListType;
                file.unreadRecord();
                if (isList) {
                    legacy_objList<moldingObject> list;
                    legacy_list::readNextRecordInto(file, kCabinetMemberListType, list);
                    auto members = std::make_unique<SparsePtrArray<lobject*>>();
                    takeLegacyMoldings(list, *members);
                    if (members->countObjects() > 0) {
                        if (mSubObjects != nullptr) {
                            mSubObjects->deleteAll();
                        }
                        mSubObjects = std::move(members);
                        mHasSubObjects = 1;
                    }
                }
            }
        }
    }
    if (v < kVersionMatExtraLegacy) {
        mListComponent.getExtraRows().readRecords(file);
    }
    moveFixtureIntoAppliance();
    updateFaces(3);
}
