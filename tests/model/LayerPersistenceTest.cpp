// Layers on streams: layer ids in object records, layer specs, sets, groups
// and the preset names, in today's layout and as older files hold them, and
// the layer records of old record files.
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/GroupOwner.h"
#include "common/LayerRecordBytes.h"
#include "shell/LegacyPalette.h"
#include "shell/PrefMgr.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/fileIOStream.h"
#include "error/MessagingSystem.h"
#include "model/LegacyLayerRecords.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSetPreset.h"
#include "StreamBytesSupport.h"

// ---- allocation counter: damaged counts must not size anything

namespace {

// Atomic because operator new can run on several threads. It is initialised as a constant, so
// allocations made before main already find it false.
std::atomic<bool> gCountAllocations{false};
// Adds up the sizes asked for. Freed memory is not subtracted, so this is the total requested and
// not the peak in use.
std::atomic<uint64_t> gAllocatedBytes{0};

// Serves both forms of operator new. malloc may return null for a size of 0, which would look like
// a failure, so one byte is asked for instead. A real failure has to throw, as callers of operator
// new do not test for null.
void* countedAllocation(std::size_t size)
{
    if (gCountAllocations.load(std::memory_order_relaxed)) {
        gAllocatedBytes.fetch_add(size, std::memory_order_relaxed);
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

// Counts the bytes allocated while it lives.
class AllocationCounter {
public:
    // The sum is cleared before counting starts. Counters must not be nested: an inner one would
    // clear the outer one's sum and stop the counting when it ends.
    AllocationCounter()
    {
        gAllocatedBytes = 0;
        gCountAllocations = true;
    }
    ~AllocationCounter() { gCountAllocations = false; }
    uint64_t bytes() const { return gAllocatedBytes.load(); }
};

} // namespace

// Replaces the operator for the whole test program, not just for the tests here. A program can
// have only one such replacement.
void* operator new(std::size_t size)
{
    return countedAllocation(size);
}
void* operator new[](std::size_t size)
{
    return countedAllocation(size);
}
// The memory comes from malloc, so each form of delete has to hand it back with free. Replacing
// new without these would mix two allocators.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
// The sized form is called where the compiler knows the size; free does not need it.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

// The message code these tests look for when a record's data is refused.
constexpr int kDamagedFileData = 272030113;

using layer_bytes::LayerPersistenceBytes;

// Version and document are set before the stream is handed out, because readers choose the record
// layout and the layer numbering by them. Without a document the stream carries null.
std::unique_ptr<memoryBufferIOStream> streamOf(const LayerPersistenceBytes& bytes, int32_t version, Document* document = nullptr)
{
    auto stream = std::make_unique<memoryBufferIOStream>(bytes.data);
    stream->setVersion(version);
    stream->setDocument(document);
    return stream;
}

// Runs the writer on a new memory stream with its version left as it is and returns the bytes.
// Round trips read them back through a stream whose version is not changed either.
std::vector<uint8_t> written(const std::function<void(baseIOStream&)>& write)
{
    memoryBufferIOStream stream;
    write(stream);
    return stream.bytes();
}

using LegacyNamePrefs = stream_test::LegacyNamePrefsGuard;

std::vector<MessageRecord> reportsSinceInLayerPersistence(size_t start)
{
    return getMessagingSystem().historySince(start);
}

// Looks at the messages recorded since start and is satisfied with one match, so further messages
// do not disturb the check.
bool reportedCode(size_t start, int code)
{
    for (const MessageRecord& record : reportsSinceInLayerPersistence(start)) {
        if (record.code == code) {
            return true;
        }
    }
    return false;
}

using PlanOwner = testing_support::MainGroupOwner;

// The record of a spec at version 900 (and other versions from 900 to 969).
LayerPersistenceBytes specRecord900(const std::string& name)
{
    LayerPersistenceBytes b;
    // The unused bytes are 0xEE and not 0, so that a reader taking them for data would give
    // visibly wrong values.
    b.u8(0x01).u8(0xEE).u8(0xEE).u8(0xEE); // flags, then 3 unused bytes
    b.u16(1).u16(0);                       // weight, style
    b.str(name);
    b.rgb(1, 2, 3).u8(0xEE);
    return b;
}

using layer_bytes::specRecord400;

// The record of a spec at version 970.
LayerPersistenceBytes specRecord970(int flags, int weight, const std::string& name)
{
    LayerPersistenceBytes b;
    // The weight is also written as the red part of the colour, so a record can be recognised by
    // either: weight 1 reads back as rgbColor(1, 0, 0).
    b.u8(flags).u16(weight).u16(0).str(name).rgb(weight, 0, 0).u8(0);
    return b;
}

} // namespace

// ---- layer ids in object records

TEST(LayerIdRecord, OldNumbersReadAsTodaysIds)
{
    struct Case {
        const char* what;
        int32_t version;
        bool layout;
        LayerPersistenceBytes stored;
        int32_t expected;
    };
    // Each row gives the id in the width of its version: one byte up to 500, two at 900 and 964,
    // four from 966. In plans the number may also be mapped, as 5 to 8 at version 150, while a
    // layout keeps 5. A stored 255 means the default layer -55 up to version 966 and is an
    // ordinary layer from 967.
    const Case cases[] = {
        {"renumbered plan layer", 150, false, LayerPersistenceBytes().u8(5), 8},
        {"same number in a layout", 150, true, LayerPersistenceBytes().u8(5), 5},
        {"second renumbering", 160, false, LayerPersistenceBytes().u8(5), 8},
        {"third renumbering", 200, false, LayerPersistenceBytes().u8(5), 8},
        {"first map, moved block", 150, false, LayerPersistenceBytes().u8(12), 104},
        {"first map, single", 150, false, LayerPersistenceBytes().u8(4), 101},
        {"second map, moved block", 170, false, LayerPersistenceBytes().u8(21), 107},
        {"third map, layer 4", 214, false, LayerPersistenceBytes().u8(4), 5},
        {"no renumbering from 215", 215, false, LayerPersistenceBytes().u8(5), 5},
        {"one-byte default layer", 500, false, LayerPersistenceBytes().u8(255), -55},
        {"default layer in a layout", 150, true, LayerPersistenceBytes().u8(255), -55},
        {"two-byte default layer", 900, false, LayerPersistenceBytes().u16(255), -55},
        {"two-byte negative", 964, false, LayerPersistenceBytes().u16(0xFFFD), -3},
        {"four-byte default layer", 966, false, LayerPersistenceBytes().i32(255), -55},
        {"255 is a layer from 967", 967, false, LayerPersistenceBytes().i32(255), 255},
        {"today", 1537, false, LayerPersistenceBytes().i32(-70), -70},
    };
    for (const Case& c : cases) {
        Document document;
        document.setLayout(c.layout);
        LayerPersistenceBytes bytes = c.stored;
        bytes.u8(0x5A); // what follows the id stays unread
        auto stream = streamOf(bytes, c.version, &document);
        LayerID id;
        id.read(*stream);
        EXPECT_EQ(int32_t(id), c.expected) << c.what;
        // Exactly the 0x5A byte must be left. An id read one byte too wide would leave nothing,
        // one read too narrow would leave more.
        EXPECT_EQ(stream->remaining(), 1u) << c.what;
    }
}

TEST(LayerIdRecord, StreamWithoutDocumentReadsAsPlanAndWritesFourBytes)
{
    auto stream = streamOf(LayerPersistenceBytes().u8(5), 150);
    LayerID id;
    id.read(*stream);
    // The 5 becomes 8, as in a plan document; with the layout rule it would have stayed 5.
    EXPECT_EQ(int32_t(id), 8);

    // -55 is 0xFFFFFFC9 in 32 bits, written with the low byte first.
    EXPECT_EQ(written([](baseIOStream& s) { LayerID(-55).write(s); }), (std::vector<uint8_t>{0xC9, 0xFF, 0xFF, 0xFF}));
}

// ---- layer specs

TEST(LayerSpecRecord, WrittenRecordIsFourteenBytesAndTheName)
{
    struct Case {
        const char* name;
        uint8_t flags;
        uint16_t weight;
        uint16_t style;
        rgbColor color;
        std::vector<uint8_t> expected;
    };
    // The order is two flag bytes, weight and style in two bytes each, the name's length in four,
    // the name with a closing zero, and three colour bytes. An empty name gives 2 + 2 + 2 + 4 + 1
    // + 3 = 14. "Walls" has length 5, which leaves out the zero, and takes 19 bytes in all.
    const Case cases[] = {
        {"", layerSpec::kDefaultFlags, 1, 0, rgbColor(0, 0, 0), {0x01, 0x01, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Walls",
         layerSpec::kDisplayed | layerSpec::kLocked | layerSpec::kMaterials | layerSpec::kSelected,
         3,
         0x0102,
         rgbColor(10, 20, 30),
         {0x43, 0x01, 3, 0, 2, 1, 5, 0, 0, 0, 'W', 'a', 'l', 'l', 's', 0, 10, 20, 30}},
        // The 3D display and reference marks are not stored; the usage marks are.
        {"N",
         layerSpec::kDisplayed3D | layerSpec::kReferenceDefault | layerSpec::kUsedByObjects |
             layerSpec::kUsedOtherwise,
         0xFFFF,
         7,
         rgbColor(255, 0, 128),
         {0x24, 0x00, 0xFF, 0xFF, 7, 0, 1, 0, 0, 0, 'N', 0, 255, 0, 128}},
    };
    for (const Case& c : cases) {
        layerSet set;
        auto spec = set.addLayer(40, c.name, c.weight);
        spec->setName(c.name);
        spec->setFlags(c.flags);
        spec->setLineStyle(c.style);
        spec->setColor(c.color);
        const std::vector<uint8_t> bytes = written([&](baseIOStream& s) { spec->write(s); });
        EXPECT_EQ(bytes.size(), 14u + std::string(c.name).size()) << c.name;
        EXPECT_EQ(bytes, c.expected) << c.name;
    }
}

TEST(LayerSpecRecord, RoundTripKeepsStoredFieldsAndTheTargetsUnstoredMarks)
{
    layerSet source;
    auto spec = source.addLayer(40, "Deck", 4);
    spec->setFlags(layerSpec::kDisplayed | layerSpec::kLocked | layerSpec::kMaterials | layerSpec::kUsedByObjects |
                   layerSpec::kUsedOtherwise | layerSpec::kSelected | layerSpec::kDisplayed3D);
    spec->setLineStyle(3);
    spec->setColor(rgbColor(9, 8, 7));

    layerSet target;
    auto read = target.addLayer(40, "", 1);
    // The target starts with the reference mark on and the 3D mark off, the reverse of the source.
    // A reader that touched either unstored mark would therefore be noticed.
    read->setFlags(layerSpec::kReferenceDefault);
    auto stream = std::make_unique<memoryBufferIOStream>(written([&](baseIOStream& s) { spec->write(s); }));
    read->read(*stream);

    EXPECT_EQ(stream->remaining(), 0u);
    EXPECT_EQ(read->getName(), "Deck");
    EXPECT_EQ(read->getLineWeight(), 4);
    EXPECT_EQ(read->getLineStyle(), 3);
    EXPECT_EQ(read->getColor(), rgbColor(9, 8, 7));
    EXPECT_TRUE(read->getDisplayedBit());
    EXPECT_TRUE(read->isLocked());
    EXPECT_TRUE(read->hasMaterials());
    EXPECT_TRUE(read->isUsedByObjects());
    EXPECT_TRUE(read->isUsedOtherwise());
    EXPECT_TRUE(read->isSelected());
    EXPECT_FALSE(read->isDisplayed3D()) << "not stored: the target's value stays";
    EXPECT_TRUE(read->isReferenceDefault()) << "not stored: the target's value stays";
}

TEST(LayerSpecRecord, SecondFlagByteByVersion)
{
    struct Case {
        int32_t version;
        int flagsB; // -1: the version stores no second flag byte
        bool start3D;
        bool startMaterials;
        bool expected3D;
        bool expectedMaterials;
    };
    // Versions 978 to 1271 keep the 3D display in bit 0x01 and the materials in 0x02; from 1272
    // the two bits change places. So 0x01 turns on the 3D display at version 1000 but the
    // materials at 1272. Version 977 has no such byte, and the start values stay.
    const Case cases[] = {
        {977, -1, true, false, true, false},   {978, 0x01, false, true, true, false},
        {1000, 0x01, false, true, true, false}, {1000, 0x02, true, false, false, true},
        {1000, 0x03, false, false, true, true}, {1271, 0x00, true, true, false, false},
        {1272, 0x01, false, false, false, true}, {1272, 0x02, true, true, true, false},
    };
    for (const Case& c : cases) {
        LayerPersistenceBytes b;
        b.u8(0x01);
        // Row 977 must leave the byte out entirely; a zero written here would be taken as part of
        // the weight.
        if (c.flagsB >= 0) {
            b.u8(c.flagsB);
        }
        b.u16(1).u16(0).str("").rgb(0, 0, 0);
        // Records below version 1028 carry one more byte after the colour. It has to be written
        // for them, or the count of remaining bytes below would not come out at 0.
        if (c.version < 1028) {
            b.u8(0);
        }
        layerSet set;
        auto spec = set.addLayer(40, "L", 1);
        spec->setDisplayed3D(c.start3D);
        spec->setMaterials(c.startMaterials);
        auto stream = streamOf(b, c.version);
        spec->read(*stream);
        EXPECT_EQ(stream->remaining(), 0u) << c.version;
        EXPECT_EQ(spec->isDisplayed3D(), c.expected3D) << c.version << " " << c.flagsB;
        EXPECT_EQ(spec->hasMaterials(), c.expectedMaterials) << c.version << " " << c.flagsB;
    }
}

TEST(LayerSpecRecord, HandBuiltOlderRecordsReadExactly)
{
    const rgbColor palette9 = legacyPaletteColor(9, false);
    struct Case {
        const char* what;
        int32_t version;
        LayerPersistenceBytes stored;
        bool displayed, locked, reference, displayed3D, materials, usedByObjects, selected;
        uint16_t weight, style;
        std::string name;
        rgbColor color;
    };
    // The first flag byte can be checked by hand: 0x4A is 0x40 selected, 0x08 reference and 0x02
    // locked. At 1272 the reference bit in 0x09 is ignored. Old weights of 0 become 1, but 0 stays
    // 0 at 1272, where only 0xFFFF becomes 1. The one-byte style 255 becomes 65535, while a
    // two-byte 255 stays 255.
    const Case cases[] = {
        {"palette colour, no name",
         250,
         LayerPersistenceBytes().u8(0x0B).u8(0xEE).u8(0xEE).u8(0xEE).u8(9).u8(0).u8(255).u8(0xEE).u16(0xEEEE).u16(0xEEEE).i32(-1).rgb(
             1, 2, 3).u8(0xEE),
         true, true, true, true, true, false, false, 1, 65535, "40", palette9},
        {"one-byte weight and style, name",
         500,
         LayerPersistenceBytes().u8(0x21).u8(0).u8(0).u8(0).u8(4).u8(2).u8(0).u16(0).str("Deck").rgb(10, 20, 30).u8(0),
         true, false, false, true, true, true, false, 4, 2, "Deck", rgbColor(10, 20, 30)},
        {"two flag bytes, padded colour",
         1000,
         LayerPersistenceBytes().u8(0x4A).u8(0x02).u16(7).u16(300).str("  Roof").rgb(4, 5, 6).u8(0xEE),
         false, true, true, false, true, false, true, 7, 300, "  Roof", rgbColor(4, 5, 6)},
        {"reference mark no longer stored",
         1272,
         LayerPersistenceBytes().u8(0x09).u8(0x02).u16(0).u16(255).str("Plan").rgb(7, 8, 9),
         true, false, false, true, false, false, false, 0, 255, "Plan", rgbColor(7, 8, 9)},
        {"unset weight",
         1537,
         LayerPersistenceBytes().u8(0x00).u8(0x01).u16(0xFFFF).u16(5).str("X").rgb(0, 0, 1),
         false, false, false, true, true, false, false, 1, 5, "X", rgbColor(0, 0, 1)},
    };
    // Both preferences are off, so the layer without a stored name is called "40" and not "040".
    const LegacyNamePrefs prefs(false, false);
    for (const Case& c : cases) {
        layerSet set;
        auto spec = layerSpec::create(set, 40);
        // The two oldest rows have no second flag byte, yet expect 3D display and materials to be
        // on. Those values come from the flags the spec is created with.
        ASSERT_EQ(spec->getFlags(), layerSpec::kDefaultFlags);
        auto stream = streamOf(c.stored, c.version);
        spec->read(*stream);
        EXPECT_EQ(stream->remaining(), 0u) << c.what;
        EXPECT_EQ(spec->getDisplayedBit(), c.displayed) << c.what;
        EXPECT_EQ(spec->isLocked(), c.locked) << c.what;
        EXPECT_EQ(spec->isReferenceDefault(), c.reference) << c.what;
        EXPECT_EQ(spec->isDisplayed3D(), c.displayed3D) << c.what;
        EXPECT_EQ(spec->hasMaterials(), c.materials) << c.what;
        EXPECT_EQ(spec->isUsedByObjects(), c.usedByObjects) << c.what;
        EXPECT_EQ(spec->isSelected(), c.selected) << c.what;
        EXPECT_EQ(spec->getLineWeight(), c.weight) << c.what;
        EXPECT_EQ(spec->getLineStyle(), c.style) << c.what;
        EXPECT_EQ(spec->getName(), c.name) << c.what;
        EXPECT_EQ(spec->getColor(), c.color) << c.what;
    }
}

TEST(LayerSpecRecord, LegacyNamesFollowThePreferences)
{
    struct Case {
        int32_t version;
        int32_t id;
        const char* stored;
        bool prepend; // preference 159
        bool reset;   // preference 160
        const char* expected;
        bool defaulted;
    };
    // Below version 975, prepending puts the three-digit number before the name, and resetting
    // replaces the name where the layer has a standard one: layer 7 does, 45 does not and keeps
    // "Deck". Leading spaces go, an empty name becomes the number, and negative layers get no
    // number. From 975 the stored name is taken exactly, spaces and emptiness included.
    const Case cases[] = {
        {900, 7, "Notes", true, false, "007 Notes", false},
        {900, 45, "", true, false, "045", true},
        {900, 123, "Roof", true, false, "123 Roof", false},
        {900, 7, "Notes", true, true, "007 Cabinets, Countertops", true},
        {900, 7, "Notes", false, true, "Cabinets, Countertops", true},
        {900, 45, "Deck", false, true, "Deck", false},
        {900, 45, "   Deck", false, false, "Deck", false},
        {900, 45, "   ", false, false, "45", true},
        {900, -4, "Notes", true, false, "Notes", false},
        {306, 7, "Notes", true, false, "007 Notes", false},
        {974, 45, "", true, true, "045", true},
        {975, 7, "  Notes", true, true, "  Notes", false},
        {975, 45, "", true, true, "", false},
    };
    for (const Case& c : cases) {
        const LegacyNamePrefs prefs(c.prepend, c.reset);
        layerSet set;
        // A new set already holds some layers. Those are used as they are, and the others are
        // added first.
        auto spec = set.contains(c.id) ? set.getLayer(c.id) : set.addLayer(c.id, "", 1);
        LayerPersistenceBytes record;
        if (c.version < 332) {
            // Palette index, one-byte weight and style, padding.
            record.u8(0x01).u8(0).u8(0).u8(0).u8(0).u8(1).u8(0).u8(0).u16(0).str(c.stored).rgb(1, 2, 3).u8(0);
        } else if (c.version < 970) {
            record = specRecord900(c.stored);
        } else {
            // From version 970 the three unused bytes after the flags are gone. The second flag
            // byte is missing too, since it first appears at 978 and the last rows stop at 975.
            record.u8(0x01).u16(1).u16(0).str(c.stored).rgb(1, 2, 3).u8(0);
        }
        auto stream = streamOf(record, c.version);
        spec->read(*stream);
        EXPECT_EQ(stream->remaining(), 0u) << c.version;
        EXPECT_EQ(spec->getName(), c.expected) << c.version << " " << c.id << " '" << c.stored << "'";
        EXPECT_EQ(spec->isNameDefaulted(), c.defaulted) << c.version << " " << c.id << " '" << c.stored << "'";
    }
}

// ---- layer sets

TEST(LayerSetRecord, RoundTripAtTheNewestVersionIsByteExact)
{
    // The changes touch layers the set already had as well as added ones, and each sets a
    // different field, so a field lost on the way shows up in the comparison below.
    layerSet set;
    set.setName("Küche Set");
    set.addLayer(33, "Deck", 2);
    set.addLayer(70, "Porch", 3)->setColor(rgbColor(1, 2, 3));
    set.getLayer(-5)->setColor(rgbColor(200, 100, 50));
    set.getLayer(7)->setLocked(true);
    set.getLayer(-23)->setUsedByObjects(true);

    const std::vector<uint8_t> first = written([&](baseIOStream& s) { set.write(s); });
    // The name, then the number of specs.
    const std::vector<uint8_t> head = LayerPersistenceBytes().str("Küche Set").i32(int64_t(set.getSpecs().size())).data;
    // Checked first because std::equal reads as many bytes from the second range as the head has,
    // and would run past the end of a shorter record.
    ASSERT_GE(first.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), first.begin()));

