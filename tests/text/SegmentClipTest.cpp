// Clipping segments to rectangles given as left, top, right and bottom, and
// telling segments and rectangles that lie beyond one.
#include <gtest/gtest.h>

#include "foundation/Location2.h"
#include "text/SegmentClip.h"

namespace {

// Cut points come out of floating-point arithmetic, so coordinates are compared within 1e-9 rather
// than exactly.
void expectAt(const Location2& point, double x, double y)
{
    EXPECT_NEAR(point.x, x, 1e-9);
    EXPECT_NEAR(point.y, y, 1e-9);
}

// The rectangle from x 0 to 10 and y 0 to 20, normal and given the other
// ways round.
const ClipRect kNormal{0.0, 0.0, 10.0, 20.0};
const ClipRect kBottomAboveTop{0.0, 20.0, 10.0, 0.0};
const ClipRect kRightBeforeLeft{10.0, 0.0, 0.0, 20.0};

} // namespace

TEST(SegmentClip, RegionCodesNameTheSidesAPointLiesBeyond)
{
    struct Case {
        double x;
        double y;
        // The expected code is a sum of bits: 1 above the top, 2 below the bottom, 4 right, 8
        // left. A point beyond a corner carries two, so (-1, -1) gives 1 + 8 = 9.
        int code;
    };
    // Points on an edge count as inside: the corners (0, 0) and (10, 20) both give 0.
    const Case cases[] = {
        {5, 10, 0}, {0, 0, 0}, {10, 20, 0}, {5, -1, 1}, {5, 21, 2}, {11, 10, 4}, {-1, 10, 8}, {-1, -1, 9}, {11, 21, 6},
    };
    for (const Case& c : cases) {
        // The caller hands the point's y negated.
        EXPECT_EQ(computeOutcode(c.x, -c.y, kNormal), c.code) << c.x << ", " << c.y;
    }
}

TEST(SegmentClip, ASegmentInsideStaysAndOneWhollyOutsideIsRefusedUnchanged)
{
    Location2 p(2, 3);
    Location2 q(8, 17);
    EXPECT_TRUE(clipSegmentToRect(p, q, kNormal));
    expectAt(p, 2, 3);
    expectAt(q, 8, 17);
    Location2 r(12, 3);
    Location2 s(30, 40);
    // Both ends lie right of x = 10, which is enough to refuse the segment without moving either
    // end.
    EXPECT_FALSE(clipSegmentToRect(r, s, kNormal));
    expectAt(r, 12, 3);
    expectAt(s, 30, 40);
    EXPECT_TRUE(segmentOutsideRect(r, s, kNormal));
    EXPECT_FALSE(segmentOutsideRect(p, q, kNormal));
}

TEST(SegmentClip, ACrossingSegmentIsCutAtTheEdgesItCrossesAndKeepsItsDirection)
{
    struct Case {
        const char* what;
        Location2 p;
        Location2 q;
        // The ends expected after clipping, p2 for p and q2 for q, so a cut that swapped the ends
        // would fail.
        Location2 p2;
        Location2 q2;
    };
    const Case cases[] = {
        {"left to right", {-5, 10}, {15, 10}, {0, 10}, {10, 10}},
        {"right to left", {15, 10}, {-5, 10}, {10, 10}, {0, 10}},
        {"top to bottom", {4, -10}, {4, 30}, {4, 0}, {4, 20}},
        {"from inside out through the right", {5, 10}, {15, 20}, {5, 10}, {10, 15}},
        {"across a corner", {-5, 5}, {5, -5}, {0, 0}, {0, 0}},
        {"diagonally through two sides", {-10, 0}, {30, 40}, {0, 10}, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const ClipRect& rect : {kNormal, kBottomAboveTop, kRightBeforeLeft}) {
            // Clipping moves the ends in place, so each rectangle starts from fresh copies.
            Location2 p = c.p;
            Location2 q = c.q;
            EXPECT_TRUE(clipSegmentToRect(p, q, rect));
            expectAt(p, c.p2.x, c.p2.y);
            expectAt(q, c.q2.x, c.q2.y);
        }
    }
    // A segment that passes the corner outside is refused once moved.
    Location2 p(-5, 4);
    Location2 q(4, -5);
    // The ends lie beyond different sides, left and top, so no single side rules the segment out.
    // Cutting the first end at x = 0 puts it at (0, -1), and now both ends are above the top.
    EXPECT_FALSE(segmentOutsideRect(p, q, kNormal));
    EXPECT_FALSE(clipSegmentToRect(p, q, kNormal));
}

TEST(SegmentClip, DisjointRectanglesLieOutsideEachOtherAndOverlappingOnesDoNot)
{
    const ClipRect right{20, 0, 30, 20};
    const ClipRect diagonal{15, 25, 25, 35};
    const ClipRect overlapping{5, 5, 15, 25};
    const ClipRect inside{2, 2, 8, 8};
    EXPECT_TRUE(rectOutsideRect(right, kNormal));
    EXPECT_TRUE(rectOutsideRect(diagonal, kNormal));
    EXPECT_TRUE(rectOutsideRect(diagonal, kBottomAboveTop));
    EXPECT_FALSE(rectOutsideRect(overlapping, kNormal));
    EXPECT_FALSE(rectOutsideRect(inside, kNormal));
    // The larger rectangle's corners are all outside the smaller one, but beyond different sides,
    // so the two still overlap.
    EXPECT_FALSE(rectOutsideRect(kNormal, inside));
}
