// Terrain modifiers: the order the terrain applies them in, flat regions
// that level the ground at their outline's mean height, the pads under
// buildings, and hills, valleys and raised or lowered regions.
#include "HeightFloor.h"

#include <cmath>
#include <numbers>

#include "cabinets/ArchitecturalBlock.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "shell/StringTable.h"
#include "terrain/FlatRegion.h"
#include "terrain/Hill.h"
#include "terrain/TerrainModifier.h"

namespace {

using namespace terrain_tests;
using TerrainSpace::FlatRegion;
using TerrainSpace::Hill;

struct Modifiers : HeightFloor {
    // The ground rises 1 per unit eastward: z = x.
    void slopeEast()
    {
        terrain.setKernel(0);
        addCornerPoints(10, 90, 10, 90);
    }
    FlatRegion* addFlat(double x0, double y0, double x1, double y1)
    {
        auto* region = new FlatRegion;
        region->setFromPoints({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, false, true);
        region->setClosed(true);
        floor->addObject(region);
        return region;
    }
    // A regular polygon of many sides round the centre, its position there
    // (an odd count: no vertex straight above the centre, where the
    // polyline's inside test would have to turn its ray).
    static void makeRound(polyLineS2& line, double cx, double cy, double radius)
    {
        std::vector<Location2> points;
        constexpr int kSides = 719;
        for (int i = 0; i < kSides; ++i) {
            const double a = 2.0 * std::numbers::pi * i / kSides;
            points.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
        }
        line.setFromPoints(points, false, true);
        line.setClosed(true);
    }
    Hill* addHill(double height, bool region)
    {
        auto* hill = new Hill;
        hill->setRegion(region);
        hill->setHillHeight(height);
        floor->addObject(hill);
        return hill;
    }
    // A flat region held by an architectural block of the floor.
    FlatRegion* addFlatInBlock(double x0, double y0, double x1, double y1)
    {
        auto* block = new ArchitecturalBlock;
        auto* region = new FlatRegion;
        region->setFromPoints({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, false, true);
        region->setClosed(true);
        static_cast<ArchitecturalBlockComponent&>(*region).setOwner(block);
        block->getComponents().push_back(region);
        block->setSequenceNumber(floor->addCabinet(block));
        return region;
    }
    // The ground's height as the terrain answers it before the clamp.
    double groundAt(double x, double y) { return heightAt(x, y); }
};

TEST_F(Modifiers, ASquareFlatRegionOnASlopeTakesTheHeightAtItsCentreInsideAndJustBeyondItsOutline)
{
    slopeEast();
    FlatRegion* region = addFlat(40, 40, 60, 60);
    build();
    EXPECT_NEAR(region->getLevel(), 50.0, 1e-9) << "the slope's height at the centre";
    for (const Location2 at : {Location2(50, 50), Location2(41, 59), Location2(59.9, 40.1), Location2(60, 50)}) {
        EXPECT_EQ(groundAt(at.x, at.y), region->getLevel()) << at.x << ", " << at.y;
    }
    EXPECT_EQ(groundAt(60.0005, 50), region->getLevel()) << "0.0005 outside is levelled";
    EXPECT_NEAR(groundAt(60.002, 50), 60.002, 1e-9) << "0.002 outside is not";
    EXPECT_NEAR(groundAt(20, 50), 20.0, 1e-9) << "the slope elsewhere";
}

TEST_F(Modifiers, AFlatRegionWinsOverAHillAndTheLaterOfTwoFlatRegionsWins)
{
    // A hill of height 10 round (50, 50), on flat ground, and a flat region
    // over its top: the region samples the hill along its outline and holds
    // that level all over, the hill's top included.
    // The region comes first in the plan's list.
    addCornerPoints(0, 0, 0, 0);
    FlatRegion* top = addFlat(40, 40, 60, 60);
    Hill* hill = addHill(10, false);
    makeRound(*hill, 50, 50, 30);
    build();
    ASSERT_GT(top->getLevel(), 1.0);
    ASSERT_LT(top->getLevel(), 9.0);
    EXPECT_EQ(groundAt(50, 50), top->getLevel()) << "the hill's centre";
    EXPECT_EQ(groundAt(42, 57), top->getLevel());
    EXPECT_GT(groundAt(30, 50), 0.5) << "the hill outside the region";
    ASSERT_EQ(terrain.getModifiers().getActive().size(), 2u);
    EXPECT_EQ(terrain.getModifiers().getActive().back(), top) << "flat regions come after the others";
}

TEST_F(Modifiers, OfOverlappingFlatRegionsTheLaterInTheListWinsAndOneInABlockComesFirst)
{
    slopeEast();
    FlatRegion* west = addFlat(20, 20, 60, 60);
    FlatRegion* east = addFlat(40, 40, 80, 80);
    build();
    EXPECT_NEAR(west->getLevel(), 40.0, 1e-9);
    // The east region samples the ground the west one levelled: three of
    // its eight samples (40,40), (60,40) and (40,60) lie in it at 40.
    EXPECT_NEAR(east->getLevel(), 60.0 - 20.0 / 8.0, 1e-9);
    EXPECT_EQ(groundAt(50, 50), east->getLevel()) << "the later region";
    EXPECT_EQ(groundAt(30, 30), west->getLevel());

    // In a block the east region comes before the plan's west region.
    floor->removeObject(east);
    delete east;
    FlatRegion* held = addFlatInBlock(40, 40, 80, 80);
    terrain.invalidateAll();
    build();
    ASSERT_EQ(terrain.getModifiers().getActive().size(), 2u);
    EXPECT_EQ(terrain.getModifiers().getActive().front(), held);
    EXPECT_NEAR(held->getLevel(), 60.0, 1e-9) << "first: it samples the bare slope";
    EXPECT_NEAR(west->getLevel(), 40.0 + 20.0 / 8.0, 1e-9);
    EXPECT_EQ(groundAt(50, 50), west->getLevel()) << "the plan's region is later";
    EXPECT_EQ(held->getTerrain(), &terrain) << "a block's modifier is linked to the terrain";
}

TEST_F(Modifiers, BuildingFootprintsMakePadsOrOnlySetTheTerrainElevation)
{
    slopeEast();
    build();
    auto footprint = std::make_shared<polyLineS2>();
    footprint->setFromPoints({{20, 20}, {40, 20}, {40, 40}, {20, 40}}, false, true);
    footprint->setClosed(true);
    TerrainSpace::TerrainProperties& settings = terrain.getProperties();
    TerrainSpace::TerrainModifierList& list = terrain.getModifiers();

    // No footprints: the elevation keeps its value.
    settings.terrainElevation = 7.0;
    list.collect(false);
    EXPECT_EQ(settings.terrainElevation, 7.0);

    // The first footprint sets the elevation (its pad's level less the
    // ground offset of a foot below the floor) and adds no pad; a second
    // one on higher ground changes nothing.
    auto higher = std::make_shared<polyLineS2>();
    higher->setFromPoints({{60, 20}, {80, 20}, {80, 40}, {60, 40}}, false, true);
    higher->setClosed(true);
    terrain.getBuildingFootprints().push_back(footprint);
    terrain.getBuildingFootprints().push_back(higher);
    settings.autoElevation = true;
    settings.flattenPad = false;
    list.collect(false);
    EXPECT_NEAR(settings.terrainElevation, 30.0 + 12.0, 1e-9);
    EXPECT_TRUE(list.getPads().empty());
    EXPECT_TRUE(list.getActive().empty());
    EXPECT_NEAR(groundAt(30, 30), 30.0, 1e-9);
    EXPECT_NEAR(groundAt(70, 30), 70.0, 1e-9);
    terrain.getBuildingFootprints().pop_back();

    // With flattening the pad levels the ground under the building.
    settings.autoElevation = false;
    settings.flattenPad = true;
    list.collect(false);
    ASSERT_EQ(list.getPads().size(), 1u);
    ASSERT_EQ(list.getActive().size(), 1u);
    EXPECT_EQ(list.getActive().back(), list.getPads()[0].get());
    EXPECT_NEAR(groundAt(22, 38), 30.0, 1e-9);
    EXPECT_EQ(groundAt(22, 38), list.getPads()[0]->getLevel());

    // The pads are stored with the terrain and come back, not prepared.
    memoryBufferIOStream out;
    terrain.write(out);
    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    Terrain back;
    back.read(in);
    ASSERT_EQ(back.getModifiers().getPads().size(), 1u);
    EXPECT_EQ(back.getModifiers().getPads()[0]->getLevel(), list.getPads()[0]->getLevel());
    EXPECT_EQ(back.getModifiers().getPads()[0]->getEdges().size(), 4u);
    back.getModifiers().collect(true);
    EXPECT_EQ(back.getModifiers().getActive().size(), 1u) << "the stored pad applies after a read";

    // Both: every footprint gets its pad, and the elevation still follows
    // the first.
    terrain.getBuildingFootprints().push_back(higher);
    settings.autoElevation = true;
    list.collect(false);
    EXPECT_EQ(list.getPads().size(), 2u);
    EXPECT_NEAR(settings.terrainElevation, 30.0 + 12.0, 1e-9);
    EXPECT_NEAR(groundAt(70, 30), 70.0, 1e-9) << "the higher pad levels its own ground";
}

TEST_F(Modifiers, AHillRisesToItsCentreAndARegionToItsHeightFromTheOutline)
{
    // On flat ground at 0, a round hill of radius 40 and height 10.
    addCornerPoints(0, 0, 0, 0);
    Hill* hill = addHill(10, false);
    makeRound(*hill, 50, 50, 40);
    build();
    EXPECT_NEAR(groundAt(50, 50), 10.0, 1e-6) << "the centre";
    EXPECT_NEAR(groundAt(70, 50), 5.0, 1e-3) << "half way from the outline";
    EXPECT_NEAR(groundAt(50, 20), 10.0 * (std::sin(0.25 * std::numbers::pi - std::numbers::pi / 2) + 1) / 2, 1e-3);
    EXPECT_NEAR(groundAt(90, 50), 0.0, 1e-9) << "on the outline";
    EXPECT_EQ(groundAt(95, 50), 0.0) << "outside";

    // A raised region of height 2 over the square 20..80.
    floor->removeObject(hill);
    delete hill;
    Hill* region = addHill(2, true);
    region->setFromPoints({{20, 20}, {80, 20}, {80, 80}, {20, 80}}, false, true);
    region->setClosed(true);
    terrain.invalidateAll();
    build();
    EXPECT_NEAR(groundAt(50, 50), 2.0, 1e-12) << "level beyond 2 from the outline";
    EXPECT_NEAR(groundAt(22.5, 50), 2.0, 1e-12);
    EXPECT_NEAR(groundAt(21, 50), 1.0, 1e-12) << "1 at distance 1";
    EXPECT_EQ(groundAt(20, 50), 0.0) << "nothing on the outline";
    region->setHillHeight(-2);
    EXPECT_NEAR(groundAt(21, 50), -1.0, 1e-12) << "a lowered region ramps the same way";
    EXPECT_NEAR(groundAt(60, 40), -2.0, 1e-12);
}

TEST_F(Modifiers, HillsOfTheCommandsAreSplinesWithTheDefaultHeightAndAnEnteredHeightSetsTheDefault)
{
    struct DefaultHeightGuard {
        double saved = Hill::getDefaultHeight();
        ~DefaultHeightGuard() { Hill::setDefaultHeight(saved); }
    } restore;
    Hill::setDefaultHeight(24.0);
    struct Case {
        bool raise, region;
        double height;
        const char* name;
    };
    for (const Case c : {Case{true, true, 24, "Raised Region"}, Case{false, true, -24, "Lowered Region"},
                         Case{true, false, 24, "Hill"}, Case{false, false, -24, "Valley"}}) {
        Hill made(c.raise, c.region);
        EXPECT_EQ(made.getHillHeight(), c.height) << c.name;
        EXPECT_EQ(made.isRegion(), c.region) << c.name;
        EXPECT_TRUE(made.isSpline()) << c.name;
        EXPECT_EQ(loadResourceString(int16_t(made.getTypeNameStringId())), c.name);
    }
    // A drawn spline hill covers its inside and raises it.
    addCornerPoints(0, 0, 0, 0);
    auto* drawn = new Hill(true, false);
    drawn->setFromPoints({{30, 30}, {70, 30}, {70, 70}, {30, 70}}, false, true);
    drawn->setClosed(true);
    floor->addObject(drawn);
    build();
    EXPECT_GT(groundAt(50, 50), 10.0);
    EXPECT_EQ(groundAt(90, 90), 0.0);

    // -5 entered for the hill makes it a valley, and the next hill's height 5.
    ASSERT_EQ(terrain.getStageFlags() & Terrain::kDirtySurface, 0u);
    Hill::applyEnteredHeight({drawn}, -5.0);
    EXPECT_EQ(loadResourceString(int16_t(drawn->getTypeNameStringId())), "Valley");
    EXPECT_EQ(Hill::getDefaultHeight(), 5.0);
    EXPECT_EQ(Hill(true, false).getHillHeight(), 5.0);
    EXPECT_NE(terrain.getStageFlags() & Terrain::kDirtySurface, 0u) << "the terrain's surface is stale";
}

TEST_F(Modifiers, AHillOfAVersion800FileIsNeverARegion)
{
    Hill hill;
    hill.setRegion(true);
    hill.setFromPoints({{0, 0}, {10, 0}, {10, 10}}, false, true);
    memoryBufferIOStream out;
    hill.write(out);
    std::vector<uint8_t> bytes = out.bytes();
    {
        memoryBufferIOStream in(bytes);
        in.setVersion(kVersionNewest);
        Hill back;
        back.read(in);
        EXPECT_TRUE(back.isRegion());
        EXPECT_EQ(in.remaining(), 0u);
    }
    // The same record without the region byte, read as of version 800.
    bytes.pop_back();
    memoryBufferIOStream in(bytes);
    in.setVersion(kVersionNewest);
    Hill back;
    back.setRegion(true);
    back.readOwnPart(in, kVersionHillRegionFlag - 1);
    EXPECT_FALSE(back.isRegion());
    EXPECT_EQ(in.remaining(), bytes.size()) << "no byte read";
}

TEST_F(Modifiers, DeletingTheTerrainDeletesThePlansModifiersAndUnlinksABlocksOnes)
{
    addFlat(10, 10, 20, 20);
    addHill(3, false)->setFromPoints({{50, 50}, {60, 50}, {60, 60}}, false, true);
    FlatRegion* held = addFlatInBlock(40, 40, 80, 80);
    build();
    ASSERT_EQ(held->getTerrain(), &terrain);
    terrain.releaseElevationData();
    int left = 0;
    for (lobject* object : floor->getAnnotationList()) {
        left += dynamic_cast<TerrainSpace::TerrainModifier*>(object) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(left, 0);
    EXPECT_EQ(held->getTerrain(), nullptr) << "unlinked, kept by its block";
}

} // namespace
