#pragma once
// The small values the transforms take and give: 3D coordinates, a 3D segment
// or line, a plane, and rectangles given by two corners.
#include <cstdint>

// A 3D point or vector.
struct Coords3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A 3D segment (a point and the offset to its other end) or a line (a point
// and its direction).
struct Segment3Coords {
    Coords3 point;
    Coords3 offset;
};

// A plane through a point, with its normal.
struct Plane3Coords {
    Coords3 point;
    Coords3 normal;
};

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
