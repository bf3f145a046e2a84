// Pattern names, the document's file patterns and old pattern records.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>

#include "common/PatternRecordBytes.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "draw/PatIO.h"
#include "draw/filePattern.h"
#include "draw/pattern.h"
#include "draw/patternName.h"
#include "shell/PrefMgr.h"

using testing_support::ReportWatch;
using testing_support::legacyFamily;
using testing_support::legacyPatternRecord;

namespace {

// The spacing given here is what getSpacing(0) later returns, so a test can give two patterns
// different spacings and tell which one an entry holds.
std::unique_ptr<pattern> onePattern(double spacing)
{
    auto p = std::make_unique<pattern>();
    p->generate(2, spacing, spacing, 0);
    return p;
}

// The stream is created without a version here, and the tests that read these bytes back set none
// either. Tests of older layouts build their own stream and set the version.
std::vector<uint8_t> bytesOf(filePattern& entry)
{
    memoryBufferIOStream out;
    entry.write(out);
    return out.bytes();
}

} // namespace

TEST(FilePatternEntry, AnEntryWithoutANameIsWrittenEmptyAndKeptWhole)
{
    // Both entries share tag and scale, so the pattern held by the second is the only thing that
    // could make their bytes differ.
    filePattern empty;
    empty.setTag(4);
    empty.setScale(0.5);
    filePattern unnamed;
    unnamed.setTag(4);
    unnamed.setScale(0.5);
    unnamed.setPattern(onePattern(3.0));
    EXPECT_EQ(bytesOf(unnamed), bytesOf(empty));
    // Saving leaves the open document as it was.
    ASSERT_NE(unnamed.getPattern(), nullptr);
    EXPECT_DOUBLE_EQ(unnamed.getPattern()->getSpacing(0), 3.0);
    EXPECT_EQ(bytesOf(unnamed), bytesOf(empty)) << "a second save writes the same";

    // What reaches the file is less than what is in memory: after reading, the tag and scale are
    // back but the unnamed pattern is gone.
    filePattern back;
    const std::vector<uint8_t> bytes = bytesOf(unnamed);
    memoryBufferIOStream in(bytes);
    back.read(in);
    EXPECT_EQ(back.getPattern(), nullptr);
    EXPECT_EQ(back.getTag(), 4);
    EXPECT_DOUBLE_EQ(back.getScale(), 0.5);
}

TEST(FilePatternEntry, AWholeEntryRoundTripsByteForByte)
{
    filePattern entry;
    entry.setTag(2);
    // The name matters here: an entry without one is written as if it had no pattern, and the
    // pattern would not survive the round trip.
    entry.setName(patternName("/p/stone.pat", "Flagstone"));
    entry.setPattern(onePattern(2.0));
    entry.setScale(1.5);
    const std::vector<uint8_t> bytes = bytesOf(entry);
    filePattern back;
    memoryBufferIOStream in(bytes);
    back.read(in);
    // Nothing left over shows that read takes exactly the bytes write produced. An entry followed
    // by other data depends on that.
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(bytesOf(back), bytes);
    EXPECT_TRUE(back == entry);
}

TEST(FilePatternEntry, MoveAssignmentTakesThePatternOver)
{
    filePattern from;
    from.setTag(9);
    from.setPattern(onePattern(1.0));
    // The address is kept to show that the very same object changes hands rather than an equal
    // copy. It is not owned here; the entry is.
    pattern* held = from.getPattern();
    filePattern to;
    // The target starts with a pattern of its own, so the assignment has to replace one and not
    // merely fill an empty place.
    to.setPattern(onePattern(2.0));
    to = std::move(from);
    EXPECT_EQ(to.getPattern(), held);
    EXPECT_EQ(from.getPattern(), nullptr);
    EXPECT_EQ(to.getTag(), 9);
}

TEST(FilePatternTable, EveryAdditionMakesRoomForTenMore)
{
    // Declared before the plan info that is given its address, so it is destroyed after it.
    Document document;
    genPlanInfo defaults(&document);
    EXPECT_EQ(defaults.addFilePattern(std::make_unique<filePattern>()), 0);
    EXPECT_EQ(defaults.addFilePattern(std::make_unique<filePattern>()), 1);
    // Room is counted from the entries present before the addition: the second one finds 1 and
    // makes 1 + 10 = 11 slots, the third finds 2 and makes 12.
    EXPECT_EQ(defaults.getFilePatternSlots(), 11);
    auto third = std::make_unique<filePattern>();
    third->setTag(7);
    EXPECT_EQ(defaults.addFilePattern(std::move(third)), 2) << "fill kind 22";
    EXPECT_EQ(defaults.getFilePatternSlots(), 12);
    EXPECT_EQ(defaults.getFilePatternCount(), 3);
    EXPECT_EQ(defaults.getFilePattern(2)->getTag(), 7);
    ReportWatch watch(true);
    // Index 3 lies within the 12 slots but past the 3 entries in use. The bound is the count, not
    // the room, and passing it gives null and one report.
    EXPECT_EQ(defaults.getFilePattern(3), nullptr);
    EXPECT_EQ(watch.count("314007943"), 1);
}

