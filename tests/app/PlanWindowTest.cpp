// Plan windows on the screen: opening one for a document, its title, its
// painting of the background and the plan's objects, the wheel zoom about the
// pointer, the mouse gestures handed to its edit state, its modes, its
// commands and its auto-save.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/menu.h>

#include "PlanWindowSupport.h"
#include "app/CadWindow.h"
#include "app/FloorPlanWindow.h"
#include "app/FloorPlanWindowClass.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"
#include "shell/CommandLabel.h"
#include "shell/CommandIds.h"
#include "rooms/room.h"
#include "app/MenuMgr.h"
#include "cabinets/cabinet.h"
#include "dimensions/dimenLine.h"
#include "view3d/camera.h"
#include "cad/Line.h"
#include "dialogs/FileChooser.h"
#include "cad/PolygonInfo.h"
#include "document/UndoRedo.h"
#include "document/fileIOStream.h"
#include "document/genPlanInfo.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WindowPicture.h"
#include "edit/EditBehavior.h"
#include "edit/EditInfo.h"
#include "edit/ToolRegistry.h"
#include "edit/edit.h"
#include "edit/editHandle.h"
#include "electrical/Electrical.h"
#include "openings/bayWindow.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "symbols/sprinklerObject.h"
#include "library/FloatingLibraryDialog.h"
#include "library/LibMgr.h"
#include "library/libSymbolElement.h"
#include "library/libraryManager.h"
#include "roof/Roof.h"
#include "terrain/Road.h"
#include "terrain/ElevationPoint.h"
#include "terrain/TerrainFeature.h"
#include "terrain/Hill.h"
#include "text/textObj.h"
#include "wall/Wall.h"
#include "error/MessagingSystem.h"
#include "foundation/CommandData.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "model/FindInfo.h"
#include "model/SpacePartitionManager.h"
#include "host/KeyState.h"

using planwin_test::FrameGuard;
using planwin_test::bufferPixel;
using planwin_test::makeDocument;
using planwin_test::makeDocumentWithSettings;
using planwin_test::repaint;
using testing_support::HookGuard;
using testing_support::KeyStateGuard;
using testing_support::PreferencesGuard;
using testing_support::ReportWatch;
using testing_support::pumpEventsUntil;

namespace {

std::string titleOfInPlanWindow(const mdiWindow* window)
{
    return window->getNativeFrame()->GetTitle().utf8_string();
}

// A behaviour with one handle that records its gesture.
class GestureBehavior : public EditBehavior {
public:
    explicit GestureBehavior(std::vector<std::string>& log) : mLog(log) {}
    void buildHandles() override {}
    bool mouseDown(lobject*) override
    {
        mLog.push_back("down");
        return true;
    }
    bool mouseDrag(lobject*) override
    {
        mLog.push_back("drag");
        return true;
    }
    bool mouseUp(std::vector<lobject*>&, lobject*, lobject*) override
    {
        mLog.push_back("up");
        return true;
    }
    bool actsOnClick() const override { return true; }
    bool isFinished() const override { return mFinished; }
    void addHandle(double x, double y)
    {
        editHandle handle;
        handle.devicePoint = Location2(x, y);
        handle.shape = kHandleShapeRectangle;
        handles().push_back(handle);
    }

    std::vector<std::string>& mLog;
    bool mFinished = true;
};

class PlanWindowFixture : public ::testing::Test {
protected:
    PlanWindowFixture() : mRoot(testing_support::makeTempFolder("planwin"))
    {
        // A distinctive background, so that painted pixels tell.
        PrefMgr& prefs = getPrefMgr();
        prefs.setColor(kPrefBackgroundColor, rgbColor(10, 200, 30));
        prefs.values().setInt(kPrefMouseClickTolerance, 6);
        // Backups, auto-save copies and undo snapshots in the test's folders.
        std::filesystem::create_directories(mRoot / "settings");
        std::filesystem::create_directories(mRoot / "undo");
        prefs.setText(kPrefUserSettingsFolder, (mRoot / "settings").string() + "/");
        prefs.setText(kPrefUndoPath, (mRoot / "undo").string() + "/");
        prefs.values().setInt(81, 10);
        prefs.values().setInt(kPrefUndoDelay, 0);
    }

    FloorPlanWindow* open(const std::shared_ptr<Document>& document)
    {
        FloorPlanWindow* window = createFloorPlanWindow(document->getFloorPlan(1), document, "Plan");
        pumpEventsUntil([] { return false; }, 100);
        return window;
    }

    // The controller becomes the window's edit in place of the one it had
    // (null leaves the window without one).
    static void replaceEdit(EditInfo& info, edit* controller)
    {
        edit* previous = info.getEdit();
        info.clearEdit();
        edit::destroy(previous);
        if (controller != nullptr) {
            info.setEdit(controller);
        }
    }
    // The window's edit becomes one whose behaviour records its gesture in
    // the log and has one handle at the device point, with the cursor.
    static edit* useGestureEdit(FloorPlanWindow& window, std::vector<std::string>& log, double x, double y,
                                int32_t cursor = kDefaultHandleCursor)
    {
        auto* controller = new edit(*window.getViewPtr());
        auto behavior = std::make_unique<GestureBehavior>(log);
        behavior->addHandle(x, y);
        behavior->handles().back().cursorId = cursor;
        controller->pushBehavior(std::move(behavior));
        replaceEdit(*window.getEditInfo(), controller);
        return controller;
    }

    // A line of the window's plan that lies from (100, 150) to (300, 150) on
    // the screen.
    static Line* addLineAcross(mdiWindow& window, Document& document)
    {
        const devTrans& transform = window.getViewPtr()->getTransform();
        auto* line = new Line(
            pvector(transform.deviceToPlan(Location2(100, 150)), transform.deviceToPlan(Location2(300, 150))));
        document.getFloorPlan(1)->addObject(line);
        return line;
    }

    // A press, moves and a release on the window's canvas as the native
    // window hands them on.
    void press(mdiWindow& window, int x, int y, uint32_t extraBits = 0)
    {
        host::setKeyDown(host::Key::LeftButton, true);
        window.windowProc(wm::kLButtonDown, kMouseKeyLeft | extraBits, packMousePoint(x, y));
    }
    void moveTo(mdiWindow& window, int x, int y, bool leftDown)
    {
        window.windowProc(wm::kMouseMove, leftDown ? kMouseKeyLeft : 0u, packMousePoint(x, y));
    }
    void release(mdiWindow& window, int x, int y)
    {
        host::setKeyDown(host::Key::LeftButton, false);
        window.windowProc(wm::kLButtonUp, 0, packMousePoint(x, y));
    }

    PreferencesGuard mPreferences;
    std::filesystem::path mRoot;
    KeyStateGuard mKeys;
    UnitSystemGuard mUnits{false};
    ReportWatch mWatch;
    FrameGuard mFrame;
};

} // namespace

TEST_F(PlanWindowFixture, ANewPlanOpensAsItsFloorPlanWindow)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(std::regex_match(titleOfInPlanWindow(window), std::regex("Untitled [0-9]+: Floor Plan"))) << titleOfInPlanWindow(window);
    TovelView* view = window->getViewPtr();
    EXPECT_EQ(view->getViewType(), 1);
    EXPECT_EQ(view->getWindow(), window);
    EXPECT_EQ(view->getBasePlanPtr(), document->getFloorPlan(1));
    EXPECT_EQ(view->getDocument(), document.get());
    EXPECT_TRUE(view->isWindowValid());
    EXPECT_EQ(window->getNativeFrame()->GetName(), "IDI_TOVELX0");
    ASSERT_EQ(getChildWindows().size(), 1u);
    EXPECT_EQ(getChildWindows().front(), window);
    // The view's transform fills the client area.
    int32_t width = 0;
    int32_t height = 0;
    window->getClientSize(width, height);
    EXPECT_GT(width, 100);
    EXPECT_EQ(view->getTransform().getXDev(), width);
    EXPECT_EQ(view->getTransform().getYDev(), height);
    EXPECT_EQ(window->getWindowName(), "Plan");
}

TEST_F(PlanWindowFixture, WindowsOfOneDocumentAreNumberedAndTheFirstNumberIsReused)
{
    auto document = makeDocument();
    document->setFileName("/nowhere/House.plan");
    FloorPlanWindow* first = open(document);
    FloorPlanWindow* second = open(document);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(titleOfInPlanWindow(first), "House: Floor Plan");
    EXPECT_EQ(titleOfInPlanWindow(second), "House: Floor Plan - 2");

    // Closing the first frees number 0 for the next window.
    EXPECT_TRUE(first->getNativeFrame()->Close(false));
    pumpEventsUntil([] { return getChildWindows().size() == 1; }, 2000);
    FloorPlanWindow* third = open(document);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(titleOfInPlanWindow(third), "House: Floor Plan");
    EXPECT_EQ(titleOfInPlanWindow(second), "House: Floor Plan - 2");
}

// A plan window works on the floor of the plan it opens with: the floor
// commands step from it. It draws floor 2 under its plan when the design has
// one, else the foundation.
TEST_F(PlanWindowFixture, APlanWindowWorksOnTheFloorOfItsPlanAndStepsFromIt)
{
    const struct {
        std::vector<int32_t> floors;
        int32_t shown;
        int16_t reference;
        int32_t above; // the floor Up One Floor reaches, or the shown one
    } cases[] = {
        {{1}, 1, -1, 1},        {{0, 1}, 1, 0, 1},       {{0, 1}, 0, 0, 1},
        {{1, 2}, 1, 2, 2},      {{0, 1, 2}, 2, 2, 2},    {{0, 1, 2, 3}, 3, 2, 3},
        {{0, 1, 2, 3}, 1, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown << " of " << c.floors.size() << " floors");
        auto document = std::make_shared<Document>();
        for (const int32_t floor : c.floors) {
            document->setFloorPlan(floor, std::make_unique<plan>(document.get()));
        }
        FloorPlanWindow* window = createFloorPlanWindow(document->getFloorPlan(c.shown), document, "Plan");
        ASSERT_NE(window, nullptr);
        pumpEventsUntil([] { return false; }, 50);
        TovelView* view = window->getViewPtr();
        EXPECT_EQ(view->getFloorNumber(), c.shown);
        EXPECT_EQ(view->getReferenceFloor(), c.reference);
        EXPECT_EQ(document->stepViewFloor(view, 1), c.above != c.shown);
        EXPECT_EQ(view->getBasePlanPtr(), document->getFloorPlan(c.above));
        EXPECT_EQ(view->getFloorNumber(), c.above);
        window->closeWindow();
        pumpEventsUntil([] { return getChildWindows().empty(); }, 2000);
    }
}

