#pragma once
// A borderless, partly transparent layer that lies over a window's client
// area and shows a picture of its own above the window's: pixels of its key
// colour let the window show through, the others are blended over it by the
// layer's opacity. Without a compositor the layer is blended over the
// window's own pixel buffer when the window paints; the window is told where
// the shown layer changed, so that it paints those parts again.
#include <cstdint>
#include <set>
#include <vector>

#include "app/mdiWindow.h"

class MemoryContext;
namespace host {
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
    // Makes the source's bitmap, already turned into a layered image, the
    // picture the layer shows; false when the source has no bitmap.
    bool updateLayered(MemoryContext& source);

    // The shown layered image (premultiplied 0xAARRGGBB, 0 where it is
    // transparent), its size and the box of its pixels that are not
    // transparent.
    const std::vector<uint32_t>& getLayer() const { return mLayer; }
    int32_t getLayerWidth() const { return mLayerWidth; }
    int32_t getLayerHeight() const { return mLayerHeight; }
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

// The box of the pixels that are not 0.
WindowRect nonZeroBounds(const uint32_t* pixels, int32_t width, int32_t height);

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
