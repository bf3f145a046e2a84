// Moving polyline edges with their neighbours re-joined: one edge by a
// distance (a circular edge by its radius), clamped moves, the edit form of
// an edge offset on the plan and on a solid's faces, joins of edge ends, runs
// of edges, offsets that swallow neighbours and corner edges.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "cad/polyLineEdgeMove.h"
#include "edit/EditSurfaceData.h"
#include "edit/edit.h"
#include "shell/TovelView.h"

#include "PolyLineEditTestSupport.h"

namespace {

using poly_test::chain;
using poly_test::rectangle;
using poly_test::sameVertices;
using poly_test::vertices;
using poly_test::isConnectedChain;
using poly_test::segment;

constexpr double kPolyLineEdgeMovePi = 3.141592653589793;

// A pie slice of radius 10 about the origin: a radial line, the quarter arc
// from (10, 0) to (0, 10) and the radial line back.
std::unique_ptr<polyLine> pieSlice(bool fixedCentre)
{
    auto poly = std::make_unique<polyLine>();
    poly->appendEdge(segment({0, 0}, {10, 0}));
    auto* arc = new cirArc(Location2(0, 0), 10.0, 0.0, kPolyLineEdgeMovePi / 2.0, false);
    arc->setFixedCenter(fixedCentre);
    poly->appendEdge(arc);
    poly->appendEdge(segment({0, 10}, {0, 0}));
    poly->setClosed(true);
    return poly;
}

cirArc& arcAt(polyLine& poly, int32_t index)
{
    return dynamic_cast<cirArc&>(poly.getLine(index));
}

struct MoveCase {
    const char* name;
    int32_t index;
    double distance;
    std::vector<Location2> expected;
};

TEST(PolyLineEdgeMoveTest, AnEdgeMovesAlongItsRightNormalWithBothNeighboursFollowing)
{
    const MoveCase cases[] = {
        {"bottom out by 10", 0, 10.0, {{0, -10}, {10, -10}, {10, 5}, {0, 5}}},
        {"the edge count stands for edge 0", 4, 10.0, {{0, -10}, {10, -10}, {10, 5}, {0, 5}}},
        {"right side out", 1, 3.0, {{0, 0}, {13, 0}, {13, 5}, {0, 5}}},
        {"top inwards", 2, -2.0, {{0, 0}, {10, 0}, {10, 3}, {0, 3}}},
        {"left side inwards", 3, -4.0, {{4, 0}, {10, 0}, {10, 5}, {4, 5}}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto poly = rectangle();
        EXPECT_EQ(poly->moveEdge(c.index, c.distance, 0), polyLine::kEdgeMoved);
        EXPECT_TRUE(poly->isClosed());
        EXPECT_TRUE(isConnectedChain(*poly));
        EXPECT_TRUE(sameVertices(*poly, c.expected, 1e-12));
    }
}

TEST(PolyLineEdgeMoveTest, AClampedMoveStopsShortOfTheNeighboursFarEnds)
{
    struct Case {
        double distance;
        int16_t status;
        double moved;
    };
    // The bottom moves up (its left side) towards the top, 5 away.
    const Case cases[] = {{-3.0, polyLine::kEdgeMoved, 3.0}, {-8.0, polyLine::kMoveClamped, 5.0 - 1e-9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        auto poly = rectangle();
        EXPECT_EQ(poly->moveEdge(0, c.distance, 2), c.status);
        EXPECT_TRUE(isConnectedChain(*poly));
        EXPECT_NEAR(poly->getLine(0).getStart().y, c.moved, 1e-12);
        EXPECT_NEAR(poly->getLine(0).getLength(), 10.0, 1e-12);
        for (const int32_t side : {1, 3}) {
            EXPECT_GT(poly->getLine(side).getLength(), 0.0);
            EXPECT_NEAR(poly->getLine(side).getLength(), 5.0 - c.moved, 1e-9);
        }
    }
    // Unclamped the same move pushes the neighbours past their far ends.
    auto poly = rectangle();
    EXPECT_EQ(poly->moveEdge(0, -8.0, 0), polyLine::kNeighbourTurned);
    EXPECT_NEAR(poly->getLine(0).getStart().y, 8.0, 1e-12);
}

TEST(PolyLineEdgeMoveTest, AClampedMoveShrinksAnEdgeToAPointRatherThanTurningItRound)
{
    // The top of a trapezoid between sides at 45 degrees: 3 up would turn it
    // round, so it stops where the sides meet.
    auto poly = chain({{0, 0}, {10, 0}, {7, 3}, {3, 3}}, true);
    EXPECT_EQ(poly->moveEdge(2, 3.0, 2), polyLine::kEdgeMoved);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_NEAR(poly->getLine(2).getLength(), 0.0, 1e-12);
    EXPECT_TRUE(sameVertices(*poly, {{0, 0}, {10, 0}, {5, 5}, {5, 5}}, 1e-12));
    // Unclamped it turns round.
    auto free = chain({{0, 0}, {10, 0}, {7, 3}, {3, 3}}, true);
    free->moveEdge(2, 3.0, 0);
    EXPECT_TRUE(sameVertices(*free, {{0, 0}, {10, 0}, {4, 6}, {6, 6}}, 1e-12));
}

TEST(PolyLineEdgeMoveTest, AClampedMoveThatWouldShortenATinyNeighbourIsRefused)
{
    auto poly = chain({{0, 0.005}, {0, 0}, {10, 0}, {10, 5}}, false);
    const std::vector<Location2> before = vertices(*poly);
    EXPECT_EQ(poly->moveEdge(1, -1.0, 2), polyLine::kMoveClamped);
    EXPECT_TRUE(sameVertices(*poly, before, 0.0));
    // Away from it the tiny neighbour grows and the move goes through.
    EXPECT_EQ(poly->moveEdge(1, 1.0, 2), polyLine::kEdgeMoved);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_NEAR(poly->getLine(0).getLength(), 1.005, 1e-12);
    EXPECT_NEAR(poly->getLine(1).getStart().y, -1.0, 1e-12);
}

TEST(PolyLineEdgeMoveTest, AnOpenEndHasNoNeighbourButTheEdgeStillMoves)
{
    auto poly = chain({{0, 0}, {10, 0}, {10, 5}}, false);
    EXPECT_EQ(poly->moveEdge(0, 2.0, 0), polyLine::kEndNotJoined);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_TRUE(sameVertices(*poly, {{0, -2}, {10, -2}, {10, 5}}, 1e-12));
    EXPECT_EQ(poly->moveEdge(7, 1.0, 0), polyLine::kMoveClamped); // no edge there
}

TEST(PolyLineEdgeMoveTest, AFixedCentreArcChangesItsRadiusAndAnyOtherArcIsTranslated)
{
    // The arc's chord runs from (10, 0) to (0, 10): its right normal points
    // away from the centre, so -3 moves it towards the centre.
    auto fixed = pieSlice(true);
    EXPECT_EQ(fixed->moveEdge(1, -3.0, 0), polyLine::kEdgeMoved);
    EXPECT_TRUE(isConnectedChain(*fixed));
    EXPECT_NEAR(arcAt(*fixed, 1).getRadius(), 7.0, 1e-12);
    EXPECT_NEAR(arcAt(*fixed, 1).getCenter().distanceTo(Location2(0, 0)), 0.0, 1e-12);
    EXPECT_NEAR(fixed->getLine(0).getLength(), 7.0, 1e-12);
    EXPECT_NEAR(fixed->getLine(2).getLength(), 7.0, 1e-12);

    // Neighbours running along the move meet the translated arc at its ends.
    polyLine free;
    free.appendEdge(segment({7, -3}, {10, 0}));
    free.appendEdge(new cirArc(Location2(0, 0), 10.0, 0.0, kPolyLineEdgeMovePi / 2.0, false));
    free.appendEdge(segment({0, 10}, {-3, 7}));
    EXPECT_EQ(free.moveEdge(1, -3.0, 0), polyLine::kEdgeMoved);
    EXPECT_TRUE(isConnectedChain(free));
    const cirArc& arc = arcAt(free, 1);
    EXPECT_NEAR(arc.getRadius(), 10.0, 1e-9);
    const double shift = 3.0 / std::sqrt(2.0);
    EXPECT_NEAR(arc.getCenter().x, -shift, 1e-9);
    EXPECT_NEAR(arc.getCenter().y, -shift, 1e-9);
}

TEST(PolyLineEdgeMoveTest, ALimitedRadiusChangeKeepsBothArcEndsOnTheCircle)
{
    struct Case {
        const char* name;
        Location2 neighbourStart; // the neighbour runs to the arc's start (10, 0)
        double distance;
        double radius;
    };
    // The neighbour's line passes the centre at 10 (a tangent) or 8: the
    // circle cannot shrink below that.
    const Case cases[] = {
        {"tangent neighbour", {10, -10}, -3.0, 10.0},
        {"neighbour 8 from the centre", {7, -4}, -3.0, 8.0},
        {"no limit reached", {7, -4}, -1.0, 9.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        polyLine poly;
        poly.appendEdge(segment(c.neighbourStart, {10, 0}));
        auto* arc = new cirArc(Location2(0, 0), 10.0, 0.0, kPolyLineEdgeMovePi / 2.0, false);
        arc->setFixedCenter(true);
        poly.appendEdge(arc);
        EXPECT_EQ(poly.moveEdge(1, c.distance, 0), polyLine::kEndNotJoined); // the arc's end is open
        const cirArc& moved = arcAt(poly, 1);
        EXPECT_NEAR(moved.getRadius(), c.radius, 1e-9);
        for (const int16_t end : {STARTV, ENDV}) {
            EXPECT_NEAR(moved.getEndPoint(end).distanceTo(moved.getCenter()), moved.getRadius(), 1e-9) << end;
            EXPECT_NEAR(moved.getEndPoint(end).distanceTo(moved.getArcGeometry().pointAt(end)), 0.0, 1e-9) << end;
        }
        EXPECT_NEAR(moved.getEndPoint(ENDV).x, 0.0, 1e-9);
        EXPECT_NEAR(moved.getEndPoint(ENDV).y, c.radius, 1e-9);
    }
}

TEST(PolyLineEdgeMoveTest, AStraightMoveStopsWhereItWouldLeaveACircularNeighboursCircle)
{
    // A line after a fixed-centre half circle of radius 2 about (0, 0): the
    // line x = 2 can move right by at most 0 and left by 4 before it misses.
    polyLine poly;
    auto* arc = new cirArc(Location2(0, 0), 2.0, -kPolyLineEdgeMovePi / 2.0, 0.0, false);
    arc->setFixedCenter(true);
    poly.appendEdge(arc);
    poly.appendEdge(segment({2, 0}, {2, 5}));
    poly.moveEdge(1, -6.0, 0); // its left is -x
    EXPECT_NEAR(poly.getLine(1).getStart().x, -2.0, 1e-9);
    EXPECT_NEAR(arcAt(poly, 0).getRadius(), 2.0, 1e-12);
    EXPECT_NEAR(poly.getLine(1).getStart().distanceTo(poly.getLine(0).getEndPoint(ENDV)), 0.0, 1e-6);
}

TEST(PolyLineEdgeMoveTest, ReconnectingAnEdgeMovesBothJointsToTheCrossings)
{
    polyLine poly;
    poly.appendEdge(segment({0, 0}, {4, 0}));
    poly.appendEdge(segment({6, 1}, {6, 8}));
    poly.appendEdge(segment({5, 9}, {0, 9}));
    EXPECT_EQ(poly.reconnectEdge(&poly.getLine(1)), polyLine::kEdgeMoved);
    EXPECT_TRUE(isConnectedChain(poly));
    EXPECT_TRUE(sameVertices(poly, {{0, 0}, {6, 0}, {6, 9}, {0, 9}}, 1e-12));
    // An end without neighbour reports so.
    EXPECT_EQ(poly.reconnectEdge(&poly.getLine(0)), polyLine::kEndNotJoined);
    // A parallel neighbour cannot be met.
    polyLine parallel;
    parallel.appendEdge(segment({0, 0}, {4, 0}));
    parallel.appendEdge(segment({5, 1}, {9, 1}));
    EXPECT_EQ(parallel.reconnectEdge(&parallel.getLine(1)), polyLine::kEndNotJoined);
    EXPECT_NEAR(parallel.getLine(1).getStart().x, 5.0, 0.0);
}

TEST(PolyLineEdgeMoveTest, APointLikeNeighbourThatCannotBeCrossedIsRebuiltToReachTheEdge)
{
    polyLine poly;
    poly.appendEdge(segment({0, 0}, {5, 0}));
    poly.appendEdge(new Line(pvector(Location2(5, 0), Vector2(1.0, 0.0, 0.0))));
    poly.appendEdge(segment({6, 1}, {10, 1}));
    EXPECT_EQ(poly.reconnectEdge(&poly.getLine(2)), polyLine::kEndNotJoined); // the open end
    EXPECT_TRUE(isConnectedChain(poly));
    EXPECT_TRUE(sameVertices(poly, {{0, 0}, {5, 0}, {6, 1}, {10, 1}}, 1e-12));
}

TEST(PolyLineEdgeMoveTest, EdgeEndsFollowAPointByTheirKind)
{
    // A line's end slides to the point's projection on its line.
    Line line(pvector(Location2(0, 0), Location2(4, 0)));
    moveEdgePoint(line, ENDV, Location2(5, 3), true);
    EXPECT_EQ(line.getEndPoint(ENDV), Location2(5, 0));
    stretchEdgeEndTo(line, STARTV, Location2(-1, 7));
    EXPECT_EQ(line.getStart(), Location2(-1, 0));

    // An arc's end goes round its circle.
    cirArc quarter(Location2(0, 0), 1.0, 0.0, kPolyLineEdgeMovePi / 2.0, false);
    moveEdgePoint(quarter, ENDV, Location2(-3, 3), false);
    EXPECT_NEAR(quarter.getRadius(), 1.0, 1e-12);
    EXPECT_NEAR(quarter.getCenter().distanceTo(Location2(0, 0)), 0.0, 1e-12);
    EXPECT_NEAR(quarter.getEndPoint(ENDV).distanceTo(Location2(-std::sqrt(0.5), std::sqrt(0.5))), 0.0, 1e-12);

    // Stretched, an arc becomes the similar arc over the longer chord.
    struct Case {
        const char* name;
        double endAngle;
        int16_t end;
        Location2 point;
        Location2 centre;
        double radius;
    };
    const Case cases[] = {
        {"half circle, end stretched", kPolyLineEdgeMovePi, ENDV, {-3, 5}, {-1, 0}, 2.0},
        {"quarter circle, start stretched", kPolyLineEdgeMovePi / 2.0, STARTV, {2, -1}, {0, -1}, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cirArc arc(Location2(0, 0), 1.0, 0.0, c.endAngle, false);
        const double sweep = arc.getSweep();
        stretchEdgeEndTo(arc, c.end, c.point);
        EXPECT_NEAR(arc.getRadius(), c.radius, 1e-12);
        EXPECT_NEAR(arc.getCenter().distanceTo(c.centre), 0.0, 1e-12);
        EXPECT_NEAR(arc.getSweep(), sweep, 1e-12);
        EXPECT_NEAR(arc.getEndPoint(STARTV).distanceTo(arc.getArcGeometry().pointAt(STARTV)), 0.0, 1e-12);
        EXPECT_NEAR(arc.getEndPoint(ENDV).distanceTo(arc.getArcGeometry().pointAt(ENDV)), 0.0, 1e-12);
    }
}

TEST(PolyLineEdgeMoveTest, JoiningEdgeEndsAnswersTheGapLeftWhenTheyDoNotMeet)
{
    struct Case {
        const char* name;
        Line* p;
        Line* q;
        double gap;
    };
    const Case cases[] = {
        {"two lines 3 apart", segment({0, 0}, {4, 0}), segment({5, 3}, {9, 3}), 3.0},
        {"a line outside a circle", segment({0, 5}, {4, 5}), new cirArc(Location2(10, 0), 2.0, 0.0, 1.0, false),
         std::sqrt(61.0) - 2.0},
        {"a circle beside a line", new cirArc(Location2(0, 0), 1.0, 0.0, 1.0, false), segment({4, -5}, {4, 5}), 3.0},
        {"two circles", new cirArc(Location2(0, 0), 1.0, 0.0, 1.0, false),
         new cirArc(Location2(10, 0), 2.0, 2.0, 3.0, false), 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Line> p(c.p);
        const std::unique_ptr<Line> q(c.q);
        EXPECT_NEAR(joinEdgeEnds(p.get(), ENDV, q.get(), STARTV, nullptr), c.gap, 1e-12);
    }
    Line line(pvector(Location2(0, 0), Location2(1, 0)));
    EXPECT_EQ(joinEdgeEnds(&line, ENDV, nullptr, STARTV, nullptr), 1000.0);

    // Meeting lines join at their crossing; one turned round is noted.
    Line a(pvector(Location2(0, 0), Location2(4, 0)));
    Line b(pvector(Location2(7, -3), Location2(5, -1))); // its line meets y = 0 at x = 4
    FlippedEdgeSet flipped;
    EXPECT_EQ(joinEdgeEnds(&a, ENDV, &b, STARTV, &flipped), 0.0);
    EXPECT_NEAR(a.getEndPoint(ENDV).distanceTo(Location2(4, 0)), 0.0, 1e-12);
    EXPECT_NEAR(b.getStart().distanceTo(Location2(4, 0)), 0.0, 1e-12);
    EXPECT_EQ(flipped.count(&b), 1u);
    EXPECT_EQ(flipped.count(&a), 0u);
}

TEST(PolyLineEdgeMoveTest, TheArcRadiusLimitKeepsTheNeighboursFarEndsInReach)
{
    // Radial neighbours running outwards to 20 and 16 from the centre,
    // whose lines pass through it.
    polyLine poly;
    poly.appendEdge(segment({20, 0}, {10, 0}));
    auto* arc = new cirArc(Location2(0, 0), 10.0, 0.0, kPolyLineEdgeMovePi / 2.0, false); // counter-clockwise
    poly.appendEdge(arc);
    poly.appendEdge(segment({0, 10}, {0, 16}));
    struct Case {
        double change;
        int16_t absolute;
        double answer;
    };
    const Case cases[] = {
        {10.0, 0, 6.0},   // no further out than the nearer far end
        {-3.0, 0, -3.0},  // free
        {-12.0, 0, -10.0}, // not through the centre's side of a neighbour
        {25.0, 1, 16.0},  // as a new radius
        {12.0, 1, 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        EXPECT_NEAR(clampArcRadiusChange(arc, c.change, c.absolute), c.answer, 1e-12);
    }
    EXPECT_NEAR(arc->getRadius(), 10.0, 0.0); // only answered, not applied
}

TEST(PolyLineEdgeMoveTest, AClampedMoveOfACircularEdgeStopsAtTheNeighboursFarEnds)
{
    // Radial neighbours running outwards to 20 and 16: the circle can grow
    // to 16 at most, where the shorter neighbour is used up.
    polyLine poly;
    poly.appendEdge(segment({20, 0}, {10, 0}));
    auto* arc = new cirArc(Location2(0, 0), 10.0, 0.0, kPolyLineEdgeMovePi / 2.0, false);
    arc->setFixedCenter(true);
    poly.appendEdge(arc);
    poly.appendEdge(segment({0, 10}, {0, 16}));
    EXPECT_EQ(poly.moveEdge(1, 15.0, 2), polyLine::kEdgeMoved);
    EXPECT_TRUE(isConnectedChain(poly));
    EXPECT_NEAR(arcAt(poly, 1).getRadius(), 16.0, 1e-12);
    EXPECT_NEAR(poly.getLine(0).getLength(), 4.0, 1e-12);
    EXPECT_NEAR(poly.getLine(2).getLength(), 0.0, 1e-12);
    // Unclamped it grows the whole way and the neighbour turns round.
    polyLine free;
    free.appendEdge(segment({20, 0}, {10, 0}));
    auto* other = new cirArc(Location2(0, 0), 10.0, 0.0, kPolyLineEdgeMovePi / 2.0, false);
    other->setFixedCenter(true);
    free.appendEdge(other);
    free.appendEdge(segment({0, 10}, {0, 16}));
    EXPECT_EQ(free.moveEdge(1, 15.0, 0), polyLine::kNeighbourTurned);
    EXPECT_NEAR(arcAt(free, 1).getRadius(), 25.0, 1e-12);
}

TEST(PolyLineEdgeMoveTest, TheEditOffsetMovesAnEdgeOnThePlanAndRaisesFacesOfASolid)
{
    // Through the object interface an edge moves along its left normal.
    polyLineS2 solid;
    for (const auto& [a, b] : {std::pair<Location2, Location2>{{0, 0}, {10, 0}}, {{10, 0}, {10, 5}},
                               {{10, 5}, {0, 5}}, {{0, 5}, {0, 0}}}) {
        solid.appendEdge(segment(a, b));
    }
    solid.setElevation(100.0);
    solid.setThickness(8.0);
    lobject& object = solid;
    EXPECT_EQ(object.offsetEdge(0, 2.0), 0); // no gap to close
    EXPECT_TRUE(isConnectedChain(solid));
    EXPECT_TRUE(sameVertices(solid, {{0, 2}, {10, 2}, {10, 5}, {0, 5}}, 1e-12));
    EXPECT_EQ(object.offsetEdge(4, 1.0), -1);
    EXPECT_EQ(object.offsetEdge(-1, 1.0), -1);

    TovelView view;
    edit* controller = new edit(view);
    controller->setSurfaceParams(std::make_shared<PolylineEditSurfaceData>(1));
    struct Case {
        int32_t face;
        int32_t answer;
        double elevation;
        double thickness;
    };
    const Case cases[] = {{1, 1, 103.0, 11.0}, {3, 1, 100.0, 11.0}, {2, -1, 100.0, 8.0}, {5, 2, 100.0, 8.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        solid.setElevation(100.0);
        solid.setThickness(8.0);
        EXPECT_EQ(object.offsetEdge(c.face, 3.0, controller), c.answer);
        EXPECT_DOUBLE_EQ(solid.getElevation(), c.elevation);
        EXPECT_DOUBLE_EQ(solid.getThickness(), c.thickness);
        EXPECT_TRUE(sameVertices(solid, {{0, 2}, {10, 2}, {10, 5}, {0, 5}}, 1e-12));
    }
    edit::destroy(controller);
}

TEST(PolyLineEdgeMoveTest, TheEditOffsetClosesAGapThatTheMoveCannotJoin)
{
    // Two edges in line: the second moved up cannot meet the first, and a
    // line is put into the gap.
    auto poly = chain({{0, 0}, {10, 0}, {20, 0}}, false);
    lobject& object = *poly;
    EXPECT_EQ(object.offsetEdge(1, 1.0), 1);
    EXPECT_TRUE(isConnectedChain(*poly));
    ASSERT_EQ(poly->numEdges(), 3);
    EXPECT_TRUE(sameVertices(*poly, {{0, 0}, {10, 0}, {10, 1}, {20, 1}}, 1e-12));
}

TEST(PolyLineEdgeMoveTest, TheMemberOffsetMovesRightAndJoinsBothNeighbours)
{
    auto poly = rectangle();
    EXPECT_EQ(poly->offsetEdge(1, 2.0), 0);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_TRUE(sameVertices(*poly, {{0, 0}, {12, 0}, {12, 5}, {0, 5}}, 1e-12));
    // A locked edge keeps its line.
    poly->getLine(1).setFlags(uint8_t(poly->getLine(1).getFlags() | CADObject::kFlagA5));
    poly->offsetEdge(1, 2.0);
    EXPECT_TRUE(sameVertices(*poly, {{0, 0}, {12, 0}, {12, 5}, {0, 5}}, 1e-12));
}

TEST(PolyLineEdgeMoveTest, ReconnectingAllEdgesCollapsesAnEdgeThatTurnedRound)
{
    // The top edge lies above the point where its neighbours meet.
    polyLine poly;
    poly.appendEdge(segment({0, 0}, {10, 0}));
    poly.appendEdge(segment({10, 0}, {6, 4}));
    poly.appendEdge(segment({6, 6}, {4, 6}));
    poly.appendEdge(segment({4, 4}, {0, 0}));
    poly.setClosed(true);
    auto kept = std::unique_ptr<polyLine>(static_cast<polyLine*>(poly.clone()));

    EXPECT_TRUE(poly.reconnectAllEdges(true));
    EXPECT_EQ(poly.numEdges(), 3);
    EXPECT_TRUE(isConnectedChain(poly));
    EXPECT_TRUE(sameVertices(poly, {{0, 0}, {10, 0}, {5, 5}}, 1e-9));

    // Without removal the turned edge stays, joined.
    EXPECT_TRUE(kept->reconnectAllEdges(false));
    EXPECT_EQ(kept->numEdges(), 4);
    EXPECT_TRUE(isConnectedChain(*kept));
    EXPECT_GT(kept->getLine(2).getPvector().getVector().dx, 0.0);

    // A chain whose joints only drifted apart comes back together.
    polyLine drifted;
    drifted.appendEdge(segment({0, 0.5}, {10, 0.5}));
    drifted.appendEdge(segment({9, 0}, {9, 5}));
    drifted.appendEdge(segment({10, 4}, {0, 4}));
    drifted.appendEdge(segment({1, 5}, {1, 0}));
    drifted.setClosed(true);
    EXPECT_FALSE(drifted.reconnectAllEdges(true));
    EXPECT_TRUE(isConnectedChain(drifted));
    EXPECT_TRUE(sameVertices(drifted, {{1, 0.5}, {9, 0.5}, {9, 4}, {1, 4}}, 1e-12));
}

TEST(PolyLineEdgeMoveTest, ARunOfEdgesMovesTogether)
{
    // The top is split in two; both halves move up by 2.
    auto poly = chain({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {0, 5}}, true);
    const int32_t run[2] = {2, 3};
    poly->moveEdgeRun(2, run, 2.0); // edge 2 runs -x: its right normal is +y
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_TRUE(sameVertices(*poly, {{0, 0}, {10, 0}, {10, 7}, {5, 7}, {0, 7}}, 1e-12));
}

TEST(PolyLineEdgeMoveTest, AnOffsetPastANotchSwallowsItsEdges)
{
    // A V notch down to y = 8 in the top; the last top edge moves down to
    // y = 7, past the notch's bottom.
    auto poly = chain({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {5, 8}, {4, 10}, {0, 10}}, true);
    poly->offsetEdgeSwallowing(5, -3.0);
    EXPECT_EQ(poly->numEdges(), 7);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_NEAR(poly->getLine(4).getLength(), 0.0, 1e-12);
    EXPECT_TRUE(sameVertices(*poly, {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {4.5, 7}, {4.5, 7}, {0, 7}}, 1e-9));

    // Past every other edge of a rectangle nothing can be kept: unchanged.
    auto box = chain({{0, 0}, {10, 0}, {10, 3}, {0, 3}}, true);
    const std::vector<Location2> before = vertices(*box);
    box->offsetEdgeSwallowing(0, -4.0);
    EXPECT_TRUE(sameVertices(*box, before, 0.0));
}

TEST(PolyLineEdgeMoveTest, CornerEdgesGoWhereAnEdgeRunsOnStraightOrStraightBack)
{
    struct Case {
        const char* name;
        std::vector<Location2> points;
        int32_t index;
        double side;
        uint16_t answer;
        int32_t cornerSlot;
        Vector2 direction;
    };
    const Case cases[] = {
        {"straight on at the start", {{0, 0}, {5, 0}, {10, 0}, {10, 5}}, 1, 1.0, 1, 1, Vector2(0.0, -1.0, 0.0)},
        {"the other side", {{0, 0}, {5, 0}, {10, 0}, {10, 5}}, 1, -1.0, 1, 1, Vector2(0.0, 1.0, 0.0)},
        {"straight back at the end", {{0, 0}, {10, 0}, {5, 0}}, 0, 1.0, 2, 1, Vector2(0.0, 1.0, 0.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        polyLine poly;
        for (size_t i = 0; i + 1 < c.points.size(); ++i) {
            poly.appendEdge(segment(c.points[i], c.points[i + 1]));
        }
        const int32_t count = poly.numEdges();
        EXPECT_EQ(poly.insertCornerEdges(c.index, c.side, 0.0001, 0), c.answer);
        ASSERT_EQ(poly.numEdges(), count + 1);
        const Line& corner = poly.getLine(c.cornerSlot);
        EXPECT_EQ(corner.getLength(), 0.0);
        EXPECT_NEAR(corner.getPvector().getVector().dx, c.direction.dx, 1e-12);
        EXPECT_NEAR(corner.getPvector().getVector().dy, c.direction.dy, 1e-12);
        EXPECT_NE(corner.getFlags2() & 0x02, 0);
        EXPECT_TRUE(isConnectedChain(poly));
    }
    // A real corner gets none.
    auto box = rectangle();
    EXPECT_EQ(box->insertCornerEdges(0, 1.0, 0.0001, 0), 0);
    EXPECT_EQ(box->numEdges(), 4);
}

} // namespace
