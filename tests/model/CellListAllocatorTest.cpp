#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "model/CellListAllocator.h"

namespace {

// Blocks of a size met again are handed out again, each at least as large as
// asked; small and very large blocks are not kept.
TEST(CellListAllocator, FreedBlocksComeBackForTheSameSizeClass)
{
    struct Case {
        std::size_t bytes;
        std::size_t sameClass; // another request of the same class
        bool kept;
    };
    const Case cases[] = {
        {48, 48, false},                       // small: straight from the heap
        {2048, 2048, false},                   // the largest size not kept
        {2049, 4096, true},                    // rounded up to 4 KiB
        {6144, 8192, true},                    // a list of 128 entries of 48 bytes
        {std::size_t(1) << 26, (std::size_t(1) << 25) + 1, true}, // the largest class
        {(std::size_t(1) << 26) + 1, (std::size_t(1) << 26) + 1, false},
    };
    // Whatever other lists left in the store: it starts empty.
    cell_lists::releaseKept();
    EXPECT_EQ(cell_lists::keptBytes(), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::size_t before = cell_lists::keptBytes();
        void* const first = cell_lists::allocate(c.bytes);
        ASSERT_NE(first, nullptr);
        // The whole request can be written.
        std::memset(first, 0x5A, c.bytes);
        cell_lists::deallocate(first, c.bytes);
        if (c.kept) {
            EXPECT_GT(cell_lists::keptBytes(), before);
            void* const again = cell_lists::allocate(c.sameClass);
            EXPECT_EQ(again, first);
            // Rounded up: the larger request of the class fits.
            std::memset(again, 0xA5, c.sameClass);
            EXPECT_EQ(cell_lists::keptBytes(), before);
            cell_lists::deallocate(again, c.sameClass);
        } else {
            EXPECT_EQ(cell_lists::keptBytes(), before);
        }
    }
}

// The store keeps no more than its bound, however many blocks are freed.
TEST(CellListAllocator, KeepsNoMoreThanItsBound)
{
    constexpr std::size_t kBlock = std::size_t(1) << 26;
    std::vector<void*> blocks;
    for (std::size_t k = 0; k < cell_lists::kKeptBytes / kBlock + 2; ++k) {
        blocks.push_back(cell_lists::allocate(kBlock));
    }
    for (void* block : blocks) {
        cell_lists::deallocate(block, kBlock);
    }
    EXPECT_LE(cell_lists::keptBytes(), cell_lists::kKeptBytes);
    EXPECT_GE(cell_lists::keptBytes() + kBlock, cell_lists::kKeptBytes);
    cell_lists::releaseKept();
    EXPECT_EQ(cell_lists::keptBytes(), 0u);
}

// A grid list grows through the store and keeps its entries in order.
TEST(CellListAllocator, ListsGrowAndKeepTheirEntries)
{
    std::vector<int64_t, CellListAllocator<int64_t>> list;
    for (int64_t k = 0; k < 100000; ++k) {
        list.push_back(k * 3);
    }
    for (int64_t k = 0; k < 100000; ++k) {
        ASSERT_EQ(list[static_cast<std::size_t>(k)], k * 3);
    }
}

} // namespace
