// A changed wall joined to the walls around it: split where a wall crosses
// it, ends snapped onto walls within reach, collinear overlaps cut or
// deleted, continuations merged.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"

#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/StepTrace.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "wall/Wall.h"
#include "wall/WallFurring.h"
#include "wall/WallMoveReconnector.h"
#include "wall/FloorWallIndex.h"
#include "wall/WallOverlapResolver.h"
#include "wall/WallVertex.h"

namespace {

// A document with one floor, and the walls put into it.
struct FloorOfWalls {
    FloorOfWalls()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    Wall* addWall(Location2 a, Location2 b, double thickness = 6.0, WallVertexPtr start = {}, WallVertexPtr end = {})
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), start, end, thickness, floor, 8);
        wall->setDocument(document);
        return wall;
    }
    std::vector<Wall*> walls() const
    {
        std::vector<Wall*> found;
        for (int32_t slot = 0; slot < floor->getWalls().size(); ++slot) {
            if (Wall* wall = floor->getWalls().getAt(slot)) {
                found.push_back(wall);
            }
        }
        return found;
    }
    static bool at(const Location2& p, double x, double y) { return std::abs(p.x - x) < 1e-9 && std::abs(p.y - y) < 1e-9; }

    Document document;
    plan* floor = nullptr;
};

struct ResolvedWalls : ::testing::Test, FloorOfWalls {};

// A document of its own with one floor, for a case of a table.
struct OneFloor {
    OneFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    Wall* add(Location2 a, Location2 b, double thickness = 6.0, WallVertexPtr start = {})
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), start, {}, thickness, floor, 8);
        wall->setDocument(document);
        return wall;
    }
    // A curved wall 6 thick on the circle about the centre, counter-clockwise
    // from angle a0 to a1.
    Wall* addArc(Location2 centre, double radius, double a0, double a1)
    {
        auto* wall = new Wall();
        wall->setReferenceLine(cirArc(centre, radius, a0, a1, false));
        wall->createEndVertices(false);
        wall->setThickness(6.0);
        wall->setDocument(document);
        wall->moveToPlan(floor, nullptr);
        return wall;
    }
    Document document;
    plan* floor = nullptr;
};

TEST_F(ResolvedWalls, AWallDrawnAcrossAnotherIsSplitAtTheCrossingAnInteriorVertexOfTheOther)
{
    Wall* across = addWall({0, 0}, {100, 0});
    Wall* drawn = addWall({50, -40}, {50, 40});
    WallOverlapResolver resolver(*drawn);
    ASSERT_EQ(resolver.getPieces().size(), 2u);
    EXPECT_EQ(resolver.getPieces()[0], drawn);
    Wall* second = resolver.getPieces()[1];
    EXPECT_TRUE(at(drawn->getEndPoint(1), 50, 0));
    EXPECT_TRUE(at(second->getEndPoint(0), 50, 0));
    EXPECT_TRUE(at(second->getEndPoint(1), 50, 40));
    // The crossing vertex is shared by both pieces and lies inside the other.
    ASSERT_EQ(across->getVertices().size(), 3u);
    WallVertex* middle = across->getVertices()[1].get();
    EXPECT_TRUE(at(middle->getLocation(), 50, 0));
    EXPECT_TRUE(middle->hasWall(drawn));
    EXPECT_TRUE(middle->hasWall(second));
    EXPECT_EQ(walls().size(), 3u);
}

TEST_F(ResolvedWalls, AnEndShortOfAWallWithinReachMovesOntoItsLineAndSharesAVertex)
{
    Wall* base = addWall({0, 0}, {100, 0});
    Wall* drawn = addWall({50, 4}, {50, 80}); // 4 short, reach 6 at a right angle
    WallOverlapResolver resolver(*drawn);
    EXPECT_TRUE(at(drawn->getEndPoint(0), 50, 0));
    ASSERT_EQ(base->getVertices().size(), 3u);
    EXPECT_EQ(base->getVertices()[1].get(), drawn->getEndVertex(0));
    // The T breaks the base's lines on the drawn wall's side only.
    base->generateLayerLines(0);
    EXPECT_EQ(base->getMainPart().getLineLists()[0].size(), 2u);
    EXPECT_EQ(base->getMainPart().getLineLists()[1].size(), 1u);

    // Farther than the reach the end stays where it was drawn.
    Wall* far = addWall({20, 7}, {20, 80});
    const WallOverlapResolver farResolver(*far);
    EXPECT_TRUE(at(far->getEndPoint(0), 20, 7));
    EXPECT_EQ(base->getVertices().size(), 3u);
}

// A curved wall on the floor: a quarter circle of radius 28 about the
// centre, counter-clockwise from its lowest point.
Wall* addQuarterArcWall(Document& document, plan* floor, Location2 centre)
{
    auto* curved = new Wall();
    curved->setReferenceLine(cirArc(centre, 28.0, -Vector2::kPi / 2.0, 0.0, false));
    curved->createEndVertices(false);
    curved->setThickness(6.0);
    curved->setDocument(document);
    curved->moveToPlan(floor, nullptr);
    return curved;
}

