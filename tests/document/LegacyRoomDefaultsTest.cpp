// The room defaults of floors read from the per-floor record files of older
// releases: the oldest bodies carry them in the 30-byte form of the old room
// records, later files as a room type record, and a floor whose file brings
// none takes those of a new floor, so that the floors the opening adds can
// copy them.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/LegacyFloorFiles.h"
#include "common/OldWallFloorFile.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

using testing_support::ByteBuilder;
using testing_support::LegacyDesign;
using testing_support::ReportWatch;
namespace fs = std::filesystem;

namespace {

// Where the 30 bytes of the old room defaults stand in the bodies of files
// before 300 (the old settings before them are of one size there).
constexpr size_t kRoomDefaultsAt = 234;
constexpr int kOldFloorDamagedData = 272030113;
// Internal errors, named by their numbers in the message text.
const char* const kUnusedPlaceMarked = "314009786";
const char* const kSecondRoomDefaults = "314009875";

struct RoomDefaultsFixture {
    UnitSystemGuard units{false};
    fs::path folder = testing_support::makeTempFolder("legacyroomdefaults");
    LegacyDesign design{folder / "house"};
    Document document;

    bool open() { return document.open(design.floorPath(1).string(), false); }
    const roomParam* defaultsOf(int floor) const
    {
        const plan* read = document.getFloorPlan(floor);
        return read != nullptr ? read->getRoomParam() : nullptr;
    }
};

// The old 30-byte room record of a floor: ceiling height (int16 at 0), the
// floor's base (int16 at 2), the casing size (byte 8) and the stem wall
// height (int16 at 26); the rest 0.
std::vector<uint8_t> oldRoomRecord(int16_t ceiling, int16_t stem, uint8_t casing)
{
    ByteBuilder record;
    record.i16(ceiling).i16(0).zeros(4).u8(casing).zeros(17).i16(stem).zeros(2);
    return record.get();
}

// An empty body of the version with the bytes given at the place of the old
// room defaults.
std::vector<uint8_t> bodyWithRoomDefaults(int16_t version, const std::vector<uint8_t>& record)
{
    std::vector<uint8_t> body = testing_support::emptyLegacyFloorBody(version);
    std::copy(record.begin(), record.end(), body.begin() + kRoomDefaultsAt);
    return body;
}

// A room type record of a file of 300 to 406: flags, five int16 heights
// (ceiling, floor, two alternative ones, stem wall), three molding heights
// and elevations, then a ceiling, a floor, an extra and a wall material.
std::vector<uint8_t> roomTypeRecord(int16_t ceiling)
{
    ByteBuilder record;
    record.u32(0).i16(ceiling).i16(0).i16(0).i16(0).i16(400);
    for (int k = 0; k < 3; ++k) {
        record.i16(0).i16(0);
    }
    record.i16(-32768).i16(-32768).i16(-32768).i16(-32768);
    return record.get();
}

int assertionsIn(const ReportWatch& watch) { return watch.count("Assertion failed"); }

} // namespace

// Bodies before 192: the floor's room defaults come from the old record,
// the stem wall height converted: before 165 it is 24 inches, and it was
// stored with a 12-inch allowance (its magnitude, less 12 inches). The
// casing size goes to the design's defaults; the floor above that the
// opening adds copies the floor's room defaults.
TEST(LegacyRoomDefaults, TheOldestBodiesBringTheFloorsRoomDefaultsWithTheStemWallConverted)
{
    struct Case {
        int16_t version;
        int16_t storedStem;
        int32_t stem;
    };
    const Case cases[] = {
        {160, 1000, 24 * 16 - 12 * 16},
        {164, -2000, 24 * 16 - 12 * 16},
        {165, 1000, 1000 - 12 * 16},
        {180, -4096, 4096 - 12 * 16},
        {191, 300, 300 - 12 * 16},
    };
    for (const Case& c : cases) {
        RoomDefaultsFixture f;
        ByteBuilder file;
        file.append(testing_support::legacyFloorRecord(
            c.version, bodyWithRoomDefaults(c.version, oldRoomRecord(1500, c.storedStem, 60))));
        f.design.writeBytes(1, file.get());
        ReportWatch watch;
        ASSERT_TRUE(f.open()) << c.version;
        EXPECT_EQ(assertionsIn(watch), 0) << c.version;
        EXPECT_EQ(watch.countCode(kOldFloorDamagedData), 0) << c.version;
        const roomParam* defaults = f.defaultsOf(1);
        ASSERT_NE(defaults, nullptr) << c.version;
        EXPECT_EQ(defaults->getStemWallHeight(), c.stem) << c.version;
        EXPECT_EQ(defaults->getCeilingHeight(), 1500) << c.version;
        // Values the record does not hold are those of a floor's defaults.
        EXPECT_EQ(defaults->getCeilingMaterials()[1], roomParam::kNextLayerMaterial) << c.version;
        ASSERT_NE(f.document.getGenInfo(), nullptr);
        EXPECT_EQ(f.document.getGenInfo()->getLegacyPlanByte1(), 60) << c.version;
        // The attic floor added over it copied the floor's room defaults.
        const roomParam* above = f.defaultsOf(2);
        ASSERT_NE(above, nullptr) << c.version;
        EXPECT_EQ(above->getStemWallHeight(), c.stem) << c.version;
    }
}

