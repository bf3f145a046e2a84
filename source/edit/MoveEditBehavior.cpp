/*
 * Runs a move drag from press to release. The press gathers the moved objects, fixes the allowed
 * directions and prepares the angle snapper with them. Each drag step takes the displacement,
 * turns it onto an allowed direction unless an object snap holds it, and on the plan lets the bump
 * helper shorten it. The release works the offset out again in the same way and moves the objects
 * themselves. The sets filled at the press also decide what the drag may snap to, so they stay
 * filled until the release.
 */
#include "edit/MoveEditBehavior.h"

#include <cmath>
#include <unordered_set>

#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "draw/windContext.h"
#include "host/DrawDevice.h"
#include "edit/EditInfo.h"
#include "edit/MoveBumpHelper.h"
#include "edit/SnapQuery.h"
#include "edit/WallDragSnapOrder.h"
#include "edit/edit.h"
#include "foundation/Angles.h"
#include "foundation/GeometryMath.h"
#include "foundation/Location3.h"
#include "model/SnapAlgorithm.h"
#include "model/lobject.h"
#include "shape/Surface.h"

namespace {

// A move shorter than this many units of the last place is none.
constexpr double kNullMoveFactor = 1000.0;
// Each drag candidate costs a hit test per pointer move: a large selection
// offers the points of its first objects only.
constexpr size_t kMaxDragCandidates = 64;

void moveIn(lobject& object, drawingContext& context, const Vector2& offset)
{
    // The vector keeps direction and length apart, so they are multiplied here: direction (0.6,
    // 0.8) with length 10 moves by (6, 8, 0).
    object.moveIn(context, Location3(offset.dx * offset.length, offset.dy * offset.length, 0.0));
}

// The plan part of a drag vector on the plan's surface.
Vector2 planOffset(const Location3& drag)
{
    return Vector2(drag.x, drag.y);
}

} // namespace

MoveEditBehavior::MoveEditBehavior(edit* controller) : GenericEditBehavior(controller, kBehaviorId, false) {}

bool MoveEditBehavior::canEditObject(const lobject& object) const
{
    return object.canMove();
}

std::vector<double> MoveEditBehavior::planAngleRestrictions(const lobject&) const
{
    return {};
}

void MoveEditBehavior::prepareAllowedAngles()
{
    // Emptied first, so that a press without an edited object does not keep the directions of an
    // earlier drag.
    mAllowedAngles.clear();
    const lobject* object = getEditObject2();
    if (object == nullptr) {
        return;
    }
    auto& preferences = getPrefMgr().values();
    // Orthogonal movement goes first: the CAD restriction counts only while it is off. With both
    // off the list stays empty, which restrictOffset takes as a free move.
    if (preferences.getInt(kPrefOrthogonalMovementMode) == 0) {
        if (preferences.getInt(kPrefCadRestricted) != 0) {
            collectAngleDirections(mAllowedAngles);
        }
    } else if (editsOnPlan()) {
        mAllowedAngles = planAngleRestrictions(*object);
    } else {
        mAllowedAngles = {0.0, 90.0, 180.0, 270.0};
    }
}

Vector2 MoveEditBehavior::restrictOffset(const Vector2& offset) const
{
    if (mAllowedAngles.empty() || offset.length == 0.0) {
        return offset;
    }
    const double x = offset.dx * offset.length;
    const double y = offset.dy * offset.length;
    // The direction with the longest projection wins. With right angles allowed, the offset (3, 1)
    // projects to 3, 1, -3 and -1, so the result is direction (1, 0) with length 3. If only 0
    // degrees is allowed, a pull to (-5, 0) has no positive projection and gives no movement,
    // never a move backwards.
    double best = -1.0;
    Vector2 result;
    for (const double angle : mAllowedAngles) {
        const double radians = angle * Vector2::kPi / 180.0;
        const double ux = std::cos(radians);
        const double uy = std::sin(radians);
        const double along = x * ux + y * uy;
        if (along > best) {
            best = along;
            result = Vector2(ux, uy, along);
        }
    }
    return best > 0.0 ? result : Vector2();
}

bool MoveEditBehavior::heldByObjectSnap() const
{
    // While Ctrl is down no snap holds the drag, so the allowed directions apply even on a snapped
    // point.
    if (isControlDown()) {
        return false;
    }
    const SnapSettings* snap = getEdit().getPointerSnap();
    // Extension and grid snaps do not hold the drag, even when they name an object.
    return snap != nullptr && snap->mObject != nullptr && snap->mKind != kSnapExtension && snap->mKind != kSnapGrid;
}

Vector2 MoveEditBehavior::dragOffset() const
{
    const Vector2 offset = getDisplacement();
    return heldByObjectSnap() ? offset : restrictOffset(offset);
}

void MoveEditBehavior::snapPoint(const Location2& in, Location2& out) const
{
    GenericEditBehavior::snapPoint(in, out);
    const Location2 start = getStartPoint();
    const bool held = heldByObjectSnap();
    const Vector2 raw(out.x - start.x, out.y - start.y);
    Vector2 offset = held ? raw : restrictOffset(raw);
    lobject* obstacle = nullptr;
    // The snapper gets the offset after the restriction and may change it, so the point below is
    // built from its result.
    const bool bumped = mAngleSnapper.snap(getEdit(), getBumpDistance(), offset, obstacle);
    // When nothing restricted or stopped the drag, the point from the base class stays exactly as
    // it came, without a rounding trip through direction and length.
    if ((!held && !mAllowedAngles.empty()) || bumped) {
        out = Location2(start.x + offset.dx * offset.length, start.y + offset.dy * offset.length);
    }
}

