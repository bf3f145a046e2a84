// The per-plan defaults: their start values in each unit system, the display
// options, and the creator stamp and options of every file version.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "StreamTestSupport.h"

namespace {

using testing_support::ByteBuilder;
using testing_support::VariableGuard;

// One row per unit system. systemOption is the display option switched on for that system alone,
// and lengthUnit scales the shared default lengths: 24 * 1.0 = 24 without metric, 24 * 2.5 = 60
// with it.
struct UnitCase {
    bool metric;
    int systemOption;
    int16_t dimensionLength;
    uint8_t legacyPlanByte1;
    double lengthUnit;
    int16_t openingSetting;
};

const UnitCase kUnitCases[] = {{false, 2, 80, 56, 1.0, 32}, {true, 32, 125, 87, 2.5, 50}};

// Walks the options upwards, so the result is sorted and can be compared directly with a sorted
// list of expected numbers.
std::vector<int> setOptions(const genPlanInfo& info)
{
    std::vector<int> options;
    for (int n = 0; n < genPlanInfo::kDisplayOptionCount; ++n) {
        if (info.hasDisplayOption(n)) {
            options.push_back(n);
        }
    }
    return options;
}

TEST(PlanDefaults, StartValuesFollowTheUnitSystemInForce)
{
    // Building a genPlanInfo also writes gPickDistance, as a check below shows, so the guard is
    // taken before the first one is built.
    VariableGuard<double> pickDistance(gPickDistance);
    for (const UnitCase& c : kUnitCases) {
        // The unit system has to be in force before the document and its defaults are built, since
        // the constructor picks the start values from it.
        UnitSystemGuard units(c.metric);
        Document document;
        const genPlanInfo info(&document);
        std::vector<int> expected{4, 5, 8, 9, 10, 13, 14, 22, 23, 29, 42, 46, 62, 63, 64, 83, c.systemOption};
        // The system's own option was appended last: 2 belongs at the front and 32 between 29 and
        // 42, while setOptions answers in ascending order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(setOptions(info), expected) << c.metric;
        EXPECT_EQ(info.getBuildFlags(), 0x02) << c.metric;
        EXPECT_EQ(info.getCreatorProduct(), 259);
        EXPECT_EQ(info.getCreatorVersion(), 9);
        EXPECT_EQ(info.getLightLevels(), (std::array<uint8_t, 3>{63, 72, 37}));
        EXPECT_EQ(info.getTailBytes(), (std::array<uint8_t, 3>{1, 0, 0}));
        EXPECT_EQ(info.getDimensionLength(), c.dimensionLength) << c.metric;
        EXPECT_EQ(info.getLegacyPlanByte1(), c.legacyPlanByte1) << c.metric;
        EXPECT_EQ(info.getLegacyPlanByte2(), 7);
        EXPECT_EQ(info.getOpeningSetting(), c.openingSetting) << c.metric;
        // In metric this is 5.5 * 2.5 = 13.75; the constructor stores it in the object and in the
        // global alike.
        EXPECT_DOUBLE_EQ(info.getPickDistance(), 5.5 * c.lengthUnit) << c.metric;
        EXPECT_DOUBLE_EQ(gPickDistance, 5.5 * c.lengthUnit) << "the program-wide value follows";
        EXPECT_DOUBLE_EQ(info.getArrowScrollDistance(), 12 * c.lengthUnit) << c.metric;
        EXPECT_DOUBLE_EQ(info.getDefaultLengthB(), 24 * c.lengthUnit) << c.metric;
        EXPECT_DOUBLE_EQ(info.getDefaultLengthC(), 192 * c.lengthUnit) << c.metric;
        EXPECT_EQ(info.getCountSetting(), 1);
        EXPECT_EQ(info.getAutoDimensionRoomArea(), 10);
        EXPECT_EQ(info.getWallResizeAbout(), 1);
        EXPECT_EQ(info.getNominalWallThicknesses(),
                  (std::array<int16_t, 8>{32, 64, 96, 128, 50, 100, 150, 200}));
        EXPECT_TRUE(const_cast<genPlanInfo&>(info).getUserInfo().name.empty());
        // Kinds 0, 29 and 42 lie inside the table of 43, while 43 and -1 lie outside it. Asking
        // for a kind outside answers kNoMaterial, unlike the display options, which throw.
        for (const int kind : {0, 29, 42, 43, -1}) {
            EXPECT_EQ(info.getDefaultMaterialNumber(kind), genPlanInfo::kNoMaterial) << kind;
        }
    }
}

TEST(PlanDefaults, OptionsOutsideTheTableThrow)
{
    genPlanInfo info(nullptr);
    // Four words of 32 bits hold options 0 to 127, so 128 is the first number refused, for setting
    // and for asking alike.
    for (const int n : {128, 200, -1}) {
        EXPECT_THROW(info.setDisplayOption(n, true), std::out_of_range) << n;
        EXPECT_THROW((void)info.hasDisplayOption(n), std::out_of_range) << n;
    }
    info.setDisplayOption(127, true);
    EXPECT_TRUE(info.hasDisplayOption(127));
}

TEST(PlanDefaults, OptionWordsPutOptionNInBitNMod32OfWordNDiv32)
{
    genPlanInfo info(nullptr);
    // Word 1 with bit 31 set is option 32 + 31 = 63, and word 3 with bit 4 set is option 96 + 4 =
    // 100.
    info.setDisplayOptions({0x1u, 0x80000000u, 0x0u, 0x10u});
    EXPECT_EQ(setOptions(info), (std::vector<int>{0, 63, 100}));
    EXPECT_EQ(info.getDisplayOptions(), (std::array<uint32_t, 4>{0x1u, 0x80000000u, 0x0u, 0x10u}));
}

TEST(PlanDefaults, SwitchingToMetricTwiceChangesOnlyOnce)
{
    UnitSystemGuard units(false);
    // The answer tells whether the system changed, not which one is in force: the repeated call
    // answers false, and going back to non-metric answers true.
    EXPECT_TRUE(setMetricUnits(true));
    EXPECT_FALSE(setMetricUnits(true));
    EXPECT_TRUE(setMetricUnits(false));
}

// A stored header block: saver, notice (from 1360), product, version and the
// 16 option bytes.
ByteBuilder headerBlock(int32_t version, int16_t product, const std::array<uint8_t, 16>& optionBytes)
{
    ByteBuilder bytes;
    // Streams before 1066 carry no saver text; the reader then supplies "Pre Version 10" itself.
    if (version >= 1066) {
        bytes.str("Saver 12");
    }
    if (version >= 1360) {
        bytes.str("(c) notice");
    }
    // The creator version is 11 here because a new genPlanInfo already holds 9; a reader that
    // skipped the field would be noticed.
    bytes.i16(product).i16(11);
    for (const uint8_t byte : optionBytes) {
        bytes.u8(byte);
    }
    return bytes;
}

struct SaverCase {
    int32_t version;
    const char* savedBy;
};

TEST(PlanDefaults, EachVersionReadsItsSaverAndStamp)
{
    // 1065 and 1066 lie on either side of the version that brought the saver, 1359 is the last
    // without the notice, and 1537 carries both texts.
    for (const SaverCase c : {SaverCase{1065, "Pre Version 10"}, SaverCase{1066, "Saver 12"},
                              SaverCase{1359, "Saver 12"}, SaverCase{1537, "Saver 12"}}) {
        UnitSystemGuard units(false);
        std::vector<uint8_t> bytes = headerBlock(c.version, 0x12, {}).get();
        Dyn_BuffIOStream in(bytes, c.version, baseIOStream::kAccessRead);
        genPlanInfo info(nullptr);
        info.readCreatorAndOptions(in);
        // Nothing may be left over: a text expected at the wrong version would shift all the
        // fields after it.
        EXPECT_EQ(in.remaining(), 0u) << c.version;
        EXPECT_EQ(info.getSavedBy(), c.savedBy) << c.version;
        EXPECT_EQ(info.getCreatorProduct(), 0x12) << c.version;
        EXPECT_EQ(info.getCreatorVersion(), 11) << c.version;
    }
}

TEST(PlanDefaults, TheHeaderRoundTripsAtTheCurrentVersion)
{
    UnitSystemGuard units(false);
    genPlanInfo written(nullptr);
    written.setDisplayOptions({0x00F0F0F0u, 0x0u, 0x12345678u, 0x0u});
    // This product differs from the 259 a new object starts with, so the check after writing shows
    // that the writer replaces it in the object itself, not just in the stream.
    written.setCreatorProduct(7);
    std::vector<uint8_t> bytes;
    Dyn_BuffIOStream out(bytes, 1537, baseIOStream::kAccessReadWrite);
    written.writeCreatorAndOptions(out);
    EXPECT_EQ(written.getCreatorProduct(), 259) << "the writer stamps this program";

    Dyn_BuffIOStream in(bytes, 1537, baseIOStream::kAccessRead);
    genPlanInfo read(nullptr);
    read.readCreatorAndOptions(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(read.getCreatorProduct(), 259);
    EXPECT_EQ(read.getCreatorVersion(), 9);
    // A product of this family has its old options brought up to date.
    genPlanInfo fixed(nullptr);
    // Reading repairs the options as well, so the ones read are compared with a repaired copy of
    // the written ones, not with the written ones as they stand. The product is set before the
    // repair because the repair depends on it.
    fixed.setDisplayOptions(written.getDisplayOptions());
    fixed.setCreatorProduct(259);
    fixed.fixDisplayOptions(1537);
    EXPECT_EQ(read.getDisplayOptions(), fixed.getDisplayOptions());
}

TEST(PlanDefaults, ReadingSwitchesTheUnitSystemToTheDocuments)
{
    for (const bool metric : {false, true}) {
        // Starts in the opposite system, so that reading has to switch it in both rounds.
        UnitSystemGuard units(!metric);
        std::array<uint8_t, 16> options{};
        // Byte 4 opens the second option word, so its lowest bit is option 4 * 8 = 32, the one a
        // metric plan has set.
        options[4] = metric ? 0x01 : 0x00;
        std::vector<uint8_t> bytes = headerBlock(1537, 0x12, options).get();
        Dyn_BuffIOStream in(bytes, 1537, baseIOStream::kAccessRead);
        genPlanInfo info(nullptr);
        info.readCreatorAndOptions(in);
        EXPECT_EQ(gUseMetric != 0, metric);
    }
}

// The options from 42 to 45 set before the repair, and the single one that must be left after it.
struct ChoiceCase {
    std::vector<int> set;
    int kept;
};

TEST(PlanDefaults, MetricDocumentsKeepOneOfTheOptions42To45)
{
    VariableGuard<double> pickDistance(gPickDistance);
    // 43 wins over 44, and 44 over 45. 42 is the fallback: it is chosen when none is set, and it
    // gives way to 45 when both are.
    const ChoiceCase cases[] = {{{43, 44}, 43}, {{44, 45}, 44}, {{45}, 45}, {{}, 42}, {{42, 45}, 45}};
    for (const ChoiceCase& c : cases) {
        UnitSystemGuard units(true);
        genPlanInfo info(nullptr);
        // A new object already has 42 set, so all four are cleared before the case's own choice is
        // made.
        for (const int option : {42, 43, 44, 45}) {
            info.setDisplayOption(option, false);
        }
        for (const int option : c.set) {
            info.setDisplayOption(option, true);
        }
        // The choice among the four is made for metric documents, so this option must be on before
        // the repair runs.
        info.setDisplayOption(genPlanInfo::kOptionMetric, true);
        info.setCreatorProduct(0x12);
        info.fixDisplayOptions(1537);
        for (const int option : {42, 43, 44, 45}) {
            EXPECT_EQ(info.hasDisplayOption(option), option == c.kept) << c.kept << " option " << option;
        }
    }
}

// What must hold for option 83 and for the group 84 to 87 once options stored at this version are
// repaired.
struct FixCase {
    int32_t version;
    bool option83;
    bool options84To87;
};

TEST(PlanDefaults, OldVersionsSetOption83AndClear84To87)
{
    // The versions come in pairs around two limits: 1354 is the last at which 83 is switched on,
    // and 1369 the last at which 84 to 87 are cleared.
    for (const FixCase c : {FixCase{1354, true, false}, FixCase{1355, false, false}, FixCase{1369, false, false},
                            FixCase{1370, false, true}}) {
        UnitSystemGuard units(false);
        genPlanInfo info(nullptr);
        // Bits 20 to 23 of word 2 are options 64 + 20 = 84 to 87. Option 83 would be bit 19 and
        // starts clear, so only the repair can set it.
        info.setDisplayOptions({0, 0, 0x00F00000u, 0});
        info.setCreatorProduct(0x12);
        info.fixDisplayOptions(c.version);
        EXPECT_EQ(info.hasDisplayOption(83), c.option83) << c.version;
        for (const int option : {84, 85, 86, 87}) {
            EXPECT_EQ(info.hasDisplayOption(option), c.options84To87) << c.version << " " << option;
        }
    }
}

TEST(PlanDefaults, FilesOfThisFamilyGetTheirOptionsRepaired)
{
    UnitSystemGuard units(false);
    genPlanInfo info(nullptr);
    // Options 4 and 6 start clear and 5, 7, 10, 12, 17, 19 and 31 start set, each the opposite of
    // what the repair must leave.
    info.setDisplayOptions({0xFFFFFFFFu & ~(1u << 4) & ~(1u << 6), 0, 0, 0});
    info.setDisplayOption(11, false);
    info.setDisplayOption(0, true);
    // This is the product the writer stamps; the repairs checked below are those for files of that
    // family.
    info.setCreatorProduct(259);
    info.fixDisplayOptions(800);
    // Option 0 moved to 16, 18 set; the always-set and always-cleared groups.
    EXPECT_FALSE(info.hasDisplayOption(0));
    EXPECT_TRUE(info.hasDisplayOption(16));
    EXPECT_TRUE(info.hasDisplayOption(18));
    for (const int option : {4, 6, 8, 9, 13, 14, 81}) {
        EXPECT_TRUE(info.hasDisplayOption(option)) << option;
    }
    for (const int option : {5, 7, 10, 12, 17, 51, 47, 50, 79, 19, 31}) {
        EXPECT_FALSE(info.hasDisplayOption(option)) << option;
    }
}

TEST(PlanDefaults, ATruncatedHeaderIsRefused)
{
    UnitSystemGuard units(false);
    ByteBuilder bytes;
    // Ten option bytes follow the stamp where sixteen are needed, so the stream ends inside the
    // options.
    bytes.str("Saver").str("notice").i16(259).i16(9).zeros(10);
    std::vector<uint8_t> data = bytes.get();
    Dyn_BuffIOStream in(data, 1537, baseIOStream::kAccessRead);
    genPlanInfo info(nullptr);
    EXPECT_EQ(stream_test::errorCodeOf([&] { info.readCreatorAndOptions(in); }), baseIOStream::kReadPastEnd);
}

} // namespace

namespace {

// Numbers 100 + kind for every stored kind.
ByteBuilder materialNumbers(int count)
{
    ByteBuilder bytes;
    for (int i = 0; i < count; ++i) {
        // Each kind gets a number of its own, so a number found later names the slot it came from:
        // 131 was stored for kind 31.
        bytes.i16(100 + i);
    }
    return bytes;
}

std::array<int16_t, genPlanInfo::kDefaultMaterialCount> tableOf(const genPlanInfo& info)
{
    std::array<int16_t, genPlanInfo::kDefaultMaterialCount> table{};
    for (int k = 0; k < genPlanInfo::kDefaultMaterialCount; ++k) {
        table[static_cast<size_t>(k)] = info.getDefaultMaterialNumber(k);
    }
    return table;
}

TEST(DefaultMaterialNumbers, RoundTripAtTheCurrentVersionWithTheUnnamedKindsUnset)
{
    genPlanInfo written(nullptr);
    for (int k = 0; k < genPlanInfo::kDefaultMaterialCount; ++k) {
        // Tripling keeps the numbers distinct and gives kind 0 the number 0, which is a real
        // material number and not kNoMaterial.
        written.setDefaultMaterialNumber(k, static_cast<int16_t>(k * 3));
    }
    std::vector<uint8_t> bytes;
    Dyn_BuffIOStream out(bytes, 1537, baseIOStream::kAccessReadWrite);
    written.writeDefaultMaterialNumbers(out);
    // 43 kinds of two bytes each make 86, so no count stands in front of the table at this
    // version, and the unnamed kinds still take up their places.
    EXPECT_EQ(bytes.size(), 86u);

    Dyn_BuffIOStream in(bytes, 1537, baseIOStream::kAccessRead);
    genPlanInfo read(nullptr);
    EXPECT_FALSE(read.areDefaultMaterialsRead());
    read.readDefaultMaterialNumbers(in);
    EXPECT_TRUE(read.areDefaultMaterialsRead());
    EXPECT_EQ(in.remaining(), 0u);
    for (int k = 0; k < genPlanInfo::kDefaultMaterialCount; ++k) {
        // These three were set to 87, 90 and 99 before writing, yet they come back unset.
        const bool unnamed = k == 29 || k == 30 || k == 33;
        EXPECT_EQ(read.getDefaultMaterialNumber(k), unnamed ? -1 : k * 3) << k;
    }
}

// counted says whether a 16-bit count stands before the values; stored is how many values follow.
struct TableCase {
    int32_t version;
    bool counted;
    int stored;
};

TEST(DefaultMaterialNumbers, OldTablesStoreACountOrFortyEightValues)
{
    // From 300 on the table states its length; at 299 it has 48 values and no count. Lengths of
    // 45, 48 and 50 exceed the 43 kinds kept in memory.
    const TableCase cases[] = {{1533, true, 45}, {1533, true, 43}, {300, true, 50}, {299, false, 48}};
    for (const TableCase& c : cases) {
        ByteBuilder bytes;
        if (c.counted) {
            bytes.i16(c.stored);
        }
        bytes.append(materialNumbers(c.stored));
        std::vector<uint8_t> data = bytes.get();
        Dyn_BuffIOStream in(data, c.version, baseIOStream::kAccessRead);
        genPlanInfo info(nullptr);
        info.readDefaultMaterialNumbers(in);
        // Surplus values must still be consumed: of 50 stored, the last 7 have no kind, and
        // leaving them unread would misplace whatever follows the table.
        EXPECT_EQ(in.remaining(), 0u) << c.version << " " << c.stored;
        // A kind no version rule touches keeps its stored number.
        EXPECT_EQ(info.getDefaultMaterialNumber(10), 110) << c.version;
        // The stream holds 129 for this kind, but it is dropped on reading.
        EXPECT_EQ(info.getDefaultMaterialNumber(29), -1) << c.version;
    }
}

struct FillCase {
    int32_t version;
    int kind;
    // For example, 107 for kind 34 at version 491 means it was copied from kind 7, while 134 at
    // 492 is its own stored number. The 4 expected for kind 31 at 225 is a fixed number, since
    // stored ones start at 100.
    int16_t expected;
};

// Most rules are tried at the last version they apply to and at the next one. Those for kinds 4
// and 32 also have a lower end: kind 4 takes the number of kind 3 at 666 but keeps its own at 187,
// and kind 32 that of kind 0 at 400 but not at 233.
TEST(DefaultMaterialNumbers, KindsAddedLaterTakeTheNumberOfAnOlderKind)
{
    // Stored numbers are 100 + kind; a filled kind shows its source kind.
    const FillCase cases[] = {{225, 31, 4},    {226, 31, 131},  {491, 34, 107}, {491, 35, 114}, {492, 34, 134},
                              {638, 36, 105},  {639, 36, 136},  {666, 4, 103},  {667, 4, 104},  {187, 4, 104},
                              {400, 32, 100},  {233, 32, 132},  {401, 32, 132}, {808, 37, 134}, {809, 37, 137},
                              {810, 38, 122},  {811, 38, 138},  {1073, 39, 103}, {1074, 39, 139}, {1100, 41, 117},
                              {1101, 41, 141}, {1338, 42, 108}, {1339, 42, 142}};
    for (const FillCase& c : cases) {
        ByteBuilder bytes;
        // The stream must have the layout of its version: a count and 43 values from 300 on, 48
        // bare values before.
        if (c.version >= 300) {
            bytes.i16(43);
        }
        bytes.append(materialNumbers(c.version >= 300 ? 43 : 48));
        std::vector<uint8_t> data = bytes.get();
        Dyn_BuffIOStream in(data, c.version, baseIOStream::kAccessRead);
        genPlanInfo info(nullptr);
        info.readDefaultMaterialNumbers(in);
        EXPECT_EQ(info.getDefaultMaterialNumber(c.kind), c.expected) << c.version << " kind " << c.kind;
    }
}

TEST(DefaultMaterialNumbers, DamagedCountsAreRefusedBeforeAnythingChanges)
{
    // One count is negative, and the other asks for 60000 bytes where 86 follow.
    for (const int16_t count : {int16_t(-1), int16_t(30000)}) {
        ByteBuilder bytes;
        bytes.i16(count).append(materialNumbers(43));
        std::vector<uint8_t> data = bytes.get();
        Dyn_BuffIOStream in(data, 1200, baseIOStream::kAccessRead);
        genPlanInfo info(nullptr);
        // A number set beforehand shows whether the failed read touched the table.
        info.setDefaultMaterialNumber(10, 7);
        EXPECT_EQ(stream_test::errorCodeOf([&] { info.readDefaultMaterialNumbers(in); }), baseIOStream::kBadData)
            << count;
        EXPECT_EQ(info.getDefaultMaterialNumber(10), 7) << count;
        // The flag must stay false after a refused read, so that the table does not pass for one
        // taken from a file.
        EXPECT_FALSE(info.areDefaultMaterialsRead());
    }
    EXPECT_EQ(tableOf(genPlanInfo(nullptr))[0], genPlanInfo::kNoMaterial);
}

} // namespace

namespace {

matDesc material(const std::string& name, const std::string& texture = {})
{
    matDesc m;
    m.setName(name);
    m.setTexture(texture, false);
    return m;
}

// number is the one addMaterial must answer, and countAfter the length of the list afterwards; it
// grows only when the material was new.
struct AddCase {
    matDesc added;
    int16_t number;
    int32_t countAfter;
};

TEST(PlanMaterials, AddingAnEqualMaterialAnswersTheExistingNumber)
{
    genPlanInfo info(nullptr);
    ASSERT_EQ(info.addMaterial(material("Oak", "oak.jpg")), 0);
    ASSERT_EQ(info.addMaterial(material("Glass")), 1);
    // The rows share one list and build on each other, so their order matters: the second Oak
    // becomes number 2 and Brick therefore 3. That Oak is new because its texture differs,
    // although its name does not.
    const AddCase cases[] = {{material("Oak", "oak.jpg"), 0, 2},
                             {material("Glass"), 1, 2},
                             {material("Oak", "other.jpg"), 2, 3},
                             {material("Brick"), 3, 4}};
    for (const AddCase& c : cases) {
        EXPECT_EQ(info.addMaterial(c.added), c.number) << c.added.getName();
        EXPECT_EQ(info.getMaterialCount(), c.countAfter) << c.added.getName();
        ASSERT_NE(info.getMatDesc(c.number), nullptr);
        // The caller's material can go away after the call without harm to the list.
        EXPECT_NE(info.getMatDesc(c.number), &c.added) << "the list keeps a copy";
    }
    // A vacant entry is never matched again.
    info.getMatDesc(1)->setVacant(true);
    // Glass was number 1, but that entry is now vacant: it is neither matched nor used again, and
    // the new one goes to the end as 4.
    EXPECT_EQ(info.addMaterial(material("Glass")), 4);
    EXPECT_EQ(info.getMatDesc(genPlanInfo::kNoMaterial), nullptr);
}

} // namespace
