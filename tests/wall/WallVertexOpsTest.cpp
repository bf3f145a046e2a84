// Walls that share vertices: lines taken with their vertices, ends trimmed
// and extended, walls moved sideways with the walls that end on them, vertex
// joins, end records, and the rooms that follow.
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "openings/opening.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallEditLine.h"
#include "wall/WallEndRecord.h"
#include "wall/WallVertex.h"

namespace {

struct VertexFloor : ::testing::Test {
    VertexFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        // Walls measured by their centre lines.
        document.getGenInfo()->setWallResizeAbout(0);
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    // A wall from a to b in the floor's list, taking the given vertices.
    Wall* addWall(Location2 a, Location2 b, WallVertexPtr start = {}, WallVertexPtr end = {})
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), start, end, 6.0, floor, 8);
        wall->setDocument(document);
        return wall;
    }
    // A wall outside the plan: a wall of the plan that changes rebuilds the
    // floor's rooms at once, which hides the rules of the vertex itself.
    Wall* addLooseWall(Location2 a, Location2 b, WallVertexPtr start = {})
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), start, {}, 6.0, nullptr, 8);
        wall->setDocument(document);
        return wall;
    }
    static opening* addOpeningAt(Wall& wall, double along)
    {
        auto* placed = new opening();
        placed->setPositionAlong(along);
        wall.addOpening(placed, 0, false);
        return placed;
    }

    Document document;
    plan* floor = nullptr;
};

TEST_F(VertexFloor, WallsMadeFromLinesShareTheVertexTheyAreGiven)
{
    Wall* first = addWall(Location2(0, 0), Location2(100, 0));
    Wall* second = addWall(Location2(100, 0), Location2(100, 80), first->getVertices().back());
    ASSERT_EQ(first->getVertices().size(), 2u);
    ASSERT_EQ(second->getVertices().size(), 2u);
    const WallVertexPtr corner = first->getVertices().back();
    EXPECT_EQ(second->getVertices().front(), corner);
    EXPECT_EQ(corner->getWalls(), (std::vector<Wall*>{first, second}));
    EXPECT_FALSE(first->getVertices().front()->isShared());
    // Each took a slot of the floor's list, and its thickness and flags.
    EXPECT_EQ(floor->getWalls().getAt(first->getPlanIndex()), first);
    EXPECT_EQ(floor->getWalls().getAt(second->getPlanIndex()), second);
    EXPECT_NE(first->getPlanIndex(), second->getPlanIndex());
    EXPECT_DOUBLE_EQ(second->getThickness(), 6.0);
    EXPECT_EQ(second->getRailingFlags(), 8u);
    EXPECT_EQ(second->getPlan(), floor);
}

TEST_F(VertexFloor, MovingAnEndTrimsTheLineAndWhatLiesAlongIt)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    opening* door = addOpeningAt(*wall, 50.0);
    const WallVertexPtr oldStart = wall->getVertices().front();
    // Cutting 20 off the start: the door keeps its place in the plan.
    wall->moveEndTo(0, Location2(20, 3));
    EXPECT_EQ(wall->getEndPoint(0), Location2(20, 0));
    EXPECT_DOUBLE_EQ(wall->getLength(), 80.0);
    EXPECT_DOUBLE_EQ(door->getPositionAlong(), 30.0);
    ASSERT_EQ(wall->getVertices().size(), 2u);
    EXPECT_NE(wall->getVertices().front(), oldStart);
    EXPECT_EQ(wall->getVertices().front()->getLocation(), Location2(20, 0));
    EXPECT_TRUE(oldStart->getWalls().empty());
    // Moving only the end leaves the places along the wall.
    wall->moveEndTo(1, Location2(140, 0));
    EXPECT_DOUBLE_EQ(wall->getLength(), 120.0);
    EXPECT_DOUBLE_EQ(door->getPositionAlong(), 30.0);
    EXPECT_EQ(wall->getVertices().back()->getLocation(), Location2(140, 0));
}