void MoveEditBehavior::adjustSnapAlgorithms(SnapAlgorithmList& algorithms)
{
    putWallOffsetSnapFirst(algorithms);
}

bool MoveEditBehavior::acceptsSnapTarget(const lobject* object) const
{
    return object == nullptr || (mMovedSet.count(object) == 0 && mNoTargets.count(object) == 0);
}

void MoveEditBehavior::collectSnapCandidates(SnapQuery& query)
{
    const EditInfo* info = getEdit().getEditInfo();
    // Points are added only to a query that already has candidates, during a handle drag on the
    // plan, and only when this controller is the one the edit info names as moving.
    if (query.mCandidates.empty() || !hasSelectedHandle() || info == nullptr || info->getMoveEdit() != &getEdit() ||
        !editsOnPlan()) {
        return;
    }
    // The drag so far runs from the start point to the unsnapped cursor; a
    // point that snaps there holds the drag off the allowed directions.
    const Location2 cursor = getEdit().getEditSurface()->toParameterPoint(query.getCursorCandidate().mPoint);
    const Location2 start = getStartPoint();
    SnapTargetList targets(Location3(cursor.x - start.x, cursor.y - start.y, 0.0));
    for (const lobject* object : mMoved) {
        object->addEndPointSnapTargets(targets);
        if (targets.mCandidates.size() >= kMaxDragCandidates) {
            break;
        }
    }
    // The loop checks the limit after a whole object has added its points, so the last one can
    // overshoot: 60 points plus 10 more are cut back to 64.
    if (targets.mCandidates.size() > kMaxDragCandidates) {
        targets.mCandidates.resize(kMaxDragCandidates);
    }
    query.mCandidates.insert(query.mCandidates.end(), targets.mCandidates.begin(), targets.mCandidates.end());
}

bool MoveEditBehavior::mouseDown(lobject* copy)
{
    beforeBegin();
    mMoved.clear();
    mMovedSet.clear();
    mNoTargets.clear();
    std::vector<lobject*> objects;
    getObjectsToEdit(objects, true);
    std::vector<const lobject*> parts;
    for (const lobject* object : objects) {
        // The selection may list an object twice or hold a null; the set's insert lets each object
        // through once, in selection order.
        if (object != nullptr && mMovedSet.insert(object).second) {
            mMoved.push_back(object);
            object->collectBuiltParts(parts);
        }
    }
    mNoTargets.insert(parts.begin(), parts.end());
    if (copy != nullptr) {
        mNoTargets.insert(copy);
    }
    prepareAllowedAngles();
    // Must follow prepareAllowedAngles, because the snapper is given the directions found there.
    mAngleSnapper.prepare(getEdit(), getStartPoint(), mAllowedAngles, -1, Vector2());
    if (editsOnPlan()) {
        getBumpHelper().begin();
    }
    afterBegin();
    return true;
}

bool MoveEditBehavior::mouseDrag(lobject* copy)
{
    Vector2 offset = dragOffset();
    MoveBumpHelper* helper = editsOnPlan() ? &getBumpHelper() : nullptr;
    if (helper != nullptr) {
        // The helper's result replaces the offset, so the edit copy and the pushed copies below
        // move by the same shortened drag.
        offset = planOffset(helper->computeMove(getEditedObjects(), offset, false));
        helper->showPushedFeedback();
    }
    if (copy != nullptr) {
        windContext context(&getEdit().getView(), host::DCHolderPtr());
        moveIn(*copy, context, offset);
    }
    // Runs after showPushedFeedback, which creates the copies that are moved here.
    if (helper != nullptr) {
        helper->dragPushed(Location3(offset.dx * offset.length, offset.dy * offset.length, 0.0));
    }
    afterUpdate();
    return true;
}

bool MoveEditBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    Vector2 offset = dragOffset();
    MoveBumpHelper* helper = editsOnPlan() ? &getBumpHelper() : nullptr;
    if (helper != nullptr) {
        // The feedback is kept this time, since no further drag step will show it.
        offset = planOffset(helper->computeMove(getEditedObjects(), offset, true));
    }
    bool moved = false;
    // Tested after bumping: a drag stopped at once by a neighbour counts as no move, and neither
    // the selection nor the pushed objects are touched.
    if (!nearlyEqual(offset.length, 0.0, kNullMoveFactor)) {
        moveObjects(offset);
        if (helper != nullptr) {
            helper->applyToPushed(Location3(offset.dx * offset.length, offset.dy * offset.length, 0.0));
        }
        moved = true;
    }
    // Also done when nothing moved, so that the pushed set does not carry over into the next drag.
    if (helper != nullptr) {
        helper->finish();
    }
    mMoved.clear();
    mMovedSet.clear();
    mNoTargets.clear();
    afterCommit();
    return moved;
}

void MoveEditBehavior::moveObjects(const Vector2& offset)
{
    std::vector<lobject*> objects;
    // The objects are asked for again instead of taken from mMoved, which holds them as const;
    // duplicates would otherwise move twice.
    getObjectsToEdit(objects, true);
    windContext context(&getEdit().getView(), host::DCHolderPtr());
    std::unordered_set<const lobject*> moved;
    for (lobject* object : objects) {
        if (object != nullptr && moved.insert(object).second) {
            moveIn(*object, context, offset);
        }
    }
}
