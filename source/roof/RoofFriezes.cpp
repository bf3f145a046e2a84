// Friezes: moldings run along the tops of the walls under the soffits of
// the roof planes that ask for one. They are made again with the gutters,
// every run replacing the friezes of the run before.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/ExtrusionPolyLine3D.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location3.h"
#include "foundation/Vector2.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/RoofSoffit.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"
#include "shape/moldingObject.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// Return planes carry this plane flag.
constexpr uint32_t kFriezeReturnPlane = 1u << 27;
// The wall mark of a soffit edge, which the frieze run clears.
constexpr uint8_t kFriezeWallMark = 0x08;
// Layer code of a wall's face.
constexpr int32_t kFriezeWallFace = 100;

bool rf_levelEdge(const Line& edge)
{
    const auto* record = dynamic_cast<const roofEd*>(edge.getUtility());
    return record != nullptr && record->getFlag(roofEd::kLevel) != 0;
}

bool rf_sameWay(const Vector2& a, const Vector2& b, double tolerance)
{
    return std::fabs(a.dx - b.dx) + std::fabs(a.dy - b.dy) < tolerance;
}

// The signed distance of the point from the wall's line, positive on its
// right.
double rf_sideOfWall(const Wall& wall, const Location2& p)
{
    const pvector& line = wall.getReferenceLine();
    const Vector2 d = line.getDirection(STARTV);
    const Location2 s = line.getStart();
    return (p.x - s.x) * d.dy - (p.y - s.y) * d.dx;
}

// Where the lines through a along d and through b along e cross; false for
// parallel lines.
bool rf_crossing(const Location2& a, const Vector2& d, const Location2& b, const Vector2& e, Location2& at)
{
    const double den = d.dx * e.dy - d.dy * e.dx;
    if (std::fabs(den) < 1e-9) {
        return false;
    }
    const double t = ((b.x - a.x) * e.dy - (b.y - a.y) * e.dx) / den;
    at = Location2(a.x + t * d.dx, a.y + t * d.dy);
    return true;
}

// The edge's end trimmed to the corner where the wall under it meets the
// other wall at its joint nearest that end: the face of the other wall
// that lies farther along the wall under the edge. The end moves there
// when it lies near the corner (closer than twice the wall's face offset)
// or beyond it.
Location2 rf_trimToCorner(const Wall& wall, const Line& edge, const Location2& end, double faceOffset)
{
    const WallVertex* joint = nullptr;
    double nearest = 0.0;
    for (const WallVertexPtr& vertex : wall.getVertices()) {
        const double distance = vertex->getLocation().distanceTo(end);
        if (joint == nullptr || distance < nearest) {
            joint = vertex.get();
            nearest = distance;
        }
    }
    if (joint == nullptr) {
        return end;
    }
    const Vector2 d = wall.getReferenceLine().getDirection(STARTV);
    const Location2 middle = wall.getReferenceLine().getMidPoint();
    const Location2 at = joint->getLocation();
    // Into the wall from the joint.
    Vector2 into(middle.x - at.x, middle.y - at.y, 1.0);
    const double reach = std::hypot(into.dx, into.dy);
    if (!(reach > 0.0)) {
        return end;
    }
    into = Vector2(into.dx / reach, into.dy / reach, 1.0);
    for (const Wall* other : joint->getWalls()) {
        if (other == &wall || other->isCurved()) {
            continue;
        }
        const Vector2 e = other->getReferenceLine().getDirection(STARTV);
        if (std::fabs(d.dx * e.dy - d.dy * e.dx) < 0.0001) {
            continue;
        }
        // Of its two faces, the one farther from the wall's middle.
        const Location2 s = other->getReferenceLine().getStart();
        Location2 best;
        double farthest = 0.0;
        bool found = false;
        for (const int16_t side : {int16_t(0), int16_t(1)}) {
            const double o = other->getLayerLineOffset(side, kFriezeWallFace, 0);
            const Location2 faceStart(s.x + e.dy * o, s.y - e.dx * o);
            Location2 c;
            if (!rf_crossing(edge.getStart(), edge.getDirection(STARTV), faceStart, e, c)) {
                continue;
            }
            const double along = -((c.x - at.x) * into.dx + (c.y - at.y) * into.dy);
            if (!found || along > farthest) {
                best = c;
                farthest = along;
                found = true;
            }
        }
        if (!found) {
            continue;
        }
        const double beyond = (end.x - best.x) * into.dx + (end.y - best.y) * into.dy;
        if (end.distanceTo(best) < 2.0 * std::fabs(faceOffset) || beyond < 0.0) {
            return best;
        }
        return end;
    }
    return end;
}

} // namespace

void roofParms::removeFriezes()
{
    if (mDocument == nullptr) {
        return;
    }
    mDocument->forEachFloor([](plan& floorPlan) {
        picture& objects = floorPlan.getPicture();
        for (int32_t k = 0; k < objects.getObjectList().size(); ++k) {
            auto* frieze = dynamic_cast<ExtrusionPolyLine3D*>(objects.getObjectList().getAt(k));
            if (frieze != nullptr && frieze->isGenerated()) {
                objects.removeObject(frieze, 0);
                delete frieze;
            }
        }
    });
}

