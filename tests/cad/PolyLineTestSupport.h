#pragma once
// Building polylines from points for the polyline tests.
#include <initializer_list>
#include <memory>
#include <vector>

#include "cad/cirArc.h"
#include "cad/polyLine.h"

namespace poly_test {

inline Line* segment(Location2 a, Location2 b)
{
    return new Line(pvector(a, b));
}

// An arc edge from s to e round centre c; turning 0 is clockwise.
inline Line* arc(Location2 s, Location2 e, Location2 c, int16_t turning)
{
    ArcGeometry g;
    g.setFromPoints(s, e, c, turning);
    auto* edge = new cirArc;
    edge->setArcGeometry(g);
    return edge;
}

// A chain of lines through the points, closed back to the first when asked.
template <class Poly = polyLine>
std::unique_ptr<Poly> chain(const std::vector<Location2>& p, bool close)
{
    auto poly = std::make_unique<Poly>();
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        poly->appendEdge(segment(p[i], p[i + 1]));
    }
    if (close) {
        poly->appendEdge(segment(p.back(), p.front()));
    }
    poly->setClosed(close);
    poly->recalculate();
    return poly;
}

template <class Poly = polyLine>
std::unique_ptr<Poly> chain(std::initializer_list<Location2> points, bool close)
{
    return chain<Poly>(std::vector<Location2>(points), close);
}

// A clockwise square (y up) of the given size from its lower left corner.
template <class Poly = polyLineS>
std::unique_ptr<Poly> square(double x, double y, double size)
{
    return chain<Poly>({{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}}, true);
}

// A 20 by 20 outline with a hole at (2, 2) and one at (10, 10), both 4 wide.
template <class Poly = polyLineS>
std::unique_ptr<Poly> outlineWithTwoHoles()
{
    auto outer = square<Poly>(0, 0, 20);
    for (const Location2 corner : {Location2(2, 2), Location2(10, 10)}) {
        auto hole = square<Poly>(corner.x, corner.y, 4);
        hole->setHole(true);
        EXPECT_TRUE(outer->addContained(hole.release(), true));
    }
    return outer;
}

// Every edge ends where the next one starts (and the last where the first
// starts when closed), and every edge knows its polyline and slot.
inline ::testing::AssertionResult isConnectedChain(const polyLine& poly)
{
    const std::vector<Line*> edges = poly.getEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        if (edges[i]->getOwnerPolyLine() != &poly || edges[i]->getListIndex() != int32_t(i)) {
            return ::testing::AssertionFailure() << "edge " << i << " is not in its slot";
        }
        const bool last = i + 1 == edges.size();
        if (last && !poly.isClosed()) {
            break;
        }
        const Location2 end = edges[i]->getEndPoint(ENDV);
        const Location2 start = edges[last ? 0 : i + 1]->getStart();
        if (end.distanceTo(start) > 1e-9) {
            return ::testing::AssertionFailure() << "gap after edge " << i << ": (" << end.x << ", " << end.y
                                                 << ") to (" << start.x << ", " << start.y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// The further loops of an outer polyline in chain order.
inline std::vector<polyLineS*> loopsOf(const polyLineS& outer)
{
    std::vector<polyLineS*> loops;
    for (polyLineS* loop = outer.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        loops.push_back(loop);
    }
    return loops;
}

} // namespace poly_test
