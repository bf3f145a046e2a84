// The oval of four circular arcs inscribed in a box.
#include "cad/oval.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "cad/CadSnapping.h"
#include "cad/FillPainter.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "document/baseIOStream.h"
#include "draw/drawingContext.h"
#include "foundation/Location3.h"
#include "foundation/transform.h"
#include "model/FindInfo.h"

namespace {

// An oval is held as its box plus three derived values: the end radius, the side radius and the
// one junction where the start arc meets the left side arc. The arc centres and the other three
// junctions are worked out from these on demand, so drawing, hit testing and snapping share one
// geometry. Resizing and setting from corners rebuild the values from the box, while moves,
// offsets and mirrors carry them along with it. Stored ovals bring their values from the stream
// and are not rebuilt.
constexpr double kOvalPi = 3.141592653589793;
// Radii below this make no oval.
constexpr double kSmallestRadius = 0.001;

double crossOf(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// Where the line through p along (dx, dy) meets the line through q along
// (ex, ey); false for parallel lines.
bool lineCrossing(const Location2& p, double dx, double dy, const Location2& q, double ex, double ey, Location2& at)
{
    // The cross product of the directions is zero when they are parallel, and then the caller's
    // point stays untouched. From (0, 0) along (1, 0) to a line through (3, -2) along (0, 1), det
    // is 1 and t is 3, giving (3, 0).
    const double det = crossOf(dx, dy, ex, ey);
    if (det == 0.0) {
        return false;
    }
    const double t = crossOf(q.x - p.x, q.y - p.y, ex, ey) / det;
    at = Location2(p.x + dx * t, p.y + dy * t);
    return true;
}

Location2 reflectThrough(const Location2& centre, const Location2& p)
{
    return {2.0 * centre.x - p.x, 2.0 * centre.y - p.y};
}

double angleFrom(const Location2& centre, const Location2& p)
{
    return Vector2(p.x - centre.x, p.y - centre.y).getAngleDegrees();
}

// Is v within the range from a to b, widened at both ends by the smaller of
// the tolerance and half the range's length?
bool withinRange(double v, double a, double b, double tolerance)
{
    // The ends may come in either order. Capping the widening keeps a short range from swallowing
    // its surroundings: 0 to 1 with tolerance 5 accepts -0.5 to 1.5, and an empty range is not
    // widened.
    const double low = std::fmin(a, b);
    const double high = std::fmax(a, b);
    const double widen = std::fmin(tolerance, (high - low) / 2.0);
    return v >= low - widen && v <= high + widen;
}

struct OvalArc {
    Location2 centre;
    double radius;
    Location2 from;
    Location2 to;
};

} // namespace

// Finds two arcs that leave the segment starts along the segments and meet with a common tangent
// parallel to the chord between the starts. With starts (2, 1) and (0, 0) and directions (-1, 0)
// and (0, 1), the start-left quarter of a 4 by 2 box, the junction is about (0.382, 0.618) and the
// radii are 3.618 and 0.691.
bool oval::fourCentreConstruction(const pvector& first, const pvector& second, Location2& junction,
                                  double& firstRadius, double& secondRadius)
{
    const pvector* a = &first;
    const pvector* b = &second;
    double lx = second.getStart().x - first.getStart().x;
    double ly = second.getStart().y - first.getStart().y;
    const double length = std::hypot(lx, ly);
    // Coinciding starts give no chord direction, and the division below would fail.
    if (length == 0.0) {
        return false;
    }
    lx /= length;
    ly /= length;
    const auto direction = [](const pvector* segment) { return segment->getVector(); };
    double m = -crossOf(lx, ly, direction(a).dx, direction(a).dy);
    double s = -crossOf(lx, ly, direction(b).dx, direction(b).dy);
    if (m < 0.0) {
        std::swap(a, b);
        lx = -lx;
        ly = -ly;
        const double oldM = m;
        m = -s;
        s = -oldM;
    }
    // Here the limit is compared with sines, not lengths, so it bounds the box's proportions. A
    // box 4000 long and 2 wide has a sine of about 0.0005 and is refused, whatever its scale.
    if (m < kSmallestRadius || s < kSmallestRadius) {
        return false;
    }
    const Vector2& d1 = direction(a);
    const Vector2& d2 = direction(b);
    const double along1 = lx * d1.dx + ly * d1.dy;
    const double along2 = lx * d2.dx + ly * d2.dy;
    // f is the tangent length from the first start to h and again from h to the junction k. The
    // two must be equal for one circle to touch both lines. In the 4 by 2 case f is about 0.854,
    // so h is (1.146, 1).
    const double f = length / (1.0 / s + 1.0 / m + along1 / m - along2 / s) / m;
    const Location2 h(a->getStart().x + f * d1.dx, a->getStart().y + f * d1.dy);
    const Location2 k(h.x + f * lx, h.y + f * ly);
    // The normal at the junction: across the chord direction.
    const double nx = -ly;
    const double ny = lx;
    Location2 c1;
    Location2 c2;
    // Both centres are sought on the same normal through k, which is what makes the arcs meet
    // without a kink. Each also lies on the line across its own segment's start, so its arc
    // touches the box side there.
    if (!lineCrossing(k, nx, ny, a->getStart(), -d1.dy, d1.dx, c1) ||
        !lineCrossing(k, nx, ny, b->getStart(), -d2.dy, d2.dx, c2)) {
        return false;
    }
    junction = k;
    firstRadius = k.distanceTo(c1);
    secondRadius = k.distanceTo(c2);
    return true;
}

// Builds the quarter from the middle of the left side towards the start corner and from the axis
// start towards the same corner. Needs the final axis and width, so callers change the box first.
bool oval::computeArcs()
{
    const Vector2 u = axisUnit();
    const Vector2 n = leftUnit();
    const double length = getLength();
    const Location2 s = axisStart();
    const Location2 corner(s.x + n.dx * mWidth / 2.0, s.y + n.dy * mWidth / 2.0);
    const Location2 sideMiddle(corner.x + u.dx * length / 2.0, corner.y + u.dy * length / 2.0);
    const pvector halfSide(sideMiddle, Vector2(-u.dx, -u.dy, length / 2.0));
    const pvector halfEnd(s, Vector2(n.dx * mWidth / 2.0, n.dy * mWidth / 2.0));
    Location2 junction;
    double sideRadius = 0.0;
    double endRadius = 0.0;
    if (!fourCentreConstruction(halfSide, halfEnd, junction, sideRadius, endRadius)) {
        // Zero radii mark a box without an oval; reading accepts them for that reason.
        mEndRadius = 0.0;
        mSideRadius = 0.0;
        return false;
    }
    mSideRadius = sideRadius;
    mEndRadius = endRadius;
    mJunctionPoint = junction;
    return true;
}

// The end arc touches the box at the axis start, so its centre lies one end radius inwards on the
// axis.
Location2 oval::startEndCentre() const
{
    return boxPoint(mEndRadius, 0.0);
}

Location2 oval::farEndCentre() const
{
    return reflectThrough(centre(), startEndCentre());
}

// The offset turns negative when the radius exceeds half the width, putting the centre across the
// axis. In the 4 by 2 box it is 1 - 3.618 = -2.618.
Location2 oval::leftSideCentre() const
{
    return boxPoint(getLength() / 2.0, mWidth / 2.0 - mSideRadius);
}

Location2 oval::rightSideCentre() const
{
    return boxPoint(getLength() / 2.0, -(mWidth / 2.0 - mSideRadius));
}

// The order runs counter-clockwise around the outline, so entries 0 and 1 bound the start arc, 1
// and 2 the right side, 2 and 3 the far end, 3 and 0 the left side. Outline and drawing index it
// that way.
std::array<Location2, 4> oval::getJunctions() const
{
    const Location2 o = centre();
    const Location2 k = mJunctionPoint;
    const Location2 kRight = mirrorPointAcrossAxis(k);
    return {k, kRight, reflectThrough(o, k), reflectThrough(o, kRight)};
}

void oval::resizeSide(int side, double size)
{
    BoxInterface::resizeSide(side, size);
    computeArcs();
}

// The answer is that of the box; a box too thin for arcs does not change it.
bool oval::setFromCorners(const Location2& p, const Location2& q)
{
    const bool result = BoxInterface::setFromCorners(p, q);
    computeArcs();
    return result;
}

void oval::offsetOutline(double distance)
{
    // Both radii are tested before anything changes, so a refused offset leaves box and arcs
    // consistent. With an end radius of 0.691, a distance of -0.7 does nothing.
    if (mEndRadius + distance < kSmallestRadius || mSideRadius + distance < kSmallestRadius) {
        return;
    }
    // The centre must be taken before the box and the radius change, since it is computed from
    // both. Both arc centres lie on the line through the junction, so shifting the junction along
    // that line keeps it on both arcs.
    const Location2 cs = startEndCentre();
    const Vector2 outward(cs, mJunctionPoint);
    mJunctionPoint = Location2(mJunctionPoint.x + outward.dx * distance, mJunctionPoint.y + outward.dy * distance);
    BoxInterface::offsetOutline(distance);
    mEndRadius += distance;
    mSideRadius += distance;
}

void oval::move(const Location3& offset)
{
    BoxInterface::move(offset);
    mJunctionPoint = Location2(mJunctionPoint.x + offset.x, mJunctionPoint.y + offset.y);
}

void oval::moveBy(const Vector2& offset)
{
    BoxInterface::moveBy(offset);
    mJunctionPoint += offset;
}

void oval::transform(const ::transform& matrix)
{
    BoxInterface::transform(matrix);
    mJunctionPoint = matrix.mapPoint(mJunctionPoint);
}

void oval::scale(const Location2& centreAt, double sx, double sy)
{
    BoxInterface::scale(centreAt, sx, sy);
    mJunctionPoint.scaleAbout(centreAt, sx, sy);
    mEndRadius *= sx;
    mSideRadius *= sx;
}

void oval::mirror(const pvector& axis)
{
    BoxInterface::mirror(axis);
    // Mirroring reverses left and right, so the mirrored point lies on the right of the mirrored
    // axis. The box must already be mirrored, because the second reflection uses its axis.
    // Mirrored in its own axis, a junction at height 0.618 goes to -0.618 and back.
    mJunctionPoint.mirrorAcross(axis);
    // Back to the start-left junction of the mirrored box.
    mJunctionPoint = mirrorPointAcrossAxis(mJunctionPoint);
}

// The radius to a tangent point stands across the direction, so the task is to choose the arcs
// that this radius meets. Each pair is symmetric about the centre, start before far end or left
// before right.
std::array<Location2, 2> oval::getTangentPoints(const Vector2& direction) const
{
    const Vector2 u = axisUnit();
    const Vector2 n = leftUnit();
    const Location2 cs = startEndCentre();
    const double c = std::fabs(u.dx * direction.dx + u.dy * direction.dy);
    const Vector2 toJunction(cs, mJunctionPoint);
    const double e = crossOf(u.dx, u.dy, toJunction.dx, toJunction.dy);
    double rx = -direction.dy;
    double ry = direction.dx;
    // c is how far the wanted radius leans sideways, and e the same for the radius to the
    // junction. A smaller c falls on the end arcs. In the 4 by 2 box e is about 0.894: a direction
    // across the axis has c = 0 and gives the axis ends, one along it has c = 1 and gives the side
    // middles.
    if (std::fabs(e) > c) {
        if (rx * u.dx + ry * u.dy < 0.0) {
            rx = -rx;
            ry = -ry;
        }
        const Location2 ce = farEndCentre();
        return {Location2(cs.x - rx * mEndRadius, cs.y - ry * mEndRadius),
                Location2(ce.x + rx * mEndRadius, ce.y + ry * mEndRadius)};
    }
    if (rx * n.dx + ry * n.dy < 0.0) {
        rx = -rx;
        ry = -ry;
    }
    const Location2 jl = leftSideCentre();
    const Location2 jr = rightSideCentre();
    return {Location2(jl.x + rx * mSideRadius, jl.y + ry * mSideRadius),
            Location2(jr.x - rx * mSideRadius, jr.y - ry * mSideRadius)};
}

polyLine* oval::getOutlinePolyLine(polyLine*& holder, int32_t)
{
    const std::array<Location2, 4> j = getJunctions();
    const OvalArc arcs[4] = {{startEndCentre(), mEndRadius, j[0], j[1]},
                             {rightSideCentre(), mSideRadius, j[1], j[2]},
                             {farEndCentre(), mEndRadius, j[2], j[3]},
                             {leftSideCentre(), mSideRadius, j[3], j[0]}};
    auto outline = std::make_unique<polyLineS2>();
    for (const OvalArc& arc : arcs) {
        // These arcs take radians, while angleFrom gives degrees.
        outline->appendEdge(new cirArc(arc.centre, arc.radius, angleFrom(arc.centre, arc.from) * kOvalPi / 180.0,
                                       angleFrom(arc.centre, arc.to) * kOvalPi / 180.0, false));
    }
    outline->setClosed(true);
    return handOver(holder, std::move(outline));
}

void oval::drawObject(drawingContext& context)
{
    const std::array<Location2, 4> j = getJunctions();
    const Location2 cs = startEndCentre();
    const Location2 ce = farEndCentre();
    const Location2 jl = leftSideCentre();
    const Location2 jr = rightSideCentre();
    // The fill comes before the arcs so that the outline is drawn over it.
    if (!context.isSingleColorMode() && !context.suppressFills() && getFill().getPattern() != 0) {
        const OvalArc arcs[4] = {{cs, mEndRadius, j[0], j[1]},
                                 {jr, mSideRadius, j[1], j[2]},
                                 {ce, mEndRadius, j[2], j[3]},
                                 {jl, mSideRadius, j[3], j[0]}};
        std::vector<Location2> polygon;
        polygon.reserve(100);
        for (const OvalArc& arc : arcs) {
            std::vector<Location2> points;
            // Unlike the polyline's arcs, this call takes its angles in degrees.
            context.arcToPoints(arc.centre, arc.radius, angleFrom(arc.centre, arc.from), angleFrom(arc.centre, arc.to),
                                &points);
            // Consecutive arcs share their junction.
            polygon.insert(polygon.end(), points.begin() + (polygon.empty() ? 0 : 1), points.end());
        }
        fillPolygonVectorWithStyle(context, polygon, getFill());
    }
    context.drawArc(cs, mEndRadius, j[0], j[1], false);
    context.drawArc(ce, mEndRadius, j[2], j[3], false);
    context.drawArc(jr, mSideRadius, j[1], j[2], false);
    context.drawArc(jl, mSideRadius, j[3], j[0], false);
}

// Cuts the box at the junctions across the axis and measures against one arc, positive inside. In
// the 4 by 2 box the point (2, 0.5) falls to the left side arc and gets 3.618 - 3.118 = 0.5. A
// point on the axis between the cuts counts as left.
void oval::findHit(FindInfo& info, FindInfoResult& result)
{
    const Location2& p = info.mPoint;
    const double k = distanceAlongAxis(STARTV, mJunctionPoint);
    const double a = distanceAlongAxis(STARTV, p);
    Location2 arcCentre;
    double radius = mEndRadius;
    int32_t index = 0;
    if (a < k) {
        arcCentre = startEndCentre();
        index = 2;
    } else if (a > getLength() - k) {
        arcCentre = farEndCentre();
        index = 3;
    } else if (sideOf(p) <= 0.0) {
        arcCentre = leftSideCentre();
        radius = mSideRadius;
        index = 0;
    } else {
        arcCentre = rightSideCentre();
        radius = mSideRadius;
        index = 1;
    }
    result.mDistance = radius - p.distanceTo(arcCentre);
    result.mIndex = index;
    refineHit(info, result);
}

bool oval::getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                           Location2& result) const
{
    switch (kind) {
    case 2:
        return snapToCentre(point, tolerance, result);
    case 3:
        return snapToBoxQuarters(point, tolerance, extensions, result, 14, 10);
    case 17:
        break;
    default:
        return false;
    }
    const double length = getLength();
    const double k = distanceAlongAxis(STARTV, mJunctionPoint);
    const double h = std::fabs(sideOf(mJunctionPoint));
    const double across = -sideOf(point);
    const double along = distanceAlongAxis(STARTV, point);
    bool found = false;
    // Starting from the tolerance makes candidates beat it strictly, and the result stays
    // untouched if none does.
    double best = tolerance;
    const auto consider = [&](const Location2& candidate) {
        const double d = point.distanceTo(candidate);
        if (d < best) {
            best = d;
            result = candidate;
            found = true;
        }
    };
    const auto onCircle = [&](const Location2& c, double radius, Location2& at) {
        const double d = point.distanceTo(c);
        // A point at the circle's centre has no direction to project along and would divide by
        // zero.
        if (!(std::fabs(d - radius) < tolerance) || d == 0.0) {
            return false;
        }
        at = Location2(c.x + (point.x - c.x) / d * radius, c.y + (point.y - c.y) / d * radius);
        return true;
    };
    Location2 at;
    // The first test admits points level with an end arc; the limit k then drops feet on the part
    // of the end circle that lies inside the oval.
    if (withinRange(across, -h, h, tolerance)) {
        if (onCircle(startEndCentre(), mEndRadius, at) && distanceAlongAxis(STARTV, at) <= k) {
            consider(at);
        }
        if (onCircle(farEndCentre(), mEndRadius, at) && distanceAlongAxis(ENDV, at) <= k) {
            consider(at);
        }
    }
    if (withinRange(along, k, length - k, tolerance)) {
        for (const Location2& c : {leftSideCentre(), rightSideCentre()}) {
            // Side arcs lie farther from the axis than the junctions, between 0.618 and 1 in the 4
            // by 2 box. A foot exactly at the junction is left to the end arcs, whose test
            // includes it.
            if (onCircle(c, mSideRadius, at) && !withinRange(-sideOf(at), -h, h, 0.0)) {
                consider(at);
            }
        }
    }
    return found;
}

