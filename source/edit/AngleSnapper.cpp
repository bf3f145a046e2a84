#include "edit/AngleSnapper.h"

#include <algorithm>
#include <cmath>

#include "shell/PrefMgr.h"
#include "cad/Line.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/WaitCursorManager.h"
#include "edit/edit.h"
#include "foundation/pvector.h"

namespace {

bool bumpingOn()
{
    return getPrefMgr().values().getInt(kPrefBumpingOn) != 0;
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

void AngleSnapper::prepare(const edit& controller, const Location2& anchor, std::vector<double> angles, int32_t,
                           const Vector2&)
{
    mRays.clear();
    const std::vector<lobject*> selection = controller.getSelection();
    if (selection.empty() || !bumpingOn()) {
        return;
    }
    WaitCursorOff waitCursorOff;
    std::sort(angles.begin(), angles.end());
    for (const double angle : angles) {
        const double radians = angle * Vector2::kPi / 180.0;
        // The contact distance along the ray comes from the bump
        // calculation; until an object reports one the ray lets the drag
        // pass.
        add(AngleSnapRay(anchor, Vector2(std::cos(radians), std::sin(radians), 1.0)));
    }
}

bool AngleSnapper::snapOpeningsToWalls(const edit&, double, Vector2&, lobject*&) const
{
    return false;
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
