// The electrical defaults of a document: the kinds, their library names and
// items, the default heights and their stored form.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalDefaultInfo.h"
#include "foundation/Units.h"

using testing_support::ReportWatch;

namespace {

using DefaultsBytes = testing_support::ByteBuilder;

// Gives the stored form as plain bytes, so that a test can compare two sets of defaults in full or
// read them back from a stream of their own.
std::vector<uint8_t> defaultsWritten(ElectricalDefaultInfo& defaults)
{
    memoryBufferIOStream stream;
    defaults.write(stream);
    return stream.bytes();
}

TEST(ElectricalDefaults, ANewDocumentNamesFourteenKindsAndHoldsNoItems)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    auto* defaults = dynamic_cast<ElectricalDefaultInfo*>(document.getGenInfo()->getDefault(24));
    // The cast gives null both for an empty place and for defaults of another type, so this one
    // check covers the two.
    ASSERT_NE(defaults, nullptr);
    ASSERT_EQ(defaults->getDefaults().size(), 14u);
    for (const auto& [kind, entry] : defaults->getDefaults()) {
        EXPECT_EQ(entry.mItem, nullptr) << kind;
        EXPECT_EQ(entry.mLibraryName, ElectricalDefaultInfo::builtInLibraryName(kind));
    }
    EXPECT_EQ(defaults->getDefaults().at(14).mLibraryName, "Mushroom");
    EXPECT_EQ(getElectricalKindName(14), "Light - Outdoor");
    EXPECT_EQ(defaults->getDefaults().at(1).mLibraryName,
              "~7.0 & Prior Compatibility:Outlets/Wall Mounted/110V/Duplex (low res)");
    EXPECT_EQ(getElectricalKindName(1), "Outlet - 110V");
    EXPECT_EQ(getElectricalKindName(6), "Switch - Three Way");
    EXPECT_EQ(getElectricalKindName(10), "Light - Ceiling");
    // Kinds count from 1, so 0 and 15 lie just outside the named ones; both give an empty name.
    EXPECT_EQ(getElectricalKindName(15), "");
    EXPECT_EQ(getElectricalKindName(0), "");
    EXPECT_TRUE(defaults->usesDefaultHeights());
}

TEST(ElectricalDefaults, TheHeightsFollowTheUnits)
{
    struct Case {
        bool metric;
        int16_t outlet, sw, aboveCabinet;
    };
    // Index 0 is the outlet height, 1 the switch height and 2 the height above a cabinet. The
    // defaults are constructed inside the loop, after the units are set, so each case starts from
    // the heights of its own unit system.
    for (const Case c : {Case{false, 184, 768, 96}, Case{true, 288, 1200, 150}}) {
        setMetricUnits(c.metric);
        ElectricalDefaultInfo defaults;
        EXPECT_EQ(defaults.getDefaultHeight(0), c.outlet) << c.metric;
        EXPECT_EQ(defaults.getDefaultHeight(1), c.sw) << c.metric;
        EXPECT_EQ(defaults.getDefaultHeight(2), c.aboveCabinet) << c.metric;
    }
    setMetricUnits(false);
    ElectricalDefaultInfo defaults;
    ReportWatch watch;
    // Only 0 to 2 are valid. The index just past each end gives 0 and reports the failed
    // condition, which makes the two reports counted below.
    EXPECT_EQ(defaults.getDefaultHeight(3), 0);
    EXPECT_EQ(defaults.getDefaultHeight(-1), 0);
    EXPECT_EQ(watch.count("whichHeight >= 0 && whichHeight < kNumElectricalDefHeights"), 2);
}

