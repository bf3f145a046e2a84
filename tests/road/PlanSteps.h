#pragma once
// Steps of the road tests that a person takes in a plan window: the start
// with a new plan (its template dialog answered), a menu item by its keys, an arrow line drawn with the
// mouse, a plan saved under a new name and a plan opened, also ready for
// picking in Select Objects, an object's dialog opened by a double click,
// and the window tabs found and clicked.
#include <cctype>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "road/FileDialogs.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

namespace road {

// The first file of the name in the folder or below it (a program's home
// keeps its libraries some folders down).
inline std::optional<std::filesystem::path> findFileBelow(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() == name) {
            return it->path();
        }
    }
    return std::nullopt;
}

// Answers every message the program shows (messages, questions, the auto
// save recovery) with Return until none comes within the wait (the first
// wait, then 1.5 s), up to six; the titles of those answered, in order.
inline std::vector<std::string> answerMessages(RoadSession& session, std::chrono::milliseconds firstWait)
{
    using namespace std::chrono_literals;
    std::vector<std::string> answered;
    for (auto wait = firstWait; answered.size() < 6; wait = 1500ms) {
        const auto message =
            session.waitForWindow("^(Warning|Error|Information|Olvaro|Auto Save Recovery)$", wait);
        if (!message) {
            break;
        }
        answered.push_back(session.windowName(*message));
        session.xdotool({"windowactivate", "--sync", *message});
        session.keys({"Return"});
        session.settle(1500ms);
    }
    return answered;
}

// The names of the shown windows other than the main frame, each quoted.
inline std::string otherWindows(RoadSession& session)
{
    std::string names;
    for (const std::string& name : session.visibleWindowNames()) {
        if (name.rfind("Olvaro 9.0", 0) != 0 && !name.empty()) {
            names += " '" + name + "'";
        }
    }
    return names;
}

// The first and last dark pixels across the row of the plan's canvas (which
// ends before the vertical scroll bar): the two sides of an outline drawn
// across it, such as a terrain's. Both -1 when the row has none.
inline std::pair<int, int> darkEndsAcross(const Screenshot& shot, int row)
{
    int left = -1;
    int right = -1;
    for (int x = 5; x < shot.width - 60; ++x) {
        const uint32_t p = shot.at(x, row);
        if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300) {
            left = left < 0 ? x : left;
            right = x;
        }
    }
    return {left, right};
}

// Terrain > Elevation Data > Elevation Point clicked at the pixel, its
// elevation typed when one is given, its dialog confirmed with Return and
// the tool left with Escape; false, with
// the reason in failure, when the dialog did not come or stayed.
inline bool placeElevationPoint(RoadSession& session, int x, int y, std::string& failure,
                                const std::string& elevation = "")
{
    using namespace std::chrono_literals;
    session.chooseMenu({"alt+r", "e", "p"});
    session.settle(1000ms);
    session.click(x, y);
    const auto dialog = session.waitForWindow("^Elevation Point Specification$", 15s);
    if (!dialog.has_value()) {
        failure = "no dialog of the point at " + std::to_string(x) + ", " + std::to_string(y);
        return false;
    }
    session.settle(1000ms);
    if (!elevation.empty()) {
        // The elevation is the dialog's first field, and has the focus.
        session.keys({"ctrl+a"});
        session.typeText(elevation);
    }
    session.keys({"Return"});
    if (!session.waitForName(*dialog, "", 5s)) {
        failure = "Return left the point's dialog open";
        return false;
    }
    session.keys({"Escape"});
    session.settle();
    return true;
}

// Alt + the menu's letter, then the item's letter, as a person does.
inline void menu(RoadSession& session, const std::string& menuKey, const std::string& itemKey)
{
    // Each key waits for the screen to show the one before it (the menu
    // open): on a loaded machine an item's letter sent before its menu shows
    // goes to the plan window instead.
    session.chooseMenu({"alt+" + menuKey, itemKey});
}

