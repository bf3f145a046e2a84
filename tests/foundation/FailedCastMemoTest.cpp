// The cast that remembers the classes it failed for answers as the plain
// dynamic cast does, whatever order the classes come in.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/FailedCastMemo.h"

namespace {

struct MemoBase {
    virtual ~MemoBase() = default;
};
struct MemoTarget {
    virtual ~MemoTarget() = default;
};
struct MemoPlain : MemoBase {};
struct MemoOther : MemoBase {};
struct MemoThird : MemoOther {};
struct MemoFourth : MemoBase {};
struct MemoFifth : MemoThird {};
struct MemoWithTarget : MemoBase, MemoTarget {};
struct MemoBelowTarget : MemoWithTarget {};

} // namespace

TEST(FailedCastMemo, AnswersAsTheDynamicCastForClassesInAnyOrder)
{
    std::vector<std::unique_ptr<MemoBase>> objects;
    // More failing classes than are remembered, between the ones that
    // convert, and each class again later.
    for (int round = 0; round < 3; ++round) {
        objects.push_back(std::make_unique<MemoPlain>());
        objects.push_back(std::make_unique<MemoWithTarget>());
        objects.push_back(std::make_unique<MemoOther>());
        objects.push_back(std::make_unique<MemoThird>());
        objects.push_back(std::make_unique<MemoFourth>());
        objects.push_back(std::make_unique<MemoFifth>());
        objects.push_back(std::make_unique<MemoBelowTarget>());
        objects.push_back(std::make_unique<MemoPlain>());
    }
    size_t converted = 0;
    for (const auto& object : objects) {
        MemoTarget* expected = dynamic_cast<MemoTarget*>(object.get());
        EXPECT_EQ(castUnlessKnownToFail<MemoTarget>(object.get()), expected);
        // Asked twice in a row: the second answer comes from the memory.
        EXPECT_EQ(castUnlessKnownToFail<MemoTarget>(object.get()), expected);
        converted += expected != nullptr ? 1 : 0;
    }
    EXPECT_EQ(converted, 6u);
    EXPECT_EQ(castUnlessKnownToFail<MemoTarget>(static_cast<MemoBase*>(nullptr)), nullptr);
    // A cast to another class keeps its own memory.
    MemoThird third;
    EXPECT_EQ(castUnlessKnownToFail<MemoOther>(static_cast<MemoBase*>(&third)), &third);
}
