// The terrain's settings: defaults in both unit systems, every stored layout,
// the limits and the triangle count and size derived from the outline.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"
#include "terrain/TerrainProperties.h"

namespace {

using TerrainSpace::TerrainProperties;

TEST(TerrainProperties, DefaultsFollowTheUnitSystem)
{
    struct Case {
        bool metric;
        double interval;
        double labelHeight;
    };
    for (const Case& c : {Case{false, 12.0, 5.0}, Case{true, 30.0, 12.5}}) {
        SCOPED_TRACE(c.metric);
        UnitSystemGuard units{c.metric};
        const TerrainProperties p;
        EXPECT_EQ(p.triangleCount, 2000);
        EXPECT_EQ(p.surfaceTriangleSize, 36.0);
        EXPECT_EQ(p.triangleCountMode, 1);
        EXPECT_EQ(p.contourInterval, c.interval);
        EXPECT_EQ(p.skirtDepth, c.interval);
        EXPECT_EQ(p.contourLabelHeight, c.labelHeight);
        EXPECT_EQ(p.radialBasisKernel, 1);
        EXPECT_EQ(p.skirtMaterial, -32768);
        EXPECT_TRUE(p.autoElevation);
        EXPECT_TRUE(p.flattenPad);
        EXPECT_TRUE(p.cutBuildingFootprints);
    }
    EXPECT_DOUBLE_EQ(TerrainProperties::kTriangleAreaFactor, 4.618802153517006);
}

// A record with a value in every field that differs from its default.
TerrainProperties everyFieldSet()
{
    TerrainProperties p;
    p.triangleCountMode = 4;
    p.triangleCount = 1234;
    p.surfaceTriangleSize = 17.25;
    p.fastInterpolation = true;
    p.radialBasisKernel = 2;
    p.reserveLength = 41.5;
    p.reserveFactor = 0.75;
    p.contourLabelUnits = 0;
    p.contourSmoothingPasses = 3;
    p.labelSecondaryContours = false;
    p.contourInterval = 6.5;
    p.contourOffset = -2.25;
    p.primaryContourEvery = 4.0;
    p.contourLabelHeight = 9.5;
    p.skirtDepth = 20.0;
    p.skirtFollowsEdge = 1;
    p.skirtMaterial = 77;
    p.cutBuildingFootprints = false;
    p.terrainElevation = 3.125;
    p.autoElevation = false;
    p.flattenPad = false;
    p.reserveSize = 12.0;
    return p;
}

void expectSame(const TerrainProperties& a, const TerrainProperties& b)
{
    EXPECT_EQ(a.triangleCountMode, b.triangleCountMode);
    EXPECT_EQ(a.triangleCount, b.triangleCount);
    EXPECT_EQ(a.surfaceTriangleSize, b.surfaceTriangleSize);
    EXPECT_EQ(a.fastInterpolation, b.fastInterpolation);
    EXPECT_EQ(a.radialBasisKernel, b.radialBasisKernel);
    EXPECT_EQ(a.reserveLength, b.reserveLength);
    EXPECT_EQ(a.reserveFactor, b.reserveFactor);
    EXPECT_EQ(a.contourLabelUnits, b.contourLabelUnits);
    EXPECT_EQ(a.contourSmoothingPasses, b.contourSmoothingPasses);
    EXPECT_EQ(a.labelSecondaryContours, b.labelSecondaryContours);
    EXPECT_EQ(a.contourInterval, b.contourInterval);
    EXPECT_EQ(a.contourOffset, b.contourOffset);
    EXPECT_EQ(a.primaryContourEvery, b.primaryContourEvery);
    EXPECT_EQ(a.contourLabelHeight, b.contourLabelHeight);
    EXPECT_EQ(a.skirtDepth, b.skirtDepth);
    EXPECT_EQ(a.skirtFollowsEdge, b.skirtFollowsEdge);
    EXPECT_EQ(a.skirtMaterial, b.skirtMaterial);
    EXPECT_EQ(a.cutBuildingFootprints, b.cutBuildingFootprints);
    EXPECT_EQ(a.terrainElevation, b.terrainElevation);
    EXPECT_EQ(a.autoElevation, b.autoElevation);
    EXPECT_EQ(a.flattenPad, b.flattenPad);
    EXPECT_EQ(a.reserveSize, b.reserveSize);
}

TEST(TerrainProperties, TodaysLayoutComesBackFieldForFieldAndCopiesKeepEveryField)
{
    const TerrainProperties p = everyFieldSet();
    memoryBufferIOStream out;
    p.write(out);
    // 2+4+8+1+4+8+8+4+2+1+8+8+8+8+2+2+1+8+1+1+8+4 and the label height.
    EXPECT_EQ(out.bytes().size(), 101u + 8u);
    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    TerrainProperties back;
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    expectSame(back, p);
    TerrainProperties assigned;
    assigned = p;
    expectSame(assigned, p);
    expectSame(TerrainProperties(p), p);
}

// Writes the fields of an older layout by hand.
struct OldBytes {
    memoryBufferIOStream out;
    OldBytes& i16(int16_t v) { out.writeInt16(v); return *this; }
    OldBytes& i32(int32_t v) { out.writeInt32(v); return *this; }
    OldBytes& u8(uint8_t v) { out.writeUInt8(v); return *this; }
    OldBytes& d(double v) { out.writeDouble(v); return *this; }
    // Items 6 to 15 of the layout.
    OldBytes& middle()
    {
        return d(40).d(0.5).i32(1).i16(1).u8(1).d(24).d(0).d(2).d(12).i16(0);
    }
    TerrainProperties read(int32_t version)
    {
        memoryBufferIOStream in(out.bytes());
        in.setVersion(version);
        TerrainProperties p;
        p.read(in);
        EXPECT_EQ(in.remaining(), 0u) << version;
        return p;
    }
};

TEST(TerrainProperties, OlderLayoutsReadAsTheyWereWritten)
{
    // 333: the size alone, and the size decides the count.
    {
        OldBytes b;
        b.d(50).middle().u8(1).d(0).d(36).i32(0);
        const TerrainProperties p = b.read(333);
        EXPECT_EQ(p.triangleCountMode, 4);
        EXPECT_EQ(p.triangleCount, 2000);
        EXPECT_EQ(p.surfaceTriangleSize, 50.0);
        EXPECT_EQ(p.radialBasisKernel, 1) << "no kernel before 334";
        EXPECT_EQ(p.skirtMaterial, -32768) << "no skirt material before 466";
        EXPECT_FALSE(p.autoElevation);
        EXPECT_FALSE(p.flattenPad);
    }
    // 804 and 806: the count as a double; autoElevation from 805, flattenPad
    // from 807.
    struct Case {
        int32_t version;
        bool autoElevation;
    };
    for (const Case& c : {Case{804, false}, Case{806, true}}) {
        SCOPED_TRACE(c.version);
        OldBytes b;
        b.i16(2).d(3999.6).d(20).u8(1).i32(2).middle().i16(5).u8(0).d(7.5);
        if (c.version >= 805) {
            b.u8(1);
        }
        b.d(36).i32(0);
        const TerrainProperties p = b.read(c.version);
        EXPECT_EQ(p.triangleCount, 4000);
        EXPECT_TRUE(p.fastInterpolation);
        EXPECT_EQ(p.radialBasisKernel, 2);
        EXPECT_EQ(p.skirtMaterial, 5);
        EXPECT_EQ(p.terrainElevation, 7.5);
        EXPECT_EQ(p.autoElevation, c.autoElevation);
        EXPECT_FALSE(p.flattenPad);
    }
    // 1083: the whole layout without the label height, which keeps its default.
    {
        OldBytes b;
        b.i16(1).i32(1500).d(20).u8(0).i32(0).middle().i16(5).u8(1).d(0).u8(1).u8(1).d(36).i32(0);
        const TerrainProperties p = b.read(1083);
        EXPECT_EQ(p.triangleCount, 1500);
        EXPECT_TRUE(p.flattenPad);
        EXPECT_EQ(p.contourLabelHeight, TerrainProperties().contourLabelHeight);
    }
}

TEST(TerrainProperties, TheOldestLayoutGivesTheCountModeFromTheShare)
{
    struct Case {
        int32_t version;
        double share;
        double primaryEvery;
        int16_t mode;
        int32_t count;
        double primaryAfter;
        bool cut;
    };
    const Case cases[] = {
        {299, 1.0 / 2000, 3.0, 1, 2000, 3.0, false},
        {299, 1.0 / 2500, 3.0, 3, 2500, 3.0, false},
        {299, 1.0 / 1000, 3.0, 0, 1000, 3.0, false},
        {299, 1.0 / 4000, 3.0, 2, 4000, 3.0, false},
        {221, 1.0 / 2000, 3.0, 1, 2000, 3.0, true},
        // Before 212 the primary contours were a height: 60 at 24 apart is
        // every 2nd; 20 at 24 apart every one.
        {211, 1.0 / 2000, 60.0, 1, 2000, 2.0, true},
        {211, 1.0 / 2000, 20.0, 1, 2000, 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.count << " " << c.primaryEvery);
        OldBytes b;
        b.i16(0).i32(2).i32(0).u8(1).u8(0).d(c.share).d(24).d(1.5).d(4.5).d(c.primaryEvery).d(9).i16(1);
        b.i32(0).i32(0).i32(0);
        if (c.version >= 222) {
            b.u8(0);
        }
        const TerrainProperties p = b.read(c.version);
        EXPECT_EQ(p.triangleCountMode, c.mode);
        EXPECT_EQ(p.triangleCount, c.count);
        EXPECT_EQ(p.primaryContourEvery, c.primaryAfter);
        EXPECT_EQ(p.cutBuildingFootprints, c.cut);
        EXPECT_EQ(p.radialBasisKernel, 2);
        EXPECT_EQ(p.contourSmoothingPasses, 2) << "byte 1 is two passes";
        EXPECT_FALSE(p.labelSecondaryContours);
        EXPECT_EQ(p.contourOffset, 1.5);
        EXPECT_EQ(p.terrainElevation, 4.5);
        EXPECT_EQ(p.skirtDepth, 9.0);
        EXPECT_EQ(p.skirtFollowsEdge, 1);
        EXPECT_EQ(p.surfaceTriangleSize, 36.0);
        EXPECT_FALSE(p.autoElevation);
        EXPECT_FALSE(p.flattenPad);
    }
}

TEST(TerrainProperties, CutStreamsAreRefused)
{
    memoryBufferIOStream out;
    everyFieldSet().write(out);
    std::vector<uint8_t> bytes = out.bytes();
    for (const size_t keep : {size_t(0), size_t(1), size_t(50), bytes.size() - 1}) {
        SCOPED_TRACE(keep);
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(keep)));
        in.setVersion(kVersionNewest);
        TerrainProperties p;
        EXPECT_THROW(p.read(in), baseIOStream::exception);
    }
}

