// Terrain lines: their plan outline, the part between two of their points
// and their pieces across a boundary.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "terrain/TerrainPolyline.h"

namespace {

using TerrainSpace::TerrainPolyline;

// The order of the points is the line's direction, which the tests of parts and pieces rely on. A
// single point gives a line without segments, used below for the degenerate cases.
TerrainPolyline lineThrough(std::vector<Location3> points)
{
    TerrainPolyline line;
    for (const Location3& p : points) {
        line.append(p);
    }
    return line;
}

std::vector<Location3> pointsOf(const TerrainPolyline& line)
{
    return line.getPoints();
}

// Compares all three coordinates, each within 1e-9, because cut points carry interpolated values
// that need not be bit-exact.
bool same(const Location3& a, const Location3& b)
{
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

TEST(TerrainPolylineParts, ThePartBetweenTwoPointsWalksFromTheFirstToTheSecond)
{
    const TerrainPolyline line = lineThrough({{0, 0, 0}, {100, 0, 10}, {100, 100, 20}});
    TerrainPolyline part;
    // The heights of the two query points play no part: both are 0 here, yet the part takes its
    // heights from the line. Half way along the first segment gives 5, and 40 of 100 along the
    // second gives 10 + 0.4 * 10 = 14.
    ASSERT_TRUE(line.partBetween(Location3(50, 0, 0), Location3(100, 40, 0), part));
    ASSERT_EQ(part.size(), 3);
    EXPECT_TRUE(same(part.getPoint(0), Location3(50, 0, 5)));
    EXPECT_TRUE(same(part.getPoint(1), Location3(100, 0, 10)));
    EXPECT_TRUE(same(part.getPoint(2), Location3(100, 40, 14)));
    // Backwards: the same vertex, walked the other way.
    ASSERT_TRUE(line.partBetween(Location3(100, 40, 0), Location3(50, 0, 0), part));
    ASSERT_EQ(part.size(), 3);
    EXPECT_TRUE(same(part.getPoint(0), Location3(100, 40, 14)));
    EXPECT_TRUE(same(part.getPoint(1), Location3(100, 0, 10)));
    EXPECT_TRUE(same(part.getPoint(2), Location3(50, 0, 5)));
    // Within one segment, and a point 0.0009 off the line still on it.
    ASSERT_TRUE(line.partBetween(Location3(10, 0.0009, 0), Location3(20, 0, 0), part));
    // Both ends lie on the first segment, so no vertex comes between them.
    EXPECT_EQ(part.size(), 2);
    // 0.0011 off (more than 1e-6 squared) is not on it.
    EXPECT_FALSE(line.partBetween(Location3(10, 0.0011, 0), Location3(20, 0, 0), part));
    // The same object held two points from the call before, so a failed call must also empty its
    // output.
    EXPECT_TRUE(part.empty());
}

TEST(TerrainPolylineParts, ALineIsCutWhereItCrossesTheBoundary)
{
    polyLineS square;
    square.setFromPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, true);
    // Across: outside, inside, outside.
    const TerrainPolyline across = lineThrough({{-10, 50, 0}, {110, 50, 12}});
    // The line climbs 12 over a length of 120, or 0.1 per unit, so the cuts at x = 0 and x = 100
    // get heights 1 and 11. Neighbouring pieces both hold the cut point, which leaves no gap
    // between them.
    const std::vector<TerrainPolyline> pieces = across.split(square);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_TRUE(same(pieces[0].getPoint(0), Location3(-10, 50, 0)));
    EXPECT_TRUE(same(pieces[0].getPoint(1), Location3(0, 50, 1)));
    EXPECT_TRUE(same(pieces[1].getPoint(0), Location3(0, 50, 1)));
    EXPECT_TRUE(same(pieces[1].getPoint(1), Location3(100, 50, 11)));
    EXPECT_TRUE(same(pieces[2].getPoint(1), Location3(110, 50, 12)));
    // A crossing at a vertex of the line leaves no empty piece.
    const TerrainPolyline atVertex = lineThrough({{50, 50, 0}, {100, 50, 0}, {150, 50, 0}});
    const std::vector<TerrainPolyline> two = atVertex.split(square);
    ASSERT_EQ(two.size(), 2u);
    // The vertex at x = 100 ends the first piece and starts the second, without being doubled in
    // either.
    EXPECT_EQ(two[0].size(), 2);
    EXPECT_EQ(two[1].size(), 2);
    EXPECT_TRUE(same(two[1].getPoint(0), Location3(100, 50, 0)));
    // Nothing crosses: one piece, the line itself.
    const TerrainPolyline inside = lineThrough({{10, 10, 1}, {20, 20, 2}, {30, 10, 3}});
    const std::vector<TerrainPolyline> whole = inside.split(square);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(pointsOf(whole[0]).size(), 3u);
    // With no segment there is no piece at all, unlike the uncrossed line above, which comes back
    // whole.
    EXPECT_TRUE(lineThrough({{1, 1, 1}}).split(square).empty());
}

TEST(TerrainPolylineParts, ThePlanOutlineAndTheBox)
{
    const TerrainPolyline line = lineThrough({{0, 0, 3}, {40, 10, -2}, {20, 30, 7}});
    const std::unique_ptr<polyLineS> outline = line.toPolyLine();
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(outline->isClosed());
    // Three points give two edges, since an open outline has no edge back to the start.
    ASSERT_EQ(outline->getEdges().size(), 2u);
    EXPECT_EQ(outline->getEdges()[1]->getEndPoint(ENDV).x, 20.0);
    EXPECT_EQ(lineThrough({{1, 1, 1}}).toPolyLine(), nullptr);
    const TerrainSpace::TerrainBox box = line.getBox();
    EXPECT_EQ(box.xFrom, 0.0);
    EXPECT_EQ(box.xTo, 40.0);
    EXPECT_EQ(box.yTo, 30.0);
    // The lowest height belongs to the middle point, so the box must look at every point and not
    // just the ends.
    EXPECT_EQ(box.zFrom, -2.0);
    EXPECT_EQ(box.zTo, 7.0);
}

} // namespace
