// The walls of the oldest designs, one record file per floor: the wall
// records after the floor's vertex table open as the floor's walls, joined
// at the vertices they share; damaged wall records are refused and the rest
// of the floor kept.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/LegacyFloorFiles.h"
#include "common/OldRoomDesign.h"
#include "common/OldWallFloorFile.h"
#include "common/OldWallRecordBytes.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Clr2Matl.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "wall/wallCorner.h"

namespace fs = std::filesystem;
using testing_support::addLegacyRecord;
using testing_support::ByteBuilder;
using testing_support::ReportWatch;

namespace {

constexpr int16_t kOldVersion = old_wall_record::kRecordFileVersion;
constexpr int16_t kWallRecord = old_wall_record::kWallRecordType;
// A record kind the pass still steps over, telling the user once.
constexpr int16_t kSteppedOverRecord = old_room_record::kSteppedOver;
constexpr int16_t kRoomDefaultsRecord = 59;
constexpr int16_t kDoorRecord = 9;
constexpr int16_t kWindowRecord = 10;
constexpr int kWallRecordDamaged = 272030113;


// The corners of the room the four walls go round, y growing downwards.
const std::array<Location2, 4> kCorners = {Location2(0, 0), Location2(240, 0), Location2(240, 180), Location2(0, 180)};

// A design of one floor: its vertex table of the room's four corners, then
// the given wall records, then a record of a kind still stepped over and the
// floor's drawing.
struct OldWallDesign : old_room_record::OldDesignFolder {
    OldWallDesign() : OldDesignFolder("legacywalls") {}

    using Records = old_room_record::Records;

    // The four walls round the room, wall i from corner i to the next.
    static std::vector<std::vector<uint8_t>> roomWalls() { return old_wall_record::wallsRound(kCorners); }

    // As open, with records after some of the walls: each after the wall
    // of its index.
    plan* openWithOpenings(const std::vector<std::vector<uint8_t>>& walls, const old_wall_record::PlacedRecords& placed)
    {
        return openFloorFile(old_room_record::roomFloorFile(kCorners, walls, placed, {}));
    }

    // Writes the design and opens it as a user does; the first floor.
    plan* open(const std::vector<std::vector<uint8_t>>& walls, const Records& after = {})
    {
        return openFloorFile(old_room_record::roomFloorFile(kCorners, walls, {}, after));
    }
};


using old_wall_record::floorWalls;
using old_wall_record::openingsOf;

} // namespace

TEST(LegacyWallRecords, FourWallsOpenAtTheirPlacesJoinedAtTheirCornersAndMakeARoom)
{
    OldWallDesign f;
    ReportWatch watch(true);
    plan* floor = f.open(OldWallDesign::roomWalls());
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(testing_support::leftOutRecordReports(watch, kWallRecord), 0) << "walls are no longer left out";
    EXPECT_EQ(testing_support::leftOutRecordReports(watch, kSteppedOverRecord), 1) << "the pass goes on after the walls";
    EXPECT_EQ(watch.countCode(kWallRecordDamaged), 0);
    const std::vector<Wall*> walls = floorWalls(*floor);
    ASSERT_EQ(walls.size(), 4u);
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Wall* wall = floor->getWalls().getAt(i);
        ASSERT_NE(wall, nullptr) << "each wall stands in the slot it names";
        EXPECT_EQ(wall->getPlanIndex(), i);
        EXPECT_EQ(wall->getPlan(), floor);
        EXPECT_EQ(wall->getEndPoint(0), kCorners[i]);
        EXPECT_EQ(wall->getEndPoint(1), kCorners[(i + 1) % 4]);
        ASSERT_EQ(wall->getVertices().size(), 2u);
        // The wall's end vertex is the next wall's start vertex: one vertex
        // of the table, shared by the two walls that meet there.
        Wall* next = floor->getWalls().getAt((i + 1) % 4);
        ASSERT_NE(next, nullptr);
        ASSERT_FALSE(next->getVertices().empty());
        EXPECT_EQ(wall->getVertices().back(), next->getVertices().front());
        EXPECT_TRUE(wall->getVertices().back()->hasWall(wall));
        EXPECT_TRUE(wall->getVertices().back()->hasWall(next));
        EXPECT_EQ(wall->getVertices().back()->getLocation(), kCorners[(i + 1) % 4]);
    }
    // The walls close a room inside their faces (they are 6 in thick);
    // the one room outside them bounds the building.
    const std::vector<room*> inside = old_wall_record::roomsInside(*floor);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_DOUBLE_EQ(inside[0]->getInteriorArea(), (240.0 - 6.0) * (180.0 - 6.0));
    EXPECT_EQ(floor->getRooms().countObjects(), 2);
}

