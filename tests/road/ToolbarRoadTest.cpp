// The toolbars as a person meets them: the shipped toolbar set shows its
// buttons over a new plan, the Wall Tools button starts the wall tool and its
// arrow lists the wall tools, and the toolbars follow the kind of the active
// window; bars are docked, floated and dragged, and "Lock Toolbars" keeps
// the toolbars (only) in place.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/SettingsStore.h"
#include "road/LibrarySearchSteps.h"
#include "shell/AppServices.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;

namespace {

// How many different colours the box holds: a button picture has several, a
// blank button one or two.
int coloursIn(const road::Screenshot& shot, const road::Box& box)
{
    std::set<uint32_t> colours;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            if (shot.contains(x, y)) {
                colours.insert(shot.at(x, y));
            }
        }
    }
    return static_cast<int>(colours.size());
}

// Where the buttons of the shipped toolbars lie on a 1280 x 1024 screen: the
// All Views toolbar in the first docked row, the Plan toolbar in the second;
// a group's button is 42 pixels wide with its arrow.
constexpr int kPlanRowY = 92;
constexpr int kWallToolsX = 55;
constexpr int kWallToolsArrowX = 75;
const road::Box kWallToolsButton{46, 83, 64, 101};
const road::Box kAllViewsRow{10, 48, 200, 70};
const road::Box kLaterPlanButtons{440, 85, 560, 99};
const road::Box kLaterAllViewsButtons{110, 50, 200, 68};

constexpr const char* kExteriorWallPrompt = "Draw exterior walls by pressing the left mouse button and dragging.";

// How many pixels of the box are strongly coloured: the button pictures are,
// the grey gradients of the docks and the tab strip are not.
int colouredPixels(const road::Screenshot& shot, const road::Box& box)
{
    int count = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            if (!shot.contains(x, y)) {
                continue;
            }
            const uint32_t p = shot.at(x, y);
            const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            count += std::max({r, g, b}) - std::min({r, g, b}) > 40 ? 1 : 0;
        }
    }
    return count;
}

// Starts the program and opens a new plan under the toolbars: the frame's
// window and the screen then, or why not.
struct PlanUnderToolbars {
    std::string frame;
    road::Screenshot opened;
    std::string failure;
};
PlanUnderToolbars openPlanUnderToolbars(road::RoadSession& session)
{
    PlanUnderToolbars started;
    const auto frame = session.startAndActivate();
    if (!frame) {
        started.failure = "the main frame did not show";
        return started;
    }
    started.frame = *frame;
    session.keys({"ctrl+n"});
    if (!road::answerNewPlanDialog(session)) {
        started.failure = "Ctrl+N brought no Create New Plan dialog";
        return started;
    }
    if (session.waitForNameHolding(*frame, "Floor Plan", 10s).find("Floor Plan") == std::string::npos) {
        started.failure = "no plan window";
        return started;
    }
    session.settle();
    const auto opened = session.screenshot();
    if (!opened) {
        started.failure = "no screenshot";
        return started;
    }
    started.opened = *opened;
    return started;
}

// The toolbar file of the tests that place bars: the Plan toolbar in the top
// row, the listed toolbars after it, and the Edit toolbar.
constexpr const char* kDockedEdit = "Edit\t\n12 0 1 700 1 1 0\n-1\n\n";

void writeToolbarFile(road::RoadSession& session, const std::vector<std::string>& more,
                      const char* edit = kDockedEdit)
{
    std::ofstream file(session.userToolbarsFolder() / "custom tools.toolbar");
    file << "Tovel Toolbar File: 9.0\n10 1 64 1\n"
         << "Plan\t\n0 0 1 0 1 1 0\n359 375 376 377\n";
    for (const std::string& toolbar : more) {
        file << toolbar;
    }
    file << edit;
}

// Customize Toolbars opened from the Tools menu, the named toolbar chosen in
// its list, and the first enabled button after the list pressed (Tab,
// space): empty, or what went wrong.
std::string pressFirstButtonForToolbar(road::RoadSession& session, const std::string& toolbar)
{
    session.chooseMenu({"alt+t", "t", "c"});
    const auto dialog = session.waitForWindow("^Customize Toolbars$", 10s);
    if (!dialog) {
        return "no Customize Toolbars window";
    }
    session.settle();
    const auto shown = session.screenshot();
    if (!shown) {
        return "no screenshot";
    }
    const auto row = road::findMarkedLabel(*shown, toolbar, road::Rect{0, 0, shown->width, shown->height});
    if (!row) {
        return "the " + toolbar + " toolbar is not listed";
    }
    session.click(row->x + row->width / 2, row->y + row->height / 2);
    session.settle();
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle();
    session.keys({"Tab"});
    session.settle();
    session.keys({"space"});
    return {};
}

// A toolbar docked at the left edge, and one floating at (300, 200).
constexpr const char* kSideBar = "Side\t\n0 0 2 0 1 1 2\n124 125 655 667 397\n";
constexpr const char* kFloatingBar = "Floating\t\n0 2 300 200 1 1 -1\n801 109 406\n";

// The Plan toolbar in a row and a toolbar "Side" docked at the left edge.
void writeSideBarToolbars(road::RoadSession& session)
{
    writeToolbarFile(session, {kSideBar});
}

} // namespace

