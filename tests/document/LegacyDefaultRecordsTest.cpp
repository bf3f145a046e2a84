// Records of old plan files that fill the document defaults: the array of
// object labels that goes to the default schedules, arrays of wall types,
// and the CAD blocks that follow an old block list in records of their own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StreamTestSupport.h"
#include "cad/cadBlock.h"
#include "common/CadBlockBytes.h"
#include "common/PatternRecordBytes.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/legacy_objList.h"
#include "document/pictIO.h"
#include "draw/filePattern.h"
#include "draw/pattern.h"
#include "foundation/Units.h"
#include "text/objectLabel.h"
#include "text/schedule.h"
#include "wall/wallFrameSpec.h"
#include "WallFramingSettingsBytes.h"

namespace {

using testing_support::ReportWatch;

// Report code the tests count when a record's content is cut short or its count goes beyond the
// file. A label or file pattern count of zero or less is told by the text "numItems > 0" instead,
// so the damage cases check one or the other.
constexpr int kLegacyDefaultRecordsDamagedData = 272030113;
constexpr int16_t kLabelArrayType = 235;
constexpr int16_t kWallTypeArrayType = 215;

// The bytes of records of an old file, each of a type with its payload.
class RecordBytes {
public:
    // Appends one record: two bytes of length, two bytes of type, both low byte first, then the
    // payload. Type 23 with the payload 1, 2, 3, 4 becomes 08 00 17 00 01 02 03 04. The length is
    // taken from the payload given, so a payload cut beforehand still makes a well-formed record
    // whose content ends too early.
    RecordBytes& add(int16_t type, const std::vector<uint8_t>& payload)
    {
        // The length counts its own four header bytes. It is held in 16 bits, so a payload may
        // have at most 65531 bytes before the length wraps.
        const auto length = static_cast<uint16_t>(payload.size() + 4);
        mBytes.push_back(static_cast<char>(length & 0xFF));
        mBytes.push_back(static_cast<char>(length >> 8));
        mBytes.push_back(static_cast<char>(type & 0xFF));
        mBytes.push_back(static_cast<char>((type >> 8) & 0xFF));
        mBytes.append(payload.begin(), payload.end());
        return *this;
    }
    // Bytes that are no whole record (damage after the records).
    RecordBytes& raw(const std::vector<uint8_t>& bytes)
    {
        // No header is added, so the caller can give a length that does not fit what follows.
        mBytes.append(bytes.begin(), bytes.end());
        return *this;
    }
    // Opens the file at the version, with its first record read.
    void open(pictIO& file, int32_t version, Document& document) const
    {
        // The records go through a real file, so the readers under test meet them through the same
        // pictIO calls as any other file. The first record added becomes the current one, which is
        // where the table readers start; records after it are still to be read.
        const auto path = stream_test::fileWith("old.pl3", mBytes);
        // A failed ASSERT leaves this function but not the test that called it, so the test goes
        // on with a file that is not ready.
        ASSERT_GE(file.open(path.string(), 0), 0);
        file.setVersion(version);
        file.setDocument(&document);
        file.setManagedDocument(&document);
        int16_t length = 0;
        ASSERT_NE(file.readRecord(length, false), nullptr);
    }

private:
    std::string mBytes;
};

// An array's count as the version stores it.
void writeCount(baseIOStream& out, int32_t version, int32_t count)
{
    // Both forms take four bytes: one 32-bit count from version 300, before that a 16-bit count
    // and two zero bytes. An older count can therefore be at most 0x7fff, the value used for the
    // old count beyond the file.
    if (version >= 300) {
        out.writeInt32(count);
    } else {
        out.writeInt16(static_cast<int16_t>(count));
        out.writeInt16(0);
    }
}

// The count is given apart from the texts so that a test can state more labels than it writes, or
// a negative number. With a truthful count the two must be kept equal by the caller.
std::vector<uint8_t> labelArray(int32_t version, int32_t count, const std::vector<std::string>& texts)
{
    memoryBufferIOStream out(version, baseIOStream::kAccessWrite, 0);
    writeCount(out, version, count);
    for (const std::string& text : texts) {
        // Each label fills a field of fixed size, padded with zeros. The text must fit in the
        // field, as the copy does not check its length.
        std::vector<char> field(objectLabel::kLegacyRecordSize, '\0');
        std::copy(text.begin(), text.end(), field.begin());
        out.writeBytes(field.data(), field.size());
    }
    return out.bytes();
}

// Gives the texts in schedule order with duplicates kept, so a comparison also checks order and
// repeats. In these tests kind 17 receives the "D" labels and kind 18 the "W" labels.
std::vector<std::string> labelTexts(genPlanInfo& info, int kind)
{
    std::vector<std::string> texts;
    for (const objectLabel& label : info.getDefaultSchedule(kind)->getLabels()) {
        texts.push_back(label.getText());
    }
    return texts;
}

} // namespace

