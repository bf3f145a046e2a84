// The terrain's triangulated surface: what a refined triangulation of random
// points looks like (empty circles, outline edges, sizes), which outline
// points it takes, crossings, boundary loops and the ground contact of a
// segment; the triangle tree's placement by circles.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "common/ReportWatch.h"
#include "terrain/TBspTree.h"
#include "terrain/TerrainSurface.h"
#include "terrain/TreeCursor.h"

namespace {

using TerrainSpace::TerrainBox;
using TerrainSpace::TerrainLoop;
using TerrainSpace::TerrainPolygon;
using TerrainSpace::TerrainSurface;
using TerrainSpace::TerrainTriangle;
using TerrainSpace::TreeCursor;

// Corners are listed once each, with no repeat of the first at the end. The closed flag alone
// stands for the side from the last corner back to the first.
TerrainPolygon polygon(std::vector<Location3> points, bool closed)
{
    TerrainPolygon p;
    p.getVertices() = std::move(points);
    p.setClosed(closed);
    return p;
}

// The corners run counter-clockwise when x0 < x1 and y0 < y1, all at height 0. Outlines, holes and
// islands are all built this way, so any difference in turning between result loops comes from the
// surface and not from the input.
TerrainPolygon siteSquare(double x0, double y0, double x1, double y1)
{
    return polygon({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, true);
}

// Collects pointers into the surface's own tree. They stay with the surface and must not be
// deleted or kept past its next triangulation.
std::vector<TerrainTriangle*> triangles(const TerrainSurface& surface)
{
    std::vector<TerrainTriangle*> out;
    TreeCursor<TerrainTriangle> cursor{surface.getTriangleTree().getRootSlot()};
    for (TerrainTriangle* t = cursor.first(); t != nullptr; t = cursor.next()) {
        out.push_back(t);
    }
    return out;
}

// The stored points include more than the samples: corners of outlines and the points where
// outlines are cut are found in the same tree.
std::vector<Location3*> points(const TerrainSurface& surface)
{
    std::vector<Location3*> out;
    TreeCursor<Location3> cursor{surface.getPointTree().getRootSlot()};
    for (Location3* p = cursor.first(); p != nullptr; p = cursor.next()) {
        out.push_back(p);
    }
    return out;
}

// Twice the signed plan area of a, b, c, with z left out. It is positive when c lies left of the
// direction from a to b: (0, 0), (10, 0), (0, 10) gives 10 * 10 - 0 * 0 = 100.
double cross(const Location3& a, const Location3& b, const Location3& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Whether the two segments cross at a point inside both (not at an end and
// not along each other).
bool crossProperly(const Location3& a, const Location3& b, const Location3& c, const Location3& d)
{
    // A cross product grows with the product of two lengths, so the tolerance does too. For sides
    // of 100 along x and 90 along y it is 1e-9 * 100 * 90 = 9e-6.
    const double scale = 1e-9 * (std::fabs(b.x - a.x) + std::fabs(b.y - a.y)) * (std::fabs(d.x - c.x) + std::fabs(d.y - c.y));
    const double s1 = cross(a, b, c), s2 = cross(a, b, d), s3 = cross(c, d, a), s4 = cross(c, d, b);
    // Each segment must have the other's ends clearly on opposite sides. The diagonals (0, 0)-(10,
    // 10) and (0, 10)-(10, 0) give 100, -100, -100, 100 and cross. A shared end gives a value near
    // 0, which passes neither threshold, so triangles that merely touch an outline edge are not
    // counted.
    return ((s1 > scale && s2 < -scale) || (s1 < -scale && s2 > scale)) &&
           ((s3 > scale && s4 < -scale) || (s3 < -scale && s4 > scale));
}

TEST(TerrainSurfaceBuild, ARefinedSurfaceOfRandomPointsIsDelaunayAndKeepsItsOutlineEdges)
{
    // The seed fixes the engine's sequence, but how the distributions turn it into numbers is left
    // to the standard library. The checks below therefore test properties of the surface and not
    // exact triangle counts or positions.
    std::mt19937 random(20261229);
    // Samples stay at least 1 away from the sides of the 1000 by 1000 perimeter, so none falls on
    // or outside it.
    std::uniform_real_distribution<double> coordinate(1.0, 999.0);
    std::uniform_real_distribution<double> height(-20.0, 80.0);
    TerrainSurface surface(nullptr);
    surface.setTriangleSize(90.0);
    surface.setPerimeter(siteSquare(0, 0, 1000, 1000), true);
    for (int i = 0; i < 400; ++i) {
        surface.addSamplePoint(Location3(coordinate(random), coordinate(random), height(random)));
    }
    // An elevation line and a break side across the points.
    surface.addPolygon(polygon({{100, 130, 12}, {870, 640, 30}, {300, 910, 5}}, false),
                       TerrainSurface::kOutlineElevationLine);
    surface.addPolygon(polygon({{50, 800, 0}, {950, 220, 0}}, false), TerrainSurface::kOutlineBreakSide);
    const testing_support::ReportWatch watch(true);
    surface.triangulate(false);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(watch.added().empty()) << watch.added().front().text;
    EXPECT_FALSE(surface.wasCapped());

    const std::vector<TerrainTriangle*> all = triangles(surface);
    const std::vector<Location3*> stored = points(surface);
    // Stops the test before the loops below could pass on an empty or tiny list. A triangulation
    // with 400 points in its interior has about twice as many triangles, so the bound is a loose
    // one.
    ASSERT_GT(all.size(), 400u);
    EXPECT_EQ(int32_t(all.size()), surface.getTriangleCount());
    double area = 0.0;
    for (const TerrainTriangle* t : all) {
        area += t->area2D();
        // One sign for all means that every triangle turns the same way and none has collapsed to
        // a line. The area sum below relies on it, since folded triangles could otherwise hide in
        // the total.
        EXPECT_GT(t->signedArea2(), 0.0);
        EXPECT_LE(t->longestEdgeLength(), 90.0);
        for (const Location3* p : stored) {
            // The triangle's own corners are among the stored points and lie on the circle itself,
            // where rounding can put them a hair inside. The relative margin allows for that: 5e-8
            // for a radius of 50.
            const double d = std::hypot(p->x - t->centreX, p->y - t->centreY);
            ASSERT_GE(d, t->radius * (1.0 - 1e-9)) << "a point inside a triangle's circle";
        }
        for (int i = 0; i < 3; ++i) {
            // Neighbour i lies across the side from vertex i to vertex i + 1, and i = 2 wraps
            // round to vertex 0. A null neighbour means an outer side. Otherwise the other
            // triangle must have the same two corners as a side and must link back; a one-way link
            // would mislead any walk from triangle to triangle.
            const TerrainTriangle* n = t->neighbours[i];
            if (n != nullptr) {
                EXPECT_GE(n->sideOf(t->vertices[i], t->vertices[(i + 1) % 3]), 0);
                EXPECT_TRUE(n->neighbours[0] == t || n->neighbours[1] == t || n->neighbours[2] == t);
            }
        }
    }
    // A gap would lower the sum below 1000 * 1000 and an overlap would raise it, so this one
    // number checks both.
    EXPECT_NEAR(area, 1.0e6, 1e-3) << "the triangles cover the perimeter once";
    // No triangle side cuts through an outline edge.
    int outlineEdges = 0;
    for (const TerrainPolygon& outline : surface.getOutlines()) {
        const auto& v = outline.getVertices();
        for (size_t i = 0; i + 1 < v.size(); ++i, ++outlineEdges) {
            for (const TerrainTriangle* t : all) {
                for (int k = 0; k < 3; ++k) {
                    ASSERT_FALSE(crossProperly(v[i], v[i + 1], *t->vertices[k], *t->vertices[(k + 1) % 3]))
                        << "outline edge " << i << " of kind " << outline.getTag();
                }
            }
        }
    }
    // The two added lines have three sides and the square has four, so more than 30 edges shows
    // that the outlines are held in short pieces. It also keeps the loop above from passing with
    // hardly anything to compare.
    EXPECT_GT(outlineEdges, 30);
}

// An empty perimeter and no samples must go through triangulate without trouble, and both height
// limits must then read as plain 0, not as the starting values of a search for extremes.
TEST(TerrainSurfaceBuild, WithoutPointsThereAreNoTrianglesAndNoHeights)
{
    TerrainSurface surface(nullptr);
    surface.setTriangleSize(36.0);
    surface.setPerimeter(TerrainPolygon(), true);
    surface.triangulate(false);
    EXPECT_EQ(surface.getTriangleCount(), 0);
    EXPECT_TRUE(triangles(surface).empty());
    EXPECT_EQ(surface.minPointHeight(), 0.0);
    EXPECT_EQ(surface.maxPointHeight(), 0.0);
}

TEST(TerrainSurfaceBuild, ATriangleWhoseLongestSideIsTheSizeIsNotSplit)
{
    const double diagonal = std::hypot(10.0, 10.0);
    // nextafter gives the largest double below the diagonal, so the two cases differ in the last
    // bit. Together they fix the comparison: a side equal to the size stays, a side longer by the
    // least amount is split. The unsplit 10 by 10 square is exactly two triangles, each with the
    // diagonal of about 14.142 as its longest side.
    for (const auto& [size, split] : {std::pair{diagonal, false}, std::pair{std::nextafter(diagonal, 0.0), true}}) {
        TerrainSurface surface(nullptr);
        surface.setTriangleSize(1000.0);
        // The corners are samples: no outline is cut into steps.
        surface.setPerimeter(siteSquare(-1, -1, 11, 11), false);
        for (const Location3& corner : {Location3(0, 0, 0), Location3(10, 0, 0), Location3(10, 10, 0), Location3(0, 10, 0)}) {
            surface.addSamplePoint(corner);
        }
        // The size under test is set only after the perimeter and samples went in under the size
        // of 1000, so it acts on the refinement in triangulate alone.
        surface.setTriangleSize(size);
        surface.triangulate(false);
        EXPECT_EQ(surface.getTriangleCount() > 2, split) << size;
        // The area is that of the 10 by 10 samples, not the 144 of the 12 by 12 perimeter: a
        // perimeter passed with false adds no corners of its own.
        EXPECT_NEAR(surface.planArea(), 100.0, 1e-9);
    }
}

TEST(TerrainSurfaceBuild, OutlinePointsOutsideThePerimeterOrInACutFootprintAreLeftOut)
{
    TerrainSurface surface(nullptr);
    // Longer than any line drawn here, so no outline is cut into steps and the points looked up
    // below are drawn corners or crossings.
    surface.setTriangleSize(3000.0);
    surface.setPerimeter(siteSquare(0, 0, 100, 100), true);
    // The footprint spans x 35 to 65 and y 40 to 60. The plain outline's corner (50, 50) and the
    // elevation line's corner (45, 55) both lie inside it, yet the two kinds are treated
    // differently below.
    surface.addPolygon(siteSquare(35, 40, 65, 60), TerrainSurface::kOutlineHole);
    // A plain outline from outside through the hole, and an elevation line
    // with a point in the hole.
    surface.addPolygon(polygon({{-30, 20, 0}, {20, 20, 0}, {50, 50, 0}, {80, 20, 0}}, false),
                       TerrainSurface::kOutlinePlain);
    surface.addPolygon(polygon({{10, 80, 7}, {45, 55, 9}, {90, 85, 3}}, false), TerrainSurface::kOutlineElevationLine);
    surface.triangulate(true);
    auto has = [&](double x, double y) { return surface.getPointTree().findPoint(x, y) != nullptr; };
    EXPECT_FALSE(has(-30, 20)) << "outside the perimeter";
    EXPECT_TRUE(has(20, 20));
    EXPECT_FALSE(has(50, 50)) << "inside the footprint";
    EXPECT_TRUE(has(80, 20));
    EXPECT_TRUE(has(45, 55)) << "an elevation line's point in the footprint";
    EXPECT_TRUE(has(0, 20)) << "where the outline enters the perimeter";
    // The elevation line keeps its first point's height.
    EXPECT_EQ(surface.getPointTree().findPoint(45, 55)->z, 7.0);
    // The heights drawn at the second and third corners, 9 and 3, give way to the first corner's
    // 7.
    EXPECT_EQ(surface.getPointTree().findPoint(90, 85)->z, 7.0);
    // Triangles inside the footprint are hidden.
    int hidden = 0;
    for (const TerrainTriangle* t : triangles(surface)) {
        // One inner point can speak for the whole triangle because the footprint's sides are
        // outlines, which no triangle straddles.
        const Location3 inside = t->interiorPoint();
        const bool inHole = inside.x > 35 && inside.x < 65 && inside.y > 40 && inside.y < 60;
        EXPECT_EQ((t->flags & TerrainTriangle::kHidden) != 0, inHole);
        hidden += inHole ? 1 : 0;
    }
    // Without this the loop would also pass if no triangle at all lay in the footprint.
    EXPECT_GT(hidden, 0);
}

// There is no call to triangulate here: the shared point must already be in both outlines once the
// second addPolygon returns.
TEST(TerrainSurfaceBuild, CrossingOutlinesShareAPointExceptTwoElevationLines)
{
    struct Case {
        int32_t first;
        int32_t second;
        bool shared;
    };
    for (const Case c : {Case{TerrainSurface::kOutlinePlain, TerrainSurface::kOutlinePlain, true},
                         Case{TerrainSurface::kOutlineElevationLine, TerrainSurface::kOutlineBreakSide, true},
                         Case{TerrainSurface::kOutlineElevationLine, TerrainSurface::kOutlineElevationLine, false}}) {
        TerrainSurface surface(nullptr);
        // With a size this large no side is cut into steps, so the vertex counts of 2 and 3 below
        // depend on the crossing alone.
        surface.setTriangleSize(3000.0);
        surface.setPerimeter(siteSquare(0, 0, 100, 100), false);
        surface.addPolygon(polygon({{10, 10, 0}, {90, 90, 8}}, false), c.first);
        surface.addPolygon(polygon({{10, 90, 0}, {90, 10, 0}}, false), c.second);
        const auto& outlines = surface.getOutlines();
        ASSERT_EQ(outlines.size(), 2u);
        for (const TerrainPolygon& outline : outlines) {
            ASSERT_EQ(outline.size(), c.shared ? 3 : 2);
            if (c.shared) {
                EXPECT_DOUBLE_EQ(outline.getVertex(1).x, 50.0);
                EXPECT_DOUBLE_EQ(outline.getVertex(1).y, 50.0);
            }
        }
        // The lines cross halfway along both, at (50, 50). The first rises from 0 to 8 and so has
        // 4 there, while the second is level at 0: the shared point is the same in plan, and each
        // outline keeps its own height. This holds in the elevation line case too, so before
        // triangulate such a line still has its drawn slope.
        if (c.shared) {
            EXPECT_DOUBLE_EQ(outlines[0].getVertex(1).z, 4.0) << "the height along the side it lies on";
            EXPECT_DOUBLE_EQ(outlines[1].getVertex(1).z, 0.0);
        }
    }
}

// Outline and hole go in turning the same way but come out turning opposite ways. Following either
// loop in its point order, the ground is on the right-hand side.
TEST(TerrainSurfaceBuild, AHoleGivesAClockwiseOuterAndACounterClockwiseInnerLoop)
{
    TerrainPolygon outline = siteSquare(0, 0, 100, 80);
    outline.setHoles({siteSquare(30, 30, 60, 50)});
    TerrainSurface surface(nullptr);
    surface.setTriangleSize(40.0);
    surface.setPerimeter(outline, true);
    surface.triangulate(false);
    std::vector<TerrainLoop> loops;
    surface.perimeterLoops(loops);
    ASSERT_EQ(loops.size(), 2u);
    // Shoelace sum: positive for a counter-clockwise loop, negative for a clockwise one. The
    // modulo adds the side from the last point to the first, so the loop's points need no repeated
    // end.
    auto signedArea = [](const TerrainLoop& loop) {
        double sum = 0.0;
        for (size_t i = 0; i < loop.points.size(); ++i) {
            const Location3& a = loop.points[i];
            const Location3& b = loop.points[(i + 1) % loop.points.size()];
            sum += a.x * b.y - b.x * a.y;
        }
        return sum / 2.0;
    };
    // The order of the loops is not relied on. The outer loop is known by the hole value -2, while
    // an inner loop holds the index of its hole, 0 for the single one here.
    const TerrainLoop& outer = loops[0].hole == -2 ? loops[0] : loops[1];
    const TerrainLoop& inner = loops[0].hole == -2 ? loops[1] : loops[0];
    EXPECT_TRUE(outer.closed);
    EXPECT_TRUE(inner.closed);
    EXPECT_NEAR(signedArea(outer), -8000.0, 1e-6) << "clockwise";
    EXPECT_NEAR(signedArea(inner), 600.0, 1e-6) << "counter-clockwise";
    EXPECT_EQ(inner.hole, 0);
    EXPECT_NEAR(surface.planArea(), 8000.0 - 600.0, 1e-6);
}

TEST(TerrainSurfaceBuild, ASegmentMeetsTheGroundWhereItFirstGoesBelowIt)
{
    // No perimeter, samples or triangulate call follow, so the ground heights come from the height
    // source alone.
    TerrainSurface surface(nullptr);
    surface.setTriangleSize(3.0);
    // Ground rising to the east: z = x / 10.
    surface.setHeightSource([](const Location3& p, bool) { return p.x / 10.0; });
    std::vector<Location3> hit;
    // The segment does pass through the ground, which is at 0.5 here, but a vertical segment is
    // refused before that counts and leaves the list empty.
    EXPECT_FALSE(surface.rayHit(Location3(5, 5, 10), Location3(5, 5, -10), hit)) << "no plan length";
    EXPECT_TRUE(hit.empty());
    // True does not by itself mean contact. At x = 100 the segment is at 40 and the ground at 10,
    // and the end point is still returned, so a caller that needs to know must compare heights.
    EXPECT_TRUE(surface.rayHit(Location3(0, 0, 50), Location3(100, 0, 40), hit));
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(hit[0].x, 100.0) << "above the ground all the way: its end";
    // Emptied so that the size check below counts the points of the next call alone.
    hit.clear();
    // From (0, 0, 10) falling 1 per unit: it meets z = x / 10 at x = 100 / 11.
    EXPECT_TRUE(surface.rayHit(Location3(0, 0, 10), Location3(40, 0, -30), hit));
    ASSERT_EQ(hit.size(), 1u);
    // Where 10 - x = x / 10, x is 100 / 11, about 9.09, and the height there is about 0.91.
    EXPECT_NEAR(hit[0].x, 100.0 / 11.0, 1e-9);
    EXPECT_NEAR(hit[0].z, 10.0 - 100.0 / 11.0, 1e-9);
}

TEST(TerrainSurfaceBuild, HeightsOfTheSurfaceComeFromItsTriangles)
{
    TerrainSurface surface(nullptr);
    surface.setTriangleSize(1000.0);
    surface.setPerimeter(siteSquare(-1, -1, 11, 11), false);
    // A tilted plane: z = 2x + 3y.
    for (const Location3& p : {Location3(0, 0, 0), Location3(10, 0, 20), Location3(10, 10, 50), Location3(0, 10, 30),
                               Location3(4, 6, 26)}) {
        surface.addSamplePoint(p);
    }
    // All five samples lie on one plane, so the expected heights and area do not depend on which
    // diagonals the triangulation picks.
    surface.triangulate(false);
    EXPECT_EQ(surface.minPointHeight(), 0.0);
    EXPECT_EQ(surface.maxPointHeight(), 50.0);
    // On the plane, 2 * 7 + 3 * 2 = 20; the z of 0 passed in plays no part.
    EXPECT_NEAR(surface.heightFor(Location3(7, 2, 0), true), 20.0, 1e-9);
    // With false the point's own z comes back, 5, and not the ground's 20.
    EXPECT_EQ(surface.heightFor(Location3(7, 2, 5), false), 5.0);
    // Beyond the samples there is no triangle to find, and the lookup answers null.
    EXPECT_EQ(surface.findTriangleAt(20, 20), nullptr);
    // The plan area of 100 is stretched by the plane's slope, sqrt(1 + 2 * 2 + 3 * 3), to about
    // 374.17.
    EXPECT_NEAR(surface.surfaceArea(), 100.0 * std::sqrt(1.0 + 4.0 + 9.0), 1e-9);
}

TEST(TerrainTriangleTree, ACircleAcrossOrTouchingASplitLineStaysInTheInnerNode)
{
    // With the limit of 1 the second insert already splits the root, as checked below.
    TerrainSpace::TBspTree<TerrainTriangle> tree(1);
    TerrainBox box;
    box.xTo = 100;
    box.yTo = 100;
    tree.createRoot(box);
    // The corners are not set: placing and finding in the tree must work from centre and radius
    // alone.
    auto circle = [](double x, double y, double r) {
        auto* t = new TerrainTriangle;
        t->centreX = x;
        t->centreY = y;
        t->radius = r;
        return t;
    };
    // In x the circles span 15 to 25, 30 to 50 and 51 to 89, around a split line at 50. The first
    // and last lie clear of it and go into the children; the middle one reaches it exactly and
    // must stay in the root.
    TerrainTriangle* left = circle(20, 50, 5);
    TerrainTriangle* touching = circle(40, 50, 10); // x0 = cx + r
    TerrainTriangle* right = circle(70, 50, 19);    // wholly on the high side
    tree.insert(left);
    tree.insert(right);
    ASSERT_TRUE(tree.getRoot()->hasChildren());
    tree.insert(touching);
    EXPECT_EQ(tree.getRoot()->getItems(), std::vector<TerrainTriangle*>{touching});
    EXPECT_EQ(tree.getRoot()->getLeft()->getItems(), std::vector<TerrainTriangle*>{left});
    EXPECT_EQ(tree.getRoot()->getRight()->getItems(), std::vector<TerrainTriangle*>{right});
    // The touching circle holds points on both sides of the line.
    std::vector<TerrainTriangle*> taken;
    // The point is 5 from the touching circle's centre, within its radius of 10, and 25 from both
    // other centres, outside their radii of 5 and 19. Taking also removes, so the count drops from
    // 3 to 2.
    EXPECT_TRUE(tree.takeTrianglesAt(45, 50, taken));
    EXPECT_EQ(taken, std::vector<TerrainTriangle*>{touching});
    EXPECT_EQ(tree.getCount(), 2);
    EXPECT_TRUE(tree.remove(right));
    // A second removal finds nothing and says so. The pointer is still valid at this point,
    // because the triangle is deleted only at the end.
    EXPECT_FALSE(tree.remove(right));
    EXPECT_EQ(tree.getCount(), 1);
    // Triangles taken or removed belong to the caller again and are deleted here. The left one is
    // still in the tree and must not be.
    delete touching;
    delete right;
}

} // namespace

namespace {

TEST(TerrainGeometry, SegmentsMeetOnlyWhereTheyCrossOrTouchAndTheCrossingLiesInBoth)
{
    struct Case {
        Location3 a, b, c, d;
        bool meet;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 10, 0}, {0, 10, 0}, {10, 0, 0}, true},   // crossing
        {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 5, 0}, true},    // touching ends
        {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0, 0}, false},    // overlapping along one line
        {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, false},    // parallel
        {{0, 0, 0}, {10, 0, 0}, {11, -1, 0}, {11, 1, 0}, false},  // past the end
        {{0.1, 0.3, 0}, {7.7, 3.9, 0}, {2.2, 4.4, 0}, {6.6, -1.3, 0}, true},
    };
    for (const Case& c : cases) {
        // An edge is made from pointers to its end points, so the constant case is copied into
        // locals that outlive the edges.
        Location3 a = c.a, b = c.b, p = c.c, q = c.d;
        // Starts outside the range of every segment above, so a crossing that was reported but not
        // written would fail the checks below.
        Location3 at(-99, -99, 0);
        EXPECT_EQ(TerrainSpace::TerrainEdge({&a, &b}).intersect(TerrainSpace::TerrainEdge{&p, &q}, at), c.meet)
            << c.c.x << ", " << c.c.y;
        if (c.meet) {
            // The bounds have no tolerance: the crossing must not land outside either segment's
            // range even by rounding. For the touching ends this leaves a single answer, as one
            // segment has y fixed at 0 and the other x fixed at 10, so it must be exactly (10, 0).
            for (const auto& [s, t] : {std::pair{a, b}, std::pair{p, q}}) {
                EXPECT_GE(at.x, std::min(s.x, t.x));
                EXPECT_LE(at.x, std::max(s.x, t.x));
                EXPECT_GE(at.y, std::min(s.y, t.y));
                EXPECT_LE(at.y, std::max(s.y, t.y));
            }
        }
    }
}

