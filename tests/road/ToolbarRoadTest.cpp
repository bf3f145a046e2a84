// The toolbars as a person meets them: the shipped toolbar set shows its
// buttons over a new plan, a flyout button runs and changes its tool, and the
// toolbars follow the kind of the active window.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "road/RoadSession.h"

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

} // namespace

// Where the buttons of the shipped Plan toolbar lie on a 1280 x 1024 screen:
// the second docked row, below the All Views toolbar; each button of a group
// is 42 pixels wide with its arrow.
constexpr int kPlanRowY = 92;
constexpr int kWallToolsX = 55;
constexpr int kWallToolsArrowX = 75;
const road::Box kWallToolsButton{46, 83, 64, 101};

TEST(ToolbarRoad, ThePlanToolbarShowsAndItsWallToolsDrawAWall)
{
    road::RoadSession session("road-toolbars");
    ASSERT_TRUE(session.ready()) << session.failure();
    ASSERT_TRUE(session.startAndActivate().has_value()) << "the main frame did not show";
    session.keys({"ctrl+n"});
    session.settle();
    const auto opened = session.screenshot();
    ASSERT_TRUE(opened.has_value());
    // The Plan toolbar's buttons carry pictures, not blank faces.
    for (int i = 0; i < 3; ++i) {
        const road::Box button{kWallToolsButton.left + i * 42, kWallToolsButton.top, kWallToolsButton.right + i * 42,
                               kWallToolsButton.bottom};
        EXPECT_GE(coloursIn(*opened, button), 3) << "button " << i << " of the Plan toolbar is blank";
    }

    // Wall Tools: the click starts the exterior wall mode, and a drag draws a wall.
    session.click(kWallToolsX, kPlanRowY);
    session.settle();
    const auto wall = session.dragAcrossMiddle();
    ASSERT_TRUE(wall.has_value());
    const road::Box canvas = road::planCanvas(wall->before);
    EXPECT_GT(differingPixels(wall->before, wall->drawn, canvas), 200) << "the drag drew no wall";

    // The arrow lists the group's children; the second (362) goes on the button.
    const auto beforeChoice = session.screenshot();
    ASSERT_TRUE(beforeChoice.has_value());
    session.click(kWallToolsArrowX, kPlanRowY);
    session.settle(1500ms);
    session.keys({"Down", "Down", "Return"});
    session.settle();
    const auto chosen = session.screenshot();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_GT(differingPixels(*beforeChoice, *chosen, kWallToolsButton), 20)
        << "the chosen child's picture did not go on the Wall Tools button";
}
