// A floor's wall queries, splitting and joining walls, and its elevations.
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <memory>
#include <vector>

#include <boost/function.hpp>
#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "error/VixException.h"
#include "foundation/pvector.h"
#include "model/FindInfo.h"
#include "openings/door.h"
#include "openings/platOpen.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// Floor 1 of a document with defaults, ready to be filled with walls. The defaults are needed
// because queries without a distance of their own read the pick distance from them, and several
// tests change it there.
struct WallFloor : ::testing::Test {
    WallFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        // Borrowed from the document, which owns the plan; valid as long as slot 1 is not
        // replaced.
        floor = document.getFloorPlan(1);
        document.getGenInfo()->setPickDistance(5.5);
    }
    // A wall in the slot (the next free one by default), with its two end
    // vertices.
    Wall* addWall(Location2 a, Location2 b, double thickness = 6.0, int32_t slot = -1)
    {
        // The floor's wall array takes over the bare pointer, and deleteAll() in the tests
        // disposes of it. Line, thickness, floor and vertices are all set before the wall goes
        // into its slot, so the floor never holds a half-built wall.
        auto* wall = new Wall;
        wall->setReferenceLine(pvector(a, b));
        wall->setThickness(thickness);
        wall->setFloor(floor);
        // Each wall gets vertices of its own, even where it touches another. Tests that join walls
        // therefore put a shared vertex in by hand.
        wall->getVertices() = {floor->makeWallVertex(a), floor->makeWallVertex(b)};
        floor->getWalls().setAt(slot < 0 ? floor->getWalls().getFirstFree() : slot, wall);
        return wall;
    }
    opening* addOpening(Wall* wall, std::unique_ptr<opening> made, double along, double width = 3.0)
    {
        // The position is the middle of the opening: 60 wide at 30 along covers 0 to 60.
        made->setPositionAlong(along);
        made->setWidth(width);
        made->setWall(wall);
        // The wall owns what it hosts.
        wall->getOpeningList().push_back(made.get());
        // Ownership passes to the wall only after the list holds the pointer, so the opening is
        // not lost if push_back throws.
        return made.release();
    }
    // Counts occupied slots, so a slot emptied by a join does not count.
    int countWalls() { return floor->getWalls().countObjects(); }

    std::vector<std::unique_ptr<opening>> openings;
    Document document;
    plan* floor = nullptr;
};

// --- The nearest wall ---------------------------------------------------------------------------

TEST_F(WallFloor, APointWithinHalfTheThicknessIsFoundBeyondThePickDistance)
{
    // The point lies 3 from the line, beyond the pick distance of 2. At thickness 8 half the wall
    // is 4 and covers the point; at thickness 5 it is 2.5 and does not, so nothing is found.
    document.getGenInfo()->setPickDistance(2.0);
    struct Case {
        double thickness;
        bool found;
    };
    for (const Case& c : {Case{8.0, true}, Case{5.0, false}}) {
        floor->getWalls().deleteAll();
        Wall* wall = addWall({0, 0}, {100, 0}, c.thickness);
        EXPECT_EQ(floor->findNearestWall({50, 3}, {}, false), c.found ? wall : nullptr) << c.thickness;
    }
}

// A click on a half-round wall's band finds it wherever round the arc, even
// a radius away from its chord; a click near the chord but far inside the
// curve finds nothing.
TEST_F(WallFloor, AClickOnACurvedWallsBandFindsItFarFromItsChord)
{
    // Built by hand because addWall only makes straight walls. The vertices follow the arc's
    // direction, from angle 0 at (100, 0) to (-100, 0).
    auto* wall = new Wall;
    wall->setReferenceLine(cirArc(Location2(0, 0), 100.0, 0.0, 3.14159265358979323846, false));
    wall->setThickness(6.0);
    wall->setFloor(floor);
    wall->getVertices() = {floor->makeWallVertex({100, 0}), floor->makeWallVertex({-100, 0})};
    floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
    struct Case {
        Location2 point;
        bool found;
    };
    // What counts is the distance to the arc of radius 100. (50, 84) is about 97.8 from the
    // centre, 2.2 off the arc, and is found; (0, 90) is 10 off, beyond both half the thickness of
    // 3 and the pick distance of 5.5. (0, 1) lies nearly on the chord but 99 from the arc.
    for (const Case& c : {Case{{0, 102}, true}, Case{{0, 97.5}, true}, Case{{-70.0, 70.0}, true},
                          Case{{50, 84}, true}, Case{{0, 1}, false}, Case{{0, 90}, false}}) {
        EXPECT_EQ(floor->findNearestWall(c.point, {}, false), c.found ? wall : nullptr)
            << c.point.x << "," << c.point.y;
    }
}

TEST_F(WallFloor, AWallBesideThePointBeatsANearerOneItEndsAt)
{
    // The point is 1 from this wall's line and just 0.5 short of its end. The other wall runs past
    // the point at 101.1 - 99.5 = 1.6 and wins although it is farther away.
    Wall* ending = addWall({0, 0}, {100, 0});
    Wall* beside = addWall({101.1, -50}, {101.1, 50});
    EXPECT_EQ(floor->findNearestWall({99.5, 1.0}, {}, false), beside);
    // Overwriting a slot does not delete the wall in it, hence the delete that follows. With the
    // rival gone the ending wall is found, so ending near the point only ranks it lower and does
    // not exclude it.
    floor->getWalls().setAt(1, nullptr);
    delete beside;
    EXPECT_EQ(floor->findNearestWall({99.5, 1.0}, {}, false), ending);
}