    layerSet read;
    memoryBufferIOStream stream(first);
    read.read(stream);
    EXPECT_EQ(stream.remaining(), 0u);
    EXPECT_EQ(read.getName(), "Küche Set");
    EXPECT_EQ(read.getSourceName(), "Küche Set");
    ASSERT_EQ(read.getSpecs().size(), set.getSpecs().size());
    for (const auto& [id, spec] : set.getSpecs()) {
        const auto other = read.getLayerConst(id);
        // The id must really be in the set that was read, so that the spec compared is the set's
        // own for that id.
        ASSERT_TRUE(read.contains(id)) << id;
        EXPECT_EQ(other->getName(), spec->getName()) << id;
        EXPECT_EQ(other->getColor(), spec->getColor()) << id;
        EXPECT_EQ(other->getLineWeight(), spec->getLineWeight()) << id;
        EXPECT_EQ(other->getLineStyle(), spec->getLineStyle()) << id;
        // The two marks the record does not store are masked out, since the set that was read
        // keeps its own values for them.
        EXPECT_EQ(other->getFlags() & ~(layerSpec::kDisplayed3D | layerSpec::kReferenceDefault),
                  spec->getFlags() & ~(layerSpec::kDisplayed3D | layerSpec::kReferenceDefault))
            << id;
    }
    // Writing the set again and comparing all bytes also covers stored data that the field checks
    // above do not name.
    EXPECT_EQ(written([&](baseIOStream& s) { read.write(s); }), first);
}

