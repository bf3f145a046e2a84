// The layer slots of a roof plane: defaults by kind, the stored record of
// each version, and the framing sizes the structure layer takes its depth
// from.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/ByteBuilder.h"
#include "common/StateGuards.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "roof/Roof.h"
#include "roof/RoofLayer.h"

using testing_support::ByteBuilder;

// A layer's constructor doesn't apply the default of its kind: a layer starts at a flat 1.0, or
// 2.5 in metric, until setDefaultThickness is called. The structure kind differs, since it reports
// the plane's framing size from the start.
TEST(RoofLayer, DefaultThicknessesFollowTheKindAndTheUnits)
{
    struct Case {
        bool metric;
        int32_t kind;
        double thickness;
        int32_t faceKind;
    };
    // Metric values are set apart, not always scaled: the covering goes from 0.125 to 0.3125, a
    // factor of 2.5, but the structure is 14.0 where 5.5 * 2.5 would give 13.75. Kind 7 falls back
    // to 1.0 with face kind 0.
    const Case cases[] = {
        {false, RoofLayer::kCovering, 0.125, 70}, {false, RoofLayer::kSheathing, 0.5, 70},
        {false, RoofLayer::kStructure, 5.5, 0},   {false, RoofLayer::kCeiling, 0.5, 73},
        {false, 7, 1.0, 0},                       {true, RoofLayer::kCovering, 0.3125, 70},
        {true, RoofLayer::kStructure, 14.0, 0},   {true, RoofLayer::kCeiling, 1.25, 73},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The units must be set before the plane and layer exist, because their starting sizes
        // depend on them.
        UnitSystemGuard units(c.metric);
        Roof plane;
        RoofLayer layer(&plane, 0, c.kind);
        EXPECT_EQ(layer.getThickness(), c.kind == RoofLayer::kStructure ? plane.getFramingSize(0, true)
                                                                        : (c.metric ? 2.5 : 1.0));
        layer.setDefaultThickness();
        EXPECT_DOUBLE_EQ(layer.getThickness(), c.thickness);
        EXPECT_EQ(layer.getFaceKind(), c.faceKind);
    }
}

TEST(RoofLayer, TheStructureLayerIsAsThickAsTheRafters)
{
    UnitSystemGuard units(false);
    Roof plane;
    EXPECT_EQ(plane.getFramingSize(0, false), 1.5);
    EXPECT_EQ(plane.getFramingSize(1, true), 7.25);
    EXPECT_EQ(plane.getFramingSize(7, true), 5.5);
    // Index 7 still has a size; 8 is past the end and yields 0.0 instead of failing.
    EXPECT_EQ(plane.getFramingSize(8, true), 0.0);
    EXPECT_EQ(plane.getThickness(), 0.375);
    RoofLayer structure(&plane, 2, RoofLayer::kStructure);
    // This value doesn't show: a structure layer reads the plane's framing size on each query, so
    // the later change to 9.25 comes through.
    structure.setThickness(3.0);
    plane.setFramingSize(0, true, 9.25);
    EXPECT_EQ(structure.getThickness(), 9.25);
    RoofLayer ceiling(&plane, 3, RoofLayer::kCeiling);
    ceiling.setThickness(3.0);
    EXPECT_EQ(ceiling.getThickness(), 3.0);
}

TEST(RoofLayer, RecordsRoundTripAndOlderOnesTakeTheDefaultThickness)
{
    UnitSystemGuard units(false);
    RoofLayer written(nullptr, 1, RoofLayer::kSheathing);
    written.setThickness(0.625);
    written.setFramed(true);
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    written.write(out);
    // The record is index, kind, thickness, then the framed flag as one byte. It holds no version,
    // so the reading stream has to be told.
    EXPECT_EQ(out.bytes(), ByteBuilder().i32(1).i32(1).f64(0.625).u8(1).get());

    RoofLayer read(nullptr, 0, RoofLayer::kCovering);
    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    read.read(in);
    EXPECT_EQ(read.getIndex(), 1);
    EXPECT_EQ(read.getKind(), RoofLayer::kSheathing);
    EXPECT_EQ(read.getThickness(), 0.625);
    EXPECT_TRUE(read.isFramed());

    // Before 1504 the thickness is not stored: the kind's default.
    RoofLayer old(nullptr, 0, RoofLayer::kCovering);
    // The layer starts as a covering, whose default is 0.125; getting 0.5 shows that the default
    // follows the kind just read.
    memoryBufferIOStream oldIn(ByteBuilder().i32(0).i32(RoofLayer::kCeiling).u8(0).get());
    oldIn.setVersion(1503);
    old.read(oldIn);
    EXPECT_EQ(oldIn.remaining(), 0u);
    EXPECT_EQ(old.getThickness(), 0.5);
    EXPECT_FALSE(old.isFramed());

    // A record cut short keeps nothing.
    RoofLayer cut(nullptr, 4, RoofLayer::kCovering);
    // Just the framed byte is missing. Index and kind could be read, yet the layer stays at 4 and
    // covering, so fields may be assigned only once the whole record is in.
    memoryBufferIOStream cutIn(ByteBuilder().i32(2).i32(RoofLayer::kCeiling).f64(9.0).get());
    cutIn.setVersion(kVersionNewest);
    EXPECT_THROW(cut.read(cutIn), baseIOStream::exception);
    EXPECT_EQ(cut.getIndex(), 4);
    EXPECT_EQ(cut.getKind(), RoofLayer::kCovering);
}

TEST(RoofLayer, PlanesMarkTheirLayersFramedAndCopiesOwnTheirLayers)
{
    UnitSystemGuard units(false);
    Roof plane;
    EXPECT_TRUE(plane.hasUnframedLayer()) << "a new plane's four slots wait for framing";
    plane.getLayers().clear();
    EXPECT_FALSE(plane.hasUnframedLayer());
    for (int32_t kind = 0; kind < 4; ++kind) {
        plane.getLayers().emplace_back(&plane, kind, kind);
    }
    EXPECT_TRUE(plane.hasUnframedLayer());
    plane.markLayersFramed();
    EXPECT_FALSE(plane.hasUnframedLayer());
    // One unframed layer is enough to flag the whole plane.
    plane.getLayers()[2].resetPolygons();
    EXPECT_TRUE(plane.hasUnframedLayer()) << "a reset layer waits for framing again";

    const Roof copy(plane);
    ASSERT_EQ(copy.getLayers().size(), 4u);
    // Owners must point to the copy, or its structure layer would take its depth from the source
    // plane.
    for (const RoofLayer& layer : copy.getLayers()) {
        EXPECT_EQ(layer.getOwner(), &copy);
    }
    EXPECT_EQ(plane.getLayers()[0].getOwner(), &plane);
}
