// The lights of a rendered view: the plan's sun, the lights of the room the
// camera stands in, their automatic intensity and the ambient level.
#include <algorithm>

#include "document/genPlanInfo.h"
#include "foundation/Units.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/RenderUtil.h"
#include "view3d/ui/RenderWindowState.h"
#include "view3d/plight.h"
#include "view3d/viewScene.h"

namespace {

// The plan defaults' slot of the light default, which is the sun.
constexpr int kSunDefault = 10;
constexpr float kExteriorLightIntensity = 0.75f;

// The view kinds of elevations and cross sections.
bool isElevationKind(int32_t kind)
{
    return kind == 4 || kind == 5 || kind == 6;
}

} // namespace

const LightSet& Render3DWindow::getLightSet() const
{
    return mState->lights;
}

const OpenglLight* Render3DWindow::getSunLight() const
{
    return mState->sunLight.get();
}

void Render3DWindow::takeSunLight()
{
    TovelView* view = getViewPtr();
    genPlanInfo* settings = view != nullptr ? view->getGenInfo() : nullptr;
    if (settings == nullptr) {
        return;
    }
    plight& sun = settings->getDefaultAs<plight>(kSunDefault);
    mState->lights.clear();
    mState->sunLight = makeOpenglLight(sun, &sun, -1);
    if (mState->sunLight != nullptr) {
        mState->sunLight->castsShadows = true;
    }
}

bool Render3DWindow::collectLights()
{
    mState->lights.clear();
    addSunLight();
    addRoomLights();
    return true;
}

void Render3DWindow::addSunLight()
{
    State& state = *mState;
    if (state.sunLight == nullptr) {
        return;
    }
    const TovelView* view = getViewPtr();
    const viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    const bool elevation = !drawsVectorView() && scene != nullptr && isElevationKind(scene->getViewType());
    // The sun does not shine into a room the camera stands in.
    state.sunLight->on = (state.options.sunlight && !state.interior) || state.options.linkedShadowDebug || elevation;
    state.lights.add(state.sunLight.get());
}

void Render3DWindow::addRoomLights()
{
    State& state = *mState;
    room_info_object* current = state.rooms.currentRoom;
    if (current == nullptr || current->lightCount() == 0) {
        return;
    }
    const TovelView* view = getViewPtr();
    const viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    if (!drawsVectorView() && scene != nullptr && isElevationKind(scene->getViewType())) {
        return;
    }
    const float automatic = automaticLightIntensity();
    for (int32_t i = 0; i < current->lightCount(); ++i) {
        OpenglLight* light = current->getLight(i);
        if (light->intensity < 0.0f) {
            light->intensity = automatic;
        }
        if (!state.interior) {
            // Outside, room lights shine only at night.
            light->on = state.options.sunlight ? false : light->enabled;
        }
        if (!state.lights.add(light)) {
            break;
        }
    }
}

float Render3DWindow::automaticLightIntensity() const
{
    const State& state = *mState;
    const room_info_object* current = state.rooms.currentRoom;
    if (!state.interior || current == nullptr || current->lightCount() == 0) {
        return kExteriorLightIntensity;
    }
    const float base =
        kExteriorLightIntensity / static_cast<float>(std::min(state.lights.getMaxLights(), current->lightCount()));
    const double area = current->getTotalArea();
    // The thresholds grow with the document's inch once, not squared.
    const double u = gRoundUnitsPerInch;
    if (area > 518400.0 * u) {
        return base * 1.3f;
    }
    if (area > 230400.0 * u) {
        return base * 1.2f;
    }
    if (area > 90000.0 * u) {
        return base * 1.1f;
    }
    if (area < 2304.0 * u) {
        return base * 0.7f;
    }
    if (area < 9216.0 * u) {
        return base * 0.8f;
    }
    if (area < 20736.0 * u) {
        return base * 0.9f;
    }
    return base;
}

std::array<float, 4> Render3DWindow::ambientLight() const
{
    const State& state = *mState;
    const TovelView* view = getViewPtr();
    const genPlanInfo* settings = view != nullptr ? view->getGenInfo() : nullptr;
    // Interior, daylight and night levels, in percent.
    const std::array<uint8_t, 3> levels = settings != nullptr ? settings->getLightLevels()
                                                               : std::array<uint8_t, 3>{63, 72, 37};
    const uint8_t level = state.interior ? levels[0] : (state.options.sunlight ? levels[1] : levels[2]);
    const float a = static_cast<float>(level) / 100.0f;
    return {a, a, a, 1.0f};
}

bool Render3DWindow::nearestLightIsOn(const Face& face) const
{
    const room_info_object* current = mState->rooms.currentRoom;
    if (current == nullptr || face.getVertices().empty()) {
        return false;
    }
    std::vector<const OpenglLight*> lights;
    for (int32_t i = 0; i < current->lightCount(); ++i) {
        lights.push_back(current->getLight(i));
    }
    const Location3& first = face.getVertices().front();
    std::array<float, 3> point{static_cast<float>(first.x), static_cast<float>(first.y), static_cast<float>(first.z)};
    toGlAxes(point.data());
    return ::nearestLightIsOn(lights, point);
}
