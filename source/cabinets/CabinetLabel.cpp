// The cabinet's label in plan views: the automatic code split over two
// strings where it reads better, written along two lines across the
// cabinet beside the label's place in the label layer's colour; the marker
// circle round the cabinet; and the temporary dimension a size edit shows
// on the cabinet.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cabinets/cabinet.h"
#include "dimensions/dimenLine.h"
#include "draw/drawingContext.h"
#include "error/VixException.h"
#include "foundation/WindUtilState.h"
#include "foundation/drawTextAlongLine.h"
#include "shell/TovelView.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"

namespace {

// Front appliances of this symbol type carry their own label.
constexpr int32_t kLabelledApplianceType = 14;

// The kind of the extent dimensions an edit draws and forgets.
constexpr int16_t kCabinetEditDimensionKind = 5;
// How far the temporary dimension stands off its side, in inches: a
// positive offset lies to the left of the side line, which runs round the
// cabinet so that its left is outside.
constexpr double kWidthDimensionOffsetHigh = 22.0;
constexpr double kWidthDimensionOffsetLow = 10.0;
constexpr double kDepthDimensionOffset = -8.0;
// The marker circle's radius against the larger of width and depth.
constexpr double kMarkerCircleFactor = 0.6;

} // namespace

std::vector<std::string> cabinet::splitLabelText(const std::string& text, bool split)
{
    if (!split) {
        return {text};
    }
    // Before the first 'x' ("B24" over "x36").
    if (const size_t x = text.find('x'); x != std::string::npos && x > 0) {
        return {text.substr(0, x), text.substr(x)};
    }
    // A long code: after the last digit before its first '-' (or anywhere).
    if (text.size() > 10) {
        const size_t dash = text.find('-');
        const size_t end = dash == std::string::npos ? text.size() : dash;
        size_t lastDigit = std::string::npos;
        for (size_t i = 0; i < end; ++i) {
            if (std::isdigit(static_cast<unsigned char>(text[i])) != 0) {
                lastDigit = i;
            }
        }
        if (lastDigit != std::string::npos && lastDigit + 1 < text.size()) {
            return {text.substr(0, lastDigit + 1), text.substr(lastDigit + 1)};
        }
    }
    return {text};
}

std::vector<std::string> cabinet::buildLabelLines() const
{
    const bool userLabel = getMode() == 2 && !getText().empty();
    const baseSymbol* appliance = getFrontApplianceSymbol().first;
    const bool automatic = !userLabel && (appliance == nullptr || appliance->getSubtype() != kLabelledApplianceType);
    const std::string text = userLabel ? getText() : getLabelCode();
    return splitLabelText(text, automatic && (mKind == kBase || mKind == kFullHeight));
}

void cabinet::drawPlanLabel(drawingContext& context)
{
    const TovelView* view = context.getViewPtr();
    if (view == nullptr) {
        throw VixException(__FILE_NAME__, __LINE__, kVixNullPointer, "context.getViewPtr()");
    }
    // Labels belong to floor plans: a cabinet on a sheet or in a scene, one
    // whose kind shows none (and that no schedule lists), or whose label is
    // switched off shows nothing.
    if (view->is3DView() || !context.isLayerDisplayed(getEffectiveLayerId()) ||
        !context.isLayerDisplayed(getLabelLayer()) || !showsLabel() || !isOnFloor() || isLabelHidden()) {
        return;
    }
    drawTextLabel(context);
}

std::vector<cabinet::LabelLine> cabinet::getLabelLines() const
{
    const std::vector<std::string> strings = buildLabelLines();
    const Vector2 d = mDepthLine.getDirection(STARTV);
    const double size = standardLabelTextHeight();
    const Location2 at = getLabelPosition();
    // Across the cabinet as its x axis runs, from the left side to the right.
    const Vector2 across(-d.dy, d.dx, mWidth * gFineIncrement);
    pvector lines[2] = {pvector(Location2(at.x - d.dx * size, at.y - d.dy * size), across),
                        pvector(Location2(at.x + d.dx * size, at.y + d.dy * size), across)};
    if (turnsTextAlongLine(across)) {
        std::swap(lines[0], lines[1]);
    }
    std::vector<LabelLine> out;
    for (size_t i = 0; i < strings.size() && i < 2; ++i) {
        out.push_back({strings[i], lines[i]});
    }
    return out;
}

void cabinet::drawTextLabel(drawingContext& context)
{
    const std::vector<LabelLine> lines = getLabelLines();
    if (lines.empty()) {
        return;
    }
    const bool transparent = context.isTransparentBackground();
    context.setTransparentBackground(true);
    {
        const drawingContext::layerSelector layer(context, getLabelLayer());
        // Drawn in one colour (edit feedback, overlays), the label takes
        // the colour everything else is drawn in then.
        const rgbColor colour = context.isSingleColorMode() ? WindUtilState::getMovingColor() : context.getColor();
        for (const LabelLine& line : lines) {
            drawTextAlongLine(context, line.placement, 0.0, 0.0, line.text, standardLabelTextHeight(), colour);
        }
    }
    context.setTransparentBackground(transparent);
}

void cabinet::drawLabel(drawingContext& context)
{
    // The circle round the whole box: its radius reaches past the corners
    // of any cabinet whose width and depth differ by less than half.
    const double width = getWidth() * gFineIncrement;
    const double depth = getDepthLine().getLength();
    circleRecord circle;
    circle.centre = getCentre();
    circle.radius = kMarkerCircleFactor * std::max(width, depth);
    context.drawCircle(circle);
}

void cabinet::drawEditDimension(drawingContext& context) const
{
    pvector line;
    double offset = 0.0;
    switch (mEditDimensionState) {
    case 2:
        line = getSide(3);
        // Wall cabinets and soffits stand over base cabinets: their width
        // is shown clear of what stands below.
        offset = mKind == kWall || mKind == kSoffit ? kWidthDimensionOffsetHigh : kWidthDimensionOffsetLow;
        break;
    case 3:
        line = getSide(1);
        offset = kDepthDimensionOffset;
        break;
    default:
        return;
    }
    if (!(line.getLength() > 0.0)) {
        return;
    }
    const std::unique_ptr<dimenLine> dimension(dimenLine::makeMeasuring(
        line, offset * gRoundUnitsPerInch, kCabinetEditDimensionKind, getBasePlanPtr()));
    dimension->normalise();
    dimension->drawObject(context);
}
