// The progress dialogs on screen (under Xvfb): shown once and only after
// their delay, throttled, cancelled by the user and heard by the operation,
// and pumping the toolkit's events while input for other windows is dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "common/ManualClock.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/ElapsedTimeProgressDlg.h"
#include "dialogs/progressDlg.h"
#include "error/VixException.h"

namespace {

using testing_support::ManualClock;

// The id the dialogs get for their title; the first test expects it to come out as "Reading File".
constexpr int16_t kReadingFile = 8810;

// The toolkit has to be up before a test makes a window, so SetUp sees to it each time. The
// dialogs share one piece of state, the progress dialog now shown, so a test has to let go of its
// dialog before another can show.
class ProgressDialogTest : public testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }
};

// Updates the dialog until the condition holds or the real time is up, as
// an operation's loop does.
bool updateUntil(const std::function<void()>& update, const std::function<bool()>& done, int milliseconds)
{
    // Real time, not the ManualClock, so the limit also ends the loop in a test whose own clock
    // stands still.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The condition is tested before the limit and before the first update: if it already holds,
    // the answer is true and update is not called.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        update();
        // The pause keeps the loop from spinning. It handles no events itself, so those reach the
        // windows through update alone.
        wxMilliSleep(5);
    }
    return true;
}

// The marker text keeps an item that is not there apart from one whose label is empty.
std::string textOf(progressDlg& dialog, int32_t itemId)
{
    wxWindow* item = dialog.FindWindow(itemId);
    return item != nullptr ? item->GetLabel().ToStdString() : std::string("<missing>");
}

// -1 means that there is no such item or that it is no gauge, as a gauge's own values start at 0.
int gaugeValue(progressDlg& dialog, int32_t itemId)
{
    auto* gauge = wxDynamicCast(dialog.FindWindow(itemId), wxGauge);
    return gauge != nullptr ? gauge->GetValue() : -1;
}

} // namespace

TEST_F(ProgressDialogTest, AnElapsedTimeDialogShowsOnlyAfterItsDelayWithoutCancel)
{
    // Made before the dialog, so it is destroyed after it and is there for as long as the dialog
    // reads the time.
    ManualClock clock;
    ElapsedTimeProgressDlg dialog(nullptr, kReadingFile, 0, 124, 3000);
    dialog.setMessage("house.plan");
    for (int step = 1; step <= 11; ++step) {
        // 260 ms is just over the 250 ms throttle, so each of the eleven values is taken, while
        // their sum of 2,860 ms stays under the delay of 3,000.
        clock.advance(260);
        EXPECT_TRUE(dialog.setValue(step * 10));
    }
    // 2,860 ms: the work could have ended here without a dialog.
    EXPECT_FALSE(dialog.isShownYet());
    EXPECT_FALSE(dialog.IsShown());
    // A dialog still waiting for its delay does not count as the one shown.
    EXPECT_EQ(progressDlg::getShownProgress(), nullptr);
    EXPECT_EQ(dialog.getProgress(), 89); // 110 of 124, rounded
    // The clock now stands at 2,860 + 1,540 = 4,400 ms. That is past the delay, and 4.4 seconds
    // rounds down to the 4 in the status; 62 of 124 puts the bar at 50.
    clock.advance(1540);
    EXPECT_TRUE(dialog.setValue(62));
    ASSERT_TRUE(dialog.IsShown());
    EXPECT_EQ(progressDlg::getShownProgress(), &dialog);
    EXPECT_EQ(dialog.GetTitle(), "Reading File");
    EXPECT_EQ(textOf(dialog, progressDlg::kMessageItem), "house.plan");
    EXPECT_EQ(textOf(dialog, progressDlg::kStatusItem), "Elapsed Time: 4 seconds");
    EXPECT_EQ(gaugeValue(dialog, progressDlg::kBarItem), 50);
    ASSERT_NE(dialog.FindWindow(IDCANCEL), nullptr);
    // The button exists but stays hidden, as this kind of dialog takes no Cancel unless told to.
    EXPECT_FALSE(dialog.FindWindow(IDCANCEL)->IsShown());
    EXPECT_FALSE(dialog.isCancelAccepted());
    // Half a second rounds up.
    clock.advance(100);
    // The time is now 4,500 ms, so 5 seconds are shown. Only 100 ms have passed since the last
    // update, which means a message refreshes the status without waiting for the throttle.
    dialog.setMessage("house.plan");
    EXPECT_EQ(textOf(dialog, progressDlg::kStatusItem), "Elapsed Time: 5 seconds");
}

