// How a wall names its material parts and children, which materials it
// shows, and which of its parts its railing symbols take over.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "materials/MaterialPartOptions.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

using Names = std::vector<std::string>;

// The fixture gives a test a document with its plan info and one floor. The railings it hands out
// are never moved into that floor's list, so the test's unique_ptr stays their owner. Symbols are
// made on the same document, which as a fixture member outlives the walls of the test body.
struct WallMaterialParts : ::testing::Test {
    WallMaterialParts()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    // The four parts get four different materials, 10 to 13, so that a collected id tells its
    // part: 12 can only have come from part 2. The flags choose the railing's style and with it
    // the words used for its children.
    std::unique_ptr<Wall> railing(uint32_t flags)
    {
        auto wall = std::make_unique<Wall>();
        wall->makeRailing();
        wall->setRailingFlags(flags);
        for (int part = 0; part < 4; ++part) {
            wall->setWallMaterial(part, static_cast<uint16_t>(10 + part));
        }
        return wall;
    }
    // The call goes through the lobject interface. An entry's place in the result is its part
    // number, so a part without a name shows as an empty string.
    Names namesOf(const Wall& wall)
    {
        Names names;
        static_cast<const lobject&>(wall).addMaterialListItems(names);
        return names;
    }

    Document document;
    plan* floor = nullptr;
};

TEST_F(WallMaterialParts, AWallNamesItsSurfacesAndARailingItsFourParts)
{
    Wall solid;
    EXPECT_EQ(namesOf(solid), (Names{"", "Exterior Wall Surface", "Interior Wall Surface"}));
    // With flag 0x1 parts 0 to 3 are named in this order, the order in which railing() numbers the
    // materials.
    EXPECT_EQ(namesOf(*railing(0x1)), (Names{"Rail", "Newel", "Baluster", "Platform Edge"}));
}

TEST_F(WallMaterialParts, ASymbolTakesOverThePartItReplaces)
{
    std::unique_ptr<Wall> wall = railing(0x1);
    std::set<int16_t> shown;
    wall->collectMaterialIds(shown);
    EXPECT_EQ(shown, (std::set<int16_t>{10, 11, 12, 13}));

    // Symbol 1 stands in for part 1. Its name turns empty rather than being taken out, so
    // "Baluster" stays at place 2, and material 11 is no longer shown.
    wall->setSymbol(1, new baseSymbol(&document));
    EXPECT_EQ(namesOf(*wall), (Names{"Rail", "", "Baluster", "Platform Edge"}));
    // Emptied first, so that an 11 left from the earlier collection can't be taken for one still
    // shown.
    shown.clear();
    wall->collectMaterialIds(shown);
    EXPECT_EQ(shown, (std::set<int16_t>{10, 12, 13}));

    // Symbol and part numbers differ here: symbol 0 takes over part 2, so 12 goes while the rail's
    // 10 stays.
    wall->setSymbol(0, new baseSymbol(&document));
    EXPECT_EQ(namesOf(*wall), (Names{"Rail", "", "", "Platform Edge"}));
    shown.clear();
    wall->collectMaterialIds(shown);
    EXPECT_EQ(shown, (std::set<int16_t>{10, 13}));

    // The list starts with the wall in it and must end with just the two symbols: earlier content
    // is replaced, and the unset third symbol adds no null entry.
    std::vector<lobject*> targets{wall.get()};
    wall->getSymbolTargets(targets);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], wall->getSymbol(0));
    EXPECT_EQ(targets[1], wall->getSymbol(1));

    // A solid wall shows its two surfaces only.
    Wall solid;
    // Part 0 is the one with the empty name on a solid wall, so its 20 must not turn up below.
    solid.setWallMaterial(0, 20);
    solid.setWallMaterial(1, 21);
    solid.setWallMaterial(2, 22);
    shown.clear();
    solid.collectMaterialIds(shown);
    EXPECT_EQ(shown, (std::set<int16_t>{21, 22}));
}

