// Keeping a dimension line's marks: numbers moved off their segments, the
// line scaled, marks made at an object's point, what a mark adds to the
// line's box, how old files name the marked object and marks moved onto a
// replacing object, and the marks old files keep after the line's record.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/CounterTop.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/PolyLineSolid.h"
#include "common/ByteBuilder.h"
#include "common/DimensionDefaultsBytes.h"
#include "common/ReportWatch.h"
#include "dimensions/DimensionBookkeeping.h"
#include "dimensions/DimensionDefaults.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/StreamTestSupport.h"
#include "foundation/transform.h"
#include "shell/TovelView.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "text/specCallout.h"
#include "document/SparsePtrArray.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

using testing_support::ByteBuilder;
using testing_support::ReportWatch;
using testing_support::VersionedBytes;

// A line from (0, 0) along +x with marks at the positions, no objects.
std::unique_ptr<dimenLine> lineWithMarksAt(std::initializer_list<double> positions, double length)
{
    // The marks have no object, so they suit tests of positions and numbers; reattachMarks would
    // treat them as dead.
    auto line = std::make_unique<dimenLine>(nullptr, nullptr);
    line->setBaseSegment(pvector(Location2(0.0, 0.0), Location2(length, 0.0)));
    line->setDimensionKind(dimenLine::kDimenManual);
    for (const double at : positions) {
        dimenMark mark;
        mark.kind = 4;
        mark.mPosition = at;
        // The point lies on the line itself, at the place mPosition describes, so the two agree
        // from the start and can be compared after a move.
        mark.point = Location2(at, 0.0);
        line->getMarks().push_back(mark);
    }
    return line;
}

// Offsets are kept as a unit direction and a length, and turning multiplies them again, so results
// may differ from exact values in the last digits.
void expectAt(const Location2& got, double x, double y)
{
    EXPECT_NEAR(got.x, x, 1e-9);
    EXPECT_NEAR(got.y, y, 1e-9);
}

// A floor of a document in imperial units, with walls that have identities.
struct Floor {
    // Members are built in the order they are declared and destroyed in reverse, so the units are
    // set before the document exists and stay set until it is gone.
    UnitSystemGuard units{false};
    Document document;
    // Points into the document, which owns the plan; it must not be deleted here.
    plan* floor = nullptr;

    Floor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }

    // The wall is handed to the floor and the returned pointer is for use by the test, which must
    // not delete it.
    Wall* addWall(const Location2& from, const Location2& to)
    {
        auto* wall = new Wall;
        wall->setReferenceLine(pvector(from, to));
        floor->addObject(wall);
        return wall;
    }

    door* addDoor(Wall& wall, double along)
    {
        auto* entry = new door(&document);
        entry->setWidth(30.0);
        // The link is made in both directions: the door learns its wall here, and attachOpening
        // enters the door in the wall's opening list. Marks in old files name a door by its
        // ordinal in that list.
        entry->setWall(&wall);
        entry->setPositionAlong(along);
        wall.attachOpening(entry);
        return entry;
    }
};

} // namespace

TEST(DimensionSegmentNumbers, AMovedNumberIsKeptAsItsEndMarksOffsetFromTheSegmentsMiddle)
{
    std::unique_ptr<dimenLine> line = lineWithMarksAt({0.0, 10.0, 30.0}, 30.0);
    // A number that was not moved stands in the middle of its segment: (0 + 10) / 2 = 5 and (10 +
    // 30) / 2 = 20.
    expectAt(line->getSegmentTextPoint(0, 1), 5.0, 0.0);
    expectAt(line->getSegmentTextPoint(1, 2), 20.0, 0.0);

    // The middle of this segment is (20, 0), so the stored offset is (22, 4) - (20, 0) = (2, 4).
    // It goes to mark 2, the segment's end mark, which leaves each mark with at most the number of
    // the segment before it.
    line->setSegmentTextPoint(1, 2, Location2(22.0, 4.0));
    expectAt(line->getSegmentTextPoint(1, 2), 22.0, 4.0);
    const Vector2& offset = line->getMarks()[2].mTextOffset;
    // Vector2 holds a unit direction and a length, so a component is found by multiplying the two.
    EXPECT_NEAR(offset.dx * offset.length, 2.0, 1e-12);
    EXPECT_NEAR(offset.dy * offset.length, 4.0, 1e-12);
    EXPECT_EQ(line->getMarks()[1].mTextOffset.length, 0.0) << "the other segment's number stays";
    // This getter takes the number of the segment rather than two marks; segment 1 lies between
    // marks 1 and 2.
    expectAt(line->getSegmentNumberPosition(1), 22.0, 4.0);

    // Marks out of range: nothing is changed, the getter answers (0, 0).
    line->setSegmentTextPoint(1, 3, Location2(50.0, 50.0));
    line->setSegmentTextPoint(7, 2, Location2(50.0, 50.0));
    expectAt(line->getSegmentTextPoint(1, 2), 22.0, 4.0);
    expectAt(line->getSegmentTextPoint(0, 3), 0.0, 0.0);

    // The number moves with the line when the line is turned a quarter turn
    // about the origin.
    ::transform quarter;
    // The two numbers are the cosine and sine of the angle, 0 and 1 for a quarter turn, which
    // sends (x, y) to (-y, x): the moved number goes from (22, 4) to (-4, 22) and the centred one
    // from (5, 0) to (0, 5).
    quarter.setRotationAbout(Location2(0.0, 0.0), 0.0, 1.0);
    line->transform(quarter);
    expectAt(line->getSegmentTextPoint(1, 2), -4.0, 22.0);
    expectAt(line->getSegmentTextPoint(0, 1), 0.0, 5.0);
}