TEST_F(WallFloor, OfEqualDistancesTheLowerSlotWins)
{
    for (const bool upperFirst : {true, false}) {
        floor->getWalls().deleteAll();
        // Upper and lower describe the place in the plan, not the slot. Both lines are 2 from the
        // point, and swapping the slots swaps the answer, so slot order alone breaks the tie.
        Wall* upper = addWall({0, 2}, {100, 2}, 1.0, upperFirst ? 0 : 1);
        Wall* lower = addWall({0, -2}, {100, -2}, 1.0, upperFirst ? 1 : 0);
        EXPECT_EQ(floor->findNearestWall({50, 0}, {}, false), upperFirst ? upper : lower);
    }
}

TEST_F(WallFloor, HiddenAndFilteredWallsAreLeftOut)
{
    // This wall is 1 from the point and the other 3, so it wins unless something leaves it out.
    Wall* near = addWall({0, 1}, {100, 1});
    Wall* far = addWall({0, -3}, {100, -3});
    // Either bit alone hides the wall, both from the plain query and from the parallel one.
    for (const uint32_t flag : {0x1000u, 0x2000u}) {
        near->setStateFlags(flag);
        EXPECT_EQ(floor->findNearestWall({50, 0}, {}, false), far) << flag;
        EXPECT_EQ(floor->findNearestParallelWall({50, 0}, &near->getReferenceLine(), 0.0, 0.01, {}), far) << flag;
    }
    // Setting the flags replaces the whole word, so this also clears the hiding bit from the loop.
    // Bit 0x0800 does not hide, and the near wall is back.
    near->setStateFlags(0x0800);
    EXPECT_EQ(floor->findNearestWall({50, 0}, {}, false), near);
    // A filter answers true for walls that may be found; an empty one lets all through here.
    const plan::WallFilter notNear = [&](Wall* w) { return w != near; };
    EXPECT_EQ(floor->findNearestWall({50, 0}, notNear, false), far);
}

TEST_F(WallFloor, TheParallelQueryUsesThePickDistanceForZeroAndNeverAnswersAcross)
{
    // The wall is 5 away: inside the fixture's pick distance of 5.5, outside 4.5, and inside the 6
    // passed outright. A distance of 0 stands for the pick distance.
    Wall* along = addWall({0, 5}, {100, 5}, 1.0);
    // Runs right through the point, so it would win by distance, but it is perpendicular to the
    // given line and is never returned.
    addWall({50, -50}, {50, 50}, 1.0);
    const pvector line(Location2(0, 0), Location2(10, 0));
    EXPECT_EQ(floor->findNearestParallelWall({50, 0}, &line, 0.0, 0.01, {}), along);
    document.getGenInfo()->setPickDistance(4.5);
    EXPECT_EQ(floor->findNearestParallelWall({50, 0}, &line, 0.0, 0.01, {}), nullptr);
    EXPECT_EQ(floor->findNearestParallelWall({50, 0}, &line, 6.0, 0.01, {}), along);
    // Without a line there is no direction to compare with, so the answer is null even though a
    // wall is in reach.
    EXPECT_EQ(floor->findNearestParallelWall({50, 0}, nullptr, 6.0, 0.01, {}), nullptr);
    EXPECT_EQ(floor->findNearestWallToSegment({50, 0}, &line, 6.0, 0.01, {}), along);
    EXPECT_EQ(floor->findNearestWallToSegment({50, 0}, nullptr, 6.0, 0.01, {}), nullptr);
}

// --- The closest wall and the side query ------------------------------------------------------

TEST_F(WallFloor, TheClosestWallMeasuresToTheEndBeyondItUnsigned)
{
    Wall* wall = addWall({0, 0}, {10, 0});
    // This query needs a real filter, even one that accepts everything. Unlike the nearest-wall
    // query it calls the filter without testing it, so an empty one throws, as checked at the end.
    const plan::WallFilter all = [](Wall*) { return true; };
    struct Case {
        Location2 point;
        double distance;
    };
    // Past an end the distance is measured to the end point: 3 beyond and 4 off gives 5. Beside
    // the wall it is perpendicular and carries the side, positive on the right of the line (3) and
    // negative on the left (-2).
    for (const Case& c : {Case{{13, -4}, 5.0}, Case{{-3, -4}, 5.0}, Case{{5, -3}, 3.0}, Case{{5, 2}, -2.0}}) {
        double distance = 0.0;
        EXPECT_EQ(floor->findClosestWall(c.point, distance, all), wall);
        EXPECT_DOUBLE_EQ(distance, c.distance) << c.point.x << "," << c.point.y;
    }
    double distance = 0.0;
    const plan::WallFilter none = [](Wall*) { return false; };
    EXPECT_EQ(floor->findClosestWall({5, 2}, distance, none), nullptr);
    // When no wall passes the filter the distance is still written, as the largest double, so a
    // caller comparing distances sees nothing nearer.
    EXPECT_EQ(distance, std::numeric_limits<double>::max());
    EXPECT_THROW(floor->findClosestWall({5, 2}, distance, plan::WallFilter()), boost::bad_function_call);
}

