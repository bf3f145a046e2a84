/*
 * Keeps a circular arc and its chord in step while the arc is moved, reshaped, measured, snapped
 * to, saved and loaded. Two paths tie them together: updateChord derives the chord from mArc after
 * the arc has changed, and setFromChord derives mArc from a chord, a centre and a direction. Edits
 * that start with the Line version change the chord first and then bring the arc after it.
 * Direction 0 is clockwise and 1 counter-clockwise, and the measuring methods choose their signs
 * by it. Positions along the curve are arc lengths from an end, and hits, snapping and bounds
 * build on them.
 */
#include "cad/cirArc.h"

#include <cmath>
#include <typeinfo>
#include <utility>

#include "cabinets/SideCodes.h"
#include "cad/bandBox.h"
#include "cad/ArcConstruction.h"
#include "cad/CadSnapping.h"
#include "cad/picture.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/transform.h"
#include "model/CADObject.h"
#include "model/FindInfo.h"
#include "shape/Faceting.h"

namespace {

constexpr double kCirArcTwoPi = ArcGeometry::kTwoPi;
constexpr double kCirArcPi = 3.141592653589793;

// Radii below this are raised to it in old files.
constexpr double kSmallestOldRadius = 0.00001;

// The vector must have length 1, or the distance is scaled with it; a negative distance goes the
// opposite way.
Location2 alongInCirArc(const Location2& p, const Vector2& unit, double distance)
{
    return {p.x + unit.dx * distance, p.y + unit.dy * distance};
}

Vector2 rightNormalOf(const pvector& segment)
{
    // (dy, -dx) is the direction turned a quarter clockwise: a segment running along +x has its
    // right normal along -y.
    const Vector2& d = segment.getVector();
    return Vector2(d.dy, -d.dx, 1.0);
}

Vector2 unitFrom(const Location2& from, const Location2& to)
{
    const Vector2 v(to.x - from.x, to.y - from.y);
    return Vector2(v.dx, v.dy, 1.0);
}

// The box of the band between the chord from start to end and the parallel
// line through the bulge point: a minor arc through that point lies in it.
BoundingBox bulgeBox(const Location2& start, const Location2& end, const Location2& bulge)
{
    const double length = start.distanceTo(end);
    if (length == 0.0) {
        return bandBox(start, end, 0.0);
    }
    // The signed distance b of the bulge from the chord, measured along the right normal, gives
    // the band: its middle line is the chord shifted by b / 2 and its half width is |b| / 2. For a
    // chord from (0, 0) to (10, 0) and a bulge at (5, -3), b is 3, the middle line lies at y =
    // -1.5 and the half width is 1.5. The division is why a chord of no length is handled above.
    const double nx = (end.y - start.y) / length;
    const double ny = -(end.x - start.x) / length;
    const double b = (bulge.x - start.x) * nx + (bulge.y - start.y) * ny;
    const Location2 shift(nx * b / 2.0, ny * b / 2.0);
    return bandBox(Location2(start.x + shift.x, start.y + shift.y), Location2(end.x + shift.x, end.y + shift.y),
                   std::fabs(b) / 2.0);
}

} // namespace

cirArc::cirArc(const Location2& centre, double radius, double startAngle, double endAngle, bool clockwise)
{
    mArc.center = centre;
    mArc.radius = radius;
    mArc.direction = clockwise ? 0 : 1;
    mArc.setAngles(startAngle, endAngle);
    // Has to come last, because the chord's ends are computed from the values set above.
    updateChord();
}

void cirArc::setArcGeometry(const ArcGeometry& arc)
{
    mArc = arc;
    updateChord();
}

void cirArc::updateChord()
{
    mGeometry = pvector(mArc.pointAt(STARTV), mArc.pointAt(ENDV));
}