// Versions 250 and 400 lie on either side of 300, where the stored form of the count changes, so
// both forms are read with the same labels.
TEST(LegacyDefaultRecords, DoorAndWindowLabelsGoToTheirSchedules)
{
    for (const int32_t version : {250, 400}) {
        SCOPED_TRACE(version);
        Document document;
        genPlanInfo info(&document);
        pictIO file;
        RecordBytes()
            .add(kLabelArrayType, labelArray(version, 5, {"D", "W", "X", "D", "DW"}))
            .open(file, version, document);
        ReportWatch watch;
        // The result counts the labels read, not those placed: all five are counted though three
        // reach a schedule. "X" and "DW" go to neither, which shows that the whole text has to
        // match and not just its first letter.
        EXPECT_EQ(info.readLegacyObjectLabels(file), 5);
        EXPECT_EQ(labelTexts(info, 17), (std::vector<std::string>{"D", "D"}));
        EXPECT_EQ(labelTexts(info, 18), (std::vector<std::string>{"W"}));
        EXPECT_TRUE(watch.added().empty());
    }
}

// A damaged array is all or nothing: the call returns 0 and both schedules stay empty, even where
// a whole label comes before the damage.
TEST(LegacyDefaultRecords, DamagedLabelArraysAddNothing)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
        const char* report;
        int code;
    };
    std::vector<uint8_t> cut = labelArray(400, 2, {"D", "W"});
    // Ten bytes are taken from the end, out of the field of "W". The label "D" before it is still
    // whole, yet the test expects it not to be added.
    cut.resize(cut.size() - 10);
    // A case with a report text is checked by that text and its code is unused; a case with a null
    // text is checked by its code.
    const Case cases[] = {
        {"no labels", labelArray(400, 0, {}), "numItems > 0", 0},
        {"a negative count", labelArray(400, -3, {"D"}), "numItems > 0", 0},
        {"more labels than the file holds", labelArray(400, 0x01000000, {"D"}), nullptr, kLegacyDefaultRecordsDamagedData},
        {"a label cut short", cut, nullptr, kLegacyDefaultRecordsDamagedData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        genPlanInfo info(&document);
        pictIO file;
        RecordBytes().add(kLabelArrayType, c.payload).open(file, 400, document);
        // The watch is made after the file is opened, so what it counts comes from the read under
        // test.
        ReportWatch watch;
        EXPECT_EQ(info.readLegacyObjectLabels(file), 0);
        EXPECT_TRUE(labelTexts(info, 17).empty());
        EXPECT_TRUE(labelTexts(info, 18).empty());
        if (c.report != nullptr) {
            EXPECT_EQ(watch.count(c.report), 1);
        } else {
            EXPECT_EQ(watch.countCode(c.code), 1);
        }
    }
}

namespace {

// Writes the wall types with their own writer at the newest version, after a count that may differ
// from the number of names. The last argument drops that many bytes from the end and must not
// exceed the size, since the subtraction is unsigned.
std::vector<uint8_t> wallTypeArray(int32_t count, const std::vector<std::string>& names, size_t cutBy = 0)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    writeCount(out, kVersionNewest, count);
    for (const std::string& name : names) {
        WallType type(name);
        type.write(out);
    }
    std::vector<uint8_t> bytes = out.bytes();
    bytes.resize(bytes.size() - cutBy);
    return bytes;
}

std::vector<std::string> wallTypeNames(const genPlanInfo& info)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < info.getWallTypeCount(); ++i) {
        names.push_back(info.getWallType(i)->getName());
    }
    return names;
}

} // namespace

