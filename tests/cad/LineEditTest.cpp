// Splitting, joining and turning lines and polyline edges.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cad/ArcGeometry.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "foundation/Units.h"
#include "model/utility.h"
#include "PictureTestSupport.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::countObjects;
using poly_test::placed;
using poly_test::isConnectedChain;
using poly_test::segment;

namespace {

// Compares addresses over the picture's own slots, so an edge that belongs to a polyline is not
// found, only the polyline itself. The pointer is never dereferenced, which lets a test ask about
// an object it has just deleted.
bool holds(const picture& objects, const lobject* object)
{
    const auto& list = objects.getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        if (list.getAt(i) == object) {
            return true;
        }
    }
    return false;
}

// Looks the object up by address, like holds(), so it can be asked about a polyline that a cut or
// a merge has already destroyed.
bool recorded(const CadChangeList& changes, const lobject* object)
{
    return std::find(changes.begin(), changes.end(), object) != changes.end();
}

// Rotates counter-clockwise by the usual rotation matrix. The length is passed through unchanged
// because a rotation keeps it: (10, 0) turned by 30 degrees gives about (8.66, 5), still 10 long.
Vector2 turned(const Vector2& v, double degrees)
{
    const double a = degrees * M_PI / 180.0;
    return Vector2(v.dx * std::cos(a) - v.dy * std::sin(a), v.dx * std::sin(a) + v.dy * std::cos(a), v.length);
}

} // namespace

// Splitting the first of three edges has to insert the new edge at index 1 and push the old second
// edge to index 2. A half appended at the end instead would leave the right count but break the
// chain.
TEST(LineSplit, AnEdgeGetsItsSecondHalfRightAfterIt)
{
    auto poly = chain({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false);
    Line* first = poly->getFirstLine();
    // Taken before the split, because index 1 names a different edge afterwards; the pointer shows
    // that the old edge moved up and was not replaced.
    Line* second = &poly->getLine(1);
    const Location2 at(3.7, 0);
    Line* half = first->splitLineAt(at);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(poly->numEdges(), 4);
    EXPECT_EQ(&poly->getLine(1), half);
    EXPECT_EQ(&poly->getLine(2), second);
    EXPECT_EQ(half->getOwnerPolyLine(), poly.get());
    // The split point is compared exactly on both halves, since the joint must be one and the same
    // point. The far end gets a tolerance of 1e-12, which leaves room for rounding if it is worked
    // out anew from a direction and a length.
    EXPECT_EQ(first->getEndPoint(ENDV), at);
    EXPECT_EQ(half->getStart(), at);
    EXPECT_NEAR(half->getEndPoint(ENDV).distanceTo(Location2(10, 0)), 0.0, 1e-12);
    EXPECT_TRUE(isConnectedChain(*poly));
}

TEST(LineSplit, AFreeLineAnswersItsSecondHalf)
{
    std::unique_ptr<Line> line(segment({0, 0}, {0, 8}));
    // With no polyline to take in the second half, the caller has to own it, hence the unique_ptr.
    // The line of length 8 split at 2 keeps 2 and hands out 6.
    std::unique_ptr<Line> half(line->splitLineAt({0, 2}));
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->getOwnerPolyLine(), nullptr);
    EXPECT_NEAR(line->getLength(), 2.0, 1e-12);
    EXPECT_NEAR(half->getLength(), 6.0, 1e-12);
    EXPECT_EQ(half->getStart(), Location2(0, 2));
    EXPECT_NEAR(half->getEndPoint(ENDV).distanceTo(Location2(0, 8)), 0.0, 1e-12);
}

TEST(LineJoinInPlan, TwoFreeLinesAreReplacedByTheirPolyline)
{
    // Names the ends that meet, this line's first. Only the other line's end is passed to
    // joinWith(), so this line's own end has to follow from the coordinates. Where two like ends
    // meet, both lines run towards or away from the joint, and one must be reversed to make a
    // chain with a single direction; that is what otherReversed expects.
    struct Case {
        const char* name;
        Location2 a0, a1, b0, b1;
        int16_t otherEnd;
        bool otherReversed;
    };
    const Case cases[] = {
        {"end to start", {0, 0}, {4, 0}, {4, 0}, {4, 3}, STARTV, false},
        {"start to start", {4, 0}, {0, 0}, {4, 0}, {4, 3}, STARTV, true},
        {"end to end", {0, 0}, {4, 0}, {4, 3}, {4, 0}, ENDV, true},
        {"start to end", {4, 0}, {0, 0}, {4, 3}, {4, 0}, ENDV, false},
    };
    for (const Case& c : cases) {
        picture objects;
        Line* self = placed(objects, segment(c.a0, c.a1));
        Line* other = placed(objects, segment(c.b0, c.b1));
        CadChangeList changes;
        // The answer is cast because joinWith() can also return something other than a new
        // polyline, such as the other line itself when the end is already taken.
        auto* poly = dynamic_cast<polyLine*>(self->joinWith(*other, c.otherEnd, nullptr, &changes));
        ASSERT_NE(poly, nullptr) << c.name;
        EXPECT_EQ(countObjects(objects), 1) << c.name;
        EXPECT_TRUE(holds(objects, poly)) << c.name;
        EXPECT_EQ(poly->getPicture(), &objects) << c.name;
        EXPECT_EQ(self->getOwnerPolyLine(), poly) << c.name;
        EXPECT_EQ(other->getOwnerPolyLine(), poly) << c.name;
        // Its edges are in no slot of the picture but share its link.
        EXPECT_FALSE(holds(objects, self)) << c.name;
        EXPECT_FALSE(holds(objects, other)) << c.name;
        EXPECT_EQ(self->getPicture(), &objects) << c.name;
        EXPECT_EQ(other->getPicture(), &objects) << c.name;
        EXPECT_EQ(poly->numEdges(), 2) << c.name;
        EXPECT_TRUE(isConnectedChain(*poly)) << c.name;
        // Only the other line turns round; this line keeps its direction.
        EXPECT_EQ(self->getStart(), c.a0) << c.name;
        // For "end to end" the other line was drawn from (4, 3) to (4, 0). Turned round it starts
        // at (4, 0), its old end, and continues from this line's end.
        EXPECT_EQ(other->getStart(), c.otherReversed ? c.b1 : c.b0) << c.name;
        EXPECT_TRUE(recorded(changes, poly)) << c.name;
        EXPECT_TRUE(recorded(changes, self)) << c.name;
        EXPECT_TRUE(recorded(changes, other)) << c.name;
        // The polyline and its two edges are listed once each; a size above three would mean a
        // duplicate entry.
        EXPECT_EQ(changes.size(), 3u) << c.name;
    }
}

// The line starts at (5, 5), where the polyline ends, so it can be taken in as it stands. The
// polyline on the other side of the call survives and is the answer.
TEST(LineJoinInPlan, AFreeLineLeavesThePlanForThePolyline)
{
    picture objects;
    polyLine* poly = placed(objects, chain({{0, 0}, {5, 0}, {5, 5}}, false).release());
    Line* free = placed(objects, segment({5, 5}, {0, 5}));
    CadChangeList changes;
    EXPECT_EQ(free->joinWith(*poly->getLastLine(), ENDV, nullptr, &changes), poly);
    EXPECT_EQ(countObjects(objects), 1);
    EXPECT_TRUE(holds(objects, poly));
    EXPECT_EQ(poly->numEdges(), 3);
    // The same object becomes the last edge rather than a copy of it, so pointers held to the line
    // remain good after the join.
    EXPECT_EQ(poly->getLastLine(), free);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_TRUE(recorded(changes, poly));
    EXPECT_TRUE(recorded(changes, free));
}

// The call is made on an edge of one polyline and names an edge of another. The named edge's
// polyline absorbs the caller's edges, 2 + 2 = 4, and the caller's polyline disappears, so after
// the call it may only be compared by address.
TEST(LineJoinInPlan, TheMergedPolylineLeavesThePlanAndTheChangeList)
{
    picture objects;
    polyLine* theirs = placed(objects, chain({{0, 0}, {1, 0}, {2, 0}}, false).release());
    polyLine* mine = placed(objects, chain({{2, 0}, {2, 1}, {2, 2}}, false).release());
    // The list starts with the polyline that is about to vanish, to show that joinWith() withdraws
    // such an entry; left in place, it would point to an object that is no longer in the plan.
    CadChangeList changes{mine};
    Line* self = mine->getFirstLine();
    EXPECT_EQ(self->joinWith(*theirs->getLastLine(), ENDV, nullptr, &changes), theirs);
    EXPECT_EQ(countObjects(objects), 1);
    EXPECT_TRUE(holds(objects, theirs));
    EXPECT_FALSE(recorded(changes, mine));
    EXPECT_TRUE(recorded(changes, theirs));
    EXPECT_EQ(theirs->numEdges(), 4);
    EXPECT_TRUE(isConnectedChain(*theirs));
}

// The first edge's end at (1, 0) already leads into the second edge, and a chain has room for two
// edges at a joint. The answer is then the other line itself, so a caller tells this outcome from
// a join by comparing the result, not by testing for null.
TEST(LineJoinInPlan, AnEndWithANeighbourAnswersTheOtherLineAndChangesNothing)
{
    picture objects;
    polyLine* poly = placed(objects, chain({{0, 0}, {1, 0}, {1, 1}}, false).release());
    Line* free = placed(objects, segment({1, 0}, {3, 3}));
    CadChangeList changes;
    EXPECT_EQ(free->joinWith(*poly->getFirstLine(), ENDV, nullptr, &changes), poly->getFirstLine());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(countObjects(objects), 2);
    EXPECT_EQ(free->getPicture(), &objects);
    EXPECT_EQ(poly->numEdges(), 2);
}

