#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "StreamTestSupport.h"
#include "document/Document.h"
#include "document/blowfish.h"
#include "document/pictIO.h"
#include "model/lobject.h"

namespace {

constexpr int kReadFailed = 272030113;
constexpr int16_t kBlobType = 50;
const std::string kKey = "a key of 16 byte";

// An object whose data is a run of int32 values.
class ValueBlob : public lobject {
public:
    explicit ValueBlob(size_t count = 0) : mCount(count)
    {
        for (size_t i = 0; i < count; ++i) {
            mValues.push_back(int32_t(i * 2654435761u));
        }
    }
    baseIOStream& write(baseIOStream& stream) override
    {
        for (int32_t value : mValues) {
            stream.writeInt32(value);
        }
        return stream;
    }
    baseIOStream& read(baseIOStream& stream) override
    {
        mValues.clear();
        while (mValues.size() < mCount) {
            mValues.push_back(stream.readInt32());
        }
        return stream;
    }
    void afterRead(baseIOStream&) override { ++afterReads; }
    int16_t getRecordType() const override { return kBlobType; }

    const std::vector<int32_t>& values() const { return mValues; }
    int afterReads = 0;

private:
    size_t mCount;
    std::vector<int32_t> mValues;
};

// A record header as stored.
struct Header {
    int16_t length;
    int16_t type;
};

std::vector<Header> headersOf(const std::string& bytes)
{
    std::vector<Header> headers;
    size_t at = 0;
    while (at + 4 <= bytes.size()) {
        const auto b = [&](size_t i) { return static_cast<uint8_t>(bytes[at + i]); };
        const Header header{int16_t(b(0) | b(1) << 8), int16_t(b(2) | b(3) << 8)};
        headers.push_back(header);
        if (header.length <= 0) {
            break;
        }
        at += size_t(header.length);
    }
    return headers;
}

std::string bytesOfInRecordFile(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

void writeBlob(const std::filesystem::path& path, size_t count, const std::string& key)
{
    pictIO file;
    ASSERT_GE(file.open(path.string(), 4), 0);
    file.setKey(key);
    ValueBlob blob(count);
    file.writeObject(blob);
}

} // namespace

TEST(RecordFile, LongObjectsGoOnInContinuationRecords)
{
    testing_support::ReportWatch watch;
    const auto path = testing_support::makeTempFolder("records") / "long.pl1";
    writeBlob(path, 10000, ""); // 40,000 bytes
    const std::vector<Header> headers = headersOf(testing_support::readFile(path));
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0].type, kBlobType);
    EXPECT_LE(headers[0].length, 32766);
    EXPECT_EQ(headers[0].length, 4 + 8190 * 4) << "values are never split between records";
    EXPECT_EQ(headers[1].type, 999);
    EXPECT_EQ(headers[1].length, 4 + (10000 - 8190) * 4);

    pictIO file;
    ASSERT_GE(file.open(path.string(), 0), 0);
    int16_t length = 0;
    ASSERT_NE(file.readRecord(length, false), nullptr);
    ValueBlob back(10000);
    file.readObject(back);
    EXPECT_EQ(back.values(), ValueBlob(10000).values());
    EXPECT_EQ(back.afterReads, 1);
    EXPECT_EQ(file.readRecord(length, false), nullptr);
    EXPECT_TRUE(watch.added().empty());
}

TEST(RecordFile, ARecordOfAnotherTypeEndsTheData)
{
    testing_support::ReportWatch watch;
    // An empty record of the blob, a continuation with one value, then the
    // next object's record.
    const auto path = stream_test::fileWith("pushed.pl1", bytesOfInRecordFile({4, 0, kBlobType, 0, 8, 0, 0xE7, 0x03, 0x02, 0x01, 0, 0,
                                                      8, 0, 77, 0, 9, 0, 0, 0}));
    pictIO file;
    ASSERT_GE(file.open(path.string(), 0), 0);
    int16_t length = 0;
    ASSERT_NE(file.readRecord(length, false), nullptr);
    EXPECT_EQ(length, 4);
    ValueBlob blob(2);
    file.readObject(blob);
    ASSERT_EQ(blob.values().size(), 1u) << "the second value was not there";
    EXPECT_EQ(blob.values()[0], 0x0102);
    EXPECT_EQ(watch.added().size(), 1u);
    EXPECT_EQ(watch.added().at(0).code, kReadFailed);
    EXPECT_EQ(blob.afterReads, 1) << "after a reported failure too";
    const uint8_t* next = file.readRecord(length, false);
    ASSERT_NE(next, nullptr) << "the record of the next object is read again";
    EXPECT_EQ(length, 8);
    EXPECT_EQ(next[2], 77);
}

