#pragma once
// Library > Library Search... as a user takes it: the text searched for and
// the first row it lists picked, which chooses that element in the browser.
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
// first row the search lists. The list begins under the two check boxes:
// its first row is read by its ink there, in the window manager's place of
// the window (the screen kept under the picture's name). The search
// window's id, or none with why in failure.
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
    int rowInk = 0;
    int rowTop = -1;
    int rowBottom = -1;
    std::optional<TextMatch> name;
    session.screenshotWhen([&](const Screenshot&) {
        const auto withDialogs = session.screenshotWithMenus();
        if (!withDialogs) {
            return false;
        }
        withDialogs->savePng(artifactFolder() / picture);
        rowInk = 0;
        rowTop = -1;
        for (int y = box->top + 100; y < box->top + 140; ++y) {
            for (int x = box->left + 8; x < box->left + 120; ++x) {
                if (withDialogs->contains(x, y) && nearColour(withDialogs->at(x, y), 0, 200)) {
                    ++rowInk;
                    rowTop = rowTop < 0 ? y : rowTop;
                    rowBottom = y;
                }
            }
        }
        name = findLabel(*withDialogs, listed, Rect{box->left, box->top + 90, box->right, box->top + 150});
        return rowInk > 20 && name.has_value();
    });
    if (rowInk <= 20) {
        failure = "the search lists nothing for \"" + text + "\"";
        return std::nullopt;
    }
    if (!name || name->y > rowBottom || name->y + name->height < rowTop) {
        failure = "the first row the search lists for \"" + text + "\" is not \"" + listed + "\"";
        return std::nullopt;
    }
    session.click(box->left + 40, (rowTop + rowBottom) / 2);
    session.settle();
    return search;
}

} // namespace road
