/*
 * Holds flat line segments with their own or default pens, draws them and stores them in a
 * versioned stream. Segments come in through append, which turns each into a PlotLine, or through
 * read, which understands several older layouts; write produces only the newest. A line's colour
 * and weight may defer to the array's edge or pattern defaults, and draw resolves that per line
 * from the kPattern bit. The default-colour state is held twice, in the line's colour and in
 * mBits, and the code here keeps the two in step.
 */
#include "images/PlotLineArray.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "document/baseIOStream.h"
#include "draw/drawingContext.h"
#include "foundation/Location2.h"

PlotLine::PlotLine(const PlotSegment& segment)
    : x0(segment.start.x), y0(segment.start.y), x1(segment.end.x), y1(segment.end.y),
      color(rgbColor(segment.red, segment.green, segment.blue), segment.colourByLayer),
      weight(segment.pen >= 0 ? segment.pen : int16_t(-1))
{
    // A new line starts with both default bits set, so the bits are cleared and built again from
    // what the segment says.
    mBits = 0;
    if ((segment.flags & PlotSegment::kSpecialPen) != 0) {
        mBits |= kCenterLine;
    }
    if (color.isByLayer()) {
        mBits |= kDefaultColor;
    }
    if (weight == -1) {
        mBits |= kDefaultWeight;
    }
    // Judged from the flat ends and not from the segment's own kPoint flag: an edge that runs
    // straight along the depth collapses to a point here.
    if (x0 == x1 && y0 == y1) {
        mBits |= kPoint;
    }
}

void PlotLineArray::reset()
{
    mLines.clear();
    edgeWeight = 2;
    patternWeight = 1;
    edgeColor = rgbColor(0, 0, 0);
    patternColor = rgbColor(0, 0, 0);
    edgeMarkWeight = 0;
    patternMarkWeight = 0;
    arrayFlag = true;
}

void PlotLineArray::useDefaultColours()
{
    for (PlotLine& line : mLines) {
        // Colour and bit change together, because draw asks the colour while the stored form is
        // steered by the bit.
        line.color.setByLayer(true);
        line.mBits |= PlotLine::kDefaultColor;
    }
}

// The mapping can bring two ends together or part them. kPoint is not updated here; write works it
// out again before it stores a line.
void PlotLineArray::mapEnds(const std::function<Location2(const Location2&)>& mapping)
{
    for (PlotLine& line : mLines) {
        const Location2 start = mapping(Location2(line.x0, line.y0));
        const Location2 end = mapping(Location2(line.x1, line.y1));
        line.x0 = start.x;
        line.y0 = start.y;
        line.x1 = end.x;
        line.y1 = end.y;
    }
}

size_t PlotLineArray::dropShorterThan(double length)
{
    // A line of exactly the given length stays. Points have length 0, so any length above 0
    // removes them and a length of 0 removes nothing.
    return std::erase_if(mLines, [length](const PlotLine& line) {
        return std::hypot(line.x1 - line.x0, line.y1 - line.y0) < length;
    });
}

