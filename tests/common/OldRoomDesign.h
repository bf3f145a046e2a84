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
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "foundation/Clr2Matl.h"
#include "foundation/Location2.h"
#include "model/lobject.h"

namespace old_room_record {

using Records = std::vector<std::pair<int16_t, std::vector<uint8_t>>>;

// "The file contains damaged or unexpected data ..."
constexpr int kDamagedRecord = 272030113;
// A kind the pass still steps over, after the records of each case: that it
// is told shows the pass went on.
constexpr int16_t kSteppedOver = 57;

inline const std::array<Location2, 4> kRoomCorners = {Location2(0, 0), Location2(240, 0), Location2(240, 180),
                                                      Location2(0, 180)};

struct OldRoomDesign {
    UnitSystemGuard units{false};
    std::filesystem::path folder = testing_support::makeTempFolder("legacyrooms");
    testing_support::LegacyDesign design{folder / "house"};
    Document document;

    ~OldRoomDesign() { getClr2Matl().reset(); }

    // The four walls round the room, then the records, then one stepped
    // over; opened as a user does.
    plan* open(const Records& after)
    {
        Records records = after;
        records.emplace_back(kSteppedOver, std::vector<uint8_t>{1, 2, 3});
        design.writeBytes(1,
                          old_wall_record::floorFileWithWalls(kRoomCorners, old_wall_record::wallsRound(kRoomCorners), records));
        EXPECT_TRUE(document.open(design.floorPath(1).string(), false));
        return document.getFloorPlan(1);
    }
};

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
