#pragma once
// A 3D point, also used as a plain 3D vector (cross and dot products,
// scaling, normalising). unit(p) below means p divided by its magnitude, the
// zero vector staying zero: no operation here divides by zero.
#include <cmath>

#include "foundation/GeometryMath.h"
#include "foundation/Location2.h"
#include "foundation/Vector3.h"

class transform3;
class baseIOStream;

class Location3 {
public:
    constexpr Location3() = default;
    constexpr Location3(double px, double py, double pz) : x(px), y(py), z(pz) {}
    Location3(const Location2& p, double pz) : x(p.x), y(p.y), z(pz) {}

    // (x, y), with z through the out parameter.
    Location2 getLocation2(double& outZ) const
    {
        outZ = z;
        return {x, y};
    }
    Location3 getCopy() const { return *this; }

    // x, y, z for 0, 1, 2; another index reads 0 and writes nothing.
    double getCoordinate(int index) const
    {
        switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: return 0.0;
        }
    }
    void setCoordinate(int index, double value)
    {
        switch (index) {
        case 0: x = value; break;
        case 1: y = value; break;
        case 2: z = value; break;
        default: break;
        }
    }

    double distanceTo(const Location3& other) const { return difference(other).magnitude(); }
    double manhattanDistanceTo(const Location3& other) const
    {
        return std::fabs(x - other.x) + std::fabs(y - other.y) + std::fabs(z - other.z);
    }

    Location3& operator+=(const Location3& other)
    {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }
    // Moves the point by the vector's direction times its length, in either
    // state of the vector (no normalising needed).
    Location3& operator+=(const Vector3& v)
    {
        x += v.dx * v.length;
        y += v.dy * v.length;
        z += v.dz * v.length;
        return *this;
    }
    Location3& operator-=(const Vector3& v)
    {
        x -= v.dx * v.length;
        y -= v.dy * v.length;
        z -= v.dz * v.length;
        return *this;
    }

    // this - other.
    Location3 difference(const Location3& other) const { return {x - other.x, y - other.y, z - other.z}; }
    Location3 negated() const { return {-x, -y, -z}; }
    Location3 scaled(double factor) const { return {x * factor, y * factor, z * factor}; }
    // this / divisor; dividing by exactly 0 gives the zero vector rather
    // than infinities or NaN.
    Location3 divided(double divisor) const
    {
        if (divisor == 0.0) {
            return {};
        }
        return {x / divisor, y / divisor, z / divisor};
    }
    Location3 multiplyComponents(const Location3& factors) const
    {
        return {x * factors.x, y * factors.y, z * factors.z};
    }
    void maxWith(const Location3& other)
    {
        x = std::fmax(x, other.x);
        y = std::fmax(y, other.y);
        z = std::fmax(z, other.z);
    }
    void minWith(const Location3& other)
    {
        x = std::fmin(x, other.x);
        y = std::fmin(y, other.y);
        z = std::fmin(z, other.z);
    }

    double dot(const Location3& other) const { return x * other.x + y * other.y + z * other.z; }
    Location3 cross(const Location3& other) const
    {
        return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x};
    }
    // out = this x other.
    void crossInto(const Location3& other, Location3& out) const { out = cross(other); }
    double magnitude() const { return std::sqrt(dot(*this)); }
    // The unit vector; the zero vector stays zero.
    Location3 normalized() const
    {
        const double m = magnitude();
        if (!(m > 0.0)) {
            return {};
        }
        return {x / m, y / m, z / m};
    }
    // The L1 norm is below 2^-52.
    bool isZero() const { return nearlyEqual(std::fabs(x) + std::fabs(y) + std::fabs(z), 0.0, 1.0); }
    // Each coordinate equal to the given one within factor units of the last place.
    bool isClose(double px, double py, double pz, double factor) const
    {
        return nearlyEqual(x, px, factor) && nearlyEqual(y, py, factor) && nearlyEqual(z, pz, factor);
    }

    // (p - centre) scaled componentwise, plus centre.
    void scaleAbout(const Location3& centre, const Location3& factors)
    {
        *this = difference(centre).multiplyComponents(factors);
        *this += centre;
    }
    // The point map of the transform, with perspective division.
    void transformBy(const transform3& t);
    // The 3x3 vector part of the transform.
    void transformVectorBy(const transform3& t);

    // The part perpendicular to the axis.
    Location3 rejectFrom(const Location3& axis) const;
    // The same, but unchanged when the part along the axis is negligible.
    Location3 rejectFromChecked(const Location3& axis) const;
    // The vector mirrored in the plane through the origin with that normal.
    Location3 reflectInPlane(const Location3& normal) const;
    // Turned about the axis by the angle (right-handed); unchanged about a
    // zero axis.
    Location3 rotateAbout(const Location3& axis, double radians) const;
    // Some unit vector perpendicular to this one; zero for the zero vector.
    Location3 anyPerpendicular() const;
    // A unit vector perpendicular to both, also when they are parallel.
    static Location3 perpendicularTo(const Location3& a, const Location3& b);
    // (q - p) . unit(direction).
    static double distanceAlong(const Location3& direction, const Location3& p, const Location3& q);
    static bool areCollinear(const Location3& a, const Location3& b, const Location3& c, double tolerance);
    // Completes and orthonormalises a right-handed frame with z = x x y from
    // whichever axes are given; an axis that is zero is built from the others.
    static void orthonormalizeFrame(Location3& xAxis, Location3& yAxis, Location3& zAxis);

    // Stream form: x, y, z as doubles.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline Location3 operator+(const Location3& a, const Location3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Location3 operator+(const Location3& p, const Vector3& v)
{
    Location3 result = p;
    result += v;
    return result;
}

// A point stored in the old single-precision form: three floats, widened
// exactly to doubles. Only readers of old streams use it.
class location3f_v11 : public Location3 {
public:
    using Location3::Location3;
    void read(baseIOStream& stream);
};