TEST(ElectricalDefaults, TheDefaultsOwnACopyOfTheItemGiven)
{
    ElectricalDefaultInfo defaults;
    auto item = std::make_unique<Electrical>(nullptr);
    item->setHeight(123);
    defaults.setDefaultItem(5, item.get());
    // The caller's item is destroyed before the defaults are asked for theirs, so the height of
    // 123 can only come from a copy.
    item.reset();
    Electrical* kept = defaults.getDefaultItem(5, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getHeight(), 123);
    // A copy of the defaults copies the items too.
    ElectricalDefaultInfo copy(defaults);
    ASSERT_NE(copy.getDefaultItem(5, false), nullptr);
    // Different addresses show that the copied defaults hold an item of their own, so resetting
    // the kind in one set leaves the other's item alone.
    EXPECT_NE(copy.getDefaultItem(5, false), kept);
    // A reset drops the item and puts the built-in library name back, so the kind stays listed and
    // can be looked up again.
    defaults.resetKind(5);
    EXPECT_EQ(defaults.getDefaultItem(5, false), nullptr);
    EXPECT_EQ(defaults.getDefaults().at(5).mLibraryName, ElectricalDefaultInfo::builtInLibraryName(5));
    ReportWatch watch;
    // The second argument asks for a report: the result is still null, but the missing default is
    // reported once.
    EXPECT_EQ(defaults.getDefaultItem(5, true), nullptr);
    EXPECT_EQ(watch.countCode(272004608), 1);
}

// Records of old versions: entries without the item byte before 1405, and no
// heights up to 372.
DefaultsBytes oldDefaults(int32_t v);

TEST(ElectricalDefaults, ARoundTripKeepsNamesItemsAndHeights)
{
    // Defaults of a file that keeps its own heights and does not use them.
    ElectricalDefaultInfo defaults;
    const DefaultsBytes stored = oldDefaults(kVersionNewest);
    memoryBufferIOStream in(stored.get());
    // This gives kind 1 a name of its own, adds kind 20, and sets the heights to 100, 200 and 300
    // with the default heights switched off. All of these differ from a fresh object, so none can
    // pass below by chance.
    defaults.read(in);
    Electrical item(nullptr);
    // A negative height shows that the sign survives storage.
    item.setHeight(-40);
    defaults.setDefaultItem(9, &item);
    defaults.setDefaultItem(3, nullptr);
    const std::vector<uint8_t> bytes = defaultsWritten(defaults);
    ElectricalDefaultInfo back;
    // Kind 9 starts with its built-in name here, so the empty name expected below must come from
    // the stream.
    back.resetKind(9);
    memoryBufferIOStream stream(bytes);
    back.read(stream);
    // The read must end exactly at the last byte, or whatever follows the defaults in a file would
    // be read from the wrong place.
    EXPECT_EQ(stream.tell(), bytes.size());
    ASSERT_NE(back.getDefaultItem(9, false), nullptr);
    EXPECT_EQ(back.getDefaultItem(9, false)->getHeight(), -40);
    EXPECT_EQ(back.getDefaults().at(9).mLibraryName, "");
    EXPECT_EQ(back.getDefaults().at(1).mLibraryName, "Plain Outlet");
    // Fourteen built-in kinds and the added kind 20.
    EXPECT_EQ(back.getDefaults().size(), 15u);
    EXPECT_EQ(back.getDefaultHeight(0), 100);
    EXPECT_EQ(back.getDefaultHeight(2), 300);
    EXPECT_FALSE(back.usesDefaultHeights());
    // Writing the result again must give the same bytes, which also covers the values not checked
    // one by one.
    EXPECT_EQ(defaultsWritten(back), bytes);
}

// Builds the record by hand for version v, independently of the writer: the number of entries,
// then a kind and a name for each, then the heights. The version checks must follow the reader's,
// since one byte too many or too few shifts everything after it.
DefaultsBytes oldDefaults(int32_t v)
{
    DefaultsBytes b;
    if (v < kVersionObjectUnpadded) {
        // Versions before this one have four more bytes in front of the record.
        b.zeros(4);
    }
    b.i32(2).i16(1).str("Plain Outlet");
    if (v >= kVersionElectricalDefaultItems) {
        // Zero means that no item follows, so the next entry starts right after this byte.
        b.u8(0);
    }
    b.i16(20).str("Spare");
    if (v >= kVersionElectricalDefaultItems) {
        b.u8(0);
    }
    if (v >= kVersionElectricalDefaultHeights) {
        // The number of heights comes first, then the three values, then a zero byte saying that
        // the default heights are not in use.
        b.i16(3).i16(100).i16(200).i16(300).u8(0);
    }
    return b;
}

