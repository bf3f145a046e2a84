// The wall object: its defaults, copies, hosted objects, moves between
// plans, parts, railing settings and coverings.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "shape/moldingObject.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "CurvedTurns.h"
#include "wall/WallEditLine.h"
#include "wall/WallVertex.h"
#include "wall/Wallcovering.h"

namespace {

// An opening that counts how many of its kind are alive.
struct CountedOpening : opening {
    // The count runs on across tests and is never reset, so a test notes it first and compares
    // with that value instead of with zero.
    static inline int alive = 0;
    CountedOpening() { ++alive; }
    // The destructor counts down for copies too, so a copy has to count up, or the number would
    // drift below the openings alive.
    CountedOpening(const CountedOpening& other) : opening(other) { ++alive; }
    ~CountedOpening() override { --alive; }
    // Cloning must give this type again; otherwise the openings made when a wall is copied would
    // escape the count.
    lobject* clone() const override { return new CountedOpening(*this); }
};

// The fixture builds one document with two floors, so that walls can be listed in one and moved to
// the other. Walls made by its helpers are plain pointers held in a floor's list; a test that
// takes one out of the list has to delete it itself or list it again.
struct WallDocument : ::testing::Test {
    WallDocument()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        document.setFloorPlan(2, std::make_unique<plan>(&document));
        first = document.getFloorPlan(1);
        second = document.getFloorPlan(2);
    }
    // A wall from a to b in the floor's list, with its own vertices.
    Wall* addWall(plan* floor, Location2 a, Location2 b)
    {
        // The line comes first because the end vertices are made from its ends. The null second
        // argument of moveToPlan says that the wall comes from no other floor.
        auto wall = std::make_unique<Wall>();
        wall->setReferenceLine(pvector(a, b));
        wall->createEndVertices(false);
        Wall* made = wall.release();
        made->moveToPlan(floor, nullptr);
        return made;
    }
    // A quarter turn of radius 120 about the origin, counter-clockwise from
    // (120, 0), 6 thick, in the first floor's list: 188.5 round, its chord
    // 169.7.
    Wall* addQuarterTurn()
    {
        auto wall = std::make_unique<Wall>();
        // The end angle is pi / 2, so the arc is 120 * 1.5708 = 188.5 long, against a chord of 120
        // * sqrt(2) = 169.7. Tests use the gap between the two to tell arc length from chord
        // length.
        wall->setReferenceLine(cirArc(Location2(0, 0), 120.0, 0.0, std::acos(-1.0) / 2.0, false));
        wall->createEndVertices(false);
        wall->setThickness(6.0);
        Wall* made = wall.release();
        made->moveToPlan(first, nullptr);
        return made;
    }

    Document document;
    plan* first = nullptr;
    plan* second = nullptr;
};

// Some defaults depend on the unit system in force when the wall is constructed, the footing's
// thickness, the roof return and the railing height; the others must come out the same in both
// runs.
TEST(WallObject, ANewWallHasTheDefaultsOfItsUnitSystem)
{
    struct Case {
        bool metric;
        double footing;
        int32_t returnLength;
        int32_t railing;
    };
    for (const Case& c : {Case{false, 16.0, 576, 576}, Case{true, 40.0, 900, 900}}) {
        // Has to stand before the wall, whose constructor reads the unit system.
        UnitSystemGuard units(c.metric);
        Wall wall;
        ASSERT_EQ(wall.getMouldings().countObjects(), 1) << c.metric;
        auto* rail = dynamic_cast<moldingObject*>(wall.getMouldings().getAt(0));
        ASSERT_NE(rail, nullptr);
        EXPECT_EQ(rail->getKindValue(), 3);
        for (int part = 0; part < 4; ++part) {
            EXPECT_EQ(wall.getWallMaterial(part), 0x8000) << part;
        }
        LayerID layer;
        wall.getLayerId(layer);
        EXPECT_EQ(layer.value(), -55);
        EXPECT_EQ(wall.getWallFlags(), 1u);
        EXPECT_TRUE(wall.getVertices().empty());
        EXPECT_EQ(wall.getPlanIndex(), -1);
        EXPECT_DOUBLE_EQ(wall.getFootingPart().getOwnThickness(), c.footing) << c.metric;
        EXPECT_EQ(wall.getRoofReturnLength(), c.returnLength) << c.metric;
        EXPECT_EQ(wall.getRailingHeight(), c.railing) << c.metric;
        EXPECT_EQ(wall.getRailingFlags(), 8u);
        EXPECT_EQ(wall.getRailingBits(), 1);
        // The parts point back at their wall.
        EXPECT_EQ(wall.getMainPart().getOwner(), &wall);
        EXPECT_EQ(wall.getLowerPart().getOwner(), &wall);
        EXPECT_EQ(wall.getFootingPart().getOwner(), &wall);
    }
}

// The sign rule the offset functions share: positive to the right of the line's direction, which
// is side 1, negative on side 0.
TEST(WallObject, OffsetsArePositiveOnSideOne)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
    // Half of this thickness of 6 gives the surface offsets checked below, -3 on side 0 and +3 on
    // side 1.
    wall.setThickness(6.0);
    // Side 1 lies to the right of the line, along (dy, -dx).
    EXPECT_DOUBLE_EQ(wall.getSignedDistance(Location2(5, -2)), 2.0);
    // The line runs along +x, so its right normal is (0, -1). A point at y = 3 lies 3 against that
    // normal, hence -3, just as y = -2 gave +2.
    EXPECT_DOUBLE_EQ(wall.getSignedDistance(Location2(5, 3)), -3.0);
    EXPECT_DOUBLE_EQ(wall.getRightNormal().dy, -1.0);
    EXPECT_DOUBLE_EQ(wall.getLeftNormal().dy, 1.0);
    EXPECT_DOUBLE_EQ(wall.getSurfaceOffset(0, 1), -3.0);
    EXPECT_DOUBLE_EQ(wall.getSurfaceOffset(1, 1), 3.0);
    EXPECT_DOUBLE_EQ(wall.getSideBoundaryOffset(1, 100), 3.0);
}

