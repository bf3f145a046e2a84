#include "edit/GenericEditVisitors.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/Spline.h"
#include "cad/polyLine.h"
#include "dimensions/dimenLine.h"
#include "edit/GenericEditBehavior.h"
#include "shell/statusBar.h"
#include "error/MessagingSystem.h"
#include "foundation/Vector2.h"
#include "model/lobject.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/opening.h"
#include "shape/firePlaceO.h"
#include "terrain/RoadPolyLine.h"
#include "text/callout.h"
#include "view3d/plight.h"
#include "wall/Wall.h"

namespace {

constexpr int32_t kLabelPosition = 5;
constexpr int32_t kPathWidth = 31;
constexpr int32_t kCalloutArrow = 33;
constexpr int32_t kSplineHandle = 34;
constexpr int32_t kExtensionMarkFirst = 38;
constexpr int32_t kExtensionMarkSecond = 39;
constexpr int32_t kSpotCutOff = 43;
constexpr int32_t kDoorSwing = 47;
constexpr int32_t kDepth = 48;

// The narrowest and widest cone of a spot light, in degrees.
constexpr double kLeastCutOff = 2.5;
constexpr double kMostCutOff = 90.0;

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// The share of a door's width by which the pointer must lie nearer the
// other jamb's reach before the leaf changes its hinge.
constexpr double kHingeSwitchShare = 0.3;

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

bool CanDoEditVisitor::visit(polyLineS2& object)
{
    if (spline* curve = object.getSplineIfAny()) {
        return visit(*curve);
    }
    return visit(static_cast<lobject&>(object));
}

bool CanDoEditVisitor::visit(spline& object)
{
    return mId == kSplineHandle ? (mResult = true) : visit(static_cast<lobject&>(object));
}

bool CanDoEditVisitor::visit(TerrainSpace::RoadPolyLine& road)
{
    if (mId == kPathWidth) {
        mResult = true;
        return true;
    }
    if (road.isEditedByOutline()) {
        return visit(static_cast<polyLineS2&>(road));
    }
    return road.getCentreLine().accept(*this);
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

bool DoEditVisitor::visit(polyLineS2& object)
{
    if (spline* curve = object.getSplineIfAny()) {
        return visit(*curve);
    }
    return visit(static_cast<lobject&>(object));
}

bool DoEditVisitor::visit(spline& object)
{
    if (mId != kSplineHandle) {
        return visit(static_cast<lobject&>(object));
    }
    polyLine* owner = object.getOwner();
    if (mHandle < 0 || owner == nullptr) {
        return true;
    }
    const std::vector<Line*> edges = owner->getEdges();
    const size_t edge = static_cast<size_t>(mHandle / 2);
    if (edge < edges.size() && object.findCtrlPoints(edges[edge]) != nullptr) {
        object.setHandle(edges[edge], static_cast<int16_t>(mHandle % 2), mPoint);
    }
    return true;
}

bool DoEditVisitor::visit(TerrainSpace::RoadPolyLine& road)
{
    if (mId == kPathWidth && mHandle >= 0) {
        const std::vector<Line*> edges = road.getCentreLine().getEdges();
        const size_t edge = static_cast<size_t>(mHandle / 2);
        if (edge < edges.size()) {
            const pvector box = edges[edge]->getBox();
            const Vector2& d = box.getVector();
            const double off = d.dx * (mPoint.y - box.getStart().y) - d.dy * (mPoint.x - box.getStart().x);
            road.setWidth(2.0 * std::fabs(off));
            road.rebuildEdges();
            statusBar::showLength(road.getWidth());
        }
    }
    if (road.isEditedByOutline()) {
        return visit(static_cast<polyLineS2&>(road));
    }
    return road.getCentreLine().accept(*this);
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

bool DoEditVisitor::visit(door& object)
{
    if (mId != kDoorSwing) {
        return visit(static_cast<opening&>(object));
    }
    if (mHandle < 0 || static_cast<size_t>(mHandle) >= object.getSwingEdges().size()) {
        return true;
    }
    const Wall* wall = object.getWall();
    if (object.canChangeHingeSide() && wall != nullptr) {
        const double width = object.getWidth();
        const Location2 jambs[2] = {wall->getPointAlong(object.getPositionAlong() - width / 2.0),
                                    wall->getPointAlong(object.getPositionAlong() + width / 2.0)};
        // How far the pointer lies from the reach of a leaf hung at each jamb.
        const double offReach[2] = {std::fabs(mPoint.distanceTo(jambs[0]) - width),
                                    std::fabs(mPoint.distanceTo(jambs[1]) - width)};
        const int16_t current = object.getHingeSide();
        if (offReach[current] > kHingeSwitchShare * width + offReach[1 - current]) {
            object.setHingeSide(static_cast<int16_t>(1 - current));
        }
    }
    // The leaf turns about its pivot (that of the jamb it now hangs on)
    // toward the pointer.
    const std::vector<pvector> hung = object.getSwingEdges();
    if (hung.empty()) {
        return true;
    }
    const size_t index = std::min(static_cast<size_t>(mHandle), hung.size() - 1);
    const Vector2 drag(hung[index].getStart(), mPoint);
    object.setSwingFromHandle(object.dragForFirstLeaf(static_cast<int32_t>(index), drag), 0);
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
