#pragma once
// Road steps of the roof tests: a wall given "Full Gable Wall" on its
// dialog's Roof page.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

namespace road {

// Double-clicks the wall at (x, y), checks "Full Gable Wall" on the Roof
// page of its dialog and closes the dialog with OK; then clicks the plan at
// (freeX, freeY) to leave the wall unselected. Answers "" when it did, else
// the step that failed. With a lower pitch, the box is left clear and that
// text typed into the page's lower pitch field instead.
inline std::string setFullGableWall(RoadSession& session, const std::string& frame, int x, int y, int freeX, int freeY,
                                    const std::string& lowerPitch = "")
{
    using namespace std::chrono_literals;
    const auto dialog = doubleClickFor(session, x, y, "^Wall Specification$");
    if (!dialog.has_value()) {
        return "the double click opened no wall dialog";
    }
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    const auto general = dialogShowing(session, {"General", "Roof", "OK"});
    if (!general.has_value() || !clickShownText(session, *general, "Roof")) {
        return "no Roof tab";
    }
    session.settle(500ms);
    const auto roofPage = dialogShowing(session, {"General", "OK"});
    if (!roofPage.has_value()) {
        return "the Roof page did not show";
    }
    roofPage->savePng(artifactFolder() / "wall-roof-page.png");
    // Full Gable Wall heads the Roof page's options, just below the General
    // tab (the text finder does not read the page's small labels): a click
    // on its label checks it.
    const Rect page{0, 0, roofPage->width, roofPage->height};
    const auto tab = findText(*roofPage, "General", page, 0.1);
    if (!tab.has_value()) {
        return "no General tab on the Roof page";
    }
    session.click(tab->x + tab->width / 2 + 38, tab->y + tab->height / 2 + 56);
    session.settle(500ms);
    if (!lowerPitch.empty()) {
        // A second click clears the box again; past the four roof options
        // the next field is the lower pitch.
        session.click(tab->x + tab->width / 2 + 38, tab->y + tab->height / 2 + 56);
        session.settle(300ms);
        session.keys({"Tab", "Tab", "Tab", "Tab", "ctrl+a"});
        session.typeText(lowerPitch);
        session.settle(300ms);
    }
    const auto checked = session.screenshot();
    if (!checked.has_value() || !clickShownText(session, *checked, "OK")) {
        return "no OK button";
    }
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow("^Wall Specification$", 200ms) && std::chrono::steady_clock::now() < end) {
    }
    if (session.waitForWindow("^Wall Specification$", 200ms).has_value()) {
        return "OK did not close the dialog";
    }
    session.waitPastDoubleClick();
    session.click(freeX, freeY);
    session.settle();
    session.xdotool({"windowactivate", "--sync", frame});
    return "";
}

// Four walls drawn round the rectangle of half sizes hx, hy about (cx, cy),
// then back to selecting objects with the mouse off the window.
inline void drawWallRectangle(RoadSession& session, int cx, int cy, int hx, int hy)
{
    drawStraightWalls(session, wallsRound({{cx - hx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy + hy}, {cx - hx, cy + hy}}));
    session.moveMouse(cx, 5);
    session.chooseMenu({"alt+e", "s", "Return"});
    session.moveOffWindow();
    session.settle();
}

// A new plan with four walls round a rectangle of 4 by 3 in the middle of
// the plan window (centre cx, cy; half sizes hx, hy).
struct WallRectangle {
    std::string frame;
    Screenshot empty;
    int cx = 0;
    int cy = 0;
    int hx = 160;
    int hy = 120;
};

// Starts the program with a new plan and draws the rectangle; empty when
// that failed (failure says why).
inline std::optional<WallRectangle> startWithWallRectangle(RoadSession& session, std::string& failure)
{
    std::optional<Screenshot> empty;
    const auto frame = startWithNewPlan(session, empty, failure);
    if (!frame.has_value() || !empty.has_value()) {
        return std::nullopt;
    }
    WallRectangle house{*frame, *empty};
    house.cx = empty->width / 2;
    house.cy = empty->height / 2;
    drawWallRectangle(session, house.cx, house.cy, house.hx, house.hy);
    return house;
}

// Drawn pixels (lines of any colour on the white plan) in the box.
inline int darkPixels(const Screenshot& shot, int left, int top, int right, int bottom)
{
    int dark = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const uint32_t p = shot.at(x, y);
            dark += int(p >> 16 & 255) + int(p >> 8 & 255) + int(p & 255) < 600 ? 1 : 0;
        }
    }
    return dark;
}

// Build > Roof > Build Roof... with the mouse at (x, 5), Return taking the
// settings as they are, then back to the frame with the pointer off the
// window. Answers "" when the dialog came and went, else what failed.
inline std::string buildRoofWithReturn(RoadSession& session, const std::string& frame, int x)
{
    using namespace std::chrono_literals;
    session.moveMouse(x, 5);
    session.chooseMenu({"alt+b", "r", "b"});
    const auto dialog = session.waitForWindow("^Build Roof$", 15s);
    if (!dialog.has_value()) {
        return "no Build Roof dialog; shown:" + otherWindows(session);
    }
    session.settle(1000ms);
    session.keys({"Return"});
    if (!session.waitForName(*dialog, "", 20s)) {
        return "Return left the Build Roof dialog open";
    }
    session.xdotool({"windowactivate", "--sync", frame});
    session.moveOffWindow();
    session.settle();
    return "";
}

// Build Roof as buildRoofWithReturn does, its messages answered, then
// File > Save to the plan's own path, back at the frame with the pointer
// off the window: the screen then, kept as the artifact named; none, with
// what failed.
inline std::optional<Screenshot> buildRoofAndSave(RoadSession& session, const std::string& frame, int x,
                                                  const std::filesystem::path& path, const std::string& picture,
                                                  std::string& failure)
{
    using namespace std::chrono_literals;
    failure = buildRoofWithReturn(session, frame, x);
    if (!failure.empty()) {
        return std::nullopt;
    }
    answerMessages(session, 1000ms);
    if (!saveAgain(session, frame, path)) {
        failure = "File > Save did not write the plan";
        return std::nullopt;
    }
    answerMessages(session, 1000ms);
    session.xdotool({"windowactivate", "--sync", frame});
    session.moveOffWindow();
    session.settle();
    std::optional<Screenshot> shown = session.screenshot();
    if (!shown.has_value()) {
        failure = "no screenshot after the save";
        return std::nullopt;
    }
    if (!shown->savePng(artifactFolder() / picture)) {
        failure = "the screenshot was not kept as " + picture;
        return std::nullopt;
    }
    return shown;
}

} // namespace road