// A half-round wall of radius 100 about the origin, from (100, 0) to
// (-100, 0) one way or the other: across it is the radial distance, a
// point's foot lies on the circle and its place is judged round the arc, so
// points far off the chord still lie on the wall.
TEST(WallObject, ACurvedWallsLineIsItsArcForDistanceAcrossFootAndPlace)
{
    constexpr double kPi = 3.14159265358979323846;
    struct Case {
        bool clockwise;
        Location2 point;
        double across;
        Location2 foot;
        // The place codes seen below are 0 at the start, 1 at the end, 2 between them and 3 past
        // the ends.
        int16_t place;
    };
    const double r45 = 100.0 / std::sqrt(2.0);
    // Across is the distance from the centre less 100, with its sign turned on a clockwise arc.
    // The point (r45 * 1.05, r45 * 1.05) is 105 from the centre, so 5 across, and its foot is
    // (r45, r45). Clockwise, a point 90 from the centre lies inside and gives +10.
    const Case cases[] = {
        // Counter-clockwise over the top: its right (side 1) is outside.
        {false, {0, 104}, 4.0, {0, 100}, 2},
        {false, {0, 97}, -3.0, {0, 100}, 2},
        {false, {r45 * 1.05, r45 * 1.05}, 5.0, {r45, r45}, 2},
        {false, {102, 0}, 2.0, {100, 0}, 0},
        {false, {-98, 0}, -2.0, {-100, 0}, 1},
        {false, {0, -104}, 4.0, {0, -100}, 3},
        // Clockwise under the bottom: its right is inside.
        {true, {0, -104}, -4.0, {0, -100}, 2},
        {true, {0, -90}, 10.0, {0, -100}, 2},
        {true, {0, 100}, 0.0, {0, 100}, 3},
    };
    for (const Case& c : cases) {
        Wall wall;
        // Both arcs run from (100, 0) to (-100, 0) and have the same chord, so only the arc's
        // sense can tell the top from the bottom.
        wall.setReferenceLine(c.clockwise ? cirArc(Location2(0, 0), 100.0, 0.0, -kPi, true)
                                          : cirArc(Location2(0, 0), 100.0, 0.0, kPi, false));
        wall.setThickness(6.0);
        ASSERT_TRUE(wall.isCurved());
        ASSERT_NEAR(wall.getEndPoint(1).x, -100.0, 1e-9);
        const std::string what = std::to_string(c.clockwise) + " " + std::to_string(c.point.x) + "," +
                                 std::to_string(c.point.y);
        EXPECT_NEAR(wall.getSignedDistance(c.point), c.across, 1e-9) << what;
        // The foot is taken on the whole circle, so a point past the ends still gets one: (0,
        // -104) against the upper arc lands on (0, -100).
        const Location2 foot = wall.projectPoint(c.point);
        EXPECT_NEAR(foot.x, c.foot.x, 1e-9) << what;
        EXPECT_NEAR(foot.y, c.foot.y, 1e-9) << what;
        // With no tolerance given, (102, 0) still counts as the start though it is 2 off the arc,
        // since the place is judged by the angle alone.
        EXPECT_EQ(wall.classifyPoint(c.point, 0.0), c.place) << what;
    }
}

// A point lies in a curved wall's end segment when no inner vertex lies
// farther round the arc from the other end: past a half turn the chord no
// longer keeps the places in order. Radius 120, an inner vertex 200 degrees
// round; angles are turned from the start, either way round.
TEST(WallObject, APointIsInACurvedWallsEndSegmentByItsPlaceRoundTheArc)
{
    constexpr double kRadius = 120.0;
    constexpr double kDegree = 3.14159265358979323846 / 180.0;
    struct Case {
        double turn;   // the wall's turn
        double vertex; // the inner vertex, 0 for none
        int16_t end;
        double point;
        bool inSegment;
    };
    // With the inner vertex at 200 of 270 degrees the end segment at end 1 covers 200 to 270, so
    // 260 lies in it and 180 does not. The segment at end 0 covers 0 to 200, which takes in 20 and
    // leaves out 230.
    const Case cases[] = {
        {270.0, 200.0, 1, 260.0, true},  {270.0, 200.0, 1, 180.0, false},
        {270.0, 200.0, 0, 20.0, true},   {270.0, 200.0, 0, 230.0, false},
        {180.0, 90.0, 1, 170.0, true},   {180.0, 90.0, 1, 60.0, false},
        {90.0, 45.0, 0, 10.0, true},     {90.0, 45.0, 0, 80.0, false},
    };
    for (const bool clockwise : {false, true}) {
        const double sense = clockwise ? -1.0 : 1.0;
        for (const Case& c : cases) {
            const std::string what = std::string(clockwise ? "clockwise " : "") + std::to_string(c.turn) + " end " +
                                     std::to_string(c.end) + " at " + std::to_string(c.point);
            // Degrees are counted from the start in the wall's own sense. The sign mirrors the
            // point for a clockwise wall, so one table serves both directions.
            auto at = [&](double degrees) {
                return Location2(kRadius * std::cos(sense * degrees * kDegree),
                                 kRadius * std::sin(sense * degrees * kDegree));
            };
            Wall wall;
            wall.setReferenceLine(cirArc(Location2(0, 0), kRadius, 0.0, sense * c.turn * kDegree, clockwise));
            wall.createEndVertices(false);
            ASSERT_TRUE(wall.isCurved()) << what;
            auto inner = std::make_shared<WallVertex>(at(c.vertex));
            std::vector<WallVertexPtr>& points = wall.getVertices();
            // Put straight into the list between the two end vertices, this one is not linked to
            // the wall as insertVertexOrdered would do. It is taken out again below, before the
            // wall is destroyed.
            points.insert(points.begin() + 1, inner);
            EXPECT_EQ(wall.isInEndSegment(c.end, at(c.point)), c.inSegment) << what;
            points.erase(points.begin() + 1);
        }
    }
}

