// A room's label saved with its plan: opened again, the room finds the
// label it had, with its size and words, and makes no second one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cad/picture.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/fileIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/room.h"
#include "text/textObj.h"
#include "WallPlanFixture.h"

namespace {

// Joining the test fixture with WallPlan gives each test its own floor and document, reached
// directly as members.
struct RoomLabelFile : ::testing::Test, rooms_test::WallPlan {
};

// Walks the floor's picture in list order; the cast yields null for an empty slot or another kind
// of object, so both are skipped.
std::vector<textObj*> roomLabelsOf(plan& floor)
{
    std::vector<textObj*> labels;
    SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* text = dynamic_cast<textObj*>(objects.getAt(i)); text != nullptr && text->isRoomLabel()) {
            labels.push_back(text);
        }
    }
    return labels;
}

} // namespace

TEST_F(RoomLabelFile, AReopenedRoomFindsItsLabelAndMakesNoOther)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    loop({{0, 0}, {192, 0}, {192, 144}, {0, 144}});
    // The probe is the centre of the 192 by 144 loop.
    room* inside = floor->findRoomAt({96, 72}, -1, nullptr);
    ASSERT_NE(inside, nullptr);
    // Type 16 is also the mark by which the reopened room is picked out below, since pointers do
    // not carry over to the copy.
    inside->setRoomTypeChecked(16);
    inside->refreshLabel();
    textObj* label = inside->getRoomText();
    ASSERT_NE(label, nullptr);
    label->setTextSize(24.0);
    const std::string words = label->getText();
    // Empty words would let the later comparison pass without showing that any text was kept.
    ASSERT_FALSE(words.empty());

    const auto path = testing_support::makeTempFolder("room-label-file") / "label.plan";
    {
        // The inner scope destroys the writing stream before the same path is opened for reading.
        fileIOStream out(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessWrite, false);
        document.write(out);
    }
    Document copy;
    fileIOStream in(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
    copy.read(in);
    plan* reopened = copy.getFloorPlan(1);
    ASSERT_NE(reopened, nullptr);
    // Counted before any refresh, so the one label can only have come from reading the file.
    ASSERT_EQ(roomLabelsOf(*reopened).size(), 1u);
    room* typed = nullptr;
    for (int32_t i = 0; i < reopened->getRooms().size(); ++i) {
        room* r = reopened->getRooms().getAt(i);
        if (r != nullptr && r->getRoomType() == 16) {
            typed = r;
        }
    }
    ASSERT_NE(typed, nullptr);
    textObj* found = typed->getRoomText();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getTextSize(), 24.0);
    EXPECT_EQ(found->getText(), words);
    // The same count and the same pointer afterwards show that the refresh reused the label read.
    typed->refreshLabel();
    EXPECT_EQ(roomLabelsOf(*reopened).size(), 1u);
    EXPECT_EQ(typed->getRoomText(), found);
}
