// The plan window's commands on the view and the floors: a plan without a
// first floor gets one before any other command runs, a flyout button runs
// the command it stands for, Undo drops the selection before the undo runs
// at idle time, locked roof and ceiling planes stay, Show Crosshairs and
// Display Reference Grid flip with their menu items, Undo Zoom goes back
// exactly, the floor items follow the floors, and the overview refuses what
// is no floor plan and overlooks a house from a fixed distance rule; Color
// Off, Clear Snaps and the details button flip what they stand for, a
// point that meets nothing rounds to the plan's snap grid, and a floor or
// the foundation goes only where it may and after the question.
// Change Floor/Reference, Backdrop import, Restore Position/Size Defaults
// and Show Hardiness Zones do what their menu items say.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/cmndata.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "PlanWindowSupport.h"
#include "app/Base3DWindow.h"
#include "app/FloorPlanWindow.h"
#include "app/applicationManager.h"
#include "app/FloorPlanWindowClass.h"
#include "app/MenuMgr.h"
#include "cad/Line.h"
#include "common/ReportWatch.h"
#include "symbols/plantImage.h"
#include "error/MessagingSystem.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/UndoRedo.h"
#include "document/genPlanInfo.h"
#include "edit/EditInfo.h"
#include "edit/edit.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/FileChooser.h"
#include "dialogs/defaultsDlg.h"
#include "dialogs/deleteItemsDlg.h"
#include "dialogs/planColorsDlg.h"
#include "common/WhenShown.h"
#include "foundation/WindUtilState.h"
#include "host/DrawDevice.h"
#include "host/SystemMessageBox.h"
#include "common/PrintoutRun.h"
#include "images/Backdrop.h"
#include "images/MetaFileBox.h"
#include "images/bmpBox.h"
#include "images/pictframe.h"
#include "images/imageFiles.h"
#include "images/PlanPrint.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "shell/StringTable.h"
#include "shell/UserQuestions.h"
#include "images/WindowImagePrint.h"
#include "images/sheetSetup.h"
#include "cad/picture.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "text/textObj.h"
#include "model/SnapEngine.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "view3d/viewScene.h"
#include "view3d/camera.h"
#include "foundation/devTrans3.h"
#include "foundation/BoundingBox.h"
#include "model/editGrid.h"
#include "model/SnapAlgorithm.h"
#include "shell/PrefMgr.h"
#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "wall/WallHeightSegment.h"

using planwin_test::FrameGuard;
using planwin_test::makeDocumentWithSettings;
using testing_support::HookGuard;
using testing_support::PreferencesGuard;
using testing_support::ReportWatch;
using testing_support::pumpEventsUntil;

namespace {

std::vector<Wall*> addOverviewBoxOfWalls(Document& document, plan& floor);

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

// Build New Floor's question answered "blank" without the modal dialog, for
// a test's length: the new floor holds nothing of the floor below.
class BlankNewFloor {
public:
    BlankNewFloor() : mPrevious(setUserQuestionHooks({}))
    {
        UserQuestionHooks hooks = mPrevious;
        hooks.askNewFloorKind = [](TovelView*, int32_t, int32_t, bool& moveRoof, bool) -> int32_t {
            moveRoof = false;
            return kNewFloorBlank;
        };
        setUserQuestionHooks(hooks);
    }
    ~BlankNewFloor() { setUserQuestionHooks(mPrevious); }
    BlankNewFloor(const BlankNewFloor&) = delete;
    BlankNewFloor& operator=(const BlankNewFloor&) = delete;

private:
    UserQuestionHooks mPrevious;
};

class PlanCommands : public ::testing::Test {
protected:
    FloorPlanWindow* open(const std::shared_ptr<Document>& document, int32_t floor = 1)
    {
        FloorPlanWindow* window = createFloorPlanWindow(document->getFloorPlan(floor), document, "Plan");
        pumpEventsUntil([] { return false; }, 100);
        mFrame.frame()->setMenuBar(mFrame.menus().getMenuBar(kMenuMain));
        // The menu bar takes room from the frame: the window's resize is let
        // through before a test reads its transform.
        pumpEventsUntil([] { return false; }, 100);
        return window;
    }

