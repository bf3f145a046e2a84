// Walls that follow each other: what lies along a wall when its line
// changes, the walls above, below and against a wall, and how far a change
// of a wall reaches.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/picture.h"
#include "dimensions/dimenLine.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/StepTrace.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "stairs/stairSection.h"
#include "terrain/Terrain.h"
#include "wall/Wall.h"
#include "wall/WallEditLine.h"
#include "wall/WallVertex.h"
#include "cad/Line.h"
#include "CurvedTurns.h"
#include "cad/cirArc.h"
#include "wall/WallHeightSegment.h"
#include <cfloat>
#include <cmath>

namespace {

// A document of its own with one floor, for cases that each need a fresh one.
struct LocalFloor {
    LocalFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    Wall* make(Location2 a, Location2 b)
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), {}, {}, 6.0, floor, 8);
        wall->setDocument(document);
        return wall;
    }
    Document document;
    plan* floor = nullptr;
};

struct FollowFloor : ::testing::Test {
    FollowFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    plan* addFloor(int32_t number)
    {
        document.setFloorPlan(number, std::make_unique<plan>(&document));
        return document.getFloorPlan(number);
    }
    Wall* addWall(Location2 a, Location2 b, WallVertexPtr start = {}, WallVertexPtr end = {}, plan* on = nullptr)
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), start, end, 6.0, on != nullptr ? on : floor, 8);
        wall->setDocument(document);
        return wall;
    }
    // A vertex at the point of the wall, a living room (group 0) beside
    // side 1 from the start to it and a porch (group 6) on to the end, as
    // side 1's links run: from the end back.
    static bool linkLivingAndPorch(Wall& wall, const Location2& at, room& living, room& porch)
    {
        std::vector<WallVertexPtr>& points = wall.getVertices();
        if (points.size() != 2) {
            return false;
        }
        points.insert(points.begin() + 1, std::make_shared<WallVertex>(at));
        for (room* each : {&living, &porch}) {
            each->setValid(true);
        }
        living.setRoomTypeGroup(0);
        porch.setRoomTypeGroup(6);
        porch.addWallSide(&wall, 1, points[2].get(), points[1].get());
        living.addWallSide(&wall, 1, points[1].get(), points[0].get());
        return porch.linkWallSides() && living.linkWallSides();
    }
    // A rectangle 200 by 100 cut in two by a middle wall, its rooms found;
    // answers the middle wall.
    Wall* addSplitRectangle()
    {
        Wall* bottomLeft = addWall(Location2(0, 0), Location2(100, 0));
        Wall* bottomRight = addWall(Location2(100, 0), Location2(200, 0), bottomLeft->getVertices().back());
        Wall* right = addWall(Location2(200, 0), Location2(200, 100), bottomRight->getVertices().back());
        Wall* topRight = addWall(Location2(200, 100), Location2(100, 100), right->getVertices().back());
        Wall* topLeft = addWall(Location2(100, 100), Location2(0, 100), topRight->getVertices().back());
        addWall(Location2(0, 100), Location2(0, 0), topLeft->getVertices().back(), bottomLeft->getVertices().front());
        Wall* middle = addWall(Location2(100, 0), Location2(100, 100), bottomLeft->getVertices().back(),
                               topRight->getVertices().back());
        floor->setRoomsDirty(1);
        floor->rebuildRooms(1, kVersionNewest);
        return middle;
    }
    static opening* addOpeningAt(Wall& wall, double along, double width)
    {
        auto* placed = new opening();
        placed->setPositionAlong(along);
        placed->setWidth(width);
        wall.addOpening(placed, Wall::kAddQuiet, false);
        return placed;
    }
    // The steps the stand-in steps of other subsystems report while the
    // recorder is installed.
    struct StepLog {
        StepLog()
        {
            previous = setStepRecorder([this](const std::string& step) { steps.push_back(step); });
        }
        ~StepLog() { setStepRecorder(previous); }
        int count(const std::string& step) const { return int(std::count(steps.begin(), steps.end(), step)); }
        std::vector<std::string> steps;
        StepRecorder previous;
    };

    UnitSystemGuard units{false};
    Document document;
    plan* floor = nullptr;
};

// --- Attachments ------------------------------------------------------------------------

TEST_F(FollowFloor, CuttingTheStartMovesOrDeletesWhatLiesAlongTheWall)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    opening* early = addOpeningAt(*wall, 15.0, 36.0);
    opening* middle = addOpeningAt(*wall, 60.0, 30.0);
    auto* outlet = new Electrical(nullptr);
    outlet->setStoredPosition(Location2(90.0, 0.0));
    wall->addElectricalObject(outlet);
    (void)early;

    wall->moveEndTo(0, Location2(20, 0));
    ASSERT_DOUBLE_EQ(wall->getLength(), 80.0);
    // The opening at 15, 36 wide, would start at -23: it is gone.
    ASSERT_EQ(wall->getOpeningList().size(), 1u);
    EXPECT_EQ(wall->getOpeningList().front(), middle);
    EXPECT_DOUBLE_EQ(middle->getPositionAlong(), 40.0);
    // 70 plus half the thickness does not pass 80: the outlet stays.
    ASSERT_EQ(wall->getElectricals().size(), 1u);
    EXPECT_DOUBLE_EQ(outlet->getStoredPosition().x, 70.0);

    // Cutting the end so that the outlet comes within half the thickness of
    // it takes the outlet away, and the opening that passes the new end.
    wall->moveEndTo(1, Location2(72, 0));
    EXPECT_TRUE(wall->getElectricals().empty());
    EXPECT_TRUE(wall->getOpeningList().empty());
}

