// Dimension marks and dimension lines in files: the newest layout, the
// older ones, damaged input, and a plan whose walls a line measures saved
// and opened again.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "common/ByteBuilder.h"
#include "common/DimensionDefaultsBytes.h"
#include "common/ReportWatch.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/StreamTestSupport.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "wall/Wall.h"

namespace {

using testing_support::ByteBuilder;
using testing_support::VersionedBytes;
using testing_support::ReportWatch;


// The extension numbers 1, 2 and 6 differ from one another, so a reader that swapped two of them
// would be caught. flag1 is left at its default while flag2 is set, which shows that the two flags
// are stored apart.
dimenMark filledMark()
{
    dimenMark mark;
    mark.kind = 105;
    mark.mPosition = 12.5;
    mark.mDistance = -4.0;
    mark.setPointIndex(2);
    mark.flag2 = 1;
    mark.mLegacySubIndex = 3;
    mark.mPointId = 77;
    mark.mTextOffset = Vector2(3.0, 4.0);
    mark.mExtension.gap = 1.0;
    mark.mExtension.overshoot = 2.0;
    mark.mExtension.length = 6.0;
    mark.mExtension.useDefaults = 0;
    mark.mExtension.extendToObject = 0;
    mark.mExtension.isReference = 1;
    return mark;
}

// Takes the mark by value, so nothing write does can reach the caller's mark. The copy also starts
// with mLegacyOffset at zero, because copying a mark drops that offset.
std::vector<uint8_t> writtenMark(dimenMark mark)
{
    memoryBufferIOStream out;
    mark.write(out);
    return out.bytes();
}

// The start of an old mark: position float, old offset int16 s, distance
// int16, kind byte.
ByteBuilder oldMarkStart(float position, int16_t offset, int16_t distance, uint8_t kind)
{
    // The int16 offset counts steps of 0.03125, so a stored 8 means 0.25. The start is 4 + 2 + 2 +
    // 1 = 9 bytes; what follows it depends on the version, so each caller appends its own tail.
    ByteBuilder b;
    b.f32(position).i16(offset).i16(distance).u8(kind);
    return b;
}

} // namespace

TEST(DimensionMarkStream, TheNewestLayoutComesBackWhole)
{
    const std::vector<uint8_t> bytes = writtenMark(filledMark());
    // The version given here selects the layout read expects, so it has to be one whose layout
    // matches what write produces.
    VersionedBytes in(bytes, 1537);
    dimenMark read;
    read.read(in);
    // Nothing may be left over: in a real file the next record starts where this one stops, so one
    // byte too few or too many would shift everything after it.
    EXPECT_EQ(in.remaining(), 0u);
    // Writing the read mark again and comparing bytes also covers stored fields that have no check
    // of their own below, such as the distance or the overshoot.
    EXPECT_EQ(writtenMark(read), bytes);
    EXPECT_EQ(read.kind, 105);
    EXPECT_EQ(read.mPointIndex, 2);
    EXPECT_EQ(read.flag1, 0);
    EXPECT_EQ(read.flag2, 1);
    EXPECT_EQ(read.mPointId, 77);
    EXPECT_EQ(read.mExtension.isReference, 1);
    EXPECT_DOUBLE_EQ(read.mTextOffset.length, 5.0);
    EXPECT_EQ(dimenMark::kTypeNameStringId, 6051);
    EXPECT_EQ(dimenLine::kTypeNameStringId, 6024);
}

