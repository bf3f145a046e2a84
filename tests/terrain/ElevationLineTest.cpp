// Elevation lines: their names and kind, their flag set on the stream in
// every layout (the old polyline flags, the old elevation scale), copies
// with their loops, and cut streams refused.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cad/Line.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "terrain/ElevationLine.h"

namespace {

using TerrainSpace::ElevationLine;

// Drives elevation lines through writing, reading and copying, and compares flags, elevation,
// edges and loops with what went in. The helper gives an outline of four edges whose side length
// can later identify it. Whole records go through write() and read(), while the older layouts call
// readOwnPart() on a line prepared by hand, with the stream's version choosing the layout. The
// copy test tells copyWithLoops(), which takes the linked loops along, from clone(), which leaves
// them behind.
void square(polyLine& line, double x, double y, double side)
{
    const Location2 corners[] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    for (int i = 0; i < 4; ++i) {
        // The modulo leads the last edge back to corner 0, so the ring meets itself before it is
        // marked closed. The line keeps the new edge; nothing here deletes it.
        line.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    line.setClosed(true);
}

TEST(ElevationLine, NamesAndKind)
{
    ElevationLine line(0);
    // The constructor's argument is the starting flag set: 1 makes a region. The name follows that
    // flag, while the poly type stays 20 for both.
    ElevationLine region(1);
    EXPECT_EQ(line.which(), 203);
    EXPECT_EQ(line.getRecordType(), 203);
    EXPECT_EQ(line.getPolyType(), 20);
    EXPECT_EQ(region.getPolyType(), 20);
    EXPECT_FALSE(line.isRegion());
    EXPECT_TRUE(region.isRegion());
    EXPECT_EQ(line.getTypeNameStringId(), 6383);
    EXPECT_EQ(region.getTypeNameStringId(), 6363);
}

TEST(ElevationLine, FlagsFollowThePolylineAsFourBytes)
{
    ElevationLine line(1);
    square(line, 0, 0, 10);
    line.setElevation(36.5);
    // The low two bits are the region and ring flags; the top bit is neither, and shows that the
    // word is kept whole.
    line.setLineFlags(0x80000003u);
    memoryBufferIOStream out;
    line.write(out);
    const std::vector<uint8_t>& bytes = out.bytes();
    ASSERT_GE(bytes.size(), 4u);
    // The word is stored lowest byte first, so 0x80000003 ends the record as 03 00 00 80.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{0x03, 0, 0, 0x80}));

    memoryBufferIOStream in(bytes);
    // Starts with no flags, so being a region afterwards can come from the stream alone.
    ElevationLine back(0);
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getLineFlags(), 0x80000003u) << "other bits are carried";
    EXPECT_TRUE(back.isRegion());
    EXPECT_EQ(back.getElevation(), 36.5);
    EXPECT_EQ(back.getEdges().size(), 4u);
    EXPECT_EQ(back.getPolyType(), 20);

    // Cut anywhere, the read fails with a stream error.
    for (const size_t keep : {bytes.size() - 1, bytes.size() - 4, bytes.size() / 2, size_t(3)}) {
        // The cuts leave the flag word one byte short, drop it entirely, end halfway through the
        // record, and stop after three bytes.
        memoryBufferIOStream cut(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(keep)));
        ElevationLine refused(0);
        EXPECT_THROW(refused.read(cut), baseIOStream::exception) << keep;
    }
}

