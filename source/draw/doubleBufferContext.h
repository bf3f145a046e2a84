#pragma once
// Drawing into an off-screen bitmap compatible with another context's device:
// a picture composed before it is shown, kept as an image, read back as
// pixels or made a translucent overlay. The double buffer of plan windows
// copies its picture to the window when it ends.
#include <cstdint>
#include <vector>

#include "draw/windContext.h"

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
