#pragma once
// Drawing into an off-screen bitmap compatible with another context's device:
// a picture composed before it is shown, kept as an image, read back as
// pixels or made a translucent overlay. The double buffer of plan windows
// copies its picture to the window when it ends.
#include <cstdint>
#include <vector>

#include "draw/windContext.h"

// One pixel (0x00RRGGBB) of a layered image: the key colour becomes fully
// transparent (0), the opaque colour keeps its colour with alpha 255, every
// other colour is multiplied by alpha / 256 and takes alpha (0xAARRGGBB).
inline uint32_t layeredPixel(uint32_t pixel, uint32_t key, uint32_t opaque, uint32_t alpha)
{
    const uint32_t p = pixel & 0x00FFFFFFu;
    if (p == key) {
        return 0;
    }
    if (p == opaque) {
        return p | 0xFF000000u;
    }
    const uint32_t b = ((p & 0xFFu) * alpha) >> 8;
    const uint32_t g = (((p >> 8) & 0xFFu) * alpha) >> 8;
    const uint32_t r = (((p >> 16) & 0xFFu) * alpha) >> 8;
    return (alpha << 24) | (r << 16) | (g << 8) | b;
}

// What the screen shows of a layered pixel over the pixel under it: the
// premultiplied colour over what its alpha leaves of the one below.
inline uint32_t blendLayeredPixel(uint32_t layered, uint32_t under)
{
    const uint32_t alpha = layered >> 24;
    const uint32_t rest = 255 - alpha;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t channel = ((layered >> shift) & 0xFFu) + ((under >> shift) & 0xFFu) * rest / 255;
        out |= (channel > 255 ? 255 : channel) << shift;
    }
    return out;
}

class MemoryContext : public windContext {
public:
    // rect: the area of the source device the buffer covers.
    MemoryContext(const drawingContext& source, const host::DevRect& rect, bool useBuffer, bool copySource);
    ~MemoryContext() override;

    host::Device* getHDC() const override;
    host::DCHolderPtr getDCHolder() const override;
    bool isBuffered() const override;

    void clearWhite();
    void clearBlack();
    const host::DevRect& getBufferRect() const { return mRect; }
    int32_t getWidth() const { return mRect.right > mRect.left ? mRect.right - mRect.left : mRect.left - mRect.right; }
    int32_t getHeight() const { return mRect.bottom > mRect.top ? mRect.bottom - mRect.top : mRect.top - mRect.bottom; }
    // The bitmap, which the caller owns from now on.
    host::Bitmap* takeBitmap();
    // Rows bottom-up, 4 bytes a pixel (blue, green, red, 0).
    bool readPixels(std::vector<uint8_t>& bytes);
    // Key-coloured pixels become transparent black, opaque-coloured ones
    // fully opaque, others premultiplied by alpha.
    bool makeTranslucent(const rgbColor& keyColour, const rgbColor& opaqueColour, uint8_t alpha);

protected:
    host::Device* sourceDevice() const { return mSourceHolder ? mSourceHolder->get() : nullptr; }

private:
    host::DCHolderPtr mMemoryHolder;
    host::DevRect mRect;
    host::DCHolderPtr mSourceHolder;
    host::Bitmap* mBitmap = nullptr;
    host::DeviceObject* mPreviousBitmap = nullptr;
    bool mHasDib = false;
};

class doubleBufferContext : public MemoryContext {
public:
    // Buffered when preferenceNumber is -1 or that preference is on, and the
    // memory is there.
    doubleBufferContext(const drawingContext& source, const host::DevRect& rect, int preferenceNumber,
                        bool copySource);
    doubleBufferContext(const drawingContext& source, const host::DevRect& rect, bool wanted, bool copySource);
    ~doubleBufferContext() override;

    // Whether a buffer of width x height pixels may be made; asks the user
    // when memory is short.
    static bool hasMemoryFor(int32_t width, int32_t height);
};
