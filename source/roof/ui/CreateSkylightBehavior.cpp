/*
 * Lets the user drag or click a skylight into a roof plane. The constructor hands a fresh skylight
 * Roof to the edit, and the mouse methods reshape that same object from two corners, mAnchor and
 * mCurrent. updateFeedback keeps the roof plane under the pointer in mTarget, which both the
 * rectangle and the choice of plan depend on. Releasing the mouse ends in commit, which builds the
 * final rectangle, looks for the plane around it and places the skylight there, or returns false.
 */
#include "roof/CreateSkylightBehavior.h"

#include <memory>

#include "app/basePlanWindow.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "edit/CreateCurveStrategy.h"
#include "edit/MakeEditSurfaceVisitor.h"
#include "edit/ToolRegistration.h"
#include "edit/edit.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "model/FindInfo.h"
#include "roof/Roof.h"
#include "shape/Surface.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

namespace {

const ToolRegistration kSkylightRegistration{CreateSkylightBehavior::kCommandId,
                                             CreateSkylightBehavior::kBehaviorCode,
                                             CreateSkylightBehavior::kCursorKind};

constexpr const char* kSkylightSource = "CreateSkylightBehavior";

Roof* editedSkylight(edit& controller)
{
    return dynamic_cast<Roof*>(controller.getObject());
}

// The plan of the picture that holds the plane, when it is a floor plan's.
plan* floorPlanOf(const Roof& plane)
{
    Document* document = plane.getDocumentOfPlane();
    if (document == nullptr || plane.getPicture() == nullptr) {
        return nullptr;
    }
    // Pictures are matched by address, not by content. A plane whose picture belongs to no floor
    // plan yields null, and planToCreateIn then falls back to the plan of the view.
    for (int32_t f = 0; f < document->getFloorCount(); ++f) {
        plan* floor = document->getFloorPlan(f);
        if (floor != nullptr && &floor->getPicture() == plane.getPicture()) {
            return floor;
        }
    }
    return nullptr;
}

} // namespace

CreateSkylightBehavior::CreateSkylightBehavior(edit& owner) : CreationBehavior(owner, false)
{
    auto skylight = std::make_unique<Roof>();
    skylight->setKeptThroughRebuild(true);
    skylight->setSkylight(true);
    // release() gives up the pointer here, so the other methods reach the skylight through the
    // edit's current object, as editedSkylight does.
    owner.selectObjects({skylight.release()});
}

void CreateSkylightBehavior::updateFeedback(const Location2& point)
{
    edit& controller = getEdit();
    TovelView& view = controller.getView();
    basePlanWindow* window = view.getWindow();
    // Leaving here keeps mTarget as the last pick left it.
    if (window == nullptr || window->is3DView() || view.getBasePlanPtr() == nullptr) {
        return;
    }
    FindInfo query(view);
    query.mMode = 2;
    query.mPoint = point;
    query.mPoint2 = point;
    const lobject* own = controller.getObject();
    // The skylight being drawn is a Roof too and may lie under the pointer, so it is filtered out;
    // otherwise it could become its own target.
    query.mFilter = [own](lobject* object) { return object != own && dynamic_cast<Roof*>(object) != nullptr; };
    FindInfoResult hit(nullptr);
    mTarget = window->pickAtPoint(query, hit) ? dynamic_cast<Roof*>(hit.mObject) : nullptr;
    if (mTarget != nullptr) {
        // Points are taken on the plane drawn on from now on.
        if (const std::shared_ptr<const Surface> surface = makeEditSurface(*mTarget, FindInfoData::sharedDefault())) {
            controller.setEditSurface(*surface);
        }
    }
}

bool CreateSkylightBehavior::mouseDown(lobject* copy)
{
    // Tested before the corners are set, so a refused press leaves the earlier ones as they were.
    if (isCreationSuppressed()) {
        return false;
    }
    CreationBehavior::mouseDown(copy);
    mAnchor = getCurrentPoint();
    mCurrent = mAnchor;
    return true;
}

