// The edges of roof planes on their layer-1 surface: 3D lines, the edges
// running with the baseline, return planes against walls, and the plane
// next to one at a point.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeGeometry.h"
#include "rooms/WallPlanFixture.h"
#include "wall/Wall.h"
#include "RoofTestPlanes.h"

using testing_support::ReportWatch;

namespace {

// A 100-square plane at 45 degrees rising east from its west edge, base 10.
std::unique_ptr<Roof> risingSquarePlane()
{
    return std::unique_ptr<Roof>(
        roof_test::planeOver({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {0, 0}, {0, 100}, 45.0, 10.0));
}

} // namespace

TEST(RoofPlaneEdges, AnEdgesLineRunsOnTheLayerOneSurfaceAndAnEdgeOutOfRangeHasNone)
{
    std::unique_ptr<Roof> plane = risingSquarePlane();
    const double top = plane->getSurfaceHeightAt({100, 100}, 1, -1);
    const double low = plane->getSurfaceHeightAt({0, 100}, 1, -1);
    ASSERT_NEAR(top - low, 100.0, 1e-6) << "45 degrees over 100";
    // Edge 1 from (0, 100) to (100, 100).
    const roof_edges::Line3 line = roof_edges::edgeLineOnSurface(*plane, 1);
    EXPECT_NEAR(line.start[0], 0.0, 1e-9);
    EXPECT_NEAR(line.start[1], 100.0, 1e-9);
    EXPECT_NEAR(line.start[2], low, 1e-9);
    EXPECT_NEAR(line.direction[0], 100.0, 1e-9);
    EXPECT_NEAR(line.direction[1], 0.0, 1e-9);
    EXPECT_NEAR(line.direction[2], 100.0, 1e-6);
    for (const int32_t edge : {-1, 4}) {
        ReportWatch watch;
        const roof_edges::Line3 none = roof_edges::edgeLineOnSurface(*plane, edge);
        EXPECT_EQ(watch.count("edNo >= 0 && edNo < numEdges()"), 1) << edge;
        EXPECT_EQ(none.direction, (roof_edges::Vec3{0, 0, 0}));
    }
}

TEST(RoofPlaneEdges, TheEdgesRunningWithTheBaselineNearestItsEndsAreFound)
{
    struct Case {
        const char* name;
        std::vector<Location2> corners;
        Location2 a, b;
        int first;
        int last;
    };
    for (const Case& c : std::vector<Case>{
             // Baseline along the west edge, south to north: edge 0 runs
             // with it.
             {"one edge along the baseline", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {0, 0}, {0, 100}, 0, 0},
             // Two pieces of the eave either side of a notch: the first
             // starts at the baseline's start, the second ends at its end.
             {"a notched eave",
              {{0, 0}, {0, 40}, {10, 40}, {10, 60}, {0, 60}, {0, 100}, {100, 100}, {100, 0}},
              {0, 0},
              {0, 100},
              0,
              4},
             // Two edges starting as far along: the earlier one.
             {"a tie", {{0, 0}, {0, 50}, {20, 50}, {20, 0}, {10, 0}, {10, 50}, {5, 50}, {5, 0}}, {0, 0}, {0, 50}, 0, 0},
             {"no edge the baseline's way", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {0, 0}, {70, 70}, -1, -1},
         }) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Roof> plane(roof_test::planeOver(c.corners, c.a, c.b, 30.0, 0.0));
        const roof_edges::BaselineEdges found = roof_edges::baselineEdges(*plane);
        EXPECT_EQ(found.first, c.first < 0 ? nullptr : &plane->getLine(c.first));
        EXPECT_EQ(found.last, c.last < 0 ? nullptr : &plane->getLine(c.last));
    }
}

TEST(RoofPlaneEdges, AReturnPlaneLiesAgainstAWallOnlyAlongItAndEndingOnIt)
{
    rooms_test::WallPlan house;
    // A wall along y = 0 from x = 0 to 200, 6 thick.
    Wall* wall = house.wall({0, 0}, {200, 0});
    struct Case {
        const char* name;
        std::vector<Location2> corners;
        bool returnFlag;
        bool against;
    };
    for (const Case& c : std::vector<Case>{
             // First edge along the wall from x = 20 west to ... its second
             // edge comes back to the wall's line.
             {"along the wall, ending on it", {{20, 2}, {60, 2}, {60, -2}, {20, -30}}, true, true},
             {"not a return plane", {{20, 2}, {60, 2}, {60, -2}, {20, -30}}, false, false},
             {"the second edge ends off the wall", {{20, 2}, {60, 2}, {60, -10}, {20, -30}}, true, false},
             {"square to the wall", {{20, 2}, {20, 40}, {24, 3}, {30, -30}}, true, false},
             {"starting before the wall", {{-20, 2}, {60, 2}, {60, -2}, {-20, -30}}, true, false},
         }) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Roof> plane(roof_test::planeOver(c.corners, c.corners[0], c.corners[1], 30.0, 0.0));
        plane->setRoofFlags(c.returnFlag ? plane->getRoofFlags() | 0x8000000 : plane->getRoofFlags() & ~0x8000000u);
        EXPECT_EQ(roof_edges::isReturnPlaneAgainstWall(*plane, *wall), c.against);
    }
}

// Two planes meeting at a valley: each finds the other as its neighbour
// where their layer-1 heights meet; a plane far above finds none.
TEST(RoofPlaneEdges, ANeighbourIsAPlaneWhoseSurfaceMeetsThisOnesAtTheirEdges)
{
    rooms_test::WallPlan house;
    // West plane over x in [0, 100] rising east, east plane over [100, 200]
    // rising west: they meet at x = 100 at the same height.
    Roof* west = roof_test::planeOver({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {0, 0}, {0, 100}, 30.0, 100.0);
    Roof* east = roof_test::planeOver({{100, 0}, {100, 100}, {200, 100}, {200, 0}}, {200, 100}, {200, 0}, 30.0, 100.0);
    Roof* high = roof_test::planeOver({{300, 0}, {300, 100}, {400, 100}, {400, 0}}, {300, 0}, {300, 100}, 30.0, 100.0);
    for (Roof* plane : {west, east, high}) {
        house.floor->getPicture().addObject(plane);
        plane->setDocument(house.document);
    }
    // Just over the valley on the east plane.
    EXPECT_EQ(roof_edges::findNeighbourPlaneAt(house.document, *west, {100.5, 50}, nullptr), east);
    EXPECT_EQ(roof_edges::findNeighbourPlaneAt(house.document, *east, {99.5, 50}, nullptr), west);
    // Over the plane itself: none.
    EXPECT_EQ(roof_edges::findNeighbourPlaneAt(house.document, *west, {50, 50}, nullptr), nullptr);
    // East plane raised 2 above the valley: the surfaces no longer meet.
    east->setBaseHeight(102.0);
    east->recompute();
    EXPECT_EQ(roof_edges::findNeighbourPlaneAt(house.document, *west, {100.5, 50}, nullptr), nullptr);
    // A return plane there is the neighbour whatever its height.
    east->setRoofFlags(east->getRoofFlags() | 0x8000000);
    EXPECT_EQ(roof_edges::findNeighbourPlaneAt(house.document, *west, {100.5, 50}, nullptr), east);
}
