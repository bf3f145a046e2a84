// The opening part of every door's and window's record: the base parts,
// then the opening's place in its wall, its size, side, top shape, trim,
// materials, flags, rough-opening allowances, layer, mouldings, symbol,
// muntins and mate. The reader takes every layout down to the oldest files.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "document/FileVersions.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Clr2Matl.h"
#include "foundation/Units.h"
#include "materials/matRecord.h"
#include "materials/materialListAPI.h"
#include "materials/upgradeMaterialIndex.h"
#include "model/LayerID.h"
#include "model/TaggedObjectStream.h"
#include "model/privilegedObject.h"
#include "model/simpleID.h"
#include "openings/MoldingArrayReader.h"
#include "openings/muntinData.h"
#include "openings/opening.h"
#include "shape/moldingObject.h"
#include "symbols/openSymbol.h"
#include "wall/Wall.h"
#include "wall/wallFrameSpec.h"

namespace {

// A shaped top: its point count, each point's height below the top, and
// the places of the inner points from the left jamb; the first point stands
// on the left jamb and the last on the right one.
constexpr size_t kShapedTopMostPoints = 4;
constexpr size_t kShapedTopInnerPlaces = 2;

// An old size byte: 255 takes the default object's size.
int16_t oldSizeByte(uint8_t value)
{
    return value == 255 ? opening::kSizeFromDefault : static_cast<int16_t>(value);
}

// A material number of an old file in today's numbering.
int16_t upgradedMaterial(int16_t material, int32_t version)
{
    auto value = static_cast<uint16_t>(material);
    upgradeMaterialIndex(value, version);
    return static_cast<int16_t>(value);
}

// The block has a fixed length of 13 bytes: the count, four heights and two places, with unused
// slots filled in. readShapedTop takes 13 bytes whatever the count says, so the two must change
// together.
void writeShapedTop(baseIOStream& stream, const std::vector<opening::HeadPoint>& head)
{
    const size_t count = std::min(head.size(), kShapedTopMostPoints);
    stream.writeUInt8(static_cast<uint8_t>(count));
    for (size_t i = 0; i < kShapedTopMostPoints; ++i) {
        stream.writeInt16(i < count ? head[i].rise : 0);
    }
    for (size_t j = 0; j < kShapedTopInnerPlaces; ++j) {
        // The last point's place is not stored, since the reader takes it from the width. With
        // three points, j = 0 stores the place of head[1], while j = 1 tests 3 < 3 and stores -1;
        // with two points both slots hold -1.
        stream.writeInt16(j + 2 < count ? head[j + 1].along : -1);
    }
}

// The points of a stored shaped top on an opening of the width (model
// units). A count above 4 is damage that leaves the top flat (damaged set).
std::vector<opening::HeadPoint> readShapedTop(baseIOStream& stream, double width, bool& damaged)
{
    size_t count = stream.readUInt8();
    std::array<int16_t, kShapedTopMostPoints> rises{};
    for (int16_t& rise : rises) {
        rise = stream.readInt16();
    }
    std::array<int16_t, kShapedTopInnerPlaces> places{};
    for (int16_t& place : places) {
        place = stream.readInt16();
    }
    // The count is judged after the whole block has been read, so the stream stands at the next
    // field even when the top is dropped.
    damaged = count > kShapedTopMostPoints;
    if (damaged) {
        count = 0;
    }
    const double steps = std::clamp(std::round(width / gFineIncrement), 0.0, 32767.0);
    std::vector<opening::HeadPoint> head(count);
    for (size_t i = 0; i < count; ++i) {
        head[i].rise = rises[i];
        if (i == 0) {
            head[i].along = 0;
        } else if (i + 1 == count) {
            head[i].along = static_cast<int16_t>(steps);
        } else {
            head[i].along = places[i - 1];
        }
    }
    return head;
}

// A presence byte and, when set, a tagged object that must be a T: one of
// another class is reported, deleted and taken as absent.
template <class T>
std::unique_ptr<T> readOwnedObject(baseIOStream& stream)
{
    if (stream.readUInt8() == 0) {
        return nullptr;
    }
    lobject* object = readObject(stream);
    if (object == nullptr || isNullObject(object)) {
        return nullptr;
    }
    if (auto* typed = dynamic_cast<T*>(object)) {
        return std::unique_ptr<T>(typed);
    }
    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "tobj != NULL");
    delete object;
    return nullptr;
}

