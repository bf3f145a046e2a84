// Roof plane edges fitted to the walls under them: an edge of the plane on
// a wall's first side that lies along one face moves onto the other, its
// neighbours following, cut first at the far face of a wall meeting it
// square; walls without the setting, curved walls and walls without planes
// on both sides change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "roof/Roof.h"
#include "roof/RoofWallFit.h"
#include "rooms/WallPlanFixture.h"
#include "wall/Wall.h"
#include "RoofTestPlanes.h"

namespace {

using roof_test::planeOver;

struct RoofWallFit : ::testing::Test, rooms_test::WallPlan {
    Roof* add(Roof* plane)
    {
        floor->getPicture().addObject(plane, -1, 0);
        plane->setDocument(document);
        return plane;
    }
    // The y of the wall's face on the side: the wall runs along +x, so its
    // right normal points to -y.
    static double faceY(const Wall& wall, int16_t side) { return -wall.getLayerLineOffset(side, 100, 0); }
    // A plane rising along x over the band between the two heights, from
    // x0 to x1, its corners clockwise.
    Roof* band(double x0, double x1, double y0, double y1)
    {
        const double low = std::min(y0, y1);
        const double high = std::max(y0, y1);
        return add(planeOver({{x0, low}, {x0, high}, {x1, high}, {x1, low}}, {x0, high}, {x0, low}, 30.0, 96.0));
    }
    // The plane's edge lying along the height, or null.
    static const Line* edgeAlong(const Roof& plane, double y)
    {
        for (const Line* edge : plane.getEdges()) {
            if (std::fabs(edge->getStart().y - y) < 1e-6 && std::fabs(edge->getEndPoint(ENDV).y - y) < 1e-6 &&
                edge->getLength() > 1.0) {
                return edge;
            }
        }
        return nullptr;
    }
    static std::vector<Location2> corners(const Roof& plane)
    {
        std::vector<Location2> found;
        for (const Line* edge : plane.getEdges()) {
            found.push_back(edge->getStart());
        }
        return found;
    }
};

// The outline runs round without a gap.
void expectOutlineWithoutGaps(const Roof& plane)
{
    const std::vector<Line*> edges = plane.getEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        const Location2 end = edges[i]->getEndPoint(ENDV);
        const Location2 next = edges[(i + 1) % edges.size()]->getStart();
        EXPECT_LT(end.distanceTo(next), 1e-6) << "a gap after edge " << i;
    }
}

} // namespace

TEST_F(RoofWallFit, AnEdgeAlongTheFirstFaceEndsOnTheOtherWithItsNeighboursFollowing)
{
    Wall* wall = this->wall({0, 0}, {240, 0});
    ASSERT_NE(wall, nullptr);
    wall->setFitsRoofEdges(true);
    const double y0 = faceY(*wall, 0);
    const double y1 = faceY(*wall, 1);
    ASSERT_NEAR(std::fabs(y0 - y1), wall->getThickness(), 1e-9);
    // The plane over side 0 reaches the side-0 face; another covers side 1.
    Roof* first = band(0, 240, y0, y0 + (y0 - y1) * 20.0);
    band(0, 240, y1, y1 - (y0 - y1) * 20.0);
    ASSERT_NE(edgeAlong(*first, y0), nullptr);

    EXPECT_EQ(roof_wall_fit::fitRoofEdgesToWalls(document), 1);
    EXPECT_EQ(edgeAlong(*first, y0), nullptr) << "the edge stayed on the first face";
    const Line* moved = edgeAlong(*first, y1);
    ASSERT_NE(moved, nullptr) << "the edge is not on the other face";
    EXPECT_NEAR(moved->getLength(), 240.0, 1e-6);
    EXPECT_EQ(first->numEdges(), 4);
    expectOutlineWithoutGaps(*first);
}

TEST_F(RoofWallFit, AWallWithoutASideCoveredCurvedOrNotSetChangesNothing)
{
    // Nothing over side 1.
    Wall* alone = wall({0, 0}, {240, 0});
    alone->setFitsRoofEdges(true);
    Roof* first = band(0, 240, faceY(*alone, 0), faceY(*alone, 0) * 21.0);
    const std::vector<Location2> before = corners(*first);
    EXPECT_EQ(roof_wall_fit::fitRoofEdgesToWalls(document), 0);
    EXPECT_EQ(corners(*first), before);

    // Both sides covered but the wall not set.
    Roof* second = band(0, 240, faceY(*alone, 1), faceY(*alone, 1) * 21.0);
    alone->setFitsRoofEdges(false);
    EXPECT_EQ(roof_wall_fit::fitRoofEdgesToWalls(document), 0);
    EXPECT_EQ(corners(*first), before);
    // Set, it moves.
    alone->setFitsRoofEdges(true);
    EXPECT_EQ(roof_wall_fit::fitRoofEdgesToWalls(document), 1);
    EXPECT_NE(corners(*first), before);
    (void)second;
}