TEST_F(WallFloor, TheSideQueryTakesOnlyWallsWhoseSpanHoldsThePoint)
{
    // Three walls with separate spans in x: 0 to 10, 20 to 30, and a single point at 12. A wall
    // can only answer for a point whose foot falls within its span.
    Wall* spanning = addWall({0, 8}, {10, 8});
    Wall* shortNear = addWall({20, 1}, {30, 1});
    Wall* empty = addWall({12, 0.5}, {12, 0.5});
    double distance = 0.0;
    EXPECT_EQ(floor->findWallAtSide({5, 0}, distance, {}), spanning);
    // The point lies on side 1 of the wall, right of its line.
    EXPECT_DOUBLE_EQ(distance, 8.0);
    // At x = 12 only the wall without length is near, 0.5 away. It has no span to hold the point
    // and is not returned.
    EXPECT_EQ(floor->findWallAtSide({12, 0}, distance, {}), nullptr);
    // The point at x = 5 is on side 1 of this wall, the side excluded here. No other wall spans
    // it, so nothing is left to find.
    spanning->setSideQueryExclusion(1, 1);
    EXPECT_EQ(floor->findWallAtSide({5, 0}, distance, {}), nullptr);
    // The filter removes the only wall spanning x = 25; the next line shows that the wall is found
    // without it.
    EXPECT_EQ(floor->findWallAtSide({25, 0}, distance, [&](Wall* w) { return w != shortNear; }), nullptr);
    EXPECT_EQ(floor->findWallAtSide({25, 0}, distance, {}), shortNear);
    (void)empty;
}

// --- Walls at a point ---------------------------------------------------------------------------

TEST_F(WallFloor, TheToleranceDefaultsToAFootAndANegativeOneLetsBeamsIn)
{
    // The wall is 11 from the point and the beam only 2. A tolerance of 0 reaches a foot, 12, and
    // so finds the wall, while the nearer beam is left out.
    Wall* wall = addWall({0, 11}, {100, 11}, 1.0);
    Wall* beam = addWall({0, -2}, {100, -2}, 1.0);
    beam->setBeam(true);
    std::vector<plan::WallCandidate> found;
    floor->collectWallsNearPoint({50, 0}, 0.0, found, false, false);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].wall, wall);
    // The sign is a switch and the size is the tolerance: -3 reaches 3 and admits beams. The wall
    // at 11 is now too far. The list is filled anew by each call, so it again holds one entry.
    floor->collectWallsNearPoint({50, 0}, -3.0, found, false, false);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].wall, beam);
    // The same reach without the sign finds nothing, as the beam is left out again.
    floor->collectWallsNearPoint({50, 0}, 3.0, found, false, false);
    EXPECT_TRUE(found.empty());
    wall->setInvisible(true);
    floor->collectWallsNearPoint({50, 0}, 12.0, found, false, false);
    EXPECT_TRUE(found.empty());
    // The fourth argument lets invisible walls in. The beam, though within 12, still stays out.
    floor->collectWallsNearPoint({50, 0}, 12.0, found, true, false);
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(WallFloor, HalfTheThicknessWidensTheToleranceBeyondAnEnd)
{
    // The point is 0.5 past the end and 2.5 off the line, more than the tolerance of 2. With the
    // last argument set, half the thickness is added, 2 + 3 = 5, and the wall is found.
    Wall* wall = addWall({0, 0}, {10, 0}, 6.0);
    std::vector<plan::WallCandidate> found;
    floor->collectWallsNearPoint({10.5, 2.5}, 2.0, found, false, true);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].wall, wall);
    // The end distance is measured along the line, so it is 0.5 and leaves the 2.5 sideways out.
    // End 1 is the end of the line, not its start.
    EXPECT_DOUBLE_EQ(found[0].endDistance, 0.5);
    EXPECT_EQ(found[0].end, 1);
    floor->collectWallsNearPoint({10.5, 2.5}, 2.0, found, false, false);
    EXPECT_TRUE(found.empty());
}

TEST_F(WallFloor, TheTwoBestWallsAtAPointAreReorderedByTheirPlaces)
{
    Wall* walls[2] = {};
    // Preset to non-zero values, so the first call shows that the results are reset even when no
    // wall is found.
    double distances[2] = {1, 1};
    double positions[2] = {1, 1};
    EXPECT_EQ(floor->findWallsAtPoint({40, 1}, walls, distances, positions, 12.0, false, false), 0);
    EXPECT_EQ(walls[0], nullptr);
    EXPECT_EQ(walls[1], nullptr);
    EXPECT_EQ(distances[0], 0.0);

    // From the point (40, 1) the walls are 1, 1.5 and 4 away. The third is collected with the
    // others but loses its place, since only two are returned.
    Wall* along = addWall({0, 0}, {100, 0}, 1.0);
    Wall* across = addWall({41.5, 0}, {41.5, 50}, 1.0);
    addWall({0, 5}, {100, 5}, 1.0);
    std::vector<plan::WallCandidate> found;
    floor->collectWallsNearPoint({40, 1}, 12.0, found, false, false);
    ASSERT_EQ(found.size(), 3u);
    // The collected list goes by distance, nearest first.
    EXPECT_EQ(found[0].wall, along);
    EXPECT_EQ(found[1].wall, across);
    ASSERT_EQ(floor->findWallsAtPoint({40, 1}, walls, distances, positions, 12.0, false, false), 2);
    // The pair is then ordered by the point's place along each wall instead: 1 from the start of
    // the wall across and 40 from the start of the other. The farther wall thus comes first.
    EXPECT_EQ(walls[0], across);
    EXPECT_EQ(walls[1], along);
    EXPECT_DOUBLE_EQ(positions[0], 1.0);
    EXPECT_DOUBLE_EQ(positions[1], 40.0);
    // The point lies on side 0 of the wall across, left of its line.
    EXPECT_DOUBLE_EQ(distances[0], -1.5);
}

