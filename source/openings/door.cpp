#include "openings/door.h"

#include <algorithm>
#include <cmath>

#include "error/MessagingSystem.h"
#include "wall/Wall.h"

namespace {

constexpr double kDoorDegreesPerRadian = 180.0 / 3.14159265358979323846;

double crossInDoor(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dy - a.dy * b.dx;
}

// The direction turned by the angle (degrees) counter-clockwise.
Vector2 turned(const Vector2& direction, double degrees)
{
    const double radians = degrees / kDoorDegreesPerRadian;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return Vector2(direction.dx * c - direction.dy * s, direction.dx * s + direction.dy * c, 1.0);
}

} // namespace

std::vector<Location2> door::getHingePoints() const
{
    std::vector<Location2> hinges;
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return hinges;
    }
    const double halfWidth = getWidth() / 2.0;
    const Location2 first = wall->getPointAlong(getPositionAlong() - halfWidth);
    const Location2 second = wall->getPointAlong(getPositionAlong() + halfWidth);
    if (mLeafCount == 2) {
        hinges = {first, second};
    } else {
        hinges.push_back(mHingeSide == 0 ? first : second);
    }
    return hinges;
}

Vector2 door::closedDirection(size_t hinge) const
{
    const Vector2& along = getWall()->getReferenceLine().getVector();
    // A leaf on the start jamb closes toward the wall's end, one on the
    // other jamb toward its start.
    const bool onStartJamb = mLeafCount == 2 ? hinge == 0 : mHingeSide == 0;
    return onStartJamb ? Vector2(along.dx, along.dy, 1.0) : Vector2(-along.dx, -along.dy, 1.0);
}

Vector2 door::openingNormal() const
{
    const Vector2& along = getWall()->getReferenceLine().getVector();
    const Vector2 left(-along.dy, along.dx, 1.0);
    return mOpeningDirection == 0 ? left : Vector2(-left.dx, -left.dy, 1.0);
}

std::vector<pvector> door::getSwingRays() const
{
    std::vector<pvector> rays;
    const std::vector<Location2> hinges = getHingePoints();
    if (hinges.empty()) {
        return rays;
    }
    const double leaf = getWidth() / static_cast<double>(hinges.size());
    const Vector2 normal = openingNormal();
    for (int side = 0; side < (mTwoWay ? 2 : 1); ++side) {
        for (size_t i = 0; i < hinges.size(); ++i) {
            const Vector2 closed = closedDirection(i);
            // Counter-clockwise when the opening side lies to the closed
            // leaf's left; the second side of a two-way door mirrors it.
            double sense = crossInDoor(closed, normal) > 0.0 ? 1.0 : -1.0;
            if (side == 1) {
                sense = -sense;
            }
            const Vector2 open = turned(closed, sense * mSwingAngle);
            rays.emplace_back(hinges[i], Vector2(open.dx, open.dy, leaf));
        }
    }
    return rays;
}

void door::setSwingFromRay(int32_t handle, const pvector& ray)
{
    const std::vector<Location2> hinges = getHingePoints();
    const int32_t hingeCount = static_cast<int32_t>(hinges.size());
    if (hingeCount == 0 || handle < 0 || handle >= hingeCount * (mTwoWay ? 2 : 1) || ray.getLength() <= 0.0) {
        return;
    }
    const bool secondSide = handle >= hingeCount;
    const size_t hinge = static_cast<size_t>(secondSide ? handle - hingeCount : handle);
    const Vector2 closed = closedDirection(hinge);
    Vector2 normal = openingNormal();
    if (secondSide) {
        normal = Vector2(-normal.dx, -normal.dy, 1.0);
    }
    const Vector2& toward = ray.getVector();
    const double sense = crossInDoor(closed, normal) > 0.0 ? 1.0 : -1.0;
    double angle = sense * std::atan2(crossInDoor(closed, toward), closed.dx * toward.dx + closed.dy * toward.dy) *
                   kDoorDegreesPerRadian;
    if (angle < 0.0) {
        // Pulled through the wall to its other side.
        if (canChangeSwingSide()) {
            setOpeningDirection(mOpeningDirection == 0 ? 1 : 0);
            angle = -angle;
        } else {
            angle = 0.0;
        }
    }
    setSwingAngle(std::min(angle, 180.0));
}

bool door::hitsSwing(const Location2& point, double tolerance) const
{
    const int32_t kind = getDoorKind();
    if (kind != kKindHinged && kind != kKindDoubleHinged) {
        return false;
    }
    const std::vector<pvector> rays = getSwingRays();
    // The leaves as drawn: one ray a hinge, those of a two-way door's
    // second side after them.
    const size_t leaves = std::min(rays.size(), getHingePoints().size());
    for (size_t i = 0; i < leaves; ++i) {
        const Location2& hinge = rays[i].getStart();
        const Vector2& leaf = rays[i].getVector();
        const double rx = point.x - hinge.x;
        const double ry = point.y - hinge.y;
        const double along = rx * leaf.dx + ry * leaf.dy;
        const double across = std::fabs(crossInDoor(leaf, Vector2(rx, ry, 1.0)));
        if (across < tolerance / 2.0 && along >= 0.0 && along <= leaf.length) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<lobject> door::makeLibrarySymbol(int32_t kind) const
{
    if (kind == 7) {
        return mLibraryDoor ? mLibraryDoor->cloneAtOrigin() : nullptr;
    }
    return opening::makeLibrarySymbol(kind);
}

void door::setDoorKind(int32_t kind)
{
    opening::setDoorKind(static_cast<int16_t>(kind));
    // Sliding, pocket, bifold and garage doors and doorways do not swing.
    mSwingType = kind == kKindHinged || kind == kKindDoubleHinged ? kSwingFree : kSwingFixed;
    if (kind == kKindHinged) {
        mLeafCount = 1;
    } else if (kind == kKindDoubleHinged) {
        mLeafCount = 2;
    }
}

void door::setLeafCount(int32_t count)
{
    mLeafCount = count == 2 ? 2 : 1;
    const int32_t kind = getDoorKind();
    if (kind == kKindHinged || kind == kKindDoubleHinged) {
        opening::setDoorKind(static_cast<int16_t>(mLeafCount == 2 ? kKindDoubleHinged : kKindHinged));
    }
}

int32_t door::kindForCommand(int32_t command, bool inRailing)
{
    switch (command) {
    case 335:
        return inRailing ? kKindDoorway : kKindHinged;
    case 336:
        return kKindSliding;
    case 337:
        return kKindPocket;
    case 338:
        return kKindBifold;
    case 339:
        return kKindGarage;
    case 525:
    case 20051:
        return kKindDoorway;
    case 526:
        return kKindHinged;
    default:
        reportInternalError(__FILE__, __LINE__, 314008995);
        return -1;
    }
}