TEST(DimensionMarkStream, OldLayoutsDecodeTheirFields)
{
    UnitSystemGuard units(false);
    // Version 437: the old offset, a one-byte index, one code for owner and
    // record, a byte offset of the number, no extension record.
    {
        // The position is corrected on reading: 10.0 plus the offset 8 * 0.03125 = 0.25 gives the
        // 10.25 expected below. The int16 distance 3 becomes 3.0 without any scaling.
        ByteBuilder b = oldMarkStart(10.0f, 8, 3, 4);
        // Index byte 255 is not an index but sets flag1 and leaves the index 0. The code less one
        // is 1234567: its ten-thousands digit 3 is the owner kind, and the digits around it, 12
        // and 4567, join to record 124567. The last two bytes are signed, so -4 must not be read
        // as 252; with 3 it gives an offset of length 5.
        b.u8(255).i32(1234567 + 1).u8(3).u8(-4);
        VersionedBytes in(b.get(), 437);
        dimenMark mark;
        mark.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_DOUBLE_EQ(mark.mLegacyOffset, 8 * 0.03125);
        EXPECT_DOUBLE_EQ(mark.mPosition, 10.25);
        EXPECT_EQ(mark.mDistance, 3.0);
        EXPECT_EQ(mark.flag1, 1);
        EXPECT_EQ(mark.mPointIndex, 0);
        EXPECT_EQ(mark.mLegacyOwnerKind, 3) << "ten-thousands digit of code - 1";
        EXPECT_EQ(mark.mLegacyRecord, 4567 + 12 * 10000);
        // A damaged code of the lowest value names no record (a negative
        // one), not one wrapped round to the top.
        ByteBuilder damaged = oldMarkStart(10.0f, 8, 3, 4);
        // Decoding starts by taking one from the code. On the lowest int32 that would overflow in
        // 32 bits and could come out as a huge positive record, so the result has to stay
        // negative.
        damaged.u8(255).i32(std::numeric_limits<int32_t>::min()).u8(3).u8(-4);
        VersionedBytes lowest(damaged.get(), 437);
        dimenMark none;
        none.read(lowest);
        EXPECT_EQ(lowest.remaining(), 0u);
        EXPECT_LT(none.mLegacyRecord, 0);
        EXPECT_LE(none.mLegacyOwnerKind, 0);
        // Back to the first mark. The 8 is the same int16 that gave the offset of 0.25: at this
        // version one stored number serves as both the offset and the sub index.
        EXPECT_EQ(mark.mLegacySubIndex, 8);
        EXPECT_DOUBLE_EQ(mark.mTextOffset.length, 5.0);
        EXPECT_EQ(mark.mExtension.useDefaults, 1);
        // The copy loses mLegacyOffset but not its effect, since the quarter was already added to
        // mPosition while reading.
        const dimenMark copy(mark);
        EXPECT_EQ(copy.mLegacyOffset, 0.0) << "a copy keeps no old offset";
        EXPECT_DOUBLE_EQ(copy.mPosition, 10.25);
    }
    // Version 451: index byte 254 is the second flag; references as three
    // numbers.
    {
        ByteBuilder b = oldMarkStart(2.0f, 0, 1, 5);
        // Owner kind 1, record 9 and sub index 2 now stand as separate int32 values, so no digits
        // are taken apart and nothing is subtracted, unlike the packed code of 437.
        b.u8(254).i32(1).i32(9).i32(2).u8(0).u8(0);
        VersionedBytes in(b.get(), 451);
        dimenMark mark;
        mark.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(mark.flag2, 1);
        EXPECT_EQ(mark.flag1, 0);
        EXPECT_EQ(mark.mPointIndex, 0);
        EXPECT_EQ(mark.mLegacyOwnerKind, 1);
        EXPECT_EQ(mark.mLegacyRecord, 9);
        EXPECT_EQ(mark.mLegacySubIndex, 2);
        const std::vector<uint8_t> again = writtenMark(mark);
        // In the newest layout two 8-byte and two 4-byte fields come before the flags, which puts
        // the flags byte at offset 24. Its value 2 means that flag2 takes the second bit while
        // flag1, the first bit, is clear.
        EXPECT_EQ(again[8 + 8 + 4 + 4], 2) << "the flags byte";
    }
    // 552 keeps the default extension; 558 reads gap, overshoot and the
    // default switch only.
    for (const int32_t v : {552, 558}) {
        ByteBuilder b;
        // The distance is a double here and the index a plain int32, so 7 is stored as itself and
        // the flag has a byte of its own instead of the special index values 255 and 254.
        b.f32(1.0f).i16(0).f64(2.0).u8(4).i32(7).u8(1).i32(0).i32(0).i32(-1).u8(0).u8(0);
        if (v >= 553) {
            b.f64(0.5).f64(0.75).u8(0);
        }
        VersionedBytes in(b.get(), v);
        dimenMark mark;
        mark.read(in);
        EXPECT_EQ(in.remaining(), 0u) << v;
        EXPECT_EQ(mark.mPointIndex, 7) << v;
        EXPECT_EQ(mark.flag1, 1) << v;
        // Fields the version does not store must equal those of a newly made extension. Comparing
        // with a fresh object keeps the test right if the defaults change.
        const MarkExtension fresh;
        EXPECT_EQ(mark.mExtension.gap, v >= 553 ? 0.5 : fresh.gap) << v;
        EXPECT_EQ(mark.mExtension.useDefaults, v >= 553 ? 0 : 1) << v;
        EXPECT_EQ(mark.mExtension.length, fresh.length) << v;
        EXPECT_EQ(mark.mExtension.extendToObject, 1) << v;
        EXPECT_EQ(mark.mExtension.isReference, 0) << v;
    }
}