TEST(TerrainProperties, EachLimitFailsTheCheckWithAWarning)
{
    const std::vector<std::function<void(TerrainProperties&)>> breaks = {
        [](TerrainProperties& p) { p.surfaceTriangleSize = 0.0009; },
        [](TerrainProperties& p) { p.reserveLength = -1; },
        [](TerrainProperties& p) { p.reserveFactor = -0.1; },
        [](TerrainProperties& p) { p.contourInterval = 0.9; },
        [](TerrainProperties& p) { p.primaryContourEvery = 0.5; },
        [](TerrainProperties& p) { p.reserveSize = -2; },
        [](TerrainProperties& p) { p.triangleCount = 0; },
    };
    {
        testing_support::ReportWatch watch;
        EXPECT_TRUE(TerrainProperties().isValid());
        TerrainProperties edge;
        edge.surfaceTriangleSize = 0.001;
        edge.contourInterval = 1.0;
        EXPECT_TRUE(edge.isValid()) << "the limits themselves pass";
        EXPECT_TRUE(watch.added().empty());
    }
    for (size_t i = 0; i < breaks.size(); ++i) {
        SCOPED_TRACE(i);
        testing_support::ReportWatch watch;
        TerrainProperties p;
        breaks[i](p);
        EXPECT_FALSE(p.isValid());
        EXPECT_EQ(watch.countCode(272032020), 1);
    }
}

