#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "common/ForkedChildren.h"
#include "common/PoolThreads.h"
#include "model/ObjectSlabs.h"

TEST(ObjectSlabs, ASlabWhoseBlocksAllCameBackGoesBackToTheHeapAndOneEmptyIsKept)
{
    // A size no plan object has: the slabs of this size are the test's own.
    constexpr std::size_t kSize = 16;
    ObjectSlabs::giveBack(ObjectSlabs::take(kSize), kSize);
    const std::size_t slabsBefore = ObjectSlabs::slabsHeld();
    const std::size_t blocksBefore = ObjectSlabs::blocksInUse();
    // Three slabs' worth and a little more: each block is led by the
    // 16 bytes that name its slab.
    const std::size_t count = 3 * (ObjectSlabs::kSlabBytes / (kSize + 16)) + 1;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i) {
        blocks.push_back(ObjectSlabs::take(kSize));
    }
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    for (void* block : blocks) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % ObjectSlabs::kBlockAlignment, 0u);
    }
    EXPECT_EQ(ObjectSlabs::slabsHeld(), slabsBefore + 3) << "four slabs, the kept empty one served first";
    EXPECT_EQ(ObjectSlabs::blocksInUse(), blocksBefore + blocks.size());

    // A block given back is handed out again.
    void* const again = blocks[5];
    ObjectSlabs::giveBack(again, kSize);
    blocks[5] = ObjectSlabs::take(kSize);
    EXPECT_EQ(blocks[5], again);

    // Every slab that empties goes back to the heap but one.
    for (void* block : blocks) {
        ObjectSlabs::giveBack(block, kSize);
    }
    EXPECT_EQ(ObjectSlabs::blocksInUse(), blocksBefore);
    EXPECT_EQ(ObjectSlabs::slabsHeld(), slabsBefore);
    ObjectSlabs::giveBack(nullptr, kSize);
    EXPECT_EQ(ObjectSlabs::blocksInUse(), blocksBefore);
}

TEST(ObjectSlabs, BlocksOfEverySizeServedFitTheirSizeAndOthersAreRefused)
{
    for (std::size_t size : {std::size_t(1), std::size_t(17), std::size_t(304), ObjectSlabs::kLargestBlock}) {
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 400; ++i) {
            blocks.push_back(static_cast<unsigned char*>(ObjectSlabs::take(size)));
        }
        std::set<unsigned char*> ordered(blocks.begin(), blocks.end());
        ASSERT_EQ(ordered.size(), blocks.size()) << size;
        // Blocks never overlap; each can be written whole.
        unsigned char* previous = nullptr;
        for (unsigned char* block : ordered) {
            if (previous != nullptr) {
                EXPECT_GE(std::size_t(block - previous), size) << size;
            }
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % ObjectSlabs::kBlockAlignment, 0u) << size;
            previous = block;
        }
        for (unsigned char* block : blocks) {
            std::memset(block, 0xA5, size);
        }
        for (unsigned char* block : blocks) {
            ObjectSlabs::giveBack(block, size);
        }
    }
    EXPECT_FALSE(ObjectSlabs::serves(0));
    EXPECT_FALSE(ObjectSlabs::serves(ObjectSlabs::kLargestBlock + 1));
    EXPECT_THROW(ObjectSlabs::take(ObjectSlabs::kLargestBlock + 1), std::bad_alloc);
}

TEST(ObjectSlabs, BlocksTakenAndGivenBackOnManyThreadsAreNeverHandedOutTwice)
{
    constexpr std::size_t kSize = 48;
    const std::size_t before = ObjectSlabs::blocksInUse();
    constexpr int kThreads = 4;
    constexpr int kBlocks = 5000;
    const auto giveBack = [](void* block) { ObjectSlabs::giveBack(block, kSize); };
    const std::vector<std::vector<void*>> taken =
        testing_support::takeBlocksOnManyThreads(kThreads, kBlocks, [] { return ObjectSlabs::take(kSize); }, giveBack);
    std::set<void*> distinct;
    for (const std::vector<void*>& blocks : taken) {
        distinct.insert(blocks.begin(), blocks.end());
    }
    EXPECT_EQ(distinct.size(), std::size_t(kThreads * kBlocks));
    EXPECT_EQ(ObjectSlabs::blocksInUse(), before + kThreads * kBlocks);
    testing_support::giveBackOnAnotherThread(taken, giveBack);
    EXPECT_EQ(ObjectSlabs::blocksInUse(), before);
}

