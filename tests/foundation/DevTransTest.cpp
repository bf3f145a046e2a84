// The plan-to-device transforms: building, fitting, resizing, the rounding of
// device rectangles, the plausibility checks and the stored forms.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/TwoThreeTrans.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"
#include "DeviceTransformTestSupport.h"
#include "TransformTestSupport.h"

using namespace transformtest;

namespace {

// A tolerance of 0.0 turns the check into exact equality, because EXPECT_NEAR passes when the
// difference is at most the tolerance. Callers pass it where the arithmetic is exact in doubles
// and keep the default of 1e-12 where divisions or fitted scales can round.
void expectPointInDevTrans(const Location2& p, double x, double y, double tolerance = 1e-12)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

// The two vectors must be different objects: inserting a vector's own range into itself is
// undefined.
void appendBytesOf(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// The standard window transform of the tests: 400 x 300 pixels over 400 x 300
// plan units, aspect -1.
devTrans standardView()
{
    // The devTrans constructor has no aspect argument and picks up the one this local sets, so it
    // has to be declared before the transform is built. The factor of -1 is what makes device y
    // run opposite to plan y.
    ScreenAspect aspect(-1.0);
    return devTrans(400.0, 300.0, 400.0, 300.0);
}

} // namespace

// --- Building and mapping ------------------------------------------------------

TEST(DevTransTest, BuiltForADeviceAndAPlanExtent)
{
    const devTrans t = standardView();
    expectPointInDevTrans(t.planToDevice(Location2{0.0, 0.0}), 0.0, 0.0, 0.0);
    expectPointInDevTrans(t.planToDevice(Location2{10.0, 10.0}), 10.0, -10.0, 0.0);
    expectPointInDevTrans(t.deviceToPlan(Location2{10.0, -10.0}), 10.0, 10.0, 0.0);
    EXPECT_EQ(t.getScaleX(), 1.0);
    EXPECT_EQ(t.getScaleY(), -1.0);
    EXPECT_EQ(t.getDevScale(), 1.0);
    EXPECT_EQ(t.getXDev(), 400.0);
    EXPECT_EQ(t.getYDev(), 300.0);
    expectRect(t.getDeviceRect(), 0.0, 0.0, 400.0, 300.0, 0.0);
    EXPECT_EQ(t.getFlags(), 0);
    EXPECT_TRUE(t.is2D());
    EXPECT_FALSE(t.isPerspective());

    // One uniform fit is chosen for both axes, the smaller of xd / width and yd / height, and the
    // y scale is that fit times the aspect. For 400 x 300 over 100 x 10 the candidates are 4 and
    // 30, giving 4 and -4. For 800 x 600 over 400 x 300 with aspect -1.25 the fit is 2, giving 2
    // and -2.5.
    struct Case {
        const char* name;
        double xd, yd, width, height, aspect;
        double scaleX, scaleY;
    };
    const Case cases[] = {
        {"the narrower fit wins (x)", 400.0, 300.0, 100.0, 10.0, -1.0, 4.0, -4.0},
        {"the narrower fit wins (y)", 400.0, 300.0, 10.0, 100.0, -1.0, 3.0, -3.0},
        {"pixel aspect", 800.0, 600.0, 400.0, 300.0, -1.25, 2.0, -2.5},
        {"an empty extent leaves the identity", 400.0, 300.0, 0.0, 0.0, -1.0, 1.0, 1.0},
        {"a negative extent leaves the identity", 400.0, 300.0, -40.0, 30.0, -1.0, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenAspect aspect(c.aspect);
        const devTrans d(c.xd, c.yd, c.width, c.height);
        // The aspect is stored even when an unusable extent leaves the identity. In those cases
        // the y scale is +1, so getAspect() and the sign of the scale do not agree.
        EXPECT_EQ(d.getAspect(), c.aspect);
        EXPECT_DOUBLE_EQ(d.getScaleX(), c.scaleX);
        EXPECT_DOUBLE_EQ(d.getScaleY(), c.scaleY);
        const Location2 p = d.deviceToPlan(d.planToDevice(Location2{3.0, -7.0}));
        expectPointInDevTrans(p, 3.0, -7.0);
    }
}

TEST(DevTransTest, AZeroDeviceSizeIsReportedAndTheConstructorGoesOn)
{
    // The watch has to exist before the transform, since the report comes from inside the
    // constructor.
    ReportWatch watch;
    const devTrans t(0.0, 300.0, 400.0, 300.0);
    const auto added = watch.added();
    // ASSERT rather than EXPECT, because the next lines index added[0] and must not run on an
    // empty list.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].file, "Trans");
    EXPECT_NE(added[0].text.find("xd != 0 && yd != 0"), std::string::npos);
    EXPECT_EQ(t.getXDev(), 0.0);
}

TEST(DevTransTest, ThreeDimensionalFormsKeepZ)
{
    devTrans t = standardView();
    // The shift is applied in device units after the y flip: plan (10, 10) becomes (10, -10) and
    // then (15, -3). z takes no part in it.
    t.translate(5.0, 7.0);
    const Location3 p = t.planToDevice3({10.0, 10.0, 42.0});
    EXPECT_EQ(p.x, 15.0);
    EXPECT_EQ(p.y, -3.0);
    EXPECT_EQ(p.z, 42.0);
    const Location3 back = t.deviceToPlan3(p);
    EXPECT_EQ(back.x, 10.0);
    EXPECT_EQ(back.y, 10.0);
    EXPECT_EQ(back.z, 42.0);

    // Vectors are differences, so the translation of (5, 7) must not show up in them. Only the
    // scales act: (3, 4, -2) becomes (3, -4, -2).
    const Location3 v = t.planToDeviceVector({3.0, 4.0, -2.0});
    EXPECT_NEAR(v.x, 3.0, 1e-14);
    EXPECT_NEAR(v.y, -4.0, 1e-14);
    EXPECT_EQ(v.z, -2.0);
    const Location3 w = t.deviceToPlanVector(v);
    EXPECT_NEAR(w.x, 3.0, 1e-14);
    EXPECT_NEAR(w.y, 4.0, 1e-14);

    // The ray starts at the plan point under the device position, (15, -3) mapping back to (10,
    // 10), with the given z kept. It runs straight down, since a flat view looks along -z
    // everywhere.
    const segment3 ray = t.getViewRay({15.0, -3.0, 8.0});
    EXPECT_EQ(ray.getStart().x, 10.0);
    EXPECT_EQ(ray.getStart().y, 10.0);
    EXPECT_EQ(ray.getStart().z, 8.0);
    EXPECT_EQ(ray.getOffset().x, 0.0);
    EXPECT_EQ(ray.getOffset().y, 0.0);
    EXPECT_EQ(ray.getOffset().z, -1.0);

    Location3 a{1.0, 2.0, 3.0};
    Location3 b{4.0, 5.0, -6.0};
    // A flat view has no near plane, so the segment is left as it was although its ends lie on
    // both sides of z = 0. For the same reason a depth of -1e9 still counts as in range.
    EXPECT_FALSE(t.clipToNearPlane(a, b));
    EXPECT_EQ(a.z, 3.0);
    EXPECT_EQ(b.z, -6.0);
    EXPECT_TRUE(t.isInDepthRange({0.0, 0.0, -1e9}));
}

// --- Device rectangles ----------------------------------------------------------

TEST(DevTransTest, PlanToDeviceRectRoundsHalvesToEven)
{
    struct Case {
        double value;
        int32_t expected;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and the rule is symmetric for
    // negative values. Values outside int32_t saturate at its limits and NaN gives 0; a plain cast
    // would be undefined for both.
    const Case cases[] = {
        {2.5, 2},   {3.5, 4},    {-2.5, -2},  {-3.5, -4},  {0.5, 0},          {-0.5, 0},
        {1.5, 2},   {2.4999, 2}, {2.5001, 3}, {-2.6, -3},  {7.0, 7},          {1e12, INT32_MAX},
        {-1e12, INT32_MIN}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(devTrans::roundToPixel(c.value), c.expected) << c.value;
    }

    // Through the transform: halves to even, corners kept in their order.
    const devTrans t = standardView();
    // Each edge is flipped and rounded on its own: top -3.5 becomes 3.5 and then 4, bottom 2.5
    // becomes -2.5 and then -2. Sizes are therefore not preserved exactly; the width of 1 between
    // 2.5 and 3.5 comes out as 2.
    const IntRect r = t.planToDeviceRect({2.5, -3.5, 3.5, 2.5});
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, 4);
    EXPECT_EQ(r.right, 4);
    EXPECT_EQ(r.bottom, -2);
    // Not swapped although top > bottom in device terms now.
    const IntRect s = t.planToDeviceRect({0.0, 0.0, 10.0, 10.0});
    EXPECT_EQ(s.top, 0);
    EXPECT_EQ(s.bottom, -10);

    // Mapping the pixel rectangle back yields the rounded edges, not the original ones: the plan
    // top is -4 where -3.5 went in.
    const DoubleRect back = t.deviceToPlanRect(IntRect{2, 4, 4, -2});
    expectRect(back, 2.0, -4.0, 4.0, 2.0, 0.0);
    // The double overloads do not round, and unit scales keep these values exact, hence the zero
    // tolerance. x0 is greater than x1 on purpose: this path does not reorder corners either.
    const DoubleRect plan = t.deviceToPlan(t.planToDevice(DoubleRect{1.25, 2.5, -3.0, 4.0}));
    expectRect(plan, 1.25, 2.5, -3.0, 4.0, 0.0);
}

// --- Resizing, fitting, moving -----------------------------------------------------

TEST(DevTransTest, SetDeviceSizeKeepsThePlanWidth)
{
    devTrans t = standardView();
    t.translate(20.0, 30.0);
    const Location2 before = t.planToDevice(Location2{10.0, 10.0});
    const DoubleRect rectBefore = t.getDeviceRect();
    // The factor is new width over old width, 800 / 400 = 2, and it applies to both axes,
    // translation and device rectangle included. The point (30, 20) moves to (60, 40). The new
    // height is only stored; if it drove the y scale, the factor there would be 500 / 300.
    t.setDeviceSize(800.0, 500.0);
    const Location2 after = t.planToDevice(Location2{10.0, 10.0});
    EXPECT_DOUBLE_EQ(after.x, 2.0 * before.x);
    EXPECT_DOUBLE_EQ(after.y, 2.0 * before.y);
    expectRect(t.getDeviceRect(), 2 * rectBefore.x0, 2 * rectBefore.y0, 2 * rectBefore.x1, 2 * rectBefore.y1, 0.0);
    EXPECT_EQ(t.getXDev(), 800.0);
    EXPECT_EQ(t.getYDev(), 500.0);
    expectPointInDevTrans(t.deviceToPlan(after), 10.0, 10.0);

    // A zero width changes nothing.
    const std::vector<uint8_t> stored = written(t);
    t.setDeviceSize(0.0, 300.0);
    EXPECT_EQ(written(t), stored);
}

TEST(DevTransTest, SetDeviceSizeOnAZeroDeviceReportsAndChangesNothing)
{
    ReportWatch watch;
    devTrans t(0.0, 300.0, 400.0, 300.0);
    // The snapshot is taken after construction, so it already holds the zero width. With that
    // width there is no ratio to scale by, and the call has to leave even the stored sizes alone.
    const std::vector<uint8_t> stored = written(t);
    t.setDeviceSize(800.0, 600.0);
    EXPECT_EQ(written(t), stored);
    const auto added = watch.added();
    ASSERT_EQ(added.size(), 2u); // the constructor's check and this one
    EXPECT_EQ(added[1].file, "Trans");
    EXPECT_NE(added[1].text.find("xDev != 0"), std::string::npos);
}

TEST(DevTransTest, AdjustRectToAspectWidensTheShortSide)
{
    // The factor returned is the adjusted width divided by the device width, that is, plan units
    // per pixel. A 100 x 100 square on 400 x 200 grows about its centre x = 150 to 50..250, and
    // 200 / 400 gives 0.5. Rectangles with a zero side and zero devices are left unchanged; a
    // device width of 0 answers 1e10 in place of a division by zero.
    struct Case {
        const char* name;
        DoubleRect rect;
        double xd, yd;
        DoubleRect expected;
        double factor;
    };
    const Case cases[] = {
        {"square on 2:1 grows in x", {100, 100, 200, 200}, 400, 200, {50, 100, 250, 200}, 0.5},
        {"wide on square grows in y", {0, 0, 200, 100}, 100, 100, {0, -50, 200, 150}, 2.0},
        {"already in proportion", {10, 20, 50, 50}, 400, 300, {10, 20, 50, 50}, 0.1},
        {"corners in any order", {200, 200, 100, 100}, 400, 200, {250, 200, 50, 100}, 0.5},
        {"zero width", {5, 0, 5, 100}, 400, 300, {5, 0, 5, 100}, 0.0},
        {"zero height", {0, 5, 100, 5}, 400, 300, {0, 5, 100, 5}, 0.25},
        {"zero device", {0, 0, 100, 100}, 0, 300, {0, 0, 100, 100}, 1e10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rectangle is adjusted in place, so each case works on a copy of its constant input.
        DoubleRect r = c.rect;
        EXPECT_DOUBLE_EQ(adjustRectToAspect(r, c.xd, c.yd), c.factor);
        expectRect(r, c.expected.x0, c.expected.y0, c.expected.x1, c.expected.y1);
    }
}

TEST(DevTransTest, FitToBoxZoomsOntoTheRectangle)
{
    ScreenAspect aspect(-1.0);
    // Device and plan extent are equal, so the scales start at 1 and -1. Box coordinates, which
    // are in device units, then differ from plan coordinates only in the sign of y.
    devTrans t(400.0, 200.0, 400.0, 200.0);
    // A square rectangle on a 2:1 device widens to 2:1 about its centre and
    // then fills the device.
    t.fitToBox({100.0, 50.0, 200.0, 150.0});
    // The box 100..200 by 50..150 becomes 50..250 by 50..150. Its width of 200 has to fill 400
    // pixels, which doubles the scale.
    EXPECT_DOUBLE_EQ(t.getScaleX(), 2.0);
    EXPECT_DOUBLE_EQ(t.getScaleY(), -2.0);
    // Old device (50, 50) is the new corner, old (250, 150) the far one.
    const Location2 corner = t.planToDevice(Location2{50.0, -50.0});
    expectPointInDevTrans(corner, 0.0, 0.0);
    const Location2 far = t.planToDevice(Location2{250.0, -150.0});
    expectPointInDevTrans(far, 400.0, 200.0);
    // The device rectangle shows the same plan region as before.
    expectRect(t.deviceToPlan(t.getDeviceRect()), 0.0, 0.0, 400.0, -200.0, 1e-12);
    expectPointInDevTrans(t.deviceToPlan(t.planToDevice(Location2{13.0, 17.0})), 13.0, 17.0);
}

TEST(DevTransTest, FitToBoxWithDegenerateRectangles)
{
    devTrans t = standardView();
    const std::vector<uint8_t> stored = written(t);
    // Zero width gives a factor of 0 plan units per pixel, which has no usable inverse, so the
    // whole state must stay as it was.
    t.fitToBox({50.0, 0.0, 50.0, 100.0}); // zero width
    EXPECT_EQ(written(t), stored);

    t.fitToBox({0.0, 20.0, 100.0, 20.0}); // zero height: fitted by its width
    EXPECT_DOUBLE_EQ(t.getScaleX(), 400.0 / 100.0);
    EXPECT_DOUBLE_EQ(t.getScaleY(), -400.0 / 100.0);
    // The flat box is not widened about y = 20. Its own corner, device (0, 20) or plan (0, -20),
    // lands on the device origin.
    expectPointInDevTrans(t.planToDevice(Location2{0.0, -20.0}), 0.0, 0.0);
}

TEST(DevTransTest, TranslateScaleAndDeviceRect)
{
    devTrans t = standardView();
    t.translate(30.0, -40.0);
    expectPointInDevTrans(t.planToDevice(Location2{0.0, 0.0}), 30.0, -40.0, 0.0);
    // The device rectangle travels with the translation, which is why mapping it back on the next
    // line still gives the original plan region.
    expectRect(t.getDeviceRect(), 30.0, -40.0, 430.0, 260.0, 0.0);
    expectRect(t.deviceToPlan(t.getDeviceRect()), 0.0, 0.0, 400.0, -300.0, 0.0);

    // Scaling works about the device origin and so multiplies the earlier translation as well: the
    // rectangle edge at 30 moves to 60 and the one at -40 to -80.
    t.scaleBy(2.0, 0.0); // zero sy means sy = sx
    EXPECT_EQ(t.getScaleX(), 2.0);
    EXPECT_EQ(t.getScaleY(), -2.0);
    expectRect(t.getDeviceRect(), 60.0, -80.0, 860.0, 520.0, 0.0);
    // Factors accumulate on the current state. Only y changes here: -2 * 3 gives -6, and the edges
    // -80 and 520 become -240 and 1560.
    t.scaleBy(1.0, 3.0);
    EXPECT_EQ(t.getScaleY(), -6.0);
    expectRect(t.getDeviceRect(), 60.0, -240.0, 860.0, 1560.0, 0.0);

    devTrans u = standardView();
    // The device takes the size of the rectangle, 200 x 150, and its first corner becomes the new
    // device origin. Plan (100, -50) was at device (100, 50) and is now at (0, 0).
    u.setDeviceRect({100.0, 50.0, 300.0, 200.0});
    EXPECT_EQ(u.getXDev(), 200.0);
    EXPECT_EQ(u.getYDev(), 150.0);
    expectPointInDevTrans(u.planToDevice(Location2{100.0, -50.0}), 0.0, 0.0, 0.0);

    // The plan origin goes to the middle of the device, half of 200 x 150, and the device
    // rectangle is set back to the full device at (0, 0).
    u.centreOnOrigin();
    expectPointInDevTrans(u.planToDevice(Location2{0.0, 0.0}), 100.0, 75.0, 0.0);
    expectRect(u.getDeviceRect(), 0.0, 0.0, 200.0, 150.0, 0.0);

    // Scale setting is not the 2D transform's business.
    const std::vector<uint8_t> stored = written(u);
    u.setScale(5.0);
    EXPECT_EQ(written(u), stored);

    u.setAspect(-2.0);
    EXPECT_EQ(u.getAspect(), -2.0);
}

TEST(DevTransTest, IsAPlanObjectOfType84)
{
    devTrans t = standardView();
    t.translate(2.0, 3.0);
    EXPECT_EQ(t.which(), 84);
    EXPECT_EQ(t.getRecordType(), 84);
    // clone() hands over a new object, which the unique_ptr owns and deletes through its lobject
    // base. The dynamic_cast then shows that the copy kept its concrete type and was not cut down
    // to a base part.
    const std::unique_ptr<lobject> copy(t.clone());
    const auto* asDevTrans = dynamic_cast<const devTrans*>(copy.get());
    ASSERT_NE(asDevTrans, nullptr);
    EXPECT_EQ(written(*asDevTrans), written(t));
}

TEST(DevTransTest, AssignCopiesAnotherDevTrans)
{
    devTrans source = standardView();
    source.translate(3.0, 4.0);
    source.scaleBy(1.5, 0.0);
    devTrans target;
    // The call goes through the base reference, so assign has to reach the devTrans members too.
    // Copying only the genTrans part would leave the target's transforms at their defaults and the
    // bytes would differ.
    genTrans& asBase = target;
    asBase.assign(source);
    EXPECT_EQ(written(target), written(source));
}

// --- Range and plausibility --------------------------------------------------------

TEST(DevTransTest, IsWithinRangeReportsFarRegions)
{
    InternalErrorsShown shown;
    UnitSystemGuard imperial(false);
    // This works out at 10239.6875 plan units, the bound in the imperial system selected by the
    // guard above.
    const double limit = 5.0 * 32767.0 / 16.0;
    struct Case {
        const char* name;
        double width; // plan extent shown across the 400 x 300 device, from the origin
        bool expected;
    };
    const Case cases[] = {
        {"the standard view", 400.0, true},
        {"just inside", limit * 0.999, true},
        {"beyond the limit", limit * 1.001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenAspect aspect(-1.0);
        // The height is 0.75 of the width to match the 4:3 device, so both axes give the same fit
        // and the device shows exactly c.width across.
        devTrans t(400.0, 300.0, c.width, c.width * 0.75);
        // Created after the transform, so that only reports made by isWithinRange() are counted.
        ReportWatch watch;
        EXPECT_EQ(t.isWithinRange(), c.expected);
        const auto added = watch.added();
        if (c.expected) {
            EXPECT_TRUE(added.empty());
        } else {
            ASSERT_EQ(added.size(), 1u);
            EXPECT_EQ(added[0].file, "Trans");
            EXPECT_NE(added[0].text.find("314030108"), std::string::npos);
        }
    }

    // Moving the view keeps the device rectangle on the same plan region.
    devTrans moved = standardView();
    moved.translate(-1e9, 0.0);
    EXPECT_TRUE(moved.isWithinRange());
    // Zooming out widens the region shown on the whole device.
    moved.centreOnOrigin();
    // scaleBy shrinks the device rectangle along with the scale, so on its own it would leave the
    // same plan region in view. Centring again restores the rectangle to 400 x 300 pixels, which
    // at 0.001 pixels per unit spans 400,000 units, far beyond the limit.
    moved.scaleBy(0.001, 0.0);
    moved.centreOnOrigin();
    ReportWatch watch;
    EXPECT_FALSE(moved.isWithinRange());
    EXPECT_EQ(watch.added().size(), 1u);
}

TEST(DevTransTest, IsWithinRangeFollowsTheUnitSystem)
{
    // The transform is built once, before either guard. The two different answers show that the
    // unit system is consulted when isWithinRange() is called, not when the transform is
    // constructed. The limits are 10239.6875 and 16383.5, with 12,000 between them.
    InternalErrorsShown shown;
    ReportWatch watch;
    ScreenAspect aspect(-1.0);
    // 12,000 plan units: beyond 5 * 32767 / 16, within 5 * 32767 / 10.
    const devTrans t(400.0, 300.0, 12000.0, 9000.0);
    {
        UnitSystemGuard imperial(false);
        EXPECT_FALSE(t.isWithinRange());
    }
    {
        UnitSystemGuard metric(true);
        EXPECT_TRUE(t.isWithinRange());
    }
}

TEST(DevTransTest, IsSaneChecksTheScales)
{
    // sx and sy are factors on the standard view's scales of 1 and -1, not the resulting scales;
    // an sy of 0 repeats sx. A sane view has a positive x scale and a negative y scale. So 1e9 on
    // both axes passes, while 1e11 on x alone leaves y at -1 and fails on proportion.
    struct Case {
        const char* name;
        double sx, sy;
        bool expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"a normal view", 2.0, 0.0, true},
        {"large but plausible", 1e9, 0.0, true},
        {"a positive y scale", 1.0, -1.0, false}, // flips the view's negative y
        {"a negative x scale", -1.0, 1.0, false},
        {"out of proportion", 1e11, 1.0, false},
        {"too large", 1e101, 0.0, false},
        {"a tiny scale has a huge inverse", 1e-101, 0.0, false},
        {"zero", 0.0, 1.0, false},
        {"NaN", nan, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh view for each case, because scaleBy would otherwise pile up the factors of
        // earlier ones.
        devTrans t = standardView();
        t.scaleBy(c.sx, c.sy);
        EXPECT_EQ(t.isSane(), c.expected);
    }
    EXPECT_TRUE(standardView().isSane());
}

// --- Stored forms ----------------------------------------------------------------

TEST(DevTransTest, StoredFormRoundTripsByteForByte)
{
    devTrans t = standardView();
    t.translate(12.5, -7.25);
    // One third has no exact double form, so byte equality after reading holds only if the stored
    // values are taken over unchanged, without being derived again.
    t.scaleBy(1.0 / 3.0, 0.0);
    const std::vector<uint8_t> bytes = written(t);
    // Seven doubles make 56 bytes, the 16-bit flags 2, and three transforms of 88 bytes each 264:
    // 322 in total.
    ASSERT_EQ(bytes.size(), 56u + 2u + 3u * 88u);

    // The genTrans part: device size, rectangle, aspect.
    VersionedStream check(bytes, kVersionNewest);
    EXPECT_EQ(check.readDouble(), 400.0);
    EXPECT_EQ(check.readDouble(), 300.0);
    EXPECT_EQ(check.readDouble(), t.getDeviceRect().x0);
    EXPECT_EQ(check.readDouble(), t.getDeviceRect().y0);
    EXPECT_EQ(check.readDouble(), t.getDeviceRect().x1);
    EXPECT_EQ(check.readDouble(), t.getDeviceRect().y1);
    EXPECT_EQ(check.readDouble(), -1.0);
    EXPECT_EQ(check.readInt16(), 0); // flags
    // The forward transform is the first of the three. The other two are left unread by this
    // stream and are covered by the full round trip below.
    transform forward;
    forward.read(check);
    EXPECT_EQ(written(forward), written(t.getTransform()));

    VersionedStream in(bytes, kVersionNewest);
    devTrans read;
    read.read(in);
    // Nothing left over means that reading consumed exactly what writing produced; a surplus would
    // shift whatever follows in a larger stream.
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(written(read), bytes);
    expectPointInDevTrans(read.planToDevice(Location2{5.0, 6.0}), t.planToDevice(Location2{5.0, 6.0}).x, t.planToDevice(Location2{5.0, 6.0}).y, 0.0);
}

TEST(DevTransTest, OlderStoredFormsAreRead)
{
    transform forward;
    forward.applyOperation(transform::kScale, 2.0, -2.0);
    // Order matters: scaling first sends (1, 1) to (2, -2) and then to (12, 18), the value checked
    // below. Translating first would give (22, -42).
    forward.applyOperation(transform::kTranslate, 10.0, 20.0);
    transform inverse;
    // Derived from the forward transform so that the stored pair agrees and both mapping
    // directions can be checked.
    inverse.makeInverse(forward);
    const transform third;
    // The three transforms as a stream of the version holds them: the oldest
    // carry 12 bytes between the matrix and the scales.
    const auto transformsFor = [&](int32_t version) {
        std::vector<uint8_t> bytes;
        for (const transform* tr : std::initializer_list<const transform*>{&forward, &inverse, &third}) {
            std::vector<uint8_t> one = written(*tr);
            if (version < kVersionTransformUnpadded) {
                // Offset 72 is the end of the matrix in the 88-byte form, with 16 bytes of scales
                // after it. The padded form is thus 100 bytes long, and a reader that did not skip
                // the 12 would take filler for scales.
                one.insert(one.begin() + 72, 12, 0xCD);
            }
            appendBytesOf(bytes, one);
        }
        return bytes;
    };

    // The switches describe the byte layout that belongs to each version. A constant minus 1 is
    // the last version before that change. Exactly one of flagsInside and flagsAfter is set in
    // each case, because a stream holds the flags once.
    struct Case {
        const char* name;
        int32_t version;
        bool integerSizes;
        bool flagsInside;
        bool eightSkipped;
        bool flagsAfter;
    };
    const Case cases[] = {
        {"object padding, integer sizes", kVersionObjectUnpadded - 1, true, true, true, false},
        {"integer sizes", kVersionDeviceSizeDoubles - 1, true, true, true, false},
        {"double sizes, padded", kVersionDeviceSizeDoubles, false, true, true, false},
        {"flags inside the genTrans part (1100)", 1100, false, true, false, false},
        {"flags after the genTrans part", kVersionTransformFlagsMoved, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        if (c.version < kVersionObjectUnpadded) {
            appendPadding(bytes, 4, 0xEE); // the object part of that time
        }
        // The same six values in either layout: two 16-bit sizes and four 32-bit edges take 20
        // bytes, six doubles take 48. Reading must give equal results for both.
        if (c.integerSizes) {
            appendInt16(bytes, 640);
            appendInt16(bytes, 480);
            for (const int32_t v : {-5, -6, 645, 486}) {
                appendInt32(bytes, v);
            }
        } else {
            for (const double v : {640.0, 480.0, -5.0, -6.0, 645.0, 486.0}) {
                appendDouble(bytes, v);
            }
        }
        appendDouble(bytes, -1.25);
        if (c.flagsInside) {
            appendInt16(bytes, 7);
        }
        // The eight bytes sit between the flags and the transforms. Where they are absent, the
        // flags directly follow the aspect, whether they count as inside or after the genTrans
        // part.
        if (c.eightSkipped) {
            appendPadding(bytes, 8, 0xEE);
        }
        if (c.flagsAfter) {
            appendInt16(bytes, 7);
        }
        appendBytesOf(bytes, transformsFor(c.version));

        // The bytes carry no version of their own, so the stream has to be given the same one that
        // shaped them.
        VersionedStream in(bytes, c.version);
        devTrans t;
        t.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(t.getXDev(), 640.0);
        EXPECT_EQ(t.getYDev(), 480.0);
        expectRect(t.getDeviceRect(), -5.0, -6.0, 645.0, 486.0, 0.0);
        EXPECT_EQ(t.getAspect(), -1.25);
        EXPECT_EQ(t.getFlags(), 7);
        expectPointInDevTrans(t.planToDevice(Location2{1.0, 1.0}), 12.0, 18.0, 0.0);
        expectPointInDevTrans(t.deviceToPlan(Location2{12.0, 18.0}), 1.0, 1.0, 0.0);

        // Written again it takes the newest form.
        VersionedStream again(written(t), kVersionNewest);
        devTrans newer;
        newer.read(again);
        EXPECT_EQ(written(newer), written(t));
        EXPECT_EQ(newer.getFlags(), 7);
    }
}

TEST(DevTransTest, TruncatedStoredFormThrows)
{
    std::vector<uint8_t> bytes = written(standardView());
    // The missing byte belongs to the last of the three transforms, so everything before it still
    // reads normally and the failure comes at the very end.
    bytes.resize(bytes.size() - 1);
    VersionedStream in(bytes, kVersionNewest);
    devTrans t;
    try {
        t.read(in);
        // FAIL() returns from the test, so it is reached only when no exception was thrown. An
        // exception of another type is not caught here and fails the test through the framework.
        FAIL() << "read past the end";
    } catch (const baseIOStream::exception& e) {
        EXPECT_EQ(e.getCode(), baseIOStream::kReadPastEnd);
    }
}

// --- TwoThreeTrans -----------------------------------------------------------------

namespace {
// A 3D transform that claims to be 2D, as only a broken class would.
class FlatClaimingTrans3 : public devTrans3 {
public:
    // Only the answer to is2D() differs from devTrans3, which is enough to trip the check on the
    // third argument.
    bool is2D() const override { return true; }
};
} // namespace

TEST(TwoThreeTransTest, ChecksItsTransforms)
{
    // The same locals are passed to several TwoThreeTrans objects by address, which works only
    // because those objects do not delete what they point to.
    devTrans flat = standardView();
    FlatClaimingTrans3 other;
    {
        ReportWatch watch;
        devTrans3 deep;
        // The arguments are defTrans, t2d and t3d in that order. is2D() follows the first one: the
        // two objects here differ only in defTrans and give opposite answers.
        const TwoThreeTrans both(&flat, &flat, &deep);
        EXPECT_TRUE(both.is2D());
        EXPECT_TRUE(watch.added().empty());
        const TwoThreeTrans threeD(&deep, &flat, &deep);
        EXPECT_FALSE(threeD.is2D());
        EXPECT_TRUE(watch.added().empty());
    }
    {
        ReportWatch watch;
        // The 3D transform is optional, and leaving it out is not reported.
        const TwoThreeTrans both(&flat, &flat, nullptr);
        EXPECT_TRUE(both.is2D());
        EXPECT_TRUE(watch.added().empty());
    }
    {
        // A 2D transform where the 3D one belongs fails its check.
        ReportWatch watch;
        const TwoThreeTrans wrong(&flat, &flat, &other);
        const auto added = watch.added();
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].file, "TwoThreeTrans");
        EXPECT_NE(added[0].text.find("!t3d->is2D()"), std::string::npos);
    }
    {
        ReportWatch watch;
        // Unlike t3d, a null t2d is reported, under the same condition text as a t2d that is not
        // flat. The null t3d adds no second report.
        const TwoThreeTrans missing(&flat, nullptr, nullptr);
        const auto added = watch.added();
        ASSERT_EQ(added.size(), 1u);
        EXPECT_NE(added[0].text.find("t2d->is2D()"), std::string::npos);
    }
    {
        ReportWatch watch;
        TwoThreeTrans cleared(&flat, &flat, nullptr);
        // Set to a non-zero value so that the reset by clear() can be seen.
        cleared.flag1 = 1;
        cleared.clear();
        EXPECT_EQ(cleared.defTrans, nullptr);
        EXPECT_EQ(cleared.t2d, nullptr);
        EXPECT_EQ(cleared.t3d, nullptr);
        EXPECT_EQ(cleared.flag1, 0);
        // With defTrans gone, is2D() reports the missing pointer and answers false. It is the only
        // report expected, so clear() itself has to stay silent.
        EXPECT_FALSE(cleared.is2D());
        const auto added = watch.added();
        ASSERT_EQ(added.size(), 1u);
        EXPECT_NE(added[0].text.find("defTrans != NULL"), std::string::npos);
    }
}

// The common part of two pixel rectangles: each axis keeps the first
// rectangle's orientation, touching edges meet with no width or height, and
// rectangles that do not meet answer all zero.
TEST(IntRectIntersect, CommonPartsByTheFirstRectanglesOrientation)
{
    // For a top-down first rectangle the common part takes the greater top and the smaller bottom;
    // for a bottom-up one it is the reverse: tops 10 and 20 give 10, bottoms 0 and 5 give 5. Left
    // and right work alike. An axis fails to meet when the edges cross over, as with left 11 and
    // right 10, while equal edges still meet.
    struct Case {
        const char* name;
        IntRect first;
        IntRect second;
        bool meet;
        IntRect common;
    };
    const Case cases[] = {
        {"overlap, top down", {0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}},
        {"right edge touches", {0, 0, 10, 10}, {10, 2, 20, 8}, true, {10, 2, 10, 8}},
        {"corners touch", {0, 0, 10, 10}, {10, 10, 20, 20}, true, {10, 10, 10, 10}},
        {"one pixel apart", {0, 0, 10, 10}, {11, 0, 20, 10}, false, {}},
        {"apart vertically", {0, 0, 10, 10}, {0, 11, 10, 20}, false, {}},
        // Bottom above top (plan orientation): smaller top, greater bottom.
        {"overlap, bottom up", {0, 10, 10, 0}, {5, 20, 20, 5}, true, {5, 10, 10, 5}},
        {"bottom edge touches, bottom up", {0, 10, 10, 0}, {0, 0, 10, -10}, true, {0, 0, 10, 0}},
        {"apart, bottom up", {0, 10, 10, 0}, {0, -1, 10, -10}, false, {}},
        // Right before left: smaller left, greater right.
        {"overlap, right to left", {10, 0, 0, 10}, {20, 5, 5, 20}, true, {10, 5, 5, 10}},
        {"apart, right to left", {10, 0, 0, 10}, {30, 0, 11, 10}, false, {}},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a call that forgot to set it would
        // fail. The flag is needed besides the rectangle, since touching rectangles also give a
        // result without area.
        bool meet = !c.meet;
        const IntRect common = c.first.intersect(c.second, meet);
        EXPECT_EQ(meet, c.meet) << c.name;
        EXPECT_EQ(common.left, c.common.left) << c.name;
        EXPECT_EQ(common.top, c.common.top) << c.name;
        EXPECT_EQ(common.right, c.common.right) << c.name;
        EXPECT_EQ(common.bottom, c.common.bottom) << c.name;
    }
}