// The frame's caption names the plan window brought to the front, whichever
// way it came there.
TEST_F(PlanWindowFixture, TheFrameTitleNamesTheWindowBroughtToTheFront)
{
    auto first = makeDocument();
    first->setFileName("/nowhere/First.plan");
    auto second = makeDocument();
    second->setFileName("/nowhere/Second.plan");
    const auto caption = [] { return gFrameWindow->GetTitle().utf8_string(); };
    const auto names = [&caption](const std::string& title) {
        const std::string shown = caption();
        return shown.size() > title.size() + 4 && shown.compare(shown.size() - title.size() - 1, std::string::npos,
                                                                title + "]") == 0;
    };
    FloorPlanWindow* one = open(first);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(pumpEventsUntil([&] { return names("First: Floor Plan"); }, 2000)) << caption();
    FloorPlanWindow* two = open(second);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(pumpEventsUntil([&] { return names("Second: Floor Plan"); }, 2000)) << caption();
    for (FloorPlanWindow* front : {one, two, one}) {
        front->activate();
        const std::string expected = titleOfInPlanWindow(front);
        EXPECT_TRUE(pumpEventsUntil([&] { return names(expected); }, 2000)) << caption() << " for " << expected;
        EXPECT_EQ(getActiveChildWindow(), front);
    }
}

class PaintFixture : public PlanWindowFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(PaintFixture, TheClientAreaPaintsTheBackgroundAndThePlansLines)
{
    // "Use Bitmap Draw Cache" on or off; a second paint comes from the cache.
    testing_support::FlagPreferenceGuard cache(157, GetParam());
    auto document = makeDocument();
    auto* line = new Line(pvector(Location2(0, 0), Location2(240, 0)));
    document->getFloorPlan(1)->addObject(line);
    auto* other = new Line(pvector(Location2(0, 120), Location2(240, 120)));
    document->getFloorPlan(1)->addObject(other);
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    repaint(*window);

    const int64_t background = host::makeDeviceColor(10, 200, 30);
    const devTrans& transform = window->getViewPtr()->getTransform();
    const Location2 a = transform.planToDevice(Location2(60, 60));
    EXPECT_EQ(bufferPixel(*window, static_cast<int>(a.x), static_cast<int>(a.y)), background);
    // Along the first line every pixel is drawn, not background.
    int onLine = 0;
    for (double x = 20; x <= 220; x += 20) {
        const Location2 p = transform.planToDevice(Location2(x, 0));
        const int64_t pixel = bufferPixel(*window, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
        onLine += pixel != background && pixel >= 0 ? 1 : 0;
    }
    EXPECT_EQ(onLine, 11);
    repaint(*window);
    EXPECT_EQ(bufferPixel(*window, static_cast<int>(a.x), static_cast<int>(a.y)), background);
    // Fill Window shows both lines inside the client area.
    int32_t width = 0;
    int32_t height = 0;
    window->getClientSize(width, height);
    for (const Location2& corner : {Location2(0, 0), Location2(240, 120)}) {
        const Location2 d = transform.planToDevice(corner);
        EXPECT_GE(d.x, 0.0);
        EXPECT_LE(d.x, width);
        EXPECT_GE(d.y, 0.0);
        EXPECT_LE(d.y, height);
    }
}

INSTANTIATE_TEST_SUITE_P(DrawCache, PaintFixture, ::testing::Bool());

TEST(PlanWindowWheel, TheFactorOfAWheelTurnStaysAtLeastATenth)
{
    const struct {
        int16_t delta;
        double factor;
    } cases[] = {{-120, 1.1}, {120, 0.9}, {60, 0.95}, {0, 1.0}, {-240, 1.2}, {1200, 0.1}, {2400, 0.1}, {32767, 0.1}};
    for (const auto& c : cases) {
        EXPECT_NEAR(CadWindow::wheelZoomFactor(c.delta), c.factor, 1e-12) << c.delta;
    }
}

TEST_F(PlanWindowFixture, TheWheelZoomsKeepingThePlanPointUnderThePointer)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    for (const int16_t delta : {int16_t(-120), int16_t(120), int16_t(360)}) {
        const wxPoint client(170, 95);
        const Location2 under = view->getTransform().deviceToPlan(Location2(client.x, client.y));
        const double scale = view->getTransform().getDevScale();
        const wxPoint screen = window->getCanvas()->ClientToScreen(client);
        window->windowProc(wm::kMouseWheel, static_cast<uint32_t>(static_cast<uint16_t>(delta)) << 16,
                           packMousePoint(screen.x, screen.y));
        const Location2 after = view->getTransform().planToDevice(under);
        EXPECT_NEAR(after.x, client.x, 1.0) << delta;
        EXPECT_NEAR(after.y, client.y, 1.0) << delta;
        EXPECT_NEAR(view->getTransform().getDevScale(), scale / CadWindow::wheelZoomFactor(delta), scale * 0.01)
            << delta;
        EXPECT_TRUE(view->hasPreviousView());
    }
}

TEST_F(PlanWindowFixture, PressDragAndReleaseDriveTheEditOfTheWindow)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    EditInfo& info = *window->getEditInfo();
    std::vector<std::string> log;
    edit* controller = useGestureEdit(*window, log, 100, 100);
    info.setMode(20092);

    press(*window, 100, 100);
    EXPECT_EQ(info.getMoveEdit(), controller);
    EXPECT_EQ(info.getEdit(), nullptr);
    moveTo(*window, 130, 110, true);
    moveTo(*window, 160, 120, true);
    EXPECT_EQ(controller->getCurrentDevicePoint(), Location2(160, 120));
    release(*window, 160, 120);
    EXPECT_EQ(info.getMoveEdit(), nullptr);
    // The finished edit holds no selection, so it does not validate and is
    // discarded; the next press makes a new edit for the mode.
    EXPECT_EQ(info.getEdit(), nullptr);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "down");
    EXPECT_EQ(log.back(), "up");
    EXPECT_EQ(std::count(log.begin(), log.end(), "drag"), 2);
}

namespace {

// A plan window that records its click selections.
class ClickWindow : public FloorPlanWindow {
public:
    using FloorPlanWindow::FloorPlanWindow;
    bool clickSelect(const mouseEvent& event, int32_t mode) override
    {
        mClicks.push_back(mode);
        (void)event;
        return true;
    }
    std::vector<int32_t> mClicks;
};

} // namespace

TEST_F(PlanWindowFixture, AReleaseWithinTheClickToleranceSelects)
{
    auto document = makeDocument();
    auto* window = new ClickWindow(document->getFloorPlan(1), document);
    ASSERT_TRUE(window->create(kPlanWindowKind, ""));
    // A press that starts no gesture (no edit waits in the mode; in Select
    // Objects the press starts the selection gesture, which the release
    // ends) leaves the release to decide.
    window->getEditInfo()->setMode(20092);
    const struct {
        int dx;
        int dy;
        bool selects;
    } cases[] = {{5, 0, true}, {6, 0, false}, {3, 4, true}, {0, 0, true}, {4, 5, false}};
    for (const auto& c : cases) {
        window->mClicks.clear();
        press(*window, 200, 150);
        release(*window, 200 + c.dx, 150 + c.dy);
        EXPECT_EQ(window->mClicks.size(), c.selects ? 1u : 0u) << c.dx << ", " << c.dy;
    }
}

// In Select Objects the press starts the selection gesture; its release makes
// the clicked line the window's edit, and the window's own click selection
// does not run a second time.
TEST_F(PlanWindowFixture, AClickInSelectObjectsSelectsThroughTheSelectionGestureOnce)
{
    auto document = makeDocument();
    auto* window = new ClickWindow(document->getFloorPlan(1), document);
    ASSERT_TRUE(window->create(kPlanWindowKind, ""));
    pumpEventsUntil([] { return false; }, 100);
    const devTrans& transform = window->getViewPtr()->getTransform();
    auto* line = new Line(pvector(transform.deviceToPlan(Location2(100, 150)), transform.deviceToPlan(Location2(300, 150))));
    document->getFloorPlan(1)->addObject(line);
    EditInfo& info = *window->getEditInfo();
    info.setMode(359);
    press(*window, 200, 150);
    release(*window, 200, 150);
    EXPECT_TRUE(window->mClicks.empty());
    ASSERT_NE(info.getEdit(), nullptr);
    EXPECT_EQ(info.getEdit()->getSelection(), std::vector<lobject*>{line});
}

TEST_F(PlanWindowFixture, QueuedCommandsLeaveWithTheMovesAndKeepThemFromTheEdit)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    EditInfo& info = *window->getEditInfo();
    auto* controller = new edit(*window->getViewPtr());
    edit* previous = info.getEdit();
    info.clearEdit();
    edit::destroy(previous);
    info.setEdit(controller);
    std::vector<int> posted;
    auto record = [&posted](wxCommandEvent& event) { posted.push_back(event.GetId()); };
    mFrame.frame()->Bind(wxEVT_MENU, record, 30001, 30003);
    window->queueCommand(30001);
    window->queueCommand(30002);
    window->queueCommand(30003);
    for (int i = 0; i < 3; ++i) {
        moveTo(*window, 50 + 10 * i, 60, false);
        EXPECT_EQ(controller->getCurrentDevicePoint(), Location2()) << "move " << i;
    }
    moveTo(*window, 90, 60, false);
    EXPECT_EQ(controller->getCurrentDevicePoint(), Location2(90, 60));
    pumpEventsUntil([&] { return posted.size() == 3; }, 2000);
    EXPECT_EQ(posted, (std::vector<int>{30001, 30002, 30003}));
    mFrame.frame()->Unbind(wxEVT_MENU, record, 30001, 30003);
}

namespace {
std::vector<int32_t> gPostedToWindows;
void keepPostedCommand(basePlanWindow&, int32_t id)
{
    gPostedToWindows.push_back(id);
}
} // namespace

