// Elevation points as plan objects: their kind, name and marker, a move that
// carries the elevation along, and copies that belong to no terrain.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/Location3.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Terrain.h"

namespace {

using TerrainSpace::ElevationPoint;

TEST(ElevationPoint, KindNameAndMarker)
{
    ElevationPoint point(nullptr, 0);
    EXPECT_EQ(point.which(), 201);
    EXPECT_EQ(point.getTypeNameStringId(), 6384);
    EXPECT_EQ(point.getShape(), 22);
    EXPECT_EQ(point.getElevation(), 0.0);
    specCallout plain(nullptr, nullptr);
    EXPECT_EQ(plain.getShape(), 20);
}

TEST(ElevationPoint, AMoveCarriesTheElevationAlong)
{
    ElevationPoint point(nullptr, 0);
    point.setAnchorPoint(Location2(10, 20));
    point.setElevation(100.0);
    point.move(Location3(3, -4, 2.5));
    EXPECT_EQ(point.getAnchorPoint().x, 13.0);
    EXPECT_EQ(point.getAnchorPoint().y, 16.0);
    EXPECT_EQ(point.getElevation(), 102.5);
    point.move(Location3(0, 0, -102.5));
    EXPECT_EQ(point.getElevation(), 0.0);
}

TEST(ElevationPoint, ACopyBelongsToNoTerrain)
{
    TerrainSpace::Terrain terrain;
    ElevationPoint point(nullptr, 0);
    point.setAnchorPoint(Location2(1, 2));
    point.setElevation(7.0);
    terrain.addElevationPoint(point);
    std::unique_ptr<lobject> copy(point.clone());
    auto* copied = dynamic_cast<ElevationPoint*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getTerrain(), nullptr);
    EXPECT_EQ(copied->getElevation(), 7.0);
    EXPECT_EQ(copied->getShape(), 22);
    EXPECT_EQ(copied->getAnchorPoint().x, 1.0);
    EXPECT_EQ(terrain.getElevationPoints().size(), 1u);
}

} // namespace
