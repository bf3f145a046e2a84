// Floor utilities: the stretches of a wall inside a polygon, the polygon
// makers of walls and decks, the overlap pass, and value guards.
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/FloorUtilities.h"
#include "document/StepTrace.h"
#include "document/ValueGuard.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "images/sheetSetup.h"
#include "wall/Wall.h"

namespace {

using testing_support::HookGuard;
using testing_support::ReportWatch;
using testing_support::VariableGuard;

// A closed polygon through the corners.
void makePolygon(polyLine& polygon, const std::vector<Location2>& corners)
{
    for (size_t i = 0; i < corners.size(); ++i) {
        // The modulo leads the last corner back to the first, so four corners give four edges.
        polygon.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    polygon.setClosed(true);
}

TEST(FloorUtilities, AShortWallCrossedNearBothEndsLosesBothEnds)
{
    UnitSystemGuard imperial(false);
    // One crossing lies 0.05 from the start and the other 0.02 from the end of a wall 8 long. Both
    // are dropped, and a true result with no positions left means that the whole wall is inside.
    std::vector<double> positions{0.05, 7.98};
    bool startTrimmed = false;
    EXPECT_TRUE(trimWallStretches(positions, 8.0, startTrimmed));
    EXPECT_TRUE(startTrimmed);
    EXPECT_TRUE(positions.empty());
}

TEST(FloorUtilities, GapsShorterThanAFootMergeTheirStretches)
{
    UnitSystemGuard imperial(false);
    // The stretches 20 to 50 and 55 to 90 are only 5 apart, less than the 12 of a foot, so the
    // inner pair of positions disappears.
    std::vector<double> positions{20.0, 50.0, 55.0, 90.0};
    // Preset to the wrong value to prove that the function writes the flag in both directions.
    bool startTrimmed = true;
    EXPECT_TRUE(trimWallStretches(positions, 200.0, startTrimmed));
    EXPECT_FALSE(startTrimmed);
    EXPECT_EQ(positions, (std::vector<double>{20.0, 90.0}));

    // Less than a length unit inside: no stretch.
    std::vector<double> thin{100.0, 100.5};
    EXPECT_FALSE(trimWallStretches(thin, 200.0, startTrimmed));
    std::vector<double> none;
    EXPECT_FALSE(trimWallStretches(none, 200.0, startTrimmed));
}

TEST(FloorUtilities, MetricWallsUseTheirOwnLengthCount)
{
    UnitSystemGuard metric(true);
    // 25 cm from the start is within the 30 cm count: the stretch starts at 0.
    std::vector<double> positions{25.0, 150.0};
    bool startTrimmed = false;
    // The single position left is the end of a stretch from 0 to 150; the flag tells the caller
    // that the start is missing from the list. The far end stays, being 250 away from the end of
    // the wall.
    EXPECT_TRUE(trimWallStretches(positions, 400.0, startTrimmed));
    EXPECT_TRUE(startTrimmed);
    EXPECT_EQ(positions, (std::vector<double>{150.0}));
}

TEST(FloorUtilities, AWallCrossingASquareHasOneStretchInside)
{
    UnitSystemGuard imperial(false);
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(200, 0)));
    polyLine square;
    makePolygon(square, {Location2(50, -10), Location2(150, -10), Location2(150, 10), Location2(50, 10)});
    std::vector<double> positions;
    bool startTrimmed = true;
    // Positions are distances along the reference line, so the sides of the square at x 50 and 150
    // come back as those numbers.
    ASSERT_TRUE(findWallStretchesInPolygon(wall, square, positions, startTrimmed));
    EXPECT_FALSE(startTrimmed);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_NEAR(positions[0], 50.0, 1e-9);
    EXPECT_NEAR(positions[1], 150.0, 1e-9);

    polyLine away;
    // The triangle starts at y 50, while the wall runs along y 0.
    makePolygon(away, {Location2(0, 50), Location2(10, 50), Location2(10, 60)});
    EXPECT_FALSE(findWallStretchesInPolygon(wall, away, positions, startTrimmed));
}

TEST(FloorUtilities, PolygonMakersTakeThePointAndAMissingOneIsReported)
{
    struct Recording : PolygonInfo {
        int runs = 0;
        plan* floor = nullptr;
        int32_t buildWalls(plan& target, TovelView*) override
        {
            ++runs;
            floor = &target;
            return 0;
        }
    };
    // The accessors return references to shared pointers. The guards restore them, because
    // wallMaker is a local object and must not stay registered after the test.
    VariableGuard<PolygonInfo*> walls(wallPolygonInfo());
    VariableGuard<PolygonInfo*> decks(deckPolygonInfo());
    Recording wallMaker;
    wallPolygonInfo() = &wallMaker;
    deckPolygonInfo() = nullptr;
    Document document;
    plan floor(&document);

    floor.runWallPolygonInfo(nullptr, Location2(3, 4), false);
    EXPECT_EQ(wallMaker.runs, 1);
    EXPECT_EQ(wallMaker.floor, &floor);
    EXPECT_EQ(wallMaker.getCentre().x, 3.0);
    EXPECT_EQ(wallMaker.getCentre().y, 4.0);

    ReportWatch watch(true);
    EXPECT_EQ(getWallPolygonInfo(true), nullptr);
    floor.runWallPolygonInfo(nullptr, Location2(1, 1), true);
    // One report comes from the direct call and one from the floor's run. The text names the wall
    // maker even when the missing one is for decks.
    EXPECT_EQ(watch.count("wallPolygonInfo != NULL"), 2);
    // A missing deck maker does not fall back on the wall maker, so its count stays at 1.
    EXPECT_EQ(wallMaker.runs, 1);
}

TEST(FloorUtilities, EveryWallResolvesItsOverlapsInSlotOrder)
{
    std::vector<std::string> steps;
    HookGuard<StepRecorder> recorder(setStepRecorder, [&](const std::string& step) { steps.push_back(step); });
    Document document;
    plan floor(&document);
    floor.getWalls().setAt(0, new Wall());
    // Slot 1 is left empty and must be skipped, which leaves two recorded steps for two walls.
    floor.getWalls().setAt(2, new Wall());
    floor.resolveWallOverlaps();
    EXPECT_EQ(steps, (std::vector<std::string>{"Wall::resolveOverlaps", "Wall::resolveOverlaps"}));
}

TEST(FloorUtilities, GuardsPutThePropertyBackAlsoWhenAnExceptionPasses)
{
    sheetSetup setup;
    setup.setPaperWidth(8.5);
    try {
        // The guard notes the width of 8.5 when it is made, so it has to come before the change to
        // 11. Unwinding destroys it before the handler is entered.
        ValueGuard guard = makeSheetSetupFlagGuard(setup, &sheetSetup::getPaperWidth, &sheetSetup::setPaperWidth);
        setup.setPaperWidth(11.0);
        throw std::runtime_error("printing failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(setup.getPaperWidth(), 8.5);

    Document document;
    plan floor(&document);
    floor.setCounterTopsDirty(false);
    {
        // The block ends the guard's life, so the flag is back to false by the check below.
        ValueGuard guard = makePlanFlagGuard(floor, &plan::areCounterTopsDirty, &plan::setCounterTopsDirty);
        floor.setCounterTopsDirty(true);
    }
    EXPECT_FALSE(floor.areCounterTopsDirty());
}

} // namespace
