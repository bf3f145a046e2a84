// Callouts of the oldest designs, one record file per floor: opened as a
// user opens them, each joins the floor's drawing objects with its place and
// words; a damaged one is told once and the records after it are read.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "common/ByteBuilder.h"
#include "common/EmptyPartBytes.h"
#include "common/LegacyFloorFiles.h"
#include "common/OldRoomDesign.h"
#include "common/OldRoomRecordBytes.h"
#include "common/OldWallFloorFile.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "foundation/Clr2Matl.h"
#include "foundation/Units.h"
#include "rooms/room.h"
#include "text/callout.h"
#include "text/specCallout.h"
#include "text/textObj.h"

using testing_support::ReportWatch;

namespace {

constexpr int16_t kCalloutRecord = 27;
constexpr int16_t kValueCalloutRecord = 67;

// A callout record of the record files' version: zeros but for its centre
// and its first line.
template <class Kind>
std::vector<uint8_t> calloutRecord(const Location2& centre, const std::string& line)
{
    const int32_t v = old_room_record::kVersion;
    std::vector<uint8_t> record =
        old_wall_record::zeroRecord(int16_t(v), [](baseIOStream& stream) { Kind(nullptr, nullptr).read(stream); });
    testing_support::ByteBuilder head;
    head.f64(centre.x).f64(centre.y);
    old_room_record::putAt(record, 0, head.get());
    // The centre, the text part, then the first line's length and letters.
    Kind prototype(nullptr, nullptr);
    const size_t lineAt =
        16 + testing_support::emptyPartAt(v, [&prototype](baseIOStream& s) { prototype.readTextPart(s); }).size();
    testing_support::ByteBuilder length;
    length.i32(int32_t(line.size()));
    old_room_record::putAt(record, lineAt, length.get());
    record.insert(record.begin() + long(lineAt + 4), line.begin(), line.end());
    return record;
}

std::vector<calloutBase*> calloutsOf(plan& floor)
{
    std::vector<calloutBase*> found;
    SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* marker = dynamic_cast<calloutBase*>(objects.getAt(i))) {
            found.push_back(marker);
        }
    }
    return found;
}

} // namespace

// The helper's records read back as what they say, by the classes' own
// readers, and to their end.
TEST(LegacyCalloutRecords, TheRecordsOfTheTestsReadBackAsBuilt)
{
    const auto readBack = [](auto&& read, const std::vector<uint8_t>& record, const Location2& centre,
                             const std::string& line) {
        EXPECT_EQ(old_room_record::readAtRecordVersion(read, record), static_cast<int64_t>(record.size()));
        EXPECT_EQ(read.getCentre(), centre);
        EXPECT_EQ(read.getLine1(), line);
    };
    readBack(callout(nullptr, nullptr), calloutRecord<callout>({60, 90}, "A1"), {60, 90}, "A1");
    readBack(specCallout(nullptr, nullptr), calloutRecord<specCallout>({30, 40}, "B"), {30, 40}, "B");
}

// Each kind whole joins the floor; cut or holding a centre that is not a
// number it is told once, left out, and the records after it are read.
TEST(LegacyCalloutRecords, ACalloutJoinsTheFloorAndADamagedOneIsToldOnceAndTheRestKept)
{
    const std::vector<uint8_t> plain = calloutRecord<callout>({60, 90}, "A1");
    const std::vector<uint8_t> valued = calloutRecord<specCallout>({60, 90}, "A1");
    std::vector<uint8_t> notANumber = plain;
    testing_support::ByteBuilder nan;
    nan.f64(std::numeric_limits<double>::quiet_NaN());
    old_room_record::putAt(notANumber, 0, nan.get());
    struct Case {
        const char* what;
        int16_t type;
        std::vector<uint8_t> record;
        int damage;
        bool kept;
        bool valued;
    };
    const Case cases[] = {
        {"a callout whole", kCalloutRecord, plain, 0, true, false},
        {"a callout with a value whole", kValueCalloutRecord, valued, 0, true, true},
        {"a callout cut by one byte", kCalloutRecord, old_room_record::cut(plain, 1), 1, false, false},
        {"a callout with a value cut in half", kValueCalloutRecord, old_room_record::cut(valued, valued.size() / 2), 1,
         false, true},
        {"a callout whose centre is not a number", kCalloutRecord, notANumber, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        old_room_record::OldRoomDesign f;
        ReportWatch watch(true);
        plan* floor = f.open({{c.type, c.record}});
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, c.type), 0);
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, old_room_record::kSteppedOver), 1)
            << "the records after it are read";
        EXPECT_EQ(watch.countCode(old_room_record::kDamagedRecord), c.damage);
        const std::vector<calloutBase*> found = calloutsOf(*floor);
        ASSERT_EQ(found.size(), c.kept ? 1u : 0u);
        if (!c.kept) {
            continue;
        }
        calloutBase* marker = found[0];
        EXPECT_EQ(dynamic_cast<specCallout*>(marker) != nullptr, c.valued);
        EXPECT_EQ(marker->getCentre(), Location2(60, 90));
        EXPECT_EQ(marker->getLine1(), "A1");
    }
}

// A callout between a room and a text: the text is not the room's label,
// as a room takes only the text right after it.
TEST(LegacyCalloutRecords, ATextAfterACalloutIsNotTheLabelOfTheRoomBeforeIt)
{
    old_room_record::OldRoomDesign f;
    ReportWatch watch(true);
    plan* floor = f.open({{old_room_record::kRoomRecordType, old_room_record::roomRecord(16, {120, 90}, 2, true)},
                          {old_room_record::kRoomTypeRecordType, old_room_record::roomTypeRecord(1234)},
                          {kCalloutRecord, calloutRecord<callout>({60, 90}, "A1")},
                          {old_room_record::kTextRecordType, old_room_record::textRecord("Den", {120, 90})}});
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(watch.countCode(old_room_record::kDamagedRecord), 0);
    EXPECT_EQ(calloutsOf(*floor).size(), 1u);
    const std::vector<room*> inside = old_wall_record::roomsInside(*floor);
    ASSERT_EQ(inside.size(), 1u);
    textObj* label = inside[0]->getRoomText();
    EXPECT_TRUE(label == nullptr || label->getText().find("Den") == std::string::npos);
    bool denKept = false;
    SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* text = dynamic_cast<textObj*>(objects.getAt(i)); text != nullptr && text->getText() == "Den") {
            denKept = !text->isRoomLabel();
        }
    }
    EXPECT_TRUE(denKept) << "the text is kept as a text of the floor";
}