TEST_F(WallFloor, WallsAtTheirStartsGoByPerpendicularDistance)
{
    // Both walls start at x = 1, so the point is 1 before the start of each and the places tie at
    // -1. The distances off the line, 0.8 and 0.2, then decide. The farther wall takes the lower
    // slot, so slot order cannot produce the expected result.
    Wall* farther = addWall({1, 0.8}, {50, 0.8}, 1.0);
    Wall* nearer = addWall({1, -0.2}, {50, -0.2}, 1.0);
    Wall* walls[2] = {};
    double distances[2];
    double positions[2];
    ASSERT_EQ(floor->findWallsAtPoint({0, 0}, walls, distances, positions, 2.0, false, false), 2);
    EXPECT_EQ(walls[0], nearer);
    EXPECT_EQ(walls[1], farther);
    EXPECT_DOUBLE_EQ(positions[0], -1.0);
}

// A wall whose hit test answers a fixed distance.
class HitWall : public Wall {
public:
    // A fixed 2.5 differs from the real distance of 5 in the test below, which shows that the
    // search passes on the hit test's result instead of measuring for itself.
    void findHit(FindInfo&, FindInfoResult& result) override { result.mDistance = 2.5; }
};

TEST_F(WallFloor, TheWallSearchAnswersTheFirstWallOrNothing)
{
    double distance = 0.0;
    // On a floor without walls the answer is null and the distance is set to the largest double.
    EXPECT_EQ(floor->findWallAt({5, 5}, distance), nullptr);
    EXPECT_EQ(distance, std::numeric_limits<double>::max());
    auto* wall = new HitWall;
    wall->setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
    floor->getWalls().setAt(0, wall);
    EXPECT_EQ(floor->findWallAt({5, 5}, distance), wall);
    EXPECT_DOUBLE_EQ(distance, 2.5);
}

// --- Splitting and joining ----------------------------------------------------------------------

TEST_F(WallFloor, SplittingReusesANearVertexOrMakesOne)
{
    // The requested cut, the length the old wall should keep, and the number of distinct vertices.
    // kept differs from at when the cut snaps to a vertex that is already there.
    struct Case {
        double at;
        double kept;
        size_t vertices; // after the split, the shared one counted once
    };
    // At 50 there are only the ends, so a vertex is made: 3. At 45 the middle vertex at 40 is 5
    // away and is reused, moving the cut to 40: still 3. At 55 it is 15 away, too far, and a new
    // one makes 4.
    for (const Case& c : {Case{50, 50, 3}, Case{45, 40, 3}, Case{55, 55, 4}}) {
        floor->getWalls().deleteAll();
        Wall* wall = addWall({0, 0}, {100, 0});
        if (c.at != 50) {
            WallVertexPtr middle = floor->makeWallVertex({40, 0});
            // Inserted between the two ends, because the vertices are kept in order along the
            // wall.
            wall->getVertices().insert(wall->getVertices().begin() + 1, middle);
        }
        // Remembered before the split, as afterwards this vertex must be the new wall's end.
        WallVertexPtr end = wall->getVertices().back();
        // The point is 0.3 off the line, yet the lengths checked below add up to 100, so it is the
        // place along the wall that sets the cut.
        Wall* made = wall->splitAtPoint({c.at, 0.3});
        ASSERT_NE(made, nullptr);
        EXPECT_DOUBLE_EQ(wall->getLength(), c.kept) << c.at;
        EXPECT_DOUBLE_EQ(made->getLength(), 100 - c.kept) << c.at;
        EXPECT_DOUBLE_EQ(made->getEndPoint(STARTV).x, c.kept);
        EXPECT_EQ(made->getThickness(), wall->getThickness());
        EXPECT_EQ(made->getFloor(), floor);
        EXPECT_EQ(countWalls(), 2);
        // Both walls hold the very same vertex, not two at one place; that is what keeps them
        // connected. The sum of both lists therefore counts it twice, hence the + 1 below.
        EXPECT_EQ(wall->getVertices().back(), made->getVertices().front());
        EXPECT_EQ(made->getVertices().back(), end);
        EXPECT_EQ(wall->getVertices().size() + made->getVertices().size(), c.vertices + 1) << c.at;
    }
    // A wall on no floor has nowhere to put a second wall, so the split is refused and the wall
    // keeps its full length.
    Wall loose;
    loose.setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
    EXPECT_EQ(loose.splitAtPoint({5, 0}), nullptr);
    EXPECT_DOUBLE_EQ(loose.getLength(), 10.0);
}