TEST(LayerSetRecord, HandBuiltSetOfVersion970)
{
    const LegacyNamePrefs prefs(false, false);
    LayerPersistenceBytes b;
    // After the name come the number of negative layers, 2, and of drawing layers, 35. The specs
    // follow without ids: their place tells the layer, first -1 and -2, then 0 to 34.
    b.str("Old Set").i32(2).i32(35);
    b.add(specRecord970(0x01, 5, "Minus One"));
    b.add(specRecord970(0x02, 6, "Minus Two"));
    for (int32_t id = 0; id < 35; ++id) {
        // Layer 3 alone gets weight 9 and flags 0, so the layer that is derived from it can be
        // recognised at the end.
        b.add(specRecord970(id == 3 ? 0x00 : 0x01, id == 3 ? 9 : 1, id == 34 ? "Attic" : "L" + std::to_string(id)));
    }
    layerSet set;
    auto stream = streamOf(b, 970);
    set.read(*stream);

    // Nothing may be left over: 2 + 35 specs is exactly what the counts announce.
    EXPECT_EQ(stream->remaining(), 0u);
    EXPECT_EQ(set.getName(), "Old Set");
    EXPECT_EQ(set.getSourceName(), "Old Set");
    EXPECT_EQ(set.getLegacyNegativeCount(), 2);
    EXPECT_TRUE(set.contains(34));
    EXPECT_FALSE(set.contains(35));
    EXPECT_EQ(set.getLayerConst(-2)->getName(), "Minus Two");
    EXPECT_TRUE(set.getLayerConst(-2)->isLocked());
    EXPECT_EQ(set.getLayerConst(-2)->getLineWeight(), 6);
    EXPECT_EQ(set.getLayerConst(34)->getName(), "Attic");
    EXPECT_EQ(set.getLayerConst(34)->getColor(), rgbColor(1, 0, 0));
    // The attribute upgrades of the version ran: the deck framing layer
    // follows layer 3 as read.
    EXPECT_EQ(set.getLayerConst(-61)->getLineWeight(), 9);
    EXPECT_TRUE(set.getLayerConst(-61)->isDisplayed3D());
}

