// The sheet boundary of a new plan in the real program: after File > Print >
// Page Setup, in print preview the plan shows where its sheet lies, drawn
// as the boundary's dark outline; in Select Objects a click on its edge
// picks it (its outline shows selected, the sheet stays clear), a second
// click names it in the status bar, and a double click on it opens "Page
// Setup". Saved, the plan holds one boundary; closed, opened again and
// saved again, still one.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/plan.h"
#include "images/pictframe.h"
#include "road/PlanSteps.h"
#include "road/PrintSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The boundary's colour: black.
bool isBoundaryPixel(const road::Screenshot& shot, int x, int y)
{
    return (shot.at(x, y) & 0xFFFFFF) == 0;
}

// The colours of the canvas and how often each shows, for a failure's note.
std::string canvasColours(const road::Screenshot& shot, const road::Box& canvas)
{
    std::map<uint32_t, int> seen;
    for (int y = canvas.top; y <= canvas.bottom; ++y) {
        for (int x = canvas.left; x <= canvas.right; ++x) {
            ++seen[shot.at(x, y) & 0xFFFFFF];
        }
    }
    std::string text;
    for (const auto& [colour, count] : seen) {
        char entry[40];
        std::snprintf(entry, sizeof entry, " %06x:%d", colour, count);
        text += entry;
    }
    return text;
}

// A point in the middle of the longest upright run of boundary pixels in
// the box (the sheet's left or right edge); none when no run is longer
// than a quarter of the box.
struct Edge {
    int x = 0;
    int y = 0;
};

std::optional<Edge> longestUprightRun(const road::Screenshot& shot, const road::Box& box)
{
    std::optional<Edge> best;
    int bestLength = (box.bottom - box.top) / 4;
    for (int x = box.left; x <= box.right; ++x) {
        int run = 0;
        for (int y = box.top; y <= box.bottom + 1; ++y) {
            if (y <= box.bottom && isBoundaryPixel(shot, x, y)) {
                ++run;
                continue;
            }
            if (run > bestLength) {
                bestLength = run;
                best = Edge{x, y - 1 - run / 2};
            }
            run = 0;
        }
    }
    return best;
}

// How many sheet boundaries the saved plan's first floor holds; -1 when it
// could not be read.
int savedBoundaries(const fs::path& path)
{
    int count = 0;
    const std::string why = road::visitSavedFirstFloor(path, [&count](plan& floor) {
        const SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            count += dynamic_cast<const pictframe*>(objects.getAt(i)) != nullptr ? 1 : 0;
        }
    });
    return why.empty() ? count : -1;
}

} // namespace

