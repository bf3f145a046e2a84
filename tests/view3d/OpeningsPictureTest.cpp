// A wall with a window and a door as the 3D view paints it, seen square
// from the front: the window's sash and glass and the door's leaf fill
// their holes, where the bare wall showed before the openings were placed
// and the background shows through a hole with nothing in it; a window's
// library symbol fills its hole too.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "HiddenSurfaceFixture.h"
#include "common/PanelSymbol.h"
#include "common/WallHeights.h"
#include "draw/DrawFixture.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "symbols/openSymbol.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"

namespace {

constexpr uint32_t kBackground = 0x00808080;
constexpr int kWidth = 260;
constexpr int kHeight = 140;

// Seen square to the wall along y: device x is the world's x plus 10,
// device y 130 less the height, the depth -y.
transform3 frontView()
{
    transform3 view;
    view.setMatrix({1, 0, 0, 10, 0, 0, -1, 130, 0, -1, 0, 0, 0, 0, 0, 1});
    return view;
}

struct OpeningsScene {
    hidden_test::SceneFixture f;
    Wall* wall = nullptr;
    std::unique_ptr<plan3D> model;

    OpeningsScene()
    {
        plan& floor = *f.document->getFloorPlan(0);
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0.0, 0.0), Location2(240.0, 0.0)), {}, {}, 6.0, &floor, 8);
        wall->setDocument(*f.document);
        floor.getWalls().setAt(floor.getWalls().getFirstFree(), wall);
        testing_support::setWallHeights(*wall, 0.0, 96.0);
    }

    // A window 36 wide at 60, from 36 to 72 high, and a hinged door 36
    // wide at 170 from the floor to 80, both facing side 0.
    void placeOpenings()
    {
        auto* window = new nwindow(f.document.get());
        window->setPositionAlong(60.0);
        window->setWidth(36.0);
        window->setBottomHeight(36 * 16);
        window->setTopHeight(72 * 16);
        window->setSide(0);
        ASSERT_NE(wall->addOpening(window, Wall::kAddQuiet, false), 0);
        auto* front = new door(f.document.get());
        front->setDoorKind(door::kKindHinged);
        front->setPositionAlong(170.0);
        front->setWidth(36.0);
        front->setBottomHeight(0);
        front->setTopHeight(80 * 16);
        front->setSide(0);
        front->setDoorFlags(door::kFlagDrawnClosed);
        ASSERT_NE(wall->addOpening(front, Wall::kAddQuiet, false), 0);
        wall->update(Wall::kUpdateInPlan);
        testing_support::setWallHeights(*wall, 0.0, 96.0);
    }

    // The picture of every face of the floor's model, painted back to front.
    std::unique_ptr<draw_test::Scene> paint(bool withBodies)
    {
        model = std::make_unique<plan3D>(f.document->getFloorPlan(0), f.document->getGenInfo());
        wall->buildFaces(*model);
        std::vector<Face*> faces;
        const transform3 view = frontView();
        for (auto& face : model->getFaces()) {
            if (face == nullptr) {
                continue;
            }
            if (!withBodies && face->getOwnerObject() != wall) {
                continue;
            }
            model->resolveFaceMaterial(*face);
            face->projectParallel(*f.scene->getConv3DMutable(), view);
            faces.push_back(face.get());
        }
        auto picture = std::make_unique<draw_test::Scene>(kWidth, kHeight, kBackground);
        const double rect[4] = {0.0, 0.0, double(kWidth), double(kHeight)};
        f.scene->sortFaces(nullptr, faces, rect);
        f.scene->drawFaces(nullptr, faces, picture->context, 0);
        viewScene::clearFaceList(faces);
        return picture;
    }
};

// The pixel where the point (x along the wall, z up) of the wall's face shows.
uint32_t shownAt(const draw_test::Scene& picture, double x, double z)
{
    return picture.target.at(int(std::lround(x + 10.0)), int(std::lround(130.0 - z)));
}

TEST(OpeningsPicture, TheWindowsSashAndGlassAndTheDoorsLeafFillTheirHoles)
{
    UnitSystemGuard units(false);
    OpeningsScene scene;
    const auto bare = scene.paint(true);
    const uint32_t wallColour = shownAt(*bare, 120.0, 50.0);
    ASSERT_NE(wallColour, kBackground) << "the wall does not show";
    // Before the openings are placed the wall shows where they will go.
    EXPECT_EQ(shownAt(*bare, 60.0, 54.0), wallColour);
    EXPECT_EQ(shownAt(*bare, 170.0, 40.0), wallColour);

    scene.placeOpenings();
    // The holes alone show the background through them.
    const auto holes = scene.paint(false);
    EXPECT_EQ(shownAt(*holes, 60.0, 54.0), kBackground) << "no hole for the window";
    EXPECT_EQ(shownAt(*holes, 170.0, 40.0), kBackground) << "no hole for the door";
    EXPECT_EQ(shownAt(*holes, 120.0, 50.0), wallColour);

    const auto full = scene.paint(true);
    // The vector view fills faces white and draws their edges black: the
    // window's hole is filled, the sash's inner edges (the glass's outline,
    // 1.5 in inside the hole's sides: the sash width of the plan's default
    // window) drawn across it; the door's hole is
    // filled from jamb to jamb and up to the leaf's head.
    const uint32_t white = 0x00FFFFFF;
    const uint32_t black = 0x00000000;
    EXPECT_EQ(shownAt(*full, 60.0, 54.0), white) << "no glass in the window";
    EXPECT_EQ(shownAt(*full, 43.5, 54.0), black) << "no sash round the glass";
    EXPECT_EQ(shownAt(*full, 76.5, 54.0), black) << "no sash round the glass";
    EXPECT_EQ(shownAt(*full, 42.8, 54.0), white) << "no sash member";
    for (double x = 154.0; x <= 186.0; x += 4.0) {
        EXPECT_EQ(shownAt(*full, x, 4.0), white) << x;
        EXPECT_EQ(shownAt(*full, x, 40.0), white) << x;
        EXPECT_EQ(shownAt(*full, x, 78.0), white) << x;
    }
    // The wall round the openings keeps its colour.
    EXPECT_EQ(shownAt(*full, 120.0, 50.0), wallColour);
    EXPECT_EQ(shownAt(*full, 60.0, 85.0), wallColour);
}