TEST(DimensionSegmentNumbers, ScalingTheLineScalesItsMarksAndItsOwnSizes)
{
    std::unique_ptr<dimenLine> line = lineWithMarksAt({0.0, 10.0, 30.0}, 30.0);
    line->getMarks()[1].mDistance = -6.0;
    line->setSegmentTextPoint(1, 2, Location2(22.0, 4.0));
    line->setTextSize(25);
    line->mArrowSize = 25;
    // Positions, distances and text offsets all double. The segment's middle goes from 20 to 40
    // and the offset from (2, 4) to (4, 8), which puts the number at (44, 8).
    line->scale(Location2(0.0, 0.0), 2.0, 2.0);
    EXPECT_DOUBLE_EQ(line->getLength(), 60.0);
    EXPECT_DOUBLE_EQ(line->getMarks()[1].mPosition, 20.0);
    EXPECT_DOUBLE_EQ(line->getMarks()[2].mPosition, 60.0);
    EXPECT_DOUBLE_EQ(line->getMarks()[1].mDistance, -12.0);
    expectAt(line->getSegmentTextPoint(1, 2), 44.0, 8.0);
    EXPECT_EQ(line->getTextSize(), 50);
    EXPECT_EQ(line->mArrowSize, 50);

    // Halves are rounded away from zero; sizes that follow the plan stay.
    line->scaleMarks(0.5);
    EXPECT_EQ(line->getTextSize(), 25);
    line->scaleMarks(0.5);
    EXPECT_EQ(line->getTextSize(), 13);
    EXPECT_EQ(line->mArrowSize, 13);
    // Neither size was set on this line, so both follow the plan. Scaling them would turn them
    // into sizes of the line's own, so the marks scale, 10 to 30, and the sizes do not.
    std::unique_ptr<dimenLine> following = lineWithMarksAt({0.0, 10.0}, 10.0);
    following->scaleMarks(3.0);
    EXPECT_EQ(following->getTextSize(), dimenLine::kDefaultTextSize);
    EXPECT_TRUE(following->usesDefaultArrowSize());
    EXPECT_DOUBLE_EQ(following->getMarks()[1].mPosition, 30.0);
}

TEST(DimensionMarkMaking, AMarkAtAWallsPointLiesWhereTheWallPutsItWithThePlansExtension)
{
    Floor f;
    Wall* wall = f.addWall(Location2(120.0, 0.0), Location2(120.0, 100.0));
    DimensionDefaults defaults;
    // The current defaults are fetched first so that the fields not set below go back to the plan
    // unchanged.
    f.floor->getDimensionDefaults(defaults);
    defaults.mExtensionGap = 5.0;
    defaults.mExtensionOvershoot = 6.0;
    defaults.mExtensionLength = 7.0;
    defaults.mExtendToObject = 0;
    f.floor->setDimensionDefaults(defaults);

    dimenLine line(nullptr, nullptr);
    line.setPlan(f.floor);
    line.setBaseSegment(pvector(Location2(0.0, 50.0), Location2(200.0, 50.0)));
    dimenMark made;
    // Position and text offset get values that makeMarkAt has to overwrite; an old number offset
    // must not survive on a newly made mark.
    made.mPosition = -1.0;
    made.mTextOffset = Vector2(3.0, 4.0);
    // After the object and the mark come the point kind, the index, flag1, flag2 and the point id.
    // The line crosses the wall at (120, 50), so the position is 120 from the line's start and the
    // distance is 0.
    ASSERT_TRUE(line.makeMarkAt(*wall, made, 1, -3, true, false, 9));
    EXPECT_EQ(made.getAttachedObject(), wall);
    EXPECT_EQ(made.kind, 1);
    EXPECT_EQ(made.mPointIndex, 0) << "a negative index is kept as 0";
    EXPECT_EQ(made.flag1, 1);
    EXPECT_EQ(made.flag2, 0);
    EXPECT_EQ(made.mPointId, 9);
    EXPECT_DOUBLE_EQ(made.mPosition, 120.0);
    EXPECT_DOUBLE_EQ(made.mDistance, 0.0);
    EXPECT_EQ(made.mTextOffset.length, 0.0);
    EXPECT_EQ(made.mExtension.gap, 5.0);
    EXPECT_EQ(made.mExtension.overshoot, 6.0);
    EXPECT_EQ(made.mExtension.length, 7.0);
    EXPECT_EQ(made.mExtension.extendToObject, 0);
    // The plan's gap, overshoot and length are copied into the mark, yet the mark still counts as
    // following the defaults and not as having settings of its own.
    EXPECT_EQ(made.mExtension.useDefaults, 1);
    EXPECT_EQ(made.mExtension.isReference, 0);

    // A line standing off the wall's end: the point lies beside it.
    dimenLine along(nullptr, nullptr);
    along.setPlan(f.floor);
    // This line runs parallel to the wall, at x = 100 against 120, so the distance is 20. Its sign
    // depends on which side of the line's direction the point lies, and the check leaves that
    // open.
    along.setBaseSegment(pvector(Location2(100.0, -30.0), Location2(100.0, 130.0)));
    dimenMark beside;
    ASSERT_TRUE(along.makeMarkAt(*wall, beside, 1, 0, false, false, 0));
    EXPECT_NEAR(std::fabs(beside.mDistance), 20.0, 1e-9);

    // No point kind, or an object no dimension measures: nothing is made.
    dimenMark untouched;
    // A failed makeMarkAt must leave the mark as it was, so a caller can pass one that is already
    // in use; 42 shows whether anything was written.
    untouched.mPosition = 42.0;
    EXPECT_FALSE(line.makeMarkAt(*wall, untouched, -1, 0, false, false, 0));
    WallVertex vertex;
    EXPECT_FALSE(line.makeMarkAt(vertex, untouched, 1, 0, false, false, 0));
    EXPECT_EQ(untouched.mPosition, 42.0);
}

