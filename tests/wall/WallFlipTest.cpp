// Reversing a wall in place: its line, vertices and end offsets, the places
// and sides of its openings and electrical objects, its height segments and
// the sides of the cabinets standing against it.
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallVertex.h"

namespace {

// Checks that a straight wall 120 long and 6 thick carries along what is attached to it when its
// geometry changes. The tests share this fixture's wall, which is drawn on no plan, and GoogleTest
// builds a fresh fixture for each test. A test attaches openings, electrical objects, height
// segments or cabinets, runs an operation such as flip, mirror, setEditEnds or
// applyThicknessChange, then reads places, sides and order back. On a flip a place p along a wall
// of length L becomes L - p. Cabinets listed in the fixture are deleted by its destructor, while
// addOpening and addElectrical hand their objects to the wall and leave them there.
struct FlipFloor : ::testing::Test {
    FlipFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        wall.initFromLine(pvector(Location2(0, 0), Location2(120, 0)), {}, {}, 6.0, nullptr, 8);
    }
    ~FlipFloor() override
    {
        // This body runs before the members are destroyed, so the wall still exists here.
        // Unregistering comes before the delete so that the wall's side lists keep no pointer to a
        // freed cabinet.
        for (cabinet* standing : cabinets) {
            wall.unregisterCabinet(standing);
            delete standing;
        }
    }
    opening* addOpening(double along, int16_t side)
    {
        auto* placed = new opening();
        placed->setPositionAlong(along);
        placed->setSide(side);
        wall.addOpening(placed, 0, false);
        return placed;
    }
    Electrical* addElectrical(double along, int16_t side)
    {
        auto* mounted = new Electrical(&document);
        // The x of the stored position is the distance along the wall, which a flip turns round.
        mounted->setStoredPosition(Location2(along, 48.0));
        mounted->setWallSide(side);
        wall.addElectricalObject(mounted);
        return mounted;
    }

    // Members are destroyed in reverse order, so the document outlives the wall and the objects on
    // it that were built with its address.
    Document document;
    Wall wall;
    // A test that creates a cabinet must list it here too: registering it on the wall alone does
    // not get it deleted by the destructor.
    std::vector<cabinet*> cabinets;
};

TEST_F(FlipFloor, OpeningsElectricalsAndTheLineTurnAndFlippingTwiceGivesTheSameWall)
{
    opening* window = addOpening(30.0, 1);
    opening* across = addOpening(80.0, 2);
    Electrical* outlet = addElectrical(20.0, 2);
    Electrical* sideOne = addElectrical(50.0, 1);
    Electrical* both = addElectrical(60.0, 4);
    wall.setEndOffset(0, 1.5);
    wall.setEndOffset(1, -2.0);
    // Raw pointers taken before the flip show that the same two vertex objects change ends, rather
    // than new ones being made at the swapped points.
    WallVertex* startVertex = wall.getEndVertex(0);
    WallVertex* endVertex = wall.getEndVertex(1);

    wall.flip();
    EXPECT_EQ(wall.getEndPoint(0), Location2(120, 0));
    EXPECT_EQ(wall.getEndPoint(1), Location2(0, 0));
    EXPECT_EQ(wall.getEndVertex(0), endVertex);
    EXPECT_EQ(wall.getEndVertex(1), startVertex);
    // The offsets change ends and sign together: the -2.0 of end 1 becomes 2.0 at end 0, and the
    // 1.5 of end 0 becomes -1.5 at end 1.
    EXPECT_DOUBLE_EQ(wall.getEndOffset(0), 2.0);
    EXPECT_DOUBLE_EQ(wall.getEndOffset(1), -1.5);
    // 120 - 30 = 90, and side 1 becomes 0. The other opening goes to 120 - 80 = 40, but its side 2
    // has no opposite and stays.
    EXPECT_DOUBLE_EQ(window->getPositionAlong(), 90.0);
    EXPECT_EQ(window->getSide(), 0);
    EXPECT_DOUBLE_EQ(across->getPositionAlong(), 40.0);
    EXPECT_EQ(across->getSide(), 2);
    // In order along the flipped wall.
    ASSERT_EQ(wall.getOpeningList().size(), 2u);
    // The places 40 and 90 put the openings in the reverse of their former order, so the list has
    // to be turned as well as the places.
    EXPECT_EQ(wall.getOpeningList()[0], across);
    EXPECT_EQ(wall.getOpeningList()[1], window);
    EXPECT_DOUBLE_EQ(outlet->getStoredPosition().x, 100.0);
    // Electrical objects use other side codes than openings: here 2 and 3 are a pair that swaps,
    // as 0 and 1 do, and 4 is the code that stays.
    EXPECT_EQ(outlet->getWallSide(), 3);
    EXPECT_EQ(sideOne->getWallSide(), 0);
    EXPECT_EQ(both->getWallSide(), 4);

    wall.flip();
    EXPECT_EQ(wall.getEndPoint(0), Location2(0, 0));
    EXPECT_EQ(wall.getEndVertex(0), startVertex);
    EXPECT_DOUBLE_EQ(wall.getEndOffset(0), 1.5);
    EXPECT_DOUBLE_EQ(wall.getEndOffset(1), -2.0);
    EXPECT_DOUBLE_EQ(window->getPositionAlong(), 30.0);
    EXPECT_EQ(window->getSide(), 1);
    EXPECT_EQ(wall.getOpeningList()[0], window);
    EXPECT_DOUBLE_EQ(outlet->getStoredPosition().x, 20.0);
    EXPECT_EQ(outlet->getWallSide(), 2);
}

