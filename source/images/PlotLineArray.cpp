#include "images/PlotLineArray.h"

#include <cmath>
#include <memory>
#include <vector>

#include "draw/drawingContext.h"
#include "foundation/Location2.h"

PlotLine::PlotLine(const PlotSegment& segment)
    : x0(segment.start.x), y0(segment.start.y), x1(segment.end.x), y1(segment.end.y),
      color(rgbColor(segment.red, segment.green, segment.blue), segment.colourByLayer),
      weight(segment.pen >= 0 ? segment.pen : int16_t(-1))
{
    mBits = 0;
    if ((segment.flags & PlotSegment::kSpecialPen) != 0) {
        mBits |= kCenterLine;
    }
    if (color.isByLayer()) {
        mBits |= kDefaultColor;
    }
    if (weight == -1) {
        mBits |= kDefaultWeight;
    }
    if (x0 == x1 && y0 == y1) {
        mBits |= kPoint;
    }
}

void PlotLineArray::reset()
{
    mLines.clear();
    edgeWeight = 2;
    patternWeight = 1;
    edgeColor = rgbColor(0, 0, 0);
    patternColor = rgbColor(0, 0, 0);
}

void PlotLineArray::useDefaultColours()
{
    for (PlotLine& line : mLines) {
        line.color.setByLayer(true);
        line.mBits |= PlotLine::kDefaultColor;
    }
}

void PlotLineArray::mapEnds(const std::function<Location2(const Location2&)>& mapping)
{
    for (PlotLine& line : mLines) {
        const Location2 start = mapping(Location2(line.x0, line.y0));
        const Location2 end = mapping(Location2(line.x1, line.y1));
        line.x0 = start.x;
        line.y0 = start.y;
        line.x1 = end.x;
        line.y1 = end.y;
    }
}

size_t PlotLineArray::dropShorterThan(double length)
{
    return std::erase_if(mLines, [length](const PlotLine& line) {
        return std::hypot(line.x1 - line.x0, line.y1 - line.y0) < length;
    });
}

void PlotLineArray::draw(drawingContext& context, int32_t index, double scaleX, double scaleY, double offsetX,
                         double offsetY) const
{
    if (mLines.empty()) {
        return;
    }
    const size_t first = index >= 0 ? size_t(index) : 0;
    const size_t last = index >= 0 ? first + 1 : mLines.size();
    // Output without colour draws every line black, or in its grey where
    // the output keeps greys.
    const bool inColour = context.isPrintInColor();
    const bool grey = !inColour && context.isColorOffGrayscale();
    const auto shown = [inColour, grey](const rgbColor& colour) {
        if (inColour) {
            return colour;
        }
        if (!grey) {
            return rgbColor(0, 0, 0);
        }
        rgbColor level = colour;
        level.toGrey();
        return level;
    };
    std::unique_ptr<drawingContext::penSelector> pen;
    int16_t penWeight = -2;
    rgbColor penColour;
    for (size_t i = first; i < last && i < mLines.size(); ++i) {
        const PlotLine& line = mLines[i];
        const bool pattern = (line.mBits & PlotLine::kPattern) != 0;
        const int16_t weight = line.weight >= 0 ? line.weight : (pattern ? patternWeight : edgeWeight);
        const rgbColor colour = shown(line.color.isByLayer() ? (pattern ? patternColor : edgeColor) : line.color.colour);
        if (pen == nullptr || weight != penWeight || !(colour == penColour)) {
            pen.reset();
            pen = std::make_unique<drawingContext::penSelector>(context, host::PenStyle::Solid,
                                                                context.getDevicePenWidth(uint16_t(weight)), colour);
            penWeight = weight;
            penColour = colour;
        }
        const Location2 a(scaleX * line.x0 + offsetX, scaleY * line.y0 + offsetY);
        const Location2 b(scaleX * line.x1 + offsetX, scaleY * line.y1 + offsetY);
        if ((line.mBits & PlotLine::kCenterLine) == 0) {
            context.drawLine(a, b);
            continue;
        }
        // A broken line: two long strokes and a short one between them.
        static constexpr double kPieces[3][2] = {{0.0, 0.4}, {0.48, 0.52}, {0.6, 1.0}};
        for (const auto& piece : kPieces) {
            context.drawLine(Location2(a.x + (b.x - a.x) * piece[0], a.y + (b.y - a.y) * piece[0]),
                             Location2(a.x + (b.x - a.x) * piece[1], a.y + (b.y - a.y) * piece[1]));
        }
    }
}
