#pragma once
// A point in plan coordinates.

class Location2 {
public:
    constexpr Location2() = default;
    constexpr Location2(double px, double py) : x(px), y(py) {}

    bool operator==(const Location2& other) const { return x == other.x && y == other.y; }

    double x = 0.0;
    double y = 0.0;
};
