// What lies across the wall along a room's wall side: the stretches of the
// side that links on the other side of the wall cover, and the gaps between
// them, as places along the wall from its start.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "common/ReportWatch.h"
#include "foundation/pvector.h"
#include "rooms/RoomAllFloorsKeys.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// One expected entry: the link across (null for a gap) and its stretch.
struct Stretch {
    const RoomWallSide* link;
    double from;
    double to;
};

// The cover of a link, room for up to 8 entries.
std::vector<OppositeCoverEntry> coverOf(const RoomWallSide& link, int16_t capacity = 8)
{
    std::vector<OppositeCoverEntry> entries(static_cast<size_t>(capacity));
    const int16_t n = link.getOppositeCover(entries.data(), capacity);
    entries.resize(size_t(std::max<int16_t>(n, 0)));
    return entries;
}

void expectCover(const RoomWallSide& link, const std::vector<Stretch>& expected, double tolerance, const char* what)
{
    const std::vector<OppositeCoverEntry> cover = coverOf(link);
    ASSERT_EQ(cover.size(), expected.size()) << what;
    for (size_t k = 0; k < cover.size(); ++k) {
        EXPECT_EQ(cover[k].link, expected[k].link) << what << ", entry " << k;
        EXPECT_NEAR(cover[k].from, expected[k].from, tolerance) << what << ", entry " << k;
        EXPECT_NEAR(cover[k].to, expected[k].to, tolerance) << what << ", entry " << k;
    }
}

// A room of the type linked to a side of the wall between two of its points
// (in the direction the side runs).
const RoomWallSide& linkRoom(room& owner, int16_t type, Wall& wall, int16_t side, WallVertex* from, WallVertex* to)
{
    owner.setRoomType(type);
    const RoomWallSide& made = owner.addWallSide(&wall, side, from, to);
    EXPECT_TRUE(owner.linkWallSides());
    return made;
}

// A wall 100 long with points at 0, 30, 60 and 100; rooms are linked to its
// sides between those points.
struct OppositeCover : ::testing::Test {
    OppositeCover()
    {
        wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
        wall.createEndVertices(false);
        wall.insertVertexOrdered(std::make_shared<WallVertex>(Location2(30, 0)));
        wall.insertVertexOrdered(std::make_shared<WallVertex>(Location2(60, 0)));
    }
    WallVertex* at(int i) { return wall.getVertices()[size_t(i)].get(); }
    const RoomWallSide& link(room& owner, int16_t type, int16_t side, int from, int to)
    {
        return linkRoom(owner, type, wall, side, at(from), at(to));
    }

    Wall wall;
};

TEST_F(OppositeCover, NoRoomAcrossGivesOneGapOverTheWholeSpan)
{
    room own;
    const RoomWallSide& side = link(own, 1, 0, 0, 3);
    expectCover(side, {{nullptr, 0.0, 100.0}}, 0.0, "nothing across");
}

TEST_F(OppositeCover, ARoomAcrossCoveringTheSpanIsOneEntry)
{
    room own;
    room behind;
    const RoomWallSide& side = link(own, 1, 0, 0, 3);
    const RoomWallSide& facing = link(behind, 1, 1, 3, 0);
    expectCover(side, {{&facing, 0.0, 100.0}}, 0.0, "side 0");
    expectCover(facing, {{&side, 0.0, 100.0}}, 0.0, "side 1");
}

// A room across that stops short of either end by less than 0.01 still
// covers the span; 0.02 short leaves a gap at each end.
TEST(OppositeCoverNearEnds, ARoomAcrossWithinAHundredthOfTheEndsLeavesNoGap)
{
    for (const double shortBy : {0.005, 0.02}) {
        Wall wall;
        wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
        wall.createEndVertices(false);
        wall.insertVertexOrdered(std::make_shared<WallVertex>(Location2(shortBy, 0)));
        wall.insertVertexOrdered(std::make_shared<WallVertex>(Location2(100 - shortBy, 0)));
        const auto at = [&](int i) { return wall.getVertices()[size_t(i)].get(); };
        room own;
        room behind;
        const RoomWallSide& side = linkRoom(own, 1, wall, 0, at(0), at(3));
        const RoomWallSide& facing = linkRoom(behind, 1, wall, 1, at(2), at(1));
        if (shortBy < 0.01) {
            expectCover(side, {{&facing, shortBy, 100 - shortBy}}, 1e-12, "short by 0.005");
        } else {
            expectCover(side, {{nullptr, 0.0, shortBy}, {&facing, shortBy, 100 - shortBy}, {nullptr, 100 - shortBy, 100}},
                        1e-12, "short by 0.02");
        }
    }
}

