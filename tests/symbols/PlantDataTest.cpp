// The botanical data of plants: the stored record at every layout, growth
// by age, the schedule column texts, and the plant symbol that carries it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "common/ByteBuilder.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "foundation/Units.h"
#include "library/libSymbolElement.h"
#include "model/ObjectFactory.h"
#include "model/TaggedObjectStream.h"
#include "symbols/plantObject.h"
#include "symbols/RecordFiles.h"
#include "symbols/plantSymbol.h"
#include "text/schedule.h"

using testing_support::ByteBuilder;

namespace {

plantObject samplePlant()
{
    plantObject plant;
    for (int i = 0; i < plantObject::kTextCount; ++i) {
        plant.setPlantText(i, i == 6 ? std::string() : "text " + std::to_string(i));
    }
    plant.setAttributeCodes(0x21, 0x11, 0x9, 0x5, 0x2, 0x4, 0x30, 0x801, 0xA05);
    plant.setMatureHeight(120.5);
    plant.setZoneRange(3, 9);
    plant.setHeightRange(2, 5);
    plant.setMatureAge(60);
    plant.setStartAge(12);
    return plant;
}

// The texts of an old record: ten empty texts.
ByteBuilder& emptyTexts(ByteBuilder& b)
{
    for (int i = 0; i < plantObject::kTextCount; ++i) {
        b.i32(0).u8(0);
    }
    return b;
}

// The record after the attribute sets: height, zones, height ranges and
// the ages the version stores.
ByteBuilder& tail(ByteBuilder& b, int32_t version, int32_t zoneMin, int32_t zoneMax)
{
    b.f64(96.0).i32(zoneMin).i32(zoneMax).i32(1).i32(4);
    if (version >= 1038) {
        b.i32(48);
    }
    if (version >= 1082) {
        b.i32(6);
    }
    return b;
}

plantObject readAt(int32_t version, const std::vector<uint8_t>& bytes)
{
    memoryBufferIOStream in(bytes);
    in.setVersion(version);
    plantObject plant;
    plant.readPlant(in);
    EXPECT_EQ(in.remaining(), 0u) << "version " << version;
    return plant;
}

// A record with no attribute bits set, in the sets of its version.
std::vector<uint8_t> plainRecord(int32_t version, int32_t zoneMin, int32_t zoneMax)
{
    ByteBuilder b;
    emptyTexts(b);
    b.zeros(version >= 1423 ? 10 : version >= 1324 ? 7 : 11);
    tail(b, version, zoneMin, zoneMax);
    return b.get();
}

} // namespace

