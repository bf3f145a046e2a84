// Room boundary lines: which wall surface governs a room's floor or ceiling
// line along each wall side, and the corners and segments on it.
#include <memory>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "document/plan.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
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

} // namespace