// The radius is measured to the chord's start alone, so the arc meets the chord's end only if the
// centre is equally far from both ends. normalizeCenter, moveEnd and scale get such a centre by
// placing it on the perpendicular through the chord's midpoint.
void cirArc::setFromChord(const pvector& chord, const Location2& centre, int16_t direction)
{
    mGeometry = chord;
    mArc.center = centre;
    mArc.direction = direction;
    mArc.radius = chord.getStart().distanceTo(centre);
    // The angles are taken about mArc.center, so the new centre must already be in place.
    mArc.setAngles(mArc.angleOf(chord.getStart()), mArc.angleOf(chord.getEndPoint(ENDV)));
}

double cirArc::getSegmentAngle()
{
    if (mAutoSegmentAngle != 0) {
        // The result is stored, so while the flag is set it replaces an angle given to
        // setSegmentAngle. write saves whichever value was stored last.
        mSegmentAngle = facetAngleForRadius(mArc.radius);
    }
    return mSegmentAngle;
}

double cirArc::chordSide(const Location2& point) const
{
    const Location2& s = mGeometry.getStart();
    const Vector2& d = mGeometry.getVector();
    return (s.y - point.y) * d.dx - (s.x - point.x) * d.dy;
}

bool cirArc::contains(const Location2& point) const
{
    // Only the position along the curve counts, as radius times angle; how far the point lies from
    // the circle itself plays no part. getExactBounds passes points that are on the circle. The
    // margin keeps end points in despite rounding.
    const double a = distanceTo(STARTV, point);
    return a >= -0.00001 && a <= getLength() + 0.00001;
}

void cirArc::movePoint(int16_t end, const Location2& point, bool allowFlip)
{
    if (end != STARTV && end != ENDV) {
        return;
    }
    // The point is projected from the centre, so the radius stays: with centre (0, 0) and radius
    // 5, the point (0, 8) becomes (0, 5).
    const Location2 onCircle = alongInCirArc(mArc.center, unitFrom(mArc.center, point), mArc.radius);
    int16_t direction = mArc.direction;
    // A negative distance from the other end means that the point has passed it. This must be
    // measured while mArc still holds the old angles.
    if (allowFlip && distanceTo(oppositeEnd(end), point) < 0.0) {
        direction = oppositeSide(direction);
    }
    const pvector chord = end == ENDV ? pvector(getEndPoint(STARTV), onCircle) : pvector(onCircle, getEndPoint(ENDV));
    setFromChord(chord, mArc.center, direction);
}

// --- Line operations on the curve ------------------------------------------------------------

Vector2 cirArc::getPointAt(int16_t end, const Location2& point) const
{
    const Vector2 radial = unitFrom(mArc.center, point);
    Vector2 tangent(-radial.dy, radial.dx, 1.0);
    // The tangent points from the given end into the arc. Counter-clockwise travel is right for
    // the start of a counter-clockwise arc and the end of a clockwise one; in the other two cases,
    // where end and direction have the same number, it is reversed.
    if (end == mArc.direction) {
        tangent = Vector2(-tangent.dx, -tangent.dy, 1.0);
    }
    return tangent;
}

Vector2 cirArc::getDirection(int16_t end) const
{
    return getPointAt(end, mArc.pointAt(end));
}

double cirArc::sideOf(const Location2& point) const
{
    return mArc.signedOffset(point);
}

Vector2 cirArc::getLeftNormal(const Location2& point) const
{
    const Vector2 radial = unitFrom(mArc.center, point);
    // Going counter-clockwise the centre is on the left, so the left normal points inwards; going
    // clockwise it points outwards. getRightNormal is the opposite in both cases.
    return mArc.direction == 1 ? Vector2(-radial.dx, -radial.dy, 1.0) : radial;
}

Vector2 cirArc::getRightNormal(const Location2& point) const
{
    const Vector2 radial = unitFrom(mArc.center, point);
    return mArc.direction == 0 ? Vector2(-radial.dx, -radial.dy, 1.0) : radial;
}

