// The electrical items of old designs' floor files: records of their own
// after the floor's other records, read when the design is opened, kept
// through a save, and damaged ones refused with the rest of the plan kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ByteBuilder.h"
#include "common/ElectricalFloor.h"
#include "common/LegacyFloorFiles.h"
#include "common/OldElectricalBytes.h"
#include "common/OldSymbolBytes.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "electrical/LegacyElectricalLists.h"
#include "materials/matDesc.h"
#include "model/privilegedObject.h"
#include "symbols/baseSymbol.h"
#include "foundation/Units.h"
#include "view3d/plight.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ByteBuilder;
using testing_support::OldElectricalFields;
using testing_support::ReportWatch;

constexpr int16_t kItemRecord = 21;
constexpr int kDamagedRecord = 272030113;
constexpr int kUnexpectedRecord = 272004606;
constexpr int kUnreadableSymbol = 272004603;
constexpr int kUnchainedItem = 272004607;
constexpr int kObjectsLeftOut = 272011607;
constexpr int16_t kPictureRecord = 98;

// What a test expects of one item after the design opened.
struct ExpectedItem {
    int32_t number;
    int32_t kind;
    Location2 at;
    int32_t height;
    int32_t lights;
    // The numbers of the items its wires lead to.
    std::vector<int32_t> wiredTo;
};

// The outlet, the switch and the ceiling light of the small old plan: its
// fields for the record and what the item holds once read.
struct OldItem {
    OldElectricalFields fields;
    int16_t height;
    ExpectedItem expected;
};

// An item of a kind and number at a place and height, opening a chain or
// joining the open one; its link not yet made a wire.
OldItem oldItemOf(int16_t kind, int32_t number, Location2 at, int16_t height, bool chainStart)
{
    OldItem item{{}, height, {number, kind, at, height, 0, {}}};
    item.fields.kind = kind;
    item.fields.number = number;
    item.fields.x = at.x;
    item.fields.y = at.y;
    item.fields.chainStart = chainStart;
    item.fields.linkConverted = false;
    return item;
}

// The outlet is a chain of its own; the switch's chain leads on to the
// light and back, which makes one wire between them. From 900 the light
// fixture holds a spot light of its own.
std::vector<OldItem> outletSwitchAndLight(int32_t version = 938)
{
    OldItem outlet = oldItemOf(1, 1, {30.0, 2.0}, 192, true);
    OldItem wallSwitch = oldItemOf(5, 2, {60.0, 10.0}, 768, true);
    wallSwitch.expected.wiredTo = {3};
    OldItem light = oldItemOf(10, 3, {120.0, 90.0}, 1536, false);
    if (version >= kVersionElectricalWide) {
        light.fields.lights = {testing_support::oldSpotLight(plight::kLightOn)};
        light.expected.lights = 1;
    }
    light.expected.wiredTo = {2};
    return {outlet, wallSwitch, light};
}

std::vector<uint8_t> itemRecordOf(const OldItem& item, int32_t version = 938)
{
    return testing_support::oldElectricalItem(version, item.height, 0, 0, {}, item.fields).get();
}

// A floor file of the version (938 unless told): the floor's header and its
// empty body, then the records given.
std::vector<uint8_t> floorFile(const std::vector<std::pair<int16_t, std::vector<uint8_t>>>& records,
                               int16_t version = 938)
{
    ByteBuilder file;
    file.append(testing_support::legacyFloorRecord(version, testing_support::emptyLegacyFloorBody(version)));
    for (const auto& [type, payload] : records) {
        testing_support::addLegacyRecord(file, type, payload);
    }
    return file.get();
}

struct OldElectricalDesign {
    UnitSystemGuard units{false};
    fs::path folder = testing_support::makeTempFolder("oldelectrical");
    Document document;

    // Writes the bytes as the design's first floor and opens it.
    bool open(const std::vector<uint8_t>& bytes)
    {
        testing_support::writeFile(folder / "house.pl1", std::string(bytes.begin(), bytes.end()));
        return document.open((folder / "house.pl1").string(), false);
    }
};

// The items of the document's first floor, by their numbers.
std::vector<const Electrical*> itemsOf(Document& document)
{
    std::vector<const Electrical*> items;
    if (plan* floor = document.getFloorPlan(1)) {
        items.assign(floor->getElectricals().begin(), floor->getElectricals().end());
    }
    std::sort(items.begin(), items.end(),
              [](const Electrical* a, const Electrical* b) { return a->getNumber() < b->getNumber(); });
    return items;
}

