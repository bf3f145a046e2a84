// Billboards: the stored record at every layout it had, the values a new one
// starts with and their conversion between unit systems, picking, the path
// below the picture folders, the plan symbols and the materials-list row.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "common/StateGuards.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "foundation/Units.h"
#include "foundation/transform.h"
#include "cad/cadBlock.h"
#include "images/BillBoard.h"
#include "images/BillboardImageCache.h"
#include "images/imageFiles.h"
#include "images/imageObj.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "materials/MaterialBytes.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "materials/materialListAPI.h"
#include "model/FindInfo.h"
#include "model/SegmentSet3.h"
#include "model/TaggedObjectStream.h"
#include "model/privilegedObject.h"
#include "shape/ManufacturerTable.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Fills a billboard with values that differ from those of a new one, so that a field lost between
// writing and reading shows up in a comparison. The height is left at its default.
BillBoard richBillboard()
{
    BillBoard b(nullptr);
    b.setImagePath("people/walker.png");
    // The axis holds three things at once: its start is the centre, its direction the facing and
    // its length the half width, here 33.
    b.setAxis(pvector(Location2(10.0, 20.0), Vector2(std::cos(0.5), std::sin(0.5), 33.0)));
    b.setWidthToHeightRatio(1.5);
    b.setElevation(12);
    b.setSymbolStyle(3);
    b.setSymbolIndex(2);
    b.setLayerId(LayerID(7));
    b.setFixedOrientation(true);
    b.setUsesCustomTransparency(true);
    b.setTransparencyColor(rgbColor(1, 2, 3));
    b.setTransparencyTolerance(17);
    b.setManufacturerRef(42);
    SegmentSet3 extra;
    extra.setValueA(3);
    extra.setValueB(200);
    extra.getSegments().emplace_back(Location3(1, 2, 3), Location3(4, 5, 6));
    // The record is a local that ends with this function, yet tests read it from the returned
    // billboard later, so setExtraRecord has to take a copy.
    b.setExtraRecord(&extra);
    fillStyle fill;
    fill.setPattern(5);
    b.setFillStyle(fill);
    b.setUseBlockSettings(true);
    b.setReverseImage(true);
    b.setName("Walker");
    return b;
}

std::vector<uint8_t> written(BillBoard& b)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    b.write(out);
    return out.bytes();
}

// The bytes an empty materials-list part and library part take at a version:
// what their readers take from zeros.
size_t emptyPartsSize(int32_t v)
{
    // The buffer only has to be longer than both parts together. What the readers leave of it
    // tells how much they took, so the sizes need no table by version.
    std::vector<uint8_t> zeros(4096, 0);
    memoryBufferIOStream in(zeros);
    in.setVersion(v);
    materialListComponentObj component;
    // The materials-list part exists from 505 and the library part from 1012. Below 505 neither is
    // read and the result is 0.
    if (v >= 505) {
        component.read(in);
    }
    privilegedObject library;
    if (v >= 1012) {
        library.readPrivileged(in);
    }
    return zeros.size() - in.remaining();
}

// What an old record holds.
struct Old {
    // Has no default, so it must be set before the record is laid out; the whole layout depends on
    // it.
    int32_t version;
    double x = 5.0;
    double y = 6.0;
    int32_t width = 320; // fine units (layouts before 1242)
    Vector2 direction{0.0, 1.0, 10.0}; // 1242 on: the axis; 1061-1241 the stored vector
    int16_t style = 2;
    bool fixed = false;
    bool manufacturer = false;
    bool extra = false;
    bool useBlock = false;
};

// A billboard record laid out as a file of the version stored it.
std::vector<uint8_t> oldRecord(const Old& o)
{
    // Lays the fields down in the order the reader takes them. One byte too many or too few moves
    // all that follows, which readAt notices by the bytes left over.
    const int32_t v = o.version;
    // The stream itself stays at the newest version; only v chooses the layout written here.
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    // From 1242 the record opens with the whole axis, five doubles. Before that only the centre
    // stands here, and width and direction come from other fields.
    if (v >= 1242) {
        out.writeDouble(o.x);
        out.writeDouble(o.y);
        out.writeDouble(o.direction.dx);
        out.writeDouble(o.direction.dy);
        out.writeDouble(o.direction.length);
    } else {
        if (v < 300) {
            out.writeInt32(0);
        }
        out.writeDouble(o.x);
        out.writeDouble(o.y);
    }
    // Zeros stand in for the two parts, in the very number that their readers take at this
    // version.
    for (size_t i = emptyPartsSize(v); i > 0; --i) {
        out.writeUInt8(0);
    }
    // The sizes are 32-bit from 903 and 16-bit before. The width leaves the record at 1242, where
    // the axis already carries it: a width of 320 is 20 plan units, a half width of 10.
    if (v >= 903) {
        if (v < 1242) {
            out.writeInt32(o.width);
        }
        out.writeInt32(480);
        out.writeInt32(16);
    } else {
        out.writeInt16(static_cast<int16_t>(o.width));
        out.writeInt16(480);
        out.writeInt16(16);
    }
    // Skipped bytes are filled with 0xEE instead of zero, so that a reader out of step picks up
    // odd values and not harmless zeros.
    if (v < 951) {
        for (int i = v >= 900 ? 4 : 2; i > 0; --i) {
            out.writeUInt8(0xEE);
        }
    }
    if (v < 952) {
        for (int i = 0; i < 6; ++i) {
            out.writeUInt8(0xEE);
        }
    }
    // Only this one version stores the style one lower and follows it with a float ratio. Between
    // it and 168 no style is written at all.
    if (v == 153) {
        out.writeInt16(static_cast<int16_t>(o.style - 1));
        out.writeFloat(0.5f);
    } else if (v >= 168) {
        out.writeInt16(o.style);
    }
    // The index of the symbol block, -1 for none, widened from 16 to 32 bits at 442.
    if (v >= 442) {
        out.writeInt32(-1);
    } else {
        out.writeInt16(-1);
    }
    // The skipped bytes add up by version: 6 + 48 + 3 + 3 = 60 at 200, 48 + 3 = 51 at 501, 3 at
    // 938 and none from 1020 on.
    const int padding = (v < 300 ? 6 : 0) + (v < 933 ? 48 : 0) + (v < 1020 ? 3 : 0) + (v < 300 ? 3 : 0);
    for (int i = 0; i < padding; ++i) {
        out.writeUInt8(0xEE);
    }
    // From 303 the path is in the record itself. Before that a number stands in its place, and the
    // path comes in a record of its own.
    if (v > 302) {
        out.writeString("oak.png");
    } else {
        out.writeInt32(1);
    }
    if (v < 933) {
        for (int i = 0; i < 6; ++i) {
            out.writeUInt8(0xEE);
        }
    }
    if (v >= 168) {
        // 0.75 is exact as a float and as a double, so both layouts can be compared without a
        // tolerance.
        if (v >= 900) {
            out.writeDouble(0.75);
        } else {
            out.writeFloat(0.75f);
        }
    }
    if (v < 300) {
        out.writeInt32(0);
    }
    if (v >= 955) {
        out.writeInt32(7);
    }
    if (v >= 982) {
        out.writeUInt8(0);
    }
    // The fixed flag appears at 1061 together with a direction vector. The vector goes again at
    // 1242, when the axis takes over, while the flag remains.
    if (v >= 1061) {
        out.writeUInt8(o.fixed ? 1 : 0);
        if (v < 1242) {
            out.writeDouble(o.direction.dx);
            out.writeDouble(o.direction.dy);
            out.writeDouble(o.direction.length);
        }
    }
    // The flag for custom transparency, three colour bytes and the tolerance of 21.
    if (v >= 1067) {
        out.writeUInt8(1);
        out.writeUInt8(9);
        out.writeUInt8(8);
        out.writeUInt8(7);
        out.writeInt32(21);
    }
    // An optional value is stored as a flag byte, followed by its data only when the flag is set.
    // The extra record below works the same way.
    if (v >= 1285) {
        out.writeUInt8(o.manufacturer ? 1 : 0);
        if (o.manufacturer) {
            out.writeInt32(77);
        }
    }
    if (v >= 1309) {
        out.writeUInt8(o.extra ? 1 : 0);
        if (o.extra) {
            SegmentSet3 record;
            record.setValueB(200);
            record.write(out);
        }
    }
    // The last fields came in one after another, at 1410, 1412 and 1415. An older record simply
    // ends earlier, and the reader must not ask for more.
    if (v >= 1410) {
        fillStyle().write(out);
    }
    if (v >= 1412) {
        out.writeUInt8(o.useBlock ? 1 : 0);
    }
    if (v >= 1415) {
        out.writeUInt8(0);
    }
    return out.bytes();
}

// A billboard read from the record at its version, the whole record taken.
std::unique_ptr<BillBoard> readAt(const std::vector<uint8_t>& bytes, int32_t version)
{
    memoryBufferIOStream in(bytes);
    // The bytes do not tell their version, so it has to be set before reading or the wrong layout
    // would be taken.
    in.setVersion(version);
    auto b = std::make_unique<BillBoard>(nullptr);
    b->read(in);
    // Nothing may be left over: a reader that skipped a field could still return plausible values.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(in.remaining(), 0u) << "version " << version;
    return b;
}

