// Tagged objects on streams: their framing by stream kind and version, the
// null object, what a reader does with records it cannot read, and that the
// objects after a damaged record still read.
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/plan.h"

#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/FileVersions.h"
#include "document/fileIOStream.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Group.h"
#include "foundation/Units.h"
#include "model/PendingObject.h"
#include "model/PendingRecordSkipped.h"
#include "model/TaggedObjectStream.h"
#include "images/PlotLineArray.h"
#include "wall/WallPolyLine.h"
#include "wall/Wall.h"
#include "ObjectStreamTestSupport.h"

using object_test::appendInt16;
using object_test::appendInt32;
using object_test::appendRecord;
using object_test::countCode;
using object_test::countText;
using object_test::FileLikeStream;
using object_test::reportsSince;

namespace {

// Report code these tests expect when a record's stored length and what its reader consumed
// disagree, when a length cannot be valid, or when a reader fails with a plain stream error or
// standard exception.
constexpr int kDataMismatch = 272030113;
// Report code of the warning that records of a kind were stepped over. It is expected once per
// kind and stream, not once per record.
constexpr int kObjectsLeftOut = 272011607;
// The record marker 0xABCD in stored order, low byte first.
const std::vector<uint8_t> kMarker = {0xCD, 0xAB};

// An object with four bytes of its own data, as a built class has.
class CountedObject : public lobject {
public:
    // The kind plays no part in the body tests: they hand the object straight to
    // readTaggedObjectBody, so it can stand in for a record whose type number is 287.
    int16_t which() const override { return 112; }
    baseIOStream& read(baseIOStream& stream) override
    {
        // The base reader takes no bytes here. A record with exactly four data bytes therefore
        // matches this reader and gives no report.
        lobject::read(stream);
        value = stream.readInt32();
        return stream;
    }
    baseIOStream& write(baseIOStream& stream) override
    {
        stream.writeInt32(value);
        return stream;
    }
    // Counts the calls, so a test can tell that reading was finished exactly once, even for a
    // record of the wrong length.
    void afterRead(baseIOStream&) override { ++afterReads; }

    int32_t value = 0;
    int afterReads = 0;
};

// An object whose reader fails after one byte with an exception of its own.
class FailingObject : public lobject {
public:
    int16_t which() const override { return 112; }
    baseIOStream& read(baseIOStream& stream) override
    {
        // Taking one byte first leaves the stream inside the data when the exception flies, so
        // reaching the record end needs a real reposition.
        stream.readUInt8();
        throw error;
    }
    std::runtime_error error{"failed"};
};

// An object whose reader is cancelled by the user.
class CancelledObject : public lobject {
public:
    int16_t which() const override { return 112; }
    // Throws before taking a byte, so the stream still stands at the start of the data and a
    // reposition would show in its position.
    baseIOStream& read(baseIOStream&) override { throw baseIOStream::exception(baseIOStream::kCancelled); }
};

// An object whose reader switches the unit system, then reads four bytes.
class UnitSwitchingObject : public lobject {
public:
    int16_t which() const override { return 112; }
    baseIOStream& read(baseIOStream& stream) override
    {
        // Passes the opposite of the current system, so the switch has an effect whichever system
        // the test starts in.
        setMetricUnits(gUseMetric == 0);
        stream.readInt32();
        return stream;
    }
};

// Gives no kind of its own. Writing it logs the failed check "type != 0" and stores the null
// object's -1 in its place.
class KindlessObject : public lobject {
};

// Has a valid kind but declines to be stored, so -1 is written instead of 112.
class UnstoredObject : public lobject {
public:
    int16_t which() const override { return 112; }
    bool isWrittenAsRecord() const override { return false; }
};

// Takes an rvalue so that a caller can pass a temporary or a stream it has configured first, for
// example as compact. The stream must be a memoryBufferIOStream or derived from it, because the
// cast below is unchecked. The bytes are returned by value and so outlive a temporary stream.
std::vector<uint8_t> writtenInTaggedStream(lobject& object, baseIOStream&& stream, bool framed)
{
    object.writeObject(stream, framed);
    return static_cast<memoryBufferIOStream&>(stream).bytes();
}

// Skips marker and type of a framed record of a new file stream.
void skipHeader(baseIOStream& stream)
{
    // Marker, then type, two bytes each. The length word stays unread because readTaggedObjectBody
    // reads it itself. Streams that carry no marker must not go through here.
    stream.readInt16();
    stream.readInt16();
}

// Reads objects one after the other, checks their kinds, and that nothing
// is left.
void expectKindsRead(baseIOStream& stream, std::initializer_list<int16_t> kinds)
{
    // Each object is owned and deleted here, so the list must not name -1: that would delete the
    // shared null object. A failed ASSERT leaves only this helper, and the calling test runs on.
    for (int16_t kind : kinds) {
        std::unique_ptr<lobject> object(readObject(stream));
        ASSERT_NE(object, nullptr) << kind;
        EXPECT_EQ(object->getRecordType(), kind);
    }
    EXPECT_EQ(stream.remaining(), 0u);
}

// Takes ints so that literals such as 0xCD can be listed without casts. Each value keeps its low
// eight bits.
std::vector<uint8_t> bytesOfInTaggedStream(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int v : values) {
        bytes.push_back(static_cast<uint8_t>(v));
    }
    return bytes;
}

