// The index of a wall part's vertical members by x: a search gives every
// member indexed within the stretch, ordered by x and, at equal x, in the
// order indexed, as an ordered multimap of the same keys would; members
// taken out stay out, also when they are looked for under another x.
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/frameBox.h"
#include "wall/WallFraming.h"

namespace {

std::vector<frameBox*> foundIn(const FramingStudIndex& index, double lo, double hi)
{
    std::vector<frameBox*> found;
    for (const FramingStudIndex::Entry& entry : index.entriesWithin(lo, hi)) {
        found.push_back(entry.member);
    }
    return found;
}

std::vector<frameBox*> foundIn(const std::multimap<double, frameBox*>& model, double lo, double hi)
{
    std::vector<frameBox*> found;
    for (auto it = model.lower_bound(lo); it != model.end() && !(hi < it->first); ++it) {
        found.push_back(it->second);
    }
    return found;
}

void removeFrom(std::multimap<double, frameBox*>& model, double x, const frameBox* member)
{
    const auto [from, to] = model.equal_range(x);
    for (auto it = from; it != to; ++it) {
        if (it->second == member) {
            model.erase(it);
            return;
        }
    }
    for (auto it = model.begin(); it != model.end(); ++it) {
        if (it->second == member) {
            model.erase(it);
            return;
        }
    }
}

} // namespace

TEST(FramingStudIndex, SearchesGiveWhatAnOrderedMapOfTheSameKeysGivesThroughAddsRemovalsAndClears)
{
    std::vector<std::unique_ptr<frameBox>> members;
    for (int i = 0; i < 40; ++i) {
        members.push_back(std::make_unique<frameBox>());
    }
    // Keys on and beside bucket borders, negative ones, shared ones, and far
    // ones that no bucket holds.
    const std::vector<double> keys = {0.0, -0.0, 0.75, 7.999999, 8.0, 8.000001, 15.25, 16.0, -8.0, -7.5, -0.25,
                                      118.5, 120.0, 1.0e9, -1.0e9, 3.0e12, 40.0, 40.0, 95.25, 96.0};
    const double inf = std::numeric_limits<double>::infinity();
    std::mt19937 random(121);
    FramingStudIndex index;
    for (int round = 0; round < 3; ++round) {
        index.clear();
        std::multimap<double, frameBox*> model;
        // Later rounds reuse one index after a clear, far from where it was.
        const double shift = round == 0 ? 0.0 : round == 1 ? 50000.0 : -50000.0;
        std::vector<std::pair<double, frameBox*>> added;
        for (int step = 0; step < 600; ++step) {
            const int what = static_cast<int>(random() % 10);
            if (what < 5) {
                const double x = keys[random() % keys.size()] + shift;
                frameBox* member = members[random() % members.size()].get();
                index.add(x, member);
                model.emplace(x, member);
                added.emplace_back(x, member);
            } else if (what < 8 && !added.empty()) {
                // Under its own key, or under one it was never indexed at.
                const auto [x, member] = added[random() % added.size()];
                const double at = random() % 2 == 0 ? x : x + 0.5;
                index.remove(at, member);
                removeFrom(model, at, member);
            } else {
                const double lo = keys[random() % keys.size()] + shift - 1.5;
                const double hi = random() % 4 == 0 ? inf : lo + 3.0 + static_cast<double>(random() % 40);
                ASSERT_EQ(foundIn(index, lo, hi), foundIn(model, lo, hi)) << "round " << round << " step " << step;
            }
            ASSERT_EQ(foundIn(index, -inf, inf), foundIn(model, -inf, inf)) << "round " << round << " step " << step;
        }
        ASSERT_FALSE(model.empty());
        EXPECT_FALSE(index.empty());
        index.clear();
        EXPECT_TRUE(index.empty());
        EXPECT_TRUE(foundIn(index, -inf, inf).empty());
        // After a clear it takes members again, anywhere.
        index.add(shift + 1.0e6, members[0].get());
        EXPECT_EQ(foundIn(index, shift + 1.0e6 - 1.0, shift + 1.0e6 + 1.0), std::vector<frameBox*>{members[0].get()});
    }
}