void expectItems(Document& document, const std::vector<ExpectedItem>& expected, bool withWires = false)
{
    const std::vector<const Electrical*> items = itemsOf(document);
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "item " << expected[i].number);
        const Electrical& item = *items[i];
        EXPECT_EQ(item.getNumber(), expected[i].number);
        EXPECT_EQ(item.getKind(), expected[i].kind);
        EXPECT_EQ(item.getStoredPosition(), expected[i].at);
        EXPECT_EQ(item.getHeight(), expected[i].height);
        ASSERT_EQ(item.lightCount(), expected[i].lights);
        EXPECT_EQ(item.getAttachedWall(), nullptr);
        if (withWires) {
            std::vector<Electrical*> wired;
            item.collectWiredItems(wired);
            std::vector<int32_t> numbers;
            for (const Electrical* other : wired) {
                numbers.push_back(other->getNumber());
            }
            EXPECT_EQ(numbers, expected[i].wiredTo);
        }
        if (expected[i].lights > 0) {
            const plight* light = item.getLightAt(0);
            EXPECT_EQ(light->getLightKind(), plight::kSpotLight);
            EXPECT_DOUBLE_EQ(light->getHeight(), 44.0);
            EXPECT_EQ(light->getColor(), rgbColor(200, 100, 50));
        }
    }
}

std::vector<ExpectedItem> expectedOf(const std::vector<OldItem>& items)
{
    std::vector<ExpectedItem> expected;
    for (const OldItem& item : items) {
        expected.push_back(item.expected);
    }
    return expected;
}

} // namespace

// A small old plan holding an outlet, a switch and a ceiling light opens
// with all three at their places, with their kinds, heights and the light's
// own light, and the switch wired to the light as their chain joined them;
// saved as a plan of today and reopened, it keeps them. From 693 the floor's
// picture follows the items.
TEST(LegacyElectricalRecords, AnOldPlansOutletSwitchAndCeilingLightOpenAndStayThroughASave)
{
    for (const int16_t version : {650, 938}) {
        SCOPED_TRACE(version);
        const std::vector<OldItem> items = outletSwitchAndLight(version);
        std::vector<std::pair<int16_t, std::vector<uint8_t>>> records;
        for (const OldItem& item : items) {
            records.emplace_back(kItemRecord, itemRecordOf(item, version));
        }
        const bool withPicture = version >= 693;
        if (withPicture) {
            records.emplace_back(kPictureRecord, testing_support::floorPictureRecord());
        }
        OldElectricalDesign f;
        ReportWatch watch(true);
        ASSERT_TRUE(f.open(floorFile(records, version)));
        expectItems(f.document, expectedOf(items), true);
        EXPECT_EQ(watch.countCode(kDamagedRecord), 0);
        EXPECT_EQ(watch.countCode(kUnexpectedRecord), 0) << "the picture after the items is no surprise";
        // The picture is met after the items and read: nothing is left out.
        EXPECT_EQ(watch.countCode(kObjectsLeftOut), 0) << "the picture after the items";
        EXPECT_EQ(watch.countCode(kUnchainedItem), 0);
        EXPECT_EQ(watch.count("314012225"), 0) << "the items were taken for unknown records";

        const std::string saved = (f.folder / "resaved.plan").string();
        ASSERT_EQ(f.document.saveToFile(saved, false), 0);
        Document reopened;
        ASSERT_TRUE(reopened.open(saved, false));
        expectItems(reopened, expectedOf(items), true);
    }
}

// A damaged or cut item record is refused with a message; the items before
// and after it are kept, and so is the floor. A record of another kind amid
// the items ends them with a message of its own.
TEST(LegacyElectricalRecords, ADamagedOrCutItemRecordIsRefusedAndTheRestKept)
{
    const std::vector<OldItem> items = outletSwitchAndLight();
    const std::vector<uint8_t> middle = itemRecordOf(items[1]);
    // The light's record with a light count no record can hold.
    std::vector<uint8_t> damaged = itemRecordOf(items[2]);
    const std::vector<uint8_t> lightBytes = testing_support::oldSpotLight(plight::kLightOn);
    const auto light = std::search(damaged.begin(), damaged.end(), lightBytes.begin(), lightBytes.end());
    ASSERT_NE(light, damaged.end());
    *(light - 1) = 0x7F;
    struct Case {
        const char* what;
        std::vector<uint8_t> middle;
    };
    std::vector<Case> cases = {{"a light count too large", damaged}};
    for (size_t cut = 0; cut < middle.size(); ++cut) {
        cases.push_back({"cut", std::vector<uint8_t>(middle.begin(), middle.begin() + long(cut))});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " " << c.middle.size());
        OldElectricalDesign f;
        ReportWatch watch(true);
        ASSERT_TRUE(f.open(floorFile({{kItemRecord, itemRecordOf(items[0])},
                                      {kItemRecord, c.middle},
                                      {kItemRecord, itemRecordOf(items[2])}})));
        expectItems(f.document, {items[0].expected, items[2].expected});
        EXPECT_GE(watch.countCode(kDamagedRecord), 1) << "the damage is not told";
    }

    OldElectricalDesign f;
    ReportWatch watch(true);
    ASSERT_TRUE(f.open(floorFile(
        {{kItemRecord, itemRecordOf(items[0])}, {6, {}}, {kItemRecord, itemRecordOf(items[2])}})));
    expectItems(f.document, {items[0].expected});
    EXPECT_EQ(watch.countCode(kUnexpectedRecord), 1);
}