// The stored data of an empty group (kind 258) at a stream version: its
// identity (none) from version 1332, then its member count.
std::vector<uint8_t> emptyGroupBody(int32_t version = kVersionNewest)
{
    // Eight bytes from the version that stores the identity, four before it. A group at version
    // 972 is just its count, while at 1537 it is -1 followed by the count.
    std::vector<uint8_t> body;
    if (version >= kVersionGroupIdentity) {
        appendInt32(body, -1);
    }
    appendInt32(body, 0);
    return body;
}

// The head is taken by value, so the caller's vector stays unchanged and a vector can be joined to
// itself, as joined(record, record) does, without inserting from the storage that is growing.
std::vector<uint8_t> joined(std::vector<uint8_t> head, const std::vector<uint8_t>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

} // namespace

TEST(TaggedStream, ObjectsThatAreNotStored)
{
    UnstoredObject unstored;
    // An object that is not stored becomes the kind -1, the bytes FF FF. Framing still puts the
    // marker before it.
    EXPECT_EQ(writtenInTaggedStream(unstored, memoryBufferIOStream(), true), bytesOfInTaggedStream({0xCD, 0xAB, 0xFF, 0xFF}));
    EXPECT_EQ(writtenInTaggedStream(unstored, memoryBufferIOStream(), false), bytesOfInTaggedStream({0xFF, 0xFF}));
    // No length after -1, also on file streams.
    EXPECT_EQ(writtenInTaggedStream(unstored, FileLikeStream(), true), bytesOfInTaggedStream({0xCD, 0xAB, 0xFF, 0xFF}));
    // The shared null object is not stored either.
    EXPECT_EQ(writtenInTaggedStream(getNullObject(), FileLikeStream(), true), bytesOfInTaggedStream({0xCD, 0xAB, 0xFF, 0xFF}));

    FileLikeStream framed(bytesOfInTaggedStream({0xCD, 0xAB, 0xFF, 0xFF, 0xCD, 0xAB, 0xFF, 0xFF}));
    // The result is the shared null object, so it is held in a plain pointer and not deleted.
    lobject* read = readObject(framed);
    EXPECT_TRUE(isNullObject(read));
    EXPECT_EQ(read->which(), -1);
    // Typed reading turns the null object into nullptr, so its callers need no isNullObject check.
    // Each of the two calls takes one four-byte record.
    EXPECT_EQ(readTypedObject<Group>(framed), nullptr);
    EXPECT_EQ(framed.remaining(), 0u);

    memoryBufferIOStream unframed(bytesOfInTaggedStream({0xFF, 0xFF}));
    EXPECT_TRUE(isNullObject(readObject(unframed, false)));
    EXPECT_EQ(unframed.remaining(), 0u);
}

