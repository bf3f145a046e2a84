// The stored interpolators: a built terrain's heights come back from its
// stream without solving, every older layout reads as it was written, and
// damaged or cut streams are refused with a stream error.
#include "HeightFloor.h"

#include <functional>

#include "document/baseIOStream.h"

namespace {

using namespace terrain_tests;
using TerrainSpace::BreakRegion;
using TerrainSpace::NonlinearInterpolator;
using TerrainSpace::SurfaceInterpolator;

// Equal point for point, bit for bit.
bool samePoints(const std::vector<Location3>& a, const std::vector<Location3>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) {
            return false;
        }
    }
    return true;
}

// The stream keeps its default version here. OldBlock chooses a layout by its own version field,
// not by the stream's.
std::vector<uint8_t> written(const std::function<void(baseIOStream&)>& write)
{
    memoryBufferIOStream out;
    write(out);
    return out.bytes();
}

// Reads the bytes as a stream of the version; the whole stream is used.
void readAll(const std::vector<uint8_t>& bytes, int32_t version, const std::function<void(baseIOStream&)>& read)
{
    memoryBufferIOStream in(bytes);
    // The readers branch on the stream's version, so it has to be set before the first read.
    in.setVersion(version);
    read(in);
    // A layout misread by a few bytes can still give plausible values; bytes left over reveal it.
    EXPECT_EQ(in.remaining(), 0u) << "version " << version;
}

// Gives the code of the stream error, or -1 when the read succeeds. Bytes left over are not
// checked here, and an exception of another type passes through and fails the test.
int streamErrorOf(const std::vector<uint8_t>& bytes, int32_t version,
                  const std::function<void(baseIOStream&)>& read)
{
    memoryBufferIOStream in(bytes);
    in.setVersion(version);
    try {
        read(in);
    } catch (const baseIOStream::exception& e) {
        EXPECT_STRNE(e.what(), "") << "the refusal says why";
        return e.getCode();
    }
    return -1;
}

// Stored blocks of older layouts, written by hand.
struct OldBlock {
    // The version decides which parts the methods below write. It has to equal the version the
    // bytes are later read with, or reader and writer disagree about the layout.
    int32_t version = kVersionNewest;
    baseIOStream& out;

    // Writes the closed byte, the tag 7, the vertex count, the vertices and, in newer layouts, a
    // hole count of 0.
    void polygon(std::vector<Location3> vertices, bool closed = true)
    {
        out.writeUInt8(closed ? 1 : 0);
        out.writeInt32(7);
        out.writeInt32(int32_t(vertices.size()));
        for (const Location3& v : vertices) {
            v.write(out);
            // Older layouts have one more byte after each vertex. It is not zero, so a reader that
            // takes it for data gets visibly wrong values.
            if (version < kVersionTerrainPointUnpadded) {
                out.writeUInt8(0xEE);
            }
        }
        if (version >= kVersionTerrainPolygonHoles) {
            out.writeInt32(0);
        }
    }
    void square(double z) { polygon({{0, 0, z}, {40, 0, z}, {40, 40, z}, {0, 40, z}}); }
    // The parts of a radial-basis block up to its break regions.
    void head(double minimum, double maximum, int32_t elevationRegions = 0)
    {
        if (version >= kVersionInterpolatorRange) {
            out.writeDouble(minimum);
            out.writeDouble(maximum);
        }
        // Versions before the regions ignore the argument: no count is written, whatever the
        // caller asks for.
        if (version >= kVersionInterpolatorRegions) {
            out.writeInt32(elevationRegions);
            for (int32_t i = 0; i < elevationRegions; ++i) {
                square(4.0);
            }
        }
        // Just the versions of this span hold a second polygon list. Its square lies at 99 and the
        // real regions at 4, so a reader that mixes up the lists shows it in the height.
        if (version >= kVersionDroppedPolygonListFirst && version <= kVersionDroppedPolygonListLast) {
            out.writeInt32(1);
            square(99.0);
        }
    }
    // The weights are written as given, without the unused slot 0 that the interpolator keeps in
    // memory.
    void tail(const std::vector<double>& weights, const std::vector<Location3>& points)
    {
        out.writeInt32(int32_t(weights.size()));
        for (double w : weights) {
            out.writeDouble(w);
        }
        out.writeInt32(int32_t(points.size()));
        for (const Location3& p : points) {
            p.write(out);
        }
    }
    // A block without break regions.
    void plain(const std::vector<Location3>& points)
    {
        head(1.0, 3.0);
        // Three layouts: a list of regions with its count, before that a single outline with a
        // presence byte, and before that nothing. In the middle one the outline is there even when
        // the byte says that no region follows.
        if (version >= kVersionBreakRegionList) {
            out.writeInt32(0);
        } else if (version >= kVersionBreakRegion) {
            polygon({{0, 0, 0}, {1, 1, 0}}, false);
            out.writeUInt8(0);
        }
        tail({}, points);
    }
    // A block whose one region nests a chain of regions depth deep on its
    // side 0.
    void nested(int depth)
    {
        // The recursion ends in a block with one point. Depth 2 is thus a block whose side 0 holds
        // a block whose side 0 holds that plain one.
        if (depth == 0) {
            plain({{5, 5, 1}});
            return;
        }
        head(1.0, 3.0);
        out.writeInt32(1);
        polygon({{0, 20, 0}, {40, 20, 0}}, false);
        // The width is written without a look at the version, so this method suits only layouts
        // that store one.
        out.writeDouble(30.0);
        nested(depth - 1);
        plain({{5, 30, 2}});
        // The block's own weights and points come after its regions, here both empty.
        tail({}, {});
    }
};

