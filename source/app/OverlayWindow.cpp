/*
 * Keeps an overlay's picture as a layered image and blends it over a window's pixels on request.
 * updateLayered converts the picture just where it was drawn or the layer held something, then
 * tells layerChanged which rectangles differ; blendOnto later reads the same layer, clipped to its
 * bounds. The layer's pixels, size, areas and bounds describe one state and have to change
 * together. The free functions find changed rectangles and non-zero boxes in plain pixel arrays,
 * and the hide guard works through an overlay's show lock.
 */
#include "app/OverlayWindow.h"

#include <algorithm>
#include <set>

#include "draw/doubleBufferContext.h"
#include "host/DrawDevice.h"
#include "shell/PrefMgr.h"

// The set holds plain pointers and owns nothing: the constructor enters an overlay and the
// destructor takes it out, which is why overlays are not copyable.
std::set<OverlayWindow*> gOverlayWindows;

namespace {

// The classification of this system among those the hide guard knows: a
// system whose layered windows leave screen reads alone.
constexpr int32_t kSystemVersion = 9;

// A run of changes joins the rectangle above it when the two together are
// at most this much wider than the narrower of them.
constexpr int32_t kJoinSlack = 16;

} // namespace

OverlayWindow::OverlayWindow()
{
    gOverlayWindows.insert(this);
}

OverlayWindow::~OverlayWindow()
{
    gOverlayWindows.erase(this);
}

bool OverlayWindow::Show(bool show)
{
    // The lock refuses showing alone, and mShown then keeps its value; a call to hide gets through
    // at any time.
    if (show && mShowLocked) {
        return false;
    }
    mShown = show;
    return true;
}

void OverlayWindow::setTransparency(int32_t percent)
{
    // The clamp keeps getOpacity within 0..255: 30 percent gives 70 * 255 / 100 = 178, while an
    // unclamped 120 would turn negative before the cast to unsigned.
    mTransparency = std::clamp(percent, 0, 100);
}

void OverlayWindow::updateLayered(const host::Bitmap& picture, uint32_t key, uint32_t opaque,
                                 const std::vector<WindowRect>& drawn)
{
    std::vector<WindowRect> changed;
    if (picture.width != mLayerWidth || picture.height != mLayerHeight) {
        // A layer of another size: what it showed goes.
        if (!mLayerBounds.isEmpty()) {
            // The old box has to be reported here: the areas are cleared below, so
            // updateKeptPicture could no longer find what vanished.
            changed.push_back(mLayerBounds);
        }
        // A negative size counts as 0 before the cast, which would otherwise make it a huge
        // allocation.
        mLayer.assign(static_cast<size_t>(std::max(0, picture.width)) * static_cast<size_t>(std::max(0, picture.height)),
                      0u);
        mLayerWidth = picture.width;
        mLayerHeight = picture.height;
        mLayerAreas.clear();
    }
    // Only where the layer showed something or the picture was drawn can a
    // pixel of the layer change.
    const uint32_t alpha = getOpacity();
    // The layer has the picture's size by now, so one index serves both pixel arrays.
    KeptPictureUpdate update = updateKeptPicture(
        mLayer, mLayerWidth, mLayerHeight, mLayerAreas, drawn,
        [&](size_t at) { return layeredPixel(picture.pixels[at], key, opaque, alpha); },
        [](size_t, uint32_t, uint32_t) {});
    changed.insert(changed.end(), update.changed.begin(), update.changed.end());
    // The held boxes are measured within the drawn areas, so drawn has to cover whatever the
    // picture shows: blendOnto clips to the bounds united from these boxes.
    mLayerAreas = std::move(update.held);
    mLayerBounds = WindowRect{};
    for (const WindowRect& area : mLayerAreas) {
        mLayerBounds = uniteRects(mLayerBounds, area);
    }
    if (!changed.empty()) {
        // Told last, when pixels, areas and bounds agree again, so that an override may read the
        // layer.
        layerChanged(changed);
    }
}

void OverlayWindow::clearLayer()
{
    // Copied because the member is emptied before layerChanged is told.
    const std::vector<WindowRect> shown = mLayerAreas;
    mLayer.clear();
    mLayerWidth = 0;
    mLayerHeight = 0;
    mLayerAreas.clear();
    mLayerBounds = WindowRect{};
    if (!shown.empty()) {
        layerChanged(shown);
    }
}

void OverlayWindow::blendOnto(host::Device& device, const WindowRect& rect) const
{
    if (!mShown || mLayerBounds.isEmpty()) {
        return;
    }
    host::Bitmap& target = device.target();
    // Layer and device share an origin, so one x and y index both, each with its own row width.
    // Without an overlap right is not above left, or bottom not above top, and the loops do not
    // run.
    const int32_t left = std::max({0, rect.left, mLayerBounds.left});
    const int32_t top = std::max({0, rect.top, mLayerBounds.top});
    const int32_t right = std::min({target.width, mLayerWidth, rect.right, mLayerBounds.right});
    const int32_t bottom = std::min({target.height, mLayerHeight, rect.bottom, mLayerBounds.bottom});
    for (int32_t y = top; y < bottom; ++y) {
        const uint32_t* layer = mLayer.data() + static_cast<size_t>(y) * static_cast<size_t>(mLayerWidth);
        uint32_t* row = target.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(target.width);
        for (int32_t x = left; x < right; ++x) {
            if (layer[x] != 0) {
                row[x] = blendLayeredPixel(layer[x], row[x]);
            }
        }
    }
}

