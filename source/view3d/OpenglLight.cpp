#include "view3d/OpenglLight.h"

#include <cmath>

#include "error/MessagingSystem.h"
#include "foundation/VixUtil.h"
#include "view3d/RenderUtil.h"
#include "view3d/plight.h"

namespace {

constexpr long long kUnknownLightKind = 314007765;

// Where a spot or parallel light points: along its plan direction, tilted
// from straight down by the tilt angle (degrees).
std::array<float, 3> lightAim(const Vector2& plan, float tilt)
{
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
    light->intensity = settings.intensity / 100.0f;
    if (kind != plight::kParallelLight) {
        const Location2 at = source.getPosition();
        float position[3] = {static_cast<float>(at.x), static_cast<float>(at.y), toFloat(source.getHeight())};
        toGlAxes(position);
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
    light->enabled = light->on = (flags & plight::kLightOn) != 0;
    light->castsShadows = (flags & plight::kLightCastsShadows) != 0;
    light->attenuated = (flags & plight::kLightAttenuated) != 0;
    light->showMarker = (flags & plight::kLightShowPosition) != 0;
    return light;
}
