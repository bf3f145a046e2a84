// Escape in a plan window, in the real program: it ends the gesture and the
// selection, and the window stays in its mode. After walls are drawn with
// Build > Wall > Straight Wall, Escape leaves Straight Wall checked in the
// Build menu (no Edit mode is: the window was never in one) and its prompt
// in the status bar, and the next drag draws a wall.
#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;

namespace {

constexpr const char* kEscapeStraightWallPrompt = "Draw exterior walls by pressing the left mouse button and dragging.";

} // namespace

TEST(EscapeModeRoad, AfterEscapeTheWindowStaysInItsModeAndTheNextDragDrawsAWall)
{
    road::RoadSession session("road-escape-mode");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const road::Rect statusBar{0, empty->height - 60, empty->width, empty->height};
    road::drawStraightWalls(
        session, road::wallsRound({{cx - 122, cy - 91}, {cx + 122, cy - 91}, {cx + 122, cy + 91}, {cx - 122, cy + 91}}));
    session.keys({"Escape"});
    session.settle();
    session.moveMouse(cx, cy + 150);
    const auto escaped = session.screenshotWhen(
        [&](const road::Screenshot& s) { return road::findText(s, kEscapeStraightWallPrompt, statusBar).has_value(); });
    ASSERT_TRUE(escaped.has_value());
    EXPECT_TRUE(road::findText(*escaped, kEscapeStraightWallPrompt, statusBar).has_value())
        << "the wall tool's prompt went with Escape";

    // Build > Wall: Straight Wall is still the window's mode.
    session.keys({"alt+b"});
    session.settle(1000ms);
    session.keys({"w"});
    session.settle(1000ms);
    // The highlight off the first item, so that it shows as drawn plain.
    session.keys({"Down"});
    session.settle(1000ms);
    const auto menus = session.screenshotWithMenus();
    ASSERT_TRUE(menus.has_value());
    EXPECT_TRUE(menus->savePng(road::artifactFolder() / "escape-mode-build-menu.png"));
    const auto item = road::findText(*menus, "Straight &Wall", road::Rect{0, 0, menus->width, menus->height}, 0.1);
    ASSERT_TRUE(item.has_value()) << "no Straight Wall item in Build > Wall";
    const auto railing =
        road::findText(*menus, "Straight &Railing", road::Rect{0, 0, menus->width, menus->height}, 0.1);
    ASSERT_TRUE(railing.has_value()) << "no Straight Railing item in Build > Wall";
    // The check box left of an item's text: a checked one holds the dark
    // strokes of its mark, an unchecked one only its frame.
    const auto darkInBox = [&](const road::TextMatch& text) {
        int dark = 0;
        for (int y = text.y - 2; y < text.y + text.height + 2; ++y) {
            for (int x = text.x - 22; x < text.x - 4; ++x) {
                const uint32_t c = menus->at(x, y) & 0xFFFFFF;
                dark += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 300 ? 1 : 0;
            }
        }
        return dark;
    };
    EXPECT_GT(darkInBox(*item), darkInBox(*railing) + 15) << "Straight Wall is not checked after Escape";
    session.keys({"Escape"});
    session.settle();
    session.keys({"Escape"});
    session.settle();

    // The next drag draws a wall.
    session.moveOffWindow();
    session.settle();
    const auto before = session.screenshot();
    const int wallY = cy + 200;
    session.drag(cx - 200, wallY, cx + 200, wallY);
    session.moveOffWindow();
    session.settle();
    const auto after = session.screenshot();
    ASSERT_TRUE(before.has_value() && after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "escape-mode-drag.png"));
    EXPECT_GT(road::differingPixels(*before, *after, cx - 210, wallY - 20, cx + 210, wallY + 20), 400)
        << "the drag after Escape drew no wall";
    EXPECT_TRUE(session.programRunning());
}
