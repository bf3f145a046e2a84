// A room's label lives and goes with its room: a room deleted, or a loop
// traced again that only continues a room already there, leaves no label
// behind in the plan's objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "rooms/room.h"
#include "text/textObj.h"
#include "wall/Wall.h"
#include "WallPlanFixture.h"

namespace {

struct RoomLabelLife : ::testing::Test {
};

int countRoomLabels(plan& floor)
{
    int count = 0;
    SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* text = dynamic_cast<textObj*>(objects.getAt(i)); text != nullptr && text->isRoomLabel()) {
            ++count;
        }
    }
    return count;
}

// Two rooms side by side, each typed and labelled: the left one at x 60, the
// right one at x 180.
void twoLabelledRooms(rooms_test::WallPlan& plan)
{
    plan.loop({{0, 0}, {240, 0}, {240, 96}, {0, 96}});
    plan.splitAt(120, 96);
    for (const double x : {60.0, 180.0}) {
        room* r = plan.floor->findRoomAt({x, 48}, -1, nullptr);
        ASSERT_NE(r, nullptr);
        r->setRoomTypeChecked(16);
        r->refreshLabel();
        ASSERT_NE(r->getRoomText(), nullptr);
    }
}

} // namespace

TEST_F(RoomLabelLife, ARoomThatGoesTakesItsLabelAndLeavesTheOthers)
{
    struct Case {
        std::string what;
        // Sets the floor up; answers the room that keeps its label, if any.
        std::function<room*(rooms_test::WallPlan&)> act;
        int labelsLeft;
    };
    const std::vector<Case> cases = {
        {"a room deleted from its slot",
         [](rooms_test::WallPlan& plan) {
             twoLabelledRooms(plan);
             room* left = plan.floor->findRoomAt({60, 48}, -1, nullptr);
             room* right = plan.floor->findRoomAt({180, 48}, -1, nullptr);
             plan.floor->getRooms().setAt(left->getSequence(), nullptr);
             delete left;
             return right;
         },
         1},
        {"a room replaced in its slot by another",
         [](rooms_test::WallPlan& plan) {
             twoLabelledRooms(plan);
             room* left = plan.floor->findRoomAt({60, 48}, -1, nullptr);
             room* right = plan.floor->findRoomAt({180, 48}, -1, nullptr);
             const int32_t slot = left->getSequence();
             plan.floor->getRooms().setAt(slot, nullptr);
             delete left;
             plan.floor->getRooms().setAt(slot, right);
             return right;
         },
         1},
        {"a deck traced again after its railing changed",
         [](rooms_test::WallPlan& plan) -> room* {
             std::vector<Wall*> walls = plan.loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}}, false);
             walls[1]->setRailing(true);
             walls[1]->setRailingFlags(walls[1]->getRailingFlags() | 0x20000);
             walls[1]->update();
             room* deck = plan.roomsOfType(RoomType::kDeck).front();
             // The deck's loop is traced anew: the new loop, named a deck
             // at once, only continues the deck already there.
             walls[3]->setRailing(true);
             walls[3]->setRailingFlags(walls[3]->getRailingFlags() | 0x20000);
             walls[3]->update();
             EXPECT_EQ(plan.roomsOfType(RoomType::kDeck).size(), 1u);
             EXPECT_EQ(plan.roomsOfType(RoomType::kDeck).front(), deck);
             return deck;
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rooms_test::WallPlan plan;
        room* kept = c.act(plan);
        EXPECT_EQ(countRoomLabels(*plan.floor), c.labelsLeft);
        if (kept != nullptr) {
            textObj* label = kept->getRoomText();
            ASSERT_NE(label, nullptr);
            EXPECT_FALSE(label->isNeverDisplayed());
        }
    }
}
