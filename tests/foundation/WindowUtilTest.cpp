// The cursor table and the cursor of a command, the edit-handle size and the
// moving colour, and the pollers that long operations use to notice input
// without running the event loop.
#include <gtest/gtest.h>

#include <wx/defs.h>

#include <string>

#include "common/ReportWatch.h"
#include "common/InputGuard.h"
#include "common/StateGuards.h"
#include "foundation/MessagePollers.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "host/QueuedInput.h"
#include "host/WindowCursor.h"
#include "shell/PrefMgr.h"
#include "text/textMode.h"

using testing_support::InputGuard;

namespace {

// The cursor state and the workspace colour for one test.
class CursorGuard {
public:
    // Setting the colour source hands back the previous one, which is kept for the destructor. The
    // lambda holds its own copy of the colour, so it does not depend on the argument's lifetime.
    explicit CursorGuard(uint32_t workspace)
        : mCurrent(WindUtilState::getCurrentCursor()), mLoaded(WindUtilState::areCursorsLoaded()),
          mPrevious(host::setWorkspaceColorSource([workspace] { return workspace; }))
    {
    }
    ~CursorGuard()
    {
        host::setWorkspaceColorSource(std::move(mPrevious));
        WindUtilState::setCurrentCursor(mCurrent);
        // The cursor table is dropped only if it was not loaded on entry, so a test leaves no
        // table behind that it caused to load.
        if (!mLoaded) {
            WindUtilState::destroyCursors();
        }
    }

private:
    testing_support::KeyStateGuard mKeys;
    int mCurrent;
    bool mLoaded;
    host::WorkspaceColorSource mPrevious;
};


// Adds a key press to the host's input queue, behind whatever is already waiting.
void postKey(int key)
{
    host::postInput({host::InputKind::KeyDown, key});
}

constexpr uint32_t kMidGrey = 0x808080;
constexpr uint32_t kWhiteWorkspace = 0xFFFFFF;

} // namespace

TEST(CommandCursor, EachToolCommandShowsItsCursorAndOthersTheCross)
{
    // Mid grey matters here: over a white workspace the cross at index 42 would show as cursor 0,
    // and the window's cursor would differ from the current index.
    const CursorGuard guard(kMidGrey);
    struct Case {
        int32_t command;
        int cursor;
        const char* name;
    };
    // Commands 1 and 9999 have no cursor of their own and fall back to the cross.
    const Case cases[] = {
        {820, 35, "currorbit"}, {359, 1, "IDC_ARROW"},   {422, 19, "currcolor"},   {657, 20, "currcopy"},
        {644, 21, "currdele"},  {821, 65, "handopen"},   {822, 37, "currwalk"},    {824, 38, "currlookat"},
        {20185, 64, "currtilt"}, {20129, 62, "currsprinkler"}, {1, 42, "currcrosshair"}, {9999, 42, "currcrosshair"},
    };
    for (const Case& c : cases) {
        setCursorForCommand(c.command);
        EXPECT_EQ(host::getWindowCursor(), c.cursor) << c.command;
        EXPECT_EQ(WindUtilState::getCurrentCursor(), c.cursor) << c.command;
        EXPECT_STREQ(WindUtilState::getCursorName(host::getWindowCursor()), c.name) << c.command;
    }
    EXPECT_EQ(WindUtilState::getCursorName(-1), nullptr);
    EXPECT_EQ(WindUtilState::getCursorName(WindUtilState::nCURSORS), nullptr);
    // Index 69 is the last one in the table; nCURSORS itself already has no name.
    EXPECT_STREQ(WindUtilState::getCursorName(69), "currcloud");
}

TEST(CommandCursor, TheCrossBecomesTheSystemsOverAWorkspaceItWouldNotStandOutFrom)
{
    struct Case {
        uint32_t workspace;
        int cursor;
    };
    // Mid grey (128) and its complement (127) lie within 20 of each other:
    // the inverting cross could not be seen there, and it stays the
    // program's; over white it is the system's cross.
    for (const Case c : {Case{kMidGrey, 42}, Case{kWhiteWorkspace, 0}, Case{0x000000, 0}}) {
        // Made anew for each case, so the workspace colour is in place before the cursor is chosen
        // and is put back before the next case.
        const CursorGuard guard(c.workspace);
        setCursorForCommand(12345);
        EXPECT_EQ(host::getWindowCursor(), c.cursor) << std::hex << c.workspace;
        // The chosen index is kept, so refreshing after a change applies the
        // rule again.
        EXPECT_EQ(WindUtilState::getCurrentCursor(), 42);
    }
}

