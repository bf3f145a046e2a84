// The marks a roof edge takes from the wall under it: over a wall, over an
// open wall (invisible, or a railing), and the move of the edge across the
// wall's layers; and the same for every edge of a soffit under a plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "roof/Roof.h"
#include "rooms/WallPlanFixture.h"
#include "wall/Wall.h"
#include "wall/WallTypeLines.h"
#include "RoofTestPlanes.h"

namespace {

using roof_test::planeOver;

constexpr uint8_t kBoth = Roof::kEdgeOverWall | Roof::kEdgeOverOpenWall;

// A wall 6 thick along y = 3 (its faces at y = 0 and y = 6) and a lean-to
// rising 20 degrees from y = -10 to its upper edge (0, 0) to (10, 0) on
// the wall's south face, `over` above or below the wall's top there.
struct WallUnderEdge : ::testing::Test, rooms_test::WallPlan {
    Roof* leanTo(double over)
    {
        bool failed = false;
        const double top = wall->getHeightAt({5, 3}, WallHeightSegment::kTop, 0, failed);
        const double base = top + over - 10.0 * std::tan(20.0 * std::numbers::pi / 180.0);
        Roof* plane = planeOver({{0, -10}, {0, 0}, {10, 0}, {10, -10}}, {10, -10}, {0, -10}, 20.0, base);
        return placed(plane);
    }
    // The plane in the floor's picture, joined to the document.
    Roof* placed(Roof* plane)
    {
        floor->getPicture().addObject(plane);
        plane->setOwner(&floor->getPicture(), true);
        return plane;
    }
    // A wall type whose side-0 layers are 0.5 thick and side-1 layers 1.
    void layered()
    {
        genPlanInfo& info = *document.getGenInfo();
        const auto index = int16_t(info.getWallTypeCount());
        info.addWallType(wallTypeWithLines({0.0, 0.5, 5.0, 6.0}, 1));
        wall->setWallTypeIndex(index);
        wall->update();
    }
    static constexpr int32_t kUpper = 1;
    Wall* wall = rooms_test::WallPlan::wall({-20, 3}, {30, 3});
};

TEST_F(WallUnderEdge, TheEdgeLineIsMarkedByTheWallUnderIt)
{
    struct Case {
        const char* what;
        double over;
        bool invisible;
        uint8_t marks;
    };
    const Case cases[] = {
        {"a wall rising over the edge", -10.0, false, Roof::kEdgeOverWall},
        {"a wall whose top stays under the edge", 10.0, false, 0},
        {"an invisible wall", -10.0, true, kBoth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wall->setInvisible(c.invisible);
        Roof* plane = leanTo(c.over);
        Line& edge = plane->getLine(kUpper);
        // Marks left from before go when no wall is found.
        edge.setLineFlags(uint8_t(edge.getLineFlags() | kBoth | 0x01));
        plane->markEdgeOverWall(kUpper, true, 0.0, *plane);
        EXPECT_EQ(edge.getLineFlags() & kBoth, c.marks);
        EXPECT_EQ(edge.getLineFlags() & 0x01, 0x01) << "other marks stay";
        EXPECT_NEAR(edge.getEndPoint(STARTV).y, 0.0, 1e-9) << "a plain wall has no layers to move across";
        floor->getPicture().removeObject(plane, 0);
        delete plane;
    }
}

TEST_F(WallUnderEdge, ARailingIsOpenUnlessItsWallFlagsCloseIt)
{
    wall->setRailing(true);
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        wall->setWallFlags(closed ? (wall->getWallFlags() | 0x10) : (wall->getWallFlags() & ~0x10u));
        Roof* plane = leanTo(-10.0);
        plane->markEdgeOverWall(kUpper, true, 0.0, *plane);
        const uint8_t marks = plane->getLine(kUpper).getLineFlags() & kBoth;
        ASSERT_NE(marks & Roof::kEdgeOverWall, 0) << "the railing is found";
        EXPECT_EQ(marks & Roof::kEdgeOverOpenWall, closed ? 0 : Roof::kEdgeOverOpenWall);
        floor->getPicture().removeObject(plane, 0);
        delete plane;
    }
}

// On the wall's outer surface, an edge asked for its outer side moves onto
// the face of the wall's main layer; asked for its inner side it stays.
TEST_F(WallUnderEdge, AnEdgeOnTheWantedFaceMovesAcrossTheWallsLayers)
{
    layered();
    // The south surface (y = 0) is that of the wall's side whose outer line
    // lies at the south face's signed distance; each side has its own layers.
    const double south = 0.0;
    const double d = wall->getSignedDistance(Location2(5, south));
    const int16_t side = std::fabs(d - wall->getLayerLineOffset(1, 100, 0)) < 1e-9 ? 1 : 0;
    ASSERT_NEAR(d, wall->getLayerLineOffset(side, 100, 0), 1e-9);
    const double layers = std::fabs(wall->getLayerLineOffset(side, 100, 0) - wall->getLayerLineOffset(side, 0, 0));
    const double other =
        std::fabs(wall->getLayerLineOffset(1 - side, 100, 0) - wall->getLayerLineOffset(1 - side, 0, 0));
    ASSERT_GT(layers, 0.0);
    ASSERT_NE(layers, other) << "the two sides must differ for the test to tell them apart";
    for (const bool outside : {false, true}) {
        SCOPED_TRACE(outside);
        Roof* plane = placed(planeOver({{0, -10}, {0, south}, {10, south}, {10, -10}}, {10, -10}, {0, -10}, 20.0, 0.0));
        plane->markEdgeOverWall(kUpper, outside, 0.0, *plane);
        ASSERT_NE(plane->getLine(kUpper).getLineFlags() & Roof::kEdgeOverWall, 0);
        const double y = plane->getLine(kUpper).getEndPoint(STARTV).y;
        EXPECT_NEAR(y, outside ? south + layers : south, 1e-9);
        floor->getPicture().removeObject(plane, 0);
        delete plane;
    }
}

// A soffit under a lean-to whose upper edge lies 2 over the wall's top: the
// soffit's edge along the wall's face is marked all the same, as the soffit
// reaches down past the plane's rafters; its other edges lie over no wall.
TEST_F(WallUnderEdge, EveryEdgeOfASoffitIsMarkedAgainstThePlaneOverIt)
{
    Roof* plane = leanTo(2.0);
    ASSERT_GT(plane->getHeightAt(5, 0, Roof::kReferenceSurface) - plane->getHeightAt(5, 0, Roof::kBottomOfRafters), 2.0);
    plane->markEdgeOverWall(kUpper, true, 0.0, *plane);
    ASSERT_EQ(plane->getLine(kUpper).getLineFlags() & kBoth, 0) << "the plane's own edge is over the wall's top";
    Roof* soffit = placed(planeOver({{0, -10}, {0, 0}, {10, 0}, {10, -10}}, {10, -10}, {0, -10}, 0.0, 0.0));
    for (int32_t i = 0; i < soffit->numEdges(); ++i) {
        soffit->getLine(i).setLineFlags(kBoth);
    }
    soffit->markSoffitEdgesOverWalls(*plane);
    for (int32_t i = 0; i < soffit->numEdges(); ++i) {
        EXPECT_EQ(soffit->getLine(i).getLineFlags() & kBoth, i == kUpper ? Roof::kEdgeOverWall : 0) << i;
    }
}

// With the plane's option of soffits reaching back to its baseline edges,
// the reach is measured down to the ceiling's bottom at the soffit's
// opposite edge along the baseline, 10 lower down the slope: an edge over
// the wall's top by more than the plain reach and less than that is found
// only with the option.
TEST_F(WallUnderEdge, ASoffitReachingBackToTheBaselineEdgeReachesFurtherDown)
{
    Roof* probe = leanTo(0.0);
    const double a = probe->getHeightAt(5, 0, Roof::kReferenceSurface);
    const double plain = std::max(a - probe->getHeightAt(5, 0, Roof::kBottomOfCeiling),
                                  2.0 + a - probe->getHeightAt(5, 0, Roof::kBottomOfRafters));
    const double back = a - probe->getHeightAt(5, -10, Roof::kBottomOfCeiling);
    ASSERT_GT(back, plain + 0.2);
    floor->getPicture().removeObject(probe, 0);
    delete probe;
    const double over = (plain + back) / 2.0;
    for (const bool option : {false, true}) {
        SCOPED_TRACE(option);
        Roof* plane = leanTo(over);
        if (option) {
            plane->setRoofFlags(plane->getRoofFlags() | 0x20000);
        }
        Roof* soffit = placed(planeOver({{0, -10}, {0, 0}, {10, 0}, {10, -10}}, {10, -10}, {0, -10}, 0.0, 0.0));
        soffit->markSoffitEdgesOverWalls(*plane);
        EXPECT_EQ(soffit->getLine(kUpper).getLineFlags() & Roof::kEdgeOverWall, option ? Roof::kEdgeOverWall : 0);
        for (Roof* made : {soffit, plane}) {
            floor->getPicture().removeObject(made, 0);
            delete made;
        }
    }
}

} // namespace
