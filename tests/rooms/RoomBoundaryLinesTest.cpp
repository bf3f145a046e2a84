// Room boundary lines: which wall surface governs a room's floor or ceiling
// line along each wall side, and the corners and segments on it.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/RoomAllFloorsKeys.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "document/genPlanInfo.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"
#include "wall/WallTypeLines.h"
#include "WallPlanFixture.h"

namespace {

using rooms_test::WallPlan;

struct BoundaryFloor : ::testing::Test, WallPlan {
    void SetUp() override
    {
        walls = loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
        divider = splitAt(40, 96);
        left = floor->findRoomAt({20, 48}, -1, nullptr);
        right = floor->findRoomAt({80, 48}, -1, nullptr);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        outside = roomsOfType(RoomType::kExterior).front();
    }
    static const RoomWallSide* linkOn(const room* r, const Wall* wall)
    {
        for (const auto& link : r->getWallSides()) {
            if (link->wall == wall) {
                return link.get();
            }
        }
        return nullptr;
    }
    int16_t governs(const room* r, const Wall* wall, int16_t kind)
    {
        const RoomWallSide* link = linkOn(r, wall);
        EXPECT_NE(link, nullptr);
        int16_t across = -1;
        const int16_t side = link->getGoverningSide(kind, across);
        EXPECT_EQ(side, across != 0 ? link->getOtherSide() : link->side);
        return across;
    }
    std::vector<Wall*> walls;
    Wall* divider = nullptr;
    room* left = nullptr;
    room* right = nullptr;
    room* outside = nullptr;
};

TEST_F(BoundaryFloor, BesideTheOuterRegionARoomUsesItsOwnSurfaceAndTheOuterRegionTheFarOne)
{
    for (int16_t kind : {int16_t(1), int16_t(2), int16_t(3), int16_t(4)}) {
        EXPECT_EQ(governs(left, walls[0], kind), 0) << kind;
        EXPECT_EQ(governs(outside, walls[0], kind), 1) << kind;
    }
    // The room's own corners are those of its outline along the wall.
    const RoomWallSide& bottom = *linkOn(left, walls[0]);
    const pvector edge = bottom.getEdgeLine();
    const pvector boundary = bottom.getBoundarySegment(2);
    EXPECT_NEAR(boundary.getStart().distanceTo(edge.getStart()), 0.0, 1e-9);
    EXPECT_NEAR(boundary.getEndPoint(ENDV).distanceTo(edge.getEndPoint(ENDV)), 0.0, 1e-9);
    std::unique_ptr<Line> line(bottom.makeBoundaryLine(2));
    EXPECT_NEAR(line->getStart().distanceTo(edge.getStart()), 0.0, 1e-9);
}

// A super room's link along a wall that faces two stretches of other super
// rooms is reported, and the first stretch's link is the one it faces. The
// traced super rooms break their links where walls join, so the link here
// runs the whole wall as one. A ceiling super room finds no floor super
// rooms across and an ordinary room is never reported.
TEST_F(BoundaryFloor, ASuperRoomLinkFacingSeveralStretchesIsReported)
{
    // The right room split in two of other floor heights than the left.
    branch(divider, {40, 48}, {120, 48}, false);
    walls[1]->insertVertexOrdered(vertexAt({120, 48}));
    floor->getWalls().getAt(floor->getWalls().size() - 1)->update();
    left = floor->findRoomAt({20, 48}, -1, nullptr);
    room* lowRight = floor->findRoomAt({80, 24}, -1, nullptr);
    room* highRight = floor->findRoomAt({80, 72}, -1, nullptr);
    ASSERT_TRUE(left != nullptr && lowRight != nullptr && highRight != nullptr && lowRight != highRight);
    left->getRoomPar()->setFloorHeight(-8 * gStepsPerInch);
    lowRight->getRoomPar()->setFloorHeight(8 * gStepsPerInch);
    document.clearSuperRooms();
    document.rebuildAllFloorRooms(201);
    const int16_t side = linkOn(left, divider)->side;
    const auto& points = divider->getVertices();
    ASSERT_EQ(points.size(), 3u);
    struct Case {
        int16_t type;
        int reports;
    };
    for (const Case c : {Case{201, 1}, Case{200, 0}, Case{5, 0}}) {
        room along;
        along.attachToPlan(floor);
        along.setRoomType(c.type);
        along.addWallSide(divider, side, points.front().get(), points.back().get());
        testing_support::ReportWatch watch(true);
        const RoomWallSide* facing = along.getWallSides().front()->getFacingSide();
        EXPECT_EQ(watch.count("314000292"), c.reports) << c.type;
        ASSERT_NE(facing, nullptr) << c.type;
        EXPECT_NE(facing->roomPtr, nullptr);
    }
}

TEST_F(BoundaryFloor, OfEqualFloorHeightsTheThickerPlatformGovernsUnlessBothCarryTheFlag)
{
    // Equal floors and platforms: each room keeps its own surface.
    EXPECT_EQ(governs(left, divider, 2), 0);
    EXPECT_EQ(governs(right, divider, 2), 0);
    right->getRoomPar()->setFloorStructureThickness(int16_t(left->getRoomPar()->getFloorStructureThickness() == 32766
                                                                ? 20 * 16
                                                                : left->getRoomPar()->getFloorStructureThickness() + 64));
    EXPECT_EQ(governs(left, divider, 2), 1);
    EXPECT_EQ(governs(right, divider, 2), 0);
    for (room* r : {left, right}) {
        r->getRoomPar()->setFlags(r->getRoomPar()->getFlags() | 0x100);
    }
    EXPECT_EQ(governs(left, divider, 2), 0);
    EXPECT_EQ(governs(right, divider, 2), 1);
    // One room alone with 0x100 governs on its own side.
    left->getRoomPar()->setFlags(left->getRoomPar()->getFlags() & ~0x100u);
    EXPECT_EQ(governs(right, divider, 2), 0);
    EXPECT_EQ(governs(left, divider, 2), 1);
}

TEST_F(BoundaryFloor, TheHigherCeilingAcrossGovernsAndARoomWithoutAFlatCeilingGivesWay)
{
    EXPECT_EQ(governs(left, divider, 1), 0);
    right->getRoomPar()->setCeilingHeight(floor->getRoomParam()->getCeilingHeight() + 48);
    EXPECT_EQ(governs(left, divider, 1), 1);
    EXPECT_EQ(governs(right, divider, 1), 0);
    // The left room without a flat ceiling: the other room governs.
    left->getRoomPar()->setFlags(left->getRoomPar()->getFlags() | roomParam::kSuppressRoof);
    EXPECT_EQ(governs(right, divider, 1), 0);
    EXPECT_EQ(governs(left, divider, 1), 1);
    right->getRoomPar()->setCeilingHeight(roomParam::kUnset);
    EXPECT_EQ(governs(left, divider, 1), 1);
    EXPECT_EQ(governs(right, divider, 1), 0);
}

TEST_F(BoundaryFloor, AFarSideDecisionPutsTheCornersOnTheOtherSurface)
{
    right->getRoomPar()->setCeilingHeight(floor->getRoomParam()->getCeilingHeight() + 48);
    const RoomWallSide& own = *linkOn(left, divider);
    const RoomWallSide& far = *linkOn(right, divider);
    // The left room's line along the divider lies on the right room's face.
    const pvector boundary = own.getBoundarySegment(1);
    const pvector farEdge = far.getEdgeLine();
    EXPECT_NEAR(boundary.getStart().x, farEdge.getStart().x, 1e-9);
    EXPECT_NEAR(boundary.getEndPoint(ENDV).x, farEdge.getStart().x, 1e-9);
    EXPECT_GT(boundary.getStart().x, own.getEdgeLine().getStart().x + 1.0);
}

// A wall type 6 thick: half an inch of drywall on side 0, the main layer
// (studs) from 0.5 to 5, an inch of siding on side 1. From the wall line:
// side 0's surface at -3 and its main face at -2.5, side 1's main face at
// +2 and its surface at +3.
constexpr double kSide0Surface = -3.0;
constexpr double kSide1MainFace = 2.0;
constexpr double kSide1Surface = 3.0;

int16_t addLayeredType(Document& document)
{
    genPlanInfo& info = *document.getGenInfo();
    const int16_t index = int16_t(info.getWallTypeCount());
    info.addWallType(wallTypeWithLines({0.0, 0.5, 5.0, 6.0}, 1));
    return index;
}

void expectAt(const Location2& got, double x, double y, const char* what)
{
    EXPECT_NEAR(got.x, x, 1e-9) << what;
    EXPECT_NEAR(got.y, y, 1e-9) << what;
}

TEST_F(BoundaryFloor, EachSideOfALayeredWallHasItsOwnLayerLineAndTheLinesMeetAtTheTJunctions)
{
    divider->getMainPart().setWallTypeIndex(addLayeredType(document));
    ASSERT_NEAR(divider->getLayerLineOffset(1, 0, 2), kSide1MainFace, 1e-9);
    // The divider runs up x = 40: the left room lies on its side 0, the
    // right room on side 1. Each room keeps its own side here.
    const RoomWallSide& leftOnDivider = *linkOn(left, divider);
    const RoomWallSide& rightOnDivider = *linkOn(right, divider);
    ASSERT_EQ(leftOnDivider.side, 0);
    ASSERT_EQ(rightOnDivider.side, 1);
    // Side 0 on its outer surface, side 1 on the main layer's face, each
    // meeting the bottom and top walls' faces (y = 3, y = 93).
    const pvector l = leftOnDivider.getBoundarySegment(2);
    expectAt(l.getStart(), 40 + kSide0Surface, 3, "left room, divider start");
    expectAt(l.getEndPoint(ENDV), 40 + kSide0Surface, 93, "left room, divider end");
    const pvector r = rightOnDivider.getBoundarySegment(2);
    expectAt(r.getStart(), 40 + kSide1MainFace, 93, "right room, divider start");
    expectAt(r.getEndPoint(ENDV), 40 + kSide1MainFace, 3, "right room, divider end");
    // The right room's lines along the bottom and top walls start and end
    // where its line along the divider does.
    expectAt(linkOn(right, walls[0])->getBoundarySegment(2).getStart(), 40 + kSide1MainFace, 3,
             "right room, bottom start");
    std::unique_ptr<Line> top(linkOn(right, walls[2])->makeBoundaryLine(2));
    expectAt(top->getEndPoint(ENDV), 40 + kSide1MainFace, 93, "right room, top end");
}

TEST_F(BoundaryFloor, TheLowerFloorAcrossGovernsOnItsOwnLayerLine)
{
    divider->getMainPart().setWallTypeIndex(addLayeredType(document));
    left->getRoomPar()->setFloorHeight(6 * 16);
    EXPECT_EQ(governs(left, divider, 2), 1);
    EXPECT_EQ(governs(right, divider, 2), 0);
    // The left room's floor line along the divider lies on the right room's
    // line, the divider's main face on side 1, not on its siding.
    const pvector l = linkOn(left, divider)->getBoundarySegment(2);
    expectAt(l.getStart(), 40 + kSide1MainFace, 3, "left room, divider start");
    expectAt(l.getEndPoint(ENDV), 40 + kSide1MainFace, 93, "left room, divider end");
    // Its bottom and top lines run on to meet it.
    expectAt(linkOn(left, walls[0])->getBoundarySegment(2).getEndPoint(ENDV), 40 + kSide1MainFace, 3,
             "left room, bottom end");
    expectAt(linkOn(left, walls[2])->getBoundarySegment(2).getStart(), 40 + kSide1MainFace, 93,
             "left room, top start");
    // The ceilings are alike: each room keeps to its own side's line.
    expectAt(linkOn(left, divider)->getBoundarySegment(1).getStart(), 40 + kSide0Surface, 3, "left ceiling");
}

// A room drawn clockwise lies on side 1 of its walls: at each L corner its
// lines meet on the main layer's faces of the two walls.
TEST(BoundaryCorners, ARoomOnTheSide1OfLayeredWallsHasItsCornersOnTheMainLayerFaces)
{
    WallPlan plan;
    const std::vector<Wall*> walls = plan.loop({{0, 0}, {0, 96}, {120, 96}, {120, 0}});
    const int16_t type = addLayeredType(plan.document);
    for (Wall* each : walls) {
        each->getMainPart().setWallTypeIndex(type);
    }
    room* inside = plan.floor->findRoomAt({60, 48}, -1, nullptr);
    ASSERT_NE(inside, nullptr);
    const double in = kSide1MainFace;
    std::vector<Location2> corners;
    for (const auto& link : inside->getWallSides()) {
        ASSERT_EQ(link->side, 1);
        const pvector line = link->getBoundarySegment(2);
        corners.push_back(line.getStart());
        // Every line ends where the next one starts.
        EXPECT_NEAR(line.getEndPoint(ENDV).distanceTo(link->nextInRoom()->getStartCorner(2)), 0.0, 1e-9);
    }
    ASSERT_EQ(corners.size(), 4u);
    for (const Location2& expected : {Location2(in, in), Location2(in, 96 - in), Location2(120 - in, 96 - in),
                                      Location2(120 - in, in)}) {
        bool found = false;
        for (const Location2& corner : corners) {
            found = found || corner.distanceTo(expected) < 1e-9;
        }
        EXPECT_TRUE(found) << expected.x << ", " << expected.y;
    }
}

// The bottom of a room made of two walls in one line, with a room of a
// lower floor below the left one and the outside below the right one.
TEST(BoundaryCorners, AStraightNeighbourThatDecidesOtherwiseJoinsAtTheLowerRoomsCorner)
{
    WallPlan plan;
    // (The upper room's left wall leans, so that it does not run on in line
    // with the lower room's.)
    plan.loop({{0, 0}, {60, 0}, {120, 0}, {120, 96}, {-30, 96}});
    plan.wall({0, 0}, {0, -96});
    plan.wall({0, -96}, {60, -96});
    plan.wall({60, -96}, {60, 0});
    plan.floor->rebuildRooms(0, WallPlan::kVersionNewestForTests);
    room* upper = plan.floor->findRoomAt({60, 48}, -1, nullptr);
    room* lower = plan.floor->findRoomAt({30, -48}, -1, nullptr);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, lower);
    upper->getRoomPar()->setFloorHeight(6 * 16);
    const RoomWallSide* first = nullptr;
    const RoomWallSide* second = nullptr;
    for (const auto& link : upper->getWallSides()) {
        const Location2 a = link->startVertex->getLocation();
        const Location2 b = link->endVertex->getLocation();
        if (a == Location2(0, 0) && b == Location2(60, 0)) {
            first = link.get();
        }
        if (a == Location2(60, 0) && b == Location2(120, 0)) {
            second = link.get();
        }
    }
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    int16_t far = 0;
    first->getGoverningSide(2, far);
    ASSERT_EQ(far, 1);
    second->getGoverningSide(2, far);
    ASSERT_EQ(far, 0);
    // Over the lower room the floor line lies on the lower room's face
    // (y = -3) up to the lower room's corner at its right wall (x = 57);
    // beyond, on the upper room's own face (y = 3), from that wall's line.
    const pvector over = first->getBoundarySegment(2);
    EXPECT_NEAR(over.getStart().y, -3, 1e-9);
    expectAt(over.getEndPoint(ENDV), 57, -3, "over the lower room, end");
    const pvector beyond = second->getBoundarySegment(2);
    expectAt(beyond.getStart(), 57, 3, "beyond, start");
    expectAt(beyond.getEndPoint(ENDV), 117, 3, "beyond, end");
    std::unique_ptr<Line> line(first->makeBoundaryLine(2));
    expectAt(line->getEndPoint(ENDV), 57, -3, "the line over the lower room, end");
}

} // namespace

