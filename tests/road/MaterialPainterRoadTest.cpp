// The material painter as a person uses it: four walls drawn with the wall
// tool, 3D > Create Camera View > Full Overview, 3D > Materials > Material
// Painter > Material Painter..., a material chosen in the dialog, and a click
// on the outside face of a wall: the face shows the material, and the saved
// plan's wall holds its number.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "materials/matDesc.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(MaterialPainterRoad, APaintedWallFaceShowsTheMaterialAndTheSavedWallHoldsIt)
{
    road::RoadSession session("road-material-painter");
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const road::Box canvas = road::planCanvas(*empty);
    const int cx = (canvas.left + canvas.right) / 2;
    const int cy = (canvas.top + canvas.bottom) / 2;
    road::drawStraightWalls(session, road::wallsRound({{cx - 200, cy - 120}, {cx + 200, cy - 120},
                                                       {cx + 200, cy + 120}, {cx - 200, cy + 120}}));
    session.keys({"Escape"});
    session.settle();

    road::chooseCreateCameraView(session, "o");
    const std::string overview = "Untitled 1: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos);
    session.moveOffWindow();
    session.settle();
    const auto before = session.screenshotWhen([&](const road::Screenshot& s) {
        const road::Box picture = road::skyBox(s);
        return road::tabShows(s, canvas, overview) && road::liesInside(road::nonSkyBox(s, picture), picture, 3);
    });
    ASSERT_TRUE(before.has_value());
    EXPECT_TRUE(before->savePng(road::artifactFolder() / "painter-before.png"));

    // 3D > Materials > Material Painter > Material Painter... ("Move Camera
    // with Mouse" comes first with the letter of Materials), a material
    // clicked in the list and OK.
    const std::string chosen = "Color 12' Furniture";
    session.chooseMenu({"alt+3", "m", "m", "Right", "p", "m"});
    ASSERT_TRUE(session.waitForWindow("Select Material", 10s).has_value()) << "no material dialog";
    session.settle();
    const auto dialog = session.screenshot();
    ASSERT_TRUE(dialog.has_value());
    ASSERT_TRUE(road::clickShownText(session, *dialog, chosen)) << "no " << chosen << " in the list";
    session.settle();
    if (const auto picked = session.screenshot()) {
        EXPECT_TRUE(picked->savePng(road::artifactFolder() / "painter-dialog.png"));
    }
    session.keys({"Return"});
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [" + overview + "]", 10s)) << "the dialog stayed";
    session.settle();

    // Over the near wall's outside face the status bar tells what is
    // painted onto what.
    const road::Box picture = road::skyBox(*before);
    const road::Box house = road::nonSkyBox(*before, picture);
    const int px = house.left + (house.right - house.left) * 3 / 10;
    const int py = house.top + (house.bottom - house.top) * 6 / 10;
    // The first move over the view starts the painter; the next ones find
    // the face under the pointer.
    session.moveMouse(px - 4, py);
    session.settle();
    const road::Rect statusBar{0, before->height - 40, before->width / 2, before->height};
    const auto hovering = session.screenshotWhen([&](const road::Screenshot& s) {
        session.moveMouse(px, py);
        return road::findText(s, "Painting: " + chosen, statusBar, 0.1).has_value();
    });
    ASSERT_TRUE(hovering.has_value()) << "the status bar does not name the paint";
    EXPECT_TRUE(hovering->savePng(road::artifactFolder() / "painter-hovering.png"));

    session.click(px, py);
    session.moveOffWindow();
    session.settle();
    const auto after = session.screenshotWhen([&](const road::Screenshot& s) { return s.at(px, py) != before->at(px, py); });
    ASSERT_TRUE(after.has_value()) << "the clicked face still shows its old material";
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "painter-after.png"));
    // The whole face took the paint, the faces beside it did not: a point
    // of the same face further along shows the same colour, the side wall
    // its own.
    const int alongX = house.left + (house.right - house.left) * 5 / 10;
    EXPECT_EQ(after->at(alongX, py), after->at(px, py)) << "the face is painted only in part";
    const int sideX = house.left + (house.right - house.left) * 9 / 10;
    EXPECT_EQ(after->at(sideX, py), before->at(sideX, py)) << "the wall beside it changed too";

    // The saved plan's wall holds the chosen material on one side.
    const fs::path saved = session.folder() / "plans" / "painted.plan";
    ASSERT_TRUE(road::clickTab(session, "Untitled 1: Floor Plan"));
    session.settle();
    ASSERT_TRUE(road::saveAs(session, *frame, saved));
    int paintedSides = 0;
    std::string names;
    const std::string why = road::visitSavedPlan(saved, [&](Document& document, plan& floor) {
        const genPlanInfo* info = document.getGenInfo();
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            for (const int entry : {1, 2}) {
                const matDesc* material = wall != nullptr && info != nullptr ? info->getMatDesc(wall->getSideMaterial(entry)) : nullptr;
                if (material != nullptr) {
                    names += material->getName() + ";";
                    paintedSides += material->getName() == chosen ? 1 : 0;
                }
            }
        }
    });
    ASSERT_EQ(why, "");
    EXPECT_EQ(paintedSides, 1) << "the walls' own side materials: " << names;
}
