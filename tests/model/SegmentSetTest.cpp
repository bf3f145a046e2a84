// The optional segment set of material descriptions and billboards: its
// stream form, its optional form in the owners' records, and how owners
// copy and compare it. The record must come out of every read, copy and
// write exactly as it went in.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "model/SegmentSet3.h"
#include "StreamBytesSupport.h"

namespace {

// A record's bytes, with segments in endPoints3's form.
struct RecordBytes : testing_support::LittleEndianBytes<RecordBytes> {
    // Appends the start point and then the end point, each as x, y, z, so one segment takes six
    // doubles or 48 bytes. A change of this order would break the expected bytes of the tests
    // below.
    RecordBytes& segment(const endPoints3& s)
    {
        const Location3& a = s.getStart();
        const Location3& b = s.getEnd();
        for (const double v : {a.x, a.y, a.z, b.x, b.y, b.z}) {
            f64(v);
        }
        // Returning the derived type lets a chain go on with either the base's calls or another
        // segment.
        return *this;
    }
};

// The values are picked to expose lossy handling: -0.0 equals 0.0 in a numeric comparison, 1e300
// does not fit a float, and 5e-324 turns into zero if denormals are flushed.
const endPoints3 kFirst(Location3(1.5, -2.25, 3), Location3(-0.0, 1e300, 5e-324));
const endPoints3 kSecond(Location3(10, 20, 30), Location3(-1, -2, -3));

// Both values differ from the defaults 0 and 200 and the list is not empty, so a field that a read
// or copy leaves out shows up. Each call builds a new record, which lets tests compare against a
// fresh one after a change.
SegmentSet3 twoSegmentRecord()
{
    SegmentSet3 set;
    set.setValueA(-7);
    set.setValueB(123456789);
    set.getSegments() = {kFirst, kSecond};
    return set;
}

// Writes to a fresh stream, so the result starts at offset 0 and holds nothing but the record.
// Comparing these bytes is stricter than a numeric comparison, which cannot tell -0.0 from 0.0.
std::vector<uint8_t> bytesOf(const SegmentSet3& set)
{
    memoryBufferIOStream stream;
    set.write(stream);
    return stream.bytes();
}

// A stream over bytes read at a version.
class VersionedStream : public memoryBufferIOStream {
public:
    explicit VersionedStream(std::vector<uint8_t> bytes, int32_t version = kVersionNewest)
        : memoryBufferIOStream(std::move(bytes))
    {
        // The version has to be set before the first read, because the optional form depends on it
        // to know whether a record is present.
        setVersion(version);
    }
};

} // namespace

TEST(SegmentSet3, DefaultRecordWritesItsTwoValuesAndAnEmptyList)
{
    const SegmentSet3 set;
    EXPECT_EQ(set.getValueA(), 0);
    EXPECT_EQ(set.getValueB(), 200);
    EXPECT_TRUE(set.getSegments().empty());
    // An empty list still writes its count, so the smallest record is 12 bytes: 0, 200 and a count
    // of 0.
    EXPECT_EQ(bytesOf(set), RecordBytes().i32(0).i32(200).i32(0).data);
}

TEST(SegmentSet3, RecordWithTwoSegmentsRoundTripsByteForByte)
{
    const SegmentSet3 set = twoSegmentRecord();
    const std::vector<uint8_t> expected =
        RecordBytes().i32(-7).i32(123456789).i32(2).segment(kFirst).segment(kSecond).data;
    const std::vector<uint8_t> written = bytesOf(set);
    // Three 4-byte integers and two segments of 48 bytes make 12 + 96 = 108. The size is asserted
    // first, so a wrong layout stops the test before the read.
    ASSERT_EQ(written.size(), 108u);
    EXPECT_EQ(written, expected);

    VersionedStream stream(written);
    SegmentSet3 read;
    read.read(stream);
    EXPECT_EQ(stream.remaining(), 0u);
    EXPECT_TRUE(read == set);
    EXPECT_EQ(bytesOf(read), written) << "negative zero and the smallest denormal come back as they were";
}

