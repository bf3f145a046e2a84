// The stored plot line array: the newest layout written and read back, older
// layouts read by their stream versions, and damaged or cut records refused
// with the array left as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "images/PlotLineArray.h"

namespace {

// Only the ends are set. Colour, weight and mBits keep the defaults of PlotLine, so a test case
// that expects a stored colour or weight has to change those three itself.
PlotLine makeLine(double x0, double y0, double x1, double y1)
{
    PlotLine line;
    line.x0 = x0;
    line.y0 = y0;
    line.x1 = x1;
    line.y1 = y1;
    return line;
}

PlotLineArray sampleArray()
{
    PlotLineArray array;
    array.edgeWeight = 7;
    array.patternWeight = 4;
    array.edgeMarkWeight = 3;
    array.patternMarkWeight = 5;
    // Set to false because a new array starts with true, so a reader that skipped the flag would
    // show up in the comparison.
    array.arrayFlag = false;
    array.edgeColor = rgbColor(10, 20, 30);
    array.patternColor = rgbColor(40, 50, 60);
    // The line with its own attributes: colourByLayer off gives it a stored colour, and pen 6
    // becomes a stored weight of 6.
    PlotSegment own;
    own.start = Location3(1.5, -2.25, 9.0);
    own.end = Location3(100.125, 7.0, 0.0);
    own.red = 200;
    own.green = 100;
    own.blue = 50;
    own.colourByLayer = false;
    own.pen = 6;
    array.append(own);
    // The ends differ in z alone, 0 against 1. A PlotLine keeps only x and y, so both ends fall on
    // (3, 4) and the line is stored as a point. Pen -1 selects the default weight.
    PlotSegment point;
    point.start = Location3(3.0, 4.0, 0.0);
    point.end = Location3(3.0, 4.0, 1.0);
    point.pen = -1;
    array.append(point);
    // Pen 0 here is a real weight of 0, unlike the -1 above, so the record must carry two bytes
    // for it. The kSpecialPen flag is what turns into the kCenterLine bit.
    PlotSegment broken;
    broken.start = Location3(-5.0, 0.0, 0.0);
    broken.end = Location3(5.0, 0.5, 0.0);
    broken.flags = PlotSegment::kSpecialPen;
    broken.pen = 0;
    array.append(broken);
    return array;
}

std::vector<uint8_t> writtenPlotLines(PlotLineArray& array)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    array.write(out);
    return out.bytes();
}

// The ASSERT on the counts leaves this helper before the loop could index past the shorter array.
// It does not end the calling test, which goes on with its next statement.
void expectSameLines(const PlotLineArray& read, const PlotLineArray& stored, const char* label)
{
    ASSERT_EQ(read.getLineCount(), stored.getLineCount()) << label;
    for (size_t n = 0; n < read.getLineCount(); ++n) {
        const PlotLine& a = read.getLines()[n];
        const PlotLine& b = stored.getLines()[n];
        EXPECT_EQ(a.x0, b.x0) << label << n;
        EXPECT_EQ(a.y0, b.y0) << label << n;
        EXPECT_EQ(a.x1, b.x1) << label << n;
        EXPECT_EQ(a.y1, b.y1) << label << n;
        EXPECT_EQ(a.color, b.color) << label << n;
        EXPECT_EQ(a.weight, b.weight) << label << n;
        EXPECT_EQ(a.mBits, b.mBits) << label << n;
    }
}

