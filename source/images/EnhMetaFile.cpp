/*
 * Loads, checks, converts and replays vector metafiles. Whatever the file, the result is an
 * EnhMetaFile holding enhanced metafile bytes: loadMetafile picks by extension whether they are
 * taken as they are or first translated by convertPlaceableWmf, which writes them through
 * EmfWriter. Both ways end in assign, which walks the record chain once, and playInto relies on
 * that walk when it steps from record to record. Playing maps logical coordinates into the target
 * rectangle; its object table, clip area and saved states last for that one call.
 */
#include "images/EnhMetaFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>

#include "document/baseIOStream.h"
#include "host/DrawDevice.h"
#include "images/MetafileBitmap.h"
#include "images/MetafileClip.h"

namespace {

// Record types of enhanced metafiles.
constexpr uint32_t kEmrHeader = 1;
constexpr uint32_t kEmrPolygon = 3;
constexpr uint32_t kEmrPolyline = 4;
constexpr uint32_t kEmrSetWindowExt = 9;
constexpr uint32_t kEmrSetWindowOrg = 10;
constexpr uint32_t kEmrEof = 14;
constexpr uint32_t kEmrMoveTo = 27;
constexpr uint32_t kEmrSelectObject = 37;
constexpr uint32_t kEmrCreatePen = 38;
constexpr uint32_t kEmrCreateBrush = 39;
constexpr uint32_t kEmrDeleteObject = 40;
constexpr uint32_t kEmrEllipse = 42;
constexpr uint32_t kEmrArc = 45;
constexpr uint32_t kEmrSetTextAlign = 22;
constexpr uint32_t kEmrSetTextColor = 24;
constexpr uint32_t kEmrExtCreateFontIndirectW = 82;
constexpr uint32_t kEmrExtTextOutW = 84;
constexpr uint32_t kEmrStretchDiBits = 81;
constexpr uint32_t kEmrFillRgn = 71;
constexpr uint32_t kEmrPaintRgn = 74;
constexpr uint32_t kEmrFrameRgn = 72;
constexpr uint32_t kEmrInvertRgn = 73;
constexpr uint32_t kEmrExtSelectClipRgn = 75;
constexpr uint32_t kEmrOffsetClipRgn = 26;
constexpr uint32_t kEmrExcludeClipRect = 29;
constexpr uint32_t kEmrIntersectClipRect = 30;
constexpr uint32_t kEmrSaveDc = 33;
constexpr uint32_t kEmrRestoreDc = 34;
constexpr uint32_t kEmrChord = 46;
constexpr uint32_t kEmrPie = 47;
constexpr uint32_t kEmrBitBlt = 76;
constexpr uint32_t kEmrStretchBlt = 77;
// A block transfer: bounds, destination, raster operation, source point,
// source transform, background colour, colour use, then where its bitmap
// header and bits lie; a stretched one adds the source size.
constexpr size_t kBlitRecordBytes = 8 + 92;
// The source size is read at body offsets 92 and 96, so the last value ends at 8 + 96 + 4 = 108
// bytes.
constexpr size_t kStretchBlitRecordBytes = kBlitRecordBytes + 8;
// Raster operations of block transfers without a source.
constexpr uint32_t kRopPatCopy = 0x00F00021u;
// A transfer without a bitmap whose operation is none of these four draws nothing.
constexpr uint32_t kRopBlackness = 0x00000042u;
constexpr uint32_t kRopWhiteness = 0x00FF0062u;
constexpr uint32_t kRopDstInvert = 0x00550009u;
// The most nested saves of the drawing state a metafile may make.
constexpr size_t kMostSavedStates = 1024;
// A region's data: its 32-byte header, then its rectangles.
constexpr size_t kRegionHeaderBytes = 32;
// The fixed part of a stretched bitmap record, its header included.
constexpr size_t kBitmapRecordFixedBytes = 8 + 72;
// The largest bitmap a record may carry, in pixels.
// A wide text record: bounds, graphics mode, two scales, then the text's
// reference point, count, string offset, options, rectangle, advances.
constexpr size_t kTextRecordFixedBytes = 8 + 16 + 12 + 40;
// The LOGFONTW of a font record: five values, eight bytes, 32 characters.
constexpr size_t kLogFontBytes = 20 + 8 + 64;
// The longest text a record may carry.
constexpr uint32_t kMostTextCharacters = 65535;
constexpr uint32_t kEmrRectangle = 43;
constexpr uint32_t kEmrLineTo = 54;
constexpr uint32_t kEmrPolygon16 = 86;
constexpr uint32_t kEmrPolyline16 = 87;
constexpr uint32_t kEmfSignature = 0x464D4520; // " EMF"
// The smallest header accepted. The last field read from it starts at offset 84 and takes 4 bytes,
// so this length covers all header reads.
constexpr size_t kEmfHeaderBytes = 88;
// Handles from this bit up are the stock objects.
constexpr uint32_t kStockObject = 0x80000000u;
constexpr uint32_t kStockWhiteBrush = 0;
constexpr uint32_t kStockBlackBrush = 4;
constexpr uint32_t kStockNullBrush = 5;
constexpr uint32_t kStockWhitePen = 6;
constexpr uint32_t kStockBlackPen = 7;
constexpr uint32_t kStockNullPen = 8;
// Pen and brush styles that draw nothing.
constexpr uint32_t kPenStyleNull = 5;
constexpr uint32_t kBrushStyleNull = 1;
// The most objects a metafile may hold at once.
constexpr uint32_t kMostHandles = 65535;

// Functions of Windows metafile records.
constexpr uint16_t kMetaEof = 0x0000;
constexpr uint16_t kMetaSetWindowOrg = 0x020B;
constexpr uint16_t kMetaSetWindowExt = 0x020C;
constexpr uint16_t kMetaLineTo = 0x0213;
constexpr uint16_t kMetaMoveTo = 0x0214;
constexpr uint16_t kMetaEllipse = 0x0418;
constexpr uint16_t kMetaArc = 0x0817;
constexpr uint16_t kMetaSetTextColor = 0x0209;
constexpr uint16_t kMetaSetTextAlign = 0x012E;
constexpr uint16_t kMetaCreateFontIndirect = 0x02FB;
constexpr uint16_t kMetaTextOut = 0x0521;
constexpr uint16_t kMetaExtTextOut = 0x0A32;
// Two option bits. Either of them puts a rectangle of four 16-bit values, 8 bytes, in front of the
// characters.
constexpr uint16_t kMetaEtoClipOpaque = 0x0006;
constexpr uint16_t kMetaStretchDib = 0x0F43;
constexpr uint16_t kMetaCreateRegion = 0x06FF;
constexpr uint16_t kMetaFillRegion = 0x0228;
constexpr uint16_t kMetaPaintRegion = 0x012B;
constexpr uint16_t kMetaFrameRegion = 0x0429;
constexpr uint16_t kMetaInvertRegion = 0x012A;
constexpr uint16_t kMetaSelectClipRegion = 0x012C;
constexpr uint16_t kMetaExcludeClipRect = 0x0415;
constexpr uint16_t kMetaOffsetClipRgn = 0x0220;
constexpr uint16_t kMetaIntersectClipRect = 0x0416;
constexpr uint16_t kMetaSaveDc = 0x001E;
constexpr uint16_t kMetaRestoreDc = 0x0127;
constexpr uint16_t kMetaPie = 0x081A;
constexpr uint16_t kMetaChord = 0x0830;
constexpr uint16_t kMetaDibBitBlt = 0x0940;
// A block transfer without a bitmap has this many words.
constexpr uint32_t kMetaDibBitBltWithoutBitmapWords = 12;
// A region object: chain, kind, count, size, scan count, widest scan and
// bounds, then its scans.
constexpr size_t kMetaRegionHeaderBytes = 22;
constexpr uint16_t kMetaDibStretchBlt = 0x0B41;
constexpr uint16_t kMetaRectangle = 0x041B;
constexpr uint16_t kMetaPolygon = 0x0324;
constexpr uint16_t kMetaPolyline = 0x0325;
constexpr uint16_t kMetaSelectObject = 0x012D;
constexpr uint16_t kMetaDeleteObject = 0x01F0;
constexpr uint16_t kMetaCreatePen = 0x02FA;
constexpr uint16_t kMetaCreateBrush = 0x02FC;
// The placeable header and the standard header after it.
constexpr size_t kPlaceableHeaderBytes = 22;
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr size_t kStandardHeaderBytes = 18;
// Functions that make an object taking a slot of the object table.
constexpr uint16_t kMetaCreatesObject[] = {0x00F7, 0x01F9, 0x02FA, 0x02FB, 0x02FC, 0x0142, 0x06FF};

// Puts the bytes together lowest first, so the result depends neither on the machine's byte order
// nor on alignment: 20 45 4D 46 gives 0x464D4520. There is no length here; the caller has to make
// sure that four bytes are there.
uint32_t u32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int32_t i32(const uint8_t* p)
{
    return static_cast<int32_t>(u32(p));
}
uint16_t u16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Coordinates of the 16-bit records are signed: FF FF has to become -1, not 65535.
int16_t i16(const uint8_t* p)
{
    return static_cast<int16_t>(u16(p));
}

// Pixels of the reference device that a side of the frame (hundredths of a
// millimetre) takes.
int32_t referencePixels(int32_t frame)
{
    // A frame side of 100 * kMetafileDeviceMillimetres gives exactly kMetafileDevicePixels; other
    // sides are in proportion, rounded to the nearest pixel.
    return int32_t(std::lround(double(frame) * kMetafileDevicePixels / (100.0 * kMetafileDeviceMillimetres)));
}

// The records of one enhanced metafile as they are written.
class EmfWriter {
public:
    // The size written counts the 8 bytes of type and size too: a record of two values is 16 bytes
    // long. Whole 32-bit values keep it a multiple of 4, which assign insists on.
    void record(uint32_t type, const std::vector<int32_t>& values)
    {
        put(type);
        put(uint32_t(8 + 4 * values.size()));
        for (const int32_t v : values) {
            put(static_cast<uint32_t>(v));
        }
        ++mRecords;
    }
    // A record of 16-bit points after a bounds rectangle and a count.
    void points16(uint32_t type, const std::vector<int16_t>& xy)
    {
        const uint32_t count = uint32_t(xy.size() / 2);
        // The bounds start inside out, so the first point replaces all four; without points they
        // stay that way.
        int32_t left = std::numeric_limits<int32_t>::max();
        int32_t top = left;
        int32_t right = std::numeric_limits<int32_t>::min();
        int32_t bottom = right;
        for (size_t i = 0; i + 1 < xy.size(); i += 2) {
            left = std::min<int32_t>(left, xy[i]);
            right = std::max<int32_t>(right, xy[i]);
            top = std::min<int32_t>(top, xy[i + 1]);
            bottom = std::max<int32_t>(bottom, xy[i + 1]);
        }
        // Complete points take 4 bytes each, so three points give 12. Rounding up matters just for
        // an odd number of values.
        const size_t pointBytes = (xy.size() * 2 + 3) / 4 * 4;
        put(type);
        put(uint32_t(8 + 16 + 4 + pointBytes));
        for (const int32_t v : {left, top, right, bottom}) {
            put(static_cast<uint32_t>(v));
        }
        put(count);
        const size_t start = mBytes.size();
        for (const int16_t v : xy) {
            // The detour through uint16_t gives the two's complement bytes of a negative value: -2
            // is written as FE FF.
            mBytes.push_back(uint8_t(uint16_t(v) & 0xFF));
            mBytes.push_back(uint8_t(uint16_t(v) >> 8));
        }
        mBytes.resize(start + pointBytes, 0);
        ++mRecords;
    }
    // A record of the values, then the bytes (padded to a multiple of 4).
    void recordWithBytes(uint32_t type, const std::vector<int32_t>& values, const std::vector<uint8_t>& bytes)
    {
        // The size field has to hold the padded length: 5 bytes are stored as 8. An unpadded size
        // would make assign refuse the whole metafile.
        const size_t padded = (bytes.size() + 3) / 4 * 4;
        put(type);
        put(uint32_t(8 + 4 * values.size() + padded));
        for (const int32_t v : values) {
            put(static_cast<uint32_t>(v));
        }
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
        mBytes.resize(mBytes.size() + (padded - bytes.size()), 0);
        ++mRecords;
    }
    // A wide text record of 8-bit characters at the point, without advances.
    void text(int32_t x, int32_t y, const std::vector<uint8_t>& characters)
    {
        std::vector<uint8_t> wide;
        for (const uint8_t c : characters) {
            wide.push_back(c);
            wide.push_back(0);
        }
        // The 17 values take 68 bytes, with type and size 76, which is kTextRecordFixedBytes. That
        // is why this constant serves as the string's offset: the characters begin right after the
        // values.
        recordWithBytes(kEmrExtTextOutW,
                        {0, 0, -1, -1, 1, 0, 0, x, y, int32_t(characters.size()), int32_t(kTextRecordFixedBytes), 0,
                         0, 0, -1, -1, 0},
                        wide);
    }
    // The header in front of the records and the end record after them.
    std::vector<uint8_t> finish(int32_t frameWidth, int32_t frameHeight, uint16_t handles)
    {
        // finish is to be called once and last: it adds the end record to mBytes before the header
        // below takes its sizes and counts from there.
        record(kEmrEof, {0, 0, 16});
        // A second writer collects the header, because its totals are known after the records; the
        // records are then appended to it.
        EmfWriter header;
        const int32_t pixelsWide = referencePixels(frameWidth);
        const int32_t pixelsHigh = referencePixels(frameHeight);
        header.put(kEmrHeader);
        header.put(uint32_t(kEmfHeaderBytes));
        for (const int32_t v : {0, 0, pixelsWide, pixelsHigh, 0, 0, frameWidth, frameHeight}) {
            header.put(static_cast<uint32_t>(v));
        }
        header.put(kEmfSignature);
        header.put(0x10000u);
        // The total length covers the header's 88 bytes and the records, the end record included.
        header.put(uint32_t(kEmfHeaderBytes + mBytes.size()));
        // One more for the header, which did not go through record(). The end record has already
        // been counted.
        header.put(mRecords + 1);
        // Handle 0 is reserved, so a table for three objects has four entries.
        header.put(uint32_t(handles) + 1);
        header.put(0);
        header.put(0);
        header.put(0);
        for (const int32_t v : {kMetafileDevicePixels, kMetafileDevicePixels, kMetafileDeviceMillimetres,
                                kMetafileDeviceMillimetres}) {
            header.put(static_cast<uint32_t>(v));
        }
        header.mBytes.insert(header.mBytes.end(), mBytes.begin(), mBytes.end());
        return std::move(header.mBytes);
    }

private:
    // Lowest byte first, the order u32 reads.
    void put(uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            mBytes.push_back(uint8_t(v >> (8 * i)));
        }
    }
    std::vector<uint8_t> mBytes;
    uint32_t mRecords = 0;
};

