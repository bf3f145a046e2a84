// How polylines answer the pointer: the hit distance of the nearest edge,
// the inside of a filled closed polyline, and pick rectangles.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/picture.h"
#include "cad/polyLine.h"
#include "foundation/BoundingBox.h"
#include "model/FindInfo.h"
#include "shell/TovelView.h"
#include "HitTestSupport.h"
#include "PolyLineTestSupport.h"

using cad_test::measureHit;
using poly_test::chain;
using poly_test::square;

namespace {

// An L (clockwise with y up) whose box is the square 0..20: edges 0 left,
// 1 top, 2 and 3 round the notch at (10, 10), 4 right, 5 bottom.
std::unique_ptr<polyLineS> lShape(bool filled)
{
    auto poly = chain<polyLineS>({{0, 0}, {0, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 0}}, true);
    poly->setFillStyleNumber(filled ? 1 : 0);
    return poly;
}

BoundingBox rect(double x1, double y1, double x2, double y2)
{
    BoundingBox box;
    box.extendXY(Location2(x1, y1));
    box.extendXY(Location2(x2, y2));
    return box;
}

constexpr double kTolerance = 1.0;

} // namespace

TEST(PolyLineHit, TheDistanceIsThatOfTheNearestEdgeFirstOfEqualsInChainOrder)
{
    struct Case {
        const char* what;
        Location2 point;
        int32_t mode;
        bool filled;
        double distance; // absolute
        int32_t edge;    // slot of the edge hit
    };
    const double below = std::nextafter(std::nextafter(kTolerance, 0.0), 0.0);
    const Case cases[] = {
        {"beside the notch edge", {12, 10.3}, 0, false, 0.3, 3},
        {"in the notch, both notch edges 5 away", {15, 15}, 0, false, 5.0, 2},
        {"in the notch of a filled L (inside the box, outside the area)", {15, 15}, 2, true, 5.0, 2},
        {"inside an unfilled L", {5, 5}, 2, false, 5.0, 0},
        {"inside a filled L in mode 2", {5, 5}, 2, true, below, 0},
        {"inside a filled L in mode 5", {5, 5}, 5, true, below, 0},
        {"inside a filled L in mode 0", {5, 5}, 0, true, 5.0, 0},
        {"on the edge of a filled L in mode 2 stays the edge's distance", {5, 19.8}, 2, true, 0.2, 1},
    };
    for (const Case& c : cases) {
        auto poly = lShape(c.filled);
        const FindInfoResult hit = measureHit(*poly, c.point, kTolerance, c.mode);
        if (c.distance == below) {
            EXPECT_EQ(std::fabs(hit.mDistance), below) << c.what;
        } else {
            EXPECT_NEAR(std::fabs(hit.mDistance), c.distance, 1e-9) << c.what;
        }
        EXPECT_EQ(hit.mSubObject, &poly->getLine(c.edge)) << c.what;
    }
}

TEST(PolyLineHit, AnOpenDiagonalIsHitAlongItselfAndNotAtTheCornersOfItsBox)
{
    auto poly = chain<polyLine>({{0, 0}, {10, 10}, {20, 20}}, false);
    poly->setFillStyleNumber(1);
    EXPECT_NEAR(std::fabs(measureHit(*poly, Location2(5, 5), kTolerance, 2).mDistance), 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(measureHit(*poly, Location2(15.5, 14.5), kTolerance, 2).mDistance), std::sqrt(0.5), 1e-9);
    // The corner of its box is far from every edge, and an open polyline has
    // no inside.
    EXPECT_NEAR(std::fabs(measureHit(*poly, Location2(20, 0), kTolerance, 2).mDistance), std::sqrt(200.0), 1e-9);
}

TEST(PolyLineHit, AnExcludedEdgeIsPassedOver)
{
    auto poly = lShape(false);
    const std::vector<lobject*> exclude{&poly->getLine(2)};
    FindInfo info(kTolerance);
    info.mPoint = Location2(15, 15);
    info.mExclude = &exclude;
    FindInfoResult result(poly.get());
    poly->findHit(info, result);
    EXPECT_EQ(result.mSubObject, &poly->getLine(3));
    EXPECT_NEAR(std::fabs(result.mDistance), 5.0, 1e-9);
}

TEST(PolyLineHit, AClickInsideAHoleOfAFilledPolylineIsNoHitOfTheArea)
{
    auto outer = square(0, 0, 30);
    outer->setFillStyleNumber(1);
    auto hole = square(10, 10, 10);
    hole->reverse();
    ASSERT_TRUE(outer->addContained(hole.release(), true));
    const double below = std::nextafter(std::nextafter(kTolerance, 0.0), 0.0);
    EXPECT_EQ(std::fabs(measureHit(*outer, Location2(5, 15), kTolerance, 2).mDistance), below);
    // Inside the hole the fill does not count: the nearest edge is the
    // hole's own, 5 away, well beyond the tolerance.
    EXPECT_NEAR(std::fabs(measureHit(*outer, Location2(15, 15), kTolerance, 2).mDistance), 5.0, 1e-9);
}