std::vector<WindowRect> changedAreas(const uint32_t* before, const uint32_t* after, int32_t width, int32_t height)
{
    std::vector<WindowRect> areas;
    // The areas that reach the row above; the others are done.
    std::vector<size_t> open;
    // Indices rather than pointers, because areas may reallocate as it grows.
    std::vector<size_t> next;
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* a = before + static_cast<size_t>(y) * static_cast<size_t>(width);
        const uint32_t* b = after + static_cast<size_t>(y) * static_cast<size_t>(width);
        next.clear();
        int32_t x = 0;
        while (x < width) {
            while (x < width && a[x] == b[x]) {
                ++x;
            }
            if (x == width) {
                break;
            }
            // A run of changes, gaps of up to the slack included.
            const int32_t first = x;
            int32_t last = x;
            // The run ends at the 17th unchanged pixel. Changes at x = 3 and 20 have 16 between
            // them and make one run; at 3 and 21 they make two.
            for (int32_t gap = 0; x < width && gap <= kJoinSlack; ++x) {
                if (a[x] != b[x]) {
                    last = x;
                    gap = 0;
                } else {
                    ++gap;
                }
            }
            // Built from the last changed pixel, so the gap that ended the run is left out.
            const WindowRect run{first, y, last + 1, y + 1};
            bool joined = false;
            for (const size_t index : open) {
                WindowRect& area = areas[index];
                // An area from 10 to 30 and a run from 12 to 40 span 30, within the narrower width
                // 20 + 16, and join. A run from 12 to 60 would span 50 and does not.
                const int32_t left = std::min(area.left, run.left);
                const int32_t right = std::max(area.right, run.right);
                // Only runs of about the area's extent join it.
                if (area.bottom == y && right - left <= std::min(area.width(), run.width()) + kJoinSlack) {
                    // The bottom moves to y + 1, so a second run in this row fails the bottom test
                    // and cannot join the same area.
                    area = WindowRect{left, area.top, right, y + 1};
                    next.push_back(index);
                    joined = true;
                    break;
                }
            }
            if (!joined) {
                areas.push_back(run);
                next.push_back(areas.size() - 1);
            }
        }
        // An area that took no run in this row drops out and grows no further.
        open.swap(next);
    }
    return areas;
}

WindowRect nonZeroBounds(const uint32_t* pixels, int32_t width, int32_t height)
{
    return nonZeroBounds(pixels, width, height, WindowRect{0, 0, width, height});
}

WindowRect nonZeroBounds(const uint32_t* pixels, int32_t width, int32_t height, const WindowRect& within)
{
    // Clipped first, so a rectangle reaching past the picture reads no pixel outside it.
    const WindowRect part = clipRect(within, WindowRect{0, 0, width, height});
    WindowRect box;
    for (int32_t y = part.top; y < part.bottom; ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        int32_t first = part.left;
        while (first < part.right && row[first] == 0) {
            ++first;
        }
        if (first == part.right) {
            continue;
        }
        // The pixel at first is not 0, so the scan back stops there at the latest.
        int32_t last = part.right - 1;
        while (last > first && row[last] == 0) {
            --last;
        }
        box = uniteRects(box, WindowRect{first, y, last + 1, y + 1});
    }
    return box;
}

// --- The hide guard --------------------------------------------------------------

OverlayHider::OverlayHider(OverlayWindow* overlay, bool enable) : mOverlay(overlay), mEnable(enable)
{
    // A second guard on an overlay already hidden finds IsShown false and leaves lock and state to
    // the first.
    if (applies()) {
        mOverlay->Show(false);
        mWasLocked = mOverlay->isShowLocked();
        mOverlay->setShowLocked(true);
        mHidden = true;
    }
}

OverlayHider::~OverlayHider()
{
    // An overlay that was hidden before the guard began stays as it is.
    if (mHidden && actsOn(kSystemVersion) && mOverlay != nullptr && mEnable &&
        !getPrefMgr().getFlag(kPrefUseXorEditFeedback)) {
        // The lock goes back first, since Show(true) is refused while it is set. If it was held
        // before the guard, the overlay stays hidden.
        mOverlay->setShowLocked(mWasLocked);
        mOverlay->Show(true);
    }
}

bool OverlayHider::applies() const
{
    // The pointer is tested before IsShown is called through it, so a guard may be given a null
    // overlay.
    return actsOn(kSystemVersion) && mOverlay != nullptr && mEnable &&
           !getPrefMgr().getFlag(kPrefUseXorEditFeedback) && mOverlay->IsShown();
}
