// The box behaviour: defaults, stored forms of every version, reshaping,
// hits and drawing.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/BoxInterface.h"
#include "cad/CadRect.h"
#include "dimensions/dimenLine.h"
#include "document/baseIOStream.h"
#include "model/FindInfo.h"
#include "model/fillStyle.h"
#include "CadStreamBytes.h"
#include "HitTestSupport.h"
#include "RecordingContext.h"

using cad_test::Bytes;
using cad_test::CadPart;
using cad_test::cadPart;
using cad_test::RecordingContext;

namespace {

// The smallest concrete box: it adds a type number and a clone and leaves the rest to
// BoxInterface, so the tests below exercise the base behaviour. 33 is a number that both
// isBoxInterfaceType and isSimpleBoxType accept, as TypeLists checks.
class TestBox : public BoxInterface {
public:
    // Must be spelled out, because declaring the copy constructor below suppresses the implicit
    // default one.
    TestBox() = default;
    TestBox(const TestBox&) = default;
    int16_t which() const override { return 33; }
    // The copy is a plain new object, so whoever calls clone has to delete it.
    lobject* clone() const override { return new TestBox(*this); }
};

// Compares each coordinate on its own with an absolute tolerance of 1e-12, because end points and
// corners are computed from a direction and a length and may differ in the last bits. Both checks
// are non-fatal, so a failure in x still lets y be reported.
void expectPointInBoxInterface(const Location2& got, double x, double y, const char* what)
{
    EXPECT_NEAR(got.x, x, 1e-12) << what;
    EXPECT_NEAR(got.y, y, 1e-12) << what;
}

// A box record of a version before 1413: the CAD part with the axis in
// front, then what follows it.
std::vector<uint8_t> oldBox(int32_t version, uint32_t legacyWord, const std::vector<uint8_t>& after)
{
    CadPart part;
    part.legacyWord = legacyWord;
    // The axis starts at (1, 2), points along (0, 1) and is 6 long, so a box read from this record
    // must end at (1, 8). OldFillForms relies on these numbers.
    part.leadingGeometry = Bytes().segment(version, 1, 2, 0, 1, 6).get();
    return Bytes().append(cadPart(version, part)).append(after).get();
}

} // namespace

// A new box has an axis of length 0 and a width of 1. The two left corners therefore coincide at y
// = 0.5 and the two right ones at y = -0.5. The corner order fixed here, left-start, left-end,
// right-end, right-start, is the one the later tests index by.
TEST(BoxInterface, Defaults)
{
    const TestBox box;
    expectPointInBoxInterface(box.getPosition(), 0, 0, "position");
    const std::array<Location2, 4> corners = box.getCorners();
    expectPointInBoxInterface(corners[0], 0, 0.5, "left-start");
    expectPointInBoxInterface(corners[1], 0, 0.5, "left-end");
    expectPointInBoxInterface(corners[2], 0, -0.5, "right-end");
    expectPointInBoxInterface(corners[3], 0, -0.5, "right-start");
    EXPECT_EQ(box.getWidth(), 1.0);
    EXPECT_EQ(box.getCornerRadius(), 0.0);
    EXPECT_EQ(int(box.getBoxFlags()), int(BoxInterface::kBoxShowOutline));
    EXPECT_FALSE(box.isFilled());
    EXPECT_EQ(box.getFill().getFourth(), 1);
}

TEST(BoxInterface, RoundTripAtTheNewestVersion)
{
    TestBox box;
    // The offset is (3, 4), so the length is 5 and the direction (0.6, 0.8). The stored axis is a
    // start, a direction and a length, so the end point is recomputed after reading and gets a
    // tolerance below, while the width and radius come back as exact doubles.
    box.setAxisPoints(Location2(1, 2), Location2(4, 6));
    box.setWidth(3.5);
    box.setCornerRadius(0.25);
    box.setBoxFlags(0xFF); // bits 5-7 are never written
    fillStyle fill;
    fill.setSpacing(12);
    fill.setAngle(45);
    fill.setPattern(3);
    fill.setFourth(7);
    fill.setColor(byLayerColor(rgbColor(10, 20, 30), false));
    fill.setFlags(fillStyle::kFlag0 | fillStyle::kBackgroundColor);
    box.setFill(fill);

    memoryBufferIOStream out;
    box.write(out);
    memoryBufferIOStream in(out.bytes());
    TestBox back;
    // Presets just the three bits that the record doesn't supply. Reading brings in 0x1F and keeps
    // 0xE0, which together give the 0xFF expected below; a read that replaced the whole byte with
    // the stored bits would lose them.
    back.setBoxFlags(0xE0);
    back.read(in);
    // Nothing left over shows that read consumes exactly the bytes write produced. A field missing
    // on one side would shift whatever is stored after the box.
    EXPECT_EQ(in.remaining(), 0u);
    expectPointInBoxInterface(back.getAxis().getStart(), 1, 2, "axis start");
    expectPointInBoxInterface(back.getAxis().getEndPoint(ENDV), 4, 6, "axis end");
    EXPECT_EQ(back.getWidth(), 3.5);
    EXPECT_EQ(back.getCornerRadius(), 0.25);
    EXPECT_EQ(int(back.getBoxFlags()), 0xFF) << "bits 0-4 read, bits 5-7 kept";
    EXPECT_EQ(back.getFill(), fill);
    // The box's own accessors must agree with the fill object: style number is the pattern, field
    // 0 the spacing and field 1 the angle.
    EXPECT_EQ(back.getFillStyleNumber(), 3);
    EXPECT_EQ(back.getFillField0(), 12);
    EXPECT_EQ(back.getFillField1(), 45);
    EXPECT_TRUE(back.getFillFlag0());
}

