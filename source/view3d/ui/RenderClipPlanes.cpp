// The cross section of a rendered view: one OpenGL clip plane across the
// scene's bounds along an axis.
#include <array>
#include <cmath>

#include <GL/gl.h>

#include "shell/TovelView.h"
#include "view3d/CameraClipPlaneFilter.h"
#include "view3d/RenderUtil.h"
#include "view3d/ui/RenderWindowState.h"
#include "view3d/viewScene.h"

namespace {

constexpr int32_t kNoCrossSection = 6;
// The view kind whose room side planes cut the rendered frame.
constexpr int32_t kWallElevationKind = 4;
// The scene's bounds are widened by this, so that the ends keep or cut all.
constexpr float kBoundsMargin = 0.01f;
constexpr double kPositionStep = 0.0001;

} // namespace

int32_t Render3DWindow::getCrossSectionAxis() const
{
    return mState->crossSectionAxis;
}

double Render3DWindow::getCrossSectionPosition() const
{
    return mState->crossSectionPosition;
}

void Render3DWindow::setCrossSectionAxis(int32_t axis)
{
    State& state = *mState;
    if (axis < 0 || axis > kNoCrossSection) {
        return;
    }
    // Lists compiled with the back faces culled show the cut's back again.
    if ((axis == kNoCrossSection) != (state.crossSectionAxis == kNoCrossSection)) {
        dropDisplayLists();
    }
    const bool changed = axis != state.crossSectionAxis;
    state.crossSectionAxis = axis;
    if (changed) {
        refreshWindow();
    }
}

void Render3DWindow::setCrossSectionPosition(double fraction)
{
    State& state = *mState;
    const bool moved = std::fabs(fraction - state.crossSectionPosition) > kPositionStep;
    state.crossSectionPosition = fraction;
    if (moved) {
        refreshWindow();
    }
}

void Render3DWindow::applyClipPlanes()
{
    State& state = *mState;
    const int32_t axis = state.crossSectionAxis;
    if (axis < 0 || axis >= kNoCrossSection) {
        glDisable(GL_CLIP_PLANE0);
        glEnable(GL_CULL_FACE);
    } else {
        // In plan terms: the coordinate cut and the side kept.
        const int coordinate = axis / 2 == 0 ? 1 : (axis / 2 == 1 ? 0 : 2);
        const bool keepLow = axis == 0 || axis == 3 || axis == 4;
        const float low = state.sceneMin[static_cast<size_t>(coordinate)] - kBoundsMargin;
        const float high = state.sceneMax[static_cast<size_t>(coordinate)] + kBoundsMargin;
        const auto cut = static_cast<float>(high - (high - low) * state.crossSectionPosition);
        float normal[3] = {0.0f, 0.0f, 0.0f};
        normal[coordinate] = keepLow ? -1.0f : 1.0f;
        float point[3] = {0.0f, 0.0f, 0.0f};
        point[coordinate] = cut;
        toGlAxes(normal);
        toGlAxes(point);
        const double plane[4] = {normal[0], normal[1], normal[2],
                                 -(normal[0] * point[0] + normal[1] * point[1] + normal[2] * point[2])};
        glEnable(GL_CLIP_PLANE0);
        glClipPlane(GL_CLIP_PLANE0, plane);
        // A cut face shows its back.
        glDisable(GL_CULL_FACE);
    }
    // A wall elevation keeps what lies between its room's side planes.
    const TovelView* view = getViewPtr();
    const viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    if (scene == nullptr) {
        return;
    }
    if (scene->getViewType() != kWallElevationKind) {
        glDisable(GL_CLIP_PLANE1);
        glDisable(GL_CLIP_PLANE2);
        return;
    }
    for (int16_t kind = 0; kind < 2; ++kind) {
        const viewScene::ClipPlaneRecord* record = scene->findClipPlane(kind);
        if (record == nullptr) {
            continue;
        }
        const std::array<double, 4> plane = sidePlaneEquation(*record);
        const GLenum name = kind == 0 ? GL_CLIP_PLANE1 : GL_CLIP_PLANE2;
        glEnable(name);
        glClipPlane(name, plane.data());
    }
}

std::array<double, 4> sidePlaneEquation(const viewScene::ClipPlaneRecord& record)
{
    // The record's normal points into what is cut away: OpenGL keeps the
    // other side, where the plane's value is not negative.
    Vector3 normal = record.normal;
    normal.ensureNormalized();
    float n[3] = {static_cast<float>(-normal.dx), static_cast<float>(-normal.dy), static_cast<float>(-normal.dz)};
    float o[3] = {static_cast<float>(record.point.x), static_cast<float>(record.point.y),
                  static_cast<float>(record.point.z)};
    toGlAxes(n);
    toGlAxes(o);
    return {n[0], n[1], n[2], -(n[0] * o[0] + n[1] * o[1] + n[2] * o[2])};
}