    // A plan window on a document of the box of walls the overviews look
    // at; null when the window or the first floor is missing.
    FloorPlanWindow* openOverviewBox(const std::shared_ptr<Document>& document)
    {
        FloorPlanWindow* window = open(document);
        plan* floor = document->getFloorPlan(1);
        if (window == nullptr || floor == nullptr) {
            return nullptr;
        }
        addOverviewBoxOfWalls(*document, *floor);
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
    BlankNewFloor mNewFloorAnswer;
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

TEST_F(PlanCommands, AGroupCommandRunsItsDefaultChildWhateverAFlyoutChose)
{
    constexpr int32_t kFlyout = 29901;
    FlyoutGuard flyout(kFlyout, {kZoomIn, kZoomOut});
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView& view = *window->getViewPtr();
    const double scale = view.getTransform().getDevScale();

    // What each of the flyout's commands does by itself (Zoom In and Zoom
    // Out may round to the zoom steps, so they are measured, not assumed).
    EXPECT_EQ(command(*window, kZoomIn), 1);
    const double zoomedIn = view.getTransform().getDevScale();
    command(*window, kUndoZoom);
    EXPECT_NEAR(view.getTransform().getDevScale(), scale, scale * 1e-9);
    EXPECT_EQ(command(*window, kZoomOut), 1);
    const double zoomedOut = view.getTransform().getDevScale();
    command(*window, kUndoZoom);
    EXPECT_NEAR(view.getTransform().getDevScale(), scale, scale * 1e-9);
    ASSERT_GT(zoomedIn, scale * 1.5);
    ASSERT_LT(zoomedOut, scale / 1.5);

    // What a toolbar's flyout chose does not change what a window runs: a
    // group's command runs its default child (Zoom Tools: the zoom mode), and
    // an id of no registered group runs as itself, zooming nothing.
    ToolbarMgr::getInstance().chooseFromFlyout(kZoomOut);
    command(*window, kFlyout);
    EXPECT_NEAR(view.getTransform().getDevScale(), scale, scale * 1e-9);
    EXPECT_EQ(ToolbarMgr::getCommandToRun(397), 401);
    (void)zoomedIn;
    (void)zoomedOut;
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

// The roof planes of a floor's picture with the given flags word, in
// list order (truss base planes aside).
static std::vector<int32_t> planeFlagsInPlanCommands(Document& document)
{
    std::vector<int32_t> flags;
    SparsePtrArray<lobject*>& objects = document.getFloorPlan(1)->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (const auto* plane = dynamic_cast<const Roof*>(objects.getAt(i))) {
            flags.push_back(plane->getRoofFlags());
        }
    }
    return flags;
}

TEST_F(PlanCommands, DeleteRoofAndCeilingPlanesTakeTheirKindAwayAndUndoBringsItBack)
{
    struct Case {
        int32_t command;
        std::vector<int32_t> left;
    };
    const int32_t ceiling = Roof::kCeilingPlane;
    const int32_t truss = Roof::kTrussBasePlane | Roof::kCeilingPlane;
    for (const Case& c : {Case{392, {ceiling, truss}}, Case{20040, {0, truss}}}) {
        SCOPED_TRACE(c.command);
        auto document = makeDocumentWithSettings();
        FloorPlanWindow* window = open(document);
        ASSERT_NE(window, nullptr);
        document->deferSnapshot(true);
        processPostedUndoRedo();
        plan& floor = *document->getFloorPlan(1);
        auto* line = new Line(pvector(Location2(0, 0), Location2(100, 0)));
        floor.addObject(line);
        for (const int32_t flags : {0, ceiling, truss}) {
            auto* plane = new Roof();
            plane->setRoofFlags(flags);
            floor.getPicture().addObject(plane);
        }
        document->changedWithSnapshot();
        const std::vector<int32_t> all{0, ceiling, truss};
        ASSERT_EQ(planeFlagsInPlanCommands(*document), all);
        const int32_t changes = document->getChangeCount();
        // Roofs that shape the rooms: the user is asked before the roof
        // planes go, and Yes lets them go.
        roofParms& roofs = document->getRoofParms();
        roofs.setFlagWord(roofs.getFlagWord() | roofParms::kAutoRebuildRoofs);
        MessageModeGuard boxes(kModeMessageBox);
        int asked = 0;
        HookGuard<host::MessageBoxAnswerer> yes(host::setMessageBoxAnswerer, [&asked](const host::MessageBoxRequest&) {
            ++asked;
            return host::kIdYes;
        });

        EXPECT_EQ(command(*window, c.command), 1);
        EXPECT_EQ(asked, c.command == 392 ? 1 : 0);
        EXPECT_EQ(planeFlagsInPlanCommands(*document), c.left);
        EXPECT_EQ(document->getFloorPlan(1)->getAnnotationList().size(), 1u) << "the line stays";
        EXPECT_GT(document->getChangeCount(), changes);

        EXPECT_EQ(command(*window, 655), 1);
        processPostedUndoRedo();
        EXPECT_EQ(planeFlagsInPlanCommands(*document), all) << "Undo brings the planes back";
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

namespace {

// A box of four joined walls, 6 in thick, round 192 x 144 in away from the
// origin, on the floor.
std::vector<Wall*> addOverviewBoxOfWalls(Document& document, plan& floor)
{
    const Location2 corners[4] = {{300, 200}, {492, 200}, {492, 344}, {300, 344}};
    std::vector<Wall*> walls;
    for (int i = 0; i < 4; ++i) {
        auto* wall = new Wall();
        const WallVertexPtr start = i > 0 ? walls.back()->getVertices().back() : WallVertexPtr();
        const WallVertexPtr end = i == 3 ? walls.front()->getVertices().front() : WallVertexPtr();
        wall->initFromLine(pvector(corners[i], corners[(i + 1) % 4]), start, end, 6.0, &floor, 8);
        wall->setDocument(document);
        wall->setDefaultHeights();
        walls.push_back(wall);
    }
    return walls;
}

// The last 3D window among the frame's children other than the plan's;
// null when there is none.
Base3DWindow* last3DWindowBeside(const mdiWindow* planWindow)
{
    Base3DWindow* shown = nullptr;
    for (mdiWindow* child : getChildWindows()) {
        shown = child != planWindow ? dynamic_cast<Base3DWindow*>(child) : shown;
    }
    return shown;
}

} // namespace

TEST_F(PlanCommands, TheOverviewStandsRoundTheWallsFromTheirBaseToTheirTop)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView& view = *window->getViewPtr();
    plan* floor = document->getFloorPlan(1);
    ASSERT_NE(floor, nullptr);
    const std::vector<Wall*> walls = addOverviewBoxOfWalls(*document, *floor);
    double lowest = DBL_MAX;
    double highest = -DBL_MAX;
    for (const Wall* wall : walls) {
        for (const WallHeightSegment& segment : wall->getHeightSegments()) {
            lowest = std::min({lowest, segment.getHeight(0), segment.getHeight(1)});
            highest = std::max({highest, segment.getHeight(0), segment.getHeight(1)});
        }
    }
    ASSERT_LT(lowest, highest) << "the walls have no heights";
    Location3 centre;
    Location3 extents;
    ASSERT_TRUE(basePlanWindow::computeSceneExtents(view, floor, true, centre, extents));
    EXPECT_NEAR(centre.x, 396.0, 1e-9);
    EXPECT_NEAR(centre.y, 272.0, 1e-9);
    EXPECT_NEAR(centre.z, (lowest + highest) / 2.0, 1e-9);
    EXPECT_NEAR(extents.x, 192.0 + 6.0, 1e-9);
    EXPECT_NEAR(extents.y, 144.0 + 6.0, 1e-9);
    EXPECT_NEAR(extents.z, highest - lowest, 1e-9);
}

// Full Overview: a parallel view that looks at the house from where the
// overview camera stands, down under 30 degrees, the whole house in the
// window with a margin round it; the window starts orbiting the camera with
// the mouse, and an arrow key turns the view round the house.
TEST_F(PlanCommands, TheFullOverviewLooksDownAtTheWholeHouseAndAnArrowKeyTurnsIt)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = openOverviewBox(document);
    ASSERT_NE(window, nullptr);
    const std::optional<OverviewCamera> camera = window->onOverview();
    ASSERT_TRUE(camera.has_value());
    Base3DWindow* shown = last3DWindowBeside(window);
    ASSERT_NE(shown, nullptr);
    TovelView& view = *shown->getViewPtr();
    ASSERT_NE(view.getViewScene(), nullptr);
    // The queued starting mode and the window's size arrive.
    ASSERT_TRUE(pumpEventsUntil([&] { return shown->getEditInfo()->getMode() == 820; }, 3000))
        << "the 3D window does not start in Mouse-Orbit Camera";
    pumpEventsUntil([] { return false; }, 200);
    EXPECT_EQ(view.getViewKindName(), "Orthographic Full Overview");
    const devTrans3& transform = view.getDevTrans3();
    EXPECT_FALSE(transform.isPerspective());
    // It looks the way the overview camera does, down under 30 degrees.
    const Location3 looking = transform.getViewDirection();
    const double pitch = 3.14159265358979323846 / 6.0;
    EXPECT_NEAR(looking.x, camera->direction.x * std::cos(pitch), 1e-9);
    EXPECT_NEAR(looking.y, camera->direction.y * std::cos(pitch), 1e-9);
    EXPECT_NEAR(looking.z, -std::sin(pitch), 1e-9);
    // The house's box, seen so, lies in the window with a margin of a
    // fortieth of its width on each side, and fills it one way.
    int32_t width = 0;
    int32_t height = 0;
    shown->getClientSize(width, height);
    BoundingBox house;
    ASSERT_TRUE(view.getViewScene()->getExtents(house));
    const BoundingBox picture = mapBox(house, transform);
    const double margin = (picture.maxX - picture.minX) / 40.0;
    EXPECT_GT(picture.minX, margin - 1.5);
    EXPECT_GT(picture.minY, margin - 1.5);
    EXPECT_LT(picture.maxX, width - margin + 1.5);
    EXPECT_LT(picture.maxY, height - margin + 1.5);
    EXPECT_TRUE(picture.maxX - picture.minX + 2 * margin > 0.95 * width ||
                picture.maxY - picture.minY + 2 * margin > 0.95 * height)
        << (picture.maxX - picture.minX) << " x " << (picture.maxY - picture.minY) << " in " << width << " x "
        << height;

    // Arrow Key Left orbits the camera left by its step: the view turns
    // about the vertical, still looking down as before.
    const double azimuth = transform.getAzimuth();
    const Location3 centre((house.minX + house.maxX) / 2, (house.minY + house.maxY) / 2, (house.minZ + house.maxZ) / 2);
    const Location3 centreBefore = transform.planToDevice3(centre);
    EXPECT_EQ(command(*shown, 20145), 1);
    const double step = view.getViewScene()->getCamera()->getRotateAngle() * 180.0 / 3.14159265358979323846;
    ASSERT_GT(step, 0.0);
    EXPECT_NEAR(std::remainder(view.getDevTrans3().getAzimuth() - azimuth + step, 360.0), 0.0, 1e-6);
    EXPECT_NEAR(view.getDevTrans3().getViewDirection().z, -std::sin(pitch), 1e-9);
    // The view turns about the house: its centre stays where it was on the
    // screen, within the step's swing of the target's height.
    const Location3 centreAfter = view.getDevTrans3().planToDevice3(centre);
    EXPECT_LT(std::hypot(centreAfter.x - centreBefore.x, centreAfter.y - centreBefore.y), 0.1 * width);
    ASSERT_TRUE(shown->closeWindow());
    pumpEventsUntil([] { return false; }, 200);
}

// Two Full Overviews of one plan are told apart by their titles: the
// second is numbered as a second window of the same kind is, and closing it
// frees its number for the next.
TEST_F(PlanCommands, ASecondFullOverviewOfThePlanIsNumberedInItsTitle)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = openOverviewBox(document);
    ASSERT_NE(window, nullptr);
    std::vector<Base3DWindow*> overviews;
    const auto openOverview = [&] {
        const size_t before = getChildWindows().size();
        EXPECT_TRUE(window->onOverview().has_value());
        for (mdiWindow* child : getChildWindows()) {
            auto* shown = dynamic_cast<Base3DWindow*>(child);
            if (shown != nullptr && std::find(overviews.begin(), overviews.end(), shown) == overviews.end()) {
                overviews.push_back(shown);
            }
        }
        EXPECT_EQ(getChildWindows().size(), before + 1);
    };
    const auto titleOf = [](Base3DWindow* shown) { return shown->getNativeFrame()->GetTitle().utf8_string(); };
    const std::string kind = document->getTitle(false) + ": Orthographic Full Overview";
    openOverview();
    openOverview();
    ASSERT_EQ(overviews.size(), 2u);
    EXPECT_EQ(titleOf(overviews[0]), kind);
    EXPECT_EQ(titleOf(overviews[1]), kind + " - 2");
    ASSERT_TRUE(overviews[1]->closeWindow());
    pumpEventsUntil([] { return false; }, 200);
    overviews.pop_back();
    openOverview();
    ASSERT_EQ(overviews.size(), 2u);
    EXPECT_EQ(titleOf(overviews[1]), kind + " - 2");
    EXPECT_EQ(titleOf(overviews[0]), kind);
    for (Base3DWindow* shown : overviews) {
        EXPECT_TRUE(shown->closeWindow());
    }
    pumpEventsUntil([] { return false; }, 200);
}

// A new Full Overview starts in the mode last used in a 3D window (the
// camera orbit while none was used), but never in Delete Surface; a mode
// chosen in an overview is the one the next starts in, and leaves the
// plan windows' own as it was.
TEST_F(PlanCommands, ANewOverviewStartsInTheModeLastUsedInA3DWindowButNeverInDeleteSurface)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = openOverviewBox(document);
    ASSERT_NE(window, nullptr);
    constexpr int k3DViewKind = 3;
    constexpr int kPlanKind = 0;
    const auto openOverview = [&] { return window->onOverview().has_value() ? last3DWindowBeside(window) : nullptr; };
    struct Row {
        const char* lastUsed;
        int32_t lastMode;
        int32_t startingMode;
    };
    const Row rows[] = {
        {"none yet", 0, 820},
        {"Select Objects", 359, 359},
        {"Delete Surface", 481, 359},
    };
    ToolbarMgr& toolbars = ToolbarMgr::getInstance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lastUsed);
        toolbars.resetModes();
        toolbars.noteModeOfKind(k3DViewKind, row.lastMode);
        Base3DWindow* shown = openOverview();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(pumpEventsUntil([&] { return shown->getEditInfo()->getMode() == row.startingMode; }, 3000))
            << "the overview is in mode " << shown->getEditInfo()->getMode();
        ASSERT_TRUE(shown->closeWindow());
        pumpEventsUntil([] { return false; }, 200);
    }
    toolbars.resetModes();
    Base3DWindow* first = openOverview();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(pumpEventsUntil([&] { return first->getEditInfo()->getMode() == 820; }, 3000));
    command(*first, 359);
    EXPECT_EQ(toolbars.getCurrentMode(k3DViewKind), 359);
    EXPECT_EQ(toolbars.getCurrentMode(kPlanKind), 359);
    ASSERT_TRUE(first->closeWindow());
    pumpEventsUntil([] { return false; }, 200);
    Base3DWindow* next = openOverview();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(pumpEventsUntil([&] { return next->getEditInfo()->getMode() == 359; }, 3000))
        << "the next overview is in mode " << next->getEditInfo()->getMode();
    ASSERT_TRUE(next->closeWindow());
    pumpEventsUntil([] { return false; }, 200);
}

