// The settings record of repeated copies: its defaults, the lower bound of
// its counts, and its stored form, which streams older than the record's
// version neither carry nor receive.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "edit/MultipleCopyIntervals.h"

namespace {

// A record whose every field differs from the defaults and from zero.
MultipleCopyIntervals unusualRecord()
{
    // Group, pair and value each have their own decimal place, so an interval stored in the wrong
    // slot shows up. Group 4, pair 1, value 1 gives 400 + 10 + 1 + 0.25 = 411.25. The quarter is
    // exact in binary, so the tests can compare with EXPECT_EQ.
    MultipleCopyIntervals record;
    for (int group = 0; group < MultipleCopyIntervals::kGroups; ++group) {
        for (int pair = 0; pair < MultipleCopyIntervals::kPairs; ++pair) {
            for (int value = 0; value < MultipleCopyIntervals::kValues; ++value) {
                record.setInterval(group, pair, value, 100.0 * group + 10.0 * pair + value + 0.25);
            }
        }
    }
    record.setAngle(-2.5);
    record.setCount(7, false);
    // 123456 needs three bytes, so a count cut to 16 bits or written in the wrong byte order would
    // not compare equal.
    record.setCount(123456, true);
    record.setFlag(true);
    return record;
}

// The stream appends to the local vector, which is returned once the record is written. The
// version given to the stream, not the record, decides whether anything is written.
std::vector<uint8_t> written(const MultipleCopyIntervals& record, int32_t version)
{
    std::vector<uint8_t> bytes;
    Dyn_BuffIOStream stream(bytes, version, 0);
    record.write(stream);
    return bytes;
}

double doubleAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint64_t bits = 0;
    // Starting at the highest byte and shifting left leaves bytes[offset] lowest, so the result
    // does not depend on the byte order of the machine running the test. The offset is not
    // checked, so callers must make sure that eight bytes are there.
    for (int i = 7; i >= 0; --i) {
        bits = (bits << 8) | bytes[offset + static_cast<size_t>(i)];
    }
    double value = 0.0;
    // The bits are copied rather than read through a cast pointer, which would break the aliasing
    // rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int32_t int32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    // The bytes are gathered unsigned so that shifting the top one cannot overflow a signed value.
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | bytes[offset + static_cast<size_t>(i)];
    }
    return static_cast<int32_t>(value);
}

} // namespace

TEST(MultipleCopyIntervals, ResettingGivesTheDefaultIntervalsAndLeavesAngleCountsAndFlag)
{
    MultipleCopyIntervals record = unusualRecord();
    // An angle that is neither the -2.5 of the record nor the default shows that the reset does
    // not touch it.
    record.setAngle(1.0);
    record.resetIntervals();
    // The flat index is group * 4 + pair * 2 + value: (2, 1, 1) is index 11, the last 60 of the
    // first three groups, and (3, 0, 0) is index 12, the first 16.
    const double expected[MultipleCopyIntervals::kIntervalCount] = {24, 60, 24, 60, 24, 60, 24, 60, 24, 60,
                                                                    24, 60, 16, 40, 16, 40, 16, 40, 16, 40};
    for (int i = 0; i < MultipleCopyIntervals::kIntervalCount; ++i) {
        EXPECT_EQ(record.getIntervals()[static_cast<size_t>(i)], expected[i]) << i;
    }
    EXPECT_EQ(record.getInterval(2, 1, 1), 60.0);
    EXPECT_EQ(record.getInterval(3, 0, 0), 16.0);
    EXPECT_EQ(record.getAngle(), 1.0);
    EXPECT_EQ(record.getCount(false), 7);
    EXPECT_EQ(record.getCount(true), 123456);
    EXPECT_TRUE(record.getFlag());
    EXPECT_EQ(MultipleCopyIntervals::kDefaultAngle, M_PI / 12.0);
}

TEST(MultipleCopyIntervals, ACountIsNeverSetBelowOneAndOnlyTheCountNamedChanges)
{
    struct Case {
        int32_t count;
        bool second;
        int32_t first;
        int32_t secondCount;
    };
    // Each row gives the count set, which of the two it goes to, and both counts expected
    // afterwards. With 40 and 50 to start from, {-5, true} raises the second to 1 and leaves the
    // first at 40.
    const Case cases[] = {{0, false, 1, 50}, {-5, true, 40, 1}, {7, true, 40, 7}, {1, false, 1, 50},
                          {INT32_MIN, false, 1, 50}, {INT32_MAX, true, 40, INT32_MAX}};
    for (const Case& c : cases) {
        MultipleCopyIntervals record;
        record.setCount(40, false);
        record.setCount(50, true);
        record.setCount(c.count, c.second);
        EXPECT_EQ(record.getCount(false), c.first) << c.count;
        EXPECT_EQ(record.getCount(true), c.secondCount) << c.count;
    }
}

