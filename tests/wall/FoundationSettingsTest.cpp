// The document's foundation settings and pony wall defaults, and their
// stored layouts of every version.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/WallType.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "wall/foundation.h"
#include "wall/ponyWallDefaults.h"

namespace {

// The base takes the struct itself as its parameter, so the chained calls hand back a
// SettingsBytes&. That is why the result of zeros(4) can be passed straight to foundationSizes
// below.
struct SettingsBytes : testing_support::LittleEndianBytes<SettingsBytes> {};

// The clone checks pass an lobject here, so the copy is written through its base interface and its
// bytes must still match those of the concrete type.
template <class T>
std::vector<uint8_t> settingsBytes(T& object)
{
    memoryBufferIOStream out;
    object.write(out);
    return out.bytes();
}

// If read throws, used is left as it was. A call without it also leaves the count of an earlier
// call in the caller's variable.
template <class T>
void readSettings(T& object, const std::vector<uint8_t>& bytes, int32_t version, size_t* used = nullptr)
{
    memoryBufferIOStream in(bytes);
    // The version goes in before the read, since it decides which layout the object expects in the
    // same bytes.
    in.setVersion(version);
    object.read(in);
    if (used != nullptr) {
        *used = in.tell();
    }
}

// The nine sizes of a foundation record.
SettingsBytes& foundationSizes(SettingsBytes& b)
{
    // Nine 16-bit values, 18 bytes in all. No two are the same, so a field read from the wrong
    // place shows up in the checks: the first comes back as the wall thickness (100), the eighth
    // as the footing height (90) and the last as the wall type index (3).
    for (int value : {100, 300, 1, 200, 150, 1000, 1100, 90, 3}) {
        b.i16(value);
    }
    return b;
}

TEST(FoundationSettings, ANewObjectHoldsTheDefaultsOfItsUnitSystem)
{
    for (const bool metric : {false, true}) {
        // The guard must stand before the object, because the constructor picks its defaults by
        // the unit system in force at that moment.
        UnitSystemGuard units(metric);
        foundation settings;
        EXPECT_EQ(settings.getWallThickness(), metric ? 200 : 128);
        EXPECT_EQ(settings.getWallHeight(), metric ? 600 : 384);
        EXPECT_EQ(settings.getFootingWidth(), metric ? 400 : 256);
        EXPECT_EQ(settings.getPierWidth(), metric ? 300 : 192);
        EXPECT_EQ(settings.getPierDepth(), metric ? 2400 : 1536);
        EXPECT_EQ(settings.getFootingHeight(), metric ? 200 : 128);
        EXPECT_EQ(settings.getSlabThickness(), metric ? 100 : 64);
        EXPECT_EQ(settings.getSillAllowance(), metric ? 37 : 24);
        // In both systems this is the sum of the two values above it: 64 + 24 = 88 and 100 + 37 =
        // 137. Changing one default means looking at all three.
        EXPECT_EQ(settings.getReservedLength(), metric ? 137 : 88);
        EXPECT_EQ(settings.getFlags(), 2u);
        EXPECT_EQ(settings.getKind(), 0);
        // Only the first four places start at 2. A record too old to hold this array gives them 1
        // instead, as the layout test below shows.
        const std::vector<int> first{2, 2, 2, 2, 0, 0, 0, 0};
        for (uint32_t i = 0; i < 8; ++i) {
            EXPECT_EQ(settings.getFirstByte(i), first[i]);
            EXPECT_EQ(settings.getSecondByte(i), 4);
            EXPECT_EQ(settings.getHeight(i), metric ? 600 : 384);
        }
    }
}

TEST(FoundationSettings, TheNewestRecordIsSixtyBytesAndReadsBackEqual)
{
    UnitSystemGuard units(false);
    foundation settings;
    // Each value set here differs from its default, so a field that is not written or not read
    // back comes out as the default and fails the comparison. The sill allowance of 0 also shows
    // that a stored zero is kept and not taken for a missing value.
    settings.setKind(2);
    settings.setWallTypeIndex(3);
    settings.setFlags(10);
    settings.setFirstByte(5, 9);
    settings.setSecondByte(7, 1);
    settings.setHeight(3, 77);
    settings.setSillAllowance(0);
    settings.setReservedLength(5);
    const std::vector<uint8_t> bytes = settingsBytes(settings);
    // 18 bytes of sizes, 4 of flags, two arrays of 8, 2 for the slab thickness, 16 of heights and
    // 2 each for the sill allowance and reserved length: 18 + 4 + 16 + 2 + 16 + 4 = 60.
    EXPECT_EQ(bytes.size(), 60u);
    foundation back;
    size_t used = 0;
    readSettings(back, bytes, kVersionNewest, &used);
    EXPECT_EQ(used, 60u);
    EXPECT_EQ(settingsBytes(back), bytes);
    EXPECT_EQ(back.getKind(), 2);
    EXPECT_EQ(back.getHeight(3), 77);
    EXPECT_EQ(back.getSillAllowance(), 0);
    std::unique_ptr<lobject> copy(settings.clone());
    EXPECT_EQ(settingsBytes(*copy), bytes);
}

TEST(FoundationSettings, OlderLayoutsReadTheirOwnFields)
{
    UnitSystemGuard units(false);
    // 1205: the dropped word after the byte arrays.
    SettingsBytes old;
    // After the sizes come the flags, the two byte arrays, the dropped word (here -1) and the slab
    // thickness. If the reader failed to skip the -1, it would land in the slab thickness and
    // shift all that follows by two bytes.
    foundationSizes(old).u32(2).fill(8, 3).fill(8, 5).i16(-1).i16(50);
    for (int i = 0; i < 8; ++i) {
        // Rising heights tell the places apart: place 7 must come back as 10 + 7 = 17.
        old.i16(10 + i);
    }
    old.i16(30).i16(40);
    // The newest record's 60 bytes plus the 2 of the dropped word.
    EXPECT_EQ(old.size(), 62u);
    foundation read1205;
    size_t used = 0;
    readSettings(read1205, old.get(), kVersionFoundationSpareGone - 1, &used);
    EXPECT_EQ(used, 62u);
    EXPECT_EQ(read1205.getSlabThickness(), 50);
    EXPECT_EQ(read1205.getHeight(7), 17);
    EXPECT_EQ(read1205.getSillAllowance(), 30);
    EXPECT_EQ(read1205.getReservedLength(), 40);
    EXPECT_EQ(read1205.getFootingHeight(), 90);

    // 432 ends after the heights: the last two keep their defaults.
    SettingsBytes v432;
    foundationSizes(v432).u32(2).fill(8, 3).fill(8, 5).i16(-1).i16(50);
    for (int i = 0; i < 8; ++i) {
        v432.i16(10 + i);
    }
    foundation read432;
    // Reading exactly the whole record shows that no sill or reserved length is asked for. At 58
    // bytes there is nothing left to take them from, and a reader that tried would throw.
    readSettings(read432, v432.get(), kVersionFoundationSill - 1, &used);
    EXPECT_EQ(used, v432.size());
    // 24 and 88 are the defaults of the non-metric system, set when read432 was constructed under
    // the guard.
    EXPECT_EQ(read432.getSillAllowance(), 24);
    EXPECT_EQ(read432.getReservedLength(), 88);
    EXPECT_EQ(read432.getFlags(), 2u);

    // 161: the padding of old objects and only the sizes; the first array
    // of old files and the pier bit.
    SettingsBytes v161;
    foundationSizes(v161.zeros(4));
    foundation read161;
    readSettings(read161, v161.get(), kVersionFoundationSettings - 1, &used);
    // 4 bytes of padding and 18 of sizes.
    EXPECT_EQ(used, 22u);
    const std::vector<int> first{1, 1, 1, 1, 0, 0, 0, 0};
    for (uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(read161.getFirstByte(i), first[i]) << i;
    }
    // The record holds no flags, so the default 2 stays and the pier bit is added to it: 2 | 16 =
    // 18.
    EXPECT_EQ(read161.getFlags(), 2u | 16u);
    EXPECT_EQ(read161.getWallThickness(), 100);
    EXPECT_EQ(read161.getWallTypeIndex(), 3);

    // 312 with a fifth first-array value of 1 takes no pier bit; 313 with 0
    // takes none either.
    SettingsBytes v312;
    // Together with the next record this tries each condition for the pier bit alone. Here the
    // version is old enough but the fifth value is not 0; in the next the fifth value is 0 but the
    // version is too new. The 161 object, old and with 0 in that place, did get the bit.
    foundationSizes(v312).u32(2).fill(8, 1).fill(8, 5).i16(0).i16(50);
    for (int i = 0; i < 8; ++i) {
        v312.i16(0);
    }
    foundation read312;
    readSettings(read312, v312.get(), kVersionFoundationPierFlag - 1);
    EXPECT_EQ(read312.getFlags(), 2u);
    SettingsBytes v313;
    foundationSizes(v313).u32(2).fill(8, 0).fill(8, 5).i16(0).i16(50);
    for (int i = 0; i < 8; ++i) {
        v313.i16(0);
    }
    foundation read313;
    readSettings(read313, v313.get(), kVersionFoundationPierFlag);
    EXPECT_EQ(read313.getFlags(), 2u);
}

TEST(FoundationSettings, ARecordCutShortIsRefusedAndNothingIsLost)
{
    UnitSystemGuard units(false);
    foundation source;
    source.setKind(1);
    source.setWallHeight(999);
    const std::vector<uint8_t> whole = settingsBytes(source);
    // Every length from 0 to 59 bytes is tried, so the cut falls between fields as well as inside
    // them. The full 60 is left out because it reads without an error.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        foundation target;
        // A thickness of 5 is neither the default nor what the source holds. The target would
        // therefore change visibly if a failed read stored the fields it had already got, or reset
        // the object.
        target.setWallThickness(5);
        const std::vector<uint8_t> before = settingsBytes(target);
        std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut));
        EXPECT_THROW(readSettings(target, part, kVersionNewest), baseIOStream::exception) << cut;
        EXPECT_EQ(settingsBytes(target), before) << cut;
    }
}

