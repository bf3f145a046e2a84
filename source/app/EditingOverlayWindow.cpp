#include "app/EditingOverlayWindow.h"

#include <cmath>

#include <wx/window.h>

#include "app/basePlanWindow.h"
#include "app/frameWindow.h"
#include "document/basePlan.h"
#include "draw/doubleBufferContext.h"
#include "edit/EditInfo.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "foundation/devTrans.h"
#include "foundation/rgbColor.h"
#include "host/DrawDevice.h"
#include "host/WindowCursor.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

namespace {

// "Overlay Transparency" and "Synchronize Cross Hair and Cursor".
constexpr int kOverlayTransparencyPref = 214;
constexpr int kSynchronizeCrossHairPref = 230;

bool useXorFeedback()
{
    return getPrefMgr().getFlag(kPrefUseXorEditFeedback);
}

ContextRect toContextRect(const WindowRect& r)
{
    return ContextRect{static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right),
                       static_cast<double>(r.bottom)};
}

} // namespace

EditingOverlayWindow::EditingOverlayWindow() = default;
EditingOverlayWindow::~EditingOverlayWindow() = default;

rgbColor EditingOverlayWindow::getKeyColour()
{
    const rgbColor background = WindUtilState::getBackgroundColor();
    const uint32_t key = overlayKeyColour(uint32_t(background.red) << 16 | uint32_t(background.green) << 8 |
                                          uint32_t(background.blue));
    return rgbColor(static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key));
}

void EditingOverlayWindow::createFor(basePlanWindow* planWindow)
{
    mPlanWindow = planWindow;
    if (gFrameWindow == nullptr) {
        VIX_THROW(kVixNullPointer, "gFrameWindow");
    }
    reposition(false);
    Show(true);
}

bool EditingOverlayWindow::isPlanWindowReady() const
{
    return mPlanWindow != nullptr && mPlanWindow->isLive();
}

void EditingOverlayWindow::reposition(bool redraw)
{
    if (!isPlanWindowReady()) {
        return;
    }
    mPlanWindow->getClientOrigin(mX, mY);
    mPlanWindow->getClientSize(mWidth, mHeight);
    setTransparency(getPrefMgr().getInt(kOverlayTransparencyPref));
    mNeedsRedraw = true;
    if (redraw) {
        drawOverlay();
    }
}

bool EditingOverlayWindow::isMisplaced() const
{
    if (!isPlanWindowReady()) {
        return false;
    }
    int32_t x = 0;
    int32_t y = 0;
    mPlanWindow->getClientOrigin(x, y);
    return x != mX || y != mY;
}

void EditingOverlayWindow::forceDraw()
{
    struct Forced {
        bool& flag;
        bool saved;
        explicit Forced(bool& f) : flag(f), saved(f) { flag = true; }
        ~Forced() { flag = saved; }
    } forced(mForcedDraw);
    drawOverlay();
}

bool EditingOverlayWindow::Show(bool show)
{
    const bool wasShown = IsShown();
    const bool answer = OverlayWindow::Show(show);
    if (!show) {
        host::setWindowCursor(host::getWindowCursor());
    }
    // The layer leaves the plan window's picture with the overlay, and comes
    // back with it.
    if (IsShown() != wasShown && !getLayerBounds().isEmpty()) {
        layerChanged({getLayerBounds()});
    }
    return answer;
}

EditingOverlayWindow::TransformValues EditingOverlayWindow::viewTransformValues() const
{
    const TovelView* view = mPlanWindow != nullptr ? mPlanWindow->getViewPtr() : nullptr;
    if (view == nullptr) {
        return {};
    }
    const devTrans& transform = view->getTransform();
    const Location2 origin = transform.planToDevice(Location2(0.0, 0.0));
    return {transform.getScaleX(), transform.getScaleY(), origin.x, origin.y};
}

