// Angular dimensions of the oldest designs, one record file per floor:
// opened as a user opens them, each joins the floor with its arc; a damaged
// one is told once and the records after it are read.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "common/ByteBuilder.h"
#include "common/EmptyPartBytes.h"
#include "common/LegacyFloorFiles.h"
#include "common/OldRoomDesign.h"
#include "common/OldRoomRecordBytes.h"
#include "common/OldWallFloorFile.h"
#include "common/ReportWatch.h"
#include "dimensions/dimenArc.h"
#include "document/baseIOStream.h"
#include "document/plan.h"

using testing_support::ReportWatch;

namespace {

constexpr int16_t kArcRecord = 65;

// An angular dimension's record of the record files' version: zeros but for
// its arc, a quarter turn round the centre counter-clockwise.
std::vector<uint8_t> arcRecord(const Location2& centre, double radius)
{
    const int32_t v = old_room_record::kVersion;
    std::vector<uint8_t> record =
        old_wall_record::zeroRecord(int16_t(v), [](baseIOStream& stream) { dimenArc().read(stream); });
    testing_support::ByteBuilder arc;
    arc.f64(centre.x).f64(centre.y).f64(radius).f64(0.0).f64(1.5707963267948966).i16(0);
    // The line part comes first.
    old_room_record::putAt(record, testing_support::emptyPartAt(v, [](baseIOStream& s) { Line().read(s); }).size(),
                           arc.get());
    return record;
}

} // namespace

// The helper's record reads back as what it says, to its end.
TEST(LegacyDimensionArcRecord, TheRecordOfTheTestsReadsBackAsBuilt)
{
    const std::vector<uint8_t> record = arcRecord({120, 90}, 48);
    dimenArc read;
    EXPECT_EQ(old_room_record::readAtRecordVersion(read, record), static_cast<int64_t>(record.size()));
    EXPECT_EQ(read.getCenter(), Location2(120, 90));
    EXPECT_DOUBLE_EQ(read.getRadius(), 48.0);
}

// Whole it joins the floor with its arc; cut it is told once, left out, and
// the records after it are read.
TEST(LegacyDimensionArcRecord, AnAngularDimensionJoinsTheFloorAndACutOneIsToldOnceAndTheRestKept)
{
    const std::vector<uint8_t> whole = arcRecord({120, 90}, 48);
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        int damage;
        bool kept;
    };
    const Case cases[] = {
        {"whole", whole, 0, true},
        {"cut by one byte", old_room_record::cut(whole, 1), 1, false},
        {"cut in half", old_room_record::cut(whole, whole.size() / 2), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        old_room_record::OldRoomDesign f;
        ReportWatch watch(true);
        plan* floor = f.open({{kArcRecord, c.record}});
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, kArcRecord), 0);
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, old_room_record::kSteppedOver), 1)
            << "the records after it are read";
        EXPECT_EQ(watch.countCode(old_room_record::kDamagedRecord), c.damage);
        const std::vector<dimenArc*> arcs = old_room_record::objectsOfKind<dimenArc>(floor->getAnnotationList());
        ASSERT_EQ(arcs.size(), c.kept ? 1u : 0u);
        if (!c.kept) {
            continue;
        }
        EXPECT_EQ(arcs[0]->getBasePlanPtr(), floor);
        EXPECT_EQ(arcs[0]->getCenter(), Location2(120, 90));
        EXPECT_DOUBLE_EQ(arcs[0]->getRadius(), 48.0);
    }
}
