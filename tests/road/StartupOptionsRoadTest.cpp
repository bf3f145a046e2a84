// The start-up options screen and the status bar as a person meets them: the
// screen offers the recent plans and opens the one clicked, comes back from
// the File menu, and once told not to show it starts the next run in a new
// plan; the status bar shows the floor of the plan in front and the pointer's
// coordinates as the mouse moves over it.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/SettingsStore.h"
#include "road/LibrarySearchSteps.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;
using road::Box;
using road::differingPixels;

namespace {

constexpr const char* kStartupSettingsKey = "Software/Tovel Wendmark Inc/Olvaro/9.0";

std::filesystem::path startupSettingsFile(const road::RoadSession& session)
{
    return session.folder() / "home" / ".config" / "Olvaro" / "settings.sqlite";
}

// The recent-file list the program reads at start, most recent first.
void storeRecentFilesForStartup(const road::RoadSession& session, const std::vector<std::filesystem::path>& files)
{
    std::filesystem::create_directories(startupSettingsFile(session).parent_path());
    host::SettingsStore store(startupSettingsFile(session).string());
    for (size_t slot = 0; slot < files.size(); ++slot) {
        const std::string path = files[slot].string();
        host::StoredValue value;
        value.bytes.assign(path.begin(), path.end());
        value.bytes.push_back(0);
        store.set(kStartupSettingsKey, "Recent Files " + std::to_string(slot), value);
    }
}

// A 32-bit preference as the program stored it; nullopt when it is not stored.
std::optional<int32_t> storedStartupPreference(const road::RoadSession& session, const std::string& name)
{
    host::SettingsStore store(startupSettingsFile(session).string());
    const std::optional<host::StoredValue> value = store.query(kStartupSettingsKey, name);
    if (!value || value->bytes.size() < 4) {
        return std::nullopt;
    }
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) {
        bits = bits << 8 | value->bytes[static_cast<size_t>(i)];
    }
    return static_cast<int32_t>(bits);
}

struct StartupScreenPlace {
    int x = 0, y = 0, width = 0, height = 0;
};

// Where the window manager placed the screen's window.
std::optional<StartupScreenPlace> startupScreenPlace(road::RoadSession& session, const std::string& id)
{
    const std::optional<road::Rect> box = road::searchWindowBox(session, id);
    if (!box) {
        return std::nullopt;
    }
    return StartupScreenPlace{box->left, box->top, box->right - box->left, box->bottom - box->top};
}

// The dark blue at the left end of the screen's banner.
bool bannerBlue(uint32_t pixel)
{
    const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
    return r < 60 && g < 100 && b > 90;
}

// Clicks the middle of an entry of the screen, given in the screen's layout
// units (424 x 315). The banner (58 units high) across the top of the
// window tells where the window's inside begins and how high a unit is.
void clickStartupEntry(road::RoadSession& session, const StartupScreenPlace& screen, int x, int y, int width, int height)
{
    const auto shot = session.screenshotWithMenus();
    int top = screen.y;
    int bottom = screen.y + 58 * 2;
    if (shot) {
        const int column = screen.x + 3;
        int row = std::max(0, screen.y - 80);
        while (row < screen.y + 80 && shot->contains(column, row) && !bannerBlue(shot->at(column, row))) {
            ++row;
        }
        top = row;
        while (shot->contains(column, row) && bannerBlue(shot->at(column, row))) {
            ++row;
        }
        bottom = row;
    }
    const double sx = screen.width / 424.0;
    const double sy = bottom > top ? (bottom - top) / 58.0 : sx;
    session.click(screen.x + static_cast<int>((x + width / 2.0) * sx), top + static_cast<int>((y + height / 2.0) * sy));
}

bool startupScreenShown(road::RoadSession& session)
{
    for (const std::string& name : session.visibleWindowNames()) {
        if (name == "Startup Options") {
            return true;
        }
    }
    return false;
}

bool waitUntilStartupScreenGone(road::RoadSession& session, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (!startupScreenShown(session)) {
            return true;
        }
        session.settle(300ms);
    }
    return !startupScreenShown(session);
}

// The fixture's plan warns of a missing floor as it opens: OK to each warning.
void answerWarnings(road::RoadSession& session)
{
    for (int tries = 0; tries < 5; ++tries) {
        const auto warning = session.waitForWindow("^Warning$", 3s);
        if (!warning) {
            return;
        }
        session.xdotool({"windowactivate", "--sync", *warning});
        session.keys({"Return"});
        session.settle(1000ms);
    }
}

// The fields at the right of the full-screen frame's status bar: the
// coordinates (225 pixels) at the end, the floor (75) before them.
const Box kStatusCoordinateBox{1280 - 224, 996, 1279, 1022};
const Box kStatusFloorBox{1280 - 300, 996, 1280 - 226, 1022};

} // namespace