TEST(SheetBoundaryRoad, ANewPlansBoundaryIsShownPickedOpensPageSetupAndIsSavedOnce)
{
    road::RoadSession session("road-sheet-boundary");
    ASSERT_TRUE(session.ready()) << session.failure();
    const auto frame = session.startAndActivate();
    ASSERT_TRUE(frame.has_value()) << "the main frame did not show";
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";

    // File > Print > Page Setup, confirmed with its OK button (left of
    // Cancel in the bottom-right corner).
    session.chooseMenu({"alt+f", "p", "s"});
    const auto pageSetup = session.waitForWindow("^Page Setup$", 10s);
    ASSERT_TRUE(pageSetup.has_value()) << "no page set-up";
    session.settle(1000ms);
    const road::Place setupPlace = road::placeOf(session, *pageSetup);
    ASSERT_GT(setupPlace.width, 0);
    session.click(setupPlace.x + setupPlace.width - 140, setupPlace.y + setupPlace.height - 27);
    session.settle(1500ms);
    ASSERT_EQ(session.windowName(*pageSetup), "");

    // A plan shows its sheet in print preview (File > Print > Print
    // Preview); a new plan's sheet lies round the middle of what its window
    // first shows, a little larger, so the view is zoomed out about the
    // middle of the plan until its edge shows.
    session.chooseMenu({"alt+f", "p", "w"});
    session.settle(1500ms);
    road::chooseSelectObjects(session);
    auto shot = session.screenshot();
    ASSERT_TRUE(shot.has_value());
    const road::Box canvas = road::planCanvas(*shot);
    const road::Box searched{canvas.left + 5, canvas.top + 5, canvas.right - 40, canvas.bottom - 30};
    const int middleX = (canvas.left + canvas.right) / 2;
    const int middleY = (canvas.top + canvas.bottom) / 2;
    std::optional<Edge> edge;
    for (int step = 0; step < 16 && !edge; ++step) {
        shot = session.screenshot();
        ASSERT_TRUE(shot.has_value());
        edge = longestUprightRun(*shot, searched);
        if (!edge) {
            session.wheel(middleX, middleY, false, 1);
            session.moveOffWindow();
            session.settle();
        }
    }
    shot->savePng(road::artifactFolder() / "sheet-boundary-shown.png");
    ASSERT_TRUE(edge.has_value()) << "no sheet boundary on the screen; colours:" << canvasColours(*shot, searched);

    // A click on the edge picks the boundary: it shows selected about its
    // edge, and the sheet inside stays clear.
    const int insideX = edge->x + 40;
    ASSERT_EQ(shot->at(insideX, edge->y) & 0xFFFFFF, 0xFFFFFFu);
    const road::Box aboutEdge{edge->x - 6, searched.top, edge->x + 6, searched.bottom};
    const road::Screenshot before = *shot;
    session.click(edge->x, edge->y);
    session.moveOffWindow();
    // Waited for until the edge shows selected: on a loaded machine the
    // first change about the edge can be the pointer's cross-hair, drawn
    // before the selection.
    const auto selected = session.screenshotWhen([&](const road::Screenshot& s) {
        return road::differingPixels(before, s, aboutEdge) > 0 && !isBoundaryPixel(s, edge->x, edge->y) &&
               (s.at(insideX, edge->y) & 0xFFFFFF) == 0xFFFFFFu;
    });
    ASSERT_TRUE(selected.has_value());
    selected->savePng(road::artifactFolder() / "sheet-boundary-selected.png");
    EXPECT_GT(road::differingPixels(before, *selected, aboutEdge), 0) << "the click selected nothing";
    EXPECT_FALSE(isBoundaryPixel(*selected, edge->x, edge->y)) << "the edge does not show selected";
    EXPECT_EQ(selected->at(insideX, edge->y) & 0xFFFFFF, 0xFFFFFFu) << "the selection covers the sheet";

    // Clicked again (once the double-click time is over), the selected
    // boundary names itself in the status bar.
    const road::Rect statusBar{0, selected->height - 60, selected->width, selected->height};
    session.settle(1500ms);
    session.click(edge->x, edge->y);
    session.moveOffWindow();
    const auto named = session.screenshotWhen(
        [&](const road::Screenshot& s) { return road::findText(s, "Sheet Boundary", statusBar).has_value(); });
    ASSERT_TRUE(named.has_value());
    named->savePng(road::artifactFolder() / "sheet-boundary-named.png");
    EXPECT_TRUE(road::findText(*named, "Sheet Boundary", statusBar).has_value())
        << "the status bar does not name the selected boundary";
    session.settle(1500ms);

    // A double click on it opens the page set-up; cancelled, it goes.
    const auto again = road::doubleClickFor(session, edge->x, edge->y, "^Page Setup$");
    ASSERT_TRUE(again.has_value()) << "a double click on the boundary opened no page set-up";
    session.settle(1000ms);
    session.keys({"Escape"});
    session.settle(1500ms);
    EXPECT_EQ(session.windowName(*again), "");

    // Saved: one boundary. Opened again and saved under another name: one.
    const fs::path first = session.folder() / "plans" / "sheet.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, first)) << session.windowName(*frame);
    session.settle();
    EXPECT_EQ(savedBoundaries(first), 1);
    road::menu(session, "f", "c");
    session.settle();
    ASSERT_TRUE(road::openPlan(session, *frame, first)) << session.windowName(*frame);
    session.settle();
    const fs::path second = session.folder() / "plans" / "sheet-again.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, second)) << session.windowName(*frame);
    session.settle();
    EXPECT_EQ(savedBoundaries(second), 1);
}
