// Where railings end and what stands there: free ends, railings running on
// into each other, railings stopping against walls, and the balusters,
// newels and end posts counted over a railing's runs.
#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "openings/platOpen.h"
#include "wall/RailingEnd.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"

namespace {

struct RailingEnds : ::testing::Test {
    RailingEnds()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    ~RailingEnds() override
    {
        for (Wall* wall : walls) {
            for (door* placed : doors) {
                std::erase(wall->getOpeningList(), placed);
            }
        }
    }
    // A wall of the plan from a to b, joined to the given vertices.
    Wall* addWall(Location2 a, Location2 b, double thickness, const WallVertexPtr& start = {},
                  const WallVertexPtr& end = {})
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), start, end, thickness, floor, 0);
        walls.push_back(wall);
        return wall;
    }
    Wall* addRailing(Location2 a, Location2 b, uint32_t flags, const WallVertexPtr& start = {},
                     const WallVertexPtr& end = {})
    {
        Wall* wall = addWall(a, b, 2, start, end);
        wall->makeRailing();
        wall->setRailingFlags(flags);
        return wall;
    }
    // Baluster spacing 5, newel spacing 96 and newel width 2 inches.
    void setSpacings(Wall& railing)
    {
        railing.setRailingSizes(96 * 16, 5 * 16, 24, 2 * 16, 36 * 16);
    }
    struct Counts {
        int32_t balusters = 0, newels = 0, posts = 0;
        bool operator==(const Counts&) const = default;
    };
    Counts countsOf(const Wall& railing)
    {
        Counts counts;
        railing.countRailingParts(counts.balusters, counts.newels, counts.posts);
        return counts;
    }
    std::array<RailingEnd, 2> endsOf(const Wall& railing)
    {
        std::array<RailingEnd, 2> ends{};
        railing.computeRailingEnds(ends.data());
        return ends;
    }

    Document document;
    plan* floor = nullptr;
    std::vector<Wall*> walls;
    std::vector<door*> doors;
    std::vector<std::unique_ptr<door>> ownedDoors;
};

void PrintTo(const RailingEnds::Counts& counts, std::ostream* out)
{
    *out << counts.balusters << " balusters, " << counts.newels << " newels, " << counts.posts << " end posts";
}

TEST_F(RailingEnds, AFreeRailingHasANewelOfItsOwnAtEachEnd)
{
    Wall* railing = addRailing({0, 0}, {120, 0}, 0x1);
    const std::array<RailingEnd, 2> ends = endsOf(*railing);
    for (int end = 0; end < 2; ++end) {
        EXPECT_EQ(ends[end].code, RailingEnd::kFreeEnd) << end;
        EXPECT_EQ(ends[end].wall, nullptr) << end;
        EXPECT_EQ(ends[end].flags, 0) << end;
        EXPECT_EQ(ends[end].point, railing->getEndPoint(int16_t(end))) << end;
    }
}

TEST_F(RailingEnds, RunsCountBalustersBetweenNewelsAndNoPostsAtFreeEnds)
{
    struct Case {
        double length;
        uint32_t flags;
        Counts counts;
    };
    // 120 / 5 - 120 / 96 = 22.75; two free ends and one newel every 96.
    for (const Case& c : {Case{120, 0x1, {22, 3, 0}}, Case{3, 0x1, {0, 1, 0}}, Case{120, 0x4, {22, 0, 0}}}) {
        Wall* railing = addRailing({0, 50.0 * double(walls.size())}, {c.length, 50.0 * double(walls.size())}, c.flags);
        setSpacings(*railing);
        EXPECT_EQ(countsOf(*railing), c.counts) << c.length << " flags " << c.flags;
    }
}

