// The terrain's elevation data gathered from its plan, and the polygons and
// samples it is made of.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "terrain/Break.h"
#include "terrain/ElevationLine.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainElevationSource.h"
#include "terrain/TerrainPolygon.h"
#include "wall/Wall.h"

namespace {

using TerrainSpace::Break;
using TerrainSpace::ElevationLine;
using TerrainSpace::ElevationPoint;
using TerrainSpace::Terrain;
using TerrainSpace::TerrainElevationSource;
using TerrainSpace::TerrainPolygon;

// Gives each test a document whose floor 1 carries a 100 by 100 terrain, joined so that a source
// built on the terrain finds what the test puts on the floor. The helpers hand their objects to
// the floor by raw pointer and free nothing themselves. A returned pointer is good only until a
// source deletes the floor's elevation data.
struct SourceFloor : ::testing::Test {
    SourceFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        terrain.setFromPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, true);
        terrain.joinPlan(floor);
        // The source takes this as its sample spacing. A side is cut into equal pieces no longer
        // than it, so 100 gives four pieces of 25 and a side of exactly 30 stays whole.
        terrain.getProperties().surfaceTriangleSize = 30.0;
    }
    ElevationPoint* addPoint(Location2 at, double elevation)
    {
        auto* point = new ElevationPoint(&document, 0);
        point->setCentre(at);
        point->setElevation(elevation);
        floor->addObject(point);
        return point;
    }
    // Makes a region (constructor value 1) when closed and a plain line (0) otherwise. Empty
    // points skip the geometry call, which leaves a line without edges that still stands on the
    // floor.
    ElevationLine* addLine(std::vector<Location2> points, double elevation, bool closed = false)
    {
        auto* line = new ElevationLine(closed ? 1 : 0);
        if (!points.empty()) {
            line->setFromPoints(points, false, closed);
        }
        line->setClosed(closed);
        line->setElevation(elevation);
        floor->addObject(line);
        return line;
    }
    // Drains the source. firstSample and nextSample return true when nothing is left, so the loop
    // runs while they return false and a point is stored only after a call that filled it.
    std::vector<Location3> allSamples(TerrainElevationSource& source)
    {
        std::vector<Location3> samples;
        Location3 point;
        for (bool done = source.firstSample(point); !done; done = source.nextSample(point)) {
            samples.push_back(point);
            // Bounds an iteration that would not end: the loop gives up once 10001 samples are
            // stored, and the size checks of the tests then fail instead of hanging.
            if (samples.size() > 10000) {
                break;
            }
        }
        return samples;
    }
    // Counts by dynamic_cast, so objects of classes derived from T are included.
    template <class T>
    int countOf() const
    {
        int n = 0;
        for (lobject* object : floor->getAnnotationList()) {
            n += dynamic_cast<T*>(object) != nullptr ? 1 : 0;
        }
        return n;
    }

    // Members are destroyed in reverse order, so the terrain goes before the document that holds
    // its plan, and this guard outlasts both.
    UnitSystemGuard units{false};
    Document document;
    // Borrowed: the document owns the plan through the unique_ptr it was given.
    plan* floor = nullptr;
    Terrain terrain;
};

TEST_F(SourceFloor, WithoutPointsOrLinesThereIsNoSample)
{
    TerrainElevationSource source(&terrain);
    source.setOutline();
    source.collectAll();
    Location3 point(7, 8, 9);
    // True means there is no sample, and the point passed in then keeps its values: x is still 7.
    EXPECT_TRUE(source.firstSample(point));
    EXPECT_EQ(point.x, 7.0);
    EXPECT_TRUE(source.nextSample(point));
}

// The outline test has a small tolerance. A point 0.0005 beyond the side x = 100 still counts as
// on the edge, while one 0.01 beyond x = 0 is dropped.
TEST_F(SourceFloor, PointsOnOrInsideTheOutlineAreKeptInPlanOrder)
{
    ElevationPoint* inside = addPoint({50, 50}, 4.0);
    addPoint({-0.01, 50}, 5.0);
    ElevationPoint* onEdge = addPoint({100.0005, 20}, 6.0);
    addPoint({200, 200}, 7.0);
    ElevationPoint* corner = addPoint({0, 0}, 8.0);
    TerrainElevationSource source(&terrain);
    source.setOutline();
    source.collectAll();
    EXPECT_EQ(source.getElevationPoints(), (std::vector<ElevationPoint*>{inside, onEdge, corner}));
    const std::vector<Location3> samples = allSamples(source);
    ASSERT_EQ(samples.size(), 3u);
    // The sample has the point's own position; it is not pulled back onto the edge at x = 100.
    EXPECT_EQ(samples[1].x, 100.0005);
    EXPECT_EQ(samples[1].y, 20.0);
    EXPECT_EQ(samples[1].z, 6.0);
    source.clearCollected();
    // Without an outline copy no point is kept.
    TerrainElevationSource bare(&terrain);
    bare.collectPoints();
    EXPECT_TRUE(bare.getElevationPoints().empty());
    source.clearCollected();
}

