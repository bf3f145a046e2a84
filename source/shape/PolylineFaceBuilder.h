#pragma once
// The face of a plan polyline (its outer loop, then its hole loops) lying
// on a surface; the wires come from SurfaceWireBuilder. A null polyline
// leaves the face without wires. Kernel failures pass to the caller.
#include <BRep_Builder.hxx>
#include <TopoDS_Face.hxx>

class Surface;
class polyLine;

class PolylineFaceBuilder {
public:
    PolylineFaceBuilder(const polyLine* polyline, const Surface& surface);

    const TopoDS_Face& getFace() const { return mFace; }

private:
    const polyLine* mPolyline;
    const Surface* mSurface;
    BRep_Builder mBuilder;
    TopoDS_Face mFace;
};
