// The terrain in plan files: today's layout comes back bit for bit, older
// layouts read as they were written, damaged or cut streams are refused,
// and the document's after-read pass ends the terrain's reading.
#include "HeightFloor.h"

#include <functional>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "terrain/TerrainContour.h"
#include "terrain/TerrainModifier.h"

namespace {

using namespace terrain_tests;

std::vector<uint8_t> terrainBytesOf(Terrain& terrain)
{
    memoryBufferIOStream out;
    terrain.write(out);
    return out.bytes();
}

// Reads the bytes at today's version, all of them.
void readWhole(const std::vector<uint8_t>& bytes, Terrain& terrain)
{
    memoryBufferIOStream in(bytes);
    in.setVersion(kVersionNewest);
    terrain.read(in);
    EXPECT_EQ(in.remaining(), 0u);
}

struct TerrainStream : HeightFloor {
    // A built terrain with its settings changed and a hand-made surface of
    // two triangles.
    void prepare()
    {
        addPoint(10, 10, 1.5);
        addPoint(90, 10, 5.5);
        addPoint(10, 90, 9.5);
        addPoint(90, 90, 13.5);
        terrain.setKernel(0);
        terrain.getProperties().contourInterval = 7.0;
        terrain.getProperties().skirtMaterial = 12;
        terrain.getProperties().terrainElevation = 0.5;
        build();
        // The hand-made surface below has no contour lines of its own.
        terrain.getContours().clearLines();
        terrain.setStageFlags(0x80000010);
        TerrainSurface& surface = terrain.getTerrainSurface();
        surface.clear();
        surface.start(TerrainSpace::TerrainBox{0, 100, 0, 100, 0, 20});
        for (const Location3& p : {Location3(0, 0, 1), Location3(100, 0, 2), Location3(0, 100, 3),
                                   Location3(100, 100, 4)}) {
            surface.addPoint(p);
        }
        surface.setBounds(TerrainSpace::TerrainBox{0, 100, 0, 100, 0, 20});
    }
};

TEST_F(TerrainStream, TodaysLayoutComesBackBitForBit)
{
    prepare();
    const std::vector<uint8_t> first = terrainBytesOf(terrain);
    Terrain back;
    readWhole(first, back);
    EXPECT_TRUE(back.isReading()) << "until the document's after-read pass";
    EXPECT_EQ(back.getStageFlags(), 0x80000010u);
    EXPECT_EQ(back.getProperties().contourInterval, 7.0);
    EXPECT_EQ(back.getProperties().skirtMaterial, 12);
    EXPECT_EQ(back.getProperties().radialBasisKernel, 0);
    EXPECT_EQ(back.getTerrainSurface().getPointTree().getCount(), 4);
    EXPECT_EQ(back.getEdges().size(), terrain.getEdges().size());
    for (const Location2 at : {Location2(40, 60), Location2(12, 88), Location2(70, 20)}) {
        EXPECT_EQ(back.getHeightAt(at), terrain.getHeightAt(at)) << at.x << ", " << at.y;
    }
    // Written again: the same bytes.
    EXPECT_EQ(terrainBytesOf(back), first);
}

TEST_F(TerrainStream, TheTerrainsPolylineKindIsAlwaysTheTerrainsOwn)
{
    EXPECT_EQ(Terrain().getPolyType(), Terrain::kTerrainPolyType);
    EXPECT_TRUE(Terrain().isClosed());
    polyLine square;
    for (const auto& [a, b] : {std::pair{Location2(0, 0), Location2(50, 0)}, {Location2(50, 0), Location2(50, 50)},
                               {Location2(50, 50), Location2(0, 50)}, {Location2(0, 50), Location2(0, 0)}}) {
        square.appendEdge(new Line(pvector(a, b)));
    }
    EXPECT_EQ(Terrain(square).getPolyType(), Terrain::kTerrainPolyType);
    EXPECT_EQ(Terrain(terrain).getPolyType(), Terrain::kTerrainPolyType);

    // A record holding another kind (as older files may) reads as a terrain's.
    prepare();
    terrain.setPolyType(0);
    Terrain back;
    readWhole(terrainBytesOf(terrain), back);
    EXPECT_EQ(back.getPolyType(), Terrain::kTerrainPolyType);
}

TEST_F(TerrainStream, ABuiltSurfaceComesBackTriangleForTriangle)
{
    addCornerPoints(1.5, 5.5, 9.5, 13.5);
    addPoint(47, 52, 20);
    build();
    const TerrainSurface& surface = terrain.getTerrainSurface();
    ASSERT_GT(surface.getTriangleCount(), 20);
    const std::vector<uint8_t> first = terrainBytesOf(terrain);
    Terrain back;
    readWhole(first, back);
    const TerrainSurface& read = back.getTerrainSurface();
    EXPECT_EQ(read.getTriangleCount(), surface.getTriangleCount());
    EXPECT_EQ(read.getPointTree().getCount(), surface.getPointTree().getCount());
    EXPECT_EQ(read.minPointHeight(), surface.minPointHeight());
    EXPECT_EQ(read.maxPointHeight(), surface.maxPointHeight());
    EXPECT_EQ(read.planArea(), surface.planArea());
    // Every triangle in the order written, with its corners and neighbours.
    std::vector<const TerrainTriangle*> written;
    std::vector<const TerrainTriangle*> readBack;
    TerrainSpace::TreeCursor<TerrainTriangle> a{surface.getTriangleTree().getRootSlot()};
    for (const TerrainTriangle* t = a.first(); t != nullptr; t = a.next()) {
        written.push_back(t);
    }
    TerrainSpace::TreeCursor<TerrainTriangle> b{read.getTriangleTree().getRootSlot()};
    for (const TerrainTriangle* t = b.first(); t != nullptr; t = b.next()) {
        readBack.push_back(t);
    }
    ASSERT_EQ(readBack.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(readBack[i]->vertices[k]->x, written[i]->vertices[k]->x);
            EXPECT_EQ(readBack[i]->vertices[k]->z, written[i]->vertices[k]->z);
            EXPECT_EQ(readBack[i]->neighbours[k] == nullptr, written[i]->neighbours[k] == nullptr);
        }
        EXPECT_EQ(readBack[i]->radius, written[i]->radius);
    }
    EXPECT_EQ(terrainBytesOf(back), first) << "written again: the same bytes";
}