// A curved wall lies under a point near its arc between its ends, judged
// round the arc: points on its circle past its ends are not under it,
// though a half turn's chord takes them in. Radius 120, 6 across at most.
TEST_F(WallDocument, ACurvedWallIsUnderAPointNearItsArcBetweenItsEnds)
{
    constexpr double kDegree = 3.14159265358979323846 / 180.0;
    // The turns come from a table shared with other curved wall tests; each entry builds its own
    // line for the radius it is given.
    for (const CurvedTurn& c : kCurvedTurns) {
        SCOPED_TRACE(c.what);
        auto made = std::make_unique<Wall>();
        made->setReferenceLine(c.line(120.0));
        made->createEndVertices(false);
        Wall* wall = made.release();
        wall->moveToPlan(first, nullptr);
        // The table holds its turn in radians, while the probes are easier to read in degrees.
        const double turned = c.turn / kDegree;
        struct Probe {
            double degrees; // turned from the start
            double radius;
            bool under;
        };
        // Two probes lie 4 off the arc, outside at 124 and inside at 116, both within the reach of
        // 6; the one at 130 is 10 off. Those 30 degrees before the start and after the end sit
        // exactly on the circle, so only the place round the arc can rule them out.
        const Probe probes[] = {
            {turned / 2.0, 120.0, true},   {turned / 4.0, 124.0, true}, {turned * 0.75, 116.0, true},
            {turned + 30.0, 120.0, false}, {-30.0, 120.0, false},       {turned / 2.0, 130.0, false},
        };
        for (const Probe& probe : probes) {
            const double angle = c.sense() * probe.degrees * kDegree;
            const Location2 point(probe.radius * std::cos(angle), probe.radius * std::sin(angle));
            // Comparing with the wall itself covers both outcomes: where the probe should miss,
            // anything but this wall passes.
            EXPECT_EQ(Wall::findUnderPoint(*first, point, 6.0, 0.001) == wall, probe.under)
                << probe.degrees << " degrees, radius " << probe.radius;
        }
        // The wall leaves the list and is deleted before the next turn, or it could still be found
        // under the next wall's probes.
        wall->removeFromPlanList();
        delete wall;
    }
}

// A copied wall keeps its plan pointer but takes no slot in the plan's list. It gets vertices,
// openings and symbols of its own, so destroying it must leave the source untouched.
TEST_F(WallDocument, ACopyOfAPlannedWallIsOutsideTheListWithItsOwnVerticesAndClones)
{
    Wall* source = addWall(first, {0, 0}, {120, 0});
    ASSERT_GE(source->getPlanIndex(), 0);
    auto* door = new CountedOpening;
    door->setPositionAlong(30);
    source->insertOpening(door);
    source->getSymbolLink(0)->setTarget(new baseSymbol(&document));
    // Noted after the door was made, so the source's own opening is already in this number.
    const int before = CountedOpening::alive;
    {
        // The inner scope ends the copy's life before the last count is checked.
        Wall copy(*source);
        EXPECT_EQ(copy.getPlanIndex(), -1);
        EXPECT_EQ(copy.getPlan(), first);
        ASSERT_EQ(copy.getVertices().size(), 2u);
        // Different vertex objects at the same places: shared ones would make an edit of the copy
        // drag the source along.
        EXPECT_NE(copy.getVertices()[0], source->getVertices()[0]);
        EXPECT_EQ(copy.getVertices()[1]->getLocation(), Location2(120, 0));
        EXPECT_TRUE(copy.getVertices()[0]->hasWall(&copy));
        ASSERT_EQ(copy.getOpeningList().size(), 1u);
        EXPECT_NE(copy.getOpeningList()[0], door);
        EXPECT_EQ(dynamic_cast<opening*>(copy.getOpeningList()[0])->getWall(), &copy);
        ASSERT_NE(copy.getSymbolLink(0)->getTarget(), nullptr);
        EXPECT_NE(copy.getSymbolLink(0)->getTarget(), source->getSymbolLink(0)->getTarget());
        // One clone for the one door; the count works because the clone is again a CountedOpening.
        EXPECT_EQ(CountedOpening::alive, before + 1);
        // The source's slot still holds the source.
        EXPECT_EQ(first->getWalls().getAt(source->getPlanIndex()), source);
    }
    // The copy deleted the opening it owned, and only that one.
    EXPECT_EQ(CountedOpening::alive, before);
}

TEST_F(WallDocument, DeletingAWallDeletesItsOpeningsAndLeavesItsSlot)
{
    Wall* wall = addWall(first, {0, 0}, {100, 0});
    // The slot has to be read before the wall is deleted. It is emptied rather than removed, so
    // the indices held by other walls still fit.
    const int32_t slot = wall->getPlanIndex();
    const int before = CountedOpening::alive;
    wall->insertOpening(new CountedOpening);
    wall->insertOpening(new CountedOpening);
    EXPECT_EQ(CountedOpening::alive, before + 2);
    delete wall;
    EXPECT_EQ(CountedOpening::alive, before);
    EXPECT_EQ(first->getWalls().getAt(slot), nullptr);
}

TEST_F(WallDocument, CopyingAttributesKeepsTheTargetsOwnSlot)
{
    Wall* a = addWall(first, {0, 0}, {100, 0});
    Wall* b = addWall(first, {0, 50}, {100, 50});
    const int32_t slotA = a->getPlanIndex();
    const int32_t slotB = b->getPlanIndex();
    ASSERT_NE(slotA, slotB);
    b->setRailingHeight(700);
    // The railing height comes over from the other wall, but the slot index describes where this
    // wall itself is listed and must not be copied. With the other's index, the removal below
    // would clear the wrong slot.
    a->copyAttributes(*b);
    EXPECT_EQ(a->getRailingHeight(), 700);
    EXPECT_EQ(a->getPlanIndex(), slotA);
    // Removing it from the list clears its own slot, not the other's.
    a->removeFromPlanList();
    EXPECT_EQ(first->getWalls().getAt(slotA), nullptr);
    EXPECT_EQ(first->getWalls().getAt(slotB), b);
    // Once out of the list the wall belongs to the test, which therefore deletes it.
    delete a;
}