// Any byte of an item record flipped, its header's among them: the design
// opens, and the item before it is kept as it was.
TEST(LegacyElectricalRecords, AnItemRecordWithAnyByteFlippedKeepsTheItemBeforeIt)
{
    const std::vector<OldItem> items = outletSwitchAndLight();
    const std::vector<uint8_t> before = floorFile({{kItemRecord, itemRecordOf(items[0])}});
    const std::vector<uint8_t> whole = floorFile({{kItemRecord, itemRecordOf(items[0])},
                                                  {kItemRecord, itemRecordOf(items[1])},
                                                  {kItemRecord, itemRecordOf(items[2])}});
    const size_t middleEnd = before.size() + 4 + itemRecordOf(items[1]).size();
    for (size_t at = before.size(); at < middleEnd; ++at) {
        SCOPED_TRACE(at);
        std::vector<uint8_t> flipped = whole;
        flipped[at] ^= 0xFF;
        OldElectricalDesign f;
        ReportWatch watch(true);
        ASSERT_TRUE(f.open(flipped));
        // The flipped item may still read, with another number.
        const std::vector<const Electrical*> read = itemsOf(f.document);
        const auto outlet = std::find_if(read.begin(), read.end(), [](const Electrical* item) {
            return item->getNumber() == 1 && item->getKind() == 1 && item->getHeight() == 192 &&
                   item->getStoredPosition() == Location2(30.0, 2.0);
        });
        EXPECT_NE(outlet, read.end()) << "the item before the damage was lost";
    }
}

// Files up to 342 keep an array of electrical symbols before the items,
// counted in a record of its own (type 0 before 300): it is stepped over
// and the items after it read; an array missing its symbols is told. A file
// of 343 has none, and its first record is an item.
TEST(LegacyElectricalRecords, TheOldSymbolArrayBeforeTheItemsIsSteppedOver)
{
    struct Case {
        int32_t version;
        int16_t symbols;  // the count the array's record gives
        int16_t written;  // the symbol records written
        bool item = true; // whether an item follows
    };
    for (const Case c : {Case{320, 1, 1}, Case{320, 2, 1}, Case{320, 2, 1, false}, Case{250, 1, 1}, Case{343, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.symbols << " " << c.written);
        OldElectricalDesign f;
        ByteBuilder file;
        file.append(testing_support::legacyFloorRecord(int16_t(c.version), {}));
        if (c.version < 300) {
            // The cabinet settings of these files follow the floor.
            ByteBuilder settings;
            settings.u8(10).u8(0).u8(2).zeros(27).i32(0);
            testing_support::addLegacyRecord(file, 268, settings.get());
        }
        if (c.version <= 342) {
            ByteBuilder count;
            count.i16(c.symbols);
            testing_support::addLegacyRecord(file, c.version < 300 ? 0 : 248, count.get());
            for (int16_t i = 0; i < c.written; ++i) {
                testing_support::addLegacyRecord(file, 114, testing_support::OldSymbol{c.version}.bytes());
            }
        }
        OldElectricalFields outlet;
        outlet.legacyType = 6;
        outlet.chainStart = true;
        if (c.item) {
            testing_support::addLegacyRecord(
                file, kItemRecord, testing_support::oldElectricalItem(c.version, 12, 0, 0, {}, outlet).get());
        }
        ReportWatch watch(true);
        ASSERT_TRUE(f.open(file.get()));
        const std::vector<const Electrical*> items = itemsOf(f.document);
        ASSERT_EQ(items.size(), c.item ? 1u : 0u);
        if (c.item) {
            EXPECT_EQ(items[0]->getStoredPosition(), Location2(30.0, 2.0));
        }
        EXPECT_EQ(watch.countCode(kUnreadableSymbol), c.symbols > c.written ? 1 : 0);
        EXPECT_EQ(watch.count("314012225"), 0) << "a record was taken for an unknown one";
    }
}

// An old item's symbol keeps none of the material descriptions its record
// carried: the materials of the plan are the ones that count.
TEST(LegacyElectricalRecords, AnOldItemsSymbolKeepsNoMaterialDescriptionsOfItsRecord)
{
    constexpr int32_t v = 1318;
    privilegedObject carrier;
    matDesc material;
    material.setName("Brass");
    material.setNumber(0);
    carrier.setPartMaterial(material);
    memoryBufferIOStream attributes;
    carrier.writePrivileged(attributes);
    testing_support::OldSymbol symbol{v};
    symbol.attributes = attributes.bytes();
    ByteBuilder list;
    list.i32(1).i16(0xABCD).i16(kItemRecord);
    list.append(testing_support::oldElectricalItem(v, 48, 0, 0, symbol.bytes()).get());
    ElectricalFloor f;
    memoryBufferIOStream stream(list.get());
    stream.setVersion(v);
    stream.setDocument(&f.document);
    stream.setCurrentPlan(f.floor);
    readLegacyElectricalList(stream, *f.floor);
    EXPECT_EQ(stream.tell(), list.get().size());
    ASSERT_EQ(f.floor->getElectricals().size(), 1u);
    const baseSymbol* read = f.floor->getElectricals().front()->getSymbol();
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->hasNoMaterials()) << read->getMaterialListSize() << " descriptions kept";
}
