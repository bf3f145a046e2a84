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

namespace {

} // namespace

// A new plan's Door Defaults (the "Door" entry of Default Settings) shows
// the exterior default door as a hinged door 36 nominal inches wide (900 mm
// in a metric plan), not a 0-wide doorway; a width typed there and taken
// with OK is the width of the next hinged door placed in an outside wall.
TEST(DoorDialogRoad, DoorDefaultsOfANewPlanShowItsWidthAndTypeAndTheNextDoorTakesTheWidthSetThere)
{
    road::RoadSession session("road-door-defaults-new-plan");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    const auto settings = road::openDefaultSettings(session);
    ASSERT_TRUE(settings.has_value()) << road::otherWindows(session);
    // "Door", the tree's third entry (after Arrow and Dimension): a click in
    // the tree's empty part below the entries, Home, two steps down.
    const auto tree = road::dialogShowing(session, {"Done", "Edit..."});
    ASSERT_TRUE(tree.has_value());
    EXPECT_TRUE(tree->savePng(road::artifactFolder() / "door-defaults-tree.png"));
    const auto doneButton = road::findText(*tree, "Done", {0, 0, tree->width, tree->height}, 0.1);
    ASSERT_TRUE(doneButton.has_value());
    session.click(doneButton->x, doneButton->y - 40);
    session.settle(500ms);
    for (const char* key : {"Home", "Down", "Down"}) {
        session.keys({key});
        session.settle(300ms);
    }
    const auto chosen = road::dialogShowing(session, {"Edit..."});
    ASSERT_TRUE(chosen.has_value());
    ASSERT_TRUE(road::clickShownText(session, *chosen, "Edit..."));
    const auto sheet = session.waitForWindow("^Exterior Door Defaults$", 10s);
    ASSERT_TRUE(sheet.has_value()) << "no Exterior Door Defaults: " << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *sheet});
    session.settle(1000ms);
    std::optional<road::TextMatch> width;
    std::optional<road::TextMatch> type;
    const auto shown = session.screenshotWhen([&](const road::Screenshot& shot) {
        const road::Rect whole{0, 0, shot.width, shot.height};
        width = road::findText(shot, "Width", whole, 0.1);
        type = road::findText(shot, "Door Type", whole, 0.1);
        return width.has_value() && type.has_value() && road::findText(shot, "Floor to Bottom", whole, 0.1);
    });
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "door-defaults-new-plan.png"));
    ASSERT_TRUE(width.has_value() && type.has_value()) << "no Width and Door Type on the General page";
    // The field right of the label, on its row.
    const road::Rect field{width->x + width->width, width->y - width->height / 2, width->x + width->width + 260,
                           width->y + 2 * width->height};
    const bool metric = road::findText(*shown, "900 mm", field, 0.1).has_value();
    const bool imperial = !metric && road::findText(*shown, "36\"", field, 0.1).has_value();
    ASSERT_TRUE(metric || imperial) << "the Width field shows neither 36\" nor 900 mm";
    const road::Rect typeRow{type->x + type->width, type->y - type->height / 2, type->x + type->width + 300,
                             type->y + 2 * type->height};
    EXPECT_TRUE(road::findText(*shown, "Hinged", typeRow, 0.1).has_value()) << "the Door Type is not Hinged";
    EXPECT_FALSE(road::findText(*shown, "Doorway", typeRow, 0.1).has_value());

    ASSERT_TRUE(road::typeIntoLabelledField(session, *shown, "Width", "Floor to Bottom", metric ? "1000" : "40"));
    const auto typed = road::dialogShowing(session, {"OK", "Width"});
    ASSERT_TRUE(typed.has_value());
    ASSERT_TRUE(road::clickShownText(session, *typed, "OK"));
    ASSERT_TRUE(road::waitWindowGone(session, "^Exterior Door Defaults$")) << "OK did not close the sheet";
    session.xdotool({"windowactivate", "--sync", *settings});
    session.settle(1000ms);
    const auto done = road::dialogShowing(session, {"Done"});
    ASSERT_TRUE(done.has_value());
    ASSERT_TRUE(road::clickShownText(session, *done, "Done"));
    session.settle(1000ms);
    session.xdotool({"windowactivate", "--sync", *frame});
    session.settle(1000ms);

    // Four walls round a room make outside walls; Build > Door > Hinged
    // Door and a click on the middle of the lower one.
    road::drawStraightWalls(session, road::wallsRound({{cx - 192, cy - 144},
                                                       {cx + 192, cy - 144},
                                                       {cx + 192, cy + 144},
                                                       {cx - 192, cy + 144}}));
    session.chooseMenu({"alt+b", "d", "d", "Right", "d"});
    session.settle();
    session.click(cx, cy + 144);
    session.settle();
    session.moveOffWindow();
    session.settle();
    if (const auto placed = session.screenshot()) {
        EXPECT_TRUE(placed->savePng(road::artifactFolder() / "door-defaults-new-plan-placed.png"));
    }
    const fs::path saved = session.folder() / "plans" / "new-plan-door.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved));
    const road::SavedDoor door = road::readDoor(saved);
    EXPECT_EQ(door.why, "");
    ASSERT_EQ(door.doors, 1);
    ASSERT_TRUE(door.wallClass == 0 || door.wallClass == 1) << "the door is not in an outside wall: " << door.wallClass;
    EXPECT_EQ(door.type, 1);
    EXPECT_NEAR(door.width, metric ? 100.0 : 40.0, 1e-6) << "the placed door does not take the default's width";
    EXPECT_TRUE(session.programRunning());
}