TEST_F(WallDocument, AssigningAttachmentsClonesTheElectricalObjects)
{
    Wall* source = addWall(first, {0, 0}, {100, 0});
    Wall* target = addWall(first, {0, 50}, {100, 50});
    auto* outlet = new Electrical(&document);
    source->addElectricalObject(outlet);
    // An electrical object points back at a single wall, so two walls cannot share one. The target
    // gets a clone attached to itself.
    target->assignAttachments(*source);
    ASSERT_EQ(target->getMountedObjects().size(), 1u);
    EXPECT_NE(target->getMountedObjects()[0], outlet);
    EXPECT_EQ(dynamic_cast<Electrical*>(target->getMountedObjects()[0])->getAttachedWall(), target);
    // Deleting the source leaves the target's object alive.
    delete source;
    ASSERT_EQ(target->getMountedObjects().size(), 1u);
    EXPECT_EQ(dynamic_cast<Electrical*>(target->getMountedObjects()[0])->getAttachedWall(), target);
}

// Members are put in at the front, so the result is the reverse of the order they are visited in:
// the openings at 10 and 20, then the covering, come out as covering, 20, 10.
TEST_F(WallDocument, AddMemberPutsEachAtTheFront)
{
    Wall* wall = addWall(first, {0, 0}, {100, 0});
    auto* a = new CountedOpening;
    a->setPositionAlong(10);
    auto* b = new CountedOpening;
    b->setPositionAlong(20);
    wall->insertOpening(a);
    wall->insertOpening(b);
    wall->getCoverings().emplace_back();
    std::vector<lobject*> members;
    wall->addMember(members);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0], &wall->getCoverings()[0]);
    EXPECT_EQ(members[1], b);
    EXPECT_EQ(members[2], a);
}

TEST_F(WallDocument, OpeningsAreKeptInOrderAlongTheWall)
{
    Wall* wall = addWall(first, {0, 0}, {100, 0});
    for (double at : {30.0, 10.0, 20.0}) {
        auto* placed = new CountedOpening;
        // The place must be set before inserting, because that is when the opening is sorted into
        // the list.
        placed->setPositionAlong(at);
        wall->insertOpening(placed);
    }
    std::vector<double> order;
    for (lobject* object : wall->getOpeningList()) {
        order.push_back(dynamic_cast<opening*>(object)->getPositionAlong());
    }
    EXPECT_EQ(order, (std::vector<double>{10, 20, 30}));
}

TEST_F(WallDocument, EqualPlacesKeepTheOrderOfAddingAndReAddingGoesLast)
{
    Wall* wall = addWall(first, {0, 0}, {100, 0});
    std::vector<CountedOpening*> made;
    // The second 20 goes behind the first and the 10 goes before both, which gives the order 2, 0,
    // 1.
    for (double at : {20.0, 20.0, 10.0}) {
        made.push_back(new CountedOpening);
        made.back()->setPositionAlong(at);
        wall->addOpening(made.back(), 0, true);
    }
    EXPECT_EQ(wall->getOpeningList(), (std::vector<lobject*>{made[2], made[0], made[1]}));
    // Adding an opening already listed moves it instead of listing it twice. It lands behind its
    // equal at 20, so the order becomes 2, 1, 0 and the size stays 3.
    wall->addOpening(made[0], 0, true);
    EXPECT_EQ(wall->getOpeningList(), (std::vector<lobject*>{made[2], made[1], made[0]}));
    EXPECT_EQ(made[0]->getWall(), wall);
    // Unlinking an opening that is not listed changes nothing.
    CountedOpening stray;
    EXPECT_FALSE(wall->unlinkOpening(&stray));
    EXPECT_EQ(wall->getOpeningList().size(), 3u);
    // A null opening is refused with the answer 0.
    EXPECT_EQ(wall->attachOpening(nullptr), 0);
}

TEST_F(WallDocument, AStraightWallClearsTheCurveBitsOfAnOpeningACurvedOneSetsOne)
{
    Wall* straight = addWall(first, {0, 0}, {100, 0});
    auto* a = new CountedOpening;
    // The curve bits make up 0x1E000, from 0x2000 to 0x10000. On the straight wall they are
    // cleared and the unrelated 0x1 survives.
    a->setStateFlags(0x1E001, true);
    EXPECT_EQ(straight->addOpening(a, Wall::kAddAnswerFlags, true), 0);
    EXPECT_EQ(a->getStateFlags(), 0x1u);

    Wall* curved = addWall(first, {0, 50}, {100, 50});
    // The default arc is enough, since only the kind of the line matters for the flags.
    curved->setReferenceLine(cirArc());
    ASSERT_TRUE(curved->isCurved());
    auto* b = new CountedOpening;
    b->setStateFlags(0x4000, true);
    // The answer is the curve bit the wall wants, 0x2000. It is added to the 0x4000 already there,
    // giving 0x6000, so a curved wall does not clear the other curve bits.
    EXPECT_EQ(curved->addOpening(b, Wall::kAddAnswerFlags, true), 0x2000);
    EXPECT_EQ(b->getStateFlags(), 0x6000u);

    // A quiet add leaves the state flags alone.
    auto* c = new CountedOpening;
    c->setStateFlags(0x8000, true);
    // The answer here is a plain 1 rather than flags, and 0x8000 stays although a straight wall
    // would clear it in the mode used above.
    EXPECT_EQ(straight->addOpening(c, Wall::kAddQuiet, true), 1);
    EXPECT_EQ(c->getStateFlags(), 0x8000u);
}

