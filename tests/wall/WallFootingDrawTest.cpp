// Footings drawn in plan, by pixels on an off-screen bitmap.
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "../draw/DrawFixture.h"
#include "cad/cirArc.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/TransformTypes.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "openings/opening.h"
#include "wall/Wall.h"
#include "wall/foundation.h"
#include "draw/windContext.h"

using namespace draw_test;

namespace {

// The fixture gives these two layers different colours, so the colour of a pixel tells which layer
// drew it.
constexpr LayerID kFootingsLayerId = -33;
constexpr LayerID kWallsLayerId = -2;

// The tests read plan coordinates directly as bitmap columns and rows, so the default transform
// set here matters: with another scale the expected distances, such as 16 rows between the faces,
// would no longer hold.
struct FootingScene : Scene {
    FootingScene() : Scene(200, 120)
    {
        // The general settings go in before getDefault is asked for the foundation defaults, since
        // it is called on that very object. The cast yields null if default 26 is of another type.
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        settings = dynamic_cast<foundation*>(document.getGenInfo()->getDefault(26));
        context.setTransform(devTrans());
        context.getLayerSpec(kFootingsLayerId)->setColor(rgbColor(255, 0, 0));
        context.getLayerSpec(kWallsLayerId)->setColor(rgbColor(0, 0, 255));
        context.setLayerDisplayed(kFootingsLayerId, true);
        context.setLayerDisplayed(kWallsLayerId, true);
    }
    // A foundation wall across the bitmap whose footing is 16 wide.
    Wall* addFoundationWall(double y)
    {
        auto wall = std::make_unique<Wall>();
        wall->setReferenceLine(pvector(Location2(20, y), Location2(180, y)));
        wall->createEndVertices(false);
        wall->setFoundationWall(true);
        wall->setFootingThickness(16.0);
        // The unique_ptr gives up the wall here, so it is not deleted when this function returns.
        // Callers get a plain pointer to use and do not delete it.
        Wall* made = wall.release();
        made->moveToPlan(floor, nullptr);
        return made;
    }
    // The rows holding painted pixels, each with the colours seen there.
    std::set<int32_t> paintedRows(uint32_t colour) const
    {
        // A horizontal line paints many pixels in one row, and the set folds them into one entry,
        // so its size counts distinct rows. The colour check is an EXPECT because gtest's ASSERT
        // macros cannot be used in a function that returns a value.
        std::set<int32_t> rows;
        for (const auto& [x, y] : target.painted()) {
            EXPECT_EQ(target.at(x, y), colour) << x << "," << y;
            rows.insert(y);
        }
        return rows;
    }

