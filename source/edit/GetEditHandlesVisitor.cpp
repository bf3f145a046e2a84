/*
 * Builds the list of drag handles to show for one object under the current edit behaviour, each a
 * ray with a prompt, a cursor kind and a shape. The object's accept picks a visit, which branches
 * on the behaviour id through the id group tests; ids it has no special case for pass to the visit
 * of a base type, in the end that for lobject. Handles are added to one shared array and hidden
 * rather than removed, so a handle's place in the array can serve as its number. Helpers then
 * slide, clip or space the positions by the cursor, the window and the handle size.
 */
#include "edit/GetEditHandlesVisitor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>

#include "shell/TovelView.h"
#include "cabinets/cabinet.h"
#include "cad/BoxInterface.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "edit/GenericEditBehavior.h"
#include "edit/edit.h"
#include "edit/editHandle.h"
#include "images/BillBoard.h"
#include "error/MessagingSystem.h"
#include "dimensions/dimenLine.h"
#include "foundation/devTrans3.h"
#include "model/lobject.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/opening.h"
#include "rooms/room.h"
#include "shape/ShapeObject.h"
#include "shape/Surface.h"
#include "shape/firePlaceC.h"
#include "shape/firePlaceO.h"
#include "terrain/RoadPolyLine.h"
#include "text/TextBox.h"
#include "text/callout.h"
#include "view3d/plight.h"
#include "wall/Wall.h"
#include "wall/WallEditLine.h"
#include "wall/WallPolyLine.h"
#include "wall/wallCorner.h"
#include "shape/OrientedBox3.h"

namespace {

// Here t is a distance in plan units, not a share from 0 to 1, because a side keeps a unit
// direction and its length apart. It is not clamped: a negative t or one past the length gives a
// point on the extended line. On a side from (10, 0) heading (1, 0), t = 4 gives (14, 0).
Location2 pointAlong(const pvector& side, double t)
{
    const Vector2& d = side.getVector();
    return Location2(side.getStart().x + d.dx * t, side.getStart().y + d.dy * t);
}

// The inverse of pointAlong for points on the line. For a point beside it, the dot product gives
// the distance to the foot of the perpendicular, which can be negative or beyond the side's
// length, so callers that need a point on the side clamp it.
double parameterOf(const pvector& side, const Location2& p)
{
    const Vector2& d = side.getVector();
    return (p.x - side.getStart().x) * d.dx + (p.y - side.getStart().y) * d.dy;
}

// Measures to the segment, not to the endless line through it: the clamp pulls the foot back to
// the nearer end. For a side from (0, 0) to (10, 0) and p = (13, 4), t is cut from 13 to 10 and
// the distance is 5.
double distanceToSide(const pvector& side, const Location2& p)
{
    const double t = std::clamp(parameterOf(side, p), 0.0, side.getLength());
    return pointAlong(side, t).distanceTo(p);
}

// Cuts the segment a-b to the rectangle [0, w] x [0, h]; false when nothing
// of it is inside.
bool clipToRect(Location2& a, Location2& b, double w, double h)
{
    // The range t0 to t1 is the share of a-b still inside, and each border can only shrink it. For
    // a = (-10, 5), b = (10, 5), w = 8 and h = 10, the left border raises t0 to 0.5 and the right
    // one lowers t1 to 0.9, which gives (0, 5) and (8, 5).
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x, w - a.x, a.y, h - a.y};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this border never crosses it, so it is either wholly outside or
        // not limited by it. Testing for zero first also keeps the division below from dividing by
        // zero; a segment of no length passes when its point is inside.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) {
                return false;
            }
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
        if (t0 > t1) {
            return false;
        }
    }
    // Both new ends are worked out from the old a, so a must be overwritten last.
    const Location2 start(a.x + dx * t0, a.y + dy * t0);
    b = Location2(a.x + dx * t1, a.y + dy * t1);
    a = start;
    return true;
}

// The far edges do not count as inside, whereas clipToRect accepts points on them. An end that was
// clipped onto x = w therefore still fails this test.
bool insideRect(const Location2& p, double w, double h)
{
    return p.x >= 0.0 && p.y >= 0.0 && p.x < w && p.y < h;
}

pvector withLength(const pvector& ray, double length)
{
    return pvector(ray.getStart(), Vector2(ray.getVector().dx, ray.getVector().dy, length));
}

// The result takes over both the direction and the length of the given side; only the start moves.
// A handle made this way turns with its side while sitting wherever it was placed.
pvector sideFrom(const Location2& at, const pvector& like)
{
    return pvector(at, like.getVector());
}

// A handle at the end of the ray, pointing back at its start.
pvector backFromTip(const Location2& start, const Vector2& direction, double length)
{
    const Location2 tip(start.x + direction.dx * length, start.y + direction.dy * length);
    return pvector(tip, Vector2(-direction.dx, -direction.dy, length));
}

// A positive angle turns the x axis toward the y axis, so (1, 0) by 90 degrees gives (0, 1). The
// result's length is set to 1 whatever the input's was, so the input has to be a unit direction.
Vector2 turnedDegrees(const Vector2& direction, double degrees)
{
    const double radians = degrees * Vector2::kPi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return Vector2(direction.dx * c - direction.dy * s, direction.dx * s + direction.dy * c, 1.0);
}

// The length of the ray a light's handles sit at, in plan units.
constexpr double kLightHandleReach = 32.0;
// The shapes above which a callout has no arrows to drag.
constexpr int32_t kLastArrowShape = 19;
// The least depth a depth handle stands off its wall line.
constexpr double kLeastHandleDepth = 1e-10;

} // namespace

// No literal id stands in two of these group tests. The visits check the groups in an if-else
// chain, so an id added to a second group would be served by whichever branch comes first in each
// visit.
bool isMoveBehaviorId(int32_t id)
{
    return id == 1 || id == 41 || id == 49;
}

// The polyline visit builds its own turn handle for 8, 42 and 51 alone. The other ids of this
// group pass through the box visit to the lobject visit, which recognizes them with this test.
bool isRotateBehaviorId(int32_t id)
{
    return id == 8 || id == 42 || id == 51 || id == 10 || id == 11 || id == 52;
}

bool isSideResizeBehaviorId(int32_t id)
{
    return id == 12 || id == 13 || id == 44 || id == 50 || id == 56;
}

