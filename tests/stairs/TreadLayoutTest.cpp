// The tread and riser layout of stair sections: counts and positions along
// the walk line, the tread width chosen for a rise, the rise fitted between
// floors, and the steps that stand on the layout.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/transform.h"
#include "rooms/roomParam.h"
#include "stairs/StairFlights.h"
#include "stairs/StairJunction.h"
#include "stairs/landing.h"
#include "stairs/lineBox.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"
#include "terrain/Terrain.h"
#include "wall/Wall.h"

TEST(TreadLayout, AStraightFlightGetsOneTreadPerTreadWidthAndOneRiserMoreThanTreads)
{
    const UnitSystemGuard imperial(false);
    auto section = walkedFlight({{0, 0}, {105, 0}});
    std::vector<double> positions;
    EXPECT_EQ(section->layoutTreads(&positions, fineInches(10.5), false, 0), 10);
    ASSERT_EQ(positions.size(), 11u);
    for (size_t i = 0; i < positions.size(); ++i) {
        EXPECT_NEAR(positions[i], 10.5 * double(i), 1e-9) << i;
    }
    EXPECT_EQ(section->countRunRisers(fineInches(10.5), false), 11);
    // Without storing nothing of the section changes.
    EXPECT_EQ(section->fields().numTreads, 0);
    section->layoutTreads(nullptr, fineInches(10.5), true, 0);
    EXPECT_EQ(section->fields().numTreads, 10);
    EXPECT_DOUBLE_EQ(section->fields().treadWidth, 10.5);
    EXPECT_EQ(section->getFirstLine()->getLineBox()->getNumTreads(), 10);
}

TEST(TreadLayout, CountsAreCappedOrForcedAsTheFlagsSay)
{
    const UnitSystemGuard imperial(false);
    // The automatic count stops at 99.
    auto longFlight = walkedFlight({{0, 0}, {2000, 0}});
    EXPECT_EQ(longFlight->layoutTreads(nullptr, fineInches(10.5), false, 0), 99);
    // A locked tread width is not capped there, but the positions stop at
    // 400.
    longFlight->setOptionBit(stairSection::kFlagLockedTread, true);
    longFlight->fields().treadWidth = 2.0;
    std::vector<double> positions;
    EXPECT_EQ(longFlight->layoutTreads(nullptr, fineInches(10.5), false, 0), 1000);
    longFlight->layoutTreads(&positions, fineInches(10.5), false, 0);
    EXPECT_EQ(positions.size(), size_t(stairSection::kMaxStairTreads));

    // Two edges that cannot share 7 treads evenly: after the balancing the
    // answer is still the count asked for.
    auto bent = walkedFlight({{0, 0}, {31, 0}, {31, 47}});
    EXPECT_EQ(bent->layoutTreads(&positions, fineInches(10.5), true, 7), 7);
    const int32_t shares = bent->getLine(0).getLineBox()->getNumTreads() + bent->getLine(1).getLineBox()->getNumTreads();
    EXPECT_GE(shares, 6);
    EXPECT_LE(shares, 8);
    // No walk line gives no treads and stores nothing.
    auto empty = walkedFlight({{0, 0}, {0, 0}});
    empty->fields().numTreads = 3;
    EXPECT_EQ(empty->layoutTreads(nullptr, fineInches(10.5), true, 0), 0);
    EXPECT_EQ(empty->fields().numTreads, 3);
}

TEST(TreadLayout, TheTreadWidthFollowsTheRiserHeightOfTheRise)
{
    const UnitSystemGuard imperial(false);
    struct Case {
        double rise;
        double walk;
        int16_t risers;
        double tread;
    };
    // 14 treads of 10.5 in: 15 risers of 7.2 in keep the width. Risers still
    // above 8 in after every recount end at 9-in treads; risers below 6 in
    // at 12-in treads are tried at 13 in.
    const Case cases[] = {
        {108.0, 147.0, 15, 10.5},
        {300.0, 147.0, 17, 9.0},
        {60.0, 147.0, 12, 13.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rise);
        auto section = walkedFlight({{0, 0}, {c.walk, 0}});
        int32_t tread = 0;
        EXPECT_EQ(section->chooseTreadWidth(c.rise, tread), c.risers);
        EXPECT_EQ(tread, fineInches(c.tread));
    }
}