// The share of an old combined top-and-bottom rough-opening allowance that
// goes below a window: from the plan's wall-framing settings, 1 without a
// plan or without such settings.
double legacyBottomShare(const baseIOStream& stream)
{
    // Each link of the chain may be missing, so each is tested before the next call. The fallback
    // of 1.0 puts the whole value below the window: readTrimAndFlags then gets bottom = b and top
    // = 0.
    const basePlan* plan = stream.getCurrentPlan();
    const genPlanInfo* info = plan != nullptr ? plan->getGenInfo() : nullptr;
    const wallFrameSpec* spec = info != nullptr ? info->getWallFrameSpec() : nullptr;
    return spec != nullptr ? spec->getLegacyBottomGapShare() : 1.0;
}

constexpr int16_t kOpeningRecordDoorType = 9;
constexpr int16_t kOpeningRecordWindowType = 10;
constexpr int16_t kOpeningRecordHatchType = 28;

} // namespace

int32_t opening::defaultTopHeight()
{
    return 80 * gStepsPerInch;
}

// An empty record answers false whatever the stream's version is. A stream without record lengths
// cannot be tested for that, so its version alone decides.
bool opening::holdsCurrentRecord(baseIOStream& stream)
{
    // Earlier builds of this program wrote no data for doors and windows.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return false;
    }
    return stream.getVersion() >= kVersionOpeningRecordCurrent;
}

// Multiplies by 7 before dividing by 8, because 7 / 8 in whole numbers is 0. read() falls back on
// this width for old files and for a stored width of zero or less.
int16_t opening::programMuntinWidth()
{
    return static_cast<int16_t>(gStepsPerInch * 7 / 8);
}

// Writes a single layout, the current one, with no version tests. Order and integer widths are
// those that read() and readTrimAndFlags expect at the current version, so a field that is added,
// moved or resized needs a new version constant and a matching branch in the reader.
baseIOStream& opening::write(baseIOStream& stream)
{
    lobject::write(stream);
    // The library part and the materials-list part of an opening that has
    // none of its own, then the label settings and the identity.
    privilegedObject().writePrivileged(stream);
    materialListComponentObj().write(stream);
    writeSettings(stream);
    // read() drops the value it finds in this slot, so these four bytes keep the layout in step
    // and carry nothing over.
    stream.writeUInt32(simpleID::kNone);

    stream.writeDouble(mPositionAlong);
    stream.writeDouble(mWidth);
    stream.writeInt16(getDepthOffset());
    stream.writeInt16(mLabelAlong);
    stream.writeInt16(mLabelAcross);
    stream.writeInt16(mArchRadius);
    stream.writeInt32(mTopHeight);
    stream.writeInt32(mBottomHeight);
    stream.writeInt16(mSide);
    stream.writeUInt8(mThirdOptions);
    stream.writeUInt8(mArchType);
    stream.writeInt16(mArchHeight);
    stream.writeUInt8(mKindByte);
    for (const uint8_t extension : mLintelExtension) {
        stream.writeUInt8(extension);
    }
    writeShapedTop(stream, getHeadPoints());
    for (const int16_t size : mSizes) {
        stream.writeInt16(size);
    }
    for (const int16_t material : mCasingMaterial) {
        stream.writeInt16(material);
    }
    mScheduleRef.write(stream);
    stream.writeUInt32(mStateFlags.bits);
    stream.writeUInt32(mFlags2);
    stream.writeInt16(getSideGap());
    stream.writeInt16(getTopGap());
    stream.writeInt16(getBottomGap());
    stream.writeInt16(mMuntinWidth);
    stream.writeInt16(mSillSlope);
    stream.writeInt16(mGlassMaterial);
    mLayer.write(stream);
    stream.writeInt32(mGableLine.value);
    // Mouldings, symbol and muntins, each behind a presence byte.
    SparsePtrArray<moldingObject*>* mouldings = mMouldings.value.get();
    stream.writeUInt8(mouldings != nullptr ? 1 : 0);
    if (mouldings != nullptr) {
        mouldings->write(stream);
    }
    stream.writeUInt8(mSymbol.value ? 1 : 0);
    if (mSymbol.value) {
        mSymbol.value->writeObject(stream);
    }
    stream.writeUInt8(mMuntins.value ? 1 : 0);
    if (mMuntins.value) {
        mMuntins.value->writeObject(stream);
    }
    stream.writeInt32(mMateKind);
    for (const int32_t casing : mMateCasing) {
        stream.writeInt32(casing);
    }
    stream.writeUInt32(mMate.value.identity);
    stream.writeUInt32(mMate.value.target);
    stream.writeUInt8(mOptionalValue.value ? 1 : 0);
    if (mOptionalValue.value) {
        stream.writeInt32(*mOptionalValue.value);
    }
    return stream;
}