bool isCornerBehaviorId(int32_t id)
{
    // 18 is the corner drag that the corner group holds.
    return id == 16 || id == 18 || id == 19 || id == 53 || id == 55;
}

bool isEdgeBehaviorId(int32_t id)
{
    return id == 26 || id == 27 || id == 28;
}

bool isEndBehaviorId(int32_t id)
{
    return id == kEndBehaviorId || id == 22 || id == 23;
}

GetEditHandlesVisitor::GetEditHandlesVisitor(const GenericEditBehavior& behavior, EditHandleDataArray& handles)
    : mBehavior(behavior), mHandles(handles)
{
}

// --- Placement ------------------------------------------------------------------------------

double GetEditHandlesVisitor::handleSizeAt(const Location2& point) const
{
    // The gaps kept between handles are multiples of this value, so the spacing follows the handle
    // size at that point of the plan instead of a fixed plan distance.
    return mBehavior.getEdit().handleToleranceAt(point);
}

// Moves a handle along its side to the cursor, but only when the cursor is over a tenth of the
// side's length away from the handle and within a tenth of it from the side. With a side of 100, a
// handle at 50, a handle size of 2 and the cursor 5 off the side at 80, the handle goes to 80.
Location2 GetEditHandlesVisitor::slideTowardCursor(const pvector& side, const Location2& handle) const
{
    const Location2 cursor = mBehavior.getEdit().getPlanPoint();
    const double length = side.getLength();
    Location2 result = handle;
    if (cursor.distanceTo(handle) > length / 10.0 && distanceToSide(side, cursor) <= length / 10.0) {
        const double m = 2.0 * handleSizeAt(cursor);
        // Leaves a margin of two handle sizes at both ends. On a side shorter than two margins the
        // upper limit falls below the lower one, which std::clamp does not allow; min and max then
        // give a value not above m, and the test below leaves the handle where it was. A cursor
        // within the margin at the start does the same.
        const double t = std::min(std::max(parameterOf(side, cursor), m), length - m);
        if (t > m) {
            result = pointAlong(side, t);
        }
    }
    return keepInWindow(side, result);
}

// A handle outside the window is moved to the middle of the visible part of its side. The test and
// the clipping work in device coordinates, where the window is the rectangle from (0, 0) to its
// size, and the result is turned back into plan coordinates. When no part of the side shows, the
// handle stays where it is.
Location2 GetEditHandlesVisitor::keepInWindow(const pvector& side, const Location2& handle) const
{
    const edit& controller = mBehavior.getEdit();
    TovelView& view = controller.getView();
    basePlanWindow* wind = view.getWindow();
    VIX_ASSERT(wind != NULL);
    if (wind == nullptr) {
        return handle;
    }
    const double width = view.getDevTrans3().getXDev();
    const double height = view.getDevTrans3().getYDev();
    if (insideRect(controller.toDevicePoint(handle), width, height)) {
        return handle;
    }
    Location2 a = controller.toDevicePoint(side.getStart());
    Location2 b = controller.toDevicePoint(side.getEndPoint(ENDV));
    if (!clipToRect(a, b, width, height)) {
        return handle;
    }
    return controller.toPlanPoint(Location2((a.x + b.x) / 2.0, (a.y + b.y) / 2.0));
}

// The separation is counted in handle sizes. The spot the handle would take without sliding is
// treated as occupied, so a handle that did not slide is always pushed on along the side. With a
// start at 50, a handle size of 2 and a separation of 2, it ends at 54.
Location2 GetEditHandlesVisitor::placeOnSide(const pvector& side, const Location2& handle, double separation) const
{
    Location2 placed = slideTowardCursor(side, handle);
    const Location2 first = keepInWindow(side, handle);
    placed = keepInWindow(side, placed);
    const double apart = separation * handleSizeAt(placed);
    if (placed.distanceTo(first) < apart) {
        const Vector2& d = side.getVector();
        placed = keepInWindow(side, Location2(placed.x + d.dx * apart, placed.y + d.dy * apart));
    }
    return placed;
}

// With no handle or edge selected the search starts at the middle of the side, otherwise at a
// quarter of it. The separation of two handle sizes then keeps the handle off that point, so that
// on a line it does not cover a handle at the middle.
void GetEditHandlesVisitor::addSideResizeHandle(const pvector& side)
{
    const double at = mBehavior.getHandleOrEdgeIndex() == -1 ? side.getLength() / 2.0 : side.getLength() / 4.0;
    const Location2 position = placeOnSide(side, pointAlong(side, at), 2.0);
    mHandles.emplace_back(pvector(position, side.getVector()), kPromptResizeHandle, kHandleCursorAcross,
                          kHandleSmallCircle);
}

// The ray runs from the pivot outward and is taken by value, since its length is adjusted here. It
// is reversed at the end, so the handle sits at the tip and points back at the pivot.
void GetEditHandlesVisitor::addRotateHandle(pvector ray)
{
    const edit& controller = mBehavior.getEdit();
    TovelView& view = controller.getView();
    basePlanWindow* wind = view.getWindow();
    VIX_ASSERT(wind != NULL);
    if (wind != nullptr) {
        const double width = view.getDevTrans3().getXDev();
        const double height = view.getDevTrans3().getYDev();
        Location2 a = controller.toDevicePoint(ray.getStart());
        Location2 b = controller.toDevicePoint(ray.getEndPoint(ENDV));
        // Only a tip outside the window is pulled in. After the clipping b is where the ray leaves
        // the window, while the clipped a is not used: the ray keeps its pivot even when that is
        // off screen.
        if (!insideRect(b, width, height) && clipToRect(a, b, width, height)) {
            // Measured from the pivot and reduced by one handle size, so the whole handle fits
            // inside the border. With the border 40 away and a handle size of 2 the ray becomes 38
            // long. A result of zero or less is dropped and the old length kept.
            const double clipped = ray.getStart().distanceTo(controller.toPlanPoint(b)) - handleSizeAt(ray.getStart());
            if (clipped > 0.0) {
                ray = withLength(ray, clipped);
            }
        }
    }
    // This runs after the clipping on purpose of order: a pivot close to the border still gets a
    // ray of two handle sizes, even if its tip then lies outside the window, so the handle does
    // not fall onto the pivot.
    const double shortest = 2.0 * handleSizeAt(ray.getStart());
    if (ray.getLength() < shortest) {
        ray = withLength(ray, shortest);
    }
    mHandles.emplace_back(ray.getReversed(), kPromptRotateHandle, kHandleCursorMove, kHandleLargeTriangle);
}

