#include "text/CalloutHatEditBehavior.h"

#include <cmath>

#include "edit/editHandle.h"
#include "foundation/pvector.h"

// Each drag step starts again from the callout as it was at the press: a hat
// dragged through the marker and out again is removed only while the pointer
// is inside, and never hands its place to the next hat.
CalloutHatEditBehavior::CalloutHatEditBehavior(edit& controller)
    : GenericEditBehavior(&controller, kBehaviorId, true)
{
}

bool CalloutHatEditBehavior::mouseDown(lobject*)
{
    // A hat's handle runs from the hat tip to the centre, the spare one from
    // the outline to the centre: reversed, each starts at the centre and
    // points the way its hat points.
    const editHandle& ray = getSelectedHandleRay();
    pvector segment(ray.position, Vector2(ray.direction.dx, ray.direction.dy, ray.length));
    segment.reverse();
    const Vector2& along = segment.getVector();
    showAngleFeedback(segment.getStart(), std::atan2(along.dy, along.dx) * 180.0 / Vector2::kPi);
    return true;
}
