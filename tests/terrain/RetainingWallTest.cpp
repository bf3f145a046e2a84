// Retaining walls as terrain breaks and their heights from the ground, with
// the wall queries of the walls joined at their ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "terrain/Break.h"
#include "terrain/RetainingWall.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainPolyline.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallVertex.h"

namespace {

using TerrainSpace::Break;
using TerrainSpace::RetainingWall;
using TerrainSpace::Terrain;
using TerrainSpace::TerrainPolyline;

constexpr double kThickness = 6.0;

struct RetainingFloor : ::testing::Test {
    RetainingFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        terrain.joinPlan(floor);
        terrain.setElevation(10.0);
    }
    Wall* addWall(Location2 a, Location2 b, WallVertexPtr start = {}, WallVertexPtr end = {}, bool retaining = true)
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), start, end, kThickness, floor, 8);
        wall->setDocument(document);
        wall->setRetainingWall(retaining);
        return wall;
    }
    static WallVertexPtr endOf(Wall* wall) { return wall->getVertices().back(); }
    static WallVertexPtr startOf(Wall* wall) { return wall->getVertices().front(); }

    UnitSystemGuard units{false};
    Document document;
    plan* floor = nullptr;
    Terrain terrain;
};

std::vector<Location2> flat(const TerrainPolyline& line)
{
    std::vector<Location2> points;
    for (const Location3& p : line.getPoints()) {
        points.emplace_back(p.x, p.y);
    }
    return points;
}

// The points match the expected ones in order or in reverse, each within
// 1e-9.
::testing::AssertionResult sameLine(const std::vector<Location2>& got, std::vector<Location2> expected)
{
    auto matches = [&](const std::vector<Location2>& want) {
        if (want.size() != got.size()) {
            return false;
        }
        for (size_t i = 0; i < want.size(); ++i) {
            if (want[i].distanceTo(got[i]) > 1e-9) {
                return false;
            }
        }
        return true;
    };
    if (matches(expected)) {
        return ::testing::AssertionSuccess();
    }
    std::reverse(expected.begin(), expected.end());
    if (matches(expected)) {
        return ::testing::AssertionSuccess();
    }
    auto failure = ::testing::AssertionFailure() << "points:";
    for (const Location2& p : got) {
        failure << " (" << p.x << ", " << p.y << ")";
    }
    return failure;
}

// --- The wall queries ---------------------------------------------------------------

TEST_F(RetainingFloor, TheWallJoinedAtAnEndIsFoundOnBothSidesAndAFreeEndHasNone)
{
    Wall* a = addWall(Location2(0, 0), Location2(100, 0));
    Wall* b = addWall(Location2(100, 0), Location2(100, 100), endOf(a));
    EXPECT_EQ(a->findJoinedWall(1, 1), b);
    EXPECT_EQ(a->findJoinedWall(1, 4), b);
    EXPECT_EQ(b->findJoinedWall(0, 1), a);
    EXPECT_EQ(a->findJoinedWall(0, 1), nullptr);
    EXPECT_EQ(a->findJoinedWall(0, 4), nullptr);
    EXPECT_EQ(a->findJoinedWall(2, 1), nullptr);
    // With a wall on each side of the end, the modes name the two sides.
    Wall* c = addWall(Location2(100, 0), Location2(100, -100), endOf(a));
    int16_t neighbourEnd = 4;
    Wall* side0 = a->getNeighbourOnSide(1, 0, neighbourEnd);
    Wall* side1 = a->getNeighbourOnSide(1, 1, neighbourEnd);
    ASSERT_NE(side0, side1);
    EXPECT_TRUE((side0 == b && side1 == c) || (side0 == c && side1 == b));
    EXPECT_EQ(a->findJoinedWall(1, 1), side0);
    EXPECT_EQ(a->findJoinedWall(1, 4), side1);
}

