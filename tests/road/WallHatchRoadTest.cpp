// A user hatches a wall in the real program: a wall drawn with Build > Wall
// > Straight Wall, then Build > Wall > Hatch Wall and a click on it. The
// hatch fills the wall between its faces along its whole length. A window
// placed in a second wall lists itself and its casing in the materials list
// (Tools > Materials List > Calculate From All Floors, exported), and the
// plan saved and read back holds one hatch over the whole first wall.
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "common/TestSupport.h"
#include "openings/whatch.h"
#include "road/ExportedList.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

struct SavedHatch {
    std::string why;
    int walls = 0;
    int hatches = 0;
    double wallLength = 0.0;
    double start = -1.0;
    double end = -1.0;
    double centre = -1.0;
};

SavedHatch readHatch(const fs::path& path)
{
    SavedHatch saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            ++saved.walls;
            for (const lobject* object : wall->getOpeningList()) {
                if (const auto* hatch = dynamic_cast<const whatch*>(object)) {
                    ++saved.hatches;
                    if (saved.hatches > 1) {
                        continue;
                    }
                    saved.wallLength = wall->getLength();
                    saved.centre = hatch->getPositionAlong();
                    saved.start = hatch->getPositionAlong() - hatch->getWidth() / 2.0;
                    saved.end = hatch->getPositionAlong() + hatch->getWidth() / 2.0;
                }
            }
        }
    });
    return saved;
}

} // namespace

TEST(WallHatchRoad, AHatchClickedOnADrawnWallFillsItAndAWindowListsItsRowsAndTheHatchIsSavedOverTheWall)
{
    road::RoadSession session("road-wallhatch");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const std::optional<std::string> frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    // A wall of 384 pixels: ten feet at the new plan's scale.
    const int left = cx - 192;
    const int right = cx + 192;
    // The window's wall lies well below it.
    const int windowRow = cy + 160;
    road::drawStraightWalls(session, {{left, cy, right, cy}, {left, windowRow, right, windowRow}});
    session.keys({"Escape"});
    session.moveOffWindow();
    session.settle();
    const std::optional<road::Screenshot> before = session.screenshot();
    ASSERT_TRUE(before);
    // The rows of the wall's two outlines across its middle.
    int top = -1;
    int bottom = -1;
    for (int y = cy - 30; y <= cy + 30; ++y) {
        if (road::isDrawn(*before, cx, y)) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    ASSERT_GE(top, 0) << "no wall across the middle";
    ASSERT_GT(bottom - top, 3) << "the wall has no inside to fill";

    session.chooseMenu({"alt+b", "w", "h"});
    session.settle();
    session.click(cx + 40, cy);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const std::optional<road::Screenshot> after = session.screenshot();
    ASSERT_TRUE(after);
    after->savePng(road::artifactFolder() / "wall-hatch-placed.png");

    // Between the outlines the wall is filled now along its whole length:
    // every stretch of eight columns from end to end has pixels that were
    // blank before, and nothing changed beyond the wall's ends or faces.
    int stretches = 0;
    int filled = 0;
    for (int x = left + 6; x + 8 <= right - 6; x += 8) {
        ++stretches;
        filled += road::differingPixels(*before, *after, x, top + 2, x + 7, bottom - 2) > 0 ? 1 : 0;
    }
    EXPECT_EQ(filled, stretches) << "the fill does not reach along the whole wall";
    EXPECT_EQ(road::differingPixels(*before, *after, left - 60, top - 40, left - 20, bottom + 40), 0);
    EXPECT_EQ(road::differingPixels(*before, *after, right + 20, top - 40, right + 60, bottom + 40), 0);

    // Build > Window > Window, a click on the second wall; then the list of
    // every floor, exported.
    session.chooseMenu({"alt+b", "n", "w"});
    session.settle();
    session.click(cx, windowRow);
    session.settle();
    session.keys({"Escape"});
    session.settle();
    session.chooseMenu({"alt+t", "m", "f"});
    const std::string listed = session.waitForNameHolding(*frame, "Material List", 20s);
    ASSERT_NE(listed.find("Material List"), std::string::npos) << listed;
    session.settle();
    const fs::path exported = session.folder() / "hatch.TXT";
    ASSERT_TRUE(road::exportMaterialsList(session, exported)) << "the list was not exported";
    session.settle();
    const std::string text = testing_support::readFile(exported);
    int windowRows = 0;
    int casingRows = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> fields = road::tabFields(line);
        if (fields.size() <= 4) {
            continue;
        }
        if (fields[3] == "Window" || fields[3] == "\"Window\"") {
            ++windowRows;
            EXPECT_EQ(std::stod(fields[4]), 1.0) << line;
        }
        if (fields[3].find("casing") != std::string::npos) {
            ++casingRows;
            EXPECT_GT(std::stod(fields[4]), 0.0) << line;
        }
    }
    EXPECT_EQ(windowRows, 1) << text;
    EXPECT_GE(casingRows, 1) << text;
    road::menu(session, "f", "c");
    session.settle();

    const fs::path saved = session.folder() / "plans" / "hatch.plan";
    fs::create_directories(saved.parent_path());
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedHatch hatch = readHatch(saved);
    EXPECT_EQ(hatch.why, "");
    EXPECT_EQ(hatch.walls, 2);
    ASSERT_EQ(hatch.hatches, 1);
    EXPECT_GT(hatch.wallLength, 100.0);
    EXPECT_NEAR(hatch.start, 0.0, 1e-9);
    EXPECT_NEAR(hatch.end, hatch.wallLength, 1e-9);
    EXPECT_NEAR(hatch.centre, hatch.wallLength / 2.0, 1e-9);
    EXPECT_TRUE(session.programRunning());
}
