// The window mixin and the docking mixin.
#include <vector>

#include <gtest/gtest.h>

#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "FrameTestSupport.h"
#include "shell/TovelView.h"
#include "app/coreWindow.h"
#include "app/dockWindow.h"
#include "shell/flLayoutInfo.h"
#include "app/flLayoutPane.h"
#include "common/ReportWatch.h"
#include "host/SystemMessageBox.h"

using testing_support::HookGuard;
using testing_support::OpenFrame;
using testing_support::pumpEventsUntil;

namespace {

// Both bases sit in one object, so the mixin's conversions have a real wxWindow to find and its
// client area queries have a size to read.
class MixedFrame : public wxFrame, public coreWindow {
public:
    MixedFrame(const wxPoint& position, const wxSize& size)
        : wxFrame(nullptr, wxID_ANY, "mixed", position, size, wxBORDER_NONE)
    {
    }
    // GetEventTable is protected in wxWidgets, so the class itself has to hand its table to the
    // mixin.
    const wxEventTable* getEventTable() const override { return GetEventTable(); }
};

// The mixin alone, in an object that is no window.
class Windowless : public coreWindow {};

// The panel is the window and dockWindow adds the docking calls, so one pointer serves both the
// AUI manager and dock().
class DockedPanel : public wxPanel, public dockWindow {
public:
    explicit DockedPanel(wxWindow* parent) : wxPanel(parent), dockWindow("panel", kPrefInvalid) {}
};

} // namespace

TEST(CoreWindow, AnEmptyClientAreaReadsAsNone)
{
    testing_support::ensureGui();
    auto* window = new MixedFrame(wxPoint(10, 10), wxSize(200, 100));
    window->Show();
    pumpEventsUntil([&] { return window->IsShownOnScreen(); }, 2000);
    IntRect rect;
    EXPECT_TRUE(window->getClientRect(&rect));
    // The right edge equals the client width, so the rectangle starts at x = 0 in client
    // coordinates, not at the frame's screen position of 10.
    EXPECT_EQ(rect.right, window->GetClientSize().x);
    window->SetClientSize(0, 0);
    pumpEventsUntil([&] { return window->GetClientSize().x == 0; }, 1000);
    // A platform may refuse to shrink a frame to nothing. The empty-area checks run only if the
    // size really became 0 by 0.
    if (window->GetClientSize() == wxSize(0, 0)) {
        EXPECT_FALSE(window->getClientRect(&rect));
        const IntRect area = window->getClientArea();
        EXPECT_EQ(area.left + area.top + area.right + area.bottom, 0);
    }
    // The watch starts here so that it counts just the report of the null pointer call, which must
    // fail with false and not write through the pointer.
    testing_support::ReportWatch watch;
    EXPECT_FALSE(window->getClientRect(nullptr));
    EXPECT_EQ(watch.count("r != NULL"), 1);
    window->Destroy();
}

TEST(CoreWindow, EachConversionFindsTheWindowAndReportsAnObjectThatIsNone)
{
    testing_support::ensureGui();
    auto* window = new MixedFrame(wxPoint(10, 10), wxSize(200, 100));
    {
        testing_support::ReportWatch watch;
        EXPECT_EQ(window->asWxWindow(), static_cast<wxWindow*>(window));
        EXPECT_EQ(window->toWxWindow(), static_cast<wxWindow*>(window));
        EXPECT_EQ(window->getWxWindow(), static_cast<wxWindow*>(window));
        EXPECT_TRUE(watch.added().empty());
    }
    window->Destroy();

    // The object is const because the three conversions are const members, as the pointer type in
    // Case requires.
    const Windowless none;
    struct Case {
        wxWindow* (coreWindow::*convert)() const;
        // All three conversions report the same condition and file, so the line is what tells
        // which of them made the report.
        int line;
        const char* what;
    };
    for (const Case& c : {Case{&coreWindow::toWxWindow, 57, "toWxWindow"},
                          Case{&coreWindow::asWxWindow, 58, "asWxWindow"},
                          Case{&coreWindow::getWxWindow, 59, "getWxWindow"}}) {
        // A new watch for each case keeps the reports of earlier conversions out of the count of
        // one.
        testing_support::ReportWatch watch;
        EXPECT_EQ((none.*c.convert)(), nullptr) << c.what;
        const std::vector<MessageRecord> reports = watch.added();
        // This has to be an ASSERT: front() on an empty vector below would be undefined behaviour.
        ASSERT_EQ(reports.size(), 1u) << c.what;
        EXPECT_NE(reports.front().text.find("wxWind != NULL"), std::string::npos) << c.what;
        EXPECT_EQ(reports.front().file, "CoreWind") << c.what;
        EXPECT_EQ(reports.front().line, c.line) << c.what;
    }
}

