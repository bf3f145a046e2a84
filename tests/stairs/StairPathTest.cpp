// The running line of a flight: a new path and its copies, its band, its
// measures along the line, the junction edge found on an end cap, and the
// line box every edge carries, read from every layout.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "common/ByteBuilder.h"
#include "common/EmptyPartBytes.h"
#include "common/PlainDrawingContext.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"
#include "materials/materialListAPI.h"
#include "stairs/lineBox.h"
#include "stairs/stairSection.h"

namespace {

struct Bytes : testing_support::LittleEndianBytes<Bytes> {};

// A section whose running line is the one straight edge.
std::unique_ptr<stairSection> straightSection(Location2 from, Location2 to, double width)
{
    auto section = std::make_unique<stairSection>();
    section->deleteAllEdges();
    Line* edge = Line::withLineBox();
    edge->setPvector(pvector(from, to));
    section->appendEdge(edge);
    section->setWidth(width);
    return section;
}

// Writes in the newest layout whatever `version` says; the argument changes how the bytes are read
// back, not how they are stored. The reader must stop exactly at the end of the record, so a field
// skipped or read twice fails here. The check is an EXPECT because an ASSERT can't be used in a
// function that returns a value.
template <class T>
std::unique_ptr<T> readBack(T& written, int32_t version = kVersionNewest)
{
    memoryBufferIOStream out(kVersionNewest, 0, 1024);
    written.write(out);
    memoryBufferIOStream in(out.bytes());
    in.setVersion(version);
    auto read = std::make_unique<T>();
    read->read(in);
    EXPECT_EQ(in.tell(), out.bytes().size());
    return read;
}

TEST(StairPath, ANewPathHasOneBoxedEdgeAWidthOf36AndNoLinksAndACopyIsNeverLinked)
{
    path walk;
    ASSERT_EQ(walk.numEdges(), 1);
    EXPECT_EQ(walk.getLine(0).getUtilityType(), utility::kLineBox);
    EXPECT_EQ(walk.getLine(0).getLineBox()->getOwnerLine(), &walk.getLine(0));
    EXPECT_EQ(walk.getWidth(), 36.0);
    EXPECT_EQ(walk.getCenterOffset(), 0.0);
    EXPECT_EQ(walk.getJunctionIndex(0), -1);
    EXPECT_EQ(walk.getJunctionIndex(1), -1);
    EXPECT_TRUE(walk.getFlag5());

    // These leave their defaults first, so that the copy shows which values it resets (both
    // junction indexes to -1, the reserved short to 0) and which it carries over (width 44, top
    // elevation 1600).
    walk.setJunctionIndex(0, 4);
    walk.setJunctionIndex(1, 9);
    walk.setReserved(0, 3);
    walk.setWidth(44.0);
    walk.setTopElevation(1600);
    const path copy(walk);
    EXPECT_EQ(copy.getJunctionIndex(0), -1);
    EXPECT_EQ(copy.getJunctionIndex(1), -1);
    EXPECT_EQ(copy.getReserved(0), 0);
    EXPECT_EQ(copy.getWidth(), 44.0);
    EXPECT_EQ(copy.getTopElevation(), 1600);
    ASSERT_EQ(copy.numEdges(), 1);
    EXPECT_NE(copy.getLine(0).getLineBox(), walk.getLine(0).getLineBox());
}

TEST(StairPath, ShrinkingASideBelowOneInchKeepsTheOtherSideInPlace)
{
    const UnitSystemGuard imperial(false);
    auto section = straightSection({0, 0}, {100, 0}, 36.0);
    const double sideOneBefore = -section->getSideOffset(1, 0.0); // y of side 1 (the right of +x)
    // Asked for 36 - 40 = -4, the width stops at 1. Side 1 was 18 to the right, at y = -18, and
    // has to stay there, so the line itself moves to -18 + 0.5 = -17.5.
    section->resizeWidth(0, -40.0);
    EXPECT_DOUBLE_EQ(section->getWidth(), 1.0);
    // The left normal of +x is +y.
    EXPECT_DOUBLE_EQ(section->getLine(0).getPvector().getStart().y, -17.5);
    EXPECT_DOUBLE_EQ(section->getLine(0).getPvector().getStart().y - section->getSideOffset(1, 0.0), sideOneBefore);

    // Widening side 1 moves the path the other way; side 0 stays.
    auto wide = straightSection({0, 0}, {100, 0}, 36.0);
    // The new width is 36 + 10 = 46, half of it 23. Side 0 keeps y = 18, so the line drops to 18 -
    // 23 = -5. Side offsets are signed, positive to the right, so side 0's now reads -23.
    wide->resizeWidth(1, 10.0);
    EXPECT_DOUBLE_EQ(wide->getWidth(), 46.0);
    EXPECT_DOUBLE_EQ(wide->getLine(0).getPvector().getStart().y, -5.0);
    EXPECT_DOUBLE_EQ(-5.0 - wide->getSideOffset(0, 0.0), 18.0);
}

TEST(StairPath, EndCapsRunAcrossTheBandFromSideOne)
{
    auto section = straightSection({0, 0}, {100, 0}, 36.0);
    // A positive centre offset shifts the band towards side 1 while the line stays: the sides, 18
    // either way before, now lie at 18 - 2 = 16 and -18 - 2 = -20. The width, and so the length of
    // a cap, is still 36.
    section->setCenterOffset(2.0);
    const pvector end = section->getEndCap(1);
    EXPECT_DOUBLE_EQ(end.getStart().x, 100.0);
    EXPECT_DOUBLE_EQ(end.getStart().y, -20.0);
    EXPECT_DOUBLE_EQ(end.getEndPoint(ENDV).y, 16.0);
    const pvector start = section->getEndCap(0);
    EXPECT_DOUBLE_EQ(start.getStart().x, 0.0);
    EXPECT_DOUBLE_EQ(start.getLength(), 36.0);
}

TEST(StairPath, DistancesAlongTheLineReachBeforeTheStartAndBeyondTheEnd)
{
    auto section = straightSection({0, 0}, {100, 0}, 36.0);
    Line* second = Line::withLineBox();
    second->setPvector(pvector(Location2(100, 0), Location2(100, 50)));
    section->appendEdge(second);
    EXPECT_DOUBLE_EQ(section->getLength(), 150.0);
    EXPECT_DOUBLE_EQ(section->distanceOfPoint(false, {40, 5}), 40.0);
    // The point is measured where it falls on the nearer edge: (95, 30) is 5 from the second edge
    // and meets it at (100, 30), which gives 100 + 30 = 130. With the flag true the same place is
    // counted from the far end, 150 - 130 = 20.
    EXPECT_DOUBLE_EQ(section->distanceOfPoint(false, {95, 30}), 130.0);
    EXPECT_DOUBLE_EQ(section->distanceOfPoint(true, {95, 30}), 20.0);
    EXPECT_LT(section->distanceOfPoint(false, {-8, 0}), 0.0);
    EXPECT_GT(section->distanceOfPoint(false, {100, 62}), section->getLength());
    const Location2 at = section->pointAtDistance(120.0, false);
    EXPECT_DOUBLE_EQ(at.x, 100.0);
    EXPECT_DOUBLE_EQ(at.y, 20.0);
    const Vector2 back = section->getDirectionAt(10.0, true);
    EXPECT_DOUBLE_EQ(back.dy, -1.0);
    double before = 0.0;
    // A distance past the end answers the last edge and not null. `before` receives the length of
    // the edges ahead of it, here the 100 of the first.
    EXPECT_EQ(section->getEdgeAtDistance(400.0, false, before), &section->getLine(1));
    EXPECT_DOUBLE_EQ(before, 100.0);
}

TEST(StairPath, AJunctionEdgeOnAnEndCapMayBeUpToSevenInchesShorterThanTheCap)
{
    const UnitSystemGuard imperial(false);
    auto section = straightSection({0, 0}, {100, 0}, 36.0);
    struct Case {
        double from; // the edge runs from (100, from) to (100, 18)
        int32_t edge;
        int end;
    };
    // The cap at end 1 runs from (100, -18) to (100, 18), 36 long. From -11 the edge is 29 long, 7
    // short, and is taken; from -10 it is 28, 8 short, and is refused.
    const Case cases[] = {{-11.0, 1, 1}, {-10.0, -1, -1}, {-18.0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        polyLine junction;
        junction.appendEdge(new Line(pvector(Location2(140, 18), Location2(140, -18))));
        junction.appendEdge(new Line(pvector(Location2(100, c.from), Location2(100, 18))));
        // 7 is no valid end. The refused case expects -1, so the call has to write `end` even when
        // it finds nothing.
        int end = 7;
        EXPECT_EQ(section->findJunctionEdge(junction, end, false), c.edge);
        EXPECT_EQ(end, c.end);
    }
    // Off the cap's line by more than a tenth of an inch: no edge.
    polyLine beside;
    beside.appendEdge(new Line(pvector(Location2(100.2, -18), Location2(100.2, 18))));
    int end = 7;
    EXPECT_EQ(section->findJunctionEdge(beside, end, true), -1);
}

// The stored form of a path of one edge after the polyline part.
Bytes pathTail(int32_t v, int32_t top, int32_t bottom, int32_t start, int32_t end)
{
    Bytes b;
    // The material list component sits between the polyline part and the width, and exists from
    // this version on. Elevations and indexes widen at version constants of their own, so the two
    // are tested apart. A field of the wrong width would shift all that follow it.
    if (v >= kVersionPathListComponent) {
        b.append(testing_support::emptyPartAt(v, [](baseIOStream& s) { materialListComponentObj().read(s); }));
    }
    b.f64(42.0).f64(-3.0);
    if (v >= kVersionStairWideElevations) {
        b.i32(top).i32(bottom);
    } else {
        b.i16(top).i16(bottom);
    }
    if (v >= kVersionStairIndexesWide) {
        b.i32(start).i32(end);
    } else {
        b.i16(start).i16(end);
    }
    b.i16(5).i16(6);
    return b;
}

TEST(StairPath, EveryLayoutReadsItsElevationsLinksAndListComponent)
{
    // Neighbouring versions come in pairs, so a change of layout between them is read from both
    // sides. The values passed to pathTail fit 16 bits, which lets one set of expectations serve
    // the whole list, and -1200 and -1 must keep their sign when read from the narrow form.
    for (const int32_t v : {504, 505, 899, 900, 902, 903, kVersionNewest}) {
        SCOPED_TRACE(v);
        Bytes b;
        b.append(testing_support::emptyPartAt(v, [](baseIOStream& s) { polyLineS().read(s); }));
        b.append(pathTail(v, -1200, 480, -1, 7).get());
        memoryBufferIOStream in(b.get());
        in.setVersion(v);
        path walk;
        walk.read(in);
        EXPECT_EQ(in.tell(), b.size());
        EXPECT_EQ(walk.getWidth(), 42.0);
        EXPECT_EQ(walk.getCenterOffset(), -3.0);
        EXPECT_EQ(walk.getTopElevation(), -1200);
        EXPECT_EQ(walk.getBottomElevation(), 480);
        EXPECT_EQ(walk.getJunctionIndex(0), -1);
        EXPECT_EQ(walk.getJunctionIndex(1), 7);
        EXPECT_EQ(walk.getReserved(1), 6);
    }
}

TEST(StairPath, ARecordCutShortThrowsTheStreamError)
{
    auto section = straightSection({0, 0}, {100, 0}, 36.0);
    memoryBufferIOStream out(kVersionNewest, 0, 1024);
    // The qualified call writes the path's part alone, without the section's own fields. Its last
    // four bytes are the two reserved shorts, so taking three off leaves half of the first one,
    // and the read runs out in the middle of a value.
    section->path::write(out);
    std::vector<uint8_t> bytes = out.bytes();
    bytes.resize(bytes.size() - 3);
    memoryBufferIOStream in(bytes);
    in.setVersion(kVersionNewest);
    path walk;
    EXPECT_THROW(walk.read(in), baseIOStream::exception);
}

TEST(LineBox, EveryLayoutReadsItsFieldsAndNoTreadsReadAsOne)
{
    struct Case {
        int32_t version;
        int16_t treads;
        int16_t expectedTreads;
    };
    const Case cases[] = {{299, 0, 1}, {899, 4, 4}, {900, -2, 1}, {902, 3, 3}, {903, 0, 1}, {kVersionNewest, 12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const int32_t v = c.version;
        Bytes b;
        if (v < kVersionObjectUnpadded) {
            b.zeros(4);
        }
        b.i16(-7);
        if (v < kVersionStairWideElevations) {
            b.i16(-2).i16(300);
        } else {
            // 70000 doesn't fit 16 bits, so it proves that the wide layout is read as 32; the
            // narrow one stores 300 instead. The wall index 40000 below does the same job and
            // gives way to 9 where indexes are 16 bits, as a signed short ends at 32767.
            b.i32(-2).i32(70000);
        }
        b.i16(c.treads);
        if (v < kVersionStairUnpadded) {
            b.zeros(4);
        }
        for (const int32_t wall : {3, -1, 12, 40000}) {
            if (v < kVersionStairIndexesWide) {
                b.i16(wall == 40000 ? 9 : wall);
            } else {
                b.i32(wall);
            }
        }
        memoryBufferIOStream in(b.get());
        in.setVersion(v);
        lineBox box;
        box.read(in);
        EXPECT_EQ(in.tell(), b.size());
        EXPECT_EQ(box.getReservedShort(), -7);
        EXPECT_EQ(box.getReserved(0), -2);
        EXPECT_EQ(box.getReserved(1), v < kVersionStairWideElevations ? 300 : 70000);
        EXPECT_EQ(box.getNumTreads(), c.expectedTreads);
        EXPECT_EQ(box.getSideWall(0), 3);
        EXPECT_EQ(box.getSideWall(1), -1);
        EXPECT_EQ(box.getSideWall(2), 12);
        EXPECT_EQ(box.getSideWall(3), v < kVersionStairIndexesWide ? 9 : 40000);
    }
}

TEST(LineBox, AZeroLengthEdgeReadWithItsPathBecomesTenUnitStepsLong)
{
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric);
        const UnitSystemGuard units(metric);
        auto section = straightSection({5, 5}, {5, 5}, 36.0);
        // Both ends are (5, 5), so the record holds an edge without length. After the read it
        // keeps its start and is 10 long in imperial units or 25 in metric, that is ten steps of 1
        // or 2.5.
        const auto read = readBack(*section);
        ASSERT_EQ(read->numEdges(), 1);
        EXPECT_DOUBLE_EQ(read->getLine(0).getLength(), metric ? 25.0 : 10.0);
        EXPECT_EQ(read->getLine(0).getStart().x, 5.0);
        EXPECT_EQ(read->getLine(0).getUtilityType(), utility::kLineBox);
    }
}

TEST(LineBox, ACopyOwnsItsOutlineAndCopyFromTakesEveryField)
{
    lineBox box;
    box.setNumTreads(6);
    box.setSideWall(1, 14);
    box.setReserved(1, -9);
    auto outline = std::make_unique<polyLineS>();
    outline->appendEdge(new Line(pvector(Location2(0, 0), Location2(3, 0))));
    box.setOutline(std::move(outline));
    auto copy = std::make_unique<lineBox>(box);
    ASSERT_NE(copy->getOutline(), nullptr);
    EXPECT_NE(copy->getOutline(), box.getOutline());
    // Destroying the copy must leave the first box's outline alive with its one edge. If both held
    // the same outline, it would be gone here and deleted a second time with `box`.
    copy.reset();
    ASSERT_NE(box.getOutline(), nullptr);
    EXPECT_EQ(box.getOutline()->numEdges(), 1);

    lineBox other;
    other.copyFrom(box);
    EXPECT_EQ(other.getNumTreads(), 6);
    EXPECT_EQ(other.getSideWall(1), 14);
    EXPECT_EQ(other.getReserved(1), -9);
    ASSERT_NE(other.getOutline(), nullptr);
    EXPECT_NE(other.getOutline(), box.getOutline());
    EXPECT_EQ(box.getRecordType(), 225);
    EXPECT_EQ(box.numEdges(), 4);
}

} // namespace