TEST(DimensionMarkBounds, AMarkAddsItsExtensionLineAndOnElevationsItsCentreSign)
{
    Floor f;
    dimenLine line(nullptr, nullptr);
    line.setBaseSegment(pvector(Location2(0.0, 0.0), Location2(40.0, 0.0)));
    line.setTextSize(64);
    dimenMark mark;
    mark.kind = 400; // a cabinet's centre point
    mark.mPosition = 10.0;
    mark.mDistance = 20.0;
    // With its own settings switched on, the mark uses the gap and overshoot given here instead of
    // the plan's.
    mark.mExtension.useDefaults = 0;
    mark.mExtension.gap = 2.0;
    mark.mExtension.overshoot = 3.0;
    // The mark and the line are complete here, but without a plan the answer is an invalid box, so
    // callers have to test isValid before joining it to another.
    EXPECT_FALSE(mark.getBounds(line).isValid()) << "no plan, no box";

    line.setPlan(f.floor);
    line.setDimensionKind(dimenLine::kDimenManual);
    // The right perpendicular of +x is -y: from 3 past the line to 2 short
    // of the point.
    const BoundingBox plain = mark.getBounds(line);
    EXPECT_DOUBLE_EQ(plain.minX, 10.0);
    EXPECT_DOUBLE_EQ(plain.maxX, 10.0);
    EXPECT_DOUBLE_EQ(plain.minY, -18.0);
    EXPECT_DOUBLE_EQ(plain.maxY, 3.0);

    // The same mark on an elevation line also gets a centre sign, which makes the box larger.
    line.setDimensionKind(dimenLine::kDimenElevation);
    const double h = line.getTextHeight();
    // With a height of zero the sign would add next to nothing and the comparisons below would
    // prove little.
    ASSERT_GT(h, 0.0);
    Location2 c;
    Location2 l;
    mark.getCentreMarkAnchors(line, f.floor, c, l);
    const BoundingBox sign = mark.getBounds(line);
    // The sign reaches one text height to the left of c and to the right of l, and 1.25 heights
    // above c and below l. The min keeps the extension line at x = 10 inside the box when the sign
    // does not reach that far left.
    EXPECT_DOUBLE_EQ(sign.minX, std::min(10.0, c.x - h));
    EXPECT_DOUBLE_EQ(sign.maxX, l.x + h);
    EXPECT_DOUBLE_EQ(sign.maxY, c.y + 1.25 * h);
    EXPECT_DOUBLE_EQ(sign.minY, std::min(-18.0, l.y - 1.25 * h));
    EXPECT_GT(sign.maxY, plain.maxY) << "the sign stands beyond the extension line";

    // Kind 4 on the same elevation line gives the earlier box back, so the sign depends on both
    // the line's kind and the mark's.
    mark.kind = 4;
    EXPECT_EQ(mark.getBounds(line), plain) << "no sign for a mark that is no centre";
}

