#pragma once
// Stencil shadows of a rendered view: the faces that may cast a shadow
// (occluders), the lights that throw shadows in a frame, and the passes
// that mark each light's shadow in one stencil bit and then light the scene
// only where that bit is clear.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Face;
class Render3DWindow;
struct OpenglLight;
struct RenderOptions;

// A face that may cast a shadow, with its normal and centre in OpenGL axes.
struct ShadowOccluder {
    Face* face = nullptr;
    std::array<float, 3> normal{};
    std::array<float, 3> centre{};
};

// A light of the frame: a white copy of the window's light, and the saved
// stencil mask of its shadow when the stencil has too few bits.
struct ShadowLight {
    std::shared_ptr<OpenglLight> light;
    std::shared_ptr<std::vector<uint8_t>> m_buffer;
};

// The lights that throw shadows: in range, on, enabled, bright enough and
// casting shadows.
constexpr float kDimmestShadowLight = 0.05f;
bool isShadowLight(const OpenglLight& light);
// Whether the light lies behind the plane of the occluder (point C, normal N).
bool isLightBehind(const OpenglLight& light, const std::array<float, 3>& centre, const std::array<float, 3>& normal);
// Whether every vertex of the face is within the light's range; always for
// parallel light.
bool isWithinLightRange(const OpenglLight& light, const Face& face);
// The offset a soft shadow moves the light by in accumulation pass p: a
// corner of a cube of half-side scale (passes 0 to 7; none otherwise).
std::array<float, 3> softShadowJitter(int32_t pass, float scale);
// The stencil bit of each of the shadow lights; with fewer stencil bits than
// lights every light takes bit 1 and its mask is saved (saveMasks).
std::vector<uint32_t> shadowStencilBits(int32_t stencilBits, int32_t shadowLights, bool& saveMasks);
// The status text of the shadow phase: "Shadowing... " or, with smoothing
// passes, "Smoothing... " and the share of the passes done.
std::string shadowProgressText(int32_t progressValue, int32_t occluderCount, int32_t lightEntries, int32_t passes,
                               int32_t accumulationPass);

class ShadowManager {
public:
    ShadowManager(Render3DWindow* window, int32_t maxl, int32_t maxo);
    ~ShadowManager();
    ShadowManager(const ShadowManager&) = delete;
    ShadowManager& operator=(const ShadowManager&) = delete;

    void clearOccluders();
    bool addOccluder(Face* face);
    bool addLight(const OpenglLight* light);
    void clearLights() { shadowLights.clear(); }
    int32_t countShadowLights() const;
    int32_t firstShadowLight() const;
    bool castsShadowFor(const ShadowOccluder* occluder, const ShadowLight& light) const;
    // The geometry of the light for the volumes of this pass.
    bool prepareLight(ShadowLight& light);
    // One shadowed frame; false when cancelled or it could not be set up.
    bool drawFrame(int32_t accumulationPass);

    int32_t getOccluderCount() const { return occluderCount; }
    const ShadowOccluder* getOccluder(int32_t index) const
    {
        return index >= 0 && index < occluderCount ? occluders[size_t(index)].get() : nullptr;
    }
    const std::vector<ShadowLight>& getShadowLights() const { return shadowLights; }
    const std::array<float, 3>& getLightPosition() const { return lightPosition; }
    const std::array<float, 3>& getLightDirection() const { return lightDirection; }
    bool isDirectional() const { return directional; }
    bool savesMasks() const { return saveMasks; }
    // The stencil bit each shadow light used in the last frame.
    const std::vector<uint32_t>& getLightBits() const { return lightBits; }

private:
    void drawScene(int32_t pass);
    bool prepareFrame();
    bool drawShadowedLights();
    bool buildAllStencils();
    bool buildStencilForLight(ShadowLight& light, uint32_t bit);
    void drawShadowVolume(const ShadowLight& light, const ShadowOccluder& occluder);
    bool extrudeVertex(std::array<float, 3>& far, std::array<float, 3>& near, float distance);
    bool projectToNearPlane(std::array<double, 3>& out, const std::array<float, 3>& point) const;
    bool isBehindNearPlane(const std::array<float, 3>& point) const;
    bool crossNearPlane(std::array<double, 3>& out, const std::array<float, 3>& a, const std::array<float, 3>& b) const;
    bool drawClippedQuad(const std::array<std::array<float, 3>, 4>& corners, const std::array<bool, 4>& behind);
    void drawNearCap(const std::vector<std::array<float, 3>>& points, const std::vector<uint8_t>& flags, uint8_t mask);
    bool drawNearQuad();
    // The near-plane quad over the pixels whose stencil bit is set.
    void coverShadowedPixels(uint32_t bit);
    bool restoreMask(const std::vector<uint8_t>& mask);
    void baseLightsOnly();
    void lightOn(const ShadowLight& light);
    void lightOff(const ShadowLight& light);
    bool drawFirstLight(const ShadowLight& light);
    bool drawAdditiveLight(const ShadowLight& light, uint32_t bit);
    void showProgress();
    bool drawAllVolumes();
    bool drawShadowLines();
    bool drawShadowBuffers();

    Render3DWindow* m_oglview = nullptr;
    RenderOptions* options = nullptr;
    std::vector<ShadowLight> shadowLights;
    std::vector<std::unique_ptr<ShadowOccluder>> occluders;
    int32_t progressValue = 0;
    int32_t maxl = 0;
    int32_t occluderCount = 0;
    int32_t maxo = 0;
    int32_t lightCounter = 0;
    int32_t bufferWidth = 0;
    int32_t bufferHeight = 0;
    std::array<float, 3> lightPosition{};
    std::array<float, 3> lightDirection{};
    bool directional = false;
    bool saveMasks = false;
    int32_t frameViewport[4] = {0, 0, 0, 0};
    double modelView[16] = {};
    double projection[16] = {};
    std::array<double, 3> nearNormal{};
    std::array<double, 3> nearCentre{};
    std::array<std::array<double, 3>, 4> nearCorners{};
    std::array<double, 4> nearPlane{};
    std::vector<uint32_t> lightBits;
};