TEST_F(RetainingFloor, AWallMeetsTheFaceOfTheJoinedWallThatLooksTowardIt)
{
    // A corner: a's faces run into b's inner face at x = 97.
    Wall* a = addWall(Location2(0, 0), Location2(100, 0));
    Wall* b = addWall(Location2(100, 0), Location2(100, 100), endOf(a));
    for (const int32_t mode : {1, 4}) {
        SCOPED_TRACE(mode);
        Location2 point;
        ASSERT_TRUE(a->intersectWithJoinedWall(mode, 1, *b, point));
        EXPECT_NEAR(point.x, 100.0 - kThickness / 2.0, 1e-12);
        EXPECT_NEAR(point.y, mode == 1 ? kThickness / 2.0 : -kThickness / 2.0, 1e-12);
    }
    // Seen from b, a's face toward b's body lies at y = 3.
    Location2 point;
    ASSERT_TRUE(b->intersectWithJoinedWall(1, 0, *a, point));
    EXPECT_NEAR(point.y, kThickness / 2.0, 1e-12);
    // A wall running on in line meets no face: its end is answered.
    Wall* c = addWall(Location2(0, 0), Location2(-50, 0), startOf(a));
    EXPECT_FALSE(a->intersectWithJoinedWall(1, 0, *c, point));
    EXPECT_EQ(point.x, 0.0);
    EXPECT_EQ(point.y, 0.0);
}

TEST_F(RetainingFloor, SameDirectionAsAnObjectNeedsParallelAndTheSameSense)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0), {}, {}, false);
    struct Case {
        Location2 a, b;
        bool same;
    } cases[] = {
        {{0, 10}, {50, 10}, true},
        {{50, 10}, {0, 10}, false},
        {{0, 0}, {0, 50}, false},
        {{0, 0}, {100, 0.001}, true},  // cross product 1e-5, within 0.0001
        {{0, 0}, {100, 0.02}, false},  // cross product 2e-4
    };
    for (const Case& c : cases) {
        Line line(pvector(c.a, c.b));
        EXPECT_EQ(wall->isSameDirectionAsObject(line, 0.0001), c.same) << c.b.x << ", " << c.b.y;
    }
}

// --- Breaks of single walls and their free range ----------------------------------------

TEST_F(RetainingFloor, AWallsBreakRunsAlongItsLineWithItsSidesOnItsFaces)
{
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    RetainingWall part(wall);
    part.updateBreak(terrain);
    const Break& line = part.getBreak();
    EXPECT_EQ(line.numEdges(), 1);
    EXPECT_FALSE(line.isClosed());
    EXPECT_TRUE(sameLine(flat(line.getSampled()), {{0, 0}, {100, 0}}));
    // The right normal is (0, -1): side 0 (offset -3) lies at y = 3.
    EXPECT_TRUE(sameLine(flat(line.getSide(0)), {{0, 3}, {100, 3}}));
    EXPECT_TRUE(sameLine(flat(line.getSide(1)), {{0, -3}, {100, -3}}));
    // A copy carries what was sampled.
    const Break copy(line);
    EXPECT_EQ(copy.getSampled().size(), 2);
    EXPECT_EQ(copy.getSide(1).size(), 2);
    EXPECT_EQ(copy.numEdges(), 1);
}

TEST_F(RetainingFloor, TheFreeRangeLeavesOutWhatTheJoinedWallsCover)
{
    Wall* a = addWall(Location2(0, 0), Location2(100, 0));
    double from = -1.0;
    double to = -1.0;
    RetainingWall(a).getFreeRange(from, to);
    EXPECT_EQ(from, 0.0);
    EXPECT_EQ(to, 100.0);
    // Corners at both ends: the inner faces of both joined walls.
    addWall(Location2(100, 0), Location2(100, 100), endOf(a));
    addWall(Location2(0, 100), Location2(0, 0), {}, startOf(a));
    RetainingWall(a).getFreeRange(from, to);
    EXPECT_NEAR(from, 3.0, 1e-12);
    EXPECT_NEAR(to, 97.0, 1e-12);
}

