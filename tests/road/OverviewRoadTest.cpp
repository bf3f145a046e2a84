// A 3D view opened from a floor as a person opens it: 3D > Create Camera
// View > Full Overview in a new plan opens one more child window, a 3D view
// of the whole house that OpenGL draws over the plan window's place, and
// the plan window stays beside it.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;

namespace {

// The program started with a new plan in front; the frame's window id, or
// nothing when it did not come so far.
std::optional<std::string> startWithNewPlan(road::RoadSession& session)
{
    if (!session.ready()) {
        return std::nullopt;
    }
    const auto frame = session.startAndActivate();
    if (!frame.has_value()) {
        return std::nullopt;
    }
    if (!road::newPlan(session)) {
        return std::nullopt;
    }
    if (session.waitForNameHolding(*frame, "Untitled 1: Floor Plan", 15s).find("Untitled 1: Floor Plan") ==
        std::string::npos) {
        return std::nullopt;
    }
    session.settle();
    return frame;
}

// No message came up on the way: every named window is the program's frame
// or one of its own.
void expectOnlyProgramWindows(road::RoadSession& session)
{
    for (std::string window : session.visibleWindowNames()) {
        std::transform(window.begin(), window.end(), window.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_NE(window.find("olvaro"), std::string::npos) << "an unexpected window: " << window;
    }
}

} // namespace

TEST(OverviewRoad, FullOverviewOpensOneNew3DWindowBesideThePlan)
{
    road::RoadSession session("road-overview");
    const auto frame = startWithNewPlan(session);
    ASSERT_TRUE(frame.has_value()) << session.failure();
    // A line across the plan (CAD > Text > Text Line with Arrow), so that
    // the plan window's picture is not one colour.
    session.chooseMenu({"alt+c", "t", "a"});
    const auto line = session.dragAcrossMiddle();
    ASSERT_TRUE(line.has_value());
    const road::Screenshot& plan = line->drawn;
    const road::Box canvas = road::planCanvas(plan);
    ASSERT_FALSE(canvas.empty());
    ASSERT_GT(road::differingPixels(line->before, plan, canvas), 50) << "no line was drawn";
    EXPECT_FALSE(road::tabShows(plan, canvas, "Untitled 1: Orthographic Full Overview"));

    // 3D > Create Camera View > Full Overview.
    road::chooseCreateCameraView(session, "o");
    const std::string name = session.waitForNameHolding(*frame, "Full Overview", 15s);
    EXPECT_NE(name.find("Untitled 1: Orthographic Full Overview"), std::string::npos) << name;
    session.settle();
    const auto shown = session.screenshotWhen(
        [&](const road::Screenshot& s) { return road::tabShows(s, canvas, "Untitled 1: Orthographic Full Overview"); });
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(session.folder() / "overview.png"));
    // One more tab: the overview, and the plan beside it.
    EXPECT_TRUE(road::tabShows(*shown, canvas, "Untitled 1: Orthographic Full Overview"));
    EXPECT_TRUE(road::tabShows(*shown, canvas, "Untitled 1: Floor Plan"));
    EXPECT_FALSE(road::tabShows(*shown, canvas, "Untitled 1: Orthographic Full Overview - 2"));
    expectOnlyProgramWindows(session);
    // The 3D window's surface lies over the plan's place, cleared to one
    // colour all over: the line is not in it.
    const uint32_t middle = shown->at((canvas.left + canvas.right) / 2, (canvas.top + canvas.bottom) / 2);
    int others = 0;
    for (int y = canvas.top + 5; y <= canvas.bottom - 5; y += 7) {
        for (int x = canvas.left + 5; x <= canvas.right - 25; x += 7) {
            others += shown->at(x, y) != middle ? 1 : 0;
        }
    }
    EXPECT_EQ(others, 0);
}

// The camera commands of a 3D view as a person meets them: 3D > Edit Active
// Camera opens the dialog of the overview's camera, Escape closes it and
// the view stays; 3D > Rebuild 3D builds the view again and leaves it open,
// with no message on the way.
TEST(OverviewRoad, EditActiveCameraAndRebuild3DActOnTheOpenOverview)
{
    road::RoadSession session("road-overview-camera");
    const auto frame = startWithNewPlan(session);
    ASSERT_TRUE(frame.has_value()) << session.failure();
    const auto dialogShown = [&] {
        for (const std::string& window : session.visibleWindowNames()) {
            if (window.find("Orthographic Full Overview Camera Specification") != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    // In the plan no camera is active: the command opens nothing.
    session.chooseMenu({"alt+3", "e"});
    EXPECT_FALSE(dialogShown());
    session.keys({"Escape"});
    session.settle();

    road::chooseCreateCameraView(session, "o");
    const std::string overview = "Untitled 1: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos);
    session.settle();

    // 3D > Edit Active Camera.
    session.chooseMenu({"alt+3", "e"});
    ASSERT_TRUE(session.waitForWindow("Orthographic Full Overview Camera Specification", 10s).has_value()) << "no camera dialog";
    const auto withDialog = session.screenshot();
    ASSERT_TRUE(withDialog.has_value());
    EXPECT_TRUE(withDialog->savePng(session.folder() / "camera-dialog.png"));
    session.keys({"Escape"});
    session.settle();
    EXPECT_FALSE(dialogShown()) << "Escape left the dialog open";
    EXPECT_NE(session.windowName(*frame).find(overview), std::string::npos) << session.windowName(*frame);

    // 3D > Rebuild 3D (its letter is shared, so it is chosen, then entered).
    session.chooseMenu({"alt+3", "b", "Return"});
    EXPECT_TRUE(session.programRunning());
    EXPECT_NE(session.windowName(*frame).find(overview), std::string::npos) << session.windowName(*frame);
    expectOnlyProgramWindows(session);
    const auto after = session.screenshot();
    ASSERT_TRUE(after.has_value());
    const road::Box canvas = road::planCanvas(*after);
    EXPECT_TRUE(road::tabShows(*after, canvas, overview));
    EXPECT_TRUE(road::tabShows(*after, canvas, "Untitled 1: Floor Plan"));
}

// The material painter as a person meets it in a 3D view: 3D > Materials >
// Material Painter > Material Painter... opens the select dialog once; it
// closes with Escape and the view stays, with no message on the way.
TEST(OverviewRoad, MaterialPainterOpensTheMaterialChoiceInTheOverview)
{
    road::RoadSession session("road-overview-painter");
    const auto frame = startWithNewPlan(session);
    ASSERT_TRUE(frame.has_value()) << session.failure();
    const auto dialogsShown = [&] {
        int n = 0;
        for (const std::string& window : session.visibleWindowNames()) {
            n += window.find("Select Material") != std::string::npos ? 1 : 0;
        }
        return n;
    };
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "Untitled 1: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos);
    session.settle();

    // "Move Camera with Mouse" comes first with the letter of Materials.
    session.chooseMenu({"alt+3", "m", "m", "Right", "p", "m"});
    ASSERT_TRUE(session.waitForWindow("Select Material", 10s).has_value()) << "no material dialog";
    EXPECT_EQ(dialogsShown(), 1);
    const auto withDialog = session.screenshot();
    ASSERT_TRUE(withDialog.has_value());
    EXPECT_TRUE(withDialog->savePng(session.folder() / "painter-dialog.png"));
    session.keys({"Escape"});
    session.settle();
    EXPECT_EQ(dialogsShown(), 0) << "Escape left the dialog open";
    EXPECT_TRUE(session.programRunning());
    EXPECT_NE(session.windowName(*frame).find(overview), std::string::npos) << session.windowName(*frame);
    expectOnlyProgramWindows(session);
}