TEST_F(FollowFloor, HeightSegmentsFollowTheNewEnds)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    auto segment = [](int32_t kind, double from, double to) {
        WallHeightSegment s(kind, 96.0, 96.0);
        s.setPosition(0, from);
        s.setPosition(1, to);
        return s;
    };
    // A top over the whole wall and beyond, a base that starts after the
    // wall's start, a short piece nearer the start.
    wall->getHeightSegments() = {segment(WallHeightSegment::kTop, -6.0, 106.0),
                                 segment(WallHeightSegment::kBase, 10.0, 100.0),
                                 segment(WallHeightSegment::kPonySplit, 0.0, 5.0)};
    // Only the end is cut: what ends beyond the new end plus the thickness
    // comes back to it; the first segment of a kind that starts after the
    // start is stretched back to minus the thickness.
    wall->moveEndTo(1, Location2(80, 0));
    std::vector<WallHeightSegment>& kept = wall->getHeightSegments();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_DOUBLE_EQ(kept[0].getPosition(1), 86.0);
    EXPECT_DOUBLE_EQ(kept[1].getPosition(0), -6.0);
    EXPECT_DOUBLE_EQ(kept[1].getPosition(1), 86.0);

    // Cutting 20 off the start: the short piece ends before -1 and goes; the
    // top, which now starts before minus the thickness, is stretched there.
    wall->moveEndTo(0, Location2(20, 0));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].getKind(), WallHeightSegment::kTop);
    EXPECT_DOUBLE_EQ(kept[0].getPosition(0), -6.0);
    EXPECT_DOUBLE_EQ(kept[0].getPosition(1), 66.0);
    EXPECT_EQ(kept[1].getKind(), WallHeightSegment::kBase);
}

TEST_F(FollowFloor, SideCabinetsKeepTheirPlaceOrAreDetached)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    // Backs against side 1 (below the line) at 10 and at 60 along it.
    auto nearer = std::make_unique<cabinet>(Location2(10, -3), 24, 24, 36, 0, floor);
    auto far = std::make_unique<cabinet>(Location2(60, -3), 24, 24, 36, 0, floor);
    nearer->setNearWall(0, wall);
    wall->addSideCabinet(nearer.get(), 1);
    wall->addSideCabinet(far.get(), 1);
    wall->addSideCabinet(far.get(), 1);
    ASSERT_EQ(wall->getSideCabinets(1).size(), 2u);
    const Location2 farBefore = far->getInsertPoint();
    const double farAngle = far->getDirectionAngle();

    // Cutting 20 off the start: the cabinet at 10 now lies before the
    // wall's start and is detached; the one at 60 stays where it stood.
    wall->moveEndTo(0, Location2(20, 0));
    ASSERT_EQ(wall->getSideCabinets(1).size(), 1u);
    EXPECT_EQ(wall->getSideCabinets(1).front(), far.get());
    EXPECT_EQ(nearer->getNearWall(0), nullptr);
    EXPECT_NEAR(far->getInsertPoint().x, farBefore.x, 1e-9);
    EXPECT_NEAR(far->getInsertPoint().y, farBefore.y, 1e-9);

    // Turning the wall about its start carries the cabinet round with it.
    const Line before(pvector(Location2(20, 0), Location2(100, 0)));
    const Line after(pvector(Location2(20, 0), Location2(20, 80)));
    wall->moveSideCabinets(before, after, 0.0);
    EXPECT_NEAR(far->getInsertPoint().x, 23.0, 1e-9);
    EXPECT_NEAR(far->getInsertPoint().y, 40.0, 1e-9);
    EXPECT_NEAR(far->getDirectionAngle(), std::fmod(farAngle + 90.0, 360.0), 1e-9);
    // The cabinets leave the wall before they go.
    nearer->detachFromWall(*wall);
    far->detachFromWall(*wall);
}

