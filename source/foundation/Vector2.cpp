#include "foundation/Vector2.h"

#include <cmath>

Vector2::Vector2(double x, double y)
{
    const double squared = x * x + y * y;
    if (squared > 0.0) {
        length = std::sqrt(squared);
        dx = x / length;
        dy = y / length;
    }
}

Vector2::Vector2(double directionX, double directionY, double len)
    : dx(directionX), dy(directionY), length(len)
{
    if (length < 0.0) {
        length = -length;
        dx = -dx;
        dy = -dy;
    }
}
