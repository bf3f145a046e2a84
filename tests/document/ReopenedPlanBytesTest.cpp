// A plan opened and saved again without a change writes the bytes it was
// read from: the objects keep the numbers they were saved with; only a new
// plan's display options are brought up to date by the first reading.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "HouseOnANewPlan.h"
#include "ReadBackOptions.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/BumpOutWindow.h"
#include "openings/LibraryOpeningPlacing.h"
#include "openings/platOpen.h"
#include "rooms/WallPlanFixture.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "cad/Line.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

namespace fs = std::filesystem;

// The platform openings the floors' edges left on the walls of the floor.
int floorEdgeOpeningsOn(plan& floor)
{
    int count = 0;
    for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
        if (const Wall* wall = floor.getWalls().getAt(i)) {
            count += int(std::count_if(wall->getOpeningList().begin(), wall->getOpeningList().end(),
                                       [](const lobject* object) {
                                           const auto* gap = dynamic_cast<const platOpen*>(object);
                                           return gap != nullptr && gap->getFlagByte(platOpen::kFlagFromFloorEdge) != 0;
                                       }));
        }
    }
    return count;
}

std::vector<uint32_t> reopenedWallIDs(plan& floor)
{
    std::vector<uint32_t> ids;
    for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
        if (const Wall* wall = floor.getWalls().getAt(i)) {
            ids.push_back(wall->getID().value());
        }
    }
    return ids;
}

using document_test::drawHouse;
using document_test::HouseOnANewPlan;
using document_test::smallHouseOutline;

// The document saved in the folder, then opened and saved unchanged the
// given number of times: every save writes the first one's bytes.
void expectReopenedCopiesSaveTheSameBytes(Document& drawn, const fs::path& folder, int rounds)
{
    const fs::path first = folder / "house.plan";
    ASSERT_EQ(drawn.saveToFile(first.string(), true), 0);
    const std::string saved = testing_support::withReadBackOptions(testing_support::readFile(first));
    fs::path previous = first;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("open and save " + std::to_string(round + 1));
        std::shared_ptr<Document> opened;
        ASSERT_TRUE(openDocument(previous.string(), opened));
        const fs::path again = folder / ("again" + std::to_string(round) + ".plan");
        ASSERT_EQ(opened->saveToFile(again.string(), true), 0);
        EXPECT_EQ(testing_support::firstDifference(saved, testing_support::readFile(again)), "");
        previous = again;
    }
}

// With and without the template's palette; rebuilt once more or not.
class ReopenedPlanBytes : public ::testing::TestWithParam<std::tuple<bool, int>> {};

// A house of two rooms and a railing with its platform opening drawn on a
// new plan (with and without the template's palette), a wall taken away and
// drawn again so that the numbers have gaps,
// its rooms' floors and ceilings built (and, in a longer session, built
// again), saved; then opened and saved three times over.
TEST_P(ReopenedPlanBytes, AHouseOpenedAndSavedUnchangedWritesTheSameBytes)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    const fs::path folder = testing_support::makeTempFolder("reopened-plan");
    const auto [palette, rebuilds] = GetParam();
    // Walls drawn as the wall tool leaves them, on the new plan's floor.
    HouseOnANewPlan house;
    ASSERT_NO_FATAL_FAILURE(drawHouse(house, smallHouseOutline(), palette));
    const std::shared_ptr<Document>& drawn = house.document;
    plan* floor = house.floor;
    rooms_test::WallPlan& walls = house.walls;
    Wall* scrap = walls.wall(Location2(400, 400), Location2(500, 400));
    scrap->deleteFromPlan();
    walls.splitAt(96, 144);
    // A railing beside the house, its platform opening laid out.
    Wall* railing = walls.wall(Location2(300, 0), Location2(420, 0));
    railing->makeRailing();
    railing->update();
    drawn->rebuildIfNeeded(nullptr);
    // A session that rebuilt the floors and ceilings more often than the
    // opening does: what each rebuild makes again is numbered anew.
    for (int i = 0; i < rebuilds; ++i) {
        drawn->makeAllPlats();
    }
    ASSERT_GE(floor->getRooms().countObjects(), 2);
    ASSERT_EQ(floor->getPlatforms().countObjects(), 2) << "the rooms at one height share a floor and a ceiling";
    const std::vector<uint32_t> drawnIDs = reopenedWallIDs(*floor);
    // The walls round the rooms hold the openings the floor's edges left.
    const int edgeOpenings = floorEdgeOpeningsOn(*floor);
    EXPECT_GT(edgeOpenings, 0);
    const auto openings = railing->getOpeningList();
    ASSERT_EQ(std::count_if(openings.begin(), openings.end(),
                            [](const lobject* object) {
                                const auto* gap = dynamic_cast<const platOpen*>(object);
                                return gap != nullptr && gap->isAutomatic();
                            }),
              1);

    const fs::path first = folder / "house.plan";
    ASSERT_EQ(drawn->saveToFile(first.string(), true), 0);
    const std::string saved = testing_support::withReadBackOptions(testing_support::readFile(first));
    fs::path previous = first;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("open and save " + std::to_string(round + 1));
        std::shared_ptr<Document> opened;
        ASSERT_TRUE(openDocument(previous.string(), opened));
        EXPECT_EQ(reopenedWallIDs(*opened->getFloorPlan(1)), drawnIDs) << "the walls keep their numbers";
        EXPECT_EQ(floorEdgeOpeningsOn(*opened->getFloorPlan(1)), edgeOpenings);
        const fs::path again = folder / ("again" + std::to_string(round) + ".plan");
        ASSERT_EQ(opened->saveToFile(again.string(), true), 0);
        EXPECT_EQ(testing_support::firstDifference(saved, testing_support::readFile(again)), "");
        previous = again;
    }
}