// File > Save of a plan that has a file already, waited for (up to 15 s)
// until the file is written again. False when it was not.
inline bool saveOverItself(RoadSession& session, const std::filesystem::path& path)
{
    using namespace std::chrono_literals;
    const auto writtenAt = std::filesystem::last_write_time(path);
    menu(session, "f", "s");
    for (int i = 0; i < 50; ++i) {
        session.settle(300ms);
        if (std::filesystem::last_write_time(path) != writtenAt) {
            return true;
        }
    }
    return false;
}

// The same from the plan window named by frame, brought to the front first.
inline bool saveAgain(RoadSession& session, const std::string& frame, const std::filesystem::path& path)
{
    using namespace std::chrono_literals;
    session.xdotool({"windowactivate", "--sync", frame});
    session.settle(1000ms);
    return saveOverItself(session, path);
}

// The "Create New Plan" dialog that File > New Plan (its menu item, Ctrl+N,
// a toolbar button or the start-up screen) opens, answered as most users
// do: Return to the template it offers first. False when the dialog did not
// come within the wait or stayed open.
inline bool answerNewPlanDialog(RoadSession& session,
                                std::chrono::milliseconds wait = std::chrono::milliseconds(15000))
{
    using namespace std::chrono_literals;
    const auto dialog = session.waitForWindow("^Create New Plan$", wait);
    if (!dialog.has_value()) {
        return false;
    }
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(500ms);
    session.keys({"Return"});
    if (!session.waitForName(*dialog, "", 10s)) {
        return false;
    }
    // The new plan's window is made once the dialog has gone: keys sent
    // before it shows would reach no window.
    session.settle();
    return true;
}

// File > New Plan by its keys, the template dialog answered the default way.
inline bool newPlan(RoadSession& session)
{
    menu(session, "f", "n");
    return answerNewPlanDialog(session);
}

// Edit > Select Objects. "&Select Objects" shares its letter with "&Snap
// Settings", and the letter moves on from the item the menu last had, so
// the item is clicked where the open menu shows it; the letter and Return
// serve when it cannot be found.
inline void chooseSelectObjects(RoadSession& session)
{
    using namespace std::chrono_literals;
    session.keys({"alt+e"});
    session.settle(1000ms);
    std::optional<TextMatch> item;
    session.screenshotWhen([&](const Screenshot&) {
        const auto withMenus = session.screenshotWithMenus();
        item = withMenus ? findText(*withMenus, "Select Objects", {0, 0, withMenus->width, withMenus->height})
                         : std::nullopt;
        return item.has_value();
    });
    if (item) {
        session.click(item->x + item->width / 2, item->y + item->height / 2);
    } else {
        session.keys({"s"});
        session.settle(1000ms);
        session.keys({"Return"});
    }
    session.settle();
}

// Build > Floor > Build Foundation ("&Fencing" comes before "&Floor": the
// second F reaches the floors), Return to the foundation settings as they
// are and Return to the new floor's plan derived from the first floor, the
// pointer then off the window; "" or the window that did not come.
inline std::string buildFoundationWithDefaults(RoadSession& session)
{
    using namespace std::chrono_literals;
    session.chooseMenu({"alt+b", "f", "f", "Right", "f"});
    for (const char* dialog : {"^Build Foundation$", "^New Floor$"}) {
        if (!session.waitForWindow(dialog, 10s).has_value()) {
            return std::string("no ") + dialog + " window; shown: " + otherWindows(session);
        }
        session.settle();
        session.keys({"Return"});
    }
    session.moveOffWindow();
    return "";
}

// Starts the program and opens File > New Plan, as a plan's road begins:
// the main frame's window once it shows "Untitled 1: Floor Plan", with the
// picture of the empty plan in empty; nullopt with the reason in failure.
// File > Exit with the menu's mnemonics; the program's exit status, none when
// it did not end.
inline std::optional<int> exitWithFileMenu(RoadSession& session, const std::string& frame)
{
    using namespace std::chrono_literals;
    session.xdotool({"windowactivate", "--sync", frame});
    session.keys({"alt+f"});
    session.settle(1000ms);
    session.keys({"x"});
    return session.waitForProgramExit(20s);
}