// Bytes in memory that count as a file: tagged records carry their length.
class BillboardFileBytes : public memoryBufferIOStream {
public:
    using memoryBufferIOStream::memoryBufferIOStream;
    // With this answer writeObject and readObject treat the buffer like a file, which lets a
    // reader pass over a record it cannot use.
    bool isFileStream() const override { return true; }
};

double angleDegrees(const BillBoard& b) { return b.getAxis().getVector().getAngleDegrees(); }

} // namespace

// --- The stored record ------------------------------------------------------------------------

TEST(BillBoardRecord, TheNewestLayoutReadsBackTheSameBillboard)
{
    UnitSystemGuard imperial(false);
    BillBoard b = richBillboard();
    const std::vector<uint8_t> bytes = written(b);
    std::unique_ptr<BillBoard> read = readAt(bytes, kVersionNewest);
    // Compared both ways, so that a test which looks at only one side's optional values would be
    // caught.
    EXPECT_TRUE(read->isSameAs(&b));
    EXPECT_TRUE(b.isSameAs(read.get()));
    EXPECT_EQ(read->getImagePath(), "people/walker.png");
    EXPECT_EQ(read->getPosition(), Location2(10.0, 20.0));
    // The ratio of 1.5 was set after the axis and did not touch the half width; only setting the
    // height makes the ratio count.
    EXPECT_DOUBLE_EQ(read->getHalfWidth(), 33.0);
    EXPECT_NEAR(read->getAxis().getVector().getAngle(), 0.5, 1e-15);
    EXPECT_EQ(read->getHeight(), b.getHeight());
    EXPECT_EQ(read->getElevation(), 12);
    EXPECT_EQ(read->getSymbolStyle(), 3);
    EXPECT_EQ(read->getSymbolIndex(), 2);
    EXPECT_EQ(read->getWidthToHeightRatio(), 1.5);
    LayerID layer;
    read->getLayerId(layer);
    EXPECT_EQ(layer, LayerID(7));
    EXPECT_TRUE(read->isFixedOrientation());
    EXPECT_TRUE(read->usesCustomTransparency());
    EXPECT_EQ(read->getTransparencyColor(), rgbColor(1, 2, 3));
    EXPECT_EQ(read->getTransparencyTolerance(), 17);
    ASSERT_NE(read->getManufacturerRef(), nullptr);
    EXPECT_EQ(read->getManufacturerRef()->getId(), 42);
    ASSERT_NE(read->getExtraRecord(), nullptr);
    EXPECT_TRUE(*read->getExtraRecord() == *b.getExtraRecord());
    EXPECT_EQ(read->getFillStyle().getPattern(), 5);
    EXPECT_TRUE(read->usesBlockSettings());
    EXPECT_TRUE(read->isReverseImage());
    EXPECT_EQ(read->getName(), "Walker");
    // Written again, the same bytes.
    EXPECT_EQ(written(*read), bytes);

    // Each compared value tells the billboards apart.
    struct Change {
        // Names the changed value in the failure message; the function beside it makes the change.
        const char* what;
        void (*apply)(BillBoard&);
    };
    // The height entry ends by setting the width, because setHeight alone would change the width
    // as well.
    const Change changes[] = {
        {"path", [](BillBoard& x) { x.setImagePath("other.png"); }},
        {"width", [](BillBoard& x) { x.setHalfWidth(34.0); }},
        {"height", [](BillBoard& x) { x.setElevation(0), x.setHeight(99), x.setWidth(66); }},
        {"style", [](BillBoard& x) { x.setSymbolStyle(4); }},
        {"symbol index", [](BillBoard& x) { x.setSymbolIndex(3); }},
        {"manufacturer", [](BillBoard& x) { x.setManufacturerRef(43); }},
        {"extra record", [](BillBoard& x) { x.setExtraRecord(nullptr); }},
    };
    for (const Change& c : changes) {
        // Each change is made to a copy, so the billboard read back stays the common reference.
        BillBoard other(*read);
        c.apply(other);
        EXPECT_FALSE(other.isSameAs(read.get())) << c.what;
    }
    // The place and the mirror flag take no part.
    BillBoard moved(*read);
    // isSameAs asks whether two billboards show the same picture in the same size and style, not
    // whether they stand in the same place.
    moved.setPosition(Location2(500, 500));
    moved.setReverseImage(false);
    EXPECT_TRUE(moved.isSameAs(read.get()));
    // The stricter test of the whole definition holds for the copy read
    // back and fails for each changed value.
    EXPECT_TRUE(read->isSameDefinition(b));
    // These values count only in the stricter comparison. The first two are the very ones that
    // isSameAs was just shown to ignore.
    const Change definitionChanges[] = {
        {"place", [](BillBoard& x) { x.setPosition(Location2(500, 500)); }},
        {"mirror", [](BillBoard& x) { x.setReverseImage(false); }},
        {"ratio", [](BillBoard& x) { x.setWidthToHeightRatio(2.0); }},
        {"tolerance", [](BillBoard& x) { x.setTransparencyTolerance(18); }},
        {"block settings", [](BillBoard& x) { x.setUseBlockSettings(false); }},
        {"name", [](BillBoard& x) { x.setName("Runner"); }},
        {"fill", [](BillBoard& x) { x.setFillStyle(fillStyle()); }},
    };
    for (const Change& c : definitionChanges) {
        BillBoard other(*read);
        c.apply(other);
        EXPECT_FALSE(other.isSameDefinition(*read)) << c.what;
    }
    // No manufacturer is the same as the default reference.
    BillBoard plain(nullptr);
    BillBoard defaulted(nullptr);
    // A reference set to kNone and no reference at all must compare equal, though they are reached
    // in different ways.
    defaulted.setManufacturerRef(ManufacturerRef::kNone);
    EXPECT_TRUE(plain.isSameDefinition(defaulted));
}

TEST(BillBoardRecord, OlderLayoutsReadByTheirVersion)
{
    UnitSystemGuard imperial(false);
    // Direction (1, 0) with length 24, so a record holding it should give a half width of 24 and
    // an angle of 0.
    const Vector2 east(1.0, 0.0, 24.0);
    struct Case {
        Old old;
        // The fields after the record are what the reader should make of it.
        double halfWidth;
        double angle;
        bool manufacturer;
        bool extra;
        bool useBlock;
    };
    const auto at = [](int32_t v) {
        Old o;
        o.version = v;
        return o;
    };
    // Takes the record by value, changes that copy and returns it, so each table entry can be
    // written as one expression.
    auto with = [](Old o, auto change) {
        change(o);
        return o;
    };
    const Case cases[] = {
        // Before 1061: width from the stored int, facing 90 degrees.
        {at(200), 10.0, 90.0, false, false, true},
        {at(501), 10.0, 90.0, false, false, true},
        {at(900), 10.0, 90.0, false, false, true},
        {at(1060), 10.0, 90.0, false, false, true},
        // 1061-1241: the stored vector gives direction and half width; a
        // fixed picture of 1061-1339 turns round.
        {with(at(1100), [&](Old& o) { o.direction = east; }), 24.0, 0.0, false, false, true},
        {with(at(1100), [&](Old& o) { o.direction = east, o.fixed = true; }), 24.0, 180.0, false, false, true},
        {with(at(1241), [&](Old& o) { o.direction = east, o.fixed = true; }), 24.0, 180.0, false, false, true},
        // A negative stored length: the half width positive, the picture
        // turned round.
        {with(at(1100), [&](Old& o) { o.direction = Vector2(1.0, 0.0, -24.0); }), 24.0, 180.0, false, false, true},
        {with(at(1339), [&](Old& o) { o.direction = east, o.fixed = true; }), 24.0, 180.0, false, false, true},
        {with(at(1340), [&](Old& o) { o.direction = east, o.fixed = true; }), 24.0, 0.0, false, false, true},
        // The manufacturer from 1285, the extra record from 1309.
        {with(at(1284), [&](Old& o) { o.direction = east; }), 24.0, 0.0, false, false, true},
        {with(at(1285), [&](Old& o) { o.direction = east, o.manufacturer = true; }), 24.0, 0.0, true, false, true},
        {with(at(1308), [&](Old& o) { o.direction = east, o.manufacturer = true; }), 24.0, 0.0, true, false, true},
        {with(at(1309), [&](Old& o) { o.direction = east, o.extra = true; }), 24.0, 0.0, false, true, true},
        // Block settings stored from 1412, true before.
        {with(at(1411), [&](Old& o) { o.direction = east; }), 24.0, 0.0, false, false, true},
        {with(at(1412), [&](Old& o) { o.direction = east; }), 24.0, 0.0, false, false, false},
    };
    for (const Case& c : cases) {
        const int32_t v = c.old.version;
        SCOPED_TRACE(testing::Message() << "version " << v << (c.old.fixed ? ", fixed" : ""));
        std::unique_ptr<BillBoard> b = readAt(oldRecord(c.old), v);
        EXPECT_EQ(b->getPosition(), Location2(5.0, 6.0));
        // The early records give 320 / 16 = 20 for the width and so a half width of 10; the later
        // ones take it from the length of the vector or axis.
        EXPECT_DOUBLE_EQ(b->getHalfWidth(), c.halfWidth);
        // A record of 1061 to 1339 with the fixed flag comes out turned by 180 degrees. At 1340
        // the same bytes keep their direction, so the limit has to stay exactly there.
        EXPECT_NEAR(angleDegrees(*b), c.angle, 1e-9);
        EXPECT_EQ(b->getHeight(), 480);
        EXPECT_EQ(b->getElevation(), 16);
        EXPECT_EQ(b->getManufacturerRef() != nullptr, c.manufacturer);
        EXPECT_EQ(b->getExtraRecord() != nullptr, c.extra);
        EXPECT_EQ(b->usesBlockSettings(), c.useBlock);
        // Through 302 the record only says that a picture follows, so the flag is set and the path
        // stays empty until the next record has been read.
        EXPECT_EQ(b->hasLegacyPicture(), v <= 302);
        EXPECT_EQ(b->getImagePath(), v > 302 ? "oak.png" : "");
        // Below 168 the record has no style in this place and the reader gives 0.
        EXPECT_EQ(b->getSymbolStyle(), v >= 168 ? 2 : 0);
        EXPECT_EQ(b->getWidthToHeightRatio(), v >= 168 ? 0.75 : 1.0);
        EXPECT_EQ(b->usesCustomTransparency(), v >= 1067);
        EXPECT_EQ(b->getTransparencyTolerance(), v >= 1067 ? 21 : 0);
        LayerID layer;
        b->getLayerId(layer);
        // A record without a layer gives -55, and this value is expected for the versions before
        // 955.
        EXPECT_EQ(layer, LayerID(v >= 955 ? 7 : -55));
    }
    // Version 153 stored the style one lower and a float ratio in its place.
    Old shifted = at(153);
    // The record holds 3 and a ratio of 0.5; the reader has to add the one back to reach 4.
    shifted.style = 4;
    std::unique_ptr<BillBoard> b = readAt(oldRecord(shifted), 153);
    EXPECT_EQ(b->getSymbolStyle(), 4);
    EXPECT_EQ(b->getWidthToHeightRatio(), 0.5);
}