// Corner i lies at the start of side i, where the side before it ends. For an open outline the
// caller passes an extra side from the end back to the start, so the first and the last entry are
// skipped. Three open edges arrive as four sides and give two handles, at the two inner points.
void GetEditHandlesVisitor::addCornerHandles(const std::vector<pvector>& sides, bool closed)
{
    const size_t count = sides.size();
    const size_t before = mHandles.size();
    for (size_t i = 0; i < count; ++i) {
        if (!closed && (i == 0 || i + 1 == count)) {
            continue;
        }
        const pvector& previous = sides[(i + count - 1) % count];
        const pvector& next = sides[i];
        EditHandleData handle(next, kPromptResizeHandle, kHandleCursorAcross, kHandleLargeDiamond);
        // The sum of the two unit directions points halfway between them, and the cursor turns to
        // it while the handle itself keeps the direction of the next side. Sides heading (1, 0)
        // and (0, 1) give a cursor at 45 degrees.
        const Vector2 bisector(previous.getVector().dx + next.getVector().dx,
                               previous.getVector().dy + next.getVector().dy);
        handle.cursorDirection = bisector;
        handle.cursorLength = bisector.length;
        mHandles.push_back(handle);
    }
    // Moves the corner at the start of side 0 to the back, so that handle k sits at the end of
    // side k, as it already does for an open outline. Four corners 0, 1, 2, 3 become 1, 2, 3, 0.
    // Handles that were in the array before this call keep their places, and the size test keeps
    // the middle iterator within the array.
    if (closed && mHandles.size() > before + 1) {
        std::rotate(mHandles.begin() + static_cast<std::ptrdiff_t>(before),
                    mHandles.begin() + static_cast<std::ptrdiff_t>(before) + 1, mHandles.end());
    }
}

// --- Visits -----------------------------------------------------------------------------------

void GetEditHandlesVisitor::addMoveHandle(const lobject& object)
{
    const pvector& box = object.getBox();
    Location2 position = object.getPosition();
    // The line visit turns mSlide on before it comes here, and so does an arc that falls back to
    // it. Otherwise the handle stays at the object's position even when the cursor is elsewhere
    // along the box.
    if (mSlide) {
        position = slideTowardCursor(box, position);
    }
    mHandles.emplace_back(sideFrom(position, box), kPromptMoveHandle, 0, kHandleSquare);
}

// Entry i is the box of edge i. The edge handles are added in this order, and the selected index
// and the hidden handle numbers count on it.
std::vector<pvector> GetEditHandlesVisitor::sidesOf(const lobject& object)
{
    std::vector<pvector> sides;
    const int32_t count = object.numEdges();
    for (int32_t i = 0; i < count; ++i) {
        sides.push_back(object.getEdgeBox(i));
    }
    return sides;
}

void GetEditHandlesVisitor::addEdgeHandles(const lobject& object)
{
    const std::vector<pvector> sides = sidesOf(object);
    const int32_t selected = mBehavior.getHandleOrEdgeIndex();
    for (size_t i = 0; i < sides.size(); ++i) {
        // An object with a single edge shows that edge as selected even when nothing is selected,
        // as there is no other edge to choose.
        const bool isSelected = static_cast<int32_t>(i) == selected || (sides.size() == 1 && selected == -1);
        // A zero from the behaviour is replaced by the square, so an edge handle does not enter
        // the array with shape 0.
        int32_t shape = mBehavior.getHandleShape(isSelected);
        if (shape == 0) {
            shape = kHandleSquare;
        }
        const Location2 middle = slideTowardCursor(sides[i], sides[i].getMidPoint());
        mHandles.emplace_back(sideFrom(middle, sides[i]), kPromptResizeHandle, kHandleCursorAcross, shape);
    }
}

// The fallback that other visits end in. An id that matches none of the branches adds no handle,
// yet the visit still returns true.
bool GetEditHandlesVisitor::visit(lobject& object)
{
    const int32_t id = mBehavior.getBehaviorId();
    const pvector& box = object.getBox();
    if (isMoveBehaviorId(id)) {
        addMoveHandle(object);
    } else if (isRotateBehaviorId(id)) {
        const Location2 position = object.getPosition();
        // The length is counted from the object's position. For a box 100 long with the position
        // at its middle and a handle size of 2, the ray is 83 long and its tip stands 33 beyond
        // the end of the box.
        const double length = 4.0 * handleSizeAt(position) + 0.75 * box.getLength();
        addRotateHandle(pvector(position, Vector2(box.getVector().dx, box.getVector().dy, length)));
    } else if (id == kLabelBehaviorId) {
        // At the label, pointing back at the object; at least two handle
        // sizes away from it.
        const Location2 position = object.getPosition();
        const Location2 label = object.getLabelPosition();
        Vector2 toLabel(label.x - position.x, label.y - position.y);
        const double shortest = 2.0 * handleSizeAt(position);
        if (toLabel.length < shortest) {
            toLabel = Vector2(toLabel.dx, toLabel.dy, shortest);
        }
        const Location2 at(position.x + toLabel.dx * toLabel.length, position.y + toLabel.dy * toLabel.length);
        mHandles.emplace_back(pvector(at, Vector2(-toLabel.dx, -toLabel.dy, toLabel.length)), kPromptResizeHandle, 0,
                              kHandleSmallSquare);
    } else if (isEndBehaviorId(id)) {
        mHandles.emplace_back(box, kPromptResizeHandle, kHandleCursorAlong, kHandleSquare);
        mHandles.emplace_back(pvector(box.getEndPoint(ENDV), box.getDirection(ENDV)), kPromptResizeHandle,
                              kHandleCursorAlong, kHandleSquare);
        // The second handle was built from an end point and a direction, so it does not take its
        // length from the box as the first one does. Both lengths are set here to make the two
        // ends alike.
        mHandles.back().length = box.getLength();
        mHandles.back().cursorLength = box.getLength();
    } else if (isEdgeBehaviorId(id)) {
        addEdgeHandles(object);
    }
    return true;
}

