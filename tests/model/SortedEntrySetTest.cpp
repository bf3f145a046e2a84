// The array set of the spatial index's queues against std::set, the
// container it stands in for: the same members in the same order, the same
// element kept when an entry arrives twice, whatever the order of arrivals,
// removals and walks.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/SortedEntrySet.h"

namespace {

// Ordered by key; the stamp tells copies of one key apart.
struct Item {
    int32_t key = 0;
    int32_t stamp = 0;

    bool operator<(const Item& other) const { return key < other.key; }
};

std::vector<std::pair<int32_t, int32_t>> contents(const SortedEntrySet<Item>& set)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const Item& item : set) {
        out.emplace_back(item.key, item.stamp);
    }
    return out;
}

std::vector<std::pair<int32_t, int32_t>> contents(const std::set<Item>& set)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const Item& item : set) {
        out.emplace_back(item.key, item.stamp);
    }
    return out;
}

void expectSame(const SortedEntrySet<Item>& set, const std::set<Item>& model, const std::string& step)
{
    ASSERT_EQ(set.size(), model.size()) << step;
    EXPECT_EQ(set.empty(), model.empty()) << step;
    EXPECT_EQ(contents(set), contents(model)) << step;
}

// Keys arriving in the orders the index meets: ascending (a plan filled),
// descending and shuffled (ids renumbered, objects changed at random), and
// ascending runs with a few late ones.
std::vector<int32_t> keysInOrder(int kind, int32_t count, std::mt19937& random)
{
    std::vector<int32_t> keys;
    for (int32_t k = 0; k < count; ++k) {
        keys.push_back(k * 3);
    }
    if (kind == 1) {
        std::reverse(keys.begin(), keys.end());
    } else if (kind == 2) {
        std::shuffle(keys.begin(), keys.end(), random);
    } else if (kind == 3) {
        for (int32_t k = 0; k + 7 < count; k += 7) {
            std::swap(keys[static_cast<size_t>(k)], keys[static_cast<size_t>(k + 5)]);
        }
    }
    return keys;
}

TEST(SortedEntrySet, ArrivalsAndRemovalsInEveryOrderMatchAnOrderedSet)
{
    std::mt19937 random(7);
    // Sizes below and well above the slack the set keeps before it
    // merges its late arrivals or squeezes out what was taken out.
    for (const int32_t count : {5, 300, 3000}) {
        for (int kind = 0; kind < 4; ++kind) {
            const std::string step = "count " + std::to_string(count) + " order " + std::to_string(kind);
            SortedEntrySet<Item> set;
            std::set<Item> model;
            int32_t stamp = 0;
            for (const int32_t key : keysInOrder(kind, count, random)) {
                ++stamp;
                // The element kept is the one already there.
                const Item& kept = set.insert(Item{key, stamp});
                const auto [at, added] = model.insert(Item{key, stamp});
                ASSERT_EQ(kept.stamp, at->stamp) << step;
                // Now and then an entry that is there already, or one
                // taken out at once, or one taken out that comes back.
                const int32_t other = static_cast<int32_t>(random() % static_cast<uint32_t>(3 * count));
                switch (random() % 4) {
                case 0: {
                    ++stamp;
                    const Item& again = set.insert(Item{other, stamp});
                    ASSERT_EQ(again.stamp, model.insert(Item{other, stamp}).first->stamp) << step;
                    break;
                }
                case 1:
                    ASSERT_EQ(set.erase(Item{other, 0}), model.erase(Item{other, 0})) << step;
                    break;
                case 2:
                    ASSERT_EQ(set.count(Item{other, 0}), model.count(Item{other, 0})) << step;
                    break;
                default:
                    break;
                }
            }
            expectSame(set, model, step + " filled");
            // Half taken out in a shuffled order, some twice, a walk between.
            std::vector<int32_t> keys = keysInOrder(2, count, random);
            for (size_t k = 0; k < keys.size() / 2; ++k) {
                ASSERT_EQ(set.erase(Item{keys[k], 0}), model.erase(Item{keys[k], 0})) << step;
                ASSERT_EQ(set.erase(Item{keys[k], 0}), 0u) << step;
                if (k == keys.size() / 4) {
                    expectSame(set, model, step + " taken out");
                }
            }
            expectSame(set, model, step + " half taken out");
            // Some come back with new stamps, below and above the rest.
            for (size_t k = 0; k < keys.size() / 4; ++k) {
                ++stamp;
                ASSERT_EQ(set.insert(Item{keys[k], stamp}).stamp, model.insert(Item{keys[k], stamp}).first->stamp);
            }
            ++stamp;
            set.insert(Item{-5, stamp});
            model.insert(Item{-5, stamp});
            expectSame(set, model, step + " back");
            // Emptied from the front in slices, arrivals between.
            size_t slice = 1;
            while (!model.empty()) {
                set.eraseFront(slice);
                for (size_t k = 0; k < slice && !model.empty(); ++k) {
                    model.erase(model.begin());
                }
                ++stamp;
                const Item late{static_cast<int32_t>(random() % static_cast<uint32_t>(3 * count)), stamp};
                if (random() % 3 == 0) {
                    ASSERT_EQ(set.insert(late).stamp, model.insert(late).first->stamp) << step;
                }
                expectSame(set, model, step + " front taken");
                slice = slice * 2 + 1;
            }
            set.eraseFront(1);
            EXPECT_TRUE(set.empty()) << step;
            set.insert(Item{1, 1});
            EXPECT_EQ(set.count(Item{1, 0}), 1u) << step;
            set.clear();
            EXPECT_TRUE(set.empty()) << step;
            EXPECT_EQ(set.begin(), set.end()) << step;
        }
    }
}

} // namespace
