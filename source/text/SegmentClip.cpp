/*
 * Tests and clips segments against rectangles by region codes: an end's code has a bit for each
 * side it lies beyond, two zero codes mean the segment is inside, and a bit common to both ends
 * means it is outside. Otherwise an end is moved onto a side and its code worked out again. One
 * set of functions takes a DoubleRect with y as given, the other a ClipRect with y negated; their
 * bits differ, so codes of the two must not be mixed.
 */
#include "text/SegmentClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kBelow = 4;
constexpr int kAbove = 8;

struct Bounds {
    double x0, y0, x1, y1;
};

// Lets callers give the corners in any order; outcode needs x0 <= x1 and y0 <= y1.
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

// Works directly on the caller's coordinates, so an end may already have been moved when the
// result is false. segmentMeetsRect passes copies.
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
        // The codes share no bit here, so the other end is not beyond this side and the divisor is
        // not zero. From (0, 0) to (10, 20) with the upper side at 10, x becomes 0 + 10 * 10 / 20
        // = 5.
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

// --- Rectangles given as left, top, right, bottom ---------------------------------------

namespace {

constexpr int kOverTop = 1;
constexpr int kUnderBottom = 2;
constexpr int kPastRight = 4;
constexpr int kBeforeLeft = 8;
// Enough rounds for any segment: each round moves one end onto a side.
constexpr int kMostClipRounds = 25;

bool clipNormalRect(Location2& p, Location2& q, const ClipRect& r)
{
    // The points in the rectangle's frame: y negated.
    double ax = p.x;
    double ay = -p.y;
    double bx = q.x;
    double by = -q.y;
    int ca = computeOutcode(ax, ay, r);
    int cb = computeOutcode(bx, by, r);
    if ((ca & cb) != 0) {
        return false;
    }
    if (ca == 0 && cb == 0) {
        return true;
    }
    // Slack for rounding: a computed coordinate that misses a corner by no more than this still
    // counts as inside.
    const double tolerance = std::fabs(((bx - ax) + (by - ay)) * 2.220446e-15 * 0.5);
    bool swapped = false;
    for (int round = 1;; ++round) {
        // Each round moves the first end, so an end already inside is swapped into second place;
        // swapped records whether the direction has to be restored afterwards.
        if (ca == 0) {
            std::swap(ax, bx);
            std::swap(ay, by);
            std::swap(ca, cb);
            swapped = !swapped;
        }
        if ((ca & (kOverTop | kUnderBottom)) != 0) {
            const double edge = (ca & kOverTop) != 0 ? -r.top : -r.bottom;
            ax += (bx - ax) * (edge - ay) / (by - ay);
            ay = edge;
            // The end now lies exactly on the top or bottom, so only left and right are left to
            // test.
            ca = ax > r.right + tolerance ? kPastRight : ax < r.left - tolerance ? kBeforeLeft : 0;
        } else {
            const double edge = (ca & kPastRight) != 0 ? r.right : r.left;
            ay += (by - ay) * (edge - ax) / (bx - ax);
            ax = edge;
            ca = ay > -r.top + tolerance ? kOverTop : ay < -r.bottom - tolerance ? kUnderBottom : 0;
        }
        if ((ca & cb) != 0) {
            return false;
        }
        if ((ca == 0 && cb == 0) || round >= kMostClipRounds) {
            break;
        }
    }
    if (swapped) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    // The caller's points are written only here, which keeps them unchanged on the false returns
    // above.
    p = Location2(ax, -ay);
    q = Location2(bx, -by);
    return true;
}

} // namespace

// With top 2, a point at y = 1 comes in as -1, which is greater than -2, so it counts as over the
// top.
int computeOutcode(double x, double yNegated, const ClipRect& rect)
{
    int code = 0;
    if (yNegated > -rect.top) {
        code = kOverTop;
    } else if (yNegated < -rect.bottom) {
        code = kUnderBottom;
    }
    if (x > rect.right) {
        code |= kPastRight;
    } else if (x < rect.left) {
        code |= kBeforeLeft;
    }
    return code;
}

bool clipSegmentToRect(Location2& p, Location2& q, const ClipRect& rect)
{
    // Negation turns top 5, bottom 2 into -5 and -2, which is the normal order, so each axis
    // causes one further call at most.
    if (rect.bottom < rect.top) {
        // Clipped in the mirrored frame and mirrored back.
        p.y = -p.y;
        q.y = -q.y;
        const bool visible = clipSegmentToRect(p, q, ClipRect{rect.left, -rect.top, rect.right, -rect.bottom});
        p.y = -p.y;
        q.y = -q.y;
        return visible;
    }
    if (rect.right < rect.left) {
        p.x = -p.x;
        q.x = -q.x;
        const bool visible = clipSegmentToRect(p, q, ClipRect{-rect.left, rect.top, -rect.right, rect.bottom});
        p.x = -p.x;
        q.x = -q.x;
        return visible;
    }
    return clipNormalRect(p, q, rect);
}

bool segmentOutsideRect(const Location2& p, const Location2& q, const ClipRect& rect)
{
    if (rect.bottom < rect.top) {
        return segmentOutsideRect(Location2(p.x, -p.y), Location2(q.x, -q.y),
                                  ClipRect{rect.left, -rect.top, rect.right, -rect.bottom});
    }
    return (computeOutcode(p.x, -p.y, rect) & computeOutcode(q.x, -q.y, rect)) != 0;
}

bool rectOutsideRect(const ClipRect& a, const ClipRect& b)
{
    if (!segmentOutsideRect(Location2(a.left, a.top), Location2(a.right, a.bottom), b)) {
        return false;
    }
    return segmentOutsideRect(Location2(a.left, a.bottom), Location2(a.right, a.top), b);
}
