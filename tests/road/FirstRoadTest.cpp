// The real program driven as a person drives it: started as its own process
// on a private desktop, used with keys and the mouse only, checked by what
// the screen shows and by what it leaves behind.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "road/RoadSession.h"

using namespace std::chrono_literals;

TEST(FirstRoad, StartsWithItsFrameAndQuitsFromTheFileMenu)
{
    road::RoadSession session("road-start");
    ASSERT_TRUE(session.ready()) << session.failure();
    ASSERT_TRUE(session.startProgram());
    const auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.settle();
    const auto shot = session.screenshot();
    ASSERT_TRUE(shot.has_value());
    EXPECT_TRUE(shot->savePng(session.folder() / "start.png"));

    // File > Exit with the menu's mnemonics, as a person does from the keyboard.
    session.xdotool({"windowactivate", "--sync", *frame});
    session.keys({"alt+f"});
    session.settle(1000ms);
    session.keys({"x"});
    const auto status = session.waitForProgramExit(20s);
    ASSERT_TRUE(status.has_value()) << "the program did not end after File > Exit";
    EXPECT_EQ(*status, 0);
}

