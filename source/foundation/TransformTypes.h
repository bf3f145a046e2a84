#pragma once
// The rectangles the transforms take and give: by two corners in plan or
// device coordinates, and of whole device pixels.
#include <algorithm>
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

    // The common part of this rectangle and other; meet tells whether they
    // have one. Each axis keeps this rectangle's orientation, and edges that
    // only touch meet (the common part then has no width or height). When
    // they do not meet the answer is all zero.
    IntRect intersect(const IntRect& other, bool& meet) const
    {
        meet = false;
        IntRect common;
        if (bottom > top) {
            common.top = std::max(top, other.top);
            common.bottom = std::min(bottom, other.bottom);
            if (common.top > common.bottom) {
                return {};
            }
        } else {
            common.top = std::min(top, other.top);
            common.bottom = std::max(bottom, other.bottom);
            if (common.bottom > common.top) {
                return {};
            }
        }
        if (left <= right) {
            common.left = std::max(left, other.left);
            common.right = std::min(right, other.right);
            if (common.left > common.right) {
                return {};
            }
        } else {
            common.left = std::min(left, other.left);
            common.right = std::max(right, other.right);
            if (common.right > common.left) {
                return {};
            }
        }
        meet = true;
        return common;
    }
};