TEST_F(ProgressDialogTest, ElapsedTimeUpdatesAreThrottledAndAdvanceGoesRound)
{
    ManualClock clock;
    ElapsedTimeProgressDlg dialog(nullptr, -1, 0, 100, 3000);
    // Until a message is set it reads as a single blank, not as an empty text.
    EXPECT_EQ(dialog.getMessage(), " ");
    clock.advance(250);
    dialog.setValue(40); // exactly 250 ms: still too soon
    EXPECT_EQ(dialog.getProgress(), 0);
    // At 251 ms the throttle opens, as more than 250 ms must have passed.
    clock.advance(1);
    // The first call, with 41, is taken and starts a new wait. The other nine follow 20 to 180 ms
    // later and are passed over, so the position stays at 41.
    for (int call = 0; call < 10; ++call) {
        dialog.setValue(41 + call);
        clock.advance(20);
    }
    EXPECT_EQ(dialog.getProgress(), 41);

    struct Case {
        double amount;
        int32_t position;
    };
    // Each row goes on from the one before: 41 + 30 = 71; 71 + 30 = 101 goes round to 1; 1 + 98.6
    // = 99.6 rounds to 100, which is kept; 100 + 25 = 125 goes round to 25. The order of the rows
    // therefore matters.
    const Case cases[] = {{30, 71}, {30, 1}, {98.6, 100}, {25, 25}};
    for (const Case& c : cases) {
        // Without this step the throttle would swallow the advance.
        clock.advance(251);
        dialog.advance(c.amount);
        EXPECT_EQ(dialog.getProgress(), c.position) << c.amount;
    }
}

TEST_F(ProgressDialogTest, ASecondDialogNeverShowsButStillPumps)
{
    std::unique_ptr<progressDlg> first(createProgressDialog(nullptr, kReadingFile, 0));
    ASSERT_TRUE(first->IsShown());
    std::unique_ptr<progressDlg> second(new progressDlg(nullptr, kReadingFile, 0));
    // 0 reports that the dialog was not shown, because the first one holds the screen.
    EXPECT_EQ(second->show(), 0);
    EXPECT_FALSE(second->IsShown());
    EXPECT_EQ(progressDlg::getShownProgress(), first.get());

    bool ran = false;
    // The call waits in the event queue, so it runs inside setProgress below only if that update
    // handles events.
    wxTheApp->CallAfter([&] { ran = true; });
    EXPECT_TRUE(second->setProgress(30));
    EXPECT_TRUE(ran) << "the hidden dialog's update did not let the waiting events through";
    EXPECT_EQ(second->getProgress(), 30);

    // Destroying the shown dialog gives up its place, and the second one can then be shown after
    // all.
    first.reset();
    EXPECT_EQ(progressDlg::getShownProgress(), nullptr);
    EXPECT_EQ(second->show(), 1);
    EXPECT_EQ(progressDlg::getShownProgress(), second.get());
}