TEST_F(FlipFloor, AHeightSegmentIsMirroredAndTheArrayReversed)
{
    // The line is shortened to 100, so that the segments, which meet at 40, cover it exactly from
    // end to end.
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    WallHeightSegment first(WallHeightSegment::kTop, 96.0, 120.0);
    first.setPosition(0, 0.0);
    first.setPosition(1, 40.0);
    WallHeightSegment second(WallHeightSegment::kTop, 120.0, 120.0);
    second.setPosition(0, 40.0);
    second.setPosition(1, 100.0);
    wall.getHeightSegments() = {first, second};
    wall.flip();
    ASSERT_EQ(wall.getHeightSegments().size(), 2u);
    const WallHeightSegment& last = wall.getHeightSegments()[1];
    // The first segment ran from 0 to 40, so it now runs from 100 - 40 = 60 to 100. Its two ends
    // trade places, and the heights must trade with them: a top rising from 96 to 120 now falls
    // from 120 to 96.
    EXPECT_DOUBLE_EQ(last.getPosition(0), 60.0);
    EXPECT_DOUBLE_EQ(last.getPosition(1), 100.0);
    EXPECT_DOUBLE_EQ(last.getHeight(0), 120.0);
    EXPECT_DOUBLE_EQ(last.getHeight(1), 96.0);
    // The second segment, from 40 to 100, now runs from 0 to 60 and comes first, so the array
    // stays ordered along the wall.
    EXPECT_DOUBLE_EQ(wall.getHeightSegments()[0].getPosition(0), 0.0);
    EXPECT_DOUBLE_EQ(wall.getHeightSegments()[0].getPosition(1), 60.0);
}

TEST_F(FlipFloor, ACabinetAgainstSideZeroStandsAgainstSideOneAndMulledUnitsReverse)
{
    auto* standing = new cabinet();
    cabinets.push_back(standing);
    standing->setNearWall(2, &wall);
    // The wall's side comes first and the cabinet's own side second. The cabinet's side 2 is the
    // one given this wall above, so getFacingSide(2) reads the value back.
    standing->setFacingSide(0, 2);
    wall.registerCabinet(0, standing);
    auto* mulled = new mullOpening(&document);
    // The unit takes ownership of the part, and the raw pointer returned is kept just to compare
    // the order later.
    opening* a = mulled->addPart(std::make_unique<opening>());
    opening* b = mulled->addPart(std::make_unique<opening>());
    opening* c = mulled->addPart(std::make_unique<opening>());
    mulled->setPositionAlong(60.0);
    wall.addOpening(mulled, 0, false);

    wall.flip();
    ASSERT_EQ(wall.getSideCabinets(1).size(), 1u);
    EXPECT_EQ(wall.getSideCabinets(1)[0], standing);
    EXPECT_TRUE(wall.getSideCabinets(0).empty());
    // Both records have to change together: the wall's list for the side, and the side number the
    // cabinet itself keeps.
    EXPECT_EQ(standing->getFacingSide(2), 1);
    EXPECT_EQ(mulled->getParts(), (std::vector<opening*>{c, b, a}));
    // The units keep out of the wall's list.
    ASSERT_EQ(wall.getOpeningList().size(), 1u);
    EXPECT_EQ(wall.getOpeningList()[0], mulled);
    // The list must let go of the unit before it is deleted by hand, or the wall would be left
    // with a dangling pointer.
    wall.getOpeningList().clear();
    delete mulled;
}

