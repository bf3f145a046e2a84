#include "edit/EditCommandBehavior.h"

#include <algorithm>

#include "cad/ArcGeometry.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "model/lobject.h"

EditCommandBehavior::EditCommandBehavior(edit& owner, int32_t commandId) : EditBehavior(&owner), mCommandId(commandId)
{
}

void EditCommandBehavior::getCommandIds(std::vector<int32_t>& ids) const
{
    if (std::find(ids.begin(), ids.end(), mCommandId) == ids.end()) {
        ids.push_back(mCommandId);
    }
}

bool EditCommandBehavior::handlesCommand(int32_t commandId)
{
    if (commandId != mCommandId) {
        return false;
    }
    return runCommandCycle();
}

bool EditCommandBehavior::runCommandCycle()
{
    editHandle handle;
    handle.hidden = true;
    handles().push_back(handle);
    selectHandle(static_cast<int>(handles().size()) - 1);
    begin();
    const bool result = end();
    if (isFinished()) {
        selectHandle(-1);
    }
    return result;
}

bool EditCommandBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    return true;
}

// --- The one-shots ------------------------------------------------------------------------

OpenObjectBehavior::OpenObjectBehavior(edit& owner) : EditCommandBehavior(owner, kOpenObjectCommand) {}

bool OpenObjectBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    return getEdit().openSelection();
}

OpenCameraViewBehavior::OpenCameraViewBehavior(edit& owner) : EditCommandBehavior(owner, kOpenCameraViewCommand) {}

DeleteObjectBehavior::DeleteObjectBehavior(edit& owner) : EditCommandBehavior(owner, kDeleteObjectCommand) {}

bool DeleteObjectBehavior::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    // The changed objects are about to go: nothing of them may be registered
    // after the commit.
    changed.clear();
    setEditObject(nullptr);
    return getEdit().deleteSelection(true, true);
}

MainEditModeCommand::MainEditModeCommand(edit& owner) : EditCommandBehavior(owner, kMainEditModeCommand) {}

bool MainEditModeCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    getEdit().returnToDefaultMode();
    return true;
}

LockSubBehaviorStateCommand::LockSubBehaviorStateCommand(edit& owner)
    : EditCommandBehavior(owner, kLockSubBehaviorStateCommand)
{
}

bool LockSubBehaviorStateCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    edit& controller = getEdit();
    controller.setFlag(kEditFlagLock, (controller.getFlags() & kEditFlagLock) == 0);
    return true;
}

ChangeToLineOrArcCommand::ChangeToLineOrArcCommand(edit& owner)
    : EditCommandBehavior(owner, kChangeToLineOrArcCommand)
{
}

namespace {

// The arc over the edge whose centre lies one edge length off the edge's
// midpoint, to the right of its direction: a shallow arc of radius
// length * sqrt(1.25).
ArcGeometry shallowArcOver(const pvector& edge)
{
    const double length = edge.getLength();
    const Vector2& v = edge.getVector();
    // The vector keeps its unit direction and its length apart.
    const double ux = v.dx;
    const double uy = v.dy;
    const Location2 middle = edge.getMidPoint();
    const Location2 centre(middle.x + uy * length, middle.y - ux * length);
    cirArc arc;
    arc.setFromChord(edge, centre, 0);
    return arc.getArcGeometry();
}

// The edge turned: the object that stands for it afterwards (the object
// itself when it changed in place), null when the edge cannot turn.
lobject* turnEdge(lobject& object, int32_t edge)
{
    if (auto* poly = dynamic_cast<polyLine*>(&object)) {
        const std::vector<Line*> edges = poly->getEdges();
        if (edge >= static_cast<int32_t>(edges.size())) {
            return nullptr;
        }
        if (edges[static_cast<size_t>(edge)]->isArc()) {
            poly->straightenEdge(edge);
        } else {
            const pvector chord = edges[static_cast<size_t>(edge)]->getPvector();
            if (chord.getLength() <= 0.0) {
                return nullptr;
            }
            poly->curveEdge(edge, shallowArcOver(chord));
        }
        return poly;
    }
    auto* line = dynamic_cast<Line*>(&object);
    if (line == nullptr) {
        return nullptr;
    }
    if (line->isArc() && line->canStraightenEdges()) {
        return new Line(static_cast<const Line&>(*line));
    }
    if (!line->isArc() && line->canCurveEdges() && line->getPvector().getLength() > 0.0) {
        auto* arc = new cirArc;
        static_cast<Line&>(*arc) = *line;
        arc->setArcGeometry(shallowArcOver(line->getPvector()));
        arc->updateChord();
        return arc;
    }
    return nullptr;
}

} // namespace

bool ChangeToLineOrArcCommand::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    edit& controller = getEdit();
    lobject* object = controller.getObject();
    // CAD objects do not know their plan: the edit's plan is theirs.
    basePlan* home = object != nullptr ? controller.getBasePlanPtr() : nullptr;
    if (home == nullptr || !home->holdsObject(object) || !controller.isSingleObjectEdit()) {
        return false;
    }
    int32_t edge = controller.getSelectedEdge();
    // A single line or arc is its own only edge; a polyline needs one
    // selected.
    if (edge < 0 && dynamic_cast<polyLine*>(object) == nullptr) {
        edge = 0;
    }
    if (edge < 0) {
        return false;
    }
    lobject* result = turnEdge(*object, edge);
    if (result == nullptr) {
        return false;
    }
    if (result != object) {
        // The new object takes the old one's place in the plan.
        changed.clear();
        controller.setObject(nullptr);
        home->removeObject(object);
        delete object;
        result->initForPlan(home, home);
        if (!home->holdsObject(result)) {
            home->addObject(result);
        }
        changed.push_back(result);
    }
    controller.setObject(result);
    controller.setSelectedEdge(edge);
    return true;
}

AccurateMoveBehavior::AccurateMoveBehavior(edit& owner) : EditCommandBehavior(owner, kAccurateMoveCommand) {}

NextObjectBehavior::NextObjectBehavior(edit& owner) : EditCommandBehavior(owner, kNextObjectCommand) {}

bool NextObjectBehavior::handlesCommand(int32_t commandId)
{
    // Switching to the next object under the pointer is the window's pick
    // cycle; the behaviour itself changes nothing.
    (void)commandId;
    return false;
}
