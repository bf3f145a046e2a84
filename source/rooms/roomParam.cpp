#include "rooms/roomParam.h"

#include <cmath>
#include <cstdlib>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "shape/moldingObject.h"

namespace {

int32_t roundedUnits(double inches)
{
    return static_cast<int32_t>(std::lround(inches * gStepsPerInch));
}

// A height of an old file: int16, where 32766 meant unset.
int32_t readOldHeight(baseIOStream& stream)
{
    const int16_t value = stream.readInt16();
    return value == roomParam::kUnset16 ? roomParam::kUnset : value;
}

} // namespace

// --- The legacy record ---------------------------------------------------------

void LegacyRoomParams::read(baseIOStream& stream)
{
    stream.readBytes(bytes.data(), bytes.size());
    // Older records hold no value 14 of their own: value 8 stands for it.
    if (stream.getVersion() < kVersionLegacyRoomParamValue14) {
        bytes[18] = bytes[12];
        bytes[19] = 0;
    }
}

int16_t LegacyRoomParams::int16At(size_t offset) const
{
    return static_cast<int16_t>(uint16_t(bytes[offset]) | uint16_t(bytes[offset + 1]) << 8);
}

uint32_t LegacyRoomParams::uint32At(size_t offset) const
{
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

// --- Deck part -----------------------------------------------------------------------

baseIOStream& deckParam::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    for (int32_t* value : {&plankOverhang, &plankWidth, &plankGap, &borderPlankCount, &deckFrameDepth, &deckFrameWidth,
                           &deckFrameSpacing}) {
        *value = stream.readInt32();
    }
    if (v >= kVersionRoomParamDeckDirection) {
        deckFrameDirection = stream.readDouble();
        deckFrameDirectionDefault = stream.readUInt8();
    }
    for (int32_t* value : {&deckSupportDepth, &deckSupportWidth, &deckSupportSpacing}) {
        *value = stream.readInt32();
    }
    plankDirection = stream.readDouble();
    plankDirectionDefault = stream.readUInt8();
    if (v >= kVersionRoomParamDeckStyles) {
        deckFrameStyle = stream.readInt16();
        deckSupportStyle = stream.readInt16();
    } else {
        stream.skip(40);
    }
    return stream;
}

baseIOStream& deckParam::write(baseIOStream& stream) const
{
    for (int32_t value : {plankOverhang, plankWidth, plankGap, borderPlankCount, deckFrameDepth, deckFrameWidth,
                          deckFrameSpacing}) {
        stream.writeInt32(value);
    }
    stream.writeDouble(deckFrameDirection);
    stream.writeUInt8(deckFrameDirectionDefault);
    for (int32_t value : {deckSupportDepth, deckSupportWidth, deckSupportSpacing}) {
        stream.writeInt32(value);
    }
    stream.writeDouble(plankDirection);
    stream.writeUInt8(plankDirectionDefault);
    stream.writeInt16(deckFrameStyle);
    stream.writeInt16(deckSupportStyle);
    return stream;
}

// --- Room parameters -------------------------------------------------------------

roomParam::roomParam(bool planDefaults)
{
    mCeilingMaterials.fill(kUnsetMaterial);
    for (auto& row : mFloorMaterials) {
        row = {kUnsetMaterial, kUnsetMaterial, kUnsetMaterial, kUnsetMaterial, kUnsetMaterial, kUnset16};
    }
    mExtraMaterialsA.fill(kUnsetMaterial);
    mWallMaterials.fill(kUnsetMaterial);
    if (planDefaults) {
        mCeilingHeight = roundedUnits(97.125);
        mFloorHeight = 0;
        mStemWallHeight = roundedUnits(24.0);
        mSubfloorThickness = 0;
        mMoldingHeight = {static_cast<int16_t>(roundedUnits(5.5)), 0, 0};
        mMoldingElevation = {0, static_cast<int16_t>(roundedUnits(36.0)), static_cast<int16_t>(roundedUnits(96.0))};
        mCeilingMaterials = {kUnsetMaterial, kNextLayerMaterial, kNextLayerMaterial, kUnsetMaterial};
        for (auto& row : mFloorMaterials) {
            row = {kUnsetMaterial, kNextLayerMaterial, kNextLayerMaterial, kNextLayerMaterial, kNextLayerMaterial, kUnset16};
        }
    }
    mMoldingsPending = true;
}

