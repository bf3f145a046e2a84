// The next wall round a corner, and the walls a roof plane sets the heights of.
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/JoinedWalls.h"
#include "roof/Roof.h"
#include "roof/RoofWalls.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallNextAtEnd.h"
#include "wall/WallVertex.h"

namespace {

// Walls that share their vertices where they meet, on one floor.
struct CornerFloor {
    Document document;
    JoinedVertices vertices;

    CornerFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(0, std::make_unique<plan>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
    }
    plan& floor() { return *document.getFloorPlan(1); }
    Wall* wall(Location2 a, Location2 b) { return drawJoinedWall(floor(), vertices, a, b, false); }
};

TEST(NextWallAtEnd, TheSharpestTurnTowardTheSideWins)
{
    UnitSystemGuard units(false);
    CornerFloor f;
    // Walls from (0, 0) east to (100, 0); at its end one goes north, one
    // south and one straight on east.
    Wall* main = f.wall({0, 0}, {100, 0});
    Wall* north = f.wall({100, 0}, {100, 80});
    Wall* south = f.wall({100, -80}, {100, 0});
    Wall* on = f.wall({100, 0}, {200, 0});
    int16_t foundEnd = -1;
    int16_t turn = 9;
    EXPECT_EQ(findNextWallAtEnd(*main, 1, 0, foundEnd, turn), north);
    EXPECT_EQ(foundEnd, 0);
    EXPECT_EQ(turn, -1);
    EXPECT_EQ(findNextWallAtEnd(*main, 1, 1, foundEnd, turn), south);
    EXPECT_EQ(foundEnd, 1) << "the south wall ends at the corner";
    EXPECT_EQ(turn, -1);
    // At the straight-on wall's start its left is north as well.
    EXPECT_EQ(findNextWallAtEnd(*on, 0, 0, foundEnd, turn), north);
    // At the free start of the main wall there is nothing.
    foundEnd = 7;
    EXPECT_EQ(findNextWallAtEnd(*main, 0, 0, foundEnd, turn), nullptr);
    EXPECT_EQ(turn, 1);
}

TEST(NextWallAtEnd, WithNothingTowardTheSideTheStraightestRunOnWins)
{
    UnitSystemGuard units(false);
    CornerFloor f;
    Wall* main = f.wall({0, 0}, {100, 0});
    Wall* on = f.wall({100, 0}, {200, 0});
    Wall* south = f.wall({100, 0}, {150, -80});
    int16_t foundEnd = -1;
    int16_t turn = 9;
    // Left (north): only the straight wall lies on that side's line.
    EXPECT_EQ(findNextWallAtEnd(*main, 1, 0, foundEnd, turn), on);
    EXPECT_EQ(turn, 0) << "the wall toward the side runs straight on";
    // Right (south): the slanted wall turns toward it.
    EXPECT_EQ(findNextWallAtEnd(*main, 1, 1, foundEnd, turn), south);
    EXPECT_EQ(turn, -1);
}

TEST(NextWallAtEnd, SpecialWallsCountOnlyForTheirOwnKind)
{
    UnitSystemGuard units(false);
    CornerFloor f;
    Wall* main = f.wall({0, 0}, {100, 0});
    Wall* hidden = f.wall({100, 0}, {100, 80});
    hidden->setInvisible(true);
    int16_t foundEnd = -1;
    int16_t turn = 9;
    EXPECT_EQ(findNextWallAtEnd(*main, 1, 0, foundEnd, turn), nullptr) << "a plain wall ignores an invisible one";
    EXPECT_EQ(turn, 1);
    main->setInvisible(true);
    EXPECT_EQ(findNextWallAtEnd(*main, 1, 0, foundEnd, turn), hidden);
    // A plain wall is taken by a special one.
    main->setInvisible(false);
    EXPECT_EQ(findNextWallAtEnd(*hidden, 0, 1, foundEnd, turn), main);
}

// A top of the wall over [from, to] at height, from a roof plane or not.
void giveTop(Wall& wall, double from, double to, double height, int16_t source)
{
    WallHeightSegment top(WallHeightSegment::kTop, height, height);
    top.setPosition(0, from);
    top.setPosition(1, to);
    top.setSourceType(source);
    wall.getHeightSegments().push_back(top);
}

int countTops(const Wall& wall)
{
    int n = 0;
    for (const WallHeightSegment& s : wall.getHeightSegments()) {
        n += s.getKind() == WallHeightSegment::kTop ? 1 : 0;
    }
    return n;
}

TEST(ShortRoofTopEnds, AShortRoofTopSteppingAwayAtAnEndGoes)
{
    UnitSystemGuard units(false);
    // A 6 in wall: a roof top over its last 8 in (under 9 in) at a free end.
    struct Case {
        double start;  // where the end top starts
        double height; // its height (the rest of the wall is at 96)
        int16_t source;
        int tops;      // tops left
    };
    const Case cases[] = {
        {92.0, 110.0, WallHeightSegment::kSourceRoof, 1},   // 14 in up: goes
        {92.0, 80.0, WallHeightSegment::kSourceRoof, 1},    // 16 in down: goes
        {92.0, 100.0, WallHeightSegment::kSourceRoof, 2},   // 4 in: stays
        {88.0, 110.0, WallHeightSegment::kSourceRoof, 2},   // 12 in long: stays
        {92.0, 110.0, WallHeightSegment::kSourcePlatform, 2}, // not a roof's: stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.height << " " << c.source);
        CornerFloor f;
        Wall* wall = f.wall({0, 0}, {100, 0});
        wall->setThickness(6.0);
        wall->getHeightSegments().clear();
        giveTop(*wall, 0.0, c.start, 96.0, WallHeightSegment::kSourceRoof);
        giveTop(*wall, c.start, 100.0, c.height, c.source);
        dropShortRoofTopEnds(f.floor());
        EXPECT_EQ(countTops(*wall), c.tops);
    }
    // Round a corner that turns away from the left, both short tops go when
    // they step the same way, neither when they do not.
    for (const double other : {112.0, 80.0}) {
        SCOPED_TRACE(other);
        CornerFloor f;
        Wall* a = f.wall({0, 0}, {100, 0});
        Wall* b = f.wall({100, 0}, {100, -100});
        for (Wall* w : {a, b}) {
            w->setThickness(6.0);
            w->getHeightSegments().clear();
        }
        giveTop(*a, 0.0, 92.0, 96.0, WallHeightSegment::kSourceRoof);
        giveTop(*a, 92.0, 100.0, 110.0, WallHeightSegment::kSourceRoof);
        giveTop(*b, 0.0, 8.0, other, WallHeightSegment::kSourceRoof);
        giveTop(*b, 8.0, 100.0, 96.0, WallHeightSegment::kSourceRoof);
        dropShortRoofTopEnds(f.floor());
        const int left = other > 96.0 ? 1 : 2;
        EXPECT_EQ(countTops(*a), left);
        EXPECT_EQ(countTops(*b), left);
    }
}

TEST(RoofWalls, PlanesListTheWallsTheySetOnceAndOnlyThose)
{
    UnitSystemGuard units(false);
    CornerFloor f;
    Wall* a = f.wall({0, 0}, {100, 0});
    Wall* b = f.wall({100, 0}, {100, 80});
    Wall* c = f.wall({100, 80}, {0, 80});
    auto* plane = new Roof;
    plane->setFromPoints({{-10, -10}, {110, -10}, {110, 90}, {-10, 90}}, false, true);
    f.floor().getPicture().addObject(plane);
    auto* other = new Roof;
    other->setFromPoints({{-10, -10}, {110, -10}, {110, 90}, {-10, 90}}, false, true);
    f.floor().getPicture().addObject(other);
    // Height segments name their source through the document's identities.
    plane->setDocument(f.document);
    other->setDocument(f.document);
    // a: two segments of the plane; b: only its top from the plane; c: a
    // base segment of the other plane.
    for (int32_t kind : {2, 3}) {
        WallHeightSegment segment(kind, 0.0, 100.0);
        segment.setSourceObject(plane);
        a->getHeightSegments().push_back(segment);
    }
    WallHeightSegment top(WallHeightSegment::kTop, 0.0, 80.0);
    top.setSourceObject(plane);
    b->getHeightSegments().push_back(top);
    WallHeightSegment base(2, 0.0, 100.0);
    base.setSourceObject(other);
    c->getHeightSegments().push_back(base);
    ASSERT_EQ(a->getHeightSegments()[0].getSourceRoof(), plane);

    EXPECT_TRUE(plane->setsHeightOf(*a));
    EXPECT_FALSE(plane->setsHeightOf(*b)) << "a top segment does not count";
    EXPECT_FALSE(plane->setsHeightOf(*c));
    EXPECT_TRUE(other->setsHeightOf(*c));

    auto listed = [](const Roof& roof) {
        std::vector<Wall*> walls;
        for (const SmartIDPtr<Wall>& held : roof.getWalls()) {
            walls.push_back(held.getCachedObject());
        }
        return walls;
    };
    plane->addWall(c); // a stale entry goes
    for (int run = 0; run < 2; ++run) {
        relinkRoofWalls(f.document);
        EXPECT_EQ(listed(*plane), (std::vector<Wall*>{a, b})) << "run " << run;
        EXPECT_EQ(listed(*other), (std::vector<Wall*>{c})) << "run " << run;
    }
}

TEST(RoofWalls, ThePlatformRebuildRelinksThePlanes)
{
    UnitSystemGuard units(false);
    CornerFloor f;
    const std::vector<Location2> corners = {{0, 0}, {192, 0}, {192, 144}, {0, 144}};
    std::vector<Wall*> walls;
    for (size_t i = 0; i < corners.size(); ++i) {
        walls.push_back(f.wall(corners[i], corners[(i + 1) % corners.size()]));
    }
    walls.back()->update();
    // A plane far from the house that sets no wall's height, with an entry
    // left over from an earlier rebuild.
    auto* plane = new Roof;
    plane->setFromPoints({{1000, 1000}, {1100, 1000}, {1100, 1100}, {1000, 1100}}, false, true);
    f.floor().getPicture().addObject(plane);
    plane->setDocument(f.document);
    plane->addWall(walls.front());
    ASSERT_EQ(plane->getWalls().size(), 1u);
    f.document.makeAllPlats();
    EXPECT_GT(f.floor().getPlatforms().countObjects(), 0) << "the rebuild ran";
    EXPECT_TRUE(plane->getWalls().empty());
}

} // namespace