inline std::optional<std::string> startWithNewPlan(RoadSession& session, std::optional<Screenshot>& empty,
                                                   std::string& failure)
{
    using namespace std::chrono_literals;
    const std::optional<std::string> frame = session.startAndActivate();
    if (!frame.has_value()) {
        failure = "the main frame did not show";
        return std::nullopt;
    }
    if (!newPlan(session)) {
        failure = "no Create New Plan dialog answered; shown: " + otherWindows(session);
        return std::nullopt;
    }
    if (!session.waitForName(*frame, "Olvaro 9.0 - [Untitled 1: Floor Plan]", 10s)) {
        failure = "no new plan window: " + session.windowName(*frame);
        return std::nullopt;
    }
    session.settle();
    empty = session.screenshot();
    if (!empty.has_value()) {
        failure = "no screenshot of the new plan";
        return std::nullopt;
    }
    return frame;
}

// A new plan with Terrain > Create Terrain Perimeter drawn in it: the frame,
// the screen's middle row and the perimeter's dark sides across it. None,
// with what failed, when a step did not come.
struct TerrainSite {
    std::string frame;
    int row = 0;
    int left = 0;
    int right = 0;
};
inline std::optional<TerrainSite> startWithTerrainPerimeter(RoadSession& session, std::string& failure)
{
    using namespace std::chrono_literals;
    std::optional<Screenshot> empty;
    const std::optional<std::string> frame = startWithNewPlan(session, empty, failure);
    if (!frame.has_value()) {
        return std::nullopt;
    }
    session.chooseMenu({"alt+r", "t"});
    session.settle(1500ms);
    const auto site = session.screenshot();
    if (!site.has_value()) {
        failure = "no screenshot of the perimeter";
        return std::nullopt;
    }
    TerrainSite found;
    found.frame = *frame;
    found.row = site->height / 2;
    std::tie(found.left, found.right) = darkEndsAcross(*site, found.row);
    if (found.right - found.left <= 100) {
        failure = "the terrain's sides were not found across the view";
        return std::nullopt;
    }
    return found;
}

// 3D > Create Camera View > its item's letter ("o" Full Overview, "c"
// Camera). The 3D menu gives its letter C to "Create Camera View" and to
// "Move Camera" both, and a repeated letter only moves the highlight to the
// next item that has it: when the menu opens with its first item already
// highlighted, "c" lands on "Move Camera". Home goes to the first item
// whichever is highlighted.
inline void chooseCreateCameraView(RoadSession& session, const std::string& itemKey)
{
    session.chooseMenu({"alt+3", "Home", "Right", itemKey});
}

// The 3D menu opened with Alt+3, then each item found by its text and
// pointed at (a submenu) or clicked (the last); the reason it failed, or
// empty.
inline std::string choose3DMenuPath(RoadSession& session, const std::vector<std::string>& items)
{
    using namespace std::chrono_literals;
    session.keys({"alt+3"});
    session.settle();
    for (size_t i = 0; i < items.size(); ++i) {
        const auto menus = session.screenshotWithMenus();
        if (!menus.has_value()) {
            return "no screenshot";
        }
        const auto found = findText(*menus, items[i], Rect{0, 0, menus->width, menus->height});
        if (!found.has_value()) {
            menus->savePng(artifactFolder() / "menu-3d.png");
            return "no menu item " + items[i];
        }
        if (i + 1 < items.size()) {
            session.moveMouse(found->x + found->width / 2, found->y + found->height / 2);
            session.settle(1000ms);
        } else {
            session.click(found->x + found->width / 2, found->y + found->height / 2);
            session.settle();
        }
    }
    return {};
}

