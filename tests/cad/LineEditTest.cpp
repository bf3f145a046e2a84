// Splitting, joining and turning lines and polyline edges.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "foundation/Units.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::isConnectedChain;
using poly_test::segment;

namespace {

// Puts a free object into a picture as a plan does.
template <class T>
T* placed(picture& objects, T* object)
{
    objects.addObject(object, -1, 0);
    object->setOwner(&objects, false);
    return object;
}

int countObjects(const picture& objects)
{
    int n = 0;
    const auto& list = objects.getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        n += list.getAt(i) != nullptr ? 1 : 0;
    }
    return n;
}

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

bool recorded(const CadChangeList& changes, const lobject* object)
{
    return std::find(changes.begin(), changes.end(), object) != changes.end();
}

Vector2 turned(const Vector2& v, double degrees)
{
    const double a = degrees * M_PI / 180.0;
    return Vector2(v.dx * std::cos(a) - v.dy * std::sin(a), v.dx * std::sin(a) + v.dy * std::cos(a), v.length);
}

} // namespace

TEST(LineSplit, AnEdgeGetsItsSecondHalfRightAfterIt)
{
    auto poly = chain({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false);
    Line* first = poly->getFirstLine();
    Line* second = &poly->getLine(1);
    const Location2 at(3.7, 0);
    Line* half = first->splitLineAt(at);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(poly->numEdges(), 4);
    EXPECT_EQ(&poly->getLine(1), half);
    EXPECT_EQ(&poly->getLine(2), second);
    EXPECT_EQ(half->getOwnerPolyLine(), poly.get());
    EXPECT_EQ(first->getEndPoint(ENDV), at);
    EXPECT_EQ(half->getStart(), at);
    EXPECT_NEAR(half->getEndPoint(ENDV).distanceTo(Location2(10, 0)), 0.0, 1e-12);
    EXPECT_TRUE(isConnectedChain(*poly));
}

TEST(LineSplit, AFreeLineAnswersItsSecondHalf)
{
    std::unique_ptr<Line> line(segment({0, 0}, {0, 8}));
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
        auto* poly = dynamic_cast<polyLine*>(self->joinWith(*other, c.otherEnd, nullptr, &changes));
        ASSERT_NE(poly, nullptr) << c.name;
        EXPECT_EQ(countObjects(objects), 1) << c.name;
        EXPECT_TRUE(holds(objects, poly)) << c.name;
        EXPECT_EQ(poly->getPicture(), &objects) << c.name;
        EXPECT_EQ(self->getOwnerPolyLine(), poly) << c.name;
        EXPECT_EQ(other->getOwnerPolyLine(), poly) << c.name;
        EXPECT_EQ(self->getPicture(), nullptr) << c.name;
        EXPECT_EQ(poly->numEdges(), 2) << c.name;
        EXPECT_TRUE(isConnectedChain(*poly)) << c.name;
        // Only the other line turns round; this line keeps its direction.
        EXPECT_EQ(self->getStart(), c.a0) << c.name;
        EXPECT_EQ(other->getStart(), c.otherReversed ? c.b1 : c.b0) << c.name;
        EXPECT_TRUE(recorded(changes, poly)) << c.name;
        EXPECT_TRUE(recorded(changes, self)) << c.name;
        EXPECT_TRUE(recorded(changes, other)) << c.name;
        EXPECT_EQ(changes.size(), 3u) << c.name;
    }
}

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
    EXPECT_EQ(poly->getLastLine(), free);
    EXPECT_TRUE(isConnectedChain(*poly));
    EXPECT_TRUE(recorded(changes, poly));
    EXPECT_TRUE(recorded(changes, free));
}