// The bytes of a file; false when it cannot be read whole.
bool readMetafileBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    // An empty file gives no bytes and is not an error here; the length checks in assign and
    // convertPlaceableWmf turn it down.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// One side in pixels of the device the metafile was made for.
int32_t deviceSide(int32_t frameLow, int32_t frameHigh, int32_t devicePixels, int32_t deviceMillimetres)
{
    if (devicePixels <= 0 || deviceMillimetres <= 0) {
        return 0;
    }
    // Worked in double, so that neither the difference nor the product can overflow 32 bits. A
    // frame from 0 to 2540 on a device of 1000 pixels over 254 mm gives 2540 * 1000 / 25400 = 100
    // pixels.
    const double side = (double(frameHigh) - double(frameLow)) * devicePixels / (100.0 * deviceMillimetres);
    // Written as a negation so that an empty or reversed frame is refused together with a side too
    // large for an int32_t. Zero stands for no usable size.
    if (!(side > 0.0) || side > double(std::numeric_limits<int32_t>::max())) {
        return 0;
    }
    return int32_t(std::lround(side));
}

// The pen or brush of a metafile's object table on the device.
struct PlayedObject {
    // Held by the table, or by the dropped list once its handle is deleted or reused; playInto
    // deletes it at its end.
    host::DeviceObject* object = nullptr;
};

// The rectangles of a region's data (its header, then left, top, right and
// bottom of each); false when the data does not fit the bytes available or
// its header is not a region's.
bool regionRectsOf(const uint8_t* data, size_t available, uint32_t dataBytes, std::vector<IntRect>& rects)
{
    // Callers reuse one vector from record to record, so what the last region left has to go
    // first.
    rects.clear();
    // The order of the tests matters: the header is read after the two lengths have shown that its
    // 32 bytes are there.
    if (dataBytes > available || dataBytes < kRegionHeaderBytes || u32(data) != kRegionHeaderBytes) {
        return false;
    }
    const uint32_t count = u32(data + 8);
    // Dividing the room instead of multiplying the count avoids overflow for a huge count: 64
    // bytes of data hold at most (64 - 32) / 16 = 2 rectangles.
    if (count > (dataBytes - kRegionHeaderBytes) / 16) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* rect = data + kRegionHeaderBytes + 16 * i;
        rects.push_back({i32(rect), i32(rect + 4), i32(rect + 8), i32(rect + 12)});
    }
    return true;
}

// The bitmap drawn over the destination from a (the source's first corner)
// to b (its opposite), the source rectangle stretched over it; pixels the
// bitmap does not hold are left as they are.
void drawMetafileBitmap(host::Device& device, const MetafileBitmap& bitmap, int32_t srcX, int32_t srcY, int32_t srcW,
                        int32_t srcH, const host::DevPoint& a, const host::DevPoint& b)
{
    // The corners are sorted for the loops alone. The sampling below goes on using a and b as
    // given, which is how a mirrored destination turns the picture round.
    const int32_t left = std::min(a.x, b.x);
    const int32_t right = std::max(a.x, b.x);
    const int32_t top = std::min(a.y, b.y);
    const int32_t bottom = std::max(a.y, b.y);
    if (srcW == 0 || srcH == 0 || right <= left || bottom <= top) {
        return;
    }
    host::DevRect shown{};
    // Walking just the clip box keeps a destination far larger than the screen from costing a step
    // for each of its pixels.
    device.getClipBox(shown);
    for (int32_t y = std::max(top, shown.top); y < std::min(bottom, shown.bottom); ++y) {
        // A negative size runs the picture the other way.
        const double fy = (y + 0.5 - a.y) / double(b.y - a.y);
        // The centre of each destination row is mapped back to a source row. For rows 10 to 20 and
        // srcH 5, y = 10 gives 0.05 * 5, row 0, and y = 19 gives 4.75, row 4. With srcY 5 and srcH
        // -5, y = 10 gives -0.25, floored to -1, so row 4 comes first. The sum is 64-bit because
        // both parts come from the file.
        const int64_t sy = int64_t(srcY) + int64_t(std::floor(fy * srcH));
        for (int32_t x = std::max(left, shown.left); x < std::min(right, shown.right); ++x) {
            const double fx = (x + 0.5 - a.x) / double(b.x - a.x);
            const int64_t sx = int64_t(srcX) + int64_t(std::floor(fx * srcW));
            uint32_t colour = 0;
            if (sx >= 0 && sy >= 0 && sx < bitmap.getWidth() && sy < bitmap.getHeight() &&
                bitmap.pixel(int32_t(sx), int32_t(sy), colour)) {
                device.setPixel(x, y, colour);
            }
        }
    }
}

// The point of the ellipse in the box (a, b) in the direction of p from its
// centre, and that direction as a counter-clockwise angle on the screen.
double ellipseAngleTowards(const host::DevPoint& a, const host::DevPoint& b, const host::DevPoint& p)
{
    // The centre is kept as a double, since a box with an odd side has it between two pixels.
    const double cx = (a.x + b.x) / 2.0;
    const double cy = (a.y + b.y) / 2.0;
    // Device y grows downwards, hence the minus: a point straight above the centre gives a quarter
    // turn. The distance of p plays no part, and a p on the centre itself gives angle 0.
    return std::atan2(-(p.y - cy), p.x - cx);
}

