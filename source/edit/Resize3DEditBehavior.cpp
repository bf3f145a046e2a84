/*
 * Offers one handle at the edited object's origin and turns its vertical drag on the edit surface
 * into a uniform scale. Drag and release both take their factor from heightRatio, measured from
 * the press, so the feedback and the final result agree. A ratio of 0 is the shared signal to
 * leave objects alone.
 */
#include "edit/Resize3DEditBehavior.h"

#include <cmath>
#include <memory>

#include "edit/EditHandleData.h"
#include "edit/edit.h"
#include "foundation/GeometryMath.h"
#include "foundation/Location3.h"
#include "model/lobject.h"
#include "shape/Surface.h"
#include "shape/OrientedBox3.h"

namespace {

// A ratio this close to 1 (in units of the last place) changes nothing.
constexpr double kUnitRatioFactor = 10.0;

} // namespace

Resize3DEditBehavior::Resize3DEditBehavior(edit* controller) : EditBehavior(controller) {}

void Resize3DEditBehavior::buildHandles()
{
    const lobject* object = getEditObject2();
    if (object == nullptr) {
        return;
    }
    const edit& controller = getEdit();
    const std::shared_ptr<const Surface> surface = controller.getEditSurface();
    const Location2 position = object->getPosition();
    OrientedBox3 frame;
    frame.origin = Location3(position.x, position.y, 0.0);
    object->getAxes(frame);
    const Location3& origin = frame.origin;
    const Location3& zAxis = frame.z;
    // The handle sits at the object's origin as the surface sees it and
    // moves along the object's upright axis there.
    const Location2 at = surface->toParameterPoint(origin);
    // The axis tip is projected as well, so the difference of the two points is the upright
    // direction as the surface shows it, with its length shortened by the projection.
    const Location2 up = surface->toParameterPoint(Location3(origin.x + zAxis.x, origin.y + zAxis.y, origin.z + zAxis.z));
    const Location2 deviceAt = controller.toDevicePoint(at);
    const Location2 deviceUp = controller.toDevicePoint(up);
    editHandle handle;
    handle.devicePoint = deviceAt;
    handle.position = at;
    handle.direction = Vector2(up.x - at.x, up.y - at.y);
    handle.length = handle.direction.length;
    handle.promptId = kPromptResizeHandle;
    handle.shape = kHandleSmallCircle;
    // The cursor follows the direction in device coordinates, which can differ from that on the
    // surface.
    handle.cursorId = cursorForDeviceDirection(Vector2(deviceUp.x - deviceAt.x, deviceUp.y - deviceAt.y));
    handles().push_back(handle);
}

// Heights count from the surface's zero line, not from the object: a press at 96 dragged to 120
// gives 1.25.
double Resize3DEditBehavior::heightRatio() const
{
    const double start = getStartPoint().y;
    const double current = getCurrentPoint().y;
    if (start == 0.0 || current == 0.0) {
        return 0.0;
    }
    const double ratio = current / start;
    return nearlyEqual(ratio, 1.0, kUnitRatioFactor) ? 0.0 : ratio;
}

// The ratio covers the whole drag, so it must meet an unscaled copy each time;
// rebuildsFeedbackEachUpdate asks for that. On a reused copy the steps would multiply.
bool Resize3DEditBehavior::mouseDrag(lobject* copy)
{
    const double ratio = heightRatio();
    if (ratio == 0.0 || copy == nullptr) {
        return false;
    }
    copy->scale(copy->getPosition(), ratio, ratio);
    return true;
}

bool Resize3DEditBehavior::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    const double ratio = heightRatio();
    if (ratio == 0.0) {
        return false;
    }
    // Each object keeps its own position and changes only in size.
    for (lobject* object : changed) {
        object->scale(object->getPosition(), ratio, ratio);
    }
    return true;
}
