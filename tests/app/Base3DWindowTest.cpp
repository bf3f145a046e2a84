// Navigation of 3D windows: an orbit drag released quickly enough after a
// wide enough move flings the camera into a spin, which takes one step after
// every paint and stops at a key, the wheel, another command or when the
// window is left; Start Camera Spin alternates its direction; the cancel
// check of long operations sees Escape, and during a spin only stops it.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <wx/defs.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "PlanWindowSupport.h"
#include "app/Base3DWindow.h"
#include "app/FloorPlanWindow.h"
#include "app/FloorPlanWindowClass.h"
#include "shell/StatusText.h"
#include "cad/Line.h"
#include "common/AviReading.h"
#include "common/ManualClock.h"
#include "common/InputGuard.h"
#include "common/StateGuards.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/FileChooser.h"
#include "dialogs/attributesDlg.h"
#include "dialogs/cameraDialog.h"
#include "document/genPlanInfo.h"
#include "materials/ui/materialEditDialog.h"
#include "materials/matDesc.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "edit/EditSurfaceData.h"
#include "edit/PainterSettings.h"
#include "document/UndoRedo.h"
#include "edit/UndoSnapshot.h"
#include "edit/edit.h"
#include "edit/mouseEvent.h"
#include "foundation/CommandData.h"
#include "foundation/FileUtils.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans3.h"
#include "model/FindInfo.h"
#include "images/Backdrop.h"
#include "platform/BackdropSettings.h"
#include "host/KeyState.h"
#include "host/QueuedInput.h"
#include "host/WindowCursor.h"
#include "shell/PrefMgr.h"
#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"
#include "view3d/ui/AviMovie.h"
#include "view3d/Face.h"
#include "view3d/camera.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"

using planwin_test::FrameGuard;
using planwin_test::makeDocumentWithSettings;
using testing_support::ManualClock;

using testing_support::InputGuard;

namespace {

// As an amount this value asks a camera command for its own fixed step; for example command 490
// with it moves the camera 12 units. Further down it also serves as the start of searches for a
// smallest and a largest coordinate.
constexpr double kLargest = std::numeric_limits<double>::max();
// Radians in one degree. The camera commands take angles in radians, while the tables below are
// written in degrees.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// A 3D window whose camera moves for every command: what it was asked.
class RecordingWindow : public Base3DWindow {
public:
    using Base3DWindow::Base3DWindow;
    // Notes the command and answers true without touching a camera, so a test can compare exactly
    // what the window asked for. Tests that need the camera to move open a plain Base3DWindow
    // instead.
    bool moveCamera(int32_t command, double amount) override
    {
        moves.emplace_back(command, amount);
        return true;
    }
    void afterCameraChange() override { ++cameraChanges; }
    // The requests in the order they came. Tests clear the list just before the step they look at,
    // so that earlier commands do not count.
    std::vector<std::pair<int32_t, double>> moves;
    int cameraChanges = 0;
};

// A left button event at a window pixel. The same event serves for press, move and release,
// because the handler that is called decides which of them it is.
mouseEvent at(int32_t x, int32_t y)
{
    mouseEvent event;
    event.x = x;
    event.y = y;
    event.button = kMouseLeft;
    event.leftButton = true;
    return event;
}


// Gives each test a document, a frame and a preferences guard of its own. Members go in the
// reverse of their order: the document pointer first, then the frame, then the preferences and
// last the cursor, so the cursor is put back when no window is left to change it.
class Base3DNavigation : public ::testing::Test {
protected:
    // Opens a window on the fixture's document. Without a type it is the recording window, whose
    // camera requests are noted and not carried out; open<Base3DWindow>() gives one that moves its
    // camera. Callers check the result for null before they use it.
    template <class Window = RecordingWindow>
    Window* open()
    {
        return planwin_test::openFloorWindow<Window>(mDocument);
    }
    // Sends a command through the window procedure, the way a menu choice arrives, so the dispatch
    // is tested together with the handler. The result is the procedure's answer, 1 for the
    // commands checked below.
    static int32_t command(mdiWindow& window, int32_t id)
    {
        return window.windowProc(wm::kCommand, static_cast<uint32_t>(id), 0);
    }
    // The window shows a floor overview of floor 1 (the scene goes with the
    // window), seen from above in parallel; the floor's model, built from
    // the empty floor first so that a later build keeps it, holds one quad
    // with these corners.
    static constexpr std::array<Location3, 4> kQuad = {Location3(-50, -20, 0), Location3(70, -20, 0),
                                                       Location3(70, 30, 0), Location3(-50, 30, 0)};
    viewScene* showQuadFromAbove(TovelView& view)
    {
        plan& floorPlan = *mDocument->getFloorPlan(1);
        auto* scene = new viewScene(mDocument.get(), &floorPlan, 2, false, false);
        view.setViewScene(scene);
        devTrans3 top = view.getDevTrans3();
        // Distance 500 with azimuth and zenith both 0 looks straight down. The scene gets this
        // transform while the view keeps its own, so a test has to fit or set the view before the
        // two agree.
        top.placeCamera(Location3(0, 0, 0), 500.0, 0.0, 0.0);
        scene->setConv3D(top);
        floorPlan.getPlan3D()->build(nullptr);
        floorPlan.getPlan3D()->addPolygonFace(kQuad.data(), nullptr, 4, false, -1, 51, 0, nullptr, false);
        // The quad is added behind the back of the views; without this they would go on with what
        // they gathered before it was there.
        floorPlan.getPlan3D()->invalidateViews();
        return scene;
    }

    // Tools of the views show cursors of their own (the eyedropper's among
    // them) until their window goes: the cursor is put back after the
    // frame and its windows are gone.
    struct WindowCursorKept {
        // Read when the fixture is built, before the frame and its windows exist, so this is the
        // cursor from before the test.
        int cursor = host::getWindowCursor();
        ~WindowCursorKept() { host::setWindowCursor(cursor); }
    } mCursorKept;
    testing_support::PreferencesGuard mPreferences;
    FrameGuard mFrame;
    std::shared_ptr<Document> mDocument = makeDocumentWithSettings();
};

} // namespace

// The delay that counts runs from the last move to the release. With 4 pixels and a delay of 49
// the camera spins although 79 have passed since the button went down; at 50 it does not. The
// distance has a limit of its own: 3 pixels are too few even after 10.
TEST_F(Base3DNavigation, AQuickOrbitReleaseAfterAWideMoveSpinsTheCamera)
{
    RecordingWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->is3DView());
    EXPECT_TRUE(window->isVectorView());
    struct Case {
        int32_t dx;
        int32_t delay;
        bool spins;
        int32_t command;
    };
    for (const Case& c : {Case{4, 49, true, Base3DWindow::kSpinRight}, Case{4, 50, false, 0},
                          Case{-4, 0, true, Base3DWindow::kSpinLeft}, Case{3, 10, false, 0},
                          Case{-40, 20, true, Base3DWindow::kSpinLeft}}) {
        SCOPED_TRACE(testing::Message() << c.dx << " after " << c.delay);
        // Time stands still unless the test advances it, so the limits of 49 and 50 are met
        // exactly however slow the machine is. Each round has a clock of its own.
        ManualClock clock;
        // The mode is chosen again in each round and checked, since it decides what a drag means:
        // in pan, dolly or tilt mode the same release would fling nothing.
        command(*window, Base3DWindow::kOrbitMode);
        ASSERT_EQ(window->getEditInfo()->getMode(), Base3DWindow::kOrbitMode);
        window->moves.clear();
        EXPECT_TRUE(window->onLeftButtonDown(at(300, 200)));
        EXPECT_TRUE(window->isNavigationDragActive());
        EXPECT_FALSE(window->usesDrawCache()) << "not while dragging";
        clock.advance(30);
        EXPECT_TRUE(window->onMouseMove(at(300 + c.dx, 200)));
        // A quarter degree a pixel, past a quarter degree: the camera orbits.
        if (std::abs(c.dx) >= 2) {
            ASSERT_GE(window->moves.size(), 1u);
            EXPECT_EQ(window->moves[0].first, c.dx > 0 ? 486 : 487);
            // 4 pixels at a quarter degree make one degree, sent as about 0.01745 radians. The
            // command tells the direction, 486 to the right and 487 to the left, and the amount
            // stays positive.
            EXPECT_DOUBLE_EQ(window->moves[0].second, std::abs(c.dx) * 0.25 * kDegree);
        }
        // Emptied before the release, so that the two steps counted after two paints also prove
        // that the release took none itself.
        window->moves.clear();
        clock.advance(static_cast<uint32_t>(c.delay));
        EXPECT_TRUE(window->onLeftButtonUp(at(300 + c.dx, 200)));
        EXPECT_FALSE(window->isNavigationDragActive());
        EXPECT_EQ(window->isSpinning(), c.spins);
        EXPECT_EQ(window->getSpinCommand(), c.command);
        if (c.spins) {
            // The amount of a spin is negative for both directions, and the command alone tells
            // them apart: 4 pixels and -4 pixels both give minus one degree, and -40 pixels give
            // minus ten.
            EXPECT_DOUBLE_EQ(window->getSpinAmount(), -std::abs(c.dx * 0.25 * kDegree));
            // One step after each paint.
            window->onAfterPaint();
            window->onAfterPaint();
            ASSERT_EQ(window->moves.size(), 2u);
            EXPECT_EQ(window->moves[1].first, c.command);
            EXPECT_DOUBLE_EQ(window->moves[1].second, window->getSpinAmount());
            EXPECT_FALSE(window->usesDrawCache()) << "not while spinning";
            // The spin is ended here so that the next round starts from a window at rest.
            window->stopSpin();
        } else {
            // A release that did not fling must leave nothing behind that a later paint would take
            // up.
            window->onAfterPaint();
            EXPECT_TRUE(window->moves.empty());
        }
    }
}

TEST_F(Base3DNavigation, StartCameraSpinAlternatesAndAKeyTheWheelAnotherCommandOrLeavingStopsIt)
{
    RecordingWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(command(*window, Base3DWindow::kStartCameraSpin), 1);
    EXPECT_TRUE(window->isSpinning());
    EXPECT_EQ(window->getSpinCommand(), Base3DWindow::kSpinLeft);
    // A spin started by command has no drag to take its speed from, so it carries the amount that
    // stands for the command's own step.
    EXPECT_EQ(window->getSpinAmount(), kLargest);
    // The first step is the spin command itself.
    ASSERT_EQ(window->moves.size(), 1u);
    EXPECT_EQ(window->moves[0], std::make_pair(Base3DWindow::kSpinLeft, kLargest));
    // Starting again while a spin runs does not stop it but turns it round, so three starts give
    // left, right, left.
    EXPECT_EQ(command(*window, Base3DWindow::kStartCameraSpin), 1);
    EXPECT_EQ(window->getSpinCommand(), Base3DWindow::kSpinRight) << "twice reverses";
    EXPECT_EQ(command(*window, Base3DWindow::kStartCameraSpin), 1);
    EXPECT_EQ(window->getSpinCommand(), Base3DWindow::kSpinLeft);
    // The spin steps themselves keep it going.
    command(*window, Base3DWindow::kSpinRight);
    EXPECT_TRUE(window->isSpinning());

    // One way to end a spin. The actions are plain function pointers, which works because the
    // lambdas capture nothing and the helper they call is static.
    struct Stop {
        const char* what;
        void (*act)(RecordingWindow&);
    };
    for (const Stop& stop : {Stop{"a key", [](RecordingWindow& w) { w.onKeyDown('A', 0); }},
                             Stop{"the wheel", [](RecordingWindow& w) { w.onMouseWheel(0, 120, 300, 300); }},
                             Stop{"another command", [](RecordingWindow& w) { command(w, 20223); }},
                             Stop{"leaving the window", [](RecordingWindow& w) { w.onActivate(false); }}}) {
        SCOPED_TRACE(stop.what);
        command(*window, Base3DWindow::kStartCameraSpin);
        ASSERT_TRUE(window->isSpinning());
        stop.act(*window);
        EXPECT_FALSE(window->isSpinning());
        EXPECT_EQ(window->getSpinCommand(), 0);
        EXPECT_EQ(window->getSpinAmount(), 0.0);
        // Starting the spin has already recorded a step; it is removed so that the list shows what
        // the paint alone adds.
        window->moves.clear();
        window->onAfterPaint();
        EXPECT_TRUE(window->moves.empty()) << "no step after the spin stopped";
    }
    // The arrow keys' movement is remembered.
    for (const auto& [id, arrowMode] : {std::pair{20188, 2}, std::pair{20189, 7}, std::pair{20190, 4},
                                        std::pair{20187, 0}}) {
        EXPECT_EQ(command(*window, id), 1);
        // The mode is kept in preference 183, which the arrow keys read later. Each of the four
        // ids stores a number of its own, for instance 20189 stores 7.
        EXPECT_EQ(getPrefMgr().getInt(183), arrowMode) << id;
    }
    // A camera command moves the camera by its own step.
    window->moves.clear();
    command(*window, 488);
    ASSERT_EQ(window->moves.size(), 1u);
    // The command arrives with no amount, and the window fills in the value that asks for the
    // command's own step.
    EXPECT_EQ(window->moves[0], std::make_pair(488, kLargest));
    EXPECT_GE(window->cameraChanges, 1);
}