TEST(ElectricalDefaults, OldVersionsReadWhatTheyStored)
{
    struct Case {
        int32_t v;
        bool heights;
    };
    // The versions stand in pairs on either side of a change: 372 and 373 for the heights, 1404
    // and 1405 for the item byte.
    for (const Case c : {Case{372, false}, Case{373, true}, Case{1404, true}, Case{1405, true}}) {
        const DefaultsBytes b = oldDefaults(c.v);
        memoryBufferIOStream stream(b.get());
        // The version must be set before reading, because the reader chooses the layout by it.
        stream.setVersion(c.v);
        ElectricalDefaultInfo defaults;
        defaults.read(stream);
        EXPECT_EQ(stream.tell(), b.size()) << c.v;
        EXPECT_EQ(defaults.getDefaults().at(1).mLibraryName, "Plain Outlet") << c.v;
        EXPECT_EQ(defaults.getDefaults().at(20).mLibraryName, "Spare") << c.v;
        // Kind 2 is not in the record, and reading leaves such kinds with their built-in names.
        EXPECT_EQ(defaults.getDefaults().at(2).mLibraryName, ElectricalDefaultInfo::builtInLibraryName(2));
        // Without stored heights the imperial switch height of 768 stays, so this relies on the
        // unit system being imperial when the test runs.
        EXPECT_EQ(defaults.getDefaultHeight(1), c.heights ? 200 : 768) << c.v;
        EXPECT_EQ(defaults.usesDefaultHeights(), !c.heights) << c.v;
    }
}

TEST(ElectricalDefaults, DamagedCountsAndNamesAreRefused)
{
    for (const int64_t count : {int64_t(1000000), int64_t(INT_MAX)}) {
        DefaultsBytes b;
        // The count promises far more entries than the single one that follows, so the read must
        // end in an exception when the data does not bear it out.
        b.i32(count).i16(1).str("x");
        memoryBufferIOStream stream(b.get());
        ElectricalDefaultInfo defaults;
        EXPECT_THROW(defaults.read(stream), baseIOStream::exception) << count;
    }
    for (const int64_t length : {int64_t(-1), int64_t(500), int64_t(INT_MAX)}) {
        DefaultsBytes b;
        // A name is stored as its length and then its characters. Only 20 bytes follow here, so a
        // length of 500 runs past the end, and -1 is no length at all.
        b.i32(1).i16(1).i32(length).zeros(20);
        memoryBufferIOStream stream(b.get());
        ElectricalDefaultInfo defaults;
        EXPECT_THROW(defaults.read(stream), baseIOStream::exception) << length;
        // The refused name must not have replaced the built-in one, even though its kind had
        // already been read.
        EXPECT_EQ(defaults.getDefaults().at(1).mLibraryName, ElectricalDefaultInfo::builtInLibraryName(1));
    }
    // No entries at all reads the heights that follow.
    DefaultsBytes none;
    // A count of -5 is taken as no entries and does not throw. The next bytes are then the heights
    // 1, 2 and 3, so index 2 gives 3 and the fourteen built-in kinds stay as they were.
    none.i32(-5).i16(3).i16(1).i16(2).i16(3).u8(1);
    memoryBufferIOStream stream(none.get());
    ElectricalDefaultInfo defaults;
    defaults.read(stream);
    EXPECT_EQ(defaults.getDefaultHeight(2), 3);
    EXPECT_EQ(defaults.getDefaults().size(), 14u);
}

} // namespace