TEST_F(WallDocument, AnElectricalObjectIsListedOnceAndMarkedWallMounted)
{
    Wall* wall = addWall(first, {0, 0}, {100, 0});
    auto* outlet = new Electrical(&document);
    outlet->setOptionBit(0x4, true);
    wall->addElectricalObject(outlet);
    // The second call on purpose repeats the first and must not list the object twice, as the wall
    // would then hold one object in two places.
    wall->addElectricalObject(outlet);
    EXPECT_EQ(wall->getMountedObjects().size(), 1u);
    EXPECT_TRUE(outlet->isWallMounted());
    // Being mounted is bit 0x1, joined to the 0x4 set before, so marking keeps the other options.
    EXPECT_EQ(outlet->getOptionBits(), 0x5u);
}

TEST_F(WallDocument, MovingToAFloorOfAnotherElevationShiftsTheHeights)
{
    first->changeFloorElevation(0.0);
    second->changeFloorElevation(96.0);
    // The rise is read back from the floors instead of being assumed. If it is 96, the heights 90
    // and 100 become 186 and 196.
    const double rise = second->getFloorElevation() - first->getFloorElevation();
    ASSERT_NE(rise, 0.0);
    Wall* wall = addWall(first, {0, 0}, {100, 0});
    // Added only after the wall is on the first floor, so that the one shift measured is that of
    // the move below.
    wall->getHeightSegments().emplace_back(WallHeightSegment::kTop, 90.0, 100.0);
    // The wall leaves its old list first, since moveToPlan lists it in the new floor and the slot
    // in the old one would otherwise go on pointing at it.
    wall->removeFromPlanList();
    wall->moveToPlan(second, first);
    ASSERT_GE(wall->getPlanIndex(), 0);
    EXPECT_EQ(second->getWalls().getAt(wall->getPlanIndex()), wall);
    EXPECT_DOUBLE_EQ(wall->getHeightSegments()[0].getHeight(0), 90.0 + rise);
    EXPECT_DOUBLE_EQ(wall->getHeightSegments()[0].getHeight(1), 100.0 + rise);
    // Between floors of one elevation the heights stay.
    wall->removeFromPlanList();
    // The shift comes from the two floors passed in. Both are the first floor here, though the
    // wall was last on the second, so the difference is zero and the earlier rise stays in the
    // heights.
    wall->moveToPlan(first, first);
    EXPECT_DOUBLE_EQ(wall->getHeightSegments()[0].getHeight(0), 90.0 + rise);
}

// The main part's codes depend on whether there is a lower part: alone it has code 0, above a
// lower part 1, with the lower part as 2. The footing is 3 either way.
TEST(WallParts, PartCodesHeightKindsAndFaceKindsFollowThePonyWall)
{
    Wall wall;
    EXPECT_EQ(wall.getMainPart().getPartCode(), 0);
    EXPECT_EQ(wall.getFootingPart().getPartCode(), 3);
    EXPECT_EQ(wall.getMainPart().getHeightKinds(true), 1);
    EXPECT_EQ(wall.getMainPart().getHeightKinds(false), 2);
    // A type index above zero for the lower part is what turns the wall into a pony wall.
    wall.setLowerWallTypeIndex(2);
    ASSERT_TRUE(wall.isPonyWall());
    EXPECT_EQ(wall.getMainPart().getPartCode(), 1);
    EXPECT_EQ(wall.getLowerPart().getPartCode(), 2);
    // The main part's underside and the lower part's top share kind 5, as they are the same line
    // where the two parts meet. Changing one without the other would pull them apart.
    EXPECT_EQ(wall.getMainPart().getHeightKinds(false), 5);
    EXPECT_EQ(wall.getLowerPart().getHeightKinds(true), 5);
    EXPECT_EQ(wall.getFootingPart().getHeightKinds(false), 16);
    EXPECT_EQ(wall.getMainPart().getFaceKind(), 51);
    EXPECT_EQ(wall.getLowerPart().getFaceKind(), 52);
    EXPECT_EQ(wall.getFootingPart().getFaceKind(), 64);
    // A negative lower index makes no pony wall.
    wall.setLowerWallTypeIndex(-2);
    EXPECT_FALSE(wall.isPonyWall());
}

// Without a wall type the surfaces follow from thickness and centre alone: 1 - 8 / 2 = -3 on side
// 0 and 1 + 8 / 2 = 5 on side 1.
TEST(WallParts, AnUntypedPartHasItsSurfacesAroundItsCentre)
{
    Wall wall;
    WallPart& part = wall.getMainPart();
    part.setOwnThickness(8.0);
    part.setCentreOffset(1.0);
    EXPECT_DOUBLE_EQ(part.getOffsetFromType(0, 100), -3.0);
    EXPECT_DOUBLE_EQ(part.getOffsetFromType(1, 100), 5.0);
    // Kind 0 is the wall's own line, which stays at 0 although the centre is off it by 1. Kind 1
    // is the surface of side 0 and kind 4 that of side 1.
    EXPECT_DOUBLE_EQ(part.getReferenceOffset(0), 0.0);
    EXPECT_DOUBLE_EQ(part.getReferenceOffset(1), -3.0);
    EXPECT_DOUBLE_EQ(part.getReferenceOffset(4), 5.0);
    // Kind 2 and kinds out of range name the same line.
    EXPECT_DOUBLE_EQ(part.getReferenceOffset(2), part.getReferenceOffset(9));
}

TEST(WallParts, ACopiedPartReownsItsSolids)
{
    Wall wall;
    WallPart& part = wall.getMainPart();
    // The layer pieces exist only after this call; a part without a type gets a single one.
    part.syncLayerPieces();
    ASSERT_EQ(part.getLayerPieces().size(), 1u);
    WallPart copy(part);
    // A copied part belongs to no wall until one takes it, yet its pieces must already point at
    // the copy. Pointing at the original, they would dangle once that part is gone.
    EXPECT_EQ(copy.getOwner(), nullptr);
    ASSERT_EQ(copy.getLayerPieces().size(), 1u);
    EXPECT_EQ(copy.getLayerPieces()[0].getOwner(), &copy);
    // Out of range gives the shared empty record, set to this part.
    WallLayerPiece& empty = part.getLayerPiece(7);
    EXPECT_EQ(empty.getOwner(), &part);
    // The record takes on the index asked for, 7, even though the part has no such piece, so a
    // valid looking index does not prove that the piece exists.
    EXPECT_EQ(empty.getLayerIndex(), 7);
}