TEST(BillBoardRecord, ValuesItCannotUseAreClamped)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        Old old;
        double halfWidth;
        double angle;
        int16_t style;
    };
    Old zeroVector;
    // From 1242 on the vector in the record is the axis itself, so these cases test the clamping
    // of the axis.
    zeroVector.version = 1300;
    // The direction is unusable but the length is not: the half width of 5 is kept and only the
    // facing falls back to 90 degrees.
    zeroVector.direction = Vector2(0.0, 0.0, 5.0);
    Old zeroLength;
    zeroLength.version = 1242;
    // Here the length is zero, and the stored direction (1, 0) is lost with it: the expected angle
    // is 90, not 0.
    zeroLength.direction = Vector2(1.0, 0.0, 0.0);
    Old badStyle;
    badStyle.version = 1300;
    badStyle.direction = Vector2(1.0, 0.0, 8.0);
    // The styles run from 0 to 12, so 13 is the first value past the end.
    badStyle.style = 13;
    // Copied from the case above, so that only the style differs.
    Old negativeStyle = badStyle;
    negativeStyle.style = -1;
    const Case cases[] = {
        {"a zero direction faces (0, 1)", zeroVector, 5.0, 90.0, 2},
        {"a zero half width becomes 1", zeroLength, 1.0, 90.0, 2},
        {"style 13 becomes Other", badStyle, 8.0, 0.0, 7},
        {"style -1 becomes Other", negativeStyle, 8.0, 0.0, 7},
    };
    for (const Case& c : cases) {
        std::unique_ptr<BillBoard> b = readAt(oldRecord(c.old), c.old.version);
        EXPECT_DOUBLE_EQ(b->getHalfWidth(), c.halfWidth) << c.what;
        EXPECT_NEAR(angleDegrees(*b), c.angle, 1e-9) << c.what;
        EXPECT_EQ(b->getSymbolStyle(), c.style) << c.what;
    }
}

TEST(BillBoardRecord, EveryCutOfTheRecordIsRefusedAndTheNextObjectIsKept)
{
    UnitSystemGuard imperial(false);
    BillBoard b = richBillboard();
    const std::vector<uint8_t> bytes = written(b);
    // Tries each length from nothing up to one byte short of the whole. The cuts also fall inside
    // numbers, strings and the nested records.
    for (size_t n = 0; n < bytes.size(); ++n) {
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
        BillBoard read(nullptr);
        // The reader has to throw rather than return a half-filled billboard that looks complete.
        EXPECT_THROW(read.read(in), baseIOStream::exception) << "cut at " << n;
    }
    // Two tagged billboards on a file stream; the first one's path claims
    // more bytes than its record holds: it is reported and left out, the
    // second reads whole.
    BillboardFileBytes out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    BillBoard first = richBillboard();
    // writeObject puts type and length before the contents. That length is what lets the reader
    // find the second object after a damaged first one.
    first.writeObject(out);
    BillBoard second(nullptr);
    second.setImagePath("second.png");
    second.writeObject(out);
    std::vector<uint8_t> tagged = out.bytes();
    // The path's length field follows the axis, the two parts, the sizes,
    // style and index; it is found by the path's own bytes.
    const std::string path = "people/walker.png";
    // Finds the first occurrence of the path, which belongs to the first billboard.
    const auto at = std::search(tagged.begin(), tagged.end(), path.begin(), path.end());
    ASSERT_NE(at, tagged.end());
    *(at - 4) = 0xF0;
    *(at - 3) = 0xFF;
    // The two changed bytes raise the path's count from 17 to at least 65520, far more than the
    // record holds.
    BillboardFileBytes in(tagged);
    // The watch is set up before the reads, so the message about the damaged object falls within
    // it.
    testing_support::ReportWatch watch;
    std::unique_ptr<lobject> damaged(readObject(in));
    std::unique_ptr<lobject> kept(readObject(in));
    EXPECT_EQ(damaged, nullptr);
    EXPECT_FALSE(watch.added().empty()) << "the damaged record is reported";
    auto* picture = dynamic_cast<BillBoard*>(kept.get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getImagePath(), "second.png");
    // Reading went on at the end of the first record, as given by its length, and not where the
    // error occurred; otherwise the second object would not have come out whole.
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(BillBoardRecord, AnEmptyRecordOfAnEarlierBuildReadsAsANewBillboard)
{
    UnitSystemGuard imperial(false);
    // Earlier builds wrote the record with its type and length only.
    BillboardFileBytes out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    // Writes nothing of its own, so writeObject leaves a record with a type and a length of zero.
    struct Empty : BillBoard {
        Empty() : BillBoard(nullptr) {}
        baseIOStream& write(baseIOStream& stream) override { return stream; }
    } empty;
    empty.writeObject(out);
    BillBoard after(nullptr);
    after.setImagePath("after.png");
    after.writeObject(out);
    BillboardFileBytes in(out.bytes());
    testing_support::ReportWatch watch;
    std::unique_ptr<lobject> first(readObject(in));
    std::unique_ptr<lobject> second(readObject(in));
    auto* read = dynamic_cast<BillBoard*>(first.get());
    ASSERT_NE(read, nullptr);
    // With no contents the reader keeps the values of a new billboard: 1920 high, which is ten
    // feet, 60 on each side and style 7.
    EXPECT_EQ(read->getHeight(), 1920);
    EXPECT_DOUBLE_EQ(read->getHalfWidth(), 60.0);
    EXPECT_EQ(read->getSymbolStyle(), 7);
    auto* next = dynamic_cast<BillBoard*>(second.get());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getImagePath(), "after.png");
    // A record of length zero counts as valid and not as a damaged one, so no message may appear.
    EXPECT_TRUE(watch.added().empty());
}

// --- Values ------------------------------------------------------------------------------------

TEST(BillBoardValues, ANewBillboardIsTenFeetOrThreeMetresSquareAndConvertsBothWays)
{
    {
        UnitSystemGuard imperial(false);
        BillBoard b(nullptr);
        // 1920 sixteenths of an inch are 120 inches, and 60 on each side gives the same width.
        EXPECT_EQ(b.getHeight(), 1920);
        EXPECT_DOUBLE_EQ(b.getHalfWidth(), 60.0);
        EXPECT_NEAR(angleDegrees(b), 90.0, 1e-12);
        EXPECT_EQ(b.getSymbolStyle(), 7);
        EXPECT_EQ(b.getSymbolIndex(), -1);
        EXPECT_EQ(b.getWidthToHeightRatio(), 1.0);
        EXPECT_EQ(b.getTransparencyTolerance(), 0);
        // This is the layer a billboard is drawn on while none of its own has been set.
        EXPECT_EQ(b.getEffectiveLayerId(), LayerID(-27));
        b.setPosition(Location2(4.0, -8.0));
        b.setElevation(32);
        b.convertToMetric(true);
        // An inch counts as 2.5 cm, which keeps the figures round: half width 60 becomes 150, the
        // centre (4, -8) becomes (10, -20), and 1920 sixteenths of an inch become 3000 mm.
        EXPECT_EQ(b.getHeight(), 3000);
        EXPECT_DOUBLE_EQ(b.getHalfWidth(), 150.0);
        EXPECT_EQ(b.getElevation(), 50);
        EXPECT_EQ(b.getPosition(), Location2(10.0, -20.0));
        b.convertToMetric(false);
        // The way back must restore the very same numbers, so the whole-number height and
        // elevation may not drift through rounding.
        EXPECT_EQ(b.getHeight(), 1920);
        EXPECT_DOUBLE_EQ(b.getHalfWidth(), 60.0);
        EXPECT_EQ(b.getElevation(), 32);
        EXPECT_EQ(b.getPosition(), Location2(4.0, -8.0));
    }
    // The imperial guard ended with the block above, so the two guards do not overlap.
    UnitSystemGuard metric(true);
    BillBoard m(nullptr);
    EXPECT_EQ(m.getHeight(), 3000);
    EXPECT_DOUBLE_EQ(m.getHalfWidth(), 150.0);
}