// The heights 1 to 3 match the range 1.0 to 3.0 that plain() writes.
const std::vector<Location3> kThreePoints = {{10, 10, 1}, {30, 10, 2}, {20, 30, 3}};

// Adds a second terrain with the same outline that is joined to no plan. It has no samples of its
// own, so the heights it gives come from the stream.
struct StoredHeights : HeightFloor {
    StoredHeights()
    {
        copy.setFromPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, true);
        copy.getProperties().surfaceTriangleSize = 30.0;
        // Cleared after the outline is set, so that a rebuild mark found later comes from reading.
        copy.setStageFlags(0);
    }
    MasterInterpolator& readBack(const std::vector<uint8_t>& bytes, int32_t version = kVersionNewest)
    {
        readAll(bytes, version, [&](baseIOStream& in) { copy.getMasterInterpolator().read(in); });
        return copy.getMasterInterpolator();
    }
    // A radial-basis block of the version read into the copy's interpolator.
    V7Interpolator& readV7(int32_t version, const std::function<void(OldBlock&)>& write)
    {
        // Several blocks are read in one test, and a mark left by an earlier one would hide what
        // this one does.
        copy.setStageFlags(0);
        const std::vector<uint8_t> bytes = written([&](baseIOStream& out) {
            OldBlock block{version, out};
            write(block);
        });
        V7Interpolator& radial = copy.getMasterInterpolator().getRadialBasis();
        readAll(bytes, version, [&](baseIOStream& in) { radial.read(in); });
        // Each call returns the same interpolator, so a reference from an earlier call shows the
        // newest block. Check one block before reading the next.
        return radial;
    }
    bool rebuildMarked() const { return (copy.getStageFlags() & Terrain::kInterpolationWaits) != 0; }

    Terrain copy;
};

