// The default shape of connections between two objects, and that a
// connection stays open.
#include <gtest/gtest.h>

#include <array>

#include "cad/Line.h"
#include "electrical/ConnectionObject.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "model/ArrowRecord.h"

namespace {

// The three points are the start, the bend and the end. The bend is the chord's middle pushed out
// to the left as seen from start to end, by 24 in imperial and 60 in metric. From (10, 10) to (10,
// 50) the way is up, so left is towards smaller x and the bend is (10 - 24, 30). A chord of no
// length has no direction of its own, yet still bulges by 24 towards smaller x.
TEST(ConnectionShape, TheDefaultCurveBulgesTwoFeetLeftOfTheChord)
{
    struct Case {
        bool metric;
        Location2 start, end, bend;
    };
    for (const Case c : {Case{false, {0, 0}, {120, 0}, {60, 24}}, Case{true, {0, 0}, {120, 0}, {60, 60}},
                         Case{false, {10, 10}, {10, 50}, {-14, 30}}, Case{false, {5, 5}, {5, 5}, {5 - 24, 5}}}) {
        setMetricUnits(c.metric);
        const std::array<Location2, 3> points = ConnectionObject::defaultShapePoints(c.start, c.end);
        EXPECT_EQ(points[0], c.start);
        EXPECT_NEAR(points[1].x, c.bend.x, 1e-9) << c.metric << " " << c.end.x;
        EXPECT_NEAR(points[1].y, c.bend.y, 1e-9) << c.metric << " " << c.end.x;
        EXPECT_EQ(points[2], c.end);
    }
    // The unit system is shared by the whole program, so it goes back to imperial for the tests
    // that run after this one.
    setMetricUnits(false);
}

TEST(ConnectionShape, ANewConnectionBecomesASplineFromEndToEnd)
{
    ConnectionObject wire;
    wire.makeDefaultShape({0, 0}, {120, 0});
    EXPECT_TRUE(wire.isSpline());
    // Without edges the lookups below would ask for edges 0 and -1, so the test stops here.
    ASSERT_GT(wire.numEdges(), 0);
    EXPECT_EQ(wire.getLine(0).getEndPoint(STARTV), Location2(0, 0));
    EXPECT_EQ(wire.getLine(wire.numEdges() - 1).getEndPoint(ENDV), Location2(120, 0));
    EXPECT_FALSE(wire.isClosed());

    // A connection that has edges keeps them.
    const int32_t edges = wire.numEdges();
    // The new ends lie far from the old ones, so a replaced shape would show in the start point
    // even if the number of edges came out the same.
    wire.makeDefaultShape({500, 500}, {900, 900});
    EXPECT_EQ(wire.numEdges(), edges);
    EXPECT_EQ(wire.getLine(0).getEndPoint(STARTV), Location2(0, 0));
}

TEST(ConnectionShape, AConnectionCannotBeClosed)
{
    ConnectionObject wire;
    wire.makeDefaultShape({0, 0}, {120, 0});
    wire.setClosed(true);
    EXPECT_FALSE(wire.isClosed());
}

TEST(ConnectionShape, TheEndEdgesHoldTheirOwnRecordsWithoutArrowheads)
{
    ConnectionObject wire;
    wire.makeDefaultShape({0, 0}, {120, 0});
    for (const int32_t edge : {int32_t(0), wire.numEdges() - 1}) {
        ASSERT_NE(wire.getLine(edge).getEndRecord(), nullptr) << edge;
        EXPECT_EQ(wire.getLine(edge).getEndRecord()->getStyleValue(), ConnectionObject::kNoArrowheadStyle);
    }
    ConnectionObject single;
    single.appendEdge(new Line(pvector(Location2(0, 0), Location2(10, 0))));
    // A lone edge is both the first and the last, and here it was appended by hand, so the marking
    // is asked for directly.
    single.markEndEdges();
    ASSERT_NE(single.getLine(0).getEndRecord(), nullptr);
    EXPECT_TRUE(single.getLine(0).getEndRecord()->getFlag());
}

} // namespace