baseIOStream& oval::read(baseIOStream& stream)
{
    if (isEmptyRecord(stream)) {
        return stream;
    }
    BoxInterface::read(stream);
    // The order must match write: box, end radius, side radius, junction.
    const double endRadius = stream.readDouble();
    const double sideRadius = stream.readDouble();
    Location2 junction;
    junction.read(stream);
    // The negated comparisons also catch NaN, which fails every ordering test. The oval's own
    // fields are assigned after this check, so bad values never reach them, though the box part
    // has been read by then.
    if (!(endRadius >= 0.0) || !(sideRadius >= 0.0) || !std::isfinite(endRadius) || !std::isfinite(sideRadius) ||
        !std::isfinite(junction.x) || !std::isfinite(junction.y)) {
        throw baseIOStream::exception(baseIOStream::kBadData, "An oval stores radii or a junction that make no oval.");
    }
    mEndRadius = endRadius;
    mSideRadius = sideRadius;
    mJunctionPoint = junction;
    return stream;
}

bool oval::isEqualTo(const lobject& other) const
{
    const auto* theirs = dynamic_cast<const oval*>(&other);
    // The comparison is exact, without a tolerance.
    return theirs != nullptr && isSameBoxPart(other) && mEndRadius == theirs->mEndRadius &&
           mSideRadius == theirs->mSideRadius && mJunctionPoint.x == theirs->mJunctionPoint.x &&
           mJunctionPoint.y == theirs->mJunctionPoint.y;
}

baseIOStream& oval::write(baseIOStream& stream)
{
    BoxInterface::write(stream);
    stream.writeDouble(mEndRadius);
    stream.writeDouble(mSideRadius);
    mJunctionPoint.write(stream);
    return stream;
}
