// The window dialog in the real program: in Edit > Select Objects a
// double click on a window in its wall opens the window's dialog with its
// General page first, its preview captioned "View From Outside" beside it;
// a width typed there and a type chosen, taken with OK, draw the window
// wider in the plan, and the saved plan holds it at that width and of that
// type, still in the middle of its wall. Cancel changes nothing.
// Lites across typed on the Lites page and shutters checked on Treatments
// reach the saved plan, and the shutters show open beside the window.
// Window Defaults, opened from Edit > Default Settings, edits the plan's
// default window in a sheet of its own and leaves the plan's walls as they
// were after Cancel and after OK.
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
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no window dialog: "
                                    << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    auto shown = road::dialogShowing(session, {"General", "Arch", "Width", "Movable Size", "Window Type"});
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "window-dialog-general.png"));
    ASSERT_TRUE(road::typeIntoLabelledField(session, *shown, "Width", "Movable Size", "60"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "Cancel"));
    road::waitWindowGone(session, kWindowDialogName);
    ASSERT_FALSE(session.waitForWindow(kWindowDialogName, 200ms).has_value()) << "Cancel did not close the dialog";
    const auto cancelled = road::planWithoutSelection(session, opened);
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_EQ(road::differingPixels(*opened.unselected, *cancelled, canvas.left, canvas.top, canvas.right - 30,
                                    canvas.bottom - 20),
              0)
        << "Cancel changed the plan";

    // OK: 60 typed and "Double Hung" chosen, the window is drawn wider.
    dialog = road::doubleClickFor(session, windowX, opened.middleY(), kWindowDialogName);
    ASSERT_TRUE(dialog.has_value()) << "the second double click opened no window dialog";
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    shown = road::dialogShowing(session, {"Width", "Movable Size", "OK", "View From Outside"});
    ASSERT_TRUE(shown.has_value()) << "no preview caption beside the pages";
    ASSERT_TRUE(road::typeIntoLabelledField(session, *shown, "Width", "Movable Size", "60"));
    // The type list comes before the width in the page's tab order; its
    // entries run "Default", "Fixed Glass", "Single Hung", "Double Hung".
    session.keys({"shift+Tab"});
    session.settle(300ms);
    for (const char* key : {"Home", "Down", "Down", "Down"}) {
        session.keys({key});
        session.settle(300ms);
    }
    shown = road::dialogShowing(session, {"Double Hung", "OK"});
    ASSERT_TRUE(shown.has_value()) << "the type list does not show Double Hung";
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "window-dialog-double-hung.png"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "OK"));
    road::waitWindowGone(session, kWindowDialogName);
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
    EXPECT_EQ(window.type, 7) << "the saved window is not double hung";
    EXPECT_NEAR(window.along, road::kWindowAt, 1e-6);
    EXPECT_TRUE(session.programRunning());
}

TEST(WindowDialogRoad, WindowDefaultsOpensFromTheDefaultSettingsAndLeavesThePlansWallsAsTheyWere)
{
    road::RoadSession session("road-window-defaults");
    ASSERT_TRUE(session.ready()) << session.failure();
    road::OpenedWindowPlan opened;
    const fs::path folder = session.folder() / "plans";
    ASSERT_EQ(road::openWindowPlan(session, folder / "window.plan", opened), "");

    // Edit > Default Settings... is the menu's last item.
    for (const char* key : {"alt+e", "End", "Return"}) {
        session.keys({key});
        session.settle(1000ms);
    }
    const auto settings = session.waitForWindow("^Default Settings$", 10s);
    ASSERT_TRUE(settings.has_value()) << road::otherWindows(session);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // "Window" is the tree's last entry: a click in the tree's empty
        // part below the entries, End, and Edit... open it.
        auto tree = road::dialogShowing(session, {"Done", "Edit..."});
        ASSERT_TRUE(tree.has_value());
        EXPECT_TRUE(tree->savePng(road::artifactFolder() / "window-defaults-tree.png"));
        const auto done = road::findText(*tree, "Done", {0, 0, tree->width, tree->height}, 0.1);
        ASSERT_TRUE(done.has_value());
        session.click(done->x, done->y - 40);
        session.settle(500ms);
        session.keys({"End"});
        session.settle(500ms);
        tree = road::dialogShowing(session, {"Edit..."});
        ASSERT_TRUE(tree.has_value());
        ASSERT_TRUE(road::clickShownText(session, *tree, "Edit..."));
        const auto sheet = session.waitForWindow("^Window Defaults$", 10s);
        ASSERT_TRUE(sheet.has_value()) << "no Window Defaults: " << road::otherWindows(session);
        session.xdotool({"windowactivate", "--sync", *sheet});
        session.settle(1000ms);
        const auto shown = road::dialogShowing(session, {"General", "Width", "OK", "Cancel"});
        ASSERT_TRUE(shown.has_value());
        EXPECT_TRUE(shown->savePng(road::artifactFolder() / "window-defaults.png"));
        ASSERT_TRUE(road::clickShownText(session, *shown, ok ? "OK" : "Cancel"));
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (session.waitForWindow("^Window Defaults$", 200ms) && std::chrono::steady_clock::now() < end) {
        }
        ASSERT_FALSE(session.waitForWindow("^Window Defaults$", 200ms).has_value()) << "the sheet stayed open";
        session.xdotool({"windowactivate", "--sync", *settings});
        session.settle(1000ms);
    }
    const auto tree = road::dialogShowing(session, {"Done"});
    ASSERT_TRUE(tree.has_value());
    ASSERT_TRUE(road::clickShownText(session, *tree, "Done"));
    session.settle(1000ms);

    // The plan holds its one wall with its window, as before.
    const fs::path saved = folder / "after-defaults.plan";
    ASSERT_TRUE(road::saveAs(session, opened.frame, saved));
    const road::SavedWindowInWall plan = road::readWindowInWall(saved);
    EXPECT_EQ(plan.why, "");
    EXPECT_EQ(plan.walls, 1) << "the defaults dialog's wall stayed in the plan";
    EXPECT_EQ(plan.windows, 1);
    EXPECT_NEAR(plan.width, road::kWindowWidth, 1e-6);
    EXPECT_TRUE(session.programRunning());
}

