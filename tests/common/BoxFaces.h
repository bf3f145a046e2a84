#pragma once
// The six faces of a box built into a floor's model, each turned to look
// outwards, and the convex outline that a picture of it is checked against.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace testing_support {

inline std::vector<Face*> addBoxFaces(plan3D& model, const Location3& low, const Location3& high)
{
    const Location3 centre = (low + high).scaled(0.5);
    auto corner = [&](int i) {
        return Location3(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
    };
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    std::vector<Face*> faces;
    for (const auto& q : quads) {
        std::vector<Location3> points = {corner(q[0]), corner(q[1]), corner(q[2]), corner(q[3])};
        Face probe(4);
        probe.getVertices() = points;
        probe.updateBounds();
        const Location3 outward = probe.getCentroid().difference(centre);
        const Vector3& n = probe.getNormal();
        if (n.dx * outward.x + n.dy * outward.y + n.dz * outward.z < 0.0) {
            std::reverse(points.begin(), points.end());
        }
        faces.push_back(model.addPolygonFace(points.data(), nullptr, 4, false, -1, 51, 0, nullptr, false));
    }
    return faces;
}

// The convex hull of the points (monotone chain).
inline std::vector<Location2> convexHull(std::vector<Location2> points)
{
    std::sort(points.begin(), points.end(),
              [](const Location2& a, const Location2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const Location2& o, const Location2& a, const Location2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Location2> out(points.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(out[k - 2], out[k - 1], points[i]) <= 0) {
            --k;
        }
        out[k++] = points[i];
    }
    for (size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(out[k - 2], out[k - 1], points[i]) <= 0) {
            --k;
        }
        out[k++] = points[i];
    }
    out.resize(k - 1);
    return out;
}

// Positive inside the convex outline (counter-clockwise from the hull
// above): the distance to its nearest edge; negative outside.
inline double insideConvexOutline(const std::vector<Location2>& outline, const Location2& p)
{
    double least = 1e300;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Location2& a = outline[i];
        const Location2& b = outline[(i + 1) % outline.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        least = std::min(least, ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length);
    }
    return least;
}

} // namespace testing_support
