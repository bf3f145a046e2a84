// Gables as a person makes them: in a plan whose roofs rebuild by
// themselves, four walls drawn round a rectangle get a hip roof; each short
// wall is double-clicked and given Full Gable Wall on the wall dialog's Roof
// page. After the second OK the roof is two planes meeting at one ridge that
// runs over the whole house, with no hips left at the corners.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "road/PlanSteps.h"
#include "road/RoofSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A new plan whose roofs rebuild themselves when the walls change.
bool writeGableRoofPlan(const fs::path& path)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    roofParms& roofs = document->getRoofParms();
    roofs.setFlagWord(roofs.getFlagWord() | roofParms::kAutoRebuildRoofs);
    return document->saveToFile(path.string(), true) == 0;
}

struct SavedGableHouse {
    // The planes' outlines, each as its sorted plan corners.
    std::set<std::vector<std::pair<long, long>>> outlines;
    // The walls marked Full Gable Wall.
    int gableWalls = 0;
};

SavedGableHouse readSavedGableHouse(const fs::path& path, std::string& why)
{
    SavedGableHouse house;
    why = road::visitSavedFirstFloor(path, [&house](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                house.gableWalls += (wall->getWallFlags() & 0x2) != 0 ? 1 : 0;
            }
        }
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            if (plane == nullptr || plane->isContained() || plane->isSoffit()) {
                continue;
            }
            std::vector<std::pair<long, long>> outline;
            for (const Line* edge : plane->getEdges()) {
                outline.emplace_back(std::lround(edge->getStart().x * 100.0), std::lround(edge->getStart().y * 100.0));
            }
            std::sort(outline.begin(), outline.end());
            house.outlines.insert(outline);
        }
    });
    return house;
}

} // namespace

TEST(GableRoofRoad, FullGableWallOnBothShortWallsTurnsTheHipRoofIntoTwoPlanesUnderOneRidge)
{
    road::RoadSession session("road-gable-roof");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path start = session.folder() / "plans" / "gables.plan";
    fs::create_directories(start.parent_path());
    ASSERT_TRUE(writeGableRoofPlan(start));
    const auto shown = session.startAndActivate();
    ASSERT_TRUE(shown.has_value()) << "the main frame did not show";
    const std::string frame = *shown;
    ASSERT_TRUE(road::openPlan(session, frame, start)) << session.windowName(frame);
    session.settle();
    const auto empty = session.screenshot();
    ASSERT_TRUE(empty.has_value());

    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const int hx = 200;
    const int hy = 120;
    road::drawWallRectangle(session, cx, cy, hx, hy);
    const auto hipped = session.screenshot();
    ASSERT_TRUE(hipped.has_value());
    EXPECT_TRUE(hipped->savePng(road::artifactFolder() / "gable-roof-hipped.png"));
    // Half-way along each hip, from the ridge's end to the corner.
    const auto hipsShown = [&](const road::Screenshot& shot) {
        int hips = 0;
        for (const int sx : {-1, 1}) {
            for (const int sy : {-1, 1}) {
                const int x = cx + sx * (hx - hy / 2);
                const int y = cy + sy * hy / 2;
                hips += road::darkPixels(shot, x - 12, y - 12, x + 12, y + 12) > 4 ? 1 : 0;
            }
        }
        return hips;
    };
    ASSERT_EQ(hipsShown(*hipped), 4) << "the drawn walls got no hip roof";

    // The left wall was dragged upwards, the right one downwards: each lies
    // just inside the line dragged.
    for (const int wallX : {cx - hx + 4, cx + hx - 4}) {
        SCOPED_TRACE(wallX);
        ASSERT_EQ(road::setFullGableWall(session, frame, wallX, cy, cx, cy + hy + 150), "");
    }
    session.moveOffWindow();
    session.settle();
    const auto gabled = session.screenshot();
    ASSERT_TRUE(gabled.has_value());
    EXPECT_TRUE(gabled->savePng(road::artifactFolder() / "gable-roof-gabled.png"));
    // No hips now; the ridge runs along the middle from one short wall to
    // the other, near both walls as well as in the middle.
    EXPECT_EQ(hipsShown(*gabled), 0) << "hips still shown";
    for (const int x : {cx - hx + 30, cx, cx + hx - 30}) {
        EXPECT_GT(road::darkPixels(*gabled, x - 10, cy - 2, x + 10, cy + 2), 5) << "no ridge at " << x - cx;
    }

    const fs::path saved = session.folder() / "plans" / "gables-drawn.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    std::string why;
    const SavedGableHouse house = readSavedGableHouse(saved, why);
    ASSERT_EQ(why, "");
    EXPECT_EQ(house.gableWalls, 2) << "the two short walls are not both gable walls";
    // Two planes of four corners each (the planes read back stand beside
    // the rebuilt ones: they are counted by their outlines).
    EXPECT_EQ(house.outlines.size(), 2u) << "the roof is not two planes";
    for (const auto& outline : house.outlines) {
        EXPECT_EQ(outline.size(), 4u);
    }
}

