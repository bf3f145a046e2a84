// The lines a step's fitted ends must respect: its nosing line, its
// neighbours, the outline edges met before the point, and the stretch
// between two steps that a tread's side pieces must keep to.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "foundation/Units.h"
#include "stairs/StairFlights.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"

namespace {

// Ten treads of 10.5 in from x = 0 to 105 along y = 0, 36 wide: step i
// runs across at x = 10.5 i from side 0 (y = 18) to side 1 (y = -18).
std::unique_ptr<stairSection> tenTreads(const Location2& from = {0, 0}, double width = 36.0)
{
    auto section = flightThrough({from, {from.x + 105, from.y}});
    section->setWidth(width);
    section->fields().riserHeight = 7.0;
    section->fields().heightToReach = 77.0;
    section->layoutTreads(nullptr, 168, true, 0);
    section->buildSteps();
    return section;
}

void expectSegment(const pvector& line, const Location2& from, const Location2& to)
{
    EXPECT_NEAR(line.getStart().distanceTo(from), 0.0, 1e-9);
    EXPECT_NEAR(line.getEndPoint(ENDV).distanceTo(to), 0.0, 1e-9);
}

} // namespace

TEST(StairStepLines, TheNosingLineOfAStepRunsFromSideZeroAndTheEndStepsLieOnTheCaps)
{
    const UnitSystemGuard imperial(false);
    auto flight = tenTreads();
    ASSERT_EQ(flight->fields().numTreads, 10);
    expectSegment(flight->getNosingLine(5, false), {52.5, 18}, {52.5, -18});
    expectSegment(flight->getNosingLine(5, true), {52.5, -18}, {52.5, 18});
    expectSegment(flight->getNosingLine(0, false), {0, 18}, {0, -18});
    expectSegment(flight->getNosingLine(10, false), {105, 18}, {105, -18});
    EXPECT_EQ(flight->getNosingLine(11, false).getLength(), 0.0);
}

TEST(StairStepLines, AFlightJoinedAtItsStartTakesItsBottomNosingFromTheFlightBelow)
{
    const UnitSystemGuard imperial(false);
    picture floor;
    stairSection* below = tenTreads().release();
    floor.addObject(below, -1, 0);
    // 40 wide: its own start cap would run from y = 20 to -20.
    stairSection* above = tenTreads({105, 0}, 40.0).release();
    floor.addObject(above, -1, 0);
    expectSegment(above->getNosingLine(0, false), {105, 20}, {105, -20});
    above->fields().prevLink = floor.getObjectList().indexOf(below);
    above->fields().linkFlags |= stairSection::kPrevLinkValid;
    expectSegment(above->getNosingLine(0, false), {105, 18}, {105, -18});
}

TEST(StairStepLines, AStepCarriedOutToAPointMustNotCrossItsNeighbours)
{
    const UnitSystemGuard imperial(false);
    auto flight = tenTreads();
    struct Case {
        const char* name;
        Location2 point;
        bool clear;
    };
    // Step 3 stands at x = 31.5; its neighbours at 21 and 42.
    for (const Case& c : {Case{"straight on past side 0", {31.5, 30}, true},
                          Case{"at its own end", {31.5, -18}, true},
                          Case{"across the step above", {50, 5}, false},
                          Case{"across the step below", {10, 5}, false},
                          Case{"out and up, past the step above's end", {45, 30}, true}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flight->isStepClear(3, c.point), c.clear);
    }
    EXPECT_FALSE(flight->isStepClear(40, {31.5, 30})) << "a missing step";
}

TEST(StairStepLines, AnEndPointIsTheFirstEdgeMetFromTheStepsMiddle)
{
    const UnitSystemGuard imperial(false);
    auto flight = tenTreads();
    // Step 3's middle is (31.5, 0). Edge 0 runs along y = 30, edge 1 along
    // y = 25 over x = 20 to 40, between the middle and edge 0.
    polyLine edges;
    edges.addSegment(pvector(Location2(0, 30), Location2(105, 30)), 1);
    edges.addSegment(pvector(Location2(20, 25), Location2(40, 25)), 1);
    ASSERT_EQ(edges.numEdges(), 2);
    EXPECT_FALSE(flight->isPointOnStepLines(3, edges, 0, {31.5, 30}));
    EXPECT_TRUE(flight->isPointOnStepLines(3, edges, 1, {31.5, 25}));
    // Step 1 (x = 10.5) passes by edge 1's start.
    EXPECT_TRUE(flight->isPointOnStepLines(1, edges, 0, {10.5, 30}));
}

TEST(StairStepLines, PiecesOfATreadsSideMustLieBetweenItsTwoSteps)
{
    const UnitSystemGuard imperial(false);
    auto flight = tenTreads();
    // Between step 3 (x = 31.5) and step 4 (x = 42).
    const Line inside(pvector(Location2(31.5, 20), Location2(42, 22)));
    const Line along(pvector(Location2(35, 20), Location2(40, 20)));
    const Line past(pvector(Location2(35, 20), Location2(45, 20)));
    const Line behind(pvector(Location2(30, 20), Location2(35, 20)));
    const std::vector<const Line*> lines{&inside, &along, &past, &behind};
    EXPECT_TRUE(flight->checkWinderSpan(3, lines, 0, 1));
    EXPECT_FALSE(flight->checkWinderSpan(3, lines, 1, 2)) << "a piece beyond the next step";
    EXPECT_FALSE(flight->checkWinderSpan(3, lines, 3, 3)) << "a piece before the front step";
    EXPECT_FALSE(flight->checkWinderSpan(3, lines, 2, 9)) << "lines that do not exist";
    EXPECT_FALSE(flight->checkWinderSpan(10, lines, 0, 0)) << "no step after the top";
}