double cirArc::closestPoint(int16_t& end, const Location2& point) const
{
    const double a = distanceTo(STARTV, point);
    const double length = getLength();
    // Picks the nearer end and returns a negative distance inside the arc, a positive one beyond
    // it. With length 10, a point at 3 gives the start and -3, and a point at 12 gives the end and
    // 2. A point exactly halfway goes to the end.
    if (std::fabs(length - a) > std::fabs(a)) {
        end = STARTV;
        return -a;
    }
    end = ENDV;
    return -(length - a);
}

Location2 cirArc::pointAtDistance2(double distance, int16_t end) const
{
    return mArc.pointAtDistance(distance, end);
}

double cirArc::distanceTo(int16_t end, const Location2& point) const
{
    return mArc.radius * mArc.angularDistanceFrom(end, point);
}

double cirArc::projectionParameter(const Location2& point) const
{
    // The angle is brought within half a turn of the arc's middle angle, so points just outside
    // either end get values just below 0 or just above the length. For radius 2 and angles 0 to 90
    // degrees counter-clockwise, a point at 315 degrees is read as -45 and gives about -1.57
    // instead of 11.
    const double middle = (mArc.angle[STARTV] + mArc.angle[ENDV]) / 2.0;
    double a = mArc.angleOf(point);
    while (a < middle - kCirArcPi) {
        a += kCirArcTwoPi;
    }
    while (a > middle + kCirArcPi) {
        a -= kCirArcTwoPi;
    }
    const double t = mArc.radius * (a - mArc.angle[STARTV]);
    return mArc.direction == 0 ? -t : t;
}

double cirArc::distanceFromEnd(int16_t end, const Location2& point) const
{
    const double from = mArc.angle[end == ENDV ? ENDV : STARTV];
    // Into the arc: counter-clockwise from the end that the direction does
    // not name, clockwise from the other.
    double turn = end == mArc.direction ? from - mArc.angleOf(point) : mArc.angleOf(point) - from;
    // fmod keeps the sign of its argument, so a negative turn gets a full one added. The result is
    // therefore not negative: a point slightly before the end measures almost the whole
    // circumference, where distanceTo can go below zero.
    turn = std::fmod(turn, kCirArcTwoPi);
    if (turn < 0.0) {
        turn += kCirArcTwoPi;
    }
    return mArc.radius * turn;
}

void cirArc::moveEndTo(int16_t end, const Location2& point)
{
    mArc.setAngleFromPoint(end, point);
    updateChord();
}

double cirArc::getLengthOf(double offset) const
{
    // A positive offset lies to the right of travel, which is outwards on a counter-clockwise arc.
    // For radius 10, a quarter turn and offset 2 the length is about 18.85 counter-clockwise and
    // 12.57 clockwise.
    const double radius = mArc.direction == 1 ? mArc.radius + offset : mArc.radius - offset;
    return radius * mArc.getSweep();
}

Vector2 cirArc::getDirectionVector(int16_t end) const
{
    const Vector2 radial = unitFrom(mArc.center, mArc.pointAt(end));
    const double sense = mArc.direction == 1 ? 1.0 : -1.0;
    if (end == ENDV) {
        return Vector2(radial.dy * sense, -radial.dx * sense, 1.0);
    }
    return Vector2(-radial.dy * sense, radial.dx * sense, 1.0);
}

void cirArc::setGeometryFrom(const Line& other)
{
    Line::setGeometryFrom(other);
    // The which() test keeps out classes derived from the arc that report another number; they are
    // treated like lines below.
    if (const auto* arc = dynamic_cast<const cirArc*>(&other); arc != nullptr && other.which() == 40) {
        mArc = arc->mArc;
        return;
    }
    const pvector chord = other.getPvector();
    // A line has no curvature to copy, so it becomes a shallow clockwise arc. The centre goes on
    // the right because that is where a clockwise arc of less than half a circle has it.
    const Location2 centre = alongInCirArc(other.getPosition(), rightNormalOf(chord), 10.0 * chord.getLength());
    setFromChord(chord, centre, 0);
}