// A polygon deck of fewer railings than sides (here none: it has no size) is
// reported and its placing command queued again in the view's window; a
// whole deck queues nothing.
TEST_F(PlanWindowFixture, APolygonDeckOfMissingRailingsIsPlacedAgain)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    WindowShellHooks hooks = getWindowShellHooks();
    hooks.postCommand = &keepPostedCommand;
    const WindowShellHooks previous = setWindowShellHooks(hooks);
    gPostedToWindows.clear();
    PolygonInfo deck(PolygonInfo::kDeck);
    deck.setSideCount(6);
    deck.setSideLength(0.0);
    deck.setMode(PolygonInfo::kSideLength);
    EXPECT_EQ(deck.buildWalls(*document->getFloorPlan(1), window->getViewPtr()), 0);
    const std::vector<int32_t> afterNone = gPostedToWindows;
    deck.setSideLength(60.0);
    EXPECT_EQ(deck.buildWalls(*document->getFloorPlan(1), window->getViewPtr()), 6);
    setWindowShellHooks(previous);
    EXPECT_EQ(afterNone, (std::vector<int32_t>{kPolygonDeckCommand}));
    EXPECT_EQ(gPostedToWindows, (std::vector<int32_t>{kPolygonDeckCommand}));
    // The report waits in the queue of deferred messages.
    const auto& waiting = getMessagingSystem().deferred();
    EXPECT_EQ(std::count_if(waiting.begin(), waiting.end(),
                            [](const MessageRecord& record) { return record.code == 272032158; }),
              1);
    getMessagingSystem().flushDeferredMessages();
}

TEST_F(PlanWindowFixture, AOneShotCommandSendsOutNoMoreQueuedCommandsThanItsModeSwitchesDo)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    std::vector<int> posted;
    auto record = [&posted](wxCommandEvent& event) { posted.push_back(event.GetId()); };
    mFrame.frame()->Bind(wxEVT_MENU, record, 30001, 30004);
    // A command without an edit of its own: switching to it sends the first
    // queued command out, and the mode coming back after it the second; the
    // others wait for those to run.
    struct Case {
        std::vector<int32_t> queued;
        std::vector<int> sent;
        size_t left;
    };
    for (const Case& c : {Case{{30001, 30002, 30003, 30004}, {30001, 30002}, 2}, Case{{30001, 30002}, {30001, 30002}, 0},
                          Case{{30001}, {30001}, 0}, Case{{}, {}, 0}}) {
        SCOPED_TRACE(c.queued.size());
        posted.clear();
        for (const int32_t id : c.queued) {
            window->queueCommand(id);
        }
        window->onCommandEdit(30999);
        EXPECT_EQ(window->getCommandQueue().size(), c.left);
        pumpEventsUntil([&] { return posted.size() >= c.sent.size(); }, 2000);
        EXPECT_EQ(posted, c.sent);
        // The rest go out one at a time, as each one's own run would send them.
        while (!window->getCommandQueue().empty()) {
            const size_t before = posted.size();
            window->postFirstQueuedCommand();
            pumpEventsUntil([&] { return posted.size() > before; }, 2000);
        }
    }
    mFrame.frame()->Unbind(wxEVT_MENU, record, 30001, 30004);
}

TEST_F(PlanWindowFixture, ModesDropOrKeepTheSelection)
{
    testing_support::CommandRegistrationGuard registrations({359, 360, 401});
    registerCommandBehavior(359, 1);
    registerCommandBehavior(360, 2);
    registerCommandBehavior(401, 3);
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    EditInfo& info = *window->getEditInfo();
    auto* selected = new Line(pvector(Location2(0, 0), Location2(10, 0)));
    document->getFloorPlan(1)->addObject(selected);
    const auto selectLine = [&] {
        auto* controller = new edit(*window->getViewPtr());
        controller->setObject(selected);
        edit* previous = info.getEdit();
        info.clearEdit();
        edit::destroy(previous);
        info.setEdit(controller);
        return controller;
    };

    // Zoom keeps the selection and, when it ends, the window is back with it.
    info.setMode(359);
    edit* selection = selectLine();
    window->setEditMode(401, true);
    EXPECT_EQ(info.getMode(), 401);
    EXPECT_EQ(info.getEntryCount(), 2u);
    ASSERT_NE(info.getEdit(), nullptr);
    EXPECT_EQ(info.getEdit()->getMode(), 401);
    info.getEdit()->setFlag(kEditFlagCloseWhenFinished, true);
    EXPECT_TRUE(info.closeFinishedEdit(*window));
    EXPECT_EQ(info.getEdit(), selection);
    EXPECT_EQ(info.getMode(), 359);

    // Straight Wall drops it and starts the wall edit.
    window->setEditMode(360, true);
    EXPECT_EQ(info.getMode(), 360);
    ASSERT_NE(info.getEdit(), nullptr);
    EXPECT_EQ(info.getEdit()->getObject(), nullptr);
    EXPECT_EQ(window->getViewPtr()->getPreviousMode(), 359);

    // Fill Window and Undo Zoom never become the previous mode.
    for (const int32_t view : {404, 402}) {
        info.setMode(view);
        window->setEditMode(360, true);
        EXPECT_EQ(window->getViewPtr()->getPreviousMode(), 359) << view;
    }
}

TEST_F(PlanWindowFixture, AModeChosenDuringADragWaitsForTheDragToEnd)
{
    testing_support::CommandRegistrationGuard registrations({360});
    registerCommandBehavior(360, 2);
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    EditInfo& info = *window->getEditInfo();
    std::vector<std::string> log;
    // A selected line of the plan, with a handle.
    auto* selected = new Line(pvector(Location2(0, 0), Location2(10, 0)));
    document->getFloorPlan(1)->addObject(selected);
    auto* controller = new edit(*window->getViewPtr());
    controller->setObject(selected);
    auto behavior = std::make_unique<GestureBehavior>(log);
    behavior->addHandle(100, 100);
    behavior->mFinished = false;
    GestureBehavior& gesture = *behavior;
    controller->pushBehavior(std::move(behavior));
    edit* previous = info.getEdit();
    info.clearEdit();
    edit::destroy(previous);
    info.setEdit(controller);
    info.setMode(359);

    press(*window, 100, 100);
    ASSERT_EQ(info.getMoveEdit(), controller);
    window->setEditMode(360, true);
    // The drag goes on in the old mode; the new one is where it returns.
    EXPECT_EQ(info.getMoveEdit(), controller);
    EXPECT_EQ(info.getMode(), 359);
    EXPECT_EQ(controller->getReturnMode(), 360);
    gesture.mFinished = true;
    release(*window, 120, 100);
}

TEST_F(PlanWindowFixture, UndoAndRedoAreEnabledByTheDocumentsStepsAndRunThem)
{
    HookGuard<UndoRedoPoster> poster(setUndoRedoPoster, [] {});
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    mFrame.frame()->setMenuBar(mFrame.menus().getMenuBar(kMenuMain));
    wxMenuBar* bar = mFrame.frame()->GetMenuBar();
    ASSERT_NE(bar->FindItem(655), nullptr);
    ASSERT_NE(bar->FindItem(667), nullptr);

    // As opened: nothing to undo or redo.
    document->deferSnapshot(true);
    processPostedUndoRedo();
    window->refreshMenus();
    EXPECT_FALSE(bar->IsEnabled(655));
    EXPECT_FALSE(bar->IsEnabled(667));

    // A line drawn: Undo is there.
    document->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 0), Location2(100, 0))));
    document->changedWithSnapshot();
    window->refreshMenus();
    EXPECT_TRUE(bar->IsEnabled(655));
    EXPECT_FALSE(bar->IsEnabled(667));

    // Undo through the window's command table runs at idle time; a second
    // press before that adds nothing.
    EXPECT_EQ(window->windowProc(wm::kCommand, 655, 0), 1);
    EXPECT_TRUE(document->isUndoPosted());
    EXPECT_EQ(window->windowProc(wm::kCommand, 655, 0), 1);
    processPostedUndoRedo();
    EXPECT_TRUE(document->getFloorPlan(1)->getAnnotationList().empty());
    window->refreshMenus();
    EXPECT_FALSE(bar->IsEnabled(655));
    EXPECT_TRUE(bar->IsEnabled(667));

    EXPECT_EQ(window->windowProc(wm::kCommand, 667, 0), 1);
    processPostedUndoRedo();
    EXPECT_EQ(document->getFloorPlan(1)->getAnnotationList().size(), 1u);
    EXPECT_TRUE(window->hasCommandHandler(654));
}

TEST_F(PlanWindowFixture, ALineDrawnWithTheMouseIsTakenBackByUndo)
{
    HookGuard<UndoRedoPoster> poster(setUndoRedoPoster, [] {});
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    mFrame.frame()->setMenuBar(mFrame.menus().getMenuBar(kMenuMain));
    document->deferSnapshot(true);
    processPostedUndoRedo();
    ASSERT_FALSE(document->canUndo());

    EditInfo& info = *window->getEditInfo();
    info.setModeEdit(*window, 20092, 20092);
    ASSERT_NE(info.getEdit(), nullptr);
    press(*window, 100, 100);
    moveTo(*window, 140, 120, true);
    moveTo(*window, 200, 150, true);
    release(*window, 200, 150);
    ASSERT_EQ(document->getFloorPlan(1)->getAnnotationList().size(), 1u);
    EXPECT_TRUE(document->canUndo());
    // The menus of the front window follow the new undo step by themselves.
    EXPECT_TRUE(mFrame.frame()->GetMenuBar()->IsEnabled(655));

    EXPECT_EQ(window->windowProc(wm::kCommand, 655, 0), 1);
    processPostedUndoRedo();
    EXPECT_TRUE(document->getFloorPlan(1)->getAnnotationList().empty());
    EXPECT_TRUE(document->canRedo());
}

TEST_F(PlanWindowFixture, TheFirstDragAfterUndoOrRedoDrawsItsLine)
{
    HookGuard<UndoRedoPoster> poster(setUndoRedoPoster, [] {});
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    mFrame.frame()->setMenuBar(mFrame.menus().getMenuBar(kMenuMain));
    document->deferSnapshot(true);
    processPostedUndoRedo();

    EditInfo& info = *window->getEditInfo();
    info.setModeEdit(*window, 20092, 20092);
    const auto lines = [&] { return document->getFloorPlan(1)->getAnnotationList().size(); };
    const auto drag = [&](int y) {
        press(*window, 100, y);
        moveTo(*window, 140, y + 20, true);
        moveTo(*window, 200, y + 50, true);
        release(*window, 200, y + 50);
    };
    drag(100);
    ASSERT_EQ(lines(), 1u);

    // Edit > Undo, then at once a drag with the same tool.
    EXPECT_EQ(window->windowProc(wm::kCommand, 655, 0), 1);
    processPostedUndoRedo();
    ASSERT_EQ(lines(), 0u);
    drag(200);
    EXPECT_EQ(lines(), 1u) << "the drag after the undo drew no line";

    drag(300);
    ASSERT_EQ(lines(), 2u);
    EXPECT_EQ(window->windowProc(wm::kCommand, 655, 0), 1);
    processPostedUndoRedo();
    ASSERT_EQ(lines(), 1u);
    // Edit > Redo, then at once a drag.
    EXPECT_EQ(window->windowProc(wm::kCommand, 667, 0), 1);
    processPostedUndoRedo();
    ASSERT_EQ(lines(), 2u);
    drag(400);
    EXPECT_EQ(lines(), 3u) << "the drag after the redo drew no line";

    // A window whose edit was dropped without a new one (as an undo with
    // nothing to read back leaves it) still takes the next press.
    window->resetEdit();
    ASSERT_EQ(info.getEdit(), nullptr);
    drag(500);
    EXPECT_EQ(lines(), 4u) << "a press without an edit was lost";
}