roomParam::roomParam(const roomParam& other)
    : lobject(other), mFlags(other.mFlags), mCeilingHeight(other.mCeilingHeight), mFloorHeight(other.mFloorHeight),
      mAltCeilingHeight(other.mAltCeilingHeight), mAltFloorHeight(other.mAltFloorHeight),
      mStemWallHeight(other.mStemWallHeight), mSubfloorThickness(other.mSubfloorThickness),
      mFloorStructureThickness(other.mFloorStructureThickness),
      mCeilingPlatformThickness(other.mCeilingPlatformThickness),
      mLoweredCeilingFramingThickness(other.mLoweredCeilingFramingThickness), mMoldingHeight(other.mMoldingHeight),
      mMoldingElevation(other.mMoldingElevation), mCeilingMaterials(other.mCeilingMaterials),
      mFloorMaterials(other.mFloorMaterials), mExtraMaterialsA(other.mExtraMaterialsA),
      mWallMaterials(other.mWallMaterials), mOptionByte1(other.mOptionByte1), mOptionByte2(other.mOptionByte2),
      mMoldingsPending(other.mMoldingsPending)
{
    // Moldings still to be made are made for the copy when it is asked.
    for (int32_t i = 0; i < other.mMoldings.size(); ++i) {
        if (const moldingObject* molding = other.mMoldings.getAt(i)) {
            mMoldings.setAt(i, static_cast<moldingObject*>(molding->clone()));
        }
    }
    if (other.mDeck) {
        mDeck = std::make_unique<deckParam>(*other.mDeck);
    }
    refreshMoldings();
}

roomParam::~roomParam()
{
    for (int32_t i = 0; i < mMoldings.size(); ++i) {
        delete mMoldings.getAt(i);
        mMoldings.setAt(i, nullptr);
    }
}

std::unique_ptr<roomParam> roomParam::fromLegacy(const LegacyRoomParams* par, bool flag)
{
    auto made = std::make_unique<roomParam>(false);
    if (par == nullptr) {
        VIX_ASSERT(par != NULL);
        return made;
    }
    auto height = [&](size_t offset) {
        const int16_t value = par->int16At(offset);
        return value == kUnset16 ? kUnset : int32_t(value);
    };
    auto byteValue = [&](size_t offset, int16_t none) {
        const uint8_t value = par->bytes[offset];
        return value == 255 ? none : int16_t(value);
    };
    made->mCeilingHeight = height(0);
    made->mFloorHeight = height(2);
    made->mMoldingElevation[1] = par->int16At(4);
    made->mMoldingElevation[2] = par->int16At(6);
    for (size_t k = 0; k < 3; ++k) {
        made->mMoldingHeight[k] = byteValue(9 + k, kUnset16);
    }
    made->mCeilingMaterials[0] = byteValue(13, kUnsetMaterial);
    made->mFloorMaterials[0][0] = byteValue(14, kUnsetMaterial);
    if (!flag) {
        made->mExtraMaterialsA[0] = byteValue(15, kUnsetMaterial);
    }
    made->mWallMaterials[0] = byteValue(17, kUnsetMaterial);
    made->mFlags = par->uint32At(18);
    made->mAltCeilingHeight = height(22);
    made->mAltFloorHeight = height(24);
    made->mStemWallHeight = height(26);
    made->mMoldingElevation[0] = flag ? 0 : kUnset16;
    const int16_t layered = flag ? kNextLayerMaterial : kUnsetMaterial;
    made->mCeilingMaterials[1] = layered;
    made->mCeilingMaterials[2] = layered;
    for (auto& row : made->mFloorMaterials) {
        for (size_t i = 1; i <= 4; ++i) {
            row[i] = layered;
        }
        row[5] = kUnset16;
    }
    return made;
}

int16_t roomParam::getMoldingHeight(int kind) const
{
    return kind >= 0 && kind < kMoldingSlots ? mMoldingHeight[size_t(kind)] : 0;
}

int16_t roomParam::getMoldingElevation(int kind) const
{
    return kind >= 0 && kind < kMoldingSlots ? mMoldingElevation[size_t(kind)] : 0;
}

void roomParam::setMoldingHeight(int kind, int16_t height)
{
    if (kind >= 0 && kind < kMoldingSlots) {
        mMoldingHeight[size_t(kind)] = height;
    }
}

void roomParam::setMoldingElevation(int kind, int16_t elevation)
{
    if (kind >= 0 && kind < kMoldingSlots) {
        mMoldingElevation[size_t(kind)] = elevation;
    }
}

moldingObject* roomParam::getMolding(int slot) const
{
    makePendingMoldings();
    return slot < 0 ? nullptr : mMoldings.getAt(slot);
}

void roomParam::ensureDefaultMoldings()
{
    mMoldingsPending = false;
    for (int slot = 0; slot < kMoldingSlots; ++slot) {
        if (mMoldings.getAt(slot) == nullptr) {
            auto* molding = new moldingObject(nullptr);
            molding->setKindValue(slot);
            mMoldings.setAt(slot, molding);
        }
    }
}