TEST(TaggedStream, FramingByStreamKind)
{
    // An empty group: its identity (none) and its member count.
    Group group;
    const std::vector<uint8_t> body = emptyGroupBody();
    // The expected length 0x0C below is 4 for the length word plus these 8 bytes, so another body
    // size would make the written-out bytes wrong.
    ASSERT_EQ(body.size(), 8u);
    // A file stream carries a length that counts itself and the data.
    const std::vector<uint8_t> onFile = joined(bytesOfInTaggedStream({0xCD, 0xAB, 0x02, 0x01, 0x0C, 0x00, 0x00, 0x00}), body);
    EXPECT_EQ(writtenInTaggedStream(group, FileLikeStream(), true), onFile);
    // Other streams carry no length.
    EXPECT_EQ(writtenInTaggedStream(group, memoryBufferIOStream(), true), joined(bytesOfInTaggedStream({0xCD, 0xAB, 0x02, 0x01}), body));
    // Without framing the length goes as well as the marker, even on a file stream.
    EXPECT_EQ(writtenInTaggedStream(group, FileLikeStream(), false), joined(bytesOfInTaggedStream({0x02, 0x01}), body));
    // The compact stream of undo snapshots carries neither marker nor length.
    memoryBufferIOStream compact;
    // Compact mode has to win over the framed argument, which stays true in both compact checks.
    compact.setCompactObjects(true);
    EXPECT_EQ(writtenInTaggedStream(group, std::move(compact), true), joined(bytesOfInTaggedStream({0x02, 0x01}), body));
    FileLikeStream compactFile;
    compactFile.setCompactObjects(true);
    EXPECT_EQ(writtenInTaggedStream(group, std::move(compactFile), true), joined(bytesOfInTaggedStream({0x02, 0x01}), body));

    // The same through a real file.
    const std::string path = (testing_support::makeTempFolder("tagged-framing") / "group.plan").string();
    {
        // The inner scope ends the writer's life before the file is read back for comparison.
        fileIOStream out(path, kVersionNewest, baseIOStream::kAccessWrite, true);
        group.writeObject(out);
        out.close();
    }
    const std::string bytes = testing_support::readFile(path);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), onFile);
    fileIOStream in(path, kVersionNewest, baseIOStream::kAccessRead, false);
    std::unique_ptr<lobject> back(readObject(in));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getRecordType(), 258);
    EXPECT_EQ(in.remaining(), 0u);

    // A compact stream is read without marker and length, whatever the caller asks:
    // two objects with data of their own.
    PlotLineArray lines;
    // An array with data of its own goes first: without a length, only a reader that consumes
    // exactly what was written leaves the stream at the group behind it.
    memoryBufferIOStream compactOut;
    compactOut.setCompactObjects(true);
    std::vector<uint8_t> undoBytes = writtenInTaggedStream(lines, std::move(compactOut), true);
    // The size test avoids indexing an empty result, which then yields 0 and fails the comparison.
    // Kind 112 is 0x70, with its low byte first.
    ASSERT_EQ(undoBytes.size() > 2 ? undoBytes[0] : 0, 0x70) << "the array's kind comes first";
    undoBytes = joined(undoBytes, joined(bytesOfInTaggedStream({0x02, 0x01}), body));
    memoryBufferIOStream undo(undoBytes);
    // The bytes do not say that they are compact, so the reading stream must be told too.
    // Otherwise readObject, framed by default, would look for a marker.
    undo.setCompactObjects(true);
    expectKindsRead(undo, {112, 258});
}

TEST(TaggedStream, FramingByVersion)
{
    struct Case {
        int32_t version;
        bool fileStream;
        std::vector<uint8_t> head; // of one empty group
    };
    const std::vector<uint8_t> bare = {0x02, 0x01};
    const std::vector<uint8_t> marked = {0xCD, 0xAB, 0x02, 0x01};
    const std::vector<uint8_t> withLength = {0xCD, 0xAB, 0x02, 0x01}; // the length follows
    // The versions sit on both sides of each change: the marker appears at 943 and the length at
    // 972. A memory stream at 972 has the marker but still no length.
    const Case cases[] = {
        {942, true, bare},   {942, false, bare},       {943, true, marked},
        {971, true, marked}, {972, false, marked},     {972, true, withLength},
        {1537, true, withLength},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> record = c.head;
        const std::vector<uint8_t> body = emptyGroupBody(c.version);
        if (c.fileStream && c.version >= kVersionLengthWords) {
            // The length counts its own four bytes. At version 972 the body is 4 bytes and the
            // length 8; at 1537 they are 8 and 12.
            appendInt32(record, int32_t(4 + body.size()));
        }
        record = joined(record, body);
        // Two equal records back to back, so that a framing mistake in the first also shows when
        // the second is read.
        const std::vector<uint8_t> bytes = joined(record, record);
        std::unique_ptr<memoryBufferIOStream> stream =
            c.fileStream ? std::make_unique<FileLikeStream>(bytes) : std::make_unique<memoryBufferIOStream>(bytes);
        // The version decides which framing the reader expects, so it is set before the first
        // read.
        stream->setVersion(c.version);
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<lobject> object(readObject(*stream));
            ASSERT_NE(object, nullptr) << c.version;
            EXPECT_EQ(object->getRecordType(), 258) << c.version;
            // Checks the exact end of each record. At version 942 a record is 2 + 4 = 6 bytes,
            // giving positions 6 and 12; at 1537 it is 4 + 4 + 8 = 16, giving 16 and 32.
            EXPECT_EQ(stream->tell(), (i + 1) * record.size()) << c.version;
        }
    }
}

