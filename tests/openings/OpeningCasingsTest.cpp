// Openings in company: trim by wall side, casings shared by near
// neighbours, windows meeting across a wall corner, and heights fitted to a
// library symbol under the rooms' ceilings.
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "rooms/room.h"
#include "symbols/openSymbol.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

struct CasingPlan : ::testing::Test {
    CasingPlan()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        auto made = std::make_unique<plan>(&document);
        floor = made.get();
        document.setFloorPlan(1, std::move(made));
        wall = addWall(Location2(0, 0), Location2(120, 0));
    }
    Wall* addWall(const Location2& from, const Location2& to)
    {
        auto* made = new Wall();
        made->initFromLine(pvector(from, to), {}, {}, 6.0, floor, 8);
        made->initForPlan(floor, floor);
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), made);
        return made;
    }
    template <class T>
    T* place(Wall* host, double along, double width, int32_t bottom = 40 * 16, int32_t top = 80 * 16)
    {
        auto* made = new T(&document);
        made->setPositionAlong(along);
        made->setWidth(width);
        made->setTopHeight(top);
        made->setBottomHeight(bottom);
        made->setTrimSize(0, 56);
        host->addOpening(made, 0, false);
        return made;
    }

    testing_support::PickDistanceGuard pick;
    UnitSystemGuard units{false};
    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
};

constexpr uint32_t kJoinFlags = 0xF;

} // namespace

TEST_F(CasingPlan, NeighboursWithinTwoCasingWidthsAndOfOneBottomShareACasingAskedFromEitherSide)
{
    struct Case {
        double gap;
        int32_t otherBottom;
        bool shares;
    };
    // Casings of 3 1/2 in: up to 7 in apart.
    const Case cases[] = {{6.0, 40 * 16, true}, {7.0, 40 * 16, true}, {8.0, 40 * 16, false}, {6.0, 40 * 16 - 1, false}};
    for (const Case& c : cases) {
        for (const bool fromRight : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.gap << " " << c.otherBottom << " " << fromRight);
            nwindow* left = place<nwindow>(wall, 30.0, 30.0);
            nwindow* right = place<nwindow>(wall, 45.0 + c.gap + 15.0, 30.0, c.otherBottom);
            left->setStateFlags(kJoinFlags, false);
            right->setStateFlags(kJoinFlags, false);
            const bool joined = fromRight ? right->joinWithNeighbour(*left) : left->joinWithNeighbour(*right);
            EXPECT_EQ(joined, c.shares);
            EXPECT_EQ(left->getStateFlags() & kJoinFlags, c.shares ? 0x2u : 0u);
            EXPECT_EQ(right->getStateFlags() & kJoinFlags, c.shares ? 0x1u : 0u);
            // Moved apart, the next join clears what the last one set.
            right->setPositionAlong(right->getPositionAlong() + 20.0);
            EXPECT_FALSE(left->joinWithNeighbour(*right));
            EXPECT_EQ((left->getStateFlags() | right->getStateFlags()) & kJoinFlags, 0u);
            wall->detachOpening(left);
            wall->detachOpening(right);
            delete left;
            delete right;
        }
    }
}

TEST_F(CasingPlan, ADoorBesideIsMarkedAsNoWindowAndAWallMeetingBetweenKeepsTheCasingsApart)
{
    nwindow* window = place<nwindow>(wall, 30.0, 30.0);
    door* leaf = place<door>(wall, 66.0, 30.0);
    EXPECT_TRUE(window->joinWithNeighbour(*leaf));
    EXPECT_EQ(window->getStateFlags() & kJoinFlags, 0x2u | 0x4u);
    EXPECT_EQ(leaf->getStateFlags() & kJoinFlags, 0x1u);
    EXPECT_EQ(window->getNeighbour(1), leaf);
    leaf->refreshJoins();
    EXPECT_EQ(leaf->getStateFlags() & kJoinFlags, 0x1u);

    Wall* across = addWall(Location2(48, 0), Location2(48, 60));
    wall->insertVertexOrdered(across->getVertices().front());
    EXPECT_FALSE(window->joinWithNeighbour(*leaf));
    EXPECT_EQ((window->getStateFlags() | leaf->getStateFlags()) & 0x3u, 0u);
}

TEST_F(CasingPlan, TrimSizesGoByTheSideAndSuppressedCasingsReachNothing)
{
    nwindow* window = place<nwindow>(wall, 30.0, 30.0);
    window->setSide(1);
    for (int n = 0; n < 6; ++n) {
        window->setTrimSize(n, static_cast<int16_t>(10 * (n + 1)));
    }
    EXPECT_EQ(window->getSideSize(1, 0), 20);
    EXPECT_EQ(window->getSideSize(0, 0), 10);
    EXPECT_EQ(window->getSideSize(1, 1), 40);
    EXPECT_EQ(window->getSideSize(0, 2), 50);
    EXPECT_DOUBLE_EQ(window->getCasingWidthLength(1), (20 + 60) / 16.0);
    EXPECT_DOUBLE_EQ(window->getCasingWidthLength(0), (10 + 50) / 16.0);
    EXPECT_DOUBLE_EQ(window->getCasingWidthLength(5), (20 + 60) / 16.0);
    window->setStateFlags(opening::kExteriorCasingSuppressed, true);
    EXPECT_EQ(window->getCasingWidthLength(1), 0.0);
    EXPECT_DOUBLE_EQ(window->getCasingWidthLength(5), (10 + 50) / 16.0);
    // In an interior wall the flag names side 0 the first.
    window->setSide(2);
    EXPECT_EQ(window->getSideSize(0, 0), 10);
    window->setStateFlags(0x800000, true);
    EXPECT_EQ(window->getSideSize(0, 0), 20);
    window->setCasingArcKind(2);
    EXPECT_EQ(window->getCasingArcKind(), 2);
    window->setCasingArcKind(1);
    EXPECT_EQ(window->getStateFlags() & 0xC000, 0x4000u);
    window->setInteriorSill(false);
    window->setExteriorSill(false);
    EXPECT_EQ(window->getThirdOptions() & 0x21, 0x21);
    window->setInteriorSill(true);
    EXPECT_EQ(window->getThirdOptions() & 0x21, 0x20);
}