TEST_F(ResolvedWalls, ACurvedWallEndingJustShortOfAStraightOneIsJoinedToItWithAnEndOffset)
{
    // The arc starts at (50, 2), 2 above the straight wall's line: their
    // lines never cross, but they come within their half thicknesses.
    for (const bool resolveCurved : {true, false}) {
        Document local;
        local.setGenInfo(std::make_unique<genPlanInfo>(&local));
        local.setFloorPlan(1, std::make_unique<plan>(&local));
        plan* on = local.getFloorPlan(1);
        auto* straight = new Wall();
        straight->initFromLine(pvector(Location2(0, 0), Location2(100, 0)), {}, {}, 6.0, on, 8);
        straight->setDocument(local);
        Wall* curved = addQuarterArcWall(local, on, Location2(50, 30));
        {
            const WallOverlapResolver resolver(resolveCurved ? *curved : *straight);
        }
        // The curved wall's start vertex lies on the straight wall's line, in
        // its middle, and its end keeps its own point by an offset.
        const WallVertex* start = curved->getEndVertex(0);
        ASSERT_NE(start, nullptr) << resolveCurved;
        EXPECT_TRUE(at(start->getLocation(), 50, 0)) << resolveCurved;
        EXPECT_TRUE(start->hasWall(straight)) << resolveCurved;
        EXPECT_EQ(straight->getVertices().size(), 3u) << resolveCurved;
        EXPECT_NEAR(std::fabs(curved->getEndOffset(0)), 2.0, 1e-9) << resolveCurved;
        EXPECT_TRUE(at(curved->getEndPoint(0), 50, 2)) << resolveCurved;
    }
    // 12 above the line (beyond the half thicknesses) nothing joins.
    Wall* straight = addWall({0, 0}, {100, 0});
    Wall* far = addQuarterArcWall(document, floor, Location2(50, 40));
    {
        const WallOverlapResolver resolver(*far);
    }
    EXPECT_FALSE(far->getEndVertex(0)->hasWall(straight));
    EXPECT_EQ(straight->getVertices().size(), 2u);
}

// A straight wall crossing a quarter circle's full circle at (0, 0), far past
// the arc's free end at (50, 50) along the arc, though just at the end of
// its chord: the arc keeps its end, whichever wall is resolved.
TEST_F(ResolvedWalls, ACurvedWallsEndStaysAwayFromACrossingOfItsCirclePastTheArc)
{
    for (const bool resolveCurved : {true, false}) {
        SCOPED_TRACE(resolveCurved ? "curved resolved" : "straight resolved");
        OneFloor local;
        Wall* straight = local.add({-30, 30}, {30, -30});
        Wall* curved = local.addArc(Location2(50, 0), 50.0, 0.0, Vector2::kPi / 2.0);
        int16_t end = 0;
        EXPECT_NEAR(curved->getNearerEndDistance(Location2(0, 0), end), -25.0 * Vector2::kPi, 1e-9);
        EXPECT_EQ(end, 1);
        {
            const WallOverlapResolver resolver(resolveCurved ? *curved : *straight);
        }
        EXPECT_TRUE(at(curved->getEndPoint(0), 100, 0));
        EXPECT_TRUE(at(curved->getEndPoint(1), 50, 50));
        EXPECT_TRUE(at(straight->getEndPoint(0), -30, 30));
        EXPECT_TRUE(at(straight->getEndPoint(1), 30, -30));
    }
}

// A straight wall drawn up to the middle of a quarter circle's arc, 29 off
// its chord: the arc takes the straight wall's end vertex as one of its own
// (a tee on the curved wall), whichever wall is resolved.
TEST_F(ResolvedWalls, AWallEndingOnACurvedWallsArcSharesAVertexWithIt)
{
    const double h = 100.0 * std::sqrt(0.5);
    for (const bool resolveCurved : {true, false}) {
        SCOPED_TRACE(resolveCurved ? "curved resolved" : "straight resolved");
        OneFloor local;
        Wall* curved = local.addArc(Location2(0, 0), 100.0, 0.0, Vector2::kPi / 2.0);
        Wall* straight = local.add({0, 0}, {h, h});
        {
            const WallOverlapResolver resolver(resolveCurved ? *curved : *straight);
        }
        ASSERT_EQ(curved->getVertices().size(), 3u);
        const WallVertex* tee = curved->getVertices()[1].get();
        EXPECT_TRUE(at(tee->getLocation(), h, h));
        EXPECT_TRUE(tee->hasWall(straight));
        EXPECT_EQ(straight->getEndVertex(1), tee);
    }
}

TEST_F(ResolvedWalls, ACurvedWallJoinsAcrossAGapUpToTheSumOfTheHalfThicknesses)
{
    // The arc's start lies `gap` above the straight wall's line: joined (by
    // an end offset of the gap) up to half the one wall's thickness plus half
    // the other's, and no farther. A 4 gap between 6 walls joins.
    struct Case {
        double straightThickness, curvedThickness, gap;
        bool joined;
    };
    const Case cases[] = {
        {6.0, 6.0, 4.0, true}, {6.0, 6.0, 5.9, true}, {6.0, 6.0, 6.1, false}, {2.0, 2.0, 1.9, true},
        {2.0, 2.0, 2.1, false}, {2.0, 6.0, 3.9, true}, {2.0, 6.0, 4.1, false}, {6.0, 2.0, 4.1, false},
    };
    for (const Case& c : cases) {
        OneFloor local;
        Wall* straight = local.add({0, 0}, {100, 0}, c.straightThickness);
        Wall* curved = addQuarterArcWall(local.document, local.floor, Location2(50, 28 + c.gap));
        curved->setThickness(c.curvedThickness);
        {
            const WallOverlapResolver resolver(*curved);
        }
        const std::string label = std::to_string(c.straightThickness) + "/" + std::to_string(c.curvedThickness) +
                                  " gap " + std::to_string(c.gap);
        EXPECT_EQ(curved->getEndVertex(0)->hasWall(straight), c.joined) << label;
        EXPECT_EQ(straight->getVertices().size(), c.joined ? 3u : 2u) << label;
        EXPECT_NEAR(std::fabs(curved->getEndOffset(0)), c.joined ? c.gap : 0.0, 1e-9) << label;
        EXPECT_TRUE(at(curved->getEndPoint(0), 50, c.gap)) << label;
    }
}