// A mode the user chooses in a new overview before the overview's starting
// mode has come (its first picture still being made) is the one it stays
// in, with its button pressed.
TEST_F(PlanCommands, AModeChosenInANewOverviewBeforeItsStartingModeCameStays)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = openOverviewBox(document);
    ASSERT_NE(window, nullptr);
    ToolbarMgr& toolbars = ToolbarMgr::getInstance();
    toolbars.resetModes();
    ASSERT_TRUE(window->onOverview().has_value());
    Base3DWindow* shown = last3DWindowBeside(window);
    ASSERT_NE(shown, nullptr);
    command(*shown, 359);
    pumpEventsUntil([] { return false; }, 500);
    EXPECT_EQ(shown->getEditInfo()->getMode(), 359);
    EXPECT_TRUE(toolbars.isButtonPressed(359)) << "Select Objects is not shown pressed";
    EXPECT_FALSE(toolbars.isButtonPressed(820)) << "Mouse-Orbit Camera is shown pressed";
    ASSERT_TRUE(shown->closeWindow());
    pumpEventsUntil([] { return false; }, 200);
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

TEST_F(PlanCommands, ColorOffFlipsThePlanOptionOrInAPrintPreviewPrintInColor)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView& view = *window->getViewPtr();
    genPlanInfo& settings = *document->getGenInfo();
    ASSERT_FALSE(settings.hasDisplayOption(TovelView::kColorOffOption));
    window->refreshMenus();
    EXPECT_FALSE(checked(427));

    EXPECT_EQ(command(*window, 427), 1);
    EXPECT_TRUE(settings.hasDisplayOption(TovelView::kColorOffOption));
    EXPECT_TRUE(view.isColorOff());
    EXPECT_TRUE(checked(427));
    EXPECT_TRUE(ToolbarMgr::getInstance().isButtonPressed(427));
    // Every floor of the document shares the option.
    command(*window, 680);
    EXPECT_TRUE(view.isColorOff());
    EXPECT_TRUE(checked(427));
    command(*window, 427);
    EXPECT_FALSE(settings.hasDisplayOption(TovelView::kColorOffOption));
    EXPECT_FALSE(checked(427));

    // A print preview shows "Print in Color" and flips it, not the plan's option.
    getPrefMgr().setInt(kPrefPrintInColor, 1);
    view.setPrintPreview(true);
    EXPECT_FALSE(view.isColorOff());
    command(*window, 427);
    EXPECT_EQ(getPrefMgr().getInt(kPrefPrintInColor), 0);
    EXPECT_TRUE(view.isColorOff());
    EXPECT_TRUE(checked(427));
    EXPECT_FALSE(settings.hasDisplayOption(TovelView::kColorOffOption));
    command(*window, 427);
    EXPECT_EQ(getPrefMgr().getInt(kPrefPrintInColor), 1);
    view.setPrintPreview(false);
}

TEST_F(PlanCommands, APrintPreviewInBlackAndWhiteLeavesThePlansColourOptionAsItWas)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView& view = *window->getViewPtr();
    genPlanInfo& settings = *document->getGenInfo();
    ASSERT_FALSE(settings.hasDisplayOption(TovelView::kColorOffOption));
    const int printInColor = getPrefMgr().getInt(kPrefPrintInColor);
    getPrefMgr().setInt(kPrefPrintInColor, 0);
    const auto paint = [&] {
        window->invalidate();
        if (wxWindow* canvas = window->getCanvas()) {
            canvas->Refresh();
            canvas->Update();
        }
        testing_support::pumpEventsUntil([] { return false; }, 200);
    };
    EXPECT_EQ(command(*window, 20105), 1);
    ASSERT_TRUE(view.isPrintPreview());
    paint();
    EXPECT_TRUE(view.isColorOff()) << "the preview shows the print's black and white";
    EXPECT_EQ(command(*window, 20105), 1);
    ASSERT_FALSE(view.isPrintPreview());
    paint();
    EXPECT_FALSE(settings.hasDisplayOption(TovelView::kColorOffOption)) << "the preview changed the plan's option";
    EXPECT_FALSE(view.isColorOff());
    getPrefMgr().setInt(kPrefPrintInColor, printInColor);
}

