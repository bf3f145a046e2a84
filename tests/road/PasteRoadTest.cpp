// A line drawn in a new plan, selected, copied with Edit > Copy and pasted
// with Edit > Paste > Paste and a click: the screen shows the copy where the
// click was, and Edit > Undo takes the copy away again and leaves the line.
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "road/RoadPixels.h"
#include "road/RoadSession.h"

using namespace std::chrono_literals;

using road::differingPixels;

TEST(PasteRoad, ACopiedLineIsPastedAtTheClickAndUndoTakesTheCopyAway)
{
    road::RoadSession session("road-paste");
    ASSERT_TRUE(session.ready()) << session.failure();
    ASSERT_TRUE(session.startAndActivate().has_value()) << "the main frame did not show";
    // File > New Plan, then CAD > Text > Text Line with Arrow.
    session.chooseMenu({"alt+f", "n"});
    const auto empty = session.screenshot();
    ASSERT_TRUE(empty.has_value());
    const road::Box canvas = road::planCanvas(*empty);
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    session.chooseMenu({"alt+c", "t", "a"});
    // The line, in the upper half of the plan.
    session.drag(cx - 160, cy - 120, cx + 20, cy - 120);
    session.settle();

    // Select Objects ("&Select Objects" shares its letter with "&Snap
    // Settings": the letter picks the first and Return chooses it), then a
    // click on the line.
    session.chooseMenu({"alt+e", "s", "Return"});
    session.click(cx - 70, cy - 120);
    session.settle();
    // Edit > Copy.
    session.chooseMenu({"alt+e", "c"});
    session.settle();
    // A click on empty space ends the selection: the plan shows the line alone.
    session.waitPastDoubleClick();
    session.click(canvas.left + 30, canvas.bottom - 30);
    session.settle();
    const auto copied = session.screenshot();
    ASSERT_TRUE(copied.has_value());
    EXPECT_TRUE(copied->savePng(session.folder() / "copied.png"));
    const road::Box lower{canvas.left, cy + 40, canvas.right, canvas.bottom - 60};
    ASSERT_GT(differingPixels(*empty, *copied, canvas), 50) << "no line was drawn";
    ASSERT_EQ(differingPixels(*empty, *copied, lower), 0) << "something lies where the copy goes";

    // Edit > Paste > Paste ("Copy Region As &Picture" comes first with the
    // letter of the Paste menu), then the click that puts the copy down.
    session.chooseMenu({"alt+e", "p", "p", "Right", "p"});
    session.click(cx - 70, cy + 160);
    session.settle();
    // A click on empty space ends the pasted line's selection.
    session.waitPastDoubleClick();
    session.click(canvas.left + 30, canvas.top + 30);
    session.settle();
    const auto pasted = session.screenshot();
    ASSERT_TRUE(pasted.has_value());
    EXPECT_TRUE(pasted->savePng(session.folder() / "pasted.png"));
    const road::Box around{cx - 200, cy + 120, cx + 60, cy + 200};
    EXPECT_GT(differingPixels(*empty, *pasted, around), 50) << "no copy shows where the click was";
    const road::Box upper{canvas.left, canvas.top, canvas.right, cy - 60};
    EXPECT_GT(differingPixels(*empty, *pasted, upper), 50) << "the line is gone";

    // Edit > Undo: the copy goes, the line stays.
    session.chooseMenu({"alt+e", "u"});
    const auto undone = session.screenshot();
    ASSERT_TRUE(undone.has_value());
    EXPECT_TRUE(undone->savePng(session.folder() / "undone.png"));
    EXPECT_EQ(differingPixels(*empty, *undone, lower), 0) << "the copy is still shown";
    EXPECT_GT(differingPixels(*empty, *undone, upper), 50) << "Undo took the line";
}