// A window the wall holds whose state says it is a member of a mulled unit
// while no unit holds it (as a damaged bay window's record gives it) stays
// the wall's: before, flipping dropped it from the list and lost it.
TEST_F(FlipFloor, AListedWindowMarkedAsAMemberOfNoUnitStaysListed)
{
    auto* window = new nwindow(&document);
    window->setPositionAlong(30.0);
    window->setStateFlags(opening::kMulledMemberFlag, true);
    wall.addOpening(window, Wall::kAddQuiet, false);
    opening* plain = addOpening(90.0, 0);

    wall.flip();
    ASSERT_EQ(wall.getOpeningList().size(), 2u);
    // The plain opening moves from 90 to 30 and the window from 30 to 90, so the window is
    // expected last.
    EXPECT_EQ(wall.getOpeningList()[0], plain);
    EXPECT_EQ(wall.getOpeningList()[1], window);
    EXPECT_DOUBLE_EQ(window->getPositionAlong(), 90.0);
}

} // namespace

namespace {

TEST_F(FlipFloor, TwoUnitsThickerMovesTheCabinetsOnBothSidesOneUnitOffTheWallLine)
{
    auto* above = new cabinet();
    auto* below = new cabinet();
    cabinets = {above, below};
    // The depth line starts at y = 3, on the face of a wall 6 thick whose line is y = 0.
    above->setDepthLine(pvector(Location2(20, 3), Location2(20, 27)));
    below->setDepthLine(pvector(Location2(60, -3), Location2(60, -27)));
    // Side 0 lies along the left normal, side 1 along the right one.
    wall.registerCabinet(0, above);
    wall.registerCabinet(1, below);
    // The new thickness is set first, and the old one is then passed in. Each face moves by half
    // the difference, (8 - 6) / 2 = 1, so the starts go from 3 to 4 and from -3 to -4.
    wall.setThickness(8.0);
    wall.applyThicknessChange(nullptr, 6.0);
    EXPECT_EQ(above->getDepthLine().getEndPoint(STARTV), Location2(20, 4));
    EXPECT_EQ(below->getDepthLine().getEndPoint(STARTV), Location2(60, -4));
}

TEST_F(FlipFloor, AnAtticWallOrARoomOfGroupZeroBesideItAnswersFalse)
{
    // No room has been linked to this wall, so the answer is true until the attic flag alone turns
    // it.
    EXPECT_TRUE(wall.noRoomOfGroupZero());
    wall.setAtticWall(true);
    EXPECT_FALSE(wall.noRoomOfGroupZero());
}

} // namespace

