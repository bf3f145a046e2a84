#include "edit/EndEditBehavior.h"

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "shell/statusBar.h"
#include "edit/EditProxySet.h"
#include "edit/WallDragSnapOrder.h"
#include "edit/edit.h"
#include "edit/editHandle.h"
#include "foundation/GeometryMath.h"
#include "foundation/pvector.h"
#include "model/lobject.h"
#include "stairs/stairSection.h"
#include "terrain/RoadCenterLine.h"
#include "terrain/RoadPolyLine.h"
#include "wall/Wall.h"

namespace {

// An end drag shorter than this many units of the last place is none.
constexpr double kEndEditBehaviorNullDragFactor = 10.0;

} // namespace

namespace {

// The edge of an open polyline at the end: its first for the start, its
// last for the end; null for a closed polyline or none.
Line* endEdgeOf(const lobject& object, int16_t end)
{
    const auto* polyline = dynamic_cast<const polyLine*>(&object);
    if (polyline == nullptr || polyline->isClosed()) {
        return nullptr;
    }
    const std::vector<Line*> edges = polyline->getEdges();
    if (edges.empty()) {
        return nullptr;
    }
    return end == STARTV ? edges.front() : edges.back();
}

// The centre line whose ends a drawn road's ends are; null for anything
// else.
TerrainSpace::RoadCenterLine* drawnRoadCentre(const lobject& object)
{
    auto* road = dynamic_cast<TerrainSpace::RoadPolyLine*>(const_cast<lobject*>(&object));
    return road != nullptr && !road->isEditedByOutline() ? &road->getCentreLine() : nullptr;
}

} // namespace

bool canMoveEndOf(const lobject& object)
{
    if (const TerrainSpace::RoadCenterLine* centre = drawnRoadCentre(object)) {
        return endEdgeOf(*centre, STARTV) != nullptr;
    }
    // A wall's ends are those of its edit line (Wall::setEndPoint).
    return dynamic_cast<const Line*>(&object) != nullptr || dynamic_cast<const Wall*>(&object) != nullptr ||
           endEdgeOf(object, STARTV) != nullptr;
}

bool isArcAtEndOf(const lobject& object, int16_t end)
{
    if (const auto* wall = dynamic_cast<const Wall*>(&object)) {
        return wall->isCurved();
    }
    const auto* line = dynamic_cast<const Line*>(&object);
    if (line == nullptr) {
        const TerrainSpace::RoadCenterLine* centre = drawnRoadCentre(object);
        line = centre != nullptr ? endEdgeOf(*centre, end) : endEdgeOf(object, end);
    }
    return line != nullptr && line->isArc();
}

EndEditBehavior::EndEditBehavior(edit* controller, int32_t behaviorId)
    : GenericEditBehavior(controller, behaviorId, true)
{
}

bool EndEditBehavior::canEditObject(const lobject& object) const
{
    return canMoveEndOf(object);
}

void EndEditBehavior::adjustSnapAlgorithms(SnapAlgorithmList& algorithms)
{
    putWallAngleSnapsFirst(algorithms, dynamic_cast<const Wall*>(getEditObject2()) != nullptr);
}

bool EndEditBehavior::acceptsSnapTarget(const lobject* object) const
{
    return object == nullptr || object != getEditObject2();
}

Location2 EndEditBehavior::onHandleLine(const Location2& point) const
{
    const editHandle& handle = getSelectedHandleRay();
    const Vector2& d = handle.direction;
    if (d.dx == 0.0 && d.dy == 0.0) {
        return point;
    }
    const double along = (point.x - handle.position.x) * d.dx + (point.y - handle.position.y) * d.dy;
    return Location2(handle.position.x + d.dx * along, handle.position.y + d.dy * along);
}

Location2 EndEditBehavior::getCurrentPoint() const
{
    const Location2 point = pointerPoint();
    return constrainsToLine() ? onHandleLine(point) : point;
}

void EndEditBehavior::moveEnd(lobject& object, const Location2& point) const
{
    const int16_t end = getEndIndex();
    if (end != STARTV && end != ENDV) {
        return;
    }
    if (auto* line = dynamic_cast<Line*>(&object)) {
        line->moveEnd(end, point);
    } else if (Line* edge = endEdgeOf(object, end)) {
        // The polyline's end edge follows; its other end stays on its
        // neighbour.
        edge->moveEnd(end, point);
    } else {
        object.setEndPoint(end, point, 0);
    }
}

void EndEditBehavior::updateStatusBar()
{
    // The copy the drag reshapes, which shows the line as it will be; the
    // edited object itself before the first step.
    const lobject* shown = getEditObjectRecord().getFirst().get();
    if (shown == nullptr) {
        shown = getEditObject2();
    }
    if (shown == nullptr) {
        return;
    }
    const pvector& box = shown->getBox();
    statusBar::showSegment(box.getStart(), box.getEndPoint(ENDV), 0.0);
}

bool EndEditBehavior::mouseDown(lobject*)
{
    // The dragged end snaps along the drawing angles through the other end,
    // or along the only handle's own ray.
    const std::vector<editHandle>& ends = getHandles();
    const int16_t end = getEndIndex();
    if (ends.size() >= 2 && (end == STARTV || end == ENDV)) {
        markSnapRayRecord(ends[static_cast<size_t>(1 - end)], false);
    } else if (ends.size() == 1) {
        markSnapRayRecord(ends.front(), true);
    }
    return true;
}

bool EndEditBehavior::mouseDrag(lobject* copy)
{
    if (copy != nullptr) {
        moveEnd(*copy, getCurrentPoint());
    }
    updateStatusBar();
    return true;
}

bool EndEditBehavior::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    const Location2 point = getCurrentPoint();
    if (nearlyEqual((point - getStartPoint()).length, 0.0, kEndEditBehaviorNullDragFactor)) {
        return false;
    }
    const int16_t movedEnd = getEndIndex();
    for (lobject* object : changed) {
        if (object != nullptr) {
            moveEnd(*object, point);
        }
        // A stair section registers itself once the drag is done: it fits
        // to what is around it again, knowing which end the drag moved.
        if (auto* section = dynamic_cast<stairSection*>(object);
            section != nullptr && section->numEdges() > 0 && (movedEnd == STARTV || movedEnd == ENDV)) {
            section->noteEditedEnd(movedEnd == STARTV ? 0 : section->numEdges() - 1, movedEnd == STARTV ? 0 : 1);
            getProxySet().add(section);
        }
    }
    // A road's end dropped on another road is joined to it.
    const int16_t end = getEndIndex();
    for (lobject* object : changed) {
        TerrainSpace::RoadCenterLine* centre = object != nullptr ? drawnRoadCentre(*object) : nullptr;
        if (centre != nullptr && (end == STARTV || end == ENDV)) {
            centre->onEndDropped(getEdit(), end == STARTV ? 0 : 1);
        }
    }
    return true;
}

bool ArcEndEditBehavior::mouseDown(lobject*)
{
    const lobject* object = getEditObject2();
    mEndIsArc = object != nullptr && isArcAtEndOf(*object, getEndIndex());
    // A straight end snaps along its own line both ways; a curved one along
    // the drawing angles through the other end.
    clearSnapMarks();
    const std::vector<editHandle>& ends = getHandles();
    const int16_t end = getEndIndex();
    if (!mEndIsArc) {
        addLineExtension(getStartPoint(), getSelectedHandleRay().direction.getAngleDegrees());
    } else if (ends.size() >= 2 && (end == STARTV || end == ENDV)) {
        markSnapRayRecord(ends[static_cast<size_t>(1 - end)], false);
    }
    return true;
}