// For resizing, the axis start serves as the centre and the axis length as the distance to the
// edge. The handle is put that far to the left of the facing direction and points outward: centre
// (0, 0), facing (1, 0) and length 5 give a handle at (0, 5).
bool GetEditHandlesVisitor::visit(BillBoard& picture)
{
    if (!isSideResizeBehaviorId(mBehavior.getBehaviorId())) {
        return visit(static_cast<lobject&>(picture));
    }
    const pvector& axis = picture.getAxis();
    const Vector2 facing = axis.getVector();
    const double r = axis.getLength();
    const Location2 c = axis.getStart();
    const Location2 end(c.x - facing.dy * r, c.y + facing.dx * r);
    mHandles.emplace_back(pvector(end, Vector2(-facing.dy, facing.dx, r)), kPromptResizeHandle, kHandleCursorAlong,
                          kHandleSmallCircle);
    return true;
}

bool GetEditHandlesVisitor::visit(Line& line)
{
    // Must be set before the base visit, which reads it when it places the move handle. It is not
    // reset here, so it also holds for what this visitor visits afterwards.
    mSlide = true;
    visit(static_cast<lobject&>(line));
    const int32_t id = mBehavior.getBehaviorId();
    if (isSideResizeBehaviorId(id) || id == kPathWidthBehaviorId) {
        addSideResizeHandle(line.getBox());
    }
    return true;
}

bool GetEditHandlesVisitor::visit(cirArc& arc)
{
    const int32_t id = mBehavior.getBehaviorId();
    const pvector& box = arc.getBox();
    const double length = arc.getLength();
    // A point of the curve at a share of its length, with the direction
    // across the curve there.
    auto onCurve = [&](double share) {
        // The direction from the centre to the point, turned by a quarter, runs along the curve.
        // For a centre at (0, 0) and a point at (10, 0) the handle's direction is (0, 1), and the
        // across cursor then shows a drag toward or away from the centre.
        const Location2 point = arc.pointAtDistance2(length * share, STARTV);
        const Vector2 across(point.x - arc.getCenter().x, point.y - arc.getCenter().y);
        return pvector(point, Vector2(-across.dy, across.dx, 1.0));
    };
    // Two handles are added for one operation, one at the middle of the arc's box and one at the
    // arc's own position, so it can be grabbed at either. The edge ids share them and differ only
    // in the cursor.
    if (isMoveBehaviorId(id) || isEdgeBehaviorId(id)) {
        const int32_t cursor = isEdgeBehaviorId(id) ? kHandleCursorAcross : 0;
        mHandles.emplace_back(sideFrom(box.getMidPoint(), box), kPromptMoveHandle, cursor, kHandleSquare);
        mHandles.emplace_back(sideFrom(arc.getPosition(), box), kPromptMoveHandle, cursor, kHandleSquare);
    } else if (isSideResizeBehaviorId(id) || id == kPathWidthBehaviorId) {
        // The width, edge and curve handles use different shares of the arc length, so each has
        // its own place. On an arc 40 long they sit at 10, 20 and 30.
        mHandles.emplace_back(onCurve(0.25), kPromptResizeHandle, kHandleCursorAcross, kHandleSmallCircle);
    } else if (id == kArcMoveEdgeBehaviorId) {
        mHandles.emplace_back(onCurve(0.5), kPromptResizeHandle, kHandleCursorAcross, kHandleSmallCircle);
    } else if (id == kArcCurveBehaviorId) {
        mHandles.emplace_back(onCurve(0.75), kPromptArcAngleHandle, kHandleCursorAcross, kHandleSmallTriangle);
    } else {
        visit(static_cast<Line&>(arc));
    }
    return true;
}

bool GetEditHandlesVisitor::visit(BoxInterface& box)
{
    // A text box that keeps level is edited level in a turned view: its
    // handles are placed on the box as it reads there.
    std::optional<TextBox::UprightScope> upright;
    // The scope is held until the visit returns, so the edges, the corners and the nested visits
    // all read the box in the same state. It has to be set up before the first of those reads.
    if (auto* text = dynamic_cast<TextBox*>(&box)) {
        upright.emplace(*text, mBehavior.getEdit().getView().getTransform());
    }
    const int32_t id = mBehavior.getBehaviorId();
    const int32_t selected = mBehavior.getHandleOrEdgeIndex();
    if (isSideResizeBehaviorId(id)) {
        // A box resizes by one chosen edge, so without a selection from 0 to 3 no handle appears.
        if (selected >= 0 && selected < 4) {
            addSideResizeHandle(box.getEdgeBox(selected));
        }
    } else if (isCornerBehaviorId(id)) {
        std::vector<pvector> sides;
        // The four corners, also of a box with rounded corners, whose
        // outline has many more points.
        const std::array<Location2, 4> corners = box.getCorners();
        // The remainder joins the last corner back to the first. As addCornerHandles then moves
        // its first handle to the back, the handles come out at corners 1, 2, 3 and 0.
        for (size_t i = 0; i < corners.size(); ++i) {
            sides.emplace_back(corners[i], corners[(i + 1) % corners.size()]);
        }
        addCornerHandles(sides, true);
    } else {
        visit(static_cast<lobject&>(box));
        if (id == kPathWidthBehaviorId) {
            addSideResizeHandle(box.getBox());
        }
    }
    return true;
}

// The numbers count from 1, starting at index from: with from = 4, number 3 means index 6. Numbers
// beyond the array are ignored. A hidden handle stays in the array, so the ones after it keep
// their indices.
void GetEditHandlesVisitor::hideHandles(size_t from, std::initializer_list<size_t> numbers)
{
    for (const size_t number : numbers) {
        if (number >= 1 && from + number - 1 < mHandles.size()) {
            mHandles[from + number - 1].shape = kHandleHidden;
        }
    }
}