// Takes the fields in stored order, with a version test around those that some layouts lack or
// hold in another form. Some old values depend on later fields, so they are converted near the
// end. An exception part way leaves the opening partly filled.
baseIOStream& opening::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    const double d = gLengthSubdivisions;
    const int16_t nominalInch = gStepsPerInch;
    const int16_t type = which();

    lobject::read(stream);
    // Temporary objects take in these two parts and are gone at the end of each statement; they
    // are read to move the stream past them.
    privilegedObject().readPrivileged(stream);
    materialListComponentObj().read(stream);
    readSettings(stream);
    if (version >= kVersionOpeningIdentity) {
        stream.readUInt32();
    }

    const double along = stream.readDouble();
    const double width = stream.readDouble();
    // Both numbers are checked before either reaches a member, and the width is later rounded and
    // cast to whole steps, which needs a finite value. A width of zero passes, and so does a
    // negative place.
    if (!std::isfinite(along) || !std::isfinite(width) || width < 0.0) {
        throw baseIOStream::exception(baseIOStream::kBadData, "An opening record holds an impossible place or width.");
    }
    mPositionAlong = along;
    mWidth = width;
    if (version >= kVersionOpeningShortOffsets) {
        mDepth = stream.readInt16() * gFineIncrement;
        mLabelAlong = stream.readInt16();
        mLabelAcross = stream.readInt16();
        mArchRadius = stream.readInt16();
    } else {
        const double depth = stream.readDouble();
        // The limit is tested before rounding so that the steps fit the 16 bits in which newer
        // layouts keep the depth.
        if (!std::isfinite(depth) || std::fabs(depth * d) > 32767.0) {
            throw baseIOStream::exception(baseIOStream::kBadData, "An opening record holds an impossible depth.");
        }
        mDepth = static_cast<double>(std::lround(depth * d)) * gFineIncrement;
        mLabelAlong = 0;
        mLabelAcross = 0;
        mArchRadius = static_cast<int16_t>(10 * nominalInch);
    }
    if (version >= kVersionOpeningLongHeights) {
        mTopHeight = stream.readInt32();
        mBottomHeight = stream.readInt32();
    } else {
        mTopHeight = stream.readInt16();
        mBottomHeight = stream.readInt16();
    }
    // Taken here because of its place in the layout, but held for placeAsOldFileDid, which also
    // needs the state flags and sizes that come later.
    int32_t placedInWall = 0;
    if (version < kVersionOpeningPlacedInWall) {
        placedInWall = stream.readInt32();
    }
    mSide = stream.readInt16();
    if (version < kVersionOpeningLabelOffsets) {
        // Old labels stand beside the wall, on the side's face.
        mLabelAlong = 0;
        // The thickness is in model units, so d scales it to fine steps, the unit the inches are
        // already in. A wall 6 inches thick gives 3 + 6 = 9 inches. The sign comes from mSide, so
        // this has to wait until the side has been read.
        const double offset = mWall != nullptr ? mWall->getThickness() * 0.5 * d + 6.0 * nominalInch : 8.0 * nominalInch;
        const auto across = static_cast<int16_t>(std::lround(offset));
        mLabelAcross = mSide == 1 ? across : static_cast<int16_t>(-across);
    }
    if (version < kVersionOpeningUnpadded) {
        stream.skip(1);
    }
    uint8_t oldColour = 255;
    if (version < kVersionOpeningTrimSizes) {
        oldColour = stream.readUInt8();
    } else if (version < kVersionOpeningRecordCurrent) {
        stream.skip(1);
    }
    mThirdOptions = stream.readUInt8();
    if (version < kVersionOpeningTrimSizes) {
        const int16_t size = oldSizeByte(stream.readUInt8());
        std::fill(mSizes.begin(), mSizes.begin() + 6, size);
        mArchType = 0;
    } else {
        mArchType = stream.readUInt8();
    }
    mArchHeight = stream.readInt16();
    mKindByte = stream.readUInt8();
    if (version < kVersionOpeningTrimSizes) {
        mStateFlags.bits = stream.readUInt8();
        mFlags2 = 0;
        const uint8_t material = stream.readUInt8();
        // The colour is used when the material byte is 255 and a colour was stored. Otherwise the
        // material number wins, even if it is 255 itself.
        if (material == 255 && oldColour != 255) {
            getClr2Matl().convertColor(oldColour, &mCasingMaterial[0]);
        } else {
            mCasingMaterial[0] = upgradedMaterial(material, version);
        }
        mLintelExtension = {0, 0};
    } else {
        mLintelExtension[0] = stream.readUInt8();
        mLintelExtension[1] = stream.readUInt8();
    }
    std::vector<HeadPoint> head = readShapedTop(stream, width, mShapeCountDamaged);
    setHeadPoints(std::move(head));
    if (version < kVersionOpeningPlacedInWall) {
        stream.readInt32();
    }
    if (version < kVersionOpeningUnpadded) {
        stream.skip(4);
    }
    if (version >= kVersionOpeningTrimSizes) {
        readTrimAndFlags(stream, type);
    }
    if (version >= kVersionOpeningMuntinWidth) {
        mMuntinWidth = stream.readInt16();
        mSillSlope = stream.readInt16();
        if (version < kVersionOpeningUnpadded) {
            stream.skip(36);
        }
    }
    mGlassMaterial = version >= kVersionOpeningGlassMaterial ? stream.readInt16() : kMaterialFromDefault;
    if (version >= kVersionOpeningLayer) {
        LayerID layer;
        layer.read(stream);
        mLayer = layer;
    }
    if (version >= kVersionOpeningGableLine) {
        mGableLine.value = stream.readInt32();
    }
    // The version test stands first so that && stops before taking a presence byte from a layout
    // that has none. The extra row below relies on the same order.
    if (version >= kVersionOpeningMouldings && stream.readUInt8() != 0) {
        auto mouldings = std::make_unique<SparsePtrArray<moldingObject*>>();
        try {
            readMoldingArray(stream, *mouldings);
        } catch (...) {
            // The array holds raw pointers, so the mouldings read so far are deleted by hand
            // before the exception goes on.
            mouldings->deleteAll();
            throw;
        }
        // The mouldings are deleted right after this call, so setMouldings must not hold on to the
        // pointers it is given.
        setMouldings(mouldings.get());
        mouldings->deleteAll();
    }
    if (version >= kVersionOpeningMatExtraFirst && version <= kVersionOpeningMatExtraLast && stream.readUInt8() != 0) {
        // An old materials-list extra row: read whole and let go.
        matExtra extra;
        extra.read(stream);
    }
    if (version >= kVersionOpeningLongHeights) {
        setOpeningSymbol(readOwnedObject<openSymbol>(stream));
        setMuntins(readOwnedObject<muntinData>(stream));
    }
    if (version >= kVersionOpeningMateKind) {
        mMateKind = stream.readInt32();
        mMateCasing[0] = stream.readInt32();
        mMateCasing[1] = stream.readInt32();
    }
    if (version >= kVersionOpeningMate) {
        mMate.value.identity = stream.readUInt32();
        mMate.value.target = stream.readUInt32();
    }

    // Older layouts in today's terms.
    if (version < kVersionOpeningArchTypes) {
        // In these layouts the sign of the arch height tells the kind. Below zero means type 1
        // with a height of half the width, so a 36-inch opening gets 18 inches; above zero means
        // type 2 with the height kept; zero stays type 0.
        mLintelExtension = {static_cast<uint8_t>(nominalInch), static_cast<uint8_t>(nominalInch)};
        mArchType = 0;
        mArchRadius = static_cast<int16_t>(10 * nominalInch);
        if (mArchHeight < 0) {
            mArchType = 1;
            mArchHeight = static_cast<int16_t>(std::lround(mWidth * 0.5 * d));
        } else if (mArchHeight > 0) {
            mArchType = 2;
        }
    }
    if (version < kVersionOpeningMuntinWidthKept || mMuntinWidth <= 0) {
        mMuntinWidth = programMuntinWidth();
    }
    if (version < kVersionOpeningPlacedInWall) {
        // Has to follow the trim and flags, whose sizes and bits it tests, and come before
        // mPosition is worked out, since it can clear mWall.
        placeAsOldFileDid(stream, placedInWall != 0);
    }
    // These are still the next bytes of the record, as the conversions above take nothing from the
    // stream.
    if (version >= kVersionOpeningOptionalValue) {
        std::unique_ptr<int32_t> value;
        if (stream.readOptionalValue(value)) {
            mOptionalValue.value.reset(value.release());
        } else {
            mOptionalValue.value.reset();
        }
    }
    // The wall that reads the opening is its wall while it is read.
    if (mWall != nullptr) {
        mPosition = mWall->getPointAlong(mPositionAlong);
    }
    return stream;
}

