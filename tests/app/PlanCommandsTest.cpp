// The plan window's commands on the view and the floors: a plan without a
// first floor gets one before any other command runs, a flyout button runs
// the command it stands for, Undo drops the selection before the undo runs
// at idle time, locked roof and ceiling planes stay, Show Crosshairs and
// Display Reference Grid flip with their menu items, Undo Zoom goes back
// exactly, the floor items follow the floors, and the overview refuses what
// is no floor plan and overlooks a house from a fixed distance rule.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <wx/menu.h>

#include "PlanWindowSupport.h"
#include "app/FloorPlanWindow.h"
#include "app/FloorPlanWindowClass.h"
#include "app/MenuMgr.h"
#include "cad/Line.h"
#include "common/ReportWatch.h"
#include "error/MessagingSystem.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/UndoRedo.h"
#include "document/genPlanInfo.h"
#include "edit/EditInfo.h"
#include "edit/edit.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "model/editGrid.h"
#include "shell/PrefMgr.h"
#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"

using planwin_test::FrameGuard;
using planwin_test::makeDocumentWithSettings;
using testing_support::HookGuard;
using testing_support::PreferencesGuard;
using testing_support::ReportWatch;
using testing_support::pumpEventsUntil;

namespace {

constexpr int32_t kZoomOut = 403;
constexpr int32_t kZoomIn = 590;
constexpr int32_t kUndoZoom = 402;

// A flyout of the test's own, gone with the test.
class FlyoutGuard {
public:
    FlyoutGuard(int32_t id, std::vector<int32_t> commands) : mId(id)
    {
        ToolbarMgr::getInstance().addFlyout(id, std::move(commands));
    }
    ~FlyoutGuard() { ToolbarMgr::getInstance().removeFlyout(mId); }
    FlyoutGuard(const FlyoutGuard&) = delete;
    FlyoutGuard& operator=(const FlyoutGuard&) = delete;

private:
    int32_t mId;
};

class PlanCommands : public ::testing::Test {
protected:
    FloorPlanWindow* open(const std::shared_ptr<Document>& document, int32_t floor = 1)
    {
        FloorPlanWindow* window = createFloorPlanWindow(document->getFloorPlan(floor), document, "Plan");
        pumpEventsUntil([] { return false; }, 100);
        mFrame.frame()->setMenuBar(mFrame.menus().getMenuBar(kMenuMain));
        return window;
    }

    static int32_t command(mdiWindow& window, int32_t id)
    {
        return window.windowProc(wm::kCommand, static_cast<uint32_t>(id), 0);
    }

    // The window's edit selects the line.
    static edit* select(FloorPlanWindow& window, lobject& object)
    {
        auto* controller = new edit(*window.getViewPtr());
        controller->setObject(&object);
        window.getEditInfo()->setEdit(controller);
        return controller;
    }

    bool checked(int32_t id) const
    {
        wxMenuItem* item = mFrame.frame()->GetMenuBar()->FindItem(id);
        return item != nullptr && item->IsChecked();
    }

    PreferencesGuard mPreferences;
    UnitSystemGuard mUnits{false};
    ReportWatch mWatch;
    FrameGuard mFrame;
};

} // namespace

TEST_F(PlanCommands, APlanWithoutAFirstFloorGetsOneOnceInPlaceOfTheCommand)
{
    auto document = makeDocumentWithSettings();
    document->removeFloorPlan(1);
    ASSERT_EQ(document->getFloorPlan(1), nullptr);
    FloorPlanWindow* window = open(document, 0);
    ASSERT_NE(window, nullptr);
    TovelView& view = *window->getViewPtr();

    EXPECT_EQ(command(*window, kZoomOut), 1);
    EXPECT_EQ(mWatch.countCode(272014105), 1);
    ASSERT_NE(document->getFloorPlan(1), nullptr);
    EXPECT_EQ(view.getBasePlanPtr(), document->getFloorPlan(1));
    // The command itself did not run.
    EXPECT_FALSE(view.hasPreviousView());

    EXPECT_EQ(command(*window, kZoomOut), 1);
    EXPECT_TRUE(view.hasPreviousView());
    EXPECT_EQ(mWatch.countCode(272014105), 1);
    EXPECT_EQ(document->getFloorCount(), 2);
}