TEST(WallVertices, InsertingKeepsTheOrderAndRefusesATwin)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
    wall.createEndVertices(false);
    auto middle = std::make_shared<WallVertex>(Location2(5, 0));
    // The place in the list comes from the position along the line: 5 lies between 0 and 10, so
    // the vertex becomes the middle one. Inserting also links the wall into the vertex.
    wall.insertVertexOrdered(middle);
    ASSERT_EQ(wall.getVertices().size(), 3u);
    EXPECT_EQ(wall.getVertices()[1], middle);
    EXPECT_TRUE(middle->hasWall(&wall));
    // The watch must be in place before the second insertion, whose report it is to count.
    testing_support::ReportWatch watch(true);
    wall.insertVertexOrdered(middle);
    EXPECT_EQ(wall.getVertices().size(), 3u);
    EXPECT_GE(watch.count("314013501"), 1);
}

TEST(WallVertices, OffsettingKeepsASharedEndVertex)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
    wall.createEndVertices(false);
    Wall other;
    other.setReferenceLine(pvector(Location2(10, 0), Location2(10, 10)));
    WallVertexPtr shared = wall.getVertices().back();
    other.getVertices() = {shared, std::make_shared<WallVertex>(Location2(10, 10))};
    // This link is what makes the vertex shared. With only the first wall on it, it would move
    // along with the line as the start vertex does.
    shared->addWall(&other, false);
    WallVertexPtr start = wall.getVertices().front();
    wall.offsetWall(2.0);
    // The line moved toward side 1 (its right) by 2.
    EXPECT_DOUBLE_EQ(wall.getEndPoint(0).y, -2.0);
    EXPECT_EQ(start->getLocation(), Location2(0, -2));
    EXPECT_EQ(shared->getLocation(), Location2(10, 0));
    // The line's end is now at (10, -2) while its vertex stays at (10, 0), 2 to the left of the
    // line. Left is negative, so the end offset is -2; the start moved together with its vertex
    // and has none.
    EXPECT_DOUBLE_EQ(wall.getEndOffset(1), -2.0);
    EXPECT_DOUBLE_EQ(wall.getEndOffset(0), 0.0);
    // Lets go of the shared vertex while both walls are still alive, undoing the link made by hand
    // above.
    other.releaseVertices();
}

// Kinds 0 to 2 are the three railing prototypes. The sizes hold for the system that is not metric,
// which the guard sets before they are made.
TEST(WallRailings, ThePrototypesHaveTheirSizesAndFlags)
{
    UnitSystemGuard units(false);
    struct Case {
        int kind;
        double thickness;
        uint32_t flags;
        bool noRoomDefinition;
    };
    // A new wall starts with railing flags 8, so the 9 of kind 0 is that plus 0x1. Only kind 1 is
    // kept from defining rooms.
    for (const Case& c : {Case{0, 2.0, 9, false}, Case{1, 4.0, 0x2400, true}, Case{2, 4.0, 0x200C9, false}}) {
        std::unique_ptr<Wall> wall = Wall::makeDefaultRailing(c.kind);
        ASSERT_NE(wall, nullptr) << c.kind;
        EXPECT_TRUE(wall->isRailing());
        EXPECT_DOUBLE_EQ(wall->getThickness(), c.thickness) << c.kind;
        EXPECT_EQ(wall->getRailingFlags(), c.flags) << c.kind;
        EXPECT_EQ(wall->hasNoRoomDefinition(), c.noRoomDefinition) << c.kind;
        EXPECT_TRUE(wall->isNoLocate());
        EXPECT_DOUBLE_EQ(wall->getLength(), 60.0);
        EXPECT_EQ(wall->getVertices().size(), 2u);
    }
}

TEST(WallRailings, SymbolModesAreCheckedAndUnknownKindsReported)
{
    Wall wall;
    // The mode 7 is out of range and leaves the 0 that was there, while 2 is accepted.
    wall.setSymbolMode(1, 7);
    EXPECT_EQ(wall.getSymbolMode(1), 0);
    wall.setSymbolMode(1, 2);
    EXPECT_EQ(wall.getSymbolMode(1), 2);
    wall.setSymbolModeChecked(0, -3);
    // A negative mode is stored as 255. Merely cutting -3 down to a byte would have given 253.
    EXPECT_EQ(wall.getSymbolMode(0), 255);
    testing_support::ReportWatch watch(true);
    // Symbols are numbered 0 to 2. Both lookups answer 3 with null and one report, and the watch
    // adds them up, hence 1 and then 2.
    EXPECT_EQ(wall.getSymbol(3), nullptr);
    EXPECT_EQ(watch.count("314007940"), 1);
    EXPECT_EQ(wall.getSymbolLink(3), nullptr);
    EXPECT_EQ(watch.count("314007940"), 2);
}

TEST(WallCoverings, ANewCoveringCoversSideOneFrom36To44)
{
    UnitSystemGuard units(false);
    Wallcovering covering;
    EXPECT_EQ(covering.getSideFlags(), Wallcovering::kSide1);
    EXPECT_DOUBLE_EQ(covering.getBottomHeight(), 36.0);
    EXPECT_DOUBLE_EQ(covering.getTopHeight(), 44.0);
    EXPECT_EQ(covering.getMaterial(), 0x8000);
    // The area is length times band height: 120 * (44 - 36) = 960.
    EXPECT_DOUBLE_EQ(covering.getBandArea(120.0), 960.0);
    // A band upside down counts nothing.
    covering.setHeights(50.0, 40.0);
    // Taken as it stands, 120 * (40 - 50) would be -1200; the area is held at zero so that such a
    // band can't reduce a total.
    EXPECT_DOUBLE_EQ(covering.getBandArea(120.0), 0.0);
}

