// Roads laid on the terrain: a road takes its piece of the terrain's surface
// and sets its heights so that it lies level across its centre line and
// blends into the roads its ends are joined into; its curb runs are cut
// along its edges, lowered where a driveway or a sidewalk cuts the curb; the
// markings on it are laid on its surface.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "document/basePlan.h"
#include "error/MessagingSystem.h"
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

// How near a point must lie to count as on a line or as the same point.
constexpr double kOnLine = 0.001;
// A stretch of curb of a single point.
constexpr long long kOnePointCurbRun = 314010002;

bool samePlanPoint(const Location3& a, const Location2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y) <= kOnLine;
}

// Whether the point lies on the edge, and how far along it.
bool alongEdge(const Line& edge, const Location3& point, double& along)
{
    const Location2 at(point.x, point.y);
    if (std::fabs(edge.sideOf(at)) > kOnLine) {
        return false;
    }
    along = edge.distanceAlong(STARTV, at);
    return along >= -kOnLine && along <= edge.getLength() + kOnLine;
}

int32_t wrapped(int32_t index, int32_t count)
{
    return ((index % count) + count) % count;
}

// The road and its inner loops, in their order.
template <class RoadType>
std::vector<RoadType*> loopChain(RoadType& road)
{
    std::vector<RoadType*> chain{&road};
    // A chain of loops is short; the bound only guards a damaged chain.
    for (RoadType* inner = road.getNextRoadLoop(); inner != nullptr && inner != &road && chain.size() < 1000;
         inner = inner->getNextRoadLoop()) {
        chain.push_back(inner);
    }
    return chain;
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
    // Each triangle's face record lies the base offset below its points: on
    // the ground for a road at or above it, at the road's own depth (without
    // its curb) for a sunken one.
    const double base = getBaseOffset();
    TreeCursor<TerrainTriangle> triangles{mesh.getTriangleTree().getRootSlot()};
    for (const TerrainTriangle* t = triangles.first(); t != nullptr; t = triangles.next()) {
        TerrainFaceRecord& face = mesh.faceRecordOf(*t);
        face.flags |= TerrainFaceRecord::kGraded;
        for (int i = 0; i < 3; ++i) {
            if (t->vertices[i] != nullptr) {
                face.vertices[i] = *t->vertices[i];
                face.vertices[i].z -= base;
            }
        }
    }
    // The curb runs along the outline, then along each inner loop (a
    // median's own curb), on this road's surface.
    std::vector<SurfaceBoundary> boundaries;
    collectSurfaceBoundaries(boundaries);
    const std::vector<Road*> chain = loopChain(*this);
    for (size_t k = 0; k < chain.size(); ++k) {
        chain[k]->rebuildCurbRuns(mesh, boundaries, int32_t(k) - 1);
    }
    mesh.refreshHeightRange();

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

void Road::collectSurfaceBoundaries(std::vector<SurfaceBoundary>& out) const
{
    std::vector<TerrainLoop> loops;
    getTerrainSurface().perimeterLoops(loops);
    const std::vector<const Road*> chain = loopChain(*this);
    for (TerrainLoop& loop : loops) {
        // The loop runs along the road loop that most of its points lie on.
        int32_t best = -2;
        size_t bestCount = 0;
        for (size_t k = 0; k < chain.size(); ++k) {
            size_t count = 0;
            const std::vector<Line*> edges = chain[k]->getEdges();
            for (const Location3& point : loop.points) {
                double along = 0.0;
                count += std::any_of(edges.begin(), edges.end(),
                                     [&](const Line* edge) { return alongEdge(*edge, point, along); })
                             ? 1
                             : 0;
            }
            if (count > bestCount) {
                bestCount = count;
                best = int32_t(k) - 1;
            }
        }
        if (best >= -1) {
            out.push_back(SurfaceBoundary{std::move(loop.points), best});
        }
    }
}

void Road::rebuildCurbRuns(TerrainSurface& surface, const std::vector<SurfaceBoundary>& boundaries, int32_t loopKey)
{
    const auto found = std::find_if(boundaries.begin(), boundaries.end(),
                                    [&](const SurfaceBoundary& b) { return b.loopKey == loopKey; });
    const std::vector<Line*> edges = getEdges();
    mCurb->getRuns().assign(edges.size(), {});
    if (!mCurb->hasCurb() || found == boundaries.end()) {
        return;
    }
    for (size_t i = 0; i < edges.size(); ++i) {
        int32_t otherEdge = -1;
        const auto* joined = dynamic_cast<const Road*>(getJoinedRoad(*this, edges[i], otherEdge));
        if (joined == nullptr || joined->isPath() || joined->isDriveway()) {
            buildCurbRunsForEdge(surface, *found, int32_t(i));
        }
    }
}

void Road::buildCurbRunsForEdge(TerrainSurface& surface, const SurfaceBoundary& boundary, int32_t edgeIndex)
{
    const std::vector<Line*> edges = getEdges();
    std::vector<std::vector<CurbRun>>& runs = mCurb->getRuns();
    if (edgeIndex < 0 || size_t(edgeIndex) >= edges.size() || runs.size() != edges.size()) {
        return;
    }
    const Line& edge = *edges[size_t(edgeIndex)];
    const Location2 s = edge.getStart();
    const bool hasFollowing = size_t(edgeIndex) + 1 < edges.size() || isClosed();
    const Location2 e = hasFollowing ? edges[size_t(wrapped(edgeIndex + 1, int32_t(edges.size())))]->getStart()
                                     : edge.getEndPoint(ENDV);

    // The stretches of the boundary along the edge: runs of consecutive
    // boundary points on it, walked from a point off it so that no stretch
    // is split where the loop happens to begin.
    const std::vector<Location3>& points = boundary.points;
    const size_t n = points.size();
    std::vector<char> on(n, 0);
    std::vector<double> along(n, 0.0);
    size_t begin = n;
    for (size_t k = 0; k < n; ++k) {
        on[k] = alongEdge(edge, points[k], along[k]) ? 1 : 0;
        begin = begin == n && on[k] == 0 ? k : begin;
    }
    std::vector<std::vector<size_t>> pieces;
    if (begin == n) {
        begin = 0;
    }
    bool inPiece = false;
    for (size_t step = 0; step < n; ++step) {
        const size_t k = (begin + step) % n;
        if (on[k] == 0) {
            inPiece = false;
            continue;
        }
        if (!inPiece) {
            pieces.emplace_back();
            inPiece = true;
        }
        pieces.back().push_back(k);
    }

    // Each stretch, and the stretches, from the edge's start to its end,
    // whichever way the loop runs.
    for (std::vector<size_t>& piece : pieces) {
        std::stable_sort(piece.begin(), piece.end(), [&](size_t a, size_t b) { return along[a] < along[b]; });
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [&](const std::vector<size_t>& a, const std::vector<size_t>& b) { return along[a[0]] < along[b[0]]; });
    for (const std::vector<size_t>& piece : pieces) {
        CurbRun run;
        run.startFree = true;
        run.endFree = true;
        for (const size_t k : piece) {
            const Location3& m = points[k];
            run.startFree = run.startFree && !samePlanPoint(m, s);
            run.endFree = run.endFree && !samePlanPoint(m, e);
            double adjustment = 0.0;
            if (getCurbCutAdjustment(m, edgeIndex, adjustment)) {
                // The surface drops (or rises) with the cut curb.
                if (Location3* own = surface.getPointTree().findPoint(m.x, m.y)) {
                    own->z = m.z + adjustment;
                    surface.setFaceHeightAt(*own, own->z - getBaseOffset());
                }
            }
            const bool repeated = !run.points.empty() && run.points.back().x == m.x &&
                                  run.points.back().y == m.y && run.points.back().z == m.z;
            if (!repeated) {
                run.points.push_back(m);
                run.heightAdjust.push_back(adjustment);
            }
        }
        if (run.points.size() > 1) {
            runs[size_t(edgeIndex)].push_back(std::move(run));
        } else {
            reportInternalError(__FILE_NAME__, __LINE__, kOnePointCurbRun);
        }
    }
}

double Road::curbCutWidth(const Road& joined, int32_t joiningEdge, int step) const
{
    // A sidewalk joined to the road next to its joining edge gives its own
    // width; else the plan's default sidewalk's.
    const std::vector<Line*> edges = joined.getEdges();
    if (step != 0 && joiningEdge >= 0 && !edges.empty()) {
        for (int k = 1; k <= 2; ++k) {
            int32_t unused = -1;
            const Line* next = edges[size_t(wrapped(joiningEdge + step * k, int32_t(edges.size())))];
            if (const RoadPolyLine* found = getJoinedRoad(joined, next, unused)) {
                return found->getWidth();
            }
        }
    }
    const basePlan* floor = getBasePlanPtr();
    const RoadData* sidewalk = floor != nullptr ? floor->getDefaultRoadData() : nullptr;
    return sidewalk != nullptr ? sidewalk->width : defaultPathWidth();
}

bool Road::getCurbCutAdjustment(const Location3& point, int32_t edgeIndex, double& adjustment) const
{
    adjustment = 0.0;
    const std::vector<Line*> edges = getEdges();
    if (!getCutsCurb() || edges.empty() || edgeIndex < 0 || size_t(edgeIndex) >= edges.size()) {
        return false;
    }
    const int32_t count = int32_t(edges.size());
    const Location2 at(point.x, point.y);
    int counted = 0;
    double weights = 0.0;
    double heights = 0.0;
    // The edge before, the edge itself and the edge after: a road joined at
    // a neighbouring edge cuts the curb near the corner too.
    for (const int step : {-1, 0, 1}) {
        const int32_t first = wrapped(edgeIndex + step, count);
        int32_t joiningEdge = -1;
        const auto* joined = dynamic_cast<const Road*>(getJoinedRoad(*this, edges[size_t(first)], joiningEdge));
        if (joined == nullptr || joined->getCurb().hasCurb()) {
            continue;
        }
        const int direction = first == edgeIndex ? 0 : step;
        const double w = joined->falloff(at, curbCutWidth(*joined, joiningEdge, direction) / 2.0);
        if (w == 0.0) {
            continue;
        }
        weights += w;
        heights += joined->getBlendedHeightAt(at, joined) - mCurb->getHeight();
        ++counted;
    }
    if (counted == 0) {
        return false;
    }
    const double w = weights / counted;
    const double h = heights / counted;
    adjustment = w < 1.0 && point.z != h ? point.z * (1.0 - w) + w * h - point.z : h - point.z;
    return true;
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
    // The curb's solids along the outline and the inner loops.
    if (!mCurb->hasCurb()) {
        return;
    }
    for (const Road* road : loopChain(*this)) {
        const auto& runs = road->getCurb().getRuns();
        for (size_t i = 0; i < runs.size(); ++i) {
            for (const CurbRun& run : runs[i]) {
                road->getCurb().buildCurbRun(model, run, int32_t(i));
            }
        }
    }
}

} // namespace TerrainSpace
