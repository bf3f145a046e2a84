#include "view3d/OpenGLInfo.h"

#include <algorithm>
#include <limits>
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

#include "error/MessagingSystem.h"
#include "host/GlxLayer.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"

namespace {

constexpr int kPrefRenderPreview = 74;
constexpr long long kTraceProbeFewLights = 314007788;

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
                found.vendor = glText(GL_VENDOR);
                found.renderer = glText(GL_RENDERER);
                found.version = glText(GL_VERSION);
                found.extensions = glText(GL_EXTENSIONS);
                found.gluVersion = gluText(GLU_VERSION);
                found.gluExtensions = gluText(GLU_EXTENSIONS);
                found.hardwareDriver = !found.renderer.empty() && !isSoftwareRenderer(found.renderer);
                found.chooseFormats(host::listFrameBufferConfigs(), !found.hardwareDriver);
                GLint lights = 0;
                glGetIntegerv(GL_MAX_LIGHTS, &lights);
                found.setMaxLights(lights);
                host::releaseCurrentGLContext();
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

const PixelFormatChoice& OpenGLInfo::choice(int kind) const
{
    switch (kind) {
    case 0: return multisample;
    case 1: return singleBuffered;
    default: return doubleBuffered;
    }
}

bool OpenGLInfo::multisampleUsable() const
{
    const std::vector<uint8_t>& preview = getPrefMgr().getRecord(kPrefRenderPreview);
    return preview.size() > 20 && preview[20] != 0 && multisample.pixelFormat != 0;
}

std::string OpenGLInfo::accelerationName(int kind) const
{
    return getAccelerationText(choice(kind).acceleration);
}

void OpenGLInfo::setMaxLights(int32_t lights)
{
    maxLights = lights;
    if (lights < 8) {
        reportInternalError("OpenGLInfo", 444, kTraceProbeFewLights);
    }
}

void OpenGLInfo::chooseFormats(const std::vector<host::FrameBufferConfig>& configs, bool software)
{
    const int32_t acceleration = software ? 0 : 1;
    const int32_t single = bestClassicFormat(configs, false);
    if (single >= 0) {
        singleBuffered = {configs[static_cast<size_t>(single)].id, 1, acceleration};
    }
    const int32_t twice = bestClassicFormat(configs, true);
    if (twice >= 0) {
        doubleBuffered = {configs[static_cast<size_t>(twice)].id, 1, acceleration};
    }
    const int32_t sampled = bestMultisampleFormat(configs);
    if (sampled >= 0) {
        const host::FrameBufferConfig& config = configs[static_cast<size_t>(sampled)];
        multisample = {config.id, static_cast<uint8_t>(config.accumBits > 0 ? 1 : 0), acceleration};
    } else {
        multisample = {};
    }
}

int32_t rankPixelFormat(int32_t accumBits, int32_t depthBits, int32_t samples)
{
    constexpr int32_t kNever = std::numeric_limits<int32_t>::max();
    if (samples < 2 || depthBits < 24) {
        return kNever;
    }
    const auto bySamples = [samples](int32_t first) {
        switch (samples) {
        case 8: return first;
        case 4: return first + 1;
        case 2: return first + 2;
        default: return first + 3;
        }
    };
    if (accumBits == 32) {
        return depthBits == 32 ? bySamples(1) : bySamples(5);
    }
    if (accumBits > 32) {
        return 9;
    }
    if (accumBits == 0) {
        return 10;
    }
    return kNever;
}

namespace {

// What a multisampled candidate must offer: a double-buffered RGBA window
// format of 24 colour and 8 alpha bits, 24 depth and 8 stencil bits and a
// sample buffer of 2 samples or more.
bool isMultisampleCandidate(const host::FrameBufferConfig& config)
{
    return config.drawsToWindow && config.rgba && config.doubleBuffered && config.colorBits >= 24 &&
           config.alphaBits >= 8 && config.depthBits >= 24 && config.stencilBits >= 8 && config.sampleBuffers >= 1 &&
           config.samples >= 2;
}

} // namespace

int32_t bestMultisampleFormat(const std::vector<host::FrameBufferConfig>& configs)
{
    int32_t best = -1;
    int32_t bestRank = std::numeric_limits<int32_t>::max();
    for (size_t i = 0; i < configs.size(); ++i) {
        const host::FrameBufferConfig& config = configs[i];
        if (!isMultisampleCandidate(config)) {
            continue;
        }
        const int32_t rank = rankPixelFormat(config.accumBits, config.depthBits, config.samples);
        if (rank < bestRank) {
            bestRank = rank;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

int32_t bestClassicFormat(const std::vector<host::FrameBufferConfig>& configs, bool doubleBuffer)
{
    // The nearest to 24 colour, 32 accumulation, 32 depth and 8 stencil bits
    // without samples: the 8 stencil bits asked for first (the shadows need
    // them, and these drivers offer their deepest depth buffer only without
    // stencil), then deeper depth, then an accumulation buffer, then stencil;
    // the first of equals wins.
    int32_t best = -1;
    long bestScore = -1;
    for (size_t i = 0; i < configs.size(); ++i) {
        const host::FrameBufferConfig& config = configs[i];
        if (!config.drawsToWindow || !config.rgba || config.doubleBuffered != doubleBuffer || config.colorBits < 24 ||
            config.depthBits < 16 || config.sampleBuffers != 0) {
            continue;
        }
        const long score = (config.stencilBits >= 8 ? 1000000L : 0L) + std::min(config.depthBits, 32) * 10000L +
                           std::min(config.accumBits, 32) * 100L + std::min(config.stencilBits, 8);
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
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
