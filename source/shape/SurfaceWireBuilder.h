#pragma once
// One closed loop of a plan polyline lying on a surface, as a kernel wire
// whose edges carry their parameter curves on the surface and their 3D
// curves. Edge i of the loop runs from vertex i to vertex i + 1; the wire
// runs the other way round (each edge from vertex i + 1 to vertex i, the
// last edge first), following the parameter curves, which run from a plan
// edge's end to its start. An edge of no length in the surface's
// parameters is kept in the edge list, marked degenerate, and left out of
// the wire; its ends share one vertex. Kernel failures pass to the caller.
#include <BRep_Builder.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>

#include <deque>
#include <vector>

class Line;
class Surface;
class polyLine;

class SurfaceWireBuilder {
public:
    SurfaceWireBuilder(const polyLine& loop, const Surface& surface);

    const TopoDS_Wire& getWire() const { return mWire; }
    // Edge i of the loop, degenerate ones included.
    const std::vector<TopoDS_Edge>& getEdges() const { return mEdges; }
    const std::deque<bool>& getDegenerate() const { return mDegenerate; }

private:
    const polyLine* mPolyline;
    BRep_Builder mBuilder;
    const Surface* mSurface;
    std::deque<bool> mDegenerate;
    TopoDS_Wire mWire;
    std::vector<TopoDS_Edge> mEdges;
};
