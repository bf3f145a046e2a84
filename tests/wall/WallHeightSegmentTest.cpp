// Height segments one by one and in lists: their stream forms, the lines
// they describe, which of two governs, insertion, merging, the end
// crossings and the height lookup.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessageRecord.h"
#include "foundation/Units.h"
#include "platform/platForm.h"
#include "wall/WallHeightPass.h"
#include "wall/WallHeightSegment.h"

namespace {

// Arguments run kind, positions, then the heights at those positions. The positions go in with
// setPosition, which leaves the heights as given; moveEnd would recompute them from the line. Both
// layers default to 0, so a caller that passes a first layer must pass the last one too, or the
// range ends before it starts.
WallHeightSegment heightSeg(int32_t kind, double start, double end, double h0, double h1, int16_t first = 0,
                      int16_t last = 0)
{
    WallHeightSegment s(kind, h0, h1);
    s.setPosition(0, start);
    s.setPosition(1, end);
    s.setLayers(first, last);
    return s;
}

// Little-endian bytes of an old segment record.
struct SegmentBytes {
    std::vector<uint8_t> data;
    // Callers name T explicitly because it fixes the width in the record: put<int16_t>(1) appends
    // two bytes, put<uint8_t>(1) one. Values follow each other without alignment, so any padding
    // an old layout had must be put by hand.
    template <class T>
    void put(T value)
    {
        // memcpy keeps the host's byte order, so the record comes out little-endian on a
        // little-endian host.
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        data.insert(data.end(), raw, raw + sizeof(T));
    }
};

// Takes the bytes by value, so the stream works on its own copy and the caller can go on using the
// original.
WallHeightSegment readSegmentAt(std::vector<uint8_t> bytes, int32_t version)
{
    Dyn_BuffIOStream stream(bytes, version, baseIOStream::kAccessRead);
    WallHeightSegment s;
    s.read(stream);
    // Makes each layout test a size test as well: a reader that skips a field or takes one too
    // narrow leaves bytes behind, even where the values it did read look right.
    EXPECT_EQ(stream.remaining(), 0u) << "version " << version;
    return s;
}

} // namespace

TEST(HeightSegmentStream, NewestRoundTripKeepsStoredFlagsOnly)
{
    WallHeightSegment s = heightSeg(WallHeightSegment::kBase, 1.5, 80.0, 10.0, 12.0, 0, 3);
    s.setSourceType(52);
    s.setFlags(0xFF);
    std::vector<uint8_t> bytes;
    {
        Dyn_BuffIOStream out(bytes, kVersionNewest, baseIOStream::kAccessWrite);
        s.write(out);
    }
    // Index 2 is the flags byte, because the kind before it takes two bytes in the wide layout.
    // 0xFF goes in and 0x3F is stored.
    EXPECT_EQ(bytes[2] & 0xC0, 0) << "flag bits 6 and 7 are never written";
    WallHeightSegment back = readSegmentAt(bytes, kVersionNewest);
    // s was given 0xFF and the copy holds 0x3F, so bits 6 and 7 must not make two segments
    // unequal.
    EXPECT_EQ(back, s);
    EXPECT_EQ(back.getFlags(), 0x3F);
}

// One loop builds the record field by field for each version, adding or narrowing fields by the
// same version constants, and then reads it back. The field order is kind, flags, source type, two
// heights, two positions, two layers; a new layout needs both a branch here and a case in the
// table.
TEST(HeightSegmentStream, OldLayouts)
{
    struct Case {
        int32_t version;
        int32_t kind;
        int sourceType;
        int32_t wantKind;
        int wantSourceType;
        uint8_t wantFlags;
    };
    const Case cases[] = {
        {1400, 2, 31, 2, 50, 0x05},   // 31 became the roof type
        {1200, 100, 52, 0, 52, 0x05}, // kind 100 was none
        {899, -3, 200, -3, 200, 0x05}, // kind a signed byte, source type an unsigned one
        {299, 1, 52, 1, 52, 0x05},    // padding after the positions
        {164, 1, 52, 1, 52, 0x00},    // no flags stored yet
    };
    for (const Case& c : cases) {
        const bool wide = c.version >= kVersionHeightSegmentWide;
        SegmentBytes b;
        if (wide) {
            b.put<int16_t>(static_cast<int16_t>(c.kind));
        } else {
            // At version 899 the kind -3 is stored as 0xFD; the reader has to sign-extend it, or
            // it would come back as 253.
            b.put<int8_t>(static_cast<int8_t>(c.kind));
        }
        if (c.version < kVersionHeightSegmentUnpadded) {
            // A filler that differs from the flags byte after it: a reader that failed to skip it
            // would take 0xEE as flags and answer 0x2E instead of 0x05.
            b.put<uint8_t>(0xEE);
        }
        // 0xC5 has bits 7, 6, 2 and 0 set. Masked to the low six bits it gives 0x05, so the upper
        // two are dropped on reading as well as on writing. At version 164 the byte is still
        // present and must be consumed, but its value is ignored.
        b.put<uint8_t>(0xC5);
        if (wide) {
            b.put<int16_t>(static_cast<int16_t>(c.sourceType));
        } else {
            b.put<uint8_t>(static_cast<uint8_t>(c.sourceType));
        }
        // Both heights come before both positions: 96 and 100 are the heights, 0 and 120 the
        // stretch. Four different values show up any swap.
        for (const double v : {96.0, 100.0, 0.0, 120.0}) {
            b.put<double>(v);
        }
        if (c.version < kVersionObjectUnpadded) {
            b.put<int32_t>(0);
        }
        if (wide) {
            b.put<int16_t>(1);
            b.put<int16_t>(2);
        } else {
            b.put<uint8_t>(1);
            // 200 does not fit a signed byte, so it would come back as -56 if the layer were read
            // as signed.
            b.put<uint8_t>(c.version == 899 ? 200 : 2);
        }
        const WallHeightSegment s = readSegmentAt(b.data, c.version);
        EXPECT_EQ(s.getKind(), c.wantKind) << c.version;
        EXPECT_EQ(s.getSourceType(), c.wantSourceType) << c.version;
        // These records carry no object id, so the source must stay at the default id whatever the
        // source type says.
        EXPECT_EQ(s.getSource().getTargetID(), simpleID()) << c.version;
        EXPECT_EQ(s.getFlags(), c.wantFlags) << c.version;
        EXPECT_EQ(s.getHeight(1), 100.0) << c.version;
        EXPECT_EQ(s.getPosition(1), 120.0) << c.version;
        EXPECT_EQ(s.getFirstLayer(), 1) << c.version;
        EXPECT_EQ(s.getLastLayer(), c.version == 899 ? 200 : 2) << c.version;
    }
}

