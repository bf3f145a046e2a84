#include "cad/CadCommands.h"

#include <algorithm>
#include <limits>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "cad/sunShadow.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "edit/ToolRegistry.h"
#include "edit/editHandle.h"
#include "model/CADObject.h"
#include "wall/Wall.h"
#include "wall/WallSurfaceEdits.h"
#include "model/managedObject.h"

Line* breakObjectAt(lobject& object, BreakRequest& request)
{
    Line* piece = nullptr;
    if (auto* poly = dynamic_cast<polyLine*>(&object)) {
        const double tolerance = intersectionPickTolerance();
        double nearest = std::numeric_limits<double>::max();
        for (Line* edge : poly->getEdges()) {
            double distance = 0.0;
            if (edge != nullptr && edge->isNear(request.point, tolerance, distance) && distance < nearest) {
                nearest = distance;
                piece = edge;
            }
        }
        if (piece == nullptr) {
            return nullptr;
        }
        // Coming apart at a joint: a point within the tolerance of one of the
        // edge's ends that meets a neighbour is that joint.
        if (request.disconnect) {
            for (const int16_t end : {ENDV, STARTV}) {
                const Location2 corner = piece->getEndPoint(end);
                if (piece->next(end) != nullptr && corner.distanceTo(request.point) < tolerance) {
                    request.point = corner;
                    request.hitPoint = corner;
                    request.hitEnd = end;
                    request.skipHitTest = true;
                    break;
                }
            }
        }
    } else {
        piece = dynamic_cast<Line*>(&object);
        if (piece == nullptr) {
            // Other objects cannot be broken.
            return nullptr;
        }
    }
    return piece->breakAt(request.controller, request.point, request.hitEnd, request.skipHitTest,
                          request.disconnect, &request.created, &request.changes);
}

void settleBrokenPieces(basePlan& home, lobject& original, const std::vector<lobject*>& changes)
{
    for (lobject* object : changes) {
        if (auto* line = dynamic_cast<Line*>(object); line != nullptr && line->getOwnerPolyLine() != nullptr) {
            // An edge lives in its polyline, not in the plan.
            if (home.holdsObject(line)) {
                home.removeObject(line);
            }
            continue;
        }
        const auto* cad = dynamic_cast<const CADObject*>(object);
        if (cad != nullptr && cad->getPicture() != nullptr) {
            continue;
        }
        if (!home.holdsObject(object)) {
            object->initForPlan(&home, &home);
            home.addObject(object);
        }
    }
    // A polyline taken apart into free lines is left empty.
    if (auto* poly = dynamic_cast<polyLine*>(&original);
        poly != nullptr && poly->getEdges().empty() && home.holdsObject(poly)) {
        home.removeObject(poly);
        delete poly;
    }
}

// --- Break ------------------------------------------------------------------------------

BreakObjectBehavior::BreakObjectBehavior(edit& owner) : EditCommandBehavior(owner, kBreakObjectCommand) {}

bool BreakObjectBehavior::onDoubleClick()
{
    // The behaviour lives as long as its edit: only a double click that
    // belongs to a use of the command counts, never one that opens a
    // dialog later.
    if (!mWaiting) {
        edit& controller = getEdit();
        const Location2 at = controller.toPlanPoint(controller.getCurrentDevicePoint());
        const bool onTheBreak = mBroken != nullptr && controller.getObject() == mBroken &&
                                at.distanceTo(mBrokenAt) < intersectionPickTolerance();
        mBroken = nullptr;
        if (!onTheBreak) {
            return false;
        }
        mTakesJointApart = true;
    }
    mBreakMode = kCompleteBreak;
    mWaiting = true;
    return true;
}

bool BreakObjectBehavior::tryHandles(int, int)
{
    if (!mWaiting) {
        return false;
    }
    updateCursor();
    editHandle anywhere;
    anywhere.hidden = true;
    anywhere.shape = kHandleShapeWholeWindow;
    handles().clear();
    handles().push_back(anywhere);
    selectHandle(0);
    return true;
}

