// A text object drawn as one line in the default font.
#include <cmath>

#include "text/FontMetricsCache.h"
#include "draw/drawingContext.h"
#include "text/fontClass.h"
#include "text/fontObj.h"
#include "text/textObj.h"

double textObj::getReadingAngleDegrees() const
{
    // Labels run along their direction turned a quarter back, so that the
    // (0, -1) direction of room labels reads left to right.
    double degrees = mDirection * 180.0 / M_PI + 90.0;
    while (degrees < 0.0) {
        degrees += 360.0;
    }
    while (degrees >= 360.0) {
        degrees -= 360.0;
    }
    return degrees;
}

double textObj::getTextWidth() const
{
    fontObj font;
    font.setFaceName(getFontFace());
    const host::FontMetricsRecord& metrics = findFontMetrics(font);
    double width = 0.0;
    for (unsigned char c : getText()) {
        width += metrics.advance[c];
    }
    return width * mTextHeight;
}

void textObj::addExtentTo(double range[2]) const
{
    const double half = getTextWidth() / 2.0;
    const double angle = getReadingAngleDegrees() * M_PI / 180.0;
    const double reach = std::fabs(std::cos(angle)) * half + std::fabs(std::sin(angle)) * mTextHeight / 2.0;
    range[0] = std::min(range[0], mPosition.x - reach);
    range[1] = std::max(range[1], mPosition.x + reach);
}

void textObj::drawObject(drawingContext& context)
{
    if (getText().empty()) {
        return;
    }
    fontObj font;
    font.setFaceName(getFontFace());
    const fontClass style(context, font, 0, context.getColor(), 0, getReadingAngleDegrees(), mTextHeight);
    textRecord record;
    record.text = getText();
    record.size = mTextHeight;
    const double angle = getReadingAngleDegrees() * M_PI / 180.0;
    const double width = style.getTextWidth(record.text);
    record.position = Location2(mPosition.x - std::cos(angle) * width / 2.0, mPosition.y - std::sin(angle) * width / 2.0);
    record.width = 0.0;
    context.drawText(record);
}
