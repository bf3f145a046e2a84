#include "foundation/drawTextAlongLine.h"

#include <cmath>

#include "draw/drawingContext.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"
#include "foundation/rgbColor.h"
#include "foundation/transform.h"
#include "text/fontClass.h"
#include "text/fontObj.h"

void drawTextAlongLine(drawingContext& context, const pvector& line, double distance, double offset,
                       const std::string& text, double height, const rgbColor& colour)
{
    if (text.empty() || !(height > 0.0)) {
        return;
    }
    const Vector2& d = line.getVector();
    const Location2& start = line.getStart();
    const Location2 at(start.x + d.dx * distance - d.dy * offset, start.y + d.dy * distance + d.dx * offset);
    double angle = std::atan2(d.dy, d.dx) * 180.0 / M_PI;
    if (angle > 90.0 + 1e-9 || angle <= -90.0 + 1e-9) {
        angle += 180.0;
    }
    angle += context.getTransform().getTransform().getRotationDegrees();
    angle = std::fmod(angle, 360.0);
    if (angle < 0.0) {
        angle += 360.0;
    }
    const fontObj font;
    const fontClass style(context, font, 0, colour, 0, angle, height);
    textRecord record;
    record.position = at;
    record.text = text;
    record.size = height;
    record.alignment = 1;
    context.drawText(record);
}
