/*
 * Models a rectangle as an axis with a width spread evenly to both sides, plus a corner radius,
 * flags and a fill. Corners are worked out from the axis on demand, and sides, edges, outline,
 * hits, snapping, dimension points and drawing are derived from them. The bounds are cached:
 * moving, transforming, scaling, mirroring, reading and update() drop them, while the axis setters
 * and resizeSide do not, so update() has to follow those before bounds are asked for again. box2
 * is a lighter rectangle built on the same corner helpers.
 */
#include "cad/BoxInterface.h"

#include <memory>


#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "cad/CadIntersection.h"
#include "cad/CadSnapping.h"
#include "cad/FillPainter.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "cad/polyLineVertex.h"
#include "dimensions/dimenLine.h"
#include "document/baseIOStream.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/transform.h"
#include "model/ArrowRecord.h"
#include "model/FindInfo.h"
#include "model/NearestEdgeRecord.h"
#include "shell/PrefMgr.h"

namespace {

constexpr const char* kBoxInterfaceSource = "BoxInterface";

// Sizes and offsets this close to 0 change nothing.
bool nearlyZero(double value)
{
    return std::fabs(value) < 10.0 * DBL_EPSILON;
}

// Vector2 keeps a unit direction in dx and dy and its size in length. Only dx and dy are used
// here, so an axis vector can be passed as it is.
Location2 boxOffsetPoint(const Location2& p, const Vector2& unit, double distance)
{
    return {p.x + unit.dx * distance, p.y + unit.dy * distance};
}

// The four straight corners of a rectangle about an axis, in outline order:
// left-start, left-end, right-end, right-start.
std::array<Location2, 4> straightCorners(const pvector& axis, double width)
{
    // An axis from (0,0) to (10,0) with width 4 gives (0,2), (10,2), (10,-2) and (0,-2), which
    // runs clockwise. Code further down counts on this order.
    const Location2 s = axis.getStart();
    const Location2 e = axis.getEndPoint(ENDV);
    const Vector2& d = axis.getVector();
    const Vector2 n(-d.dy, d.dx, 1.0);
    const double h = width / 2.0;
    return {boxOffsetPoint(s, n, h), boxOffsetPoint(e, n, h), boxOffsetPoint(e, n, -h), boxOffsetPoint(s, n, -h)};
}

// Side 0 left, 1 right, 2 start, 3 end, from corners in outline order.
pvector sideOfCorners(const std::array<Location2, 4>& c, int side)
{
    // Each side runs in outline order, so the left side goes along the axis and the right side
    // against it. Distances measured from a side's start have to allow for that.
    switch (side) {
    case 0:
        return pvector(c[0], c[1]);
    case 1:
        return pvector(c[2], c[3]);
    case 2:
        return pvector(c[3], c[0]);
    default:
        return pvector(c[1], c[2]);
    }
}

// The 7.5-degree chords of the rounded corners.
constexpr int kCornerChords = 12;
constexpr double kBoxInterfaceChordAngle = 3.141592653589793 / 24.0;
// A fully rounded outline needs at most 2 + 4 * 12 + 3 = 53 points, so the limit is not reached.
constexpr size_t kOutlineCapacity = 64;

} // namespace

// The axis starts with length 0 but with a direction along x, so normals can be taken before a
// size is set.
BoxInterface::BoxInterface() : mAxis(Location2(0, 0), Vector2(1.0, 0.0, 0.0)) {}

// Only the stored flag bits are taken over, and the cached bounds are not copied; the new box
// works them out when first asked.
BoxInterface::BoxInterface(const BoxInterface& other)
    : CADObject(other),
      FillInterface(other),
      mAxis(other.mAxis),
      mWidth(other.mWidth),
      mCornerRadius(other.mCornerRadius),
      mBoxFlags(uint8_t(other.mBoxFlags & kStoredBoxFlags)),
      mFill(other.mFill)
{
}

BoxInterface& BoxInterface::operator=(const BoxInterface& other)
{
    if (this != &other) {
        CADObject::operator=(other);
        mAxis = other.mAxis;
        mWidth = other.mWidth;
        mCornerRadius = other.mCornerRadius;
        mBoxFlags = uint8_t(other.mBoxFlags & kStoredBoxFlags);
        mFill = other.mFill;
        // The cached bounds belong to the geometry that was just replaced.
        mCachedBounds.reset();
    }
    return *this;
}

BoxInterface::~BoxInterface() = default;

void BoxInterface::setBoxFlag4(bool on)
{
    // This is the bit drawOutline looks at before it draws the border lines.
    mBoxFlags = on ? uint8_t(mBoxFlags | kBoxShowOutline) : uint8_t(mBoxFlags & ~kBoxShowOutline);
}

FillInterface* BoxInterface::getFillInterface()
{
    // A box with the loop pattern offers no fill to edit, so callers must be ready for null.
    return (mBoxFlags & kBoxLoopPattern) != 0 ? nullptr : this;
}

void BoxInterface::setFillFlag0(bool on)
{
    const uint8_t flags = mFill.getFlags();
    mFill.setFlags(on ? uint8_t(flags | fillStyle::kFlag0) : uint8_t(flags & ~fillStyle::kFlag0));
}

bool BoxInterface::isFilled() const
{
    // Loops and diagonals count as a filling even with fill pattern 0. refineHit uses this to let
    // the inside of the box be picked.
    return mFill.getPattern() != 0 || (mBoxFlags & (kBoxLoopPattern | kBoxDiagonals)) != 0;
}

// --- Axis -----------------------------------------------------------------------------------

void BoxInterface::setAxisEndPoint(int16_t end, const Location2& point)
{
    mAxis.setEndPoint(end, point);
}

void BoxInterface::setAxisPoints(const Location2& start, const Location2& end)
{
    mAxis = pvector(start, end);
}

Vector2 BoxInterface::getLeftNormal() const
{
    const Vector2& d = mAxis.getVector();
    return Vector2(-d.dy, d.dx, 1.0);
}

Vector2 BoxInterface::getRightNormal() const
{
    const Vector2& d = mAxis.getVector();
    return Vector2(d.dy, -d.dx, 1.0);
}

double BoxInterface::distanceAlongAxis(int16_t end, const Location2& point) const
{
    return mAxis.distanceAlong(end, point);
}

// Moves one end and keeps the other where it is, so length and direction both change. Any other
// end number is reported and changes nothing.
void BoxInterface::setAxisEnd(int16_t end, const Location2& point)
{
    if (end == STARTV) {
        setAxisPoints(point, mAxis.getEndPoint(ENDV));
    } else if (end == ENDV) {
        setAxisPoints(mAxis.getStart(), point);
    } else {
        getMessagingSystem().assertionFailed(kBoxInterfaceSource, __LINE__, -1, "which == STARTV || which == ENDV");
    }
}