// A record pushed back is read again; one pushed back after the end of the
// data is the end again, not the last record once more.
TEST(RecordFile, APushedBackRecordIsReadAgainAndAfterTheEndTheEndIs)
{
    const auto path = stream_test::fileWith("again.pl1", bytesOfInRecordFile({6, 0, 77, 0, 9, 0}));
    pictIO file;
    ASSERT_GE(file.open(path.string(), 0), 0);
    int16_t length = 0;
    ASSERT_NE(file.readRecord(length, false), nullptr);
    file.pushBackRecord();
    const uint8_t* again = file.readRecord(length, false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again[2], 77);
    EXPECT_EQ(file.readRecord(length, false), nullptr);
    file.pushBackRecord();
    EXPECT_EQ(file.readRecord(length, false), nullptr) << "the last record read twice";
    EXPECT_EQ(length, 0);
}

TEST(RecordFile, RecordLengthsAreCheckedBeforeUse)
{
    std::string longest = bytesOfInRecordFile({0xFF, 0x7F, kBlobType, 0});
    longest += std::string(32763, '\x11');
    struct Case {
        const char* what;
        std::string bytes;
        int16_t length;      // answered by readRecord
        bool record;         // a record came back
        int thrown;          // pictIO::exception thrown, -1 none
        int reports;
        int32_t bufferSize;
    };
    const Case cases[] = {
        {"empty file", "", 0, false, -1, 0, 32766},
        {"a zero length ends the data", bytesOfInRecordFile({0, 0, 1, 0}), 0, false, -1, 0, 32766},
        {"a lone byte", bytesOfInRecordFile({5}), 0, false, -1, 0, 32766},
        {"negative length", bytesOfInRecordFile({0xFE, 0xFF, 1, 0}), 0, false, pictIO::kBadRecord, 0, 32766},
        {"short record", bytesOfInRecordFile({100, 0, kBlobType, 0, 1, 2, 3}), 0, false, -1, 1, 32766},
        {"the longest record grows the buffer", longest, 32767, true, -1, 0, 36043},
    };
    for (const Case& c : cases) {
        testing_support::ReportWatch watch;
        const auto path = stream_test::fileWith("lengths.pl1", c.bytes);
        pictIO file;
        ASSERT_GE(file.open(path.string(), 0), 0);
        int16_t length = -5;
        int thrown = -1;
        const uint8_t* record = nullptr;
        try {
            record = file.readRecord(length, false);
        } catch (pictIO::exception error) {
            thrown = error;
        }
        EXPECT_EQ(thrown, c.thrown) << c.what;
        if (c.thrown < 0) {
            EXPECT_EQ(length, c.length) << c.what;
        }
        EXPECT_EQ(record != nullptr, c.record) << c.what;
        EXPECT_EQ(watch.added().size(), size_t(c.reports)) << c.what;
        EXPECT_EQ(file.getBufferSize(), c.bufferSize) << c.what;
        if (record != nullptr) {
            EXPECT_EQ(record[length - 1], 0x11) << c.what;
        }
    }
    // Asked to, the end of the data throws.
    const auto path = stream_test::fileWith("end.pl1", "");
    pictIO file;
    ASSERT_GE(file.open(path.string(), 0), 0);
    int16_t length = 0;
    EXPECT_THROW(file.readRecord(length, true), pictIO::exception);
}

