// The side-and-weight test of a terrain polygon and its box.
#include <algorithm>
#include <cmath>
#include <limits>

#include "terrain/TerrainPolygon.h"
#include "terrain/TerrainSurface.h"

namespace TerrainSpace {

TerrainBox TerrainPolygon::getBox() const
{
    TerrainBox box;
    if (mVertices.empty()) {
        return box;
    }
    // Seeded from the first vertex, as the zeros of a fresh box would pull the origin into the
    // result.
    box.xFrom = box.xTo = mVertices[0].x;
    box.yFrom = box.yTo = mVertices[0].y;
    box.zFrom = box.zTo = mVertices[0].z;
    for (const Location3& v : mVertices) {
        box.xFrom = std::min(box.xFrom, v.x);
        box.xTo = std::max(box.xTo, v.x);
        box.yFrom = std::min(box.yFrom, v.y);
        box.yTo = std::max(box.yTo, v.y);
        box.zFrom = std::min(box.zFrom, v.z);
        box.zTo = std::max(box.zTo, v.z);
    }
    return box;
}

void TerrainPolygon::sideAndWeight(const Location2& point, double width, int& side, double& weight) const
{
    // These answers stand when there are fewer than two vertices or when no segment has any
    // length.
    side = 0;
    weight = 0.0;
    const size_t count = mVertices.size();
    if (count < 2) {
        return;
    }
    const size_t segments = mClosed ? count : count - 1;
    double best = std::numeric_limits<double>::max();
    for (size_t s = 0; s < segments; ++s) {
        const Location3& a = mVertices[s];
        const Location3& b = mVertices[(s + 1) % count];
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double lengthSquared = ex * ex + ey * ey;
        // A repeated vertex gives no direction, and t would divide by zero.
        if (lengthSquared == 0.0) {
            continue;
        }
        const double px = point.x - a.x;
        const double py = point.y - a.y;
        // Where the foot of the perpendicular falls along the segment: 0 at a, 1 at b. Below, the
        // sign of cross gives the side, positive being left of the walk from a to b.
        const double t = (px * ex + py * ey) / lengthSquared;
        const double cross = ex * py - ey * px;
        double distanceSquared = 0.0;
        double segmentWeight = 1.0;
        double beyond = -1.0; // how far past an open end, in segment lengths
        if (t < 0.0) {
            distanceSquared = px * px + py * py;
            // Only the two free ends of an open outline fade; beyond other segment ends, and all
            // around a closed outline, the weight stays 1.
            if (!mClosed && s == 0) {
                beyond = -t;
            }
        } else if (t > 1.0) {
            const double qx = point.x - b.x;
            const double qy = point.y - b.y;
            distanceSquared = qx * qx + qy * qy;
            if (!mClosed && s + 1 == segments) {
                beyond = t - 1.0;
            }
        } else {
            distanceSquared = cross * cross / lengthSquared;
        }
        if (beyond >= 0.0) {
            // The distance past the end along the segment's direction, measured in widths. For a
            // segment from (0, 0) to (10, 0), width 4 and the point (11, 1): t is 1.1, beyond 0.1
            // and v 0.25.
            const double v = beyond * std::sqrt(lengthSquared) / width;
            if (width == 0.0 || v >= 1.0) {
                segmentWeight = 0.0;
            } else {
                // The squared offset from the segment's line over the squared distance to its end:
                // near 1 beside the end, 0 straight ahead of it. For the point (11, 1) that is 1 /
                // 2, so the weight is 0.5 * 0.75 * 0.75 = 0.28125, on side 1.
                const double sine = distanceSquared > 0.0 ? (cross * cross / lengthSquared) / distanceSquared : 0.0;
                segmentWeight = sine * (1.0 - v) * (1.0 - v);
            }
        }
        // The comparison is strict, so of equally near segments the earlier one decides.
        if (distanceSquared < best) {
            best = distanceSquared;
            weight = segmentWeight;
            side = cross > 0.0 ? 1 : 0;
        }
    }
}

void TerrainPolygon::densify(double spacing)
{
    if (spacing > 0.0 && mVertices.size() > 1) {
        // New points of the closing side land after the last vertex and the first is not repeated,
        // so mClosed still fits the longer list.
        mVertices = sample(spacing);
    }
    for (TerrainPolygon& hole : mHoles) {
        hole.densify(spacing);
    }
}

void TerrainPolygon::setHeight(double z)
{
    for (Location3& v : mVertices) {
        v.z = z;
    }
    for (TerrainPolygon& hole : mHoles) {
        hole.setHeight(z);
    }
}

void TerrainPolygon::setTagAll(int32_t tag)
{
    mTag = tag;
    for (TerrainPolygon& hole : mHoles) {
        hole.setTagAll(tag);
    }
}

bool TerrainPolygon::join(const TerrainPolygon& other)
{
    if (mClosed || other.mClosed || mVertices.empty() || other.mVertices.empty()) {
        return false;
    }
    auto same = [](const Location3& a, const Location3& b) { return a.x == b.x && a.y == b.y; };
    const std::vector<Location3>& theirs = other.mVertices;
    auto closeIfMet = [this, &same](bool met) {
        if (met && mVertices.size() > 1) {
            mVertices.pop_back();
            mClosed = true;
        }
    };
    // The other's copy of the shared point is dropped, here and in the cases below, so this
    // polyline's z stays at the joint. A, B, C joined with C, D, A becomes A, B, C, D, A;
    // closeIfMet then drops the last A.
    if (same(mVertices.back(), theirs.front())) {
        const bool met = same(theirs.back(), mVertices.front());
        mVertices.insert(mVertices.end(), theirs.begin() + 1, theirs.end());
        closeIfMet(met);
        return true;
    }
    if (same(mVertices.back(), theirs.back())) {
        const bool met = same(mVertices.front(), theirs.front());
        mVertices.insert(mVertices.end(), theirs.rbegin() + 1, theirs.rend());
        closeIfMet(met);
        return true;
    }
    // The two cases from here on need no closing: had the opposite ends met as well, one of the
    // cases above would have taken the pair.
    if (same(mVertices.front(), theirs.front())) {
        std::vector<Location3> joined(theirs.rbegin(), theirs.rend() - 1);
        joined.insert(joined.end(), mVertices.begin(), mVertices.end());
        mVertices = std::move(joined);
        return true;
    }
    if (same(mVertices.front(), theirs.back())) {
        std::vector<Location3> joined(theirs.begin(), theirs.end() - 1);
        joined.insert(joined.end(), mVertices.begin(), mVertices.end());
        mVertices = std::move(joined);
        return true;
    }
    return false;
}

bool TerrainPolygon::onBoundary(const Location3& point) const
{
    const size_t n = mVertices.size();
    if (n < 2) {
        return false;
    }
    const size_t sides = mClosed ? n : n - 1;
    for (size_t i = 0; i < sides; ++i) {
        Location3 a = mVertices[i];
        Location3 b = mVertices[(i + 1) % n];
        if (TerrainEdge{&a, &b}.containsPoint(point)) {
            return true;
        }
    }
    return false;
}

namespace {

// The square of 0.001, so that farFromEnds needs no square root; it compares x and y only.
constexpr double kCrossingEndDistanceSquared = 1.0e-6;

bool farFromEnds(const Location3& t, const Location3& a, const Location3& b)
{
    const auto d2 = [](const Location3& p, const Location3& q) {
        return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
    };
    return d2(t, a) > kCrossingEndDistanceSquared && d2(t, b) > kCrossingEndDistanceSquared;
}

} // namespace

void TerrainPolygon::insertIntersections(TerrainPolygon& other)
{
    // Sides of this polygon: i − 1 → i, then the closing side; the counts
    // are read again as points go in.
    for (size_t i = 1; i < mVertices.size() + (mClosed ? 1 : 0); ++i) {
        // Starts over for each side of this polygon, so the rest of a side cut at t, which becomes
        // the next i, meets all the other's sides again, the newly cut ones included.
        for (size_t j = 0; j + 1 < other.mVertices.size() + (other.mClosed ? 1 : 0); ++j) {
            // The remainder leads the closing side back to vertex 0. An insertion at i or j + 1
            // then falls at the end of the list, between the last vertex and the first.
            const size_t end = i % mVertices.size();
            const size_t otherEnd = (j + 1) % other.mVertices.size();
            // Copies, because the edges are given pointers, and an insertion may move the vertices
            // in memory.
            Location3 a = mVertices[i - 1];
            Location3 b = mVertices[end];
            Location3 c = other.mVertices[j];
            Location3 d = other.mVertices[otherEnd];
            const TerrainEdge mine{&a, &b};
            const TerrainEdge theirs{&c, &d};
            Location3 t;
            if (!mine.intersect(theirs, t)) {
                continue;
            }
            // Tested for each polygon apart, so a crossing at a corner of one still cuts the side
            // of the other. It also keeps a point already inserted from going in again. The two
            // new points share x and y, but each takes its z from its own side.
            if (farFromEnds(t, a, b)) {
                Location3 point(t.x, t.y, mine.heightAt(t));
                // The side tested from now on runs from its start to t.
                mVertices.insert(mVertices.begin() + std::ptrdiff_t(i), point);
            }
            if (farFromEnds(t, c, d)) {
                Location3 point(t.x, t.y, theirs.heightAt(t));
                other.mVertices.insert(other.mVertices.begin() + std::ptrdiff_t(j + 1), point);
                ++j; // the new piece (t, old end) lies on this side already
            }
        }
    }
}

} // namespace TerrainSpace
