// The opening part of a door's or window's stored record: the base parts,
// then the opening's place in its wall, its size, side and option bits.
// Its shaped top, rough-opening allowances and layer are kept in their
// members; the settings this program stores without using them yet (trim
// sizes, materials, label offsets, arch, ...) go back as they were read, or
// at a new opening's values. Mouldings, the library symbol, muntins and the
// mate link are written as none and dropped when read.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "document/FileVersions.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"
#include "materials/materialListAPI.h"
#include "model/LayerID.h"
#include "model/TaggedObjectStream.h"
#include "model/privilegedObject.h"
#include "model/simpleID.h"
#include "openings/opening.h"
#include "wall/Wall.h"

namespace {

// "Take the default object's value" in a 16-bit size, and "none set" in a
// 16-bit material number.
constexpr int16_t kOpeningSizeFromDefault = 32766;
constexpr int16_t kOpeningNoMaterial = -32768;

// A count of sub-units scaled by the unit system (1 or 2.5 per nominal inch).
int16_t openingScaled(double count)
{
    return static_cast<int16_t>(std::lround(count * gRoundUnitsPerInch));
}

// A presence byte and, when set, a tagged object this program does not keep.
void dropOpeningOptionalObject(baseIOStream& stream)
{
    if (stream.readUInt8() == 0) {
        return;
    }
    lobject* object = readObject(stream);
    if (object != nullptr && !isNullObject(object)) {
        delete object;
    }
}

// A shaped top: its point count, each point's height below the top, and
// the places of the inner points from the left jamb; the first point stands
// on the left jamb and the last on the right one.
constexpr size_t kShapedTopMostPoints = 4;
constexpr size_t kShapedTopInnerPlaces = 2;

void writeShapedTop(baseIOStream& stream, const std::vector<opening::HeadPoint>& head)
{
    const size_t count = std::min(head.size(), kShapedTopMostPoints);
    stream.writeUInt8(static_cast<uint8_t>(count));
    for (size_t i = 0; i < kShapedTopMostPoints; ++i) {
        stream.writeInt16(i < count ? head[i].rise : 0);
    }
    for (size_t j = 0; j < kShapedTopInnerPlaces; ++j) {
        stream.writeInt16(j + 2 < count ? head[j + 1].along : -1);
    }
}

// The points of a stored shaped top on an opening of the width (model
// units). A count above 4 is damage that leaves the top flat.
std::vector<opening::HeadPoint> readShapedTop(baseIOStream& stream, double width)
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
    if (count > kShapedTopMostPoints) {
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

} // namespace

int32_t opening::defaultTopHeight()
{
    return 80 * gStepsPerInch;
}

bool opening::holdsCurrentRecord(baseIOStream& stream)
{
    // Earlier builds of this program wrote no data for doors and windows.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return false;
    }
    return stream.getVersion() >= kVersionOpeningRecordCurrent;
}

opening::StoredSettings opening::newOpeningSettings()
{
    StoredSettings settings;
    settings.labelAcross = openingScaled(-12.0);
    settings.archRadius = openingScaled(10.0);
    settings.lintelExtensions = {static_cast<uint8_t>(gStepsPerInch), static_cast<uint8_t>(gStepsPerInch)};
    settings.sizes.fill(kOpeningSizeFromDefault);
    settings.casingMaterials.fill(kOpeningNoMaterial);
    settings.muntinWidth = kOpeningSizeFromDefault;
    settings.glassMaterial = kOpeningNoMaterial;
    settings.mateCasing.fill(gStepsPerInch * 7 / 2);
    return settings;
}

