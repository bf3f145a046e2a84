// A user places a window in a wall in the real program: a wall drawn with
// Build > Wall > Straight Wall, then Build > Window > Window and a click on
// the wall, then Build > Door > Hinged Door beside it. The wall's outlines
// break where they stand, the plan saved and read back through the
// program's own reader holds both in the wall's opening list, and the plan
// closed and opened again shows the wall broken at the same places.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "openings/opening.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The rows of the wall's two outlines at column x: the first drawn pixel
// going down from above the wall, and the last going up from below it.
std::optional<std::pair<int, int>> outlineRows(const road::Screenshot& shot, int x, int centreY, int reach)
{
    std::optional<int> top;
    std::optional<int> bottom;
    for (int y = centreY - reach; y <= centreY + reach && !top; ++y) {
        if (road::isDrawn(shot, x, y)) {
            top = y;
        }
    }
    for (int y = centreY + reach; y >= centreY - reach && !bottom; --y) {
        if (road::isDrawn(shot, x, y)) {
            bottom = y;
        }
    }
    if (!top || !bottom || *top == *bottom) {
        return std::nullopt;
    }
    return std::make_pair(*top, *bottom);
}

struct SavedWindowWall {
    std::string why;
    bool metric = false;
    size_t walls = 0;
    double length = 0.0;
    // The kinds of the openings the wall lists.
    std::vector<int16_t> openings;
    // The window's place, width and side, and the side the wall gives as
    // its outside there; the door's place and width.
    double windowAlong = 0.0;
    double windowWidth = 0.0;
    int16_t windowSide = -1;
    int16_t exteriorSide = -2;
    double doorAlong = 0.0;
    double doorWidth = 0.0;
    // The window's top and bottom above the floor (integer units).
    int32_t windowTop = 0;
    int32_t windowBottom = 0;
};

SavedWindowWall readWindowWall(const fs::path& path)
{
    SavedWindowWall saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document& document, plan& floor) {
        saved.metric = document.isMetric();
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            ++saved.walls;
            saved.length = wall->getLength();
            for (const lobject* object : wall->getOpeningList()) {
                saved.openings.push_back(object != nullptr ? object->which() : int16_t(-1));
                const auto* placed = dynamic_cast<const opening*>(object);
                if (placed != nullptr && object->which() == 10) {
                    saved.windowAlong = placed->getPositionAlong();
                    saved.windowWidth = placed->getWidth();
                    saved.windowSide = placed->getSide();
                    saved.exteriorSide = wall->getExteriorSide(placed->getPositionAlong(), 341);
                    saved.windowTop = placed->getTopHeight();
                    saved.windowBottom = placed->getBottomHeight();
                } else if (placed != nullptr) {
                    saved.doorAlong = placed->getPositionAlong();
                    saved.doorWidth = placed->getWidth();
                }
            }
        }
    });
    return saved;
}

} // namespace