void roomParam::resetMoldings()
{
    for (int32_t i = 0; i < mMoldings.size(); ++i) {
        delete mMoldings.getAt(i);
        mMoldings.setAt(i, nullptr);
    }
    ensureDefaultMoldings();
}

void roomParam::refreshMoldings()
{
    // Moldings recompute their profiles from their own data when they are
    // drawn or built; nothing they hold depends on the record yet.
}

deckParam& roomParam::ensureDeck()
{
    if (!mDeck) {
        mDeck = std::make_unique<deckParam>();
    }
    return *mDeck;
}

namespace {

int32_t deckValue(const deckParam* deck, int32_t deckParam::*field, int32_t fallback)
{
    return deck == nullptr || deck->*field == deckParam::kUnset ? fallback : deck->*field;
}

int16_t deckStyle(const deckParam* deck, int16_t deckParam::*field)
{
    return deck == nullptr || deck->*field == deckParam::kUnset16 ? int16_t(0) : deck->*field;
}

} // namespace

int32_t roomParam::getPlankOverhang() const { return deckValue(mDeck.get(), &deckParam::plankOverhang, gStepsPerInch / 2); }
int32_t roomParam::getPlankWidth() const { return deckValue(mDeck.get(), &deckParam::plankWidth, gStepsPerInch * 11 / 2); }
int32_t roomParam::getPlankGap() const { return deckValue(mDeck.get(), &deckParam::plankGap, gStepsPerInch * 3 / 16); }
int32_t roomParam::getBorderPlankCount() const { return deckValue(mDeck.get(), &deckParam::borderPlankCount, 0); }
int32_t roomParam::getDeckFrameDepth() const { return deckValue(mDeck.get(), &deckParam::deckFrameDepth, gStepsPerInch * 15 / 2); }
int32_t roomParam::getDeckFrameWidth() const { return deckValue(mDeck.get(), &deckParam::deckFrameWidth, gStepsPerInch * 3 / 2); }
int32_t roomParam::getDeckFrameSpacing() const { return deckValue(mDeck.get(), &deckParam::deckFrameSpacing, gStepsPerInch * 16); }
int32_t roomParam::getDeckSupportDepth() const { return deckValue(mDeck.get(), &deckParam::deckSupportDepth, roundedUnits(7.25)); }
int32_t roomParam::getDeckSupportWidth() const { return deckValue(mDeck.get(), &deckParam::deckSupportWidth, roundedUnits(3.5)); }
int32_t roomParam::getDeckSupportSpacing() const { return deckValue(mDeck.get(), &deckParam::deckSupportSpacing, gStepsPerInch * 96); }
int16_t roomParam::getDeckFrameStyle() const { return deckStyle(mDeck.get(), &deckParam::deckFrameStyle); }
int16_t roomParam::getDeckSupportStyle() const { return deckStyle(mDeck.get(), &deckParam::deckSupportStyle); }

double roomParam::getDeckFrameDirection() const
{
    return isDeckFrameDirectionDefault() ? 0.0 : mDeck->deckFrameDirection;
}

double roomParam::getPlankDirection() const
{
    return isPlankDirectionDefault() ? 0.0 : mDeck->plankDirection;
}

void roomParam::setPlankWidth(int32_t value)
{
    if (mDeck) {
        mDeck->plankWidth = value;
    }
}

void roomParam::setDeckFrameDirection(double degrees)
{
    if (mDeck) {
        mDeck->deckFrameDirection = degrees;
        mDeck->deckFrameDirectionDefault = 0;
    }
}

void roomParam::setPlankDirection(double degrees)
{
    if (mDeck) {
        mDeck->plankDirection = degrees;
        mDeck->plankDirectionDefault = 0;
    }
}

void roomParam::convertLegacyColors(const uint8_t colours[4], int kind)
{
    if (kind != 4) {
        return;
    }
    // The old colour bytes named materials of the same number in the
    // colour table; the table's conversion is the identity here.
    int16_t* targets[] = {&mExtraMaterialsA[0], &mFloorMaterials[0][0], &mCeilingMaterials[0], &mWallMaterials[0]};
    for (size_t i = 0; i < 4; ++i) {
        if (colours[i] != 255 && *targets[i] == kUnsetMaterial) {
            *targets[i] = colours[i];
        }
    }
}