TEST(ToolbarRoad, ThePlanToolbarsWallToolsDrawAWallAndItsToolbarsFollowTheWindow)
{
    road::RoadSession session("road-toolbars");
    ASSERT_TRUE(session.ready()) << session.failure();
    session.useShippedToolbars();
    const auto frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.keys({"ctrl+n"});
    ASSERT_TRUE(road::answerNewPlanDialog(session)) << "Ctrl+N brought no Create New Plan dialog";
    ASSERT_NE(session.waitForNameHolding(*frame, "Floor Plan", 10s).find("Floor Plan"), std::string::npos);
    session.settle();
    const auto opened = session.screenshot();
    ASSERT_TRUE(opened.has_value());
    // The Plan toolbar's buttons carry pictures, not blank faces.
    const road::Box firstButtons[] = {{16, 83, 34, 101}, kWallToolsButton, {88, 83, 106, 101}};
    for (const road::Box& button : firstButtons) {
        EXPECT_GE(coloursIn(*opened, button), 3) << "the Plan toolbar's button at x " << button.left << " is blank";
    }
    EXPECT_GE(coloursIn(*opened, kAllViewsRow), 6) << "the All Views toolbar is not shown";
    // The pictures' light grey ground does not show round them.
    int ground = 0;
    for (const road::Box& button : firstButtons) {
        for (int y = button.top; y <= button.bottom; ++y) {
            for (int x = button.left; x <= button.right; ++x) {
                ground += opened->contains(x, y) && (opened->at(x, y) & 0xFFFFFF) == 0xC0C0C0 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(ground, 0) << "the buttons show their pictures' grey ground";

    const road::Rect statusBar{0, opened->height - 60, opened->width, opened->height};

    // Wall Tools: the click starts the exterior wall tool, whose prompt the
    // status bar shows over the plan, and a drag draws a wall.
    session.click(kWallToolsX, kPlanRowY);
    session.settle();
    session.moveMouse(opened->width / 2, opened->height / 2 - 200);
    const auto prompted = session.screenshotWhen(
        [&](const road::Screenshot& s) { return road::findText(s, kExteriorWallPrompt, statusBar).has_value(); });
    ASSERT_TRUE(prompted.has_value());
    EXPECT_TRUE(road::findText(*prompted, kExteriorWallPrompt, statusBar).has_value())
        << "the status bar does not show the exterior wall prompt";
    const auto wall = session.dragAcrossMiddle();
    ASSERT_TRUE(wall.has_value());
    // The plan's canvas lies below the two toolbar rows and the window tabs.
    const road::Box canvas{10, 170, wall->before.width - 40, wall->before.height - 60};
    EXPECT_GT(differingPixels(wall->before, wall->drawn, canvas), 200) << "the drag drew no wall";

    // The arrow lists the group's children in order; Curved Wall goes on the button.
    const auto beforeChoice = session.screenshot();
    ASSERT_TRUE(beforeChoice.has_value());
    session.click(kWallToolsArrowX, kPlanRowY);
    session.settle(1500ms);
    const auto menus = session.screenshotWithMenus();
    ASSERT_TRUE(menus.has_value());
    const road::Rect below{0, kPlanRowY, 500, kPlanRowY + 300};
    const std::vector<std::string> children = {"Straight &Wall", "&Curved Wall", "Straight &Railing",
                                               "Curved Rai&ling", "In&visible Wall"};
    int lastY = -1;
    std::optional<road::TextMatch> curved;
    for (const std::string& child : children) {
        const auto found = road::findText(*menus, child, below);
        ASSERT_TRUE(found.has_value()) << "the flyout does not list " << child;
        EXPECT_GT(found->y, lastY) << child << " is out of order";
        lastY = found->y;
        if (child == "&Curved Wall") {
            curved = found;
        }
    }
    session.click(curved->x + curved->width / 2, curved->y + curved->height / 2);
    session.settle();
    const auto chosen = session.screenshot();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_GT(differingPixels(*beforeChoice, *chosen, kWallToolsButton), 20)
        << "the chosen child's picture did not go on the Wall Tools button";

    // A materials list window: the Plan and All Views toolbars go.
    session.keys({"Escape"});
    session.chooseMenu({"alt+t", "m", "f"});
    const std::string listed = session.waitForNameHolding(*frame, "Material List", 20s);
    ASSERT_NE(listed.find("Material List"), std::string::npos) << listed;
    session.settle();
    const auto materials = session.screenshot();
    ASSERT_TRUE(materials.has_value());
    // Where the later buttons of the Plan toolbar and of the All Views
    // toolbar stood, only the plain dock and tab strip remain; the three
    // buttons of the Material toolbar come first in the top row.
    EXPECT_EQ(colouredPixels(*materials, kLaterPlanButtons), 0) << "the Plan toolbar still shows";
    EXPECT_EQ(colouredPixels(*materials, kLaterAllViewsButtons), 0) << "the All Views toolbar still shows";
    EXPECT_GT(colouredPixels(*chosen, kLaterPlanButtons), 200);
    EXPECT_GT(colouredPixels(*chosen, kLaterAllViewsButtons), 200);

    // Back in the plan they show again, with the chosen child still on the button.
    // The window tabs lie higher here: the materials list has one toolbar row.
    const auto tab = road::findText(*materials, "Untitled 1: Floor Plan", road::Rect{0, 60, materials->width, 200});
    ASSERT_TRUE(tab.has_value()) << "no tab of the plan window";
    session.click(tab->x + tab->width / 2, tab->y + tab->height / 2);
    session.settle();
    const auto back = session.screenshotWhen(
        [&](const road::Screenshot& s) { return differingPixels(*chosen, s, kWallToolsButton) == 0; });
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(differingPixels(*chosen, *back, kWallToolsButton), 0) << "the Plan toolbar did not come back";
    EXPECT_EQ(differingPixels(*chosen, *back, kAllViewsRow), 0) << "the All Views toolbar did not come back";

    // Tools > Toolbars > Parent-Child Toolbars: the groups lose their arrows
    // (the Wall Tools button now shows the group's own picture, with no arrow
    // beside it), and the buttons after it move up.
    session.chooseMenu({"alt+t", "t", "p"});
    session.settle();
    const auto parentChild = session.screenshotWhen([&](const road::Screenshot& s) {
        return differingPixels(*back, s, road::Box{kWallToolsButton.left, kPlanRowY - 8, 100, kPlanRowY + 8}) > 20;
    });
    ASSERT_TRUE(parentChild.has_value());
    EXPECT_GT(differingPixels(*back, *parentChild, road::Box{kWallToolsButton.left, kPlanRowY - 8, 100, kPlanRowY + 8}),
              20)
        << "the toolbars kept their drop-down arrows";
    EXPECT_GT(colouredPixels(*parentChild, kWallToolsButton), 50) << "the Wall Tools button is blank";
}

namespace {

// The strongly coloured pixels of each column of the box, left to right.
std::vector<int> colouredColumns(const road::Screenshot& shot, const road::Box& box)
{
    std::vector<int> columns;
    for (int x = box.left; x <= box.right; ++x) {
        columns.push_back(colouredPixels(shot, {x, box.top, x, box.bottom}));
    }
    return columns;
}

// The Plan toolbar in a row and the Side toolbar at the left edge over a
// new plan (openPlanUnderToolbars).
PlanUnderToolbars openPlanWithSideBar(road::RoadSession& session)
{
    writeSideBarToolbars(session);
    return openPlanUnderToolbars(session);
}

// The Side bar's grip, at the top of its column, dragged into the plan,
// which floats it: its window, or none.
std::optional<std::string> dragSideBarIntoThePlan(road::RoadSession& session)
{
    session.drag(20, 80, 600, 500, 16);
    session.settle();
    return session.waitForWindow("^Side$", 10s);
}

// "Lock Toolbars" as the program reads it at its next start.
bool storeLockToolbars(road::RoadSession& session, int32_t value)
{
    const std::filesystem::path settings = session.folder() / "home" / ".config" / "Olvaro" / "settings.sqlite";
    std::filesystem::create_directories(settings.parent_path());
    host::SettingsStore store(settings.string());
    host::StoredValue stored;
    for (int i = 0; i < 4; ++i) {
        stored.bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i) & 0xFF));
    }
    return store.isOpen() && store.set("Software/Tovel Wendmark Inc/Olvaro/9.0", "Lock Toolbars", stored);
}

} // namespace

