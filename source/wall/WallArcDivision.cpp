// Arc division of curved walls.
#include "wall/WallArcDivision.h"

#include <algorithm>
#include <cmath>

#include "cad/cirArc.h"
#include "foundation/pvector.h"
#include "wall/Wall.h"

namespace {

// Cuts the sweep between two directions at multiples of an angle step, and finds points on the
// polygon that such cuts make of a circle. divideForward cuts clockwise in degrees, divideAngle
// runs it with the ends swapped for a reversed sweep, and getArcDivisionAngles adds the pieces up
// in radians. Nothing is kept between calls.
constexpr double kArcDivisionDegrees = 180.0 / Vector2::kPi;

// An angle brought into [-180, 180].
double intoHalfTurns(double angle)
{
    while (angle > 180.0) {
        angle -= 360.0;
    }
    while (angle < -180.0) {
        angle += 360.0;
    }
    return angle;
}

// Lifts negative angles by a full turn, then cuts clockwise from a to b. From 50 to 10 with step
// 15 the sweep is -40, first is -5 and the answer is 4: pieces of 5, 15, 15 and 5.
int divideForward(double a, double b, double step, double& first, double& sweep)
{
    if (a < 0.0) {
        a += 360.0;
    }
    if (b < 0.0) {
        b += 360.0;
    }
    sweep = b - a;
    if (sweep > 0.0) {
        sweep -= 360.0;
    }
    first = 0.0;
    if (std::abs(sweep) < 0.01 || step <= 0.0) {
        return 0;
    }
    first = -std::fmod(a, step);
    // A start on a multiple would give an empty first piece, so a whole step is taken instead.
    if (std::abs(first) < 0.1) {
        first = -step;
    }
    if (std::abs(sweep) < std::abs(first)) {
        first = sweep;
        return 1;
    }
    const double rest = std::abs(sweep - first);
    if (rest >= 0.1) {
        // The degree taken off keeps slivers out: with step 15 a rest of 30.5 gives 3 pieces, the
        // last one 15.5 wide, while a rest of 31 gives 4.
        return std::max(2, int(std::floor((rest - 1.0) / step)) + 2);
    }
    first = sweep;
    return 1;
}

} // namespace

int divideAngle(double a, double b, double step, bool reversed, double& first)
{
    double sweep = 0.0;
    if (!reversed) {
        return divideForward(a, b, step, first, sweep);
    }
    double start = 0.0;
    const int pieces = divideForward(b, a, step, start, sweep);
    if (pieces <= 1) {
        first = pieces == 0 ? 0.0 : -sweep;
        return pieces;
    }
    // The last piece of the sweep from b to a starts the sweep from a to b.
    const double last = sweep - start + double(pieces - 2) * step;
    // From 10 to 50 with step 15 the last piece is -5, so first becomes 5 and ends on the multiple
    // 15.
    first = intoHalfTurns(-last);
    return pieces;
}

int getArcDivisionAngles(const Vector2& from, const Vector2& to, double step, bool reversed,
                         std::vector<double>& values)
{
    const double a = std::atan2(from.dy, from.dx) * kArcDivisionDegrees;
    const double b = std::atan2(to.dy, to.dx) * kArcDivisionDegrees;
    double first = 0.0;
    const int pieces = divideAngle(a, b, step, reversed, first);
    values.assign(1, 0.0);
    if (pieces == 0) {
        return 1;
    }
    double sweep = (reversed ? a - b : b - a);
    if (sweep > 0.0 && !reversed) {
        sweep -= 360.0;
    }
    if (sweep < 0.0 && reversed) {
        sweep += 360.0;
    }
    double total = first;
    values.push_back(first / kArcDivisionDegrees);
    for (int i = 1; i < pieces - 1; ++i) {
        total += reversed ? step : -step;
        values.push_back(total / kArcDivisionDegrees);
    }
    if (pieces > 1) {
        double rest = sweep - total;
        while (rest > 200.0) {
            rest -= 360.0;
        }
        while (rest <= -200.0) {
            rest += 360.0;
        }
        values.push_back((total + rest) / kArcDivisionDegrees);
    }
    return int(values.size());
}

Location2 pointOnDividedCircle(const Location2& centre, double radius, double step, double angle)
{
    auto onCircle = [&](double degrees) {
        const double r = degrees / kArcDivisionDegrees;
        return Location2(centre.x + radius * std::cos(r), centre.y + radius * std::sin(r));
    };
    if (step <= 0.0) {
        return onCircle(angle);
    }
    // floor also finds the lower corner of a negative angle: with step 15, -20 lies between -30
    // and -15.
    const double below = std::floor(angle / step) * step;
    if (std::abs(angle - below) < 0.01 || std::abs(below + step - angle) < 0.01) {
        return onCircle(angle);
    }
    const pvector chord(onCircle(below), onCircle(below + step));
    const pvector ray(centre, onCircle(angle));
    bool parallel = false;
    const Location2 point = ray.intersect(chord, parallel, 0.01);
    return parallel ? onCircle(angle) : point;
}

double Wall::getArcStep() const
{
    // A straight wall has no arc to ask.
    if (!isCurved()) {
        return cirArc::kDefaultSegmentAngle;
    }
    // The arc works its step out on demand: ask a copy.
    cirArc arc = getArc();
    return arc.getSegmentAngle();
}