TEST_F(SourceFloor, PointsComeFirstThenEachLinesSamplesAtItsElevation)
{
    addPoint({10, 10}, 1.0);
    // A line without edges gives nothing and the next line is taken.
    addLine({}, 50.0);
    addLine({{0, 0}, {100, 0}}, 12.0);
    addLine({{0, 10}, {0, 40}}, -3.0);
    addPoint({20, 20}, 2.0);
    TerrainElevationSource source(&terrain);
    source.setOutline();
    source.collectAll();
    // The line without edges is collected like the others; only the sampling passes over it.
    EXPECT_EQ(source.getElevationLines().size(), 3u);
    const std::vector<Location3> samples = allSamples(source);
    // Two points, five samples of the first line (pieces of 25), two of the
    // second (30 is not longer than the spacing).
    ASSERT_EQ(samples.size(), 9u);
    EXPECT_EQ(samples[0].z, 1.0);
    EXPECT_EQ(samples[1].z, 2.0);
    // Samples 2 to 6 belong to the first line with edges: x runs 0, 25, 50, 75, 100, both ends
    // included.
    for (size_t i = 2; i < 7; ++i) {
        EXPECT_EQ(samples[i].z, 12.0);
        EXPECT_EQ(samples[i].x, 25.0 * double(i - 2));
    }
    EXPECT_EQ(samples[7].z, -3.0);
    EXPECT_EQ(samples[8].y, 40.0);
    // Asking again starts over.
    EXPECT_EQ(allSamples(source).size(), 9u);
    source.clearCollected();
}

TEST_F(SourceFloor, BreaksAreThePlansThenTheRetainingWalls)
{
    auto* own = new Break();
    own->setFromPoints({{0, 0}, {90, 0}}, false, false);
    own->setClosed(false);
    floor->addObject(own);
    auto* wall = new Wall();
    wall->initFromLine(pvector(Location2(0, 50), Location2(100, 50)), {}, {}, 6.0, floor, 8);
    wall->setDocument(document);
    // The flag is what makes the wall count as a break. The releasing test below builds the same
    // wall without it.
    wall->setRetainingWall(true);
    TerrainElevationSource source(&terrain);
    source.setOutline();
    source.collectAll();
    ASSERT_EQ(source.getBreaks().size(), 2u);
    EXPECT_EQ(source.getBreaks()[0], own);
    // Breaks are not cut at the triangle size: this one is 90 long, yet its sampled path has just
    // its two ends.
    EXPECT_EQ(own->getSampled().size(), 2);
    // The wall's break follows the line the wall was made from, at y = 50.
    EXPECT_EQ(source.getBreaks()[1]->getSampled().getPoint(0).y, 50.0);
    EXPECT_EQ(source.getBreaks()[1]->getSide(0).size(), 2);
    // A terrain on no plan has no breaks.
    Terrain loose;
    TerrainElevationSource none(&loose);
    none.collectBreaks();
    EXPECT_TRUE(none.getBreaks().empty());
    source.clearCollected();
}

TEST_F(SourceFloor, ReleasingTheSourceDeletesThePlansElevationData)
{
    addPoint({10, 10}, 1.0);
    // Lies outside the outline, so it is not collected, but releasing the source has to delete it
    // as well.
    addPoint({500, 500}, 1.0);
    addLine({{0, 0}, {100, 0}}, 12.0);
    // A region with a loop chained to it: both go, each once.
    ElevationLine* region = addLine({{10, 10}, {90, 10}, {90, 90}, {10, 90}}, 3.0, true);
    auto* loop = new ElevationLine(1);
    loop->setFromPoints({{40, 40}, {60, 40}, {60, 60}}, false, true);
    // The loop can now be reached in two ways, through the region's chain and through the floor's
    // list, so a deletion that follows both would free it twice.
    region->addContained(loop, true);
    floor->addObject(loop);
    auto* own = new Break();
    own->setFromPoints({{0, 0}, {90, 0}}, false, false);
    floor->addObject(own);
    auto* wall = new Wall();
    wall->initFromLine(pvector(Location2(0, 50), Location2(100, 50)), {}, {}, 6.0, floor, 8);
    wall->setDocument(document);
    // Six objects are expected to go: two points, the line, the region, its loop and the break.
    // Whatever else the list holds has to stay.
    const size_t others = floor->getAnnotationList().size() - 6;
    {
        TerrainElevationSource source(&terrain);
        source.setOutline();
        source.collectAll();
        // Collecting alone deletes nothing; the points go when the source leaves this scope.
        EXPECT_EQ(countOf<ElevationPoint>(), 2);
    }
    EXPECT_EQ(countOf<ElevationPoint>(), 0);
    EXPECT_EQ(countOf<ElevationLine>(), 0);
    EXPECT_EQ(countOf<Break>(), 0);
    EXPECT_EQ(floor->getAnnotationList().size(), others);
}

