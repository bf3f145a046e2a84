// A house saved by the program (walls on foundation walls, rooms and
// platforms) read back whole, and cut off or damaged anywhere: each copy is
// read or refused, and the half-read document is closed without touching
// the per-plan defaults it never got.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/PlanFileSurgery.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "platform/platForm.h"
#include "rooms/WallPlanFixture.h"
#include "wall/FoundationBuilder.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/foundation.h"

using testing_support::ReportWatch;
using testing_support::ShortHistoryGuard;
using testing_support::VariableGuard;

namespace {

const std::filesystem::path kHouse =
    std::filesystem::path(OLVARO_TEST_SOURCE_DIR) / "document" / "data" / "house-on-foundation.plan";

// Floors 0 (the foundation) and 1 of the stored house: its walls, rooms and
// platforms.
struct FloorCounts {
    int32_t walls = 0;
    int32_t rooms = 0;
    int32_t platforms = 0;
};

FloorCounts countsOf(plan* floor)
{
    FloorCounts counts;
    if (floor == nullptr) {
        return counts;
    }
    for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
        counts.walls += floor->getWalls().getAt(i) != nullptr ? 1 : 0;
    }
    for (int32_t i = 0; i < floor->getRooms().size(); ++i) {
        counts.rooms += floor->getRooms().getAt(i) != nullptr ? 1 : 0;
    }
    for (int32_t i = 0; i < floor->getPlatforms().size(); ++i) {
        counts.platforms += floor->getPlatforms().getAt(i) != nullptr ? 1 : 0;
    }
    return counts;
}

std::vector<uint8_t> houseBytes()
{
    const std::string stored = testing_support::readFile(kHouse);
    return {stored.begin(), stored.end()};
}

// The house without its per-plan defaults.
std::vector<uint8_t> withoutDefaults(const std::vector<uint8_t>& bytes)
{
    const std::string bare = testing_support::withoutPlanDefaults(std::string(bytes.begin(), bytes.end()));
    return {bare.begin(), bare.end()};
}

// Writes the bytes as a plan file, opens it as File > Open Plan... does and
// closes the document again; whether it opened.
bool openAndClose(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    testing_support::writeFile(path, std::string(bytes.begin(), bytes.end()));
    auto document = std::make_unique<Document>();
    const bool opened = document->open(path.string(), false);
    document.reset();
    return opened;
}

TEST(CutHousePlan, TheStoredHouseOpensWithItsWallsRoomsAndPlatforms)
{
    UnitSystemGuard units(gUseMetric != 0);
    VariableGuard<double> pick(gPickDistance);
    ReportWatch watch;
    std::shared_ptr<Document> opened;
    ASSERT_TRUE(openDocument(kHouse.string(), opened));
    ASSERT_NE(opened->getGenInfo(), nullptr);
    ASSERT_NE(opened->getFloorPlan(0), nullptr);
    EXPECT_TRUE(opened->getFloorPlan(0)->isFoundationFloor());
    const FloorCounts foundationFloor = countsOf(opened->getFloorPlan(0));
    const FloorCounts first = countsOf(opened->getFloorPlan(1));
    EXPECT_EQ(first.walls, 6);
    EXPECT_EQ(foundationFloor.walls, 6);
    EXPECT_GE(first.rooms, 2);
    EXPECT_GE(first.platforms, 1);
    EXPECT_GE(foundationFloor.platforms, 1);
    // Each wall of the house stands on a foundation wall and reaches down
    // to where it ends.
    plan* house = opened->getFloorPlan(1);
    ASSERT_NE(house, nullptr);
    for (int32_t i = 0; i < house->getWalls().size(); ++i) {
        Wall* wall = house->getWalls().getAt(i);
        if (wall == nullptr) {
            continue;
        }
        const Location2 a = wall->getEndPoint(0);
        SCOPED_TRACE("the wall from (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ")");
        Wall* under = wall->findWallAboveOrBelowAtMiddle(2, 0.0);
        ASSERT_NE(under, nullptr) << "no foundation wall under it";
        EXPECT_TRUE(under->isFoundationWall());
        EXPECT_EQ(under->getFloor(), opened->getFloorPlan(0));
        bool failed = false;
        const double bottom =
            wall->getHeightAt(wall->getPointAlong(wall->getLength() / 2.0), WallHeightSegment::kBase, 2, failed);
        const double below =
            under->getHeightAt(under->getPointAlong(under->getLength() / 2.0), WallHeightSegment::kTop, 2, failed);
        ASSERT_FALSE(failed);
        EXPECT_NEAR(bottom, below, 1e-9);
    }
}