TEST(WallCoverings, TheLayerIsTheOwnersAndCannotBeSet)
{
    Wallcovering covering;
    LayerID layer;
    covering.getLayerId(layer);
    // Without an owner the covering answers with a layer of its own, -23.
    EXPECT_EQ(layer.value(), -23);
    Wall wall;
    wall.setLayerId(-30);
    // From here on the layer is read from the wall. Setting it on the covering only makes a
    // report, and the -30 stays.
    covering.setOwnerWall(&wall);
    covering.getLayerId(layer);
    EXPECT_EQ(layer.value(), -30);
    testing_support::ReportWatch watch(true);
    covering.setLayerId(5);
    EXPECT_GE(watch.count("272032119"), 1);
    covering.getLayerId(layer);
    EXPECT_EQ(layer.value(), -30);
}

TEST(WallCoverings, MovingOnlyRaisesTheBand)
{
    UnitSystemGuard units(false);
    Wallcovering covering;
    // Only the z of 6 counts: 36 and 44 become 42 and 50, while x and y have no effect on a band
    // that is tied to its wall.
    covering.move(Location3(10, 20, 6));
    EXPECT_DOUBLE_EQ(covering.getBottomHeight(), 42.0);
    EXPECT_DOUBLE_EQ(covering.getTopHeight(), 50.0);
}

// The second value of an edit line is how far its start lies along from where the wall began, so
// moving the far end leaves it alone. Moving the start out by 10 takes it from 5 to -5.
TEST(WallEditLines, MovingTheStartOutLowersAlong)
{
    WallEditLine edit(std::make_unique<Line>(pvector(Location2(0, 0), Location2(100, 0))), 5.0);
    edit.setEndPoint(1, Location2(110, 0));
    EXPECT_DOUBLE_EQ(edit.getAlong(), 5.0);
    edit.setEndPoint(0, Location2(-10, 0));
    EXPECT_DOUBLE_EQ(edit.getAlong(), -5.0);
    // From -10 to 110, as both end moves add up.
    EXPECT_DOUBLE_EQ(edit.getLine().getPvector().getLength(), 120.0);
    // Assigning a record to itself keeps its line.
    const Line* held = &edit.getLine();
    // The record owns its line, so assigning it to itself must not replace that line while still
    // reading from it.
    edit.assign(edit);
    EXPECT_EQ(&edit.getLine(), held);
    // A copy holds a line of its own.
    WallEditLine copy(edit);
    EXPECT_NE(&copy.getLine(), held);
    EXPECT_DOUBLE_EQ(copy.getAlong(), -5.0);
}

// The round trip of an edit: take the line out, move its start, put it back. Openings store a
// distance from the start, so they must be shifted to stay where they stand.
TEST_F(WallDocument, AnEditedLineGoesBackIntoTheWallAndItsOpeningsKeepTheirPlace)
{
    Wall* wall = addWall(first, {0, 0}, {100, 0});
    auto* door = new CountedOpening;
    door->setPositionAlong(30);
    wall->insertOpening(door);
    WallEditLine edit = wall->getEditLine(false);
    EXPECT_DOUBLE_EQ(edit.getAlong(), 0.0);
    edit.setEndPoint(0, Location2(-10, 0));
    wall->setEditLine(edit, false);
    EXPECT_EQ(wall->getEndPoint(0), Location2(-10, 0));
    EXPECT_DOUBLE_EQ(wall->getLength(), 110.0);
    // The start went out by 10, so along is -10 and the door's place becomes 30 + 10 = 40, still
    // at x = 30 in the plan.
    EXPECT_DOUBLE_EQ(door->getPositionAlong(), 40.0);
    ASSERT_EQ(wall->getVertices().size(), 2u);
    EXPECT_EQ(wall->getVertices()[0]->getLocation(), Location2(-10, 0));
}

// The plan shows a curved wall by its outer surface, an arc 3 off the wall's
// own. Dragging the edit line's start out reshapes the arc (its end move
// keeps its shape, so its circle changes); `along` is the distance on the
// wall's own arc, so the wall's other end keeps the distance to its opening.
TEST_F(WallDocument, ACurvedWallsEditLineMeasuresItsMovedStartOnTheWallsOwnArc)
{
    Wall* wall = addQuarterTurn();
    auto* door = new CountedOpening;
    door->setWidth(20.0);
    door->setPositionAlong(100.0);
    wall->insertOpening(door);
    // About 188.5 - 100 = 88.5, noted before the edit because the wall's length changes with it.
    const double toEnd = wall->getLength() - door->getPositionAlong();

    WallEditLine edit = wall->getEditLine(false);
    ASSERT_TRUE(edit.getLine().isArc());
    // If the edit line lay on the wall's own arc, both would measure the same length and the test
    // could not tell which of them along is taken from.
    ASSERT_GT(std::fabs(edit.getLine().getRadius() - 120.0), 1.0) << "the edit line lies off the wall's own arc";
    const double before = wall->getLength();
    const Location2 start = edit.getLine().getEndPoint(STARTV);
    // The arc leaves its start toward +y, so a drop 10 lower makes the wall longer.
    edit.setEndPoint(0, Location2(start.x, start.y - 10.0));
    wall->setEditLine(edit, false);
    ASSERT_TRUE(wall->isCurved());
    // The wall grew, so along is negative by just that growth. The door's place grows by the same
    // amount, and the distance to the far end cancels out to what it was.
    EXPECT_NEAR(edit.getAlong(), before - wall->getLength(), 1e-9);
    EXPECT_NEAR(wall->getLength() - door->getPositionAlong(), toEnd, 1e-9);
}