// The entries run along the wall from its start on either side: a room
// across the middle of a side-0 span, and the same span seen from that room
// on side 1, whose own span runs from the wall's end towards its start.
TEST_F(OppositeCover, GapsAndRoomsStandInOrderAlongTheWallFromItsStart)
{
    room own;
    room behind;
    const RoomWallSide& side = link(own, 1, 0, 0, 3);
    const RoomWallSide& facing = link(behind, 1, 1, 2, 1);
    expectCover(side, {{nullptr, 0.0, 30.0}, {&facing, 30.0, 60.0}, {nullptr, 60.0, 100.0}}, 0.0, "side 0");
    expectCover(facing, {{&side, 30.0, 60.0}}, 0.0, "side 1");
}

TEST_F(OppositeCover, ASide1SpanListsTheRoomsAcrossFromTheWallsStart)
{
    room own;
    room nearStart;
    room nearEnd;
    const RoomWallSide& side = link(own, 1, 1, 3, 0);
    const RoomWallSide& first = link(nearStart, 1, 0, 0, 1);
    const RoomWallSide& last = link(nearEnd, 1, 0, 2, 3);
    expectCover(side, {{&first, 0.0, 30.0}, {nullptr, 30.0, 60.0}, {&last, 60.0, 100.0}}, 0.0, "side 1");
}

TEST_F(OppositeCover, TooFewEntriesAreReportedOnceAndKeepThoseFromTheStart)
{
    room own;
    room behind;
    const RoomWallSide& side = link(own, 1, 0, 0, 3);
    const RoomWallSide& facing = link(behind, 1, 1, 2, 1);
    for (const int16_t capacity : {1, 2}) {
        testing_support::ReportWatch watch(true);
        const std::vector<OppositeCoverEntry> cover = coverOf(side, capacity);
        EXPECT_EQ(watch.count("314010034"), 1) << capacity;
        ASSERT_EQ(cover.size(), size_t(capacity));
        EXPECT_EQ(cover[0].link, nullptr);
        EXPECT_DOUBLE_EQ(cover[0].from, 0.0);
        EXPECT_DOUBLE_EQ(cover[0].to, 30.0);
        if (capacity == 2) {
            EXPECT_EQ(cover[1].link, &facing);
        }
    }
    testing_support::ReportWatch enough(true);
    EXPECT_EQ(coverOf(side, 3).size(), 3u);
    EXPECT_EQ(enough.count("314010034"), 0);
}

// Which rooms across count: a super room sees super rooms of its own type
// and outer-loop rooms (type 0), an ordinary room every room but super
// rooms; a link without a room is seen by none and sees nothing.
TEST_F(OppositeCover, WhichRoomsAcrossCount)
{
    struct Case {
        int16_t ownType;
        int16_t acrossType; // -1: a link without a room
        bool counts;
    } cases[] = {
        {1, 1, true},    {1, 0, true},      {1, 200, false}, {1, 201, false}, {200, 200, true},
        {200, 0, true},  {200, 1, false},   {200, 201, false}, {201, 201, true}, {201, 0, true},
        {0, 1, true},    {1, -1, false},    {200, -1, false},
    };
    for (const Case& c : cases) {
        Wall w;
        w.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
        w.createEndVertices(false);
        w.insertVertexOrdered(std::make_shared<WallVertex>(Location2(30, 0)));
        w.insertVertexOrdered(std::make_shared<WallVertex>(Location2(60, 0)));
        const auto at = [&](int i) { return w.getVertices()[size_t(i)].get(); };
        room own;
        const RoomWallSide& side = linkRoom(own, c.ownType, w, 0, at(0), at(3));
        room behind;
        RoomWallSide roomless;
        const RoomWallSide* across = nullptr;
        if (c.acrossType >= 0) {
            across = &linkRoom(behind, c.acrossType, w, 1, at(2), at(1));
        } else {
            roomless.set(&w, 1, at(2), at(1));
            ASSERT_TRUE(w.linkRoomWallSide(roomless));
            across = &roomless;
        }
        const std::string what = std::to_string(c.ownType) + " against " + std::to_string(c.acrossType);
        if (c.counts) {
            expectCover(side, {{nullptr, 0.0, 30.0}, {across, 30.0, 60.0}, {nullptr, 60.0, 100.0}}, 0.0, what.c_str());
        } else {
            expectCover(side, {{nullptr, 0.0, 100.0}}, 0.0, what.c_str());
        }
        if (c.acrossType < 0) {
            // Nothing across counts for the link without a room either.
            expectCover(roomless, {{nullptr, 30.0, 60.0}}, 0.0, "the roomless link's own cover");
            w.unlinkRoomWallSide(roomless);
        }
    }
}