TEST(TreadLayout, AStaircaseIsFittedFromItsFloorToTheFloorAbove)
{
    const UnitSystemGuard imperial(false);
    TwoFloors floors(109.125);
    stairSection& section = floors.add(walkedFlight({{0, 0}, {147, 0}}));
    section.updateStaircase(&floors.document);
    const StairSectionFields& f = section.fields();
    ASSERT_GT(f.staircaseRisers, 0);
    EXPECT_DOUBLE_EQ(f.staircaseBottom, 0.0);
    EXPECT_DOUBLE_EQ(f.staircaseBottom + f.staircaseRise, 109.125);
    EXPECT_DOUBLE_EQ(f.riserHeight, f.staircaseRise / f.staircaseRisers);
    EXPECT_EQ(f.staircaseRisers, f.numTreads + 1);
    EXPECT_EQ(section.getBottomElevation(), 0);
    EXPECT_EQ(section.getTopElevation(), int32_t(std::lround(f.numTreads * f.riserHeight * 16)));
    EXPECT_TRUE(section.hasOptionBit(stairSection::kFlagFittedToFloorAbove));

    // Steps: one per tread and the top line, each a riser above the one
    // before, across the band.
    ASSERT_EQ(section.getStepCount(), f.numTreads + 1);
    for (int32_t i = 0; i < section.getStepCount(); ++i) {
        SCOPED_TRACE(i);
        const stepObj& step = *section.getStep(i);
        EXPECT_NEAR(step.getElevation(), 0.001 + (i + 1) * f.riserHeight, 1e-9);
        EXPECT_NEAR(step.getLength(), 36.0, 1e-9);
        EXPECT_EQ(step.getSection(), &section);
    }
    EXPECT_EQ(section.getStep(section.getStepCount()), nullptr);
}

TEST(TreadLayout, AStaircaseDownWithoutAFloorBelowStopsAtSevenInchRisers)
{
    const UnitSystemGuard imperial(false);
    TwoFloors floors(0.0, false);
    stairSection& section = floors.add(walkedFlight({{0, 0}, {105, 0}}));
    section.fields().direction = 1;
    section.updateStaircase(&floors.document);
    const StairSectionFields& f = section.fields();
    ASSERT_GT(f.staircaseRisers, 0);
    EXPECT_DOUBLE_EQ(f.riserHeight, 7.0);
    EXPECT_DOUBLE_EQ(f.staircaseBottom, 0.0 - f.staircaseRisers * 7.0);
}

TEST(TreadLayout, AStaircaseDownWithNoFloorUnderItsFootEndsOnTheGroundItReachesOutside)
{
    const UnitSystemGuard imperial(false);
    // From floor 2 (at 108) down, outside the house: floor 1 (at 0) has no
    // floor surface under the stair's foot.
    const auto bottomFor = [](const TerrainSpace::Terrain* terrain) {
        TwoFloors floors(108.0);
        floors.document.getGenInfo()->setTerrain(const_cast<TerrainSpace::Terrain*>(terrain));
        auto flight = walkedFlight({{0, 0}, {105, 0}});
        stairSection* section = flight.release();
        floors.second->getPicture().addObject(section, -1, 0);
        section->fields().direction = 1;
        section->updateStaircase(&floors.document);
        const double bottom = section->fields().staircaseBottom;
        const double top = bottom + section->fields().staircaseRise;
        floors.document.getGenInfo()->setTerrain(nullptr);
        return std::pair{bottom, top};
    };
    struct Case {
        double ground;
        double bottom;
    };
    // Ground above floor 1 (a hillside): the stair stops on it. Ground
    // farther down than 99 risers: the floor below's level.
    const Case cases[] = {{60.0, 60.0}, {20.0, 20.0}, {-1000.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground);
        TerrainSpace::Terrain terrain;
        terrain.setElevation(c.ground);
        ASSERT_DOUBLE_EQ(terrain.getHeightAt(Location2(-20, 0)), c.ground);
        const auto [bottom, top] = bottomFor(&terrain);
        EXPECT_DOUBLE_EQ(top, 108.0);
        EXPECT_DOUBLE_EQ(bottom, c.bottom);
    }
    // No terrain at all: the floor below's level.
    EXPECT_DOUBLE_EQ(bottomFor(nullptr).first, 0.0);
}

