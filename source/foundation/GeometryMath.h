#pragma once
// The two numeric helpers the geometry code shares: a relative comparison of
// doubles and the reduction of an angle in degrees to [0, 360).
#include <cmath>
#include <limits>

// True when a and b differ by no more than factor units of the last place of
// the larger magnitude, or when both are below factor * epsilon (negligibly
// small values count as equal whatever their ratio).
inline bool nearlyEqual(double a, double b, double factor)
{
    constexpr double kEpsilon = 2.220446049250313e-16; // 2^-52
    const double largest = std::fmax(std::fabs(a), std::fabs(b));
    const double allowed = factor * kEpsilon;
    return allowed > largest || std::fabs(a - b) <= largest * allowed;
}

// Brings an angle in degrees into [0, 360). The reduction is exact (fmod), so
// values of any size finish at once; for a negative angle the one rounding step
// is the final addition of 360, and a value that rounds up to 360 becomes 0.
// An angle that is already in range, including -0.0, is returned unchanged.
// NaN stays NaN; an infinite angle has no direction and gives NaN as well.
inline double normalizeAngleDegrees(double degrees)
{
    if (degrees >= 0.0 && degrees < 360.0) {
        return degrees;
    }
    if (!std::isfinite(degrees)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    double reduced = std::fmod(degrees, 360.0); // exact, carries the sign of degrees
    if (degrees < 0.0) {
        if (reduced == 0.0) {
            return 0.0; // a whole number of turns below zero
        }
        reduced += 360.0;
        if (reduced >= 360.0) {
            reduced -= 360.0;
        }
    }
    return reduced;
}