TEST_F(RailingEnds, TwoLevelRailingsEndToEndShareOneNewel)
{
    for (const bool beamOnSecond : {false, true}) {
        const double y = beamOnSecond ? 100 : 0;
        Wall* first = addRailing({0, y}, {120, y}, 0x1);
        Wall* second = addRailing({120, y}, {240, y}, beamOnSecond ? 0x11u : 0x1u, first->getVertices().back());
        ASSERT_EQ(first->getEndVertex(1), second->getEndVertex(0));
        const RailingEnd a = endsOf(*first)[1];
        const RailingEnd b = endsOf(*second)[0];
        EXPECT_EQ(a.wall, second);
        EXPECT_EQ(b.wall, first);
        EXPECT_EQ(a.wallEnd, 0);
        EXPECT_EQ(b.wallEnd, 1);
        if (!beamOnSecond) {
            // The railing listed first at the vertex carries the newel.
            EXPECT_EQ(a.code, RailingEnd::kSharedNewel);
            EXPECT_EQ(b.code, RailingEnd::kNewelOfOther);
            EXPECT_EQ(a.flags, 0);
            EXPECT_EQ(b.flags, 0);
        } else {
            // The one with posts to an overhead beam carries it.
            EXPECT_EQ(a.code, RailingEnd::kNewelOfOther);
            EXPECT_EQ(b.code, RailingEnd::kSharedNewel);
            EXPECT_EQ(a.flags, RailingEnd::kBeamPostsDiffer);
            EXPECT_EQ(b.flags, RailingEnd::kBeamPostsDiffer);
        }
    }
}

TEST_F(RailingEnds, ARailingSquareAgainstAWallStopsAtItsFaceWithAnEndPost)
{
    Wall* railing = addRailing({120, 0}, {0, 0}, 0x1);
    Wall* wall = addWall({0, 0}, {0, 120}, 6, railing->getVertices().back());
    const RailingEnd end = endsOf(*railing)[1];
    EXPECT_EQ(end.code, RailingEnd::kEndPost);
    EXPECT_EQ(end.flags, RailingEnd::kSteepStop);
    EXPECT_EQ(end.wall, wall);
    // The wall's face on the railing's side: half its thickness over.
    EXPECT_NEAR(end.point.x, 3.0, 1e-9);
    EXPECT_NEAR(end.point.y, 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(end.endNormal.length), 3.0, 1e-9);
    EXPECT_EQ(endsOf(*railing)[0].code, RailingEnd::kFreeEnd);

    // Met at 30 degrees the railing keeps its own end point.
    Wall* slanted = addRailing({200, 0}, {300, 0}, 0x1);
    const double angle = 30.0 * 3.141592653589793 / 180.0;
    addWall({300, 0}, {300 + 100 * std::cos(angle), 100 * std::sin(angle)}, 6, slanted->getVertices().back());
    const RailingEnd met = endsOf(*slanted)[1];
    EXPECT_EQ(met.code, RailingEnd::kEndPost);
    EXPECT_EQ(met.flags, 0);
    EXPECT_EQ(met.point, slanted->getEndPoint(1));
}

TEST_F(RailingEnds, ADoorJustInsideAnEndPostLeavesNoRunBeforeIt)
{
    Wall* railing = addRailing({120, 0}, {0, 0}, 0x1);
    addWall({0, 0}, {0, 120}, 6, railing->getVertices().back());
    setSpacings(*railing);
    ASSERT_EQ(endsOf(*railing)[1].code, RailingEnd::kEndPost);
    const Counts without = countsOf(*railing);
    // The same railing drawn from the wall out, with a door starting 1/2
    // from its start.
    Wall* reversed = addRailing({0, 200}, {120, 200}, 0x1);
    addWall({0, 200}, {0, 320}, 6, reversed->getVertices().front());
    setSpacings(*reversed);
    ASSERT_EQ(endsOf(*reversed)[0].code, RailingEnd::kEndPost);
    auto placed = std::make_unique<door>(&document);
    placed->setWidth(30);
    placed->setPositionAlong(0.5 + 15);
    reversed->getOpeningList().push_back(placed.get());
    doors.push_back(placed.get());
    ownedDoors.push_back(std::move(placed));
    // One run, from the door's far side (30.5) to the free end: 89.5 long.
    const Counts with = countsOf(*reversed);
    EXPECT_EQ(with, (Counts{int32_t(std::trunc(89.5 / 5 - 89.5 / 96)), 2, 0}));
    EXPECT_EQ(without, (Counts{22, 2, 1}));
}

