#include "edit/GenericEditVisitors.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dimensions/dimenLine.h"
#include "edit/GenericEditBehavior.h"
#include "error/MessagingSystem.h"
#include "foundation/Vector2.h"
#include "model/lobject.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/opening.h"
#include "shape/firePlaceO.h"
#include "text/callout.h"
#include "view3d/plight.h"
#include "wall/Wall.h"

namespace {

constexpr int32_t kLabelPosition = 5;
constexpr int32_t kCalloutArrow = 33;
constexpr int32_t kExtensionMarkFirst = 38;
constexpr int32_t kExtensionMarkSecond = 39;
constexpr int32_t kSpotCutOff = 43;
constexpr int32_t kDoorSwing = 47;
constexpr int32_t kDepth = 48;

// The narrowest and widest cone of a spot light, in degrees.
constexpr double kLeastCutOff = 2.5;
constexpr double kMostCutOff = 90.0;

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// How deep the point lies from the opening's position across its wall.
double depthAt(const opening& object, const Location2& point)
{
    const Location2 position = object.getPosition();
    const Vector2& across = object.getDepthDirection();
    return (point.x - position.x) * across.dx + (point.y - position.y) * across.dy;
}

} // namespace

// --- Whether an id applies ----------------------------------------------------------

bool CanDoEditVisitor::visit(lobject& object)
{
    mResult = mId == kLabelPosition && object.showsLabel();
    return true;
}

bool CanDoEditVisitor::visit(callout& object)
{
    return mId == kCalloutArrow ? (mResult = true) : visit(static_cast<lobject&>(object));
}

bool CanDoEditVisitor::visit(dimenLine& object)
{
    if (mId == kLabelPosition) {
        mResult = true;
        return true;
    }
    if (mId == kExtensionMarkFirst || mId == kExtensionMarkSecond) {
        // The extension marks have behaviours of their own.
        mResult = false;
        return true;
    }
    return visit(static_cast<lobject&>(object));
}

bool CanDoEditVisitor::visit(plight& object)
{
    return mId == kSpotCutOff ? (mResult = true) : visit(static_cast<lobject&>(object));
}

bool CanDoEditVisitor::visit(door& object)
{
    return mId == kDoorSwing ? (mResult = true) : visit(static_cast<lobject&>(object));
}

bool CanDoEditVisitor::visit(firePlaceO& object)
{
    return mId == kDepth ? (mResult = true) : visit(static_cast<lobject&>(object));
}

// --- One drag step ----------------------------------------------------------------------

DoEditVisitor::DoEditVisitor(const GenericEditBehavior& behavior)
    : mId(behavior.getBehaviorId()), mPoint(behavior.getCurrentPoint()), mHandle(behavior.getSelectedHandle())
{
}

bool DoEditVisitor::visit(lobject& object)
{
    if (mId == kLabelPosition) {
        object.setLabelPosition(mPoint);
    }
    return true;
}

bool DoEditVisitor::visit(callout& object)
{
    if (mId != kCalloutArrow) {
        return visit(static_cast<lobject&>(object));
    }
    if (mHandle < 0) {
        return true;
    }
    std::vector<double> arrows = object.getArrowAngles();
    const size_t index = static_cast<size_t>(mHandle);
    const Location2& centre = object.getCentre();
    if (mPoint.distanceTo(centre) < object.getRadius()) {
        // Dragged into the circle: the arrow goes.
        if (index < arrows.size()) {
            arrows.erase(arrows.begin() + static_cast<std::ptrdiff_t>(index));
        }
    } else {
        const double angle = std::atan2(mPoint.y - centre.y, mPoint.x - centre.x) * kDegreesPerRadian;
        if (index < arrows.size()) {
            arrows[index] = angle;
        } else {
            arrows.push_back(angle);
        }
    }
    object.setArrowAngles(std::move(arrows));
    return true;
}

bool DoEditVisitor::visit(dimenLine& object)
{
    if (mId == kExtensionMarkFirst || mId == kExtensionMarkSecond) {
        return true;
    }
    if (mId != kLabelPosition) {
        return visit(static_cast<lobject&>(object));
    }
    const int32_t marks = static_cast<int32_t>(object.getMarks().size());
    if (marks >= 2 && mHandle >= 0 && mHandle < marks - 1) {
        object.setSegmentNumberPosition(mHandle, mPoint);
    }
    return true;
}

bool DoEditVisitor::visit(plight& object)
{
    if (mId != kSpotCutOff) {
        return visit(static_cast<lobject&>(object));
    }
    const Location2 position = object.getPosition();
    const Vector2& axis = object.getDirection();
    const double tx = mPoint.x - position.x;
    const double ty = mPoint.y - position.y;
    const double angle = std::abs(std::atan2(axis.dx * ty - axis.dy * tx, axis.dx * tx + axis.dy * ty)) * kDegreesPerRadian;
    object.setCutOffAngle(std::clamp(angle, kLeastCutOff, kMostCutOff));
    return true;
}

bool DoEditVisitor::visit(opening& object)
{
    if (mId != kDepth) {
        return visit(static_cast<lobject&>(object));
    }
    object.setDepth(std::max(0.0, depthAt(object, mPoint)));
    return true;
}

bool DoEditVisitor::visit(firePlaceO& object)
{
    if (mId != kDepth) {
        return visit(static_cast<opening&>(object));
    }
    const double wallThickness = object.getWall() != nullptr ? object.getWall()->getThickness() : 0.0;
    object.setDepth(std::max(0.0, depthAt(object, mPoint) - wallThickness));
    return true;
}

bool DoEditVisitor::visit(mullOpening& unit)
{
    if (mId != kLabelPosition || unit.isSingleUnit()) {
        return visit(static_cast<opening&>(unit));
    }
    if (!(mHandle >= 0 && mHandle < unit.getNopens())) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                             "selectedHandle >= 0 && selectedHandle < mullOpening_.getNopens()");
        return true;
    }
    if (opening* part = unit.getPart(mHandle)) {
        visit(*part);
    }
    return true;
}