bool GetEditHandlesVisitor::visit(callout& note)
{
    const int32_t id = mBehavior.getBehaviorId();
    const pvector& box = note.getBox();
    const double radius = note.getRadius();
    if (id == kCalloutArrowBehaviorId) {
        if (note.getShape() > kLastArrowShape) {
            return true;
        }
        // The angles are degrees from the plan's x axis, not from the callout's box. The arrow
        // handles are added in the order of the angles and the handle for a new arrow after them,
        // so that one does not shift the numbers of the existing arrows.
        const Location2& centre = note.getCentre();
        for (const double angle : note.getArrowAngles()) {
            const Vector2 out = turnedDegrees(Vector2(1.0, 0.0, 1.0), angle);
            mHandles.emplace_back(backFromTip(centre, out, 1.5 * radius), kPromptArrowHandle, kHandleCursorMove,
                                  kHandleSmallTriangle);
        }
        const Vector2& along = box.getVector();
        // One radius before the start of the box, away from the body, with its direction aimed at
        // the centre.
        const Location2 fresh(box.getStart().x - along.dx * radius, box.getStart().y - along.dy * radius);
        mHandles.emplace_back(pvector(fresh, Vector2(centre.x - fresh.x, centre.y - fresh.y)), kPromptNewArrowHandle,
                              kHandleCursorAlong, kHandleLargeDiamond);
    } else if (isRotateBehaviorId(id)) {
        const Vector2& along = box.getVector();
        addRotateHandle(pvector(note.getPosition(), Vector2(along.dx, along.dy, 1.25 * box.getLength())));
    } else if (isSideResizeBehaviorId(id)) {
        const Vector2& along = box.getVector();
        const Location2 at(box.getStart().x + along.dx * radius, box.getStart().y + along.dy * radius);
        mHandles.emplace_back(pvector(at, Vector2(-along.dy, along.dx, 1.0)), kPromptResizeHandle, kHandleCursorAcross,
                              kHandleSmallCircle);
    } else if (id != kEndBehaviorId) {
        // Without a leader there is no leader end to drag.
        visit(static_cast<lobject&>(note));
        // This follows the base visit for every id in this branch, so a move shows both the move
        // handle and a side handle.
        addSideResizeHandle(box);
    }
    return true;
}

// Finds a free spot on the dimension line near the cursor, at least two handle sizes from the mark
// or number it would cover. The marks must be in order of position, because the first and the last
// are taken as the ends of the line. Without marks the cursor's own distance along the line is
// used.
Location2 GetEditHandlesVisitor::dimensionHandlePoint(const dimenLine& dimension) const
{
    const Location2 cursor = mBehavior.getEdit().getPlanPoint();
    const double reach = 2.0 * handleSizeAt(cursor);
    const std::vector<dimenMark>& marks = dimension.getMarks();
    double at = dimension.distanceAlong(cursor);
    if (!marks.empty()) {
        // A mark's distance along the line is its position: its point is
        // where its object lies, which a line read from a file has not
        // worked out yet.
        const double first = marks.front().mPosition;
        const double last = marks.back().mPosition;
        // A cursor beyond either end is brought inside by the reach. With marks at 0 and 100 and a
        // reach of 4, a cursor at -10 gives 4 and one at 130 gives 96.
        if (at < first) {
            at = first + reach;
        } else if (at > last) {
            at = last - reach;
        }
        for (const dimenMark& mark : marks) {
            const double markAt = mark.mPosition;
            if (std::fabs(at - markAt) < reach) {
                at = at < markAt ? markAt - reach : markAt + reach;
                break;
            }
        }
        // The numbers are checked after the marks, so a number has the last word on the position.
        // With a number at 50 and a reach of 4, a spot at 48 moves to 46 and one at 50 or 52 moves
        // past it, to 54.
        for (int32_t segment = 0; segment + 1 < static_cast<int32_t>(marks.size()); ++segment) {
            const double numberAt = dimension.distanceAlong(dimension.getSegmentNumberPosition(segment));
            if (std::fabs(at - numberAt) < reach) {
                at = at < numberAt ? numberAt - reach : numberAt + reach;
                break;
            }
        }
    }
    return pointAlong(dimension.getBaseSegment(), at);
}

bool GetEditHandlesVisitor::visit(dimenLine& dimension)
{
    const int32_t id = mBehavior.getBehaviorId();
    const pvector& line = dimension.getBaseSegment();
    if (id == kLabelBehaviorId) {
        // The size is made signed before the subtraction, so a dimension without marks gives -1
        // and the loop does not run. An unsigned size would wrap to a huge count.
        const int32_t segments = static_cast<int32_t>(dimension.getMarks().size()) - 1;
        for (int32_t segment = 0; segment < segments; ++segment) {
            mHandles.emplace_back(sideFrom(dimension.getSegmentNumberPosition(segment), line), kPromptNumberHandle, 0,
                                  kHandleSmallSquare);
        }
    } else if (id == kMoveExtensionBehaviorId) {
        // Each extension line is grabbed where it ends toward its object; a
        // mark with no extension line at its point.
        const basePlan* owner = dimension.getBasePlanPtr();
        const std::vector<dimenMark>& marks = dimension.getMarks();
        for (size_t i = 0; i < marks.size(); ++i) {
            const dimenMark& mark = marks[i];
            const Location2 at = mark.mDistance != 0.0 ? mark.getExtensionLine(owner, dimension).getEndPoint(ENDV)
                                                       : dimension.markLinePoint(i);
            mHandles.emplace_back(sideFrom(at, line), kPromptMoveExtensionHandle, kHandleCursorAcross,
                                  kHandleLargeDiamond);
        }
    } else if (id == kCreateExtensionBehaviorId) {
        // A new extension line is pulled out from beside the line, toward
        // the side its objects lie on.
        const Location2 base = dimensionHandlePoint(dimension);
        const Vector2 across = dimension.getRightPerpendicular();
        const double reach = 2.0 * handleSizeAt(base);
        mHandles.emplace_back(backFromTip(base, across, reach), kPromptNewExtensionHandle, kHandleCursorAcross,
                              kHandleLargeDiamond);
    } else if (isEdgeBehaviorId(id)) {
        // The dimension gets one edge handle for its whole line, not one per edge as in the
        // lobject visit.
        mHandles.emplace_back(sideFrom(dimensionHandlePoint(dimension), line), kPromptResizeHandle, kHandleCursorAcross,
                              kHandleSquare);
    } else {
        visit(static_cast<lobject&>(dimension));
        // As on a line, the handle on the dimension's line serves only the
        // resizing ids: under a turn it would pivot the dimension about a
        // point past its end.
        if (isSideResizeBehaviorId(id) || id == kPathWidthBehaviorId) {
            addSideResizeHandle(line);
        }
    }
    return true;
}

bool GetEditHandlesVisitor::visit(plight& light)
{
    const int32_t id = mBehavior.getBehaviorId();
    const Location2 position = light.getPosition();
    const Vector2& axis = light.getDirection();
    if (isRotateBehaviorId(id)) {
        addRotateHandle(pvector(position, Vector2(axis.dx, axis.dy, kLightHandleReach)));
    } else if (id == kCutOffBehaviorId) {
        const double cutOff = light.getCutOffAngle();
        // The two edges of the cone get a handle each, the negative side first. With the axis (1,
        // 0) and an angle of 30 degrees they stand at about (27.7, -16) and (27.7, 16) from the
        // light.
        for (const double turn : {-cutOff, cutOff}) {
            mHandles.emplace_back(backFromTip(position, turnedDegrees(axis, turn), kLightHandleReach),
                                  kPromptCutOffHandle, kHandleCursorMove, kHandleSmallTriangle);
        }
    } else {
        visit(static_cast<lobject&>(light));
    }
    return true;
}

