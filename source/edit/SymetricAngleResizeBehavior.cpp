/*
 * Places the snap point of an angle drag at the far end of the selected handle's ray and marks it
 * with the direction back to the handle.
 */
#include "edit/SymetricAngleResizeBehavior.h"

SymetricAngleResizeBehavior::SymetricAngleResizeBehavior(edit* controller)
    : GenericEditBehavior(controller, kBehaviorId, false)
{
}

Location2 SymetricAngleResizeBehavior::getHandlePoint() const
{
    const editHandle& ray = getSelectedHandleRay();
    return ray.position + Vector2(ray.direction.dx, ray.direction.dy, ray.length);
}

bool SymetricAngleResizeBehavior::mouseDown(lobject*)
{
    const editHandle& ray = getSelectedHandleRay();
    const Vector2 reversed(-ray.direction.dx, -ray.direction.dy, ray.length);
    // Without a length or direction there is no angle to measure, so 0 is used.
    const bool alongRay = ray.length != 0.0 && (reversed.dx != 0.0 || reversed.dy != 0.0);
    markSnapRay(getHandlePoint(), alongRay ? reversed.getAngleDegrees() : 0.0, false);
    return true;
}