// Unlike the label arrays, a cut array keeps the wall types read before the cut and reports the
// damage once. What the plan already had stays in front in each case.
TEST(LegacyDefaultRecords, WallTypeArraysAreAppendedAndACutOneKeepsWhatWasRead)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
        int32_t appended;
        int reports;
    };
    // Five bytes off the end damage "Stud" and leave "Brick" whole, so one is appended. In the
    // last case "Brick" is whole too, but the count of 8388608 is refused as a whole and nothing
    // is appended.
    const Case cases[] = {
        {"whole", wallTypeArray(2, {"Brick", "Stud"}), 2, 0},
        {"the second cut short", wallTypeArray(2, {"Brick", "Stud"}, 5), 1, 1},
        {"a count beyond the file", wallTypeArray(0x00800000, {"Brick"}), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        genPlanInfo info(&document);
        info.addWallType(std::make_shared<WallType>("Existing"));
        pictIO file;
        RecordBytes().add(kWallTypeArrayType, c.payload).open(file, kVersionNewest, document);
        ReportWatch watch;
        EXPECT_EQ(info.appendWallTypesFromRecord(file), c.appended);
        std::vector<std::string> expected = {"Existing", "Brick", "Stud"};
        // Keeps "Existing" and as many new names as the case appends: 2 leaves all three, 1 leaves
        // "Existing" and "Brick", 0 leaves "Existing" alone.
        expected.resize(static_cast<size_t>(1 + c.appended));
        EXPECT_EQ(wallTypeNames(info), expected);
        EXPECT_EQ(watch.countCode(kLegacyDefaultRecordsDamagedData), c.reports);
    }
}