// From 192 the body keeps the old place unused, and only a room type record
// can bring the floor's room defaults: without one the floor takes those a
// new floor is made with, and the design opens without an assertion.
TEST(LegacyRoomDefaults, FloorsWhoseFileBringsNoRoomDefaultsTakeThoseOfANewFloor)
{
    const roomParam fresh(true);
    for (const int16_t version : {int16_t(192), int16_t(250), int16_t(299), int16_t(388), int16_t(938)}) {
        RoomDefaultsFixture f;
        f.design.writeBytes(1, testing_support::legacyFloorRecord(version, testing_support::emptyLegacyFloorBody(version)));
        f.design.writeBytes(2, testing_support::legacyFloorRecord(version, testing_support::emptyLegacyFloorBody(version)));
        ReportWatch watch;
        ASSERT_TRUE(f.open()) << version;
        EXPECT_EQ(assertionsIn(watch), 0) << version;
        for (const int floor : {1, 2, 3}) {
            const roomParam* defaults = f.defaultsOf(floor);
            ASSERT_NE(defaults, nullptr) << version << " floor " << floor;
            EXPECT_EQ(defaults->getCeilingHeight(), fresh.getCeilingHeight()) << version << " floor " << floor;
            EXPECT_EQ(defaults->getStemWallHeight(), fresh.getStemWallHeight()) << version << " floor " << floor;
        }
        // The heights of the floor can be asked.
        EXPECT_NO_THROW(f.document.getFloorPlan(1)->getCeilingElevation()) << version;
    }
    // A floor record of this version whose body says it has none.
    RoomDefaultsFixture f;
    {
        Document source;
        source.setGenInfo(std::make_unique<genPlanInfo>(&source));
        plan body(&source);
        body.setRoomParams(nullptr);
        f.design.writeBytes(1, testing_support::legacyFloorRecord(body));
    }
    ReportWatch watch;
    ASSERT_TRUE(f.open());
    EXPECT_EQ(assertionsIn(watch), 0);
    for (const int floor : {1, 2}) {
        const roomParam* defaults = f.defaultsOf(floor);
        ASSERT_NE(defaults, nullptr) << "floor " << floor;
        EXPECT_EQ(defaults->getCeilingHeight(), fresh.getCeilingHeight()) << "floor " << floor;
    }
}

// Bodies of 234 to 299 keep 13 values in the unused place; all of them 2989
// marks a damaged body, told with internal errors on, and the floor is read.
TEST(LegacyRoomDefaults, TheUnusedPlaceAllMarkedIsToldAndTheFloorRead)
{
    for (const int marked : {13, 12}) {
        ByteBuilder place;
        place.zeros(4);
        for (int i = 0; i < 13; ++i) {
            place.i16(i < marked ? 2989 : 0);
        }
        RoomDefaultsFixture f;
        f.design.writeBytes(1, testing_support::legacyFloorRecord(250, bodyWithRoomDefaults(250, place.get())));
        ReportWatch watch(true);
        ASSERT_TRUE(f.open()) << marked;
        EXPECT_EQ(watch.count(kUnusedPlaceMarked), marked == 13 ? 1 : 0) << marked;
        EXPECT_NE(f.defaultsOf(1), nullptr) << marked;
    }
}

