/*
 * Looks after a new object from the start of a drawing tool to its commit. While the ownership
 * flag is set, the destructor deletes the edit's selection, so a tool that keeps its object must
 * clear the flag first. Until the press, onPushed and trackPointer refresh the edit surface
 * through updateFeedback; mouseDown then stops trackPointer from doing so. The line factories at
 * the end hand ownership to their callers.
 */
#include "edit/CreationBehavior.h"

#include <memory>

#include "shell/TovelView.h"
#include "cad/Line.h"
#include "document/basePlan.h"
#include "edit/EditCreateObject.h"
#include "edit/BoxEditSurfaceData.h"
#include "edit/MakeEditSurfaceVisitor.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "model/SnapObject.h"
#include "shape/Surface.h"

CreationBehavior::CreationBehavior(edit& owner, bool createNow) : EditBehavior(&owner)
{
    if (createNow) {
        std::vector<lobject*> objects;
        EditCreateObject(owner, Location2(0.0, 0.0), false, objects);
        owner.selectObjects(objects);
    }
}

CreationBehavior::~CreationBehavior()
{
    // A virtual call from here would not reach a derived discardObject, so special cleanup belongs
    // in the derived destructor, which runs first.
    if (mOwnsObject && getEditPtr() != nullptr) {
        getEditPtr()->deleteSelection(false, false);
    }
}

void CreationBehavior::discardObject()
{
    if (mOwnsObject) {
        getEdit().deleteSelection(false, false);
    }
}

// The point is unused here; without an object or a surface, the controller's edit surface is left
// as it was.
void CreationBehavior::updateFeedback(const Location2&)
{
    edit& controller = getEdit();
    if (const lobject* object = controller.getObject()) {
        if (const std::shared_ptr<const Surface> surface = makeEditSurface(*object, controller.getSurfaceParams())) {
            controller.setEditSurface(*surface);
        }
    }
}

bool CreationBehavior::acceptsSnapTarget(const SnapCandidate& candidate)
{
    // A candidate with no object, or one that is not an lobject, casts to null and is accepted.
    return acceptsSnapObject(dynamic_cast<const lobject*>(candidate.mObject));
}

bool CreationBehavior::acceptsSnapObject(const lobject* object) const
{
    if (object == nullptr) {
        return true;
    }
    if (getEditPtr() != nullptr && object == getEditPtr()->getObject()) {
        return false;
    }
    // The first object of the edit record is refused as well as the edit's current object.
    return object != getEditObjectRecord().getFirst().get();
}

void CreationBehavior::trackPointer(const Location2& point)
{
    if (!mTrackingSuspended) {
        updateFeedback(point);
    }
}

void CreationBehavior::onPushed()
{
    updateFeedback(Location2(0.0, 0.0));
}

void CreationBehavior::buildHandles()
{
    editHandle handle;
    handle.shape = kHandleShapeWholeWindow;
    handle.cursorId = getEdit().getCreationCursor();
    handles().push_back(handle);
}

bool CreationBehavior::mouseDown(lobject*)
{
    mTrackingSuspended = true;
    return true;
}

void CreationBehavior::placeIntoPlan(lobject& object, basePlan& plan)
{
    // initForPlan may already have listed the object, so the check has to follow it; adding
    // unasked could list it twice.
    object.initForPlan(&plan, &plan);
    if (!plan.holdsObject(&object)) {
        plan.addObject(&object);
    }
}

Line* newLineAt(const Location2& point)
{
    // The line has zero length until the caller shapes it.
    return new Line(pvector(point, Vector2(0.0, 0.0)));
}

namespace {

// Text Line with Arrow.
constexpr int32_t kTextArrowMode = 20092;

} // namespace

bool isArrowLineMode(int32_t mode)
{
    return mode == kTextArrowMode;
}

Line* newCadLine(edit& controller, const Location2& point)
{
    // The attributes of a default CAD line: style and colour by layer, the
    // weight its layer gives it in the view.
    std::unique_ptr<Line> line(newLineAt(point));
    TovelView& view = controller.getView();
    line->setLineWeight(static_cast<int16_t>(line->getDrawLineWeight(&view, true)));
    if (isArrowLineMode(controller.getMode())) {
        // The arrowheads the plan gives new arrow lines.
        line->setHasArrows(true, view.getBasePlanPtr());
    }
    // Until this release the unique_ptr frees the line if a call above throws.
    return line.release();
}