TEST(TreadLayout, AnEdgeEndMovedWithTheTreadWidthLockedIsFittedToWholeTreads)
{
    const UnitSystemGuard imperial(false);
    const double pi = std::acos(-1.0);
    // Two straight edges, the walk line on the running line: 150 long
    // holds 14 treads of 10.5 (147), so the moved edge comes back to 47.
    auto bent = walkedFlight({{0, 0}, {100, 0}, {100, 50}});
    bent->fields().treadWidth = 10.5;
    bent->moveEdgeEndToWholeTreads(1, ENDV);
    EXPECT_NEAR(bent->getEndPoint(ENDV).y, 50.0, 1e-12) << "nothing moves while the width is free";
    bent->setOptionBit(stairSection::kFlagLockedTread, true);
    bent->moveEdgeEndToWholeTreads(1, ENDV);
    EXPECT_NEAR(bent->getEndPoint(ENDV).x, 100.0, 1e-9);
    EXPECT_NEAR(bent->getEndPoint(ENDV).y, 47.0, 1e-9);
    // The first edge moved at its start: it is scaled about its end and
    // the second edge keeps meeting it.
    bent->getLine(0).moveEndPoint(STARTV, Location2(-4, 0));
    bent->moveEdgeEndToWholeTreads(0, STARTV);
    EXPECT_NEAR(bent->getEndPoint(STARTV).x, 0.0, 1e-9);
    EXPECT_NEAR(bent->getLength(), 147.0, 1e-9);
    EXPECT_NEAR(bent->getLine(1).getEndPoint(STARTV).x, 100.0, 1e-9);

    // A middle edge: the edge after it starts where the moved end went
    // (180 long: 17 treads, 178.5).
    auto zigzag = walkedFlight({{0, 0}, {100, 0}, {100, 50}, {70, 50}});
    zigzag->fields().treadWidth = 10.5;
    zigzag->setOptionBit(stairSection::kFlagLockedTread, true);
    zigzag->moveEdgeEndToWholeTreads(1, ENDV);
    EXPECT_NEAR(zigzag->getLine(1).getEndPoint(ENDV).y, 48.5, 1e-9);
    EXPECT_NEAR(zigzag->getLine(2).getEndPoint(STARTV).y, 48.5, 1e-9);

    // A curved edge with the walk line beside the running line: its walk
    // length does not scale with the edge, and the trials bring the whole
    // walk line to a whole number of treads all the same.
    auto curved = flightThrough({{0, 0}, {60, 0}});
    auto* turn = new cirArc(Location2(60, 50), 50.0, -pi / 2, 0.0, false);
    delete turn->setUtility(new lineBox());
    curved->appendEdge(turn);
    curved->fields().treadWidth = 10.5;
    curved->setOptionBit(stairSection::kFlagLockedTread, true);
    const double d = curved->getWalkLineDistance();
    ASSERT_NE(d, curved->getWidth() / 2.0) << "the walk line lies beside the running line";
    const double before = curved->getSideLength(d, 5);
    ASSERT_GT(std::fabs(before / 10.5 - std::round(before / 10.5)), 0.01);
    curved->moveEdgeEndToWholeTreads(1, ENDV);
    const double after = curved->getSideLength(d, 5) / 10.5;
    EXPECT_NEAR(after, std::round(after), 1e-8);
    const Location2 joint = curved->getLine(1).getEndPoint(STARTV);
    EXPECT_NEAR(joint.x, 60.0, 1e-9);
    EXPECT_NEAR(joint.y, 0.0, 1e-9);
}

