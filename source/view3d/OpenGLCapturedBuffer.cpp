/*
 * Copies a rectangle of the current OpenGL frame buffer into RGBA memory on construction and
 * repacks it as top-down RGB on request. OpenGL is reached through one shared reader, in which an
 * empty callback falls back to the real call, so single callbacks can be replaced. A replacement
 * must be installed before the buffer is constructed, because the constructor does all the
 * reading.
 */
#include "view3d/OpenGLCapturedBuffer.h"

#include <algorithm>
#include <utility>

#include <GL/gl.h>

#include "error/VixException.h"
#include "host/GlxLayer.h"

namespace {

FrameBufferReader& installedReader()
{
    static FrameBufferReader reader;
    return reader;
}

bool openGLDoubleBuffered()
{
    GLboolean doubled = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubled);
    return doubled == GL_TRUE;
}

bool contextCurrent()
{
    const FrameBufferReader& reader = installedReader();
    return reader.hasContext ? reader.hasContext() : host::hasCurrentGLContext();
}

bool drawableCurrent()
{
    const FrameBufferReader& reader = installedReader();
    return reader.hasDrawable ? reader.hasDrawable() : host::hasCurrentGLDrawable();
}

} // namespace

FrameBufferReader setFrameBufferReader(FrameBufferReader reader)
{
    return std::exchange(installedReader(), std::move(reader));
}

OpenGLCapturedBuffer::OpenGLCapturedBuffer(int32_t x, int32_t y, int32_t w, int32_t h, int32_t /*clientWidth*/,
                                           int32_t clientHeight, uint32_t readBuffer)
    : width(w), height(h)
{
    if (width <= 0 || height <= 0) {
        width = std::max(width, 0);
        height = std::max(height, 0);
    }
    // Sized before the read because the pixels are written straight into this storage, 4 bytes
    // each: 20 x 10 needs 800 bytes.
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    if (!contextCurrent()) {
        VIX_THROW(kVixNullPointer, "wglGetCurrentContext()");
    }
    if (width == 0 || height == 0) {
        return;
    }
    // The drawable is looked up only when the back buffer is asked for, so a front-buffer read
    // cannot throw for want of one.
    const uint32_t chosen = readBuffer == kBackBuffer && isDoubleBuffered() ? kBackBuffer : kFrontBuffer;
    // OpenGL counts rows up from the bottom: client height 100, y 10 and height 20 give 70.
    const int32_t bottom = clientHeight - y - height;
    const FrameBufferReader& reader = installedReader();
    if (reader.readBuffer) {
        reader.readBuffer(chosen);
    } else {
        glReadBuffer(chosen);
    }
    if (reader.readPixels) {
        reader.readPixels(x, bottom, width, height, pixels.data());
    } else {
        // An alignment of 8 set elsewhere would pad RGBA rows of odd width and overrun the vector.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
}

bool OpenGLCapturedBuffer::isDoubleBuffered()
{
    if (!drawableCurrent()) {
        VIX_THROW(kVixNullPointer, "wglGetCurrentDC()");
    }
    const FrameBufferReader& reader = installedReader();
    return reader.isDoubleBuffered ? reader.isDoubleBuffered() : openGLDoubleBuffered();
}

void OpenGLCapturedBuffer::copyToRGB(uint8_t* destination) const
{
    if (destination == nullptr) {
        VIX_THROW(kVixNullPointer, "buffer");
    }
    const size_t w = static_cast<size_t>(width);
    for (int32_t r = 0; r < height; ++r) {
        // Flips the rows: with height 3, output row 0 comes from stored row 2.
        const uint8_t* source = pixels.data() + static_cast<size_t>(height - 1 - r) * w * 4;
        uint8_t* row = destination + static_cast<size_t>(r) * w * 3;
        for (size_t i = 0; i < w; ++i) {
            row[i * 3] = source[i * 4];
            row[i * 3 + 1] = source[i * 4 + 1];
            row[i * 3 + 2] = source[i * 4 + 2];
        }
    }
}