TEST_F(ResolvedWalls, AWallOverTheMiddleOfALongerCollinearOneCutsItInTwo)
{
    Wall* longer = addWall({0, 0}, {100, 0}, 6.0);
    Wall* drawn = addWall({30, 0}, {60, 0}, 8.0); // another thickness: no merge
    WallOverlapResolver resolver(*drawn);
    const std::vector<Wall*> all = walls();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(at(longer->getEndPoint(0), 0, 0));
    EXPECT_TRUE(at(longer->getEndPoint(1), 30, 0));
    Wall* rest = nullptr;
    for (Wall* wall : all) {
        if (wall != longer && wall != drawn) {
            rest = wall;
        }
    }
    ASSERT_NE(rest, nullptr);
    EXPECT_TRUE(at(rest->getEndPoint(0), 60, 0));
    EXPECT_TRUE(at(rest->getEndPoint(1), 100, 0));
    // The pieces share the drawn wall's end vertices.
    EXPECT_EQ(longer->getEndVertex(1), drawn->getEndVertex(0));
    EXPECT_EQ(rest->getEndVertex(0), drawn->getEndVertex(1));
}

TEST_F(ResolvedWalls, AWallOverTheWholeOfAShorterOneDeletesIt)
{
    Wall* shorter = addWall({40, 0}, {60, 0});
    const simpleID shorterId = shorter->getID();
    Wall* drawn = addWall({0, 0}, {100, 0});
    WallOverlapResolver resolver(*drawn);
    EXPECT_EQ(walls(), std::vector<Wall*>{drawn});
    ASSERT_EQ(resolver.getDeletedWalls().size(), 1u);
    EXPECT_EQ(resolver.getDeletedWalls()[0], shorterId);
}

TEST_F(ResolvedWalls, BelowFiveDegreesTheReachIsTheLargerThickness)
{
    Wall* a = addWall({0, 0}, {100, 0}, 6.0);
    auto angled = [&](double degrees, double thickness) {
        const double r = degrees * Vector2::kPi / 180.0;
        return addWall({0, 0}, {100 * std::cos(r), 100 * std::sin(r)}, thickness);
    };
    EXPECT_DOUBLE_EQ(getJoinReach(*a, *angled(3.0, 4.0), {0, 0}), 6.0);
    EXPECT_DOUBLE_EQ(getJoinReach(*a, *angled(90.0, 8.0), {0, 0}), 8.0);
    EXPECT_NEAR(getJoinReach(*a, *angled(30.0, 4.0), {0, 0}), 12.0, 1e-9);
    EXPECT_NEAR(getJoinReach(*a, *angled(6.0, 4.0), {0, 0}), 6.0 / std::sin(6.0 * Vector2::kPi / 180.0), 1e-9);
}

TEST_F(ResolvedWalls, AContinuationMergesUnlessAnEndHasAnOffset)
{
    Wall* first = addWall({0, 0}, {100, 0});
    Wall* drawn = addWall({100, 0}, {200, 0}, 6.0, first->getVertices().back());
    const simpleID firstId = first->getID();
    WallOverlapResolver resolver(*drawn);
    EXPECT_EQ(walls(), std::vector<Wall*>{drawn});
    EXPECT_TRUE(at(drawn->getEndPoint(0), 0, 0));
    EXPECT_TRUE(at(drawn->getEndPoint(1), 200, 0));
    EXPECT_EQ(resolver.getDeletedWalls(), std::vector<simpleID>{firstId});

    // A wall in line whose end at the vertex keeps an offset is not merged
    // (a third wall there keeps the offset from being taken back).
    Wall* kept = addWall({200, 0}, {300, 0}, 6.0, drawn->getVertices().back());
    addWall({300, 0}, {300, 50}, 6.0, kept->getVertices().back());
    kept->setEndOffset(1, 0.5);
    Wall* next = addWall({300, 0}, {400, 0}, 6.0, kept->getVertices().back());
    const WallOverlapResolver nextResolver(*next);
    EXPECT_TRUE(nextResolver.getDeletedWalls().empty());
    EXPECT_TRUE(at(next->getEndPoint(0), 300, 0));
    EXPECT_EQ(walls().size(), 4u);
}

// Two halves of one circle continue each other at both of their ends, but
// they are not merged: a merge would make one wall whose ends coincide.
// They are joined at both ends instead.
TEST_F(ResolvedWalls, TwoHalvesOfACircleAreNotMergedIntoAWallWhoseEndsCoincide)
{
    for (const int resolved : {0, 1}) {
        SCOPED_TRACE(resolved);
        OneFloor local;
        Wall* upper = local.addArc(Location2(0, 0), 100.0, 0.0, Vector2::kPi);
        Wall* lower = local.addArc(Location2(0, 0), 100.0, Vector2::kPi, 2.0 * Vector2::kPi);
        const WallOverlapResolver resolver(resolved == 0 ? *upper : *lower);
        EXPECT_TRUE(resolver.getDeletedWalls().empty());
        int32_t count = 0;
        for (int32_t slot = 0; slot < local.floor->getWalls().size(); ++slot) {
            count += local.floor->getWalls().getAt(slot) != nullptr ? 1 : 0;
        }
        ASSERT_EQ(count, 2);
        EXPECT_TRUE(upper->isCurved());
        EXPECT_TRUE(lower->isCurved());
        EXPECT_EQ(upper->getEndVertex(1), lower->getEndVertex(0));
        EXPECT_EQ(lower->getEndVertex(1), upper->getEndVertex(0));
    }
}