TEST_F(RailingEnds, RailingsWhoseHeightBandsDoNotMeetIgnoreEachOther)
{
    // The first railing climbs a stair opening 100 inches over its length;
    // the second stays level from where the first ends.
    Wall* climbing = addRailing({0, 0}, {120, 0}, 0x1);
    Wall* level = addRailing({120, 0}, {240, 0}, 0x1, climbing->getVertices().back());
    auto stair = std::make_unique<platOpen>(&document);
    stair->setWidth(120);
    stair->setPositionAlong(60);
    stair->setRise(100 * 16);
    stair->setSide(1);
    climbing->getOpeningList().push_back(stair.get());
    EXPECT_NEAR(climbing->getRailingTopAt(climbing->getEndPoint(1)), 136.0, 1e-9);
    EXPECT_NEAR(climbing->getRailingTopAt(climbing->getEndPoint(0)), 36.0, 1e-9);
    const RailingEnd top = endsOf(*climbing)[1];
    const RailingEnd bottom = endsOf(*level)[0];
    std::erase(climbing->getOpeningList(), stair.get());
    EXPECT_EQ(top.code, RailingEnd::kFreeEnd);
    EXPECT_EQ(top.wall, nullptr);
    EXPECT_EQ(bottom.code, RailingEnd::kFreeEnd);
    EXPECT_EQ(bottom.wall, nullptr);

    // Without the stair the two run on into each other.
    EXPECT_EQ(endsOf(*climbing)[1].wall, level);
}

TEST_F(RailingEnds, ARailingEndingAtAnInvisibleWallOrABeamKeepsItsOwnNewel)
{
    for (const bool beam : {false, true}) {
        const double y = beam ? 200 : 0;
        Wall* railing = addRailing({120, y}, {0, y}, 0x1);
        Wall* wall = addWall({0, y}, {0, y + 120}, 6, railing->getVertices().back());
        if (beam) {
            wall->setBeam(true);
        } else {
            wall->setInvisible(true);
        }
        const RailingEnd end = endsOf(*railing)[1];
        EXPECT_EQ(end.code, RailingEnd::kFreeEnd) << (beam ? "beam" : "invisible");
        EXPECT_EQ(end.wall, wall);
    }
}

TEST_F(RailingEnds, ARailingMeetingAFacePastAWallsCornerEndsAtItsOwnEndLine)
{
    // Two 6-thick walls turn a corner at the railing's end vertex; the
    // railing comes in from below the one running up, whose face x = 3 it
    // meets below the corner. At a shallow angle the wall running left
    // cuts its corner 0.76 past that face, so it ends at its own end line.
    struct Case {
        double rise;
        bool ownEndLine;
    };
    double y = 0;
    for (const Case& c : {Case{30, true}, Case{60, false}}) {
        y += 500;
        Wall* railing = addRailing({60, y - c.rise}, {0, y}, 0x1);
        Wall* up = addWall({0, y}, {0, y + 120}, 6, railing->getVertices().back());
        addWall({0, y}, {-120, y}, 6, railing->getVertices().back());
        const RailingEnd end = endsOf(*railing)[1];
        EXPECT_EQ(end.code, RailingEnd::kEndPost) << c.rise;
        EXPECT_EQ(end.flags, RailingEnd::kSteepStop) << c.rise;
        EXPECT_EQ(end.wall, up) << c.rise;
        std::array<Location2, 2> first{}, last{};
        ASSERT_EQ(railing->getLayerEndPoints(first, 0, 1), 0);
        ASSERT_EQ(railing->getLayerEndPoints(last, 100, 1), 0);
        if (c.ownEndLine) {
            ASSERT_GT(std::max(first[1].x, last[1].x), 3.1) << "a corner stands out past the face";
            EXPECT_NEAR(end.point.x, (first[1].x + last[1].x) / 2, 1e-9);
            EXPECT_NEAR(end.point.y, (first[1].y + last[1].y) / 2, 1e-9);
            EXPECT_GT(end.point.x, 3.0);
            // Across the end line, of length 1.
            EXPECT_NEAR(end.endNormal.length, 1.0, 1e-12);
            EXPECT_NEAR(end.endNormal.dx * (last[1].x - first[1].x) + end.endNormal.dy * (last[1].y - first[1].y), 0.0,
                        1e-9);
        } else {
            // At 45 degrees it meets the face right at the corner.
            EXPECT_NEAR(end.point.x, 3.0, 1e-9) << c.rise;
            EXPECT_NEAR(end.point.y, y - 3.0, 1e-9) << c.rise;
            EXPECT_NEAR(end.endNormal.length, 3.0, 1e-9) << c.rise;
        }
    }
}