TEST(HeightSegmentStream, CutRecordThrowsStreamCode)
{
    std::vector<uint8_t> bytes;
    {
        Dyn_BuffIOStream out(bytes, kVersionNewest, baseIOStream::kAccessWrite);
        heightSeg(1, 0, 10, 96, 96).write(out);
    }
    // Losing just the last three bytes lets the reader get through the front of the record first,
    // so the failure has to be noticed late in the read.
    bytes.resize(bytes.size() - 3);
    Dyn_BuffIOStream in(bytes, kVersionNewest, baseIOStream::kAccessRead);
    WallHeightSegment s;
    EXPECT_THROW(s.read(in), baseIOStream::exception);
}

TEST(HeightSegmentLine, HeightsPositionsAndCrossings)
{
    const WallHeightSegment flat = heightSeg(1, 0, 10, 96, 96);
    EXPECT_EQ(flat.heightAt(500.0), 96.0);
    const WallHeightSegment point = heightSeg(1, 5, 5, 90, 100);
    EXPECT_EQ(point.heightAt(7.0), 90.0) << "zero length answers its start height";
    // The line climbs 24 over 120, a slope of 0.2. At 60 it stands at 96 + 12 = 108, at 240 at 96
    // + 48 = 144, and it reaches 102 after 6 / 0.2 = 30. Neither direction is clamped to the
    // segment's ends.
    const WallHeightSegment sloped = heightSeg(1, 0, 120, 96, 120);
    EXPECT_DOUBLE_EQ(sloped.heightAt(60.0), 108.0);
    EXPECT_DOUBLE_EQ(sloped.heightAt(240.0), 144.0) << "extrapolated";

    bool flag = false;
    EXPECT_DOUBLE_EQ(sloped.positionAtHeight(102.0, flag), 30.0);
    EXPECT_FALSE(flag);
    // The flag reports that there is no usable position, so it has to be looked at before the
    // returned value is used. A rise of 0.005 would make the division by the slope meaningless.
    heightSeg(1, 0, 10, 96, 96.005).positionAtHeight(96.0, flag);
    EXPECT_TRUE(flag) << "0.005 apart is flat";

    const WallHeightSegment rising = heightSeg(1, 0, 100, 0, 100);
    const WallHeightSegment falling = heightSeg(1, 0, 100, 100, 0);
    // The flag is still true from the call before, so the false expected next shows that the
    // method clears it on success too. The lines are y = x and y = 100 - x, which meet at 50.
    EXPECT_DOUBLE_EQ(rising.crossingPosition(falling, flag), 50.0);
    EXPECT_FALSE(flag);
    rising.crossingPosition(heightSeg(1, 0, 100, 10, 110), flag);
    EXPECT_TRUE(flag) << "parallel";
    // These lines do cross on paper, but a segment this short gives no dependable direction, so it
    // is treated like a parallel one.
    rising.crossingPosition(heightSeg(1, 40, 40.05, 100, 0), flag);
    EXPECT_TRUE(flag) << "0.05 in long";

    double slope = 0.0;
    double intercept = 0.0;
    // With no length there is no slope to compute; the line becomes level at the start height 7,
    // and the end height 9 is ignored.
    heightSeg(1, 10, 10, 7, 9).getLine(slope, intercept);
    EXPECT_EQ(slope, 0.0);
    EXPECT_EQ(intercept, 7.0);
}

