#include "cad/FillPainter.h"

#include "draw/drawingContext.h"
#include "foundation/Units.h"
#include "model/fillStyle.h"

void fillPolygonVectorWithStyle(drawingContext& context, const std::vector<Location2>& points, const fillStyle& fill)
{
    if (fill.getPattern() == 0) {
        return;
    }
    rgbColor colour = fill.getColor(context.getBackgroundColor());
    if ((fill.getFlags() & fillStyle::kBackgroundColor) == 0 && fill.getStoredColor().isByLayer()) {
        colour = context.getColor();
    }
    // A solid fill paints with a brush of the colour, a pattern draws its
    // lines with a pen of it; both are put back afterwards.
    const drawingContext::brushSelector brush(context, colour);
    const drawingContext::penSelector pen(context, host::PenStyle::Solid, 0, colour);
    context.fillPolygon(points, fill.getPattern(), double(fill.getSpacing()) * gFineIncrement, double(fill.getAngle()),
                        colour, 0.0, 0.0, uint8_t(fill.getFlags() & fillStyle::kFlag0));
}
