// The dormer's footprint in the host roof plane, and the edge of an
// outline that faces up the host roof.
#include <gtest/gtest.h>

#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/plan.h"
#include "roof/Roof.h"
#include "roof/dormerBox.h"
#include "RoofPlaneFixture.h"
#include "rooms/WallPlanFixture.h"
#include "wall/Wall.h"

using testing_support::ReportWatch;

namespace {

// A host roof plane over y 0 to -200 rising from its baseline along the x
// axis, a wall 6 thick under its eave, and a dormer 40 wide and 60 deep
// from (100, 0) up the roof (-y): its side walls' inner lines, 3 in inside
// the box, run at x 83 (its right) and 117.
struct Footprint : ::testing::Test {
    void SetUp() override
    {
        wall = house.wall({0, 0}, {240, 0});
        host = roof_test::rectanglePlane(240.0, 200.0, 30.0, 100.0).release();
        dormer = new dormerBox();
        dormer->setAxis(pvector(Location2(100, 0), Vector2(0.0, -1.0, 60.0)));
        dormer->setWidth(40.0);
        for (lobject* object : std::vector<lobject*>{host, dormer}) {
            house.floor->getPicture().addObject(object, -1, object == dormer ? 1 : 0);
        }
        host->setDocument(house.document);
        dormer->setDocument(house.document);
    }
    Roof* plane(const std::vector<Location2>& corners)
    {
        std::vector<pvector> sides;
        for (size_t i = 0; i < corners.size(); ++i) {
            sides.emplace_back(corners[i], corners[(i + 1) % corners.size()]);
        }
        auto* made = new Roof();
        made->setFromSegments(sides.data(), static_cast<int32_t>(sides.size()));
        house.floor->getPicture().addObject(made, -1, 0);
        made->setDocument(house.document);
        return made;
    }
    // The gable's right roof plane: its edge 3 is the valley from where
    // the ridge meets the host, (100, -50), down to (70, -20).
    Roof* gablePlane() { return plane({{100, -90}, {60, -90}, {60, -20}, {70, -20}, {100, -50}}); }
    static std::vector<Location2> cornersOf(const Roof& outline)
    {
        std::vector<Location2> corners;
        for (int32_t i = 0; i < outline.numEdges(); ++i) {
            corners.push_back(outline.getLine(i).getStart());
        }
        return corners;
    }
    static bool hasCorner(const std::vector<Location2>& corners, Location2 p)
    {
        for (const Location2& c : corners) {
            if (c.distanceTo(p) < 1e-9) {
                return true;
            }
        }
        return false;
    }

    rooms_test::WallPlan house;
    Wall* wall = nullptr;
    Roof* host = nullptr;
    dormerBox* dormer = nullptr;
};

} // namespace

TEST_F(Footprint, AGableFootprintRunsFromTheWallUpToTheValleysAndTheRidgeEnd)
{
    dormer->setDormPlane(gablePlane(), 1);
    host->setRoofFlags(host->getRoofFlags() | 0x800);
    Roof* made = dormer->makeDormerFootprint(*host, wall, 3.0, Location2(100, -50));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(dormer->getDormPlane(0), made);
    EXPECT_EQ(made->getParentDormer(), dormer);
    EXPECT_TRUE(made->isContained());
    EXPECT_EQ(made->getContainer(), host);
    EXPECT_EQ(made->getRoofFlags() & 0x800, 0u);
    const std::vector<Location2> corners = cornersOf(*made);
    ASSERT_EQ(corners.size(), 5u);
    // The front less the wall's thickness, the valleys on both sides (the
    // left one the mirror of the right), and the ridge's end.
    for (Location2 p : {Location2(83, -6), Location2(83, -33), Location2(100, -50), Location2(117, -33),
                        Location2(117, -6)}) {
        EXPECT_TRUE(hasCorner(corners, p)) << p.x << ", " << p.y;
    }
    EXPECT_EQ(dormer->getLength(), 60.0);

    // The edge facing up the host: the valley edge that ends at the ridge.
    const int32_t facing = dormer->findEdgeFacingHost(*made);
    ASSERT_GE(facing, 0);
    EXPECT_LT(made->getLine(facing).getPvector().getEndPoint(ENDV).distanceTo(Location2(100, -50)), 1e-9);
}