TEST(DimensionLegacyMarks, OldFilesNameTheObjectByKindAndIndexAndAReplacingWallTakesTheSameOpening)
{
    Floor f;
    Wall* oldWall = f.addWall(Location2(0.0, 0.0), Location2(200.0, 0.0));
    f.addDoor(*oldWall, 40.0);
    door* second = f.addDoor(*oldWall, 140.0);
    // The new wall lies exactly on the old one with doors at the same distances, so a mark that
    // moves over should keep its position.
    Wall* newWall = f.addWall(Location2(0.0, 0.0), Location2(200.0, 0.0));
    f.addDoor(*newWall, 40.0);
    door* newSecond = f.addDoor(*newWall, 140.0);
    ASSERT_EQ(newWall->getOpeningList().size(), 2u);
    // The reattaching below goes by ordinal, so the test first makes sure that ordinal 1 is the
    // door at 140.
    ASSERT_EQ(newWall->getOpeningList()[1], newSecond);

    struct Case {
        lobject* object;
        int32_t kind;
        int32_t subIndex;
    };
    auto* cadLine = new Line(pvector(Location2(0.0, 50.0), Location2(10.0, 50.0)));
    f.floor->addObject(cadLine);
    auto* box = new cabinet;
    f.floor->addObject(box);
    // A wall is named by kind 0, an opening by 1 together with its ordinal, a cabinet by 2 and a
    // drawn line by 5. Where no ordinal applies the sub index must become -1.
    for (const Case& c : {Case{oldWall, 0, -1}, Case{second, 1, 1}, Case{box, 2, -1}, Case{cadLine, 5, -1}}) {
        dimenMark mark;
        mark.object = c.object;
        // A leftover value: 7 would stay behind if updateLegacyReference set the sub index for
        // openings alone.
        mark.mLegacySubIndex = 7;
        mark.updateLegacyReference();
        EXPECT_EQ(mark.mLegacyOwnerKind, c.kind) << c.kind;
        EXPECT_EQ(mark.mLegacySubIndex, c.subIndex) << c.kind;
    }

    // A mark naming nothing any more is reported.
    {
        ReportWatch watch(true);
        dimenMark lost;
        // An owner kind left from earlier must not be saved for a mark without an object, since it
        // would point at some unrelated record; it is replaced by -1.
        lost.mLegacyOwnerKind = 3;
        lost.updateLegacyReference();
        EXPECT_EQ(lost.mLegacyOwnerKind, -1);
        EXPECT_EQ(watch.count("314010022"), 1);
    }
    {
        ReportWatch watch(true);
        // The mark does have an object here, but one that old files have no kind for. The result
        // is the same -1, with a different report code to tell the two cases apart.
        WallVertex vertex;
        dimenMark other;
        other.object = &vertex;
        other.updateLegacyReference();
        EXPECT_EQ(other.mLegacyOwnerKind, -1);
        EXPECT_EQ(watch.count("314010020"), 1);
    }

    // The edit replaced the old wall by the new one: a line's marks on the
    // old wall and on its second door follow onto the new wall and its
    // second door; a mark on something else stays.
    auto* measuring = new dimenLine(nullptr, nullptr);
    measuring->setPlan(f.floor);
    measuring->setBaseSegment(pvector(Location2(0.0, -40.0), Location2(200.0, -40.0)));
    measuring->setDimensionKind(dimenLine::kDimenManual);
    dimenMark onWall;
    onWall.object = oldWall;
    onWall.setAttachedObject(oldWall);
    dimenMark onDoor;
    onDoor.object = second;
    onDoor.mPosition = 140.0;
    dimenMark onBox;
    onBox.object = box;
    // All three marks are set before the line joins the plan, because reattachDimensionMarks looks
    // for marks through the plan's list of lines.
    measuring->getMarks() = {onWall, onDoor, onBox};
    f.floor->getDimensionList().push_back(measuring);
    reattachDimensionMarks(*f.floor, *oldWall, newWall);
    // A separate call for the door: each call moves the marks on the one object given, and the
    // door's ordinal 1 in the old wall selects its counterpart in the new one.
    reattachDimensionMarks(*f.floor, *second, newWall);
    const std::vector<dimenMark>& marks = measuring->getMarks();
    EXPECT_EQ(marks[0].getAttachedObject(), newWall);
    EXPECT_EQ(marks[0].object, newWall);
    EXPECT_EQ(marks[1].object, newSecond) << "the new wall's door of the same ordinal";
    EXPECT_DOUBLE_EQ(marks[1].mPosition, 140.0);
    EXPECT_EQ(marks[2].object, box);

    // A wall with fewer openings leaves the mark naming nothing; files
    // before 438 kept an offset apart, which leaves the position.
    dimenMark third;
    third.mLegacyOwnerKind = 1;
    // The new wall has two openings, ordinals 0 and 1, so 2 names none. Both the object and the
    // attached object are cleared, so the mark keeps no pointer to the old wall or its door.
    third.mLegacySubIndex = 2;
    third.object = second;
    third.setAttachedObject(oldWall);
    reattachLegacyMark(*newWall, third, kVersionNewest);
    EXPECT_EQ(third.object, nullptr);
    EXPECT_EQ(third.getAttachedObject(), nullptr);
    dimenMark old;
    old.mLegacyOwnerKind = 1;
    old.mLegacySubIndex = 0;
    old.mPosition = 50.0;
    old.mLegacyOffset = 4.0;
    // Reading a version 437 mark adds the offset to the position; here it is taken off again, 50 -
    // 4 = 46. The offset is then set to zero so that a second call cannot subtract it twice.
    reattachLegacyMark(*newWall, old, 437);
    EXPECT_DOUBLE_EQ(old.mPosition, 46.0);
    EXPECT_EQ(old.mLegacyOffset, 0.0);
    EXPECT_EQ(old.object, newWall->getOpeningList()[0]);
    dimenMark later;
    later.mLegacyOwnerKind = 1;
    later.mLegacySubIndex = 0;
    later.mPosition = 50.0;
    later.mLegacyOffset = 4.0;
    // The same mark one version later: 438 is the first version for which the offset is left out
    // of the calculation and the position stays 50.
    reattachLegacyMark(*newWall, later, 438);
    EXPECT_DOUBLE_EQ(later.mPosition, 50.0);
    // Other objects leave the mark as it is.
    dimenMark kept;
    kept.mLegacyOwnerKind = 1;
    kept.mLegacySubIndex = 0;
    kept.object = box;
    kept.setAttachedObject(box);
    // The replacing object is a door and not a wall, so there is no opening list to choose from
    // and the mark keeps its cabinet.
    reattachLegacyMark(*second, kept, kVersionNewest);
    EXPECT_EQ(kept.object, box);
    EXPECT_EQ(kept.getAttachedObject(), box);
}

namespace {

// A version 334 line record announcing the count of marks, then the old
// array: an int32 count and marks of 16 bytes (position float, offset,
// distance, kind, index byte, owner code, text offset bytes).
std::vector<uint8_t> oldLineWithMarkArray(int16_t announced, const std::vector<float>& positions)
{
    ByteBuilder b;
    // Start (1, 2), direction (1, 0) and length 30, so marks at 0 and 30 stand on the line's two
    // ends.
    b.f64(1.0).f64(2.0).f64(1.0).f64(0.0).f64(30.0);
    b.i16(1).u8(5);
    // The count in the record and the count in front of the array are given separately, so a test
    // can make them disagree.
    b.i16(announced);
    b.u8(0).u8(0x01).zeros(8);
    b.u8(0).i16(24).i16(32);
    b.u8(1).u8(2).u8(3);
    b.i32(static_cast<int32_t>(positions.size()));
    for (const float at : positions) {
        // Byte 255 sets flag1 and leaves the index 0. The code less one is 10000, whose
        // ten-thousands digit gives owner kind 1 and record 0.
        b.f32(at).i16(0).i16(-6).u8(4).u8(255).i32(10001).u8(0).u8(0);
    }
    return b.get();
}

} // namespace

TEST(DimensionLegacyMarks, OldLinesTakeTheMarkArrayThatFollowsTheirRecord)
{
    {
        ReportWatch watch;
        VersionedBytes in(oldLineWithMarkArray(2, {0.0f, 30.0f}), 334);
        dimenLine read(nullptr, nullptr);
        // read does not stop at the end of the line's own record: when marks are announced it goes
        // on into the array, which is why nothing remains afterwards.
        read.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        ASSERT_EQ(read.getMarks().size(), 2u);
        EXPECT_DOUBLE_EQ(read.getMarks()[1].mPosition, 30.0);
        EXPECT_DOUBLE_EQ(read.getMarks()[1].mDistance, -6.0);
        EXPECT_EQ(read.getMarks()[1].flag1, 1);
        EXPECT_EQ(read.getMarks()[1].mLegacyOwnerKind, 1);
        EXPECT_EQ(watch.count("dMark"), 0);
    }
    {
        // The record announced three: the two read are kept, and the
        // difference is reported.
        ReportWatch watch;
        VersionedBytes in(oldLineWithMarkArray(3, {0.0f, 30.0f}), 334);
        dimenLine read(nullptr, nullptr);
        read.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(read.getMarks().size(), 2u);
        // The count in front of the array decides how many marks are read; the one in the record
        // serves as a check on it. A mismatch is reported but costs no marks.
        EXPECT_EQ(watch.count("dline->dMark.size() == toUnsignedInt(numItems)"), 1);
    }
    {
        // A record announcing none has no array after it.
        ReportWatch watch;
        std::vector<uint8_t> bytes = oldLineWithMarkArray(0, {});
        // The helper writes the array's int32 count even for an empty list. Those four bytes are
        // removed so that the data ends with the record, and a reader looking for an array would
        // run out of input.
        bytes.resize(bytes.size() - 4);
        VersionedBytes in(bytes, 334);
        dimenLine read(nullptr, nullptr);
        read.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_TRUE(read.getMarks().empty());
        EXPECT_EQ(watch.count("!dline->dMark.empty()"), 1);
    }
}