bool CreateSkylightBehavior::mouseDrag(lobject* copy)
{
    mCurrent = getCurrentPoint();
    if (auto* feedback = dynamic_cast<Roof*>(copy)) {
        rebuild(*feedback, false);
    }
    if (Roof* skylight = editedSkylight(getEdit())) {
        rebuild(*skylight, false);
    }
    return true;
}

bool CreateSkylightBehavior::rebuild(Roof& skylight, bool enlarge) const
{
    return skylight.setSkylightRectangle(mAnchor, mCurrent, getDragTolerance(getEdit(), mAnchor), enlarge, mTarget);
}

basePlan& CreateSkylightBehavior::planToCreateIn() const
{
    basePlan* target = nullptr;
    if (mTarget != nullptr) {
        target = floorPlanOf(*mTarget);
    }
    if (target == nullptr) {
        target = getEdit().getView().getBasePlanPtr();
    }
    if (target == nullptr) {
        VIX_THROW(kVixNullPointer, "planToCreateIn");
    }
    return *target;
}

bool CreateSkylightBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    return commit();
}

bool CreateSkylightBehavior::commit()
{
    edit& controller = getEdit();
    TovelView& view = controller.getView();
    // A click on something the mode picks belongs to that object.
    if (controller.withinClickTolerance()) {
        // Asked only when the pointer has hardly moved, and at the point of the press: a real drag
        // that starts on another object still makes a skylight.
        if (basePlanWindow* window = view.getWindow();
            window != nullptr && window->hasObjectAt(view, controller.getDownPoint())) {
            return false;
        }
    }
    Roof* skylight = editedSkylight(controller);
    if (skylight == nullptr) {
        return false;
    }
    mCurrent = getCurrentPoint();
    // Drags pass false for enlarge, the final build passes true. The result is not used; the
    // search for a host plane below decides instead.
    rebuild(*skylight, true);
    if (isCreationSuppressed()) {
        return false;
    }
    basePlan& target = planToCreateIn();
    skylight->initForPlan(&target, &target);
    Document* document = target.getDocument();
    auto* floor = dynamic_cast<plan*>(&target);
    const picture* floorPicture = floor != nullptr ? &floor->getPicture() : nullptr;
    // A missing document also ends as a null host, so past the next test document can be
    // dereferenced.
    Roof* host = document != nullptr ? Roof::findRoofPlaneAround(*skylight, *document, floorPicture) : nullptr;
    if (host == nullptr) {
        getMessagingSystem().report(kSkylightSource, __LINE__, kInformation, Roof::kSkylightOutsideMessage);
        return false;
    }
    // The skylight goes on its plane's layer: a locked one refuses it, a
    // hidden one is offered to be shown.
    if (!view.ensureLayerUsable(host->getEffectiveLayerId())) {
        return false;
    }
    skylight->normalizeAfterIO();
    const bool automaticCeilingHole = getPrefMgr().getInt(kAutomaticCeilingHolePref) != 0;
    if (!skylight->placeSkylight(*document, floorPicture, automaticCeilingHole)) {
        getMessagingSystem().report(kSkylightSource, __LINE__, kInformation, Roof::kSkylightOutsideMessage);
        return false;
    }
    // Reached only once the skylight is placed; each earlier return leaves the ownership flag
    // unchanged.
    setOwnsObject(false);
    return true;
}

void CreateSkylightBehavior::onClickPoint(const Location2& point)
{
    Roof* skylight = editedSkylight(getEdit());
    if (skylight == nullptr) {
        return;
    }
    basePlan& target = planToCreateIn();
    skylight->initForPlan(&target, &target);
    // Both corners are the clicked point, so the rectangle has no extent of its own and is built
    // with enlarge set. Nothing is placed here: mInside only records whether a roof plane
    // surrounds the result.
    mAnchor = point;
    mCurrent = point;
    rebuild(*skylight, true);
    Document* document = target.getDocument();
    auto* floor = dynamic_cast<plan*>(&target);
    mInside = document != nullptr &&
              Roof::findRoofPlaneAround(*skylight, *document, floor != nullptr ? &floor->getPicture() : nullptr) !=
                  nullptr;
    skylight->update();
}
