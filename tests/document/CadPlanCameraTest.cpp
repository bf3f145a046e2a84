// The camera a kept CAD plan shows in floor plans, built again from its
// settings.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/cadPlan.h"
#include "common/PlainDrawingContext.h"
#include "foundation/Location3.h"
#include "shell/TovelView.h"
#include "ViewTestSupport.h"
#include "view3d/camera.h"

namespace {

// Checks how a CAD plan gets the camera that floor plans show for it, and when that camera is
// drawn. One test fills in a plan's eye point, direction, kind and settings and calls
// rebuildCamera itself; the others go through DrawCadPlanCamera, which builds a missing camera and
// then draws it or leaves it out. An existing camera is never replaced, so each case starts from a
// plan of its own, and inputs have to be set before the first rebuild.
constexpr double kTolerance = 1e-9;

using testing_support::PlainDrawingContext;
using view_test::CountingCamera;

// One row: direction, section, value and kind go into the plan; dx, dy, depth and perspective are
// what the camera must answer. A value without the section flag has no effect: 7.0 with section 0
// still expects depth 1.
struct CameraCase {
    Location3 direction;
    uint8_t section;
    double value;
    int32_t kind;
    double dx, dy, depth;
    bool perspective;
};

} // namespace

TEST(CadPlanCamera, RebuiltFromTheEyeTheReversedSnappedDirectionAndTheSettings)
{
    const CameraCase cases[] = {
        // Looking along +y: the camera looks along -y at focal distance 1;
        // a wall elevation does not clip behind.
        {{0.0, 1.0, 0.0}, 0, 7.0, 4, 0.0, -1.0, 1.0, false},
        // A cross section with back clipping clips at the value.
        {{1.0, 0.0, 0.0}, 1, 12.5, 6, -1.0, 0.0, 12.5, false},
        // A negative value gives its size as the focal distance and turns the
        // camera round; only a cross section clips behind.
        {{1.0, 0.0, 0.0}, 1, -3.0, 9, 1.0, 0.0, 3.0, true},
        {{0.0, -1.0, 0.0}, 0, 0.0, 7, 0.0, 1.0, 1.0, true},
        {{0.0, -1.0, 0.0}, 0, 0.0, 8, 0.0, 1.0, 1.0, true},
    };
    for (const CameraCase& c : cases) {
        Document document;
        cadPlan sheet(&document);
        sheet.setEyePoint(Location3(4.0, -2.0, 60.0));
        sheet.setViewDirection(c.direction);
        sheet.setViewKind(c.kind);
        cadPlan::CameraSettings settings;
        settings.sectionFlag = c.section;
        settings.value = c.value;
        settings.mode = 1;
        settings.flag1 = 1;
        settings.flag2 = 0;
        sheet.takeCameraSettings(settings);
        sheet.rebuildCamera();
        camera* built = sheet.getCameraObject();
        // Stops the test here on null, since the checks below dereference the camera.
        ASSERT_NE(built, nullptr) << c.kind;
        EXPECT_EQ(built->getCadPlan(), &sheet);
        EXPECT_EQ(built->getKind(), c.kind);
        EXPECT_EQ(built->getMode(), 1);
        // The flag alone is not enough: the kind 9 row has section 1 and still expects no section.
        EXPECT_EQ(built->isSection(), c.section != 0 && c.kind == 6);
        EXPECT_EQ(built->getFlag1(), 1);
        EXPECT_EQ(built->getFlag2(), 0);
        EXPECT_EQ(built->isPerspective(), c.perspective) << c.kind;
        EXPECT_EQ(built->isElevationCamera(), c.kind == 4 || c.kind == 6) << c.kind;
        const camera::Position& at = built->getStandPosition();
        EXPECT_DOUBLE_EQ(at.eyeX, 4.0);
        EXPECT_DOUBLE_EQ(at.eyeY, -2.0);
        EXPECT_NEAR(at.direction.dx, c.dx, kTolerance) << c.kind;
        EXPECT_NEAR(at.direction.dy, c.dy, kTolerance) << c.kind;
        EXPECT_DOUBLE_EQ(at.depth, c.depth) << c.kind;
        // A plan with a camera keeps it.
        sheet.rebuildCamera();
        EXPECT_EQ(sheet.getCameraObject(), built);
    }
}

TEST(CadPlanCamera, DrawingBuildsTheMissingCameraButNotForAnOpenView)
{
    Document document;
    PlainDrawingContext context;
    cadPlan open(&document);
    TovelView showing;
    // The link alone marks the plan as having an open view.
    open.setLinkedView(&showing);
    DrawCadPlanCamera{context, false}(open);
    EXPECT_EQ(open.getCameraObject(), nullptr) << "an open view shows its own camera";
    // The view is declared after the plan and so destroyed first; unlinking keeps the plan from
    // pointing at a view that is gone.
    open.setLinkedView(nullptr);

    cadPlan kept(&document);
    kept.setViewKind(4);
    // Kind 4 with the flag set is the case whose drawing is skipped, so a camera here shows that
    // building does not depend on the flag.
    DrawCadPlanCamera{context, true}(kept);
    ASSERT_NE(kept.getCameraObject(), nullptr) << "built even when wall elevations are not drawn";
}

TEST(CadPlanCamera, WallElevationCamerasAreLeftOutWhenAsked)
{
    struct Case {
        int32_t kind;
        bool skip;
        int draws;
    };
    // The flag reaches wall elevations only: kind 4 draws 0 times with it and once without, while
    // kind 6 draws once in spite of it.
    for (const Case c : {Case{4, true, 0}, Case{4, false, 1}, Case{6, true, 1}}) {
        Document document;
        PlainDrawingContext context;
        cadPlan sheet(&document);
        auto* shown = new CountingCamera(&document, false, camera::Position(), c.kind, 0);
        // Plan and camera are linked in both directions. With a camera already in place none is
        // built, so the draw is counted on this one.
        shown->setCadPlan(&sheet);
        sheet.setCameraObject(shown);
        DrawCadPlanCamera{context, c.skip}(sheet);
        EXPECT_EQ(shown->draws, c.draws) << c.kind << c.skip;
    }
}
