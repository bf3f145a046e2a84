#include "edit/CopyBehaviors.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "edit/CopyManager.h"
#include "edit/EditAreaPolyline.h"
#include "edit/CopyPasteInPlaceCommand.h"
#include "edit/edit.h"
#include "shell/CommandIds.h"

namespace {

// Leaves a copy where the selection stands (the copies become the
// selection), lets the gesture's own end do its edit, and copies the result
// again for the next gesture. A paste that failed still lets the edit run:
// the gesture is then an ordinary edit.
bool leaveCopyBehind(edit& controller, const std::function<void()>& completeEdit)
{
    pasteInPlace(controller);
    completeEdit();
    // An edit area pasted here carries what lies inside to where the
    // gesture took it before it is copied again, so that the next gesture
    // starts from there.
    if (controller.isEditArea()) {
        if (auto* area = dynamic_cast<EditAreaPolyline*>(controller.getObject())) {
            area->editEnded(controller);
        }
    }
    CopyManager::getInstance().copy(controller);
    return true;
}

bool isBelow(double distance, double units)
{
    return std::fabs(distance) < units * kCopyGestureUnit;
}

} // namespace

bool DragCopyBehavior::mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy)
{
    const Vector2 moved = getDisplacement();
    if (isBelow(moved.length, 1000.0)) {
        return false;
    }
    return leaveCopyBehind(getEdit(), [&] { MoveEditBehaviorGroup::mouseUp(changed, source, copy); });
}

bool ConcentricDragCopyBehavior::mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy)
{
    if (isBelow(offsetDistance(getCurrentPoint()), 10.0)) {
        return false;
    }
    return leaveCopyBehind(getEdit(), [&] { ConcentricEditBehavior::mouseUp(changed, source, copy); });
}

bool FilletCopyBehavior::mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy)
{
    if (isBelow(getStartPoint().distanceTo(getCurrentPoint()), 10.0)) {
        return false;
    }
    return leaveCopyBehind(getEdit(), [&] { FilletEditBehavior::mouseUp(changed, source, copy); });
}

namespace {

// How far a turn went: from the press to the pointer.
double turnDistance(const EditBehavior& behavior)
{
    return behavior.getStartPoint().distanceTo(behavior.getCurrentPoint());
}

} // namespace

bool RotateCopyBehavior::mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy)
{
    if (isBelow(turnDistance(*this), 10.0)) {
        return false;
    }
    return leaveCopyBehind(getEdit(), [&] { RotateEditBehavior::mouseUp(changed, source, copy); });
}

bool RotateCopyElevationCadGroupBehavior::mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy)
{
    if (isBelow(turnDistance(*this), 10.0)) {
        return false;
    }
    return leaveCopyBehind(getEdit(), [&] { RotateElevationCadGroupBehavior::mouseUp(changed, source, copy); });
}

bool CornerCopyBehavior::mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy)
{
    if (isBelow(getStartPoint().distanceTo(getCurrentPoint()), 1000.0)) {
        return false;
    }
    return leaveCopyBehind(getEdit(), [&] { CornerEditBehavior::mouseUp(changed, source, copy); });
}

bool ResizeCopyBehavior::isNoResize(double factor)
{
    return factor == 0.0 || std::fabs(factor - 1.0) <= std::max(std::fabs(factor), 1.0) * 10.0 * kCopyGestureUnit;
}

bool ResizeCopyBehavior::mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy)
{
    if (isNoResize(ratioFrom(getStartPoint()))) {
        return false;
    }
    return leaveCopyBehind(getEdit(), [&] { ResizeEditBehavior::mouseUp(changed, source, copy); });
}

CopyObjectBehavior::CopyObjectBehavior(edit& owner) : EditCommandBehavior(owner, kCommandId)
{
    CopyManager::postPasteStateChanged();
}

CopyObjectBehavior::~CopyObjectBehavior()
{
    CopyManager::postPasteStateChanged();
}

bool CopyObjectBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    edit& controller = getEdit();
    if (!CopyManager::getInstance().copy(controller)) {
        return false;
    }
    // The mode stays when the command's edit ends.
    controller.setMode(kCommandCopyMode);
    controller.setKeepMode(true);
    return true;
}