TEST(ToolbarRoad, ABarDockedAtTheLeftStandsInAColumnThereAndAFloatingBarFloatsWhereItWasLeft)
{
    road::RoadSession session("road-toolbar-places");
    ASSERT_TRUE(session.ready()) << session.failure();
    // The Plan toolbar in the top row, a second docked at the left side
    // and a third floating at (300, 200).
    writeToolbarFile(session, {kSideBar, kFloatingBar});
    const PlanUnderToolbars started = openPlanUnderToolbars(session);
    ASSERT_TRUE(started.failure.empty()) << started.failure;

    // The floating bar is a window of its own, near where it was left.
    const auto floating = session.waitForWindow("^Floating$", 10s);
    ASSERT_TRUE(floating.has_value()) << "the third bar does not float";
    const auto place = road::searchWindowBox(session, *floating);
    ASSERT_TRUE(place.has_value());
    EXPECT_NEAR(place->left, 300, 40);
    EXPECT_NEAR(place->top, 200, 60);
    // Its window is about as large as its three buttons.
    EXPECT_GT(place->bottom - place->top, 15);
    EXPECT_LT(place->right - place->left, 200);
    EXPECT_LT(place->bottom - place->top, 120);

    // The second bar: a column of pictures along the left edge, below the
    // top row, taller than it is wide.
    const auto shot = session.screenshot();
    ASSERT_TRUE(shot.has_value());
    EXPECT_TRUE(shot->savePng(session.folder() / "places.png"));
    const road::Box leftEdge{0, 110, 40, 330};
    EXPECT_GT(colouredPixels(*shot, leftEdge), 150) << "no bar at the left edge";
    const road::Box rightOfIt{60, 110, 100, 330};
    EXPECT_LT(colouredPixels(*shot, rightOfIt), colouredPixels(*shot, leftEdge) / 4);
    int firstRow = -1, lastRow = -1;
    for (int y = 100; y < 600; ++y) {
        if (colouredPixels(*shot, {0, y, 40, y}) > 0) {
            firstRow = firstRow < 0 ? y : firstRow;
            lastRow = y;
        }
    }
    const std::vector<int> columns = colouredColumns(*shot, leftEdge);
    int usedColumns = 0;
    for (const int count : columns) {
        usedColumns += count > 0 ? 1 : 0;
    }
    EXPECT_GT(lastRow - firstRow, 4 * usedColumns) << "the left bar is no column";
}

