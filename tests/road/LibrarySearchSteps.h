#pragma once
// Library > Library Search... as a user takes it: the text searched for and
// the first row it lists picked, which chooses that element in the browser.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

namespace road {

// Library > Library Browser... from the front plan window: the screen once
// the docked browser lists its "Import" library; none when no screen came.
inline std::optional<Screenshot> showDockedBrowser(RoadSession& session)
{
    menu(session, "l", "l");
    session.settle();
    return session.screenshotWhen([](const Screenshot& shot) {
        return findText(shot, "Import", Rect{shot.width / 2, 0, shot.width, shot.height / 3}).has_value();
    });
}

// A label as the toolkit draws it, dark on light; a list's border may stand
// just left of it.
inline std::optional<TextMatch> findLabel(const Screenshot& shot, const std::string& text, const Rect& area)
{
    if (auto found = findText(shot, text, area)) {
        return found;
    }
    return findMarkedLabel(shot, text, area);
}

// Where the window manager placed a window's client area.
inline std::optional<Rect> searchWindowBox(RoadSession& session, const std::string& id)
{
    const CommandResult shown = session.xdotool({"getwindowgeometry", "--shell", id});
    if (shown.status != 0) {
        return std::nullopt;
    }
    std::map<std::string, int> values;
    std::istringstream lines(shown.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (const size_t equals = line.find('='); equals != std::string::npos) {
            values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
        }
    }
    if (!values.count("X") || !values.count("Y") || !values.count("WIDTH") || !values.count("HEIGHT")) {
        return std::nullopt;
    }
    return Rect{values["X"], values["Y"], values["X"] + values["WIDTH"], values["Y"] + values["HEIGHT"]};
}

// Library > Library Search..., the text searched for, and a click on the
// first row the search lists. The results stand right of the options, under
// their count: the row is found by its name in the window's right half (in
// the window manager's place of the window, the screen kept under the
// picture's name), and no other row may stand between it and the count. The search window's id, or
// none with why in failure.
inline std::optional<std::string> searchAndPickFirst(RoadSession& session, const std::string& text,
                                              const std::string& listed, const std::string& picture,
                                              std::string& failure)
{
    using namespace std::chrono_literals;
    menu(session, "l", "s");
    const auto search = session.waitForWindow("^Library Search$", 10s);
    if (!search) {
        failure = "no search window";
        return std::nullopt;
    }
    session.xdotool({"windowactivate", "--sync", *search});
    session.settle(1000ms);
    session.keys({"ctrl+a"});
    session.typeText(text);
    session.keys({"Return"});
    session.settle();
    const auto box = searchWindowBox(session, *search);
    if (!box) {
        failure = "no place of the search window";
        return std::nullopt;
    }
    // The place xdotool gives may stand up to a title bar's height below the
    // client area's top: the column is read from that much higher.
    const Rect results{(box->left + box->right) / 2, std::max(0, box->top - 40), box->right, box->bottom};
    std::optional<TextMatch> name;
    int inkedLinesAbove = 0;
    session.screenshotWhen([&](const Screenshot&) {
        const auto withDialogs = session.screenshotWithMenus();
        if (!withDialogs) {
            return false;
        }
        withDialogs->savePng(artifactFolder() / picture);
        // The rows begin under the count line at the top of the column.
        const auto count = findText(*withDialogs, "Number Of Items:", results);
        name = findLabel(*withDialogs, listed, results);
        if (!name || !count) {
            return false;
        }
        // Lines between the count and the name that hold ink where a row's
        // text would stand; the list's border may be one such line.
        inkedLinesAbove = 0;
        for (int y = count->y + count->height + 1; y < name->y - 1; ++y) {
            int ink = 0;
            for (int x = name->x + 2; x < name->x + name->width; ++x) {
                if (withDialogs->contains(x, y) && nearColour(withDialogs->at(x, y), 0, 200)) {
                    ++ink;
                }
            }
            inkedLinesAbove += ink > 3 ? 1 : 0;
        }
        return true;
    });
    if (!name) {
        failure = "the search does not list \"" + listed + "\" for \"" + text + "\" right of x " +
                  std::to_string(results.left) + " in the window at " + std::to_string(box->left) + "," +
                  std::to_string(box->top) + " to " + std::to_string(box->right) + "," + std::to_string(box->bottom);
        return std::nullopt;
    }
    if (inkedLinesAbove > 3) {
        failure = "the first row the search lists for \"" + text + "\" is not \"" + listed + "\"";
        return std::nullopt;
    }
    session.click(name->x + name->width / 2, name->y + name->height / 2);
    session.settle();
    return search;
}

// The docked browser's pane is narrow at first: its edge is dragged to the
// left, as a user widens it to read long names. `root` is a label read in
// the pane; the docking sash lies right of the plan window's vertical scroll
// bar, at the first pixels of the label's row that are not the plan's white.
inline void widenDockedBrowser(RoadSession& session, const Screenshot& docked, const TextMatch& root)
{
    int planRight = docked.width / 2;
    while (planRight < root.x && docked.at(planRight, root.y) == 0xFFFFFF) {
        ++planRight;
    }
    for (int edge = planRight + 6; edge < planRight + 30; edge += 2) {
        const auto before = session.screenshot();
        session.drag(edge, root.y + 150, edge - 300, root.y + 150);
        session.settle();
        const auto after = session.screenshot();
        if (before && after &&
            differingPixels(*before, *after, Box{docked.width / 2, 0, planRight, after->height - 1}) > 1000) {
            break;
        }
    }
}

// A click into the plan that places what the browser chose: the screen
// before it and after it, each with the pointer off the window; none when a
// screenshot did not come.
struct PlacingClick {
    Screenshot before;
    Screenshot after;
};
inline std::optional<PlacingClick> clickToPlace(RoadSession& session, int x, int y)
{
    session.moveOffWindow();
    session.settle();
    const auto before = session.screenshot();
    session.click(x, y);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto after = session.screenshot();
    if (!before || !after) {
        return std::nullopt;
    }
    return PlacingClick{*before, *after};
}

} // namespace road