TEST_F(TerrainStream, CutAndDamagedStreamsAreRefused)
{
    prepare();
    const std::vector<uint8_t> bytes = terrainBytesOf(terrain);
    const auto refusal = [](const std::vector<uint8_t>& data) {
        memoryBufferIOStream in(data);
        in.setVersion(kVersionNewest);
        Terrain back;
        try {
            back.read(in);
        } catch (const baseIOStream::exception& e) {
            EXPECT_STRNE(e.what(), "");
            return e.getCode();
        }
        return -1;
    };
    for (const size_t keep : {size_t(0), size_t(10), bytes.size() / 2, bytes.size() - 5, bytes.size() - 1}) {
        SCOPED_TRACE(keep);
        EXPECT_NE(refusal(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(keep))), -1);
    }
    // The last four bytes are the pad count, the four before the contour
    // lines' count.
    std::vector<uint8_t> negativePads = bytes;
    negativePads[bytes.size() - 1] = 0xFF;
    EXPECT_EQ(refusal(negativePads), baseIOStream::kBadData);
    std::vector<uint8_t> padsWithoutLength = bytes;
    padsWithoutLength[bytes.size() - 4] = 1;
    EXPECT_EQ(refusal(padsWithoutLength), baseIOStream::kBadData);
    std::vector<uint8_t> hugeContours = bytes;
    hugeContours[bytes.size() - 5] = 0x7F;
    EXPECT_EQ(refusal(hugeContours), baseIOStream::kBadData) << "a count checked against the bytes left";
}

