// Joining lines into polylines and finding neighbours across ends.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "cad/polyLine.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::isConnectedChain;
using poly_test::segment;

// joinWith is told which end of the other line to use and finds by position which end of its own
// line meets it. In these four cases the calling line keeps its direction, and the other line is
// turned when two like ends meet. Example: (1,0) to (0,0), joined at the start of (1,0) to (1,1),
// gives the chain (1,1), (1,0), (0,0).
TEST(LineJoin, TwoFreeLinesBecomeAnOpenPolyline)
{
    struct Case {
        const char* name;
        Location2 a0, a1; // this line
        Location2 b0, b1; // the other line
        int16_t otherEnd;
        Location2 chainStart, chainEnd;
    };
    const Case cases[] = {
        {"this end to other start", {0, 0}, {1, 0}, {1, 0}, {1, 1}, STARTV, {0, 0}, {1, 1}},
        {"this start to other start", {1, 0}, {0, 0}, {1, 0}, {1, 1}, STARTV, {1, 1}, {0, 0}},
        {"this start to other end", {1, 1}, {0, 1}, {0, 0}, {1, 1}, ENDV, {0, 0}, {0, 1}},
        {"this end to other end", {0, 1}, {1, 1}, {0, 0}, {1, 1}, ENDV, {0, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        Line* self = segment(c.a0, c.a1);
        Line* other = segment(c.b0, c.b1);
        std::unique_ptr<polyLine> poly(dynamic_cast<polyLine*>(self->joinWith(*other, c.otherEnd)));
        ASSERT_NE(poly, nullptr) << c.name;
        EXPECT_EQ(poly->numEdges(), 2) << c.name;
        EXPECT_FALSE(poly->isClosed()) << c.name;
        EXPECT_EQ(self->getOwnerPolyLine(), poly.get()) << c.name;
        EXPECT_EQ(other->getOwnerPolyLine(), poly.get()) << c.name;
        EXPECT_TRUE(isConnectedChain(*poly)) << c.name;
        EXPECT_EQ(poly->getFirstLine()->getStart(), c.chainStart) << c.name;
        EXPECT_EQ(poly->getLastLine()->getEndPoint(ENDV), c.chainEnd) << c.name;
    }
}

// Joining with a line that already sits in a chain returns that chain instead of building a new
// one, whichever of the two lines makes the call. The edge count grows from two to five through
// tail, lead and head.
TEST(LineJoin, FreeLineIsAttachedAtTheMatchingEnd)
{
    auto poly = chain({{0, 0}, {1, 0}, {1, 1}}, false);
    Line* first = poly->getFirstLine();
    Line* last = poly->getLastLine();

    Line* tail = segment({0, 1}, {1, 1}); // runs towards the chain's end
    EXPECT_EQ(tail->joinWith(*last, ENDV), poly.get());
    EXPECT_EQ(poly->getLastLine(), tail);
    EXPECT_EQ(tail->getEndPoint(ENDV), Location2(0, 1)) << "reversed to continue the chain";

    Line* head = segment({-1, 0}, {-1, -1});
    // The other way round: the chain's line is joined with the free one.
    Line* lead = segment({-1, -1}, {0, 0});
    EXPECT_EQ(first->joinWith(*lead, ENDV), poly.get());
    EXPECT_EQ(poly->getFirstLine(), lead);
    // Relies on the join before it: lead is now the first edge, so its start at (-1,-1) is the
    // open start of the chain, which head's end reaches.
    EXPECT_EQ(head->joinWith(*lead, STARTV), poly.get());
    EXPECT_EQ(poly->getFirstLine(), head);
    EXPECT_EQ(poly->numEdges(), 5);
    EXPECT_TRUE(isConnectedChain(*poly));
}

// The last point repeats the first, so the ends touch while the chain still counts as open.
// Joining its two end edges sets the closed state and adds no edge, which is why the count stays
// at three.
TEST(LineJoin, MeetingEndsOfOneChainCloseIt)
{
    auto poly = chain({{0, 0}, {1, 0}, {1, 1}, {0, 0}}, false);
    EXPECT_EQ(poly->getFirstLine()->joinWith(*poly->getLastLine(), ENDV), poly.get());
    EXPECT_TRUE(poly->isClosed());
    EXPECT_EQ(poly->numEdges(), 3);
    EXPECT_TRUE(isConnectedChain(*poly));
}

// The chain of the line passed in survives and takes over the edges of the caller's chain, so 2 +
// 2 edges end up in theirs.
TEST(LineJoin, TwoChainsMergeIntoOne)
{
    struct Case {
        const char* name;
        bool joinAtEndOfOther;   // the other chain's last edge (else its first)
        bool thisIsFirstOfChain; // this line is its chain's first edge (else last)
        bool reverseMine;        // this chain runs away from (false) or towards the joint
    };
    const Case cases[] = {
        {"end to start", true, true, false},
        {"end to end", true, false, true},
        {"start to end", false, false, true},
        {"start to start", false, true, false},
    };
    for (const Case& c : cases) {
        // The other chain: (0,0) -> (1,0) -> (2,0).
        auto theirs = chain({{0, 0}, {1, 0}, {2, 0}}, false);
        // This chain leaves the joint point upwards.
        const Location2 joint = c.joinAtEndOfOther ? Location2(2, 0) : Location2(0, 0);
        auto mine = c.reverseMine ? chain({{joint.x, 2}, {joint.x, 1}, joint}, false)
                                  : chain({joint, {joint.x, 1}, {joint.x, 2}}, false);
        Line* self = c.thisIsFirstOfChain ? mine->getFirstLine() : mine->getLastLine();
        Line* other = c.joinAtEndOfOther ? theirs->getLastLine() : theirs->getFirstLine();
        auto* result = dynamic_cast<polyLine*>(self->joinWith(*other, c.joinAtEndOfOther ? ENDV : STARTV));
        // Stops the test before the release below if the merge did not happen, because mine would
        // then still own its chain.
        ASSERT_EQ(result, theirs.get()) << c.name;
        mine.release(); // deleted by the merge
        EXPECT_EQ(result->numEdges(), 4) << c.name;
        EXPECT_TRUE(isConnectedChain(*result)) << c.name;
        EXPECT_EQ(self->getOwnerPolyLine(), result) << c.name;
    }
}

// A refused join is told by the return value: the caller gets the other line back, not a polyline,
// and both lines are left as they were.
TEST(LineJoin, NothingHappensWhenAnEndHasANeighbour)
{
    auto poly = chain({{0, 0}, {1, 0}, {1, 1}}, false);
    Line* free = segment({1, 0}, {3, 3});
    std::unique_ptr<Line> owned(free);
    // The first edge's end point is taken by the second edge.
    // Nothing is joined: the other line is the answer.
    EXPECT_EQ(free->joinWith(*poly->getFirstLine(), ENDV), poly->getFirstLine());
    EXPECT_EQ(poly->getLastLine()->joinWith(*free, STARTV), free);
    EXPECT_EQ(free->getOwnerPolyLine(), nullptr);
    EXPECT_EQ(poly->numEdges(), 2);
    EXPECT_EQ(free->getStart(), Location2(1, 0));
}

// getNeighbourAtEnd returns the adjoining edge and writes into end which end of that neighbour
// touches. The closed chain has three edges, the last running from (1,1) back to (0,0), so the
// search wraps there from first to last and back.
TEST(LineNeighbours, WrapOnlyOnClosedPolylines)
{
    auto open = chain({{0, 0}, {1, 0}, {1, 1}}, false);
    int16_t end = -1;
    EXPECT_EQ(open->getFirstLine()->getNeighbourAtEnd(STARTV, end), nullptr);
    EXPECT_EQ(open->getLastLine()->getNeighbourAtEnd(ENDV, end), nullptr);
    EXPECT_EQ(open->getFirstLine()->getNeighbourAtEnd(ENDV, end), open->getLastLine());
    EXPECT_EQ(end, STARTV);

    auto closed = chain({{0, 0}, {1, 0}, {1, 1}}, true);
    EXPECT_EQ(closed->getFirstLine()->getNeighbourAtEnd(STARTV, end), closed->getLastLine());
    EXPECT_EQ(end, ENDV);
    EXPECT_EQ(closed->getLastLine()->getNeighbourAtEnd(ENDV, end), closed->getFirstLine());
    EXPECT_EQ(end, STARTV);

    Line free(pvector(Location2(0, 0), Location2(1, 0)));
    EXPECT_EQ(free.getNeighbourAtEnd(ENDV, end), nullptr);
}

// Length and direction follow from both ends after a move: (0,0) to (2,2) gives the square root of
// 8, and moving the start to (2,0) then leaves a vertical line of length 2.
TEST(LineEnds, MoveEndPointKeepsTheOtherEnd)
{
    Line line(pvector(Location2(0, 0), Location2(2, 0)));
    line.moveEndPoint(ENDV, {2, 2});
    EXPECT_EQ(line.getStart(), Location2(0, 0));
    EXPECT_NEAR(line.getEndPoint(ENDV).y, 2.0, 1e-12);
    EXPECT_NEAR(line.getLength(), std::sqrt(8.0), 1e-12);
    line.moveEndPoint(STARTV, {2, 0});
    EXPECT_NEAR(line.getEndPoint(ENDV).x, 2.0, 1e-12);
    EXPECT_NEAR(line.getLength(), 2.0, 1e-12);
}
