#pragma once
// A point in plan coordinates; in a few places also a plain vector from the
// origin.
#include <array>
#include <span>

#include "foundation/GeometryMath.h"
#include "foundation/Vector2.h"

class pvector;
class transform;
class baseIOStream;

class Location2 {
public:
    constexpr Location2() = default;
    constexpr Location2(double px, double py) : x(px), y(py) {}

    // Exact equality, no tolerance.
    bool operator==(const Location2& other) const { return x == other.x && y == other.y; }
    // Both coordinates equal within factor units of the last place.
    bool isClose(const Location2& other, double factor) const
    {
        return nearlyEqual(x, other.x, factor) && nearlyEqual(y, other.y, factor);
    }

    double distanceTo(const Location2& other) const
    {
        const double ex = other.x - x;
        const double ey = other.y - y;
        const double squared = ex * ex + ey * ey;
        return squared > 0.0 ? std::sqrt(squared) : 0.0;
    }
    Location2 midpoint(const Location2& other) const { return {(x + other.x) * 0.5, (y + other.y) * 0.5}; }
    Vector2 toVector2() const { return Vector2(x, y); }

    void setX(double px) { x = px; }
    void setY(double py) { y = py; }
    void offsetBy(double ox, double oy)
    {
        x += ox;
        y += oy;
    }
    Location2& operator+=(const Vector2& v)
    {
        x += v.dx * v.length;
        y += v.dy * v.length;
        return *this;
    }
    Location2& operator-=(const Vector2& v)
    {
        x -= v.dx * v.length;
        y -= v.dy * v.length;
        return *this;
    }

    // Replaces the point by its image under a 2D transform.
    void transformBy(const transform& t);

    // Scales about a centre; a y factor of exactly 0 means uniform scaling by sx.
    void scaleAbout(const Location2& centre, double sx, double sy)
    {
        const double s = sy == 0.0 ? sx : sy;
        x = centre.x + (x - centre.x) * sx;
        y = centre.y + (y - centre.y) * s;
    }
    // p reflected through this point.
    Location2 reflectPoint(const Location2& p) const { return {2.0 * x - p.x, 2.0 * y - p.y}; }
    // Reflects this point across the infinite line of a segment.
    void mirrorAcross(const pvector& segment);
    // Strictly to the right of the segment's line, seen along its direction.
    bool isRightOf(const pvector& segment) const;

    // rect = {x1, y1, x2, y2} with y1 <= y2; the bounds count as inside.
    bool isInRect(const std::array<double, 4>& rect) const
    {
        return rect[0] <= x && x <= rect[2] && rect[1] <= y && y <= rect[3];
    }
    // rect = {left, top, right, bottom} with top >= bottom; the bounds count as inside.
    bool isInRectTopDown(const std::array<double, 4>& rect) const
    {
        return rect[0] <= x && x <= rect[2] && rect[3] <= y && y <= rect[1];
    }

    // The nearest of the points (the first of equally near ones), or a shared
    // zero point when there are none.
    const Location2& findNearest(std::span<const Location2> points) const;

    // Stream form: x, y. Older layouts carry 4 bytes of padding first.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    double x = 0.0;
    double y = 0.0;
};

// The vector from the second point to the first.
inline Vector2 operator-(const Location2& a, const Location2& b) { return Vector2(a.x - b.x, a.y - b.y); }

inline Location2 operator+(const Location2& p, const Vector2& v)
{
    Location2 result = p;
    result += v;
    return result;
}
inline Location2 operator-(const Location2& p, const Vector2& v)
{
    Location2 result = p;
    result -= v;
    return result;
}
