#pragma once
// A plan vector kept as a unit direction and a non-negative length. The zero
// vector is direction (0, 1) with length 0; every operation that builds a
// vector from components gives that form when the components are both zero.
#include <cmath>

#include "foundation/GeometryMath.h"

class Location2;
class baseIOStream;

class Vector2 {
public:
    static constexpr double kPi = 3.141592653589793;

    constexpr Vector2() = default;
    // From components: their magnitude and the direction they point in.
    Vector2(double x, double y)
    {
        const double squared = x * x + y * y;
        if (squared > 0.0) {
            length = std::sqrt(squared);
            dx = x / length;
            dy = y / length;
        }
    }
    // From a direction taken as given and a length; a negative length reverses
    // the direction and is stored as its magnitude.
    Vector2(double directionX, double directionY, double len) : dx(directionX), dy(directionY), length(len)
    {
        if (length < 0.0) {
            reverseStored();
        }
    }
    // From the first point to the second; coincident points give the zero vector.
    Vector2(const Location2& from, const Location2& to);

    void setLength(double len)
    {
        length = len;
        if (length < 0.0) {
            reverseStored();
        }
    }

    // Multiplies the length; a factor that is not positive reverses the
    // direction (so 0 reverses it and leaves length 0).
    void scaleBy(double factor)
    {
        if (factor > 0.0) {
            length *= factor;
        } else {
            dx = -dx;
            dy = -dy;
            length *= -factor;
        }
    }

    void setAngle(double radians)
    {
        dx = std::cos(radians);
        dy = std::sin(radians);
    }
    // The angle is reduced to [0, 360) before conversion, so that large angles
    // keep their precision.
    void setAngleDegrees(double degrees)
    {
        const double radians = normalizeAngleDegrees(degrees) * kPi / 180.0;
        *this = Vector2(std::cos(radians), std::sin(radians), length);
    }
    // Radians in (-pi, pi].
    double getAngle() const { return std::atan2(dy, dx); }
    // Degrees in [0, 360).
    double getAngleDegrees() const { return normalizeAngleDegrees(std::atan2(dy, dx) * 180.0 / kPi); }

    // Turns the direction counter-clockwise.
    void rotate(double radians)
    {
        const double c = std::cos(radians);
        const double s = std::sin(radians);
        const double x = c * dx - s * dy;
        dy = c * dy + s * dx;
        dx = x;
    }
    // Reflects the direction about an axis direction.
    void mirrorAbout(const Vector2& axis)
    {
        const double d = dx * axis.dy - dy * axis.dx;
        dx -= 2.0 * d * axis.dy;
        dy += 2.0 * d * axis.dx;
    }

    // Products of the unit directions; the lengths take no part.
    double dot(const Vector2& other) const { return dx * other.dx + dy * other.dy; }
    double cross(const Vector2& other) const { return dx * other.dy - dy * other.dx; }
    // The tangent of the turn from this direction to the other; 0 for
    // perpendicular directions.
    double tanAngleTo(const Vector2& other) const
    {
        const double d = dot(other);
        return d == 0.0 ? 0.0 : cross(other) / d;
    }
    // The component of v along this direction, as a vector on this line.
    Vector2 projectionOf(const Vector2& v) const { return Vector2(dx, dy, dot(v) * v.length); }

    bool isParallelTo(const Vector2& other, double tolerance) const { return std::fabs(cross(other)) < tolerance; }
    bool isSameDirection(const Vector2& other, double tolerance) const
    {
        return std::fabs(cross(other)) < tolerance && dot(other) > 0.0;
    }
    // True when the other direction is this one turned a quarter either way,
    // the difference measured as a sum of component differences.
    bool isPerpendicularTo(const Vector2& other, double tolerance) const
    {
        return std::fabs(other.dx - dy) + std::fabs(other.dy + dx) < tolerance ||
               std::fabs(other.dy - dx) + std::fabs(other.dx + dy) < tolerance;
    }

    // True when the direction is one of the tabulated angle directions
    // (foundation/Angles.h) within 0.0001.
    bool isStandardAngle() const;

    // Stream form: dx, dy, length. Older layouts carry padding that is skipped.
    // A stored NaN length reads as 1 and a negative one as its magnitude with
    // the direction reversed.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;
    // Takes the three stored values as read() does, mending the same damage
    // (for readers that fetch a record's values in one run).
    void takeStored(double storedDx, double storedDy, double storedLength);

    double dx = 0.0;
    double dy = 1.0;
    double length = 0.0;

private:
    void reverseStored()
    {
        length = -length;
        dx = -dx;
        dy = -dy;
    }
};

// Scaled copies; the result's length is never negative.
inline Vector2 operator*(const Vector2& v, double factor)
{
    Vector2 result = v;
    if (factor > 0.0) {
        result.length = v.length * factor;
    } else {
        result.dx = -v.dx;
        result.dy = -v.dy;
        result.length = v.length * -factor;
    }
    if (result.length < 0.0) {
        result.setLength(result.length);
    }
    return result;
}
inline Vector2 operator*(double factor, const Vector2& v) { return v * factor; }
inline Vector2 operator/(const Vector2& v, double divisor) { return v * (1.0 / divisor); }

// The reversed vector; a stored negative length is made positive instead.
inline Vector2 operator-(const Vector2& v)
{
    if (v.length < 0.0) {
        return Vector2(v.dx, v.dy, -v.length);
    }
    return Vector2(-v.dx, -v.dy, v.length);
}

inline Vector2 operator+(const Vector2& a, const Vector2& b)
{
    return Vector2(a.dx * a.length + b.dx * b.length, a.dy * a.length + b.dy * b.length);
}
inline Vector2 operator-(const Vector2& a, const Vector2& b)
{
    return Vector2(a.dx * a.length - b.dx * b.length, a.dy * a.length - b.dy * b.length);
}