TEST(SegmentSet3, EqualityIsExactAndFollowsTheListOrder)
{
    const SegmentSet3 set = twoSegmentRecord();
    SegmentSet3 reversed = set;
    // Same segments, other order: a comparison that treated the list as a set would wrongly find
    // these equal.
    reversed.getSegments() = {kSecond, kFirst};
    EXPECT_FALSE(reversed == set);

    SegmentSet3 nudged = set;
    const Location3 end = kSecond.getEnd();
    // Moves the end's x from -1 to the next double towards zero, the smallest change possible. A
    // comparison with a tolerance would miss it.
    nudged.getSegments()[1] = endPoints3(kSecond.getStart(), Location3(std::nextafter(end.x, 0.0), end.y, end.z));
    EXPECT_FALSE(nudged == set);

    SegmentSet3 otherValue = set;
    otherValue.setValueB(set.getValueB() + 1);
    EXPECT_FALSE(otherValue == set);

    SegmentSet3 shorter = set;
    shorter.getSegments().pop_back();
    EXPECT_FALSE(shorter == set);
    EXPECT_TRUE(SegmentSet3(set) == set);
}

TEST(SegmentSet3, ReadingReplacesAllFieldsEvenWithAnEmptyList)
{
    // Starting from a filled record shows whether old segments survive. A read that appended to
    // the list, or skipped it at a count of 0, would leave two behind.
    SegmentSet3 set = twoSegmentRecord();
    VersionedStream stream(RecordBytes().i32(4).i32(5).i32(0).data);
    set.read(stream);
    EXPECT_EQ(set.getValueA(), 4);
    EXPECT_EQ(set.getValueB(), 5);
    EXPECT_TRUE(set.getSegments().empty());
}