// A cabinet backed against a curved wall's inner face keeps its distance
// round the arc from the start and across it along the radius. Moving an end
// round the circle leaves it where it stood (the start's move is taken off
// its distance), and on an arc of another radius it stands at the same
// distance round that arc, as far inside it.
TEST_F(FollowFloor, ACabinetBesideACurvedWallKeepsItsPlaceRoundTheArcAndAgainstTheFace)
{
    constexpr double kRadius = 120.0;
    constexpr double kQuarter = 1.5707963267948966;
    constexpr double kHalf = 2.0 * kQuarter;
    struct Case {
        const char* name;
        double turn;          // the wall's turn (radians)
        bool clockwise;
        int16_t end;          // the end moved round the circle; -1 for a new line
        double endAngle;      // where that end goes, seen from the centre (radians)
        double newRadius;     // the new line's radius when no end moves
    };
    const Case cases[] = {
        {"start moved round, counter-clockwise", kQuarter, false, 0, 20.0 / kRadius, 0.0},
        {"end drawn back, counter-clockwise", kQuarter, false, 1, kQuarter - 30.0 / kRadius, 0.0},
        {"end drawn on, counter-clockwise", kQuarter, false, 1, kQuarter + 0.2, 0.0},
        {"start moved round, clockwise", kQuarter, true, 0, -20.0 / kRadius, 0.0},
        {"end drawn back, clockwise", kQuarter, true, 1, -kQuarter + 30.0 / kRadius, 0.0},
        {"a larger arc, counter-clockwise", kQuarter, false, -1, 0.0, 150.0},
        {"a larger arc, clockwise", kQuarter, true, -1, 0.0, 150.0},
        {"a half turn, start moved round, counter-clockwise", kHalf, false, 0, 20.0 / kRadius, 0.0},
        {"a half turn, end drawn back, counter-clockwise", kHalf, false, 1, kHalf - 30.0 / kRadius, 0.0},
        {"a half turn, start moved round, clockwise", kHalf, true, 0, -20.0 / kRadius, 0.0},
        {"a half turn, end drawn back, clockwise", kHalf, true, 1, -kHalf + 30.0 / kRadius, 0.0},
        {"a larger half turn, counter-clockwise", kHalf, false, -1, 0.0, 150.0},
        {"a larger half turn, clockwise", kHalf, true, -1, 0.0, 150.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double sense = c.clockwise ? -1.0 : 1.0;
        Wall* wall = addWall(Location2(kRadius, 0),
                             Location2(kRadius * std::cos(c.turn), sense * kRadius * std::sin(c.turn)));
        wall->setReferenceLine(cirArc(Location2(0, 0), kRadius, 0.0, sense * c.turn, c.clockwise));
        ASSERT_TRUE(wall->isCurved());
        // Backed against the inner face (radius 117), 100 round from the
        // start, facing the centre.
        const double placeAngle = sense * 100.0 / kRadius;
        auto cab = std::make_unique<cabinet>(Location2(0, 0), 24, 24, 36, 0, floor);
        cab->placeAt(Location2(117.0 * std::cos(placeAngle), 117.0 * std::sin(placeAngle)),
                     placeAngle * 180.0 / Vector2::kPi + 180.0, true);
        cab->setNearWall(0, wall);
        wall->addSideCabinet(cab.get(), c.clockwise ? 1 : 0);
        const Location2 before = cab->getInsertPoint();
        const double angleBefore = cab->getDirectionAngle();
        ASSERT_NEAR(before.distanceTo(Location2(0, 0)), 117.0, 1e-9);

        Location2 expected = before;
        double expectedAngle = angleBefore;
        if (c.end >= 0) {
            wall->moveEndTo(c.end, Location2(kRadius * std::cos(c.endAngle), kRadius * std::sin(c.endAngle)));
            ASSERT_NEAR(wall->getEndPoint(c.end).distanceTo(
                            Location2(kRadius * std::cos(c.endAngle), kRadius * std::sin(c.endAngle))),
                        0.0, 1e-9);
        } else {
            const cirArc larger(Location2(0, 0), c.newRadius, 0.0, sense * c.turn, c.clockwise);
            wall->moveSideCabinets(wall->getRefLine(), larger, 0.0);
            const double turned = sense * 100.0 / c.newRadius;
            expected = Location2((c.newRadius - 3.0) * std::cos(turned), (c.newRadius - 3.0) * std::sin(turned));
            expectedAngle = angleBefore + (turned - placeAngle) * 180.0 / Vector2::kPi;
        }
        ASSERT_EQ(wall->getSideCabinets(c.clockwise ? 1 : 0).size(), 1u);
        EXPECT_NEAR(cab->getInsertPoint().x, expected.x, 1e-9);
        EXPECT_NEAR(cab->getInsertPoint().y, expected.y, 1e-9);
        EXPECT_NEAR(std::remainder(cab->getDirectionAngle() - expectedAngle, 360.0), 0.0, 1e-9);
        cab->detachFromWall(*wall);
    }
}

TEST_F(FollowFloor, ASplitHandsTheNewWallTheCabinetsStandingOnIt)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    // Backs against side 1 at 5, 48 (across the split at 50) and 75.
    std::vector<std::unique_ptr<cabinet>> cabinets;
    for (const double x : {5.0, 48.0, 75.0}) {
        cabinets.push_back(std::make_unique<cabinet>(Location2(x, -3), 10, 24, 36, 0, floor));
        cabinets.back()->setNearWall(0, wall);
        wall->addSideCabinet(cabinets.back().get(), 1);
    }
    // One that names no side against the wall is reported and left alone.
    auto stray = std::make_unique<cabinet>(Location2(80, -3), 10, 24, 36, 0, floor);
    wall->addSideCabinet(stray.get(), 1);
    testing_support::ReportWatch watch(true);
    Wall* fresh = wall->splitAtPoint(Location2(50, 0));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(watch.count("314013701"), 1);
    cabinet* kept = cabinets[0].get();
    cabinet* across = cabinets[1].get();
    cabinet* moved = cabinets[2].get();
    EXPECT_EQ(kept->getNearWall(0), wall);
    EXPECT_EQ(across->getNearWall(0), nullptr);
    EXPECT_EQ(moved->getNearWall(0), fresh);
    EXPECT_EQ(moved->getFacingSide(0), 1);
    ASSERT_EQ(fresh->getSideCabinets(1).size(), 1u);
    EXPECT_EQ(fresh->getSideCabinets(1).front(), moved);
    const std::vector<cabinet*>& left = wall->getSideCabinets(1);
    EXPECT_EQ(std::count(left.begin(), left.end(), kept), 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), across), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), moved), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), stray.get()), 1);
    // The cabinets leave the walls before they go.
    for (Wall* each : {wall, fresh}) {
        for (auto& cab : cabinets) {
            cab->detachFromWall(*each);
        }
        stray->detachFromWall(*each);
    }
}