Line* cirArc::copyLine() const
{
    // The cast selects Line's copy constructor, so the result is a plain line without the arc
    // data. The caller owns it.
    return new Line(static_cast<const Line&>(*this));
}

void cirArc::normalizeCenter()
{
    const Location2 middle = mGeometry.getMidPoint();
    const Vector2 right = rightNormalOf(mGeometry);
    // Keeps the centre's distance from the chord line and drops its shift along the chord. For a
    // chord from (0, 0) to (8, 0), a centre at (5, -3) becomes (4, -3), which is 5 from both ends.
    const double h = chordSide(mArc.center);
    setFromChord(mGeometry, alongInCirArc(middle, right, h), mArc.direction);
}

bool cirArc::reverse()
{
    Line::reverse();
    // The chord is not recomputed here, so the line part and the arc must both be reversed.
    mArc.reverse();
    return true;
}

Location2 cirArc::getCentroid() const
{
    const double s = mArc.angle[ENDV] - mArc.angle[STARTV];
    if (s == 0.0) {
        return getEndPoint(STARTV);
    }
    const Location2 middle = pointAtDistance2(getLength() / 2.0, STARTV);
    // The centroid lies on the ray through the arc's midpoint, 2r sin(s/2) / s from the centre:
    // about 6.37 for a half circle of radius 10, and 0 for a full circle. The sign of s cancels
    // out, so both directions work.
    return alongInCirArc(mArc.center, unitFrom(mArc.center, middle), 2.0 * mArc.radius * std::sin(s / 2.0) / s);
}

void cirArc::moveEnd(int16_t end, const Location2& point)
{
    // The old chord length and centre distance must be read before Line::moveEnd changes the
    // chord. Scaling both alike keeps the sweep: a chord of 8 with its centre 3 away, radius 5,
    // stretched to 16 gets its centre 6 away and radius 10.
    const double s = mGeometry.getLength();
    const double h = chordSide(mArc.center);
    Line::moveEnd(end, point);
    if (std::fabs(s) < 0.000001) {
        return;
    }
    const Location2 centre =
        alongInCirArc(mGeometry.getMidPoint(), rightNormalOf(mGeometry), mGeometry.getLength() / s * h);
    setFromChord(mGeometry, centre, mArc.direction);
}

void cirArc::setFromPoints(const Location2& start, const Location2& end)
{
    if (mArc.fixedCenter != 0) {
        const double startMove = getEndPoint(STARTV).distanceTo(start);
        const double endMove = getEndPoint(ENDV).distanceTo(end);
        // With a fixed centre both ends cannot be met freely, so the end that moved further sets
        // the radius and the other is projected onto that circle.
        mArc.radius = startMove > endMove ? mArc.center.distanceTo(start) : mArc.center.distanceTo(end);
        // movePoint keeps the opposite chord end, and setFromChord takes the radius from the
        // chord's start. Without this update the first call would bring back the old radius.
        updateChord();
        movePoint(ENDV, end, true);
        movePoint(STARTV, start, true);
        return;
    }
    const double sweep = mArc.angularDistanceFrom(STARTV, getEndPoint(ENDV));
    const double h = mArc.radius - mArc.radius * std::cos(sweep / 2.0);
    const pvector chord(start, end);
    const double f = chord.getLength();
    // Keeps the height h of the arc over its chord and solves for the radius. With h = 2 and a new
    // chord of 12 it is (2 + 144 / 8) / 2 = 10, so the centre lies 8 from the chord. If h is 0 the
    // centre falls on the chord's midpoint and the result is a half circle.
    const double radius = h > 0.0 ? (h + f * f / (4.0 * h)) / 2.0 : 0.0;
    const Vector2& d = chord.getVector();
    const Vector2 normal = mArc.direction == 1 ? Vector2(-d.dy, d.dx, 1.0) : Vector2(d.dy, -d.dx, 1.0);
    setFromChord(chord, alongInCirArc(chord.getMidPoint(), normal, radius - h), mArc.direction);
}

