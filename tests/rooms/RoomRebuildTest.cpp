// Rooms found from real walls: loops traced at junctions, rooms typed and
// measured, and kept, parked or deleted as walls move, split rooms and go.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"

#include "cabinets/cabinet.h"
#include "document/Document.h"
#include "document/StepTrace.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/RoomTrace.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/foundation.h"
#include "text/textObj.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "WallPlanFixture.h"

namespace {

using rooms_test::WallPlan;

struct WallFloor : ::testing::Test, WallPlan {};

using RoomTracing = WallFloor;
using RoomMatching = WallFloor;

double shoelace(const std::vector<Location2>& corners)
{
    double twice = 0.0;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        twice += corners[j].x * corners[i].y - corners[i].x * corners[j].y;
    }
    return twice / 2.0;
}

// The room traced again from its first wall side without the correction:
// its loop is the centre lines (null when the trace fails).
std::unique_ptr<room> probeOf(plan& floor, const room& traced)
{
    RoomTraceRequest request;
    request.startWall = traced.getWallSides().front()->wall;
    request.startPoint = traced.getWallSides().front()->startVertex;
    request.side = traced.getWallSides().front()->side;
    request.flags = RoomTrace::kProbe;
    return std::unique_ptr<room>(floor.traceRoom(request));
}

// --- Layouts ----------------------------------------------------------------------------

TEST_F(RoomTracing, FourWallsWithSharedVerticesMakeOneRoomAndTheExteriorByThemselves)
{
    loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    ASSERT_EQ(roomsOfType(255).size(), 1u);
    ASSERT_EQ(roomsOfType(0).size(), 1u);
    EXPECT_EQ(rooms().size(), 2u);
    const room* inside = roomsOfType(255).front();
    const room* outside = roomsOfType(0).front();
    // The room's standard area runs to the outer faces (towards the
    // exterior), the exterior's the same way round.
    EXPECT_DOUBLE_EQ(inside->getSignedArea(), 126.0 * 102.0);
    EXPECT_DOUBLE_EQ(outside->getSignedArea(), -126.0 * 102.0);
    // Inside the wall faces.
    EXPECT_DOUBLE_EQ(inside->getInteriorArea(), 114.0 * 90.0);
    EXPECT_EQ(inside->getLabelPoint(), Location2(60, 48));
    EXPECT_DOUBLE_EQ(inside->getDimensions()[0], 114.0);
    EXPECT_DOUBLE_EQ(inside->getDimensions()[1], 90.0);
    EXPECT_EQ(inside->getRoundedDimensions()[0], 114);
    EXPECT_EQ(inside->getRoundedDimensions()[1], 90);
    EXPECT_TRUE(inside->isValid());
    EXPECT_EQ(inside->getWallSides().size(), 4u);
    EXPECT_EQ(floor->getRooms().getAt(inside->getSequence()), inside);
    // Every wall side is taken by exactly one room.
    for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
        const Wall* w = floor->getWalls().getAt(i);
        for (int16_t side = 0; side < 2; ++side) {
            ASSERT_NE(w->getRoomSides(side), nullptr);
            EXPECT_EQ(w->getRoomSides(side)->next, nullptr);
            EXPECT_EQ(w->getRoomSides(side)->roomPtr, side == 0 ? inside : outside) << i << " " << side;
        }
    }
}