TEST(TerrainGeometry, ATrianglesHeightIsItsCornersHeightAtItsCornersAndZeroWhenFlatInPlan)
{
    Location3 a(0, 0, 1), b(10, 0, 4), c(2, 8, 9);
    TerrainTriangle t;
    t.vertices[0] = &a;
    t.vertices[1] = &b;
    t.vertices[2] = &c;
    for (const Location3* v : {&a, &b, &c}) {
        EXPECT_NEAR(t.heightAt(v->x, v->y), v->z, 1e-12);
    }
    // With a at (0, 0), these lie on one line in plan, so the corners define no plane that gives a
    // height.
    Location3 d(5, 0, 3), e(20, 0, 7);
    TerrainTriangle line;
    line.vertices[0] = &a;
    line.vertices[1] = &d;
    line.vertices[2] = &e;
    const testing_support::ReportWatch watch(true);
    // The 0 is a fallback and not an interpolation, since going along the line from 1 to 3 would
    // give 2.2 at x = 3. The case is also reported, exactly once.
    EXPECT_EQ(line.heightAt(3, 0), 0.0);
    EXPECT_EQ(watch.count("314010041"), 1);
}

TEST(TerrainGeometry, APointInAHoleIsOutsideAndOnAnIslandInTheHoleInside)
{
    TerrainPolygon island = siteSquare(40, 40, 60, 60);
    TerrainPolygon hole = siteSquare(20, 20, 80, 80);
    // The braces copy the island into the hole, so nesting is built from the inside out: a later
    // change to the island would not reach the outline.
    hole.setHoles({island});
    TerrainPolygon outline = siteSquare(0, 0, 100, 100);
    outline.setHoles({hole});
    EXPECT_TRUE(outline.contains(Location2(10, 10)));
    EXPECT_FALSE(outline.contains(Location2(30, 30))) << "in the hole";
    EXPECT_TRUE(outline.contains(Location2(50, 50))) << "on the island";
    EXPECT_FALSE(outline.contains(Location2(150, 50)));
    // The banded index answers the same, here and for a concave outline,
    // on points that include vertices' heights and sides.
    TerrainPolygon comb = polygon({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {80, 100, 0}, {80, 20, 0}, {60, 20, 0},
                                   {60, 100, 0}, {0, 100, 0}}, true);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-10.0, 110.0);
    for (const TerrainPolygon* shape : {&outline, &comb}) {
        const TerrainSpace::TerrainPolygonIndex index(*shape);
        int inside = 0;
        for (int i = 0; i < 4000; ++i) {
            // Every fourth point is rounded to a multiple of 10, which puts many exactly on
            // corners and sides. There the index has to give the same answer as contains,
            // whichever that is.
            const Location2 p = i % 4 == 0 ? Location2(std::round(coordinate(random) / 10) * 10, std::round(coordinate(random) / 10) * 10)
                                           : Location2(coordinate(random), coordinate(random));
            ASSERT_EQ(index.contains(p), shape->contains(p)) << p.x << ", " << p.y;
            inside += shape->contains(p) ? 1 : 0;
        }
        // Shows that the comparison met both answers often enough. The outline covers 10000 - 3600
        // + 400 = 6800 of the 14400 sampled, the comb 8400, so roughly 1900 and 2300 hits are to
        // be expected.
        EXPECT_GT(inside, 500);
    }
}

