// Splitting closed polylines into simple pieces.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/polyLine.h"
#include "cad/polyLineSplit.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::isConnectedChain;

namespace {

struct Pieces {
    std::vector<std::unique_ptr<polyLineS>> owned;
    std::vector<polyLineS*> all;
};

Pieces split(polyLineS& polygon)
{
    Pieces result;
    result.all = splitIntoSimplePieces(polygon);
    for (polyLineS* piece : result.all) {
        if (piece != &polygon) {
            result.owned.emplace_back(piece);
        }
    }
    return result;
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

} // namespace

TEST(PolyLineSplit, ConvexPolygonIsItsOwnPiece)
{
    auto square = chain<polyLineS2>({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true);
    const Pieces pieces = split(*square);
    ASSERT_EQ(pieces.all.size(), 1u);
    EXPECT_EQ(pieces.all[0], square.get());
}

TEST(PolyLineSplit, OpenPolylineGivesNothing)
{
    auto open = chain<polyLineS>({{0, 0}, {0, 1}, {1, 1}}, false);
    EXPECT_TRUE(splitIntoSimplePieces(*open).empty());
}

TEST(PolyLineSplit, FigureEightGivesTwoLoops)
{
    // The outline crosses itself at (1, 1).
    auto eight = chain<polyLineS2>({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, true);
    eight->setElevation(30);
    const Pieces pieces = split(*eight);
    ASSERT_EQ(pieces.all.size(), 2u);
    double total = 0.0;
    for (polyLineS* piece : pieces.all) {
        EXPECT_NE(piece, eight.get());
        EXPECT_TRUE(piece->isClosed());
        EXPECT_EQ(piece->numEdges(), 3);
        EXPECT_TRUE(isConnectedChain(*piece));
        EXPECT_NEAR(piece->getArea(), 1.0, 1e-12) << "clockwise, region to the right";
        total += piece->getArea();
        auto* typed = dynamic_cast<polyLineS2*>(piece);
        ASSERT_NE(typed, nullptr) << "pieces are of the polygon's class";
        EXPECT_EQ(typed->getElevation(), 30);
    }
    EXPECT_NEAR(total, 2.0, 1e-12);
    EXPECT_TRUE(pieces.all[0]->isInside({1.5, 1.0}) != pieces.all[1]->isInside({1.5, 1.0}));
}

TEST(PolyLineSplit, LShapeIsCutAlongOneSeam)
{
    // Clockwise L: area 3.
    auto ell = chain<polyLineS>({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, true);
    ell->getLine(0).setTag(5);
    ASSERT_NEAR(ell->getArea(), 3.0, 1e-12);
    const Pieces pieces = split(*ell);
    ASSERT_EQ(pieces.all.size(), 2u);
    double total = 0.0;
    for (polyLineS* piece : pieces.all) {
        EXPECT_TRUE(isConnectedChain(*piece));
        EXPECT_TRUE(hasNoReflexCorner(*piece));
        EXPECT_EQ(countSeams(*piece), 1);
        EXPECT_GT(piece->getArea(), 0.0);
        total += piece->getArea();
    }
    EXPECT_NEAR(total, 3.0, 1e-12);
    EXPECT_EQ(countSeams(*ell), 0) << "the polygon is left as it was";
    EXPECT_EQ(ell->numEdges(), 6);
}

TEST(PolyLineSplit, CounterClockwiseCombIsCutIntoConvexPieces)
{
    // A comb with three teeth, drawn counter-clockwise.
    auto comb = chain<polyLineS>({{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1},
                                  {1, 3}, {0, 3}},
                                 true);
    const double area = std::fabs(comb->getArea());
    const Pieces pieces = split(*comb);
    ASSERT_GE(pieces.all.size(), 3u);
    double total = 0.0;
    for (polyLineS* piece : pieces.all) {
        EXPECT_TRUE(hasNoReflexCorner(*piece));
        total += piece->getArea();
    }
    EXPECT_NEAR(total, area, 1e-9);
}

TEST(PolyLineSplit, PolygonWithLoopsIsAnsweredAsItStands)
{
    auto outer = chain<polyLineS2>({{0, 0}, {0, 4}, {4, 4}, {4, 0}}, true);
    outer->linkAsLoop(chain<polyLineS2>({{1, 1}, {2, 1}, {2, 2}, {1, 2}}, true).release());
    const Pieces pieces = split(*outer);
    ASSERT_EQ(pieces.all.size(), 1u);
    EXPECT_EQ(pieces.all[0], outer.get());
}