TEST_F(RoomTracing, LayoutsGiveTheirRoomsWithTheLoopAreasOfTheirCentreLines)
{
    struct Layout {
        const char* name;
        std::vector<std::vector<Location2>> loops;
        std::vector<std::pair<Location2, Location2>> openWalls;
        size_t typed;
        size_t exterior;
        double roomArea; // the loop of centre lines of the room at the probe
        Location2 probe;
        // Curved walls (start, end, centre; counter-clockwise) drawn last.
        std::vector<std::array<Location2, 3>> arcs = {};
    };
    const double pi = std::acos(-1.0);
    const Layout layouts[] = {
        {"rectangle", {{{0, 0}, {120, 0}, {120, 96}, {0, 96}}}, {}, 1, 1, 120.0 * 96.0, {60, 48}},
        {"L", {{{0, 0}, {200, 0}, {200, 80}, {80, 80}, {80, 200}, {0, 200}}}, {}, 1, 1,
         200.0 * 80.0 + 80.0 * 120.0, {40, 40}},
        {"U", {{{0, 0}, {300, 0}, {300, 200}, {200, 200}, {200, 100}, {100, 100}, {100, 200}, {0, 200}}}, {}, 1, 1,
         300.0 * 200.0 - 100.0 * 100.0, {150, 50}},
        {"room inside a room", {{{0, 0}, {400, 0}, {400, 300}, {0, 300}}, {{100, 100}, {200, 100}, {200, 200}, {100, 200}}},
         {}, 2, 2, 100.0 * 100.0, {150, 150}},
        {"open U", {}, {{{0, 200}, {0, 0}}, {{0, 0}, {200, 0}}, {{200, 0}, {200, 200}}}, 0, 0, 0.0, {100, 100}},
        {"last wall short by a foot", {}, {{{0, 0}, {120, 0}}, {{120, 0}, {120, 96}}, {{120, 96}, {0, 96}}, {{0, 96}, {0, 12}}},
         0, 0, 0.0, {60, 48}},
        {"last wall short by less than its thickness", {},
         {{{0, 0}, {120, 0}}, {{120, 0}, {120, 96}}, {{120, 96}, {0, 96}}, {{0, 96}, {0, 4}}}, 1, 1, 120.0 * 96.0,
         {60, 48}},
        // The centre-line loop of a curved side holds the circular segment
        // between its chord and its arc.
        {"half disc", {}, {{{-120, 0}, {120, 0}}}, 1, 1, pi * 120.0 * 120.0 / 2.0, {0, 40},
         {{Location2(120, 0), Location2(-120, 0), Location2(0, 0)}}},
        {"quarter disc", {}, {{{0, 0}, {120, 0}}, {{0, 120}, {0, 0}}}, 1, 1, pi * 120.0 * 120.0 / 4.0, {40, 40},
         {{Location2(120, 0), Location2(0, 120), Location2(0, 0)}}},
        {"rectangle with a bay bowed out", {}, {{{120, 0}, {120, 96}}, {{120, 96}, {0, 96}}, {{0, 0}, {120, 0}}}, 1, 1,
         120.0 * 96.0 + (pi / 6.0 - std::sqrt(3.0) / 4.0) * 96.0 * 96.0, {60, 48},
         {{Location2(0, 96), Location2(0, 0), Location2(48 * std::sqrt(3.0), 48)}}},
        {"rectangle with a wall bowed in", {}, {{{120, 0}, {120, 96}}, {{120, 96}, {0, 96}}, {{0, 0}, {120, 0}}}, 1, 1,
         120.0 * 96.0 - (pi / 6.0 - std::sqrt(3.0) / 4.0) * 96.0 * 96.0, {90, 48},
         {{Location2(0, 0), Location2(0, 96), Location2(-48 * std::sqrt(3.0), 48)}}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        WallPlan fresh;
        for (const auto& corners : layout.loops) {
            fresh.loop(corners);
        }
        for (const auto& [a, b] : layout.openWalls) {
            fresh.wall(a, b);
        }
        for (const auto& [a, b, centre] : layout.arcs) {
            fresh.arcWall(a, b, centre);
        }
        EXPECT_EQ(fresh.roomsOfType(255).size(), layout.typed);
        EXPECT_EQ(fresh.roomsOfType(0).size(), layout.exterior);
        EXPECT_EQ(fresh.rooms().size(), layout.typed + layout.exterior);
        if (layout.typed == 0) {
            EXPECT_EQ(fresh.floor->findRoomAt(layout.probe, -1, nullptr), nullptr);
            continue;
        }
        room* at = fresh.floor->findRoomAt(layout.probe, -1, nullptr);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(at->getRoomType(), 255);
        // Traced again without the correction, its loop is the centre lines.
        std::unique_ptr<room> probe = probeOf(*fresh.floor, *at);
        ASSERT_NE(probe, nullptr);
        EXPECT_NEAR(probe->getSignedArea(), layout.roomArea, 1e-9 * layout.roomArea);
        EXPECT_GT(at->getSignedArea(), probe->getSignedArea());
    }
}

// After the rebuild a room's area runs to the faces of the walls it shares
// with the outside (the type-0 loops, an island's own outside loop too) and
// to the centre lines of the walls it shares with other rooms: a wall side
// towards the outside adds its length times half the thickness, and the
// corners add a square of half the thickness for each of (at most) four
// turns, one less than the sides that count when fewer than four do.
TEST_F(RoomTracing, TheRebuiltAreaRunsToTheFacesTowardTheOutsideAndToTheCentreLinesBetweenRooms)
{
    struct Layout {
        const char* name;
        std::vector<std::vector<Location2>> loops;
        double splitX; // a wall across the first loop at this x, 0 for none
        std::vector<std::pair<Location2, double>> rooms;
    };
    const Layout layouts[] = {
        {"rectangle", {{{0, 0}, {120, 0}, {120, 96}, {0, 96}}}, 0, {{{60, 48}, 126.0 * 102.0}}},
        {"L", {{{0, 0}, {200, 0}, {200, 80}, {80, 80}, {80, 200}, {0, 200}}}, 0,
         {{{40, 40}, 206.0 * 86.0 + 86.0 * 120.0}}},
        {"U", {{{0, 0}, {300, 0}, {300, 200}, {200, 200}, {200, 100}, {100, 100}, {100, 200}, {0, 200}}}, 0,
         {{{150, 50}, 306.0 * 206.0 - 94.0 * 100.0}}},
        {"room inside a room",
         {{{0, 0}, {400, 0}, {400, 300}, {0, 300}}, {{100, 100}, {200, 100}, {200, 200}, {100, 200}}}, 0,
         {{{50, 50}, 406.0 * 306.0}, {{150, 150}, 106.0 * 106.0}}},
        // Three sides of each half face the outside: two turns of 3 by 3.
        {"a T-wall splitting a rectangle", {{{0, 0}, {120, 0}, {120, 96}, {0, 96}}}, 40,
         {{{20, 48}, 40.0 * 96.0 + 3.0 * (40.0 + 96.0 + 40.0) + 2.0 * 9.0},
          {{80, 48}, 80.0 * 96.0 + 3.0 * (80.0 + 96.0 + 80.0) + 2.0 * 9.0}}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        WallPlan fresh;
        for (const auto& corners : layout.loops) {
            fresh.loop(corners);
        }
        if (layout.splitX != 0) {
            fresh.splitAt(layout.splitX, 96);
        }
        EXPECT_EQ(fresh.roomsOfType(255).size(), layout.rooms.size());
        for (const auto& [probe, area] : layout.rooms) {
            const room* at = fresh.floor->findRoomAt(probe, -1, nullptr);
            ASSERT_NE(at, nullptr);
            EXPECT_EQ(at->getRoomType(), 255);
            EXPECT_EQ(at->getArcAreaCorrected(), 1);
            EXPECT_NEAR(at->getSignedArea(), area, 1e-9 * area) << probe.x << ", " << probe.y;
        }
    }
}

// The label sits where the vertical line through the middle of the room's
// extent crosses its inside for longest: an L's notch holds the middle, and
// of a C's two arms the line crosses, the wider one takes the label.
TEST_F(RoomTracing, ALabelOutsideItsRoomMovesToTheLongestInsideStretchOfItsVerticalLine)
{
    struct Layout {
        const char* name;
        std::vector<Location2> corners;
        Location2 label;
    };
    const Layout layouts[] = {
        {"L", {{0, 0}, {200, 0}, {200, 80}, {80, 80}, {80, 200}, {0, 200}}, {100, 40}},
        {"C", {{0, 0}, {200, 0}, {200, 40}, {60, 40}, {60, 120}, {200, 120}, {200, 200}, {0, 200}}, {100, 160}},
        {"rectangle", {{0, 0}, {120, 0}, {120, 96}, {0, 96}}, {60, 48}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        WallPlan fresh;
        fresh.loop(layout.corners);
        ASSERT_EQ(fresh.roomsOfType(255).size(), 1u);
        const room* inside = fresh.roomsOfType(255).front();
        EXPECT_NEAR(inside->getLabelPoint().x, layout.label.x, 1e-9);
        EXPECT_NEAR(inside->getLabelPoint().y, layout.label.y, 1e-9);
        EXPECT_EQ(fresh.floor->findRoomAt(inside->getLabelPoint(), -1, nullptr), inside);
    }
}

TEST_F(RoomTracing, TheIslandsOutsideLoopIsAnExteriorRoomAndTheRoomAroundItStays)
{
    loop({{0, 0}, {400, 0}, {400, 300}, {0, 300}});
    room* outer = floor->findRoomAt({50, 50}, -1, nullptr);
    ASSERT_NE(outer, nullptr);
    outer->setRoomTypeChecked(RoomType::kOpenBelow);
    outer->getRoomPar()->setCeilingHeight(1700);
    loop({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
    room* island = floor->findRoomAt({150, 150}, -1, nullptr);
    ASSERT_NE(island, nullptr);
    EXPECT_EQ(island->getRoomType(), 255);
    EXPECT_EQ(floor->findRoomAt({50, 50}, -1, nullptr), outer);
    EXPECT_EQ(outer->getRoomType(), RoomType::kOpenBelow);
    // Just outside the island's walls lies the island's exterior loop.
    room* around = floor->findRoomAt({95, 150}, -1, nullptr);
    ASSERT_NE(around, nullptr);
    EXPECT_EQ(around->getRoomType(), 0);
    EXPECT_LT(around->getSignedArea(), 0.0);
    EXPECT_EQ(roomsOfType(0).size(), 2u);

    // A room inherits from the first typed room whose outline (made in this
    // pass) holds its label point: parameters, and the type "Open Below".
    EXPECT_EQ(island->getRoomPar()->getCeilingHeight(), roomParam::kUnset);
    island->inheritFromContainingRoom(floor->getRooms());
    EXPECT_EQ(island->getRoomPar()->getCeilingHeight(), roomParam::kUnset);
    outer->computeOutlineArea(false);
    island->inheritFromContainingRoom(floor->getRooms());
    EXPECT_EQ(island->getRoomPar()->getCeilingHeight(), 1700);
    EXPECT_EQ(island->getRoomType(), RoomType::kOpenBelow);
    EXPECT_NE(island->getRoomPar(), outer->getRoomPar());
}

TEST_F(RoomTracing, ATeeWallSplitsARectangleIntoTwoRoomsThatShareNoSpan)
{
    std::vector<Wall*> walls = loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    Wall* bottom = walls[0];
    splitAt(40, 96);
    ASSERT_EQ(roomsOfType(255).size(), 2u);
    ASSERT_EQ(roomsOfType(0).size(), 1u);
    room* left = floor->findRoomAt({20, 48}, -1, nullptr);
    room* right = floor->findRoomAt({80, 48}, -1, nullptr);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_NE(left, right);
    EXPECT_DOUBLE_EQ(left->getInteriorArea(), 34.0 * 90.0);
    EXPECT_DOUBLE_EQ(right->getInteriorArea(), 74.0 * 90.0);
    // The rooms turn onto the through walls at the junctions: each side of
    // the bottom wall's two stretches belongs to one room.
    int links = 0;
    for (const RoomWallSide* link = bottom->getRoomSides(0); link != nullptr; link = link->next) {
        ++links;
        if (link->next != nullptr) {
            EXPECT_NE(link->roomPtr, link->next->roomPtr);
        }
    }
    EXPECT_EQ(links, 2);
    // A second ordinary room on a span already taken is refused.
    room copy(*left);
    EXPECT_FALSE(copy.linkToWalls(true));
    EXPECT_TRUE(copy.getWallSides().empty());
    EXPECT_TRUE(left->isValid());
}

TEST_F(RoomTracing, AFreeWallEndTurnsTheWalkOntoTheOtherFace)
{
    loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    Wall* bottom = floor->getWalls().getAt(0);
    Wall* stub = branch(bottom, {60, 0}, {60, 40});
    room* inside = floor->findRoomAt({30, 60}, -1, nullptr);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(roomsOfType(255).size(), 1u);
    // The room runs up one face of the stub and back down the other.
    int stubSides = 0;
    for (const auto& link : inside->getWallSides()) {
        if (link->wall == stub) {
            ++stubSides;
        }
    }
    EXPECT_EQ(stubSides, 2);
    EXPECT_EQ(stub->getRoomSides(0)->roomPtr, inside);
    EXPECT_EQ(stub->getRoomSides(1)->roomPtr, inside);

    // Taken together along their walls, the stub's two faces go (not when
    // only flagged walls may lose them), and then the bottom wall's two
    // stretches either side of the stub become one.
    const size_t before = inside->getWallSides().size();
    inside->mergeWallSidesOnSameWall(true);
    EXPECT_EQ(inside->getWallSides().size(), before);
    inside->mergeWallSidesOnSameWall(false);
    EXPECT_EQ(inside->getWallSides().size(), 4u);
    for (const auto& link : inside->getWallSides()) {
        EXPECT_NE(link->wall, stub);
    }
    EXPECT_EQ(stub->getRoomSides(0), nullptr);
    EXPECT_EQ(stub->getRoomSides(1), nullptr);
}

// A quarter disc: its curved wall ends at (0, 120) heading left, a quarter
// turn from where it starts. A stub leaves that corner into the room
// towards the lower right: the walk arriving along the arc turns onto the
// stub first, which it would skip if the arc were taken to arrive along its
// chord (heading up and to the left).
TEST_F(RoomTracing, ARoomBulgingPastItsCornersHoldsThePointsInTheBulge)
{
    // A rectangle 240 by 60 whose top is a half circle reaching y = 180.
    wall({0, 0}, {240, 0}, false);
    wall({240, 0}, {240, 60}, false);
    Wall* curved = arcWall({240, 60}, {0, 60}, {120, 60}, false, false);
    wall({0, 60}, {0, 0});
    ASSERT_TRUE(curved->isCurved());
    ASSERT_EQ(roomsOfType(255).size(), 1u);
    room* inside = roomsOfType(255).front();
    double box[4];
    inside->getWallSideBounds(box);
    EXPECT_NEAR(box[0], 0.0, 1e-9);
    EXPECT_NEAR(box[1], 180.0, 1e-9);
    EXPECT_NEAR(box[2], 240.0, 1e-9);
    EXPECT_NEAR(box[3], 0.0, 1e-9);
    for (const Location2 p : {Location2(120, 150), Location2(60, 100), Location2(120, 30)}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(floor->findRoomAt(p, -1, nullptr), inside);
        // What the room holds (its cabinets, its objects) is asked this way.
        EXPECT_TRUE(inside->containsPoint(p, nullptr, 0, 0));
    }
    EXPECT_NE(floor->findRoomAt({10, 170}, -1, nullptr), inside);
    EXPECT_FALSE(inside->containsPoint({10, 170}, nullptr, 0, 0));
}

TEST(RoomTracingCurved, AWallLeavingACurvedWallsEndInsideItsArcBelongsToTheRoomWhicheverWayTheArcRuns)
{
    // A quarter disc of radius 120: two radii and the arc between them. A
    // stub leaves the arc's end at the corner 30 degrees from the arc's
    // tangent into the disc; the arc's chord lies 45 degrees off the
    // tangent, beyond the stub, so ordered by the chord the stub would stand
    // outside the arc and belong to the outside loop.
    const double pi = std::acos(-1.0);
    for (const double sense : {1.0, -1.0}) {
        for (const bool arcStartsThere : {true, false}) {
            SCOPED_TRACE(testing::Message() << (sense > 0 ? "counter-clockwise" : "clockwise")
                                            << (arcStartsThere ? ", the arc starting at the stub"
                                                               : ", the arc ending at the stub"));
            WallPlan floor;
            const Location2 centre(0, 0);
            const Location2 corner(120, 0);
            const Location2 top(0, 120 * sense);
            floor.wall(centre, corner, false);
            Wall* curved = arcStartsThere ? floor.arcWall(corner, top, centre, sense < 0, false)
                                          : floor.arcWall(top, corner, centre, sense > 0, false);
            floor.wall(top, centre, false);
            const double a = 120.0 * pi / 180.0;
            Wall* stub = floor.wall(corner, {120 + 40 * std::cos(a), 40 * sense * std::sin(a)});
            ASSERT_TRUE(curved->isCurved());
            ASSERT_EQ(floor.roomsOfType(255).size(), 1u);
            ASSERT_EQ(floor.roomsOfType(0).size(), 1u);
            const room* inside = floor.roomsOfType(255).front();
            // The two radii, the arc and both faces of the stub.
            EXPECT_EQ(inside->getWallSides().size(), 5u);
            EXPECT_EQ(stub->getRoomSides(0)->roomPtr, inside);
            EXPECT_EQ(stub->getRoomSides(1)->roomPtr, inside);
            EXPECT_EQ(floor.roomsOfType(0).front()->getWallSides().size(), 3u);
            EXPECT_EQ(floor.floor->findRoomAt({60, 30 * sense}, -1, nullptr), inside);
        }
    }
}

TEST_F(RoomTracing, AWalkAlongACurvedWallTurnsAtItsEndByTheEndsTangent)
{
    wall({0, 0}, {120, 0}, false);
    Wall* curved = arcWall({120, 0}, {0, 120}, {0, 0}, false, false);
    wall({0, 120}, {0, 0});
    const double a = 20.0 * std::acos(-1.0) / 180.0;
    Wall* stub = wall({0, 120}, {50 * std::cos(a), 120 - 50 * std::sin(a)});
    ASSERT_TRUE(curved->isCurved());
    ASSERT_EQ(roomsOfType(255).size(), 1u);
    ASSERT_EQ(roomsOfType(0).size(), 1u);
    EXPECT_EQ(rooms().size(), 2u);
    room* inside = roomsOfType(255).front();
    EXPECT_EQ(floor->findRoomAt({40, 40}, -1, nullptr), inside);
    // The loop: the bottom wall, the arc, down one face of the stub and back
    // up the other, the left wall.
    std::vector<const Wall*> order;
    for (const auto& link : inside->getWallSides()) {
        order.push_back(link->wall);
    }
    ASSERT_EQ(order.size(), 5u);
    const auto at = std::find(order.begin(), order.end(), curved);
    ASSERT_NE(at, order.end());
    std::rotate(order.begin(), at, order.end());
    EXPECT_EQ(order[1], stub);
    EXPECT_EQ(order[2], stub);
    // Every wall side is taken by one room: the stub's both by the room.
    for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
        const Wall* w = floor->getWalls().getAt(i);
        for (int16_t side = 0; side < 2; ++side) {
            ASSERT_NE(w->getRoomSides(side), nullptr) << i << " " << side;
            EXPECT_EQ(w->getRoomSides(side)->next, nullptr) << i << " " << side;
        }
    }
    EXPECT_EQ(stub->getRoomSides(0)->roomPtr, inside);
    EXPECT_EQ(stub->getRoomSides(1)->roomPtr, inside);
    EXPECT_EQ(curved->getRoomSides(0)->roomPtr, inside);
}

// A half disc: two wall sides, a straight one and a curved one, make a
// room that is stored (two sides with a curved one) and found at a point
// inside it.
TEST_F(RoomTracing, AHalfDiscIsARoomOfTwoWallSides)
{
    wall({-120, 0}, {120, 0});
    Wall* curved = arcWall({120, 0}, {-120, 0}, {0, 0});
    ASSERT_EQ(roomsOfType(255).size(), 1u);
    ASSERT_EQ(roomsOfType(0).size(), 1u);
    const room* inside = roomsOfType(255).front();
    const room* outside = roomsOfType(0).front();
    EXPECT_EQ(inside->getWallSides().size(), 2u);
    EXPECT_TRUE(inside->isWrittenAsRecord());
    EXPECT_EQ(curved->getRoomSides(0)->roomPtr, inside);
    EXPECT_EQ(curved->getRoomSides(1)->roomPtr, outside);
    // Corrected onto the outer faces: 3 out along the straight wall's 240 and
    // along the arc's whole length (not its chord), and the corner term.
    const double pi = std::acos(-1.0);
    const double corrected = pi * 120.0 * 120.0 / 2.0 + 3.0 * 240.0 + 3.0 * pi * 120.0 + 9.0;
    EXPECT_NEAR(inside->getSignedArea(), corrected, 1e-9 * corrected);
    EXPECT_NEAR(outside->getSignedArea(), -corrected, 1e-9 * corrected);
    // Inside, the outline runs along the faces: the straight wall's at y 3
    // and the arc's at radius 117, so the inside area is the disc of radius
    // 117 above y 3 (the outline's arc edge is exact, so only rounding
    // remains), and the label stands halfway up the vertical through the
    // middle, from the straight face to the curved one (the curved face is
    // taken in 2 degree chords there: 117 (1 - cos 1 degree) < 0.02 short).
    const double r = 117.0;
    const double faceArea = r * r * std::acos(3.0 / r) - 3.0 * std::sqrt(r * r - 9.0);
    EXPECT_NEAR(inside->getInteriorArea(), faceArea, 1e-9 * faceArea);
    EXPECT_NEAR(inside->getLabelPoint().x, 0.0, 1e-9);
    EXPECT_NEAR(inside->getLabelPoint().y, (3.0 + r) / 2.0, 0.01);
    // Points are placed by the arc, not by its chord (the straight wall's
    // line): inside near the arc and outside beyond it.
    EXPECT_EQ(floor->findRoomAt({0, 40}, -1, nullptr), inside);
    EXPECT_EQ(floor->findRoomAt({0, 110}, -1, nullptr), inside);
    EXPECT_EQ(floor->findRoomAt({0, 130}, -1, nullptr), outside);
    EXPECT_EQ(floor->findRoomAt({100, 80}, -1, nullptr), outside);
}

// A lens of two curved walls, each an arc of a circle of radius 100 over a
// chord of 160 on y 0, one bowing up and one down: the outline's corners are
// where the two faces (radius 97, centres 60 below and above) cross, and the
// inside is the lens of those two circles.
TEST_F(RoomTracing, ALensOfTwoCurvedWallsHasTheInsideOfBothFaces)
{
    arcWall({-80, 0}, {80, 0}, {0, -60}, true);
    arcWall({80, 0}, {-80, 0}, {0, 60}, true);
    ASSERT_EQ(roomsOfType(255).size(), 1u);
    EXPECT_EQ(roomsOfType(0).size(), 1u);
    const room* inside = roomsOfType(255).front();
    ASSERT_EQ(inside->getWallSides().size(), 2u);
    const double r = 97.0;
    const double d = 60.0;
    const double lens = 2.0 * (r * r * std::acos(d / r) - d * std::sqrt(r * r - d * d));
    EXPECT_NEAR(inside->getInteriorArea(), lens, 1e-9 * lens);
    EXPECT_NEAR(inside->getLabelPoint().x, 0.0, 1e-9);
    EXPECT_NEAR(inside->getLabelPoint().y, 0.0, 0.01);
}

// A room with a half-round end: the bottom wall runs on into the arc along
// its tangent, and so does a stub drawn before the arc. Arriving along the
// bottom wall, the walk tells the two apart only by their bends: the arc
// bends into the room, the stub runs straight out of it. At the arc's other
// end the top wall leaves along the arc's tangent ahead, a second stub
// behind.
TEST_F(RoomTracing, WallsLeavingAlongTheTangentOfTheWalkAreToldApartByTheirBends)
{
    const double pi = std::acos(-1.0);
    for (const bool clockwiseDrawn : {false, true}) {
        SCOPED_TRACE(clockwiseDrawn ? "arc drawn clockwise from the top" : "arc drawn counter-clockwise");
        WallPlan fresh;
        fresh.wall({0, 0}, {100, 0}, false);
        Wall* stub = fresh.wall({100, 0}, {150, 0}, false);
        Wall* back = fresh.wall({150, 100}, {100, 100}, false);
        Wall* arc = clockwiseDrawn ? fresh.arcWall({100, 100}, {100, 0}, {100, 50}, true, false)
                                   : fresh.arcWall({100, 0}, {100, 100}, {100, 50}, false, false);
        fresh.wall({100, 100}, {0, 100}, false);
        fresh.wall({0, 100}, {0, 0});
        ASSERT_EQ(fresh.roomsOfType(255).size(), 1u);
        ASSERT_EQ(fresh.roomsOfType(0).size(), 1u);
        const room* inside = fresh.roomsOfType(255).front();
        const room* outside = fresh.roomsOfType(0).front();
        EXPECT_EQ(inside->getWallSides().size(), 4u);
        for (const auto& link : inside->getWallSides()) {
            EXPECT_NE(link->wall, stub);
            EXPECT_NE(link->wall, back);
        }
        EXPECT_EQ(arc->getRoomSides(clockwiseDrawn ? 1 : 0)->roomPtr, inside);
        for (const Wall* w : {stub, back}) {
            for (int16_t side = 0; side < 2; ++side) {
                ASSERT_NE(w->getRoomSides(side), nullptr);
                EXPECT_EQ(w->getRoomSides(side)->roomPtr, outside);
            }
        }
        std::unique_ptr<room> probe = probeOf(*fresh.floor, *inside);
        ASSERT_NE(probe, nullptr);
        const double area = 100.0 * 100.0 + pi * 50.0 * 50.0 / 2.0;
        EXPECT_NEAR(probe->getSignedArea(), area, 1e-9 * area);
        // Inside the faces (3 in from each wall line): where the bottom and
        // top faces run on into the arc's face (radius 47) along its
        // tangent, the outline turns from one to the other with no step.
        const double faceArea = 97.0 * 94.0 + pi * 47.0 * 47.0 / 2.0;
        EXPECT_NEAR(inside->getInteriorArea(), faceArea, 1e-9 * faceArea);
    }
    // Two walls leave a corner the same way, up the right wall: the curved
    // stub bending into the room is the sharper turn, so the room runs out
    // along it and back before it takes the straight wall drawn first.
    WallPlan corner;
    corner.wall({0, 0}, {100, 0}, false);
    corner.wall({100, 0}, {100, 100}, false);
    Wall* curvedStub = corner.arcWall({100, 0}, {80, 20 * std::sqrt(3.0)}, {60, 0}, false, false);
    corner.wall({100, 100}, {0, 100}, false);
    corner.wall({0, 100}, {0, 0});
    ASSERT_EQ(corner.roomsOfType(255).size(), 1u);
    const room* inside = corner.roomsOfType(255).front();
    EXPECT_EQ(inside->getWallSides().size(), 6u);
    EXPECT_EQ(curvedStub->getRoomSides(0)->roomPtr, inside);
    EXPECT_EQ(curvedStub->getRoomSides(1)->roomPtr, inside);
}

// A quarter disc cut in two by a wall from the centre to the arc's middle:
// the arc takes the wall's end as a vertex of its own, and each half is a
// room of an eighth of the disc (the walk turns at the tee by the arc's
// tangent there).
TEST_F(RoomTracing, AWallFromTheCentreToACurvedWallsMiddleSplitsTheDisc)
{
    const double h = 120.0 * std::sqrt(0.5);
    wall({0, 0}, {120, 0}, false);
    Wall* curved = arcWall({120, 0}, {0, 120}, {0, 0}, false, false);
    wall({0, 120}, {0, 0});
    wall({0, 0}, {h, h});
    ASSERT_EQ(curved->getVertices().size(), 3u);
    ASSERT_EQ(roomsOfType(255).size(), 2u);
    ASSERT_EQ(roomsOfType(0).size(), 1u);
    const double eighth = std::acos(-1.0) * 120.0 * 120.0 / 8.0;
    for (const Location2 probePoint : {Location2(60, 20), Location2(20, 60)}) {
        room* at = floor->findRoomAt(probePoint, -1, nullptr);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(at->getRoomType(), 255);
        EXPECT_EQ(at->getWallSides().size(), 3u);
        std::unique_ptr<room> probe = probeOf(*floor, *at);
        ASSERT_NE(probe, nullptr);
        EXPECT_NEAR(probe->getSignedArea(), eighth, 1e-9 * eighth);
    }
    EXPECT_NE(floor->findRoomAt({60, 20}, -1, nullptr), floor->findRoomAt({20, 60}, -1, nullptr));
}

// A 120 by 96 rectangle whose left wall bows out by a sixth of a circle of
// radius 96: across the bay the room measures from the arc's middle, 96 (1 -
// cos 30 degrees) past its chord, to the right wall's face; along it the
// clear 90 between the other walls.
// The curved wall bulges out of the room or into it, drawn either way
// round (the room on its side 0 or its side 1): the size across it reaches
// the arc's middle.
TEST(RoomTracingCurved, ARoomWithABayIsMeasuredToTheMiddleOfItsArcOnEitherSideOfTheWall)
{
    const double r3 = std::sqrt(3.0);
    const double bay = 96.0 * (1.0 - r3 / 2.0);
    struct Case {
        Location2 a, b, centre;
        bool clockwise;
        double across;
    };
    const Case cases[] = {
        {{0, 96}, {0, 0}, {48 * r3, 48}, false, 114.0 + bay},   // side 0, bulging out
        {{0, 0}, {0, 96}, {48 * r3, 48}, true, 114.0 + bay},    // side 1, bulging out
        {{0, 96}, {0, 0}, {-48 * r3, 48}, true, 114.0 - bay},   // side 0, bulging in
        {{0, 0}, {0, 96}, {-48 * r3, 48}, false, 114.0 - bay},  // side 1, bulging in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.y << " " << c.centre.x);
        WallPlan fresh;
        fresh.wall({120, 0}, {120, 96}, false);
        fresh.wall({120, 96}, {0, 96}, false);
        fresh.wall({0, 0}, {120, 0}, false);
        Wall* curved = fresh.arcWall(c.a, c.b, c.centre, c.clockwise);
        ASSERT_NEAR(std::fabs(curved->getArcBulge()), bay, 1e-9);
        ASSERT_EQ(fresh.roomsOfType(255).size(), 1u);
        const room* inside = fresh.roomsOfType(255).front();
        std::vector<double> sizes{inside->getDimensions()[0], inside->getDimensions()[1]};
        std::sort(sizes.begin(), sizes.end());
        EXPECT_NEAR(sizes[0], 90.0, 1e-9);
        EXPECT_NEAR(sizes[1], c.across, 1e-9);
    }
}

TEST_F(RoomTracing, FourHundredSidesMakeARoomAndFourHundredAndOneBreakTheTrace)
{
    for (int count : {400, 401}) {
        SCOPED_TRACE(count);
        WallPlan fresh;
        std::vector<Location2> corners;
        for (int i = 0; i < count; ++i) {
            const double angle = 2.0 * M_PI * i / count;
            corners.emplace_back(std::round(4000.0 * std::cos(angle)), std::round(4000.0 * std::sin(angle)));
        }
        fresh.loop(corners, false);
        RoomTraceRequest request;
        std::unique_ptr<room> traced = fresh.traceFromFirstWall(request);
        if (count == 400) {
            ASSERT_NE(traced, nullptr);
            EXPECT_EQ(request.error, 0);
            EXPECT_EQ(traced->getWallSides().size(), 400u);
        } else {
            EXPECT_EQ(traced, nullptr);
            EXPECT_EQ(request.error, RoomTrace::kBroken);
        }
    }
}

// A room the pass traces counts the rooms across it as they stand at the
// pass's end, however many of them it meets when it is traced: here the
// left half of a split rectangle is traced beside a deck kept from before,
// and the loop outside comes only after it.
TEST_F(RoomTracing, ATracedRoomCountsTheRoomsAcrossItThatArePassedLater)
{
    WallPlan fresh;
    fresh.loop({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, false);
    fresh.splitAt(100, 100);
    ASSERT_EQ(fresh.rooms().size(), 3u);
    room* deck = nullptr;
    for (room* r : fresh.rooms()) {
        if (r->getSignedArea() > 0.0 && r->getLabelPoint().x > 100.0) {
            r->setRoomType(RoomType::kDeck);
            deck = r;
        } else {
            delete r;
        }
    }
    bool changed = false;
    ASSERT_TRUE(fresh.floor->traceAllLoops(nullptr, changed));
    ASSERT_EQ(fresh.rooms().size(), 3u);
    room* left = fresh.floor->findRoomAt({50, 50}, -1, nullptr);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(left, deck);
    EXPECT_EQ(left->getArcAreaCorrected(), 1);
    // Out to the wall faces all round, as a lone room: the deck is a room
    // of the outside's group.
    EXPECT_NEAR(left->getSignedArea(), 106.0 * 106.0, 1e-9);
    // The traced rooms counted again from the finished floor.
    for (room* r : fresh.rooms()) {
        if (r == deck) {
            continue;
        }
        SCOPED_TRACE(r->getSignedArea());
        const double counted = r->getSignedArea();
        r->refreshAreaCorrection();
        EXPECT_EQ(r->getSignedArea(), counted);
    }
}

// A pass over the walls that breaks off counts no room's correction: the
// rooms it traced before the break keep their loops' areas. Here the pass
// traces a lone square first, its room and the loop outside it, and then
// breaks on a diagonal laid into a second square whose room is still linked
// along its walls.
TEST_F(RoomTracing, APassThatBreaksOffLeavesTheRoomsItTracedWithTheirLoopsAreas)
{
    WallPlan fresh;
    fresh.loop({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false);
    bool changed = false;
    ASSERT_TRUE(fresh.floor->traceAllLoops(nullptr, changed));
    const std::vector<room*> before = fresh.rooms();
    ASSERT_EQ(before.size(), 2u);
    for (const room* r : before) {
        EXPECT_EQ(r->getArcAreaCorrected(), 1);
    }
    fresh.loop({{300, 0}, {400, 0}, {400, 100}, {300, 100}}, false);
    fresh.wall({0, 0}, {100, 100}, false);
    changed = false;
    EXPECT_FALSE(fresh.floor->traceAllLoops(nullptr, changed));
    int lone = 0;
    for (const room* r : fresh.rooms()) {
        if (std::find(before.begin(), before.end(), r) != before.end()) {
            continue;
        }
        SCOPED_TRACE(r->getSignedArea());
        ++lone;
        EXPECT_EQ(r->getArcAreaCorrected(), 0);
        EXPECT_EQ(r->getSignedArea(), r->loopArea());
        EXPECT_EQ(std::fabs(r->getSignedArea()), 10000.0);
    }
    EXPECT_EQ(lone, 2);
}

// --- Grids of joined walls ------------------------------------------------------------

// The walls of a grid of 20-unit cells with k points a side, laid as the
// wall benchmarks lay them: the rows along x first, then the columns along
// y, every wall from one grid point to the next, stopping after count walls
// (a grid cut short lacks the walls of its last columns, and its rows run
// on past the last whole column as walls with free ends). The walls are
// joined off the floor, put into its list and the floor's rooms rebuilt
// once.
void layJoinedGridCutShort(WallPlan& on, int k, int count)
{
    // The grid point at column col, row row, made once and shared.
    std::vector<WallVertexPtr> points(size_t(k * k));
    auto point = [&](int col, int row) {
        WallVertexPtr& shared = points[size_t(row * k + col)];
        if (shared == nullptr) {
            shared = std::make_shared<WallVertex>(Location2(20.0 * col, 20.0 * row));
        }
        return shared;
    };
    // Off the floor a join passes no change on.
    std::vector<Wall*> walls;
    auto lay = [&](const WallVertexPtr& a, const WallVertexPtr& b) {
        if (int(walls.size()) < count) {
            walls.push_back(new Wall());
            walls.back()->initFromLine(pvector(a->getLocation(), b->getLocation()), a, b, 6.0, nullptr, 8);
        }
    };
    for (int row = 0; row < k; ++row) {
        for (int col = 0; col + 1 < k; ++col) {
            lay(point(col, row), point(col + 1, row));
        }
    }
    for (int col = 0; col < k; ++col) {
        for (int row = 0; row + 1 < k; ++row) {
            lay(point(col, row), point(col, row + 1));
        }
    }
    plan* floor = on.floor;
    for (size_t i = 0; i < walls.size(); ++i) {
        Wall* made = walls[i];
        floor->getWalls().setAt(int32_t(i), made);
        made->setPlanIndex(int32_t(i));
        made->joinPlan(floor);
        made->setDocument(on.document);
    }
    floor->setRoomsDirty(1);
    floor->rebuildRooms(1, WallPlan::kVersionNewestForTests);
}

// Every cell closed on four sides is a room, however long the outside loop
// of the grid's free wall ends runs: a loop of more than 400 sides is no
// room, and the rooms of the other loops are found all the same. Cells
// along the outside run to the outer wall faces when the outside is a room,
// else every cell runs to the centre lines.
TEST_F(RoomTracing, AGridOfJoinedWallsCutShortHasARoomInEveryClosedCell)
{
    struct GridCase {
        const char* name;
        int k;          // points a side
        int count;      // walls laid
        int closedCols; // columns of closed cells
        int closedRows;
        int rooms;      // rooms in all, the outside's loop included when it is one
        bool outsideIsARoom;
        bool checkCells;
    };
    const GridCase cases[] = {
        {"6 points a side, one column short", 6, 55, 4, 5, 21, true, true},
        {"20 points a side, ten columns short", 20, 570, 9, 19, 171, false, true},
        // 67 whole columns of cells and 60 cells of the one the cut runs
        // through.
        {"72 points a side, the benchmark's 10^4 walls", 72, 10000, 67, 71, 67 * 71 + 60, false, false},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        WallPlan fresh;
        layJoinedGridCutShort(fresh, c.k, c.count);
        EXPECT_EQ(fresh.rooms().size(), size_t(c.rooms));
        EXPECT_EQ(fresh.roomsOfType(RoomType::kExterior).size(), c.outsideIsARoom ? 1u : 0u);
        if (!c.outsideIsARoom) {
            // The outside's loop is given up at its side limit.
            RoomTraceRequest request;
            request.startWall = fresh.floor->getWalls().getAt(0);
            request.startPoint = request.startWall->getVertices().front().get();
            request.side = 1;
            EXPECT_EQ(std::unique_ptr<room>(fresh.floor->traceRoom(request)), nullptr);
            EXPECT_EQ(request.error, RoomTrace::kBroken);
        }
        // A count already wrong leaves the cells unchecked, so that every
        // case is seen.
        if (!c.checkCells || fresh.rooms().size() != size_t(c.rooms)) {
            continue;
        }
        std::set<const room*> cells;
        for (int i = 0; i < c.closedCols; ++i) {
            for (int j = 0; j < c.closedRows; ++j) {
                SCOPED_TRACE(testing::Message() << "cell " << i << ", " << j);
                const room* cell = fresh.floor->findRoomAt({20.0 * i + 10.0, 20.0 * j + 10.0}, -1, nullptr);
                ASSERT_NE(cell, nullptr);
                cells.insert(cell);
                EXPECT_EQ(cell->getRoomType(), 255);
                EXPECT_EQ(cell->getWallSides().size(), 4u);
                // Half a wall's thickness for each outer wall of the cell.
                const auto outward = [&](int at, int last) {
                    return c.outsideIsARoom ? 3.0 * ((at == 0) + (at == last)) : 0.0;
                };
                EXPECT_DOUBLE_EQ(cell->getSignedArea(), (20.0 + outward(i, c.closedCols - 1)) *
                                                            (20.0 + outward(j, c.closedRows - 1)));
                EXPECT_DOUBLE_EQ(cell->getInteriorArea(), 14.0 * 14.0);
            }
        }
        EXPECT_EQ(cells.size(), size_t(c.closedCols * c.closedRows));
        // Past the last whole column lies the outside.
        const room* pastTheCut = fresh.floor->findRoomAt({20.0 * c.closedCols + 10.0, 30.0}, -1, nullptr);
        if (c.outsideIsARoom) {
            ASSERT_NE(pastTheCut, nullptr);
            EXPECT_EQ(pastTheCut->getRoomType(), RoomType::kExterior);
        } else {
            EXPECT_EQ(pastTheCut, nullptr);
        }
    }
}

TEST_F(RoomTracing, ALoopOfTenOrLessIsNoRoom)
{
    for (double size : {3.0, 3.5}) {
        SCOPED_TRACE(size);
        WallPlan fresh;
        fresh.loop({{0, 0}, {size, 0}, {size, size}, {0, size}}, false);
        RoomTraceRequest request;
        std::unique_ptr<room> traced = fresh.traceFromFirstWall(request);
        if (size * size <= 10.0) {
            EXPECT_EQ(traced, nullptr);
            EXPECT_EQ(request.error, RoomTrace::kTooSmall);
        } else {
            ASSERT_NE(traced, nullptr);
            EXPECT_DOUBLE_EQ(traced->getSignedArea(), size * size);
        }
    }
}

TEST_F(RoomTracing, ALoopWithADeckRailingIsADeck)
{
    std::vector<Wall*> walls = loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}}, false);
    walls[1]->setRailing(true);
    walls[1]->setRailingFlags(walls[1]->getRailingFlags() | 0x20000);
    walls[1]->update();
    ASSERT_EQ(roomsOfType(RoomType::kDeck).size(), 1u);
    const room* deck = roomsOfType(RoomType::kDeck).front();
    EXPECT_EQ(deck->getTypeName(), "Deck");
    EXPECT_NE(deck->getRoomPar()->getFlags() & roomParam::kSuppressRoof, 0u);
    // The deck is named at once.
    ASSERT_NE(deck->getRoomText(), nullptr);
    EXPECT_EQ(deck->getRoomText()->getText(), "DECK");
}

TEST_F(RoomTracing, ARebuildAskedForDuringARebuildStaysOwed)
{
    loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    floor->setRoomsDirty(1);
    gRebuildingRooms = 1;
    floor->rebuildRooms(0, 1537);
    gRebuildingRooms = 0;
    EXPECT_EQ(floor->getRoomsDirty(), 1);
    floor->rebuildRooms(0, 1537);
    EXPECT_EQ(floor->getRoomsDirty(), 0);
}

TEST_F(RoomTracing, TheRoomAtAPointIsTracedWhenNeededAndAddedOnlyWhenAsked)
{
    loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}}, false);
    EXPECT_EQ(floor->findRoomAt({60, 48}, -1, nullptr), nullptr);
    uint8_t fresh = 9;
    std::unique_ptr<room> owned(floor->findRoomAt({60, 48}, 0, &fresh));
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(fresh, 1);
    EXPECT_EQ(owned->getSequence(), -1);
    owned.reset();
    room* added = floor->findRoomAt({60, 48}, 1, &fresh);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(floor->getRooms().getAt(added->getSequence()), added);
    EXPECT_EQ(floor->findRoomAt({60, 48}, 1, &fresh), added);
    EXPECT_EQ(fresh, 0);
    EXPECT_EQ(floor->findRoomAt(Location2(60, 48)), added->getSequence());
    // A floor that takes no part in room detection answers none.
    floor->setPlanFlags(1);
    EXPECT_EQ(floor->findRoomAt({60, 48}, 1, &fresh), nullptr);
}

