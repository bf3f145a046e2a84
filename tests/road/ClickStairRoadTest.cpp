// A user draws a room of four walls, chooses Build > Stairs > Click Stairs
// and clicks inside the room near its south wall: a straight stair is drawn
// from that wall into the room, climbing to the floor above; the saved plan
// holds it, reaching that floor.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/StairPixels.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;

namespace {

struct SavedClickStair {
    std::string why;
    int sections = 0;
    Location2 start;
    Location2 end;
    double width = 0.0;
    int16_t numTreads = 0;
    double bottom = 0.0;
    double reach = 0.0;
    bool floorAbove = false;
    double floorAboveAt = 0.0;
    // The walls' centre lines: west and south.
    double west = std::numeric_limits<double>::infinity();
    double east = -std::numeric_limits<double>::infinity();
    double south = std::numeric_limits<double>::infinity();
    double wallThickness = 0.0;
    // The plan's nominal inch.
    double inch = 1.0;
};

SavedClickStair readSavedClickStair(const fs::path& path)
{
    SavedClickStair saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document& document, plan& floor) {
        auto objects = floor.getPicture().getObjectList().objects();
        while (lobject* object = objects.next()) {
            if (const auto* section = dynamic_cast<const stairSection*>(object)) {
                ++saved.sections;
                saved.start = section->getEndPoint(0);
                saved.end = section->getEndPoint(1);
                saved.width = section->getWidth();
                saved.numTreads = section->fields().numTreads;
                saved.bottom = section->getBottomElevation() * gFineIncrement;
                saved.reach = section->fields().heightToReach;
                saved.inch = gRoundUnitsPerInch;
            }
        }
        if (const plan* above = document.getFloorPlan(floor.getFloorNumber() + 1)) {
            saved.floorAbove = true;
            saved.floorAboveAt = above->getFloorElevation();
        }
        SparsePtrArray<Wall*>& walls = floor.getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            if (const Wall* wall = walls.getAt(i)) {
                for (const int16_t end : {int16_t(0), int16_t(1)}) {
                    const Location2 p = wall->getEndPoint(end);
                    saved.west = std::min(saved.west, p.x);
                    saved.east = std::max(saved.east, p.x);
                    saved.south = std::min(saved.south, p.y);
                }
                saved.wallThickness = wall->getThickness();
            }
        }
    });
    return saved;
}

} // namespace