// Places a handle at the bottom of the opening, measured from the wall line in the depth
// direction. The extra amount is added to the handle's distance only and plays no part in the test
// for a shallow opening. An opening without a wall gets no handle.
void GetEditHandlesVisitor::addDepthHandle(const opening& hole, double extra)
{
    const Wall* wall = hole.getWall();
    if (wall == nullptr) {
        return;
    }
    double along = hole.getPositionAlong();
    const double size = handleSizeAt(wall->getPointAlong(along));
    if (hole.getDepth() < 2.0 * size) {
        // A shallow opening's handle keeps clear of its move handle.
        along += 2.0 * size;
    }
    const Location2 base = wall->getPointAlong(along);
    // A flush opening has no depth, and the small minimum keeps the ray's length above zero.
    const double depth = std::max(hole.getDepth() + extra, kLeastHandleDepth);
    mHandles.emplace_back(backFromTip(base, hole.getDepthDirection(), depth), kPromptDepthHandle, kHandleCursorAlong,
                          kHandleSmallDiamond);
}

bool GetEditHandlesVisitor::visit(opening& hole)
{
    const int32_t id = mBehavior.getBehaviorId();
    const bool onPlan = mBehavior.editsOnPlan();
    // Off the plan the position is given as distance along the wall and height, not as a plan
    // point. An opening from height 3 to height 7 gets its handle at height 5.
    if (isMoveBehaviorId(id) && !onPlan) {
        const double middle = (hole.getBottomHeight() + hole.getTopHeight()) / 2.0;
        mHandles.emplace_back(pvector(Location2(hole.getPositionAlong(), middle), Vector2(1.0, 0.0, 1.0)),
                              kPromptMoveHandle, 0, kHandleSquare);
    } else if (isEdgeBehaviorId(id)) {
        // The count is taken before the nested visit, so the numbers below refer to this opening's
        // own edges even if the array already held handles. Which edges of a bow window part are
        // hidden depends on whether it is seen in plan.
        const size_t first = mHandles.size();
        visit(static_cast<lobject&>(hole));
        if (hole.isBowWindowComponent()) {
            if (onPlan) {
                hideHandles(first, {1, 2});
            } else {
                hideHandles(first, {1, 3});
            }
        }
    } else if (id == kDepthBehaviorId) {
        addDepthHandle(hole, 0.0);
    } else {
        visit(static_cast<lobject&>(hole));
    }
    return true;
}

bool GetEditHandlesVisitor::visit(firePlaceO& hearth)
{
    if (mBehavior.getBehaviorId() == kDepthBehaviorId) {
        // The wall's thickness is added, so the handle stands that much further out than for a
        // plain opening. The argument is worked out before addDepthHandle makes its own check for
        // a wall, so the null test is needed here too.
        addDepthHandle(hearth, hearth.getWall() != nullptr ? hearth.getWall()->getThickness() : 0.0);
        return true;
    }
    return visit(static_cast<opening&>(hearth));
}

bool GetEditHandlesVisitor::visit(door& entry)
{
    if (mBehavior.getBehaviorId() != kDoorSwingBehaviorId) {
        return visit(static_cast<opening&>(entry));
    }
    // One handle per open leaf (and per copy of a door that swings both
    // ways), on its swing edge.
    for (const pvector& edge : entry.getSwingEdges()) {
        // With a handle size of 2, a leaf 30 long has its handle at 26 from the hinge. For a leaf
        // 6 long, half the length is not above 4, so the handle goes to 10, clear of the hinge.
        const double size = handleSizeAt(edge.getStart());
        const double swing = edge.getLength();
        // Inside the tip of a long leaf, beyond the tip of a short one.
        const double reach = swing / 2.0 > 2.0 * size ? swing - 2.0 * size : swing + 2.0 * size;
        mHandles.emplace_back(backFromTip(edge.getStart(), edge.getVector(), reach), kPromptDoorSwingHandle,
                              kHandleCursorMove, kHandleSmallTriangle);
    }
    return true;
}

bool GetEditHandlesVisitor::visit(mullOpening& unit)
{
    if (mBehavior.getBehaviorId() != kLabelBehaviorId || unit.isSingleUnit()) {
        return visit(static_cast<opening&>(unit));
    }
    // In a unit of several parts each part shows its own label handle. The parts are passed as
    // plain openings, so the opening visit serves them whatever their real type is; empty slots
    // are skipped.
    for (int32_t i = 0; i < unit.getNopens(); ++i) {
        if (opening* part = unit.getPart(i)) {
            visit(*part);
        }
    }
    return true;
}

bool GetEditHandlesVisitor::visit(wallCorner& corner)
{
    const size_t first = mHandles.size();
    visit(static_cast<lobject&>(corner));
    if (isEdgeBehaviorId(mBehavior.getBehaviorId())) {
        const size_t added = mHandles.size() - first;
        // The third and fourth edges of a corner get no visible handle. hideHandles would silently
        // skip missing numbers, so the count is checked first and a corner with fewer edges is
        // reported.
        if (added >= 4) {
            hideHandles(first, {3, 4});
        } else {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "mEditHandleDataArray.size() >= 4");
        }
    }
    return true;
}

bool GetEditHandlesVisitor::visit(room& space)
{
    const size_t first = mHandles.size();
    visit(static_cast<lobject&>(space));
    if (isEdgeBehaviorId(mBehavior.getBehaviorId())) {
        // Of the edge handles just added, the first and third are hidden but keep their places, so
        // the second still has the number of its edge.
        hideHandles(first, {1, 3});
    }
    return true;
}