// On a curved wall the new length is measured round the arc from the kept
// end, so the start's shift that places along the wall take is the length
// cut off round the arc: a door keeps its place in the plan.
TEST_F(VertexFloor, MovingACurvedWallsEndMeasuresTheNewLengthRoundTheArc)
{
    constexpr double kRadius = 120.0;
    constexpr double kQuarter = 1.5707963267948966;
    struct Case {
        const char* what;
        bool clockwise;
        int16_t end;
        double turn; // how far the end goes round from where it stands (radians, into the wall positive)
    };
    const Case cases[] = {
        {"start cut back 20 round", false, 0, 20.0 / kRadius},
        {"start drawn on 12 round", false, 0, -12.0 / kRadius},
        {"end cut back 30 round", false, 1, 30.0 / kRadius},
        {"start cut back 20 round, clockwise", true, 0, 20.0 / kRadius},
        {"end drawn on 12 round, clockwise", true, 1, -12.0 / kRadius},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double sense = c.clockwise ? -1.0 : 1.0;
        Wall* wall = addWall(Location2(kRadius, 0), Location2(0, sense * kRadius));
        wall->setReferenceLine(cirArc(Location2(0, 0), kRadius, 0.0, sense * kQuarter, c.clockwise));
        ASSERT_TRUE(wall->isCurved());
        opening* door = addOpeningAt(*wall, 100.0);
        const Location2 doorAt = wall->getPointAlong(100.0);
        const double from = c.end == 0 ? 0.0 : sense * kQuarter;
        const double to = from + (c.end == 0 ? sense : -sense) * c.turn;
        const Location2 point(kRadius * std::cos(to), kRadius * std::sin(to));
        wall->moveEndTo(c.end, point);
        EXPECT_NEAR(wall->getEndPoint(c.end).distanceTo(point), 0.0, 1e-9);
        EXPECT_NEAR(wall->getLength(), kRadius * (kQuarter - c.turn), 1e-9);
        const double shift = c.end == 0 ? kRadius * c.turn : 0.0;
        EXPECT_NEAR(door->getPositionAlong(), 100.0 - shift, 1e-9);
        EXPECT_NEAR(wall->getPointAlong(door->getPositionAlong()).distanceTo(doorAt), 0.0, 1e-9);
        ASSERT_EQ(wall->getVertices().size(), 2u);
        EXPECT_NEAR(wall->getVertices()[size_t(c.end)]->getLocation().distanceTo(point), 0.0, 1e-9);
    }
    // A junction 145 round leaves when the end comes back to 140 round.
    Wall* wall = addWall(Location2(kRadius, 0), Location2(0, kRadius));
    wall->setReferenceLine(cirArc(Location2(0, 0), kRadius, 0.0, kQuarter, false));
    const Location2 at = wall->getPointAlong(145.0);
    Wall* branch = addWall(Location2(at.x * 0.5, at.y * 0.5), at);
    const WallVertexPtr junction = branch->getVertices().back();
    wall->insertVertexOrdered(junction);
    ASSERT_EQ(wall->getVertices().size(), 3u);
    wall->moveEndTo(1, wall->getPointAlong(140.0));
    EXPECT_NEAR(wall->getLength(), 140.0, 1e-9);
    EXPECT_FALSE(junction->hasWall(wall));
    EXPECT_EQ(wall->getVertices().size(), 2u);
}