TEST_F(RoomTracing, APointAsNearAWallsEndOutsideAsToTheRoomsWallsFindsTheRoom)
{
    // A stub stands out of the middle of the top wall in the floor's first
    // wall slot; the middle of the room is 60 from the top and bottom walls
    // and from the stub's end at the junction.
    Wall* first = wall({1000, 1000}, {1100, 1000}, false);
    std::vector<Wall*> walls = loop({{0, 120}, {240, 120}, {240, 0}, {0, 0}});
    removeWall(first);
    Wall* stub = branch(walls[0], {120, 120}, {150, 150});
    ASSERT_EQ(floor->getWalls().getAt(0), stub);
    room* inside = floor->findRoomAt({120, 60}, -1, nullptr);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->getRoomType(), 255);
    EXPECT_EQ(floor->findRoomAt({120, 180}, -1, nullptr)->getRoomType(), 0);
}

// The wall bounding a room past an excluded one (the matching's second look)
// is found through the floor's index of its walls once the floor has many:
// the nearest wall the point's foot falls on, as a pass over every wall finds
// it, also when a farther wall lies in the first square the index is asked
// about and the nearest lies just outside it.
TEST_F(RoomTracing, TheWallBoundingARoomPastAnExcludedOneIsTheNearestOnALargeFloorToo)
{
    const Location2 point(0, 0);
    Wall* ahead = wall({75, -50}, {75, 50}, false);
    // Square to the point, about 79.6 away, up and to the right.
    const Location2 centre(50, 62);
    const Vector2 along(-62.0 * 5.0 / std::hypot(62.0, 50.0), 50.0 * 5.0 / std::hypot(62.0, 50.0));
    Wall* aside = wall(centre - along, centre + along, false);
    const std::set<const Wall*> none;
    double s = 0.0;
    ASSERT_EQ(floor->findRoomDefiningWall(point, s, true, none), ahead) << "a pass over two walls";
    for (int k = 0; k < 70; ++k) {
        wall({5000.0 + 20.0 * k, 5000.0}, {5000.0 + 20.0 * k, 5010.0}, false);
    }
    ASSERT_GE(floor->getWalls().size(), 64);
    s = 0.0;
    EXPECT_EQ(floor->findRoomDefiningWall(point, s, true, none), ahead) << "through the index";
    EXPECT_NEAR(std::fabs(s), 75.0, 1e-9);
    // Without the nearer wall, the farther one.
    const std::set<const Wall*> skipped{ahead};
    EXPECT_EQ(floor->findRoomDefiningWall(point, s, true, skipped), aside);
}

