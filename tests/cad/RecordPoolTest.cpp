#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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