TEST(BoxInterface, TheThirdFillValueIsThePatternNumber)
{
    struct Case {
        int spacing;
        int angle;
        int pattern;
        bool filled;
    };
    // The first two rows set only the spacing or only the angle and stay unfilled; the third sets
    // only the pattern and is filled. So isFilled depends on the pattern number alone.
    const Case cases[] = {{5, 0, 0, false}, {0, 30, 0, false}, {0, 0, 1, true}, {8, 90, 4, true}};
    for (const Case& c : cases) {
        // In this form the axis follows the CAD part as start (0, 0), direction (1, 0) and length
        // 4, whereas the old records carry it in front. The stream's version is left at its
        // default, so these bytes have to match the layout that default selects.
        const std::vector<uint8_t> bytes = Bytes()
                                               .append(cadPart(1537, CadPart{}))
                                               .f64(0).f64(0).f64(1).f64(0).f64(4) // axis
                                               .f64(2).f64(0).u8(0x10)             // width, radius, flags
                                               .i16(c.spacing).i16(c.angle).i16(c.pattern)
                                               .u8(0).u8(0).u8(0).u8(0).u8(0).i16(1) // colour, flags, fourth
                                               .get();
        memoryBufferIOStream stream(bytes);
        TestBox box;
        box.read(stream);
        EXPECT_EQ(stream.remaining(), 0u);
        EXPECT_EQ(box.isFilled(), c.filled) << c.spacing << " " << c.angle << " " << c.pattern;
        EXPECT_EQ(box.getFillStyleNumber(), c.pattern);
        EXPECT_EQ(box.getFillField0(), c.spacing);
    }
}

TEST(BoxInterface, FlagBytesOfOlderVersions)
{
    struct Case {
        int32_t version;
        uint8_t before; // the flags of the object before reading
        int stored;
        uint8_t after;
    };
    // At 1200 the result is the low four stored bits plus the object's earlier bit 4: stored 0x0A
    // over 0x10 gives 0x1A, and the 0x10 within a stored 0x1F is ignored. At 1363 the stored bit 4
    // replaces the old one, so 0x00 over 0x10 gives 0x00.
    const Case cases[] = {
        {1200, 0x10, 0x00, 0x10}, // bit 4 is not stored yet: it keeps its value
        {1200, 0x00, 0x1F, 0x0F},
        {1200, 0x10, 0x0A, 0x1A},
        {1363, 0x10, 0x00, 0x00}, // from 1363 bit 4 is stored
        {1363, 0x00, 0x13, 0x13},
    };
    for (const Case& c : cases) {
        CadPart part;
        // Both versions are older than 1413, so the axis goes into the CAD part and the bytes
        // after it begin directly with the width and the radius.
        part.leadingGeometry = Bytes().segment(c.version, 0, 0, 1, 0, 2).get();
        const std::vector<uint8_t> bytes = Bytes()
                                               .append(cadPart(c.version, part))
                                               .f64(1).f64(0).u8(c.stored)
                                               .i16(0).i16(0).i16(0).u8(0).u8(0).u8(0).u8(0).u8(0).i16(1)
                                               .get();
        memoryBufferIOStream stream(bytes);
        // Has to come before read, since the stream's version decides which layout and which flag
        // bits are expected.
        stream.setVersion(c.version);
        TestBox box;
        box.setBoxFlags(c.before);
        box.read(stream);
        EXPECT_EQ(stream.remaining(), 0u) << c.version;
        EXPECT_EQ(int(box.getBoxFlags()), int(c.after)) << c.version << " stored " << c.stored;
    }
}