TEST(SegmentSet3, DamagedCountsAreRefusedBeforeTheListIsSized)
{
    // The 96 bytes of two whole segments follow each bad count, so a count of 3, which needs 144
    // bytes, is just beyond the data.
    const std::vector<uint8_t> segments = RecordBytes().segment(kFirst).segment(kSecond).data;
    struct Case {
        int64_t count;
        const char* what;
    };
    // A million segments would need 48 MB, which can usually be allocated, so that case fails only
    // if the count is checked against the remaining data and not left to a failed allocation.
    const Case cases[] = {
        {-1, "negative"},
        {std::numeric_limits<int32_t>::min(), "most negative"},
        {3, "one more than the data holds"},
        {1000000, "far more than the data holds"},
        {std::numeric_limits<int32_t>::max(), "more than memory holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordBytes bytes;
        bytes.i32(1).i32(2).i32(c.count);
        bytes.data.insert(bytes.data.end(), segments.begin(), segments.end());
        VersionedStream stream(bytes.data);
        SegmentSet3 set = twoSegmentRecord();
        // The exception is caught by hand because its code matters, not just its type: the count
        // itself has to be reported as bad data.
        try {
            set.read(stream);
            ADD_FAILURE() << "the count was taken";
        } catch (const baseIOStream::exception& error) {
            // Read past the end would mean that the list was sized first.
            EXPECT_EQ(error.getCode(), baseIOStream::kBadData);
        }
        // The two values and the count are 4 bytes each, so the position stops at 12, right before
        // the first segment.
        EXPECT_EQ(stream.tell(), 12u) << "nothing after the count is read";
        // The values 1 and 2 were already read from the stream when the count failed, so they must
        // not have reached the record.
        EXPECT_TRUE(set == twoSegmentRecord()) << "a failed read keeps the record";
    }
}

TEST(SegmentSet3, ListFunctionsEmptyTheListFirst)
{
    SegmentSet3::SegmentList list = {kFirst};
    memoryBufferIOStream out;
    // The same segment twice checks that duplicates are written and read back as they are, not
    // merged.
    writeEndPoints3List(out, {kSecond, kSecond});
    EXPECT_EQ(out.bytes(), RecordBytes().i32(2).segment(kSecond).segment(kSecond).data);

    VersionedStream in(out.bytes());
    readEndPoints3List(in, list);
    EXPECT_EQ(list, (SegmentSet3::SegmentList{kSecond, kSecond}));

    // Unlike the read of a whole record, which keeps its old contents on failure, the list
    // function has already emptied the list when it throws on the count of -3.
    VersionedStream damaged(RecordBytes().i32(-3).data);
    EXPECT_THROW(readEndPoints3List(damaged, list), baseIOStream::exception);
    EXPECT_TRUE(list.empty());
}

TEST(SegmentSet3, ReleasingTheSegmentsFreesTheList)
{
    SegmentSet3 set = twoSegmentRecord();
    set.releaseSegments();
    EXPECT_TRUE(set.getSegments().empty());
    // Clearing a vector leaves its capacity unchanged, so a capacity of 0 shows that the storage
    // was given back too. The two values are not part of the release.
    EXPECT_EQ(set.getSegments().capacity(), 0u);
    EXPECT_EQ(set.getValueA(), -7);
}

// ---- the optional form of the owners

TEST(OptionalSegmentSet, OwnersWriteAPresenceByteAndTheRecord)
{
    memoryBufferIOStream none;
    writeOptionalSegmentSet(none, nullptr);
    // A missing record costs one byte, 0, with no placeholder for its fields.
    EXPECT_EQ(none.bytes(), std::vector<uint8_t>{0});

    memoryBufferIOStream some;
    writeOptionalSegmentSet(some, std::make_unique<SegmentSet3>(twoSegmentRecord()));
    std::vector<uint8_t> expected = {1};
    const std::vector<uint8_t> record = bytesOf(twoSegmentRecord());
    // After the presence byte 1 comes exactly what the record's own write gives, 1 + 108 = 109
    // bytes here.
    expected.insert(expected.end(), record.begin(), record.end());
    EXPECT_EQ(some.bytes(), expected);

    VersionedStream in(expected, kVersionMaterialSegmentSet);
    std::unique_ptr<SegmentSet3> owner;
    readOptionalSegmentSet(in, owner, kVersionMaterialSegmentSet);
    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(*owner == twoSegmentRecord());
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(OptionalSegmentSet, PresenceByteDecidesWhetherTheOwnerKeepsARecord)
{
    struct Case {
        int presence;
        bool hasRecord;
    };
    // Any byte other than 0 counts as present, not just the 1 that the writer uses.
    const Case cases[] = {{0, false}, {1, true}, {2, true}, {255, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presence);
        RecordBytes bytes;
        bytes.u8(c.presence).i32(9).i32(8).i32(0);
        VersionedStream stream(bytes.data, kVersionNewest);
        // The owner starts with a record, so presence 0 has to drop it and not merely leave the
        // pointer alone.
        auto owner = std::make_unique<SegmentSet3>(twoSegmentRecord());
        readOptionalSegmentSet(stream, owner, kVersionBillboardSegmentSet);
        EXPECT_EQ(owner != nullptr, c.hasRecord);
        if (owner) {
            EXPECT_EQ(owner->getValueA(), 9);
            EXPECT_TRUE(owner->getSegments().empty());
        }
        // With presence 0 the 12 bytes behind it stay unread, since they would belong to whatever
        // follows in the stream.
        EXPECT_EQ(stream.remaining(), c.hasRecord ? 0u : 12u);
    }
}

TEST(OptionalSegmentSet, OlderStreamsHoldNoRecordAndTheOwnerKeepsItsOwn)
{
    struct Case {
        int32_t version;
        int32_t firstVersion;
        bool read;
    };
    // Each pair sits on both sides of a limit: 1311 and 1309 are the first versions that hold the
    // presence byte, and one version earlier nothing may be read.
    const Case cases[] = {
        {1310, kVersionMaterialSegmentSet, false},
        {1311, kVersionMaterialSegmentSet, true},
        {1308, kVersionBillboardSegmentSet, false},
        {1309, kVersionBillboardSegmentSet, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        VersionedStream stream({0}, c.version);
        auto owner = std::make_unique<SegmentSet3>(twoSegmentRecord());
        const SegmentSet3* had = owner.get();
        readOptionalSegmentSet(stream, owner, c.firstVersion);
        EXPECT_EQ(stream.tell(), c.read ? 1u : 0u);
        // The single byte 0 tells the two outcomes apart. If it is read, the owner loses its
        // record; if the version is too old, the owner keeps the same object and the stream does
        // not move.
        EXPECT_EQ(owner.get() == had, !c.read);
    }
}

TEST(OptionalSegmentSet, FailedReadKeepsTheOwnersRecord)
{
    RecordBytes bytes;
    bytes.u8(1).i32(1).i32(2).i32(5).segment(kFirst); // five segments announced, one stored
    VersionedStream stream(bytes.data);
    auto owner = std::make_unique<SegmentSet3>(twoSegmentRecord());
    // Kept for its address alone, to show that the owner still holds the same object and not an
    // equal replacement.
    const SegmentSet3* had = owner.get();
    EXPECT_THROW(readOptionalSegmentSet(stream, owner, kVersionMaterialSegmentSet), baseIOStream::exception);
    EXPECT_EQ(owner.get(), had);
    EXPECT_TRUE(*owner == twoSegmentRecord());

    // This stream ends after the first value, so the read fails on missing data and not on a bad
    // count. The owner has to keep its record in this case as well.
    VersionedStream truncated(RecordBytes().u8(1).i32(1).data);
    EXPECT_THROW(readOptionalSegmentSet(truncated, owner, kVersionMaterialSegmentSet), baseIOStream::exception);
    EXPECT_EQ(owner.get(), had);
}

TEST(OptionalSegmentSet, CopyingAnOwnerCopiesItsRecordOrItsLackOfOne)
{
    std::unique_ptr<SegmentSet3> none;
    auto source = std::make_unique<SegmentSet3>(twoSegmentRecord());

    auto target = std::make_unique<SegmentSet3>();
    // Copying from an owner without a record removes the target's record, so the two owners
    // compare equal afterwards.
    copyOptionalSegmentSet(target, none);
    EXPECT_EQ(target, nullptr);

    copyOptionalSegmentSet(target, source);
    ASSERT_NE(target, nullptr);
    // The copy has to be a separate object, as each owner holds its record through a unique_ptr.
    EXPECT_NE(target.get(), source.get());
    EXPECT_TRUE(*target == *source);
    EXPECT_EQ(bytesOf(*target), bytesOf(*source));

    // A target that has a record keeps it and takes the source's contents;
    // later changes of the source do not reach it.
    auto other = std::make_unique<SegmentSet3>();
    const SegmentSet3* kept = other.get();
    copyOptionalSegmentSet(other, source);
    EXPECT_EQ(other.get(), kept);
    EXPECT_TRUE(*other == *source);
    source->getSegments().clear();
    EXPECT_EQ(other->getSegments().size(), 2u);

    // Copying an owner onto itself must not empty or release the record before it is read.
    copyOptionalSegmentSet(other, other);
    EXPECT_EQ(other->getSegments().size(), 2u);
}

TEST(OptionalSegmentSet, OwnersCompareTheirRecords)
{
    const std::unique_ptr<SegmentSet3> none;
    const std::unique_ptr<SegmentSet3> alsoNone;
    const auto one = std::make_unique<SegmentSet3>(twoSegmentRecord());
    const auto same = std::make_unique<SegmentSet3>(twoSegmentRecord());
    const auto plain = std::make_unique<SegmentSet3>();
    EXPECT_TRUE(optionalSegmentSetsEqual(none, alsoNone));
    EXPECT_FALSE(optionalSegmentSetsEqual(none, one));
    EXPECT_FALSE(optionalSegmentSetsEqual(one, none));
    EXPECT_TRUE(optionalSegmentSetsEqual(one, same));
    // A record with default values and a record with contents differ, so comparing presence alone
    // is not enough.
    EXPECT_FALSE(optionalSegmentSetsEqual(one, plain));
}
