#pragma once
// Steps of the road tests that a person takes in a plan window: a menu item
// by its keys and an arrow line drawn with the mouse.
#include <chrono>
#include <string>

#include "road/RoadSession.h"

namespace road {

// Alt + the menu's letter, then the item's letter, as a person does.
inline void menu(RoadSession& session, const std::string& menuKey, const std::string& itemKey)
{
    using namespace std::chrono_literals;
    session.keys({"alt+" + menuKey});
    session.settle(1000ms);
    session.keys({itemKey});
}

// CAD > Text > Text Line with Arrow, then one drag.
inline void drawArrowLine(RoadSession& session, int fromX, int fromY, int toX, int toY)
{
    session.chooseMenu({"alt+c", "t", "a"});
    session.drag(fromX, fromY, toX, toY);
    // The pointer leaves the plan, so that nothing is shown as under it.
    session.moveMouse(fromX, 5);
    session.settle();
}

} // namespace road