// One wall drawn by a drag from one plan pixel to another.
// A tool chosen from the menus by its keys, the mouse then over the plan at
// (x, y): the screenshot in which the status bar shows the tool's prompt. On
// a loaded machine a menu can open after its keys were sent, so the walk may
// end with the menu still open and no tool on; the open menus are then closed
// and the walk made again, up to three times. The last screenshot is answered
// either way (the caller checks it for the prompt).
inline std::optional<Screenshot> chooseToolUntilPrompted(RoadSession& session, const std::vector<std::string>& keys,
                                                         const std::string& prompt, int x, int y, const Rect& statusBar)
{
    std::optional<Screenshot> shot;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            session.keys({"Escape"});
            session.settle(std::chrono::milliseconds(500));
            session.keys({"Escape"});
            session.settle();
        }
        session.chooseMenu(keys);
        session.settle();
        session.moveMouse(x, y);
        shot = session.screenshotWhen(
            [&](const Screenshot& s) { return findText(s, prompt, statusBar).has_value(); });
        if (shot && findText(*shot, prompt, statusBar)) {
            return shot;
        }
    }
    return shot;
}

struct WallDrag {
    int fromX;
    int fromY;
    int toX;
    int toY;
};

// Build > Wall > Straight Wall, then each drag in turn, the program let
// settle after the menu and after every drag.
inline void drawStraightWalls(RoadSession& session, const std::vector<WallDrag>& drags)
{
    session.chooseMenu({"alt+b", "w", "w"});
    session.settle();
    for (const WallDrag& wall : drags) {
        session.drag(wall.fromX, wall.fromY, wall.toX, wall.toY);
        session.settle();
    }
}

// The drags of walls round a closed loop of corners, the last back to the first.
inline std::vector<WallDrag> wallsRound(const std::vector<std::pair<int, int>>& corners)
{
    std::vector<WallDrag> drags;
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& [fromX, fromY] = corners[i];
        const auto& [toX, toY] = corners[(i + 1) % corners.size()];
        drags.push_back({fromX, fromY, toX, toY});
    }
    return drags;
}

// The screen as it is now, taken again for half a second while the X server
// gives none; a white pixel and a failed check when it never does.
inline Screenshot screenshotOrFail(RoadSession& session)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (auto taken = session.screenshot()) {
            return *taken;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "no screenshot";
    return Screenshot{1, 1, {0xFFFFFF}};
}

// Build > Floor > Build New Floor... and Return in the "New Floor" question:
// the new floor derived from the floor below, as the question offers first;
// false when the question did not come.
inline bool buildNewFloorFromBelow(RoadSession& session)
{
    using namespace std::chrono_literals;
    session.chooseMenu({"alt+b", "f", "f", "Right", "n"});
    const auto question = session.waitForWindow("^New Floor$", 10s);
    if (question) {
        session.xdotool({"windowactivate", "--sync", *question});
        session.settle(1000ms);
        session.keys({"Return"});
        session.waitForName(*question, "", 10s);
    }
    session.settle();
    return question.has_value();
}

// Build > Floor > Build New Floor..., then Tools > Reference Floors > Down
// One Floor (back on the first floor, with a floor above it), and Build >
// Stairs > Straight Stairs dragged 300 pixels from left to right through the
// point.
inline void dragStairUnderNewFloor(RoadSession& session, int x, int y)
{
    buildNewFloorFromBelow(session);
    session.chooseMenu({"alt+t", "r", "d"});
    session.settle();
    session.chooseMenu({"alt+b", "a", "s"});
    session.settle();
    session.press(x - 150, y);
    session.moveHeld(x - 150, y, x + 150, y, 12);
    session.release();
    session.settle();
}

// CAD > Text > Text Line with Arrow, then one drag.
// Edit > Select Objects, a click on a stair's band at the point, then Auto
// Stairwell from its context menu. Answers "" or why the item could not be
// chosen; the messages the command showed are answered and put in told.
inline std::string chooseAutoStairwellAt(RoadSession& session, int x, int y, std::vector<std::string>& told)
{
    using namespace std::chrono_literals;
    chooseSelectObjects(session);
    session.click(x, y);
    session.settle();
    session.waitPastDoubleClick();
    session.click(x, y, 3);
    std::optional<TextMatch> item;
    session.screenshotWhen([&](const Screenshot&) {
        const auto withMenus = session.screenshotWithMenus();
        item = withMenus ? findText(*withMenus, "Auto Stairwell", {0, 0, withMenus->width, withMenus->height})
                         : std::nullopt;
        return item.has_value();
    });
    if (!item) {
        session.keys({"Escape"});
        return "the stair's context menu shows no Auto Stairwell";
    }
    session.click(item->x + item->width / 2, item->y + item->height / 2);
    session.settle();
    told = answerMessages(session, 1500ms);
    return "";
}

