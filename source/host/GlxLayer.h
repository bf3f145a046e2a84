#pragma once
// The little of GLX the renderer needs beside the toolkit's OpenGL canvas:
// letting go of the current context, asking whether one is current, and the
// frame-buffer configurations the display offers, so that the renderer can
// rank them. No GLX header leaks out of here.
#include <cstdint>
#include <vector>

namespace host {

// Whether this thread has an OpenGL context current.
bool hasCurrentGLContext();
// Whether a drawable is current with it.
bool hasCurrentGLDrawable();
// Makes no context current on this thread; false when GLX refused.
bool releaseCurrentGLContext();

// One frame-buffer configuration of the display.
struct FrameBufferConfig {
    int32_t id = 0;            // the configuration's number
    int32_t accumBits = 0;     // red, green, blue and alpha accumulation bits together
    int32_t depthBits = 0;
    int32_t stencilBits = 0;
    int32_t colorBits = 0;     // red, green and blue bits together
    int32_t alphaBits = 0;
    int32_t sampleBuffers = 0;
    int32_t samples = 0;
    bool doubleBuffered = false;
    bool drawsToWindow = false;
    bool rgba = false;
    bool slow = false;         // the configuration carries the slow caveat
};

// The configurations of the default screen of the display the program's
// windows are on, in the order the server lists them; empty without a display.
std::vector<FrameBufferConfig> listFrameBufferConfigs();

} // namespace host

namespace host {
// The attribute that names one frame-buffer configuration by its number
// when a window's format is asked for.
int32_t frameBufferConfigIdAttribute();
} // namespace host
