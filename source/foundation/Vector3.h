#pragma once
// A 3D vector that normalises itself lazily. It holds a direction, a length
// and a flag; the vector it stands for is direction * length in both states:
//  - normalised (flag set): the direction is a unit vector and the length its
//    magnitude;
//  - unnormalised (flag clear): the direction holds the whole vector and the
//    length is normally 1.
// Vectors built from points, sums and differences are unnormalised, so that
// no square root is taken until somebody needs a unit direction or a length.
// Operations that need one normalise the vector in place first, which is why
// they are not const.
#include <cstddef>
#include <cstdint>

class Location3;
class Vector2;
class baseIOStream;

class Vector3 {
public:
    // The zero vector, unnormalised.
    constexpr Vector3() = default;
    // From the first point to the second, unnormalised.
    Vector3(const Location3& from, const Location3& to);
    // A horizontal vector with a rise: nearly flat vectors stay flat, nearly
    // vertical ones point straight up or down.
    Vector3(const Vector2& horizontal, double rise);
    // The point taken as a vector from the origin, normalised.
    static Vector3 fromLocation3(const Location3& p);

    bool isNormalized() const { return normalized != 0; }

    // Divides the direction by its magnitude and moves the magnitude into the
    // length. A zero length is left alone; a zero direction makes the length 0.
    void normalize();
    // Normalises when the flag is clear; the form every reader of the unit
    // direction or the length goes through.
    void ensureNormalized()
    {
        if (normalized == 0) {
            normalize();
        }
    }

    // The length, normalising first.
    double getLength()
    {
        ensureNormalized();
        return length;
    }
    // Normalises if needed, then sets the length as given.
    void setLength(double newLength)
    {
        ensureNormalized();
        length = newLength;
    }

    // The horizontal part as a plan vector; a vertical vector gives direction
    // (1, 0) with length 0.
    Vector2 toVector2() const;

    // The unit direction with length 1 (normalising this first); the const
    // form works on a copy.
    Vector3 getUnit();
    Vector3 unitVector() const;

    // Negates the direction and the length: the vector stands for the same
    // value with its stored direction turned.
    void negateAll()
    {
        dx = -dx;
        dy = -dy;
        dz = -dz;
        length = -length;
    }

    // The cosine of the angle between the two (the dot product of the unit
    // directions); normalises both.
    double dotDirections(Vector3& other);
    // (q - p) . unit direction.
    double componentAlong(const Location3& p, const Location3& q);
    // The part of p - q perpendicular to this direction, unnormalised.
    Vector3 perpendicularPart(const Location3& p, const Location3& q);
    // This vector minus its projection on the other, unnormalised.
    Vector3 rejectFrom(const Vector3& other) const;
    // The cross product: the unit direction of the stored directions' product
    // and its magnitude times both lengths, normalised (a zero product gives a
    // zero direction).
    Vector3 cross(const Vector3& other) const;
    // Turned about the axis by the angle: the axial part kept, the
    // perpendicular part turned. A zero axis leaves the vector as it is.
    void rotateAbout(const Vector3& axis, double radians);

    // Stream form: dx, dy, dz, length as doubles and the flag byte. Older
    // streams hold floats (and, before that, 4 bytes of padding first).
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    double dx = 0.0;
    double dy = 0.0;
    double dz = 0.0;
    double length = 0.0;
    uint8_t normalized = 0; // kept as stored, so that stream data round-trips
};

// The scaled vector, normalised: a factor that is not positive reverses the
// direction. An unnormalised vector is normalised (on a copy) first, so that
// the result's flag tells the truth.
Vector3 operator*(const Vector3& v, double factor);
// The reversed vector, normalised.
Vector3 operator-(const Vector3& v);
// The sum and difference of the two whole vectors, unnormalised.
Vector3 operator+(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a, const Vector3& b);

// The unit normal of the polygon through the first count points, the last
// joined back to the first (Newell's sums: sound for any planar polygon,
// convex or not); a zero vector, flagged normalised, when the points span no
// area.
Vector3 polygonNormal(const Location3* points, size_t count);