TEST(LayerSetRecord, HandBuiltSetOfVersion500HoldsTwoHundredDrawingLayers)
{
    const LegacyNamePrefs prefs(false, false);
    LayerPersistenceBytes b;
    // The counts take two bytes each at this version, where version 970 uses four.
    b.str("Set 500").u16(1).u16(5); // the layer count of this version is ignored: 200 layers follow
    b.add(specRecord400(0x01, 2, 0, "Neg", 0, 0, 0));
    for (int32_t id = 0; id < 200; ++id) {
        // The flags 0x03 mean displayed and locked. Only layer 150 has weight 0 and style 255, the
        // two values that are converted on reading.
        b.add(specRecord400(0x03, id == 150 ? 0 : 1, id == 150 ? 255 : 0, "N" + std::to_string(id), 0, 0, 0));
    }
    layerSet set;
    auto stream = streamOf(b, 500);
    set.read(*stream);
    // An empty stream shows that all 200 specs were taken. A reader that trusted the count of 5
    // would leave 195 behind.
    EXPECT_EQ(stream->remaining(), 0u);
    EXPECT_TRUE(set.contains(199));
    EXPECT_FALSE(set.contains(200));
    const auto spec = set.getLayerConst(150);
    EXPECT_EQ(spec->getName(), "N150");
    EXPECT_TRUE(spec->isLocked());
    EXPECT_EQ(spec->getLineWeight(), 1) << "weight 0 of old files is 1";
    EXPECT_EQ(spec->getLineStyle(), 65535) << "style 255 of old files";
    EXPECT_EQ(set.getLayerConst(-1)->getName(), "Neg");
}