TEST(HeightSegmentLine, MoveEndKeepsTheLine)
{
    WallHeightSegment s = heightSeg(1, 0, 100, 0, 100);
    // Moving an end slides it along the segment's own line y = x, so the height follows the
    // position: 50 at 50, and -10 when the start is pulled out to -10. The segment can grow as
    // well as shrink this way.
    s.moveEnd(1, 50.0);
    EXPECT_DOUBLE_EQ(s.getHeight(1), 50.0);
    s.moveEnd(0, -10.0);
    EXPECT_DOUBLE_EQ(s.getHeight(0), -10.0);
    WallHeightSegment tiny = heightSeg(1, 0, 0.0005, 0, 1);
    // Taken literally the slope is 1 / 0.0005 = 2000, and the end would shoot up to 10000 at
    // position 5. Under such a length the position moves and the height stays.
    tiny.moveEnd(1, 5.0);
    EXPECT_EQ(tiny.getHeight(1), 1.0) << "too short to carry a slope";
    EXPECT_EQ(tiny.getPosition(1), 5.0);
}

TEST(HeightSegmentLine, GapsLayersAndSides)
{
    const WallHeightSegment a = heightSeg(1, 0, 10, 0, 0, 0, 0);
    double gap = 0.0;
    // The result says where the other segment lies: 0 after this one, 1 before it, 4 inside it.
    // The gap is measured between the facing ends, here 15 - 10 = 5 and below 0 - (-2) = 2.
    EXPECT_EQ(a.gapTo(heightSeg(1, 15, 20, 0, 0), gap), 0);
    EXPECT_EQ(gap, 5.0);
    EXPECT_EQ(a.gapTo(heightSeg(1, -8, -2, 0, 0), gap), 1);
    EXPECT_EQ(gap, 2.0);
    EXPECT_EQ(a.gapTo(heightSeg(1, 8, 12, 0, 0), gap), 0);
    EXPECT_EQ(gap, -2.0) << "an overlap is a negative gap";
    EXPECT_EQ(a.gapTo(heightSeg(1, 2, 8, 0, 0), gap), 4);
    // Layer ranges include both ends: 0..0 and 0..3 share layer 0, while 0..0 and 1..3 share none.
    EXPECT_TRUE(a.layersOverlap(heightSeg(1, 0, 1, 0, 0, 0, 3)));
    EXPECT_FALSE(a.layersOverlap(heightSeg(1, 0, 1, 0, 0, 1, 3)));
    // A side number is not a layer number. Layer 0 answers to side 0 and also to 5, and layer 2,
    // tested in b below, answers to side 1.
    EXPECT_TRUE(a.appliesToSide(0));
    EXPECT_FALSE(a.appliesToSide(1));
    EXPECT_TRUE(a.appliesToSide(5));
    EXPECT_FALSE(a.appliesToSide(2));
    const WallHeightSegment b = heightSeg(1, 0, 1, 0, 0, 2, 2);
    EXPECT_TRUE(b.appliesToSide(1));
}

TEST(HeightSegmentLine, Subtract)
{
    WallHeightSegment s = heightSeg(2, 0, 10, 5, 5);
    WallHeightSegment rest;
    // The result tells what is left: 1 nothing, 2 one piece in s itself, 3 two pieces, with the
    // second in rest. Only the stretch of the argument counts here; its heights of 0 differ from 5
    // and the cut is made all the same. After a 3 the caller must keep rest, or the part from 6 to
    // 10 is lost.
    EXPECT_EQ(s.subtract(heightSeg(2, 4, 6, 0, 0), rest), 3);
    EXPECT_EQ(s.getPosition(0), 0.0);
    EXPECT_EQ(s.getPosition(1), 4.0);
    EXPECT_EQ(rest.getPosition(0), 6.0);
    EXPECT_EQ(rest.getPosition(1), 10.0);
    EXPECT_EQ(rest.getKind(), 2);

    WallHeightSegment whole = heightSeg(2, 0, 10, 5, 5);
    EXPECT_EQ(whole.subtract(heightSeg(2, 0, 12, 0, 0), rest), 1);
    // A segment that is wholly covered is marked by kind 0 rather than by an empty stretch.
    EXPECT_EQ(whole.getKind(), 0);

    WallHeightSegment left = heightSeg(2, 0, 10, 5, 5);
    EXPECT_EQ(left.subtract(heightSeg(2, 6, 12, 0, 0), rest), 2);
    EXPECT_EQ(left.getPosition(1), 6.0);
    WallHeightSegment right = heightSeg(2, 0, 10, 5, 5);
    EXPECT_EQ(right.subtract(heightSeg(2, -2, 3, 0, 0), rest), 2);
    EXPECT_EQ(right.getPosition(0), 3.0);
    WallHeightSegment apart = heightSeg(2, 0, 10, 5, 5);
    // Touching at 10 is no overlap, so nothing is removed, yet the answer is still 2. A 2
    // therefore does not prove that the segment was changed.
    EXPECT_EQ(apart.subtract(heightSeg(2, 10, 12, 0, 0), rest), 2);
    EXPECT_EQ(apart.getPosition(1), 10.0);
}