TEST(BillBoardValues, ANegativeHalfWidthTurnsThePictureRound)
{
    UnitSystemGuard imperial(false);
    BillBoard b(nullptr);
    b.setDirectionDegrees(30.0);
    // The half width is the length of the axis and stays positive. The sign goes into the
    // direction instead, 30 + 180 = 210.
    b.setHalfWidth(-12.0);
    EXPECT_DOUBLE_EQ(b.getHalfWidth(), 12.0);
    EXPECT_NEAR(angleDegrees(b), 210.0, 1e-9);
    // The height sets the width by the ratio: round(height × ratio) fine units.
    b.setWidthToHeightRatio(0.5);
    // 161 x 0.5 = 80.5 rounds up to 81 fine units. That is 81 / 16 plan units of width, and half
    // of it on each side.
    b.setHeight(161);
    EXPECT_DOUBLE_EQ(b.getHalfWidth(), 81.0 / 16.0 / 2.0);
}

TEST(BillBoardValues, APickInsideTheHalfWidthCountsAsAHit)
{
    UnitSystemGuard imperial(false);
    BillBoard b(nullptr);
    b.setPosition(Location2(0.0, 0.0));
    b.setHalfWidth(10.0);
    // With distance d from the centre and tolerance t, a pick inside the half width but not within
    // t gives t - t / d: for d = 4 and t = 2 that is 2 - 0.5 = 1.5. The result stays below the
    // tolerance, so it counts as a hit, and it grows with d, so the billboard with the nearer
    // centre wins. Within t the distance itself is returned, which also keeps d = 0 out of the
    // division.
    struct Case {
        Location2 at;
        double tolerance;
        double distance;
    };
    const Case cases[] = {
        {Location2(4.0, 0.0), 2.0, 1.5},   // t - t / d
        {Location2(0.0, -8.0), 4.0, 3.5},  // the same inside, any direction
        {Location2(1.0, 0.0), 2.0, 1.0},   // closer than the tolerance: d
        {Location2(0.0, 0.0), 2.0, 0.0},   // at the centre
        {Location2(12.0, 0.0), 2.0, 12.0}, // beyond the half width: d
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(b.getPickDistance(c.at, c.tolerance), c.distance) << c.at.x << "," << c.at.y;
    }
}

TEST(BillBoardValues, TheRelativePathStartsAtThePictureFolder)
{
    // The folder is recognised as a whole name between two separators and in upper or lower case.
    // The images folder wins where it lies inside a textures folder. A path without such a folder
    // comes back unchanged, as do a longer name like Imagesx and a path that ends at the folder.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Data\\Images\\trees\\oak.png", "\\Images\\trees\\oak.png"},
        {"D:\\lib\\TEXTURES\\bark.jpg", "\\TEXTURES\\bark.jpg"},
        {"C:\\x\\textures\\images\\a.png", "\\images\\a.png"},
        {"C:\\Data\\Imagesx\\oak.png", "C:\\Data\\Imagesx\\oak.png"},
        {"C:\\Images", "C:\\Images"},
        {"oak.png", "oak.png"},
    };
    for (const auto& [path, relative] : cases) {
        BillBoard b(nullptr);
        b.setImagePath(path);
        EXPECT_EQ(b.getRelativeImagePath(), relative) << path;
    }
}

// --- Materials list --------------------------------------------------------------------------------

TEST(BillBoardRows, OnlyPlantLikeStylesAddARowAndItsHeightIsRoundedDown)
{
    UnitSystemGuard imperial(false);
    for (int16_t style = 0; style < 13; ++style) {
        BillBoard b(nullptr);
        // The description is made from the file name: folder and extension go, the double space
        // becomes one, and a capital follows a space as well as a hyphen.
        b.setImagePath("C:\\Pics\\red  maple-tree.png");
        b.setSymbolStyle(style);
        matList list;
        b.addMaterialListItems(list);
        // Styles 0 to 3, 8 and 10 to 12 are listed; 4 to 7 and 9 are not.
        const bool plant = style <= 3 || style == 8 || style >= 10;
        // The size is asserted because front() on an empty list is undefined.
        ASSERT_EQ(list.rows(26).size(), plant ? 1u : 0u) << "style " << style;
        if (plant) {
            EXPECT_EQ(list.rows(26).front().getDescription(), "Red Maple-Tree");
            EXPECT_EQ(list.rows(26).front().getCount(), 1);
        }
    }
    // Without a picture, no row.
    BillBoard none(nullptr);
    // A style that would be listed, so the lack of a path is the only reason for the missing row.
    none.setSymbolStyle(1);
    matList list;
    none.addMaterialListItems(list);
    EXPECT_TRUE(list.rows(26).empty());

    struct Height {
        int32_t height;
        bool metric;
        int32_t listed;
    };
    // In imperial an inch is 16 fine units and a foot 192, and 8 feet are 1536. The height 2384 is
    // 149 inches, above that limit, and drops to 12 x 192 = 2304; 1448 is 90.5 inches, below it,
    // and drops to 90 x 16 = 1440. In metric the unit is the millimetre.
    const Height heights[] = {
        {2384, false, 2304}, // 12'5": whole feet above 8 feet
        {1448, false, 1440}, // 7'6 1/2": whole inches
        {1536, false, 1536}, // 8' exactly
        {1550, false, 1536}, // just above 8 feet
        {1234, true, 1230},  // whole centimetres
    };
    for (const Height& h : heights) {
        EXPECT_EQ(BillBoard::getListedHeight(h.height, h.metric), h.listed) << h.height;
    }
}

// --- Plan symbols ------------------------------------------------------------------------------

namespace {

using Pixels = std::set<std::pair<int32_t, int32_t>>;

// The billboard's plan symbol drawn on a white bitmap (plan units are
// pixels), in normal or single-colour drawing.
Pixels symbolPixels(BillBoard& b, bool singleColor = false, int32_t size = 64)
{
    // A new scene for each drawing, so the returned set holds the pixels of this one alone.
    draw_test::Scene s(size, size);
    s.layers.setLayerDisplayed(BillBoard::kDefaultLayer, true);
    if (singleColor) {
        // Single-colour drawing lasts as long as this object, so the drawing has to happen inside
        // the same block.
        drawingContext::singleColorScope single(s.context, false);
        b.drawObject(s.context);
    } else {
        b.drawObject(s.context);
    }
    return s.target.painted();
}

// Half of 64 as the centre and a half width of 24 keep the symbol within 8 to 56, clear of the
// bitmap's edges, where missing pixels would count as errors.
BillBoard symbolBillboard(int16_t style, double halfWidth = 24.0, double degrees = 90.0)
{
    BillBoard b(nullptr);
    b.setPosition(Location2(32.0, 32.0));
    b.setHalfWidth(halfWidth);
    b.setDirectionDegrees(degrees);
    b.setSymbolStyle(style);
    return b;
}

void addSegment(std::vector<Location2>& samples, const Location2& a, const Location2& b)
{
    // 65 points with both ends included. On the longest line used here, 48 pixels, they lie 0.75
    // apart, closer than the tolerance with which pixels are matched.
    for (int i = 0; i <= 64; ++i) {
        samples.emplace_back(a.x + (b.x - a.x) * i / 64.0, a.y + (b.y - a.y) * i / 64.0);
    }
}

// A counter-clockwise arc about the centre from angle a0 to a1 (radians).
void addArc(std::vector<Location2>& samples, const Location2& c, double r, double a0, double a1)
{
    // Raises the end angle until it lies past the start, so an arc may cross zero. Equal angles
    // give a full circle.
    while (a1 <= a0) {
        a1 += 2.0 * kPi;
    }
    for (int i = 0; i <= 128; ++i) {
        const double a = a0 + (a1 - a0) * i / 128.0;
        samples.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
}

// Every painted pixel lies on the shape and the whole shape is painted,
// within a pixel and a half.
void expectShape(const Pixels& painted, const std::vector<Location2>& samples, const char* what)
{
    ASSERT_FALSE(painted.empty()) << what;
    // The one tolerance for stray pixels; the search for missing parts below allows more.
    const auto near = [](double x, double y, double px, double py) { return std::hypot(x - px, y - py) <= 1.5; };
    int stray = 0;
    // First direction: each painted pixel must lie near some sample. It is tried by its centre and
    // by its corner, since rounding may have gone either way.
    for (const auto& [x, y] : painted) {
        const bool onShape = std::any_of(samples.begin(), samples.end(), [&](const Location2& p) {
            return near(x + 0.5, y + 0.5, p.x, p.y) || near(x, y, p.x, p.y);
        });
        stray += onShape ? 0 : 1;
    }
    // Lines leave their last pixel out, and their ends are rounded to
    // whole pixels first.
    int missing = 0;
    for (const Location2& p : samples) {
        const bool shown = std::any_of(painted.begin(), painted.end(), [&](const std::pair<int32_t, int32_t>& q) {
            return std::hypot(q.first + 0.5 - p.x, q.second + 0.5 - p.y) <= 3.0;
        });
        missing += shown ? 0 : 1;
    }
    // Both counts are needed: a half-drawn symbol has no stray pixels, and a fully filled bitmap
    // has no missing ones.
    EXPECT_EQ(stray, 0) << what << ": pixels off the shape";
    EXPECT_EQ(missing, 0) << what << ": parts of the shape not drawn";
}

void addIMark(std::vector<Location2>& samples, const Location2& c, double r)
{
    // An upright stem as long as the half width, with a bar of half that length at each end. For r
    // = 24 about (32, 32) the stem runs from y = 20 to 44 and the bars from x = 26 to 38.
    addSegment(samples, Location2(c.x, c.y + r / 2), Location2(c.x, c.y - r / 2));
    addSegment(samples, Location2(c.x + r / 4, c.y + r / 2), Location2(c.x - r / 4, c.y + r / 2));
    addSegment(samples, Location2(c.x + r / 4, c.y - r / 2), Location2(c.x - r / 4, c.y - r / 2));
}

// Pixels as rows of '.' and '#'.
std::string asRows(const Pixels& pixels, int32_t size)
{
    // Each row ends with a line break, the last one too, so the text can be compared with a stored
    // file character by character.
    std::string text;
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            text.push_back(pixels.count({x, y}) != 0 ? '#' : '.');
        }
        text.push_back('\n');
    }
    return text;
}

} // namespace

