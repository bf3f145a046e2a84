// Terrain break lines: their distance, their stream and their terrain link.
#include "HeightFloor.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"

namespace {

using namespace terrain_tests;

// Builds Break lines on their own, sends them through memory streams and places one on the
// fixture's floor, checking the distance, the stored form and the terrain link. A unit guard
// stands before the Breaks of the first two tests, since a new Break takes its default distance
// from the unit system. The last test works on the document, terrain and floor of the fixture, so
// it takes its line out and detaches the terrain again before it ends.
TEST(BreakLine, ANewBreakSeparatesTenFeetBeyondItsEnds)
{
    for (const bool metric : {false, true}) {
        // The guard has to exist before Break() is called: the default is 120 in imperial units,
        // ten feet in inches, and a round 300 in metric.
        UnitSystemGuard units{metric};
        EXPECT_EQ(Break().getWidth(), metric ? 300.0 : 120.0) << metric;
    }
    Break line;
    EXPECT_EQ(line.which(), 271);
    EXPECT_EQ(line.getTypeNameStringId(), 8700);
    EXPECT_FALSE(line.isManagedObject());
}

TEST(BreakLine, TheStreamKeepsThePolylineAndTheDistance)
{
    UnitSystemGuard units{false};
    Break line;
    line.setFromPoints({{0, 0}, {50, 10}, {90, 0}}, false, false);
    line.setClosed(false);
    line.setWidth(75.5);
    // Sampling before the write gives the source a sampled line; without it the empty one expected
    // after reading would prove nothing.
    line.refreshSampled(10.0);
    memoryBufferIOStream out;
    line.write(out);
    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    Break back;
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getWidth(), 75.5);
    ASSERT_EQ(back.getEdges().size(), 2u);
    EXPECT_TRUE(back.getSampled().empty()) << "the sampled line is made again by the build";
    const Break copy(line);
    EXPECT_EQ(copy.getWidth(), 75.5);
    EXPECT_EQ(copy.getSampled().size(), line.getSampled().size());

    // Before 1092 no distance is stored: the default stays.
    struct Case {
        int32_t version;
        double width;
    };
    // 33.0 differs from the imperial default, so a distance that was skipped shows. At 1091 the
    // stream is empty and 120.0 can come from the constructor alone.
    for (const Case& c : {Case{1091, 120.0}, Case{1092, 33.0}}) {
        memoryBufferIOStream part;
        if (c.version >= kVersionBreakDistance) {
            part.writeDouble(33.0);
        }
        memoryBufferIOStream own(part.bytes());
        own.setVersion(c.version);
        Break old;
        old.readOwnPart(own);
        EXPECT_EQ(own.remaining(), 0u);
        EXPECT_EQ(old.getWidth(), c.width) << c.version;
    }
}

TEST_F(HeightFloor, ABreakJoinsItsPlansTerrainAndMarksTheHeights)
{
    document.getGenInfo()->setTerrain(&terrain);
    auto* line = new Break();
    line->setFromPoints({{0, 0}, {90, 0}}, false, false);
    terrain.setStageFlags(0);
    floor->addObject(line);
    line->joinPlan(floor);
    EXPECT_EQ(line->getTerrain(), &terrain);
    // Compared as a whole word, not masked: starting from 0, joining may raise this one flag and
    // no other.
    EXPECT_EQ(terrain.getStageFlags(), Terrain::kDirtyInterpolation);
    // A copy is linked to no terrain until it is placed.
    const std::unique_ptr<lobject> copy(line->clone());
    EXPECT_EQ(static_cast<Break&>(*copy).getTerrain(), nullptr);
    terrain.setStageFlags(0);
    floor->removeObject(line);
    // Once off the floor the line is the test's to delete; the terrain's list is checked after
    // that, when a leftover entry would dangle.
    delete line;
    EXPECT_TRUE(terrain.getTerrainObjects().empty());
    EXPECT_EQ(terrain.getStageFlags(), 0u) << "out of the plan, no change notice";
    document.getGenInfo()->setTerrain(nullptr);
}

} // namespace
