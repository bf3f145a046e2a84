// The roof defaults of the oldest designs, one record file per floor: opened
// as a user opens them, they become the document's roof defaults; a damaged
// record is told once, leaves the defaults as they were, and the records
// after it are read.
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
#include "document/plan.h"
#include "roof/roofParms.h"

using testing_support::ReportWatch;

namespace {

constexpr int16_t kRoofDefaultsRecord = 211;

// Roof defaults of the record files' version: zeros but for the pitch, which
// follows the object part and ten lengths.
std::vector<uint8_t> roofDefaultsRecord(double pitch)
{
    const int32_t v = old_room_record::kVersion;
    std::vector<uint8_t> record =
        old_wall_record::zeroRecord(int16_t(v), [](baseIOStream& stream) { roofParms(nullptr).read(stream); });
    testing_support::ByteBuilder value;
    value.f64(pitch);
    const size_t at =
        testing_support::emptyPartAt(v, [](baseIOStream& s) { roofParms(nullptr).lobject::read(s); }).size() + 20;
    old_room_record::putAt(record, at, value.get());
    return record;
}

double roofPitchOf(plan& floor)
{
    const roofParms* defaults = floor.getRoofDefaults();
    return defaults != nullptr ? defaults->getPitch() : -1.0;
}

} // namespace

// The helper's record reads back as what it says, to its end.
TEST(LegacyRoofDefaultsRecord, TheRecordOfTheTestsReadsBackAsBuilt)
{
    const std::vector<uint8_t> record = roofDefaultsRecord(0.75);
    roofParms read(nullptr);
    EXPECT_EQ(old_room_record::readAtRecordVersion(read, record), static_cast<int64_t>(record.size()));
    EXPECT_DOUBLE_EQ(read.getPitch(), 0.75);
}

// Whole, the record's pitch is the document's; cut, it is told once and the
// pitch stays as it was: that of a design without the record, or that of a
// whole record before it.
TEST(LegacyRoofDefaultsRecord, TheDefaultsBecomeTheDocumentsAndACutRecordIsToldOnce)
{
    double plainPitch = 0.0;
    {
        old_room_record::OldRoomDesign plain;
        plan* floor = plain.open({});
        ASSERT_NE(floor, nullptr);
        plainPitch = roofPitchOf(*floor);
    }
    ASSERT_NE(plainPitch, 0.75);
    old_room_record::openEachCase(
        kRoofDefaultsRecord, old_room_record::wholeAndCutCases(kRoofDefaultsRecord, roofDefaultsRecord(0.75)),
        [&](const old_room_record::RecordCase& c, old_room_record::OldRoomDesign&, plan& floor) {
            EXPECT_DOUBLE_EQ(roofPitchOf(floor), c.keepsWhole ? 0.75 : plainPitch);
        });
}