TEST_F(PlanCommands, ClearSnapsDropsTheTrackedExtensionLines)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    SnapEngine* snaps = window->getEditInfo()->getSnapEngine();
    ASSERT_NE(snaps, nullptr);
    snaps->addTrackingLine(Location3(10, 20, 0), 0.0, false);
    snaps->addTrackingLine(Location3(-40, 5, 0), 90.0, false);
    ASSERT_EQ(snaps->getTracking().size(), 2u);
    EXPECT_EQ(command(*window, 20223), 1);
    EXPECT_TRUE(snaps->getTracking().empty());
}

// While a plan window shows the view, points that meet no object round to
// the snap grid of the document's plan defaults, followed when the defaults
// are replaced; "Use Snap Grid/Units" off leaves them where they are, and a
// grid set on the view wins.
TEST_F(PlanCommands, APointThatMeetsNothingRoundsToThePlansSnapGrid)
{
    // The wall tool sets the window's cursor.
    testing_support::KeyStateGuard keys;
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView& view = *window->getViewPtr();
    EXPECT_EQ(view.getSnapGrid(), &document->getGenInfo()->getSnapGrid());
    TovelView loose;
    loose.setDocument(document.get());
    EXPECT_EQ(loose.getSnapGrid(), nullptr) << "a view no plan window shows has no grid";

    EditInfo& info = *window->getEditInfo();
    info.setModeEdit(*window, 360, 360);
    ASSERT_NE(info.getActiveEdit(), nullptr) << "the wall tool did not start";
    SnapEngine& snaps = *info.getSnapEngine();
    struct Case {
        const char* what;
        bool snap;
        bool ownGrid;
        bool freshDefaults;
        int x;
        int y;
    };
    const Case cases[] = {
        {"the plan's grid", true, false, false, 203, 157},
        {"another point", true, false, false, 311, 96},
        {"replaced defaults", true, false, true, 247, 181},
        {"Use Snap Grid off", false, false, false, 203, 157},
        {"a grid of the view's own", false, true, false, 203, 157},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.freshDefaults) {
            document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
        }
        editGrid& grid = document->getGenInfo()->getSnapGrid();
        grid.mSnap = c.snap;
        editGrid own;
        own.mSpacing = 4.0 * gLengthSubdivisions;
        own.mSnap = true;
        view.setSnapGrid(c.ownGrid ? &own : nullptr);
        info.resetSnap(true);
        snaps.snapPoint(Location2(c.x, c.y));
        const double step = c.ownGrid ? 4.0 : 1.0;
        if (!c.snap && !c.ownGrid) {
            EXPECT_FALSE(snaps.isFound() && snaps.getCurrentSnap().mKind == kSnapGrid);
            continue;
        }
        ASSERT_TRUE(snaps.isFound());
        const SnapSettings& found = snaps.getCurrentSnap();
        EXPECT_EQ(found.mKind, kSnapGrid);
        EXPECT_EQ(found.mObject, nullptr);
        const Location3& pointer = found.mCandidate.mPoint;
        EXPECT_DOUBLE_EQ(found.mPoint.x, std::round(pointer.x / step) * step) << pointer.x;
        EXPECT_DOUBLE_EQ(found.mPoint.y, std::round(pointer.y / step) * step) << pointer.y;
        view.setSnapGrid(nullptr);
    }
    // The window goes while the guard still holds the cursor to put back.
    if (wxMDIChildFrame* native = window->getNativeFrame()) {
        native->Destroy();
    }
    pumpEventsUntil([] { return getChildWindows().empty(); }, 3000);
}

TEST_F(PlanCommands, TheDetailsCommandFlipsItsButtonInAPlanWindow)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    ToolbarMgr& toolbars = ToolbarMgr::getInstance();
    toolbars.setButtonPressed(819, false);
    command(*window, 819);
    EXPECT_TRUE(toolbars.isButtonPressed(819));
    command(*window, 819);
    EXPECT_FALSE(toolbars.isButtonPressed(819));
}

TEST_F(PlanCommands, DeletingAFloorOrTheFoundationIsRefusedOrAskedFirst)
{
    struct Case {
        const char* what;
        int32_t command;
        int32_t shownFloor;
        int viewType;
        int16_t flags;
        bool removeFoundation;
        int32_t answer;
        int refusal;
        const char* question;
        int32_t goneFloor;
    };
    const Case cases[] = {
        {"outside a floor plan view", 682, 2, 2, 0, false, 1, 272028908, nullptr, -1},
        {"a floor that may not go", 682, 2, 1, 1, false, 1, 272028907, nullptr, -1},
        {"Don't Delete", 682, 2, 1, 0, false, 2, 0, "OK to Delete Current Floor?", -1},
        {"OK", 682, 2, 1, 0, false, 1, 0, "OK to Delete Current Floor?", 2},
        {"no foundation", 684, 1, 1, 0, true, 1, 272030124, nullptr, -1},
        {"foundation outside a floor plan view", 684, 1, 2, 0, false, 1, 272028908, nullptr, -1},
        {"the foundation", 684, 1, 1, 0, false, 1, 0, "OK to Delete Current Foundation?", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> questions;
        HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest& request) {
            questions.push_back(request.title);
            return c.answer;
        });
        auto document = makeDocumentWithSettings();
        if (c.removeFoundation) {
            document->removeFloorPlan(0);
        }
        FloorPlanWindow* window = open(document, 1);
        ASSERT_NE(window, nullptr);
        TovelView& view = *window->getViewPtr();
        command(*window, 680);
        ASSERT_NE(document->getFloorPlan(2), nullptr);
        if (c.shownFloor != 2) {
            command(*window, 240);
        }
        ASSERT_EQ(view.getBasePlanPtr(), document->getFloorPlan(c.shownFloor));
        document->getFloorPlan(c.shownFloor)->setPlanFlags(c.flags);
        const bool hadFoundation = document->getFloorPlan(0) != nullptr;
        // The floor by its identity: a floor made in its place may take the
        // deleted one's memory.
        const simpleID secondFloor = document->getFloorPlan(2)->getID();
        const ReportWatch watch;
        view.setViewType(c.viewType);

        EXPECT_EQ(command(*window, c.command), 1);
        view.setViewType(1);
        if (c.refusal != 0) {
            EXPECT_EQ(watch.countCode(c.refusal), 1);
        }
        EXPECT_EQ(questions, c.question != nullptr ? std::vector<std::string>{c.question} : std::vector<std::string>{});
        // A deleted top floor leaves the attic floor the rebuild makes over
        // the floor below in its place: a floor of its own.
        const plan* second = document->getFloorPlan(2);
        EXPECT_EQ(second != nullptr && second->getID() == secondFloor, c.goneFloor != 2);
        EXPECT_EQ(document->getFloorPlan(0) != nullptr, hadFoundation && c.goneFloor != 0);
        ASSERT_NE(document->getFloorPlan(1), nullptr);
        if (c.goneFloor == 2) {
            // The window shows the floor that is left below.
            EXPECT_EQ(view.getBasePlanPtr(), document->getFloorPlan(1));
        }
        window->getNativeFrame()->Destroy();
        pumpEventsUntil([] { return getChildWindows().empty(); }, 2000);
    }
}

namespace {

// The CAD objects of the floor, in their order.
// The floor's CAD objects but its sheet boundary (the plan window fits the
// sheet when it opens, which puts the boundary into the list).
std::vector<lobject*> cadObjectsOf(plan& floor)
{
    std::vector<lobject*> objects;
    const SparsePtrArray<lobject*>& list = floor.getPicture().getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        lobject* object = list.getAt(i);
        if (object != nullptr && object != floor.getPicture().findSheetFrame()) {
            objects.push_back(object);
        }
    }
    return objects;
}