TEST_F(PlanWindowFixture, SaveAndSaveAsOfTheWindowWriteItsPlan)
{
    std::vector<int> asked;
    const std::string path = (mRoot / "drawn.plan").string();
    HookGuard<FileChooserHook> chooser(setFileChooserHook, [&](const FileChoice& choice, std::string& chosen) {
        asked.push_back(choice.mode);
        chosen = path;
        return true;
    });
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    document->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 0), Location2(100, 0))));
    document->noteChange();

    // An untitled plan asks for its name at Save.
    EXPECT_EQ(window->windowProc(wm::kCommand, 105, 0), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], kChooseFileSave);
    EXPECT_EQ(document->getFileName(), path);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(document->getUnsavedChanges(), 0);

    // Once named, Save writes without asking; Save As asks every time.
    std::filesystem::remove(path);
    EXPECT_EQ(window->windowProc(wm::kCommand, 105, 0), 1);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(window->windowProc(wm::kCommand, 104, 0), 1);
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(PlanWindowFixture, AutoSaveWritesTheChangedPlanAfterTwiceItsMinutes)
{
    namespace fs = std::filesystem;
    auto document = makeDocument();
    const fs::path file = mRoot / "plan1.plan";
    document->setFileName(file.string());
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    ASSERT_GE(view->getAutoSaveStamp(), 0);
    testing_support::IntPreferenceGuard minutes(kPrefAutosave, 5);
    const auto tick = [view](int times) {
        for (int i = 0; i < times; ++i) {
            view->onTimer(TovelView::kAutoSaveTimerId);
        }
    };

    // Without the plan's file there is no name for the copy: the ticks try
    // again and again instead of counting it as done.
    document->countChange();
    tick(10);
    EXPECT_EQ(document->makeAutoSaveFileName(false), "");
    EXPECT_EQ(view->getAutoSaveTicks(), 10u);
    ASSERT_EQ(document->save(true), 0);
    document->countChange();
    const int32_t unsaved = document->getUnsavedChanges();
    const fs::path copy = document->makeAutoSaveFileName(true);
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(copy.filename(), "plan1_auto_save.plan");
    tick(1);
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(view->getAutoSaveTicks(), 0u);
    // The copy is no save: the document keeps its unsaved changes.
    EXPECT_EQ(document->getUnsavedChanges(), unsaved);

    // Nothing changed: the tenth tick writes nothing and starts over.
    fs::remove(copy);
    tick(10);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(view->getAutoSaveTicks(), 0u);
    // Other timers are no auto-save ticks.
    view->onTimer(999);
    EXPECT_EQ(view->getAutoSaveTicks(), 0u);

    document->countChange();
    tick(9);
    EXPECT_FALSE(fs::exists(copy));
    tick(1);
    EXPECT_TRUE(fs::exists(copy));

    // Intervals of 128 minutes and more still save.
    testing_support::IntPreferenceGuard longer(kPrefAutosave, 200);
    fs::remove(copy);
    document->countChange();
    tick(399);
    EXPECT_FALSE(fs::exists(copy));
    tick(1);
    EXPECT_TRUE(fs::exists(copy));
}

TEST_F(PlanWindowFixture, AutoSaveWritesNoCopyOfAPlanSavedSinceItsLastChange)
{
    namespace fs = std::filesystem;
    auto document = makeDocument();
    document->setFileName((mRoot / "saved.plan").string());
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    testing_support::IntPreferenceGuard minutes(kPrefAutosave, 1);
    const auto tick = [view](int times) {
        for (int i = 0; i < times; ++i) {
            view->onTimer(TovelView::kAutoSaveTimerId);
        }
    };
    ASSERT_EQ(document->save(true), 0);
    const fs::path copy = document->makeAutoSaveFileName(true);
    ASSERT_FALSE(copy.empty());
    // Changed and saved again: the file holds everything.
    document->countChange();
    ASSERT_EQ(document->save(true), 0);
    tick(2);
    EXPECT_FALSE(fs::exists(copy)) << "a copy of a saved plan was written";
    // A change after the save is what the copy is for.
    document->countChange();
    tick(2);
    EXPECT_TRUE(fs::exists(copy));
}

TEST_F(PlanWindowFixture, AClosedWindowStopsItsTimerAndGivesBackItsView)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    auto* native = static_cast<MdiNativeFrame*>(window->getNativeFrame());
    EXPECT_TRUE(native->isTimerRunning(static_cast<int>(TovelView::kAutoSaveTimerId)));

    EXPECT_TRUE(native->Close(false));
    pumpEventsUntil([] { return getChildWindows().empty(); }, 2000);
    EXPECT_TRUE(getChildWindows().empty());
    EXPECT_FALSE(view->isWindowValid());
    EXPECT_EQ(view->getDocument(), nullptr);
    EXPECT_EQ(view->getAutoSaveStamp(), -1);
}

namespace {

// A plan window whose paint asks for another paint while it paints.
class NestedPaintWindow : public FloorPlanWindow {
public:
    using FloorPlanWindow::FloorPlanWindow;
    void draw(windContext& context, const WindowRect& update) override
    {
        FloorPlanWindow::draw(context, update);
        if (!mNested) {
            mNested = true;
            paintRect(WindowRect{3, 4, 30, 40});
            mPendingDuringPaint = hasPendingRect();
            mPending = getPendingRect();
        }
    }
    bool mNested = false;
    bool mPendingDuringPaint = false;
    WindowRect mPending;
};

} // namespace

TEST_F(PlanWindowFixture, APaintDuringAPaintOnlyRecordsItsArea)
{
    auto document = makeDocument();
    auto* window = new NestedPaintWindow(document->getFloorPlan(1), document);
    ASSERT_TRUE(window->create(kPlanWindowKind, ""));
    window->paintRect(WindowRect{0, 0, 50, 50});
    EXPECT_TRUE(window->mNested);
    EXPECT_TRUE(window->mPendingDuringPaint);
    EXPECT_EQ(window->mPending.left, 3);
    EXPECT_EQ(window->mPending.bottom, 40);
    // After the outer paint the area was invalidated again.
    EXPECT_FALSE(window->hasPendingRect());
}

// A line drawn in one window of a plan shows in every window of that plan
// (their draw caches no longer stand for the screen); a window of another
// floor keeps its picture.
TEST_F(PlanWindowFixture, AChangeDrawnInOneWindowShowsInEveryWindowOfItsPlan)
{
    testing_support::FlagPreferenceGuard cache(157, true);
    auto document = makeDocument();
    document->setFileName("/nowhere/House.plan");
    FloorPlanWindow* drawing = open(document);
    FloorPlanWindow* watching = open(document);
    FloorPlanWindow* ground = createFloorPlanWindow(document->getFloorPlan(0), document, "Plan");
    ASSERT_NE(drawing, nullptr);
    ASSERT_NE(watching, nullptr);
    ASSERT_NE(ground, nullptr);
    for (FloorPlanWindow* window : {watching, ground, drawing}) {
        window->activate();
        repaint(*window);
    }
    // Each other window holds the picture it showed last.
    const auto keepPictures = [&] {
        for (FloorPlanWindow* window : {watching, ground}) {
            window->cacheClientImage(1.0);
            ASSERT_FALSE(window->isCacheStale());
        }
    };
    keepPictures();

    EditInfo& info = *drawing->getEditInfo();
    info.setModeEdit(*drawing, 20092, 20092);
    ASSERT_NE(info.getEdit(), nullptr);
    press(*drawing, 100, 100);
    moveTo(*drawing, 140, 120, true);
    moveTo(*drawing, 200, 150, true);
    release(*drawing, 200, 150);
    ASSERT_EQ(document->getFloorPlan(1)->getAnnotationList().size(), 1u);
    EXPECT_TRUE(watching->isCacheStale());
    EXPECT_FALSE(ground->isCacheStale());

    // A part of the window: the same plan area elsewhere, nothing on the
    // other floor.
    keepPictures();
    const WindowRect part{20, 30, 60, 70};
    drawing->getViewPtr()->invalidateInAllViews(&part);
    EXPECT_TRUE(drawing->isCacheStale());
    EXPECT_TRUE(watching->isCacheStale());
    EXPECT_FALSE(ground->isCacheStale());

    // Shown again, the other window has the line.
    watching->activate();
    repaint(*watching);
    const devTrans& transform = watching->getViewPtr()->getTransform();
    const Line* line = dynamic_cast<const Line*>(document->getFloorPlan(1)->getAnnotationList().front());
    ASSERT_NE(line, nullptr);
    const int64_t background = host::makeDeviceColor(10, 200, 30);
    int onLine = 0;
    for (double t = 0.2; t <= 0.81; t += 0.2) {
        const Location2 a = line->getEndPoint(0);
        const Location2 b = line->getEndPoint(1);
        const Location2 p = transform.planToDevice(Location2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t));
        const int64_t pixel =
            bufferPixel(*watching, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
        onLine += pixel != background && pixel >= 0 ? 1 : 0;
    }
    EXPECT_EQ(onLine, 4);
}

TEST(PlanWindowCursor, EachModeHasTheCursorOfItsTable)
{
    const struct {
        int32_t mode;
        bool planWindow;
        int32_t cursor;
    } cases[] = {{359, true, 1},    {422, true, 19},  {657, true, 20},   {644, true, 21},  {821, true, 65},
                 {820, true, 35},   {822, true, 37},  {824, true, 38},   {20185, true, 64}, {20129, true, 62},
                 {360, true, 42},   {20092, true, 42}, {-1, true, 42},   {359, false, 42}};
    for (const auto& c : cases) {
        EXPECT_EQ(cursorIndexForMode(c.mode, c.planWindow), c.cursor) << c.mode << " " << c.planWindow;
    }
}

