#include "edit/RotateEditBehavior.h"

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "shell/statusBar.h"
#include "edit/EditRotateVisitor.h"
#include "edit/ScopedChange.h"
#include "edit/edit.h"
#include "foundation/Angles.h"
#include "foundation/GeometryMath.h"
#include "foundation/Location3.h"
#include "foundation/transform.h"
#include "model/SnapAlgorithm.h"
#include "document/plan.h"
#include "model/lobject.h"
#include "shell/PrefMgr.h"
#include "wall/Wall.h"

namespace {

// The snap kind of the window's rays and marks.
constexpr int32_t kRaySnapKind = 18;
// Sines and cosines this close to 0 are taken as 0.
constexpr double kExactTermLimit = 1e-7;
// A rotation whose pointer came back this close (units of the last place)
// to its start commits nothing.
constexpr double kRotateEditBehaviorNullDragFactor = 10.0;

// The turned walls of the plans join the walls around them again, as after
// any change of a wall's line: each took vertices of its own at both ends
// when it turned. The pass runs once the whole selection has turned, so that
// walls turned together meet each other where they now are and not where
// the others stood. A wall the pass of another deleted (a continuation
// absorbed) is no longer in its plan's list and is skipped.
void joinTurnedWallsAgain(const std::vector<lobject*>& objects)
{
    std::vector<std::pair<Wall*, plan*>> walls;
    for (lobject* object : objects) {
        auto* wall = dynamic_cast<Wall*>(object);
        auto* floor = wall != nullptr ? dynamic_cast<plan*>(wall->getPlan()) : nullptr;
        if (floor != nullptr && floor->getWalls().contains(wall)) {
            walls.emplace_back(wall, floor);
        }
    }
    for (const auto& [wall, floor] : walls) {
        if (floor->getWalls().contains(wall)) {
            wall->update();
        }
    }
}

} // namespace

void withOrientationUnlocked(lobject& object, const std::function<void(lobject&)>& turn)
{
    ScopedChange<bool> unlocked([&object] { return object.isOrientationLocked(); },
                                [&object](const bool& locked) { object.setOrientationLocked(locked); });
    object.setOrientationLocked(false);
    turn(object);
}

void rotateUnlocked(lobject& object, const ::transform& rotation)
{
    withOrientationUnlocked(object, [&rotation](lobject& turned) { turned.transform(rotation); });
}

RotateEditBehavior::RotateEditBehavior(edit* controller) : GenericEditBehavior(controller, kBehaviorId, false) {}

bool RotateEditBehavior::canEditObject(const lobject& object) const
{
    return object.canRotate();
}

RotationAngle RotateEditBehavior::rotationAngle(const Location2& centre, const Location2& from, const Location2& to,
                                                bool restricted, bool silent)
{
    Vector2 first(from.x - centre.x, from.y - centre.y);
    Vector2 second(to.x - centre.x, to.y - centre.y);
    RotationAngle result;
    if (restricted && getPrefMgr().getFlag(kPrefCadRestricted)) {
        const double a = snappedAngleDegrees(first, 180.0) * Vector2::kPi / 180.0;
        const double b = snappedAngleDegrees(second, 180.0) * Vector2::kPi / 180.0;
        const double cross = std::cos(a) * std::sin(b) - std::sin(a) * std::cos(b);
        const double dot = std::cos(a) * std::cos(b) + std::sin(a) * std::sin(b);
        result.radians = std::atan2(cross, dot);
    } else {
        result.radians = std::atan2(second.dy, second.dx) - std::atan2(first.dy, first.dx);
    }
    if (!silent) {
        statusBar::showAngle(result.radians);
    }
    result.sine = std::sin(result.radians);
    result.cosine = std::cos(result.radians);
    if (std::fabs(result.sine) < kExactTermLimit) {
        result.sine = 0.0;
    } else if (std::fabs(result.cosine) < kExactTermLimit) {
        result.cosine = 0.0;
    }
    return result;
}

void RotateEditBehavior::makeRotation(::transform& rotation, const Location2& centre, const Location2& from,
                                      const Location2& to, bool restricted, bool silent)
{
    const RotationAngle angle = rotationAngle(centre, from, to, restricted, silent);
    rotation.setIdentity();
    rotation.setRotationAbout(centre, angle.cosine, angle.sine);
}

void RotateEditBehavior::adjustSnapAlgorithms(SnapAlgorithmList& algorithms)
{
    algorithms.clear();
    algorithms.push_back(std::make_shared<GenericSnapAlgorithm>(kRaySnapKind));
}

bool RotateEditBehavior::mouseDown(lobject*)
{
    const editHandle& ray = getSelectedHandleRay();
    mPivot = getHandlePoint();
    clearFeedbackCopies();
    makeFeedbackCopies();
    // The pivot snaps along the handle's ray, from the pivot outward.
    const Vector2 outward(-ray.direction.dx, -ray.direction.dy);
    markSnapRay(getPivot(), outward.length > 0.0 ? outward.getAngleDegrees() : 0.0, false);
    return true;
}

bool RotateEditBehavior::mouseDrag(lobject* copy)
{
    // Each step turns the feedback on from the last accepted point.
    ::transform step;
    makeRotation(step, getPivot(), getCurrentPointRef(), getCurrentPoint(), false, false);
    if (copy != nullptr) {
        rotateUnlocked(*copy, step);
    }
    for (const EditObjectCopy& record : getFeedbackCopies()) {
        if (record.getFirst()) {
            rotateUnlocked(*record.getFirst(), step);
        }
    }
    return true;
}

bool RotateEditBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    clearFeedbackCopies();
    if (nearlyEqual(getStartPoint().distanceTo(getCurrentPoint()), 0.0, kRotateEditBehaviorNullDragFactor)) {
        return false;
    }
    rotateObjects();
    return true;
}

void RotateEditBehavior::rotateObjects()
{
    ::transform rotation;
    makeRotation(rotation, getPivot(), getStartPoint(), getCurrentPoint(), false, false);
    std::vector<lobject*> objects;
    getObjectsToEdit(objects, true);
    EditRotateVisitor visitor(getEdit(), rotation);
    for (lobject* object : objects) {
        withOrientationUnlocked(*object, [&visitor](lobject& turned) { turned.accept(visitor); });
    }
    joinTurnedWallsAgain(objects);
}

void RotateEditBehavior::updateStatusBar()
{
    const Location2 pivot = getPivot();
    rotationAngle(pivot, getStartPoint(), getCurrentPoint(), false, false);
    statusBar::showCoordinates(Location3(pivot.x, pivot.y, 0.0));
}
