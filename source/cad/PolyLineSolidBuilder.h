#pragma once
// The closed solid bounded by a polygon lying on one surface and a polygon
// of the same number of vertices lying on another: the two polygons' faces
// (with their holes) and, between each pair of corresponding edges, one
// side face. Polygons
// are given in the (u, v) parameters of their surfaces; on curved surfaces
// (a curved wall's cylinders) each edge runs straight in those parameters
// and a side face between edges that do not lie in one plane is ruled.
// Kernel failures are thrown as Standard_Failure for the caller to catch.
#include <Geom_Surface.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

#include "foundation/Location2.h"

class polyLine;

class PolyLineSolidBuilder {
public:
    PolyLineSolidBuilder(const polyLine& polygonA, const polyLine& polygonB, const Handle(Geom_Surface)& surfaceA,
                         const Handle(Geom_Surface)& surfaceB);
    PolyLineSolidBuilder(const std::vector<Location2>& polygonA, const std::vector<Location2>& polygonB,
                         const Handle(Geom_Surface)& surfaceA, const Handle(Geom_Surface)& surfaceB);
    // Polygons with holes: the outer loop first, each loop of A matching
    // the loop of B at its place.
    PolyLineSolidBuilder(const std::vector<std::vector<Location2>>& loopsA,
                         const std::vector<std::vector<Location2>>& loopsB, const Handle(Geom_Surface)& surfaceA,
                         const Handle(Geom_Surface)& surfaceB);

    // The solid; a null shape when the polygons bound nothing.
    const TopoDS_Shape& getShape() const { return mShape; }

private:
    TopoDS_Shape mShape;

    void build(const std::vector<std::vector<Location2>>& a, const std::vector<std::vector<Location2>>& b,
               const Handle(Geom_Surface)& sa, const Handle(Geom_Surface)& sb);
    void buildOnCurvedSurfaces(const std::vector<std::vector<Location2>>& a,
                               const std::vector<std::vector<Location2>>& b, const Handle(Geom_Surface)& sa,
                               const Handle(Geom_Surface)& sb);
};

// The face bounded by loops (the outer one first, then its holes) given in
// the (u, v) parameters of a surface, looking the way the surface's normal
// (du x dv) does: planar on a plane, on a curved surface with edges running
// straight in its parameters; a null face when the outer loop has fewer
// than three edges. Kernel failures are thrown as Standard_Failure.
TopoDS_Face makePlanarFaceOnSurface(const std::vector<std::vector<Location2>>& loops,
                                    const Handle(Geom_Surface)& surface);

// Twice the signed area a loop of points encloses (positive counter-clockwise).
double doubledLoopArea(const std::vector<Location2>& loop);
