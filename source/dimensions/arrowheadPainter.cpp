#include "dimensions/arrowheadPainter.h"

#include <cmath>
#include <optional>

#include "dimensions/arrowStyles.h"
#include "draw/drawingContext.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"

namespace {

// Half the opening angle of an arrowhead.
constexpr double kHalfOpening = 0.2617993877991494; // 15 degrees

} // namespace

bool arrowheadPainter::isKnownKind(int kind)
{
    return kind >= 1 && kind <= arrowStyles::kLastArrowStyle;
}

bool arrowheadPainter::isDrawnInSquare(int)
{
    return true;
}

void arrowheadPainter::draw(drawingContext& context, int16_t, double size, const rgbColor& colour,
                            const Location2& tip, const Vector2& direction)
{
    PenValues pen;
    if (const std::optional<PenValues> current = context.getCurrentPen()) {
        pen = *current;
    }
    pen.colour = colour;
    drawingContext::PenSelector selector(context, pen);
    for (const double turn : {kHalfOpening, -kHalfOpening}) {
        Vector2 back(-direction.dx, -direction.dy, 1.0);
        back.rotate(turn);
        context.drawLine(tip, Location2(tip.x + back.dx * size, tip.y + back.dy * size));
    }
}