    // Declared before the document, so the guard is made first and destroyed after it: the
    // document spends its whole life under this unit setting.
    UnitSystemGuard units{false};
    Document document;
    // Both pointers refer to objects held by the document and must not outlive the scene.
    plan* floor = nullptr;
    foundation* settings = nullptr;
};

TEST(WallFootingDraw, FootingFacesAreDrawnInTheFootingsLayersColour)
{
    FootingScene scene;
    scene.addFoundationWall(60.0);
    scene.floor->drawFootings(scene.context);
    const std::set<int32_t> rows = scene.paintedRows(rgb(255, 0, 0));
    // This must stop the test on failure, because the next line dereferences both ends of the set,
    // which is undefined when it is empty.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(*rows.rbegin() - *rows.begin(), 16);
    // The walls layer is shown again afterwards.
    EXPECT_TRUE(scene.context.isLayerDisplayed(kWallsLayerId));
}

// A context that notes, for every line drawn, whether the walls layer was
// shown then.
struct WallsLayerWatch : windContext {
    explicit WallsLayerWatch(const drawingContext& other) : windContext(other) {}
    void drawLine(const Location2& a, const Location2& b) override
    {
        // The state is read inside the call, since drawFootings shows the layer again before it
        // returns and a look afterwards would miss the hiding.
        wallsShown.push_back(isLayerDisplayed(kWallsLayerId));
        windContext::drawLine(a, b);
    }
    std::vector<bool> wallsShown;
};

TEST(WallFootingDraw, TheWallsLayerIsHiddenWhileTheFootingsAreDrawn)
{
    FootingScene scene;
    scene.addFoundationWall(60.0);
    // The watch is a context of its own, so the layer states are checked on it before and after
    // drawing, not on the scene's context.
    WallsLayerWatch watch(scene.context);
    ASSERT_TRUE(watch.isLayerDisplayed(kWallsLayerId));
    ASSERT_TRUE(watch.isLayerDisplayed(kFootingsLayerId));
    scene.floor->drawFootings(watch);
    ASSERT_EQ(watch.wallsShown.size(), 2u);
    EXPECT_EQ(watch.wallsShown, std::vector<bool>(2, false));
    EXPECT_TRUE(watch.isLayerDisplayed(kWallsLayerId));
}

TEST(WallFootingDraw, AHiddenWallsLayerStaysHidden)
{
    FootingScene scene;
    scene.addFoundationWall(60.0);
    // Hidden before drawing, this catches code that simply switches the layer on at the end
    // instead of putting back the state it found.
    scene.context.setLayerDisplayed(kWallsLayerId, false);
    scene.floor->drawFootings(scene.context);
    EXPECT_EQ(scene.paintedRows(rgb(255, 0, 0)).size(), 2u);
    EXPECT_FALSE(scene.context.isLayerDisplayed(kWallsLayerId));
}

// Each case builds a fresh scene in its own block, so a setting changed for one cannot be the
// reason another draws nothing.
TEST(WallFootingDraw, NothingIsDrawnOnPiersOrWithTheFootingsLayerHidden)
{
    {
        FootingScene scene;
        scene.addFoundationWall(60.0);
        scene.settings->setKind(foundation::kPiers);
        scene.floor->drawFootings(scene.context);
        EXPECT_TRUE(scene.target.painted().empty());
    }
    {
        FootingScene scene;
        scene.addFoundationWall(60.0);
        scene.context.setLayerDisplayed(kFootingsLayerId, false);
        scene.floor->drawFootings(scene.context);
        EXPECT_TRUE(scene.target.painted().empty());
    }
    {
        // A wall that is no foundation wall has no footing to draw.
        FootingScene scene;
        // The flag is cleared after the wall has joined the plan, so the drawing has to go by the
        // wall's present state.
        scene.addFoundationWall(60.0)->setFoundationWall(false);
        scene.floor->drawFootings(scene.context);
        EXPECT_TRUE(scene.target.painted().empty());
    }
}

// Drawing the floor draws its foundation walls once more as their footings'
// lines, in the footings layer's colour.
TEST(WallFootingDraw, TheFloorsOwnDrawingShowsTheFootingsOfItsFoundationWalls)
{
    FootingScene scene;
    scene.addFoundationWall(60.0);
    scene.floor->draw(scene.context, DoubleRect{0.0, 0.0, 200.0, 120.0});
    std::set<int32_t> footingRows;
    // The walls paint in blue here too, so paintedRows would fail on their pixels; the red ones
    // are picked out instead.
    for (const auto& [x, y] : scene.target.painted()) {
        if (scene.target.at(x, y) == rgb(255, 0, 0)) {
            footingRows.insert(y);
        }
    }
    ASSERT_EQ(footingRows.size(), 2u);
    EXPECT_EQ(*footingRows.rbegin() - *footingRows.begin(), 16);
}

TEST(WallFootingDraw, AnOpeningCarriesTheFootingFacesAcrossIt)
{
    FootingScene scene;
    Wall* wall = scene.addFoundationWall(60.0);
    auto* door = new opening();
    // The position is that of the opening's middle, measured from the wall's start.
    door->setPositionAlong(80.0);
    door->setWidth(30.0);
    wall->addOpening(door, Wall::kAddQuiet, false);
    scene.context.setLayerDisplayed(kWallsLayerId, true);
    {
        // drawFootingLines is called directly, so the test selects the layer itself. The selection
        // lasts until the closing brace.
        drawingContext::layerSelector footings(scene.context, kFootingsLayerId);
        door->drawFootingLines(scene.context);
    }
    const std::set<int32_t> rows = scene.paintedRows(rgb(255, 0, 0));
    ASSERT_EQ(rows.size(), 2u);
    // Both start values lie outside the bitmap's columns 0 to 199, so the first painted pixel
    // replaces them.
    int32_t left = 1000;
    int32_t right = -1;
    for (const auto& [x, y] : scene.target.painted()) {
        left = std::min(left, x);
        right = std::max(right, x);
    }
    // From 20 + 80 - 15 to 20 + 80 + 15 along the wall (the end pixel left
    // out).
    EXPECT_EQ(left, 85);
    EXPECT_EQ(right, 114);
}

// A context that keeps the ends of every line drawn.
struct LineRecorder : windContext {
    explicit LineRecorder(const drawingContext& other) : windContext(other) {}
    void drawLine(const Location2& a, const Location2& b) override
    {
        // Keeps the coordinates as passed, before they become whole pixels, so they can be
        // compared to within 1e-9.
        lines.push_back({a, b});
        windContext::drawLine(a, b);
    }
    std::vector<std::array<Location2, 2>> lines;
};

// Across an opening in a curved foundation wall the footing's faces run
// from the opening's ends across the wall along their radii: each line's
// ends lie on the face circles at the angles of the opening's ends, either
// way round the arc.
TEST(WallFootingDraw, AnOpeningInACurvedWallCarriesTheFootingFacesBetweenRadiiAtItsEnds)
{
    constexpr double kPi = 3.14159265358979323846;
    const Location2 centre(100, 110);
    constexpr double kRadius = 80.0;
    const double a0 = kPi + 0.5;
    const double a1 = 2.0 * kPi - 0.5;
    for (const bool clockwise : {false, true}) {
        FootingScene scene;
        Wall* wall = scene.addFoundationWall(60.0);
        // Both cases lay the wall on the same curve, but the clockwise one starts from a1, so
        // distances along it count from the other end.
        wall->setReferenceLine(clockwise ? cirArc(centre, kRadius, a1, a0, true) : cirArc(centre, kRadius, a0, a1, false));
        ASSERT_TRUE(wall->isCurved());
        auto* door = new opening();
        door->setPositionAlong(60.0);
        door->setWidth(30.0);
        wall->addOpening(door, Wall::kAddQuiet, false);
        LineRecorder recorder(scene.context);
        {
            drawingContext::layerSelector footings(recorder, kFootingsLayerId);
            door->drawFootingLines(recorder);
        }
        ASSERT_EQ(recorder.lines.size(), 2u) << clockwise;
        std::set<long> radii;
        for (const auto& line : recorder.lines) {
            for (size_t end = 0; end < 2; ++end) {
                // The opening runs from 45 to 75 along the arc. Divided by the radius of 80, that
                // is 0.5625 and 0.9375 radians from the wall's start. The first point of each line
                // must be the end nearer that start.
                const double along = 60.0 + (end == 0 ? -15.0 : 15.0);
                const double angle = clockwise ? a1 - along / kRadius : a0 + along / kRadius;
                const Location2& p = line[end];
                const double r = std::hypot(p.x - centre.x, p.y - centre.y);
                // atan2 gives negative angles for these points, whose y is below the centre's, so
                // a full turn is added to match the range from pi to 2 pi. Counterclockwise, the
                // first end comes out at about -2.0791 and becomes 4.2041.
                EXPECT_NEAR(std::atan2(p.y - centre.y, p.x - centre.x) + 2.0 * kPi, angle, 1e-9) << clockwise << end;
                // Rounding to thousandths lets the two ends of a face share one entry despite tiny
                // floating-point differences, and turns the width of 16 into 16000.
                radii.insert(std::lround(r * 1000.0));
                EXPECT_NEAR(r, std::hypot(line[1 - end].x - centre.x, line[1 - end].y - centre.y), 1e-9)
                    << "both ends on one face";
            }
        }
        // The two faces, the footing's width apart.
        ASSERT_EQ(radii.size(), 2u) << clockwise;
        EXPECT_EQ(*radii.rbegin() - *radii.begin(), 16000) << clockwise;
    }
}

} // namespace
