/*
 * Converts plan lights into OpenGL lights and shares the driver's limited light numbers among
 * them. makeOpenglLight fills in colour, position and aim in OpenGL's axes, and small accessors
 * substitute neutral values where a kind has no use for a setting. A LightSet keeps plain pointers
 * to such lights; for a drawing, setupAll first switches off the dimmest ones beyond the limit,
 * then numbers and loads the rest and disables the unused numbers. Loading, markers and disabling
 * all need a current context.
 */
#include "view3d/OpenglLight.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "electrical/Electrical.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "host/GlxLayer.h"
#include "view3d/RenderUtil.h"
#include "view3d/plight.h"

namespace {

constexpr long long kUnknownLightKind = 314007765;

// Where a spot or parallel light points: along its plan direction, tilted
// from straight down by the tilt angle (degrees).
std::array<float, 3> lightAim(const Vector2& plan, float tilt)
{
    // The rounded tilt only picks the special cases, which keep the tangent below away from 0 and
    // 180 degrees, where it would divide by zero, and from 90, where it has no finite value. A
    // tilt of 89.6 therefore counts as horizontal.
    const long rounded = std::lround(tilt);
    const float dx = static_cast<float>(plan.dx * plan.length);
    const float dy = static_cast<float>(plan.dy * plan.length);
    if (rounded <= 0) {
        return {0.0f, 0.0f, -1.0f};
    }
    if (rounded >= 180) {
        return {0.0f, 0.0f, 1.0f};
    }
    if (rounded == 90) {
        return {dx, dy, 0.0f};
    }
    // The result is not normalised. With a plan vector of (1, 0), a tilt of 45 gives a z of -1,
    // while 120 gives about +0.58 because the tangent turns negative, so the light points upwards.
    const float down = -std::sqrt(dx * dx + dy * dy) / std::tan(tilt * static_cast<float>(M_PI) / 180.0f);
    return {dx, dy, down};
}

} // namespace

std::unique_ptr<OpenglLight> makeOpenglLight(const plight& source, lobject* owner, int32_t ownerIndex)
{
    const uint8_t kind = source.getLightKind();
    if (kind < plight::kPointLight || kind > plight::kParallelLight) {
        reportInternalError(__FILE_NAME__, __LINE__, kUnknownLightKind);
        return nullptr;
    }
    auto light = std::make_unique<OpenglLight>();
    light->kind = kind;
    const rgbColor& colour = source.getColor();
    light->colour = {colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f};
    const plight::Settings& settings = source.getSettings();
    // Percent becomes a factor, 75 giving 0.75. A negative value stays negative, which setupLight
    // reads as not set yet.
    light->intensity = settings.intensity / 100.0f;
    if (kind != plight::kParallelLight) {
        const Location2 at = source.getPosition();
        // A fixture's light hangs at its height above or below the fixture.
        double height = source.getHeight();
        // The cast also yields null for a null owner, so a light without a fixture keeps its own
        // height unchanged.
        if (const auto* fixture = dynamic_cast<const Electrical*>(owner)) {
            int16_t mount = 0;
            height += fixture->getCenterElevation(mount);
        }
        float position[3] = {static_cast<float>(at.x), static_cast<float>(at.y), toFloat(height)};
        toGlAxes(position);
        // The fourth component of 1 makes OpenGL treat this as a place; a 0 would make it a
        // direction.
        light->position = {position[0], position[1], position[2], 1.0f};
        light->range = 3000.0f;
    } else {
        light->range = 10000.0f;
    }
    if (kind != plight::kPointLight) {
        std::array<float, 3> aim = lightAim(source.getDirection(), settings.tiltFromNadir);
        toGlAxes(aim.data());
        light->direction = {aim[0], aim[1], aim[2], 0.0f};
    }
    if (kind == plight::kSpotLight) {
        light->cutoffAngle = 2.0f * static_cast<float>(source.getCutOffAngle());
        light->dropOffRate = settings.dropOffRate;
    }
    light->owner = owner;
    light->ownerIndex = ownerIndex;
    light->attenuation = {settings.constantAttenuation, settings.linearAttenuation, settings.quadraticAttenuation};
    const uint8_t flags = source.getFlags();
    // Both flags start equal, but the light limit clears only on; setupLight requires both.
    light->enabled = light->on = (flags & plight::kLightOn) != 0;
    light->castsShadows = (flags & plight::kLightCastsShadows) != 0;
    light->attenuated = (flags & plight::kLightAttenuated) != 0;
    light->showMarker = (flags & plight::kLightShowPosition) != 0;
    return light;
}

