/*
 * Counts the pieces of a clockwise arc and finds its first turn; a counter-clockwise arc is
 * counted from its far end and the first turn worked back from that.
 */
#include "wall/angleSteps.h"

#include <cmath>

namespace {

int16_t clockwiseSteps(double u, double v, double s, double& offset)
{
    if (u < 0.0) {
        u += 360.0;
    }
    if (v < 0.0) {
        v += 360.0;
    }
    double f = v - u;
    if (f > 0.0) {
        f -= 360.0;
    }
    if (std::fabs(f) < 0.01) {
        offset = 0.0;
        return 0;
    }
    // From 100 to 10 with step 30, r is 10 and the first turn -10, to 90.
    const double r = u - s * std::trunc(u / s);
    offset = -r;
    if (r < 0.1) {
        offset = -r - s;
        if (std::fabs(f) < r + s) {
            offset = f;
            return 1;
        }
    }
    if (f - offset > -0.1) {
        offset = f;
        return 1;
    }
    // Taking off 1 degree stops an exact multiple from adding a piece: 90 to 0 by 30 gives
    // trunc(59 / 30 + 2) = 3, not 4.
    const double n = std::trunc((std::fabs(f - offset) - 1.0) / s + 2.0);
    return int16_t(n < 2.0 ? 2.0 : n);
}

} // namespace

int16_t angleSteps(double u, double v, double s, bool counterClockwise, double& firstOffset)
{
    if (!counterClockwise) {
        return clockwiseSteps(u, v, s, firstOffset);
    }
    double offset = 0.0;
    const int16_t n = clockwiseSteps(v, u, s, offset);
    if (n == 1) {
        firstOffset = -offset;
        return n;
    }
    // From 10 to 100 by 30 the reversed arc gives -10 and 4 pieces, so the first turn is -10 + 90
    // - 60 = 20, to 30.
    offset = offset + v - u - (n - 2) * s;
    if (offset > 180.0) {
        offset -= 360.0;
    } else if (offset < -180.0) {
        offset += 360.0;
    }
    firstOffset = offset;
    return n;
}