namespace {

// Records the lines a path draws.
class BandRecorder : public testing_support::PlainDrawingContext {
public:
    void drawLine(const Location2& from, const Location2& to) override { lines.push_back(pvector(from, to)); }
    bool hasDevice() const override { return true; }
    std::vector<pvector> lines;
};

// A segment counts in either direction, so the tests don't depend on which end is drawn first.
// Both ends must match within 1e-9: a longer line that merely covers the segment is no match.
bool drewSegment(const std::vector<pvector>& lines, Location2 a, Location2 b)
{
    for (const pvector& line : lines) {
        const Location2 s = line.getStart();
        const Location2 e = line.getEndPoint(ENDV);
        const auto near = [](Location2 p, Location2 q) { return std::fabs(p.x - q.x) < 1e-9 && std::fabs(p.y - q.y) < 1e-9; };
        if ((near(s, a) && near(e, b)) || (near(s, b) && near(e, a))) {
            return true;
        }
    }
    return false;
}

TEST(StairPathDrawing, APathDrawsTheBandAroundEveryEdge)
{
    auto section = straightSection({0, 0}, {100, 0}, 36.0);
    Line* second = Line::withLineBox();
    second->setPvector(pvector(Location2(100, 0), Location2(100, 50)));
    section->appendEdge(second);
    section->setCenterOffset(2.0);
    BandRecorder recorder;
    section->path::drawObject(recorder);
    // Side 0 lies on the left (+y for the first edge), 16 from the line.
    EXPECT_TRUE(drewSegment(recorder.lines, {0, 16}, {100, 16}));
    EXPECT_TRUE(drewSegment(recorder.lines, {0, -20}, {100, -20}));
    EXPECT_TRUE(drewSegment(recorder.lines, {100, 16}, {100, -20}));
    EXPECT_TRUE(drewSegment(recorder.lines, {0, -20}, {0, 16}));
    // The second edge runs +y: its side 0 lies at x = 84.
    EXPECT_TRUE(drewSegment(recorder.lines, {84, 0}, {84, 50}));
    EXPECT_TRUE(drewSegment(recorder.lines, {120, 0}, {120, 50}));
    const std::unique_ptr<polyLineS> band = section->getLine(0).getLineBox()->makeOutline(4.0);
    ASSERT_NE(band, nullptr);
    ASSERT_EQ(band->numEdges(), 4);
    EXPECT_TRUE(band->isClosed());
    EXPECT_DOUBLE_EQ(band->getLine(0).getStart().y, 18.0);
    EXPECT_DOUBLE_EQ(band->getLine(2).getStart().y, -22.0);
}

} // namespace

