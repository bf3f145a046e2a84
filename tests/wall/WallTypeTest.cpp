// Wall types: their lookups, limit, symmetry, equality and the lines away
// from the main layer.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "document/baseIOStream.h"
#include "document/Document.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "foundation/Units.h"

namespace {

// A type with lines at the offsets, each with its own material.
WallType typeWithLines(const std::vector<double>& offsets, int main, const std::vector<int16_t>& materials = {})
{
    WallType type("Test");
    type.clearLines();
    for (size_t i = 0; i < offsets.size(); ++i) {
        WallTypeLayer line;
        line.wloOffset = offsets[i];
        line.wloMaterialID = i < materials.size() ? materials[i] : static_cast<int16_t>(i + 1);
        type.addLine(line);
    }
    type.setMain(main);
    return type;
}

TEST(WallTypes, ANewTypeIsTheAdjustableThicknessWall)
{
    UnitSystemGuard units(false);
    WallType type;
    EXPECT_EQ(type.getName(), " Adjustable Thickness Wall");
    ASSERT_EQ(type.getLineCount(), 2);
    EXPECT_DOUBLE_EQ(type.getOffset(0), 0.0);
    EXPECT_DOUBLE_EQ(type.getOffset(1), 4.0);
    EXPECT_DOUBLE_EQ(type.getThickness(), 4.0);
    EXPECT_EQ(type.getRealLayerCount(), 1);
    EXPECT_EQ(type.getMain(), 0);
    EXPECT_TRUE(type.isSymmetric());
}

TEST(WallTypes, ATwelfthLineIsRefused)
{
    WallType type = typeWithLines({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0);
    WallTypeLayer line;
    line.wloOffset = 10;
    EXPECT_TRUE(type.addLayer(line));
    EXPECT_EQ(type.getLineCount(), 11);
    testing_support::ReportWatch watch(true);
    line.wloOffset = 11;
    EXPECT_FALSE(type.addLayer(line));
    EXPECT_EQ(type.getLineCount(), 11);
    EXPECT_GE(watch.count("314007835"), 1);
}

TEST(WallTypes, TheLastLineAnswersForTheLayerBeforeIt)
{
    WallType type = typeWithLines({0, 1, 5}, 1, {20, 21, 22});
    EXPECT_EQ(type.getLayerMaterial(2), 21);
    EXPECT_EQ(type.getLayerMaterial(0), 20);
    EXPECT_DOUBLE_EQ(type.getLayerThickness(1), 4.0);
    EXPECT_DOUBLE_EQ(type.getLayerThickness(2), 0.0);
    EXPECT_DOUBLE_EQ(type.getMainLayerThickness(), 4.0);
    EXPECT_EQ(type.getLayerMaterial(7), static_cast<int16_t>(0x8000));
}

TEST(WallTypes, SymmetryAsksForAMiddleMainLayerWithMatchingNeighbours)
{
    struct Case {
        std::vector<double> offsets;
        int main;
        std::vector<int16_t> materials;
        bool symmetric;
    };
    const std::vector<Case> cases = {
        {{0, 1, 5, 6}, 1, {3, 9, 3, 0}, true},   // 1 | 4 | 1, same outer materials
        {{0, 1, 5, 7}, 1, {3, 9, 3, 0}, false},  // outer thicknesses differ
        {{0, 1, 5, 6}, 1, {3, 9, 4, 0}, false},  // outer materials differ
        {{0, 1, 5, 6}, 0, {3, 9, 3, 0}, false},  // the main layer is not in the middle
        {{0, 1, 5}, 1, {3, 9, 3}, false},        // an odd count
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(typeWithLines(c.offsets, c.main, c.materials).isSymmetric(), c.symmetric) << i;
    }
}

TEST(WallTypes, AMirroredIndexTakesTheLayerOnTheOtherSide)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    genPlanInfo& info = *document.getGenInfo();
    info.clearWallTypes();
    info.addWallType(std::make_shared<WallType>());
    info.addWallType(std::make_shared<WallType>());
    info.addWallType(std::make_shared<WallType>(typeWithLines({0, 1, 2, 6, 7, 8}, 2)));
    const WallType& type = *info.getWallType(2);
    // Index -2, side 1, one step: toward side 0 of the type.
    EXPECT_EQ(document.getLayerFromMain(-2, 1, 1), &type.getLine(1));
    EXPECT_EQ(document.getLayerFromMain(2, 1, 1), &type.getLine(3));
    // Limited to the first and the last real layer.
    EXPECT_EQ(document.getLayerFromMain(2, 0, 9), &type.getLine(0));
    EXPECT_EQ(document.getLayerFromMain(2, 1, 9), &type.getLine(4));
    EXPECT_EQ(document.getLayerFromMain(0, 1, 1), nullptr);
    EXPECT_TRUE(document.hasThickMainLayer(2));
}

TEST(WallTypes, TypesOfVersion1104AndOlderDrawWithTheirLayersPens)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    for (const auto& [version, byLayer] : {std::pair{1104, true}, std::pair{1105, false}}) {
        WallType type = typeWithLines({0, 4}, 0, {static_cast<int16_t>(0x8000), 0});
        type.getLine(0).wloLineStyle = 3;
        type.getLine(0).wloLineWeight = 2;
        type.getLine(0).wloColor.setByLayer(false);
        type.fixForVersion(version, *document.getGenInfo());
        EXPECT_EQ(type.getLine(0).wloColor.isByLayer(), byLayer) << version;
        EXPECT_EQ(type.getLine(0).wloLineStyle, byLayer ? -1 : 3) << version;
        EXPECT_EQ(type.getLine(0).wloLineWeight, byLayer ? -1 : 2) << version;
    }
}

