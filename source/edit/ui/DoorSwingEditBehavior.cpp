#include "edit/DoorSwingEditBehavior.h"

#include <memory>

#include "edit/EditInfo.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "foundation/GeometryMath.h"
#include "model/SnapEngine.h"
#include "openings/door.h"
#include "shell/TovelView.h"
#include "app/basePlanWindow.h"
#include "wall/Wall.h"

namespace {

// A drag shorter than this many units of the last place is none.
constexpr double kDoorSwingEditBehaviorNullDragFactor = 10.0;

} // namespace

DoorSwingEditBehavior::DoorSwingEditBehavior(edit* controller) : GenericEditBehavior(controller, kBehaviorId, false)
{
}

bool DoorSwingEditBehavior::mouseDown(lobject* copy)
{
    const editHandle& ray = getSelectedHandleRay();
    mDirection = ray.direction;
    mLength = ray.length;
    setUpSwingSnaps(copy);
    return true;
}

bool DoorSwingEditBehavior::mouseDrag(lobject* copy)
{
    GenericEditBehavior::mouseDrag(copy);
    setUpSwingSnaps(copy);
    return true;
}

void DoorSwingEditBehavior::setUpSwingSnaps(lobject* copy)
{
    edit& controller = getEdit();
    basePlanWindow* window = controller.getView().getWindow();
    const bool planWindow = window != nullptr && window->isPlanWindow();
    if (planWindow) {
        clearSnapMarks();
    }
    lobject* edited = copy != nullptr ? copy : getEditObject2();
    auto* theDoor = dynamic_cast<door*>(edited);
    if (theDoor == nullptr) {
        VIX_THROW(kVixRequiredConditionFailed, "theDoor");
    }
    const Wall* wall = theDoor->getWall();
    if (wall == nullptr) {
        VIX_THROW(kVixRequiredConditionFailed, "wall");
    }
    const std::unique_ptr<door> editCopy = theDoor->makeSwingEditCopy();
    const std::vector<pvector> edges = editCopy->getSwingEdges();
    const int32_t handle = getSelectedHandle();
    if (handle >= 0 && static_cast<size_t>(handle) < edges.size()) {
        editHandle leaf;
        leaf.position = edges[static_cast<size_t>(handle)].getStart();
        leaf.direction = mDirection;
        leaf.length = mLength;
        markSnapRayRecord(leaf, false);
        const Vector2 tangent = wall->getTangentAt(leaf.position);
        const double along = tangent.getAngleDegrees();
        // Along the wall both ways and square to it on both sides.
        for (const double angle : {along, along + 180.0, along + 90.0, along + 270.0}) {
            markSnapRay(leaf.position, angle, false);
        }
    }
    if (planWindow) {
        if (EditInfo* info = controller.getEditInfo()) {
            info->snapAt(controller.toDevicePoint(controller.getPlanPoint()));
        }
    }
}

bool DoorSwingEditBehavior::mouseUp(std::vector<lobject*>&, lobject* source, lobject* copy)
{
    if (nearlyEqual(getDisplacement().length, 0.0, kDoorSwingEditBehaviorNullDragFactor)) {
        return false;
    }
    auto* target = dynamic_cast<door*>(source);
    const auto* edited = dynamic_cast<const door*>(copy);
    if (target == nullptr || edited == nullptr) {
        return false;
    }
    if (target->canSetSwingAngle()) {
        target->setSwingAngle(edited->getSwingAngle());
    }
    if (target->canChangeHingeSide()) {
        target->setHingeSide(edited->getHingeSide());
    }
    if (target->canChangeSwingSide()) {
        target->setSwingSide(edited->getSwingSide());
    }
    return true;
}