// A curved wall turning three quarters whose end stands in the middle of
// another wall may still be shortened there: 250 degrees round is short of
// its end at 270, though along the chord it lies beyond it.
TEST_F(VertexFloor, ACurvedWallPastAHalfTurnIsShortenedAtAJunctionInAnotherWall)
{
    constexpr double kRadius = 100.0;
    constexpr double kThreeQuarters = 4.71238898038469;
    Wall* wall = addWall(Location2(kRadius, 0), Location2(0, -kRadius));
    wall->setReferenceLine(cirArc(Location2(0, 0), kRadius, 0.0, kThreeQuarters, false));
    Wall* through = addWall(Location2(-50, -kRadius), Location2(50, -kRadius));
    const WallVertexPtr junction = wall->getVertices().back();
    through->insertVertexOrdered(junction);
    ASSERT_EQ(through->getVertices().size(), 3u);
    const double to = kThreeQuarters - 0.35;
    const Location2 point(kRadius * std::cos(to), kRadius * std::sin(to));
    EXPECT_TRUE(wall->canMoveEndTo(1, point));
    wall->moveEndTo(1, point);
    EXPECT_NEAR(wall->getLength(), kRadius * to, 1e-9);
    EXPECT_NEAR(wall->getEndPoint(1).distanceTo(point), 0.0, 1e-9);
    // The junction lies beyond the new end; used by no other wall, it leaves
    // the other wall too.
    EXPECT_FALSE(junction->hasWall(wall));
    ASSERT_EQ(wall->getVertices().size(), 2u);
    EXPECT_NEAR(wall->getVertices().back()->getLocation().distanceTo(point), 0.0, 1e-9);
    EXPECT_EQ(through->getVertices().size(), 2u);
}

TEST_F(VertexFloor, AnEndMoveOfNoLengthOrNoChangeDoesNothing)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    const WallVertexPtr end = wall->getVertices().back();
    struct Case {
        Location2 point;
        const char* what;
    };
    for (const Case& c : {Case{Location2(1e-8, 0), "onto the other end"}, Case{Location2(-5, 0), "behind the other end"},
                          Case{Location2(100 + 1e-8, 0), "a change below 2^-23"}}) {
        wall->moveEndTo(1, c.point);
        EXPECT_DOUBLE_EQ(wall->getLength(), 100.0) << c.what;
        EXPECT_EQ(wall->getVertices().back(), end) << c.what;
    }
}

TEST_F(VertexFloor, ShorteningPastAJunctionLeavesItAndExtendingGetsAnOwnEnd)
{
    Wall* through = addWall(Location2(0, 0), Location2(100, 0));
    Wall* branch = addWall(Location2(60, 50), Location2(60, 0));
    const WallVertexPtr junction = branch->getVertices().back();
    through->insertVertexOrdered(junction);
    ASSERT_EQ(through->getVertices().size(), 3u);
    // The end comes back to 40: the junction at 60 lies beyond it.
    through->moveEndTo(1, Location2(40, 0));
    ASSERT_EQ(through->getVertices().size(), 2u);
    EXPECT_FALSE(junction->hasWall(through));
    EXPECT_EQ(junction->getWalls(), std::vector<Wall*>{branch});
    EXPECT_EQ(through->getVertices().back()->getLocation(), Location2(40, 0));
    // A shared end that now lies inside the wall: the wall gets an end of
    // its own and keeps the other as a junction.
    Wall* corner = addWall(Location2(40, 0), Location2(40, -30), through->getVertices().back());
    const WallVertexPtr shared = corner->getVertices().front();
    through->moveEndTo(1, Location2(70, 0));
    ASSERT_EQ(through->getVertices().size(), 3u);
    EXPECT_EQ(through->getVertices()[1], shared);
    EXPECT_EQ(through->getVertices().back()->getLocation(), Location2(70, 0));
}

TEST_F(VertexFloor, OffsettingTrimsTheWallsThatEndOnIt)
{
    Wall* through = addWall(Location2(0, 0), Location2(100, 0));
    // One wall ends on it coming from side 0 (above), one from side 1.
    Wall* above = addWall(Location2(30, 50), Location2(30, 0));
    Wall* below = addWall(Location2(70, 0), Location2(70, -50));
    through->insertVertexOrdered(above->getVertices().back());
    through->insertVertexOrdered(below->getVertices().front());
    ASSERT_EQ(through->getVertices().size(), 4u);
    through->offsetWall(10.0);
    EXPECT_EQ(through->getEndPoint(0), Location2(0, -10));
    EXPECT_EQ(through->getVertices().size(), 2u);
    // Each wall was given its own vertex and meets the moved line again.
    EXPECT_EQ(above->getEndPoint(1), Location2(30, -10));
    EXPECT_EQ(below->getEndPoint(0), Location2(70, -10));
    EXPECT_DOUBLE_EQ(above->getLength(), 60.0);
    EXPECT_DOUBLE_EQ(below->getLength(), 40.0);
    EXPECT_FALSE(above->getVertices().back()->isShared());
    EXPECT_EQ(above->getVertices().back()->getLocation(), Location2(30, -10));
    EXPECT_EQ(below->getVertices().front()->getLocation(), Location2(70, -10));
}

