// What a sheet window draws before the sheet's objects: the background, the
// paper of print preview with its shadow and page tiles, and the reference
// grids.
#include "app/SheetBackground.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/menu.h>
#include <wx/settings.h>

#include "app/CadWindow.h"
#include "app/frameWindow.h"
#include "cad/picture.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "images/sheetSetup.h"
#include "model/editGrid.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

namespace {

// "Print Overlap".
constexpr int kPrintOverlapPref = 11;
constexpr double kQuarterTurn = 1.5707963267948966;

rgbColor systemColour(wxSystemColour which)
{
    const wxColour colour = wxSystemSettings::GetColour(which);
    return rgbColor(colour.Red(), colour.Green(), colour.Blue());
}

host::DevPoint toDevicePoint(const drawingContext& context, const Location2& planPoint)
{
    const Location2 d = context.planToDevice(planPoint);
    return host::DevPoint{static_cast<int32_t>(std::lround(d.x)), static_cast<int32_t>(std::lround(d.y))};
}

void drawSegment(host::Device& device, const host::DevPoint& a, const host::DevPoint& b)
{
    device.moveTo(a.x, a.y);
    device.lineTo(b.x, b.y);
}

// A rectangle of the sheet's frame as a plan polygon.
std::vector<host::DevPoint> sheetRectangle(const drawingContext& context, const SheetPlacement& sheet, double left,
                                           double top, double right, double bottom)
{
    return {toDevicePoint(context, sheet.toPlan(left, top)), toDevicePoint(context, sheet.toPlan(right, top)),
            toDevicePoint(context, sheet.toPlan(right, bottom)), toDevicePoint(context, sheet.toPlan(left, bottom))};
}

} // namespace

std::optional<double> referenceGridStep(const editGrid& grid, int32_t lengthSubdivisions)
{
    const double spacing = grid.mSpacingOverride > kSmallestGridSpacing ? grid.mSpacingOverride : grid.mSpacing;
    if (!(spacing > kSmallestGridSpacing) || lengthSubdivisions <= 0) {
        return std::nullopt;
    }
    return spacing / lengthSubdivisions;
}

std::optional<rgbColor> referenceGridColor(const rgbColor& colour, double pixelsPerStep)
{
    if (pixelsPerStep < 3.0) {
        return std::nullopt;
    }
    if (pixelsPerStep >= 10.0) {
        return colour;
    }
    const double fade = 1.0 - (pixelsPerStep - 3.0) / 10.0;
    const auto faded = [fade](uint8_t c) { return static_cast<uint8_t>(c + (255 - c) * fade); };
    return rgbColor(faded(colour.red), faded(colour.green), faded(colour.blue));
}

Location2 SheetPlacement::toPlan(double x, double y) const
{
    // The frame's y runs down the paper, the plan's y up.
    const double dx = x - width / 2.0;
    const double dy = height / 2.0 - y;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return Location2(centre.x + dx * c - dy * s, centre.y + dx * s + dy * c);
}

PictureBounds uprightBounds(const pictureBox& box)
{
    // Turning the frame back by the paper's angle leaves it upright at its
    // corner.
    PictureBounds bounds;
    bounds.angle = box.orientation + kQuarterTurn;
    bounds.minX = std::min(box.corner.x, box.corner.x + box.width);
    bounds.maxX = std::max(box.corner.x, box.corner.x + box.width);
    bounds.minY = std::min(box.corner.y, box.corner.y + box.height);
    bounds.maxY = std::max(box.corner.y, box.corner.y + box.height);
    return bounds;
}

SheetPlacement placeSheet(const sheetSetup& setup, const PictureBounds& bounds, double unitsPerInch, double share)
{
    SheetPlacement sheet;
    const double scale = setup.getDrawingScale();
    sheet.unitsPerPaperInch = scale > 0.0 ? unitsPerInch / scale : 0.0;
    sheet.width = setup.getPaperWidthInches() * sheet.unitsPerPaperInch;
    sheet.height = setup.getPaperHeightInches() * sheet.unitsPerPaperInch;
    sheet.angle = bounds.angle;
    // Centred on the bounds.
    sheet.centre = Location2((bounds.minX + bounds.maxX) / 2.0, (bounds.minY + bounds.maxY) / 2.0);
    const sheetSetup::InchRect& printable = setup.getPrintableArea();
    sheet.tileWidth = share * printable.width() * sheet.unitsPerPaperInch;
    sheet.tileHeight = share * std::fabs(printable.height()) * sheet.unitsPerPaperInch;
    return sheet;
}

