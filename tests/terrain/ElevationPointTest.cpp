// Elevation points as plan objects: their kind, name and marker, a move that
// carries the elevation along, copies that belong to no terrain, and their
// stream.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/fileIOStream.h"
#include "foundation/Location3.h"
#include "foundation/rgbColor.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Terrain.h"

namespace {

using TerrainSpace::ElevationPoint;

// Checks an elevation point first as an object (kind, move, clone) and then as a stored record.
// The stream tests share one sample from surveyed() and one comparison, expectSurveyed(). Its
// bytes come either from the present writer or from earlierBuildBytes(), which lays the fields out
// by hand so that offsets into the record are known. Damaged and shortened records are made from
// those bytes, and the reading point is given values of its own beforehand, so that a field
// wrongly changed or wrongly kept shows up.
TEST(ElevationPoint, KindNameAndMarker)
{
    ElevationPoint point(nullptr, 0);
    EXPECT_EQ(point.which(), 201);
    EXPECT_EQ(point.getTypeNameStringId(), 6384);
    EXPECT_EQ(point.getShape(), 22);
    EXPECT_EQ(point.getElevation(), 0.0);
    // The base callout has shape 20, so the 22 above is set by the elevation point itself.
    specCallout plain(nullptr, nullptr);
    EXPECT_EQ(plain.getShape(), 20);
    // A new point's marker and text sizes on a plan, in inches.
    EXPECT_EQ(point.getMarkerRadius(), 2.0f);
    EXPECT_EQ(point.getTextSize(), 6.0f);
    EXPECT_EQ(point.getLine1(), "");
}

TEST(ElevationPoint, AMoveCarriesTheElevationAlong)
{
    ElevationPoint point(nullptr, 0);
    point.setCentre(Location2(10, 20));
    point.setElevation(100.0);
    // The third component goes to the elevation: 10 + 3, 20 - 4 and 100 + 2.5 give 13, 16 and
    // 102.5. These values are exact in binary, so plain equality holds, also for the way back to
    // 0.
    point.move(Location3(3, -4, 2.5));
    EXPECT_EQ(point.getCentre().x, 13.0);
    EXPECT_EQ(point.getCentre().y, 16.0);
    EXPECT_EQ(point.getElevation(), 102.5);
    point.move(Location3(0, 0, -102.5));
    EXPECT_EQ(point.getElevation(), 0.0);
}

TEST(ElevationPoint, ACopyBelongsToNoTerrain)
{
    // Declared before the point and therefore destroyed after it, so the terrain outlives the
    // point linked to it.
    TerrainSpace::Terrain terrain;
    ElevationPoint point(nullptr, 0);
    point.setCentre(Location2(1, 2));
    point.setElevation(7.0);
    point.setLine1("Spot");
    point.setFittedRadius(4.5f);
    point.setTextSize(1.25f);
    // The terrain lists the point without owning it, as the point lives on the stack. Linking
    // comes before the clone, or the null terrain of the copy would prove nothing.
    terrain.addElevationPoint(point);
    std::unique_ptr<lobject> copy(point.clone());
    auto* copied = dynamic_cast<ElevationPoint*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getTerrain(), nullptr);
    EXPECT_EQ(copied->getElevation(), 7.0);
    EXPECT_EQ(copied->getShape(), 22);
    EXPECT_EQ(copied->getCentre().x, 1.0);
    EXPECT_EQ(copied->getLine1(), "Spot");
    EXPECT_EQ(copied->getMarkerRadius(), 4.5f);
    EXPECT_EQ(copied->getTextSize(), 1.25f);
    // Cloning must not enter the copy in the terrain's list either.
    EXPECT_EQ(terrain.getElevationPoints().size(), 1u);
}

} // namespace