TEST_F(StoredHeights, ABuiltTerrainsHeightsComeBackBitForBitWithoutSolving)
{
    PointMaker maker;
    for (int i = 0; i < 40; ++i) {
        const double x = maker.next(0, 100);
        const double y = maker.next(0, 100);
        // The height jumps at x = 50: the left side reaches at most 10, at y = 100, and the right
        // side starts at 10.5. The break added below runs along this jump.
        addPoint(x, y, x < 50 ? 0.1 * y : 8 + 0.05 * x);
    }
    // The width differs from the 120 that layouts without a width read as, so a lost width would
    // be noticed.
    addBreak({{50, 0}, {50, 100}})->setWidth(25);
    auto* region = new ElevationLine(1);
    region->setFromPoints({{70, 70}, {90, 70}, {90, 90}, {70, 90}}, false, true);
    region->setElevation(6.5);
    floor->addObject(region);
    terrain.setKernel(1);
    build();
    ASSERT_EQ(radial().getRegions().size(), 1u);
    ASSERT_EQ(radial().getElevationRegions().size(), 1u);

    const std::vector<uint8_t> bytes =
        written([&](baseIOStream& out) { terrain.getMasterInterpolator().write(out); });
    // The stored weights were solved for kernel 1 and give the built heights only when evaluated
    // with the same one.
    copy.setKernel(1);
    MasterInterpolator& back = readBack(bytes);
    V7Interpolator& stored = back.getRadialBasis();
    // Slot 0 is unused, then come n point weights and three for the plane.
    EXPECT_EQ(stored.getWeights().size(), size_t(stored.getPointCount()) + 4) << "m = n + 3";
    EXPECT_TRUE(samePoints(treeOrder(stored), treeOrder(radial()))) << "points in tree order";
    EXPECT_EQ(stored.getWeights(), radial().getWeights());
    ASSERT_EQ(stored.getRegions().size(), 1u);
    EXPECT_EQ(stored.getRegions()[0].width, 25.0);
    EXPECT_FALSE(rebuildMarked());
    // The positions lie on both sides of the break, close to it at 49 and 51, and (80, 80) falls
    // into the elevation region.
    for (double x : {3.0, 27.5, 49.0, 51.0, 66.0, 80.0, 97.0}) {
        for (double y : {2.0, 45.0, 80.0}) {
            Location3 built(x, y, 0);
            Location3 read(x, y, 0);
            terrain.getMasterInterpolator().getHeight(built, true);
            back.getHeight(read, true);
            // Compared without a tolerance: the stored doubles and the same arithmetic have to
            // give the same result.
            EXPECT_EQ(read.z, built.z) << x << ", " << y;
        }
    }
    Location3 inRegion(80, 80, 0);
    // Inside the region its own elevation wins over what the points would give.
    EXPECT_EQ(back.getHeight(inRegion, true), 6.5);
    // Written again, the bytes are the same.
    EXPECT_EQ(written([&](baseIOStream& out) { back.write(out); }), bytes);
}

TEST_F(StoredHeights, OlderInterpolatorPartsReadAsTheyWereWritten)
{
    {
        SCOPED_TRACE("365: no height range; before 404 the points are dropped");
        V7Interpolator& radial = readV7(365, [](OldBlock& b) { b.plain(kThreePoints); });
        // Without a stored range the interpolator keeps 0 to 1, although the block's points reach
        // 3.
        EXPECT_EQ(radial.getMinimumHeight(), 0.0);
        EXPECT_EQ(radial.getMaximumHeight(), 1.0);
        EXPECT_EQ(radial.getPointCount(), 0);
        // The points were dropped, so the heights have to be built again from the plan.
        EXPECT_TRUE(rebuildMarked());
    }
    {
        SCOPED_TRACE("403: the range, points still dropped");
        V7Interpolator& radial = readV7(403, [](OldBlock& b) { b.plain(kThreePoints); });
        EXPECT_EQ(radial.getMaximumHeight(), 3.0);
        EXPECT_EQ(radial.getPointCount(), 0);
        EXPECT_TRUE(rebuildMarked());
    }
    {
        SCOPED_TRACE("997: points kept, no elevation regions, rebuild marked");
        V7Interpolator& radial = readV7(997, [](OldBlock& b) { b.plain(kThreePoints); });
        EXPECT_EQ(radial.getPointCount(), 3);
        // The points are usable, but such a block cannot say which elevation regions there were,
        // hence the mark.
        EXPECT_TRUE(rebuildMarked());
    }
    {
        SCOPED_TRACE("998: elevation regions, nothing to rebuild");
        // These versions have no break regions at all, so the tail follows the head directly.
        V7Interpolator& radial = readV7(998, [](OldBlock& b) {
            b.head(1.0, 3.0, 1);
            b.tail({}, kThreePoints);
        });
        EXPECT_EQ(radial.getElevationRegions().size(), 1u);
        EXPECT_FALSE(rebuildMarked());
    }
    for (int32_t version : {1025, 1026}) {
        SCOPED_TRACE(testing::Message() << version << ": a second polygon list, read and dropped");
        V7Interpolator& radial = readV7(version, [](OldBlock& b) {
            b.head(1.0, 3.0, 1);
            b.tail({}, kThreePoints);
        });
        ASSERT_EQ(radial.getElevationRegions().size(), 1u);
        // 4 is the height of the real region; 99 would mean that the dropped list was taken
        // instead.
        EXPECT_EQ(radial.getElevationRegions()[0].getVertex(0).z, 4.0);
        EXPECT_EQ(radial.getPointCount(), 3);
    }
}

