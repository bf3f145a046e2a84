// Walls under a flight of stairs: the height segments a flight gives the
// walls it crosses, following its treads.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/JoinedWalls.h"
#include "stairs/StairFlights.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

// Floor 1 with a flight of 12 treads of 10.5 in from x = 0 to 126 along
// y = 0, 36 wide, risers of 7 in from 0, no junction at its start.
struct FlightOverWalls {
    UnitSystemGuard units{false};
    Document document;
    plan* floor = nullptr;
    stairSection* flight = nullptr;
    JoinedVertices vertices;

    explicit FlightOverWalls(int16_t direction = 0)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        floor->setFloorNumber(1);
        auto section = flightThrough({{0, 0}, {126, 0}});
        section->setOptionBit(stairSection::kFlagWalklineAtOffset, false);
        section->layoutTreads(nullptr, 168, true, 0);
        section->fields().riserHeight = 7.0;
        section->fields().direction = direction;
        section->setBottomElevation(0);
        section->buildSteps();
        flight = section.release();
        floor->getPicture().addObject(flight, -1, 0);
    }
    Wall* wall(Location2 a, Location2 b) { return drawJoinedWall(*floor, vertices, a, b, false); }
    static std::vector<WallHeightSegment> stairSegments(const Wall& wall)
    {
        std::vector<WallHeightSegment> found;
        for (const WallHeightSegment& s : wall.getHeightSegments()) {
            if (s.getSourceType() == stairSection::kWhich) {
                found.push_back(s);
            }
        }
        return found;
    }
};

} // namespace

TEST(StairWallCuts, AWallAlongTheFlightRisesFromTheFirstTreadLineToTheLast)
{
    FlightOverWalls scene;
    ASSERT_EQ(scene.flight->fields().numTreads, 12);
    ASSERT_EQ(scene.flight->getStepCount(), 13);
    Wall* along = scene.wall({-20, 0}, {150, 0});
    scene.flight->cutWallsUnder(*scene.floor, WallHeightSegment::kTop);
    const std::vector<WallHeightSegment> cuts = FlightOverWalls::stairSegments(*along);
    ASSERT_EQ(cuts.size(), 1u);
    const WallHeightSegment& cut = cuts[0];
    EXPECT_EQ(cut.getKind(), WallHeightSegment::kTop);
    EXPECT_EQ(cut.getSource().getCachedObject(), scene.flight);
    // Step 1's tread line at x = 10.5, step 12's at 126; the wall starts
    // at x = -20.
    EXPECT_NEAR(cut.getPosition(0), 30.5, 1e-6);
    EXPECT_NEAR(cut.getPosition(1), 146.0, 1e-6);
    EXPECT_NEAR(cut.getHeight(0), 0.0, 1e-6);
    EXPECT_NEAR(cut.getHeight(1), 77.0, 1e-6);

    // Cut again (the document does after every rebuild): the same one
    // segment, not a second.
    scene.document.cutWallsUnderStairs();
    EXPECT_EQ(FlightOverWalls::stairSegments(*along).size(), 1u);
    // The floors' rebuild cuts them too.
    along->getHeightSegments().clear();
    scene.document.makeAllPlats();
    ASSERT_EQ(FlightOverWalls::stairSegments(*along).size(), 1u);
    EXPECT_NEAR(FlightOverWalls::stairSegments(*along)[0].getHeight(1), 77.0, 1e-6);
}

TEST(StairWallCuts, AWallSquareToTheFlightGetsOneSegmentPerFaceTwoKApart)
{
    FlightOverWalls scene;
    Wall* square = scene.wall({60, -30}, {60, 30});
    scene.flight->cutWallsUnder(*scene.floor, WallHeightSegment::kTop);
    const std::vector<WallHeightSegment> cuts = FlightOverWalls::stairSegments(*square);
    ASSERT_EQ(cuts.size(), 2u);
    // At x = 60 the slope from step 1 (x = 10.5, height 0) to step 12
    // (x = 126, height 77) stands at 33; the faces 3 in either side meet
    // it 2 lower and 2 higher.
    const double slope = 77.0 / 115.5;
    const double k = 3.0 * slope;
    double low = cuts[0].getHeight(0);
    double high = cuts[1].getHeight(0);
    if (low > high) {
        std::swap(low, high);
    }
    EXPECT_NEAR(low, 49.5 * slope - k, 1e-6);
    EXPECT_NEAR(high, 49.5 * slope + k, 1e-6);
    for (const WallHeightSegment& cut : cuts) {
        EXPECT_NEAR(cut.getHeight(0), cut.getHeight(1), 1e-9) << "level along a wall square to the run";
        EXPECT_NEAR(cut.getPosition(0), 12.0, 1e-6);
        EXPECT_NEAR(cut.getPosition(1), 48.0, 1e-6);
    }
}

TEST(StairWallCuts, AStairDownAndAnInvisibleWallCutNothing)
{
    {
        FlightOverWalls down(1);
        Wall* along = down.wall({-20, 0}, {150, 0});
        down.flight->cutWallsUnder(*down.floor, WallHeightSegment::kTop);
        EXPECT_TRUE(FlightOverWalls::stairSegments(*along).empty());
    }
    FlightOverWalls scene;
    Wall* hidden = scene.wall({-20, 0}, {150, 0});
    hidden->setInvisible(true);
    Wall* beside = scene.wall({-20, 40}, {150, 40});
    scene.flight->cutWallsUnder(*scene.floor, WallHeightSegment::kTop);
    EXPECT_TRUE(FlightOverWalls::stairSegments(*hidden).empty());
    EXPECT_TRUE(FlightOverWalls::stairSegments(*beside).empty()) << "a wall clear of the flight";
}

