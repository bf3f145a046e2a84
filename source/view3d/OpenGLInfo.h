#pragma once
// What the OpenGL driver says of itself, probed once through a test window
// that is never on screen.
#include <string>

struct OpenGLInfo {
    int maxLights = 0;
    std::string vendor;
    std::string renderer;
    std::string version;
    std::string extensions;
    std::string gluVersion;
    std::string gluExtensions;
    // The driver draws in hardware (not one of Mesa's software rasterisers).
    bool hardwareDriver = false;

    // Whether previews are rendered in hardware: "Render Preview" asks for it
    // and the driver can.
    bool usesHardwareForPreviews() const;
    // The acceleration text of a pixel-format kind (0 to 2).
    static std::string getAccelerationText(int kind);
};

// The driver's information; the first call probes (a failed probe is caught
// there), and every call after a failed probe throws std::runtime_error.
const OpenGLInfo& getOpenGLInfo();
