// The staircase dialog in the real program: a straight stair drawn with
// Build > Stairs, double-clicked in Edit > Select Objects, opens
// "Staircase Specification" on its General page with the one flight as row
// 1 and the status of its risers; on the Style page the wider rail width
// button, taken with OK, is the saved flight's rail width. Cancel after the
// same click leaves the saved rail width as it was.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "stairs/stairSection.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// An anchored pattern, so only a window with exactly this title counts, both when a double click
// waits for the dialog and when the test waits for it to go.
constexpr const char* kStairDialogName = "^Staircase Specification$";

// What is read from one saved plan. The rail width and treads are those of the last section
// visited, so they describe "the" flight only when sections is 1; the test asserts that before it
// uses them. An untouched railWidth stays 0.0, which matches neither expected width.
struct SavedFlights {
    std::string why;
    bool metric = false;
    int sections = 0;
    double railWidth = 0.0;
    int16_t treads = 0;
};

// Copies plain values out while the plan is being visited, so the result holds no pointer into the
// loaded document. An empty why means the visit succeeded.
SavedFlights readFlights(const fs::path& path)
{
    SavedFlights saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document& document, plan& floor) {
        saved.metric = document.isMetric();
        auto objects = floor.getPicture().getObjectList().objects();
        while (lobject* object = objects.next()) {
            // The list holds objects of other kinds too; the cast passes over them.
            if (const auto* section = dynamic_cast<const stairSection*>(object)) {
                ++saved.sections;
                saved.railWidth = section->getHandrailWidth();
                saved.treads = section->fields().numTreads;
            }
        }
    });
    return saved;
}

// A radio button's caption clicked: its label, or the text with its mark.
bool clickLabel(road::RoadSession& session, const road::Screenshot& shot, const std::string& text)
{
    const road::Rect all{0, 0, shot.width, shot.height};
    auto at = road::findMarkedLabel(shot, text, all, 0.1);
    if (!at) {
        at = road::findText(shot, text, all, 0.1);
    }
    if (!at) {
        // No click is made when neither search finds the caption, so the caller's assertion stops
        // the test before a stray click can change something else.
        return false;
    }
    // A match gives its top left corner and size: one at x = 200 and 40 wide is clicked at 220.
    session.click(at->x + at->width / 2, at->y + at->height / 2);
    return true;
}

} // namespace

TEST(StairDialogRoad, ADoubleClickedStairShowsItsFlightAndOkKeepsTheWiderRail)
{
    road::RoadSession session("road-stair-dialog");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    // The stair is dragged around this point, and the double clicks further down are placed
    // relative to it.
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    road::dragStairUnderNewFloor(session, cx, cy);

    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path drawn = folder / "drawn.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, drawn)) << session.windowName(*frame);
    const SavedFlights before = readFlights(drawn);
    ASSERT_EQ(before.why, "");
    ASSERT_EQ(before.sections, 1) << "the drag made no stair";
    // Scales the nominal widths to the plan's saved units: 2.0 becomes 5.0 in a metric plan and
    // 4.0 becomes 10.0, while otherwise they stay 2.0 and 4.0.
    const double unit = before.metric ? 2.5 : 1.0;
    // New flights carry a 2 in (5 cm) rail.
    ASSERT_NEAR(before.railWidth, 2.0 * unit, 1e-6);
    // The caption has to name the same width the file is checked for at the end: the metric
    // caption's 100 goes with a saved 10.0, the 4" with 4.0.
    const std::string wider = before.metric ? "100" + getUnitConv().getUnitName(1) : "4\"";

    road::chooseSelectObjects(session);
    session.moveOffWindow();
    session.settle();
    // On the band, away from its middle line and the "UP" label.
    const int x = cx + 60;
    const int y = cy + 8;

    // Cancel: the rail width the click set goes back.
    auto dialog = road::doubleClickFor(session, x, y, kStairDialogName);
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no staircase dialog: " << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    auto shown = road::dialogShowing(session, {"General", "Style", "Section #", "Rise Angle", "No. Sections"});
    ASSERT_TRUE(shown.has_value()) << "the General page does not show its rows";
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "stair-dialog-general.png"));
    const road::Rect all{0, 0, shown->width, shown->height};
    bool status = false;
    for (const char* line : {"Staircase does NOT reach next floor", "Steep staircase reaches next floor",
                             "Staircase reaches next floor", "Shallow staircase reaches next floor"}) {
        // Which line appears depends on how the stair's risers come out, so one of the four is
        // enough.
        status = status || road::findText(*shown, line, all, 0.1).has_value();
    }
    EXPECT_TRUE(status) << "no status line on the General page";
    ASSERT_TRUE(road::clickShownText(session, *shown, "Style"));
    session.settle(1000ms);
    // A fresh screenshot is needed after the page changes, because clickLabel looks the caption up
    // in the shot it is given, not in the live window.
    shown = road::dialogShowing(session, {"Rail Width", "Runner Width", "Left Railing", wider});
    ASSERT_TRUE(shown.has_value()) << "the Style page does not show";
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "stair-dialog-style.png"));
    ASSERT_TRUE(clickLabel(session, *shown, wider));
    session.settle(500ms);
    ASSERT_TRUE(road::clickShownText(session, *shown, "Cancel"));
    ASSERT_TRUE(road::waitWindowGone(session, kStairDialogName)) << "Cancel did not close the dialog";
    const fs::path cancelled = folder / "cancelled.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, cancelled));
    const SavedFlights kept = readFlights(cancelled);
    // Checked before the width, because a plan that could not be read or holds no flight would
    // leave railWidth at its default.
    ASSERT_EQ(kept.sections, 1) << kept.why;
    EXPECT_NEAR(kept.railWidth, 2.0 * unit, 1e-6) << "Cancel kept the clicked rail width";

    // OK: the wider rail is the flight's.
    dialog = road::doubleClickFor(session, x, y, kStairDialogName);
    ASSERT_TRUE(dialog.has_value()) << "the second double click opened no staircase dialog";
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    shown = road::dialogShowing(session, {"General", "Style"});
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(road::clickShownText(session, *shown, "Style"));
    session.settle(1000ms);
    // This shot serves two clicks, the rail caption and then OK, so it must show both.
    shown = road::dialogShowing(session, {"Rail Width", wider, "OK"});
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(clickLabel(session, *shown, wider));
    session.settle(500ms);
    ASSERT_TRUE(road::clickShownText(session, *shown, "OK"));
    ASSERT_TRUE(road::waitWindowGone(session, kStairDialogName)) << "OK did not close the dialog";
    const fs::path railed = folder / "railed.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, railed));
    const SavedFlights after = readFlights(railed);
    ASSERT_EQ(after.sections, 1) << after.why;
    EXPECT_NEAR(after.railWidth, 4.0 * unit, 1e-6);
    // Compared with the flight as first drawn, so a change made by either visit to the dialog
    // would show here.
    EXPECT_EQ(after.treads, before.treads) << "OK changed the treads though no row was edited";
    EXPECT_TRUE(session.programRunning());
}
