// Roads laid on the terrain: a road takes its piece of the terrain's surface
// and sets its heights so that it lies level across its centre line and
// blends into the roads its ends are joined into; the markings on it are
// laid on its surface.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/PolygonBoolean.h"
#include "foundation/Location3.h"
#include "terrain/Road.h"
#include "terrain/RoadJoint.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainSurface.h"
#include "terrain/TreeCursor.h"

namespace TerrainSpace {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The nearest point of the polyline's edges to the point.
Location2 nearestOn(const polyLine& line, const Location2& point)
{
    Location2 nearest;
    double along = 0.0;
    Line* edge = nullptr;
    line.getNearestPoint(nearest, point, along, edge, false);
    return edge != nullptr ? nearest : point;
}

bool onChain(const std::vector<const Road*>& chain, const Road* road)
{
    return std::find(chain.begin(), chain.end(), road) != chain.end();
}

} // namespace

double Road::falloff(const Location2& point, double halfWidth) const
{
    if (getEdges().empty() || !(halfWidth > 0.0)) {
        return 0.0;
    }
    const double d = point.distanceTo(nearestOn(*this, point));
    const double t = std::clamp(1.0 - d / halfWidth, 0.0, 1.0);
    return t == 0.0 ? 0.0 : (std::cos((1.0 - t) * kPi) + 1.0) * 0.5;
}

double Road::getOwnHeightAt(const Location2& point) const
{
    const Terrain* terrain = getTerrain();
    // The height is measured where the road is level across: at the nearest
    // point of its centre line, or for an area road at the point itself.
    const Location2 at = isAreaRoad() || getCentreLine().getEdges().empty() ? point : nearestOn(getCentreLine(), point);
    const double ground = terrain != nullptr ? terrain->getGroundHeightAt(at) + terrain->getBaseElevation() : 0.0;
    return ground + getSurfaceOffset();
}

double Road::getBlendedHeightAt(const Location2& point, const Road* excluded) const
{
    std::vector<const Road*> chain;
    return blendedHeight(point, excluded, chain);
}

double Road::blendedHeight(const Location2& point, const Road* excluded, std::vector<const Road*>& chain) const
{
    // A road already asked on this chain is not asked again: two roads each
    // within the other's reach would otherwise ask each other for ever.
    chain.push_back(this);
    int count = 0;
    double weights = 0.0;
    double heights = 0.0;
    for (int16_t end = 0; end < 2; ++end) {
        const auto* joined = dynamic_cast<const Road*>(findJointAtEnd(*this, end));
        if (joined == nullptr || joined == excluded || onChain(chain, joined)) {
            continue;
        }
        const double w = joined->falloff(point, getWidth() / 2.0);
        if (w == 0.0) {
            continue;
        }
        double h = joined->blendedHeight(point, excluded, chain);
        if (!joined->getCutsCurb() && (isDriveway() || isPath())) {
            h += joined->getCurb().getHeight();
        }
        ++count;
        weights += w;
        heights += h;
    }
    chain.pop_back();
    const double w = count > 0 ? weights / count : 0.0;
    const double h = count > 0 ? heights / count : 0.0;
    if (w >= 1.0) {
        return h;
    }
    const double own = getOwnHeightAt(point);
    return h == own ? h : own * (1.0 - w) + w * h;
}

void Road::buildFromTerrain(const TerrainFeatureList& features, TerrainSurface& terrainSurface)
{
    // The piece of surface under the outline, raised by the top height and
    // marked on the terrain, as every feature's.
    TerrainFeature::buildFromTerrain(features, terrainSurface);
    TerrainSurface& mesh = getTerrainSurface();
    TreeCursor<Location3> points{mesh.getPointTree().getRootSlot()};
    if (isAreaRoad()) {
        // An area road follows the ground; its surface lies the surface
        // offset above it (the top height less a curb's height).
        const double less = getElevation() - getSurfaceOffset();
        for (Location3* point = points.first(); point != nullptr; point = points.next()) {
            point->z -= less;
        }
    } else {
        for (Location3* point = points.first(); point != nullptr; point = points.next()) {
            point->z = getBlendedHeightAt(Location2(point->x, point->y), this);
        }
    }
    mesh.refreshHeightRange();
    // One list of curb runs per edge; the runs themselves are not cut here.
    mCurb->getRuns().assign(getEdges().size(), {});

    // The markings on the road lie on its surface.
    for (TerrainFeature* feature : features.getFeatures()) {
        auto* marking = dynamic_cast<RoadMarking*>(feature);
        if (marking == nullptr || !marking->isClosed() || !isClosed()) {
            continue;
        }
        std::vector<polyLine*> pieces;
        mergePolyLines(this, marking, pieces, 1);
        const bool overlaps = !pieces.empty();
        for (polyLine* piece : pieces) {
            delete piece;
        }
        if (overlaps) {
            marking->TerrainFeature::buildFromTerrain(features, mesh);
        }
    }
}

void Road::build3DFaces(plan3D& model)
{
    const double e = getTerrain() != nullptr ? getTerrain()->getBaseElevation() : 0.0;
    const int32_t owner = getPictureIndex();
    const TerrainSurface& mesh = getTerrainSurface();
    mesh.buildFaces(model, e, kRoadFaceTag, owner, this);
    if (getElevation() > 0.0) {
        mesh.buildSkirtFaces(model, e, getElevation(), true, kRoadFaceTag, owner, this);
    }
}

} // namespace TerrainSpace
