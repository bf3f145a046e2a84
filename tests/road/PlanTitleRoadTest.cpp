// The frame's title and the plan window's floor as a person meets them in
// the real program: the title names the plan window in front after a click
// on its tab and after File > Open brings one more plan in; the floor
// commands of a new plan window step from the floor it shows.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "road/FileDialogs.h"
#include "road/RoadPixels.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const std::string kFrame = "Olvaro 9.0";

std::string titled(const std::string& window) { return kFrame + " - [" + window + "]"; }

// Waits until a tab of the label is shown (or, with shown false, until none
// is); false on time-out.
bool waitForTab(road::RoadSession& session, const std::string& label, bool shown = true)
{
    const auto seen = [&](const road::Screenshot& shot) {
        return road::findText(shot, label, road::tabStrip(shot)).has_value() == shown;
    };
    const auto shot = session.screenshotWhen(seen, 15000ms);
    return shot.has_value() && seen(*shot);
}

// File > New Plan, then File > Save As into the path: the window is then
// named after the file.
void newPlanSavedAs(road::RoadSession& session, const std::string& frame, const std::string& untitled,
                    const fs::path& path)
{
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_TRUE(waitForTab(session, untitled)) << "no tab " << untitled;
    EXPECT_TRUE(session.waitForName(frame, titled(untitled), 10s)) << session.windowName(frame);
    session.settle();
    session.chooseMenu({"alt+f", "a"});
    road::answerFileDialog(session, "^Save Plan File$", path.string(), false);
    const std::string saved = path.stem().string() + ": Floor Plan";
    ASSERT_TRUE(waitForTab(session, saved)) << "no tab " << saved;
    EXPECT_TRUE(session.waitForName(frame, titled(saved), 10s)) << session.windowName(frame);
    ASSERT_TRUE(fs::exists(path));
    session.settle();
}

} // namespace

TEST(PlanTitleRoad, TheFrameTitleNamesThePlanInFrontAfterATabClickAndAfterFileOpen)
{
    road::RoadSession session("road-plan-title");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path first = folder / "first.plan";
    const fs::path second = folder / "second.plan";
    const auto frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";

    newPlanSavedAs(session, *frame, "Untitled 1: Floor Plan", first);
    newPlanSavedAs(session, *frame, "Untitled 2: Floor Plan", second);

    // A click on a tab brings its plan to the front, and the title with it.
    for (const std::string plan : {"first", "second", "first"}) {
        SCOPED_TRACE(plan);
        const std::string label = plan + ": Floor Plan";
        ASSERT_TRUE(road::clickTab(session, label)) << "no tab " << label;
        EXPECT_TRUE(session.waitForName(*frame, titled(label), 10s)) << session.windowName(*frame);
    }
    const auto tabs = session.screenshot();
    ASSERT_TRUE(tabs.has_value());
    EXPECT_TRUE(tabs->savePng(road::artifactFolder() / "plan-title-tabs.png"));

    // Another named plan stays open while File > Open brings the second back.
    session.chooseMenu({"alt+f", "c"});
    ASSERT_TRUE(waitForTab(session, "first: Floor Plan", false)) << "File > Close left the first plan";
    EXPECT_TRUE(session.waitForName(*frame, titled("second: Floor Plan"), 10s)) << session.windowName(*frame);
    session.settle();
    session.chooseMenu({"alt+f", "c"});
    ASSERT_TRUE(session.waitForName(*frame, kFrame, 10s)) << session.windowName(*frame);
    session.settle();
    for (const fs::path& path : {first, second}) {
        SCOPED_TRACE(path.stem().string());
        const std::string label = path.stem().string() + ": Floor Plan";
        session.chooseMenu({"alt+f", "o"});
        road::answerFileDialog(session, "^Open Plan File$", path.string(), true);
        ASSERT_TRUE(waitForTab(session, label)) << "no tab " << label;
        EXPECT_TRUE(session.waitForName(*frame, titled(label), 10s)) << session.windowName(*frame);
        session.settle();
    }
    const auto both = session.screenshot();
    ASSERT_TRUE(both.has_value());
    EXPECT_TRUE(both->savePng(road::artifactFolder() / "plan-title-opened.png"));
    EXPECT_TRUE(road::findText(*both, "first: Floor Plan", tabStrip(*both)).has_value());
    EXPECT_TRUE(road::findText(*both, "second: Floor Plan", tabStrip(*both)).has_value());

    // An untouched new plan gives its place to the opened one.
    session.chooseMenu({"alt+f", "c"});
    ASSERT_TRUE(waitForTab(session, "second: Floor Plan", false)) << "File > Close left the second plan";
    session.settle();
    session.chooseMenu({"alt+f", "c"});
    ASSERT_TRUE(session.waitForName(*frame, kFrame, 10s)) << session.windowName(*frame);
    session.settle();
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_TRUE(session.waitForName(*frame, titled("Untitled 3: Floor Plan"), 15s)) << session.windowName(*frame);
    session.settle();
    session.chooseMenu({"alt+f", "o"});
    road::answerFileDialog(session, "^Open Plan File$", first.string(), true);
    ASSERT_TRUE(waitForTab(session, "first: Floor Plan")) << "no tab of the opened plan";
    EXPECT_TRUE(session.waitForName(*frame, titled("first: Floor Plan"), 10s)) << session.windowName(*frame);
    session.settle();
    const auto replaced = session.screenshot();
    ASSERT_TRUE(replaced.has_value());
    EXPECT_TRUE(replaced->savePng(road::artifactFolder() / "plan-title-replaced.png"));
    EXPECT_FALSE(road::findText(*replaced, "Untitled 3: Floor Plan", tabStrip(*replaced)).has_value());
}