TEST(BillboardSymbols, PeopleVehiclesAndOtherAreACircleWithTheIMark)
{
    UnitSystemGuard imperial(false);
    for (const int16_t style : {int16_t(5), int16_t(6), int16_t(7)}) {
        // The samples are the same for both directions: this symbol does not turn with the
        // picture.
        for (const double degrees : {90.0, 20.0}) {
            BillBoard b = symbolBillboard(style, 24.0, degrees);
            const Location2 c(32.0, 32.0);
            std::vector<Location2> samples;
            // The circle is a little smaller than the half width, 24 x 224 / 256 = 21, while the
            // mark inside is measured from the full 24.
            addArc(samples, c, 24.0 * 224.0 / 256.0, 0.0, 2.0 * kPi);
            addIMark(samples, c, 24.0);
            SCOPED_TRACE(testing::Message() << "style " << style << ", " << degrees << " degrees");
            expectShape(symbolPixels(b), samples, "circle and I mark");
            const std::vector<BillBoard::OutlineArc> arcs = BillBoard::makeOutline(style, c, 24.0, degrees * kPi / 180.0);
            // The outline holds the circle as two arcs. The mark is drawn as lines and does not
            // appear among them.
            ASSERT_EQ(arcs.size(), 2u);
            for (const BillBoard::OutlineArc& arc : arcs) {
                EXPECT_NEAR(arc.centre.distanceTo(c), 0.0, 1e-12);
                EXPECT_NEAR(arc.radius, 21.0, 1e-12);
                EXPECT_FALSE(arc.reversed);
            }
        }
    }
}

TEST(BillboardSymbols, FlowerFourIsSixHalfCirclesOverAHexagon)
{
    UnitSystemGuard imperial(false);
    const Location2 c(32.0, 32.0);
    const double w = 30.0 * kPi / 180.0;
    // 24 x 170 / 256 = 15.9375 is the distance of the hexagon's corners from the centre.
    const double r = 24.0 * 170.0 / 256.0;
    BillBoard b = symbolBillboard(12, 24.0, 30.0);
    std::vector<Location2> samples;
    const std::vector<BillBoard::OutlineArc> arcs = BillBoard::makeOutline(12, c, 24.0, w);
    ASSERT_EQ(arcs.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        // Two neighbouring corners s and e, 60 degrees apart and starting in the facing direction.
        // Such a side is as long as the corner distance, so a half circle over it has half that as
        // its radius, 7.96875.
        const Location2 s(c.x + r * std::cos(w + k * kPi / 3), c.y + r * std::sin(w + k * kPi / 3));
        const Location2 e(c.x + r * std::cos(w + (k + 1) * kPi / 3), c.y + r * std::sin(w + (k + 1) * kPi / 3));
        const Location2 m((s.x + e.x) / 2, (s.y + e.y) / 2);
        const double a0 = std::atan2(s.y - m.y, s.x - m.x);
        // Starting at s and going counter-clockwise by half a turn, the arc bulges away from the
        // centre and ends at e.
        addArc(samples, m, s.distanceTo(m), a0, a0 + kPi);
        EXPECT_NEAR(arcs[size_t(k)].centre.distanceTo(m), 0.0, 1e-9) << k;
        EXPECT_NEAR(arcs[size_t(k)].radius, r / 2.0, 1e-9) << k;
    }
    expectShape(symbolPixels(b), samples, "six half circles");
}

TEST(BillboardSymbols, TheLineShowsThePicturesPlaneWithTicksAndTheTreeABranchStar)
{
    UnitSystemGuard imperial(false);
    const Location2 c(32.0, 32.0);
    {
        // Facing 0 degrees is east, and the line is twice the half width long, from 8 to 56.
        BillBoard b = symbolBillboard(9, 24.0, 0.0);
        std::vector<Location2> samples;
        // The plane runs across the facing direction (east): north-south.
        addSegment(samples, Location2(32, 8), Location2(32, 56));
        // The ticks reach a quarter of the half width to both sides, 32 - 6 to 32 + 6, and lie at
        // the two ends of the line.
        for (const double y : {8.0, 56.0}) {
            addSegment(samples, Location2(26, y), Location2(38, y));
        }
        expectShape(symbolPixels(b), samples, "plane line");
    }
    const auto starSamples = [&](double x) {
        const Location2 centre(x, 32.0);
        const double a = 2.0 * kPi / 11.0;
        // The fraction is dropped, the number is cut to 16 bits and the remainder by 20 picks one
        // of twenty small turns within an arm's spacing: x = 32 gives 12 and x = 39 gives 19.
        // Trees at different places therefore look different, but the same tree keeps its shape.
        const int k = static_cast<int>(static_cast<int16_t>(static_cast<int64_t>(std::trunc(x)))) % 20;
        std::vector<Location2> samples;
        // Eleven arms, each half the half width long, evenly spread after the common turn.
        for (int j = 0; j < 11; ++j) {
            const double phi = a * j + a * k / 20.0;
            const Location2 p(centre.x + std::cos(phi) * 12.0, centre.y + std::sin(phi) * 12.0);
            addSegment(samples, centre, p);
            // Six twigs leave the arm's end at steps of a third of the arm spacing, from one
            // spacing before the arm's direction to two thirds past it. Being 12 long as well,
            // they reach no farther than 24 from the centre.
            for (int m = 0; m < 6; ++m) {
                const double t = phi - a + m * a / 3.0;
                addSegment(samples, p, Location2(p.x + std::cos(t) * 12.0, p.y + std::sin(t) * 12.0));
            }
        }
        return samples;
    };
    for (const double x : {32.0, 39.0}) {
        // Drawn at 70 degrees, though the samples take no direction: the star follows the centre's
        // x and not the facing.
        BillBoard tree = symbolBillboard(0, 24.0, 70.0);
        tree.setPosition(Location2(x, 32.0));
        SCOPED_TRACE(testing::Message() << "x " << x);
        expectShape(symbolPixels(tree, false, 80), starSamples(x), "branch star");
    }
}

TEST(BillboardSymbols, TheBranchStarTurnsByTheCentresXTakenAsSixteenBits)
{
    UnitSystemGuard imperial(false);
    // x and x + 65536 turn the star alike; x far beyond 16 bits draws too.
    BillBoard near = symbolBillboard(0);
    // As a 16-bit number 65541 is 5, the x used here, so both give the same remainder by 20.
    near.setPosition(Location2(5.0, 32.0));
    BillBoard wrapped = symbolBillboard(0);
    wrapped.setPosition(Location2(65541.0, 32.0));
    draw_test::Scene a(64, 64);
    draw_test::Scene b(64, 64);
    a.layers.setLayerDisplayed(BillBoard::kDefaultLayer, true);
    b.layers.setLayerDisplayed(BillBoard::kDefaultLayer, true);
    near.drawObject(a.context);
    // Drawn shifted back by 65536 so that both land on the bitmap.
    wrapped.move(Location3(-65536.0, 0.0, 0.0));
    wrapped.drawObject(b.context);
    EXPECT_EQ(a.target.painted(), b.target.painted());
    BillBoard far = symbolBillboard(0);
    far.setPosition(Location2(1e300, 32.0));
    // No expectation follows: with so large a coordinate the drawing only has to return.
    far.drawObject(a.context);
}