INSTANTIATE_TEST_SUITE_P(PaletteAndRebuilds, ReopenedPlanBytes, ::testing::Combine(::testing::Bool(), ::testing::Values(0, 3)));

// A wall's top and another's bottom that the user fixed: opening the plan and
// rebuilding its floors and ceilings leaves them as they were saved, and
// nothing of the platforms is added to them.
TEST(ReopenedPlanBytesHeights, FixedWallHeightsOutlastARebuildOfTheReopenedPlan)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    const fs::path folder = testing_support::makeTempFolder("reopened-heights");
    HouseOnANewPlan house;
    ASSERT_NO_FATAL_FAILURE(drawHouse(house, smallHouseOutline()));
    const std::shared_ptr<Document>& drawn = house.document;
    plan* floor = house.floor;
    rooms_test::WallPlan& walls = house.walls;
    // Two free-standing walls in the room: one's top fixed above the
    // ceiling, the other's bottom below the floor.
    Wall* inner[] = {walls.wall(Location2(40, 48), Location2(150, 48)),
                     walls.wall(Location2(40, 96), Location2(150, 96))};
    drawn->rebuildIfNeeded(nullptr);
    const struct {
        int32_t wall;
        int32_t kind;
        double height;
    } fixed[] = {{inner[0]->getPlanIndex(), WallHeightSegment::kTop, 130.0},
                 {inner[1]->getPlanIndex(), WallHeightSegment::kBase, -20.0}};
    for (const auto& f : fixed) {
        Wall* wall = floor->getWalls().getAt(f.wall);
        ASSERT_NE(wall, nullptr);
        std::erase_if(wall->getHeightSegments(), [&f](const WallHeightSegment& s) { return s.getKind() == f.kind; });
        for (const int16_t layer : {int16_t(0), wall->getLastHeightLayer()}) {
            WallHeightSegment s;
            s.init(f.kind, f.height, layer, 0.0, wall->getLength());
            wall->addHeightSegment(s);
        }
        if (f.kind == WallHeightSegment::kTop) {
            wall->setTopHeightAuto(false);
        } else {
            wall->setBottomHeightAuto(false);
        }
    }
    drawn->makeAllPlats();
    const fs::path first = folder / "house.plan";
    ASSERT_EQ(drawn->saveToFile(first.string(), true), 0);
    const std::string saved = testing_support::withReadBackOptions(testing_support::readFile(first));

    std::shared_ptr<Document> opened;
    ASSERT_TRUE(openDocument(first.string(), opened));
    opened->makeAllPlats();
    for (const auto& f : fixed) {
        const Wall* wall = opened->getFloorPlan(1)->getWalls().getAt(f.wall);
        ASSERT_NE(wall, nullptr);
        size_t count = 0;
        for (const WallHeightSegment& s : wall->getHeightSegments()) {
            if (s.getKind() != f.kind) {
                continue;
            }
            ++count;
            EXPECT_NE(s.getSourceType(), WallHeightSegment::kSourcePlatform) << "wall " << f.wall;
            EXPECT_DOUBLE_EQ(s.getHeight(0), f.height) << "wall " << f.wall;
            EXPECT_DOUBLE_EQ(s.getHeight(1), f.height) << "wall " << f.wall;
        }
        EXPECT_EQ(count, 2u) << "wall " << f.wall << ": one for the layers of each side";
    }
    const fs::path again = folder / "again.plan";
    ASSERT_EQ(opened->saveToFile(again.string(), true), 0);
    EXPECT_EQ(testing_support::firstDifference(saved, testing_support::readFile(again)), "");
}