// --- Matching through edits -----------------------------------------------------------

TEST_F(RoomMatching, AMovedWallKeepsTheRoomWithItsTypeNameAndParameters)
{
    loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* kitchen = floor->findRoomAt({60, 48}, -1, nullptr);
    ASSERT_NE(kitchen, nullptr);
    kitchen->setRoomTypeChecked(11);
    kitchen->setName("Galley");
    kitchen->setUseDefaultName(false);
    kitchen->getRoomPar()->setCeilingHeight(1600);
    const int32_t slot = kitchen->getSequence();

    moveVertex({120, 0}, {144, 0});
    moveVertex({120, 96}, {144, 96});
    room* after = floor->findRoomAt({60, 48}, -1, nullptr);
    ASSERT_EQ(after, kitchen);
    EXPECT_EQ(kitchen->getSequence(), slot);
    EXPECT_EQ(kitchen->getRoomType(), 11);
    EXPECT_EQ(kitchen->getLabelText(), "Galley");
    EXPECT_EQ(kitchen->getRoomPar()->getCeilingHeight(), 1600);
    EXPECT_DOUBLE_EQ(kitchen->getInteriorArea(), 138.0 * 90.0);
    EXPECT_TRUE(kitchen->isValid());
    EXPECT_EQ(roomsOfType(11).size(), 1u);
    EXPECT_EQ(roomsOfType(0).size(), 1u);
    EXPECT_TRUE(floor->getParkedRooms().empty());
}

