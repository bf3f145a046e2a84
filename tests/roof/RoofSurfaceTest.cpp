// Roof surfaces and their edges: the record and its continuation chain, the
// layouts of older versions, damaged counts, the outline from nodes, the
// split along another surface, the vector area and the mirror image.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/ReportWatch.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "roof/Roof.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

using testing_support::ReportWatch;

namespace {

segment3 seg(const Location3& from, const Location3& to)
{
    return segment3(from, to.difference(from));
}

// A surface on a 10 x 8 outline rising to 4 with two edge records' worth of
// values away from their defaults.
std::unique_ptr<roofSurf> makeSurface()
{
    auto surface = std::make_unique<roofSurf>(Line(pvector(Location2(0, 0), Location2(10, 0))));
    surface->setBaseHeight(96.0);
    surface->setPlaneD(12.5);
    surface->setNormal(Location3(0.0, -0.6, 0.8));
    surface->setPitchAngle(36.87);
    surface->setStopHeightFine(2000);
    surface->setUpperPitch(900);
    surface->setRunFine(240);
    surface->setFloor(1);
    surface->setSurfFlags(roofSurf::kCornerBreaks | roofSurf::kMovedOutAsGable);
    surface->setSideFlags(0, 1);
    surface->setSideFlags(1, 0);
    for (int i = 0; i < 5; ++i) {
        surface->setMaterial(i, int16_t(10 + i));
    }
    surface->setSkylightFrameHeight(70);
    surface->setSkylightFrameWidth(35);
    surface->setBaselineShift(-1.5);
    surface->setEdgeOffset(0.75);
    surface->allocateEdges(3);
    surface->setNumEdges(3);
    surface->setEdgeSegment(0, seg({0, 0, 96}, {10, 0, 96}));
    surface->setEdgeSegment(1, seg({10, 0, 96}, {5, 4, 100}));
    surface->setEdgeSegment(2, seg({5, 4, 100}, {0, 0, 96}));
    surface->setEdgeKind(1, 2);
    surface->setEdgeKind(2, -3);
    surface->setEdgeEaveMatched(1, true);
    surface->setEdgeCornerCollapsed(2, true);
    surface->edge(0)->mLowerOffset = 64;
    surface->edge(0)->mStartCut = 127.0;
    surface->edge(0)->mEndCut = 2.5;
    return surface;
}

std::vector<uint8_t> writeSurface(roofSurf& surface)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    surface.write(out);
    return out.bytes();
}

std::unique_ptr<roofSurf> readSurface(const std::vector<uint8_t>& bytes, int32_t version, uint64_t* left = nullptr)
{
    memoryBufferIOStream in(bytes);
    in.setVersion(version);
    auto surface = std::make_unique<roofSurf>();
    surface->read(in);
    if (left != nullptr) {
        *left = in.remaining();
    }
    return surface;
}

// A surface record as a file of the version holds it: the line part (the
// same since long before these versions), the fields of that version and
// one edge of the oldest mark layout when asked.
std::vector<uint8_t> oldSurface(int32_t version, int32_t edges = 0)
{
    Line line(pvector(Location2(1, 2), Location2(11, 2)));
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    line.write(out);
    out.writeDouble(96.0);
    out.writeDouble(3.0);
    for (double v : {0.0, 0.0, 1.0}) {
        out.writeDouble(v);
    }
    out.writeInt16(3);
    out.writeDouble(30.0);
    out.writeInt32(-1);
    out.writeInt16(-1);
    out.writeInt32(-1);
    if (version < kVersionRoofSurfaceWordGone) {
        out.writeInt16(0x5555);
    }
    out.writeInt16(0);
    out.writeUInt32(0);
    out.writeInt16(0);
    out.writeInt16(1);
    const int materials = version >= kVersionRoofSurfaceMaterials ? 5 : 4;
    for (int i = 0; i < materials; ++i) {
        out.writeInt16(int16_t(20 + i));
    }
    out.writeInt32(edges);
    for (int i = 0; i < edges; ++i) {
        for (double v : {1.0, 0.0, 0.0, double(i), 0.0, 96.0}) {
            out.writeDouble(v);
        }
        out.writeInt32(-1);
        out.writeDouble(0.0);
        out.writeDouble(0.0);
        if (version >= kVersionRoofEdgeMarkBytes) {
            out.writeUInt8(1);
            out.writeUInt8(1);
        } else {
            out.writeUInt16(0x5);
        }
        out.writeInt16(32);
    }
    out.writeUInt8(0);
    out.writeInt16(64);
    out.writeInt16(32);
    if (version == kVersionRoofSurfacePadded) {
        out.writeInt32(0x7777);
    }
    out.writeDouble(2.0);
    if (version >= kVersionRoofSurfaceEdgeOffset) {
        out.writeDouble(0.5);
    }
    return out.bytes();
}

} // namespace