TEST(LayerSetRecord, SetOfVersion250EndsAfterItsCounts)
{
    LayerPersistenceBytes b;
    // At this version the name is a field of fixed length filled up to 32 bytes, not a length
    // followed by text.
    b.fixed("Very Old").u16(3).u16(7);
    b.u8(0x77); // the next record
    ASSERT_EQ(b.data.size(), 32u + 4u + 1u);

    // Memory streams read the name field as one block, file streams byte by
    // byte; both take the same 32 bytes.
    const std::filesystem::path folder = testing_support::makeTempFolder("layer-set-250");
    const std::filesystem::path path = folder / "set.bin";
    testing_support::writeFile(path, std::string(b.data.begin(), b.data.end()));
    fileIOStream file(path.string(), kVersionNewest, baseIOStream::kAccessRead, false);
    // The stream is opened as the newest version and must be set back before reading, or the fixed
    // name field would be read in another layout.
    file.setVersion(250);
    auto memory = streamOf(b, 250);

    for (baseIOStream* stream : {static_cast<baseIOStream*>(memory.get()), static_cast<baseIOStream*>(&file)}) {
        layerSet set;
        set.read(*stream);
        // Only the 0x77 byte is left. The counts 3 and 7 announce no specs here; a reader looking
        // for them would run into the next record.
        EXPECT_EQ(stream->remaining(), 1u) << stream->isFileStream();
        EXPECT_EQ(set.getName(), "Very Old");
        EXPECT_EQ(set.getLegacyNegativeCount(), 3);
        EXPECT_TRUE(set.contains(199));
        // The record holds no specs, so layer 150 is there with its number as its name.
        EXPECT_EQ(set.getLayerConst(150)->getName(), "150");
    }
}

// ---- layer groups and the preset names

TEST(LayerGroupRecord, MainGroupRoundTripIsByteExact)
{
    PlanOwner plan;
    plan.mMain.createPresetSet(kCameraViewSet, "Camera View Set", false);
    plan.mMain.findSet("Camera View Set")->addLayer(33, "Deck", 2);
    plan.mMain.setCurrentSet("Camera View Set");
    const std::vector<uint8_t> first = written([&](baseIOStream& s) { plan.mMain.write(s); });
    ASSERT_GE(first.size(), 4u);
    // The record begins with the number of sets, low byte first, so the first byte is the whole
    // number here.
    EXPECT_EQ(first[0], 2) << "two registered sets";

    PlanOwner copy(false);
    memoryBufferIOStream stream(first);
    copy.mMain.read(stream);
    EXPECT_EQ(stream.remaining(), 0u);
    EXPECT_TRUE(copy.mMain.getSetsRead());
    EXPECT_EQ(copy.mMain.getCurrentSetName(), "Camera View Set");
    // Exactly the two sets of the record may be registered; a set of the copy's own that stayed
    // beside them would make three.
    ASSERT_EQ(copy.mMain.getRegistry().size(), 2u);
    EXPECT_TRUE(copy.mMain.findSet("Camera View Set")->contains(33));
    EXPECT_EQ(written([&](baseIOStream& s) { copy.mMain.write(s); }), first);
}

TEST(LayerGroupRecord, PlainGroupWritesNoSetsAndItsName)
{
    PlanOwner plan;
    plan.mMain.createPresetSet(kCameraViewSet, "Camera View Set", false);
    layerGroup floor(&plan);
    floor.setCurrentSet("Camera View Set");
    const std::vector<uint8_t> bytes = written([&](baseIOStream& s) { floor.write(s); });
    // The sets belong to the main group, so a plain group writes a count of 0 and the name of its
    // current set.
    EXPECT_EQ(bytes, LayerPersistenceBytes().i32(0).str("Camera View Set").data);

    layerGroup read(&plan);
    memoryBufferIOStream stream(bytes);
    read.read(stream);
    EXPECT_EQ(read.getCurrentSetName(), "Camera View Set");
    EXPECT_TRUE(read.getOwnSets().empty());
    // With a count of 0 no set was read, and the group must not claim that its sets came from the
    // stream.
    EXPECT_FALSE(read.getSetsRead());
}

TEST(LayerGroupRecord, UnknownCurrentNameIsRepairedBeforeWriting)
{
    testing_support::InternalErrorsShown shown;
    MessageModeGuard guard(kModeLogOnly);
    const size_t start = getMessagingSystem().recordCount();
    PlanOwner plan;
    layerGroup floor(&plan);
    layerGroup source(nullptr);
    // Copying passes the empty name on, which leaves the group in the state that the writer has to
    // repair.
    floor.copyCurrentSetName(source); // no current name
    const std::vector<uint8_t> bytes = written([&](baseIOStream& s) { floor.write(s); });

    // The bytes already hold the repaired name, so the repair has to come before the name is
    // written.
    EXPECT_EQ(bytes, LayerPersistenceBytes().i32(0).str("Default Set").data);
    const auto reports = reportsSinceInLayerPersistence(start);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].file, "LayerGroup.cpp");
    EXPECT_EQ(reports[0].line, 229);
    EXPECT_NE(reports[0].text.find("314010046"), std::string::npos) << reports[0].text;
}

