#include "shape/HexahedronBuilder.h"

#include <BRep_Tool.hxx>
#include <ElSLib.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <StdFail_NotDone.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>

#include <cmath>

namespace {

// The box's edges as (from corner, to corner).
constexpr int kHexEdgeEnds[12][2] = {{0, 1}, {0, 2}, {2, 3}, {1, 3}, {4, 5}, {4, 6},
                                     {6, 7}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
// Each side as four edges in loop order; 12 + k is edge k backwards.
constexpr int kHexSideEdges[6][4] = {{12, 1, 2, 15},  {4, 7, 18, 17}, {0, 9, 16, 20},
                                     {13, 8, 5, 22}, {14, 10, 6, 23}, {3, 11, 19, 21}};
constexpr double kHexTolerance = 1e-7;

bool sameHexCorner(const Location3& a, const Location3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

gp_Pnt hexPnt(const Location3& p)
{
    return {p.x, p.y, p.z};
}

gp_Dir hexUnitFrom(const Location3& a, const Location3& b)
{
    return {b.x - a.x, b.y - a.y, b.z - a.z};
}

// Gives a straight edge its exact parameter curve on the plane.
void addLineOnPlane(BRep_Builder& builder, const TopoDS_Edge& edge, const Handle(Geom_Plane)& plane)
{
    TopLoc_Location location;
    double first = 0.0;
    double last = 0.0;
    const Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(BRep_Tool::Curve(edge, location, first, last));
    if (line.IsNull()) {
        throw StdFail_NotDone("Unexpected curve.");
    }
    double cu = 0.0;
    double cv = 0.0;
    const gp_Pnt origin = line->Lin().Location();
    ElSLib::Parameters(plane->Pln(), origin, cu, cv);
    gp_Pnt p;
    gp_Vec d1u;
    gp_Vec d1v;
    plane->D1(cu, cv, p, d1u, d1v);
    const gp_Vec direction(line->Lin().Direction());
    const Handle(Geom2d_Line) curve =
        new Geom2d_Line(gp_Pnt2d(cu, cv), gp_Dir2d(direction.Dot(gp_Vec(gp_Dir(d1u))), direction.Dot(gp_Vec(gp_Dir(d1v)))));
    builder.UpdateEdge(edge, curve, plane, TopLoc_Location(), kHexTolerance);
    builder.Range(edge, plane, TopLoc_Location(), first, last);
    BRep_Tool::SetUVPoints(edge, plane, TopLoc_Location(), curve->Value(first), curve->Value(last));
}

} // namespace

HexahedronBuilder::HexahedronBuilder(const std::array<Location3, 8>& corners) : mCorners(corners)
{
    for (int i = 0; i < 8; ++i) {
        mAlias[size_t(i)] = i;
        for (int j = i - 1; j >= 0; --j) {
            if (sameHexCorner(mCorners[size_t(j)], mCorners[size_t(i)])) {
                mAlias[size_t(i)] = j;
                break;
            }
        }
    }
    for (int i = 0; i < 8; ++i) {
        if (mAlias[size_t(i)] == i) {
            mBuilder.MakeVertex(mVertices[size_t(i)], hexPnt(mCorners[size_t(i)]), kHexTolerance);
        } else {
            mVertices[size_t(i)] = mVertices[size_t(mAlias[size_t(i)])];
        }
    }
    for (int k = 0; k < 12; ++k) {
        mEdges[size_t(k)] = makeStraightEdge(kHexEdgeEnds[k][0], kHexEdgeEnds[k][1]);
        if (!mEdges[size_t(k)].IsNull()) {
            mEdges[size_t(12 + k)] = TopoDS::Edge(mEdges[size_t(k)].Reversed());
        }
    }
    mBuilder.MakeShell(mShell);
    for (const auto& side : kHexSideEdges) {
        addSide(side[0], side[1], side[2], side[3]);
    }
    mBuilder.MakeSolid(mSolid);
    mBuilder.Add(mSolid, mShell);
}

TopoDS_Edge HexahedronBuilder::makeStraightEdge(int from, int to)
{
    const Location3& a = mCorners[size_t(from)];
    const Location3& b = mCorners[size_t(to)];
    TopoDS_Edge edge;
    if (sameHexCorner(a, b)) {
        return edge;
    }
    mBuilder.MakeEdge(edge);
    mBuilder.Add(edge, mVertices[size_t(from)].Oriented(TopAbs_FORWARD));
    mBuilder.Add(edge, mVertices[size_t(to)].Oriented(TopAbs_REVERSED));
    mBuilder.UpdateEdge(edge, new Geom_Line(hexPnt(a), hexUnitFrom(a, b)), 0.0);
    mBuilder.Range(edge, 0.0, a.distanceTo(b));
    return edge;
}

void HexahedronBuilder::addSide(int e0, int e1, int e2, int e3)
{
    // e0 runs from A to B, e1 from B to C, e2 from C to D, e3 from D to A.
    const Location3& a = cornerAt(e0, false);
    const Location3& b = cornerAt(e0, true);
    const Location3& c = cornerAt(e2, false);
    const Location3& d = cornerAt(e2, true);
    const TopoDS_Edge& edge0 = mEdges[size_t(e0)];
    const TopoDS_Edge& edge1 = mEdges[size_t(e1)];
    const TopoDS_Edge& edge2 = mEdges[size_t(e2)];
    const TopoDS_Edge& edge3 = mEdges[size_t(e3)];
    if (sameHexCorner(a, b)) {
        addTriangle(edge1, edge2, edge3, b, c, d);
    } else if (sameHexCorner(b, c)) {
        addTriangle(edge0, edge2, edge3, a, b, d);
    } else if (sameHexCorner(c, d)) {
        addTriangle(edge0, edge1, edge3, a, b, c);
    } else if (sameHexCorner(d, a)) {
        addTriangle(edge0, edge1, edge2, a, b, c);
    } else if (std::fabs(b.difference(a).dot(c.difference(a).cross(d.difference(a)))) > kHexTolerance) {
        // Not flat: two triangles either side of the diagonal from B to D.
        const TopoDS_Edge diagonal = makeStraightEdge(endCorner(e0), endCorner(e2));
        const TopoDS_Edge reversed = TopoDS::Edge(diagonal.Reversed());
        addTriangle(edge3, edge0, diagonal, d, a, b);
        addTriangle(edge1, edge2, reversed, b, c, d);
    } else {
        const gp_Dir x = hexUnitFrom(a, b);
        const TopoDS_Edge* edges[4] = {&edge0, &edge1, &edge2, &edge3};
        addPlanarFace(gp_Ax3(hexPnt(a), x.Crossed(hexUnitFrom(a, d)), x), edges, 4);
    }
}

void HexahedronBuilder::addTriangle(const TopoDS_Edge& f1, const TopoDS_Edge& f2, const TopoDS_Edge& third,
                                    const Location3& f, const Location3& g, const Location3& k)
{
    // f1 runs from F to G and f2 from G to K: the plane's normal follows
    // that turn.
    const gp_Dir x = hexUnitFrom(g, k);
    const TopoDS_Edge* edges[3] = {&f1, &f2, &third};
    addPlanarFace(gp_Ax3(hexPnt(f), x.Crossed(hexUnitFrom(g, f)), x), edges, 3);
}

void HexahedronBuilder::addPlanarFace(const gp_Ax3& frame, const TopoDS_Edge* const* edges, int count)
{
    const Handle(Geom_Plane) plane = new Geom_Plane(frame);
    TopoDS_Face face;
    mBuilder.MakeFace(face, plane, kHexTolerance);
    TopoDS_Wire wire;
    mBuilder.MakeWire(wire);
    for (int i = 0; i < count; ++i) {
        mBuilder.Add(wire, *edges[i]);
        addLineOnPlane(mBuilder, *edges[i], plane);
    }
    mBuilder.Add(face, wire);
    face.TShape()->Checked(true);
    mBuilder.Add(mShell, face);
}

const Location3& HexahedronBuilder::cornerAt(int edge, bool end) const
{
    return mCorners[size_t(end ? endCorner(edge) : startCorner(edge))];
}

int HexahedronBuilder::startCorner(int edge)
{
    return edge >= 12 ? kHexEdgeEnds[edge - 12][1] : kHexEdgeEnds[edge][0];
}

int HexahedronBuilder::endCorner(int edge)
{
    return edge >= 12 ? kHexEdgeEnds[edge - 12][0] : kHexEdgeEnds[edge][1];
}
