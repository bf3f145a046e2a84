// What a railing wall tells the railing builder, the counts of its parts,
// the modes it takes from the plan defaults' prototypes, and the
// prototypes the plan defaults make.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "rooms/room.h"
#include "shape/moldingObject.h"
#include "stairs/stairSpec.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

struct RailingFloor : ::testing::Test {
    RailingFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    // A railing of the prototype's kind in the floor.
    Wall* addRailing(int kind)
    {
        std::unique_ptr<Wall> made = Wall::makeDefaultRailing(kind);
        Wall* wall = made.release();
        wall->moveToPlan(floor, nullptr);
        return wall;
    }

    Document document;
    plan* floor = nullptr;
};

TEST(WallRailingSpec, ARailingTellsTheBuilderItsBlockAndItsDefaults)
{
    std::unique_ptr<Wall> wall = Wall::makeDefaultRailing(0);
    railingSpec spec;
    spec.newelDetail = 3;
    wall->fillRailingSpec(spec);
    EXPECT_EQ(spec.railingFlags, 9u);
    // The rail has no width of its own: half the wall's thickness.
    EXPECT_DOUBLE_EQ(spec.halfRailWidth, 1.0);
    EXPECT_EQ(spec.railingHeight, 36 * 16);
    EXPECT_EQ(spec.balusterSpacing, 5 * 16);
    EXPECT_EQ(spec.balusterWidth, 24);
    EXPECT_EQ(spec.newelSpacing, 96 * 16);
    // No newel width of its own: the wall's thickness in divisions.
    EXPECT_EQ(spec.newelWidth, 32);
    EXPECT_EQ(spec.newelHeight, 36 * 16);
    // The builder's defaults come first: the earlier detail is gone.
    EXPECT_EQ(spec.newelDetail, 0);
    EXPECT_EQ(spec.overheadBeam, 0);
    // Balusters without panels: the rail height goes with them.
    EXPECT_EQ(spec.railHeight, 32);
    EXPECT_EQ(spec.panelWidth, 0);
    EXPECT_FALSE(spec.exterior);
    EXPECT_EQ(spec.mouldings, &wall->getMouldings());
}

TEST(WallRailingSpec, OptionsOfTheRailingChangeWhatTheBuilderIsTold)
{
    std::unique_ptr<Wall> wall = Wall::makeDefaultRailing(0);
    railingSpec spec;
    // Posts to an overhead beam take the thickness in divisions.
    wall->setRailingFlags(0x10 | 0x1);
    wall->setThickness(6.0);
    wall->setSymbolMode(1, 1);
    wall->fillRailingSpec(spec);
    EXPECT_EQ(spec.overheadBeam, 96);
    EXPECT_EQ(spec.newelMode, 1);
    EXPECT_EQ(spec.newelDetail, 14);
    // Panels of the railing's own: a frame under the rail on an inch and a
    // half of margin.
    wall->setRailingFlags(0x400);
    wall->setSymbolMode(2, 1);
    wall->fillRailingSpec(spec);
    EXPECT_EQ(spec.panelWidth, 24);
    EXPECT_EQ(spec.panelFrameWidth, 24);
    EXPECT_EQ(spec.panelRailHeight, 32);
    EXPECT_EQ(spec.panelBottomMargin, 24);
    EXPECT_EQ(spec.panelHeight, 36 * 16 - 32 - 24);
    EXPECT_EQ(spec.railHeight, 0);
    // A solid railing has neither panels nor balusters.
    wall->setRailingFlags(0x400 | 0x4);
    wall->fillRailingSpec(spec);
    EXPECT_EQ(spec.panelWidth, 0);
    EXPECT_EQ(spec.railHeight, 0);
    // The mouldings take the rail material.
    wall->setMaterialNumber(0, 12);
    wall->fillRailingSpec(spec);
    EXPECT_EQ(spec.railMaterial, 12);
    EXPECT_EQ(wall->getMouldings().getAt(0)->getMaterialNumber(0), 12);
}

TEST_F(RailingFloor, ARailingStandsOutsideBesideAnOutdoorRoomAndAFenceAlways)
{
    struct Case {
        int kind;
        int16_t group;
        bool exterior;
    };
    for (const Case& c : {Case{0, 0, true}, Case{0, 1, false}, Case{1, 1, true}, Case{2, 1, true}}) {
        Wall* wall = addRailing(c.kind);
        room beside;
        beside.setRoomTypeGroup(c.group);
        beside.addWallSide(wall, 0, wall->getVertices().front().get(), wall->getVertices().back().get());
        ASSERT_TRUE(beside.linkWallSides());
        railingSpec spec;
        wall->fillRailingSpec(spec);
        EXPECT_EQ(spec.exterior, c.exterior) << c.kind << " " << c.group;
        beside.unlinkWallSides();
        delete wall;
    }
}

TEST(WallRailingSpec, PartsAreCountedOverARun)
{
    railingSpec spec;
    spec.balusterSpacing = 5 * 16;
    spec.newelSpacing = 96 * 16;
    spec.newelWidth = 32;
    // 192 in: 38.4 balusters less 2 newel places.
    EXPECT_EQ(spec.balusterCount(192.0), 36);
    EXPECT_EQ(spec.newelCount(192.0, 0, 5), 3);
    EXPECT_EQ(spec.newelCount(192.0, 6, 2), 4);
    EXPECT_EQ(spec.endPostCount(192.0, 5, 5), 2);
    EXPECT_EQ(spec.endPostCount(192.0, 0, 5), 1);
    // A run shorter than two newels has one newel and no posts.
    EXPECT_EQ(spec.newelCount(3.0, 0, 1), 1);
    EXPECT_EQ(spec.newelCount(3.0, 4, 4), 0);
    EXPECT_EQ(spec.endPostCount(3.0, 5, 5), 0);
    spec.railingFlags = railingSpec::kSolid;
    EXPECT_EQ(spec.newelCount(192.0, 0, 5), 0);
    EXPECT_EQ(spec.endPostCount(192.0, 5, 5), 0);
}

TEST_F(RailingFloor, TheRailingDefaultsComeFromThePrototypeOfTheRailingsKind)
{
    genPlanInfo& info = *document.getGenInfo();
    auto& fence = info.getDefaultAs<Wall>(15);
    fence.setSymbolMode(0, 2);
    auto* post = new baseSymbol(nullptr);
    fence.setSymbol(0, post);
    info.getDefaultAs<Wall>(4).setSymbolMode(0, 1);
    Wall* railing = addRailing(0);
    railing->applyRailingDefaults(0);
    EXPECT_EQ(railing->getSymbolMode(0), 1);
    EXPECT_EQ(railing->getSymbol(0), nullptr);
    Wall* ownFence = addRailing(1);
    ownFence->applyRailingDefaults(0);
    EXPECT_EQ(ownFence->getSymbolMode(0), 2);
    ASSERT_NE(ownFence->getSymbol(0), nullptr);
    EXPECT_NE(ownFence->getSymbol(0), post);
    EXPECT_EQ(fence.getSymbol(0), post);
    // A wall that is no railing takes nothing.
    Wall* plain = addRailing(0);
    plain->setRailing(false);
    plain->applyRailingDefaults(0);
    EXPECT_EQ(plain->getSymbolMode(0), 0);
}

TEST(WallRailingDefaults, WithoutPlanDataThePrototypeIsMissing)
{
    std::unique_ptr<Wall> wall = Wall::makeDefaultRailing(0);
    testing_support::ReportWatch watch(true);
    wall->applyRailingDefaults(1);
    EXPECT_GE(watch.count("defWall != NULL"), 1);
}

} // namespace
