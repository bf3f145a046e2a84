// A user places a bay window in the real program: a wall drawn with
// Build > Wall > Straight Wall, then Build > Window > Bay Window and a click
// on the wall. Three small walls stand out of the wall on one side, the wall
// is open between them, and the plan saved and read back holds the bay with
// its three walls, each with its window.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "openings/bayWindow.h"
#include "openings/nwindow.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;

namespace {

struct SavedBay {
    std::string why;
    int walls = 0;
    int bays = 0;
    int bayWalls = 0;
    int bayWindows = 0;
    double width = 0.0;
    double depth = 0.0;
    bool metric = false;
};

SavedBay readBay(const fs::path& path)
{
    SavedBay saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document& document, plan& floor) {
        saved.metric = document.isMetric();
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            ++saved.walls;
            for (const lobject* object : wall->getOpeningList()) {
                const auto* bay = dynamic_cast<const bayWindow*>(object);
                if (bay == nullptr) {
                    continue;
                }
                ++saved.bays;
                saved.width = bay->getWidth();
                saved.depth = bay->getDepth();
                for (const Wall* small : bay->getWalls()) {
                    saved.bayWalls += small != nullptr && small->getLength() > 0.0 ? 1 : 0;
                }
                for (int e = 0; e < 3; ++e) {
                    const nwindow* window = bay->getElement(e);
                    saved.bayWindows += window != nullptr && window->getWidth() > 0.0 ? 1 : 0;
                }
            }
        }
    });
    return saved;
}

// Drawn pixels that differ from the picture before in a band beside the
// wall, clear of its outlines.
int changedBeside(const road::Screenshot& before, const road::Screenshot& after, int left, int right, int from, int to)
{
    return road::differingPixels(before, after, left, std::min(from, to), right, std::max(from, to));
}

} // namespace

TEST(BayWindowRoad, ABayClickedOnADrawnWallStandsOutOfItOnThreeWallsAndIsSavedWithItsWindows)
{
    road::RoadSession session("road-baywindow");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    // A room whose bottom wall is ten feet long (a new plan shows 3.2
    // pixels to the inch): the bay goes into that wall, out of the room.
    road::drawStraightWalls(session,
                            road::wallsRound({{cx - 192, cy - 200}, {cx + 192, cy - 200}, {cx + 192, cy}, {cx - 192, cy}}));
    session.moveOffWindow();
    session.settle();
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    // The wall's two outlines across its middle.
    int top = -1;
    int bottom = -1;
    for (int y = cy - 40; y <= cy + 40; ++y) {
        if (road::isDrawn(*before, cx, y)) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    ASSERT_GE(top, 0) << "no wall across the middle";
    ASSERT_LT(top, bottom);

    // Build > Window > Bay Window, a click on the middle of the wall.
    session.chooseMenu({"alt+b", "n", "b"});
    session.settle();
    session.click(cx, cy);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto after = session.screenshot();
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "bay-window-placed.png"));

    // The host wall is open between the bay's side walls: its outlines no
    // longer cross the middle.
    EXPECT_FALSE(road::isDrawn(*after, cx, top));
    EXPECT_FALSE(road::isDrawn(*after, cx, bottom));
    EXPECT_FALSE(road::isDrawn(*after, cx - 30, top));
    EXPECT_FALSE(road::isDrawn(*after, cx + 30, bottom));
    // The side walls run out of the room beyond the wall's outer face, at
    // both ends of the opening, and the front wall crosses the middle.
    const int reach = 60;
    const int above = changedBeside(*before, *after, cx - 100, cx + 100, top - 3, top - reach);
    const int below = changedBeside(*before, *after, cx - 100, cx + 100, bottom + 3, bottom + reach);
    EXPECT_GT(below, 200) << "nothing drawn outside the room beside the wall";
    EXPECT_GT(below, 4 * above) << "the bay does not stand out of the room";
    const bool up = false;
    const int faceRow = up ? top : bottom;
    const int sign = up ? -1 : 1;
    // Left and right of the middle, a few rows out from the face: the two
    // angled side walls.
    int leftDrawn = 0;
    int rightDrawn = 0;
    int middleDrawn = 0;
    for (int d = 4; d < reach; ++d) {
        const int y = faceRow + sign * d;
        for (int x = cx - 100; x < cx - 40; ++x) {
            leftDrawn += road::isDrawn(*after, x, y) ? 1 : 0;
        }
        for (int x = cx + 40; x < cx + 100; ++x) {
            rightDrawn += road::isDrawn(*after, x, y) ? 1 : 0;
        }
        for (int x = cx - 10; x <= cx + 10; ++x) {
            middleDrawn += road::isDrawn(*after, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(leftDrawn, 20);
    EXPECT_GT(rightDrawn, 20);
    EXPECT_GT(middleDrawn, 5);

    const fs::path saved = session.folder() / "plans" / "bay.plan";
    fs::create_directories(saved.parent_path());
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedBay bay = readBay(saved);
    EXPECT_EQ(bay.why, "");
    EXPECT_EQ(bay.walls, 4);
    ASSERT_EQ(bay.bays, 1);
    EXPECT_EQ(bay.bayWalls, 3);
    EXPECT_EQ(bay.bayWindows, 3);
    // At most 50 nominal inches wide, a nominal foot deep.
    const double inch = bay.metric ? 2.5 : 1.0;
    EXPECT_NEAR(bay.width, 50.0 * inch, 1e-9);
    EXPECT_NEAR(bay.depth, 12.0 * inch, 1e-3);
    EXPECT_TRUE(session.programRunning());
}
