// Stairs of the oldest plan files: old staircase, stair section and landing
// records read from a floor's record file become stair sections joined by
// landings once the floor is converted.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/LegacyPlanFile.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "foundation/Clr2Matl.h"
#include "foundation/Units.h"
#include "stairs/StairLegacyRecords.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"

using testing_support::ByteBuilder;
using testing_support::ReportWatch;

namespace {

// Written into the floor record by oldFloorRecord, so each file these tests build is read as this
// version.
constexpr int16_t kOldVersion = 200;

// The length field comes first and counts its own two bytes and the two of the type: a 108-byte
// payload is written as length 112. An empty payload still gives a record of 4. The length is 16
// bits wide, which bounds how long a payload may be.
void addRecord(ByteBuilder& file, int16_t type, const std::vector<uint8_t>& payload)
{
    file.i16(static_cast<int>(payload.size() + 4)).i16(type).append(payload);
}

// A floor record of a version below 300.
std::vector<uint8_t> oldFloorRecord()
{
    ByteBuilder bytes;
    // The version sits 12 bytes into the payload, 16 from the record's start. The runs of zeros
    // around the values keep each one at its offset, so adding or dropping a byte shifts all that
    // follows; the payload comes to 180 bytes.
    bytes.zeros(12).i16(kOldVersion).i16(48);
    bytes.zeros(28);
    // A 3 x 3 matrix, the identity but for the -1 that flips y. Being diagonal, it reads the same
    // by rows or by columns.
    const double view[9] = {1, 0, 0, 0, -1, 0, 0, 0, 1};
    for (double value : view) {
        bytes.f64(value);
    }
    bytes.zeros(12);
    bytes.f64(1.0).f64(-1.0).f32(-1.0f);
    bytes.zeros(32);
    return bytes.get();
}

// The tests fill this by position, as in {{10, 20}, 100.0, 1, 40.0, 10.0, 10, 0}, and leave
// trailing fields to their defaults. Reordering the members would silently give values to the
// wrong fields.
struct OldRun {
    Location2 start;
    double length = 100.0;
    int16_t ordinal = 1;
    double width = 36.0;
    double treadWidth = 10.0;
    int16_t treads = 10;
    int16_t direction = 0;
};

// The old stair section record's payload (the record less its 4-byte
// header), its fields at their offsets from the record's start.
std::vector<uint8_t> oldRunRecord(const OldRun& run, size_t cutTo = 108)
{
    std::vector<uint8_t> payload(108, 0);
    // Takes an offset from the record's start and drops the 4 header bytes, so offset 8 lands at
    // payload byte 4. Nothing checks the range: the last field, two bytes at offset 110, fills
    // payload bytes 106 and 107, exactly the end of the 108.
    auto put = [&payload](size_t offset, const std::vector<uint8_t>& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            payload[offset - 4 + i] = bytes[i];
        }
    };
    auto f64 = [](double v) { return ByteBuilder().f64(v).get(); };
    auto i16 = [](int v) { return ByteBuilder().i16(v).get(); };
    put(8, f64(run.start.x));
    put(16, f64(run.start.y));
    // The same 1 and 0 go into each run. With them a run starting at x 10 with length 100 is
    // expected to end at x 110, that is, along x.
    put(28, f64(1.0));
    put(36, f64(0.0));
    put(44, f64(run.length));
    put(54, i16(run.ordinal));
    put(58, f64(run.width));
    put(100, f64(run.treadWidth));
    put(108, i16(run.treads));
    put(110, i16(run.direction));
    // Cutting comes last, once all fields are in place, since put needs the full 108 bytes. A cut
    // to 100 leaves half of the tread width at offset 100 and loses the tread count and direction.
    payload.resize(cutTo);
    return payload;
}

// The old staircase record's payload: its riser, tread and rise, the
// handrail width, ten style bytes, and eight colour and material bytes.
std::vector<uint8_t> oldStaircaseRecord(const std::array<uint8_t, 10>& style, const std::array<uint8_t, 8>& colours,
                                        const std::array<uint8_t, 8>& materials)
{
    ByteBuilder bytes;
    // The rise is a whole number of risers: 15 x 7.25 = 108.75.
    bytes.zeros(4 + 16).f64(7.25).f64(10.5).f64(0.0).f64(108.75);
    // The 3 is the handrail width, which the test of the staircase's values expects back in
    // railWidthFine.
    bytes.i16(0).i16(0).i16(0).i16(3);
    bytes.append(std::vector<uint8_t>(style.begin(), style.end()));
    bytes.i16(0);
    bytes.append(std::vector<uint8_t>(colours.begin(), colours.end()));
    bytes.append(std::vector<uint8_t>(materials.begin(), materials.end()));
    bytes.zeros(4);
    return bytes.get();
}

