// Messages that a command gives show while the user still looks at that
// command, not one command later over whatever comes next; a box with one
// button closes with Enter.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "road/RoadPixels.h"
#include "road/RoadSession.h"

using namespace std::chrono_literals;

TEST(PromptMessagesRoad, AMissingHelpFileIsToldRightAfterHelpContents)
{
    road::RoadSession session("road-prompt-messages");
    ASSERT_TRUE(session.ready()) << session.failure();
    const auto frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.settle();

    // Help > Contents and Index, and nothing after it: the notice that the
    // help file is missing shows by itself.
    session.chooseMenu({"alt+h", "i"});
    const auto notice = session.waitForWindow("^Information$", 10s);
    ASSERT_TRUE(notice.has_value()) << "no notice after Help > Contents and Index";
    session.settle(1000ms);
    const auto shot = session.screenshot();
    ASSERT_TRUE(shot.has_value());
    EXPECT_TRUE(shot->savePng(session.folder() / "help-notice.png"));
    session.keys({"Return"});
    EXPECT_TRUE(session.waitForName(*notice, "", 5s)) << "Enter left the notice open";
    session.settle();

    // Help > View User's Guide: its own notice, at once as well.
    session.chooseMenu({"alt+h", "g"});
    const auto guide = session.waitForWindow("^(Information|Warning|Error)$", 10s);
    ASSERT_TRUE(guide.has_value()) << "no notice after Help > View User's Guide";
    session.settle(1000ms);
    session.keys({"Return"});
    EXPECT_TRUE(session.waitForName(*guide, "", 5s)) << "Enter left the notice open";
}

TEST(PromptMessagesRoad, TheAboutBoxClosesWithEnter)
{
    road::RoadSession session("road-about-enter");
    ASSERT_TRUE(session.ready()) << session.failure();
    const auto frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.settle();

    // Help > About: the box closes with Enter, its one button.
    session.chooseMenu({"alt+h", "a"});
    const auto about = session.waitForWindow("^About ", 10s);
    ASSERT_TRUE(about.has_value()) << "no About box";
    session.settle(1000ms);
    const auto boxShot = session.screenshot();
    ASSERT_TRUE(boxShot.has_value());
    EXPECT_TRUE(boxShot->savePng(road::artifactFolder() / "about-box.png"));
    session.keys({"Return"});
    EXPECT_TRUE(session.waitForName(*about, "", 5s)) << "Enter left the About box open";
}
