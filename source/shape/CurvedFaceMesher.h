#pragma once
// Meshes shapes with cylindrical faces so that the mesh lines up with an
// angular grid: each edge of a cylindrical face gets a node wherever it
// crosses a grid line u = k step of the face's parameters (and wherever its
// chord would stray farther than the deflection), the cylindrical faces
// are meshed by the angle alone, and the library mesher finishes the rest
// reusing those edge nodes, so that neighbouring faces share the points of
// their common edges.
#include <Geom2d_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <vector>

// A face an edge is sampled for, with the angular step of its grid.
struct MeshFaceRecord {
    TopoDS_Face face;
    double step = 0.0;
};

class CurvedFaceMesher {
public:
    // The shape is not owned; it must outlive the mesher.
    CurvedFaceMesher(const TopoDS_Shape& shape, double deflection);

    // Samples the edges of cylindrical faces, meshes those faces by the
    // angle alone, then meshes the whole shape with the library mesher.
    void run(double angle);

    // The parameters of the edge's 3D curve at which it needs nodes: its
    // ends, the grid crossings of its parameter curves on the cylindrical
    // faces among the records, and points where a chord would stray
    // farther than the deflection; in the edge's direction.
    void sampleEdge(const TopoDS_Edge& edge, const std::vector<MeshFaceRecord>& faces,
                    std::vector<double>& params) const;

private:
    struct EdgePolygon {
        TopoDS_Edge edge;
        Handle(Poly_PolygonOnTriangulation) polygon;
    };

    const TopoDS_Shape* mShape;
    double mDeflection;
    std::vector<gp_Pnt> mNodes;
    std::vector<gp_Pnt2d> mUvNodes;
    std::vector<EdgePolygon> mEdgePolygons;

    void meshEdges(double angle);
    void sampleEdgeOnFaces(const TopoDS_Edge& edge, const std::vector<MeshFaceRecord>& faces);
    void addEdgeNodes(const TopoDS_Edge& edge, const TopoDS_Face& face, const Handle(Geom2d_Curve)& curve,
                      const std::vector<double>& params);
    void meshCylindricalFaces(double angle);
};

// A cylinder, or a circle extruded along a line, also behind rectangular
// trims.
bool isCylindricalSurface(const Handle(Geom_Surface)& surface);
// The basis of a trimmed curve, else the curve itself.
Handle(Geom2d_Curve) basisCurve2d(const Handle(Geom2d_Curve)& curve);
// The parameters in [a, b] (or [b, a]) where the parameter curve crosses
// the lines u = k step, ordered from a towards b.
std::vector<double> gridCrossings(const Handle(Geom2d_Curve)& curve, double a, double b, double step);
// Edge polygons of deflection 0 pointing into a node carrier of the nodes
// (1-based indices).
Handle(Poly_PolygonOnTriangulation) makePolygonOnTriangulation(const std::vector<int>& nodes,
                                                               const std::vector<double>& params);
Handle(Poly_Triangulation) makeTriangulation(const std::vector<gp_Pnt>& nodes, const std::vector<gp_Pnt2d>& uvNodes);

// Gives an edge that only has a curve on the surface its 3D curve: a line
// or a circle where the parameter line allows, else an approximation.
// Raises StdFail_NotDone when no curve could be built.
void buildEdgeCurve3d(const TopoDS_Edge& edge, const Handle(Geom_Surface)& surface);