TEST(DimensionLineCreation, ToolLinesTakeThePlansLayerOffsetAndModeAndTheOneWithItsEndsJoinsThePlan)
{
    Floor f;
    DimensionDefaults defaults;
    f.floor->getDimensionDefaults(defaults);
    defaults.setLayer(-55);
    defaults.mLineOffset = 30.0;
    f.floor->setDimensionDefaults(defaults);
    TovelView view;
    view.setDocument(&f.document);
    view.setBasePlanPtr(f.floor);
    // The margin is one value shared by all lines, and creating a line changes it. It is kept here
    // and put back at the end so that later tests are not affected.
    const double margin = dimenLine::getAttachmentMargin();

    struct Case {
        int32_t mode;
        bool option31;
        int16_t kind;
        bool unlabelled;
    };
    // In mode 0 display option 31 decides whether thickness numbers are left out. Modes 2 and 5
    // leave them out with the option off, and mode 6 shows them.
    for (const Case c : {Case{0, false, 1, false}, Case{0, true, 1, true}, Case{2, false, 9, true},
                         Case{5, false, 11, true}, Case{6, false, 12, false}}) {
        SCOPED_TRACE(c.mode);
        f.document.getGenInfo()->setDisplayOption(31, c.option31);
        // This constructor takes the margin, layer, offset and mode but does not enter the line in
        // the plan, so the line can be a local object.
        const dimenLine line(7.5, f.floor, &view, c.mode);
        EXPECT_EQ(line.getDimensionKind(), c.kind);
        EXPECT_EQ((line.getFlags() & dimenLine::kFlagNoThicknessNumbers) != 0, c.unlabelled);
        EXPECT_EQ(line.getLayer(), -55);
        EXPECT_EQ(line.getReferenceOffset(), 30.0);
        EXPECT_EQ(line.getBasePlanPtr(), f.floor);
        EXPECT_EQ(dimenLine::getAttachmentMargin(), 7.5);
        EXPECT_TRUE(f.floor->getDimensionList().empty()) << "not in the plan yet";
    }
    f.document.getGenInfo()->setDisplayOption(31, false);

    // Given both ends, the constructor enters the line in the plan's list itself. The line
    // therefore has to be made with new, and pushing it again would list it twice.
    auto* placed = new dimenLine(Location2(0.0, 10.0), Location2(50.0, 10.0), 2.0, f.floor, &view, 0);
    ASSERT_EQ(f.floor->getDimensionList().size(), 1u);
    EXPECT_EQ(f.floor->getDimensionList().front(), placed);
    EXPECT_DOUBLE_EQ(placed->getLength(), 50.0);
    EXPECT_EQ(placed->getBaseSegment().getStart(), Location2(0.0, 10.0));
    EXPECT_EQ(placed->getDimensionKind(), dimenLine::kDimenManual);
    dimenLine::setAttachmentMargin(margin);
}

TEST(DimensionLineCreation, APlanWideUpdateFollowsTheWallsAndRetiresALineLeftWithOneMark)
{
    Floor f;
    Wall* left = f.addWall(Location2(0.0, 0.0), Location2(0.0, 100.0));
    Wall* right = f.addWall(Location2(120.0, 0.0), Location2(120.0, 100.0));
    // Builds a line across both walls that starts 10 before the left one. Without a second object
    // the last mark gets a bare position and stands for one whose object is gone.
    const auto lineAcross = [&](lobject* second) {
        auto* line = new dimenLine(0.0, f.floor, nullptr, 0);
        line->setBaseSegment(pvector(Location2(-10.0, 50.0), Location2(130.0, 50.0)));
        dimenMark a;
        dimenMark b;
        EXPECT_TRUE(line->makeMarkAt(*left, a, 1, 0, false, false, 0));
        if (second != nullptr) {
            EXPECT_TRUE(line->makeMarkAt(*second, b, 1, 0, false, false, 0));
        } else {
            b.mPosition = 100.0;
        }
        // Set so that the test can see the update clear it.
        a.mScratchFlag = 1;
        line->getMarks() = {a, b};
        // The constructor used here does not add the line to the plan, and updateDimensionLines
        // would not find it otherwise.
        f.floor->getDimensionList().push_back(line);
        return line;
    };
    dimenLine* both = lineAcross(right);
    dimenLine* lone = lineAcross(nullptr);
    // The wall moves after the marks were made, so their stored positions are out of date until
    // the update.
    right->setReferenceLine(pvector(Location2(144.0, 0.0), Location2(144.0, 100.0)));

    updateDimensionLines(*f.floor);
    ASSERT_EQ(both->getMarks().size(), 2u);
    // The segment is fitted to its marks: it now runs from the left wall at x = 0 to the right one
    // at x = 144, instead of from -10 to 130.
    EXPECT_DOUBLE_EQ(both->getLength(), 144.0) << "the line follows the moved wall";
    EXPECT_EQ(both->getBaseSegment().getStart(), Location2(0.0, 50.0)) << "and starts on its first mark";
    EXPECT_EQ(both->getMarks()[0].mScratchFlag, 0);
    EXPECT_EQ(both->getDimensionKind(), dimenLine::kDimenManual);
    // Dropping the dead mark leaves one, which measures nothing. The line is emptied and marked
    // invalid but stays in the list, so code that goes through the list has to expect such lines;
    // they are not saved.
    EXPECT_EQ(lone->getDimensionKind(), dimenLine::kDimenInvalid);
    EXPECT_TRUE(lone->getMarks().empty());
    EXPECT_FALSE(lone->isWrittenAsRecord());
    EXPECT_EQ(f.floor->getDimensionList().size(), 2u);
}