TEST_F(WallMaterialParts, ChildLabelsNameTheSymbolAndTheCovering)
{
    struct Case {
        uint32_t flags;
        int32_t child;
        std::string label;
    };
    // The flags pick the word for a child: child 1 is a post under 0x2000 and a newel under
    // 0x20000, child 2 a fence under 0x4000 and otherwise a panel.
    for (const Case& c : {Case{0x2000, 1, "Post (Cedar)"}, Case{0x20000, 1, "Newel (Cedar)"},
                          Case{0x1, 0, "Baluster (Cedar)"}, Case{0x4000, 2, "Fence (Cedar)"},
                          Case{0x1, 2, "Panel (Cedar)"}}) {
        std::unique_ptr<Wall> wall = railing(c.flags);
        std::string label = "Cedar";
        // The label goes in as the material or type text and comes back wrapped, "Cedar" as "Post
        // (Cedar)".
        wall->getPartLabel(label, c.child);
        EXPECT_EQ(label, c.label) << std::hex << c.flags << " child " << c.child;
    }
    Wall solid;
    std::string label = "Cedar";
    solid.getPartLabel(label, 1);
    EXPECT_EQ(label, "Cedar");

    solid.getCoverings().resize(2);
    label = "Cedar";
    // Coverings are numbered after the three symbol children: child 4 is covering 4 - 3 = 1
    // counted from zero, shown as 2. Its name replaces the label instead of wrapping it.
    solid.getPartLabel(label, 4);
    EXPECT_EQ(label, "Wall Covering 2");
    label = "Cedar";
    // Child 5 would be a third covering of two, and a child out of range leaves the label as it
    // came.
    solid.getPartLabel(label, 5);
    EXPECT_EQ(label, "Cedar");
    solid.getPartLabel(label, -1);
    EXPECT_EQ(label, "Cedar");
}

TEST_F(WallMaterialParts, TheMaterialsTreeLabelsAWallsChildrenByTheirParts)
{
    // The labels the Materials page lists a wall's children under.
    std::unique_ptr<Wall> fence = railing(0x2001);
    auto* post = new baseSymbol(&document);
    fence->setSymbol(1, post);
    ASSERT_EQ(fence->getMaterialChild(1), post);
    // The flags 0x2001 hold 0x2000, hence "Post"; the text in brackets is the symbol's type name.
    EXPECT_EQ(getMaterialChildLabel(*fence, 1), "Post (" + post->getTypeName() + ")");

    Wall solid;
    solid.getCoverings().resize(2);
    ASSERT_NE(solid.getMaterialChild(4), nullptr);
    EXPECT_EQ(getMaterialChildLabel(solid, 3), "Wall Covering 1");
    EXPECT_EQ(getMaterialChildLabel(solid, 4), "Wall Covering 2");
}

TEST_F(WallMaterialParts, ASymbolNamingAPartTheWallLacksIsDroppedOnlyWhenTheRailingAsks)
{
    for (const bool asks : {false, true}) {
        std::unique_ptr<Wall> wall = railing(0x1);
        // Bit 0x2 is what makes the railing ask; 0x1 is set in both runs.
        wall->setRailingBits(asks ? 0x3 : 0x1);
        auto* outside = new baseSymbol(&document);
        outside->setSymbolKind(0);
        // A railing's parts run from 0 to 3, so 7 names none of them, while the 3 given to the
        // second symbol is the last valid one.
        outside->setMaterialPartIndex(7);
        wall->setSymbol(0, outside);
        auto* inside = new baseSymbol(&document);
        inside->setSymbolKind(1);
        inside->setMaterialPartIndex(3);
        wall->setSymbol(1, inside);
        // A symbol of a kind that takes no owner material is left alone.
        auto* other = new baseSymbol(&document);
        other->setSymbolKind(3);
        other->setMaterialPartIndex(9);
        wall->setSymbol(2, other);
        int16_t used[4] = {0, 0, 0, 0};
        // Internal errors shown, as the report is one.
        testing_support::ReportWatch watch(true);
        // The call writes its mark 0x4 at the part index of a symbol: the 3 gives used[3]. The 7
        // lies past the four entries and must leave the others at zero in both runs.
        wall->readShortArray(used, 4, 0x4);
        const int reports = watch.count("314007932");
        EXPECT_EQ(used[3], 0x4);
        EXPECT_EQ(used[0] | used[1] | used[2], 0);
        // Dropping sets the index to -1 and makes one report; without the bit the 7 stays and
        // nothing is reported.
        EXPECT_EQ(outside->getMaterialPartIndex(), asks ? -1 : 7);
        EXPECT_EQ(reports, asks ? 1 : 0);
        EXPECT_EQ(other->getMaterialPartIndex(), 9);
    }
}

} // namespace