void cirArc::offsetOutline(double distance)
{
    if (distance == 0.0 || (getFlags() & kFlagA5) != 0) {
        return;
    }
    // A positive distance moves the curve to the left of travel, the opposite of the sign in
    // getLengthOf; offsetSideways negates it.
    mArc.radius = mArc.direction == 0 ? mArc.radius + distance : mArc.radius - distance;
    if (mArc.radius < 0.0) {
        mArc.radius = -mArc.radius;
        std::swap(mArc.angle[STARTV], mArc.angle[ENDV]);
    }
    updateChord();
}

bool cirArc::isParallelTo(const Line& other, double tolerance) const
{
    const auto* arc = dynamic_cast<const cirArc*>(&other);
    // Parallel means concentric: the gap between the centres is compared as a fraction of the
    // other arc's radius, so a gap of 1 at radius 100 counts as 0.01. The radius test guards the
    // division.
    return arc != nullptr && arc->mArc.radius > 0.0001 &&
           mArc.center.distanceTo(arc->mArc.center) / arc->mArc.radius < tolerance;
}

bool cirArc::isSameDirectionAs(const Line& other, double tolerance) const
{
    const auto* arc = dynamic_cast<const cirArc*>(&other);
    // isParallelTo is false when the cast gives null, so it must stay first to keep arc from being
    // dereferenced then.
    return isParallelTo(other, tolerance) && arc->mArc.direction == mArc.direction;
}

// --- Transforms ---------------------------------------------------------------------------------

void cirArc::move(const Location3& offset)
{
    moveBy(Vector2(offset.x, offset.y));
}

void cirArc::moveBy(const Vector2& offset)
{
    Line::moveBy(offset);
    mArc.center = alongInCirArc(mArc.center, Vector2(offset.dx, offset.dy, 1.0), offset.length);
}

void cirArc::transform(const ::transform& matrix)
{
    Line::transform(matrix);
    setFromChord(mGeometry, matrix.mapPoint(mArc.center), mArc.direction);
}

void cirArc::scale(const Location2& centre, double sx, double sy)
{
    // A zero sy means the same factor in both directions.
    const double syUsed = sy == 0.0 ? sx : sy;
    Line::scale(centre, sx, syUsed);
    Location2 scaled = mArc.center;
    scaled.scaleAbout(centre, sx, syUsed);
    const Location2 middle = mGeometry.getMidPoint();
    const Vector2 right = rightNormalOf(mGeometry);
    // Uneven factors leave the scaled centre at different distances from the two ends, so only its
    // part along the chord's normal is kept. Scaling a chord from (4, 0) to (0, 4) with centre (0,
    // 0) by 2 and 1 about the origin gives the centre (2.4, -1.2), about 5.73 from both new ends.
    const double h = (scaled.x - middle.x) * right.dx + (scaled.y - middle.y) * right.dy;
    setFromChord(mGeometry, alongInCirArc(middle, right, h), mArc.direction);
}

void cirArc::mirror(const pvector& axis)
{
    Line::mirror(axis);
    Location2 centre = mArc.center;
    centre.mirrorAcross(axis);
    // A reflection reverses the sense of turning, so the direction is swapped along with it.
    setFromChord(mGeometry, centre, oppositeSide(mArc.direction));
}

// --- Persistence ------------------------------------------------------------------------------------