TEST_F(Footprint, AShedFootprintIsARectangleUpToItsPlanesLowerEdge)
{
    dormer->setRoofType(dormerBox::kShed);
    dormer->setDormPlane(plane({{60, -10}, {140, -10}, {140, -45}, {60, -45}}), 2);
    // The shed plane's lower edge (edge 2) decides, not the point given.
    Roof* made = dormer->makeDormerFootprint(*host, wall, 3.0, Location2(100, -40));
    ASSERT_NE(made, nullptr);
    const std::vector<Location2> corners = cornersOf(*made);
    ASSERT_EQ(corners.size(), 4u);
    for (Location2 p : {Location2(83, -6), Location2(83, -45), Location2(117, -45), Location2(117, -6)}) {
        EXPECT_TRUE(hasCorner(corners, p)) << p.x << ", " << p.y;
    }
}

TEST_F(Footprint, ABoxShorterThanTheWallIsLengthenedAndWithoutItsRoofNoneIsMade)
{
    dormer->setAxis(pvector(Location2(100, 0), Vector2(0.0, -1.0, 3.0)));
    {
        ReportWatch watch;
        EXPECT_EQ(dormer->makeDormerFootprint(*host, wall, 3.0, Location2(100, -50)), nullptr);
        EXPECT_EQ(watch.count("dormRoof != NULL"), 1);
        EXPECT_EQ(dormer->getDormPlane(0), nullptr);
    }
    // The box was lengthened to the wall's thickness all the same.
    EXPECT_NEAR(dormer->getLength(), 6.01, 1e-12);
    EXPECT_NEAR(dormer->getAxis().getVector().dy, -1.0, 1e-12);
    // Without a wall the inset counts.
    dormer->setAxis(pvector(Location2(100, 0), Vector2(0.0, -1.0, 3.0)));
    dormer->setDormPlane(gablePlane(), 1);
    ASSERT_NE(dormer->makeDormerFootprint(*host, nullptr, 3.5, Location2(100, -50)), nullptr);
    EXPECT_NEAR(dormer->getLength(), 3.51, 1e-12);
}

TEST_F(Footprint, TheEdgeFacingTheHostRunsDownItAndEndsFarthestUp)
{
    dormer->setDormPlane(gablePlane(), 1);
    polyLineS free;
    EXPECT_EQ(dormer->findEdgeFacingHost(free), -1) << "no footprint yet";
    ASSERT_NE(dormer->makeDormerFootprint(*host, wall, 3.0, Location2(100, -50)), nullptr);
    EXPECT_EQ(dormer->findEdgeFacingHost(free), -1) << "no edges";
    // A free outline: edges against the baseline's direction (-x) count.
    const pvector edges[] = {pvector(Location2(50, -10), Location2(40, -10)),
                             pvector(Location2(50, -30), Location2(40, -30)),
                             pvector(Location2(0, -80), Location2(10, -80)),
                             pvector(Location2(40, -90), Location2(40, -95))};
    free.setFromSegments(edges, 4);
    EXPECT_EQ(dormer->findEdgeFacingHost(free), 1);
}

TEST_F(Footprint, TheFrontIsBroughtOutToTheWallsOuterFaceAndStepsRoundItsEnds)
{
    dormer->setDormPlane(gablePlane(), 1);
    Roof* made = dormer->makeDormerFootprint(*host, wall, 3.0, Location2(100, -50));
    ASSERT_NE(made, nullptr);
    // Without a host wall nothing changes.
    dormer->fitFootprintToWall(3.0);
    EXPECT_EQ(made->numEdges(), 5);
    // A wall dormer: its side walls end in the wall.
    Wall* right = house.branch(wall, {80, 0}, {80, -60});
    Wall* left = house.branch(wall, {120, 0}, {120, -60});
    dormer->setDormWall(right, dormerBox::kRightWall);
    dormer->setDormWall(left, dormerBox::kLeftWall);
    ASSERT_EQ(dormer->findHostWall(nullptr, false), wall);
    dormer->fitFootprintToWall(3.0);
    const std::vector<Location2> corners = cornersOf(*made);
    ASSERT_EQ(corners.size(), 9u);
    // The front on the wall's outer face (y 0), 3 in wider on each side over
    // the wall's depth, then the old outline.
    const std::vector<Location2> expected = {{120, 0},  {80, 0},   {80, -6},   {83, -6}, {83, -33},
                                             {100, -50}, {117, -33}, {117, -6}, {120, -6}};
    for (const Location2& p : expected) {
        EXPECT_TRUE(hasCorner(corners, p)) << p.x << ", " << p.y;
    }
    EXPECT_EQ(made->getContainer(), host);
    EXPECT_EQ(dormer->getDormPlane(0), made);
    // An eyebrow's footprint is left alone.
    dormer->setRoofType(dormerBox::kEyebrow);
    dormer->fitFootprintToWall(3.0);
    EXPECT_EQ(made->numEdges(), 9);
}