TEST(BillboardSymbols, EveryStyleDrawsItsOwnSymbolAsTheFixtureShowsIt)
{
    UnitSystemGuard imperial(false);
    // Indexed by style. A 0 marks a style drawn from straight lines, for which no outline of arcs
    // is asked.
    const std::vector<size_t> arcCounts = {0, 55, 7, 12, 9, 2, 2, 2, 7, 0, 24, 18, 6};
    std::set<std::string> seen;
    for (int16_t style = 0; style < 13; ++style) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        BillBoard b = symbolBillboard(style, 20.0, 60.0);
        b.setPosition(Location2(24.0, 24.0));
        const Pixels painted = symbolPixels(b, false, 48);
        // An empty drawing would fail here at once instead of as a difference in the fixture.
        ASSERT_FALSE(painted.empty());
        if (arcCounts[size_t(style)] != 0) {
            const std::vector<BillBoard::OutlineArc> arcs =
                BillBoard::makeOutline(style, Location2(32, 32), 20.0, 60.0 * kPi / 180.0);
            EXPECT_EQ(arcs.size(), arcCounts[size_t(style)]);
        }
        const std::string rows = asRows(painted, 48);
        const std::string name = "billboard-style-" + std::to_string(style) + ".txt";
        const std::filesystem::path fixture = std::filesystem::path(OLVARO_TEST_SOURCE_DIR) / "images" / "data" / name;
        // With this variable set, the fixture is rewritten from the present drawing, and the
        // comparison after it cannot fail. A check of the drawing therefore needs it unset, and
        // rewritten files have to be looked at.
        if (std::getenv("OLVARO_WRITE_FIXTURES") != nullptr) {
            testing_support::writeFile(fixture, rows);
        }
        EXPECT_EQ(rows, testing_support::readFile(fixture)) << name;
        // Equal drawings fall together in the set: 13 styles less two for the shared circle and
        // one for the shared plant leave ten.
        seen.insert(rows);
    }
    // People, vehicles and "Other" share one symbol, shrubs and plants
    // another: ten different drawings.
    EXPECT_EQ(seen.size(), 10u);
}

TEST(BillboardSymbols, ABlockIndexPastTheDocumentsListDrawsTheBuiltInStyle)
{
    UnitSystemGuard imperial(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    plan floor(&document);
    BillBoard b = symbolBillboard(4);
    // Drawn before the billboard has a floor, so this is the built-in symbol by which the later
    // drawing is judged.
    const Pixels builtIn = symbolPixels(b);
    b.joinPlan(&floor);
    b.setSymbolIndex(3);
    // No block was added to the list, so index 3 lies past its end. The lookup has to answer null
    // rather than reach outside.
    EXPECT_EQ(b.getSymbolBlock(), nullptr);
    EXPECT_EQ(symbolPixels(b), builtIn);
    b.joinPlan(nullptr);
}

TEST(BillboardSymbols, AFixedPictureShowsItsOrientationLineOnlyInSingleColourAndNeverAsALine)
{
    UnitSystemGuard imperial(false);
    std::vector<Location2> across;
    // Facing east: the orientation line runs north-south through the centre.
    addSegment(across, Location2(32, 8), Location2(32, 56));
    // Counts the rows from 12 to 52, 41 in all, that are painted on the centre line. Column 31 or
    // 32 will do, since the line lies on the border between the two.
    const auto onLine = [&](const Pixels& pixels) {
        int n = 0;
        for (int y = 12; y <= 52; ++y) {
            n += pixels.count({32, y}) != 0 || pixels.count({31, y}) != 0 ? 1 : 0;
        }
        return n;
    };
    BillBoard fixed = symbolBillboard(4, 24.0, 0.0);
    fixed.setFixedOrientation(true);
    // The symbol itself crosses the centre line in some rows, so the count is expected to be low
    // and not zero.
    EXPECT_LT(onLine(symbolPixels(fixed)), 30) << "normal drawing: no line";
    // All 41 rows are painted only when the line runs through without a gap.
    EXPECT_EQ(onLine(symbolPixels(fixed, true)), 41) << "single colour: the line";
    BillBoard turning = symbolBillboard(4, 24.0, 0.0);
    EXPECT_LT(onLine(symbolPixels(turning, true)), 30) << "a turning picture: no line";
    // The plane line style draws its own line and no other.
    BillBoard line = symbolBillboard(9, 24.0, 0.0);
    line.setFixedOrientation(true);
    BillBoard unfixedLine = symbolBillboard(9, 24.0, 0.0);
    // The fixed flag must change nothing for this style, whose own symbol already is the line of
    // the picture's plane.
    EXPECT_EQ(symbolPixels(line, true), symbolPixels(unfixedLine, true));
}

TEST(BillboardSymbols, TheOutlineIsKeptUntilTheNextUpdate)
{
    UnitSystemGuard imperial(false);
    BillBoard b = symbolBillboard(2, 20.0);
    const Pixels small = symbolPixels(b);
    EXPECT_TRUE(b.hasCachedOutline());
    // The setter by itself does not drop the outline, so the next drawing still shows the old
    // size. Whoever changes a value this way has to call update() before drawing again.
    b.setHalfWidth(28.0);
    EXPECT_EQ(symbolPixels(b), small) << "the cached outline";
    b.update();
    EXPECT_FALSE(b.hasCachedOutline());
    const Pixels large = symbolPixels(b);
    EXPECT_NE(large, small);
    // Single-colour drawing keeps no outline.
    BillBoard other = symbolBillboard(2, 20.0);
    // The result is not needed; the call is made for what it leaves, or does not leave, in the
    // billboard.
    symbolPixels(other, true);
    EXPECT_FALSE(other.hasCachedOutline());
}

// --- Prepared pictures of vector 3D views -------------------------------------------------------

namespace {

// Saves a 4 by 4 picture in one colour, written as 0xRRGGBB, and returns its path. A failed save
// is only noted, and the path comes back all the same.
std::string onePicture(const std::string& name, uint32_t colour)
{
    const std::vector<uint32_t> pixels(16, colour);
    const std::string path = (testing_support::makeTempFolder("billboard-cache") / name).string();
    EXPECT_TRUE(savePixelsAsImageFile(4, 4, pixels, path));
    return path;
}

// The cache emptied for the test and emptied again after it.
struct FreshCache {
    // The cache is one instance shared by all tests, so entries and the count of prepared pictures
    // are both reset; otherwise the sizes expected here would depend on which tests ran before.
    FreshCache()
    {
        BillboardImageCache::instance().clear();
        BillboardImageCache::instance().resetPreparedCount();
    }
    ~FreshCache() { BillboardImageCache::instance().clear(); }
};

} // namespace

TEST(BillboardImageCache, TheHundredAndFirstPictureDropsTheLeastRecentlyDrawn)
{
    FreshCache fresh;
    BillboardImageCache& cache = BillboardImageCache::instance();
    // The keys differ in the path alone. The cache stores what it is given under a key and does
    // not look for the file, so these names need not exist.
    const auto key = [](int n) {
        BillboardImageKey k;
        k.path = "picture" + std::to_string(n) + ".png";
        return k;
    };
    const std::string path = onePicture("one.png", 0x00FF00u);
    std::shared_ptr<imageObj> picture = loadImageFile(path, nullptr);
    ASSERT_NE(picture, nullptr);
    // One picture under a hundred keys: the limit counts entries, not different pictures.
    for (int n = 0; n < 100; ++n) {
        cache.store(key(n), picture);
    }
    EXPECT_EQ(cache.size(), 100u);
    // Drawing picture 0 again makes picture 1 the least recent.
    EXPECT_EQ(cache.find(key(0)), picture);
    // This is entry 101, so one has to go. Key 0 was the oldest by storing, but it has just been
    // looked up and key 1 is now last in line.
    cache.store(key(100), picture);
    EXPECT_EQ(cache.size(), 100u);
    EXPECT_TRUE(cache.contains(key(0)));
    EXPECT_FALSE(cache.contains(key(1)));
    EXPECT_TRUE(cache.contains(key(100)));
    // Storing a key again replaces its picture and keeps the count.
    cache.store(key(5), nullptr);
    EXPECT_EQ(cache.size(), 100u);
    // A null here does not mean that the key is unknown, because null was what was stored. Only
    // contains() can tell the two apart.
    EXPECT_EQ(cache.find(key(5)), nullptr);
    EXPECT_TRUE(cache.contains(key(5)));
}

TEST(BillboardImageCache, EachKeyIsPreparedOnceAndOnlyBillboardFacesHaveAPicture)
{
    UnitSystemGuard imperial(false);
    FreshCache fresh;
    BillboardImageCache& cache = BillboardImageCache::instance();
    const std::string path = onePicture("leaf.png", 0x20C040u);
    BillBoard a(nullptr);
    a.setImagePath(path);
    a.setUsesCustomTransparency(true);
    a.setTransparencyTolerance(10);
    // The copy shares path and flag with the first billboard, so only the tolerance can make a
    // second entry.
    BillBoard b(a);
    b.setTransparencyTolerance(20);
    Face faceA(4);
    faceA.setOwner(&a);
    Face faceB(4);
    faceB.setOwner(&b);
    // The first pass fills the cache, the second must be answered from it.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_NE(findBillboardFaceImage(faceA, false), nullptr);
        EXPECT_NE(findBillboardFaceImage(faceB, false), nullptr);
    }
    EXPECT_EQ(cache.size(), 2u) << "one picture, two tolerances: two entries";
    EXPECT_EQ(cache.getPreparedCount(), 2u) << "the second pass prepares nothing";
    // Grey is a key of its own.
    EXPECT_NE(findBillboardFaceImage(faceA, true), nullptr);
    EXPECT_EQ(cache.size(), 3u);

    // A face of another object has no picture; one whose picture does not
    // load is not kept and tried again.
    BillBoard missing(nullptr);
    missing.setImagePath((testing_support::makeTempFolder("billboard-cache") / "none.png").string());
    Face missingFace(4);
    missingFace.setOwner(&missing);
    // The file was never written, so loading fails and null is returned. The unchanged size shows
    // that the failure was not stored, and a file that appears later can still be found.
    EXPECT_EQ(findBillboardFaceImage(missingFace, false), nullptr);
    EXPECT_EQ(cache.size(), 3u);
    // An owner of another class, which has no picture path to look for.
    cadBlock other;
    Face otherFace(4);
    otherFace.setOwner(&other);
    EXPECT_EQ(findBillboardFaceImage(otherFace, false), nullptr);
    // The faces give up their owners before faces and owners are destroyed at the end of the test.
    faceA.setOwner(nullptr);
    faceB.setOwner(nullptr);
    missingFace.setOwner(nullptr);
    otherFace.setOwner(nullptr);
}

