// Cap faces cut into simple pieces.
#include "view3d/CapFaces.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "cad/polyLineSplit.h"
#include "foundation/Location3.h"
#include "view3d/Face.h"
#include "view3d/OutlineTurning.h"
#include "view3d/plan3D.h"

namespace {

// The cap's plane: its first vertex and two unit axes in it.
struct CapPlane {
    Location3 origin;
    Location3 xAxis;
    Location3 yAxis;
};

// Below this a cap edge has no direction of its own.
constexpr double kCapEdgeLeast = 1e-9;
// Edges with |cos| at or above this are too close to the first edge's
// direction to span the plane with it (about 45 degrees).
constexpr double kCapAxisCosine = 0.7;
// Slivers of a cut below this area make no face.
constexpr double kCapPieceLeastArea = 0.00001;

bool findCapPlane(const std::vector<Location3>& points, CapPlane& plane)
{
    const size_t n = points.size();
    auto edgeOf = [&](size_t i) {
        const Location3& a = points[i];
        const Location3& b = points[(i + 1) % n];
        return Location3{b.x - a.x, b.y - a.y, b.z - a.z};
    };
    // The first edge with a direction of its own (a ring may repeat a point).
    size_t first = 0;
    while (first < n && !(edgeOf(first).magnitude() > kCapEdgeLeast)) {
        ++first;
    }
    if (first == n) {
        return false;
    }
    plane.origin = points[0];
    plane.xAxis = edgeOf(first).normalized();
    for (size_t i = first + 1; i < n; ++i) {
        const Location3 edge = edgeOf(i);
        if (!(edge.magnitude() > kCapEdgeLeast)) {
            continue;
        }
        const Location3 direction = edge.normalized();
        const double cosine = direction.dot(plane.xAxis);
        if (std::fabs(cosine) < kCapAxisCosine) {
            const Location3 across{direction.x - cosine * plane.xAxis.x, direction.y - cosine * plane.xAxis.y,
                                   direction.z - cosine * plane.xAxis.z};
            plane.yAxis = across.normalized();
            return true;
        }
    }
    return false;
}

Location3 toPlane(const CapPlane& plane, const Location3& p)
{
    const Location3 d{p.x - plane.origin.x, p.y - plane.origin.y, p.z - plane.origin.z};
    return {d.dot(plane.xAxis), d.dot(plane.yAxis), 0.0};
}

Location3 fromPlane(const CapPlane& plane, double x, double y)
{
    return {plane.origin.x + x * plane.xAxis.x + y * plane.yAxis.x,
            plane.origin.y + x * plane.xAxis.y + y * plane.yAxis.y,
            plane.origin.z + x * plane.xAxis.z + y * plane.yAxis.z};
}

// Gives the face the piece's corners, in the cap's sense, with the piece's
// edge visibility; a corner that is one of the cap's keeps its exact point.
void shapeFaceAsPiece(Face& face, const polyLineS& piece, bool reversed, const CapPlane& plane,
                      const std::vector<Location3>& capPoints, const std::vector<Location3>& planePoints)
{
    const std::vector<Line*> edges = piece.getEdges();
    const int32_t n = static_cast<int32_t>(edges.size());
    std::vector<Location3> corners;
    std::vector<bool> drawn;
    corners.reserve(edges.size());
    for (const Line* edge : edges) {
        const Location2 start = edge->getStart();
        Location3 corner = fromPlane(plane, start.x, start.y);
        for (size_t k = 0; k < planePoints.size(); ++k) {
            if (planePoints[k].x == start.x && planePoints[k].y == start.y) {
                corner = capPoints[k];
                break;
            }
        }
        corners.push_back(corner);
        drawn.push_back((edge->getFlags() & kSeamEdge) == 0);
    }
    std::vector<Location3>& vertices = face.getVertices();
    vertices.assign(size_t(n), Location3{});
    face.mEdgeFlags = 0;
    for (int32_t i = 0; i < n; ++i) {
        vertices[size_t(i)] = corners[size_t(reversed ? n - 1 - i : i)];
        // Reversed, edge i runs along the piece's edge n - 2 - i (the last
        // one stays the last one).
        const int32_t source = !reversed ? i : (i == n - 1 ? n - 1 : n - 2 - i);
        face.setEdgeDrawn(i, drawn[size_t(source)]);
    }
    face.getAdjacent().assign(size_t(n), -1);
    face.updateBounds();
}

} // namespace

std::vector<Face*> splitCapFace(plan3D& model, Face& face)
{
    std::vector<Face*> result{&face};
    const std::vector<Location3> capPoints = face.getVertices();
    const int32_t count = static_cast<int32_t>(capPoints.size());
    CapPlane plane;
    if (count < 4 || !findCapPlane(capPoints, plane)) {
        return result;
    }
    std::vector<Location3> planePoints;
    planePoints.reserve(capPoints.size());
    for (const Location3& p : capPoints) {
        planePoints.push_back(toPlane(plane, p));
    }
    if (isConvexTurning(planePoints, kCapEdgeLeast, true)) {
        return result;
    }
    polyLineS outline;
    outline.setFromPoints3D(planePoints.data(), count, true);
    // A hidden cap edge is hidden in every piece that keeps part of it: the
    // seam mark carries it through the split as the cuts' own edges carry it.
    const std::vector<Line*> edges = outline.getEdges();
    for (int32_t i = 0; i < count && size_t(i) < edges.size(); ++i) {
        if (face.isEdgeHidden(i)) {
            edges[size_t(i)]->setFlags(uint8_t(edges[size_t(i)]->getFlags() | kSeamEdge));
        }
    }
    std::vector<std::unique_ptr<polyLineS>> pieces;
    splitIntoSimplePieces(outline, pieces, 0.0);
    std::vector<const polyLineS*> kept;
    for (const std::unique_ptr<polyLineS>& piece : pieces) {
        if (piece != nullptr && piece->numEdges() >= 3 && std::fabs(piece->getArea()) > kCapPieceLeastArea) {
            kept.push_back(piece.get());
        }
    }
    if (kept.size() < 2) {
        return result;
    }
    // Pieces come out in one sense; each is turned to the cap's where the
    // two differ, so that every piece faces the way the cap did. The copies
    // are taken before the cap itself becomes the first piece.
    const bool capPositive = outline.getArea() > 0.0;
    auto turned = [capPositive](const polyLineS& piece) { return (piece.getArea() > 0.0) != capPositive; };
    for (size_t i = 1; i < kept.size(); ++i) {
        auto copy = std::make_unique<Face>(face);
        shapeFaceAsPiece(*copy, *kept[i], turned(*kept[i]), plane, capPoints, planePoints);
        result.push_back(model.addFace(std::move(copy)));
    }
    shapeFaceAsPiece(face, *kept[0], turned(*kept[0]), plane, capPoints, planePoints);
    return result;
}