TEST_F(RoofWallFit, ACurvedWallChangesNothing)
{
    Wall* curved = arcWall({0, 0}, {240, 0}, {120, -400});
    ASSERT_NE(curved, nullptr);
    ASSERT_TRUE(curved->isCurved());
    curved->setFitsRoofEdges(true);
    Roof* first = band(0, 240, 3.0, 60.0);
    band(0, 240, -3.0, -60.0);
    const std::vector<Location2> before = corners(*first);
    EXPECT_FALSE(roof_wall_fit::fitRoofEdgesOver(*curved, document));
    EXPECT_EQ(corners(*first), before);
}

TEST_F(RoofWallFit, AnEdgeRunningPastASquareWallIsCutAtItsFarFaceAndThePartOverTheWallMoves)
{
    Wall* wall = this->wall({0, 0}, {240, 0});
    Wall* square = this->wall({240, 0}, {240, 120});
    ASSERT_NE(square, nullptr);
    wall->setFitsRoofEdges(true);
    const double y0 = faceY(*wall, 0);
    const double y1 = faceY(*wall, 1);
    // The square wall's far face, past the joint: the larger x of its two.
    const double farX = 240.0 + std::max(std::fabs(square->getLayerLineOffset(0, 100, 0)),
                                         std::fabs(square->getLayerLineOffset(1, 100, 0)));
    // The first plane runs 60 past the corner.
    Roof* first = band(0, 300, y0, y0 + (y0 - y1) * 20.0);
    band(0, 240, y1, y1 - (y0 - y1) * 20.0);

    EXPECT_TRUE(roof_wall_fit::fitRoofEdgesOver(*wall, document));
    expectOutlineWithoutGaps(*first);
    // Over the wall, from x 0 to the far face, the edge lies on the other
    // face; past the far face it stays on the first.
    const Line* moved = edgeAlong(*first, y1);
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(std::min(moved->getStart().x, moved->getEndPoint(ENDV).x), 0.0, 1e-6);
    EXPECT_NEAR(std::max(moved->getStart().x, moved->getEndPoint(ENDV).x), farX, 1e-6);
    const Line* kept = edgeAlong(*first, y0);
    ASSERT_NE(kept, nullptr) << "the part past the square wall moved too";
    EXPECT_NEAR(std::min(kept->getStart().x, kept->getEndPoint(ENDV).x), farX, 1e-6);
    EXPECT_NEAR(std::max(kept->getStart().x, kept->getEndPoint(ENDV).x), 300.0, 1e-6);
    // A new edge joins the two at the cut, across the wall.
    EXPECT_EQ(first->numEdges(), 6);
}

// The 0.7 rule: an edge over more than half the wall but covering 0.7 or
// less of the shorter of itself and the wall stays where it is; a little
// longer over the wall, it moves.
TEST_F(RoofWallFit, AnEdgeCoveringSeventyPercentOrLessOfTheShorterStays)
{
    Wall* wall = this->wall({0, 0}, {240, 0});
    wall->setFitsRoofEdges(true);
    const double y0 = faceY(*wall, 0);
    const double y1 = faceY(*wall, 1);
    band(0, 240, y1, y1 - (y0 - y1) * 20.0);
    // From x 100 to 310: 140 over the wall, 0.7 of 210 is 147.
    Roof* first = band(100, 310, y0, y0 + (y0 - y1) * 20.0);
    const std::vector<Location2> before = corners(*first);
    EXPECT_FALSE(roof_wall_fit::fitRoofEdgesOver(*wall, document));
    EXPECT_EQ(corners(*first), before);
    floor->getPicture().removeObject(first, 0);
    delete first;
    // From x 100 to 290: 140 over the wall, 0.7 of 190 is 133.
    Roof* moving = band(100, 290, y0, y0 + (y0 - y1) * 20.0);
    EXPECT_TRUE(roof_wall_fit::fitRoofEdgesOver(*wall, document));
    EXPECT_NE(edgeAlong(*moving, y1), nullptr);
}