TEST_F(PlanCommands, AFlyoutButtonRunsTheCommandLastChosenFromIt)
{
    constexpr int32_t kFlyout = 29901;
    FlyoutGuard flyout(kFlyout, {kZoomIn, kZoomOut});
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView& view = *window->getViewPtr();
    const double scale = view.getTransform().getDevScale();

    // Before a choice the flyout stands for its first command.
    EXPECT_EQ(command(*window, kFlyout), 1);
    EXPECT_NEAR(view.getTransform().getDevScale(), scale * 2.0, scale * 1e-3);
    command(*window, kUndoZoom);
    EXPECT_NEAR(view.getTransform().getDevScale(), scale, scale * 1e-9);

    ToolbarMgr::getInstance().chooseFromFlyout(kZoomOut);
    EXPECT_EQ(command(*window, kFlyout), 1);
    EXPECT_NEAR(view.getTransform().getDevScale(), scale / 2.0, scale * 1e-3);
    // Ids of no flyout stand for themselves.
    EXPECT_EQ(ToolbarMgr::getInstance().mapFlyoutId(kZoomOut), kZoomOut);
}

TEST_F(PlanCommands, UndoDropsTheSelectionFirstAndRunsAtIdleTime)
{
    int posted = 0;
    HookGuard<UndoRedoPoster> poster(setUndoRedoPoster, [&posted] { ++posted; });
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    document->deferSnapshot(true);
    processPostedUndoRedo();
    auto* line = new Line(pvector(Location2(0, 0), Location2(100, 0)));
    document->getFloorPlan(1)->addObject(line);
    document->changedWithSnapshot();
    select(*window, *line);
    ASSERT_NE(window->getEditInfo()->getEdit(), nullptr);

    EXPECT_EQ(command(*window, 655), 1);
    // The selection went at once; the undo waits for the idle step.
    EXPECT_EQ(window->getEditInfo()->getEdit() != nullptr &&
                  window->getEditInfo()->getEdit()->getObject() == line,
              false);
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(document->isUndoPosted());
    EXPECT_EQ(document->getFloorPlan(1)->getAnnotationList().size(), 1u);
    processPostedUndoRedo();
    EXPECT_TRUE(document->getFloorPlan(1)->getAnnotationList().empty());
}

TEST_F(PlanCommands, LockedRoofAndCeilingPlanesAreReportedAndStay)
{
    struct Case {
        int32_t command;
        int32_t list;
        int code;
    };
    for (const Case& c : {Case{392, plan::kRoofPlaneList, 272032284}, Case{20040, plan::kCeilingPlaneList, 272032285}}) {
        SCOPED_TRACE(c.command);
        auto document = makeDocumentWithSettings();
        FloorPlanWindow* window = open(document);
        ASSERT_NE(window, nullptr);
        plan& floor = *document->getFloorPlan(1);
        auto* line = new Line(pvector(Location2(0, 0), Location2(100, 0)));
        floor.addObject(line);
        const ReportWatch watch;

        floor.setObjectListFlags(c.list, plan::kListLocked);
        select(*window, *line);
        EXPECT_EQ(command(*window, c.command), 1);
        EXPECT_EQ(watch.countCode(c.code), 1);
        // Nothing was touched: the selection stays.
        ASSERT_NE(window->getEditInfo()->getEdit(), nullptr);
        EXPECT_EQ(window->getEditInfo()->getEdit()->getObject(), line);

        // Unlocked, the command drops the selection and goes on.
        floor.setObjectListFlags(c.list, 0);
        EXPECT_EQ(command(*window, c.command), 1);
        EXPECT_EQ(watch.countCode(c.code), 1);
        EXPECT_TRUE(window->getEditInfo()->getEdit() == nullptr ||
                    window->getEditInfo()->getEdit()->getObject() == nullptr);
        EXPECT_EQ(floor.getAnnotationList().size(), 1u);
        window->getNativeFrame()->Destroy();
        pumpEventsUntil([] { return getChildWindows().empty(); }, 2000);
    }
}

TEST_F(PlanCommands, ShowCrosshairsAndDisplayReferenceGridFlipWithTheirMenuItems)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    window->refreshMenus();
    // "Cross Hair On" is a number, on by default.
    ASSERT_EQ(getPrefMgr().getInt(93), 1);
    EXPECT_TRUE(checked(474));
    command(*window, 474);
    EXPECT_EQ(getPrefMgr().getInt(93), 0);
    EXPECT_FALSE(checked(474));
    EXPECT_FALSE(window->isCrossHairEnabled());
    command(*window, 474);
    EXPECT_EQ(getPrefMgr().getInt(93), 1);
    EXPECT_TRUE(checked(474));
    EXPECT_TRUE(window->isCrossHairEnabled());
    // Any number but 0 is on, whatever its low byte.
    getPrefMgr().setInt(93, 256);
    window->refreshMenus();
    EXPECT_TRUE(checked(474));
    EXPECT_TRUE(window->isCrossHairEnabled());
    command(*window, 474);
    EXPECT_EQ(getPrefMgr().getInt(93), 0);

    editGrid& grid = document->getGenInfo()->getReferenceGrid();
    ASSERT_FALSE(grid.mShown);
    EXPECT_FALSE(checked(20108));
    command(*window, 20108);
    EXPECT_TRUE(grid.mShown);
    EXPECT_TRUE(checked(20108));
    window->refreshMenus();
    EXPECT_TRUE(checked(20108));
    command(*window, 20108);
    EXPECT_FALSE(grid.mShown);
    EXPECT_FALSE(checked(20108));
}

