// Cabinets of a room standing against its walls, and rooms for the wall
// sides that have none.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// Checks how a room's cabinets are linked to the wall they stand against. The base fixture builds
// a document with one floor, and the derived one adds a wall and a room along one of its faces. A
// test places cabinets by hand, lets the room attach them, then reads the link from both ends: the
// cabinet's near wall for a given side, and the wall's list of cabinets for a given face. Cabinets
// stay on the floor between the rounds of a test, so a round that attaches first empties the
// room's own list.
struct WallRoomFloor : ::testing::Test {
    WallRoomFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    // A wall 6 thick in the floor, with its two end points.
    Wall* addWall(Location2 a, Location2 b)
    {
        auto* wall = new Wall;
        wall->setReferenceLine(pvector(a, b));
        wall->setThickness(6.0);
        wall->setFloor(floor);
        wall->getVertices() = {floor->makeWallVertex(a), floor->makeWallVertex(b)};
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
        return wall;
    }
    // A cabinet 24 wide and 24 deep, its back middle at the point, its front
    // towards the direction.
    cabinet* addCabinet(Location2 back, Vector2 front)
    {
        auto* cab = new cabinet;
        cab->setDepthLine(pvector(back, Vector2(front.dx, front.dy, 24.0)));
        // The width is set in sixteenths of a unit while the depth line uses whole units, so 24 *
        // 16 = 384 stands for 24.
        cab->setWidth(24 * 16);
        // The floor answers with the cabinet's slot number. Kept in the cabinet, it lets a test
        // empty that slot again before deleting the cabinet.
        cab->setSequenceNumber(floor->addCabinet(cab));
        return cab;
    }

    Document document;
    // Points at the plan the document owns, so it holds only as long as the document keeps that
    // plan.
    plan* floor = nullptr;
};

// A room below a wall along x from 0 to 120: on the wall's side 1 (to the
// right of its line), its side running against the wall with the room on
// its left, the wall's face at y = -3.
struct RoomBelowWall : WallRoomFloor {
    RoomBelowWall()
    {
        wall = addWall({0, 0}, {120, 0});
        // The wall's end vertex comes first, so the side runs from x = 120 to x = 0. Heading that
        // way its left is towards negative y, where half the thickness, 6 / 2, puts the face at y
        // = -3.
        kitchen.addWallSide(wall, 1, wall->getVertices().back().get(), wall->getVertices().front().get());
        kitchen.linkWallSides();
    }
    cabinet* place(Location2 back, Vector2 front)
    {
        cabinet* cab = addCabinet(back, front);
        kitchen.getCabinets().push_back(cab);
        return cab;
    }

    Wall* wall = nullptr;
    room kitchen;
};

TEST_F(RoomBelowWall, TheRoomsSideRunsOnTheWallsFaceWithTheRoomOnItsLeft)
{
    const pvector line = kitchen.getWallSides().front()->getEdgeLine();
    EXPECT_DOUBLE_EQ(line.getStart().x, 120.0);
    EXPECT_DOUBLE_EQ(line.getStart().y, -3.0);
    EXPECT_DOUBLE_EQ(line.getLength(), 120.0);
    EXPECT_DOUBLE_EQ(line.getEndPoint(ENDV).x, 0.0);
    EXPECT_DOUBLE_EQ(line.getEndPoint(ENDV).y, -3.0);
}

TEST_F(RoomBelowWall, ACabinetTellsWhichOfItsSidesStandsOnTheLineAndWhere)
{
    const pvector line(Location2(0, -3), Location2(120, -3));
    struct Case {
        Vector2 front;
        Location2 back;
        int16_t side;
        double start;
    };
    // Back, right side, left side and front against the face, then turned
    // 45 degrees; the sides 12 from the middle of the back.
    for (const Case& c : {Case{{0, -1}, {30, -3.25}, 2, 18}, Case{{1, 0}, {30, -15.25}, 0, 30},
                          Case{{-1, 0}, {54, -15.25}, 1, 30}, Case{{0, 1}, {30, -27.25}, 3, 18},
                          Case{{1, -1}, {30, -20}, 4, 0}}) {
        cabinet* cab = addCabinet(c.back, c.front);
        double range[2] = {-1, -1};
        // In the second case the cabinet faces along x from 30, so its depth covers 30 to 54. Half
        // its width puts one side at -15.25 + 12 = -3.25, which is 0.25 off the line and inside
        // the 0.5 allowed. The range counts from the line's start at x = 0, giving 30 and 54.
        EXPECT_EQ(cab->fitToWallLine(line, 0.5, range), c.side) << c.side;
        // Side 4 means that no side lies along the line, and the range is not looked at then.
        if (c.side != 4) {
            EXPECT_DOUBLE_EQ(range[0], c.start) << c.side;
            EXPECT_DOUBLE_EQ(range[1], c.start + 24) << c.side;
        }
    }
}

