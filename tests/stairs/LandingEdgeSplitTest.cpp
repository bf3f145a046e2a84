// A landing's edges cut for its railings: round the part a stair section's
// end cap covers, and where they run along a wall.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/roomParam.h"
#include "stairs/LandingEdgeSplits.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/StairFlights.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"

namespace {

// A flight from (0, 0) to (100, 0), 36 wide, ending at edge 0 of a landing
// from x = 100 to 160 whose edge 0 (x = 100, running +y) is `across` long.
struct LandingFloor {
    Document document;
    plan* floor = nullptr;
    stairSection* flight = nullptr;
    landing* platform = nullptr;

    explicit LandingFloor(double across)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        floor->setFloorNumber(1);
        flight = flightThrough({{0, 0}, {100, 0}}).release();
        floor->getPicture().addObject(flight, -1, 0);
        platform = new landing();
        const double h = across / 2.0;
        // Clockwise with y up.
        const pvector sides[] = {
            pvector(Location2(100, -h), Location2(100, h)),
            pvector(Location2(100, h), Location2(160, h)),
            pvector(Location2(160, h), Location2(160, -h)),
            pvector(Location2(160, -h), Location2(100, -h)),
        };
        platform->setOutlineFromSegments(sides, 4);
        floor->getPicture().addObject(platform, -1, 0);
        flight->connectEnd(1, platform, 0);
    }
    Line& edge(int32_t index) { return *platform->getEdges()[size_t(index)]; }
    int32_t flightIndex() const { return floor->getPicture().getObjectList().indexOf(flight); }

    // A wall 6 thick whose reference line runs along the landing's edge 1
    // (y = half the edge 0 length) from x0 to x1, 3 outside it.
    void wallAlongTop(double x0, double x1, double across)
    {
        auto* wall = new Wall;
        wall->setReferenceLine(pvector(Location2(x0, across / 2.0 + 3.0), Location2(x1, across / 2.0 + 3.0)));
        wall->setThickness(6.0);
        floor->getWalls().setAt(0, wall);
        platform->getEdgeRecord(1)->wallIndex = 0;
    }
};

bool jointMarked(const Line& edge)
{
    return (edge.getFlags2() & kLandingJointMark) != 0;
}

bool wallMarked(const Line& edge)
{
    return (edge.getFlags() & kLandingWallMark) != 0;
}

} // namespace

TEST(LandingEdgeSplit, AnEdgeTheCapCoversWhollyIsMarkedNotSplitAndACapInTheMiddleGivesThreePieces)
{
    const UnitSystemGuard imperial(false);
    {
        LandingFloor whole(36.0);
        ASSERT_EQ(whole.platform->getEdgeRecord(0)->sectionIndex, whole.flightIndex());
        Line* last = splitLandingEdgeAtSection(whole.edge(0));
        EXPECT_EQ(last, &whole.edge(0));
        EXPECT_EQ(whole.platform->numEdges(), 4);
        EXPECT_TRUE(jointMarked(whole.edge(0)));
        EXPECT_EQ(whole.platform->getEdgeRecord(0)->sectionIndex, whole.flightIndex());
        EXPECT_EQ(whole.platform->getEdgeRecord(0)->sectionEnd, 1);
    }
    {
        LandingFloor wide(60.0);
        Line* last = splitLandingEdgeAtSection(wide.edge(0));
        ASSERT_EQ(wide.platform->numEdges(), 6);
        // From y = -30: 12 open, the 36 of the cap, 12 open.
        EXPECT_NEAR(wide.edge(0).getLength(), 12.0, 1e-9);
        EXPECT_NEAR(wide.edge(1).getLength(), 36.0, 1e-9);
        EXPECT_NEAR(wide.edge(2).getLength(), 12.0, 1e-9);
        EXPECT_EQ(last, &wide.edge(2));
        EXPECT_FALSE(jointMarked(wide.edge(0)));
        EXPECT_TRUE(jointMarked(wide.edge(1)));
        EXPECT_FALSE(jointMarked(wide.edge(2)));
        // Only the covered piece keeps the section's link.
        EXPECT_EQ(wide.platform->getEdgeRecord(0)->sectionIndex, -1);
        EXPECT_EQ(wide.platform->getEdgeRecord(1)->sectionIndex, wide.flightIndex());
        EXPECT_EQ(wide.platform->getEdgeRecord(2)->sectionIndex, -1);
    }
    {
        // An edge with no section link answers itself untouched.
        LandingFloor free(60.0);
        EXPECT_EQ(splitLandingEdgeAtSection(free.edge(2)), &free.edge(2));
        EXPECT_EQ(free.platform->numEdges(), 4);
        EXPECT_FALSE(jointMarked(free.edge(2)));
    }
}

TEST(LandingEdgeSplit, AnEdgeAlongAWallIsMarkedWhereTheWallRunsAndCutWhereItEndsThreeInchesShort)
{
    const UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        double x0;
        double x1;
        std::vector<double> lengths; // of the pieces from edge 1 on
        std::vector<bool> marked;
    };
    const Case cases[] = {
        {"along the whole edge", 90, 170, {60}, {true}},
        {"ending 2 in short: not cut", 90, 158, {60}, {true}},
        {"ending 10 in short: cut", 90, 150, {50, 10}, {true, false}},
        {"starting 5 in in: cut", 105, 170, {5, 55}, {false, true}},
        {"along it for 3 in only: no mark", 157, 170, {60}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LandingFloor f(36.0);
        f.wallAlongTop(c.x0, c.x1, 36.0);
        splitLandingEdgeAlongWalls(f.edge(1));
        ASSERT_EQ(f.platform->numEdges(), int32_t(3 + c.lengths.size()));
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            EXPECT_NEAR(f.edge(int32_t(1 + i)).getLength(), c.lengths[i], 1e-9) << i;
            EXPECT_EQ(wallMarked(f.edge(int32_t(1 + i))), c.marked[i]) << i;
        }
    }
    // A piece the stair passes over is left alone.
    LandingFloor joint(36.0);
    joint.wallAlongTop(90, 150, 36.0);
    joint.edge(1).setFlags2(kLandingJointMark);
    EXPECT_EQ(splitLandingEdgeAlongWalls(joint.edge(1)), &joint.edge(1));
    EXPECT_FALSE(wallMarked(joint.edge(1)));
}