// The pointer the clicks of a test move passes over the plan window, which
// shows its cursor: the cursor comes back and the pointer is parked before
// the windows go.
struct ClickingPointer {
    ~ClickingPointer() { testing_support::parkPointer(); }
    testing_support::KeyStateGuard cursor;
};

bool isChecked(wxWindow* control)
{
    if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
        return box->GetValue();
    }
    auto* radio = dynamic_cast<wxRadioButton*>(control);
    return radio != nullptr && radio->GetValue();
}

} // namespace

TEST_F(PlanCommands, DeleteObjectsDeletesTheCheckedKindsAndRemembersThemForTheNextOpening)
{
    using dialog_driving::clickOn;
    const ClickingPointer pointer;
    deleteItemsDlg::setRemembered(0, 0);
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    plan& floor = *document->getFloorPlan(1);
    auto* line = new Line(pvector(Location2(0, 0), Location2(100, 0)));
    floor.getPicture().addObject(line);
    floor.getPicture().addObject(new textObj(document.get()));
    const int32_t modeBefore = window->getEditInfo()->getMode();
    wxUIActionSimulator user;

    command(*window, 644);
    deleteItemsDlg* dialog = deleteItemsDlg::getOpen();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpEventsUntil([&] { return dialog->IsShownOnScreen(); }, 3000));
    dialog_driving::settle(100);
    EXPECT_EQ(gDeleteObjectsReturnMode, modeBefore);
    EXPECT_EQ(window->getEditInfo()->getMode(), 644);
    // Chosen again it keeps its dialog and the mode it returns to.
    command(*window, 644);
    EXPECT_EQ(deleteItemsDlg::getOpen(), dialog);
    EXPECT_EQ(gDeleteObjectsReturnMode, modeBefore);
    // The first opening: a single room, nothing checked, no OK, and only
    // the kinds a room holds to choose from.
    EXPECT_TRUE(isChecked(dialog->FindWindow(150)));
    for (const int32_t id : {101, 102, 103, 104, 105, 106, 107, 113, 115}) {
        EXPECT_FALSE(isChecked(dialog->FindWindow(id))) << id;
        EXPECT_EQ(dialog->FindWindow(id)->IsEnabled(), id <= 105) << id;
    }
    EXPECT_FALSE(dialog->FindWindow(IDOK)->IsShown());
    EXPECT_EQ(dialog->FindWindow(IDCANCEL)->GetLabel(), "&Done");

    clickOn(user, dialog->FindWindow(151));
    EXPECT_EQ(dialog->getScope(), deleteItemsDlg::kThisFloor);
    EXPECT_TRUE(dialog->FindWindow(IDOK)->IsShown());
    for (const int32_t id : {106, 107, 113, 115}) {
        EXPECT_TRUE(dialog->FindWindow(id)->IsEnabled()) << id;
    }
    clickOn(user, dialog->FindWindow(105));
    EXPECT_EQ(dialog->getMask(), 0x20);
    clickOn(user, dialog->FindWindow(IDOK));
    pumpEventsUntil([] { return deleteItemsDlg::getOpen() == nullptr; }, 2000);

    EXPECT_EQ(cadObjectsOf(floor), std::vector<lobject*>{line});
    EXPECT_NE(floor.getPicture().findSheetFrame(), nullptr) << "the sheet boundary is not a deleted kind";
    EXPECT_EQ(deleteItemsDlg::getOpen(), nullptr);
    EXPECT_EQ(gDeleteObjectsReturnMode, 0);
    EXPECT_EQ(window->getEditInfo()->getMode(), modeBefore);
    EXPECT_EQ(deleteItemsDlg::getRememberedScope(), deleteItemsDlg::kThisFloor);
    EXPECT_EQ(deleteItemsDlg::getRememberedMask(), 0x20);

    // Opened again it shows the last choice; with the roofs kept by the roof
    // defaults their box stays disabled. A click in the plan deletes as OK.
    document->getRoofParms().setFlagWord(0x40);
    floor.getPicture().addObject(new textObj(document.get()));
    command(*window, 644);
    dialog = deleteItemsDlg::getOpen();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpEventsUntil([&] { return dialog->IsShownOnScreen(); }, 3000));
    EXPECT_TRUE(isChecked(dialog->FindWindow(151)));
    EXPECT_TRUE(isChecked(dialog->FindWindow(105)));
    EXPECT_TRUE(dialog->FindWindow(IDOK)->IsShown());
    EXPECT_FALSE(dialog->FindWindow(107)->IsEnabled());
    EXPECT_TRUE(dialog->FindWindow(106)->IsEnabled());
    window->windowProc(wm::kLButtonDown, kMouseKeyLeft, packMousePoint(50, 50));
    window->windowProc(wm::kLButtonUp, 0, packMousePoint(50, 50));
    EXPECT_EQ(cadObjectsOf(floor), std::vector<lobject*>{line});
    EXPECT_EQ(deleteItemsDlg::getOpen(), dialog) << "a click keeps the mode";
    clickOn(user, dialog->FindWindow(IDCANCEL));
    pumpEventsUntil([] { return deleteItemsDlg::getOpen() == nullptr; }, 2000);
    EXPECT_EQ(deleteItemsDlg::getOpen(), nullptr);
    EXPECT_EQ(window->getEditInfo()->getMode(), modeBefore);
    EXPECT_EQ(gDeleteObjectsReturnMode, 0);
}

TEST_F(PlanCommands, SetBackgroundColorTakesTheChosenColourOnlyOnOK)
{
    using dialog_driving::clickOn;
    const ClickingPointer pointer;
    const rgbColor start(255, 255, 255);
    const rgbColor chosen(10, 120, 30);
    int chooserRuns = 0;
    HookGuard<ColourChooserHook> chooser(setColourChooserHook, [&](rgbColor& colour, CustomColours&) {
        ++chooserRuns;
        EXPECT_EQ(colour, start) << "the chooser starts from the background";
        colour = chosen;
        return true;
    });
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    wxUIActionSimulator user;
    for (const int32_t button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        getPrefMgr().setColor(kPrefBackgroundColor, start);
        chooserRuns = 0;
        testing_support::WhenShown<planColorsDlg> drive([&](planColorsDlg& dialog) {
            dialog_driving::settle(100);
            clickOn(user, dialog.FindWindow(planColorsDlg::kColorButton));
            EXPECT_EQ(dialog.getColor(), chosen);
            EXPECT_TRUE(dialog.isChanged());
            clickOn(user, dialog.FindWindow(button));
        });
        EXPECT_EQ(command(*window, 432), 1);
        EXPECT_EQ(chooserRuns, 1);
        EXPECT_EQ(WindUtilState::getBackgroundColor(), button == IDOK ? chosen : start);
    }
}

namespace {

int64_t imagePixel(const wxImage& image, int x, int y)
{
    return (int64_t(image.GetRed(x, y)) << 16) | (int64_t(image.GetGreen(x, y)) << 8) | image.GetBlue(x, y);
}

// How many pixels of the picture differ from the window's buffer; -1 when
// the sizes differ.
int pixelsUnlikeTheWindow(const wxImage& image, const mdiWindow& window)
{
    std::unique_ptr<host::Device> device = host::getWindowDevice(window.getBufferKey());
    if (device == nullptr || image.GetWidth() != device->target().width ||
        image.GetHeight() != device->target().height) {
        return -1;
    }
    int differing = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            differing += imagePixel(image, x, y) != device->getPixel(x, y) ? 1 : 0;
        }
    }
    return differing;
}

// The pixels of the picture unlike its top left one.
int inkOf(const wxImage& image)
{
    int ink = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            ink += imagePixel(image, x, y) != imagePixel(image, 0, 0) ? 1 : 0;
        }
    }
    return ink;
}

} // namespace