TEST_F(FollowFloor, AHeightIsWithinTheFootingOnTheSidesOfAVertexWhereTheFootingReaches)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    WallVertexPtr middle = std::make_shared<WallVertex>(Location2(50, 0));
    wall->insertVertexOrdered(middle);
    addWall(Location2(50, 0), Location2(50, 60), middle);
    auto heights = [&](double footingTo) {
        std::vector<WallHeightSegment>& segments = wall->getHeightSegments();
        segments.clear();
        WallHeightSegment base(WallHeightSegment::kBase, 0.0, 0.0);
        base.setPosition(0, 0.0);
        base.setPosition(1, 100.0);
        WallHeightSegment footing(WallHeightSegment::kFootingBottom, -12.0, -12.0);
        footing.setPosition(0, 0.0);
        footing.setPosition(1, footingTo);
        segments = {base, footing};
    };
    // The probes lie half the other wall's thickness and two units either
    // side of the vertex: at 45 and 55.
    heights(60.0);
    EXPECT_EQ(wall->getFootingSides(*middle, -6.0), 2);
    EXPECT_EQ(wall->getFootingSides(*middle, 1.0), 3);  // above the base
    EXPECT_EQ(wall->getFootingSides(*middle, -13.0), 3); // below the footing
    heights(52.0);
    EXPECT_EQ(wall->getFootingSides(*middle, -6.0), 1);
    // At the wall's start only side 1 can be probed.
    EXPECT_EQ(wall->getFootingSides(*wall->getVertices().front(), -6.0), 0);
}

TEST_F(FollowFloor, AWallMovesByWhatLinesItsChosenLineUpWithTheOthers)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    Wall* other = addWall(Location2(0, 20), Location2(100, 20));
    other->setThickness(10.0);
    // Moving along the right normal (0, -1): the other's line is 20 up.
    ASSERT_NEAR(wall->getRightNormal().dy, -1.0, 1e-12);
    const Location2 at(50, 0);
    EXPECT_NEAR(wall->getAlignmentOffset(*other, at, 2), -20.0, 1e-9); // centres
    EXPECT_NEAR(wall->getAlignmentOffset(*other, at, 1), -22.0, 1e-9); // side-0 faces, 3 and 25
    EXPECT_NEAR(wall->getAlignmentOffset(*other, at, 3), -18.0, 1e-9); // side-1 faces, -3 and 15
    // Running the other way, without rooms to choose a side, the centres.
    Wall* reversed = addWall(Location2(100, 40), Location2(0, 40));
    reversed->setThickness(10.0);
    EXPECT_NEAR(wall->getAlignmentOffset(*reversed, at, 1), -40.0, 1e-9);
    // Concentric curved walls: the radius the arc must take (outside a plan
    // they take the default wall type's offsets, and say so).
    testing_support::ReportWatch quiet;
    auto curved = std::make_unique<Wall>();
    curved->setReferenceLine(cirArc(Location2(0, 0), 50.0, 0.0, 1.0, false));
    curved->createEndVertices(false);
    auto outer = std::make_unique<Wall>();
    outer->setReferenceLine(cirArc(Location2(0, 0), 80.0, 0.0, 1.0, false));
    outer->createEndVertices(false);
    EXPECT_NEAR(curved->getAlignmentOffset(*outer, Location2(60, 20), 2), 80.0, 1e-9);
    EXPECT_EQ(curved->getAlignmentOffset(*wall, at, 2), DBL_MAX);
}

// The rooms choose the side: side 1 is looked up from the wall's end, as its
// links run. Side 1 has a porch from the end back to 40 and a living room
// from 40 to the start; at 20 the living room decides, side 1.
TEST_F(FollowFloor, TheRoomsBesideTheWallAtThePlaceChooseTheSideToAlign)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    Wall* other = addWall(Location2(0, 20), Location2(100, 20));
    other->setThickness(10.0);
    room living;
    room porch;
    ASSERT_TRUE(linkLivingAndPorch(*wall, Location2(40, 0), living, porch));
    constexpr int32_t kRoomsChoose = 0x8000;
    // Side 1's faces: -3 on this wall, 15 on the other, as flags 3 choose.
    EXPECT_NEAR(wall->getAlignmentOffset(*other, Location2(20, 0), kRoomsChoose), -18.0, 1e-9);
    EXPECT_NEAR(wall->getAlignmentOffset(*other, Location2(20, 0), 3), -18.0, 1e-9);
    // At 70 only the porch is beside it, of no living group: the centres.
    EXPECT_NEAR(wall->getAlignmentOffset(*other, Location2(70, 0), kRoomsChoose), -20.0, 1e-9);
}