namespace {

// The caller owns the result. The numbers are all exact in binary, the two sizes as floats too, so
// they can be compared with equality after a round trip. Changing the text changes the record's
// length, and kSizedTail counts its 9 bytes.
ElevationPoint* surveyed()
{
    auto* point = new ElevationPoint(nullptr, 0);
    point->setCentre(Location2(-120.25, 3e5));
    point->setElevation(-17.125);
    point->setByLayerColor(byLayerColor(rgbColor(10, 20, 30), false));
    point->setLine1("Spot 12.5");
    point->setFittedRadius(3.25f);
    point->setTextSize(0.75f);
    return point;
}

// The text, marker radius and character height at the end of a point's
// stream: the text's length, its 9 bytes and a NUL, two floats.
constexpr size_t kSizedTail = 4 + 9 + 1 + 4 + 4;

// Holds the same values as surveyed(); the two must be changed together.
void expectSurveyed(const ElevationPoint& back)
{
    EXPECT_EQ(back.getCentre(), Location2(-120.25, 3e5));
    EXPECT_EQ(back.getElevation(), -17.125);
    EXPECT_EQ(back.getShape(), ElevationPoint::kShape);
    EXPECT_EQ(back.getColor(), rgbColor(10, 20, 30));
    EXPECT_FALSE(back.isColorByLayer());
    EXPECT_EQ(back.getLine1(), "Spot 12.5");
    EXPECT_EQ(back.getMarkerRadius(), 3.25f);
    EXPECT_EQ(back.getTextSize(), 0.75f);
}

std::vector<uint8_t> pointBytes(ElevationPoint& point)
{
    memoryBufferIOStream out;
    point.write(out);
    return out.bytes();
}

// The record that earlier builds of the program wrote: the object part,
// the point, the shape, the value, then the text and the two sizes as
// floats.
std::vector<uint8_t> earlierBuildBytes(ElevationPoint& point)
{
    memoryBufferIOStream out;
    // The qualified call writes the object part alone; a plain write() would put out the point's
    // own fields as well, and they would then appear twice.
    point.CADObject::write(out);
    // From here the fixed fields take 25 bytes: x at 0, y at 8, the shape byte at 16 and the value
    // at 17. The damage tests below count on these offsets.
    out.writeDouble(point.getCentre().x);
    out.writeDouble(point.getCentre().y);
    out.writeUInt8(uint8_t(point.getShape()));
    out.writeDouble(point.getValue());
    out.writeString(point.getLine1());
    out.writeFloat(float(point.getFittedRadius()));
    out.writeFloat(float(point.getTextSize()));
    return out.bytes();
}

} // namespace

TEST(ElevationPointStream, PointValueAndColourComeBackFromMemoryAndFile)
{
    std::unique_ptr<ElevationPoint> point(surveyed());
    const std::vector<uint8_t> bytes = pointBytes(*point);

    memoryBufferIOStream in(bytes);
    ElevationPoint back(nullptr, 0);
    // A value unlike the stored one, so the elevation checked later must have been read.
    back.setElevation(5.0);
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    expectSurveyed(back);

    const auto path = testing_support::makeTempFolder("elevation-point") / "point.bin";
    {
        // The block destroys the writer before the reader opens the same path, so the two never
        // hold the file together.
        fileIOStream out(path.string(), kVersionNewest, baseIOStream::kAccessWrite, false);
        point->write(out);
    }
    fileIOStream file(path.string(), kVersionNewest, baseIOStream::kAccessRead, false);
    ElevationPoint fromFile(nullptr, 0);
    fromFile.read(file);
    expectSurveyed(fromFile);

    // A plain callout with a value reads the same stream.
    memoryBufferIOStream plainIn(bytes);
    // The base class reads the elevation as its value, which shows that the point adds no field of
    // its own to the record.
    specCallout plain(nullptr, nullptr);
    plain.read(plainIn);
    EXPECT_EQ(plain.getValue(), -17.125);
    EXPECT_EQ(plain.getCentre(), Location2(-120.25, 3e5));
}

TEST(ElevationPointStream, RecordsOfEarlierBuildsReadAndTheirCutAndDamagedFormsAreRefused)
{
    std::unique_ptr<ElevationPoint> point(surveyed());
    const std::vector<uint8_t> bytes = earlierBuildBytes(*point);
    {
        // The untouched record has to read first; otherwise the refusals below could have some
        // other cause than the damage.
        memoryBufferIOStream in(bytes);
        ElevationPoint back(nullptr, 0);
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        expectSurveyed(back);
    }
    // The own part at the end: x, y, shape, value, then the sized tail.
    const size_t own = bytes.size() - 25 - kSizedTail;
    // Counted back from the end, so the length of the object part in front need not be known. The
    // tail is 22 bytes and starts with the text's length.
    const size_t tail = own + 25;

    // Reading has to be all or nothing: when it throws, the fields set here must be as they were.
    // A reader that assigned x before finding a bad y would fail. The error code is checked too,
    // as a record that ends early and one with impossible content are told apart.
    const auto refusedKeepsItsFields = [](const std::vector<uint8_t>& data, const char* why, int code) {
        memoryBufferIOStream in(data);
        ElevationPoint refused(nullptr, 0);
        refused.setCentre(Location2(1, 2));
        refused.setElevation(3.0);
        refused.setLine1("kept");
        refused.setFittedRadius(7.0f);
        refused.setTextSize(8.0f);
        try {
            refused.read(in);
            ADD_FAILURE() << why << ": read";
        } catch (const baseIOStream::exception& error) {
            EXPECT_EQ(error.getCode(), code) << why;
        }
        EXPECT_EQ(refused.getCentre(), Location2(1, 2)) << why;
        EXPECT_EQ(refused.getElevation(), 3.0) << why;
        EXPECT_EQ(refused.getLine1(), "kept") << why;
        EXPECT_EQ(refused.getMarkerRadius(), 7.0f) << why;
        EXPECT_EQ(refused.getTextSize(), 8.0f) << why;
    };
    // A text cut inside its bytes is longer than the record holds.
    refusedKeepsItsFields(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(tail + 6)), "a cut text",
                          baseIOStream::kBadData);
    // In order, the cuts fall in the character height, the marker radius, the text's length, the
    // value, y, x and the object part. A cut at exactly tail is left out, since a record may end
    // there, as a later test shows.
    for (const size_t keep : {bytes.size() - 1, bytes.size() - 6, tail + 2, tail - 1, own + 9, own + 3, size_t(5)}) {
        refusedKeepsItsFields(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(keep)), "cut",
                              baseIOStream::kReadPastEnd);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // These are x, y and the value. The byte at own + 16 between them is the shape, which cannot
    // hold a NaN and is tried separately below.
    for (const size_t at : {own, own + 8, own + 17}) {
        for (const double bad : {nan, inf}) {
            std::vector<uint8_t> damaged = bytes;
            // Copied bytewise, because the offsets need not be aligned for a double.
            std::memcpy(damaged.data() + at, &bad, 8);
            refusedKeepsItsFields(damaged, "not a number", baseIOStream::kBadData);
        }
    }
    // The last eight bytes are the two floats, marker radius first and character height second.
    for (const size_t at : {bytes.size() - 8, bytes.size() - 4}) {
        for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
            std::vector<uint8_t> damaged = bytes;
            std::memcpy(damaged.data() + at, &bad, 4);
            refusedKeepsItsFields(damaged, "a size not a number", baseIOStream::kBadData);
        }
    }
    std::vector<uint8_t> negativeText = bytes;
    const int32_t negative = -2;
    // Overwrites the four-byte length in front of the text. It is signed, so -2 must be refused
    // before it is used as a size.
    std::memcpy(negativeText.data() + tail, &negative, 4);
    refusedKeepsItsFields(negativeText, "a text of negative length", baseIOStream::kBadData);

    // A shape no callout with a value has reads as the plain one.
    std::vector<uint8_t> odd = bytes;
    // The shape byte follows the two coordinates. 7 is neither 20 nor 22; the reader falls back to
    // the plain shape, even on an elevation point, and goes on to the value after it.
    odd[own + 16] = 7;
    memoryBufferIOStream in(odd);
    ElevationPoint back(nullptr, 0);
    back.read(in);
    EXPECT_EQ(back.getShape(), specCallout::kShape);
    EXPECT_EQ(back.getElevation(), -17.125);
}

