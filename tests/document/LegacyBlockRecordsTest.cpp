// Architectural blocks of the oldest designs, one record file per floor:
// opened as a user opens them, each joins the floor's cabinets at its slot,
// or at the first free one when it names none; a damaged one is told once
// and the floor keeps what was read before it.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/OldCabinetRecord.h"
#include "common/EmptyPartBytes.h"
#include "common/LegacyFloorFiles.h"
#include "common/OldRoomDesign.h"
#include "common/OldRoomRecordBytes.h"
#include "common/ReportWatch.h"
#include "document/baseIOStream.h"
#include "document/plan.h"

using testing_support::ReportWatch;

namespace {

constexpr int16_t kBlockRecord = 16;

// A block's record of the record files' version: a cabinet of the width
// naming the slot, then a block part without members.
std::vector<uint8_t> blockRecord(int32_t width, int32_t slot)
{
    const int32_t v = old_room_record::kVersion;
    old_cabinet_record::OldCabinet box;
    box.width = width;
    box.sequence = slot;
    std::vector<uint8_t> record = box.bytes(v);
    const std::vector<uint8_t> own =
        testing_support::emptyPartAt(v, [v](baseIOStream& s) { ArchitecturalBlock().readOwnPart(s, v); });
    record.insert(record.end(), own.begin(), own.end());
    return record;
}

} // namespace

// The helper's record reads back as what it says, to its end.
TEST(LegacyBlockRecords, TheRecordOfTheTestsReadsBackAsBuilt)
{
    const std::vector<uint8_t> record = blockRecord(480, 3);
    ArchitecturalBlock read;
    memoryBufferIOStream bytes(record);
    bytes.setVersion(old_room_record::kVersion);
    read.read(bytes);
    EXPECT_EQ(read.getSequenceNumber(), 3);
    EXPECT_EQ(read.getWidth(), 480);
    EXPECT_EQ(bytes.tell(), static_cast<int64_t>(record.size()));
}

// Whole it joins the floor's cabinets at its slot, or at the first free one
// when it names none; cut it is told once, joins no list, and the floor
// keeps its walls.
TEST(LegacyBlockRecords, ABlockJoinsTheFloorsCabinetsAndADamagedOneIsToldOnce)
{
    const std::vector<uint8_t> whole = blockRecord(480, 3);
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        int damage;
        int32_t slot; // -1: not kept
    };
    const Case cases[] = {
        {"at its slot", whole, 0, 3},
        {"naming no slot", blockRecord(480, -1), 0, 0},
        {"cut by one byte", old_room_record::cut(whole, 1), 1, -1},
        {"cut in half", old_room_record::cut(whole, whole.size() / 2), 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        old_room_record::OldRoomDesign f;
        ReportWatch watch(true);
        plan* floor = f.open({{kBlockRecord, c.record}});
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, kBlockRecord), 0);
        EXPECT_EQ(watch.countCode(old_room_record::kDamagedRecord), c.damage);
        int walls = 0;
        for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
            walls += floor->getWalls().getAt(i) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(walls, 4) << "the walls read before it are kept";
        std::vector<ArchitecturalBlock*> blocks;
        for (int32_t i = 0; i < floor->getCabinets().size(); ++i) {
            if (auto* block = dynamic_cast<ArchitecturalBlock*>(floor->getCabinets().getAt(i))) {
                blocks.push_back(block);
            }
        }
        if (c.slot < 0) {
            EXPECT_TRUE(blocks.empty());
            continue;
        }
        // A whole block leaves the pass going: the record after it is told.
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, old_room_record::kSteppedOver), 1);
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(floor->getCabinets().getAt(c.slot), blocks[0]);
        EXPECT_EQ(blocks[0]->getSequenceNumber(), c.slot);
        EXPECT_EQ(blocks[0]->getWidth(), 480);
        EXPECT_EQ(blocks[0]->getPlan(), floor);
    }
}
