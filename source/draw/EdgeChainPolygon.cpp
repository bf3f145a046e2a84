/*
 * Joins the points of a chain of edges, straight or curved, into one polygon for outlining or
 * filling. The edges must be in order and each begin where the one before ends, since nothing here
 * sorts or checks them.
 */
#include "draw/EdgeChainPolygon.h"

#include <algorithm>

#include "cad/Line.h"
#include "cad/polyLineSegments.h"
#include "draw/drawingContext.h"

std::vector<Location2> edgeChainPoints(const std::vector<const Line*>& edges)
{
    std::vector<Location2> points;
    Location2 buffer[kArcPointRoom];
    for (size_t i = 0; i < edges.size(); ++i) {
        const int32_t count = arcPoints(*edges[i], buffer, kArcPointRoom);
        // Every edge after the first leaves its end to the next edge's start.
        const int32_t used = i == 0 ? count : count - 1;
        // Four edges of two points each give 2 + 1 + 1 + 1 = 5 points. An edge yielding none would
        // make the count -1, hence the floor of zero.
        points.insert(points.end(), buffer, buffer + std::max(used, 0));
    }
    return points;
}

void drawEdgeChainPolygon(drawingContext& context, const std::vector<const Line*>& edges)
{
    context.drawPolygon(edgeChainPoints(edges));
}

void fillEdgesInColor(drawingContext& context, const std::vector<const Line*>& edges, const rgbColor& fillColour,
                      const rgbColor& penColour)
{
    // The callee takes the pen colour before the fill colour, the reverse of this function's
    // order.
    context.fillPolygonSolid(edgeChainPoints(edges), penColour, fillColour);
}
