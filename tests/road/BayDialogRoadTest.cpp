// The bay window dialog in the real program: a bay placed with Build >
// Window > Bay Window on a drawn wall, then in Edit > Select Objects a
// double click on it opens "Bay/Box/Bow Window Specification"; "Suppress
// Dimension" and "Extend Existing Roof" clicked and taken with OK are in the
// saved plan's bay; Cancel before it changes nothing.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "openings/bayWindow.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"
#include "road/SavedPlans.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kBayDialogName = "^Bay/Box/Bow Window Specification$";

struct SavedBayOptions {
    std::string why;
    int bays = 0;
    uint32_t options = 0;
};

SavedBayOptions readBayOptions(const fs::path& path)
{
    SavedBayOptions saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document&, plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            for (const lobject* object : wall->getOpeningList()) {
                if (const auto* bay = dynamic_cast<const bayWindow*>(object)) {
                    ++saved.bays;
                    saved.options = bay->getBumpOutFlags();
                }
            }
        }
    });
    return saved;
}

// A click on the check box of the label as the dialog shows it.
bool clickCheckBox(road::RoadSession& session, const road::Screenshot& shot, const std::string& label)
{
    const auto at = road::findMarkedLabel(shot, label, {0, 0, shot.width, shot.height}, 0.1);
    if (!at) {
        return false;
    }
    session.click(at->x + at->width / 2, at->y + at->height / 2);
    return true;
}

fs::path saveAt(road::RoadSession& session, const std::string& frame, const std::string& name)
{
    const fs::path path = session.folder() / "plans" / name;
    fs::create_directories(path.parent_path());
    EXPECT_TRUE(road::saveAs(session, frame, path)) << session.windowName(frame);
    return path;
}

} // namespace

TEST(BayDialogRoad, ADoubleClickedBayTakesTheClickedOptionsOnOkAndNothingOnCancel)
{
    road::RoadSession session("road-bay-dialog");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    road::drawStraightWalls(session,
                            road::wallsRound({{cx - 192, cy - 200}, {cx + 192, cy - 200}, {cx + 192, cy}, {cx - 192, cy}}));
    session.settle();
    // Build > Window > Bay Window, a click on the middle of the bottom wall.
    session.chooseMenu({"alt+b", "n", "b"});
    session.settle();
    session.click(cx, cy);
    session.settle();
    const SavedBayOptions placed = readBayOptions(saveAt(session, *frame, "placed.plan"));
    ASSERT_EQ(placed.bays, 1) << placed.why;
    ASSERT_EQ(placed.options & 0x31u, 0u) << "a new bay already has the options";
    road::chooseSelectObjects(session);

    // Cancel: the clicked boxes are dropped.
    auto dialog = road::doubleClickFor(session, cx, cy, kBayDialogName);
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no bay dialog: " << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    auto shown = road::dialogShowing(session, {"General", "Layer", "Cancel"});
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "bay-dialog.png"));
    ASSERT_TRUE(clickCheckBox(session, *shown, "Suppress Dimension"));
    session.settle(500ms);
    ASSERT_TRUE(road::clickShownText(session, *shown, "Cancel"));
    ASSERT_TRUE(road::waitWindowGone(session, kBayDialogName)) << "Cancel did not close the dialog";
    const SavedBayOptions cancelled = readBayOptions(saveAt(session, *frame, "cancelled.plan"));
    ASSERT_EQ(cancelled.bays, 1) << cancelled.why;
    EXPECT_EQ(cancelled.options, placed.options);

    // OK: both clicked options are stored, the dimension as both its bits.
    dialog = road::doubleClickFor(session, cx, cy, kBayDialogName);
    ASSERT_TRUE(dialog.has_value()) << "the second double click opened no bay dialog";
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    shown = road::dialogShowing(session, {"General", "Layer", "OK"});
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(clickCheckBox(session, *shown, "Suppress Dimension"));
    session.settle(500ms);
    ASSERT_TRUE(clickCheckBox(session, *shown, "Extend Existing Roof"));
    session.settle(500ms);
    ASSERT_TRUE(road::clickShownText(session, *shown, "OK"));
    ASSERT_TRUE(road::waitWindowGone(session, kBayDialogName)) << "OK did not close the dialog";
    const SavedBayOptions taken = readBayOptions(saveAt(session, *frame, "options.plan"));
    ASSERT_EQ(taken.bays, 1) << taken.why;
    EXPECT_EQ(taken.options, placed.options | 0x31u);
    EXPECT_TRUE(session.programRunning());
}
