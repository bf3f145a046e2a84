/*
 * Turns points into polar angles and back for one circular arc, and reads and writes its values in
 * a fixed order. setFromPoints, setAngleFromPoint and offsetRadius hand their angles to setAngles,
 * which raises the end chosen by the direction when it is the lower one. getSweep can therefore be
 * a plain subtraction, and pointAtDistance and angularDistanceFrom rely on that order too. Code
 * that writes the angle array directly has to keep it as well.
 */
#include "cad/ArcGeometry.h"

#include <cmath>
#include <utility>

#include "cabinets/SideCodes.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"

void ArcGeometry::read(baseIOStream& stream)
{
    center.read(stream);
    radius = stream.readDouble();
    angle[STARTV] = stream.readDouble();
    angle[ENDV] = stream.readDouble();
    direction = stream.readInt16();
    // Older streams have no such byte, so fixedCenter keeps the value it had. write always puts
    // the byte out.
    if (stream.getVersion() >= kVersionArcFixedCenterAfter) {
        fixedCenter = stream.readUInt8();
    }
}

void ArcGeometry::write(baseIOStream& stream) const
{
    center.write(stream);
    stream.writeDouble(radius);
    stream.writeDouble(angle[STARTV]);
    stream.writeDouble(angle[ENDV]);
    stream.writeInt16(direction);
    stream.writeUInt8(fixedCenter);
}

// With direction 1, the angles 3 and -3 become 3 and 3.283, a sweep of 0.283. Equal angles are
// left alone and give a sweep of 0, not a full circle.
void ArcGeometry::setAngles(double a0, double a1)
{
    angle[STARTV] = a0;
    angle[ENDV] = a1;
    const int16_t d = direction == 0 ? 0 : 1;
    const int16_t o = oppositeSide(d);
    if (angle[d] < angle[o]) {
        angle[d] += kTwoPi;
    }
}

// angleOf answers within half a turn of zero while the other end may lie far from that, so whole
// turns are taken off first. With direction 1 and angles 3 and 6, sliding the start to -3 makes
// the difference 9; the end drops to -0.283 and the sweep is 2.717.
void ArcGeometry::setAngleFromPoint(int16_t which, const Location2& point)
{
    angle[which == ENDV ? ENDV : STARTV] = angleOf(point);
    const int16_t d = direction == 0 ? 0 : 1;
    const int16_t o = oppositeSide(d);
    while (angle[d] - angle[o] >= kTwoPi) {
        angle[d] -= kTwoPi;
    }
    setAngles(angle[STARTV], angle[ENDV]);
}

// Centre and direction must be set first, since angleOf measures from the centre and setAngles
// picks the end to raise by the direction. The radius comes from the start alone; the end gives
// only its angle.
void ArcGeometry::setFromPoints(const Location2& start, const Location2& end, const Location2& centre,
                                int16_t turning)
{
    center = centre;
    direction = turning;
    radius = start.distanceTo(centre);
    setAngles(angleOf(start), angleOf(end));
}

