// The door dialog in the real program: a hinged door placed in a drawn
// wall of a new (metric) plan, then in Edit > Select Objects a double click
// on it opens "Door Specification" on its General page; a wider width typed
// there (1100 mm for the tool's 750) and taken with OK draws the door's
// jambs that much further apart about the same middle, and the saved plan
// holds the door at that width. Cancel before it changes nothing.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "road/DoorPlans.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kDoorDialogName = "^Door Specification$";
// The width typed, in millimetres, and as the plan keeps it (centimetres).
constexpr const char* kTypedWidth = "1100";
constexpr double kWiderWidth = 110.0;

// The door's jambs across the middle of the wall.
std::vector<std::pair<int, int>> jambsOf(const road::Screenshot& shot, const road::PlacedDoor& placed)
{
    return road::drawnStretches(shot, (placed.top + placed.bottom) / 2, placed.cx - 150, placed.cx + 150);
}

} // namespace

TEST(DoorDialogRoad, ADoubleClickedDoorOpensOnGeneralAndTakesATypedWidthOnOkAndNothingOnCancel)
{
    road::RoadSession session("road-door-dialog");
    ASSERT_TRUE(session.ready()) << session.failure();
    road::PlacedDoor placed;
    ASSERT_EQ(road::placeHingedDoor(session, placed), "");
    const road::SavedDoor tools = road::readDoor(
        [&] {
            const fs::path first = session.folder() / "plans" / "door.plan";
            EXPECT_TRUE(road::saveAs(session, placed.frame, first));
            return first;
        }());
    ASSERT_EQ(tools.doors, 1) << tools.why;
    const double placedWidth = tools.width;
    ASSERT_LT(placedWidth, kWiderWidth);
    road::chooseSelectObjects(session);
    const int centre = (placed.jamb0 + placed.jamb1) / 2;
    const int middle = (placed.top + placed.bottom) / 2;

    // Cancel: a typed width is dropped.
    auto dialog = road::doubleClickFor(session, centre, middle, kDoorDialogName);
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no door dialog: " << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    auto shown = road::dialogShowing(session, {"General", "Casing", "Door Type", "Width", "Floor to Bottom"});
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "door-dialog-general.png"));
    ASSERT_TRUE(road::typeIntoLabelledField(session, *shown, "Width", "Floor to Bottom", kTypedWidth));
    ASSERT_TRUE(road::clickShownText(session, *shown, "Cancel"));
    ASSERT_TRUE(road::waitWindowGone(session, kDoorDialogName)) << "Cancel did not close the dialog";
    session.click(placed.cx, placed.cy - 150);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto cancelled = session.screenshot();
    ASSERT_TRUE(cancelled.has_value());
    const auto before = jambsOf(*placed.placed, placed);
    EXPECT_EQ(jambsOf(*cancelled, placed), before) << "Cancel moved the door's jambs";

    // OK: the jambs stand as much further apart as the door is wider, about
    // the same middle.
    dialog = road::doubleClickFor(session, centre, middle, kDoorDialogName);
    ASSERT_TRUE(dialog.has_value()) << "the second double click opened no door dialog";
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    shown = road::dialogShowing(session, {"Width", "Floor to Bottom", "OK"});
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(road::typeIntoLabelledField(session, *shown, "Width", "Floor to Bottom", kTypedWidth));
    ASSERT_TRUE(road::clickShownText(session, *shown, "OK"));
    ASSERT_TRUE(road::waitWindowGone(session, kDoorDialogName)) << "OK did not close the dialog";
    session.click(placed.cx, placed.cy - 150);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto wider = session.screenshot();
    ASSERT_TRUE(wider.has_value());
    EXPECT_TRUE(wider->savePng(road::artifactFolder() / "door-dialog-wider.png"));
    const auto jambs = jambsOf(*wider, placed);
    ASSERT_EQ(jambs.size(), 2u) << "no two jambs across the wall after OK";
    EXPECT_NEAR(jambs[1].first - jambs[0].first, placed.width * kWiderWidth / placedWidth, 4.0);
    EXPECT_NEAR((jambs[0].first + jambs[1].first) / 2.0, centre, 3.0);

    const fs::path saved = session.folder() / "plans" / "wider-door.plan";
    ASSERT_TRUE(road::saveAs(session, placed.frame, saved));
    const road::SavedDoor door = road::readDoor(saved);
    EXPECT_EQ(door.why, "");
    ASSERT_EQ(door.doors, 1);
    EXPECT_NEAR(door.width, kWiderWidth, 1e-6);
    EXPECT_EQ(door.type, 1);
    EXPECT_TRUE(session.programRunning());
}
