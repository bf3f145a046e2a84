// The rooms and dimension lines of the oldest designs, one record file per
// floor: a room record keeps its type, parameters and label for the room
// its walls close; a dimension line joins the floor with its marks on the
// walls they name; damaged records are told once and the rest kept.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "common/ByteBuilder.h"
#include "common/LegacyFloorFiles.h"
#include "common/OldRoomDesign.h"
#include "common/OldRoomRecordBytes.h"
#include "common/OldWallFloorFile.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Clr2Matl.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "text/textObj.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;
using testing_support::ReportWatch;

namespace {

using old_room_record::cut;
using old_room_record::kDamagedRecord;
using old_room_record::kSteppedOver;
using old_room_record::OldRoomDesign;

constexpr uint8_t kBedroom = 16;
// Told (as an internal error) when a floor is given room defaults twice.
const char* const kSecondFloorRoomDefaults = "314009875";

const Location2 kMiddle(120, 90);

std::vector<dimenLine*> dimensionsOf(plan& floor)
{
    return old_room_record::objectsOfKind<dimenLine>(floor.getDimensionList());
}

} // namespace

// The helpers' records read back as what they say, by the classes' own
// readers: a check on the bytes the tests below are built from.
TEST(LegacyRoomRecords, TheRecordsOfTheTestsReadBackAsBuilt)
{
    Document document;
    room read;
    memoryBufferIOStream roomBytes(old_room_record::roomRecord(kBedroom, kMiddle, 3, true));
    roomBytes.setVersion(old_room_record::kVersion);
    read.read(roomBytes);
    EXPECT_EQ(read.getRoomType(), kBedroom);
    EXPECT_EQ(read.getLabelPoint(), kMiddle);
    EXPECT_EQ(read.getSequence(), 3);
    EXPECT_TRUE(read.getLegacyFlag());
    EXPECT_EQ(roomBytes.tell(), static_cast<int64_t>(old_room_record::roomRecord(0, {}, 0, false).size()));
    textObj text(&document);
    memoryBufferIOStream textBytes(old_room_record::textRecord("Den", kMiddle));
    textBytes.setVersion(old_room_record::kVersion);
    text.read(textBytes);
    EXPECT_EQ(text.getText(), "Den");
    dimenLine line(&document, nullptr);
    memoryBufferIOStream lineBytes(old_room_record::dimensionRecord({0, -24}, 1, 0, 240, {{0, 0, 0}, {240, 0, 1}}));
    lineBytes.setVersion(old_room_record::kVersion);
    line.read(lineBytes);
    ASSERT_EQ(line.getMarks().size(), 2u);
    EXPECT_DOUBLE_EQ(line.getMarks()[1].mPosition, 240.0);
    EXPECT_EQ(line.getMarks()[1].mLegacyRecord, 1);
}

// A room record with its room type record and its label after it: the room
// the walls close is that room, of its type, with its parameters, its label
// and the label's words as its name; none of them is left out.
TEST(LegacyRoomRecords, ARoomKeepsItsTypeParametersAndLabelForTheRoomTheWallsClose)
{
    OldRoomDesign f;
    ReportWatch watch(true);
    plan* floor = f.open({{old_room_record::kRoomRecordType, old_room_record::roomRecord(kBedroom, kMiddle, 3, true)},
                          {old_room_record::kRoomTypeRecordType, old_room_record::roomTypeRecord(1234)},
                          {old_room_record::kTextRecordType, old_room_record::textRecord("Den", kMiddle)}});
    ASSERT_NE(floor, nullptr);
    for (const int16_t type : {old_room_record::kRoomRecordType, old_room_record::kRoomTypeRecordType,
                               old_room_record::kTextRecordType}) {
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, type), 0) << type;
    }
    EXPECT_EQ(testing_support::leftOutRecordReports(watch, kSteppedOver), 1);
    EXPECT_EQ(watch.countCode(kDamagedRecord), 0);
    const std::vector<room*> inside = old_wall_record::roomsInside(*floor);
    ASSERT_EQ(inside.size(), 1u);
    room* kept = inside[0];
    EXPECT_EQ(kept->getRoomType(), kBedroom);
    EXPECT_EQ(floor->getRooms().getAt(3), kept) << "the room keeps the slot it names";
    EXPECT_DOUBLE_EQ(kept->getInteriorArea(), (240.0 - 6.0) * (180.0 - 6.0)) << "it took the walls' loop";
    ASSERT_NE(kept->getRoomPar(), nullptr);
    EXPECT_EQ(kept->getRoomPar()->getCeilingHeight(), 1234) << "the room type record is the room's";
    ASSERT_NE(floor->getRoomParam(), nullptr);
    EXPECT_NE(floor->getRoomParam()->getCeilingHeight(), 1234) << "not the floor's";
    const textObj* label = kept->getRoomText();
    ASSERT_NE(label, nullptr) << "the text after the room is its label";
    EXPECT_EQ(label->getText().substr(0, 3), "Den");
    EXPECT_NE(label->getTextFlags() & textObj::kRoomLabel, 0);
    EXPECT_EQ(kept->getLabelText(), "Den") << "the label's words name the room";
}

