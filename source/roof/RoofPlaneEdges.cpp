// The edges of a roof plane on its layer-1 surface: their 3D lines, the
// edges that run with the baseline, return planes set against a wall, and
// the plane next to one at a point.
#include <cmath>
#include <limits>

#include "cad/Line.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeGeometry.h"
#include "wall/Wall.h"

namespace {

// The return-plane flag of a roof plane.
constexpr uint32_t kReturnPlaneFlag = 0x8000000;
// Edges within this (one less the cosine, in the plan) of the baseline's
// direction run with it.
constexpr double kRunsWithBaseline = 0.05;
// A return plane's first edge is parallel to its wall within this.
constexpr double kReturnAlongWall = 0.05;
// The layer-1 heights of two neighbours meeting at an edge differ by less
// than this (units).
constexpr double kNeighbourHeights = 0.3;
// The search for a neighbour reaches this far below the plane (feet).
constexpr double kNeighbourReachFeet = 1.0;

roof_edges::Vec3 liftedOnLayer1(const Roof& plane, const Location2& p)
{
    return {p.x, p.y, plane.getSurfaceHeightAt(p, 1, -1)};
}

// The plane's layer-1 height at the point of its outline nearest p; false
// when it has no edge.
bool heightAtNearestEdge(const Roof& plane, const Location2& p, double& height)
{
    Location2 nearest;
    double along = 0.0;
    Line* edge = nullptr;
    plane.getNearestPoint(nearest, p, along, edge, false);
    if (edge == nullptr) {
        return false;
    }
    height = plane.getSurfaceHeightAt(nearest, 1, -1);
    return true;
}

} // namespace

namespace roof_edges {

Line3 edgeLineOnSurface(const Roof& plane, int32_t edge)
{
    if (edge < 0 || edge >= plane.numEdges() || plane.isEdgeSlotEmpty(edge)) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "edNo >= 0 && edNo < numEdges()");
        return {};
    }
    const Line& line = plane.getLine(edge);
    const Vec3 s = liftedOnLayer1(plane, line.getStart());
    const Vec3 e = liftedOnLayer1(plane, line.getEndPoint(ENDV));
    return {vecMinus(e, s), s};
}

BaselineEdges baselineEdges(const Roof& plane)
{
    BaselineEdges found;
    const pvector baseline = plane.getBaseline().getPvector();
    const Vector2& d = baseline.getVector();
    const Location2 start = baseline.getStart();
    const Location2 end = baseline.getEndPoint(ENDV);
    double bestFirst = std::numeric_limits<double>::max();
    double bestLast = std::numeric_limits<double>::max();
    for (int32_t i = 0; i < plane.numEdges(); ++i) {
        if (plane.isEdgeSlotEmpty(i)) {
            continue;
        }
        Line& edge = plane.getLine(i);
        const Vector2 e = edge.getDirection(STARTV);
        if (edge.getLength() <= 0.0 || e.dx * d.dx + e.dy * d.dy < 1.0 - kRunsWithBaseline) {
            continue;
        }
        const Location2 a = edge.getStart();
        const Location2 b = edge.getEndPoint(ENDV);
        const double fromStart = (a.x - start.x) * d.dx + (a.y - start.y) * d.dy;
        const double fromEnd = (end.x - b.x) * d.dx + (end.y - b.y) * d.dy;
        if (fromStart < bestFirst) {
            bestFirst = fromStart;
            found.first = &edge;
        }
        if (fromEnd < bestLast) {
            bestLast = fromEnd;
            found.last = &edge;
        }
    }
    return found;
}

bool isReturnPlaneAgainstWall(const Roof& plane, const Wall& wall)
{
    const double u = gRoundUnitsPerInch;
    if ((plane.getRoofFlags() & kReturnPlaneFlag) == 0 || plane.numEdges() < 2 || plane.isEdgeSlotEmpty(0) ||
        plane.isEdgeSlotEmpty(1)) {
        return false;
    }
    const Line& first = plane.getLine(0);
    const Line& second = plane.getLine(1);
    if (!wall.isParallelTo(first.getDirection(STARTV), kReturnAlongWall)) {
        return false;
    }
    if (std::fabs(wall.getSignedDistance(second.getEndPoint(ENDV))) > wall.getThickness() / 2.0 + 0.1 * u) {
        return false;
    }
    const double along = wall.getDistanceAlong(first.getStart());
    return along >= 0.0 && along <= first.getLength() - 0.01 * u;
}

Roof* findNeighbourPlaneAt(Document& document, const Roof& plane, const Location2& point, const Wall* wall)
{
    const double minimum = plane.getSurfaceHeightAt(point, 1, -1) - kNeighbourReachFeet * gUnitsPerFoot;
    double height = 0.0;
    if (Roof* ret = document.findRoofPlane(point, nullptr,
                                           Document::kRoofPlanes | Document::kSurfaceLayer1 | Document::kReturnPlanes,
                                           height, nullptr, minimum)) {
        return ret;
    }
    Roof* found =
        document.findRoofPlane(point, nullptr, Document::kRoofPlanes | Document::kSurfaceLayer1, height, nullptr, minimum);
    if (found == nullptr || found == &plane) {
        return nullptr;
    }
    if (wall != nullptr && isReturnPlaneAgainstWall(*found, *wall)) {
        return found;
    }
    double mine = 0.0;
    double theirs = 0.0;
    if (!heightAtNearestEdge(plane, point, mine) || !heightAtNearestEdge(*found, point, theirs)) {
        return nullptr;
    }
    return std::fabs(mine - theirs) < kNeighbourHeights * gRoundUnitsPerInch ? found : nullptr;
}

} // namespace roof_edges
