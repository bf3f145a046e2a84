// A wall selected in Edit > Select Objects of the real program shows the
// handles of the line it is edited by, one at each end and one in the
// middle: the middle one drags the wall sideways, an end one stretches it
// along its line, and the plan saved then holds the wall where the drags
// left it.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/WallPlans.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;

namespace {

// The first row from the top down to the bottom with a dark pixel in the
// column, -1 for none.
int firstDarkRowIn(const road::Screenshot& shot, int x, int top, int bottom)
{
    for (int y = top; y <= bottom; ++y) {
        const uint32_t p = shot.at(x, y);
        if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300) {
            return y;
        }
    }
    return -1;
}

} // namespace

TEST(WallHandlesRoad, ASelectedWallIsMovedAndStretchedByItsHandles)
{
    road::RoadSession session("road-wall-handles");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::string frame;
    std::string failure;
    const auto unselected = road::openLoneWallInSelectObjects(session, frame, failure);
    ASSERT_TRUE(unselected.has_value()) << failure;
    // The wall as drawn, 240 long and 24 thick; its line is the plan's x
    // axis, its upper face (the line it is edited by) 12 above it.
    const road::Box drawn = road::drawnBox(*unselected);
    ASSERT_GT(drawn.right - drawn.left, 100) << "the plan shows no wall";
    const double pixelsPerUnit = (drawn.right - drawn.left) / 240.0;
    const int midX = (drawn.left + drawn.right) / 2;

    // Selected by a click inside it, the wall shows a handle at each end of
    // its upper face and one in the middle, standing out above the face.
    session.click(midX, (drawn.top + drawn.bottom) / 2);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "wall-handles-selected.png"));
    for (const int x : {drawn.left, midX, drawn.right}) {
        const road::Box above{x - 6, drawn.top - 6, x + 6, drawn.top - 1};
        EXPECT_GT(road::differingPixels(*unselected, *selected, above), 3) << "no handle above the face at x " << x;
    }

    // The middle handle dragged 40 pixels down: the wall follows sideways.
    session.waitPastDoubleClick();
    session.press(midX, drawn.top);
    session.moveHeld(midX, drawn.top, midX + 8, drawn.top + 40);
    session.release();
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto moved = session.screenshot();
    ASSERT_TRUE(moved.has_value());
    EXPECT_TRUE(moved->savePng(road::artifactFolder() / "wall-handles-moved.png"));
    const int face = firstDarkRowIn(*moved, drawn.left + 30, drawn.top - 20, drawn.bottom + 80);
    ASSERT_GT(face, drawn.top + 20) << "the wall did not move down";

    // Its end handle dragged 60 pixels on and 30 across: the wall is longer
    // by the 60, its end kept on its line.
    session.waitPastDoubleClick();
    session.press(drawn.right, face);
    session.moveHeld(drawn.right, face, drawn.right + 60, face + 30);
    session.release();
    session.settle();
    const fs::path saved = session.folder() / "plans" / "saved.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved));

    int walls = 0;
    pvector line;
    const std::string why = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                ++walls;
                line = wall->getReferenceLine();
            }
        }
    });
    ASSERT_EQ(why, "");
    ASSERT_EQ(walls, 1);
    const Location2 start = line.getStart();
    const Location2 end = line.getEndPoint(ENDV);
    const double down = (face - drawn.top) / pixelsPerUnit;
    EXPECT_NEAR(start.x, 0.0, 0.5) << "the start moved along";
    EXPECT_NEAR(start.y, -down, 1.0) << "not moved sideways as dragged";
    EXPECT_NEAR(end.y, start.y, 1e-6) << "the end left the wall's line";
    EXPECT_NEAR(end.x, 240.0 + 60.0 / pixelsPerUnit, 1.5) << "not stretched as dragged";
}
