// What a sheet window draws before the sheet's objects: the background, the
// paper of print preview with its shadow and page tiles, and the reference
// grids.
#include "images/SheetLayout.h"

#include <array>
#include <cmath>
#include <vector>

#include <wx/menu.h>
#include <wx/settings.h>

#include "app/CadWindow.h"
#include "app/frameWindow.h"
#include "cad/picture.h"
#include "images/pictframe.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "images/sheetSetup.h"
#include "model/editGrid.h"
#include "shell/TovelView.h"

namespace {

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

// Plan points as device points.
std::vector<host::DevPoint> devicePolygon(const drawingContext& context, const SheetFigures::Quad& points)
{
    std::vector<host::DevPoint> polygon;
    for (const Location2& p : points) {
        polygon.push_back(toDevicePoint(context, p));
    }
    return polygon;
}

} // namespace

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
    const pictframe* frame = floor != nullptr ? floor->getPicture().findSheetFrame() : nullptr;
    bool paperDrawn = false;
    if (setup != nullptr && (setup->showsSheet() || view->isPrintPreview()) && setup->isGood() && frame != nullptr &&
        frame->coversSheet()) {
        context.fillRectColor(rect, systemColour(wxSYS_COLOUR_APPWORKSPACE));
        paperDrawn = true;
        try {
            const PictureBounds bounds = uprightBounds(*frame);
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
    const double share = printOverlapShare();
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
    const SheetFigures figures = sheetFigures(setup, sheet, share);
    if (setup.showsSheet() || context.isPrinting()) {
        {
            const drawingContext::brushSelector brush(context, context.getBackgroundColor());
            const std::vector<host::DevPoint> paper = devicePolygon(context, figures.paper);
            device->polygon(paper.data(), static_cast<int>(paper.size()));
        }
        const drawingContext::nullPenSelector noOutline(context);
        const drawingContext::brushSelector brush(context, systemColour(wxSYS_COLOUR_3DDKSHADOW));
        for (const SheetFigures::Quad* strip : {&figures.shadowRight, &figures.shadowBottom}) {
            const std::vector<host::DevPoint> shadow = devicePolygon(context, *strip);
            device->polygon(shadow.data(), static_cast<int>(shadow.size()));
        }
    }
    if (!figures.hasPages) {
        return;
    }
    if (setup.showsPageDivisions() || context.isPrinting()) {
        const drawingContext::penSelector pen(context, host::PenStyle::Solid, 1, rgbColor(192, 192, 192));
        for (const std::array<Location2, 2>& line : figures.pageDivisions) {
            drawSegment(*device, toDevicePoint(context, line[0]), toDevicePoint(context, line[1]));
        }
    }
    // The outline of what the printout covers.
    const drawingContext::penSelector pen(context, host::PenStyle::Solid, 1, rgbColor(0, 0, 255));
    std::vector<host::DevPoint> outline = devicePolygon(context, figures.printedArea);
    outline.push_back(outline.front());
    device->polyline(outline.data(), static_cast<int>(outline.size()));
}

void CadWindow::drawReferenceGrid(const editGrid& grid, TovelView& view, const ContextRect& rect,
                                  drawingContext& context)
{
    (void)view;
    host::Device* device = context.getHDC();
    const std::optional<GridLook> look = referenceGridLook(
        grid, gLengthSubdivisions, [&context](const Location2& p) { return context.planToDevice(p); });
    if (!look || device == nullptr) {
        return;
    }
    const double step = look->step;
    // The plan area of the rectangle, widened to whole steps and one more.
    const GridExtent extent = referenceGridExtent(
        {context.deviceToPlan(Location2(rect.left, rect.top)), context.deviceToPlan(Location2(rect.right, rect.top)),
         context.deviceToPlan(Location2(rect.right, rect.bottom)),
         context.deviceToPlan(Location2(rect.left, rect.bottom))},
        step);
    const double minX = extent.minX;
    const double minY = extent.minY;
    const double maxX = extent.maxX;
    const double maxY = extent.maxY;

    // Drawn so that drawing it again gives the pixels back.
    const host::RasterOp previous = context.setRasterOp(host::RasterOp::NotXorPen);
    {
        const drawingContext::penSelector pen(context, host::PenStyle::Solid, 1, look->colour);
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
                    context.setPixel(Location2(x, y), look->colour);
                }
            }
        }
    }
    context.setRasterOp(previous);
}