TEST_F(StoredHeights, BreakRegionsOfEveryLayout)
{
    // Each child is a complete block in the layout of the same version, with two points and its
    // own empty region part.
    const auto child = [](OldBlock& b, double z) { b.plain({{5, 5, z}, {6, 30, z + 1}}); };
    for (uint8_t present : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(testing::Message() << "1050, presence byte " << int(present));
        V7Interpolator& radial = readV7(1050, [&](OldBlock& b) {
            b.head(1.0, 3.0);
            b.polygon({{0, 20, 0}, {40, 20, 0}}, false);
            b.out.writeUInt8(present);
            if (present != 0) {
                child(b, 1.0);
                child(b, 2.0);
            }
            b.tail({}, kThreePoints);
        });
        ASSERT_EQ(radial.getRegions().size(), size_t(present));
        if (present != 0) {
            const BreakRegion& region = radial.getRegions()[0];
            // This layout stores no width, and the region then reads as 120.
            EXPECT_EQ(region.width, 120.0);
            EXPECT_EQ(region.outline.size(), 2);
            EXPECT_EQ(region.children[0]->getPointCount(), 2);
            // The maximum is the range stored in the child's own head.
            EXPECT_EQ(region.children[1]->getMaximumHeight(), 3.0);
        }
        EXPECT_EQ(radial.getPointCount(), 3);
    }
    for (int32_t version : {1090, 1091}) {
        SCOPED_TRACE(version);
        V7Interpolator& radial = readV7(version, [&](OldBlock& b) {
            b.head(1.0, 3.0);
            b.out.writeInt32(2);
            // The outline lies at y equal to the width, so the two regions differ even in version
            // 1090, which writes no width.
            for (double width : {37.5, 12.0}) {
                b.polygon({{0, width, 0}, {40, width, 0}}, false);
                if (version >= kVersionBreakRegionWidth) {
                    b.out.writeDouble(width);
                }
                child(b, 1.0);
                child(b, 2.0);
            }
            b.tail({}, kThreePoints);
        });
        ASSERT_EQ(radial.getRegions().size(), 2u);
        // 1090 has the list but no widths, so both regions read as 120; from 1091 on the stored
        // values count.
        EXPECT_EQ(radial.getRegions()[0].width, version == 1090 ? 120.0 : 37.5);
        EXPECT_EQ(radial.getRegions()[1].width, version == 1090 ? 120.0 : 12.0);
        EXPECT_EQ(radial.getRegions()[1].children[1]->getPointCount(), 2);
    }
}