// A spin needs an edit that allows the view to change, or one that is locked. An ordinary edit
// that does neither is dropped when the spin resets the window, so the spin starts all the same; a
// move edit survives the reset and therefore blocks it.
TEST_F(Base3DNavigation, AnEditThatKeepsTheViewHoldsTheSpinBackUnlessItIsLocked)
{
    struct Case {
        const char* name;
        bool hasEdit;
        bool moveEdit; // a move edit stays through the window's reset
        bool locked;
        bool allowsViewChange;
        // Whether the spin starts, and whether the window still holds the test's edit afterwards.
        // The two are independent: in the second case the spin runs because the edit went, in the
        // fifth it does not because the edit stayed.
        bool spins;
        bool editKept;
    };
    const Case cases[] = {
        {"no edit", false, false, false, true, true, false},
        {"an edit that keeps the view, reset by the spin", true, false, false, false, true, false},
        {"a locked edit, kept", true, false, true, false, true, true},
        {"a new edit lets the camera move", true, true, false, true, true, true},
        {"a move edit that keeps the view", true, true, false, false, false, true},
        {"a locked move edit", true, true, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWindow* window = open();
        ASSERT_NE(window, nullptr);
        EditInfo& info = *window->getEditInfo();
        // An edit the new window brings along would be mixed up with the one under test. It is
        // taken out of the edit information before it is destroyed, so that nothing there points
        // to a destroyed edit.
        if (edit* previous = info.getEdit()) {
            info.clearEdit();
            edit::destroy(previous);
        }
        edit* controller = nullptr;
        if (c.hasEdit) {
            controller = new edit(*window->getViewPtr());
            controller->setFlag(kEditFlagLock, c.locked);
            // A new edit allows view changes by default, which is why the case of a plain new edit
            // can spin without setting anything.
            EXPECT_TRUE(controller->allowsViewChange());
            controller->setAllowsViewChange(c.allowsViewChange);
            if (c.moveEdit) {
                info.setMoveEdit(controller);
            } else {
                info.setEdit(controller);
            }
        }
        command(*window, Base3DWindow::kStartCameraSpin);
        EXPECT_EQ(window->isSpinning(), c.spins);
        // The active edit is asked for because it covers ordinary edits and move edits alike. The
        // second half keeps the case without an edit from passing as kept, since there both
        // pointers could be null.
        EXPECT_EQ(info.getActiveEdit() == controller && controller != nullptr, c.editKept);
        // A spin that runs goes on after a paint while the edit lets it.
        window->moves.clear();
        window->onAfterPaint();
        // A running spin takes exactly one step for one paint; where it was held back the paint
        // adds nothing.
        EXPECT_EQ(window->moves.size(), c.spins ? 1u : 0u);
        EXPECT_EQ(window->isSpinning(), c.spins);
        // A move edit that keeps the view, arriving during the spin, stops
        // it at the next paint without a step.
        if (c.spins && c.editKept && !c.locked) {
            // Of the six cases just the fourth comes here: its move edit let the camera go until
            // now. The permission is looked at again at each paint, so withdrawing it in the
            // middle of a spin has to take effect.
            controller->setAllowsViewChange(false);
            window->moves.clear();
            window->onAfterPaint();
            EXPECT_FALSE(window->isSpinning());
            EXPECT_TRUE(window->moves.empty());
        }
        window->stopSpin();
        // The test destroys the edit in those cases where the window still held it, and takes it
        // out first. In the second case the spin has let go of it, and the pointer is used after
        // that for nothing but the comparison.
        if (c.editKept) {
            if (c.moveEdit) {
                info.setMoveEdit(nullptr);
            } else {
                info.clearEdit();
            }
            edit::destroy(controller);
        }
    }
}

TEST_F(Base3DNavigation, TheCancelCheckSeesEscapeAndDuringASpinOnlyStopsIt)
{
    RecordingWindow* window = open();
    ASSERT_NE(window, nullptr);
    InputGuard input;
    // With no key queued and none held the answer is no, which makes the later answers the work of
    // the keys put in.
    EXPECT_FALSE(window->isCancelRequested());
    // A queued Escape cancels and is taken from the queue.
    host::postInput({host::InputKind::KeyDown, WXK_ESCAPE});
    EXPECT_TRUE(window->isCancelRequested());
    // The key that cancelled is gone from the queue, so the same press cannot cancel the next
    // operation too.
    EXPECT_EQ(host::queuedInputCount(), 0u);
    // Behind 19 other key presses it is still seen, behind 20 no longer.
    for (const int others : {19, 20}) {
        // Key presses from the round before may still be queued and would shift the count. The
        // look covers 20 presses: behind 19 others Escape is the twentieth and is seen, behind 20
        // it is the twenty-first.
        host::clearQueuedInput();
        for (int i = 0; i < others; ++i) {
            host::postInput({host::InputKind::KeyDown, 'Q'});
        }
        host::postInput({host::InputKind::KeyDown, WXK_ESCAPE});
        EXPECT_EQ(window->isCancelRequested(), others == 19) << others;
    }
    // An 'S' before it ends the look without a cancel.
    host::clearQueuedInput();
    host::postInput({host::InputKind::KeyDown, 'S'});
    host::postInput({host::InputKind::KeyDown, WXK_ESCAPE});
    EXPECT_FALSE(window->isCancelRequested());
    // Escape held down now.
    host::clearQueuedInput();
    // The queue has just been emptied, so the cancel that follows can come from the held key and
    // from nothing else.
    host::setKeyHeldSource(&InputGuard::escapeHeld);
    EXPECT_TRUE(window->isCancelRequested());
    // During a spin it ends the spin, not the operation.
    command(*window, Base3DWindow::kStartCameraSpin);
    ASSERT_TRUE(window->isSpinning());
    // Escape is still held from above. The same key that cancelled a moment ago now answers no,
    // because it is used up in ending the spin; a further check would find no spin in its way.
    EXPECT_FALSE(window->isCancelRequested());
    EXPECT_FALSE(window->isSpinning());
}

// Small moves are not lost but gathered: nothing is sent until the distance from the last step
// passes a threshold. In pan mode 1 pixel gives 0.5, which is not past the limit, while 2 pixels
// give 1.0 and are sent.
TEST_F(Base3DNavigation, PanDollyAndTiltDragsGatherSmallMovesUntilAThreshold)
{
    RecordingWindow* window = open();
    ASSERT_NE(window, nullptr);
    // A first move that must send nothing, the move that passes the threshold, and the two
    // commands it sends with their amounts.
    struct Case {
        int32_t mode;
        int32_t smallDx, smallDy;
        int32_t dx, dy;
        std::pair<int32_t, double> first, second;
    };
    // Pan: half a pixel a pixel, past half a pixel. Dolly: a tenth of a
    // degree across, two units down, past two. Tilt: a tenth of a degree.
    for (const Case& c : {Case{Base3DWindow::kPanMode, 1, 0, 2, 0, {492, 1.0}, {497, 0.0}},
                          Case{Base3DWindow::kPanMode, 0, -1, 0, -3, {493, 0.0}, {497, 1.5}},
                          Case{Base3DWindow::kDollyMode, 0, 1, 0, 2, {494, 0.0}, {491, 4.0}},
                          Case{Base3DWindow::kDollyMode, -1, 0, -2, 0, {494, 0.2 * kDegree}, {490, 0.0}},
                          Case{Base3DWindow::kTiltMode, 1, 0, 2, 1, {495, 0.2 * kDegree}, {489, 0.1 * kDegree}},
                          Case{Base3DWindow::kTiltMode, 0, -1, 0, -2, {494, 0.0}, {488, 0.2 * kDegree}}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.dx << "," << c.dy);
        command(*window, c.mode);
        ASSERT_EQ(window->getEditInfo()->getMode(), c.mode);
        EXPECT_TRUE(window->onLeftButtonDown(at(300, 200)));
        // Pressing the button may already have asked for something; the list starts empty so that
        // it shows the moves of the drag.
        window->moves.clear();
        EXPECT_TRUE(window->onMouseMove(at(300 + c.smallDx, 200 + c.smallDy)));
        EXPECT_TRUE(window->moves.empty()) << "below the threshold";
        EXPECT_TRUE(window->onMouseMove(at(300 + c.dx, 200 + c.dy)));
        // One step sends two commands, the movement across first and the one up or down second. A
        // direction without movement is sent too, with amount 0: a pan by 3 pixels straight up
        // gives 493 with 0.0 and then 497 with 1.5.
        ASSERT_EQ(window->moves.size(), 2u);
        EXPECT_EQ(window->moves[0].first, c.first.first);
        EXPECT_NEAR(window->moves[0].second, c.first.second, 1e-12);
        EXPECT_EQ(window->moves[1].first, c.second.first);
        EXPECT_NEAR(window->moves[1].second, c.second.second, 1e-12);
        // The step starts the next from here.
        window->moves.clear();
        // Measured from the press this would be well past the threshold; measured from the last
        // step it is again the small move. In the first case the pointer goes from 2 to 3 pixels,
        // which counts as 1.
        EXPECT_TRUE(window->onMouseMove(at(300 + c.dx + c.smallDx, 200 + c.dy + c.smallDy)));
        EXPECT_TRUE(window->moves.empty());
        // The release follows at once, as quickly as a fling would need, yet these three modes
        // have none.
        EXPECT_TRUE(window->onLeftButtonUp(at(300 + c.dx, 200 + c.dy)));
        EXPECT_FALSE(window->isSpinning()) << "only an orbit flings";
    }
}

TEST_F(Base3DNavigation, ANewSizeCarriesTheThreeDViewAndSliversAreIgnored)
{
    RecordingWindow* window = open();
    ASSERT_NE(window, nullptr);
    // A reference to the view's own transform, so the checks in the loop read what the last size
    // change left there.
    devTrans3& view3D = window->getViewPtr()->getDevTrans3();
    ASSERT_GT(view3D.getXDev(), 0.0);
    struct Case {
        int32_t width, height;
        double xDev, yDev;
    };
    // A width or height of 1 pixel is ignored and the 640 by 480 from before stays. The limit lies
    // right there: 2 by 2 is taken as a real size, and the following 500 by 400 shows that the
    // view recovers from it.
    for (const Case& c : {Case{640, 480, 640, 480}, Case{1, 300, 640, 480}, Case{300, 1, 640, 480},
                          Case{2, 2, 2, 2}, Case{500, 400, 500, 400}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        window->onSize(c.width, c.height);
        EXPECT_EQ(view3D.getXDev(), c.xDev);
        EXPECT_EQ(view3D.getYDev(), c.yDev);
    }
}

namespace {

// A scene of the given kind with a camera, shown by a window's view for the
// length of a test.
class SceneInView {
public:
    // The camera stands at the origin with its eye at 60 and looks along x with a focal distance
    // of 100. Tests count on these figures, for example when they place a face at height 60 to
    // have it in the middle of the picture.
    SceneInView(Base3DWindow& window, Document* document, int16_t kind, bool perspective)
        : mView(window.getViewPtr()), mCamera(document), mScene(document, document->getFloorPlan(1), kind, false, false)
    {
        mScene.setCamera(&mCamera);
        mCamera.setPerspective(perspective);
        mCamera.setPosition(Location2(0.0, 0.0));
        mCamera.setDirection(Vector2(1.0, 0.0, 100.0));
        mCamera.setEyeElevation(60.0);
        // The view is handed the address of a member, so this object has to outlive the view's use
        // of it; the destructor takes the scene away again.
        mView->setViewScene(&mScene);
        // The image shows the camera's own field, not zoomed.
        mView->getDevTrans3().resetScreen();
    }
    // The order matters: first the view lets go of the scene, then the scene's list is emptied,
    // then the model loses the faces that were put in. The other way round the list would still
    // name faces that no longer exist.
    ~SceneInView()
    {
        mView->setViewScene(nullptr);
        mScene.getFaces().clear();
        // The faces shown go with the scene.
        if (plan3D* model = mScene.getPlan3D(mScene.getFloorNumber())) {
            // The model may hold faces of its own beside those shown here, so just the ones
            // remembered in mShown are removed.
            std::erase_if(model->getFaces(), [this](const std::unique_ptr<Face>& face) {
                return std::find(mShown.begin(), mShown.end(), face.get()) != mShown.end();
            });
        }
        // Saving the camera lists it with its floor; the camera is this
        // fixture's own, not the floor's.
        mCamera.detach();
    }
    // A copy would hold a scene the view knows nothing of, and its destructor would still take the
    // original's scene away from the view.
    SceneInView(const SceneInView&) = delete;
    SceneInView& operator=(const SceneInView&) = delete;

    camera& sceneCamera() { return mCamera; }
    viewScene& scene() { return mScene; }
    devTrans3& view3D() { return mView->getDevTrans3(); }
    Location2 centre() { return Location2(view3D().getXDev() / 2.0, view3D().getYDev() / 2.0); }
    // Puts the faces into the model of the scene's floor (built first, so
    // that the view's collection does not build it again) in place of those
    // shown before; answers them as the model holds them.
    std::vector<Face*> show(const std::vector<Face>& faces)
    {
        // A scene without a model for its floor answers with an empty list. Callers check the
        // number of faces before they use the first.
        plan3D* model = mScene.getPlan3D(mScene.getFloorNumber());
        if (model == nullptr) {
            return {};
        }
        if (!model->isBuilt()) {
            model->build(nullptr);
        }
        // The former faces are destroyed here, so pointers from an earlier call are no longer
        // good. The list of them is cleared after this step because the test inside still reads
        // it.
        std::erase_if(model->getFaces(), [this](const std::unique_ptr<Face>& face) {
            return std::find(mShown.begin(), mShown.end(), face.get()) != mShown.end();
        });
        mShown.clear();
        for (const Face& face : faces) {
            // The model gets a copy held by a pointer of its own, so the address stored here stays
            // good when the model's list grows. Changes meant to be seen by a pick must be made to
            // the returned face and not to the one passed in.
            const int32_t index = model->appendFace(std::make_unique<Face>(face));
            mShown.push_back(model->getFaces()[static_cast<size_t>(index)].get());
        }
        // The collection is made again from the model.
        mScene.refreshScene();
        return mShown;
    }

private:
    std::vector<Face*> mShown;
    TovelView* mView;
    // Declared before the scene and so destroyed after it: the scene holds a pointer to this
    // camera for as long as it lives.
    camera mCamera;
    viewScene mScene;
};

// Compares each coordinate by itself with the tolerance, so a failure names the coordinate that is
// off, which one distance for the whole point would hide.
void expectNear(const Location3& a, const Location3& b, double tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

// Each command is sent to a camera set up afresh, and the table gives the change against that
// start. The view must then stand and look as the camera does, after exactly one rebuild of its
// scene.
TEST_F(Base3DNavigation, EveryCameraCommandMovesTheSceneCameraAndTheViewFollowsIt)
{
    InputGuard input;
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    SceneInView shown(*window, mDocument.get(), 9, true);
    // Changes in position, eye height, direction, focal distance, tilt and field of view. A turn
    // is positive to the left, counter-clockwise seen from above.
    struct Case {
        int32_t command;
        double dx, dy, eye, turnDegrees, focal, tiltDegrees, fovDegrees;
    };
    // An orbit turns the camera by ten degrees round the point 100 units ahead. Command 486 thus
    // takes it from the origin to x = 100 - 98.48 = 1.52 and y = 17.36, while its direction turns
    // by -10 degrees.
    const double c10 = std::cos(10 * kDegree);
    const double s10 = std::sin(10 * kDegree);
    // Commands 472 and 473 are inverse in proportion: the first shortens the focal distance from
    // 100 to 90, the second lengthens it to 100 / 0.9 = 111.11. The spin commands move like 486
    // and 487, and 23465 to 23472 move like 490 to 493, 496, 497, 472 and 473.
    for (const Case& c : {Case{488, 0, 0, 0, 0, 0, -10, 0}, Case{489, 0, 0, 0, 0, 0, 10, 0},
                          Case{494, 0, 0, 0, 10, 0, 0, 0}, Case{495, 0, 0, 0, -10, 0, 0, 0},
                          Case{492, 0, 12, 0, 0, 0, 0, 0}, Case{493, 0, -12, 0, 0, 0, 0, 0},
                          Case{490, 12, 0, 0, 0, 0, 0, 0}, Case{491, -12, 0, 0, 0, 0, 0, 0},
                          Case{496, 0, 0, 12, 0, 0, 0, 0}, Case{497, 0, 0, -12, 0, 0, 0, 0},
                          Case{472, 10, 0, 0, 0, -10, 0, 0}, Case{473, 100 - 100 / 0.9, 0, 0, 0, 100 / 0.9 - 100, 0, 0},
                          Case{486, 100 - 100 * c10, 100 * s10, 0, -10, 0, 0, 0},
                          Case{487, 100 - 100 * c10, -100 * s10, 0, 10, 0, 0, 0},
                          Case{484, 100 - 100 * c10, 0, 100 * s10, 0, 100 * c10 - 100, 10, 0},
                          Case{485, 100 - 100 * c10, 0, -100 * s10, 0, 100 * c10 - 100, -10, 0},
                          Case{383, 0, 0, 0, 0, 0, 0, 5}, Case{384, 0, 0, 0, 0, 0, 0, -5},
                          Case{Base3DWindow::kSpinLeft, 100 - 100 * c10, 100 * s10, 0, -10, 0, 0, 0},
                          Case{Base3DWindow::kSpinRight, 100 - 100 * c10, -100 * s10, 0, 10, 0, 0, 0},
                          Case{23465, 12, 0, 0, 0, 0, 0, 0}, Case{23466, -12, 0, 0, 0, 0, 0, 0},
                          Case{23467, 0, 12, 0, 0, 0, 0, 0}, Case{23468, 0, -12, 0, 0, 0, 0, 0},
                          Case{23469, 0, 0, 12, 0, 0, 0, 0}, Case{23470, 0, 0, -12, 0, 0, 0, 0},
                          Case{23471, 10, 0, 0, 0, -10, 0, 0},
                          Case{23472, 100 - 100 / 0.9, 0, 0, 0, 100 / 0.9 - 100, 0, 0}}) {
        SCOPED_TRACE(c.command);
        // The camera is set back for each command, so that errors do not add up and the rows do
        // not depend on their order.
        camera& moved = shown.sceneCamera();
        moved.setPosition(Location2(0.0, 0.0));
        moved.setDirection(Vector2(1.0, 0.0, 100.0));
        // Forward and back walk along the walking direction, the eye at its
        // height above the floor.
        moved.setWalkDirection(moved.getDirection());
        moved.setBaseElevation(0.0);
        moved.setHeightAboveFloor(60.0);
        moved.setEyeElevation(60.0);
        moved.setTilt(0.0);
        moved.setFieldOfView(45 * kDegree);
        // The view is brought to the reset camera first, and the rebuild count is read after that,
        // so the one rebuild expected below belongs to the command.
        refreshCameraView(window->getViewPtr(), true);
        const int32_t rebuilds = shown.scene().getRebuildCount();
        EXPECT_EQ(command(*window, c.command), 1);
        EXPECT_NEAR(moved.getPosition().x, c.dx, 1e-9);
        EXPECT_NEAR(moved.getPosition().y, c.dy, 1e-9);
        EXPECT_NEAR(moved.getEyeElevation(), 60 + c.eye, 1e-9);
        // The start direction has the angle 0, so the angle read here is the turn itself.
        EXPECT_NEAR(moved.getDirection().getAngle() / kDegree, c.turnDegrees, 1e-9);
        EXPECT_NEAR(moved.getFocalDistance(), 100 + c.focal, 1e-9);
        EXPECT_NEAR(moved.getTilt() / kDegree, c.tiltDegrees, 1e-9);
        EXPECT_NEAR(moved.getFieldOfView() / kDegree, 45 + c.fovDegrees, 1e-9);
        // The view stands where the camera stands and looks where it looks.
        const devTrans3& view = shown.view3D();
        EXPECT_TRUE(view.isPerspective());
        expectNear(view.getEyePoint(), moved.getEyeLocation(), 1e-9);
        // The point looked at is the eye plus the camera's ray, so this compares direction, tilt
        // and focal distance in one go.
        expectNear(view.getTarget(), moved.getEyeLocation() + moved.getViewRay(), 1e-9);
        EXPECT_NEAR(view.getFieldOfView(), moved.getFieldOfView(), 1e-12);
        EXPECT_EQ(moved.getRefreshFlags() & camera::kRefreshView, 0) << "the view has followed";
        EXPECT_EQ(shown.scene().getRebuildCount(), rebuilds + 1);
    }
}

// In a parallel view the roles are exchanged: the command changes the view and the camera is set
// to match it. The turn steps are ten degrees here too, for example azimuth 30 becomes 20 with 486
// and zenith 60 becomes 50 with 484.
TEST_F(Base3DNavigation, AnOrthographicViewTurnsAndZoomsAndTheCameraFollowsIt)
{
    InputGuard input;
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    SceneInView shown(*window, mDocument.get(), 3, false);
    devTrans3& view = shown.view3D();
    view.placeCamera(Location3(0, 0, 0), 500.0, 30.0, 60.0);
    struct Case {
        int32_t command;
        double azimuth, zenith, distance;
    };
    // Zooming changes the distance by 10 parts in 140: from 500 it goes to about 464.3 with 472
    // and to about 535.7 with 473. The step is equal both ways, unlike the one of a perspective
    // camera, so zooming in and then out does not lead back exactly.
    for (const Case& c : {Case{486, 20, 60, 500}, Case{487, 40, 60, 500}, Case{484, 30, 50, 500},
                          Case{485, 30, 70, 500}, Case{472, 30, 60, 500 * (1 - 10.0 / 140)},
                          Case{473, 30, 60, 500 * (1 + 10.0 / 140)}}) {
        SCOPED_TRACE(c.command);
        // Placed again for each row, since the commands change the view itself and the next row
        // counts from 30, 60 and 500.
        view.placeCamera(Location3(0, 0, 0), 500.0, 30.0, 60.0);
        EXPECT_EQ(command(*window, c.command), 1);
        EXPECT_NEAR(view.getAzimuth(), c.azimuth, 1e-9);
        EXPECT_NEAR(view.getZenith(), c.zenith, 1e-9);
        EXPECT_NEAR(view.getViewOffset().magnitude(), c.distance, 1e-9);
        EXPECT_FALSE(view.isPerspective());
        // The camera stands at the view's eye and looks along its ray.
        const camera& follows = shown.sceneCamera();
        expectNear(follows.getEyeLocation(), view.getEyePoint(), 1e-9);
        // The ray is about 500 long, so its tolerance is wider than the one for the eye point.
        expectNear(follows.getViewRay(), view.getViewOffset(), 1e-6);
    }
}

TEST_F(Base3DNavigation, WithShiftHeldTheViewWaitsForShiftToGo)
{
    InputGuard input;
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    SceneInView shown(*window, mDocument.get(), 9, true);
    // Camera and view agree before the test begins; otherwise the unmoved eye checked below could
    // simply be an old difference between them.
    refreshCameraView(window->getViewPtr(), true);
    const Location3 eyeBefore = shown.view3D().getEyePoint();
    host::setKeyDown(host::Key::Shift, true);
    // False means here that the view has not followed, not that the command failed: the camera has
    // gone its 12 units, as the next check shows.
    EXPECT_FALSE(window->moveCamera(490, kLargest));
    host::setKeyDown(host::Key::Shift, false);
    // The camera went, the view did not follow yet.
    EXPECT_NEAR(shown.sceneCamera().getPosition().x, 12.0, 1e-9);
    expectNear(shown.view3D().getEyePoint(), eyeBefore, 1e-12);
    // The flag stays set as the mark that the view still owes the camera a step. It is what lets a
    // later paint catch up.
    EXPECT_NE(shown.sceneCamera().getRefreshFlags() & camera::kRefreshView, 0);
    // A paint meanwhile keeps the view; letting Shift go brings it there.
    window->onBeforePaint();
    expectNear(shown.view3D().getEyePoint(), eyeBefore, 1e-12);
    // Letting go of the key does not have to move the view by itself; the check comes after the
    // paint that follows.
    window->onKeyUp(vk::kShift, 0);
    window->onBeforePaint();
    expectNear(shown.view3D().getEyePoint(), shown.sceneCamera().getEyeLocation(), 1e-9);
    // Without a camera nothing moves.
    shown.scene().setCamera(nullptr);
    EXPECT_FALSE(window->moveCamera(490, kLargest));
    shown.scene().setCamera(&shown.sceneCamera());
    EXPECT_TRUE(window->moveCamera(490, kLargest));
    // 24 is the 12 walked with Shift held plus the 12 of the last call. The call without a camera
    // in between has added nothing.
    EXPECT_NEAR(shown.sceneCamera().getPosition().x, 24.0, 1e-9);
    expectNear(shown.view3D().getEyePoint(), shown.sceneCamera().getEyeLocation(), 1e-9);
}

// An arrow key is translated into a camera command in three steps: the kind of view must allow it,
// a camera without perspective gets the orbit commands, and otherwise preference 183 chooses the
// set. The recording window shows the command without carrying it out.
TEST_F(Base3DNavigation, ArrowKeysSendTheCameraCommandOfTheArrowMovement)
{
    auto* window = open();
    ASSERT_NE(window, nullptr);
    SceneInView shown(*window, mDocument.get(), 9, true);
    struct Case {
        int16_t kind;
        bool perspective;
        int arrowMode;
        int32_t up, down, left, right;
    };
    // Modes come in pairs that exchange directions: 0 sends 484 for up and 1 sends 485, and the
    // same holds for 2 with 3 and 4 with 5. Modes 6 and 7 share up and down and differ in the
    // sideways keys, 492 and 493 against 494 and 495.
    for (const Case& c : {Case{9, true, 0, 484, 485, 486, 487}, Case{9, true, 1, 485, 484, 487, 486},
                          Case{8, true, 2, 488, 489, 494, 495}, Case{7, true, 3, 489, 488, 495, 494},
                          Case{2, true, 4, 496, 497, 492, 493}, Case{3, true, 5, 497, 496, 493, 492},
                          Case{9, true, 6, 490, 491, 492, 493}, Case{9, true, 7, 490, 491, 494, 495},
                          // A camera that is not perspective orbits.
                          Case{9, false, 7, 484, 485, 486, 487},
                          // Unknown movements and elevation views do nothing.
                          Case{9, true, 8, 0, 0, 0, 0}, Case{4, true, 7, 0, 0, 0, 0},
                          Case{6, false, 0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " movement " << c.arrowMode);
        shown.scene().setViewType(c.kind);
        shown.sceneCamera().setPerspective(c.perspective);
        getPrefMgr().setInt(183, c.arrowMode);
        // In the order of the key commands, which follow kArrowUp one by one: up, down, left,
        // right.
        const int32_t expected[] = {c.up, c.down, c.left, c.right};
        for (int32_t key = 0; key < 4; ++key) {
            window->moves.clear();
            // The key counts as handled even where it moves nothing, so the answer is 1 in the
            // rows of zeros as well.
            EXPECT_EQ(command(*window, Base3DWindow::kArrowUp + key), 1);
            if (expected[key] == 0) {
                EXPECT_TRUE(window->moves.empty()) << key;
            } else {
                ASSERT_EQ(window->moves.size(), 1u) << key;
                EXPECT_EQ(window->moves[0], std::make_pair(expected[key], kLargest)) << key;
            }
        }
    }
}

TEST_F(Base3DNavigation, AnArrowKeyMovesTheCameraOfTheView)
{
    InputGuard input;
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    SceneInView shown(*window, mDocument.get(), 9, true);
    // Mode 7 walks with up and down and turns with left and right, so the two keys pressed here
    // show a change of place and one of direction.
    getPrefMgr().setInt(183, 7);
    EXPECT_EQ(command(*window, Base3DWindow::kArrowUp), 1);
    EXPECT_NEAR(shown.sceneCamera().getPosition().x, 12.0, 1e-9);
    EXPECT_EQ(command(*window, Base3DWindow::kArrowUp + 2), 1);
    // The third key command is the left arrow: it turns the camera by 10 degrees to the left and
    // keeps the 12 units it has walked.
    EXPECT_NEAR(shown.sceneCamera().getDirection().getAngle() / kDegree, 10.0, 1e-9);
    expectNear(shown.view3D().getEyePoint(), shown.sceneCamera().getEyeLocation(), 1e-9);
}

// The nearer face must win whatever its place in the list. The test then checks a filter, a miss,
// the exact point hit, and the command that turns the camera to a clicked point.
TEST_F(Base3DNavigation, APickFindsTheFrontFaceUnderThePoint)
{
    InputGuard input;
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    SceneInView shown(*window, mDocument.get(), 9, true);
    // The view follows the camera first, and the scene then gets the view's transform. In the
    // reverse order the pick would work with the transform from before the camera was placed.
    refreshCameraView(window->getViewPtr(), true);
    // The vector view draws, and picks, with the scene's transform.
    shown.scene().setConv3D(shown.view3D());
    // An upright square across the line of sight at distance x, centred on the eye height of 60,
    // so the middle of the window looks at its centre.
    const auto square = [](double x, double half) {
        Face face(4);
        face.getVertices() = {{x, -half, 60 - half}, {x, half, 60 - half}, {x, half, 60 + half}, {x, -half, 60 + half}};
        face.updateBounds();
        return face;
    };
    // A small face in front of a larger one, listed behind it.
    const Location2 centre = shown.centre();
    std::vector<Face*> faces = shown.show({square(50, 5), square(200, 80)});
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(window->pickObject(centre), faces[0]) << "whatever the order of the list";
    // Showing the faces anew destroys the former ones, so the list is replaced and the references
    // below are taken from the new one.
    faces = shown.show({square(200, 80), square(50, 5)});
    Face& back = *faces[0];
    Face& front = *faces[1];
    EXPECT_EQ(window->pickObject(centre), &front);
    // Beside the small face the big one is hit.
    // Whole pixels, as a click gives them.
    const Location2 aside(std::round(centre.x + shown.view3D().getXDev() / 4.0), std::round(centre.y));
    // The small square reaches 5 to the side at distance 50, a tenth of its distance, and the
    // large one 80 at 200, four tenths. A point a quarter of the window from the middle falls
    // between the two.
    EXPECT_EQ(window->pickObject(aside), &back);
    // A filter passes over the front face.
    EXPECT_EQ(window->pickObject(centre, [&](const Face& f) { return &f != &front; }), &back);
    // Nothing beyond both.
    EXPECT_EQ(window->pickObject(Location2(1.0, 1.0)), nullptr);
    Location3 point;
    ASSERT_TRUE(window->pointOnFace(centre, front, point));
    // The eye is at (0, 0, 60) and the middle of the window looks along x, so the sight meets the
    // face at x = 50 at the same height.
    expectNear(point, Location3(50, 0, 60), 1e-6);
    // A point beside the face is refused, although the plane the face lies in would be met there.
    EXPECT_FALSE(window->pointOnFace(aside, front, point));

    // Centre Camera on Point turns the camera to what is clicked.
    command(*window, Base3DWindow::kCenterCameraMode);
    ASSERT_EQ(window->getEditInfo()->getMode(), Base3DWindow::kCenterCameraMode);
    Location3 target;
    // Worked out before the click: the click turns the camera, and the same pixel then looks at
    // another point.
    ASSERT_TRUE(window->pointOnFace(aside, back, target));
    // The release alone carries out the command; no press has to come before it.
    EXPECT_TRUE(window->onLeftButtonUp(at(static_cast<int32_t>(aside.x), static_cast<int32_t>(aside.y))));
    const camera& turned = shown.sceneCamera();
    // Right of the middle: turned to the right (towards -y), the focal point
    // over the point clicked.
    EXPECT_NEAR(turned.getDirection().getAngle(), std::atan2(target.y, target.x), 1e-9);
    // Makes sure the camera has really turned; a click whose point lay straight ahead would pass
    // the check above with an angle of 0.
    EXPECT_LT(turned.getDirection().getAngle(), -0.01);
    EXPECT_NEAR(turned.getFocalDistance(), std::hypot(target.x, target.y), 1e-9);
    expectNear(shown.view3D().getEyePoint(), turned.getEyeLocation(), 1e-9);
}

// A face clicked in a 3D view hands the edit the surface its object names
// for that face: a wall's side (the side the face was built for, the lower
// part's faces naming the lower part), and the query's own data for an
// object that names none.
TEST_F(Base3DNavigation, AClickedFaceHandsTheEditTheSurfaceItsObjectNamesForIt)
{
    InputGuard input;
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    SceneInView shown(*window, mDocument.get(), 9, true);
    refreshCameraView(window->getViewPtr(), true);
    shown.scene().setConv3D(shown.view3D());
    // A wall across the camera's sight, its face toward the camera at x = 50.
    Wall wall;
    // The line runs at x = 53 and the wall is 6 thick, so its near side lies at 53 - 3 = 50, where
    // the faces below are placed.
    wall.setReferenceLine(pvector(Location2(53.0, -100.0), Location2(53.0, 100.0)));
    wall.setThickness(6.0);
    lobject plain;
    struct Case {
        const char* what;
        lobject* owner;
        int16_t kind;
        bool side0;
        bool side1;
        int32_t part;  // -1: no wall surface
        int16_t side;
    };
    // The kind of the face gives the part, 51 the main part 1 and 52 the lower part 2, and the two
    // marks on the face give the side. The last row has an owner that names no surface.
    for (const Case& c : {Case{"side 0 of the main part", &wall, 51, true, false, 1, 0},
                          Case{"side 1 of the main part", &wall, 51, false, true, 1, 1},
                          Case{"side 1 of the lower part", &wall, 52, false, true, 2, 1},
                          Case{"an object naming no surface", &plain, 51, true, false, -1, 0}}) {
        SCOPED_TRACE(c.what);
        Face face(4);
        // The face reaches from the floor up to the eye height of 60, so it fills the picture
        // below the horizon and not above it.
        face.getVertices() = {{50, -40, 0}, {50, 40, 0}, {50, 40, 60}, {50, -40, 60}};
        face.updateBounds();
        face.mKind = c.kind;
        face.mSurfaceSide0 = c.side0;
        face.mSurfaceSide1 = c.side1;
        std::vector<Face*> faces = shown.show({face});
        ASSERT_EQ(faces.size(), 1u);
        // Set on the face the model holds, after it was put in. The owner is taken off again right
        // after the hit test, because the wall and the plain object are gone before the model's
        // face is.
        faces[0]->setOwner(c.owner);
        FindInfo query(*window->getViewPtr());
        // Below the horizon, where the query's point on the floor lies
        // behind the face.
        const Location2 below(shown.centre().x, std::round(shown.centre().y + shown.view3D().getYDev() / 8.0));
        ASSERT_TRUE(window->preparePickQuery(query, below));
        // Data of the query's own, put in so that the last row can tell it is handed back
        // unchanged when the object has no surface to offer.
        const std::shared_ptr<FindInfoData> asked = std::make_shared<FindInfoData>();
        query.mData = asked;
        window->hitTest(query);
        faces[0]->setOwner(nullptr);
        const FindInfo::ResultList& results = query.getResults();
        ASSERT_FALSE(results.empty());
        EXPECT_EQ(results.front().mObject, c.owner);
        // The cast gives null for data of another type, so the rows for the wall also check that a
        // wall surface was made.
        const auto* surface = dynamic_cast<const WallEditSurfaceData*>(results.front().mData.get());
        if (c.part < 0) {
            EXPECT_EQ(results.front().mData, asked);
            continue;
        }
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->getPart(), c.part);
        EXPECT_EQ(surface->getSide(), c.side);
    }
}

TEST_F(Base3DNavigation, SaveActiveCameraKeepsTheViewNamesTheCameraAndCountsAChange)
{
    InputGuard input;
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    SceneInView shown(*window, mDocument.get(), 9, true);
    int snapshots = 0;
    // The hook counts into a local variable and is therefore put back straight after the command.
    // The second save further down is not counted for that reason.
    const UndoSnapshotHook previous = setUndoSnapshotHook([&](Document&) { ++snapshots; });
    shown.sceneCamera().setNumber(3);
    // Only the view is moved here and the camera stays behind, so saving has to bring the camera
    // to the view: its eye is compared with the view's below.
    shown.view3D().placeCamera(Location3(10, 20, 30), 200.0, 45.0, 80.0);
    const int32_t changes = mDocument->getChangeCount();
    EXPECT_FALSE(shown.sceneCamera().isViewSaved());
    EXPECT_EQ(command(*window, Base3DWindow::kSaveActiveCamera), 1);
    setUndoSnapshotHook(previous);
    EXPECT_TRUE(shown.sceneCamera().isViewSaved());
    // A camera without a name gets one made from its number, here 3. The second save shows that a
    // name already given is left alone.
    EXPECT_EQ(shown.sceneCamera().getName(), "Camera 3");
    // The saved camera is kept with the floor it stands on.
    EXPECT_EQ(mDocument->getFloorPlan(1)->getCameras(), std::vector<camera*>{&shown.sceneCamera()});
    ASSERT_NE(shown.sceneCamera().getSavedView(), nullptr);
    expectNear(shown.sceneCamera().getSavedView()->getEyePoint(), shown.view3D().getEyePoint(), 1e-12);
    expectNear(shown.sceneCamera().getEyeLocation(), shown.view3D().getEyePoint(), 1e-9);
    // Saving counts as one change of the document and takes one snapshot for undo.
    EXPECT_EQ(mDocument->getChangeCount(), changes + 1);
    EXPECT_EQ(snapshots, 1);
    // A name it has stays.
    shown.sceneCamera().setName("Porch");
    command(*window, Base3DWindow::kSaveActiveCamera);
    EXPECT_EQ(shown.sceneCamera().getName(), "Porch");
}

// Recording needs a kind of view that allows it: with kind 5 both Record and Stop stay off, even
// while a movie is open. With kind 9 the two exclude each other, depending on whether a recording
// runs.
TEST_F(Base3DNavigation, TheMenusFollowTheCameraAndTheWalkthroughRecorder)
{
    auto* window = open();
    ASSERT_NE(window, nullptr);
    SceneInView shown(*window, mDocument.get(), 9, true);
    auto bar = std::make_unique<wxMenuBar>();
    auto* menu = new wxMenu;
    for (const int id : {451, 453, 821, 495, 401, 107, 440, 654}) {
        menu->Append(id, wxString::Format("item %d", id));
    }
    for (const int id : {20187, 20188, 20189, 20190}) {
        menu->AppendCheckItem(id, wxString::Format("item %d", id));
    }
    // From here the bar owns the menu, which is why the menu is made with new and not deleted in
    // the test.
    bar->Append(menu, "3D");
    struct Case {
        int16_t sceneKind;
        bool recording, perspective;
        int arrowMode;
        bool record, stop, navigation;
        int32_t checked;
    };
    const std::filesystem::path folder = testing_support::makeTempFolder("menu-walkthrough");
    // Camera views and overviews record walk-throughs; elevations do not.
    for (const Case& c : {Case{9, false, true, 0, true, false, true, 20187},
                          Case{9, true, true, 4, false, true, true, 20190},
                          Case{5, false, false, 2, false, false, false, 20188},
                          Case{5, true, false, 7, false, false, false, 20189}}) {
        SCOPED_TRACE(testing::Message() << "scene kind " << c.sceneKind << (c.recording ? " recording" : ""));
        shown.scene().setViewType(c.sceneKind);
        if (c.recording) {
            // A real recording is started, since the menus ask the window's movie for its state.
            ASSERT_TRUE(window->getMovie().startRecording((folder / "menus.avi").string(), WalkthroughOptions{}));
        }
        shown.sceneCamera().setPerspective(c.perspective);
        getPrefMgr().setInt(183, c.arrowMode);
        // The window-kind table leaves Delete off in camera views.
        bar->Enable(654, false);
        window->updateMenus(bar.get());
        EXPECT_TRUE(bar->IsEnabled(654)) << "Delete";
        EXPECT_EQ(bar->IsEnabled(451), c.record);
        EXPECT_EQ(bar->IsEnabled(453), c.stop);
        EXPECT_EQ(bar->IsEnabled(821), c.navigation);
        EXPECT_EQ(bar->IsEnabled(495), c.navigation);
        EXPECT_TRUE(bar->IsEnabled(107)) << "a vector view";
        EXPECT_FALSE(bar->IsEnabled(440)) << "not a rendered view";
        for (const int id : {20187, 20188, 20189, 20190}) {
            // The arrow modes act as a group with one check mark: mode 0 marks 20187, 2 marks
            // 20188, 7 marks 20189 and 4 marks 20190.
            EXPECT_EQ(bar->IsChecked(id), id == c.checked) << id;
        }
        // The movie is ended in the same round, so that the next one can begin without a recording
        // or start its own.
        if (c.recording) {
            window->getMovie().stop();
        }
    }
}

TEST_F(Base3DNavigation, AdjustMaterialDefinitionEditsTheMaterialOfTheClickedFace)
{
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    SceneInView shown(*window, mDocument.get(), 9, true);
    refreshCameraView(window->getViewPtr(), true);
    shown.scene().setConv3D(shown.view3D());
    genPlanInfo* settings = mDocument->getGenInfo();
    ASSERT_NE(settings, nullptr);
    constexpr int16_t kOak = 50;
    auto oak = std::make_shared<matDesc>();
    oak->setName("Oak");
    oak->setNumber(kOak);
    settings->setDefaultMaterial(kOak, oak);
    // The squares of the pick test, now with a material number and a kind. The small one stands in
    // front of the large one, so a click in the middle meets it first unless its kind is looked
    // through.
    const auto square = [](double x, double half, int16_t material, int16_t kind) {
        Face face(4);
        face.getVertices() = {{x, -half, 60 - half}, {x, half, 60 - half}, {x, half, 60 + half}, {x, -half, 60 + half}};
        face.updateBounds();
        face.mMaterialIndex = material;
        face.mKind = kind;
        return face;
    };
    // The number that stands for a face without a material, the lowest value of the 16-bit type.
    // It differs from 400, which is an ordinary number that the plan has no material for.
    constexpr int16_t kNone = static_cast<int16_t>(0x8000);
    const Location2 centre = shown.centre();
    // Rounded to the nearest whole pixel, since a mouse event carries whole coordinates.
    const mouseEvent click = at(static_cast<int32_t>(std::lround(centre.x)), static_cast<int32_t>(std::lround(centre.y)));
    EXPECT_EQ(command(*window, Base3DWindow::kMaterialEditMode), 1);
    ASSERT_EQ(window->getEditInfo()->getMode(), Base3DWindow::kMaterialEditMode);
    wxUIActionSimulator user;
    int snapshots = 0;
    const UndoSnapshotHook previous = setUndoSnapshotHook([&](Document&) { ++snapshots; });

    // What the click finds, and whether the material dialog opens.
    struct Case {
        const char* what;
        int16_t frontMaterial, frontKind, backMaterial;
        bool opens, ok;
        int noMaterialReports, internalErrors;
    };
    // A face without a material is an internal error, while a number unknown to the plan is
    // reported to the user; neither opens the dialog. Behind the faces of kinds 90 and 113 the oak
    // is found, although their own materials would lead to those two errors.
    for (const Case& c : {Case{"a face of the plan's material, OK", kOak, 0, kNone, true, true, 0, 0},
                          Case{"the same, Cancel", kOak, 0, kNone, true, false, 0, 0},
                          Case{"a face without material", kNone, 0, kOak, false, false, 0, 1},
                          Case{"a material the plan lacks", 400, 0, kOak, false, false, 1, 0},
                          // Faces of these kinds are looked through.
                          Case{"behind a kind 90 face", kNone, 90, kOak, true, true, 0, 0},
                          Case{"behind a kind 113 face", 400, 113, kOak, true, false, 0, 0}}) {
        SCOPED_TRACE(c.what);
        shown.show({square(200, 80, c.backMaterial, 0), square(50, 5, c.frontMaterial, c.frontKind)});
        testing_support::ReportWatch watch(true);
        bool shownDialog = false;
        // The dialog holds up the click until it is closed, so the answer has to be set up
        // beforehand: this function is called once the dialog is shown.
        testing_support::WhenShown<materialEditDialog> drive([&](materialEditDialog& dialog) {
            if (shownDialog) {
                return;
            }
            // Set before the waiting below, which lets events through and could bring this
            // function in a second time.
            shownDialog = true;
            dialog_driving::settle(80);
            dialog_driving::clickOn(user, dialog.getItemHandle(c.ok ? IDOK : IDCANCEL, 0));
        });
        const int32_t changes = mDocument->getChangeCount();
        const int before = snapshots;
        EXPECT_TRUE(window->onLeftButtonUp(click));
        EXPECT_EQ(shownDialog, c.opens);
        // OK counts one change and takes one snapshot; Cancel and the clicks that open no dialog
        // leave both numbers as they were.
        EXPECT_EQ(mDocument->getChangeCount(), changes + (c.ok ? 1 : 0));
        EXPECT_EQ(snapshots, before + (c.ok ? 1 : 0));
        EXPECT_EQ(watch.countCode(materialEditDialog::kNoMaterialAtIndex), c.noMaterialReports);
        EXPECT_EQ(watch.count("314007742"), c.internalErrors);
    }
    setUndoSnapshotHook(previous);
    // The pointer leaves the frame, so that no window under it sets its
    // cursor after the test.
    user.MouseMove(2, 2);
    dialog_driving::settle(60);
}

// While the dialog is open the window holds an edit with the scene's camera as its object. The
// test reads it at that moment, since it is gone once the dialog is closed.
TEST_F(Base3DNavigation, EditActiveCameraOpensTheDialogOfTheSceneCamera)
{
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    wxUIActionSimulator user;
    struct Case {
        const char* what;
        bool withCamera, ok;
    };
    for (const Case& c : {Case{"OK", true, true}, Case{"Cancel", true, false}, Case{"no camera", false, false}}) {
        SCOPED_TRACE(c.what);
        // A new scene and camera for each round, so the change made with OK does not reach the
        // next one.
        SceneInView shown(*window, mDocument.get(), 9, true);
        if (!c.withCamera) {
            shown.scene().setCamera(nullptr);
        }
        int dialogs = 0;
        lobject* edited = nullptr;
        testing_support::WhenShown<cameraDialog> drive([&](cameraDialog& dialog) {
            // The counter goes up at each call, but the answer is given at the first alone. A
            // second dialog would thus show in the number checked below.
            if (dialogs++ > 0) {
                return;
            }
            edit* current = window->getEditInfo()->getEdit();
            edited = current != nullptr ? current->getObject() : nullptr;
            dialog_driving::settle(60);
            dialog_driving::clickOn(user, dialog.FindWindow(c.ok ? IDOK : IDCANCEL));
        });
        const int32_t changes = mDocument->getChangeCount();
        // Noted before the command, because the dialog may put the window into another mode for
        // its own length.
        const int32_t mode = window->getEditInfo()->getMode();
        command(*window, 498);
        dialog_driving::settle(40);
        EXPECT_EQ(dialogs, c.withCamera ? 1 : 0);
        // Without a camera there is no dialog, and the pointer keeps its null from the start of
        // the round.
        EXPECT_EQ(edited, c.withCamera ? static_cast<lobject*>(&shown.sceneCamera()) : nullptr);
        EXPECT_EQ(mDocument->getChangeCount(), changes + (c.ok ? 1 : 0));
        // The window is back in its mode and no edit holds the camera, which
        // a Delete would otherwise take from under its scene.
        const edit* after = window->getEditInfo()->getActiveEdit();
        EXPECT_TRUE(after == nullptr || after->getObject() == nullptr);
        EXPECT_EQ(window->getEditInfo()->getMode(), mode);
    }
    user.MouseMove(2, 2);
    dialog_driving::settle(60);
}

namespace {

// A line that counts the times its 3D faces were declared stale.
class FacesLine : public Line {
public:
    using Line::Line;
    void setFacesValid(bool valid) override
    {
        // Calls that declare the faces valid are passed on but not counted, so the number rises
        // once for each time they become stale.
        staleCount += valid ? 0 : 1;
        Line::setFacesValid(valid);
    }
    int staleCount = 0;
};

} // namespace

TEST_F(Base3DNavigation, Rebuild3DRebuildsTheScenesOfTheDocumentFromEveryWindow)
{
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    SceneInView shown(*window, mDocument.get(), 9, true);
    // The floor takes the line over; the test keeps the pointer just to read its counter.
    auto* line = new FacesLine(pvector(Location2(0, 0), Location2(100, 0)));
    mDocument->getFloorPlan(1)->addObject(line);
    // Sent to the 3D window itself, then to a plan window of the document.
    mdiWindow* planWindow = createFloorPlanWindow(mDocument->getFloorPlan(1), mDocument, "Plan");
    ASSERT_NE(planWindow, nullptr);
    // The condition is false throughout, so this simply lets events run for a while. Rebuilds
    // caused by opening the second window are then over before the counts are read.
    testing_support::pumpEventsUntil([] { return false; }, 60);
    int rounds = 0;
    // Both windows get the same command, and the scene looked at is the one in the 3D window both
    // times: a plan window must reach it through the document.
    for (mdiWindow* sender : {static_cast<mdiWindow*>(window), planWindow}) {
        ++rounds;
        const int32_t rebuilds = shown.scene().getRebuildCount();
        const int stale = line->staleCount;
        const int32_t changes = mDocument->getChangeCount();
        EXPECT_EQ(command(*sender, 20184), 1);
        // Exactly one more: a document with several windows must not rebuild its scene once for
        // each of them.
        EXPECT_EQ(shown.scene().getRebuildCount(), rebuilds + 1) << rounds;
        EXPECT_EQ(line->staleCount, stale + 1) << rounds;
        // Rebuilding changes nothing of the document itself.
        EXPECT_EQ(mDocument->getChangeCount(), changes) << rounds;
    }
}

// Undo reads the plan back into new floors: a scene of every floor shown
// before it shows the floors read back (it showed none, an empty picture,
// and a click on the house picked nothing).
TEST_F(Base3DNavigation, AfterAnUndoAnOverviewOfAllFloorsShowsTheFloorsReadBack)
{
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    const std::filesystem::path undoFolder = testing_support::makeTempFolder("undo-overview");
    // Undo works with files, so it gets a folder of the test's own. Ten levels and a delay of 0
    // make sure that the change below is kept at once; the fixture's guard puts the preferences
    // back.
    getPrefMgr().setText(kPrefUndoPath, undoFolder.string() + "/");
    getPrefMgr().setInt(kPrefUndoLevels, 10);
    getPrefMgr().setInt(kPrefUndoDelay, 0);
    // A full overview of the house's floors.
    SceneInView shown(*window, mDocument.get(), 3, false);
    // The scene is entered with the models of the floors that exist now. After the undo these are
    // other objects, and the scene must have moved over to them.
    shown.scene().registerWithModels();
    ASSERT_NE(shown.scene().getPlan3D(1), nullptr);
    // Asks for the snapshot of the state before the change; processing the posted work takes it.
    // Without it there would be nothing to go back to.
    mDocument->deferSnapshot(true);
    processPostedUndoRedo();
    const size_t annotations = mDocument->getFloorPlan(1)->getAnnotationList().size();
    mDocument->getFloorPlan(1)->addObject(new Line(pvector(Location2(0, 0), Location2(100, 0))));
    mDocument->changedWithSnapshot();
    // Undo is posted and not carried out at once; the next line runs it. The floors are replaced
    // there, so every plan is fetched from the document again afterwards.
    mDocument->postUndo(window->getViewPtr());
    processPostedUndoRedo();
    ASSERT_NE(mDocument->getFloorPlan(1), nullptr);
    // If the line were still there no floors would have been read back, and the checks below would
    // pass with the old ones.
    ASSERT_EQ(mDocument->getFloorPlan(1)->getAnnotationList().size(), annotations) << "the undo took the line back";
    for (int32_t floor = 0; floor < mDocument->getFloorCount(); ++floor) {
        plan* readBack = mDocument->getFloorPlan(floor);
        if (readBack == nullptr) {
            continue;
        }
        EXPECT_NE(shown.scene().getPlan3D(floor), nullptr) << floor;
        // Compared with the model of the new floor: a pointer that is merely not null could still
        // be that of the floor thrown away.
        EXPECT_EQ(shown.scene().getPlan3D(floor), readBack->getPlan3D()) << floor;
        // A slot of 0 or more means that the scene is entered with the new model and will hear of
        // its changes.
        EXPECT_GE(shown.scene().getViewSlot3D(floor), 0) << floor;
    }
}

// The title is made up of the document, the projection for overviews, the kind of view and the
// camera's name. A name the program itself would give, the word and a number, is left out, even
// when the number no longer fits the camera.
TEST_F(Base3DNavigation, TheTitleSaysHowAnOverviewProjectsAndNamesTheCamera)
{
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    ASSERT_NE(view, nullptr);
    view->setViewType(3);
    const std::string document = mDocument->getTitle(false) + ": ";
    struct Case {
        int16_t kind;
        bool withCamera, perspective;
        const char* name;
        const char* title;
        // Rows that leave the number out get a camera with number 0, which is what "Camera 0" in
        // the first of the name rows agrees with.
        int32_t number = 0;
    };
    // Without a camera the projection is unknown and the title says just "Full Overview". "Camera"
    // alone and "Camera 2b" are not of the program's form and are shown.
    for (const Case& c : {Case{3, true, true, "Porch", "Perspective Full Overview - Porch"},
                          Case{3, true, false, "", "Orthographic Full Overview"},
                          Case{2, true, true, "", "Perspective Doll House View"},
                          Case{2, true, false, "North Side", "Orthographic Doll House View - North Side"},
                          Case{3, false, false, "", "Full Overview"},
                          // Other kinds say nothing of the projection.
                          Case{9, true, true, "Entry", "Full Camera - Entry"},
                          Case{4, true, false, "", "Wall Elevation"},
                          // A name of the form the program gives a camera
                          // (its first drawing names it) says nothing, also
                          // once the camera is numbered again; one the user
                          // gave does.
                          Case{3, true, false, "Camera 0", "Orthographic Full Overview"},
                          Case{9, true, true, "Camera 7", "Full Camera", 7},
                          Case{9, true, true, "Camera 0", "Full Camera", 1},
                          Case{9, true, true, "Camera", "Full Camera - Camera", 0},
                          Case{9, true, true, "Camera 2b", "Full Camera - Camera 2b", 2}}) {
        SCOPED_TRACE(c.title);
        SceneInView shown(*window, mDocument.get(), c.kind, c.perspective);
        shown.sceneCamera().setNumber(c.number);
        shown.sceneCamera().setName(c.name);
        if (!c.withCamera) {
            shown.scene().setCamera(nullptr);
        }
        // The text is checked twice: as it is made here, and below as it reaches the title bar of
        // the native window.
        EXPECT_EQ(view->makeWindowTitle(), document + c.title);
        view->updateWindowTitle();
        ASSERT_NE(window->getNativeFrame(), nullptr);
        EXPECT_EQ(window->getNativeFrame()->GetTitle().ToStdString(), document + c.title);
    }
}

TEST_F(Base3DNavigation, TheKeysAreThoseOfTheViewKindAndSizingShowsTheSize)
{
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    SceneInView shown(*window, mDocument.get(), 9, true);
    ChildFrameServices& services = getChildFrameServices();
    const auto previous = services.installAccelerators;
    std::vector<std::string> installed;
    // The hook is replaced so that the name of the key table asked for is noted and none is
    // installed. It writes to a local list and is therefore put back after the loop.
    services.installAccelerators = [&](const std::string& name) { installed.push_back(name); };
    for (const auto& [kind, name] : {std::pair<int16_t, const char*>{4, "Elevation"}, {5, "Elevation"},
                                     {6, "Elevation"}, {9, "3D Views"}, {2, "3D Views"}, {8, "3D Views"}}) {
        shown.scene().setViewType(kind);
        // Cleared after the kind is set and right before the call, so the list must hold exactly
        // the one name this call asks for.
        installed.clear();
        window->installAccelerators();
        EXPECT_EQ(installed, std::vector<std::string>{name}) << kind;
    }
    services.installAccelerators = previous;

    // While the window is sized its size shows in the status bar.
    std::vector<std::string> texts;
    // Catches the texts meant for the status bar. The former sink is put back at the end because
    // this one refers to the local list.
    const StatusTextSink previousSink = setStatusTextSink([&](const std::string& text) { texts.push_back(text); });
    window->onAfterPaint();
    EXPECT_TRUE(texts.empty()) << "not while the window is not being sized";
    // Marks the window as being sized, as moving its border does. A paint before this mark writes
    // nothing and the paint after it writes one text.
    window->onEnterSizeMove();
    window->onAfterPaint();
    const wxSize size = window->getCanvas()->GetClientSize();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], std::to_string(size.GetWidth()) + " x " + std::to_string(size.GetHeight()));
    window->onExitSizeMove();
    setStatusTextSink(previousSink);
}

TEST_F(Base3DNavigation, ThePainterCommandsRunOnceAndItsMenuChecksFollow)
{
    // The painter's scope and blending are shared by all windows and are not part of the
    // preferences guard, so their values are noted here and restored at the end.
    const int32_t scope = getCurrentScopeCommand();
    const bool blending = isBlendingColors();
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    SceneInView shown(*window, mDocument.get(), 9, true);
    auto bar = std::make_unique<wxMenuBar>();
    auto* menu = new wxMenu;
    for (const int32_t id : kPainterScopeCommands) {
        menu->AppendCheckItem(id, wxString::Format("scope %d", id));
    }
    menu->AppendCheckItem(kPainterBlendCommand, "blend");
    bar->Append(menu, "Painter");
    // The scope commands must leave the window's mode alone. Orbit mode is set first so that this
    // shows; from a default mode a reset would go unnoticed.
    command(*window, Base3DWindow::kOrbitMode);
    for (const int32_t chosen : {23443, 321, 23444, 23441, 23442}) {
        EXPECT_EQ(command(*window, chosen), 1);
        EXPECT_EQ(getCurrentScopeCommand(), chosen);
        EXPECT_EQ(window->getEditInfo()->getMode(), Base3DWindow::kOrbitMode) << "back in the mode it ran from";
        window->updateMenus(bar.get());
        for (const int32_t id : kPainterScopeCommands) {
            // The scopes exclude one another: after each choice exactly the chosen entry is
            // checked, in whatever order they are taken.
            EXPECT_EQ(bar->IsChecked(id), id == chosen) << id << " after " << chosen;
        }
    }
    EXPECT_EQ(command(*window, kPainterBlendCommand), 1);
    // Blending is a switch, so the test compares with the value found at the start and not with a
    // fixed one. The second command brings it back.
    EXPECT_NE(isBlendingColors(), blending);
    window->updateMenus(bar.get());
    EXPECT_EQ(bar->IsChecked(kPainterBlendCommand), !blending);
    command(*window, kPainterBlendCommand);
    EXPECT_EQ(isBlendingColors(), blending);
    // The eyedropper is a mode.
    EXPECT_EQ(command(*window, 20041), 1);
    // Unlike the scope commands above, this one stays: the window keeps it as its mode until
    // another is chosen.
    EXPECT_EQ(window->getEditInfo()->getMode(), 20041);
    setCurrentScopeCommand(scope);
}

// The backdrop needs five things together: a camera, a kind of view whose flag is set, a rendering
// technique that is switched on, an existing picture file and the plan's settings. The test takes
// them away one at a time.
TEST_F(Base3DNavigation, TheBackdropShowsInTheViewKindsItsSettingsNameWhenItsPictureExists)
{
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    genPlanInfo* info = mDocument->getGenInfo();
    ASSERT_NE(info, nullptr);
    const std::filesystem::path picture = testing_support::makeTempFolder("backdrop") / "sky.png";
    // The content is no picture at all, since what decides here is whether the file exists.
    testing_support::writeFile(picture, "not read here");
    info->getBackdrop().setImagePath(picture.string());
    // A reference into the plan's own record, so each change below acts on the window at once. The
    // copy in the next line is what it is restored from.
    BackdropSettings& settings = info->get3DDisplay();
    const BackdropSettings saved = settings;
    // Sets one of the four flags and clears the others; -1 fits none of them and so clears all
    // four.
    const auto onlyFlag = [&settings](int shown) {
        for (int n = 0; n < 4; ++n) {
            settings.setFlag(n, n == shown ? 1 : 0);
        }
    };

    // The flag of the record each kind of view answers to (-1: none).
    struct Case {
        const char* name;
        int16_t kind;
        bool perspective;
        int flag;
    };
    // The flag depends on the kind and the projection together: an overview answers to flag 1 in
    // parallel and to flag 3 in perspective. The three elevations share flag 0, and a camera view
    // without perspective has none.
    for (const Case& c : {Case{"wall elevation", 4, false, 0}, Case{"cross section", 5, false, 0},
                          Case{"perspective elevation", 6, true, 0}, Case{"orthographic overview", 3, false, 1},
                          Case{"orthographic doll house", 2, false, 1}, Case{"perspective overview", 3, true, 3},
                          Case{"perspective doll house", 2, true, 3}, Case{"full camera", 9, true, 2},
                          Case{"floor camera", 1, true, 2}, Case{"orthographic camera", 9, false, -1}}) {
        SCOPED_TRACE(c.name);
        SceneInView shown(*window, mDocument.get(), c.kind, c.perspective);
        for (int flag = -1; flag < 4; ++flag) {
            onlyFlag(flag);
            // The second half of the condition matters for the last row: with no flag set, -1
            // equals its -1, yet the backdrop must stay hidden.
            EXPECT_EQ(window->showsBackdrop(), flag == c.flag && c.flag >= 0) << "flag " << flag;
        }
        if (c.flag < 0) {
            continue;
        }
        onlyFlag(c.flag);
        ASSERT_TRUE(window->showsBackdrop());
        // The camera's rendering technique must be one the record shows it with.
        shown.sceneCamera().setRenderTechnique(4);
        // The flag for the kind of view is still set, so the change can come from the technique
        // alone.
        settings.setTechnique(4, false);
        EXPECT_FALSE(window->showsBackdrop()) << "technique left out";
        settings.setTechnique(4, true);
        EXPECT_TRUE(window->showsBackdrop()) << "technique shown";
        // The picture must be there.
        info->getBackdrop().setImagePath((picture.parent_path() / "gone.png").string());
        EXPECT_FALSE(window->showsBackdrop()) << "missing picture";
        info->getBackdrop().setImagePath("");
        EXPECT_FALSE(window->showsBackdrop()) << "no picture named";
        info->getBackdrop().setImagePath(picture.parent_path().string());
        EXPECT_FALSE(window->showsBackdrop()) << "a folder is no picture";
        info->getBackdrop().setImagePath(picture.string());
        // Without a camera the view has no kind to show it in.
        shown.scene().setCamera(nullptr);
        EXPECT_FALSE(window->showsBackdrop()) << "no camera";
    }

    // A plan window never shows it.
    settings.setFlag(0, 1);
    auto* planWindow = open<FloorPlanWindow>();
    ASSERT_NE(planWindow, nullptr);
    EXPECT_FALSE(planWindow->showsBackdrop());

    // Without plan settings it is an internal error, and no backdrop.
    {
        SceneInView shown(*window, mDocument.get(), 4, false);
        ASSERT_TRUE(window->showsBackdrop());
        // Written back while the record still exists. Once the settings are taken from the
        // document in the next line, this reference must not be used again.
        settings = saved;
        mDocument->setGenInfo(nullptr);
        testing_support::ReportWatch watch(true);
        EXPECT_FALSE(window->showsBackdrop());
        EXPECT_EQ(watch.count("314007990"), 1);
        // The document gets a new record, so that what follows at the end of the test finds plan
        // settings again.
        mDocument->setGenInfo(std::make_unique<genPlanInfo>(mDocument.get()));
    }
}

// A parallel scene fits its window to its picture, the window's scroll bars
// tell where the window stands in that picture, and the scene closes its
// windows when asked.
TEST_F(Base3DNavigation, AParallelSceneFitsItsWindowToItsPictureAndPlacesItsScrollBars)
{
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    ASSERT_NE(view, nullptr);
    viewScene* scene = showQuadFromAbove(*view);
    ASSERT_FALSE(scene->getConv3D()->isPerspective());
    const std::array<Location3, 4>& corners = kQuad;

    // The view starts unfitted while the scene looks from 500 above; this call makes the two agree
    // and brings the whole quad into the window.
    scene->fitViewToScene(*view);
    const devTrans3& shown = view->getDevTrans3();
    const double width = shown.getXDev();
    const double height = shown.getYDev();
    // Starts from the extremes, so that the first corner already replaces all four limits.
    double x0 = kLargest, y0 = kLargest, x1 = -kLargest, y1 = -kLargest;
    for (const Location3& corner : corners) {
        const Location3 at = shown.planToDevice3(corner);
        x0 = std::min(x0, at.x);
        y0 = std::min(y0, at.y);
        x1 = std::max(x1, at.x);
        y1 = std::max(y1, at.y);
        // The scene projects with what the window shows.
        const Location3 projected = scene->getConv3D()->planToDevice3(corner);
        EXPECT_NEAR(projected.x, at.x, 1e-6);
        EXPECT_NEAR(projected.y, at.y, 1e-6);
    }
    EXPECT_GE(x0, -1.0);
    EXPECT_LE(x1, width + 1.0);
    EXPECT_GE(y0, -1.0);
    EXPECT_LE(y1, height + 1.0);
    // The window seldom has the proportions of the quad, which is 120 by 50. The picture therefore
    // has to fill just one of the two directions by more than nine tenths.
    EXPECT_TRUE(x1 - x0 > width * 0.9 || y1 - y0 > height * 0.9) << "the picture fills the window";
    wxWindow* canvas = window->getCanvas();
    ASSERT_NE(canvas, nullptr);
    // A picture that lies in the middle of the window puts the thumb near 500; the zoom below
    // pulls it under 400.
    EXPECT_NEAR(canvas->GetScrollPos(wxHORIZONTAL), 500, 10) << "the whole picture is in the window";

    // Zoomed into the picture's left part, the thumb stands to the left.
    view->zoomToDeviceRect(WindowRect{0, 0, static_cast<int32_t>(width / 4), static_cast<int32_t>(height / 4)});
    // Zooming through the view does not tell the scene, so it is given the new transform first;
    // the scroll bars are worked out from it in the next line.
    scene->setConv3D(view->getDevTrans3());
    scene->updateWindowScrollBars();
    EXPECT_LT(canvas->GetScrollPos(wxHORIZONTAL), 400);
    EXPECT_LT(canvas->GetScrollPos(wxVERTICAL), 400);

    // A perspective scene is left where it stands.
    devTrans3 eye = view->getDevTrans3();
    CameraPlacement placed;
    // The eye is at y = -300 and height 50 and looks along y, slightly downward. Fitting has no
    // meaning for such a scene.
    placed.viewSegment = segment3(Location3(0.0, -300.0, 50.0), Location3(0.0, 300.0, -50.0));
    placed.perspective = true;
    placed.fieldOfView = 1.0;
    placed.nearDist = 1.0;
    eye.placeFromCamera(placed);
    scene->setConv3D(eye);
    const Location3 before = view->getDevTrans3().planToDevice3(corners[0]);
    scene->fitViewToScene(*view);
    const Location3 after = view->getDevTrans3().planToDevice3(corners[0]);
    // Compared for exact equality: the view must not be worked out again, which could shift it by
    // a rounding error.
    EXPECT_EQ(before.x, after.x);
    EXPECT_EQ(before.y, after.y);

    // Refreshed, the scene has its window draw its view anew.
    testing_support::pumpEventsUntil([&] { return !window->isCacheStale(); }, 2000);
    ASSERT_FALSE(window->isCacheStale());
    const int32_t refreshes = scene->getRefreshCount();
    scene->refreshWindows();
    EXPECT_TRUE(window->isCacheStale());
    EXPECT_GT(scene->getRefreshCount(), refreshes);

    scene->closeWindows();
    // The windows are gone only after further events have run, so the test lets them run until the
    // list is empty.
    EXPECT_TRUE(testing_support::pumpEventsUntil([] { return getChildWindows().empty(); }, 3000));
}

// The scroll bars of a parallel 3D window move its picture as a plan
// window's move its plan: a step of a fiftieth of the window, a page of nine
// tenths, a thumb let go where the picture's far end stands at the window's
// start. The scene projects its faces with what the window shows after
// every scroll, and the thumbs follow.
TEST_F(Base3DNavigation, TheScrollBarsOfAParallel3DWindowMoveItsPictureAndItsScene)
{
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    ASSERT_NE(view, nullptr);
    viewScene* scene = showQuadFromAbove(*view);
    const std::array<Location3, 4>& corners = kQuad;
    // A 3D view: its bars' arrows step by a fiftieth of the window, not by
    // the floor plan's arrow distance.
    view->setViewType(3);
    // Fitting gives a known start with the whole quad in the window, and it sets the scroll bars
    // that the next check relies on.
    scene->fitViewToScene(*view);
    wxWindow* canvas = window->getCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->CanScroll(wxHORIZONTAL));
    const double width = view->getDevTrans3().getXDev();
    const double height = view->getDevTrans3().getYDev();
    // A window at least this large makes a step of more than one pixel, well above the tolerance
    // of half a pixel.
    ASSERT_GT(width, 100.0);
    ASSERT_GT(height, 100.0);
    const auto shown = [&](const Location3& p) { return view->getDevTrans3().planToDevice3(p); };
    // Packs a scroll message as the window procedure expects it: the code in the low 16 bits and
    // the thumb's position in the high 16, for example 900 << 16 for a thumb let go at 900.
    const auto scroll = [&](uint32_t message, uint32_t code, uint32_t position = 0) {
        window->windowProc(message, code | (position << 16), 0);
    };
    // The scene keeps a transform of its own for its faces. If a scroll changed the view's alone,
    // what is drawn and what is picked would lie apart.
    const auto expectSceneFollows = [&](const char* step) {
        for (const Location3& corner : corners) {
            const Location3 projected = scene->getConv3D()->planToDevice3(corner);
            EXPECT_NEAR(projected.x, shown(corner).x, 1e-6) << step;
            EXPECT_NEAR(projected.y, shown(corner).y, 1e-6) << step;
        }
    };

    // A step right: the picture moves left by a fiftieth of the window.
    const Location3 before = shown(corners[0]);
    const int thumbBefore = canvas->GetScrollPos(wxHORIZONTAL);
    scroll(wm::kHScroll, wm::kLineDown);
    Location3 after = shown(corners[0]);
    // In a window 800 pixels wide the step is 16. The picture moves against the direction of the
    // scroll, so the coordinate becomes smaller.
    EXPECT_NEAR(after.x, before.x - std::lround(width / 50.0), 0.5);
    EXPECT_NEAR(after.y, before.y, 0.5);
    expectSceneFollows("line");
    EXPECT_GT(canvas->GetScrollPos(wxHORIZONTAL), thumbBefore) << "the thumb did not follow the step";

    // A page down: nine tenths of the window, more than half of it, so the
    // view is shown anew rather than its pixels moved.
    const Location3 beforePage = shown(corners[0]);
    const int verticalBefore = canvas->GetScrollPos(wxVERTICAL);
    scroll(wm::kVScroll, wm::kPageDown);
    after = shown(corners[0]);
    // With a height of 600 a page is 540 pixels. The tolerance is a full pixel here because the
    // view is worked out anew.
    EXPECT_NEAR(after.y, beforePage.y - std::lround(height * 9.0 / 10.0), 1.0);
    EXPECT_NEAR(after.x, beforePage.x, 1.0);
    expectSceneFollows("page");
    EXPECT_GT(canvas->GetScrollPos(wxVERTICAL), verticalBefore);

    // The horizontal thumb let go at the end of its bar: the picture's far
    // end stands at the window's start, the whole face left of the window.
    scroll(wm::kHScroll, wm::kThumbPosition, 900);
    // Looks for the rightmost corner, since the face has left the window when even that corner
    // lies at its start.
    double right = -kLargest;
    for (const Location3& corner : corners) {
        right = std::max(right, shown(corner).x);
    }
    EXPECT_LT(right, 1.0) << "the face still shows in the window";
    // The lower limit catches a scroll that goes too far: the far end may stand at the start of
    // the window but not a tenth of its width beyond it.
    EXPECT_GT(right, -width / 10.0) << "the picture went past the window's start";
    expectSceneFollows("thumb");
    EXPECT_NEAR(canvas->GetScrollPos(wxHORIZONTAL), 900, 2);
    // And back: a step left is still possible from there.
    const Location3 atEnd = shown(corners[1]);
    scroll(wm::kHScroll, wm::kLineUp);
    // The end of the bar must not trap the view; a step back moves the picture to the right by the
    // usual fiftieth.
    EXPECT_NEAR(shown(corners[1]).x, atEnd.x + std::lround(width / 50.0), 0.5);

    // Undo Zoom goes back to the view before the last scroll, in the scene
    // too.
    const Location3 beforeStep = shown(corners[1]);
    // One more step, with the position noted just before it. Undoing must lead back to that
    // position and not to the one before the earlier scrolls.
    scroll(wm::kHScroll, wm::kLineUp);
    ASSERT_NE(shown(corners[1]).x, beforeStep.x);
    view->restorePreviousView();
    EXPECT_NEAR(shown(corners[1]).x, beforeStep.x, 0.5);
    expectSceneFollows("undo zoom");

    // A new view is fitted again at each new size until it is navigated:
    // a scroll takes the view over, and a later size change keeps it.
    window->zoomToContents();
    const Location3 fitted = shown(corners[0]);
    scroll(wm::kHScroll, wm::kLineDown);
    // Confirms that the scroll moved the picture visibly; otherwise a view fitted anew could not
    // be told from one that was kept.
    ASSERT_GT(std::fabs(shown(corners[0]).x - fitted.x), 5.0);
    // A copy of the transform with the new width alone. It tells where the corner belongs if the
    // size change keeps the scrolled view.
    devTrans3 resized = view->getDevTrans3();
    resized.setDeviceSize(width - 40.0, height);
    window->onSize(static_cast<int32_t>(width) - 40, static_cast<int32_t>(height));
    EXPECT_NEAR(shown(corners[0]).x, resized.planToDevice3(corners[0]).x, 0.5)
        << "the size change fitted the scrolled view again";
}

// After the models are rebuilt for a floor overview whose camera does not
// follow its view, the window is framed on the floor; a live camera's view
// stays and the camera learns the floor.
TEST_F(Base3DNavigation, ARebuildFromAStillFloorOverviewCameraFramesTheFloor)
{
    auto* window = open<Base3DWindow>();
    ASSERT_NE(window, nullptr);
    TovelView* view = window->getViewPtr();
    plan& floorPlan = *mDocument->getFloorPlan(1);
    auto* scene = new viewScene(mDocument.get(), &floorPlan, 2, false, false);
    view->setViewScene(scene);
    // A camera on the stack that the scene merely points to. At the end the scene therefore lets
    // go of it first, and it is then detached, before it is destroyed.
    camera overview(mDocument.get());
    // Ties the camera to this window's view; the check that follows makes sure it can reach the
    // document that way.
    overview.setViewSlot(window->getViewIndex());
    ASSERT_TRUE(overview.hasViewDocument());
    scene->setCamera(&overview);
    devTrans3 top = view->getDevTrans3();
    top.placeCamera(Location3(0, 0, 0), 500.0, 0.0, 0.0);
    const std::array<Location3, 4> corners = {Location3(-50, -20, 0), Location3(70, -20, 0), Location3(70, 30, 0),
                                              Location3(-50, 30, 0)};
    // Built (from a floor without objects) before the face goes in, so the
    // rebuild keeps it.
    floorPlan.getPlan3D()->build(nullptr);
    floorPlan.getPlan3D()->addPolygonFace(corners.data(), nullptr, 4, false, -1, 51, 0, nullptr, false);
    floorPlan.getPlan3D()->invalidateViews();
    // The distance in pixels between two corners that lie 120 units apart. It grows and shrinks
    // with the zoom, so it tells whether the window was framed.
    const auto pictureWidth = [&] {
        const devTrans3& shown = view->getDevTrans3();
        return std::fabs(shown.planToDevice3(corners[1]).x - shown.planToDevice3(corners[0]).x);
    };

    struct Case {
        bool live;
        bool framed;
    };
    // The live camera comes first because it must leave the view as it is; the second round then
    // starts from the same view.
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        overview.setLive(c.live);
        // Reset to no floor, so that the 1 read after the rebuild can only have been set by it.
        overview.setCameraFloor(-1);
        scene->setConv3D(top);
        const double before = pictureWidth();
        scene->rebuildFromCamera();
        if (c.framed) {
            // The floor's picture fills the window: it was far larger.
            ASSERT_GT(before, view->getDevTrans3().getXDev() * 10.0);
            EXPECT_LE(pictureWidth(), view->getDevTrans3().getXDev() + 1.0);
            EXPECT_GT(pictureWidth(), view->getDevTrans3().getXDev() * 0.5);
        } else {
            // Exactly equal, as the view of a live camera is not worked out again.
            EXPECT_EQ(pictureWidth(), before);
            EXPECT_EQ(overview.getCameraFloor(), 1);
        }
    }
    scene->setCamera(nullptr);
    overview.detach();
}