// The distance of the point from the axis line, positive on the right of its direction and
// negative on the left. For an axis from (0,0) to (10,0), the point (3,-1) gives 1.
double BoxInterface::sideOf(const Location2& point) const
{
    const Location2& s = mAxis.getStart();
    const Vector2& d = mAxis.getVector();
    return (s.y - point.y) * d.dx - (s.x - point.x) * d.dy;
}

// Moves the point by twice its distance along the left normal. In the example of sideOf, (3,-1)
// becomes (3,1); a point on the left has a negative distance and so moves to the right.
Location2 BoxInterface::mirrorPointAcrossAxis(const Location2& point) const
{
    const double s = sideOf(point);
    const Vector2& d = mAxis.getVector();
    return {point.x - 2.0 * s * d.dy, point.y + 2.0 * s * d.dx};
}

// --- Corners, sides, edges and outline ----------------------------------------------------------

std::array<Location2, 4> BoxInterface::getCorners() const
{
    std::array<Location2, 4> corners = straightCorners(mAxis, mWidth);
    // For a skewed box mCornerRadius is no radius but a shift along the axis: the left side moves
    // back and the right side forward by it. With an axis from (0,0) to (10,0), width 4 and a
    // value of 1, the left corners lie at x = -1 and 9, the right ones at 1 and 11.
    if ((mBoxFlags & kBoxSkewed) != 0) {
        const Vector2& d = mAxis.getVector();
        const Vector2 unit(d.dx, d.dy, 1.0);
        corners[0] = boxOffsetPoint(corners[0], unit, -mCornerRadius);
        corners[1] = boxOffsetPoint(corners[1], unit, -mCornerRadius);
        corners[2] = boxOffsetPoint(corners[2], unit, mCornerRadius);
        corners[3] = boxOffsetPoint(corners[3], unit, mCornerRadius);
    }
    return corners;
}

pvector BoxInterface::getSide(int side) const
{
    return sideOfCorners(getCorners(), side);
}

pvector BoxInterface::getEdgeBox(int32_t edge) const
{
    if (edge < 0) {
        edge += 4;
    }
    // Edges are counted in outline order (left, end, right, start), sides as left, right, start,
    // end; the table goes from one to the other. Numbers outside 0 to 3 wrap round, so -1 is the
    // start side.
    static constexpr int kSideOfEdge[4] = {0, 3, 1, 2};
    return getSide(kSideOfEdge[((edge % 4) + 4) % 4]);
}

std::vector<Location2> BoxInterface::getOutlinePoints() const
{
    // Exactly four points come back for a box with sharp corners. drawFill relies on that number
    // to tell whether diagonals can be drawn.
    if ((mBoxFlags & kBoxSkewed) != 0 || !(mCornerRadius > 0.0)) {
        const std::array<Location2, 4> corners = getCorners();
        return {corners.begin(), corners.end()};
    }
    // The rounded outline fits only while the radius is at most half the width and half the
    // length. dragEdge and offsetEdge keep to that limit.
    const double r = mCornerRadius;
    const double h = mWidth / 2.0;
    const double length = mAxis.getLength();
    const Vector2& axis = mAxis.getVector();
    const Vector2 d(axis.dx, axis.dy, 1.0);
    const Vector2 n = getLeftNormal();
    const Location2 s = mAxis.getStart();
    const Location2 e = mAxis.getEndPoint(ENDV);

    std::vector<Location2> points;
    points.reserve(kOutlineCapacity);
    auto add = [&points](const Location2& p) {
        if (points.size() < kOutlineCapacity) {
            points.push_back(p);
        }
    };
    // A quarter circle about the centre from the direction `from`, turned
    // clockwise.
    auto arc = [&](const Location2& centre, double fromAngle) {
        // Counting starts at 1 because the arc's first point is already in the list, either from
        // the straight part before it or as the end of the previous arc.
        for (int i = 1; i <= kCornerChords; ++i) {
            const double a = fromAngle - kBoxInterfaceChordAngle * i;
            add(Location2(centre.x + r * std::cos(a), centre.y + r * std::sin(a)));
        }
    };
    const double nAngle = std::atan2(n.dy, n.dx);
    const double dAngle = std::atan2(d.dy, d.dx);
    const double halfPi = 3.141592653589793 / 2.0;
    // Where two arcs meet without a straight part between them, the extra point would repeat the
    // last one, so it is left out below 0.0001.
    const double straightAlong = length - 2.0 * r;
    const double straightAcross = mWidth - 2.0 * r;

    // The outline begins on the start side, going from right to left, and then runs clockwise. The
    // last arc ends on this first point again.
    add(boxOffsetPoint(s, n, -(h - r)));
    add(boxOffsetPoint(s, n, h - r));
    // Left-start corner: from the start side (pointing back along the axis)
    // round to the left side.
    arc(boxOffsetPoint(boxOffsetPoint(s, n, h - r), d, r), dAngle + 2.0 * halfPi);
    if (straightAlong >= 0.0001) {
        add(boxOffsetPoint(boxOffsetPoint(e, n, h), d, -r));
    }
    arc(boxOffsetPoint(boxOffsetPoint(e, n, h - r), d, -r), nAngle);
    if (straightAcross >= 0.0001) {
        add(boxOffsetPoint(e, n, -(h - r)));
    }
    arc(boxOffsetPoint(boxOffsetPoint(e, n, -(h - r)), d, -r), dAngle);
    if (straightAlong >= 0.0001) {
        add(boxOffsetPoint(boxOffsetPoint(s, n, -h), d, r));
    }
    arc(boxOffsetPoint(boxOffsetPoint(s, n, -(h - r)), d, r), nAngle + 2.0 * halfPi);
    return points;
}

// The axis direction is ignored: the width always lies along x and the length along y, around the
// position. A box lying on its side is therefore given upright.
void BoxInterface::getCenteredRect(double& left, double& top, double& right, double& bottom) const
{
    const Location2 p = getPosition();
    const double length = mAxis.getLength();
    left = p.x - mWidth / 2.0;
    top = p.y + length / 2.0;
    right = p.x + mWidth / 2.0;
    bottom = p.y - length / 2.0;
}

void BoxInterface::toBox2D(Box2D& box) const
{
    // The corner at the right of the start is the one from which the left normal and the axis
    // vector together span the box.
    box.corner = getCorners()[3];
    const Vector2 n = getLeftNormal();
    box.across = Vector2(n.dx, n.dy, mWidth);
    box.along = mAxis.getVector();
}

