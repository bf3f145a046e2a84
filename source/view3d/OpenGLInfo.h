#pragma once
// What the OpenGL driver says of itself and which frame-buffer formats the
// display offers, probed once through a test window that is never on screen.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace host {
struct FrameBufferConfig;
}

// What the probe found for one kind of format: 0 multisampled, 1 single
// buffered, 2 double buffered.
struct PixelFormatChoice {
    int32_t pixelFormat = 0;   // the configuration's number; 0 for none
    uint8_t found = 0;         // a format with an accumulation buffer exists for the kind
    int32_t acceleration = 0;  // 0 none, 1 full, 2 generic
};

struct OpenGLInfo {
    int32_t maxLights = 8;
    std::string vendor;
    std::string renderer;
    std::string version = "1.0";
    std::string extensions;
    std::string gluVersion = "1.0";
    std::string gluExtensions;
    PixelFormatChoice multisample;
    PixelFormatChoice singleBuffered;
    PixelFormatChoice doubleBuffered;
    // The driver draws in hardware (not one of Mesa's software rasterisers).
    bool hardwareDriver = false;

    // The choice of a kind (0, 1, 2); the double-buffered one for others.
    const PixelFormatChoice& choice(int kind) const;
    // Whether previews are rendered in hardware: "Render Preview" asks for it
    // and the driver can.
    bool usesHardwareForPreviews() const;
    // "Render Preview" asks for multisampling and a multisampled format exists.
    bool multisampleUsable() const;
    // The name of the acceleration of a kind's choice.
    std::string accelerationName(int kind) const;
    // The acceleration text of an acceleration number (0 to 2).
    static std::string getAccelerationText(int kind);

    // Fills the three choices from the display's configurations; software
    // is whether the driver is a software rasteriser (no acceleration).
    void chooseFormats(const std::vector<host::FrameBufferConfig>& configs, bool software);
    // Stores the light limit; fewer than 8 is reported.
    void setMaxLights(int32_t lights);
};

// The rank of a multisampled format by its accumulation bits, depth bits and
// samples: the smaller the better; the largest int for formats never taken.
int32_t rankPixelFormat(int32_t accumBits, int32_t depthBits, int32_t samples);
// The best-ranked multisampled candidate (the first of equal ranks), or -1.
int32_t bestMultisampleFormat(const std::vector<host::FrameBufferConfig>& configs);
// The classic choice among the configurations, single or double buffered,
// or -1 when none will do.
int32_t bestClassicFormat(const std::vector<host::FrameBufferConfig>& configs, bool doubleBuffer);

// The driver's information; the first call probes (a failed probe is caught
// there), and every call after a failed probe throws std::runtime_error.
const OpenGLInfo& getOpenGLInfo();