OpenglLight::~OpenglLight()
{
    // glLight holds the OpenGL name of the light, GL_LIGHT0 plus its number, or -1 after
    // setupLight refused it. Without a current context there is no state to reset and no OpenGL
    // call may be made.
    if (glLight > 0 && host::hasCurrentGLContext()) {
        const auto light = static_cast<GLenum>(glLight);
        glDisable(light);
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glLightfv(light, GL_DIFFUSE, black);
        glLightfv(light, GL_AMBIENT, black);
        glLightfv(light, GL_SPECULAR, black);
    }
}

std::array<float, 4> OpenglLight::glPosition() const
{
    // For a directional light OpenGL expects the vector towards the light, so the aim is reversed:
    // shining along (0, 0, -1) becomes (0, 0, 1, 0).
    if (kind == plight::kParallelLight) {
        return {-direction[0], -direction[1], -direction[2], 0.0f};
    }
    return position;
}

std::array<float, 4> OpenglLight::glSpotDirection() const
{
    if (kind == plight::kSpotLight) {
        return direction;
    }
    return {0.0f, 0.0f, -1.0f, 0.0f};
}

float OpenglLight::spotCutoff() const
{
    // OpenGL accepts 0 to 90, or exactly 180 for no cone. As the stored angle is twice the
    // source's, 30 gives 60, and anything from 45 up ends at 90.
    return kind == plight::kSpotLight ? std::clamp(cutoffAngle, 0.0f, 90.0f) : 180.0f;
}

float OpenglLight::spotExponent() const
{
    return kind == plight::kSpotLight ? dropOffRate : 0.0f;
}

float OpenglLight::constantAttenuation() const
{
    // Factors of 1, 0 and 0 leave the brightness the same at every distance.
    return kind == plight::kParallelLight ? 1.0f : attenuation[0];
}

float OpenglLight::linearAttenuation() const
{
    return kind == plight::kParallelLight ? 0.0f : attenuation[1];
}

float OpenglLight::quadraticAttenuation() const
{
    return kind == plight::kParallelLight ? 0.0f : attenuation[2];
}

// --- The light set ------------------------------------------------------------------------------

namespace {

// Lights brighter than this are never switched off for the limit.
constexpr float kNeverDimmed = 99999.0f;
// A light whose intensity is automatic and not set yet shines at this.
constexpr float kUnsetIntensity = 0.75f;
constexpr float kDarkestShown = 0.01f;

} // namespace

// OpenGL guarantees at least 8 lights, so a smaller number is raised to that.
LightSet::LightSet(int32_t driverLights) : maxLights(std::max(8, driverLights)) {}

OpenglLight* LightSet::get(int32_t index) const
{
    return index >= 0 && index < count ? entries[static_cast<size_t>(index)] : nullptr;
}

bool LightSet::add(OpenglLight* light)
{
    // A null or a full set is refused, but duplicates are not looked for: a light added twice
    // takes two entries.
    if (light == nullptr || count >= kMaxEntries) {
        return false;
    }
    entries[static_cast<size_t>(count++)] = light;
    return true;
}

void LightSet::clear()
{
    // Only the pointers are dropped; the lights themselves are not deleted.
    std::fill(entries.begin(), entries.begin() + count, nullptr);
    count = 0;
}

