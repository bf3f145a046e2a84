#pragma once
// The square site of the terrain benches: its side, N random elevation
// points on it (one seed, so that every bench and run sees the same points),
// the triangle size that fits them, and a plan's terrain made of them.
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location3.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Terrain.h"

namespace bench {

constexpr double kTerrainSiteSide = 10000.0;

inline std::vector<Location3> terrainSitePoints(int64_t count)
{
    std::mt19937_64 random(4711);
    std::uniform_real_distribution<double> coordinate(1.0, kTerrainSiteSide - 1.0);
    std::uniform_real_distribution<double> height(0.0, 300.0);
    std::vector<Location3> points;
    points.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        points.emplace_back(coordinate(random), coordinate(random), height(random));
    }
    return points;
}

// A side about 1.5 times the mean spacing of the points.
inline double terrainSiteTriangleSize(int64_t count)
{
    return 1.5 * kTerrainSiteSide / std::sqrt(double(count));
}

// The document's first floor with the terrain over the whole site, its
// triangle size fitting the count, surface interpolation, no automatic
// elevation or pad, and the count's elevation points; the floor comes back.
inline plan* prepareTerrainSite(Document& document, TerrainSpace::Terrain& terrain, int64_t count)
{
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    terrain.setFromPoints({{0, 0}, {kTerrainSiteSide, 0}, {kTerrainSiteSide, kTerrainSiteSide}, {0, kTerrainSiteSide}},
                          false, true);
    terrain.joinPlan(floor);
    TerrainSpace::TerrainProperties& settings = terrain.getProperties();
    settings.triangleCountMode = TerrainSpace::TerrainProperties::kSizeDecides;
    settings.surfaceTriangleSize = terrainSiteTriangleSize(count);
    settings.autoElevation = false;
    settings.flattenPad = false;
    // Large data sets use the surface interpolator (the radial basis asks
    // the user above 2000 points).
    terrain.setUseSurfaceInterpolation(true);
    for (const Location3& p : terrainSitePoints(count)) {
        auto* point = new TerrainSpace::ElevationPoint(&document, 0);
        point->setCentre(Location2(p.x, p.y));
        point->setElevation(p.z);
        floor->addObject(point);
    }
    return floor;
}

} // namespace bench
