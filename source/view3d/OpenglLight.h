#pragma once
// A light as the renderer uses it: made from a plan light (a light placed in
// the plan, the sun, or one source of a fixture), in OpenGL axes (y up).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TovelView;
class coreWindow;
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

    OpenglLight() = default;
    OpenglLight(const OpenglLight&) = default;
    OpenglLight& operator=(const OpenglLight&) = default;
    // A light that holds an OpenGL light switches it off and blackens it.
    ~OpenglLight();

    bool isPositional() const { return kind != 3; }
    // What OpenGL is given for the light, by its kind.
    std::array<float, 4> glPosition() const;
    std::array<float, 4> glSpotDirection() const;
    float spotCutoff() const;
    float spotExponent() const;
    float constantAttenuation() const;
    float linearAttenuation() const;
    float quadraticAttenuation() const;

    // Light markers: where a light stands, drawn when it asks to be shown.
    struct MarkerLine {
        std::array<float, 3> colour;
        std::array<float, 3> from;
        std::array<float, 3> to;
    };
    // A point light: a red axis cross of half-length 8; a spot: one of 4 and
    // a blue arrow along its direction; a parallel light: nothing.
    std::vector<MarkerLine> markerLines() const;
    // The marker's lines, with lighting off while they are drawn.
    void drawMarker() const;
};

// The lights a frame shines with: the sun and the lights of the camera's
// room, at most as many on as OpenGL offers (the dimmest are switched off).
class LightSet {
public:
    static constexpr int32_t kMaxEntries = 100;

    // maxLights: 8, or the driver's number when that is larger.
    explicit LightSet(int32_t driverLights = 8);

    // The light at the index; null outside the set.
    OpenglLight* get(int32_t index) const;
    int32_t size() const { return count; }
    // Appends a light (not owned); false when the set is full.
    bool add(OpenglLight* light);
    void clear();
    int32_t countOn() const;
    // Switches off the dimmest light that is on (the later of equals; never
    // one brighter than 99999); false when none was.
    bool switchOffDimmest();
    // Switches lights off until no more are on than OpenGL offers; answers
    // how many are left on (0 when the set never passed the limit).
    int32_t reduce();
    // Gives the light the next OpenGL light; false when it gets none.
    bool setupLight(OpenglLight* light, bool attenuation);
    // Every light that is on; the OpenGL lights above the last one used are
    // switched off. Whether any light was set up.
    bool setupAll(bool attenuation);
    void disableAll();

    int32_t getMaxLights() const { return maxLights; }
    int32_t getUsed() const { return used; }
    bool hasPositional() const { return anyPositional; }

private:
    std::array<OpenglLight*, kMaxEntries> entries{};
    int32_t count = 0;
    int32_t maxLights = 8;
    int32_t used = 0;
    bool anyPositional = false;
};

// Whether the light nearest the point (OpenGL axes) among the lights that
// are not parallel, within 50 inches, is on; the first of equals wins.
// False without lights.
bool nearestLightIsOn(const std::vector<const OpenglLight*>& lights, const std::array<float, 3>& point);

// The renderer's light for a plan light; never null for a light.
std::unique_ptr<OpenglLight> makeOpenglLight(const plight& source, lobject* owner, int32_t ownerIndex);

// A light of a rendered view adjusted by the user over the parent: a sun
// light in the sun light dialog, a fixture's light in the fixture's own
// dialog; any other light only tells the user that it cannot be adjusted.
// True when the user changed the light.
bool adjustLight(TovelView* view, coreWindow* parent, const OpenglLight* light);
