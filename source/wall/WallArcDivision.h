#pragma once
// Cutting the sweep of a curved wall's arc into pieces at whole multiples of
// an angle step, so that its faces and framing meet at the same corners as
// the circle drawn as a polygon.
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"

// The number of pieces the sweep from direction a to direction b (degrees)
// is cut into at the multiples of step, and the first piece's angle
// (negative: the sweep runs clockwise). A sweep below 0.01 degrees gives 0
// pieces. Reversed: the sweep from b to a, the first piece moved to the
// other end.
int divideAngle(double a, double b, double step, bool reversed, double& first);
// The running sums (radians, from 0) of the piece angles between the two
// directions: the first piece, then whole steps, then the rest; answers
// their number (pieces + 1).
int getArcDivisionAngles(const Vector2& from, const Vector2& to, double step, bool reversed,
                         std::vector<double>& values);
// The point at an angle (degrees) on the circle drawn with a corner every
// step degrees: on the circle at a corner, else on the chord between the two
// corners around it.
Location2 pointOnDividedCircle(const Location2& centre, double radius, double step, double angle);
