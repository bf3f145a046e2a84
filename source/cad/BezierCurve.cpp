/*
 * Evaluates Bezier curves in two stages: the binomial coefficients are worked into the control
 * points once, and each curve point is then summed from those prepared points. bezierSample does
 * both on a copy, so its input stays as it was. bezierTurnCurve builds four control points from
 * two rays and the distance between them, samples them the same way and appends plain coordinates.
 */
#include "cad/BezierCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/pvector3.h"

namespace {

constexpr double kBezierCurvePi = 3.141592653589793;

// Handle length (as a share of the distance between the ends) by the
// turning angle at an end, in steps of 45 degrees.
constexpr double kHandleFactors[] = {0.3, 0.3493, 0.3946, 0.4817, 0.6795, 1.07};
constexpr int kLastFactor = 5;

// Interpolates linearly between two table entries: 60 degrees falls in column 1 with share 1/3 and
// gives about 0.3644. The column stops one short of the last entry so that column + 1 exists;
// angles above 225 degrees continue the last slope.
double handleFactor(double turningDegrees)
{
    int column = int(std::floor(turningDegrees / 45.0));
    column = std::clamp(column, 0, kLastFactor - 1);
    const double share = (turningDegrees - 45.0 * column) / 45.0;
    return kHandleFactors[column] + (kHandleFactors[column + 1] - kHandleFactors[column]) * share;
}

Location3 unitDirection(const pvector3& ray)
{
    Vector3 v = ray.getVector();
    v.ensureNormalized();
    return {v.dx, v.dy, v.dz};
}

double dotInBezierCurve(const Location3& a, const Location3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Twice the angle between two unit directions, in degrees.
double turningAngle(const Location3& a, const Location3& b)
{
    // Rounding can push the product of two unit vectors slightly past 1, where acos gives no
    // number, hence the clamp.
    return 2.0 * std::acos(std::clamp(dotInBezierCurve(a, b), -1.0, 1.0)) * 180.0 / kBezierCurvePi;
}

Location3 scaledInBezierCurve(const Location3& p, double f) { return {p.x * f, p.y * f, p.z * f}; }

} // namespace

void bezierPremultiply(std::vector<Location3>& points)
{
    if (points.empty()) {
        return;
    }
    const int64_t n = int64_t(points.size()) - 1;
    int64_t coefficient = 1;
    for (int64_t i = 0; i <= n; ++i) {
        if (i > 0) {
            // Multiplying before dividing keeps the integer division exact. Degree 3 gives 1, 3,
            // 3, 1.
            coefficient = coefficient * (n - i + 1) / i;
        }
        points[size_t(i)] = scaledInBezierCurve(points[size_t(i)], double(coefficient));
    }
}

Location3 bezierPoint(const std::vector<Location3>& premultiplied, double t)
{
    if (premultiplied.empty()) {
        return {};
    }
    // Each point with its power of t, then a Horner sum in (1 - t).
    const double s = 1.0 - t;
    double power = 1.0;
    Location3 sum = premultiplied.front();
    for (size_t i = 1; i < premultiplied.size(); ++i) {
        power *= t;
        // Each pass multiplies the earlier terms by another (1 - t), so point i ends up with t to
        // the power i and (1 - t) to the power n - i. The coefficients must already be in the
        // points.
        sum = scaledInBezierCurve(sum, s) + scaledInBezierCurve(premultiplied[i], power);
    }
    return sum;
}

void bezierSample(const std::vector<Location3>& controls, std::vector<Location3>& output)
{
    if (controls.empty() || output.empty()) {
        return;
    }
    std::vector<Location3> premultiplied = controls;
    bezierPremultiply(premultiplied);
    const size_t count = output.size();
    for (size_t i = 0; i < count; ++i) {
        // A single sample would divide by zero, so it takes t = 0.
        const double t = count == 1 ? 0.0 : double(i) / double(count - 1);
        output[i] = bezierPoint(premultiplied, t);
    }
}

void bezierTurnCurve(const pvector3& a, const pvector3& b, int count, std::vector<double>& out)
{
    if (count <= 0) {
        return;
    }
    const Location3 p0 = a.getStart();
    const Location3 p3 = b.getStart();
    const double c = p0.distanceTo(p3);
    // When both rays start at the same point the direction stays zero and so do the handle
    // lengths; every sample is then that point.
    const Location3 along = c > 0.0 ? scaledInBezierCurve(Location3(p3.x - p0.x, p3.y - p0.y, p3.z - p0.z), 1.0 / c) : Location3();
    const Location3 da = unitDirection(a);
    const Location3 db = unitDirection(b);
    const double fa = handleFactor(turningAngle(da, along));
    // b points back towards the curve, so its direction is compared with the reversed line between
    // the ends. A ray straight along that line gets the factor 0.3, one at a right angle to it
    // 0.6795.
    const double fb = handleFactor(turningAngle(db, scaledInBezierCurve(along, -1.0)));
    const std::vector<Location3> controls = {p0, p0 + scaledInBezierCurve(da, c * fa), p3 + scaledInBezierCurve(db, c * fb), p3};
    std::vector<Location3> samples(static_cast<size_t>(count));
    bezierSample(controls, samples);
    for (const Location3& p : samples) {
        out.push_back(p.x);
        out.push_back(p.y);
        out.push_back(p.z);
    }
}
