#include "app/EditingOverlayWindow.h"

#include <algorithm>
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
    if (IsShown() != wasShown && !getLayerAreas().empty()) {
        layerChanged(getLayerAreas());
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

void EditingOverlayWindow::prepareCache(const WindowRect& area, uint32_t background)
{
    const TransformValues values = viewTransformValues();
    if (mCachedMemoryContext != nullptr &&
        (mCacheRect.left != area.left || mCacheRect.top != area.top || mCacheRect.right != area.right ||
         mCacheRect.bottom != area.bottom || values != mCachedTransform || background != mCacheBackground)) {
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
    mCacheBackground = background;
    mDrawnAreas.clear();
    if (host::Device* device = mCachedMemoryContext->getHDC()) {
        std::fill(device->target().pixels.begin(), device->target().pixels.end(), background);
    }
    ++mCacheBuilds;
}

std::vector<WindowRect> EditingOverlayWindow::drawFeedback(MemoryContext& context, uint32_t background)
{
    std::vector<WindowRect> drawn;
    host::Device* device = context.getHDC();
    if (device == nullptr) {
        return drawn;
    }
    // Only where the last draw left something is the background put back:
    // the rest of the picture still is the background. An area that lies
    // beyond the picture (one smaller than it was when the area was drawn)
    // clips to an empty, possibly inverted, rectangle: nothing of it is
    // filled, or the fill would run past the picture's pixels.
    host::Bitmap& picture = device->target();
    const WindowRect whole{0, 0, picture.width, picture.height};
    for (const WindowRect& area : mDrawnAreas) {
        const WindowRect part = clipRect(area, whole);
        if (part.isEmpty()) {
            continue;
        }
        for (int32_t y = part.top; y < part.bottom; ++y) {
            const auto row = picture.pixels.begin() + static_cast<ptrdiff_t>(y) * picture.width;
            std::fill(row + part.left, row + part.right, background);
        }
    }
    mDrawnAreas.clear();
    EditInfo* info = mPlanWindow->getEditInfo();
    if (info != nullptr && info->getActiveEdit() != nullptr) {
        device->resetTouchedBox();
        info->drawEdits(context);
        const host::DevRect& touched = device->touchedBox();
        drawn.push_back(clipRect(WindowRect{touched.left, touched.top, touched.right, touched.bottom}, whole));
    }
    // The picture outlives this draw, the layers the feedback selected may
    // not: the context keeps no selection of them.
    context.setHeldLayerSelector(nullptr);
    const CrosshairCursor& crossHair = mPlanWindow->getCrossHair();
    int32_t x = 0;
    int32_t y = 0;
    if (!crossHair.enabled) {
        host::setWindowCursor(host::getWindowCursor());
    } else if (mPlanWindow->getPointerPosition(x, y)) {
        // Only under the pointer: none once it has left the window. The
        // edit's own point (where a drag has snapped to) while it follows
        // the pointer in a drag; a new edit has not seen the pointer yet.
        const edit* current = info != nullptr ? info->getMoveEdit() : nullptr;
        if (getPrefMgr().getFlag(kSynchronizeCrossHairPref) && current != nullptr) {
            x = static_cast<int32_t>(std::lround(current->getCurrentDevicePoint().x));
            y = static_cast<int32_t>(std::lround(current->getCurrentDevicePoint().y));
        }
        // In the colour of its own pen, whatever the feedback left selected.
        const host::RasterOp previous = device->setRasterOp(host::RasterOp::CopyPen);
        crossHair.draw(device, x, y, mWidth, mHeight);
        device->setRasterOp(previous);
        // Its arms: a row and a column through the point.
        const int32_t reach = crossHair.armLength(mWidth, mHeight);
        drawn.push_back(clipRect(WindowRect{x - reach, y, x + reach + 1, y + 1}, whole));
        drawn.push_back(clipRect(WindowRect{x, y - reach, x + 1, y + reach + 1}, whole));
    }
    std::erase_if(drawn, [](const WindowRect& area) { return area.isEmpty(); });
    mDrawnAreas = drawn;
    return drawn;
}

std::vector<WindowRect> EditingOverlayWindow::combineXor(host::Device* target, const host::Bitmap& picture,
                                                         const std::vector<WindowRect>& drawn)
{
    if (picture.width != mXorWidth || picture.height != mXorHeight) {
        // The plan window's pixels were made anew with its size: nothing
        // is combined into them.
        mXorPicture.assign(static_cast<size_t>(std::max(0, picture.width)) *
                               static_cast<size_t>(std::max(0, picture.height)),
                           0u);
        mXorWidth = picture.width;
        mXorHeight = picture.height;
        mXorAreas.clear();
    }
    host::Bitmap* pixels = target != nullptr ? &target->target() : nullptr;
    if (pixels != nullptr && (pixels->width != mXorWidth || pixels->height != mXorHeight)) {
        pixels = nullptr;
    }
    KeptPictureUpdate update = updateKeptPicture(
        mXorPicture, mXorWidth, mXorHeight, mXorAreas, drawn, [&](size_t at) { return picture.pixels[at]; },
        [pixels](size_t at, uint32_t was, uint32_t now) {
            if (pixels != nullptr) {
                pixels->pixels[at] ^= was ^ now;
            }
        });
    mXorAreas = std::move(update.held);
    return update.changed;
}

std::vector<WindowRect> EditingOverlayWindow::removeXor(host::Device* target)
{
    std::vector<WindowRect> removed = mXorAreas;
    if (removed.empty()) {
        return removed;
    }
    WindowRect bounds;
    for (const WindowRect& area : removed) {
        bounds = uniteRects(bounds, area);
    }
    // One pass over the box around them: each pixel is combined once.
    host::Bitmap* pixels = target != nullptr ? &target->target() : nullptr;
    if (pixels != nullptr && pixels->width == mXorWidth && pixels->height == mXorHeight) {
        for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(mXorWidth);
            for (int32_t x = bounds.left; x < bounds.right; ++x) {
                pixels->pixels[row + static_cast<size_t>(x)] ^= mXorPicture[row + static_cast<size_t>(x)];
            }
        }
    }
    std::fill(mXorPicture.begin(), mXorPicture.end(), 0u);
    mXorAreas.clear();
    return removed;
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
        const bool xorFeedback = useXorFeedback();
        windContext plan(view, mPlanWindow->getBufferKey());
        std::vector<WindowRect> changed;
        if (xorFeedback) {
            // The layer shows nothing while the feedback is combined into
            // the plan's pixels.
            clearLayer();
        } else {
            // The feedback was combined into the plan's pixels until now.
            changed = removeXor(plan.getHDC());
        }
        // What is not feedback: black adds nothing in exclusive-or, the key
        // colour lets the plan show through the layer.
        const rgbColor key = getKeyColour();
        const uint32_t background =
            xorFeedback ? 0u : (uint32_t(key.red) << 16 | uint32_t(key.green) << 8 | uint32_t(key.blue));
        prepareCache(area, background);
        if (mCachedMemoryContext == nullptr) {
            VIX_THROW(kVixNullPointer, "mCachedMemoryContext.get()");
        }
        host::Device* picture = mCachedMemoryContext->getHDC();
        if (!mCachedMemoryContext->isBuffered() || picture == nullptr) {
            mPlanWindow->showOverlayChange(changed);
            return;
        }
        const std::vector<WindowRect> drawn = drawFeedback(*mCachedMemoryContext, background);
        if (xorFeedback) {
            const std::vector<WindowRect> combined = combineXor(plan.getHDC(), picture->target(), drawn);
            changed.insert(changed.end(), combined.begin(), combined.end());
            mPlanWindow->showOverlayChange(changed);
            return;
        }
        mPlanWindow->showOverlayChange(changed);
        const rgbColor opaque = WindUtilState::getBackgroundColor();
        updateLayered(picture->target(), background,
                      uint32_t(opaque.red) << 16 | uint32_t(opaque.green) << 8 | uint32_t(opaque.blue), drawn);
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
    if (!useXorFeedback() || mXorAreas.empty()) {
        blendOnto(*target, area);
        return;
    }
    // The plan was painted afresh in the rectangle: the picture combined
    // into the rest of the window goes into it too.
    host::Bitmap& pixels = target->target();
    if (pixels.width != mXorWidth || pixels.height != mXorHeight) {
        return;
    }
    WindowRect bounds;
    for (const WindowRect& shown : mXorAreas) {
        bounds = uniteRects(bounds, shown);
    }
    const WindowRect part = clipRect(area, bounds);
    for (int32_t y = part.top; y < part.bottom; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(mXorWidth);
        for (int32_t x = part.left; x < part.right; ++x) {
            pixels.pixels[row + static_cast<size_t>(x)] ^= mXorPicture[row + static_cast<size_t>(x)];
        }
    }
}

bool EditingOverlayWindow::isShownInPlanWindow() const
{
    return !mXorAreas.empty() || (IsShown() && !getLayerBounds().isEmpty());
}

void EditingOverlayWindow::layerChanged(const std::vector<WindowRect>& areas)
{
    if (mPlanWindow != nullptr) {
        mPlanWindow->showOverlayChange(areas);
    }
}