TEST(PatternNames, EmptinessEqualityAndFileKind)
{
    // A name is empty only when both parts are blank; a path alone or a name alone is enough to
    // make it count.
    EXPECT_TRUE(patternName().isEmpty());
    EXPECT_FALSE(patternName("", "Brick").isEmpty());
    EXPECT_FALSE(patternName("/p/a.pat", "").isEmpty());
    const patternName named("/p/a.pat", "Brick");
    EXPECT_EQ(named, patternName("/p/a.pat", "Brick"));
    // The same name from two different files is two different patterns, because equality takes in
    // the path.
    EXPECT_FALSE(named == patternName("/p/b.pat", "Brick"));
    patternName copy;
    copy.assign(named);
    EXPECT_EQ(copy.getPath(), "/p/a.pat");
    copy.clear();
    EXPECT_TRUE(copy.isEmpty());
}

TEST(PatternNames, Version340NamesTheStandardFileOfThePatternFolder)
{
    testing_support::PreferencesGuard preferences;
    const std::string folder = testing_support::makeTempFolder("patterns").string();
    // The temporary stream closes the file at the end of this statement, so it is complete on disk
    // before the name is read. The lower-case spelling differs on purpose from the standard
    // upper-case one, to show which of the two the path takes.
    std::ofstream(folder + "/tovelqum.PAT") << "x";
    getPrefMgr().setText(kPrefPatternPath, folder);
    memoryBufferIOStream out(340, baseIOStream::kAccessReadWrite, 0);
    // At this version only the name is stored. The path has to be put together on reading, from
    // the preference folder and the file found there.
    out.writeString("Brick");
    memoryBufferIOStream in(out.bytes());
    // The bytes do not say which version wrote them, so the reading stream must be told before
    // read is called.
    in.setVersion(340);
    patternName name;
    name.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(name.getName(), "Brick");
    EXPECT_EQ(name.getPath(), (std::filesystem::path(folder) / "tovelqum.PAT").string());
    // Without such a file the standard name stands.
    std::filesystem::remove(folder + "/tovelqum.PAT");
    memoryBufferIOStream again(out.bytes());
    again.setVersion(340);
    // Reading into the same object again also shows that the path from the first read is replaced.
    name.read(again);
    EXPECT_EQ(name.getPath(), (std::filesystem::path(folder) / "TOVELQUM.PAT").string());
}

// --- Old pattern records -------------------------------------------------------------------