namespace {

TEST_F(FlipFloor, MovingTheEditLinesStartOutwardKeepsWhatTheWallHoldsInPlace)
{
    opening* window = addOpening(30.0, 1);
    // The start 10 farther out: the opening is now 40 from the start.
    wall.setEditEnds(0, Location2(-10, 0));
    EXPECT_EQ(wall.getEndPoint(0), Location2(-10, 0));
    // Places are measured from the start, so 30 + 10 = 40 leaves the opening at x = 30 on the
    // floor.
    EXPECT_DOUBLE_EQ(window->getPositionAlong(), 40.0);
    // The end moved leaves the places as they are.
    wall.setEditEnds(1, Location2(100, 0));
    EXPECT_DOUBLE_EQ(window->getPositionAlong(), 40.0);
    EXPECT_EQ(wall.getEditEndPoint(1), Location2(100, 0));
    // A line of no length is not taken.
    wall.setEditEnds(1, Location2(-10, 0));
    EXPECT_EQ(wall.getEndPoint(1), Location2(100, 0));
    EXPECT_TRUE(wall.canStretchStraight());
    EXPECT_EQ(wall.getEdgeBox(3).getEndPoint(ENDV), Location2(100, 0));
}

TEST_F(FlipFloor, MirroringSwapsTheSidesOfWhatStandsOnTheWall)
{
    opening* window = addOpening(30.0, 0);
    auto* standing = new cabinet();
    auto* corner = new cabinet();
    cabinets = {standing, corner};
    standing->setNearWall(1, &wall);
    standing->setFacingSide(0, 1);
    corner->setNearWall(0, &wall);
    // This cabinet is given the value 4 for its side while it is registered on side 1. After the
    // mirroring it reads 1, the side whose list holds it.
    corner->setFacingSide(4, 0);
    wall.registerCabinet(0, standing);
    wall.registerCabinet(1, corner);
    // Mirrored across the line x = 200: the wall runs from 400 back to 280
    // before its flip, and from 280 to 400 after it.
    wall.mirror(pvector(Location2(200, -10), Location2(200, 10)));
    EXPECT_EQ(wall.getEndPoint(0), Location2(280, 0));
    EXPECT_EQ(wall.getEndPoint(1), Location2(400, 0));
    // The mirror swaps the sides and the flip that ends it swaps them back:
    // across an axis square to the wall, everything faces as before.
    EXPECT_EQ(window->getSide(), 0);
    ASSERT_EQ(wall.getSideCabinets(0).size(), 1u);
    EXPECT_EQ(wall.getSideCabinets(0)[0], standing);
    EXPECT_EQ(standing->getFacingSide(1), 0);
    ASSERT_EQ(wall.getSideCabinets(1).size(), 1u);
    EXPECT_EQ(corner->getFacingSide(0), 1);
}

TEST_F(FlipFloor, AMirroredDoorOrWindowHangsFromTheOtherFaceAndAOneSidedUnitSpansTheOtherSide)
{
    auto* hung = new door(&document);
    hung->setPositionAlong(20.0);
    hung->setStateFlags(0x20000, true);
    wall.addOpening(hung, 0, false);
    auto* single = new nwindow(&document);
    single->setPositionAlong(60.0);
    single->setStateFlags(0x40000, true);
    single->setStyleFlags(0x101);
    wall.addOpening(single, 0, false);
    auto* both = new nwindow(&document);
    both->setPositionAlong(90.0);
    both->setStyleFlags(0x3);
    wall.addOpening(both, 0, false);
    opening* plain = addOpening(100.0, 0);
    plain->setStateFlags(0x20000, true);

    wall.mirror(pvector(Location2(200, -10), Location2(200, 10)));
    // The mask 0x60000 covers the two bits 0x20000 and 0x40000. Mirroring a door or window
    // exchanges them, whichever of the two was set.
    EXPECT_EQ(hung->getStateFlags() & 0x60000, 0x40000u);
    EXPECT_EQ(single->getStateFlags() & 0x60000, 0x20000u);
    // The two lowest style bits trade places and the rest is kept: 0x101 becomes 0x102. With both
    // set, as in 0x3, the exchange changes nothing.
    EXPECT_EQ(single->getStyleFlags(), 0x102);
    EXPECT_EQ(both->getStyleFlags(), 0x3);
    // An opening that is neither keeps its flags.
    EXPECT_EQ(plain->getStateFlags() & 0x60000, 0x20000u);
}

TEST_F(FlipFloor, AFlippedOrMirroredDoorKeepsItsLeafOnTheSameJambOpeningToTheSameSide)
{
    auto* hung = new door(&document);
    hung->setPositionAlong(30.0);
    hung->setWidth(36.0);
    hung->setHingeSide(0);
    hung->setDoorKind(door::kKindHinged);
    hung->setSwingSide(0);
    wall.addOpening(hung, 0, false);
    // The lambda reads the door afresh on each call and gives the hinge point and the tip of the
    // leaf. It uses EXPECT because a fatal ASSERT cannot return from a function that yields a
    // value, so the empty case is handled separately to avoid indexing rays[0].
    const auto leaf = [&]() {
        const std::vector<pvector> rays = hung->getSwingRays();
        EXPECT_EQ(rays.size(), 1u);
        return rays.empty() ? std::make_pair(Location2(), Location2())
                            : std::make_pair(rays[0].getStart(), rays[0].getEndPoint(ENDV));
    };
    const auto before = leaf();
    // The door is 36 wide and centred at 30, so its jambs lie at 12 and 48, and hinge side 0 is
    // the one at 12. The open leaf reaches as far from the wall as the door is wide.
    EXPECT_NEAR(before.first.x, 12.0, 1e-9);
    EXPECT_NEAR(before.second.y, 36.0, 1e-9);

    wall.flip();
    const auto flipped = leaf();
    // Points on the floor are compared, not side codes. The door's place is now 90 from a start at
    // x = 120, so the hinge must lie 108 along the wall to remain at x = 12.
    EXPECT_NEAR(flipped.first.distanceTo(before.first), 0.0, 1e-9) << "the hinge moved to the other jamb";
    EXPECT_NEAR(flipped.second.distanceTo(before.second), 0.0, 1e-9) << "the leaf opens elsewhere";
    wall.flip();
    EXPECT_EQ(hung->getHingeSide(), 0);
    EXPECT_EQ(hung->getSwingSide(), 0);

    // Mirrored across x = 200 the leaf is the mirror image of itself.
    wall.mirror(pvector(Location2(200, -10), Location2(200, 10)));
    const auto mirrored = leaf();
    // Reflection across x = 200 sends x to 400 - x and leaves y alone, so the hinge at 12 is
    // expected at 388.
    EXPECT_NEAR(mirrored.first.distanceTo(Location2(400.0 - before.first.x, before.first.y)), 0.0, 1e-9);
    EXPECT_NEAR(mirrored.second.distanceTo(Location2(400.0 - before.second.x, before.second.y)), 0.0, 1e-9);
}

} // namespace
