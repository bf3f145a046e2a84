// Navigation of 3D windows: an orbit drag released quickly enough after a
// wide enough move flings the camera into a spin, which takes one step after
// every paint and stops at a key, the wheel, another command or when the
// window is left; Start Camera Spin alternates its direction; the cancel
// check of long operations sees Escape, and during a spin only stops it.
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <wx/defs.h>

#include "PlanWindowSupport.h"
#include "app/Base3DWindow.h"
#include "common/ManualClock.h"
#include "common/InputGuard.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "edit/EditInfo.h"
#include "edit/mouseEvent.h"
#include "foundation/devTrans3.h"
#include "shell/TovelView.h"
#include "host/QueuedInput.h"
#include "shell/PrefMgr.h"

using planwin_test::FrameGuard;
using planwin_test::makeDocumentWithSettings;
using testing_support::ManualClock;

using testing_support::InputGuard;

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// A 3D window whose camera moves for every command: what it was asked.
class RecordingWindow : public Base3DWindow {
public:
    using Base3DWindow::Base3DWindow;
    bool moveCamera(int32_t command, double amount) override
    {
        moves.emplace_back(command, amount);
        return true;
    }
    void afterCameraChange() override { ++cameraChanges; }
    std::vector<std::pair<int32_t, double>> moves;
    int cameraChanges = 0;
};

mouseEvent at(int32_t x, int32_t y)
{
    mouseEvent event;
    event.x = x;
    event.y = y;
    event.button = kMouseLeft;
    event.leftButton = true;
    return event;
}


class Base3DNavigation : public ::testing::Test {
protected:
    RecordingWindow* open()
    {
        auto* window = new RecordingWindow(mDocument->getFloorPlan(1), mDocument);
        if (!window->create(kPlanWindowKind, std::string())) {
            return nullptr;
        }
        testing_support::pumpEventsUntil([] { return false; }, 100);
        return window;
    }
    static int32_t command(mdiWindow& window, int32_t id)
    {
        return window.windowProc(wm::kCommand, static_cast<uint32_t>(id), 0);
    }

    testing_support::PreferencesGuard mPreferences;
    FrameGuard mFrame;
    std::shared_ptr<Document> mDocument = makeDocumentWithSettings();
};

} // namespace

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
        ManualClock clock;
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
            EXPECT_DOUBLE_EQ(window->moves[0].second, std::abs(c.dx) * 0.25 * kDegree);
        }
        window->moves.clear();
        clock.advance(static_cast<uint32_t>(c.delay));
        EXPECT_TRUE(window->onLeftButtonUp(at(300 + c.dx, 200)));
        EXPECT_FALSE(window->isNavigationDragActive());
        EXPECT_EQ(window->isSpinning(), c.spins);
        EXPECT_EQ(window->getSpinCommand(), c.command);
        if (c.spins) {
            EXPECT_DOUBLE_EQ(window->getSpinAmount(), -std::abs(c.dx * 0.25 * kDegree));
            // One step after each paint.
            window->onAfterPaint();
            window->onAfterPaint();
            ASSERT_EQ(window->moves.size(), 2u);
            EXPECT_EQ(window->moves[1].first, c.command);
            EXPECT_DOUBLE_EQ(window->moves[1].second, window->getSpinAmount());
            EXPECT_FALSE(window->usesDrawCache()) << "not while spinning";
            window->stopSpin();
        } else {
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
    EXPECT_EQ(window->getSpinAmount(), kLargest);
    // The first step is the spin command itself.
    ASSERT_EQ(window->moves.size(), 1u);
    EXPECT_EQ(window->moves[0], std::make_pair(Base3DWindow::kSpinLeft, kLargest));
    EXPECT_EQ(command(*window, Base3DWindow::kStartCameraSpin), 1);
    EXPECT_EQ(window->getSpinCommand(), Base3DWindow::kSpinRight) << "twice reverses";
    EXPECT_EQ(command(*window, Base3DWindow::kStartCameraSpin), 1);
    EXPECT_EQ(window->getSpinCommand(), Base3DWindow::kSpinLeft);
    // The spin steps themselves keep it going.
    command(*window, Base3DWindow::kSpinRight);
    EXPECT_TRUE(window->isSpinning());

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
        window->moves.clear();
        window->onAfterPaint();
        EXPECT_TRUE(window->moves.empty()) << "no step after the spin stopped";
    }
    // The arrow keys' movement is remembered.
    for (const auto& [id, arrowMode] : {std::pair{20188, 2}, std::pair{20189, 7}, std::pair{20190, 4},
                                        std::pair{20187, 0}}) {
        EXPECT_EQ(command(*window, id), 1);
        EXPECT_EQ(getPrefMgr().getInt(183), arrowMode) << id;
    }
    // A camera command moves the camera by its own step.
    window->moves.clear();
    command(*window, 488);
    ASSERT_EQ(window->moves.size(), 1u);
    EXPECT_EQ(window->moves[0], std::make_pair(488, kLargest));
    EXPECT_GE(window->cameraChanges, 1);
}