TEST(BillboardImageCache, SurfaceBoundsRoundTheProjectedPoints)
{
    Face face(4);
    EXPECT_THROW(getSurfaceBounds(nullptr), std::runtime_error);
    // With no projected points there is nothing to take a smallest or largest value from, and the
    // result is the zero rectangle.
    face.getProjected().clear();
    const IntRect none = getSurfaceBounds(&face);
    EXPECT_EQ(none.left, 0);
    EXPECT_EQ(none.right, 0);
    face.getProjected() = {Location3(10.4, 20.6, 0), Location3(30.5, 20.2, 0), Location3(29.6, 50.5, 0),
                           Location3(9.5, 49.4, 0)};
    // The outermost values are 9.5 and 30.5 across and 20.2 and 50.5 down. They round to the
    // nearest whole number with halves going up: 10, 31, 20 and 51.
    const IntRect r = getSurfaceBounds(&face);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 31);
    EXPECT_EQ(r.bottom, 51);
}

TEST(BillBoard3D, OneUprightFaceStandsOnItsBaseElevationFacingItsDirection)
{
    UnitSystemGuard imperial(false);
    // The geometry is the same for both settings; only the kind of the face tells a fixed picture
    // from one that turns to the viewer.
    for (const bool fixed : {false, true}) {
        BillBoard b(nullptr);
        b.setPosition(Location2(100.0, 50.0));
        b.setDirectionDegrees(90.0);
        b.setHalfWidth(30.0);
        b.setElevation(32);
        b.setFixedOrientation(fixed);
        plan3D model(nullptr, nullptr);
        b.build3DFaces(model);
        ASSERT_EQ(model.getFaces().size(), 1u);
        const Face& face = *model.getFaces().front();
        EXPECT_EQ(face.mKind, fixed ? 113u : 90u);
        EXPECT_TRUE(face.isPictureFace());
        EXPECT_EQ(face.getOwner(), &b);
        EXPECT_EQ(face.getOwnerObject(), &b);
        // Facing +y: the side vector runs to +x. A at the bottom, B at the
        // bottom, B at the top, A at the top.
        const std::vector<Location3>& v = face.getVertices();
        ASSERT_EQ(v.size(), 4u);
        // The half width of 30 goes to both sides of x = 100. The base is 32 / 16 = 2, and the
        // default height of 120 sets the top at 122.
        const Location3 expected[] = {{130, 50, 2}, {70, 50, 2}, {70, 50, 122}, {130, 50, 122}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(v[i].distanceTo(expected[i]), 0.0, 1e-9) << i;
        }
        EXPECT_EQ(face.getFlag(Face::kTwoSided), 1);
        EXPECT_DOUBLE_EQ(b.getBaseElevation(), 2.0);
        // The faces are dropped while the model of this pass is still alive, since the model is
        // destroyed before the billboard.
        b.clearFaces();
    }
}

// --- Dimensions ----------------------------------------------------------------------------------

TEST(BillBoardDimensions, TheCentreIsMeasuredAndTheDistanceStopsAtTheHalfWidth)
{
    UnitSystemGuard imperial(false);
    dimenLine line(nullptr, nullptr);
    // The base runs along the x axis, so the y of a position is its distance from the line.
    line.setBaseSegment(pvector(Location2(0.0, 0.0), Location2(100.0, 0.0)));
    BillBoard b(nullptr);
    b.setHalfWidth(5.0);
    std::vector<dimenMark> marks;
    b.getDimensionMarks(line, marks);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].kind, BillBoard::kCentrePoint);
    // The sign tells the side, negative above the line, and the half width of 5 is taken off the
    // amount: 12 gives -(12 - 5) = -7. Within the half width, the exact limit included, the result
    // is 0 and does not change sign.
    const std::pair<double, double> cases[] = {{12.0, -7.0}, {-12.0, 7.0}, {4.0, 0.0}, {-5.0, 0.0}, {0.0, 0.0}};
    for (const auto& [y, distance] : cases) {
        b.setPosition(Location2(50.0, y));
        EXPECT_EQ(b.getDimensionPoint(BillBoard::kCentrePoint), Location2(50.0, y));
        EXPECT_NEAR(b.distanceToDimensionPoint(line, BillBoard::kCentrePoint), distance, 1e-12) << y;
    }
}

// --- Previews --------------------------------------------------------------------------------------

TEST(BillBoardPreview, UnframedItShowsTheThumbnailAndFramedThePictureInsideItsMargin)
{
    UnitSystemGuard imperial(false);
    const std::filesystem::path folder = testing_support::makeTempFolder("billboard-preview");
    const std::string picture = (folder / "walker.png").string();
    ASSERT_TRUE(savePixelsAsImageFile(8, 8, std::vector<uint32_t>(64, 0xFF0000u), picture));
    const std::string bluePath = (folder / "blue.png").string();
    ASSERT_TRUE(savePixelsAsImageFile(8, 8, std::vector<uint32_t>(64, 0x0000FFu), bluePath));
    std::shared_ptr<imageObj> blue = loadImageFile(bluePath, nullptr);
    ASSERT_NE(blue, nullptr);
    BillBoard b(nullptr);
    b.setImagePath(picture);
    // Returns two pixels: the centre, which shows what is drawn, and one near the left edge, which
    // shows whether a margin was left.
    const auto middle = [&](bool framed) {
        draw_test::Scene s(40, 40);
        b.drawPreview(s.context, IntRect{0, 0, 40, 40}, framed);
        return std::make_pair(s.target.at(20, 20), s.target.at(2, 20));
    };
    // One colour and no transparency asked for: drawn whole (not left out
    // as the colour of its top row).
    EXPECT_EQ(middle(false).first, draw_test::rgb(255, 0, 0));
    // A file with the picture's name and the ending .thm in the same folder serves as its
    // thumbnail. It is blue while the picture is red, so the colour tells which of the two was
    // drawn.
    ASSERT_TRUE(saveImageAsJpeg(*blue, (folder / "walker.thm").string()));
    const auto [thumb, thumbSide] = middle(false);
    // JPEG does not keep colours exactly, so the blue part is only required to be high.
    EXPECT_GT(thumb & 0xFF, 200u) << "the thumbnail";
    EXPECT_NE(thumbSide, draw_test::kWhite);
    const auto [framed, margin] = middle(true);
    EXPECT_EQ(framed, draw_test::rgb(255, 0, 0)) << "framed: the picture itself";
    EXPECT_EQ(margin, draw_test::kWhite) << "the margin";
    // Its transparent colour is left out.
    b.setUsesCustomTransparency(true);
    b.setTransparencyColor(rgbColor(255, 0, 0));
    b.setTransparencyTolerance(10);
    // The whole picture has the transparent colour, so nothing of it is drawn and the white ground
    // shows through.
    EXPECT_EQ(middle(true).first, draw_test::kWhite);
}

TEST(BillBoardPreview, TheAspectRatioOfAPictureFileIsItsWidthOverItsHeight)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("billboard-ratio");
    const std::string wide = (folder / "wide.png").string();
    ASSERT_TRUE(savePixelsAsImageFile(400, 300, std::vector<uint32_t>(400 * 300, 0x808080u), wide));
    EXPECT_DOUBLE_EQ(BillBoard::getImageAspectRatio(wide), 4.0 / 3.0);
    // The ending promises a picture but the contents are text, so loading fails although the file
    // exists.
    testing_support::writeFile(folder / "broken.png", "no picture");
    testing_support::ReportWatch watch;
    // The fallback is a square, a ratio that can still be used in the width calculation; the
    // failure itself is told by one message.
    EXPECT_EQ(BillBoard::getImageAspectRatio((folder / "broken.png").string()), 1.0);
    EXPECT_EQ(watch.countCode(272032174), 1);
}

