// The preview of a wall type in the wall dialogs: the build-up seen end on,
// exterior side at the top, drawn across the preview frame.
#include <algorithm>
#include <vector>

#include "cad/FillPainter.h"
#include "document/WallType.h"
#include "draw/drawingContext.h"
#include "foundation/Location2.h"

namespace {

// Fill patterns that stand for no fill at all.
constexpr int16_t kNoFillPattern = -1;
// The main layer's band and lines reach this many pixels past the others.
constexpr double kMainLayerReach = 8.0;

} // namespace

void WallType::drawPreview(drawingContext& context, const ContextRect& client) const
{
    const double width = client.right - client.left;
    const double height = client.bottom - client.top;
    context.fillRectColor(client, rgbColor(255, 255, 255));
    const double thickness = getThickness();
    if (!(thickness > 0.0) || width <= 0.0 || height <= 0.0) {
        return;
    }
    const double scale = (height - 20.0) / thickness;
    const double margin = width / 10.0;
    const int32_t count = getLineCount();
    // Device rows: the exterior line near the top, each further line below.
    auto rowOf = [&](int32_t i) { return client.top + getOffset(i) * scale + 14.0; };
    auto reachOf = [&](int32_t i) { return i == _main || i == _main + 1 ? margin - kMainLayerReach : margin; };
    for (int32_t i = 0; i < count; ++i) {
        const WallTypeLayer& line = getLine(i);
        const double y = rowOf(i);
        context.setLineStyle(line.wloLineStyle < 0 ? drawingContext::kByLayer : uint16_t(line.wloLineStyle));
        context.setLineWeight(line.wloLineWeight < 0 ? drawingContext::kByLayer : uint16_t(line.wloLineWeight));
        context.setColor(line.wloColor.colour);
        context.setColorByLayer(line.wloColor.isByLayer());
        if (i + 1 < count && line.wloFill.getPattern() != kNoFillPattern) {
            const double left = client.left + (i == _main ? margin - kMainLayerReach : margin);
            const double right = client.right - (i == _main ? margin - kMainLayerReach : margin);
            const double next = rowOf(i + 1);
            const std::vector<Location2> band = {Location2(left, y), Location2(right, y), Location2(right, next),
                                                 Location2(left, next)};
            fillPolygonVectorWithStyle(context, band, line.wloFill);
        }
        context.drawLine(Location2(client.left + reachOf(i), y), Location2(client.right - reachOf(i), y));
    }
}
