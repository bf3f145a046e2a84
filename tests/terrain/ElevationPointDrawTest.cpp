// An elevation point as the plan shows it, by pixels on an off-screen
// bitmap, and where a click picks it.
#include <cmath>

#include <gtest/gtest.h>

#include "draw/DrawFixture.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "model/FindInfo.h"
#include "terrain/ElevationPoint.h"

using namespace draw_test;

// Draws an elevation point into an off-screen scene and reads back the painted pixels, then asks
// the same marker for pick distances and bounds without drawing. Both tests put the point at (100,
// 60) with radius 10, so the arms, the pick square and the bounds all span 90 to 110 across and 50
// to 70 up.
TEST(ElevationPointDrawing, ThePointIsACrossOfItsRadiusAtItsPlace)
{
    UnitSystemGuard imperial(false);
    Scene scene;
    TerrainSpace::ElevationPoint point(nullptr, 0);
    point.setCentre(Location2(100, 60));
    point.setFittedRadius(10.0f);
    {
        // The selector lives in a block of its own, so it has ended before the pixels are read.
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        point.drawObject(scene.context);
    }
    const auto pixels = scene.target.painted();
    ASSERT_FALSE(pixels.empty()) << "the point draws nothing";
    int across = 0;
    int up = 0;
    for (const auto& [x, y] : pixels) {
        // Only the two arms, each the radius long on both sides.
        EXPECT_TRUE(x == 100 || y == 60) << x << ", " << y;
        EXPECT_LE(std::abs(x - 100), 10) << x << ", " << y;
        EXPECT_LE(std::abs(y - 60), 10) << x << ", " << y;
        across += y == 60 ? 1 : 0;
        up += x == 100 ? 1 : 0;
    }
    // A full arm covers 21 pixels, 90 to 110; 19 leaves room for one missing at either end.
    EXPECT_GE(across, 19);
    EXPECT_GE(up, 19);
}

TEST(ElevationPointDrawing, AClickInsideItsSquarePicksItAndOneFarOffAtItsDistance)
{
    TerrainSpace::ElevationPoint point(nullptr, 0);
    point.setCentre(Location2(100, 60));
    point.setFittedRadius(10.0f);
    // (108, 53) is about 10.6 from the centre yet counts as 0, so the hit area is a square and not
    // a circle. Outside it the distance runs from the centre, not from the square's edge: (130,
    // 100) is 30 and 40 away, which gives 50.
    const struct {
        Location2 at;
        double distance;
    } cases[] = {{{100, 60}, 0.0}, {{108, 53}, 0.0}, {{130, 60}, 30.0}, {{100, 20}, 40.0}, {{130, 100}, 50.0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(point.pickDistance(c.at), c.distance) << c.at.x << ", " << c.at.y;
        FindInfo info(1.0);
        info.mPoint = c.at;
        FindInfoResult result(&point);
        point.findHit(info, result);
        EXPECT_DOUBLE_EQ(result.mDistance, c.distance) << c.at.x << ", " << c.at.y;
    }
    BoundingBox box;
    point.addToBounds(nullptr, box);
    // Inequalities, because the box may be larger than the marker but must not cut into it.
    EXPECT_LE(box.minX, 90.0);
    EXPECT_GE(box.maxX, 110.0);
    EXPECT_LE(box.minY, 50.0);
    EXPECT_GE(box.maxY, 70.0);
}