TEST(PlantData, ARecordReadsBackEqualAtTheNewestVersion)
{
    const plantObject plant = samplePlant();
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    plant.writePlant(out);
    memoryBufferIOStream in(out.bytes());
    plantObject read;
    read.readPlant(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_TRUE(read == plant);
    EXPECT_EQ(read.getPlantText(6), "");
    EXPECT_EQ(read.getPlantSubType(), 0x801);
    // Each field counts for equality.
    plantObject other = plant;
    other.setPlantText(5, "spare");
    EXPECT_FALSE(other == plant);
    other = plant;
    other.setStartAge(13);
    EXPECT_FALSE(other == plant);
    other = plant;
    other.setPlantSpecial(11, false);
    EXPECT_FALSE(other == plant);
}

TEST(PlantData, ZonesBefore1273AreTwoLower)
{
    const plantObject old = readAt(1272, plainRecord(1272, 3, 9));
    EXPECT_EQ(old.getZoneMin(), 5);
    EXPECT_EQ(old.getZoneMax(), 11);
    const plantObject newer = readAt(1273, plainRecord(1273, 3, 9));
    EXPECT_EQ(newer.getZoneMin(), 3);
    EXPECT_EQ(newer.getZoneMax(), 9);
    // A damaged old zone at the top of the range stays there, not wrapped
    // round below every zone.
    const int32_t most = std::numeric_limits<int32_t>::max();
    const plantObject damaged = readAt(1272, plainRecord(1272, most - 2, most));
    EXPECT_EQ(damaged.getZoneMin(), most);
    EXPECT_EQ(damaged.getZoneMax(), most);
}

TEST(PlantData, TheAgesAreStoredFromTheirVersionsOn)
{
    // The pre-1324 layout: six sets in 11 bytes.
    const auto oldRecord = [](int32_t version) {
        ByteBuilder b;
        emptyTexts(b);
        b.zeros(11);
        tail(b, version, 3, 9);
        return b.get();
    };
    const plantObject v1037 = readAt(1037, oldRecord(1037));
    EXPECT_EQ(v1037.getMatureAge(), 0);
    EXPECT_EQ(v1037.getStartAge(), 0);
    const plantObject v1038 = readAt(1038, oldRecord(1038));
    EXPECT_EQ(v1038.getMatureAge(), 48);
    EXPECT_EQ(v1038.getStartAge(), 0);
    const plantObject v1082 = readAt(1082, oldRecord(1082));
    EXPECT_EQ(v1082.getMatureAge(), 48);
    EXPECT_EQ(v1082.getStartAge(), 6);
    EXPECT_DOUBLE_EQ(v1082.getMatureHeight(), 96.0);
    EXPECT_EQ(v1082.getHeightRangeMin(), 1);
    EXPECT_EQ(v1082.getHeightRangeMax(), 4);
}

TEST(PlantData, TheCombinedSetSplitsAndOldRecordsMoveTwoBits)
{
    // Combined bits 33 (sub-type 3, Climber) and 52 (special 10,
    // Self-Sowing), and 0 (flower colour 0).
    const uint64_t combined = (uint64_t{1} << 33) | (uint64_t{1} << 52) | 1u;
    const auto record = [&](int32_t version) {
        ByteBuilder b;
        emptyTexts(b);
        for (int i = 0; i < 7; ++i) {
            b.u8(uint8_t(combined >> (8 * i)));
        }
        tail(b, version, 3, 9);
        return b.get();
    };
    const plantObject moved = readAt(1330, record(1330));
    EXPECT_TRUE(moved.hasPlantSubType(9));
    EXPECT_FALSE(moved.hasPlantSubType(3));
    EXPECT_TRUE(moved.hasPlantSpecial(5));
    EXPECT_FALSE(moved.hasPlantSpecial(10));
    EXPECT_TRUE(moved.hasFlowerColor(0));
    const plantObject kept = readAt(1347, record(1347));
    EXPECT_TRUE(kept.hasPlantSubType(3));
    EXPECT_FALSE(kept.hasPlantSubType(9));
    EXPECT_TRUE(kept.hasPlantSpecial(10));
    EXPECT_FALSE(kept.hasPlantSpecial(5));
}

TEST(PlantData, TheOldestLayoutMapsItsSixSets)
{
    // A: sun bits; B: types; C: ignored; D: bloom; E: colours; F: needs and specials.
    const auto record = [](uint8_t A, uint32_t B, uint8_t C, uint8_t D, uint16_t E, uint32_t F) {
        ByteBuilder b;
        emptyTexts(b);
        b.u8(A).u8(uint8_t(B)).u8(uint8_t(B >> 8)).u8(uint8_t(B >> 16)).u8(C).u8(D);
        b.u8(uint8_t(E)).u8(uint8_t(E >> 8));
        b.u8(uint8_t(F)).u8(uint8_t(F >> 8)).u8(uint8_t(F >> 16));
        tail(b, 1100, 3, 9);
        return b.get();
    };
    // D6 sets every bloom season.
    const plantObject allYear = readAt(1100, record(0, 0, 0x3F, 0x40, 0, 0));
    EXPECT_EQ(allYear.getBloomTime(), 0xF);
    EXPECT_EQ(allYear.getFlowerColor(), 0);
    const plantObject mapped =
        readAt(1100, record(0x5, (1u << 18) | (1u << 7), 0, 0x04, (1u << 11) | (1u << 1), (1u << 14) | (1u << 3)));
    EXPECT_EQ(mapped.getSunNeeds(), 0x5);
    EXPECT_EQ(mapped.getPlantType(), 1 << 5) << "B18 is Tree";
    // B7 is sub-type 3 (Climber), which an old record moves to Turf.
    EXPECT_EQ(mapped.getPlantSubType(), 1 << 9);
    EXPECT_EQ(mapped.getBloomTime(), 1 << 1);
    EXPECT_EQ(mapped.getFlowerColor(), 1 << 5) << "E11 is Yellow/Gold";
    EXPECT_EQ(mapped.getLeafColor(), 1 << 0) << "E1 is Blue/Green";
    EXPECT_EQ(mapped.getWaterNeeds(), 1 << 2) << "F14 tolerates drought";
    EXPECT_EQ(mapped.getPlantSpecial(), 1 << 5) << "F3 attracts birds";
}

TEST(PlantData, ATruncatedRecordIsRefusedAndThePlantKeepsItsData)
{
    const plantObject original = samplePlant();
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    plantObject().writePlant(out);
    const std::vector<uint8_t>& whole = out.bytes();
    for (size_t cut : {size_t(0), size_t(3), size_t(20), whole.size() - 1}) {
        memoryBufferIOStream in(std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
        plantObject plant = original;
        EXPECT_THROW(plant.readPlant(in), baseIOStream::exception) << cut;
        EXPECT_TRUE(plant == original) << cut;
    }
    // A text length past the record's end.
    ByteBuilder b;
    b.i32(1 << 30).u8(0);
    memoryBufferIOStream in(b.get());
    plantObject plant = original;
    EXPECT_THROW(plant.readPlant(in), baseIOStream::exception);
    EXPECT_TRUE(plant == original);
}

TEST(PlantData, GrowthIsLinearFromTheStartingAgeToMaturity)
{
    plantObject plant;
    plant.setMatureHeight(120);
    plant.setMatureAge(60);
    plant.setStartAge(12);
    struct Case {
        float age;
        double height;
    };
    for (const Case c : {Case{0, 24}, Case{12, 24}, Case{30, 60}, Case{60, 120}, Case{200, 120}}) {
        EXPECT_DOUBLE_EQ(plant.heightAtAge(c.age), c.height) << c.age;
    }
    plant.setMatureAge(0);
    for (float age : {0.0f, 12.0f, 200.0f}) {
        EXPECT_DOUBLE_EQ(plant.heightAtAge(age), 120) << age;
    }
}

TEST(PlantData, BitsOutsideTheirSetReadClearAndAreNotSet)
{
    plantObject plant;
    plant.setFlowerColor(6, true);
    EXPECT_FALSE(plant.hasFlowerColor(6));
    EXPECT_EQ(plant.getFlowerColor(), 0);
    plant.setFlowerColor(-1, true);
    EXPECT_EQ(plant.getFlowerColor(), 0);
    plant.setFlowerColor(5, true);
    EXPECT_TRUE(plant.hasFlowerColor(5));
    EXPECT_EQ(plant.getFlowerColor(), 1 << 5);
}

TEST(PlantScheduleTexts, ColumnsGiveThePlantsTexts)
{
    UnitSystemGuard imperial(false);
    plantObject plant;
    plant.setCommonName("Red Maple");
    plant.setZoneRange(9, 3);
    plant.setMatureAge(1);
    plant.setStartAge(24);
    plant.setHeightRange(9, 2);
    EXPECT_EQ(plant.getColumnText(60), std::optional<std::string>("Red Maple"));
    EXPECT_EQ(plant.getColumnText(78), std::optional<std::string>("3 - 9"));
    EXPECT_EQ(plant.getColumnText(76), std::optional<std::string>("1 Month"));
    EXPECT_EQ(plant.getColumnText(77), std::optional<std::string>("24 Months"));
    EXPECT_EQ(plant.getColumnText(73), std::optional<std::string>("")) << "a class out of range";
    EXPECT_EQ(plant.getColumnText(74), std::optional<std::string>("24\"-48\""));
    // No type bit: an empty text, not the absence of one.
    EXPECT_EQ(plant.getColumnText(64), std::optional<std::string>(""));
    EXPECT_FALSE(plant.getColumnText(59).has_value());
    EXPECT_FALSE(plant.getColumnText(80).has_value());
    EXPECT_EQ(plantObject::zoneRangeText(5, 5), "5");
    EXPECT_EQ(plantObject::ageText(0), "0 Months");
    EXPECT_EQ(plantObject::heightRangeName(7), "");
    EXPECT_EQ(plantObject::heightRangeName(-1), "");
    EXPECT_EQ(plantObject::heightRangeName(0), "0\"-12\"");
    EXPECT_EQ(plantObject::heightRangeName(6), "24'+");
    EXPECT_EQ(plantObject::attributeName(plantObject::kPlantType, 6), "");
    EXPECT_EQ(plantObject::attributeName(plantObject::kPlantSpecial, 5), "Attracts Birds & Butterflies");
}

TEST(PlantScheduleTexts, SetBitsAreNamedInAlphabeticalOrder)
{
    plantObject plant;
    plant.setPlantSubType(9, true);
    plant.setPlantSubType(3, true);
    plant.setPlantSubType(0, true);
    EXPECT_EQ(plant.getColumnText(65), std::optional<std::string>("Aquatic, Climber, Turf"));
    plant.setFlowerColor(5, true);
    plant.setFlowerColor(1, true);
    EXPECT_EQ(plant.getColumnText(67), std::optional<std::string>("Green, Yellow/Gold"));
}

TEST(PlantSymbol, CopiesAndTheStoredFormKeepThePlantData)
{
    plantSymbol plant(nullptr);
    plant.setScientificName("Acer rubrum");
    plant.setMatureHeight(600);
    plant.setZoneRange(3, 9);
    plant.setSymbolName("Maple");
    plant.setDimension(2, 100);
    std::unique_ptr<lobject> duplicate(plant.clone());
    std::unique_ptr<baseSymbol> cloned(plant.clone(true, nullptr));
    for (const lobject* copy : {static_cast<const lobject*>(duplicate.get()), static_cast<const lobject*>(cloned.get())}) {
        const auto* asPlant = dynamic_cast<const plantSymbol*>(copy);
        ASSERT_NE(asPlant, nullptr);
        EXPECT_TRUE(static_cast<const plantObject&>(*asPlant) == static_cast<const plantObject&>(plant));
        EXPECT_EQ(asPlant->getSymbolName(), "Maple");
    }
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    plant.writeObject(out);
    memoryBufferIOStream in(out.bytes());
    std::unique_ptr<plantSymbol> read(readTypedObject<plantSymbol>(in));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(static_cast<const plantObject&>(*read) == static_cast<const plantObject&>(plant));
    EXPECT_EQ(read->getSymbolName(), "Maple");
    EXPECT_DOUBLE_EQ(read->getDimension(2), plant.getDimension(2));
    EXPECT_EQ(read->getTypeNameStringId(), 6121);
    EXPECT_EQ(read->getPlantOwner(), read.get());
}

TEST(PlantSymbol, TheFactoryMakesOneForType121)
{
    std::unique_ptr<lobject> made(createObject(121, nullptr));
    const auto* plant = dynamic_cast<const plantSymbol*>(made.get());
    ASSERT_NE(plant, nullptr);
    EXPECT_TRUE(static_cast<const plantObject&>(*plant) == plantObject());
    EXPECT_EQ(plant->which(), 121);
}

// A plant symbol of an old library is read from the record file's current
// record, for the file's document, with its plant data, remembering its
// library element; another object's record is refused and left.
TEST(PlantSymbol, ALibraryRecordReadsItselfFromTheRecord)
{
    UnitSystemGuard imperial(false);
    const std::filesystem::path folder = testing_support::makeTempFolder("plant-symbol-records");
    // The symbol of a library element stores that it has one.
    libSymbolElement element(nullptr);
    Document source;
    plantSymbol written(&source);
    written.setLibraryElement(&element);
    written.setScientificName("Acer rubrum");
    written.setMatureHeight(600);
    written.setZoneRange(3, 9);
    written.setSymbolName("Maple");
    const std::vector<uint8_t> bytes = symbol_test::objectRecordBytes(written, folder);
    ASSERT_GE(bytes.size(), 4u);
    ASSERT_EQ(int16_t(bytes[2] | (bytes[3] << 8)), plantSymbol::kType);

    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    int16_t length = 0;
    {
        pictIO in;
        ASSERT_GE(in.open(symbol_test::writeRecordFile(folder, "plant.pl1", bytes), 0), 0);
        in.setVersion(kVersionNewest);
        in.setDocument(&document);
        ASSERT_NE(in.readRecord(length, false), nullptr);
        const plantSymbol read(in, &element);
        EXPECT_TRUE(static_cast<const plantObject&>(read) == static_cast<const plantObject&>(written));
        EXPECT_EQ(read.getSymbolName(), "Maple");
        EXPECT_EQ(read.getLibraryElement(), &element);
        EXPECT_EQ(read.getDocument(), &document);
        in.close();
    }
    {
        ByteBuilder other;
        other.i16(7).i16(57).u8(1).u8(2).u8(3);
        pictIO in;
        ASSERT_GE(in.open(symbol_test::writeRecordFile(folder, "other.pl1", other.data), 0), 0);
        in.setVersion(kVersionNewest);
        ASSERT_NE(in.readRecord(length, false), nullptr);
        int code = 0;
        try {
            const plantSymbol refused(in, &element);
        } catch (const baseIOStream::exception& error) {
            code = error.getCode();
        }
        EXPECT_EQ(code, baseIOStream::kBadData);
        const uint8_t* next = in.readRecord(length, false);
        ASSERT_NE(next, nullptr) << "the record is left for the next reader";
        EXPECT_EQ(int16_t(next[2] | (next[3] << 8)), 57);
        in.close();
    }
}

TEST(PlantScheduleTexts, AScheduleAsksByItsColumnCodes)
{
    plantSymbol plant(nullptr);
    plant.setCommonName("Red Maple");
    plant.setScientificName("Acer rubrum");
    schedule table(nullptr, nullptr);
    table.setColumnCodes({61, 59, 60});
    EXPECT_EQ(plant.getLabelText(table, 0), std::optional<std::string>("Acer rubrum"));
    EXPECT_FALSE(plant.getLabelText(table, 1).has_value()) << "not a plant column";
    EXPECT_EQ(plant.getLabelText(table, 2), std::optional<std::string>("Red Maple"));
    EXPECT_FALSE(plant.getLabelText(table, 3).has_value()) << "a column the schedule lacks";
}