TEST_F(ProgressDialogTest, ACancelClickStopsEveryUpdateAndThrows)
{
    std::unique_ptr<progressDlg2> dialog(createProgressDialog2(nullptr, kReadingFile, 0));
    ASSERT_TRUE(dialog->IsShown());
    // The second layout: the first bar above the status, the second below.
    const auto top = [&](int32_t id) { return dialog->FindWindow(id)->GetPosition().y; };
    EXPECT_LT(top(progressDlg::kMessageItem), top(progressDlg::kBarItem));
    EXPECT_LT(top(progressDlg::kBarItem), top(progressDlg::kStatusItem));
    EXPECT_LT(top(progressDlg::kStatusItem), top(progressDlg::kSecondBarItem));

    // With a range of 4 the first bar counts steps, not percent: two statuses that each advance it
    // leave it at 2.
    dialog->setRange(4);
    EXPECT_TRUE(dialog->setStatus("walls", true));
    EXPECT_TRUE(dialog->setStatus("floors", true));
    EXPECT_EQ(dialog->getProgress(), 2);
    EXPECT_EQ(gaugeValue(*dialog, progressDlg::kBarItem), 2);
    // The second bar moves on by 15 from 0, while the first bar and the step count stay as they
    // are.
    EXPECT_TRUE(dialog->setStatusAndAdvanceSecond(15, "rooms"));
    EXPECT_EQ(dialog->getSecondProgress(), 15);
    EXPECT_EQ(textOf(*dialog, progressDlg::kStatusItem), "rooms");

    // The user clicks Cancel while the operation runs: only the updates
    // let the click through.
    wxUIActionSimulator user;
    // The pointer is moved and clicked by hand at the middle of the button, so that the click is
    // still waiting when the updates begin.
    const wxRect cancel = dialog->FindWindow(IDCANCEL)->GetScreenRect();
    user.MouseMove(cancel.GetLeft() + cancel.GetWidth() / 2, cancel.GetTop() + cancel.GetHeight() / 2);
    user.MouseClick();
    int percent = 20;
    // The remainder keeps the second bar within 0 to 99 however many updates it takes; the loop
    // gives up after three seconds.
    EXPECT_TRUE(updateUntil([&] { dialog->setSecondProgress(percent++ % 100); }, [&] { return dialog->isCancelled(); },
                            3000));
    EXPECT_TRUE(dialog->IsShown()) << "Cancel closed the dialog";

    // How far the second bar got depends on when the click was heard, so the values are noted here
    // instead of being fixed numbers.
    const int32_t first = dialog->getProgress();
    const int32_t second = dialog->getSecondProgress();
    // After a cancel each kind of update answers false and changes nothing: the bars, the step
    // count of 2 and the status "rooms" all stay.
    EXPECT_FALSE(dialog->setProgress(90));
    EXPECT_FALSE(dialog->setSecondProgress(90));
    EXPECT_FALSE(dialog->setBothProgress(90, 90));
    EXPECT_FALSE(dialog->setStatus("roofs", true));
    EXPECT_FALSE(dialog->setStatusAndAdvanceSecond(5, "roofs"));
    EXPECT_EQ(dialog->getProgress(), first);
    EXPECT_EQ(dialog->getSecondProgress(), second);
    EXPECT_EQ(dialog->getStepCount(), 2);
    EXPECT_EQ(dialog->getStatusText(), "rooms");
    // Caught by hand rather than with EXPECT_THROW, so that the code can be checked too: a cancel
    // has to be told apart from other errors of the same type.
    try {
        dialog->checkCancel();
        ADD_FAILURE() << "checkCancel did not throw";
    } catch (const VixException& cancelled) {
        EXPECT_EQ(cancelled.getCode(), kVixCancelled);
    }
}

TEST_F(ProgressDialogTest, ADisabledCancelIsNotHeard)
{
    std::unique_ptr<progressDlg> dialog(createProgressDialog(nullptr, kReadingFile, 0));
    dialog->disableCancel();
    EXPECT_FALSE(dialog->FindWindow(IDCANCEL)->IsShown());
    // A hidden button cannot be clicked with the mouse, so the event is made by hand. ProcessEvent
    // handles it at once, and no update is needed for it to be heard.
    wxCommandEvent click(wxEVT_BUTTON, IDCANCEL);
    click.SetEventObject(dialog->FindWindow(IDCANCEL));
    dialog->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(dialog->isCancelled());
    EXPECT_NO_THROW(dialog->checkCancel());
    EXPECT_TRUE(dialog->setProgress(10));
}

TEST_F(ProgressDialogTest, InputForOtherWindowsIsDroppedWhileTimersRun)
{
    // The toolkit owns the frame and its button, so the frame ends with Destroy and not with
    // delete. Its place on the screen keeps it clear of the dialog, which is checked below.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Plan", wxPoint(800, 700), wxSize(220, 140));
    auto* button = new wxButton(frame, wxID_ANY, "Plan window");
    int clicks = 0;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    frame->Show();
    dialog_driving::settle(200);
    wxUIActionSimulator user;
    // Without a progress dialog the click arrives.
    dialog_driving::clickOn(user, button);
    // This first click shows that the button can be reached, so a missing second click is due to
    // the dialog. It also leaves the pointer over the button.
    ASSERT_TRUE(testing_support::pumpEventsUntil([&] { return clicks == 1; }, 2000));

    std::unique_ptr<progressDlg> dialog(createProgressDialog(nullptr, kReadingFile, 0));
    ASSERT_FALSE(dialog->GetScreenRect().Intersects(frame->GetScreenRect()));
    int ticks = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++ticks; });
    timer.Start(20);
    // No move is needed, as the pointer still rests on the button of the plan window.
    user.MouseClick();
    int percent = 0;
    // The condition is never true, so the updates run for the full 400 ms and the result says
    // nothing.
    updateUntil([&] { dialog->setProgress(percent++ % 100); }, [] { return false; }, 400);
    timer.Stop();
    EXPECT_GT(ticks, 0) << "the updates did not let the timer run";
    // The frame stays enabled, so its input is kept out in some other way than by disabling the
    // window.
    EXPECT_TRUE(frame->IsEnabled());
    // The dialog goes first and events are handled once more: a click that had merely been held
    // back would arrive now and make the count 2.
    dialog.reset();
    dialog_driving::settle(200);
    EXPECT_EQ(clicks, 1) << "a click aimed at another window went through while the dialog pumped";
    // A destroyed frame is deleted later, when events are handled. Settling here lets that happen
    // while clicks, which its handler refers to, still exists.
    frame->Destroy();
    dialog_driving::settle();
}