TEST(WindowToolRoad, AWindowAndADoorClickedOnADrawnWallStandInItAndAreSavedInTheWallsOpeningList)
{
    road::RoadSession session("road-windowtool");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    // A wall of ten feet: a new plan shows 3.2 pixels to the inch.
    road::drawStraightWalls(session, {{cx - 192, cy, cx + 192, cy}});
    session.moveOffWindow();
    session.settle();
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    EXPECT_TRUE(before->savePng(road::artifactFolder() / "window-tool-wall.png"));
    const auto rows = outlineRows(*before, cx, cy, 40);
    ASSERT_TRUE(rows.has_value()) << "no wall outlines across the middle of the drawn wall";
    // Both outlines run unbroken along the middle of the wall.
    EXPECT_EQ(road::drawnRuns(*before, cx - 120, rows->first, 1, 0, 241), 1);
    EXPECT_EQ(road::drawnRuns(*before, cx - 120, rows->second, 1, 0, 241), 1);

    // Build > Window > Window, a click on the middle of the wall.
    session.chooseMenu({"alt+b", "n", "w"});
    session.settle();
    session.click(cx, cy);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto after = session.screenshot();
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "window-tool-window.png"));
    // The outlines break where the window stands: a window of three feet
    // is about 115 pixels wide, centred on the click. The window's frame
    // lines stand against the bottom face, its outer one a fraction of a
    // pixel inside it: where the wall's place on the snap grid puts that
    // line on the face's row, the row shows the window's line across the
    // opening. So the break is seen on the top face, and against the
    // bottom one the window's two outer lines show within two rows of it.
    {
        const int row = rows->first;
        // The window's size code may stand over a face.
        EXPECT_EQ(road::drawnRuns(*after, cx - 120, row, 1, 0, 241, true), 2) << "row " << row;
        EXPECT_FALSE(road::isLineDrawn(*after, cx, row)) << "row " << row;
        EXPECT_FALSE(road::isLineDrawn(*after, cx - 40, row)) << "row " << row;
        EXPECT_FALSE(road::isLineDrawn(*after, cx + 40, row)) << "row " << row;
    }
    for (const int row : {rows->first, rows->second}) {
        EXPECT_TRUE(road::isDrawn(*after, cx - 80, row)) << "row " << row;
        EXPECT_TRUE(road::isDrawn(*after, cx + 80, row)) << "row " << row;
    }
    for (const int x : {cx - 40, cx + 40}) {
        int frameRows = 0;
        for (int y = rows->second - 2; y <= rows->second; ++y) {
            frameRows += road::isLineDrawn(*after, x, y) ? 1 : 0;
        }
        EXPECT_GE(frameRows, 2) << "no window frame against the bottom face at x " << x;
        EXPECT_FALSE(road::isLineDrawn(*before, x, rows->second - 1)) << "the wall alone shows a line inside its face";
    }

    // Build > Door > Hinged Door, a click on the wall between its start and
    // the window: the door fills the stretch left there. (The Build menu
    // gives D to Deck and to Door: the second D moves on to Door, Right
    // opens it.)
    session.chooseMenu({"alt+b", "d", "d", "Right", "d"});
    session.settle();
    session.click(cx - 115, cy);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto withDoor = session.screenshot();
    ASSERT_TRUE(withDoor.has_value());
    EXPECT_TRUE(withDoor->savePng(road::artifactFolder() / "window-tool-door.png"));
    // Its leaf and swing now show beside the wall where it was placed.
    EXPECT_GT(road::differingPixels(*after, *withDoor, cx - 190, cy - 130, cx - 60, cy + 130), 50)
        << "no door where it was placed";

    const fs::path folder = session.folder() / "plans";
    const fs::path saved = folder / "window.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedWindowWall wall = readWindowWall(saved);
    EXPECT_EQ(wall.why, "");
    ASSERT_EQ(wall.walls, 1u);
    // Ten feet, in the plan's units.
    const double inch = wall.metric ? 2.54 : 1.0;
    EXPECT_NEAR(wall.length / inch, 120.0, 2.0);
    // The door (kind 9) and the window (kind 10) in the wall's list, in
    // their order along it.
    EXPECT_EQ(wall.openings, (std::vector<int16_t>{9, 10}));

    // Where it stands, measured on the screen by the wall's own length: the
    // outline drawn from end to end before, and the gap in it after, as
    // wide as a window of three feet (nominal: 90 in a metric plan) and
    // centred on the click, well inside the wall.
    const auto whole = road::drawnStretches(*before, rows->first, cx - 400, cx + 400);
    ASSERT_EQ(whole.size(), 1u);
    const double pixelsPerUnit = double(whole[0].second - whole[0].first) / wall.length;
    ASSERT_GT(pixelsPerUnit, 0.0);
    const auto broken = road::drawnStretches(*after, rows->first, cx - 400, cx + 400);
    // (The window's gap is measured before the door came.)
    ASSERT_EQ(broken.size(), 2u);
    const double gapPixels = double(broken[1].first - broken[0].second - 1);
    const double windowWidth = wall.metric ? 90.0 : 36.0;
    EXPECT_NEAR(gapPixels / pixelsPerUnit, windowWidth, 3.0 / pixelsPerUnit + 0.5);
    const double gapCentre = (broken[0].second + broken[1].first) / 2.0;
    EXPECT_NEAR(gapCentre, double(cx), 2.0);
    EXPECT_EQ(broken[0].first, whole[0].first);
    EXPECT_EQ(broken[1].second, whole[0].second);

    // In the file: the window stands on the side the wall gives as its
    // outside, inside the wall and clear of the door.
    EXPECT_EQ(wall.windowSide, wall.exteriorSide);
    EXPECT_NEAR(wall.windowWidth, windowWidth, 0.01);
    EXPECT_GT(wall.windowAlong - wall.windowWidth / 2.0, wall.doorAlong + wall.doorWidth / 2.0 - 1e-9);
    EXPECT_LT(wall.windowAlong + wall.windowWidth / 2.0, wall.length);
    EXPECT_GT(wall.doorAlong - wall.doorWidth / 2.0, 0.0);

    // Closed and opened again, the plan shows its wall broken at the same
    // places, measured along the wall's outline from end to end (the
    // reopened plan is fitted to its window, at another scale).
    const auto placed = road::drawnStretches(*withDoor, rows->first, cx - 400, cx + 400);
    ASSERT_GE(placed.size(), 2u);
    road::menu(session, "f", "c");
    session.settle();
    ASSERT_TRUE(road::openPlan(session, *frame, saved)) << session.windowName(*frame);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto reopened = session.screenshot();
    ASSERT_TRUE(reopened.has_value());
    EXPECT_TRUE(reopened->savePng(road::artifactFolder() / "window-tool-reopened.png"));
    const road::Box box = road::drawnBox(*reopened);
    ASSERT_FALSE(box.empty()) << "the reopened plan shows nothing";
    // The wall's first outline from the top: the first row drawn along half
    // of the box (a door's swing may stand above it).
    int outlineRow = box.top;
    for (int y = box.top; y <= box.bottom; ++y) {
        int drawn = 0;
        for (int x = box.left; x <= box.right; ++x) {
            drawn += road::isDrawn(*reopened, x, y) ? 1 : 0;
        }
        if (drawn * 2 >= box.right - box.left + 1) {
            outlineRow = y;
            break;
        }
    }
    const auto back = road::drawnStretches(*reopened, outlineRow, box.left, box.right);
    ASSERT_EQ(back.size(), placed.size()) << "the reopened wall breaks at other places";
    // Each end of each stretch as a share of the outline's length.
    auto share = [](const std::vector<std::pair<int, int>>& stretches, int x) {
        return double(x - stretches.front().first) / double(stretches.back().second - stretches.front().first);
    };
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(share(back, back[i].first), share(placed, placed[i].first), 0.01);
        EXPECT_NEAR(share(back, back[i].second), share(placed, placed[i].second), 0.01);
    }
    EXPECT_TRUE(session.programRunning());
}

