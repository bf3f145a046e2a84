// The camera of a 3D view moved by the navigation commands: each command
// moves or turns it by its own step (or by the amount given), orbits keep
// the focal point, and a command it does not know leaves it alone. And the
// picking ray against a face: where and how far it hits, and what misses.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/segment3.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"

namespace {

// Passed as the amount, the largest double stands for no amount given, and applyCommand falls back
// to the command's own step. The NaN row of the case table expects the same fallback.
constexpr double kLargest = std::numeric_limits<double>::max();
// Radians in one degree. The camera takes and gives its angles in radians while the tables here
// are in degrees, so values are multiplied by this going in and divided by it coming out.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// A perspective camera at the origin looking along +x at a focal point 100
// away, the eye 60 up, level.
struct Standing {
    // The defaults match what makeCamera builds, so a row lists fields only up to the last one
    // that changes: {0, 0, 48} is an eye lowered by 12 with all else kept. The rows fill the
    // fields by position, so reordering them would silently change what each row expects.
    double x = 0.0, y = 0.0, eye = 60.0;
    double angleDegrees = 0.0, focal = 100.0, tiltDegrees = 0.0, fovDegrees = 45.0;
};

// The field of view and the tilt are not set here. Tests that compare against a default Standing
// therefore also rely on a new camera having 45 degrees and no tilt.
camera makeCamera()
{
    camera c(nullptr);
    c.setPerspective(true);
    c.setPosition(Location2(0.0, 0.0));
    // The third argument is the length along the direction, which the camera gives back as its
    // focal distance.
    c.setDirection(Vector2(1.0, 0.0, 100.0));
    c.setEyeElevation(60.0);
    return c;
}

void expectStanding(const camera& c, const Standing& s)
{
    EXPECT_NEAR(c.getPosition().x, s.x, 1e-9);
    EXPECT_NEAR(c.getPosition().y, s.y, 1e-9);
    EXPECT_NEAR(c.getEyeElevation(), s.eye, 1e-9);
    // The angle is compared without wrapping, so a turn to the right from zero has to read -10 and
    // not 350.
    EXPECT_NEAR(c.getDirection().getAngle() / kDegree, s.angleDegrees, 1e-9);
    EXPECT_NEAR(c.getFocalDistance(), s.focal, 1e-9);
    EXPECT_NEAR(c.getTilt() / kDegree, s.tiltDegrees, 1e-9);
    EXPECT_NEAR(c.getFieldOfView() / kDegree, s.fovDegrees, 1e-9);
}

// Used for the 10 degree orbits about (100, 0) at radius 100. Command 486 puts the eye at about
// (1.52, 17.36), facing -10 degrees to keep the focal point ahead. Command 484 raises the eye by
// 17.36 to 77.36 and leaves 98.48 as the horizontal focal distance.
const double kCos10 = std::cos(10.0 * kDegree);
const double kSin10 = std::sin(10.0 * kDegree);

TEST(CameraNavigation, EachCommandMovesThePerspectiveCameraByItsStep)
{
    struct Case {
        int32_t command;
        double amount;
        Standing after;
    };
    // The default steps: 12 units, 10 degrees.
    const std::vector<Case> cases = {
        {490, kLargest, {12, 0}},
        {23465, kLargest, {12, 0}},
        {491, kLargest, {-12, 0}},
        {23466, kLargest, {-12, 0}},
        {490, 5.0, {5, 0}},
        {490, std::numeric_limits<double>::quiet_NaN(), {12, 0}},
        {492, kLargest, {0, 12}},
        {23467, kLargest, {0, 12}},
        {493, kLargest, {0, -12}},
        {23468, kLargest, {0, -12}},
        {494, kLargest, {0, 0, 60, 10}},
        {495, kLargest, {0, 0, 60, -10}},
        {496, kLargest, {0, 0, 72}},
        {23469, kLargest, {0, 0, 72}},
        {497, kLargest, {0, 0, 48}},
        {23470, kLargest, {0, 0, 48}},
        // Tilting up looks higher: the tilt (positive looks down) falls.
        {488, kLargest, {0, 0, 60, 0, 100, -10}},
        {489, kLargest, {0, 0, 60, 0, 100, 10}},
        // Orbits circle the focal point at (100, 0).
        {486, kLargest, {100 - 100 * kCos10, 100 * kSin10, 60, -10}},
        {20148, kLargest, {100 - 100 * kCos10, 100 * kSin10, 60, -10}},
        {487, kLargest, {100 - 100 * kCos10, -100 * kSin10, 60, 10}},
        {20149, kLargest, {100 - 100 * kCos10, -100 * kSin10, 60, 10}},
        {487, 90 * kDegree, {100, -100, 60, 90}},
        {484, kLargest, {100 - 100 * kCos10, 0, 60 + 100 * kSin10, 0, 100 * kCos10, 10}},
        {485, kLargest, {100 - 100 * kCos10, 0, 60 - 100 * kSin10, 0, 100 * kCos10, -10}},
        // In goes a tenth of the way to the focal point, Out back out.
        {472, kLargest, {10, 0, 60, 0, 90}},
        {23471, kLargest, {10, 0, 60, 0, 90}},
        {473, kLargest, {100 - 100 / 0.9, 0, 60, 0, 100 / 0.9}},
        {472, 0.5, {50, 0, 60, 0, 50}},
        {383, kLargest, {0, 0, 60, 0, 100, 0, 50}},
        {384, kLargest, {0, 0, 60, 0, 100, 0, 40}},
        {483, kLargest, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " by " << c.amount);
        // Each row starts from a new camera, so steps do not add up from one row to the next.
        camera moved = makeCamera();
        EXPECT_TRUE(moved.applyCommand(nullptr, c.command, c.amount, 1));
        expectStanding(moved, c.after);
        // The whole flag word is compared, so a missing bit fails and so does an extra one. This
        // holds for command 483 too, which leaves the camera standing where it was.
        EXPECT_EQ(moved.getRefreshFlags(), camera::kRefreshView | camera::kRefreshScene);
    }
}

TEST(CameraNavigation, OrbitsKeepTheFocalPointAndLimitsHold)
{
    // Up and down orbits move the eye on the sphere around the focal point.
    for (const int32_t command : {484, 485}) {
        camera moved = makeCamera();
        moved.applyCommand(nullptr, command, 30 * kDegree, 1);
        // Eye plus view ray gives the focal point in space. After 30 degrees up, the eye is at
        // (13.4, 0, 110) and the ray is (86.6, 0, -50), which add up to (100, 0, 60).
        const Location3 focal = moved.getEyeLocation() + moved.getViewRay();
        EXPECT_NEAR(focal.x, 100.0, 1e-9) << command;
        EXPECT_NEAR(focal.y, 0.0, 1e-9) << command;
        EXPECT_NEAR(focal.z, 60.0, 1e-9) << command;
        EXPECT_NEAR(moved.getViewRay().magnitude(), 100.0, 1e-9) << command;
    }
    // The tilt stops at 89 degrees either way.
    camera steep = makeCamera();
    // One step of 10 degrees from here would reach -98, so the limit has to cut the step short
    // instead of refusing it.
    steep.setTilt(-88 * kDegree);
    steep.applyCommand(nullptr, 488, kLargest, 1);
    EXPECT_NEAR(steep.getTilt() / kDegree, -89.0, 1e-9);
    steep.setTilt(85 * kDegree);
    steep.applyCommand(nullptr, 489, kLargest, 1);
    EXPECT_NEAR(steep.getTilt() / kDegree, 89.0, 1e-9);
    // The field of view stays within 10 to 170 degrees.
    camera wide = makeCamera();
    // The step is 5 degrees, so 168 would become 173 without the upper limit, and 12 would become
    // 7 without the lower one.
    wide.setFieldOfView(168 * kDegree);
    wide.applyCommand(nullptr, 383, kLargest, 1);
    EXPECT_NEAR(wide.getFieldOfView() / kDegree, 170.0, 1e-9);
    wide.setFieldOfView(12 * kDegree);
    wide.applyCommand(nullptr, 384, kLargest, 1);
    EXPECT_NEAR(wide.getFieldOfView() / kDegree, 10.0, 1e-9);
    // An elevation camera does not tilt.
    camera elevation = makeCamera();
    elevation.setElevationType(true);
    elevation.applyCommand(nullptr, 489, kLargest, 1);
    EXPECT_EQ(elevation.getTilt(), 0.0);
}

TEST(CameraNavigation, OrbitingUpFromTheFloorLooksDownAtTheFocalPointFrom30Degrees)
{
    camera c = makeCamera();
    c.setPosition(Location2(0.0, 0.0));
    c.setDirection(Vector2(1.0, 0.0, 100.0));
    c.setBaseElevation(10.0);
    // The starting eye height does not enter the result: the orbit is measured from the base
    // elevation of 10, so the eye ends at 60, lower than it began.
    c.setEyeElevation(70.0);
    c.setTilt(0.0);
    c.orbitUpFromFloor(nullptr);
    // From the floor (10) the eye rose along a 100 slant about the focal
    // point (100, 0) at the floor's height.
    EXPECT_NEAR(c.getTilt(), 30.0 * kDegree, 1e-12);
    EXPECT_NEAR(c.getEyeElevation(), 10.0 + 50.0, 1e-9);
    // The slant stays 100 long while the focal distance is its horizontal part, about 86.6. The
    // eye has therefore moved forward to x 13.4, and the two still add up to 100.
    EXPECT_NEAR(c.getFocalDistance(), 100.0 * std::cos(30.0 * kDegree), 1e-9);
    EXPECT_NEAR(c.getPosition().x + c.getFocalDistance(), 100.0, 1e-9) << "the focal point stays";
}

TEST(CameraNavigation, AnUnknownCommandLeavesTheCameraWhereItIs)
{
    camera still = makeCamera();
    testing_support::ReportWatch watch(true);
    EXPECT_FALSE(still.applyCommand(nullptr, 20223, kLargest, 1));
    EXPECT_EQ(watch.count("314007741"), 1) << "an unknown command is reported";
    expectStanding(still, {});
}

TEST(CameraNavigation, TheLookVectorAndTheViewRayGoBothWays)
{
    camera c = makeCamera();
    c.setTilt(30 * kDegree);
    const Location3 look = c.getViewRay();
    EXPECT_NEAR(look.x, 100.0, 1e-9);
    // The horizontal part of the ray is the focal distance, and the drop is that distance times
    // the tangent of the tilt, here about 57.7. A positive tilt gives a negative z.
    EXPECT_NEAR(look.z, -100.0 * std::tan(30 * kDegree), 1e-9);
    camera other = makeCamera();
    other.setFromViewRay(look, Location3(5, 6, 70));
    EXPECT_NEAR(other.getTilt() / kDegree, 30.0, 1e-9);
    EXPECT_NEAR(other.getPosition().x, 5.0, 1e-12);
    EXPECT_NEAR(other.getPosition().y, 6.0, 1e-12);
    EXPECT_NEAR(other.getEyeElevation(), 70.0, 1e-12);
    // The focal distance comes back from the horizontal part of the ray, 100, and not from its
    // full length of about 115.5.
    EXPECT_NEAR(other.getFocalDistance(), 100.0, 1e-9);
    EXPECT_NEAR(other.getHeightAboveFloor(), 70.0, 1e-12);
    // No focal distance and no tilt: straight down.
    camera flat = makeCamera();
    flat.setDirection(Vector2(1.0, 0.0, 0.0));
    // With a zero focal distance both parts of the ray would be zero. The -1 keeps it a ray with a
    // direction.
    EXPECT_EQ(flat.getViewRay().z, -1.0);
}

TEST(CameraNavigation, AViewWithoutAThreeDWindowIsNotAimedAndSaysSo)
{
    Document document;
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    viewScene scene(&document, document.getFloorPlan(1));
    TovelView view;
    view.setDocument(&document);
    view.setViewScene(&scene);
    testing_support::ReportWatch watch;
    // A null view is turned down without a report, while a view that lacks its 3D window is
    // reported on each call.
    EXPECT_FALSE(refreshCameraView(nullptr, true));
    EXPECT_EQ(watch.countCode(272031003), 0);
    EXPECT_FALSE(refreshCameraView(&view, true));
    EXPECT_EQ(watch.countCode(272031003), 1);
    camera sceneCamera = makeCamera();
    scene.setCamera(&sceneCamera);
    // A pending refresh gives the call something to do, so the unchanged eye point and the rebuild
    // count of 0 show that it stopped before aiming the view or rebuilding the scene.
    sceneCamera.setRefreshFlags(camera::kRefreshView);
    const Location3 eye = view.getDevTrans3().getEyePoint();
    EXPECT_FALSE(refreshCameraView(&view, true));
    EXPECT_EQ(watch.countCode(272031003), 2);
    EXPECT_EQ(view.getDevTrans3().getEyePoint().distanceTo(eye), 0.0);
    EXPECT_EQ(scene.getRebuildCount(), 0);
    // Locals are destroyed in reverse order, the camera before the view and the view before the
    // scene, so the view lets go of the scene while all three still exist.
    view.setViewScene(nullptr);
}

Face quad(const std::vector<Location3>& corners)
{
    Face face(static_cast<int32_t>(corners.size()));
    face.getVertices() = corners;
    // The bounds are worked out from the corners, so this has to follow the assignment above.
    face.updateBounds();
    return face;
}

TEST(FaceRay, ARayHitsAFaceInFrontOfItsStartAndMissesAroundIt)
{
    // Faces across each axis, so each pair of coordinates is looked at.
    const Face acrossX = quad({{50, -20, 40}, {50, 20, 40}, {50, 20, 80}, {50, -20, 80}});
    const Face acrossY = quad({{-10, 5, -10}, {10, 5, -10}, {10, 5, 10}, {-10, 5, 10}});
    const Face acrossZ = quad({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    // This face lies in the plane z = y, so a ray straight down at y 5 from height 20 meets it at
    // z 5, after 15.
    const Face tilted = quad({{0, 0, 0}, {10, 0, 0}, {10, 10, 10}, {0, 10, 10}});
    struct Case {
        const char* what;
        const Face* face;
        segment3 ray;
        bool hits;
        Location3 point;
        double distance;
    };
    // Each ray is a start and an offset, and the offset gives only the direction: lengths 1 and
    // 100 both hit at distance 50. The distance is in world units, so the slanting ray gives the
    // length of (50, 10, 10), the root of 2700. A ray running within the face's own plane counts
    // as a miss, even where its line crosses the face.
    for (const Case& c : {
             Case{"straight at it", &acrossX, {{0, 0, 60}, {1, 0, 0}}, true, {50, 0, 60}, 50},
             Case{"a long offset", &acrossX, {{0, 0, 60}, {100, 0, 0}}, true, {50, 0, 60}, 50},
             Case{"slanting", &acrossX, {{0, 0, 60}, {50, 10, 10}}, true, {50, 10, 70}, std::sqrt(2700.0)},
             Case{"pointing away", &acrossX, {{0, 0, 60}, {-1, 0, 0}}, false, {}, 0},
             Case{"along its plane", &acrossX, {{50, -40, 60}, {0, 1, 0}}, false, {}, 0},
             Case{"beside it", &acrossX, {{0, 30, 60}, {1, 0, 0}}, false, {}, 0},
             Case{"above it", &acrossX, {{0, 0, 90}, {1, 0, 0}}, false, {}, 0},
             Case{"from behind", &acrossX, {{80, 0, 60}, {-1, 0, 0}}, true, {50, 0, 60}, 30},
             Case{"across y", &acrossY, {{1, 0, 2}, {0, 1, 0}}, true, {1, 5, 2}, 5},
             Case{"across y, outside", &acrossY, {{11, 0, 2}, {0, 1, 0}}, false, {}, 0},
             Case{"down onto it", &acrossZ, {{1, 3, 10}, {0, 0, -1}}, true, {1, 3, 0}, 10},
             Case{"down beside it", &acrossZ, {{5, 3, 10}, {0, 0, -1}}, false, {}, 0},
             Case{"a slope", &tilted, {{5, 5, 20}, {0, 0, -1}}, true, {5, 5, 5}, 15},
             Case{"past a slope", &tilted, {{5, 11, 20}, {0, 0, -1}}, false, {}, 0},
         }) {
        SCOPED_TRACE(c.what);
        // No real hit has a negative distance, so a -1 still here after a miss shows that nothing
        // was written.
        double distance = -1.0;
        Location3 point(-1, -1, -1);
        EXPECT_EQ(c.face->intersectRay(c.ray, &distance, &point), c.hits);
        Location3 hit;
        // The free function must agree with the method on every row, both on whether the ray hits
        // and, for a hit, on where.
        EXPECT_EQ(faceIntersectRay(*c.face, c.ray, hit), c.hits);
        if (c.hits) {
            EXPECT_NEAR(point.x, c.point.x, 1e-9);
            EXPECT_NEAR(point.y, c.point.y, 1e-9);
            EXPECT_NEAR(point.z, c.point.z, 1e-9);
            EXPECT_NEAR(distance, c.distance, 1e-9);
            EXPECT_NEAR(hit.distanceTo(point), 0.0, 1e-12);
        } else {
            EXPECT_EQ(distance, -1.0) << "nothing given back for a miss";
        }
    }
    // A face without corners is missed by a ray, and the call passes null for both results.
    EXPECT_FALSE(Face(0).intersectRay(segment3({0, 0, 0}, {1, 0, 0}), nullptr, nullptr));
}

} // namespace