baseIOStream& roomParam::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeUInt32(mFlags);
    for (int32_t value : {mCeilingHeight, mFloorHeight, mAltCeilingHeight, mAltFloorHeight, mStemWallHeight}) {
        stream.writeInt32(value);
    }
    for (int16_t value : {mSubfloorThickness, mFloorStructureThickness, mCeilingPlatformThickness,
                          mLoweredCeilingFramingThickness}) {
        stream.writeInt16(value);
    }
    for (size_t k = 0; k < 3; ++k) {
        stream.writeInt16(mMoldingHeight[k]);
        stream.writeInt16(mMoldingElevation[k]);
    }
    for (int16_t value : mCeilingMaterials) {
        stream.writeInt16(value);
    }
    for (const auto& row : mFloorMaterials) {
        for (int16_t value : row) {
            stream.writeInt16(value);
        }
    }
    for (int16_t value : mExtraMaterialsA) {
        stream.writeInt16(value);
    }
    for (int16_t value : mWallMaterials) {
        stream.writeInt16(value);
    }
    stream.writeUInt8(mOptionByte1);
    stream.writeUInt8(mOptionByte2);
    stream.writeUInt8(mDeck ? 1 : 0);
    if (mDeck) {
        mDeck->write(stream);
    }
    makePendingMoldings();
    mMoldings.write(stream);
    return stream;
}

void roomParam::readDeck(baseIOStream& stream)
{
    mDeck.reset();
    if (stream.readUInt8() != 0) {
        auto deck = std::make_unique<deckParam>();
        deck->read(stream);
        mDeck = std::move(deck);
    }
}

baseIOStream& roomParam::read(baseIOStream& stream)
{
    // Earlier builds of this program stored the record without data; such a
    // record keeps the values the record was made with.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    lobject::read(stream);
    const int32_t v = stream.getVersion();
    mFlags = stream.readUInt32();
    for (int32_t* height : {&mCeilingHeight, &mFloorHeight, &mAltCeilingHeight, &mAltFloorHeight, &mStemWallHeight}) {
        *height = v >= kVersionRoomWide ? stream.readInt32() : readOldHeight(stream);
    }
    if (v >= kVersionRoomParamThicknesses) {
        mSubfloorThickness = stream.readInt16();
        mFloorStructureThickness = stream.readInt16();
        mCeilingPlatformThickness = stream.readInt16();
        if (v >= kVersionRoomParamLoweredFraming) {
            mLoweredCeilingFramingThickness = stream.readInt16();
        }
    }
    if (v < kVersionRoomParamStemPlain && mStemWallHeight != kUnset) {
        mStemWallHeight = std::abs(mStemWallHeight) - 12 * gStepsPerInch;
    }
    for (size_t k = 0; k < 3; ++k) {
        mMoldingHeight[k] = stream.readInt16();
        mMoldingElevation[k] = stream.readInt16();
    }
    if (v < kVersionObjectUnpadded) {
        stream.skip(12);
    }
    const size_t ceilingCount = v < kVersionRoomParamCeilingThree ? 1 : v < kVersionRoomParamFloorRow ? 3 : 4;
    for (size_t i = 0; i < ceilingCount; ++i) {
        mCeilingMaterials[i] = stream.readInt16();
    }
    if (v >= kVersionRoomParamAllRows) {
        for (auto& row : mFloorMaterials) {
            for (int16_t& value : row) {
                value = stream.readInt16();
            }
        }
        for (int16_t& value : mExtraMaterialsA) {
            value = stream.readInt16();
        }
        for (int16_t& value : mWallMaterials) {
            value = stream.readInt16();
        }
    } else {
        const size_t floorCount = v < kVersionRoomParamFloorFour ? 1 : v < kVersionRoomParamFloorRow ? 4 : 6;
        for (size_t i = 0; i < floorCount; ++i) {
            mFloorMaterials[0][i] = stream.readInt16();
        }
        mExtraMaterialsA[0] = stream.readInt16();
        mWallMaterials[0] = stream.readInt16();
    }
    if (v < kVersionObjectUnpadded) {
        stream.skip(20);
    }
    if (v >= kVersionRoomParamOptions) {
        mOptionByte1 = stream.readUInt8();
        mOptionByte2 = stream.readUInt8();
    } else {
        mOptionByte1 = 0;
        mOptionByte2 = 0;
    }
    if (v >= kVersionRoomParamDeck) {
        readDeck(stream);
    }
    auto readMoldings = [&] {
        for (int32_t i = 0; i < mMoldings.size(); ++i) {
            delete mMoldings.getAt(i);
            mMoldings.setAt(i, nullptr);
        }
        mMoldings.read(stream);
    };
    if (v >= kVersionRoomParamMoldingsAlways) {
        readMoldings();
    } else if (v >= kVersionRoomParamMoldingsOptional && stream.readUInt8() != 0) {
        readMoldings();
        ensureDefaultMoldings();
    }
    // Old files keep their moldings in a molding set record after the
    // object; the three default moldings stand in for them.
    ensureDefaultMoldings();
    refreshMoldings();
    return stream;
}
