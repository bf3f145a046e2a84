#include "edit/FilletEditBehavior.h"

#include "foundation/GeometryMath.h"
#include "model/lobject.h"

namespace {

// A fillet drag shorter than this (units of the last place) is none.
constexpr double kFilletEditBehaviorNullDragFactor = 10.0;

} // namespace

FilletEditBehavior::FilletEditBehavior(edit* controller) : GenericEditBehavior(controller, kBehaviorId, false) {}

bool FilletEditBehavior::canEditObject(const lobject& object) const
{
    return object.canDragEdges();
}

bool FilletEditBehavior::mouseDown(lobject* copy)
{
    if (copy == nullptr || !copy->canDragEdges()) {
        return false;
    }
    // The start point is marked whatever "Cad Restricted" says.
    markSnapRay(getStartPoint(), 0.0, true);
    return true;
}

bool FilletEditBehavior::mouseDrag(lobject* copy)
{
    if (copy != nullptr) {
        copy->dragEdge(getSelectedHandle(), getCurrentPoint());
    }
    return true;
}

bool FilletEditBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    const Location2 point = getCurrentPoint();
    if (nearlyEqual((point - getStartPoint()).length, 0.0, kFilletEditBehaviorNullDragFactor)) {
        return false;
    }
    std::vector<lobject*> objects;
    getObjectsToEdit(objects, true);
    for (lobject* object : objects) {
        object->dragEdge(getSelectedHandle(), point);
    }
    return true;
}