TEST_F(ProgressDialogTest, AnElapsedTimeDialogAllowedToCancelKeepsItsButton)
{
    ManualClock clock;
    ElapsedTimeProgressDlg dialog(nullptr, kReadingFile, 0, 100, 500);
    // Set while the dialog is still waiting for its delay, so the button is there from the moment
    // it appears.
    dialog.setCancelAllowed(true);
    clock.advance(501);
    EXPECT_TRUE(dialog.setValue(20));
    ASSERT_TRUE(dialog.IsShown());
    EXPECT_TRUE(dialog.FindWindow(IDCANCEL)->IsShown());
    wxCommandEvent click(wxEVT_BUTTON, IDCANCEL);
    click.SetEventObject(dialog.FindWindow(IDCANCEL));
    dialog.GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(dialog.isCancelled());
    // Past the throttle again, so the value 80 is refused because of the cancel and not because it
    // came too soon.
    clock.advance(251);
    EXPECT_FALSE(dialog.setValue(80));
    EXPECT_EQ(dialog.getProgress(), 20);
    EXPECT_FALSE(dialog.advance(10));
}

// The progress display the model's long work asks for (removing hidden
// lines, reading a file) is a dialog only where a top-level window can own
// it: without one nothing is made, and the work runs as with nothing shown.
TEST_F(ProgressDialogTest, TheModelsProgressDisplayIsADialogOnlyWhileATopLevelWindowIsOpen)
{
    // Lets frames destroyed by earlier tests really go, since one left over would count as an
    // owner.
    dialog_driving::settle();
    ASSERT_EQ(wxTheApp->GetTopWindow(), nullptr) << "a window of an earlier test is still open";
    EXPECT_EQ(makeProgressShow(kReadingFile, 100.0, 0), nullptr);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Plan", wxPoint(800, 700), wxSize(220, 140));
    frame->Show();
    dialog_driving::settle(200);
    std::unique_ptr<ProgressShow> shown = makeProgressShow(kReadingFile, 100.0, 0);
    EXPECT_NE(dynamic_cast<ElapsedTimeProgressDlg*>(shown.get()), nullptr);
    // The display is given up before the frame it stands over is destroyed.
    shown.reset();
    frame->Destroy();
    dialog_driving::settle();
}

// The two-bar display of a build in stages (the terrain's) follows the same
// rule: without a top-level window no dialog is made, and the build reports
// to a display that shows nothing and is never cancelled.
TEST_F(ProgressDialogTest, TheBuildsTwoBarDisplayIsADialogOnlyWhileATopLevelWindowIsOpen)
{
    dialog_driving::settle();
    ASSERT_EQ(wxTheApp->GetTopWindow(), nullptr) << "a window of an earlier test is still open";
    {
        // Unlike makeProgressShow, this gives an object even without a window, so a build can
        // report to it without testing for null. The braces end it before the frame is opened.
        std::unique_ptr<BuildProgress> unshown = makeBuildProgress(kReadingFile);
        ASSERT_NE(unshown, nullptr) << "a build always has a display to report to";
        EXPECT_EQ(dynamic_cast<progressDlg*>(unshown.get()), nullptr) << "a dialog with no window to stand over";
        // The cast above tells only that the display is no progress dialog; the empty list shows
        // that no other top-level window was made either.
        EXPECT_TRUE(wxTopLevelWindows.IsEmpty()) << "a window was made";
        EXPECT_TRUE(unshown->setBothProgress(50, 20));
        EXPECT_FALSE(unshown->isCancelled());
    }

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Plan", wxPoint(800, 700), wxSize(220, 140));
    frame->Show();
    dialog_driving::settle(200);
    std::unique_ptr<BuildProgress> shown = makeBuildProgress(kReadingFile);
    // A plain look at the object that shown owns; it is valid until the reset below.
    auto* dialog = dynamic_cast<progressDlg2*>(shown.get());
    EXPECT_NE(dialog, nullptr);
    // A test for null instead of an ASSERT, which would leave the test here and skip the clean-up,
    // so the frame would stay open for the tests that follow.
    if (dialog != nullptr) {
        EXPECT_TRUE(dialog->IsShown());
    }
    shown.reset();
    frame->Destroy();
    dialog_driving::settle();
}