TEST(ToolbarRoad, ABarDraggedOffItsDockFloats)
{
    road::RoadSession session("road-toolbar-drag");
    ASSERT_TRUE(session.ready()) << session.failure();
    const PlanUnderToolbars started = openPlanWithSideBar(session);
    ASSERT_TRUE(started.failure.empty()) << started.failure;
    const road::Box leftEdge{0, 110, 40, 330};
    ASSERT_GT(colouredPixels(started.opened, leftEdge), 150);
    EXPECT_TRUE(session.waitForWindow("^Side$", 1s) == std::nullopt);

    // The bar's gripper, at the top of the column, dragged into the plan:
    // the bar floats in a window of its own and leaves the edge.
    const auto floating = dragSideBarIntoThePlan(session);
    ASSERT_TRUE(floating.has_value()) << "the dragged bar does not float";
    const auto off = session.screenshotWhen(
        [&](const road::Screenshot& s) { return colouredPixels(s, {0, 200, 40, 330}) == 0; });
    ASSERT_TRUE(off.has_value());
    EXPECT_TRUE(off->savePng(session.folder() / "floating.png"));
    EXPECT_EQ(colouredPixels(*off, {0, 200, 40, 330}), 0) << "the bar stayed at the left edge";
    const auto place = road::searchWindowBox(session, *floating);
    ASSERT_TRUE(place.has_value());
    EXPECT_GT(place->right, 600 - 200);
    EXPECT_GT(place->bottom, 500 - 200);
}

TEST(ToolbarRoad, ThePointerOverAButtonShowsItsPromptInTheStatusBar)
{
    road::RoadSession session("road-toolbar-prompt");
    ASSERT_TRUE(session.ready()) << session.failure();
    session.useShippedToolbars();
    const PlanUnderToolbars started = openPlanUnderToolbars(session);
    ASSERT_TRUE(started.failure.empty()) << started.failure;
    const road::Screenshot& opened = started.opened;
    const road::Rect statusBar{0, opened.height - 40, opened.width, opened.height};

    // The first button of the Plan toolbar, then Wall Tools (the prompt of
    // the wall it draws): each one's prompt.
    for (const auto& [x, command] : {std::pair<int, int32_t>{25, 359}, std::pair<int, int32_t>{kWallToolsX, 360}}) {
        std::string prompt;
        ASSERT_TRUE(loadCommandPrompt(command, prompt)) << command;
        session.moveMouse(x, kPlanRowY + 2);
        session.moveMouse(x + 1, kPlanRowY);
        const auto hovered = session.screenshotWhen(
            [&](const road::Screenshot& s) { return road::findText(s, prompt, statusBar).has_value(); });
        ASSERT_TRUE(hovered.has_value());
        EXPECT_TRUE(road::findText(*hovered, prompt, statusBar).has_value()) << "no prompt \"" << prompt << "\"";
    }
}

TEST(ToolbarRoad, AFloatingBarLeftHangingOffTheScreenComesBackOnIt)
{
    road::RoadSession session("road-toolbar-offscreen");
    ASSERT_TRUE(session.ready()) << session.failure();
    const PlanUnderToolbars started = openPlanWithSideBar(session);
    ASSERT_TRUE(started.failure.empty()) << started.failure;
    const auto floating = dragSideBarIntoThePlan(session);
    ASSERT_TRUE(floating.has_value()) << "the dragged bar does not float";
    const auto before = road::searchWindowBox(session, *floating);
    ASSERT_TRUE(before.has_value());
    const int width = before->right - before->left;

    // The window put with most of it past the screen's right edge.
    session.xdotool({"windowmove", "--sync", *floating, "1250", "400"});
    std::optional<road::Rect> place;
    for (int look = 0; look < 20; ++look) {
        session.settle(300ms);
        place = road::searchWindowBox(session, *floating);
        if (place && place->right <= 1280) {
            break;
        }
    }
    ASSERT_TRUE(place.has_value());
    EXPECT_LE(place->right, 1280) << "the bar stays off the screen at x " << place->left;
    EXPECT_GE(place->left, 0);
    EXPECT_EQ(place->right - place->left, width) << "the window changed its size";
}