TEST(BoxInterface, OldFillForms)
{
    // Version 927: a flag byte, the two fill values in swapped order, then
    // the pattern number, the colour and a byte for fill flag 0.
    {
        // 0x23 has bits 0, 1 and 5 set. The fill values are stored angle first, so 40 must end up
        // in field 1 and 12 in field 0; the checks below would catch a read that skipped the swap.
        const std::vector<uint8_t> after = Bytes()
                                               .f64(3).f64(0.5)
                                               .u8(0x23)          // flags 0 and 1, legacy flag 3 from bit 5
                                               .i16(40).i16(12)   // angle, spacing
                                               .i16(2)            // pattern
                                               .u8(0).u8(9).u8(8).u8(7).u8(0) // colour and its pad byte
                                               .u8(0x01)          // fill flag 0
                                               .get();
        memoryBufferIOStream stream(oldBox(927, 0, after));
        stream.setVersion(927);
        TestBox box;
        box.read(stream);
        EXPECT_EQ(stream.remaining(), 0u);
        EXPECT_EQ(box.getWidth(), 3.0);
        EXPECT_EQ(box.getCornerRadius(), 0.5);
        EXPECT_EQ(box.getFillStyleNumber(), 2);
        EXPECT_EQ(box.getFillField0(), 12);
        EXPECT_EQ(box.getFillField1(), 40);
        EXPECT_TRUE(box.getFillFlag0());
        EXPECT_EQ(box.getFill().getStoredColor().colour, rgbColor(9, 8, 7));
        EXPECT_EQ(box.getFill().getFourth(), 1) << "the rest keeps its defaults";
        // Bit 5 of the stored 0x23 would set legacy flag 3, but at 927 that flag is taken from the
        // CAD part's legacy word, which is 0 here. Only bits 0 and 1 remain, giving 0x03.
        EXPECT_EQ(int(box.getBoxFlags()) & 0x0F, 0x03) << "legacy flag 3 comes from the legacy word before 945";
        expectPointInBoxInterface(box.getAxis().getEndPoint(ENDV), 1, 8, "axis in front");
    }
    // Version 920: no flag byte; the legacy word gives the flags and fill
    // flag 0, and no separate byte follows the colour.
    {
        const std::vector<uint8_t> after = Bytes()
                                               .f64(3).f64(0.5)
                                               .i16(0).i16(0)
                                               .i16(0x0026) // loop pattern, diagonals, fill flag 0
                                               .i16(5)
                                               .u8(0x01).u8(0).u8(0).u8(0).u8(0)
                                               .get();
        // Two words feed the flags at this version. The record's 0x0026 gives the loop pattern,
        // the diagonals and fill flag 0, while the 0x10 passed here as the CAD part's legacy word
        // gives legacy flag 3. The outline flag in the expected result is already set on a new
        // box.
        memoryBufferIOStream stream(oldBox(920, 0x10, after));
        stream.setVersion(920);
        TestBox box;
        box.read(stream);
        EXPECT_EQ(stream.remaining(), 0u);
        EXPECT_EQ(box.getFillStyleNumber(), 5);
        EXPECT_TRUE(box.getFillFlag0());
        EXPECT_EQ(int(box.getBoxFlags()),
                  int(BoxInterface::kBoxLoopPattern | BoxInterface::kBoxDiagonals | BoxInterface::kBoxLegacyFlag3 |
                      BoxInterface::kBoxShowOutline));
    }
    // Version 899: the radius is a float and the pattern a byte.
    {
        const std::vector<uint8_t> after = Bytes()
                                               .f64(2).f32(0.75f)
                                               .i16(0).i16(0).i16(0)
                                               .u8(6)
                                               .u8(0x01).u8(0).u8(0).u8(0).u8(0)
                                               .get();
        memoryBufferIOStream stream(oldBox(899, 0, after));
        stream.setVersion(899);
        TestBox box;
        box.read(stream);
        EXPECT_EQ(stream.remaining(), 0u);
        // Exact comparison works because 0.75 has the same value as a float and as a double; a
        // radius such as 0.1 would need a tolerance after widening.
        EXPECT_EQ(box.getCornerRadius(), 0.75);
        EXPECT_EQ(box.getFillStyleNumber(), 6);
    }
}