TEST(RoofSurface, ARecordRoundTripsEveryStoredMember)
{
    auto source = makeSurface();
    uint64_t left = 1;
    const auto read = readSurface(writeSurface(*source), kVersionNewest, &left);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(read->getBaseHeight(), 96.0);
    EXPECT_EQ(read->getPlaneD(), 12.5);
    EXPECT_EQ(read->normal().y, -0.6);
    EXPECT_EQ(read->normal().z, 0.8);
    EXPECT_EQ(read->getPitchAngle(), 36.87);
    EXPECT_EQ(read->getStopHeightFine(), 2000);
    EXPECT_EQ(read->getUpperPitch(), 900);
    EXPECT_EQ(read->getRunFine(), 240);
    EXPECT_EQ(read->getFloor(), 1);
    EXPECT_EQ(read->getSurfFlags(), source->getSurfFlags());
    EXPECT_EQ(read->getSideFlags(0), 1);
    EXPECT_EQ(read->getMaterial(4), 14);
    EXPECT_EQ(read->getSkylightFrameHeight(), 70);
    EXPECT_EQ(read->getSkylightFrameWidth(), 35);
    EXPECT_EQ(read->getBaselineShift(), -1.5);
    EXPECT_EQ(read->getEdgeOffset(), 0.75);
    // The construction mark is cleared by reading.
    EXPECT_EQ(source->getSurfBits() & 1, 1);
    EXPECT_EQ(read->getSurfBits() & 1, 0);
    ASSERT_EQ(read->getNumEdges(), 3);
    EXPECT_EQ(read->edgeSegment(1).getEndPoint(ENDV).z, 100.0);
    EXPECT_EQ(read->edgeKind(1), 2);
    EXPECT_EQ(read->edgeKind(2), -3);
    EXPECT_TRUE(read->isEdgeEaveMatched(1));
    EXPECT_FALSE(read->isEdgeEaveMatched(2));
    EXPECT_TRUE(read->isEdgeCornerCollapsed(2));
    EXPECT_EQ(read->edge(0)->mLowerOffset, 64);
    EXPECT_EQ(read->edge(0)->mStartCut, 127.0);
    EXPECT_EQ(read->edge(0)->mEndCut, 2.5);
    EXPECT_EQ(read->edgeNeighbour(1), nullptr);
    EXPECT_EQ(read->getChainHead(), read.get());
}

TEST(RoofSurface, ThreeContinuationsReadBackAsAChainOfThreeUnderTheirHead)
{
    auto head = makeSurface();
    roofSurf* last = head.get();
    for (int i = 0; i < 3; ++i) {
        auto* next = new roofSurf(Line(pvector(Location2(0, i), Location2(5, i))));
        next->setSurfFlags(roofSurf::kContinuation);
        next->setPitchAngle(10.0 * (i + 1));
        next->setEdgeOffset(double(i));
        next->setChainHead(head.get());
        last->setNextInChain(next);
        last = next;
    }
    uint64_t left = 1;
    const auto read = readSurface(writeSurface(*head), kVersionNewest, &left);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(read->getEdgeOffset(), 0.75);
    int count = 0;
    for (roofSurf* s = read->getNextInChain(); s != nullptr; s = s->getNextInChain()) {
        ++count;
        EXPECT_EQ(s->getChainHead(), read.get());
        EXPECT_EQ(s->getPitchAngle(), 10.0 * count);
        EXPECT_EQ(s->getEdgeOffset(), double(count - 1));
        EXPECT_TRUE(s->isContinuation());
    }
    EXPECT_EQ(count, 3);
    // A continuation that goes leaves the chain closed behind it.
    roofSurf* second = read->getNextInChain()->getNextInChain();
    delete read->getNextInChain();
    EXPECT_EQ(read->getNextInChain(), second);
}