bool GetEditHandlesVisitor::visit(Wall& wall)
{
    // Picked on a face (in a 3D view or an elevation), the wall is edited
    // through the edit's proxy, its outline there: those are its handles.
    if (lobject* shape = mBehavior.getDraggedShape(); shape != nullptr && shape != &wall &&
                                                      mBehavior.getEditObject2() == &wall) {
        // The test against the wall itself matters: accepting the wall here would lead straight
        // back into this visit without end.
        shape->accept(*this);
    } else if (mBehavior.editsOnPlan()) {
        // A wall in plan is edited through its edit line, the line the plan
        // shows as its reference: it shows that line's handles, and a drag
        // of one reaches the wall's operation that the line would get.
        const WallEditLine line = wall.getEditLine(false);
        // The visits take a changeable object while the edit line is constant, so a temporary copy
        // is visited and freed at the end of the branch. Going through accept picks the visit by
        // the copy's real type, so an arc gets the arc's handles.
        const std::unique_ptr<lobject> shown(line.getLine().clone());
        shown->accept(*this);
    } else if (lobject* proxy = mBehavior.getEdit().getEditProxy()) {
        proxy->accept(*this);
    }
    return true;
}

bool GetEditHandlesVisitor::visit(WallPolyLine& outline)
{
    // An outline that refers to no object shows no handles at all, whatever the id.
    if (outline.getReferredObject() != nullptr) {
        visit(static_cast<polyLine&>(outline));
    }
    return true;
}

bool GetEditHandlesVisitor::visit(cabinet& box)
{
    const int32_t id = mBehavior.getBehaviorId();
    // Only moving and edge dragging in plan are special; other ids, and other views, treat the
    // cabinet as a plain object.
    if (!mBehavior.editsOnPlan() || (!isMoveBehaviorId(id) && !isEdgeBehaviorId(id))) {
        return visit(static_cast<lobject&>(box));
    }
    if (isMoveBehaviorId(id)) {
        Location2 right;
        Location2 left;
        // The move handle goes to the middle of the line between these two points rather than to
        // the cabinet's position, and takes that line's direction.
        box.getSideEndPoints(3, false, right, left);
        const pvector front(right, left);
        Location2 position = front.getMidPoint();
        if (mSlide) {
            position = slideTowardCursor(front, position);
        }
        mHandles.emplace_back(sideFrom(position, front), kPromptMoveHandle, 0, kHandleSquare);
        return true;
    }
    // The outline is made for this visit and freed after it. If none can be made, the cabinet gets
    // no edge handles.
    if (const std::unique_ptr<polyLineS2> outline = box.makeBumpOutline(-1)) {
        const size_t first = mHandles.size();
        visit(static_cast<polyLine&>(*outline));
        // The polyline visit may give the selected edge a different shape. Here every visible
        // handle becomes a square, while hidden ones stay hidden.
        for (size_t i = first; i < mHandles.size(); ++i) {
            if (mHandles[i].shape != kHandleHidden) {
                mHandles[i].shape = kHandleSquare;
            }
        }
    }
    return true;
}

// Adds no handle for any id and does not fall back to the lobject visit.
bool GetEditHandlesVisitor::visit(firePlaceC&)
{
    return true;
}

namespace {

double dot3(const Location3& a, const Location3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A vector of no length has no direction and would divide by zero, so the caller supplies what to
// use in its place.
Location3 unit3(const Location3& v, const Location3& fallback)
{
    const double length = std::sqrt(dot3(v, v));
    return length > 0.0 ? Location3(v.x / length, v.y / length, v.z / length) : fallback;
}

Location3 plus3(const Location3& a, const Location3& b, double share = 1.0)
{
    return Location3(a.x + b.x * share, a.y + b.y * share, a.z + b.z * share);
}

} // namespace

bool GetEditHandlesVisitor::visit(ShapeObject& solid)
{
    if (!isSideResizeBehaviorId(mBehavior.getBehaviorId())) {
        return visit(static_cast<lobject&>(solid));
    }
    // The behaviour's own surface comes first and the edit's is the substitute. With neither there
    // is no plane to place the handle in, and none is added.
    std::shared_ptr<const Surface> surface = mBehavior.getEditSurface();
    if (!surface) {
        surface = mBehavior.getEdit().getEditSurface();
    }
    if (!surface) {
        return true;
    }
    OrientedBox3 frame;
    solid.getAxes(frame);
    const Location3& origin = frame.origin;
    // These axes keep the full lengths of the box, so adding one to the origin reaches the
    // opposite face. The unit copies below serve only to compare directions.
    const Location3 axes[3] = {frame.x, frame.y, frame.z};
    const Location3 a = unit3(axes[0], Location3(1.0, 0.0, 0.0));
    const Location3 b = unit3(axes[1], Location3(0.0, 1.0, 0.0));
    // A flat solid can have a third axis of no length. Its direction is then taken as the cross
    // product of the other two, and as straight up if that is zero as well.
    const Location3 c =
        unit3(axes[2], unit3(Location3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x),
                             Location3(0.0, 0.0, 1.0)));
    // The face pair the surface looks at: the box axis nearest its normal.
    // Of the two axes across that face, as the move handle pairs them, the
    // handle sits at the far end of the first, halfway along the second, on
    // the face toward the viewer.
    const Location3 normal = surface->getNormal();
    const double along[3] = {dot3(normal, a), dot3(normal, b), dot3(normal, c)};
    // The strict comparisons settle ties: the third axis wins over the others, and the first over
    // the second. For the values 0.1, -0.9 and 0.3 the result is 1, so the handle goes to the end
    // of the third axis, halfway along the first. As -0.9 is not positive, it stays on the face at
    // the origin.
    int facing = 2;
    if (std::fabs(along[0]) > std::fabs(along[facing])) {
        facing = 0;
    }
    if (std::fabs(along[1]) > std::fabs(along[facing])) {
        facing = 1;
    }
    static constexpr int kAcross[3][2] = {{2, 1}, {2, 0}, {1, 0}};
    const Location3& out = axes[kAcross[facing][0]];
    const Location3& half = axes[kAcross[facing][1]];
    Location3 point = plus3(plus3(origin, out), half, 0.5);
    // A positive value means the surface looks the same way as the axis, so the face at the far
    // end of that axis is the one in view.
    if (along[facing] > 0.0) {
        point = plus3(point, axes[facing]);
    }
    const Location2 at = surface->toParameterPoint(point);
    // The same point one axis length back. The difference of the two gives the axis as it appears
    // in the surface's own coordinates.
    const Location2 base = surface->toParameterPoint(plus3(point, out, -1.0));
    const Vector2 direction(at.x - base.x, at.y - base.y);
    // An axis seen end-on shrinks to a point there and gives no direction to drag in, so no handle
    // is added.
    if (direction.length <= 0.0) {
        return true;
    }
    mHandles.emplace_back(pvector(at, direction), kPromptResizeHandle, kHandleCursorAcross, kHandleSmallCircle);
    return true;
}