namespace {

// A picture of one colour, so that a single pixel is enough to tell later which frame was read
// back.
wxImage filledPicture(int width, int height, unsigned char red, unsigned char green, unsigned char blue)
{
    wxImage picture(width, height);
    picture.SetRGB(wxRect(0, 0, width, height), red, green, blue);
    return picture;
}

} // namespace

TEST(AviMovieNames, TheEndingIsAddedAndCompressionBecomesQuality)
{
    struct Name {
        const char* chosen;
        const char* used;
    };
    // The ending is looked for at the very end and without regard to case. "tour.avi.old" and the
    // bare name "avi" therefore both get ".avi" added, while "X.AVI" stays as it is.
    for (const Name& c : {Name{"/tmp/walk", "/tmp/walk.avi"}, Name{"/tmp/X.AVI", "/tmp/X.AVI"},
                          Name{"/tmp/a.Avi", "/tmp/a.Avi"}, Name{"/tmp/tour.avi.old", "/tmp/tour.avi.old.avi"},
                          Name{"/tmp/avi", "/tmp/avi.avi"}}) {
        EXPECT_EQ(AviMovie::movieFileName(c.chosen), c.used);
    }
    struct Quality {
        int32_t compression;
        uint32_t quality;
    };
    // Quality is 100 less the compression, times 100: 75 gives 25 * 100 = 2500. Values outside 0
    // to 100 are clamped, so 150 gives 0 and -20 gives 10000.
    for (const Quality& c : {Quality{75, 2500}, Quality{0, 10000}, Quality{100, 0}, Quality{150, 0},
                             Quality{-20, 10000}}) {
        EXPECT_EQ(AviMovie::qualityOf(c.compression), c.quality) << c.compression;
    }
    struct Field {
        const char* text;
        bool valid;
        int32_t value;
    };
    for (const Field& c : {Field{"15", true, 15}, Field{" 30 ", true, 30}, Field{"100", true, 100},
                           Field{"0", false, 0}, Field{"101", false, 0}, Field{"1.5", false, 0}, Field{"x", false, 0},
                           Field{"", false, 0}, Field{"-3", false, 0}}) {
        // A value the function would not produce. It has to be still there after a refused text,
        // which shows that the output is left alone on failure.
        int32_t value = -7;
        EXPECT_EQ(aviOptionsDlg::readWholeNumber(c.text, 1, 100, value), c.valid) << c.text;
        EXPECT_EQ(value, c.valid ? c.value : -7) << c.text;
    }
}