TEST(CoreWindow, CommandHandlersAreFoundInSingleAndRangedEntries)
{
    OpenFrame frame;
    EXPECT_TRUE(frame->hasCommandHandler(1719));
    EXPECT_TRUE(frame->hasCommandHandler(23501));
    // 23501, 23550 and 23601 are found but 23602 is not, so the last id of a range belongs to it.
    EXPECT_TRUE(frame->hasCommandHandler(23601));
    EXPECT_TRUE(frame->hasCommandHandler(23550));
    EXPECT_FALSE(frame->hasCommandHandler(23602));
    EXPECT_FALSE(frame->hasCommandHandler(116));
    // Size and close entries are of other kinds.
    EXPECT_FALSE(frame->hasCommandHandler(-1));
}

TEST(CoreWindow, MessageBoxKindsPickTheirButtonsAndIcons)
{
    testing_support::ensureGui();
    std::vector<unsigned> styles;
    // The hook answers in place of a dialog, so nothing waits for a user. It writes to styles by
    // reference, which is why styles is declared first and outlives the guard.
    HookGuard answerer(host::setMessageBoxAnswerer, [&](const host::MessageBoxRequest& request) {
        styles.push_back(request.style);
        return host::kIdYes;
    });
    auto* window = new MixedFrame(wxPoint(0, 0), wxSize(50, 50));
    EXPECT_EQ(window->messageBox("Go on?", "Question", 2, true), host::kIdYes);
    // Kind 2 yields the same Yes/No question whether the last argument is true or false. For kind
    // 1, true shows up as OK/Cancel.
    EXPECT_EQ(window->messageBox("Go on?", "Question", 2, false), host::kIdYes);
    window->messageBox("Careful", "Warning", 0, false);
    window->messageBox("Failed", "Error", 1, true);
    // 7 is none of the kinds 0 to 2 used above and reaches the request unchanged as the style,
    // without even the task modal flag.
    window->messageBox("Raw", "Raw", 7, false);
    const std::vector<unsigned> expected = {
        host::kMbTaskModal | host::kMbIconQuestion | host::kMbYesNo,
        host::kMbTaskModal | host::kMbIconQuestion | host::kMbYesNo,
        host::kMbTaskModal | host::kMbIconWarning,
        host::kMbTaskModal | host::kMbIconError | host::kMbOkCancel,
        7u,
    };
    // Comparing the whole list also proves that each call asked exactly once and in order.
    EXPECT_EQ(styles, expected);
    window->Destroy();
}

TEST(CoreWindow, CoverTestsCountEdgesButNotCorners)
{
    // Edges are left, top, right, bottom. Against {200, 120, 260, 180} the shared part is 200 -
    // 200 = 0 wide but 180 - 120 = 60 high, which counts. Against {200, 200, 260, 260} both are 0,
    // which does not.
    const IntRect client{100, 100, 200, 200};
    EXPECT_TRUE(rectanglesOverlapForCover(client, {150, 150, 300, 300}));
    // Sharing part of an edge: a strip of width 0.
    EXPECT_TRUE(rectanglesOverlapForCover(client, {200, 120, 260, 180}));
    // Touching only at a corner, or not at all.
    EXPECT_FALSE(rectanglesOverlapForCover(client, {200, 200, 260, 260}));
    EXPECT_FALSE(rectanglesOverlapForCover(client, {300, 300, 400, 400}));
}

TEST(DockWindow, APaneWithoutAStoredLayoutDocksOnTheRightShown)
{
    OpenFrame frame;
    auto* panel = new DockedPanel(frame.get());
    flLayoutInfo defaults;
    // The defaults are read before docking, so the values expected of the docked pane further down
    // are known to come from them.
    panel->getDefaultLayout(defaults);
    EXPECT_EQ(defaults.mAlignment, 3);
    EXPECT_EQ(defaults.mState, flLayoutInfo::kDockedVertically);
    EXPECT_EQ(defaults.mDockedVerticalSize, (flSize{10000, 200}));
    EXPECT_EQ(defaults.mName, "New Window");
    panel->dock();
    EXPECT_TRUE(panel->isShown());
    // Reading the layout back from the frame's AUI manager shows that dock() applied the defaults
    // to the pane itself.
    const flLayoutInfo captured = captureLayout(frame->getFrameLayout()->GetPane(panel));
    EXPECT_EQ(captured.mAlignment, 3);
    EXPECT_EQ(captured.mState, flLayoutInfo::kDockedVertically);
    EXPECT_EQ(captured.mName, "New Window");
    panel->hide();
    EXPECT_FALSE(panel->isShown());
    // A hidden pane is still managed, so undocking it succeeds. It comes before Destroy because an
    // AUI pane holds a plain pointer to its window.
    EXPECT_TRUE(panel->undock());
    panel->Destroy();
}