TEST_F(RailingEnds, ARailingSquareAgainstACurvedWallStopsAtItsArcFace)
{
    // A 6-thick wall on the circle of radius 100 about the origin, from 0 to
    // 120 degrees; the railing comes in along the radius at 120 degrees,
    // from inside, and ends on the wall's inner face, 97 from the centre.
    // The arc's chord and its start run at 30 degrees or less to the railing.
    const double angle = 120.0 * 3.141592653589793 / 180.0;
    const Location2 onArc(100 * std::cos(angle), 100 * std::sin(angle));
    Wall* railing = addRailing({50 * std::cos(angle), 50 * std::sin(angle)}, onArc, 0x1);
    Wall* curved = addWall({100, 0}, onArc, 6, {}, railing->getVertices().back());
    curved->setReferenceLine(cirArc(Location2(0, 0), 100.0, 0.0, angle, false));
    ASSERT_TRUE(curved->isCurved());
    const RailingEnd end = endsOf(*railing)[1];
    EXPECT_EQ(end.code, RailingEnd::kEndPost);
    EXPECT_EQ(end.flags, RailingEnd::kSteepStop) << "met square, not at the arc's start direction";
    EXPECT_EQ(end.wall, curved);
    EXPECT_NEAR(end.point.x, 97 * std::cos(angle), 1e-6);
    EXPECT_NEAR(end.point.y, 97 * std::sin(angle), 1e-6);
    EXPECT_NEAR(std::fabs(end.endNormal.length), 3.0, 1e-6);
}

TEST_F(RailingEnds, RailingsOfOneWallTypeRunningOnEndInTheMiddleOfTheirCutLayerLines)
{
    // Two 2-thick railings turn a square corner at (120, 0). With the first
    // one's layers all on one side of its reference line the middle of its
    // cut layer lines lies off the reference lines' crossing; of different
    // wall types the railing ends at that crossing.
    struct Case {
        int16_t secondType;
        bool layerMiddle;
    };
    double y = 0;
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        Wall* first = addRailing({0, y}, {120, y}, 0x1);
        Wall* second = addRailing({120, y}, {120, y + 120}, 0x1, first->getVertices().back());
        first->getMainPart().setCentreOffset(1.0);
        second->setWallTypeIndex(c.secondType);
        const RailingEnd end = endsOf(*first)[1];
        ASSERT_EQ(end.wall, second) << c.secondType;
        std::array<Location2, 2> inner{}, outer{};
        ASSERT_EQ(first->getLayerEndPoints(inner, 0, 1), 0);
        ASSERT_EQ(first->getLayerEndPoints(outer, first->getPartBoundaryCount(1) - 1, 1), 0);
        const Location2 middle((inner[1].x + outer[1].x) / 2, (inner[1].y + outer[1].y) / 2);
        ASSERT_GT(middle.distanceTo(Location2(120, y)), 0.5) << "the fixture tells the two rules apart";
        const Location2 expected = c.layerMiddle ? middle : Location2(120, y);
        EXPECT_NEAR(end.point.x, expected.x, 1e-9) << c.secondType;
        EXPECT_NEAR(end.point.y, expected.y, 1e-9) << c.secondType;
        y += 300;
    }
}

} // namespace

