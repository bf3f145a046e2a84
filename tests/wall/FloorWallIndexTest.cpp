// The floor's wall index answers, in list order, every wall whose box comes
// near a place: what a pass over every wall with the same box test finds.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "wall/FloorWallIndex.h"
#include "wall/Wall.h"

namespace {

// Whether the wall's reference line, grown by its thickness, meets the box.
bool nearBox(const Wall& wall, const Location2& a, const Location2& b, double margin)
{
    const Location2 s = wall.getEndPoint(0);
    const Location2 e = wall.getEndPoint(1);
    const double grow = wall.getThickness();
    return std::max(s.x, e.x) + grow >= std::min(a.x, b.x) - margin &&
           std::min(s.x, e.x) - grow <= std::max(a.x, b.x) + margin &&
           std::max(s.y, e.y) + grow >= std::min(a.y, b.y) - margin &&
           std::min(s.y, e.y) - grow <= std::max(a.y, b.y) + margin;
}

// Every wall of the floor whose grown box meets the box, in list order.
std::vector<Wall*> fullPass(plan& floor, const Location2& a, const Location2& b, double margin)
{
    std::vector<Wall*> expected;
    for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
        Wall* wall = floor.getWalls().getAt(i);
        if (wall != nullptr && nearBox(*wall, a, b, margin)) {
            expected.push_back(wall);
        }
    }
    return expected;
}

TEST(FloorWallIndex, QueriesAnswerWhatAPassOverEveryWallFindsInListOrder)
{
    // Walls with identities go through the spatial index, walls without one
    // are answered everywhere: both give the full pass's answers, on a
    // square floor and on a long narrow strip (its cells laid out apart on
    // each axis).
    for (const double height : {500.0, 5.0}) {
    for (const bool identified : {true, false}) {
    SCOPED_TRACE(height);
    Document document;
    plan floor(&document);
    std::mt19937 random(20261220);
    std::uniform_real_distribution<double> place(-500.0, 500.0);
    std::uniform_real_distribution<double> placeY(-height, height);
    std::uniform_real_distribution<double> step(-40.0, 40.0);
    for (int32_t i = 0; i < 600; ++i) {
        auto* wall = new Wall();
        const Location2 a(place(random), placeY(random));
        // Now and then a long wall across much of the floor.
        const double reach = i % 50 == 0 ? 20.0 : 1.0;
        wall->setReferenceLine(pvector(a, Location2(a.x + step(random) * reach, a.y + step(random) * reach)));
        wall->setThickness(4.0);
        if (identified) {
            wall->setDocument(document);
        }
        // Empty slots now and then.
        floor.getWalls().setAt(i + i / 10, wall);
    }
    const FloorWallIndex index(floor);
    EXPECT_TRUE(index.matches(floor));
    for (int q = 0; q < 200; ++q) {
        const Location2 a(place(random), placeY(random));
        const Location2 b = q % 2 == 0 ? a : Location2(a.x + step(random), a.y + step(random));
        const double margin = q % 3 == 0 ? 0.0 : 7.5;
        EXPECT_EQ(index.wallsNear(a, b, margin), fullPass(floor, a, b, margin)) << q << " " << identified;
    }
    // Long narrow boxes, as a long wall's: along x and along y, of no width
    // at all and a little, across the floor and as long as a few walls.
    std::uniform_real_distribution<double> across(0.0, 3.0);
    for (int q = 0; q < 200; ++q) {
        const Location2 a(place(random), placeY(random));
        const double length = (q % 4 < 2 ? 900.0 : 90.0) * (q % 2 == 0 ? 1.0 : -1.0);
        const double width = q % 3 == 0 ? 0.0 : across(random);
        const Location2 b = q % 8 < 4 ? Location2(a.x + length, a.y + width) : Location2(a.x + width, a.y + length);
        const double margin = q % 5 == 0 ? 0.0 : 2.0;
        EXPECT_EQ(index.wallsNear(a, b, margin), fullPass(floor, a, b, margin)) << q << " " << identified;
    }
    // A wall more changes the list: the index no longer matches it.
    floor.getWalls().setAt(floor.getWalls().size(), new Wall());
    EXPECT_FALSE(index.matches(floor));
    }
    }
}

// A document's floor of walls with identities, short and placed at random,
// made in the floor as a tool makes them.
struct RandomWallFloor {
    explicit RandomWallFloor(uint32_t seed) : random(seed)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    pvector randomLine()
    {
        const Location2 a(place(random), place(random));
        return pvector(a, Location2(a.x + step(random), a.y + step(random)));
    }
    Wall* makeWall(double thickness)
    {
        auto* wall = new Wall();
        wall->setDocument(document);
        wall->initFromLine(randomLine(), {}, {}, thickness, floor, 8);
        return wall;
    }
    Document document;
    plan* floor = nullptr;
    std::mt19937 random;
    std::uniform_real_distribution<double> place{-500.0, 500.0};
    std::uniform_real_distribution<double> step{-40.0, 40.0};
};

