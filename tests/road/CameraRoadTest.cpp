// A camera placed as a person places it: 3D > Create Camera View > Camera,
// then a drag in the plan from where the camera stands toward where it
// looks, opens one 3D window of the camera's view beside the plan.
#include <algorithm>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;

TEST(CameraRoad, DraggingACameraOpensItsViewBesideThePlan)
{
    road::RoadSession session("road-camera");
    ASSERT_TRUE(session.ready()) << session.failure();
    const auto frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.chooseMenu({"alt+f", "n"});
    ASSERT_NE(session.waitForNameHolding(*frame, "Untitled 1: Floor Plan", 15s).find("Untitled 1: Floor Plan"),
              std::string::npos);
    session.settle();

    // 3D > Create Camera View > Camera, then the drag.
    road::chooseCreateCameraView(session, "c");
    const auto dragged = session.dragAcrossMiddle();
    ASSERT_TRUE(dragged.has_value());
    const road::Box canvas = road::planCanvas(dragged->before);
    ASSERT_FALSE(canvas.empty());
    const std::string name = session.waitForNameHolding(*frame, "Full Camera", 15s);
    EXPECT_NE(name.find("Untitled 1: Full Camera"), std::string::npos) << name;
    session.settle();
    const auto shown = session.screenshotWhen(
        [&](const road::Screenshot& s) { return road::tabShows(s, canvas, "Untitled 1: Full Camera"); });
    ASSERT_TRUE(shown.has_value()) << "no tab of the camera's view";
    EXPECT_TRUE(shown->savePng(session.folder() / "camera.png"));
    EXPECT_TRUE(road::tabShows(*shown, canvas, "Untitled 1: Floor Plan"));
}