TEST_F(WallFloor, WhatLiesBeyondTheSplitGoesWithTheNewWall)
{
    // The cut is at 50. An opening at 20 stays, and the one at 80 moves over and is placed anew
    // from the new wall's start: 80 - 50 = 30.
    Wall* wall = addWall({0, 0}, {100, 0});
    opening* before = addOpening(wall, std::make_unique<door>(&document), 20);
    opening* beyond = addOpening(wall, std::make_unique<door>(&document), 80);
    // The segment climbs from 100 to 120 over the whole wall. Cut in the middle, both parts meet
    // at 110, and the new wall's part ends at 50, its own length.
    wall->getHeightSegments().emplace_back(1, 100.0, 120.0);
    wall->getHeightSegments().back().setPosition(1, 100.0);
    auto* dimension = new dimenLine(&document, nullptr);
    // Three marks on the wall: at 90 on the line, at 10 on the line, and at 70 but 12 off it.
    // Which wall a mark belongs to after the split goes by its place along the wall, so the first
    // and the third move.
    dimenMark onBeyond{wall, 4};
    onBeyond.point = {90, 0};
    dimenMark onBefore{wall, 4};
    onBefore.point = {10, 0};
    dimenMark offBeyond{wall, 104};
    offBeyond.point = {70, 12};
    dimension->getMarks() = {onBeyond, onBefore, offBeyond};
    // The dimension has to be in the floor's list before the split, since that is where marks
    // needing a new wall are looked for.
    floor->getDimensionList().push_back(dimension);

    Wall* made = wall->splitAtPoint({50, 0});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(before->getWall(), wall);
    EXPECT_EQ(beyond->getWall(), made);
    EXPECT_DOUBLE_EQ(beyond->getPositionAlong(), 30.0);
    ASSERT_EQ(made->getOpeningList().size(), 1u);
    EXPECT_EQ(wall->getOpeningList().size(), 1u);
    EXPECT_EQ(dimension->getMarks()[0].object, made);
    // The object alone is not enough: the mark's vertex number is rewritten too, here from 4 to 1.
    EXPECT_EQ(dimension->getMarks()[0].vertex, 1);
    EXPECT_EQ(dimension->getMarks()[1].object, wall);
    EXPECT_EQ(dimension->getMarks()[2].object, made);
    ASSERT_EQ(made->getHeightSegments().size(), 1u);
    EXPECT_DOUBLE_EQ(wall->getHeightSegments()[0].getHeight(1), 110.0);
    EXPECT_DOUBLE_EQ(made->getHeightSegments()[0].getHeight(0), 110.0);
    EXPECT_DOUBLE_EQ(made->getHeightSegments()[0].getPosition(1), 50.0);
}

TEST_F(WallFloor, JoinedOpeningsKeepTheirPlaceInThePlan)
{
    struct Case {
        Location2 a0, a1, b0, b1;
        bool atStartOfA;
        // Where the opening of B, 10 from B's start, should end up along A. Running on gives 60 +
        // 10 = 70. When B runs towards A it starts at 100, so the opening is at 100 - 10 = 90.
        // When B leads into A's start it keeps its 10.
        double expected;
        // A's own opening at 20 moves only when A gains length at its start: 20 + 40 = 60. It
        // stays put in the plan but is measured from a new start.
        double ownOpening;
    };
    // B runs on from A's end, B meets A end to end, B leads into A's start.
    for (const Case& c : {Case{{0, 0}, {60, 0}, {60, 0}, {100, 0}, false, 70, 20},
                          Case{{0, 0}, {60, 0}, {100, 0}, {60, 0}, false, 90, 20},
                          Case{{40, 0}, {100, 0}, {0, 0}, {40, 0}, true, 10, 60}}) {
        floor->getWalls().deleteAll();
        Wall* a = addWall(c.a0, c.a1);
        Wall* b = addWall(c.b0, c.b1);
        // The joint is one end of A. The next statement puts the same vertex into B at whichever
        // end touches A, since absorb is told the shared vertex and not the ends.
        WallVertexPtr shared = c.atStartOfA ? a->getVertices().front() : a->getVertices().back();
        (c.b0 == (c.atStartOfA ? c.a0 : c.a1) ? b->getVertices().front() : b->getVertices().back()) = shared;
        opening* own = addOpening(a, std::make_unique<door>(&document), 20);
        opening* moved = addOpening(b, std::make_unique<door>(&document), 10);
        b->getHeightSegments().emplace_back(1, 90.0, 100.0);
        // The segment covers B's whole length of 40, so its length after the join is known.
        b->getHeightSegments().back().setPosition(1, 40.0);
        a->absorb(b, shared.get());
        EXPECT_DOUBLE_EQ(a->getLength(), 100.0);
        // B has left the floor's array after the join, so it is not used again below.
        EXPECT_EQ(countWalls(), 1);
        EXPECT_EQ(moved->getWall(), a);
        EXPECT_DOUBLE_EQ(moved->getPositionAlong(), c.expected) << c.expected;
        EXPECT_DOUBLE_EQ(own->getPositionAlong(), c.ownOpening) << c.expected;
        EXPECT_EQ(a->getVertices().size(), 3u);
        // The local pointer keeps the old joint vertex alive, so its absence can be checked by
        // identity. Three vertices remain, but this one is not among them.
        EXPECT_EQ(std::find(a->getVertices().begin(), a->getVertices().end(), shared), a->getVertices().end());
        ASSERT_EQ(a->getHeightSegments().size(), 1u);
        const WallHeightSegment& segment = a->getHeightSegments()[0];
        // Positions must rise along the wall even when B ran the other way and its segment had to
        // be turned round. The length of 40 stays the same.
        EXPECT_LT(segment.getPosition(0), segment.getPosition(1));
        EXPECT_DOUBLE_EQ(segment.getPosition(1) - segment.getPosition(0), 40.0);
    }
}