// A floor file of the records, read as the floor of that number.
struct OldFloors {
    std::filesystem::path folder = testing_support::makeTempFolder("oldstairs");
    std::unique_ptr<Document> document = std::make_unique<Document>();

    OldFloors() { document->setGenInfo(std::make_unique<genPlanInfo>(document.get())); }
    // Builds the file in memory, writes it to the folder and reads it back into the shared
    // document, so several floors can be read in turn. The stair sections are only parked by this;
    // a test calls convertOldStairs to get them onto the floor. The result may be null, so each
    // caller asserts on it before use.
    plan* read(int32_t floorNumber, const std::vector<std::pair<int16_t, std::vector<uint8_t>>>& records)
    {
        ByteBuilder file;
        addRecord(file, 30, oldFloorRecord());
        // Files of these versions carry the cabinet settings and their
        // library symbol after the floor.
        ByteBuilder settings;
        settings.u8(10).u8(0).u8(2).zeros(27).i32(7);
        addRecord(file, 268, settings.get());
        addRecord(file, 114, {1, 2});
        for (const auto& [type, payload] : records) {
            addRecord(file, type, payload);
        }
        // The number in the name keeps floors read into one document in separate files, house.pl1
        // and house.pl2.
        const auto path = folder / ("house.pl" + std::to_string(floorNumber));
        const std::vector<uint8_t> bytes = file.get();
        testing_support::writeFile(path, std::string(bytes.begin(), bytes.end()));
        pictIO stream;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a pointer can't do.
        EXPECT_GE(stream.open(path.string(), 0), 0);
        plan* floor = readPlanRecord(stream, *document, floorNumber);
        stream.close();
        if (floor != nullptr) {
            floor->setFloorNumber(int16_t(floorNumber));
        }
        return floor;
    }
    // Returns the sections in object list order, which the test of two floors relies on. The cast
    // yields null for other kinds of object and for an empty slot alike, so both are skipped. The
    // pointers still belong to the floor's picture and must not outlive it.
    static std::vector<stairSection*> sections(plan& floor)
    {
        std::vector<stairSection*> found;
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (auto* s = dynamic_cast<stairSection*>(objects.getAt(i))) {
                found.push_back(s);
            }
        }
        return found;
    }
    static int landings(plan& floor)
    {
        int count = 0;
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            count += dynamic_cast<landing*>(objects.getAt(i)) != nullptr ? 1 : 0;
        }
        return count;
    }
};

} // namespace

TEST(OldStairs, ARunWithoutAStaircaseKeepsItsGeometryAndTheFixedRailings)
{
    // The argument says whether units are metric, so false selects imperial.
    const UnitSystemGuard imperial(false);
    OldFloors floors;
    plan* floor = floors.read(1, {{46, oldRunRecord({{10, 20}, 100.0, 1, 40.0, 10.0, 10, 0})}});
    ASSERT_NE(floor, nullptr);
    // The section is first held by the document, not the floor: the count falls from 1 to 0 as the
    // conversion puts it into the floor's object list.
    EXPECT_EQ(countParkedStairs(*floors.document), 1);
    EXPECT_TRUE(OldFloors::sections(*floor).empty()) << "parked until the floor is converted";
    convertOldStairs(*floor, *floors.document);
    EXPECT_EQ(countParkedStairs(*floors.document), 0);
    const std::vector<stairSection*> made = OldFloors::sections(*floor);
    ASSERT_EQ(made.size(), 1u);
    const stairSection& s = *made[0];
    EXPECT_EQ(s.getLine(0).getPvector().getStart(), Location2(10, 20));
    EXPECT_NEAR(s.getLine(0).getPvector().getEndPoint(ENDV).x, 110.0, 1e-9);
    EXPECT_DOUBLE_EQ(s.getWidth(), 40.0);
    // Heights are held in sixteenths of an inch: 36 in is 576, and the 29.6 in below is 473.6,
    // rounded to 474.
    EXPECT_EQ(s.fields().railingHeight, 36 * 16);
    EXPECT_EQ(s.fields().railingHeight2, 36 * 16);
    EXPECT_EQ(s.fields().handrailHeight, 474); // 29.6 in
    EXPECT_TRUE(s.hasOptionBit(30));
    EXPECT_FALSE(s.hasOptionBit(stairSection::kFlagBottomNewels));
    EXPECT_EQ(s.fields().flags2, 0u);
}