TEST(HeightSegmentGoverns, OrderKindAndCrossing)
{
    WallHeightSegment rest;
    WallHeightSegment low = heightSeg(2, 0, 10, 10, 10);
    WallHeightSegment high = heightSeg(2, 0, 10, 12, 12);
    // 1 means the first argument governs, -1 the second, 0 that neither does. Swapping the
    // arguments swaps the sign, as the next check shows.
    EXPECT_EQ(WallHeightSegment::compareOverlap(high, low, rest, false), 1) << "the higher bottom governs";
    EXPECT_EQ(WallHeightSegment::compareOverlap(low, high, rest, false), -1);
    WallHeightSegment lowTop = heightSeg(1, 0, 10, 10, 10);
    WallHeightSegment highTop = heightSeg(1, 0, 10, 12, 12);
    EXPECT_EQ(WallHeightSegment::compareOverlap(highTop, lowTop, rest, false), -1) << "the lower top governs";
    EXPECT_EQ(WallHeightSegment::compareOverlap(lowTop, highTop, rest, false), 1);
    WallHeightSegment pony = heightSeg(5, 0, 10, 12, 12);
    // The last argument decides how kind 5 is judged. The pair is 12 against 10 both times: as a
    // top the lower one governs, which is the second; as a bottom the higher one, which is the
    // first.
    EXPECT_EQ(WallHeightSegment::compareOverlap(pony, lowTop, rest, true), -1) << "kind 5 as a top";
    EXPECT_EQ(WallHeightSegment::compareOverlap(pony, lowTop, rest, false), 1) << "kind 5 as a bottom";
    WallHeightSegment nearly = heightSeg(2, 0, 10, 10.5, 10.5);
    // Half a unit of difference counts as equal height, so callers must be ready for 0 and not
    // just for a sign.
    EXPECT_EQ(WallHeightSegment::compareOverlap(nearly, low, rest, false), 0);
    WallHeightSegment roof = heightSeg(3, 0, 10, 5, 5);
    // With 5 against 12, a lower-top rule would answer 1; the -1 shows that kind 3 is not judged
    // as a top here.
    EXPECT_EQ(WallHeightSegment::compareOverlap(roof, highTop, rest, false), -1);
    WallHeightSegment later = heightSeg(2, 10, 20, 0, 0);
    // 1 is also the answer for segments that merely touch, so it does not by itself mean that they
    // overlap.
    EXPECT_EQ(WallHeightSegment::compareOverlap(low, later, rest, false), 1) << "not overlapping";

    // Crossing lines: the second is cut at the crossing and the rest
    // handed back from there.
    WallHeightSegment rising = heightSeg(2, 0, 100, 0, 100);
    WallHeightSegment falling = heightSeg(2, 0, 100, 100, 0);
    // Up to 50 the falling line is the higher bottom and governs; beyond 50 the rising one would.
    // One answer cannot hold for both stretches, so it covers the part before the crossing, and
    // the second argument is changed in place to match.
    EXPECT_EQ(WallHeightSegment::compareOverlap(rising, falling, rest, false), -1);
    EXPECT_DOUBLE_EQ(falling.getPosition(1), 50.0);
    EXPECT_DOUBLE_EQ(falling.getHeight(1), 50.0);
    EXPECT_EQ(rest.getKind(), 2);
    EXPECT_DOUBLE_EQ(rest.getPosition(0), 50.0);
    EXPECT_DOUBLE_EQ(rest.getHeight(0), 50.0);
    EXPECT_EQ(rest.getPosition(1), 100.0);
}

TEST(HeightSegmentList, MergeNeedsOneSourceAndLine)
{
    WallHeightSegmentList list{heightSeg(1, 0, 10, 96, 96), heightSeg(1, 10, 20, 96, 96), heightSeg(1, 20, 30, 97, 97)};
    // The result is the number of segments left, not the number joined: the two at 96 become one
    // from 0 to 20, and the touching piece at 97 stays apart.
    EXPECT_EQ(mergeAdjacentHeightSegments(list), 2);
    EXPECT_EQ(list[0].getPosition(1), 20.0);

    // Two platforms' collinear touching pieces stay two.
    platForm platformA;
    platForm platformB;
    WallHeightSegment a = heightSeg(1, 0, 10, 96, 96);
    WallHeightSegment b = heightSeg(1, 10, 20, 96, 96);
    a.setSourceObject(&platformA);
    b.setSourceObject(&platformB);
    // Setting the object also sets the source type, and both segments get the same one. What keeps
    // them apart below is thus the object, not the type.
    EXPECT_EQ(a.getSourceType(), 52);
    WallHeightSegmentList two{a, b};
    EXPECT_EQ(mergeAdjacentHeightSegments(two), 2);
}