// The same on a curved wall of radius 120, lined up with a concentric one of
// radius 150: a living room beside side 1 from the start to the vertex at
// the middle of the arc and a porch on from there. Just short of the middle
// the living room chooses side 1's faces; just past it (where the chord,
// shorter than the arc, would still read the living room) only the porch is
// there and the centres line up. Quarter and half turns, either way round.
TEST_F(FollowFloor, TheRoomsBesideACurvedWallAtThePlaceRoundItsArcChooseTheSideToAlign)
{
    constexpr int32_t kRoomsChoose = 0x8000;
    testing_support::ReportWatch quiet;
    for (const CurvedTurn& c : kCurvedTurns) {
        SCOPED_TRACE(c.what);
        const double end = c.angleAt(1.0);
        Wall* wall = addWall(Location2(120, 0), Location2(120 * std::cos(end), 120 * std::sin(end)));
        wall->setReferenceLine(c.line(120.0));
        Wall* other = addWall(Location2(150, 0), Location2(150 * std::cos(end), 150 * std::sin(end)));
        other->setReferenceLine(c.line(150.0));
        other->setThickness(10.0);
        ASSERT_TRUE(wall->isCurved());
        const double length = wall->getLength();
        room living;
        room porch;
        ASSERT_TRUE(linkLivingAndPorch(*wall, wall->getPointAlong(length / 2.0), living, porch));
        const Location2 beforeMiddle = wall->getPointAlong(length / 2.0 - 6.0);
        const Location2 pastMiddle = wall->getPointAlong(length / 2.0 + 6.0);
        const double faces = wall->getAlignmentOffset(*other, beforeMiddle, 3);
        const double centres = wall->getAlignmentOffset(*other, beforeMiddle, 2);
        ASSERT_GT(std::fabs(faces - centres), 1.0);
        EXPECT_NEAR(wall->getAlignmentOffset(*other, beforeMiddle, kRoomsChoose), faces, 1e-9);
        EXPECT_NEAR(wall->getAlignmentOffset(*other, pastMiddle, kRoomsChoose), centres, 1e-9);
        for (room* each : {&living, &porch}) {
            for (const auto& link : each->getWallSides()) {
                wall->unlinkRoomWallSide(*link);
            }
        }
    }
}

TEST_F(FollowFloor, AJoinLeavesNoDimensionMeasuringOnePlaceTwice)
{
    struct Case {
        int marks;
        bool dimensionStays;
    };
    for (const Case& c : {Case{2, false}, Case{3, true}}) {
        LocalFloor local;
        plan* on = local.floor;
        auto make = [&](Location2 a, Location2 b) { return local.make(a, b); };
        Wall* kept = make(Location2(0, 0), Location2(100, 0));
        Wall* absorbed = make(Location2(100, 0), Location2(200, 0));
        auto* dimension = new dimenLine(&local.document, nullptr);
        dimenMark onKept{kept, 4};
        onKept.point = {10.0, 0};
        dimenMark onAbsorbed{absorbed, 4};
        onAbsorbed.point = {10.3, 0};
        dimenMark elsewhere{kept, 4};
        elsewhere.point = {60.0, 0};
        dimension->getMarks() = {onKept, onAbsorbed};
        if (c.marks == 3) {
            dimension->getMarks().push_back(elsewhere);
        }
        on->getDimensionList().push_back(dimension);
        std::vector<lobject*> toDelete{dimension};
        kept->takeOverDimensions(absorbed, &toDelete);
        if (c.dimensionStays) {
            ASSERT_EQ(on->getDimensionList().size(), 1u);
            ASSERT_EQ(dimension->getMarks().size(), 2u);
            EXPECT_EQ(dimension->getMarks()[0].object, kept);
            EXPECT_EQ(dimension->getMarks()[1].point, Location2(60.0, 0));
            EXPECT_EQ(toDelete.size(), 1u);
        } else {
            EXPECT_TRUE(on->getDimensionList().empty());
            EXPECT_TRUE(toDelete.empty());
        }
    }
}

// --- Propagation --------------------------------------------------------------------------

TEST_F(FollowFloor, StairsAreLookedForEveryModuleOrHalfWay)
{
    struct Case {
        double length;
        std::vector<double> positions;
    };
    for (const Case& c : {Case{20.0, {10.0}}, Case{24.0, {12.0}}, Case{60.0, {12.0, 24.0, 36.0, 48.0}},
                          Case{0.0, {}}}) {
        EXPECT_EQ(Wall::stairProbePositions(c.length), c.positions) << c.length;
    }
    UnitSystemGuard metric(true);
    EXPECT_EQ(Wall::stairProbePositions(90.0), (std::vector<double>{30.0, 60.0}));
}

