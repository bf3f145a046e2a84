#pragma once
// The curved walls that the tests of places along a wall run through: a
// quarter and a half turn round the origin, starting at angle 0 and turning
// either way.
#include "cad/cirArc.h"
#include "foundation/Location2.h"

struct CurvedTurn {
    const char* what;
    double turn; // radians
    bool clockwise;

    double sense() const { return clockwise ? -1.0 : 1.0; }
    // The angle (radians, seen from the origin) reached after `part` of the
    // turn from the start.
    double angleAt(double part) const { return sense() * turn * part; }
    // The wall line: an arc of the radius from angle `from` round to the
    // end of the turn.
    cirArc line(double radius, double from = 0.0) const
    {
        return cirArc(Location2(0, 0), radius, from, angleAt(1.0), clockwise);
    }
};

inline constexpr double kQuarterTurn = 1.5707963267948966;

inline constexpr CurvedTurn kCurvedTurns[] = {
    {"a quarter turn to the left", kQuarterTurn, false},
    {"a quarter turn to the right", kQuarterTurn, true},
    {"a half turn to the left", 2.0 * kQuarterTurn, false},
    {"a half turn to the right", 2.0 * kQuarterTurn, true},
};