// Rooms whose records differ: one of no slot, one whose record says no
// label follows (the text after it stays a text of its own), one whose room
// type record gives a negative ceiling; each is kept for the walls' room.
TEST(LegacyRoomRecords, ARoomOfNoSlotOrWithoutALabelOrANegativeCeilingIsKept)
{
    struct Case {
        const char* what;
        int32_t slot;
        bool takesLabel;
        int32_t ceiling;
    };
    for (const Case& c : {Case{"no slot", -1, true, 1234}, Case{"no label", 2, false, 1234},
                          Case{"a negative ceiling", 2, true, -1000}}) {
        SCOPED_TRACE(c.what);
        OldRoomDesign f;
        ReportWatch watch(true);
        plan* floor =
            f.open({{old_room_record::kRoomRecordType, old_room_record::roomRecord(kBedroom, kMiddle, c.slot, c.takesLabel)},
                    {old_room_record::kRoomTypeRecordType, old_room_record::roomTypeRecord(c.ceiling)},
                    {old_room_record::kTextRecordType, old_room_record::textRecord("Den", kMiddle)}});
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(watch.countCode(kDamagedRecord), 0);
        const std::vector<room*> inside = old_wall_record::roomsInside(*floor);
        ASSERT_EQ(inside.size(), 1u);
        EXPECT_EQ(inside[0]->getRoomType(), kBedroom);
        ASSERT_NE(inside[0]->getRoomPar(), nullptr);
        EXPECT_EQ(inside[0]->getRoomPar()->getCeilingHeight(), c.ceiling);
        EXPECT_EQ(inside[0]->getRoomText() != nullptr, c.takesLabel);
        if (!c.takesLabel) {
            EXPECT_NE(inside[0]->getLabelText(), "Den");
        }
    }
}

// A damaged room record is told once and left out: the walls' room is a new
// one, the room type parameters right after it (the lost room's) do not
// become the floor's room defaults while a later record of them does, and
// the records after them are read.
TEST(LegacyRoomRecords, ADamagedRoomIsToldOnceAndTheRestOfTheFloorKept)
{
    const std::vector<uint8_t> whole = old_room_record::roomRecord(kBedroom, kMiddle, 3, true);
    for (const size_t less : {size_t(1), whole.size() / 2, whole.size()}) {
        SCOPED_TRACE(less);
        OldRoomDesign f;
        ReportWatch watch(true);
        plan* floor = f.open({{old_room_record::kRoomRecordType, cut(whole, less)},
                              {old_room_record::kRoomTypeRecordType, old_room_record::roomTypeRecord(1234)},
                              {old_room_record::kTextRecordType, old_room_record::textRecord("Den", kMiddle)},
                              {old_room_record::kRoomTypeRecordType, old_room_record::roomTypeRecord(1300)}});
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(watch.countCode(kDamagedRecord), 1);
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, kSteppedOver), 1) << "the records after it are read";
        const std::vector<room*> inside = old_wall_record::roomsInside(*floor);
        ASSERT_EQ(inside.size(), 1u);
        EXPECT_NE(inside[0]->getRoomType(), kBedroom);
        EXPECT_EQ(floor->getWalls().countObjects(), 4);
        EXPECT_EQ(inside[0]->getRoomText(), nullptr) << "the text is no label of a room left out";
        ASSERT_NE(floor->getRoomParam(), nullptr);
        EXPECT_EQ(floor->getRoomParam()->getCeilingHeight(), 1300) << "the floor's, not the lost room's";
        EXPECT_EQ(watch.count(kSecondFloorRoomDefaults), 0) << "the lost room's were never the floor's";
        EXPECT_NE(inside[0]->getRoomPar()->getCeilingHeight(), 1234);
    }
}

