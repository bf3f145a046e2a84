// The contacts of cabinets with the walls and cabinets beside them outlast a
// plan file: opened, a cabinet stands against what it stood against when it
// was saved, and a plan opened and saved again keeps them.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "SaveUndoTestSupport.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/UndoRedo.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/WallPlanFixture.h"
#include "wall/Wall.h"

namespace {

namespace fs = std::filesystem;

int32_t inchSteps(double inches) { return static_cast<int32_t>(inches * 16); }

// The first and second cabinets of the floor's list.
cabinet* cabinetAt(plan& floor, int32_t index)
{
    return floor.getCabinets().getAt(index);
}

bool wallListsCabinet(const Wall& wall, const cabinet& cab)
{
    for (int16_t side = 0; side < 2; ++side) {
        for (const cabinet* each : wall.getSideCabinets(side)) {
            if (each == &cab) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Two base cabinets drawn side by side against a wall with the cabinet tool
// and saved: opened again, each one's back stands against the wall, the wall
// lists both, and the two stand against each other; saved again from the
// opened plan, the file keeps them for the next opening.
TEST(CabinetLinksFile, CabinetsOpenedFromAFileStandAgainstTheirWallAndEachOther)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    const fs::path folder = testing_support::makeTempFolder("cabinet-links");
    std::shared_ptr<Document> drawn;
    newBlankDocument(drawn, false, false);
    ASSERT_NE(drawn, nullptr);
    plan* floor = drawn->getFloorPlan(1);
    ASSERT_NE(floor, nullptr);
    rooms_test::WallPlan walls;
    walls.floor = floor;
    walls.wall(Location2(0, 0), Location2(120, 0));
    for (const double x : {30.0, 54.0}) {
        cabinet* made = cabinet::createCabinetAt(nullptr, floor, Location2(x, 9), cabinet::kBase, false, inchSteps(24),
                                                 inchSteps(24), inchSteps(36), 0);
        ASSERT_NE(made, nullptr);
        made->update();
    }
    ASSERT_NE(cabinetAt(*floor, 0)->getAgainstWall(2), nullptr);
    ASSERT_EQ(cabinetAt(*floor, 0)->getAgainstCabinet(1), cabinetAt(*floor, 1));

    const fs::path original = folder / "kitchen.plan";
    ASSERT_EQ(drawn->saveToFile(original.string(), true), 0);
    fs::path previous = original;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("opening " + std::to_string(round + 1));
        std::shared_ptr<Document> opened;
        ASSERT_TRUE(openDocument(previous.string(), opened));
        plan* reopened = opened->getFloorPlan(1);
        ASSERT_NE(reopened, nullptr);
        ASSERT_EQ(reopened->getWalls().countObjects(), 1);
        Wall* wall = reopened->getWalls().getAt(0);
        ASSERT_NE(wall, nullptr);
        cabinet* first = cabinetAt(*reopened, 0);
        cabinet* second = cabinetAt(*reopened, 1);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->getAgainstWall(2), wall);
        EXPECT_EQ(second->getAgainstWall(2), wall);
        EXPECT_TRUE(wallListsCabinet(*wall, *first));
        EXPECT_TRUE(wallListsCabinet(*wall, *second));
        EXPECT_EQ(first->getAgainstCabinet(1), second);
        EXPECT_EQ(second->getAgainstCabinet(0), first);

        const fs::path again = folder / ("again" + std::to_string(round) + ".plan");
        ASSERT_EQ(opened->saveToFile(again.string(), true), 0);
        previous = again;
    }
}

// Undo restores the floor from its snapshot file: a cabinet drawn against a
// wall before an edit still stands against it after the edit is undone.
TEST(CabinetLinksFile, AfterAnUndoACabinetStillStandsAgainstItsWall)
{
    testing_support::FileSettings settings("cabinet-undo");
    testing_support::HookGuard<UndoRedoPoster> poster{setUndoRedoPoster, [] {}};
    std::unique_ptr<Document> document = testing_support::makePlanDocument();
    testing_support::OpenView shown(*document);
    plan* floor = document->getFloorPlan(1);
    rooms_test::WallPlan walls;
    walls.floor = floor;
    walls.wall(Location2(0, 0), Location2(120, 0));
    cabinet* made = cabinet::createCabinetAt(nullptr, floor, Location2(30, 9), cabinet::kBase, false, inchSteps(24),
                                             inchSteps(24), inchSteps(36), 0);
    ASSERT_NE(made, nullptr);
    made->update();
    ASSERT_NE(made->getAgainstWall(2), nullptr);
    document->deferSnapshot(true);
    processPostedUndoRedo();
    testing_support::drawLineAt(*document, 1);
    document->changedWithSnapshot();
    document->postUndo(&shown.view());
    processPostedUndoRedo();

    plan* restored = document->getFloorPlan(1);
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(testing_support::lineXs(*document).empty()) << "the edit is undone";
    ASSERT_EQ(restored->getWalls().countObjects(), 1);
    Wall* wall = restored->getWalls().getAt(0);
    cabinet* cab = cabinetAt(*restored, 0);
    ASSERT_NE(cab, nullptr);
    EXPECT_EQ(cab->getAgainstWall(2), wall);
    EXPECT_TRUE(wallListsCabinet(*wall, *cab));
}
