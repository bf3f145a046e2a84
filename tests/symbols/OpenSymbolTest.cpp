// Opening symbols: their defaults in both unit systems, the stored form at
// the versions where it changed, damaged streams, the stretch of a
// coordinate and the material parts built from a window mesh.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "symbols/openSymbol.h"
#include "symbols/sym3DDxf.h"
#include "symbols/ZeroBytes.h"

using testing_support::ByteBuilder;

namespace {


// The opening's own part at a version: 32-bit lengths from 900 on.
struct StoredOpening {
    std::array<int32_t, 4> heights{480, 560, 480, 0};
    std::array<int32_t, 2> positions{100, 300};
    int16_t profileCount = 3;
    std::array<int32_t, 5> offsets{0, 200, 7, 7, 7};
    std::array<int32_t, 5> widths{200, 300, 9, 9, 9};
    uint8_t unitCount = 2;
    uint8_t doorMask = 2;
    int32_t doorHeight = 1280;

    std::vector<uint8_t> bytes(int32_t version) const
    {
        const bool wide = version >= 900;
        ByteBuilder b;
        b.zeros(emptySymbolBytesAt(version));
        auto length = [&](int32_t value) {
            if (wide) {
                b.i32(value);
            } else {
                b.i16(value);
            }
        };
        for (int32_t h : heights) {
            length(h);
        }
        for (int32_t p : positions) {
            length(p);
        }
        b.i16(profileCount);
        for (int32_t o : offsets) {
            length(o);
        }
        for (int32_t w : widths) {
            length(w);
        }
        b.u8(unitCount).u8(doorMask);
        length(doorHeight);
        return b.data;
    }
};

sym3DFace triangle(int32_t material, double y)
{
    sym3DFace face;
    face.vertCount = 3;
    face.mVertices[0] = Location3(0.0, y, 0.0);
    face.mVertices[1] = Location3(10.0, y, 0.0);
    face.mVertices[2] = Location3(0.0, y, 10.0);
    face.mMaterialIndex = material;
    face.mFaceFlags = 1;
    return face;
}

} // namespace

TEST(OpenSymbol, NewSymbolsHaveAFlatTopAndOneUnit)
{
    UnitSystemGuard imperial(false);
    openSymbol symbol(nullptr);
    EXPECT_EQ(symbol.which(), 115);
    const std::array<int32_t, 4> heights{640, 640, 0, 0};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(symbol.getProfileHeight(n), heights[size_t(n)]) << n;
    }
    EXPECT_EQ(symbol.getProfilePosition(0), 320);
    EXPECT_EQ(symbol.getProfilePosition(1), 320);
    EXPECT_EQ(symbol.getProfileCount(), 2);
    EXPECT_EQ(symbol.getUnitCount(), 1);
    EXPECT_EQ(symbol.getDoorUnitMask(), 0);
    EXPECT_EQ(symbol.getDoorHeight(), 1280);
    EXPECT_EQ(symbol.getUnitWidth(0), symbol.getDimensionSteps(0));
    EXPECT_EQ(symbol.getUnitWidth(5), 0);
    EXPECT_EQ(symbol.getUnitOffset(-1), 0);

    // Unset heights take the symbol's height; one unit its width.
    symbol.setDimension(2, 50.0);
    symbol.setDimension(0, 36.0);
    symbol.setProfileHeight(1, 0);
    symbol.normalizeProfile();
    EXPECT_EQ(symbol.getProfileHeight(0), 640);
    EXPECT_EQ(symbol.getProfileHeight(1), 800);
    EXPECT_EQ(symbol.getProfileHeight(2), 0) << "past the profile count";
    EXPECT_EQ(symbol.getUnitWidth(0), 576);
}

TEST(OpenSymbol, MetricCallersSeeMillimetresOfTheStoredSixteenths)
{
    UnitSystemGuard imperial(false);
    openSymbol symbol(nullptr);
    symbol.setProfileHeight(2, 16);
    {
        UnitSystemGuard metric(true);
        EXPECT_EQ(symbol.getProfileHeight(2), 25);
        symbol.setProfileHeight(3, 25);
    }
    EXPECT_EQ(symbol.getProfileHeight(3), 16);
}

