// The keyboard shortcuts of the real program: a new plan from Ctrl+N, a line
// drawn with the mouse, Ctrl+Z takes it away and Ctrl+Y brings it back; the
// Edit menu shows Undo and Redo in other states after each key.
#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "road/RoadSession.h"

using namespace std::chrono_literals;
using road::differingPixels;

namespace {

struct Box {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool empty() const { return right < left || bottom < top; }
};

// The smallest box around every pixel that differs between the two
// screenshots: the place of a menu that one of them shows open.
Box differenceBox(const road::Screenshot& a, const road::Screenshot& b)
{
    Box box{a.width, a.height, -1, -1};
    for (int y = 0; y < a.height && y < b.height; ++y) {
        for (int x = 0; x < a.width && x < b.width; ++x) {
            if (a.at(x, y) != b.at(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

} // namespace

TEST(HotKeyRoad, CtrlZTakesALineAwayAndCtrlYBringsItBack)
{
    road::RoadSession session("road-hotkeys");
    ASSERT_TRUE(session.ready()) << session.failure();
    ASSERT_TRUE(session.startProgram());
    const auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.settle();
    session.xdotool({"windowactivate", "--sync", *frame});

    // Ctrl+N: File > New Plan.
    session.keys({"ctrl+n"});
    ASSERT_TRUE(session.waitForWindow("Untitled 1: Floor Plan", 20s).has_value()) << "Ctrl+N opened no plan";
    session.settle();
    // CAD > Text > Text Line with Arrow.
    session.keys({"alt+c"});
    session.settle(1000ms);
    session.keys({"t"});
    session.settle(1000ms);
    session.keys({"a"});
    session.settle();

    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    const int fromX = before->width / 2 - 100;
    const int fromY = before->height / 2;
    const int toX = before->width / 2 + 100;
    const int toY = before->height / 2 + 60;
    session.drag(fromX, fromY, toX, toY);
    session.settle();
    const auto drawn = session.screenshot();
    ASSERT_TRUE(drawn.has_value());
    EXPECT_TRUE(drawn->savePng(session.folder() / "drawn.png"));
    // The plan window's canvas, below the menus and tabs and above the
    // status bar.
    const int left = 10;
    const int right = before->width - 10;
    const int top = 100;
    const int bottom = before->height - 60;
    ASSERT_GT(differingPixels(*before, *drawn, left, top, right, bottom), 50) << "the drag drew no line";

    // The Edit menu with Undo enabled and Redo greyed.
    session.keys({"alt+e"});
    session.settle(1000ms);
    const auto menuAfterDrawing = session.screenshot();
    session.keys({"Escape"});
    session.settle(1000ms);
    ASSERT_TRUE(menuAfterDrawing.has_value());
    EXPECT_TRUE(menuAfterDrawing->savePng(session.folder() / "menu-drawn.png"));
    const Box menu = differenceBox(*drawn, *menuAfterDrawing);
    ASSERT_FALSE(menu.empty()) << "the Edit menu did not open";

    // Ctrl+Z: the line is gone.
    session.keys({"ctrl+z"});
    session.settle();
    const auto undone = session.screenshot();
    ASSERT_TRUE(undone.has_value());
    EXPECT_TRUE(undone->savePng(session.folder() / "undone.png"));
    EXPECT_EQ(differingPixels(*before, *undone, left, top, right, bottom), 0) << "Ctrl+Z left the line";

    // Undo greyed and Redo enabled: the open menu reads otherwise.
    session.keys({"alt+e"});
    session.settle(1000ms);
    const auto menuAfterUndo = session.screenshot();
    session.keys({"Escape"});
    session.settle(1000ms);
    ASSERT_TRUE(menuAfterUndo.has_value());
    EXPECT_TRUE(menuAfterUndo->savePng(session.folder() / "menu-undone.png"));
    EXPECT_GT(differingPixels(*menuAfterDrawing, *menuAfterUndo, menu.left, menu.top, menu.right, menu.bottom), 0)
        << "Undo and Redo look the same before and after Ctrl+Z";

    // Ctrl+Y: the line is back, as drawn.
    session.keys({"ctrl+y"});
    session.settle();
    const auto redone = session.screenshot();
    ASSERT_TRUE(redone.has_value());
    EXPECT_TRUE(redone->savePng(session.folder() / "redone.png"));
    EXPECT_EQ(differingPixels(*drawn, *redone, left, top, right, bottom), 0) << "Ctrl+Y did not bring the line back";

    // Undo enabled and Redo greyed again: the menu reads as after drawing.
    session.keys({"alt+e"});
    session.settle(1000ms);
    const auto menuAfterRedo = session.screenshot();
    session.keys({"Escape"});
    session.settle(1000ms);
    ASSERT_TRUE(menuAfterRedo.has_value());
    EXPECT_EQ(differingPixels(*menuAfterDrawing, *menuAfterRedo, menu.left, menu.top, menu.right, menu.bottom), 0)
        << "the Edit menu after Ctrl+Y differs from the one after drawing";
}