TEST(HeightSegmentList, SortSplitAndShortPieces)
{
    WallHeightSegmentList list{heightSeg(1, 5, 10, 1, 1), heightSeg(2, 0, 5, 2, 2), heightSeg(1, 0, 3, 3, 3), heightSeg(2, 5, 6, 4, 4)};
    // The start position is the sole key; kind plays no part, so the kind 2 piece at 0 stays ahead
    // of the kind 1 piece at 0. The heights 1 to 4 serve as labels for the original order.
    sortHeightSegments(list);
    EXPECT_EQ(list[0].getHeight(0), 2.0) << "equal starts keep their order";
    EXPECT_EQ(list[1].getHeight(0), 3.0);
    EXPECT_EQ(list[2].getHeight(0), 1.0);
    EXPECT_EQ(list[3].getHeight(0), 4.0);

    // Many equal starts (beyond the small-range sort) keep their order.
    WallHeightSegmentList many;
    for (int i = 0; i < 64; ++i) {
        // The starts cycle through 0, 1 and 2, and each height holds the insertion index. In a
        // stable result the heights must therefore rise within every group of equal starts.
        many.push_back(heightSeg(1, double((i * 7) % 3), 20, double(i), double(i)));
    }
    sortHeightSegments(many);
    for (size_t i = 1; i < many.size(); ++i) {
        if (many[i].getPosition(0) == many[i - 1].getPosition(0)) {
            EXPECT_LT(many[i - 1].getHeight(0), many[i].getHeight(0)) << i;
        }
    }

    WallHeightSegmentList one{heightSeg(1, 0, 10, 96, 96)};
    size_t at = 0;
    // The index is passed by reference and moves on to the second half, so a loop that splits as
    // it goes continues behind the cut.
    splitHeightSegmentAt(one, at, 4.0);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(at, 1u);
    EXPECT_EQ(one[1].getHeight(0), 96.0);
    EXPECT_EQ(one[0].getPosition(1), 4.0);
    EXPECT_EQ(one[1].getPosition(0), 4.0);

    WallHeightSegmentList mixed{heightSeg(1, 0, 0.05, 1, 1), heightSeg(0, 0, 10, 1, 1), heightSeg(1, 0, 10, 1, 1)};
    // Kind 0 goes whatever its length, along with the piece of 0.05. The result counts the removed
    // segments, unlike that of the merge, which counts those left.
    EXPECT_EQ(removeShortHeightSegments(mixed, 0.1), 2);
    EXPECT_EQ(mixed.size(), 1u);
}

TEST(HeightSegmentList, Lookups)
{
    const WallHeightSegmentList list{heightSeg(1, 0, 10, 96, 96), heightSeg(1, 20, 30, 96, 96), heightSeg(1, 50, 60, 96, 96),
                                     heightSeg(2, 12, 14, 0, 0), heightSeg(1, 15, 18, 0, 0, 1, 1)};
    // From segment 1 the nearest in position on this side is the one at 15 to 18, but it is on
    // another layer, and the one at 12 to 14 has another kind. Both are passed over and index 0 is
    // found. With nothing on the side asked for, the answer is -1.
    EXPECT_EQ(findNearestHeightSegment(list, 1, 0), 0);
    EXPECT_EQ(findNearestHeightSegment(list, 1, 1), 2);
    EXPECT_EQ(findNearestHeightSegment(list, 0, 0), -1);
    EXPECT_EQ(findExtremeHeightSegment(list, 0, 1, true), 2);
    EXPECT_EQ(findExtremeHeightSegment(list, 0, 1, false), 0);
    EXPECT_EQ(findExtremeHeightSegment(list, 4, 1, false), -1);
    EXPECT_EQ(findHeightSegmentChain(list, 0, 1, 0), 0);
    EXPECT_EQ(findHeightSegmentChain(list, 0, 1, 1), 2);
    double min = 0.0;
    double max = 0.0;
    // The span takes in all five segments whatever their kind or layer.
    EXPECT_EQ(getHeightSegmentSpan(list, min, max), 5);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(max, 60.0);
    EXPECT_EQ(getHeightSegmentSpan({}, min, max), 0);
    // An empty list leaves the minimum above the maximum, so the pair must not be used as a range
    // when the count is 0.
    EXPECT_EQ(min, 32766.0);
    EXPECT_EQ(max, -32766.0);
}

TEST(HeightSegmentInsert, GoverningAndGoverned)
{
    // A lower top governs the middle of a higher one: the old one is split
    // round it.
    WallHeightSegmentList list{heightSeg(1, 0, 100, 100, 100)};
    // Three pieces result: 0 to 40 at 100, 40 to 60 at 90, 60 to 100 at 100. The tail keeps the
    // height of the old line.
    insertHeightSegment(heightSeg(1, 40, 60, 90, 90), list, 0, false, false);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].getPosition(1), 40.0);
    EXPECT_EQ(list[1].getHeight(0), 90.0);
    EXPECT_EQ(list[2].getPosition(0), 60.0);
    EXPECT_EQ(list[2].getHeight(0), 100.0);

    // A higher top over it is governed wholly and changes nothing.
    const WallHeightSegmentList before = list;
    insertHeightSegment(heightSeg(1, 45, 55, 95, 95), list, 0, false, false);
    EXPECT_EQ(list, before);
    // Inverted, the new piece wins instead.
    WallHeightSegmentList inverted = before;
    insertHeightSegment(heightSeg(1, 45, 55, 95, 95), inverted, 0, true, false);
    // The piece from 40 to 60 at 90 is split round the new one at 45 and 55, which adds two to the
    // three segments.
    EXPECT_EQ(inverted.size(), 5u);

    // A piece under 0.1 in changes nothing.
    insertHeightSegment(heightSeg(1, 10, 10.05, 10, 10), list, 0, false, false);
    EXPECT_EQ(list, before);

    // Other kinds and other layers pass each other.
    insertHeightSegment(heightSeg(1, 0, 100, 10, 10, 2, 2), list, 0, false, false);
    // At height 10 it would beat all the others as the lower top, but layer 2 does not meet layer
    // 0, so it is added beside them without cutting any.
    EXPECT_EQ(list.size(), 4u);
}

