#pragma once
// A circular arc as a plain value: centre, radius, the polar angles of its
// start and end as seen from the centre, the turning direction (1 counter-
// clockwise, the angle grows from start to end; 0 clockwise) and whether a
// change of the ends keeps the centre (set) or the bulge height (clear).
//
// The angle of the end whose index equals the direction is never below the
// other one; the sweep is their difference, between 0 and 2 pi.
#include <cstdint>

#include "foundation/Location2.h"
#include "foundation/pvector.h"

class baseIOStream;

struct ArcGeometry {
    static constexpr double kTwoPi = 6.283185307179586;

    Location2 center;
    double radius = 0.0;
    double angle[2] = {0.0, kTwoPi};
    int16_t direction = 0;
    uint8_t fixedCenter = 0;

    // Centre, radius, both angles, direction and (from version 1326) the
    // fixed-centre byte.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // Both angles; 2 pi is added once to the directed end's angle when it is
    // below the other one.
    void setAngles(double a0, double a1);
    // The end slides round the circle to the point's angle.
    void setAngleFromPoint(int16_t which, const Location2& point);
    void setFromPoints(const Location2& start, const Location2& end, const Location2& centre, int16_t turning);
    // The circle through the chord's ends and the point; false (unchanged)
    // for a degenerate chord or point.
    bool setThroughPoint(const pvector& chord, const Location2& point);
    // The other way round: direction swapped, angles exchanged.
    void reverse();
    Location2 pointAt(int16_t which) const;
    // The point a distance round the circle from the end, going into the
    // arc (on round the circle beyond the other end); the end itself for a
    // zero radius.
    Location2 pointAtDistance(double distance, int16_t end) const;
    double getSweep() const;
    double getLength() const { return radius * getSweep(); }
    // Positive on the right of the direction of travel.
    double signedOffset(const Location2& point) const;
    // Moves the curve d to its left; a radius through 0 turns the arc round.
    void offsetRadius(double d);
    // The angle from the end to the point's radial projection, going into
    // the arc; negative beyond that end, above the sweep beyond the other.
    double angularDistanceFrom(int16_t end, const Location2& point) const;
    // The foot on the circle of the radius through the point; false (foot
    // unchanged) for the centre itself.
    bool footOnCircle(const Location2& point, Location2& foot) const;
    // The angle of the point as seen from the centre.
    double angleOf(const Location2& point) const;
};