TEST(DimensionMarkStream, PointIdentitiesAndOrder)
{
    dimenMark mark;
    // setPointIndex turns a negative index into 0, so the stored index can be used without a sign
    // check.
    mark.setPointIndex(-3);
    EXPECT_EQ(mark.mPointIndex, 0);

    Wall first;
    Wall second;
    dimenMark a;
    a.object = &first;
    a.kind = 4;
    dimenMark b = a;
    EXPECT_TRUE(a.sameAs(b));
    b.object = &second;
    EXPECT_FALSE(a.sameAs(b)) << "the same point of another object";
    b.object = &first;
    b.mPointId = 1;
    EXPECT_FALSE(a.sameAs(b)) << "another point id";
    b.mPointId = 0;
    b.mPosition = 1.0;
    // With everything else equal the smaller position comes first. The order must be strict, so a
    // mark is not less than itself; sorting algorithms such as std::sort rely on that.
    EXPECT_TRUE(dimenMarkLess(a, b));
    EXPECT_FALSE(dimenMarkLess(b, a));
    EXPECT_FALSE(dimenMarkLess(a, a));

    dimenMark cabinetPoint;
    // No object is attached here, so isCentreMark has to decide from the kind alone.
    cabinetPoint.kind = 401;
    EXPECT_TRUE(cabinetPoint.isCentreMark());
    EXPECT_FALSE(a.isCentreMark()) << "a wall's point";
}

TEST(DimensionMarkStream, OldMarkArraysRefuseDamage)
{
    ByteBuilder mark;
    // One mark of the version 900 layout, 70 bytes with the line below. Its last ten bytes are a
    // double and two single bytes, which matters for the cut made further down.
    mark.f64(1.0).i16(0).f64(2.0).i32(4).i32(0).u8(0).i32(0).i32(0).i32(-1).i16(0).i16(0).f64(0.5).f64(0.75).u8(0);
    mark.f64(3.0).u8(1).u8(0);
    {
        ReportWatch watch;
        ByteBuilder b;
        // A count of zero is reported as a failed check and yields an empty array, so a caller
        // should ask for the array when marks are known to follow.
        b.i32(0);
        VersionedBytes in(b.get(), 900);
        EXPECT_TRUE(readLegacyMarkArray(in).empty());
        EXPECT_EQ(watch.count("numItems > 0"), 1);
    }
    {
        ReportWatch watch;
        ByteBuilder b;
        b.i32(2).append(mark).append(mark);
        VersionedBytes in(b.get(), 900);
        EXPECT_EQ(readLegacyMarkArray(in).size(), 2u);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(watch.countCode(272030113), 0);
    }
    {
        // A count beyond what the record can hold.
        ReportWatch watch;
        ByteBuilder b;
        // A million marks are announced but 70 bytes follow. The whole array is refused, including
        // the one mark that could have been read.
        b.i32(1000000).append(mark);
        VersionedBytes in(b.get(), 900);
        EXPECT_TRUE(readLegacyMarkArray(in).empty());
        EXPECT_EQ(watch.countCode(272030113), 1);
    }
    {
        // The second mark cut short: the first is kept.
        ReportWatch watch;
        ByteBuilder b;
        b.i32(2).append(mark).append(mark);
        std::vector<uint8_t> cut = b.get();
        // Dropping five bytes takes the second mark's two closing bytes and three bytes of its
        // last double. Unlike an impossible count, this damage costs just the mark it falls in.
        cut.resize(cut.size() - 5);
        VersionedBytes in(cut, 900);
        EXPECT_EQ(readLegacyMarkArray(in).size(), 1u);
        EXPECT_EQ(watch.countCode(272030113), 1);
    }
}