TEST(RecordFile, EncipheredObjectsAreConfinedToOneRecord)
{
    struct Case {
        size_t values;
        bool written;
    };
    // 8,190 values are 32,760 bytes, the most that padding lets one record hold.
    const Case cases[] = {{0, true}, {3, true}, {8190, true}, {8191, false}, {10000, false}};
    for (const Case& c : cases) {
        testing_support::ReportWatch watch;
        const auto path = testing_support::makeTempFolder("records") / "secret.pl1";
        writeBlob(path, c.values, kKey);
        const std::string stored = testing_support::readFile(path);
        if (!c.written) {
            EXPECT_TRUE(stored.empty()) << c.values;
            ASSERT_EQ(watch.added().size(), 1u) << c.values;
            EXPECT_EQ(watch.added()[0].code, kReadFailed) << c.values;
            continue;
        }
        EXPECT_TRUE(watch.added().empty()) << c.values;
        // The record holds the enciphered data, padded to whole blocks.
        memoryBufferIOStream plain;
        ValueBlob(c.values).write(plain);
        std::vector<uint8_t> cipher;
        blowfishEncrypt(BlowfishKey(kKey), plain.bytes(), cipher);
        ASSERT_EQ(stored.size(), 4 + cipher.size()) << c.values;
        EXPECT_EQ(headersOf(stored).at(0).type, kBlobType);
        EXPECT_EQ(std::vector<uint8_t>(stored.begin() + 4, stored.end()), cipher) << c.values;

        pictIO file;
        ASSERT_GE(file.open(path.string(), 0), 0);
        file.setKey(kKey);
        int16_t length = 0;
        ASSERT_NE(file.readRecord(length, false), nullptr);
        ValueBlob back(c.values);
        file.readObject(back);
        EXPECT_EQ(back.values(), ValueBlob(c.values).values()) << c.values;
    }
}

TEST(RecordFile, EncipheredReadsStopAtTheEndOfTheirRecord)
{
    testing_support::ReportWatch watch;
    const auto path = testing_support::makeTempFolder("records") / "secret.pl1";
    writeBlob(path, 2, kKey);
    {
        // A continuation record after it must not be taken as plain data.
        pictIO append;
        ASSERT_GE(append.open(path.string(), 2), 0);
        append.seek(0, 2);
        const std::string continuation = bytesOfInRecordFile({8, 0, 0xE7, 0x03, 1, 2, 3, 4});
        append.writeBytes(continuation.data(), int32_t(continuation.size()));
    }
    pictIO file;
    ASSERT_GE(file.open(path.string(), 0), 0);
    file.setKey(kKey);
    int16_t length = 0;
    ASSERT_NE(file.readRecord(length, false), nullptr);
    ValueBlob back(3);
    file.readObject(back);
    EXPECT_EQ(back.values(), ValueBlob(2).values());
    EXPECT_EQ(watch.count("Part of the file could not be read"), 1);
}

TEST(RecordFile, TextLinesEndAtEveryKindOfLineEnd)
{
    const auto path = stream_test::fileWith("lines.txt", std::string("one\rtwo\nthree\r\nfour\0five  \t\r\n\nsix", 34));
    pictIO file;
    ASSERT_GE(file.open(path.string(), 0), 0);
    std::vector<std::string> lines;
    char buffer[64];
    while (const char* line = file.readLine(buffer, sizeof buffer)) {
        lines.emplace_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "five", "", "six"}));
    EXPECT_EQ(file.readLine(buffer, sizeof buffer), nullptr);
}

TEST(RecordFile, LinesAcrossTheBufferAndLongLinesAreCut)
{
    std::string text;
    for (int i = 0; i < 6000; ++i) {
        text += "line " + std::to_string(i) + "\r\n";
    }
    text += std::string(40000, 'x') + "\nlast";
    const auto path = stream_test::fileWith("many.txt", text);
    pictIO file;
    ASSERT_GE(file.open(path.string(), 0), 0);
    char buffer[16];
    for (int i = 0; i < 6000; ++i) {
        const char* line = file.readLine(buffer, sizeof buffer);
        ASSERT_NE(line, nullptr) << i;
        ASSERT_EQ(std::string(line), "line " + std::to_string(i)) << i;
    }
    int cut = 0;
    std::string line;
    while (const char* next = file.readLine(buffer, sizeof buffer)) {
        line = next;
        cut += line.size() == 15 && line == std::string(15, 'x') ? 1 : 0;
    }
    EXPECT_EQ(line, "last");
    EXPECT_GE(cut, 1) << "the long line comes in pieces of at most 15 characters";
}