TEST_F(RoomMatching, ASplitKeepsTheRoomOnThePartHoldingItsLabelPoint)
{
    loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* kitchen = floor->findRoomAt({60, 48}, -1, nullptr);
    ASSERT_NE(kitchen, nullptr);
    kitchen->setRoomTypeChecked(11);
    kitchen->getRoomPar()->setCeilingHeight(1600);
    splitAt(40, 96);

    EXPECT_EQ(floor->findRoomAt({80, 48}, -1, nullptr), kitchen);
    room* other = floor->findRoomAt({20, 48}, -1, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, kitchen);
    EXPECT_EQ(other->getRoomType(), 255);
    EXPECT_EQ(other->getRoomPar()->getCeilingHeight(), roomParam::kUnset);
    EXPECT_EQ(kitchen->getRoomType(), 11);
}

TEST_F(RoomMatching, RemovingTheWallBetweenEqualRoomsContinuesTheEarlierAndParksTheOther)
{
    loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    Wall* middle = splitAt(60, 96);
    room* left = floor->findRoomAt({30, 48}, -1, nullptr);
    room* right = floor->findRoomAt({90, 48}, -1, nullptr);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    left->setRoomTypeChecked(16);
    right->setRoomTypeChecked(13);
    room* earlier = left->getSequence() < right->getSequence() ? left : right;
    room* later = earlier == left ? right : left;

    removeWall(middle);
    room* merged = floor->findRoomAt({60, 48}, -1, nullptr);
    EXPECT_EQ(merged, earlier);
    ASSERT_EQ(floor->getParkedRooms().size(), 1u);
    EXPECT_EQ(floor->getParkedRooms().front(), later);
    EXPECT_EQ(roomsOfType(0).size(), 1u);

    // The wall comes back, and so does the parked room.
    splitAt(60, 96);
    EXPECT_TRUE(floor->getParkedRooms().empty());
    room* back = floor->findRoomAt(later == left ? Location2(30, 48) : Location2(90, 48), -1, nullptr);
    EXPECT_EQ(back, later);
    EXPECT_EQ(later->getRoomType(), later == left ? 16 : 13);
    EXPECT_TRUE(later->isValid());
}