TEST(ToolbarRoad, LockedToolbarsStayWhileTheLibraryBrowserStillMovesAndAnyOtherLockValueLetsThemDrag)
{
    road::RoadSession session("road-toolbar-lock");
    ASSERT_TRUE(session.ready()) << session.failure();
    writeSideBarToolbars(session);
    ASSERT_TRUE(storeLockToolbars(session, 1));
    const PlanUnderToolbars started = openPlanUnderToolbars(session);
    ASSERT_TRUE(started.failure.empty()) << started.failure;
    const road::Box leftEdge{0, 110, 40, 330};
    ASSERT_GT(colouredPixels(started.opened, leftEdge), 150);

    // The drag that floats an unlocked bar (its grip into the plan) moves
    // nothing: no window of its own, and the column stays at the edge.
    session.drag(20, 80, 600, 500, 16);
    session.settle();
    EXPECT_FALSE(session.waitForWindow("^Side$", 3s).has_value()) << "a locked toolbar was dragged off its dock";
    const auto after = session.screenshot();
    ASSERT_TRUE(after.has_value());
    EXPECT_GT(colouredPixels(*after, leftEdge), 150) << "the locked bar left the left edge";

    // The library browser is no toolbar: its caption dragged into the plan
    // floats it.
    session.xdotool({"windowactivate", "--sync", started.frame});
    road::menu(session, "l", "l");
    session.settle();
    // The pane's caption runs above its "Library" tab.
    std::optional<road::TextMatch> tab;
    const auto docked = session.screenshotWhen([&](const road::Screenshot& shot) {
        tab = road::findText(shot, "Library", road::Rect{shot.width * 3 / 4, 90, shot.width, 140});
        return tab.has_value();
    });
    if (!docked.has_value() || !tab.has_value()) {
        const auto shot = session.screenshot();
        ASSERT_TRUE(shot.has_value());
        EXPECT_TRUE(shot->savePng(road::artifactFolder() / "toolbar-lock-browser.png"));
    }
    ASSERT_TRUE(docked.has_value() && tab.has_value()) << "no docked library browser";
    EXPECT_FALSE(session.waitForWindow("^Library Browser$", 1s).has_value());
    const int captionY = tab->y + tab->height / 2 - 28;
    session.drag(tab->x + tab->width + 40, captionY, 500, 450, 16);
    session.settle();
    EXPECT_TRUE(session.waitForWindow("^Library Browser$", 10s).has_value())
        << "the library browser did not move while the toolbars are locked";

    // Any other value lets the toolbars drag: the same drag floats the bar.
    session.stopProgram();
    ASSERT_TRUE(storeLockToolbars(session, 2));
    const PlanUnderToolbars again = openPlanUnderToolbars(session);
    ASSERT_TRUE(again.failure.empty()) << again.failure;
    ASSERT_GT(colouredPixels(again.opened, leftEdge), 150);
    session.drag(20, 80, 600, 500, 16);
    session.settle();
    EXPECT_TRUE(session.waitForWindow("^Side$", 10s).has_value()) << "with the lock at 2 the bar did not float";
}