TEST_F(ResolvedWalls, AnEndBesideAParallelWallsStartSharesOneVertexWithIt)
{
    // The drawn wall ends at (100, 0); a parallel wall starts 2 on and 4 to
    // the side, within both walls' half thicknesses. The drawn wall's end
    // comes level with the other's start (102), and the weaker vertex goes
    // into the stronger one, and the wall that changes vertex reaches across
    // to it by an end offset.
    struct Case {
        double otherThickness;
        uint8_t option29;
        bool merged;
        double sharedY;   // where the one vertex lies
        double drawnOffset, otherOffset;
    };
    const Case cases[] = {
        {6.0, 0, true, 0.0, 0.0, 4.0},  // alike: the drawn wall's end vertex, found first, stays
        {8.0, 0, true, 4.0, -4.0, 0.0}, // the thicker wall's vertex stays
        {6.0, 1, false, 0.0, 0.0, 0.0}, // a wall marked so keeps its own vertex
    };
    for (const Case& c : cases) {
        OneFloor local;
        Wall* other = local.add({102, 4}, {200, 4}, c.otherThickness);
        other->setWallOption29(c.option29);
        Wall* drawn = local.add({0, 0}, {100, 0});
        {
            const WallOverlapResolver resolver(*drawn);
        }
        const std::string label = "thickness " + std::to_string(c.otherThickness) + " option " + std::to_string(c.option29);
        EXPECT_EQ(drawn->getEndVertex(1) == other->getEndVertex(0), c.merged) << label;
        if (!c.merged) {
            EXPECT_TRUE(at(other->getEndVertex(0)->getLocation(), 102, 4)) << label;
            continue;
        }
        const WallVertex* shared = drawn->getEndVertex(1);
        ASSERT_NE(shared, nullptr) << label;
        EXPECT_TRUE(at(shared->getLocation(), 102, c.sharedY)) << label;
        EXPECT_EQ(shared->getWalls().size(), 2u) << label;
        // Each wall keeps its own line; the offsets reach the one vertex.
        EXPECT_NEAR(drawn->getEndOffset(1), c.drawnOffset, 1e-9) << label;
        EXPECT_NEAR(std::fabs(other->getEndOffset(0)), c.otherOffset, 1e-9) << label;
        EXPECT_NEAR(other->getReferenceLine().getStart().y, 4.0, 1e-9) << label;
        EXPECT_NEAR(drawn->getReferenceLine().getEndPoint(ENDV).y, 0.0, 1e-9) << label;
    }
}

TEST_F(ResolvedWalls, AWallDrawnUpToACornerALittleOffItsLineJoinsTheCornersVertex)
{
    // A corner at (100, 0); the drawn wall comes up to it 2 beside the
    // corner's upright wall. The corner's vertex, of two walls, is the
    // stronger: it stays where it is, and the drawn wall's end joins it by
    // an end offset of 2.
    Wall* along = addWall({0, 0}, {100, 0});
    Wall* upright = addWall({100, 0}, {100, 80}, 6.0, along->getVertices().back());
    const WallVertexPtr corner = along->getVertices().back();
    Wall* drawn = addWall({102, -50}, {102, -2});
    {
        const WallOverlapResolver resolver(*drawn);
    }
    EXPECT_EQ(drawn->getEndVertex(1), corner.get());
    EXPECT_TRUE(at(corner->getLocation(), 100, 0));
    EXPECT_EQ(corner->getWalls().size(), 3u);
    EXPECT_TRUE(at(drawn->getReferenceLine().getEndPoint(ENDV), 102, 0));
    EXPECT_NEAR(std::fabs(drawn->getEndOffset(1)), 2.0, 1e-9);
    EXPECT_TRUE(at(along->getEndPoint(1), 100, 0));
    EXPECT_TRUE(at(upright->getEndPoint(0), 100, 0));
    EXPECT_EQ(walls().size(), 3u);
}

TEST_F(ResolvedWalls, AShortWallAtTheEndKeepsItsLengthAndItsFarVertex)
{
    // A wall 4 long stands on the drawn wall's end; a slanted wall goes on
    // from its top. Its top vertex lies within a thickness of the drawn
    // wall's end, but merging it would fold the short wall to nothing.
    Wall* drawn = addWall({0, 0}, {100, 0});
    Wall* shortWall = addWall({100, 0}, {100, 4});
    const WallVertexPtr top = shortWall->getVertices().back();
    Wall* slanted = addWall({100, 4}, {150, 50}, 6.0, top);
    {
        const WallOverlapResolver resolver(*drawn);
    }
    EXPECT_EQ(drawn->getEndVertex(1), shortWall->getEndVertex(0));
    EXPECT_TRUE(at(shortWall->getEndPoint(0), 100, 0));
    EXPECT_TRUE(at(shortWall->getEndPoint(1), 100, 4));
    EXPECT_EQ(shortWall->getEndVertex(1), top.get());
    EXPECT_EQ(slanted->getEndVertex(0), top.get());
    EXPECT_TRUE(at(top->getLocation(), 100, 4));
    EXPECT_NEAR(shortWall->getLength(), 4.0, 1e-9);
    EXPECT_EQ(walls().size(), 3u);
}

TEST_F(ResolvedWalls, NoVertexMergeWhereTwoWallsInLineWouldRunTheSameWayFromIt)
{
    // The drawn wall ends at (100, 0) on the start of an upright wall; a
    // wall 2 beside the upright starts 3 from that corner. Going down it
    // joins the corner (an end offset of 2); going up it would lie along the
    // upright from the same vertex, and keeps its own start.
    for (const bool goesUp : {false, true}) {
        OneFloor local;
        Wall* drawn = local.add({0, 0}, {100, 0});
        local.add({100, 0}, {100, 50});
        Wall* beside = goesUp ? local.add({102, 3}, {102, 60}) : local.add({102, -3}, {102, -60});
        {
            const WallOverlapResolver resolver(*drawn);
        }
        const WallVertex* corner = drawn->getEndVertex(1);
        ASSERT_NE(corner, nullptr);
        EXPECT_TRUE(at(corner->getLocation(), 100, 0)) << goesUp;
        EXPECT_EQ(corner->hasWall(beside), !goesUp) << goesUp;
        EXPECT_NEAR(std::fabs(beside->getEndOffset(0)), goesUp ? 0.0 : 2.0, 1e-9) << goesUp;
        EXPECT_TRUE(at(beside->getReferenceLine().getStart(), 102, goesUp ? 3.0 : 0.0)) << goesUp;
    }
}

