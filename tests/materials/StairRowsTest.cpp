// Rows of stairs and railings: the category and data file group of deck and
// other stairs, the tread parts of a run, stringers, and the posts and rails
// of railings, also when library symbols make them.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Units.h"
#include "materials/MatMgr.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "stairs/stairSpec.h"
#include "symbols/baseSymbol.h"

namespace {

constexpr int32_t kInteriorTrim = 16;
constexpr int32_t kStairRowsDecks = 25;
constexpr int32_t kAccessories = 27;

std::vector<std::pair<int32_t, int32_t>> itemsAndCounts(const matList& list, int32_t category)
{
    std::vector<std::pair<int32_t, int32_t>> rows;
    for (const matRecord& row : list.rows(category)) {
        rows.emplace_back(row.getItemNumber(), row.getCount());
    }
    return rows;
}

// A library symbol whose component holds one manual row: it adds that row
// as many times as it is asked to.
class ManualRowSymbol : public baseSymbol {
public:
    ManualRowSymbol() : baseSymbol(nullptr) {}
    void addManualRowsTo(matList& list, double multiplier) override
    {
        matRecord row;
        row.setItemNumber(900);
        row.setDescription("Post cap");
        row.setManual(true);
        int32_t ioCount = 0;
        list.addRecord(row, kAccessories, ioCount, static_cast<int32_t>(multiplier), false, false, false);
    }
};

stairSpec straightStair(bool deck)
{
    stairSpec spec;
    spec.deck = deck;
    // 36 inches wide (576 steps); a deep second part and a shallow third.
    spec.treadParts[0] = {576, 0.0};
    spec.treadParts[1] = {576, 8.0 * 16};
    spec.treadParts[2] = {576, 4.0 * 16};
    return spec;
}

} // namespace

TEST(StairRows, DeckStairsGoToDecksWithTheirOwnTexts)
{
    struct Case {
        bool deck;
        int32_t category;
        std::string tread;
        int8_t unitType;
    };
    const std::vector<Case> cases = {
        {true, kStairRowsDecks, "Deck stair treads", 11},
        {false, kInteriorTrim, "Stair treads", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tread);
        matList list;
        list.addStairRunRows(straightStair(c.deck), 12.0, false);
        ASSERT_EQ(list.rows(c.category).size(), 3u);
        EXPECT_EQ(list.rows(c.deck ? kInteriorTrim : kStairRowsDecks).size(), 0u);
        const matRecord& tread = list.rows(c.category)[0];
        EXPECT_EQ(tread.getDescription(), c.tread);
        EXPECT_EQ(tread.getSize(), "36\" wide");
        EXPECT_EQ(tread.getUnitType(), c.unitType);
        // The following parts keep the tread's size and unit.
        const matRecord& riser = list.rows(c.category)[1];
        EXPECT_EQ(riser.getDescription(), c.deck ? "Deck risers" : "Risers");
        EXPECT_EQ(riser.getSize(), "36\" wide");
        EXPECT_EQ(riser.getUnitType(), c.unitType);
    }
}

