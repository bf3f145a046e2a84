// A drawn stair flight fitted to its surroundings: a band side lying along
// a wall within a unit is snapped onto the wall's surface, and what is
// joined at its ends follows.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "foundation/Units.h"
#include "stairs/StairFlights.h"
#include "stairs/StairJunction.h"
#include "stairs/landing.h"
#include "stairs/lineBox.h"
#include "stairs/stairSection.h"

TEST(StairWallSnap, ASideAlongAWallWithinAUnitIsSnappedOntoItsSurfaceAndFartherOrAslantStays)
{
    const UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        Location2 from;
        Location2 to;
        double faceY; // where the wall's face crosses x = 50
        double movedBy; // the flight's move across, towards -y
    };
    // The flight's side 1 lies on y = -18.
    const Case cases[] = {
        {"0.6 off, along", {-20, -30}, {130, -30}, -18.6, 0.6},
        {"0.4 inside the band, along", {-20, -30}, {130, -30}, -17.6, -0.4},
        {"0.6 off, drawn the other way", {130, -30}, {-20, -30}, -18.6, 0.6},
        {"1.5 off", {-20, -30}, {130, -30}, -19.5, 0.0},
        {"aslant", {-20, -30}, {130, -20}, -18.6, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoFloors floors(109.125);
        floors.first->getWalls().setAt(0, wallWithFaceThrough(c.from, c.to, {50, 0}, {50, c.faceY}));
        stairSection& flight = floors.add(walkedFlight({{0, 0}, {105, 0}}));
        flight.fitToSurroundings();
        EXPECT_NEAR(flight.getEndPoint(STARTV).y, -c.movedBy, 1e-9);
        EXPECT_NEAR(flight.getEndPoint(ENDV).y, -c.movedBy, 1e-9);
        EXPECT_NEAR(flight.getEndPoint(ENDV).x, 105.0, 1e-9);
        EXPECT_DOUBLE_EQ(flight.getWidth(), 36.0);
        const lineBox* box = flight.getLine(0).getLineBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getSideWall(1), c.movedBy != 0.0 ? 0 : -1);
        EXPECT_EQ(box->getSideWall(0), -1);
        // The staircase is brought up to date on the way.
        EXPECT_EQ(flight.getStepCount(), flight.fields().numTreads + 1);
    }
}

TEST(StairWallSnap, TheLandingAndFlightBeyondASnappedEndMoveWithIt)
{
    const UnitSystemGuard imperial(false);
    TwoFloors floors(109.125);
    const JoinedFlights flights = joinedFlights(floors);
    stairSection& lower = *flights.lower;
    stairSection& upper = *flights.upper;
    landing* platform = flights.platform;
    ASSERT_NE(platform, nullptr);
    // A short wall along the lower flight only.
    floors.first->getWalls().setAt(0, wallWithFaceThrough({-10, -30}, {100, -30}, {50, 0}, {50, -18.75}));
    lower.fitToSurroundings();
    EXPECT_NEAR(lower.getEndPoint(ENDV).y, -0.75, 1e-9);
    EXPECT_NEAR(upper.getEndPoint(STARTV).y, -0.75, 1e-9);
    EXPECT_NEAR(upper.getEndPoint(ENDV).y, -0.75, 1e-9);
    // Still one staircase, joined at both sides of the landing.
    EXPECT_EQ(lower.getLandingAt(1), platform);
    EXPECT_EQ(upper.getLandingAt(0), platform);
}