// Works in axis coordinates, so it holds for a box turned to any angle. Inside, the distance from
// the axis less half the width is negative. The comparisons are strict, so with a tolerance of 0 a
// point exactly on an edge does not count.
bool BoxInterface::isNearPoint(const Location2& point, double tolerance) const
{
    const double t = distanceAlongAxis(STARTV, point);
    return -tolerance < t && t < mAxis.getLength() + tolerance && std::fabs(sideOf(point)) - mWidth / 2.0 < tolerance;
}

bool BoxInterface::boundsContainPoint(const Location2& point, double margin) const
{
    // This tests the upright box round the corners, so for a turned rectangle it can accept points
    // that lie outside the shape. It serves as a quick first check.
    BoundingBox box;
    addToBounds(nullptr, box);
    return box.minX - margin <= point.x && point.x <= box.maxX + margin && box.minY - margin <= point.y &&
           point.y <= box.maxY + margin;
}

// --- Reshaping ---------------------------------------------------------------------------------

void BoxInterface::resizeSide(int side, double size)
{
    if (nearlyZero(size)) {
        return;
    }
    const double length = mAxis.getLength();
    switch (side) {
    case 0:
    case 1: {
        // The width is spread evenly about the axis, so the axis has to move by half the change
        // for the opposite side to stay put. Going from width 4 to 6 on the right side moves the
        // axis 1 to the right: the right side moves by 2, the left one not at all.
        const double shift = (size - mWidth) / 2.0 * (side == 0 ? -1.0 : 1.0);
        const Vector2 right = getRightNormal();
        mAxis = pvector(boxOffsetPoint(mAxis.getStart(), right, shift), mAxis.getVector());
        mWidth = size;
        break;
    }
    case 2:
        // At the ends the argument is the wanted length, so only the difference from the present
        // length is passed on.
        mAxis.extendBy(STARTV, size - length);
        break;
    case 3:
        mAxis.extendBy(ENDV, size - length);
        break;
    default:
        break;
    }
}

// Answers 1 after a resize and 0 when the offset is next to nothing or the edge number is out of
// range. Unlike getEdgeBox, it wraps a negative number round just once, so -4 to 3 are accepted.
int32_t BoxInterface::offsetEdge(int32_t edge, double offset, edit*)
{
    if (nearlyZero(offset)) {
        return 0;
    }
    if (edge < 0) {
        edge += 4;
    }
    if (edge < 0 || edge > 3) {
        return 0;
    }
    static constexpr int kSideOfEdge[4] = {0, 3, 1, 2};
    const bool across = edge == 0 || edge == 2;
    const double size = across ? mWidth : mAxis.getLength();
    // The new size never drops below two corner radii, or the rounded corners would overlap: width
    // 10 with radius 2 and an offset of -8 stops at 4, not 2. Without a radius the floor is 0, and
    // resizeSide leaves the box alone for that.
    resizeSide(kSideOfEdge[edge], std::max(2.0 * mCornerRadius, size + offset));
    return 1;
}

void BoxInterface::offsetOutline(double distance)
{
    if ((getFlags() & kFlagA5) != 0) {
        return;
    }
    const Vector2& d = mAxis.getVector();
    // The start moves back by the distance while the length and the width grow by twice as much,
    // so the centre stays: a box of 10 by 4 offset by 1 becomes 12 by 6.
    const Location2 start = boxOffsetPoint(mAxis.getStart(), Vector2(d.dx, d.dy, 1.0), -distance);
    Vector2 vector = d;
    vector.setLength(d.length + 2.0 * distance);
    mAxis = pvector(start, vector);
    // A radius that grows with the box keeps the centres of the corner arcs in place. The value of
    // a skewed box is a shift along the axis and must not change here.
    if (mCornerRadius > 0.0 && (mBoxFlags & kBoxSkewed) == 0) {
        mCornerRadius += distance;
    }
    mWidth += 2.0 * distance;
}

bool BoxInterface::setFromCorners(const Location2& p, const Location2& q)
{
    const double a = std::fabs(p.x - q.x);
    const double b = std::fabs(p.y - q.y);
    // Corners in line with each other span no area, so the box keeps its size and only moves to
    // their middle; false tells the caller so.
    if (!(a > 0.0) || !(b > 0.0)) {
        const Location2 centre((p.x + q.x) / 2.0, (p.y + q.y) / 2.0);
        const Location2 position = getPosition();
        moveBy(Vector2(centre.x - position.x, centre.y - position.y));
        return false;
    }
    const double xmin = std::min(p.x, q.x);
    const double xmax = std::max(p.x, q.x);
    const double ymin = std::min(p.y, q.y);
    const double ymax = std::max(p.y, q.y);
    // The loops run along the axis, so a box that is wider than high gets a level axis. Corners
    // (0,0) and (10,4) give an axis from (0,2) to (10,2) with width 4; every other case takes the
    // upright axis below, here from (5,4) to (5,0) with width 10.
    if ((mBoxFlags & kBoxLoopPattern) != 0 && b < a) {
        setAxisEnd(STARTV, Location2(xmin, ymin + b / 2.0));
        setAxisPoints(mAxis.getStart(), Location2(xmax, ymin + b / 2.0));
        mWidth = b;
        return true;
    }
    const double xm = xmin + a / 2.0;
    setAxisPoints(Location2(xm, ymax), mAxis.getEndPoint(ENDV));
    setAxisPoints(mAxis.getStart(), Location2(xm, ymin));
    mWidth = a;
    return true;
}

void BoxInterface::moveVertex(int corner, const Location2& point)
{
    if (isMetaFile()) {
        const std::array<Location2, 4> c = getCorners();
        if (corner < 0 || corner > 3) {
            return;
        }
        const Location2& opposite = c[size_t((corner + 2) % 4)];
        const double u = opposite.distanceTo(c[size_t(corner)]);
        // A corner that coincides with its opposite would mean dividing by zero in the scale
        // factor.
        if (u == 0.0) {
            return;
        }
        scale(opposite, opposite.distanceTo(point) / u, 0.0);
        return;
    }
    if (corner < 0 || corner > 3) {
        return;
    }
    // A tiny minimum size is used because resizeSide ignores a size of 0, and dragging past the
    // opposite corner would otherwise give a negative one.
    const double least = gRoundUnitsPerInch / 1000.0;
    // The left side runs along the axis, so the length is measured from the end opposite to the
    // dragged corner. Dragging the left-end corner (10,2) of a 10 by 4 box on the x axis to (12,3)
    // gives length 12 and then width 5, with the right-start corner still at (0,-2).
    const pvector side0 = getSide(0);
    const double lengthSize =
        corner == 0 || corner == 3 ? side0.distanceAlong(ENDV, point) : side0.distanceAlong(STARTV, point);
    resizeSide(corner == 0 || corner == 3 ? 2 : 3, std::max(least, lengthSize));
    // The start side is read only now because the resize above may have moved it. It runs from
    // right to left, so a left corner measures its width from the start of this side.
    const pvector side2 = getSide(2);
    const double widthSize =
        corner == 0 || corner == 1 ? side2.distanceAlong(STARTV, point) : side2.distanceAlong(ENDV, point);
    resizeSide(corner == 0 || corner == 1 ? 0 : 1, std::max(least, widthSize));
}

