// The edit mode of a Full Overview as a user meets it: the first overview
// turns its camera under a drag, Edit > Select Objects makes a click pick
// the wall under it and stays on when chosen again, and the next overview
// opened starts where the last one was left: one click selects.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "road/CommandChannel.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/WallPlans.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr int kSelectObjects = 359;
constexpr int kMouseOrbitCamera = 820;
constexpr int kDelete = 654;
constexpr int kSave = 105;
constexpr int kClose = 115;

} // namespace

TEST(OverviewModeRoad, SelectObjectsStaysOnWhenChosenAgainAndTheNextOverviewStartsInIt)
{
    road::RoadSession session("road-overview-mode");
    ASSERT_TRUE(session.ready()) << session.failure();
    road::CommandChannel channel(session);
    const fs::path planPath = session.folder() / "box.plan";
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(planPath.string(), 6.0));
    std::string frame;
    std::string failure;
    // The plan opens in Select Objects and Edit > Select Objects is chosen
    // in it once more: its item stays checked.
    ASSERT_TRUE(road::openPlanInSelectObjects(session, planPath, frame, failure).has_value()) << failure;
    EXPECT_EQ(channel.checked(kSelectObjects), std::optional<bool>(true))
        << "Select Objects chosen in a plan already in it is no longer checked";

    // The first overview of the session: the camera turns under a drag.
    const auto first = road::openFullOverview(session, frame, "box", "overview-mode-first.png", failure);
    ASSERT_TRUE(first.has_value()) << failure;
    EXPECT_EQ(channel.checked(kMouseOrbitCamera), std::optional<bool>(true))
        << "the first overview is not in Mouse-Orbit Camera";
    const road::Box picture = road::skyBox(*first);
    const road::Box house = road::nonSkyBox(*first, picture);
    ASSERT_FALSE(house.empty());
    // A point of the front wall's face, and one of the sky.
    const int wallX = house.left + (house.right - house.left) * 35 / 100;
    const int wallY = house.top + (house.bottom - house.top) * 70 / 100;
    const auto clickOnce = [&session, &channel](int x, int y) {
        session.waitPastDoubleClick();
        session.click(x, y);
        session.settle();
        return channel.enabled(road::kCopyCommand).value_or(false);
    };
    const auto clickTheSky = [&] {
        EXPECT_FALSE(clickOnce(picture.left + 5, picture.top + 5)) << "a click on the sky left something selected";
    };

    // Select Objects, then chosen a second time: each time it is checked,
    // and one click on the wall selects it.
    for (const char* when : {"chosen once", "chosen again"}) {
        SCOPED_TRACE(when);
        road::chooseSelectObjects(session);
        session.moveOffWindow();
        session.settle();
        EXPECT_EQ(channel.checked(kSelectObjects), std::optional<bool>(true)) << "Select Objects is not checked";
        EXPECT_EQ(channel.checked(kMouseOrbitCamera), std::optional<bool>(false)) << "Mouse-Orbit Camera is checked";
        EXPECT_TRUE(clickOnce(wallX, wallY)) << "one click on the wall selected nothing";
        clickTheSky();
    }

    // The overview closed and another opened: it starts in Select Objects,
    // and one click selects the wall, which Edit > Delete takes away.
    ASSERT_TRUE(channel.run(kClose));
    ASSERT_TRUE(session.waitForName(frame, "Olvaro 9.0 - [box: Floor Plan]", 10s)) << session.windowName(frame);
    const auto second = road::openFullOverview(session, frame, "box", "overview-mode-second.png", failure);
    ASSERT_TRUE(second.has_value()) << failure;
    EXPECT_EQ(channel.checked(kSelectObjects), std::optional<bool>(true))
        << "the next overview does not start in Select Objects";
    ASSERT_TRUE(clickOnce(wallX, wallY)) << "one click on the wall in the next overview selected nothing";
    ASSERT_TRUE(channel.run(kDelete));
    session.settle();
    ASSERT_TRUE(channel.run(kSave));
    const auto saved = session.screenshotWhen([&](const road::Screenshot&) {
        return road::readSavedWalls(planPath).walls == 3;
    });
    EXPECT_TRUE(saved.has_value()) << "the saved plan holds " << road::readSavedWalls(planPath).walls
                                   << " walls, not the three left";
}