TEST(CutHousePlan, ACutCopyIsReportedAndItsHalfReadDocumentCloses)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard units(gUseMetric != 0);
    const std::vector<uint8_t> bytes = houseBytes();
    ASSERT_GT(bytes.size(), 1000u);
    const std::filesystem::path folder = testing_support::makeTempFolder("cut-house");
    VariableGuard<double> pick(gPickDistance);
    ReportWatch watch;
    ShortHistoryGuard shortHistory;
    // The stored house cut every 97 bytes: each copy is reported.
    for (size_t length = 16; length < bytes.size(); length += 97) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        const uint64_t before = getMessagingSystem().recordCount();
        const bool opened = openAndClose(folder / "cut.plan", cut);
        EXPECT_TRUE(!opened || getMessagingSystem().recordCount() > before) << "cut at " << length << " read silently";
    }
    // The house without its defaults: the floors' walls are read before
    // the cut is met, and go with the document that never got defaults.
    const std::vector<uint8_t> bare = withoutDefaults(bytes);
    ASSERT_LT(bare.size(), bytes.size());
    for (size_t length = 16; length < bare.size(); length += length + 400 < bare.size() ? 211 : 1) {
        const std::vector<uint8_t> cut(bare.begin(), bare.begin() + static_cast<long>(length));
        const uint64_t before = getMessagingSystem().recordCount();
        const bool opened = openAndClose(folder / "bare-cut.plan", cut);
        EXPECT_TRUE(!opened || getMessagingSystem().recordCount() > before) << "cut at " << length << " read silently";
    }
    // Whole, both open with their walls; the one without defaults gets new ones.
    EXPECT_TRUE(openAndClose(folder / "whole.plan", bytes));
    testing_support::writeFile(folder / "bare.plan", std::string(bare.begin(), bare.end()));
    Document opened;
    ASSERT_TRUE(opened.open((folder / "bare.plan").string(), false));
    EXPECT_NE(opened.getGenInfo(), nullptr);
    EXPECT_EQ(countsOf(opened.getFloorPlan(1)).walls, 6);
    EXPECT_EQ(countsOf(opened.getFloorPlan(0)).walls, 6);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

TEST(CutHousePlan, AFloorWithoutDefaultsAnswersItsQueriesAndLetsItsWallsGo)
{
    // A floor whose document has lost its defaults: the pick distance falls
    // back to the program's, and its walls are deleted with it without
    // updating one another.
    UnitSystemGuard units(false);
    VariableGuard<double> pick(gPickDistance);
    rooms_test::WallPlan walls;
    walls.loop({Location2(0, 0), Location2(240, 0), Location2(240, 192), Location2(0, 192)});
    ASSERT_EQ(countsOf(walls.floor).walls, 4);
    walls.document.setGenInfo(nullptr);
    gPickDistance = 3.25;
    EXPECT_DOUBLE_EQ(walls.floor->getPickDistance(), 3.25);
    ReportWatch watch;
    walls.floor->clearAll();
    EXPECT_EQ(countsOf(walls.floor).walls, 0);
    EXPECT_EQ(watch.count("gInfo != NULL"), 0);
}

} // namespace