TEST(WindowDialogRoad, LitesAndShuttersSetOnTheirPagesAreSavedAndTheShuttersShowBesideTheWindow)
{
    road::RoadSession session("road-window-pages");
    ASSERT_TRUE(session.ready()) << session.failure();
    road::OpenedWindowPlan opened;
    const fs::path folder = session.folder() / "plans";
    ASSERT_EQ(road::openWindowPlan(session, folder / "window.plan", opened), "");
    const int windowX = opened.screenX(road::kWindowAt);

    const auto dialog = road::doubleClickFor(session, windowX, opened.middleY(), kWindowDialogName);
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no window dialog: "
                                    << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    auto shown = road::dialogShowing(session, {"General", "Lites", "Treatments"});
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "window-pages-tabs.png"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "Lites"));
    session.settle(1000ms);
    shown = road::dialogShowing(session, {"Lites Across", "Lites Vertical"});
    ASSERT_TRUE(shown.has_value()) << "the Lites page did not come forward";
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "window-pages-lites.png"));
    ASSERT_TRUE(road::typeIntoLabelledField(session, *shown, "Lites Across", "Lites Vertical", "3"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "Treatments"));
    session.settle(1000ms);
    shown = road::dialogShowing(session, {"Treatment Positions", "Position 1"});
    ASSERT_TRUE(shown.has_value()) << "the Treatments page did not come forward";
    // "Use Shutters" comes before the first position field in the page's
    // tab order, the boxes between them unusable while the shutters are
    // off: from the field, Shift+Tab reaches it and Space checks it.
    const auto position = road::findText(*shown, "Position 1", {0, 0, shown->width, shown->height}, 0.1);
    ASSERT_TRUE(position.has_value());
    session.click(position->x + position->width + 40, position->y + position->height / 2);
    session.settle(500ms);
    session.keys({"shift+Tab"});
    session.settle(300ms);
    session.keys({"space"});
    session.settle(500ms);
    shown = road::dialogShowing(session, {"Use Shutters", "OK"});
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "window-pages-treatments.png"));
    ASSERT_TRUE(road::clickShownText(session, *shown, "OK"));
    road::waitWindowGone(session, kWindowDialogName);
    ASSERT_FALSE(session.waitForWindow(kWindowDialogName, 200ms).has_value()) << "OK did not close the dialog";

    const auto after = road::planWithoutSelection(session, opened);
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "window-pages-shutters.png"));
    // The shutters are half the window wide: new lines beside each jamb,
    // none far beyond them.
    const int top = opened.drawn.top - 8;
    const int bottom = opened.drawn.bottom + 8;
    const double half = road::kWindowWidth / 2.0;
    const auto changed = [&](double from, double to) {
        return road::differingPixels(*opened.unselected, *after, opened.screenX(from), top, opened.screenX(to),
                                     bottom);
    };
    EXPECT_GT(changed(road::kWindowAt - half - half + 2.0, road::kWindowAt - half - 2.0), 0)
        << "no shutter beside the jamb at the wall's start";
    EXPECT_GT(changed(road::kWindowAt + half + 2.0, road::kWindowAt + half + half - 2.0), 0)
        << "no shutter beside the jamb at the wall's end";
    EXPECT_EQ(changed(10.0, road::kWindowAt - half - half - 6.0), 0);
    EXPECT_EQ(changed(road::kWindowAt + half + half + 6.0, road::kWallLength - 10.0), 0);

    const fs::path saved = folder / "shutters.plan";
    ASSERT_TRUE(road::saveAs(session, opened.frame, saved));
    const road::SavedWindowInWall window = road::readWindowInWall(saved);
    EXPECT_EQ(window.why, "");
    ASSERT_EQ(window.windows, 1);
    EXPECT_EQ(window.litesAcross, 3);
    EXPECT_EQ(window.treatments & 0x3u, 0x3u);
    EXPECT_TRUE(session.programRunning());
}