// Over a handle the pointer shows the handle's cursor, elsewhere the mode's;
// the cross-hair follows its preference while the pointer is over the window.
TEST_F(PlanWindowFixture, ThePointerShowsTheCursorOfItsHandleOrModeAndTheCrossHairWhileOver)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    EditInfo& info = *window->getEditInfo();
    std::vector<std::string> log;
    useGestureEdit(*window, log, 100, 100, 7);
    info.setMode(359);

    testing_support::FlagPreferenceGuard crossHair(93, true);
    testing_support::IntPreferenceGuard size(94, 80);
    moveTo(*window, 100, 100, false);
    EXPECT_EQ(window->getShownCursor(), 7);
    moveTo(*window, 300, 220, false);
    EXPECT_EQ(window->getShownCursor(), 1);
    EXPECT_TRUE(window->getCrossHair().enabled);
    EXPECT_EQ(window->getCrossHair().sizePercent, 80);
    info.setMode(360);
    moveTo(*window, 310, 220, false);
    EXPECT_EQ(window->getShownCursor(), 42);
    // The handle wins over the mode.
    moveTo(*window, 101, 99, false);
    EXPECT_EQ(window->getShownCursor(), 7);

    window->windowProc(wm::kMouseLeave, 0, 0);
    EXPECT_FALSE(window->getCrossHair().enabled);
    getPrefMgr().setFlag(93, false);
    moveTo(*window, 250, 200, false);
    EXPECT_FALSE(window->getCrossHair().enabled);
    // Nothing of the gesture ran: the pointer only passed.
    EXPECT_TRUE(log.empty());
}

// The commands of the active window's kind are available, the others not.
TEST_F(PlanWindowFixture, TheActiveWindowsKindDecidesWhichCommandsAreAvailable)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    mFrame.frame()->setMenuBar(mFrame.menus().getMenuBar(kMenuMain));
    wxMenuBar* bar = mFrame.frame()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    CommandData::initialize();
    // A menu command of plan windows that detail windows do not have.
    int32_t planOnly = 0;
    const int32_t planBit = CommandData::windowKindBit(0);
    const int32_t detailBit = CommandData::windowKindBit(14);
    for (const auto& [id, mask] : CommandData::getTable()) {
        if ((mask & planBit) != 0 && (mask & detailBit) == 0 && bar->FindItem(id) != nullptr && id != 654 &&
            id != 655 && id != 667 && id != 657) {
            planOnly = id;
            break;
        }
    }
    ASSERT_NE(planOnly, 0);
    TovelView* view = window->getViewPtr();
    window->refreshCommandState();
    EXPECT_EQ(CommandData::getCurrentWindowKind(), std::optional<int>(0));
    EXPECT_TRUE(bar->IsEnabled(planOnly)) << planOnly;
    view->setViewType(2);
    window->refreshCommandState();
    EXPECT_EQ(CommandData::getCurrentWindowKind(), std::optional<int>(14));
    EXPECT_FALSE(bar->IsEnabled(planOnly)) << planOnly;
    view->setViewType(1);
    window->refreshCommandState();
    EXPECT_TRUE(bar->IsEnabled(planOnly)) << planOnly;
}

// While Delete Objects is active a press goes to its click instead of the
// selection: a room command finds no room there and says so, and either way
// the window's mode comes back; Delete Objects itself, without its dialog,
// leaves everything as it is.
TEST_F(PlanWindowFixture, APressWhileDeleteObjectsIsActiveGoesToItsClickAndSelectsNothing)
{
    struct RestoreMode {
        ~RestoreMode() { gDeleteObjectsReturnMode = 0; }
    } restore;
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    addLineAcross(*window, *document);
    EditInfo& info = *window->getEditInfo();
    const struct {
        int32_t mode;
        int noRoomReports;
        bool ends;
    } cases[] = {{610, 1, true}, {360, 0, true}, {644, 0, false}};
    for (const auto& c : cases) {
        replaceEdit(info, nullptr);
        info.setMode(c.mode);
        gDeleteObjectsReturnMode = 359;
        ReportWatch watch;
        press(*window, 200, 150);
        EXPECT_EQ(watch.countCode(272030011), c.noRoomReports) << c.mode;
        EXPECT_EQ(gDeleteObjectsReturnMode, c.ends ? 0 : 359) << c.mode;
        // The press started no gesture and selected nothing, not even the
        // line under it.
        EXPECT_EQ(info.getMoveEdit(), nullptr) << c.mode;
        EXPECT_TRUE(info.getEdit() == nullptr || info.getEdit()->getSelection().empty()) << c.mode;
        release(*window, 200, 150);
        gDeleteObjectsReturnMode = 0;
    }
}

// The undo snapshot a change asked for is taken once the window showed it.
TEST_F(PlanWindowFixture, ADeferredSnapshotIsTakenAfterThePaint)
{
    HookGuard<UndoRedoPoster> poster(setUndoRedoPoster, [] {});
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    processPostedUndoRedo();
    const int32_t before = document->getHighestSnapshot();
    document->deferSnapshot(true);
    ASSERT_TRUE(document->isSnapshotDeferred());
    int32_t width = 0;
    int32_t height = 0;
    window->getClientSize(width, height);
    window->paintRect(WindowRect{0, 0, width, height});
    EXPECT_FALSE(document->isSnapshotDeferred());
    EXPECT_GT(document->getHighestSnapshot(), before);
}

// A copy that fails to write leaves the last good copy whole and is tried
// again at the next tick instead of counting as done.
TEST_F(PlanWindowFixture, AFailedAutoSaveIsTriedAgainAndLeavesTheOldCopy)
{
    namespace fs = std::filesystem;
    auto document = makeDocument();
    document->setFileName((mRoot / "plan2.plan").string());
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    testing_support::IntPreferenceGuard minutes(kPrefAutosave, 5);
    ASSERT_EQ(document->save(true), 0);
    const fs::path copy = document->makeAutoSaveFileName(true);
    ASSERT_FALSE(copy.empty());
    const auto tick = [view](int times) {
        for (int i = 0; i < times; ++i) {
            view->onTimer(TovelView::kAutoSaveTimerId);
        }
    };
    const auto bytesOf = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    document->countChange();
    tick(10);
    ASSERT_TRUE(fs::exists(copy));
    const std::string good = bytesOf(copy);
    ASSERT_FALSE(good.empty());

    // The next copy holds one more line; its writing breaks part way.
    document->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 0), Location2(50, 0))));
    document->countChange();
    const int32_t stamp = view->getAutoSaveStamp();
    {
        HookGuard<fileIOStream::WriteFaultHook> broken(fileIOStream::setWriteFaultHook,
                                                       [](const std::string&, uint64_t position, size_t) {
                                                           return position >= 64;
                                                       });
        ReportWatch failed;
        tick(10);
        getMessagingSystem().flushDeferredMessages();
        EXPECT_EQ(failed.countCode(272030009), 1);
        EXPECT_EQ(bytesOf(copy), good);
        EXPECT_EQ(view->getAutoSaveStamp(), stamp);
        EXPECT_EQ(view->getAutoSaveTicks(), 10u);
    }
    // Written at the very next tick, not ten ticks later.
    tick(1);
    EXPECT_NE(bytesOf(copy), good);
    EXPECT_EQ(view->getAutoSaveTicks(), 0u);
    EXPECT_EQ(view->getAutoSaveStamp(), document->getChangeCount());
}

// Each command that places a library item (fixtures, furniture, millwork,
// shapes) turns the plan window to its own mode; Sprinkler Head does so
// once a head is chosen from the library, and not when the choice is
// cancelled.
TEST_F(PlanWindowFixture, TheLibraryItemCommandsSetTheirModes)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    EditInfo& info = *window->getEditInfo();
    for (const int32_t command : {455, 458, 552, 877, 878, 879}) {
        info.setMode(20092);
        EXPECT_TRUE(window->dispatchCommand(command)) << command;
        EXPECT_EQ(info.getMode(), command);
    }
    bool chosen = false;
    const testing_support::HookGuard<FloatingLibraryDialog::ChooserAnswerer> chooser(
        FloatingLibraryDialog::setChooserAnswerer,
        [&](uint32_t, const LibraryItemData&) -> std::shared_ptr<libObjectElement> {
            if (!chosen) {
                return nullptr;
            }
            return std::make_shared<libObjectElement>(std::make_shared<sprinklerObject>(nullptr), false);
        });
    for (const bool choose : {false, true}) {
        chosen = choose;
        info.setMode(20092);
        EXPECT_TRUE(window->dispatchCommand(20129));
        EXPECT_EQ(info.getMode(), choose ? 20129 : 20092) << choose;
    }
    libraryManager::getInstance().setCurrentElement(nullptr);
}

// A left click in a mode that places something where it is clicked never
// selects what lies there; in another mode the same click selects it.
TEST_F(PlanWindowFixture, AClickInAPlacingModeSelectsNothingUnderIt)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    Line* line = addLineAcross(*window, *document);
    EditInfo& info = *window->getEditInfo();
    const struct {
        int32_t mode;
        bool selects;
    } cases[] = {{466, false}, {467, false}, {481, false}, {23481, false}, {367, false}, {20092, true}};
    for (const auto& c : cases) {
        replaceEdit(info, nullptr);
        info.setMode(c.mode);
        press(*window, 200, 150);
        release(*window, 200, 150);
        const bool selected = info.getEdit() != nullptr && info.getEdit()->getSelection() == std::vector<lobject*>{line};
        EXPECT_EQ(selected, c.selects) << c.mode;
    }
}

// A fixture chosen in the library browser is placed by its command and a
// click: the floor then holds a symbol object of the fixture where the plan
// was clicked.
TEST_F(PlanWindowFixture, AChosenFixtureIsPlacedWhereThePlanIsClicked)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    auto stool = std::make_shared<baseSymbol>(nullptr);
    stool->setDimension(0, 30);
    stool->setDimension(1, 22);
    stool->setDimension(2, 36);
    stool->setName("Stool");
    auto element = std::make_shared<libSymbolElement>(stool);
    element->setKind(0);
    libraryManager::getInstance().setActiveElement(element);
    EditInfo& info = *window->getEditInfo();
    replaceEdit(info, nullptr);
    ASSERT_TRUE(window->dispatchCommand(455));
    press(*window, 200, 150);
    release(*window, 200, 150);
    libraryManager::getInstance().setActiveElement(nullptr);
    std::vector<std::string> placed;
    const auto& cabinets = document->getFloorPlan(1)->getCabinets();
    for (int32_t i = 0; i < cabinets.size(); ++i) {
        if (const auto* object = dynamic_cast<const SymbolObject*>(cabinets.getAt(i))) {
            placed.push_back(object->getLinkedSymbol() != nullptr ? object->getLinkedSymbol()->getName() : "");
        }
    }
    EXPECT_EQ(placed, std::vector<std::string>{"Stool"});
}