TEST_F(VertexFloor, UnlinkingASharedEndGivesTheOtherWallItsEndBack)
{
    Wall* first = addWall(Location2(0, 0), Location2(100, 0));
    Wall* second = addWall(Location2(100, 0), Location2(100, 80), first->getVertices().back());
    const WallVertexPtr corner = second->getVertices().front();
    // The first wall moved sideways while the corner stayed.
    first->offsetWall(4.0);
    EXPECT_DOUBLE_EQ(first->getEndOffset(1), -4.0);
    EXPECT_EQ(corner->getLocation(), Location2(100, 0));
    second->unlinkVertex(corner);
    EXPECT_DOUBLE_EQ(first->getEndOffset(1), 0.0);
    EXPECT_EQ(corner->getLocation(), first->getEndPoint(1));
    EXPECT_EQ(corner->getLocation(), Location2(100, -4));
    // A junction in the middle that only one wall still uses is dropped.
    Wall* branch = addWall(Location2(50, 40), Location2(50, -4));
    const WallVertexPtr junction = branch->getVertices().back();
    first->insertVertexOrdered(junction);
    ASSERT_EQ(first->getVertices().size(), 3u);
    branch->unlinkVertex(junction);
    EXPECT_EQ(first->getVertices().size(), 2u);
    EXPECT_TRUE(junction->getWalls().empty());
}

TEST_F(VertexFloor, AVertexAtAWallsPointJoinsItsVertex)
{
    Wall* first = addWall(Location2(0, 0), Location2(100, 0));
    Wall* second = addWall(Location2(100, 0.0001), Location2(100, 80));
    const WallVertexPtr corner = first->getVertices().back();
    const WallVertexPtr own = second->getVertices().front();
    second->linkVertexIfNew(corner);
    EXPECT_EQ(second->getVertices().size(), 2u);
    EXPECT_EQ(second->getVertices().front(), corner);
    EXPECT_EQ(corner->getWalls(), (std::vector<Wall*>{first, second}));
    EXPECT_TRUE(own->getWalls().empty());
    // Linking again changes nothing.
    second->linkVertexIfNew(corner);
    EXPECT_EQ(corner->getWalls().size(), 2u);
    EXPECT_EQ(second->getVertices().size(), 2u);
    // A vertex at no point of the wall goes in by its place along it.
    Wall* branch = addWall(Location2(50, 40), Location2(50, 0));
    first->linkVertexIfNew(branch->getVertices().back());
    ASSERT_EQ(first->getVertices().size(), 3u);
    EXPECT_EQ(first->getVertices()[1], branch->getVertices().back());
}

TEST_F(VertexFloor, MovingAnEndOntoAVertexJoinsIt)
{
    Wall* first = addWall(Location2(0, 0), Location2(100, 0));
    Wall* second = addWall(Location2(100, 80), Location2(100, 30));
    const WallVertexPtr corner = first->getVertices().back();
    second->moveEndAndMerge(1, corner);
    EXPECT_EQ(second->getEndPoint(1), Location2(100, 0));
    EXPECT_EQ(second->getVertices().back(), corner);
    EXPECT_EQ(second->getVertices().size(), 2u);
    EXPECT_TRUE(corner->hasWall(second));
}