// On a curved wall the places are distances round the arc. On an arc of
// more than half a circle the projection of its points on the chord is not
// in their order along it: here the points a quarter and three quarters
// along lie before the chord's start and beyond its end.
TEST(OppositeCoverOnCurvedWalls, PlacesAreDistancesRoundTheArc)
{
    // Radius 50 about the origin, counter-clockwise from 120 degrees round
    // to 60 degrees: 300 degrees of arc.
    const double radius = 50.0;
    auto onCircle = [&](double degrees) {
        const double t = degrees * std::numbers::pi / 180.0;
        return Location2(radius * std::cos(t), radius * std::sin(t));
    };
    Wall wall;
    cirArc arc;
    arc.setFromChord(pvector(onCircle(120.0), onCircle(60.0)), Location2(0, 0), 1);
    wall.setReferenceLine(arc);
    ASSERT_TRUE(wall.isCurved());
    const double length = wall.getLength();
    ASSERT_NEAR(length, radius * 300.0 * std::numbers::pi / 180.0, 1e-9);
    wall.createEndVertices(false);
    wall.insertVertexOrdered(std::make_shared<WallVertex>(wall.getPointAlong(length / 4)));
    wall.insertVertexOrdered(std::make_shared<WallVertex>(wall.getPointAlong(3 * length / 4)));
    ASSERT_EQ(wall.getVertices().size(), 4u);
    const auto at = [&](int i) { return wall.getVertices()[size_t(i)].get(); };
    // The chord would put the inner points outside the span of its ends.
    const pvector& chord = wall.getReferenceLine();
    ASSERT_LT(chord.distanceAlong(STARTV, at(1)->getLocation()), 0.0);
    ASSERT_GT(chord.distanceAlong(STARTV, at(2)->getLocation()), chord.getLength());

    const double quarter = length / 4;
    const double threeQuarters = 3 * length / 4;
    {
        // A room across the middle half of the wall.
        room own;
        room behind;
        const RoomWallSide& side = linkRoom(own, 1, wall, 0, at(0), at(3));
        const RoomWallSide& facing = linkRoom(behind, 1, wall, 1, at(2), at(1));
        expectCover(side, {{nullptr, 0.0, quarter}, {&facing, quarter, threeQuarters}, {nullptr, threeQuarters, length}},
                    1e-9, "the middle across");
        expectCover(facing, {{&side, quarter, threeQuarters}}, 1e-9, "seen from the middle");
        own.unlinkWallSides();
        behind.unlinkWallSides();
    }
    {
        // Rooms across the first and the last quarter, a gap between.
        room own;
        room first;
        room last;
        const RoomWallSide& side = linkRoom(own, 1, wall, 0, at(0), at(3));
        const RoomWallSide& atStart = linkRoom(first, 1, wall, 1, at(1), at(0));
        const RoomWallSide& atEnd = linkRoom(last, 1, wall, 1, at(3), at(2));
        expectCover(side, {{&atStart, 0.0, quarter}, {nullptr, quarter, threeQuarters}, {&atEnd, threeQuarters, length}},
                    1e-9, "both ends across");
        // A span between the inner points sees only the gap.
        room middle;
        middle.setRoomType(1);
        const RoomWallSide& inner = middle.addWallSide(&wall, 0, at(1), at(2));
        expectCover(inner, {{nullptr, quarter, threeQuarters}}, 1e-9, "the middle span");
        own.unlinkWallSides();
        first.unlinkWallSides();
        last.unlinkWallSides();
    }
}

} // namespace
