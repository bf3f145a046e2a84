// Parallel offsets of whole polylines (edges moved to their left and joined
// again) and merging an array of polylines into its first one.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "cad/polyLineTransform.h"
#include "error/VixException.h"
#include "PolyLineEditTestSupport.h"

using poly_test::chain;
using poly_test::isConnectedChain;
using poly_test::sameVertices;
using poly_test::square;

namespace {

constexpr double kPolyLineOffsetPi = 3.141592653589793;

void lock(Line& edge)
{
    edge.setFlags(uint8_t(edge.getFlags() | CADObject::kFlagA5));
}

} // namespace

TEST(PolyLineOffset, EveryEdgeMovesToItsLeftAndTheCornersMeetAgain)
{
    // The square runs clockwise (positive area): its left side is outside.
    struct Case {
        double distance;
        std::vector<Location2> corners;
        double area;
    };
    const Case cases[] = {
        {1.0, {{-1, -1}, {-1, 11}, {11, 11}, {11, -1}}, 144.0},
        {-2.0, {{2, 2}, {2, 8}, {8, 8}, {8, 2}}, 36.0},
        {0.25, {{-0.25, -0.25}, {-0.25, 10.25}, {10.25, 10.25}, {10.25, -0.25}}, 10.5 * 10.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        auto poly = square(0, 0, 10);
        EXPECT_FALSE(poly->offsetAllEdges(c.distance, false, false)) << "no edge turned round";
        EXPECT_TRUE(sameVertices(*poly, c.corners, 1e-9));
        EXPECT_TRUE(isConnectedChain(*poly));
        EXPECT_TRUE(poly->isClosed());
        EXPECT_NEAR(poly->getArea(), c.area, 1e-9);
        // The box follows the edges.
        EXPECT_NEAR(poly->getWidth(), std::sqrt(c.area), 1e-9);
        EXPECT_NEAR(poly->getBox().getLength(), std::sqrt(c.area), 1e-9);
    }
}

TEST(PolyLineOffset, OutlineOffsetIsTheOffsetOfAllEdges)
{
    // A concave L: the inner corner moves in as the outer ones move out.
    const std::initializer_list<Location2> points = {{0, 0}, {0, 10}, {4, 10}, {4, 4}, {10, 4}, {10, 0}};
    auto viaOutline = chain<polyLineS>(points, true);
    auto viaEdges = chain<polyLineS>(points, true);
    viaOutline->offsetOutline(1.0);
    EXPECT_FALSE(viaEdges->offsetAllEdges(1.0, false, false));
    const std::vector<Location2> expected = {{-1, -1}, {-1, 11}, {5, 11}, {5, 5}, {11, 5}, {11, -1}};
    EXPECT_TRUE(sameVertices(*viaOutline, expected, 1e-9));
    EXPECT_TRUE(sameVertices(*viaEdges, expected, 1e-9));
    EXPECT_TRUE(isConnectedChain(*viaOutline));
}

TEST(PolyLineOffset, ZeroDistanceChangesNothing)
{
    auto poly = square(0, 0, 10);
    const std::vector<Location2> before = poly_test::vertices(*poly);
    EXPECT_FALSE(poly->offsetAllEdges(0.0, true, false));
    poly->offsetOutline(0.0);
    EXPECT_TRUE(sameVertices(*poly, before, 0.0));
    EXPECT_EQ(poly->numEdges(), 4);
}

TEST(PolyLineOffset, LockedEdgeKeepsItsLineAndItsNeighboursMeetIt)
{
    for (const bool skipLocked : {false, true}) {
        SCOPED_TRACE(skipLocked);
        auto poly = square(0, 0, 10);
        lock(poly->getLine(3)); // the bottom, from (10, 0) to (0, 0)
        EXPECT_FALSE(poly->offsetAllEdges(1.0, false, skipLocked));
        EXPECT_TRUE(sameVertices(*poly, {{-1, 0}, {-1, 11}, {11, 11}, {11, 0}}, 1e-9));
        EXPECT_TRUE(isConnectedChain(*poly));
    }
}

TEST(PolyLineOffset, ArcChangesItsRadiusAndTheLineMeetsItOnTheNewCircle)
{
    // A half disc run clockwise: the arc over the top from (-5, 0) to (5, 0),
    // then the diameter back.
    auto poly = std::make_unique<polyLineS>();
    poly->appendEdge(new cirArc(Location2(0, 0), 5.0, kPolyLineOffsetPi, 0.0, true));
    poly->appendEdge(new Line(pvector(Location2(5, 0), Location2(-5, 0))));
    poly->setClosed(true);
    poly->recalculate();
    ASSERT_GT(poly->getArea(), 0.0);

    EXPECT_FALSE(poly->offsetAllEdges(1.0, false, false));
    ASSERT_EQ(poly->numEdges(), 2);
    const auto* arc = dynamic_cast<const cirArc*>(&poly->getLine(0));
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->getRadius(), 6.0, 1e-9);
    EXPECT_NEAR(arc->getCenter().distanceTo(Location2(0, 0)), 0.0, 1e-9);
    // The diameter moved down by 1 and the arc ends where it meets the circle.
    const double x = std::sqrt(35.0);
    EXPECT_TRUE(sameVertices(*poly, {{-x, -1}, {x, -1}}, 1e-7));
    EXPECT_TRUE(isConnectedChain(*poly));
}