TEST(WallTypes, EqualityComparesLinesSettingsAndName)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    const genPlanInfo& info = *document.getGenInfo();
    const WallType a = typeWithLines({0, 1, 5}, 1);
    WallType b = a;
    EXPECT_TRUE(a.equalsWithName(b, info, info));
    b.setName("Other");
    EXPECT_FALSE(a.equalsWithName(b, info, info));
    EXPECT_TRUE(a.equals(b, info, info));
    b.setTypeSetting1(1);
    EXPECT_FALSE(a.equals(b, info, info));
    EXPECT_TRUE(a.layersEqual(b, info, info));
    b.setOffset(2, 6.0);
    EXPECT_FALSE(a.layersEqual(b, info, info));
}

TEST(WallTypes, ANewTypesLinesTakeTheDefaultColourNotTheLayers)
{
    const WallType type;
    for (int32_t i = 0; i < type.getLineCount(); ++i) {
        EXPECT_FALSE(type.getLine(i).wloColor.isByLayer()) << "line " << i;
        EXPECT_EQ(type.getLine(i).wloColor.colour, rgbColor()) << "line " << i;
    }
    EXPECT_FALSE(WallTypeLayer().wloColor.isByLayer());
}

// A line record as files of the version store it from 1265 on: the offset,
// material, style and weight, the line colour, the first flag and the fill
// record.
std::vector<uint8_t> lineRecord(int32_t version, double offset, int16_t halfSteps)
{
    testing_support::ByteBuilder b;
    if (version >= 1317) {
        b.f64(offset);
    } else {
        b.i16(halfSteps);
    }
    b.i16(7).i16(2).i16(3);     // material, line style, line weight
    b.u8(0).u8(10).u8(20).u8(30); // line colour, not by layer
    b.u8(0x11);                  // first flag
    b.i16(4).i16(45).i16(1).u8(1).u8(0).u8(0).u8(0).u8(0).i16(1); // fill
    return b.get();
}

TEST(WallTypes, OldLineRecordsCountTheirOffsetInHalfSteps)
{
    struct Case {
        bool metric;
        int32_t version;
        int16_t halfSteps;
        double offset;
    };
    // Up to 1316 an int16 of half steps (1/32 in, 0.05 cm); a double after.
    for (const Case c : {Case{false, 1316, 64, 2.0}, Case{false, 1300, -16, -0.5}, Case{true, 1316, 64, 3.2},
                         Case{false, 1317, 0, 2.75}}) {
        UnitSystemGuard units(c.metric);
        std::vector<uint8_t> bytes = lineRecord(c.version, c.offset, c.halfSteps);
        Dyn_BuffIOStream in(bytes, c.version, baseIOStream::kAccessRead);
        WallTypeLayer line;
        line.read(in);
        EXPECT_DOUBLE_EQ(line.wloOffset, c.offset) << c.version << (c.metric ? " metric" : "");
        EXPECT_EQ(line.wloMaterialID, 7);
        EXPECT_EQ(line.wloFlag1, 0x11);
        EXPECT_EQ(line.wloFill.getPattern(), 1);
        EXPECT_EQ(in.remaining(), 0u) << c.version;
    }
}

} // namespace
