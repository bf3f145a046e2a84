// The terrain's point tree and its cursor: when leaves split and how, which
// side a point on a split line takes, the same-point and nearest-point
// searches, and the pre-order walk.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "common/ReportWatch.h"
#include "terrain/TBspTree.h"
#include "terrain/TreeCursor.h"

// A stand-in for surface triangles: a circumscribed circle at a place.
struct TestCircle {
    double x;
    double y;
    double radiusSquared;
    int id;
};

template <>
struct TerrainSpace::TBspItemTraits<TestCircle> {
    static double x(const TestCircle& c) { return c.x; }
    static double y(const TestCircle& c) { return c.y; }
    static double inCircleMargin(const TestCircle& c, double px, double py)
    {
        return c.radiusSquared - ((px - c.x) * (px - c.x) + (py - c.y) * (py - c.y));
    }
};

namespace {

using TerrainSpace::TBspTree;
using TerrainSpace::TerrainBox;
using TerrainSpace::TreeCursor;
using PointTree = TBspTree<Location3>;

TerrainBox box(double x0, double x1, double y0, double y1)
{
    TerrainBox b;
    b.xFrom = x0;
    b.xTo = x1;
    b.yFrom = y0;
    b.yTo = y1;
    return b;
}

std::vector<Location3*> walk(const PointTree& tree)
{
    std::vector<Location3*> items;
    TreeCursor<Location3> cursor{tree.getRootSlot()};
    for (Location3* p = cursor.first(); p != nullptr; p = cursor.next()) {
        items.push_back(p);
    }
    return items;
}

TEST(TBspTree, ALeafSplitsWhenItHoldsMoreThanItsCapacity)
{
    PointTree tree;
    tree.createRoot(box(0, 100, 0, 100));
    std::mt19937 random(1);
    std::uniform_real_distribution<double> value(1.0, 99.0);
    for (int i = 0; i < 64; ++i) {
        tree.insert(new Location3(value(random), value(random), 0.0));
    }
    EXPECT_FALSE(tree.getRoot()->hasChildren());
    EXPECT_EQ(tree.getCount(), 64);
    tree.insert(new Location3(50.0, 10.0, 0.0));
    ASSERT_TRUE(tree.getRoot()->hasChildren());
    EXPECT_EQ(tree.getCount(), 65);
    // A square box splits in x, at its middle.
    EXPECT_TRUE(tree.getRoot()->isVerticalSplit());
    EXPECT_EQ(tree.getRoot()->getLineStart().x, 50.0);
    EXPECT_TRUE(tree.getRoot()->getItems().empty());
    EXPECT_TRUE(tree.getRoot()->getPlaces().empty()) << "the split node still answers for moved items";
    for (const auto* child : {tree.getRoot()->getLeft(), tree.getRoot()->getRight()}) {
        ASSERT_EQ(child->getPlaces().size(), child->getItems().size());
        for (size_t i = 0; i < child->getItems().size(); ++i) {
            EXPECT_EQ(child->getPlaces()[i].x, child->getItems()[i]->x);
            EXPECT_EQ(child->getPlaces()[i].y, child->getItems()[i]->y);
        }
    }
    EXPECT_EQ(tree.getRoot()->getLeft()->getItems().size() + tree.getRoot()->getRight()->getItems().size(), 65u);
    for (const Location3* p : tree.getRoot()->getLeft()->getItems()) {
        EXPECT_LT(p->x, 50.0);
    }
    // The point on the split line went right.
    bool onLine = false;
    for (const Location3* p : tree.getRoot()->getRight()->getItems()) {
        EXPECT_GE(p->x, 50.0);
        onLine = onLine || p->x == 50.0;
    }
    EXPECT_TRUE(onLine);
}

TEST(TBspTree, SplitHalvesFollowTheLongerSide)
{
    struct Case {
        TerrainBox whole;
        bool vertical;
        TerrainBox lower;
        TerrainBox upper;
    };
    const Case cases[] = {
        // Square: x split; the upper half keeps only the lower y bound.
        {box(0, 10, 0, 10), true, box(0, 5, 0, 10), box(5, 10, 0, 0)},
        // Strictly taller: y split, x untouched.
        {box(0, 10, 0, 12), false, box(0, 10, 0, 6), box(0, 10, 6, 12)},
        // The collapsed half splits in x again.
        {box(5, 10, 0, 0), true, box(5, 7.5, 0, 0), box(7.5, 10, 0, 0)},
    };
    for (const Case& c : cases) {
        TerrainBox lower;
        TerrainBox upper;
        Location3 start;
        Location3 end;
        c.whole.split(lower, upper, start, end);
        EXPECT_EQ(start.x == end.x, c.vertical);
        for (auto [got, want] : {std::pair{lower, c.lower}, std::pair{upper, c.upper}}) {
            EXPECT_EQ(got.xFrom, want.xFrom);
            EXPECT_EQ(got.xTo, want.xTo);
            EXPECT_EQ(got.yFrom, want.yFrom);
            EXPECT_EQ(got.yTo, want.yTo);
        }
    }
}

TEST(TBspTree, FindPointLooksAcrossTheSplitLine)
{
    // Split once at x = 0.
    PointTree tree(1);
    tree.createRoot(box(-100, 100, -100, 100));
    tree.insert(new Location3(-0.00045, 20.0, 1.0));
    tree.insert(new Location3(-0.0005, 40.0, 2.0));
    ASSERT_TRUE(tree.getRoot()->hasChildren());
    ASSERT_TRUE(tree.getRoot()->isVerticalSplit());
    ASSERT_EQ(tree.getRoot()->getLineStart().x, 0.0);
    // 0.0009 away, on the other side of the line.
    Location3* found = tree.findPoint(0.00045, 20.0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->z, 1.0);
    // 0.001 away is another point.
    EXPECT_EQ(tree.findPoint(0.0005, 40.0), nullptr);
    EXPECT_EQ(tree.findPoint(-0.0005, 40.0009)->z, 2.0);
}

TEST(TBspTree, FindNearestAgreesWithAScanOfEveryPoint)
{
    PointTree tree(4);
    tree.createRoot(box(0, 100, 0, 100));
    std::mt19937 random(2);
    std::uniform_real_distribution<double> value(0.0, 100.0);
    std::vector<Location3> points;
    for (int i = 0; i < 500; ++i) {
        points.emplace_back(value(random), value(random), double(i));
        tree.insert(new Location3(points.back()));
    }
    for (int q = 0; q < 200; ++q) {
        const double x = value(random) * 1.2 - 10.0;
        const double y = value(random) * 1.2 - 10.0;
        double best = std::numeric_limits<double>::max();
        double bestZ = -1.0;
        for (const Location3& p : points) {
            const double d = std::hypot(p.x - x, p.y - y);
            if (d < best) {
                best = d;
                bestZ = p.z;
            }
        }
        double distance = std::numeric_limits<double>::max();
        Location3* nearest = tree.findNearest(x, y, distance);
        ASSERT_NE(nearest, nullptr);
        EXPECT_EQ(nearest->z, bestZ) << x << "," << y;
        EXPECT_DOUBLE_EQ(distance, best);
        // Nothing nearer than the distance found.
        double tighter = distance;
        EXPECT_EQ(tree.findNearest(x, y, tighter), nullptr);
        EXPECT_EQ(tighter, distance);
    }
}

TEST(TBspTree, EmptyAndRootlessTrees)
{
    PointTree empty;
    empty.createRoot(box(0, 1, 0, 1));
    double best = 12.5;
    EXPECT_EQ(empty.findNearest(0.5, 0.5, best), nullptr);
    EXPECT_EQ(best, 12.5);
    EXPECT_EQ(empty.findPoint(0.5, 0.5), nullptr);
    EXPECT_TRUE(walk(empty).empty());

    PointTree rootless;
    EXPECT_TRUE(rootless.insert(new Location3(1, 1, 1)));
    EXPECT_EQ(rootless.getCount(), 0);
    EXPECT_EQ(rootless.getRoot(), nullptr);
    EXPECT_EQ(rootless.findPoint(1, 1), nullptr);
    EXPECT_TRUE(walk(rootless).empty());
}

TEST(TBspTree, MisuseIsReportedWithItsCondition)
{
    testing_support::ReportWatch watch;
    PointTree tree(2);
    tree.createRoot(box(0, 10, 0, 10));
    tree.insert(new Location3(1, 1, 0));
    TerrainSpace::TBspNode<Location3>* first = tree.getRoot();
    tree.createRoot(box(0, 99, 0, 99));
    EXPECT_EQ(watch.count("Assertion failed:  0"), 1);
    EXPECT_EQ(tree.getRoot(), first) << "a second root replaced the first";
    EXPECT_EQ(tree.getRoot()->getBox().xTo, 10.0);

    tree.insert(new Location3(2, 2, 0));
    tree.insert(new Location3(8, 8, 0));
    ASSERT_TRUE(tree.getRoot()->hasChildren());
    tree.splitNode(tree.getRoot(), false);
    EXPECT_EQ(watch.count("Assertion failed:  !hasChildren() || _force"), 1);
    tree.splitNode(tree.getRoot()->getLeft(), false);
    EXPECT_EQ(watch.count("!hasChildren() || _force"), 1) << "a leaf may be split";
    EXPECT_EQ(walk(tree).size(), 3u) << "a split lost items";
}

TEST(TBspTree, TrianglesWhoseCircleStrictlyHoldsThePointAlongItsPath)
{
    TBspTree<TestCircle> tree(3);
    tree.createRoot(box(0, 100, 0, 100));
    // Left of x = 50 after the split: circles around (20, 20).
    tree.insert(new TestCircle{20, 20, 100, 1});  // holds (25, 20)
    tree.insert(new TestCircle{30, 20, 25, 2});   // (25, 20) on its edge: not strictly inside
    tree.insert(new TestCircle{21, 21, 400, 3});  // holds it
    // Right: a large circle that holds (25, 20) too, on the other path.
    tree.insert(new TestCircle{60, 20, 2500, 4});
    ASSERT_TRUE(tree.getRoot()->hasChildren());
    std::vector<TestCircle*> found;
    EXPECT_TRUE(tree.collectTrianglesAt(25, 20, found));
    std::vector<int> ids;
    for (const TestCircle* c : found) {
        ids.push_back(c->id);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 3})) << "in list order, from the leaf of the point's side";
    std::vector<TestCircle*> none;
    EXPECT_FALSE(tree.collectTrianglesAt(99, 99, none));
}