TEST(CommandCursor, TheTableLoadsOnFirstUseAndAnIndexOutsideItChangesNothing)
{
    const CursorGuard guard(kMidGrey);
    // An earlier test may have loaded the table, so it is dropped first; otherwise the check below
    // would not show that setCursor loads it.
    WindUtilState::destroyCursors();
    WindUtilState::setCursor(35);
    EXPECT_TRUE(WindUtilState::areCursorsLoaded());
    EXPECT_EQ(host::getWindowCursor(), 35);
    const testing_support::ReportWatch watch(true);
    WindUtilState::setCursor(70);
    WindUtilState::setCursor(-1);
    EXPECT_EQ(host::getWindowCursor(), 35);
    EXPECT_EQ(WindUtilState::getCurrentCursor(), 35);
    // One report for 70 and one for -1; both calls leave the window's cursor and the current index
    // at 35.
    EXPECT_EQ(watch.count("hIndex >= 0 && hIndex < nCURSORS"), 2);
}

TEST(WindowUtilities, HandleSizesMovingColourAndRoundedRectangles)
{
    const int savedIndex = WindUtilState::getHandleSizeIndex();
    // Indexes 6 and -1 have no size of their own and give 4.0, the fallback.
    for (const auto& [index, size] : {std::pair{0, 2.0}, {3, 8.0}, {5, 12.0}, {6, 4.0}, {-1, 4.0}}) {
        WindUtilState::setHandleSizeIndex(index);
        // The size is worked out from the index by this call, so it has to follow each change of
        // the index, including the restoring one below.
        WindUtilState::setHandleSize();
        EXPECT_EQ(WindUtilState::getHandleSize(), size * gRoundUnitsPerInch) << index;
    }
    WindUtilState::setHandleSizeIndex(savedIndex);
    WindUtilState::setHandleSize();

    const rgbColor savedMoving = WindUtilState::getMovingColor();
    {
        // The inner scope puts the preferences back before the saved colour is restored.
        testing_support::PreferencesGuard preferences;
        getPrefMgr().setColor(kPrefBackgroundColor, rgbColor(255, 255, 255));
        getPrefMgr().setFlag(kPrefUseXorEditFeedback, false);
        WindUtilState::setMovingColour(rgbColor(10, 20, 30));
        EXPECT_EQ(WindUtilState::getMovingColor(), rgbColor(10, 20, 30));
        getPrefMgr().setFlag(kPrefUseXorEditFeedback, true);
        WindUtilState::setMovingColour(rgbColor(10, 20, 30));
        EXPECT_EQ(WindUtilState::getMovingColor(), rgbColor(10, 20, 30));
        getPrefMgr().setColor(kPrefBackgroundColor, rgbColor(0, 0, 0));
        WindUtilState::setMovingColour(rgbColor(10, 20, 30));
        // With XOR feedback on a black background each channel is complemented: 255 - 10 = 245,
        // 255 - 20 = 235 and 255 - 30 = 225. On white, or without XOR, the colour is kept as
        // given.
        EXPECT_EQ(WindUtilState::getMovingColor(), rgbColor(245, 235, 225));
    }
    // This is setMovingColor, not the setMovingColour tested above, whose result depends on the
    // preferences.
    WindUtilState::setMovingColor(savedMoving);

    // Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and -2.5 gives -2, unlike toInt,
    // which rounds them away from zero. The edges are not reordered, so right may end up less than
    // left.
    const IntRect r = rectToIntRect(0.5, 1.5, -2.5, 3.49);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, -2);
    EXPECT_EQ(r.bottom, 3);
}

