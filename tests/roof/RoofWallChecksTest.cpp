// The roof build's check of layered walls that face no outside: a layered
// wall whose first side (its inner finish) faces the outside room is turned
// the wrong way. Reported with the wall highlighted, two per plan at most,
// the floor asked about first, and no further floors once three were found.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "roof/RoofWallChecks.h"
#include "rooms/WallPlanFixture.h"
#include "wall/Wall.h"
#include "wall/WallTypeLines.h"

using testing_support::ReportWatch;

namespace {

struct RoofWallChecks : ::testing::Test, rooms_test::WallPlan {
    // A wall type of three layers.
    int16_t layeredType()
    {
        genPlanInfo& info = *document.getGenInfo();
        const auto index = static_cast<int16_t>(info.getWallTypeCount());
        info.addWallType(wallTypeWithLines({0.0, 0.5, 5.0, 6.0}, 1));
        return index;
    }
    // A 360 x 120 house at x0 on the fixture's current floor, its walls
    // drawn one way round or the other; the first `layered` of them of the
    // layered type.
    void house(double x0, bool reversed, size_t layered)
    {
        std::vector<Location2> corners = {{x0, 0}, {x0 + 360, 0}, {x0 + 360, 120}, {x0, 120}};
        if (reversed) {
            corners = {{x0, 0}, {x0, 120}, {x0 + 360, 120}, {x0 + 360, 0}};
        }
        const std::vector<Wall*> walls = loop(corners);
        const int16_t type = layeredType();
        for (size_t i = 0; i < layered && i < walls.size(); ++i) {
            walls[i]->setWallTypeIndex(type);
        }
        floor->rebuildRooms(0, kVersionNewestForTests);
    }
};

} // namespace

TEST_F(RoofWallChecks, LayeredWallsTurnedTheWrongWayAreReportedTwicePerPlanAtMost)
{
    house(0, true, 4);
    ReportWatch watch;
    EXPECT_EQ(roof_checks::countUnexposedLayeredWalls(*floor, 1, 1), 4);
    EXPECT_EQ(watch.countCode(roof_checks::kUnexposedWall), 2);
    EXPECT_EQ(watch.countCode(roof_checks::kUnexposedWallOtherFloor), 0);
}

TEST_F(RoofWallChecks, LayeredWallsTurnedTheRightWayOrPlainWallsAreNoProblem)
{
    house(0, false, 4);
    EXPECT_EQ(roof_checks::countUnexposedLayeredWalls(*floor, 1, 1), 0);
    house(1000, true, 0);
    EXPECT_EQ(roof_checks::countUnexposedLayeredWalls(*floor, 1, 1), 0);
}

TEST_F(RoofWallChecks, ThreeProblemsOnTheFloorAskedAboutSpareTheOtherFloors)
{
    house(0, true, 3);
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan* first = floor;
    floor = document.getFloorPlan(2);
    house(1000, true, 1);
    floor = first;

    ReportWatch watch;
    EXPECT_EQ(document.checkRoofWalls(1), 3);
    EXPECT_EQ(watch.countCode(roof_checks::kUnexposedWall), 2);
    EXPECT_EQ(watch.countCode(roof_checks::kUnexposedWallOtherFloor), 0) << "floor 2 is not looked at";

    // Asked about floor 2 first, its one problem comes first and floor 1's
    // follow as another floor's.
    ReportWatch second;
    EXPECT_EQ(document.checkRoofWalls(2), 4);
    EXPECT_EQ(second.countCode(roof_checks::kUnexposedWall), 1);
    EXPECT_EQ(second.countCode(roof_checks::kUnexposedWallOtherFloor), 2);
}
