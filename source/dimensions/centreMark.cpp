#include "dimensions/centreMark.h"

#include "draw/drawingContext.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"

double dimensionMarkSize()
{
    return 2.5 * gRoundUnitsPerInch;
}

void drawCentreMark(drawingContext& context, double x, double y, double size)
{
    const double arm = size * dimensionMarkSize();
    context.drawStyledLine(Location2(x - arm, y), Location2(x + arm, y));
    context.drawStyledLine(Location2(x, y - arm), Location2(x, y + arm));
}
