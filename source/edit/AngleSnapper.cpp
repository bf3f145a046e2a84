#include "edit/AngleSnapper.h"

#include <algorithm>
#include <cmath>

#include "shell/PrefMgr.h"
#include "cad/Line.h"
#include "edit/CalculateBumpDistance.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/WaitCursorManager.h"
#include "edit/edit.h"
#include "foundation/pvector.h"
#include "openings/opening.h"
#include "shape/Surface.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

bool bumpingOn()
{
    return getPrefMgr().values().getInt(kPrefBumpingOn) != 0;
}

// Whether the edit works on the plan itself rather than on a surface of a
// 3D or elevation view.
bool editsOnPlan(const edit& controller)
{
    std::shared_ptr<const Surface> plan = controller.getView().getDefaultSurface();
    if (!plan) {
        plan = Surface::sharedDefault();
    }
    return sameSurface(controller.getEditSurface(), plan);
}

// The selected openings that sit in a wall.
std::vector<opening*> openingsInWalls(const std::vector<lobject*>& selection)
{
    std::vector<opening*> openings;
    for (lobject* object : selection) {
        auto* hole = dynamic_cast<opening*>(object);
        if (hole != nullptr && hole->getWall() != nullptr) {
            openings.push_back(hole);
        }
    }
    return openings;
}

// The contact distance of the selection moved along the unit direction.
AngleSnapRay castRay(const edit& controller, const std::vector<lobject*>& selection, const Location2& from,
                     double dx, double dy, int32_t edge, const Vector2& reference)
{
    AngleSnapRay record(from, Vector2(dx, dy, 1.0));
    // A unit movement: the contact fraction is the plan distance.
    BumpResult result;
    const bool withObject = reference.length != 0.0 && reference.dx * dx + reference.dy * dy > 0.0;
    CalculateBumpDistance calculator(controller.getView(), Location3(dx, dy, 0.0), edge, withObject, result);
    record.distance = calculator.calculate(selection);
    record.movingObject = result.movingObject;
    record.obstacle = result.obstacle;
    return record;
}

} // namespace

AngleSnapRay::AngleSnapRay() = default;

AngleSnapRay::AngleSnapRay(const Location2& anchor, const Vector2& direction)
    : ray(std::make_unique<Line>(pvector(anchor, Vector2(direction.dx, direction.dy, 1.0))))
{
}

AngleSnapRay::AngleSnapRay(const AngleSnapRay& other)
    : ray(other.ray ? std::make_unique<Line>(other.ray->getBox()) : nullptr), distance(other.distance),
      movingObject(other.movingObject), obstacle(other.obstacle)
{
}

AngleSnapRay& AngleSnapRay::operator=(const AngleSnapRay& other)
{
    if (this != &other) {
        AngleSnapRay copy(other);
        *this = std::move(copy);
    }
    return *this;
}

AngleSnapRay::AngleSnapRay(AngleSnapRay&&) noexcept = default;
AngleSnapRay& AngleSnapRay::operator=(AngleSnapRay&&) noexcept = default;
AngleSnapRay::~AngleSnapRay() = default;

void AngleSnapper::add(AngleSnapRay ray)
{
    mRays.push_back(std::move(ray));
}

void AngleSnapper::prepare(const edit& controller, const Location2& anchor, std::vector<double> angles, int32_t edge,
                           const Vector2& reference)
{
    mRays.clear();
    const std::vector<lobject*> selection = controller.getSelection();
    if (selection.empty() || !bumpingOn()) {
        return;
    }
    ScopedWaitCursorDisable waitCursorOff;
    std::sort(angles.begin(), angles.end());
    for (const double angle : angles) {
        const double radians = angle * Vector2::kPi / 180.0;
        add(castRay(controller, selection, anchor, std::cos(radians), std::sin(radians), edge, reference));
    }
    if (!editsOnPlan(controller)) {
        return;
    }
    // Openings also travel along their wall, both ways.
    for (const opening* hole : openingsInWalls(selection)) {
        const Location2 position = hole->getPosition();
        const Vector2 tangent = hole->getWall()->getTangentAt(position);
        add(castRay(controller, selection, position, tangent.dx, tangent.dy, edge, reference));
        add(castRay(controller, selection, position, -tangent.dx, -tangent.dy, edge, reference));
    }
}

bool AngleSnapper::snapOpeningsToWalls(const edit& controller, double tolerance, Vector2& displacement,
                                       lobject*&) const
{
    if (!editsOnPlan(controller)) {
        return false;
    }
    const std::vector<opening*> openings = openingsInWalls(controller.getSelection());
    for (const opening* hole : openings) {
        const Wall& wall = *hole->getWall();
        const Location2 position = hole->getPosition();
        const Location2 moved = position + displacement;
        const double across = wall.getSignedDistance(moved);
        const double along = wall.getDistanceAlong(moved);
        const double length = wall.getLength();
        double squared = across * across;
        if (along > length) {
            squared += (along - length) * (along - length);
        } else if (along < 0.0) {
            squared += along * along;
        }
        if (squared <= tolerance * tolerance) {
            // Onto the wall line, also beyond the wall's ends.
            displacement = Vector2(position, wall.getPointAlong(along));
        }
    }
    return !openings.empty();
}

bool AngleSnapper::snap(const edit& controller, double tolerance, Vector2& displacement, lobject*& obstacle) const
{
    obstacle = nullptr;
    if (mRays.empty() || !bumpingOn()) {
        return false;
    }
    const bool openings = snapOpeningsToWalls(controller, tolerance, displacement, obstacle);
    const double x = displacement.dx * displacement.length;
    const double y = displacement.dy * displacement.length;
    const AngleSnapRay* chosen = nullptr;
    double travel = kLeastTravel;
    for (const AngleSnapRay& record : mRays) {
        if (!record.ray) {
            continue;
        }
        const Vector2& along = record.ray->getBox().getVector();
        const double s = x * along.dx + y * along.dy;
        if (s > travel) {
            travel = s;
            chosen = &record;
        }
    }
    if (chosen != nullptr && chosen->distance < travel && travel < chosen->distance + tolerance) {
        const Vector2& along = chosen->ray->getBox().getVector();
        displacement = Vector2(along.dx, along.dy, chosen->distance);
        obstacle = chosen->obstacle;
        return true;
    }
    return openings;
}