TEST(TerrainProperties, TheCountAndTheSizeFollowFromTheOutlinesArea)
{
    polyLineS square;
    square.setFromPoints({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, false, true);
    // Counter-clockwise (the plan's signed area counts clockwise positive).
    ASSERT_LT(square.getSignedArea(), 0.0);
    const double f = TerrainProperties::kTriangleAreaFactor;
    EXPECT_EQ(TerrainProperties::triangleCountForSize(square, 50.0), int32_t(std::lround(1e6 * f / 2500.0)));
    EXPECT_NEAR(TerrainProperties::triangleSizeForCount(square, 2000), std::sqrt(1e6 * f / 2000.0), 1e-9);
    EXPECT_EQ(TerrainProperties::triangleCountForSize(square, 1e5), 1) << "at least one";
    EXPECT_EQ(TerrainProperties::triangleCountForSize(square, 0.0), 2000);
    EXPECT_EQ(TerrainProperties::triangleSizeForCount(square, 0), 36.0);
    polyLineS unit;
    unit.setFromPoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false, true);
    EXPECT_EQ(TerrainProperties::triangleSizeForCount(unit, INT_MAX), 0.001) << "at least 0.001";
    {
        testing_support::ReportWatch watch;
        EXPECT_EQ(TerrainProperties::triangleCountForSize(square, 1e-5), INT_MAX) << "clamped to the largest int";
    }
    // Clockwise: no positive area.
    polyLineS clockwise;
    clockwise.setFromPoints({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}}, false, true);
    EXPECT_EQ(TerrainProperties::triangleCountForSize(clockwise, 50.0), 2000);
    EXPECT_EQ(TerrainProperties::triangleSizeForCount(clockwise, 500), 36.0);

    TerrainProperties bySize;
    bySize.triangleCountMode = TerrainProperties::kSizeDecides;
    bySize.surfaceTriangleSize = 50.0;
    bySize.updateTriangleSettings(square);
    EXPECT_EQ(bySize.triangleCount, TerrainProperties::triangleCountForSize(square, 50.0));
    EXPECT_EQ(bySize.surfaceTriangleSize, 50.0);
    TerrainProperties byCount;
    byCount.updateTriangleSettings(square);
    EXPECT_EQ(byCount.triangleCount, 2000);
    EXPECT_NEAR(byCount.surfaceTriangleSize, std::sqrt(1e6 * f / 2000.0), 1e-9);
}

} // namespace