// Builds stored bytes by hand, in the order a test writes them.
struct Bytes {
    // The version given here does not choose the layout under test, because only single values are
    // written. The layout is chosen later, by the version set on the reading stream.
    memoryBufferIOStream out{kVersionNewest, baseIOStream::kAccessWrite, 0};
    Bytes& u8(uint8_t v)
    {
        out.writeUInt8(v);
        return *this;
    }
    Bytes& i16(int16_t v)
    {
        out.writeInt16(v);
        return *this;
    }
    Bytes& i32(int32_t v)
    {
        out.writeInt32(v);
        return *this;
    }
    Bytes& f32(float v)
    {
        out.writeFloat(v);
        return *this;
    }
    Bytes& f64(double v)
    {
        out.writeDouble(v);
        return *this;
    }
    // A colour: flag byte, three channels, and the spare byte of old streams.
    Bytes& colour(uint8_t flag, uint8_t r, uint8_t g, uint8_t b, bool spare)
    {
        // Takes 4 bytes in the layouts from 1030 on and 5 with the spare byte. A wrong choice
        // shifts all that follows by one byte.
        u8(flag).u8(r).u8(g).u8(b);
        if (spare) {
            u8(0);
        }
        return *this;
    }
};

PlotLineArray readPlotLinesAt(const std::vector<uint8_t>& bytes, int32_t version)
{
    memoryBufferIOStream in(bytes);
    // Must come before read(), which picks the layout by the stream's version.
    in.setVersion(version);
    PlotLineArray array;
    array.read(in);
    // Nothing may be left over: a field read too narrow could still give plausible values but
    // would leave bytes behind. EXPECT is used since ASSERT cannot stand in a function that
    // returns a value.
    EXPECT_EQ(in.remaining(), 0u) << version;
    return array;
}

} // namespace

TEST(PlotLineArrayStore, TheNewestLayoutReadsBackWhole)
{
    PlotLineArray array = sampleArray();
    const std::vector<uint8_t> bytes = writtenPlotLines(array);
    // Header: four weights, the flag, two colours, the count.
    const size_t header = 4 * 2 + 1 + 2 * 4 + 4;
    // Own colour and weight with two ends; a point with the defaults; a
    // centre line of weight 0 with two ends and the default colour.
    const size_t own = 1 + 4 + 2 + 4 * 8;
    // A flag byte and one end of two doubles, 17 bytes. With a header of 21, an own line of 39 and
    // a centre line of 35, the record comes to 112 bytes.
    const size_t point = 1 + 2 * 8;
    const size_t broken = 1 + 2 + 4 * 8;
    ASSERT_EQ(bytes.size(), header + own + point + broken);
    // The point's flag byte lies at 21 + 39 = 60. Both default bits are set, which is why neither
    // a colour nor a weight follows it.
    EXPECT_EQ(bytes[header + own], PlotLine::kDefaultColor | PlotLine::kDefaultWeight | PlotLine::kPoint);

    PlotLineArray read = readPlotLinesAt(bytes, kVersionNewest);
    EXPECT_EQ(read.edgeWeight, 7);
    EXPECT_EQ(read.patternWeight, 4);
    EXPECT_EQ(read.edgeMarkWeight, 3);
    EXPECT_EQ(read.patternMarkWeight, 5);
    EXPECT_FALSE(read.arrayFlag);
    EXPECT_EQ(read.edgeColor, rgbColor(10, 20, 30));
    EXPECT_EQ(read.patternColor, rgbColor(40, 50, 60));
    expectSameLines(read, array, "newest");
    // Only one end was stored, so the reader has to copy it to the second one.
    EXPECT_EQ(read.getLines()[1].x1, 3.0);
    EXPECT_EQ(read.getLines()[1].y1, 4.0);
    EXPECT_EQ(read.getLines()[0].weight, 6);
    EXPECT_EQ(read.getLines()[2].weight, 0);
    EXPECT_NE(read.getLines()[2].mBits & PlotLine::kCenterLine, 0u);

    // The copy the program makes of an array keeps all of it.
    std::unique_ptr<lobject> copy(read.clone());
    auto* copied = dynamic_cast<PlotLineArray*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->edgeMarkWeight, 3);
    expectSameLines(*copied, array, "copy");
}

