#pragma once
// A light as the renderer uses it: made from a plan light (a light placed in
// the plan, the sun, or one source of a fixture), in OpenGL axes (y up).
#include <array>
#include <cstdint>
#include <memory>

class lobject;
class plight;

struct OpenglLight {
    // 1 point, 2 spot, 3 parallel (the plan light's kinds).
    uint8_t kind = 1;
    std::array<float, 3> colour{1.0f, 1.0f, 1.0f};
    // A multiplier of the colour; negative: set from the room's size.
    float intensity = -1.0f;
    // x, y, z, w in OpenGL axes; w is 1 for point and spot lights.
    std::array<float, 4> position{0.0f, 0.0f, 0.0f, 0.0f};
    // The spot's axis, or the way parallel light travels; w 0.
    std::array<float, 4> direction{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, 3> attenuation{0.6f, 0.0001f, 0.00001f};
    float range = 0.0f;
    float dropOffRate = 0.0f;
    float cutoffAngle = 0.0f;
    bool showMarker = false;
    bool enabled = true;
    bool on = true;
    bool attenuated = true;
    bool castsShadows = false;
    // Set for the light a room without lights of its own is given.
    bool defaultRoomLight = false;
    int32_t glLight = -1;
    // The object the light belongs to (not owned) and which of its sources
    // it is (-1 for a plan light of its own, and for the sun).
    lobject* owner = nullptr;
    int32_t ownerIndex = 0;

    bool isPositional() const { return kind != 3; }
};

// The renderer's light for a plan light; never null for a light.
std::unique_ptr<OpenglLight> makeOpenglLight(const plight& source, lobject* owner, int32_t ownerIndex);
