#include "view3d/OpenGLInfo.h"

#include <memory>
#include <optional>
#include <stdexcept>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include "shell/PrefMgr.h"
#include "shell/StringTable.h"

namespace {

constexpr int kPrefRenderPreview = 74;

std::string glText(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

std::string gluText(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(gluGetString(name));
    return text ? text : "";
}

bool isSoftwareRenderer(const std::string& renderer)
{
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (renderer.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Under a window manager the toolkit shows a new top-level window only once
// the manager has answered about its frame extents, so the canvas has no
// native window right after Show. Its pending events are handled (through a
// loop of our own when start-up runs before the main loop) until it has one,
// for at most two seconds.
bool waitForNativeWindow(const wxGLCanvas& canvas)
{
    std::unique_ptr<wxEventLoopBase> ownLoop;
    std::optional<wxEventLoopActivator> activator;
    if (wxEventLoopBase::GetActive() == nullptr && wxTheApp->GetTraits() != nullptr) {
        ownLoop.reset(wxTheApp->GetTraits()->CreateEventLoop());
        activator.emplace(ownLoop.get());
    }
    const wxLongLong deadline = wxGetLocalTimeMillis() + 2000;
    while (canvas.GetXWindow() == 0 && wxGetLocalTimeMillis() < deadline) {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
            loop->YieldFor(wxEVT_CATEGORY_UI);
        }
        wxMilliSleep(5);
    }
    return canvas.GetXWindow() != 0;
}

std::optional<OpenGLInfo> probe()
{
    if (wxTheApp == nullptr) {
        return std::nullopt;
    }
    // A small frame placed off every screen: the context needs a realised window.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "OpenGL", wxPoint(-4000, -4000), wxSize(16, 16),
                              wxFRAME_NO_TASKBAR | wxBORDER_NONE);
    std::optional<OpenGLInfo> info;
    {
        wxGLAttributes attributes;
        attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
        if (wxGLCanvas::IsDisplaySupported(attributes)) {
            auto* canvas = new wxGLCanvas(frame, attributes, wxID_ANY, wxDefaultPosition, wxSize(16, 16));
            frame->Show();
            wxGLContext context(canvas);
            if (waitForNativeWindow(*canvas) && context.IsOK() && context.SetCurrent(*canvas)) {
                OpenGLInfo found;
                GLint lights = 0;
                glGetIntegerv(GL_MAX_LIGHTS, &lights);
                found.maxLights = lights;
                found.vendor = glText(GL_VENDOR);
                found.renderer = glText(GL_RENDERER);
                found.version = glText(GL_VERSION);
                found.extensions = glText(GL_EXTENSIONS);
                found.gluVersion = gluText(GLU_VERSION);
                found.gluExtensions = gluText(GLU_EXTENSIONS);
                found.hardwareDriver = !found.renderer.empty() && !isSoftwareRenderer(found.renderer);
                if (!found.vendor.empty()) {
                    info = found;
                }
            }
        }
    }
    // Deleted at once: a frame left for the idle-time deletion would count as
    // a top window of the program until then.
    delete frame;
    return info;
}

} // namespace

bool OpenGLInfo::usesHardwareForPreviews() const
{
    const std::vector<uint8_t>& preview = getPrefMgr().getRecord(kPrefRenderPreview);
    return hardwareDriver && !preview.empty() && preview.front() != 0;
}

std::string OpenGLInfo::getAccelerationText(int kind)
{
    return getStringListItem(2760, static_cast<size_t>(kind), ',');
}

const OpenGLInfo& getOpenGLInfo()
{
    static bool probed = false;
    static std::optional<OpenGLInfo> info;
    if (!probed) {
        probed = true;
        try {
            info = probe();
        } catch (...) {
            info.reset();
        }
    }
    if (!info) {
        throw std::runtime_error("The OpenGL information is not available.");
    }
    return *info;
}
