/*
 * Draws the shaft, then two head strokes from its end point, all under one scoped pen that is
 * released on return.
 */
#include "draw/ArrowLine.h"

#include <cmath>
#include <optional>

#include "draw/drawingContext.h"
#include "foundation/rgbColor.h"

void drawArrowLine(drawingContext& context, const Location2& from, const Location2& to, double headLength,
                   const rgbColor& colour)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    // A line without length has no direction to divide by; the negated test also turns away NaN.
    if (!(length > 0.0)) {
        return;
    }
    // Feedback keeps the pen it draws with; a plain drawing takes the colour.
    std::optional<drawingContext::penSelector> pen;
    if (!context.isSingleColorMode()) {
        pen.emplace(context, host::PenStyle::Solid, 0, colour);
    }
    context.drawLine(from, to);
    const double ux = dx / length;
    const double uy = dy / length;
    const double c = std::cos(M_PI / 6.0);
    const double s = std::sin(M_PI / 6.0);
    for (const double sign : {1.0, -1.0}) {
        // The back direction turned 30 degrees each way.
        const double bx = -ux * c - sign * -uy * s;
        // For a line along +x ending at (100, 0) with headLength 10, the strokes end at about
        // (91.34, -5) and (91.34, 5).
        const double by = -uy * c + sign * -ux * s;
        context.drawLine(to, Location2(to.x + bx * headLength, to.y + by * headLength));
    }
}