baseIOStream& opening::write(baseIOStream& stream)
{
    lobject::write(stream);
    // The library part, the materials-list part and the label settings
    // (automatic label, no text) of an opening that has none of its own.
    privilegedObject().writePrivileged(stream);
    materialListComponentObj().write(stream);
    stream.writeInt16(0);
    stream.writeString(std::string());
    stream.writeUInt32(simpleID::kNone);

    const StoredSettings kept = mStoredSettings.value_or(newOpeningSettings());
    stream.writeDouble(mPositionAlong);
    stream.writeDouble(mWidth);
    stream.writeInt16(static_cast<int16_t>(std::lround(mDepth * gLengthSubdivisions)));
    stream.writeInt16(kept.labelAlong);
    stream.writeInt16(kept.labelAcross);
    stream.writeInt16(kept.archRadius);
    stream.writeInt32(mTopHeight);
    stream.writeInt32(mBottomHeight);
    stream.writeInt16(mSide);
    stream.writeUInt8(mThirdOptions);
    stream.writeUInt8(kept.archType);
    stream.writeInt16(kept.archHeight);
    stream.writeUInt8(kept.kindByte);
    for (const uint8_t extension : kept.lintelExtensions) {
        stream.writeUInt8(extension);
    }
    writeShapedTop(stream, getHeadPoints());
    for (const int16_t size : kept.sizes) {
        stream.writeInt16(size);
    }
    for (const int16_t material : kept.casingMaterials) {
        stream.writeInt16(material);
    }
    stream.writeInt32(kept.schedule);
    stream.writeUInt32(mStateFlags.bits);
    stream.writeUInt32(kept.secondFlags);
    stream.writeInt16(getSideGap());
    stream.writeInt16(getTopGap());
    stream.writeInt16(getBottomGap());
    stream.writeInt16(kept.muntinWidth);
    stream.writeInt16(kept.sillSlope);
    stream.writeInt16(kept.glassMaterial);
    mLayer.write(stream);
    stream.writeInt32(kept.gableLine);
    stream.writeUInt8(0); // mouldings
    stream.writeUInt8(0); // library symbol
    stream.writeUInt8(0); // muntins
    stream.writeInt32(kept.mateKind);
    for (const int32_t casing : kept.mateCasing) {
        stream.writeInt32(casing);
    }
    // The mate, by id: none.
    stream.writeUInt32(simpleID::kNone);
    stream.writeUInt32(simpleID::kNone);
    stream.writeUInt8(kept.hasOptionalValue ? 1 : 0);
    if (kept.hasOptionalValue) {
        stream.writeInt32(kept.optionalValue);
    }
    return stream;
}

baseIOStream& opening::read(baseIOStream& stream)
{
    lobject::read(stream);
    privilegedObject().readPrivileged(stream);
    materialListComponentObj().read(stream);
    stream.readInt16();
    (void)stream.readString();
    stream.readUInt32();

    // Read whole before anything is kept: a record cut off leaves the
    // opening as it was.
    const double along = stream.readDouble();
    const double width = stream.readDouble();
    if (!std::isfinite(along) || !std::isfinite(width) || width < 0.0) {
        throw baseIOStream::exception(baseIOStream::kBadData, "An opening record holds an impossible place or width.");
    }
    StoredSettings kept;
    const int16_t depth = stream.readInt16();
    kept.labelAlong = stream.readInt16();
    kept.labelAcross = stream.readInt16();
    kept.archRadius = stream.readInt16();
    const int32_t top = stream.readInt32();
    const int32_t bottom = stream.readInt32();
    const int16_t side = stream.readInt16();
    const uint8_t options = stream.readUInt8();
    kept.archType = stream.readUInt8();
    kept.archHeight = stream.readInt16();
    kept.kindByte = stream.readUInt8();
    for (uint8_t& extension : kept.lintelExtensions) {
        extension = stream.readUInt8();
    }
    std::vector<HeadPoint> head = readShapedTop(stream, width);
    for (int16_t& size : kept.sizes) {
        size = stream.readInt16();
    }
    for (int16_t& material : kept.casingMaterials) {
        material = stream.readInt16();
    }
    kept.schedule = stream.readInt32();
    const uint32_t flags = stream.readUInt32();
    kept.secondFlags = stream.readUInt32();
    const int16_t sideGap = stream.readInt16();
    const int16_t topGap = stream.readInt16();
    const int16_t bottomGap = stream.readInt16();
    kept.muntinWidth = stream.readInt16();
    kept.sillSlope = stream.readInt16();
    kept.glassMaterial = stream.readInt16();
    // Muntins of no width take the program's width, 7/8 of a nominal inch.
    if (kept.muntinWidth <= 0) {
        kept.muntinWidth = static_cast<int16_t>(gStepsPerInch * 7 / 8);
    }
    LayerID layer;
    layer.read(stream);
    kept.gableLine = stream.readInt32();
    if (stream.readUInt8() != 0) {
        SparsePtrArray<lobject*> mouldings;
        mouldings.read(stream);
        for (int32_t i = 0; i < mouldings.size(); ++i) {
            delete mouldings.getAt(i);
        }
    }
    dropOpeningOptionalObject(stream);
    dropOpeningOptionalObject(stream);
    kept.mateKind = stream.readInt32();
    for (int32_t& casing : kept.mateCasing) {
        casing = stream.readInt32();
    }
    stream.readUInt32();
    stream.readUInt32();
    kept.hasOptionalValue = stream.readUInt8() != 0;
    if (kept.hasOptionalValue) {
        kept.optionalValue = stream.readInt32();
    }

    mPositionAlong = along;
    mWidth = width;
    mDepth = depth * gFineIncrement;
    mTopHeight = top;
    mBottomHeight = bottom;
    mSide = side;
    mThirdOptions = options;
    mStateFlags.bits = flags;
    mLayer = layer;
    mStoredSettings = kept;
    setHeadPoints(std::move(head));
    setRoughOpeningGaps(sideGap, topGap, bottomGap);
    // The wall that reads the opening is its wall while it is read.
    if (mWall != nullptr) {
        mPosition = mWall->getPointAlong(mPositionAlong);
    }
    return stream;
}
