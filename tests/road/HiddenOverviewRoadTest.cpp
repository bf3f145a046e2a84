// A 3D view in a tab behind the plan: the plan's ordinary commands (a
// dialog, an elevation point and its dialog) raise no internal error from
// the hidden view, which cannot draw until it shows again, and then draws.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"
#include "road/WallPlans.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(HiddenOverviewRoad, CommandsBesideAHiddenOverviewRaiseNoErrorAndItDrawsWhenShown)
{
    road::RoadSession session("road-hidden-overview");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path planPath = session.folder() / "box.plan";
    std::string frame;
    std::string failure;
    const auto opened = road::openBoxPlanFullOverview(session, planPath, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    std::vector<std::string> answered = *opened;

    // Back to the plan: the overview's tab lies behind it.
    ASSERT_TRUE(road::clickTab(session, "box: Floor Plan"));
    session.moveOffWindow();
    session.settle();
    const auto more = road::answerMessages(session, 1000ms);
    answered.insert(answered.end(), more.begin(), more.end());
    // The plan's status bar shows the plan's own prompt, not what the
    // overview said of its last frame.
    const auto plan = session.screenshot();
    ASSERT_TRUE(plan.has_value());
    EXPECT_TRUE(plan->savePng(road::artifactFolder() / "hidden-overview-plan.png"));
    const road::Rect statusBar{0, plan->height - 60, plan->width, plan->height};
    EXPECT_TRUE(road::findText(*plan, "Click on any object to select it for moving, resizing, or deleting.", statusBar)
                    .has_value())
        << "the plan's status bar does not show its prompt";

    // Help > About over the plan, closed again.
    session.chooseMenu({"alt+h", "a"});
    const auto about = session.waitForWindow("^About ", 10s);
    ASSERT_TRUE(about.has_value()) << "no About box";
    session.settle(1000ms);
    session.keys({"Return"});
    EXPECT_TRUE(session.waitForName(*about, "", 5s));
    const auto afterAbout = road::answerMessages(session, 1500ms);
    answered.insert(answered.end(), afterAbout.begin(), afterAbout.end());

    // An elevation point and its dialog in the plan (the plan has no terrain:
    // its notice says so, and that is all).
    const auto shot = session.screenshot();
    ASSERT_TRUE(shot.has_value());
    ASSERT_TRUE(road::placeElevationPoint(session, shot->width / 2, shot->height / 2, failure)) << failure;
    const auto afterPoint = road::answerMessages(session, 1500ms);
    answered.insert(answered.end(), afterPoint.begin(), afterPoint.end());

    EXPECT_EQ(std::count(answered.begin(), answered.end(), "Error"), 0)
        << "an error box came: " << testing::PrintToString(answered);

    // The overview shows its house when its tab comes to the front again.
    ASSERT_TRUE(road::clickTab(session, "box: Orthographic Full Overview"));
    session.moveOffWindow();
    session.settle();
    const auto shown = session.screenshot();
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "hidden-overview-shown.png"));
    const road::Box picture = road::skyBox(*shown);
    const road::Box house = road::nonSkyBox(*shown, picture);
    EXPECT_GT(house.right - house.left, (picture.right - picture.left) / 3) << "the overview shows no house";
    EXPECT_GT(house.bottom - house.top, (picture.bottom - picture.top) / 3) << "the overview shows no house";
    const auto again = road::answerMessages(session, 1000ms);
    EXPECT_EQ(std::count(again.begin(), again.end(), "Error"), 0) << testing::PrintToString(again);
}