TEST(FloorWallIndex, TheFloorsKeptIndexFollowsWallsMovedDeletedAndAdded)
{
    RandomWallFloor made(20261221);
    plan& floor = *made.floor;
    auto& random = made.random;
    auto& place = made.place;
    auto& step = made.step;
    std::vector<Wall*> walls;
    for (int32_t i = 0; i < 400; ++i) {
        walls.push_back(made.makeWall(4.0));
    }
    FloorWallIndex& kept = FloorWallIndex::of(floor);
    // Moved, updated in place; deleted; new walls made in the floor.
    for (size_t i = 0; i < walls.size(); i += 3) {
        walls[i]->setReferenceLine(made.randomLine());
        walls[i]->update(0);
    }
    for (size_t i = 1; i < walls.size(); i += 7) {
        walls[i]->deleteFromPlan();
    }
    for (int32_t i = 0; i < 60; ++i) {
        made.makeWall(6.0);
    }
    // The index made before the changes answers for the floor as it is now.
    for (int q = 0; q < 200; ++q) {
        const Location2 a(place(random), place(random));
        const Location2 b = q % 2 == 0 ? a : Location2(a.x + step(random), a.y + step(random));
        const double margin = q % 3 == 0 ? 0.0 : 7.5;
        EXPECT_EQ(kept.wallsNear(a, b, margin), fullPass(floor, a, b, margin)) << q;
    }
}

TEST(FloorWallIndex, AWallChangedTwiceBetweenQueriesIsAnsweredAsItStandsAtTheNext)
{
    // The updates of the walls joined to a changed wall place the same wall
    // again and again before the next query: each query answers for the
    // walls as they stand then, whatever changed between two of those
    // placings (its line, its identity).
    enum class Between { kMovedAgain, kNewIdentity };
    for (const Between between : {Between::kMovedAgain, Between::kNewIdentity}) {
        SCOPED_TRACE(int(between));
        RandomWallFloor made(20270102);
        std::vector<Wall*> walls;
        for (int32_t i = 0; i < 300; ++i) {
            walls.push_back(made.makeWall(4.0));
        }
        FloorWallIndex& kept = FloorWallIndex::of(*made.floor);
        auto answersAsAFullPass = [&](int round) {
            for (int q = 0; q < 60; ++q) {
                const pvector near = made.randomLine();
                const Location2 a = near.getStart();
                const Location2 b = near.getEndPoint(ENDV);
                EXPECT_EQ(kept.wallsNear(a, b, 7.5), fullPass(*made.floor, a, b, 7.5)) << round << " " << q;
            }
        };
        answersAsAFullPass(0);
        for (int round = 1; round <= 3; ++round) {
            // Each round changes half the walls: every other round the same.
            for (size_t i = size_t(round % 2); i < walls.size(); i += 2) {
                walls[i]->setReferenceLine(made.randomLine());
                walls[i]->update(0);
                if (between == Between::kNewIdentity) {
                    walls[i]->releaseIdentity();
                    walls[i]->setDocument(made.document);
                }
                walls[i]->setReferenceLine(made.randomLine());
                walls[i]->update(0);
            }
            answersAsAFullPass(round);
        }
    }
}

TEST(FloorWallIndex, ACurvedWallIsAnsweredEverywhere)
{
    Document document;
    plan floor(&document);
    auto* straight = new Wall();
    straight->setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
    floor.getWalls().setAt(0, straight);
    auto* curved = new Wall();
    cirArc arc;
    curved->setReferenceLine(arc);
    floor.getWalls().setAt(1, curved);
    const FloorWallIndex index(floor);
    EXPECT_EQ(index.wallsNear(Location2(5, 0), 1.0), (std::vector<Wall*>{straight, curved}));
    EXPECT_EQ(index.wallsNear(Location2(900, 900), 1.0), (std::vector<Wall*>{curved}));
}

TEST(FloorWallIndex, ACurvedWallGivenAnotherSlotIsStillAnswered)
{
    // The attic walls' rebuild gives a wall back the slot it had before; the
    // floor's kept index hears of the wall's change and answers it from its
    // new slot.
    RandomWallFloor made(20270103);
    std::vector<Wall*> walls;
    for (int32_t i = 0; i < 40; ++i) {
        walls.push_back(made.makeWall(4.0));
    }
    // One among them curved, not the last (the list keeps its length).
    Wall* curved = walls[20];
    walls.erase(walls.begin() + 20);
    curved->setReferenceLine(cirArc());
    curved->update(0);
    plan& floor = *made.floor;
    FloorWallIndex& kept = FloorWallIndex::of(floor);
    const Location2 far(900, 900);
    ASSERT_EQ(kept.wallsNear(far, 1.0), (std::vector<Wall*>{curved}));
    // A wall's slot is freed and the curved wall moves into it, the list's
    // length kept.
    const int32_t freed = walls[5]->getPlanIndex();
    walls[5]->deleteFromPlan();
    walls.erase(walls.begin() + 5);
    ASSERT_EQ(floor.getWalls().getAt(freed), nullptr);
    const int32_t size = floor.getWalls().size();
    floor.getWalls().setAt(curved->getPlanIndex(), nullptr);
    floor.getWalls().setAt(freed, curved);
    curved->setPlanIndex(freed);
    ASSERT_EQ(floor.getWalls().size(), size);
    FloorWallIndex::noteWallChanged(*curved);
    ASSERT_EQ(&FloorWallIndex::of(floor), &kept);
    EXPECT_EQ(kept.wallsNear(far, 1.0), (std::vector<Wall*>{curved}));
    for (int q = 0; q < 40; ++q) {
        const pvector near = made.randomLine();
        const Location2 a = near.getStart();
        const Location2 b = near.getEndPoint(ENDV);
        std::vector<Wall*> expected = fullPass(floor, a, b, 7.5);
        if (std::find(expected.begin(), expected.end(), curved) == expected.end()) {
            // A curved wall is answered wherever the query is.
            expected.push_back(curved);
            std::sort(expected.begin(), expected.end(),
                      [](const Wall* x, const Wall* y) { return x->getPlanIndex() < y->getPlanIndex(); });
        }
        EXPECT_EQ(kept.wallsNear(a, b, 7.5), expected) << q;
    }
}

} // namespace