TEST_F(VertexFloor, AnEndRecordGivesTheOtherWallItsEndBack)
{
    Wall* first = addWall(Location2(0, 0), Location2(100, 0));
    Wall* second = addWall(Location2(100, 0), Location2(100, 80), first->getVertices().back());
    const WallEndRecord record(*first, 1);
    ASSERT_FALSE(record.isEmpty());
    EXPECT_EQ(record.getOtherEnd(), 0);
    EXPECT_EQ(record.getOtherEndPoint(), Location2(100, 0));
    EXPECT_TRUE(WallEndRecord(*first, 0).isEmpty());
    // The other wall's end moved, then the corner came apart.
    second->moveEndTo(0, Location2(100, 10));
    first->rebuildOwnVertices();
    record.resolve();
    EXPECT_EQ(second->getEndPoint(0), Location2(100, 0));
    // Three walls at one point: nothing is recorded.
    addWall(Location2(100, 80), Location2(0, 80), second->getVertices().back());
    EXPECT_FALSE(WallEndRecord(*second, 1).isEmpty());
    addWall(Location2(100, 80), Location2(100, 160), second->getVertices().back());
    EXPECT_TRUE(WallEndRecord(*second, 1).isEmpty());
}

TEST_F(VertexFloor, AnEditedLineLeavesTheCornerAndTheOtherWallKeepsItsEnd)
{
    Wall* first = addWall(Location2(0, 0), Location2(100, 0));
    Wall* second = addWall(Location2(100, 0), Location2(100, 80), first->getVertices().back());
    WallEditLine line = first->getEditLine(true);
    line.move(Location3(0, -20, 0));
    first->setEditLine(line, true);
    EXPECT_EQ(first->getEndPoint(0), Location2(0, -20));
    EXPECT_FALSE(first->getVertices().back()->isShared());
    EXPECT_EQ(second->getEndPoint(0), Location2(100, 0));
    EXPECT_EQ(second->getVertices().front()->getWalls(), std::vector<Wall*>{second});
}

