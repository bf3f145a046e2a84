#pragma once
// A closed solid from eight corners: a box whose twelve edges are straight
// and whose six sides may be skewed, collapsed or bent. Corners 0 to 3 form
// one quadrilateral (0-1-3-2 around), corners 4 to 7 the opposite one,
// corner k + 4 across from corner k. Corners with exactly the same
// coordinates share one vertex, so wedges and pyramids come out valid; a
// side whose corners do not lie in one plane is split into two triangles.
// Every face is planar and every edge a line with an exact parameter curve.
// Kernel failures pass to the caller as Standard_Failure.
#include <BRep_Builder.hxx>
#include <gp_Ax3.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>

#include <array>

#include "foundation/Location3.h"

class HexahedronBuilder {
public:
    explicit HexahedronBuilder(const std::array<Location3, 8>& corners);

    const TopoDS_Solid& getSolid() const { return mSolid; }

private:
    std::array<Location3, 8> mCorners;
    // For each corner the largest earlier index at the same place, else
    // its own.
    std::array<int, 8> mAlias{};
    BRep_Builder mBuilder;
    std::array<TopoDS_Vertex, 8> mVertices;
    // 0 to 11 the box's edges, 12 + k edge k run backwards; null when both
    // ends coincide.
    std::array<TopoDS_Edge, 24> mEdges;
    TopoDS_Shell mShell;
    TopoDS_Solid mSolid;

    TopoDS_Edge makeStraightEdge(int from, int to);
    void addSide(int e0, int e1, int e2, int e3);
    void addTriangle(const TopoDS_Edge& f1, const TopoDS_Edge& f2, const TopoDS_Edge& third, const Location3& f,
                     const Location3& g, const Location3& k);
    void addPlanarFace(const gp_Ax3& frame, const TopoDS_Edge* const* edges, int count);
    const Location3& cornerAt(int edge, bool end) const;
    // The corners an entry of the edge list (12 + k backwards) runs between.
    static int startCorner(int edge);
    static int endCorner(int edge);
};
