/*
 * Scales the selection uniformly about the edited object's position by how far the pointer has
 * moved from or towards it. The press makes feedback copies and sets the snap ray, the drag scales
 * those copies in small steps, and the release discards them and scales the real objects once by
 * the total ratio.
 */
#include "edit/ResizeEditBehavior.h"

#include "edit/edit.h"
#include "foundation/GeometryMath.h"
#include "model/lobject.h"

namespace {

// A ratio this close to 1 (in units of the last place) changes nothing.
constexpr double kResizeEditBehaviorUnitRatioFactor = 10.0;

// A ratio of 0 arises when either point lies on the centre; refusing it keeps objects from
// collapsing to nothing.
bool changesSize(double ratio)
{
    return ratio != 0.0 && !nearlyEqual(ratio, 1.0, kResizeEditBehaviorUnitRatioFactor);
}

void scaleAbout(lobject& object, const Location2& centre, double ratio)
{
    object.scale(centre, ratio, ratio);
}

} // namespace

ResizeEditBehavior::ResizeEditBehavior(edit* controller) : GenericEditBehavior(controller, kBehaviorId, false) {}

bool ResizeEditBehavior::canEditObject(const lobject& object) const
{
    return object.canResize();
}

Location2 ResizeEditBehavior::getResizeCentre() const
{
    const lobject* object = getEditObject2();
    return object != nullptr ? object->getPosition() : Location2();
}

// With the centre at (0, 0), a point at (30, 40) and the pointer at (60, 80), the distances are 50
// and 100 and the ratio is 2.
double ResizeEditBehavior::ratioFrom(const Location2& point) const
{
    const Location2 centre = getResizeCentre();
    const double from = centre.distanceTo(point);
    if (from == 0.0) {
        return 0.0;
    }
    return centre.distanceTo(getCurrentPoint()) / from;
}

bool ResizeEditBehavior::mouseDown(lobject*)
{
    clearFeedbackCopies();
    makeFeedbackCopies();
    mHandleLine = getSelectedHandleRay();
    // The pointer snaps along the handle's direction through the centre.
    const Vector2& along = mHandleLine.direction;
    // A handle without a direction has no angle to take, so 0 degrees is used.
    markSnapRay(getResizeCentre(), along.length > 0.0 ? along.getAngleDegrees() : 0.0, false);
    return true;
}

bool ResizeEditBehavior::mouseDrag(lobject* copy)
{
    // The feedback is scaled step by step, from the last accepted point.
    const double ratio = ratioFrom(getCurrentPointRef());
    if (!changesSize(ratio)) {
        return true;
    }
    const Location2 centre = getResizeCentre();
    if (copy != nullptr) {
        scaleAbout(*copy, centre, ratio);
    }
    for (const EditObjectCopy& record : getFeedbackCopies()) {
        if (record.getFirst()) {
            scaleAbout(*record.getFirst(), centre, ratio);
        }
    }
    return true;
}

bool ResizeEditBehavior::mouseUp(std::vector<lobject*>&, lobject* source, lobject*)
{
    clearFeedbackCopies();
    // Measured from the press, so the result does not depend on how the drag was divided into
    // steps.
    const double ratio = ratioFrom(getStartPoint());
    if (!changesSize(ratio)) {
        return false;
    }
    // Taken once, before anything is scaled, so that all objects share one centre.
    const Location2 centre = getResizeCentre();
    lobject* edited = getEditObject2();
    if (edited == nullptr) {
        edited = source;
    }
    if (edited != nullptr) {
        scaleAbout(*edited, centre, ratio);
    }
    for (lobject* object : getEdit().getSelection()) {
        // The edited object may also be in the selection and must not be scaled twice.
        if (object != nullptr && object != edited) {
            scaleAbout(*object, centre, ratio);
        }
    }
    return true;
}
