#include "stairs/CreateStairSectionBehavior.h"

#include <array>
#include <cmath>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/CreateCurveStrategy.h"
#include "edit/MadeObjectSelection.h"
#include "edit/ToolRegistration.h"
#include "edit/edit.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "shell/TovelView.h"
#include "stairs/StairJunction.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"

namespace {

// Drawing stairs with the mouse.
const std::array kStairToolRegistrations{
    ToolRegistration{kDrawStairsMode, CreateStairSectionBehavior::kBehaviorCode,
                     CreateStairSectionBehavior::kCursorKind},
};

constexpr const char* kCreateStairSource = "CreateStairSectionBehavior";
// A stair drawn down from a floor above the first.
constexpr int kDownStairUpstairs = 272017010;
// A press this close to a wall (in band widths) lays the band against it.
constexpr double kWallReach = 0.6;
// Dragged this close to a curved wall (in band widths), the flight follows it.
constexpr double kCurvedWallReach = 0.8;
// A press this close (nominal inches) to a landing edge's middle starts there.
constexpr double kLandingEdgeReach = 4.0;
// A drag within this of the wall's direction counts as along it.
constexpr double kStairWallParallel = 0.0001;

bool isStairWall(Wall* wall)
{
    return wall != nullptr && !wall->isInvisible() && !wall->isRetainingWall();
}

// The signed distance of the point from the wall's line, positive on the
// side of its right normal: across a straight wall, along the radius of a
// curved one.
double signedWallDistance(const Wall& wall, const Location2& point)
{
    return wall.getSignedDistance(point);
}

// Zero counts as positive.
bool sameSide(double a, double b)
{
    return (a >= 0.0) == (b >= 0.0);
}

// The section's first edge becomes the edge given (its line box goes with
// it); the one it held is deleted.
void replaceFirstEdge(stairSection& section, Line* edge)
{
    Line* old = section.getFirstLine();
    section.replaceEdge(edge, old);
    delete old;
}

// The landing edge whose middle lies nearest the point, within reach; the
// first found on a tie.
Line* findNearestLandingEdge(picture& floor, const Location2& point)
{
    Line* nearest = nullptr;
    double best = 0.0;
    auto objects = floor.getObjectList().objects();
    while (lobject* object = objects.next()) {
        auto* platform = dynamic_cast<landing*>(object);
        if (platform == nullptr) {
            continue;
        }
        for (int32_t i = 0; i < platform->numEdges(); ++i) {
            if (platform->isEdgeSlotEmpty(i)) {
                continue;
            }
            Line& edge = platform->getLine(i);
            const double distance = edge.getPosition().distanceTo(point);
            if (nearest == nullptr || distance < best) {
                nearest = &edge;
                best = distance;
            }
        }
    }
    return nearest != nullptr && best <= kLandingEdgeReach * gRoundUnitsPerInch ? nearest : nullptr;
}

stairSection& checkedSection(lobject* object, const char* name)
{
    auto* section = dynamic_cast<stairSection*>(object);
    if (section == nullptr) {
        VIX_THROW(kVixNullPointer, name);
    }
    return *section;
}

} // namespace

CreateStairSectionBehavior::CreateStairSectionBehavior(edit& owner) : CreationBehavior(owner, true) {}

bool CreateStairSectionBehavior::mouseDown(lobject* copy)
{
    CreationBehavior::mouseDown(copy);
    setStartPoint(getCurrentPoint());
    edit& controller = getEdit();
    auto* floor = dynamic_cast<plan*>(controller.getView().getBasePlanPtr());
    if (floor == nullptr) {
        VIX_THROW(kVixNullPointer, "floorPlanPtr");
    }
    stairSection& section = checkedSection(controller.getObject(), "stairSection_");
    stairSection* feedback = dynamic_cast<stairSection*>(copy);
    const Location2 anchor = getStartPoint();
    // Beside a wall the signed distance across it, beyond its ends the
    // distance to the nearer end.
    mWall = floor->findClosestWall(anchor, mPressOffset, &isStairWall);
    if (Line* edge = findNearestLandingEdge(floor->getPicture(), anchor); edge != nullptr && !edge->isArc()) {
        setStartPoint(edge->getPosition());
        section.setWidth(edge->getLength());
        if (feedback != nullptr) {
            feedback->setWidth(edge->getLength());
        }
    }
    if (mWall != nullptr && std::fabs(mPressOffset) <= kWallReach * section.getWidth()) {
        const int16_t side = mPressOffset >= 0.0 ? 1 : 0;
        const double half = section.getWidth() / 2.0;
        mTargetOffset = mWall->getSurfaceOffset(side, 0) + (side == 1 ? half : -half);
    } else {
        mWall = nullptr;
    }
    if (isAlternateAction()) {
        section.fields().direction = 1;
        if (feedback != nullptr) {
            feedback->fields().direction = 1;
        }
    }
    if (feedback != nullptr) {
        fitSection(*feedback);
    }
    fitSection(section);
    return true;
}