TEST_F(WallFloor, MountedObjectsKeepTheirPlaceThroughJoinsAndSplits)
{
    struct Case {
        Location2 a0, a1, b0, b1;
        bool atStartOfA;
    };
    // B runs on from A's end, B meets A end to end, B leads into A's start.
    for (const Case& c : {Case{{0, 0}, {60, 0}, {60, 0}, {100, 0}, false},
                          Case{{0, 0}, {60, 0}, {100, 0}, {60, 0}, false},
                          Case{{40, 0}, {100, 0}, {0, 0}, {40, 0}, true}}) {
        floor->getWalls().deleteAll();
        Wall* a = addWall(c.a0, c.a1);
        Wall* b = addWall(c.b0, c.b1);
        WallVertexPtr shared = c.atStartOfA ? a->getVertices().front() : a->getVertices().back();
        (c.b0 == (c.atStartOfA ? c.a0 : c.a1) ? b->getVertices().front() : b->getVertices().back()) = shared;
        // One object on each wall, 10 along and 4 off the line on the right.
        Electrical* items[2] = {new Electrical(&document), new Electrical(&document)};
        Wall* hosts[2] = {a, b};
        // Locations in the plan, taken before the join. They are the fixed reference for all later
        // checks, while the stored positions relative to a wall may change.
        Location2 places[2];
        for (int i = 0; i < 2; ++i) {
            items[i]->setStoredPosition({10, 4});
            items[i]->setWallSide(1);
            // The link is needed in both directions, wall to object and object to wall. The
            // location is read only after that, since it is worked out from the attached wall.
            items[i]->setAttachedWall(hosts[i]);
            hosts[i]->getMountedObjects().push_back(items[i]);
            places[i] = items[i]->getLocation();
        }
        a->absorb(b, shared.get());
        ASSERT_EQ(a->getMountedObjects().size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(items[i]->getAttachedWall(), a);
            // The location stays while side and position may not. In the second case B runs from
            // 100 to 60, so its right side is up and its object is at (90, 4); A runs the other
            // way, and the same place is on its left.
            EXPECT_NEAR(items[i]->getLocation().x, places[i].x, 1e-9) << i << " " << c.b0.x;
            EXPECT_NEAR(items[i]->getLocation().y, places[i].y, 1e-9) << i << " " << c.b0.x;
        }

        // Splitting A again at 55 along it hands over what lies beyond.
        const double split = a->getPointAlong(55).x;
        Wall* made = a->splitAtPoint({split, 0});
        ASSERT_NE(made, nullptr);
        for (int i = 0; i < 2; ++i) {
            // Worked out from the recorded place. In the first case the objects are at 10 and 70,
            // so the second moves to the new wall; in the third they are at 50 and 10, and both
            // stay.
            const bool beyond = a->getDistanceAlong(places[i]) > 55;
            EXPECT_EQ(items[i]->getAttachedWall(), beyond ? made : a) << i;
            // The object must also be in the list of the wall it points to, not just point to it.
            const auto& list = (beyond ? made : a)->getMountedObjects();
            EXPECT_NE(std::find(list.begin(), list.end(), items[i]), list.end()) << i;
            EXPECT_NEAR(items[i]->getLocation().x, places[i].x, 1e-9) << i << " " << c.b0.x;
            EXPECT_NEAR(items[i]->getLocation().y, places[i].y, 1e-9) << i << " " << c.b0.x;
        }
    }
}

TEST_F(WallFloor, OnlyWallsAlikeInWhatShowsMayBeJoined)
{
    // One difference between two walls and whether they may still be joined. change names the row
    // in a failure message, and apply alters a fresh pair before the check.
    struct Case {
        const char* change;
        std::function<void(Wall& a, Wall& b)> apply;
        bool allowMismatch;
        bool mergeable;
    };
    // The rows start from two walls that run on from each other on one line. The first row changes
    // nothing and must be mergeable, so a refusal further down comes from the change in that row.
    // Some rows come in pairs around a limit: 0.03 of thickness is refused and 0.01 is accepted.
    const Case cases[] = {
        {"nothing", [](Wall&, Wall&) {}, false, true},
        {"no merge on the wall", [](Wall& a, Wall&) { a.setNoMerge(true); }, false, false},
        {"no merge on the other", [](Wall&, Wall& b) { b.setNoMerge(true); }, false, false},
        {"outer material", [](Wall&, Wall& b) { b.setSideMaterial(1, 7); }, false, false},
        {"inner material", [](Wall&, Wall& b) { b.setSideMaterial(2, 7); }, false, false},
        {"invisible", [](Wall&, Wall& b) { b.setInvisible(true); }, false, false},
        {"attic", [](Wall& a, Wall&) { a.setAtticWall(true); }, false, false},
        {"railing", [](Wall&, Wall& b) { b.setRailing(true); }, false, false},
        {"an option byte", [](Wall&, Wall& b) { b.setMergeOption(9, 1); }, false, false},
        {"option bytes both set", [](Wall& a, Wall& b) { a.setMergeOption(3, 1); b.setMergeOption(3, 2); }, false, true},
        {"retaining wall", [](Wall&, Wall& b) { b.setWallOption18(true); }, false, false},
        {"state bit 2", [](Wall&, Wall& b) { b.setStateFlags(0x4); }, false, false},
        {"state bit 4", [](Wall&, Wall& b) { b.setStateFlags(0x10); }, false, true},
        {"layer", [](Wall&, Wall& b) { b.setLayerId(12); }, false, false},
        {"thickness by 0.03", [](Wall&, Wall& b) { b.setThickness(6.03); }, false, false},
        {"thickness by 0.01", [](Wall&, Wall& b) { b.setThickness(6.01); }, false, true},
        {"kind", [](Wall&, Wall& b) { b.setWallKind(2); }, false, false},
        {"lower wall type", [](Wall&, Wall& b) { b.setWallTypeIndexes(0, 3, 0); }, false, false},
        {"third wall type", [](Wall&, Wall& b) { b.setWallTypeIndexes(0, 0, 3); }, false, false},
        // A wall type of its own, as thick as the other wall.
        {"main wall type",
         [](Wall& a, Wall& b) {
             b.setWallTypeIndexes(4, 0, 0);
             // Setting a wall type can change the thickness, and unequal thickness is refused by
             // itself. Making the two equal again leaves the main type as the only difference, and
             // that one is allowed.
             a.setThickness(b.getThickness());
         },
         false, true},
        {"line off by 1", [](Wall&, Wall& b) { b.setReferenceLine(pvector(Location2(60, 1), Location2(100, 1))); },
         false, false},
        {"line off by 1, allowed", [](Wall&, Wall& b) { b.setReferenceLine(pvector(Location2(60, 1), Location2(100, 1))); },
         true, true},
        {"line off by 1, pony walls",
         [](Wall& a, Wall& b) {
             // Both walls need the same lower type, otherwise that difference would refuse the
             // join. With it, an offset of 1 is accepted even though no mismatch is allowed.
             a.setWallTypeIndexes(0, 2, 0);
             b.setWallTypeIndexes(0, 2, 0);
             b.setReferenceLine(pvector(Location2(60, 1), Location2(100, 1)));
         },
         false, true},
        {"line turned round", [](Wall&, Wall& b) { b.setReferenceLine(pvector(Location2(100, 0), Location2(60, 0))); },
         false, true},
        {"railing flags",
         [](Wall& a, Wall& b) {
             // Railing rows make both walls railings, because a railing and a plain wall are
             // refused whatever else they have.
             a.setRailing(true);
             b.setRailing(true);
             b.setRailingFlags(0x20000);
         },
         false, false},
        {"railing flag bit 30",
         [](Wall& a, Wall& b) {
             a.setRailing(true);
             b.setRailing(true);
             // Adds the one bit to A's own flags, so nothing else differs. This bit is left out of
             // the comparison, while 0x20000 above counts.
             b.setRailingFlags(a.getRailingFlags() | 0x40000000);
         },
         false, true},
        {"railing height",
         [](Wall& a, Wall& b) {
             a.setRailing(true);
             b.setRailing(true);
             // 600 steps is 37.5 inches, against a height of 0 on the other railing, which counts
             // as 36.
             b.setRailingHeight(600);
         },
         false, false},
        {"railing height 0 is 36 inches",
         [](Wall& a, Wall& b) {
             a.setRailing(true);
             b.setRailing(true);
             // 36 inches times 16 steps is 576, so the explicit height equals the one that 0
             // stands for.
             b.setRailingHeight(576);
         },
         false, true},
        {"baluster",
         [](Wall& a, Wall& b) {
             a.setRailing(true);
             b.setRailing(true);
             b.setBalusterSymbolNumber(5);
         },
         false, false},
        {"same baluster",
         [](Wall& a, Wall& b) {
             a.setRailing(true);
             b.setRailing(true);
             // The two numbers are compared with each other: 5 on both is accepted, 5 on one only
             // was refused above.
             a.setBalusterSymbolNumber(5);
             b.setBalusterSymbolNumber(5);
         },
         false, true},
    };
    for (const Case& c : cases) {
        floor->getWalls().deleteAll();
        Wall* a = addWall({0, 0}, {60, 0});
        Wall* b = addWall({60, 0}, {100, 0});
        c.apply(*a, *b);
        // The first wall is its own reference here. The next test shows how a missing or different
        // reference changes the answer.
        EXPECT_EQ(a->canMergeWith(b, a, c.allowMismatch), c.mergeable) << c.change;
    }
}