TEST_F(PlanCommands, PictureSavesWhatTheWindowShowsAndReportsAFileItCannotWrite)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    document->getFloorPlan(1)->getPicture().addObject(new Line(pvector(Location2(-500, 0), Location2(500, 0))));
    planwin_test::repaint(*window);
    const std::filesystem::path folder = testing_support::makeTempFolder("window-picture");
    std::string answer;
    std::vector<FileChoice> choices;
    HookGuard<FileChooserHook> chooser(setFileChooserHook, [&](const FileChoice& choice, std::string& path) {
        choices.push_back(choice);
        path = answer;
        return !answer.empty();
    });
    std::vector<std::string> warnings;
    HookGuard<host::MessageBoxAnswerer> boxes(host::setMessageBoxAnswerer, [&](const host::MessageBoxRequest& box) {
        warnings.push_back(box.text);
        return host::defaultAnswer(box.style);
    });

    answer = (folder / "plan.png").string();
    EXPECT_TRUE(window->onSavePicture());
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].mode, kChooseFileSave);
    EXPECT_EQ(choices[0].title, "Export Picture File");
    EXPECT_TRUE(warnings.empty());
    wxImage saved;
    ASSERT_TRUE(saved.LoadFile(wxString::FromUTF8(answer), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(pixelsUnlikeTheWindow(saved, *window), 0);
    EXPECT_GT(inkOf(saved), 0) << "the line is in the picture";

    // A name of no picture type, and a folder that does not exist.
    for (const std::filesystem::path& bad : {folder / "plan.xyz", folder / "missing" / "plan.png"}) {
        warnings.clear();
        answer = bad.string();
        EXPECT_FALSE(window->onSavePicture());
        EXPECT_EQ(warnings, std::vector<std::string>{"Could not generate image to save"});
        EXPECT_FALSE(std::filesystem::exists(bad));
    }
    // Cancelled: nothing is written or shown.
    warnings.clear();
    answer.clear();
    EXPECT_TRUE(window->onSavePicture());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PlanCommands, PlayWalkthroughHandsOnlyAnExistingMovieToTheDesktop)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    const std::filesystem::path folder = testing_support::makeTempFolder("walkthrough");
    testing_support::writeFile(folder / "Walk.AVI", "RIFF");
    testing_support::writeFile(folder / "notes.txt", "text");
    std::string answer;
    std::string title;
    HookGuard<FileChooserHook> chooser(setFileChooserHook, [&](const FileChoice& choice, std::string& path) {
        title = choice.title;
        path = answer;
        return !answer.empty();
    });
    std::vector<std::string> opened;
    HookGuard<DocumentOpener> opener(setDocumentOpener, [&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    struct Case {
        std::string chosen;
        bool plays;
    };
    for (const Case& c : {Case{(folder / "Walk.AVI").string(), true}, Case{(folder / "gone.avi").string(), false},
                          Case{(folder / "notes.txt").string(), false}, Case{"", false}}) {
        SCOPED_TRACE(c.chosen);
        opened.clear();
        answer = c.chosen;
        EXPECT_EQ(command(*window, 450), 1);
        EXPECT_EQ(title, "Select Movie File");
        EXPECT_EQ(opened, c.plays ? std::vector<std::string>{c.chosen} : std::vector<std::string>{});
    }
}

namespace {

// The labels of the top-level items of the tree, in their order.
std::vector<std::string> topLabels(wxTreeCtrl& tree)
{
    std::vector<std::string> labels;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(tree.GetRootItem(), cookie); item.IsOk();
         item = tree.GetNextChild(tree.GetRootItem(), cookie)) {
        labels.push_back(tree.GetItemText(item).utf8_string());
    }
    return labels;
}

wxTreeItemId itemLabelled(wxTreeCtrl& tree, const std::string& label)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(tree.GetRootItem(), cookie); item.IsOk();
         item = tree.GetNextChild(tree.GetRootItem(), cookie)) {
        if (tree.GetItemText(item).utf8_string() == label) {
            return item;
        }
    }
    return {};
}

} // namespace

TEST_F(PlanCommands, DefaultSettingsListsTheDefaultDialogsOpensThemAndRemembersTheSelection)
{
    const ClickingPointer pointer;
    defaultsDlg::treeState().clear();
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    std::vector<int32_t> opened;
    HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest& request) {
        opened.push_back(request.resourceId);
        return 2;
    });
    wxUIActionSimulator user;
    const std::vector<std::string> plan{"Arrow",  "Dimension",      "Door",      "General Materials", "Plan",
                                        "Render Quality", "Rich Text", "Walls", "Window"};
    std::vector<std::string> shown;
    bool editBefore = true;
    bool editAfter = false;
    {
        testing_support::WhenShown<defaultsDlg> drive([&](defaultsDlg& dialog) {
            dialog_driving::settle(100);
            wxTreeCtrl& tree = *dialog.getTree();
            shown = topLabels(tree);
            editBefore = dialog.getEditButton()->IsEnabled();
            dialog_driving::clickTreeItem(user, &tree, itemLabelled(tree, "Walls"));
            editAfter = dialog.getEditButton()->IsEnabled();
            // A double-click on an entry opens it.
            dialog_driving::clickTreeItem(user, &tree, itemLabelled(tree, "General Materials"));
            user.MouseDblClick();
            dialog_driving::settle(100);
            dialog_driving::clickTreeItem(user, &tree, itemLabelled(tree, "Walls"));
            dialog_driving::clickOn(user, dialog.FindWindow(defaultsDlg::kDoneButton));
        });
        EXPECT_EQ(command(*window, 20122), 1);
    }
    EXPECT_EQ(shown, plan);
    EXPECT_FALSE(editBefore);
    EXPECT_TRUE(editAfter);
    // General Materials opened the default materials dialog.
    EXPECT_EQ(opened, std::vector<int32_t>{943});
    ASSERT_EQ(defaultsDlg::treeState().count(513), 1u);
    EXPECT_TRUE(defaultsDlg::treeState()[513].second);
    EXPECT_FALSE(defaultsDlg::treeState()[573].second);

    // Opened again the selection is back; focused on a group of defaults
    // that no entry opens by itself, the whole tree stays as without a key.
    {
        defaultsDlg again(window->getViewPtr(), mFrame.frame(), -1);
        again.buildTree();
        const wxTreeItemId selected = again.getTree()->GetSelection();
        ASSERT_TRUE(selected.IsOk());
        EXPECT_EQ(again.getTree()->GetItemText(selected), "Walls");
        EXPECT_TRUE(again.getEditButton()->IsEnabled());
    }
    {
        for (const int32_t group : {446, 512, 20153}) {
            SCOPED_TRACE(group);
            defaultsDlg focused(window->getViewPtr(), mFrame.frame(), group);
            focused.buildTree();
            EXPECT_EQ(topLabels(*focused.getTree()), plan);
            EXPECT_EQ(focused.getEntries().size(), plan.size());
            const wxTreeItemId selected = focused.getTree()->GetSelection();
            ASSERT_TRUE(selected.IsOk());
            EXPECT_EQ(focused.getTree()->GetItemText(selected), "Walls");
            EXPECT_TRUE(focused.getEditButton()->IsEnabled());
        }
    }
    {
        defaultsDlg focused(window->getViewPtr(), mFrame.frame(), 513);
        focused.buildTree();
        EXPECT_EQ(topLabels(*focused.getTree()), std::vector<std::string>{"Walls"});
        EXPECT_TRUE(focused.getEditButton()->IsEnabled());
    }
}

TEST_F(PlanCommands, EscapeClosesDefaultSettingsAsItsCloseBoxDoesRememberingNothing)
{
    defaultsDlg::treeState().clear();
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    wxUIActionSimulator user;
    bool stayedOpen = false;
    {
        testing_support::WhenShown<defaultsDlg> drive([&](defaultsDlg& dialog) {
            dialog_driving::settle(100);
            dialog.getTree()->SetFocus();
            dialog_driving::settle(50);
            user.Char(WXK_ESCAPE);
            dialog_driving::settle(200);
            stayedOpen = dialog.IsModal();
            if (stayedOpen) {
                dialog.EndModal(0);
            }
        });
        command(*window, 20122);
    }
    EXPECT_FALSE(stayedOpen) << "Escape left Default Settings open";
    // Done was not pressed: nothing of the tree is remembered.
    EXPECT_TRUE(defaultsDlg::treeState().empty());
}

