// A camera's place among its floor plan's cameras: joining a list with a
// number and a name, leaving it, moving with its view to another floor, and
// what deleting it asks.
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/ViewTestSupport.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "shell/TovelView.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"

namespace {

struct TwoFloors {
    Document document;
    TwoFloors()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        document.setFloorPlan(2, std::make_unique<plan>(&document));
    }
    plan& floor(int i) { return *document.getFloorPlan(i); }
};

} // namespace

TEST(CameraMembership, JoiningAPlanNumbersAndNamesTheCameraAndLeavingForgetsThePlan)
{
    TwoFloors f;
    camera first(&f.document);
    camera second(&f.document);
    first.addToPlan(f.floor(1), false);
    second.setNumber(7);
    second.addToPlan(f.floor(1), false);
    EXPECT_EQ(f.floor(1).getCameras(), (std::vector<camera*>{&first, &second}));
    EXPECT_EQ(first.getNumber(), 1);
    EXPECT_EQ(first.getName(), "Camera 1");
    EXPECT_EQ(second.getNumber(), 7);
    EXPECT_EQ(second.getOwnerPlan(), &f.floor(1));
    // Renumbered, it takes one above the largest; joining another floor
    // leaves the first list.
    first.addToPlan(f.floor(2), true);
    EXPECT_EQ(f.floor(1).getCameras(), std::vector<camera*>{&second});
    EXPECT_EQ(f.floor(2).getCameras(), std::vector<camera*>{&first});
    EXPECT_EQ(first.getNumber(), 1);
    second.addToPlan(f.floor(2), true);
    EXPECT_EQ(second.getNumber(), 2);
    EXPECT_EQ(second.getName(), "Camera 7") << "a camera keeps its name";

    second.detach();
    EXPECT_EQ(f.floor(2).getCameras(), std::vector<camera*>{&first});
    EXPECT_EQ(second.getOwnerPlan(), nullptr);
    first.detach();
    EXPECT_TRUE(f.floor(2).getCameras().empty());
}

// A camera of a damaged file numbered at the top of the range leaves no
// number above it: one renumbered takes the smallest number left free.
TEST(CameraMembership, ACameraJoiningBesideTheLargestNumberTakesTheSmallestFreeOne)
{
    TwoFloors f;
    camera top(&f.document);
    top.setNumber(std::numeric_limits<int32_t>::max());
    top.addToPlan(f.floor(1), false);
    camera one(&f.document);
    one.setNumber(1);
    one.addToPlan(f.floor(1), false);
    camera joining(&f.document);
    joining.addToPlan(f.floor(1), true);
    EXPECT_EQ(joining.getNumber(), 2);
    EXPECT_EQ(top.getNumber(), std::numeric_limits<int32_t>::max());
    for (camera* each : {&joining, &one, &top}) {
        each->detach();
    }
}

TEST(CameraMembership, ACameraAViewShowsMovesToAnotherFloorWithItsList)
{
    TwoFloors f;
    camera shown(&f.document);
    shown.setHeightAboveFloor(60.0);
    shown.addToPlan(f.floor(1), false);
    // No view shows it: it stays.
    EXPECT_FALSE(shown.moveToFloor(2));
    EXPECT_EQ(shown.getFloorNumber(), 1);

    view_test::ViewTableGuard table;
    view_test::TestWindow window(true);
    viewScene scene(&f.document, nullptr);
    scene.setCamera(&shown);
    TovelView& view = table.open(4, &f.document, 3, &window);
    view.setOpen(true);
    view.setViewScene(&scene);
    EXPECT_FALSE(shown.moveToFloor(5)) << "no such floor";
    EXPECT_TRUE(shown.moveToFloor(2));
    view.setViewScene(nullptr);
    EXPECT_EQ(shown.getFloorNumber(), 2);
    EXPECT_TRUE(f.floor(1).getCameras().empty());
    EXPECT_EQ(f.floor(2).getCameras(), std::vector<camera*>{&shown});
    EXPECT_EQ(shown.getBasePlanPtr(), &f.floor(2)) << "it belongs to the new floor's plan";
    EXPECT_EQ(shown.getNumber(), 1);
    EXPECT_NE(shown.getRefreshFlags() & camera::kRefreshView, 0);
    // The eye keeps its height above the new floor.
    EXPECT_DOUBLE_EQ(shown.getEyeElevation(), shown.getFloorElevation() + 60.0);
    shown.detach();
}

TEST(CameraMembership, OnlyASavedElevationCameraAsksBeforeItIsDeleted)
{
    TwoFloors f;
    TovelView view;
    view.setDocument(&f.document);
    view.setBasePlanPtr(f.document.getFloorPlan(1));
    constexpr int kQuestionCode = 272032193;
    testing_support::ReportWatch watch;
    camera unsaved(&f.document);
    unsaved.setElevationCamera(true);
    EXPECT_FALSE(unsaved.getDeleteCheck()(view));
    camera saved(&f.document);
    saved.setStateBits(camera::kSavedCamera);
    // A saved ordinary camera asks what any object asks.
    EXPECT_EQ(&saved.getDeleteCheck(), &static_cast<const lobject&>(saved).lobject::getDeleteCheck());
    EXPECT_EQ(watch.countCode(kQuestionCode), 0);
    saved.setElevationCamera(true);
    EXPECT_NE(&saved.getDeleteCheck(), &static_cast<const lobject&>(saved).lobject::getDeleteCheck());
    saved.getDeleteCheck()(view);
    EXPECT_EQ(watch.countCode(kQuestionCode), 1);
}