TEST_F(PlanCommands, UndoZoomGoesBackToTheTransformBeforeTheZoom)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView& view = *window->getViewPtr();
    for (const int32_t zoom : {kZoomOut, kZoomIn}) {
        SCOPED_TRACE(zoom);
        const devTrans before = view.getTransform();
        command(*window, zoom);
        EXPECT_NE(view.getTransform().getDevScale(), before.getDevScale());
        command(*window, kUndoZoom);
        EXPECT_EQ(view.getTransform().getScaleX(), before.getScaleX());
        EXPECT_EQ(view.getTransform().getScaleY(), before.getScaleY());
        const Location2 probe(123.25, -45.5);
        EXPECT_EQ(view.getTransform().planToDevice(probe).x, before.planToDevice(probe).x);
        EXPECT_EQ(view.getTransform().planToDevice(probe).y, before.planToDevice(probe).y);
        // Nothing further to go back to.
        EXPECT_FALSE(view.hasPreviousView());
    }
}

TEST_F(PlanCommands, TheFloorItemsFollowTheFloorsOfTheDocument)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    wxMenuBar* bar = mFrame.frame()->GetMenuBar();
    ASSERT_NE(bar->FindItem(240), nullptr);
    ASSERT_NE(bar->FindItem(241), nullptr);
    window->refreshMenus();
    EXPECT_TRUE(bar->IsEnabled(240));
    EXPECT_FALSE(bar->IsEnabled(241));

    command(*window, 680);
    ASSERT_NE(document->getFloorPlan(2), nullptr);
    EXPECT_EQ(window->getViewPtr()->getBasePlanPtr(), document->getFloorPlan(2));
    EXPECT_TRUE(bar->IsEnabled(240));
    EXPECT_FALSE(bar->IsEnabled(241));

    command(*window, 240);
    EXPECT_EQ(window->getViewPtr()->getBasePlanPtr(), document->getFloorPlan(1));
    EXPECT_TRUE(bar->IsEnabled(240));
    EXPECT_TRUE(bar->IsEnabled(241));
    command(*window, 240);
    EXPECT_EQ(window->getViewPtr()->getBasePlanPtr(), document->getFloorPlan(0));
    EXPECT_FALSE(bar->IsEnabled(240));
    command(*window, 241);
    EXPECT_EQ(window->getViewPtr()->getBasePlanPtr(), document->getFloorPlan(1));
}

TEST(PlanOverview, TheCameraStandsHalfAsFarAgainAsTheHouseIsLargeAndAtLeastFourFeet)
{
    const UnitSystemGuard units(false);
    struct Case {
        Location3 extents;
        double distance;
    };
    const Location3 centre(100.0, -50.0, 40.0);
    for (const Case& c : {Case{Location3(240.0, 180.0, 96.0), 360.0}, Case{Location3(20.0, 24.0, 10.0), 48.0},
                          Case{Location3(0.0, 0.0, 0.0), 48.0}}) {
        const OverviewCamera camera = basePlanWindow::overviewCameraFor(centre, c.extents);
        EXPECT_NEAR(camera.distance, c.distance, 1e-9);
        EXPECT_NEAR(std::hypot(camera.position.x - centre.x, camera.position.y - centre.y), c.distance, 1e-9);
        // From 60 degrees clockwise of the x axis, looking at the centre.
        EXPECT_NEAR(camera.position.x - centre.x, c.distance * 0.5, 1e-9);
        EXPECT_NEAR(camera.position.y - centre.y, -c.distance * std::sqrt(3.0) / 2.0, 1e-9);
        EXPECT_NEAR(camera.direction.x, -0.5, 1e-12);
        EXPECT_NEAR(camera.direction.y, std::sqrt(3.0) / 2.0, 1e-12);
    }
}

TEST_F(PlanCommands, TheOverviewIsOnlyForAFloorPlanWithAFirstFloor)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView& view = *window->getViewPtr();

    EXPECT_TRUE(window->onOverview().has_value());
    EXPECT_EQ(mWatch.added().size(), 0u);

    view.setViewType(2);
    EXPECT_EQ(command(*window, 395), 1);
    EXPECT_EQ(mWatch.countCode(272025002), 1);
    view.setViewType(1);

    document->removeFloorPlan(1);
    EXPECT_FALSE(window->onOverview().has_value());
    getMessagingSystem().flushDeferredMessages();
    EXPECT_EQ(mWatch.countCode(272025005), 1);
}