TEST(PlotLineArrayStore, OlderLayoutsReadByTheirVersion)
{
    struct Case {
        const char* label;
        int32_t version;
        std::function<void(Bytes&)> build;
        int16_t edgeWeight;
        int16_t patternWeight;
        int16_t edgeMark;
        rgbColor edgeColour;
        std::vector<PlotLine> lines;
    };
    PlotLine weightless = makeLine(1, 2, 3, 4);
    PlotLine weighted = makeLine(1, 2, 3, 4);
    // With a stored 0 taken as a real weight, the kDefaultWeight bit must be clear as well. This
    // is what separates the line from the weightless one above.
    weighted.weight = 0;
    weighted.mBits = PlotLine::kDefaultColor;
    PlotLine red = makeLine(5, 6, 7, 8);
    red.color = byLayerColor(rgbColor(255, 0, 0));
    red.weight = 2;
    red.mBits = 0;
    PlotLine point = makeLine(9, 9, 9, 9);
    point.mBits |= PlotLine::kPoint;
    const Case cases[] = {
        {"a stored weight 0 is the default up to 1030", 1030,
         [](Bytes& b) {
             // The count comes first in this layout. Both header weights are stored as 0 and
             // expected as 1, the default that replaces 0 up to this version.
             b.i32(1).i16(0).i16(0).u8(2).u8(0).u8(1).colour(0, 1, 2, 3, false).colour(0, 4, 5, 6, false);
             // kDefaultColor alone is set, so no colour follows but a weight does. The ends are
             // small whole numbers, which a float holds exactly, so comparing them as doubles with
             // EXPECT_EQ is sound.
             b.u8(PlotLine::kDefaultColor).i16(0).f32(1).f32(2).f32(3).f32(4);
         },
         1, 1, 2, rgbColor(1, 2, 3), {weightless}},
        {"and stays 0 from 1031", 1031,
         [](Bytes& b) {
             // Byte for byte the record of the 1030 case, so the differing results can come only
             // from the version.
             b.i32(1).i16(0).i16(0).u8(2).u8(0).u8(1).colour(0, 1, 2, 3, false).colour(0, 4, 5, 6, false);
             b.u8(PlotLine::kDefaultColor).i16(0).f32(1).f32(2).f32(3).f32(4);
         },
         0, 0, 2, rgbColor(1, 2, 3), {weighted}},
        {"1000: two-byte weights, one-byte marks, old colours", 1000,
         [](Bytes& b) {
             b.i32(1).i16(5).i16(3).u8(4).u8(0).u8(1).colour(0, 1, 2, 3, true).colour(0, 4, 5, 6, true);
             b.u8(0).colour(0, 255, 0, 0, true).i16(2).f32(5).f32(6).f32(7).f32(8);
         },
         5, 3, 4, rgbColor(1, 2, 3), {red}},
        {"1418: doubles, one-byte marks, count before the lines", 1418,
         [](Bytes& b) {
             b.i16(5).i16(3).u8(4).u8(0).u8(1).colour(0, 1, 2, 3, false).colour(0, 4, 5, 6, false);
             // kPoint limits the ends to one pair of doubles, and the expected line has 9 in all
             // four coordinates.
             b.i32(1).u8(PlotLine::kDefaultColor | PlotLine::kDefaultWeight | PlotLine::kPoint).f64(9).f64(9);
         },
         5, 3, 4, rgbColor(1, 2, 3), {point}},
        {"1419: two-byte marks", 1419,
         [](Bytes& b) {
             b.i16(5).i16(3).i16(4).i16(0).u8(1).colour(0, 1, 2, 3, false).colour(0, 4, 5, 6, false);
             b.i32(1).u8(PlotLine::kDefaultColor | PlotLine::kDefaultWeight | PlotLine::kPoint).f64(9).f64(9);
         },
         5, 3, 4, rgbColor(1, 2, 3), {point}},
        {"815: the first with default colours, byte weights", 815,
         [](Bytes& b) {
             b.i32(1).u8(5).u8(3).u8(4).u8(0).u8(1).colour(0, 1, 2, 3, true).colour(0, 4, 5, 6, true);
             b.u8(0).colour(0, 255, 0, 0, true).u8(2).f32(5).f32(6).f32(7).f32(8);
         },
         5, 3, 4, rgbColor(1, 2, 3), {red}},
        {"500: byte weights, integer ends, no colours", 500,
         [](Bytes& b) {
             // No colours stand in this header, so the expected edge colour is black, rgbColor(0,
             // 0, 0).
             b.i32(1).u8(2).u8(1).u8(0).u8(0).u8(1);
             b.u8(0).colour(0, 255, 0, 0, true).u8(2).i32(5).i32(6).i32(7).i32(8);
         },
         2, 1, 0, rgbColor(0, 0, 0), {red}},
        {"400: ends before the attributes", 400,
         [](Bytes& b) {
             b.i32(1).u8(2).u8(1).u8(0).u8(0).u8(1);
             b.i32(5).i32(6).i32(7).i32(8).u8(0).colour(0, 255, 0, 0, true).u8(2);
         },
         2, 1, 0, rgbColor(0, 0, 0), {red}},
        {"300: lines beyond the count are read and dropped", 300,
         [](Bytes& b) {
             // Two numbers lead here: 2 line records are stored and 1 line is kept.
             b.i32(2).i32(1).u8(2).u8(1).u8(0).u8(0).u8(1);
             b.i32(5).i32(6).i32(7).i32(8).u8(0).colour(0, 255, 0, 0, true).u8(2);
             // The surplus record has no colour or weight, just four integers and the flag byte:
             // 17 bytes. They must still be consumed, or the check for remaining bytes fails.
             b.i32(1).i32(2).i32(3).i32(4).u8(PlotLine::kDefaultColor | PlotLine::kDefaultWeight);
         },
         2, 1, 0, rgbColor(0, 0, 0), {red}},
    };
    for (const Case& c : cases) {
        Bytes bytes;
        c.build(bytes);
        const PlotLineArray read = readPlotLinesAt(bytes.out.bytes(), c.version);
        EXPECT_EQ(read.edgeWeight, c.edgeWeight) << c.label;
        EXPECT_EQ(read.patternWeight, c.patternWeight) << c.label;
        EXPECT_EQ(read.edgeMarkWeight, c.edgeMark) << c.label;
        EXPECT_EQ(read.edgeColor, c.edgeColour) << c.label;
        // A wrong count ends the whole test here, so the cases after it are not run. The label
        // tells which layout failed.
        ASSERT_EQ(read.getLineCount(), c.lines.size()) << c.label;
        for (size_t n = 0; n < c.lines.size(); ++n) {
            const PlotLine& a = read.getLines()[n];
            const PlotLine& b = c.lines[n];
            EXPECT_EQ(a.x0, b.x0) << c.label;
            EXPECT_EQ(a.y0, b.y0) << c.label;
            EXPECT_EQ(a.x1, b.x1) << c.label;
            EXPECT_EQ(a.y1, b.y1) << c.label;
            EXPECT_EQ(a.color, b.color) << c.label;
            EXPECT_EQ(a.weight, b.weight) << c.label;
            EXPECT_EQ(a.mBits, b.mBits) << c.label;
        }
    }
}