TEST(TreeCursor, WalksInPreOrderSkippingEmptyLeaves)
{
    PointTree leaf;
    leaf.createRoot(box(0, 10, 0, 10));
    for (int i = 0; i < 3; ++i) {
        leaf.insert(new Location3(i, i, i));
    }
    TreeCursor<Location3> cursor{leaf.getRootSlot()};
    std::vector<double> order;
    for (Location3* p = cursor.first(); p != nullptr; p = cursor.next()) {
        order.push_back(p->z);
    }
    EXPECT_EQ(order, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(cursor.next(), nullptr);

    // Every point in the upper-right quarter: the left halves stay empty.
    PointTree tree(2);
    tree.createRoot(box(0, 100, 0, 100));
    const double xs[] = {90, 80, 95, 85, 99, 76};
    for (int i = 0; i < 6; ++i) {
        tree.insert(new Location3(xs[i], 0.0, i));
    }
    std::vector<Location3*> items = walk(tree);
    ASSERT_EQ(items.size(), 6u);
    // Pre-order: each leaf's list in order, left subtree before right.
    std::vector<double> expected;
    std::vector<const TerrainSpace::TBspNode<Location3>*> stack{tree.getRoot()};
    while (!stack.empty()) {
        const auto* node = stack.back();
        stack.pop_back();
        for (const Location3* p : node->getItems()) {
            expected.push_back(p->z);
        }
        if (node->hasChildren()) {
            stack.push_back(node->getRight());
            stack.push_back(node->getLeft());
        }
    }
    std::vector<double> got;
    for (const Location3* p : items) {
        got.push_back(p->z);
    }
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(tree.getRoot()->getLeft()->getItems().empty());
}

// The walk order found without a tree is the order of the tree built by
// inserting the points in turn: scattered points, points piled on one spot
// (each insertion there splits once more), a first leaf's worth on one side
// only (that half is full but splits only at its next insertion), points on
// the split lines, and a flat box.
TEST(TBspTree, TheInsertionWalkIsTheWalkOfTheBuiltTree)
{
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> coordinate(0.0, 100.0);
    struct Case {
        const char* name;
        TerrainBox box;
        int32_t capacity;
        std::vector<Location3> points;
    };
    std::vector<Case> cases;
    Case scattered{"scattered", box(0, 100, 0, 100), 8, {}};
    for (int i = 0; i < 3000; ++i) {
        scattered.points.emplace_back(coordinate(random), coordinate(random), i);
    }
    cases.push_back(scattered);
    Case piled{"piled", box(0, 100, 0, 100), 4, {}};
    for (int i = 0; i < 40; ++i) {
        piled.points.emplace_back(i % 3 == 0 ? coordinate(random) : 30.0, 30.0, i);
    }
    cases.push_back(piled);
    for (const int later : {0, 1, 2}) {
        // Five points left of the first split line, then `later` more left
        // and three on the right.
        Case oneSided{"one side full", box(0, 100, 0, 100), 4, {}};
        for (int i = 0; i < 5 + later; ++i) {
            oneSided.points.emplace_back(10.0 + i, 10.0 + 7 * i, double(oneSided.points.size()));
        }
        for (int i = 0; i < 3; ++i) {
            oneSided.points.emplace_back(60.0 + i, 10.0, double(oneSided.points.size()));
        }
        cases.push_back(oneSided);
    }
    Case onLines{"on split lines", box(0, 64, 0, 64), 2, {}};
    for (int i = 0; i < 200; ++i) {
        onLines.points.emplace_back(double(i % 9) * 8.0, double((i * 5) % 9) * 8.0, i);
    }
    cases.push_back(onLines);
    // A hair either side of the lines, nearer than a float can tell.
    Case besideLines{"beside split lines", box(0, 64, 0, 64), 2, {}};
    for (int i = 0; i < 200; ++i) {
        const double towards = i % 2 == 0 ? -1.0 : 100.0;
        besideLines.points.emplace_back(std::nextafter(double(i % 7 + 1) * 8.0, towards),
                                        std::nextafter(double((i * 5) % 7 + 1) * 8.0, 100.0 - towards), i);
    }
    cases.push_back(besideLines);
    Case flat{"flat box", box(5, 5, 0, 50), 3, {}};
    for (int i = 0; i < 50; ++i) {
        flat.points.emplace_back(5.0, coordinate(random) / 2.0, i);
    }
    cases.push_back(flat);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each point's z is its index.
        PointTree tree(c.capacity);
        tree.createRoot(c.box);
        std::vector<TerrainSpace::TBspPlace> places;
        for (const Location3& p : c.points) {
            tree.insert(new Location3(p));
            places.push_back({p.x, p.y});
        }
        std::vector<uint32_t> built;
        for (const Location3* p : walk(tree)) {
            built.push_back(uint32_t(p->z));
        }
        EXPECT_EQ(TerrainSpace::tbspInsertionWalk(c.box, c.capacity, places), built);
    }
}

} // namespace
