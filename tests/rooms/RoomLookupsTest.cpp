// The wall that defines a room at a point and the cabinets a room holds are
// the same whether a floor finds them through its indexes or by a pass over
// every wall and cabinet: the same wall on ties and at the edge of an
// index's reach, the same cabinets in the same order on the edges of a
// room's box.
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WallPlanFixture.h"
#include "cabinets/cabinet.h"
#include "rooms/RoomCabinetLookup.h"

namespace {

using rooms_test::WallPlan;

// Walls far from every probe, enough that the floor finds walls through its
// index.
constexpr int kFarWalls = 70;

void addFarWalls(WallPlan& floor)
{
    for (int i = 0; i < kFarWalls; ++i) {
        const double x = 5000.0 + 200.0 * i;
        floor.wall({x, 5000.0}, {x + 100.0, 5000.0}, false);
    }
}

struct Segment {
    Location2 a;
    Location2 b;
};

struct DefiningCase {
    std::string name;
    std::vector<Segment> walls;
    Location2 probe;
    // Which of the walls the point's defining wall is.
    size_t expected;
};

// Which of the local walls (by its ends) the found wall is; -1 for none.
int localWallOf(const Wall* found, const std::vector<Segment>& walls)
{
    if (found == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < walls.size(); ++i) {
        if (found->getEndPoint(0).distanceTo(walls[i].a) < 1e-9 && found->getEndPoint(1).distanceTo(walls[i].b) < 1e-9) {
            return int(i);
        }
    }
    return -2;
}

TEST(RoomLookups, TheDefiningWallIsTheOneAPassOverEveryWallFinds)
{
    const double diagonal = 100.0 * std::sqrt(2.0);
    const std::vector<DefiningCase> cases = {
        // As near to both: the first of them in the list.
        {"tie", {{{0, 0}, {200, 0}}, {{0, 100}, {200, 100}}}, {100, 50}, 0},
        {"tie listed the other way", {{{0, 100}, {200, 100}}, {{0, 0}, {200, 0}}}, {100, 50}, 0},
        // A tie at the very edge of the first reach.
        {"tie at the reach", {{{0, 0}, {200, 0}}, {{0, 128}, {200, 128}}}, {100, 64}, 0},
        {"tie at the reach listed the other way", {{{0, 128}, {200, 128}}, {{0, 0}, {200, 0}}}, {100, 64}, 0},
        // The first reach meets only a long diagonal wall whose box holds the
        // point, 100 away; the nearer wall, 80 away, lies past that reach.
        {"nearer wall past the reach", {{{-1000, -1000}, {1000, 1000}}, {{-500, diagonal + 80}, {500, diagonal + 80}}},
         {0, diagonal}, 1},
        {"nearer wall past the reach listed first",
         {{{-500, diagonal + 80}, {500, diagonal + 80}}, {{-1000, -1000}, {1000, 1000}}}, {0, diagonal}, 0},
        // The point's foot at the end of one wall, as near to another.
        {"foot at a wall's end", {{{0, 0}, {100, 0}}, {{50, 60}, {300, 60}}}, {100, 30}, 0},
        // A wall whose grown box just touches the first reach's box.
        {"box edge on the reach", {{{0, 0}, {200, 0}}, {{0, 150}, {200, 150}}}, {100, 70}, 0},
    };
    for (const DefiningCase& c : cases) {
        for (const bool farFirst : {false, true}) {
            SCOPED_TRACE(c.name + (farFirst ? ", far walls first" : ""));
            WallPlan small;
            WallPlan large;
            if (farFirst) {
                addFarWalls(large);
            }
            for (const Segment& s : c.walls) {
                small.wall(s.a, s.b, false);
                large.wall(s.a, s.b, false);
            }
            if (!farFirst) {
                addFarWalls(large);
            }
            const std::set<const Wall*> none;
            double smallDistance = 0.0;
            double largeDistance = 0.0;
            const Wall* fromPass = small.floor->findRoomDefiningWall(c.probe, smallDistance, true, none);
            const Wall* fromIndex = large.floor->findRoomDefiningWall(c.probe, largeDistance, true, none);
            EXPECT_EQ(localWallOf(fromPass, c.walls), int(c.expected));
            EXPECT_EQ(localWallOf(fromIndex, c.walls), int(c.expected));
            EXPECT_DOUBLE_EQ(largeDistance, smallDistance);
        }
    }
}

// Rooms of 96 square side by side, with cabinets at their centres, on the
// corners and sides of their boxes, inside the walls' thickness and just
// outside.
struct CabinetRooms : ::testing::Test, WallPlan {
    static constexpr int kRooms = 20;
    static constexpr double kSide = 96.0;
    static constexpr double kStep = 144.0;

