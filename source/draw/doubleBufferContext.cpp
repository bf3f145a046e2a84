/*
 * Redirects drawing for a rectangle of a source device into a memory bitmap that keeps the
 * source's coordinates. When a buffer is unwanted or cannot be made, the memory holder stays empty
 * and getHDC passes the source device on, so callers draw the same way in both cases. Reading or
 * converting the pixels deselects the bitmap first and selects it again afterwards. The derived
 * double buffer copies its picture to the window in its destructor, before the base destructor
 * deletes the bitmap.
 */
#include "draw/doubleBufferContext.h"

#include <cstdlib>

#include "shell/PrefMgr.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"

namespace {

constexpr int kMemoryWarning = 272031903;

int32_t widthOf(const host::DevRect& r)
{
    return std::abs(r.right - r.left);
}

int32_t heightOf(const host::DevRect& r)
{
    return std::abs(r.bottom - r.top);
}

uint32_t packedInDoubleBufferContext(const rgbColor& c)
{
    return (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | uint32_t(c.blue);
}

} // namespace

MemoryContext::MemoryContext(const drawingContext& source, const host::DevRect& rect, bool useBuffer,
                             bool copySource)
    : windContext(source), mRect(rect), mSourceHolder(source.getDCHolder())
{
    host::Device* from = sourceDevice();
    if (!useBuffer || from == nullptr) {
        return;
    }
    mMemoryHolder = std::make_shared<host::DCHolder>(from->createCompatible());
    // At least 1 x 1, so an empty rect still gets a bitmap to select.
    mBitmap = host::createBitmap(std::max(1, widthOf(rect)), std::max(1, heightOf(rect)));
    if (mBitmap == nullptr) {
        mMemoryHolder.reset();
        return;
    }
    host::Device* memory = mMemoryHolder->get();
    mPreviousBitmap = memory->select(mBitmap);
    if (copySource) {
        memory->bitBlt(0, 0, widthOf(rect), heightOf(rect), *from, rect.left, rect.top, host::BlitOp::Copy);
    } else {
        clearWhite();
    }
    // Set only after the copy above, which addresses the bitmap from 0, 0. With left 100 the
    // origin is -100, so a point drawn at device x 100 lands in column 0.
    memory->setViewportOrigin(-rect.left, -rect.top);
}

MemoryContext::~MemoryContext()
{
    // A held selection puts its pen back into the memory device while that
    // is still the one drawn on.
    setHeldLayerSelector(nullptr);
    if (mMemoryHolder && mMemoryHolder->get() != nullptr) {
        // The bitmap leaves the device before it is deleted below.
        mMemoryHolder->get()->select(mPreviousBitmap);
        mMemoryHolder->reset();
    }
    host::deleteObject(mBitmap);
    mMemoryHolder.reset();
    mSourceHolder.reset();
}

host::Device* MemoryContext::getHDC() const
{
    if (mMemoryHolder && mMemoryHolder->get() != nullptr) {
        return mMemoryHolder->get();
    }
    return windContext::getHDC();
}

host::DCHolderPtr MemoryContext::getDCHolder() const
{
    return isBuffered() ? mMemoryHolder : windContext::getDCHolder();
}

bool MemoryContext::isBuffered() const
{
    return mMemoryHolder && mMemoryHolder->get() != nullptr;
}

void MemoryContext::clearWhite()
{
    if (isBuffered()) {
        host::Device* memory = mMemoryHolder->get();
        // The origin is undone so that the fill starts at the bitmap's corner: an origin of -100
        // makes the start 100, which maps to 0. This holds in the constructor too, before the
        // origin is moved.
        const host::DevPoint origin = memory->getViewportOrigin();
        memory->patBlt(-origin.x, -origin.y, getWidth(), getHeight(), host::BlitOp::Whiteness);
    }
}

void MemoryContext::clearBlack()
{
    if (isBuffered()) {
        host::Device* memory = mMemoryHolder->get();
        const host::DevPoint origin = memory->getViewportOrigin();
        memory->patBlt(-origin.x, -origin.y, getWidth(), getHeight(), host::BlitOp::Blackness);
    }
}

host::Bitmap* MemoryContext::takeBitmap()
{
    if (isBuffered() && mBitmap != nullptr) {
        // Deselected, so that the bitmap is free of the memory device.
        mMemoryHolder->get()->select(mPreviousBitmap);
    }
    host::Bitmap* taken = mBitmap;
    // The destructor no longer owns it, and a second call returns null.
    mBitmap = nullptr;
    return taken;
}

bool MemoryContext::readPixels(std::vector<uint8_t>& bytes)
{
    if (!isBuffered() || mBitmap == nullptr) {
        return false;
    }
    host::Device* memory = mMemoryHolder->get();
    memory->select(mPreviousBitmap);
    const bool read = host::Device::readBits(*mBitmap, bytes);
    // Selected again whether or not the read succeeded, so drawing can go on.
    memory->select(mBitmap);
    return read;
}

bool MemoryContext::makeTranslucent(const rgbColor& keyColour, const rgbColor& opaqueColour, uint8_t alpha)
{
    if (!isBuffered() || mBitmap == nullptr) {
        return false;
    }
    host::Device* memory = mMemoryHolder->get();
    memory->select(mPreviousBitmap);
    host::Bitmap* dib = mBitmap;
    bool made = false;
    // The first call converts a copy and swaps it in at the end. Later calls work in place on
    // pixels already multiplied, so a channel of 200 at alpha 128 becomes 100, then 50.
    if (!mHasDib) {
        dib = host::createBitmap(mBitmap->width, mBitmap->height);
        if (dib == nullptr) {
            memory->select(mBitmap);
            return false;
        }
        dib->pixels = mBitmap->pixels;
        made = true;
    }
    const uint32_t key = packedInDoubleBufferContext(keyColour);
    const uint32_t opaque = packedInDoubleBufferContext(opaqueColour);
    uint32_t* pixels = dib->pixels.data();
    const long count = long(dib->pixels.size());
    const uint32_t a = alpha;
#pragma omp parallel for schedule(static)
    for (long i = 0; i < count; ++i) {
        pixels[i] = layeredPixel(pixels[i], key, opaque, a);
    }
    if (made) {
        host::deleteObject(mBitmap);
        mBitmap = dib;
        mHasDib = true;
    }
    memory->select(mBitmap);
    return true;
}

// --- The double buffer ------------------------------------------------------------

namespace {

bool bufferWanted(int preferenceNumber)
{
    return preferenceNumber == -1 || getPrefMgr().getFlag(preferenceNumber);
}

} // namespace

// The wish is tested first, so the user is not asked about memory for an unwanted buffer.
doubleBufferContext::doubleBufferContext(const drawingContext& source, const host::DevRect& rect,
                                         int preferenceNumber, bool copySource)
    : MemoryContext(source, rect,
                    bufferWanted(preferenceNumber) && hasMemoryFor(widthOf(rect), heightOf(rect)), copySource)
{
}

doubleBufferContext::doubleBufferContext(const drawingContext& source, const host::DevRect& rect, bool wanted,
                                         bool copySource)
    : MemoryContext(source, rect, wanted && hasMemoryFor(widthOf(rect), heightOf(rect)), copySource)
{
}

doubleBufferContext::~doubleBufferContext()
{
    if (isBuffered()) {
        if (host::Device* window = sourceDevice()) {
            const host::DevRect& r = getBufferRect();
            window->bitBlt(r.left, r.top, getWidth(), getHeight(), *getHDC(), r.left, r.top, host::BlitOp::Copy);
        }
    }
}

bool doubleBufferContext::hasMemoryFor(int32_t width, int32_t height)
{
    if (width == 0) {
        return true;
    }
    const uint64_t memory = host::availableMemoryBytes();
    // Four bytes a pixel; dividing avoids an overflowing product. With 8,000,000 bytes and width
    // 1000 there is room for 2000 rows, so a height of 2001 asks the user, and OK still allows the
    // buffer.
    if (memory / 4u / uint64_t(width) < uint64_t(height)) {
        return getMessagingSystem().ask("DoubleBufferContext", 51, kWarning, kMemoryWarning, kButtonsOKCancel) ==
               kAnswerOK;
    }
    return true;
}