TEST_F(WallFloor, WithoutAReferenceOrDocumentDefaultsLessMustAgree)
{
    Wall* a = addWall({0, 0}, {60, 0});
    Wall* b = addWall({60, 0}, {100, 0});
    // Layer and state differ from the first wall. Without a reference neither is compared, so the
    // walls may be joined; with the wall itself as reference they count.
    b->setLayerId(12);
    b->setStateFlags(0x2);
    EXPECT_TRUE(a->canMergeWith(b, nullptr, false));
    // Without another wall there is nothing to join, so the answer is false and no exception is
    // thrown.
    EXPECT_FALSE(a->canMergeWith(nullptr, a, false));
    // The layer counts only between two railings or two walls.
    a->setRailing(true);
    b->setRailing(true);
    EXPECT_FALSE(a->canMergeWith(b, a, false));
    Wall plainReference;
    // The reference has the same state bits as the other wall, so these agree. It is a plain wall
    // while the other is a railing, so the layer of 12 is not compared either.
    plainReference.setStateFlags(0x2);
    EXPECT_TRUE(a->canMergeWith(b, &plainReference, false));

    // Materials are compared on a floor of a document with defaults only.
    Wall loose;
    loose.setReferenceLine(pvector(Location2(0, 0), Location2(60, 0)));
    Wall other;
    other.setReferenceLine(pvector(Location2(60, 0), Location2(100, 0)));
    other.setSideMaterial(1, 7);
    // The materials differ, but a wall on no floor has no document defaults to judge them by, and
    // the difference is ignored. Placing just this wall on the floor is enough to make it count.
    EXPECT_TRUE(loose.canMergeWith(&other, &loose, false));
    loose.setFloor(floor);
    EXPECT_FALSE(loose.canMergeWith(&other, &loose, false));
}

// A railing's opening that spans the whole railing grows with it on a join, but only if the
// absorbed railing does not bring one of its own.
TEST_F(WallFloor, ARailingJoinWidensTheRailingsOpeningOnce)
{
    struct Case {
        bool otherBringsOne;
        double width;
        double along;
    };
    // The first railing's opening is 60 wide at 30 and covers all of it. Alone it grows to the
    // joined length, 100 wide with its middle at 50. If the other railing has its own opening over
    // its 40, this one stays at 60 and 30.
    for (const Case& c : {Case{false, 100, 50}, Case{true, 60, 30}}) {
        floor->getWalls().deleteAll();
        Wall* a = addWall({0, 0}, {60, 0});
        Wall* b = addWall({60, 0}, {100, 0});
        a->setRailing(true);
        b->setRailing(true);
        // The joint must be one vertex in both walls, because absorb below is given that vertex.
        b->getVertices().front() = a->getVertices().back();
        opening* spanning = addOpening(a, std::make_unique<platOpen>(&document), 30, 60);
        if (c.otherBringsOne) {
            addOpening(b, std::make_unique<platOpen>(&document), 20, 40);
        }
        a->absorb(b, a->getVertices().back().get());
        EXPECT_DOUBLE_EQ(spanning->getWidth(), c.width) << c.otherBringsOne;
        EXPECT_DOUBLE_EQ(spanning->getPositionAlong(), c.along) << c.otherBringsOne;
    }
}