TEST(TaggedStream, HeaderErrorsReachTheCaller)
{
    // Only the second marker byte differs. The type 287 and the length 4 are well formed, so the
    // marker alone causes the error.
    FileLikeStream wrongMarker(bytesOfInTaggedStream({0xCD, 0xAC, 0x1F, 0x01, 0x04, 0x00, 0x00, 0x00}));
    try {
        delete readObject(wrongMarker);
        FAIL() << "a wrong marker was accepted";
    } catch (const baseIOStream::exception& error) {
        EXPECT_EQ(error.getCode(), baseIOStream::kBadData);
    }

    // Marker and length are valid here, and only kind 5 has no constructor.
    FileLikeStream unknownType(bytesOfInTaggedStream({0xCD, 0xAB, 0x05, 0x00, 0x04, 0x00, 0x00, 0x00}));
    testing::internal::CaptureStderr();
    // No error leaves this at -1, so the comparison below also fails when nothing is thrown.
    int code = -1;
    try {
        delete readObject(unknownType);
    } catch (const baseIOStream::exception& error) {
        code = error.getCode();
    }
    const std::string debugText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, baseIOStream::kBadData);
    EXPECT_NE(debugText.find(": createObject(type =5) : No constructor.\n"), std::string::npos) << debugText;
}

TEST(TaggedStream, DataOfTheWrongLengthIsReportedOnce)
{
    MessageModeGuard guard(kModeLogOnly);
    struct Case {
        size_t dataSize;
        size_t reports;
    };
    // The reader wants four bytes: an exact fit, one too few, one left over, and no data at all.
    // The stored lengths are 8, 7, 9 and 4.
    const Case cases[] = {{4, 0}, {3, 1}, {5, 1}, {0, 1}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        appendRecord(bytes, 287, std::vector<uint8_t>(c.dataSize, 0x11));
        const uint64_t end = bytes.size();
        // An empty record behind the first one supplies bytes past its end and shows whether
        // reading resumes at the right place.
        appendRecord(bytes, 287, {});
        FileLikeStream stream(bytes);
        const size_t before = getMessagingSystem().recordCount();

        CountedObject object;
        skipHeader(stream);
        // A wrong length alone does not throw: the mismatch is reported, the stream is set to the
        // record end and the object is kept.
        readTaggedObjectBody(stream, &object);
        EXPECT_EQ(stream.tell(), end) << c.dataSize;
        // The object is kept and finishes its reading.
        EXPECT_EQ(object.afterReads, 1) << c.dataSize;
        // The next object reads from where the length says.
        std::unique_ptr<lobject> next(readObject(stream));
        ASSERT_NE(next, nullptr) << c.dataSize;
        EXPECT_EQ(next->getRecordType(), 287);
        EXPECT_EQ(stream.remaining(), 0u);

        const auto reports = reportsSince(before);
        EXPECT_EQ(countCode(reports, kDataMismatch), c.reports) << c.dataSize;
        EXPECT_EQ(reports.size(), c.reports) << c.dataSize;
        // The length belongs to one record only. Left set, it would bound whatever is read next.
        EXPECT_FALSE(stream.hasRecordLength());
    }
}

TEST(TaggedStream, FailedReadersLeaveTheStreamAtTheRecordEnd)
{
    MessageModeGuard guard(kModeLogOnly);
    // A stream error (the data ends early), an exception of the reader's own,
    // and a cancel by the user.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<lobject>()> make;
        size_t dataSize;
        bool lastRecord;
        bool repositioned;
        size_t reports;
    };
    // The short record must be the last one, because readInt32 has to run off the end of the
    // stream to fail. With another record behind it, two bytes too few would be only a mismatch.
    const Case cases[] = {
        {"stream error", [] { return std::make_unique<CountedObject>(); }, 2, true, true, 1},
        {"own exception", [] { return std::make_unique<FailingObject>(); }, 6, false, true, 1},
        {"cancel", [] { return std::make_unique<CancelledObject>(); }, 6, false, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        appendRecord(bytes, 287, std::vector<uint8_t>(c.dataSize, 0x22));
        const uint64_t end = bytes.size();
        if (!c.lastRecord) {
            appendRecord(bytes, 287, {});
        }
        FileLikeStream stream(bytes);
        const size_t before = getMessagingSystem().recordCount();
        std::unique_ptr<lobject> object = c.make();
        skipHeader(stream);
        bool threw = false;
        try {
            readTaggedObjectBody(stream, object.get());
        } catch (...) {
            threw = true;
        }
        EXPECT_TRUE(threw) << c.name;
        // A cancel leaves the stream where it stood. There the data starts at 8, after marker,
        // type and length, while the record ends at 14.
        EXPECT_EQ(stream.tell() == end, c.repositioned) << c.name;
        EXPECT_EQ(countCode(reportsSince(before), kDataMismatch), c.reports) << c.name;
        EXPECT_FALSE(stream.hasRecordLength()) << c.name;
        if (c.repositioned && !c.lastRecord) {
            std::unique_ptr<lobject> next(readObject(stream));
            ASSERT_NE(next, nullptr) << c.name;
            EXPECT_EQ(stream.remaining(), 0u) << c.name;
        }
    }
}