TEST_F(Base3DNavigation, AWalkthroughKeepsEveryFrameAndANewSizeEndsItAsStopDoes)
{
    auto* window = open();
    ASSERT_NE(window, nullptr);
    SceneInView shown(*window, mDocument.get(), 9, true);
    ASSERT_NE(gFrameWindow, nullptr);
    wxMenuBar* bar = gFrameWindow->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->FindItem(AviMovie::kRecordWalkthrough), nullptr);
    // Sets the menu entries to the state they have for a window that can record, so that the
    // changes below come from the recording.
    CommandData::enableForWindowKind(AviMovie::kWalkthroughWindowKind);
    const std::filesystem::path folder = testing_support::makeTempFolder("walkthrough");
    const std::string path = (folder / "walk.avi").string();

    AviMovie& movie = window->getMovie();
    // A negative rate is stored as its size; a compression beyond 100 % is
    // the least quality.
    ASSERT_TRUE(movie.startRecording(path, WalkthroughOptions{-15, 150}));
    EXPECT_TRUE(movie.isRecording());
    EXPECT_FALSE(bar->IsEnabled(AviMovie::kRecordWalkthrough));
    EXPECT_TRUE(bar->IsEnabled(AviMovie::kStopRecording));
    for (const unsigned char red : {200, 100, 50}) {
        // Three frames that differ in their red, 200, 100 and 50, so the order in the finished
        // file can be checked.
        EXPECT_TRUE(movie.writeFrame(AviMovie::packedBitmap(filledPicture(6, 4, red, 10, 20)))) << int(red);
    }
    EXPECT_EQ(movie.getSamplesWritten(), 3);

    testing_support::ReportWatch watch(true);
    // The frame is 7 pixels wide where the movie began with 6. One stream holds frames of one
    // size, so the movie is closed with the three it has.
    EXPECT_FALSE(movie.writeFrame(AviMovie::packedBitmap(filledPicture(7, 4, 1, 2, 3))));
    EXPECT_FALSE(movie.isRecording());
    EXPECT_FALSE(movie.isFileOpen());
    EXPECT_TRUE(watch.added().empty()) << "a new size ends the movie without a word";
    EXPECT_TRUE(bar->IsEnabled(AviMovie::kRecordWalkthrough)) << "Record Walkthrough can be chosen again";
    EXPECT_FALSE(bar->IsEnabled(AviMovie::kStopRecording)) << "and Stop Recording no longer";
    EXPECT_FALSE(movie.writeFrame(AviMovie::packedBitmap(filledPicture(6, 4, 1, 2, 3)))) << "nothing more is written";
    movie.stop();
    // The recording has ended by itself, so this stop finds nothing to end and says so, in
    // contrast to the silent end above.
    EXPECT_EQ(watch.count(std::to_string(AviMovie::kNotRecordingError)), 1) << "stopping when idle";

    const testing_support::AviMovieRead read = testing_support::readAviMovie(path);
    ASSERT_EQ(read.failure, "");
    EXPECT_EQ(read.streamCount, 1u);
    // The rate was given as -15 and the compression as 150, which become 15 and the quality 0.
    EXPECT_EQ(read.rate, 15u);
    EXPECT_EQ(read.quality, 0u);
    EXPECT_EQ(read.name, AviMovie::kStreamName);
    ASSERT_EQ(read.frames.size(), 3u);
    EXPECT_EQ(read.width, 6);
    EXPECT_EQ(read.height, 4);
    uint8_t rgb[3];
    // Reads the last column and last row of the first frame, then the first pixel of the third.
    // Opposite corners would show rows stored with a wrong length.
    read.pixel(0, 5, 3, rgb);
    EXPECT_EQ(rgb[0], 200);
    EXPECT_EQ(rgb[1], 10);
    EXPECT_EQ(rgb[2], 20);
    read.pixel(2, 0, 0, rgb);
    EXPECT_EQ(rgb[0], 50);
    // The stream's frame is the 3D windows' client area of the frame.
    IntRect client;
    ASSERT_TRUE(gFrameWindow->getClientWindow()->getClientRect(&client));
    EXPECT_EQ(read.frame[2] - read.frame[0], client.right - client.left);
    // Four bytes for each pixel of the client area, the largest frame that a reader has to make
    // room for.
    EXPECT_EQ(read.suggestedBufferSize, uint32_t((client.right - client.left) * (client.bottom - client.top) * 4));

    // The window's own picture is a frame of the client area's size.
    ASSERT_TRUE(movie.startRecording((folder / "window.avi").string(), WalkthroughOptions{}));
    ASSERT_TRUE(movie.recordFrame(window));
    // The movie is ended before it is read, since the file gets its final name and contents when
    // it is closed.
    window->getMovie().stop();
    const testing_support::AviMovieRead captured = testing_support::readAviMovie((folder / "window.avi").string());
    ASSERT_EQ(captured.failure, "");
    int32_t width = 0;
    int32_t height = 0;
    window->getClientSize(width, height);
    EXPECT_EQ(captured.frames.size(), 1u);
    EXPECT_EQ(captured.width, width);
    EXPECT_EQ(captured.height, height);
    // The default options have a compression of 75, and (100 - 75) * 100 is 2500.
    EXPECT_EQ(captured.quality, 2500u);
}

