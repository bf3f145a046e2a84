// The preview scenes of dialogs and library previews: the scene of a view's
// plan and the camera that frames a stretch of it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "common/PreviewView.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location3.h"
#include "foundation/TransformTypes.h"
#include "foundation/Units.h"
#include "foundation/Vector3.h"
#include "foundation/devTrans3.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/PreviewScene.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

using testing_support::PreviewView;
using testing_support::VariableGuard;
using testing_support::expectNearPreviewPoint;
using testing_support::unitDirection;

} // namespace

// Runs a table of views and viewports through createPreviewScene with the same segment and sizes
// each time. The last row does build, so the refusals above it must come from the viewport or the
// view and not from the other arguments.
TEST(PreviewScenes, AViewportWithoutSizeOrAViewWithoutPlanBuildsNothing)
{
    PreviewView shown;
    TovelView planless;
    // The view keeps a plain pointer to this plan, which lives on the stack. It is declared before
    // orphanView, so it is destroyed after it.
    plan orphan(nullptr);
    TovelView orphanView;
    orphanView.setBasePlanPtr(&orphan);
    const pvector segment(Location2(0, 0), Location2(40, 0));
    struct Case {
        const char* name;
        const TovelView* view;
        IntRect viewport;
        bool built;
    };
    // The rectangles read as left, top, right, bottom: 10 to 10 leaves no width and 20 to 20
    // leaves no height, although the other side of each is still positive.
    const Case cases[] = {
        {"no width", &shown.view, IntRect{10, 0, 10, 100}, false},
        {"no height", &shown.view, IntRect{0, 20, 200, 20}, false},
        {"no plan", &planless, IntRect{0, 0, 200, 100}, false},
        {"a plan of no document", &orphanView, IntRect{0, 0, 200, 100}, false},
        {"a sized viewport", &shown.view, IntRect{0, 0, 200, 100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier outputs are let go whatever the call builds.
        auto camera = std::make_unique<devTrans3>();
        // Both outputs start filled so that the refusing rows have something to lose. Had they
        // started null, the null checks below would pass even if the call never touched them.
        auto scene = std::make_unique<viewScene>(shown.document.get(), nullptr);
        createPreviewScene(*c.view, segment, 30.0, 50.0, c.viewport, camera, scene, 0.0, false);
        EXPECT_EQ(camera != nullptr, c.built);
        EXPECT_EQ(scene != nullptr, c.built);
    }
}

// Each row places the target at the segment's midpoint, 30 up, and the eye one segment length away
// on the segment's right-hand side. Running (0,0) to (40,0) puts the eye at y = -40; running the
// same stretch backwards puts it at y = +40.
TEST(PreviewScenes, TheCameraLooksAcrossTheSegmentsMiddleFromItsLength)
{
    // The rows write this global, which other code reads as well, so the guard is taken before the
    // first write to hand the old value back at the end.
    VariableGuard<double> inch(gRoundUnitsPerInch);
    struct Case {
        const char* name;
        pvector segment;
        double elevation;
        bool addOffset;
        double roundInch;
        Location3 eye;
        double frame;
    };
    // The cosine of 30 degrees. An eye 40 away and 30 degrees up stands 40 * 0.866 = 34.64 out
    // from the target and 40 * 0.5 = 20 above it, hence z = 30 + 20.
    const double s60 = std::sqrt(3.0) / 2.0;
    // The frame is the 50 passed in, plus six base lengths when the offset is asked for: 50 + 6 *
    // 1 = 56, or 50 + 6 * 2.5 = 65 with the metric value.
    const Case cases[] = {
        {"level, along +x", pvector(Location2(0, 0), Location2(40, 0)), 0.0, false, 1.0, Location3(20, -40, 30), 50.0},
        {"with six base lengths", pvector(Location2(0, 0), Location2(40, 0)), 0.0, true, 1.0, Location3(20, -40, 30),
         56.0},
        {"metric base lengths", pvector(Location2(0, 0), Location2(40, 0)), 0.0, true, 2.5, Location3(20, -40, 30),
         65.0},
        {"from 30 degrees up", pvector(Location2(0, 0), Location2(40, 0)), 30.0, false, 1.0,
         Location3(20, -40 * s60, 30 + 20), 50.0},
        {"along +y", pvector(Location2(5, 0), Location2(5, 20)), 0.0, false, 1.0, Location3(5 + 20, 10, 30), 50.0},
        {"along -x", pvector(Location2(40, 0), Location2(0, 0)), 0.0, false, 1.0, Location3(20, 40, 30), 50.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each direction is previewed on a floor of its own.
        PreviewView shown;
        // Must be set before the scene is created, since the frame size is worked out from it
        // during that call.
        gRoundUnitsPerInch = c.roundInch;
        std::unique_ptr<devTrans3> camera;
        std::unique_ptr<viewScene> scene;
        createPreviewScene(shown.view, c.segment, 30.0, 50.0, IntRect{0, 0, 200, 100}, camera, scene, c.elevation,
                           c.addOffset);
        ASSERT_TRUE(camera);
        ASSERT_TRUE(scene);
        const Location2 middle = c.segment.getMidPoint();
        expectNearPreviewPoint(camera->getTarget(), Location3(middle, 30.0), "target");
        expectNearPreviewPoint(camera->getEyePoint(), c.eye, "eye");
        EXPECT_DOUBLE_EQ(camera->getOrthoSize(), c.frame);
        // The depth range reaches half the segment's length to either side, -20 to 20 for a length
        // of 40. A near distance below zero suits a parallel view, which the isPerspective check
        // below confirms.
        const double length = c.segment.getLength();
        EXPECT_DOUBLE_EQ(camera->getNearDist(), -length / 2.0);
        EXPECT_DOUBLE_EQ(camera->getFarDist(), length / 2.0);
        EXPECT_DOUBLE_EQ(camera->getXDev(), 200.0);
        EXPECT_DOUBLE_EQ(camera->getYDev(), 100.0);
        EXPECT_FALSE(camera->isPerspective());

        // The scene shows the view's plan for a preview, and its model is
        // marked for the preview drawing.
        EXPECT_EQ(scene->getPlanPtr(), shown.view.getPlanPtr());
        EXPECT_EQ(scene->getViewType(), 4);
        EXPECT_TRUE(scene->isPreview());
        plan3D* model = scene->getPlan3D();
        ASSERT_NE(model, nullptr);
        // Masking first leaves the model free to carry other flags; only the preview bit is
        // required.
        EXPECT_EQ(model->getFlags() & plan3D::kFlagPreview, plan3D::kFlagPreview);
        EXPECT_EQ(model->getPreviewMode(), 1);
        EXPECT_EQ(scene->getFloorNumberOf(model), scene->getFloorNumber());
        // The view plane: the way to the eye, tipped one unit down.
        ASSERT_TRUE(model->isLightDirectionSet());
        Vector3 plane = model->getLightDirection();
        // The way to the eye is brought to length one before the unit is taken off its z, so the
        // tilt does not depend on the segment's length. Level along +x it gives (0, -1, -1) scaled
        // to length one; from 30 degrees up it starts as (0, -0.866, 0.5) and becomes (0, -0.866,
        // -0.5).
        const Location3 towardsEye = unitDirection(c.eye.x - middle.x, c.eye.y - middle.y, c.eye.z - 30.0);
        expectNearPreviewPoint(Location3(plane.dx, plane.dy, plane.dz), unitDirection(towardsEye.x, towardsEye.y, towardsEye.z - 1.0),
                   "view plane");
    }
}

// Two opposite previews of one floor, then an ordinary window on it, then a plan outside the
// document. The order matters: the window comes after the previews, so anything they had left on
// the floor's shared model would show in it.
TEST(PreviewScenes, EachPreviewOfAFloorDrawsWithItsOwnLightAndMarksAndTheFloorsWindowsWithTheirs)
{
    VariableGuard<double> inch(gRoundUnitsPerInch);
    gRoundUnitsPerInch = 1.0;
    PreviewView shown;
    plan& floor = *shown.view.getPlanPtr();
    // One camera variable serves both calls. When the lights are read below it holds the second
    // call's camera, so the first scene's light has to come from that scene's own model.
    std::unique_ptr<devTrans3> camera;
    std::unique_ptr<viewScene> first;
    createPreviewScene(shown.view, pvector(Location2(0, 0), Location2(40, 0)), 30.0, 50.0, IntRect{0, 0, 200, 100},
                       camera, first, 0.0, false);
    ASSERT_TRUE(first);
    // Looking the other way along the same floor: each preview's model is
    // its own, lit from its own camera.
    std::unique_ptr<viewScene> second;
    createPreviewScene(shown.view, pvector(Location2(40, 0), Location2(0, 0)), 30.0, 50.0, IntRect{0, 0, 200, 100},
                       camera, second, 0.0, false);
    ASSERT_TRUE(second);
    struct Shot {
        const char* name;
        viewScene* scene;
        Location3 light;
    };
    // Both scenes exist before either light is read, so a second preview that overwrote the first
    // one's light would be caught. The eyes stand at y = -40 and y = +40, which gives the opposite
    // y signs.
    for (const Shot& shot : {Shot{"first", first.get(), unitDirection(0, -1, -1)},
                             Shot{"second", second.get(), unitDirection(0, 1, -1)}}) {
        SCOPED_TRACE(shot.name);
        plan3D* model = shot.scene->getPlan3D();
        ASSERT_NE(model, nullptr);
        EXPECT_NE(model, floor.getPlan3D());
        EXPECT_EQ(model->getFlags() & plan3D::kFlagPreview, plan3D::kFlagPreview);
        EXPECT_EQ(model->getPreviewMode(), 1);
        ASSERT_TRUE(model->isLightDirectionSet());
        const Vector3& light = model->getLightDirection();
        expectNearPreviewPoint(Location3(light.dx, light.dy, light.dz), shot.light, "the preview's own light");
    }
    EXPECT_NE(first->getPlan3D(), second->getPlan3D());

    // The floor's own model, which its 3D windows draw, is no preview's: a
    // window opened after the previews is lit as one opened before any.
    viewScene window(shown.document.get(), &floor, 2, false, false);
    plan3D* shared = floor.getPlan3D();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(window.getPlan3D(), shared);
    EXPECT_EQ(shared->getFlags() & plan3D::kFlagPreview, 0u);
    EXPECT_EQ(shared->getPreviewMode(), 0);
    ASSERT_TRUE(shared->isLightDirectionSet());
    // A floor that has never been previewed supplies the reference, so the test compares two
    // window lights and need not write down what a window's light is.
    PreviewView unpreviewed;
    viewScene alone(unpreviewed.document.get(), unpreviewed.view.getPlanPtr(), 2, false, false);
    const Vector3& windowLight = shared->getLightDirection();
    const Vector3& plainLight = unpreviewed.view.getPlanPtr()->getPlan3D()->getLightDirection();
    expectNearPreviewPoint(Location3(windowLight.dx, windowLight.dy, windowLight.dz),
                           Location3(plainLight.dx, plainLight.dy, plainLight.dz), "the windows' light");
    // What the windows show: a wall face across x is shaded alike on both
    // floors.
    const std::array<Location3, 4> across{Location3(0, 0, 0), Location3(0, 1, 0), Location3(0, 1, 1),
                                          Location3(0, 0, 1)};
    plan3D* plainModel = unpreviewed.view.getPlanPtr()->getPlan3D();
    for (plan3D* model : {shared, plainModel}) {
        // The same unit square at x = 0 goes into both models, and the checks below pick it up as
        // the last face. Shading is computed afterwards because the new face has to take part in
        // it.
        model->addPolygonFace(across.data(), nullptr, 4, false, -1, 51, 0, nullptr, false);
        model->computeShadeLevels();
    }
    ASSERT_FALSE(shared->getFaces().empty());
    ASSERT_FALSE(plainModel->getFaces().empty());
    EXPECT_EQ(shared->getFaces().back()->getShadeLevel(), plainModel->getFaces().back()->getShadeLevel());
    // A negative index means the shared model does not list the preview scene among its views.
    EXPECT_LT(shared->indexOfView(first.get()), 0);
    EXPECT_LT(shared->indexOfView(second.get()), 0);

    // A plan made for a preview alone, no floor of its document, keeps the
    // preview's marks and light on its own model.
    plan previewed(shown.document.get());
    // The floor count is one past the last index when floors are numbered from 0, so the plan
    // claims no existing floor of the document.
    previewed.setFloorNumber(int16_t(shown.document->getFloorCount()));
    std::unique_ptr<viewScene> own;
    createPreviewSceneOf(previewed, pvector(Location2(0, 0), Location2(40, 0)), 30.0, 50.0, IntRect{0, 0, 200, 100},
                         camera, own, 0.0, false);
    ASSERT_TRUE(own);
    // The opposite of the floor previews above: here the scene's model is the plan's own, so the
    // marks and the light are looked for on the plan itself.
    ASSERT_EQ(own->getPlan3D(), previewed.getPlan3D());
    EXPECT_EQ(previewed.getPlan3D()->getFlags() & plan3D::kFlagPreview, plan3D::kFlagPreview);
    const Vector3& kept = previewed.getPlan3D()->getLightDirection();
    expectNearPreviewPoint(Location3(kept.dx, kept.dy, kept.dz), unitDirection(0, -1, -1), "the alone plan's light");

    // The first direction wins: the second call returns false and changes nothing. The stored
    // vector reads back with length one although (0, -1, -1) was given.
    plan3D fresh(nullptr, nullptr);
    EXPECT_FALSE(fresh.isLightDirectionSet());
    EXPECT_TRUE(fresh.setLightDirectionOnce(Vector3::fromLocation3(Location3(0, -1, -1))));
    EXPECT_FALSE(fresh.setLightDirectionOnce(Vector3::fromLocation3(Location3(1, 0, 0))));
    expectNearPreviewPoint(Location3(fresh.getLightDirection().dx, fresh.getLightDirection().dy, fresh.getLightDirection().dz),
               unitDirection(0, -1, -1), "first direction");
}
