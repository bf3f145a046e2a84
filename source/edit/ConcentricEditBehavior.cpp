#include "edit/ConcentricEditBehavior.h"

#include "shell/statusBar.h"
#include "foundation/GeometryMath.h"
#include "foundation/Location3.h"
#include "model/lobject.h"

namespace {

// An offset this close to 0 (units of the last place) is none.
constexpr double kNullOffsetFactor = 10.0;

} // namespace

ConcentricEditBehavior::ConcentricEditBehavior(edit* controller)
    : GenericEditBehavior(controller, kBehaviorId, true)
{
}

bool ConcentricEditBehavior::canEditObject(const lobject& object) const
{
    return object.canOffsetConcentric();
}

double ConcentricEditBehavior::offsetDistance(const Location2& point) const
{
    const Vector2& along = getSelectedHandleRay().direction;
    const Location2 start = getStartPoint();
    // The left normal of the ray's direction.
    return (point.y - start.y) * along.dx - (point.x - start.x) * along.dy;
}

bool ConcentricEditBehavior::mouseDown(lobject*)
{
    const editHandle& ray = getSelectedHandleRay();
    markSnapRay(getStartPoint(), ray.direction.length > 0.0 ? ray.direction.getAngleDegrees() : 0.0, false);
    return true;
}

bool ConcentricEditBehavior::mouseDrag(lobject* copy)
{
    if (copy == nullptr || !copy->canOffsetConcentric()) {
        return false;
    }
    const double distance = offsetDistance(getCurrentPoint());
    if (!nearlyEqual(distance, 0.0, kNullOffsetFactor)) {
        copy->offsetOutline(distance);
    }
    return true;
}

bool ConcentricEditBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    const double distance = offsetDistance(getCurrentPoint());
    if (nearlyEqual(distance, 0.0, kNullOffsetFactor)) {
        return false;
    }
    std::vector<lobject*> objects;
    getObjectsToEdit(objects, true);
    for (lobject* object : objects) {
        object->offsetOutline(distance);
    }
    return true;
}

void ConcentricEditBehavior::updateStatusBar()
{
    statusBar::showLength(offsetDistance(getCurrentPoint()));
    const Location2 point = getCurrentPoint();
    statusBar::showCoordinates(Location3(point.x, point.y, 0.0));
}