baseIOStream& cirArc::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    Line::read(stream);
    mArc.read(stream);
    if (version < kVersionArcNoPadPair) {
        stream.skip(2);
    }
    bool straight = false;
    // Where the two flags are found depends on the version: both in the legacy word, then both in
    // one byte, then only the straight flag in a byte, then neither. A wrong branch would shift
    // what is read after it.
    if (version < kVersionArcFlagsInWord) {
        const uint32_t word = stream.legacyWords().cadFlagWord;
        straight = (word & (1u << 6)) != 0;
        mArc.fixedCenter = (word & (1u << 9)) != 0 ? 1 : 0;
    } else if (version < kVersionArcFixedCenterAfter) {
        const uint8_t flags = stream.readUInt8();
        straight = (flags & 0x01) != 0;
        mArc.fixedCenter = (flags & 0x02) != 0 ? 1 : 0;
    } else if (version < kVersionArcNoStraightFlag) {
        straight = (stream.readUInt8() & 0x01) != 0;
    }
    // Puts the greater angle at the index equal to the direction, so a clockwise arc stored as 30
    // to 90 degrees becomes 90 to 30. The direction is checked first because it is used as an
    // index.
    if (version < kVersionArcAnglesOrdered && (mArc.direction == 0 || mArc.direction == 1)) {
        const int16_t d = mArc.direction;
        if (mArc.angle[d] < mArc.angle[oppositeSide(d)]) {
            std::swap(mArc.angle[STARTV], mArc.angle[ENDV]);
        }
    }
    if (version < kVersionArcNoPadPair && std::fabs(mArc.radius) < kSmallestOldRadius) {
        mArc.radius = kSmallestOldRadius;
    }
    if (straight) {
        const pvector chord = mGeometry;
        // A record marked straight is rebuilt from its chord as an almost flat clockwise arc. A
        // chord of 100 gets its centre 10000 away and bulges by about 0.125.
        const Location2 centre = alongInCirArc(chord.getMidPoint(), rightNormalOf(chord), 100.0 * chord.getLength());
        mArc.setFromPoints(chord.getStart(), chord.getEndPoint(ENDV), centre, 0);
    }
    if (version >= kVersionArcSegmentAngle) {
        mAutoSegmentAngle = stream.readUInt8();
        mSegmentAngle = stream.readDouble();
    } else {
        mAutoSegmentAngle = 0;
        mSegmentAngle = kDefaultSegmentAngle;
    }
    return stream;
}

bool cirArc::isEqualTo(const lobject& other) const
{
    if (typeid(*this) != typeid(cirArc) || typeid(other) != typeid(cirArc)) {
        return false;
    }
    // The exact type test above makes this cast valid. The numbers are compared without tolerance,
    // so a rounding difference makes two arcs unequal.
    const auto* theirs = static_cast<const cirArc*>(&other);
    return isSameLinePart(*theirs) && mArc.center.x == theirs->mArc.center.x &&
           mArc.center.y == theirs->mArc.center.y && mArc.radius == theirs->mArc.radius &&
           mArc.angle[0] == theirs->mArc.angle[0] && mArc.angle[1] == theirs->mArc.angle[1] &&
           mArc.direction == theirs->mArc.direction && mArc.fixedCenter == theirs->mArc.fixedCenter &&
           mAutoSegmentAngle == theirs->mAutoSegmentAngle && mSegmentAngle == theirs->mSegmentAngle;
}

baseIOStream& cirArc::write(baseIOStream& stream)
{
    Line::write(stream);
    mArc.write(stream);
    // These two fields must keep the order in which read takes them for versions from
    // kVersionArcSegmentAngle on.
    stream.writeUInt8(mAutoSegmentAngle);
    stream.writeDouble(mSegmentAngle);
    return stream;
}

void cirArc::getBounds2D(BoundingBox& box) const
{
    const Location2 start = getEndPoint(STARTV);
    const Location2 end = getEndPoint(ENDV);
    const double length = getLength();
    const Location2 middle = pointAtDistance2(length / 2.0, STARTV);
    // The centre on the side the arc bulges to: more than half a circle.
    const double x = chordSide(mArc.center);
    // A clockwise arc of less than half a circle has its centre on the right of the chord, where x
    // is positive, and a counter-clockwise one on the left.
    const bool major = isClockwise() ? x < 0.0 : x > 0.0;
    if (!major) {
        box = bulgeBox(start, end, middle);
        return;
    }
    // Past half a circle the curve is wider than its chord and leaves the band. Each half turns
    // through at most half a circle, so it fits the band of its own chord, with the quarter points
    // as bulges.
    box = bulgeBox(start, middle, pointAtDistance2(length / 4.0, STARTV));
    box.extendBox(bulgeBox(middle, end, pointAtDistance2(3.0 * length / 4.0, STARTV)));
}