TEST_F(ResolvedWalls, AVertexMergesOnlyWithinHalfTheThicknessOfTheLineOfAWallAtAnAngle)
{
    // A slanted wall starts near the corner where the drawn wall ends on an
    // upright one. Nothing at the corner lies in line with it, so the corner
    // must lie within its half thickness (3) of its line: 2.83 joins (by an
    // end offset of that), 5.66 does not, though both starts lie within a
    // thickness of the corner.
    for (const double off : {2.0, 4.0}) {
        OneFloor local;
        Wall* drawn = local.add({0, 0}, {100, 0});
        local.add({100, 0}, {100, 50});
        Wall* slanted = local.add({100 + off, -off}, {150 + off, 50 - off});
        {
            const WallOverlapResolver resolver(*drawn);
        }
        const WallVertex* corner = drawn->getEndVertex(1);
        ASSERT_NE(corner, nullptr);
        EXPECT_TRUE(at(corner->getLocation(), 100, 0)) << off;
        const bool joined = off == 2.0;
        EXPECT_EQ(corner->hasWall(slanted), joined) << off;
        EXPECT_NEAR(std::fabs(slanted->getEndOffset(0)), joined ? off * std::sqrt(2.0) : 0.0, 1e-9) << off;
        EXPECT_TRUE(at(slanted->getReferenceLine().getStart(), 100 + off, -off)) << off;
    }
}

TEST_F(ResolvedWalls, NoVertexMergeThatWouldMakeTwoWallsRunBetweenTheSameVertices)
{
    // The drawn wall ends on the start of an upright wall; a wall from the
    // upright's top comes down to 2 beside the corner. Merging its end into
    // the corner would make it run beside the upright between the same two
    // vertices: it keeps its own end.
    Wall* drawn = addWall({0, 0}, {100, 0});
    Wall* upright = addWall({100, 0}, {100, 50});
    Wall* down = addWall({100, 50}, {102, 3}, 6.0, upright->getVertices().back());
    {
        const WallOverlapResolver resolver(*drawn);
    }
    const WallVertex* corner = drawn->getEndVertex(1);
    ASSERT_NE(corner, nullptr);
    EXPECT_TRUE(corner->hasWall(upright));
    EXPECT_FALSE(corner->hasWall(down));
    EXPECT_TRUE(at(down->getEndVertex(1)->getLocation(), 102, 3));
    EXPECT_TRUE(at(down->getEndPoint(1), 102, 3));
    EXPECT_EQ(down->getEndVertex(0), upright->getEndVertex(1));
}

TEST_F(ResolvedWalls, EndCandidatesAsFarFromTheEndAreToldApartOnTheMeasuringLines)
{
    // The drawn wall's end (100, 0) lies 3 beyond a wall standing on its
    // line at 97 and 3 short of a wall crossing it at 45 degrees at 103. In
    // a plan walls are measured on their side-0 faces: the crossing wall's
    // face meets the drawn wall's 1.76 from the end, the standing wall's 6
    // from it when it rises from the line (its face at x = 94), 0 when it
    // comes down onto it (its face at x = 100).
    for (const bool standingRises : {true, false}) {
        OneFloor local;
        Wall* standing = standingRises ? local.add({97, 0}, {97, 50}) : local.add({97, 50}, {97, 0});
        Wall* crossing = local.add({73, -30}, {133, 30});
        Wall* drawn = local.add({0, 0}, {100, 0});
        {
            const WallOverlapResolver resolver(*drawn);
        }
        const double endX = standingRises ? 103.0 : 97.0;
        EXPECT_TRUE(at(drawn->getEndPoint(1), endX, 0)) << standingRises << " " << drawn->getEndPoint(1).x;
        const WallVertex* end = drawn->getEndVertex(1);
        ASSERT_NE(end, nullptr);
        EXPECT_TRUE(end->hasWall(standingRises ? crossing : standing)) << standingRises;
    }
}

TEST_F(ResolvedWalls, CandidatesFromTheIndexGiveTheSameJoinsAsTheWholeList)
{
    for (int i = 0; i < 10; ++i) {
        addWall({20.0 * i, 0}, {20.0 * i + 16.0, 0});
    }
    // Crossings 8 inside both walls: farther than the reach from every end.
    Wall* drawn = addWall({48, -30}, {48, 30});
    const FloorWallIndex index(*floor);
    WallOverlapResolver resolver(*drawn, &index);
    EXPECT_EQ(resolver.getPieces().size(), 2u);
    Wall* plainDrawn = addWall({108, -30}, {108, 30});
    const WallOverlapResolver plain(*plainDrawn);
    EXPECT_EQ(plain.getPieces().size(), 2u);
    const std::vector<Wall*> found = index.wallsNear(Location2(-1, -1), Location2(1, 1), 0.0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(at(found[0]->getEndPoint(0), 0, 0));
}

TEST_F(ResolvedWalls, AnUpdatedWallJoinsItsOverlapsOnceUnlessItSkipsThatUpdate)
{
    // A wall over the whole of a shorter one: its update deletes the other.
    Wall* shorter = addWall({40, 0}, {60, 0});
    (void)shorter;
    Wall* over = addWall({0, 0}, {100, 0});
    ASSERT_EQ(walls().size(), 2u);
    over->update();
    EXPECT_EQ(walls(), std::vector<Wall*>{over});

    // A continuation in line: skipped for one update, merged by the next.
    Wall* drawn = addWall({100, 0}, {200, 0}, 6.0, over->getVertices().back());
    ASSERT_EQ(walls().size(), 2u);
    drawn->setSkipNextUpdate(true);
    drawn->update();
    EXPECT_EQ(walls().size(), 2u);
    EXPECT_FALSE(drawn->isSkipNextUpdate());
    drawn->update();
    EXPECT_EQ(walls(), std::vector<Wall*>{drawn});
    EXPECT_TRUE(at(drawn->getEndPoint(0), 0, 0));
    EXPECT_TRUE(at(drawn->getEndPoint(1), 200, 0));
}

TEST_F(ResolvedWalls, TheUpdatesOfAResolversOwnChangesStartNoSecondResolver)
{
    std::vector<std::string> steps;
    Wall* across = addWall({0, 0}, {100, 0});
    Wall* drawn = addWall({50, -40}, {50, 40});
    {
        testing_support::HookGuard<StepRecorder> recorder(setStepRecorder, [&](const std::string& step) { steps.push_back(step); });
        // The split updates both pieces and the crossed wall.
        drawn->update();
    }
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "WallOverlapResolver"), 1);
    EXPECT_GT(std::count(steps.begin(), steps.end(), "Wall::resolveOverlaps"), 1);
    EXPECT_EQ(walls().size(), 3u);
    EXPECT_EQ(across->getVertices().size(), 3u);
    EXPECT_FALSE(WallOverlapResolver::isRunning());
}

} // namespace

