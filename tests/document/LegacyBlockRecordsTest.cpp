// Architectural blocks and free-standing fireplaces of the oldest designs,
// one record file per floor: opened as a user opens them, each joins the
// floor's cabinets at its slot, or at the first free one when it names none
// or another cabinet holds it; a damaged one is told once and the floor
// keeps what was read before it.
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
#include "shape/firePlaceC.h"

using testing_support::ReportWatch;

namespace {

using old_room_record::Records;

constexpr int16_t kBlockRecord = 16;
constexpr int16_t kFireplaceRecord = 17;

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

// A fireplace's record of the record files' version: a cabinet naming the
// slot, then a fireplace part of zeros.
std::vector<uint8_t> fireplaceRecord(int32_t slot)
{
    const int32_t v = old_room_record::kVersion;
    old_cabinet_record::OldCabinet box;
    box.sequence = slot;
    std::vector<uint8_t> record = box.bytes(v);
    const size_t whole = testing_support::emptyPartAt(v, [](baseIOStream& s) { firePlaceC().read(s); }).size();
    const size_t cabinetPart = testing_support::emptyPartAt(v, [](baseIOStream& s) { cabinet().read(s); }).size();
    record.resize(record.size() + whole - cabinetPart, 0);
    return record;
}

} // namespace

// The helper's record reads back as what it says, to its end.
TEST(LegacyBlockRecords, TheRecordOfTheTestsReadsBackAsBuilt)
{
    const std::vector<uint8_t> record = blockRecord(480, 3);
    ArchitecturalBlock read;
    EXPECT_EQ(old_room_record::readAtRecordVersion(read, record), static_cast<int64_t>(record.size()));
    EXPECT_EQ(read.getSequenceNumber(), 3);
    EXPECT_EQ(read.getWidth(), 480);
    const std::vector<uint8_t> fireRecord = fireplaceRecord(4);
    firePlaceC fireplace;
    EXPECT_EQ(old_room_record::readAtRecordVersion(fireplace, fireRecord), static_cast<int64_t>(fireRecord.size()));
    EXPECT_EQ(fireplace.getSequenceNumber(), 4);
}

// Whole it joins the floor's cabinets at its slot, or at the first free one
// when it names none or another holds it; cut it is told once, joins no
// list, and the floor keeps its walls.
TEST(LegacyBlockRecords, ABlockOrAFireplaceJoinsTheFloorsCabinetsAndADamagedOneIsToldOnce)
{
    const std::vector<uint8_t> whole = blockRecord(480, 3);
    const std::vector<uint8_t> fireplace = fireplaceRecord(3);
    struct Case {
        const char* what;
        Records records;
        int damage;
        // Where the last record's object is; -1: not kept.
        int32_t slot;
    };
    const Case cases[] = {
        {"a block at its slot", {{kBlockRecord, whole}}, 0, 3},
        {"a block naming no slot", {{kBlockRecord, blockRecord(480, -1)}}, 0, 0},
        {"a block cut by one byte", {{kBlockRecord, old_room_record::cut(whole, 1)}}, 1, -1},
        {"a block cut in half", {{kBlockRecord, old_room_record::cut(whole, whole.size() / 2)}}, 1, -1},
        {"a fireplace at its slot", {{kFireplaceRecord, fireplace}}, 0, 3},
        {"a fireplace naming no slot", {{kFireplaceRecord, fireplaceRecord(-1)}}, 0, 0},
        {"a fireplace naming the slot of a block", {{kBlockRecord, whole}, {kFireplaceRecord, fireplace}}, 0, 0},
        {"a fireplace cut by one byte", {{kFireplaceRecord, old_room_record::cut(fireplace, 1)}}, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        old_room_record::OldRoomDesign f;
        ReportWatch watch(true);
        plan* floor = f.open(c.records);
        ASSERT_NE(floor, nullptr);
        const int16_t type = c.records.back().first;
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, type), 0);
        EXPECT_EQ(watch.countCode(old_room_record::kDamagedRecord), c.damage);
        int walls = 0;
        for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
            walls += floor->getWalls().getAt(i) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(walls, 4) << "the walls read before it are kept";
        std::vector<cabinet*> kept;
        for (int32_t i = 0; i < floor->getCabinets().size(); ++i) {
            cabinet* each = floor->getCabinets().getAt(i);
            const bool ofKind = type == kBlockRecord ? dynamic_cast<ArchitecturalBlock*>(each) != nullptr
                                                     : dynamic_cast<firePlaceC*>(each) != nullptr;
            if (ofKind) {
                kept.push_back(each);
            }
        }
        if (c.slot < 0) {
            EXPECT_TRUE(kept.empty());
            continue;
        }
        // A whole record leaves the pass going: the record after it is told.
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, old_room_record::kSteppedOver), 1);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(floor->getCabinets().getAt(c.slot), kept[0]);
        EXPECT_EQ(kept[0]->getSequenceNumber(), c.slot);
        EXPECT_EQ(kept[0]->getPlan(), floor);
        if (type == kBlockRecord) {
            EXPECT_EQ(kept[0]->getWidth(), 480);
        }
    }
}