TEST_F(StoredHeights, WeightsThatDoNotFitThePointsAreDropped)
{
    // Three points need six weights: one each and three for the plane.
    const std::vector<double> six = {0.5, -0.25, 0.125, 1, 2, 3};
    V7Interpolator& solved = readV7(kVersionNewest, [&](OldBlock& b) {
        b.head(1.0, 3.0);
        b.out.writeInt32(0);
        b.tail(six, kThreePoints);
    });
    // Six stored weights become seven in memory because slot 0 is added, so the first stored one
    // stands at index 1.
    ASSERT_EQ(solved.getWeights().size(), 7u);
    EXPECT_EQ(solved.getWeights()[1], 0.5);
    EXPECT_FALSE(rebuildMarked());

    V7Interpolator& unsolved = readV7(kVersionNewest, [&](OldBlock& b) {
        b.head(1.0, 3.0);
        b.out.writeInt32(0);
        // Five weights cannot belong to three points. They are dropped whole, and the mark asks
        // for a new solution.
        b.tail({0.5, -0.25, 0.125, 1, 2}, kThreePoints);
    });
    EXPECT_TRUE(unsolved.getWeights().empty());
    EXPECT_TRUE(rebuildMarked());

    readV7(kVersionNewest, [&](OldBlock& b) { b.plain(kThreePoints); });
    EXPECT_FALSE(rebuildMarked()) << "no weights at all is a block stored unsolved";
}

TEST_F(StoredHeights, TheMasterBlockOfOlderAndNewerFiles)
{
    // Before 669 the master block is nothing but the radial-basis block, and the current
    // interpolator then reads as 0.
    const std::vector<uint8_t> old = written([](baseIOStream& out) { OldBlock{668, out}.plain(kThreePoints); });
    MasterInterpolator& master = readBack(old, 668);
    EXPECT_EQ(master.getCurrent(), 0);
    EXPECT_EQ(master.getRadialBasis().getPointCount(), 3);

    // The surface block and the current interpolator follow from 669 on.
    SurfaceInterpolator surface(&copy);
    // The surface is started before the points go in.
    surface.getSurface().start({0, 100, 0, 100, 0, 0});
    for (const Location3& p : kThreePoints) {
        surface.getSurface().addPoint(p);
    }
    const std::vector<uint8_t> newer = written([&](baseIOStream& out) {
        // The radial block is empty, so the height checked below can only come from the surface.
        OldBlock{kVersionNewest, out}.plain({});
        surface.write(out);
        out.writeInt32(1);
    });
    EXPECT_EQ(readBack(newer).getCurrent(), 1);
    // readBack works on the one copy, so master, taken from the first read, shows the newer block
    // now.
    EXPECT_EQ(master.getSurfaceInterpolator().getPointCount(), 3);
    Location3 at(29, 11, 0);
    // (29, 11) is about 1.4 from the point (30, 10), whose height is 2; the other two are much
    // farther away.
    EXPECT_EQ(master.getHeight(at, true), 2.0) << "the nearest stored surface point";

    std::vector<uint8_t> wrongCurrent = newer;
    // The current interpolator is the last four bytes. The change turns it into a value other than
    // 0 and 1, which has to be refused.
    wrongCurrent[wrongCurrent.size() - 4] = 2;
    EXPECT_EQ(streamErrorOf(wrongCurrent, kVersionNewest,
                            [&](baseIOStream& in) { copy.getMasterInterpolator().read(in); }),
              baseIOStream::kBadData);
}