TEST(RecordFile, ConfigurationLinesAreSeparatedBySemicolons)
{
    const auto path = stream_test::fileWith("config.dat", "; a comment line\n\n  wall   10 20 ;comment\n\tdoor  5\n   \nend\n");
    pictIO file;
    ASSERT_GE(file.open(path.string(), 0), 0);
    struct Expected {
        std::string text;
        int16_t line;
    };
    const Expected expected[] = {{"wall;10 20;", 3}, {"door;5;", 4}, {"end;", 6}};
    int16_t lineNumber = 0;
    char buffer[64];
    for (const Expected& e : expected) {
        const char* text = file.readConfigLine(buffer, sizeof buffer, lineNumber);
        ASSERT_NE(text, nullptr) << e.text;
        EXPECT_EQ(std::string(text), e.text);
        EXPECT_EQ(lineNumber, e.line) << e.text;
    }
    EXPECT_EQ(file.readConfigLine(buffer, sizeof buffer, lineNumber), nullptr);
    EXPECT_EQ(lineNumber, 6);
}

TEST(RecordFile, BackupsTakeTheFloorExtensionOrPBK)
{
    struct Case {
        const char* name;
        const char* backup;
        bool olderBackup;
    };
    const Case cases[] = {
        {"house.pl3", "house.pB3", true},
        {"house.plb", "house.pBb", false},
        {"data.txt", "data.PBK", false},
        {"notes", "notes.PBK", false},
    };
    for (const Case& c : cases) {
        const auto folder = testing_support::makeTempFolder("backup");
        testing_support::writeFile(folder / c.name, "new");
        if (c.olderBackup) {
            testing_support::writeFile(folder / c.backup, "older");
        }
        pictIO file;
        ASSERT_GE(file.open((folder / c.name).string(), 0), 0);
        EXPECT_TRUE(file.makeBackup()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(folder / c.name)) << c.name;
        EXPECT_EQ(testing_support::readFile(folder / c.backup), "new") << c.name;
    }
}

TEST(RecordFile, OpenModes)
{
    const auto folder = testing_support::makeTempFolder("modes");
    const auto existing = folder / "existing.pl1";
    testing_support::writeFile(existing, "abcd");
    const auto missing = folder / "missing.pl1";
    struct Case {
        const char* what;
        std::filesystem::path path;
        int mode;
        int handleMode;
        bool opens;
        bool writes;
        size_t sizeAfter;
    };
    const Case cases[] = {
        {"read", existing, 0, 0, true, false, 4},
        {"read and write", existing, 2, 0, true, true, 4},
        {"created or emptied", existing, 4, 0, true, true, 1},
        {"missing, read", missing, 0, 0, false, false, 0},
        {"handle read and write", existing, 2, 2, true, true, 4},
        {"handle write", existing, 1, 2, true, true, 4},
    };
    for (const Case& c : cases) {
        testing_support::writeFile(existing, "abcd");
        pictIO file;
        const int fd = file.open(c.path.string(), c.mode, c.handleMode);
        EXPECT_EQ(fd >= 0, c.opens) << c.what;
        if (fd >= 0) {
            const char byte = 'z';
            EXPECT_EQ(file.writeBytes(&byte, 1) == 1, c.writes) << c.what;
            file.close();
            EXPECT_EQ(testing_support::readFile(c.path).size(), c.sizeAfter) << c.what;
        }
    }
    pictIO probe;
    EXPECT_EQ(probe.open(existing.string(), 3, 2), 0) << "the file exists";
    EXPECT_EQ(probe.open(missing.string(), 3, 2), -1);
    EXPECT_FALSE(probe.isOpen()) << "a test of existence leaves nothing open";
    EXPECT_FALSE(std::filesystem::exists(missing));
}

