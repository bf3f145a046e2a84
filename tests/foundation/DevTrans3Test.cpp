// The 3D device transform: its default camera, placing the camera, zooming
// and panning, resizing, clipping and depth tests, matching a 2D view, the
// stored forms, and what a singular matrix leaves behind.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/FileVersions.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"
#include "foundation/pvector.h"
#include "DeviceTransformTestSupport.h"
#include "TransformTestSupport.h"

using namespace transformtest;

namespace {

constexpr double kDevTrans3Pi = 3.141592653589793;
// The singular matrix test looks for this number in the text of every report it collects.
constexpr long long kSingularMatrixCode = 314006100;

// A tolerance of 0.0 demands equal coordinates, which the tests use where a value must be copied
// and not computed.
void expectLocation(const Location3& p, const Location3& expected, double tolerance)
{
    EXPECT_NEAR(p.x, expected.x, tolerance);
    EXPECT_NEAR(p.y, expected.y, tolerance);
    EXPECT_NEAR(p.z, expected.z, tolerance);
}

const Location3 kTarget(10.0, 20.0, 0.0);

// A 400 x 300 device looking straight down at kTarget from 100 above: one
// plan unit is 300 pixels, plan y points up the screen.
devTrans3 topView()
{
    // This object ends with the function, while the returned view keeps the aspect of -1 that
    // later tests read back.
    ScreenAspect aspect(-1.0);
    devTrans3 t(400.0, 300.0);
    // The arguments are target, distance, azimuth and zenith. The default window of 1 plan unit
    // spans the shorter device side, 300 pixels, so the distance of 100 has no part in the scale.
    // It does set the depth range, half the distance either way: -50 to 50.
    t.placeCamera(kTarget, 100.0, 0.0, 0.0);
    return t;
}

// A perspective camera 100 units in front of the origin on the -y side,
// looking towards +y, near distance 10.
devTrans3 perspectiveView()
{
    ScreenAspect aspect(-1.0);
    devTrans3 t(400.0, 300.0);
    CameraPlacement camera;
    // The second value is the offset from the eye and not an end point: (0, -100, 0) plus (0, 100,
    // 0) puts the target at the origin.
    camera.viewSegment = segment3(Location3(0.0, -100.0, 0.0), Location3(0.0, 100.0, 0.0));
    camera.perspective = true;
    camera.fieldOfView = kDevTrans3Pi / 3.0;
    // With the eye at y = -100 this puts the near plane at y = -90, which the clipping cases rely
    // on. The far distance stays at its default of 2400.
    camera.nearDist = 10.0;
    t.placeFromCamera(camera);
    return t;
}

// Records the pending flip at every update.
class UpdateProbe : public devTrans3 {
public:
    using devTrans3::devTrans3;
    // The flag is recorded before the base class runs, because the base update consumes it.
    // Recorded afterwards, it would read false each time. Updates made by the base constructor do
    // not get here, as virtual calls during construction stay in the base.
    void updateMatrices() override
    {
        flipsSeen.push_back(isFlipPending());
        devTrans3::updateMatrices();
    }
    // One entry for each update, oldest first. A test clears it after setting up the camera so
    // that the first entry belongs to the call it examines.
    std::vector<bool> flipsSeen;
};

// Plan floor data of a test: objects with points, room levels and an
// exclusion flag, and the levels at which floors exist.
class FakePlan : public ElevationPlanData {
public:
    // The members are filled by position in the tests: points, room levels, excluded, present. A
    // new member in the middle would shift those lists.
    struct Object {
        std::vector<Location2> points;
        std::vector<RoomLevels> rooms;
        bool excluded = false;
        // False stands for an empty slot: the index still counts in objectCount, but hasObject
        // denies it.
        bool present = true;
    };

    int32_t objectCount() const override { return static_cast<int32_t>(objects.size()); }
    // The index is not checked here or in the functions below, so callers have to stay from 0 to
    // objectCount() - 1.
    bool hasObject(int32_t i) const override { return objects[static_cast<size_t>(i)].present; }
    bool isExcluded(int32_t i) const override { return objects[static_cast<size_t>(i)].excluded; }
    // Points are appended and the list is not cleared, so a caller can gather several objects into
    // one list. addRoomLevels works the same way.
    void addObjectPoints(int32_t i, std::vector<Location2>& points) const override
    {
        const auto& mine = objects[static_cast<size_t>(i)].points;
        points.insert(points.end(), mine.begin(), mine.end());
    }
    void addRoomLevels(int32_t i, std::vector<RoomLevels>& levels) const override
    {
        const auto& mine = objects[static_cast<size_t>(i)].rooms;
        levels.insert(levels.end(), mine.begin(), mine.end());
    }
    bool hasFloorAt(int16_t level) const override
    {
        for (const int16_t f : floors) {
            if (f == level) {
                return true;
            }
        }
        return false;
    }

    std::vector<Object> objects;
    std::vector<int16_t> floors;
};

// The world point under a device point on the near plane, mapped back.
Location3 roundTrip(const devTrans3& t, const Location3& p) { return t.deviceToPlan3(t.planToDevice3(p)); }

} // namespace

// --- The default camera ---------------------------------------------------------------

TEST(DevTrans3Test, EveryConstructorStartsWithTheDefaultView)
{
    ScreenAspect aspect(-1.0);
    const devTrans3 sized(400.0, 300.0);
    // This one is moved away from the default and then reset, to show that setDefaultView undoes a
    // placed camera, its angles and its zoom while the device size stays at 400.
    devTrans3 moved(400.0, 300.0);
    moved.placeCamera(kTarget, 50.0, 30.0, 60.0);
    moved.setDefaultView();
    struct Case {
        const char* name;
        devTrans3 t;
        double xDev;
    };
    const Case cases[] = {
        {"default", devTrans3(), 1.0},
        {"sized", sized, 400.0},
        {"copied", devTrans3(sized), 400.0},
        {"reset", moved, 400.0},
    };
    // The eye at (1, 1, 1) looks towards the origin, so each part of the unit direction is -1 /
    // sqrt(3).
    const double third = 1.0 / std::sqrt(3.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectLocation(c.t.getEyePoint(), {1.0, 1.0, 1.0}, 0.0);
        expectLocation(c.t.getViewDirection(), {-third, -third, -third}, 1e-15);
        EXPECT_EQ(c.t.getNearDist(), 24.0);
        EXPECT_EQ(c.t.getFarDist(), 2400.0);
        EXPECT_EQ(c.t.getZenith(), 0.0);
        EXPECT_EQ(c.t.getAzimuth(), 0.0);
        EXPECT_TRUE(c.t.areAnglesValid());
        EXPECT_FALSE(c.t.isPerspective());
        EXPECT_FALSE(c.t.isCameraPlaced());
        EXPECT_EQ(c.t.getOrthoSize(), 1.0);
        // This is a quarter of pi, 45 degrees in radians.
        EXPECT_EQ(c.t.getFieldOfView(), 0.7853981633974483);
        EXPECT_EQ(c.t.getXDev(), c.xDev);
        EXPECT_FALSE(c.t.is2D());
        EXPECT_EQ(c.t.which(), 85);
        EXPECT_EQ(c.t.getRecordType(), 85);
    }
}

// --- Placing the camera ------------------------------------------------------------------