TEST(OldStairs, OrdinalsOneTwoThreeMakeOneStaircaseWithTwoLandingsAndOneOneMakesTwo)
{
    const UnitSystemGuard imperial(false);
    {
        OldFloors floors;
        // Each run ends 60 short of the next one's start (100 to 160, 260 to 320). Three runs in
        // one staircase leave two gaps, hence two landings.
        plan* floor = floors.read(1, {{46, oldRunRecord({{0, 0}, 100.0, 1})},
                                      {46, oldRunRecord({{160, 0}, 100.0, 2})},
                                      {46, oldRunRecord({{320, 0}, 100.0, 3})}});
        ASSERT_NE(floor, nullptr);
        convertOldStairs(*floor, *floors.document);
        EXPECT_EQ(OldFloors::sections(*floor).size(), 3u);
        EXPECT_EQ(OldFloors::landings(*floor), 2);
    }
    {
        OldFloors floors;
        // The same positions as the first two runs above, with only the ordinal changed. The gap
        // of 60 is still there, so it is the repeated 1, not the distance, that keeps a landing
        // from being made.
        plan* floor = floors.read(1, {{46, oldRunRecord({{0, 0}, 100.0, 1})},
                                      {46, oldRunRecord({{160, 0}, 100.0, 1})}});
        ASSERT_NE(floor, nullptr);
        convertOldStairs(*floor, *floors.document);
        EXPECT_EQ(OldFloors::sections(*floor).size(), 2u);
        EXPECT_EQ(OldFloors::landings(*floor), 0);
    }
}

TEST(OldStairs, AFloorsConversionLeavesTheOtherFloorsSectionsParked)
{
    const UnitSystemGuard imperial(false);
    OldFloors floors;
    plan* first = floors.read(1, {{46, oldRunRecord({{0, 0}, 100.0, 1})}});
    ASSERT_NE(first, nullptr);
    // Read into the same document before the first floor is converted, so the parked count covers
    // both floors: 1 + 2 = 3. Converting the first floor may take only its own one and must leave
    // 2.
    plan* second = floors.read(2, {{46, oldRunRecord({{0, 50}, 100.0, 1})}, {46, oldRunRecord({{0, 150}, 100.0, 1})}});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(countParkedStairs(*floors.document), 3);
    convertOldStairs(*first, *floors.document);
    EXPECT_EQ(OldFloors::sections(*first).size(), 1u);
    EXPECT_EQ(countParkedStairs(*floors.document), 2);
    EXPECT_TRUE(OldFloors::sections(*second).empty());
    convertOldStairs(*second, *floors.document);
    const std::vector<stairSection*> upstairs = OldFloors::sections(*second);
    ASSERT_EQ(upstairs.size(), 2u);
    // The runs were written with y 50 and then y 150; finding 50 first shows that conversion kept
    // that order.
    EXPECT_DOUBLE_EQ(upstairs[0]->getLine(0).getPvector().getStart().y, 50.0) << "in their record order";
}

TEST(OldStairs, SixtyOldSectionsGiveSixtySections)
{
    const UnitSystemGuard imperial(false);
    OldFloors floors;
    std::vector<std::pair<int16_t, std::vector<uint8_t>>> records;
    for (int i = 0; i < 60; ++i) {
        // Ordinal 1 throughout makes each run a staircase of its own, and rows 60 apart leave 24
        // between runs 36 wide. A limit below sixty on parked or converted sections would show as
        // a smaller count.
        records.push_back({46, oldRunRecord({{0, 60.0 * i}, 100.0, 1})});
    }
    plan* floor = floors.read(1, records);
    ASSERT_NE(floor, nullptr);
    convertOldStairs(*floor, *floors.document);
    EXPECT_EQ(OldFloors::sections(*floor).size(), 60u);
}