namespace {

// The walls a user draws one after another, each from its own two points,
// joined to those already there as each is finished.
struct DrawnHouse : ResolvedWalls {
    Wall* draw(Location2 a, Location2 b)
    {
        Wall* wall = addWall(a, b);
        const WallOverlapResolver resolver(*wall);
        return wall;
    }
    static size_t piecesOf(Wall& wall, int32_t line)
    {
        wall.invalidateLayerLines();
        wall.generateLayerLines(0);
        return wall.getMainPart().getLineLists().at(size_t(line)).size();
    }
};

TEST_F(DrawnHouse, ARectangleAndAWallAcrossMakeCleanCornersAndTeesBrokenOnlyThere)
{
    // Counter-clockwise: each wall's side 0 (line 0) faces the inside.
    Wall* south = draw({0, 0}, {200, 0});
    Wall* east = draw({200, 0}, {200, 120});
    Wall* north = draw({200, 120}, {0, 120});
    Wall* west = draw({0, 120}, {0, 0});
    const std::vector<Wall*> ring{south, east, north, west};
    for (size_t i = 0; i < ring.size(); ++i) {
        // Consecutive walls share their corner vertex.
        EXPECT_EQ(ring[i]->getEndVertex(1), ring[(i + 1) % 4]->getEndVertex(0)) << i;
    }
    // The outer faces meet at the corner without overshoot.
    south->generateLayerLines(0);
    const WallLineRecord& outer = south->getMainPart().getLineLists()[1][0];
    EXPECT_TRUE(at(outer.points[1], 203, -3));
    EXPECT_TRUE(at(outer.points[0], -3, -3));

    Wall* across = draw({100, 0}, {100, 120});
    EXPECT_EQ(walls().size(), 5u);
    ASSERT_EQ(south->getVertices().size(), 3u);
    EXPECT_EQ(south->getVertices()[1].get(), across->getEndVertex(0));
    EXPECT_EQ(north->getVertices()[1].get(), across->getEndVertex(1));
    // The through walls' inner lines are broken at the T's only.
    EXPECT_EQ(piecesOf(*south, 0), 2u);
    EXPECT_EQ(piecesOf(*north, 0), 2u);
    EXPECT_EQ(piecesOf(*south, 1), 1u);
    EXPECT_EQ(piecesOf(*north, 1), 1u);
    EXPECT_EQ(piecesOf(*east, 0), 1u);
    EXPECT_EQ(piecesOf(*west, 0), 1u);

    // Taking the wall across away closes the breaks.
    across->deleteFromPlan();
    EXPECT_EQ(piecesOf(*south, 0), 1u);
    EXPECT_EQ(piecesOf(*north, 0), 1u);
}

} // namespace

namespace {

// An interior wall between the two long walls of a rectangle, joined to
// them at T's, with walls attached to either side of its middle.
struct MovedWall : DrawnHouse {
    MovedWall()
    {
        south = draw({0, 0}, {200, 0});
        east = draw({200, 0}, {200, 120});
        north = draw({200, 120}, {0, 120});
        west = draw({0, 120}, {0, 0});
        inner = draw({100, 0}, {100, 120});
    }
    Wall* south = nullptr;
    Wall* east = nullptr;
    Wall* north = nullptr;
    Wall* west = nullptr;
    Wall* inner = nullptr;
};

TEST_F(MovedWall, AWallBetweenTwoTeesDraggedSidewaysKeepsItsEndsOnTheirLines)
{
    // The inner wall runs up (+y): its side 1 is toward +x.
    Wall* right = draw({100, 60}, {160, 60});
    Wall* left = draw({40, 60}, {100, 60});
    ASSERT_EQ(inner->getVertices().size(), 3u);
    offsetWallKeepingJoins(*inner, 20.0);
    EXPECT_TRUE(at(inner->getEndPoint(0), 120, 0));
    EXPECT_TRUE(at(inner->getEndPoint(1), 120, 120));
    // The T's moved along with it.
    ASSERT_EQ(south->getVertices().size(), 3u);
    EXPECT_EQ(south->getVertices()[1].get(), inner->getEndVertex(0));
    EXPECT_EQ(north->getVertices()[1].get(), inner->getEndVertex(1));
    // The attached walls reach it again, from both sides.
    EXPECT_TRUE(at(right->getEndPoint(0), 120, 60));
    EXPECT_TRUE(at(right->getEndPoint(1), 160, 60));
    EXPECT_TRUE(at(left->getEndPoint(1), 120, 60));
    EXPECT_TRUE(inner->getVertices()[1]->hasWall(right));
    EXPECT_TRUE(inner->getVertices()[1]->hasWall(left));
}

TEST_F(MovedWall, AnOuterWallMovedOutwardTakesTheCornerWallsAlong)
{
    // The east wall runs up: its side 1 is outside.
    offsetWallKeepingJoins(*east, 20.0);
    EXPECT_TRUE(at(east->getEndPoint(0), 220, 0));
    EXPECT_TRUE(at(east->getEndPoint(1), 220, 120));
    EXPECT_TRUE(at(south->getEndPoint(1), 220, 0));
    EXPECT_TRUE(at(north->getEndPoint(0), 220, 120));
    EXPECT_EQ(south->getEndVertex(1), east->getEndVertex(0));
    EXPECT_EQ(north->getEndVertex(0), east->getEndVertex(1));
    EXPECT_EQ(walls().size(), 5u);
}

TEST_F(MovedWall, AShortWallThatWouldVanishIsDeleted)
{
    Wall* stub = draw({100, 60}, {110, 60});
    const simpleID stubId = stub->getID();
    offsetWallKeepingJoins(*inner, 20.0);
    for (Wall* wall : walls()) {
        EXPECT_NE(wall->getID(), stubId);
    }
    EXPECT_EQ(walls().size(), 5u);
    EXPECT_TRUE(at(inner->getEndPoint(0), 120, 0));
}

} // namespace

