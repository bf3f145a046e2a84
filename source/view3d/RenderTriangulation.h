#pragma once
// Polygons sent as triangles: a polygon of four or more vertices is cut into
// triangles in its texture plane, and every triangle whose edges are longer
// than the window's largest triangle is halved until none is, so that the
// light of point and spot lights shades large faces smoothly.
#include <cstdint>
#include <vector>

#include "view3d/RenderContextScope.h"

// Where the vertices go: OpenGL in a window, a list in tests.
class RenderVertexSink {
public:
    virtual ~RenderVertexSink() = default;
    // A primitive starts: triangles, or one polygon.
    virtual void begin(bool triangles) = 0;
    // One vertex; withTexCoords says whether its (u, v) are sent too.
    virtual void vertex(const RenderVertex& vertex, bool withTexCoords) = 0;
    virtual void end() = 0;
};

struct TriangleSettings {
    float maxTriangleSize = 60.0f; // the longest edge in inches
    double unitInch = 1.0;         // the document's inch
    bool texCoords = false;        // texture coordinates are sent with the vertices
    bool wireFrame = false;        // whole polygons send no vertices
};

// Sends P, Q, R subdivided at the midpoints of edges longer than the limit;
// the number of triangles sent, 0 for a degenerate triangle.
uint32_t drawSubdividedTriangle(RenderVertexSink& sink, const TriangleSettings& settings, const RenderVertex& p,
                                const RenderVertex& q, const RenderVertex& r);
// Vertices 0, 1, 2 then 2, 3, 0, each subdivided.
uint32_t drawSubdividedQuad(RenderVertexSink& sink, const TriangleSettings& settings, const RenderVertex* vertices);
// Cuts the polygon at its lowest-u vertex step by step; the triangles cut
// off, or 0 when a step failed.
int32_t drawTriangulated(RenderVertexSink& sink, const TriangleSettings& settings, const RenderVertex* vertices,
                         int32_t count);
// One polygon: whole (as one polygon, or one triangle) or as triangles; the
// count of triangles (1 for a whole polygon) through count. False when
// nothing was counted.
bool emitPolygon(RenderVertexSink& sink, const TriangleSettings& settings, const RenderVertex* vertices, int32_t n,
                 bool triangulate, uint32_t* count = nullptr);