int32_t LightSet::countOn() const
{
    return static_cast<int32_t>(std::count_if(entries.begin(), entries.begin() + count,
                                              [](const OpenglLight* light) { return light != nullptr && light->on; }));
}

bool LightSet::switchOffDimmest()
{
    OpenglLight* dimmest = nullptr;
    float bound = kNeverDimmed;
    for (int32_t i = 0; i < count; ++i) {
        OpenglLight* light = entries[static_cast<size_t>(i)];
        // With equal intensities the later entry wins: of 0.5, 0.2 and 0.2 the third is switched
        // off.
        if (light != nullptr && light->on && light->intensity <= bound) {
            bound = light->intensity;
            dimmest = light;
        }
    }
    if (dimmest == nullptr) {
        return false;
    }
    dimmest->on = false;
    return true;
}

int32_t LightSet::reduce()
{
    // When all entries fit, the answer is 0 rather than the number of lights on.
    if (maxLights >= count) {
        return 0;
    }
    int32_t on = countOn();
    if (maxLights >= on) {
        return on;
    }
    do {
        // Fails when the lights still on are all above kNeverDimmed. The count may then stay over
        // the limit, and setupLight turns the surplus away. Normally, 10 entries with 9 on and a
        // limit of 8 lose one light and the answer is 8.
        if (!switchOffDimmest()) {
            break;
        }
        on = countOn();
    } while (on > maxLights);
    return on;
}

bool LightSet::setupLight(OpenglLight* light, bool attenuation)
{
    if (light == nullptr) {
        return false;
    }
    // Reset before any refusal, so that a skipped light does not keep a number from an earlier
    // drawing, which its destructor would then switch off.
    light->glLight = -1;
    if (!light->enabled || !light->on || used >= maxLights) {
        return false;
    }
    // Replaced before the darkness test; otherwise an unset, negative intensity would be dropped
    // as too dark.
    const float intensity = light->intensity < 0.0f ? kUnsetIntensity : light->intensity;
    if (intensity < kDarkestShown) {
        return false;
    }
    const auto number = static_cast<GLenum>(GL_LIGHT0 + used);
    light->glLight = static_cast<int32_t>(number);
    if (light->isPositional()) {
        anyPositional = true;
    }
    const float shine[4] = {light->colour[0] * intensity, light->colour[1] * intensity, light->colour[2] * intensity,
                            1.0f};
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightfv(number, GL_DIFFUSE, shine);
    glLightfv(number, GL_AMBIENT, black);
    glLightfv(number, GL_SPECULAR, shine);
    // OpenGL transforms the position and the spot direction by the modelview matrix current at
    // this call, so the view must be loaded beforehand.
    glLightfv(number, GL_POSITION, light->glPosition().data());
    glLightfv(number, GL_SPOT_DIRECTION, light->glSpotDirection().data());
    glLightf(number, GL_SPOT_CUTOFF, light->spotCutoff());
    glLightf(number, GL_SPOT_EXPONENT, light->spotExponent());
    // Falloff needs both the caller's wish and the light's own flag; otherwise 1, 0 and 0 switch
    // it off.
    const bool attenuated = attenuation && light->attenuated;
    glLightf(number, GL_CONSTANT_ATTENUATION, attenuated ? light->constantAttenuation() : 1.0f);
    glLightf(number, GL_LINEAR_ATTENUATION, attenuated ? light->linearAttenuation() : 0.0f);
    glLightf(number, GL_QUADRATIC_ATTENUATION, attenuated ? light->quadraticAttenuation() : 0.0f);
    glEnable(number);
    // Counts only lights that were loaded, so refused ones leave no gap in the numbers.
    ++used;
    return true;
}