// Of two rooms of nearly the same size, neither near the size of the room
// they make together, the larger goes on in the merged loop wherever its
// slot lies; the smaller is parked and comes back with the wall. The part
// of a split holding the old room's label is the larger and keeps its
// slot; the wall moved after the split makes the other part the larger.
TEST_F(RoomMatching, RemovingTheWallBetweenNearlyEqualRoomsContinuesTheLarger)
{
    struct Case {
        double splitX;
        double movedX;
    };
    for (const Case c : {Case{56, 64}, Case{64, 56}, Case{56, 56}}) {
        SCOPED_TRACE(testing::Message() << c.splitX << " to " << c.movedX);
        WallPlan fresh;
        fresh.loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
        Wall* middle = fresh.splitAt(c.splitX, 96);
        if (c.movedX != c.splitX) {
            fresh.moveVertex({c.splitX, 0}, {c.movedX, 0});
            fresh.moveVertex({c.splitX, 96}, {c.movedX, 96});
        }
        const double x = c.movedX;
        room* left = fresh.floor->findRoomAt({x / 2, 48}, -1, nullptr);
        room* right = fresh.floor->findRoomAt({(x + 120) / 2, 48}, -1, nullptr);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        ASSERT_NE(left, right);
        left->setRoomTypeChecked(16);
        right->setRoomTypeChecked(13);
        room* larger = x > 60 ? left : right;
        room* smaller = larger == left ? right : left;
        ASSERT_GT(larger->getSignedArea(), smaller->getSignedArea());
        EXPECT_EQ(larger->getSequence() > smaller->getSequence(), c.movedX != c.splitX);

        fresh.removeWall(middle);
        EXPECT_EQ(fresh.floor->findRoomAt({60, 48}, -1, nullptr), larger);
        EXPECT_EQ(larger->getRoomType(), larger == left ? 16 : 13);
        ASSERT_EQ(fresh.floor->getParkedRooms().size(), 1u);
        EXPECT_EQ(fresh.floor->getParkedRooms().front(), smaller);

        fresh.splitAt(x, 96);
        EXPECT_TRUE(fresh.floor->getParkedRooms().empty());
        EXPECT_EQ(fresh.floor->findRoomAt({x / 2, 48}, -1, nullptr), left);
        EXPECT_EQ(fresh.floor->findRoomAt({(x + 120) / 2, 48}, -1, nullptr), right);
        EXPECT_EQ(smaller->getRoomType(), smaller == left ? 16 : 13);
    }
}

