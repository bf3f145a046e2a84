#pragma once
// Comparing the vertices of polylines after an edit.
#include <memory>
#include <vector>

#include "cad/polyLine.h"

#include "PolyLineTestSupport.h"

namespace poly_test {

// The start of every edge, and the last end of an open polyline.
inline std::vector<Location2> vertices(const polyLine& poly)
{
    std::vector<Location2> points;
    for (const Line* edge : poly.getEdges()) {
        points.push_back(edge->getStart());
    }
    if (!poly.isClosed() && poly.getLastLine() != nullptr) {
        points.push_back(poly.getLastLine()->getEndPoint(ENDV));
    }
    return points;
}

inline ::testing::AssertionResult sameVertices(const polyLine& poly, const std::vector<Location2>& expected,
                                               double tolerance)
{
    const std::vector<Location2> points = vertices(poly);
    if (points.size() != expected.size()) {
        return ::testing::AssertionFailure() << points.size() << " vertices, expected " << expected.size();
    }
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].distanceTo(expected[i]) > tolerance) {
            return ::testing::AssertionFailure() << "vertex " << i << " at (" << points[i].x << ", " << points[i].y
                                                 << "), expected (" << expected[i].x << ", " << expected[i].y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// (0,0) (10,0) (10,5) (0,5), closed: edge 0 runs along +x, its right normal -y.
inline std::unique_ptr<polyLine> rectangle()
{
    return chain({{0, 0}, {10, 0}, {10, 5}, {0, 5}}, true);
}

} // namespace poly_test