TEST(ToolbarRoad, WhileCustomisingAToolDraggedOntoThePlanMakesAToolbarAndAButtonDraggedOffLeavesIt)
{
    road::RoadSession session("road-toolbar-customise");
    ASSERT_TRUE(session.ready()) << session.failure();
    const PlanUnderToolbars started = openPlanWithSideBar(session);
    ASSERT_TRUE(started.failure.empty()) << started.failure;
    const road::Box leftEdge{0, 110, 40, 330};
    const int sideBefore = colouredPixels(started.opened, leftEdge);
    ASSERT_GT(sideBefore, 150);
    // The Plan toolbar is as wide as its four buttons: all of them show, and
    // its right edge (on a line above the drop-down arrows) comes just after
    // the last one.
    {
        const std::vector<int> columns = colouredColumns(started.opened, {0, 48, 690, 70});
        int buttons = 0;
        int lastButton = -1;
        int blank = 3;
        for (size_t x = 0; x < columns.size(); ++x) {
            if (columns[x] > 0) {
                buttons += blank >= 3 ? 1 : 0;
                blank = 0;
                lastButton = int(x);
            } else {
                ++blank;
            }
        }
        EXPECT_EQ(buttons, 4) << "the Plan toolbar does not show its four buttons";
        int edge = -1;
        for (int x = lastButton + 1; x < 690 && edge < 0 && lastButton >= 0; ++x) {
            const uint32_t p = started.opened.at(x, 50);
            const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            if (std::max({r, g, b}) - std::min({r, g, b}) <= 40 && std::max({r, g, b}) < 190) {
                edge = x;
            }
        }
        ASSERT_GE(edge, 0) << "no edge of the Plan toolbar";
        EXPECT_LT(edge - lastButton, 24) << "the Plan toolbar runs on past its buttons to x " << edge;
    }

    session.chooseMenu({"alt+t", "t", "c"});
    const auto dialog = session.waitForWindow("^Customize Toolbars$", 10s);
    ASSERT_TRUE(dialog.has_value()) << "Tools > Toolbars > Customize Toolbars... opened no window";
    session.settle();
    const auto box = road::searchWindowBox(session, *dialog);
    ASSERT_TRUE(box.has_value());
    const auto shown = session.screenshot();
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "toolbar-customise-open.png"));
    // Its lists: the toolbars of plans, and the tools.
    const road::Rect inside{std::max(0, box->left - 20), std::max(0, box->top - 40), shown->width, shown->height};
    EXPECT_TRUE(road::findMarkedLabel(*shown, "Side", inside).has_value()) << "the Side toolbar is not listed";
    const auto tool = road::findMarkedLabel(*shown, "Select Objects", inside);
    ASSERT_TRUE(tool.has_value()) << "the tools are not listed";
    EXPECT_FALSE(session.waitForWindow("^Plan[0-9]+$", 500ms).has_value());

    // A tool dragged from the list onto the plan: a toolbar of its own.
    session.drag(tool->x + tool->width / 2, tool->y + tool->height / 2, 200, 800, 20);
    session.settle();
    const auto made = session.waitForWindow("^Plan[0-9]+$", 10s);
    ASSERT_TRUE(made.has_value()) << "no new toolbar";
    const auto place = road::searchWindowBox(session, *made);
    ASSERT_TRUE(place.has_value());
    EXPECT_NEAR(place->left, 200, 60);
    EXPECT_NEAR(place->top, 800, 80);

    // A button of the Side toolbar dragged off every toolbar leaves it.
    session.drag(20, 125, 600, 150, 16);
    session.settle();
    const auto after = session.screenshot();
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "toolbar-customise-after.png"));
    const int sideAfter = colouredPixels(*after, leftEdge);
    EXPECT_LT(sideAfter, sideBefore - 40) << "the dragged button stayed on the Side toolbar";
    EXPECT_GT(sideAfter, 100) << "the Side toolbar lost more than one button";

    // A tool dropped onto the Plan toolbar's row joins it at its end.
    const road::Box planRow{10, 48, 400, 70};
    const int planBefore = colouredPixels(*after, planRow);
    const auto breakWall = road::findMarkedLabel(*after, "Break Wall", inside);
    ASSERT_TRUE(breakWall.has_value());
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle();
    session.drag(breakWall->x + breakWall->width / 2, breakWall->y + breakWall->height / 2, 200, 60, 20);
    session.settle();
    const auto joined = session.screenshot();
    ASSERT_TRUE(joined.has_value());
    EXPECT_TRUE(joined->savePng(road::artifactFolder() / "toolbar-customise-joined.png"));
    EXPECT_GT(colouredPixels(*joined, planRow), planBefore + 40) << "the Plan toolbar did not take the tool";

    // A tool dropped in the Plan toolbar's row beyond its end: a toolbar of
    // its own, docked in that row where it was let go, the Plan toolbar
    // whole beside it.
    const road::Box beyond{500, 46, 680, 72};
    const int beyondBefore = colouredPixels(*joined, beyond);
    const auto trim = road::findMarkedLabel(*joined, "Select Objects", inside);
    ASSERT_TRUE(trim.has_value());
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle();
    session.drag(trim->x + trim->width / 2, trim->y + trim->height / 2, 560, 60, 20);
    session.settle();
    const auto docked = session.screenshot();
    ASSERT_TRUE(docked.has_value());
    EXPECT_TRUE(docked->savePng(road::artifactFolder() / "toolbar-customise-docked.png"));
    EXPECT_GT(colouredPixels(*docked, beyond), beyondBefore + 40) << "no new bar docked in the row";
    EXPECT_EQ(colouredPixels(*docked, planRow), colouredPixels(*joined, planRow))
        << "the Plan toolbar changed when the new bar joined its row";
    int floating = 0;
    for (const std::string& name : session.visibleWindowNames()) {
        floating += std::regex_match(name, std::regex("Plan[0-9]+")) ? 1 : 0;
    }
    EXPECT_EQ(floating, 1) << "the bar dropped in the row floats";

    // Closed, the toolbars are no longer customised: the same drag off the
    // Side toolbar leaves its buttons where they are.
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.keys({"alt+c"});
    bool gone = false;
    for (int look = 0; look < 30 && !gone; ++look) {
        session.settle(300ms);
        const std::vector<std::string> names = session.visibleWindowNames();
        gone = std::find(names.begin(), names.end(), "Customize Toolbars") == names.end();
    }
    ASSERT_TRUE(gone) << "Close left the window open";
    session.drag(20, 125, 600, 150, 16);
    session.settle();
    const auto closed = session.screenshot();
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(colouredPixels(*closed, leftEdge), sideAfter) << "a button moved after customising ended";
    EXPECT_TRUE(session.programRunning());
}

TEST(ToolbarRoad, AFloatedBarStaysWhereItWasLetGoWhenTheToolbarsAreBuiltAgain)
{
    road::RoadSession session("road-toolbar-kept-float");
    ASSERT_TRUE(session.ready()) << session.failure();
    const PlanUnderToolbars started = openPlanWithSideBar(session);
    ASSERT_TRUE(started.failure.empty()) << started.failure;
    const auto floating = dragSideBarIntoThePlan(session);
    ASSERT_TRUE(floating.has_value()) << "the dragged bar does not float";
    session.settle(1000ms);
    const auto before = road::searchWindowBox(session, *floating);
    ASSERT_TRUE(before.has_value());

    // Deleting the Plan toolbar in the customising window builds every bar
    // again: the floated one comes back where it was let go, not at its
    // place in the toolbar file (docked at the left edge).
    // From the list, Tab passes the disabled Show to Delete.
    session.xdotool({"windowactivate", "--sync", started.frame});
    const std::string pressed = pressFirstButtonForToolbar(session, "Plan");
    ASSERT_TRUE(pressed.empty()) << pressed;
    session.settle(1000ms);
    const auto rebuilt = session.screenshot();
    ASSERT_TRUE(rebuilt.has_value());
    EXPECT_TRUE(rebuilt->savePng(road::artifactFolder() / "toolbar-kept-float.png"));
    EXPECT_LT(colouredPixels(*rebuilt, {10, 48, 200, 70}), 100) << "the Plan toolbar was not deleted";
    const auto again = session.waitForWindow("^Side$", 10s);
    ASSERT_TRUE(again.has_value()) << "the floated bar went back to its dock";
    const auto place = road::searchWindowBox(session, *again);
    ASSERT_TRUE(place.has_value());
    EXPECT_NEAR(place->left, before->left, 30);
    EXPECT_NEAR(place->top, before->top, 40);
    EXPECT_EQ(colouredPixels(*rebuilt, {0, 200, 40, 330}), 0) << "the bar is back at the left edge";
}