bool LightSet::setupAll(bool attenuation)
{
    // Numbering restarts for each setup; a count left from the last one would make setupLight run
    // out of numbers early.
    used = 0;
    anyPositional = false;
    reduce();
    for (int32_t i = 0; i < count; ++i) {
        OpenglLight* light = entries[static_cast<size_t>(i)];
        if (setupLight(light, attenuation) && light->showMarker) {
            light->drawMarker();
        }
    }
    // An earlier setup may have used more lights, and those would go on shining. With 3 used and a
    // limit of 8, numbers 3 to 7 are disabled.
    for (int32_t i = used; i < maxLights; ++i) {
        glDisable(static_cast<GLenum>(GL_LIGHT0 + i));
    }
    return used > 0;
}

void LightSet::disableAll()
{
    used = 0;
    anyPositional = false;
    for (int32_t i = 0; i < maxLights; ++i) {
        glDisable(static_cast<GLenum>(GL_LIGHT0 + i));
    }
}

// --- Markers and the nearest light -----------------------------------------------------------

std::vector<OpenglLight::MarkerLine> OpenglLight::markerLines() const
{
    std::vector<MarkerLine> lines;
    if (!isPositional()) {
        return lines;
    }
    constexpr std::array<float, 3> red{1.0f, 0.0f, 0.0f};
    constexpr std::array<float, 3> blue{0.0f, 0.0f, 1.0f};
    const std::array<float, 3> p{position[0], position[1], position[2]};
    const auto offset = [](const std::array<float, 3>& at, int axis, float by) {
        std::array<float, 3> moved = at;
        moved[static_cast<size_t>(axis)] += by;
        return moved;
    };
    // Kind 2 gets a cross 8 units across instead of 16, because an arrow is added to it.
    const float half = kind == 2 ? 4.0f : 8.0f;
    for (int axis = 0; axis < 3; ++axis) {
        lines.push_back({red, offset(p, axis, -half), offset(p, axis, half)});
    }
    if (kind != 2) {
        return lines;
    }
    const auto along = [&](float length) {
        return std::array<float, 3>{p[0] + length * direction[0], p[1] + length * direction[1],
                                    p[2] + length * direction[2]};
    };
    // Lengths are multiples of the direction vector, so they are true units only if it has length
    // 1. The head is six strokes from the tip to points 2 units either side of the base on each
    // axis, making ten lines with the cross and shaft.
    const std::array<float, 3> tip = along(12.0f);
    const std::array<float, 3> base = along(8.0f);
    lines.push_back({blue, p, tip});
    for (int axis = 0; axis < 3; ++axis) {
        lines.push_back({blue, tip, offset(base, axis, 2.0f)});
        lines.push_back({blue, tip, offset(base, axis, -2.0f)});
    }
    return lines;
}

void OpenglLight::drawMarker() const
{
    const std::vector<MarkerLine> lines = markerLines();
    if (lines.empty()) {
        return;
    }
    // With lighting on, glColor would not set the line colours directly. Lighting is enabled again
    // at the end whatever its state was before.
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    for (const MarkerLine& line : lines) {
        glColor3f(line.colour[0], line.colour[1], line.colour[2]);
        glVertex3f(line.from[0], line.from[1], line.from[2]);
        glVertex3f(line.to[0], line.to[1], line.to[2]);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}

bool nearestLightIsOn(const std::vector<const OpenglLight*>& lights, const std::array<float, 3>& point)
{
    // The starting bound doubles as a search radius: a light at or beyond it is ignored.
    double best = 50.0 * gRoundUnitsPerInch;
    const OpenglLight* nearest = nullptr;
    for (const OpenglLight* light : lights) {
        if (light == nullptr || !light->isPositional()) {
            continue;
        }
        const double dx = light->position[0] - point[0];
        const double dy = light->position[1] - point[1];
        const double dz = light->position[2] - point[2];
        const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (distance < best) {
            best = distance;
            nearest = light;
        }
    }
    // The nearest light decides alone: if it is off, a lit one farther away does not count. With
    // no light in range the answer is false.
    return nearest != nullptr && nearest->on;
}