namespace {

TEST(StairWalkLine, TheWalkLineMeasuresFollowItsOffsetOnArcsAndMapBackOntoThePath)
{
    const double pi = std::acos(-1.0);
    auto section = straightSection({0, 0}, {100, 0}, 36.0);
    // A quarter turn of radius 50 to the left, counter-clockwise about (100, 50).
    auto* turn = new cirArc(Location2(100, 50), 50.0, -pi / 2, 0.0, false);
    // setUtility hands back the utility it replaces, and the caller has to delete it. Deleting
    // null does nothing, so it doesn't matter whether the arc had one.
    delete turn->setUtility(new lineBox());
    section->appendEdge(turn);
    const double quarter = pi / 2;
    // On the running line (d = half the width) every mode measures the same.
    EXPECT_NEAR(section->getSideLength(18.0, 5), 100.0 + quarter * 50.0, 1e-9);
    // 18 towards side 1 (d = 0): the offset is negated on this arc in mode 5
    // and mode 0, kept in any other mode.
    EXPECT_NEAR(section->getSideLength(0.0, 5), 100.0 + quarter * 32.0, 1e-9);
    EXPECT_NEAR(section->getSideLength(0.0, 0), 100.0 + quarter * 32.0, 1e-9);
    // In modes 5 and 0 the arc is measured at radius 50 - 18 = 32, about 50.27 for the quarter and
    // 150.27 in all. Mode 3 uses 50 + 18 = 68, about 106.81 and 206.81.
    EXPECT_NEAR(section->getSideLength(0.0, 3), 100.0 + quarter * 68.0, 1e-9);
    double before = 0.0;
    EXPECT_EQ(section->getEdgeAtSideDistance(101.0, false, 0.0, before, 5), &section->getLine(1));
    EXPECT_DOUBLE_EQ(before, 100.0);
    EXPECT_EQ(section->getEdgeAtSideDistance(2.0, true, 0.0, before, 5), &section->getLine(1));
    // Along the straight edge the walk line maps onto the same distance.
    EXPECT_NEAR(section->sideDistanceToPathDistance(40.0, 0.0), 40.0, 1e-9);
    EXPECT_NEAR(section->sideDistanceToPathDistance(40.0, 18.0), 40.0, 1e-9);
}

TEST(StairWalkLine, DistancesAlongAnOffsetLineUseThatLinesOwnLengths)
{
    const double pi = std::acos(-1.0);
    auto section = straightSection({0, 0}, {100, 0}, 36.0);
    // A quarter turn to the left about (100, 50), its offset radius 32 at
    // side 1 and 68 at side 0 as the walk line measures it.
    auto* turn = new cirArc(Location2(100, 50), 50.0, -pi / 2, 0.0, false);
    delete turn->setUtility(new lineBox());
    section->appendEdge(turn);
    const auto onArc = [](double radius, double degrees) {
        const double a = degrees * std::acos(-1.0) / 180.0;
        return Location2(100.0 + radius * std::cos(a), 50.0 + radius * std::sin(a));
    };
    struct Case {
        Location2 point;
        double offset;
        double expected;
    };
    const Case cases[] = {
        {{40, -18}, 0.0, 40.0},                            // on side 1 along the straight edge
        {{30, 18}, 36.0, 30.0},                            // on side 0
        {{-10, -18}, 0.0, -10.0},                          // before the start: the first edge still counts
        {onArc(32.0, -45.0), 0.0, 100.0 + 32.0 * pi / 4},  // half-way round, on the inner offset arc
        {onArc(68.0, -45.0), 36.0, 100.0 + 68.0 * pi / 4}, // the same on the outer one
        {onArc(40.0, -45.0), 18.0, 100.0 + 50.0 * pi / 4}, // the running line itself
    };
    // In the last case the point lies at radius 40, but offset 18 names the running line. The
    // point's angle alone counts and the length is taken at radius 50: 100 + 39.27 = 139.27. Its
    // own radius would give 131.42.
    for (const Case& c : cases) {
        EXPECT_NEAR(section->offsetDistanceOfPoint(c.point, c.offset), c.expected, 1e-9)
            << "(" << c.point.x << ", " << c.point.y << ") at offset " << c.offset;
    }
    // Round an inside corner both offset edges reach the point: the one
    // whose offset line passes nearer wins.
    auto corner = straightSection({0, 0}, {100, 0}, 36.0);
    Line* up = Line::withLineBox();
    up->setPvector(pvector(Location2(100, 0), Location2(100, 50)));
    corner->appendEdge(up);
    // Side 0's offset lines are y = 18 and x = 82. (90, 18) is on the first and 8 from the second,
    // so it reads 90; (82, 10) is on the second and 8 from the first, so it reads 100 + 10 = 110.
    EXPECT_NEAR(corner->offsetDistanceOfPoint({90, 18}, 36.0), 90.0, 1e-9);
    EXPECT_NEAR(corner->offsetDistanceOfPoint({82, 10}, 36.0), 110.0, 1e-9);
    // Along the running line an arc is measured round the arc, not along
    // its chord.
    EXPECT_NEAR(section->distanceOfPoint(false, onArc(32.0, -45.0)), 100.0 + 50.0 * pi / 4, 1e-6);
}

} // namespace