namespace {

// A record of raw bytes of a type.
class RawRecord : public lobject {
public:
    RawRecord(int16_t type, std::vector<uint8_t> bytes) : mType(type), mBytes(std::move(bytes)) {}
    // The copy is allocated with new and belongs to the caller.
    lobject* clone() const override { return new RawRecord(*this); }
    // Both type queries give the same number, so the record is stored under the type the test
    // chose, whichever of them the writer asks.
    int16_t which() const override { return mType; }
    int16_t getRecordType() const override { return mType; }
    baseIOStream& write(baseIOStream& stream) override
    {
        // Only the payload goes out here. The type that nextRecordType finds at bytes 2 and 3 is
        // put in front by writeObject.
        stream.writeBytes(mBytes.data(), mBytes.size());
        return stream;
    }

private:
    int16_t mType;
    std::vector<uint8_t> mBytes;
};

struct RecordFile {
    // Writes all the records, closes the file and opens it again for reading, so that a test
    // starts at the first record. Version 299 is set on both sides, since the file is opened anew
    // and the reader must expect the old layout.
    explicit RecordFile(const std::vector<std::pair<int16_t, std::vector<uint8_t>>>& records)
    {
        path = (testing_support::makeTempFolder("records") / "floor.pl3").string();
        pictIO out;
        out.open(path, 4);
        out.setVersion(299);
        for (const auto& [type, bytes] : records) {
            RawRecord record(type, bytes);
            out.writeObject(record);
        }
        // The file must be closed before it is opened under the same path below; otherwise records
        // still in a buffer might not be there to read.
        out.close();
        file.open(path, 0);
        file.setVersion(299);
    }
    std::string path;
    pictIO file;
};

// Copies by the string's length, so zero bytes inside the text are kept. Callers must build the
// string with an explicit length: "Brick\0/p/a.pat\0" without the 15 would end after Brick.
std::vector<uint8_t> nameBlock(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace

TEST(PatternRecords, AnOldPatternTakesItsNameAndItsFamilyRecords)
{
    std::vector<uint8_t> family = legacyFamily();
    // The cut ignores field borders. With 32 bytes of float columns and 8 bytes of dot record
    // head, byte 60 falls 20 bytes into the fractions, in the middle of the third double, so the
    // halves must be joined before they are decoded.
    const std::vector<uint8_t> firstHalf(family.begin(), family.begin() + 60);
    const std::vector<uint8_t> secondHalf(family.begin() + 60, family.end());
    RecordFile records({{223, nameBlock(std::string("Brick\0/p/a.pat\0", 15))},
                        {221, legacyPatternRecord()},
                        {222, firstHalf},
                        {222, secondHalf},
                        {5, {1, 2, 3, 4}}});
    patternName name;
    std::unique_ptr<pattern> p = readPatternRecords(records.file, name);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(name.getName(), "Brick");
    EXPECT_EQ(name.getPath(), "/p/a.pat");
    ASSERT_EQ(p->getFamilyCount(), 1);
    EXPECT_DOUBLE_EQ(p->getAngle(0), 0.5);
    EXPECT_DOUBLE_EQ(p->getPeriod(0), 3.0);
    EXPECT_DOUBLE_EQ(p->getSpacing(0), 4.0);
    EXPECT_DOUBLE_EQ(p->getShift(0), 0.125);
    EXPECT_EQ(p->getLineKind(0), 1);
    EXPECT_EQ(p->getDots(0).count, 2);
    EXPECT_DOUBLE_EQ(p->getDots(0).fractions[9], 0.9);
    // The record that ended the run is left for the next reader.
    int16_t length = 0;
    // The returned bytes begin with the record's head, not its payload; the low byte of the type
    // is at index 2.
    const uint8_t* next = records.file.readRecord(length, false);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next[2], 5);
}

TEST(PatternRecords, ANameWithoutItsSecondEndTakesTheRestAsPath)
{
    // The 14 bytes are Tile, a zero, the 8 characters of the path and an X where the closing zero
    // belongs. The last byte is given up for the end of the text, so the path comes out without
    // the X.
    RecordFile records({{223, nameBlock(std::string("Tile\0/p/b.patX", 14))}, {221, legacyPatternRecord()}});
    patternName name;
    std::unique_ptr<pattern> p = readPatternRecords(records.file, name);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(name.getName(), "Tile");
    EXPECT_EQ(name.getPath(), "/p/b.pat");
    EXPECT_EQ(p->getFamilyCount(), 1);
    EXPECT_DOUBLE_EQ(p->getSpacing(0), 0.0) << "no family records: the columns stay as read";
}

TEST(PatternRecords, DamagedOrMissingRecordsGiveNoPattern)
{
    {
        RecordFile records({{5, {1, 2, 3, 4}}});
        // The name starts filled so that the check below proves it is cleared even when no pattern
        // is found.
        patternName name("/p/x.pat", "Old");
        ReportWatch watch(true);
        EXPECT_EQ(readPatternRecords(records.file, name), nullptr);
        EXPECT_EQ(watch.count("314000613"), 1);
        EXPECT_TRUE(name.isEmpty());
        int16_t length = 0;
        ASSERT_NE(records.file.readRecord(length, false), nullptr) << "left for the next reader";
    }
    {
        // More family data than one family holds.
        std::vector<uint8_t> family = legacyFamily();
        // This gives 132 bytes where one family takes 122. Unlike a damaged pattern record, this
        // still yields a pattern, but with its columns at zero.
        family.resize(family.size() + 10, 0);
        RecordFile records({{221, legacyPatternRecord()}, {222, family}});
        patternName name;
        ReportWatch watch;
        std::unique_ptr<pattern> p = readPatternRecords(records.file, name);
        ASSERT_NE(p, nullptr);
        EXPECT_DOUBLE_EQ(p->getSpacing(0), 0.0) << "nothing past the damage is trusted";
        EXPECT_EQ(watch.countCode(272030113), 1);
    }
}

namespace {

// Low byte first, whatever the machine's own order: 2 becomes the bytes 2, 0.
void putInt16(std::vector<uint8_t>& out, int16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(uint16_t(value) >> 8));
}

void putDouble(std::vector<uint8_t>& out, double value)
{
    // The bit pattern is copied into an integer and shifted out from the lowest byte up, so the
    // result does not depend on the host's byte order.
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    for (int i = 0; i < 8; ++i) {
        out.push_back(uint8_t(bits >> (8 * i)));
    }
}

// The pattern record of an old pattern of two families.
std::vector<uint8_t> twoFamilyPatternRecord()
{
    std::vector<uint8_t> bytes = legacyPatternRecord();
    // The family count follows the object padding and five int16 fields.
    bytes[14] = 2;
    // High byte of the count, which is stored low byte first. A count of 2 makes the reader look
    // for 2 * 122 = 244 family bytes.
    bytes[15] = 0;
    return bytes;
}

// The family data of two families, column by column as the old records hold
// it: eight float columns, the dot records, the kinds.
std::vector<uint8_t> twoFamilies()
{
    // Each pair holds one column's value for the first and the second family. The first column is
    // the angle, the fifth the spacing, the eighth the shift. All values are exact as floats, so
    // they compare equal after widening to double.
    const float columns[8][2] = {{0.5f, 1.5f}, {3, 6},       {2, 4},    {1, 2},
                                 {4, 8},       {0.25f, 0.75f}, {0.5f, 1}, {0.125f, 0.375f}};
    std::vector<uint8_t> out;
    for (const auto& column : columns) {
        for (float value : column) {
            testing_support::putFloat(out, value);
        }
    }
    for (int family = 0; family < 2; ++family) {
        putInt16(out, int16_t(2 + family));
        // Six filler bytes after the int16 count put the ten doubles at offset 8, making a dot
        // record of 2 + 6 + 80 = 88 bytes.
        out.resize(out.size() + 6, 0);
        for (int k = 0; k < 10; ++k) {
            // Tenths for the first family and twentieths for the second, so the last fractions are
            // 0.9 and 0.45 and a mix-up of the two records would show.
            putDouble(out, k / (10.0 * (family + 1)));
        }
    }
    putInt16(out, 1);
    putInt16(out, 2);
    return out;
}

// Takes the bytes from the first offset up to but not including the second, which must not exceed
// the size. Equal offsets give an empty record.
std::vector<uint8_t> slice(const std::vector<uint8_t>& bytes, size_t from, size_t to)
{
    return std::vector<uint8_t>(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(to));
}

// Consumes the record it looks at. Gives 0 when there is none or when it is too short to hold the
// type in bytes 2 and 3; the tests write no record of type 0.
int16_t nextRecordType(pictIO& file)
{
    int16_t length = 0;
    const uint8_t* record = file.readRecord(length, false);
    return record != nullptr && length >= 4 ? int16_t(record[2] | (record[3] << 8)) : 0;
}

} // namespace