TEST(BillBoardValues, ATransformTurnsAPictureUnlessItIsFixed)
{
    UnitSystemGuard imperial(false);
    ::transform quarter;
    // The arguments after the centre are cosine and sine, so this is a quarter turn
    // counter-clockwise about the origin.
    quarter.setRotationAbout(Location2(0.0, 0.0), 0.0, 1.0);
    for (const bool fixed : {false, true}) {
        BillBoard b(nullptr);
        b.setPosition(Location2(10.0, 0.0));
        b.setDirectionDegrees(0.0);
        b.setHalfWidth(7.0);
        b.setFixedOrientation(fixed);
        b.transform(quarter);
        if (fixed) {
            // A fixed picture ignores the transform altogether: it keeps its position as well as
            // its direction.
            EXPECT_EQ(b.getPosition(), Location2(10.0, 0.0));
            EXPECT_NEAR(angleDegrees(b), 0.0, 1e-9);
        } else {
            EXPECT_NEAR(b.getPosition().distanceTo(Location2(0.0, 10.0)), 0.0, 1e-12);
            EXPECT_NEAR(angleDegrees(b), 90.0, 1e-9);
        }
        EXPECT_NEAR(b.getHalfWidth(), 7.0, 1e-12);
        // Moving moves even a fixed picture.
        b.move(Location3(1.0, 2.0, 0.0));
        // The shift of (1, 2) is added to where the transform left the picture: (10, 0) becomes
        // (11, 2) when fixed, and (0, 10) becomes (1, 12) otherwise.
        EXPECT_NEAR(b.getPosition().distanceTo(fixed ? Location2(11.0, 2.0) : Location2(1.0, 12.0)), 0.0, 1e-12);
    }
}

TEST(BillboardSymbols, OnlyTheBlockItNamesIsMarkedUsed)
{
    BillBoard b(nullptr);
    // The entries start with a bit already set, to show that marking adds its own bit and keeps
    // what others have noted.
    std::vector<int16_t> usage(3, 0x4);
    b.markUsedBlocks(usage, 0x1);
    EXPECT_EQ(usage, (std::vector<int16_t>{0x4, 0x4, 0x4})) << "no block named";
    b.setSymbolIndex(1);
    b.markUsedBlocks(usage, 0x1);
    // 0x4 combined with 0x1 gives 0x5, and only in the entry of the block named.
    EXPECT_EQ(usage, (std::vector<int16_t>{0x4, 0x5, 0x4}));
    // The list has the indices 0 to 2, so 3 is the first one past it and must be passed over
    // without a write.
    b.setSymbolIndex(3);
    b.markUsedBlocks(usage, 0x2);
    EXPECT_EQ(usage, (std::vector<int16_t>{0x4, 0x5, 0x4})) << "an index past the list";
}

// --- Old record files -----------------------------------------------------------------------------

namespace {

// The text record of a path: its characters and a zero byte, from version
// 300 on after their count.
std::vector<uint8_t> oldTextRecord(const std::string& text, int32_t version)
{
    std::vector<uint8_t> bytes;
    if (version >= kVersionTextCounted) {
        const auto n = static_cast<uint32_t>(text.size());
        for (int i = 0; i < 4; ++i) {
            // The count goes in with its lowest byte first and leaves out the closing zero: for
            // "ab" the bytes are 2, 0, 0, 0, a, b, 0.
            bytes.push_back(static_cast<uint8_t>((n >> (8 * i)) & 0xFF));
        }
    }
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// An old file is a row of records, and readers work on the one that is current. This fixture
// writes such a file, opens it and offers an empty floor to read into.
struct OldRecordFile {
    OldRecordFile() { document.setGenInfo(std::make_unique<genPlanInfo>(&document)); }
    // Opens the bytes as a record file of the version, on its first record.
    void open(const std::string& bytes, int32_t version)
    {
        const auto path = testing_support::makeTempFolder("billboard-records") / "old.pl1";
        testing_support::writeFile(path, bytes);
        ASSERT_GE(file.open(path.string(), 0), 0);
        // Set by hand, since the version steers how the record's contents are read.
        file.setVersion(version);
        int16_t length = 0;
        // Makes the first record the current one, which is where readRecord of the billboard
        // begins.
        ASSERT_NE(file.readRecord(length, false), nullptr);
    }
    // The type of the record after the current one; -1 at the end.
    int nextType()
    {
        int16_t length = 0;
        const uint8_t* next = file.readRecord(length, false);
        // The type is the third byte of a record.
        return next != nullptr ? next[2] : -1;
    }
    Document document;
    // Declared after the document it is built with, so it is also destroyed before it.
    plan floor{&document};
    pictIO file;
};

} // namespace

TEST(BillBoardRecord, AnOldRecordFileGivesThePicturePathAndTheOldestTheWidthOfThePicture)
{
    UnitSystemGuard imperial(false);
    const std::filesystem::path folder = testing_support::makeTempFolder("billboard-old-picture");
    const std::string picture = (folder / "oak.png").string();
    // Twice as wide as high.
    ASSERT_TRUE(savePixelsAsImageFile(40, 20, std::vector<uint32_t>(800, 0x336633u), picture));
    struct Case {
        // The first three fields set up the file and the call; the last two are the expected
        // results.
        int32_t version;
        bool pictureThere;
        bool keepWidth;
        double halfWidth;
        double ratio;
    };
    // The record: 480 high (30 inches), 320 wide (10 inches each side).
    const Case cases[] = {
        {160, true, false, 30.0, 2.0},   // before 168: 2 x 480 wide
        {160, true, true, 10.0, 1.0},    // unless the caller keeps the width
        {160, false, false, 10.0, 1.0},  // a picture not there tells nothing
        {250, true, false, 10.0, 0.75},  // from 168 the stored ratio
        {302, true, false, 10.0, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << (c.keepWidth ? ", width kept" : ""));
        Old o;
        o.version = c.version;
        // The second path names a file that was never written, so the path can be kept but the
        // picture cannot be measured.
        const std::string path = c.pictureThere ? picture : (folder / "gone.png").string();
        std::string bytes;
        material_test::appendRecord(bytes, BillBoard::kType, oldRecord(o));
        // The record of type 18 carries the path and directly follows the billboard. The one of
        // type 77 after it belongs to someone else and shows how far the reader went.
        material_test::appendRecord(bytes, 18, oldTextRecord(path, c.version));
        material_test::appendRecord(bytes, 77, {1, 2});
        OldRecordFile old;
        old.open(bytes, c.version);
        BillBoard* read = BillBoard::readRecord(old.file, old.floor, c.keepWidth);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getImagePath(), path);
        // Once the path has been taken from the following record, nothing is outstanding any more
        // and the flag must be off.
        EXPECT_FALSE(read->hasLegacyPicture());
        EXPECT_EQ(read->getHeight(), 480);
        // The picture is 40 by 20, a ratio of 2. In the first case the width becomes 2 x 480 = 960
        // fine units, or 60 plan units, and so 30 on each side.
        EXPECT_DOUBLE_EQ(read->getHalfWidth(), c.halfWidth);
        EXPECT_DOUBLE_EQ(read->getWidthToHeightRatio(), c.ratio);
        EXPECT_EQ(old.floor.getBillboards(), (std::vector<BillBoard*>{read}));
        EXPECT_EQ(read->getBasePlanPtr(), &old.floor);
        EXPECT_EQ(old.nextType(), 77) << "the record after the path is the next reader's";
    }

    // From 303 the record holds the path, and the next record is left alone.
    Old newer;
    newer.version = 400;
    std::string bytes;
    material_test::appendRecord(bytes, BillBoard::kType, oldRecord(newer));
    material_test::appendRecord(bytes, 18, oldTextRecord(picture, 400));
    OldRecordFile old;
    old.open(bytes, 400);
    BillBoard* read = BillBoard::readRecord(old.file, old.floor);
    ASSERT_NE(read, nullptr);
    // The name comes from the billboard record, not the full path in the record behind it, which
    // would show that too much was read.
    EXPECT_EQ(read->getImagePath(), "oak.png");
    EXPECT_EQ(old.nextType(), 18);
}

TEST(BillBoardRecord, ACutRecordOfAnOldFileIsRefusedAndTheNextRecordIsKept)
{
    UnitSystemGuard imperial(false);
    Old o;
    // At 938 the path is already inside the billboard record, so the cuts can fall in it as well.
    o.version = 938;
    const std::vector<uint8_t> whole = oldRecord(o);
    // Runs from an empty record up to one byte short of the whole.
    for (size_t kept = 0; kept < whole.size(); ++kept) {
        SCOPED_TRACE(kept);
        std::string bytes;
        // The cut record carries its own shorter length, so the file as a whole stays well formed
        // and only the contents end too soon.
        material_test::appendRecord(bytes, BillBoard::kType, std::vector<uint8_t>(whole.begin(), whole.begin() + kept));
        material_test::appendRecord(bytes, 77, {1, 2});
        OldRecordFile old;
        old.open(bytes, 938);
        testing_support::ReportWatch watch;
        EXPECT_EQ(BillBoard::readRecord(old.file, old.floor), nullptr);
        EXPECT_FALSE(watch.added().empty()) << "no message";
        // The billboard may join the floor only after it has been read whole, so a refused one
        // leaves no trace there.
        EXPECT_TRUE(old.floor.getBillboards().empty());
        // The failed read must not run on into the next record, which is still there to be read.
        EXPECT_EQ(old.nextType(), 77);
    }
}