TEST(TerrainGeometry, TheSamePointIsEqualInAllThreeValues)
{
    TerrainSpace::TBspTree<Location3> tree;
    TerrainBox box;
    box.xTo = 10;
    box.yTo = 10;
    tree.createRoot(box);
    // The tree keeps the new point, so the test does not delete it.
    tree.insert(new Location3(1, 2, 3));
    EXPECT_NE(tree.findSamePoint(1, 2, 3), nullptr);
    EXPECT_EQ(tree.findSamePoint(1, 2, 3.5), nullptr) << "differs in z only";
    EXPECT_NE(tree.findPoint(1, 2), nullptr) << "the plan lookup ignores z";
}

} // namespace

namespace {

TEST(TerrainSurfaceBuild, ARefinementPastTheMostTrianglesStopsThereAndSaysSo)
{
    for (const auto& [most, capped] : {std::pair{100, true}, std::pair{100000, false}}) {
        TerrainSurface surface(nullptr);
        surface.setTriangleSize(1000.0);
        surface.setPerimeter(siteSquare(-1, -1, 101, 101), false);
        for (const Location3& corner : {Location3(0, 0, 0), Location3(100, 0, 0), Location3(100, 100, 0), Location3(0, 100, 0)}) {
            surface.addSamplePoint(corner);
        }
        surface.setTriangleSize(5.0);
        surface.setMostTriangles(most);
        surface.triangulate(false);
        EXPECT_EQ(surface.wasCapped(), capped);
        if (capped) {
            // The limit is not met to the triangle: a count of up to 108 is accepted for a limit
            // of 100.
            EXPECT_LE(surface.getTriangleCount(), most + 8);
        } else {
            // A triangle with no side over 5 has an area of at most about 10.8, so covering 10000
            // takes more than 900 of them.
            EXPECT_GT(surface.getTriangleCount(), 400);
        }
        // Holds for the capped run as well: stopping early leaves larger triangles but no holes in
        // the cover.
        EXPECT_NEAR(surface.planArea(), 10000.0, 1e-6);
    }
}

} // namespace