// Reads the middle of the record for read(), from kVersionOpeningTrimSizes on. Each group of
// fields has its own version test, so one file may take the old branch for one group and the newer
// branch for another.
void opening::readTrimAndFlags(baseIOStream& stream, int16_t type)
{
    const int32_t version = stream.getVersion();
    if (version < kVersionOpeningEightSizes) {
        for (size_t i = 0; i < 6; ++i) {
            mSizes[i] = oldSizeByte(stream.readUInt8());
        }
        // The colours are held until the materials stored after them are known, because a colour
        // matters just where its material byte is 255.
        std::array<uint8_t, 2> colours{};
        colours[0] = stream.readUInt8();
        colours[1] = stream.readUInt8();
        stream.skip(2);
        std::array<uint8_t, 2> materials{};
        materials[0] = stream.readUInt8();
        materials[1] = stream.readUInt8();
        for (size_t k = 0; k < 2; ++k) {
            // Material 40 with colour 7 keeps material 40, and 255 with 255 goes through the
            // upgrade as a material number. With 255 and colour 7 the colour is converted, except
            // on a hatch, where the 7 is itself taken as a material number.
            if (materials[k] != 255 || colours[k] == 255) {
                mCasingMaterial[k] = upgradedMaterial(materials[k], version);
            } else if (type == kOpeningRecordHatchType) {
                mCasingMaterial[k] = upgradedMaterial(colours[k], version);
            } else {
                getClr2Matl().convertColor(colours[k], &mCasingMaterial[k]);
            }
        }
    } else {
        for (int16_t& size : mSizes) {
            size = version < kVersionOpeningRecordCurrent ? oldSizeByte(stream.readUInt8()) : stream.readInt16();
        }
        mCasingMaterial[0] = stream.readInt16();
        mCasingMaterial[1] = stream.readInt16();
    }
    if (version < kVersionOpeningScheduleRef) {
        mScheduleRef.setID(stream.readInt16());
        if (version >= kVersionOpeningScheduleName) {
            // An old schedule name: a length and that many bytes and one more.
            const uint32_t length = stream.readUInt32();
            // The skip below covers length + 1 bytes, so the length must be less than what
            // remains. With 5 bytes left, a length of 4 passes and skips 5, while a length of 5
            // would need 6 and is refused.
            if (length >= stream.remaining()) {
                throw baseIOStream::exception(baseIOStream::kBadData, "An opening's schedule name runs past its record.");
            }
            stream.skip(static_cast<size_t>(length) + 1);
        }
    } else {
        mScheduleRef.read(stream);
    }
    mStateFlags.bits = stream.readUInt32();
    if (version >= kVersionOpeningSecondFlags) {
        mFlags2 = stream.readUInt32();
    }
    if (version >= kVersionOpeningRoughOpenings) {
        const int16_t side = stream.readInt16();
        const int16_t top = stream.readInt16();
        const int16_t bottom = stream.readInt16();
        setRoughOpeningGaps(side, top, bottom);
    } else {
        int16_t a = 0;
        int16_t b = 0;
        if (version < kVersionOpeningWideRoughOpening) {
            a = oldSizeByte(stream.readUInt8());
            b = oldSizeByte(stream.readUInt8());
        } else {
            a = stream.readInt16();
            b = stream.readInt16();
        }
        // The stored value covers both sides together, so each gets half: 5 becomes 2, and the odd
        // step is lost. The default marker is tested first so that it is not halved.
        const int16_t side = a == kSizeFromDefault ? kSizeFromDefault : static_cast<int16_t>(a / 2);
        // Starting from the present gaps lets a type that is neither door nor window keep them,
        // unless the stored value is the default marker.
        int16_t top = getTopGap();
        int16_t bottom = getBottomGap();
        if (b == kSizeFromDefault) {
            top = kSizeFromDefault;
            bottom = kSizeFromDefault;
        } else if (type == kOpeningRecordDoorType) {
            top = b;
            bottom = 0;
        } else if (type == kOpeningRecordWindowType) {
            // The plan's wall framing shared the one value between the
            // window's top and bottom.
            bottom = static_cast<int16_t>(std::lround(legacyBottomShare(stream) * b));
            // The top takes the remainder and is not rounded by itself, so the two add up to b:
            // with b = 5 and a share of 0.5, the bottom is 3 and the top 2.
            top = static_cast<int16_t>(b - bottom);
        }
        setRoughOpeningGaps(side, top, bottom);
    }
    if (version < kVersionOpeningUnpadded) {
        stream.skip(12);
    }
}