TEST(TreadLayout, ALandingBetweenTwoFlightsAddsOneRiserAndTheRiseIsSpreadOverBoth)
{
    const UnitSystemGuard imperial(false);
    TwoFloors floors(109.125);
    const JoinedFlights flights = joinedFlights(floors);
    stairSection& lower = *flights.lower;
    stairSection& upper = *flights.upper;
    landing* platform = flights.platform;
    ASSERT_NE(platform, nullptr);
    const int16_t lowerTreads = lower.layoutTreads(nullptr, fineInches(10.5), false, 0);
    const int16_t upperTreads = upper.layoutTreads(nullptr, fineInches(10.5), false, 0);
    EXPECT_EQ(upper.countRunRisers(fineInches(10.5), false), lowerTreads + 1 + upperTreads + 1);
    EXPECT_EQ(lower.findRunEnd(0, 0), &lower);
    EXPECT_EQ(lower.findRunEnd(1, 0), &upper);
    // Landings only: the one landing, from either end and either flight.
    EXPECT_EQ(lower.findRunEnd(0, 2), platform);
    EXPECT_EQ(lower.findRunEnd(1, 2), platform);
    EXPECT_EQ(upper.findRunEnd(0, 2), platform);
    stairSection& alone = floors.add(walkedFlight({{0, 100}, {105, 100}}));
    EXPECT_EQ(alone.findRunEnd(1, 2), nullptr);
    EXPECT_EQ(alone.findRunEnd(1, 1), &alone);

    lower.updateStaircase(&floors.document);
    const StairSectionFields& a = lower.fields();
    const StairSectionFields& b = upper.fields();
    EXPECT_EQ(a.staircaseRisers, a.numTreads + 1 + b.numTreads + 1);
    EXPECT_EQ(b.staircaseRisers, a.staircaseRisers);
    EXPECT_DOUBLE_EQ(a.riserHeight, 109.125 / a.staircaseRisers);
    // The landing stands one riser above the lower flight's top, the upper
    // flight starts on it.
    EXPECT_EQ(platform->getBottomElevation(), lower.getTopElevation());
    EXPECT_EQ(upper.getBottomElevation(), platform->getTopElevation());
    EXPECT_EQ(a.sorder, 0);
    EXPECT_EQ(b.sorder, 2);
    EXPECT_TRUE(lower.drawsDirectionLabel());
    EXPECT_FALSE(upper.drawsDirectionLabel());
}

TEST(TreadLayout, TheStaircasesOutlineIsItsFlightsAndLandingUnitedFromItsBottomToItsTop)
{
    const UnitSystemGuard imperial(false);
    TwoFloors floors(109.125);
    const JoinedFlights flights = joinedFlights(floors);
    ASSERT_NE(flights.platform, nullptr);
    stairSection& lower = *flights.lower;
    stairSection& upper = *flights.upper;
    lower.updateStaircase(&floors.document);
    polyLine* holder = new polyLineS2();
    polyLine* outline = upper.getOutlinePolyLine(holder, -1);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(holder, outline);
    EXPECT_TRUE(outline->isClosed());
    // One piece from the lower flight's start to the upper one's top, the
    // band's width across.
    EXPECT_NEAR(std::fabs(outline->getArea()), 246.0 * 36.0, 1e-6);
    double left = 1e9;
    double right = -1e9;
    for (int32_t i = 0; i < outline->numEdges(); ++i) {
        left = std::min(left, outline->getLine(i).getEndPoint(STARTV).x);
        right = std::max(right, outline->getLine(i).getEndPoint(STARTV).x);
    }
    EXPECT_NEAR(left, 0.0, 1e-9);
    EXPECT_NEAR(right, 246.0, 1e-9);
    // The upper flight's top tread is one riser under the floor above; the
    // lower flight stands on the floor.
    const double riser = 109.125 / lower.fields().staircaseRisers;
    // Elevations are kept in whole sixteenths.
    EXPECT_NEAR(outline->getElevation(), 109.125 - riser, 1.0 / 16.0);
    EXPECT_NEAR(outline->getThickness(), 109.125 - riser, 1.0 / 16.0);
    delete holder;
}