TEST(HeightSegmentInsert, CrossingPieceComesBack)
{
    WallHeightSegmentList list{heightSeg(2, 0, 100, 0, 100)};
    // The new piece wins from 0 to 50 and loses from there on. Its remainder has to be compared
    // again on its own and vanishes, which is why two segments result and not three.
    insertHeightSegment(heightSeg(2, 0, 100, 100, 0), list, 0, false, false);
    // The higher bottom governs on each side of the crossing.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].getHeight(0), 100.0);
    EXPECT_DOUBLE_EQ(list[0].getPosition(1), 50.0);
    EXPECT_DOUBLE_EQ(list[1].getPosition(0), 50.0);
    EXPECT_DOUBLE_EQ(list[1].getHeight(1), 100.0);
}

TEST(HeightSegmentList, EndCrossingsCutAtTheCrossing)
{
    // At the start the bottom rises through the top: both start where they
    // cross.
    WallHeightSegmentList list{heightSeg(1, 0, 100, 96, 96), heightSeg(2, 0, 100, 120, 0)};
    // Before the crossing the bottom lies above the top, which would give the wall a negative
    // height there. 120 - 1.2x = 96 gives x = 20, and both segments must be moved, or one would
    // start without the other.
    resolveEndCrossings(list, 0, 100.0);
    ASSERT_EQ(list.size(), 2u);
    // The bottom falls from 120 to 0; it meets 96 at 20.
    EXPECT_NEAR(list[0].getPosition(0), 20.0, 1e-9);
    EXPECT_NEAR(list[1].getPosition(0), 20.0, 1e-9);
    EXPECT_NEAR(list[1].getHeight(0), 96.0, 1e-9);
    // Lines that never cross stay.
    WallHeightSegmentList fine{heightSeg(1, 0, 100, 96, 96), heightSeg(2, 0, 100, 0, 0)};
    const WallHeightSegmentList copy = fine;
    resolveEndCrossings(fine, 0, 100.0);
    EXPECT_EQ(fine, copy);
}

TEST(HeightSegmentList, LegacyRecord)
{
    // Before version 300: an int16 count and two bytes.
    std::vector<uint8_t> segmentBytes;
    {
        Dyn_BuffIOStream out(segmentBytes, kVersionNewest, baseIOStream::kAccessWrite);
        heightSeg(1, 0, 10, 96, 96).write(out);
    }
    SegmentBytes old;
    old.put<int16_t>(1);
    old.put<int16_t>(0);
    // One segment in the version-299 layout.
    old.put<int8_t>(1);
    old.put<uint8_t>(0);
    old.put<uint8_t>(0);
    old.put<uint8_t>(0);
    for (const double v : {96.0, 96.0, 0.0, 10.0}) {
        old.put<double>(v);
    }
    old.put<int32_t>(0);
    old.put<uint8_t>(0);
    old.put<uint8_t>(0);
    {
        Dyn_BuffIOStream in(old.data, 299, baseIOStream::kAccessRead);
        WallHeightSegmentList list;
        readHeightSegmentList(in, list);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].getPosition(1), 10.0);
        // Confirms that the two bytes behind the old count, the padding and the byte-wide layers
        // were all consumed.
        EXPECT_EQ(in.remaining(), 0u);
    }
    // A count larger than the bytes hold, and a negative count, are damage.
    for (const int32_t count : {1000000, -1}) {
        SegmentBytes bad;
        bad.put<int32_t>(count);
        bad.data.insert(bad.data.end(), segmentBytes.begin(), segmentBytes.end());
        Dyn_BuffIOStream in(bad.data, kVersionNewest, baseIOStream::kAccessRead);
        // The list starts with one segment so that the last check can tell whether a refused read
        // left the old content alone.
        WallHeightSegmentList list{heightSeg(1, 0, 1, 1, 1)};
        testing_support::ReportWatch watch;
        // If nothing is thrown the code stays -1 and the comparison below fails, so a missing
        // exception shows up too.
        int code = -1;
        try {
            readHeightSegmentList(in, list);
        } catch (const baseIOStream::exception& failure) {
            code = failure.getCode();
        }
        EXPECT_EQ(code, baseIOStream::kBadData) << "refused before reading: " << count;
        int reported = 0;
        for (const MessageRecord& record : watch.added()) {
            reported += record.code == 272030113 ? 1 : 0;
        }
        EXPECT_EQ(reported, 1) << count;
        EXPECT_EQ(list.size(), 1u) << "the list is kept";
    }
}

