// A line drawn in the real program, selected, and "Break Line" chosen from
// its context menu; a double click on the line then breaks it into two
// separate lines that meet where it was double-clicked. The plan saved
// through the file dialog is read back to see what the plan holds.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/plan.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/PlanSteps.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// What the saved plan's first floor holds of CAD lines: its free lines and
// its polylines with their edge counts; why tells what went wrong reading.
struct SavedShapes {
    std::vector<pvector> freeLines;
    std::vector<int> polylineEdges;
};

SavedShapes readSavedShapes(const fs::path& path, std::string& why)
{
    SavedShapes shapes;
    why = road::visitSavedPlan(
        path,
        [&shapes](Document&, plan& floor) {
            for (lobject* object : floor.getAnnotationList()) {
                if (auto* poly = dynamic_cast<polyLine*>(object)) {
                    shapes.polylineEdges.push_back(poly->numEdges());
                } else if (auto* line = dynamic_cast<Line*>(object)) {
                    shapes.freeLines.push_back(line->getPvector());
                }
            }
        },
        true);
    return shapes;
}

void menuByKeys(road::RoadSession& session, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys) {
        session.keys({key});
        session.settle(1000ms);
    }
}

} // namespace

TEST(BreakRoad, ADoubleClickWithBreakLineChosenBreaksTheLineIntoTwoSeparateLines)
{
    road::RoadSession session("road-break");
    ASSERT_TRUE(session.ready()) << session.failure();
    ASSERT_TRUE(session.startProgram());
    const auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    session.settle();
    session.xdotool({"windowactivate", "--sync", *frame});

    // File > New Plan, CAD > Text > Text Line with Arrow, one drag.
    menuByKeys(session, {"alt+f", "n"});
    ASSERT_TRUE(road::answerNewPlanDialog(session)) << "no Create New Plan dialog answered";
    menuByKeys(session, {"alt+c", "t", "a"});
    const auto empty = session.screenshot();
    ASSERT_TRUE(empty.has_value());
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    session.drag(cx - 200, cy, cx + 200, cy);
    // A busy program draws the line later than the drag ends.
    const auto changedFrom = [](const road::Screenshot& a, const road::Screenshot& b) {
        return a.pixels != b.pixels;
    };
    const auto drawn = session.screenshotWhen([&](const road::Screenshot& s) { return changedFrom(s, *empty); });
    ASSERT_TRUE(drawn && changedFrom(*drawn, *empty)) << "the drag drew no line";
    session.settle();

    // Select Objects ("&Select Objects" before "&Snap Settings"), a click
    // on the line selects it, and its context menu offers Break Line. On a
    // busy machine the mode can come after the click: then the menu is
    // closed and both are tried once more.
    std::optional<road::TextMatch> item;
    for (int attempt = 0; attempt < 2 && !item; ++attempt) {
        if (attempt > 0) {
            session.keys({"Escape"});
            session.settle();
        }
        menuByKeys(session, {"alt+e", "s", "Return"});
        session.settle();
        const auto unselected = session.screenshot();
        ASSERT_TRUE(unselected.has_value());
        session.click(cx - 100, cy);
        session.screenshotWhen([&](const road::Screenshot& s) { return changedFrom(s, *unselected); });
        session.settle();
        session.waitPastDoubleClick();
        session.click(cx - 100, cy, 3);
        session.screenshotWhen([&](const road::Screenshot&) {
            const auto withMenus = session.screenshotWithMenus();
            item = withMenus ? road::findText(*withMenus, "Break Line", {0, 0, withMenus->width, withMenus->height})
                             : std::nullopt;
            return item.has_value();
        });
    }
    ASSERT_TRUE(item.has_value()) << "the line's context menu shows no Break Line";
    session.click(item->x + item->width / 2, item->y + item->height / 2);
    session.settle();
    session.waitPastDoubleClick();

    // The double click, on the line right of the middle.
    const int breakX = cx + 60;
    session.moveMouse(breakX, cy);
    std::this_thread::sleep_for(100ms);
    session.xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    std::this_thread::sleep_for(200ms);
    session.moveOffWindow();
    session.settle();
    const auto broken = session.screenshot();
    ASSERT_TRUE(broken.has_value());
    EXPECT_TRUE(broken->savePng(session.folder() / "broken.png"));
    EXPECT_TRUE(session.programRunning());
    // No dialog opened for the double click.
    for (const std::string& name : session.visibleWindowNames()) {
        EXPECT_EQ(name.find("Specification"), std::string::npos) << name;
    }

    // File > Save As into the session's folder.
    const fs::path path = session.folder() / "plans" / "broken.plan";
    fs::create_directories(path.parent_path());
    session.xdotool({"windowactivate", "--sync", *frame});
    menuByKeys(session, {"alt+f", "a"});
    const auto chooser = session.waitForWindow("^Save Plan File$", 10s);
    ASSERT_TRUE(chooser.has_value()) << "no Save As chooser";
    // The typing goes to the chooser once it holds the focus.
    session.xdotool({"windowactivate", "--sync", *chooser});
    session.keys({"ctrl+a"});
    session.typeText(path.string());
    session.keys({"Return"});
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [broken: Floor Plan]", 15s)) << session.windowName(*frame);
    ASSERT_TRUE(fs::exists(path));

    std::string why;
    const SavedShapes saved = readSavedShapes(path, why);
    EXPECT_EQ(why, "");
    EXPECT_TRUE(saved.polylineEdges.empty()) << "a joint was left: " << saved.polylineEdges.size() << " polylines";
    ASSERT_EQ(saved.freeLines.size(), 2u) << "the line did not come apart into two";
    const pvector& a = saved.freeLines[0];
    const pvector& b = saved.freeLines[1];
    const Location2 aEnd = a.getEndPoint(ENDV);
    const Location2 bEnd = b.getEndPoint(ENDV);
    // The two pieces meet at one point and together are the drawn line.
    const double meet = std::min({aEnd.distanceTo(b.getStart()), bEnd.distanceTo(a.getStart())});
    EXPECT_LT(meet, 1e-9);
    const double whole = a.getVector().length + b.getVector().length;
    const double outer = std::max(a.getStart().distanceTo(bEnd), b.getStart().distanceTo(aEnd));
    EXPECT_NEAR(whole, outer, 1e-9);
    // The break is where the double click was: 260 of the 400 pixels along.
    const double first = aEnd.distanceTo(b.getStart()) < 1e-9 ? a.getVector().length : b.getVector().length;
    EXPECT_NEAR(first / whole, 260.0 / 400.0, 0.02);
}
