#include "edit/CreateCalloutBehavior.h"

#include "app/basePlanWindow.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "shell/TovelView.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Terrain.h"
#include "text/calloutBase.h"

bool SetupCalloutVisitor::visit(TerrainSpace::ElevationPoint& point)
{
    TovelView& view = mEdit.getView();
    basePlan* plan = view.getBasePlanPtr();
    if (plan == nullptr) {
        return false;
    }
    if (!plan->holdsObject(&point)) {
        plan->addObject(&point);
    }
    if (!mPreview) {
        // Cancelling the point's dialog places nothing.
        if (point.openDialog(mEdit) < 1) {
            return false;
        }
        point.initForPlan(plan, plan);
        point.afterPlaced(plan);
    }
    if (TerrainSpace::Terrain* terrain = plan->getOwnTerrain()) {
        terrain->addElevationPoint(point);
        // The next point starts from the settings of this one.
        if (!mPreview) {
            terrain->setElevationPointTemplate(point);
        }
    }
    mDone = true;
    return true;
}

CreateCalloutBehavior::CreateCalloutBehavior(edit& owner) : CreationBehavior(owner, true) {}

bool CreateCalloutBehavior::mouseDown(lobject* copy)
{
    if (getMouseButton() == 1) {
        return false;
    }
    return CreationBehavior::mouseDown(copy);
}

bool CreateCalloutBehavior::setupCallout(const Location2& point, bool preview)
{
    auto* callout = dynamic_cast<calloutBase*>(getEdit().getObject());
    if (callout == nullptr) {
        return false;
    }
    callout->setCentre(point);
    // On a layout a new callout stands on the layout's default layer, already
    // while it follows the pointer and when its dialog shows it.
    if (const Document* document = getEdit().getView().getDocument(); document != nullptr && document->isLayout()) {
        callout->setLayerNumber(gDefaultLayoutLayer);
    }
    SetupCalloutVisitor visitor(getEdit(), preview);
    callout->accept(visitor);
    return visitor.isDone();
}

void CreateCalloutBehavior::onClickPoint(const Location2& point)
{
    lobject* object = getEdit().getObject();
    if (dynamic_cast<calloutBase*>(object) == nullptr) {
        return;
    }
    setupCallout(point, true);
    object->detach();
    if (basePlan* plan = getEdit().getView().getBasePlanPtr(); plan != nullptr && plan->holdsObject(object)) {
        plan->removeObject(object);
    }
}

bool CreateCalloutBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    edit& controller = getEdit();
    TovelView& view = controller.getView();
    // A click on something the mode can pick is that object's.
    if (controller.withinClickTolerance()) {
        if (basePlanWindow* window = view.getWindow();
            window != nullptr && window->hasObjectAt(view, controller.getDownPoint())) {
            return false;
        }
    }
    if (!setupCallout(getCurrentPoint(), false)) {
        return false;
    }
    lobject* placed = controller.getObject();
    basePlan* plan = view.getBasePlanPtr();
    // The point already stands in the plan; a refused one is deleted, so the
    // plan must let go of it first.
    const bool held = plan != nullptr && plan->holdsObject(placed);
    if (held) {
        plan->removeObject(placed);
    }
    if (view.acceptNewObject(placed)) {
        if (held) {
            plan->addObject(placed);
        }
        setOwnsObject(false);
        return true;
    }
    controller.setObject(nullptr);
    return false;
}