TEST_F(CasingPlan, WindowsMeetingAtACornerOfEqualHeightsTurnItAndOneASixteenthLowerDoesNot)
{
    Wall* side = addWall(Location2(120, 0), Location2(120, 120));
    WallVertex* corner = wall->getEndVertex(1);
    corner->takeWallsFrom(*side->getEndVertex(0));
    side->getVertices().front() = wall->getVertices().back();
    ASSERT_EQ(corner->getWalls().size(), 2u);
    for (const int32_t lower : {0, 1}) {
        SCOPED_TRACE(lower);
        // Both jambs 3 (half the wall) from the corner.
        nwindow* here = place<nwindow>(wall, 102.0, 30.0);
        nwindow* there = place<nwindow>(side, 18.0, 30.0, 40 * 16 - lower, 80 * 16 - lower);
        EXPECT_EQ(here->detectCornerWindow(), lower == 0);
        EXPECT_EQ(here->getCornerSide(), lower == 0 ? 1 : 4);
        EXPECT_EQ(there->getCornerSide(), lower == 0 ? 0 : 4);
        EXPECT_EQ(here->getStyleFlags() & 0xC0, lower == 0 ? 0x80 : 0);
        wall->detachOpening(here);
        side->detachOpening(there);
        delete here;
        delete there;
    }
    // A jamb further from the corner than half the wall does not reach it.
    nwindow* short1 = place<nwindow>(wall, 101.0, 30.0);
    place<nwindow>(side, 18.0, 30.0);
    EXPECT_FALSE(short1->detectCornerWindow());
}

TEST_F(CasingPlan, ASymbolsHeightSetsADoorsTopUnderTheRoomsCeilingAndWithoutRoomsStands)
{
    door* leaf = place<door>(wall, 60.0, 36.0, 0, 1000);
    EXPECT_THROW(leaf->fitHeightsToSymbol(*wall), VixException);
    auto symbol = std::make_unique<openSymbol>(&document);
    symbol->setDimension(2, 80.0);
    leaf->setOpeningSymbol(std::move(symbol));
    // No room on either side: the symbol's heights, unshifted.
    leaf->fitHeightsToSymbol(*wall);
    EXPECT_EQ(leaf->getTopHeight(), 1280);
    EXPECT_EQ(leaf->getBottomHeight(), 0);

    room inside;
    inside.addWallSide(wall, 0, wall->getEndVertex(0), wall->getEndVertex(1));
    ASSERT_TRUE(inside.linkWallSides());
    struct Case {
        double ceiling;
        int32_t top;
        int32_t bottom;
    };
    for (const Case c : {Case{96.0, 1280, 0}, Case{72.0, 1152, -128}}) {
        SCOPED_TRACE(c.ceiling);
        inside.setFloorAndCeiling(0.0, c.ceiling);
        leaf->setBottomHeight(0);
        leaf->setTopHeight(1000);
        leaf->fitHeightsToSymbol(*wall);
        EXPECT_EQ(leaf->getTopHeight(), c.top);
        EXPECT_EQ(leaf->getBottomHeight(), c.bottom);
    }
    // A window keeps its top; a raised floor lifts it and it is then told
    // from that floor.
    nwindow* window = place<nwindow>(wall, 20.0, 20.0, 0, 1200);
    auto windowSymbol = std::make_unique<openSymbol>(&document);
    windowSymbol->setDimension(2, 40.0);
    window->setOpeningSymbol(std::move(windowSymbol));
    inside.setFloorAndCeiling(10.0, 96.0);
    window->fitHeightsToSymbol(*wall);
    EXPECT_EQ(window->getTopHeight(), 1200 - 160);
    EXPECT_EQ(window->getBottomHeight(), 1200 - 640 - 160);
    inside.unlinkWallSides();
}

// A deleted window lets go of the casing it shared: the neighbours on both
// sides take their own casings again, and the gable marker over it goes.
TEST_F(CasingPlan, DeletingAWindowReleasesTheCasingsItsNeighboursSharedWithIt)
{
    nwindow* left = place<nwindow>(wall, 20.0, 30.0);
    nwindow* middle = place<nwindow>(wall, 56.0, 30.0);
    nwindow* right = place<nwindow>(wall, 92.0, 30.0);
    ASSERT_TRUE(left->joinWithNeighbour(*middle));
    ASSERT_TRUE(middle->joinWithNeighbour(*right));
    ASSERT_EQ(left->getStateFlags() & 0x3u, 0x2u);
    ASSERT_EQ(right->getStateFlags() & 0x3u, 0x1u);
    middle->setSide(0);
    ASSERT_TRUE(middle->setGableOverOpening(2));
    ASSERT_TRUE(middle->setGableOverOpening(0));
    middle->deleteFromPlan();
    EXPECT_EQ(wall->getOpeningList().size(), 2u);
    EXPECT_EQ(left->getStateFlags() & 0x3u, 0u);
    EXPECT_EQ(right->getStateFlags() & 0x3u, 0u);
    nwindow* again = place<nwindow>(wall, 56.0, 10.0);
    again->setSide(0);
    EXPECT_FALSE(again->setGableOverOpening(0));
}