TEST(OldStairs, TheStaircaseGivesItsValuesStyleBytesAndMaterialsToTheRunsAfterIt)
{
    const UnitSystemGuard imperial(false);
    struct Case {
        uint8_t railings;
        bool flags;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        // The cast makes the trace print a number; streamed as uint8_t, the value would come out
        // as an unprintable character.
        SCOPED_TRACE(int(c.railings));
        OldFloors floors;
        std::array<uint8_t, 10> style{};
        // Byte 3 is the one that varies, and both railing bits must follow it. Byte 5 is 1 in both
        // cases, and so the exterior materials bit is expected in both.
        style[3] = c.railings;
        style[5] = 1;
        std::array<uint8_t, 8> colours;
        colours.fill(0xFF);
        std::array<uint8_t, 8> materials;
        materials.fill(0xFF);
        // Three entries cover three outcomes. Entry 0 has a colour and 0xFF as material, so the
        // colour decides; entry 1 has a colour out of range; entry 2 has a material and 0xFF as
        // colour, so the material decides.
        colours[0] = 5;
        colours[1] = 45;
        materials[2] = 12;
        ReportWatch watch(true);
        // The staircase record has to precede the run, since its values go to the runs after it.
        plan* floor = floors.read(1, {{44, oldStaircaseRecord(style, colours, materials)},
                                      {46, oldRunRecord({{0, 0}, 100.0, 1})}});
        ASSERT_NE(floor, nullptr);
        convertOldStairs(*floor, *floors.document);
        const std::vector<stairSection*> made = OldFloors::sections(*floor);
        ASSERT_EQ(made.size(), 1u);
        const stairSection& s = *made[0];
        EXPECT_EQ(s.hasOptionBit(stairSection::kFlagRailing0), c.flags);
        EXPECT_EQ(s.hasOptionBit(stairSection::kFlagRailing0 + 1), c.flags);
        EXPECT_TRUE(s.hasOptionBit(stairSection::kFlagExteriorMaterials));
        EXPECT_EQ(s.fields().railWidthFine, 3);
        // Colour 5's material; a colour above 39 gives none; a material
        // byte of its own is kept (upgraded by the version).
        int16_t colourFive = 0;
        // The expected material is looked up in the same conversion table, so the test doesn't
        // depend on which material colour 5 maps to.
        getClr2Matl().convertColor(5, &colourFive);
        EXPECT_EQ(s.fields().materials[0], colourFive);
        EXPECT_EQ(s.fields().materials[1], int16_t(0x8000));
        EXPECT_EQ(s.fields().materials[2], 12);
    }
}

TEST(OldStairs, ShortOrDamagedRecordsMakeNothingAndALandingSkipsOnlyTheRecordsLeft)
{
    const UnitSystemGuard imperial(false);
    OldFloors floors;
    // Made before the read, so that reports raised during it are counted.
    ReportWatch watch(true);
    std::vector<uint8_t> landingRecord(96, 0);
    // It claims 1000 records of its own; two follow.
    landingRecord[90 - 4] = 0xE8;
    landingRecord[91 - 4] = 0x03;
    plan* floor = floors.read(1, {{46, oldRunRecord({{0, 0}, 100.0, 1}, 100)},
                                  {47, landingRecord},
                                  {6, {}},
                                  {6, {}}});
    // The damaged records must not cost the floor itself: it is still returned.
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(countParkedStairs(*floors.document), 0) << "a cut section record makes no section";
    EXPECT_GE(watch.count("314001340"), 1);
    // Exactly one report, although the claim exceeds the records present by 998; it isn't repeated
    // for each record lacking.
    EXPECT_EQ(watch.count("314001341"), 1);
}

TEST(OldStairs, SectionsOfAReadThatNeverConvertedThemGoWithItsDocument)
{
    const UnitSystemGuard imperial(false);
    const std::filesystem::path folder = testing_support::makeTempFolder("oldstairs-lost");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Destroyed at the end of each round together with its document. The second document may
        // be allocated at the first one's address, so parked sections kept by address and not
        // dropped with their document would turn up in round 1.
        OldFloors floors;
        // Both branches spell out the vector type because a braced list can't be an operand of the
        // conditional operator.
        plan* floor = floors.read(1, round == 0 ? std::vector<std::pair<int16_t, std::vector<uint8_t>>>{
                                                      {46, oldRunRecord({{0, 0}, 100.0, 1})}}
                                                : std::vector<std::pair<int16_t, std::vector<uint8_t>>>{});
        ASSERT_NE(floor, nullptr);
        if (round == 1) {
            // The document made after the first one went holds nothing of
            // the first one's read, wherever it was made.
            EXPECT_EQ(countParkedStairs(*floors.document), 0);
            // Converting with nothing parked is allowed and adds no section.
            convertOldStairs(*floor, *floors.document);
            EXPECT_TRUE(OldFloors::sections(*floor).empty());
        }
    }
}
