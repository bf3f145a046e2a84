/*
 * Does set arithmetic on areas held as lists of rectangles. The base is cutting one rectangle out
 * of another: subtraction repeats that cut, a union appends what subtraction leaves of the second
 * area, and exclusive or puts two subtractions together. Results are built in local lists and
 * moved into the caller's area only once they are complete, so a refusal for too many rectangles
 * costs nothing.
 */
#include "images/MetafileClip.h"

#include <algorithm>

namespace {

bool isEmptyClipRect(const IntRect& r)
{
    // Right and bottom lie outside the area, so equal edges already enclose nothing.
    return r.right <= r.left || r.bottom <= r.top;
}

IntRect orderedClipRect(const IntRect& r)
{
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// The parts of a that b does not cover (at most four), added to out; false
// once out would hold too many.
bool subtractOneClipRect(const IntRect& a, const IntRect& b, MetafileClipRects& out)
{
    const IntRect cut{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
    IntRect pieces[4] = {};
    int n = 0;
    if (isEmptyClipRect(cut)) {
        // Without an overlap a stays whole; strips worked out from an inverted cut would be wrong.
        pieces[n++] = a;
    } else {
        // Full-width strips above and below the cut, then the pieces left and right of it, so none
        // overlap. Taking {3,4,6,8} from {0,0,10,10} leaves {0,0,10,4}, {0,8,10,10}, {0,4,3,8} and
        // {6,4,10,8}.
        pieces[n++] = {a.left, a.top, a.right, cut.top};
        pieces[n++] = {a.left, cut.bottom, a.right, a.bottom};
        pieces[n++] = {a.left, cut.top, cut.left, cut.bottom};
        pieces[n++] = {cut.right, cut.top, a.right, cut.bottom};
    }
    for (int i = 0; i < n; ++i) {
        if (!isEmptyClipRect(pieces[i])) {
            // Tested before adding, so exactly kMostClipRects rectangles still pass.
            if (out.size() >= kMostClipRects) {
                return false;
            }
            out.push_back(pieces[i]);
        }
    }
    return true;
}

bool subtractClipRects(const MetafileClipRects& a, const MetafileClipRects& b, MetafileClipRects& out)
{
    out = a;
    // Each rectangle of b cuts what the ones before it left over; an empty b leaves a copy of a.
    for (const IntRect& taken : b) {
        MetafileClipRects next;
        for (const IntRect& r : out) {
            if (!subtractOneClipRect(r, taken, next)) {
                return false;
            }
        }
        out = std::move(next);
    }
    return true;
}

bool intersectClipRects(const MetafileClipRects& a, const MetafileClipRects& b, MetafileClipRects& out)
{
    out.clear();
    for (const IntRect& r : a) {
        for (const IntRect& s : b) {
            // Every pair is tried. When neither list overlaps within itself, the common parts do
            // not overlap either.
            const IntRect common{std::max(r.left, s.left), std::max(r.top, s.top), std::min(r.right, s.right),
                                 std::min(r.bottom, s.bottom)};
            if (!isEmptyClipRect(common)) {
                if (out.size() >= kMostClipRects) {
                    return false;
                }
                out.push_back(common);
            }
        }
    }
    return true;
}

// a and b joined: a, then what of b lies outside a.
bool joinClipRects(const MetafileClipRects& a, const MetafileClipRects& b, MetafileClipRects& out)
{
    MetafileClipRects outside;
    // Only the part of b outside a is appended, which keeps the joined list free of overlaps as
    // long as a and b are.
    if (!subtractClipRects(b, a, outside) || a.size() + outside.size() > kMostClipRects) {
        return false;
    }
    out = a;
    out.insert(out.end(), outside.begin(), outside.end());
    return true;
}

} // namespace

MetafileClipRects normalisedClipRects(const std::vector<IntRect>& rects)
{
    MetafileClipRects out;
    for (const IntRect& given : rects) {
        const IntRect r = orderedClipRect(given);
        if (isEmptyClipRect(r)) {
            continue;
        }
        MetafileClipRects joined;
        // Adding one at a time removes overlaps: {0,0,10,10} followed by {5,0,15,10} gives
        // {0,0,10,10} and {10,0,15,10}. At the limit the loop ends, and the rectangles gathered so
        // far are the answer.
        if (!joinClipRects(out, {r}, joined)) {
            break;
        }
        out = std::move(joined);
    }
    return out;
}

// Both areas must already be free of overlaps, as normalisedClipRects makes them, for the result
// to be so too.
bool combineClipRects(MetafileClipRects& current, const MetafileClipRects& other, int32_t mode)
{
    MetafileClipRects result;
    switch (mode) {
    case kClipAnd:
        if (!intersectClipRects(current, other, result)) {
            return false;
        }
        break;
    case kClipOr:
        if (!joinClipRects(current, other, result)) {
            return false;
        }
        break;
    case kClipXor: {
        MetafileClipRects only;
        MetafileClipRects otherOnly;
        // Each half lies outside the other area, so the two can be put together without a further
        // cut.
        if (!subtractClipRects(current, other, only) || !subtractClipRects(other, current, otherOnly) ||
            only.size() + otherOnly.size() > kMostClipRects) {
            return false;
        }
        result = std::move(only);
        result.insert(result.end(), otherOnly.begin(), otherOnly.end());
        break;
    }
    case kClipDiff:
        if (!subtractClipRects(current, other, result)) {
            return false;
        }
        break;
    case kClipCopy:
        // The current area plays no part here, so an empty other empties it.
        result = other;
        break;
    default:
        return false;
    }
    // Reached only after success; every refusal above returns with current untouched.
    current = std::move(result);
    return true;
}