// --- Heights from the ground ----------------------------------------------------------------

TEST_F(RetainingFloor, OnFlatGroundTopsSitAtItsHeightAndBasesOneBelow)
{
    terrain.getProperties().surfaceTriangleSize = 30.0;
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    RetainingWall part(wall);
    part.updateBreak(terrain);
    part.updateHeightProfile(terrain);
    const auto& segments = wall->getHeightSegments();
    // 100 at a spacing of 30: four stretches of 25, a top and a base each.
    ASSERT_EQ(segments.size(), 8u);
    const int16_t lastLayer = int16_t(int16_t(wall->getLayerCount(1)) - 2);
    for (size_t i = 0; i < segments.size(); ++i) {
        SCOPED_TRACE(i);
        const WallHeightSegment& s = segments[i];
        const bool top = i % 2 == 0;
        EXPECT_EQ(s.getKind(), top ? WallHeightSegment::kTop : WallHeightSegment::kBase);
        EXPECT_EQ(s.getHeight(0), top ? 10.0 : 9.0);
        EXPECT_EQ(s.getHeight(1), top ? 10.0 : 9.0);
        EXPECT_NEAR(s.getPosition(0), 25.0 * double(i / 2), 1e-9);
        EXPECT_NEAR(s.getPosition(1), 25.0 * double(i / 2 + 1), 1e-9);
        EXPECT_EQ(s.getFirstLayer(), 0);
        EXPECT_EQ(s.getLastLayer(), lastLayer);
    }
}

TEST_F(RetainingFloor, FixedBitsKeepTheirKindsSegments)
{
    terrain.getProperties().surfaceTriangleSize = 60.0;
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    WallHeightSegment oldTop(WallHeightSegment::kTop, 50.0, 50.0);
    oldTop.setPosition(0, 40.0);
    oldTop.setPosition(1, 60.0);
    WallHeightSegment oldBase(WallHeightSegment::kBase, -5.0, -5.0);
    oldBase.setPosition(0, 0.0);
    oldBase.setPosition(1, 100.0);
    WallHeightSegment other(WallHeightSegment::kPonySplit, 3.0, 3.0);
    const std::vector<WallHeightSegment> before = {oldTop, oldBase, other};

    // Both bits: nothing changes, not even the segment of another kind.
    wall->getHeightSegments() = before;
    wall->setWallFlags(wall->getWallFlags() | Wall::kFixedTopHeights | Wall::kFixedBaseHeights);
    RetainingWall part(wall);
    part.updateBreak(terrain);
    part.updateHeightProfile(terrain);
    EXPECT_EQ(wall->getHeightSegments(), before);

    // Tops fixed: the old top stays, the bases come from the ground (two
    // stretches of 50), the other kind goes, sorted by start.
    wall->setWallFlags(wall->getWallFlags() & ~Wall::kFixedBaseHeights);
    part.updateHeightProfile(terrain);
    const auto& kept = wall->getHeightSegments();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].getKind(), WallHeightSegment::kBase);
    EXPECT_EQ(kept[0].getHeight(0), 9.0);
    EXPECT_EQ(kept[0].getPosition(0), 0.0);
    EXPECT_EQ(kept[1], oldTop);
    EXPECT_EQ(kept[2].getKind(), WallHeightSegment::kBase);
    EXPECT_NEAR(kept[2].getPosition(0), 50.0, 1e-9);

    // Bases fixed but no segments at all: both kinds come from the ground.
    wall->getHeightSegments().clear();
    wall->setWallFlags((wall->getWallFlags() & ~Wall::kFixedTopHeights) | Wall::kFixedBaseHeights);
    part.updateHeightProfile(terrain);
    EXPECT_EQ(wall->getHeightSegments().size(), 4u);
}