namespace {

// Looks at the stream it is read from.
class StreamProbe : public lobject {
public:
    baseIOStream& read(baseIOStream& stream) override
    {
        compact = stream.isCompactObjects();
        library = stream.isLibraryStream();
        context = stream.getRecordContext();
        flags = stream.getRecordFlags();
        document = stream.getDocument();
        version = stream.getVersion();
        stream.setVersion(700);
        return stream;
    }
    int16_t getRecordType() const override { return kBlobType; }

    bool compact = false;
    bool library = false;
    int32_t context = 0;
    int32_t flags = 0;
    Document* document = nullptr;
    int32_t version = 0;
};

} // namespace

TEST(RecordFile, RecordStreamsCarryTheFilesContext)
{
    const auto path = stream_test::fileWith("context.pl1", bytesOfInRecordFile({4, 0, kBlobType, 0}));
    Document document;
    document.setWritingUndo(true);
    pictIO file;
    ASSERT_GE(file.open(path.string(), 0), 0);
    file.setDocument(&document);
    file.setLibrary(true);
    file.setRecordContext(12);
    file.setRecordFlags(34);
    file.setVersion(650);
    int16_t length = 0;
    ASSERT_NE(file.readRecord(length, false), nullptr);
    StreamProbe probe;
    file.readObject(probe);
    EXPECT_TRUE(probe.compact);
    EXPECT_TRUE(probe.library);
    EXPECT_EQ(probe.context, 12);
    EXPECT_EQ(probe.flags, 34);
    EXPECT_EQ(probe.document, &document);
    EXPECT_EQ(probe.version, 650);
    EXPECT_EQ(file.getVersion(), 700) << "a record stream's version is the file's";
}

TEST(RecordFile, OldLibraryStreamsReadTheWholeRecord)
{
    const auto path = stream_test::fileWith("old.lib", bytesOfInRecordFile({6, 0, 97, 0, 0x34, 0x12}));
    pictIO file;
    ASSERT_GE(file.open(path.string(), 0), 0);
    int16_t length = 0;
    ASSERT_NE(file.readRecord(length, false), nullptr);
    pictIOStreamInOldLib in(file, 300);
    EXPECT_EQ(in.size(), 6u);
    EXPECT_EQ(in.readInt16(), 6);
    EXPECT_EQ(in.readInt16(), 97);
    EXPECT_EQ(in.readInt16(), 0x1234);
    EXPECT_EQ(stream_test::errorCodeOf([&] { in.readUInt8(); }), baseIOStream::kReadPastEnd);
}

TEST(RecordFile, RawTransfersCountTheirBytesAndKeepToTheBuffer)
{
    const auto path = testing_support::makeTempFolder("records") / "raw.dat";
    {
        testing_support::ReportWatch watch(true);
        pictIO file;
        ASSERT_GE(file.open(path.string(), 4), 0);
        EXPECT_EQ(file.writeText("head"), 4);
        std::memcpy(file.getBuffer(), "BODY", 4);
        EXPECT_EQ(file.writeBuffer(4), 4);
        EXPECT_EQ(file.getByteCount(), 8);
        EXPECT_EQ(file.writeBuffer(-3), 0);
        EXPECT_EQ(watch.count("nbytes >= 0"), 1);
        const std::string whole(32767, 'w');
        EXPECT_EQ(file.writeBytes(whole.data(), int32_t(whole.size())), 32767);
        EXPECT_EQ(watch.count("314012224"), 1) << "a raw write of a whole record is traced";
    }
    testing_support::ReportWatch watch;
    pictIO file;
    ASSERT_GE(file.open(path.string(), 0), 0);
    char head[5] = {};
    EXPECT_EQ(file.readBytes(head, 4), 4);
    EXPECT_STREQ(head, "head");
    EXPECT_EQ(file.readIntoBuffer(40000), 32766) << "no more than the buffer holds";
    EXPECT_EQ(watch.count("nbytes <= piBufferSize"), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.getBuffer()), 4), "BODY");
    EXPECT_EQ(file.getByteCount(), 4 + 32766);
    file.seek(0, 0);
    EXPECT_EQ(file.getByteCount(), 0) << "positioning starts the count again";
    EXPECT_EQ(file.readBytes(head, 4), 4);
    EXPECT_STREQ(head, "head");
}