TEST(PlanTitleRoad, TheFloorCommandsOfANewPlanWindowStepFromTheFloorItShows)
{
    road::RoadSession session("road-plan-floor");
    ASSERT_TRUE(session.ready()) << session.failure();
    const auto frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_TRUE(session.waitForName(*frame, titled("Untitled 1: Floor Plan"), 15s)) << session.windowName(*frame);
    session.settle();
    // A line on the first floor (CAD > Text > Text Line with Arrow).
    session.chooseMenu({"alt+c", "t", "a"});
    const auto line = session.dragAcrossMiddle();
    ASSERT_TRUE(line.has_value());
    const road::Box canvas = road::planCanvas(line->drawn);
    ASSERT_FALSE(canvas.empty());
    ASSERT_GT(road::differingPixels(line->before, line->drawn, canvas), 50) << "no line was drawn";

    // Build > Floor > Build Foundation, Return to the foundation settings and
    // to the new floor derived from the first: a foundation floor below,
    // without the line, which the window shows.
    ASSERT_EQ(road::buildFoundationWithDefaults(session), "");

    // The foundation first; Tools > Reference Floors > Up One Floor shows
    // the line again, Down One Floor the foundation.
    const struct {
        const char* key;
        bool lineShown;
    } steps[] = {{nullptr, false}, {"u", true}, {"d", false}};
    int index = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << index << (step.lineShown ? ": first floor" : ": foundation"));
        if (step.key != nullptr) {
            session.chooseMenu({"alt+t", "r", step.key});
            session.moveOffWindow();
        }
        const auto expected = [&](const road::Screenshot& shot) {
            const int changed = road::differingPixels(line->before, shot, canvas);
            return step.lineShown ? changed > 50 : changed < 10;
        };
        const auto shown = session.screenshotWhen(expected);
        ASSERT_TRUE(shown.has_value());
        EXPECT_TRUE(shown->savePng(road::artifactFolder() / ("plan-floor-step" + std::to_string(index) + ".png")));
        EXPECT_TRUE(expected(*shown)) << "differing pixels "
                                      << road::differingPixels(line->before, *shown, canvas);
        ++index;
    }
    EXPECT_TRUE(session.programRunning());
}

// A click on the plan's tab beside a 3D view gives the plan the title and
// the commands: 3D > Edit Active Camera finds no camera in the plan, and the
// overview's camera once its tab is clicked again.
TEST(PlanTitleRoad, ATabClickBetweenAPlanAndA3DViewMovesTheTitleAndTheCommands)
{
    road::RoadSession session("road-plan-3d-tabs");
    ASSERT_TRUE(session.ready()) << session.failure();
    const auto frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_TRUE(waitForTab(session, "Untitled 1: Floor Plan")) << "no plan window";
    session.settle();
    // 3D > Create Camera View > Full Overview.
    const std::string overview = "Untitled 1: Orthographic Full Overview";
    road::chooseCreateCameraView(session, "o");
    ASSERT_TRUE(waitForTab(session, overview)) << "no overview window";
    EXPECT_TRUE(session.waitForName(*frame, titled(overview), 10s)) << session.windowName(*frame);
    session.settle();

    const auto cameraDialogShown = [&] {
        for (const std::string& window : session.visibleWindowNames()) {
            if (window.find("Orthographic Full Overview Camera Specification") != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    const struct {
        const char* tab;
        bool hasCamera;
    } fronts[] = {{"Untitled 1: Floor Plan", false}, {"Untitled 1: Orthographic Full Overview", true},
                  {"Untitled 1: Floor Plan", false}};
    for (const auto& front : fronts) {
        SCOPED_TRACE(front.tab);
        ASSERT_TRUE(road::clickTab(session, front.tab)) << "no tab " << front.tab;
        EXPECT_TRUE(session.waitForName(*frame, titled(front.tab), 10s)) << session.windowName(*frame);
        session.settle();
        // 3D > Edit Active Camera.
        session.chooseMenu({"alt+3", "e"});
        if (front.hasCamera) {
            EXPECT_TRUE(session.waitForWindow("Orthographic Full Overview Camera Specification", 10s).has_value()) << "no camera dialog";
        } else {
            session.settle(1500ms);
            EXPECT_FALSE(cameraDialogShown()) << "the plan's command opened the overview's camera";
        }
        session.keys({"Escape"});
        session.settle();
        for (int i = 0; i < 20 && cameraDialogShown(); ++i) {
            session.settle(250ms);
        }
        ASSERT_FALSE(cameraDialogShown()) << "Escape left the camera dialog open";
    }
    EXPECT_TRUE(session.programRunning());
}
