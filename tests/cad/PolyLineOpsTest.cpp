// Edge-list operations of polylines beyond appending and detaching: slots
// after inserts, replacing and straightening edges, building from points,
// growing by points and bridging gaps.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "foundation/Location3.h"
#include "model/utility.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::segment;

TEST(PolyLineOps, EmptySlotThenInsertGivesTheNewEdgesOwnSlot)
{
    polyLine poly;
    Line* e0 = segment({0, 0}, {1, 0});
    Line* e1 = segment({1, 0}, {2, 0});
    Line* e2 = segment({2, 0}, {3, 0});
    for (Line* e : {e0, e1, e2}) {
        poly.appendEdge(e);
    }
    std::unique_ptr<Line> gone(e1);
    poly.detachEdge(e1, true);
    EXPECT_EQ(poly.getFirstFreeEdge(), 1);
    Line* e3 = segment({1, 0}, {1.5, 0});
    EXPECT_EQ(poly.appendEdge(e3), 1);
    EXPECT_EQ(poly.getFirstFreeEdge(), 3);
    poly.detachEdge(e3, true);
    delete e3;
    // Detaching e2 then leaves [e0].
    std::unique_ptr<Line> last(e2);
    EXPECT_EQ(poly.detachEdge(e2, true), 2);
    EXPECT_EQ(poly.numEdges(), 1);
    EXPECT_EQ(poly.getFirstFreeEdge(), 1);
}

