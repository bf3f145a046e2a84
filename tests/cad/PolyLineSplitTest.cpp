// Splitting closed polylines into simple pieces.
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "cad/polyLineSplit.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::isConnectedChain;
using poly_test::arc;
using poly_test::segment;

namespace {

using Pieces = std::vector<std::unique_ptr<polyLineS>>;

Pieces split(const polyLineS& polygon, double chord = 0.0)
{
    Pieces pieces;
    splitIntoSimplePieces(polygon, pieces, chord);
    return pieces;
}

int countSeams(const polyLine& poly)
{
    int seams = 0;
    for (Line* edge : poly.getEdges()) {
        seams += (edge->getFlags() & kSeamEdge) != 0 ? 1 : 0;
    }
    return seams;
}

// No corner turns left (the region lies to the right of the edges).
bool hasNoReflexCorner(const polyLine& poly)
{
    for (Line* edge : poly.getEdges()) {
        const Vector2 a = edge->next(STARTV)->getDirection(STARTV);
        const Vector2 b = edge->getDirection(STARTV);
        if (a.dx * b.dy - a.dy * b.dx > 1e-4) {
            return false;
        }
    }
    return true;
}


// A closed polyline of the given edges in order.
std::unique_ptr<polyLineS> loopOf(std::initializer_list<Line*> edges)
{
    auto poly = std::make_unique<polyLineS>();
    for (Line* edge : edges) {
        poly->appendEdge(edge);
    }
    poly->setClosed(true);
    poly->recalculate();
    return poly;
}

std::unique_ptr<polyLineS> withHoles(std::unique_ptr<polyLineS> outer,
                                     std::initializer_list<std::initializer_list<Location2>> holes)
{
    for (auto hole : holes) {
        outer->addContained(chain<polyLineS>(hole, true).release(), true);
    }
    return outer;
}

struct Outline {
    std::string name;
    std::function<std::unique_ptr<polyLineS>()> make;
    size_t minPieces;
};

std::vector<Outline> outlines()
{
    const Location2 o(0, 0);
    return {
        {"convex square", [] { return chain<polyLineS>({{0, 0}, {0, 4}, {4, 4}, {4, 0}}, true); }, 1},
        {"L", [] { return chain<polyLineS>({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, true); }, 2},
        {"comb drawn counter-clockwise",
         [] {
             return chain<polyLineS>({{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1},
                                      {1, 3}, {0, 3}},
                                     true);
         },
         3},
        {"square with a square hole",
         [] { return withHoles(chain<polyLineS>({{0, 0}, {0, 4}, {4, 4}, {4, 0}}, true), {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}}); },
         3},
        {"square with two holes, one drawn each way",
         [] {
             return withHoles(chain<polyLineS>({{0, 0}, {0, 6}, {9, 6}, {9, 0}}, true),
                              {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}, {{5, 2}, {5, 5}, {8, 5}, {8, 2}}});
         },
         4},
        {"comb with an L-shaped hole",
         [] {
             return withHoles(chain<polyLineS>({{0, 0}, {0, 8}, {3, 8}, {3, 5}, {5, 5}, {5, 8}, {8, 8}, {8, 0}}, true),
                              {{{1, 1}, {1, 3}, {2, 3}, {2, 2}, {4, 2}, {4, 1}}});
         },
         4},
        {"outward arc",
         [] {
             return loopOf({arc({0, 0}, {0, 10}, {0, 5}, 0), segment({0, 10}, {10, 10}), segment({10, 10}, {10, 0}),
                            segment({10, 0}, {0, 0})});
         },
         2},
        {"inward arc",
         [] {
             return loopOf({arc({0, 0}, {0, 10}, {0, 5}, 1), segment({0, 10}, {10, 10}), segment({10, 10}, {10, 0}),
                            segment({10, 0}, {0, 0})});
         },
         2},
        {"shallow inward arc",
         [] {
             return loopOf({segment({0, 0}, {0, 20}), arc({0, 20}, {20, 20}, {10, 20 + 10 * std::sqrt(3.0)}, 1),
                            segment({20, 20}, {20, 0}), segment({20, 0}, {0, 0})});
         },
         2},
        {"shallow inward arc on a hole",
         [] {
             auto outer = chain<polyLineS>({{-10, -10}, {-10, 30}, {30, 30}, {30, -10}}, true);
             // The hole runs counter-clockwise; its top bulges up, out of it.
             auto hole = loopOf({segment({0, 0}, {10, 0}), segment({10, 0}, {10, 10}),
                                 arc({10, 10}, {0, 10}, {5, 10 - 5 * std::sqrt(3.0)}, 1), segment({0, 10}, {0, 0})});
             outer->addContained(hole.release(), true);
             return outer;
         },
         3},
        {"outward arc with a hole in its segment",
         [] {
             return withHoles(loopOf({arc({0, 0}, {0, 10}, {0, 5}, 0), segment({0, 10}, {10, 10}),
                                      segment({10, 10}, {10, 0}), segment({10, 0}, {0, 0})}),
                              {{{-3, 4}, {-1, 4}, {-1, 6}, {-3, 6}}});
         },
         2},
        {"circle of two half arcs", [o] { return loopOf({arc({-5, 0}, {5, 0}, o, 0), arc({5, 0}, {-5, 0}, o, 0)}); }, 1},
    };
}

} // namespace