// Despite its name, this sets the corner radius from the dragged point. The edge with the corner's
// number is the one that starts at that corner; a point with a negative sideOf from it gives
// radius 0.
void BoxInterface::dragEdge(int32_t corner, const Location2& point, int32_t)
{
    if (corner < 0 || corner > 3) {
        return;
    }
    const pvector edge = getEdgeBox(corner);
    const Line edgeLine(edge);
    double radius = 0.0;
    if (edgeLine.sideOf(point) >= 0.0) {
        const double e = getCorners()[size_t(corner)].distanceTo(point);
        // On the diagonal, the gap between a square corner and its rounding is (sqrt 2 - 1) times
        // the radius, so a point 1 away from the corner asks for a radius of about 2.414. Half the
        // shorter dimension is the limit.
        radius = std::min(e / (std::sqrt(2.0) - 1.0), std::min(mWidth, mAxis.getLength()) / 2.0);
    }
    setCornerRadius(radius);
}

// --- Transforms -----------------------------------------------------------------------------------

void BoxInterface::move(const Location3& offset)
{
    moveBy(Vector2(offset.x, offset.y));
}

void BoxInterface::moveBy(const Vector2& offset)
{
    mAxis = axisMovedBy(offset);
    mCachedBounds.reset();
}

pvector BoxInterface::axisMovedBy(const Vector2& offset) const
{
    // The offset carries its direction in dx and dy and its size in length, so the two are passed
    // separately. Only the start moves; the axis vector is reused unchanged.
    return pvector(boxOffsetPoint(mAxis.getStart(), Vector2(offset.dx, offset.dy, 1.0), offset.length), mAxis.getVector());
}

void BoxInterface::transform(const ::transform& matrix)
{
    mAxis.transformBy(matrix);
    mCachedBounds.reset();
}

void BoxInterface::scale(const Location2& centre, double sx, double sy)
{
    // The arrow record, the radius and the width take the factor sx alone; sy reaches nothing but
    // the axis.
    if (ArrowRecord* record = getEndRecord()) {
        record->scaleBy(sx);
    }
    mAxis.scaleAbout(centre, sx, sy);
    if (mCornerRadius > 0.0) {
        setCornerRadius(mCornerRadius * sx);
    }
    mWidth *= sx;
    mCachedBounds.reset();
}

void BoxInterface::mirror(const pvector& axis)
{
    // The width lies evenly on both sides of the axis, so for a box without skew mirroring the
    // axis mirrors the whole rectangle.
    mAxis = Line::mirroredSegment(mAxis, axis);
    mCachedBounds.reset();
}

bool BoxInterface::toggle(int16_t)
{
    // Start and end, and with them left and right, change places. The straight corners stay the
    // same set of points, so the cached bounds remain good.
    mAxis.reverse();
    return true;
}

void BoxInterface::update()
{
    CADObject::update();
    mCachedBounds.reset();
}

int32_t BoxInterface::update(int32_t)
{
    // A negative width, such as a negative scale factor leaves behind, would swap the left and
    // right corners.
    mWidth = std::fabs(mWidth);
    update();
    return 0;
}

// --- Hits ---------------------------------------------------------------------------------------------

void BoxInterface::refineHit(FindInfo& info, FindInfoResult& result)
{
    // Distances are positive inside the box. A filled box should be picked anywhere in its inside,
    // not just near an edge, so such a distance is cut down to one below the tolerance.
    if ((info.mMode == 2 || info.mMode == 5) && result.mDistance > 0.0 && isFilled()) {
        result.mDistance = std::min(result.mDistance, info.getToleranceBelow(2));
    }
    if (info.mMode == 5) {
        // In this mode a point close to the box's position is measured to that position and no
        // longer to the edges.
        const double toCentre = info.mPoint.distanceTo(getPosition());
        if (toCentre < info.mTolerance) {
            result.mDistance = toCentre;
        }
    }
}

void BoxInterface::onHitMeasured(FindInfo&, FindInfoResult&) {}

// The distance is set to the largest double even when the point passes the test, so findHit can
// then put in the measured one. Without the pre-test the distance already in the result stays and
// acts as a limit.
bool BoxInterface::rejectByBounds(FindInfo& info, FindInfoResult& result)
{
    if (!info.mBoundsPreTest) {
        return false;
    }
    result.mDistance = DBL_MAX;
    return !boundsContainPoint(info.mPoint, info.mBoundsTolerance);
}

void BoxInterface::findHit(FindInfo& info, FindInfoResult& result)
{
    if (rejectByBounds(info, result)) {
        return;
    }
    result.mSubObject = nullptr;
    const Location2& p = info.mPoint;
    const double length = mAxis.getLength();
    const double s = sideOf(p);
    // c tells how far the point lies beyond the long sides and l how far beyond the ends; both are
    // negative inside.
    const double c = std::fabs(s) - mWidth / 2.0;
    const double t = distanceAlongAxis(STARTV, p);
    const double h = t - length / 2.0;
    const double l = std::fabs(h) - length / 2.0;
    double v = l;
    if (0.0 < t && t < length && c < 0.0 && mWidth != 0.0 && length != 0.0) {
        // Inside, the distance to the ends is scaled by width over length, so that the diagonals
        // decide which edge is picked. In a 10 by 4 box, a point 2 from the start and 0.5 off the
        // axis has c = -1.5 and l = -2, scaled to -0.8: the start side wins, although a long side
        // is nearer.
        v = l * mWidth / length;
    }
    const bool endSide = std::fabs(v) <= std::fabs(c);
    int side = 0;
    if (endSide) {
        side = h < 0.0 ? 2 : 3;
    } else {
        side = s >= 0.0 ? 1 : 0;
    }
    // The part handed out is an edge number in outline order, the reverse of the table in
    // getEdgeBox.
    static constexpr int16_t kEdgeOfSide[4] = {0, 2, 3, 1};
    result.mPart = kEdgeOfSide[side];
    onHitMeasured(info, result);

    double candidate = 0.0;
    // The unscaled distance is reported with its sign turned round, so that it is positive inside
    // and negative outside.
    if (endSide) {
        candidate = c > std::fabs(v) ? -c : -l;
    } else {
        candidate = v > std::fabs(c) ? -l : -c;
    }
    // A hit replaces the earlier distance only when it is nearer. The sign is kept for refineHit.
    if (std::fabs(candidate) < result.mDistance) {
        result.mDistance = candidate;
    }
    if (info.mMode == 3) {
        // In this mode the axis itself can be hit, as part 4, when the point is inside and nearer
        // to the axis than to the chosen edge. In a 10 by 4 box, a point halfway along and 0.5 off
        // the axis is 1.5 from the side, so the axis is taken with distance 0.5.
        if (candidate > 0.0 && candidate > std::fabs(s)) {
            result.mDistance = std::fabs(s);
            result.mPart = 4;
        }
        return;
    }
    refineHit(info, result);
}