TEST_F(FollowFloor, OnlyAWallAtItsOwnSlotPassesTheChangeOn)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    auto* section = new stairSection();
    section->setEndWall(1, wall->getPlanIndex());
    floor->getPicture().addObject(section);
    auto* other = new stairSection();
    other->setEndWall(0, wall->getPlanIndex() + 1);
    floor->getPicture().addObject(other);

    {
        StepLog log;
        wall->update(Wall::kUpdateInPlan);
        EXPECT_EQ(log.count("stairSection::fitEndsToWall"), 1);
    }
    {
        // Without the in-plan flag only the wall's own caches go.
        StepLog log;
        wall->getMainPart().setLinesValid(true);
        wall->update(0);
        EXPECT_EQ(log.count("stairSection::fitEndsToWall"), 0);
        EXPECT_FALSE(wall->getMainPart().areLinesValid());
    }
    {
        // A copy that claims the wall's slot is not the wall of that slot.
        std::unique_ptr<Wall> copy(new Wall(*wall));
        copy->setPlan(floor);
        copy->setPlanIndex(wall->getPlanIndex());
        StepLog log;
        copy->update(Wall::kUpdateInPlan);
        EXPECT_EQ(log.count("stairSection::fitEndsToWall"), 0);
        copy->setPlan(nullptr);
        copy->setPlanIndex(-1);
    }
}

TEST_F(FollowFloor, ADeckRailingJoinedAtOneEndInvalidatesNoRooms)
{
    Wall* first = addWall(Location2(0, 0), Location2(100, 0));
    Wall* railing = addWall(Location2(100, 0), Location2(100, 60), first->getVertices().back());
    railing->setRailing(true);
    railing->setRailingFlags(railing->getRailingFlags() | 0x20000);
    ASSERT_TRUE(railing->isDeckRailing());
    document.getGenInfo()->setBuildFlags(genPlanInfo::kDecksBuilt);
    const int32_t before = document.getRoomInvalidations();
    railing->update(Wall::kUpdateInPlan);
    EXPECT_EQ(document.getRoomInvalidations(), before);
    EXPECT_NE(document.getGenInfo()->getBuildFlags() & genPlanInfo::kDecksBuilt, 0);

    // Joined at both ends it invalidates both.
    Wall* closing = addWall(Location2(100, 60), Location2(0, 0), railing->getVertices().back(),
                            first->getVertices().front());
    (void)closing;
    railing->update(Wall::kUpdateInPlan);
    EXPECT_GT(document.getRoomInvalidations(), before);
    EXPECT_EQ(document.getGenInfo()->getBuildFlags() & genPlanInfo::kDecksBuilt, 0);
}

TEST_F(FollowFloor, FloorHeightsOneDivisionApartAskForNoDocumentRebuild)
{
    Wall* middle = addSplitRectangle();
    const RoomWallSide* a = middle->getRoomSides(0);
    const RoomWallSide* b = middle->getRoomSides(1);
    if (a == nullptr || b == nullptr || a->roomPtr == nullptr || b->roomPtr == nullptr) {
        GTEST_SKIP() << "the floor found no rooms on both sides of the middle wall";
    }
    a->roomPtr->setFloorAndCeiling(0.0, 96.0);
    b->roomPtr->setFloorAndCeiling(1.0 / 16.0, 96.0);
    EXPECT_FALSE(middle->needsDocumentRebuild());
    b->roomPtr->setFloorAndCeiling(2.0 / 16.0, 96.0);
    EXPECT_TRUE(middle->needsDocumentRebuild());
    b->roomPtr->setFloorAndCeiling(0.0, 96.0 + 2.0 / 16.0);
    EXPECT_TRUE(middle->needsDocumentRebuild());
}

TEST_F(FollowFloor, AWallListsTheRoomsOnItsSidesSideZeroFirstLeavingOutTheSpecialRooms)
{
    Wall* middle = addSplitRectangle();
    const RoomWallSide* a = middle->getRoomSides(0);
    const RoomWallSide* b = middle->getRoomSides(1);
    ASSERT_TRUE(a != nullptr && b != nullptr && a->roomPtr != nullptr && b->roomPtr != nullptr);
    ASSERT_NE(a->roomPtr, b->roomPtr);
    std::vector<room*> rooms;
    middle->collectRooms(rooms);
    EXPECT_EQ(rooms, (std::vector<room*>{a->roomPtr, b->roomPtr}));
    // Appended to what the list holds; rooms of the types 200 and 201 left out.
    for (const int16_t special : {int16_t(200), int16_t(201)}) {
        const int16_t before = b->roomPtr->getRoomType();
        b->roomPtr->setRoomTypeChecked(special);
        middle->collectRooms(rooms);
        EXPECT_EQ(rooms, (std::vector<room*>{a->roomPtr, b->roomPtr, a->roomPtr})) << special;
        rooms.resize(2);
        b->roomPtr->setRoomTypeChecked(before);
    }
}