int32_t BreakObjectBehavior::getCursorId() const
{
    return kCrossHairCursor;
}

bool BreakObjectBehavior::act(std::vector<lobject*>& changed)
{
    edit& controller = getEdit();
    lobject* object = controller.getObject();
    if (object == nullptr || !controller.isSingleObjectEdit()) {
        return false;
    }
    mBroken = nullptr;
    if (!mWaiting) {
        mBreakMode = kFormJoint;
        mWaiting = true;
        return false;
    }
    mWaiting = false;
    // The joint is the newest undo step still (its snapshot written, nothing
    // changed since): the complete break takes its place.
    Document* document = controller.getDocPtr();
    const bool jointStepGoes = mTakesJointApart && document != nullptr && document->isStateInLastSnapshot();
    mTakesJointApart = false;
    setCurrentPoint(getCurrentPoint());
    BreakRequest request;
    request.controller = &controller;
    request.point = getCurrentPointRef();
    request.disconnect = mBreakMode > kFormJoint;
    // A CAD object of the plan's own list (in no picture) has its pieces
    // settled into that list.
    basePlan* home = controller.getBasePlanPtr();
    const auto* cad = dynamic_cast<const CADObject*>(object);
    const bool inPlanList = home != nullptr && home->holdsObject(object) && cad != nullptr && cad->getPicture() == nullptr;
    lobject* result = nullptr;
    if (auto* wall = dynamic_cast<Wall*>(object)) {
        // A wall breaks through its surface proxy; what it answers becomes
        // the edited object.
        result = breakWallAt(*wall, request);
        if (result == nullptr) {
            return false;
        }
    } else {
        Line* piece = breakObjectAt(*object, request);
        if (piece == nullptr) {
            return false;
        }
        if (inPlanList) {
            controller.setObject(nullptr);
            settleBrokenPieces(*home, *object, request.changes);
        }
        result = piece;
        if (polyLine* owner = piece->getOwnerPolyLine()) {
            result = owner;
        }
    }
    changed.clear();
    changed.push_back(result);
    controller.setObject(result);
    mBroken = result;
    mBrokenAt = request.point;
    if (jointStepGoes) {
        document->takeNextSnapshotInPlaceOfLast();
    }
    return true;
}

bool BreakObjectBehavior::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    return act(changed);
}

// --- Move to front -------------------------------------------------------------------------

MoveToFrontBehavior::MoveToFrontBehavior(edit& owner) : EditCommandBehavior(owner, kMoveToFrontCommand) {}

bool MoveToFrontBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    edit& controller = getEdit();
    const std::vector<lobject*> selected = controller.getSelection();
    basePlan* home = controller.getBasePlanPtr();
    for (lobject* object : selected) {
        const auto* identity = dynamic_cast<const ManagedObject*>(object);
        auto* cad = dynamic_cast<CADObject*>(object);
        if (identity == nullptr || !identity->hasManager() || cad == nullptr) {
            continue;
        }
        if (cad->getPicture() != nullptr) {
            cad->getPicture()->moveToEnd(object);
        } else if (home != nullptr) {
            // CAD objects of the plan's own list draw in its order.
            std::vector<lobject*>& list = home->getAnnotationList();
            const auto found = std::find(list.begin(), list.end(), object);
            if (found != list.end()) {
                list.erase(found);
                list.push_back(object);
            }
        }
    }
    if (selected.size() == 1) {
        controller.setObject(selected.front());
    } else {
        controller.selectObjects(selected);
    }
    return true;
}

// --- Sun shadows ---------------------------------------------------------------------------

int32_t castSunShadows(plan& floor)
{
    std::vector<sunShadow*> suns;
    SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* sun = dynamic_cast<sunShadow*>(objects.getAt(i))) {
            suns.push_back(sun);
        }
    }
    // Collected first: casting adds the shadows to the same list.
    for (sunShadow* sun : suns) {
        sun->rebuildShadows();
    }
    return int32_t(suns.size());
}