bool BoxInterface::hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind)
{
    // A box without a fill pattern is hit on its four edges only, so a pick in its empty middle
    // can go to something else. Each edge is tested as a temporary line.
    if (mFill.getPattern() != 0) {
        return lobject::hitTest(view, pickBox, kind);
    }
    const std::array<Location2, 4> c = getCorners();
    for (size_t i = 0; i < 4; ++i) {
        Line edge(pvector(c[i], c[(i + 1) % 4]));
        if (edge.hitTest(view, pickBox, kind)) {
            return true;
        }
    }
    return false;
}

void BoxInterface::addToBounds(TovelView*, BoundingBox& box) const
{
    // The bounds are worked out on the first request and reused until a change drops them. A
    // change of axis or width that leaves the cache alone would go on showing the old extent.
    if (!mCachedBounds) {
        auto bounds = std::make_unique<BoundingBox>(box.kind);
        for (const Location2& p : straightCorners(mAxis, mWidth)) {
            bounds->extendXY(p);
        }
        bounds->minZ = 0.0;
        bounds->maxZ = 0.0;
        mCachedBounds = std::move(bounds);
    }
    box.extendBox(*mCachedBounds);
}

// --- Drawing ----------------------------------------------------------------------------------------------

void BoxInterface::drawObject(drawingContext& context)
{
    drawFill(context);
    drawOutline(context, true);
}

void BoxInterface::drawFill(drawingContext& context)
{
    if (context.isSingleColorMode()) {
        return;
    }
    const std::vector<Location2> points = getOutlinePoints();
    if (!context.suppressFills()) {
        fillPolygonVectorWithStyle(context, points, mFill);
    }
    // Points 0 and 2, and 1 and 3, are opposite corners only while the outline has four points. A
    // rounded box therefore gets no diagonals.
    if (points.size() == 4 && (mBoxFlags & kBoxDiagonals) != 0) {
        context.drawLine(points[0], points[2]);
        context.drawLine(points[1], points[3]);
    }
}

void BoxInterface::drawOutline(drawingContext& context, bool highlight)
{
    std::vector<Location2> points = getOutlinePoints();
    if (points.empty()) {
        return;
    }
    // Repeating the first point closes the ring, so the loop below also draws the last edge.
    points.push_back(points.front());
    if (highlight && context.isSingleColorMode()) {
        // A selected box is shaded in the selection colour, light enough to
        // leave its neighbours and the drawing under it in sight.
        const rgbColor colour = getPrefMgr().getColor(kPrefSelectionHighlightColor);
        context.fillPolygonSolid(points, colour, colour);
    }
    // The shading above does not depend on this flag: a selected box without a border is still
    // shaded.
    if ((mBoxFlags & kBoxShowOutline) != 0) {
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            context.drawLine(points[i], points[i + 1]);
        }
    }
}

void BoxInterface::drawLoopPattern(drawingContext& context)
{
    if (context.isSingleColorMode()) {
        return;
    }
    const double width = mWidth;
    const double length = mAxis.getLength();
    const double margin = width / 40.0;
    // Eight loops are enough for a short box; a longer one gets a multiple of eight that grows
    // with its proportions. The width test also keeps a box without width from dividing by zero.
    int n = 8;
    if (width > 0.01 && length / width > 2.0) {
        n = 8 * int(std::nearbyint(0.6 * length / width));
    }
    // The loops follow each other at 1.5 radii and the last one is two radii long, so n loops
    // cover (1.5 n + 0.5) radii, which must equal the length less both margins. For width 40 and
    // length 100 the margin is 1 and n is 16, so r = 98 / 24.5 = 4.
    const double r = (length - 2.0 * margin) / (2.0 * n - 0.5 * (n - 1));
    const std::array<Location2, 4> c = getCorners();
    const Vector2 u = getRightNormal();
    const Vector2& axis = mAxis.getVector();
    const Vector2 d(axis.dx, axis.dy, 1.0);
    // p lies near the left side and q near the right, each a radius and a margin inwards; even
    // loops hang on p and odd ones on q.
    const Location2 p = boxOffsetPoint(boxOffsetPoint(c[0], u, r + margin), d, margin);
    const Location2 q = boxOffsetPoint(boxOffsetPoint(c[3], u, -(r + margin)), d, margin);
    Location2 previousEnd;
    for (int i = 0; i < n; ++i) {
        const Location2& base = i % 2 == 0 ? p : q;
        const Location2 centre = boxOffsetPoint(base, d, r * (1.5 * i + 1.0));
        const Location2 from = boxOffsetPoint(base, d, r * (1.5 * i));
        const Location2 to = boxOffsetPoint(base, d, r * (1.5 * i + 2.0));
        context.drawArc(centre, r, from, to, i % 2 == 0);
        // The link between two loops is drawn only when there is room between the two rows. It
        // runs back by half a radius, because each loop starts before the previous one ends.
        if (i > 0 && width - 2.0 * r - margin > 0.01) {
            context.drawLine(previousEnd, from);
        }
        previousEnd = to;
    }
}

void BoxInterface::addEndPointSnapTargets(SnapTargetList& targets) const
{
    const std::array<Location2, 4> corners = getCorners();
    cad_snap::addEndPointTargets(targets, {corners[0], corners[1], corners[2], corners[3]});
}

void BoxInterface::getIntersections(SnapObject& other, const ::transform& toPlan, std::vector<Location2>& points)
{
    intersectThroughOther(other, toPlan, points);
}

void BoxInterface::getIntersectionsWith(lobject& object, const ::transform&, std::vector<Location2>& points)
{
    // Just lines are handled here; any other object adds no points.
    if (const auto* line = dynamic_cast<const Line*>(&object)) {
        line->appendIntersections(*this, points);
    }
}

