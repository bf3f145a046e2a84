/*
 * Places labels along plan lines or under plan points and can clear a box behind a label. The
 * label functions turn away empty text and heights that are not positive, work out an anchor in
 * plan coordinates, build a font style and draw the text centred on the anchor. The box is
 * measured on the device in its current font, so the style has to be built before the box is
 * painted, and the box has to be painted before the text or it would cover it.
 */
#include "foundation/drawTextAlongLine.h"

#include <cmath>

#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"
#include "foundation/rgbColor.h"
#include "foundation/transform.h"
#include "foundation/Units.h"
#include "shell/PrefMgr.h"
#include "text/fontClass.h"
#include "text/fontObj.h"

namespace {

constexpr double kLabelGapFactor = 1.55;
// Side offsets smaller than this in size count as lying on the line, so rounding noise does not
// pick a side.
constexpr double kZeroOffset = 2.220446e-14;

// The text centred at the point with the style in force.
void drawCentredText(drawingContext& context, const Location2& at, const std::string& text, double height)
{
    textRecord record;
    record.position = at;
    record.text = text;
    record.size = height;
    record.alignment = 1;
    context.drawText(record);
}

// The text centred at the anchor, running at the angle (degrees).
void drawTextAt(drawingContext& context, const Location2& at, double angle, const std::string& text, double height,
                const rgbColor& colour, bool background, const Location2& planDirection)
{
    // fmod keeps the sign of its input, so a negative remainder needs one more turn: -450 becomes
    // -90, then 270.
    angle = std::fmod(angle, 360.0);
    if (angle < 0.0) {
        angle += 360.0;
    }
    const fontObj font;
    // Stays alive to the end of the function, because both the width measurement and the drawing
    // below rely on it.
    const fontClass style(context, font, 0, colour, 0, angle, height);
    if (background) {
        // The box starts half the text's width back from the anchor.
        const double half = style.getTextWidth(text) / 2.0;
        // A direction of no length gives the box nowhere to run, so the box is skipped and the
        // text is still drawn.
        const double length = std::hypot(planDirection.x, planDirection.y);
        if (length > 0.0) {
            const Location2 unit(planDirection.x / length, planDirection.y / length);
            drawTextBackground(context, text, Location2(at.x - unit.x * half, at.y - unit.y * half), unit);
        }
    }
    drawCentredText(context, at, text, height);
}

// Steps along the line's vector and then along its left-hand normal (-dy, dx). Both steps scale
// the vector as it is, so they are true plan distances when it has length 1. From start (10, 5)
// with vector (1, 0), distance 4 and offset 2 give (14, 7).
Location2 anchorOf(const pvector& line, double distance, double offset)
{
    const Vector2& d = line.getVector();
    const Location2& start = line.getStart();
    return Location2(start.x + d.dx * distance - d.dy * offset, start.y + d.dy * distance + d.dx * offset);
}

} // namespace

double standardLabelTextHeight()
{
    return gUseMetric != 0 ? 6.0 : 2.5;
}

bool turnsTextAlongLine(const Vector2& direction)
{
    // atan2 gives -180 to 180 degrees. The small tolerances settle the vertical cases despite
    // rounding: a line at 90 is left alone and one at -90 is turned, so both read in the same
    // direction.
    const double angle = std::atan2(direction.dy, direction.dx) * 180.0 / M_PI;
    return angle > 90.0 + 1e-9 || angle <= -90.0 + 1e-9;
}

void drawTextAlongLine(drawingContext& context, const pvector& line, double distance, double offset,
                       const std::string& text, double height, const rgbColor& colour)
{
    // Written as a negated comparison so that a NaN height is turned away too.
    if (text.empty() || !(height > 0.0)) {
        return;
    }
    const Vector2& d = line.getVector();
    double angle = std::atan2(d.dy, d.dx) * 180.0 / M_PI;
    if (turnsTextAlongLine(d)) {
        angle += 180.0;
    }
    angle += context.getTransform().getTransform().getRotationDegrees();
    drawTextAt(context, anchorOf(line, distance, offset), angle, text, height, colour, false, Location2());
}

double labelSideOffset(double offset, double height)
{
    // With height 2, h is 3.1: offset 0 gives -3.1, offset 4 stays 4, and offset -4 becomes -4 -
    // 6.2 = -10.2.
    const double h = kLabelGapFactor * height;
    if (std::fabs(offset) < kZeroOffset) {
        return -h;
    }
    if ((offset < 0.0) != (h < 0.0)) {
        return offset - 2.0 * h;
    }
    return offset;
}

