// The child window procedure: its button filter, double clicks, the wheel and
// scroll rule, the scrolling keys, the size display, the view table and the
// reports of what handlers throw. The windows here have no native window.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlanWindowSupport.h"
#include "shell/StatusText.h"
#include "shell/TovelView.h"
#include "app/mdiWindow.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "host/KeyState.h"

using testing_support::HookGuard;
using testing_support::KeyStateGuard;
using testing_support::ReportWatch;
using testing_support::VariableGuard;

namespace {

// A child window that records which operations the window procedure called.
class MdiWindowRecordingWindow : public mdiWindow {
public:
    MdiWindowRecordingWindow()
        : mdiWindow(nullptr, planwin_test::makeDocument(), nullptr, 0)
    {
        // Valid without a native window, a plan view.
        getViewPtr()->setOpen(true);
        getViewPtr()->setViewType(1);
    }

    bool onLeftButtonDown(const mouseEvent& e) override { return note("down L", e); }
    bool onRightButtonDown(const mouseEvent& e) override { return note("down R", e); }
    bool onX1ButtonDown(const mouseEvent& e) override { return note("down X1", e); }
    bool onLeftButtonUp(const mouseEvent& e) override { return note("up L", e); }
    bool onRightButtonUp(const mouseEvent& e) override { return note("up R", e); }
    bool onLeftDoubleClick(const mouseEvent& e) override
    {
        note("double", e);
        return mdiWindow::onLeftDoubleClick(e);
    }
    bool onDoubleClickRelease(const mouseEvent& e) override { return note("double up", e); }
    void cancelDrag(bool) override
    {
        mLog.push_back("cancel");
        gSwallowNextRelease = true;
    }
    void onScroll(uint32_t code, uint32_t, uint32_t message) override
    {
        if (mThrowInScroll) {
            throw std::runtime_error("scroll failed");
        }
        mLog.push_back((message == wm::kHScroll ? "hscroll " : "vscroll ") + std::to_string(code));
    }
    int32_t onOtherMessage(uint32_t message, uint32_t, int32_t) override
    {
        mLog.push_back("other " + std::to_string(message));
        return 1;
    }

    bool mThrowInScroll = false;
    std::vector<std::string> mLog;
    std::vector<mouseEvent> mEvents;

protected:
    bool getFrameBorder(int32_t& width, int32_t& height) const override
    {
        width = 16;
        height = 39;
        return true;
    }

private:
    bool note(const std::string& what, const mouseEvent& e)
    {
        mLog.push_back(what);
        mEvents.push_back(e);
        return true;
    }
};

uint64_t gClockNow = 0;
uint64_t testClock()
{
    return gClockNow;
}

class MdiWindowFixture : public ::testing::Test {
protected:
    // A press or release as the native window sends it, with the buttons
    // down after it.
    void send(uint32_t message, bool left, bool right, int x = 10, int y = 20)
    {
        host::setKeyDown(host::Key::LeftButton, left);
        host::setKeyDown(host::Key::RightButton, right);
        const uint32_t bits = (left ? kMouseKeyLeft : 0u) | (right ? kMouseKeyRight : 0u);
        mWindow.windowProc(message, bits, packMousePoint(x, y));
    }

    KeyStateGuard mKeys;
    VariableGuard<bool> mSwallow{gSwallowNextRelease};
    ReportWatch mWatch;
    MdiWindowRecordingWindow mWindow;
};

} // namespace