TEST(LineJoinInPlan, TheMergedPolylineLeavesThePlanAndTheChangeList)
{
    picture objects;
    polyLine* theirs = placed(objects, chain({{0, 0}, {1, 0}, {2, 0}}, false).release());
    polyLine* mine = placed(objects, chain({{2, 0}, {2, 1}, {2, 2}}, false).release());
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

TEST(LineRotate, ASteepTurnNeedsForce)
{
    std::unique_ptr<Line> line(segment({0, 0}, {10, 0}));
    EXPECT_FALSE(line->rotateKeepingNeighbours(turned({10, 0}, 30), 2, nullptr, false));
    EXPECT_EQ(line->getStart(), Location2(0, 0));
    EXPECT_EQ(line->getEndPoint(ENDV), Location2(10, 0));

    EXPECT_TRUE(line->rotateKeepingNeighbours(turned({10, 0}, 30), 2, nullptr, true));
    EXPECT_NEAR(line->getPosition().distanceTo(Location2(5, 0)), 0.0, 1e-9) << "the midpoint is kept";
    EXPECT_NEAR(line->getLength(), 10.0, 1e-9);
    EXPECT_NEAR(line->getDirection(STARTV).dy, 0.5, 1e-9);
}

TEST(LineRotate, ABackwardDirectionIsTurnedRoundAndTheKeptEndStays)
{
    std::unique_ptr<Line> line(segment({0, 0}, {10, 0}));
    // Mode 1 keeps the end.
    EXPECT_TRUE(line->rotateKeepingNeighbours(turned({-4, 0}, 10), 1, nullptr, false));
    EXPECT_NEAR(line->getEndPoint(ENDV).distanceTo(Location2(10, 0)), 0.0, 1e-9);
    EXPECT_NEAR(line->getLength(), 4.0, 1e-9);
    EXPECT_GT(line->getDirection(STARTV).dx, 0.9);
}

TEST(LineRotate, NeighboursFollowTheTurnedEdge)
{
    // A U: up, across, down.
    auto poly = chain({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, false);
    Line* middle = &poly->getLine(1);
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

TEST(LineRotate, ATurnLeavingTheEdgeTooShortIsRefusedWithItsMessage)
{
    testing_support::VariableGuard<double> unit{gRoundUnitsPerInch};
    gRoundUnitsPerInch = 1.0;
    struct Case {
        const char* name;
        bool withPivot;
        int code;
    };
    const Case cases[] = {
        {"kept start", false, 272011644},
        {"pivot", true, 272011649},
    };
    for (const Case& c : cases) {
        // Neighbours that converge above a short middle edge.
        auto poly = chain({{0, 0}, {4.55, 10}, {5.45, 10}, {10, 0}}, false);
        Line* middle = &poly->getLine(1);
        const Location2 pivot(5, 10.4);
        testing_support::ReportWatch watch;
        EXPECT_FALSE(middle->rotateKeepingNeighbours(turned({0.9, 0}, 20), 0, c.withPivot ? &pivot : nullptr, false))
            << c.name;
        EXPECT_EQ(watch.countCode(c.code), 1) << c.name;
        EXPECT_EQ(middle->getStart(), Location2(4.55, 10)) << c.name;
        EXPECT_EQ(middle->getEndPoint(ENDV), Location2(5.45, 10)) << c.name;
        EXPECT_TRUE(isConnectedChain(*poly)) << c.name;
    }
}

TEST(LineRotate, AParallelNeighbourCannotBeMet)
{
    // The last edge runs along the direction the middle edge turns to.
    const Vector2 toward = turned({10, 0}, 15);
    auto poly = chain({{0, -10}, {0, 0}, {10, 0}, {10 + toward.dx, toward.dy}}, false);
    Line* middle = &poly->getLine(1);
    testing_support::ReportWatch watch;
    EXPECT_FALSE(middle->rotateKeepingNeighbours(toward, 0, nullptr, false));
    EXPECT_EQ(watch.countCode(272011649), 1);
    EXPECT_EQ(middle->getEndPoint(ENDV), Location2(10, 0));
}

TEST(LineDisconnect, TheMiddleJointOfThreeEdgesLeavesAPolylineAndAPlainLine)
{
    picture objects;
    polyLine* poly = placed(objects, chain({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false).release());
    Line* last = poly->getLastLine();
    CadChangeList changes;
    bool created = false;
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

TEST(LineDisconnect, TwoEdgesFallApartIntoTwoLines)
{
    picture objects;
    polyLine* poly = placed(objects, chain({{0, 0}, {3, 0}, {3, 3}}, false).release());
    Line* first = poly->getFirstLine();
    Line* second = poly->getLastLine();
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

TEST(LineDisconnect, AClosedPolylineOpensAtTheJoint)
{
    struct Case {
        const char* name;
        int32_t edge;
        int16_t end;
        int32_t firstAfter; // which edge of the square starts the open chain
    };
    const Case cases[] = {
        {"closing joint at the first start", 0, STARTV, 0},
        {"closing joint at the last end", 3, ENDV, 0},
        {"second edge's start", 1, STARTV, 1},
        {"second edge's end", 1, ENDV, 2},
    };
    for (const Case& c : cases) {
        auto poly = chain({{0, 0}, {0, 5}, {5, 5}, {5, 0}}, true);
        const std::vector<Line*> edges = poly->getEdges();
        bool created = true;
        EXPECT_EQ(edges[c.edge]->disconnectEnd(c.end, nullptr, nullptr, &created), nullptr) << c.name;
        EXPECT_FALSE(created) << c.name;
        EXPECT_FALSE(poly->isClosed()) << c.name;
        EXPECT_EQ(poly->numEdges(), 4) << c.name;
        EXPECT_EQ(poly->getFirstLine(), edges[c.firstAfter]) << c.name;
        EXPECT_TRUE(isConnectedChain(*poly)) << c.name;
    }
}

TEST(LineDisconnect, AnEndWithoutNeighbourChangesNothing)
{
    auto poly = chain({{0, 0}, {1, 0}, {1, 1}}, false);
    CadChangeList changes;
    EXPECT_EQ(poly->getFirstLine()->disconnectEnd(STARTV, nullptr, &changes), nullptr);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(poly->numEdges(), 2);
}