TEST(DimensionHiddenMarks, AJoinedWallWhollyInFrontOfTheEyeHidesTheWallItMeetsAndAWallHidesItsOpenings)
{
    Floor f;
    // X along x; Y from X's end up along y; Z apart, joined to neither.
    auto* x = new Wall();
    x->initFromLine(pvector(Location2(0.0, 0.0), Location2(100.0, 0.0)), {}, {}, 6.0, f.floor, 8);
    auto* y = new Wall();
    // Y is given X's last vertex as its start instead of a new one at the same place. Walls are
    // joined by sharing a vertex, not by having equal coordinates.
    y->initFromLine(pvector(Location2(100.0, 0.0), Location2(100.0, 100.0)), x->getVertices().back(), {}, 6.0,
                    f.floor, 8);
    auto* z = new Wall();
    z->initFromLine(pvector(Location2(300.0, 0.0), Location2(300.0, 100.0)), {}, {}, 6.0, f.floor, 8);
    ASSERT_EQ(y->getEndVertex(0), x->getEndVertex(1)) << "the fixture joins X and Y";

    DimensionPoint onX;
    onX.object = x;
    // Looking along +y: an eye at y = -10 has both ends of Y in front of
    // it, one at y = 50 has Y's start behind it, one at y = 150 all of Y.
    const dimenLine::ElevationEye before{Location3(50.0, -10.0, 60.0), Location3(0.0, 1.0, 0.0)};
    const dimenLine::ElevationEye inside{Location3(50.0, 50.0, 60.0), Location3(0.0, 1.0, 0.0)};
    const dimenLine::ElevationEye behind{Location3(50.0, 150.0, 60.0), Location3(0.0, 1.0, 0.0)};
    EXPECT_TRUE(dimenLine::hidesMark(y, onX, before)) << "all of Y in front of the eye, joined to X";
    EXPECT_FALSE(dimenLine::hidesMark(y, onX, inside)) << "one end of Y lies behind the eye";
    EXPECT_FALSE(dimenLine::hidesMark(y, onX, behind)) << "Y lies behind the eye";
    EXPECT_FALSE(dimenLine::hidesMark(z, onX, before)) << "Z is joined to nothing";
    EXPECT_FALSE(dimenLine::hidesMark(nullptr, onX, before));

    door* entry = f.addDoor(*x, 50.0);
    DimensionPoint onDoor;
    onDoor.object = entry;
    // For an opening the wall it stands in is what counts; being joined to that wall, as Y is, is
    // not enough.
    EXPECT_TRUE(dimenLine::hidesMark(x, onDoor, before)) << "the door's own wall";
    EXPECT_FALSE(dimenLine::hidesMark(y, onDoor, before)) << "another wall";
    auto* box = new cabinet;
    f.floor->addObject(box);
    EXPECT_FALSE(dimenLine::hidesMark(box, onX, before)) << "a cabinet hides nothing";

    // A slab hides the edges of its own outline.
    PolyLineSolid slab(true);
    auto* edge = new Line(pvector(Location2(0.0, 0.0), Location2(10.0, 0.0)));
    ASSERT_GE(slab.appendEdge(edge), 0);
    ASSERT_EQ(edge->getOwnerPolyLine(), &slab);
    // The same coordinates as the slab's edge but no owner, which shows that the answer comes from
    // ownership and not from where the edge lies.
    Line loose(pvector(Location2(0.0, 0.0), Location2(10.0, 0.0)));
    DimensionPoint onEdge;
    onEdge.object = edge;
    DimensionPoint onLoose;
    onLoose.object = &loose;
    EXPECT_TRUE(dimenLine::hidesMark(&slab, onEdge, before));
    EXPECT_FALSE(dimenLine::hidesMark(&slab, onLoose, before));

    // A countertop hides the cabinet it sits on, not another one.
    cabinet under;
    under.setSequenceNumber(4);
    cabinet beside;
    beside.setSequenceNumber(5);
    CounterTop top;
    // The countertop names its cabinet by sequence number, so 4 matches the first cabinet and not
    // the one numbered 5.
    top.setCabinetIndex(4);
    DimensionPoint onUnder;
    onUnder.object = &under;
    DimensionPoint onBeside;
    onBeside.object = &beside;
    EXPECT_TRUE(dimenLine::hidesMark(&top, onUnder, before));
    EXPECT_FALSE(dimenLine::hidesMark(&top, onBeside, before));
    EXPECT_FALSE(dimenLine::hidesMark(&top, onX, before));
}