// A staircase whose links come back round (two flights, each landing
// leading to the other flight): the riser count stops where the walk meets a
// landing a second time, tells the user, and takes nothing out of the plan.
TEST(TreadLayout, ARiserCountThatMeetsALandingTwiceStopsThereAndKeepsTheLanding)
{
    const UnitSystemGuard imperial(false);
    picture floor;
    stairSection* a = walkedFlight({{0, 0}, {105, 0}}).release();
    stairSection* b = walkedFlight({{0, 100}, {105, 100}}).release();
    floor.addObject(a, -1, 0);
    floor.addObject(b, -1, 0);
    landing* platforms[2] = {new landing(), new landing()};
    for (landing* platform : platforms) {
        const pvector sides[] = {
            pvector(Location2(0, 0), Location2(0, 36)), pvector(Location2(0, 36), Location2(36, 36)),
            pvector(Location2(36, 36), Location2(36, 0)), pvector(Location2(36, 0), Location2(0, 0))};
        platform->setOutlineFromSegments(sides, 4);
        floor.addObject(platform, -1, 0);
    }
    platforms[0]->intersection::linkEdge(a, 1, 0);
    platforms[0]->intersection::linkEdge(b, 0, 2);
    platforms[1]->intersection::linkEdge(b, 1, 0);
    platforms[1]->intersection::linkEdge(a, 0, 2);
    const int32_t objects = floor.getObjectList().size();
    const testing_support::ReportWatch watch;
    const int16_t risers = a->countRunRisers(fineInches(10.5), false);
    EXPECT_EQ(watch.countCode(272003888), 1);
    // Up from the first flight, its landing, the second flight, its landing
    // and the first flight again, until its landing comes round a second
    // time: 10 + 1 + 10 + 1 + 10.
    EXPECT_EQ(risers, 32);
    EXPECT_EQ(floor.getObjectList().size(), objects);
    EXPECT_EQ(floor.getObjectList().getAt(platforms[0]->getPictureIndex()), platforms[0]);
    EXPECT_EQ(floor.getObjectList().getAt(platforms[1]->getPictureIndex()), platforms[1]);
}

TEST(TreadLayout, StepsAreNeverWrittenAndReadingRebuildsTheSameSteps)
{
    const UnitSystemGuard imperial(false);
    auto laidOut = [] {
        auto section = walkedFlight({{0, 0}, {105, 0}});
        section->fields().riserHeight = 7.25;
        section->setBottomElevation(32);
        section->layoutTreads(nullptr, fineInches(10.5), true, 0);
        return section;
    };
    auto withSteps = laidOut();
    withSteps->buildSteps();
    ASSERT_EQ(withSteps->getStepCount(), 11);
    auto withoutSteps = laidOut();
    ASSERT_EQ(withoutSteps->getStepCount(), 0);
    memoryBufferIOStream out(kVersionNewest, 0, 4096);
    withSteps->write(out);
    memoryBufferIOStream bare(kVersionNewest, 0, 4096);
    withoutSteps->write(bare);
    EXPECT_EQ(out.bytes(), bare.bytes()) << "steps went into the record";

    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    stairSection read;
    read.read(in);
    ASSERT_EQ(read.getStepCount(), withSteps->getStepCount());
    for (int32_t i = 0; i < read.getStepCount(); ++i) {
        SCOPED_TRACE(i);
        const pvector& before = withSteps->getStep(i)->getLine();
        const pvector& after = read.getStep(i)->getLine();
        EXPECT_NEAR(after.getStart().x, before.getStart().x, 1e-9);
        EXPECT_NEAR(after.getStart().y, before.getStart().y, 1e-9);
        EXPECT_NEAR(after.getEndPoint(ENDV).y, before.getEndPoint(ENDV).y, 1e-9);
        EXPECT_DOUBLE_EQ(read.getStep(i)->getElevation(), 2.0 + 0.001 + (i + 1) * 7.25);
        EXPECT_EQ(read.getStep(i)->getSection(), &read);
    }
}