TEST(BoxInterface, TruncatedRecordsFail)
{
    TestBox box;
    box.setAxisPoints(Location2(0, 0), Location2(2, 0));
    memoryBufferIOStream out;
    box.write(out);
    const std::vector<uint8_t>& whole = out.bytes();
    // An empty stream, a cut in the middle and a record short of just its last byte. The last case
    // shows that even the final field is read in full rather than left at its default.
    for (size_t keep : {size_t(0), whole.size() / 2, whole.size() - 1}) {
        memoryBufferIOStream in(std::vector<uint8_t>(whole.begin(), whole.begin() + long(keep)));
        TestBox back;
        try {
            back.read(in);
            // FAIL returns from the test function, so reaching it ends the whole test at the first
            // length that reads without an error. The handler below takes only stream exceptions;
            // any other type would fail the test as uncaught.
            FAIL() << "no stream error at " << keep;
        } catch (const baseIOStream::exception& error) {
            EXPECT_EQ(error.getCode(), baseIOStream::kReadPastEnd);
        }
    }
}

TEST(BoxInterface, TypeLists)
{
    for (int type : {25, 33, 36, 48, 49, 68, 97, 196, 296, 297}) {
        EXPECT_TRUE(isBoxInterfaceType(type)) << type;
    }
    // 295 and 298 sit directly on either side of the accepted pair 296 and 297, so a range check
    // that is off by one would show up here.
    for (int type : {0, 31, 40, 289, 295, 298}) {
        EXPECT_FALSE(isBoxInterfaceType(type)) << type;
    }
    for (int type : {25, 33, 38, 39, 64, 68, 75, 110}) {
        EXPECT_TRUE(isSimpleBoxType(type)) << type;
    }
    // 36 is a box type but not a simple one, so the two predicates can't stand in for each other.
    EXPECT_FALSE(isSimpleBoxType(36));
}

// Without the loop pattern the 4 by 2 box gets an axis running down its middle, from (2, 2) to (2,
// 0), with 4 as the width. With the pattern the axis follows the longer side: (0, 1) to (4, 1) for
// the same box, and (1, 4) to (1, 0) for one 2 wide and 4 high. The last row swaps the corners and
// must give the same box as the first.
TEST(BoxInterface, SetFromCorners)
{
    struct Case {
        uint8_t flags;
        Location2 p;
        Location2 q;
        bool result;
        Location2 start;
        Location2 end;
        double width;
    };
    const Case cases[] = {
        {0, {0, 0}, {4, 2}, true, {2, 2}, {2, 0}, 4},
        {BoxInterface::kBoxLoopPattern, {0, 0}, {4, 2}, true, {0, 1}, {4, 1}, 2},
        {BoxInterface::kBoxLoopPattern, {0, 0}, {2, 4}, true, {1, 4}, {1, 0}, 2},
        {0, {4, 2}, {0, 0}, true, {2, 2}, {2, 0}, 4},
    };
    for (const Case& c : cases) {
        TestBox box;
        box.setBoxFlags(c.flags);
        EXPECT_EQ(box.setFromCorners(c.p, c.q), c.result);
        expectPointInBoxInterface(box.getAxis().getStart(), c.start.x, c.start.y, "start");
        expectPointInBoxInterface(box.getAxis().getEndPoint(ENDV), c.end.x, c.end.y, "end");
        EXPECT_EQ(box.getWidth(), c.width);
    }
    // Corners on one line only move the box.
    TestBox flat;
    flat.setAxisPoints(Location2(0, 0), Location2(2, 0));
    // Both corners have y = 5, so there is no height to build a box from. The call returns false,
    // puts the position at the corners' midpoint (7, 5) and leaves the length at 2.
    EXPECT_FALSE(flat.setFromCorners(Location2(5, 5), Location2(9, 5)));
    expectPointInBoxInterface(flat.getPosition(), 7, 5, "moved");
    EXPECT_EQ(flat.getLength(), 2.0);
}