// --- Polygons and the samples of elevation lines ----------------------------------------

TEST(TerrainPolygon, ContainmentIsEvenOddAndAHoleIsOutside)
{
    polyLineS outer;
    outer.setFromPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, true);
    auto* hole = new polyLineS();
    hole->setFromPoints({{40, 40}, {60, 40}, {60, 60}, {40, 60}}, false, true);
    hole->setHole(true);
    outer.addContained(hole, true);
    TerrainPolygon polygon;
    polygon.buildFrom(outer, 7.5, 0.0, 1e300);
    EXPECT_TRUE(polygon.isClosed());
    // The hole's corners are not mixed into the outer ring; they are kept apart in getHoles().
    EXPECT_EQ(polygon.size(), 4);
    ASSERT_EQ(polygon.getHoles().size(), 1u);
    EXPECT_TRUE(polygon.contains({10, 10}));
    // A ray from (50, 50) to the right crosses the hole's side at x = 60 and the outer one at x =
    // 100. Two crossings are even, so the point is outside. From (50, 30) it passes below the hole
    // and crosses one side, so that point is inside.
    EXPECT_FALSE(polygon.contains({50, 50}));
    EXPECT_TRUE(polygon.contains({50, 30}));
    EXPECT_FALSE(polygon.contains({150, 50}));
}

TEST(TerrainPolygon, AClosedPolygonSamplesItsClosingSideToo)
{
    polyLineS square;
    square.setFromPoints({{0, 0}, {60, 0}, {60, 60}, {0, 60}}, false, true);
    TerrainPolygon polygon;
    polygon.buildFrom(square, 7.5, 30.0, 1e300);
    // Four sides of 60 at 30: two pieces each, every point once.
    const std::vector<Location3> points = polygon.sample(30.0);
    ASSERT_EQ(points.size(), 8u);
    // The last sample is the middle of the closing side from (0, 60) back to (0, 0). The start
    // corner is not given a second time.
    EXPECT_EQ(points[7].x, 0.0);
    EXPECT_EQ(points[7].y, 30.0);
    polyLineS open;
    open.setFromPoints({{0, 0}, {60, 0}}, false, false);
    open.setClosed(false);
    // Building again replaces the square. An open path includes its far end, so 60 at 30 gives 0,
    // 30 and 60.
    polygon.buildFrom(open, 7.5, 30.0, 1e300);
    EXPECT_EQ(polygon.sample(30.0).size(), 3u);
}

TEST(ElevationLineSamples, ARegionWithTheOffsetRingAddsTheRingsSamples)
{
    ElevationLine region(1);
    region.setFromPoints({{0, 0}, {90, 0}, {90, 90}, {0, 90}}, false, true);
    region.setElevation(7.0);
    // Cuts the outline for the sampling below: four sides of 90 at 30 give three samples each, 12
    // in all.
    region.buildOutline(30.0);
    const size_t alone = region.samplePoints(30.0).size();
    EXPECT_EQ(alone, 12u);
    // Both flags are needed for the ring; the plain line at the end has only kOffsetRing and stays
    // at 12.
    region.setLineFlags(ElevationLine::kRegion | ElevationLine::kOffsetRing);
    const std::vector<Location3> both = region.samplePoints(30.0);
    ASSERT_GT(both.size(), alone);
    for (const Location3& p : both) {
        EXPECT_EQ(p.z, 7.0);
    }
    // The ring lies one spacing from the outline.
    const Location3& first = both[alone];
    // Either direction is accepted: 30 is a ring inside the square, -30 one outside it.
    EXPECT_TRUE(first.x == 30.0 || first.x == -30.0) << first.x;
    // An elevation line that is no region samples no ring.
    ElevationLine line(0);
    line.setFromPoints({{0, 0}, {90, 0}, {90, 90}, {0, 90}}, false, true);
    line.setLineFlags(ElevationLine::kOffsetRing);
    line.buildOutline(30.0);
    EXPECT_EQ(line.samplePoints(30.0).size(), 12u);
}

} // namespace