void cirArc::getExactBounds(double& left, double& top, double& right, double& bottom) const
{
    BoundingBox box(0);
    box.extendXY(getEndPoint(STARTV));
    box.extendXY(getEndPoint(ENDV));
    const Location2& c = mArc.center;
    const double r = mArc.radius;
    // A circle reaches its extremes only at these four points, so the ones on the arc and the two
    // ends fix the box. An arc from 45 to 135 degrees with radius 10 about (0, 0) has its ends at
    // y = 7.07, but its top is 10.
    for (const Location2& axisPoint : {Location2(c.x + r, c.y), Location2(c.x, c.y + r), Location2(c.x - r, c.y),
                                       Location2(c.x, c.y - r)}) {
        if (contains(axisPoint)) {
            box.extendXY(axisPoint);
        }
    }
    left = box.minX;
    top = box.maxY;
    right = box.maxX;
    bottom = box.minY;
}

// --- Hits and snapping ---------------------------------------------------------------------------

void cirArc::findHit(FindInfo& info, FindInfoResult& result)
{
    const picture* shown = getPicture();
    if ((shown != nullptr && shown->showsCentreMarks()) || info.mMode == kFindSnapObjectsMode) {
        // The centre takes precedence: when it is within tolerance the curve is not tried, even if
        // it is nearer to the point.
        result.mDistance = info.mPoint.distanceTo(mArc.center);
        if (result.mDistance < info.mTolerance) {
            return;
        }
    }
    Line::findHit(info, result);
}

bool cirArc::getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                             Location2& result) const
{
    const auto near = [&](const Location2& p) { return point.distanceTo(p) < tolerance; };
    switch (kind) {
    case 0:
        if (!Line::getSnapGeometry(0, point, tolerance, extensions, result)) {
            return false;
        }
        cad_snap::addCircleExtension(extensions, mArc.center, 8, mArc.radius);
        return true;
    case 1: {
        if (Line::getSnapGeometry(1, point, tolerance, extensions, result)) {
            return true;
        }
        const Location2 chordMiddle = getPvector().getMidPoint();
        if (!near(chordMiddle)) {
            return false;
        }
        result = chordMiddle;
        return true;
    }
    case 2:
        if (!near(mArc.center)) {
            return false;
        }
        result = mArc.center;
        return true;
    case 3: {
        const Location2& c = mArc.center;
        const double r = mArc.radius;
        const Location2 quarters[4] = {{c.x, c.y + r}, {c.x, c.y - r}, {c.x + r, c.y}, {c.x - r, c.y}};
        for (int i = 0; i < 4; ++i) {
            const Location2& p = quarters[i];
            // The range check admits quarter points that coincide with an end of the arc despite
            // rounding. The first match in array order wins, not the nearest, which matters when
            // the tolerance is large against the radius.
            if (!isWithinRange(distanceTo(STARTV, p), 0.0, getLength(), 0.00001) || !near(p)) {
                continue;
            }
            cad_snap::addQuarterExtension(extensions, p, i < 2 ? 10 : 14, i < 2 ? 14 : 10);
            result = p;
            return true;
        }
        return false;
    }
    case 17:
        return Line::getSnapGeometry(17, point, tolerance, extensions, result);
    default:
        return false;
    }
}

bool cirArc::getArcRecord(edit*, int16_t, int32_t edge, ArcGeometry& arc) const
{
    if (edge != 0) {
        return false;
    }
    arc = mArc;
    return true;
}

bool cirArc::setEdgeArc(edit*, int32_t edge, const ArcGeometry& arc)
{
    if (edge != 0) {
        return false;
    }
    // Goes through setArcGeometry so that the chord follows the new arc.
    setArcGeometry(arc);
    return true;
}
