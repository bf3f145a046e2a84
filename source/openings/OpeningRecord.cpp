// The opening part of a door's or window's stored record: the base parts,
// then the opening's place in its wall, its size, side and option bits.
// Its rough-opening allowances and layer are kept; settings that this
// program does not keep yet (trim sizes, materials, label offsets, the mate
// link, ...) are written at the values a new opening has, so that the
// record has its full layout, and are read past.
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

void writeOpeningShorts(baseIOStream& stream, int16_t value, int count)
{
    for (int i = 0; i < count; ++i) {
        stream.writeInt16(value);
    }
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

    const int16_t inch = gStepsPerInch;
    stream.writeDouble(mPositionAlong);
    stream.writeDouble(mWidth);
    stream.writeInt16(static_cast<int16_t>(std::lround(mDepth * gLengthSubdivisions)));
    stream.writeInt16(0);                      // label along the wall
    stream.writeInt16(openingScaled(-12.0)); // label across the wall
    stream.writeInt16(openingScaled(10.0));  // arch radius
    stream.writeInt32(mTopHeight);
    stream.writeInt32(mBottomHeight);
    stream.writeInt16(mSide);
    stream.writeUInt8(mThirdOptions);
    stream.writeUInt8(0); // arch type
    stream.writeInt16(0); // arch height
    stream.writeUInt8(0); // kind byte
    stream.writeUInt8(static_cast<uint8_t>(inch));
    stream.writeUInt8(static_cast<uint8_t>(inch));
    writeShapedTop(stream, getHeadPoints());
    writeOpeningShorts(stream, kOpeningSizeFromDefault, 8);
    writeOpeningShorts(stream, kOpeningNoMaterial, 2);
    stream.writeInt32(-1); // schedule
    stream.writeUInt32(mStateFlags);
    stream.writeUInt32(0);
    stream.writeInt16(getSideGap());
    stream.writeInt16(getTopGap());
    stream.writeInt16(getBottomGap());
    stream.writeInt16(kOpeningSizeFromDefault);             // muntin width
    stream.writeInt16(0);                                   // sill slope
    stream.writeInt16(kOpeningNoMaterial);                  // glass
    mLayer.write(stream);
    stream.writeInt32(-1); // gable line
    stream.writeUInt8(0);  // mouldings
    stream.writeUInt8(0);  // library symbol
    stream.writeUInt8(0);  // muntins
    stream.writeInt32(0);  // mate kind
    const int32_t mateCasing = gStepsPerInch * 7 / 2;
    stream.writeInt32(mateCasing);
    stream.writeInt32(mateCasing);
    // The mate, by id: none.
    stream.writeUInt32(simpleID::kNone);
    stream.writeUInt32(simpleID::kNone);
    stream.writeUInt8(0); // optional value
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
    const int16_t depth = stream.readInt16();
    stream.readInt16();
    stream.readInt16();
    stream.readInt16();
    const int32_t top = stream.readInt32();
    const int32_t bottom = stream.readInt32();
    const int16_t side = stream.readInt16();
    const uint8_t options = stream.readUInt8();
    stream.readUInt8();
    stream.readInt16();
    stream.readUInt8();
    stream.readUInt8();
    stream.readUInt8();
    std::vector<HeadPoint> head = readShapedTop(stream, width);
    for (int i = 0; i < 8 + 2; ++i) {
        stream.readInt16();
    }
    stream.readInt32();
    const uint32_t flags = stream.readUInt32();
    stream.readUInt32();
    const int16_t sideGap = stream.readInt16();
    const int16_t topGap = stream.readInt16();
    const int16_t bottomGap = stream.readInt16();
    for (int i = 0; i < 3; ++i) {
        stream.readInt16();
    }
    LayerID layer;
    layer.read(stream);
    stream.readInt32();
    if (stream.readUInt8() != 0) {
        SparsePtrArray<lobject*> mouldings;
        mouldings.read(stream);
        for (int32_t i = 0; i < mouldings.size(); ++i) {
            delete mouldings.getAt(i);
        }
    }
    dropOpeningOptionalObject(stream);
    dropOpeningOptionalObject(stream);
    stream.readInt32();
    stream.readInt32();
    stream.readInt32();
    stream.readUInt32();
    stream.readUInt32();
    if (stream.readUInt8() != 0) {
        stream.readInt32();
    }

    mPositionAlong = along;
    mWidth = width;
    mDepth = depth * gFineIncrement;
    mTopHeight = top;
    mBottomHeight = bottom;
    mSide = side;
    mThirdOptions = options;
    mStateFlags = flags;
    mLayer = layer;
    setHeadPoints(std::move(head));
    setRoughOpeningGaps(sideGap, topGap, bottomGap);
    // The wall that reads the opening is its wall while it is read.
    if (mWall != nullptr) {
        mPosition = mWall->getPointAlong(mPositionAlong);
    }
    return stream;
}