inline void drawArrowLine(RoadSession& session, int fromX, int fromY, int toX, int toY)
{
    session.chooseMenu({"alt+c", "t", "a"});
    session.drag(fromX, fromY, toX, toY);
    // The pointer leaves the plan, so that nothing is shown as under it.
    session.moveMouse(fromX, 5);
    session.settle();
}

// File > Save As... under the path (its folder made first), answered in the
// file dialog: whether the frame's title then names the plan.
inline bool saveAs(RoadSession& session, const std::string& frame, const std::filesystem::path& path)
{
    using namespace std::chrono_literals;
    std::filesystem::create_directories(path.parent_path());
    menu(session, "f", "a");
    answerFileDialog(session, "^Save Plan File$", path.string(), false);
    return session.waitForName(frame, "Olvaro 9.0 - [" + path.stem().string() + ": Floor Plan]", 15s);
}

// File > Open Plan... of the path, answered in the file dialog: whether the
// frame's title then names the plan.
inline bool openPlan(RoadSession& session, const std::string& frame, const std::filesystem::path& path)
{
    using namespace std::chrono_literals;
    menu(session, "f", "o");
    answerFileDialog(session, "^Open Plan File$", path.string(), true);
    return session.waitForName(frame, "Olvaro 9.0 - [" + path.stem().string() + ": Floor Plan]", 15s);
}

// Whether the plan window shows its cross-hair: a thin drawn row and a thin
// drawn column reaching across nearly the whole canvas (after Fill Window no
// object of a plan reaches that far). The window takes it away once it has
// taken the pointer's leaving, which on a loaded machine can come late.
inline bool showsCrosshair(const Screenshot& shot)
{
    const Box canvas = planCanvas(shot);
    const int width = canvas.right - canvas.left + 1;
    const int height = canvas.bottom - canvas.top + 1;
    if (width < 100 || height < 100) {
        return false;
    }
    const auto rowAcross = [&](int y) {
        int drawn = 0;
        for (int x = canvas.left; x <= canvas.right; ++x) {
            drawn += isDrawn(shot, x, y) ? 1 : 0;
        }
        return drawn * 100 >= width * 95;
    };
    const auto columnAcross = [&](int x) {
        int drawn = 0;
        for (int y = canvas.top; y <= canvas.bottom; ++y) {
            drawn += isDrawn(shot, x, y) ? 1 : 0;
        }
        return drawn * 100 >= height * 95;
    };
    bool row = false;
    for (int y = canvas.top + 3; y <= canvas.bottom - 3 && !row; ++y) {
        row = rowAcross(y) && !rowAcross(y - 3) && !rowAcross(y + 3);
    }
    bool column = false;
    for (int x = canvas.left + 3; x <= canvas.right - 3 && row && !column; ++x) {
        column = columnAcross(x) && !columnAcross(x - 3) && !columnAcross(x + 3);
    }
    return row && column;
}