TEST_F(RetainingFloor, AWallCoveredByItsJoinedWallsGetsNoSegments)
{
    // Four units long between two walls six thick: from 3 to 1.
    Wall* wall = addWall(Location2(0, 0), Location2(4, 0));
    addWall(Location2(0, 0), Location2(0, 100), startOf(wall), {}, false);
    addWall(Location2(4, 0), Location2(4, 100), endOf(wall), {}, false);
    double from = 0.0;
    double to = 0.0;
    RetainingWall part(wall);
    part.getFreeRange(from, to);
    EXPECT_GE(from, to);
    part.updateBreak(terrain);
    part.updateHeightProfile(terrain);
    EXPECT_TRUE(wall->getHeightSegments().empty());
}

TEST_F(RetainingFloor, TheSegmentsCoverOnlyTheFreeRange)
{
    terrain.getProperties().surfaceTriangleSize = 1000.0;
    Wall* wall = addWall(Location2(0, 0), Location2(100, 0));
    addWall(Location2(100, 0), Location2(100, 100), endOf(wall), {}, false);
    RetainingWall part(wall);
    part.updateBreak(terrain);
    part.updateHeightProfile(terrain);
    const auto& segments = wall->getHeightSegments();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_NEAR(segments[0].getPosition(0), 0.0, 1e-9);
    EXPECT_NEAR(segments[0].getPosition(1), 97.0, 1e-9);
}

// --- Breaks of the plan's retaining walls ---------------------------------------------------

TEST_F(RetainingFloor, WallsEndToEndGiveOneBreakWhoseSidesFollowTheFaces)
{
    Wall* a = addWall(Location2(0, 0), Location2(100, 0));
    addWall(Location2(100, 0), Location2(100, 100), endOf(a));
    // A wall that is no retaining wall gives no break.
    addWall(Location2(500, 0), Location2(600, 0), {}, {}, false);
    std::vector<std::shared_ptr<Break>> breaks;
    RetainingWall::buildRetainingWallBreaks(terrain, breaks);
    ASSERT_EQ(breaks.size(), 1u);
    const Break& line = *breaks[0];
    EXPECT_EQ(line.numEdges(), 2);
    EXPECT_TRUE(sameLine(flat(line.getSampled()), {{0, 0}, {100, 0}, {100, 100}}));
    // Side 0 lies inside the corner, side 1 outside, mitred at the corner.
    EXPECT_TRUE(sameLine(flat(line.getSide(0)), {{0, 3}, {97, 3}, {97, 100}}));
    EXPECT_TRUE(sameLine(flat(line.getSide(1)), {{0, -3}, {103, -3}, {103, 100}}));
}

TEST_F(RetainingFloor, AnEdgeAgainstItsWallsDirectionSwapsTheSideOffsets)
{
    // The second wall is drawn from the far end to the corner: on the joined
    // break its edge runs against it, and each side line still follows each
    // wall's own face of that side.
    Wall* a = addWall(Location2(0, 0), Location2(100, 0));
    addWall(Location2(100, 100), Location2(100, 0), {}, endOf(a));
    std::vector<std::shared_ptr<Break>> breaks;
    RetainingWall::buildRetainingWallBreaks(terrain, breaks);
    ASSERT_EQ(breaks.size(), 1u);
    const Break& line = *breaks[0];
    ASSERT_EQ(line.numEdges(), 2);
    EXPECT_TRUE(sameLine(flat(line.getSampled()), {{0, 0}, {100, 0}, {100, 100}}));
    // b's right normal is (-1, 0): its side 0 face lies at x = 103.
    EXPECT_TRUE(sameLine(flat(line.getSide(0)), {{0, 3}, {103, 3}, {103, 100}}));
    EXPECT_TRUE(sameLine(flat(line.getSide(1)), {{0, -3}, {97, -3}, {97, 100}}));
}

