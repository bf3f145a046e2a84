// The allocator of large one-operation arrays: values survive growth from the
// heap into a mapped block and back, and blocks around the mapped size hold
// their values to their last element.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/LargeArrayAllocator.h"

namespace {

using Values = std::vector<uint64_t, LargeArrayAllocator<uint64_t>>;

uint64_t valueAt(std::size_t i)
{
    return i * 0x9E3779B97F4A7C15ULL + 7;
}

TEST(LargeArrayAllocator, ValuesSurviveGrowthAcrossTheMappedSize)
{
    const std::size_t mappedCount = large_array::kMappedBytes / sizeof(uint64_t);
    Values values;
    // One at a time from a small heap block to several mapped ones.
    for (std::size_t i = 0; i < 2 * mappedCount + 11; ++i) {
        values.push_back(valueAt(i));
    }
    ASSERT_GE(values.capacity() * sizeof(uint64_t), large_array::kMappedBytes);
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(values[i], valueAt(i)) << i;
    }
    // Back to a heap block.
    values.resize(100);
    values.shrink_to_fit();
    EXPECT_LT(values.capacity() * sizeof(uint64_t), large_array::kMappedBytes);
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(values[i], valueAt(i)) << i;
    }
}

TEST(LargeArrayAllocator, BlocksOfEverySizeHoldTheirValuesToTheEnd)
{
    // Sizes just below, at and just above the mapped size, and one that is
    // not a whole number of huge pages.
    for (const std::size_t bytes : {large_array::kMappedBytes - 8, large_array::kMappedBytes,
                                    large_array::kMappedBytes + 8, 3 * large_array::kHugePage + 24}) {
        SCOPED_TRACE(bytes);
        Values values(bytes / sizeof(uint64_t));
        EXPECT_EQ(values.front(), 0u);
        EXPECT_EQ(values.back(), 0u);
        values.back() = valueAt(values.size());
        values.front() = valueAt(0);
        EXPECT_EQ(values.back(), valueAt(values.size()));
        EXPECT_EQ(values.front(), valueAt(0));
        const Values copy = values;
        EXPECT_EQ(copy, values);
    }
    EXPECT_TRUE(LargeArrayAllocator<int>() == LargeArrayAllocator<double>());
}

} // namespace
