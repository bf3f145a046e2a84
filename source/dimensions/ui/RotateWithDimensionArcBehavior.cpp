#include "dimensions/RotateWithDimensionArcBehavior.h"

#include <cmath>
#include <numbers>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "dimensions/dimenArc.h"
#include "dimensions/ui/forceAngDlg.h"
#include "document/basePlan.h"
#include "edit/EditRotateVisitor.h"
#include "edit/edit.h"
#include "edit/editHandle.h"
#include "foundation/transform.h"
#include "foundation/pvector.h"

namespace {

// The cursor shown while a dimension is taken.
constexpr int32_t kDimensionCursor = 10;

bool isSelected(const edit& controller, const lobject* object)
{
    if (object == nullptr) {
        return false;
    }
    for (const lobject* selected : controller.getSelection()) {
        if (selected == object) {
            return true;
        }
    }
    return false;
}

} // namespace

RotateWithDimensionArcBehavior::RotateWithDimensionArcBehavior(edit& owner) : EditBehavior(&owner) {}

int32_t RotateWithDimensionArcBehavior::getCursorId() const
{
    return kDimensionCursor;
}

bool RotateWithDimensionArcBehavior::isEdgeOfDimensionArc(const dimenArc& arc, int leg) const
{
    const edit& controller = getEdit();
    return isSelected(controller, arc.getLegRef(leg).resolve(controller.getBasePlanPtr()));
}

bool RotateWithDimensionArcBehavior::tryHandles(int x, int y)
{
    mArc = nullptr;
    selectHandle(-1);
    edit& controller = getEdit();
    const Location2 point = controller.toPlanPoint(Location2(x, y));
    dimenArc* arc = findAngularDimensionAt(point, intersectionPickTolerance(), controller.getBasePlanPtr());
    if (arc == nullptr) {
        return false;
    }
    // Only the middle third of the arc turns: its ends belong to the legs.
    const double along = arc->distanceTo(STARTV, point);
    const double length = arc->getLength();
    if (std::fabs(along - length / 2.0) > length / 6.0) {
        return false;
    }
    const bool first = isEdgeOfDimensionArc(*arc, 0);
    const bool second = isEdgeOfDimensionArc(*arc, 1);
    if (first == second) {
        return false;
    }
    mSign = first ? -1 : 1;
    if (arc->isClockwise()) {
        mSign = int16_t(-mSign);
    }
    mArc = arc;
    updateCursor();
    editHandle handle;
    handle.hidden = true;
    handle.shape = kHandleShapeWholeWindow;
    handle.cursorId = kDimensionCursor;
    handle.position = point;
    handles().clear();
    handles().push_back(handle);
    selectHandle(0);
    return true;
}

bool RotateWithDimensionArcBehavior::askForAngle(int16_t* choice, int labelPair)
{
    mChange = 0.0;
    if (mArc == nullptr) {
        return false;
    }
    edit& controller = getEdit();
    double change = 0.0;
    if (!showRotateDialog(&controller.getView(), &controller, choice, labelPair, mArc->getAngleDegrees(), mSign,
                          change)) {
        return false;
    }
    mChange = change;
    return true;
}

void RotateWithDimensionArcBehavior::rotateSelection()
{
    if (mArc == nullptr) {
        return;
    }
    const double angle = mChange * std::numbers::pi / 180.0;
    ::transform rotation;
    rotation.setRotationAbout(mArc->getCenter(), std::cos(angle), std::sin(angle));
    EditRotateVisitor visitor(getEdit(), rotation);
    for (lobject* object : getEdit().getSelection()) {
        if (object != nullptr) {
            object->accept(visitor);
        }
    }
}

bool RotateWithDimensionArcBehavior::act(std::vector<lobject*>& changed)
{
    if (!askForAngle(nullptr, forceAngDlg::kEdgeLabels)) {
        return false;
    }
    rotateSelection();
    changed = getEdit().getSelection();
    return true;
}

bool RotateWithDimensionArcBehavior::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    const bool done = act(changed);
    mArc = nullptr;
    return done;
}

// --- One edge --------------------------------------------------------------------------------

RotateEdgeWithDimensionArcBehavior::RotateEdgeWithDimensionArcBehavior(edit& owner)
    : RotateWithDimensionArcBehavior(owner)
{
}

bool RotateEdgeWithDimensionArcBehavior::isEdgeOfDimensionArc(const dimenArc& arc, int leg) const
{
    const edit& controller = getEdit();
    const sPtr& reference = arc.getLegRef(leg);
    return controller.getSelectedEdge() != -1 && controller.getObject() != nullptr &&
           controller.getObject() == reference.resolve(controller.getBasePlanPtr()) &&
           controller.getSelectedEdge() == reference.mEdge;
}

bool RotateEdgeWithDimensionArcBehavior::act(std::vector<lobject*>& changed)
{
    int16_t choice = 0;
    if (!askForAngle(&choice, forceAngDlg::kEdgeLabels)) {
        return false;
    }
    if (choice == 1) {
        rotateSelection();
    } else {
        rotateEdge();
    }
    changed = getEdit().getSelection();
    return true;
}

void RotateEdgeWithDimensionArcBehavior::rotateEdge()
{
    Line* edge = getEdit().getSelectedEdgeLine();
    if (edge == nullptr || getArc() == nullptr) {
        return;
    }
    const double angle = getAngleChange() * std::numbers::pi / 180.0;
    const Vector2 direction = edge->getPvector().getVector();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const Vector2 turned(direction.dx * c - direction.dy * s, direction.dx * s + direction.dy * c, edge->getLength());
    const Location2 pivot = getArc()->getCenter();
    edge->rotateKeepingNeighbours(turned, 0, &pivot, true);
}