TEST_F(PlanCommands, PrintImagePrintsWhatTheWindowShowsWithoutTheSelection)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    auto* line = new Line(pvector(Location2(-500, 0), Location2(500, 0)));
    document->getFloorPlan(1)->getPicture().addObject(line);
    planwin_test::repaint(*window);
    select(*window, *line);
    std::vector<wxImage> printed;
    HookGuard<ImagePrinter> printer(setImagePrinter, [&](const wxImage& image) {
        printed.push_back(image);
        return true;
    });

    EXPECT_EQ(command(*window, 114), 1);
    EXPECT_TRUE(window->getEditInfo()->getEdit() == nullptr ||
                window->getEditInfo()->getEdit()->getObject() == nullptr);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(pixelsUnlikeTheWindow(printed[0], *window), 0);
    EXPECT_GT(inkOf(printed[0]), 0) << "the line is in the picture";
}

TEST_F(PlanCommands, PrintAsksForPaperFirstAndPrintsThePlanAtItsScaleOnlyWhenConfirmed)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    // As a plan read from a file without paper (a new plan's window gives it
    // the preferences' sheet).
    document->getFloorPlan(1)->getSheetSetup() = sheetSetup();
    document->getFloorPlan(1)->getPicture().resetSheetFrame();
    TovelView& view = *window->getViewPtr();
    // Zoomed in until the window shows less than a sheet holds at a quarter
    // inch to the foot (8 by 10 printable inches: 384 by 480 plan inches).
    const auto shownWidth = [&view] {
        const devTrans& t = view.getTransform();
        return std::fabs(t.deviceToPlan(Location2(t.getXDev(), 0.0)).x - t.deviceToPlan(Location2(0.0, 0.0)).x);
    };
    for (int i = 0; i < 12 && shownWidth() > 300.0; ++i) {
        command(*window, kZoomIn);
    }
    ASSERT_LE(shownWidth(), 300.0);
    // 48 plan inches through the middle of the window: one inch of paper at
    // a quarter inch to the foot.
    const devTrans& shown = view.getTransform();
    const Location2 middle = shown.deviceToPlan(Location2(shown.getXDev() / 2.0, shown.getYDev() / 2.0));
    auto* line = new Line(pvector(Location2(middle.x - 24.0, middle.y), Location2(middle.x + 24.0, middle.y)));
    document->getFloorPlan(1)->getPicture().addObject(line);
    select(*window, *line);

    int dialogAnswer = 0;
    int dialogs = 0;
    std::vector<testing_support::Printed> jobs;
    HookGuard<PrintDialogRunner> dialog(setPrintDialogRunner, [&](wxPrintDialogData&) {
        ++dialogs;
        return dialogAnswer;
    });
    HookGuard<PrintSpooler> spooler(setPrintSpooler, [&](wxPrintout& printout, const wxPrintDialogData&) {
        // A letter sheet at 100 dots per inch.
        jobs.push_back(testing_support::runPrintout(printout, 800, 1000, 100, wxRect(-25, -50, 850, 1100)));
        return !jobs.back().images.empty();
    });

    // Without paper the page set-up comes first; cancelled, nothing else.
    std::vector<int32_t> asked;
    {
        HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest& request) {
            asked.push_back(request.resourceId);
            return 0;
        });
        EXPECT_EQ(command(*window, 109), 1);
    }
    EXPECT_EQ(asked, std::vector<int32_t>{15007});
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(jobs.empty());
    EXPECT_TRUE(window->getEditInfo()->getEdit() == nullptr ||
                window->getEditInfo()->getEdit()->getObject() == nullptr)
        << "the selection goes before printing";

    sheetSetup& setup = document->getFloorPlan(1)->getSheetSetup();
    setup.setPaperWidth(8.5);
    setup.setPaperHeight(11.0);
    setup.setScale(drawingScale(0.25, "in", 1.0, "ft"));
    // The print dialog cancelled: no job.
    EXPECT_EQ(command(*window, 109), 1);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(jobs.empty());

    dialogAnswer = 1;
    EXPECT_EQ(command(*window, 109), 1);
    EXPECT_EQ(dialogs, 2);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title.ToStdString(), "Olvaro: " + document->getTitle(false));
    ASSERT_EQ(jobs[0].pages, 1);
    ASSERT_EQ(jobs[0].images.size(), 1u);
    // The line's ink: an inch long, one line high.
    const wxImage& page = jobs[0].images[0];
    int left = page.GetWidth();
    int right = -1;
    int top = page.GetHeight();
    int bottom = -1;
    for (int y = 0; y < page.GetHeight(); ++y) {
        for (int x = 0; x < page.GetWidth(); ++x) {
            if (imagePixel(page, x, y) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0) << "the line is printed";
    EXPECT_NEAR(right - left + 1, 100, 2);
    EXPECT_LE(bottom - top, 2);
    EXPECT_TRUE(mWatch.added().empty()) << "no report";
}

TEST_F(PlanCommands, ChangeFloorReferenceOpensItsDialogAndTheFloorItemsFollowTheFloorChosen)
{
    auto document = makeDocumentWithSettings();
    document->createFloor(2);
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    wxMenuBar* bar = mFrame.frame()->GetMenuBar();
    window->refreshMenus();
    ASSERT_TRUE(bar->IsEnabled(241));
    std::vector<int32_t> asked;
    HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest& request) {
        asked.push_back(request.resourceId);
        // The user chose the top floor.
        document->showFloorInView(2, 1, window->getViewPtr(), false);
        return IDOK;
    });
    EXPECT_EQ(command(*window, 685), 1);
    EXPECT_EQ(asked, std::vector<int32_t>{1330});
    EXPECT_EQ(window->getViewPtr()->getBasePlanPtr(), document->getFloorPlan(2));
    // The menu follows the floor the dialog chose: there is none above.
    EXPECT_FALSE(bar->IsEnabled(241));
    EXPECT_TRUE(bar->IsEnabled(240));
}

namespace {

// The application object while it lives; it is never destroyed, as its
// destruction ends the menus the frame of the tests uses.
class ApplicationGuard {
public:
    ApplicationGuard() : mKept(gApp)
    {
        static applicationManager* application = new applicationManager();
        gApp = application;
    }
    ~ApplicationGuard() { gApp = mKept; }
    ApplicationGuard(const ApplicationGuard&) = delete;
    ApplicationGuard& operator=(const ApplicationGuard&) = delete;

private:
    applicationManager* mKept;
};

} // namespace