TEST_F(RoomBelowWall, ACabinetIsAttachedWithinHalfAUnitOfTheFaceOrOneInMetric)
{
    struct Case {
        bool metric;
        double gap; // from the face into the room; negative into the wall
        bool attached;
    };
    // The limits differ by direction. Into the room a gap of exactly 0.5 (1.0 in metric) still
    // attaches and the next eighth does not; into the wall, 0.875 attaches and 1.0 does not.
    for (const Case& c : {Case{false, 0.5, true}, Case{false, 0.625, false}, Case{false, 0.0, true},
                          Case{false, -0.875, true}, Case{false, -1.0, false}, Case{true, 1.0, true},
                          Case{true, 1.125, false}}) {
        UnitSystemGuard units(c.metric);
        kitchen.getCabinets().clear();
        cabinet* cab = place({60, -3 - c.gap}, {0, -1});
        kitchen.attachCabinetsToWalls();
        EXPECT_EQ(cab->getNearWall(2), c.attached ? wall : nullptr) << c.metric << " " << c.gap;
        const auto& registered = wall->getSideCabinets(1);
        // Looks for this one cabinet instead of counting, so the check does not depend on whether
        // cabinets of earlier rounds are still registered.
        EXPECT_EQ(std::find(registered.begin(), registered.end(), cab) != registered.end(), c.attached)
            << c.metric << " " << c.gap;
        EXPECT_EQ(cab->getNearWall(0), nullptr);
        EXPECT_EQ(cab->getNearWall(1), nullptr);
        if (c.attached) {
            EXPECT_EQ(cab->getFacingSide(2), 1);
        }
    }
}

TEST_F(RoomBelowWall, SidesStandAgainstWallsOnlyForCabinetsWhoseSymbolAllowsIt)
{
    struct Case {
        bool symbol;
        int32_t kind;
        uint32_t flags;
        bool side;
    };
    // Without a symbol a side may attach. With kind 20 it takes flag 0x400 or 0x800, and kind 100
    // is refused even with 0x400. The back attaches in every row.
    for (const Case& c : {Case{false, 0, 0, true}, Case{true, 20, 0, false}, Case{true, 20, 0x400, true},
                          Case{true, 20, 0x800, true}, Case{true, 100, 0x400, false}}) {
        kitchen.getCabinets().clear();
        baseSymbol symbol(&document);
        symbol.setSymbolKind(c.kind);
        symbol.setSymbolFlags(c.flags);
        // One with its right side on the face, one with its back.
        cabinet* sideways = place({30, -15}, {1, 0});
        cabinet* backwards = place({90, -3}, {0, -1});
        for (cabinet* cab : {sideways, backwards}) {
            cab->setLibrarySymbol(c.symbol ? &symbol : nullptr);
        }
        kitchen.attachCabinetsToWalls();
        EXPECT_EQ(sideways->getNearWall(0), c.side ? wall : nullptr) << c.kind << " " << c.flags;
        EXPECT_EQ(backwards->getNearWall(2), wall) << c.kind << " " << c.flags;
        // The cabinets stay on the floor after the round, but the symbol is a local that ends with
        // it, so the pointer is taken out first.
        for (cabinet* cab : {sideways, backwards}) {
            cab->setLibrarySymbol(nullptr);
        }
    }
}

TEST_F(RoomBelowWall, HalfTheCabinetMustStandAlongTheFace)
{
    struct Case {
        double middle;
        bool attached;
    };
    // The face runs from 0 to 120; the cabinet is 24 wide.
    for (const Case& c : {Case{0, true}, Case{-1, false}, Case{120, true}, Case{121, false}, Case{60, true}}) {
        kitchen.getCabinets().clear();
        // With the middle at 0 the back covers -12 to 12, and 12 of its 24 lie on the face, just
        // enough. At -1 it covers -13 to 11, and 11 is too little; 120 and 121 mirror this at the
        // other end.
        cabinet* cab = place({c.middle, -3}, {0, -1});
        kitchen.attachCabinetsToWalls();
        EXPECT_EQ(cab->getNearWall(2), c.attached ? wall : nullptr) << c.middle;
    }
}

TEST_F(RoomBelowWall, RailingsBeamsAndInvisibleWallsTakeNoCabinets)
{
    struct Case {
        bool railing, beam, invisible;
    };
    for (const Case& c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true}}) {
        kitchen.getCabinets().clear();
        wall->setRailing(c.railing);
        wall->setBeam(c.beam);
        wall->setInvisible(c.invisible);
        // The cabinet touches the middle of the face, a place where it attaches to an ordinary
        // wall, so only the flag set in this round can keep it off.
        cabinet* cab = place({60, -3}, {0, -1});
        kitchen.attachCabinetsToWalls();
        EXPECT_EQ(cab->getNearWall(2), nullptr) << c.railing << c.beam << c.invisible;
        EXPECT_TRUE(wall->getSideCabinets(1).empty());
    }
}

TEST_F(RoomBelowWall, AWallGoingOrACabinetGoingUndoesTheLink)
{
    cabinet* first = place({30, -3}, {0, -1});
    cabinet* second = place({90, -3}, {0, -1});
    kitchen.attachCabinetsToWalls();
    ASSERT_EQ(wall->getSideCabinets(1).size(), 2u);
    // Attaching again registers nobody twice.
    first->setNearWall(2, nullptr);
    // Only the first cabinet lost its near wall; the second still has its own. The pass therefore
    // meets one of each, and the wall's list must stay at two.
    kitchen.attachCabinetsToWalls();
    EXPECT_EQ(wall->getSideCabinets(1).size(), 2u);

    kitchen.getCabinets().clear();
    // The room's list and the floor's slot let go of the cabinet before it is deleted, so neither
    // is left holding a dangling pointer. The wall's list is left alone, because the cabinet's
    // destructor has to clear that entry.
    floor->getCabinets().setAt(second->getSequenceNumber(), nullptr);
    delete second;
    ASSERT_EQ(wall->getSideCabinets(1).size(), 1u);
    EXPECT_EQ(wall->getSideCabinets(1).front(), first);

    // The only wall went into the first free slot of an empty floor, which is slot 0.
    floor->getWalls().setAt(0, nullptr);
    delete wall;
    EXPECT_EQ(first->getNearWall(2), nullptr);
}

} // namespace
