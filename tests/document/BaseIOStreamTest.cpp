/*
 * Checks the bytes, positions and error codes of the binary streams that documents are stored
 * through, in memory and on disk. Most tests write values, compare the raw bytes, then read them
 * back through a second stream; others start from hand-made bytes and expect a particular error
 * code. Properties common to the stream classes run over a table of kinds, with a fixture that
 * opens the chosen class on the same bytes. The file stream tests add what a disk brings: locks,
 * progress and cancelling, buffered blocks and patching. Clock and write hooks are replaced for
 * the length of a test, since reports depend on elapsed time.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/ManualClock.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/ElapsedTimeProgressDlg.h"
#include "StreamTestSupport.h"
#include "document/Document.h"
#include "document/ValueRun.h"
#include "document/baseIOStream.h"
#include "document/fileIOStream.h"
#include "document/streamObjects.h"
#include "foundation/FileUtils.h"
#include "host/TickCount.h"

namespace {

using stream_test::errorCodeOf;

using testing_support::ManualClock;

// A dialog that keeps the values it was told, and answers as if cancelled
// when told to.
class CountingProgress : public ElapsedTimeProgressDlg {
public:
    CountingProgress() : ElapsedTimeProgressDlg(nullptr, -1, 0, 100, 3000) {}
    int redraws = 0;
    // Percentages of the file read, in the order reported: 12 bytes of a 100-byte file give 12.0.
    std::vector<double> values;
    // May be switched on in the middle of a read. It takes effect at the next report, because
    // setValue() is the place that looks at it.
    bool cancelled = false;

    // The value is recorded before the answer is given, so the report that cancels is counted too.
    // A false answer makes the reading stream throw kCancelled.
    bool setValue(double value) override
    {
        ++redraws;
        values.push_back(value);
        return !cancelled;
    }
};

// The text is built from a pair of iterators, so zero bytes in the data are kept instead of ending
// it.
std::filesystem::path fileWithInBaseIOStream(const std::string& name, const std::vector<uint8_t>& bytes)
{
    return stream_test::fileWith(name, std::string(bytes.begin(), bytes.end()));
}

// The streams over the same bytes, each answering how it bounds seeks.
struct StreamKind {
    const char* name;
    // False means that the seek stops at the end: seek(11) on ten bytes throws nothing and leaves
    // the position at 10.
    bool seekPastEndThrows;
    // False means that the position after a short read is left unchecked, not that it is known to
    // have moved.
    bool keepsPositionOnShortRead;
};

// Owns the bytes and the stream opened over them. The bytes are declared first, so they are
// destroyed last and outlive a stream that works directly on them.
class StreamFixture {
public:
    StreamFixture(const std::string& kind, std::vector<uint8_t> bytes) : mBytes(std::move(bytes))
    {
        // The class is picked by comparing names, and a name that matches none of the three memory
        // streams ends in the file branch. A misspelt kind would therefore quietly test
        // fileIOStream.
        if (kind == "buffIOStream") {
            mStream = std::make_unique<buffIOStream>(mBytes.data(), int32_t(mBytes.size()), kVersionNewest,
                                                     baseIOStream::kAccessReadWrite);
        } else if (kind == "Dyn_BuffIOStream") {
            mStream = std::make_unique<Dyn_BuffIOStream>(mBytes, kVersionNewest, baseIOStream::kAccessReadWrite);
        } else if (kind == "memoryBufferIOStream") {
            mStream = std::make_unique<memoryBufferIOStream>(mBytes);
        } else {
            // The file is opened for reading, unlike the first two streams, so tests that write
            // through the fixture have to name the memory kinds.
            const auto path = fileWithInBaseIOStream("table.bin", mBytes);
            mStream = std::make_unique<fileIOStream>(path.string(), kVersionNewest, baseIOStream::kAccessRead, false);
        }
    }
    baseIOStream& operator*() { return *mStream; }

private:
    std::vector<uint8_t> mBytes;
    std::unique_ptr<baseIOStream> mStream;
};

const StreamKind kStreamKinds[] = {
    {"buffIOStream", false, true},
    {"Dyn_BuffIOStream", false, true},
    {"memoryBufferIOStream", true, true},
    {"fileIOStream", true, false},
};

} // namespace

TEST(BaseIOStream, ValuesAreLittleEndianFieldByField)
{
    memoryBufferIOStream out;
    out.writeInt16(0x1234);
    out.writeInt32(-2);
    out.writeDouble(1.5);
    out.writeString("ab");
    // Byte by byte: 0x1234 is 34 12, -2 is FE FF FF FF, and 1.5 is 0x3FF8000000000000, whose two
    // non-zero bytes come last. The text is its length 2 in four bytes, the two characters and a
    // NUL that the length does not count.
    const std::vector<uint8_t> expected = {0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F,
                                           2,    0,    0,    0,    'a',  'b',  0};
    EXPECT_EQ(out.bytes(), expected);

    memoryBufferIOStream in(out.bytes());
    EXPECT_EQ(in.readInt16(), 0x1234);
    EXPECT_EQ(in.readInt32(), -2);
    EXPECT_EQ(in.readDouble(), 1.5);
    EXPECT_EQ(in.readString(), "ab");
    // Nothing may be left over, which shows that reading the text also consumed its NUL.
    EXPECT_EQ(in.remaining(), 0u);
}

// Two failures are kept apart. A length that was read whole but cannot be true is bad data, while
// a length that is itself cut short is a read past the end.
TEST(BaseIOStream, DamagedTextsAreRefusedAsBadData)
{
    struct Case {
        std::vector<uint8_t> bytes;
        int code;
    };
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF}, baseIOStream::kBadData},       // length -1
        {{0x00, 0x00, 0x00, 0x80}, baseIOStream::kBadData},       // most negative length
        {{0x10, 0x00, 0x00, 0x00, 'a'}, baseIOStream::kBadData},  // longer than the data
        {{0x02, 0x00}, baseIOStream::kReadPastEnd},              // no whole length
    };
    for (const Case& c : cases) {
        memoryBufferIOStream in(c.bytes);
        EXPECT_EQ(errorCodeOf([&] { in.readString(); }), c.code);
    }
}

TEST(BaseIOStream, TextOfOlderProgramsIsTakenAsWindows1252)
{
    // The length counts stored bytes, not the characters or bytes of the result: four bytes come
    // in and five go out, since 0xE9 becomes the two UTF-8 bytes C3 A9.
    memoryBufferIOStream in(std::vector<uint8_t>{4, 0, 0, 0, 'C', 'a', 'f', 0xE9, 0});
    EXPECT_EQ(in.readString(), "Caf\xC3\xA9");
    // 0x80 tells Windows-1252 from Latin-1: here it is the euro sign, three bytes in UTF-8, where
    // Latin-1 has a control character.
    memoryBufferIOStream euro(std::vector<uint8_t>{1, 0, 0, 0, 0x80, 0});
    EXPECT_EQ(euro.readString(), "\xE2\x82\xAC");
}

TEST(BaseIOStream, CountsAreCheckedAgainstWhatFollows)
{
    memoryBufferIOStream in(std::vector<uint8_t>(16, 0));
    // Sixteen bytes follow, so two items of eight fit exactly and three, needing 24, do not. The
    // check lets a caller refuse a damaged count before it makes room for the items.
    EXPECT_NO_THROW(in.checkCount(2, 8));
    EXPECT_EQ(errorCodeOf([&] { in.checkCount(3, 8); }), baseIOStream::kBadData);
    EXPECT_EQ(errorCodeOf([&] { in.checkCount(-1, 1); }), baseIOStream::kBadData);
    // The product 2^62 * 8 is 2^65, which wraps to 0 in 64 bits. A check that simply multiplied
    // would let this count pass.
    EXPECT_EQ(errorCodeOf([&] { in.checkCount(int64_t(1) << 62, 8); }), baseIOStream::kBadData);
}

TEST(BaseIOStream, EmptyTextIsItsLengthAndANul)
{
    memoryBufferIOStream out;
    out.writeString("");
    EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{0, 0, 0, 0, 0}));
    memoryBufferIOStream in(out.bytes());
    EXPECT_EQ(in.readString(), "");
    // The NUL has to be consumed even when the length is 0, or the next value would start one byte
    // early.
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(BaseIOStream, BitSetsAreLittleEndianWords)
{
    struct Case {
        int bit;
        std::vector<uint8_t> bytes;
    };
    // Bit 9 is bit 1 of the second byte, hence 0x02 there; bit 31 is the top bit of the fourth
    // byte, hence 0x80.
    const Case cases[] = {
        {0, {0x01, 0, 0, 0}},
        {9, {0, 0x02, 0, 0}},
        {31, {0, 0, 0, 0x80}},
    };
    for (const Case& c : cases) {
        std::bitset<32> bits;
        bits.set(size_t(c.bit));
        memoryBufferIOStream out;
        out.writeBitSet32(bits);
        EXPECT_EQ(out.bytes(), c.bytes) << c.bit;
        memoryBufferIOStream in(out.bytes());
        EXPECT_EQ(in.readBitSet32(), bits) << c.bit;
    }
}

TEST(BaseIOStream, ShortReadsThrowEndOfDataOnEveryStream)
{
    for (const StreamKind& kind : kStreamKinds) {
        StreamFixture fixture(kind.name, {1, 2, 3, 4, 5});
        baseIOStream& stream = *fixture;
        // Skipping two of the five bytes leaves three, one too few for a 32-bit value.
        stream.skip(2);
        EXPECT_EQ(errorCodeOf([&] { stream.readInt32(); }), baseIOStream::kReadPastEnd) << kind.name;
        if (kind.keepsPositionOnShortRead) {
            EXPECT_EQ(stream.tell(), 2u) << kind.name;
            // The byte 3 is the first one after the skip, so the failed read has consumed nothing.
            EXPECT_EQ(stream.readUInt8(), 3) << kind.name;
        }
        // Ten is more than the whole stream holds, so the skip must fail wherever the short read
        // left the position.
        EXPECT_EQ(errorCodeOf([&] { stream.skip(10); }), baseIOStream::kReadPastEnd) << kind.name;
    }
}

TEST(BaseIOStream, SeeksPastTheEndStopOrThrowByStream)
{
    for (const StreamKind& kind : kStreamKinds) {
        StreamFixture fixture(kind.name, std::vector<uint8_t>(10, 7));
        baseIOStream& stream = *fixture;
        EXPECT_EQ(stream.size(), 10u) << kind.name;
        if (kind.seekPastEndThrows) {
            EXPECT_EQ(errorCodeOf([&] { stream.seek(11); }), baseIOStream::kReadPastEnd) << kind.name;
        } else {
            // Here -1 stands for a call that threw nothing; the position shows that the seek was
            // cut to the end.
            EXPECT_EQ(errorCodeOf([&] { stream.seek(11); }), -1) << kind.name;
            EXPECT_EQ(stream.tell(), 10u) << kind.name;
        }
        // Whether the seek past the end was cut or refused, the stream must still be usable for an
        // ordinary seek afterwards.
        stream.seek(4);
        EXPECT_EQ(stream.tell(), 4u) << kind.name;
    }
}

TEST(BaseIOStream, AFullFixedBufferRefusesTheWholeWrite)
{
    std::vector<uint8_t> buffer(12, 0xEE);
    buffIOStream stream(buffer.data(), 12, kVersionNewest, baseIOStream::kAccessWrite);
    stream.writeInt32(0x01020304);
    const std::vector<uint8_t> ten(10, 0x55);
    // Eight bytes are free and ten are offered. The write must not place the eight that would fit:
    // the position stays at 4 and the filler 0xEE stays untouched behind the first value.
    EXPECT_EQ(errorCodeOf([&] { stream.write(ten.data(), ten.size()); }), baseIOStream::kWriteFailed);
    EXPECT_EQ(stream.tell(), 4u);
    EXPECT_EQ(buffer, (std::vector<uint8_t>{4, 3, 2, 1, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
    // Eight bytes fill the buffer exactly, so the refused write has not spoilt the stream and the
    // last byte is usable.
    stream.write(ten.data(), 8);
    EXPECT_EQ(stream.tell(), 12u);
}

TEST(BaseIOStream, GrowableStreamsOverwriteAndGrowFromThePosition)
{
    struct Case {
        uint64_t at;
        size_t count;
        size_t length;
    };
    // Starting from 100 bytes, the rows overwrite everything, overwrite five and append five,
    // append at the very end, and write nothing. The expected length is the larger of 100 and
    // position plus count.
    const Case cases[] = {{0, 100, 100}, {95, 10, 105}, {100, 1, 101}, {50, 0, 100}};
    for (const char* kind : {"Dyn_BuffIOStream", "memoryBufferIOStream"}) {
        for (const Case& c : cases) {
            std::vector<uint8_t> bytes(100, 1);
            StreamFixture fixture(kind, bytes);
            baseIOStream& stream = *fixture;
            const std::vector<uint8_t> data(c.count, 9);
            stream.seek(c.at);
            stream.write(data.data(), data.size());
            EXPECT_EQ(stream.size(), c.length) << kind << " at " << c.at;
            EXPECT_EQ(stream.tell(), c.at + c.count) << kind << " at " << c.at;
            // Reads the byte just before the written range, which must still be the old 1. A write
            // at 0 has no byte before it, so there the first written byte, 9, is read instead.
            stream.seek(c.at == 0 ? 0 : c.at - 1);
            EXPECT_EQ(stream.readUInt8(), c.at == 0 && c.count > 0 ? 9 : 1) << kind << " at " << c.at;
        }
    }
}

TEST(BaseIOStream, CallersVectorIsTheDataOfADynamicStream)
{
    std::vector<uint8_t> bytes;
    // The stream works on the caller's vector itself, so the written bytes show up there without a
    // copy step, and the vector has to outlive the stream.
    Dyn_BuffIOStream out(bytes, kVersionNewest, baseIOStream::kAccessWrite);
    out.writeInt16(0x0102);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 1}));
}

TEST(BaseIOStream, RunsMoveByteWiseOnStreamsThatAskForIt)
{
    // A fixed buffer that counts the read and write calls it gets.
    class CountingBuffer : public buffIOStream {
    public:
        using buffIOStream::buffIOStream;
        // Counts calls, not bytes. The overrides pass each call on to buffIOStream, so the data
        // still moves as usual.
        int reads = 0;
        int writes = 0;
        void read(void* buffer, size_t count) override
        {
            ++reads;
            buffIOStream::read(buffer, count);
        }
        void write(const void* buffer, size_t count) override
        {
            ++writes;
            buffIOStream::write(buffer, count);
        }
    };
    std::vector<uint8_t> buffer(32, 0);
    CountingBuffer out(buffer.data(), 32, kVersionNewest, baseIOStream::kAccessWrite);
    out.writeString("abcd");
    EXPECT_EQ(out.writes, 1 + 5); // the length, then each character and the NUL
    CountingBuffer in(buffer.data(), 32, kVersionNewest, baseIOStream::kAccessRead);
    EXPECT_EQ(in.readString(), "abcd");
    // Reading is split the same way as writing: one call for the length, four for the characters
    // and one for the NUL. A derived stream that watches read() therefore sees the text byte by
    // byte.
    EXPECT_EQ(in.reads, 1 + 5);
}

TEST(BaseIOStream, AStreamThatKeepsTheWindowReadsInPlaceAndOneDerivedAgainKeepsItsOwnReads)
{
    // Counts what goes through read(); the class below it asked for values
    // to be copied in place, this one did not, so its reads still count.
    class CountingFileBytes : public stream_test::FileBytesStream {
    public:
        using stream_test::FileBytesStream::FileBytesStream;
        int reads = 0;
        void read(void* buffer, size_t count) override
        {
            ++reads;
            stream_test::FileBytesStream::read(buffer, count);
        }
    };
    memoryBufferIOStream out;
    out.writeString("abcd");
    out.writeInt32(-7);
    stream_test::FileBytesStream plain(out.bytes());
    EXPECT_TRUE(plain.isFileStream());
    EXPECT_EQ(plain.readString(), "abcd");
    EXPECT_EQ(plain.readInt32(), -7);
    // The text takes nine bytes and the integer four, so all 13 are used up and even a single byte
    // more must throw.
    EXPECT_THROW(plain.readInt8(), baseIOStream::exception);
    CountingFileBytes counted(out.bytes());
    EXPECT_EQ(counted.readString(), "abcd");
    EXPECT_EQ(counted.readInt32(), -7);
    // One read for the length, five for the characters with their NUL and one for the integer. If
    // values were copied in place here, as the class below permits for itself, the override would
    // miss them.
    EXPECT_EQ(counted.reads, 1 + 5 + 1);
    EXPECT_THROW(counted.readInt8(), baseIOStream::exception);
}

TEST(BaseIOStream, ARunOfValuesWritesTheBytesOfEachValueInTurn)
{
    // The same values written one by one and as one run give the same bytes
    // on a file, in memory and on a stream that moves runs byte-wise; the
    // byte-wise stream still gets one write per value, so that no value is
    // split between two records.
    class CountingBuffer : public buffIOStream {
    public:
        using buffIOStream::buffIOStream;
        // Keeps the size of each write in order, so that the test can tell one write of 18 bytes
        // from six smaller ones.
        std::vector<size_t> writes;
        void write(const void* buffer, size_t count) override
        {
            writes.push_back(count);
            buffIOStream::write(buffer, count);
        }
    };
    auto oneByOne = [](baseIOStream& out) {
        out.writeInt32(-7);
        out.writeInt16(0x1234);
        out.writeUInt8(0xAB);
        out.writeDouble(-2.5e-300);
        out.writeUInt8(0xCD);
        out.writeInt16(-2);
    };
    auto asRun = [](baseIOStream& out) {
        // The argument types decide how many bytes each value takes, so the casts matter: a bare
        // -2 would be an int of four bytes instead of two. The run is 4 + 2 + 1 + 8 + 1 + 2 = 18
        // bytes.
        writeValueRun(out, int32_t(-7), int16_t(0x1234), uint8_t(0xAB), -2.5e-300, uint8_t(0xCD), int16_t(-2));
    };
    const auto folder = testing_support::makeTempFolder("value-run");
    std::vector<std::string> files;
    for (const auto& write : {std::function<void(baseIOStream&)>(oneByOne), std::function<void(baseIOStream&)>(asRun)}) {
        const auto path = folder / ("run" + std::to_string(files.size()) + ".bin");
        {
            fileIOStream out(path.string(), kVersionNewest, baseIOStream::kAccessWrite, false);
            // A value ahead of the run puts it at offset 4, so the run is also tried from a
            // position other than 0.
            out.writeInt32(1);
            write(out);
            out.close();
        }
        files.push_back(testing_support::readFile(path));
    }
    EXPECT_EQ(files[0].size(), 4u + 18u);
    EXPECT_EQ(files[0], files[1]);

    // A file stream with a write fault hook takes every write through its
    // own write() (its buffer has no room for any): the run arrives there
    // whole, as one write, with the same bytes.
    {
        std::vector<size_t> counts;
        const testing_support::HookGuard<fileIOStream::WriteFaultHook> watch(
            fileIOStream::setWriteFaultHook, [&counts](const std::string&, uint64_t, size_t count) {
                counts.push_back(count);
                // False lets the write go ahead, so the hook merely observes; the file is compared
                // with the earlier one below.
                return false;
            });
        const auto path = folder / "run-through-write.bin";
        {
            fileIOStream out(path.string(), kVersionNewest, baseIOStream::kAccessWrite, false);
            out.writeInt32(1);
            asRun(out);
            out.close();
        }
        // The leading integer and the run arrive as two writes, with no splitting of the run into
        // its six values.
        EXPECT_EQ(counts, (std::vector<size_t>{4, 18}));
        EXPECT_EQ(testing_support::readFile(path), files[0]);
    }

    memoryBufferIOStream plain(kVersionNewest, baseIOStream::kAccessReadWrite, 0);
    asRun(plain);
    // The memory stream received the run alone, so the four bytes of the leading integer are cut
    // from the file before comparing.
    EXPECT_EQ(std::string(plain.bytes().begin(), plain.bytes().end()), files[0].substr(4));

    // The buffer has exactly the size of the run. A longer encoding would be refused, as a fixed
    // buffer does not grow.
    std::vector<uint8_t> buffer(18, 0);
    CountingBuffer byteWise(buffer.data(), 18, kVersionNewest, baseIOStream::kAccessWrite);
    asRun(byteWise);
    EXPECT_EQ(byteWise.writes, (std::vector<size_t>{4, 2, 1, 8, 1, 2}));
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), files[0].substr(4));
}

TEST(BaseIOStream, ClipboardBufferAssignsAndCopiesOut)
{
    memoryBufferIOStream buffer(kVersionNewest, baseIOStream::kAccessReadWrite, 64);
    buffer.writeInt32(77);
    const uint8_t data[] = {5, 6, 7, 8, 9};
    // Assigning replaces the content and rewinds: the 77 written before is gone, the size is 5 and
    // the position is 0.
    buffer.assign(data, sizeof data);
    EXPECT_EQ(buffer.size(), 5u);
    EXPECT_EQ(buffer.tell(), 0u);
    buffer.skip(3);
    std::vector<uint8_t> copy(5, 0);
    // The copy takes the whole content from its start although the position is 3, and leaves that
    // position alone.
    buffer.copyTo(copy.data());
    EXPECT_EQ(copy, (std::vector<uint8_t>{5, 6, 7, 8, 9}));
    EXPECT_EQ(buffer.tell(), 3u);
}

TEST(BaseIOStream, BoundDocumentDecidesCompactObjects)
{
    Document document;
    memoryBufferIOStream stream;
    stream.setCompactObjects(true);
    // Binding overrides the flag set by hand a line earlier, because this document is not writing
    // undo data.
    stream.setDocument(&document);
    EXPECT_FALSE(stream.isCompactObjects());
    document.setWritingUndo(true);
    // The document is bound a second time after its state has changed, so the stream takes up the
    // new state.
    stream.setDocument(&document);
    EXPECT_TRUE(stream.isCompactObjects());
    stream.setDocument(nullptr);
    EXPECT_TRUE(stream.isCompactObjects()) << "unbinding keeps the state";
}

TEST(BaseIOStream, IdentitiesComeFromTheDocumentBeforeTheManagedOne)
{
    testing_support::ReportWatch watch;
    Document document;
    Document other;
    memoryBufferIOStream stream;
    EXPECT_EQ(stream.getManagedDocument(), nullptr);
    // The managed document answers as long as no other is bound, and doing so raises no report.
    stream.setManagedDocument(&other);
    EXPECT_EQ(stream.getManagedDocument(), &other);
    EXPECT_EQ(watch.count("mManagedDocument == NULL"), 0);
    stream.setDocument(&document);
    // Once a document is bound it wins over the managed one. Having both is reported, which is why
    // the count goes from 0 to 1.
    EXPECT_EQ(stream.getManagedDocument(), &document);
    EXPECT_EQ(watch.count("mManagedDocument == NULL"), 1);
}

TEST(BaseIOStream, OptionalValuesMakeTheirHolder)
{
    // A leading byte says whether a value follows. The first 0 is an absent value and takes no
    // more bytes; the 1 after it introduces 2A 00 00 00, which is 42.
    memoryBufferIOStream in(std::vector<uint8_t>{0, 1, 0x2A, 0, 0, 0});
    std::unique_ptr<int32_t> holder;
    EXPECT_FALSE(in.readOptionalValue(holder));
    // An absent value leaves the holder empty; it is created when a value is really there.
    EXPECT_EQ(holder, nullptr);
    EXPECT_TRUE(in.readOptionalValue(holder));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(*holder, 42);
}

TEST(BaseIOStream, OddLegacyVersions)
{
    struct Case {
        int32_t version;
        bool odd;
    };
    // Being odd here is not just the parity of the number: 817 answers false while 815 and 1
    // answer true.
    for (const Case c : {Case{815, true}, Case{816, false}, Case{817, false}, Case{1, true}}) {
        memoryBufferIOStream stream;
        stream.setVersion(c.version);
        EXPECT_EQ(stream.isOddLegacyVersion(), c.odd) << c.version;
    }
}

TEST(IoStringObs, ReadsOldNulEndedAndCountedTexts)
{
    struct Case {
        int32_t version;
        std::vector<uint8_t> bytes;
        std::string text;
        // Where the stream must stand afterwards. It matters as much as the text, since the next
        // value of a record is read from there.
        uint64_t position;
        int reports;
    };
    // Version 299 texts end at a NUL and version 300 texts carry a length. With a capacity of 8,
    // seven characters and a NUL fit. The long old text is given up after 8 bytes, leaving the
    // rest unread and unreported; the long counted text is consumed whole, 4 + 9 + 1 = 14 bytes,
    // then cut and reported once.
    const Case cases[] = {
        {299, {'a', 'b', 'c', 0, 'x', 'y', 'z', 0}, "abc", 4, 0},
        {299, {0, 'x'}, "", 1, 0},
        {299, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0}, "abcdefg", 8, 0},
        {300, {3, 0, 0, 0, 'a', 'b', 'c', 0, 'z'}, "abc", 8, 0},
        {300, {9, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0}, "abcdefg", 14, 1},
    };
    for (const Case& c : cases) {
        testing_support::ReportWatch watch;
        memoryBufferIOStream stream(c.bytes);
        // The version selects the layout, so it has to be set before the text is read.
        stream.setVersion(c.version);
        char buffer[9];
        std::fill(std::begin(buffer), std::end(buffer), '#');
        // The capacity given is one less than the array, so the ninth character remains as a
        // marker that would show an overrun.
        ioStringObs text(buffer, 8);
        text.read(stream);
        EXPECT_EQ(std::string(buffer), c.text) << c.version;
        EXPECT_EQ(buffer[8], '#') << "nothing is written beyond the capacity";
        EXPECT_EQ(stream.tell(), c.position) << c.version;
        EXPECT_EQ(watch.count("instr.length() < bufSize"), c.reports) << c.version;
    }
}

TEST(IoStringObs, IsNeverWritten)
{
    testing_support::ReportWatch watch;
    char buffer[4] = "ab";
    ioStringObs text(buffer, 4);
    memoryBufferIOStream out;
    text.write(out);
    // Writing adds no bytes at all and raises an assertion report, so this type serves for reading
    // old texts.
    EXPECT_EQ(out.size(), 0u);
    EXPECT_EQ(watch.count("Assertion failed:  false"), 1);
}

TEST(FileVersionRecord, IsTwoBytes)
{
    memoryBufferIOStream out;
    fileVersion(693).write(out);
    // 693 is 0x02B5, stored low byte first.
    EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{0xB5, 0x02}));
    memoryBufferIOStream in(out.bytes());
    fileVersion version;
    version.read(in);
    EXPECT_EQ(version.get(), 693);
    // The record type comes from the class and not from the data, as the two bytes hold just the
    // version number.
    EXPECT_EQ(version.getRecordType(), 259);
}

TEST(FileIOStream, WritesReadsAndKnowsItIsAFile)
{
    const auto path = testing_support::makeTempFolder("filestream") / "data.bin";
    for (bool commit : {true, false}) {
        {
            fileIOStream out(path.string(), kVersionNewest, baseIOStream::kAccessWrite, commit);
            ASSERT_TRUE(out.isOk());
            EXPECT_TRUE(out.isFileStream());
            out.writeInt32(7);
            out.writeString("plan");
            out.flush();
            // Writing goes on after the flush, so flushing must neither end the stream nor disturb
            // its position.
            out.writeInt16(3);
            out.close();
            EXPECT_FALSE(out.isOk());
        }
        fileIOStream in(path.string(), kVersionNewest, baseIOStream::kAccessRead, false);
        // The integer takes 4 bytes, the text 4 for its length and 5 with its NUL, and the last
        // value 2, which makes 15.
        EXPECT_EQ(in.size(), 4u + 4u + 5u + 2u);
        EXPECT_EQ(in.readInt32(), 7);
        EXPECT_EQ(in.readString(), "plan");
        EXPECT_EQ(in.readInt16(), 3);
        EXPECT_EQ(errorCodeOf([&] { in.readInt16(); }), baseIOStream::kReadPastEnd);
    }
}

TEST(FileIOStream, ReadWriteAccessKeepsTheFile)
{
    const auto path = fileWithInBaseIOStream("update.bin", {1, 2, 3, 4});
    {
        fileIOStream update(path.string(), kVersionNewest, baseIOStream::kAccessReadWrite, true);
        ASSERT_TRUE(update.isOk());
        update.seek(2);
        // The stream is not closed by hand; the end of the block has to bring the byte to the
        // file. Just offset 2 may change, so opening for both reading and writing must not empty
        // the file.
        update.writeUInt8(9);
    }
    EXPECT_EQ(testing_support::readFile(path), std::string("\x01\x02\x09\x04", 4));
}

TEST(FileIOStream, WithoutAFileEveryCallThrowsNoFile)
{
    const auto path = fileWithInBaseIOStream("locked.plan", {1, 2, 3, 4, 5, 6, 7, 8});
    FileLockHandle lock;
    // The lock is held during all the cases below, so that opening this path fails for reading as
    // well as for writing.
    ASSERT_TRUE(lock.lock(path.string()));
    struct Case {
        const char* what;
        std::string path;
        int32_t access;
    };
    const Case cases[] = {
        {"held by another", path.string(), baseIOStream::kAccessRead},
        {"held by another, for writing", path.string(), baseIOStream::kAccessWrite},
        {"missing", "/nonexistent/folder/x.plan", baseIOStream::kAccessRead},
        {"unknown access", path.string(), 3},
    };
    for (const Case& c : cases) {
        // Failing to open does not throw. The stream is made but not ok, and the error comes with
        // the first call.
        fileIOStream stream(c.path, kVersionNewest, c.access, false);
        EXPECT_FALSE(stream.isOk()) << c.what;
        uint8_t byte = 0;
        // The calls refer to the stream of the current case, so the list is built anew for each
        // one. Closing is among them: without a file it throws as well.
        const std::function<void()> calls[] = {
            [&] { stream.read(&byte, 1); },  [&] { stream.write(&byte, 1); }, [&] { stream.skip(1); },
            [&] { (void)stream.size(); },    [&] { stream.seek(0); },         [&] { (void)stream.tell(); },
            [&] { stream.flush(); },         [&] { stream.close(); },
        };
        for (const auto& call : calls) {
            EXPECT_EQ(errorCodeOf(call), baseIOStream::kNoFile) << c.what;
        }
    }
    // The lock must go before the file is read back and opened again. The size then shows that the
    // refused opening for writing did not truncate it.
    lock.release();
    EXPECT_EQ(testing_support::readFile(path).size(), 8u) << "the held file was not emptied";
    fileIOStream free(path.string(), kVersionNewest, baseIOStream::kAccessRead, false);
    EXPECT_TRUE(free.isOk());
}

TEST(FileIOStream, LongReadsReportProgressAtMostEvery100Ms)
{
    // Time is taken over before the stream is made, so the elapsed times below depend on the steps
    // of this clock alone.
    ManualClock clock;
    const auto path = fileWithInBaseIOStream("progress.bin", std::vector<uint8_t>(100, 0));
    CountingProgress progress;
    fileIOStream in(path.string(), kVersionNewest, baseIOStream::kAccessRead, false);
    in.setProgress(&progress);
    // A report is now due, yet the 4-byte read does not make one; the 8-byte read after it does,
    // at 4 + 8 = 12 bytes.
    clock.advance(101);
    in.readInt32(); // 4 bytes: never reported
    EXPECT_EQ(progress.redraws, 0);
    in.readDouble(); // at 12 of 100
    ASSERT_EQ(progress.redraws, 1);
    EXPECT_DOUBLE_EQ(progress.values.back(), 12.0);
    // More than 100 ms must have passed, so exactly 100 is still too early. The next step adds
    // 300, and the position is then 4 + 3 * 8 = 28 bytes.
    clock.advance(100);
    in.readDouble(); // only 100 ms later: not reported
    EXPECT_EQ(progress.redraws, 1);
    clock.advance(300);
    in.readDouble();
    EXPECT_EQ(progress.redraws, 2);
    EXPECT_DOUBLE_EQ(progress.values.back(), 28.0);
}

TEST(FileIOStream, ACancelledProgressStopsTheReadAsCancelled)
{
    ManualClock clock;
    const auto path = fileWithInBaseIOStream("cancelled.bin", std::vector<uint8_t>(100, 0));
    CountingProgress progress;
    fileIOStream in(path.string(), kVersionNewest, baseIOStream::kAccessRead, false);
    in.setProgress(&progress);
    clock.advance(101);
    in.readDouble();
    progress.cancelled = true;
    in.readDouble(); // too soon to report: the read goes on
    clock.advance(101);
    // The report is due again and the dialog answers false, which ends the read as cancelled. That
    // report counts, so there are two in all: the first one and the one that stopped the reading.
    EXPECT_EQ(errorCodeOf([&] { in.readDouble(); }), baseIOStream::kCancelled);
    EXPECT_EQ(progress.redraws, 2);
}

TEST(FileIOStream, LongFilesAskTheClockOncePerStrideAndStillStopSoonAfterACancel)
{
    // A file of 1 MiB: the clock is asked once per 4 KiB read, not for every
    // value, and each asking moves it on 60 ms, so that every second asking
    // finds a report due.
    constexpr size_t kFileBytes = size_t(1) << 20;
    const auto path = fileWithInBaseIOStream("stride.bin", std::vector<uint8_t>(kFileBytes, 0));
    uint32_t now = 1000;
    int asked = 0;
    // Each asking adds 60 ms. After one asking 60 ms have passed, too few for a report; after two
    // it is 120, which is more than 100.
    const host::TickSource previous = host::setTickSource([&] {
        ++asked;
        now += 60;
        return now;
    });
    // Puts the old clock back even when an ASSERT leaves the test early. The replacement refers to
    // local variables, so it must not stay installed after they are gone; this object is declared
    // after them and is therefore destroyed first.
    struct Restore {
        const host::TickSource& source;
        ~Restore() { host::setTickSource(source); }
    } restore{previous};

    CountingProgress progress;
    {
        fileIOStream in(path.string(), kVersionNewest, baseIOStream::kAccessRead, false);
        in.setProgress(&progress);
        // Askings made while opening are dropped, so the bounds below concern the reading alone.
        asked = 0;
        for (size_t i = 0; i < kFileBytes / 8; ++i) {
            in.readDouble();
        }
        // 1 MiB holds 256 strides of 4096 bytes, so between 254 and 258 askings are expected, plus
        // up to two for each report. Asking for every value would give 131072.
        EXPECT_GE(asked, int(kFileBytes / 4096) - 2);
        EXPECT_LE(asked, int(kFileBytes / 4096) + 2 + 2 * progress.redraws);
        // With a report at about every second of the 256 askings, some 128 are expected; 100
        // leaves a margin.
        ASSERT_GE(progress.redraws, 100);
        EXPECT_GE(progress.values.back(), 99.0);
        for (size_t k = 1; k < progress.values.size(); ++k) {
            EXPECT_GT(progress.values[k], progress.values[k - 1]);
        }
    }
    // A cancel stops the reading within one stride.
    fileIOStream in(path.string(), kVersionNewest, baseIOStream::kAccessRead, false);
    in.setProgress(&progress);
    // These 8000 bytes end inside the second stride, so the cancel does not fall on a stride's
    // edge.
    for (int i = 0; i < 1000; ++i) {
        in.readDouble();
    }
    progress.cancelled = true;
    const uint64_t cancelledAt = in.tell();
    EXPECT_EQ(errorCodeOf([&] {
                  while (true) {
                      in.readDouble();
                  }
              }),
              baseIOStream::kCancelled);
    // The allowance is two strides and one value, 8200 bytes: with this clock every second asking
    // finds a report due, and the cancel is noticed at a report.
    EXPECT_LE(in.tell() - cancelledAt, 2u * 4096u + 8u);
}

TEST(FileIOStream, GoingBackToPatchAndOnAgainKeepsLengthPositionAndBytes)
{
    const auto path = testing_support::makeTempFolder("filestream-patch") / "patched.bin";
    {
        fileIOStream out(path.string(), kVersionNewest, baseIOStream::kAccessWrite, false);
        ASSERT_TRUE(out.isOk());
        for (int i = 0; i < 250; ++i) {
            out.writeInt32(i);
        }
        // Offset 8 is the third integer, so this patch replaces the value 2. The length must stay
        // at 1000, counted from the furthest byte written and not from the new position.
        out.seek(8);
        EXPECT_EQ(out.tell(), 8u);
        EXPECT_EQ(out.size(), 1000u) << "going back keeps the length written";
        EXPECT_EQ(out.remaining(), 992u);
        out.writeInt32(-1);
        EXPECT_EQ(out.tell(), 12u);
        // The position has to be moved back to the end by hand before appending; writing on at 12
        // would overwrite the integer 3.
        out.seek(1000);
        out.writeInt16(7);
        out.seek(0);
        EXPECT_EQ(out.size(), 1002u);
        out.writeUInt8(0xAB);
        // The size must already include the two appended bytes, or this byte would land inside the
        // data instead of at offset 1002.
        out.seek(out.size());
        out.writeUInt8(0xCD);
        EXPECT_EQ(out.tell(), 1003u);
        out.close();
    }
    const std::string bytes = testing_support::readFile(path);
    ASSERT_EQ(bytes.size(), 1003u);
    auto int32At = [&bytes](size_t at) {
        int32_t value = 0;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    };
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xAB);
    EXPECT_EQ(int32At(4), 1);
    EXPECT_EQ(int32At(8), -1);
    // The neighbours of the patched integer, 1 at offset 4 and 3 at offset 12, prove that no more
    // than its four bytes were replaced.
    EXPECT_EQ(int32At(12), 3);
    EXPECT_EQ(int32At(996), 249);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1000]), 7);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1002]), 0xCD);
}

TEST(FileIOStream, APositionThatCannotBeFoundIsAnErrorNotZero)
{
    // A pipe has no position: telling it fails when reading, and the stream
    // says so instead of answering the start of the file. A writer keeps
    // its own position: data in order goes through, going back to patch
    // earlier bytes fails.
    const auto path = testing_support::makeTempFolder("filestream-pipe") / "pipe";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Held open for reading and writing, the pipe opens at once either way.
    const int held = ::open(path.c_str(), O_RDWR);
    // This descriptor stays open until after the loop. With neither end held, opening the pipe
    // would wait for a partner, and writing without a reader would fail for that reason instead.
    ASSERT_GE(held, 0);
    struct Case {
        int32_t access;
        int code;
    };
    for (const Case& c : {Case{baseIOStream::kAccessWrite, baseIOStream::kWriteFailed},
                          Case{baseIOStream::kAccessRead, baseIOStream::kReadPastEnd}}) {
        fileIOStream stream(path.string(), kVersionNewest, c.access, false);
        ASSERT_TRUE(stream.isOk()) << c.access;
        if (c.access == baseIOStream::kAccessWrite) {
            stream.writeInt32(1);
            EXPECT_EQ(stream.tell(), 4u);
            // Data in order needs no seek, so the first flush succeeds on a pipe.
            EXPECT_NO_THROW(stream.flush());
            stream.writeInt32(2);
            stream.seek(0);
            stream.writeInt32(3);
            // Going back to 0 and writing there is accepted at first; the failure must surface at
            // the flush at the latest, as the calls before it are expected not to throw.
            EXPECT_EQ(errorCodeOf([&] { stream.flush(); }), c.code);
        } else {
            EXPECT_EQ(errorCodeOf([&] { stream.tell(); }), c.code) << c.access;
        }
    }
    ::close(held);
}

TEST(FileIOStream, TheWindowTellsThePositionAndWhatIsLeftAsTheStreamDoes)
{
    // Every way the position of a file being read moves: values within a
    // block and across its end, seeks inside and outside the block, skips,
    // a run longer than a block (read past the block), the end of the file.
    const size_t block = fileIOStream::kReadBlockSize;
    // Three whole blocks and 123 bytes more, so the file ends inside a block that is only partly
    // filled.
    std::vector<uint8_t> bytes(3 * block + 123);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    const auto path = fileWithInBaseIOStream("window-position.bin", bytes);
    fileIOStream stream(path.string(), kVersionNewest, baseIOStream::kAccessRead, false);
    ASSERT_TRUE(stream.isOk());
    std::vector<uint8_t> sink(2 * block);
    struct Step {
        const char* what;
        std::function<void()> move;
    };
    // The steps build on each other and must keep their order. The first value ends at 4, the run
    // at block - 2, and the next value crosses to block + 2. After the seeks, the skip goes from 3
    // to block + 8 and the long run to 2 * block + 85.
    const Step steps[] = {
        {"opened", [] {}},
        {"a value", [&] { stream.readInt32(); }},
        {"up to the block's end", [&] { stream.readBytes(sink.data(), block - 6); }},
        {"a value across the block's end", [&] { stream.readInt32(); }},
        {"back inside the block", [&] { stream.seek(block + 10); }},
        {"back before the block", [&] { stream.seek(3); }},
        {"skipped on", [&] { stream.skip(block + 5); }},
        {"a run longer than a block", [&] { stream.readBytes(sink.data(), block + 77); }},
        {"a value after the long run", [&] { stream.readInt16(); }},
        {"to the end", [&] { stream.seek(bytes.size()); }},
    };
    for (const Step& step : steps) {
        step.move();
        // The quick answers have to agree with the stream's own after each move, or callers using
        // them would work with a stale position.
        EXPECT_EQ(stream.quickTell(), stream.tell()) << step.what;
        EXPECT_EQ(stream.quickRemaining(), stream.remaining()) << step.what;
    }
    EXPECT_EQ(stream.quickRemaining(), 0u);
    // Closed, the stream has no window to tell from: both fail as tell does.
    stream.close();
    EXPECT_EQ(errorCodeOf([&] { (void)stream.quickTell(); }), baseIOStream::kNoFile);
    EXPECT_EQ(errorCodeOf([&] { (void)stream.quickRemaining(); }), baseIOStream::kNoFile);
}

TEST(BaseIOStream, StreamsWithoutAWindowOriginTellThroughTheStream)
{
    // Memory streams and a file being written answer what tell() and
    // remaining() answer.
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    memoryBufferIOStream memory(bytes);
    memory.readInt16();
    // The two bytes read of nine give a position of 2 and leave 7.
    EXPECT_EQ(memory.quickTell(), 2u);
    EXPECT_EQ(memory.quickRemaining(), 7u);
    const auto path = testing_support::makeTempFolder("filestream-origin") / "written.bin";
    fileIOStream out(path.string(), kVersionNewest, baseIOStream::kAccessWrite, false);
    ASSERT_TRUE(out.isOk());
    out.writeInt32(5);
    out.writeInt16(1);
    EXPECT_EQ(out.quickTell(), 6u);
    EXPECT_EQ(out.quickRemaining(), out.remaining());
}