TEST(LegacyWallRecords, ADamagedOrCutWallIsRefusedAndTheRestOfTheFloorKept)
{
    const std::vector<uint8_t> whole = OldWallDesign::roomWalls()[1];
    std::vector<uint8_t> beyondTable = old_wall_record::wallRecord(kCorners[1], kCorners[2], 2, 9, 1);
    std::vector<uint8_t> negativeCount = whole;
    // The height segment count after the line and the thickness.
    for (size_t at = 42; at < 46; ++at) {
        negativeCount[at] = 0xFF;
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> second;
    };
    const Case cases[] = {
        {"cut in half", std::vector<uint8_t>(whole.begin(), whole.begin() + long(whole.size() / 2))},
        {"cut by one byte", std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
        {"empty of all but its line", std::vector<uint8_t>(whole.begin(), whole.begin() + 40)},
        {"a vertex beyond the table", beyondTable},
        {"a negative count", negativeCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldWallDesign f;
        std::vector<std::vector<uint8_t>> walls = OldWallDesign::roomWalls();
        walls[1] = c.second;
        ReportWatch watch(true);
        plan* floor = f.open(walls);
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(watch.countCode(kWallRecordDamaged), 1) << "the damaged wall is told";
        EXPECT_EQ(floor->getWalls().getAt(1), nullptr);
        const std::vector<Wall*> kept = floorWalls(*floor);
        ASSERT_EQ(kept.size(), 3u) << "the other walls are kept";
        for (const int32_t i : {0, 2, 3}) {
            Wall* wall = floor->getWalls().getAt(i);
            ASSERT_NE(wall, nullptr) << i;
            EXPECT_EQ(wall->getEndPoint(0), kCorners[i]) << i;
            EXPECT_EQ(wall->getEndPoint(1), kCorners[(i + 1) % 4]) << i;
            for (const WallVertexPtr& vertex : wall->getVertices()) {
                for (const Wall* held : vertex->getWalls()) {
                    EXPECT_TRUE(held == floor->getWalls().getAt(held->getPlanIndex()))
                        << "a vertex names only the floor's walls";
                }
            }
        }
        EXPECT_EQ(floor->getWalls().getAt(2)->getVertices().back(), floor->getWalls().getAt(3)->getVertices().front());
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, kSteppedOverRecord), 1) << "the records after it are read";
        EXPECT_TRUE(old_wall_record::roomsInside(*floor).empty()) << "three walls close no room";
    }
}

TEST(LegacyWallRecords, AWallWithoutASlotOrInATakenOneIsNotLost)
{
    OldWallDesign f;
    std::vector<std::vector<uint8_t>> walls = OldWallDesign::roomWalls();
    // The third claims the first's slot; the fourth has none.
    walls[2] = old_wall_record::wallRecord(kCorners[2], kCorners[3], 3, 4, 0);
    walls[3] = old_wall_record::wallRecord(kCorners[3], kCorners[0], 4, 1, -1);
    ReportWatch watch(true);
    plan* floor = f.open(walls);
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(floorWalls(*floor).size(), 3u);
    Wall* moved = floor->getWalls().getAt(2);
    ASSERT_NE(moved, nullptr) << "the wall of the taken slot goes to the first free one";
    EXPECT_EQ(moved->getPlanIndex(), 2);
    EXPECT_EQ(moved->getEndPoint(0), kCorners[2]);
    EXPECT_EQ(floor->getWalls().getAt(0)->getEndPoint(0), kCorners[0]) << "the first wall keeps its slot";
}

TEST(LegacyWallRecords, TheFloorsRoomDefaultsRecordGivesItsRoomDefaults)
{
    const std::vector<uint8_t> whole =
        old_wall_record::zeroRecord(kOldVersion, [](baseIOStream& stream) { roomParam(true).read(stream); });
    roomParam expected(true);
    {
        memoryBufferIOStream stream(whole);
        stream.setVersion(kOldVersion);
        expected.read(stream);
    }
    const roomParam fresh(true);
    ASSERT_NE(expected.getCeilingHeight(), fresh.getCeilingHeight()) << "the record must differ from the defaults";
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "whole");
        OldWallDesign f;
        ReportWatch watch(true);
        const std::vector<uint8_t> payload = cut ? std::vector<uint8_t>(whole.begin(), whole.end() - 2) : whole;
        plan* floor = f.open(OldWallDesign::roomWalls(), {{kRoomDefaultsRecord, payload}});
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, kRoomDefaultsRecord), 0);
        EXPECT_EQ(watch.countCode(kWallRecordDamaged), cut ? 1 : 0);
        ASSERT_NE(floor->getRoomParam(), nullptr);
        // A cut record leaves the defaults of a new floor.
        const roomParam& want = cut ? fresh : expected;
        EXPECT_EQ(floor->getRoomParam()->getCeilingHeight(), want.getCeilingHeight());
        EXPECT_EQ(floor->getRoomParam()->getFloorHeight(), want.getFloorHeight());
        EXPECT_EQ(floorWalls(*floor).size(), 4u);
    }
}

