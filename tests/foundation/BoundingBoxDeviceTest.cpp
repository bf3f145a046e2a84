// Boxes: validity by kind, circles, overlap in 3D and device rectangles.
#include <gtest/gtest.h>

#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "foundation/TwoThreeTrans.h"
#include "foundation/devTrans.h"

TEST(BoundingBoxKinds, PlanBoxIsValidAfterOnePointASpaceBoxIsNot)
{
    BoundingBox plan(1);
    BoundingBox space(2);
    EXPECT_FALSE(plan.isValid());
    EXPECT_FALSE(space.isValid());
    plan.extendXY(Location2(1, 2));
    space.extendXY(Location2(1, 2));
    EXPECT_TRUE(plan.isValid());
    EXPECT_FALSE(space.isValid()) << "z is still empty";
    space.extendPoint({1, 2, 3});
    EXPECT_TRUE(space.isValid());
}

TEST(BoundingBoxKinds, CircleAndOverlap)
{
    BoundingBox box(2);
    box.extendCircle(Location2(1, 1), -2.0);
    EXPECT_EQ(box.minX, -1.0);
    EXPECT_EQ(box.maxX, 3.0);
    EXPECT_EQ(box.minY, -1.0);
    EXPECT_EQ(box.maxY, 3.0);
    box.minZ = 0.0;
    box.maxZ = 1.0;
    BoundingBox other(2);
    other.extendPoint({3, 3, 1});
    other.extendPoint({4, 4, 2});
    EXPECT_TRUE(box.overlaps(other)) << "touching corners overlap";
    other.translate({0, 0, 0.5});
    EXPECT_TRUE(box.overlapsXY(other));
    EXPECT_FALSE(box.overlaps(other)) << "apart in z";
}

TEST(BoundingBoxDevice, PlanCornersThroughTheTransform)
{
    devTrans view(400.0, 300.0, 400.0, 300.0);
    TwoThreeTrans trans(&view, &view, nullptr);
    BoundingBox box(1);
    double rect[4] = {-5, -5, -5, -5};
    box.toDeviceRect(rect, trans);
    EXPECT_EQ(rect[0], -5.0) << "an empty box writes nothing";
    EXPECT_EQ(rect[3], -5.0);
    box.extendXY(Location2(10, 10));
    box.extendXY(Location2(20, 30));
    box.toDeviceRect(rect, trans);
    const Location2 a = view.planToDevice(Location2(10, 10));
    const Location2 b = view.planToDevice(Location2(20, 30));
    EXPECT_EQ(rect[0], std::min(a.x, b.x));
    EXPECT_EQ(rect[1], std::min(a.y, b.y));
    EXPECT_EQ(rect[2], std::max(a.x, b.x) + 1.0);
    EXPECT_EQ(rect[3], std::max(a.y, b.y) + 1.0);
    trans.exactBounds = 1;
    box.toDeviceRect(rect, trans);
    EXPECT_EQ(rect[2], std::max(a.x, b.x));
    EXPECT_EQ(rect[3], std::max(a.y, b.y));
}