// A two-floor house under its automatic roof: the upper floor's ceiling
// platform takes heights from the roof planes along its edges, and opening
// the plan builds those platforms again. Saved unchanged, the file keeps its
// bytes from the first reopening on.
TEST(ReopenedPlanBytesRoof, ATwoFloorHouseUnderItsRoofOpenedAndSavedUnchangedWritesTheSameBytes)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    const fs::path folder = testing_support::makeTempFolder("reopened-roof");
    HouseOnANewPlan house;
    ASSERT_NO_FATAL_FAILURE(drawHouse(house, {Location2(0, 0), Location2(432, 0), Location2(432, 336), Location2(0, 336)}));
    house.walls.splitAt(260, 336);
    const std::shared_ptr<Document>& drawn = house.document;
    drawn->rebuildIfNeeded(nullptr);
    drawn->insertFloor(nullptr, 1, false, 2);
    ASSERT_NE(drawn->getFloorPlan(2), nullptr);
    // Build Roof: the roofs, then the floors and ceilings under them.
    drawn->BuildRoofFloorsCeilings(Document::kRebuildRoofs | Document::kRebuildPlatforms, false);
    // The roof stands on floor 2 and its ceiling has heights from it.
    size_t roofMade = 0;
    plan* upper = drawn->getFloorPlan(2);
    SparsePtrArray<platForm*>& platforms = upper->getPlatforms();
    for (int32_t i = 0; i < platforms.size(); ++i) {
        if (const platForm* platform = platforms.getAt(i)) {
            for (const Line* edge : platform->getEdges()) {
                if (const platEd* record = platEd::of(*edge)) {
                    roofMade += size_t(std::count_if(record->heightSegments.begin(), record->heightSegments.end(),
                                                     [](const WallHeightSegment& s) {
                                                         return s.getSourceType() == WallHeightSegment::kSourceRoof;
                                                     }));
                }
            }
        }
    }
    ASSERT_GT(roofMade, 0u) << "floor 2's platforms take heights from the roof";

    expectReopenedCopiesSaveTheSameBytes(*drawn, folder, 2);
}

} // namespace

namespace {

// How a floor's rooms were last rebuilt does not show in the file: the mark
// the passes over every floor leave is stored as a finished rebuild's.
TEST(ReopenedPlanBytesRooms, TheMarkOfTheLastRoomRebuildIsStoredAsAFinishedRebuild)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    std::shared_ptr<Document> document;
    newBlankDocument(document, false);
    plan* floor = document->getFloorPlan(1);
    ASSERT_NE(floor, nullptr);
    const auto bytesWith = [&](int32_t mark) {
        floor->setRoomsDirty(mark);
        memoryBufferIOStream out;
        out.setDocument(document.get());
        floor->write(out);
        return out.bytes();
    };
    const std::vector<uint8_t> finished = bytesWith(0);
    EXPECT_EQ(bytesWith(-1), finished) << "after the passes over every floor";
    floor->setRoomsDirty(0);
}

} // namespace

namespace {

// The commands of the bay, box and bow window tools.
class ReopenedBumpOutBytes : public ::testing::TestWithParam<int32_t> {};

// A house with a bay, a box or a bow window placed in its front wall as its
// tool places it, saved; then opened and saved twice over: every save writes
// the first one's bytes, the room's area and label point with the unit's
// floor in them included.
TEST_P(ReopenedBumpOutBytes, AHouseWithABumpOutWindowOpenedAndSavedUnchangedWritesTheSameBytes)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    const fs::path folder = testing_support::makeTempFolder("reopened-bump-out");
    HouseOnANewPlan house;
    ASSERT_NO_FATAL_FAILURE(drawHouse(house, smallHouseOutline()));
    Document& drawn = *house.document;
    plan* floor = house.floor;
    drawn.rebuildIfNeeded(nullptr);
    const room* inside = nullptr;
    for (int32_t i = 0; i < floor->getRooms().size(); ++i) {
        const room* found = floor->getRooms().getAt(i);
        inside = found != nullptr && found->getSignedArea() > 0.0 ? found : inside;
    }
    ASSERT_NE(inside, nullptr);
    const double without = inside->getInteriorArea();
    auto* unit = dynamic_cast<BumpOutWindow*>(
        placeOpeningInNearestWall(*floor, Location2(96.0, 0.0), Wall::kNoClickElevation, GetParam(), nullptr, false));
    ASSERT_NE(unit, nullptr);
    ASSERT_GT(unit->getWidth(), 0.0);
    drawn.rebuildIfNeeded(nullptr);
    EXPECT_GT(inside->getInteriorArea(), without + 100.0) << "the room takes in the unit's floor";

    expectReopenedCopiesSaveTheSameBytes(drawn, folder, 2);
}

// Build > Window > Bay Window, Box Window and Bow Window.
INSTANTIATE_TEST_SUITE_P(Tools, ReopenedBumpOutBytes, ::testing::Values(342, 343, 344));

} // namespace