TEST(OpenSymbol, StoredFormAtEveryLayout)
{
    UnitSystemGuard imperial(false);
    const StoredOpening stored;
    for (const int32_t version : {899, 900, int32_t(kVersionNewest)}) {
        memoryBufferIOStream in(stored.bytes(version));
        in.setVersion(version);
        openSymbol symbol(nullptr);
        symbol.read(in);
        EXPECT_EQ(in.remaining(), 0u) << version;
        EXPECT_EQ(symbol.getProfileHeight(1), 560) << version;
        EXPECT_EQ(symbol.getProfilePosition(1), 300) << version;
        EXPECT_EQ(symbol.getProfileCount(), 3) << version;
        EXPECT_EQ(symbol.getUnitCount(), 2) << version;
        EXPECT_EQ(symbol.getUnitOffset(1), 200) << version;
        EXPECT_EQ(symbol.getUnitWidth(1), 300) << version;
        for (int i = 2; i < 5; ++i) {
            EXPECT_EQ(symbol.getUnitOffset(i), 0) << "cleared past the count " << i;
            EXPECT_EQ(symbol.getUnitWidth(i), 0) << "cleared past the count " << i;
        }
        EXPECT_EQ(symbol.getDoorUnitMask(), 2) << version;
        EXPECT_EQ(symbol.getDoorHeight(), 1280) << version;
    }
    // Negative 16-bit values are sign-extended.
    StoredOpening negative;
    negative.offsets[1] = -200;
    memoryBufferIOStream in(negative.bytes(899));
    in.setVersion(899);
    openSymbol symbol(nullptr);
    symbol.read(in);
    EXPECT_EQ(symbol.getUnitOffset(1), -200);

    // Written and read back whole.
    openSymbol source(nullptr);
    source.setUnitCount(3);
    source.setUnit(2, 40, 96);
    source.setDoorUnitMask(4);
    source.setProfileHeight(3, 700);
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    source.writeObject(out);
    memoryBufferIOStream back(out.bytes());
    std::unique_ptr<openSymbol> read(readTypedObject<openSymbol>(back));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getUnitWidth(2), 96);
    EXPECT_EQ(read->getProfileHeight(3), 700);
    EXPECT_EQ(read->getDoorUnitMask(), 4);
    std::unique_ptr<baseSymbol> clone(read->clone(true, nullptr));
    auto* cloned = dynamic_cast<openSymbol*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getUnitOffset(2), 40);
}

TEST(OpenSymbol, DamagedCountsAndTruncatedStreamsAreRefused)
{
    UnitSystemGuard imperial(false);
    struct Case {
        int16_t profileCount;
        uint8_t unitCount;
    };
    for (const Case& c : {Case{5, 2}, Case{-1, 2}, Case{2, 6}, Case{2, 255}}) {
        StoredOpening stored;
        stored.profileCount = c.profileCount;
        stored.unitCount = c.unitCount;
        memoryBufferIOStream in(stored.bytes(kVersionNewest));
        in.setVersion(kVersionNewest);
        openSymbol symbol(nullptr);
        EXPECT_THROW(symbol.read(in), baseIOStream::exception) << c.profileCount << " " << int(c.unitCount);
        EXPECT_EQ(symbol.getProfileCount(), 2);
        EXPECT_EQ(symbol.getUnitCount(), 1);
    }
    const StoredOpening stored;
    const std::vector<uint8_t> bytes = stored.bytes(kVersionNewest);
    const size_t own = 4 * 4 + 2 * 4 + 2 + 10 * 4 + 2 + 4;
    for (size_t cut = bytes.size() - own; cut < bytes.size(); ++cut) {
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        in.setVersion(kVersionNewest);
        openSymbol symbol(nullptr);
        EXPECT_THROW(symbol.read(in), baseIOStream::exception) << cut;
        EXPECT_EQ(symbol.getProfileHeight(1), 640) << cut;
    }
}