TEST_F(StoredHeights, DamagedAndCutStreamsAreRefused)
{
    const auto readRadial = [&](baseIOStream& in) { copy.getMasterInterpolator().getRadialBasis().read(in); };
    // Tests both sides of the limit: the greatest depth still reads, one more is refused. The
    // limit bounds the recursion that a stream can cause.
    for (int depth : {NonlinearInterpolator::kMostStoredRegionDepth, NonlinearInterpolator::kMostStoredRegionDepth + 1}) {
        SCOPED_TRACE(depth);
        const std::vector<uint8_t> bytes = written([&](baseIOStream& out) { OldBlock{kVersionNewest, out}.nested(depth); });
        const int error = streamErrorOf(bytes, kVersionNewest, readRadial);
        EXPECT_EQ(error, depth > NonlinearInterpolator::kMostStoredRegionDepth ? baseIOStream::kBadData : -1);
    }

    // Counts larger than the bytes that follow.
    const auto countsOf = [](int32_t weights, int32_t points, int32_t regions, int32_t vertices) {
        // Writes a block whose counts promise elements that do not follow. With regions, the first
        // outline's vertex count is set too, followed by a hole count of 0.
        return written([&](baseIOStream& out) {
            OldBlock block{kVersionNewest, out};
            block.head(1.0, 3.0);
            out.writeInt32(regions);
            if (regions > 0) {
                out.writeUInt8(0);
                out.writeInt32(0);
                out.writeInt32(vertices);
                out.writeInt32(0);
            }
            out.writeInt32(weights);
            out.writeInt32(points);
        });
    };
    // The expected code is bad data, not a read past the end, so a count has to be compared with
    // the bytes left before its elements are read. 2^28 weights would take 2 GiB.
    EXPECT_EQ(streamErrorOf(countsOf(1 << 28, 0, 0, 0), kVersionNewest, readRadial), baseIOStream::kBadData);
    EXPECT_EQ(streamErrorOf(countsOf(0, 1 << 28, 0, 0), kVersionNewest, readRadial), baseIOStream::kBadData);
    EXPECT_EQ(streamErrorOf(countsOf(0, 0, 1 << 28, 0), kVersionNewest, readRadial), baseIOStream::kBadData);
    EXPECT_EQ(streamErrorOf(countsOf(0, 0, 1, 1 << 28), kVersionNewest, readRadial), baseIOStream::kBadData);
    // A negative count is refused as well; converted to an unsigned size it would be huge.
    EXPECT_EQ(streamErrorOf(countsOf(-1, 0, 0, 0), kVersionNewest, readRadial), baseIOStream::kBadData);

    // Every cut of a stored block of regions and points fails.
    PointMaker maker;
    for (int i = 0; i < 12; ++i) {
        addPoint(maker.next(0, 100), maker.next(0, 100), maker.next(0, 5));
    }
    addBreak({{50, 0}, {50, 100}});
    build();
    const std::vector<uint8_t> whole =
        written([&](baseIOStream& out) { terrain.getMasterInterpolator().write(out); });
    // Tries every length from 0 to one byte short of the whole. All rounds read into the same
    // copy, so a failed read has to leave it fit for another.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
        const int error =
            streamErrorOf(part, kVersionNewest, [&](baseIOStream& in) { copy.getMasterInterpolator().read(in); });
        // Which error comes depends on the cut: inside a value the stream ends, while a count
        // whose elements are cut away can be refused as bad data. A result of -1 fails the test.
        ASSERT_TRUE(error == baseIOStream::kReadPastEnd || error == baseIOStream::kBadData) << "cut at " << cut;
    }
}