// True means that result holds the snapped point. Kinds 0 and 1 merely add an extension at the
// first matching corner, axis end or side midpoint and answer false, so a caller must look at the
// list as well.
bool BoxInterface::getSnapGeometry(int32_t kind, const Location2& point, double tolerance,
                                   SnapExtensionList& extensions, Location2& result) const
{
    const double angle = mAxis.getVector().getAngleDegrees();
    auto near = [&](const Location2& p) { return point.distanceTo(p) < tolerance; };
    switch (kind) {
    case 0: {
        const std::array<Location2, 4> c = getCorners();
        for (const Location2& corner : {c[3], c[0], c[2], c[1]}) {
            if (near(corner)) {
                cad_snap::addExtension(extensions, corner, 15, 15, angle, 8, 8);
                return false;
            }
        }
        return false;
    }
    case 1: {
        const Location2 ends[2] = {mAxis.getStart(), mAxis.getEndPoint(ENDV)};
        for (const Location2& p : ends) {
            if (near(p)) {
                cad_snap::addExtension(extensions, p, 16, 16, angle, 12, 9);
                return false;
            }
        }
        for (const Location2& p : {getSide(1).getMidPoint(), getSide(0).getMidPoint()}) {
            if (near(p)) {
                cad_snap::addExtension(extensions, p, 16, 16, angle, 9, 12);
                return false;
            }
        }
        return false;
    }
    case 2:
        if (near(getPosition())) {
            result = getPosition();
            return true;
        }
        return false;
    case 17: {
        const double s = sideOf(point);
        const double t = distanceAlongAxis(STARTV, point);
        const double length = mAxis.getLength();
        // The point has to be near one of the long sides, and along the axis it may overshoot the
        // ends by the tolerance; clamping then puts it on the corner.
        if (std::fabs(std::fabs(s) - mWidth / 2.0) < tolerance && -tolerance < t && t < length + tolerance) {
            const pvector side = getSide(s >= 0.0 ? 1 : 0);
            const double along = std::clamp(t, 0.0, length);
            // The right side runs against the axis, so a distance counted from the start of the
            // axis has to be measured from that side's end.
            result = s >= 0.0 ? side.getPointAlong(along, ENDV) : side.getPointAlong(along, STARTV);
            return true;
        }
        // The start and end sides are tried only for points within the width plus the tolerance,
        // and after the long sides, which win near a corner.
        if (std::fabs(s) < mWidth / 2.0 + tolerance) {
            for (const int sideNumber : {2, 3}) {
                const pvector side = getSide(sideNumber);
                const Line line(side);
                if (std::fabs(line.sideOf(point)) < tolerance) {
                    const double along = std::clamp(side.distanceAlong(STARTV, point), 0.0, side.getLength());
                    result = side.getPointAlong(along, STARTV);
                    return true;
                }
            }
        }
        return false;
    }
    default:
        return false;
    }
}

void BoxInterface::getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks)
{
    const Vector2& axis = mAxis.getVector();
    const Vector2& along = line.getBaseSegment().getVector();
    // A box along the dimension line offers mark 2, one across it mark 1; at a slant neither is
    // offered. getDimensionPoint turns these numbers back into points, so both methods must keep
    // the same numbering.
    if (axis.isParallelTo(along, 0.0001)) {
        marks.push_back(dimenLine::makeMark(this, 2));
    } else if (axis.isPerpendicularTo(along, 0.0001)) {
        marks.push_back(dimenLine::makeMark(this, 1));
    }
    // Each side gives two marks, 4 to 7 and 104 to 107, so the side number can be got back by
    // subtracting 4 or 104.
    for (int16_t side = 0; side < 4; ++side) {
        marks.push_back(dimenLine::makeMark(this, int16_t(4 + side)));
        marks.push_back(dimenLine::makeMark(this, int16_t(104 + side)));
    }
}

Location2 BoxInterface::getDimensionPoint(int16_t kind) const
{
    if (kind == 1) {
        return mAxis.getStart();
    }
    if (kind == 2) {
        return getSide(0).getMidPoint();
    }
    // Both marks of a side answer the same point, its start: 6 and 106 both stand for side 2 and
    // give the right-start corner. A number that fits no case falls back to the position.
    if (kind >= 4 && kind <= 7) {
        return getSide(kind - 4).getStart();
    }
    if (kind >= 104 && kind <= 107) {
        return getSide(kind - 104).getStart();
    }
    return getPosition();
}

void BoxInterface::addDimensionPoints(dimenLine& line, TovelView& view)
{
    const uint32_t flags = dimenLine::getViewDimensionFlags(view);
    if (flags == 0) {
        return;
    }
    const bool endMarks = (flags & dimenLine::kEndMarksOption) != 0;
    // In a picture with this flag set, a box of kind 68 is dimensioned by its axis: the left side
    // is left out and the right side's turn offers the axis instead, under the marks 4 and 104
    // that otherwise belong to the left side.
    const bool framingAxes = which() == 68 && getPicture() != nullptr &&
                             (getPicture()->getFlags() & kPictureFramingAxes) != 0;
    for (const int16_t side : {1, 2, 0, 3}) {
        if (framingAxes && side == 0) {
            continue;
        }
        if (framingAxes && side == 1) {
            line.offerEdge(view, *this, mAxis, 4, 104, endMarks);
            continue;
        }
        line.offerEdge(view, *this, getSide(side), int16_t(4 + side), int16_t(104 + side), endMarks);
    }
}

void BoxInterface::drawDimensionEditFeedback(edit& controller)
{
    drawEditFeedbackForPlan(controller);
}

Vector2 BoxInterface::getEditedLineVector(const edit& controller) const
{
    return getEditedLine(controller).getReversed().getVector();
}

// Undoes the numbering of the dimension marks: 6 and 106 both give side 2, while the marks 1 and 2
// give 4, which is no side. Other values below 4 would come out negative and must not be passed.
int BoxInterface::mapHandleKind(int feature)
{
    if (feature == 1 || feature == 2) {
        return 4;
    }
    if (feature >= 4 && feature <= 103) {
        return feature - 4;
    }
    return feature - 104;
}

// The same mapping as the table in findHit, from side to edge in outline order. Every number other
// than 0, 1 and 3 is taken as the start side.
int BoxInterface::edgeIndexOfKind(int side)
{
    switch (side) {
    case 0:
        return 0;
    case 1:
        return 2;
    case 3:
        return 1;
    default:
        return 3;
    }
}

// --- Persistence -------------------------------------------------------------------------------------------

void BoxInterface::readLegacyBox(baseIOStream& stream)
{
    mAxis.read(stream);
}