TEST(StartupOptionsRoad, TheScreenOffersTheRecentPlansOpensOneAndComesBackFromTheFileMenu)
{
    road::RoadSession session("road-startup");
    ASSERT_TRUE(session.ready()) << session.failure();
    const std::filesystem::path fixture =
        std::filesystem::path(OLVARO_TEST_SOURCE_DIR) / "document" / "data" / "three-floors.plan";
    const std::filesystem::path first = session.folder() / "Lakeside House.plan";
    const std::filesystem::path notes = session.folder() / "notes.txt";
    const std::filesystem::path third = session.folder() / "Barn.plan";
    std::filesystem::copy_file(fixture, first);
    std::filesystem::copy_file(fixture, third);
    std::ofstream(notes) << "not a plan\n";
    storeRecentFilesForStartup(session, {first, notes, third});
    session.keepStartupOptions();

    ASSERT_TRUE(session.startProgram());
    const auto screen = session.waitForWindow("^Startup Options$", 30s);
    ASSERT_TRUE(screen.has_value()) << "the program did not start into its start-up options";
    const auto frame = session.waitForWindow("^Olvaro 9\\.0", 10s);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(session.windowName(*frame), "Olvaro 9.0");
    session.settle();
    const auto place = startupScreenPlace(session, *screen);
    ASSERT_TRUE(place.has_value());
    const auto shot = session.screenshotWithMenus();
    ASSERT_TRUE(shot.has_value());
    EXPECT_TRUE(shot->savePng(session.folder() / "startup.png"));
    const road::Rect inside{place->x, place->y - 40, place->x + place->width, place->y + place->height};
    EXPECT_TRUE(road::findText(*shot, "Open Plan...", inside).has_value());
    EXPECT_TRUE(road::findMarkedLabel(*shot, "Lakeside House.plan", inside).has_value());
    EXPECT_TRUE(road::findMarkedLabel(*shot, "Barn.plan", inside).has_value());
    EXPECT_FALSE(road::findMarkedLabel(*shot, "notes.txt", inside).has_value());
    EXPECT_FALSE(road::findText(*shot, "notes.txt", inside).has_value());
    EXPECT_TRUE(road::findMarkedLabel(*shot, "Show Options on Startup", inside).has_value());

    // The second entry holds no plan and is hidden; the third still shows
    // the third file: a click there opens the barn, closing the screen.
    clickStartupEntry(session, *place, 136, 108, 152, 12);
    ASSERT_TRUE(waitUntilStartupScreenGone(session, 10s)) << "the screen stayed after its recent plan was clicked";
    EXPECT_NE(session.waitForNameHolding(*frame, "Barn", 20s).find("Barn"), std::string::npos)
        << session.windowName(*frame);

    // File > Startup Options brings it back, the barn now first: the second
    // entry opens the house.
    session.settle();
    answerWarnings(session);
    session.chooseMenu({"alt+f", "r"});
    const auto again = session.waitForWindow("^Startup Options$", 15s);
    ASSERT_TRUE(again.has_value()) << "File > Startup Options showed nothing";
    session.settle();
    const auto placeAgain = startupScreenPlace(session, *again);
    ASSERT_TRUE(placeAgain.has_value());
    clickStartupEntry(session, *placeAgain, 136, 92, 152, 12);
    ASSERT_TRUE(waitUntilStartupScreenGone(session, 10s));
    EXPECT_NE(session.waitForNameHolding(*frame, "Lakeside House", 20s).find("Lakeside House"), std::string::npos)
        << session.windowName(*frame);
    session.settle();
    answerWarnings(session);

    // The file that is no plan is third now: its hidden entry opens
    // nothing, and a click where it would be leaves the screen open.
    session.chooseMenu({"alt+f", "r"});
    const auto third3 = session.waitForWindow("^Startup Options$", 15s);
    ASSERT_TRUE(third3.has_value());
    session.settle();
    const auto place3 = startupScreenPlace(session, *third3);
    ASSERT_TRUE(place3.has_value());
    clickStartupEntry(session, *place3, 136, 108, 152, 12);
    session.settle();
    EXPECT_TRUE(startupScreenShown(session)) << "the entry of a file that is no plan acted";

    // Help Contents and Index opens the help (here: tells that the help
    // book is missing) and the screen stays.
    clickStartupEntry(session, *place3, 313, 92, 95, 12);
    const auto help = session.waitForWindow("^(Information|Warning|Error)$", 10s);
    EXPECT_TRUE(help.has_value()) << "Help Contents and Index opened no help";
    if (help) {
        session.xdotool({"windowactivate", "--sync", *help});
        session.keys({"Return"});
        session.settle();
    }
    EXPECT_TRUE(startupScreenShown(session)) << "the help entry closed the screen";
    const auto screenAgain = session.waitForWindow("^Startup Options$", 5s);
    ASSERT_TRUE(screenAgain.has_value());
    session.xdotool({"windowactivate", "--sync", *screenAgain});
    session.keys({"Escape"});
    EXPECT_TRUE(waitUntilStartupScreenGone(session, 10s)) << "Escape left the screen open";
}