// --- CadWindow's drawing ---------------------------------------------------------------

void CadWindow::toggleReferenceGrid()
{
    TovelView* view = getViewPtr();
    genPlanInfo* settings = view != nullptr ? view->getGenInfo() : nullptr;
    if (settings == nullptr) {
        return;
    }
    editGrid& grid = settings->getReferenceGrid();
    grid.mShown = !grid.mShown;
    if (gFrameWindow != nullptr) {
        if (wxMenuBar* bar = gFrameWindow->GetMenuBar()) {
            if (wxMenuItem* item = bar->FindItem(20108); item != nullptr && item->IsCheckable()) {
                item->Check(grid.mShown);
            }
        }
    }
    view->invalidateWindow(true);
}

void CadWindow::drawBackground(drawingContext& context, const ContextRect& rect)
{
    TovelView* view = getViewPtr();
    basePlan* sheet = view != nullptr ? view->getBasePlanPtr() : nullptr;
    if (sheet == nullptr) {
        return;
    }
    plan* floor = sheet->getPlanPtr();
    genPlanInfo* settings = floor != nullptr ? floor->getGenInfo() : nullptr;
    const sheetSetup* setup = settings != nullptr ? &floor->getSheetSetup() : nullptr;
    const std::optional<pictureBox>* box = floor != nullptr ? &floor->getPicture().getBox() : nullptr;
    bool paperDrawn = false;
    if (setup != nullptr && (setup->showsSheet() || view->isPrintPreview()) && setup->isGood() && box->has_value()) {
        context.fillRectColor(rect, systemColour(wxSYS_COLOUR_APPWORKSPACE));
        paperDrawn = true;
        try {
            const PictureBounds bounds = uprightBounds(**box);
            drawPaper(context, bounds, bounds.angle);
        } catch (const VixException& failure) {
            failure.report();
        }
    }
    if (!paperDrawn) {
        context.fillRectColor(rect, context.getBackgroundColor());
    }
    if (floor != nullptr && !view->isPrintPreview() && settings != nullptr) {
        drawReferenceGrid(settings->getReferenceGrid(), *view, rect, context);
        if (settings->getSnapGrid().mShown) {
            drawReferenceGrid(settings->getSnapGrid(), *view, rect, context);
        }
    }
}

void CadWindow::drawPaper(drawingContext& context, const PictureBounds& bounds, double angle)
{
    TovelView* view = getViewPtr();
    plan* floor = view != nullptr && view->getBasePlanPtr() != nullptr ? view->getBasePlanPtr()->getPlanPtr() : nullptr;
    if (floor == nullptr || floor->getGenInfo() == nullptr) {
        return;
    }
    PictureBounds turned = bounds;
    turned.angle = angle;
    const double share = pageShareForOverlap(getPrefMgr().getInt(kPrintOverlapPref));
    drawPaperSheet(context, placeSheet(floor->getSheetSetup(), turned, gUnitsPerInch, share), share);
}