    void SetUp() override
    {
        for (int i = 0; i < kRooms; ++i) {
            const double x = kStep * (i % 5);
            const double y = kStep * (i / 5);
            loop({{x, y}, {x + kSide, y}, {x + kSide, y + kSide}, {x, y + kSide}});
        }
        floor->rebuildRooms(0, kVersionNewestForTests);
        for (int i = 0; i < kRooms; ++i) {
            const double x = kStep * (i % 5);
            const double y = kStep * (i / 5);
            for (const Location2& p : std::vector<Location2>{{x + 48, y + 48},
                                                             {x, y},
                                                             {x + kSide, y + kSide},
                                                             {x + kSide, y + 30},
                                                             {x + 20, y + kSide},
                                                             {x + 2, y + 50},
                                                             {x + kSide - 2, y + 60},
                                                             {x + 70, y + 1},
                                                             {x - 1, y + 40},
                                                             {x + 40, y + kSide + 1}}) {
                placeCabinet(p);
            }
        }
        // A cabinet that stands nowhere in the plane.
        placeCabinet({std::numeric_limits<double>::quiet_NaN(), 10.0});
    }
    void TearDown() override
    {
        for (int32_t i = 0; i < floor->getCabinets().size(); ++i) {
            floor->getCabinets().setAt(i, nullptr);
        }
    }
    void placeCabinet(const Location2& place)
    {
        auto made = std::make_unique<cabinet>(Location2(0, 0), 24 * 16, 24 * 16, 36 * 16, 0, floor);
        made->setDepthLine(pvector(Location2(place.x, place.y - 24.0), place));
        floor->getCabinets().setAt(floor->getCabinets().size(), made.get());
        cabinets.push_back(std::move(made));
    }
    std::vector<std::unique_ptr<cabinet>> cabinets;
};

TEST_F(CabinetRooms, ARoomHoldsTheSameCabinetsInTheSameOrderThroughTheLookup)
{
    ASSERT_GE(floor->getWalls().size(), 64);
    const std::vector<room*> all = rooms();
    ASSERT_GE(all.size(), size_t(kRooms));
    size_t held = 0;
    for (room* each : all) {
        if (each->getRoomType() == RoomType::kExterior) {
            continue;
        }
        each->collectCabinets(nullptr, 3, 1);
        const std::vector<cabinet*> byPass = each->getCabinets();
        {
            const RoomCabinetLookup lookup(*floor);
            each->collectCabinets(nullptr, 3, 1);
        }
        EXPECT_EQ(each->getCabinets(), byPass);
        // Without the lookup the room's own pass gives them again.
        each->collectCabinets(nullptr, 3, 1);
        EXPECT_EQ(each->getCabinets(), byPass);
        held += byPass.size();
        // The centre and the points within the walls' thickness at least.
        EXPECT_GE(byPass.size(), size_t(2));
    }
    EXPECT_GE(held, size_t(2 * kRooms));
}

TEST_F(CabinetRooms, ALookupAnswersTheWholeListAgainOnceTheListChanges)
{
    const RoomCabinetLookup lookup(*floor);
    EXPECT_EQ(RoomCabinetLookup::of(*floor), &lookup);
    placeCabinet({48, 48});
    EXPECT_EQ(RoomCabinetLookup::of(*floor), nullptr);
    room* first = floor->findRoomAt({48, 48}, -1, nullptr);
    ASSERT_NE(first, nullptr);
    first->collectCabinets(nullptr, 3, 1);
    // The centre's first cabinet and the one put in since.
    const std::vector<cabinet*>& held = first->getCabinets();
    EXPECT_NE(std::find(held.begin(), held.end(), cabinets.back().get()), held.end());
    EXPECT_NE(std::find(held.begin(), held.end(), cabinets.front().get()), held.end());
}

} // namespace

namespace {

// A room leaves the slot it holds in its floor's list, found by its number
// or, when its number names another slot, by a search; a room the list does
// not hold changes nothing.
TEST(RoomSlots, ARoomLeavesItsOwnSlotWhateverNumberItCarries)
{
    rooms_test::WallPlan p;
    plan& floor = *p.floor;
    std::vector<room*> made;
    for (int i = 0; i < 4; ++i) {
        auto* r = new room();
        ASSERT_EQ(floor.addRoom(r), i);
        made.push_back(r);
    }
    EXPECT_EQ(floor.removeRoom(made[1]), 1);
    EXPECT_EQ(floor.getRooms().getAt(1), nullptr);
    // Its number says 0, where another room stands: that room stays.
    made[3]->setSequence(0);
    EXPECT_EQ(floor.removeRoom(made[3]), 3);
    EXPECT_EQ(floor.getRooms().getAt(0), made[0]);
    EXPECT_EQ(floor.getRooms().getAt(3), nullptr);
    // Not in the list (any more): nothing moves.
    room outside;
    outside.setSequence(2);
    EXPECT_EQ(floor.removeRoom(&outside), -1);
    EXPECT_EQ(floor.removeRoom(made[1]), -1);
    EXPECT_EQ(floor.getRooms().getAt(2), made[2]);
    EXPECT_EQ(floor.getRooms().getAt(0), made[0]);
    for (room* r : {made[1], made[3]}) {
        r->setSequence(-1);
        delete r;
    }
}

} // namespace
