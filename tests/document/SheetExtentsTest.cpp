// The visible-area tests and the extents of sheets.
#include <algorithm>

#include <gtest/gtest.h>

#include "common/PlainDrawingContext.h"
#include "document/SheetExtents.h"
#include "foundation/pvector.h"

using testing_support::PlainDrawingContext;

// Checks the geometry helpers behind visible areas and sheet extents: turning a device clip box
// into a plan rectangle, rejecting segments that cannot reach such a rectangle, repairing
// degenerate or huge 3D boxes, and comparing box sizes. The helpers hand results back through
// reference arguments, so several tests reuse the same output variables between calls.
TEST(SheetExtents, UnboundedClipSidesReachFarOut)
{
    PlainDrawingContext context;
    VisibleRect rect;
    computeVisibleRect(DoubleRect{-32766, -32766, 32766, 32766}, rect, 12.0, context);
    EXPECT_EQ(rect.minX, -1e300);
    EXPECT_EQ(rect.maxX, 1e300);
    EXPECT_EQ(rect.minY, -1e300);
    EXPECT_EQ(rect.maxY, 1e300);
    EXPECT_EQ(rect.space, 0.0);

    // A bounded box is grown by the margin in plan units.
    computeVisibleRect(DoubleRect{0, 0, 10, 10}, rect, 2.0, context);
    // Both corners are converted and then sorted with min and max, so the expectation holds even
    // if the transform flips an axis.
    const Location2 a = context.deviceToPlan(Location2(0, 0));
    const Location2 b = context.deviceToPlan(Location2(10, 10));
    EXPECT_DOUBLE_EQ(rect.minX, std::min(a.x, b.x) - 2.0);
    EXPECT_DOUBLE_EQ(rect.maxY, std::max(a.y, b.y) + 2.0);
}

TEST(SheetExtents, SegmentsAgainstAPlanRectangle)
{
    PlainDrawingContext context;
    const pvector segment(Location2(0, 0), Location2(10, 0));
    struct Case {
        VisibleRect rect;
        bool mayReach;
    };
    // The rectangle lists minX, maxX, minY, maxY, space. The segment runs along y 0 from x 0 to
    // 10, so the rows miss on the right, overlap, miss below the rectangle, and miss on the left.
    const Case cases[] = {
        {{20, 30, -5, 5, 0.0}, false},
        {{5, 30, -5, 5, 0.0}, true},
        {{-30, 30, 1, 5, 0.0}, false},
        {{-30, -20, -5, 5, 0.0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(segmentMayReachRect(segment, c.rect, context), c.mayReach) << c.rect.minX << " " << c.rect.minY;
    }
    // A vertical segment left of the rectangle cannot reach it.
    const pvector vertical(Location2(0, -10), Location2(0, 10));
    EXPECT_FALSE(segmentMayReachRect(vertical, VisibleRect{5, 30, -5, 5, 0.0}, context));
    EXPECT_TRUE(segmentMayReachRect(vertical, VisibleRect{-5, 30, -5, 5, 0.0}, context));
    // A slanted one is judged by both ends.
    const pvector slanted(Location2(0, 0), Location2(10, 10));
    EXPECT_FALSE(segmentMayReachRect(slanted, VisibleRect{20, 30, -50, 50, 0.0}, context));
    EXPECT_TRUE(segmentMayReachRect(slanted, VisibleRect{5, 30, -50, 50, 0.0}, context));
}

TEST(SheetExtents, EmptyBoxesBecomeTenWide)
{
    // Min above max marks the box as empty. It is rewritten in place to run from -5 to 5 about the
    // origin.
    Box3 empty{Location3(1, 1, 1), Location3(-1, -1, -1)};
    double dx = 0;
    double dy = 0;
    double dz = 0;
    const Location3 centre = boxCentreAndSize(empty, dx, dy, dz);
    EXPECT_EQ(centre.x, 0.0);
    EXPECT_EQ(centre.z, 0.0);
    EXPECT_EQ(dx, 10.0);
    EXPECT_EQ(dz, 10.0);
    EXPECT_EQ(empty.min.y, -5.0);

    // The x span of 2e11 is capped at 1e10, while y and z keep their real size; the z centre is (2
    // + 6) / 2 = 4.
    Box3 huge{Location3(-1e11, 0, 2), Location3(1e11, 4, 6)};
    const Location3 middle = boxCentreAndSize(huge, dx, dy, dz);
    EXPECT_EQ(dx, 1e10);
    EXPECT_EQ(dy, 4.0);
    EXPECT_EQ(middle.z, 4.0);
}

TEST(SheetExtents, MuchLargerBoxes)
{
    // One side beyond the factor is enough: 10 exceeds 4 * 2, though the height is only 1.
    EXPECT_TRUE(isBoxMuchLarger(DoubleRect{0, 0, 10, 1}, DoubleRect{0, 0, 4, 4}, 2.0));
    // Exactly twice the size does not count, as 8 is not greater than 8.
    EXPECT_FALSE(isBoxMuchLarger(DoubleRect{0, 0, 8, 8}, DoubleRect{0, 0, 4, 4}, 2.0));
    // The y values are reversed, yet the height still counts as 9, which exceeds 8.
    EXPECT_TRUE(isBoxMuchLarger(DoubleRect{0, 9, 1, 0}, DoubleRect{0, 0, 4, 4}, 2.0));
}
