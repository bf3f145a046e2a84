#pragma once
// A chain of polyline edges painted as one polygon: selection highlights of
// outlines and of the faces of solids.
#include <vector>

#include "foundation/Location2.h"
#include "foundation/rgbColor.h"

class Line;
class drawingContext;

// The polygon's points: every edge from its start to its end (an arc at
// 7.5 degree steps, at most 48 points an edge), each edge after the first
// without its last point.
std::vector<Location2> edgeChainPoints(const std::vector<const Line*>& edges);
// The polygon of the chain with the context's current brush and pen.
void drawEdgeChainPolygon(drawingContext& context, const std::vector<const Line*>& edges);
// The polygon of the chain with a brush in the fill colour and a solid pen
// of width 0 in the pen colour (both made exclusive-or colours while edit
// feedback is drawn that way).
void fillEdgesInColor(drawingContext& context, const std::vector<const Line*>& edges, const rgbColor& fillColour,
                      const rgbColor& penColour);