namespace {

// A line of two marks at 0 and 10 along (0, 5) to (10, 5).
std::unique_ptr<dimenLine> twoMarkLine()
{
    // The first mark keeps its default position 0, so the marks stand in order of position and sit
    // exactly on the ends of the segment, which is 10 long.
    auto line = std::make_unique<dimenLine>(nullptr, nullptr);
    line->setBaseSegment(pvector(Location2(0, 5), Location2(10, 5)));
    line->setDimensionKind(1);
    dimenMark first;
    first.kind = 104;
    dimenMark second;
    second.kind = 105;
    second.mPosition = 10.0;
    line->getMarks() = {first, second};
    line->setExtensionLength(5.0);
    line->setTextSize(40);
    line->mArrowStyle = 13;
    return line;
}

std::vector<uint8_t> writtenLine(dimenLine& line)
{
    memoryBufferIOStream out;
    line.write(out);
    return out.bytes();
}

} // namespace

TEST(DimensionLineStream, ALineComesBackFromTheNewestLayout)
{
    std::unique_ptr<dimenLine> line = twoMarkLine();
    // A line with fewer than two marks has no distance to show, so a plan should ask this before
    // writing a line.
    EXPECT_TRUE(line->isWrittenAsRecord());
    const std::vector<uint8_t> bytes = writtenLine(*line);
    VersionedBytes in(bytes, 1537);
    dimenLine read(nullptr, nullptr);
    read.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(writtenLine(read), bytes);
    EXPECT_EQ(read.getMarks().size(), 2u);
    EXPECT_EQ(read.getMarks()[1].kind, 105);
    EXPECT_EQ(read.getDimensionKind(), 1);
    EXPECT_DOUBLE_EQ(read.getLength(), 10.0);
    EXPECT_EQ(read.getBaseSegment().getStart(), Location2(0, 5));
    EXPECT_EQ(read.getTextSize(), 40);
    EXPECT_EQ(read.mArrowStyle, 13);
    EXPECT_EQ(read.getExtensionLength(), 5.0);

    // One mark, or a line of the edit's own kinds, is not written.
    line->getMarks().pop_back();
    EXPECT_FALSE(line->isWrittenAsRecord());
    // The two kinds that kindIsTransient accepts; two marks are not enough to get such a line
    // written.
    for (const int16_t kind : {int16_t(5), int16_t(6)}) {
        std::unique_ptr<dimenLine> transient = twoMarkLine();
        transient->setDimensionKind(kind);
        EXPECT_FALSE(transient->isWrittenAsRecord()) << kind;
    }
}