// The count is the run plus a half, rounded to even; deep parts are entry
// 51, shallow ones 61 unless the stop flag ends the parts there.
TEST(StairRows, RunsCountTreadsAndTheirParts)
{
    struct Case {
        double run;
        bool stop;
        uint32_t flags;
        std::vector<std::pair<int32_t, int32_t>> rows;
    };
    const std::vector<Case> cases = {
        {4.4, false, 0, {{41, 5}, {51, 5}, {61, 5}}},
        {4.5, false, 0, {{41, 5}, {51, 5}, {61, 5}}},
        {5.5, false, 0, {{41, 6}, {51, 6}, {61, 6}}},
        {4.4, true, 0, {{41, 5}, {51, 5}}},
        {4.4, true, stairSpec::kSecondTreadItem, {{42, 5}, {51, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        stairSpec spec = straightStair(false);
        spec.flags = c.flags;
        matList list;
        list.addStairRunRows(spec, c.run, c.stop);
        EXPECT_EQ(itemsAndCounts(list, kInteriorTrim), c.rows);
    }

    // A part of width 0 ends the list; the first placed object's name starts
    // the tread's description only.
    stairSpec named = straightStair(false);
    named.treadParts[1].width = 0;
    named.firstObjectName = "Oak";
    matList list;
    list.addStairRunRows(named, 4.4, false);
    ASSERT_EQ(list.rows(kInteriorTrim).size(), 1u);
    EXPECT_EQ(list.rows(kInteriorTrim)[0].getDescription(), "Oak Stair treads");
}

TEST(StairRows, StringersRunTheHeightAndTheSecondPart)
{
    struct Case {
        const char* what;
        uint32_t flags;
        int16_t presence;
        std::vector<int16_t> kinds;
        int32_t stringers;
    };
    const std::vector<Case> cases = {
        {"no stringer flag", 0, 1, {0, 6}, 0},
        {"no stringers present", stairSpec::kStringers, 0, {0, 6}, 0},
        // ceil(10.4) of the run.
        {"stringers", stairSpec::kStringers, 1, {0, 6}, 11},
        // And 20 - ceil(0.2) of the second part, for a second kind of 6.
        {"second part", stairSpec::kStringers | stairSpec::kSecondStringerPart, 1, {0, 6}, 30},
        {"second part of another kind", stairSpec::kStringers | stairSpec::kSecondStringerPart, 1, {0, 5}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stairSpec spec = straightStair(false);
        spec.flags = c.flags;
        spec.stringerPresence = c.presence;
        matList list;
        list.addStringerRows(0.2, 10.6, 20.0, c.kinds, spec);
        std::vector<std::pair<int32_t, int32_t>> expected = {{41, 11}, {51, 11}, {61, 11}};
        if (c.stringers > 0) {
            expected.emplace_back(71, c.stringers);
        }
        EXPECT_EQ(itemsAndCounts(list, kInteriorTrim), expected);
    }
    EXPECT_EQ(MatMgr::getDataFileUses(), 0);
}

// Rail entries by size code and flags: b rails then c rails.
TEST(RailingRows, RailEntriesFollowSizeCodeAndFlags)
{
    struct Case {
        int16_t sizeCode;
        uint32_t flags;
        int32_t first;
        int32_t second;
    };
    const std::vector<Case> cases = {
        {4, 0, 131, 151},
        {5, 0, 132, 152},
        {5, railingSpec::kFirstRailEntries, 122, 142},
        {5, railingSpec::kSecondRailOwnEntry, 132, 151},
        {5, railingSpec::kFirstRailEntries | railingSpec::kSecondRailOwnEntry, 122, 141},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        railingSpec spec;
        spec.railSizeCode = c.sizeCode;
        spec.flags = c.flags;
        spec.railLength = 96 * 16;
        matList list;
        list.addRailingRows(spec, 3, 2, 1);
        const std::vector<std::pair<int32_t, int32_t>> expected = {{c.first, 2}, {c.second, 1}};
        EXPECT_EQ(itemsAndCounts(list, kInteriorTrim), expected);
        EXPECT_EQ(list.rows(kInteriorTrim)[0].getSize(), "96\"");
    }
}

TEST(RailingRows, SymbolPostsAddTheirManualRowsPerPost)
{
    ManualRowSymbol post;
    post.setSymbolName("Iron");
    railingSpec spec;
    spec.deck = true;
    spec.flags = railingSpec::kListPosts;
    spec.postKind = railingSpec::kSymbolKind;
    spec.postSymbol = &post;
    spec.postLength = 36 * 16;
    matList list;
    list.addRailingRows(spec, 7, 0, 0);
    ASSERT_EQ(list.rows(kStairRowsDecks).size(), 1u);
    const matRecord& row = list.rows(kStairRowsDecks)[0];
    EXPECT_EQ(row.getItemNumber(), 183);
    EXPECT_EQ(row.getDescription(), "Iron Deck posts");
    EXPECT_EQ(row.getSize(), "36\" long");
    EXPECT_EQ(row.getCount(), 7);
    ASSERT_EQ(list.rows(kAccessories).size(), 1u);
    EXPECT_EQ(list.rows(kAccessories)[0].getCount(), 7);

    // Without the posts flag, or without posts, no post rows; nothing at all
    // when every count is 0 or less.
    spec.flags = 0;
    matList unflagged;
    unflagged.addRailingRows(spec, 7, 0, 0);
    EXPECT_EQ(unflagged.rowCount(), 0u);
    spec.flags = railingSpec::kListPosts;
    matList empty;
    empty.addRailingRows(spec, 0, 0, -1);
    EXPECT_EQ(empty.rowCount(), 0u);
}

TEST(RailingRows, SymbolRailsNameTheSymbolButNotOnTheirOwnEntry)
{
    ManualRowSymbol rail;
    rail.setSymbolName("Cedar");
    railingSpec spec;
    spec.railKind = railingSpec::kSymbolKind;
    spec.railSymbol = &rail;
    spec.railLength = 96 * 16;
    for (const uint32_t flags : {0u, railingSpec::kSecondRailOwnEntry}) {
        SCOPED_TRACE(flags);
        spec.flags = flags;
        matList list;
        list.addRailingRows(spec, 0, 2, 3);
        ASSERT_EQ(list.rows(kInteriorTrim).size(), 2u);
        EXPECT_EQ(list.rows(kInteriorTrim)[0].getItemNumber(), 133);
        EXPECT_EQ(list.rows(kInteriorTrim)[0].getDescription(), "Cedar Rail");
        if (flags == 0) {
            EXPECT_EQ(list.rows(kInteriorTrim)[1].getItemNumber(), 153);
            EXPECT_EQ(list.rows(kInteriorTrim)[1].getDescription(), "Cedar Bottom rail");
        } else {
            EXPECT_EQ(list.rows(kInteriorTrim)[1].getItemNumber(), 151);
            EXPECT_EQ(list.rows(kInteriorTrim)[1].getDescription(), "Bottom rail");
        }
        // The symbol's manual rows once per rail of either kind.
        ASSERT_EQ(list.rows(kAccessories).size(), 1u);
        EXPECT_EQ(list.rows(kAccessories)[0].getCount(), 5);
    }
}
