// A window in a wall as a user edits it in Edit > Select Objects of the real
// program: a click on the window selects the window, not the wall it stands
// in (Delete then takes only the window away), and the handle on its jamb
// drags that jamb out, the window widening by as much at its other jamb, so
// that it keeps its middle.
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "openings/nwindow.h"
#include "road/PlanSteps.h"
#include "road/WindowPlans.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;

namespace {

// The selected window's handles stand on its jambs, inside the wall.
void expectJambHandles(const road::OpenedWindowPlan& opened, const road::Screenshot& selected)
{
    for (const double jamb : {road::kWindowAt - road::kWindowWidth / 2.0, road::kWindowAt + road::kWindowWidth / 2.0}) {
        const int x = opened.screenX(jamb);
        const road::Box around{x - 5, opened.middleY() - 5, x + 5, opened.middleY() + 5};
        EXPECT_GT(road::differingPixels(*opened.unselected, selected, around), 3) << "no handle on the jamb at " << jamb;
    }
}

// Delete takes the selection away; the saved plan keeps the wall and no
// window.
void expectDeleteTakesTheWindowOnly(road::RoadSession& session, const road::OpenedWindowPlan& opened,
                                    const fs::path& saved)
{
    session.keys({"Delete"});
    session.settle();
    ASSERT_TRUE(road::saveAs(session, opened.frame, saved));
    const road::SavedWindowInWall left = road::readWindowInWall(saved);
    EXPECT_EQ(left.why, "");
    EXPECT_EQ(left.walls, 1) << "the wall was selected and deleted";
    EXPECT_EQ(left.windows, 0) << "the window was not the selection";
}

} // namespace


TEST(WindowSelectRoad, AClickOnAWindowSelectsTheWindowAndDeleteTakesOnlyTheWindowAway)
{
    road::RoadSession session("road-window-select");
    ASSERT_TRUE(session.ready()) << session.failure();
    road::OpenedWindowPlan opened;
    const fs::path folder = session.folder() / "plans";
    ASSERT_EQ(road::openWindowPlan(session, folder / "window.plan", opened), "");

    // A click in the middle of the window, inside its wall.
    const int windowX = opened.screenX(road::kWindowAt);
    session.click(windowX, opened.middleY());
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "window-select-selected.png"));
    // The window's handles stand on its jambs; the wall's own handles (at
    // its ends, above its face) are not drawn.
    expectJambHandles(opened, *selected);
    for (const int x : {opened.drawn.left, opened.drawn.right}) {
        const road::Box above{x - 6, opened.drawn.top - 8, x + 6, opened.drawn.top - 1};
        EXPECT_EQ(road::differingPixels(*opened.unselected, *selected, above), 0)
            << "a wall handle is drawn at x " << x;
    }

    // Delete takes the selection away: the window, and the wall stays.
    expectDeleteTakesTheWindowOnly(session, opened, folder / "deleted.plan");
    EXPECT_TRUE(session.programRunning());
}

TEST(WindowSelectRoad, ADraggedJambHandleWidensTheWindowAboutItsMiddle)
{
    road::RoadSession session("road-window-jamb");
    ASSERT_TRUE(session.ready()) << session.failure();
    road::OpenedWindowPlan opened;
    const fs::path folder = session.folder() / "plans";
    ASSERT_EQ(road::openWindowPlan(session, folder / "window.plan", opened), "");

    session.click(opened.screenX(road::kWindowAt), opened.middleY());
    session.settle();
    session.moveOffWindow();
    session.settle();

    // The handle on the jamb toward the wall's end, dragged 40 pixels on
    // along the wall (and a little across, which the jamb does not follow).
    const int jambX = opened.screenX(road::kWindowAt + road::kWindowWidth / 2.0);
    session.waitPastDoubleClick();
    session.press(jambX, opened.middleY());
    session.moveHeld(jambX, opened.middleY(), jambX + 40, opened.middleY() + 6);
    session.release();
    session.settle();
    // Without the selection only the plan's own drawing shows.
    const auto dragged = road::planWithoutSelection(session, opened);
    ASSERT_TRUE(dragged.has_value());
    EXPECT_TRUE(dragged->savePng(road::artifactFolder() / "window-jamb-dragged.png"));

    const fs::path saved = folder / "widened.plan";
    ASSERT_TRUE(road::saveAs(session, opened.frame, saved));
    const road::SavedWindowInWall widened = road::readWindowInWall(saved);
    EXPECT_EQ(widened.why, "");
    ASSERT_EQ(widened.windows, 1);
    // The dragged jamb went out by the drag along the wall, the other one
    // by as much the other way.
    const double grown = 40.0 / opened.pixelsPerUnit;
    EXPECT_NEAR(widened.width, road::kWindowWidth + 2.0 * grown, 1.5) << "not widened as dragged";
    EXPECT_NEAR(widened.along, road::kWindowAt, 0.5) << "the window left its middle";
    // On the screen the wall's outline now breaks at the new jambs: it is
    // gone where the window grew and drawn beyond.
    const int row = opened.drawn.top;
    for (const int side : {-1, 1}) {
        const int jamb = opened.screenX(road::kWindowAt + side * road::kWindowWidth / 2.0);
        EXPECT_FALSE(road::isDrawn(*dragged, jamb + side * 20, row)) << "the outline still runs where the window grew";
        EXPECT_TRUE(road::isDrawn(*dragged, jamb + side * 60, row)) << "the outline is gone beyond the new jamb";
    }
    EXPECT_TRUE(session.programRunning());
}

TEST(WindowSelectRoad, InTheWindowToolAClickOnAWindowSelectsItInsteadOfPlacingAnother)
{
    road::RoadSession session("road-window-tool-select");
    ASSERT_TRUE(session.ready()) << session.failure();
    road::OpenedWindowPlan opened;
    const fs::path folder = session.folder() / "plans";
    ASSERT_EQ(road::openWindowPlan(session, folder / "window.plan", opened), "");

    // Build > Window > Window, then a click in the middle of the window.
    session.chooseMenu({"alt+b", "n", "w"});
    session.settle();
    session.click(opened.screenX(road::kWindowAt), opened.middleY());
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "window-tool-selected.png"));
    expectJambHandles(opened, *selected);

    // Delete takes the window away, the wall stays, and no window was added.
    expectDeleteTakesTheWindowOnly(session, opened, folder / "tool-deleted.plan");
    EXPECT_TRUE(session.programRunning());
}
