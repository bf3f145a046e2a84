/*
 * Checks boolean operations on regions, each made of an outline ring and hole rings, with plain
 * squares whose results can be worked out by hand. The helpers build counter-clockwise rectangles,
 * wrap them as regions and measure what combine returns. Since rings carry signed area, outlines
 * coming out positive and holes negative, one sum gives the net area of a region. Vertex counts
 * are checked beside the areas because an area alone would not show leftover points on a straight
 * side. An empty result still goes with a true return, so the tests check the two separately.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cad/PolygonBoolean.h"

using polygonBoolean::combine;
using polygonBoolean::doubleSignedArea;
using polygonBoolean::Operation;
using polygonBoolean::Region;
using polygonBoolean::Ring;

namespace {

// The corners run counter-clockwise with y up, which gives a positive signed area.
Ring rectangleInPolygonBoolean(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Both rings are taken by value and moved into the region, so a named ring passed in, such as the
// flat one below, stays usable by the caller.
Region region(Ring outline, std::vector<Ring> holes = {})
{
    return Region{std::move(outline), std::move(holes)};
}

double area(const Ring& ring)
{
    return doubleSignedArea(ring) / 2.0;
}

// The net area of a region: outline less its holes.
double netArea(const Region& r)
{
    // Hole areas are negative already, so they are added: an outline of 100 with a hole of -9
    // gives 91.
    double sum = area(r.outline);
    for (const Ring& hole : r.holes) {
        sum += area(hole);
    }
    return sum;
}

// Looks for the point anywhere in the ring, so a test does not depend on which vertex the result
// starts with. The tolerance applies to x and y separately.
bool hasVertex(const Ring& ring, double x, double y)
{
    for (const Location2& p : ring) {
        if (std::fabs(p.x - x) < 1e-9 && std::fabs(p.y - y) < 1e-9) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(PolygonBooleanRings, DifferenceWithInnerSquareMakesAHole)
{
    std::vector<Region> result;
    ASSERT_TRUE(combine({region(rectangleInPolygonBoolean(0, 0, 10, 10))}, {region(rectangleInPolygonBoolean(3, 3, 6, 6))}, Operation::subtract,
                        result));
    ASSERT_EQ(result.size(), 1u);
    // The inner square touches no side, so the outline keeps its four corners.
    EXPECT_EQ(result[0].outline.size(), 4u);
    EXPECT_NEAR(area(result[0].outline), 100.0, 1e-9);
    ASSERT_EQ(result[0].holes.size(), 1u);
    EXPECT_NEAR(area(result[0].holes[0]), -9.0, 1e-9); // holes run clockwise
    EXPECT_TRUE(hasVertex(result[0].holes[0], 3, 3));
    EXPECT_TRUE(hasVertex(result[0].holes[0], 6, 6));
}

TEST(PolygonBooleanRings, DifferenceByACoveringSquareIsEmpty)
{
    // The list starts with a region in it, which shows that combine replaces the contents and does
    // not append.
    std::vector<Region> result{region(rectangleInPolygonBoolean(0, 0, 1, 1))};
    ASSERT_TRUE(combine({region(rectangleInPolygonBoolean(0, 0, 10, 10))}, {region(rectangleInPolygonBoolean(-1, -1, 11, 11))}, Operation::subtract,
                        result));
    EXPECT_TRUE(result.empty());
}

TEST(PolygonBooleanRings, DifferenceCuttingACornerKeepsAnLShape)
{
    std::vector<Region> result;
    ASSERT_TRUE(combine({region(rectangleInPolygonBoolean(0, 0, 10, 10))}, {region(rectangleInPolygonBoolean(5, 5, 15, 15))}, Operation::subtract,
                        result));
    ASSERT_EQ(result.size(), 1u);
    // The six corners are (0,0), (10,0), (10,5), (5,5), (5,10) and (0,10). The cut takes away the
    // shared 5 by 5 square, which leaves 75.
    EXPECT_EQ(result[0].outline.size(), 6u);
    EXPECT_NEAR(area(result[0].outline), 75.0, 1e-9);
    EXPECT_TRUE(hasVertex(result[0].outline, 5, 5));
    EXPECT_TRUE(result[0].holes.empty());
}

TEST(PolygonBooleanRings, ClockwiseInputCountsLikeCounterClockwise)
{
    Ring clockwise = rectangleInPolygonBoolean(0, 0, 10, 10);
    // Reversed, the ring has area -100. Its direction must not turn it into a hole, and the shared
    // square still comes out positive at 25.
    std::reverse(clockwise.begin(), clockwise.end());
    std::vector<Region> result;
    ASSERT_TRUE(combine({region(clockwise)}, {region(rectangleInPolygonBoolean(5, 5, 15, 15))}, Operation::intersect, result));
    ASSERT_EQ(result.size(), 1u);
    EXPECT_NEAR(area(result[0].outline), 25.0, 1e-9);
}

// Shared borders have no area, so neither a common side nor a common corner may leave a flat
// region behind.
TEST(PolygonBooleanRings, IntersectionOfSquaresSharingAnEdgeOrCornerIsEmpty)
{
    std::vector<Region> result;
    ASSERT_TRUE(combine({region(rectangleInPolygonBoolean(0, 0, 10, 10))}, {region(rectangleInPolygonBoolean(10, 0, 20, 10))}, Operation::intersect,
                        result));
    EXPECT_TRUE(result.empty());
    ASSERT_TRUE(combine({region(rectangleInPolygonBoolean(0, 0, 10, 10))}, {region(rectangleInPolygonBoolean(10, 10, 20, 20))}, Operation::intersect,
                        result));
    EXPECT_TRUE(result.empty());
}

TEST(PolygonBooleanRings, UnionOfOverlappingSquaresIsOneOutline)
{
    std::vector<Region> result;
    ASSERT_TRUE(
        combine({region(rectangleInPolygonBoolean(0, 0, 10, 10))}, {region(rectangleInPolygonBoolean(5, 5, 15, 15))}, Operation::unite, result));
    ASSERT_EQ(result.size(), 1u);
    // Each square keeps three of its corners, and the two crossings at (10,5) and (5,10) make
    // eight. The area is 100 + 100 - 25.
    EXPECT_EQ(result[0].outline.size(), 8u);
    EXPECT_NEAR(area(result[0].outline), 175.0, 1e-9);
    EXPECT_TRUE(result[0].holes.empty());
}

TEST(PolygonBooleanRings, UnionOfSquaresSharingAnEdgeMergesTheEdge)
{
    std::vector<Region> result;
    ASSERT_TRUE(
        combine({region(rectangleInPolygonBoolean(0, 0, 10, 10))}, {region(rectangleInPolygonBoolean(10, 0, 20, 10))}, Operation::unite, result));
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].outline.size(), 4u); // no vertices left in the middle of the long sides
    EXPECT_NEAR(area(result[0].outline), 200.0, 1e-9);
}

TEST(PolygonBooleanRings, UnionOfARingOfRectanglesHasAHole)
{
    // The two bars of one list and the two of the other overlap in 2 by 2 corners and together
    // frame the opening from (2,2) to (8,8), a hole of 36.
    const std::vector<Region> first{region(rectangleInPolygonBoolean(0, 0, 10, 2)), region(rectangleInPolygonBoolean(0, 8, 10, 10))};
    const std::vector<Region> second{region(rectangleInPolygonBoolean(0, 0, 2, 10)), region(rectangleInPolygonBoolean(8, 0, 10, 10))};
    std::vector<Region> result;
    ASSERT_TRUE(combine(first, second, Operation::unite, result));
    ASSERT_EQ(result.size(), 1u);
    EXPECT_NEAR(area(result[0].outline), 100.0, 1e-9);
    ASSERT_EQ(result[0].holes.size(), 1u);
    EXPECT_NEAR(area(result[0].holes[0]), -36.0, 1e-9);
}

TEST(PolygonBooleanRings, DisjointUnionGivesBothLargestFirst)
{
    std::vector<Region> result;
    ASSERT_TRUE(
        combine({region(rectangleInPolygonBoolean(0, 0, 1, 1))}, {region(rectangleInPolygonBoolean(5, 5, 8, 8))}, Operation::unite, result));
    // The smaller square is given first but must come second, so the order comes from the area and
    // not from the input.
    ASSERT_EQ(result.size(), 2u);
    EXPECT_NEAR(area(result[0].outline), 9.0, 1e-9);
    EXPECT_NEAR(area(result[1].outline), 1.0, 1e-9);
}

TEST(PolygonBooleanRings, SubtractingSeveralOverlappingRegions)
{
    // Two overlapping holes cut from a square with an existing hole.
    const Region outline = region(rectangleInPolygonBoolean(0, 0, 20, 20), {rectangleInPolygonBoolean(15, 15, 18, 18)});
    const std::vector<Region> holes{region(rectangleInPolygonBoolean(2, 2, 8, 8)), region(rectangleInPolygonBoolean(5, 5, 11, 11))};
    std::vector<Region> result;
    ASSERT_TRUE(combine({outline}, holes, Operation::subtract, result));
    ASSERT_EQ(result.size(), 1u);
    // The two cuts overlap from (5,5) to (8,8) and join into one hole of 36 + 36 - 9 = 63. The
    // earlier hole of 9 lies apart from them, so two holes remain and the net area is 328.
    EXPECT_EQ(result[0].holes.size(), 2u);
    EXPECT_NEAR(netArea(result[0]), 400.0 - 9.0 - (36.0 + 36.0 - 9.0), 1e-9);
}

TEST(PolygonBooleanRings, DegenerateRingsAreLeftOut)
{
    std::vector<Region> result;
    // Three points on one line enclose nothing, so this ring takes nothing away as the second
    // operand and yields nothing as the first.
    const Ring flat{{0, 0}, {5, 0}, {10, 0}};
    ASSERT_TRUE(combine({region(rectangleInPolygonBoolean(0, 0, 10, 10))}, {region(flat)}, Operation::subtract, result));
    ASSERT_EQ(result.size(), 1u);
    EXPECT_NEAR(area(result[0].outline), 100.0, 1e-9);
    ASSERT_TRUE(combine({region(flat)}, {region(rectangleInPolygonBoolean(0, 0, 10, 10))}, Operation::intersect, result));
    EXPECT_TRUE(result.empty());
}

TEST(PolygonBooleanRings, OverlappingHolesOfOneRegionCountOnce)
{
    // The holes overlap each other and one reaches out of the outline.
    const Region holed = region(rectangleInPolygonBoolean(0, 0, 10, 10), {rectangleInPolygonBoolean(2, 2, 6, 6), rectangleInPolygonBoolean(4, 4, 8, 8),
                                                           rectangleInPolygonBoolean(9, 4, 12, 6)});
    std::vector<Region> result;
    // The other square covers the whole region, so the intersection changes nothing but the form
    // in which the region is described.
    ASSERT_TRUE(combine({holed}, {region(rectangleInPolygonBoolean(-5, -5, 15, 15))}, Operation::intersect, result));
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].holes.size(), 1u);
    EXPECT_EQ(result[0].outline.size(), 8u); // the notch cut by the third hole
    // The first two holes cover 16 + 16 - 4 = 28. Of the third, the strip from x = 9 to 10 and y =
    // 4 to 6 lies inside the outline and takes 2, so 70 is left.
    EXPECT_NEAR(netArea(result[0]), 100.0 - (16.0 + 16.0 - 4.0) - 2.0, 1e-9);
}
