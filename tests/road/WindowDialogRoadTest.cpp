// The window specification dialog in the real program: in Edit > Select
// Objects a double click on a window in its wall opens "Window
// Specification" with its General page first; a width typed there and taken
// with OK draws the window wider in the plan, and the saved plan holds it at
// that width, still in the middle of its wall. Cancel changes nothing.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"
#include "road/WindowPlans.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kWindowDialogName = "^Window Specification$";

// Types into the width field: a click into the field right of "Width" (the
// fields line up right of the widest label, "Movable Size"), every
// character replaced.
bool typeWindowWidth(road::RoadSession& session, const road::Screenshot& shot, const std::string& text)
{
    const road::Rect all{0, 0, shot.width, shot.height};
    const auto label = road::findText(shot, "Width", all, 0.1);
    const auto widest = road::findText(shot, "Movable Size", all, 0.1);
    EXPECT_TRUE(label.has_value()) << "no Width label";
    EXPECT_TRUE(widest.has_value()) << "no Movable Size label";
    if (!label || !widest) {
        return false;
    }
    session.click(widest->x + widest->width + 30, label->y + label->height / 2);
    session.settle(500ms);
    session.keys({"ctrl+a"});
    session.typeText(text);
    session.settle(500ms);
    return true;
}

void waitWindowDialogClosed(road::RoadSession& session)
{
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow(kWindowDialogName, 200ms) && std::chrono::steady_clock::now() < end) {
    }
}

} // namespace

TEST(WindowDialogRoad, ADoubleClickedWindowTakesATypedWidthOnOkAndNothingOnCancel)
{
    road::RoadSession session("road-window-dialog");
    ASSERT_TRUE(session.ready()) << session.failure();
    road::OpenedWindowPlan opened;
    const fs::path folder = session.folder() / "plans";
    ASSERT_EQ(road::openWindowPlan(session, folder / "window.plan", opened), "");
    const int windowX = opened.screenX(road::kWindowAt);
    const road::Box canvas = road::planCanvas(*opened.unselected);

    // Cancel: a typed width is dropped.
    auto dialog = road::doubleClickFor(session, windowX, opened.middleY(), kWindowDialogName);
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no Window Specification: "
                                    << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    auto shown = road::dialogShowing(session, {"General", "Arch", "Width", "Movable Size", "Window Type"});
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "window-dialog-general.png"));
    ASSERT_TRUE(typeWindowWidth(session, *shown, "60"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "Cancel"));
    waitWindowDialogClosed(session);
    ASSERT_FALSE(session.waitForWindow(kWindowDialogName, 200ms).has_value()) << "Cancel did not close the dialog";
    const auto cancelled = road::planWithoutSelection(session, opened);
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_EQ(road::differingPixels(*opened.unselected, *cancelled, canvas.left, canvas.top, canvas.right - 30,
                                    canvas.bottom - 20),
              0)
        << "Cancel changed the plan";

    // OK: 60 typed, the window is drawn wider.
    dialog = road::doubleClickFor(session, windowX, opened.middleY(), kWindowDialogName);
    ASSERT_TRUE(dialog.has_value()) << "the second double click opened no Window Specification";
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    shown = road::dialogShowing(session, {"Width", "Movable Size", "OK"});
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(typeWindowWidth(session, *shown, "60"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "OK"));
    waitWindowDialogClosed(session);
    ASSERT_FALSE(session.waitForWindow(kWindowDialogName, 200ms).has_value()) << "OK did not close the dialog";
    const auto wider = road::planWithoutSelection(session, opened);
    ASSERT_TRUE(wider.has_value());
    EXPECT_TRUE(wider->savePng(road::artifactFolder() / "window-dialog-wider.png"));
    // The wall's outline breaks at the new jambs, 30 either side of the
    // middle: gone where the window grew, drawn beyond.
    const int row = opened.drawn.top;
    for (const int side : {-1, 1}) {
        const int grown = opened.screenX(road::kWindowAt + side * 24.0);
        const int beyond = opened.screenX(road::kWindowAt + side * 36.0);
        EXPECT_TRUE(road::isDrawn(*opened.unselected, grown, row));
        EXPECT_FALSE(road::isDrawn(*wider, grown, row)) << "the outline still runs where the window grew";
        EXPECT_TRUE(road::isDrawn(*wider, beyond, row)) << "the outline is gone beyond the new jamb";
    }

    const fs::path saved = folder / "wider.plan";
    ASSERT_TRUE(road::saveAs(session, opened.frame, saved));
    const road::SavedWindowInWall window = road::readWindowInWall(saved);
    EXPECT_EQ(window.why, "");
    ASSERT_EQ(window.windows, 1);
    EXPECT_NEAR(window.width, 60.0, 1e-6);
    EXPECT_NEAR(window.along, road::kWindowAt, 1e-6);
    EXPECT_TRUE(session.programRunning());
}