void CreateStairSectionBehavior::snapPoint(const Location2& in, Location2& out) const
{
    CreationBehavior::snapPoint(in, out);
    const auto* section = dynamic_cast<const stairSection*>(getEdit().getObject());
    if (section == nullptr || !followsCurvedWall(out, section->getWidth())) {
        return;
    }
    // Along a curved wall the pointer keeps the walk line's distance from
    // it, so that the arc keeps one radius.
    const double b = signedWallDistance(*mWall, out);
    const Vector2 right = mWall->getRightNormalAt(out);
    out = Location2(out.x + right.dx * (mTargetOffset - b), out.y + right.dy * (mTargetOffset - b));
}

bool CreateStairSectionBehavior::mouseDrag(lobject* copy)
{
    if (auto* feedback = dynamic_cast<stairSection*>(copy)) {
        fitSection(*feedback);
    }
    return true;
}

bool CreateStairSectionBehavior::followsCurvedWall(const Location2& point, double width) const
{
    if (mWall == nullptr || !mWall->isCurved()) {
        return false;
    }
    const double b = signedWallDistance(*mWall, point);
    return std::fabs(b) < kCurvedWallReach * width && sameSide(b, mPressOffset);
}

void CreateStairSectionBehavior::fitSection(stairSection& section) const
{
    Line* first = section.getFirstLine();
    if (first == nullptr) {
        return;
    }
    const Location2 from = getStartPoint();
    const Location2 to = getCurrentPoint();
    if (followsCurvedWall(to, section.getWidth())) {
        // An arc about the wall's centre, from the press moved out to the
        // walk line's distance from the wall, round to the pointer.
        const Vector2 right = mWall->getRightNormalAt(from);
        const double d = mTargetOffset - mPressOffset;
        const Location2 q(from.x + right.dx * d, from.y + right.dy * d);
        const Location2 centre = mWall->getArcCenter();
        const Vector2 u(from.x - centre.x, from.y - centre.y);
        const int16_t direction = u.dx * (to.y - centre.y) - u.dy * (to.x - centre.x) >= 0.0 ? 1 : 0;
        auto* arc = dynamic_cast<cirArc*>(first);
        if (arc == nullptr) {
            arc = new cirArc();
            replaceFirstEdge(section, arc);
        }
        arc->setFromChord(pvector(q, to), centre, direction);
        return;
    }
    if (first->isArc()) {
        first = new Line();
        replaceFirstEdge(section, first);
    }
    first->setPvector(pvector(from, to));
    if (mWall == nullptr || mWall->isCurved() || !(first->getLength() > 0.0)) {
        return;
    }
    const Vector2 along = first->getPvector().getDirection(STARTV);
    const Vector2 right = mWall->getRightNormal();
    // Along the wall: its direction is the right normal turned left.
    const double cross = along.dx * right.dx + along.dy * right.dy;
    if (std::fabs(cross) > kStairWallParallel) {
        return;
    }
    const double d = mTargetOffset - mPressOffset;
    first->setPvector(pvector(Location2(from.x + right.dx * d, from.y + right.dy * d), first->getPvector().getVector()));
}

bool CreateStairSectionBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    edit& controller = getEdit();
    TovelView& view = controller.getView();
    auto* floor = dynamic_cast<plan*>(view.getBasePlanPtr());
    if (floor == nullptr) {
        VIX_THROW(kVixNullPointer, "floorPlanPtr");
    }
    stairSection& section = checkedSection(controller.getObject(), "stairSection_");
    const Location2 anchor = getStartPoint();
    if (anchor.distanceTo(getCurrentPoint()) < getDragTolerance(controller, anchor)) {
        // A click makes no section; between two sections it joins them.
        discardObject();
        if (isAlternateAction()) {
            return false;
        }
        landing* made = makeJunctionAt(kDrawStairsMode, anchor, floor->getPicture(), floor->getDocument());
        if (made == nullptr) {
            return false;
        }
        // The joined flights climb as one staircase now.
        if (auto* joined = dynamic_cast<stairSection*>(made->findSectionWithEnd(1, -1))) {
            joined->updateStaircase(floor->getDocument());
        }
        controller.setObject(made);
        setOwnsObject(false);
        // The new landing stays selected, the tool still drawing stairs.
        keepMadeObjectsSelected(controller, {made}, controller.getMode(), anchor);
        return true;
    }
    if (!view.ensureLayerUsable(section.getEffectiveLayerId())) {
        return false;
    }
    section.initForPlan(floor, floor);
    fitSection(section);
    if (section.fields().direction == 1) {
        if (floor->getFloorNumber() > 1) {
            getMessagingSystem().report(kCreateStairSource, __LINE__, kWarning, kDownStairUpstairs, nullptr, "");
        }
        section.reverse();
    }
    section.recalculate();
    setOwnsObject(false);
    section.initForPlan(floor, floor);
    if (section.getPicture() == nullptr) {
        floor->getPicture().addObject(&section, -1, 0);
    }
    section.relinkJunctions(floor->getPicture());
    // The stair is fitted to the floors as they stand now: a floor built
    // since the last rebuild gets its elevation first.
    if (Document* document = floor->getDocument()) {
        document->updateFloorElevations();
    }
    section.updateStaircase(floor->getDocument());
    return true;
}
