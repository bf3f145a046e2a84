// Deleting a room's floor or ceiling platform, as the Delete command does in
// a 3D view: the platform is made from its room at every rebuild, so the
// deletion takes through the room, which goes without it from then on; Undo
// gives back the room's settings and the platform, the plan as it was.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SaveUndoTestSupport.h"
#include "common/JoinedWalls.h"
#include "document/Document.h"
#include "document/UndoRedo.h"
#include "model/idManager.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

using testing_support::FileSettings;
using testing_support::HookGuard;
using testing_support::makePlanDocument;
using testing_support::OpenView;
using testing_support::documentBytes;


// The platform of the kind on the floor that shows in 3D; null for none.
platForm* shownPlatform(Document& document, int32_t floorNo, int32_t kind)
{
    plan* floor = document.getFloorPlan(floorNo);
    if (floor == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < floor->getPlatforms().size(); ++i) {
        platForm* platform = floor->getPlatforms().getAt(i);
        if (platform != nullptr && platform->getPlatKind() == kind &&
            (platform->getPlatFlags() & platForm::kExcludedFromList) == 0) {
            return platform;
        }
    }
    return nullptr;
}

// How many faces of the model belong to platforms of the kind.
size_t facesOfKind(plan3D& model, int32_t kind)
{
    size_t count = 0;
    for (const auto& face : model.getFaces()) {
        if (face == nullptr) {
            continue;
        }
        const auto* owner = dynamic_cast<const platForm*>(face->getOwnerObject());
        count += owner != nullptr && owner->getPlatKind() == kind ? 1 : 0;
    }
    return count;
}

// The room the walls of the first floor enclose.
room* houseRoom(Document& document)
{
    plan* floor = document.getFloorPlan(1);
    for (int32_t i = 0; i < floor->getRooms().size(); ++i) {
        if (room* found = floor->getRooms().getAt(i); found != nullptr && found->isWrittenAsRecord()) {
            return found;
        }
    }
    return nullptr;
}

struct PlatformCase {
    const char* name;
    int32_t floorNo; // the floor whose list holds the platform
    int32_t kind;
    uint32_t roomGoesWithout; // the room's flag that keeps it away
};

class RoomPlatformDeletion : public ::testing::TestWithParam<PlatformCase> {
protected:
    RoomPlatformDeletion() : mSettings("room-platform-deletion"), mDocument(std::make_unique<Document>()), mView(*mDocument)
    {
        // One storey of four walls round a room, its platforms built, saved
        // and opened again as the user meets a plan.
        const std::string path = mSettings.file("house.plan");
        {
            auto made = makePlanDocument();
            testing_support::addFourJoinedWalls(*made, 6.0);
            made->getFloorPlan(1)->rebuildRooms(0, Document::kCurrentFileVersion);
            made->BuildRoofFloorsCeilings(Document::kRebuildPlatforms, false);
            EXPECT_EQ(made->saveToFile(path, true), 0);
        }
        EXPECT_TRUE(mDocument->open(path, false));
        processPostedUndoRedo();
    }

    Document& document() { return *mDocument; }

    // Deletes the platform as the Delete command does, then the snapshot
    // of the edit and the rebuild the 3D view runs before it draws.
    bool deleteAsTheUserDoes(platForm& platform, const std::function<void()>& beforeTheRebuild = {})
    {
        TovelView editing;
        editing.setBasePlanPtr(platform.getPlatformPlan());
        edit* controller = new edit(editing);
        controller->selectObjects({&platform});
        const bool deleted = controller->deleteSelection(true, true);
        edit::destroy(controller);
        if (beforeTheRebuild) {
            beforeTheRebuild();
        }
        document().changedWithSnapshot();
        document().BuildRoofFloorsCeilings(Document::kRebuildPlatforms, true);
        return deleted;
    }

    FileSettings mSettings;
    HookGuard<UndoRedoPoster> mPoster{setUndoRedoPoster, [] {}};
    std::unique_ptr<Document> mDocument;
    OpenView mView;
};

} // namespace

