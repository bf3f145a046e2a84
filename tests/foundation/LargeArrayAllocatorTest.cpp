// The allocator of large one-operation arrays: values survive growth from the
// heap into a mapped block and back, blocks around the mapped size hold
// their values to their last element, and freed mapped blocks are handed out
// again for the same size within a bound.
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

TEST(LargeArrayAllocator, TheSortKeysOfTenThousandFacesAreKeptForTheNextRun)
{
    // The sort keys (16 bytes each) of the 40,000 edges of a floor of
    // 10,000 quads: from the heap, freed at its top, every clean-up of the
    // floor would fault in fresh pages again.
    large_array::releaseKept();
    const std::size_t bytes = 40000 * 16;
    auto* keys = static_cast<uint64_t*>(large_array::allocate(bytes));
    keys[bytes / sizeof(uint64_t) - 1] = valueAt(3);
    large_array::deallocate(keys, bytes);
    EXPECT_EQ(large_array::keptBytes(), large_array::mappedSize(bytes));
    auto* again = static_cast<uint64_t*>(large_array::allocate(bytes));
    EXPECT_EQ(again, keys);
    EXPECT_EQ(large_array::keptBytes(), 0u);
    large_array::deallocate(again, bytes);
    large_array::releaseKept();
}

TEST(LargeArrayAllocator, AFreedMappedBlockServesTheNextRequestOfItsSize)
{
    large_array::releaseKept();
    const std::size_t bytes = large_array::kMappedBytes + 100;
    auto* first = static_cast<uint64_t*>(large_array::allocate(bytes));
    first[0] = valueAt(1);
    first[bytes / sizeof(uint64_t) - 1] = valueAt(2);
    large_array::deallocate(first, bytes);
    EXPECT_EQ(large_array::keptBytes(), large_array::mappedSize(bytes));

    // Another size maps a block of its own and leaves the kept one.
    const std::size_t otherBytes = bytes + large_array::kHugePage;
    void* other = large_array::allocate(otherBytes);
    EXPECT_NE(other, static_cast<void*>(first));
    EXPECT_EQ(large_array::keptBytes(), large_array::mappedSize(bytes));

    // A request that rounds to the same mapped size takes the kept block,
    // whole and writable to its end.
    auto* again = static_cast<uint64_t*>(large_array::allocate(bytes + 8));
    EXPECT_EQ(again, first);
    EXPECT_EQ(large_array::keptBytes(), 0u);
    again[(bytes + 8) / sizeof(uint64_t) - 1] = valueAt(3);
    EXPECT_EQ(again[(bytes + 8) / sizeof(uint64_t) - 1], valueAt(3));

    large_array::deallocate(again, bytes + 8);
    large_array::deallocate(other, otherBytes);
    EXPECT_EQ(large_array::keptBytes(), large_array::mappedSize(bytes) + large_array::mappedSize(otherBytes));
    large_array::releaseKept();
    EXPECT_EQ(large_array::keptBytes(), 0u);
}

TEST(LargeArrayAllocator, KeptBlocksStayWithinTheirBound)
{
    large_array::releaseKept();
    // More blocks than are kept, and more bytes; none of them is touched, so
    // they cost address space only.
    const std::size_t bytes = large_array::kKeptBytes / 4;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < large_array::kKeptBlocks + 3; ++i) {
        blocks.push_back(large_array::allocate(bytes));
    }
    for (void* block : blocks) {
        large_array::deallocate(block, bytes);
        EXPECT_LE(large_array::keptBytes(), large_array::kKeptBytes);
    }
    EXPECT_EQ(large_array::keptBytes(), 4 * large_array::mappedSize(bytes));
    // The newest kept: the last block freed comes back first.
    void* reused = large_array::allocate(bytes);
    EXPECT_EQ(reused, blocks.back());
    large_array::deallocate(reused, bytes);

    // Smaller blocks: no more than kKeptBlocks of them are kept.
    large_array::releaseKept();
    std::vector<void*> small;
    for (std::size_t i = 0; i < large_array::kKeptBlocks + 3; ++i) {
        small.push_back(large_array::allocate(large_array::kMappedBytes));
    }
    for (void* block : small) {
        large_array::deallocate(block, large_array::kMappedBytes);
    }
    EXPECT_EQ(large_array::keptBytes(), large_array::kKeptBlocks * large_array::mappedSize(large_array::kMappedBytes));

    // A block larger than the bound is never kept.
    large_array::releaseKept();
    void* huge = large_array::allocate(large_array::kKeptBytes + 1);
    large_array::deallocate(huge, large_array::kKeptBytes + 1);
    EXPECT_EQ(large_array::keptBytes(), 0u);
}

} // namespace