TEST(TaggedStream, DamagedLengthsAreNotTrusted)
{
    MessageModeGuard guard(kModeLogOnly);
    // A length counts its own word, so anything below 4 is impossible. With eight data bytes
    // present the largest that fits is 12, so 100 reaches past the end.
    for (int32_t length : {-4, 1, 3, 100}) {
        std::vector<uint8_t> bytes = kMarker;
        appendInt16(bytes, 287);
        appendInt32(bytes, length);
        bytes.insert(bytes.end(), 8, 0x33);
        FileLikeStream stream(bytes);
        const size_t before = getMessagingSystem().recordCount();
        // Without a length to trust, the reader cannot find the next object:
        // the error reaches the caller.
        int code = -1;
        try {
            delete readObject(stream);
        } catch (const baseIOStream::exception& error) {
            code = error.getCode();
        }
        EXPECT_EQ(code, baseIOStream::kBadData) << length;
        // The damaged length is reported once, in addition to the exception.
        EXPECT_EQ(countCode(reportsSince(before), kDataMismatch), 1u) << length;
        EXPECT_FALSE(stream.hasRecordLength());
    }
}

namespace {

// Two kinds that cannot read their data yet, read into objects given by the
// caller.
class UnreadableSample : public PendingObject<UnreadableSample, "UnreadableSample", 112> {
};
// The name and number given to the template are the ones quoted in the warning, and the test below
// compares against both.
class OtherUnreadableSample : public PendingObject<OtherUnreadableSample, "OtherUnreadableSample", 287> {
};

// Reads the next framed record of a file stream into the object; false when
// its data was stepped over.
bool readIntoSample(baseIOStream& stream, lobject& sample)
{
    skipHeader(stream);
    // Only the signal that a record was skipped becomes false. Any other exception reaches the
    // test and fails it.
    try {
        readTaggedObjectBody(stream, &sample);
    } catch (const PendingRecordSkipped&) {
        return false;
    }
    return true;
}

} // namespace

TEST(TaggedStream, RecordsOfClassesThatCannotReadYet)
{
    MessageModeGuard guard(kModeLogOnly);
    std::vector<uint8_t> bytes;
    appendRecord(bytes, 287, {1, 2, 3, 4, 5});    // written by a program that knows the kind
    const uint64_t secondStart = bytes.size();
    appendRecord(bytes, 287, {9, 9, 9});          // another one
    const uint64_t thirdStart = bytes.size();
    appendRecord(bytes, 112, {7, 7});             // an object of the other kind with data
    const uint64_t fourthStart = bytes.size();
    appendRecord(bytes, 287, {});                 // written by this program
    const uint64_t lastStart = bytes.size();
    appendRecord(bytes, 112, {});
    FileLikeStream stream(bytes);
    const size_t before = getMessagingSystem().recordCount();

    // An eight-byte header and the data make up each record, so the starts are 13, 24, 34 and 42.
    // Each skip must land exactly there for the next header to be read properly.
    OtherUnreadableSample first;
    EXPECT_FALSE(readIntoSample(stream, first));
    EXPECT_EQ(stream.tell(), secondStart);
    OtherUnreadableSample second;
    EXPECT_FALSE(readIntoSample(stream, second));
    EXPECT_EQ(stream.tell(), thirdStart);
    UnreadableSample withData;
    EXPECT_FALSE(readIntoSample(stream, withData));
    EXPECT_EQ(stream.tell(), fourthStart);
    // An empty record has nothing to step over, so even a kind that cannot read its data yet
    // yields an object.
    OtherUnreadableSample kept;
    EXPECT_TRUE(readIntoSample(stream, kept));
    EXPECT_EQ(stream.tell(), lastStart);
    UnreadableSample empty;
    EXPECT_TRUE(readIntoSample(stream, empty));
    EXPECT_EQ(stream.remaining(), 0u);

    // Once per kind and stream, as a warning naming the kind; no mismatch.
    const auto reports = reportsSince(before);
    // Three records were skipped, but two of them share kind 287, which leaves one warning for
    // each of the two kinds.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(countCode(reports, kObjectsLeftOut), 2u);
    EXPECT_EQ(countCode(reports, kDataMismatch), 0u);
    EXPECT_EQ(reports[0].kind, kWarning);
    EXPECT_NE(reports[0].extra.find("kind OtherUnreadableSample (type number 287)"), std::string::npos) << reports[0].extra;
    EXPECT_NE(reports[1].extra.find("kind UnreadableSample (type number 112)"), std::string::npos) << reports[1].extra;

    // Another stream tells again.
    std::vector<uint8_t> again;
    appendRecord(again, 287, {1});
    FileLikeStream second2(again);
    OtherUnreadableSample third;
    EXPECT_FALSE(readIntoSample(second2, third));
    // Still counted from the start of the test: the two warnings of the first stream and one of
    // this stream.
    EXPECT_EQ(countCode(reportsSince(before), kObjectsLeftOut), 3u);
}