TEST(MessagePoller, AQueuedEscapeCancelsAndIsTakenFromTheQueue)
{
    struct Case {
        const char* what;
        std::vector<int> queued;
        int repeats;
        bool cancelled;
        size_t left;
    };
    // Each look takes at most one key from the queue. With 'A' before Escape, the first look
    // removes 'A' and only a second one finds the Escape. Polling ends at the Escape, so a later
    // 'B' is still queued.
    const Case cases[] = {
        {"Escape alone", {WXK_ESCAPE}, 1, true, 0},
        {"another key is thrown away", {'A'}, 1, false, 0},
        {"Escape behind another key, one look", {'A', WXK_ESCAPE}, 1, false, 1},
        {"Escape behind another key, two looks", {'A', WXK_ESCAPE}, 2, true, 0},
        {"nothing queued", {}, 3, false, 0},
        {"keys after the Escape stay", {WXK_ESCAPE, 'B'}, 1, true, 1},
    };
    for (const Case& c : cases) {
        const InputGuard guard;
        for (const int key : c.queued) {
            postKey(key);
        }
        peekMessage poller(c.repeats);
        poller.addUserEscape();
        EXPECT_EQ(poller.poll(), c.cancelled) << c.what;
        EXPECT_EQ(host::queuedInputCount(), c.left) << c.what;
    }
}

TEST(MessagePoller, AwaitedKeysStayQueuedAndTheScreenSaverIsSwallowed)
{
    {
        const InputGuard guard;
        postKey('K');
        peekMessage poller(3);
        poller.addUserEscape();
        // Registering 'K' is what saves it: the Escape handler alone would throw it away, as it
        // does with 'A' in the test above. Even three looks leave it queued.
        poller.addKeyDown('K');
        EXPECT_FALSE(poller.poll());
        // An ASSERT, so that the test stops before the next line dereferences an empty result.
        ASSERT_EQ(host::queuedInputCount(), 1u);
        EXPECT_EQ(host::peekInput(host::InputKind::KeyDown)->keyCode, 'K');
    }
    {
        const InputGuard guard;
        host::postInput({host::InputKind::ScreenSaver, 0});
        postKey(WXK_ESCAPE);
        peekMessage poller(1);
        // Handlers are consulted in the order they are added. The screen saver's entry is removed,
        // and the single look ends before the Escape is reached, so that key is still queued.
        poller.addIgnoreScreenSaver();
        poller.addUserEscape();
        // The screen saver's handler comes first and stops the polling.
        EXPECT_FALSE(poller.poll());
        EXPECT_FALSE(host::peekInput(host::InputKind::ScreenSaver).has_value());
        EXPECT_TRUE(host::peekInput(host::InputKind::KeyDown).has_value());
    }
    {
        // Escape held down now cancels though nothing is queued.
        const InputGuard guard;
        host::setKeyHeldSource(&InputGuard::escapeHeld);
        peekMessage poller(1);
        poller.addUserEscape();
        EXPECT_TRUE(poller.poll());
    }
}

TEST(ScopedActionTest, RunsTheBeginAtOnceAndTheEndWhenTheScopeEnds)
{
    // Declared outside the scope because the end action writes to it through a reference while the
    // scope is closing.
    std::string log;
    {
        const ScopedAction action([&log] { log += "begin "; }, [&log] { log += "end"; });
        EXPECT_EQ(log, "begin ");
    }
    EXPECT_EQ(log, "begin end");
    {
        // An empty begin action is allowed and skipped. The end action assigns instead of
        // appending, so the text from the first half cannot hide a missing call.
        const ScopedAction onlyEnd(nullptr, [&log] { log = "only end"; });
    }
    EXPECT_EQ(log, "only end");
}

TEST(TextMode, TheValueSetIsTheOneTextDrawingReads)
{
    const int32_t before = getTextMode();
    // Values such as 2 and -1 must come back unchanged too; the setter neither clamps nor rejects
    // them.
    for (const int32_t mode : {1, 0, 2, -1}) {
        setTextMode(mode);
        EXPECT_EQ(getTextMode(), mode);
    }
    // The mode outlives the test, so the earlier value is put back for those that follow.
    setTextMode(before);
}
