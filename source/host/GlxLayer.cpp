#include "host/GlxLayer.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace host {

bool hasCurrentGLContext()
{
    return glXGetCurrentContext() != nullptr;
}

bool hasCurrentGLDrawable()
{
    return glXGetCurrentDrawable() != 0;
}

bool releaseCurrentGLContext()
{
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr) {
        return true;
    }
    return glXMakeCurrent(display, None, nullptr) == True;
}

namespace {

int glxAttribute(Display* display, GLXFBConfig config, int attribute)
{
    int value = 0;
    return glXGetFBConfigAttrib(display, config, attribute, &value) == Success ? value : 0;
}

} // namespace

std::vector<FrameBufferConfig> listFrameBufferConfigs()
{
    std::vector<FrameBufferConfig> found;
    Display* display = glXGetCurrentDisplay();
    Display* opened = nullptr;
    if (display == nullptr) {
        opened = XOpenDisplay(nullptr);
        display = opened;
    }
    if (display == nullptr) {
        return found;
    }
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(display, DefaultScreen(display), &count);
    if (configs != nullptr) {
        found.reserve(static_cast<size_t>(count > 0 ? count : 0));
        for (int i = 0; i < count; ++i) {
            const GLXFBConfig config = configs[i];
            FrameBufferConfig entry;
            entry.id = glxAttribute(display, config, GLX_FBCONFIG_ID);
            entry.accumBits = glxAttribute(display, config, GLX_ACCUM_RED_SIZE) +
                              glxAttribute(display, config, GLX_ACCUM_GREEN_SIZE) +
                              glxAttribute(display, config, GLX_ACCUM_BLUE_SIZE) +
                              glxAttribute(display, config, GLX_ACCUM_ALPHA_SIZE);
            entry.depthBits = glxAttribute(display, config, GLX_DEPTH_SIZE);
            entry.stencilBits = glxAttribute(display, config, GLX_STENCIL_SIZE);
            entry.colorBits = glxAttribute(display, config, GLX_RED_SIZE) + glxAttribute(display, config, GLX_GREEN_SIZE) +
                              glxAttribute(display, config, GLX_BLUE_SIZE);
            entry.alphaBits = glxAttribute(display, config, GLX_ALPHA_SIZE);
            entry.sampleBuffers = glxAttribute(display, config, GLX_SAMPLE_BUFFERS);
            entry.samples = glxAttribute(display, config, GLX_SAMPLES);
            entry.doubleBuffered = glxAttribute(display, config, GLX_DOUBLEBUFFER) != 0;
            entry.drawsToWindow = (glxAttribute(display, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) != 0;
            entry.rgba = (glxAttribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) != 0;
            entry.slow = glxAttribute(display, config, GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG;
            found.push_back(entry);
        }
        XFree(configs);
    }
    if (opened != nullptr) {
        XCloseDisplay(opened);
    }
    return found;
}

} // namespace host

namespace host {
int32_t frameBufferConfigIdAttribute()
{
    return GLX_FBCONFIG_ID;
}
} // namespace host