TEST(ElevationPointStream, EmptyRecordsReadNothingAndOlderLayoutsTheirValues)
{
    std::unique_ptr<ElevationPoint> point(surveyed());
    const std::vector<uint8_t> bytes = pointBytes(*point);
    struct Case {
        const char* what;
        int32_t version;
        bool empty;
        size_t reportsAdded;
    };
    const Case cases[] = {
        {"an empty record of the newest layout", kVersionNewest, true, 0},
        {"an empty record of an older layout", kVersionNewest - 1, true, 0},
        {"a full record of an older layout", kVersionNewest - 1, false, 0},
    };
    for (const Case& c : cases) {
        memoryBufferIOStream in(c.empty ? std::vector<uint8_t>{} : bytes);
        in.setVersion(c.version);
        // Tells the reader where its record stops. With an end at 0 there is nothing to read, and
        // read() must return with the fields as they were instead of throwing.
        in.pushRecordEnd(c.empty ? 0 : bytes.size());
        ElevationPoint back(nullptr, 0);
        back.setCentre(Location2(1, 2));
        back.setElevation(3.0);
        // Started right before the read, so that reports made while setting up are not counted.
        testing_support::ReportWatch watch;
        back.read(in);
        EXPECT_EQ(watch.added().size(), c.reportsAdded) << c.what;
        // An empty record keeps the point's own values; a full one of the
        // layout before the newest, which is the same, reads them.
        EXPECT_EQ(back.getCentre(), c.empty ? Location2(1, 2) : Location2(-120.25, 3e5)) << c.what;
        EXPECT_EQ(back.getElevation(), c.empty ? 3.0 : -17.125) << c.what;
    }
}

TEST(ElevationPointStream, ARecordEndingAfterTheValueKeepsTextAndSizes)
{
    // The first earlier saves wrote the point, shape and value only.
    std::unique_ptr<ElevationPoint> point(surveyed());
    std::vector<uint8_t> bytes = earlierBuildBytes(*point);
    // Drops the 22 bytes of text and sizes, so the record stops right behind the value.
    bytes.resize(bytes.size() - kSizedTail);
    memoryBufferIOStream in(bytes);
    // The end mark makes this a complete short record; the reader has to notice it after the value
    // and leave the remaining fields alone.
    in.pushRecordEnd(bytes.size());
    ElevationPoint back(nullptr, 0);
    // These differ both from the sample's values and from a new point's empty text, 2 and 6, so
    // neither reading nor resetting them could go unseen.
    back.setLine1("before");
    back.setFittedRadius(5.0f);
    back.setTextSize(6.5f);
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getCentre(), Location2(-120.25, 3e5));
    EXPECT_EQ(back.getElevation(), -17.125);
    EXPECT_EQ(back.getLine1(), "before");
    EXPECT_EQ(back.getMarkerRadius(), 5.0f);
    EXPECT_EQ(back.getTextSize(), 6.5f);
}