// The plan shows a curved wall by a surface, 3 off the wall's own arc, and
// an end handle drag moves that arc's end. The wall's other end
// stays where it was, the dragged surface end lands where it was dropped,
// and the arc keeps its sweep (an end move keeps the arc's shape).
TEST(WallEndDrag, DraggingOneEndOfACurvedWallKeepsItsOtherEndAndItsSweep)
{
    // The ways a drop place is worked out from the shown end; only Given uses the case's own
    // numbers, and it takes them as an offset, not as a place.
    enum class Drag { Along, Across, OntoChord, Given };
    struct Case {
        const char* name;
        double sweep;
        bool clockwise;
        int16_t end;
        Drag drag;
        Location2 given;
    };
    const double pi = std::acos(-1.0);
    const Case cases[] = {
        {"quarter, its end dragged by (10, 5)", pi / 2.0, false, 1, Drag::Given, {10.0, 5.0}},
        {"quarter, end on along its tangent", pi / 2.0, false, 1, Drag::Along, {}},
        {"quarter, start out across", pi / 2.0, false, 0, Drag::Across, {}},
        {"quarter clockwise, end onto the chord", pi / 2.0, true, 1, Drag::OntoChord, {}},
        {"quarter clockwise, start on along its tangent", pi / 2.0, true, 0, Drag::Along, {}},
        {"quarter clockwise, end out across", pi / 2.0, true, 1, Drag::Across, {}},
        {"half, start on along its tangent", pi, false, 0, Drag::Along, {}},
        {"half, end out across", pi, false, 1, Drag::Across, {}},
        {"half, end onto the chord", pi, false, 1, Drag::OntoChord, {}},
        {"half clockwise, end on along its tangent", pi, true, 1, Drag::Along, {}},
        {"half clockwise, start dragged by (10, 5)", pi, true, 0, Drag::Given, {10.0, 5.0}},
        {"three quarters, end on along its tangent", 1.5 * pi, false, 1, Drag::Along, {}},
        {"three quarters clockwise, start onto the chord", 1.5 * pi, true, 0, Drag::OntoChord, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A document for each case keeps the walls of earlier cases from having a part in the
        // drag.
        Document document;
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        auto made = std::make_unique<Wall>();
        // Both directions cover the same stretch of the circle. A clockwise wall starts at the
        // sweep angle and runs back to 0, so its two ends are swapped.
        const double startAngle = c.clockwise ? c.sweep : 0.0;
        const double endAngle = c.clockwise ? 0.0 : c.sweep;
        made->setReferenceLine(cirArc(Location2(0, 0), 120.0, startAngle, endAngle, c.clockwise));
        made->createEndVertices(false);
        made->setThickness(6.0);
        Wall* wall = made.release();
        wall->moveToPlan(document.getFloorPlan(1), nullptr);
        const int16_t kept = static_cast<int16_t>(1 - c.end);
        const Location2 keptEnd = wall->getEndPoint(kept);
        // Copied as a value before the drag, to be compared with the arc as it is afterwards.
        const int16_t direction = static_cast<const cirArc&>(wall->getRefLine()).getArcGeometry().direction;

        const WallEditLine shown = wall->getEditLine(false);
        ASSERT_GT(std::fabs(shown.getLine().getRadius() - 120.0), 1.0) << "the plan shows the wall off its own arc";
        const Location2 from = shown.getLine().getEndPoint(c.end);
        const Location2 other = shown.getLine().getEndPoint(kept);
        // Out of the arc along the tangent at the dragged end; out from the
        // centre; onto the chord, a quarter of its length from the end.
        const Vector2 into = shown.getLine().getDirectionVector(c.end);
        const double fromCentre = from.distanceTo(Location2(0, 0));
        Location2 dropped;
        switch (c.drag) {
        case Drag::Along:
            dropped = Location2(from.x - into.dx * 12.0, from.y - into.dy * 12.0);
            break;
        case Drag::Across:
            // Scaling by 1 + 12 / d moves the point 12 farther from the centre: at a distance of
            // 123 it lands at 135.
            dropped = Location2(from.x * (1.0 + 12.0 / fromCentre), from.y * (1.0 + 12.0 / fromCentre));
            break;
        case Drag::OntoChord:
            dropped = Location2(from.x + (other.x - from.x) / 4.0, from.y + (other.y - from.y) / 4.0);
            break;
        case Drag::Given:
            dropped = Location2(from.x + c.given.x, from.y + c.given.y);
            break;
        }
        // The drop place is one on the shown surface, while the wall's own arc is what gets
        // changed. That is why the dragged end is checked through getEditEndPoint and the kept one
        // through getEndPoint.
        wall->setEndPoint(c.end, dropped, 0);

        ASSERT_TRUE(wall->isCurved());
        const ArcGeometry& arc = static_cast<const cirArc&>(wall->getRefLine()).getArcGeometry();
        EXPECT_LT(wall->getEndPoint(kept).distanceTo(keptEnd), 1e-9) << "the end not dragged moved";
        EXPECT_LT(wall->getEditEndPoint(c.end).distanceTo(dropped), 1e-9) << "the dragged end is not where it was dropped";
        EXPECT_NEAR(arc.getSweep(), c.sweep, 1e-9) << "the arc changed its shape";
        EXPECT_EQ(arc.direction, direction);
        // Guards against a drag that does nothing, which would pass the checks of the kept end and
        // the sweep. With the sweep fixed, a new chord length needs a new radius.
        EXPECT_GT(std::fabs(arc.radius - 120.0), 0.1) << "the drag left the arc as it was";
    }
}

// What stands along a curved wall is held to its arc's length, not its
// chord's: a plain move keeps an outlet placed past the chord's 169.7 on a
// quarter turn of radius 120 (188.5 round).
TEST_F(WallDocument, AnOutletPastACurvedWallsChordStaysWhenTheWallMoves)
{
    Wall* wall = addQuarterTurn();
    auto* outlet = new Electrical(&document);
    wall->addElectricalObject(outlet);
    // The x is the place along the wall. 175 lies between the chord's 169.7 and the arc's 188.5,
    // so a limit taken from the chord would pull it back.
    outlet->setStoredPosition(Location2(175.0, 12.0));
    // A plain shift leaves the wall's length as it was, so nothing placed along it has a reason to
    // change.
    wall->move(Location3(10.0, 0.0, 0.0));
    ASSERT_EQ(wall->getMountedObjects().size(), 1u);
    EXPECT_DOUBLE_EQ(outlet->getStoredPosition().x, 175.0);
}

} // namespace