TEST(StairFlares, MirroringSwapsTheSidesFlaresWithTheirSignsAndTwiceRestoresThem)
{
    const UnitSystemGuard imperial(false);
    auto section = walkedFlight({{0, 0}, {105, 0}});
    StairSectionFields& f = section->fields();
    // [side][end][corner, shoulder]
    f.flares[0][0] = {-16, -8};
    f.flares[0][1] = {-32, -4};
    f.flares[1][0] = {24, 12};
    f.flares[1][1] = {40, 2};
    f.flareStart = {48, 0};
    f.outlineEdgeIndex = {3, 7};
    section->layoutTreads(nullptr, fineInches(10.5), true, 0);
    section->buildSteps();
    const StairSectionFields before = f;
    const pvector axis(Location2(0, 50), Location2(100, 50));
    section->mirror(axis);
    EXPECT_EQ(f.flares[0][0][0], -24);
    EXPECT_EQ(f.flares[0][1][1], -2);
    EXPECT_EQ(f.flares[1][0][0], 16);
    EXPECT_EQ(f.flares[1][1][0], 32);
    EXPECT_EQ(f.flareStart[0], 0);
    EXPECT_EQ(f.flareStart[1], 48);
    EXPECT_EQ(f.outlineEdgeIndex[0], 7);
    // The steps follow the mirrored flight.
    ASSERT_EQ(section->getStepCount(), 11);
    EXPECT_NEAR(section->getStep(3)->getLine().getMidPoint().y, 100.0, 1e-9);
    section->mirror(axis);
    EXPECT_TRUE(f == before);
}

TEST(TreadLayout, StepsStandingAlongAWallNameItOnThatSideAndTheOtherSideStaysOpen)
{
    const UnitSystemGuard imperial(false);
    TwoFloors floors(109.125);
    auto* wall = new Wall;
    wall->setReferenceLine(pvector(Location2(-10, 40), Location2(120, 40)));
    // The wall runs +x: its surface 1 lies along its right normal (-y); the
    // wall is set so that surface lies on the flight's side 0 (y = 18).
    const double surface = wall->getSurfaceOffset(1, 0);
    wall->setReferenceLine(pvector(Location2(-10, 18 + surface), Location2(120, 18 + surface)));
    floors.first->getWalls().setAt(0, wall);
    stairSection& section = floors.add(walkedFlight({{0, 0}, {105, 0}}));
    section.updateStaircase(&floors.document);
    ASSERT_EQ(section.getStepCount(), section.fields().numTreads + 1);
    for (int32_t i = 0; i + 1 < section.getStepCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(section.getStep(i)->getSideLink(0), 0);
        EXPECT_EQ(section.getStep(i)->getSideLink(1), -1);
    }
    // Moved an inch and a half off, the wall no longer carries the steps.
    wall->setReferenceLine(pvector(Location2(-10, 19.5 + surface), Location2(120, 19.5 + surface)));
    section.buildSteps();
    EXPECT_EQ(section.getStep(0)->getSideLink(0), -1);
}

TEST(TreadLayout, ALockedTreadWidthKeepsTheWalkLineAWholeNumberOfTreadsLongWhenAnEndIsSet)
{
    const UnitSystemGuard imperial(false);
    auto section = walkedFlight({{0, 0}, {100, 0}});
    section->fields().treadWidth = 10.5;
    section->setOptionBit(stairSection::kFlagLockedTread, true);
    section->setEndPoint(1, Location2(103, 0), 0);
    EXPECT_NEAR(section->getEndPoint(1).x, 105.0, 1e-9);
    section->setEndPoint(0, Location2(-3, 0), 0);
    EXPECT_NEAR(section->getEndPoint(0).x, 0.0, 1e-9);
    EXPECT_NEAR(section->getEndPoint(1).x, 105.0, 1e-9);
    // Without the lock the end goes where it is put.
    section->setOptionBit(stairSection::kFlagLockedTread, false);
    section->setEndPoint(1, Location2(103, 0), 0);
    EXPECT_NEAR(section->getEndPoint(1).x, 103.0, 1e-9);
}