TEST_F(MdiWindowFixture, ASecondButtonIsIgnoredAndItsReleaseCancelsTheDragAndSwallowsTheLast)
{
    send(wm::kLButtonDown, true, false);
    // Right pressed while left is held: no press reaches the window.
    send(wm::kRButtonDown, true, true);
    // Right released first: the drag is cancelled, the release ends there
    // because left is still down.
    send(wm::kRButtonUp, true, false);
    // The left release arrives with no button down and is swallowed.
    send(wm::kLButtonUp, false, false);
    EXPECT_EQ(mWindow.mLog, (std::vector<std::string>{"down L", "cancel"}));
    EXPECT_FALSE(gSwallowNextRelease);

    // The next gesture goes through whole.
    send(wm::kLButtonDown, true, false);
    send(wm::kLButtonUp, false, false);
    EXPECT_EQ(mWindow.mLog,
              (std::vector<std::string>{"down L", "cancel", "down L", "up L"}));
}

TEST_F(MdiWindowFixture, ADoubleClickEndsInTheDoubleClickRelease)
{
    send(wm::kLButtonDown, true, false, 30, 40);
    send(wm::kLButtonUp, false, false, 30, 40);
    send(wm::kLButtonDblClk, true, false, 30, 40);
    send(wm::kLButtonUp, false, false, 31, 40);
    EXPECT_EQ(mWindow.mLog, (std::vector<std::string>{"down L", "up L", "double", "double up"}));
    ASSERT_EQ(mWindow.mEvents.size(), 4u);
    EXPECT_EQ(mWindow.mEvents[3].x, 31);
    EXPECT_EQ(mWindow.mEvents[3].button, kMouseLeft);
    EXPECT_EQ(mWindow.getLastButtonDown().x, 30);

    // A right double click is no button operation.
    mWindow.mLog.clear();
    send(wm::kRButtonDblClk, false, true);
    EXPECT_EQ(mWindow.mLog, (std::vector<std::string>{"other " + std::to_string(wm::kRButtonDblClk)}));
}

TEST_F(MdiWindowFixture, TheRecordCarriesTheKeyBitsAndSignedCoordinates)
{
    host::setKeyDown(host::Key::LeftButton, true);
    mWindow.windowProc(wm::kLButtonDown, kMouseKeyLeft | kMouseKeyShift | kMouseKeyControl, packMousePoint(-5, 300));
    ASSERT_EQ(mWindow.mEvents.size(), 1u);
    const mouseEvent& e = mWindow.mEvents[0];
    EXPECT_EQ(e.x, -5);
    EXPECT_EQ(e.y, 300);
    EXPECT_TRUE(e.leftButton);
    EXPECT_TRUE(e.shift);
    EXPECT_TRUE(e.control);
    EXPECT_FALSE(e.rightButton);

    // An extra button with an unknown number calls no operation; number 1
    // is the first extra button.
    host::setKeyDown(host::Key::LeftButton, false);
    mWindow.windowProc(wm::kXButtonDown, 7u << 16, 0);
    EXPECT_EQ(mWindow.mLog.size(), 1u);
    host::setKeyDown(host::Key::ExtraButton1, true);
    mWindow.windowProc(wm::kXButtonDown, (1u << 16) | kMouseKeyExtra1, 0);
    EXPECT_EQ(mWindow.mLog.back(), "down X1");
    EXPECT_EQ(mWindow.mEvents.back().button, kMouseExtra1);
}

TEST_F(MdiWindowFixture, ScrollsRightAfterTheWheelAreDropped)
{
    HookGuard<MdiClock> clock(setMdiClock, testClock);
    const struct {
        uint64_t after;
        bool kept;
    } cases[] = {{100, false}, {101, true}, {50, false}, {5000, true}};
    for (const auto& c : cases) {
        mWindow.mLog.clear();
        gClockNow = 10000;
        mWindow.windowProc(wm::kMouseWheel, static_cast<uint32_t>(uint16_t(-120)) << 16, 0);
        gClockNow = 10000 + c.after;
        mWindow.windowProc(wm::kVScroll, wm::kLineDown, 0);
        EXPECT_EQ(mWindow.mLog.size(), c.kept ? 1u : 0u) << c.after << " ms after the wheel";
    }
}