// The refusal must leave the line exactly as it was, which is why the first checks compare without
// a tolerance. The same line is then turned with the last argument set to true, which lets the 30
// degree turn through.
TEST(LineRotate, ASteepTurnNeedsForce)
{
    std::unique_ptr<Line> line(segment({0, 0}, {10, 0}));
    EXPECT_FALSE(line->rotateKeepingNeighbours(turned({10, 0}, 30), 2, nullptr, false));
    EXPECT_EQ(line->getStart(), Location2(0, 0));
    EXPECT_EQ(line->getEndPoint(ENDV), Location2(10, 0));

    // Mode 2 turns about the midpoint (5, 0), so the ends go to about (0.67, -2.5) and (9.33,
    // 2.5). The direction's second component becomes sin 30 = 0.5.
    EXPECT_TRUE(line->rotateKeepingNeighbours(turned({10, 0}, 30), 2, nullptr, true));
    EXPECT_NEAR(line->getPosition().distanceTo(Location2(5, 0)), 0.0, 1e-9) << "the midpoint is kept";
    EXPECT_NEAR(line->getLength(), 10.0, 1e-9);
    EXPECT_NEAR(line->getDirection(STARTV).dy, 0.5, 1e-9);
}

// The wanted direction is about (-3.94, -0.69), some 170 degrees away from the line. Turned round
// it is (3.94, 0.69), only 10 degrees off, so no force is needed although a larger turn is refused
// without it.
TEST(LineRotate, ABackwardDirectionIsTurnedRoundAndTheKeptEndStays)
{
    std::unique_ptr<Line> line(segment({0, 0}, {10, 0}));
    // Mode 1 keeps the end.
    EXPECT_TRUE(line->rotateKeepingNeighbours(turned({-4, 0}, 10), 1, nullptr, false));
    // The end (10, 0) stays and the start moves to about (6.06, -0.69). The new length of 4 comes
    // from the vector passed in, not from the old line, which was 10 long.
    EXPECT_NEAR(line->getEndPoint(ENDV).distanceTo(Location2(10, 0)), 0.0, 1e-9);
    EXPECT_NEAR(line->getLength(), 4.0, 1e-9);
    EXPECT_GT(line->getDirection(STARTV).dx, 0.9);
}