// --- Elevations ----------------------------------------------------------------------------------

struct FloorHeights : WallFloor {
    // Adds the floors below and above to floor 1. The heights stack without gaps: 0 + 1632 = 1632
    // is the elevation of floor 1, and 1632 + 1536 = 3168 that of floor 2. They are whole steps of
    // a sixteenth of an inch.
    FloorHeights()
    {
        document.setFloorPlan(0, std::make_unique<plan>(&document));
        document.setFloorPlan(2, std::make_unique<plan>(&document));
        set(0, 0, 1632, 40);
        set(1, 1632, 1536, 0);
        set(2, 3168, 1536, 0);
    }
    // Returns the floor's room defaults by reference, so it is only for floors that have them.
    roomParam& par(int n) { return document.getFloorPlan(n)->getRoomPar(); }
    // Arguments are the floor elevation, the ceiling height above that floor, and the base height,
    // all in steps. The plan's own elevation methods take and return inches.
    void set(int n, int32_t f, int32_t c, int32_t h)
    {
        par(n).setFloorElevation(f);
        par(n).setCeilingHeight(c);
        par(n).setBaseHeight(h);
    }
};

TEST_F(FloorHeights, TheCeilingMovesTheFloorAbove)
{
    // 1632 / 16 = 102 inches, and the ceiling is 1536 / 16 = 96 above it, at 198.
    EXPECT_DOUBLE_EQ(floor->getFloorElevation(), 102.0);
    EXPECT_DOUBLE_EQ(floor->getCeilingElevation(), 198.0);
    const int32_t invalidations = document.getRoomInvalidations();
    // From 198 to 200 is 2 inches or 32 steps. The floor's ceiling height grows by that amount,
    // the floor above rises by the same, and the floor's own elevation stays.
    floor->changeCeilingElevation(200.0);
    EXPECT_EQ(par(1).getCeilingHeight(), 1568);
    EXPECT_EQ(par(2).getFloorElevation(), 3168 + 32);
    EXPECT_EQ(par(1).getFloorElevation(), 1632);
    // Moving the ceiling also has to mark the rooms as out of date; the counter was read before
    // the change for this check.
    EXPECT_GT(document.getRoomInvalidations(), invalidations);
    // Sets only this floor's ceiling height: 210 - 102 = 108 inches, or 1728 steps. The floor
    // above stays at 3200, so the two no longer meet at one elevation.
    floor->setCeilingElevationOnly(210.0);
    EXPECT_EQ(par(1).getCeilingHeight(), 1728);
    EXPECT_EQ(par(2).getFloorElevation(), 3200);
}

TEST_F(FloorHeights, TheLowestFloorsKeepTheirCeilingsAndCarryTheBaseHeight)
{
    plan* foundation = document.getFloorPlan(0);
    // The foundation goes down 160 steps while its ceiling stays at 102 inches, so its ceiling
    // height has to grow by the same 160. The base height moves with the floor: 40 - 160 = -120.
    foundation->changeFloorElevation(-10.0);
    EXPECT_EQ(par(0).getFloorElevation(), -160);
    EXPECT_DOUBLE_EQ(foundation->getCeilingElevation(), 102.0);
    EXPECT_EQ(par(0).getBaseHeight(), 40 - 160);

    set(1, 1632, 1536, 48);
    // Floor 1 rises by 2 inches, 32 steps, and the foundation's ceiling follows it to 104. The
    // foundation's base height is now taken from floor 1, 48 + 32 = 80, and not from its own
    // earlier -120. Floor 2 rises too, as floor 1 keeps its ceiling height.
    floor->changeFloorElevation(104.0);
    EXPECT_EQ(par(1).getFloorElevation(), 1664);
    EXPECT_DOUBLE_EQ(foundation->getCeilingElevation(), 104.0);
    EXPECT_EQ(par(0).getBaseHeight(), 48 + 32);
    EXPECT_EQ(par(2).getFloorElevation(), 1664 + 1536);
}

TEST_F(FloorHeights, AFloorWithoutRoomDefaultsThrows)
{
    plan* top = document.getFloorPlan(2);
    // Leaves the plan in its slot but without room defaults, which the next line makes sure of
    // before the throws are tested.
    top->clearAll();
    ASSERT_EQ(top->getRoomParam(), nullptr);
    // A plain try block is used here because the exception's code and text are checked as well,
    // which EXPECT_THROW cannot do. FAIL covers the case that nothing is thrown.
    try {
        top->getCeilingElevation();
        FAIL() << "no throw";
    } catch (const VixException& e) {
        EXPECT_EQ(e.getCode(), 272000004);
        EXPECT_NE(std::string(e.what()).find("roomPar"), std::string::npos);
    }
    // The methods that change elevations need the room defaults just as the reading one does, and
    // throw the same type.
    EXPECT_THROW(top->changeFloorElevation(1.0), VixException);
    EXPECT_THROW(top->setCeilingElevationOnly(1.0), VixException);
}

} // namespace