namespace {

// A closed area through the given corners.
polyLineS areaThrough(const std::vector<Location2>& corners)
{
    polyLineS area;
    area.setFromPointArray(corners.data(), int32_t(corners.size()), true);
    area.fixOrientation();
    return area;
}

} // namespace

TEST_F(BoundaryFloor, AWallSidesStretchesInsideAnAreaArePositionsAlongTheWallAndNoneUnderTwoInches)
{
    // The bottom wall runs from x 0 to 120: the left room's edge on it is its
    // face from the corner at x 3 to the divider's face at x 37; the outer
    // loop's edge on it runs back along the far face from x 123 to -3.
    const RoomWallSide* inside = linkOn(left, walls[0]);
    const RoomWallSide* around = linkOn(outside, walls[0]);
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(around, nullptr);
    const polyLineS box = areaThrough({{10, -10}, {20, -10}, {20, 10}, {10, 10}});
    const polyLineS corner = areaThrough({{36, -10}, {50, -10}, {50, 10}, {36, 10}});
    // Two arms crossing the wall, joined below it.
    const polyLineS fork = areaThrough({{5, 10}, {12, 10}, {12, -5}, {25, -5}, {25, 10}, {30, 10}, {30, -20}, {5, -20}});
    struct Case {
        const char* name;
        const RoomWallSide* link;
        const polyLineS* area;
        int32_t maxValues;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"the whole edge", inside, nullptr, 8, {3, 37}},
        {"the outer loop's whole edge", around, nullptr, 8, {-3, 123}},
        {"a box across it", inside, &box, 8, {10, 20}},
        {"a box across the outer loop's edge", around, &box, 8, {10, 20}},
        {"an inch of it", inside, &corner, 8, {}},
        {"two arms", inside, &fork, 8, {5, 12, 25, 30}},
        {"two arms, room for one", inside, &fork, 3, {5, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double values[8] = {};
        const int32_t count = c.link->getSpansInside(c.area, values, c.maxValues);
        ASSERT_EQ(size_t(count) * 2, c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(values[i], c.expected[i], 1e-6) << i;
        }
    }
}