TEST(LayerGroupRecord, RecordEndingBeforeTheNameKeepsTheSets)
{
    PlanOwner plan;
    plan.mMain.createPresetSet(kCameraViewSet, "Camera View Set", false);
    std::vector<uint8_t> bytes = written([&](baseIOStream& s) { plan.mMain.write(s); });
    // Cuts off the current set's name at the end of the record: 4 bytes of length, 11 characters
    // and the closing zero, 16 in all. Both sets before it stay whole.
    bytes.resize(bytes.size() - (4 + std::string("Default Set").size() + 1));

    MessageModeGuard guard(kModeLogOnly);
    const size_t start = getMessagingSystem().recordCount();
    PlanOwner copy(false);
    memoryBufferIOStream stream(bytes);
    copy.mMain.read(stream);

    // The missing name costs only the name: the read ends without an exception and keeps the two
    // sets already taken.
    EXPECT_EQ(copy.mMain.getRegistry().size(), 2u);
    // Repaired to the first registered set.
    EXPECT_EQ(copy.mMain.getCurrentSetName(), "Camera View Set");
    const auto reports = reportsSinceInLayerPersistence(start);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, kDamagedFileData);
    EXPECT_EQ(reports[0].file, "LayerGroup.cpp");
    EXPECT_EQ(reports[0].line, 188);
}

TEST(LayerGroupRecord, GroupsOfRecordFileVersionsReadNothing)
{
    PlanOwner plan;
    layerGroup floor(&plan);
    floor.setCurrentSet("Default Set");
    auto stream = streamOf(LayerPersistenceBytes().i32(1), 484);
    floor.read(*stream);
    // The old name is gone although nothing was read, so the group clears its current name before
    // it decides to leave the stream alone.
    EXPECT_EQ(floor.getCurrentSetName(), "");
    EXPECT_EQ(stream->remaining(), 4u);
}

TEST(LayerSetDefaultsRecord, NamesInTheirStoredOrder)
{
    layerSetDefaults names = layerSetDefaults::emptyForReading();
    // Each kind gets a name of its own, so that two kinds in swapped places cannot go unnoticed.
    for (int kind = 1; kind <= 10; ++kind) {
        names.setName(kind, "K" + std::to_string(kind));
    }
    const std::vector<uint8_t> bytes = written([&](baseIOStream& s) { names.write(s); });
    LayerPersistenceBytes expected;
    // The stored order is not the order of the numbers: kinds 2 and 3 come after 6, and 9 comes
    // before 8. Writer and reader must use the same order, or names would end up with the wrong
    // kind.
    for (const char* name : {"K1", "K4", "K5", "K6", "K2", "K3", "K7", "K9", "K8", "K10"}) {
        expected.str(name);
    }
    EXPECT_EQ(bytes, expected.data);

    layerSetDefaults read = layerSetDefaults::emptyForReading();
    memoryBufferIOStream stream(bytes);
    read.read(stream);
    for (int kind = 1; kind <= 10; ++kind) {
        EXPECT_EQ(read.getName(kind), "K" + std::to_string(kind));
    }
}

// ---- records of old record files

TEST(LegacyLayerRecords, SetNamedLayersAndActiveSet)
{
    // Numbers are prepended to names, which is why layer 40 ends as "040 Porch" and the nameless
    // layer 41 as "041".
    const LegacyNamePrefs prefs(true, false);
    Document document;
    document.setOldLayerRecordsPending(true);
    PlanOwner plan;

    // Record 77: a set of version 400 with 30 negative layers.
    const LayerPersistenceBytes set = layer_bytes::setRecord400("Old Set", 40);
    // Record 231: twenty layers from 33, each spec followed by its name.
    const LayerPersistenceBytes named = layer_bytes::namedLayersRecord400("Porch");
    // Record 231 from 200: the negative layers.
    const LayerPersistenceBytes negative = layer_bytes::negativeLayersRecord400(99);
    const LayerPersistenceBytes active = layer_bytes::activeSetRecord("Old Set");

    struct Record {
        int type;
        const LayerPersistenceBytes* bytes;
    };
    // The order matters. The set has to come first, because named layers are skipped while no set
    // has been read, and the negative layers change the set read before them.
    for (const Record& record : {Record{kLayerSetRecord, &set}, Record{kLayerNamesRecord, &named},
                                 Record{kLayerNamesRecord, &negative}, Record{kActiveLayerSetRecord, &active}}) {
        auto stream = streamOf(*record.bytes, 400, &document);
        EXPECT_TRUE(plan.mMain.readLegacyRecord(*stream, record.type)) << record.type;
        EXPECT_EQ(stream->remaining(), 0u) << record.type;
        if (record.bytes == &named) {
            EXPECT_FALSE(document.areOldLayerRecordsPending()) << "named layers clear the mark";
        }
    }
    auto other = streamOf(LayerPersistenceBytes().u8(1), 400, &document);
    EXPECT_FALSE(plan.mMain.readLegacyRecord(*other, 30));
    EXPECT_EQ(other->remaining(), 1u) << "a record of another type is left for the caller";
    // Called once after the last record. The current set and the layers derived from others are
    // checked only after it.
    plan.mMain.endLegacyRecords();

    EXPECT_EQ(plan.mMain.getCurrentSetName(), "Old Set");
    const auto read = plan.mMain.findSet("Old Set");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getLegacyNegativeCount(), 30);
    EXPECT_EQ(read->getLayerConst(40)->getName(), "040 Porch");
    EXPECT_FALSE(read->getLayerConst(40)->getDisplayedBit());
    EXPECT_EQ(read->getLayerConst(41)->getName(), "041");
    EXPECT_EQ(read->getLayerConst(41)->getLineWeight(), 2);
    // The cabinet layers were set up from layer -6 as its record gave it.
    EXPECT_EQ(read->getLayerConst(-6)->getColor(), rgbColor(99, 0, 0));
    // None of these layers is given this colour directly; they take the red of 99 from layer -6,
    // so they must be set up after its record has been read.
    for (const int32_t id : {-34, -35, -41}) {
        EXPECT_EQ(read->getLayerConst(id)->getColor(), rgbColor(99, 0, 0)) << id;
    }
    EXPECT_EQ(read->getLayerConst(-34)->getLineStyle(), 1);
}

TEST(LegacyLayerRecords, NamedLayersBeforeAnySetAreSkipped)
{
    Document document;
    document.setOldLayerRecordsPending(true);
    PlanOwner plan;
    auto stream = streamOf(LayerPersistenceBytes().u16(33), 400, &document);
    // The answer is true although there is no set to put the layers in: the type is recognised, so
    // the caller must not try the record elsewhere.
    EXPECT_TRUE(plan.mMain.readLegacyRecord(*stream, kLayerNamesRecord));
    // The mark is cleared only when named layers are really taken, so the older tables can still
    // be read after a skipped record.
    EXPECT_TRUE(document.areOldLayerRecordsPending());
    EXPECT_EQ(plan.mMain.getRegistry().size(), 1u);
}

