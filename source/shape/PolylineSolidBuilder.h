#pragma once
// The closed solid between a bottom plan polyline on one surface and a top
// one on another: the bottom face (reversed, so that it looks out), the top
// face, and between each pair of corresponding edges of loops with as many
// edges one side face, planar, cylindrical or ruled as the edges allow.
// Loops are paired in order (outer loops, then holes); loops left over on
// the longer side are ignored, and a pair of loops with different edge
// counts gives its two wires alone. Kernel failures pass to the caller.
#include <BRep_Builder.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>

#include <vector>

class Surface;
class polyLine;

class PolylineSolidBuilder {
public:
    PolylineSolidBuilder(const polyLine& bottom, const polyLine& top, const Surface& bottomSurface,
                         const Surface& topSurface);

    const TopoDS_Solid& getSolid() const { return mSolid; }

private:
    const polyLine* mBottom;
    const polyLine* mTop;
    const Surface* mBottomSurface;
    const Surface* mTopSurface;
    BRep_Builder mBuilder;
    TopoDS_Shell mShell;
    TopoDS_Solid mSolid;

    void loftLoops(const polyLine& bottom, const polyLine& top, std::vector<TopoDS_Wire>& bottomWires,
                   std::vector<TopoDS_Wire>& topWires);
    void addSideFace(const TopoDS_Edge& edge1, const TopoDS_Edge& edge2, const TopoDS_Edge& sideA,
                     const TopoDS_Edge& sideB);
};