TEST(OpenSymbol, ACoordinateFollowsTheStretchOfItsAxis)
{
    UnitSystemGuard imperial(false);
    baseSymbol symbol(nullptr);
    symbol.setScale(2, 1.5);
    std::array<double, 4> zones{};
    double factor = 1.0;
    EXPECT_DOUBLE_EQ(symbol.stretchCoordinate(10.0, 2, zones, factor), 15.0);

    symbol.setStretchCount(2, 2);
    symbol.setStretchNumber(2, 0, 160);
    symbol.setStretchNumber(2, 1, 320);
    zones = {0.0, 5.0, 10.0, 0.0};
    EXPECT_DOUBLE_EQ(symbol.stretchCoordinate(5.0, 2, zones, factor), 5.0);
    EXPECT_DOUBLE_EQ(symbol.stretchCoordinate(15.0, 2, zones, factor), 20.0);
    EXPECT_DOUBLE_EQ(symbol.stretchCoordinate(25.0, 2, zones, factor), 35.0);

    // Between the two positions of the two-position mode the zone grows by
    // the factor.
    symbol.setStretchCount(2, baseSymbol::kStretchBetweenTwo);
    zones = {2.0, 12.0, 0.0, 0.0};
    EXPECT_DOUBLE_EQ(symbol.stretchCoordinate(5.0, 2, zones, 0.5), 7.0);
    EXPECT_DOUBLE_EQ(symbol.stretchCoordinate(15.0, 2, zones, 0.5), 19.5);
    EXPECT_DOUBLE_EQ(symbol.stretchCoordinate(25.0, 2, zones, 0.5), 37.0);
}

TEST(OpenSymbol, WindowMeshMaterialsBecomeNamedParts)
{
    UnitSystemGuard imperial(false);
    {
        sym3DDxf mesh;
        mesh.mMaterialNames = {"4", "14", "1"};
        mesh.mFaces = {triangle(0, 0.0), triangle(1, 0.0), triangle(2, 0.0)};
        openSymbol symbol(nullptr);
        symbol.setMaterials({-1, -1, -1, -1});
        symbol.buildMaterialPartsFromMesh(nullptr, mesh);
        EXPECT_EQ(symbol.getPartNames(), (std::vector<std::string>{"Glass", "Trim (Exterior)"}));
        EXPECT_EQ(symbol.getMaterials(), (std::vector<int32_t>{-22, -25}));
        const sym3DDxf* built = symbol.getMesh3D();
        ASSERT_NE(built, nullptr);
        ASSERT_EQ(built->mFaces.size(), 3u);
        EXPECT_EQ(built->mFaces[0].mMaterialIndex, 0);
        EXPECT_EQ(built->mFaces[1].mMaterialIndex, 0);
        EXPECT_EQ(built->mFaces[2].mMaterialIndex, 1);
        EXPECT_EQ(mesh.mFaces[2].mMaterialIndex, 2) << "the mesh passed in stays as it was";
    }
    {
        // Two exterior-lites faces (index 4, named "5") get reversed twins.
        sym3DDxf mesh;
        mesh.mFaces = {triangle(4, 1.0), triangle(0, 0.0), triangle(4, 2.0)};
        openSymbol symbol(nullptr);
        symbol.setMaterials({-1, -1, -1, -1});
        symbol.buildMaterialPartsFromMesh(nullptr, mesh);
        const sym3DDxf* built = symbol.getMesh3D();
        ASSERT_NE(built, nullptr);
        ASSERT_EQ(built->mFaces.size(), 5u);
        EXPECT_EQ(built->mFaces[0].mFaceFlags & 1, 0) << "the source loses flag bit 0";
        for (const size_t twin : {size_t(3), size_t(4)}) {
            const sym3DFace& face = built->mFaces[twin];
            const double y = twin == 3 ? 1.1 : 2.1;
            for (uint16_t v = 0; v < face.vertCount; ++v) {
                EXPECT_DOUBLE_EQ(face.mVertices[v].y, y) << twin;
            }
            EXPECT_EQ(face.mVertices[0].z, 10.0) << "reversed " << twin;
            EXPECT_EQ(face.mVertices[2].x, 0.0) << "reversed " << twin;
        }
        EXPECT_EQ(symbol.getPartNames(), (std::vector<std::string>{"Lites (Exterior)", "Trim (Exterior)", "Lites (Interior)"}));
    }
}
