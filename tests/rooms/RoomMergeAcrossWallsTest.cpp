// Rooms traced through the walls marked inside a slab: the loop round the
// rooms the marked walls part.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/FileVersions.h"
#include "rooms/WallPlanFixture.h"

namespace {

using rooms_test::WallPlan;

// A rectangle 120 x 96 of walls 6 thick, parted at x = 60 and again at
// x = 90: three rooms in a row.
struct MergeAcrossWalls : ::testing::Test {
    MergeAcrossWalls()
    {
        outer = p.loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
        middle = p.splitAt(60, 96);
        right = p.splitAt(90, 96);
        p.floor->rebuildRooms(kVersionNewest);
    }
    ~MergeAcrossWalls() override
    {
        for (Wall* wall : {middle, right}) {
            setWallInsideTemporaryPlatform(*wall, false);
        }
    }
    room* at(Location2 point) { return p.floor->findRoomAt(point, -1, nullptr); }
    // The links the walls hold, to see that a merge leaves them as they are.
    size_t linkCount() const
    {
        size_t count = 0;
        for (int32_t i = 0; i < p.floor->getWalls().size(); ++i) {
            if (Wall* wall = p.floor->getWalls().getAt(i)) {
                for (int16_t side = 0; side < 2; ++side) {
                    for (RoomWallSide* link = wall->getRoomSides(side); link != nullptr; link = link->next) {
                        ++count;
                    }
                }
            }
        }
        return count;
    }
    WallPlan p;
    std::vector<Wall*> outer;
    Wall* middle = nullptr;
    Wall* right = nullptr;
};

TEST_F(MergeAcrossWalls, TheRoomsPartedOnlyByMarkedWallsComeBackAsOneRoomOfTheirOutline)
{
    room* left = at({30, 48});
    room* centre = at({75, 48});
    ASSERT_NE(left, nullptr);
    ASSERT_NE(centre, nullptr);
    ASSERT_NE(left, centre);
    left->getRoomPar()->setFloorStructureThickness(5 * 16);
    const size_t links = linkCount();
    const size_t rooms = p.rooms().size();

    struct Case {
        bool markMiddle;
        bool markRight;
        double area; // 0: no merge
    };
    // Areas along the walls' lines: x from 0 to 60, 90 and 120, y from 0 to 96.
    const Case cases[] = {
        {false, false, 0.0},
        // A marked wall the room does not touch merges nothing.
        {false, true, 0.0},
        {true, false, 90.0 * 96.0},
        {true, true, 120.0 * 96.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.markMiddle << c.markRight);
        setWallInsideTemporaryPlatform(*middle, c.markMiddle);
        setWallInsideTemporaryPlatform(*right, c.markRight);
        const std::unique_ptr<room> merged = left->mergeAcrossFlaggedWalls();
        if (c.area == 0.0) {
            EXPECT_EQ(merged, nullptr);
            continue;
        }
        ASSERT_NE(merged, nullptr);
        EXPECT_NEAR(merged->getSignedArea(), c.area, 1e-6);
        // The room's own heights go with it; it is no room of the floor.
        EXPECT_EQ(merged->getRoomPar()->getFloorStructureThickness(), 5 * 16);
        EXPECT_NE(merged.get(), left);
        for (const auto& side : merged->getWallSides()) {
            EXPECT_FALSE(isWallInsideTemporaryPlatform(*side->wall));
        }
        EXPECT_EQ(linkCount(), links);
        EXPECT_EQ(p.rooms().size(), rooms);
    }
    // Merged from the other side of the marked wall: the same loop.
    setWallInsideTemporaryPlatform(*middle, true);
    setWallInsideTemporaryPlatform(*right, false);
    const std::unique_ptr<room> fromCentre = centre->mergeAcrossFlaggedWalls();
    ASSERT_NE(fromCentre, nullptr);
    EXPECT_NEAR(fromCentre->getSignedArea(), 90.0 * 96.0, 1e-6);
    // The floor's rooms are those the walls make.
    EXPECT_EQ(at({30, 48}), left);
    EXPECT_EQ(at({75, 48}), centre);
}

} // namespace
