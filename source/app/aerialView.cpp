#include "app/aerialView.h"

#include <algorithm>
#include <cmath>

#include <wx/dcclient.h>

#include "app/aerialViewContext.h"
#include "app/mdiWindow.h"
#include "dialogs/SampleBitmap.h"
#include "document/PlanObjects.h"
#include "document/basePlan.h"
#include "draw/doubleBufferContext.h"
#include "foundation/BoundingBox.h"
#include "foundation/rgbColor.h"
#include "foundation/transform.h"
#include "host/DrawDevice.h"
#include "host/WindowCursor.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

namespace {

constexpr int kPlanViewType = 1;
// Boxes of plan x and y only.
constexpr int32_t kPlanBoxKind = 1;
const char kBarName[] = "Aerial View";

} // namespace

void AerialFit::planToClient(double x, double y, double& cx, double& cy) const
{
    const Location2 client = transform.planToDevice(Location2(x, y));
    cx = client.x;
    cy = client.y;
}

void AerialFit::clientToPlan(double cx, double cy, double& x, double& y) const
{
    const Location2 point = transform.deviceToPlan(Location2(cx, cy));
    x = point.x;
    y = point.y;
}

AerialFit fitAerialView(int clientWidth, int clientHeight, const DoubleRect& bounds, double rotation)
{
    AerialFit fit;
    const double width = bounds.x1 - bounds.x0;
    const double height = bounds.y1 - bounds.y0;
    if (clientWidth <= 0 || clientHeight <= 0 || !(width > 0.0) || !(height > 0.0)) {
        return fit;
    }
    const double w = clientWidth;
    const double h = clientHeight;
    devTrans fitted(w, h, w, h);
    fitted.translate(-bounds.x0, bounds.y1);
    const double scale = std::min(w / width, h / height);
    fitted.scaleBy(scale, scale);
    if (rotation != 0.0) {
        // Turned as the front view is, about the plan point under the centre.
        ::transform turn;
        turn.setRotationAbout(fitted.deviceToPlan(Location2(w / 2.0, h / 2.0)), std::cos(rotation),
                              std::sin(rotation));
        ::transform turned;
        turned.makeProduct(fitted.getTransform(), turn);
        fitted.setPlanTransform(turned);
    }
    fit.valid = true;
    fit.scale = scale;
    fit.transform = fitted;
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

aerialView::~aerialView()
{
    host::removeWindowBuffer(getBufferKey());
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
    BoundingBox box(kPlanBoxKind);
    view->getBasePlanPtr()->addToBounds(view, box);
    if (!box.isValid()) {
        return false;
    }
    bounds = {box.minX, box.minY, box.maxX, box.maxY};
    return true;
}

AerialFit aerialView::currentFit() const
{
    DoubleRect bounds;
    const wxSize size = GetClientSize();
    if (!planBounds(bounds)) {
        return AerialFit();
    }
    const TovelView* view = frontPlanView();
    const double rotation = view != nullptr ? view->getTransform().getTransform().getRotation() : 0.0;
    return fitAerialView(size.x, size.y, bounds, rotation);
}

DoubleRect aerialView::getClientRectangle() const
{
    // The rectangle keeps its plan corners as (left, bottom, right, top).
    const AerialFit fit = currentFit();
    DoubleRect client;
    fit.planToClient(mRectangle.x0, mRectangle.y1, client.x0, client.y0);
    fit.planToClient(mRectangle.x1, mRectangle.y0, client.x1, client.y1);
    return client;
}

void aerialView::ensureBuffer()
{
    const wxSize size = GetClientSize();
    const int width = std::max(1, size.x);
    const int height = std::max(1, size.y);
    if (width != mBufferWidth || height != mBufferHeight) {
        host::setWindowBuffer(getBufferKey(), width, height);
        mBufferWidth = width;
        mBufferHeight = height;
        mPictureDrawn = false;
    }
}

void aerialView::renderPicture()
{
    ensureBuffer();
    mPictureDrawn = true;
    mRectangleShown = false;
    const wxSize size = GetClientSize();
    if (size.x < 1 || size.y < 1) {
        return;
    }
    const host::DevRect client{0, 0, size.x, size.y};
    TovelView* view = frontPlanView();
    if (view == nullptr) {
        // Nothing to overview: the workspace colour, as behind the plan windows.
        if (std::unique_ptr<host::Device> device = host::getWindowDevice(getBufferKey())) {
            const host::Brush brush(host::BrushStyle::Solid, host::getWorkspaceColor());
            device->fillRect(client, brush);
        }
        return;
    }
    const rgbColor background = getPrefMgr().getColor(kPrefBackgroundColor);
    auto holder = std::make_shared<host::DCHolder>(host::getWindowDevice(getBufferKey()));
    aerialViewContext context(view, holder);
    context.setBackgroundColor(background);
    if (const AerialFit fit = currentFit(); fit.valid) {
        context.setTransform(fit.transform);
    }
    const ContextRect area{0.0, 0.0, static_cast<double>(size.x), static_cast<double>(size.y)};
    context.setVisibleRect(area);
    doubleBufferContext buffer(context, client, kPrefDoubleBuffer2D, false);
    buffer.fillRectColor(area, background);
    drawSheetObjects(*view->getBasePlanPtr(), buffer,
                     DoubleRect{0.0, 0.0, static_cast<double>(size.x), static_cast<double>(size.y)});
}

void aerialView::drawRectangle()
{
    if (!mPictureDrawn) {
        renderPicture();
    }
    mRectangleShown = !mRectangleShown;
    TovelView* view = frontPlanView();
    const AerialFit fit = currentFit();
    const wxSize size = GetClientSize();
    if (view == nullptr || !fit.valid || size.x < 1 || size.y < 1) {
        return;
    }
    const double left = mRectangle.x0;
    const double bottom = mRectangle.y0;
    const double right = mRectangle.x1;
    const double top = mRectangle.y1;
    if (left == right && top == bottom) {
        return;
    }
    // In the raster mode of the edit feedback, which shows the feedback
    // colour over the background: drawing it again restores every pixel it
    // changed.
    windContext context(view, getBufferKey());
    context.setBackgroundColor(getPrefMgr().getColor(kPrefBackgroundColor));
    context.setVisibleRect(ContextRect{0.0, 0.0, static_cast<double>(size.x), static_cast<double>(size.y)});
    context.setTransform(fit.transform);
    drawingContext::singleColorScope single(context);
    context.drawLine(Location2(left, top), Location2(right, top));
    context.drawLine(Location2(right, top), Location2(right, bottom));
    context.drawLine(Location2(right, bottom), Location2(left, bottom));
    context.drawLine(Location2(left, bottom), Location2(left, top));
}

void aerialView::paintTo(wxDC& dc)
{
    renderPicture();
    drawRectangle();
    if (std::unique_ptr<host::Device> device = host::getWindowDevice(getBufferKey())) {
        drawSampleBitmap(dc, device->target(), wxPoint(0, 0));
    }
}

void aerialView::showPicture()
{
    mShowPictureOnly = true;
    Refresh(false);
}

void aerialView::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.x < 1 || size.y < 1) {
        return;
    }
    ensureBuffer();
    if (mShowPictureOnly && mPictureDrawn) {
        if (std::unique_ptr<host::Device> device = host::getWindowDevice(getBufferKey())) {
            drawSampleBitmap(dc, device->target(), wxPoint(0, 0));
        }
    } else {
        paintTo(dc);
    }
    mShowPictureOnly = false;
}

