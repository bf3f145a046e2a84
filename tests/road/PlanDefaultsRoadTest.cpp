// Edit > Default Settings > Plan in the real program: the Plan Defaults
// dialog takes an arrow-key scroll distance (kept in its range), the snap
// grid and the reference grid; OK stores them in the plan, which keeps
// them when saved.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "model/editGrid.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

struct PlanDefaultsSaved {
    std::string why;
    double scroll = 0;
    bool gridShown = false;
    bool snaps = false;
};

PlanDefaultsSaved readPlanDefaults(const fs::path& path)
{
    PlanDefaultsSaved read;
    read.why = road::visitSavedPlan(path, [&](Document& document, plan&) {
        genPlanInfo* info = document.getGenInfo();
        if (info == nullptr) {
            read.why = "no plan defaults";
            return;
        }
        read.scroll = info->getArrowScrollDistance();
        read.gridShown = info->getReferenceGrid().mShown;
        read.snaps = info->getSnapGrid().mSnap;
    });
    return read;
}

// Clicks a check box's label, its box drawn just left of it.
bool clickBoxLabel(road::RoadSession& session, const road::Screenshot& shot, const std::string& text)
{
    const auto at = road::findMarkedLabel(shot, text, {0, 0, shot.width, shot.height}, 0.1);
    if (!at) {
        return false;
    }
    session.click(at->x + at->width / 2, at->y + at->height / 2);
    session.settle();
    return true;
}

} // namespace

TEST(PlanDefaultsRoad, OkStoresTheScrollDistanceAndTheGridsInTheSavedPlan)
{
    road::RoadSession session("road-plan-defaults");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const fs::path first = session.folder() / "plans" / "before.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, first)) << session.windowName(*frame);
    const PlanDefaultsSaved before = readPlanDefaults(first);
    ASSERT_EQ(before.why, "");

    // Edit > Default Settings... is the menu's last item; "Plan" one of the
    // tree's entries.
    const auto settings = road::openDefaultSettings(session);
    ASSERT_TRUE(settings.has_value()) << road::otherWindows(session);
    auto tree = road::dialogShowing(session, {"Done", "Edit...", "Plan"});
    ASSERT_TRUE(tree.has_value());
    EXPECT_TRUE(tree->savePng(road::artifactFolder() / "plan-defaults-tree.png"));
    // A tree entry has its branch line drawn just left of it.
    const auto entry = road::findMarkedLabel(*tree, "Plan", {0, 0, tree->width, tree->height}, 0.1);
    ASSERT_TRUE(entry.has_value()) << "no Plan entry";
    session.click(entry->x + entry->width / 2, entry->y + entry->height / 2);
    session.settle(500ms);
    tree = road::dialogShowing(session, {"Edit..."});
    ASSERT_TRUE(tree.has_value());
    ASSERT_TRUE(road::clickShownText(session, *tree, "Edit..."));
    const auto dialog = session.waitForWindow("^Plan Defaults$", 10s);
    ASSERT_TRUE(dialog.has_value()) << "no Plan Defaults: " << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    const auto shown = road::dialogShowing(session, {"Show Reference Grid", "Use Snap Grid/Units"});
    ASSERT_TRUE(shown.has_value()) << "the dialog's items are not shown";
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "plan-defaults.png"));

    // 9000 typed into the field beside its label (in the plan's units:
    // inches, or millimetres in a metric plan), and each grid box turned the
    // other way.
    const road::Rect whole{0, 0, shown->width, shown->height};
    const auto inches = road::findText(*shown, "Inches Scrolled by Hotkeys:", whole, 0.1);
    const auto millimetres = road::findText(*shown, "MM Scrolled by Hotkeys:", whole, 0.1);
    ASSERT_TRUE(inches.has_value() || millimetres.has_value()) << "no label of the scroll distance";
    const bool metric = millimetres.has_value();
    const auto label = metric ? millimetres : inches;
    // The field stands at the dialog's right, above the Help button.
    const auto help = road::findText(*shown, "Help", {label->x, label->y, shown->width, shown->height}, 0.1);
    ASSERT_TRUE(help.has_value());
    session.click(help->x + help->width / 2, label->y + label->height / 2);
    session.settle(500ms);
    session.keys({"ctrl+a"});
    session.typeText("9000");
    session.settle(500ms);
    ASSERT_TRUE(clickBoxLabel(session, *shown, "Show Reference Grid"));
    ASSERT_TRUE(clickBoxLabel(session, *shown, "Use Snap Grid/Units"));
    session.settle(500ms);
    const auto filled = road::dialogShowing(session, {"OK"});
    ASSERT_TRUE(filled.has_value());
    ASSERT_TRUE(road::clickShownText(session, *filled, "OK"));
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow("^Plan Defaults$", 200ms) && std::chrono::steady_clock::now() < end) {
    }
    ASSERT_FALSE(session.waitForWindow("^Plan Defaults$", 200ms).has_value()) << "OK left the dialog open";
    session.xdotool({"windowactivate", "--sync", *settings});
    session.settle(1000ms);
    const auto closing = road::dialogShowing(session, {"Done"});
    ASSERT_TRUE(closing.has_value());
    ASSERT_TRUE(road::clickShownText(session, *closing, "Done"));
    session.settle(1000ms);

    const fs::path saved = session.folder() / "plans" / "defaults.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const PlanDefaultsSaved after = readPlanDefaults(saved);
    ASSERT_EQ(after.why, "");
    // Kept at the largest distance: 240 inches, or 600 centimetres.
    const double largest = metric ? 600.0 : 240.0;
    EXPECT_DOUBLE_EQ(after.scroll, largest);
    EXPECT_NE(before.scroll, largest);
    EXPECT_EQ(after.gridShown, !before.gridShown) << "the reference grid was not turned the other way";
    EXPECT_EQ(after.snaps, !before.snaps) << "the snap grid was not turned the other way";
    road::exitWithFileMenu(session, *frame);
}
