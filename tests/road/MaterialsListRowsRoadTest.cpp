// Tools > Materials List > Calculate From All Floors on a box of walls: the
// list's rows show on the screen, readable in the toolkit's theme, and the
// list's tab names the plan's new file after the plan is saved under it.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"
#include "road/WallPlans.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(MaterialsListRowsRoad, TheRowsOfAWholePlanShowReadably)
{
    road::RoadSession session("road-matrows");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path planPath = session.folder() / "box.plan";
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(planPath.string(), 6.0));
    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, planPath, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;

    session.chooseMenu({"alt+t", "m", "f"});
    const std::string listed = session.waitForNameHolding(frame, "Material List", 20s);
    ASSERT_NE(listed.find("Material List"), std::string::npos) << listed;
    session.settle();
    const auto shown = session.screenshot();
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "materials-list-rows.png"));

    // The rows a box of walls gives, read off the screen: bands of dark
    // letters on the cells' light faces, one for the titles, one for each
    // group, its rows and subtotal, and the total. An empty list shows only
    // the titles and the total.
    const auto brightness = [](uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); };
    const int left = shown->width * 3 / 100;
    const int right = shown->width * 55 / 100;
    int bands = 0;
    bool inBand = false;
    for (int y = shown->height / 20; y < shown->height * 9 / 10; ++y) {
        int dark = 0;
        for (int x = left; x < right; ++x) {
            dark += brightness(shown->at(x, y)) < 3 * 100 ? 1 : 0;
        }
        const bool lettered = dark >= 4;
        bands += lettered && !inBand ? 1 : 0;
        inBand = lettered;
    }
    EXPECT_GE(bands, 12) << "the list shows " << bands << " lines of text";

    // The status bar below the list ("11 Entries") has a light face: no
    // strip of the window's foot is black.
    int blackRows = 0;
    for (int y = shown->height * 9 / 10; y < shown->height; ++y) {
        int black = 0;
        for (int x = 0; x < shown->width; ++x) {
            black += brightness(shown->at(x, y)) < 3 * 40 ? 1 : 0;
        }
        blackRows += black > shown->width * 8 / 10 ? 1 : 0;
    }
    EXPECT_EQ(blackRows, 0) << "the status bar is black";

    // The plan saved under a new name from its own window: the list's tab
    // names the new file too.
    ASSERT_TRUE(road::clickTab(session, "box: Floor Plan"));
    const fs::path renamed = session.folder() / "plans" / "renamed.plan";
    ASSERT_TRUE(road::saveAs(session, frame, renamed)) << session.windowName(frame);
    session.moveOffWindow();
    session.settle();
    const auto saved = session.screenshot();
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->savePng(road::artifactFolder() / "materials-list-renamed.png"));
    EXPECT_TRUE(road::findText(*saved, "renamed: Material List - Untitled", road::tabStrip(*saved)).has_value())
        << "the list's tab does not name the saved plan";
    EXPECT_FALSE(road::findText(*saved, "box: Material List - Untitled", road::tabStrip(*saved)).has_value())
        << "the list's tab still names the plan's old file";
}

namespace {

// The bands of dark letters down the left half of the list: a line of text
// each.
int textBands(const road::Screenshot& shown)
{
    const auto brightness = [](uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); };
    const int left = shown.width * 3 / 100;
    const int right = shown.width * 55 / 100;
    int bands = 0;
    bool inBand = false;
    for (int y = shown.height / 20; y < shown.height * 9 / 10; ++y) {
        int dark = 0;
        for (int x = left; x < right; ++x) {
            dark += brightness(shown.at(x, y)) < 3 * 100 ? 1 : 0;
        }
        const bool lettered = dark >= 4;
        bands += lettered && !inBand ? 1 : 0;
        inBand = lettered;
    }
    return bands;
}

} // namespace

// Tools > Display Options... of the list: every category box cleared from
// the keyboard and OK leave the list with its titles and total only.
TEST(MaterialsListRowsRoad, DisplayOptionsWithoutCategoriesLeaveTheListEmpty)
{
    road::RoadSession session("road-matoptions");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path planPath = session.folder() / "box.plan";
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(planPath.string(), 6.0));
    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, planPath, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    session.chooseMenu({"alt+t", "m", "f"});
    const std::string listed = session.waitForNameHolding(frame, "Material List", 20s);
    ASSERT_NE(listed.find("Material List"), std::string::npos) << listed;
    session.settle();
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    const int rowsBefore = textBands(*before);
    ASSERT_GE(rowsBefore, 12);

    session.chooseMenu({"alt+t", "d"});
    const auto dialog = session.waitForWindow("^Material List Display Options$", 10s);
    ASSERT_TRUE(dialog.has_value()) << "no display options: " << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    const auto shown = road::dialogShowing(session, {"Framing", "Landscaping", "&OK"});
    ASSERT_TRUE(shown.has_value()) << "the categories are not shown";
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "materials-list-options.png"));
    // The boxes come first in the dialog's order: each one cleared in turn.
    for (int box = 0; box < 22; ++box) {
        session.keys({"space", "Tab"});
    }
    session.settle(500ms);
    const auto cleared = road::dialogShowing(session, {"&OK"});
    ASSERT_TRUE(cleared.has_value());
    EXPECT_TRUE(cleared->savePng(road::artifactFolder() / "materials-list-options-cleared.png"));
    ASSERT_TRUE(road::clickShownText(session, *cleared, "&OK"));
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow("^Material List Display Options$", 200ms) && std::chrono::steady_clock::now() < end) {
    }
    ASSERT_FALSE(session.waitForWindow("^Material List Display Options$", 200ms).has_value());
    session.moveOffWindow();
    // Left: the tabs, the column titles and the total.
    const auto after = session.screenshotWhen([&](const road::Screenshot& s) { return textBands(s) <= 4; });
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "materials-list-no-categories.png"));
    EXPECT_LE(textBands(*after), 4) << "the list still shows rows of its " << rowsBefore << " lines";
}
