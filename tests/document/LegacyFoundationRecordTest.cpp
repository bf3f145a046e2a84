// The foundation settings of the oldest designs, one record file per floor:
// opened as a user opens them, they become the document's foundation
// defaults; a damaged record is told once, leaves the defaults as a design
// without it has them, and the records after it are read.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/EmptyPartBytes.h"
#include "common/LegacyFloorFiles.h"
#include "common/OldRoomDesign.h"
#include "common/OldRoomRecordBytes.h"
#include "common/OldWallFloorFile.h"
#include "common/ReportWatch.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "wall/foundation.h"

using testing_support::ReportWatch;

namespace {

constexpr int16_t kFoundationRecord = 29;
// The slot of the foundation among the document's default objects.
constexpr int kFoundationDefault = 26;

// Foundation settings of the record files' version: zeros but for the wall
// thickness and height and the footing width.
std::vector<uint8_t> foundationRecord(int16_t thickness, int16_t height, int16_t footing)
{
    const int32_t v = old_room_record::kVersion;
    std::vector<uint8_t> record =
        old_wall_record::zeroRecord(int16_t(v), [](baseIOStream& stream) { foundation().read(stream); });
    testing_support::ByteBuilder values;
    // Thickness, height, kind 0, footing width.
    values.i16(thickness).i16(height).i16(0).i16(footing);
    const size_t at = testing_support::emptyPartAt(v, [](baseIOStream& s) { foundation().lobject::read(s); }).size();
    old_room_record::putAt(record, at, values.get());
    return record;
}

const foundation* defaultFoundationOf(Document& document)
{
    genPlanInfo* defaults = document.getGenInfo();
    return defaults != nullptr ? dynamic_cast<const foundation*>(defaults->getDefaultObject(kFoundationDefault)) : nullptr;
}

} // namespace

// The helper's record reads back as what it says, to its end.
TEST(LegacyFoundationRecord, TheRecordOfTheTestsReadsBackAsBuilt)
{
    const std::vector<uint8_t> record = foundationRecord(10, 30, 20);
    foundation read;
    EXPECT_EQ(old_room_record::readAtRecordVersion(read, record), static_cast<int64_t>(record.size()));
    EXPECT_EQ(read.getWallThickness(), 10);
    EXPECT_EQ(read.getWallHeight(), 30);
    EXPECT_EQ(read.getFootingWidth(), 20);
}

// Whole, the settings are the document's foundation defaults; cut, they are
// told once and the defaults stay as they were: those of a design without
// the record, or those of a whole record before it.
TEST(LegacyFoundationRecord, TheSettingsBecomeTheDocumentsFoundationDefaultsAndACutRecordIsToldOnce)
{
    int16_t plainThickness = 0;
    {
        old_room_record::OldRoomDesign plain;
        ASSERT_NE(plain.open({}), nullptr);
        const foundation* defaults = defaultFoundationOf(plain.document);
        ASSERT_NE(defaults, nullptr);
        plainThickness = defaults->getWallThickness();
    }
    ASSERT_NE(plainThickness, 10);
    old_room_record::openEachCase(
        kFoundationRecord, old_room_record::wholeAndCutCases(kFoundationRecord, foundationRecord(10, 30, 20)),
        [&](const old_room_record::RecordCase& c, old_room_record::OldRoomDesign& f, plan&) {
            const foundation* defaults = defaultFoundationOf(f.document);
            ASSERT_NE(defaults, nullptr);
            EXPECT_EQ(defaults->getWallThickness(), c.keepsWhole ? 10 : plainThickness);
            if (c.keepsWhole) {
                EXPECT_EQ(defaults->getWallHeight(), 30);
                EXPECT_EQ(defaults->getFootingWidth(), 20);
            }
        });
}