TEST_F(FollowFloor, AWallWhoseEndsMeetOneWallListsItTwice)
{
    Wall* base = addWall(Location2(0, 0), Location2(100, 0));
    Wall* arch = addWall(Location2(100, 0), Location2(0, 0), base->getVertices().back(), base->getVertices().front());
    Wall* alone = addWall(Location2(0, 50), Location2(100, 50));
    std::vector<Wall*> connected;
    arch->collectConnectedWalls(connected);
    EXPECT_EQ(connected, (std::vector<Wall*>{base, base}));
    EXPECT_TRUE(arch->hasConnectedWalls());
    EXPECT_TRUE(arch->isConnectedTo(*base));
    EXPECT_FALSE(arch->isConnectedTo(*alone));
    EXPECT_FALSE(alone->hasConnectedWalls());
}

TEST_F(FollowFloor, ATinySidewaysMoveDoesNothing)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    wall->getMainPart().setLinesValid(true);
    wall->offsetSideways(1e-8);
    EXPECT_EQ(wall->getEndPoint(0), Location2(0, 0));
    EXPECT_TRUE(wall->getMainPart().areLinesValid());
    wall->offsetSideways(2.0);
    EXPECT_DOUBLE_EQ(wall->getEndPoint(0).y, -2.0);
    EXPECT_FALSE(wall->getMainPart().areLinesValid());
}

TEST_F(FollowFloor, TheTerrainHearsOfChangedWalls)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    TerrainSpace::Terrain terrain;
    EXPECT_FALSE(terrain.noteWallChanged(*wall));
    EXPECT_EQ(terrain.getRebuildFlags(), TerrainSpace::Terrain::kWallChanged);
    wall->setWallOption18(true);
    EXPECT_TRUE(terrain.noteWallChanged(*wall));
    EXPECT_EQ(terrain.getRebuildFlags(), TerrainSpace::Terrain::kWallChanged | TerrainSpace::Terrain::kRetainingWallChanged);
    std::vector<Wall*> retaining;
    wall->collectIfRetaining(retaining);
    EXPECT_EQ(retaining, std::vector<Wall*>{wall});
    wall->setWallOption18(false);
    wall->collectIfRetaining(retaining);
    EXPECT_EQ(retaining.size(), 1u);
}

// --- Neighbours -------------------------------------------------------------------------

TEST_F(FollowFloor, FurredWallsAgainstEachOtherAreLinkedBothWays)
{
    struct Case {
        double gap;
        bool linked;
    };
    for (const Case& c : {Case{0.5, true}, Case{1.5, false}}) {
        LocalFloor local;
        auto make = [&](Location2 a, Location2 b) {
            Wall* wall = local.make(a, b);
            wall->setFurred(true);
            return wall;
        };
        Wall* first = make(Location2(0, 0), Location2(100, 0));
        // Overlapping by half its length, c.gap apart between the faces.
        Wall* second = make(Location2(50, 6.0 + c.gap), Location2(150, 6.0 + c.gap));
        testing_support::ReportWatch watch(true);
        first->updateAttachedWalls();
        EXPECT_EQ(first->hasAttachedWalls(), c.linked) << c.gap;
        EXPECT_EQ(second->hasAttachedWalls(), c.linked) << c.gap;
        EXPECT_EQ(watch.countCode(272004911), c.linked ? 1 : 0) << c.gap;
        if (c.linked) {
            EXPECT_EQ(first->findAttachedWallAt(Location2(75, 0)), second);
            EXPECT_EQ(first->getAttachedSide(Location2(75, 0)), 0);
            EXPECT_EQ(second->getAttachedSide(Location2(75, 6.5)), 1);
            // An opening counts for the attached wall only with both its
            // edges along it (the second runs from 50 on).
            opening within;
            within.setPositionAlong(75.0);
            within.setWidth(30.0);
            opening across;
            across.setPositionAlong(55.0);
            across.setWidth(30.0);
            opening touching;
            touching.setPositionAlong(65.0);
            touching.setWidth(30.0);
            EXPECT_EQ(first->findAttachedWallForOpening(within), second);
            EXPECT_EQ(first->findAttachedWallForOpening(touching), second);
            EXPECT_EQ(first->findAttachedWallForOpening(across), nullptr);
            within.setPositionAlong(25.0);
            EXPECT_EQ(first->findAttachedWallForOpening(within), nullptr);
            // Rebuilding the links does not list a wall twice.
            first->updateAttachedWalls();
            EXPECT_EQ(first->getAttachedWallIds().size(), 1u);
            EXPECT_EQ(second->getAttachedWallIds().size(), 1u);
        }
    }
}