// Edges count 0 left, 1 end, 2 right, 3 start, and a negative index has 4 added, so -3 means edge
// 1. Even edges change the width and odd ones the length, with a positive offset going outwards.
// Shrinking stops at twice the radius: 4 - 3 = 1 is raised to 2 for radius 1, and 10 - 9 = 1 is
// raised to 3 for radius 1.5.
TEST(BoxInterface, OffsetEdge)
{
    struct Case {
        int32_t edge;
        double offset;
        double radius;
        double width;
        double length;
    };
    // A box 10 long (along +x) and 4 wide.
    const Case cases[] = {
        {0, 1, 0, 5, 10},
        {-4, 1, 0, 5, 10},  // counts from the end: edge 0
        {1, 2, 0, 4, 12},
        {-3, 2, 0, 4, 12},
        {2, -3, 1, 2, 10},  // never below twice the radius
        {3, -9, 1.5, 4, 3},
        {0, 1e-16, 0, 4, 10}, // nearly nothing
    };
    for (const Case& c : cases) {
        // A new box for each row, because offsetEdge changes the box and the expected sizes all
        // start from 10 by 4.
        TestBox box;
        box.setAxisPoints(Location2(0, 0), Location2(10, 0));
        box.setWidth(4);
        box.setCornerRadius(c.radius);
        box.offsetEdge(c.edge, c.offset);
        EXPECT_DOUBLE_EQ(box.getWidth(), c.width) << c.edge << " " << c.offset;
        EXPECT_DOUBLE_EQ(box.getLength(), c.length) << c.edge << " " << c.offset;
    }
    // Edge 0 is the left side: the right side stays.
    TestBox box;
    box.setAxisPoints(Location2(0, 0), Location2(10, 0));
    box.setWidth(4);
    // The width grows from 4 to 6, and to keep the right side at y = -2 the axis itself must shift
    // to y = 1. The left side then lies at 1 + 3 = 4. Widening about the old axis would give 3 and
    // -3 instead.
    box.offsetEdge(0, 2);
    expectPointInBoxInterface(box.getCorners()[3], 0, -2, "right-start stays");
    expectPointInBoxInterface(box.getCorners()[0], 0, 4, "left-start moved out");
}

TEST(BoxInterface, LoopPattern)
{
    CadRect rect;
    rect.setBoxFlags(BoxInterface::kBoxLoopPattern);
    rect.setAxisPoints(Location2(0, 0), Location2(10, 0));
    rect.setWidth(1);
    RecordingContext context;
    rect.drawObject(context);
    ASSERT_EQ(context.arcs.size(), 48u);
    // The loops keep 1/40 clear of each end, which leaves 10 - 2 / 40 = 9.95. Neighbouring centres
    // are 1.5 radii apart, so 48 loops span 47 * 1.5 + 2 = 72.5 radii.
    const double r = 9.95 / 72.5;
    for (size_t i = 0; i < context.arcs.size(); ++i) {
        const auto& arc = context.arcs[i];
        EXPECT_NEAR(arc.radius, r, 1e-12) << i;
        // The turning direction alternates with the side: even loops run clockwise, odd ones
        // counterclockwise.
        EXPECT_EQ(arc.clockwise, i % 2 == 0) << i;
        EXPECT_NEAR(arc.from.distanceTo(arc.centre), r, 1e-12) << i;
        EXPECT_NEAR(arc.to.distanceTo(arc.centre), r, 1e-12) << i;
    }
    // Loops alternate between the two long sides, half a loop apart.
    EXPECT_NEAR(context.arcs[1].centre.x - context.arcs[0].centre.x, 1.5 * r, 1e-12);
    // The side is at y = 0.5; a loop stops 1/40 short of it, and its centre is one radius further
    // in.
    EXPECT_NEAR(context.arcs[0].centre.y, 0.5 - (r + 1.0 / 40.0), 1e-12);
    EXPECT_NEAR(context.arcs[1].centre.y, -0.5 + (r + 1.0 / 40.0), 1e-12);
    // The loops are joined across the box.
    EXPECT_EQ(context.lines.size(), 47u);
    EXPECT_TRUE(context.fills.empty());

    // In single-colour mode the rectangle is drawn as a box.
    RecordingContext single;
    single.setSingleColorMode(true);
    rect.drawObject(single);
    EXPECT_TRUE(single.arcs.empty());
    ASSERT_EQ(single.polygons.size(), 1u) << "the highlight";
    // Four corners with the first repeated at the end to close the outline.
    EXPECT_EQ(single.polygons[0].size(), 5u) << "the closed outline";
}