TEST(PlotLineArrayStore, ALineMovedOntoOnePointIsWrittenAsAPoint)
{
    PlotLineArray array;
    PlotSegment segment;
    segment.start = Location3(1, 1, 0);
    segment.end = Location3(2, 2, 0);
    segment.pen = -1;
    array.append(segment);
    // The line had two different ends when it was appended, and both are sent to (3, 3) only now.
    // The writer therefore cannot rely on what was true at append.
    array.mapEnds([](const Location2&) { return Location2(3, 3); });
    const std::vector<uint8_t> bytes = writtenPlotLines(array);
    // 21 bytes of header, one flag byte and a single end: 38 in all. With two ends it would be 54.
    ASSERT_EQ(bytes.size(), 4 * 2 + 1 + 2 * 4 + 4 + 1 + 2 * 8u);
    const PlotLineArray read = readPlotLinesAt(bytes, kVersionNewest);
    ASSERT_EQ(read.getLineCount(), 1u);
    EXPECT_EQ(read.getLines()[0].x1, 3.0);
    EXPECT_EQ(read.getLines()[0].y1, 3.0);
}

TEST(PlotLineArrayStore, LinesWithoutAPlaceAreDroppedOnReading)
{
    const double inf = std::numeric_limits<double>::infinity();
    PlotLineArray array;
    for (const PlotLine& line : {makeLine(inf, 0, inf, 5), makeLine(-inf, 0, inf, 0),
                                 makeLine(std::nan(""), 1, 2, 3), makeLine(1, 2, 3, 4)}) {
        PlotSegment segment;
        segment.start = Location3(line.x0, line.y0, 0);
        segment.end = Location3(line.x1, line.y1, 0);
        array.append(segment);
    }
    // Dropped are the line with both x at the same infinity and the one with a NaN. The line from
    // minus to plus infinity stays, as does the finite one. The dropped records are still read to
    // their end, since the helper checks that no bytes remain.
    const PlotLineArray read = readPlotLinesAt(writtenPlotLines(array), kVersionNewest);
    ASSERT_EQ(read.getLineCount(), 2u);
    EXPECT_EQ(read.getLines()[0].x0, -inf);
    EXPECT_EQ(read.getLines()[1].x1, 3.0);
}

