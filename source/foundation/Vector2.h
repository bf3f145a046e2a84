#pragma once
// A plan vector kept as a unit direction and a non-negative length. The zero
// vector is direction (0, 1) with length 0.
class Location2;

class Vector2 {
public:
    constexpr Vector2() = default;
    // From components.
    Vector2(double x, double y);
    // From a direction and a length; a negative length reverses the direction.
    Vector2(double directionX, double directionY, double length);

    double dx = 0.0;
    double dy = 1.0;
    double length = 0.0;
};