// A dimension line over the top wall, its ends marked on the first two
// walls: it joins the floor with its marks on them; cut short it is told
// once and left out, and one of a single mark measures nothing and is left
// out; the records after it are read in each case.
TEST(LegacyRoomRecords, ADimensionLineJoinsTheFloorWithItsMarksOnTheWalls)
{
    using old_room_record::OldMark;
    const std::vector<uint8_t> whole =
        old_room_record::dimensionRecord({0, -24}, 1, 0, 240, {OldMark{0, 0, 0}, OldMark{240, 0, 1}});
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        int damage;
        bool kept;
    };
    const Case cases[] = {
        {"whole", whole, 0, true},
        {"cut by one byte", cut(whole, 1), 1, false},
        {"cut in half", cut(whole, whole.size() / 2), 1, false},
        {"one mark", old_room_record::dimensionRecord({0, -24}, 1, 0, 240, {OldMark{0, 0, 0}}), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldRoomDesign f;
        ReportWatch watch(true);
        plan* floor = f.open({{old_room_record::kDimensionRecordType, c.record}});
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, old_room_record::kDimensionRecordType), 0);
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, kSteppedOver), 1) << "the records after it are read";
        EXPECT_EQ(watch.countCode(kDamagedRecord), c.damage);
        const std::vector<dimenLine*> lines = dimensionsOf(*floor);
        ASSERT_EQ(lines.size(), c.kept ? 1u : 0u);
        if (!c.kept) {
            continue;
        }
        dimenLine* line = lines[0];
        EXPECT_EQ(line->getBasePlanPtr(), floor);
        ASSERT_EQ(line->getMarks().size(), 2u);
        EXPECT_EQ(line->getBaseSegment().getStart(), Location2(0, -24));
        EXPECT_DOUBLE_EQ(line->getBaseSegment().getVector().length, 240.0);
        EXPECT_EQ(line->getMarks()[0].getAttachedObject(), floor->getWalls().getAt(0));
        EXPECT_EQ(line->getMarks()[1].getAttachedObject(), floor->getWalls().getAt(1));
        EXPECT_NE(line->getMarks()[0].getAttachedObject(), nullptr);
    }
}

// Marks that name an opening by its wall's slot and its place among the
// wall's openings go onto that opening; a mark naming a slot without a wall
// stays on no object, and the line is kept.
TEST(LegacyRoomRecords, AMarkOnAnOpeningGoesOnTheOpeningOfItsWall)
{
    using old_room_record::OldMark;
    OldRoomDesign f;
    ReportWatch watch(true);
    // The door stands in the last wall, read before it.
    plan* floor = f.open({{9, old_wall_record::openingRecord<door>(60.0, 32.0)},
                          {old_room_record::kDimensionRecordType,
                           old_room_record::dimensionRecord({-24, 180}, 0, -1, 180,
                                                            {OldMark{0, 0, 3}, OldMark{60, 1, 3, 0}, OldMark{180, 0, 7}})}});
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(watch.countCode(kDamagedRecord), 0);
    Wall* last = floor->getWalls().getAt(3);
    ASSERT_NE(last, nullptr);
    door* hinged = nullptr;
    for (lobject* held : last->getOpeningList()) {
        hinged = hinged != nullptr ? hinged : dynamic_cast<door*>(held);
    }
    ASSERT_NE(hinged, nullptr);
    const std::vector<dimenLine*> lines = dimensionsOf(*floor);
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<dimenMark>& marks = lines[0]->getMarks();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].getAttachedObject(), last);
    // An opening has no identity of its own to be named by: the mark holds it.
    EXPECT_EQ(marks[1].getMeasuredObject(), hinged) << "the first opening of the wall in slot 3";
    EXPECT_EQ(marks[2].getMeasuredObject(), nullptr) << "slot 7 holds no wall";
}

// Two rooms that name one slot come of damage: the later is kept, with its
// own parameters; the earlier room's label does not pass to it.
TEST(LegacyRoomRecords, OfTwoRoomsNamingOneSlotTheLaterIsKept)
{
    constexpr uint8_t kKitchen = 11;
    OldRoomDesign f;
    ReportWatch watch(true);
    plan* floor = f.open({{old_room_record::kRoomRecordType, old_room_record::roomRecord(kBedroom, kMiddle, 2, true)},
                          {old_room_record::kRoomTypeRecordType, old_room_record::roomTypeRecord(1234)},
                          {old_room_record::kTextRecordType, old_room_record::textRecord("Den", kMiddle)},
                          {old_room_record::kRoomRecordType, old_room_record::roomRecord(kKitchen, kMiddle, 2, false)},
                          {old_room_record::kRoomTypeRecordType, old_room_record::roomTypeRecord(1300)}});
    ASSERT_NE(floor, nullptr);
    const std::vector<room*> inside = old_wall_record::roomsInside(*floor);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0]->getRoomType(), kKitchen);
    EXPECT_EQ(floor->getRooms().getAt(2), inside[0]);
    ASSERT_NE(inside[0]->getRoomPar(), nullptr);
    EXPECT_EQ(inside[0]->getRoomPar()->getCeilingHeight(), 1300);
    EXPECT_EQ(inside[0]->getRoomText(), nullptr) << "the earlier room's label is not the later's";
    // The earlier room's label went with it.
    SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (const auto* text = dynamic_cast<const textObj*>(objects.getAt(i))) {
            EXPECT_EQ(text->getText().find("Den"), std::string::npos) << text->getText();
        }
    }
}
