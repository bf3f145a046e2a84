#pragma once
// A face bounded by polygon loops lying on a surface: the outer loop first,
// then its holes, each given in the surface's (u, v) parameters. The face
// looks the way the surface's normal does: a plane's, or a curved wall's
// cylinder with its edges running straight in its parameters. Kernel
// failures are thrown as Standard_Failure for the caller to catch.
#include <TopoDS_Face.hxx>

#include <vector>

#include "cad/PolyLineSolidBuilder.h"
#include "foundation/Location2.h"

class SurfaceFaceBuilder {
public:
    SurfaceFaceBuilder(const std::vector<std::vector<Location2>>& loops, const Handle(Geom_Surface)& surface)
        : mFace(makePlanarFaceOnSurface(loops, surface))
    {
    }

    // The face; null when the outer loop bounds nothing.
    const TopoDS_Face& getFace() const { return mFace; }

private:
    TopoDS_Face mFace;
};
