// Device segment clamping, rectangle edges, circle intersection and rectangle union.
#include <array>
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "foundation/DrawUtils.h"
#include "foundation/devTrans.h"

TEST(ClampSegment, EndsMoveAlongTheSegmentIntoRange)
{
    using Segment = std::array<int32_t, 4>;
    struct Case {
        Segment segment;
        bool fixedLimit;
        std::optional<DeviceSize> size;
        int result;
        Segment expected;
    };
    const Case cases[] = {
        {{0, 0, 30000, 0}, false, std::nullopt, 0, {0, 0, 18000, 0}},
        {{10, 20, 300, 400}, false, std::nullopt, 0, {10, 20, 300, 400}},
        // x first, y following the slope: (-200, 0) moves to (-100, 100).
        {{-200, 0, 200, 400}, false, std::nullopt, 0, {-100, 100, 200, 400}},
        // An end below the device moves up along the segment: (0, -300) to (200, -100).
        {{0, -300, 400, 100}, false, std::nullopt, 0, {200, -100, 400, 100}},
        {{0, 0, 30001, 3}, false, std::nullopt, 0, {0, 0, 18000, 2}},
        // A small device brings the limit down to 1000 ...
        {{0, 0, 5000, 0}, false, DeviceSize{500, 300}, 0, {0, 0, 1000, 0}},
        // ... a large one to 1.2 times its larger side ...
        {{0, 0, 0, 5000}, false, DeviceSize{1000, 2000}, 0, {0, 0, 0, 2400}},
        // ... unless the limit is fixed.
        {{0, 0, 30000, 0}, true, DeviceSize{1000, 2000}, 0, {0, 0, 18000, 0}},
        // A vertical segment left of the device or a horizontal one above it
        // cannot be moved along itself.
        {{-500, 0, -500, 100}, false, std::nullopt, 1, {-500, 0, -500, 100}},
        {{0, -500, 100, -500}, false, std::nullopt, 1, {0, -500, 100, -500}},
        // Far outside: the differences and moves exceed the int range.
        {{-2000000000, 0, 2000000000, 2000000000}, false, std::nullopt, 0, {-1999964000, 18000, -1999964000, 18000}},
    };
    for (const Case& c : cases) {
        Segment segment = c.segment;
        const DeviceSize* size = c.size ? &*c.size : nullptr;
        EXPECT_EQ(clampSegmentToDevice(c.fixedLimit, segment, size), c.result)
            << c.segment[0] << ',' << c.segment[1] << ' ' << c.segment[2] << ',' << c.segment[3];
        EXPECT_EQ(segment, c.expected)
            << c.segment[0] << ',' << c.segment[1] << ' ' << c.segment[2] << ',' << c.segment[3];
    }
}

