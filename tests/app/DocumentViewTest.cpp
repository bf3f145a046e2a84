// What a document view answers without a window on the screen: the window
// kind whose commands it makes available, which plans it shows, and the
// transform it is pointed at for the length of a scope.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "shell/TovelView.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"
#include "view3d/viewScene.h"

namespace {

// A document with a foundation and two floors.
std::shared_ptr<Document> makeThreeFloors()
{
    auto document = std::make_shared<Document>();
    for (int16_t floor = 0; floor < 3; ++floor) {
        document->setFloorPlan(floor, std::make_unique<plan>(document.get()));
    }
    return document;
}

} // namespace

TEST(DocumentView, TheCommandWindowKindFollowsTheViewType)
{
    const struct {
        int type;
        int flags;
        int kind;
    } cases[] = {{1, 0, 0},  {2, 0, 14}, {4, 0, 4},      {8, 0, 9},      {0, 0, 0},
                 {5, 0, 0},  {1, -1, 11}, {2, 0x8000, 11}, {8, 0x8000, 11}};
    for (const auto& c : cases) {
        TovelView view;
        view.setViewType(c.type);
        EXPECT_EQ(view.getCommandWindowKind(c.flags), c.kind) << "type " << c.type << " flags " << c.flags;
    }
    // A view without a 3D window is no 3D kind, whatever its type says.
    TovelView flat;
    flat.setViewType(3);
    EXPECT_EQ(flat.getCommandWindowKind3D(), 0);
    flat.setViewType(4);
    EXPECT_EQ(flat.getCommandWindowKind3D(), 4);
}

TEST(DocumentView, AViewShowsItsOwnPlanAndA3DViewTheFloorsOfItsScene)
{
    auto document = makeThreeFloors();
    plan* ground = document->getFloorPlan(0);
    plan* first = document->getFloorPlan(1);
    plan* second = document->getFloorPlan(2);

    TovelView planView;
    planView.setDocument(document.get());
    planView.setBasePlanPtr(first);
    planView.setViewType(1);
    // Without a window (nor the open mark) a view shows nothing.
    EXPECT_FALSE(planView.isShownInPlan(first));
    planView.setOpen(true);
    EXPECT_TRUE(planView.isShownInPlan(first));
    EXPECT_FALSE(planView.isShownInPlan(second));
    EXPECT_FALSE(planView.isShownInPlan(nullptr));

    viewScene scene(document.get(), first);
    scene.setViewType(3);
    scene.collectFloors();
    TovelView sceneView;
    sceneView.setDocument(document.get());
    sceneView.setBasePlanPtr(&scene);
    sceneView.setViewScene(&scene);
    sceneView.setViewType(3);
    sceneView.setOpen(true);
    EXPECT_TRUE(sceneView.isShownInPlan(&scene));
    for (plan* floorPlan : {ground, first, second}) {
        EXPECT_TRUE(sceneView.isShownInPlan(floorPlan));
    }
    // A scene of one floor shows that floor only.
    viewScene camera(document.get(), nullptr);
    camera.setViewType(7);
    camera.setFloorNumber(2);
    camera.collectFloors();
    sceneView.setBasePlanPtr(&camera);
    sceneView.setViewScene(&camera);
    EXPECT_TRUE(sceneView.isShownInPlan(second));
    EXPECT_FALSE(sceneView.isShownInPlan(first));
    // A materials list shows exactly its plan.
    sceneView.setViewType(4);
    EXPECT_FALSE(sceneView.isShownInPlan(second));
}

TEST(DocumentView, ATransformChosenForAScopeIsPutBackWithThe3DOne)
{
    TovelView view;
    view.setViewType(1);
    view.setTransform(devTrans(640.0, 480.0, 100.0, 75.0));
    const devTrans before = view.getTransform();
    const Location3 probe(12.0, -30.0, 0.0);
    const Location3 shownBefore = view.getDevTrans3().planToDevice3(probe);
    {
        const TovelView::selectConv scope(&view, devTrans(2000.0, 1000.0, 50.0, 25.0));
        EXPECT_EQ(view.getTransform().getXDev(), 2000.0);
        EXPECT_EQ(view.getTransform().getYDev(), 1000.0);
        // Inside the scope the pointer's 3D transform follows the new one.
        const Location2 flat = view.getTransform().planToDevice(Location2(probe.x, probe.y));
        const Location3 deep = view.getDevTrans3().planToDevice3(probe);
        EXPECT_NEAR(deep.x, flat.x, 1e-6);
        EXPECT_NEAR(deep.y, flat.y, 1e-6);
        EXPECT_GT(std::abs(deep.x - shownBefore.x) + std::abs(deep.y - shownBefore.y), 1.0);
    }
    EXPECT_EQ(view.getTransform().getXDev(), before.getXDev());
    EXPECT_EQ(view.getTransform().getYDev(), before.getYDev());
    const Location2 again = view.getTransform().planToDevice(Location2(probe.x, probe.y));
    const Location2 expected = before.planToDevice(Location2(probe.x, probe.y));
    EXPECT_EQ(again, expected);
    const Location3 shownAfter = view.getDevTrans3().planToDevice3(probe);
    EXPECT_EQ(shownAfter.x, shownBefore.x);
    EXPECT_EQ(shownAfter.y, shownBefore.y);
}
