// Editing polylines at a point: vertex moves (by their ends and by moving the
// two sides), locked edges keeping their lines, corner fillets by dragging,
// the setback and geometry of fillets, end points, and arcs counted in chain
// order.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "cad/polyLineSplit.h"
#include "cad/polyLineVertex.h"

#include "PolyLineEditTestSupport.h"

namespace {

using poly_test::chain;
using poly_test::rectangle;
using poly_test::sameVertices;
using poly_test::vertices;
using poly_test::isConnectedChain;
using poly_test::segment;

constexpr double kPolyLineVertexPi = 3.141592653589793;

// The flag is OR-ed in so the edge's other flags survive, and the cast brings the promoted int
// back to the stored byte.
void lockInPolyLineVertex(Line& edge)
{
    edge.setFlags(uint8_t(edge.getFlags() | CADObject::kFlagA5));
}

// One row of a vertex move. The index names the vertex where that edge ends and the next begins,
// so in a closed chain of four edges index 3 is the corner at which edge 0 starts.
struct VertexCase {
    const char* name;
    bool closed;
    int32_t index;
    Location2 point;
    std::vector<Location2> expected;
};

// Each row moves one vertex of the chain (0,0) (10,0) (10,5) (0,5). Open, that chain has three
// edges, so index 2 is the last one and its end has no following edge to move along. That row and
// the index outside the list expect the chain unchanged.
TEST(PolyLineVertexTest, MovingAVertexSetsTheTwoEndsThereAndLeavesTheOtherEdges)
{
    const VertexCase cases[] = {
        {"a corner", true, 0, {11, -1}, {{0, 0}, {11, -1}, {10, 5}, {0, 5}}},
        {"the closing corner", true, 3, {-1, -1}, {{-1, -1}, {10, 0}, {10, 5}, {0, 5}}},
        {"an open end has no next edge", false, 2, {-1, -1}, {{0, 0}, {10, 0}, {10, 5}, {0, 5}}},
        {"outside the list", true, 7, {-1, -1}, {{0, 0}, {10, 0}, {10, 5}, {0, 5}}},
    };
    for (const VertexCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto poly = chain({{0, 0}, {10, 0}, {10, 5}, {0, 5}}, c.closed);
        // Every edge is marked first, so that a mark missing after the move can only have been
        // cleared by it.
        for (Line* edge : poly->getEdges()) {
            edge->setLineFlags(Line::kLineFlag2);
        }
        poly->moveVertex(nullptr, c.index, c.point, false);
        EXPECT_TRUE(isConnectedChain(*poly));
        EXPECT_TRUE(sameVertices(*poly, c.expected, 1e-12));
        // An expectation equal to the untouched chain means that nothing was to move, so the marks
        // are checked just for the rows that do move. In those the chain is closed with four
        // edges, and the remainder takes index 3 on to edge 0.
        if (c.expected != vertices(*chain({{0, 0}, {10, 0}, {10, 5}, {0, 5}}, c.closed))) {
            // The two edges that met at the vertex lose their mark.
            EXPECT_EQ(poly->getLine(c.index).getLineFlags() & Line::kLineFlag2, 0);
            EXPECT_EQ(poly->getLine((c.index + 1) % 4).getLineFlags() & Line::kLineFlag2, 0);
        }
    }
}

// With the last argument true, both sides at the vertex shift parallel until they cross at the
// point, and the far corners follow. Moving (10,0) to (12,-1) puts the bottom on y = -1 and the
// right side on x = 12, so (0,0) becomes (0,-1) and (10,5) becomes (12,5). Index -1 stands for the
// closing corner.
TEST(PolyLineVertexTest, MovingAVertexByOffsetMovesBothSidesParallelThroughThePoint)
{
    const VertexCase cases[] = {
        {"between bottom and right", true, 0, {12, -1}, {{0, -1}, {12, -1}, {12, 5}, {0, 5}}},
        {"the last index before the first edge", true, -1, {-2, -3}, {{-2, -3}, {10, -3}, {10, 5}, {-2, 5}}},
        {"inwards", true, 1, {8, 4}, {{0, 0}, {8, 0}, {8, 4}, {0, 4}}},
    };
    for (const VertexCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto poly = rectangle();
        poly->moveVertex(nullptr, c.index, c.point, true);
        EXPECT_TRUE(isConnectedChain(*poly));
        EXPECT_TRUE(sameVertices(*poly, c.expected, 1e-12));
    }
}

TEST(PolyLineVertexTest, AVertexMovedOntoALockedEdgeStaysOnItsLine)
{
    // The next edge (the right side) is locked: the point goes onto x = 10.
    auto next = rectangle();
    lockInPolyLineVertex(next->getLine(1));
    next->moveVertex(nullptr, 0, Location2(12, -1), false);
    EXPECT_TRUE(isConnectedChain(*next));
    // The requested (12,-1) keeps its y and takes x = 10 from the locked right side. The unlocked
    // bottom edge tilts to reach it.
    EXPECT_TRUE(sameVertices(*next, {{0, 0}, {10, -1}, {10, 5}, {0, 5}}, 1e-12));

    // The edge itself (the bottom) is locked: the point goes onto y = 0.
    auto own = rectangle();
    lockInPolyLineVertex(own->getLine(0));
    own->moveVertex(nullptr, 0, Location2(12, -1), false);
    EXPECT_TRUE(isConnectedChain(*own));
    // Here x = 12 is kept and y becomes 0. The right side is free to turn and now runs from (12,0)
    // to (10,5).
    EXPECT_TRUE(sameVertices(*own, {{0, 0}, {12, 0}, {10, 5}, {0, 5}}, 1e-12));
}

TEST(PolyLineVertexTest, DraggingACornerFilletsItThroughTheDragPoint)
{
    // A left turn at the origin between two 10-long edges.
    auto poly = chain({{-10, 0}, {0, 0}, {0, 10}}, false);
    // The drag goes through the base class reference, so it also checks that the call reaches the
    // polyline's own override.
    lobject& object = *poly;
    const double diagonal = std::sqrt(0.5);
    object.dragEdge(0, Location2(-diagonal, diagonal)); // 1 from the vertex on the bisector
    ASSERT_EQ(poly->numEdges(), 3);
    EXPECT_TRUE(isConnectedChain(*poly));
    const auto* arc = dynamic_cast<const cirArc*>(&poly->getLine(1));
    ASSERT_NE(arc, nullptr);
    // At a right angle the centre lies radius * sqrt(2) from the vertex, so the arc passes radius
    // * (sqrt(2) - 1) from it. Setting that distance to 1 gives a radius of about 2.414, which is
    // also how far each edge is cut back.
    const double radius = 1.0 / (std::sqrt(2.0) - 1.0);
    EXPECT_NEAR(arc->getRadius(), radius, 1e-9);
    EXPECT_NEAR(arc->getCenter().distanceTo(Location2(-radius, radius)), 0.0, 1e-9);
    EXPECT_NEAR(arc->getCenter().distanceTo(Location2(-diagonal, diagonal)), radius, 1e-9);
    EXPECT_TRUE(sameVertices(*poly, {{-10, 0}, {-radius, 0}, {0, radius}, {0, 10}}, 1e-9));
    EXPECT_TRUE(arc->contains(Location2(-diagonal, diagonal)));

    // Dragging the arc again makes the corner anew with the new radius.
    object.dragEdge(0, Location2(-diagonal / 2.0, diagonal / 2.0), 0);
    // Still three edges: the new arc takes the place of the old one instead of being added beside
    // it. The drag point is now 0.5 from the original vertex, which halves the radius to about
    // 1.207.
    ASSERT_EQ(poly->numEdges(), 3);
    EXPECT_TRUE(isConnectedChain(*poly));
    const auto* again = dynamic_cast<const cirArc*>(&poly->getLine(1));
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(again->getRadius(), radius / 2.0, 1e-9);

    // Outside the corner nothing is filleted.
    auto sharp = chain({{-10, 0}, {0, 0}, {0, 10}}, false);
    sharp->dragEdge(0, Location2(0.5, -0.5));
    // The point (0.5, -0.5) lies on the outer side of the left turn, where no arc touching both
    // edges could pass, so the two edges stay.
    EXPECT_EQ(sharp->numEdges(), 2);
}

TEST(PolyLineVertexTest, DraggingTheClosingCornerOfARectangleFilletsItThere)
{
    auto poly = rectangle();
    const double diagonal = std::sqrt(0.5);
    // Index 3 is the vertex between the last edge and edge 0. The arc goes in ahead of the edge
    // that follows the corner, so it becomes edge 0 and the bottom side moves to index 1.
    poly->dragEdge(3, Location2(diagonal, diagonal)); // the corner at (0, 0)
    ASSERT_EQ(poly->numEdges(), 5);
    EXPECT_TRUE(isConnectedChain(*poly));
    const auto* arc = dynamic_cast<const cirArc*>(&poly->getLine(0));
    ASSERT_NE(arc, nullptr);
    const double radius = 1.0 / (std::sqrt(2.0) - 1.0);
    EXPECT_NEAR(arc->getRadius(), radius, 1e-9);
    EXPECT_NEAR(arc->getStart().distanceTo(Location2(0, radius)), 0.0, 1e-9);
    EXPECT_NEAR(arc->getEndPoint(ENDV).distanceTo(Location2(radius, 0)), 0.0, 1e-9);
    // The outline turns counter-clockwise there, as the rectangle does.
    EXPECT_EQ(arc->getArcGeometry().direction, 1);
}

// The setback is the length cut from each edge, radius * tan(turn / 2), or radius * sin / (1 +
// cos). For a 60 degree turn and radius 2 that is 2 * 0.866 / 1.5, about 1.155. With the limit on,
// it may take at most half of an edge, and the answer is the radius that fits. A negative radius
// keeps its sign in the answer while the setback stays positive.
TEST(PolyLineVertexTest, TheCornerSetbackFollowsTheTurnAndShrinksToFit)
{
    struct Case {
        const char* name;
        Location2 before; // the previous edge runs from here to (0, 0)
        Location2 after;  // the edge runs from (0, 0) to here
        bool seamBefore;  // a seam edge of length 1 runs on into the previous edge
        double radius;
        bool limit;
        double setback;
        double answer;
    };
    const double c60 = 0.5;
    const double s60 = std::sqrt(3.0) / 2.0;
    // Two edges of length 1 allow a setback of 0.5, which at a right angle is also the radius.
    // With a seam the previous side counts as 1 + 1 = 2 long, so 1.0 is allowed. When the path
    // folds back, 1 + cos is zero and the formula has no value, yet a finite setback is expected.
    const Case cases[] = {
        {"right angle", {-10, 0}, {0, 10}, false, 3.0, false, 3.0, 3.0},
        {"right angle, negative radius", {-10, 0}, {0, 10}, false, -3.0, true, 3.0, -3.0},
        {"60 degree turn", {-10, 0}, {10 * c60, 10 * s60}, false, 2.0, false, 2.0 * s60 / (1.0 + c60), 2.0},
        {"short edges shrink it", {-1, 0}, {0, 1}, false, 2.0, true, 0.5, 0.5},
        {"short edges, negative radius", {-1, 0}, {0, 1}, false, -2.0, true, 0.5, -0.5},
        {"unlimited it stays", {-1, 0}, {0, 1}, false, 2.0, false, 2.0, 2.0},
        {"a seam lends its length", {-1, 0}, {0, 10}, true, 2.0, true, 1.0, 1.0},
        {"folding back", {-10, 0}, {-5, 0}, false, 0.01, false, 9.99, 0.01},
        {"no radius", {-10, 0}, {0, 10}, false, 0.0, true, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        polyLine poly;
        if (c.seamBefore) {
            // Doubling the start point gives a seam from (-2,0) to (-1,0), in line with the
            // previous edge and ending where that one starts.
            Line* seam = segment({c.before.x * 2.0, c.before.y * 2.0}, c.before);
            seam->setFlags(uint8_t(seam->getFlags() | kSeamEdge));
            poly.appendEdge(seam);
        }
        poly.appendEdge(segment(c.before, {0, 0}));
        // The corner asked about is the one at this edge's start. The edge must be in the polyline
        // before the call, since the previous edge can be found just through it.
        Line* edge = segment({0, 0}, c.after);
        poly.appendEdge(edge);
        // No row expects -1, so a setback that was never written shows up as a failure.
        double setback = -1.0;
        EXPECT_NEAR(cornerSetback(edge, setback, c.radius, c.limit), c.answer, 1e-12);
        EXPECT_NEAR(setback, c.setback, 1e-12);
    }
    // The first edge of an open polyline has no corner.
    auto open = chain({{0, 0}, {1, 0}, {1, 1}}, false);
    double setback = -1.0;
    // Without a corner the radius comes back as given, even with the limit on, and the setback is
    // set to zero.
    EXPECT_EQ(cornerSetback(&open->getLine(0), setback, 2.0, true), 2.0);
    EXPECT_EQ(setback, 0.0);
}

TEST(PolyLineVertexTest, TheFilletGeometryTouchesBothEdgesOnTheInsideOfTheTurn)
{
    struct Case {
        const char* name;
        Location2 end; // the second edge runs from (0, 0) to here
        int16_t kind;
        Location2 q;
        Location2 r;
        Location2 centre;
    };
    const Case cases[] = {
        {"left turn", {0, 10}, kFilletCentreLeft, {-2, 0}, {0, 2}, {-2, 2}},
        {"right turn", {0, -10}, kFilletCentreRight, {-2, 0}, {0, -2}, {-2, -2}},
        {"straight on", {10, 0}, kNoFillet, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto poly = chain({{-10, 0}, {0, 0}, c.end}, false);
        Location2 q;
        Location2 r;
        Location2 centre;
        double radius = 2.0;
        int16_t kind = -1;
        // The edge passed here is the one before the corner, whereas cornerSetback and
        // filletCorner take the one after it. The point q lies on the first edge and r on the
        // second, each 2 back from the vertex for radius 2 at a right angle.
        filletGeometry(&poly->getLine(0), q, r, centre, radius, kind);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(radius, 2.0);
        EXPECT_NEAR(q.distanceTo(c.q), 0.0, 1e-12);
        EXPECT_NEAR(r.distanceTo(c.r), 0.0, 1e-12);
        // The centre is compared just where there is a fillet; for a straight run its value is
        // left open.
        if (kind != kNoFillet) {
            EXPECT_NEAR(centre.distanceTo(c.centre), 0.0, 1e-12);
        }
    }
    // An arc on either side gives none.
    polyLine curved;
    curved.appendEdge(segment({-10, 0}, {0, 0}));
    // The arc starts at (0,0) and ends at (5,5), so the chain is joined and the refusal comes from
    // the curved edge, not from a gap.
    curved.appendEdge(new cirArc(Location2(0, 5), 5.0, -kPolyLineVertexPi / 2.0, 0.0, false));
    Location2 q;
    Location2 r;
    Location2 centre;
    double radius = 1.0;
    int16_t kind = -1;
    filletGeometry(&curved.getLine(0), q, r, centre, radius, kind);
    EXPECT_EQ(kind, kNoFillet);
    EXPECT_FALSE(filletCorner(curved.getLine(1), 1.0));
    EXPECT_EQ(curved.numEdges(), 2);
}

TEST(PolyLineVertexTest, AChamferIsAStraightEdgeBetweenTheSetbackPoints)
{
    auto poly = chain({{-10, 0}, {0, 0}, {0, 10}}, false);
    // A negative radius asks for a chamfer: its size sets the setback, here 3 on both edges, and a
    // straight edge from (-3,0) to (0,3) goes in before the edge passed.
    EXPECT_TRUE(filletCorner(poly->getLine(1), -3.0));
    ASSERT_EQ(poly->numEdges(), 3);
    EXPECT_EQ(poly->getLine(1).which(), 31);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_TRUE(sameVertices(*poly, {{-10, 0}, {-3, 0}, {0, 3}, {0, 10}}, 1e-12));
    // The first edge of an open polyline has no corner to cut.
    EXPECT_FALSE(filletCorner(poly->getLine(0), 1.0));
}

TEST(PolyLineVertexTest, TheEndPointsAreTheFirstStartAndTheLastEnd)
{
    auto poly = chain({{0, 0}, {10, 0}, {10, 5}}, false);
    lobject& object = *poly;
    EXPECT_EQ(object.getEndPoint(0), Location2(0, 0));
    EXPECT_EQ(object.getEndPoint(1), Location2(10, 5));
    object.setEndPoint(0, Location2(-1, -1), 0);
    object.setEndPoint(1, Location2(12, 6), 0);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_TRUE(sameVertices(*poly, {{-1, -1}, {10, 0}, {12, 6}}, 1e-12));

    // With no edges, setting an end does nothing, both ends read as the origin, and the end
    // operation answers the polyline itself.
    polyLine empty;
    lobject& none = empty;
    none.setEndPoint(1, Location2(3, 3), 0);
    EXPECT_EQ(none.getEndPoint(0), Location2(0, 0));
    EXPECT_EQ(none.getEndPoint(1), Location2(0, 0));
    EXPECT_EQ(none.endEdgeOperation(0, 1, Location2(3, 3), 0), &none);
}

// An edge whose end operation hands back an arc in its place.
class ArcingLine : public Line {
public:
    using Line::Line;
    // Without this override a copy would be made by the base class and lose the special end
    // operation.
    lobject* clone() const override { return new ArcingLine(*this); }
    lobject* endEdgeOperation(int32_t, int16_t, const Location2&, int16_t) override
    {
        // The arc runs from (5,0) to (10,5), the same ends as the line it replaces, so the chain
        // stays joined. The caller receives a new object and has to take it over.
        auto* arc = new cirArc(Location2(5, 5), 5.0, -kPolyLineVertexPi / 2.0, 0.0, false);
        return arc;
    }
};

TEST(PolyLineVertexTest, AnObjectAnEndEdgeAnswersTakesThatEdgesSlot)
{
    polyLine poly;
    poly.appendEdge(segment({-5, 0}, {5, 0}));
    poly.appendEdge(new ArcingLine(pvector(Location2(5, 0), Location2(10, 5))));
    // End 1 selects the last edge. The polyline still answers itself, not the arc; it puts the arc
    // in slot 1 and gives it its owner and list index.
    EXPECT_EQ(poly.endEdgeOperation(0, 1, Location2(10, 5), 0), &poly);
    ASSERT_EQ(poly.numEdges(), 2);
    EXPECT_EQ(poly.getLine(1).which(), 40);
    EXPECT_EQ(poly.getLine(1).getOwnerPolyLine(), &poly);
    EXPECT_EQ(poly.getLine(1).getListIndex(), 1);
    EXPECT_EQ(poly.getLine(0).which(), 31);
}

TEST(PolyLineVertexTest, ArcsAreCountedInChainOrderFromEitherEnd)
{
    polyLine poly;
    poly.appendEdge(segment({-10, 0}, {-2, 0}));
    poly.appendEdge(new cirArc(Location2(-2, 2), 2.0, -kPolyLineVertexPi / 2.0, 0.0, false));
    poly.appendEdge(segment({0, 2}, {0, 10}));
    poly.appendEdge(new cirArc(Location2(3, 10), 3.0, kPolyLineVertexPi, kPolyLineVertexPi / 2.0, true));
    std::vector<cirArc*> arcs;
    // The list holds pointers to the polyline's own edges, not copies, as the two address
    // comparisons show.
    poly.collectArcs(arcs);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(arcs[0], &poly.getLine(1));
    EXPECT_EQ(arcs[1], &poly.getLine(3));

    ArcGeometry geometry;
    // The second argument counts from zero among the arcs alone, and the third picks the end to
    // count from. From end 1, number 0 is the radius 3 arc at edge 3 and number 1 the radius 2 arc
    // at edge 1.
    poly.getArcGeometry(geometry, 0, 1);
    EXPECT_EQ(geometry.radius, 3.0);
    poly.getArcGeometry(geometry, 1, 1); // counted from the end
    EXPECT_EQ(geometry.radius, 2.0);
    geometry.radius = -7.0;
    poly.getArcGeometry(geometry, 0, 2); // no such arc: untouched
    EXPECT_EQ(geometry.radius, -7.0);

    // A new geometry for the first arc: its neighbours follow its ends.
    ArcGeometry wider = arcs[0]->getArcGeometry();
    // With the angles kept, the new arc runs from (-3,0) to (0,3). Both ends still lie on the
    // neighbours' lines, so the line before gets shorter, the line after starts higher, and its
    // far end at (0,10) must not move.
    wider.center = Location2(-3, 3);
    wider.radius = 3.0;
    poly.setArcGeometry(wider, 0);
    EXPECT_TRUE(isConnectedChain(poly));
    EXPECT_NEAR(poly.getLine(0).getEndPoint(ENDV).distanceTo(Location2(-3, 0)), 0.0, 1e-12);
    EXPECT_NEAR(poly.getLine(2).getStart().distanceTo(Location2(0, 3)), 0.0, 1e-12);
    EXPECT_NEAR(poly.getLine(2).getEndPoint(ENDV).distanceTo(Location2(0, 10)), 0.0, 1e-12);
    poly.setArcGeometry(wider, 5); // no such arc
    EXPECT_EQ(poly.numEdges(), 4);
}

} // namespace