TEST_F(Base3DNavigation, RecordWalkthroughAsksForTheFileAndTheOptions)
{
    InputGuard input;
    auto* window = open();
    ASSERT_NE(window, nullptr);
    SceneInView shown(*window, mDocument.get(), 9, true);
    const std::filesystem::path folder = testing_support::makeTempFolder("walkthrough-ask");
    std::string offered;
    // Answers the file dialog with a name that has no ending, so the test also sees that the movie
    // is written to "clip.avi". The guard puts the former hook back.
    testing_support::HookGuard<FileChooserHook> chooser(setFileChooserHook,
                                                        [&](const FileChoice& choice, std::string& path) {
                                                            offered = choice.title + "|" + choice.filter;
                                                            path = (folder / "clip").string();
                                                            return true;
                                                        });
    struct Case {
        const char* rate;
        const char* compression;
        bool ok;
        int32_t framesPerSecond;
        int32_t kept;
    };
    // A field out of range falls back to its default: compression 150 becomes 75 and rate 0
    // becomes 15. This is the dialog's rule; given to the recorder directly, 150 counts as the
    // strongest compression.
    for (const Case& c : {Case{"30", "150", true, 30, 75}, Case{"0", "40", true, 15, 40}, Case{"5", "5", false, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.compression << (c.ok ? " OK" : " Cancel"));
        std::string shownRate;
        std::string shownCompression;
        std::string title;
        bool answered = false;
        // The round with Cancel comes last, so a movie from the round before is there, and its
        // content can be compared to show that it was not touched.
        const bool hadMovie = std::filesystem::exists(folder / "clip.avi");
        const std::string before = hadMovie ? testing_support::readFile(folder / "clip.avi") : std::string();
        testing_support::WhenShown<aviOptionsDlg> drive([&](aviOptionsDlg& dialog) {
            if (answered) {
                return;
            }
            answered = true;
            title = dialog.GetTitle().utf8_string();
            // Read before the fields are changed, because the test wants to see what the dialog
            // offers.
            shownRate = dialog.getItemText(aviOptionsDlg::kFrameRateItem);
            shownCompression = dialog.getItemText(aviOptionsDlg::kCompressionItem);
            dialog.setItemString(aviOptionsDlg::kFrameRateItem, c.rate);
            dialog.setItemString(aviOptionsDlg::kCompressionItem, c.compression);
            testing_support::clickControl(dialog, c.ok ? IDOK : IDCANCEL);
        });
        command(*window, AviMovie::kRecordWalkthrough);
        EXPECT_TRUE(answered);
        EXPECT_EQ(title, "Walkthrough Options");
        EXPECT_EQ(shownRate, "15");
        // 75 is offered in the last round too, although the one before kept 40: the dialog starts
        // from its defaults and not from the last answers.
        EXPECT_EQ(shownCompression, "75");
        EXPECT_EQ(offered, "Select Movie File|AVI Files (*.AVI),*.AVI");
        EXPECT_EQ(window->getMovie().isRecording(), c.ok);
        if (!c.ok) {
            ASSERT_TRUE(hadMovie);
            EXPECT_EQ(testing_support::readFile(folder / "clip.avi"), before) << "Cancel records nothing";
            continue;
        }
        EXPECT_EQ(window->getMovie().getFileName(), (folder / "clip.avi").string());
        EXPECT_EQ(window->getMovie().getFramesPerSecond(), c.framesPerSecond);
        EXPECT_EQ(window->getMovie().getCompression(), c.kept);
        // Stopping completes the file, which is then read back to compare its rate and quality
        // with what the dialog accepted.
        command(*window, AviMovie::kStopRecording);
        EXPECT_FALSE(window->getMovie().isRecording());
        const testing_support::AviMovieRead read = testing_support::readAviMovie((folder / "clip.avi").string());
        ASSERT_EQ(read.failure, "");
        EXPECT_EQ(read.rate, uint32_t(c.framesPerSecond));
        EXPECT_EQ(read.quality, AviMovie::qualityOf(c.kept));
    }
}

TEST_F(Base3DNavigation, AMovieThatCannotBeCompletedIsReportedAndTheEarlierOneStays)
{
    auto* window = open();
    ASSERT_NE(window, nullptr);
    SceneInView shown(*window, mDocument.get(), 9, true);
    struct Case {
        const char* what;
        // The largest file size allowed while frames are written; 0 stands for no limit, used in
        // the rows where a later step fails.
        rlim_t cap;
        std::optional<FileStep> failing;
    };
    for (const Case& c : {Case{"a frame written", 2000, std::nullopt}, Case{"flush", 0, FileStep::sync},
                          Case{"close", 0, FileStep::close}, Case{"rename", 0, FileStep::rename}}) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path folder = testing_support::makeTempFolder("walkthrough-fails");
        const std::filesystem::path path = folder / "walk.avi";
        testing_support::writeFile(path, "an earlier movie");
        // An empty optional equals no step, so the first row has no failing step and depends on
        // the size limit alone.
        testing_support::HookGuard<FileStepFault> fault(
            setFileStepFault, [&](FileStep step, const std::string&) { return c.failing == step; });
        AviMovie& movie = window->getMovie();
        ASSERT_TRUE(movie.startRecording(path.string(), WalkthroughOptions{}));
        testing_support::ReportWatch watch;
        {
            // The limit lasts for this block only, so that it does not get in the way of the
            // checks and files that follow.
            std::optional<testing_support::FileSizeCap> cap;
            if (c.cap > 0) {
                cap.emplace(c.cap);
            }
            for (int i = 0; i < 3 && movie.isRecording(); ++i) {
                movie.writeFrame(AviMovie::packedBitmap(filledPicture(20, 20, 9, 9, 9)));
            }
        }
        if (c.cap > 0) {
            EXPECT_FALSE(movie.isRecording()) << "the failed frame ends the recording";
            // The first frame still fits below 2000 bytes and the second does not, so one sample
            // is counted and the loop ends before its third turn.
            EXPECT_EQ(movie.getSamplesWritten(), 1);
        } else {
            // Failures in flushing, closing or renaming do not show while frames are written; they
            // come up when stop() completes the file.
            EXPECT_TRUE(movie.isRecording());
            movie.stop();
        }
        EXPECT_EQ(watch.countCode(AviMovie::kRecordingFailedMessage), 1);
        EXPECT_FALSE(movie.isFileOpen());
        EXPECT_EQ(testing_support::readFile(path), "an earlier movie");
        // One entry in the folder, the earlier movie: whatever was written for the failed one has
        // been removed.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    }
}