namespace {

// One line of the old layer table. The index is the entry's place in the table and is not written;
// the offset tells where the layer's name starts in the separate record of names.
struct OldEntry {
    int index;
    int flags;
    int color;
    int weight;
    int style;
    int offset;
};

// Record 190 of version 299 or older: count, 2 unused bytes, the entries.
LayerPersistenceBytes oldLayerTable(int count, int defaultFlags, const std::vector<OldEntry>& entries)
{
    LayerPersistenceBytes b;
    b.u16(count).u16(0);
    for (int i = 0; i < count; ++i) {
        // Entries that are not given get weight 1, palette colour 0 and offset 0, which stands for
        // no name of their own.
        OldEntry entry{i, defaultFlags, 0, 1, 0, 0};
        for (const OldEntry& given : entries) {
            if (given.index == i) {
                entry = given;
            }
        }
        // Four single bytes and a two-byte offset make six bytes for each entry.
        b.u8(entry.flags).u8(entry.color).u8(entry.weight).u8(entry.style).u16(entry.offset);
    }
    return b;
}

} // namespace

TEST(LegacyLayerRecords, OldLayerTableAndNames)
{
    const LegacyNamePrefs prefs(false, true);
    Document document;
    document.setOldLayerRecordsPending(true);
    layerSet set;

    // Version 160 renumbered 5 to 8, 30 to 116 and 40 to 126; 14 stays.
    const LayerPersistenceBytes table = oldLayerTable(101, 0x01,
                                      {{5, 0x2A, 4, 3, 2, 0},
                                       {14, 0x01, 0, 1, 0, 0},
                                       {30, 0x01, 9, 2, 1, 10},
                                       {40, 0x01, 0, 1, 0, 20},
                                       {3, 0x01, 0, 1, 0, 30}});
    // The names stand at the offsets the table gives: "Garage" at 10, "  Porch" at 20 and "Bogus"
    // at 30. The zero at the start gives entries with offset 0 an empty name.
    LayerPersistenceBytes names;
    names.u8(0);
    names.data.resize(10, 0);
    for (const char c : std::string("Garage")) {
        names.u8(c);
    }
    // Growing the block to the next offset fills it with zeros, which also end the name before:
    // "Garage" takes bytes 10 to 15, and 16 to 19 are zero.
    names.data.resize(20, 0);
    for (const char c : std::string("  Porch")) {
        names.u8(c);
    }
    names.data.resize(30, 0);
    for (const char c : std::string("Bogus")) {
        names.u8(c);
    }
    // No further name follows to bring filling zeros, so the last one needs its own closing zero.
    names.u8(0);

    // The table has to be read before the names, because only its entries tell which layer a place
    // in the names record belongs to.
    set.readLegacyLayerRecords(*streamOf(table, 160, &document), kOldLayerTableRecord);
    set.readLegacyLayerRecords(*streamOf(names, 160, &document), kOldLayerNamesRecord);

    const auto eight = set.getLayerConst(8);
    // Entry 5 has the flags 0x2A: 0x20 used by objects, 0x08 reference and 0x02 locked. Bit 0x01
    // is off, so the layer is hidden.
    EXPECT_FALSE(eight->getDisplayedBit());
    EXPECT_TRUE(eight->isLocked());
    EXPECT_TRUE(eight->isReferenceDefault());
    EXPECT_TRUE(eight->isUsedByObjects());
    EXPECT_EQ(eight->getColor(), legacyPaletteColor(4, false));
    EXPECT_EQ(eight->getLineWeight(), 3);
    EXPECT_EQ(eight->getLineStyle(), 2);
    EXPECT_EQ(set.getLayerConst(116)->getName(), "Garage");
    EXPECT_EQ(set.getLayerConst(116)->getColor(), legacyPaletteColor(9, false));
    // The leading spaces of the stored name are removed, and the name still counts as given and
    // not as a default.
    EXPECT_EQ(set.getLayerConst(126)->getName(), "Porch");
    EXPECT_FALSE(set.getLayerConst(126)->isNameDefaulted());
    EXPECT_EQ(set.getLayerConst(3)->getName(), "Framing, Floor") << "layers below 26 keep their own names";
    EXPECT_TRUE(set.getLayerConst(3)->isNameDefaulted());
    // The table covers this layer with an entry whose offset is 0, so it gets its number as its
    // name.
    EXPECT_EQ(set.getLayerConst(150)->getName(), "150");
    // Files of version 172 and older had layer 14 hidden and locked.
    EXPECT_FALSE(set.getLayerConst(14)->getDisplayedBit());
    EXPECT_TRUE(set.getLayerConst(14)->isLocked());
    EXPECT_TRUE(set.contains(199));
}

TEST(LegacyLayerRecords, UnlistedLayersOfShortTables)
{
    struct Case {
        int count;
        int flags;
        bool traced; // a table of neither 200 nor 101 entries
    };
    // Tables of 101 and 200 entries are the expected sizes. One of 150 is read as well, but leaves
    // a message.
    const Case cases[] = {{101, 0x01, false}, {101, 0x00, false}, {200, 0x00, false}, {150, 0x01, true}};
    testing_support::InternalErrorsShown shown;
    for (const Case& c : cases) {
        MessageModeGuard guard(kModeLogOnly);
        // Taken anew in each row, so that the message of one table is not counted for the next.
        const size_t start = getMessagingSystem().recordCount();
        Document document;
        document.setOldLayerRecordsPending(true);
        layerSet set;
        set.readLegacyLayerRecords(*streamOf(oldLayerTable(c.count, c.flags, {}), 160, &document),
                                   kOldLayerTableRecord);
        // Entry 64 becomes layer 64 + 86 = 150, by the same shift that takes 30 to 116, so the
        // layer shows the flags of the table.
        EXPECT_EQ(set.getLayerConst(150)->getDisplayedBit(), c.flags != 0) << "entry 64 of " << c.count;
        EXPECT_EQ(reportedCode(start, 272000001), c.traced) << c.count;
        if (c.count == 101) {
            // Entries 101..113 of version 160 would be layers 187..199: the
            // table does not list them.
            const auto unlisted = set.getLayerConst(190);
            // Layers the table does not list are shown if more than 20 listed ones are. With 101
            // entries of flags 0x01 they are shown, with 0x00 they are hidden.
            EXPECT_EQ(unlisted->getDisplayedBit(), c.flags != 0) << "more than 20 shown: " << c.flags;
            EXPECT_EQ(unlisted->getColor(), legacyPaletteColor(3, false));
            // Entry 100 is the last of the table and becomes layer 100 + 86 = 186. It keeps its
            // own palette colour 0, while the unlisted layers after it get colour 3.
            EXPECT_EQ(set.getLayerConst(186)->getColor(), legacyPaletteColor(0, false)) << "listed as 100";
        }
    }
}

