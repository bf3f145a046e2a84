// Tools > Reference Floors > Change Floor/Reference... in the real program:
// the dialog comes from the menu over the plan, Escape closes it, and so does
// Return (its OK) with the plan's window still there.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "road/RoadSession.h"
#include "road/PlanSteps.h"

using namespace std::chrono_literals;

// Both closing keys are tried in one session on the same untitled plan, so the second pass also
// shows that the dialog opens again after Escape has closed it.
TEST(FloorChoiceRoad, ChangeFloorReferenceOpensFromTheToolsMenuAndClosesWithEscapeOrReturn)
{
    road::RoadSession session("road-floor-choice");
    ASSERT_TRUE(session.ready()) << session.failure();
    ASSERT_TRUE(session.startAndActivate().has_value()) << "the main frame did not show";
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_TRUE(session.waitForWindow("Untitled 1: Floor Plan", 15s).has_value()) << "no plan window";

    for (const char* closing : {"Escape", "Return"}) {
        SCOPED_TRACE(closing);
        session.chooseMenu({"alt+t", "r", "c"});
        const auto dialog = session.waitForWindow("^Change Floor/Reference$", 15s);
        ASSERT_TRUE(dialog.has_value()) << "no Change Floor/Reference dialog";
        session.settle(1000ms);
        const auto shot = session.screenshot();
        ASSERT_TRUE(shot.has_value());
        // The key is part of the file name, floors-Escape.png and then floors-Return.png, so the
        // second pass keeps the first one's picture.
        EXPECT_TRUE(shot->savePng(session.folder() / (std::string("floors-") + closing + ".png")));
        session.keys({closing});
        // An empty name counts as the window being gone. The wait ends as soon as that happens, or
        // after 20 settles of 250 ms, about 5 s.
        for (int i = 0; i < 20 && !session.windowName(*dialog).empty(); ++i) {
            session.settle(250ms);
        }
        EXPECT_EQ(session.windowName(*dialog), "") << "the dialog stays open";
        EXPECT_TRUE(session.programRunning());
    }
    // The loop follows only the window it found in each pass; counting exact titles here also
    // catches a second copy of the dialog left on screen.
    const std::vector<std::string> names = session.visibleWindowNames();
    int dialogs = 0;
    for (const std::string& name : names) {
        dialogs += name == "Change Floor/Reference" ? 1 : 0;
    }
    EXPECT_EQ(dialogs, 0);
}