// A wall tool chosen from the Build menu, not by its button, shows on a
// parent-child toolbar as it would after a click: the wall tools group's
// button and the tool's button in the group's strip pressed, the mode before
// released; the next wall tool chosen takes the strip's press over.
TEST(ToolbarRoad, AWallToolChosenFromTheMenuShowsPressedInAParentChildToolbarsStrip)
{
    road::RoadSession session("road-toolbar-menu-mode");
    ASSERT_TRUE(session.ready()) << session.failure();
    writeToolbarFile(session, {});
    const PlanUnderToolbars started = openPlanUnderToolbars(session);
    ASSERT_TRUE(started.failure.empty()) << started.failure;
    // The buttons of the one toolbar row: Select Objects, Wall Tools, and
    // after a gap the group's strip, Straight Wall and Curved Wall first.
    const road::Box selectButton{13, 47, 38, 72};
    const road::Box wallToolsButton{41, 47, 66, 72};
    const road::Box straightInStrip{145, 47, 170, 72};
    const road::Box curvedInStrip{173, 47, 198, 72};
    session.chooseMenu({"alt+t", "t", "p"});
    session.settle();
    const auto selecting = session.screenshot();
    ASSERT_TRUE(selecting.has_value());
    EXPECT_GE(coloursIn(*selecting, straightInStrip), 3) << "no strip of wall tools";

    session.chooseMenu({"alt+b", "w", "c"});
    const auto curved = session.screenshotWhen(
        [&](const road::Screenshot& s) { return differingPixels(*selecting, s, curvedInStrip) > 20; });
    ASSERT_TRUE(curved.has_value());
    EXPECT_TRUE(curved->savePng(road::artifactFolder() / "toolbar-menu-mode.png"));
    EXPECT_GT(differingPixels(*selecting, *curved, curvedInStrip), 20) << "Curved Wall is not pressed in the strip";
    EXPECT_GT(differingPixels(*selecting, *curved, wallToolsButton), 20) << "the Wall Tools button is not pressed";
    EXPECT_GT(differingPixels(*selecting, *curved, selectButton), 20) << "Select Objects stayed pressed";
    EXPECT_EQ(differingPixels(*selecting, *curved, straightInStrip), 0);

    session.chooseMenu({"alt+b", "w", "w"});
    const auto straight = session.screenshotWhen(
        [&](const road::Screenshot& s) { return differingPixels(*selecting, s, curvedInStrip) == 0; });
    ASSERT_TRUE(straight.has_value());
    EXPECT_EQ(differingPixels(*selecting, *straight, curvedInStrip), 0) << "Curved Wall stayed pressed";
    EXPECT_GT(differingPixels(*selecting, *straight, straightInStrip), 20) << "Straight Wall is not pressed";
    EXPECT_EQ(differingPixels(*curved, *straight, wallToolsButton), 0) << "the Wall Tools button did not stay pressed";
}

// A floating bar's window closed by the window manager hides its toolbar:
// it stays hidden when the toolbars are laid out again for another window
// and back, and the customising window's Show brings it back floating.
TEST(ToolbarRoad, AFloatingBarClosedStaysHiddenUntilTheCustomisingWindowShowsIt)
{
    road::RoadSession session("road-toolbar-close-bar");
    ASSERT_TRUE(session.ready()) << session.failure();
    writeToolbarFile(session, {kFloatingBar});
    const PlanUnderToolbars started = openPlanUnderToolbars(session);
    ASSERT_TRUE(started.failure.empty()) << started.failure;
    const auto floating = session.waitForWindow("^Floating$", 10s);
    ASSERT_TRUE(floating.has_value()) << "the bar does not float";
    session.xdotool({"windowactivate", "--sync", *floating});
    session.settle(500ms);
    session.keys({"alt+F4"});
    session.settle();
    ASSERT_TRUE(session.programRunning());
    EXPECT_FALSE(session.waitForWindow("^Floating$", 2s).has_value()) << "the closed bar still shows";

    // A materials list window and back to the plan: the Plan toolbar shows
    // again, the closed bar does not.
    session.xdotool({"windowactivate", "--sync", started.frame});
    session.chooseMenu({"alt+t", "m", "f"});
    ASSERT_NE(session.waitForNameHolding(started.frame, "Material List", 20s).find("Material List"),
              std::string::npos);
    session.settle();
    const auto materials = session.screenshot();
    ASSERT_TRUE(materials.has_value());
    const auto tab = road::findText(*materials, "Untitled 1: Floor Plan", road::Rect{0, 40, materials->width, 200});
    ASSERT_TRUE(tab.has_value()) << "no tab of the plan window";
    session.click(tab->x + tab->width / 2, tab->y + tab->height / 2);
    ASSERT_NE(session.waitForNameHolding(started.frame, "Floor Plan", 10s).find("Floor Plan"), std::string::npos);
    session.settle();
    EXPECT_FALSE(session.waitForWindow("^Floating$", 2s).has_value()) << "the closed bar came back with the plan";

    // Customize Toolbars: the Floating toolbar chosen, Show (the first stop
    // after the list) brings it back where it floated.
    const std::string pressed = pressFirstButtonForToolbar(session, "Floating");
    ASSERT_TRUE(pressed.empty()) << pressed;
    const auto again = session.waitForWindow("^Floating$", 10s);
    ASSERT_TRUE(again.has_value()) << "Show did not bring the bar back";
    const auto place = road::searchWindowBox(session, *again);
    ASSERT_TRUE(place.has_value());
    EXPECT_NEAR(place->left, 300, 40);
    EXPECT_NEAR(place->top, 200, 60);
}

