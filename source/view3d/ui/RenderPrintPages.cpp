// The vector view's background: the paper of the plan's page set-up and the
// reference grids, behind the lines.
#include "view3d/RenderPrintPages.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <optional>
#include <vector>

#include <wx/settings.h>

#include "cad/picture.h"
#include "images/pictframe.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "foundation/devTrans.h"
#include "foundation/transform.h"
#include "images/sheetSetup.h"
#include "model/editGrid.h"
#include "shell/TovelView.h"
#include "view3d/Render3DContext.h"
#include "view3d/RenderOptions.h"
#include "view3d/ui/RenderWindowState.h"

namespace {

// The NOT-XOR raster operation a grid is drawn with.
constexpr int kPrintPagesNotXorPen = 10;

rgbColor printPagesSystemColour(wxSystemColour which)
{
    const wxColour colour = wxSystemSettings::GetColour(which);
    return rgbColor(colour.Red(), colour.Green(), colour.Blue());
}

std::vector<Location2> quadPoints(const SheetFigures::Quad& quad)
{
    return std::vector<Location2>(quad.begin(), quad.end());
}

// The device rectangle's corners as plan points.
std::array<Location2, 4> planCorners(const devTrans& transform, const DeviceRectangle& r)
{
    return {transform.deviceToPlan(Location2(r[0], r[1])), transform.deviceToPlan(Location2(r[2], r[1])),
            transform.deviceToPlan(Location2(r[2], r[3])), transform.deviceToPlan(Location2(r[0], r[3]))};
}

// Fills the device rectangle in the colour, without an outline.
void fillDeviceRectangle(Render3DContext& context, const devTrans& transform, const DeviceRectangle& rectangle,
                         const rgbColor& colour)
{
    const FillColorScope fill(context, colour);
    const DrawingSuppressionScope noOutline(context, true);
    const std::array<Location2, 4> corners = planCorners(transform, rectangle);
    context.fillPolygon2D(std::vector<Location2>(corners.begin(), corners.end()));
}

// Multiplies the current matrix by the plan-to-device mapping.
void multiplyPlanTransform(const ::transform& t)
{
    const double m[16] = {t.get(0, 0), t.get(1, 0), 0.0, 0.0, t.get(0, 1), t.get(1, 1), 0.0, 0.0,
                          0.0,         0.0,         1.0, 0.0, t.get(0, 2), t.get(1, 2), 0.0, 1.0};
    glMultMatrixd(m);
}

} // namespace

void drawPageGridAround(Render3DContext& context, const sheetSetup& setup, const PictureBounds& bounds,
                        double share)
{
    drawPageGrid(context, setup, placeSheet(setup, bounds, gUnitsPerInch, share), share);
}

void drawPageGrid(Render3DContext& context, const sheetSetup& setup, const SheetPlacement& sheet, double share)
{
    const SheetFigures figures = sheetFigures(setup, sheet, share);
    if (setup.showsSheet() || setup.isPrinting()) {
        const DrawingSuppressionScope noOutline(context, true);
        {
            const FillColorScope paper(context, WindUtilState::getBackgroundColor());
            context.fillPolygon2D(quadPoints(figures.paper));
        }
        const FillColorScope shadow(context, printPagesSystemColour(wxSYS_COLOUR_3DDKSHADOW));
        context.fillPolygon2D(quadPoints(figures.shadowRight));
        context.fillPolygon2D(quadPoints(figures.shadowBottom));
    }
    if (!figures.hasPages) {
        return;
    }
    if (setup.showsPageDivisions() || setup.isPrinting()) {
        const LineAttributeScope grey(context, 0, 1.0, rgbColor(192, 192, 192));
        for (const std::array<Location2, 2>& line : figures.pageDivisions) {
            context.drawLine2D(line[0], line[1]);
        }
    }
    const LineAttributeScope blue(context, 0, 1.0, rgbColor(0, 0, 255));
    for (size_t i = 0; i < figures.printedArea.size(); ++i) {
        context.drawLine2D(figures.printedArea[i], figures.printedArea[(i + 1) % figures.printedArea.size()]);
    }
}