// Over a table of outlines: every piece is closed, straight-edged, connected,
// without hole or left turn; the pieces cover the polygon minus its holes
// exactly once (their areas sum to that area, and sample points of the
// region lie in exactly one piece); the polygon itself is left as it was.
TEST(PolyLineSplit, PiecesCoverTheRegionExactlyOnce)
{
    for (const Outline& outline : outlines()) {
        SCOPED_TRACE(outline.name);
        const std::unique_ptr<polyLineS> polygon = outline.make();
        const int32_t edgesBefore = polygon->numEdges();
        const int32_t holesBefore = polygon->countHoles();
        // What the region is made of once its arcs are in 7.5 degree steps.
        const std::unique_ptr<polyLineS> straight(polygon->toSegments(7.5, 0.0, DBL_MAX));
        double expected = std::fabs(straight->getArea());
        for (const polyLineS* hole = straight->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
            expected -= std::fabs(hole->getArea());
        }

        const Pieces pieces = split(*polygon);
        ASSERT_GE(pieces.size(), outline.minPieces);
        double total = 0.0;
        for (const std::unique_ptr<polyLineS>& piece : pieces) {
            ASSERT_NE(piece.get(), polygon.get());
            EXPECT_TRUE(piece->isClosed());
            EXPECT_TRUE(isConnectedChain(*piece));
            EXPECT_EQ(piece->getNextLoop(), nullptr) << "no piece has holes";
            EXPECT_TRUE(hasNoReflexCorner(*piece));
            for (Line* edge : piece->getEdges()) {
                EXPECT_FALSE(edge->isArc());
            }
            EXPECT_GT(piece->getArea(), 0.0) << "region to the right of the edges";
            // No corner repeats: no piece runs out along a bridge and back.
            const std::vector<Line*> edges = piece->getEdges();
            for (size_t i = 0; i < edges.size(); ++i) {
                for (size_t j = i + 1; j < edges.size(); ++j) {
                    EXPECT_GT(edges[i]->getStart().distanceTo(edges[j]->getStart()), 1e-9) << i << " " << j;
                }
            }
            total += piece->getArea();
        }
        EXPECT_NEAR(total, expected, 1e-9 * std::max(1.0, expected));

        double left = 0, top = 0, right = 0, bottom = 0;
        straight->getBox2D(left, top, right, bottom);
        for (double x = std::min(left, right) + 0.06131; x < std::max(left, right); x += 0.37913) {
            for (double y = std::min(top, bottom) + 0.05477; y < std::max(top, bottom); y += 0.41337) {
                int covering = 0;
                for (const std::unique_ptr<polyLineS>& piece : pieces) {
                    covering += piece->isInside({x, y}) ? 1 : 0;
                }
                EXPECT_EQ(covering, straight->isInsideRegion({x, y}) ? 1 : 0) << "at " << x << ", " << y;
            }
        }
        EXPECT_EQ(polygon->numEdges(), edgesBefore);
        EXPECT_EQ(polygon->countHoles(), holesBefore);
        EXPECT_EQ(countSeams(*polygon), 0);
    }
}