baseIOStream& BoxInterface::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    CADObject::read(stream);
    // Older streams hold no axis at this place, so it stays as it was; readLegacyBox reads an axis
    // by itself.
    if (version >= kVersionCadGeometryAfter) {
        mAxis.read(stream);
    }
    mWidth = stream.readDouble();
    mCornerRadius = version >= kVersionBoxRadiusDouble ? stream.readDouble() : double(stream.readFloat());
    if (version >= kVersionBoxFlagByte) {
        const uint8_t b = stream.readUInt8();
        // The flag byte has three layouts. The oldest keeps two of the object's general flags in
        // bits 0x08 and 0x10 and the fourth box flag in 0x20; the next uses the low four bits as
        // they are, the newest the low five. Bits outside the mask keep their present value, so
        // the outline flag survives reading a stream that does not have it.
        if (version < kVersionBoxFlagsDirect) {
            mBoxFlags = uint8_t((mBoxFlags & 0xF0) | (b & 0x07) | ((b & 0x20) != 0 ? kBoxLegacyFlag3 : 0));
            setFlag4((b & 0x08) != 0);
            setFlag5((b & 0x10) != 0);
        } else if (version < kVersionBoxOutlineFlag) {
            mBoxFlags = uint8_t((mBoxFlags & 0xF0) | (b & 0x0F));
        } else {
            mBoxFlags = uint8_t((mBoxFlags & 0xE0) | (b & 0x1F));
        }
    }
    // For these streams the bit comes from the older flag word and overrides whatever the byte
    // above gave.
    if (version < kVersionCadFlagByteB) {
        const bool legacy3 = (stream.legacyWords().cadFlagWord & 0x10) != 0;
        mBoxFlags = legacy3 ? uint8_t(mBoxFlags | kBoxLegacyFlag3) : uint8_t(mBoxFlags & ~kBoxLegacyFlag3);
    }
    if (version < kVersionBoxFillRecord) {
        const int16_t first = stream.readInt16();
        const int16_t second = stream.readInt16();
        mFill.setAngle(first);
        mFill.setSpacing(second);
    }
    if (version < kVersionBoxFlagByte) {
        // The whole word is also kept with the stream. The three shape flags are cleared first, so
        // that a reused box does not hold on to old ones.
        const uint16_t w = stream.readUInt16();
        stream.legacyWords().boxFlagWord = w;
        uint8_t flags = uint8_t(mBoxFlags & ~(kBoxLoopPattern | kBoxDiagonals | kBoxSkewed));
        flags |= (w & 0x0002) != 0 ? kBoxLoopPattern : 0;
        flags |= (w & 0x0004) != 0 ? kBoxDiagonals : 0;
        flags |= (w & 0x0010) != 0 ? kBoxSkewed : 0;
        mBoxFlags = flags;
        setFillFlag0((w & 0x0020) != 0);
        // Any one of the three bits in 0x0700 is enough to set this flag.
        setFlag4((w & 0x0700) != 0);
        setFlag5((w & 0x0800) != 0);
    }
    // Before the fill record existed, its parts stood one by one in the stream, with pattern and
    // colour in narrower forms in early versions. These reads have to keep their order, and the
    // method returns early because no record follows.
    if (version < kVersionBoxFillRecord) {
        mFill.setPattern(version >= kVersionCadAttributesWide ? stream.readInt16() : int16_t(stream.readUInt8()));
        byLayerColor colour;
        if (version >= kVersionCadColorSetting) {
            colour.read(stream);
        } else {
            colour.setFromColorIndex(stream.readUInt8(), false);
        }
        mFill.setColor(colour);
        // Streams without the flag byte gave this setting in the flag word above, and they have no
        // extra byte here.
        if (version >= kVersionBoxFlagByte) {
            setFillFlag0((stream.readUInt8() & 0x01) != 0);
        }
        mCachedBounds.reset();
        return stream;
    }
    mFill.read(stream);
    mCachedBounds.reset();
    return stream;
}

// Sizes are compared exactly, without a tolerance. Only flags that are written count, and the
// cached bounds play no part, so two boxes that differ just in passing state are the same.
bool BoxInterface::isSameBoxPart(const lobject& other) const
{
    const auto* theirs = dynamic_cast<const BoxInterface*>(&other);
    return theirs != nullptr && isSameCadPart(other) && isSameLine(mAxis, theirs->mAxis) &&
           mWidth == theirs->mWidth && mCornerRadius == theirs->mCornerRadius &&
           (mBoxFlags & kStoredBoxFlags) == (theirs->mBoxFlags & kStoredBoxFlags) && mFill == theirs->mFill;
}

baseIOStream& BoxInterface::write(baseIOStream& stream)
{
    // The order has to match the newest path through read. Flags outside the stored set are masked
    // off and do not reach the stream.
    CADObject::write(stream);
    mAxis.write(stream);
    stream.writeDouble(mWidth);
    stream.writeDouble(mCornerRadius);
    stream.writeUInt8(uint8_t(mBoxFlags & kStoredBoxFlags));
    mFill.write(stream);
    return stream;
}

// --- box2 ---------------------------------------------------------------------------------------------------------

std::array<Location2, 4> box2::getCorners() const
{
    return straightCorners(mAxis, mWidth);
}

// Answers false and leaves distance alone when the point is out of reach; a negative tolerance
// counts as 0. Inside, the distance is 0. Beyond a corner it is the larger of the two overshoots,
// not the straight distance: 3 beside and 1 past the end gives 3.
bool box2::hitDistance(const Location2& point, double tolerance, double& distance) const
{
    tolerance = std::max(tolerance, 0.0);
    const Location2& s = mAxis.getStart();
    const Vector2& d = mAxis.getVector();
    const double e = std::fabs((s.y - point.y) * d.dx - (s.x - point.x) * d.dy);
    const double f = mAxis.distanceAlong(STARTV, point);
    const double length = mAxis.getLength();
    if (!(tolerance + mWidth / 2.0 > e) || !(-tolerance < f && f < length + tolerance)) {
        return false;
    }
    const double beyond = f < 0.0 ? -f : (f > length ? f - length : 0.0);
    distance = std::max(std::max(0.0, e - mWidth / 2.0), beyond);
    return true;
}

pvector box2::getSide(int side) const
{
    return sideOfCorners(getCorners(), side);
}

