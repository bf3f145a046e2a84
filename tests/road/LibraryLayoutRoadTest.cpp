// Library > Restore Position/Size Defaults in the real program: the message
// it shows says what it did, and Return closes it with the plan still there.
#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "road/RoadSession.h"
#include "road/PlanSteps.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(LibraryLayoutRoad, RestorePositionSizeDefaultsSaysTheBrowserWillOpenAtItsStandardPlace)
{
    road::RoadSession session("road-library-layout");
    ASSERT_TRUE(session.ready()) << session.failure();
    // The path is put together before the program starts, and the file is read only at the end,
    // once the message has been shown and closed.
    const fs::path log = session.folder() / "home" / ".local/share/Olvaro/Message Log.txt";
    ASSERT_TRUE(session.startAndActivate().has_value()) << "the main frame did not show";
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_TRUE(session.waitForWindow("Untitled 1: Floor Plan", 15s).has_value()) << "no plan window";
    session.settle();

    session.chooseMenu({"alt+l", "p"});
    // The title is anchored at both ends but names no command, so it cannot tell which message
    // came; the log checks at the end do that.
    const auto message = session.waitForWindow("^Information$", 15s);
    ASSERT_TRUE(message.has_value()) << "no message";
    session.settle(1000ms);
    const auto shot = session.screenshot();
    ASSERT_TRUE(shot.has_value());
    EXPECT_TRUE(shot->savePng(session.folder() / "layout-message.png"));

    session.keys({"Return"});
    // The window id found earlier is asked for its name until that reads empty, which counts as
    // closed; a name still there after five seconds fails the check.
    EXPECT_TRUE(session.waitForName(*message, "", 5s)) << "the message stays open";
    EXPECT_TRUE(session.programRunning());
    EXPECT_TRUE(session.waitForWindow("Untitled 1: Floor Plan", 5s).has_value());

    // The message log holds every message the user was shown.
    const std::string logged = testing_support::readFile(log);
    EXPECT_NE(logged.find("#272032134"), std::string::npos) << logged;
    EXPECT_NE(logged.find("The Library Browser will open at its standard position and size"), std::string::npos);
    // A different Library command could also have shown a message, so the log must lack this text
    // as well as hold the expected one.
    EXPECT_EQ(logged.find("wall type file"), std::string::npos) << "the wall types' message was shown";
}
