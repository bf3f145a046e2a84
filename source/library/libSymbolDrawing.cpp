// How a library symbol shows itself in the browser: the size of what it
// places, its folders' largest size, and its plan drawing in a thumbnail cell.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/cabinet.h"
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "foundation/BoundingBox.h"
#include "foundation/TwoThreeTrans.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "shell/TovelView.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/TransformTypes.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "images/PlotLineArray.h"
#include "library/libSymbolElement.h"
#include "openings/opening.h"
#include "symbols/baseSymbol.h"

namespace {

constexpr const char* kSymbolDrawingSource = "LibSym";
constexpr long long kFlatPlotLinesError = 314004700;
// Flat plot lines are drawn as if they were this wide and high.
constexpr double kFlatWidth = 100.0;
constexpr double kFlatHeight = 150.0;
// Pixels left free round the plan drawing in its cell.
constexpr int32_t kPlanMargin = 5;
// Cells narrower or lower than this keep only their label.
constexpr int32_t kSmallestPicture = 3;
// An electrical item's plan block keeps a fifth of the cell free on the
// left, on the right and at the top.
constexpr double kElectricalInset = 0.2;
// The plan extent (in length units) the electrical block's mapping starts
// from before it is fitted to the block.
constexpr double kElectricalExtent = 10.0;

std::pair<double, double> cabinetSize(const cabinet& box)
{
    return {box.getWidth() * gFineIncrement, (box.getTopHeight() - box.getBottomHeight()) * gFineIncrement};
}

std::pair<double, double> symbolSize(const baseSymbol* symbol)
{
    if (symbol == nullptr) {
        return {0.0, 0.0};
    }
    return {symbol->getDimension(0), symbol->getDimension(2)};
}

struct PlotBounds {
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
};

PlotBounds boundsOf(const PlotLineArray& lines)
{
    if (lines.getLineCount() == 0) {
        return {};
    }
    PlotBounds bounds{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                      std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    for (const PlotLine& line : lines.getLines()) {
        bounds.xmin = std::min({bounds.xmin, line.x0, line.x1});
        bounds.xmax = std::max({bounds.xmax, line.x0, line.x1});
        bounds.ymin = std::min({bounds.ymin, line.y0, line.y1});
        bounds.ymax = std::max({bounds.ymax, line.y0, line.y1});
    }
    return bounds;
}

} // namespace

std::pair<double, double> libSymbolElement::getSize() const
{
    const lobject* object = getObject().get();
    const int32_t kind = getKind();
    if (kind == 2 || kind == 5) {
        return symbolSize(getSymbol());
    }
    if (kind == 3 || kind == 4 || kind == 7) {
        if (const auto* hole = dynamic_cast<const opening*>(object)) {
            return {hole->getWidth(), (hole->getTopHeight() - hole->getBottomHeight()) * gFineIncrement};
        }
        return symbolSize(getSymbol());
    }
    const auto* box = dynamic_cast<const cabinet*>(object);
    if (kind == 6 || kind == 19) {
        return box != nullptr ? cabinetSize(*box) : std::pair<double, double>{0.0, 0.0};
    }
    if ((kind >= 8 && kind <= 13) || kind == 20 || kind > 22) {
        return {0.0, 0.0};
    }
    return box != nullptr ? cabinetSize(*box) : symbolSize(getSymbol());
}

void libSymbolElement::updateFolderSize()
{
    mDrawInfo.width = 0.0;
    mDrawInfo.height = 0.0;
    mDrawInfo.plotScale = 1e9f;
    for (libElement* child : getChildren()) {
        auto* symbolChild = dynamic_cast<libSymbolElement*>(child);
        if (symbolChild == nullptr) {
            continue;
        }
        if (symbolChild->isItem()) {
            const auto [width, height] = symbolChild->getSize();
            symbolChild->mDrawInfo.width = width;
            symbolChild->mDrawInfo.height = height;
        } else {
            symbolChild->updateFolderSize();
        }
        const libSymbolDrawInfo& info = symbolChild->mDrawInfo;
        mDrawInfo.width = std::max(mDrawInfo.width, info.width);
        mDrawInfo.height = std::max(mDrawInfo.height, info.height);
        mDrawInfo.plotScale = std::min(mDrawInfo.plotScale, info.plotScale);
    }
}

void libSymbolFolder::addChild(libElement* child, bool attach)
{
    libSymbolElement::addChild(child, attach);
    updateFolderSize();
}

void libSymbolFolder::removeChild(libElement* child)
{
    libSymbolElement::removeChild(child);
    updateFolderSize();
}

void libSymbolElement::drawThumbnail(drawingContext& context, IntRect cell, bool withLabel, int32_t extra) const
{
    if (withLabel) {
        int32_t labelTop = cell.bottom;
        library_thumbnails::drawLabel(*this, context, cell.left, cell.top, cell.right, cell.bottom, labelTop);
        if (cell.right - cell.left < kSmallestPicture || labelTop - cell.top < kSmallestPicture) {
            return;
        }
        cell.bottom = labelTop;
    }
    if ((extra & 0xFF) == 0) {
        drawPlanThumbnail(context, cell);
    }
}

void libSymbolElement::drawPlanThumbnail(drawingContext& context, IntRect cell) const
{
    if (context.getViewPtr() == nullptr) {
        return;
    }
    if (auto* block = dynamic_cast<ArchitecturalBlock*>(getObject().get())) {
        drawBlockThumbnail(*block, context, cell);
        return;
    }
    if (getKind() == kElectricalKind) {
        drawElectricalThumbnail(context, cell);
        return;
    }
    // A symbol kept without its line drawing (one a library was given
    // whole, with only the symbol and its mesh) shows the symbol's, drawn
    // now.
    libSymbolDrawInfo info = mDrawInfo;
    std::unique_ptr<PlotLineArray> drawnNow;
    PlotLineArray* lines = mPlotLines.get();
    if (baseSymbol* symbol = getSymbol(); lines == nullptr && symbol != nullptr) {
        drawnNow = makePlotLines(*symbol, context, info);
        lines = drawnNow.get();
    }
    if (lines == nullptr) {
        // An item without a shape (a sized box with no mesh) has no line
        // drawing: its cell shows its label alone, which is no fault.
        return;
    }
    const double divisor = info.plotDivisor != 0 ? double(info.plotDivisor) : 1.0;
    PlotBounds bounds = boundsOf(*lines);
    bounds.xmin /= divisor;
    bounds.xmax /= divisor;
    bounds.ymin /= divisor;
    bounds.ymax /= divisor;
    double width = bounds.xmax - bounds.xmin;
    double height = bounds.ymax - bounds.ymin;
    if (width == 0.0 || height == 0.0) {
        reportInternalError(kSymbolDrawingSource, 873, kFlatPlotLinesError);
        width = kFlatWidth;
        height = kFlatHeight;
    }
    const double scale = std::min(double(cell.right - cell.left - 2 * kPlanMargin) / width,
                                  double(cell.bottom - cell.top - 2 * kPlanMargin) / height);
    const int32_t centreX = (cell.right + cell.left) / 2;
    const int32_t centreY = (cell.bottom + cell.top) / 2;
    const int16_t offsetX = toShort(centreX + scale * (-bounds.xmin - width / 2.0));
    const int16_t offsetY = toShort(centreY + scale * (-bounds.ymin - height / 2.0));
    // Thumbnails draw every line one pixel wide, whatever the lines' default.
    const int16_t savedWeight = lines->edgeWeight;
    lines->edgeWeight = 1;
    lines->draw(context, -1, scale / divisor, scale / divisor, offsetX, offsetY);
    lines->edgeWeight = savedWeight;
}

void libSymbolElement::drawBlockThumbnail(ArchitecturalBlock& stored, drawingContext& context,
                                          const IntRect& cell) const
{
    // The stored block stays where the library keeps it; the copy follows
    // the unit system the element was made in and draws the preview.
    const std::unique_ptr<lobject> copy(stored.clone());
    stored.moveBy(Location2(0.0, 0.0) - stored.getInsertPoint());
    if (copy == nullptr) {
        return;
    }
    copy->adaptToUnits(isMetric(), true);
    copy->drawPreview(context, cell);
}

void libSymbolElement::drawElectricalThumbnail(drawingContext& context, const IntRect& cell) const
{
    TovelView* view = context.getViewPtr();
    if (view->getBasePlanPtr() == nullptr) {
        return;
    }
    const cadBlock* block = loadBlock(true);
    if (block == nullptr) {
        return;
    }
    cadBlockInst instance(view->getDocument());
    instance.setCachedBlock(const_cast<cadBlock*>(block), true);
    instance.reverseAxis();

    const int32_t width = cell.right - cell.left;
    const int32_t height = cell.bottom - cell.top;
    const int32_t sideInset = int32_t(std::lround(width * kElectricalInset));
    const IntRect inner{cell.left + sideInset, cell.top + int32_t(std::lround(height * kElectricalInset)),
                        cell.right - sideInset, cell.bottom};
    const double extent = kElectricalExtent * gRoundUnitsPerInch;
    devTrans mapping(inner.right - inner.left, inner.bottom - inner.top, extent, extent);

    const baseSymbol* symbol = getSymbol();
    if (symbol == nullptr) {
        getMessagingSystem().assertionFailed(kSymbolDrawingSource, 809, -1, "symbol != NULL");
        return;
    }
    double degrees = 0.0;
    if (symbol->getBlockTurn(degrees)) {
        // Turned about the middle of its axis, keeping its length.
        const pvector axis = instance.getAxis();
        const double turn = degrees * Vector2::kPi / 180.0;
        const Vector2 direction(std::cos(turn), std::sin(turn), axis.getLength());
        const Location2 middle = axis.getMidPoint();
        const double half = axis.getLength() / 2.0;
        instance.setAxis(pvector(Location2(middle.x - direction.dx * half, middle.y - direction.dy * half), direction));
    }
    if (TovelView* front = getFrontView()) {
        BoundingBox bounds(1);
        instance.addBoundsWithMargin(*front, bounds, TwoThreeTrans(&mapping, &mapping, nullptr));
        if (bounds.isValid()) {
            mapping.fitToBox(DoubleRect{bounds.minX, bounds.minY, bounds.maxX, bounds.maxY});
        }
    }
    mapping.translate(inner.left, inner.top);
    if (host::Device* device = context.getHDC()) {
        device->setTextColor(0);
    }
    drawingContext::transformSelector keep(context, mapping);
    instance.drawObject(context);
}

std::string libSymbolElement::getCursor() const
{
    return mOrbitable ? "CURRORBIT" : std::string();
}