TEST(ElevationLine, OlderLayouts)
{
    struct Case {
        int32_t version;
        uint16_t polyFlags;
        std::vector<uint8_t> own;
        uint32_t wantFlags;
        uint16_t wantPolyFlags;
        double wantElevation;
    };
    // Taking 0x0110 at version 400: bit 0x0010 turns into the region flag and is cleared, leaving
    // 0x0100. Bit 0x0020 does the same for the ring. At 337 an elevation of 3.0 is multiplied by
    // 16 to give 48.0; from 338 it stays.
    const Case cases[] = {
        // Before the flag set: region and ring from the polyline, which loses them.
        {400, 0x0110, {}, ElevationLine::kRegion, 0x0100, 3.0},
        {403, 0x0030, {}, ElevationLine::kRegion | ElevationLine::kOffsetRing, 0x0000, 3.0},
        {403, 0x0020, {}, ElevationLine::kOffsetRing, 0x0000, 3.0},
        // From the flag set on the polyline's flags stay as they are.
        {404, 0x0010, {0x02, 0, 0, 0}, ElevationLine::kOffsetRing, 0x0010, 3.0},
        // Before elevations in model units: sixteenths.
        {337, 0x0000, {}, 0, 0x0000, 48.0},
        {338, 0x0000, {}, 0, 0x0000, 3.0},
    };
    for (const Case& c : cases) {
        ElevationLine line(0);
        // Elevation and polyline flags are set as the earlier part of a record would have left
        // them, because readOwnPart() converts both in place.
        line.setElevation(3.0);
        line.setPolyFlagsWord(c.polyFlags);
        memoryBufferIOStream stream(c.own);
        stream.setVersion(c.version);
        line.readOwnPart(stream);
        // Nothing may be left over: the layouts before 404 take no bytes of their own, and 404
        // takes exactly four.
        EXPECT_EQ(stream.remaining(), 0u) << c.version;
        EXPECT_EQ(line.getLineFlags(), c.wantFlags) << c.version;
        EXPECT_EQ(line.getPolyFlagsWord(), c.wantPolyFlags) << c.version;
        EXPECT_EQ(line.getElevation(), c.wantElevation) << c.version;
    }
    // The flag set cut short.
    memoryBufferIOStream cut(std::vector<uint8_t>{0x01, 0x00});
    // The version matters: an older one would read no flag word and so could not fail on these two
    // bytes.
    cut.setVersion(kVersionElevationLineFlags);
    ElevationLine line(0);
    EXPECT_THROW(line.readOwnPart(cut), baseIOStream::exception);
}

TEST(ElevationLine, ACopyWithLoopsCopiesEveryLoopInOrder)
{
    auto outer = std::make_unique<ElevationLine>(1);
    square(*outer, 0, 0, 100);
    outer->setLineFlags(0x5);
    for (int i = 0; i < 3; ++i) {
        auto* loop = new ElevationLine(0);
        // Squares at x 10, 40 and 70 with sides 5, 6 and 7 lie apart inside the outer one, and the
        // differing sides reveal the order of the copies.
        square(*loop, 10.0 + 30.0 * i, 10, 5.0 + i);
        ASSERT_TRUE(outer->linkAsLoop(loop));
    }
    std::unique_ptr<ElevationLine> copy(outer->copyWithLoops());
    EXPECT_EQ(copy->getLineFlags(), 0x5u);
    std::vector<double> sides;
    for (const polyLineS* loop = copy->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        // The copied loops must keep their full type and not shrink to plain polylines, which
        // would lose flags and elevation.
        ASSERT_NE(dynamic_cast<const ElevationLine*>(loop), nullptr);
        sides.push_back(loop->getEdges().front()->getLength());
    }
    EXPECT_EQ(sides, (std::vector<double>{5.0, 6.0, 7.0}));
    // From a plain polyline: its edges, no flags, the elevation line kind.
    polyLineS2 plain;
    square(plain, 0, 0, 3);
    // Set to something other than 20, so the check below shows that the constructor gives its own
    // kind instead of copying this one.
    plain.setPolyType(4);
    ElevationLine fromPlain(plain, true);
    EXPECT_EQ(fromPlain.getEdges().size(), 4u);
    EXPECT_EQ(fromPlain.getLineFlags(), 0u);
    EXPECT_EQ(fromPlain.getPolyType(), 20);
    EXPECT_TRUE(fromPlain.isClosed());

    std::unique_ptr<lobject> alone(outer->clone());
    EXPECT_EQ(static_cast<ElevationLine*>(alone.get())->getNextLoop(), nullptr) << "a clone has no loops";
}

} // namespace
