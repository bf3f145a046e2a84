#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/uiaction.h>

#include "FrameTestSupport.h"
#include "PlanWindowSupport.h"
#include "app/AcceleratorTables.h"
#include "app/FloorPlanWindow.h"
#include "app/FloorPlanWindowClass.h"
#include "app/mdiWindow.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "host/SystemMessageBox.h"
#include "shell/TovelView.h"

using testing_support::OpenFrame;
using testing_support::pumpEventsUntil;

TEST(FrameWindow, OpensAtItsStoredPlaceAndGoesAwayWhenClosed)
{
    OpenFrame frame;
    ASSERT_NE(frame.get(), nullptr);
    EXPECT_EQ(gFrameWindow, frame.get());
    EXPECT_EQ(frame->GetTitle(), "Olvaro 9.0");
    EXPECT_EQ(frame->GetId(), kFrameWindowId);
    EXPECT_EQ(frame->GetMinSize(), wxSize(kFrameMinWidth, kFrameMinHeight));
    EXPECT_EQ(frame->GetPosition(), wxPoint(150, 160));
    EXPECT_EQ(frame->GetSize(), wxSize(700, 500));

    EXPECT_TRUE(frame->Close());
    EXPECT_TRUE(pumpEventsUntil([] { return gFrameWindow == nullptr; }));
}

namespace {

// A plan view window that says whether it needs the screen, as a render
// window does, and runs a piece of work while it paints.
class ScreenWindow : public mdiWindow {
public:
    explicit ScreenWindow(bool needsScreen, std::function<void()> whilePainting = {})
        : mdiWindow(nullptr, planwin_test::makeDocument(), nullptr, 0), mNeedsScreen(needsScreen),
          mWhilePainting(std::move(whilePainting))
    {
        getViewPtr()->setOpen(true);
        getViewPtr()->setViewType(1);
    }
    bool blocksScreenSaver() const override { return mNeedsScreen; }
    void draw(windContext&, const WindowRect&) override
    {
        if (mWhilePainting) {
            mWhilePainting();
        }
    }

private:
    bool mNeedsScreen;
    std::function<void()> mWhilePainting;
};

} // namespace

// The screen saver runs while only plain views are open; a window that needs
// the screen holds it off until that window closes, and only changes are
// passed on.
TEST(FrameWindow, TheScreenSaverRunsUnlessARenderWindowIsOpen)
{
    planwin_test::FrameGuard frame;
    std::vector<bool> holds;
    testing_support::HookGuard<ScreenSaverHold> hold(setScreenSaverHold, [&](bool on) { holds.push_back(on); });
    auto* plain = new ScreenWindow(false);
    ASSERT_TRUE(plain->create(1, "Plain"));
    pumpEventsUntil([] { return false; }, 300);
    EXPECT_FALSE(frame.frame()->refusesScreenSaver());
    EXPECT_TRUE(holds.empty());

    auto* render = new ScreenWindow(true);
    ASSERT_TRUE(render->create(1, "Render"));
    EXPECT_TRUE(frame.frame()->refusesScreenSaver());
    EXPECT_TRUE(pumpEventsUntil([&] { return !holds.empty(); }, 3000));
    pumpEventsUntil([] { return false; }, 300);
    EXPECT_EQ(holds, std::vector<bool>{true});

    render->getNativeFrame()->Destroy();
    EXPECT_TRUE(pumpEventsUntil([&] { return holds.size() == 2; }, 3000));
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));
    EXPECT_FALSE(frame.frame()->refusesScreenSaver());
}

// A message box asked for while the front window paints would stop the
// paint half done: it is reported instead and answers Cancel; outside the
// paint the box is shown.
TEST(FrameWindow, AMessageBoxWhileTheFrontWindowPaintsIsReportedAndAnswersCancel)
{
    planwin_test::FrameGuard frame;
    int shown = 0;
    testing_support::HookGuard answerer(host::setMessageBoxAnswerer, [&](const host::MessageBoxRequest&) {
        ++shown;
        return host::kIdYes;
    });
    std::vector<int> answers;
    auto* window = new ScreenWindow(false, [&] {
        answers.push_back(gFrameWindow->messageBox("Go on?", "Question", 2, false));
    });
    ASSERT_TRUE(window->create(1, "Painting"));
    setFrontView(window->getViewPtr());
    testing_support::ReportWatch watch;
    planwin_test::repaint(*window, 300);
    ASSERT_TRUE(pumpEventsUntil([&] { return !answers.empty(); }, 3000));
    for (int answer : answers) {
        EXPECT_EQ(answer, host::kIdCancel);
    }
    EXPECT_EQ(watch.countCode(272032143), static_cast<int>(answers.size()));
    EXPECT_EQ(shown, 0);

    EXPECT_EQ(gFrameWindow->messageBox("Go on?", "Question", 2, false), host::kIdYes);
    EXPECT_EQ(shown, 1);
}

// Ctrl+Tab and Ctrl+Shift+Tab typed in a plan switch windows through the
// frame's table (GTK's menus take no Tab key, so the menu items cannot), and
// a Tab key the table does not hold does nothing.
TEST(FrameWindow, ControlTabSwitchesPlanWindowsWhileAPlanHasTheKeyboard)
{
    planwin_test::FrameGuard frame;
    testing_support::KeyStateGuard keys;
    const auto firstDocument = planwin_test::makeDocument();
    const auto secondDocument = planwin_test::makeDocument();
    FloorPlanWindow* first = createFloorPlanWindow(firstDocument->getFloorPlan(1), firstDocument, "First");
    FloorPlanWindow* second = createFloorPlanWindow(secondDocument->getFloorPlan(1), secondDocument, "Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const auto typeInto = [&](mdiWindow* window, int modifiers) {
        window->getNativeFrame()->Activate();
        pumpEventsUntil([&] { return getActiveChildWindow() == window; }, 3000);
        window->getCanvas()->SetFocus();
        pumpEventsUntil([&] { return wxWindow::FindFocus() == window->getCanvas(); }, 3000);
        wxUIActionSimulator().Char(WXK_TAB, modifiers);
    };
    frame.frame()->setAcceleratorTable(
        AcceleratorTable({{kAccelCtrl, WXK_TAB, 4004}, {kAccelCtrl | kAccelShift, WXK_TAB, 4006}}));
    typeInto(first, wxMOD_CONTROL);
    EXPECT_TRUE(pumpEventsUntil([&] { return getActiveChildWindow() == second; }, 3000));
    typeInto(second, wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(pumpEventsUntil([&] { return getActiveChildWindow() == first; }, 3000));

    frame.frame()->setAcceleratorTable(AcceleratorTable({{kAccelCtrl | kAccelShift, WXK_TAB, 4006}}));
    typeInto(first, wxMOD_CONTROL);
    pumpEventsUntil([] { return false; }, 300);
    EXPECT_EQ(getActiveChildWindow(), first);
}
