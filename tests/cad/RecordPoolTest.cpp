#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "cad/DCELRecordPool.h"

using polygonEngine::RecordPool;

TEST(RecordPool, RecordsAreDistinctAlignedAndReusedOnceGivenBack)
{
    RecordPool pool(40);
    EXPECT_EQ(pool.recordSize() % alignof(std::max_align_t), 0u);
    EXPECT_GE(pool.recordSize(), 40u);
    std::vector<void*> taken;
    std::set<std::uintptr_t> seen;
    for (int k = 0; k < 300; ++k) {
        void* record = pool.take();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(record) % alignof(std::max_align_t), 0u) << k;
        std::memset(record, k & 0xff, 40);
        EXPECT_TRUE(seen.insert(reinterpret_cast<std::uintptr_t>(record)).second) << k;
        taken.push_back(record);
    }
    // Records never overlap: each still holds what was written into it.
    for (int k = 0; k < 300; ++k) {
        EXPECT_EQ(static_cast<unsigned char*>(taken[std::size_t(k)])[39], k & 0xff) << k;
    }
    EXPECT_EQ(pool.live(), 300u);
    // A record given back is the next one handed out.
    pool.give(taken[17]);
    EXPECT_EQ(pool.take(), taken[17]);
    // Once every record is back, the pool starts again at its first slot.
    for (void* record : taken) {
        pool.give(record);
    }
    EXPECT_EQ(pool.live(), 0u);
    EXPECT_EQ(pool.take(), taken[0]);
    EXPECT_EQ(pool.take(), taken[1]);
}

TEST(RecordPool, AnEmptiedPoolKeepsOnlyASmallReserve)
{
    // Some 16 MB of records: the emptied pool keeps no more than 4 MB of its
    // blocks, and hands out records again from them.
    RecordPool pool(1024);
    std::vector<void*> taken;
    for (int k = 0; k < 16384; ++k) {
        taken.push_back(pool.take());
    }
    const std::size_t held = pool.storedBytes();
    EXPECT_GE(held, std::size_t(16) << 20);
    for (void* record : taken) {
        pool.give(record);
    }
    EXPECT_LE(pool.storedBytes(), std::size_t(4) << 20);
    EXPECT_GT(pool.storedBytes(), 0u);
    EXPECT_EQ(pool.take(), taken[0]);
    for (int k = 1; k < 16384; ++k) {
        pool.take();
    }
    EXPECT_EQ(pool.live(), 16384u);
}

TEST(RecordPool, AddressesSortIntoIncreasingOrderWhereverTheRecordsLie)
{
    // Records from a pool's blocks and from the general heap (far apart),
    // in a shuffled order; short lists, a list of one address repeated and
    // lists long enough for the radix passes.
    RecordPool pool(744);
    std::vector<void*> pooled;
    for (int k = 0; k < 3000; ++k) {
        pooled.push_back(pool.take());
    }
    std::vector<std::unique_ptr<char[]>> heap;
    for (int k = 0; k < 200; ++k) {
        heap.emplace_back(new char[k % 7 == 0 ? 1 << 20 : 48]);
    }
    std::mt19937 random(64);
    const auto mixed = [&](std::size_t fromPool, std::size_t fromHeap) {
        std::vector<void*> list(pooled.begin(), pooled.begin() + std::ptrdiff_t(fromPool));
        for (std::size_t k = 0; k < fromHeap; ++k) {
            list.push_back(heap[k].get());
        }
        std::shuffle(list.begin(), list.end(), random);
        return list;
    };
    const std::vector<std::vector<void*>> cases = {
        {},
        mixed(1, 0),
        mixed(40, 23),
        mixed(64, 0),
        mixed(3000, 0),
        mixed(2500, 200),
        mixed(0, 200),
        std::vector<void*>(100, pooled[5]),
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        std::vector<void*> sorted = cases[c];
        polygonEngine::sortByAddress(sorted);
        std::vector<void*> expected = cases[c];
        std::sort(expected.begin(), expected.end(), std::less<void*>());
        EXPECT_EQ(sorted, expected) << "case " << c;
    }
    // Typed records sort the same way.
    std::vector<RecordPool*> typed;
    for (void* record : mixed(300, 100)) {
        typed.push_back(static_cast<RecordPool*>(record));
    }
    polygonEngine::sortByAddress(typed);
    EXPECT_TRUE(std::is_sorted(typed.begin(), typed.end(), std::less<RecordPool*>()));
    EXPECT_EQ(typed.size(), 400u);
    for (void* record : pooled) {
        pool.give(record);
    }
}