TEST(DimensionHiddenMarks, AMoldingProfileHidesOnlyTheCabinetWhoseMoldingIsDrawnFromIt)
{
    const dimenLine::ElevationEye eye{Location3(50.0, -10.0, 60.0), Location3(0.0, 1.0, 0.0)};
    auto* crown = new MoldingProfile;
    auto* base = new MoldingProfile;
    MoldingProfile loose;
    cabinet trimmed;
    // The members are a sparse array, so the search for the molding has to step over empty slots
    // instead of stopping at the first.
    auto members = std::make_unique<SparsePtrArray<lobject*>>();
    // The cabinet's second member is the molding; an empty slot before it.
    ASSERT_GE(members->setAt(1, new moldingObject(crown)), 0);
    trimmed.setSubObjects(std::move(members));
    cabinet other;
    auto otherMembers = std::make_unique<SparsePtrArray<lobject*>>();
    ASSERT_GE(otherMembers->setAt(0, new moldingObject(base)), 0);
    other.setSubObjects(std::move(otherMembers));
    cabinet bare;
    Line edge(pvector(Location2(0.0, 0.0), Location2(10.0, 0.0)));

    struct Case {
        const char* what;
        lobject* marked;
        MoldingProfile* profile;
        bool hidden;
    };
    // A profile matches when one of the marked cabinet's members is a molding drawn from it. The
    // rows swap the two profiles and cabinets, and also cover a profile without a molding, a
    // cabinet without members and an object that is no cabinet.
    const Case cases[] = {
        {"the molding's own profile", &trimmed, crown, true},
        {"another cabinet's profile", &trimmed, base, false},
        {"a profile of no molding", &trimmed, &loose, false},
        {"that cabinet by its profile", &other, base, true},
        {"a cabinet without members", &bare, crown, false},
        {"not a cabinet", &edge, crown, false},
    };
    for (const Case& c : cases) {
        DimensionPoint point;
        point.object = c.marked;
        EXPECT_EQ(dimenLine::hidesMark(c.profile, point, eye), c.hidden) << c.what;
    }
}

TEST(DimensionLineCreation, ReattachingDropsDeadMarksAndReadsTheOthersWithoutMovingTheLine)
{
    Floor f;
    Wall* left = f.addWall(Location2(0.0, 0.0), Location2(0.0, 100.0));
    Wall* right = f.addWall(Location2(120.0, 0.0), Location2(120.0, 100.0));
    dimenLine line(0.0, f.floor, nullptr, 0);
    // The line starts at x = -10, so a mark's position is its x plus 10: the left wall gives 10,
    // and the right wall gives 130 before it moves.
    line.setBaseSegment(pvector(Location2(-10.0, 50.0), Location2(130.0, 50.0)));
    dimenMark a;
    dimenMark gone;
    dimenMark b;
    ASSERT_TRUE(line.makeMarkAt(*left, a, 1, 0, false, false, 0));
    ASSERT_TRUE(line.makeMarkAt(*right, b, 1, 0, false, false, 0));
    // No object, and position 60 means x = 50, where no wall stands, so this mark has nothing to
    // go to and is dropped.
    gone.mPosition = 60.0;
    line.getMarks() = {a, gone, b};
    right->setReferenceLine(pvector(Location2(144.0, 0.0), Location2(144.0, 100.0)));
    line.reattachMarks();
    ASSERT_EQ(line.getMarks().size(), 2u);
    EXPECT_EQ(line.getMarks()[0].object, left);
    EXPECT_DOUBLE_EQ(line.getMarks()[0].mPosition, 10.0);
    // The wall now stands at x = 144, which gives 144 + 10 = 154, beyond the end of the 140 long
    // line. Unlike updateDimensionLines, reattachMarks does not fit the segment to its marks.
    EXPECT_DOUBLE_EQ(line.getMarks()[1].mPosition, 154.0) << "read from the moved wall, along the unmoved line";
    EXPECT_EQ(line.getBaseSegment().getStart(), Location2(-10.0, 50.0));
}

TEST(DimensionLineCreation, ADeadMarkGoesToWhatThePlanHoldsWhereItStoodKeepingItsExtensionSettings)
{
    Floor f;
    Wall* left = f.addWall(Location2(0.0, 0.0), Location2(0.0, 100.0));
    Wall* middle = f.addWall(Location2(60.0, 0.0), Location2(60.0, 100.0));
    Wall* right = f.addWall(Location2(120.0, 0.0), Location2(120.0, 100.0));
    // Marks on the outer walls, one whose object went where the middle
    // wall stands and one where nothing stands.
    const auto marksWithDead = [&](dimenLine& line) {
        dimenMark a;
        dimenMark b;
        EXPECT_TRUE(line.makeMarkAt(*left, a, 1, 0, false, false, 0));
        EXPECT_TRUE(line.makeMarkAt(*right, b, 1, 0, false, false, 0));
        dimenMark onMiddle;
        // Position 70 is x = 60 on this line, exactly where the middle wall stands; position 40
        // below is x = 30, where there is nothing.
        onMiddle.mPosition = 70.0;
        onMiddle.mExtension.useDefaults = 0;
        onMiddle.mExtension.gap = 9.0;
        onMiddle.mTextOffset = Vector2(2.0, 3.0);
        dimenMark onNothing;
        onNothing.mPosition = 40.0;
        line.getMarks() = {a, onNothing, onMiddle, b};
    };
    dimenLine line(0.0, f.floor, nullptr, 0);
    line.setBaseSegment(pvector(Location2(-10.0, 50.0), Location2(130.0, 50.0)));
    marksWithDead(line);
    line.reattachMarks();
    ASSERT_EQ(line.getMarks().size(), 3u);
    const dimenMark& taken = line.getMarks()[1];
    EXPECT_EQ(taken.object, middle);
    // The mark may settle on another point of the wall than its reference line, so anything within
    // 3 is accepted.
    EXPECT_NEAR(taken.mPosition, 70.0, 3.0 + 1e-9) << "on the middle wall";
    // The new mark takes over the extension settings and number offset of the dead one, so what
    // was set on it by hand is not lost with the object.
    EXPECT_EQ(taken.mExtension.useDefaults, 0);
    EXPECT_DOUBLE_EQ(taken.mExtension.gap, 9.0);
    EXPECT_DOUBLE_EQ(taken.mTextOffset.dx * taken.mTextOffset.length, 2.0);
    EXPECT_EQ(line.getMarks()[2].object, right);

    // An edit's own line, and a line without a plan, erase dead marks.
    dimenLine own(0.0, f.floor, nullptr, 0);
    own.setBaseSegment(pvector(Location2(-10.0, 50.0), Location2(130.0, 50.0)));
    marksWithDead(own);
    // The kind is changed after the marks are made. The dead mark at 70 could go to the middle
    // wall here too, but for this kind of line both dead marks are erased, leaving 4 - 2 = 2.
    own.setDimensionKind(dimenLine::kDimenTransientA);
    own.reattachMarks();
    EXPECT_EQ(own.getMarks().size(), 2u);
    dimenLine loose(0.0, f.floor, nullptr, 0);
    loose.setBaseSegment(pvector(Location2(-10.0, 50.0), Location2(130.0, 50.0)));
    marksWithDead(loose);
    // Taken away after the marks were made with the plan's settings. Without a plan there is
    // nowhere to look for a replacement.
    loose.setPlan(nullptr);
    loose.reattachMarks();
    EXPECT_EQ(loose.getMarks().size(), 2u);

    // A cabinet's fixture point is dead once the cabinet has no fixture.
    cabinet box;
    // The cabinet itself still exists, so having an object does not make a mark live; the part
    // that its point kind refers to must exist as well. Kind 4 needs no fixture and stays live.
    EXPECT_TRUE(dimenLine::isDeadMark(dimenMark(&box, cabinet::kFixturePoint)));
    EXPECT_TRUE(dimenLine::isDeadMark(dimenMark(&box, cabinet::kFrontAppliancePoint)));
    EXPECT_FALSE(dimenLine::isDeadMark(dimenMark(&box, 4)));
    EXPECT_FALSE(dimenLine::isDeadMark(dimenMark(middle, 1)));
}