TEST_F(FollowFloor, StackedWallsAreFoundOnTheFloorAboveOnly)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    // No floor above.
    EXPECT_EQ(wall->findWallAboveOrBelowAtMiddle(1, 0.0), nullptr);
    plan* upper = addFloor(2);
    // A pick distance beyond the foot a zero tolerance of the wall search
    // stands for, and a wall above between the two.
    document.getGenInfo()->setPickDistance(30.0);
    const double pick = upper->getPickDistance();
    ASSERT_DOUBLE_EQ(pick, 30.0);
    Wall* above = addWall(Location2(0, 20.0), Location2(100, 20.0), {}, {}, upper);
    // A search distance of 0 is the upper floor's pick distance.
    EXPECT_EQ(wall->findWallAboveOrBelowAtMiddle(1, 0.0), above);
    EXPECT_EQ(wall->findWallAboveOrBelowAtMiddle(1, pick * 0.5), nullptr);
    EXPECT_EQ(wall->findWallAboveOrBelowAtMiddle(2, 0.0), nullptr);
    EXPECT_EQ(above->findWallAboveOrBelowAtMiddle(2, 0.0), wall);
    EXPECT_EQ(wall->findAtticWallAbove(), nullptr);
    // A wall across is not stacked.
    Wall* across = addWall(Location2(50, -50), Location2(50, 50), {}, {}, upper);
    (void)across;
    // The attic search looks 8 round the middle: the wall 20 away is out of
    // its reach, an attic wall 4 away is found.
    above->setAtticWall(true);
    EXPECT_EQ(wall->findAtticWallAbove(), nullptr);
    Wall* attic = addWall(Location2(0, 4.0), Location2(100, 4.0), {}, {}, upper);
    EXPECT_EQ(wall->findAtticWallAbove(), nullptr);
    attic->setAtticWall(true);
    EXPECT_EQ(wall->findAtticWallAbove(), attic);
}

} // namespace

namespace {

TEST_F(FollowFloor, NeighboursAtAVertexAreTheSmallestAndLargestTurns)
{
    // Four walls leave the point (100, 100) east, north, west and south.
    WallVertexPtr centre = std::make_shared<WallVertex>(Location2(100, 100));
    Wall* east = addWall(Location2(100, 100), Location2(200, 100), centre);
    Wall* north = addWall(Location2(100, 100), Location2(100, 200), centre);
    Wall* west = addWall(Location2(0, 100), Location2(100, 100), {}, centre);
    Wall* south = addWall(Location2(100, 100), Location2(100, 0), centre);
    east->findNeighboursAtVertex(*centre);
    // From east: north turns off at 90, south at 270; the vertex is east's
    // start, so the slots keep their order.
    EXPECT_EQ(centre->getNeighbour(0), north);
    EXPECT_EQ(centre->getNeighbour(1), south);
    EXPECT_EQ(centre->getNeighbourEnd(0), 0);
    EXPECT_EQ(centre->getFilterMark(), -2);
    // From west, whose end lies there, the slots swap: south at 90, north
    // at 270; east (180) is neither.
    west->findNeighboursAtVertex(*centre);
    EXPECT_EQ(centre->getNeighbour(1), south);
    EXPECT_EQ(centre->getNeighbour(0), north);
}

TEST_F(FollowFloor, AVertexInTheMiddleNamesTheWallItselfOnAnEmptySide)
{
    Wall* through = addWall(Location2(0, 0), Location2(200, 0));
    WallVertexPtr middle = std::make_shared<WallVertex>(Location2(100, 0));
    through->insertVertexOrdered(middle);
    Wall* stem = addWall(Location2(100, 0), Location2(100, 80), middle);
    through->findNeighboursAtVertex(*middle);
    // The stem leaves at 90 degrees: the smallest turn; nothing lies beyond
    // 180, so the through wall names itself there.
    EXPECT_EQ(middle->getNeighbour(0), stem);
    EXPECT_EQ(middle->getNeighbour(1), through);
}

TEST_F(FollowFloor, AtTheJoinsALowerWallAtACornerIsNoNeighbourWhileTheVertexSlotsCountIt)
{
    // A corner of two walls, and an invisible wall leaving the corner
    // between them (at 315 degrees from the first wall's end).
    Wall* a = addWall(Location2(0, 100), Location2(100, 100));
    Wall* b = addWall(Location2(100, 100), Location2(100, 200), a->getVertices().back());
    Wall* low = addWall(Location2(100, 100), Location2(160, 40), a->getVertices().back());
    low->setInvisible(true);
    WallVertex* corner = a->getVertices().back().get();
    ASSERT_EQ(corner->getWalls().size(), 3u);
    // The joins leave the lower wall out: b is the neighbour on both sides,
    // with its start (code 0) there.
    std::array<Wall*, 2> walls{};
    std::array<int16_t, 2> ends{};
    a->findNeighboursAt(corner, walls, ends);
    EXPECT_EQ(walls[0], b);
    EXPECT_EQ(walls[1], b);
    EXPECT_EQ(ends[0], 0);
    int16_t end = 4;
    EXPECT_EQ(a->getNeighbourOnSide(1, 0, end), b);
    EXPECT_EQ(end, 0);
    // The vertex walk passes over walls that outrank the asking wall only:
    // from a, the invisible wall is the smaller turn.
    a->findNeighboursAtVertex(*corner);
    EXPECT_EQ(corner->getNeighbour(0), b);
    EXPECT_EQ(corner->getNeighbour(1), low);
    // The other wall at the corner is the first one the asking wall does not
    // yield to: for a, b before the lower wall; the lower wall yields to both.
    EXPECT_EQ(a->findOtherWallAtVertex(corner), b);
    EXPECT_EQ(b->findOtherWallAtVertex(corner), a);
    EXPECT_EQ(low->findOtherWallAtVertex(corner), nullptr);
    // Alone with the corner, the lower wall takes both walls into account.
    low->findNeighboursAt(corner, walls, ends);
    EXPECT_TRUE((walls[0] == a && walls[1] == b) || (walls[0] == b && walls[1] == a));
}

} // namespace