TEST(LegacyDefaultRecords, TheFirstWallTypeOfAnOldFileGetsAMainMaterialThePlanHas)
{
    struct Case {
        int32_t version;
        bool fixed;
    };
    // 1471 and 1472 are the two sides of the limit: the first is still brought up to date, the
    // second is not. Version -1 is numerically below the limit but must not be taken for an old
    // file.
    for (const Case c : {Case{1400, true}, Case{1471, true}, Case{1472, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.version);
        Document document;
        genPlanInfo info(&document);
        // The default numbered 8 is set to material 3, and that is the value the first wall type's
        // line must end up with in place of 2000.
        info.setDefaultMaterialNumber(8, 3);
        auto first = std::make_shared<WallType>("First");
        first->getLine(0).wloMaterialID = 2000;
        // The second type starts with the same material 2000, so a change made to more than the
        // first type would show.
        auto second = std::make_shared<WallType>("Second");
        second->getLine(0).wloMaterialID = 2000;
        info.addWallType(first);
        info.addWallType(second);
        info.ensureWallTypes(c.version);
        EXPECT_EQ(first->getLine(0).wloMaterialID, c.fixed ? 3 : 2000);
        EXPECT_EQ(second->getLine(0).wloMaterialID, 2000) << "only the first is brought up to date";
    }
}

// Reading goes in two steps: the list's own read learns which slots are used, then
// convertAfterRead fills those slots in order from the block records that follow in the file. The
// second step depends on the first having run.
TEST(LegacyDefaultRecords, BlocksOfAnOldListFollowInRecordsOfTheirOwn)
{
    UnitSystemGuard imperial(false);
    constexpr int32_t v = 400;
    // A list of four slots of which slots 1 and 3 are used.
    memoryBufferIOStream head(v, baseIOStream::kAccessWrite, 0);
    // The last four values belong to the slots 0 to 3: -1 marks slots 0 and 2 as empty, while 1
    // and 3 mark the used ones.
    for (const int32_t value : {4, 0, 3, 0, -1, 1, -1, 3}) {
        head.writeInt32(value);
    }
    // Builds a block's payload at version 400 with just its name set by the test. The lambda can
    // use the version without capturing it because it is a constant expression.
    const auto blockRecord = [](const std::string& name) {
        block_bytes::OldBlock old{v};
        old.name = name;
        return block_bytes::oldBlockBytes(old);
    };

    struct Case {
        const char* what;
        std::vector<std::string> blocks;
        int16_t lastType;
        std::vector<std::string> slots;
        bool failed;
    };
    // A last type of 0 means that no further record is written. In both failing cases "Porch"
    // keeps its slot, slot 3 stays empty, and the file is marked as failed because the second
    // block was due and did not come.
    const Case cases[] = {
        {"both records", {"Porch", "Gate"}, 0, {"", "Porch", "", "Gate"}, false},
        {"a record of another kind", {"Porch"}, 23, {"", "Porch", "", ""}, true},
        {"no record", {"Porch"}, 0, {"", "Porch", "", ""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        legacy_objList<cadBlock> list;
        memoryBufferIOStream in(head.bytes());
        in.setVersion(v);
        list.read(in);

        RecordBytes records;
        // Opening the file reads its first record, so a small record is put in front; without it
        // the first block would already be the current record when convertAfterRead looks for the
        // next one.
        records.add(1, {0});
        for (const std::string& name : c.blocks) {
            records.add(cadBlock::kType, blockRecord(name));
        }
        if (c.lastType != 0) {
            records.add(c.lastType, {1, 2, 3, 4});
        }
        pictIO file;
        records.open(file, v, document);
        list.convertAfterRead(file);
        std::vector<std::string> slots;
        // All four slots are visited, and an empty one gives "", so a block placed in the wrong
        // slot fails the comparison.
        for (int32_t i = 0; i < 4; ++i) {
            slots.push_back(list.getAt(i) != nullptr ? list.getAt(i)->getName() : "");
        }
        EXPECT_EQ(slots, c.slots);
        EXPECT_EQ(file.hasFailed(), c.failed);
        // The record of type 23 must still be readable after the failure, so the reader has to
        // look at a record's type without using the record up.
        if (c.lastType != 0) {
            int16_t length = 0;
            const uint8_t* left = file.readRecord(length, false);
            ASSERT_NE(left, nullptr) << "the other record is left for the next reader";
            // The type is in bytes 2 and 3 of the record, low byte first. The shift binds tighter
            // than the or, so the bytes 17 00 give 23.
            EXPECT_EQ(left[2] | left[3] << 8, c.lastType);
        }
    }

    // From 556 the blocks were in the list itself: no records are taken.
    legacy_objList<cadBlock> newer;
    // Sixteen bytes that make four 32-bit values, 0, 0, -1 and 0: a list without any slots.
    memoryBufferIOStream empty(std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    empty.setVersion(600);
    newer.read(empty);
    Document document;
    pictIO file;
    // The block record comes second, after the one that opening reads, so it is the next record
    // when convertAfterRead runs.
    RecordBytes().add(1, {0}).add(cadBlock::kType, blockRecord("Porch")).open(file, 600, document);
    newer.convertAfterRead(file);
    EXPECT_FALSE(file.hasFailed());
    int16_t length = 0;
    EXPECT_NE(file.readRecord(length, false), nullptr) << "the block record is still there";
}

namespace {

constexpr int16_t kFilePatternTableType = 224;

// One entry of a table to be written. The flag says that the entry's pattern is in the records
// after the table; in these tests such records are written for version 299 alone.
struct OldEntry {
    int16_t tag;
    bool fromRecords;
    float scale;
};

// A table of file patterns as the version stores it, its count given apart
// from the entries written.
std::vector<uint8_t> filePatternTable(int32_t version, int32_t count, const std::vector<OldEntry>& entries)
{
    // An entry takes 12 bytes from version 300 and 16 before it, where four more zero bytes come
    // ahead of the flag. The tests that cut a table rely on these sizes.
    memoryBufferIOStream out(version, baseIOStream::kAccessWrite, 0);
    writeCount(out, version, count);
    for (const OldEntry& entry : entries) {
        out.writeInt16(entry.tag);
        out.writeInt16(0);
        if (version < 300) {
            out.writeInt32(0);
        }
        out.writeInt32(entry.fromRecords ? 1 : 0);
        out.writeFloat(entry.scale);
    }
    return out.bytes();
}

// The name and then the path, each ended by a zero byte: "Brick" and "/p/a.pat" make 6 + 9 = 15
// bytes.
std::vector<uint8_t> nameRecord(const std::string& name, const std::string& path)
{
    std::vector<uint8_t> bytes(name.begin(), name.end());
    bytes.push_back(0);
    bytes.insert(bytes.end(), path.begin(), path.end());
    bytes.push_back(0);
    return bytes;
}

// A table whose first entry fills one first; each test adds the table or
// damage after it.
struct FilePatternTable {
    // The document is declared before the plan info that is given its address, so it is built
    // first and destroyed last.
    Document document;
    genPlanInfo info{&document};
    pictIO file;

    FilePatternTable()
    {
        auto entry = std::make_unique<filePattern>();
        // Tag 99 is used by no table in the tests. Seeing it afterwards means the old table was
        // kept; its absence means the new one took its place.
        entry->setTag(99);
        info.addFilePattern(std::move(entry));
    }
    std::vector<int16_t> tags() const
    {
        std::vector<int16_t> tags;
        for (int32_t i = 0; i < info.getFilePatternCount(); ++i) {
            tags.push_back(info.getFilePattern(i)->getTag());
        }
        return tags;
    }
    // Gives the type of the next record, or 0 when there is none or it is shorter than a header.
    // It reads from the file, so it belongs after the read under test, to show where that read
    // stopped.
    int16_t nextType()
    {
        int16_t length = 0;
        const uint8_t* record = file.readRecord(length, false);
        return record != nullptr && length >= 4 ? static_cast<int16_t>(record[2] | (record[3] << 8)) : 0;
    }
};

} // namespace

// Before version 300 an entry marked as coming from records takes three of them: 223 with its name
// and path, 221 with the pattern and 222 with the family. Version 400 has the same mark on entry 6
// but no such records follow, and that must neither be reported nor cost the next record.
TEST(LegacyDefaultRecords, FilePatternTablesTakeTheirPatternsFromTheRecordsAfterThem)
{
    for (const int32_t version : {299, 400}) {
        SCOPED_TRACE(version);
        FilePatternTable t;
        RecordBytes records;
        records.add(kFilePatternTableType,
                    filePatternTable(version, 3, {{5, false, 2.5f}, {6, true, 0.5f}, {7, false, 1.0f}}));
        if (version < 300) {
            records.add(223, nameRecord("Brick", "/p/a.pat"))
                .add(221, testing_support::legacyPatternRecord())
                .add(222, testing_support::legacyFamily());
        }
        // This record's type 5 has nothing to do with the entry tagged 5; it marks where the table
        // reader must stop.
        records.add(5, {1, 2, 3, 4}).open(t.file, version, t.document);
        ReportWatch watch;
        EXPECT_EQ(t.info.readLegacyFilePatterns(t.file), 3);
        EXPECT_TRUE(watch.added().empty());
        // The table read takes the place of the one before.
        EXPECT_EQ(t.tags(), (std::vector<int16_t>{5, 6, 7}));
        EXPECT_EQ(t.info.getFilePatternSlots(), 3);
        // The scale is stored as a float and compared as a double. 2.5 is exact in both, so no
        // rounding gets in the way.
        EXPECT_DOUBLE_EQ(t.info.getFilePattern(0)->getScale(), 2.5);
        EXPECT_EQ(t.info.getFilePattern(0)->getPattern(), nullptr);
        EXPECT_EQ(t.info.getFilePattern(2)->getPattern(), nullptr);
        // Entry 1, tagged 6, is the one marked as coming from records. The entries around it must
        // stay without a pattern, which shows that the records went to the right entry.
        const filePattern& loaded = *t.info.getFilePattern(1);
        if (version < 300) {
            ASSERT_NE(loaded.getPattern(), nullptr);
            EXPECT_DOUBLE_EQ(loaded.getPattern()->getSpacing(0), 4.0);
            EXPECT_EQ(loaded.getName().getName(), "Brick");
            EXPECT_EQ(loaded.getName().getPath(), "/p/a.pat");
        }
        EXPECT_EQ(t.nextType(), 5) << "the record after the patterns is left for the next reader";
    }
}

// When not a single entry can be read the old table stays, so the replacement must wait until the
// new entries are known. The call returns 0 and the damage is told once.
TEST(LegacyDefaultRecords, ADamagedFilePatternTableLeavesTheTableAsItWas)
{
    struct Case {
        const char* what;
        int32_t version;
        std::vector<uint8_t> payload;
        const char* report;
    };
    // One entry makes 4 + 12 = 16 bytes, and cutting 6 leaves the count and half of the entry: its
    // tag, two zero bytes and two bytes of the flag.
    std::vector<uint8_t> halfEntry = filePatternTable(400, 1, {{5, false, 1.0f}});
    halfEntry.resize(halfEntry.size() - 6);
    // At 16 bytes an entry, the old count of 0x7fff would need 524272 bytes, far more than this
    // file has. The version 400 count of 0x00100000 asks for over a million entries.
    const Case cases[] = {
        {"no entries", 400, filePatternTable(400, 0, {}), "numItems > 0"},
        {"a negative count", 400, filePatternTable(400, -2, {{5, false, 1.0f}}), "numItems > 0"},
        {"a count beyond the file", 400, filePatternTable(400, 0x00100000, {{5, false, 1.0f}}), nullptr},
        {"an old count beyond the file", 299, filePatternTable(299, 0x7fff, {{5, false, 1.0f}}), nullptr},
        {"the only entry cut short", 400, halfEntry, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilePatternTable t;
        // A record after the table lets a cut entry's count pass the first
        // check: the entry is still not read past its own record.
        RecordBytes().add(kFilePatternTableType, c.payload).add(5, std::vector<uint8_t>(40, 0)).open(
            t.file, c.version, t.document);
        ReportWatch watch;
        EXPECT_EQ(t.info.readLegacyFilePatterns(t.file), 0);
        EXPECT_EQ(t.tags(), (std::vector<int16_t>{99}));
        if (c.report != nullptr) {
            EXPECT_EQ(watch.count(c.report), 1);
        } else {
            EXPECT_EQ(watch.countCode(kLegacyDefaultRecordsDamagedData), 1);
        }
    }
}

// One whole entry is enough for the new table to replace the old: the result is 2 and tag 99 is
// gone, though the damage is still reported.
TEST(LegacyDefaultRecords, AFilePatternTableCutShortKeepsTheEntriesBeforeTheCut)
{
    FilePatternTable t;
    std::vector<uint8_t> payload = filePatternTable(400, 3, {{5, false, 1.0f}, {6, false, 1.0f}, {7, false, 1.0f}});
    // Three entries make 4 + 36 = 40 bytes. The 34 left hold the entries tagged 5 and 6, which end
    // at byte 28, and six bytes of the third.
    payload.resize(payload.size() - 6);
    RecordBytes().add(kFilePatternTableType, payload).add(5, std::vector<uint8_t>(40, 0)).open(t.file, 400,
                                                                                                t.document);
    ReportWatch watch;
    EXPECT_EQ(t.info.readLegacyFilePatterns(t.file), 2);
    EXPECT_EQ(t.tags(), (std::vector<int16_t>{5, 6}));
    EXPECT_EQ(watch.countCode(kLegacyDefaultRecordsDamagedData), 1);
    EXPECT_EQ(t.nextType(), 5) << "the record after the cut is not read as part of the table";
}

TEST(LegacyDefaultRecords, DamagedPatternRecordsLeaveTheirEntryWithoutAPattern)
{
    std::vector<uint8_t> cutPattern = testing_support::legacyPatternRecord();
    // Shortens the pattern to its first 40 bytes. The record must be longer than that, as resize
    // would otherwise add zeros instead of cutting.
    cutPattern.resize(40);
    {
        // A damaged pattern record: its entry has no pattern, the next entry
        // takes the pattern that follows.
        FilePatternTable t;
        // Two full sets of name, pattern and family, the first with the cut pattern. The reader
        // must get past the rest of the first set, its family record included, for the second
        // entry to find "Tile".
        RecordBytes()
            .add(kFilePatternTableType, filePatternTable(299, 2, {{5, true, 1.0f}, {6, true, 1.0f}}))
            .add(223, nameRecord("Broken", "/p/a.pat"))
            .add(221, cutPattern)
            .add(222, testing_support::legacyFamily())
            .add(223, nameRecord("Tile", "/p/b.pat"))
            .add(221, testing_support::legacyPatternRecord())
            .add(222, testing_support::legacyFamily())
            .open(t.file, 299, t.document);
        ReportWatch watch;
        EXPECT_EQ(t.info.readLegacyFilePatterns(t.file), 2);
        EXPECT_EQ(watch.countCode(kLegacyDefaultRecordsDamagedData), 1);
        EXPECT_EQ(t.info.getFilePattern(0)->getPattern(), nullptr);
        // The name "Broken" was read whole before the damage, but it must not stay on an entry
        // that has no pattern.
        EXPECT_TRUE(t.info.getFilePattern(0)->getName().isEmpty());
        ASSERT_NE(t.info.getFilePattern(1)->getPattern(), nullptr);
        EXPECT_EQ(t.info.getFilePattern(1)->getName().getName(), "Tile");
        EXPECT_DOUBLE_EQ(t.info.getFilePattern(1)->getPattern()->getSpacing(0), 4.0);
    }
    {
        // A record whose length is damaged: nothing after it is read as a
        // pattern, and the table itself is kept.
        FilePatternTable t;
        // The loose header gives the length 0xFFF0, which is 65520, or -16 when taken as signed,
        // and the type 221. The pattern record after it is whole, yet must not be used, as its
        // start can no longer be told from the damaged length.
        RecordBytes()
            .add(kFilePatternTableType, filePatternTable(299, 2, {{5, true, 1.0f}, {6, true, 1.0f}}))
            .raw({0xF0, 0xFF, 221, 0})
            .add(221, testing_support::legacyPatternRecord())
            .open(t.file, 299, t.document);
        ReportWatch watch;
        EXPECT_EQ(t.info.readLegacyFilePatterns(t.file), 2);
        // Both entries wanted a pattern, but there is one report: reading stops at the damaged
        // length and does not try again for the second entry.
        EXPECT_EQ(watch.countCode(kLegacyDefaultRecordsDamagedData), 1);
        EXPECT_EQ(t.tags(), (std::vector<int16_t>{5, 6}));
        EXPECT_EQ(t.info.getFilePattern(0)->getPattern(), nullptr);
        EXPECT_EQ(t.info.getFilePattern(1)->getPattern(), nullptr);
    }
}

namespace {

// Framing settings whose reading the user cancels once the first values
// are in.
class CancelledFramingSettings : public wallFrameSpec {
public:
    // Takes two bytes first, so the cancel arrives in the middle of the object and not before its
    // reading has begun.
    baseIOStream& read(baseIOStream& stream) override
    {
        stream.readInt16();
        throw baseIOStream::exception(baseIOStream::kCancelled);
    }
};

} // namespace

// The same exception type can mean damage or a cancel, and readObject must tell them apart by
// code: damage becomes a report and a false result, a cancel goes on to the caller.
TEST(LegacyDefaultRecords, AFramingSettingsRecordCutShortIsReportedAndACancelEndsTheRead)
{
    wallFrameSpec stored;
    // The spacing must differ from a new object's own value, or the check could not tell a read
    // that worked from one that changed nothing.
    stored.studSpacing = 384;
    const std::vector<uint8_t> whole = wall_framing_test::oldSettingsBytes(stored, 938, 0x50);
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut);
        Document document;
        pictIO file;
        RecordBytes()
            .add(227, cut ? std::vector<uint8_t>(whole.begin(), whole.end() - 30) : whole)
            .open(file, 938, document);
        ReportWatch watch;
        wallFrameSpec read;
        EXPECT_EQ(file.readObject(read), !cut);
        EXPECT_EQ(watch.countCode(kLegacyDefaultRecordsDamagedData), cut ? 1 : 0);
        // The cut record is compared with a newly made object, so values read before the cut must
        // not reach the object the caller passed in.
        EXPECT_EQ(read.studSpacing, cut ? wallFrameSpec().studSpacing : 384) << "a cut record changes nothing";
    }
    // A cancel is no damage: it leaves the reader, unreported.
    Document document;
    pictIO file;
    // The whole record is used here, so the exception can come from the cancel alone and not from
    // missing bytes.
    RecordBytes().add(227, whole).open(file, 938, document);
    ReportWatch watch;
    CancelledFramingSettings cancelled;
    EXPECT_EQ(stream_test::errorCodeOf([&] { file.readObject(cancelled); }), baseIOStream::kCancelled);
    EXPECT_EQ(watch.countCode(kLegacyDefaultRecordsDamagedData), 0);
}