TEST(DevTrans3Test, PlaceByAnglesPutsTheEyeWhereTheAnglesSay)
{
    struct Case {
        const char* name;
        double azimuth, zenith;
        Location3 eyeFromTarget;
    };
    // The eye offset follows distance * (sin(azimuth) * sin(zenith), -cos(azimuth) * sin(zenith),
    // cos(zenith)). For azimuth 180 and zenith 45 at distance 100 this gives (0, 70.7, 70.7). With
    // zenith 0 the azimuth drops out of the position, so 37 degrees still leaves the eye straight
    // above.
    const Case cases[] = {
        {"zenith 0 looks straight down", 37.0, 0.0, {0.0, 0.0, 100.0}},
        {"azimuth 0, zenith 90: on the -y side", 0.0, 90.0, {0.0, -100.0, 0.0}},
        {"azimuth 90, zenith 90: on the +x side", 90.0, 90.0, {100.0, 0.0, 0.0}},
        {"oblique", 180.0, 45.0, {0.0, 100.0 / std::sqrt(2.0), 100.0 / std::sqrt(2.0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenAspect aspect(-1.0);
        devTrans3 t(400.0, 300.0);
        t.placeCamera(kTarget, 100.0, c.azimuth, c.zenith);
        expectLocation(t.getEyePoint(), kTarget + c.eyeFromTarget, 1e-12);
        expectLocation(t.getTarget(), kTarget, 1e-12);
        // The target is in the middle of the device, world up (or, looking
        // down, the direction the azimuth turns away from the eye) points up
        // the screen.
        const Location3 centre = t.planToDevice3(kTarget);
        EXPECT_NEAR(centre.x, 200.0, 1e-9);
        EXPECT_NEAR(centre.y, 150.0, 1e-9);
        // A parallel view takes half the eye's distance before and behind as its depth range. The
        // near distance is negative, so the range begins behind the eye.
        EXPECT_NEAR(t.getNearDist(), -50.0, 1e-12);
        EXPECT_NEAR(t.getFarDist(), 50.0, 1e-12);
    }

    // Looking along +y from the -y side, +x is right and +z up on the screen.
    ScreenAspect aspect(-1.0);
    devTrans3 side(400.0, 300.0);
    side.placeCamera(kTarget, 100.0, 0.0, 90.0);
    // At 300 pixels per unit, 0.1 units are 30 pixels: 200 + 30 = 230 to the right, and 150 - 30 =
    // 120 upwards, since device y grows downwards.
    const Location3 right = side.planToDevice3(kTarget + Location3(0.1, 0.0, 0.0));
    const Location3 up = side.planToDevice3(kTarget + Location3(0.0, 0.0, 0.1));
    EXPECT_NEAR(right.x, 230.0, 1e-9);
    EXPECT_NEAR(up.y, 120.0, 1e-9);
}

TEST(DevTrans3Test, ChangingOneAngleKeepsTargetDistanceAndTheOther)
{
    // The second change builds on the first. From straight above, zenith 90 with azimuth 0 brings
    // the eye to the -y side, and azimuth 90 then turns it to the +x side at the same height and
    // at the same distance of 100.
    devTrans3 t = topView();
    t.setZenith(90.0);
    expectLocation(t.getEyePoint(), kTarget + Location3(0.0, -100.0, 0.0), 1e-12);
    t.setAzimuth(90.0);
    expectLocation(t.getEyePoint(), kTarget + Location3(100.0, 0.0, 0.0), 1e-12);
    EXPECT_EQ(t.getZenith(), 90.0);
    EXPECT_EQ(t.getAzimuth(), 90.0);
}

TEST(DevTrans3Test, PlaceFromCamera)
{
    struct Case {
        const char* name;
        segment3 view;
        bool perspective;
        bool anglesValid;
        double nearDist, farDist, azimuth, zenith;
    };
    // Stored angles of the view before: azimuth 0, zenith 90 (see below).
    const Case cases[] = {
        {"perspective, where the stored angles put it", segment3({0.0, -80.0, 5.0}, {0.0, 80.0, 0.0}), true, true, 7.5,
         2400.0, 0.0, 90.0},
        {"perspective, elsewhere", segment3({0.0, -80.0, 5.0}, {30.0, 80.0, 0.0}), true, false, 7.5, 2400.0, 0.0,
         90.0},
        {"parallel", segment3({0.0, -80.0, 5.0}, {0.0, 80.0, 0.0}), false, true, -40.0, 40.0, 135.0 - 90.0,
         90.0 - 30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenAspect aspect(-1.0);
        devTrans3 t(400.0, 300.0);
        // Leaves known angles in the transform, which the perspective cases are then compared with
        // and the parallel case replaces.
        t.placeByAngles(Location3(), 10.0, 0.0, 90.0);
        CameraPlacement camera;
        camera.viewSegment = c.view;
        camera.perspective = c.perspective;
        camera.fieldOfView = 0.5;
        camera.nearDist = 7.5;
        camera.headingDegrees = 135.0;
        camera.pitchRadians = 30.0 * kDevTrans3Pi / 180.0;
        t.placeFromCamera(camera);
        // Eye and offset are compared exactly: the camera's own values must be kept and not worked
        // out again from angles.
        expectLocation(t.getEyePoint(), c.view.getStart(), 0.0);
        expectLocation(t.getViewOffset(), c.view.getOffset(), 0.0);
        EXPECT_EQ(t.isPerspective(), c.perspective);
        EXPECT_EQ(t.isCameraPlaced(), c.perspective);
        EXPECT_EQ(t.areAnglesValid(), c.anglesValid);
        EXPECT_NEAR(t.getNearDist(), c.nearDist, 1e-12);
        EXPECT_NEAR(t.getFarDist(), c.farDist, 1e-12);
        EXPECT_NEAR(t.getAzimuth(), c.azimuth, 1e-12);
        EXPECT_NEAR(t.getZenith(), c.zenith, 1e-12);
        // The camera looks at its target: it lands in the middle of the device.
        const Location3 target = t.planToDevice3(c.view.getEndPoint(ENDV));
        EXPECT_NEAR(target.x, 200.0, 1e-9);
        EXPECT_NEAR(target.y, 150.0, 1e-9);
    }
}

TEST(DevTrans3Test, ElevationOfListedObjects)
{
    ScreenAspect aspect(-1.0);
    UnitSystemGuard imperial(false);
    FakePlan plan;
    // Two objects left of and right of a line that runs along +y from the
    // origin; the width axis (the line's normal) is +x.
    plan.objects.push_back({{{-30.0, 50.0}, {10.0, 80.0}}, {{16, 1600}}, false, true});
    plan.objects.push_back({{{50.0, 60.0}}, {{-160, 800}}, false, true});
    plan.objects.push_back({{{500.0, 60.0}}, {{-1600, 8000}}, false, true}); // not listed
    // A vector here is a direction and a length. The eye stands at the line's start in depth and
    // looks along it, and the length of 200 becomes the length of the view offset.
    const pvector line(Location2(0.0, 0.0), Vector2(0.0, 1.0, 200.0));

    devTrans3 t(400.0, 300.0);
    // Objects 0 and 1 are listed, so object 2 must not count. Its point at x = 500 would move the
    // middle of the width range, and its rooms would stretch the height.
    t.placeForElevation(line, {0, 1}, plan);
    // Width range [-30, 50] around 10; rooms from -160 to 1600 steps of 1/16.
    const double bottom = -160 * gFineIncrement;
    const double top = 1600 * gFineIncrement;
    expectLocation(t.getEyePoint(), {10.0, 0.0, (bottom + top) / 2.0}, 1e-9);
    expectLocation(t.getViewDirection(), {0.0, 1.0, 0.0}, 1e-12);
    EXPECT_NEAR(t.getViewOffset().magnitude(), 200.0, 1e-9);
    EXPECT_NEAR(t.getOrthoSize(), top - bottom + gUnitsPerFoot, 1e-12);
    EXPECT_FALSE(t.isPerspective());
    EXPECT_TRUE(t.isCameraPlaced());
    EXPECT_NEAR(t.getZenith(), 90.0, 1e-12);
    // The window's height is the view's: the vertical range plus a foot
    // spans the device height (the shorter side).
    const Location3 low = t.planToDevice3({10.0, 100.0, (bottom + top) / 2.0 - t.getOrthoSize() / 2.0});
    const Location3 high = t.planToDevice3({10.0, 100.0, (bottom + top) / 2.0 + t.getOrthoSize() / 2.0});
    EXPECT_NEAR(low.y, 300.0, 1e-9);
    EXPECT_NEAR(high.y, 0.0, 1e-9);
}

TEST(DevTrans3Test, ElevationOfAWholePlanFollowsItsFloors)
{
    ScreenAspect aspect(-1.0);
    UnitSystemGuard imperial(false);
    struct Case {
        const char* name;
        std::vector<int16_t> floors;
        double height, cameraZ;
    };
    // Each floor counted adds 108 to the height, and 42 is taken off once. The eye stands at half
    // the height, lowered by 108 for a floor below: with floors 0, 1 and 2 that is 282 / 2 - 108 =
    // 33. Counting stops at the first level without a floor, so {1, 3} gives the same view as {1}.
    const Case cases[] = {
        {"one floor", {1}, 108.0 - 42.0, 33.0},
        {"two floors", {1, 2}, 216.0 - 42.0, 87.0},
        {"two floors and one below", {0, 1, 2}, 324.0 - 42.0, 141.0 - 108.0},
        {"a gap ends the count", {1, 3}, 108.0 - 42.0, 33.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlan plan;
        plan.floors = c.floors;
        // The two objects that count lie at x = -20 and x = 40, which centres the eye at 10.
        // Either of the two others would pull it far to one side.
        plan.objects.push_back({{{-20.0, 5.0}}, {}, false, true});
        plan.objects.push_back({{{40.0, 5.0}}, {}, false, true});
        plan.objects.push_back({{{1000.0, 5.0}}, {}, true, true}); // left out of elevations
        plan.objects.push_back({{{-1000.0, 5.0}}, {}, false, false}); // an empty slot
        devTrans3 t(400.0, 300.0);
        // An empty list of objects asks for the whole plan, and the plan's own exclusions and
        // empty slots then apply.
        t.placeForElevation(pvector(Location2(0.0, -50.0), Vector2(0.0, 1.0, 100.0)), {}, plan);
        EXPECT_NEAR(t.getOrthoSize(), c.height, 1e-12);
        expectLocation(t.getEyePoint(), {10.0, -50.0, c.cameraZ}, 1e-9);
    }

    // Without any object points the width range is 8 feet either side.
    FakePlan empty;
    empty.floors = {1};
    devTrans3 t(400.0, 300.0);
    // The view runs along -x, so the width is measured along y. The default range is the same on
    // both sides and leaves the eye on the line's start, (5, 0).
    t.placeForElevation(pvector(Location2(5.0, 0.0), Vector2(-1.0, 0.0, 30.0)), {}, empty);
    expectLocation(t.getEyePoint(), {5.0, 0.0, 33.0}, 1e-9);
    expectLocation(t.getViewDirection(), {-1.0, 0.0, 0.0}, 1e-12);
}

// --- Zooming, panning and resizing ----------------------------------------------------------

TEST(DevTrans3Test, FitToBoxZoomsOntoTheRectangle)
{
    struct Case {
        const char* name;
        DoubleRect rect;
        double scale;               // the x scale afterwards
        Location2 centre;           // the device point that moves to the centre
    };
    // Each zoom factor is the device side over the rectangle's side. The middle half gives 400 /
    // 200 = 2, so 300 becomes 600. The 150 x 150 square is widened to 200 x 150 and gives 2 as
    // well. Without a height, 400 / 200 decides alone.
    const Case cases[] = {
        {"the middle half", {100.0, 75.0, 300.0, 225.0}, 600.0, {200.0, 150.0}},
        {"a square on a 4:3 device is widened", {0.0, 0.0, 150.0, 150.0}, 600.0, {75.0, 75.0}},
        {"zero height: by the width alone", {40.0, 60.0, 240.0, 60.0}, 600.0, {140.0, 60.0}},
        {"zero width changes nothing", {40.0, 60.0, 40.0, 260.0}, 300.0, {200.0, 150.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devTrans3 t = topView();
        // Looked up before the zoom, because afterwards the same device point shows another place
        // of the plan.
        const Location3 world = t.mapDevicePoint(c.centre, 0.0);
        t.fitToBox(c.rect);
        EXPECT_NEAR(t.getScaleX(), c.scale, 1e-9);
        // The y scale has the opposite sign because plan y goes up and device y goes down.
        EXPECT_NEAR(t.getScaleY(), -c.scale, 1e-9);
        const Location3 now = t.planToDevice3(world);
        EXPECT_NEAR(now.x, 200.0, 1e-9);
        EXPECT_NEAR(now.y, 150.0, 1e-9);
    }

    // The device rectangle is carried into the new coordinates.
    devTrans3 t = topView();
    t.fitToBox({100.0, 75.0, 300.0, 225.0});
    // Points move by (x - 100) * 2 and (y - 75) * 2, which takes the corners (0, 0) and (400, 300)
    // to (-200, -150) and (600, 450).
    expectRect(t.getDeviceRect(), -200.0, -150.0, 600.0, 450.0, 1e-9);
}

TEST(DevTrans3Test, TranslateMovesTheImageAndTheDeviceRectangle)
{
    for (const bool zoomed : {false, true}) {
        SCOPED_TRACE(zoomed ? "zoomed" : "unzoomed");
        devTrans3 t = topView();
        if (zoomed) {
            // Halving the window doubles the scale. The shift is given in device units, so the
            // image must move by the same 12 and -7 as without the zoom.
            t.zoomBy(0.5);
        }
        const Location3 p(10.5, 19.75, 0.0);
        const Location3 before = t.planToDevice3(p);
        // A copy, since translate changes the rectangle of the transform.
        const DoubleRect rect = t.getDeviceRect();
        t.translate(12.0, -7.0);
        const Location3 after = t.planToDevice3(p);
        EXPECT_NEAR(after.x, before.x + 12.0, 1e-9);
        EXPECT_NEAR(after.y, before.y - 7.0, 1e-9);
        expectRect(t.getDeviceRect(), rect.x0 + 12.0, rect.y0 - 7.0, rect.x1 + 12.0, rect.y1 - 7.0, 1e-9);
        // The pan went into the camera; the screen keeps no translation.
        EXPECT_EQ(t.getScreen().get(0, 2), 0.0);
        EXPECT_EQ(t.getScreen().get(1, 2), 0.0);
    }
}

TEST(DevTrans3Test, ScaleByZoomsAboutTheDeviceOriginAndANegativeYFlips)
{
    {
        devTrans3 t = topView();
        // The plan point under the device origin is the fixed point of scaleBy, unlike setScale,
        // which keeps the middle of the device.
        const Location3 origin = t.mapDevicePoint({0.0, 0.0}, 0.0);
        t.scaleBy(2.0, 2.0);
        EXPECT_NEAR(t.getScaleX(), 600.0, 1e-9);
        EXPECT_NEAR(t.getScaleY(), -600.0, 1e-9);
        const Location3 image = t.planToDevice3(origin);
        EXPECT_NEAR(image.x, 0.0, 1e-9);
        EXPECT_NEAR(image.y, 0.0, 1e-9);
        EXPECT_EQ(t.getAspect(), -1.0);
        EXPECT_FALSE(t.isFlipPending());
    }
    {
        ScreenAspect aspect(-1.0);
        UpdateProbe t(400.0, 300.0);
        t.placeCamera(kTarget, 100.0, 0.0, 0.0);
        // Drops the updates made while placing the camera, so that the first entry comes from
        // scaleBy.
        t.flipsSeen.clear();
        // The sign of the y factor turns the aspect over and its size zooms, hence a y scale of
        // +600 instead of -600.
        t.scaleBy(2.0, -2.0);
        // The flag is set for the update that follows and consumed by it.
        ASSERT_GE(t.flipsSeen.size(), 2u);
        EXPECT_TRUE(t.flipsSeen.front());
        for (size_t i = 1; i < t.flipsSeen.size(); ++i) {
            EXPECT_FALSE(t.flipsSeen[i]) << i;
        }
        EXPECT_FALSE(t.isFlipPending());
        EXPECT_EQ(t.getAspect(), 1.0);
        // Plan y now runs down the screen.
        EXPECT_NEAR(t.getScaleX(), 600.0, 1e-9);
        EXPECT_NEAR(t.getScaleY(), 600.0, 1e-9);
    }
    {
        devTrans3 t = topView();
        // The written form holds the update stamp too, so equal bytes show that no field changed
        // and no new stamp was taken. A factor of zero on either axis has to leave the whole call
        // without effect.
        const std::vector<uint8_t> before = written(t);
        t.scaleBy(0.0, 2.0);
        t.scaleBy(2.0, 0.0);
        EXPECT_EQ(written(t), before);
    }
}

TEST(DevTrans3Test, SetScaleZoomsAboutTheCentre)
{
    struct Case {
        const char* name;
        double factor;
        bool changes;
    };
    const Case cases[] = {
        {"the same scale", 1.0, false},
        {"within 1000 units of the last place", 1.0 + 500 * 2.220446049250313e-16, false},
        {"twice the scale", 2.0, true},
        {"a third", 1.0 / 3.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devTrans3 t = topView();
        const std::vector<uint8_t> before = written(t);
        t.setScale(300.0 * c.factor);
        if (!c.changes) {
            EXPECT_EQ(written(t), before);
            continue;
        }
        EXPECT_NEAR(t.getDevScale(), 300.0 * c.factor, 1e-9);
        const Location3 centre = t.planToDevice3(kTarget);
        EXPECT_NEAR(centre.x, 200.0, 1e-9);
        EXPECT_NEAR(centre.y, 150.0, 1e-9);
    }
}

TEST(DevTrans3Test, ZoomByScalesTheWindowAndTheDistance)
{
    devTrans3 t = topView();
    // Doubling the window from 1 to 2 units halves the scale to 150. The eye goes from 100 to 200
    // above the target, and the depth range widens from 50 to 100 on either side.
    t.zoomBy(2.0);
    EXPECT_NEAR(t.getScaleX(), 150.0, 1e-9);
    expectLocation(t.getEyePoint(), kTarget + Location3(0.0, 0.0, 200.0), 1e-9);
    EXPECT_NEAR(t.getNearDist(), -100.0, 1e-9);
    EXPECT_NEAR(t.getFarDist(), 100.0, 1e-9);
    EXPECT_NEAR(t.getScreen().xscale, 2.0, 0.0);
}

TEST(DevTrans3Test, ResizingTheDevice)
{
    struct Case {
        const char* name;
        double x, y;
        bool changes;
    };
    const Case cases[] = {
        {"400 to 800 wide", 800.0, 600.0, true},
        {"narrower", 200.0, 300.0, true},
        {"zero width", 0.0, 300.0, false},
        {"zero height", 800.0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devTrans3 t = topView();
        const std::vector<uint8_t> before = written(t);
        t.setDeviceSize(c.x, c.y);
        if (!c.changes) {
            EXPECT_EQ(written(t), before);
            continue;
        }
        // Both sides of the device rectangle follow the ratio of the widths. For 200 x 300 the
        // ratio is 0.5 and the rectangle becomes 200 x 150, though the device itself is 300 high.
        const double r = c.x / 400.0;
        EXPECT_EQ(t.getXDev(), c.x);
        EXPECT_EQ(t.getYDev(), c.y);
        expectRect(t.getDeviceRect(), 0.0, 0.0, 400.0 * r, 300.0 * r, 1e-12);
        // The target stays in the middle.
        const Location3 centre = t.planToDevice3(kTarget);
        EXPECT_NEAR(centre.x, c.x / 2.0, 1e-9);
        EXPECT_NEAR(centre.y, c.y / 2.0, 1e-9);
    }
    // The same plan width across the doubled width.
    devTrans3 wide = topView();
    wide.setDeviceSize(800.0, 600.0);
    // The same plan width that filled 400 pixels now fills 800, so the scale goes from 300 to 600.
    EXPECT_NEAR(wide.getScaleX(), 600.0, 1e-9);
}

TEST(DevTrans3Test, SetDeviceRectShowsTheRectangleOnADeviceOfItsSize)
{
    struct Case {
        const char* name;
        DoubleRect rect;
    };
    const Case cases[] = {
        {"the proportions of the device", {100.0, 50.0, 300.0, 200.0}},
        {"taller than the device", {40.0, 20.0, 140.0, 220.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devTrans3 t = topView();
        // Both plan points are looked up under the old device. Afterwards the rectangle's corner
        // must lie at the device origin, and the second point still 30 and 20 units from it: the
        // rectangle is cut out without any zoom, also where its proportions differ from the
        // device's.
        const Location3 corner = t.mapDevicePoint({c.rect.x0, c.rect.y0}, 0.0);
        const Location3 inside = t.mapDevicePoint({c.rect.x0 + 30.0, c.rect.y0 + 20.0}, 0.0);
        t.setDeviceRect(c.rect);
        EXPECT_NEAR(t.getXDev(), c.rect.x1 - c.rect.x0, 1e-12);
        EXPECT_NEAR(t.getYDev(), c.rect.y1 - c.rect.y0, 1e-12);
        const Location3 a = t.planToDevice3(corner);
        const Location3 b = t.planToDevice3(inside);
        EXPECT_NEAR(a.x, 0.0, 1e-9);
        EXPECT_NEAR(a.y, 0.0, 1e-9);
        EXPECT_NEAR(b.x, 30.0, 1e-9);
        EXPECT_NEAR(b.y, 20.0, 1e-9);
    }
}

// --- Clipping, depth and rays ---------------------------------------------------------------

TEST(DevTrans3Test, ClippingAtTheNearPlane)
{
    struct Case {
        const char* name;
        Location3 a, b;
        bool hidden;
        Location3 expectedA, expectedB;
    };
    // The eye at (0, -100, 0) looks along +y; the near plane is y = -90.
    const Case cases[] = {
        {"wholly nearer", {0.0, -99.0, 0.0}, {1.0, -92.0, 4.0}, true, {0.0, -99.0, 0.0}, {1.0, -92.0, 4.0}},
        {"the first end nearer", {0.0, -95.0, 0.0}, {0.0, -80.0, 3.0}, false, {0.0, -90.0, 1.0}, {0.0, -80.0, 3.0}},
        {"the second end nearer", {6.0, -70.0, 0.0}, {0.0, -100.0, 0.0}, false, {6.0, -70.0, 0.0},
         {2.0, -90.0, 0.0}},
        {"wholly beyond", {0.0, -50.0, 0.0}, {9.0, 50.0, 0.0}, false, {0.0, -50.0, 0.0}, {9.0, 50.0, 0.0}},
    };
    const devTrans3 t = perspectiveView();
    ASSERT_TRUE(t.isPerspective());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // clipToNearPlane changes its arguments in place, so each round works on copies.
        Location3 a = c.a;
        Location3 b = c.b;
        EXPECT_EQ(t.clipToNearPlane(a, b), c.hidden);
        expectLocation(a, c.expectedA, 1e-12);
        expectLocation(b, c.expectedB, 1e-12);
    }

    // A parallel view never cuts.
    const devTrans3 flat = topView();
    for (const Case& c : cases) {
        Location3 a = c.a;
        Location3 b = c.b;
        EXPECT_FALSE(flat.clipToNearPlane(a, b)) << c.name;
        expectLocation(a, c.a, 0.0);
        expectLocation(b, c.b, 0.0);
    }
}

TEST(DevTrans3Test, DepthRange)
{
    struct Case {
        double distance;
        bool inRange;
    };
    // Both limits belong to the range: 10 and 2400 are inside, 5 and 2400.5 outside.
    const Case cases[] = {{5.0, false}, {10.0, true}, {1000.0, true}, {2400.0, true}, {2400.5, false}};
    const devTrans3 t = perspectiveView();
    const devTrans3 flat = topView();
    for (const Case& c : cases) {
        // The distance is measured along the view direction, not to the eye. The offsets of 3 and
        // -2 therefore do not push the point at 2400 out of range. For the parallel view this
        // point lies 102 below the eye, beyond its far distance of 50, and still counts as in
        // range.
        const Location3 p(3.0, -100.0 + c.distance, -2.0);
        EXPECT_EQ(t.isInDepthRange(p), c.inRange) << c.distance;
        EXPECT_TRUE(flat.isInDepthRange(p)) << c.distance;
    }

    // Parallel: device depth 0 on the near plane, -2 on the far one.
    EXPECT_NEAR(flat.depthAtCentre(-50.0), 0.0, 1e-12);
    EXPECT_NEAR(flat.depthAtCentre(50.0), -2.0, 1e-12);
    // Perspective: deeper points give smaller depths.
    EXPECT_GT(t.depthAtCentre(20.0), t.depthAtCentre(200.0));
    EXPECT_GT(t.depthAt(10.0, 10.0, 200.0), t.depthAt(10.0, 10.0, 2000.0));
}

TEST(DevTrans3Test, ViewRaysStartNearestTheEye)
{
    struct Case {
        const char* name;
        devTrans3 t;
        Location2 devicePoint;
    };
    const Case cases[] = {
        {"parallel, centre", topView(), {200.0, 150.0}},
        {"parallel, off centre", topView(), {350.0, 20.0}},
        {"perspective, centre", perspectiveView(), {200.0, 150.0}},
        {"perspective, corner", perspectiveView(), {0.0, 300.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const segment3 ray = c.t.getViewRay(Location3(c.devicePoint, 5.0));
        // Every point of the ray lies under the device point.
        for (const double along : {20.0, 37.0, 90.0}) {
            const Location3 image = c.t.planToDevice3(ray.getPointAlong(along, STARTV));
            EXPECT_NEAR(image.x, c.devicePoint.x, 1e-7) << along;
            EXPECT_NEAR(image.y, c.devicePoint.y, 1e-7) << along;
        }
        // Its start is the foot of the eye on it.
        EXPECT_NEAR(ray.distanceAlong(c.t.getEyePoint(), STARTV), 0.0, 1e-9);
        EXPECT_GT(ray.getOffset().dot(c.t.getViewDirection()), 0.0);
    }
    // A perspective ray passes through the eye.
    const devTrans3 t = perspectiveView();
    expectLocation(t.getViewRay(Location3(17.0, 230.0, 0.0)).getStart(), t.getEyePoint(), 1e-9);
}

TEST(DevTrans3Test, BottomEdgeAndDevicePoints)
{
    const devTrans3 t = topView();
    Vector3 edge = t.bottomEdgeVector();
    // 400 pixels at 300 pixels per unit, along +x.
    EXPECT_NEAR(edge.getLength(), 400.0 / 300.0, 1e-12);
    // Vector3 keeps its direction at unit length and the length separately, so dx is 1 although
    // the edge is 1.33 units long.
    EXPECT_NEAR(edge.dx, 1.0, 1e-12);
    double depth = 0.0;
    // One unit to the right is 200 + 300 = 500, and half a unit up is 150 - 150 = 0. The point
    // lies beyond the 400 wide device and is not clipped. The depth returned here is needed to map
    // it back.
    const Location2 p = t.planToDevice(kTarget + Location3(1.0, 0.5, 0.0), depth);
    EXPECT_NEAR(p.x, 500.0, 1e-9);
    EXPECT_NEAR(p.y, 0.0, 1e-9);
    expectLocation(t.mapDevicePoint(p, depth), kTarget + Location3(1.0, 0.5, 0.0), 1e-12);
}

// --- Matching a 2D view -----------------------------------------------------------------------

TEST(DevTrans3Test, MatchesTheTwoDimensionalTransformOfAPlanView)
{
    ScreenAspect aspect(-1.0);
    const devTrans3 t = topView();
    devTrans flat;
    // The flat transform must give the same device points as the 3D view for points of the plan at
    // z = 0. That holds because the view looks straight down.
    t.toDevTrans(flat);
    EXPECT_EQ(flat.getXDev(), 400.0);
    EXPECT_EQ(flat.getYDev(), 300.0);
    EXPECT_EQ(flat.getAspect(), -1.0);
    EXPECT_EQ(flat.getFlags(), 0);
    EXPECT_NEAR(flat.getScaleX(), t.getScaleX(), 1e-9);
    EXPECT_NEAR(flat.getScaleY(), t.getScaleY(), 1e-9);
    for (const Location2 q : {Location2(0.0, 0.0), Location2(10.0, 20.0), Location2(11.5, 19.0)}) {
        const Location2 a = flat.planToDevice(q);
        const Location3 b = t.planToDevice3(Location3(q, 0.0));
        EXPECT_NEAR(a.x, b.x, 1e-7);
        EXPECT_NEAR(a.y, b.y, 1e-7);
    }

    // Matching a plan view with another scale and placement.
    struct Case {
        const char* name;
        double scale;
        Location2 shift;
    };
    const Case cases[] = {
        {"already matching", 1.0, {0.0, 0.0}},
        {"zoomed", 2.5, {0.0, 0.0}},
        {"panned", 1.0, {40.0, -25.0}},
        {"both", 0.5, {-13.0, 8.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devTrans wanted;
        // The wanted view starts from the 3D view's own flat form, so it differs from it by the
        // scale and the shift of the case alone.
        t.toDevTrans(wanted);
        wanted.scaleBy(c.scale, c.scale);
        wanted.translate(c.shift.x, c.shift.y);
        // A fresh copy for each case, so that one match does not start from the result of another.
        devTrans3 matched = t;
        matched.matchDevTrans(wanted);
        EXPECT_NEAR(matched.getScaleX(), wanted.getScaleX(), 1e-9);
        for (const Location2 q : {Location2(0.0, 0.0), Location2(12.0, 18.0)}) {
            const Location2 a = wanted.planToDevice(q);
            const Location3 b = matched.planToDevice3(Location3(q, 0.0));
            EXPECT_NEAR(a.x, b.x, 1e-7);
            EXPECT_NEAR(a.y, b.y, 1e-7);
        }
    }
}

TEST(DevTrans3Test, AssignCopiesOnlyAnotherDevTrans3)
{
    const devTrans3 source = perspectiveView();
    devTrans3 t = topView();
    {
        ReportWatch watch;
        t.assign(source);
        EXPECT_TRUE(watch.added().empty());
    }
    // Equal bytes include the update stamp: assign takes it over from the source.
    EXPECT_EQ(written(t), written(source));

    devTrans3 kept = topView();
    const std::vector<uint8_t> before = written(kept);
    ScreenAspect aspect(-1.0);
    const devTrans flat(400.0, 300.0, 400.0, 300.0);
    ReportWatch watch;
    // A 2D transform is no devTrans3, so the cast fails. That gives one report, and the target
    // stays as it was to the last byte.
    kept.assign(flat);
    const auto added = watch.added();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].file, "devTrans3");
    EXPECT_NE(added[0].text.find("dynamic_cast<devTrans3*>(t) != NULL"), std::string::npos) << added[0].text;
    EXPECT_EQ(written(kept), before);

    // The caller owns the clone, and the smart pointer releases it through the base class.
    std::unique_ptr<lobject> copy(source.clone());
    EXPECT_EQ(written(*static_cast<devTrans3*>(copy.get())), written(source));
}

// --- Stream forms -------------------------------------------------------------------------------

namespace {

// The stream form of a transform, field by field.
std::vector<uint8_t> expectedBytes(const devTrans3& t, bool withScreen)
{
    std::vector<uint8_t> bytes;
    appendDouble(bytes, t.getXDev());
    appendDouble(bytes, t.getYDev());
    const DoubleRect& r = t.getDeviceRect();
    for (const double v : {r.x0, r.y0, r.x1, r.y1, t.getAspect()}) {
        appendDouble(bytes, v);
    }
    // The view comes before the projection. The singular matrix test relies on this when it
    // overwrites the view at byte 56.
    for (const transform3* m : {&t.getView(), &t.getProjection()}) {
        const std::vector<uint8_t> part = written(*m);
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    appendDouble(bytes, t.getAzimuth());
    appendDouble(bytes, t.getZenith());
    bytes.push_back(t.areAnglesValid() ? 1 : 0);
    const Location3 offset = t.getViewOffset();
    const Location3 eye = t.getEyePoint();
    for (const double v : {offset.x, offset.y, offset.z, eye.x, eye.y, eye.z, t.getNearDist(), t.getFarDist()}) {
        appendDouble(bytes, v);
    }
    appendInt16(bytes, t.isPerspective() ? 1 : 0);
    appendInt16(bytes, t.isCameraPlaced() ? 1 : 0);
    bytes.push_back(t.isDirty() ? 1 : 0);
    appendInt16(bytes, t.getUpdateStamp());
    if (withScreen) {
        const std::vector<uint8_t> screen = written(t.getScreen());
        bytes.insert(bytes.end(), screen.begin(), screen.end());
        appendDouble(bytes, t.getOrthoSize());
        appendDouble(bytes, t.getFieldOfView());
    }
    return bytes;
}

// Where the update stamp lies in the stream form: a fresh one is taken by
// the update after reading.
constexpr size_t kStampOffset = 7 * 8 + 2 * 152 + 8 + 8 + 1 + 6 * 8 + 2 * 8 + 2 + 2 + 1;

void expectSameExceptStamp(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // Fatal, since the loop indexes both vectors by the length of the first.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        if (i != kStampOffset && i != kStampOffset + 1) {
            EXPECT_EQ(a[i], b[i]) << "byte " << i;
        }
    }
}

} // namespace

TEST(DevTrans3Test, StreamFormRoundTrips)
{
    // Two different zooms in a row give this case a screen transform and a window that differ from
    // the default.
    devTrans3 zoomed = topView();
    zoomed.fitToBox({20.0, 30.0, 220.0, 180.0});
    zoomed.zoomBy(0.75);
    struct Case {
        const char* name;
        devTrans3 t;
    };
    const Case cases[] = {
        {"default", devTrans3()},
        {"top view, zoomed", zoomed},
        {"perspective camera", perspectiveView()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = written(c.t);
        EXPECT_EQ(bytes.size(), 552u);
        EXPECT_EQ(bytes, expectedBytes(c.t, true));

        VersionedStream in(bytes, kVersionNewest);
        devTrans3 read;
        read.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        // Everything comes back as it was but the update stamp, which the
        // update after reading renews so that caches see a changed transform.
        const std::vector<uint8_t> again = written(read);
        expectSameExceptStamp(again, bytes);
        EXPECT_NE(read.getUpdateStamp(), c.t.getUpdateStamp());
        // The composite is not a field of its own in the stream. It is worked out on reading and
        // must still come out the same to the last bit.
        EXPECT_EQ(written(read.getComposite()), written(c.t.getComposite()));
        // Written again, it reads back byte for byte.
        VersionedStream second(again, kVersionNewest);
        devTrans3 reread;
        reread.read(second);
        expectSameExceptStamp(written(reread), bytes);
    }
}

TEST(DevTrans3Test, StreamsWithoutTheScreenTransformRebuildIt)
{
    struct Case {
        const char* name;
        DoubleRect zoom;
    };
    // The rectangles cover the window unchanged, at half its size and at three times its size:
    // 1200 x 900 against 400 x 300.
    const Case cases[] = {
        {"unzoomed", {0.0, 0.0, 400.0, 300.0}},
        {"zoomed in", {100.0, 75.0, 300.0, 225.0}},
        {"zoomed out", {-400.0, -300.0, 800.0, 600.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devTrans3 t = topView();
        t.fitToBox(c.zoom);
        const std::vector<uint8_t> bytes = expectedBytes(t, false);
        // The last version without the screen transform, so read has to stop after the update
        // stamp and derive the rest.
        VersionedStream in(bytes, kVersionDevTrans3Screen - 1);
        devTrans3 read;
        read.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_NEAR(read.getScreen().xscale, t.getScreen().xscale, 1e-12);
        EXPECT_NEAR(read.getScreen().yscale, t.getScreen().yscale, 1e-12);
        EXPECT_TRUE(read.getComposite().isEqual(t.getComposite()));
        // The rebuilt screen makes the same projection when it is rebuilt.
        devTrans3 rebuilt = read;
        // Setting the depth range to its present values changes nothing in itself but makes the
        // projection be built again, this time from the rebuilt screen. A copy is used so that the
        // transform just read stays as it is.
        rebuilt.setDepthRange(read.getNearDist(), read.getFarDist());
        EXPECT_TRUE(rebuilt.getProjection().isEqual(t.getProjection()));
    }
}

namespace {

// A legacy 3D view record of a version before the current form.
struct LegacyRecord {
    int32_t version;
    // The length is not kept: reading makes it a unit vector and multiplies it by distanceFactor.
    Location3 direction;
    Location3 eye;
    // Zero counts as 1 on reading, which keeps the view offset from vanishing.
    double distanceFactor;
    // Reading divides the device size of 800 x 600 by this number. Values below 1 count as 1.
    int16_t scaleDivisor;
};

// Writes the record in the order it is read. Nothing in the bytes marks a field, so each version
// test here has to agree with the reader: a padding of the wrong length would shift all that
// follows.
std::vector<uint8_t> legacyBytes(const LegacyRecord& r, const transform3& model)
{
    const bool doubles = r.version >= kVersionRealsAsDoubles;
    // Chooses the width of a real number by the version, 8 bytes or 4. In the short form the value
    // is rounded to float, which the test has to allow for.
    const auto real = [&](std::vector<uint8_t>& bytes, double v) {
        doubles ? appendDouble(bytes, v) : appendFloat(bytes, static_cast<float>(v));
    };
    std::vector<uint8_t> bytes;
    // The object part of the oldest streams, then the genTrans part: device
    // 800 x 600, rectangle, aspect, old flags.
    if (r.version < kVersionObjectUnpadded) {
        appendPadding(bytes, 4);
    }
    if (r.version >= kVersionDeviceSizeDoubles) {
        for (const double v : {800.0, 600.0, 0.0, 0.0, 800.0, 600.0}) {
            appendDouble(bytes, v);
        }
    } else {
        // The older form holds the size in 16-bit and the rectangle in 32-bit integers.
        appendInt16(bytes, 800);
        appendInt16(bytes, 600);
        for (const int32_t v : {0, 0, 800, 600}) {
            appendInt32(bytes, v);
        }
    }
    appendDouble(bytes, -1.0);
    appendInt16(bytes, 7);
    if (r.version < kVersionDevTransUnpadded) {
        appendPadding(bytes, doubles ? 8 : 4);
    }
    // Three transforms, the first the model matrix, in their own old forms.
    const transform3 other = makeRotationZ3(0.5);
    for (const transform3* t : {&model, &other, &other}) {
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                real(bytes, t->get(i, j));
            }
        }
        if (r.version < kVersionTransformUnpadded) {
            appendPadding(bytes, 16);
        }
        for (const double s : {t->xscale, t->yscale, t->zscale}) {
            real(bytes, s);
        }
        appendPadding(bytes, 2);
    }
    real(bytes, 30.0);  // azimuth
    real(bytes, 60.0);  // zenith
    // The expected view offset does not depend on this number but on the distance factor, so a
    // reader that used it would fail.
    real(bytes, 500.0); // the old viewing distance
    for (const Location3& v : {r.direction, r.eye}) {
        if (r.version < kVersionLegacyViewPoints) {
            // A vector: the whole value as direction, length 1, unnormalised.
            if (r.version < kVersionGeometryUnpadded) {
                appendPadding(bytes, 4);
            }
            for (const double c : {v.x, v.y, v.z, 1.0}) {
                appendFloat(bytes, static_cast<float>(c));
            }
            bytes.push_back(0);
        } else {
            for (const double c : {v.x, v.y, v.z}) {
                appendFloat(bytes, static_cast<float>(c));
            }
        }
    }
    real(bytes, r.distanceFactor);
    appendInt16(bytes, 1); // perspective
    appendInt16(bytes, 0); // camera placed
    appendPadding(bytes, 4);
    appendInt16(bytes, r.scaleDivisor);
    if (r.version < kVersionLegacyViewUnpadded) {
        appendPadding(bytes, 6);
    }
    // Stored as dirty on purpose: after reading, the transform must report that it is up to date.
    bytes.push_back(1); // dirty
    appendPadding(bytes, 3);
    appendPadding(bytes, r.version >= kVersionDeviceSizeDoubles ? 32 : 16);
    appendPadding(bytes, 4);
    appendInt16(bytes, 1234); // update stamp
    appendPadding(bytes, r.version >= kVersionLegacyViewRectDoubles ? 32 : 16);
    appendPadding(bytes, 3);
    return bytes;
}

} // namespace

TEST(DevTrans3Test, LegacyViewRecordsAreRead)
{
    // Direction (3, 0, -4) has length 5, so with a factor of 10 the offset is (6, 0, -8), and a
    // divisor of 4 makes the device 200 x 150. The last two records try a factor of 0 and divisors
    // of 0 and -3, which count as 1 each.
    const LegacyRecord cases[] = {
        {250, {0.0, 4.0, 0.0}, {1.0, -50.0, 5.0}, 100.0, 2},
        {850, {0.0, 4.0, 0.0}, {1.0, -50.0, 5.0}, 100.0, 1},
        {1000, {3.0, 0.0, -4.0}, {-20.0, 0.5, 40.0}, 10.0, 4},
        {kVersionLegacyViewPoints, {0.0, 0.0, -2.0}, {2.5, 3.5, 80.0}, 0.0, 0},
        {kVersionTransformFlagsMoved - 1, {1.0, 1.0, 0.0}, {-8.0, -8.0, 1.5}, 16.0, -3},
    };
    const transform3 model = makeLookAt3({0.0, -50.0, 5.0}, {0.0, 0.0, 5.0}, {0.0, 0.0, 1.0});
    for (const LegacyRecord& r : cases) {
        SCOPED_TRACE(r.version);
        std::vector<uint8_t> bytes = legacyBytes(r, model);
        bytes.push_back(0x5A); // the owner's next field
        VersionedStream in(bytes, r.version);
        devTrans3 t;
        t.read(in);
        // The extra byte must be left over. None remaining would mean that read went past its own
        // record, more than one that it stopped short.
        EXPECT_EQ(in.remaining(), 1u);
        const double factor = r.distanceFactor == 0.0 ? 1.0 : r.distanceFactor;
        expectLocation(t.getEyePoint(), r.eye, 1e-6);
        expectLocation(t.getViewOffset(), r.direction.normalized().scaled(factor), 1e-6);
        EXPECT_NEAR(t.getAzimuth(), 30.0, 0.0);
        EXPECT_NEAR(t.getZenith(), 60.0, 0.0);
        EXPECT_TRUE(t.areAnglesValid());
        EXPECT_TRUE(t.isPerspective());
        EXPECT_FALSE(t.isCameraPlaced());
        // The device is the scale divisor (at least 1) smaller.
        const double divisor = r.scaleDivisor < 1 ? 1.0 : r.scaleDivisor;
        EXPECT_EQ(t.getXDev(), 800.0 / divisor);
        EXPECT_EQ(t.getYDev(), 600.0 / divisor);
        EXPECT_FALSE(t.isDirty());
        // The old model matrix is the view, as precisely as the version stored it.
        transform3 stored = model;
        // These versions stored the matrix as floats. The expected one goes through the same
        // rounding, so the comparison can be exact.
        if (r.version < kVersionRealsAsDoubles) {
            std::array<double, 16> values{};
            for (size_t k = 0; k < 16; ++k) {
                values[k] = static_cast<float>(model.get(static_cast<int>(k / 4), static_cast<int>(k % 4)));
            }
            stored.setMatrix(values);
        }
        EXPECT_EQ(written(t.getView()), written(stored));
    }
}

TEST(DevTrans3Test, TruncatedStreamsThrowReadPastEnd)
{
    const std::vector<uint8_t> current = written(topView());
    const std::vector<uint8_t> legacy = legacyBytes({1000, {0.0, 1.0, 0.0}, {0.0, 0.0, 0.0}, 1.0, 1}, transform3());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t version;
    };
    const Case cases[] = {
        {"current form", std::vector<uint8_t>(current.begin(), current.end() - 9), kVersionNewest},
        {"without the screen", std::vector<uint8_t>(current.begin(), current.begin() + 400), 1300},
        {"legacy record", std::vector<uint8_t>(legacy.begin(), legacy.end() - 1), 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VersionedStream in(c.bytes, c.version);
        devTrans3 t;
        try {
            t.read(in);
            // Reached when read returns without an exception, which is the failure looked for.
            FAIL() << "read past the end";
        } catch (const baseIOStream::exception& e) {
            EXPECT_EQ(e.getCode(), baseIOStream::kReadPastEnd);
        }
    }
}

// --- Singular matrices ---------------------------------------------------------------------------

TEST(DevTrans3Test, ASingularMatrixIsReportedAndTheLastMappingKept)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture anything and work on the
        // transform they are given.
        void (*damage)(devTrans3&);
    };
    const Case cases[] = {
        {"a zero view matrix", [](devTrans3& t) {
             transform3 zero;
             // The empty braces give an array of zeros, so the matrix has no inverse.
             zero.setMatrix({});
             t.setView(zero);
         }},
        {"a camera looking straight up along its up vector", [](devTrans3& t) {
             // The stored angles (looking down) do not place it, so the view
             // is looked at with up (0, 0, 1), which leaves no side vector.
             CameraPlacement camera;
             camera.viewSegment = segment3(Location3(10.0, 20.0, -100.0), Location3(0.0, 0.0, 100.0));
             camera.perspective = true;
             camera.fieldOfView = 0.8;
             camera.nearDist = 5.0;
             t.placeFromCamera(camera);
             EXPECT_FALSE(t.areAnglesValid());
         }},
        {"a stored view matrix of NaN", [](devTrans3& t) {
             devTrans3 source = t;
             std::vector<uint8_t> bytes = written(source);
             const double nan = std::nan("");
             std::vector<uint8_t> nanBytes;
             // NaN is turned into bytes by the same helper as the other doubles, so its byte order
             // fits the stream.
             appendDouble(nanBytes, nan);
             for (size_t k = 0; k < 16; ++k) {
                 // The view matrix begins after seven doubles, at byte 56, and takes 16 doubles.
                 // The other fields keep their good values.
                 std::copy(nanBytes.begin(), nanBytes.end(), bytes.begin() + 56 + static_cast<std::ptrdiff_t>(8 * k));
             }
             VersionedStream in(bytes, kVersionNewest);
             t.read(in);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devTrans3 t = topView();
        // Taken before the damage, for comparison. Composite and inverse have to stay a pair: if
        // one were replaced alone, points would no longer map back to where they came from.
        const std::vector<uint8_t> composite = written(t.getComposite());
        const std::vector<uint8_t> inverse = written(t.getInverseComposite());
        ReportWatch watch(true);
        c.damage(t);
        const auto added = watch.added();
        ASSERT_FALSE(added.empty());
        // One act may lead to several updates and so to several reports. Each has to name the
        // singular matrix, so that no other message slips in.
        for (const MessageRecord& record : added) {
            EXPECT_NE(record.text.find(std::to_string(kSingularMatrixCode)), std::string::npos) << record.text;
        }
        // The mapping of the last good update stays, in both directions.
        EXPECT_EQ(written(t.getComposite()), composite);
        EXPECT_EQ(written(t.getInverseComposite()), inverse);
        for (const Location3& p : {kTarget, Location3(-3.0, 7.5, 12.0)}) {
            expectLocation(roundTrip(t, p), p, 1e-9);
        }
        const Location3 centre = t.planToDevice3(kTarget);
        EXPECT_NEAR(centre.x, 200.0, 1e-9);
        EXPECT_NEAR(centre.y, 150.0, 1e-9);
    }

    // A good change afterwards rebuilds the mapping from the camera.
    devTrans3 t = topView();
    transform3 zero;
    zero.setMatrix({});
    {
        ReportWatch watch;
        t.setView(zero);
    }
    // Placing the camera replaces the zero view matrix, so nothing of the bad state is carried on
    // and the new target lies in the middle.
    t.placeCamera(Location3(), 10.0, 0.0, 0.0);
    const Location3 origin = t.planToDevice3(Location3());
    EXPECT_NEAR(origin.x, 200.0, 1e-9);
    EXPECT_NEAR(origin.y, 150.0, 1e-9);
}

namespace {

// The box grows from empty by its two corners. If both are the same point it has no extent, which
// the last test uses.
BoundingBox boxOf(const Location3& low, const Location3& high)
{
    BoundingBox box;
    box.extendPoint(low);
    box.extendPoint(high);
    return box;
}

// The device rectangle round the pictures of the box's corners; false when a
// corner lies behind the eye or outside the depth range.
bool pictureOf(const devTrans3& t, const BoundingBox& box, double& x0, double& y0, double& x1, double& y1)
{
    // The limits start inverted, so the first corner sets all four.
    x0 = y0 = 1e300;
    x1 = y1 = -1e300;
    bool seen = true;
    for (const Location3& corner : box.getCorners()) {
        // Once false, the result stays false, but the later corners still widen the rectangle. For
        // a parallel view this does not turn false, as the depth range test shows, so it matters
        // in perspective.
        seen = seen && t.isInDepthRange(corner);
        const Location3 p = t.planToDevice3(corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return seen;
}

} // namespace

TEST(DevTrans3Test, FitToExtentsMakesTheWholeBoxSeen)
{
    struct Case {
        const char* name;
        bool perspective;
        Location3 low, high;
    };
    const Case cases[] = {
        {"parallel, a box away from the target", false, {40.0, 60.0, -5.0}, {44.0, 61.0, 3.0}},
        {"parallel, a box wider than the device", false, {-500.0, 0.0, 0.0}, {500.0, 10.0, 0.0}},
        {"parallel, a line across", false, {0.0, 5.0, 0.0}, {30.0, 5.0, 0.0}},
        {"parallel, a line up the screen", false, {0.0, 5.0, 0.0}, {0.0, 35.0, 0.0}},
        {"parallel from aside and above", false, {100.0, 60.0, -5.0}, {144.0, 91.0, 30.0}},
        {"perspective, a box aside and behind the eye", true, {200.0, -400.0, 0.0}, {260.0, -380.0, 40.0}},
        {"perspective, a box filling more than the view", true, {-300.0, -50.0, -300.0}, {300.0, 50.0, 300.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenAspect aspect(-1.0);
        devTrans3 t = c.perspective ? perspectiveView() : topView();
        // The case is picked by its name, so the string here has to be the same as the one in the
        // list. Otherwise the view from above would be used unnoticed.
        if (std::string(c.name) == "parallel from aside and above") {
            t.placeCamera(kTarget, 300.0, 30.0, 60.0);
        }
        // Taken before the fit, which may move the eye and change the scale but must not turn the
        // view.
        const Location3 direction = t.getViewDirection();
        const BoundingBox box = boxOf(c.low, c.high);
        ASSERT_TRUE(t.fitToExtents(box));
        double x0 = 0.0;
        double y0 = 0.0;
        double x1 = 0.0;
        double y1 = 0.0;
        EXPECT_TRUE(pictureOf(t, box, x0, y0, x1, y1));
        // Inside the device, centred, and the view looks the way it looked.
        EXPECT_GE(x0, -1e-6);
        EXPECT_GE(y0, -1e-6);
        EXPECT_LE(x1, 400.0 + 1e-6);
        EXPECT_LE(y1, 300.0 + 1e-6);
        expectLocation(t.getViewDirection(), direction, 1e-9);
        const Location3 centre = t.planToDevice3((c.low + c.high).scaled(0.5));
        EXPECT_NEAR(centre.x, 200.0, 1e-6);
        EXPECT_NEAR(centre.y, 150.0, 1e-6);
        if (!c.perspective) {
            // The picture fills the device in the one direction or the other.
            EXPECT_TRUE(std::fabs(x1 - x0 - 400.0) < 1e-6 || std::fabs(y1 - y0 - 300.0) < 1e-6)
                << (x1 - x0) << " x " << (y1 - y0);
        } else {
            // The sphere round the box just fits the shorter side's angle.
            const double radius = (c.high.difference(c.low)).magnitude() / 2.0;
            // The eye's distance is the radius over the sine of half the field of view. The field
            // is pi / 3, so the sine of pi / 6 is 0.5 and the distance is twice the radius. The
            // 600 x 100 x 600 box has a radius of about 427 and is seen from about 854.
            EXPECT_NEAR(t.getEyePoint().distanceTo((c.low + c.high).scaled(0.5)), radius / std::sin(kDevTrans3Pi / 6.0),
                        1e-6);
            EXPECT_GT(x1 - x0, 100.0) << "the box is not lost in the distance";
        }
    }
}

TEST(DevTrans3Test, FitToExtentsLeavesTheViewWithoutABoxToFit)
{
    ScreenAspect aspect(-1.0);
    for (const bool perspective : {false, true}) {
        SCOPED_TRACE(perspective ? "perspective" : "parallel");
        const devTrans3 before = perspective ? perspectiveView() : topView();
        // Neither an empty box nor a single point gives a size to zoom to. fitToExtents then
        // returns false and the view stays exactly as it was, hence the tolerance of 0.0.
        for (const BoundingBox& box : {BoundingBox(), boxOf({3.0, 4.0, 5.0}, {3.0, 4.0, 5.0})}) {
            devTrans3 t = before;
            EXPECT_FALSE(t.fitToExtents(box));
            expectLocation(t.getEyePoint(), before.getEyePoint(), 0.0);
            const Location3 probe = t.planToDevice3(Location3(1.0, 2.0, 3.0));
            expectLocation(probe, before.planToDevice3(Location3(1.0, 2.0, 3.0)), 0.0);
        }
    }
}