// A pie (the arc closed by two lines through the centre) or a chord (the
// arc closed by a straight line) of the ellipse in the box, counter-clockwise
// from the direction of from to that of to: filled with the brush, the arc
// and the lines drawn with the pen.
void drawPieOrChord(host::Device& device, const host::DevPoint& a, const host::DevPoint& b,
                    const host::DevPoint& from, const host::DevPoint& to, bool pie)
{
    const double cx = (a.x + b.x) / 2.0;
    const double cy = (a.y + b.y) / 2.0;
    const double rx = std::fabs(double(b.x) - a.x) / 2.0;
    const double ry = std::fabs(double(b.y) - a.y) / 2.0;
    const double start = ellipseAngleTowards(a, b, from);
    double end = ellipseAngleTowards(a, b, to);
    constexpr double kTurn = 6.283185307179586;
    // Raises the end angle above the start so that the sweep is positive: start 3.0 and end -2.0
    // become 3.0 and about 4.28. Equal directions give one full turn, the whole ellipse.
    while (end <= start) {
        end += kTurn;
    }
    const auto onEllipse = [&](double angle) {
        return host::DevPoint{int32_t(std::lround(cx + rx * std::cos(angle))),
                              int32_t(std::lround(cy - ry * std::sin(angle)))};
    };
    // Enough steps that no chord of the outline is longer than two pixels.
    const double sweep = end - start;
    // A quarter turn with radius 50 gives 1.571 * 50 / 2 = 39.3, so 40 steps. The lower limit
    // keeps tiny shapes round, the upper one bounds the work for huge ones.
    const int steps = std::clamp(int(std::ceil(sweep * std::max(rx, ry) / 2.0)), 8, 4096);
    std::vector<host::DevPoint> outline;
    for (int i = 0; i <= steps; ++i) {
        outline.push_back(onEllipse(start + sweep * i / steps));
    }
    if (pie) {
        outline.push_back({int32_t(std::lround(cx)), int32_t(std::lround(cy))});
    }
    // The fill is drawn without a pen, because the polygon's own outline would lie over the arc
    // drawn below. The pen returned by select is put back before the lines.
    host::DeviceObject* pen = device.select(host::getStockObject(host::StockObject::NullPen));
    device.polygon(outline.data(), int(outline.size()));
    device.select(pen);
    const host::DevPoint first = outline.front();
    // Taken by index and not with back(), because a pie has its centre as an extra last point.
    const host::DevPoint last = outline[size_t(steps)];
    device.arc(a.x, a.y, b.x, b.y, from.x, from.y, to.x, to.y);
    // The closing lines move the current position. It is kept here and set again at the end, so
    // that a later line record starts where the last move or line record left it.
    const host::DevPoint saved = device.moveTo(last.x, last.y);
    if (pie) {
        device.lineTo(int32_t(std::lround(cx)), int32_t(std::lround(cy)));
    }
    device.lineTo(first.x, first.y);
    device.moveTo(saved.x, saved.y);
}

// Each pixel of the area (device pixels, logical coordinates of the
// device) that lies within width across or height down of its edge, painted
// with the brush row by row.
void frameClipRects(host::Device& device, const MetafileClipRects& area, int32_t width, int32_t height,
                    const host::Brush& brush)
{
    host::DevRect shown{};
    device.getClipBox(shown);
    // Only what can show, and one pixel round it so that the edge there is
    // told from the inside.
    int64_t left = INT32_MAX;
    int64_t top = INT32_MAX;
    int64_t right = INT32_MIN;
    int64_t bottom = INT32_MIN;
    // For an area without rectangles the limits stay inside out, and the emptiness test below
    // returns.
    for (const IntRect& r : area) {
        left = std::min<int64_t>(left, r.left);
        top = std::min<int64_t>(top, r.top);
        right = std::max<int64_t>(right, r.right);
        bottom = std::max<int64_t>(bottom, r.bottom);
    }
    // The box is cut to what shows plus the frame's own size, so the masks below grow with the
    // visible part and not with the region. 64-bit values keep the additions from overflowing.
    left = std::max<int64_t>(left, int64_t(shown.left) - width);
    top = std::max<int64_t>(top, int64_t(shown.top) - height);
    right = std::min<int64_t>(right, int64_t(shown.right) + width);
    bottom = std::min<int64_t>(bottom, int64_t(shown.bottom) + height);
    if (right <= left || bottom <= top) {
        return;
    }
    const size_t w = size_t(right - left);
    const size_t h = size_t(bottom - top);
    // At least one pixel, so that a frame shows at all, and at most the size of the box, which
    // bounds the search for neighbours below.
    width = std::clamp<int32_t>(width, 1, int32_t(std::min<size_t>(w, INT32_MAX)));
    height = std::clamp<int32_t>(height, 1, int32_t(std::min<size_t>(h, INT32_MAX)));
    std::vector<uint8_t> inside(w * h, 0);
    // All rectangles are marked in one mask, so an edge shared by two touching rectangles counts
    // as inside and gets no frame.
    for (const IntRect& r : area) {
        for (int64_t y = std::max<int64_t>(r.top, top); y < std::min<int64_t>(r.bottom, bottom); ++y) {
            for (int64_t x = std::max<int64_t>(r.left, left); x < std::min<int64_t>(r.right, right); ++x) {
                inside[size_t(y - top) * w + size_t(x - left)] = 1;
            }
        }
    }
    // The inside shrunk by the frame's width across, then by its height
    // down: what is left is not framed. The box reaches the frame's width
    // beyond what shows, so an edge made by cutting it never shows.
    const auto at = [&](const std::vector<uint8_t>& mask, int64_t x, int64_t y) -> bool {
        // Outside the box counts as outside the area, so the pixel loops can ask for neighbours
        // without checking limits themselves.
        if (x < 0 || y < 0 || x >= int64_t(w) || y >= int64_t(h)) {
            return false;
        }
        return mask[size_t(y) * w + size_t(x)] != 0;
    };
    std::vector<uint8_t> across(w * h, 0);
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            bool kept = at(inside, int64_t(x), int64_t(y));
            for (int32_t d = 1; kept && d <= width; ++d) {
                // A pixel is kept when all its neighbours up to width away on both sides are
                // inside. In a row of 10 with width 2, pixels 2 to 7 are kept and 0, 1, 8 and 9
                // are dropped.
                kept = at(inside, int64_t(x) - d, int64_t(y)) && at(inside, int64_t(x) + d, int64_t(y));
            }
            across[y * w + x] = kept ? 1 : 0;
        }
    }
    for (size_t y = 0; y < h; ++y) {
        size_t x = 0;
        while (x < w) {
            // Framed means inside the area but not left after both shrinkings. The second one
            // reads across, the result of the first, so a pixel near a corner is caught as well.
            const auto framed = [&](size_t px) {
                if (!at(inside, int64_t(px), int64_t(y))) {
                    return false;
                }
                bool kept = at(across, int64_t(px), int64_t(y));
                for (int32_t d = 1; kept && d <= height; ++d) {
                    kept = at(across, int64_t(px), int64_t(y) - d) && at(across, int64_t(px), int64_t(y) + d);
                }
                return !kept;
            };
            if (!framed(x)) {
                ++x;
                continue;
            }
            // Neighbouring framed pixels are gathered into one fill of a single row. The run is at
            // least one pixel long, because framed(x) has just held, so the outer loop moves on.
            size_t run = x;
            while (run < w && framed(run)) {
                ++run;
            }
            const int32_t rowTop = int32_t(top + int64_t(y));
            device.fillRect(host::DevRect{int32_t(left + int64_t(x)), rowTop, int32_t(left + int64_t(run)), rowTop + 1},
                            brush);
            x = run;
        }
    }
}

// Every pixel of the area turned to its opposite colour.
void invertClipRects(host::Device& device, const MetafileClipRects& area)
{
    host::DevRect shown{};
    device.getClipBox(shown);
    // A pixel lying in two rectangles would be turned twice and look untouched, so the area has to
    // consist of rectangles that do not overlap.
    for (const IntRect& r : area) {
        for (int32_t y = std::max(r.top, shown.top); y < std::min(r.bottom, shown.bottom); ++y) {
            for (int32_t x = std::max(r.left, shown.left); x < std::min(r.right, shown.right); ++x) {
                const int64_t pixel = device.getPixel(x, y);
                // A negative value stands for no colour, and such a pixel is left out.
                if (pixel >= 0) {
                    // The mask keeps the 24 colour bits: 0x102030 becomes 0xEFDFCF.
                    device.setPixel(x, y, ~uint32_t(pixel) & 0xFFFFFFu);
                }
            }
        }
    }
}

} // namespace

