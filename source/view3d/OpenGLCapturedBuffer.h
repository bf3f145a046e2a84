#pragma once
// A rectangle of the current OpenGL frame buffer read into memory, handed
// out as tightly packed RGB rows with the top row first, the layout of an
// image's pixel data.
#include <cstdint>
#include <functional>
#include <vector>

// How the buffer reaches OpenGL; the program's own reads the current
// context, tests put theirs in its place.
struct FrameBufferReader {
    // Whether a context, and a drawable with it, is current on this thread.
    std::function<bool()> hasContext;
    std::function<bool()> hasDrawable;
    // Whether the current drawable's format has a back buffer.
    std::function<bool()> isDoubleBuffered;
    // glReadBuffer, then glReadPixels of RGBA bytes.
    std::function<void(uint32_t buffer)> readBuffer;
    std::function<void(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba)> readPixels;
};
// Installs a reader (an empty one: OpenGL's own); answers the one it replaced.
FrameBufferReader setFrameBufferReader(FrameBufferReader reader);

class OpenGLCapturedBuffer {
public:
    // OpenGL's names of the two buffers.
    static constexpr uint32_t kFrontBuffer = 0x0404;
    static constexpr uint32_t kBackBuffer = 0x0405;

    // Reads the rectangle (left, top from the top left of the client area)
    // from the buffer asked for: the back buffer only when the format has
    // one, else the front buffer. Without a current context the null-pointer
    // check throws (VixException 272000004). A zero-sized rectangle reads
    // nothing.
    OpenGLCapturedBuffer(int32_t x, int32_t y, int32_t width, int32_t height, int32_t clientWidth,
                         int32_t clientHeight, uint32_t readBuffer);

    // Whether the current drawable's format has a back buffer; without a
    // current drawable the null-pointer check throws.
    static bool isDoubleBuffered();
    // Writes height rows of width RGB pixels, the top row first, no row
    // padding: width x height x 3 bytes. A null destination throws.
    void copyToRGB(uint8_t* destination) const;

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }

    int32_t width = 0;
    int32_t height = 0;
    // RGBA, OpenGL's row order (the bottom row first).
    std::vector<uint8_t> pixels;
};