TEST(BoxInterface, DrawingFillDiagonalsAndOutline)
{
    struct Case {
        double radius;
        bool suppressed;
        size_t fills;
        size_t lines;
    };
    const Case cases[] = {
        {0, false, 1, 2 + 4}, // fill, both diagonals, four sides
        {0, true, 0, 2 + 4},  // diagonals also when fills are suppressed
        {0.5, false, 1, 0},   // a rounded outline has no diagonals; counted below
    };
    for (const Case& c : cases) {
        TestBox box;
        box.setAxisPoints(Location2(0, 0), Location2(10, 0));
        box.setWidth(4);
        box.setCornerRadius(c.radius);
        // A pattern number other than 0 is what makes the box filled; without it no row would
        // record a fill.
        box.setFillStyleNumber(1);
        box.setBoxFlags(BoxInterface::kBoxDiagonals | BoxInterface::kBoxShowOutline);
        RecordingContext context;
        context.setSuppressFills(c.suppressed);
        box.drawObject(context);
        EXPECT_EQ(context.fills.size(), c.fills) << c.radius << " " << c.suppressed;
        // The number of lines in a rounded outline depends on how finely its corners are divided,
        // so that row is checked against getOutlinePoints and its lines value in the table isn't
        // used.
        if (c.radius == 0) {
            EXPECT_EQ(context.lines.size(), c.lines);
            // The diagonal comes first in the recording, ahead of the four sides, which is why
            // index 0 can be checked directly.
            expectPointInBoxInterface(context.lines[0].from, 0, 2, "diagonal from left-start");
            expectPointInBoxInterface(context.lines[0].to, 10, -2, "to right-end");
        } else {
            const size_t points = box.getOutlinePoints().size();
            EXPECT_GT(points, 4u);
            EXPECT_LE(points, 64u);
            // A closed outline has as many lines as points. One more or less would mean that a
            // diagonal was drawn or the outline was left open.
            EXPECT_EQ(context.lines.size(), points) << "only the closed outline";
            // Indexing is valid only because the rounded row doesn't suppress fills. A rounded row
            // with suppressed fills would need a check before this line, as the size comparison
            // above doesn't stop the test.
            EXPECT_EQ(context.fills[0].points.size(), points);
        }
    }
}

TEST(BoxInterface, RoundedOutlineKeepsToTheRadius)
{
    TestBox box;
    box.setAxisPoints(Location2(0, 0), Location2(10, 0));
    box.setWidth(4);
    box.setCornerRadius(1);
    const std::vector<Location2> points = box.getOutlinePoints();
    // Each corner takes at least 13 points, from index 1 to 13 for the first, which makes 52 with
    // the starting point in front of them. It is an ASSERT because the fixed indexes below would
    // otherwise read past the end.
    ASSERT_GE(points.size(), 53u);
    expectPointInBoxInterface(points[0], 0, -1, "start side, right point first");
    expectPointInBoxInterface(points[1], 0, 1, "then the left point");
    expectPointInBoxInterface(points[13], 1, 2, "after the first corner: on the left side");
    // Each centre lies one radius in from both of its sides, such as (0 + 1, 2 - 1) for the
    // left-start corner.
    const Location2 centres[4] = {{1, 1}, {9, 1}, {9, -1}, {1, -1}};
    for (const Location2& p : points) {
        // Every point lies on the rectangle or on a corner circle.
        bool onCorner = false;
        for (const Location2& c : centres) {
            onCorner = onCorner || std::fabs(p.distanceTo(c) - 1.0) < 1e-9;
        }
        // The sides are tested as endless lines and the corners as full circles, so this catches
        // points off the shape but not points on the wrong stretch of it. The three fixed points
        // above pin down the order.
        const bool onSide = std::fabs(std::fabs(p.y) - 2.0) < 1e-9 || std::fabs(p.x) < 1e-9 ||
                            std::fabs(p.x - 10.0) < 1e-9;
        EXPECT_TRUE(onCorner || onSide) << p.x << ", " << p.y;
    }
}

TEST(BoxInterface, HitDistanceAndEdges)
{
    struct Case {
        int32_t mode;
        Location2 point;
        double distance;
        int16_t edge;
    };
    // A box 10 long along +x and 4 wide, axis from (0, 0) to (10, 0).
    const Case cases[] = {
        {0, {5, 3}, -1.0, 0},    // outside the left side
        {0, {5, -2.5}, -0.5, 2}, // outside the right side
        {0, {-1, 0}, -1.0, 3},   // before the start side
        {0, {11, 1}, -1.0, 1},   // beyond the end side
        {0, {5, 1.5}, 0.5, 0},   // inside, near the left side
        {3, {5, 0.25}, 0.25, 4}, // inside, nearest the centre line
        {3, {5, 1.5}, 0.5, 0},   // nearer the side than the centre line
    };
    for (const Case& c : cases) {
        TestBox box;
        box.setAxisPoints(Location2(0, 0), Location2(10, 0));
        box.setWidth(4);
        const FindInfoResult result = cad_test::measureHit(box, c.point, 2.0, c.mode);
        EXPECT_NEAR(result.mDistance, c.distance, 1e-12) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(result.mPart, c.edge) << c.point.x << ", " << c.point.y;
    }
}

