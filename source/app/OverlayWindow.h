#pragma once
// A borderless, partly transparent layer that lies over a window's client
// area and shows a picture of its own above the window's: pixels of its key
// colour let the window show through, the others are blended over it by the
// layer's opacity. Without a compositor the layer is blended over the
// window's own pixel buffer when the window paints; the window is told where
// the shown layer changed, so that it paints those parts again.
#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "app/mdiWindow.h"

namespace host {
class Bitmap;
class Device;
}

class OverlayWindow {
public:
    OverlayWindow();
    virtual ~OverlayWindow();
    OverlayWindow(const OverlayWindow&) = delete;
    OverlayWindow& operator=(const OverlayWindow&) = delete;

    // While a hide guard holds the layer, showing it is refused (false);
    // hiding is always possible. True otherwise.
    virtual bool Show(bool show = true);
    bool IsShown() const { return mShown; }
    // Transparency in percent, held to 0..100.
    void setTransparency(int32_t percent);
    int32_t getTransparency() const { return mTransparency; }
    // The layered image's opacity: (100 - transparency) x 255 / 100.
    uint32_t getOpacity() const { return static_cast<uint32_t>((100 - mTransparency) * 255 / 100); }
    void markNeedsRedraw() { mNeedsRedraw = true; }
    bool needsRedraw() const { return mNeedsRedraw; }
    bool isShowLocked() const { return mShowLocked; }
    void setShowLocked(bool locked) { mShowLocked = locked; }

    // Draws the layer's picture again when it needs it.
    virtual void drawOverlay() {}
    // Makes the picture's pixels, turned into a layered image (the key
    // colour transparent, the opaque colour kept whole, the others at the
    // opacity), the layer's within the areas drawn and where the layer
    // showed something before; the rest of the layer is left as it is (all
    // of it is transparent when the picture's size is new). Where the shown
    // pixels changed is told.
    void updateLayered(const host::Bitmap& picture, uint32_t key, uint32_t opaque,
                       const std::vector<WindowRect>& drawn);

    // The shown layered image (premultiplied 0xAARRGGBB, 0 where it is
    // transparent), its size, the boxes that hold its pixels that are not
    // transparent and the box around them all.
    const std::vector<uint32_t>& getLayer() const { return mLayer; }
    int32_t getLayerWidth() const { return mLayerWidth; }
    int32_t getLayerHeight() const { return mLayerHeight; }
    const std::vector<WindowRect>& getLayerAreas() const { return mLayerAreas; }
    const WindowRect& getLayerBounds() const { return mLayerBounds; }
    // Blends the shown layer over the device's pixels in the rectangle (the
    // layer's origin on the device's); nothing while it is hidden.
    void blendOnto(host::Device& device, const WindowRect& rect) const;
    // Forgets the shown picture.
    void clearLayer();

protected:
    // The parts of the layer's area whose shown pixels changed.
    virtual void layerChanged(const std::vector<WindowRect>& areas) { (void)areas; }

    int32_t mTransparency = 0;
    bool mNeedsRedraw = false;
    bool mShowLocked = false;
    bool mShown = false;

private:
    std::vector<uint32_t> mLayer;
    int32_t mLayerWidth = 0;
    int32_t mLayerHeight = 0;
    std::vector<WindowRect> mLayerAreas;
    WindowRect mLayerBounds;
};

// The key colour of an overlay over a window of the background colour
// (0x00RRGGBB): its red one step up, 254 for 255.
constexpr uint32_t overlayKeyColour(uint32_t background)
{
    const uint32_t red = (background >> 16) & 0xFFu;
    return (background & 0x00FFFFu) | ((red == 255 ? 254 : red + 1) << 16);
}

// Every live overlay.
extern std::set<OverlayWindow*> gOverlayWindows;

// The rectangles that hold every pixel in which two pictures of the same size
// differ: rows of changes that lie over one another are joined into one
// rectangle while it stays narrow, so that a change along a thin line or at
// two far places yields thin rectangles, not one box over both.
std::vector<WindowRect> changedAreas(const uint32_t* before, const uint32_t* after, int32_t width, int32_t height);

// The box of the pixels that are not 0, of the whole picture or of the part
// of it within a rectangle.
WindowRect nonZeroBounds(const uint32_t* pixels, int32_t width, int32_t height);
WindowRect nonZeroBounds(const uint32_t* pixels, int32_t width, int32_t height, const WindowRect& within);

// A kept picture (0 where it holds nothing) brought up to date where it held
// something and where it was drawn into: what changed there and where it
// now holds something.
struct KeptPictureUpdate {
    std::vector<WindowRect> changed;
    std::vector<WindowRect> held;
};

// Each pixel of those areas takes newValue(index); onChange(index, old,
// new) is told of every pixel that changes. Areas may overlap: a pixel
// brought up to date changes no more.
template <class NewValue, class OnChange>
KeptPictureUpdate updateKeptPicture(std::vector<uint32_t>& kept, int32_t width, int32_t height,
                                    const std::vector<WindowRect>& held, const std::vector<WindowRect>& drawn,
                                    NewValue newValue, OnChange onChange)
{
    KeptPictureUpdate update;
    const WindowRect whole{0, 0, width, height};
    std::vector<WindowRect> areas = held;
    areas.insert(areas.end(), drawn.begin(), drawn.end());
    for (const WindowRect& area : areas) {
        const WindowRect part = clipRect(area, whole);
        WindowRect box;
        for (int32_t y = part.top; y < part.bottom; ++y) {
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width);
            int32_t first = part.right;
            int32_t last = part.left - 1;
            for (int32_t x = part.left; x < part.right; ++x) {
                const size_t at = row + static_cast<size_t>(x);
                const uint32_t value = newValue(at);
                if (value != kept[at]) {
                    onChange(at, kept[at], value);
                    kept[at] = value;
                    first = std::min(first, x);
                    last = x;
                }
            }
            if (last >= first) {
                box = uniteRects(box, WindowRect{first, y, last + 1, y + 1});
            }
        }
        if (!box.isEmpty()) {
            update.changed.push_back(box);
        }
    }
    for (const WindowRect& area : drawn) {
        const WindowRect shown = nonZeroBounds(kept.data(), width, height, area);
        if (!shown.isEmpty()) {
            update.held.push_back(shown);
        }
    }
    return update;
}

// Holds an overlay hidden for a scope, around work that reads or draws the
// screen. Only systems whose layered windows hide what lies under them from
// screen reads need it; on this one it does nothing.
class OverlayHider {
public:
    OverlayHider(OverlayWindow* overlay, bool enable);
    ~OverlayHider();
    OverlayHider(const OverlayHider&) = delete;
    OverlayHider& operator=(const OverlayHider&) = delete;

    // Whether the guard acts on a system of the classification.
    static bool actsOn(int32_t systemVersion) { return systemVersion <= 7; }

private:
    bool applies() const;

    OverlayWindow* mOverlay;
    bool mEnable;
    bool mWasLocked = false;
    bool mHidden = false;
};