TEST(FoundationSettings, TheDocumentsSettingsAndTheirChecks)
{
    Document document;
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    {
        // The watch has its own scope, so the report provoked here is not counted by the second
        // watch further down.
        testing_support::ReportWatch watch;
        EXPECT_EQ(getDefaultFoundation(floor), nullptr);
        EXPECT_EQ(watch.count("found != NULL"), 1);
    }
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    auto* made = dynamic_cast<foundation*>(document.getGenInfo()->getDefault(26));
    ASSERT_NE(made, nullptr);
    // The lookup by floor must give the very object that the plan info holds under 26, not an
    // equal copy, so edits through either pointer reach the same settings.
    EXPECT_EQ(getDefaultFoundation(floor), made);

    foundation settings;
    testing_support::ReportWatch watch;
    // Index 8 is one past the last place: the getter reports it and gives 0.
    EXPECT_EQ(settings.getHeight(8), 0);
    settings.setFirstByte(8, 7);
    settings.setHeight(7, 5);
    // One report from the getter and one from the setter. Index 7 is the last valid place and adds
    // none.
    EXPECT_EQ(watch.count("element < 8"), 2);
    EXPECT_EQ(settings.getHeight(7), 5);
}

// --- Pony wall defaults ---------------------------------------------------------------

TEST(PonyWallDefaults, DefaultsRecordAndOldLayouts)
{
    for (const bool metric : {false, true}) {
        UnitSystemGuard units(metric);
        // Without a plan info there is no count of wall types to respect, so the lower index keeps
        // its plain default of 2.
        ponyWallDefaults defaults(nullptr);
        EXPECT_EQ(defaults.getLength(), metric ? 1200 : 768);
        EXPECT_EQ(defaults.getAlignment(), 2);
        EXPECT_EQ(defaults.getUpperWallTypeIndex(), 1);
        EXPECT_EQ(defaults.getLowerWallTypeIndex(), 2);
        EXPECT_TRUE(defaults.keepsOpeningsOffSplit());
    }
    UnitSystemGuard units(false);
    ponyWallDefaults defaults(nullptr);
    defaults.setAlignment(-1);
    defaults.setLowerWallTypeIndex(5);
    defaults.setKeepOpeningsOffSplit(false);
    const std::vector<uint8_t> bytes = settingsBytes(defaults);
    // Alignment in 4 bytes, upper and lower index in 2 each, length in 4 and the openings flag in
    // 1, 13 bytes in all. The -1 shows that the alignment is stored signed.
    EXPECT_EQ(bytes, SettingsBytes().i32(-1).i16(1).i16(5).i32(768).u8(0).get());
    std::unique_ptr<lobject> copy(defaults.clone());
    EXPECT_EQ(settingsBytes(*copy), bytes);

    // 899: the indexes take 32 bits, of which the low 16 count.
    ponyWallDefaults old(nullptr);
    size_t used = 0;
    // The high halves, 7 and 1, are there to be ignored: 0x00070004 gives index 4 and 0x00010006
    // gives 6.
    readSettings(old, SettingsBytes().i32(3).u32(0x00070004).u32(0x00010006).i32(500).get(), kVersionPonyIndexesShort - 1, &used);
    EXPECT_EQ(used, 16u);
    EXPECT_EQ(old.getAlignment(), 3);
    EXPECT_EQ(old.getUpperWallTypeIndex(), 4);
    EXPECT_EQ(old.getLowerWallTypeIndex(), 6);
    EXPECT_EQ(old.getLength(), 500);
    EXPECT_TRUE(old.keepsOpeningsOffSplit());

    // 1500 has no last byte; the object keeps its own.
    ponyWallDefaults v1500(nullptr);
    v1500.setKeepOpeningsOffSplit(true);
    readSettings(v1500, SettingsBytes().i32(0).i16(2).i16(3).i32(600).get(), kVersionPonyOpeningsOffSplit - 1, &used);
    EXPECT_EQ(used, 12u);
    EXPECT_TRUE(v1500.keepsOpeningsOffSplit());

    // A record cut short changes nothing.
    ponyWallDefaults target(nullptr);
    // Ten of the 13 bytes end in the middle of the length, after an alignment of -1 and a lower
    // index of 5 have already arrived whole. Neither may reach the target.
    EXPECT_THROW(readSettings(target, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10), kVersionNewest),
                 baseIOStream::exception);
    EXPECT_EQ(target.getAlignment(), 2);
    EXPECT_EQ(target.getLowerWallTypeIndex(), 2);
}

TEST(PonyWallDefaults, TwoWallTypesKeepTheLowerIndexBelowTheirCount)
{
    Document document;
    auto info = std::make_unique<genPlanInfo>(&document);
    // Emptied first, so that the count is exactly two whatever the plan info starts with.
    info->clearWallTypes();
    info->addWallType(std::make_shared<WallType>());
    info->addWallType(std::make_shared<WallType>());
    ponyWallDefaults defaults(info.get());
    // With two types the valid indexes are 0 and 1, so the usual 2 is brought down to 1.
    EXPECT_EQ(defaults.getLowerWallTypeIndex(), 1);
    EXPECT_EQ(defaults.getUpperWallTypeIndex(), 1);
    // The document's own default object is made the same way.
    auto* made = dynamic_cast<ponyWallDefaults*>(info->getDefault(16));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getLowerWallTypeIndex(), 1);
}

} // namespace