TEST(StepObject, AStepMovesScalesMirrorsAndReversesItsLineAndIsNeverDrawnAlone)
{
    const UnitSystemGuard imperial(false);
    stairSection owner;
    stepObj step(pvector(Location2(0, 0), Location2(0, 36)), 7.0, &owner);
    EXPECT_EQ(step.which(), 45);
    EXPECT_EQ(step.getSideLink(0), -1);
    EXPECT_EQ(step.getSideLink(1), -1);
    step.move(Location3(10, 5, 99));
    EXPECT_EQ(step.getLine().getStart(), Location2(10, 5));
    EXPECT_NEAR(step.getLength(), 36.0, 1e-12);
    // A zero y factor scales the length only; a negative one turns it round.
    step.scale(Location2(10, 5), -0.5, 0.0);
    EXPECT_NEAR(step.getLength(), 18.0, 1e-12);
    EXPECT_NEAR(step.getLine().getEndPoint(ENDV).y, 5.0 - 18.0, 1e-12);
    step.mirror(pvector(Location2(0, 0), Location2(1, 1)));
    // Across the diagonal x and y change places.
    EXPECT_NEAR(step.getLine().getStart().x, 5.0, 1e-12);
    EXPECT_NEAR(step.getLine().getStart().y, 10.0, 1e-12);
    step.mirror(pvector(Location2(0, 0), Location2(1, 1)));
    step.mirror(pvector(Location2(0, 0), Location2(1, 0)));
    EXPECT_NEAR(step.getLine().getStart().y, -5.0, 1e-12);
    EXPECT_NEAR(step.getLine().getEndPoint(ENDV).y, 13.0, 1e-12);
    EXPECT_TRUE(step.reverseLine());
    EXPECT_NEAR(step.getLine().getStart().y, 13.0, 1e-12);
    // Running -y now: its right lies towards -x.
    EXPECT_GT(step.sideOf(Location2(0, 0)), 0.0);
    EXPECT_LT(step.sideOf(Location2(20, 0)), 0.0);
    // A quarter turn about the origin.
    transform quarter;
    quarter.setRotationAbout(Location2(0, 0), 0.0, 1.0);
    step.transform(quarter);
    EXPECT_NEAR(step.getLine().getStart().x, -13.0, 1e-12);
    EXPECT_NEAR(step.getLine().getStart().y, 10.0, 1e-12);
    EXPECT_NEAR(step.getLength(), 18.0, 1e-12);
    const testing_support::ReportWatch watch;
    stepObj wrong(pvector(Location2(0, 0), Location2(1, 0)), 0.0, nullptr);
    EXPECT_EQ(watch.added().size(), 1u) << "a step without its section";
}

TEST(TreadLayout, ASecondFlightLeavingTheLandingTakesTheLaidFlightsTreadsAndHeights)
{
    const UnitSystemGuard imperial(false);
    TwoFloors floors(109.125);
    const JoinedFlights flights = joinedFlights(floors);
    ASSERT_NE(flights.platform, nullptr);
    // A third flight leaves the landing's side edge (y = 18) up the plan.
    stairSection& branch = floors.add(walkedFlight({{123, 18}, {123, 123}}));
    branch.relinkJunctions(floors.first->getPicture());
    ASSERT_EQ(branch.getLandingAt(0), flights.platform);
    flights.lower->updateStaircase(&floors.document);
    // One of the two flights leaving the landing is laid by the walk; the
    // other takes its values.
    const stairSection& upper = *flights.upper;
    const StairSectionFields& u = upper.fields();
    const StairSectionFields& b = branch.fields();
    ASSERT_GT(u.numTreads, 0);
    EXPECT_EQ(b.sorder, u.sorder);
    EXPECT_EQ(b.numTreads, u.numTreads);
    EXPECT_DOUBLE_EQ(b.riserHeight, u.riserHeight);
    EXPECT_EQ(branch.getBottomElevation(), upper.getBottomElevation());
    EXPECT_EQ(branch.getTopElevation(), upper.getTopElevation());
    EXPECT_EQ(b.staircaseRisers, u.staircaseRisers);
    EXPECT_DOUBLE_EQ(b.staircaseBottom, u.staircaseBottom);
    EXPECT_DOUBLE_EQ(b.staircaseRise, u.staircaseRise);
    EXPECT_EQ(branch.getBottomElevation(), flights.platform->getTopElevation());
}