void PlotLineArray::draw(drawingContext& context, int32_t index, double scaleX, double scaleY, double offsetX,
                         double offsetY) const
{
    if (mLines.empty()) {
        return;
    }
    // A single index becomes a range of one line; an index past the end draws nothing, because the
    // loop also stops at the array's size.
    const size_t first = index >= 0 ? size_t(index) : 0;
    const size_t last = index >= 0 ? first + 1 : mLines.size();
    // Output without colour draws every line black, or in its grey where
    // the output keeps greys.
    const bool inColour = context.isPrintInColor();
    const bool grey = !inColour && context.isColorOffGrayscale();
    const auto shown = [inColour, grey](const rgbColor& colour) {
        if (inColour) {
            return colour;
        }
        if (!grey) {
            return rgbColor(0, 0, 0);
        }
        rgbColor level = colour;
        level.toGrey();
        return level;
    };
    std::unique_ptr<drawingContext::penSelector> pen;
    int16_t penWeight = -2;
    rgbColor penColour;
    for (size_t i = first; i < last && i < mLines.size(); ++i) {
        const PlotLine& line = mLines[i];
        const bool pattern = (line.mBits & PlotLine::kPattern) != 0;
        // A weight of 0 is the line's own and is kept; only a negative one falls back to the
        // kind's default.
        const int16_t weight = line.weight >= 0 ? line.weight : (pattern ? patternWeight : edgeWeight);
        const rgbColor colour = shown(line.color.isByLayer() ? (pattern ? patternColor : edgeColor) : line.color.colour);
        // Compares the colour as it is shown, so when all output is black, lines of different
        // colours but equal weight share one pen.
        if (pen == nullptr || weight != penWeight || !(colour == penColour)) {
            // The old selector must be gone before the next is built. Assigning alone would
            // construct the new one first and destroy the old one after it, leaving two on the
            // same context for a moment.
            pen.reset();
            pen = std::make_unique<drawingContext::penSelector>(context, host::PenStyle::Solid,
                                                                context.getDevicePenWidth(uint16_t(weight)), colour);
            penWeight = weight;
            penColour = colour;
        }
        const Location2 a(scaleX * line.x0 + offsetX, scaleY * line.y0 + offsetY);
        const Location2 b(scaleX * line.x1 + offsetX, scaleY * line.y1 + offsetY);
        if ((line.mBits & PlotLine::kCenterLine) == 0) {
            context.drawLine(a, b);
            continue;
        }
        // A broken line: two long strokes and a short one between them.
        static constexpr double kPieces[3][2] = {{0.0, 0.4}, {0.48, 0.52}, {0.6, 1.0}};
        // The pieces are fractions of the mapped line: one 100 long is drawn from 0 to 40, 48 to
        // 52 and 60 to 100, whatever the scale.
        for (const auto& piece : kPieces) {
            context.drawLine(Location2(a.x + (b.x - a.x) * piece[0], a.y + (b.y - a.y) * piece[0]),
                             Location2(a.x + (b.x - a.x) * piece[1], a.y + (b.y - a.y) * piece[1]));
        }
    }
}