// A stream over bytes whose reader cancels the read once it has passed a
// given place, as the progress dialog does when the user cancels.
class CancellingSegmentStream : public Dyn_BuffIOStream {
public:
    CancellingSegmentStream(std::vector<uint8_t>& bytes, size_t cancelAt)
        : Dyn_BuffIOStream(bytes, kVersionNewest, baseIOStream::kAccessRead), mCancelAt(cancelAt)
    {
    }
    void read(void* buffer, size_t count) override
    {
        // The check comes before the base read, so the failing read consumes nothing. A read that
        // ends exactly at the mark still goes through.
        if (tell() + count > mCancelAt) {
            throw baseIOStream::exception(baseIOStream::kCancelled);
        }
        Dyn_BuffIOStream::read(buffer, count);
    }

private:
    size_t mCancelAt;
};

TEST(HeightSegmentList, ACancelledReadIsPassedOnUnreportedAndDamageIsReported)
{
    // Two segments; the read is cancelled inside the second, or the bytes
    // end there.
    std::vector<uint8_t> bytes;
    {
        Dyn_BuffIOStream out(bytes, kVersionNewest, baseIOStream::kAccessWrite);
        out.writeInt32(2);
        heightSeg(1, 0, 10, 96, 96).write(out);
        heightSeg(2, 0, 10, 0, 0).write(out);
    }
    // Ten bytes from the end lies inside the second segment, whose four doubles alone take 32.
    // Both cases fail at this same place, so they differ in the cause alone.
    const size_t inSecond = bytes.size() - 10;
    struct Case {
        const char* what;
        bool cancelled;
        int wantCode;
        int wantReports;
    } cases[] = {{"cancelled", true, baseIOStream::kCancelled, 0}, {"cut off", false, baseIOStream::kReadPastEnd, 1}};
    for (const Case& c : cases) {
        // The cancelled case gets the whole buffer, so running out of bytes cannot be what stops
        // it. The cut case expects kReadPastEnd and not kBadData, so a count of 2 must still pass
        // the check made before reading.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(c.cancelled ? bytes.size() : inSecond));
        std::unique_ptr<baseIOStream> in;
        if (c.cancelled) {
            in = std::make_unique<CancellingSegmentStream>(cut, inSecond);
        } else {
            in = std::make_unique<Dyn_BuffIOStream>(cut, kVersionNewest, baseIOStream::kAccessRead);
        }
        testing_support::ReportWatch watch;
        WallHeightSegmentList list{heightSeg(1, 0, 1, 1, 1)};
        int code = -1;
        try {
            readHeightSegmentList(*in, list);
        } catch (const baseIOStream::exception& failure) {
            code = failure.getCode();
        }
        EXPECT_EQ(code, c.wantCode) << c.what;
        int reported = 0;
        for (const MessageRecord& record : watch.added()) {
            reported += record.code == 272030113 ? 1 : 0;
        }
        // Damage is reported once; a cancel is the user's choice, so it travels up as an exception
        // without a report.
        EXPECT_EQ(reported, c.wantReports) << c.what;
        EXPECT_EQ(list.size(), 1u) << c.what << ": the list is kept";
    }
}