TEST(PatternRecords, FamilyDataOfSeveralRecordsFillsEachFamilyAndWhatIsMissingReadsAsZero)
{
    const std::vector<uint8_t> data = twoFamilies();
    // The ends used in the cases below rest on this size: columns 0 to 64, dot records 64 to 240,
    // kinds 240 to 244.
    ASSERT_EQ(data.size(), 2 * legacyPatternData::kFamilyBytes);
    struct Case {
        size_t end;          // the family bytes the records bring
        int16_t secondKind;  // what the second family's kind reads as
        double secondShift;  // and its shift
    };
    // All of it; all but the kinds; only the first five columns.
    for (const Case c : {Case{244, 2, 0.375}, Case{240, 0, 0.375}, Case{40, 0, 0.0}}) {
        SCOPED_TRACE(c.end);
        // Byte 100 lies within the first family's dot record, halfway through its fourth double.
        // When only 40 bytes are brought, the first record takes them all and the second is empty.
        const size_t middle = std::min<size_t>(c.end, 100);
        RecordFile records({{221, twoFamilyPatternRecord()},
                            {222, slice(data, 0, middle)},
                            {222, slice(data, middle, c.end)},
                            {5, {1, 2, 3, 4}}});
        patternName name;
        ReportWatch watch;
        std::unique_ptr<pattern> p = readPatternRecords(records.file, name);
        ASSERT_NE(p, nullptr);
        // Too few bytes are accepted without a report; only too many are reported.
        EXPECT_TRUE(watch.added().empty());
        ASSERT_EQ(p->getFamilyCount(), 2);
        EXPECT_DOUBLE_EQ(p->getAngle(0), 0.5);
        EXPECT_DOUBLE_EQ(p->getAngle(1), 1.5);
        EXPECT_DOUBLE_EQ(p->getSpacing(0), 4.0);
        EXPECT_DOUBLE_EQ(p->getSpacing(1), 8.0);
        EXPECT_DOUBLE_EQ(p->getShift(1), c.secondShift);
        EXPECT_EQ(p->getLineKind(1), c.secondKind);
        EXPECT_EQ(p->getDots(1).count, c.end >= 240 ? 3 : 0);
        EXPECT_DOUBLE_EQ(p->getDots(1).fractions[9], c.end >= 240 ? 0.45 : 0.0);
        EXPECT_EQ(nextRecordType(records.file), 5);
    }
}