// Here amount is the change and not the new size, unlike in BoxInterface::resizeSide. An amount of
// 2 on side 1 moves the axis 1 to the right and widens the box by 2, so the left side stays. Other
// side numbers do nothing.
void box2::resizeSide(int side, double amount)
{
    if (side == 2) {
        mAxis.extendBy(STARTV, amount);
    } else if (side == 3) {
        mAxis.extendBy(ENDV, amount);
    } else if (side == 0 || side == 1) {
        const Vector2& d = mAxis.getVector();
        const Vector2 right(d.dy, -d.dx, 1.0);
        mAxis = pvector(boxOffsetPoint(mAxis.getStart(), right, (side == 0 ? -0.5 : 0.5) * amount), d);
        mWidth += amount;
    }
}

void box2::drawObject(drawingContext& context)
{
    const std::array<Location2, 4> c = getCorners();
    for (size_t i = 0; i < 4; ++i) {
        context.drawLine(c[i], c[(i + 1) % 4]);
    }
}

void box2::addToBounds(TovelView*, BoundingBox& box) const
{
    for (const Location2& p : getCorners()) {
        box.extendXY(p);
    }
    // The rectangle is flat, so the height range only has to take in 0.
    box.minZ = std::min(box.minZ, 0.0);
    box.maxZ = std::max(box.maxZ, 0.0);
}

void box2::setStart(const Location2& start)
{
    mAxis = pvector(start, mAxis.getVector());
}

// The whole vector is replaced, so its length becomes the new length of the box; the start stays.
void box2::setDirection(const Vector2& direction)
{
    mAxis = pvector(mAxis.getStart(), direction);
}

// --- Free functions ---------------------------------------------------------------------------------------------

bool isBoxInterfaceType(int type)
{
    // Membership goes by this list alone, so a new kind of box has to be entered here to be
    // recognised.
    static constexpr int kTypes[] = {25,  33,  34,  35,  36,  38,  39,  41,  42,  46,  47,  48,  49,
                                     50,  53,  56,  64,  68,  75,  95,  97,  108, 109, 110, 119, 196,
                                     197, 202, 203, 205, 209, 254, 255, 260, 261, 263, 269, 271, 273,
                                     277, 287, 290, 296, 297};
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

bool isSimpleBoxType(int type)
{
    // Each of these kinds is in the larger table as well.
    static constexpr int kTypes[] = {25, 33, 38, 39, 64, 68, 75, 110};
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

// The edges may come in either order, since they are sorted first, and points exactly on an edge
// count as inside.
bool rectContainsPoint(double left, double top, double right, double bottom, const Location2& point)
{
    if (top < bottom) {
        std::swap(top, bottom);
    }
    if (right < left) {
        std::swap(left, right);
    }
    return left <= point.x && point.x <= right && bottom <= point.y && point.y <= top;
}

void insetRect(double& left, double& top, double& right, double& bottom, double dx, double dy)
{
    // The signs make the inset go inwards whichever way the rectangle is given: left 10 and right
    // 0 with dx 1 become 9 and 1. Nothing stops an inset of more than half the size from turning
    // the edges past each other.
    const double sx = right >= left ? 1.0 : -1.0;
    const double sy = top >= bottom ? 1.0 : -1.0;
    left += sx * dx;
    right -= sx * dx;
    top -= sy * dy;
    bottom += sy * dy;
}

Location2 pointToward(const Location2& from, const Location2& to, double distance)
{
    // The distance from `from` is set by the argument alone, however far away `to` is: from (0,0)
    // towards (6,8) a distance of 5 gives (3,4).
    const Vector2 unit(to.x - from.x, to.y - from.y);
    return boxOffsetPoint(from, Vector2(unit.dx, unit.dy, 1.0), distance);
}

// Compares the axis direction with the given one turned a quarter turn either way, component by
// component, so direction must have unit components in dx and dy.
bool isAxisPerpendicularTo(const BoxInterface& box, const Vector2& direction, double tolerance)
{
    const Vector2& d = box.getAxis().getVector();
    return (std::fabs(d.dx + direction.dy) < tolerance && std::fabs(d.dy - direction.dx) < tolerance) ||
           (std::fabs(d.dx - direction.dy) < tolerance && std::fabs(d.dy + direction.dx) < tolerance);
}

bool isBoxInterfaceType(int16_t type)
{
    // The kinds an object answers go by the table above: metafile boxes and
    // ellipses are boxes the edit framework does not treat as such.
    return isBoxInterfaceType(static_cast<int>(type));
}

namespace {

// The box's four edges in outline order, as a closed polyline.
std::unique_ptr<polyLineS2> closedOutline(const BoxInterface& box)
{
    // getEdgeBox gives the sides between the plain corners, so this outline has sharp corners even
    // for a rounded box. toPolyLine adds the rounding afterwards.
    auto outline = std::make_unique<polyLineS2>();
    for (int32_t edge = 0; edge < 4; ++edge) {
        outline->appendEdge(new Line(box.getEdgeBox(edge)));
    }
    return outline;
}

} // namespace

polyLineS2* BoxInterface::toPolyLine() const
{
    std::unique_ptr<polyLineS2> outline = closedOutline(*this);
    // A skewed box's offset is no radius: its outline has sharp corners.
    if (mCornerRadius != 0.0 && (mBoxFlags & kBoxSkewed) == 0) {
        // The corners in outline order, from the one after edge 0; each is
        // found by the edge it starts, whatever the fillets before it put in.
        const std::vector<Line*> edges = outline->getEdges();
        for (const size_t edge : {1, 2, 3, 0}) {
            filletCorner(*edges[edge], mCornerRadius);
        }
    }
    // The polyline is released to the caller, who has to delete it.
    return outline.release();
}

void BoxInterface::getNearestEdge(NearestEdgeRecord& record)
{
    // Runs the ordinary hit test for the record's point on this box alone and keeps only the part
    // number, not the distance.
    FindInfo info(intersectionPickTolerance());
    info.mPoint = record.point;
    info.mPlan = getBasePlanPtr();
    FindInfoResult result(this);
    findHit(info, result);
    record.edge = result.mPart;
}

void BoxInterface::addIntersectionPoints(const Line& line, std::vector<Location2>& points) const
{
    line.appendIntersections(*this, points);
}

polyLine* BoxInterface::getOutlinePolyLine(polyLine*& holder, int32_t index)
{
    std::unique_ptr<polyLineS2> outline;
    // -1 stands for the whole outline here and does not wrap to the last edge as it does in
    // getEdgeBox. Any other index gives that one edge as an open polyline.
    if (index == -1) {
        outline = closedOutline(*this);
    } else {
        outline = std::make_unique<polyLineS2>();
        outline->appendEdge(new Line(getEdgeBox(index)));
        outline->setClosed(false);
    }
    // The previous polyline goes only once the new one is complete. The returned pointer is the
    // holder's own, so the caller must not delete it separately.
    delete holder;
    holder = outline.release();
    return holder;
}