TEST(PolyLineOps, RemoveEdgeAtAndStepIndex)
{
    auto poly = chain({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false);
    EXPECT_EQ(poly->removeEdgeAt(-1, true), -1);
    EXPECT_EQ(poly->removeEdgeAt(7, true), -1);
    Line* second = &poly->getLine(1);
    EXPECT_EQ(poly->removeEdgeAt(1, true), 1);
    std::unique_ptr<Line> owned(second);
    EXPECT_EQ(second->getOwnerPolyLine(), nullptr);
    EXPECT_EQ(poly->numEdges(), 2);
    EXPECT_EQ(poly->stepIndex(1, 1), 0);
    EXPECT_EQ(poly->stepIndex(0, 0), 1);
    EXPECT_EQ(poly->stepIndex(0, 1), 1);
    polyLine empty;
    EXPECT_EQ(empty.stepIndex(3, 1), 0);
}

TEST(PolyLineOps, StraightenAndCurveKeepTheSlotAndTheEdgeRecord)
{
    auto poly = chain({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true);
    Line& target = poly->getLine(1);
    target.getOrCreateRoomLine();
    utility* record = target.getUtility();
    ASSERT_NE(record, nullptr);
    ArcGeometry arc = cirArc(Location2(2, 1), 1.0, -M_PI / 2, M_PI / 2, false).getArcGeometry();
    poly->curveEdge(1, arc);
    Line& curved = poly->getLine(1);
    EXPECT_TRUE(curved.isArc());
    EXPECT_EQ(curved.getListIndex(), 1);
    EXPECT_EQ(curved.getOwnerPolyLine(), poly.get());
    EXPECT_EQ(curved.getUtility(), record) << "the edge record moved to the new edge";
    EXPECT_NEAR(curved.getStart().x, 2.0, 1e-12);
    EXPECT_NEAR(curved.getEndPoint(ENDV).y, 2.0, 1e-12);
    EXPECT_EQ(poly->numEdges(), 4);

    // An index beyond the slots straightens the last edge, below 0 the first.
    poly->curveEdge(3, arc);
    ASSERT_TRUE(poly->getLine(3).isArc());
    poly->straightenEdge(10);
    EXPECT_FALSE(poly->getLine(3).isArc());
    poly->straightenEdge(-2);
    EXPECT_FALSE(poly->getLine(0).isArc());
    EXPECT_TRUE(poly->getLine(1).isArc());
    poly->straightenEdge(1);
    EXPECT_FALSE(poly->getLine(1).isArc());
    EXPECT_EQ(poly->getLine(1).getUtility(), record);
    EXPECT_EQ(poly->getLine(1).getStart(), Location2(2, 0)) << "the straight edge is the arc's chord";
    EXPECT_NEAR(poly->getLine(1).getEndPoint(ENDV).y, 2.0, 1e-12);
}

TEST(PolyLineOps, BuildingFromPoints)
{
    polyLine poly;
    poly.setFromPoints({{0, 0}}, false, true);
    EXPECT_EQ(poly.numEdges(), 0) << "one point makes no edge";
    poly.setFromPoints({{0, 0}, {4, 0}, {4, 3}, {0, 0}}, false, true);
    EXPECT_EQ(poly.numEdges(), 3) << "no closing edge across a gap of nothing";
    EXPECT_TRUE(poly.isClosed());
    poly.setFromPoints({{0, 0}, {4, 0}, {4, 3}}, true, true);
    ASSERT_EQ(poly.numEdges(), 3);
    EXPECT_EQ(poly.getLine(0).getStart(), Location2(4, 3)) << "reversed walk";
    EXPECT_EQ(poly.getLine(2).getEndPoint(ENDV), Location2(4, 3));
    EXPECT_TRUE(poly_test::isConnectedChain(poly));

    const Location3 points[] = {{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 0, 1}};
    poly.setFromPoints3D(points, 4, true);
    ASSERT_EQ(poly.numEdges(), 4) << "the closing edge whatever its length";
    EXPECT_EQ(poly.getLine(3).getLength(), 0.0);
    EXPECT_EQ(poly.getLine(3).getDirection(STARTV).dy, 1.0);

    const Location2 flat[] = {{0, 0}, {1, 1}, {2, 0}};
    std::unique_ptr<polyLine> made(polyLine::makePolyLineFromPoints(flat, 3));
    EXPECT_EQ(made->numEdges(), 2);
    EXPECT_FALSE(made->isClosed());
}

TEST(PolyLineOps, AddPoint)
{
    polyLine poly;
    poly.addPoint({1, 1}, true);
    ASSERT_EQ(poly.numEdges(), 1);
    EXPECT_EQ(poly.getLine(0).getLength(), 0.0);
    poly.addPoint({4, 5}, true);
    ASSERT_EQ(poly.numEdges(), 1) << "the zero-length edge grows into the first edge";
    EXPECT_EQ(poly.getLine(0).getStart(), Location2(1, 1));
    EXPECT_EQ(poly.getLine(0).getLength(), 5.0);
    poly.addPoint({4, 5 + 1e-14}, true);
    EXPECT_EQ(poly.numEdges(), 1) << "a point close to the end changes nothing";
    poly.addPoint({4, 9}, true);
    poly.addPoint({1, -3}, false);
    ASSERT_EQ(poly.numEdges(), 3);
    EXPECT_EQ(poly.getLine(0).getStart(), Location2(1, -3));
    EXPECT_TRUE(poly_test::isConnectedChain(poly));
}

TEST(PolyLineOps, BridgeGapsAndCloseWithEdge)
{
    polyLine poly;
    poly.appendEdge(segment({0, 0}, {1, 0}));
    poly.appendEdge(segment({1.5, 0}, {2, 0}));
    poly.appendEdge(segment({2, 0}, {3, 0}));
    EXPECT_FALSE(poly.bridgeGaps(1.0)) << "the gap of 0.5 is not wider";
    EXPECT_EQ(poly.numEdges(), 3);
    EXPECT_TRUE(poly.bridgeGaps(0.1));
    ASSERT_EQ(poly.numEdges(), 4);
    EXPECT_EQ(poly.getLine(1).getStart(), Location2(1, 0));
    EXPECT_EQ(poly.getLine(1).getEndPoint(ENDV), Location2(1.5, 0));
    EXPECT_TRUE(poly_test::isConnectedChain(poly));
    poly.closeWithEdge();
    EXPECT_TRUE(poly.isClosed());
    ASSERT_EQ(poly.numEdges(), 5);
    EXPECT_EQ(poly.getLine(4).getEndPoint(ENDV), Location2(0, 0));
}

TEST(PolyLineOps, CopyWithoutEdgesKeepsTheClosedStateAndNoCache)
{
    auto src = chain({{0, 0}, {0, 1}, {1, 1}}, true);
    src->getSignedArea();
    polyLine copy(*src, false);
    EXPECT_EQ(copy.numEdges(), 0);
    EXPECT_TRUE(copy.isClosed());
    EXPECT_FALSE(copy.isAreaCached());
}