void aerialView::onSize(wxSizeEvent& event)
{
    saveLayout();
    ensureBuffer();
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
        mRightX = x;
        mRightY = y;
        moveRectangle();
        return;
    }
    if (!leftHeld || rightHeld || !mLeftDragPending) {
        return;
    }
    if (mRectangleShown) {
        drawRectangle();
    }
    // The rectangle spans the start and the pointer: its top left client
    // corner gives the plan's left and top, its bottom right one the right
    // and bottom.
    const AerialFit fit = currentFit();
    double left = 0, top = 0, right = 0, bottom = 0;
    fit.clientToPlan(std::min(mStartX, x), std::min(mStartY, y), left, top);
    fit.clientToPlan(std::max(mStartX, x), std::max(mStartY, y), right, bottom);
    mRectangle = {left, bottom, right, top};
    drawRectangle();
    showPicture();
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
    mRightX = x;
    mRightY = y;
    moveRectangle();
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

void aerialView::moveRectangle()
{
    const AerialFit fit = currentFit();
    if (!fit.valid) {
        return;
    }
    if (mRectangleShown) {
        drawRectangle();
    }
    const DoubleRect client = getClientRectangle();
    const double halfWidth = std::fabs(client.x1 - client.x0) / 2;
    const double halfHeight = std::fabs(client.y1 - client.y0) / 2;
    double left = 0, top = 0, right = 0, bottom = 0;
    fit.clientToPlan(mRightX - halfWidth, mRightY - halfHeight, left, top);
    fit.clientToPlan(mRightX + halfWidth, mRightY + halfHeight, right, bottom);
    mRectangle = {left, bottom, right, top};
    applyRectangle();
    drawRectangle();
    showPicture();
}

void aerialView::applyRectangle()
{
    TovelView* view = frontPlanView();
    if (view == nullptr) {
        return;
    }
    // The rectangle's corners in the view's device pixels: that part fills
    // the view.
    const devTrans& transform = view->getTransform();
    const Location2 a = transform.planToDevice(Location2(mRectangle.x0, mRectangle.y1));
    const Location2 b = transform.planToDevice(Location2(mRectangle.x1, mRectangle.y0));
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