namespace {

using TerrainSpace::TerrainPolygon;

// The closed flag is left at its default, which must be open: join refuses closed polylines.
TerrainPolygon openLine(std::vector<Location3> points)
{
    TerrainPolygon p;
    p.getVertices() = std::move(points);
    return p;
}

// Drops z, so the results are compared by plan position and order, without tolerance.
std::vector<std::pair<double, double>> planPoints(const TerrainPolygon& p)
{
    std::vector<std::pair<double, double>> out;
    for (const Location3& v : p.getVertices()) {
        out.emplace_back(v.x, v.y);
    }
    return out;
}

using Points = std::vector<std::pair<double, double>>;

TEST(TerrainGeometry, PolylinesJoinWhereAnEndMeetsAnEndTurnedAsNeeded)
{
    const Location3 a(0, 0, 0), b(1, 0, 0), c(2, 0, 0), d(3, 0, 0);
    struct Case {
        TerrainPolygon self;
        TerrainPolygon other;
        Points joined;
        bool closed;
    };
    // All results run along rising x, though the other line is appended, put in front or turned to
    // get there. In the last two cases both ends meet: the shared points appear once, four corners
    // in all, and the result becomes closed instead of repeating its first point.
    const Case cases[] = {
        {openLine({a, b}), openLine({b, c}), {{0, 0}, {1, 0}, {2, 0}}, false}, // last = first
        {openLine({a, b}), openLine({c, b}), {{0, 0}, {1, 0}, {2, 0}}, false}, // last = last
        {openLine({b, c}), openLine({b, a}), {{0, 0}, {1, 0}, {2, 0}}, false}, // first = first
        {openLine({b, c}), openLine({a, b}), {{0, 0}, {1, 0}, {2, 0}}, false}, // first = last
        {openLine({a, b, c}), openLine({c, d, a}), {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, true},
        {openLine({a, b, c}), openLine({a, d, c}), {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, true},
    };
    for (const Case& c0 : cases) {
        TerrainPolygon self = c0.self;
        EXPECT_TRUE(self.join(c0.other));
        EXPECT_EQ(planPoints(self), c0.joined);
        EXPECT_EQ(self.isClosed(), c0.closed);
    }
    // Closed polylines and polylines without a shared end stay as they are.
    TerrainPolygon ring = openLine({a, b, c});
    ring.setClosed(true);
    TerrainPolygon apart = openLine({a, b});
    EXPECT_FALSE(ring.join(openLine({c, d})));
    EXPECT_FALSE(apart.join(openLine({c, d})));
    // Both start at (0, 0), so their ends do meet; the ring being closed is what rules the join
    // out.
    EXPECT_FALSE(apart.join(ring));
    EXPECT_EQ(planPoints(apart), (Points{{0, 0}, {1, 0}}));
    EXPECT_EQ(planPoints(ring), (Points{{0, 0}, {1, 0}, {2, 0}}));
}

TEST(TerrainGeometry, AContourPieceCrossesATriangleOnceAndASideAtTheLevelOnlyFromAbove)
{
    Location3 p[] = {{0, 0, 0}, {10, 0, 10}, {0, 10, 10}, {10, 10, 0}, {10, 10, 20}, {3, -10, 10}};
    // The triangles hold pointers into p, so a later change to a height in p shows in triangles
    // already built. The steps below use this to tilt the ground between calls.
    auto triangle = [&p](int i, int j, int k) {
        TerrainTriangle t;
        t.vertices[0] = &p[i];
        t.vertices[1] = &p[j];
        t.vertices[2] = &p[k];
        return t;
    };
    Location3 first;
    Location3 second;
    // Through two sides, the same point from either triangle of a side.
    TerrainTriangle lower = triangle(0, 1, 2);
    // The sides from corner 0 to corners 1 and 2 rise from 0 to 10, so level 5 is met halfway, at
    // (5, 0) and (0, 5). The third side lies wholly at 10.
    ASSERT_TRUE(lower.contourSegment(5.0, first, second));
    EXPECT_EQ(first.x, 5.0);
    EXPECT_EQ(first.y, 0.0);
    EXPECT_EQ(second.x, 0.0);
    EXPECT_EQ(second.y, 5.0);
    EXPECT_EQ(first.z, 5.0);
    // Kept as a copy because the next call overwrites first and second.
    const Location3 onSide = first;
    TerrainTriangle across = triangle(1, 0, 5); // shares the side from (0, 0) to (10, 0), the other way
    ASSERT_TRUE(across.contourSegment(5.0, first, second));
    // Bit for bit the point the first triangle found.
    EXPECT_NE(first.x == onSide.x && first.y == onSide.y, second.x == onSide.x && second.y == onSide.y);
    // From a corner at the level to the opposite side.
    TerrainTriangle corner = triangle(0, 1, 3);
    // Lowering this corner puts level 0 exactly at corner 0 and between the other two, at 10 and
    // -10, so the piece ends halfway along their side, at (10, 5).
    p[3].z = -10;
    ASSERT_TRUE(corner.contourSegment(0.0, first, second));
    EXPECT_EQ(first.x, 0.0);
    EXPECT_EQ(second.x, 10.0);
    EXPECT_EQ(second.y, 5.0);
    // All three corners at the level: nothing.
    EXPECT_FALSE(triangle(0, 0, 0).contourSegment(0.0, first, second));

    // The side from (10, 0) to (0, 10) at 10: the triangle above it answers
    // it, when the ground beyond does not rise too; at the outline never.
    TerrainTriangle above = triangle(1, 4, 2); // (10, 10) at 20
    TerrainTriangle below = triangle(0, 1, 2);
    // The link is what lets each triangle see the ground beyond the shared side, and so decides
    // which of the two answers.
    ASSERT_TRUE(above.linkIfAdjacent(below));
    EXPECT_TRUE(above.contourSegment(10.0, first, second));
    EXPECT_FALSE(below.contourSegment(10.0, first, second)) << "answered once";
    // With the far corner at 15 instead of 0, the side at 10 is the bottom of a valley, and
    // neither triangle is to give a piece for it.
    p[0].z = 15;
    EXPECT_FALSE(above.contourSegment(10.0, first, second)) << "both sides rise";
    // The same corners as above but without a link, so there is no ground beyond the side to
    // compare with.
    TerrainTriangle alone = triangle(1, 4, 2);
    EXPECT_FALSE(alone.contourSegment(10.0, first, second)) << "at the outline";
}

} // namespace
