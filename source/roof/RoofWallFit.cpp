/*
 * Moves roof plane edges that lie along one face of a wall over to the wall's other face.
 * fitRoofEdgesToWalls goes through the walls of the floors, fitRoofEdgesOver decides whether a
 * wall qualifies and which edges of the plane above it lie on a face, and fitRoofEdge cuts, shifts
 * and reconnects one such edge. The face an edge lies on travels as a code, 0 or 1. Cutting and
 * inserting edges renumbers the slots of a plane, so edges are followed by address and their index
 * is looked up again afterwards.
 */
#include "roof/RoofWallFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/RoofPlanes.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// Layer code of a wall's faces.
constexpr int32_t kFitWallFace = 100;
// The height below every roof plane that looking for one starts from.
constexpr double kFitLowestHeight = -10000.0;

bool rwf_sameWay(const Vector2& a, const Vector2& b, double tolerance)
{
    // Opposite directions fail here, (1, 0) and (-1, 0) differing by 2, while rwf_parallel accepts
    // them.
    return std::fabs(a.dx - b.dx) + std::fabs(a.dy - b.dy) < tolerance;
}

bool rwf_parallel(const Vector2& a, const Vector2& b, double tolerance)
{
    return std::fabs(a.dx * b.dy - a.dy * b.dx) < tolerance;
}

// A point of the face line of the side, from the wall's middle along its
// right normal.
Location2 rwf_facePoint(const Wall& wall, int16_t side)
{
    const pvector& line = wall.getReferenceLine();
    const Vector2 d = line.getDirection(STARTV);
    const Location2 p = line.getMidPoint();
    const double o = wall.getLayerLineOffset(side, kFitWallFace, 0);
    return Location2(p.x + d.dy * o, p.y - d.dx * o);
}

// The signed distance of the point from the line through a along d,
// positive on its right.
double rwf_side(const Location2& a, const Vector2& d, const Location2& p)
{
    // With a at the origin and d = (0, 1), the point (3, 5) gives 3 * 1 - 5 * 0 = 3. The result is
    // a distance only while d has length 1.
    return (p.x - a.x) * d.dy - (p.y - a.y) * d.dx;
}

int32_t rwf_indexOf(const Roof& plane, const Line* edge)
{
    for (int32_t i = 0; i < plane.numEdges(); ++i) {
        if (!plane.isEdgeSlotEmpty(i) && &plane.getLine(i) == edge) {
            return i;
        }
    }
    return -1;
}

// The neighbour of the edge before it (-1) or after it (1).
Line* rwf_neighbour(Roof& plane, const Line* edge, int step)
{
    const int32_t n = plane.numEdges();
    int32_t at = rwf_indexOf(plane, edge);
    if (at < 0 || n < 2) {
        return nullptr;
    }
    for (int32_t k = 0; k < n; ++k) {
        // Adding n keeps the index from going negative: from slot 0 of 4, a step of -1 gives (0 -
        // 1 + 4) % 4 = 3. Empty slots are stepped over, and coming round to the edge itself means
        // it has no neighbour.
        at = (at + step + n) % n;
        if (!plane.isEdgeSlotEmpty(at)) {
            return &plane.getLine(at) != edge ? &plane.getLine(at) : nullptr;
        }
    }
    return nullptr;
}

} // namespace

