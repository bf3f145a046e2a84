#include "app/aerialView.h"

#include <algorithm>
#include <cmath>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "app/basePlanWindow.h"
#include "app/mdiWindow.h"
#include "foundation/Location3.h"
#include "foundation/devTrans.h"
#include "foundation/rgbColor.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

namespace {

constexpr int kPlanViewType = 1;
const char kBarName[] = "Aerial View";

} // namespace

void AerialFit::planToClient(double x, double y, double& cx, double& cy) const
{
    cx = (x - left) * scale;
    cy = (top - y) * scale;
}

void AerialFit::clientToPlan(double cx, double cy, double& x, double& y) const
{
    x = scale != 0.0 ? left + cx / scale : left;
    y = scale != 0.0 ? top - cy / scale : top;
}

AerialFit fitAerialView(int clientWidth, int clientHeight, const DoubleRect& bounds)
{
    AerialFit fit;
    const double width = bounds.x1 - bounds.x0;
    const double height = bounds.y1 - bounds.y0;
    if (clientWidth <= 0 || clientHeight <= 0 || !(width > 0.0) || !(height > 0.0)) {
        return fit;
    }
    fit.valid = true;
    fit.scale = std::min(clientWidth / width, clientHeight / height);
    fit.left = bounds.x0;
    fit.top = bounds.y1;
    return fit;
}

bool isAerialPlanView(const TovelView* view)
{
    return view != nullptr && view->getViewType() == kPlanViewType && view->getBasePlanPtr() != nullptr;
}

aerialView::aerialView(wxWindow* parent, int32_t pref)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(200, 150)), dockWindow(kBarName, pref)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &aerialView::onPaint, this);
    Bind(wxEVT_SIZE, &aerialView::onSize, this);
    Bind(wxEVT_LEFT_DOWN, &aerialView::onMouse, this);
    Bind(wxEVT_LEFT_UP, &aerialView::onMouse, this);
    Bind(wxEVT_RIGHT_DOWN, &aerialView::onMouse, this);
    Bind(wxEVT_RIGHT_UP, &aerialView::onMouse, this);
    Bind(wxEVT_MOTION, &aerialView::onMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &aerialView::onMouse, this);
}

TovelView* aerialView::frontView() const
{
    return getFrontView();
}

TovelView* aerialView::frontPlanView() const
{
    TovelView* view = frontView();
    return isAerialPlanView(view) ? view : nullptr;
}

bool aerialView::planBounds(DoubleRect& bounds) const
{
    TovelView* view = frontPlanView();
    if (view == nullptr) {
        return false;
    }
    Location3 centre;
    Location3 extents;
    if (!basePlanWindow::computeSceneExtents(*view, view->getBasePlanPtr(), false, centre, extents)) {
        return false;
    }
    bounds = {centre.x - extents.x / 2, centre.y - extents.y / 2, centre.x + extents.x / 2, centre.y + extents.y / 2};
    return true;
}

AerialFit aerialView::currentFit() const
{
    DoubleRect bounds;
    const wxSize size = GetClientSize();
    return planBounds(bounds) ? fitAerialView(size.x, size.y, bounds) : AerialFit();
}

DoubleRect aerialView::getClientRectangle() const
{
    const AerialFit fit = currentFit();
    DoubleRect client;
    fit.planToClient(mRectangle.x0, mRectangle.y1, client.x0, client.y0);
    fit.planToClient(mRectangle.x1, mRectangle.y0, client.x1, client.y1);
    return client;
}

void aerialView::paintTo(wxDC& dc)
{
    const wxSize size = GetClientSize();
    if (size.x < 1 || size.y < 1) {
        return;
    }
    const AerialFit fit = currentFit();
    if (frontPlanView() == nullptr) {
        // Nothing to overview: the workspace colour, as behind the plan windows.
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE)));
        dc.Clear();
        return;
    }
    const rgbColor background = getPrefMgr().getColor(kPrefBackgroundColor);
    const wxColour colour(background.red, background.green, background.blue);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    if (!fit.valid) {
        return;
    }
    const DoubleRect client = getClientRectangle();
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(0, 0, 0), 1));
    dc.DrawRectangle(static_cast<int>(std::lround(std::min(client.x0, client.x1))),
                     static_cast<int>(std::lround(std::min(client.y0, client.y1))),
                     static_cast<int>(std::lround(std::fabs(client.x1 - client.x0))) + 1,
                     static_cast<int>(std::lround(std::fabs(client.y1 - client.y0))) + 1);
}