TEST(TaggedStream, UnreadableChildOfAReadableObject)
{
    // The child's record is stepped over; its container reads on behind it.
    class SampleContainer : public lobject {
    public:
        int16_t which() const override { return 112; }
        baseIOStream& read(baseIOStream& stream) override
        {
            // The child is a framed record inside the container's data, so the container's own
            // length has to survive the nested read.
            childRead = readIntoSample(stream, child);
            trailer = stream.readInt32();
            return stream;
        }
        OtherUnreadableSample child;
        // Starts as true, so the check for false also fails if the container's reader never ran.
        bool childRead = true;
        int32_t trailer = 0;
    };
    MessageModeGuard guard(kModeLogOnly);
    std::vector<uint8_t> child;
    appendRecord(child, 287, {1, 2, 3});
    std::vector<uint8_t> data = child;
    // The child takes 8 + 3 = 11 bytes and the trailer 4, so the outer record holds 15. The
    // trailer is right only if the skip stops at the child's end, not the container's.
    appendInt32(data, 0x01020304);
    std::vector<uint8_t> bytes;
    appendRecord(bytes, 112, data);
    FileLikeStream stream(bytes);

    SampleContainer container;
    skipHeader(stream);
    const size_t before = getMessagingSystem().recordCount();
    readTaggedObjectBody(stream, &container);
    EXPECT_FALSE(container.childRead);
    EXPECT_EQ(container.trailer, 0x01020304);
    EXPECT_EQ(stream.remaining(), 0u);
    const auto reports = reportsSince(before);
    EXPECT_EQ(countCode(reports, kObjectsLeftOut), 1u);
    EXPECT_EQ(countCode(reports, kDataMismatch), 0u);
}

TEST(TaggedStream, StreamsWithoutLengthsReadNothingForUnreadableClasses)
{
    // Old versions and compact streams cannot be stepped over; what this
    // program wrote there holds no data of such classes.
    memoryBufferIOStream oldFile(bytesOfInTaggedStream({0x1F, 0x01, 0x05}));
    oldFile.setVersion(900);
    // Version 900 has no marker, so the type is read directly and skipHeader would take too much.
    EXPECT_EQ(oldFile.readInt16(), 287);
    OtherUnreadableSample sample;
    readTaggedObjectBody(oldFile, &sample);
    // The byte 05 stays unread and nothing is thrown: without a length there is no record end to
    // skip to.
    EXPECT_EQ(oldFile.remaining(), 1u);
}

TEST(TaggedStream, UnitSystemIsRestored)
{
    struct Case {
        bool metricBefore;
        bool fails;
    };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        UnitSystemGuard units(c.metricBefore);
        MessageModeGuard guard(kModeLogOnly);
        std::vector<uint8_t> bytes;
        // Four bytes of data, or a length that promises four bytes and a
        // stream that ends after two.
        appendRecord(bytes, 287, std::vector<uint8_t>(4, 0));
        if (c.fails) {
            bytes.resize(bytes.size() - 2);
            // This is the low byte of the length, after two bytes each of marker and type. The 6
            // counts the length word and the two bytes left, so the length fits the stream and it
            // is the reader's four-byte read that fails. The old value 8 would reach past the end.
            bytes[4] = 6;
        }
        FileLikeStream stream(bytes);
        UnitSwitchingObject object;
        skipHeader(stream);
        bool threw = false;
        try {
            readTaggedObjectBody(stream, &object);
        } catch (const baseIOStream::exception&) {
            threw = true;
        }
        EXPECT_EQ(threw, c.fails);
        // The reader has switched the system by now, so this holds only if readTaggedObjectBody
        // puts it back on both the normal and the throwing path.
        EXPECT_EQ(gUseMetric != 0, c.metricBefore) << c.metricBefore << c.fails;

        // Whole objects, read and failed.
        std::vector<uint8_t> records;
        appendRecord(records, 287, {});
        appendRecord(records, 287, {1, 2});
        FileLikeStream objects(records);
        delete readObject(objects);
        // A plain nullptr means that this record gave no object, as opposed to the shared null
        // object of a stored -1.
        EXPECT_EQ(readObject(objects), nullptr);
        EXPECT_EQ(gUseMetric != 0, c.metricBefore);
    }
}