TEST(DimensionLineStream, OlderLayoutsTakeTheirLineAndArrowFields)
{
    // Version 1400: the 2D line as start and unit direction with length,
    // the layer after the kind, arrows and number height in the old place,
    // the colour after them.
    ByteBuilder b;
    // The identity comes first at this version. The version 334 records in the next test begin
    // directly with the line.
    b.i32(-1);
    // Start (1, 2), direction (0, 1) and length 8, so the line runs to (1, 10).
    b.f64(1.0).f64(2.0).f64(0.0).f64(1.0).f64(8.0);
    b.i16(1).i32(5);
    // The mark count is an int32 here; zero keeps the record free of marks so the fields after it
    // can be checked alone.
    b.i32(0);
    // Bit 0x80 is dropped on reading and the remaining bits are kept, so 0x81 becomes 0x01.
    b.u8(0x81);
    b.u8(5).i16(24).i16(32);
    b.u8(9).u8(8).u8(7);
    // The extension length, then the layer number. That number is separate from mLayer: 3 here
    // against the 5 stored after the kind.
    b.f64(6.0).i16(3);
    VersionedBytes in(b.get(), 1400);
    dimenLine read(nullptr, nullptr);
    read.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(read.getBaseSegment().getStart(), Location2(1, 2));
    EXPECT_DOUBLE_EQ(read.getLength(), 8.0);
    EXPECT_EQ(read.mLayer, 5);
    EXPECT_EQ(read.mArrowStyle, 5) << "not renumbered at 1400";
    EXPECT_EQ(read.mArrowSize, 24);
    EXPECT_EQ(read.getTextSize(), 32);
    EXPECT_TRUE(read.mArrowColor.colour == rgbColor(9, 8, 7));
    EXPECT_FALSE(read.mArrowColor.isByLayer());
    EXPECT_EQ(read.getFlags(), 0x01) << "always-shown cleared";
    EXPECT_EQ(read.getExtensionLength(), 6.0);
    EXPECT_EQ(read.getLayerNumber(), 3);
}

TEST(DimensionLineStream, OldArrowStylesAreRenumbered)
{
    // Only the arrow fields of a version 300-334 line differ: the line is
    // read up to them from a version 334 record without marks.
    struct Case {
        uint8_t stored;
        uint8_t style;
    };
    // Styles 0 and 1 keep their numbers, 2 and 3 move up by one and 5 moves up by two. The value
    // 255 passes through unchanged instead of being shifted or wrapped.
    for (const Case c : {Case{5, 7}, Case{3, 4}, Case{0, 0}, Case{1, 1}, Case{255, 255}, Case{2, 3}}) {
        SCOPED_TRACE(int(c.stored));
        ByteBuilder line;
        line.f64(1.0).f64(2.0).f64(0.0).f64(1.0).f64(8.0);
        line.i16(1).u8(5);       // kind, then a one-byte layer before 900
        line.i16(0);             // old mark count: the marks follow in records
        line.u8(0);              // spare byte before 633
        line.u8(0x01);           // flags
        line.zeros(8);           // skipped before 552
        line.u8(c.stored).i16(24).i16(32); // style, size, number height
        line.u8(1).u8(2).u8(3);  // colour
        VersionedBytes in(line.get(), 334);
        dimenLine read(nullptr, nullptr);
        read.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(read.mArrowStyle, c.style);
    }
}

TEST(DimensionLineStream, ADamagedMarkCountIsAStreamCode)
{
    std::unique_ptr<dimenLine> line = twoMarkLine();
    std::vector<uint8_t> bytes = writtenLine(*line);
    // The count stands after the identity, the attribute part, the line,
    // its perpendicular and the kind.
    memoryBufferIOStream part;
    line->writeDimensionPart(part);
    // 4 bytes of identity, the attribute part, 48 for the line, 24 for its perpendicular and 2 for
    // the int16 kind. The attribute part is written on its own to measure it, so the offset
    // follows if that part changes size; the other sizes must be adjusted by hand when the layout
    // changes.
    const size_t countAt = 4 + part.bytes().size() + 48 + 24 + 2;
    // One count is far larger than the record and one is negative; converted to an unsigned size,
    // -2 would become enormous, so both have to be refused before room is made for marks.
    for (const int32_t count : {1000000, -2}) {
        std::vector<uint8_t> damaged = bytes;
        std::memcpy(&damaged[countAt], &count, sizeof count);
        VersionedBytes in(damaged, 1537);
        dimenLine read(nullptr, nullptr);
        // Here a bad count ends the read with a stream code, whereas readLegacyMarkArray reports
        // the damage and returns an empty array.
        EXPECT_EQ(stream_test::errorCodeOf([&] { read.read(in); }), baseIOStream::kBadData) << count;
    }
    // A cut mark.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(countAt + 4 + 20));
    VersionedBytes in(cut, 1537);
    dimenLine read(nullptr, nullptr);
    EXPECT_NE(stream_test::errorCodeOf([&] { read.read(in); }), -1);
}

