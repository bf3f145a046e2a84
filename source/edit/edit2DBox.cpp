/*
 * Draws a drag outline, either an upright box or a band around a line, by inverting pixels so that
 * drawing the same shape twice restores the screen. Corners and band offset are held in whole
 * device pixels. setFromLine fills them from plan points, and drawObject reads them and picks the
 * shape by kind.
 */
#include "edit/edit2DBox.h"

#include <algorithm>
#include <cmath>

#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "draw/drawingContext.h"
#include "edit/editHandle.h"
#include "foundation/devTrans3.h"
#include "host/DrawDevice.h"

namespace {

constexpr int32_t kEdit2DBoxZoomBoxKind = 401;
constexpr int32_t kEdit2DBoxSelectBoxKind = 359;

int whole(double value)
{
    return static_cast<int>(std::lround(value));
}

// Keeps the context's raster operation for a scope.
class RasterOpScope {
public:
    RasterOpScope(drawingContext& context, host::RasterOp op) : mContext(context), mSaved(context.setRasterOp(op))
    {
    }
    // Puts back the operation that setRasterOp returned, on whichever path the scope is left.
    ~RasterOpScope() { mContext.setRasterOp(mSaved); }
    RasterOpScope(const RasterOpScope&) = delete;
    RasterOpScope& operator=(const RasterOpScope&) = delete;

private:
    drawingContext& mContext;
    host::RasterOp mSaved;
};

} // namespace

// Gives the pen that shows as the wanted colour under NotXorPen, which writes NOT(pen XOR screen).
// Per channel, colour 0x20 on background 0xF0 gives pen 0x2F; drawing yields 0x20, and drawing
// again yields 0xF0. Over other pixels the shown colour differs.
rgbColor xorCombine(const rgbColor& colour, const rgbColor& background)
{
    return rgbColor(uint8_t(colour.red ^ background.red ^ 0xFF), uint8_t(colour.green ^ background.green ^ 0xFF),
                    uint8_t(colour.blue ^ background.blue ^ 0xFF));
}

// Sorts the corners, so a box dragged up or to the left still has left <= right and top <= bottom.
IntRect edit2DBox::getRect() const
{
    return IntRect{whole(std::min(corner1.x, corner2.x)), whole(std::min(corner1.y, corner2.y)),
                   whole(std::max(corner1.x, corner2.x)), whole(std::max(corner1.y, corner2.y))};
}

void edit2DBox::setFromLine(TovelView& view, const Location2& p1, const Location2& p2, double width)
{
    double depth = 0.0;
    const Location2 d1 = view.getDevTrans3().planToDevice(Location3(p1, 0.0), depth);
    const Location2 d2 = view.getDevTrans3().planToDevice(Location3(p2, 0.0), depth);
    corner1 = Location2(whole(d1.x), whole(d1.y));
    corner2 = Location2(whole(d2.x), whole(d2.y));
    // The normal keeps the line's length, so width is a fraction of it: from (0,0) to (10,0) with
    // 0.1 gives (0,1), a band reaching 1 plan unit to either side.
    const Location3 across(-(p2.y - p1.y) * width, (p2.x - p1.x) * width, 0.0);
    const Location3 onScreen = view.getDevTrans3().planToDeviceVector(across);
    offset = Vector2(whole(onScreen.x), whole(onScreen.y));
    value = 0;
}

void edit2DBox::drawObject(drawingContext& context)
{
    if (corner1.x == corner2.x && corner1.y == corner2.y) {
        return;
    }
    host::Device* device = context.getHDC();
    if (device == nullptr) {
        return;
    }
    RasterOpScope rop(context, host::RasterOp::NotXorPen);
    drawingContext::penSelector pen(context, host::PenStyle::Solid, 1,
                                    xorCombine(getColorPreference(kPrefMovingColor), context.getBackgroundColor()));
    drawingContext::brushSelector brush(context, getColorPreference(kPrefSelectionHighlightColor));
    if (kind == kEdit2DBoxZoomBoxKind || kind == kEdit2DBoxSelectBoxKind) {
        const IntRect r = getRect();
        device->rectangle(r.left, r.top, r.right, r.bottom);
        return;
    }
    const Location2 a1(corner1.x + offset.dx, corner1.y + offset.dy);
    const Location2 a2(corner2.x + offset.dx, corner2.y + offset.dy);
    const Location2 b2(corner2.x - offset.dx, corner2.y - offset.dy);
    const Location2 b1(corner1.x - offset.dx, corner1.y - offset.dy);
    device->moveTo(whole(a1.x), whole(a1.y));
    device->lineTo(whole(a2.x), whole(a2.y));
    // With a zero offset the return stroke would retrace the first line and invert it away, so a
    // single stroke is drawn.
    if (offset.dx != 0.0 || offset.dy != 0.0) {
        device->lineTo(whole(b2.x), whole(b2.y));
        device->lineTo(whole(b1.x), whole(b1.y));
        device->lineTo(whole(a1.x), whole(a1.y));
    }
}