TEST_F(PlanCommands, ABackdropPictureTheUserChoosesIsKeptAsAJpegAndAddedToTheUserLibrary)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    const std::filesystem::path folder = testing_support::makeTempFolder("backdrop-import");
    // The fixture's guard puts the preference back.
    getPrefMgr().setText(kPrefUserSettingsFolder, (folder / "user").string() + "/");
    wxImage picture(8, 6);
    picture.SetRGB(wxRect(0, 0, 8, 6), 200, 40, 40);
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8((folder / "sky.png").string()), wxBITMAP_TYPE_PNG));
    testing_support::writeFile(folder / "notes.png", "no picture");
    std::string answer;
    std::vector<FileChoice> choices;
    HookGuard<FileChooserHook> chooser(setFileChooserHook, [&](const FileChoice& choice, std::string& path) {
        choices.push_back(choice);
        path = answer;
        return !answer.empty();
    });
    const std::filesystem::path kept = folder / "user" / "Backdrops" / "-My Backdrops";
    const auto added = [] { return LibMgr::getInstance().getUserFolder("-My Backdrops"); };

    // Without the application object the command ends before it asks.
    answer = (folder / "sky.png").string();
    command(*window, 20036);
    EXPECT_EQ(mWatch.countCode(272000004), 1);
    EXPECT_TRUE(choices.empty());

    const ApplicationGuard application;
    struct Case {
        const char* what;
        std::string chosen;
        std::string file;
    };
    const size_t before = added().size();
    for (const Case& c : {Case{"a picture", (folder / "sky.png").string(), "New BackDrop"},
                          Case{"a file that does not exist", (folder / "gone.png").string(), ""},
                          Case{"a file that is no picture", (folder / "notes.png").string(), ""},
                          Case{"cancelled", "", ""},
                          Case{"the same picture again", (folder / "sky.png").string(), "New BackDrop_1"}}) {
        SCOPED_TRACE(c.what);
        choices.clear();
        answer = c.chosen;
        const size_t count = added().size();
        EXPECT_EQ(command(*window, 20036), 1);
        ASSERT_EQ(choices.size(), 1u);
        EXPECT_EQ(choices[0].mode, kChooseFileOpen);
        EXPECT_EQ(choices[0].title, "Import Backdrop File");
        EXPECT_EQ(choices[0].filter, loadResourceString(2397));
        if (c.file.empty()) {
            EXPECT_EQ(added().size(), count);
            continue;
        }
        ASSERT_EQ(added().size(), count + 1);
        const std::shared_ptr<libObjectElement> element = added().back();
        EXPECT_EQ(element->getName(), c.file);
        EXPECT_EQ(element->getCategory(), 10);
        const auto* backdrop = dynamic_cast<const Backdrop*>(element->getObject().get());
        ASSERT_NE(backdrop, nullptr);
        const std::filesystem::path file = kept / (c.file + ".jpg");
        EXPECT_EQ(backdrop->getImagePath(), file.string());
        wxImage saved;
        ASSERT_TRUE(saved.LoadFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_JPEG));
        EXPECT_EQ(saved.GetSize(), wxSize(8, 6));
        EXPECT_NEAR(saved.GetRed(4, 3), 200, 12);
    }
    EXPECT_EQ(added().size(), before + 2);
}

TEST_F(PlanCommands, RestorePositionSizeDefaultsMarksTheLibraryBrowserAndSaysSo)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    libraryManager::getInstance().setResetLayout(false);
    EXPECT_EQ(command(*window, 482), 1);
    EXPECT_TRUE(libraryManager::getInstance().isResetLayoutPending());
    // The user reads what the command did, not the wall types' message.
    EXPECT_EQ(mWatch.countCode(272032132), 0);
    ASSERT_EQ(mWatch.countCode(272032134), 1);
    for (const MessageRecord& record : mWatch.added()) {
        if (record.code == 272032134) {
            EXPECT_NE(record.text.find("Library Browser"), std::string::npos) << record.text;
            EXPECT_NE(record.text.find("position and size"), std::string::npos) << record.text;
        }
    }
    libraryManager::getInstance().setResetLayout(false);
}

TEST_F(PlanCommands, GrowAllPlantsAsksForTheAgeAndGrowsThePlantImagesOfTheFirstFloor)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    auto* plant = new plantImage(document.get());
    plant->setMatureHeight(120.0);
    plant->setMatureAge(60);
    plant->setWidthToHeightRatio(0.5);
    document->getFloorPlan(1)->addBillboard(plant);
    plant->setHeight(160);
    document->setPlantAge(30);
    for (const int32_t answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        std::vector<DialogRequest> asked;
        HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest& request) {
            asked.push_back(request);
            return answer;
        });
        EXPECT_EQ(command(*window, 20123), 1);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].resourceId, 1710);
        EXPECT_EQ(asked[0].title, "Grow Plants");
        // Half of the mature 120 inches at 30 of 60 months, in sixteenths.
        EXPECT_EQ(plant->getHeight(), answer == IDOK ? 960 : 160);
        EXPECT_EQ(document->getPlantAge(), 30);
    }
}

TEST_F(PlanCommands, ShowHardinessZonesOpensTheZoneMapOverThePlan)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    std::vector<DialogRequest> asked;
    HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest& request) {
        asked.push_back(request);
        return IDOK;
    });
    const int32_t changes = document->getChangeCount();
    EXPECT_EQ(command(*window, 20125), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].resourceId, 15022);
    EXPECT_EQ(asked[0].title, "Hardiness Zone Map");
    // A viewer: the plan is left as it was.
    EXPECT_EQ(document->getChangeCount(), changes);
}

// A picture file opened on the program (dropped on it, or passed to it) goes
// into the active plan as a picture box fitted to the view, as Import >
// Picture places it, and a metafile file as a metafile box; a file of
// another kind, or one that is no picture, is refused and adds nothing.
TEST_F(PlanCommands, APictureFileOpenedOnTheProgramIsPlacedInTheActivePlanAsAPictureBox)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    window->getNativeFrame()->Activate();
    pumpEventsUntil([&] { return mFrame.frame()->getActiveMDIWindow() == window; }, 2000);
    ASSERT_EQ(mFrame.frame()->getActiveMDIWindow(), window);
    const std::filesystem::path folder = testing_support::makeTempFolder("opened-pictures");
    const std::string picture = (folder / "orange.png").string();
    ASSERT_TRUE(savePixelsAsImageFile(40, 20, std::vector<uint32_t>(40 * 20, 0xF08C14u), picture));
    const std::string text = (folder / "notes.txt").string();
    testing_support::writeFile(text, "not a picture");
    const std::string fake = (folder / "fake.png").string();
    testing_support::writeFile(fake, "not a picture either");
    const auto boxes = [&] {
        std::vector<const bmpBox*> found;
        for (const lobject* object : document->getFloorPlan(1)->getAnnotationList()) {
            if (const auto* box = dynamic_cast<const bmpBox*>(object)) {
                found.push_back(box);
            }
        }
        return found;
    };

    EXPECT_FALSE(mFrame.frame()->openPassedFile(text));
    EXPECT_FALSE(mFrame.frame()->openPassedFile(fake));
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(mFrame.frame()->openPassedFile(picture));
    const std::vector<const bmpBox*> placed = boxes();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->getPath(), picture);
    EXPECT_EQ(placed[0]->getContentSize(), (std::pair<int32_t, int32_t>(40, 20)));
    // Fitted to the view: its picture's shape, across most of the view.
    EXPECT_NEAR(placed[0]->getWidth() / placed[0]->getLength(), 2.0, 1e-9);
    const devTrans& transform = window->getViewPtr()->getTransform();
    const double shownWidth = std::fabs(transform.deviceToPlan(Location2(transform.getXDev(), 0.0)).x -
                                        transform.deviceToPlan(Location2(0.0, 0.0)).x);
    EXPECT_NEAR(placed[0]->getWidth() / shownWidth, 0.85, 0.01);

    // A metafile file: a metafile box of its drawing's shape.
    // A placeable Windows metafile of 1000 by 500 with no records.
    std::vector<uint8_t> wmfBytes{0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0xE8, 0x03, 0xF4, 0x01, 0xA0, 0x05, 0, 0, 0, 0, 0, 0};
    for (const uint16_t v : {1, 9, 0x0300, 0, 0, 0, 0, 0, 0, 3, 0, 0}) {
        wmfBytes.push_back(uint8_t(v));
        wmfBytes.push_back(uint8_t(v >> 8));
    }
    const std::string drawing = (folder / "drawing.wmf").string();
    testing_support::writeFile(drawing, std::string(wmfBytes.begin(), wmfBytes.end()));
    EXPECT_TRUE(mFrame.frame()->openPassedFile(drawing));
    int metafileBoxes = 0;
    for (const lobject* object : document->getFloorPlan(1)->getAnnotationList()) {
        if (const auto* box = dynamic_cast<const MetaFileBox*>(object)) {
            ++metafileBoxes;
            EXPECT_NEAR(box->getWidth() / box->getLength(), 2.0, 1e-6) << "1000 by 500";
        }
    }
    EXPECT_EQ(metafileBoxes, 1);
}
