// A drag whose release comes at a point the last move did not reach (the
// toolkit merges moves) ends where the button was let go.
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "PlanWindowSupport.h"
#include "app/FloorPlanWindow.h"
#include "app/FloorPlanWindowClass.h"
#include "app/PrefMgr.h"
#include "cad/Line.h"
#include "common/PlanLines.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "edit/EditInfo.h"
#include "edit/edit.h"
#include "foundation/Units.h"
#include "host/KeyState.h"

using testing_support::pumpEventsUntil;

// Plays three press, drag and release gestures through the window's message handler and compares
// the line each leaves in the plan with the plan points computed beforehand from the press and
// release pixels.
TEST(PlanWindowRelease, ALineEndsAtTheReleaseEvenWhenNoMoveReachedIt)
{
    testing_support::PreferencesGuard preferences;
    testing_support::KeyStateGuard keys;
    UnitSystemGuard units(false);
    testing_support::ReportWatch watch;
    const std::filesystem::path root = testing_support::makeTempFolder("planrelease");
    std::filesystem::create_directories(root / "undo");
    // Points undo files at this test's own temporary folder, and must come before the window and
    // its edits exist.
    getPrefMgr().setText(kPrefUndoPath, (root / "undo").string() + "/");
    getPrefMgr().values().setInt(kPrefMouseClickTolerance, 6);
    planwin_test::FrameGuard frame;
    auto document = planwin_test::makeDocument();
    FloorPlanWindow* window = createFloorPlanWindow(document->getFloorPlan(1), document, "Plan");
    ASSERT_NE(window, nullptr);
    // The condition is never true, so this simply runs events until the 100 ms limit.
    pumpEventsUntil([] { return false; }, 100);

    // Text Line with Arrow; the cases release where the last move was, and
    // away from it.
    struct Case {
        int lastMoveX, lastMoveY, releaseX, releaseY;
    };
    EditInfo& info = *window->getEditInfo();
    for (const Case& c : {Case{200, 150, 200, 150}, Case{160, 130, 220, 170}, Case{140, 90, 60, 180}}) {
        info.setModeEdit(*window, 20092, 20092);
        edit* modeEdit = info.getEdit();
        ASSERT_NE(modeEdit, nullptr);
        // Both expected points are taken before the press, while this edit is surely still the
        // window's; the gesture may replace or discard it.
        const Location2 start = modeEdit->toPlanPoint(Location2(100, 100));
        const Location2 end = modeEdit->toPlanPoint(Location2(c.releaseX, c.releaseY));
        // Lines from earlier cases stay in the plan, so the third case starts from two and must
        // end with three.
        const size_t before = testing_support::linesOf(*document->getFloorPlan(1)).size();

        // The key state is kept apart from the messages, so it has to be switched before each
        // button message to agree with it.
        host::setKeyDown(host::Key::LeftButton, true);
        window->windowProc(wm::kLButtonDown, kMouseKeyLeft, packMousePoint(100, 100));
        window->windowProc(wm::kMouseMove, kMouseKeyLeft, packMousePoint(130, 110));
        window->windowProc(wm::kMouseMove, kMouseKeyLeft, packMousePoint(c.lastMoveX, c.lastMoveY));
        host::setKeyDown(host::Key::LeftButton, false);
        window->windowProc(wm::kLButtonUp, 0, packMousePoint(c.releaseX, c.releaseY));

        const std::vector<Line*> lines = testing_support::linesOf(*document->getFloorPlan(1));
        ASSERT_EQ(lines.size(), before + 1) << c.releaseX;
        const Line& line = *lines.back();
        EXPECT_NEAR(line.getEndPoint(STARTV).distanceTo(start), 0.0, 1e-9) << c.releaseX;
        // An end left at the last move would miss by 60 and 40 pixels in the second case, and by
        // 80 and 90 in the third.
        EXPECT_NEAR(line.getEndPoint(ENDV).distanceTo(end), 0.0, 1e-9) << c.releaseX;
    }
}
