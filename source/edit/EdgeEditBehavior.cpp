#include "edit/EdgeEditBehavior.h"

#include <algorithm>
#include <unordered_set>

#include "shell/TovelView.h"
#include "edit/EditHandleData.h"
#include "edit/WallDragSnapOrder.h"
#include "edit/edit.h"
#include "foundation/GeometryMath.h"
#include "model/SnapAlgorithm.h"
#include "model/Visitor.h"
#include "model/lobject.h"
#include "openings/opening.h"
#include "shape/Surface.h"
#include "wall/Wall.h"

namespace {

// An offset shorter than this many units of the last place is none.
constexpr double kEdgeEditBehaviorNullOffsetFactor = 1000.0;
// The snap kinds whose order an edge drag swaps: the kind that snaps to
// objects goes before the kind that keeps to the allowed angles.
constexpr int32_t kObjectSnapKind = 17;
constexpr int32_t kAngleSnapKind = 18;

// A wall is edited through its edit line, one edge that stands for the
// wall whichever index it is given: in plan the wall moves sideways, on a
// surface the edit's stand-in takes the grabbed handle's index.
bool isEdgeEditedWall(const lobject& object)
{
    return dynamic_cast<const Wall*>(&object) != nullptr;
}

// Whether the edited object lets the object snap go before the
// allowed-angle snap: every object does but an opening (a door or a
// window), whose edges keep to the allowed directions first.
class GetRaiseObjectSnapPriorityVisitor : public BaseVisitor,
                                          public Visitor<lobject, void>,
                                          public Visitor<opening, void> {
public:
    bool visit(lobject&) override { return true; }
    bool visit(opening&) override
    {
        mRaise = false;
        return true;
    }
    bool raises() const { return mRaise; }

private:
    bool mRaise = true;
};

} // namespace

EdgeEditBehavior::EdgeEditBehavior(edit* controller, bool symmetric)
    : GenericEditBehavior(controller, symmetric ? kSymmetricBehaviorId : kBehaviorId, true), mSymmetric(symmetric)
{
}

bool EdgeEditBehavior::canEditObject(const lobject& object) const
{
    return object.numEdges() > 0 || isEdgeEditedWall(object);
}

int32_t EdgeEditBehavior::getEdgeIndex() const
{
    const lobject* object = getDraggedShape();
    const int32_t count = object != nullptr ? object->numEdges() : 0;
    const int32_t index = getHandleOrEdgeIndex();
    if (object != nullptr && isEdgeEditedWall(*object)) {
        return std::max(index, 0);
    }
    if (index >= 0 && index < count) {
        return index;
    }
    return count == 1 ? 0 : -1;
}

int32_t EdgeEditBehavior::getOppositeEdge() const
{
    const int32_t edge = getEdgeIndex();
    const lobject* object = getDraggedShape();
    const int32_t count = object != nullptr ? object->numEdges() : 0;
    if (edge < 0 || count < 2 || count % 2 != 0) {
        return -1;
    }
    return (edge + count / 2) % count;
}

double EdgeEditBehavior::offsetOf(const Location2& point) const
{
    const lobject* object = getDraggedShape();
    const int32_t edge = getEdgeIndex();
    if (object == nullptr || edge < 0) {
        return 0.0;
    }
    const pvector line = object->getEdgeBox(edge);
    const Vector2& along = line.getVector();
    const Location2& start = line.getStart();
    // Distance on the left-hand side of the edge's direction, the side to
    // which an object's offsetEdge moves the edge.
    const double across = (point.y - start.y) * along.dx - (point.x - start.x) * along.dy;
    return mEdgeOffset + across;
}

Vector2 EdgeEditBehavior::offsetVectorOf(const Location2& point) const
{
    const lobject* object = getDraggedShape();
    const int32_t edge = getEdgeIndex();
    if (object == nullptr || edge < 0) {
        return Vector2();
    }
    const Vector2 along = object->getEdgeBox(edge).getVector();
    const double distance = offsetOf(point);
    return Vector2(-along.dy * distance, along.dx * distance);
}

Vector2 EdgeEditBehavior::getDisplacement() const
{
    return offsetVectorOf(getCurrentPoint());
}

int32_t EdgeEditBehavior::getCursorId() const
{
    const int index = getSelectedHandle();
    if (index >= 0 && index < static_cast<int>(getHandles().size())) {
        return getHandles()[static_cast<size_t>(index)].cursorId;
    }
    return kSizeAllCursor;
}