TEST(DimensionLineStream, APlanWithTwoWallsAndAMeasuringLineSavesTheSameBytesAgain)
{
    UnitSystemGuard units(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    auto* left = new Wall;
    left->setReferenceLine(pvector(Location2(0, 0), Location2(0, 100)));
    auto* right = new Wall;
    right->setReferenceLine(pvector(Location2(120, 0), Location2(120, 100)));
    floor.addObject(left);
    floor.addObject(right);
    // The marks have to find their walls again after reading, and a pointer cannot be stored, so
    // each wall needs an identity in the document. Adding it to the floor provides that.
    ASSERT_TRUE(left->hasManager());
    std::unique_ptr<dimenLine> line = twoMarkLine();
    line->getMarks()[0].object = left;
    line->getMarks()[1].object = right;
    // Both steps are needed: setPlan tells the line which plan it belongs to, while the plan's
    // list is what gets saved with the floor.
    line->setPlan(&floor);
    floor.getDimensionList().push_back(line.release());

    stream_test::FileBytesStream out({});
    document.write(out);
    Document reopened;
    stream_test::FileBytesStream in(out.bytes());
    reopened.read(in);
    plan* back = reopened.getFloorPlan(1);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->getDimensionList().size(), 1u);
    auto* read = dynamic_cast<dimenLine*>(back->getDimensionList().front());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getMarks().size(), 2u);
    // The cast gives null both for a mark that found no object and for one that found something
    // other than a wall, so one check covers both failures.
    auto* first = dynamic_cast<Wall*>(read->getMarks()[0].object);
    auto* second = dynamic_cast<Wall*>(read->getMarks()[1].object);
    ASSERT_NE(first, nullptr) << "the marks name the walls read";
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(read->getBasePlanPtr(), back);

    // The line writes the bytes it was read from; the floor, with its walls
    // and the line, settles after one rewrite.
    EXPECT_EQ(writtenLine(*read), writtenLine(*dynamic_cast<dimenLine*>(floor.getDimensionList().front())));
    stream_test::FileBytesStream again({});
    reopened.write(again);
    // The second reading is compared with the first, not with the floor built in memory, because
    // the first save may still change how the floor is stored.
    Document twice;
    stream_test::FileBytesStream secondRead(again.bytes());
    twice.read(secondRead);
    ASSERT_NE(twice.getFloorPlan(1), nullptr);
    EXPECT_EQ(stream_test::fileBytesOf(*twice.getFloorPlan(1)), stream_test::fileBytesOf(*back));
}