// With the Edit toolbar floating: a wall selected shows it with the wall's
// tools, the selection ended hides its window (no empty window over the
// plan), and the wall selected again brings it back.
TEST(ToolbarRoad, AFloatingEditBarGoesWithTheSelectionAndComesBackWithTheNext)
{
    road::RoadSession session("road-toolbar-floating-edit");
    ASSERT_TRUE(session.ready()) << session.failure();
    writeToolbarFile(session, {}, "Edit\t\n12 2 900 300 1 1 -1\n-1\n\n");
    const PlanUnderToolbars started = openPlanUnderToolbars(session);
    ASSERT_TRUE(started.failure.empty()) << started.failure;
    road::drawStraightWalls(session, {{300, 500, 700, 500}});
    road::chooseSelectObjects(session);

    const auto editWindowShows = [&session](bool shows) {
        const auto start = std::chrono::steady_clock::now();
        while (session.waitForWindow("^Edit$", 500ms).has_value() != shows &&
               std::chrono::steady_clock::now() - start < 10s) {
            session.settle(300ms);
        }
        return session.waitForWindow("^Edit$", 500ms).has_value() == shows;
    };
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        session.click(500, 500);
        session.settle();
        ASSERT_TRUE(editWindowShows(true)) << "the selected wall shows no floating Edit toolbar";
        const auto window = session.waitForWindow("^Edit$", 1s);
        ASSERT_TRUE(window.has_value());
        const auto place = road::searchWindowBox(session, *window);
        ASSERT_TRUE(place.has_value());
        const auto selected = session.screenshot();
        ASSERT_TRUE(selected.has_value());
        EXPECT_TRUE(selected->savePng(road::artifactFolder() / "toolbar-floating-edit.png"));
        // Below its title bar the window shows the pictures of the wall's tools.
        EXPECT_GT(colouredPixels(*selected, {place->left, place->top + 24, place->right, place->bottom}), 300)
            << "the Edit toolbar holds no tools";
        session.click(500, 750);
        session.settle();
        EXPECT_TRUE(editWindowShows(false)) << "the emptied Edit toolbar still floats";
    }
}

// A toolbar set's button, the first of a floating bar: a click switches to
// that set, whose file has no floating bar but a bar at the left edge.
TEST(ToolbarRoad, AToolbarSetsButtonSwitchesToThatSetsToolbars)
{
    road::RoadSession session("road-toolbar-set");
    ASSERT_TRUE(session.ready()) << session.failure();
    writeToolbarFile(session, {"Floating\t\n0 2 300 200 1 1 -1\n2001 801 109\n"});
    {
        std::ofstream sets(session.userToolbarsFolder() / "custTBSet.dat");
        sets << "0\ncustom tools.toolbar\nside tools.toolbar\n";
        std::ofstream second(session.userToolbarsFolder() / "side tools.toolbar");
        second << "Tovel Toolbar File: 9.0\n10 1 64 1\n" << kSideBar << kDockedEdit;
        ASSERT_TRUE(sets.good() && second.good());
    }
    const PlanUnderToolbars started = openPlanUnderToolbars(session);
    ASSERT_TRUE(started.failure.empty()) << started.failure;
    const auto floating = session.waitForWindow("^Floating$", 10s);
    ASSERT_TRUE(floating.has_value()) << "the floating bar does not show";
    const auto place = road::searchWindowBox(session, *floating);
    ASSERT_TRUE(place.has_value());
    // Below the plan window's tab, whose blue mark is coloured.
    const road::Box leftEdge{0, 130, 40, 330};
    ASSERT_EQ(colouredPixels(started.opened, leftEdge), 0) << "a bar at the left edge before the switch";

    // The first button, below the bar window's title and beside its grip.
    session.click(place->left + 27, place->top + 38);
    session.settle();
    const auto start = std::chrono::steady_clock::now();
    while (session.waitForWindow("^Floating$", 500ms).has_value() && std::chrono::steady_clock::now() - start < 10s) {
        session.settle(300ms);
    }
    EXPECT_FALSE(session.waitForWindow("^Floating$", 500ms).has_value()) << "the first set's floating bar still shows";
    const auto switched = session.screenshotWhen([&](const road::Screenshot& s) { return colouredPixels(s, leftEdge) > 150; });
    ASSERT_TRUE(switched.has_value());
    EXPECT_TRUE(switched->savePng(road::artifactFolder() / "toolbar-set-switched.png"));
    EXPECT_GT(colouredPixels(*switched, leftEdge), 150) << "the second set's bar at the left edge does not show";
}