// The turned edge may not simply swing free: its ends have to stay on the lines through its
// neighbours, which are lengthened or shortened to meet it. Their outer ends do not move.
TEST(LineRotate, NeighboursFollowTheTurnedEdge)
{
    // A U: up, across, down.
    auto poly = chain({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, false);
    Line* middle = &poly->getLine(1);
    // The new line passes through (5, 10) with a slope of 1 in 10. It meets the left vertical at
    // (0, 9.5) and the right one at (10, 10.5), which gives the height difference of 1 checked
    // below.
    ASSERT_TRUE(middle->rotateKeepingNeighbours(Vector2(10, 1), 2, nullptr, false));
    EXPECT_TRUE(isConnectedChain(*poly));
    // The ends lie on the neighbours' lines, the midpoint stays.
    EXPECT_NEAR(middle->getStart().x, 0.0, 1e-9);
    EXPECT_NEAR(middle->getEndPoint(ENDV).x, 10.0, 1e-9);
    EXPECT_NEAR(middle->getPosition().distanceTo(Location2(5, 10)), 0.0, 1e-9);
    EXPECT_NEAR(middle->getEndPoint(ENDV).y - middle->getStart().y, 1.0, 1e-9);
    EXPECT_EQ(poly->getFirstLine()->getStart(), Location2(0, 0));
    EXPECT_EQ(poly->getLastLine()->getEndPoint(ENDV), Location2(10, 0));
}

// Between converging neighbours a turn can shrink the edge, since its ends slide along their
// lines. The refusal has to report its message once and leave all points untouched.
TEST(LineRotate, ATurnLeavingTheEdgeTooShortIsRefusedWithItsMessage)
{
    // The guard is created before the assignment so that it can take up the global's earlier value
    // and put it back when the test ends; other tests would otherwise run with 1.0.
    testing_support::VariableGuard<double> unit{gRoundUnitsPerInch};
    gRoundUnitsPerInch = 1.0;
    struct Case {
        const char* name;
        bool withPivot;
        int code;
    };
    // The two ways of holding the edge report different codes. About the kept start the 0.9 long
    // edge would shrink to about 0.82, about the pivot to about 0.59.
    const Case cases[] = {
        {"kept start", false, 272011644},
        {"pivot", true, 272011649},
    };
    for (const Case& c : cases) {
        // Neighbours that converge above a short middle edge.
        auto poly = chain({{0, 0}, {4.55, 10}, {5.45, 10}, {10, 0}}, false);
        Line* middle = &poly->getLine(1);
        // The pivot lies 0.4 above the edge, nearer to the point at about (5, 10.99) where the
        // neighbours' lines cross, so the edge through it comes out shorter still.
        const Location2 pivot(5, 10.4);
        // Created anew for each case and before the call, so that the count covers this one
        // refusal only.
        testing_support::ReportWatch watch;
        EXPECT_FALSE(middle->rotateKeepingNeighbours(turned({0.9, 0}, 20), 0, c.withPivot ? &pivot : nullptr, false))
            << c.name;
        EXPECT_EQ(watch.countCode(c.code), 1) << c.name;
        EXPECT_EQ(middle->getStart(), Location2(4.55, 10)) << c.name;
        EXPECT_EQ(middle->getEndPoint(ENDV), Location2(5.45, 10)) << c.name;
        EXPECT_TRUE(isConnectedChain(*poly)) << c.name;
    }
}

// The middle edge is to turn by 15 degrees about its kept start (0, 0), to the very direction the
// last edge already has. Two distinct parallel lines have no crossing, so there is no place for
// the new joint and the turn is refused with the edge unchanged.
TEST(LineRotate, AParallelNeighbourCannotBeMet)
{
    // The last edge runs along the direction the middle edge turns to.
    const Vector2 toward = turned({10, 0}, 15);
    // The last edge starts at (10, 0) and runs along the turned vector, about (9.66, 2.59), so the
    // two directions agree up to rounding.
    auto poly = chain({{0, -10}, {0, 0}, {10, 0}, {10 + toward.dx, toward.dy}}, false);
    Line* middle = &poly->getLine(1);
    testing_support::ReportWatch watch;
    EXPECT_FALSE(middle->rotateKeepingNeighbours(toward, 0, nullptr, false));
    EXPECT_EQ(watch.countCode(272011649), 1);
    EXPECT_EQ(middle->getEndPoint(ENDV), Location2(10, 0));
}

// Cutting three edges after the second leaves 2 + 1. The single edge does not get a polyline of
// its own but returns to the plan as a plain line.
TEST(LineDisconnect, TheMiddleJointOfThreeEdgesLeavesAPolylineAndAPlainLine)
{
    picture objects;
    polyLine* poly = placed(objects, chain({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false).release());
    Line* last = poly->getLastLine();
    CadChangeList changes;
    bool created = false;
    // Null is the answer here although the cut took place, because it stands for a new polyline
    // and none was needed. The created flag tells the caller that something was cut off.
    EXPECT_EQ(poly->getLine(1).disconnectEnd(ENDV, nullptr, &changes, &created), nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(poly->numEdges(), 2);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_EQ(last->getOwnerPolyLine(), nullptr);
    EXPECT_TRUE(holds(objects, last));
    EXPECT_EQ(last->getPicture(), &objects);
    EXPECT_EQ(countObjects(objects), 2);
    EXPECT_TRUE(recorded(changes, last));
    EXPECT_TRUE(recorded(changes, poly));
}

// Four edges cut at the start of the third leave two on each side, so this time a second polyline
// is needed and is the answer. The original object keeps the edges before the cut, and the new one
// begins with the edge the call was made on.
TEST(LineDisconnect, AnOpenPolylineIsCutInTwo)
{
    picture objects;
    polyLine* poly = placed(objects, chain({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, false).release());
    Line* third = &poly->getLine(2);
    CadChangeList changes;
    bool created = false;
    polyLine* piece = third->disconnectEnd(STARTV, nullptr, &changes, &created);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(poly->numEdges(), 2);
    EXPECT_EQ(piece->numEdges(), 2);
    EXPECT_EQ(piece->getFirstLine(), third);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_TRUE(isConnectedChain(*piece));
    EXPECT_EQ(piece->getFirstLine()->getStart(), Location2(2, 0));
    EXPECT_TRUE(holds(objects, piece));
    EXPECT_EQ(countObjects(objects), 2);
    EXPECT_TRUE(recorded(changes, piece));
    EXPECT_TRUE(recorded(changes, poly));
}

// With one edge left on either side neither needs a polyline, so both become free lines and the
// polyline object goes away.
TEST(LineDisconnect, TwoEdgesFallApartIntoTwoLines)
{
    picture objects;
    polyLine* poly = placed(objects, chain({{0, 0}, {3, 0}, {3, 3}}, false).release());
    Line* first = poly->getFirstLine();
    Line* second = poly->getLastLine();
    // Listed beforehand to check that the deletion also takes the polyline out of the change list,
    // where its pointer would otherwise dangle.
    CadChangeList changes{poly};
    bool created = false;
    first->disconnectEnd(ENDV, nullptr, &changes, &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(countObjects(objects), 2);
    EXPECT_TRUE(holds(objects, first));
    EXPECT_TRUE(holds(objects, second));
    EXPECT_EQ(first->getOwnerPolyLine(), nullptr);
    EXPECT_EQ(second->getOwnerPolyLine(), nullptr);
    EXPECT_FALSE(recorded(changes, poly)) << "the emptied polyline was deleted";
}

// A closed chain has no end to cut off, so disconnecting a joint only opens it there. All four
// edges stay in the same object, nothing is created, and the edge list is rotated to begin just
// after the cut.
TEST(LineDisconnect, AClosedPolylineOpensAtTheJoint)
{
    struct Case {
        const char* name;
        int32_t edge;
        int16_t end;
        int32_t firstAfter; // which edge of the square starts the open chain
    };
    // A cut at the start of edge n makes n the first edge, a cut at its end makes it n + 1,
    // counted modulo 4. So the end of edge 1 gives 2, while the end of edge 3 wraps round to 0 and
    // is the same joint as the start of edge 0.
    const Case cases[] = {
        {"closing joint at the first start", 0, STARTV, 0},
        {"closing joint at the last end", 3, ENDV, 0},
        {"second edge's start", 1, STARTV, 1},
        {"second edge's end", 1, ENDV, 2},
    };
    for (const Case& c : cases) {
        auto poly = chain({{0, 0}, {0, 5}, {5, 5}, {5, 0}}, true);
        // A copy of the list from before the cut; the indices in the table refer to this order,
        // which the polyline itself gives up when it opens.
        const std::vector<Line*> edges = poly->getEdges();
        // Starts as true so that the check for false proves the call wrote to it.
        bool created = true;
        EXPECT_EQ(edges[c.edge]->disconnectEnd(c.end, nullptr, nullptr, &created), nullptr) << c.name;
        EXPECT_FALSE(created) << c.name;
        EXPECT_FALSE(poly->isClosed()) << c.name;
        EXPECT_EQ(poly->numEdges(), 4) << c.name;
        EXPECT_EQ(poly->getFirstLine(), edges[c.firstAfter]) << c.name;
        EXPECT_TRUE(isConnectedChain(*poly)) << c.name;
    }
}

// The start of an open chain has nothing attached, so there is no joint to cut. The change list
// must stay empty too, or the caller would treat the polyline as edited.
TEST(LineDisconnect, AnEndWithoutNeighbourChangesNothing)
{
    auto poly = chain({{0, 0}, {1, 0}, {1, 1}}, false);
    CadChangeList changes;
    EXPECT_EQ(poly->getFirstLine()->disconnectEnd(STARTV, nullptr, &changes), nullptr);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(poly->numEdges(), 2);
}

namespace {

// The one polyline among a picture's objects, or null.
polyLine* onlyPolyline(const picture& objects)
{
    polyLine* found = nullptr;
    const auto& list = objects.getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        // The cast also accepts kinds derived from polyLine, and passes over plain lines and arcs.
        if (auto* poly = dynamic_cast<polyLine*>(list.getAt(i))) {
            // Null therefore means either none or more than one; a test that gets null cannot tell
            // the two apart without counting the objects.
            if (found != nullptr) {
                return nullptr;
            }
            found = poly;
        }
    }
    return found;
}

} // namespace

// Without the disconnect flag the two halves have to stay joined, and a free line has nothing to
// hold them. So a polyline takes the line's place in the plan, with the line itself as first edge,
// 4 long, and the new half after it, 6 long.
TEST(LineBreak, AFreeLineBrokenMidwayBecomesATwoEdgePolylineInThePlan)
{
    picture objects;
    Line* line = placed(objects, segment({0, 0}, {10, 0}));
    CadChangeList changes;
    Line* half = line->breakAt(nullptr, {4, 0}, ENDV, false, false, nullptr, &changes);
    ASSERT_NE(half, nullptr);
    ASSERT_EQ(countObjects(objects), 1);
    polyLine* poly = onlyPolyline(objects);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->getPicture(), &objects);
    EXPECT_FALSE(holds(objects, line)) << "the line left the plan for its polyline";
    EXPECT_EQ(line->getPicture(), &objects) << "an edge shares its polyline's picture";
    ASSERT_EQ(poly->numEdges(), 2);
    EXPECT_EQ(poly->getFirstLine(), line);
    EXPECT_EQ(poly->getLastLine(), half);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_EQ(line->getEndPoint(ENDV), Location2(4, 0));
    EXPECT_EQ(half->getStart(), Location2(4, 0));
    EXPECT_NEAR(half->getEndPoint(ENDV).distanceTo(Location2(10, 0)), 0.0, 1e-12);
    // Only the second half carries kNoMerge. The two edges lie on one straight line, so the flag
    // is what marks the joint between them as deliberate.
    EXPECT_NE(half->getLineFlags() & Line::kNoMerge, 0);
    EXPECT_EQ(line->getLineFlags() & Line::kNoMerge, 0);
    EXPECT_EQ(poly->getEndRecord(), nullptr);
    EXPECT_TRUE(recorded(changes, poly));
    EXPECT_TRUE(recorded(changes, half));
}

// A click a little beside a line (the snap grid rounds it off the line)
// breaks the line where it passes the click: the halves meet on the line
// and together are the line drawn, with no kink at the break.
TEST(LineBreak, APointALittleBesideTheLineBreaksItOnTheLine)
{
    struct Case {
        const char* name;
        Line* (*make)();
        Location2 click;
        Location2 onLine;
    };
    // The expected point is the foot of the perpendicular from the click. In the slanted case the
    // line runs along (0.8, 0.6), and the click is 0.3 off (4, 3) along the normal (-0.6, 0.8), at
    // (3.82, 3.24); it has to break at (4, 3), half way.
    const Case cases[] = {
        {"level, above", [] { return segment({0, 0}, {10, 0}); }, {4, 0.4}, {4, 0}},
        {"level, below", [] { return segment({0, 0}, {10, 0}); }, {6.5, -0.3}, {6.5, 0}},
        {"slanted", [] { return segment({0, 0}, {8, 6}); }, {4.0 - 0.3 * 0.6, 3.0 + 0.3 * 0.8}, {4, 3}},
    };
    for (const Case& c : cases) {
        picture objects;
        Line* line = placed(objects, c.make());
        // Start, end and length are noted before the break, because the line object is itself
        // shortened to become the first half.
        const Location2 start = line->getStart();
        const Location2 end = line->getEndPoint(ENDV);
        const double length = line->getLength();
        bool created = false;
        Line* half = line->breakAt(nullptr, c.click, ENDV, false, true, &created);
        ASSERT_NE(half, nullptr) << c.name;
        EXPECT_NEAR(line->getEndPoint(ENDV).distanceTo(c.onLine), 0.0, 1e-9) << c.name;
        EXPECT_NEAR(half->getStart().distanceTo(c.onLine), 0.0, 1e-9) << c.name;
        EXPECT_NEAR(line->getStart().distanceTo(start), 0.0, 1e-12) << c.name;
        EXPECT_NEAR(half->getEndPoint(ENDV).distanceTo(end), 0.0, 1e-9) << c.name;
        EXPECT_NEAR(line->getLength() + half->getLength(), length, 1e-9) << c.name;
    }
}

// An arc broken at a point on it, or a little beside it, becomes two arcs of
// its circle that turn its way, meet where the arc passes the point and
// together are the arc drawn, whether it stays one outline or comes apart.
TEST(LineBreak, AnArcBreaksIntoTwoArcsOfItsCircleThatAddUpToIt)
{
    // The angles are not brought into one turn: their difference is the signed sweep, negative for
    // a clockwise arc. That lets a row cross angle zero, as from 0.5 to -0.7, or pass the half
    // turn, without a special case in the test.
    struct Case {
        const char* name;
        Location2 centre;
        double radius;
        double startAngle;
        double endAngle;
        bool clockwise;
        double fraction; // of the sweep, from the start, where the point lies
        double beside;   // radially outwards from the circle (negative inwards)
    };
    const Case cases[] = {
        {"half circle, counter-clockwise, on it", {0, 0}, 5, 0, M_PI, false, 0.5, 0.0},
        {"half circle, clockwise, on it", {0, 0}, 5, M_PI, 0, true, 0.3, 0.0},
        {"quarter, counter-clockwise, outside", {10, -4}, 12, 0.2, 0.2 + M_PI / 2, false, 0.75, 0.3},
        {"most of a circle, clockwise, inside", {-2, 7}, 3, 2.0, 2.0 - 5.0 * M_PI / 3.0, true, 0.6, -0.2},
        {"across the half turn, counter-clockwise", {1, 1}, 8, 3.0, 4.5, false, 0.4, 0.1},
        {"across angle zero, clockwise", {0, 0}, 20, 0.5, -0.7, true, 0.2, -0.4},
    };
    for (const Case& c : cases) {
        // Each arc is broken both ways because the halves end up in different places, as edges of
        // a new polyline or as objects of their own, while their geometry must be the same.
        for (const bool disconnect : {false, true}) {
            const std::string name = std::string(c.name) + (disconnect ? ", coming apart" : ", one outline");
            picture objects;
            auto* arc = new cirArc(c.centre, c.radius, c.startAngle, c.endAngle, c.clockwise);
            placed(objects, arc);
            const Location2 start = arc->getEndPoint(STARTV);
            const Location2 end = arc->getEndPoint(ENDV);
            const double length = arc->getLength();
            // Follows the signed sweep from the start, so it serves both directions of turning.
            // For the last row it is 0.5 + (0.5 to -0.7, that is -1.2) * 0.2 = 0.26, which leaves
            // the crossing of zero to the second half.
            const double a = c.startAngle + (c.endAngle - c.startAngle) * c.fraction;
            const Location2 onArc(c.centre.x + c.radius * std::cos(a), c.centre.y + c.radius * std::sin(a));
            // Moving the click along the radius keeps its angle, so the expected break point on
            // the circle stays the same. In the third row the click is 12.3 from the centre and
            // the break still falls at 12.
            const double r = c.radius + c.beside;
            const Location2 click(c.centre.x + r * std::cos(a), c.centre.y + r * std::sin(a));

            Line* half = arc->breakAt(nullptr, click, ENDV, false, disconnect);
            ASSERT_NE(half, nullptr) << name;
            const auto* second = dynamic_cast<const cirArc*>(half);
            ASSERT_NE(second, nullptr) << name << ": the second half is an arc";
            // The cast gives both elements one type, const cirArc*; the braced list could not be
            // deduced from a const and a non-const pointer.
            for (const cirArc* piece : {static_cast<const cirArc*>(arc), second}) {
                EXPECT_NEAR(piece->getCenter().distanceTo(c.centre), 0.0, 1e-9) << name;
                EXPECT_NEAR(piece->getRadius(), c.radius, 1e-9) << name;
                EXPECT_EQ(piece->isClockwise(), c.clockwise) << name;
            }
            EXPECT_NEAR(arc->getLength() + second->getLength(), length, 1e-9) << name;
            // Arc length grows evenly with the angle, so a fraction of the sweep is the same
            // fraction of the length: 0.3 of the half circle of radius 5 is 1.5 pi, about 4.71.
            EXPECT_NEAR(arc->getLength(), length * c.fraction, 1e-9) << name;
            EXPECT_NEAR(arc->getEndPoint(STARTV).distanceTo(start), 0.0, 1e-9) << name;
            EXPECT_NEAR(arc->getEndPoint(ENDV).distanceTo(onArc), 0.0, 1e-9) << name;
            EXPECT_NEAR(second->getEndPoint(STARTV).distanceTo(onArc), 0.0, 1e-9) << name;
            EXPECT_NEAR(second->getEndPoint(ENDV).distanceTo(end), 0.0, 1e-9) << name;
            // The chord each half keeps for line code runs between its ends.
            EXPECT_NEAR(arc->getPvector().getEndPoint(ENDV).distanceTo(onArc), 0.0, 1e-9) << name;
            EXPECT_NEAR(second->getPvector().getStart().distanceTo(onArc), 0.0, 1e-9) << name;
        }
    }
}

// An arc edge between two straight edges of a polyline, broken at a point
// on it (the Break command) or split there (the outlines of stairs, roads
// and platforms), leaves a chain that still joins up and keeps its length.
TEST(LineBreak, AnArcEdgeOfAPolylineBreaksOrSplitsOnItsCircle)
{
    // splitLineAt() and breakAt() have to agree on an arc edge, so both run through the same
    // checks, each on a fresh outline.
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "split" : "broken");
        picture objects;
        auto poly = std::make_unique<polyLine>();
        poly->appendEdge(segment({-10, 0}, {-5, 0}));
        poly->appendEdge(poly_test::arc({-5, 0}, {5, 0}, {0, 0}, 0));
        poly->appendEdge(segment({5, 0}, {10, 0}));
        poly->recalculate();
        polyLine* outline = placed(objects, poly.release());
        auto* arc = dynamic_cast<cirArc*>(&outline->getLine(1));
        ASSERT_NE(arc, nullptr);
        const double length = arc->getLength();
        // Makes sure the helper built the half circle of radius 5 that the figures below assume,
        // and stops the test here if it did not.
        ASSERT_NEAR(length, 5 * M_PI, 1e-9);
        // The point at 60 degrees, about (2.5, 4.33). The clockwise arc comes from 180 degrees, so
        // the first part covers 120 degrees, 10 pi / 3 long, and the second the remaining 60, 5 pi
        // / 3 long.
        const Location2 top(5 * std::cos(M_PI / 3), 5 * std::sin(M_PI / 3));

        Line* half = split ? arc->splitLineAt(top) : arc->breakAt(nullptr, top, ENDV, false, false);
        ASSERT_NE(half, nullptr);
        // Run after either operation and before the perimeter is read, so that the total reflects
        // all four edges: 5 + 5 for the straight ones and 5 pi for the two arcs, about 25.71.
        outline->recalculate();
        ASSERT_EQ(outline->numEdges(), 4);
        EXPECT_EQ(&outline->getLine(2), half);
        EXPECT_TRUE(isConnectedChain(*outline));
        const auto* second = dynamic_cast<const cirArc*>(half);
        ASSERT_NE(second, nullptr);
        for (const cirArc* piece : {static_cast<const cirArc*>(arc), second}) {
            EXPECT_NEAR(piece->getCenter().distanceTo(Location2(0, 0)), 0.0, 1e-9);
            EXPECT_NEAR(piece->getRadius(), 5.0, 1e-9);
            EXPECT_TRUE(piece->isClockwise());
        }
        EXPECT_NEAR(arc->getEndPoint(ENDV).distanceTo(top), 0.0, 1e-9);
        EXPECT_NEAR(arc->getLength(), 5 * 2 * M_PI / 3, 1e-9);
        EXPECT_NEAR(arc->getLength() + second->getLength(), length, 1e-9);
        EXPECT_NEAR(outline->getPerimeter(), 10 + length, 1e-9);
    }
}

TEST(LineBreak, PointsThatBreakNothingLeaveTheLineAsItWas)
{
    struct Case {
        const char* name;
        Location2 point;
        bool skipHitTest;
    };
    // The rows past the ends skip the hit test and must still be refused, because the point
    // projects outside the line and would give a half of negative length. The last row misses the
    // end by about 1e-13: it has to count as the end, since an exact comparison would not
    // recognise it.
    const Case cases[] = {
        {"beside the line", {5, 3}, false},
        {"beyond the end", {10.5, 0}, true},
        {"before the start", {-0.5, 0}, true},
        {"the start", {0, 0}, false},
        {"the end", {10, 0}, false},
        {"almost the end", {10 * (1 + 1e-14), 0}, false},
    };
    for (const Case& c : cases) {
        picture objects;
        Line* line = placed(objects, segment({0, 0}, {10, 0}));
        CadChangeList changes;
        // Set to true beforehand, so a refused break must clear it actively.
        bool created = true;
        EXPECT_EQ(line->breakAt(nullptr, c.point, ENDV, c.skipHitTest, false, &created, &changes), nullptr) << c.name;
        EXPECT_FALSE(created) << c.name;
        EXPECT_TRUE(changes.empty()) << c.name;
        EXPECT_EQ(countObjects(objects), 1) << c.name;
        EXPECT_TRUE(holds(objects, line)) << c.name;
        EXPECT_EQ(line->getStart(), Location2(0, 0)) << c.name;
        EXPECT_EQ(line->getEndPoint(ENDV), Location2(10, 0)) << c.name;
    }
}

// Breaking an edge inside a polyline works within that polyline: the plan keeps its single object,
// the half goes in at index 2 and the old last edge moves to index 3.
TEST(LineBreak, AnEdgeGetsItsSecondHalfRightAfterIt)
{
    picture objects;
    polyLine* poly = placed(objects, chain({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false).release());
    Line* middle = &poly->getLine(1);
    Line* last = poly->getLastLine();
    Line* half = middle->breakAt(nullptr, {4, 1}, ENDV, false, false);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(countObjects(objects), 1);
    ASSERT_EQ(poly->numEdges(), 4);
    EXPECT_EQ(&poly->getLine(2), half);
    EXPECT_EQ(&poly->getLine(3), last);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_EQ(half->getStart(), Location2(4, 1));
}

// The break comes first and turns three edges into four, then the cut falls between the two
// halves. That leaves the first edge and the shortened middle in the old polyline, and the new
// half with the last edge in a new one.
TEST(LineBreak, DisconnectingCutsAnOpenPolylineAtTheBreak)
{
    picture objects;
    polyLine* poly = placed(objects, chain({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false).release());
    Line* middle = &poly->getLine(1);
    Line* last = poly->getLastLine();
    CadChangeList changes;
    bool created = false;
    Line* half = middle->breakAt(nullptr, {4, 1}, ENDV, false, true, &created, &changes);
    ASSERT_NE(half, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(countObjects(objects), 2);
    EXPECT_EQ(poly->numEdges(), 2);
    EXPECT_EQ(poly->getLastLine(), middle);
    // The answer is the new edge, not the new polyline, so the polyline is reached through its
    // owner.
    polyLine* piece = half->getOwnerPolyLine();
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(piece, poly);
    EXPECT_TRUE(holds(objects, piece));
    EXPECT_EQ(piece->numEdges(), 2);
    EXPECT_EQ(piece->getFirstLine(), half);
    EXPECT_EQ(piece->getLastLine(), last);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_TRUE(isConnectedChain(*piece));
    EXPECT_EQ(middle->getEndPoint(ENDV), Location2(4, 1));
    EXPECT_EQ(half->getStart(), Location2(4, 1));
    EXPECT_TRUE(recorded(changes, piece));
}

// One edge broken in two and then separated leaves a single edge on each side. Neither keeps a
// polyline, so both go into the plan as plain lines and the polyline is deleted and taken off the
// change list.
TEST(LineBreak, DisconnectingAOneEdgePolylineLeavesTwoFreeLines)
{
    picture objects;
    polyLine* poly = placed(objects, chain({{0, 0}, {6, 0}}, false).release());
    Line* line = poly->getFirstLine();
    CadChangeList changes{poly};
    bool created = false;
    Line* half = line->breakAt(nullptr, {2, 0}, ENDV, false, true, &created, &changes);
    ASSERT_NE(half, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(countObjects(objects), 2);
    EXPECT_TRUE(holds(objects, line));
    EXPECT_TRUE(holds(objects, half));
    EXPECT_EQ(line->getOwnerPolyLine(), nullptr);
    EXPECT_EQ(half->getOwnerPolyLine(), nullptr);
    EXPECT_FALSE(recorded(changes, poly)) << "the emptied polyline was deleted";
}

// The line stays in its slot, shortened to 3, and the other 6 become a new object in the same
// plan.
TEST(LineBreak, DisconnectingAFreeLinePutsTheSecondHalfIntoThePlan)
{
    picture objects;
    Line* line = placed(objects, segment({0, 0}, {0, 9}));
    bool created = true;
    Line* half = line->breakAt(nullptr, {0, 3}, ENDV, false, true, &created);
    ASSERT_NE(half, nullptr);
    // The flag reports false although a line was added, so a caller that wants to know whether the
    // break happened has to look at the returned half.
    EXPECT_FALSE(created);
    EXPECT_EQ(countObjects(objects), 2);
    EXPECT_TRUE(holds(objects, line));
    EXPECT_TRUE(holds(objects, half));
    EXPECT_EQ(half->getPicture(), &objects);
    EXPECT_NEAR(line->getLength(), 3.0, 1e-12);
    EXPECT_NEAR(half->getLength(), 6.0, 1e-12);
}

// The break makes five edges of four and the opening costs none. The chain now starts with the new
// half at (2, 5), runs once round the square and ends with the shortened top at the same point.
TEST(LineBreak, DisconnectingAClosedPolylineOpensItAtTheBreak)
{
    picture objects;
    polyLine* poly = placed(objects, chain({{0, 0}, {0, 5}, {5, 5}, {5, 0}}, true).release());
    Line* top = &poly->getLine(1);
    Line* half = top->breakAt(nullptr, {2, 5}, ENDV, false, true);
    ASSERT_NE(half, nullptr);
    EXPECT_FALSE(poly->isClosed());
    EXPECT_EQ(poly->numEdges(), 5);
    EXPECT_EQ(poly->getFirstLine(), half);
    EXPECT_EQ(poly->getLastLine(), top);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_EQ(countObjects(objects), 1);
}

// This kind of outline may not be opened, so the request to disconnect is met by an edge of no
// length between the two halves: four edges, plus the second half, plus the marker make six. The
// outline stays closed and connected throughout.
TEST(LineBreak, AnOutlineThatMustStayClosedGetsAMarkerEdgeAtTheBreak)
{
    auto poly = chain<polyLineS2>({{0, 0}, {0, 5}, {5, 5}, {5, 0}}, true);
    poly->setPolyType(1);
    // The test depends on this: an outline that may be open would be opened at the break, with no
    // marker.
    ASSERT_FALSE(poly->mayBeOpen());
    Line* top = &poly->getLine(1);
    bool created = true;
    Line* half = top->breakAt(nullptr, {2, 5}, ENDV, false, true, &created);
    ASSERT_NE(half, nullptr);
    EXPECT_FALSE(created);
    EXPECT_TRUE(poly->isClosed());
    ASSERT_EQ(poly->numEdges(), 6);
    Line* marker = &poly->getLine(2);
    EXPECT_EQ(&poly->getLine(3), half);
    EXPECT_EQ(marker->getStart(), Location2(2, 5));
    // The marker has both ends on the break point, so its direction cannot be derived from them
    // and has to be stored with the edge, as the checks below read it.
    EXPECT_EQ(marker->getLength(), 0.0);
    EXPECT_NE(marker->getLineFlags() & Line::kLineFlag2, 0);
    // The top runs +x, so its right normal points down.
    EXPECT_NEAR(marker->getDirection(STARTV).dx, 0.0, 1e-12);
    EXPECT_NEAR(marker->getDirection(STARTV).dy, -1.0, 1e-12);
    EXPECT_TRUE(isConnectedChain(*poly));
}

// A point on an existing joint leaves nothing to break, so all that remains is the disconnect
// request. In both rows the answer is the edge that starts at the joint: edge 2 at (4, 4), and
// edge 1 itself at (4, 0).
TEST(LineBreak, AtAnEndOnlyTheDisconnectFlagCutsTheJoint)
{
    struct Case {
        const char* name;
        Location2 point;
        int16_t end;
        // The answered edge and the freed one are separate columns because they differ at the
        // start: there edge 0 is cut off and becomes free, while edge 1 is returned and stays in
        // the polyline.
        int answered; // index of the original edge answered, -1 for null
        int freed;    // index of the original edge that became a free line
    };
    const Case cases[] = {
        {"end", {4, 4}, ENDV, 2, 2},
        {"start", {4, 0}, STARTV, 1, 0},
    };
    for (const Case& c : cases) {
        picture objects;
        polyLine* poly = placed(objects, chain({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false).release());
        const std::vector<Line*> edges = poly->getEdges();
        bool created = true;
        // Tried first without the disconnect flag on the same polyline. It must change nothing, or
        // the second call would not find its three edges.
        EXPECT_EQ(edges[1]->breakAt(nullptr, c.point, c.end, false, false, &created), nullptr) << c.name;
        EXPECT_FALSE(created) << c.name;
        EXPECT_EQ(poly->numEdges(), 3) << c.name;

        created = false;
        EXPECT_EQ(edges[1]->breakAt(nullptr, c.point, c.end, false, true, &created), edges[c.answered]) << c.name;
        EXPECT_TRUE(created) << c.name;
        EXPECT_EQ(poly->numEdges(), 2) << c.name;
        EXPECT_EQ(edges[c.freed]->getOwnerPolyLine(), nullptr) << c.name;
        EXPECT_TRUE(holds(objects, edges[c.freed])) << c.name;
        EXPECT_EQ(countObjects(objects), 2) << c.name;
        EXPECT_TRUE(isConnectedChain(*poly)) << c.name;
    }
}

// No marker edge is added here, unlike a break inside an edge of the same kind of outline: the
// joint exists already and the count stays at four.
TEST(LineBreak, AtAnEndOfAnOutlineThatMustStayClosedNothingHappens)
{
    auto poly = chain<polyLineS2>({{0, 0}, {0, 5}, {5, 5}, {5, 0}}, true);
    poly->setPolyType(1);
    EXPECT_EQ(poly->getLine(1).breakAt(nullptr, {5, 5}, ENDV, false, true), nullptr);
    EXPECT_TRUE(poly->isClosed());
    EXPECT_EQ(poly->numEdges(), 4);
}

// Cutting edge 1 at both ends leaves edge 0 and edge 1 free and edges 2 and 3 in the polyline, so
// the plan has three objects. The original polyline object stays with the side that still has
// several edges, even though it lost its front.
TEST(LineDisconnect, DisconnectingAllCutsBothEnds)
{
    picture objects;
    polyLine* poly = placed(objects, chain({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, false).release());
    const std::vector<Line*> edges = poly->getEdges();
    CadChangeList changes;
    EXPECT_TRUE(edges[1]->disconnectAll(nullptr, &changes));
    EXPECT_EQ(edges[0]->getOwnerPolyLine(), nullptr);
    EXPECT_EQ(edges[1]->getOwnerPolyLine(), nullptr);
    EXPECT_TRUE(holds(objects, edges[0]));
    EXPECT_TRUE(holds(objects, edges[1]));
    EXPECT_EQ(poly->numEdges(), 2);
    EXPECT_EQ(poly->getFirstLine(), edges[2]);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_EQ(countObjects(objects), 3);
    EXPECT_TRUE(recorded(changes, edges[0]));
    EXPECT_TRUE(recorded(changes, edges[1]));

    // Nothing is left to cut.
    changes.clear();
    // The edge is free by now, so a second call finds no joint at either end; false means that
    // nothing was cut.
    EXPECT_FALSE(edges[1]->disconnectAll(nullptr, &changes));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(countObjects(objects), 3);
}

TEST(LineDisconnect, ResettingTheEndsOfAClosedOutlineEdge)
{
    auto poly = chain({{0, 0}, {0, 5}, {5, 5}, {5, 0}}, true);
    Line* top = &poly->getLine(1);
    // The first cut merely opens the square, with the top as its first edge. The second then takes
    // that one edge off the open chain, leaving three.
    top->resetEnds(nullptr);
    // Opened at the top's start, then its end: the top stands alone.
    EXPECT_EQ(top->getOwnerPolyLine(), nullptr);
    EXPECT_FALSE(poly->isClosed());
    EXPECT_EQ(poly->numEdges(), 3);
    EXPECT_TRUE(isConnectedChain(*poly));
    // There is no picture to take in the freed line and the polyline has given it up, so the test
    // has to delete it.
    delete top;
}

// Each row alters a fresh pair of touching lines through a function and asks once. The question is
// put to this line about the other, and the answer need not be the same the other way round.
TEST(LineCanJoin, TheRulesOfJoinableLines)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; all they change
        // comes in through the two references.
        void (*change)(Line& self, Line& other);
        int16_t which;
        bool joinable;
    };
    const Case cases[] = {
        {"plain lines", [](Line&, Line&) {}, ENDV, true},
        {"plain lines at the start", [](Line&, Line&) {}, STARTV, true},
        {"an end above ENDV", [](Line&, Line&) {}, 2, false},
        {"other layers", [](Line&, Line& other) { other.setLayerId(LayerID(40)); }, ENDV, false},
        {"one layer that is not the default", [](Line& self, Line& other) {
             // Both lines move to the same other layer, which shows that equality decides and not
             // being on the default layer.
             self.setLayerId(LayerID(40));
             other.setLayerId(LayerID(40));
         }, ENDV, true},
        {"only this line an arrow", [](Line& self, Line&) { self.setFlags(uint8_t(self.getFlags() | CADObject::kHasArrows)); },
         ENDV, false},
        {"only the other an arrow", [](Line&, Line& other) { other.setFlags(uint8_t(other.getFlags() | CADObject::kHasArrows)); },
         ENDV, false},
        {"both arrows", [](Line& self, Line& other) {
             // The new bit is added to those already set. The cast is needed because the OR is
             // done in int while setFlags() is given a uint8_t. Arrows on both sides join, arrows
             // on only one do not.
             self.setFlags(uint8_t(self.getFlags() | CADObject::kHasArrows));
             other.setFlags(uint8_t(other.getFlags() | CADObject::kHasArrows));
         }, ENDV, true},
        {"this a joist direction line", [](Line& self, Line&) {
             self.setFlags(uint8_t(self.getFlags() | CADObject::kJoistDirectionLine));
         }, ENDV, false},
        {"the other a joist direction line", [](Line&, Line& other) {
             // Here the rule is one-sided: the same flag on this line forbids the join, on the
             // other line it does not. Swapping caller and argument can therefore change the
             // result.
             other.setFlags(uint8_t(other.getFlags() | CADObject::kJoistDirectionLine));
         }, ENDV, true},
        {"an edge record on one", [](Line& self, Line&) { self.setUtility(utility::makeOfType(utility::kLineBox)); },
         ENDV, false},
        {"edge records of two types", [](Line& self, Line& other) {
             // Records on both lines are not enough, their types must agree as well; a record on
             // just one line is refused in the row before.
             self.setUtility(utility::makeOfType(utility::kLineBox));
             other.setUtility(utility::makeOfType(utility::kLandingEdge));
         }, ENDV, false},
        {"edge records of one type", [](Line& self, Line& other) {
             self.setUtility(utility::makeOfType(utility::kLineBox));
             other.setUtility(utility::makeOfType(utility::kLineBox));
         }, ENDV, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Line> self(segment({0, 0}, {4, 0}));
        std::unique_ptr<Line> other(segment({4, 0}, {4, 4}));
        c.change(*self, *other);
        EXPECT_EQ(self->canJoinWith(*other, c.which), c.joinable) << c.name;
    }
}

namespace {

// A polyline kind of its own that does not copy itself.
class UncopiedPolyLine : public polyLine {
};

} // namespace

// The cut at the end of edge 1 would leave two edges on each side and so needs a second polyline
// of the same kind, which comes from a copy. When none can be made, the cut must be given up
// before any edge has been moved.
TEST(LineDisconnect, AKindThatCannotBeCopiedIsNotCutInTwo)
{
    auto poly = chain<UncopiedPolyLine>({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, false);
    // The subclass adds nothing, yet clone() answers null for it; without this the test would not
    // reach the refusal at all.
    ASSERT_EQ(poly->clone(), nullptr);
    bool created = true;
    EXPECT_EQ(poly->getLine(1).disconnectEnd(ENDV, nullptr, nullptr, &created), nullptr);
    EXPECT_FALSE(created);
    EXPECT_EQ(poly->numEdges(), 4);
    EXPECT_TRUE(isConnectedChain(*poly));
}

// Deleting an edge directly must do the work of two cuts before the object goes, so that no
// polyline keeps a pointer to it and the rest stays usable.
TEST(LineDelete, DeletingAnEdgeCutsItFromBothNeighbours)
{
    struct Case {
        const char* name;
        std::initializer_list<Location2> points;
        bool closed;
        int32_t deleted;
        int objectsAfter;      // objects left in the plan
        int32_t polyEdgesAfter; // edges of the polyline left, 0 when none is
    };
    // The rest follows the rule for cuts: a side with one edge becomes a free line, a side with
    // more stays a polyline. In the second row edge 0 goes free and edges 2 and 3 remain together,
    // two objects in all. The closed square opens into one chain of three.
    const Case cases[] = {
        {"middle of three", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false, 1, 2, 0},
        {"second of four", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, false, 1, 2, 2},
        {"first of three", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false, 0, 1, 2},
        {"edge of a closed square", {{0, 0}, {0, 5}, {5, 5}, {5, 0}}, true, 1, 1, 3},
    };
    for (const Case& c : cases) {
        picture objects;
        polyLine* poly = placed(objects, chain(c.points, c.closed).release());
        const std::vector<Line*> edges = poly->getEdges();
        Line* doomed = edges[size_t(c.deleted)];
        delete doomed;
        EXPECT_EQ(countObjects(objects), c.objectsAfter) << c.name;
        EXPECT_FALSE(holds(objects, doomed)) << c.name;
        // The polyline is looked up in the plan again, since the pointer from before the deletion
        // may be dead: in the first row both remaining edges are free and no polyline is left.
        polyLine* left = onlyPolyline(objects);
        if (c.polyEdgesAfter == 0) {
            EXPECT_EQ(left, nullptr) << c.name;
        } else {
            ASSERT_NE(left, nullptr) << c.name;
            EXPECT_EQ(left->numEdges(), c.polyEdgesAfter) << c.name;
            EXPECT_FALSE(left->isClosed()) << c.name;
            EXPECT_TRUE(isConnectedChain(*left)) << c.name;
        }
        // Every other edge is either in the polyline left or free in the plan.
        for (size_t i = 0; i < edges.size(); ++i) {
            // The deleted edge has to be skipped by address before anything is called on it.
            if (edges[i] == doomed) {
                continue;
            }
            const polyLine* owner = edges[i]->getOwnerPolyLine();
            EXPECT_TRUE(owner != nullptr ? owner == left : holds(objects, edges[i])) << c.name << " edge " << i;
        }
    }
}

// A straight edge cannot turn into an arc in place, as the arc is of another class. The new object
// therefore has to take over the slot in the polyline, the owner, the tag and the flags.
TEST(LineCurve, AnEdgeBecomesAnArcInItsPlace)
{
    auto poly = chain({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false);
    Line* holder = &poly->getLine(1);
    // A tag and a flag are set beforehand to show that they are carried over to the new edge.
    holder->setTag(7);
    holder->setLineFlags(Line::kNoMerge);
    ArcGeometry arc;
    arc.center = Location2(4, 2);
    arc.radius = 2;
    arc.direction = 1;
    // With centre (4, 2) and radius 2, the angles from -90 to 90 degrees give the ends (4, 0) and
    // (4, 4), exactly those of the edge replaced, so the chain stays connected.
    arc.setAngles(-M_PI / 2, M_PI / 2);
    // The pointer passed in is updated to the new arc, so the caller does not go on using the line
    // that was replaced.
    Line* curved = Line::curveEdgeAtEnd(holder, arc);
    ASSERT_NE(curved, nullptr);
    EXPECT_EQ(holder, curved);
    ASSERT_NE(dynamic_cast<cirArc*>(curved), nullptr);
    EXPECT_EQ(poly->numEdges(), 3);
    EXPECT_EQ(&poly->getLine(1), curved);
    EXPECT_EQ(curved->getOwnerPolyLine(), poly.get());
    EXPECT_EQ(curved->getTag(), 7);
    EXPECT_NE(curved->getLineFlags() & Line::kNoMerge, 0);
    EXPECT_NEAR(curved->getStart().distanceTo(Location2(4, 0)), 0.0, 1e-9);
    EXPECT_NEAR(curved->getEndPoint(ENDV).distanceTo(Location2(4, 4)), 0.0, 1e-9);
    EXPECT_NEAR(curved->getRadius(), 2.0, 1e-12);
    EXPECT_TRUE(isConnectedChain(*poly));
}

TEST(LineCurve, AFreeLineIsReplacedInItsHolder)
{
    Line* holder = segment({0, 0}, {2, 0});
    ArcGeometry arc;
    arc.center = Location2(1, 0);
    arc.radius = 1;
    arc.direction = 0;
    arc.setAngles(M_PI, 0);
    // The unique_ptr takes the arc only. The holder now points to the same arc, so deleting
    // through it as well would free the object twice.
    std::unique_ptr<Line> curved(Line::curveEdgeAtEnd(holder, arc));
    ASSERT_NE(dynamic_cast<cirArc*>(curved.get()), nullptr);
    EXPECT_EQ(holder, curved.get());
    EXPECT_EQ(curved->getOwnerPolyLine(), nullptr);
    EXPECT_NEAR(curved->getStart().distanceTo(Location2(0, 0)), 0.0, 1e-9);
    EXPECT_NEAR(curved->getEndPoint(ENDV).distanceTo(Location2(2, 0)), 0.0, 1e-9);
}

// The arc leaves (0, 0) along the line's direction, so its centre lies straight above at (0, 10),
// and with radius 10 it reaches (10, 10) after a quarter turn.
TEST(LineEndEdge, TheTangentModeAnswersANewEdgeAndKeepsTheLine)
{
    std::unique_ptr<Line> line(segment({0, 0}, {10, 0}));
    // In this mode the answer is a new object, separate from the line, and belongs to the caller.
    std::unique_ptr<lobject> answer(line->endEdgeOperation(0, ENDV, {10, 10}, Line::kTangentEdgeMode));
    auto* arc = dynamic_cast<cirArc*>(answer.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->getCenter().distanceTo(Location2(0, 10)), 0.0, 1e-9);
    EXPECT_NEAR(arc->getStart().distanceTo(Location2(0, 0)), 0.0, 1e-9);
    EXPECT_NEAR(arc->getEndPoint(ENDV).distanceTo(Location2(10, 10)), 0.0, 1e-9);
    EXPECT_EQ(line->getEndPoint(ENDV), Location2(10, 0)) << "the line stays for the caller";
}

TEST(LineEndEdge, OtherModesMoveTheEnd)
{
    std::unique_ptr<Line> line(segment({0, 0}, {10, 0}));
    // Here the answer is the line itself, so it must not be put into a second owner; what the
    // caller may do with the result depends on the mode.
    EXPECT_EQ(line->endEdgeOperation(0, ENDV, {12, 3}, 0), line.get());
    EXPECT_EQ(line->getStart(), Location2(0, 0));
    EXPECT_NEAR(line->getEndPoint(ENDV).distanceTo(Location2(12, 3)), 0.0, 1e-12);
}

// The polyline replaces its last edge by the tangent arc from (0, 0) to (10, 10), so the count
// stays at two. The pointer to the old edge is used for comparison only, as that edge is no longer
// part of the polyline.
TEST(LineEndEdge, APolylineTakesTheTangentEdgeInPlaceOfItsLastEdge)
{
    auto poly = chain({{0, -5}, {0, 0}, {10, 0}}, false);
    Line* old = poly->getLastLine();
    poly->endEdgeOperation(0, 1, {10, 10}, Line::kTangentEdgeMode);
    ASSERT_EQ(poly->numEdges(), 2);
    Line* last = poly->getLastLine();
    EXPECT_NE(last, old);
    ASSERT_NE(dynamic_cast<cirArc*>(last), nullptr);
    EXPECT_NEAR(last->getEndPoint(ENDV).distanceTo(Location2(10, 10)), 0.0, 1e-9);
    EXPECT_TRUE(isConnectedChain(*poly));
}

TEST(LineOffsetOrExtend, SidesTwoAndThreeLengthenTheLine)
{
    struct Case {
        int16_t side;
        double distance;
        Location2 start, end;
        int16_t answer;
    };
    // Side 2 moves the start backwards and side 3 the end forwards, along the line. A negative
    // distance shortens it: -4 at the end takes 10 down to 6. An answer of -1 goes with an
    // unchanged line.
    const Case cases[] = {
        {2, 3, {-3, 0}, {10, 0}, 0},
        {3, 3, {0, 0}, {13, 0}, 0},
        {3, -4, {0, 0}, {6, 0}, 0},
        {0, 3, {0, 0}, {10, 0}, -1}, // a free line has no edge to move
        {4, 3, {0, 0}, {10, 0}, -1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Line> line(segment({0, 0}, {10, 0}));
        EXPECT_EQ(line->offsetOrExtend(c.side, c.distance), c.answer) << c.side;
        EXPECT_NEAR(line->getStart().distanceTo(c.start), 0.0, 1e-12) << c.side;
        EXPECT_NEAR(line->getEndPoint(ENDV).distanceTo(c.end), 0.0, 1e-12) << c.side;
    }
}

TEST(LineOffsetOrExtend, SidesZeroAndOneMoveThatEdgeOfThePolyline)
{
    // A U: up, across, down; the top's right normal points down.
    auto poly = chain({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, false);
    // The call is made on the first edge, yet the top is what moves, by 2 along its right normal
    // from height 10 to 8. Its ends stay on the two verticals, which are shortened to follow it.
    EXPECT_EQ(poly->getFirstLine()->offsetOrExtend(1, 2), polyLine::kEdgeMoved);
    const Line& top = poly->getLine(1);
    EXPECT_NEAR(top.getStart().distanceTo(Location2(0, 8)), 0.0, 1e-9);
    EXPECT_NEAR(top.getEndPoint(ENDV).distanceTo(Location2(10, 8)), 0.0, 1e-9);
    EXPECT_TRUE(isConnectedChain(*poly));
}

TEST(LineUpdate, AnEdgeUpdatesItsPolylineWithoutLosingEdges)
{
    // The repeated point (5, 0) makes an edge of no length between two real ones. The reference
    // shows that updating the polyline itself removes it, which gives the contrast to the update
    // through an edge.
    auto reference = chain({{0, 0}, {5, 0}, {5, 0}, {5, 5}}, false);
    reference->update(0);
    ASSERT_EQ(reference->numEdges(), 2) << "the polyline's own update drops the empty edge";

    auto poly = chain({{0, 0}, {5, 0}, {5, 0}, {5, 5}}, false);
    Line* last = poly->getLastLine();
    last->setLineFlags(Line::kLineFlag2);
    // Updated through one of its edges, the polyline keeps all three, the empty one included. The
    // pointer to the last edge, taken before, is used again below and relies on that.
    poly->getFirstLine()->update(0);
    ASSERT_EQ(poly->numEdges(), 3);
    // The first two edges end up without kLineFlag1, while the flag the last edge had before the
    // update is still there, alone.
    EXPECT_EQ(poly->getFirstLine()->getLineFlags() & Line::kLineFlag1, 0);
    EXPECT_EQ(poly->getLine(1).getLineFlags() & Line::kLineFlag1, 0);
    EXPECT_EQ(last->getLineFlags(), Line::kLineFlag2) << "an earlier mark stays";
    EXPECT_TRUE(isConnectedChain(*poly));
}

// Both ends overshoot a little, to (10.03, 0) and (10, 0.04). Each is moved to the crossing (10,
// 0) before joining, since a chain needs one exact joint. As two ends meet, the other line is then
// turned round and starts there.
TEST(LineJoinTouching, EndsThatNearlyMeetJoinAtTheirCrossing)
{
    picture objects;
    Line* self = placed(objects, segment({0, 0}, {10.03, 0}));
    Line* other = placed(objects, segment({10, -5}, {10, 0.04}));
    CadChangeList changes;
    CADObject* after = nullptr;
    EXPECT_EQ(self->joinTouching(*other, ENDV, ENDV, false, nullptr, &changes, &after), Line::kJoinAtCrossing);
    auto* poly = dynamic_cast<polyLine*>(after);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(countObjects(objects), 1);
    EXPECT_TRUE(holds(objects, poly));
    ASSERT_EQ(poly->numEdges(), 2);
    EXPECT_EQ(poly->getFirstLine(), self);
    EXPECT_NEAR(self->getEndPoint(ENDV).distanceTo(Location2(10, 0)), 0.0, 1e-12);
    EXPECT_NEAR(other->getStart().distanceTo(Location2(10, 0)), 0.0, 1e-12);
    EXPECT_NEAR(other->getEndPoint(ENDV).distanceTo(Location2(10, -5)), 0.0, 1e-12);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_TRUE(recorded(changes, poly));
}

TEST(LineJoinTouching, AJointTooFarAwayJoinsNothing)
{
    struct Case {
        const char* name;
        Location2 a0, a1, b0, b1;
    };
    // Two limits apply and each row breaks one. In the first the crossing is 2.5 from the line's
    // end, past the reach of 2. In the second it is only 0.6 away, within reach, but the line is 1
    // long and half of that is 0.5.
    const Case cases[] = {
        // Twice the pick tolerance (1 without a view) is the reach.
        {"beyond the join distance", {0, 0}, {10, 0}, {12.5, -5}, {12.5, 0.5}},
        {"beyond half the line", {0, 0}, {1, 0}, {1.6, -5}, {1.6, 0.5}},
    };
    for (const Case& c : cases) {
        picture objects;
        Line* self = placed(objects, segment(c.a0, c.a1));
        Line* other = placed(objects, segment(c.b0, c.b1));
        CadChangeList changes;
        EXPECT_EQ(self->joinTouching(*other, ENDV, ENDV, false, nullptr, &changes), Line::kJoinedNothing) << c.name;
        EXPECT_EQ(countObjects(objects), 2) << c.name;
        EXPECT_EQ(self->getOwnerPolyLine(), nullptr) << c.name;
        EXPECT_EQ(self->getEndPoint(ENDV), c.a1) << c.name;
        EXPECT_EQ(other->getEndPoint(ENDV), c.b1) << c.name;
        EXPECT_TRUE(changes.empty()) << c.name;
    }
}

// Parallel lines have no crossing to join at. As this line carries on from the other's end, the
// other is lengthened from 10 to 15 and this one is deleted, so no joint remains.
TEST(LineJoinTouching, AParallelContinuationIsTakenIntoTheOtherLine)
{
    picture objects;
    Line* other = placed(objects, segment({0, 0}, {10, 0}));
    Line* self = placed(objects, segment({10, 0}, {15, 0}));
    CadChangeList changes;
    CADObject* after = nullptr;
    EXPECT_EQ(self->joinTouching(*other, STARTV, ENDV, false, nullptr, &changes, &after), Line::kJoinMergedIntoOther);
    // self is gone.
    EXPECT_EQ(after, other);
    EXPECT_EQ(countObjects(objects), 1);
    EXPECT_TRUE(holds(objects, other));
    EXPECT_EQ(other->getStart(), Location2(0, 0));
    EXPECT_NEAR(other->getEndPoint(ENDV).distanceTo(Location2(15, 0)), 0.0, 1e-12);
    EXPECT_TRUE(recorded(changes, other));
    EXPECT_EQ(changes.size(), 1u);
}

// A line that runs back over the other from their common end is removed only if the caller allows
// it and it covers the other fully. In that case both lines go and the plan is empty.
TEST(LineJoinTouching, ALineRunningBackOverTheOtherIsRemovedOnlyWhenRetracing)
{
    struct Case {
        const char* name;
        Location2 back; // where the line running back ends
        bool retrace;
        int16_t answer;
    };
    // From (10, 0) back to (4, 0) covers 6 of 10, too little. Back to (-0.5, 0) covers all 10 and
    // a bit more, and then only the retrace flag decides.
    const Case cases[] = {
        {"without retracing", {-0.5, 0}, false, Line::kJoinedNothing},
        {"shorter than the other", {4, 0}, true, Line::kJoinedNothing},
        {"covering the other", {-0.5, 0}, true, Line::kJoinRetraced},
    };
    for (const Case& c : cases) {
        picture objects;
        Line* other = placed(objects, segment({0, 0}, {10, 0}));
        Line* self = placed(objects, segment({10, 0}, c.back));
        // The line is listed beforehand, and after starts out pointing to it, to show that a
        // removal clears both; either would otherwise be left with a deleted object.
        CadChangeList changes{self};
        CADObject* after = self;
        EXPECT_EQ(self->joinTouching(*other, STARTV, ENDV, c.retrace, nullptr, &changes, &after), c.answer) << c.name;
        if (c.answer == Line::kJoinRetraced) {
            EXPECT_EQ(countObjects(objects), 0) << c.name;
            EXPECT_EQ(after, nullptr) << c.name;
            EXPECT_TRUE(changes.empty()) << c.name;
        } else {
            EXPECT_EQ(countObjects(objects), 2) << c.name;
            EXPECT_EQ(after, self) << c.name;
            EXPECT_EQ(self->getEndPoint(ENDV), c.back) << c.name;
        }
    }
}

// Here the call has to find its partner in the plan. The other line's start is about 0.22 from
// this line's end, while the far one is 20 away and must be left alone in both cases.
TEST(LineJoinAtEnd, TheNearestJoinableLineOfThePlanIsJoined)
{
    struct Case {
        const char* name;
        bool sameLayer;
    };
    const Case cases[] = {
        {"same layer", true},
        {"another layer", false},
    };
    for (const Case& c : cases) {
        picture objects;
        Line* self = placed(objects, segment({0, 0}, {10.1, 0}));
        Line* other = placed(objects, segment({10, -0.2}, {10, 8}));
        Line* far = placed(objects, segment({30, 0}, {40, 0}));
        LayerID layer;
        self->getLayerId(layer);
        // The second case puts the candidate 40 ids away from this line's layer, so the two differ
        // whatever layer new lines get. The line is near enough but not joinable.
        other->setLayerId(c.sameLayer ? layer : LayerID(layer.value() + 40));
        CadChangeList changes;
        int16_t outcome = -1;
        // The answer is the object that now holds the line: the new polyline after a join, the
        // line itself when nothing was joined.
        CADObject* after = self->joinAtEnd(nullptr, nullptr, ENDV, &outcome, &changes);
        EXPECT_TRUE(holds(objects, far)) << c.name;
        if (c.sameLayer) {
            EXPECT_EQ(outcome, Line::kJoinAtCrossing) << c.name;
            auto* poly = dynamic_cast<polyLine*>(after);
            ASSERT_NE(poly, nullptr) << c.name;
            // The polyline made of the two lines, and the far line.
            EXPECT_EQ(countObjects(objects), 2) << c.name;
            EXPECT_EQ(other->getOwnerPolyLine(), poly) << c.name;
            EXPECT_NEAR(self->getEndPoint(ENDV).distanceTo(Location2(10, 0)), 0.0, 1e-12) << c.name;
            EXPECT_NEAR(other->getStart().distanceTo(Location2(10, 0)), 0.0, 1e-12) << c.name;
            EXPECT_TRUE(isConnectedChain(*poly)) << c.name;
        } else {
            EXPECT_EQ(outcome, Line::kJoinedNothing) << c.name;
            EXPECT_EQ(after, self) << c.name;
            EXPECT_EQ(countObjects(objects), 3) << c.name;
            EXPECT_EQ(self->getEndPoint(ENDV), Location2(10.1, 0)) << c.name;
        }
    }
}

// Two reasons for not searching at all: a line in no picture has no candidates, and an end with a
// neighbour is already taken, even if another line starts right there. For an edge the answer is
// its polyline and not the edge.
TEST(LineJoinAtEnd, ALineOutsideAPlanOrWithANeighbourJoinsNothing)
{
    std::unique_ptr<Line> loose(segment({0, 0}, {10, 0}));
    int16_t outcome = -1;
    EXPECT_EQ(loose->joinAtEnd(nullptr, nullptr, ENDV, &outcome, nullptr), loose.get());
    EXPECT_EQ(outcome, Line::kJoinedNothing);

    picture objects;
    polyLine* poly = placed(objects, chain({{0, 0}, {5, 0}, {5, 5}}, false).release());
    placed(objects, segment({5, 0}, {9, -3}));
    EXPECT_EQ(poly->getFirstLine()->joinAtEnd(nullptr, nullptr, ENDV, &outcome, nullptr), poly);
    EXPECT_EQ(outcome, Line::kJoinedNothing);
    EXPECT_EQ(countObjects(objects), 2);
}

// The top's start meets the left line's end, and its own end meets the right line's start. The
// first join puts the top into a polyline, so the second has to work from an edge, and it must
// extend that polyline to three edges, not start another.
TEST(LineAutoJoin, ALineDrawnAcrossAUJoinsBothEnds)
{
    picture objects;
    Line* left = placed(objects, segment({0, 0}, {0, 10}));
    Line* right = placed(objects, segment({10, 10}, {10, 0}));
    Line* top = placed(objects, segment({0, 10}, {10, 10}));
    CadChangeList changes;
    CADObject* after = nullptr;
    EXPECT_TRUE(top->autoJoinEnds(nullptr, &changes, &after));
    auto* poly = dynamic_cast<polyLine*>(after);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(countObjects(objects), 1);
    EXPECT_TRUE(holds(objects, poly));
    EXPECT_EQ(poly->numEdges(), 3);
    EXPECT_EQ(left->getOwnerPolyLine(), poly);
    EXPECT_EQ(right->getOwnerPolyLine(), poly);
    EXPECT_TRUE(isConnectedChain(*poly));
    ASSERT_FALSE(changes.empty());
    // The line the call was made on closes the list, so a caller can find it at the back whatever
    // the joins added before it.
    EXPECT_EQ(changes.back(), top);
    EXPECT_TRUE(recorded(changes, poly));
}

// The nearest end is 10 away, out of reach. False comes with the line itself as the object
// afterwards and an untouched change list.
TEST(LineAutoJoin, ALineWithNothingNearStandsAlone)
{
    picture objects;
    Line* line = placed(objects, segment({0, 0}, {10, 0}));
    placed(objects, segment({20, 0}, {30, 0}));
    CadChangeList changes;
    CADObject* after = nullptr;
    EXPECT_FALSE(line->autoJoinEnds(nullptr, &changes, &after));
    EXPECT_EQ(after, line);
    EXPECT_EQ(countObjects(objects), 2);
    EXPECT_TRUE(changes.empty());
}

// Only the two free ends of the chain can join. The end at (10, 10) takes in the line that starts
// there, while nothing is near the start at (0, 0). The polyline object itself is kept, so the
// caller's pointer stays good.
TEST(PolyLineAutoJoin, TheFreeEndsOfAPolylineJoinTouchingLines)
{
    picture objects;
    polyLine* poly = placed(objects, chain({{0, 0}, {0, 10}, {10, 10}}, false).release());
    Line* down = placed(objects, segment({10, 10}, {10, 0}));
    Line* away = placed(objects, segment({-30, 0}, {-20, 0}));
    CadChangeList changes;
    EXPECT_TRUE(poly->autoJoinEnds(nullptr, &changes));
    EXPECT_EQ(countObjects(objects), 2);
    EXPECT_TRUE(holds(objects, away));
    EXPECT_EQ(down->getOwnerPolyLine(), poly);
    EXPECT_EQ(poly->numEdges(), 3);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_TRUE(recorded(changes, poly));
}

TEST(PolyLineAutoJoin, APolylineWithNothingNearJoinsNothing)
{
    picture objects;
    polyLine* poly = placed(objects, chain({{0, 0}, {0, 10}, {10, 10}}, false).release());
    placed(objects, segment({30, 0}, {40, 0}));
    CadChangeList changes;
    EXPECT_FALSE(poly->autoJoinEnds(nullptr, &changes));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(poly->numEdges(), 2);
    EXPECT_EQ(countObjects(objects), 2);
}

// A polyline that is already in the change list when the call starts counts as changed, so true
// comes back although nothing was joined. A caller who wants both ends tried has to pass a list
// without it; with an empty list the same layout does join.
TEST(PolyLineAutoJoin, AListedPolylineStopsAfterItsFirstEdge)
{
    picture objects;
    polyLine* poly = placed(objects, chain({{0, 0}, {0, 10}, {10, 10}}, false).release());
    Line* down = placed(objects, segment({10, 10}, {10, 0}));
    CadChangeList changes{poly};
    // The first edge has nothing to join; the last one is never reached.
    EXPECT_TRUE(poly->autoJoinEnds(nullptr, &changes));
    EXPECT_EQ(down->getOwnerPolyLine(), nullptr);
    EXPECT_EQ(poly->numEdges(), 2);
}