TEST(RectangleEdges, FourEdgesRoundTheRectangle)
{
    std::array<pvector, 4> edges;
    rectangleEdges(edges, {0, 0, 4, 3});
    const double expected[4][5] = {
        {0, 0, 1, 0, 4}, {4, 0, 0, 1, 3}, {4, 3, -1, 0, 4}, {0, 3, 0, -1, 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(edges[i].getStart().x, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(edges[i].getStart().y, expected[i][1]) << i;
        EXPECT_DOUBLE_EQ(edges[i].getVector().dx, expected[i][2]) << i;
        EXPECT_DOUBLE_EQ(edges[i].getVector().dy, expected[i][3]) << i;
        EXPECT_DOUBLE_EQ(edges[i].getLength(), expected[i][4]) << i;
    }
    // A flat rectangle has zero-length edges, which point along (0, 1).
    rectangleEdges(edges, {1, 1, 1, 5});
    EXPECT_EQ(edges[0].getLength(), 0.0);
    EXPECT_EQ(edges[0].getVector().dx, 0.0);
    EXPECT_EQ(edges[0].getVector().dy, 1.0);
    EXPECT_EQ(edges[1].getLength(), 4.0);
}

TEST(IntersectCircles, ChordMissOrSharedCentre)
{
    struct Case {
        Location2 centre1;
        double radius1;
        Location2 centre2;
        double radius2;
        int16_t status;
        Location2 start;
        Location2 end;
    };
    const double h = std::sqrt(0.75);
    const Case cases[] = {
        // Two unit circles one apart cross at (0.5, +-h); the chord runs along
        // the centre line (from 2 to 1) turned by +90 degrees.
        {{0, 0}, 1, {1, 0}, 1, 0, {0.5, h}, {0.5, -h}},
        // Touching: a zero-length chord at the touching point.
        {{0, 0}, 1, {2, 0}, 1, 0, {1, 0}, {1, 0}},
        // Circles of different sizes: foot at x = 4 from centre 1.
        {{0, 0}, 5, {7, 0}, std::sqrt(18.0), 0, {4, 3}, {4, -3}},
        // Apart: a point between them, half way from centre 2's far side to the foot.
        {{0, 0}, 1, {5, 0}, 1, 1, {3.25, 0}, {3.25, 0}},
        // One inside the other without touching.
        {{0, 0}, 5, {1, 0}, 1, 1, {6.25, 0}, {6.25, 0}},
        // Shared centre: the record from centre 2 to centre 1 stays.
        {{3, 4}, 1, {3, 4.0005}, 2, 2, {3, 4.0005}, {3, 4}},
    };
    for (const Case& c : cases) {
        pvector out;
        int16_t status = -1;
        intersectCircles(out, c.centre1, c.radius1, c.centre2, c.radius2, status);
        EXPECT_EQ(status, c.status) << c.centre2.x;
        const Location2 start = out.getStart();
        const Location2 end = out.getEndPoint(ENDV);
        EXPECT_NEAR(start.x, c.start.x, 1e-9) << c.centre2.x;
        EXPECT_NEAR(start.y, c.start.y, 1e-9) << c.centre2.x;
        EXPECT_NEAR(end.x, c.end.x, 1e-9) << c.centre2.x;
        EXPECT_NEAR(end.y, c.end.y, 1e-9) << c.centre2.x;
    }
    // The miss record points across the centre line.
    pvector out;
    int16_t status = -1;
    intersectCircles(out, {0, 0}, 1, {5, 0}, 1, status);
    EXPECT_NEAR(out.getVector().dx, 0.0, 1e-12);
    EXPECT_NEAR(out.getVector().dy, -1.0, 1e-12);
}

TEST(UnionRect, FollowsTheRectanglesVerticalSense)
{
    struct Case {
        std::array<double, 4> a;
        std::array<double, 4> b;
        std::array<double, 4> expected;
    };
    const Case cases[] = {
        // Tops above bottoms (plan orientation).
        {{0, 10, 5, 0}, {2, 20, 8, 5}, {0, 20, 8, 0}},
        // Tops below bottoms (device orientation).
        {{0, 0, 5, 10}, {2, 5, 8, 20}, {0, 0, 8, 20}},
        {{-3, 1, -1, 2}, {-3, 1, -1, 2}, {-3, 1, -1, 2}},
    };
    for (const Case& c : cases) {
        std::array<double, 4> a = c.a;
        unionRect(a, c.b);
        EXPECT_EQ(a, c.expected);
    }
}

namespace {

// A view whose plan-to-device transform is given.
class FixedView : public devTrans {
public:
    // Plan objects have a transform operation, so the type is named in full.
    explicit FixedView(const ::transform& forward) : mForward(forward) {}
    const ::transform& getTransform() const override { return mForward; }

private:
    ::transform mForward;
};

transform makeTransform(double sx, double sy, double degrees)
{
    transform t;
    t.applyOperation(transform::kScale, sx, sy);
    const double radians = degrees * Vector2::kPi / 180.0;
    t.applyOperation(transform::kRotate, std::cos(radians), std::sin(radians));
    return t;
}

} // namespace

TEST(ApplyInverseRotation, TurnsBackAndKeepsZUp)
{
    const double c30 = std::cos(Vector2::kPi / 6.0);
    struct Case {
        const char* label;
        transform forward;
        Location3 v;
        bool unmirrored;
        Location3 expected;
    };
    const Case cases[] = {
        {"identity", makeTransform(1, 1, 0), {1, 2, 3}, true, {1, 2, 3}},
        {"quarter turn", makeTransform(1, 1, 90), {1, 0, 1}, true, {0, -1, 1}},
        {"scaled 30 degrees, z down", makeTransform(2, 2, 30), {1, 0, -2}, true, {-c30, 0.5, 2}},
        // Device transforms flip y: the diagonal terms differ in sign.
        {"device, unrotated", makeTransform(2, -2, 0), {1, 2, 3}, false, {1, 2, 3}},
        {"device, quarter turn", makeTransform(2, -2, 90), {1, 0, 1}, false, {0, 1, 1}},
        {"mirrored in x", makeTransform(-1, 1, 0), {1, 2, 3}, false, {1, 2, 3}},
        // Without an x scale there is no rotation to take back.
        {"no x scale", makeTransform(0, 1, 0), {1, 2, 3}, false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const FixedView view(c.forward);
        Location3 v = c.v;
        EXPECT_EQ(applyInverseRotation(view, v), c.unmirrored) << c.label;
        EXPECT_NEAR(v.x, c.expected.x, 1e-12) << c.label;
        EXPECT_NEAR(v.y, c.expected.y, 1e-12) << c.label;
        EXPECT_NEAR(v.z, c.expected.z, 1e-12) << c.label;
    }
}