// A right click on nothing shows the plan's context menu; on a line it shows
// the selection's commands under their menu texts.
TEST_F(PlanWindowFixture, ARightClickShowsThePlansMenuOrTheSelectionsCommandsByName)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    Line* line = addLineAcross(*window, *document);
    EditInfo& info = *window->getEditInfo();
    replaceEdit(info, nullptr);
    info.setMode(359);
    std::vector<std::vector<std::string>> shown;
    wxPoint shownAt;
    HookGuard<ContextMenuHook> popups(setContextMenuHook, [&shown, &shownAt](wxMenu& menu, int32_t x, int32_t y) {
        shownAt = wxPoint(x, y);
        std::vector<std::string> labels;
        for (const wxMenuItem* item : menu.GetMenuItems()) {
            labels.push_back(item->IsSeparator() ? "-" : item->GetItemLabelText().utf8_string());
        }
        shown.push_back(labels);
    });
    const auto rightClick = [&](int x, int y) {
        host::setKeyDown(host::Key::RightButton, true);
        window->windowProc(wm::kRButtonDown, kMouseKeyRight, packMousePoint(x, y));
        host::setKeyDown(host::Key::RightButton, false);
        window->windowProc(wm::kRButtonUp, 0, packMousePoint(x, y));
    };

    rightClick(200, 40);
    ASSERT_EQ(shown.size(), 1u);
    wxMenu* planMenu = mFrame.menus().getContextMenu(0);
    ASSERT_NE(planMenu, nullptr);
    ASSERT_EQ(shown.back().size(), planMenu->GetMenuItemCount());
    EXPECT_FALSE(shown.back().empty());
    // The context-menu key shows the same menu at the window's corner.
    window->windowProc(wm::kKeyUp, vk::kApps, 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.back(), shown.front());
    EXPECT_EQ(shownAt, wxPoint(0, 0));
    shown.clear();

    rightClick(200, 150);
    ASSERT_NE(info.getEdit(), nullptr);
    EXPECT_EQ(info.getEdit()->getSelection(), std::vector<lobject*>{line});
    ASSERT_EQ(shown.size(), 1u);
    // Each command under its menu text (else its name), never its number; a
    // command without either is left out.
    std::vector<std::string> expected;
    for (const int32_t id : info.getEdit()->buildContextMenu()) {
        std::string label = id == kMenuSeparator ? std::string("-") : getCommandMenuText(id);
        if (label.empty()) {
            label = getCommandLabel(id, true);
        }
        if (!label.empty()) {
            expected.push_back(wxMenuItem::GetLabelText(wxString::FromUTF8(label)).utf8_string());
        }
    }
    EXPECT_EQ(shown.back(), expected);
    ASSERT_GE(shown.back().size(), 2u);
    for (const std::string& label : shown.back()) {
        EXPECT_TRUE(label.empty() || !std::isdigit(static_cast<unsigned char>(label.front()))) << label;
    }
}

namespace {

constexpr int32_t kPanWindow = 20043;
constexpr int32_t kStickyPan = 23456;
constexpr int32_t kPlanWindowTextLineWithArrow = 20092;

// Where the view shows the plan point that was under the device point.
struct ViewProbe {
    const TovelView& view;
    Location2 plan;
    ViewProbe(const TovelView& shown, int x, int y) : view(shown), plan(shown.getTransform().deviceToPlan(Location2(x, y))) {}
    Location2 now() const { return view.getTransform().planToDevice(plan); }
};

} // namespace

TEST_F(PlanWindowFixture, PanWindowScrollsWithOneDragAndTheStickyPanUntilPanWindowOrAnotherMode)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    EditInfo& info = *window->getEditInfo();
    TovelView& view = *window->getViewPtr();
    window->setEditMode(359, true);
    ASSERT_EQ(info.getMode(), 359);
    const auto panDrag = [&](int x0, int y0, int x1, int y1) {
        press(*window, x0, y0);
        moveTo(*window, (x0 + x1) / 2, (y0 + y1) / 2, true);
        moveTo(*window, x1, y1, true);
        release(*window, x1, y1);
    };
    const auto choose = [&](int32_t id) { window->windowProc(wm::kCommand, static_cast<uint32_t>(id), 0); };

    // Pan Window: the plan point under the press follows the pointer, and
    // the release gives the window back to Select Objects.
    choose(kPanWindow);
    EXPECT_EQ(info.getMode(), kPanWindow);
    EXPECT_EQ(info.getEntryCount(), 2u);
    const ViewProbe first(view, 200, 200);
    panDrag(200, 200, 260, 170);
    EXPECT_NEAR(first.now().x, 260.0, 0.5);
    EXPECT_NEAR(first.now().y, 170.0, 0.5);
    EXPECT_EQ(info.getMode(), 359);
    EXPECT_EQ(info.getEntryCount(), 1u);
    EXPECT_EQ(info.getMoveEdit(), nullptr);

    // A selection waits below the pan and is the window's edit again after it.
    Line* line = addLineAcross(*window, *document);
    auto* selection = new edit(view);
    selection->setObject(line);
    replaceEdit(info, selection);
    choose(kPanWindow);
    EXPECT_EQ(info.getMode(), kPanWindow);
    panDrag(150, 250, 170, 260);
    EXPECT_EQ(info.getMode(), 359);
    EXPECT_EQ(info.getEdit(), selection);
    EXPECT_EQ(selection->getObject(), line);
    replaceEdit(info, nullptr);

    // Moves without a button scroll nothing; Cancel Selection ends the mode.
    choose(kPanWindow);
    const ViewProbe still(view, 150, 150);
    moveTo(*window, 150, 150, false);
    moveTo(*window, 190, 120, false);
    EXPECT_NEAR(still.now().x, 150.0, 1e-9);
    EXPECT_NEAR(still.now().y, 150.0, 1e-9);
    choose(20151);
    EXPECT_EQ(info.getMode(), 359);
    EXPECT_EQ(info.getEntryCount(), 1u);

    // The sticky pan serves gesture after gesture; the Pan Window button
    // shows pressed meanwhile, and choosing the sticky pan again changes
    // nothing.
    choose(kStickyPan);
    EXPECT_EQ(info.getMode(), kStickyPan);
    EXPECT_TRUE(ToolbarMgr::getInstance().isButtonPressed(kPanWindow));
    const ViewProbe sticky(view, 300, 200);
    panDrag(300, 200, 280, 240);
    EXPECT_EQ(info.getMode(), kStickyPan);
    moveTo(*window, 100, 100, false);
    panDrag(100, 100, 140, 90);
    EXPECT_NEAR(sticky.now().x, 300.0 - 20.0 + 40.0, 0.5);
    EXPECT_NEAR(sticky.now().y, 200.0 + 40.0 - 10.0, 0.5);
    EXPECT_EQ(info.getMode(), kStickyPan);
    choose(kStickyPan);
    EXPECT_EQ(info.getMode(), kStickyPan);
    EXPECT_EQ(info.getEntryCount(), 2u);

    // Pan Window during the sticky pan turns both off.
    choose(kPanWindow);
    EXPECT_EQ(info.getMode(), 359);
    EXPECT_EQ(info.getEntryCount(), 1u);
    EXPECT_TRUE(info.getActiveEdit() == nullptr || info.getActiveEdit()->getMode() != kStickyPan);
    EXPECT_FALSE(ToolbarMgr::getInstance().isButtonPressed(kPanWindow));

    // Resetting the window's edit ends it.
    choose(kStickyPan);
    ASSERT_EQ(info.getMode(), kStickyPan);
    choose(871);
    EXPECT_EQ(info.getMode(), 359);
    EXPECT_EQ(info.getEntryCount(), 1u);
    EXPECT_FALSE(ToolbarMgr::getInstance().isButtonPressed(kPanWindow));

    // Another mode ends the sticky pan too, between gestures or during one.
    for (const bool during : {false, true}) {
        choose(kStickyPan);
        ASSERT_EQ(info.getMode(), kStickyPan);
        panDrag(120, 120, 130, 130);
        if (during) {
            press(*window, 150, 150);
            moveTo(*window, 170, 150, true);
        }
        choose(kPlanWindowTextLineWithArrow);
        EXPECT_EQ(info.getMode(), kPlanWindowTextLineWithArrow) << during;
        EXPECT_EQ(info.getEntryCount(), 1u) << during;
        ASSERT_NE(info.getActiveEdit(), nullptr);
        EXPECT_EQ(info.getActiveEdit()->getMode(), kPlanWindowTextLineWithArrow) << during;
        EXPECT_FALSE(ToolbarMgr::getInstance().isButtonPressed(kPanWindow)) << during;
        if (during) {
            release(*window, 170, 150);
        }
        window->setEditMode(359, true);
    }
    EXPECT_TRUE(mWatch.added().empty());
}

TEST_F(PlanWindowFixture, AMiddleButtonDragPansAndReturnsToTheMode)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    EditInfo& info = *window->getEditInfo();
    window->setEditMode(359, true);
    const ViewProbe probe(*window->getViewPtr(), 220, 160);
    host::setKeyDown(host::Key::MiddleButton, true);
    window->windowProc(wm::kMButtonDown, kMouseKeyMiddle, packMousePoint(220, 160));
    EXPECT_EQ(info.getMode(), kPanWindow);
    window->windowProc(wm::kMouseMove, kMouseKeyMiddle, packMousePoint(200, 170));
    window->windowProc(wm::kMouseMove, kMouseKeyMiddle, packMousePoint(180, 190));
    host::setKeyDown(host::Key::MiddleButton, false);
    window->windowProc(wm::kMButtonUp, 0, packMousePoint(180, 190));
    EXPECT_NEAR(probe.now().x, 180.0, 0.5);
    EXPECT_NEAR(probe.now().y, 190.0, 0.5);
    EXPECT_EQ(info.getMode(), 359);
    EXPECT_EQ(info.getEntryCount(), 1u);
}