TEST(DimensionLineKinds, GroupsAndCreationModes)
{
    struct Group {
        int16_t kind;
        bool transient;
        bool elevation;
        bool horizontal;
        bool vertical;
    };
    // Kinds 12 to 14 are the elevation versions: 13 is also horizontal like 3, and 14 vertical
    // like 4. Kind 12 is neither, so it is not axis-locked.
    for (const Group g : {Group{0, false, false, false, false}, Group{3, false, false, true, false},
                          Group{4, false, false, false, true}, Group{5, true, false, false, false},
                          Group{6, true, false, false, false}, Group{12, false, true, false, false},
                          Group{13, false, true, true, false}, Group{14, false, true, false, true}}) {
        SCOPED_TRACE(g.kind);
        EXPECT_EQ(dimenLine::kindIsTransient(g.kind), g.transient);
        EXPECT_EQ(dimenLine::kindIsElevation(g.kind), g.elevation);
        EXPECT_EQ(dimenLine::kindIsHorizontal(g.kind), g.horizontal);
        EXPECT_EQ(dimenLine::kindIsVertical(g.kind), g.vertical);
        EXPECT_EQ(dimenLine::kindIsAxisLocked(g.kind), g.horizontal || g.vertical);
    }
    struct Mode {
        int32_t mode;
        int16_t kind;
        bool unlabelled;
    };
    for (const Mode m : {Mode{0, 1, false}, Mode{2, 9, true}, Mode{5, 11, true}, Mode{6, 12, false}}) {
        SCOPED_TRACE(m.mode);
        dimenLine line(nullptr, nullptr);
        // Starting from kind 1 means that 9, 11 and 12 can come from nowhere but the mode.
        line.setDimensionKind(1);
        line.applyCreationMode(m.mode, nullptr);
        EXPECT_EQ(line.getDimensionKind(), m.kind);
        EXPECT_EQ((line.getFlags() & dimenLine::kFlagNoThicknessNumbers) != 0, m.unlabelled);
    }
}

TEST(DimensionLineStream, ADamagedLineInAPlanIsSkippedAndTheWallsAroundItAreKept)
{
    UnitSystemGuard units(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    auto* left = new Wall;
    left->setReferenceLine(pvector(Location2(0, 0), Location2(0, 100)));
    auto* right = new Wall;
    right->setReferenceLine(pvector(Location2(120, 0), Location2(120, 100)));
    floor.addObject(left);
    floor.addObject(right);
    std::unique_ptr<dimenLine> line = twoMarkLine();
    line->getMarks()[0].object = left;
    line->getMarks()[1].object = right;
    line->setPlan(&floor);
    // The list takes the pointer over, but the test still needs the line afterwards to find its
    // bytes in the saved file.
    auto* held = line.release();
    floor.getDimensionList().push_back(held);
    const std::vector<uint8_t> lineBytes = writtenLine(*held);
    stream_test::FileBytesStream out({});
    document.write(out);
    std::vector<uint8_t> file = out.bytes();

    // The line's own bytes stand once in the file; its mark count is made
    // far larger than the file.
    const auto at = std::search(file.begin(), file.end(), lineBytes.begin(), lineBytes.end());
    ASSERT_NE(at, file.end());
    // A second match would leave it open which copy belongs to the line, and the damage could land
    // in unrelated data.
    ASSERT_EQ(std::search(at + 1, file.end(), lineBytes.begin(), lineBytes.end()), file.end());
    memoryBufferIOStream part;
    held->writeDimensionPart(part);
    // The same offset inside the record as in the damaged count test, moved by the place where the
    // line starts in the file.
    const size_t countAt = static_cast<size_t>(at - file.begin()) + 4 + part.bytes().size() + 48 + 24 + 2;
    const int32_t huge = 1000000;
    std::memcpy(&file[countAt], &huge, sizeof huge);

    ReportWatch watch;
    Document reopened;
    stream_test::FileBytesStream in(file);
    reopened.read(in);
    plan* back = reopened.getFloorPlan(1);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->getDimensionList().empty()) << "the damaged line is left out";
    std::vector<lobject*> objects;
    back->visitObjects(objects);
    // Walls are counted by their type, so whatever else visitObjects collects does not affect the
    // result.
    const auto walls = std::count_if(objects.begin(), objects.end(),
                                     [](const lobject* object) { return dynamic_cast<const Wall*>(object) != nullptr; });
    EXPECT_EQ(walls, 2) << "the objects around it are kept";
    // Read alone, such a line fails with a stream code. Read as part of a plan, the failure stays
    // with that line: it becomes one report and reading goes on with the next object.
    EXPECT_EQ(watch.countCode(272030113), 1) << "the damage is reported";
}