void drawTextAlongLine(drawingContext& context, const pvector& line, double distance, double offset,
                       const std::string& text, double height, uint32_t options, const rgbColor& colour)
{
    if (text.empty() || !(height > 0.0)) {
        return;
    }
    const Vector2& d = line.getVector();
    const double angle =
        std::atan2(d.dy, d.dx) * 180.0 / M_PI + context.getTransform().getTransform().getRotationDegrees();
    // The box is a fill, so a context that suppresses fills gets the text alone.
    const bool background = (options & kTextAlongLineBackground) != 0 && !context.suppressFills();
    // The direction is passed without the view's rotation, since the box code maps plan points to
    // the device itself.
    drawTextAt(context, anchorOf(line, distance, labelSideOffset(offset, height)), angle, text, height, colour,
               background, Location2(d.dx, d.dy));
}

void drawLabelAtPoint(drawingContext& context, const Location2& point, const std::string& text, double height,
                      const rgbColor& colour)
{
    if (text.empty() || !(height > 0.0)) {
        return;
    }
    // Straight down on the screen, whatever the view's rotation and the
    // sense of its axes.
    const Location2 device = context.planToDevice(point);
    // Device y grows downwards, so adding to it moves the label down; the result goes back to plan
    // coordinates because the text is drawn from a plan position.
    const Location2 at =
        context.deviceToPlan(Location2(device.x, device.y + context.toDeviceLength(kLabelGapFactor * height)));
    const rgbColor shown = context.isHighlightMode() ? getPrefMgr().getColor(kPrefSelectionHighlightColor) : colour;
    const fontObj font;
    const fontClass style(context, font, 0, shown, 0, 0.0, height);
    drawCentredText(context, at, text, height);
}

void fillTextBox(drawingContext& context, const std::string& text, const Location2& devicePosition,
                 const Location2& deviceDirection)
{
    // Without a device there is nothing to measure or paint, and leaving here comes before any
    // drawing state is changed.
    host::Device* device = context.getHDC();
    if (device == nullptr || text.empty()) {
        return;
    }
    int32_t cx = 0;
    int32_t cy = 0;
    const bool result = device->getTextExtent(text, cx, cy);
    VIX_ASSERT(result);
    const host::RasterOp savedRop = context.setRasterOp(host::RasterOp::CopyPen);
    {
        // The null pen keeps the box from getting an outline. The block ends before the raster
        // operation is put back, so the pen and brush selectors are gone by then.
        const drawingContext::nullPenSelector pen(context);
        const drawingContext::brushSelector brush(context, context.getBackgroundColor());
        const Location2 along(deviceDirection.x * cx, deviceDirection.y * cx);
        // Across the text, downwards on the screen for text read left to right.
        const Location2 across(-deviceDirection.y * cy, deviceDirection.x * cy);
        const auto corner = [](double x, double y) {
            return host::DevPoint{static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
        };
        // The position is the corner where the text begins, not its centre. From (100, 50) along
        // (1, 0) with an extent of 40 by 12, the corners are (100, 50), (140, 50), (140, 62) and
        // (100, 62).
        const host::DevPoint corners[4] = {
            corner(devicePosition.x, devicePosition.y),
            corner(devicePosition.x + along.x, devicePosition.y + along.y),
            corner(devicePosition.x + along.x + across.x, devicePosition.y + along.y + across.y),
            corner(devicePosition.x + across.x, devicePosition.y + across.y)};
        device->polygon(corners, 4);
    }
    context.setRasterOp(savedRop);
}

void drawTextBackground(drawingContext& context, const std::string& text, const Location2& planPosition,
                        const Location2& planDirection)
{
    // Mapping two points and subtracting picks up the view's rotation, scale and flipped y axis
    // together; dividing by the length then leaves the unit vector that the box needs.
    const Location2 from = context.planToDevice(planPosition);
    const Location2 to = context.planToDevice(Location2(planPosition.x + planDirection.x,
                                                        planPosition.y + planDirection.y));
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    if (length <= 0.0) {
        return;
    }
    fillTextBox(context, text, from, Location2((to.x - from.x) / length, (to.y - from.y) / length));
}