// The window's plan symbol as a user meets it: the gap a window leaves in
// the wall is crossed by its sash, between the wall's faces, and the plan
// saved and read back holds the window with its width, heights and side.
TEST(WindowToolRoad, AWindowInADrawnWallShowsItsSashBetweenTheWallsFacesAndIsSavedWhole)
{
    road::RoadSession session("road-windowplan");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    road::drawStraightWalls(session, {{cx - 192, cy, cx + 192, cy}});
    session.moveOffWindow();
    session.settle();
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    const auto rows = outlineRows(*before, cx, cy, 40);
    ASSERT_TRUE(rows.has_value()) << "no wall outlines across the middle of the drawn wall";
    ASSERT_GT(rows->second - rows->first, 4) << "the wall is too thin on the screen to look inside it";

    session.chooseMenu({"alt+b", "n", "w"});
    session.settle();
    session.click(cx, cy);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto after = session.screenshot();
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "window-plan-symbol.png"));
    // Inside the wall, across the middle of the gap, the sash lines stand
    // where nothing was drawn before; the faces stay open there.
    std::vector<int> sashRows;
    for (int y = rows->first + 1; y < rows->second; ++y) {
        EXPECT_FALSE(road::isDrawn(*before, cx, y)) << "row " << y << " was drawn inside the wall";
        if (road::isDrawn(*after, cx, y)) {
            sashRows.push_back(y);
        }
    }
    EXPECT_GE(sashRows.size(), 2u) << "no sash lines across the window's gap";
    for (const int row : {rows->first, rows->second}) {
        EXPECT_FALSE(road::isLineDrawn(*after, cx, row)) << "row " << row;
    }
    // The sash runs along the gap, from jamb to jamb, and no further.
    ASSERT_FALSE(sashRows.empty());
    const auto sash = road::drawnStretches(*after, sashRows.front(), cx - 100, cx + 100);
    ASSERT_EQ(sash.size(), 1u);
    const auto outline = road::drawnStretches(*after, rows->first, cx - 100, cx + 100);
    ASSERT_EQ(outline.size(), 2u);
    EXPECT_NEAR(sash[0].first, outline[0].second, 2);
    EXPECT_NEAR(sash[0].second, outline[1].first, 2);

    const fs::path saved = session.folder() / "plans" / "window-plan.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedWindowWall wall = readWindowWall(saved);
    EXPECT_EQ(wall.why, "");
    ASSERT_EQ(wall.openings, (std::vector<int16_t>{10}));
    const double inch = wall.metric ? 2.54 : 1.0;
    EXPECT_NEAR(wall.windowWidth, wall.metric ? 90.0 : 36.0, 0.01);
    EXPECT_NEAR(wall.windowAlong / inch, 60.0, 2.0);
    EXPECT_EQ(wall.windowSide, wall.exteriorSide);
    // A new window stands from 44 nominal inches up to its top, above it.
    EXPECT_GT(wall.windowTop, wall.windowBottom);
    EXPECT_GT(wall.windowBottom, 0);

    // 3D > Create Camera View > Full Overview.
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto seen = session.screenshot();
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / "window-overview.png"));
    // The wall stands against the sky; inside it, where the window's hole
    // is, the glass shows dark, with the wall all round it and no sky
    // through it.
    const road::Box picture = road::skyBox(*seen);
    ASSERT_FALSE(picture.empty()) << "no 3D picture";
    const road::Box house = road::nonSkyBox(*seen, picture);
    ASSERT_FALSE(house.empty()) << "the overview shows no wall";
    const auto isGlass = [](uint32_t pixel) {
        const int r = int((pixel >> 16) & 0xFF);
        const int g = int((pixel >> 8) & 0xFF);
        const int b = int(pixel & 0xFF);
        return std::max({r, g, b}) < 140 && b >= r;
    };
    road::Box glass{house.right + 1, house.bottom + 1, house.left - 1, house.top - 1};
    int glassPixels = 0;
    for (int y = house.top; y <= house.bottom; ++y) {
        for (int x = house.left; x <= house.right; ++x) {
            if (isGlass(seen->at(x, y))) {
                ++glassPixels;
                glass = {std::min(glass.left, x), std::min(glass.top, y), std::max(glass.right, x),
                         std::max(glass.bottom, y)};
            }
        }
    }
    ASSERT_GT(glassPixels, 1000) << "no glass in the wall";
    EXPECT_GT(glass.left, house.left + 20);
    EXPECT_LT(glass.right, house.right - 20);
    EXPECT_GT(glass.top, house.top + 20);
    EXPECT_LT(glass.bottom, house.bottom - 20);
    int skyInHole = 0;
    for (int y = glass.top; y <= glass.bottom; ++y) {
        for (int x = glass.left; x <= glass.right; ++x) {
            skyInHole += road::isSky(seen->at(x, y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(skyInHole, 0) << "the sky shows through the window";
    // A new plan's window is double hung: glass in the middle of its upper
    // and of its lower sash, the meeting rail between them.
    const int middleX = (glass.left + glass.right) / 2;
    const int height = glass.bottom - glass.top;
    EXPECT_TRUE(isGlass(seen->at(middleX, glass.top + height / 4))) << "no glass in the upper sash";
    EXPECT_TRUE(isGlass(seen->at(middleX, glass.top + 3 * height / 4))) << "no glass in the lower sash";
    EXPECT_FALSE(isGlass(seen->at(middleX, (glass.top + glass.bottom) / 2))) << "no meeting rail";
    EXPECT_TRUE(session.programRunning());
}
