// A selected wall drawn by pixels on an off-screen bitmap: the outline of
// its part along its edit line, and nothing for a wall of no length.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "../draw/DrawFixture.h"
#include "dimensions/TempDimenDefaults.h"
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

// How many painted pixels lie more than the margin above or below the row,
// between the columns.
int paintedAwayFrom(const Scene& scene, int row, int margin, int left, int right)
{
    int count = 0;
    for (int y = 0; y < 120; ++y) {
        if (std::abs(y - row) <= margin) {
            continue;
        }
        for (int x = left; x <= right; ++x) {
            count += scene.target.at(x, y) != kWhite ? 1 : 0;
        }
    }
    return count;
}

TEST(WallSelectedDraw, WithThePlansOptionASelectedStraightVisibleWallShowsItsLengthBesideItsEditLine)
{
    // Without the option: the outline alone.
    {
        SelectedWallScene scene;
        Wall& wall = scene.addWall(Location2(40, 60), Location2(160, 60));
        wall.drawSelected(scene.context, *scene.controller);
        EXPECT_EQ(paintedAwayFrom(scene, 60, 6, 0, 199), 0);
    }
    // With it: a dimension the plan's temporary distance off the edit line.
    {
        SelectedWallScene scene;
        scene.document.getGenInfo()->setDisplayOption(53, true);
        scene.document.getGenInfo()->getTempDimenDefaults().mSize = 30.0;
        Wall& wall = scene.addWall(Location2(40, 60), Location2(160, 60));
        wall.drawSelected(scene.context, *scene.controller);
        EXPECT_GT(paintedAwayFrom(scene, 60, 20, 40, 160), 20) << "no length shown";
        // Nothing beyond the dimension's line.
        EXPECT_EQ(paintedAwayFrom(scene, 60, 45, 0, 199), 0);
    }
    // An invisible wall shows none.
    {
        SelectedWallScene scene;
        scene.document.getGenInfo()->setDisplayOption(53, true);
        scene.document.getGenInfo()->getTempDimenDefaults().mSize = 30.0;
        Wall& wall = scene.addWall(Location2(40, 60), Location2(160, 60));
        wall.setInvisible(true);
        wall.drawSelected(scene.context, *scene.controller);
        EXPECT_EQ(paintedAwayFrom(scene, 60, 20, 0, 199), 0);
    }
}

} // namespace