namespace {

// Stream versions at which the stored plot line array changed.
constexpr int32_t kPlotLinesOldCount = 345;       // below: an old line count leads, its surplus lines are dropped
constexpr int32_t kPlotLineAttributesFirst = 449; // below: a line's coordinates come before its attributes
constexpr int32_t kPlotLineFloatEnds = 517;       // from here: ends as floats (before: 32-bit integers)
constexpr int32_t kPlotLinesColours = 815;        // from here: the array stores its two default colours
constexpr int32_t kPlotLineWideWeights = 900;     // from here: weights take two bytes
constexpr int32_t kPlotLineZeroWeightKept = 1031; // below: a stored weight 0 means the default
constexpr int32_t kPlotLinesCountFirst = 1297;    // from here: the count comes right before the lines
constexpr int32_t kPlotLineDoubleEnds = 1418;     // from here: ends as doubles
constexpr int32_t kPlotLinesWideMarks = 1419;     // from here: the mark weights take two bytes

// Bytes of the smallest stored line: its flag byte and two ends of the
// narrowest kind.
constexpr uint64_t kLeastPlotLineBytes = 1 + 2 * 4;

double readPlotLineValue(baseIOStream& stream, int32_t version)
{
    if (version < kPlotLineFloatEnds) {
        return double(stream.readInt32());
    }
    if (version < kPlotLineDoubleEnds) {
        return double(stream.readFloat());
    }
    return stream.readDouble();
}

int16_t readPlotLineWeight(baseIOStream& stream, int32_t version)
{
    int16_t weight = version >= kPlotLineWideWeights ? stream.readInt16() : int16_t(stream.readUInt8());
    // In these older streams 0 was the mark for the default, which is -1 in memory; from version
    // 1031 on a stored 0 stays 0.
    if (version < kPlotLineZeroWeightKept && weight == 0) {
        weight = -1;
    }
    return weight;
}

void readPlotLineAttributes(baseIOStream& stream, int32_t version, PlotLine& line)
{
    line.mBits = stream.readUInt8();
    if ((line.mBits & PlotLine::kDefaultColor) == 0) {
        line.color.read(stream);
        // The stored colour can itself say that it follows the default although the bit was clear,
        // so the bit is set to match.
        if (line.color.isByLayer()) {
            line.mBits |= PlotLine::kDefaultColor;
        }
    } else {
        line.color = byLayerColor();
    }
    line.weight = -1;
    if ((line.mBits & PlotLine::kDefaultWeight) == 0) {
        line.weight = readPlotLineWeight(stream, version);
        // A weight can be stored explicitly and still mean the default; the bit then follows the
        // value.
        if (line.weight == -1) {
            line.mBits |= PlotLine::kDefaultWeight;
        }
    }
}

void readPlotLineEnds(baseIOStream& stream, int32_t version, PlotLine& line, bool point)
{
    line.x0 = readPlotLineValue(stream, version);
    line.y0 = readPlotLineValue(stream, version);
    // A point is stored as one end only, so the second is copied and not read. Reading it would
    // take bytes that belong to the next line.
    if (point) {
        line.x1 = line.x0;
        line.y1 = line.y0;
    } else {
        line.x1 = readPlotLineValue(stream, version);
        line.y1 = readPlotLineValue(stream, version);
    }
}

PlotLine readPlotLine(baseIOStream& stream, int32_t version)
{
    PlotLine line;
    if (version < kPlotLineAttributesFirst) {
        // The oldest layout: four 32-bit coordinates, then the attributes.
        readPlotLineEnds(stream, version, line, false);
        readPlotLineAttributes(stream, version, line);
        return line;
    }
    // The attributes must be read first here, because their kPoint bit tells whether a second end
    // follows in the stream.
    readPlotLineAttributes(stream, version, line);
    readPlotLineEnds(stream, version, line, (line.mBits & PlotLine::kPoint) != 0);
    return line;
}

void checkPlotLineCount(baseIOStream& stream, int32_t count)
{
    // Tests the count against the bytes left before any memory is reserved for it: 100 lines need
    // at least 900 bytes. A negative count is taken as 0 in the product, so that it does not turn
    // into a huge unsigned number, and is refused just below.
    const bool fits = !stream.hasRecordLength() || uint64_t(std::max(count, 0)) * kLeastPlotLineBytes <= stream.bytesLeftInRecord();
    if (count < 0 || !fits) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A plot line array holds more lines than its record.");
    }
    stream.checkCount(count, kLeastPlotLineBytes);
}

// Unlike a line's weight, an array default has nothing further to fall back on. A 0 from a stream
// before version 1031 therefore becomes -1 and then 1.
int16_t readPlotLineDefaultWeight(baseIOStream& stream, int32_t version)
{
    int16_t weight = version >= kPlotLineWideWeights ? stream.readInt16() : int16_t(stream.readUInt8());
    if (version < kPlotLineZeroWeightKept && weight == 0) {
        weight = -1;
    }
    // A default weight of "the default" means the thinnest line.
    return weight == -1 ? int16_t(1) : weight;
}

bool isInvalidPlotLine(const PlotLine& line)
{
    // The difference is NaN when either end is NaN, and also when both ends are the same infinity,
    // so one test per axis covers these cases.
    return std::isnan(line.x0 - line.x1) || std::isnan(line.y0 - line.y1);
}

} // namespace

