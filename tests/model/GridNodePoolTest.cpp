// The node pool of the spatial grid's location map: nodes are distinct and
// whole, a freed node is handed out again, nodes of another size come from
// the heap, and a map on the pool keeps its contents through moves, swaps
// and copies.
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/GridArray.h"

namespace {

TEST(GridNodePool, NodesAreDistinctWholeAndReusedAfterTheyAreGiven)
{
    GridNodePool pool;
    constexpr std::size_t kBytes = 72;
    std::vector<unsigned char*> nodes;
    // More than the first blocks hold.
    for (int i = 0; i < 1000; ++i) {
        auto* node = static_cast<unsigned char*>(pool.take(kBytes));
        std::memset(node, i & 0xFF, kBytes);
        nodes.push_back(node);
    }
    std::set<unsigned char*> distinct(nodes.begin(), nodes.end());
    EXPECT_EQ(distinct.size(), nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (std::size_t b = 0; b < kBytes; ++b) {
            ASSERT_EQ(nodes[i][b], static_cast<unsigned char>(i & 0xFF)) << i << " " << b;
        }
        // Nodes follow each other at their size from aligned blocks: a size
        // that is a multiple of eight keeps them eight-byte aligned.
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(nodes[i]) % 8, 0u) << i;
    }
    // The last given back is the first handed out again.
    pool.give(nodes[10], kBytes);
    pool.give(nodes[20], kBytes);
    EXPECT_EQ(pool.take(kBytes), nodes[20]);
    EXPECT_EQ(pool.take(kBytes), nodes[10]);

    // Another size is served by the heap, never from the pool's nodes.
    void* other = pool.take(kBytes * 2);
    EXPECT_EQ(distinct.count(static_cast<unsigned char*>(other)), 0u);
    std::memset(other, 0x5A, kBytes * 2);
    pool.give(other, kBytes * 2);
    for (unsigned char* node : nodes) {
        pool.give(node, kBytes);
    }
}

using PooledMap = std::map<int32_t, std::vector<int32_t>, std::less<int32_t>,
                           GridNodeAllocator<std::pair<const int32_t, std::vector<int32_t>>>>;

PooledMap filled(int32_t count)
{
    PooledMap map;
    for (int32_t i = 0; i < count; ++i) {
        map.try_emplace(map.end(), i, std::vector<int32_t>{i, -i});
    }
    return map;
}

void expectFilled(const PooledMap& map, int32_t count)
{
    ASSERT_EQ(map.size(), static_cast<std::size_t>(count));
    int32_t expected = 0;
    for (const auto& [key, value] : map) {
        ASSERT_EQ(key, expected);
        ASSERT_EQ(value, (std::vector<int32_t>{expected, -expected}));
        ++expected;
    }
}

TEST(GridNodePool, AMapOnThePoolKeepsItsContentsThroughMovesSwapsAndCopies)
{
    PooledMap map = filled(3000);
    // Every other entry out, then back in: freed nodes are reused.
    for (int32_t i = 0; i < 3000; i += 2) {
        map.erase(i);
    }
    for (int32_t i = 0; i < 3000; i += 2) {
        map.try_emplace(i, std::vector<int32_t>{i, -i});
    }
    expectFilled(map, 3000);

    // A map moved into another takes its pool along; the other's nodes go.
    PooledMap target = filled(10);
    target = std::move(map);
    expectFilled(target, 3000);
    PooledMap copy = target;
    target.clear();
    expectFilled(copy, 3000);
    PooledMap small = filled(5);
    small.swap(copy);
    expectFilled(small, 3000);
    expectFilled(copy, 5);
    copy = small;
    small.clear();
    expectFilled(copy, 3000);
}

} // namespace
