// The ceiling check before roofs are built: a ceiling room boxed in by
// rooms with higher ceilings takes the ceiling it shares the most wall
// with, for the length of the build.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "roof/RoofCeilingCheck.h"
#include "rooms/RoomWallSide.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"

TEST(RoofCeilingCheck, TheHeightSharedMostWinsAndTheFirstMetOnATie)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> shared;
        bool found;
        double height;
    };
    std::vector<std::pair<double, double>> eleven;
    for (int k = 0; k < 10; ++k) {
        eleven.emplace_back(100.0 + k, 5.0);
    }
    eleven.emplace_back(200.0, 50.0);
    for (const Case& c : std::vector<Case>{
             {"96 over 100, 108 over 150", {{96, 100}, {108, 150}}, true, 108},
             {"the lengths of one height add up", {{96, 100}, {108, 60}, {108, 60}}, true, 108},
             {"equal lengths: the first met", {{108, 120}, {96, 120}}, true, 108},
             {"equal lengths the other way", {{96, 120}, {108, 120}}, true, 96},
             {"under 1.0 of wall", {{96, 0.6}, {108, 0.9}}, false, 0},
             {"an eleventh height is not counted", eleven, true, 100},
             {"nothing shared", {}, false, 0},
         }) {
        double height = 0.0;
        EXPECT_EQ(pickSharedCeiling(c.shared, height), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(height, c.height) << c.name;
        }
    }
}

namespace {

// A room 100 square inside a ring room, both bounded by walls; the ring is
// the room across every wall of the inner one.
struct BoxedRoom : ::testing::Test, rooms_test::WallPlan {
    void SetUp() override
    {
        loop({{0, 0}, {300, 0}, {300, 300}, {0, 300}});
        loop({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
        inner = floor->findRoomAt({150, 150}, -1, nullptr);
        ASSERT_NE(inner, nullptr);
        ASSERT_FALSE(inner->getWallSides().empty());
        // Across the inner walls lies the ring room's inner boundary, a
        // room record of its own.
        const RoomWallSide& side = *inner->getWallSides().front();
        const RoomWallSide* across = side.wall->getRoomSides(side.getOtherSide());
        ASSERT_NE(across, nullptr);
        ring = across->roomPtr;
        ASSERT_NE(ring, nullptr);
        ASSERT_NE(inner, ring);
        ASSERT_NE(inner->getRoomPar(), nullptr);
        ASSERT_NE(ring->getRoomPar(), nullptr);
    }
    room* inner = nullptr;
    room* ring = nullptr;
};

int32_t units(double inches)
{
    return int32_t(inches * gLengthSubdivisions);
}

} // namespace

TEST_F(BoxedRoom, ACeilingRoomUnderHigherNeighboursTakesTheirCeilingUntilItIsGivenBack)
{
    struct Case {
        const char* name;
        int32_t innerType;
        int32_t ringType;
        double ringCeiling;
        int32_t status;
    };
    for (const Case& c : std::vector<Case>{
             {"boxed in by a higher ceiling", 200, 1, 108, 2},
             {"next to a room without a type", 200, 0, 108, 0},
             {"next to a ceiling not above its own", 200, 1, 96, 0},
             {"not a ceiling room", 1, 1, 108, 0},
         }) {
        SCOPED_TRACE(c.name);
        inner->setRoomType(c.innerType);
        ring->setRoomType(c.ringType);
        inner->getRoomPar()->setCeilingHeight(units(96));
        ring->getRoomPar()->setCeilingHeight(units(c.ringCeiling));
        EXPECT_EQ(matchCeilingToNeighbours(*inner), c.status);
        EXPECT_EQ(inner->isCeilingRaised(), c.status == 2);
        EXPECT_EQ(inner->getRoomPar()->getCeilingHeight(), c.status == 2 ? units(c.ringCeiling) : units(96));
        // A second raise keeps the first saved height; the restore gives it
        // back.
        if (c.status == 2) {
            ring->getRoomPar()->setCeilingHeight(units(120));
            EXPECT_EQ(matchCeilingToNeighbours(*inner), 2);
            EXPECT_EQ(inner->getRoomPar()->getCeilingHeight(), units(120));
            EXPECT_EQ(inner->getSavedCeilingHeight(), units(96));
        }
        restoreRaisedCeilings(document);
        EXPECT_FALSE(inner->isCeilingRaised());
        EXPECT_EQ(inner->getRoomPar()->getCeilingHeight(), units(96));
    }
}