namespace roof_wall_fit {

// On entry edge is the slot to fit; once past the first test it is set to the slot where the
// fitted piece ended up. The answer is true as soon as the outline changed, even if the edge was
// only cut and not shifted.
bool fitRoofEdge(const Wall& wall, Roof& plane, int32_t& edge, int32_t code)
{
    if (edge < 0 || edge >= plane.numEdges() || plane.isEdgeSlotEmpty(edge)) {
        return false;
    }
    const double u = roof_edges::unitScale();
    const pvector& line = wall.getReferenceLine();
    const Vector2 d = line.getDirection(STARTV);
    const Location2 middle = line.getMidPoint();
    Line* e = &plane.getLine(edge);
    bool changed = false;
    bool splitAtStart = false;
    bool splitAtEnd = false;
    // 1. Cut where a wall meeting this one square ends it.
    for (const WallVertexPtr& vertex : wall.getVertices()) {
        const Location2 joint = vertex->getLocation();
        for (const Wall* other : vertex->getWalls()) {
            if (other == &wall || other->isCurved()) {
                continue;
            }
            const Vector2 od = other->getReferenceLine().getDirection(STARTV);
            const Vector2 right(od.dy, -od.dx, 1.0);
            // The other wall's normal running along this wall means the two meet square, to within
            // about 3 degrees.
            if (!rwf_parallel(right, d, 0.05)) {
                continue;
            }
            // Of its two faces, the one farther along this wall past the
            // joint.
            const Vector2 out(joint.x - middle.x, joint.y - middle.y, 1.0);
            Location2 farFace;
            double farthest = -1e300;
            for (const int16_t side : {int16_t(0), int16_t(1)}) {
                const Location2 f = rwf_facePoint(*other, side);
                // Measured from the wall's middle towards the joint, so a larger value lies
                // farther out at either end of the wall.
                const double along = (f.x - middle.x) * out.dx + (f.y - middle.y) * out.dy;
                if (along > farthest) {
                    farthest = along;
                    farFace = f;
                }
            }
            bool parallel = false;
            const pvector faceLine(farFace, Vector2(od.dx, od.dy, 1.0));
            const Location2 x = e->getPvector().intersect(faceLine, parallel, 0.01);
            if (parallel) {
                continue;
            }
            const double t = e->distanceAlong(STARTV, x);
            const double length = e->getLength();
            // Both pieces must be longer than 3 units: with u at 1, an edge of 40 is cut at 30 but
            // not at 38. A crossing beyond either end gives a negative minimum and is skipped, and
            // the negated comparison skips a NaN too.
            if (!(std::min(t, length - t) > 3.0 * u)) {
                continue;
            }
            Line* rest = e->splitLineAt(x);
            if (rest == nullptr) {
                continue;
            }
            changed = true;
            // The piece nearer the wall's middle is the one fitted from here on. The flags
            // remember at which of its ends a cut was made, and a later pass may cut the same
            // piece again at its other end.
            if (rest->getPosition().distanceTo(middle) < e->getPosition().distanceTo(middle)) {
                e = rest;
                splitAtStart = true;
            } else {
                splitAtEnd = true;
            }
        }
    }
    // 2. Onto the other face when it covers enough of the wall.
    const double covered = e->getPvector().signedOverlapLength(line);
    // The shorter of the two sets the measure: an edge of 100 on a wall of 60 must cover more than
    // 42. Cuts made above stay in place when this fails.
    if (covered > 0.7 * std::min(e->getLength(), line.getLength())) {
        // Codes swap in pairs and then only their parity counts: 0 becomes 1 and picks face 1, 3
        // becomes 2 and picks face 0. Any other code keeps its own parity.
        const int16_t target = int16_t(code == 0 ? 1 : code == 1 ? 0 : code == 2 ? 3 : code == 3 ? 2 : code);
        const int16_t side = int16_t(target % 2);
        const Location2 f = rwf_facePoint(wall, side);
        const Location2 a = e->getStart();
        const Location2 b = e->getEndPoint(ENDV);
        const Vector2 ed = e->getDirection(STARTV);
        // How far the target face lies to the right of the edge, negative for left. Both ends move
        // by this along the edge's right normal, so the edge keeps its direction and length.
        const double shift = rwf_side(a, ed, f);
        if (std::fabs(shift) > 1e-12) {
            const Location2 na(a.x + ed.dy * shift, a.y - ed.dx * shift);
            const Location2 nb(b.x + ed.dy * shift, b.y - ed.dx * shift);
            Line* before = rwf_neighbour(plane, e, -1);
            Line* after = rwf_neighbour(plane, e, 1);
            e->setEndPoint(0, na);
            e->setEndPoint(1, nb);
            // 3. The neighbours follow; a cut end gets an edge of its own.
            if (before != nullptr) {
                // At a cut the neighbour is the piece left behind and stays where it is; a link
                // from the old corner a to the new one na closes the step. Without a cut the
                // neighbour's own end is pulled to na, which can turn it.
                if (splitAtStart) {
                    auto* link = static_cast<Line*>(e->clone());
                    link->setEndPoint(0, a);
                    link->setEndPoint(1, na);
                    Roof::setRoofSurface(*link);
                    plane.insertEdge(link, rwf_indexOf(plane, e));
                } else {
                    before->setEndPoint(1, na);
                }
            }
            if (after != nullptr) {
                if (splitAtEnd) {
                    auto* link = static_cast<Line*>(e->clone());
                    link->setEndPoint(1, b);
                    link->setEndPoint(0, nb);
                    Roof::setRoofSurface(*link);
                    // The index is looked up afresh because a link at the start has already moved
                    // e: from slot 2 to slot 3, so this link goes into slot 4. The outline then
                    // runs na to nb, nb to b and on into the neighbour.
                    plane.insertEdge(link, rwf_indexOf(plane, e) + 1);
                } else {
                    after->setEndPoint(0, nb);
                }
            }
            changed = true;
        }
    }
    edge = rwf_indexOf(plane, e);
    // Comes after the last change to the outline, so that nothing cached from the old edges
    // outlives it.
    if (changed) {
        plane.clearCache();
    }
    return changed;
}

bool fitRoofEdgesOver(Wall& wall, Document& document)
{
    if (!wall.fitsRoofEdges() || wall.isCurved()) {
        return false;
    }
    const double u = roof_edges::unitScale();
    const pvector& line = wall.getReferenceLine();
    const Vector2 d = line.getDirection(STARTV);
    const Vector2 n(d.dy, -d.dx, 1.0);
    const Location2 f0 = rwf_facePoint(wall, 0);
    const Location2 f1 = rwf_facePoint(wall, 1);
    // The probes stand 3 units clear of the wall, one beyond each face, and a roof plane has to be
    // found over both. Only the plane over the first probe, with its further loops, is fitted.
    const Location2 probe0(f0.x - n.dx * 3.0 * u, f0.y - n.dy * 3.0 * u);
    const Location2 probe1(f1.x + n.dx * 3.0 * u, f1.y + n.dy * 3.0 * u);
    double height = 0.0;
    Roof* first = findRoofPlaneAbove(document, probe0, height, kFitLowestHeight, false);
    Roof* second = findRoofPlaneAbove(document, probe1, height, kFitLowestHeight, false);
    if (first == nullptr || second == nullptr) {
        return false;
    }
    // Up the slope: the baseline turned clockwise, along the wall.
    const Vector2 b = first->getBaseline().getPvector().getDirection(STARTV);
    // A wall parallel to the baseline, or off the slope direction by more than about 3 degrees, is
    // left out.
    if (!rwf_parallel(Vector2(b.dy, -b.dx, 1.0), d, 0.05)) {
        return false;
    }
    const Vector2 back(-d.dx, -d.dy, 1.0);
    bool changed = false;
    for (polyLineS* loop = first; loop != nullptr; loop = loop->getNextLoop()) {
        auto* plane = dynamic_cast<Roof*>(loop);
        if (plane == nullptr) {
            continue;
        }
        for (int32_t i = 0; i < plane->numEdges(); ++i) {
            if (plane->isEdgeSlotEmpty(i)) {
                continue;
            }
            const Line& edge = plane->getLine(i);
            const Vector2 ed = edge.getDirection(STARTV);
            const Location2 end = edge.getEndPoint(ENDV);
            int32_t code = -1;
            // An edge counts only when it runs against the wall on face 0 or with it on face 1.
            // For a wall along (0, 1), an edge along (0, -1) ending 0.4 units from face 0 gets
            // code 0 and is moved to face 1.
            if (rwf_sameWay(ed, back, 0.0001) && std::fabs(rwf_side(f0, d, end)) < u) {
                code = 0;
            } else if (rwf_sameWay(ed, d, 0.0001) && std::fabs(rwf_side(f1, d, end)) < u) {
                code = 1;
            }
            if (code < 0 || !(edge.getPvector().signedOverlapLength(line) > line.getLength() / 2.0)) {
                continue;
            }
            int32_t at = i;
            if (fitRoofEdge(wall, *plane, at, code)) {
                changed = true;
                // Cuts and links can push the fitted edge to a higher slot; going on from there
                // keeps the loop from meeting it again, and the maximum keeps i from stepping
                // back.
                i = std::max(i, at);
            }
        }
    }
    return changed;
}

int32_t fitRoofEdgesToWalls(Document& document)
{
    int32_t changed = 0;
    // Floor 0 is left out. The result counts walls, not edges, and each wall meets the outlines as
    // the walls before it left them.
    for (int32_t f = 1; f < document.getFloorCount(); ++f) {
        plan* floorPlan = document.getFloorPlan(f);
        if (floorPlan == nullptr) {
            continue;
        }
        SparsePtrArray<Wall*>& walls = floorPlan->getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            if (Wall* wall = walls.getAt(i); wall != nullptr && fitRoofEdgesOver(*wall, document)) {
                ++changed;
            }
        }
    }
    return changed;
}

} // namespace roof_wall_fit