// A window drawn by a library symbol: the symbol's panel, 36 wide and as
// high as the window, fills the hole where the background showed through.
TEST(OpeningsPicture, ALibrarySymbolFillsItsWindowsHole)
{
    UnitSystemGuard units(false);
    OpeningsScene scene;
    auto* window = new nwindow(scene.f.document.get());
    window->setPositionAlong(60.0);
    window->setWidth(36.0);
    window->setBottomHeight(36 * 16);
    window->setTopHeight(72 * 16);
    window->setSide(0);
    auto symbol = std::make_unique<openSymbol>(scene.f.document.get());
    testing_support::shapeAsPanel(*symbol, 36.0, 4.0, 36.0, 1, scene.f.document.get());
    window->setOpeningSymbol(std::move(symbol));
    ASSERT_NE(scene.wall->addOpening(window, Wall::kAddQuiet, false), 0);
    scene.wall->update(Wall::kUpdateInPlan);
    testing_support::setWallHeights(*scene.wall, 0.0, 96.0);

    const auto holes = scene.paint(false);
    const uint32_t wallColour = shownAt(*holes, 120.0, 50.0);
    ASSERT_NE(wallColour, kBackground) << "the wall does not show";
    ASSERT_EQ(shownAt(*holes, 60.0, 54.0), kBackground) << "no hole for the window";

    const auto full = scene.paint(true);
    for (double x = 46.0; x <= 74.0; x += 4.0) {
        for (double z = 40.0; z <= 68.0; z += 14.0) {
            EXPECT_NE(shownAt(*full, x, z), kBackground) << x << ", " << z;
        }
    }
    EXPECT_EQ(shownAt(*full, 120.0, 50.0), wallColour);
    EXPECT_EQ(shownAt(*full, 60.0, 85.0), wallColour);
}

// A mulled unit of a door 80 high and a window from 36 to 72 beside it,
// 2 in apart: the wall stands above the window and above the gap between
// them, each opening shows through its own hole, and a mullion fills the
// gap where only the background showed through the wall.
TEST(OpeningsPicture, AMulledUnitsShortWindowHasWallAboveItAndAMullionBesideIt)
{
    UnitSystemGuard units(false);
    OpeningsScene scene;
    Document* document = scene.f.document.get();
    auto* unit = new mullOpening(document);
    auto front = std::make_unique<door>(document);
    front->setDoorKind(door::kKindHinged);
    front->setPositionAlong(30.0);
    front->setWidth(30.0);
    front->setBottomHeight(0);
    front->setTopHeight(80 * 16);
    front->setSide(0);
    front->setDoorFlags(door::kFlagDrawnClosed);
    unit->addPart(std::move(front));
    auto window = std::make_unique<nwindow>(document);
    window->setPositionAlong(65.0);
    window->setWidth(36.0);
    window->setBottomHeight(36 * 16);
    window->setTopHeight(72 * 16);
    window->setSide(0);
    unit->addPart(std::move(window));
    unit->setPositionAlong(49.0);
    unit->setWidth(68.0);
    unit->setSide(0);
    unit->updateEdges();
    ASSERT_NE(scene.wall->addOpening(unit, Wall::kAddQuiet, false), 0);
    scene.wall->update(Wall::kUpdateInPlan);
    testing_support::setWallHeights(*scene.wall, 0.0, 96.0);

    const auto holes = scene.paint(false);
    const uint32_t wallColour = shownAt(*holes, 120.0, 50.0);
    ASSERT_NE(wallColour, kBackground) << "the wall does not show";
    EXPECT_EQ(shownAt(*holes, 65.0, 76.0), wallColour) << "no wall above the window";
    EXPECT_EQ(shownAt(*holes, 46.0, 76.0), wallColour) << "no wall above the mullion";
    EXPECT_EQ(shownAt(*holes, 65.0, 30.0), wallColour) << "no wall below the window";
    EXPECT_EQ(shownAt(*holes, 65.0, 54.0), kBackground) << "no hole for the window";
    EXPECT_EQ(shownAt(*holes, 30.0, 40.0), kBackground) << "no hole for the door";
    EXPECT_EQ(shownAt(*holes, 46.0, 54.0), kBackground) << "no opening for the mullion";

    const auto full = scene.paint(true);
    for (double z = 40.0; z <= 68.0; z += 7.0) {
        EXPECT_NE(shownAt(*full, 46.0, z), kBackground) << "no mullion at " << z;
    }
    EXPECT_EQ(shownAt(*full, 65.0, 76.0), wallColour);
    // Beside the mullion the window's own side member still shows: the
    // wall's face round the unit's doorway hides nothing inside it.
    EXPECT_NE(shownAt(*full, 48.0, 54.0), kBackground) << "no side member at the window's jamb";
}

} // namespace