void EditingOverlayWindow::prepareCache(const WindowRect& area)
{
    const TransformValues values = viewTransformValues();
    if (mCachedMemoryContext != nullptr &&
        (mCacheRect.left != area.left || mCacheRect.top != area.top || mCacheRect.right != area.right ||
         mCacheRect.bottom != area.bottom || values != mCachedTransform)) {
        mCachedMemoryContext.reset();
    }
    if (mCachedMemoryContext != nullptr) {
        // Bound to the view afresh: its layers and plan may have changed.
        mCachedMemoryContext->attachView(mPlanWindow->getViewPtr());
        return;
    }
    // Compatible with the plan window's own pixels, which the overlay lies
    // over.
    windContext source(mPlanWindow->getViewPtr(), mPlanWindow->getBufferKey());
    mCachedMemoryContext = std::make_unique<MemoryContext>(
        source, host::DevRect{area.left, area.top, area.right, area.bottom}, true, false);
    mCachedMemoryContext->attachView(mPlanWindow->getViewPtr());
    mCachedMemoryContext->setVisibleRect(toContextRect(area));
    mCacheRect = area;
    mCachedTransform = values;
    ++mCacheBuilds;
}

void EditingOverlayWindow::drawFeedback(MemoryContext& context, const WindowRect& area)
{
    // What is not feedback: black adds nothing in exclusive-or, the key
    // colour lets the plan show through the layer.
    context.fillRectColor(toContextRect(area), useXorFeedback() ? rgbColor(0, 0, 0) : getKeyColour());
    const drawingContext::clipRectSelector clip(context, toContextRect(clientArea()));
    EditInfo* info = mPlanWindow->getEditInfo();
    if (info != nullptr && info->getActiveEdit() != nullptr) {
        info->drawEdits(context);
    }
    // The picture outlives this draw, the layers the feedback selected may
    // not: the context keeps no selection of them.
    context.setHeldLayerSelector(nullptr);
    const CrosshairCursor& crossHair = mPlanWindow->getCrossHair();
    if (!crossHair.enabled) {
        host::setWindowCursor(host::getWindowCursor());
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    // Only under the pointer: none once it has left the window.
    if (!mPlanWindow->getPointerPosition(x, y)) {
        return;
    }
    // The edit's own point (where a drag has snapped to) while it follows
    // the pointer in a drag; a new edit has not seen the pointer yet.
    const edit* current = info != nullptr ? info->getMoveEdit() : nullptr;
    if (getPrefMgr().getFlag(kSynchronizeCrossHairPref) && current != nullptr) {
        x = static_cast<int32_t>(std::lround(current->getCurrentDevicePoint().x));
        y = static_cast<int32_t>(std::lround(current->getCurrentDevicePoint().y));
    }
    host::Device* device = context.getHDC();
    if (device == nullptr) {
        return;
    }
    // In the colour of its own pen, whatever the feedback left selected.
    const host::RasterOp previous = device->setRasterOp(host::RasterOp::CopyPen);
    crossHair.draw(device, x, y, mWidth, mHeight);
    device->setRasterOp(previous);
}

void EditingOverlayWindow::combineXor(host::Device& target, const WindowRect& area) const
{
    host::Device* cache = mCachedMemoryContext != nullptr ? mCachedMemoryContext->getHDC() : nullptr;
    if (cache == nullptr || area.isEmpty()) {
        return;
    }
    target.bitBlt(area.left, area.top, area.width(), area.height(), *cache, area.left, area.top,
                  host::BlitOp::Invert);
}

void EditingOverlayWindow::drawOverlay()
{
    if (!mNeedsRedraw || !isPlanWindowReady()) {
        return;
    }
    TovelView* view = mPlanWindow->getViewPtr();
    if (view == nullptr || view->getBasePlanPtr() == nullptr || !mPlanWindow->isShownOnScreen() ||
        !(IsShown() || mForcedDraw)) {
        return;
    }
    mNeedsRedraw = false;
    const WindowRect area = clientArea();
    if (area.width() <= 0 || area.isEmpty()) {
        return;
    }
    UnitSystemGuard units(view->getBasePlanPtr()->isMetricDocument());
    try {
        if (useXorFeedback()) {
            clearLayer();
            windContext plan(view, mPlanWindow->getBufferKey());
            host::Device* target = plan.getHDC();
            if (target == nullptr) {
                return;
            }
            // The picture drawn last time goes first; what differs between
            // the two pictures is shown afresh.
            std::vector<uint32_t> before;
            if (mXorShown && mCachedMemoryContext != nullptr && mCachedMemoryContext->getHDC() != nullptr) {
                combineXor(*target, area);
                before = mCachedMemoryContext->getHDC()->target().pixels;
            }
            mXorShown = false;
            prepareCache(area);
            if (mCachedMemoryContext == nullptr) {
                VIX_THROW(kVixNullPointer, "mCachedMemoryContext.get()");
            }
            if (!mCachedMemoryContext->isBuffered()) {
                return;
            }
            drawFeedback(*mCachedMemoryContext, area);
            combineXor(*target, area);
            mXorShown = true;
            const host::Bitmap& now = mCachedMemoryContext->getHDC()->target();
            if (before.size() != now.pixels.size()) {
                // Nothing was combined before: black adds nothing.
                before.assign(now.pixels.size(), 0);
            }
            mPlanWindow->showOverlayChange(changedAreas(before.data(), now.pixels.data(), now.width, now.height));
            return;
        }
        if (mXorShown) {
            // The feedback was combined into the plan's pixels until now.
            windContext plan(view, mPlanWindow->getBufferKey());
            if (host::Device* target = plan.getHDC()) {
                combineXor(*target, area);
            }
            mXorShown = false;
            mCachedMemoryContext.reset();
            mPlanWindow->showOverlayChange({area});
        }
        prepareCache(area);
        if (mCachedMemoryContext == nullptr) {
            VIX_THROW(kVixNullPointer, "mCachedMemoryContext.get()");
        }
        if (!mCachedMemoryContext->isBuffered()) {
            return;
        }
        drawFeedback(*mCachedMemoryContext, area);
        if (mCachedMemoryContext->makeTranslucent(getKeyColour(), WindUtilState::getBackgroundColor(),
                                                  static_cast<uint8_t>(getOpacity()))) {
            updateLayered(*mCachedMemoryContext);
        }
    } catch (const VixException& failure) {
        failure.report();
    }
}

void EditingOverlayWindow::paintInto(windContext& context, const WindowRect& area)
{
    host::Device* target = context.getHDC();
    if (target == nullptr || !isPlanWindowReady() || area.isEmpty()) {
        return;
    }
    if (!useXorFeedback()) {
        blendOnto(*target, area);
        return;
    }
    const WindowRect client = clientArea();
    const bool whole = area.left <= 0 && area.top <= 0 && area.right >= client.right && area.bottom >= client.bottom;
    if (!whole) {
        // Outside the rectangle the plan window still shows the picture
        // combined last: the same picture goes into the rectangle, and a
        // change of the feedback is shown by the next draw of the overlay.
        if (mXorShown) {
            combineXor(*target, area);
        }
        return;
    }
    // The whole plan was painted again: no picture is in it any more.
    mXorShown = false;
    prepareCache(client);
    if (mCachedMemoryContext == nullptr) {
        VIX_THROW(kVixNullPointer, "mCachedMemoryContext.get()");
    }
    if (mCachedMemoryContext->isBuffered()) {
        drawFeedback(*mCachedMemoryContext, client);
        combineXor(*target, area);
        mXorShown = true;
    }
}

bool EditingOverlayWindow::isShownInPlanWindow() const
{
    return mXorShown || (IsShown() && !getLayerBounds().isEmpty());
}

void EditingOverlayWindow::layerChanged(const std::vector<WindowRect>& areas)
{
    if (mPlanWindow != nullptr) {
        mPlanWindow->showOverlayChange(areas);
    }
}