// A room split off inside a typed room whose outline is at hand takes a copy
// of that room's parameters; its type only when that type is "Open Below"
// or "Attic". The part holding the split room's label goes on as it.
TEST_F(RoomMatching, ThePartSplitOffTakesTheParametersOfTheRoomAroundItAndOnlyTwoTypes)
{
    struct Case {
        int32_t around;
        int32_t expected;
    };
    for (const Case c : {Case{RoomType::kOpenBelow, RoomType::kOpenBelow}, Case{28, 28}, Case{11, 255},
                         Case{16, 255}}) {
        SCOPED_TRACE(c.around);
        WallPlan fresh;
        fresh.loop({{0, 0}, {400, 0}, {400, 300}, {0, 300}});
        const std::vector<Wall*> island = fresh.loop({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
        room* outer = fresh.floor->findRoomAt({50, 50}, -1, nullptr);
        room* bath = fresh.floor->findRoomAt({150, 150}, -1, nullptr);
        ASSERT_NE(outer, nullptr);
        ASSERT_NE(bath, nullptr);
        ASSERT_NE(outer, bath);
        outer->setRoomTypeChecked(c.around);
        outer->getRoomPar()->setCeilingHeight(1700);
        bath->setRoomTypeChecked(13);
        bath->getRoomPar()->setCeilingHeight(1500);
        // The wall across the island is drawn with the rebuild held off, so
        // that one rebuild splits the room; the outline of the room around
        // stands for one asked for since the last rebuild (by drawing it).
        gRebuildingRooms = 1;
        Wall* across = fresh.branch(island[0], {140, 100}, {140, 200}, false);
        island[2]->insertVertexOrdered(fresh.vertexAt({140, 200}));
        across->update();
        gRebuildingRooms = 0;
        ASSERT_EQ(fresh.floor->getRoomsDirty(), 1);
        outer->computeOutlineArea(false);
        fresh.floor->rebuildRooms(0, 1537);

        EXPECT_EQ(fresh.floor->findRoomAt({170, 150}, -1, nullptr), bath);
        EXPECT_EQ(bath->getRoomType(), 13);
        EXPECT_EQ(bath->getRoomPar()->getCeilingHeight(), 1500);
        room* split = fresh.floor->findRoomAt({120, 150}, -1, nullptr);
        ASSERT_NE(split, nullptr);
        ASSERT_NE(split, bath);
        EXPECT_EQ(split->getRoomType(), c.expected);
        ASSERT_NE(split->getRoomPar(), nullptr);
        EXPECT_NE(split->getRoomPar(), outer->getRoomPar());
        EXPECT_EQ(split->getRoomPar()->getCeilingHeight(), 1700);
        EXPECT_EQ(fresh.floor->findRoomAt({50, 50}, -1, nullptr), outer);
        EXPECT_EQ(outer->getRoomType(), c.around);
    }
}

// An edit traces only where rooms went stale: moving a corner of one room
// of a row of separate rooms traces as many loops however long the row, and
// the other rooms stay in their slots with their areas.
TEST(RoomRebuildReach, AWallMovedTracesOnlyTheLoopsOfItsOwnRooms)
{
    std::vector<int> traces;
    for (const int count : {3, 9}) {
        SCOPED_TRACE(count);
        WallPlan fresh;
        for (int i = 0; i < count; ++i) {
            const double x = 200.0 * i;
            fresh.loop({{x, 0}, {x + 120, 0}, {x + 120, 96}, {x, 96}});
        }
        ASSERT_EQ(fresh.roomsOfType(255).size(), size_t(count));
        const double last = 200.0 * (count - 1);
        room* moved = fresh.floor->findRoomAt({last + 60, 48}, -1, nullptr);
        ASSERT_NE(moved, nullptr);
        std::map<int32_t, std::pair<const room*, double>> others;
        for (const room* r : fresh.rooms()) {
            if (r->getLabelPoint().x < last - 40) {
                others[r->getSequence()] = {r, r->getSignedArea()};
            }
        }
        ASSERT_EQ(others.size(), size_t(2 * (count - 1)));

        int traced = 0;
        const StepRecorder previous = setStepRecorder([&traced](const std::string& step) {
            traced += step == "plan::traceRoom" ? 1 : 0;
        });
        fresh.moveVertex({last + 120, 96}, {last + 132, 108});
        setStepRecorder(previous);
        traces.push_back(traced);

        EXPECT_EQ(fresh.floor->findRoomAt({last + 60, 48}, -1, nullptr), moved);
        EXPECT_GT(moved->getSignedArea(), 126.0 * 102.0);
        for (const auto& [slot, kept] : others) {
            EXPECT_EQ(fresh.floor->getRooms().getAt(slot), kept.first) << slot;
            EXPECT_EQ(kept.first->getSignedArea(), kept.second) << slot;
        }
    }
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_GT(traces[0], 0);
    EXPECT_LE(traces[0], 4);
    EXPECT_EQ(traces[1], traces[0]);
}

// A wall edit rebuilds the floor's rooms once, when the wall is joined and
// its corners are done, however many walls the joins changed on the way.
TEST(RoomRebuildReach, AWallMovedRebuildsTheRoomsOnce)
{
    WallPlan fresh;
    fresh.loop({{0, 0}, {240, 0}, {240, 96}, {0, 96}});
    Wall* bottom = fresh.wallVertexAt({0, 0})->getWalls().front();
    for (Wall* each : fresh.wallVertexAt({0, 0})->getWalls()) {
        if (each->getPointIndex(fresh.wallVertexAt({240, 0}).get()) >= 0) {
            bottom = each;
        }
    }
    Wall* top = nullptr;
    for (Wall* each : fresh.wallVertexAt({0, 96})->getWalls()) {
        if (each->getPointIndex(fresh.wallVertexAt({240, 96}).get()) >= 0) {
            top = each;
        }
    }
    ASSERT_NE(top, nullptr);
    fresh.branch(bottom, {120, 0}, {120, 96}, false);
    top->insertVertexOrdered(fresh.vertexAt({120, 96}));
    fresh.wallVertexAt({120, 0})->getWalls().back()->update();
    ASSERT_EQ(fresh.roomsOfType(255).size(), 2u);
    room* left = fresh.floor->findRoomAt({60, 48}, -1, nullptr);
    ASSERT_NE(left, nullptr);

    // Rebuilds that ran: a rebuild asked for while the joins hold them back
    // starts and leaves the floor dirty, and is not counted.
    int rebuilds = 0;
    const StepRecorder previous = setStepRecorder([&rebuilds](const std::string& step) {
        rebuilds += step == "plan::rebuildRooms" && gRebuildingRooms == 0 ? 1 : 0;
    });
    fresh.moveVertex({120, 96}, {132, 96});
    setStepRecorder(previous);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(fresh.floor->findRoomAt({60, 48}, -1, nullptr), left);
    EXPECT_EQ(fresh.roomsOfType(255).size(), 2u);
    EXPECT_NEAR(left->getSignedArea() + fresh.floor->findRoomAt({200, 48}, -1, nullptr)->getSignedArea(),
                246.0 * 102.0, 1.0);
}

// A stub standing in the middle room of a three by three grid, moved so that
// its free end lands on the room's far wall, splits that room in two: off the
// middle, neither the old room's label point nor its label lies in the
// smaller half, a loop no stale room leads to, and it is still found. The
// rooms around keep their slots.
TEST(RoomRebuildReach, AStubMovedAcrossTheMiddleRoomOfAGridSplitsIt)
{
    for (const double endX : {180.0, 140.0, 230.0}) {
        SCOPED_TRACE(endX);
        WallPlan fresh;
        // The whole grid drawn at once, the last wall updated (the top row may
        // come out as one room: the middle room is what matters).
        Wall* last = nullptr;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 3; ++j) {
                const double a = 120.0 * i;
                const double b = 120.0 * j;
                fresh.wall({a, b}, {a, b + 120}, false);
            }
        }
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 3; ++j) {
                last = fresh.wall({120.0 * j, 120.0 * i}, {120.0 * j + 120, 120.0 * i}, false);
            }
        }
        last->update();
        const size_t typedBefore = fresh.roomsOfType(255).size();
        room* middle = fresh.floor->findRoomAt({180, 180}, -1, nullptr);
        ASSERT_NE(middle, nullptr);
        ASSERT_NEAR(middle->getSignedArea(), 120.0 * 120.0, 1.0);
        // The wall under the middle room holds both of its lower corners.
        Wall* below = nullptr;
        for (Wall* each : fresh.wallVertexAt({120, 120})->getWalls()) {
            if (each->getPointIndex(fresh.wallVertexAt({240, 120}).get()) >= 0) {
                below = each;
            }
        }
        ASSERT_NE(below, nullptr);
        fresh.branch(below, {180, 120}, {180, 160});
        ASSERT_EQ(fresh.roomsOfType(255).size(), typedBefore);
        std::map<int32_t, const room*> around;
        for (const room* r : fresh.rooms()) {
            if (r->getLabelPoint().distanceTo({180, 180}) > 60.0) {
                around[r->getSequence()] = r;
            }
        }
        ASSERT_EQ(around.size(), typedBefore - 1);

        fresh.moveVertex({180, 160}, {endX, 240});
        const std::vector<room*> typed = fresh.roomsOfType(255);
        EXPECT_EQ(typed.size(), typedBefore + 1);
        std::vector<const room*> halves;
        for (const room* r : typed) {
            if (r->getLabelPoint().distanceTo({180, 180}) <= 60.0) {
                halves.push_back(r);
            }
        }
        ASSERT_EQ(halves.size(), 2u);
        EXPECT_NEAR(std::fabs(halves[0]->getSignedArea()) + std::fabs(halves[1]->getSignedArea()), 120.0 * 120.0, 1.0);
        for (const auto& [slot, kept] : around) {
            EXPECT_EQ(fresh.floor->getRooms().getAt(slot), kept) << slot;
        }
    }
}