TEST_F(RetainingFloor, SeparateWallsGiveSeparateBreaksAndNoPlanGivesNone)
{
    addWall(Location2(0, 0), Location2(100, 0));
    addWall(Location2(0, 50), Location2(100, 50));
    std::vector<std::shared_ptr<Break>> breaks;
    RetainingWall::buildRetainingWallBreaks(terrain, breaks);
    ASSERT_EQ(breaks.size(), 2u);
    EXPECT_TRUE(sameLine(flat(breaks[0]->getSampled()), {{0, 0}, {100, 0}}));
    EXPECT_TRUE(sameLine(flat(breaks[1]->getSampled()), {{0, 50}, {100, 50}}));
    Terrain loose;
    breaks.clear();
    RetainingWall::buildRetainingWallBreaks(loose, breaks);
    EXPECT_TRUE(breaks.empty());
}

TEST_F(RetainingFloor, ACurvedWallJoinsTheBreakWithItsArcCutIntoPieces)
{
    constexpr double kHalfPi = 1.5707963267948966;
    Wall* a = addWall(Location2(0, 0), Location2(100, 0));
    // A quarter circle about (100, 50) from (100, 0) to (150, 50).
    Wall* arc = addWall(Location2(100, 0), Location2(150, 50), endOf(a));
    arc->setReferenceLine(cirArc(Location2(100, 50), 50.0, -kHalfPi, 0.0, false));
    ASSERT_TRUE(arc->isCurved());
    terrain.getProperties().surfaceTriangleSize = 10.0;
    std::vector<std::shared_ptr<Break>> breaks;
    RetainingWall::buildRetainingWallBreaks(terrain, breaks);
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(breaks[0]->numEdges(), 2);
    // Each wall's own break cuts the arc; on the joined break its edge stays
    // one arc, while its side lines follow the faces at radius 50 -/+ 3.
    RetainingWall part(arc);
    part.updateBreak(terrain);
    const TerrainPolyline& sampled = part.getBreak().getSampled();
    ASSERT_GT(sampled.size(), 3);
    for (int32_t i = 0; i < sampled.size(); ++i) {
        const Location3& p = sampled.getPoint(i);
        EXPECT_NEAR(std::hypot(p.x - 100.0, p.y - 50.0), 50.0, 1e-9);
        const Location3& s0 = part.getBreak().getSide(0).getPoint(i);
        const Location3& s1 = part.getBreak().getSide(1).getPoint(i);
        EXPECT_NEAR(std::abs(std::hypot(s0.x - 100.0, s0.y - 50.0) - 50.0), 3.0, 1e-9);
        EXPECT_NEAR(std::abs(std::hypot(s1.x - 100.0, s1.y - 50.0) - 50.0), 3.0, 1e-9);
    }
    // Its heights come from the ground along the arc.
    part.updateHeightProfile(terrain);
    ASSERT_FALSE(arc->getHeightSegments().empty());
    EXPECT_EQ(arc->getHeightSegments().front().getHeight(0), 10.0);
}

// --- Terrain polylines ------------------------------------------------------------------------

TEST(TerrainPolyline, ResamplingCutsLongStretchesIntoEqualPieces)
{
    TerrainPolyline line;
    line.append(Location3(0, 0, 0));
    line.append(Location3(100, 0, 10));
    line.append(Location3(100, 20, 10));
    struct Case {
        double spacing;
        size_t count;
    } cases[] = {{30.0, 6}, {25.0, 6}, {20.0, 7}, {200.0, 3}, {0.0, 3}, {-5.0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        const std::vector<Location3> points = line.resample(c.spacing);
        ASSERT_EQ(points.size(), c.count);
        EXPECT_EQ(points.back().y, 20.0);
    }
    // 100 at 30: four pieces of 25, z running straight.
    const std::vector<Location3> points = line.resample(30.0);
    EXPECT_EQ(points[1].x, 25.0);
    EXPECT_EQ(points[1].z, 2.5);
    EXPECT_EQ(points[4].x, 100.0);
    EXPECT_EQ(points[5].z, 10.0);
    EXPECT_TRUE(TerrainPolyline().resample(10.0).empty());
}

} // namespace