TEST(StartupOptionsRoad, EnterOnNewPlanOpensAPlanAndAClearedBoxStartsTheNextRunInANewPlan)
{
    road::RoadSession session("road-startup-off");
    ASSERT_TRUE(session.ready()) << session.failure();
    session.keepStartupOptions();
    ASSERT_TRUE(session.startProgram());
    const auto screen = session.waitForWindow("^Startup Options$", 30s);
    ASSERT_TRUE(screen.has_value());
    const auto frame = session.waitForWindow("^Olvaro 9\\.0", 10s);
    ASSERT_TRUE(frame.has_value());
    session.settle();
    session.xdotool({"windowactivate", "--sync", *screen});

    // Enter on "New Plan..." (the entry that has the focus) opens a plan.
    session.keys({"Return"});
    ASSERT_TRUE(waitUntilStartupScreenGone(session, 10s)) << "Enter on New Plan left the screen open";
    ASSERT_TRUE(road::answerNewPlanDialog(session)) << "New Plan brought no Create New Plan dialog";
    EXPECT_NE(session.waitForNameHolding(*frame, "Untitled 1", 20s).find("Untitled 1"), std::string::npos)
        << session.windowName(*frame);

    // Again from the File menu: the box cleared, then Escape.
    session.settle();
    session.chooseMenu({"alt+f", "r"});
    const auto again = session.waitForWindow("^Startup Options$", 15s);
    ASSERT_TRUE(again.has_value());
    session.settle();
    const auto place = startupScreenPlace(session, *again);
    ASSERT_TRUE(place.has_value());
    clickStartupEntry(session, *place, 16, 298, 12, 10);
    session.settle();
    session.keys({"Escape"});
    ASSERT_TRUE(waitUntilStartupScreenGone(session, 10s));
    const std::string plans = session.windowName(*frame);
    EXPECT_EQ(plans.find("Untitled 2"), std::string::npos) << "Escape opened a plan";

    // The program ends (closing its plan without saving) and keeps the choice.
    session.xdotool({"windowactivate", "--sync", *frame});
    session.chooseMenu({"alt+f", "x"});
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (session.programRunning() && std::chrono::steady_clock::now() < end) {
        session.settle(300ms);
    }
    ASSERT_FALSE(session.programRunning()) << "the program did not end";
    EXPECT_EQ(storedStartupPreference(session, "New File on Startup"), std::optional<int32_t>(1));

    // The next start opens a new plan at once, without the screen.
    ASSERT_TRUE(session.startProgram());
    const auto next = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(next.has_value());
    ASSERT_TRUE(road::answerNewPlanDialog(session, 30s)) << "the start brought no Create New Plan dialog";
    EXPECT_NE(session.waitForNameHolding(*next, "Untitled 1", 20s).find("Untitled 1"), std::string::npos)
        << session.windowName(*next);
    EXPECT_FALSE(startupScreenShown(session));
}

TEST(StatusBarRoad, TheFloorShowsWithAPlanAndTheCoordinatesFollowTheMouseInTheWallTool)
{
    road::RoadSession session("road-status-bar");
    ASSERT_TRUE(session.ready()) << session.failure();
    const auto frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    const auto empty = session.screenshot();
    ASSERT_TRUE(empty.has_value());
    const road::Rect statusBar{0, empty->height - 40, empty->width, empty->height};
    const road::Rect floorField{kStatusFloorBox.left - 6, statusBar.top, kStatusFloorBox.right + 2, statusBar.bottom};

    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_NE(session.waitForNameHolding(*frame, "Untitled 1", 15s).find("Untitled 1"), std::string::npos);
    session.settle();
    const auto opened = session.screenshotWhen(
        [&](const road::Screenshot& s) { return road::findText(s, "Floor: 1", floorField).has_value(); });
    ASSERT_TRUE(opened.has_value());
    EXPECT_TRUE(road::findText(*opened, "Floor: 1", floorField).has_value()) << "no floor in the status bar";

    // The wall tool's prompt in the first field, then the pointer over the
    // plan: its coordinates; somewhere else: other coordinates, the floor
    // unchanged.
    constexpr const char* kWallPrompt = "Draw exterior walls by pressing the left mouse button and dragging.";
    const auto prompted = road::chooseToolUntilPrompted(session, {"alt+b", "w", "w"}, kWallPrompt, 400, 400, statusBar);
    ASSERT_TRUE(prompted.has_value());
    const auto prompt = road::findText(*prompted, kWallPrompt, statusBar);
    ASSERT_TRUE(prompt.has_value()) << "no wall prompt";
    EXPECT_LT(prompt->x, 40) << "the prompt is not in the first field";
    session.moveMouse(420, 410);
    session.settle(1000ms);
    const auto here = session.screenshot();
    session.moveMouse(800, 600);
    session.settle(1000ms);
    const auto there = session.screenshot();
    ASSERT_TRUE(here.has_value() && there.has_value());
    EXPECT_TRUE(there->savePng(session.folder() / "there.png"));
    EXPECT_GT(differingPixels(*opened, *here, kStatusCoordinateBox), 20) << "no coordinates shown";
    EXPECT_GT(differingPixels(*here, *there, kStatusCoordinateBox), 20) << "the coordinates did not follow the mouse";
    EXPECT_TRUE(road::findText(*there, "Floor: 1", floorField).has_value());
}