TEST_F(Base3DNavigation, TheCancelCheckSeesEscapeAndDuringASpinOnlyStopsIt)
{
    RecordingWindow* window = open();
    ASSERT_NE(window, nullptr);
    InputGuard input;
    EXPECT_FALSE(window->isCancelRequested());
    // A queued Escape cancels and is taken from the queue.
    host::postInput({host::InputKind::KeyDown, WXK_ESCAPE});
    EXPECT_TRUE(window->isCancelRequested());
    EXPECT_EQ(host::queuedInputCount(), 0u);
    // Behind 19 other key presses it is still seen, behind 20 no longer.
    for (const int others : {19, 20}) {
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
    host::setKeyHeldSource(&InputGuard::escapeHeld);
    EXPECT_TRUE(window->isCancelRequested());
    // During a spin it ends the spin, not the operation.
    command(*window, Base3DWindow::kStartCameraSpin);
    ASSERT_TRUE(window->isSpinning());
    EXPECT_FALSE(window->isCancelRequested());
    EXPECT_FALSE(window->isSpinning());
}

TEST_F(Base3DNavigation, PanDollyAndTiltDragsGatherSmallMovesUntilAThreshold)
{
    RecordingWindow* window = open();
    ASSERT_NE(window, nullptr);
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
        window->moves.clear();
        EXPECT_TRUE(window->onMouseMove(at(300 + c.smallDx, 200 + c.smallDy)));
        EXPECT_TRUE(window->moves.empty()) << "below the threshold";
        EXPECT_TRUE(window->onMouseMove(at(300 + c.dx, 200 + c.dy)));
        ASSERT_EQ(window->moves.size(), 2u);
        EXPECT_EQ(window->moves[0].first, c.first.first);
        EXPECT_NEAR(window->moves[0].second, c.first.second, 1e-12);
        EXPECT_EQ(window->moves[1].first, c.second.first);
        EXPECT_NEAR(window->moves[1].second, c.second.second, 1e-12);
        // The step starts the next from here.
        window->moves.clear();
        EXPECT_TRUE(window->onMouseMove(at(300 + c.dx + c.smallDx, 200 + c.dy + c.smallDy)));
        EXPECT_TRUE(window->moves.empty());
        EXPECT_TRUE(window->onLeftButtonUp(at(300 + c.dx, 200 + c.dy)));
        EXPECT_FALSE(window->isSpinning()) << "only an orbit flings";
    }
}

TEST_F(Base3DNavigation, ANewSizeCarriesTheThreeDViewAndSliversAreIgnored)
{
    RecordingWindow* window = open();
    ASSERT_NE(window, nullptr);
    devTrans3& view3D = window->getViewPtr()->getDevTrans3();
    ASSERT_GT(view3D.getXDev(), 0.0);
    struct Case {
        int32_t width, height;
        double xDev, yDev;
    };
    for (const Case& c : {Case{640, 480, 640, 480}, Case{1, 300, 640, 480}, Case{300, 1, 640, 480},
                          Case{2, 2, 2, 2}, Case{500, 400, 500, 400}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        window->onSize(c.width, c.height);
        EXPECT_EQ(view3D.getXDev(), c.xDev);
        EXPECT_EQ(view3D.getYDev(), c.yDev);
    }
}