void roofParms::buildFriezes()
{
    if (mDocument == nullptr) {
        return;
    }
    removeFriezes();
    std::vector<ExtrusionPolyLine3D*> made;
    RoofPlaneIterator walk(*mDocument, -1, RoofPlaneIterator::kOuterPlanes);
    while (Roof* plane = walk.next()) {
        if (!plane->isSoffit()) {
            buildPlaneFriezes(*plane, made);
        }
    }
    for (ExtrusionPolyLine3D* frieze : made) {
        frieze->setFacesValid(false);
    }
}

void roofParms::buildPlaneFriezes(Roof& plane, std::vector<ExtrusionPolyLine3D*>& made)
{
    const moldingObject* molding = plane.getMolding();
    if (molding == nullptr || mDocument == nullptr || roof_edges::homePicture(*mDocument, plane) == nullptr) {
        return;
    }
    ExtrusionPolyLine3D model;
    SparsePtrArray<moldingObject*> profiles;
    profiles.setAt(0, const_cast<moldingObject*>(molding));
    model.setSubObjects(profiles);
    // The list holds its own copies: the plane's molding stays the plane's.
    for (const std::shared_ptr<Roof>& outline : plane.getSoffitLayer().getOutlines()) {
        buildOutlineFriezes(plane, *outline, model, made);
    }
}

void roofParms::buildOutlineFriezes(Roof& plane, Roof& outline, const ExtrusionPolyLine3D& model,
                                    std::vector<ExtrusionPolyLine3D*>& made)
{
    Document& document = *mDocument;
    picture* home = roof_edges::homePicture(document, plane);
    if (home == nullptr) {
        return;
    }
    const double u = roof_edges::unitScale();
    // The underside of the soffit: the outline's soffit plane, the soffit
    // thickness (square to it) lower.
    const Roof::SoffitPlane top = plane.getSoffitPlane(outline, plane.getSoffitLayer().getRanges());
    const double nz = std::fabs(top.normal[2]) > 1e-12 ? std::fabs(top.normal[2]) : 1.0;
    const double drop = plane.getThickness() / nz;
    const auto underside = [&top, drop](const Location2& p) { return top.heightAt(p.x, p.y) - drop; };
    const bool keepsLevelNeighbours =
        (plane.getRoofFlags() & kFriezeReturnPlane) != 0 && (plane.getRoofFlags() & Roof::kLevelSoffits) != 0;

    const int32_t n = outline.numEdges();
    std::vector<Wall*> walls(size_t(std::max(n, 0)), nullptr);
    // First pass: the edges over walls move onto the walls' faces.
    for (int32_t k = 0; k < n; ++k) {
        Line& edge = outline.getLine(k);
        edge.setLineFlags(uint8_t(edge.getLineFlags() & ~kFriezeWallMark));
        if (!keepsLevelNeighbours &&
            (rf_levelEdge(outline.getLine((k + n - 1) % n)) || rf_levelEdge(outline.getLine((k + 1) % n)))) {
            continue;
        }
        bool outside = false;
        Wall* wall = outline.findWallUnderEdge(k, 0.0, edge.getLength(), document, plane, &outside, 0.5 * u);
        if (wall == nullptr || wall->isRailing() || wall->isCurved()) {
            continue;
        }
        const Vector2 w = wall->getReferenceLine().getDirection(STARTV);
        const int16_t side = rf_sameWay(edge.getDirection(STARTV), w, 0.0001) ? 1 : 0;
        const double o = wall->getLayerLineOffset(side, kFriezeWallFace, 0);
        const double s = rf_sideOfWall(*wall, edge.getPvector().getMidPoint());
        outline.offsetEdge(k, std::fabs(o - s));
        walls[size_t(k)] = wall;
    }
    // Second pass: each edge over a wall, its ends trimmed to the corners of
    // the walls, gets a frieze from one end to the other.
    for (int32_t k = 0; k < n; ++k) {
        Wall* wall = walls[size_t(k)];
        const Line& edge = outline.getLine(k);
        if (wall == nullptr || dynamic_cast<const roofEd*>(edge.getUtility()) == nullptr) {
            continue;
        }
        const Vector2 w = wall->getReferenceLine().getDirection(STARTV);
        const int16_t side = rf_sameWay(edge.getDirection(STARTV), w, 0.0001) ? 1 : 0;
        const double faceOffset = wall->getLayerLineOffset(side, kFriezeWallFace, 0);
        const Location2 j = rf_trimToCorner(*wall, edge, edge.getStart(), faceOffset);
        const Location2 m = rf_trimToCorner(*wall, edge, edge.getEndPoint(ENDV), faceOffset);
        if (j.distanceTo(m) < 1e-9) {
            continue;
        }
        auto* frieze = new ExtrusionPolyLine3D(model);
        frieze->setGenerated(true);
        // Along the underside from J to M, kept from M back to J.
        frieze->setFromPoints({{m.x, m.y, underside(m)}, {j.x, j.y, underside(j)}});
        made.push_back(frieze);
        home->addObject(frieze, -1, 1);
    }
}