TEST(PatternRecords, NoFamilyRecordAfterAnOverlongOneIsTrusted)
{
    // The second record brings more than the family has room for, the third
    // would fill it up again: none of them is taken.
    const std::vector<uint8_t> family = legacyFamily();
    // The 62 bytes still due grow to 72, which makes 60 + 72 = 132 against room for 122. The third
    // record's 62 bytes would fit exactly after the first, which is why a reader that merely
    // skipped the overlong one would be caught here.
    std::vector<uint8_t> overlong = slice(family, 60, 122);
    overlong.resize(overlong.size() + 10, 0);
    RecordFile records({{221, legacyPatternRecord()},
                        {222, slice(family, 0, 60)},
                        {222, overlong},
                        {222, slice(family, 60, 122)},
                        {5, {1, 2, 3, 4}}});
    patternName name;
    ReportWatch watch;
    std::unique_ptr<pattern> p = readPatternRecords(records.file, name);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(watch.countCode(272030113), 1);
    EXPECT_DOUBLE_EQ(p->getAngle(0), 0.0);
    EXPECT_DOUBLE_EQ(p->getSpacing(0), 0.0);
    // The rest of the run is passed over, not left for the next reader.
    EXPECT_EQ(nextRecordType(records.file), 5);
}

TEST(PatternRecords, ADamagedPatternRecordGivesNoPatternAndItsFamilyRecordsArePassedOver)
{
    std::vector<uint8_t> cut = legacyPatternRecord();
    // Forty bytes still include the family count at offset 14, so the record must be refused for
    // its length, not for an unreadable count.
    cut.resize(40);
    RecordFile records({{223, nameBlock(std::string("Brick\0/p/a.pat\0", 15))},
                        {221, cut},
                        {222, legacyFamily()},
                        {5, {1, 2, 3, 4}}});
    patternName name;
    ReportWatch watch;
    EXPECT_EQ(readPatternRecords(records.file, name), nullptr);
    EXPECT_EQ(watch.countCode(272030113), 1);
    // The name record was read in good order, yet the name is cleared too: without a pattern, no
    // name is handed back.
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(nextRecordType(records.file), 5);
}

TEST(FilePatternEntry, TheLeastStoredSizeOfEachVersionIsWhatAnEmptyEntryTakes)
{
    // The versions stand on both sides of each change of layout: 938 and 939, 1212 and 1213, 1417
    // and 1418, with 299 for the field that ends at 300.
    for (const int32_t version : {299, 938, 939, 1212, 1213, 1417, 1418}) {
        SCOPED_TRACE(version);
        memoryBufferIOStream out(version, baseIOStream::kAccessReadWrite, 0);
        // The empty entry of the version, field by field.
        out.writeInt16(-1);
        if (version < 1213) {
            out.writeInt16(0);
        }
        if (version < 300) {
            out.writeInt32(0);
        }
        // From 939 on, two strings and a byte take the place of a single int32.
        if (version >= 939) {
            out.writeString("");
            out.writeString("");
            out.writeUInt8(0);
        } else {
            out.writeInt32(0);
        }
        if (version >= 1418) {
            out.writeDouble(1.0);
        } else {
            out.writeFloat(1.0f);
        }
        // For version 299 the sum is 2 + 2 + 4 + 4 + 4 = 16 bytes, for 938 it is 12. Reading the
        // same bytes back to the end below ties the size to what read really consumes.
        EXPECT_EQ(filePattern::minimumStoredSize(version), out.bytes().size());
        filePattern entry;
        memoryBufferIOStream in(out.bytes());
        in.setVersion(version);
        entry.read(in);
        EXPECT_EQ(in.remaining(), 0u);
    }
}