bool metafileSizeFromHeader(const std::vector<uint8_t>& bytes, int32_t& width, int32_t& height)
{
    // Both sides are cleared before the tests, so after a false result they are 0. getWidth and
    // getHeight rely on this and do not look at the result.
    width = 0;
    height = 0;
    if (bytes.size() < kEmfHeaderBytes || u32(bytes.data()) != kEmrHeader || u32(bytes.data() + 40) != kEmfSignature) {
        return false;
    }
    const uint8_t* p = bytes.data();
    // The frame's sides are hundredths of a millimetre at offsets 24 to 36; the device's pixels at
    // 72 and 76 and its millimetres at 80 and 84 turn them into pixels.
    const int32_t w = deviceSide(i32(p + 24), i32(p + 32), i32(p + 72), i32(p + 80));
    const int32_t h = deviceSide(i32(p + 28), i32(p + 36), i32(p + 76), i32(p + 84));
    if (w <= 0 || h <= 0) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool EnhMetaFile::assign(std::vector<uint8_t> bytes)
{
    // The rendering goes before any test, while mBytes is replaced after the whole walk has
    // passed. A refused metafile therefore leaves the earlier bytes in place.
    clearRendering();
    if (bytes.size() < kEmfHeaderBytes || u32(bytes.data()) != kEmrHeader || u32(bytes.data() + 40) != kEmfSignature) {
        return false;
    }
    bool ended = false;
    for (size_t at = 0; at < bytes.size() && !ended;) {
        if (bytes.size() - at < 8) {
            return false;
        }
        const uint32_t type = u32(bytes.data() + at);
        const uint32_t size = u32(bytes.data() + at + 4);
        // The rules playInto builds on: a size below 8 would make its body length wrap round, and
        // a size of 0 would never move on. Comparing with the bytes left, instead of adding to the
        // position, cannot overflow. The first record has to cover the full header.
        if (size < 8 || size % 4 != 0 || size > bytes.size() - at || (at == 0 && size < kEmfHeaderBytes)) {
            return false;
        }
        // The walk ends at the first end record; bytes behind it are kept but not checked, and
        // playing stops at the same record.
        ended = type == kEmrEof;
        at += size;
    }
    if (!ended) {
        return false;
    }
    mBytes = std::move(bytes);
    return true;
}

int32_t EnhMetaFile::getFrameWidth() const
{
    // Offsets 24 to 36 hold the frame as left, top, right and bottom in hundredths of a
    // millimetre. This is the size on paper, while getWidth gives pixels.
    return isOk() ? i32(mBytes.data() + 32) - i32(mBytes.data() + 24) : 0;
}

int32_t EnhMetaFile::getFrameHeight() const
{
    return isOk() ? i32(mBytes.data() + 36) - i32(mBytes.data() + 28) : 0;
}

int32_t EnhMetaFile::getWidth() const
{
    int32_t width = 0;
    int32_t height = 0;
    metafileSizeFromHeader(mBytes, width, height);
    return width;
}

int32_t EnhMetaFile::getHeight() const
{
    int32_t width = 0;
    int32_t height = 0;
    metafileSizeFromHeader(mBytes, width, height);
    return height;
}

void EnhMetaFile::read(baseIOStream& stream)
{
    const int32_t count = stream.readInt32();
    // The count comes from the stream, so it is checked before memory is reserved for it.
    stream.checkCount(count, 1);
    // A count of 0 is how write stores an object without a metafile; this object is then left as
    // it is.
    if (count == 0) {
        return;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    stream.readBytes(bytes.data(), bytes.size());
    if (!assign(std::move(bytes))) {
        // assign keeps the earlier bytes when it refuses, so they are cleared here; otherwise a
        // caller that catches the exception would still hold the old picture.
        mBytes.clear();
        clearRendering();
        throw baseIOStream::exception(baseIOStream::kBadData, "A stored metafile is damaged.");
    }
}

void EnhMetaFile::write(baseIOStream& stream) const
{
    // The count is written for an empty metafile too, because read expects one in each case.
    stream.writeInt32(static_cast<int32_t>(mBytes.size()));
    if (!mBytes.empty()) {
        stream.writeBytes(mBytes.data(), mBytes.size());
    }
}

void EnhMetaFile::playInto(host::Device& device, const Location2& topLeft, const Location2& size) const
{
    // The negated comparisons also stop a size that is not a number, which would pass a test for
    // <= 0.
    if (!isOk() || std::min(getWidth(), getHeight()) < 1 || !(size.x > 0.0) || !(size.y > 0.0)) {
        return;
    }
    const uint8_t* bytes = mBytes.data();
    // Without a window of its own the picture's bounds fill the rectangle.
    double originX = i32(bytes + 8);
    double originY = i32(bytes + 12);
    double extentX = double(i32(bytes + 16)) - originX;
    double extentY = double(i32(bytes + 20)) - originY;
    // Origin and extents are captured by reference, so each window record changes the mapping for
    // the records after it. With origin 0, extent 200, topLeft.x 50 and size.x 100, x = 100 lands
    // on 50 + 100 * 100 / 200 = 100.
    const auto toDevice = [&](double x, double y) {
        const double ex = extentX != 0.0 ? extentX : 1.0;
        const double ey = extentY != 0.0 ? extentY : 1.0;
        return host::DevPoint{int32_t(std::lround(topLeft.x + (x - originX) * size.x / ex)),
                              int32_t(std::lround(topLeft.y + (y - originY) * size.y / ey))};
    };
    // Clip regions are given in pixels of the reference device, whose
    // bounds fill the rectangle whatever window the records set.
    const double boundsLeft = originX;
    const double boundsTop = originY;
    // Copies, because originX, extentX and their partners change with the window records while the
    // clip mapping has to stay that of the header.
    const double boundsWidth = extentX != 0.0 ? extentX : 1.0;
    const double boundsHeight = extentY != 0.0 ? extentY : 1.0;
    const auto fromReference = [&](double x, double y) {
        return host::DevPoint{int32_t(std::lround(topLeft.x + (x - boundsLeft) * size.x / boundsWidth)),
                              int32_t(std::lround(topLeft.y + (y - boundsTop) * size.y / boundsHeight))};
    };
    // Paired with the restore after the loop, which undoes whatever the records selected, clipped
    // or saved on the device.
    const int saved = device.save();
    device.select(host::getStockObject(host::StockObject::BlackPen));
    device.select(host::getStockObject(host::StockObject::WhiteBrush));
    // The clip the drawing had when the metafile began: every clip area the
    // records set is cut to it, and it comes back when they drop theirs.
    host::Region drawingClip;
    const bool drawingClipped = device.getClipRegion(drawingClip) == 1;
    // Gives each polygon a fill mode; the two lists have to stay of equal length when applyClip
    // adds one more of each.
    drawingClip.fillModes.resize(drawingClip.polygons.size(), host::PolyFillMode::Alternate);
    // The records' own clip area, in the device's logical pixels; none
    // while they set none.
    std::optional<MetafileClipRects> clip;
    const auto wholeDevice = [&]() {
        const host::DevPoint origin = device.getViewportOrigin();
        // The target's area in logical pixels: with a viewport origin of 30 and a width of 200 it
        // runs from -30 to 170.
        return MetafileClipRects{
            IntRect{-origin.x, -origin.y, device.target().width - origin.x, device.target().height - origin.y}};
    };
    const auto applyClip = [&]() {
        if (!clip) {
            device.selectClipRegion(drawingClipped ? &drawingClip : nullptr);
            return;
        }
        // Built anew on each call from the untouched drawingClip, so clips set one after another
        // do not pile up.
        host::Region region;
        if (drawingClipped) {
            region.polygons = drawingClip.polygons;
            region.fillModes = drawingClip.fillModes;
        }
        // One outline of all the rectangles: each reached from the first
        // corner and left back to it, so that the ways between them hold
        // no area. No rectangle leaves an outline of no points: nothing shows.
        std::vector<host::DevPoint> outline;
        // The first rectangle gives 5 points and each further one 6, its corners and the way back
        // to the anchor: two rectangles make 11 points.
        for (const IntRect& r : *clip) {
            const host::DevPoint corners[5] = {
                {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
            const bool first = outline.empty();
            const host::DevPoint anchor = first ? corners[0] : outline.front();
            outline.insert(outline.end(), std::begin(corners), std::end(corners));
            if (!first) {
                outline.push_back(anchor);
            }
        }
        // The clip is held in logical pixels, so the conversion comes last, on the finished
        // outline.
        device.logicalToDevice(outline.data(), int(outline.size()));
        region.polygons.push_back(std::move(outline));
        region.fillModes.push_back(host::PolyFillMode::Winding);
        device.selectClipRegion(&region);
    };
    // The clip area combined with another by the mode; an area of no
    // rectangles left is nothing shown.
    const auto combineClip = [&](const MetafileClipRects& area, int32_t mode) {
        // Without a clip of their own the records start from the whole device, so that excluding a
        // rectangle has something to be taken from.
        MetafileClipRects current = clip ? *clip : wholeDevice();
        // A false result leaves both the clip and the device as they were, because the work is
        // done on a copy.
        if (combineClipRects(current, area, mode)) {
            clip = std::move(current);
            applyClip();
        }
    };
    const auto logicalRect = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        const host::DevPoint a = toDevice(left, top);
        const host::DevPoint b = toDevice(right, bottom);
        // A negative window extent swaps the corners, for example when y runs upwards, so they are
        // sorted after the mapping.
        return IntRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    };
    // A region's rectangles on the device, from logical or reference pixels.
    const auto regionArea = [&](const std::vector<IntRect>& rects, bool reference) {
        std::vector<IntRect> mapped;
        for (const IntRect& r : rects) {
            if (reference) {
                const host::DevPoint a = fromReference(r.left, r.top);
                const host::DevPoint b = fromReference(r.right, r.bottom);
                mapped.push_back({a.x, a.y, b.x, b.y});
            } else {
                mapped.push_back(logicalRect(r.left, r.top, r.right, r.bottom));
            }
        }
        return normalisedClipRects(mapped);
    };
    // What the device's own save does not hold: the records' clip area and the brush noted for
    // fills. They have to be kept and brought back together with the device state of the same id.
    struct SavedState {
        int id;
        std::optional<MetafileClipRects> clip;
        host::Brush* brush;
    };
    std::vector<SavedState> states;
    std::vector<IntRect> regionRects;
    MetafileBitmap bitmap;
    // Keyed by the handle as the file gives it. Handles can have gaps, so a map is used rather
    // than an array sized by the largest one.
    std::map<uint32_t, PlayedObject> table;
    const auto stock = [](uint32_t index) -> host::DeviceObject* {
        switch (index) {
        case kStockWhiteBrush: return host::getStockObject(host::StockObject::WhiteBrush);
        case kStockBlackBrush: return host::getStockObject(host::StockObject::BlackBrush);
        case kStockNullBrush: return host::getStockObject(host::StockObject::NullBrush);
        case kStockWhitePen: return host::getStockObject(host::StockObject::WhitePen);
        case kStockBlackPen: return host::getStockObject(host::StockObject::BlackPen);
        case kStockNullPen: return host::getStockObject(host::StockObject::NullPen);
        default: return nullptr;
        }
    };
    // Objects the records let go may still be selected: they are deleted
    // once the device has its own objects back.
    std::vector<host::DeviceObject*> dropped;
    // Empties a handle without deleting its object. A handle that holds nothing is ignored, so
    // this may be called before each creation and for any delete record.
    const auto forget = [&](uint32_t handle) {
        const auto found = table.find(handle);
        if (found != table.end()) {
            dropped.push_back(found->second.object);
            table.erase(found);
        }
    };
    // A stock object by its index, or one the records made.
    const auto objectOf = [&](uint32_t handle) -> host::DeviceObject* {
        // 0x80000004 is stock object 4, the black brush. An unknown stock index or an unused
        // handle gives null, which the callers skip.
        if ((handle & kStockObject) != 0) {
            return stock(handle & ~kStockObject);
        }
        const auto found = table.find(handle);
        return found != table.end() ? found->second.object : nullptr;
    };
    std::vector<host::DevPoint> points;
    // Region fills and pattern transfers need the selected brush itself, so it is tracked beside
    // the device. It starts as the white brush selected above and has to follow each select and
    // restore.
    host::Brush* currentBrush = dynamic_cast<host::Brush*>(host::getStockObject(host::StockObject::WhiteBrush));
    // Sizes are used without a test because assign has checked each one up to the end record. Each
    // case still has to test that its own fields lie within body.
    for (size_t at = 0; at + 8 <= mBytes.size();) {
        const uint8_t* r = bytes + at;
        const uint32_t type = u32(r);
        const uint32_t recordSize = u32(r + 4);
        const size_t body = recordSize - 8;
        const uint8_t* p = r + 8;
        // Moved on before the switch, so a case may break out early without stalling the loop; r
        // and p still point at the current record.
        at += recordSize;
        switch (type) {
        case kEmrSetWindowOrg:
            if (body >= 8) {
                originX = i32(p);
                originY = i32(p + 4);
            }
            break;
        case kEmrSetWindowExt:
            // A zero extent would leave nothing to divide by, so the record is skipped and the
            // previous extent stays.
            if (body >= 8 && i32(p) != 0 && i32(p + 4) != 0) {
                extentX = i32(p);
                extentY = i32(p + 4);
            }
            break;
        case kEmrMoveTo:
            if (body >= 8) {
                const host::DevPoint d = toDevice(i32(p), i32(p + 4));
                device.moveTo(d.x, d.y);
            }
            break;
        case kEmrLineTo:
            if (body >= 8) {
                const host::DevPoint d = toDevice(i32(p), i32(p + 4));
                device.lineTo(d.x, d.y);
            }
            break;
        case kEmrRectangle:
        case kEmrEllipse:
            if (body >= 16) {
                const host::DevPoint a = toDevice(i32(p), i32(p + 4));
                const host::DevPoint b = toDevice(i32(p + 8), i32(p + 12));
                if (type == kEmrRectangle) {
                    device.rectangle(a.x, a.y, b.x, b.y);
                } else {
                    device.ellipse(a.x, a.y, b.x, b.y);
                }
            }
            break;
        case kEmrArc:
            if (body >= 32) {
                // The box, then the points whose directions start and end it.
                const host::DevPoint a = toDevice(i32(p), i32(p + 4));
                const host::DevPoint b = toDevice(i32(p + 8), i32(p + 12));
                const host::DevPoint from = toDevice(i32(p + 16), i32(p + 20));
                const host::DevPoint to = toDevice(i32(p + 24), i32(p + 28));
                device.arc(a.x, a.y, b.x, b.y, from.x, from.y, to.x, to.y);
            }
            break;
        case kEmrSetTextColor:
            if (body >= 4) {
                // The top byte is cut off, which leaves the 24 bits of the colour.
                device.setTextColor(u32(p) & 0xFFFFFFu);
            }
            break;
        case kEmrSetTextAlign:
            if (body >= 4) {
                device.setTextAlign(u32(p));
            }
            break;
        case kEmrExtCreateFontIndirectW:
            if (body >= 4 + kLogFontBytes && u32(p) < kMostHandles) {
                // A handle may be defined again without a delete record. Its earlier object goes
                // to the dropped list first, or the pointer to it would be lost.
                forget(u32(p));
                const uint8_t* f = p + 4;
                host::FontDesc desc;
                // The height in the device's pixels, its sign kept (a
                // negative height is the characters' own height).
                const double scaleY = extentY != 0.0 ? std::fabs(size.y / extentY) : 1.0;
                // A height of -240 in a window 1000 high shown on 500 pixels becomes -240 * 0.5 =
                // -120. The scale is the one of this moment: a window record that comes later does
                // not resize the font.
                desc.height = int32_t(std::lround(i32(f) * scaleY));
                desc.width = int32_t(std::lround(i32(f + 4) * scaleY));
                desc.escapement = i32(f + 8);
                desc.orientation = i32(f + 12);
                desc.weight = i32(f + 16);
                desc.italic = f[20];
                desc.underline = f[21];
                desc.strikeOut = f[22];
                desc.charSet = f[23];
                desc.quality = f[26];
                desc.pitchAndFamily = f[27];
                std::string face;
                for (size_t i = 0; i < 32; ++i) {
                    // The name is up to 32 wide characters, ended by a zero or by the field
                    // itself. Characters outside ASCII become question marks.
                    const uint16_t c = u16(f + 28 + 2 * i);
                    if (c == 0) {
                        break;
                    }
                    face.push_back(c < 0x80 ? char(c) : '?');
                }
                desc.setFace(face);
                table[u32(p)].object = host::createFont(desc);
            }
            break;
        case kEmrExtTextOutW:
            if (body + 8 >= kTextRecordFixedBytes) {
                const uint32_t count = u32(p + 36);
                // Counted from the start of the record and not of its body, which is why the tests
                // use recordSize and the characters are read from r.
                const uint32_t offset = u32(p + 40);
                // The characters must lie inside the record.
                if (count <= kMostTextCharacters && offset >= 8 && offset <= recordSize &&
                    size_t(count) * 2 <= recordSize - offset) {
                    std::string text;
                    for (uint32_t i = 0; i < count; ++i) {
                        const uint16_t c = u16(r + offset + 2 * i);
                        // Codes below 0x100 go back to one byte, the reverse of EmfWriter::text,
                        // so text from a converted 16-bit file arrives with its bytes unchanged.
                        text.push_back(c < 0x100 ? char(c) : '?');
                    }
                    // Inside this block at is the text's point and hides the loop's record
                    // position.
                    const host::DevPoint at = toDevice(i32(p + 28), i32(p + 32));
                    device.textOut(at.x, at.y, text);
                }
            }
            break;
        case kEmrFillRgn:
        case kEmrPaintRgn: {
            // A fill record names its brush at offset 20, so its region starts 4 bytes later than
            // that of a paint record.
            const size_t dataAt = type == kEmrFillRgn ? 24 : 20;
            // The header has to lie inside the body before its count is read further down.
            if (body < dataAt + kRegionHeaderBytes) {
                break;
            }
            const uint32_t dataBytes = u32(p + 16);
            const uint8_t* data = p + dataAt;
            const uint32_t count = u32(data + 8);
            if (dataBytes > body - dataAt || u32(data) != kRegionHeaderBytes ||
                count > (dataBytes - kRegionHeaderBytes) / 16) {
                break;
            }
            host::Brush* brush = currentBrush;
            if (type == kEmrFillRgn) {
                // Null for an unused handle and for one that holds a pen or a font; the region is
                // then not drawn.
                brush = dynamic_cast<host::Brush*>(objectOf(u32(p + 20)));
            }
            if (brush == nullptr) {
                break;
            }
            for (uint32_t i = 0; i < count; ++i) {
                const uint8_t* rect = data + kRegionHeaderBytes + 16 * i;
                const host::DevPoint a = toDevice(i32(rect), i32(rect + 4));
                const host::DevPoint b = toDevice(i32(rect + 8), i32(rect + 12));
                device.fillRect(host::DevRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                              std::max(a.y, b.y)},
                                *brush);
            }
            break;
        }
        case kEmrStretchDiBits:
            if (recordSize >= kBitmapRecordFixedBytes) {
                // Both offsets count from the start of the record, while the values themselves are
                // read relative to its body.
                const uint32_t infoAt = u32(p + 40);
                const uint32_t infoBytes = u32(p + 44);
                const uint32_t bitsAt = u32(p + 48);
                const uint32_t bitBytes = u32(p + 52);
                // The header, colours and bits must lie inside the record.
                if (infoAt < 8 || infoAt > recordSize || infoBytes > recordSize - infoAt || bitsAt > recordSize ||
                    bitBytes > recordSize - bitsAt || metafileBitmapInfoBytes(r + infoAt, infoBytes) != infoBytes ||
                    !bitmap.open(r + infoAt, infoBytes, r + bitsAt, bitBytes)) {
                    break;
                }
                const host::DevPoint a = toDevice(i32(p + 16), i32(p + 20));
                // The far corner is position plus size, added in double because two large 32-bit
                // values could overflow. A negative size puts b before a, which mirrors the
                // picture.
                const host::DevPoint b = toDevice(double(i32(p + 16)) + i32(p + 64), double(i32(p + 20)) + i32(p + 68));
                drawMetafileBitmap(device, bitmap, i32(p + 24), i32(p + 28), i32(p + 32), i32(p + 36), a, b);
            }
            break;
        case kEmrBitBlt:
        case kEmrStretchBlt: {
            const bool stretched = type == kEmrStretchBlt;
            if (recordSize < (stretched ? kStretchBlitRecordBytes : kBlitRecordBytes)) {
                break;
            }
            const int32_t destX = i32(p + 16);
            const int32_t destY = i32(p + 20);
            const int32_t destW = i32(p + 24);
            const int32_t destH = i32(p + 28);
            const uint32_t rop = u32(p + 32);
            const uint32_t infoAt = u32(p + 76);
            const uint32_t infoBytes = u32(p + 80);
            const uint32_t bitsAt = u32(p + 84);
            const uint32_t bitBytes = u32(p + 88);
            const host::DevPoint a = toDevice(destX, destY);
            // The same sum in double as for stretched bitmaps, so position plus size cannot
            // overflow.
            const host::DevPoint b = toDevice(double(destX) + destW, double(destY) + destH);
            // An empty bitmap header marks a transfer without a source. The converter writes this
            // form for its 12-word transfers.
            if (infoBytes == 0) {
                // No source: the brush, black, white or the inverse over
                // the destination.
                const IntRect area{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
                const host::Brush* brush = nullptr;
                if (rop == kRopPatCopy) {
                    brush = currentBrush;
                } else if (rop == kRopBlackness || rop == kRopWhiteness) {
                    brush = dynamic_cast<host::Brush*>(host::getStockObject(
                        rop == kRopBlackness ? host::StockObject::BlackBrush : host::StockObject::WhiteBrush));
                } else if (rop == kRopDstInvert) {
                    invertClipRects(device, {area});
                }
                // A hollow brush leaves the destination as it is, so it must not reach fillRect.
                // The test covers null as well, for the inversion and for other operations.
                if (brush != nullptr && brush->style != host::BrushStyle::Hollow) {
                    device.fillRect(area, *brush);
                }
                break;
            }
            if (infoAt < 8 || infoAt > recordSize || infoBytes > recordSize - infoAt || bitsAt > recordSize ||
                bitBytes > recordSize - bitsAt || metafileBitmapInfoBytes(r + infoAt, infoBytes) != infoBytes ||
                !bitmap.open(r + infoAt, infoBytes, r + bitsAt, bitBytes)) {
                break;
            }
            // A plain transfer stores no source size, so the destination's size is used for the
            // source too: one logical unit then shows one bitmap pixel.
            drawMetafileBitmap(device, bitmap, i32(p + 36), i32(p + 40), stretched ? i32(p + 92) : destW,
                               stretched ? i32(p + 96) : destH, a, b);
            break;
        }
        case kEmrPie:
        case kEmrChord:
            if (body >= 32) {
                drawPieOrChord(device, toDevice(i32(p), i32(p + 4)), toDevice(i32(p + 8), i32(p + 12)),
                               toDevice(i32(p + 16), i32(p + 20)), toDevice(i32(p + 24), i32(p + 28)),
                               type == kEmrPie);
            }
            break;
        case kEmrExtSelectClipRgn:
            if (body >= 8) {
                const uint32_t dataBytes = u32(p);
                const int32_t mode = i32(p + 4);
                if (dataBytes == 0) {
                    // No region: only a copy, which drops the records' clip.
                    if (mode == kClipCopy) {
                        clip.reset();
                        applyClip();
                    }
                } else if (regionRectsOf(p + 8, body - 8, dataBytes, regionRects)) {
                    // Clip regions are in pixels of the reference device, hence true; the fill,
                    // frame and invert records give logical coordinates.
                    combineClip(regionArea(regionRects, true), mode);
                }
            }
            break;
        case kEmrIntersectClipRect:
        case kEmrExcludeClipRect:
            if (body >= 16) {
                combineClip(normalisedClipRects({logicalRect(i32(p), i32(p + 4), i32(p + 8), i32(p + 12))}),
                            type == kEmrIntersectClipRect ? kClipAnd : kClipDiff);
            }
            break;
        case kEmrOffsetClipRgn:
            // The records' clip area moved by a logical offset.
            if (body >= 8 && clip) {
                // The offset is the difference of two mapped points, so the origin cancels out: at
                // scale 0.5 and topLeft.x 50, an offset of 10 gives 55 - 50 = 5 pixels.
                const host::DevPoint origin = toDevice(0, 0);
                const host::DevPoint moved = toDevice(i32(p), i32(p + 4));
                const int64_t dx = int64_t(moved.x) - origin.x;
                const int64_t dy = int64_t(moved.y) - origin.y;
                // Works in 64 bits and stops at the limits, so repeated offsets cannot make a
                // corner wrap round to the other side.
                const auto shifted = [](int32_t v, int64_t by) {
                    return int32_t(std::clamp<int64_t>(v + by, INT32_MIN, INT32_MAX));
                };
                for (IntRect& r : *clip) {
                    r = {shifted(r.left, dx), shifted(r.top, dy), shifted(r.right, dx), shifted(r.bottom, dy)};
                }
                applyClip();
            }
            break;
        case kEmrSaveDc:
            // Saves beyond the limit are ignored, which bounds the memory a file with endless
            // saves could take.
            if (states.size() < kMostSavedStates) {
                states.push_back({device.save(), clip, currentBrush});
            }
            break;
        case kEmrRestoreDc:
            if (body >= 4) {
                // Counted back from the last save.
                const int64_t back = -int64_t(i32(p));
                // With three saves, a value of -2 gives back = 2 and keep = 1: the second save
                // comes back and one stays on the list. Zero, positive values and values reaching
                // behind the first save are ignored.
                if (back >= 1 && back <= int64_t(states.size())) {
                    const size_t keep = states.size() - size_t(back);
                    device.restore(states[keep].id);
                    clip = states[keep].clip;
                    currentBrush = states[keep].brush;
                    states.resize(keep);
                    // Selects the clip just brought back, so that the device and the noted clip
                    // area agree again.
                    applyClip();
                }
            }
            break;
        case kEmrFrameRgn:
            if (body >= 32) {
                // The record holds the brush at 20, the frame's width at 24, its height at 28 and
                // the region from 32 on.
                auto* brush = dynamic_cast<host::Brush*>(objectOf(u32(p + 20)));
                if (brush != nullptr && regionRectsOf(p + 32, body - 32, u32(p + 16), regionRects)) {
                    // The frame's width and height on the device, at least a pixel.
                    const double wide = std::fabs(i32(p + 24) * size.x / (extentX != 0.0 ? extentX : 1.0));
                    const double high = std::fabs(i32(p + 28) * size.y / (extentY != 0.0 ? extentY : 1.0));
                    // Limited while still a double: a tiny window extent can make the scaled size
                    // far too large for an int32_t.
                    constexpr double kWidestFrame = 65535.0;
                    frameClipRects(device, regionArea(regionRects, false),
                                   int32_t(std::lround(std::clamp(wide, 1.0, kWidestFrame))),
                                   int32_t(std::lround(std::clamp(high, 1.0, kWidestFrame))), *brush);
                }
            }
            break;
        case kEmrInvertRgn:
            // This record has no brush, so its region starts at 20, right after the bounds and the
            // data's length.
            if (body >= 20 && regionRectsOf(p + 20, body - 20, u32(p + 16), regionRects)) {
                invertClipRects(device, regionArea(regionRects, false));
            }
            break;
        case kEmrPolygon:
        case kEmrPolyline:
        case kEmrPolygon16:
        case kEmrPolyline16: {
            const bool narrow = type == kEmrPolygon16 || type == kEmrPolyline16;
            // Narrow records store a point in two 16-bit values, the others in two 32-bit ones;
            // count and bounds before them are laid out alike.
            const size_t pointBytes = narrow ? 4 : 8;
            if (body < 20) {
                break;
            }
            const uint32_t count = u32(p + 16);
            // The division keeps a huge count from overflowing. A body of 36 bytes holds at most
            // (36 - 20) / 4 = 4 narrow points.
            if (count > (body - 20) / pointBytes) {
                break;
            }
            points.clear();
            for (uint32_t i = 0; i < count; ++i) {
                const uint8_t* q = p + 20 + i * pointBytes;
                points.push_back(narrow ? toDevice(i16(q), i16(q + 2)) : toDevice(i32(q), i32(q + 4)));
            }
            if (type == kEmrPolygon || type == kEmrPolygon16) {
                device.polygon(points.data(), int(points.size()));
            } else {
                device.polyline(points.data(), int(points.size()));
            }
            break;
        }
        case kEmrCreatePen:
            if (body >= 20 && u32(p) < kMostHandles) {
                forget(u32(p));
                // The low four bits hold the line style. The null style keeps its meaning, and all
                // other styles are drawn solid.
                const uint32_t style = u32(p + 4) & 0xF;
                // The width is stored as a point with x at 8 and y at 12, so the colour follows at
                // 16. Just x is used, limited to 0 to 1000 and not scaled by the window.
                const uint32_t colour = u32(p + 16);
                table[u32(p)].object = host::createPen(
                    style == kPenStyleNull ? host::PenStyle::Null : host::PenStyle::Solid,
                    std::clamp(i32(p + 8), 0, 1000), colour & 0xFFFFFFu);
            }
            break;
        case kEmrCreateBrush:
            if (body >= 16 && u32(p) < kMostHandles) {
                forget(u32(p));
                // A null brush maps to the stock object; hatched and patterned styles are drawn as
                // a solid brush of the record's colour.
                table[u32(p)].object = u32(p + 4) == kBrushStyleNull
                                           ? host::getStockObject(host::StockObject::NullBrush)
                                           : host::createSolidBrush(u32(p + 8) & 0xFFFFFFu);
            }
            break;
        case kEmrSelectObject:
            if (body >= 4) {
                host::DeviceObject* object = objectOf(u32(p));
                // Handles that hold nothing leave the current selection alone.
                if (object != nullptr) {
                    device.select(object);
                    // Pens and fonts fail this cast, so selecting one does not disturb the noted
                    // brush.
                    if (auto* brush = dynamic_cast<host::Brush*>(object)) {
                        currentBrush = brush;
                    }
                }
            }
            break;
        case kEmrDeleteObject:
            if (body >= 4) {
                // The object may still be selected, so it is set aside and goes on drawing until
                // another is selected.
                forget(u32(p));
            }
            break;
        default:
            break;
        }
        // A break inside the switch leaves just the switch, so the end record is tested again here
        // to leave the loop. Bytes behind it were not checked by assign.
        if (type == kEmrEof) {
            break;
        }
    }
    // This has to come before the deletions: it selects the device's former objects again, so none
    // of those deleted below is still in use.
    device.restore(saved);
    // The table holds what the records did not delete, and dropped the rest. An object leaves the
    // table when it enters dropped, so none is deleted twice.
    for (auto& [handle, played] : table) {
        host::deleteObject(played.object);
    }
    for (host::DeviceObject* object : dropped) {
        host::deleteObject(object);
    }
}

std::unique_ptr<EnhMetaFile> convertPlaceableWmf(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() <= kPlaceableHeaderBytes || u32(bytes.data()) != kPlaceableKey) {
        return nullptr;
    }
    // Only right and bottom give the drawing's extents.
    const int32_t extentX = i16(bytes.data() + 10);
    // Bytes 10 and 12 are the right and bottom sides of the bounds, as signed 16-bit values, so an
    // extent is at most 32767.
    const int32_t extentY = i16(bytes.data() + 12);
    if (extentX <= 0 || extentY <= 0) {
        return nullptr;
    }
    // Picks a whole-number scale for the frame. Extents of 1000 by 500 give k = 65 and f = 130, a
    // frame of 130000 by 65000 hundredths of a millimetre. One factor for both sides keeps the
    // proportions, and the longer side stays within 2 * 65535.
    const int32_t k = 65535 / std::max(extentX, extentY);
    const int32_t f = std::max(2 * k, 1);
    EmfWriter out;
    // Written ahead of all converted records, so that a file which sets no window of its own is
    // still mapped by its extents.
    out.record(kEmrSetWindowOrg, {0, 0});
    out.record(kEmrSetWindowExt, {extentX, extentY});
    const uint8_t* records = bytes.data() + kPlaceableHeaderBytes;
    const size_t length = bytes.size() - kPlaceableHeaderBytes;
    if (length < kStandardHeaderBytes) {
        return nullptr;
    }
    // Objects take the lowest free slot of the table; the converted handles
    // count from 1.
    std::vector<bool> slots;
    // The rectangles of the regions made, by slot.
    std::map<size_t, std::vector<std::array<int32_t, 4>>> regions;
    // The window of the records, which clip regions are mapped out of onto
    // the reference device (whose pixels the frame's extents fill).
    const int32_t frameWide = int32_t(std::lround(double(f) * extentX));
    const int32_t frameHigh = int32_t(std::lround(double(f) * extentY));
    // The converter follows the window records itself, because clip regions have to leave here as
    // reference pixels of the window valid at that moment.
    int32_t windowOrgX = 0;
    int32_t windowOrgY = 0;
    int32_t windowExtX = extentX;
    int32_t windowExtY = extentY;
    const auto toReference = [&](int32_t value, bool across) {
        const double org = across ? windowOrgX : windowOrgY;
        const double ext = across ? windowExtX : windowExtY;
        const double pixels = referencePixels(across ? frameWide : frameHigh);
        // With origin 0, an extent of 1000 and a side of 400 reference pixels, the value 250
        // becomes 250 * 400 / 1000 = 100.
        return int32_t(std::lround((value - org) * pixels / ext));
    };
    // A region's data in the form of the enhanced records: logical, or on
    // the reference device for a clip region.
    const auto regionData = [&](size_t slot, std::vector<uint8_t>& data, bool reference = false) {
        // Slots count from 0 here. A slot that holds no region gives false, and the callers then
        // write no record.
        const auto found = regions.find(slot);
        if (found == regions.end()) {
            return false;
        }
        const auto put32 = [&data](uint32_t v) {
            for (int i = 0; i < 4; ++i) {
                data.push_back(uint8_t(v >> (8 * i)));
            }
        };
        // The 32-byte header regionRectsOf expects: its own size, the kind, the count, the bytes
        // of the rectangles and a bounds rectangle left at zero.
        put32(uint32_t(kRegionHeaderBytes));
        put32(1);
        put32(uint32_t(found->second.size()));
        put32(uint32_t(found->second.size() * 16));
        for (int i = 0; i < 4; ++i) {
            put32(0);
        }
        for (const auto& rect : found->second) {
            for (size_t i = 0; i < rect.size(); ++i) {
                // Even positions are left and right and are mapped across; odd ones are top and
                // bottom and are mapped down.
                put32(uint32_t(reference ? toReference(rect[i], i % 2 == 0) : rect[i]));
            }
        }
        return true;
    };
    uint16_t mostHandles = 0;
    // The file's select and delete records name slots by this rule, so each creating record has to
    // call it exactly once and in file order. With slots 0 to 2 taken and 1 freed, the next object
    // gets slot 1, and the handle returned is 2.
    const auto takeSlot = [&]() {
        size_t slot = 0;
        while (slot < slots.size() && slots[slot]) {
            ++slot;
        }
        if (slot == slots.size()) {
            slots.push_back(false);
        }
        slots[slot] = true;
        // The highest handle ever used goes into the header's table size; freeing a slot does not
        // lower it.
        mostHandles = std::max<uint16_t>(mostHandles, uint16_t(std::min<size_t>(slot + 1, kMostHandles)));
        return int32_t(slot + 1);
    };
    // The standard header gives its own length in 16-bit words: 9 words are 18 bytes. The records
    // start after the length given, even if it is longer.
    const size_t headerBytes = u16(records + 2) * size_t(2);
    if (headerBytes < kStandardHeaderBytes || headerBytes > length) {
        return nullptr;
    }
    bool ended = false;
    // The loop may also end because the bytes run out: an end record is not required, as finish
    // writes one of its own.
    for (size_t at = headerBytes; at < length && !ended;) {
        if (length - at < 6) {
            return nullptr;
        }
        const uint8_t* r = records + at;
        const uint64_t words = u32(r);
        // Size and function take three words, so a smaller size cannot be right, and 0 would keep
        // the loop on the spot. The 64-bit count makes doubling it harmless.
        if (words < 3 || words * 2 > length - at) {
            return nullptr;
        }
        const uint16_t function = u16(r + 4);
        const uint8_t* p = r + 6;
        const size_t body = size_t(words * 2 - 6);
        at += size_t(words * 2);
        // These records store y before x; the pair comes back as x, y, the order the enhanced
        // records need.
        const auto point = [&](size_t offset) { return std::pair<int32_t, int32_t>(i16(p + offset + 2), i16(p + offset)); };
        switch (function) {
        case kMetaEof:
            ended = true;
            break;
        case kMetaSetWindowOrg:
        case kMetaSetWindowExt:
        case kMetaMoveTo:
        case kMetaLineTo:
            if (body >= 4) {
                const auto [x, y] = point(0);
                if (function == kMetaSetWindowOrg) {
                    windowOrgX = x;
                    windowOrgY = y;
                } else if (function == kMetaSetWindowExt && x != 0 && y != 0) {
                    windowExtX = x;
                    windowExtY = y;
                }
                const uint32_t type = function == kMetaSetWindowOrg   ? kEmrSetWindowOrg
                                      : function == kMetaSetWindowExt ? kEmrSetWindowExt
                                      : function == kMetaMoveTo       ? kEmrMoveTo
                                                                      : kEmrLineTo;
                out.record(type, {x, y});
            }
            break;
        case kMetaRectangle:
        case kMetaEllipse:
            if (body >= 8) {
                // Bottom, right, top, left.
                out.record(function == kMetaRectangle ? kEmrRectangle : kEmrEllipse,
                           {i16(p + 6), i16(p + 4), i16(p + 2), i16(p)});
            }
            break;
        case kMetaArc:
        case kMetaPie:
        case kMetaChord:
            if (body >= 16) {
                // End, start, then the box from bottom to left, each y first.
                out.record(function == kMetaArc ? kEmrArc : function == kMetaPie ? kEmrPie : kEmrChord, {i16(p + 14), i16(p + 12), i16(p + 10), i16(p + 8), i16(p + 6), i16(p + 4),
                                     i16(p + 2), i16(p)});
            }
            break;
        case kMetaSetTextColor:
            if (body >= 4) {
                out.record(kEmrSetTextColor, {int32_t(u32(p))});
            }
            break;
        case kMetaSetTextAlign:
            if (body >= 2) {
                out.record(kEmrSetTextAlign, {int32_t(u16(p))});
            }
            break;
        case kMetaCreateFontIndirect:
            if (body >= 18) {
                // The 16-bit logical font widened: five values, eight bytes,
                // the face as wide characters.
                const int32_t slot = takeSlot();
                // The eight bytes of the font's flags are taken over unchanged; the face name
                // after them is widened below to 32 characters of two bytes.
                std::vector<uint8_t> rest(p + 10, p + 18);
                for (size_t i = 0; i < 32; ++i) {
                    // The stored name may be shorter than its field, so bytes beyond the record
                    // count as zeros.
                    rest.push_back(18 + i < body ? p[18 + i] : 0);
                    rest.push_back(0);
                }
                // The last wide character is forced to zero, so that a name filling the whole
                // field still has an end.
                rest.back() = 0;
                rest[rest.size() - 2] = 0;
                out.recordWithBytes(kEmrExtCreateFontIndirectW,
                                    {slot, i16(p), i16(p + 2), i16(p + 4), i16(p + 6), i16(p + 8)}, rest);
            } else {
                // Too short to describe a font, but the slot is taken all the same; otherwise the
                // handles of all later objects would shift.
                takeSlot();
            }
            break;
        case kMetaTextOut:
            if (body >= 2) {
                const size_t count = u16(p);
                // The characters are padded to a whole word: 5 of them take 6 bytes, so y stands
                // at offset 8 and x at 10.
                const size_t padded = (count + 1) / 2 * 2;
                // A text that runs past its record makes the whole conversion fail, not just this
                // record.
                if (2 + padded + 4 > body) {
                    return nullptr;
                }
                const std::vector<uint8_t> characters(p + 2, p + 2 + count);
                out.text(i16(p + 2 + padded + 2), i16(p + 2 + padded), characters);
            }
            break;
        case kMetaExtTextOut:
            if (body >= 8) {
                const size_t count = u16(p + 4);
                // The characters start at 8, or at 16 when a rectangle precedes them. The
                // rectangle itself is passed over.
                const size_t textAt = 8 + ((u16(p + 6) & kMetaEtoClipOpaque) != 0 ? 8 : 0);
                if (textAt + count > body) {
                    return nullptr;
                }
                const std::vector<uint8_t> characters(p + textAt, p + textAt + count);
                out.text(i16(p + 2), i16(p), characters);
            }
            break;
        case kMetaStretchDib:
        case kMetaDibStretchBlt: {
            // The raster operation, for a stretched bitmap its colour use,
            // then source and destination (each y first, backwards) and the
            // bitmap itself.
            const size_t fixed = function == kMetaStretchDib ? 22 : 20;
            if (body <= fixed) {
                break;
            }
            const uint8_t* dib = p + fixed;
            const size_t dibBytes = body - fixed;
            const size_t info = metafileBitmapInfoBytes(dib, dibBytes);
            // Without a usable bitmap header the record is dropped and the conversion goes on.
            if (info == 0) {
                break;
            }
            // Counted back from the bitmap, so the same offsets fit both kinds of record: source
            // height at 0 up to destination x at 14.
            const uint8_t* q = p + fixed - 16;
            std::vector<uint8_t> bitmap(dib, dib + dibBytes);
            const int32_t infoAt = int32_t(kBitmapRecordFixedBytes);
            // The bitmap is copied in one piece behind the 80 fixed bytes, so its bits follow its
            // header and colours directly, and both offsets come from info alone.
            const int32_t bitsAt = infoAt + int32_t(info);
            out.recordWithBytes(kEmrStretchDiBits,
                                {0, 0, -1, -1, i16(q + 14), i16(q + 12), i16(q + 6), i16(q + 4), i16(q + 2),
                                 i16(q), infoAt, int32_t(info), bitsAt, int32_t(dibBytes - info), 0,
                                 int32_t(u32(p)), i16(q + 10), i16(q + 8)},
                                bitmap);
            break;
        }
        case kMetaPolygon:
        case kMetaPolyline:
            if (body >= 2) {
                const size_t count = u16(p);
                // A count larger than the record can hold fails the conversion: a body of 18 bytes
                // has room for (18 - 2) / 4 = 4 points.
                if (count > (body - 2) / 4) {
                    return nullptr;
                }
                std::vector<int16_t> xy;
                for (size_t i = 0; i < count; ++i) {
                    xy.push_back(i16(p + 2 + 4 * i));
                    xy.push_back(i16(p + 4 + 4 * i));
                }
                out.points16(function == kMetaPolygon ? kEmrPolygon16 : kEmrPolyline16, xy);
            }
            break;
        case kMetaCreatePen:
            if (body >= 10) {
                // The width's y part is written as 0, since playInto takes the width from x.
                out.record(kEmrCreatePen, {takeSlot(), u16(p), i16(p + 2), 0, i32(p + 6)});
            } else {
                takeSlot();
            }
            break;
        case kMetaCreateBrush:
            if (body >= 8) {
                out.record(kEmrCreateBrush, {takeSlot(), u16(p), i32(p + 2), u16(p + 6)});
            } else {
                takeSlot();
            }
            break;
        case kMetaSelectObject:
            if (body >= 2) {
                // Slots count from 0 and the converted handles from 1, so slot 0 becomes handle 1.
                // This has to match what takeSlot returned when the object was made.
                out.record(kEmrSelectObject, {int32_t(u16(p)) + 1});
            }
            break;
        case kMetaCreateRegion: {
            // A region takes a slot like other objects, but no creating record is written for it:
            // the records that use it carry its rectangles themselves. A region too short to read
            // keeps its slot and stays without rectangles.
            const size_t slot = size_t(takeSlot() - 1);
            if (body < kMetaRegionHeaderBytes) {
                break;
            }
            // Each scan: a count of x values, its top and bottom, the
            // left and right of each piece, the count again.
            std::vector<std::array<int32_t, 4>> rects;
            // Inside this block at is a position in the region's body and hides the loop's record
            // position. It stays within body, so the subtractions below cannot wrap round.
            size_t at = kMetaRegionHeaderBytes;
            for (size_t scan = 0, scans = u16(p + 10); scan < scans; ++scan) {
                if (body - at < 6) {
                    return nullptr;
                }
                const size_t values = u16(p + at);
                // The x values come in pairs, and there has to be room for them and the repeated
                // count. A scan of 4 values takes 6 + 8 + 2 = 16 bytes and yields two rectangles
                // with the same top and bottom.
                if (values % 2 != 0 || (body - at - 6) / 2 < values + 1) {
                    return nullptr;
                }
                const int32_t top = i16(p + at + 2);
                const int32_t bottom = i16(p + at + 4);
                for (size_t i = 0; i < values; i += 2) {
                    rects.push_back({i16(p + at + 6 + 2 * i), top, i16(p + at + 8 + 2 * i), bottom});
                }
                at += 6 + 2 * values + 2;
            }
            regions[slot] = std::move(rects);
            break;
        }
        case kMetaFillRegion:
        case kMetaPaintRegion: {
            std::vector<uint8_t> data;
            if (body >= 2 && regionData(u16(p), data)) {
                if (function == kMetaFillRegion && body >= 4) {
                    // The region is looked up by its slot from 0, while the brush is handed on as
                    // a handle from 1.
                    out.recordWithBytes(kEmrFillRgn, {0, 0, -1, -1, int32_t(data.size()), int32_t(u16(p + 2)) + 1},
                                        data);
                } else if (function == kMetaPaintRegion) {
                    out.recordWithBytes(kEmrPaintRgn, {0, 0, -1, -1, int32_t(data.size())}, data);
                }
            }
            break;
        }
        case kMetaSelectClipRegion: {
            std::vector<uint8_t> data;
            // The rectangles are mapped with the window set so far, so a window record that comes
            // later does not move this clip. A slot without a region writes nothing, and the clip
            // stays as it was.
            if (body >= 2 && regionData(u16(p), data, true)) {
                out.recordWithBytes(kEmrExtSelectClipRgn, {int32_t(data.size()), kClipCopy}, data);
            }
            break;
        }
        case kMetaIntersectClipRect:
        case kMetaExcludeClipRect:
            if (body >= 8) {
                // Bottom, right, top, left.
                out.record(function == kMetaIntersectClipRect ? kEmrIntersectClipRect : kEmrExcludeClipRect,
                           {i16(p + 6), i16(p + 4), i16(p + 2), i16(p)});
            }
            break;
        case kMetaOffsetClipRgn:
            if (body >= 4) {
                // y, then x.
                out.record(kEmrOffsetClipRgn, {i16(p + 2), i16(p)});
            }
            break;
        case kMetaFrameRegion: {
            // The region, the brush, the frame's height and width.
            std::vector<uint8_t> data;
            if (body >= 8 && regionData(u16(p), data)) {
                out.recordWithBytes(kEmrFrameRgn,
                                    {0, 0, -1, -1, int32_t(data.size()), int32_t(u16(p + 2)) + 1, i16(p + 6), i16(p + 4)},
                                    data);
            }
            break;
        }
        case kMetaInvertRegion: {
            std::vector<uint8_t> data;
            if (body >= 2 && regionData(u16(p), data)) {
                out.recordWithBytes(kEmrInvertRgn, {0, 0, -1, -1, int32_t(data.size())}, data);
            }
            break;
        }
        case kMetaSaveDc:
            out.record(kEmrSaveDc, {});
            break;
        case kMetaRestoreDc:
            if (body >= 2) {
                // The value is passed on with its sign: -1 means the last save, as playInto
                // counts.
                out.record(kEmrRestoreDc, {i16(p)});
            }
            break;
        case kMetaDibBitBlt:
            if (words == kMetaDibBitBltWithoutBitmapWords) {
                // The raster operation, source y and x, a reserved word,
                // height, width, destination y and x: no source, only the
                // operation over the destination.
                out.record(kEmrBitBlt, {0, 0, -1, -1, i16(p + 16), i16(p + 14), i16(p + 12), i16(p + 10),
                                        int32_t(u32(p)), i16(p + 6), i16(p + 4), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
            } else if (body > 16) {
                // The raster operation, source y and x, height, width,
                // destination y and x, then the bitmap, drawn at its size.
                const uint8_t* dib = p + 16;
                const size_t dibBytes = body - 16;
                const size_t info = metafileBitmapInfoBytes(dib, dibBytes);
                if (info == 0) {
                    break;
                }
                // Width and height are given twice in the record below, once for the source and
                // once for the destination, so the picture is not stretched in logical units.
                const std::vector<uint8_t> bitmap(dib, dib + dibBytes);
                const int32_t infoAt = int32_t(kBitmapRecordFixedBytes);
                out.recordWithBytes(kEmrStretchDiBits,
                                    {0, 0, -1, -1, i16(p + 14), i16(p + 12), i16(p + 6), i16(p + 4), i16(p + 10),
                                     i16(p + 8), infoAt, int32_t(info), infoAt + int32_t(info),
                                     int32_t(dibBytes - info), 0, int32_t(u32(p)), i16(p + 10), i16(p + 8)},
                                    bitmap);
            }
            break;
        case kMetaDeleteObject:
            if (body >= 2) {
                const size_t slot = u16(p);
                regions.erase(slot);
                // A slot beyond the table frees nothing here, and its delete record does no harm,
                // since forget passes over unknown handles. The same goes for regions, for which
                // no object was made.
                if (slot < slots.size()) {
                    slots[slot] = false;
                }
                out.record(kEmrDeleteObject, {int32_t(slot) + 1});
            }
            break;
        default:
            // Other objects still take their slot, so later handles match.
            if (std::find(std::begin(kMetaCreatesObject), std::end(kMetaCreatesObject), function) !=
                std::end(kMetaCreatesObject)) {
                takeSlot();
            }
            break;
        }
    }
    auto metafile = std::make_unique<EnhMetaFile>();
    // The finished bytes go through the same walk as a file would, so playInto can rely on the
    // same rules for converted pictures.
    if (!metafile->assign(out.finish(frameWide, frameHigh, mostHandles))) {
        return nullptr;
    }
    return metafile;
}

std::unique_ptr<EnhMetaFile> loadPlaceableWmf(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!readMetafileBytes(path, bytes)) {
        return nullptr;
    }
    return convertPlaceableWmf(bytes);
}

std::unique_ptr<EnhMetaFile> loadEnhMetaFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!readMetafileBytes(path, bytes)) {
        return nullptr;
    }
    auto metafile = std::make_unique<EnhMetaFile>();
    if (!metafile->assign(std::move(bytes))) {
        return nullptr;
    }
    return metafile;
}

std::unique_ptr<EnhMetaFile> loadMetafile(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // The extension is compared in lower case, so "PLAN.WMF" is converted too. Any other name is
    // read as an enhanced metafile, and assign refuses it when the header does not fit.
    return extension == ".wmf" ? loadPlaceableWmf(path) : loadEnhMetaFile(path);
}
