// An oldest-program design on disk whose first floor has four walls round a
// room and the records a test gives after them, opened as a user opens it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/LegacyFloorFiles.h"
#include "common/OldWallFloorFile.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "foundation/Clr2Matl.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "model/lobject.h"

namespace old_room_record {

using Records = std::vector<std::pair<int16_t, std::vector<uint8_t>>>;

// "The file contains damaged or unexpected data ..."
constexpr int kDamagedRecord = 272030113;
// A kind the pass still steps over, after the records of each case: that it
// is told shows the pass went on.
constexpr int16_t kSteppedOver = 213;

inline const std::array<Location2, 4> kRoomCorners = {Location2(0, 0), Location2(240, 0), Location2(240, 180),
                                                      Location2(0, 180)};

// An old design's files in a folder of their own and the document that opens
// them, in the unit system given for the test's length.
struct OldDesignFolder {
    explicit OldDesignFolder(const char* name, bool metric = gUseMetric != 0)
        : units(metric), folder(testing_support::makeTempFolder(name)), design(folder / "house")
    {
    }
    ~OldDesignFolder() { getClr2Matl().reset(); }
    OldDesignFolder(const OldDesignFolder&) = delete;
    OldDesignFolder& operator=(const OldDesignFolder&) = delete;

    // Writes the first floor's file and opens the design as a user does; the
    // first floor.
    plan* openFloorFile(const std::vector<uint8_t>& bytes)
    {
        design.writeBytes(1, bytes);
        EXPECT_TRUE(document.open(design.floorPath(1).string(), false));
        return document.getFloorPlan(1);
    }

    UnitSystemGuard units;
    std::filesystem::path folder;
    testing_support::LegacyDesign design;
    Document document;
};

// The design of a test: the four walls round the room, the records placed
// after them, then one of a kind stepped over and the floor's drawing, in a
// file of the version.
inline std::vector<uint8_t> roomFloorFile(const std::array<Location2, 4>& corners,
                                          const std::vector<std::vector<uint8_t>>& walls,
                                          const old_wall_record::PlacedRecords& placed, const Records& after,
                                          int16_t v = old_wall_record::kRecordFileVersion)
{
    Records records = after;
    records.emplace_back(kSteppedOver, std::vector<uint8_t>{1, 2, 3});
    return old_wall_record::floorFileWithPlacedRecords(corners, walls, placed, records, v);
}

struct OldRoomDesign : OldDesignFolder {
    OldRoomDesign() : OldDesignFolder("legacyrooms", false) {}

    // The four walls round the room, then the records, then one stepped
    // over; opened as a user does.
    plan* open(const Records& after)
    {
        return openFloorFile(roomFloorFile(kRoomCorners, old_wall_record::wallsRound(kRoomCorners), {}, after));
    }
};

// The same design in the record file version given.
template <int16_t Version>
struct OldRoomDesignOfVersion : OldRoomDesign {
    plan* open(const Records& after)
    {
        return openFloorFile(roomFloorFile(kRoomCorners, old_wall_record::wallsRound(kRoomCorners, Version), {},
                                           after, Version));
    }
};

// One case of a record kind's table: the records after the walls, how often
// they are told damaged, and whether the floor ends with what a whole record
// gives (else with what it had without the record).
struct RecordCase {
    const char* what;
    Records records;
    int damage;
    bool keepsWhole;
};

// The cases every record kind read meets: whole, cut by one byte, cut in
// half, and cut after a whole one (a failed read kept would overwrite what
// the whole one gave).
inline std::vector<RecordCase> wholeAndCutCases(int16_t type, const std::vector<uint8_t>& whole)
{
    const std::vector<uint8_t> cutByOne(whole.begin(), whole.end() - 1);
    const std::vector<uint8_t> half(whole.begin(), whole.begin() + long(whole.size() / 2));
    return {
        {"whole", {{type, whole}}, 0, true},
        {"cut by one byte", {{type, cutByOne}}, 1, false},
        {"cut in half", {{type, half}}, 1, false},
        {"cut after a whole one", {{type, whole}, {type, cutByOne}}, 1, true},
    };
}

// The cases of wholeAndCutCases, each with what the floor ends with: what a
// whole record gives, or what it has without the record.
template <class Outcome>
std::vector<std::pair<RecordCase, Outcome>> wholeAndCutOutcomes(int16_t type, const std::vector<uint8_t>& whole,
                                                                const Outcome& read, const Outcome& without)
{
    std::vector<std::pair<RecordCase, Outcome>> cases;
    for (const RecordCase& c : wholeAndCutCases(type, whole)) {
        cases.emplace_back(c, c.keepsWhole ? read : without);
    }
    return cases;
}

// Opens each case's design as a user does (or as the design type given
// opens it) and checks what holds for every record kind read: it is not told
// as left out, the records after it are read, and it is told damaged as
// often as the case says; then the case's own check of the design read.
template <class Design = OldRoomDesign, class Check>
void openEachCase(int16_t type, const std::vector<RecordCase>& cases, Check&& check)
{
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.what);
        Design f;
        testing_support::ReportWatch watch(true);
        plan* floor = f.open(c.records);
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, type), 0);
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, kSteppedOver), 1) << "the records after it are read";
        EXPECT_EQ(watch.countCode(kDamagedRecord), c.damage);
        check(c, f, *floor);
    }
}

// The objects of the kind in a floor's list.
template <class Kind>
std::vector<Kind*> objectsOfKind(const std::vector<lobject*>& list)
{
    std::vector<Kind*> found;
    for (lobject* entry : list) {
        if (auto* object = dynamic_cast<Kind*>(entry)) {
            found.push_back(object);
        }
    }
    return found;
}

// Reads the object from the record's bytes at the record files' version;
// answers how many bytes it read.
template <class Kind>
int64_t readAtRecordVersion(Kind& object, const std::vector<uint8_t>& record)
{
    memoryBufferIOStream bytes(record);
    bytes.setVersion(old_wall_record::kRecordFileVersion);
    object.read(bytes);
    return bytes.tell();
}

// The record without its last bytes.
inline std::vector<uint8_t> cut(const std::vector<uint8_t>& record, size_t less)
{
    return std::vector<uint8_t>(record.begin(), record.end() - long(less));
}

} // namespace old_room_record