TEST(PolyLineSplit, ConvexSquareGivesOneNewPieceOfItsClass)
{
    auto square = chain<polyLineS2>({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true);
    square->setElevation(30);
    const Pieces pieces = split(*square);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NE(pieces[0].get(), square.get());
    EXPECT_EQ(pieces[0]->numEdges(), 4);
    EXPECT_EQ(countSeams(*pieces[0]), 0);
    auto* typed = dynamic_cast<polyLineS2*>(pieces[0].get());
    ASSERT_NE(typed, nullptr) << "pieces are of the polygon's class";
    EXPECT_EQ(typed->getElevation(), 30);
}

TEST(PolyLineSplit, OpenPolylineGivesNothing)
{
    auto open = chain<polyLineS>({{0, 0}, {0, 1}, {1, 1}}, false);
    EXPECT_TRUE(split(*open).empty());
}

TEST(PolyLineSplit, FigureEightGivesTwoLoops)
{
    // The outline crosses itself at (1, 1).
    auto eight = chain<polyLineS2>({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, true);
    const Pieces pieces = split(*eight);
    ASSERT_EQ(pieces.size(), 2u);
    for (const std::unique_ptr<polyLineS>& piece : pieces) {
        EXPECT_EQ(piece->numEdges(), 3);
        EXPECT_TRUE(isConnectedChain(*piece));
        EXPECT_NEAR(piece->getArea(), 1.0, 1e-12) << "clockwise, region to the right";
    }
    EXPECT_TRUE(pieces[0]->isInside({1.5, 1.0}) != pieces[1]->isInside({1.5, 1.0}));
}

TEST(PolyLineSplit, LShapeIsCutAlongOneSeam)
{
    auto ell = chain<polyLineS>({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, true);
    ell->getLine(0).setTag(5);
    const Pieces pieces = split(*ell);
    ASSERT_EQ(pieces.size(), 2u);
    for (const std::unique_ptr<polyLineS>& piece : pieces) {
        EXPECT_EQ(countSeams(*piece), 1);
    }
    // The seams of both pieces lie along one line, run opposite ways.
    auto seamOf = [](const polyLine& poly) {
        for (Line* edge : poly.getEdges()) {
            if ((edge->getFlags() & kSeamEdge) != 0) {
                return pvector(edge->getStart(), edge->getEndPoint(ENDV));
            }
        }
        return pvector();
    };
    const pvector a = seamOf(*pieces[0]);
    const pvector b = seamOf(*pieces[1]);
    EXPECT_LT(a.getStart().distanceTo(b.getEndPoint(ENDV)), 1e-12);
    EXPECT_LT(a.getEndPoint(ENDV).distanceTo(b.getStart()), 1e-12);
}

// An arc that curves into the region is replaced by its two tangents: the
// outline takes the path over their corner, and the sliver between the arc
// and the tangents is cut into pieces of its own, so the corner is a vertex
// of the pieces on both sides of it.
TEST(PolyLineSplit, InwardArcGivesWayToItsTangentsAndTheirSliver)
{
    auto polygon = loopOf({segment({0, 0}, {0, 20}), arc({0, 20}, {20, 20}, {10, 20 + 10 * std::sqrt(3.0)}, 1),
                           segment({20, 20}, {20, 0}), segment({20, 0}, {0, 0})});
    const Location2 corner(10, 20 - 10 / std::sqrt(3.0));
    const Pieces pieces = split(*polygon);
    int atCorner = 0;
    double above = 0.0;
    for (const std::unique_ptr<polyLineS>& piece : pieces) {
        bool touches = false;
        for (const Line* edge : piece->getEdges()) {
            touches = touches || edge->getStart().distanceTo(corner) < 1e-9;
        }
        atCorner += touches ? 1 : 0;
        // The sliver's pieces lie between the tangents and the arc, above
        // the corner.
        bool allAbove = true;
        for (const Line* edge : piece->getEdges()) {
            allAbove = allAbove && edge->getStart().y >= corner.y - 1e-9;
        }
        if (allAbove) {
            above += piece->getArea();
        }
    }
    EXPECT_GE(atCorner, 2) << "the tangents' corner joins the outline's piece and the sliver's";
    // The sliver: the triangle of the chord and the tangents less the part
    // between the chord and the arc in eight 7.5 degree steps (radius 20).
    const double triangle = 0.5 * 20.0 * (20.0 - corner.y);
    const double stepped = 0.5 * 400.0 * (8.0 * std::sin(7.5 * M_PI / 180.0) - std::sin(M_PI / 3.0));
    EXPECT_NEAR(above, triangle - stepped, 1e-9) << "the sliver, its arc in 7.5 degree steps";
    EXPECT_GT(countSeams(*pieces.front()) + countSeams(*pieces.back()), 0);
}

TEST(PolyLineSplit, OutwardArcIsCutOffAlongItsChordInSteps)
{
    auto polygon = loopOf({arc({0, 0}, {0, 10}, {0, 5}, 0), segment({0, 10}, {10, 10}), segment({10, 10}, {10, 0}),
                           segment({10, 0}, {0, 0})});
    ASSERT_LT(polygon->getLine(0).getStart().distanceTo({0, 0}), 1e-12);
    const Pieces pieces = split(*polygon, 100.0);
    ASSERT_EQ(pieces.size(), 2u);
    // The segment: the chord from (0, 10) back to (0, 0) as its seam, then
    // 24 steps of 7.5 degrees (the given chord length is not used for it).
    const polyLineS& segmentPiece = *pieces[0];
    ASSERT_EQ(segmentPiece.numEdges(), 25);
    EXPECT_EQ(countSeams(segmentPiece), 1);
    EXPECT_NE(segmentPiece.getLine(0).getFlags() & kSeamEdge, 0);
    for (int32_t i = 1; i < 25; ++i) {
        EXPECT_NEAR(segmentPiece.getLine(i).getStart().distanceTo({0, 5}), 5.0, 1e-9);
        EXPECT_NEAR(segmentPiece.getLine(i).getLength(), 10.0 * std::sin(3.75 * 3.141592653589793 / 180.0), 1e-9);
    }
    // The rest is the square, its left side the seam.
    EXPECT_EQ(pieces[1]->numEdges(), 4);
    EXPECT_NEAR(pieces[1]->getArea(), 100.0, 1e-9);
    EXPECT_EQ(countSeams(*pieces[1]), 1);
}
