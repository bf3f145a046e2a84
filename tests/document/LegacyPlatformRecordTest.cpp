// The platforms of the oldest designs, one record file per floor: read, a
// platform joins its floor's platforms at its slot with the floor's number;
// a damaged one is told once and left out, and the records after it are
// read. Opened as a user opens the design, the rebuild makes every platform
// again from the rooms, so the design ends with the platforms its rooms
// give, as one without the record does.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/PolyLineRecordBytes.h"
#include "common/OldRoomDesign.h"
#include "common/PlacedBytes.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/LegacyPlanFile.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "platform/OldPlatformBytes.h"
#include "platform/platForm.h"

namespace {

constexpr int16_t kPlatformRecord = 52;
// A version whose platforms keep their edges in their own record.
constexpr int16_t kPlatformVersion = 484;

// A square platform of the side from the origin in its record, stored in
// the slot, its own part naming another floor than the one it is read for.
std::vector<uint8_t> platformRecord(int32_t slot, double side)
{
    cad_test::Bytes bytes = poly_bytes::polyRecordHead(kPlatformVersion, {.boxWord = 0x0001});
    bytes.i32(4);
    const double corners[5][2] = {{0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        bytes.i16(31).append(
            poly_bytes::lineRecord(kPlatformVersion, corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1]));
    }
    // The retired value and the byte that says no hole follows.
    bytes.zeros(4).u8(0);
    platform_bytes::OldMembers own;
    own.floorNo = 3;
    own.kind = 2;
    bytes.append(own.bytes(kPlatformVersion));
    const std::vector<uint8_t> plain = bytes.get();
    const auto u = static_cast<uint32_t>(slot);
    return testing_support::placedWhereRead(
        plain, {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)}, plain.size() - 1, [&](const auto& tried) {
            return testing_support::readsAs<platForm>(tried, kPlatformVersion, [&](const platForm& p, const baseIOStream& in) {
                return p.getListIndex() == slot && p.numEdges() == 4 && in.tell() == static_cast<int64_t>(tried.size());
            });
        });
}

// The design's first floor read from its record file as opening the design
// reads it, without the rebuild after the whole design is read.
struct PlatformFloorPass : old_room_record::OldDesignFolder {
    PlatformFloorPass() : OldDesignFolder("legacyplatforms", false)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    }

    plan* open(const old_room_record::Records& after)
    {
        const auto& corners = old_room_record::kRoomCorners;
        design.writeBytes(1, old_room_record::roomFloorFile(corners, old_wall_record::wallsRound(corners, kPlatformVersion),
                                                            {}, after, kPlatformVersion));
        pictIO file;
        EXPECT_GE(file.open(design.floorPath(1).string(), 0), 0);
        plan* floor = readPlanRecord(file, document, 1);
        file.close();
        return floor;
    }
};

// The areas of a floor's platforms by slot; 0 for an empty slot.
std::vector<double> platformAreas(plan& floor)
{
    std::vector<double> areas;
    SparsePtrArray<platForm*>& platforms = floor.getPlatforms();
    for (int32_t i = 0; i < platforms.size(); ++i) {
        platForm* platform = platforms.getAt(i);
        areas.push_back(platform != nullptr ? std::round(std::fabs(platform->getArea())) : 0.0);
        if (platform != nullptr) {
            EXPECT_EQ(platform->getListIndex(), i);
            EXPECT_EQ(platform->getFloorNo(), floor.getFloorNumber());
        }
    }
    while (!areas.empty() && areas.back() == 0.0) {
        areas.pop_back();
    }
    return areas;
}

} // namespace

// Read, a platform joins the floor's platforms at its slot; cut, it is told
// once and left out; of two of one slot the later takes the first free one;
// one naming no slot is left out.
TEST(LegacyPlatformRecord, APlatformJoinsItsFloorAtItsSlotAndADamagedOneIsToldAndLeftOut)
{
    const std::vector<uint8_t> porch = platformRecord(2, 100);
    std::vector<std::pair<old_room_record::RecordCase, std::vector<double>>> cases =
        old_room_record::wholeAndCutOutcomes(kPlatformRecord, porch, std::vector<double>{0, 0, 10000},
                                             std::vector<double>{});
    cases.push_back({{"two of one slot", {{kPlatformRecord, porch}, {kPlatformRecord, platformRecord(2, 50)}}, 0, true},
                     {2500, 0, 10000}});
    cases.push_back({{"naming no slot", {{kPlatformRecord, platformRecord(-1, 100)}}, 0, false}, {}});
    for (const auto& [records, areas] : cases) {
        old_room_record::openEachCase<PlatformFloorPass>(
            kPlatformRecord, {records},
            [&areas](const old_room_record::RecordCase&, PlatformFloorPass&, plan& floor) {
                EXPECT_EQ(platformAreas(floor), areas);
            });
    }
}

// Opened as a user opens it, a design with an old platform ends with the
// platforms its room gives, as the same design without the record does.
TEST(LegacyPlatformRecord, OpenedTheRebuildMakesThePlatformsFromTheRooms)
{
    std::vector<double> withoutRecord;
    for (const bool withPlatform : {false, true}) {
        SCOPED_TRACE(withPlatform ? "with the platform" : "without it");
        old_room_record::OldRoomDesign f;
        testing_support::ReportWatch watch(true);
        const auto& corners = old_room_record::kRoomCorners;
        old_room_record::Records after;
        if (withPlatform) {
            after.emplace_back(kPlatformRecord, platformRecord(2, 100));
        }
        plan* floor = f.openFloorFile(old_room_record::roomFloorFile(
            corners, old_wall_record::wallsRound(corners, kPlatformVersion), {}, after, kPlatformVersion));
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, kPlatformRecord), 0);
        EXPECT_EQ(watch.countCode(old_room_record::kDamagedRecord), 0);
        const std::vector<double> areas = platformAreas(*floor);
        EXPECT_FALSE(areas.empty()) << "the room gives the floor its platforms";
        if (withPlatform) {
            EXPECT_EQ(areas, withoutRecord);
        } else {
            withoutRecord = areas;
        }
    }
}