TEST(PolyLineHit, PickRectanglesMeetEdgesOrLieInTheFill)
{
    struct Case {
        const char* what;
        BoundingBox pick;
        bool filled;
        bool hit;
    };
    const Case cases[] = {
        {"inside a filled L, touching no edge", rect(2, 2, 4, 4), true, true},
        {"inside an unfilled L, touching no edge", rect(2, 2, 4, 4), false, false},
        {"in the notch of a filled L (inside its box)", rect(13, 13, 17, 17), true, false},
        {"across a notch edge of an unfilled L", rect(11, 9, 12, 11), false, true},
        {"over a corner of an unfilled L", rect(19, 9, 21, 11), false, true},
        {"outside the box", rect(30, 30, 35, 35), true, false},
    };
    TovelView view;
    for (const Case& c : cases) {
        auto poly = lShape(c.filled);
        EXPECT_EQ(poly->hitTest(view, c.pick, 0), c.hit) << c.what;
    }

    // A filled square with a hole: a rectangle in the hole touches nothing
    // of the area, one across the hole's edge meets the hole.
    auto outer = square(0, 0, 30);
    outer->setFillStyleNumber(1);
    auto hole = square(10, 10, 10);
    hole->reverse();
    ASSERT_TRUE(outer->addContained(hole.release(), true));
    EXPECT_FALSE(outer->hitTest(view, rect(12, 12, 18, 18), 0)) << "inside the hole";
    EXPECT_TRUE(outer->hitTest(view, rect(2, 2, 4, 4), 0)) << "in the filled area";
    outer->setFillStyleNumber(0);
    EXPECT_TRUE(outer->hitTest(view, rect(9, 12, 11, 14), 0)) << "across the hole's edge";
    EXPECT_FALSE(outer->hitTest(view, rect(2, 2, 4, 4), 0)) << "in the unfilled area";
}

TEST(PolyLineHit, ClosedPolylinesJoinNoLine)
{
    auto closed = square(0, 0, 10);
    const Line free(pvector(Location2(20, 0), Location2(30, 0)));
    EXPECT_FALSE(closed->canJoinWith(free));
    EXPECT_FALSE(closed->canJoinWith(closed->getLine(0)));

    auto open = chain<polyLine>({{0, 0}, {10, 0}, {10, 10}}, false);
    EXPECT_TRUE(open->canJoinWith(free));
    EXPECT_TRUE(open->canJoinWith(open->getLine(0)));
    open->setFlags(uint8_t(open->getFlags() | CADObject::kHasArrows));
    EXPECT_FALSE(open->canJoinWith(open->getLine(0))) << "its own edge";
    EXPECT_TRUE(open->canJoinWith(free));
}

// The bounds pre-test of a search that asks for it: a point outside the
// bounds grown by the bounds tolerance is no hit, with the largest distance
// and nothing measured; inside them the edges are measured. It applies only
// to searches in a view, and a polyline with arcs skips it in mode 5 or in a
// picture whose flag byte has bit 4 set.
TEST(PolyLineHit, TheBoundsPreTestRejectsPointsOutsideTheGrownBounds)
{
    TovelView view;
    picture marked(nullptr);
    marked.setFlagByte(0x10);
    struct Case {
        const char* what;
        bool inView;
        bool arcs;
        bool markedPicture;
        int32_t mode;
        Location2 point;
        bool rejected;
    };
    const Case cases[] = {
        {"outside", true, false, false, 0, {30, 5}, true},
        {"within the bounds tolerance", true, false, false, 0, {21.5, 5}, false},
        {"outside, no view", false, false, false, 0, {30, 5}, false},
        {"outside, arcs, mode 0", true, true, false, 0, {30, 5}, true},
        {"outside, arcs, mode 5", true, true, false, 5, {30, 5}, false},
        {"outside, arcs, marked picture", true, true, true, 0, {30, 5}, false},
        {"outside, marked picture, no arcs", true, false, true, 0, {30, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto poly = lShape(false);
        if (c.arcs) {
            poly->curveEdge(1, [] {
                ArcGeometry g;
                g.setFromPoints({0, 20}, {10, 20}, {5, 20}, 0);
                return g;
            }());
        }
        if (c.markedPicture) {
            poly->setOwner(&marked, false);
        }
        FindInfo info = c.inView ? FindInfo(view) : FindInfo(kTolerance);
        info.mBoundsPreTest = true;
        info.mBoundsTolerance = 2.0;
        info.mMode = c.mode;
        info.mPoint = c.point;
        FindInfoResult result(poly.get());
        Line sentinel;
        result.mSubObject = &sentinel;
        poly->findHit(info, result);
        if (c.rejected) {
            EXPECT_EQ(result.mDistance, DBL_MAX);
            EXPECT_EQ(result.mSubObject, &sentinel) << "nothing measured";
        } else {
            EXPECT_LT(std::fabs(result.mDistance), 15.0);
            EXPECT_NE(result.mSubObject, &sentinel);
        }
        poly->setOwner(nullptr, false);
    }
    // Without the pre-test a far point is measured as always.
    auto poly = lShape(false);
    FindInfo info(view);
    info.mPoint = Location2(30, 5);
    FindInfoResult result(poly.get());
    poly->findHit(info, result);
    EXPECT_NEAR(std::fabs(result.mDistance), 10.0, 1e-9);
}