TEST_F(PlanWindowFixture, AScrollOfLessThanHalfTheWindowPaintsOnlyTheStripsItUncovers)
{
    // The program's own scroll bars, which keep room beside the plan: the
    // first scroll changes them and so the size of the picture.
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    window->getNativeFrame()->Activate();
    pumpEventsUntil([&] { return getActiveChildWindow() == window; }, 1000);
    addLineAcross(*window, *document);
    auto* diagonal = new Line(pvector(window->getViewPtr()->getTransform().deviceToPlan(Location2(40, 30)),
                                      window->getViewPtr()->getTransform().deviceToPlan(Location2(380, 260))));
    document->getFloorPlan(1)->addObject(diagonal);
    repaint(*window);
    int32_t width = 0;
    int32_t height = 0;
    window->getClientSize(width, height);
    ASSERT_GT(width, 300);
    ASSERT_GT(height, 200);
    // A mark in the picture that only a paint of its place would cover.
    const auto mark = [&](int x, int y) {
        std::unique_ptr<host::Device> device = host::getWindowDevice(window->getBufferKey());
        for (int dy = 0; dy < 4; ++dy) {
            for (int dx = 0; dx < 4; ++dx) {
                device->target().pixels[static_cast<size_t>(y + dy) * device->target().width + x + dx] = 0xFF00FF;
            }
        }
    };
    const auto marked = [&](int x, int y) { return bufferPixel(*window, x + 1, y + 1) == 0xFF00FF; };
    // The paint asked for, at once (a later paint of the toolkit's own would
    // cover the whole window).
    const auto paintNow = [&] { window->getCanvas()->Update(); };

    struct Case {
        const char* what;
        int32_t dx;
        int32_t dy;
        size_t strips;
    };
    for (const Case& scroll : {Case{"right and up", 30, -20, 2}, Case{"left", -25, 0, 1}, Case{"down", 0, 15, 1}}) {
        const int mx = width / 2;
        const int my = height / 2 + 20;
        mark(mx, my);
        window->scrollBy(scroll.dx, scroll.dy);
        EXPECT_EQ(window->getScrolledStrips().size(), scroll.strips) << scroll.what;
        paintNow();
        EXPECT_TRUE(window->getScrolledStrips().empty());
        // The mark moved with the picture: nothing but the strips was painted.
        EXPECT_TRUE(marked(mx + scroll.dx, my + scroll.dy)) << scroll.what;
        const testing_support::Picture moved = testing_support::bufferOf(*window);
        repaint(*window);
        const testing_support::Picture full = testing_support::bufferOf(*window);
        ASSERT_EQ(moved.pixels.size(), full.pixels.size());
        int differing = 0;
        for (int y = 0; y < full.height; ++y) {
            for (int x = 0; x < full.width; ++x) {
                const bool inMark = x >= mx + scroll.dx && x < mx + scroll.dx + 4 && y >= my + scroll.dy &&
                                    y < my + scroll.dy + 4;
                differing += !inMark && moved.at(x, y) != full.at(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << scroll.what << ": the moved picture is not what a full paint shows";
    }

    // Half the window or more, or a scroll while a part waits for its paint,
    // paints the whole window.
    const int32_t half = (width + 1) / 2;
    mark(20, 20);
    window->scrollBy(half, 0);
    EXPECT_TRUE(window->getScrolledStrips().empty());
    paintNow();
    EXPECT_FALSE(marked(20 + half, 20));
    mark(20, 20);
    window->invalidateRect(WindowRect{0, 0, 10, 10});
    window->scrollBy(5, 5);
    EXPECT_TRUE(window->getScrolledStrips().empty());
    paintNow();
    EXPECT_FALSE(marked(25, 25));

    // The arrow keys scroll by the plan's arrow-key distance (a fiftieth of
    // the window without one): a strip; Page Down nine tenths: the whole
    // window.
    pumpEventsUntil([] { return false; }, 100);
    const TovelView& view = *window->getViewPtr();
    const genPlanInfo* settings = view.getGenInfo();
    const double arrowDistance =
        settings != nullptr ? settings->getArrowScrollDistance() * view.getTransform().getDevScale() : 0.0;
    const auto step = static_cast<int>(std::lround(arrowDistance != 0.0 ? arrowDistance : width / 50.0));
    ASSERT_GT(step, 0);
    ASSERT_LT(2 * step, width);
    const double xBefore = view.getTransform().planToDevice(Location2(0.0, 0.0)).x;
    mark(width / 2, 40);
    window->windowProc(wm::kHScroll, wm::kLineDown, 0);
    EXPECT_NEAR(view.getTransform().planToDevice(Location2(0.0, 0.0)).x, xBefore - step, 1e-6);
    EXPECT_TRUE(marked(width / 2 - step, 40));
    mark(40, height - 20);
    window->windowProc(wm::kVScroll, wm::kPageDown, 0);
    paintNow();
    EXPECT_FALSE(marked(40, height - 20 - std::max(1, height * 9 / 10)));
}

namespace {

// A command with a button of its own that no window kind makes available,
// so that giving it a button changes no other test.
constexpr int32_t kButtonCommand = 29999;

// A behaviour that offers the command and one without a button for the
// selection.
class OfferingBehavior : public GestureBehavior {
public:
    using GestureBehavior::GestureBehavior;
    void getCommandIds(std::vector<int32_t>& ids) const override { ids.insert(ids.end(), {kButtonCommand, 29998}); }
};

} // namespace

TEST_F(PlanWindowFixture, TheCommandStateAndTheMenusFollowTheActiveEditAndTheView)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    window->getNativeFrame()->Activate();
    pumpEventsUntil([&] { return getActiveChildWindow() == window; }, 1000);
    TovelView& view = *window->getViewPtr();
    EditInfo& info = *window->getEditInfo();
    ToolbarMgr& toolbars = ToolbarMgr::getInstance();
    if (!toolbars.isCommandEnabled(kButtonCommand).has_value()) {
        toolbars.addCommandItem(kButtonCommand, 0);
    }
    const std::vector<int32_t> offered{kButtonCommand};
    toolbars.fillEditToolbar(offered);
    ASSERT_EQ(toolbars.getEditToolbar(), offered);

    // Without an edit the edit toolbar's buttons go.
    replaceEdit(info, nullptr);
    ASSERT_EQ(info.getActiveEdit(), nullptr);
    view.updateCommandState(0);
    EXPECT_TRUE(toolbars.getEditToolbar().empty());

    // The active edit puts its commands there.
    std::vector<std::string> log;
    auto* controller = new edit(view);
    controller->pushBehavior(std::make_unique<OfferingBehavior>(log));
    controller->rebuildCommandIds();
    replaceEdit(info, controller);
    toolbars.clearEditToolbar();
    view.updateCommandState(0);
    EXPECT_EQ(toolbars.getEditToolbar(), offered);
    replaceEdit(info, nullptr);
    toolbars.clearEditToolbar();

    // The menus show whether the view is drawn without colour.
    for (const bool off : {true, false}) {
        view.setColorOff(off);
        window->refreshMenus();
        EXPECT_EQ(toolbars.isButtonPressed(427), off);
    }
}

TEST_F(PlanWindowFixture, EachModePicksOnlyTheObjectsItWorksOn)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView& view = *window->getViewPtr();
    door aDoor(document.get());
    Wall aWall;
    cabinet aCabinet;
    SymbolObject aSymbol;
    Electrical anOutlet(document.get());
    Line plain(pvector(Location2(0, 0), Location2(10, 0)));
    Line arrow(pvector(Location2(0, 5), Location2(10, 5)));
    arrow.setHasArrows(true, nullptr);
    textObj text(document.get());
    TerrainSpace::Road aRoad(nullptr, false, false, false);
    TerrainSpace::TerrainFeature aFeature(0);
    room aRoom;
    nwindow aWindow(document.get());
    bayWindow aBay(document.get());
    Roof aPlane;
    Roof aSkylight;
    aSkylight.setSkylight(true);
    TerrainSpace::TerrainFeature aHole(0);
    aHole.setFeatureFlags(TerrainSpace::TerrainFeature::kHole);
    TerrainSpace::Hill aModifier;
    TerrainSpace::ElevationPoint aPoint(document.get(), 0);
    lobject* const all[] = {&aDoor, &aWall,   &aCabinet, &aSymbol, &anOutlet,  &plain,     &arrow, &text,
                            &aRoad, &aFeature, &aRoom,   &aWindow, &aBay,      &aPlane,    &aSkylight,
                            &aHole, &aModifier, &aPoint};
    const auto accepted = [&](int32_t mode) {
        // A filter set before stays when the mode has none.
        basePlanWindow::ObjectFilter filter = [](lobject* object) { return dynamic_cast<Line*>(object) != nullptr; };
        basePlanWindow::modeObjectFilter(filter, mode, view);
        std::vector<lobject*> found;
        for (lobject* object : all) {
            if (filter(object)) {
                found.push_back(object);
            }
        }
        return found;
    };
    struct Case {
        int32_t mode;
        std::vector<lobject*> found;
    };
    const Case cases[] = {
        {359, {&plain, &arrow}},            // Select Objects keeps the query's filter
        {335, {&aDoor}},                    // a door tool
        {20051, {&aDoor}},                  // Doorway
        {360, {&aWall}},                    // Straight Wall
        {20222, {&aWall}},                  // a wall-drawing mode by its family
        {597, {&aCabinet, &aSymbol}},       // architectural blocks: cabinets and what derives from them
        // The cabinet tools: a click inside a room or near a wall is theirs.
        {kCommandBaseCabinet, {&aCabinet, &aSymbol}},
        {kCommandWallCabinet, {&aCabinet, &aSymbol}},
        {kCommandFullHeightCabinet, {&aCabinet, &aSymbol}},
        {458, {&aSymbol}},                  // a library object
        {526, {&aSymbol}},                  // Place Door from the library
        {463, {&anOutlet}},                 // 220V Outlet
        {470, {&anOutlet}},                 // Place Electrical
        {20092, {&plain, &arrow, &aRoad, &aFeature, &aPlane, &aSkylight, &aHole, &aModifier}}, // Text Line with Arrow: what can carry arrows
        {299, {&text}},                     // Text with Arrow: texts, and arrows attached to one
        {20041, {}},                        // Material Eyedropper picks nothing
        {341, {&aWindow, &aBay}},           // the window tools: windows, bay and bow windows
        {342, {&aWindow, &aBay}},
        {522, {&aWindow, &aBay}},           // a window from the library
        {424, {&aSkylight}},                // Skylight: skylights, not other roof planes
        {380, {&aPlane, &aSkylight}},       // roof planes of every kind
        {834, {&aPoint}},                   // Elevation Point: callout-like objects
        {861, {&aHole}},                    // Terrain Hole: holes, not other features
        {20001, {&aModifier}},              // the terrain modifiers
        {20005, {&aModifier}},
        {844, {&aRoad}},                    // Straight Road: road polylines, not other terrain features
        {20209, {&aRoad}},                  // the last of the path modes
    };
    for (const Case& row : cases) {
        EXPECT_EQ(accepted(row.mode), row.found) << row.mode;
    }

    // A press of the window in a door tool finds no line; in Select Objects it does.
    addLineAcross(*window, *document);
    EditInfo& info = *window->getEditInfo();
    info.setMode(359);
    EXPECT_TRUE(window->hasObjectAt(view, Location2(200, 150)));
    info.setMode(335);
    EXPECT_FALSE(window->hasObjectAt(view, Location2(200, 150)));
    info.setMode(359);
}

// --- Picking through the plan's spatial index ------------------------------------------

namespace {

// Horizontal lines across the window, the first through the device point
// (200, 150), each further one a twelfth of the pick tolerance farther away.
std::vector<Line*> addLinesNear(mdiWindow& window, Document& document, int count)
{
    TovelView& view = *window.getViewPtr();
    const devTrans& transform = view.getTransform();
    const Location2 left = transform.deviceToPlan(Location2(100, 150));
    const Location2 right = transform.deviceToPlan(Location2(300, 150));
    const double step = view.getPickTolerance() / 12.0;
    std::vector<Line*> lines;
    for (int i = 0; i < count; ++i) {
        auto* line = new Line(pvector(Location2(left.x, left.y + i * step), Location2(right.x, right.y + i * step)));
        document.getFloorPlan(1)->addObject(line);
        lines.push_back(line);
    }
    return lines;
}

} // namespace

TEST_F(PlanWindowFixture, PicksUseTheSpatialIndexOnlyWhileSpacePartitioningIsOnAndRefreshRebuildsIt)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView& view = *window->getViewPtr();
    basePlan* plan = document->getFloorPlan(1);
    Line* line = addLineAcross(*window, *document);
    window->getEditInfo()->setMode(359);

    getPrefMgr().setFlag(kPrefUseSpacePartitioning, false);
    EXPECT_TRUE(window->hasObjectAt(view, Location2(200, 150)));
    EXPECT_FALSE(window->hasSpatialIndexes());
    EXPECT_EQ(window->getSpatialIndex(plan), nullptr);

    getPrefMgr().setFlag(kPrefUseSpacePartitioning, true);
    EXPECT_TRUE(window->hasObjectAt(view, Location2(200, 150)));
    ASSERT_TRUE(window->hasSpatialIndexes());
    const std::shared_ptr<SpacePartitionManager> index = window->getSpatialIndex(plan);
    ASSERT_NE(index, nullptr);
    // The line drawn in the program is held by the grid itself, not only
    // queued or kept aside.
    EXPECT_EQ(index->getGrid().getPlacementCount() > 0, true);
    EXPECT_TRUE(index->getPendingAdditions().empty());
    EXPECT_TRUE(index->getUnpartitioned().empty());

    // Refresh drops the indexes; the next pick builds a new one.
    window->windowProc(wm::kCommand, 400, 0);
    EXPECT_FALSE(window->hasSpatialIndexes());
    EXPECT_TRUE(window->hasObjectAt(view, Location2(200, 150)));
    EXPECT_TRUE(window->hasSpatialIndexes());
    EXPECT_NE(window->getSpatialIndex(plan), index);

    // An empty plan has nothing to index: the pick goes to the plan.
    document->getFloorPlan(1)->removeObject(line);
    EXPECT_FALSE(window->hasObjectAt(view, Location2(200, 150)));
    EXPECT_EQ(window->getSpatialIndex(plan), nullptr);
    delete line;
}