// Starts the program, opens the plan, lets its window fill the frame and
// chooses Edit > Select Objects ("&Select Objects" shares its letter with
// "&Snap Settings": Return takes the first), the pointer off the window;
// the screen then, and the frame's window id in frame. None, with what
// failed, when a step did not come.
inline std::optional<Screenshot> openPlanInSelectObjects(RoadSession& session, const std::filesystem::path& path,
                                                         std::string& frame, std::string& failure)
{
    using namespace std::chrono_literals;
    if (!session.startProgram()) {
        failure = "the program did not start";
        return std::nullopt;
    }
    const auto shown = session.waitForWindow("^Olvaro 9\\.0", 30s);
    if (!shown) {
        failure = "the main frame did not show";
        return std::nullopt;
    }
    frame = *shown;
    session.settle();
    session.xdotool({"windowactivate", "--sync", frame});
    if (!openPlan(session, frame, path)) {
        failure = "the plan did not open: " + session.windowName(frame);
        return std::nullopt;
    }
    session.settle();
    menu(session, "w", "f");
    session.settle();
    menu(session, "w", "o");
    session.settle();
    chooseSelectObjects(session);
    session.moveOffWindow();
    session.settle();
    const auto noCrosshair = [](const Screenshot& seen) { return !showsCrosshair(seen); };
    auto shot = session.screenshotWhen(noCrosshair, 5s);
    if (shot && showsCrosshair(*shot)) {
        // The menu closed with the pointer over the plan and the toolkit
        // told the window of its entry there but of no leave when it went:
        // the cross-hair stays where the item was clicked. A pass over the
        // window and off it again, as a user's hand makes, has it told.
        const Box canvas = planCanvas(*shot);
        session.moveMouse((canvas.left + canvas.right) / 2, (canvas.top + canvas.bottom) / 2);
        session.settle(500ms);
        session.moveOffWindow();
        session.settle();
        shot = session.screenshotWhen(noCrosshair, 5s);
    }
    if (!shot) {
        failure = "no screenshot";
    }
    return shot;
}

// On a wizard's page before its last: Next to the last page, then Finish;
// whether the wizard went.
inline bool nextThenFinish(RoadSession& session, const std::string& wizard)
{
    using namespace std::chrono_literals;
    session.keys({"alt+n"});
    session.settle(800ms);
    session.keys({"Return"});
    const bool gone = session.waitForName(wizard, "", 10s);
    session.settle(1500ms);
    return gone;
}

// Window > Fill Window: the screen then, kept as the artifact of the name.
inline std::optional<Screenshot> fillWindowShot(RoadSession& session, const std::string& artifact)
{
    using namespace std::chrono_literals;
    menu(session, "w", "f");
    session.settle(1500ms);
    auto shot = session.screenshot();
    if (shot) {
        shot->savePng(artifactFolder() / artifact);
    }
    return shot;
}

// Edit > Default Settings..., the Edit menu's last item: the window's id,
// or none when it does not open.
inline std::optional<std::string> openDefaultSettings(RoadSession& session)
{
    using namespace std::chrono_literals;
    for (const char* key : {"alt+e", "End", "Return"}) {
        session.keys({key});
        session.settle(1000ms);
    }
    return session.waitForWindow("^Default Settings$", 10s);
}

// The screen once every text shows on it (as a label alone, or close beside
// a mark, a field or a group box's border), dialogs included (the server's
// picture leaves dialogs black: each is taken on its own); nothing when the
// wait ran out with a text still missing (the last screen taken is then
// kept among the artefacts as "dialog-missing-" and the first text missing).
inline std::optional<Screenshot> dialogShowing(RoadSession& session, const std::vector<std::string>& texts)
{
    std::optional<Screenshot> found;
    std::string missing;
    session.screenshotWhen([&](const Screenshot&) {
        found = session.screenshotWithMenus();
        if (!found) {
            return false;
        }
        const Rect all{0, 0, found->width, found->height};
        for (const std::string& text : texts) {
            // A label in a group box or beside a field or a mark shows too.
            if (!findText(*found, text, all, 0.1) && !findCloseLabel(*found, text, all, 0.1)) {
                missing = text;
                return false;
            }
        }
        missing.clear();
        return true;
    });
    if (!found || missing.empty()) {
        return found;
    }
    std::string name;
    for (const char c : missing) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? static_cast<char>(std::tolower(c)) : '-';
    }
    found->savePng(artifactFolder() / ("dialog-missing-" + name.substr(0, 40) + ".png"));
    return std::nullopt;
}

// A click in the middle of the text where it shows; false when it does not.
inline bool clickShownText(RoadSession& session, const Screenshot& shot, const std::string& text)
{
    const auto at = findText(shot, text, {0, 0, shot.width, shot.height}, 0.1);
    if (!at) {
        return false;
    }
    session.click(at->x + at->width / 2, at->y + at->height / 2);
    return true;
}