TEST(ClickStairRoad, AClickNearARoomsWallPlacesAStairClimbingToTheFloorAboveDrawnAndSaved)
{
    road::RoadSession session("road-click-stair");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    // A room large enough for a flight up a whole storey.
    const int halfX = 540;
    const int halfY = 390;
    road::drawStraightWalls(session, road::wallsRound({{cx - halfX, cy - halfY}, {cx + halfX, cy - halfY},
                                                       {cx + halfX, cy + halfY}, {cx - halfX, cy + halfY}}));
    session.moveMouse(cx, 5);
    session.settle();
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());

    // Build > Stairs > Click Stairs, a click inside the room 30 pixels
    // above its south wall.
    session.chooseMenu({"alt+b", "a", "c"});
    session.settle();
    const int clickX = cx - 200;
    const int clickY = cy + halfY - 30;
    session.click(clickX, clickY);
    session.settle();
    session.moveMouse(cx, 5);
    session.settle();
    const auto drawn = session.screenshot();
    ASSERT_TRUE(drawn.has_value());
    drawn->savePng(road::artifactFolder() / "click-stair.png");

    const fs::path path = session.folder() / "plans" / "click.plan";
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(road::saveAs(session, *frame, path)) << session.windowName(*frame);
    const SavedClickStair saved = readSavedClickStair(path);
    ASSERT_EQ(saved.why, "");
    ASSERT_TRUE(saved.floorAbove) << "the plan has no floor above";
    ASSERT_EQ(saved.sections, 1) << "the click made no stair";
    ASSERT_GT(saved.east, saved.west);
    const double ppu = 2.0 * halfX / (saved.east - saved.west);

    // The stair starts at the south wall's inner face under the click (as
    // the click snaps) and runs north, square to it.
    const double clickPlanX = saved.west + (clickX - (cx - halfX)) / ppu;
    EXPECT_NEAR(saved.start.x, clickPlanX, 3.0 / ppu);
    EXPECT_NEAR(saved.end.x, saved.start.x, 1e-6);
    EXPECT_NEAR(saved.start.y, saved.south + saved.wallThickness / 2.0, 1e-6);
    EXPECT_GT(saved.end.y, saved.start.y);
    EXPECT_NEAR(saved.width, 39.0 * saved.inch, 1e-6);
    // It climbs from the floor to the floor above: the reach ends within
    // the floor's covering (under 2 nominal inches) below that floor.
    EXPECT_NEAR(saved.bottom, 0.0, 1e-6);
    EXPECT_LE(saved.bottom + saved.reach, saved.floorAboveAt + 1e-6);
    EXPECT_GT(saved.bottom + saved.reach, saved.floorAboveAt - 2.0 * saved.inch);
    ASSERT_GT(saved.numTreads, 3);

    // On the screen: up the band's middle the tread lines cross the scan
    // one after the other where nothing was drawn before.
    const int scanX = int(std::lround((cx - halfX) + (saved.start.x - saved.west) * ppu));
    const int fromY = int(std::lround((cy + halfY) - (saved.start.y - saved.south) * ppu)) - 2;
    const int toY = int(std::lround((cy + halfY) - (saved.end.y - saved.south) * ppu)) + 2;
    int runs = 0;
    bool inRun = false;
    for (int y = fromY; y >= toY; --y) {
        bool on = false;
        for (int dx = -6; dx <= 6 && !on; dx += 3) {
            on = road::isStairPixelDrawn(*drawn, scanX + dx + 9, y) && !road::isStairPixelDrawn(*before, scanX + dx + 9, y);
        }
        if (on && !inRun) {
            ++runs;
        }
        inRun = on;
    }
    EXPECT_GE(runs, saved.numTreads - 2) << "tread lines up the band";
    EXPECT_LE(runs, saved.numTreads + 3) << "tread lines up the band";
}

TEST(ClickStairRoad, AClickOutsideTheHousePlacesNoStairAndAClickInsideStillDoes)
{
    road::RoadSession session("road-click-stair-outside");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    // A house with room to its west: the click there is farther than any
    // wall reaches, and a flight from it eastward would end inside.
    const int halfX = 360;
    const int halfY = 390;
    road::drawStraightWalls(session, road::wallsRound({{cx - halfX, cy - halfY}, {cx + halfX, cy - halfY},
                                                       {cx + halfX, cy + halfY}, {cx - halfX, cy + halfY}}));
    session.moveMouse(cx, 5);
    session.settle();
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());

    session.chooseMenu({"alt+b", "a", "c"});
    session.settle();
    const int outsideX = 15;
    session.click(outsideX, cy);
    session.settle();
    // Then inside, 30 pixels above the south wall.
    session.click(cx - 100, cy + halfY - 30);
    session.settle();
    session.moveMouse(cx, 5);
    session.settle();
    const auto drawn = session.screenshot();
    ASSERT_TRUE(drawn.has_value());
    drawn->savePng(road::artifactFolder() / "click-stair-outside.png");

    const fs::path path = session.folder() / "plans" / "outside.plan";
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(road::saveAs(session, *frame, path)) << session.windowName(*frame);
    const SavedClickStair saved = readSavedClickStair(path);
    ASSERT_EQ(saved.why, "");
    ASSERT_EQ(saved.sections, 1) << "only the click inside makes a stair";
    // That one stands inside the house.
    EXPECT_GT(std::min(saved.start.x, saved.end.x), saved.west);
    EXPECT_LT(std::max(saved.start.x, saved.end.x), saved.east);
    EXPECT_GT(std::min(saved.start.y, saved.end.y), saved.south);
    // Nothing was drawn from the outside click to the west wall.
    int outsideDrawn = 0;
    for (int x = outsideX; x < cx - halfX - 8; ++x) {
        for (int y = cy - 30; y <= cy + 30; ++y) {
            outsideDrawn += road::isStairPixelDrawn(*drawn, x, y) && !road::isStairPixelDrawn(*before, x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(outsideDrawn, 0) << "a stair was drawn outside the house";
}