// A floor of a wall, a camera, a cabinet, a dimension, a text and a line:
// the window's pick finds the same objects in the same order whether the
// plan's index is used or not, and each floor object is found at its place.
TEST_F(PlanWindowFixture, APickFindsTheSameObjectsWithAndWithoutTheSpatialIndex)
{
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView& view = *window->getViewPtr();
    plan* floor = document->getFloorPlan(1);
    ASSERT_NE(floor, nullptr);
    const devTrans& transform = view.getTransform();
    const auto at = [&](double x, double y) { return transform.deviceToPlan(Location2(x, y)); };

    // The line makes the index hold something, so that it is used at all.
    Line* line = addLineAcross(*window, *document);
    auto* wall = new Wall();
    wall->initFromLine(pvector(at(100, 300), at(300, 300)), WallVertexPtr(), WallVertexPtr(), 6.0, floor, 8);
    wall->setDocument(*document);
    wall->setDefaultHeights();
    cabinet* unit = cabinet::createCabinetAt(nullptr, floor, at(450, 150), cabinet::kBase, false, 24 * 16, 24 * 16,
                                             36 * 16, 0);
    ASSERT_NE(unit, nullptr);
    unit->update();
    auto* seen = new camera(document.get());
    seen->setPosition(at(450, 300));
    seen->moveToPlan(floor, nullptr);
    ASSERT_EQ(floor->getCameras().size(), 1u);
    auto* dimension = new dimenLine(document.get(), nullptr);
    dimension->setBaseSegment(pvector(at(100, 400), at(300, 400)));
    floor->getDimensionList().push_back(dimension);
    auto* text = new textObj(document.get());
    text->setText("Porch");
    text->setPosition(at(450, 400));
    floor->addObject(text);

    struct Probe {
        const char* what;
        Location2 device;
        // The object found first; null where only the same answer both ways
        // is asked (a dimension without marks and a text answer no hit yet).
        const lobject* first;
    };
    const Probe probes[] = {
        {"wall", {200, 300}, wall},      {"cabinet", {450, 150}, unit}, {"camera", {450, 300}, seen},
        {"dimension", {200, 400}, nullptr}, {"text", {450, 400}, nullptr}, {"line", {200, 150}, line},
        {"nothing", {600, 500}, nullptr},
    };
    const auto pick = [&](const Location2& device) {
        FindInfo query(view);
        query.mPoint = transform.deviceToPlan(device);
        query.mPoint2 = query.mPoint;
        window->hitTest(query);
        std::vector<const lobject*> found;
        for (const FindInfoResult& hit : query.getResults()) {
            found.push_back(hit.mObject);
        }
        return found;
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.what);
        getPrefMgr().setFlag(kPrefUseSpacePartitioning, false);
        const std::vector<const lobject*> without = pick(probe.device);
        getPrefMgr().setFlag(kPrefUseSpacePartitioning, true);
        const std::vector<const lobject*> with = pick(probe.device);
        ASSERT_NE(window->getSpatialIndex(floor), nullptr) << "the index was not used";
        EXPECT_EQ(with, without);
        if (probe.first != nullptr) {
            ASSERT_FALSE(with.empty());
            EXPECT_EQ(with.front(), probe.first);
        }
    }
}

TEST_F(PlanWindowFixture, TheIndexFollowsObjectsThatMoveJoinAndLeaveThePlan)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView& view = *window->getViewPtr();
    window->getEditInfo()->setMode(359);
    getPrefMgr().setFlag(kPrefUseSpacePartitioning, true);
    Line* line = addLineAcross(*window, *document);
    ASSERT_TRUE(window->hasObjectAt(view, Location2(200, 150)));
    ASSERT_TRUE(window->hasSpatialIndexes());
    const devTrans& transform = view.getTransform();
    // Far from where it was: the change reaches the index through the
    // document's invalidation of the object.
    line->setPvector(pvector(transform.deviceToPlan(Location2(100, 400)), transform.deviceToPlan(Location2(300, 400))));
    view.invalidateObject(line, -1);
    window->processSpatialIndexes();
    EXPECT_FALSE(window->hasObjectAt(view, Location2(200, 150)));
    EXPECT_TRUE(window->hasObjectAt(view, Location2(200, 400)));
    // A line added after the index was made is found, one taken out is not.
    Line* added = addLineAcross(*window, *document);
    EXPECT_TRUE(window->hasObjectAt(view, Location2(200, 150)));
    document->getFloorPlan(1)->removeObject(added);
    EXPECT_FALSE(window->hasObjectAt(view, Location2(200, 150)));
    delete added;
}

TEST_F(PlanWindowFixture, AWindowPickKeepsTenCandidatesAndSelectNextObjectWalksThemInOrder)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView& view = *window->getViewPtr();
    EditInfo& info = *window->getEditInfo();
    info.setMode(359);
    const std::vector<Line*> lines = addLinesNear(*window, *document, 12);

    for (const bool partitioned : {false, true}) {
        SCOPED_TRACE(partitioned);
        getPrefMgr().setFlag(kPrefUseSpacePartitioning, partitioned);
        FindInfo query(view);
        FindInfoResult best(nullptr);
        ASSERT_TRUE(window->setUpPickQuery(Location2(200, 150), 359, false, query, best));
        EXPECT_EQ(best.mObject, lines[0]);
        ASSERT_EQ(query.getResults().size(), basePlanWindow::kMaxPickCandidates - 1);
        for (size_t i = 0; i < query.getResults().size(); ++i) {
            EXPECT_EQ(query.getResults()[i].mObject, lines[i + 1]) << i;
        }
        // Placing a point picks within a tenth of the tolerance only: the
        // line at a twelfth of it is still found, the one at a sixth not.
        FindInfo placing(view);
        FindInfoResult placed(nullptr);
        ASSERT_TRUE(window->setUpPickQuery(Location2(200, 150), 359, true, placing, placed));
        EXPECT_EQ(placed.mObject, lines[0]);
        ASSERT_EQ(placing.getResults().size(), 1u);
        EXPECT_EQ(placing.getResults()[0].mObject, lines[1]);
    }

    // A click selects the nearest line; Select Next Object goes on to the
    // next candidates of that click, in order, and stops after the last.
    press(*window, 200, 150);
    release(*window, 200, 150);
    ASSERT_NE(info.getEdit(), nullptr);
    ASSERT_EQ(info.getEdit()->getSelection(), std::vector<lobject*>{lines[0]});
    for (size_t i = 1; i < basePlanWindow::kMaxPickCandidates; ++i) {
        window->windowProc(wm::kCommand, 650, 0);
        ASSERT_NE(info.getEdit(), nullptr);
        EXPECT_EQ(info.getEdit()->getSelection(), std::vector<lobject*>{lines[i]}) << i;
    }
    FindInfoResult none(nullptr);
    EXPECT_FALSE(window->pickNextSelectable(none));
    window->windowProc(wm::kCommand, 650, 0);
    ASSERT_NE(info.getEdit(), nullptr);
    EXPECT_EQ(info.getEdit()->getSelection(), std::vector<lobject*>{lines[9]});
}

TEST_F(PlanWindowFixture, APlacingModeFindsNoObjectUnderTheClick)
{
    auto document = makeDocument();
    FloorPlanWindow* window = open(document);
    ASSERT_NE(window, nullptr);
    TovelView& view = *window->getViewPtr();
    addLineAcross(*window, *document);
    for (const auto& [mode, found] : {std::pair{359, true}, std::pair{466, false}, std::pair{467, false}}) {
        window->getEditInfo()->setMode(mode);
        EXPECT_EQ(window->hasObjectAt(view, Location2(200, 150)), found) << mode;
    }
    window->getEditInfo()->setMode(359);
}