TEST(StairWallSnap, ACurvedFlightAboutACurvedWallsCentreTakesTheRadiusThatPutsItsSideOnTheWall)
{
    const UnitSystemGuard imperial(false);
    for (const double off : {0.6, -0.5, 1.5}) {
        SCOPED_TRACE(off);
        TwoFloors floors(109.125);
        auto* wall = new Wall;
        wall->setReferenceLine(cirArc(Location2(0, 0), 200.0, 0.0, 1.5707963267948966, false));
        ASSERT_TRUE(wall->isCurved());
        // The wall's face towards its centre.
        const double inner = 200.0 + std::min(wall->getSurfaceOffset(0, 0), wall->getSurfaceOffset(1, 0));
        floors.first->getWalls().setAt(0, wall);
        // Counter-clockwise about the same centre: side 1 is the outer side,
        // off that face by `off` (positive: short of it).
        auto flight = std::make_unique<stairSection>();
        flight->deleteAllEdges();
        auto* edge = new cirArc(Location2(0, 0), inner - off - 18.0, 0.2, 1.2, false);
        delete edge->setUtility(new lineBox());
        flight->appendEdge(edge);
        flight->setWidth(36.0);
        flight->setOptionBit(stairSection::kFlagWalklineAtOffset, false);
        stairSection& section = floors.add(std::move(flight));
        section.fitToSurroundings();
        const auto* arc = dynamic_cast<const cirArc*>(&section.getLine(0));
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->getCenter().distanceTo(Location2(0, 0)), 0.0, 1e-9);
        const bool snaps = std::fabs(off) <= 1.0;
        EXPECT_NEAR(arc->getRadius() + 18.0, snaps ? inner : inner - off, 1e-9);
        EXPECT_EQ(arc->getLineBox()->getSideWall(1), snaps ? 0 : -1);
    }
}

TEST(StairWallSnap, ACurvedFlightBetweenTwoCurvedWallsSnapsOneSideAndWidensTheOtherOntoTheSecondWall)
{
    const UnitSystemGuard imperial(false);
    struct Case {
        double outerGap; // from the band's outer side to the outer wall, after the snap
        bool widens;
    };
    for (const Case c : {Case{0.4, true}, Case{-0.25, true}, Case{1.4, false}}) {
        SCOPED_TRACE(c.outerGap);
        TwoFloors floors(109.125);
        const double quarter = 1.5707963267948966;
        auto* innerWall = new Wall;
        innerWall->setReferenceLine(cirArc(Location2(0, 0), 150.0, 0.0, quarter, false));
        auto* outerWall = new Wall;
        outerWall->setReferenceLine(cirArc(Location2(0, 0), 200.0, 0.0, quarter, false));
        const double innerFace = 150.0 + std::max(innerWall->getSurfaceOffset(0, 0), innerWall->getSurfaceOffset(1, 0));
        const double outerFace = 200.0 + std::min(outerWall->getSurfaceOffset(0, 0), outerWall->getSurfaceOffset(1, 0));
        floors.first->getWalls().setAt(0, innerWall);
        floors.first->getWalls().setAt(1, outerWall);
        // The band overlaps the inner wall's face by 0.3: the snap moves the
        // flight out by 0.3, leaving the outer gap asked for.
        const double width = outerFace - c.outerGap - innerFace;
        auto flight = std::make_unique<stairSection>();
        flight->deleteAllEdges();
        auto* edge = new cirArc(Location2(0, 0), innerFace - 0.3 + width / 2.0, 0.2, 1.2, false);
        delete edge->setUtility(new lineBox());
        flight->appendEdge(edge);
        flight->setOptionBit(stairSection::kFlagWalklineAtOffset, false);
        flight->setWidth(width);
        stairSection& section = floors.add(std::move(flight));
        section.fitToSurroundings();
        const auto* fitted = dynamic_cast<const cirArc*>(&section.getLine(0));
        ASSERT_NE(fitted, nullptr);
        EXPECT_NEAR(fitted->getRadius() - section.getWidth() / 2.0, innerFace, 1e-9);
        EXPECT_NEAR(fitted->getRadius() + section.getWidth() / 2.0, c.widens ? outerFace : outerFace - c.outerGap, 1e-9);
        EXPECT_EQ(fitted->getLineBox()->getSideWall(0), 0);
        EXPECT_EQ(fitted->getLineBox()->getSideWall(1), c.widens ? 1 : -1);
    }
}

TEST(StairWallSnap, AnEditedFlightIsFittedWhenItRegistersAndAQuietRegistrationLeavesIt)
{
    const UnitSystemGuard imperial(false);
    for (const bool quiet : {true, false}) {
        SCOPED_TRACE(quiet);
        TwoFloors floors(109.125);
        floors.first->getWalls().setAt(0, wallWithFaceThrough({-20, -30}, {130, -30}, {50, 0}, {50, -18.5}));
        stairSection& flight = floors.add(walkedFlight({{0, 0}, {105, 0}}));
        flight.registerWithDocument(floors.first, quiet);
        EXPECT_NEAR(flight.getEndPoint(STARTV).y, quiet ? 0.0 : -0.5, 1e-9);
    }
    // The edit above is remembered as the width new sections start with.
    stairSection::forgetEditedWidth();
}
