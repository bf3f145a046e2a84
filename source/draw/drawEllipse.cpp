/*
 * Draws an ellipse as a chain of straight segments, with the filled polygon put down first so that
 * the outline stays visible over it.
 */
#include "draw/drawEllipse.h"

#include <vector>

#include "cad/FillPainter.h"
#include "cad/ovalCircle.h"
#include "draw/drawingContext.h"

void drawEllipse(drawingContext& context, const EllipseC& ellipse)
{
    std::vector<Location2> points;
    ellipse.getOutlinePoints(points, 100);
    // Fewer than two points make no segment.
    if (points.size() < 2) {
        return;
    }
    if (!context.isSingleColorMode() && !context.suppressFills() && ellipse.getFill().getPattern() != 0) {
        fillPolygonVectorWithStyle(context, points, ellipse.getFill());
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        context.drawStyledLine(points[i], points[i + 1]);
    }
}