TEST(LegacyLayerRecords, OldLayerTablesNeedTheirDocumentsMark)
{
    const LayerPersistenceBytes table = oldLayerTable(200, 0x00, {});
    {
        Document document;
        layerSet set;
        set.readLegacyLayerRecords(*streamOf(table, 160, &document), kOldLayerTableRecord);
        // All entries have flags 0, so layer 0 would be hidden had the table been taken.
        EXPECT_TRUE(set.getLayerConst(0)->getDisplayedBit()) << "not pending: the record is not taken";
        EXPECT_FALSE(set.contains(100));
    }
    MessageModeGuard guard(kModeLogOnly);
    const size_t start = getMessagingSystem().recordCount();
    layerSet set;
    // A stream without a document has no mark to ask. The table is refused here too, and one
    // message is recorded.
    set.readLegacyLayerRecords(*streamOf(table, 160), kOldLayerTableRecord);
    EXPECT_FALSE(set.contains(100));
    const auto reports = reportsSinceInLayerPersistence(start);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].file, "LayerSet.cpp");
    EXPECT_EQ(reports[0].line, 874);
}

// ---- damaged counts

TEST(LayerPersistenceDamage, DamagedCountsAreRefusedWithoutAllocating)
{
    struct Case {
        const char* what;
        int32_t version;
        LayerPersistenceBytes stored;
        std::function<void(baseIOStream&)> read;
    };
    Document document;
    // Each reader makes its own target, so what a failed read leaves behind cannot reach the next
    // row.
    const auto readSet = [](baseIOStream& s) {
        layerSet set;
        set.read(s);
    };
    const auto readGroup = [](baseIOStream& s) {
        PlanOwner plan(false);
        plan.mMain.read(s);
    };
    const auto readTable = [](baseIOStream& s) {
        layerSet set;
        set.readLegacyLayerRecords(s, kOldLayerTableRecord);
    };
    const auto readNamed = [](baseIOStream& s) {
        layerSet set;
        set.readLegacyNameRecord(s);
    };
    // The table's count claims 200 entries, but only 10 follow.
    LayerPersistenceBytes tornTable = oldLayerTable(10, 1, {});
    // Changes the low byte of the count from 10 to 200. The reader is then promised 200 * 6 = 1200
    // bytes of entries and finds 60.
    tornTable.data[0] = 200;
    // The rows cover counts that are far too large, negative ones, and believable ones with too
    // little data behind them, such as 40 layers followed by a single spec. All of them must end
    // in the same error.
    const Case cases[] = {
        {"layerSpec list of a set", 1537, LayerPersistenceBytes().str("S").i32(0x7FFFFFFF), readSet},
        {"negative layerSpec count", 1537, LayerPersistenceBytes().str("S").i32(-2), readSet},
        {"drawing layers of an old set", 970, LayerPersistenceBytes().str("S").i32(0).i32(1000000), readSet},
        {"drawing layers beyond the data", 970, LayerPersistenceBytes().str("S").i32(0).i32(40).add(specRecord970(1, 1, "")),
         readSet},
        {"negative layers of an old set", 970, LayerPersistenceBytes().str("S").i32(85).i32(0), readSet},
        {"sets of a group", 1537, LayerPersistenceBytes().i32(0x7FFFFFFF), readGroup},
        {"negative set count", 1537, LayerPersistenceBytes().i32(-5), readGroup},
        {"old layer table", 160, tornTable, readTable},
        {"named layers", 400, LayerPersistenceBytes().u16(33).add(specRecord400(1, 1, 0, "", 0, 0, 0)), readNamed},
    };
    for (const Case& c : cases) {
        // Set again for each row: the table is read only while the mark is on, and reading named
        // layers can clear it.
        document.setOldLayerRecordsPending(true);
        MessageModeGuard guard(kModeLogOnly);
        const size_t start = getMessagingSystem().recordCount();
        auto stream = streamOf(c.stored, c.version, &document);
        // Made after the stream, so that the stream's own copy of the bytes is not counted.
        AllocationCounter counter;
        try {
            c.read(*stream);
            // Reached only if the read did not throw. It marks the test as failed and lets the
            // remaining rows run.
            ADD_FAILURE() << c.what << ": read without error";
        } catch (const baseIOStream::exception& error) {
            EXPECT_EQ(error.getCode(), baseIOStream::kBadData) << c.what;
        }
        // The limit is 1 MiB in total. Reserving room for 0x7FFFFFFF specs from the count alone
        // would go far beyond it.
        EXPECT_LT(counter.bytes(), 1u << 20) << c.what;
        // The exception is not enough; the damage must also be recorded as a message.
        EXPECT_TRUE(reportedCode(start, kDamagedFileData)) << c.what;
    }
}

TEST(LayerPersistenceDamage, DamagedSetRecordIsReportedAndKept)
{
    Document document;
    PlanOwner plan;
    MessageModeGuard guard(kModeLogOnly);
    const size_t start = getMessagingSystem().recordCount();
    // A set of version 400 whose layers stop after two.
    LayerPersistenceBytes b;
    b.str("Torn").u16(0).u16(0);
    // Two specs follow counts of 0, fewer than a set of this version reads, so the data ends in
    // the middle of the drawing layers.
    b.add(specRecord400(1, 1, 0, "", 0, 0, 0)).add(specRecord400(1, 1, 0, "", 0, 0, 0));
    auto stream = streamOf(b, 400, &document);
    // Unlike the direct reads above, the group's record reader lets no exception out. It answers
    // that the record was handled and keeps the set with what was read.
    EXPECT_TRUE(plan.mMain.readLegacyRecord(*stream, kLayerSetRecord));
    EXPECT_TRUE(plan.mMain.findSet("Torn"));
    bool fromRecordReader = false;
    for (const MessageRecord& record : reportsSinceInLayerPersistence(start)) {
        // A match found earlier is kept while the loop goes on, so the message may stand anywhere
        // among those recorded.
        fromRecordReader = fromRecordReader || (record.code == kDamagedFileData && record.file == "PictIO.h" &&
                                                record.line == 97);
    }
    EXPECT_TRUE(fromRecordReader);
}
