#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "common/ForkedChildren.h"
#include "common/PoolThreads.h"
#include "model/ObjectSlabs.h"

namespace {

std::uintptr_t slabOf(const void* block)
{
    return reinterpret_cast<std::uintptr_t>(block) & ~(std::uintptr_t(ObjectSlabs::kSlabBytes) - 1);
}

} // namespace

TEST(ObjectSlabs, ASlabWhoseBlocksAllCameBackGoesBackToTheHeapAndOneEmptyIsKept)
{
    // A size no plan object has: the slabs of this size are the test's own.
    constexpr std::size_t kSize = 16;
    ObjectSlabs::giveBack(ObjectSlabs::take(kSize), kSize);
    const std::size_t slabsBefore = ObjectSlabs::slabsHeld();
    const std::size_t blocksBefore = ObjectSlabs::blocksInUse();
    // More blocks than three slabs hold, fewer than four.
    const std::size_t count = 3 * (ObjectSlabs::kSlabBytes / kSize);
    std::vector<void*> blocks;
    std::set<std::uintptr_t> slabs;
    for (std::size_t i = 0; i < count; ++i) {
        blocks.push_back(ObjectSlabs::take(kSize));
        slabs.insert(slabOf(blocks.back()));
    }
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    for (void* block : blocks) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % ObjectSlabs::kBlockAlignment, 0u);
    }
    ASSERT_EQ(slabs.size(), 4u) << "three slabs' worth and a little more";
    EXPECT_EQ(ObjectSlabs::slabsHeld(), slabsBefore + 3) << "the kept empty slab served first";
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
        // Blocks never overlap, and each lies whole inside its slab.
        unsigned char* previous = nullptr;
        for (unsigned char* block : ordered) {
            if (previous != nullptr) {
                EXPECT_GE(std::size_t(block - previous), size) << size;
            }
            EXPECT_EQ(slabOf(block), slabOf(block + size - 1)) << size;
            previous = block;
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

// A child forked while another thread takes and gives back blocks (a child
// that saves a plan makes lines) can still take one; a child that finds the
// slabs held for ever is ended by its alarm.
TEST(ObjectSlabs, AChildForkedWhileAnotherThreadUsesTheSlabsCanStillTakeABlock)
{
    const auto takeAndGiveBack = [] { ObjectSlabs::giveBack(ObjectSlabs::take(304), 304); };
    EXPECT_EQ(testing_support::countStuckForkedChildren(40, takeAndGiveBack, takeAndGiveBack), 0);
}