TEST_P(RoomPlatformDeletion, TheDeletionTakesThroughTheRoomAndUndoGivesBothBack)
{
    const PlatformCase& c = GetParam();
    platForm* platform = shownPlatform(document(), c.floorNo, c.kind);
    ASSERT_NE(platform, nullptr) << c.name << " before the deletion";
    room* before = houseRoom(document());
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(before->getRoomFlags() & c.roomGoesWithout, 0u);
    const std::string bytes = documentBytes(document());

    // The floor's 3D model, as a 3D view built it, holds the platform's
    // faces; the deletion takes them out before anything is rebuilt.
    plan& home = *platform->getPlatformPlan();
    home.setPlan3D(std::make_shared<plan3D>(&home, home.getGenInfo()));
    plan3D& model = *home.getPlan3D();
    model.build(nullptr);
    ASSERT_TRUE(model.isBuilt());
    ASSERT_TRUE(model.ownsFacesOf(*platform)) << c.name << " has no faces in 3D";
    ASSERT_TRUE(deleteAsTheUserDoes(*platform, [&] {
        EXPECT_FALSE(model.isBuilt()) << c.name << ": the 3D model was not told";
    }));
    model.build(nullptr);
    EXPECT_EQ(facesOfKind(model, c.kind), 0u) << c.name << " still shows in 3D";
    EXPECT_EQ(shownPlatform(document(), c.floorNo, c.kind), nullptr) << c.name << " came back at the rebuild";
    room* after = houseRoom(document());
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after->getRoomFlags() & c.roomGoesWithout, 0u) << c.name;
    EXPECT_TRUE(documentBytes(document()) != bytes) << c.name << ": the deletion changed nothing";

    testing_support::undoNow(document(), mView.view());
    EXPECT_NE(shownPlatform(document(), c.floorNo, c.kind), nullptr) << c.name << " after Undo";
    room* undone = houseRoom(document());
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->getRoomFlags() & c.roomGoesWithout, 0u) << c.name << " after Undo";
    EXPECT_TRUE(documentBytes(document()) == bytes) << c.name << " after Undo";

    // Redo deletes it again.
    testing_support::redoNow(document(), mView.view());
    document().BuildRoofFloorsCeilings(Document::kRebuildPlatforms, true);
    EXPECT_EQ(shownPlatform(document(), c.floorNo, c.kind), nullptr) << c.name << " after Redo";
}

// From the deletion on, before anything is rebuilt, the floor's list holds
// the platform no more, and a 3D model built then shows it not; the rebuild
// leaves alone the platform kept for Undo, which stays the object at its
// number; Undo puts it back into its slot.
TEST_P(RoomPlatformDeletion, TheDeletedPlatformLeavesItsFloorsListAtOnceAndUndoPutsItBack)
{
    const PlatformCase& c = GetParam();
    platForm* platform = shownPlatform(document(), c.floorNo, c.kind);
    ASSERT_NE(platform, nullptr) << c.name;
    const int32_t slot = platform->getListIndex();
    ASSERT_GE(slot, 0) << c.name;
    const simpleID id = platform->getID();
    plan& home = *platform->getPlatformPlan();
    home.setPlan3D(std::make_shared<plan3D>(&home, home.getGenInfo()));
    plan3D& model = *home.getPlan3D();
    model.build(nullptr);
    ASSERT_GT(facesOfKind(model, c.kind), 0u) << c.name;

    ASSERT_TRUE(deleteAsTheUserDoes(*platform, [&] {
        const std::vector<platForm*>& slots = home.getPlatforms().getSlots();
        EXPECT_EQ(std::count(slots.begin(), slots.end(), platform), 0) << c.name << " is still in its floor's list";
        model.build(nullptr);
        EXPECT_EQ(facesOfKind(model, c.kind), 0u) << c.name << " shows in 3D before the rebuild";
    }));
    // Kept out of every list under its number; a platform the rebuild made
    // stands in its floor's list.
    const auto kept = document().getIDManager().findObject<platForm>(id, idManager::untranslated);
    ASSERT_NE(kept, nullptr) << c.name << ": no platform at its number after the rebuild";
    EXPECT_EQ(kept->getListIndex(), -1) << c.name << ": a rebuilt platform took the number of the one kept for Undo";
    EXPECT_EQ(kept->getPlatformPlan(), nullptr) << c.name;

    testing_support::undoNow(document(), mView.view());
    plan* undone = document().getFloorPlan(c.floorNo);
    ASSERT_NE(undone, nullptr);
    const platForm* back = undone->getPlatforms().getAt(slot);
    ASSERT_NE(back, nullptr) << c.name << " is not back in its slot after Undo";
    EXPECT_EQ(back->getPlatKind(), c.kind) << c.name;
    EXPECT_EQ(back->getListIndex(), slot) << c.name;
    EXPECT_EQ(back->getPlatformPlan(), undone) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    FloorAndCeiling, RoomPlatformDeletion,
    ::testing::Values(PlatformCase{"the ceiling", 1, platForm::kTopCeiling, roomParam::kCeilingPresent},
                      PlatformCase{"the floor", 1, platForm::kFloor, roomParam::kFloorFromBelow}),
    [](const ::testing::TestParamInfo<PlatformCase>& info) {
        return std::string(info.param.kind == platForm::kFloor ? "Floor" : "Ceiling");
    });