TEST(StairWallCuts, AWallUnderALandingStopsOneRiserUnderItsTopAcrossIt)
{
    const UnitSystemGuard imperial(false);
    TwoFloors floors(109.125);
    const JoinedFlights flights = joinedFlights(floors);
    ASSERT_NE(flights.platform, nullptr);
    flights.lower->updateStaircase(&floors.document);
    // A wall across the landing's middle (the landing spans y = -18 .. 18)
    // and one beside it.
    auto* across = new Wall;
    across->setReferenceLine(pvector(Location2(123, -50), Location2(123, 50)));
    auto* beside = new Wall;
    beside->setReferenceLine(pvector(Location2(105, 60), Location2(141, 60)));
    floors.first->getWalls().setAt(0, across);
    floors.first->getWalls().setAt(1, beside);
    auto landingCuts = [&](const Wall& wall) {
        std::vector<WallHeightSegment> mine;
        for (const WallHeightSegment& s : wall.getHeightSegments()) {
            if (s.getSourceType() == landing::kWhich) {
                mine.push_back(s);
            }
        }
        return mine;
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        flights.platform->cutWallsUnder(*floors.first, WallHeightSegment::kTop);
        const std::vector<WallHeightSegment> cuts = landingCuts(*across);
        ASSERT_EQ(cuts.size(), 1u) << "made again, not added";
        const double top = flights.platform->getTopElevation() / 16.0 - flights.lower->fields().riserHeight;
        EXPECT_EQ(cuts[0].getKind(), WallHeightSegment::kTop);
        EXPECT_NEAR(cuts[0].getHeight(0), top, 1e-9);
        EXPECT_NEAR(cuts[0].getHeight(1), top, 1e-9);
        EXPECT_NEAR(std::min(cuts[0].getPosition(0), cuts[0].getPosition(1)), 32.0, 1e-6);
        EXPECT_NEAR(std::max(cuts[0].getPosition(0), cuts[0].getPosition(1)), 68.0, 1e-6);
        EXPECT_TRUE(landingCuts(*beside).empty());
    }
    // Another kind only takes the cut away.
    flights.platform->cutWallsUnder(*floors.first, WallHeightSegment::kBase);
    EXPECT_TRUE(landingCuts(*across).empty());
}

TEST(StairWallCuts, ALandingEdgeOnAWallsFaceNamesTheWallAndAnEdgeOffItNone)
{
    const UnitSystemGuard imperial(false);
    TwoFloors floors(109.125);
    const JoinedFlights flights = joinedFlights(floors);
    ASSERT_NE(flights.platform, nullptr);
    landing& platform = *flights.platform;
    // Beyond the landing's side y = 18 (its edge from x 105 to 141), a wall
    // whose face lies on that edge; then the same wall an inch off.
    for (const double off : {0.0, 1.0}) {
        SCOPED_TRACE(off);
        floors.first->getWalls().setAt(0, wallWithFaceThrough({90, 40}, {160, 40}, {123, 0}, {123, 18.0 + off}));
        platform.update(0);
        int named = 0;
        for (int32_t i = 0; i < platform.numEdges(); ++i) {
            const landEdge* record = platform.getEdgeRecord(i);
            ASSERT_NE(record, nullptr);
            const pvector& line = platform.getLine(i).getPvector();
            const bool onTheSide = std::fabs(line.getStart().y - 18.0) < 1e-9 && std::fabs(line.getEndPoint(ENDV).y - 18.0) < 1e-9;
            if (record->wallIndex >= 0) {
                ++named;
                EXPECT_TRUE(onTheSide);
                EXPECT_EQ(record->wallIndex, 0);
            }
        }
        EXPECT_EQ(named, off == 0.0 ? 1 : 0);
    }
}

TEST(StairWallCuts, AWallUnderAWinderRoundACornerIsCutAlongTheWindersOwnShape)
{
    const UnitSystemGuard imperial(false);
    TwoFloors floors(109.125);
    // The flight runs +x, then turns up +y; its outer side lies on y = -18,
    // then on x = 78, against two walls meeting at (78, -18). The winder
    // between the steps at x = 60 and y = 10 reaches into that corner,
    // which the straight line between the steps' ends cuts off.
    const Location2 inside(40, 10);
    floors.first->getWalls().setAt(0, wallWithFaceThrough({-20, 0}, {100, 0}, inside, {0, -18}));
    floors.first->getWalls().setAt(1, wallWithFaceThrough({0, -40}, {0, 100}, inside, {78, 0}));
    stairSection& flight = floors.add(walkedFlight({{0, 0}, {60, 0}, {60, 60}}));
    flight.layoutTreads(nullptr, fineInches(10.5), true, 0);
    flight.setOptionBit(stairSection::kFlagWinders, true);
    flight.buildSteps();
    ASSERT_NE(flight.getTreadPolygon(6), nullptr);
    ASSERT_NEAR(flight.getStep(6)->getLine().getStart().x, 60.0, 1e-6);
    ASSERT_NEAR(flight.getStep(7)->getLine().getStart().y, 10.0, 1e-6);
    // A thin wall across the corner, on y = x - 92 from (66, -26): inside
    // the winder from (74, -18) to (78, -14).
    auto* across = new Wall;
    across->setReferenceLine(pvector(Location2(66, -26), Location2(90, -2)));
    across->setThickness(0.5);
    floors.first->getWalls().setAt(2, across);
    flight.cutWallsUnder(*floors.first, WallHeightSegment::kTop);
    const std::vector<WallHeightSegment> cuts = FlightOverWalls::stairSegments(*across);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_NEAR(cuts[0].getPosition(0), 8.0 * std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(cuts[0].getPosition(1), 12.0 * std::sqrt(2.0), 1e-6);
}