int32_t EdgeEditBehavior::getHandleShape(bool selected) const
{
    return selected ? kHandleSquare : kHandleSmallSquare;
}

void EdgeEditBehavior::adjustSnapAlgorithms(SnapAlgorithmList& algorithms)
{
    if (lobject* object = getEditObject2(); object != nullptr) {
        GetRaiseObjectSnapPriorityVisitor visitor;
        object->accept(visitor);
        if (visitor.raises()) {
            raiseObjectSnap(algorithms);
        }
    }
    // A dragged wall edge lines up with a parallel wall's matching line.
    putWallOffsetSnapFirst(algorithms);
}

void EdgeEditBehavior::raiseObjectSnap(SnapAlgorithmList& algorithms)
{
    const auto ofKind = [&](int32_t kind) {
        return std::find_if(algorithms.begin(), algorithms.end(),
                            [kind](const auto& algorithm) { return algorithm && algorithm->getKind() == kind; });
    };
    const auto angles = ofKind(kAngleSnapKind);
    const auto objects = ofKind(kObjectSnapKind);
    if (angles != algorithms.end() && objects != algorithms.end() && angles < objects) {
        std::shared_ptr<const SnapAlgorithm> moved = *objects;
        algorithms.erase(objects);
        algorithms.insert(ofKind(kAngleSnapKind), std::move(moved));
    }
}

bool EdgeEditBehavior::acceptsSnapTarget(const lobject* object) const
{
    return object == nullptr || object != getEditObject2() || object->numEdges() > 1;
}

void EdgeEditBehavior::snapPoint(const Location2& in, Location2& out) const
{
    GenericEditBehavior::snapPoint(in, out);
    Vector2 offset = offsetVectorOf(out);
    lobject* obstacle = nullptr;
    if (mAngleSnapper.snap(getEdit(), getBumpDistance(), offset, obstacle)) {
        const Location2 start = getStartPoint();
        out = Location2(start.x + offset.dx * offset.length, start.y + offset.dy * offset.length);
    }
}

bool EdgeEditBehavior::mouseDown(lobject*)
{
    const int32_t edge = getEdgeIndex();
    getEdit().setSelectedEdge(edge);
    mEdgeOffset = 0.0;
    mEdgeOffset = -offsetOf(getStartPoint());
    mAllowedAngles.clear();
    Vector2 normal;
    if (const lobject* object = getDraggedShape(); object != nullptr && edge >= 0) {
        const Vector2 along = object->getEdgeBox(edge).getVector();
        const double angle = along.getAngleDegrees();
        mAllowedAngles = {normalizeAngleDegrees(angle + 90.0), normalizeAngleDegrees(angle + 270.0)};
        normal = Vector2(-along.dy, along.dx, 1.0);
    }
    mAngleSnapper.prepare(getEdit(), getStartPoint(), mAllowedAngles, edge, normal);
    return true;
}

bool EdgeEditBehavior::applyOffset(const std::vector<lobject*>& objects, double distance) const
{
    if (nearlyEqual(distance, 0.0, kEdgeEditBehaviorNullOffsetFactor)) {
        return false;
    }
    const int32_t edge = getEdgeIndex();
    if (edge < 0) {
        return false;
    }
    // Off the plan the upright sides of an elevation move alone.
    const bool symmetric = mSymmetric && (editsOnPlan() || (edge != 1 && edge != 3));
    const int32_t opposite = symmetric ? getOppositeEdge() : -1;
    std::unordered_set<const lobject*> done;
    bool changed = false;
    for (lobject* object : objects) {
        if (object == nullptr || !done.insert(object).second) {
            continue;
        }
        // What an object answers tells what its offset did (a polyline
        // answers whether gaps had to be closed); the edge was offset all
        // the same, and the edit counts as a change.
        object->offsetEdge(edge, distance, &getEdit());
        if (opposite >= 0) {
            object->offsetEdge(opposite, distance, &getEdit());
        }
        changed = true;
    }
    return changed;
}

bool EdgeEditBehavior::mouseDrag(lobject* copy)
{
    if (copy != nullptr) {
        applyOffset({copy}, offsetOf(getCurrentPoint()));
    }
    return true;
}

bool EdgeEditBehavior::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    return applyOffset(changed, offsetOf(getCurrentPoint()));
}