void CadWindow::drawPaperSheet(drawingContext& context, const SheetPlacement& sheet, double share)
{
    host::Device* device = context.getHDC();
    TovelView* view = getViewPtr();
    plan* floor = view != nullptr && view->getBasePlanPtr() != nullptr ? view->getBasePlanPtr()->getPlanPtr() : nullptr;
    if (device == nullptr || floor == nullptr || floor->getGenInfo() == nullptr) {
        return;
    }
    const sheetSetup& setup = floor->getSheetSetup();
    if (setup.showsSheet() || context.isPrinting()) {
        {
            const drawingContext::brushSelector brush(context, context.getBackgroundColor());
            const std::vector<host::DevPoint> paper = sheetRectangle(context, sheet, 0.0, 0.0, sheet.width, sheet.height);
            device->polygon(paper.data(), static_cast<int>(paper.size()));
        }
        // The shadow: a quarter inch of paper along the right and the bottom.
        const double shadow = 0.25 * sheet.unitsPerPaperInch;
        const drawingContext::nullPenSelector noOutline(context);
        const drawingContext::brushSelector brush(context, systemColour(wxSYS_COLOUR_3DDKSHADOW));
        const std::vector<host::DevPoint> right =
            sheetRectangle(context, sheet, sheet.width, shadow, sheet.width + shadow, sheet.height + shadow);
        device->polygon(right.data(), static_cast<int>(right.size()));
        const std::vector<host::DevPoint> bottom =
            sheetRectangle(context, sheet, shadow, sheet.height, sheet.width + shadow, sheet.height + shadow);
        device->polygon(bottom.data(), static_cast<int>(bottom.size()));
    }
    if (!(sheet.tileWidth > 0.0) || !(sheet.tileHeight > 0.0)) {
        return;
    }
    const int32_t across = setup.getPagesAcross(share);
    const int32_t down = setup.getPagesDown(share);
    const sheetSetup::InchRect& printable = setup.getPrintableArea();
    const sheetSetup::InchRect& page = setup.getPhysicalPage();
    const double left = -page.left * sheet.unitsPerPaperInch;
    const double top = -page.top * sheet.unitsPerPaperInch;
    const double width = across == 1 ? printable.width() * sheet.unitsPerPaperInch : across * sheet.tileWidth;
    const double height = down == 1 ? std::fabs(printable.height()) * sheet.unitsPerPaperInch : down * sheet.tileHeight;
    if (setup.showsPageDivisions() || context.isPrinting()) {
        const drawingContext::penSelector pen(context, host::PenStyle::Solid, 1, rgbColor(192, 192, 192));
        for (int32_t i = 1; i < across; ++i) {
            const double x = left + i * sheet.tileWidth;
            drawSegment(*device, toDevicePoint(context, sheet.toPlan(x, top)),
                        toDevicePoint(context, sheet.toPlan(x, top + height)));
        }
        for (int32_t j = 1; j < down; ++j) {
            const double y = top + j * sheet.tileHeight;
            drawSegment(*device, toDevicePoint(context, sheet.toPlan(left, y)),
                        toDevicePoint(context, sheet.toPlan(left + width, y)));
        }
    }
    // The outline of what the printout covers.
    const drawingContext::penSelector pen(context, host::PenStyle::Solid, 1, rgbColor(0, 0, 255));
    std::vector<host::DevPoint> outline = sheetRectangle(context, sheet, left, top, left + width, top + height);
    outline.push_back(outline.front());
    device->polyline(outline.data(), static_cast<int>(outline.size()));
}

void CadWindow::drawReferenceGrid(const editGrid& grid, TovelView& view, const ContextRect& rect,
                                  drawingContext& context)
{
    (void)view;
    if (!grid.mShown) {
        return;
    }
    const std::optional<double> found = referenceGridStep(grid, gLengthSubdivisions);
    host::Device* device = context.getHDC();
    if (!found || device == nullptr) {
        return;
    }
    const double step = *found;
    const Location2 origin = context.planToDevice(Location2(0.0, 0.0));
    const Location2 next = context.planToDevice(Location2(0.0, step));
    const std::optional<rgbColor> colour =
        referenceGridColor(grid.mColor, std::hypot(next.x - origin.x, next.y - origin.y));
    if (!colour) {
        return;
    }
    // The plan area of the rectangle, widened to whole steps and one more.
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    bool first = true;
    for (const Location2& corner : {Location2(rect.left, rect.top), Location2(rect.right, rect.top),
                                    Location2(rect.right, rect.bottom), Location2(rect.left, rect.bottom)}) {
        const Location2 p = context.deviceToPlan(corner);
        minX = first ? p.x : std::min(minX, p.x);
        minY = first ? p.y : std::min(minY, p.y);
        maxX = first ? p.x : std::max(maxX, p.x);
        maxY = first ? p.y : std::max(maxY, p.y);
        first = false;
    }
    minX -= std::fmod(minX, step) + step;
    maxX += std::fmod(maxX, step) + step;
    minY -= std::fmod(minY, step) + step;
    maxY += std::fmod(maxY, step) + step;

    // Drawn so that drawing it again gives the pixels back.
    const host::RasterOp previous = context.setRasterOp(host::RasterOp::NotXorPen);
    {
        const drawingContext::penSelector pen(context, host::PenStyle::Solid, 1, *colour);
        if (!grid.mStyle) {
            for (double y = minY; y <= maxY; y += step) {
                drawSegment(*device, toDevicePoint(context, Location2(minX, y)),
                            toDevicePoint(context, Location2(maxX, y)));
            }
            for (double x = minX; x <= maxX; x += step) {
                drawSegment(*device, toDevicePoint(context, Location2(x, minY)),
                            toDevicePoint(context, Location2(x, maxY)));
            }
        } else {
            for (double y = minY; y <= maxY; y += step) {
                for (double x = minX; x <= maxX; x += step) {
                    context.setPixel(Location2(x, y), *colour);
                }
            }
        }
    }
    context.setRasterOp(previous);
}