TEST(BoxInterface, FilledBoxesStayWithinTheTolerance)
{
    TestBox box;
    box.setAxisPoints(Location2(0, 0), Location2(10, 0));
    box.setWidth(8);
    box.setFillStyleNumber(1);
    // The point is on the axis, 4 from the nearest side and so well beyond the tolerance of 1. The
    // filled interior still counts as a hit, reported just under the tolerance so that an object
    // really closer to the point can win over it.
    const FindInfoResult result = cad_test::measureHit(box, Location2(5, 0), 1.0, 2);
    EXPECT_LT(result.mDistance, 1.0);
    EXPECT_GT(result.mDistance, 0.999);
}

TEST(BoxInterface, ResizeAndCorners)
{
    TestBox box;
    box.setAxisPoints(Location2(0, 0), Location2(10, 0));
    box.setWidth(4);
    // Corner 2 lies opposite corner 0, which stays at (0, 2). The box becomes 12 long and 5 wide,
    // from y = 2 down to y = -3, and the drags below work on that size.
    box.moveVertex(2, Location2(12, -3)); // drag the right-end corner
    expectPointInBoxInterface(box.getCorners()[0], 0, 2, "the opposite corner stays");
    expectPointInBoxInterface(box.getCorners()[2], 12, -3, "the dragged corner follows");

    box.dragEdge(0, Location2(-5, 5)); // outside: no rounding
    EXPECT_EQ(box.getCornerRadius(), 0.0);
    box.dragEdge(0, Location2(5, 0)); // deep inside: half the smaller size
    // The smaller side is 5, so the radius is capped at 2.5. Anything larger would make two corner
    // arcs overlap.
    EXPECT_DOUBLE_EQ(box.getCornerRadius(), 2.5);

    TestBox skewed;
    skewed.setAxisPoints(Location2(0, 0), Location2(10, 0));
    skewed.setBoxFlags(BoxInterface::kBoxSkewed);
    skewed.setCornerRadius(1);
    // Each side moves out by 2, so the width goes from the default 1 to 5 and the length from 10
    // to 14. With the skew flag set the corner radius field holds the skew, which must not grow
    // along with the outline.
    skewed.offsetOutline(2);
    EXPECT_EQ(skewed.getCornerRadius(), 1.0) << "a skew stays";
    EXPECT_DOUBLE_EQ(skewed.getWidth(), 5.0);
    EXPECT_DOUBLE_EQ(skewed.getLength(), 14.0);
    // The axis start moves from x = 0 to -2 and the skew of 1 takes the left corner back to -3;
    // half the new width gives y = 2.5.
    expectPointInBoxInterface(skewed.getCorners()[0], -3, 2.5, "left corners move back by the skew");
}

TEST(BoxInterface, DimensionFeatures)
{
    TestBox box;
    box.setAxisPoints(Location2(0, 0), Location2(10, 0));
    box.setWidth(4);
    dimenLine dimension(nullptr, nullptr);
    struct Case {
        pvector base;
        int16_t first;
        size_t count;
    };
    const Case cases[] = {
        {pvector(Location2(0, 5), Location2(10, 5)), 2, 9},  // along the axis: the cross line
        {pvector(Location2(-3, 0), Location2(-3, 4)), 1, 9}, // across: the axis
        {pvector(Location2(0, 0), Location2(3, 4)), 4, 8},   // slanted: sides and corners only
    };
    for (const Case& c : cases) {
        dimension.setBaseSegment(c.base);
        // Starts empty for each direction, so the counts can't include marks from the row before.
        std::vector<dimenMark> marks;
        box.getDimensionMarks(dimension, marks);
        ASSERT_EQ(marks.size(), c.count);
        EXPECT_EQ(marks[0].kind, c.first);
        EXPECT_EQ(marks.back().kind, 107);
    }
    expectPointInBoxInterface(box.getDimensionPoint(1), 0, 0, "the axis");
    expectPointInBoxInterface(box.getDimensionPoint(2), 5, 2, "the cross line starts mid left side");
    // The cross line starts at half the length and half the width: (5, 2).
    expectPointInBoxInterface(box.getDimensionPoint(104), 0, 2, "left-start");
    // Corner kinds go by opposite pairs: 104 and 105 are one diagonal, 106 and 107 the other. They
    // don't follow the order of getCorners, where the same corners have the indexes 0, 2, 3 and 1.
    expectPointInBoxInterface(box.getDimensionPoint(105), 10, -2, "right-end");
    expectPointInBoxInterface(box.getDimensionPoint(106), 0, -2, "right-start");
    expectPointInBoxInterface(box.getDimensionPoint(107), 10, 2, "left-end");
    EXPECT_EQ(BoxInterface::mapHandleKind(2), 4);
    EXPECT_EQ(BoxInterface::mapHandleKind(7), 3);
    EXPECT_EQ(BoxInterface::mapHandleKind(105), 1);
    // Kinds and edge indexes number things differently: 1, 2 and 3 map to 2, 3 and 1. A kind has
    // to go through this function before it is used as an index.
    EXPECT_EQ(BoxInterface::edgeIndexOfKind(1), 2);
    EXPECT_EQ(BoxInterface::edgeIndexOfKind(3), 1);
    EXPECT_EQ(BoxInterface::edgeIndexOfKind(2), 3);
}