// The terrain's own part in the layout of version 401: a surface of three
// points and one triangle, no flags, the settings of that time, a
// radial-basis block without points, no contour lines.
std::vector<uint8_t> ownPartOf401(int32_t triangles)
{
    memoryBufferIOStream out;
    const auto point = [&out](double x, double y, double z) {
        Location3(x, y, z).write(out);
        out.writeUInt8(0xEE);
    };
    out.writeUInt8(1); // perimeter
    out.writeInt32(0);
    out.writeInt32(0);
    point(0, 100, 0); // box
    point(100, 0, 9);
    out.writeUInt32(0);
    out.writeInt32(3);
    point(0, 0, 1);
    point(100, 0, 2);
    point(0, 100, 3);
    out.writeInt32(triangles);
    for (int32_t t = 0; t < triangles; ++t) {
        out.writeInt32(0);
        out.writeInt32(1);
        out.writeInt32(2);
        out.writeUInt16(0);
    }
    for (int32_t t = 0; t < triangles; ++t) {
        out.writeInt32(-1);
        out.writeInt32(-1);
        out.writeInt32(-1);
    }
    // Settings: mode, count as a double, size, kernel, items 6 to 15, cut,
    // elevation, reserve size, a spare word.
    out.writeInt16(1);
    out.writeDouble(2000.0);
    out.writeDouble(36.0);
    out.writeInt32(1);
    out.writeDouble(40);
    out.writeDouble(0.5);
    out.writeInt32(1);
    out.writeInt16(1);
    out.writeUInt8(1);
    out.writeDouble(12);
    out.writeDouble(0);
    out.writeDouble(1);
    out.writeDouble(12);
    out.writeInt16(0);
    out.writeUInt8(1);
    out.writeDouble(0);
    out.writeDouble(36);
    out.writeInt32(0);
    // Radial-basis block: the range, no weights, no points.
    out.writeDouble(0);
    out.writeDouble(0);
    out.writeInt32(0);
    out.writeInt32(0);
    out.writeInt32(0); // contour lines
    return out.bytes();
}

TEST_F(TerrainStream, AnOldTerrainWithASurfaceKeepsItsSurfaceStagesBuilt)
{
    // Before 402 the flags are not stored: a stored surface with triangles
    // answers for the surface, contour and shadow stages; the interpolators
    // of streams before 998 ask for their heights to be built again.
    struct Case {
        int32_t triangles;
        uint32_t flags;
    };
    for (const Case& c : {Case{1, 0xFFFFFFF1u}, Case{0, 0xFFFFFFFFu}}) {
        SCOPED_TRACE(c.triangles);
        Terrain back;
        back.setMaterialNumber(33);
        // A pad under a building before the read: files older than 807
        // store none, and the read keeps none.
        auto footprint = std::make_shared<polyLineS2>();
        footprint->setFromPoints({{20, 20}, {40, 20}, {40, 40}}, false, true);
        back.getBuildingFootprints().push_back(footprint);
        back.getProperties().autoElevation = false;
        back.getProperties().flattenPad = true;
        back.getModifiers().collect(false);
        ASSERT_EQ(back.getModifiers().getPads().size(), 1u);
        memoryBufferIOStream in(ownPartOf401(c.triangles));
        in.setVersion(401);
        back.readOwnPart(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(back.getStageFlags(), c.flags);
        EXPECT_EQ(back.getProperties().skirtMaterial, 33) << "before 466 the skirt is the terrain's material";
        EXPECT_FALSE(back.getProperties().autoElevation);
        EXPECT_TRUE(back.getModifiers().getPads().empty());
        EXPECT_TRUE(back.getModifiers().getActive().empty());
    }
}

TEST_F(TerrainStream, TheAfterReadPassEndsTheReadingOrDemotesStrayPerimeters)
{
    // The terrain read with the floor becomes the document's terrain.
    floor->addObject(&terrain);
    terrain.setReading(true);
    Terrain::convertDocumentTerrain(document, kVersionNewest);
    EXPECT_EQ(document.getGenInfo()->getTerrain(), &terrain);
    EXPECT_EQ(floor->getOwnTerrain(), &terrain);
    EXPECT_FALSE(terrain.isReading());
    floor->removeObject(&terrain);
    document.getGenInfo()->setTerrain(nullptr);

    struct Case {
        int32_t version;
        uint8_t kindAfter;
        int warnings;
    };
    for (const Case& c : {Case{1410, 0, 1}, Case{1411, 2, 0}}) {
        SCOPED_TRACE(c.version);
        auto* stray = new polyLineS2();
        stray->setFromPoints({{0, 0}, {10, 0}, {10, 10}}, false, true);
        stray->setPolyType(2);
        floor->getPicture().addObject(stray);
        auto* other = new polyLineS2();
        other->setFromPoints({{0, 0}, {10, 0}, {10, 10}}, false, true);
        other->setPolyType(3);
        floor->getPicture().addObject(other);
        testing_support::ReportWatch watch;
        Terrain::convertDocumentTerrain(document, c.version);
        EXPECT_EQ(stray->getPolyType(), c.kindAfter);
        EXPECT_EQ(other->getPolyType(), 3);
        EXPECT_EQ(watch.countCode(272032022), c.warnings);
    }
}

} // namespace
