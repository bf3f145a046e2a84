// What an elevation line gives the terrain: points along it, all at its
// elevation.
#include <cfloat>
#include <memory>

#include "terrain/ElevationLine.h"

namespace TerrainSpace {

namespace {

// Heights are written after buildFrom because that call creates the vertices; the elevation passed
// in replaces any z they got there.
void buildElevationPolygon(TerrainPolygon& polygon, const polyLine& line, double spacing, double elevation)
{
    polygon.buildFrom(line, 7.5, spacing, DBL_MAX);
    for (Location3& vertex : polygon.getVertices()) {
        vertex.z = elevation;
    }
}

} // namespace

void ElevationLine::buildOutline(double spacing)
{
    buildElevationPolygon(mOutline, *this, spacing, getElevation());
}

std::vector<Location3> ElevationLine::samplePoints(double spacing) const
{
    // Samples mOutline as it stands. Nothing here rebuilds it, so buildOutline has to run first,
    // and again after the line changes.
    std::vector<Location3> points = mOutline.sample(spacing);
    if (isRegion() && (mLineFlags & kOffsetRing) != 0 && numEdges() > 0) {
        // The offset moves this local ring, so the line itself keeps its shape. The ring needs its
        // own polygon, since mOutline holds the outer one.
        polyLineS ring(*this, false, true);
        ring.offsetOutline(-spacing);
        TerrainPolygon inner;
        buildElevationPolygon(inner, ring, spacing, getElevation());
        const std::vector<Location3> more = inner.sample(spacing);
        points.insert(points.end(), more.begin(), more.end());
    }
    for (Location3& point : points) {
        point.z = getElevation();
    }
    return points;
}

} // namespace TerrainSpace
