// A window copied on its own in the real program and pasted into a wall:
// Edit > Copy with the window selected, Edit > Paste and a click on the
// wall puts a second window into the wall at the click; a click far from
// any wall leaves the plan as it was and says why.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/plan.h"
#include "openings/nwindow.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/WindowPlans.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;

namespace {

// The places along their walls of the windows a saved plan's first floor
// holds, in order.
std::vector<double> savedWindowPlaces(const fs::path& path, std::string& why)
{
    std::vector<double> places;
    why = road::visitSavedFirstFloor(path, [&places](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                for (const lobject* object : wall->getOpeningList()) {
                    if (const auto* window = dynamic_cast<const nwindow*>(object)) {
                        places.push_back(window->getPositionAlong());
                    }
                }
            }
        }
    });
    std::sort(places.begin(), places.end());
    return places;
}

} // namespace

TEST(WindowPasteRoad, ACopiedWindowIsPastedIntoTheWallAtTheClick)
{
    road::RoadSession session("road-window-paste");
    ASSERT_TRUE(session.ready()) << session.failure();
    road::OpenedWindowPlan opened;
    const fs::path folder = session.folder() / "plans";
    ASSERT_EQ(road::openWindowPlan(session, folder / "window.plan", opened), "");

    // The window alone selected, then Edit > Copy.
    session.click(opened.screenX(road::kWindowAt), opened.middleY());
    session.settle();
    session.chooseMenu({"alt+e", "c"});
    session.settle();
    const auto before = road::planWithoutSelection(session, opened);
    ASSERT_TRUE(before.has_value());

    // Edit > Paste > Paste, and a click on the wall left of the window.
    const double pasteAt = 50.0;
    session.chooseMenu({"alt+e", "p", "p", "Right", "p"});
    session.settle();
    session.click(opened.screenX(pasteAt), opened.middleY());
    session.settle();
    const auto after = road::planWithoutSelection(session, opened);
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "window-paste.png"));
    // The wall's outline breaks where the new window stands.
    const int row = opened.drawn.top;
    EXPECT_TRUE(road::isDrawn(*before, opened.screenX(pasteAt), row)) << "the wall was broken before the paste";
    EXPECT_FALSE(road::isDrawn(*after, opened.screenX(pasteAt), row)) << "no window shows at the click";

    const fs::path saved = folder / "pasted.plan";
    ASSERT_TRUE(road::saveAs(session, opened.frame, saved));
    std::string why;
    const std::vector<double> places = savedWindowPlaces(saved, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(places.size(), 2u) << "the pasted window is not in the wall";
    EXPECT_NEAR(places[0], pasteAt, 2.0 / opened.pixelsPerUnit + 0.5);
    EXPECT_NEAR(places[1], road::kWindowAt, 1e-6);

    // Pasted again far below the wall: nothing joins the plan, and a
    // message says why.
    session.chooseMenu({"alt+e", "p", "p", "Right", "p"});
    session.settle();
    session.click(opened.screenX(road::kWindowAt), opened.drawn.bottom + 200);
    session.settle();
    const auto message = session.waitForWindow("^Warning$", std::chrono::seconds(10));
    EXPECT_TRUE(message.has_value()) << "no message about the window left out";
    if (message) {
        if (const auto shot = session.screenshot()) {
            EXPECT_TRUE(shot->savePng(road::artifactFolder() / "window-paste-left-out.png"));
        }
        session.keys({"Return"});
        session.settle();
    }
    const fs::path again = folder / "again.plan";
    ASSERT_TRUE(road::saveAs(session, opened.frame, again));
    EXPECT_EQ(savedWindowPlaces(again, why).size(), 2u);
    EXPECT_EQ(why, "");
    EXPECT_TRUE(session.programRunning());
}
