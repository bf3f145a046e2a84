/*
 * Turns a drag of a curved edge into a new arc. The grabbed handle is mapped to an edge index,
 * that edge's arc is read from the object, a subclass's reshapeArc changes it for the current
 * point, and the result is written back with setEdgeArc. Drag copies and the objects changed on
 * mouse up take the same path through reshape.
 */
#include "edit/ArcEditBehavior.h"

#include "cad/ArcGeometry.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "foundation/pvector.h"
#include "model/lobject.h"

int32_t arcEdgeOfHandle(const lobject& object, int32_t handle)
{
    const auto* outline = dynamic_cast<const polyLine*>(&object);
    if (outline == nullptr || handle < 0) {
        return handle;
    }
    int32_t arcs = 0;
    const std::vector<Line*> edges = outline->getEdges();
    // The counter advances on arc edges only: with edges line, arc, line, arc, handle 1 gives edge
    // 3.
    for (size_t i = 0; i < edges.size(); ++i) {
        if (edges[i]->isArc() && arcs++ == handle) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

ArcEditBehavior::ArcEditBehavior(edit* controller, int32_t behaviorId, bool rebuildFeedback)
    : GenericEditBehavior(controller, behaviorId, rebuildFeedback)
{
}

bool ArcEditBehavior::canEditObject(const lobject& object) const
{
    // A polyline's curved edges are what these drags reshape; it answers
    // for itself through having one.
    if (dynamic_cast<const polyLine*>(&object) != nullptr) {
        return arcEdgeOfHandle(object, 0) != -1;
    }
    return object.canCurveEdges();
}

bool ArcEditBehavior::acceptsSnapTarget(const lobject* object) const
{
    return object == nullptr || object != getEditObject2();
}

bool ArcEditBehavior::reshape(lobject& object) const
{
    const int32_t edge = arcEdgeOfHandle(object, getSelectedHandle());
    ArcGeometry arc;
    // The edge is tested first, so a handle without an arc edge never reaches getArcRecord.
    if (edge < 0 || !object.getArcRecord(getEditPtr(), 0, edge, arc)) {
        return false;
    }
    if (!reshapeArc(arc, getCurrentPoint())) {
        return false;
    }
    return object.setEdgeArc(getEditPtr(), edge, arc);
}

bool ArcEditBehavior::mouseDrag(lobject* copy)
{
    if (copy != nullptr) {
        reshape(*copy);
    }
    return true;
}

bool ArcEditBehavior::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    bool reshaped = false;
    for (lobject* object : changed) {
        if (object != nullptr) {
            // reshape stands before the || so that it still runs for later objects once one has
            // succeeded.
            reshaped = reshape(*object) || reshaped;
        }
    }
    return reshaped;
}

bool ArcCurveEditBehavior::reshapeArc(ArcGeometry& arc, const Location2& point) const
{
    return arc.setThroughPoint(pvector(arc.pointAt(STARTV), arc.pointAt(ENDV)), point);
}

bool ArcMoveEdgeBehavior::reshapeArc(ArcGeometry& arc, const Location2& point) const
{
    const double radius = arc.center.distanceTo(point);
    if (radius == 0.0) {
        return false;
    }
    // Only the radius changes; the sweep and the centre stay.
    arc.radius = radius;
    return true;
}