baseIOStream& PlotLineArray::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // Everything is read aside first, so that a damaged record leaves the
    // array as it was.
    PlotLineArray stored;
    int32_t oldCount = 0;
    if (v < kPlotLinesOldCount) {
        // These streams hold two counts, this one and the current one right after it; both are
        // checked before use.
        oldCount = stream.readInt32();
        checkPlotLineCount(stream, oldCount);
    }
    int32_t count = 0;
    if (v < kPlotLinesCountFirst) {
        count = stream.readInt32();
        checkPlotLineCount(stream, count);
    }
    stored.edgeWeight = readPlotLineDefaultWeight(stream, v);
    stored.patternWeight = readPlotLineDefaultWeight(stream, v);
    if (v >= kPlotLinesWideMarks) {
        stored.edgeMarkWeight = stream.readInt16();
        stored.patternMarkWeight = stream.readInt16();
    } else {
        stored.edgeMarkWeight = int16_t(stream.readUInt8());
        stored.patternMarkWeight = int16_t(stream.readUInt8());
    }
    stored.arrayFlag = stream.readUInt8() != 0;
    if (v >= kPlotLinesColours) {
        byLayerColor colour;
        colour.read(stream);
        // Only the colour itself is kept; an array default has no use for the by-layer flag stored
        // with it.
        stored.edgeColor = colour.colour;
        colour.read(stream);
        stored.patternColor = colour.colour;
    }
    if (v >= kPlotLinesCountFirst) {
        count = stream.readInt32();
        checkPlotLineCount(stream, count);
    }
    stored.mLines.reserve(size_t(count));
    for (int32_t n = 0; n < count; ++n) {
        stored.mLines.push_back(readPlotLine(stream, v));
    }
    // Lines beyond the current count are read and thrown away, so that the stream ends up behind
    // them. With an old count of 12 and a count of 10, two lines are dropped; an old count that is
    // no larger drops none.
    for (int32_t n = count; n < oldCount; ++n) {
        readPlotLine(stream, v);
    }
    std::erase_if(stored.mLines, isInvalidPlotLine);

    // The stream is not read again from here on, so a reading error can no longer leave the array
    // half replaced.
    edgeWeight = stored.edgeWeight;
    patternWeight = stored.patternWeight;
    edgeMarkWeight = stored.edgeMarkWeight;
    patternMarkWeight = stored.patternMarkWeight;
    arrayFlag = stored.arrayFlag;
    edgeColor = stored.edgeColor;
    patternColor = stored.patternColor;
    mLines = std::move(stored.mLines);
    return stream;
}

// The order and widths must match the branches read takes from version 1419 on: two-byte weights
// and marks, then the flag and colours, with the count right before the lines. No version is
// written here; read takes it from the stream.
baseIOStream& PlotLineArray::write(baseIOStream& stream)
{
    stream.writeInt16(edgeWeight);
    stream.writeInt16(patternWeight);
    stream.writeInt16(edgeMarkWeight);
    stream.writeInt16(patternMarkWeight);
    stream.writeUInt8(arrayFlag ? 1 : 0);
    byLayerColor(edgeColor).write(stream);
    byLayerColor(patternColor).write(stream);
    stream.writeInt32(int32_t(mLines.size()));
    for (PlotLine& line : mLines) {
        if (line.color.isByLayer()) {
            line.mBits |= PlotLine::kDefaultColor;
        }
        // Computed afresh from the current ends, since the bit decides below whether the second
        // end is stored and may be out of date after mapEnds.
        if (line.x0 == line.x1 && line.y0 == line.y1) {
            line.mBits |= PlotLine::kPoint;
        } else {
            line.mBits &= ~PlotLine::kPoint;
        }
        stream.writeUInt8(uint8_t(line.mBits & 0xFF));
        if ((line.mBits & PlotLine::kDefaultColor) == 0) {
            line.color.write(stream);
        }
        if ((line.mBits & PlotLine::kDefaultWeight) == 0) {
            stream.writeInt16(line.weight);
        }
        stream.writeDouble(line.x0);
        stream.writeDouble(line.y0);
        if ((line.mBits & PlotLine::kPoint) == 0) {
            stream.writeDouble(line.x1);
            stream.writeDouble(line.y1);
        }
    }
    return stream;
}