// The room type record after the floor record: the floor's room defaults,
// unless it follows a room's record (from 192 a room's parameters follow
// it); a second one is told and replaces the first; a damaged one is told
// and the floor keeps the defaults of a new floor.
TEST(LegacyRoomDefaults, ARoomTypeRecordBecomesTheFloorsRoomDefaultsUnlessItIsARooms)
{
    const roomParam fresh(true);
    struct Case {
        const char* what;
        // The records after the floor record.
        std::vector<std::pair<int16_t, std::vector<uint8_t>>> records;
        int32_t ceiling;
        int secondTold;
        bool damageTold;
    };
    const std::vector<uint8_t> whole = roomTypeRecord(1234);
    // A room's record of the version, zeros: a room of no slot.
    const std::vector<uint8_t> room388 =
        old_wall_record::zeroRecord(388, [](baseIOStream& stream) { room().read(stream); });
    const Case cases[] = {
        {"the floor's", {{59, whole}}, 1234, 0, false},
        {"a room's", {{23, room388}, {59, whole}}, fresh.getCeilingHeight(), 0, false},
        {"a room's, then the floor's", {{23, room388}, {59, whole}, {59, roomTypeRecord(1300)}}, 1300, 0, false},
        {"two of the floor's", {{59, roomTypeRecord(1300)}, {59, whole}}, 1234, 1, false},
        {"cut", {{59, {whole.begin(), whole.begin() + 10}}}, fresh.getCeilingHeight(), 0, true},
    };
    for (const Case& c : cases) {
        RoomDefaultsFixture f;
        ByteBuilder file;
        file.append(testing_support::legacyFloorRecord(388, testing_support::emptyLegacyFloorBody(388)));
        for (const auto& [type, payload] : c.records) {
            testing_support::addLegacyRecord(file, type, payload);
        }
        f.design.writeBytes(1, file.get());
        ReportWatch watch(true);
        ASSERT_TRUE(f.open()) << c.what;
        EXPECT_EQ(assertionsIn(watch), 0) << c.what;
        const roomParam* defaults = f.defaultsOf(1);
        ASSERT_NE(defaults, nullptr) << c.what;
        EXPECT_EQ(defaults->getCeilingHeight(), c.ceiling) << c.what;
        EXPECT_EQ(watch.count(kSecondRoomDefaults), c.secondTold) << c.what;
        EXPECT_EQ(watch.countCode(kOldFloorDamagedData) > 0, c.damageTold) << c.what;
    }
}

// The oldest floor file cut at every byte from the start of its room
// defaults on, and with each of their bytes flipped: the design opens with
// room defaults on every floor, or is refused with a message; never an
// assertion.
TEST(LegacyRoomDefaults, ADamagedOldestFloorOpensWithRoomDefaultsOrIsRefused)
{
    ByteBuilder whole;
    whole.append(testing_support::legacyFloorRecord(170, bodyWithRoomDefaults(170, oldRoomRecord(1500, 4096, 60))));
    const std::vector<uint8_t> bytes = whole.get();
    // The floor record's own header comes before the body.
    const size_t bodyAt = bytes.size() - testing_support::emptyLegacyFloorBody(170).size();
    auto check = [](const std::vector<uint8_t>& damaged, const std::string& what) {
        RoomDefaultsFixture f;
        f.design.writeBytes(1, damaged);
        ReportWatch watch;
        const bool opened = f.open();
        EXPECT_EQ(assertionsIn(watch), 0) << what;
        if (opened) {
            for (int32_t floor = 0; floor < f.document.getFloorCount(); ++floor) {
                if (f.document.getFloorPlan(floor) != nullptr) {
                    EXPECT_NE(f.defaultsOf(floor), nullptr) << what << " floor " << floor;
                }
            }
        } else {
            EXPECT_FALSE(watch.added().empty()) << what;
        }
    };
    for (size_t cut = bodyAt + kRoomDefaultsAt; cut < bytes.size(); cut += 3) {
        // The record's length names the bytes it should have.
        check({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)}, "cut " + std::to_string(cut));
    }
    for (size_t at = bodyAt + kRoomDefaultsAt; at < bodyAt + kRoomDefaultsAt + 30; ++at) {
        std::vector<uint8_t> flipped = bytes;
        flipped[at] ^= 0xFF;
        check(flipped, "flipped " + std::to_string(at));
    }
}