// The surface read first heads its chain and those read after it continue
// it, whatever continuation marks a damaged record stores: a head marked as
// a continuation would keep the chain from being deleted with it, and
// continuations without the mark would each head a chain of their own.
TEST(RoofSurface, AChainReadsAsItsHeadAndItsContinuationsWhateverTheirStoredMarks)
{
    struct Case {
        const char* name;
        uint32_t headFlags;
        uint32_t continuationFlags;
    };
    const Case cases[] = {
        {"the head marked as a continuation", roofSurf::kContinuation, roofSurf::kContinuation},
        {"the continuations unmarked", 0, 0},
        {"both", roofSurf::kContinuation, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto head = makeSurface();
        head->setSurfFlags(c.headFlags);
        roofSurf* last = head.get();
        for (int i = 0; i < 2; ++i) {
            auto* next = new roofSurf(Line(pvector(Location2(0, i), Location2(5, i))));
            next->setSurfFlags(c.continuationFlags);
            next->setPitchAngle(10.0 * (i + 1));
            next->setChainHead(head.get());
            last->setNextInChain(next);
            last = next;
        }
        // Written as stored; the head's own mark is put back before it goes,
        // so that it deletes its chain.
        const std::vector<uint8_t> bytes = writeSurface(*head);
        head->setSurfFlags(0);
        uint64_t left = 1;
        const auto read = readSurface(bytes, kVersionNewest, &left);
        EXPECT_EQ(left, 0u);
        EXPECT_FALSE(read->isContinuation());
        EXPECT_EQ(read->getChainHead(), read.get());
        int count = 0;
        for (roofSurf* s = read->getNextInChain(); s != nullptr; s = s->getNextInChain()) {
            ++count;
            EXPECT_TRUE(s->isContinuation());
            EXPECT_EQ(s->getChainHead(), read.get());
            EXPECT_EQ(s->getPitchAngle(), 10.0 * count);
        }
        EXPECT_EQ(count, 2);
    }
}

TEST(RoofSurface, OlderLayoutsReadTheirOwnFields)
{
    struct Case {
        int32_t version;
        int16_t fifthMaterial;
        double edgeOffset;
    };
    const Case cases[] = {
        {1432, roofSurf::kDefaultMaterial, 0.0},
        {1433, roofSurf::kDefaultMaterial, 0.0},
        {1434, roofSurf::kDefaultMaterial, 0.0},
        {1481, roofSurf::kDefaultMaterial, 0.0},
        {1482, roofSurf::kDefaultMaterial, 0.5},
        {1530, roofSurf::kDefaultMaterial, 0.5},
        {1531, 24, 0.5},
        {kVersionNewest, 24, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        uint64_t left = 1;
        const auto read = readSurface(oldSurface(c.version, 1), c.version, &left);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(read->getFloor(), 0);
        EXPECT_EQ(read->getSideFlags(1), 1);
        EXPECT_EQ(read->getMaterial(3), 23);
        EXPECT_EQ(read->getMaterial(4), c.fifthMaterial);
        EXPECT_EQ(read->getSkylightFrameHeight(), 64);
        EXPECT_EQ(read->getSkylightFrameWidth(), 32);
        EXPECT_EQ(read->getBaselineShift(), 2.0);
        EXPECT_EQ(read->getEdgeOffset(), c.edgeOffset);
        ASSERT_EQ(read->getNumEdges(), 1);
        EXPECT_TRUE(read->isEdgeEaveMatched(0));
        EXPECT_TRUE(read->isEdgeCornerCollapsed(0));
        EXPECT_EQ(read->edge(0)->mLowerOffset, 32);
    }
}

TEST(RoofSurface, EdgeCountsBeyondTheBytesLeftAreRefused)
{
    std::vector<uint8_t> bytes = oldSurface(kVersionNewest, 2);
    // The count sits before two edge records of 72 bytes, the continuation
    // byte and the 20 bytes of the tail.
    const size_t countAt = bytes.size() - 20 - 1 - 2 * 72 - 4;
    for (const int32_t count : {3, 1000000, 0x7FFFFFFF}) {
        SCOPED_TRACE(count);
        std::vector<uint8_t> damaged = bytes;
        for (int b = 0; b < 4; ++b) {
            damaged[countAt + size_t(b)] = uint8_t(uint32_t(count) >> (8 * b));
        }
        EXPECT_THROW(readSurface(damaged, kVersionNewest), baseIOStream::exception);
    }
    // Cut anywhere inside, the record is refused too.
    for (size_t cut : {bytes.size() - 1, bytes.size() - 30, countAt + 2}) {
        std::vector<uint8_t> shortened(bytes.begin(), bytes.begin() + long(cut));
        EXPECT_THROW(readSurface(shortened, kVersionNewest), baseIOStream::exception);
    }
    // The legacy surface layout is not read.
    EXPECT_THROW(readSurface(bytes, kVersionRoofSurfaceCurrent - 1), baseIOStream::exception);
}

TEST(RoofSurface, AnOutlineFromNodesDropsShortNodes)
{
    roofSurf surface;
    std::vector<SurfaceOutlineNode> nodes(5);
    const Location3 corners[5] = {{0, 0, 0}, {10, 0, 0}, {10.005, 0, 0}, {5, 5, 3}, {0, 0.001, 0}};
    for (int i = 0; i < 5; ++i) {
        nodes[size_t(i)].segment = seg(corners[i], corners[(i + 1) % 5]);
        nodes[size_t(i)].kind = -i;
        nodes[size_t(i)].next = (i + 1) % 5;
    }
    // Node 1 (0.005 long) and node 4 (0.001) go; node 0 stays whatever.
    surface.setEdgesFromNodes(nodes);
    ASSERT_EQ(surface.getNumEdges(), 3);
    EXPECT_EQ(surface.edgeKind(0), 0);
    EXPECT_EQ(surface.edgeKind(1), -2);
    EXPECT_EQ(surface.edgeKind(2), -3);
    EXPECT_NEAR(surface.edgeSegment(2).getEndPoint(ENDV).y, 0.001, 1e-12);

    // All but two short: no outline at all.
    nodes[1].segment = seg(corners[1], corners[3]);
    for (int i = 2; i < 5; ++i) {
        nodes[size_t(i)].segment = segment3(corners[i], Location3(0.001, 0, 0));
    }
    for (int i = 0; i < 5; ++i) {
        nodes[size_t(i)].next = (i + 1) % 5;
    }
    surface.setEdgesFromNodes(nodes);
    EXPECT_EQ(surface.getNumEdges(), 0);

    // A list that never comes back to node 0 is reported and changes nothing.
    auto built = makeSurface();
    std::vector<SurfaceOutlineNode> loop(3);
    for (int i = 0; i < 3; ++i) {
        loop[size_t(i)].segment = seg(corners[i], corners[i + 1]);
        loop[size_t(i)].next = i == 2 ? 1 : i + 1;
    }
    ReportWatch watch(true);
    built->setEdgesFromNodes(loop);
    EXPECT_EQ(built->getNumEdges(), 3);
    EXPECT_EQ(watch.count("314000446"), 1);
}

TEST(RoofSurface, SplittingAlongAnotherSurfaceCutsOnlyWhatItCovers)
{
    roofSec section;
    auto* other = new roofSurf(Line(pvector(Location2(0, 0), Location2(0, 10))));
    auto* mine = new roofSurf(Line(pvector(Location2(0, 10), Location2(10, 10))));
    section.appendEdge(other);
    section.appendEdge(mine);
    const auto setOutline = [&]() {
        mine->allocateEdges(2);
        mine->setNumEdges(2);
        mine->setEdgeSegment(0, seg({0, 0, 0}, {10, 0, 0}));
        mine->setEdgeSegment(1, seg({10, 0, 0}, {0, 0, 0}));
        mine->setEdgeEaveMatched(0, true);
        mine->edge(0)->mLowerOffset = 8;
    };
    setOutline();
    roofEdge cover;
    // Running the other way over the whole edge and beyond: nothing to cut.
    cover.mSegment = seg({11, 0, 0}, {-1, 0, 0});
    EXPECT_EQ(mine->splitEdgeAlong(other, cover), 0);
    EXPECT_EQ(mine->getNumEdges(), 2);

    // The middle, leaving more than 0.1 on both sides.
    cover.mSegment = seg({7, 0, 0}, {2, 0, 0});
    EXPECT_EQ(mine->splitEdgeAlong(other, cover), 1);
    ASSERT_EQ(mine->getNumEdges(), 4);
    EXPECT_NEAR(mine->edgeSegment(0).getEndPoint(ENDV).x, 2.0, 1e-12);
    EXPECT_NEAR(mine->edgeSegment(1).getStart().x, 2.0, 1e-12);
    EXPECT_NEAR(mine->edgeSegment(1).getEndPoint(ENDV).x, 7.0, 1e-12);
    EXPECT_NEAR(mine->edgeSegment(2).getStart().x, 7.0, 1e-12);
    EXPECT_NEAR(mine->edgeSegment(2).getEndPoint(ENDV).x, 10.0, 1e-12);
    EXPECT_EQ(mine->edgeNeighbour(1), other);
    EXPECT_EQ(mine->edgeKind(1), 0);
    EXPECT_FALSE(mine->isEdgeEaveMatched(1));
    EXPECT_EQ(mine->edge(1)->mLowerOffset, 0);
    EXPECT_TRUE(mine->isEdgeEaveMatched(0));
    EXPECT_TRUE(mine->isEdgeEaveMatched(2));
    EXPECT_EQ(mine->edgeNeighbour(0), nullptr);
    EXPECT_NEAR(mine->edgeSegment(3).getStart().x, 10.0, 1e-12);

    // Within 0.1 of the start: no piece before it, and the covered piece
    // starts where the edge does.
    setOutline();
    cover.mSegment = seg({7, 0, 0}, {0.05, 0, 0});
    EXPECT_EQ(mine->splitEdgeAlong(other, cover), 1);
    ASSERT_EQ(mine->getNumEdges(), 3);
    EXPECT_NEAR(mine->edgeSegment(0).getStart().x, 0.0, 1e-12);
    EXPECT_NEAR(mine->edgeSegment(0).getEndPoint(ENDV).x, 7.0, 1e-12);
    EXPECT_EQ(mine->edgeNeighbour(0), other);
    // Off the line by 0.1 or more: nothing.
    setOutline();
    cover.mSegment = seg({7, 0.2, 0}, {2, 0.2, 0});
    EXPECT_EQ(mine->splitEdgeAlong(other, cover), 0);
}

TEST(RoofSurface, EdgeIndicesOutOfRangeAreReported)
{
    auto surface = makeSurface();
    ReportWatch watch;
    EXPECT_EQ(surface->edge(3), nullptr);
    EXPECT_EQ(surface->edge(-1), nullptr);
    EXPECT_EQ(surface->edgeKind(5), 0);
    EXPECT_EQ(watch.count("0 <= edNo && edNo < numEdges"), 3);
    EXPECT_NE(surface->edge(2), nullptr);
}

TEST(RoofSurface, TheVectorAreaIsTheOutlinesAreaAndItsPlanSign)
{
    auto surface = makeSurface();
    // A 4 x 3 rectangle tilted: rising 4 over its 3 in y.
    surface->allocateEdges(4);
    surface->setNumEdges(4);
    const Location3 p[4] = {{0, 0, 0}, {0, 3, 4}, {4, 3, 4}, {4, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        surface->setEdgeSegment(i, seg(p[i], p[(i + 1) % 4]));
    }
    const Location3 area = surface->vectorArea();
    EXPECT_NEAR(area.magnitude(), 20.0, 1e-12);
    // Clockwise in plan: inside to the right, positive.
    EXPECT_NEAR(area.z, 12.0, 1e-12);
    EXPECT_NEAR(area.y, -16.0, 1e-12);
    EXPECT_NEAR(area.x, 0.0, 1e-12);
}

TEST(RoofSurface, TheMirrorImageTurnsTheLineTheOutlineAndThePlane)
{
    auto surface = makeSurface();
    // Mirrored in the line x = 0.
    surface->mirror(pvector(Location2(0.0, 0.0), Location2(0.0, 1.0)));
    EXPECT_NEAR(surface->getStart().x, -10.0, 1e-12);
    EXPECT_NEAR(surface->getEndPoint(ENDV).x, 0.0, 1e-12);
    ASSERT_EQ(surface->getNumEdges(), 3);
    // Record 0 stays first; 1 and 2 change places, each turned round.
    EXPECT_NEAR(surface->edgeSegment(0).getStart().x, -10.0, 1e-12);
    EXPECT_NEAR(surface->edgeSegment(0).getEndPoint(ENDV).x, 0.0, 1e-12);
    EXPECT_EQ(surface->edgeKind(1), -3);
    EXPECT_NEAR(surface->edgeSegment(1).getStart().x, 0.0, 1e-12);
    EXPECT_NEAR(surface->edgeSegment(1).getEndPoint(ENDV).x, -5.0, 1e-12);
    EXPECT_EQ(surface->edgeKind(2), 2);
    EXPECT_NEAR(surface->edgeSegment(2).getStart().x, -5.0, 1e-12);
    EXPECT_NEAR(surface->edgeSegment(2).getEndPoint(ENDV).z, 96.0, 1e-12);
    EXPECT_NEAR(surface->normal().y, -0.6, 1e-12);
    EXPECT_NEAR(surface->getPlaneD(), 0.8 * 96.0, 1e-12);
}

TEST(RoofSurface, CopiesLeaveTheOutlineAndLinksBehindAssignmentsTakeThem)
{
    auto source = makeSurface();
    roofSurf other;
    source->linkNextNeighbour(&other);
    EXPECT_EQ(other.getPrevNeighbour(), source.get());
    const roofSurf copy(*source);
    EXPECT_EQ(copy.getNumEdges(), 0);
    EXPECT_EQ(copy.getNextNeighbour(), nullptr);
    EXPECT_EQ(copy.getSurfBits(), 0);
    EXPECT_EQ(copy.getPitchAngle(), 36.87);
    roofSurf assigned;
    assigned = *source;
    EXPECT_EQ(assigned.getNumEdges(), 3);
    EXPECT_NE(assigned.edge(0), source->edge(0));
    EXPECT_EQ(assigned.getNextNeighbour(), &other);
    assigned.setEdgeKind(0, 7);
    EXPECT_EQ(source->edgeKind(0), 0);
    // A surface that goes clears its neighbour's link to it.
    source.reset();
    EXPECT_EQ(other.getPrevNeighbour(), nullptr);
}

TEST(RoofSurface, AnAssignmentLeavesTheRoofPlaneWithItsOwner)
{
    auto source = makeSurface();
    auto plane = std::make_unique<Roof>();
    Roof* owned = plane.get();
    source->setRoofPlane(std::move(plane));
    {
        roofSurf assigned;
        assigned = *source;
        EXPECT_EQ(assigned.getRoofPlane(), nullptr);
        EXPECT_EQ(assigned.getNumEdges(), 3);
        const roofSurf copied(*source);
        EXPECT_EQ(copied.getRoofPlane(), nullptr);
    }
    // Both copies are gone; the plane is still the source's own.
    EXPECT_EQ(source->getRoofPlane(), owned);
    EXPECT_EQ(owned->numEdges(), 0);
}