bool GetEditHandlesVisitor::visit(TerrainSpace::RoadPolyLine& road)
{
    if (mBehavior.getBehaviorId() != kPathWidthBehaviorId) {
        // For ids other than the width, the road shows the handles of whichever line it is edited
        // by, its own outline or its centre line.
        if (road.isEditedByOutline()) {
            return visit(static_cast<polyLine&>(road));
        }
        return road.getCentreLine().accept(*this);
    }
    const double half = road.getWidth() / 2.0;
    for (const Line* edge : road.getCentreLine().getEdges()) {
        const pvector box = edge->getBox();
        const Vector2& d = box.getVector();
        const Location2 quarter = pointAlong(box, box.getLength() / 4.0);
        const Location2 threeQuarters = pointAlong(box, 3.0 * box.getLength() / 4.0);
        // Each centre-line edge adds two handles, left then right, so handles 2i and 2i + 1 belong
        // to edge i when the array starts empty. For an edge from (0, 0) to (40, 0) and a width of
        // 10 they stand at (10, 5) and (30, -5).
        const Location2 left(quarter.x - d.dy * half, quarter.y + d.dx * half);
        const Location2 right(threeQuarters.x + d.dy * half, threeQuarters.y - d.dx * half);
        mHandles.emplace_back(pvector(left, Vector2(d.dx, d.dy, 1.0)), kPromptResizeHandle, kHandleCursorAcross,
                              kHandleSmallCircle);
        // The right handle points against the edge, so for both handles the outside of the road
        // lies to the left of their direction.
        mHandles.emplace_back(pvector(right, Vector2(-d.dx, -d.dy, 1.0)), kPromptResizeHandle, kHandleCursorAcross,
                              kHandleSmallCircle);
    }
    return true;
}

bool GetEditHandlesVisitor::visit(polyLine& polyline)
{
    const int32_t id = mBehavior.getBehaviorId();
    const std::vector<Line*> edges = polyline.getEdges();
    const int32_t selected = mBehavior.getHandleOrEdgeIndex();
    // The selection may be -1 or point past the edges, so this is checked before it is used as an
    // index. Turning a polyline of several edges and resizing a side show no handle without a
    // valid selection.
    const bool validSelection = selected >= 0 && selected < static_cast<int32_t>(edges.size());
    if (isMoveBehaviorId(id)) {
        mHandles.emplace_back(sideFrom(polyline.getPosition(), polyline.getBox()), kPromptMoveHandle, 0,
                              kHandleSquare);
    } else if (id == 8 || id == 42 || id == 51) {
        if (edges.size() == 1) {
            edges.front()->accept(*this);
        } else if (validSelection) {
            const Location2 position = polyline.getPosition();
            const pvector& edge = edges[static_cast<size_t>(selected)]->getBox();
            const Location2 nearest = edge.projectPoint(position);
            // The foot of the perpendicular can lie beyond the edge, so it is pulled back to the
            // nearer end. The turn handle then leaves the position through the selected edge
            // itself.
            const double t = std::clamp(parameterOf(edge, nearest), 0.0, edge.getLength());
            const Location2 onEdge = pointAlong(edge, t);
            // For a square with sides of 100 and the position at its centre, the distance to the
            // edge is 50 and the length becomes 75, so the handle stands 25 outside the edge.
            const double length = 0.75 * std::max(2.0 * position.distanceTo(onEdge), edge.getLength());
            const Vector2 toward(onEdge.x - position.x, onEdge.y - position.y);
            addRotateHandle(pvector(position, Vector2(toward.dx, toward.dy, length)));
        }
    } else if (isSideResizeBehaviorId(id)) {
        if (validSelection) {
            // The edge's own visit places the handle. As an index is selected, a straight edge
            // starts from a quarter of its length instead of the middle.
            edges[static_cast<size_t>(selected)]->accept(*this);
        }
    } else if (isCornerBehaviorId(id)) {
        std::vector<pvector> sides;
        for (const Line* edge : edges) {
            sides.push_back(edge->getBox());
        }
        // A closed polyline's last edge is its closing side; an open one
        // closes from its end back to its start.
        if (!edges.empty() && !polyline.isClosed()) {
            sides.emplace_back(edges.back()->getEndPoint(ENDV), edges.front()->getEndPoint(STARTV));
        }
        addCornerHandles(sides, polyline.isClosed());
    } else if (isEndBehaviorId(id)) {
        if (!polyline.isClosed() && !edges.empty()) {
            mHandles.emplace_back(pvector(edges.front()->getEndPoint(STARTV), edges.front()->getDirection(STARTV)),
                                  kPromptResizeHandle, kHandleCursorAlong, kHandleSquare);
            mHandles.emplace_back(pvector(edges.back()->getEndPoint(ENDV), edges.back()->getDirection(ENDV)),
                                  kPromptResizeHandle, kHandleCursorAlong, kHandleSquare);
        }
    } else if (id == kArcMoveEdgeBehaviorId || id == kArcCurveBehaviorId) {
        for (Line* edge : edges) {
            // Straight edges are skipped, so here a handle's number counts arcs and is not the
            // index of its edge.
            if (edge->isArc()) {
                edge->accept(*this);
            }
        }
    } else if (isEdgeBehaviorId(id)) {
        // Follows the rules of addEdgeHandles, with one handle per edge in edge order, but takes
        // each box from the edge object itself. Each handle slides toward the cursor along its own
        // edge.
        for (size_t i = 0; i < edges.size(); ++i) {
            const bool isSelected = static_cast<int32_t>(i) == selected || (edges.size() == 1 && selected == -1);
            int32_t shape = mBehavior.getHandleShape(isSelected);
            if (shape == 0) {
                shape = kHandleSquare;
            }
            const pvector& side = edges[i]->getBox();
            const Location2 middle = slideTowardCursor(side, side.getMidPoint());
            mHandles.emplace_back(sideFrom(middle, side), kPromptResizeHandle, kHandleCursorAcross, shape);
        }
    } else {
        // The rest, such as the label, the path width and the remaining turn ids, is left to the
        // box visit. Its side and corner branches are not reached from here, because those ids are
        // served above.
        visit(static_cast<BoxInterface&>(polyline));
    }
    return true;
}