bool ArcGeometry::setThroughPoint(const pvector& chord, const Location2& point)
{
    const Location2 start = chord.getStart();
    const Location2 end = chord.getEndPoint(ENDV);
    if (!(start.distanceTo(end) > 0.001) || !(start.distanceTo(point) > 0.001)) {
        return false;
    }
    // The centre is equally far from all three points, so it lies where the perpendicular
    // bisectors of two of the connecting lines cross. Points on one straight line give parallel
    // bisectors and no centre.
    auto bisector = [](const Location2& a, const Location2& b) {
        const Location2 mid((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
        const Vector2 along(b.x - a.x, b.y - a.y);
        return pvector(mid, Vector2(-along.dy, along.dx, 1.0));
    };
    bool parallel = false;
    const Location2 centre = bisector(start, point).intersect(bisector(start, end), parallel, 0.01);
    if (parallel) {
        return false;
    }
    const Vector2& d = chord.getVector();
    // The side of the chord on which the point lies decides the turning. From (0,0) through (1,-1)
    // to (2,0) the value is positive, so the arc runs counter-clockwise round (1,0).
    const double side = (start.y - point.y) * d.dx - (start.x - point.x) * d.dy;
    setFromPoints(start, end, centre, side >= 0.0 ? 1 : 0);
    return true;
}

// The higher angle moves to the other end together with the direction, so the order of the angles
// and the sweep stay as they were.
void ArcGeometry::reverse()
{
    direction = oppositeSide(direction);
    std::swap(angle[STARTV], angle[ENDV]);
}

Location2 ArcGeometry::pointAt(int16_t which) const
{
    const double a = angle[which == ENDV ? ENDV : STARTV];
    return {center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
}

double ArcGeometry::getSweep() const
{
    const int16_t d = direction == 0 ? 0 : 1;
    return angle[d] - angle[oppositeSide(d)];
}

Location2 ArcGeometry::pointAtDistance(double distance, int16_t end) const
{
    if (radius == 0.0) {
        return pointAt(end);
    }
    const double turn = distance / radius;
    // The end whose index equals the direction has the higher angle, so the way into the arc
    // lowers it there and raises it at the other end.
    const double a = angle[end == ENDV ? ENDV : STARTV] + (end == direction ? -turn : turn);
    return {center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
}

bool ArcGeometry::footOnCircle(const Location2& point, Location2& foot) const
{
    const double dx = point.x - center.x;
    const double dy = point.y - center.y;
    const double r = std::hypot(dx, dy);
    if (!(r > 0.0)) {
        return false;
    }
    foot = Location2(center.x + dx * radius / r, center.y + dy * radius / r);
    return true;
}

double ArcGeometry::signedOffset(const Location2& point) const
{
    const double distance = point.distanceTo(center);
    // Counter-clockwise travel keeps the centre on the left, so the outside is on the right. With
    // radius 5, a point 7 from the centre gives 2, or -2 for a clockwise arc.
    return direction == 1 ? distance - radius : radius - distance;
}

void ArcGeometry::offsetRadius(double d)
{
    if (d == 0.0) {
        return;
    }
    radius = direction == 0 ? radius + d : radius - d;
    if (radius < 0.0) {
        radius = -radius;
        setAngles(angle[ENDV], angle[STARTV]);
    }
}

double ArcGeometry::angleOf(const Location2& point) const
{
    return std::atan2(point.y - center.y, point.x - center.x);
}

double ArcGeometry::angularDistanceFrom(int16_t end, const Location2& point) const
{
    const int16_t d = direction == 0 ? 0 : 1;
    const int16_t o = oppositeSide(d);
    const double low = angle[o];
    const double high = angle[d];
    double a = angleOf(point);
    if (a < low) {
        a += kTwoPi;
    }
    // An arc built from its angles, or read with them, may keep its low end
    // past a half turn either way: one raise then leaves the point's angle
    // outside the turn that starts at the low end, and a point off the arc
    // would be measured as on it. Such angles are brought into that turn.
    if (a < low || a > low + kTwoPi) {
        double turn = std::fmod(a - low, kTwoPi);
        // fmod keeps the sign of its first argument, so a point below the low end needs one more
        // turn.
        if (turn < 0.0) {
            turn += kTwoPi;
        }
        a = low + turn;
    }
    if (a <= high) {
        return std::fabs(a - angle[end == ENDV ? ENDV : STARTV]);
    }
    // The point is off the arc: e is the gap back to the low end, g the gap past the high end, and
    // the smaller one decides. With direction 1, angles 0 and 2 and a point at 3, g is 1, so the
    // answer is 3 from the start and -1 from the end.
    const double e = low - (a - kTwoPi);
    const double g = a - high;
    const bool nearLow = e < g;
    const double m = nearLow ? e : g;
    const int16_t nearEnd = nearLow ? o : d;
    return nearEnd == end ? -m : (high - low) + m;
}