TEST(DimensionLineEditing, AutomaticCalloutsNoLineRefersToGoWithTheLastLineThatDid)
{
    Floor f;
    // Marker flag 1 stands for a callout made for a dimension and 0 for one that was not; the
    // cleanup may remove the first sort alone.
    const auto addMarker = [&](uint8_t flag, const Location2& at) {
        auto* marker = new specCallout(&f.document, f.floor);
        marker->setMarkerFlag(flag);
        marker->setCentre(at);
        f.floor->addObject(marker);
        return marker;
    };
    specCallout* referred = addMarker(1, Location2(0.0, 0.0));
    specCallout* orphan = addMarker(1, Location2(50.0, 0.0));
    specCallout* ownMade = addMarker(0, Location2(100.0, 0.0));
    Wall* wall = f.addWall(Location2(120.0, -50.0), Location2(120.0, 50.0));
    auto* line = new dimenLine(0.0, f.floor, nullptr, 0);
    line->setBaseSegment(pvector(Location2(0.0, 0.0), Location2(120.0, 0.0)));
    line->getMarks() = {dimenLine::makeMark(referred, 0), dimenLine::makeMark(wall, 1)};
    f.floor->getDimensionList().push_back(line);
    // Compares addresses without looking into the object, so it can also be asked about a callout
    // that has been deleted.
    const auto held = [&](const lobject* object) {
        const std::vector<lobject*>& notes = f.floor->getAnnotationList();
        return std::find(notes.begin(), notes.end(), object) != notes.end();
    };
    ASSERT_TRUE(held(referred) && held(orphan) && held(ownMade));

    // Both conditions must hold for removal: made for a dimension, and named by no mark of any
    // line in the plan.
    deleteOrphanCallouts(*f.floor);
    EXPECT_TRUE(held(referred)) << "a line's mark refers to it";
    EXPECT_FALSE(held(orphan)) << "made for a dimension, referred to by none";
    EXPECT_TRUE(held(ownMade)) << "not made for a dimension";

    // Removing the line also clears up the callouts that it alone referred to, with no separate
    // call. The pointer must not be used after this.
    line->deleteFromPlan();
    EXPECT_TRUE(f.floor->getDimensionList().empty());
    EXPECT_FALSE(held(referred)) << "the line that referred to it is gone";
    EXPECT_TRUE(held(ownMade));
}

TEST(DimensionSegmentNumbers, AMovedLineKeepsItsMarksAlongItAndTellsWhichSegmentAPointIsIn)
{
    std::unique_ptr<dimenLine> line = lineWithMarksAt({0.0, 10.0, 30.0}, 30.0);
    line->setSegmentTextPoint(1, 2, Location2(22.0, 4.0));
    line->move(Location3(5.0, -2.0, 7.0));
    EXPECT_EQ(line->getBaseSegment().getStart(), Location2(5.0, -2.0));
    EXPECT_DOUBLE_EQ(line->getLength(), 30.0);
    // Positions count from the line's start, so moving the line leaves them as they are. The
    // stored points are plan coordinates and have to move along: (30, 0) becomes (35, -2).
    EXPECT_DOUBLE_EQ(line->getMarks()[1].mPosition, 10.0);
    expectAt(line->getMarks()[2].point, 35.0, -2.0);
    // The offset (2, 4) is unchanged and its segment's middle moved to (25, -2), which gives (27,
    // 2).
    expectAt(line->getSegmentTextPoint(1, 2), 27.0, 2.0);
    std::vector<Location2> ends;
    line->addPositionTo(ends);
    ASSERT_EQ(ends.size(), 2u);
    expectAt(ends[0], 5.0, -2.0);
    expectAt(ends[1], 35.0, -2.0);

    struct Case {
        double x;
        int32_t segment;
    };
    // The place along the line decides, not the distance from it, so y = 40 does no harm. The line
    // starts at x = 5: x = 14 is position 9 in segment 0, x = 16 is 11 in segment 1, and x = 35 is
    // the last mark itself, which still counts. Points before the first or past the last mark give
    // -1.
    for (const Case c : {Case{4.0, -1}, Case{6.0, 0}, Case{14.0, 0}, Case{16.0, 1}, Case{35.0, 1}, Case{36.0, -1}}) {
        EXPECT_EQ(line->segmentAt(Location2(c.x, 40.0)), c.segment) << c.x;
    }
    line->setLayerNumber(7);
    EXPECT_EQ(line->getLayerNumber(), 7);
}