// Types into a dialog's field: a click right of its label, where the fields
// line up right of the widest label, every character replaced. False when
// either label does not show.
inline bool typeIntoLabelledField(RoadSession& session, const Screenshot& shot, const std::string& label,
                                  const std::string& widest, const std::string& text)
{
    using namespace std::chrono_literals;
    const Rect all{0, 0, shot.width, shot.height};
    const auto at = findText(shot, label, all, 0.1);
    const auto column = findText(shot, widest, all, 0.1);
    if (!at || !column) {
        return false;
    }
    session.click(column->x + column->width + 30, at->y + at->height / 2);
    session.settle(500ms);
    session.keys({"ctrl+a"});
    session.typeText(text);
    session.settle(500ms);
    return true;
}

// Waits up to ten seconds for the window of the name to go; true once gone.
inline bool waitWindowGone(RoadSession& session, const std::string& name)
{
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow(name, 200ms) && std::chrono::steady_clock::now() < end) {
    }
    return !session.waitForWindow(name, 200ms).has_value();
}

// The screen with a dialog on it, once every text shows on it (as a text
// or a marked label); none when they do not all come.
inline std::optional<Screenshot> dialogShotShowing(RoadSession& session, const std::vector<std::string>& texts)
{
    std::optional<Screenshot> found;
    const auto shown = session.screenshotWhen([&](const Screenshot&) {
        found = session.screenshotWithMenus();
        if (!found) {
            return false;
        }
        const Rect all{0, 0, found->width, found->height};
        for (const std::string& text : texts) {
            if (!findText(*found, text, all, 0.1) && !findMarkedLabel(*found, text, all, 0.1)) {
                return false;
            }
        }
        return true;
    });
    return shown.has_value() ? found : std::nullopt;
}

// Double-clicks at the point and waits for a window of the name.
inline std::optional<std::string> doubleClickFor(RoadSession& session, int x, int y, const std::string& name)
{
    using namespace std::chrono_literals;
    session.waitPastDoubleClick();
    session.moveMouse(x, y);
    std::this_thread::sleep_for(100ms);
    session.xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    return session.waitForWindow(name, 10s);
}

// The box of what is not white in the plan's canvas, the scroll bars left
// out; empty when nothing is drawn.
inline Box drawnBox(const Screenshot& shot)
{
    Box canvas = planCanvas(shot);
    canvas.right -= 30;
    canvas.bottom -= 20;
    Box drawn{canvas.right, canvas.bottom, canvas.left, canvas.top};
    for (int y = canvas.top; y <= canvas.bottom; ++y) {
        for (int x = canvas.left; x <= canvas.right; ++x) {
            if (shot.contains(x, y) && (shot.at(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                drawn.left = std::min(drawn.left, x);
                drawn.right = std::max(drawn.right, x);
                drawn.top = std::min(drawn.top, y);
                drawn.bottom = std::max(drawn.bottom, y);
            }
        }
    }
    return drawn;
}

// The tab strip above the plan canvas, where the window labels are.
inline Rect tabStrip(const Screenshot& shot)
{
    const Box canvas = planCanvas(shot);
    return {0, std::max(canvas.top - 45, 0), shot.width, canvas.top};
}

// Clicks the tab labelled with the text; false when no such tab is seen.
inline bool clickTab(RoadSession& session, const std::string& label)
{
    using namespace std::chrono_literals;
    session.moveOffWindow();
    session.settle(1000ms);
    const auto shot = session.screenshot();
    if (!shot.has_value()) {
        return false;
    }
    const auto found = findText(*shot, label, tabStrip(*shot));
    if (!found.has_value()) {
        shot->savePng(artifactFolder() / ("no-tab-" + label.substr(0, label.find(':')) + ".png"));
        return false;
    }
    session.click(found->x + found->width / 2, found->y + found->height / 2);
    return true;
}

} // namespace road