TEST(PolyLineOffset, EdgeTurnedRoundByAnInwardOffsetIsReportedAndCanBeTakenOut)
{
    // A square with its top left corner cut by a chamfer about 1.41 long: an
    // inward offset of 2 shortens the chamfer by about 1.66, turning it round.
    const std::initializer_list<Location2> points = {{0, 0}, {0, 9}, {1, 10}, {10, 10}, {10, 0}};
    auto kept = chain<polyLineS>(points, true);
    EXPECT_TRUE(kept->offsetAllEdges(-2.0, false, false));
    EXPECT_EQ(kept->getEdges().size(), 5u) << "the turned chamfer stays without removeFlipped";

    auto cleaned = chain<polyLineS>(points, true);
    EXPECT_TRUE(cleaned->offsetAllEdges(-2.0, true, false));
    EXPECT_TRUE(sameVertices(*cleaned, {{2, 2}, {2, 8}, {8, 8}, {8, 2}}, 1e-9)) << "the corner comes back square";
    EXPECT_TRUE(isConnectedChain(*cleaned));

    // A smaller offset keeps the chamfer the right way round.
    auto slight = chain<polyLineS>(points, true);
    EXPECT_FALSE(slight->offsetAllEdges(-1.0, true, false));
    EXPECT_EQ(slight->getEdges().size(), 5u);
}

TEST(PolyLineOffset, OpenPolylineOffsetsWithoutClosing)
{
    auto poly = chain({{0, 0}, {0, 10}, {10, 10}}, false);
    EXPECT_FALSE(poly->offsetAllEdges(1.0, false, false));
    EXPECT_FALSE(poly->isClosed());
    EXPECT_TRUE(sameVertices(*poly, {{-1, 0}, {-1, 11}, {10, 11}}, 1e-9));
    EXPECT_TRUE(isConnectedChain(*poly));
}

TEST(PolyLineMergeIntoFirst, LaterPolylinesGiveTheirEdgesAndTheFirstCloses)
{
    polyLine* first = chain({{0, 0}, {0, 10}, {10, 10}}, false).release();
    // The second starts a little off the first's end: the joins close it.
    polyLine* second = chain({{10, 10.5}, {10, 0}, {0.5, 0}}, false).release();
    polyLine* polylines[] = {first, nullptr, second};

    EXPECT_EQ(mergeIntoFirst(polylines, 3), first);
    std::unique_ptr<polyLine> owner(first);
    EXPECT_EQ(polylines[0], first);
    EXPECT_EQ(polylines[1], nullptr);
    EXPECT_EQ(polylines[2], nullptr) << "the emptied polyline is deleted";
    EXPECT_TRUE(first->isClosed());
    EXPECT_TRUE(sameVertices(*first, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 1e-9));
    EXPECT_TRUE(isConnectedChain(*first));
}

TEST(PolyLineMergeIntoFirst, NullArrayOrFirstEntryIsRefused)
{
    const auto refusal = [](polyLine** polylines, int32_t count) {
        try {
            mergeIntoFirst(polylines, count);
        } catch (const VixException& error) {
            return std::to_string(error.getCode()) + " " + error.what();
        }
        return std::string("accepted");
    };
    const std::string noArray = refusal(nullptr, 2);
    EXPECT_EQ(noArray.rfind("272000004", 0), 0u) << noArray;
    EXPECT_NE(noArray.find("polyA"), std::string::npos) << noArray;

    auto later = chain({{0, 0}, {0, 10}}, false);
    polyLine* polylines[] = {nullptr, later.get()};
    const std::string noFirst = refusal(polylines, 2);
    EXPECT_EQ(noFirst.rfind("272000004", 0), 0u) << noFirst;
    EXPECT_NE(noFirst.find("poly"), std::string::npos) << noFirst;
    EXPECT_EQ(noFirst.find("polyA"), std::string::npos) << noFirst;
    EXPECT_EQ(later->getEdges().size(), 1u) << "nothing was taken from the later polyline";
}
