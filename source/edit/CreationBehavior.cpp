#include "edit/CreationBehavior.h"

#include "app/TovelView.h"
#include "cad/Line.h"
#include "document/basePlan.h"
#include "edit/EditCreateObject.h"
#include "edit/EditSelectionDelete.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"

CreationBehavior::CreationBehavior(edit& owner, bool createNow) : EditBehavior(&owner)
{
    if (createNow) {
        std::vector<lobject*> objects;
        EditCreateObject(owner, Location2(0.0, 0.0), false, objects);
        selectNewObjects(owner, objects);
    }
}

CreationBehavior::~CreationBehavior()
{
    if (mOwnsObject && getEditPtr() != nullptr) {
        deleteEditSelection(*getEditPtr(), false, false);
    }
}

void CreationBehavior::discardObject()
{
    if (mOwnsObject) {
        deleteEditSelection(getEdit(), false, false);
    }
}

void CreationBehavior::updateFeedback(const Location2&)
{
    // The plan's surface serves every object this base draws; tools that
    // draw on the terrain or a face choose their own surface.
    if (getEdit().getObject() != nullptr) {
        setEditSurface(getEdit().getView().getDefaultSurface());
    }
}

bool CreationBehavior::acceptsSnapTarget(const lobject* object) const
{
    if (object == nullptr) {
        return true;
    }
    if (getEditPtr() != nullptr && object == getEditPtr()->getObject()) {
        return false;
    }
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
    object.initForPlan(&plan, &plan);
    if (!plan.holdsObject(&object)) {
        plan.addObject(&object);
    }
}

Line* newLineAt(const Location2& point)
{
    return new Line(pvector(point, Vector2(0.0, 0.0)));
}

Line* newCadLine(edit&, const Location2& point)
{
    return newLineAt(point);
}

void selectNewObjects(edit& controller, const std::vector<lobject*>& objects)
{
    if (objects.size() == 1) {
        controller.setObject(objects.front());
        return;
    }
    for (lobject* object : objects) {
        controller.appendEntry(std::make_unique<editEntry>(object, controller));
    }
    controller.updateEntryCount();
}
