// Probe rooms: rooms traced again past railings, invisible and "No Locate"
// walls for the consumers that want the room the real walls bound.
#include <memory>

#include <gtest/gtest.h>

#include "document/plan.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "WallPlanFixture.h"

namespace {

using rooms_test::WallPlan;

struct ProbeFloor : ::testing::Test, WallPlan {
    static bool hasWall(const room& r, const Wall* wall)
    {
        for (const auto& link : r.getWallSides()) {
            if (link->wall == wall) {
                return true;
            }
        }
        return false;
    }
    // A rectangle split at x by a wall that is invisible or a railing.
    room* splitBy(double width, double height, double x, bool invisible)
    {
        loop({{0, 0}, {width, 0}, {width, height}, {0, height}});
        Wall* bottom = vertexAt({0, 0})->getWalls().front();
        Wall* top = vertexAt({0, height})->getWalls().front();
        Wall* across = branch(bottom, {x, 0}, {x, height}, false);
        WallVertexPtr end = vertexAt({x, height});
        top->insertVertexOrdered(end);
        if (invisible) {
            across->setInvisible(true);
        } else {
            across->setRailing(true);
        }
        across->update();
        return floor->findRoomAt({x / 2.0, height / 2.0}, -1, nullptr);
    }
};

TEST_F(ProbeFloor, ARoomClosedByOrdinaryWallsGivesNoProbe)
{
    loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* r = floor->findRoomAt({60, 48}, -1, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->findRoomInsideOpenWalls(), nullptr);
    room::WallSidesProbe probe;
    EXPECT_EQ(r->findRoomWallSidesRoom(probe), nullptr);
    EXPECT_EQ(probe.position, r->getWallSides().size());
    probe = {0, 1};
    EXPECT_EQ(r->findRoomWallSidesRoom(probe), nullptr);
}

TEST_F(ProbeFloor, PastAnInvisibleWallTheProbeIsTheWholeEnclosureWithTheRoomsType)
{
    room* left = splitBy(120, 96, 40, true);
    ASSERT_NE(left, nullptr);
    left->setRoomType(5);
    std::unique_ptr<room> probe(left->findRoomInsideOpenWalls());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->getRoomType(), 5);
    EXPECT_EQ(probe->getWallSides().size(), 4u);
    EXPECT_GT(probe->getSignedArea(), left->getSignedArea());
    // The probe is the caller's: in no floor and on no wall's lists.
    EXPECT_TRUE(probe->isDetached());
}

TEST_F(ProbeFloor, AProbeOfTwoThousandFiveHundredOrLessIsNeverReturned)
{
    // 50 x 50 round the centre lines: 2500 exactly.
    room* left = splitBy(50, 50, 20, true);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->findRoomInsideOpenWalls(), nullptr);
}

TEST_F(ProbeFloor, ARailingPassedOverInModeZeroOnlyAndTheNextCallStartsPastTheProbe)
{
    room* left = splitBy(120, 96, 40, false);
    ASSERT_NE(left, nullptr);
    room::WallSidesProbe noLocate{0, 1};
    EXPECT_EQ(left->findRoomWallSidesRoom(noLocate), nullptr);
    room::WallSidesProbe railings{0, 0};
    std::unique_ptr<room> probe(left->findRoomWallSidesRoom(railings));
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(probe.get(), left);
    EXPECT_EQ(probe->getWallSides().size(), 4u);
    for (const auto& link : probe->getWallSides()) {
        EXPECT_FALSE(link->wall->isRailing());
    }
    EXPECT_GT(railings.position, 0u);
    EXPECT_LE(railings.position, left->getWallSides().size());
}

// A deck against a house wall with railings on its three other sides: past
// the railings the probe is what lies beyond them; against a lone wall that
// is a trace round the wall's two sides, too few to be a room, and the deck
// itself is answered.
TEST_F(ProbeFloor, ADeckWithRailingsOnThreeSidesGivesTheProbePastThemOrItself)
{
    for (const bool house : {true, false}) {
        SCOPED_TRACE(house ? "against a house" : "against a lone wall");
        WallPlan deckFloor;
        Wall* back = nullptr;
        if (house) {
            back = deckFloor.loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}}, false).front();
        } else {
            back = deckFloor.wall({0, 0}, {120, 0}, false);
        }
        Wall* railings[] = {deckFloor.branch(back, {20, 0}, {20, -60}, false),
                            deckFloor.wall({20, -60}, {100, -60}, false),
                            deckFloor.branch(back, {100, 0}, {100, -60}, false)};
        for (Wall* railing : railings) {
            railing->setRailing(true);
        }
        for (int32_t i = 0; i < deckFloor.floor->getWalls().size(); ++i) {
            if (Wall* each = deckFloor.floor->getWalls().getAt(i)) {
                each->update();
            }
        }
        room* deck = deckFloor.floor->findRoomAt({60, -30}, -1, nullptr);
        ASSERT_NE(deck, nullptr);
        ASSERT_EQ(deck->getWallSides().size(), 4u);
        room::WallSidesProbe past{0, 0};
        room* found = deck->findRoomWallSidesRoom(past);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(past.position > 0, true);
        if (!house) {
            EXPECT_EQ(found, deck);
            continue;
        }
        std::unique_ptr<room> probe(found);
        ASSERT_NE(found, deck);
        EXPECT_GE(probe->getWallSides().size(), 3u);
        EXPECT_TRUE(hasWall(*probe, back));
        for (const auto& link : probe->getWallSides()) {
            EXPECT_FALSE(link->wall->isRailing());
        }
        EXPECT_TRUE(probe->isDetached());
    }
}

} // namespace