TEST(PlotLineArrayStore, DamagedAndCutRecordsAreRefusedAndTheArrayKept)
{
    PlotLineArray sample = sampleArray();
    const std::vector<uint8_t> bytes = writtenPlotLines(sample);
    // The count follows 17 bytes of weights, flag and colours, and takes bytes 17 to 20.
    const size_t countAt = 4 * 2 + 1 + 2 * 4;

    // These values differ from the sample's 3 lines, 7, 3 and false, so a header applied before
    // the record proved good would be noticed.
    const auto expectKept = [](const PlotLineArray& array, const std::string& label) {
        EXPECT_EQ(array.getLineCount(), 1u) << label;
        EXPECT_EQ(array.edgeWeight, 9) << label;
        EXPECT_EQ(array.edgeMarkWeight, 0) << label;
        EXPECT_TRUE(array.arrayFlag) << label;
    };
    const auto before = [] {
        PlotLineArray array;
        array.edgeWeight = 9;
        array.append(PlotSegment());
        return array;
    };

    // Counts that cannot be: negative, or more lines than the record holds.
    for (const int32_t count : {-1, 4, 1 << 30}) {
        std::vector<uint8_t> damaged = bytes;
        for (int i = 0; i < 4; ++i) {
            // Writes the count with its lowest byte first. The cast to unsigned makes -1 four
            // bytes of FF, and 4 becomes 04 00 00 00.
            damaged[countAt + size_t(i)] = uint8_t(uint32_t(count) >> (8 * i));
        }
        memoryBufferIOStream in(damaged);
        PlotLineArray array = before();
        try {
            array.read(in);
            // Reached only if read() returns normally. An exception of another type is not caught
            // below and fails the test too.
            ADD_FAILURE() << "a count of " << count << " was taken";
        } catch (const baseIOStream::exception& error) {
            // Either code will do: a count of 4 over three stored lines may be refused at once or
            // run out of bytes at the fourth.
            EXPECT_TRUE(error.getCode() == baseIOStream::kBadData || error.getCode() == baseIOStream::kReadPastEnd)
                << count;
        }
        expectKept(array, "count " + std::to_string(count));
    }
    // Cut anywhere.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // Keeps the first n bytes, from none up to 111 of 112. That includes cuts that fall
        // between whole parts, at 21, 60 and 77, where only the count tells that lines are
        // missing.
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)));
        // A new array for each cut, so that one failed read cannot affect the check of the next.
        PlotLineArray array = before();
        EXPECT_THROW(array.read(in), baseIOStream::exception) << n;
        expectKept(array, "cut at " + std::to_string(n));
    }
}