TEST_F(RoomMatching, ADeletedWallOpensTheLoopAndTheRoomIsParked)
{
    std::vector<Wall*> walls = loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* kitchen = floor->findRoomAt({60, 48}, -1, nullptr);
    ASSERT_NE(kitchen, nullptr);
    kitchen->setRoomTypeChecked(11);
    removeWall(walls[3]);
    EXPECT_TRUE(rooms().empty());
    ASSERT_EQ(floor->getParkedRooms().size(), 1u);
    EXPECT_EQ(floor->getParkedRooms().front(), kitchen);
    EXPECT_FALSE(kitchen->isValid());
    EXPECT_TRUE(kitchen->getWallSides().empty());
    // Closed again, the loop continues the parked kitchen.
    wall({0, 96}, {0, 0});
    EXPECT_EQ(floor->findRoomAt({60, 48}, -1, nullptr), kitchen);
    EXPECT_EQ(kitchen->getRoomType(), 11);
}

} // namespace

// --- Many stale rooms at once -----------------------------------------------------------

// As after reading a floor, every room is stale at once: each is continued by
// the loop at its label, found through the walls nearest that label, also
// when the nearest wall is far from it (the large room) or when another
// room's walls stand closer than its own across (the rooms side by side).
TEST_F(RoomMatching, EveryRoomStaleAtOnceIsContinuedInItsSlot)
{
    for (int i = 0; i < 40; ++i) {
        const double x = 150.0 * double(i % 10);
        const double y = 130.0 * double(i / 10);
        loop({{x, y}, {x + 120, y}, {x + 120, y + 96}, {x, y + 96}});
    }
    loop({{0, 700}, {4000, 700}, {4000, 3700}, {0, 3700}});
    struct Kept {
        room* r;
        int32_t slot;
        double area;
    };
    std::vector<Kept> kept;
    for (room* r : rooms()) {
        if (r->getRoomType() != 0) {
            r->setName("Room " + std::to_string(kept.size()));
            r->setUseDefaultName(false);
            kept.push_back({r, r->getSequence(), r->getInteriorArea()});
        }
    }
    ASSERT_EQ(kept.size(), 41u);
    for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
        if (Wall* each = floor->getWalls().getAt(i)) {
            each->invalidateRooms();
        }
    }
    floor->setRoomsDirty(1);
    floor->rebuildRooms(0, 1537);
    for (size_t k = 0; k < kept.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(floor->getRooms().getAt(kept[k].slot), kept[k].r);
        EXPECT_TRUE(kept[k].r->isValid());
        EXPECT_EQ(kept[k].r->getLabelText(), "Room " + std::to_string(k));
        EXPECT_DOUBLE_EQ(kept[k].r->getInteriorArea(), kept[k].area);
    }
    EXPECT_EQ(rooms().size(), kept.size() + roomsOfType(0).size());
    EXPECT_TRUE(floor->getParkedRooms().empty());
}

namespace {

TEST_F(RoomMatching, ALabelHidesWhileItsRoomIsOffItsWallsAndShowsAgainWithTheLoopThatContinuesIt)
{
    std::vector<Wall*> walls = loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* kitchen = floor->findRoomAt({60, 48}, -1, nullptr);
    ASSERT_NE(kitchen, nullptr);
    // Typing or naming a room gives it its label.
    kitchen->setRoomTypeChecked(11);
    textObj* label = kitchen->getRoomText();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "KITCHEN");
    kitchen->setUseDefaultName(false);
    kitchen->setName("Galley");
    EXPECT_EQ(kitchen->getRoomText(), label);
    EXPECT_EQ(label->getText(), "Galley");
    EXPECT_FALSE(label->isNeverDisplayed());

    kitchen->invalidate();
    EXPECT_TRUE(label->isNeverDisplayed());
    floor->rebuildRooms(0, kVersionNewestForTests);
    EXPECT_EQ(floor->findRoomAt({60, 48}, -1, nullptr), kitchen);
    EXPECT_FALSE(label->isNeverDisplayed());

    // Parked with its wall gone, back with it.
    removeWall(walls[3]);
    EXPECT_TRUE(label->isNeverDisplayed());
    wall({0, 96}, {0, 0});
    EXPECT_EQ(floor->findRoomAt({60, 48}, -1, nullptr), kitchen);
    EXPECT_EQ(kitchen->getRoomText(), label);
    EXPECT_FALSE(label->isNeverDisplayed());
}

TEST_F(RoomMatching, ALabelReferenceThatNamesNoLabelIsReportedAndDropped)
{
    loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* kitchen = floor->findRoomAt({60, 48}, -1, nullptr);
    ASSERT_NE(kitchen, nullptr);
    kitchen->setRoomTypeChecked(11);
    ASSERT_NE(kitchen->getLabel(), nullptr);
    kitchen->setRoomTextId(kitchen->getRoomTextId() + 100);
    testing_support::ReportWatch watch;
    EXPECT_EQ(kitchen->getLabel(), nullptr);
    const auto reports = watch.added();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.front().code, 272032275);
    EXPECT_EQ(kitchen->getRoomTextId(), -1);
    // Dropped, it is not reported again.
    EXPECT_EQ(kitchen->getLabel(), nullptr);
    EXPECT_EQ(watch.added().size(), 1u);
}

TEST_F(RoomMatching, ARoomThatGoesOnKeepsTheCabinetsStandingInIt)
{
    std::vector<Wall*> walls = loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* kitchen = floor->findRoomAt({60, 48}, -1, nullptr);
    ASSERT_NE(kitchen, nullptr);
    auto* unit = new cabinet(Location2(60, 48), 24 * gStepsPerInch, 24 * gStepsPerInch, 36 * gStepsPerInch, 0, floor);
    floor->addCabinet(unit);
    EXPECT_TRUE(kitchen->getCabinets().empty());
    moveVertex({120, 96}, {126, 96});
    ASSERT_EQ(floor->findRoomAt({60, 48}, -1, nullptr), kitchen);
    ASSERT_EQ(kitchen->getCabinets().size(), 1u);
    EXPECT_EQ(kitchen->getCabinets().front(), unit);
}

TEST_F(RoomTracing, RoomsOverASlabOnStemWallsStandOnItAndTheFoundationBelowHasNoCeiling)
{
    auto* slab = new foundation;
    document.getGenInfo()->setDefaultObject(26, slab);
    ASSERT_EQ(findDefaultFoundation(floor), slab);
    slab->setKind(0);
    slab->setFlags(slab->getFlags() | 0x8);
    loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    ASSERT_EQ(floor->getFloorNumber(), 1);
    const room* above = floor->findRoomAt({60, 48}, -1, nullptr);
    ASSERT_NE(above, nullptr);
    EXPECT_EQ(above->getRoomPar()->getFlags() & 0x123u, 0x121u);

    // The foundation floor below: later walls are drawn on it.
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    floor = document.getFloorPlan(0);
    vertices.clear();
    loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    ASSERT_EQ(floor->getFloorNumber(), 0);
    const room* below = floor->findRoomAt({60, 48}, -1, nullptr);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->getRoomPar()->getFlags() & 0x123u, 0x2u);
    // Another foundation gives neither.
    slab->setKind(1);
    vertices.clear();
    loop({{200, 0}, {320, 0}, {320, 96}, {200, 96}});
    EXPECT_EQ(floor->findRoomAt({260, 48}, -1, nullptr)->getRoomPar()->getFlags() & 0x123u, 0u);
}

} // namespace