void aerialView::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    paintTo(dc);
}

void aerialView::onSize(wxSizeEvent& event)
{
    saveLayout();
    Refresh();
    event.Skip();
}

void aerialView::onMouse(wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        leftDown(event.GetX(), event.GetY());
    } else if (type == wxEVT_LEFT_UP) {
        leftUp();
    } else if (type == wxEVT_RIGHT_DOWN) {
        rightDown(event.GetX(), event.GetY());
    } else if (type == wxEVT_RIGHT_UP) {
        rightUp();
    } else if (type == wxEVT_MOTION) {
        motion(event.GetX(), event.GetY(), event.LeftIsDown(), event.RightIsDown());
    } else if (type == wxEVT_LEAVE_WINDOW) {
        leave();
    }
    event.Skip();
}

void aerialView::leftDown(int x, int y)
{
    mStartX = x;
    mStartY = y;
    mLeftDragPending = true;
}

void aerialView::motion(int x, int y, bool leftHeld, bool rightHeld)
{
    if (rightHeld && mRightDragActive) {
        moveRectangleTo(x, y);
        return;
    }
    if (!leftHeld || rightHeld || !mLeftDragPending) {
        return;
    }
    // The rectangle spans the start and the pointer, smaller corner first.
    const AerialFit fit = currentFit();
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    fit.clientToPlan(std::min(mStartX, x), std::max(mStartY, y), x0, y0);
    fit.clientToPlan(std::max(mStartX, x), std::min(mStartY, y), x1, y1);
    mRectangle = {x0, y0, x1, y1};
    Refresh();
}

void aerialView::leftUp()
{
    mStartX = 0;
    mStartY = 0;
    if (mLeftDragPending) {
        applyRectangle();
    }
    mLeftDragPending = false;
}

void aerialView::rightDown(int x, int y)
{
    mRightDragActive = true;
    mSavedCursor = GetCursor();
    SetCursor(wxCursor(wxCURSOR_SIZING));
    moveRectangleTo(x, y);
}

void aerialView::rightUp()
{
    if (mRightDragActive) {
        SetCursor(mSavedCursor);
    }
    mRightDragActive = false;
}

void aerialView::leave()
{
    rightUp();
    if (mLeftDragPending) {
        leftUp();
    }
}

void aerialView::moveRectangleTo(int x, int y)
{
    mRightX = x;
    mRightY = y;
    const AerialFit fit = currentFit();
    if (!fit.valid) {
        return;
    }
    const DoubleRect client = getClientRectangle();
    const double halfWidth = std::fabs(client.x1 - client.x0) / 2;
    const double halfHeight = std::fabs(client.y1 - client.y0) / 2;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    fit.clientToPlan(x - halfWidth, y + halfHeight, x0, y0);
    fit.clientToPlan(x + halfWidth, y - halfHeight, x1, y1);
    mRectangle = {x0, y0, x1, y1};
    applyRectangle();
    Refresh();
}

void aerialView::applyRectangle()
{
    TovelView* view = frontPlanView();
    if (view == nullptr || !(mRectangle.x1 > mRectangle.x0) || !(mRectangle.y1 > mRectangle.y0)) {
        return;
    }
    // The rectangle in the view's device pixels fills the view.
    const devTrans& transform = view->getTransform();
    const Location2 a = transform.planToDevice(Location2(mRectangle.x0, mRectangle.y0));
    const Location2 b = transform.planToDevice(Location2(mRectangle.x1, mRectangle.y1));
    WindowRect rect;
    rect.left = static_cast<int32_t>(std::lround(std::min(a.x, b.x)));
    rect.top = static_cast<int32_t>(std::lround(std::min(a.y, b.y)));
    rect.right = static_cast<int32_t>(std::lround(std::max(a.x, b.x)));
    rect.bottom = static_cast<int32_t>(std::lround(std::max(a.y, b.y)));
    if (rect.isEmpty()) {
        return;
    }
    view->zoomToDeviceRect(rect);
    view->invalidateWindow(true);
}
