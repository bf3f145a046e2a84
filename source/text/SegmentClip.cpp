#include "text/SegmentClip.h"

#include <algorithm>

namespace {

constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kBelow = 4;
constexpr int kAbove = 8;

struct Bounds {
    double x0, y0, x1, y1;
};

Bounds normalisedInSegmentClip(const DoubleRect& box)
{
    return {std::min(box.x0, box.x1), std::min(box.y0, box.y1), std::max(box.x0, box.x1), std::max(box.y0, box.y1)};
}

int outcode(double x, double y, const Bounds& b)
{
    int code = 0;
    if (x < b.x0) {
        code |= kLeft;
    } else if (x > b.x1) {
        code |= kRight;
    }
    if (y < b.y0) {
        code |= kBelow;
    } else if (y > b.y1) {
        code |= kAbove;
    }
    return code;
}

} // namespace

bool isTriviallyOutside(double x1, double y1, double x2, double y2, const DoubleRect& box)
{
    const Bounds b = normalisedInSegmentClip(box);
    return (outcode(x1, y1, b) & outcode(x2, y2, b)) != 0;
}

bool clipSegmentToRect(double& x1, double& y1, double& x2, double& y2, const DoubleRect& box)
{
    const Bounds b = normalisedInSegmentClip(box);
    int c1 = outcode(x1, y1, b);
    int c2 = outcode(x2, y2, b);
    for (int guard = 0; guard < 8; ++guard) {
        if ((c1 | c2) == 0) {
            return true;
        }
        if ((c1 & c2) != 0) {
            return false;
        }
        const int out = c1 != 0 ? c1 : c2;
        double x = 0.0;
        double y = 0.0;
        if ((out & kAbove) != 0) {
            x = x1 + (x2 - x1) * (b.y1 - y1) / (y2 - y1);
            y = b.y1;
        } else if ((out & kBelow) != 0) {
            x = x1 + (x2 - x1) * (b.y0 - y1) / (y2 - y1);
            y = b.y0;
        } else if ((out & kRight) != 0) {
            y = y1 + (y2 - y1) * (b.x1 - x1) / (x2 - x1);
            x = b.x1;
        } else {
            y = y1 + (y2 - y1) * (b.x0 - x1) / (x2 - x1);
            x = b.x0;
        }
        if (out == c1) {
            x1 = x;
            y1 = y;
            c1 = outcode(x1, y1, b);
        } else {
            x2 = x;
            y2 = y;
            c2 = outcode(x2, y2, b);
        }
    }
    return (c1 | c2) == 0;
}

bool segmentMeetsRect(const Location2& a, const Location2& b, const double rect[4])
{
    double x1 = a.x;
    double y1 = a.y;
    double x2 = b.x;
    double y2 = b.y;
    return clipSegmentToRect(x1, y1, x2, y2, DoubleRect{rect[0], rect[1], rect[2], rect[3]});
}