TEST(BoxInterface, ScalingAndBounds)
{
    TestBox box;
    box.setAxisPoints(Location2(1, 0), Location2(5, 0));
    box.setWidth(2);
    box.setCornerRadius(0.5);
    BoundingBox before;
    // Called before scaling so that bounds are already cached. Without it the later check couldn't
    // tell a dropped cache from one that was never filled.
    box.addToBounds(nullptr, before);
    EXPECT_EQ(before.minX, 1.0);
    EXPECT_EQ(before.maxY, 1.0);
    // Doubling about the origin moves the axis from 1..5 to 2..10 and doubles the width and the
    // radius as well, so the bounds end at x = 10 and y = 2.
    box.scale(Location2(0, 0), 2.0, 0.0);
    EXPECT_DOUBLE_EQ(box.getWidth(), 4.0);
    EXPECT_DOUBLE_EQ(box.getCornerRadius(), 1.0);
    expectPointInBoxInterface(box.getAxis().getEndPoint(ENDV), 10, 0, "scaled about the centre");
    BoundingBox after;
    box.addToBounds(nullptr, after);
    EXPECT_EQ(after.maxX, 10.0) << "scaling drops the cached bounds";
    EXPECT_EQ(after.maxY, 2.0);
    // The edges count as inside, here at a corner, and the next line gives the two corners in the
    // opposite order with the same effect.
    EXPECT_TRUE(rectContainsPoint(0, 2, 10, -2, Location2(10, 2)));
    EXPECT_TRUE(rectContainsPoint(10, -2, 0, 2, Location2(5, 0)));
    EXPECT_FALSE(rectContainsPoint(0, 2, 10, -2, Location2(10.5, 0)));
}

// The rows use kind 0 for corners, 1 for axis ends and side midpoints, 2 for the centre and 17 for
// the nearest point on a side. (5.5, 0.5) is about 0.71 from the centre and snaps to it, while (7,
// 0) is 2 away and doesn't. In these rows a hit of kind 0 or 1 returns false and shows only as one
// extension line.
TEST(BoxInterface, SnapGeometry)
{
    struct Case {
        int32_t kind;
        Location2 point;
        bool found;
        Location2 result;
        size_t extensions;
    };
    // A box 10 long along +x and 4 wide; the snap radius is 1.
    const Case cases[] = {
        {0, {0.3, -2.2}, false, {}, 1}, // a corner gives only an extension line
        {0, {5, 0}, false, {}, 0},
        {1, {10.2, 0.1}, false, {}, 1}, // the axis end
        {1, {5, 1.6}, false, {}, 1},    // the left side's midpoint
        {2, {5.5, 0.5}, true, {5, 0}, 0},
        {2, {7, 0}, false, {}, 0},
        {17, {3, 2.5}, true, {3, 2}, 0},
        {17, {3, -1.5}, true, {3, -2}, 0},
        {17, {-0.5, 1}, true, {0, 1}, 0}, // the start side
        {17, {10.4, -1}, true, {10, -1}, 0},
        {17, {5, 0}, false, {}, 0},
    };
    TestBox box;
    box.setAxisPoints(Location2(0, 0), Location2(10, 0));
    box.setWidth(4);
    for (const Case& c : cases) {
        // Made anew for each row, as the expected number of extensions is per call.
        SnapExtensionList extensions;
        Location2 result(-1, -1);
        EXPECT_EQ(box.getSnapGeometry(c.kind, c.point, 1.0, extensions, result), c.found)
            << c.kind << " " << c.point.x << ", " << c.point.y;
        // Where false is expected the result isn't checked, so the table leaves that field empty.
        if (c.found) {
            expectPointInBoxInterface(result, c.result.x, c.result.y, "snap point");
        }
        EXPECT_EQ(extensions.size(), c.extensions) << c.kind << " " << c.point.x << ", " << c.point.y;
    }
}