namespace {

// A host wall 6 thick along y = 0 with a furred wall 2 thick laid against it
// (y = 4). The host links with the walls furring it, as one read from a file
// does, so that every update links the two again.
struct FurredFloor : FloorOfWalls {
    FurredFloor()
    {
        host = addWall({0, 0}, {200, 0}, 6.0);
        host->setAttachesLikeFurred(true);
        furred = addWall({0, 4}, {200, 4}, 2.0);
        furred->setFurred(true);
        furred->update();
    }
    // A wall from the point to the furred wall's vertex at x, made as the
    // wall tool makes one: on private vertices, then updated.
    Wall* drawTo(Location2 from, double x, double thickness = 4.0)
    {
        Wall* wall = addWall(from, {x, 4}, thickness);
        wall->update();
        return wall;
    }
    std::vector<Wall*> connectors() const
    {
        std::vector<Wall*> found;
        for (Wall* wall : walls()) {
            if (wall->isAutoGenerated()) {
                found.push_back(wall);
            }
        }
        return found;
    }
    std::vector<Wall*> invisibleWalls() const
    {
        std::vector<Wall*> found;
        for (Wall* wall : walls()) {
            if (wall->isInvisible()) {
                found.push_back(wall);
            }
        }
        return found;
    }
    Wall* byId(simpleID id) const
    {
        for (Wall* wall : walls()) {
            if (wall->getID() == id) {
                return wall;
            }
        }
        return nullptr;
    }
    Wall* host = nullptr;
    Wall* furred = nullptr;
};

struct FurredWalls : ::testing::Test, FurredFloor {};

TEST_F(FurredWalls, AWallDrawnAgainstAFurredWallGetsAConnectorToTheHostFromTheRebuildItsUpdateRuns)
{
    Wall* interior = drawTo({100, 80}, 100);
    ASSERT_TRUE(furred->usesVertex(interior->getEndVertex(1))) << "the drawn wall did not join the furred wall";
    // Given another type (and its thickness), the interior wall changes, and
    // the connector is made again from it.
    interior->setWallTypeIndex(3);
    interior->update();
    ASSERT_NE(interior->getThickness(), 4.0);
    EXPECT_FALSE(areFurringConnectorsDue(*floor)) << "the rebuild left the connectors owed";
    const std::vector<Wall*> made = connectors();
    ASSERT_EQ(made.size(), 1u);
    Wall* connector = made[0];
    EXPECT_TRUE(connector->isInvisible());
    EXPECT_DOUBLE_EQ(connector->getThickness(), interior->getThickness());
    EXPECT_EQ(connector->getWallTypeIndex(), 3);
    EXPECT_EQ(connector->getEndVertex(0), interior->getEndVertex(1));
    EXPECT_TRUE(at(connector->getEndPoint(1), 100, 0));
    EXPECT_TRUE(host->usesVertex(connector->getEndVertex(1)));

    // Each change of a wall of the floor makes it again: still one, not the
    // one before.
    const simpleID before = connector->getID();
    furred->update();
    ASSERT_EQ(connectors().size(), 1u);
    EXPECT_NE(connectors()[0]->getID(), before);
    EXPECT_EQ(invisibleWalls().size(), 1u);
}

TEST_F(FurredWalls, NoConnectorWithoutAnOrdinaryWallOrAlongAnExistingOne)
{
    // A wall that bounds no rooms: its connector goes once the change of its
    // flag is taken in.
    Wall* noRooms = drawTo({60, 80}, 60);
    ASSERT_EQ(connectors().size(), 1u);
    noRooms->setNoRoomDefinition(true);
    noRooms->update();
    EXPECT_TRUE(connectors().empty());
    // A wall from a vertex of the furred wall across the host's line, not
    // joined to the host (as a file may hold it): the connector would lie
    // along it.
    const auto vertex = std::make_shared<WallVertex>(Location2(140, 4));
    furred->insertVertexOrdered(vertex);
    addWall({140, 4}, {140, -30}, 4.0, vertex);
    EXPECT_FALSE(areFurringConnectorsDue(*floor));
    EXPECT_TRUE(connectors().empty());
}

TEST_F(FurredWalls, AConnectorChangedByHandIsAnOrdinaryInvisibleWallAndNoneIsMadeBesideIt)
{
    drawTo({100, 80}, 100);
    ASSERT_EQ(connectors().size(), 1u);
    Wall* changed = connectors()[0];
    changed->update();
    EXPECT_FALSE(changed->isAutoGenerated());
    EXPECT_TRUE(connectors().empty());
    ASSERT_EQ(invisibleWalls().size(), 1u);
    EXPECT_EQ(invisibleWalls()[0], changed);
}

TEST_F(FurredWalls, AWallJoiningAVertexWhoseConnectorIsMadeAgainMeanwhileLeavesTheOldOneAlone)
{
    drawTo({100, 80}, 100);
    ASSERT_EQ(connectors().size(), 1u);
    WallVertexPtr vertex = connectors()[0]->getVertices().front();
    // A second wall joined at the connector's vertex: the walls there are
    // updated one by one, and the first update's rebuild deletes the
    // connector listed after it and makes a new one.
    addWall({40, 60}, {100, 4}, 4.0, {}, vertex);
    const std::vector<Wall*> made = connectors();
    ASSERT_EQ(made.size(), 1u) << "the new connector was taken for the old one and changed";
    EXPECT_EQ(invisibleWalls().size(), 1u);
    EXPECT_TRUE(made[0]->usesVertex(vertex.get()));
}

TEST_F(FurredWalls, AnOldFilesConnectorIsMarkedOnReadingAndMadeAgain)
{
    // As an old file leaves it: an invisible wall from a vertex of the
    // furred wall to one of the host, an interior wall meeting the furred
    // wall there, and an invisible wall from that vertex that does not reach
    // the host.
    struct Case {
        int32_t version;
        bool madeAgain;
    };
    for (const Case& c : {Case{1400, true}, Case{1514, true}, Case{1515, false}}) {
        FurredFloor floorOf;
        const auto vertex = std::make_shared<WallVertex>(Location2(100, 4));
        floorOf.furred->insertVertexOrdered(vertex);
        const auto onHost = std::make_shared<WallVertex>(Location2(100, 0));
        floorOf.host->insertVertexOrdered(onHost);
        Wall* old = floorOf.addWall({100, 4}, {100, 0}, 4.0, vertex, onHost);
        old->setInvisible(true);
        floorOf.addWall({100, 80}, {100, 4}, 4.0, {}, vertex);
        Wall* unrelated = floorOf.addWall({100, 4}, {130, 40}, 4.0, vertex);
        unrelated->setInvisible(true);
        ASSERT_TRUE(floorOf.connectors().empty()) << c.version;
        const simpleID oldId = old->getID();
        const simpleID unrelatedId = unrelated->getID();

        floorOf.document.afterRead(c.version, false, nullptr);
        ASSERT_NE(floorOf.byId(unrelatedId), nullptr) << c.version;
        EXPECT_FALSE(floorOf.byId(unrelatedId)->isAutoGenerated()) << c.version;
        const std::vector<Wall*> made = floorOf.connectors();
        if (!c.madeAgain) {
            EXPECT_TRUE(made.empty()) << c.version;
            ASSERT_NE(floorOf.byId(oldId), nullptr) << c.version;
            EXPECT_FALSE(floorOf.byId(oldId)->isAutoGenerated()) << c.version;
            continue;
        }
        EXPECT_EQ(floorOf.byId(oldId), nullptr) << c.version << ": the old connector is still in the plan";
        ASSERT_EQ(made.size(), 1u) << c.version;
        EXPECT_TRUE(made[0]->isInvisible());
        EXPECT_DOUBLE_EQ(made[0]->getThickness(), 4.0);
        EXPECT_EQ(made[0]->getEndVertex(0), vertex.get()) << c.version;
        EXPECT_TRUE(at(made[0]->getEndPoint(1), 100, 0)) << c.version;
    }
}

// A floor whose walls were looked through and held no furred wall: a wall
// that becomes furred at its own update, or one furred without an update
// while walls come into the list, still gets its connector.
TEST_F(ResolvedWalls, AWallFurredAfterTheFloorWasLookedThroughGetsItsConnector)
{
    for (const bool ownUpdate : {true, false}) {
        OneFloor floorOf;
        Wall* host = floorOf.add({0, 0}, {200, 0}, 6.0);
        host->setAttachesLikeFurred(true);
        Wall* lining = floorOf.add({0, 4}, {200, 4}, 2.0);
        lining->update();
        Wall* interior = floorOf.add({100, 80}, {100, 4}, 4.0);
        interior->update();
        ASSERT_TRUE(lining->usesVertex(interior->getEndVertex(1))) << ownUpdate;
        Wall* far = floorOf.add({0, 300}, {200, 300}, 4.0);
        far->update();
        auto connectors = [&] {
            int32_t count = 0;
            for (int32_t slot = 0; slot < floorOf.floor->getWalls().size(); ++slot) {
                const Wall* wall = floorOf.floor->getWalls().getAt(slot);
                count += wall != nullptr && wall->isAutoGenerated() && wall->isInvisible() ? 1 : 0;
            }
            return count;
        };
        ASSERT_EQ(connectors(), 0) << ownUpdate;
        lining->setFurred(true);
        if (ownUpdate) {
            lining->update();
        } else {
            // As a wall read or pasted in comes: furred and linked to its
            // host without an update of its own, a wall put into the list
            // beside it, and then another wall updated.
            lining->getAttachedWallIds().emplace_back(host);
            floorOf.add({0, 400}, {200, 400}, 4.0);
            far->update();
        }
        EXPECT_FALSE(areFurringConnectorsDue(*floorOf.floor)) << ownUpdate;
        EXPECT_GE(connectors(), 1) << (ownUpdate ? "furred at its update" : "furred in the list");
    }
}

} // namespace
