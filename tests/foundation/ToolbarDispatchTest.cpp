// Toolbar buttons hand their commands on: posted to the main frame (copying
// an object also places the copy in the active window first), or run by the
// handler the toolbar manager keeps; neither while a modal dialog runs or the
// toolbars are customised.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <memory>
#include <vector>

#include "common/TestSupport.h"
#include "shell/ModalState.h"
#include "foundation/ToolbarDispatch.h"
#include "shell/CommandIds.h"
#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"

namespace {

// What reached the windows, in order: commands the frame got from its queue
// and commands run in the active child at once (as 100000 + id).
std::vector<int> gArrived;
wxFrame* gFrame = nullptr;
int gChildKind = 0;

class WindowsScene {
public:
    WindowsScene(int childKind)
    {
        testing_support::ensureGui();
        gArrived.clear();
        gChildKind = childKind;
        gFrame = new wxFrame(nullptr, wxID_ANY, "frame");
        gFrame->Bind(wxEVT_MENU, [](wxCommandEvent& event) { gArrived.push_back(event.GetId()); });
        WindowShellHooks hooks = getWindowShellHooks();
        hooks.mainWindow = []() -> wxWindow* { return gFrame; };
        hooks.sendCommandToActiveChild = [](int32_t id) { gArrived.push_back(100000 + id); };
        hooks.activeChildWindowKind = []() { return gChildKind; };
        mSaved = setWindowShellHooks(hooks);
    }
    ~WindowsScene()
    {
        setWindowShellHooks(mSaved);
        gFrame->Destroy();
        gFrame = nullptr;
        testing_support::pumpEventsUntil([] { return false; }, 20);
    }
    // Lets the frame take what was posted to it.
    void deliver() { testing_support::pumpEventsUntil([] { return false; }, 50); }

private:
    WindowShellHooks mSaved;
};

class RecordingHandler : public ToolbarCommandHandler {
public:
    RecordingHandler(bool inContext, bool always) : mInContext(inContext), mAlways(always) {}
    bool acceptsInContext(int32_t context) const override
    {
        lastContext = context;
        return mInContext;
    }
    bool accepts() const override { return mAlways; }
    void execute(TovelView* view, int32_t command, int32_t argument) override
    {
        runs.push_back({view, command, argument});
    }
    struct Run {
        TovelView* view;
        int32_t command;
        int32_t argument;
    };
    std::vector<Run> runs;
    mutable int32_t lastContext = -1;

private:
    bool mInContext;
    bool mAlways;
};

} // namespace

TEST(ToolbarDispatch, CopyingAnObjectPlacesTheCopyBeforeThePostedCopyArrives)
{
    struct Case {
        int kind;
        int32_t command;
        std::vector<int> arrived;
    };
    const Case cases[] = {
        {0, kCommandCopyPaste, {100000 + kCommandPaste, kCommandCopyPaste}},
        {kNoPasteAfterCopyWindowKind, kCommandCopyPaste, {kCommandCopyPaste}},
        {-1, kCommandCopyPaste, {kCommandCopyPaste}}, // no active window
        {0, 601, {601}},
    };
    for (const Case& c : cases) {
        WindowsScene scene(c.kind);
        postCommandToFrame(c.command);
        // The paste ran at once; the copy waits in the frame's queue.
        EXPECT_EQ(gArrived.size(), c.arrived.size() - 1) << c.kind;
        scene.deliver();
        EXPECT_EQ(gArrived, c.arrived) << c.kind;
    }
}

TEST(ToolbarDispatch, NothingIsPostedOrRunWhileCustomisingOrUnderAModalDialog)
{
    ToolbarMgr& manager = ToolbarMgr::getInstance();
    auto handler = std::make_shared<RecordingHandler>(false, true);
    manager.setCommandHandler(20500, handler);
    for (const int blocker : {0, 1}) {
        WindowsScene scene(0);
        if (blocker == 0) {
            manager.setCustomizing(true);
        } else {
            gModalDialogActive = true;
        }
        postCommandToFrame(kCommandCopyPaste);
        runToolbarCommandHandler(nullptr, 20500, 3);
        scene.deliver();
        manager.setCustomizing(false);
        gModalDialogActive = false;
        EXPECT_TRUE(gArrived.empty()) << blocker;
        EXPECT_TRUE(handler->runs.empty()) << blocker;
    }
    manager.setCommandHandler(20500, nullptr);
}

TEST(ToolbarDispatch, AHandlerRunsWhenEitherOfItsTestsTakesTheCommand)
{
    ToolbarMgr& manager = ToolbarMgr::getInstance();
    const int32_t savedContext = manager.getContextValue();
    manager.setContextValue(77);
    struct Case {
        bool inContext;
        bool always;
        bool runs;
    };
    for (const Case c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
        auto handler = std::make_shared<RecordingHandler>(c.inContext, c.always);
        manager.setCommandHandler(20501, handler);
        TovelView shown;
        TovelView* view = &shown;
        runToolbarCommandHandler(view, 20501, 9);
        EXPECT_EQ(handler->lastContext, 77);
        ASSERT_EQ(handler->runs.size(), c.runs ? 1u : 0u);
        if (c.runs) {
            EXPECT_EQ(handler->runs[0].view, view);
            EXPECT_EQ(handler->runs[0].command, 20501);
            EXPECT_EQ(handler->runs[0].argument, 9);
        }
    }
    manager.setCommandHandler(20501, nullptr);
    // A command without a handler runs nothing.
    runToolbarCommandHandler(nullptr, 20501, 9);
    manager.setContextValue(savedContext);
}
