// A selected wall drawn by pixels on an off-screen bitmap: the outline of
// its part along its edit line, and nothing for a wall of no length.
#include <memory>

#include <gtest/gtest.h>

#include "../draw/DrawFixture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "foundation/devTrans.h"
#include "wall/Wall.h"

using namespace draw_test;

namespace {

constexpr LayerID kSelectedWallsShown = -23;

struct SelectedWallScene : Scene {
    SelectedWallScene()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        view.setDocument(&document);
        view.setBasePlanPtr(floor);
        context.setTransform(devTrans());
        context.getLayerSpec(kSelectedWallsShown)->setColor(rgbColor(0, 0, 0));
        context.setLayerDisplayed(kSelectedWallsShown, true);
    }
    ~SelectedWallScene() { edit::destroy(controller); }
    Wall& addWall(Location2 a, Location2 b)
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), {}, {}, 6.0, floor, 8);
        wall->setDocument(document);
        return *wall;
    }

    Document document;
    plan* floor = nullptr;
    edit* controller = new edit(view);
};

TEST(WallSelectedDraw, ASelectedWallShowsTheOutlineOfItsPartAndAWallOfNoLengthNothing)
{
    SelectedWallScene scene;
    Wall& wall = scene.addWall(Location2(40, 60), Location2(160, 60));
    wall.drawSelected(scene.context, *scene.controller);
    // The two faces 3 off the centre line drawn alike, and nothing beyond
    // them.
    const uint32_t face = scene.target.at(100, 57);
    EXPECT_NE(face, kWhite);
    EXPECT_EQ(scene.target.at(100, 63), face);
    EXPECT_EQ(scene.target.at(100, 50), kWhite);
    EXPECT_EQ(scene.target.at(100, 70), kWhite);
    EXPECT_EQ(scene.target.at(20, 60), kWhite);

    SelectedWallScene empty;
    Wall& none = empty.addWall(Location2(40, 60), Location2(40, 60));
    none.drawSelected(empty.context, *empty.controller);
    EXPECT_TRUE(empty.target.painted().empty());
}

} // namespace