// Where a quarter-circle wall ends, its direction there is the end's
// tangent (heading left at (0, 100)), not its chord's (up and to the left).
TEST(WallVertexQueries, TwoDirectionsAtTheEndOfACurvedWallTakeItsEndTangent)
{
    cirArc arc;
    arc.setFromChord(pvector(Location2(100, 0), Location2(0, 100)), Location2(0, 0), 1);
    Wall curved;
    curved.setReferenceLine(arc);
    const Location2 end(0, 100);
    struct Case {
        const char* name;
        Location2 far;
        bool second;
    };
    const Case cases[] = {
        {"on along the end tangent", {-100, 100}, false},
        {"on along the chord", {-50, 150}, true},
        {"square to the end tangent", {0, 200}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall straight;
        straight.setReferenceLine(pvector(end, c.far));
        WallVertex vertex(end);
        vertex.addWall(&curved, false);
        vertex.addWall(&straight, false);
        std::pair<Wall*, Wall*> two;
        vertex.findTwoDirections(end, two);
        ASSERT_TRUE(two.first == &curved || two.first == &straight);
        Wall* other = two.first == &curved ? static_cast<Wall*>(&straight) : &curved;
        EXPECT_EQ(two.second, c.second ? other : nullptr);
    }
}

TEST(WallVertexQueries, WallsAreSortedByTheirEndDistanceAndTwoDirectionsFound)
{
    Wall east;
    east.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    Wall west;
    west.setReferenceLine(pvector(Location2(-50, 0), Location2(0, 0)));
    Wall north;
    north.setReferenceLine(pvector(Location2(0, 0), Location2(0, 100)));
    WallVertex vertex(Location2(0, 0));
    for (Wall* wall : {&east, &west, &north}) {
        vertex.addWall(wall, false);
    }
    const Location2 point(2, 1);
    std::vector<Wall*> sorted;
    vertex.sortWallsByEndDistance(point, sorted);
    // Projections: east 2 from its start, west 2 from its end, north 1.
    EXPECT_EQ(sorted, (std::vector<Wall*>{&north, &east, &west}));
    std::pair<Wall*, Wall*> two;
    vertex.findTwoDirections(point, two);
    EXPECT_EQ(two.first, &north);
    EXPECT_EQ(two.second, &east);
    // East and west are parallel: the second direction stays empty.
    WallVertex straight(Location2(0, 0));
    straight.addWall(&east, false);
    straight.addWall(&west, false);
    straight.findTwoDirections(Location2(1, 0), two);
    EXPECT_NE(two.first, nullptr);
    EXPECT_EQ(two.second, nullptr);
    // Near a wall: within 1.1 times its thickness of its line.
    east.setThickness(10.0);
    EXPECT_TRUE(straight.isNearWall(Location2(50, 10.9), &west));
    EXPECT_FALSE(straight.isNearWall(Location2(50, 11.1), &west));
    EXPECT_FALSE(straight.isNearWall(Location2(50, 5), &east));
    for (WallVertex* each : {&vertex, &straight}) {
        for (Wall* wall : std::vector<Wall*>(each->getWalls())) {
            each->removeWall(wall);
        }
    }
}

// A room linked along side 1 of a wall between its two end vertices.
struct LinkedRoom {
    explicit LinkedRoom(Wall& wall)
    {
        linked.addWallSide(&wall, 1, wall.getVertices().back().get(), wall.getVertices().front().get());
        EXPECT_TRUE(linked.linkWallSides());
    }
    room linked;
};

TEST_F(VertexFloor, ANewWallAtAVertexThatBoundsRoomsInvalidatesTheirRooms)
{
    struct Case {
        bool furredExisting;
        bool furredNew;
        bool invalidated;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        Wall* first = addLooseWall(Location2(0, 0), Location2(100, 0));
        first->setFurred(c.furredExisting);
        auto* added = new Wall();
        {
            // The room goes before the walls it links.
            LinkedRoom side(*first);
            added->setFurred(c.furredNew);
            added->initFromLine(pvector(Location2(100, 0), Location2(100, 80)), first->getVertices().back(), {}, 6.0,
                                nullptr, 8);
            EXPECT_EQ(!side.linked.isValid(), c.invalidated) << c.furredExisting << c.furredNew;
            EXPECT_EQ(first->hasRoomLinks(), !c.invalidated);
        }
        delete added;
        delete first;
    }
}

TEST_F(VertexFloor, LeavingAVertexWhereARoomLinkEndsInvalidatesThatRoom)
{
    Wall* first = addLooseWall(Location2(0, 0), Location2(100, 0));
    Wall* second = addLooseWall(Location2(100, 0), Location2(100, 80), first->getVertices().back());
    Wall* third = addLooseWall(Location2(50, 50), Location2(50, 0));
    first->insertVertexOrdered(third->getVertices().back());
    LinkedRoom side(*first);
    // The link runs between the end vertices: the junction is not one of them.
    third->unlinkVertex(third->getVertices().back());
    EXPECT_TRUE(side.linked.isValid());
    // The corner is where the link starts.
    first->unlinkVertex(first->getVertices().back());
    EXPECT_FALSE(side.linked.isValid());
    EXPECT_FALSE(first->hasRoomLinks());
    (void)second;
}

TEST_F(VertexFloor, TakingTheWallsOfAnotherVertexMovesThemToTheEnd)
{
    Wall* a = addWall(Location2(0, 0), Location2(100, 0));
    Wall* b = addWall(Location2(100, 0), Location2(100, 80));
    Wall* c = addWall(Location2(100, 0), Location2(200, 0), b->getVertices().front());
    const WallVertexPtr kept = a->getVertices().back();
    const WallVertexPtr other = b->getVertices().front();
    LinkedRoom side(*a);
    kept->takeWallsFrom(*other);
    EXPECT_EQ(kept->getWalls(), (std::vector<Wall*>{a, b, c}));
    EXPECT_TRUE(other->getWalls().empty());
    // Both bounded rooms: the rooms of every wall here are found again.
    EXPECT_FALSE(side.linked.isValid());
    // Replacing the vertex in the moved walls is the caller's work.
    EXPECT_EQ(b->getVertices().front(), other);
    for (Wall* wall : {b, c}) {
        wall->getVertices().front() = kept;
    }
}

} // namespace