TEST(HeightLookup, FacesAndReach)
{
    int code = 0;
    int32_t index = 0;
    const WallHeightSegmentList top{heightSeg(1, 0, 100, 96, 96)};
    EXPECT_EQ(findSegmentHeight(top, 150.0, 1, 0, 0.0, code, index), 96.0) << "the nearest extends";
    EXPECT_EQ(index, 0);
    const WallHeightSegmentList override{heightSeg(14, 0, 100, 96, 96)};
    // Kind 14 does not extend past its ends beyond a small slack: 150 finds nothing, while 100.05
    // below still does. The 0.0 could also be a real height, so the code is what tells the two
    // apart.
    EXPECT_EQ(findSegmentHeight(override, 150.0, 14, 0, 0.0, code, index), 0.0);
    EXPECT_EQ(code, kHeightNone);
    EXPECT_EQ(findSegmentHeight(override, 100.05, 14, 0, 0.0, code, index), 96.0);
    EXPECT_EQ(findSegmentHeight(top, 50.0, 2, 0, 0.0, code, index), 0.0);
    EXPECT_EQ(code, kHeightNone);
    EXPECT_EQ(index, -1);

    const WallHeightSegmentList near{heightSeg(1, 0, 100, 96, 96, 0, 0), heightSeg(1, 0, 100, 96.05, 96.05, 2, 2)};
    // Face 2 asks for both faces. Heights 0.05 apart count as one, and the code says that they
    // agree.
    EXPECT_EQ(findSegmentHeight(near, 50.0, 1, 2, 0.0, code, index), 96.0);
    EXPECT_EQ(code, kHeightBothSides);
    const WallHeightSegmentList apart{heightSeg(1, 0, 100, 100, 100, 0, 0), heightSeg(1, 0, 100, 96, 96, 2, 2)};
    // When the faces differ the lower height is returned, with its face as the code and its place
    // in the list as the index.
    EXPECT_EQ(findSegmentHeight(apart, 50.0, 1, 2, 0.0, code, index), 96.0);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(findSegmentHeight(apart, 50.0, 1, 0, 0.0, code, index), 100.0);
    EXPECT_EQ(code, 0);
    // Face 0 the lower one: its code is 0.
    const WallHeightSegmentList lowerFirst{heightSeg(1, 0, 100, 96, 96, 0, 0), heightSeg(1, 0, 100, 100, 100, 2, 2)};
    EXPECT_EQ(findSegmentHeight(lowerFirst, 50.0, 1, 2, 0.0, code, index), 96.0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(index, 0);

    const WallHeightSegmentList sloped{heightSeg(1, 0, 120, 96, 120)};
    EXPECT_DOUBLE_EQ(findSegmentHeight(sloped, 60.0, 1, 0, 0.0, code, index), 108.0);
    // The offset shifts the position before the line is read: 50 + 10 = 60, and 96 + 0.2 * 60 =
    // 108. Added to the height it would have given 116.
    EXPECT_DOUBLE_EQ(findSegmentHeight(sloped, 50.0, 1, 0, 10.0, code, index), 108.0) << "extra offset";
}

TEST(PriorityIntervals, HigherKeepsItsStretch)
{
    std::vector<PriorityInterval> list{{0.0, 30.0, 1}};
    // The higher priority cuts the lower one in two, and both remainders keep their own priority.
    insertPriorityInterval(list, 10.0, 20.0, 2, 0.01);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].end, 10.0);
    EXPECT_EQ(list[0].priority, 1);
    EXPECT_EQ(list[1].start, 10.0);
    EXPECT_EQ(list[1].priority, 2);
    EXPECT_EQ(list[2].start, 20.0);
    EXPECT_EQ(list[2].priority, 1);

    std::vector<PriorityInterval> higher{{0.0, 30.0, 3}};
    insertPriorityInterval(higher, 10.0, 20.0, 2, 0.01);
    ASSERT_EQ(higher.size(), 1u);
    EXPECT_EQ(higher[0].priority, 3);

    std::vector<PriorityInterval> empty;
    insertPriorityInterval(empty, 0.0, 10.0, 1, 0.01);
    insertPriorityInterval(empty, 10.0, 20.0, 1, 0.01);
    ASSERT_EQ(empty.size(), 1u) << "neighbours of equal priority join";
    EXPECT_EQ(empty[0].end, 20.0);

    std::vector<PriorityInterval> full{{0.0, 30.0, 1}};
    testing_support::ReportWatch watch(true);
    // The last argument caps the list at two, while this split needs three entries. The list stays
    // within the cap and the shortfall is reported once.
    insertPriorityInterval(full, 10.0, 20.0, 2, 0.01, 2);
    EXPECT_EQ(full.size(), 2u);
    EXPECT_EQ(watch.count("314002903"), 1);
}

TEST(HeightOverrides, ALayersOwnTopReplacesThePlatformTopItOverlapsAndOnlyThat)
{
    const auto top = [](double height, double from, double to, int16_t layer, int16_t source) {
        WallHeightSegment s;
        s.init(WallHeightSegment::kTop, height, layer, from, to);
        s.setLayers(layer, layer);
        s.setSourceType(source);
        return s;
    };
    WallHeightSegment own;
    own.init(WallHeightSegment::kOverrideTop, 119.0, 2, 40.0, 80.0);
    own.setLayers(2, 2);
    struct Case {
        const char* what;
        WallHeightSegment base;
        // Only starts and their heights are compared, in list order, so each expected list also
        // fixes how many pieces come out.
        std::vector<std::pair<double, double>> expected; // (start, height at start)
    };
    const int16_t platform = WallHeightSegment::kSourcePlatform;
    const Case cases[] = {
        {"a platform top across it", top(96.0, 0.0, 120.0, 2, platform), {{0.0, 96.0}, {40.0, 119.0}, {80.0, 96.0}}},
        // Less than the tolerance (1) before it: no piece before.
        {"starting just before it", top(96.0, 39.5, 120.0, 2, platform), {{40.0, 119.0}, {80.0, 96.0}}},
        {"a roof's top", top(96.0, 0.0, 120.0, 2, WallHeightSegment::kSourceRoof), {{0.0, 96.0}}},
        {"another layer's", top(96.0, 0.0, 120.0, 0, platform), {{0.0, 96.0}}},
        {"overlapping it by the tolerance only", top(96.0, 79.0, 120.0, 2, platform), {{79.0, 96.0}}},
    };
    for (const Case& c : cases) {
        std::vector<WallHeightSegment> list{c.base, own};
        // In the first case the platform's top is left from 0 to 40 and from 80 to 120, with 119
        // between. In the last one the overlap is 80 - 79 = 1, not more than the tolerance, so the
        // top stays whole. Where the override replaces nothing it disappears from the list.
        applyHeightOverrides(list, 1.0);
        std::vector<std::pair<double, double>> got;
        for (const WallHeightSegment& s : list) {
            // No override kind may survive the call: a piece that takes effect becomes an ordinary
            // top.
            EXPECT_EQ(s.getKind(), WallHeightSegment::kTop) << c.what;
            got.emplace_back(s.getPosition(0), s.getHeight(0));
        }
        EXPECT_EQ(got, c.expected) << c.what;
    }
}