TEST(TaggedStream, EveryByteOfAnObjectIsReadInTheStreamsUnitSystem)
{
    // A stream counted as a file that notes the unit system current each
    // time a reader takes bytes from it (every value goes through read()).
    class UnitWatchingStream : public memoryBufferIOStream {
    public:
        explicit UnitWatchingStream(std::vector<uint8_t> bytes) : memoryBufferIOStream(std::move(bytes)) {}
        bool isFileStream() const override { return true; }
        void read(void* buffer, size_t count) override
        {
            // Counted before the bytes are taken, under the system in force at that moment. Header
            // reads count too, so the switch must come before the marker is read.
            ++(gUseMetric != 0 ? metricReads : imperialReads);
            memoryBufferIOStream::read(buffer, count);
        }
        int metricReads = 0;
        int imperialReads = 0;
    };
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
    FileLikeStream written;
    wall.writeObject(written);

    struct Case {
        bool threadMetric;
        // An empty value means that the stream names no system and the thread's own applies.
        std::optional<bool> streamMetric;
    };
    const Case cases[] = {{false, true}, {true, false}, {false, false}, {true, std::nullopt}, {false, std::nullopt}};
    for (const Case& c : cases) {
        const UnitSystemGuard units(c.threadMetric);
        UnitWatchingStream stream(written.bytes());
        stream.setReadUnitsMetric(c.streamMetric);
        std::unique_ptr<lobject> read(readObject(stream));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(stream.remaining(), 0u);
        // The stream's choice wins over the thread's: {true, false} expects imperial reads, while
        // {true, nullopt} falls back to metric.
        const bool metric = c.streamMetric.value_or(c.threadMetric);
        EXPECT_GT(metric ? stream.metricReads : stream.imperialReads, 0) << c.threadMetric;
        // A single read in the other system fails this, so switching only for part of the object
        // is not enough.
        EXPECT_EQ(metric ? stream.imperialReads : stream.metricReads, 0) << c.threadMetric;
        EXPECT_EQ(gUseMetric != 0, c.threadMetric) << "the thread's own system comes back";
    }
}

TEST(TaggedStream, KindlessObjectsAreLeftOut)
{
    MessageModeGuard guard(kModeLogOnly);
    const size_t before = getMessagingSystem().recordCount();
    KindlessObject kindless;
    Group group;
    FileLikeStream stream;
    // The failed check does not stop the writing: a null object takes the place, and the group
    // behind it is stored normally.
    kindless.writeObject(stream);
    group.writeObject(stream);
    const auto reports = reportsSince(before);
    EXPECT_EQ(countText(reports, "Assertion failed:  type != 0"), 1u);
    EXPECT_EQ(reports.size(), 1u);

    std::vector<uint8_t> expected = bytesOfInTaggedStream({0xCD, 0xAB, 0xFF, 0xFF});
    appendRecord(expected, 258, emptyGroupBody());
    EXPECT_EQ(stream.bytes(), expected);

    FileLikeStream in(stream.bytes());
    EXPECT_TRUE(isNullObject(readObject(in)));
    expectKindsRead(in, {258});
}

TEST(TaggedStream, TypedReading)
{
    MessageModeGuard guard(kModeLogOnly);
    std::vector<uint8_t> bytes;
    appendRecord(bytes, 287, {});
    // A readable object of a different class, which makes the typed read below fail on the class
    // and not on the data.
    appendRecord(bytes, 6, {});
    appendRecord(bytes, 287, {});
    FileLikeStream stream(bytes);
    std::unique_ptr<WallPolyLine> line(readTypedObject<WallPolyLine>(stream));
    EXPECT_NE(line, nullptr);

    const size_t before = getMessagingSystem().recordCount();
    // The record of the wrong class is still consumed whole, so the next read starts at the third
    // record.
    EXPECT_EQ(readTypedObject<WallPolyLine>(stream), nullptr);
    EXPECT_EQ(countText(reportsSince(before), "Assertion failed:  tobj != NULL"), 1u);
    // A derived class is what the caller asked for.
    std::unique_ptr<lobject> derived(readTypedObject<lobject>(stream));
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->getRecordType(), 287);
}

TEST(TaggedStream, PlanObjectsJoinTheStreamsDocument)
{
    // Objects that need a document get the stream's; without one the record
    // is refused.
    MessageModeGuard guard(kModeLogOnly);
    Document document;
    std::vector<uint8_t> bytes;
    {
        // A floor's body as the program writes it.
        plan floor(&document);
        // The body is written to a stream of its own first, because appendRecord needs the
        // finished bytes to put the right length in front.
        FileLikeStream body;
        floor.write(body);
        appendRecord(bytes, 30, body.bytes());
    }
    FileLikeStream withDocument(bytes);
    // Set before reading, since the floor needs its document at construction.
    withDocument.setDocument(&document);
    std::unique_ptr<lobject> plan(readObject(withDocument));
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->which(), 30);

    FileLikeStream withoutDocument(bytes);
    const size_t before = getMessagingSystem().recordCount();
    try {
        delete readObject(withoutDocument);
        FAIL() << "a plan was built without a document";
    } catch (const baseIOStream::exception& error) {
        EXPECT_EQ(error.getCode(), baseIOStream::kBadData);
    }
    EXPECT_EQ(countText(reportsSince(before), "doc != NULL"), 1u);
}