TEST(LegacyWallRecords, WallCornersJoinTheFloorAtTheirSlotsAndADamagedOneIsLeftOut)
{
    const std::vector<uint8_t> corner =
        old_wall_record::zeroRecord(kOldVersion, [](baseIOStream& stream) { wallCorner(nullptr).read(stream); });
    const std::vector<uint8_t> cut(corner.begin(), corner.begin() + long(corner.size() / 2));
    OldWallDesign f;
    ReportWatch watch(true);
    // Two corners claim slot 0; a third is cut short.
    plan* floor = f.open(OldWallDesign::roomWalls(),
                         {{wallCorner::kType, corner}, {wallCorner::kType, corner}, {wallCorner::kType, cut}});
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(testing_support::leftOutRecordReports(watch, wallCorner::kType), 0);
    EXPECT_EQ(watch.countCode(kWallRecordDamaged), 1) << "the cut corner is told";
    EXPECT_EQ(testing_support::leftOutRecordReports(watch, kSteppedOverRecord), 1) << "the records after it are read";
    SparsePtrArray<wallCorner*>& corners = floor->getWallCorners();
    EXPECT_EQ(corners.countObjects(), 2);
    for (const int32_t slot : {0, 1}) {
        wallCorner* held = corners.getAt(slot);
        ASSERT_NE(held, nullptr) << slot;
        EXPECT_EQ(held->getBasePlanPtr(), floor) << slot;
    }
}

TEST(LegacyWallRecords, ADoorAndAWindowOpenInTheWallReadBeforeThem)
{
    const std::vector<uint8_t> doorBytes = old_wall_record::openingRecord<door>(60.0, 32.0);
    const std::vector<uint8_t> windowBytes = old_wall_record::openingRecord<nwindow>(120.0, 36.0);
    struct Case {
        const char* what;
        bool doorCut;
        bool wallDamaged;
    };
    for (const Case& c : {Case{"whole", false, false}, Case{"the door cut short", true, false},
                          Case{"the door's wall damaged", false, true}}) {
        SCOPED_TRACE(c.what);
        OldWallDesign f;
        std::vector<std::vector<uint8_t>> walls = OldWallDesign::roomWalls();
        if (c.wallDamaged) {
            walls[3].resize(walls[3].size() / 2);
        }
        const std::vector<uint8_t> doorRecord =
            c.doorCut ? std::vector<uint8_t>(doorBytes.begin(), doorBytes.end() - 3) : doorBytes;
        ReportWatch watch(true);
        // The window follows the second wall, the door the fourth.
        plan* floor =
            f.openWithOpenings(walls, {{1, {kWindowRecord, windowBytes}}, {3, {kDoorRecord, doorRecord}}});
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, kDoorRecord), 0);
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, kWindowRecord), 0);
        EXPECT_EQ(watch.countCode(kWallRecordDamaged), c.doorCut || c.wallDamaged ? 1 : 0);
        Wall* second = floor->getWalls().getAt(1);
        ASSERT_NE(second, nullptr);
        const std::vector<nwindow*> windows = openingsOf<nwindow>(*second);
        ASSERT_EQ(windows.size(), 1u) << "the window is in the wall read before it";
        const nwindow* window = windows.front();
        EXPECT_EQ(window->getWall(), second);
        EXPECT_DOUBLE_EQ(window->getPositionAlong(), 120.0);
        EXPECT_DOUBLE_EQ(window->getWidth(), 36.0);
        Wall* fourth = floor->getWalls().getAt(3);
        if (c.wallDamaged) {
            EXPECT_EQ(fourth, nullptr);
            for (Wall* wall : floorWalls(*floor)) {
                EXPECT_TRUE(openingsOf<door>(*wall).empty()) << "the door went into another wall";
            }
            continue;
        }
        ASSERT_NE(fourth, nullptr);
        if (c.doorCut) {
            EXPECT_TRUE(openingsOf<door>(*fourth).empty()) << "the cut door is left out";
            continue;
        }
        const std::vector<door*> doors = openingsOf<door>(*fourth);
        ASSERT_EQ(doors.size(), 1u);
        const door* hinged = doors.front();
        EXPECT_EQ(hinged->getWall(), fourth);
        EXPECT_DOUBLE_EQ(hinged->getPositionAlong(), 60.0);
        EXPECT_DOUBLE_EQ(hinged->getWidth(), 32.0);
    }
}