void drawRenderedGrid(const editGrid& grid, const devTrans& transform, const DeviceRectangle& rectangle,
                      Render3DContext& context)
{
    const std::optional<GridLook> look =
        referenceGridLook(grid, gLengthSubdivisions, [&transform](const Location2& p) { return transform.planToDevice(p); });
    if (!look) {
        return;
    }
    const double step = look->step;
    const GridExtent extent = referenceGridExtent(planCorners(transform, rectangle), step);
    const int previous = context.setLogicOp(kPrintPagesNotXorPen);
    {
        const LineAttributeScope pen(context, 0, 1.0, look->colour);
        if (!grid.mStyle) {
            for (double y = extent.minY; y <= extent.maxY; y += step) {
                context.drawLine2D(Location2(extent.minX, y), Location2(extent.maxX, y));
            }
            for (double x = extent.minX; x <= extent.maxX; x += step) {
                context.drawLine2D(Location2(x, extent.minY), Location2(x, extent.maxY));
            }
        } else {
            for (double y = extent.minY; y <= extent.maxY; y += step) {
                for (double x = extent.minX; x <= extent.maxX; x += step) {
                    context.drawPixel(Location2(x, y), look->colour);
                }
            }
        }
    }
    context.setLogicOp(previous);
}

void Render3DWindow::beginOverlay2D()
{
    const State& state = *mState;
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    if (state.options.subViewport) {
        glViewport(0, 0, state.viewport[6], state.viewport[7]);
    }
    glLoadIdentity();
    gluOrtho2D(0.0, state.viewport[6], 0.0, state.viewport[7]);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void Render3DWindow::endOverlay2D()
{
    const State& state = *mState;
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    if (state.options.subViewport) {
        glViewport(state.viewport[0], state.viewport[3], state.viewport[4], state.viewport[5]);
    }
}

void Render3DWindow::drawVectorBackground()
{
    const State& state = *mState;
    const TovelView* view = getViewPtr();
    if (view == nullptr) {
        return;
    }
    beginOverlay2D();
    // The plan's transform turns y over: the paper's polygons are filled
    // whichever way round they run.
    const bool culling = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    glDisable(GL_CULL_FACE);
    {
        Render3DContext context;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const double width = state.viewport[6];
        const double height = state.viewport[7];
        gluOrtho2D(0.0, width, height, 0.0);
        multiplyPlanTransform(view->getTransform().getTransform());
        glMatrixMode(GL_MODELVIEW);
        const DeviceRectangle rectangle =
            state.options.subViewport
                ? DeviceRectangle{double(state.viewport[0]), height - state.viewport[1], double(state.viewport[2]),
                                  height - state.viewport[3]}
                : DeviceRectangle{0.0, height, width, 0.0};
        drawPrintPages(context, rectangle);
    }
    if (culling) {
        glEnable(GL_CULL_FACE);
    }
    endOverlay2D();
    glClear(GL_DEPTH_BUFFER_BIT);
}

void Render3DWindow::drawPrintPages(Render3DContext& context, const std::array<double, 4>& rectangle)
{
    const TovelView* view = getViewPtr();
    if (view == nullptr) {
        return;
    }
    basePlan* sheet = view->getBasePlanPtr();
    plan* floor = sheet != nullptr ? sheet->getPlanPtr() : nullptr;
    if (floor == nullptr) {
        fillDeviceRectangle(context, view->getTransform(), rectangle, WindUtilState::getBackgroundColor());
        return;
    }
    const devTrans& transform = view->getTransform();
    const sheetSetup& setup = floor->getSheetSetup();
    const pictframe* frame = floor->getPicture().findSheetFrame();
    if ((setup.showsSheet() || setup.isPrinting()) && setup.isGood() && frame != nullptr &&
        frame->coversSheet()) {
        fillDeviceRectangle(context, transform, rectangle, printPagesSystemColour(wxSYS_COLOUR_APPWORKSPACE));
        try {
            drawPageGridAround(context, setup, uprightBounds(*frame), printOverlapShare());
        } catch (const VixException& failure) {
            failure.report();
        }
    } else {
        fillDeviceRectangle(context, transform, rectangle, WindUtilState::getBackgroundColor());
    }
    // Every plan has its picture: the grids show whether or not it has a
    // frame on the plan.
    genPlanInfo* settings = view->getGenInfo();
    if (!setup.isPrinting() && settings != nullptr) {
        drawRenderedGrid(settings->getReferenceGrid(), transform, rectangle, context);
        if (settings->getSnapGrid().mShown) {
            drawRenderedGrid(settings->getSnapGrid(), transform, rectangle, context);
        }
    }
}
