// Splitting a face along another face's plane, clipping a face by planes,
// and cutting a face whose outline crosses itself into simple faces.
#include "view3d/FaceClip.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "cad/polyLineSplit.h"
#include "foundation/pvector.h"
#include "view3d/Face.h"
#include "view3d/FacePlaneCut.h"
#include "view3d/FaceSplit.h"
#include "view3d/plan3D.h"

namespace {

// The edge mark that carries a face edge's hidden state through the
// polyline split.
constexpr uint8_t kHiddenEdgeMark = Line::kLineFlag0;

// The least length of a clipping plane's normal.
constexpr double kLeastPlaneNormal = 2.220446049250313e-16;

Location3 offsetBy3(const Location3& a, const Location3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// The fields a piece takes from the face it was cut from.
void copyCutFields(const Face& from, Face& piece)
{
    piece.mFloor = from.mFloor;
    for (int i = Face::kViewPiece; i <= Face::kPickBothSides - 1; ++i) {
        piece.setFlag(i, from.getFlag(i));
    }
    piece.mProjectionStamp = from.mProjectionStamp;
    piece.mObjectNumber = from.mObjectNumber;
    piece.mMaterialPart = from.mMaterialPart;
    piece.setFlag(Face::kPickBothSides + 1, from.getFlag(Face::kPickBothSides + 1));
    for (int i = Face::kPatternProjected; i <= Face::kTextureValid; ++i) {
        piece.setFlag(i, from.getFlag(i));
    }
}

// Sets the first entry of the list that holds the face to null.
void clearFirstEntry(std::vector<Face*>& list, const Face* face)
{
    const auto found = std::find(list.begin(), list.end(), face);
    if (found != list.end()) {
        *found = nullptr;
    }
}

} // namespace

Face* Face::splitByFace(const Face& other, Face** second, int32_t* side, uint32_t flags) const
{
    if (second != nullptr) {
        *second = nullptr;
    }
    const Vector3& n = other.getNormal();
    const Location3 normal(n.dx * n.length, n.dy * n.length, n.dz * n.length);
    double sum = 0.0;
    if (other.getVertexCount() > 0) {
        const Location3& origin = other.getVertices().front();
        for (const Location3& v : mVertices) {
            sum += normal.dot(v.difference(origin));
        }
    }
    if (side != nullptr) {
        *side = sum > 0.0 ? 1 : 0;
    }
    PlaneCrossing cut[kSplitCrossingCapacity];
    if (findPlaneCrossings(*this, other, cut, kSplitCrossingCapacity) != 2) {
        return nullptr;
    }
    const int16_t mode = (flags & 0x2) != 0 ? -2 : -1;
    Face* first = makeSubFace(*this, cut[1].vertex, cut[0].vertex, cut[1].point, cut[0].point, cut[0].kind != 0,
                              nullptr, mode, nullptr);
    if (first == nullptr) {
        return nullptr;
    }
    copyCutFields(*this, *first);
    if ((flags & 0x1) == 0 && second != nullptr) {
        Face* piece = makeSubFace(*this, cut[0].vertex, cut[1].vertex, cut[0].point, cut[1].point, cut[1].kind != 0,
                                  nullptr, mode, nullptr);
        if (piece != nullptr) {
            copyCutFields(*this, *piece);
        }
        *second = piece;
    }
    return first;
}

bool Face::clipByPlane(const FacePlane& plane)
{
    const double length = plane.normal.magnitude();
    if (length < kLeastPlaneNormal) {
        return false;
    }
    const Location3 unit = plane.normal.scaled(1.0 / length);
    // Two directions spanning the plane; the triangle's winding is chosen so
    // that its normal is the plane's.
    const Location3 u = unit.anyPerpendicular().normalized();
    const Location3 w = unit.cross(u);
    Face triangle(3);
    triangle.getVertices() = {plane.point, offsetBy3(plane.point, u), offsetBy3(plane.point, w)};
    triangle.updateBounds();
    const Vector3& made = triangle.getNormal();
    if (made.dx * unit.x + made.dy * unit.y + made.dz * unit.z < 0.0) {
        triangle.reverse();
    }
    triangle.updateBounds();
    // Turned against the plane's normal: the first piece of the split is then
    // the part on the side the plane's normal points to.
    triangle.reverse();
    triangle.updateBounds();
    int32_t side = 0;
    std::unique_ptr<Face> piece(splitByFace(triangle, nullptr, &side, 0x1));
    if (piece != nullptr) {
        assignVertices(*piece);
        updateBounds();
        return true;
    }
    return side == 0;
}

bool Face::clipByPlanes(const std::vector<FacePlane>& planes)
{
    for (const FacePlane& plane : planes) {
        if (!clipByPlane(plane)) {
            return false;
        }
    }
    return true;
}

bool decomposeSelfIntersectingFace(plan3D& model, Face* face)
{
    if (face == nullptr || face->getVertexCount() < 4) {
        return false;
    }
    const std::vector<Location3>& v = face->getVertices();
    const int32_t n = face->getVertexCount();
    // A frame in the face's plane: the first edge and the first later edge
    // that is clearly not parallel to it.
    const Location3 origin = v[0];
    const Location3 axis1 = v[1].difference(v[0]).normalized();
    // Without such an edge, the least parallel one (the last edge may run
    // along the first, which would leave no frame).
    int32_t chosen = -1;
    int32_t leastParallel = n - 2;
    double leastCosine = 2.0;
    for (int32_t i = 1; i <= n - 2; ++i) {
        const Location3 d = v[size_t(i + 1)].difference(v[size_t(i)]).normalized();
        const double cosine = std::fabs(d.dot(axis1));
        if (cosine < 0.7) {
            chosen = i;
            break;
        }
        if (cosine < leastCosine) {
            leastCosine = cosine;
            leastParallel = i;
        }
    }
    if (chosen < 0) {
        chosen = leastParallel;
    }
    Location3 axis2 = v[size_t((chosen + 1) % n)].difference(v[size_t(chosen)]).normalized();
    axis2 = axis2.difference(axis1.scaled(axis2.dot(axis1))).normalized();
    std::vector<Location2> flat(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const Location3 d = v[size_t(i)].difference(origin);
        flat[size_t(i)] = {d.dot(axis1), d.dot(axis2)};
    }
    polyLineS outline;
    for (int32_t i = 0; i < n; ++i) {
        auto* edge = new Line(pvector(flat[size_t(i)], flat[size_t((i + 1) % n)]));
        if (face->isEdgeHidden(i)) {
            edge->setLineFlags(uint8_t(edge->getLineFlags() | kHiddenEdgeMark));
        }
        outline.appendEdge(edge);
    }
    outline.setClosed(true);
    outline.recalculate();
    bool reversed = false;
    if (outline.getSignedArea() < 0.0) {
        outline.reverse();
        outline.recalculate();
        reversed = true;
    }
    std::vector<polyLineS*> loops = splitAtAllCrossings(outline);
    std::vector<std::unique_ptr<polyLineS>> owned;
    for (polyLineS* loop : loops) {
        if (loop != &outline) {
            owned.emplace_back(loop);
        }
    }
    if (owned.size() <= 1) {
        return false;
    }
    for (const std::unique_ptr<polyLineS>& loop : owned) {
        // Every piece keeps the face's orientation, also a loop that the
        // crossing turned round.
        if (loop->getSignedArea() < 0.0) {
            loop->reverse();
            loop->recalculate();
        }
        std::vector<Location3> points;
        std::vector<uint8_t> drawn;
        for (int32_t e = 0; e < loop->numEdges(); ++e) {
            if (loop->isEdgeSlotEmpty(e)) {
                continue;
            }
            const Line& edge = loop->getLine(e);
            const Location2& p = edge.getStart();
            points.push_back(offsetBy3(origin, offsetBy3(axis1.scaled(p.x), axis2.scaled(p.y))));
            drawn.push_back((edge.getLineFlags() & kHiddenEdgeMark) != 0 ? 0 : 1);
        }
        if (points.size() < 3) {
            continue;
        }
        Face* piece = model.addPolygonFace(points.data(), drawn.data(), int32_t(points.size()), reversed,
                                           face->mObjectNumber, face->mKind, face->mPartIndex, face->getOwner(), false);
        if (piece == nullptr) {
            continue;
        }
        piece->copyAttributes(*face);
        piece->setFlag(Face::kPickBothSides + 1, face->getFlag(Face::kPickBothSides + 1));
        for (int i = Face::kPatternProjected; i <= Face::kTextureValid; ++i) {
            piece->setFlag(i, face->getFlag(i));
        }
    }
    if (model.isBuilding()) {
        clearFirstEntry(model.getBuildList(), face);
    }
    // The model's list owns the face; one it does not hold is deleted here.
    bool held = false;
    for (std::unique_ptr<Face>& entry : model.getFaces()) {
        if (entry.get() == face) {
            entry.reset();
            held = true;
            break;
        }
    }
    if (!held) {
        delete face;
    }
    return true;
}