// A thread cuts blocks from a slab of its own; when it ends, the blocks it has
// not handed out go back, and once the block it kept comes back from another
// thread the slab is the one kept empty again.
TEST(ObjectSlabs, AThreadThatEndedLeavesOnlyTheBlocksItKeptInUse)
{
    // A size no plan object has: the slabs of this size are the test's own.
    constexpr std::size_t kSize = 1000;
    ObjectSlabs::giveBack(ObjectSlabs::take(kSize), kSize);
    const std::size_t slabsBefore = ObjectSlabs::slabsHeld();
    const std::size_t blocksBefore = ObjectSlabs::blocksInUse();
    void* kept = nullptr;
    std::thread taker([&kept] { kept = ObjectSlabs::take(kSize); });
    taker.join();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(ObjectSlabs::blocksInUse(), blocksBefore + 1);
    EXPECT_EQ(ObjectSlabs::slabsHeld(), slabsBefore) << "the kept empty slab served the thread";
    ObjectSlabs::giveBack(kept, kSize);
    EXPECT_EQ(ObjectSlabs::blocksInUse(), blocksBefore);
    EXPECT_EQ(ObjectSlabs::slabsHeld(), slabsBefore);
    // The blocks the thread left are cut again.
    void* again = ObjectSlabs::take(kSize);
    EXPECT_EQ(ObjectSlabs::slabsHeld(), slabsBefore);
    ObjectSlabs::giveBack(again, kSize);
    EXPECT_EQ(ObjectSlabs::blocksInUse(), blocksBefore);
}

// Blocks a running thread cut from its slabs all come back from another
// thread, emptying those slabs, while the thread goes on taking: the slabs
// that emptied go back to the heap but one, whatever the thread still holds.
// Counts around whole slabs' worth leave the thread's last slab spent or not.
TEST(ObjectSlabs, SlabsThatAnotherThreadEmptiesWhileTheirThreadRunsOnAreGivenBackOnce)
{
    constexpr std::size_t kSize = 984;
    ObjectSlabs::giveBack(ObjectSlabs::take(kSize), kSize);
    const std::size_t slabsBefore = ObjectSlabs::slabsHeld();
    const std::size_t blocksBefore = ObjectSlabs::blocksInUse();
    const std::size_t perSlab = ObjectSlabs::kSlabBytes / (kSize + 24);
    for (const std::size_t count : {std::size_t(1), perSlab - 1, perSlab, perSlab + 1, 5 * perSlab, 5 * perSlab + 3}) {
        std::vector<void*> first;
        std::vector<void*> second;
        std::atomic<int> phase{0};
        std::thread taker([&] {
            for (std::size_t i = 0; i < count; ++i) {
                first.push_back(ObjectSlabs::take(kSize));
            }
            phase = 1;
            while (phase.load() != 2) {
                std::this_thread::yield();
            }
            for (std::size_t i = 0; i < count; ++i) {
                second.push_back(ObjectSlabs::take(kSize));
            }
        });
        while (phase.load() != 1) {
            std::this_thread::yield();
        }
        for (void* block : first) {
            ObjectSlabs::giveBack(block, kSize);
        }
        phase = 2;
        taker.join();
        EXPECT_EQ(std::set<void*>(second.begin(), second.end()).size(), count) << count;
        EXPECT_EQ(ObjectSlabs::blocksInUse(), blocksBefore + count) << count;
        for (void* block : second) {
            ObjectSlabs::giveBack(block, kSize);
        }
        EXPECT_EQ(ObjectSlabs::blocksInUse(), blocksBefore) << count;
        EXPECT_EQ(ObjectSlabs::slabsHeld(), slabsBefore) << count;
    }
}

// A child forked while another thread takes and gives back blocks (a child
// that saves a plan makes lines) can still take one; a child that finds the
// slabs held for ever is ended by its alarm.
TEST(ObjectSlabs, AChildForkedWhileAnotherThreadUsesTheSlabsCanStillTakeABlock)
{
    const auto takeAndGiveBack = [] { ObjectSlabs::giveBack(ObjectSlabs::take(304), 304); };
    EXPECT_EQ(testing_support::countStuckForkedChildren(40, takeAndGiveBack, takeAndGiveBack), 0);
}
