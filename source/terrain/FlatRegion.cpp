// Flat regions: the ground levelled at the outline's mean height.
#include "terrain/FlatRegion.h"

#include "terrain/Interpolator.h"
#include "terrain/Terrain.h"

namespace TerrainSpace {

// Only an outer polyLineS source brings further loops; a contained loop, or a source of another
// polyline type, yields a single region even with copyLoops.
FlatRegion::FlatRegion(const polyLine& source, bool copyLoops) : TerrainModifier(source)
{
    const auto* outer = dynamic_cast<const polyLineS*>(&source);
    if (copyLoops && outer != nullptr && !outer->isContained()) {
        for (const polyLineS* loop = outer->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            // Passing false stops the new region from walking the chain again, so each further
            // loop is linked once, to this region.
            linkAsLoop(new FlatRegion(static_cast<const polyLine&>(*loop), false));
        }
    }
}

// mBusy is not taken from the source, so a copy starts out able to modify heights. Further loops
// that are not flat regions are left out.
FlatRegion::FlatRegion(const FlatRegion& source, bool copyLoops) : TerrainModifier(source)
{
    if (copyLoops && !source.isContained()) {
        for (const polyLineS* loop = source.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            if (const auto* region = dynamic_cast<const FlatRegion*>(loop)) {
                linkAsLoop(new FlatRegion(*region, false));
            }
        }
    }
}

void FlatRegion::prepare(Terrain& terrain)
{
    // While busy the region leaves the heights it samples alone.
    mBusy = true;
    try {
        TerrainModifier::prepare(terrain);
        const std::vector<Location3>& points = mSamplePolygon.getVertices();
        double sum = 0.0;
        MasterInterpolator& heights = terrain.getMasterInterpolator();
        // Each vertex counts once, whatever the distance to its neighbours: heights 10, 12 and 17
        // give a level of 39 / 3 = 13.
        for (const Location3& vertex : points) {
            Location3 at(vertex.x, vertex.y, 0.0);
            sum += heights.getHeight(at, true);
        }
        if (!points.empty()) {
            setElevation(sum / double(points.size()));
        }
    } catch (...) {
        // Without this reset a failed prepare would leave the region busy, and modifyHeight would
        // ignore every point from then on.
        mBusy = false;
        throw;
    }
    mBusy = false;
}

void FlatRegion::modifyHeight(Location3& point)
{
    if (mBusy) {
        return;
    }
    if (coversPoint(Location2(point.x, point.y))) {
        point.z = getLevel();
    }
}

} // namespace TerrainSpace