// Has three outcomes. A mulled member with a wall is left as it is; a placed opening or a default
// object is added to its wall's list, if it has a wall and is not listed yet; any other opening
// loses its wall and gets sizes of its own.
void opening::placeAsOldFileDid(baseIOStream& stream, bool placedInWall)
{
    Wall* wall = mWall;
    if ((mStateFlags.bits & kMulledMemberFlag) != 0 && wall != nullptr) {
        return;
    }
    if (placedInWall || isDefaultObject()) {
        const std::vector<lobject*>& listed = wall != nullptr ? wall->getOpeningList() : std::vector<lobject*>{};
        if (wall != nullptr && std::find(listed.begin(), listed.end(), this) == listed.end()) {
            wall->addOpening(this, Wall::kAddQuiet, false);
        }
        return;
    }
    // A free opening of its plan: no wall, and sizes from the plan's
    // settings in place of the default object's.
    mWall = nullptr;
    basePlan* plan = stream.getCurrentPlan();
    // Without a plan the opening has already lost its wall, and its sizes keep the default marker.
    if (plan == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getFloorPlanPtr() != NULL");
        return;
    }
    // The plan keeps no casing width of its own here: the program's 3 1/2
    // nominal inches.
    const auto casing = static_cast<int32_t>(std::lround(3.5 * gStepsPerInch));
    // Sizes that the file gave stay. The default marker is replaced by the casing width in the
    // first four entries and by 0 in the later ones.
    for (size_t i = 0; i < mSizes.size(); ++i) {
        if (mSizes[i] != kSizeFromDefault) {
            continue;
        }
        if (i < 4) {
            if (casing != 255) {
                mSizes[i] = static_cast<int16_t>(casing);
            }
        } else {
            mSizes[i] = 0;
        }
    }
}