TEST(TerrainGeometryStreams, PolygonsOfOlderLayoutsAndTheSurfaceMesh)
{
    for (int32_t version : {509, 1208, kVersionNewest}) {
        SCOPED_TRACE(version);
        const std::vector<uint8_t> bytes = written([&](baseIOStream& out) {
            OldBlock{version, out}.polygon({{1, 2, 3}, {4, 5, 6}}, true);
        });
        TerrainPolygon polygon;
        readAll(bytes, version, [&](baseIOStream& in) { polygon.read(in); });
        EXPECT_TRUE(polygon.isClosed());
        EXPECT_EQ(polygon.getTag(), 7);
        ASSERT_EQ(polygon.size(), 2);
        EXPECT_EQ(polygon.getVertex(1).z, 6.0);
    }
    TerrainPolygon withHole;
    withHole.getVertices() = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    withHole.setClosed(true);
    TerrainPolygon hole;
    hole.getVertices() = {{4, 4, 0}, {6, 4, 0}, {6, 6, 0}};
    hole.setClosed(true);
    withHole.setHoles({hole});
    const std::vector<uint8_t> holeBytes = written([&](baseIOStream& out) { withHole.write(out); });
    TerrainPolygon holeBack;
    readAll(holeBytes, kVersionNewest, [&](baseIOStream& in) { holeBack.read(in); });
    // At y = 4.5 the triangular hole spans x from 4.5 to 6, so (5, 4.5) lies in it.
    EXPECT_FALSE(holeBack.contains(Location2(5, 4.5)));
    EXPECT_TRUE(holeBack.contains(Location2(2, 2)));

    // A mesh of two triangles sharing a side.
    Terrain terrain;
    TerrainSurface surface(&terrain);
    surface.start({0, 100, 0, 100, 0, 0});
    surface.getPerimeter() = withHole;
    for (Location3 p : {Location3(0, 0, 0), Location3(10, 0, 10), Location3(0, 10, 20), Location3(10, 10, 4)}) {
        surface.addPoint(p);
    }
    // Triangles point at the points stored in the tree, so these are fetched after the last one is
    // added.
    std::vector<Location3*> v;
    TerrainSpace::TreeCursor<Location3> cursor{surface.getPointTree().getRootSlot()};
    for (Location3* p = cursor.first(); p != nullptr; p = cursor.next()) {
        v.push_back(p);
    }
    auto* lower = new TerrainTriangle{{v[0], v[1], v[2]}, {}};
    auto* upper = new TerrainTriangle{{v[1], v[3], v[2]}, {}};
    // Neighbour i lies across the side from corner i to the next one. The shared side runs from
    // v[1] to v[2], which is side 1 of lower and, from its last corner back to its first, side 2
    // of upper.
    lower->neighbours[1] = upper;
    upper->neighbours[2] = lower;
    // Marks one triangle so that the two can be told apart after reading.
    upper->flags = 0x4;
    surface.addTriangle(lower);
    surface.addTriangle(upper);
    const std::vector<uint8_t> mesh = written([&](baseIOStream& out) { surface.write(out); });

    TerrainSurface back(&terrain);
    readAll(mesh, kVersionNewest, [&](baseIOStream& in) { back.read(in); });
    EXPECT_EQ(back.getPointTree().getCount(), 4);
    EXPECT_EQ(back.lowestZ(), 0.0);
    EXPECT_EQ(back.highestZ(), 20.0);
    EXPECT_EQ(back.getPerimeter().getHoles().size(), 1u);
    std::vector<TerrainTriangle*> found;
    // (5, 5) is the middle of the square and lies on the diagonal the triangles share, so both are
    // found, in an order the test does not rely on.
    back.getTriangleTree().collectTrianglesAt(5, 5, found);
    ASSERT_EQ(found.size(), 2u);
    const TerrainTriangle* readUpper = found[0]->flags == 0x4 ? found[0] : found[1];
    const TerrainTriangle* readLower = found[0] == readUpper ? found[1] : found[0];
    EXPECT_EQ(readLower->neighbours[1], readUpper);
    EXPECT_EQ(readUpper->neighbours[2], readLower);
    // A side without a neighbour has to come back as null and not as some stored triangle.
    EXPECT_EQ(readUpper->neighbours[0], nullptr);
    EXPECT_EQ(readUpper->radius, upper->radius);
    EXPECT_EQ(readUpper->planeHeightAt(7, 6), upper->planeHeightAt(7, 6));
    // Writing the mesh again gives the same bytes, so the order of points and triangles survives
    // reading too.
    EXPECT_EQ(written([&](baseIOStream& out) { back.write(out); }), mesh);

    // A triangle naming a point that is not stored.
    std::vector<uint8_t> badIndex = mesh;
    // The offset has to follow the written layout: the perimeter takes as many bytes as withHole
    // did alone, and the four points take 24 each, three doubles. A change to the layout needs a
    // change here.
    const size_t firstTriangle = holeBytes.size() + 52 + 4 + 4 * 24 + 4;
    // With four points stored, 9 names none of them, so the reader has to check the index before
    // it uses it.
    badIndex[firstTriangle] = 9;
    EXPECT_EQ(streamErrorOf(badIndex, kVersionNewest, [&](baseIOStream& in) { back.read(in); }),
              baseIOStream::kBadData);
}

} // namespace