namespace {

// An object whose reader takes one byte, then fails as the test says.
class ThrowingObject : public lobject {
public:
    explicit ThrowingObject(std::function<void()> failure) : mFailure(std::move(failure)) {}
    int16_t which() const override { return 112; }
    baseIOStream& read(baseIOStream& stream) override
    {
        stream.readUInt8();
        // Called after one byte has been taken, so each failure finds the stream inside the data.
        mFailure();
        return stream;
    }

private:
    std::function<void()> mFailure;
};

// Null means that the failure ends in a nullptr result without an exception, Propagates that it
// reaches the caller. The distinction counts only for streams with a length.
enum class Outcome { Null, Propagates };

} // namespace

TEST(TaggedStream, FailuresOfAReaderAreReportedAndOnlyMemoryAndCancelsPropagate)
{
    testing_support::ReportWatch watch;
    struct Case {
        const char* name;
        std::function<void()> failure;
        Outcome outcome;
        size_t mismatches;
        int ownCode; // the code the failure reports itself with, 0 for none
    };
    // A program exception is reported under its own code and so adds no mismatch. Running out of
    // memory and both forms of cancel give no report at all.
    const Case cases[] = {
        {"stream error", [] { throw baseIOStream::exception(baseIOStream::kBadData); }, Outcome::Null, 1, 0},
        {"reader's own exception", [] { throw std::runtime_error("odd"); }, Outcome::Null, 1, 0},
        {"program exception",
         [] { throw VixException(__FILE_NAME__, __LINE__, kVixInvalidParameter, "layer"); }, Outcome::Null, 0,
         kVixInvalidParameter},
        {"out of memory", [] { throw std::bad_alloc(); }, Outcome::Propagates, 0, 0},
        {"cancel by the user", [] { throw baseIOStream::exception(baseIOStream::kCancelled); }, Outcome::Propagates,
         0, 0},
        {"cancelled program exception", [] { throw VixException(__FILE_NAME__, __LINE__, kVixCancelled); },
         Outcome::Propagates, 0, 0},
    };
    for (const bool withLength : {true, false}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.name) + (withLength ? " with a length" : " without a length");
            std::vector<uint8_t> bytes;
            if (withLength) {
                // The length word plus the six data bytes added below, 10 in all.
                appendInt32(bytes, 4 + 6);
            }
            bytes.insert(bytes.end(), 6, 0x22);
            std::unique_ptr<memoryBufferIOStream> stream =
                withLength ? std::make_unique<FileLikeStream>(bytes) : std::make_unique<memoryBufferIOStream>(bytes);
            const auto before = watch.added().size();
            bool propagated = false;
            lobject* result = nullptr;
            try {
                // Marker and type count as already read, so the stream starts at the length or
                // directly at the data. The new object is handed over: the test keeps no pointer
                // to it, also when the call fails.
                result = completeObjectRead(*stream, new ThrowingObject(c.failure));
            } catch (...) {
                propagated = true;
            }
            EXPECT_EQ(result, nullptr) << what;
            // Without a length the stream stands inside the object: every
            // failure reaches the caller, who can no longer read on.
            EXPECT_EQ(propagated, c.outcome == Outcome::Propagates || !withLength) << what;
            const std::vector<MessageRecord> all = watch.added();
            // The watch keeps adding up over all cases, so only the records that came after this
            // case began are compared.
            const std::vector<MessageRecord> added(all.begin() + long(before), all.end());
            EXPECT_EQ(countCode(added, kDataMismatch), c.mismatches) << what;
            if (c.ownCode != 0 && withLength) {
                EXPECT_EQ(countCode(added, c.ownCode), 1u) << what << ": not swallowed silently";
            }
            // The total is left open only for the program exception with a length, where just its
            // own code is counted. Everywhere else, reports beyond the expected mismatches fail
            // the test.
            if (c.outcome == Outcome::Propagates || c.ownCode == 0 || !withLength) {
                EXPECT_EQ(added.size(), c.mismatches) << what;
            }
            // Passing a failure on does not rule out repositioning: out of memory and the
            // cancelled program exception must also end at the record end. Only the stream's own
            // cancel is exempt.
            if (withLength && c.failure && std::string(c.name) != "cancel by the user") {
                EXPECT_EQ(stream->remaining(), 0u) << what << ": the stream is at the end of the record";
            }
        }
    }
}
