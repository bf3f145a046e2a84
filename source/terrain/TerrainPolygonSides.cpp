// The side-and-weight test of a terrain polygon and its box.
#include <algorithm>
#include <cmath>
#include <limits>

#include "terrain/TerrainPolygon.h"

namespace TerrainSpace {

TerrainBox TerrainPolygon::getBox() const
{
    TerrainBox box;
    if (mVertices.empty()) {
        return box;
    }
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
        if (lengthSquared == 0.0) {
            continue;
        }
        const double px = point.x - a.x;
        const double py = point.y - a.y;
        const double t = (px * ex + py * ey) / lengthSquared;
        const double cross = ex * py - ey * px;
        double distanceSquared = 0.0;
        double segmentWeight = 1.0;
        double beyond = -1.0; // how far past an open end, in segment lengths
        if (t < 0.0) {
            distanceSquared = px * px + py * py;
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
            const double v = beyond * std::sqrt(lengthSquared) / width;
            if (width == 0.0 || v >= 1.0) {
                segmentWeight = 0.0;
            } else {
                const double sine = distanceSquared > 0.0 ? (cross * cross / lengthSquared) / distanceSquared : 0.0;
                segmentWeight = sine * (1.0 - v) * (1.0 - v);
            }
        }
        if (distanceSquared < best) {
            best = distanceSquared;
            weight = segmentWeight;
            side = cross > 0.0 ? 1 : 0;
        }
    }
}

} // namespace TerrainSpace