TEST_F(MdiWindowFixture, PageDownScrollsAPlanViewAndAnswersZero)
{
    bool wantsDefault = true;
    EXPECT_EQ(mWindow.windowProc(wm::kKeyDown, vk::kNext, 0, &wantsDefault), 0);
    EXPECT_FALSE(wantsDefault);
    EXPECT_EQ(mWindow.mLog, (std::vector<std::string>{"vscroll 3"}));
    mWindow.windowProc(wm::kKeyDown, vk::kLeft, 0);
    EXPECT_EQ(mWindow.mLog.back(), "hscroll 0");

    // A view that does not scroll with keys leaves the key to the toolkit.
    mWindow.mLog.clear();
    mWindow.getViewPtr()->setViewType(3);
    EXPECT_EQ(mWindow.windowProc(wm::kKeyDown, vk::kNext, 0, &wantsDefault), 1);
    EXPECT_TRUE(wantsDefault);
    EXPECT_TRUE(mWindow.mLog.empty());
}

TEST_F(MdiWindowFixture, SizingShowsTheProposedClientSize)
{
    std::vector<std::string> shown;
    HookGuard<StatusTextSink> sink(setStatusTextSink, [&](const std::string& text) { shown.push_back(text); });
    // Outside the size loop nothing shows.
    mWindow.onSizing(0, WindowRect{0, 0, 816, 639});
    EXPECT_TRUE(shown.empty());
    mWindow.windowProc(wm::kEnterSizeMove, 0, 0);
    mWindow.onSizing(0, WindowRect{0, 0, 816, 639});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "800 x 600");
    mWindow.windowProc(wm::kExitSizeMove, 0, 0);
    EXPECT_EQ(shown.back(), " ");
    EXPECT_FALSE(mWindow.isInSizeMove());
}

TEST_F(MdiWindowFixture, MessagesWithoutAnOperationAnswerPlainly)
{
    bool wantsDefault = true;
    EXPECT_EQ(mWindow.windowProc(wm::kSetCursor, 0, wm::kHitClient, &wantsDefault), 1);
    EXPECT_FALSE(wantsDefault);
    mWindow.windowProc(wm::kSetCursor, 0, 2, &wantsDefault);
    EXPECT_TRUE(wantsDefault);
    // A command nobody lists is not handled and does not go on.
    EXPECT_EQ(mWindow.windowProc(wm::kCommand, 31999, 0, &wantsDefault), 0);
    EXPECT_FALSE(wantsDefault);
}

TEST_F(MdiWindowFixture, WhatAHandlerThrowsIsReportedAndTheDepthComesBack)
{
    mWindow.mThrowInScroll = true;
    const int16_t depth = gMdiMessageDepth;
    EXPECT_EQ(mWindow.windowProc(wm::kVScroll, wm::kLineDown, 0), 0);
    EXPECT_EQ(gMdiMessageDepth, depth);
    int reported = 0;
    for (const MessageRecord& record : mWatch.added()) {
        reported += record.code == 272000999 ? 1 : 0;
    }
    EXPECT_EQ(reported, 1);
}

TEST(MdiViewTable, TheEleventhWindowIsRefused)
{
    ReportWatch watch;
    std::vector<std::unique_ptr<MdiWindowRecordingWindow>> windows;
    while (!isViewTableFull()) {
        windows.push_back(std::make_unique<MdiWindowRecordingWindow>());
        ASSERT_LE(windows.size(), static_cast<size_t>(kMaxViews));
    }
    EXPECT_EQ(windows.size(), static_cast<size_t>(kMaxViews));
    int refused = 0;
    for (const MessageRecord& record : watch.added()) {
        refused += record.code == 272012035 ? 1 : 0;
    }
    EXPECT_EQ(refused, 1);

    // A closed window gives its entry to the next one.
    TovelView* freed = windows.front()->getViewPtr();
    windows.erase(windows.begin());
    EXPECT_FALSE(isViewTableFull());
    EXPECT_EQ(takeFreeView(), freed);
}