TEST(MultipleCopyIntervals, TheStoredFormIs177LittleEndianBytesFromItsVersionOnAndNothingBefore)
{
    const MultipleCopyIntervals record = unusualRecord();
    struct Case {
        int32_t version;
        size_t bytes;
    };
    // 177 bytes are 20 intervals of 8, the angle's 8, two counts of 4 and one byte for the flag.
    for (const Case& c : {Case{kVersionCopyIntervals - 1, 0}, Case{kVersionCopyIntervals, 177}, Case{1537, 177}}) {
        const std::vector<uint8_t> bytes = written(record, c.version);
        // This has to stop the test on a wrong size, because the fixed offsets below are read
        // without a bounds check.
        ASSERT_EQ(bytes.size(), c.bytes) << c.version;
        if (bytes.empty()) {
            continue;
        }
        // Group by group, pair by pair, then the angle, the counts and the flag.
        EXPECT_EQ(doubleAt(bytes, 0), 0.25);
        EXPECT_EQ(doubleAt(bytes, 8), 1.25);
        EXPECT_EQ(doubleAt(bytes, 16), 10.25);
        EXPECT_EQ(doubleAt(bytes, 19 * 8), 411.25);
        EXPECT_EQ(doubleAt(bytes, 160), -2.5);
        EXPECT_EQ(int32At(bytes, 168), 7);
        EXPECT_EQ(int32At(bytes, 172), 123456);
        EXPECT_EQ(bytes[176], 1);

        // The target starts from the defaults, from which every field of the record differs, so a
        // field that read skipped would make the comparison fail.
        MultipleCopyIntervals read;
        std::vector<uint8_t> copy = bytes;
        Dyn_BuffIOStream in(copy, c.version, 0);
        read.read(in);
        EXPECT_EQ(read, record) << c.version;
        EXPECT_EQ(in.remaining(), 0u);
    }
}

TEST(MultipleCopyIntervals, ReadingKeepsStoredCountsAsTheyAreAndTakesNothingFromAnOlderStream)
{
    MultipleCopyIntervals stored = unusualRecord();
    std::vector<uint8_t> bytes = written(stored, 1537);
    // Counts of 0 and -3 as a file holds them.
    for (const auto& [offset, value] : {std::pair<size_t, int32_t>{168, 0}, {172, -3}}) {
        for (int i = 0; i < 4; ++i) {
            bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
        }
    }
    MultipleCopyIntervals read;
    Dyn_BuffIOStream in(bytes, 1537, 0);
    read.read(in);
    // The lower bound belongs to setCount alone; read stores what it finds.
    EXPECT_EQ(read.getCount(false), 0);
    EXPECT_EQ(read.getCount(true), -3);

    MultipleCopyIntervals untouched = unusualRecord();
    // The bytes hold a whole record, so only the stream's version can keep read from consuming
    // them. The position must stay at 0, or whatever follows in an older stream would be read from
    // the wrong place.
    Dyn_BuffIOStream older(bytes, kVersionCopyIntervals - 1, 0);
    untouched.read(older);
    EXPECT_EQ(untouched, unusualRecord());
    EXPECT_EQ(older.tell(), 0u);
}

TEST(MultipleCopyIntervals, AShortValueIsRefusedAndLeavesTheRecordAsItWas)
{
    const std::vector<uint8_t> whole = written(unusualRecord(), 1537);
    // The cuts fall before anything, inside the first interval, before the angle's first byte,
    // before the second count and before the flag. Even at 176 bytes, with only the flag missing,
    // none of the values already read may reach the record.
    for (const size_t length : {size_t{0}, size_t{7}, size_t{160}, size_t{172}, size_t{176}}) {
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
        MultipleCopyIntervals record;
        record.resetIntervals();
        const MultipleCopyIntervals before = record;
        Dyn_BuffIOStream in(bytes, 1537, 0);
        EXPECT_THROW(record.read(in), baseIOStream::exception) << length;
        EXPECT_EQ(record, before) << length;
    }
}
