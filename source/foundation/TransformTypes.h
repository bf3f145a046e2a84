#pragma once
// The rectangles the transforms take and give: by two corners in plan or
// device coordinates, and of whole device pixels.
#include <cstdint>

// A rectangle by two corners (x0, y0) and (x1, y1), in plan or device
// coordinates; the corners stay as given, they are not put in order.
struct DoubleRect {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
};

// A rectangle of whole device pixels, corners as given.
struct IntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
