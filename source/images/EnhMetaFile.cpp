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

#include "document/baseIOStream.h"
#include "host/DrawDevice.h"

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
// A region's data: its 32-byte header, then its rectangles.
constexpr size_t kRegionHeaderBytes = 32;
// The fixed part of a stretched bitmap record, its header included.
constexpr size_t kBitmapRecordFixedBytes = 8 + 72;
// The largest bitmap a record may carry, in pixels.
constexpr uint64_t kMostBitmapPixels = uint64_t(1) << 26;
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
constexpr uint16_t kMetaEtoClipOpaque = 0x0006;
constexpr uint16_t kMetaStretchDib = 0x0F43;
constexpr uint16_t kMetaCreateRegion = 0x06FF;
constexpr uint16_t kMetaFillRegion = 0x0228;
constexpr uint16_t kMetaPaintRegion = 0x012B;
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
int16_t i16(const uint8_t* p)
{
    return static_cast<int16_t>(u16(p));
}

// The bytes a device-independent bitmap's header and colour table take;
// 0 when the bytes hold no header this program reads (uncompressed, 1, 4,
// 8, 24 or 32 bits a pixel).
size_t dibInfoBytes(const uint8_t* dib, size_t count)
{
    if (count < 40 || u32(dib) < 40 || u32(dib) > count) {
        return 0;
    }
    const uint32_t bits = u16(dib + 14);
    if (u32(dib + 16) != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
        return 0;
    }
    const uint64_t colours = u32(dib + 32) != 0 ? u32(dib + 32) : (bits <= 8 ? (uint64_t(1) << bits) : 0);
    const uint64_t info = u32(dib) + 4 * colours;
    return info <= count ? size_t(info) : 0;
}

// The colour of a bitmap's pixel (column x, row y from the top) as the
// device's colour, or false outside the bits.
bool dibPixel(const uint8_t* info, const uint8_t* bits, size_t bitBytes, int32_t x, int32_t y, uint32_t& colour)
{
    const int32_t width = i32(info + 4);
    const int32_t height = i32(info + 8);
    const uint32_t depth = u16(info + 14);
    const size_t stride = (size_t(width) * depth + 31) / 32 * 4;
    const size_t row = height > 0 ? size_t(height - 1 - y) : size_t(y);
    const size_t at = row * stride;
    if (at + stride > bitBytes) {
        return false;
    }
    const uint8_t* line = bits + at;
    const uint8_t* table = info + u32(info);
    const auto fromTable = [&](uint32_t index) {
        const uint8_t* entry = table + 4 * index;
        return uint32_t(entry[2]) | uint32_t(entry[1]) << 8 | uint32_t(entry[0]) << 16;
    };
    const uint64_t colours = u32(info + 32) != 0 ? u32(info + 32) : (uint64_t(1) << std::min<uint32_t>(depth, 8));
    uint32_t index = 0;
    switch (depth) {
    case 1:
        index = (line[x / 8] >> (7 - x % 8)) & 1;
        break;
    case 4:
        index = (line[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF;
        break;
    case 8:
        index = line[x];
        break;
    default: {
        const uint8_t* p = line + size_t(x) * (depth / 8);
        colour = uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
        return true;
    }
    }
    if (index >= colours) {
        return false;
    }
    colour = fromTable(index);
    return true;
}

// The records of one enhanced metafile as they are written.
class EmfWriter {
public:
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
        const size_t pointBytes = (xy.size() * 2 + 3) / 4 * 4;
        put(type);
        put(uint32_t(8 + 16 + 4 + pointBytes));
        for (const int32_t v : {left, top, right, bottom}) {
            put(static_cast<uint32_t>(v));
        }
        put(count);
        const size_t start = mBytes.size();
        for (const int16_t v : xy) {
            mBytes.push_back(uint8_t(uint16_t(v) & 0xFF));
            mBytes.push_back(uint8_t(uint16_t(v) >> 8));
        }
        mBytes.resize(start + pointBytes, 0);
        ++mRecords;
    }
    // A record of the values, then the bytes (padded to a multiple of 4).
    void recordWithBytes(uint32_t type, const std::vector<int32_t>& values, const std::vector<uint8_t>& bytes)
    {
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
        recordWithBytes(kEmrExtTextOutW,
                        {0, 0, -1, -1, 1, 0, 0, x, y, int32_t(characters.size()), int32_t(kTextRecordFixedBytes), 0,
                         0, 0, -1, -1, 0},
                        wide);
    }
    // The header in front of the records and the end record after them.
    std::vector<uint8_t> finish(int32_t frameWidth, int32_t frameHeight, uint16_t handles)
    {
        record(kEmrEof, {0, 0, 16});
        EmfWriter header;
        const int32_t pixelsWide =
            int32_t(std::lround(double(frameWidth) * kMetafileDevicePixels / (100.0 * kMetafileDeviceMillimetres)));
        const int32_t pixelsHigh =
            int32_t(std::lround(double(frameHeight) * kMetafileDevicePixels / (100.0 * kMetafileDeviceMillimetres)));
        header.put(kEmrHeader);
        header.put(uint32_t(kEmfHeaderBytes));
        for (const int32_t v : {0, 0, pixelsWide, pixelsHigh, 0, 0, frameWidth, frameHeight}) {
            header.put(static_cast<uint32_t>(v));
        }
        header.put(kEmfSignature);
        header.put(0x10000u);
        header.put(uint32_t(kEmfHeaderBytes + mBytes.size()));
        header.put(mRecords + 1);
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
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// One side in pixels of the device the metafile was made for.
int32_t deviceSide(int32_t frameLow, int32_t frameHigh, int32_t devicePixels, int32_t deviceMillimetres)
{
    if (devicePixels <= 0 || deviceMillimetres <= 0) {
        return 0;
    }
    const double side = (double(frameHigh) - double(frameLow)) * devicePixels / (100.0 * deviceMillimetres);
    if (!(side > 0.0) || side > double(std::numeric_limits<int32_t>::max())) {
        return 0;
    }
    return int32_t(std::lround(side));
}

// The pen or brush of a metafile's object table on the device.
struct PlayedObject {
    host::DeviceObject* object = nullptr;
};

} // namespace

bool metafileSizeFromHeader(const std::vector<uint8_t>& bytes, int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
    if (bytes.size() < kEmfHeaderBytes || u32(bytes.data()) != kEmrHeader || u32(bytes.data() + 40) != kEmfSignature) {
        return false;
    }
    const uint8_t* p = bytes.data();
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
        if (size < 8 || size % 4 != 0 || size > bytes.size() - at || (at == 0 && size < kEmfHeaderBytes)) {
            return false;
        }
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
    stream.checkCount(count, 1);
    if (count == 0) {
        return;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    stream.readBytes(bytes.data(), bytes.size());
    if (!assign(std::move(bytes))) {
        mBytes.clear();
        clearRendering();
        throw baseIOStream::exception(baseIOStream::kBadData, "A stored metafile is damaged.");
    }
}

void EnhMetaFile::write(baseIOStream& stream) const
{
    stream.writeInt32(static_cast<int32_t>(mBytes.size()));
    if (!mBytes.empty()) {
        stream.writeBytes(mBytes.data(), mBytes.size());
    }
}

void EnhMetaFile::playInto(host::Device& device, const Location2& topLeft, const Location2& size) const
{
    if (!isOk() || std::min(getWidth(), getHeight()) < 1 || !(size.x > 0.0) || !(size.y > 0.0)) {
        return;
    }
    const uint8_t* bytes = mBytes.data();
    // Without a window of its own the picture's bounds fill the rectangle.
    double originX = i32(bytes + 8);
    double originY = i32(bytes + 12);
    double extentX = double(i32(bytes + 16)) - originX;
    double extentY = double(i32(bytes + 20)) - originY;
    const auto toDevice = [&](double x, double y) {
        const double ex = extentX != 0.0 ? extentX : 1.0;
        const double ey = extentY != 0.0 ? extentY : 1.0;
        return host::DevPoint{int32_t(std::lround(topLeft.x + (x - originX) * size.x / ex)),
                              int32_t(std::lround(topLeft.y + (y - originY) * size.y / ey))};
    };
    const int saved = device.save();
    device.select(host::getStockObject(host::StockObject::BlackPen));
    device.select(host::getStockObject(host::StockObject::WhiteBrush));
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
    const auto forget = [&](uint32_t handle) {
        const auto found = table.find(handle);
        if (found != table.end()) {
            dropped.push_back(found->second.object);
            table.erase(found);
        }
    };
    // A stock object by its index, or one the records made.
    const auto objectOf = [&](uint32_t handle) -> host::DeviceObject* {
        if ((handle & kStockObject) != 0) {
            return stock(handle & ~kStockObject);
        }
        const auto found = table.find(handle);
        return found != table.end() ? found->second.object : nullptr;
    };
    std::vector<host::DevPoint> points;
    host::Brush* currentBrush = dynamic_cast<host::Brush*>(host::getStockObject(host::StockObject::WhiteBrush));
    for (size_t at = 0; at + 8 <= mBytes.size();) {
        const uint8_t* r = bytes + at;
        const uint32_t type = u32(r);
        const uint32_t recordSize = u32(r + 4);
        const size_t body = recordSize - 8;
        const uint8_t* p = r + 8;
        at += recordSize;
        switch (type) {
        case kEmrSetWindowOrg:
            if (body >= 8) {
                originX = i32(p);
                originY = i32(p + 4);
            }
            break;
        case kEmrSetWindowExt:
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
                forget(u32(p));
                const uint8_t* f = p + 4;
                host::FontDesc desc;
                // The height in the device's pixels, its sign kept (a
                // negative height is the characters' own height).
                const double scaleY = extentY != 0.0 ? std::fabs(size.y / extentY) : 1.0;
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
                const uint32_t offset = u32(p + 40);
                // The characters must lie inside the record.
                if (count <= kMostTextCharacters && offset >= 8 && offset <= recordSize &&
                    size_t(count) * 2 <= recordSize - offset) {
                    std::string text;
                    for (uint32_t i = 0; i < count; ++i) {
                        const uint16_t c = u16(r + offset + 2 * i);
                        text.push_back(c < 0x100 ? char(c) : '?');
                    }
                    const host::DevPoint at = toDevice(i32(p + 28), i32(p + 32));
                    device.textOut(at.x, at.y, text);
                }
            }
            break;
        case kEmrFillRgn:
        case kEmrPaintRgn: {
            const size_t dataAt = type == kEmrFillRgn ? 24 : 20;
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
                const uint32_t infoAt = u32(p + 40);
                const uint32_t infoBytes = u32(p + 44);
                const uint32_t bitsAt = u32(p + 48);
                const uint32_t bitBytes = u32(p + 52);
                // The header, colours and bits must lie inside the record,
                // the bitmap of a size it can hold.
                if (infoAt < 8 || infoBytes < 40 || infoAt > recordSize || infoBytes > recordSize - infoAt ||
                    bitsAt > recordSize || bitBytes > recordSize - bitsAt ||
                    dibInfoBytes(r + infoAt, infoBytes) != infoBytes) {
                    break;
                }
                const uint8_t* info = r + infoAt;
                const int64_t width = i32(info + 4);
                const int64_t height = std::llabs(int64_t(i32(info + 8)));
                if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kMostBitmapPixels) {
                    break;
                }
                const int32_t srcX = i32(p + 24);
                const int32_t srcY = i32(p + 28);
                const int32_t srcW = i32(p + 32);
                const int32_t srcH = i32(p + 36);
                const host::DevPoint a = toDevice(i32(p + 16), i32(p + 20));
                const host::DevPoint b = toDevice(double(i32(p + 16)) + i32(p + 64), double(i32(p + 20)) + i32(p + 68));
                const int32_t left = std::min(a.x, b.x);
                const int32_t right = std::max(a.x, b.x);
                const int32_t top = std::min(a.y, b.y);
                const int32_t bottom = std::max(a.y, b.y);
                if (srcW == 0 || srcH == 0 || right <= left || bottom <= top) {
                    break;
                }
                host::DevRect shown{};
                device.getClipBox(shown);
                for (int32_t y = std::max(top, shown.top); y < std::min(bottom, shown.bottom); ++y) {
                    // A negative size runs the picture the other way.
                    const double fy = (y + 0.5 - a.y) / double(b.y - a.y);
                    const int32_t sy = srcY + int32_t(std::floor(fy * srcH));
                    for (int32_t x = std::max(left, shown.left); x < std::min(right, shown.right); ++x) {
                        const double fx = (x + 0.5 - a.x) / double(b.x - a.x);
                        const int32_t sx = srcX + int32_t(std::floor(fx * srcW));
                        uint32_t colour = 0;
                        if (sx >= 0 && sy >= 0 && sx < width && sy < height &&
                            dibPixel(info, r + bitsAt, bitBytes, sx, sy, colour)) {
                            device.setPixel(x, y, colour);
                        }
                    }
                }
            }
            break;
        case kEmrPolygon:
        case kEmrPolyline:
        case kEmrPolygon16:
        case kEmrPolyline16: {
            const bool narrow = type == kEmrPolygon16 || type == kEmrPolyline16;
            const size_t pointBytes = narrow ? 4 : 8;
            if (body < 20) {
                break;
            }
            const uint32_t count = u32(p + 16);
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
                const uint32_t style = u32(p + 4) & 0xF;
                const uint32_t colour = u32(p + 16);
                table[u32(p)].object = host::createPen(
                    style == kPenStyleNull ? host::PenStyle::Null : host::PenStyle::Solid,
                    std::clamp(i32(p + 8), 0, 1000), colour & 0xFFFFFFu);
            }
            break;
        case kEmrCreateBrush:
            if (body >= 16 && u32(p) < kMostHandles) {
                forget(u32(p));
                table[u32(p)].object = u32(p + 4) == kBrushStyleNull
                                           ? host::getStockObject(host::StockObject::NullBrush)
                                           : host::createSolidBrush(u32(p + 8) & 0xFFFFFFu);
            }
            break;
        case kEmrSelectObject:
            if (body >= 4) {
                host::DeviceObject* object = objectOf(u32(p));
                if (object != nullptr) {
                    device.select(object);
                    if (auto* brush = dynamic_cast<host::Brush*>(object)) {
                        currentBrush = brush;
                    }
                }
            }
            break;
        case kEmrDeleteObject:
            if (body >= 4) {
                forget(u32(p));
            }
            break;
        default:
            break;
        }
        if (type == kEmrEof) {
            break;
        }
    }
    device.restore(saved);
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
    const int32_t extentY = i16(bytes.data() + 12);
    if (extentX <= 0 || extentY <= 0) {
        return nullptr;
    }
    const int32_t k = 65535 / std::max(extentX, extentY);
    const int32_t f = std::max(2 * k, 1);
    EmfWriter out;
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
    const auto regionData = [&](size_t slot, std::vector<uint8_t>& data) {
        const auto found = regions.find(slot);
        if (found == regions.end()) {
            return false;
        }
        const auto put32 = [&data](uint32_t v) {
            for (int i = 0; i < 4; ++i) {
                data.push_back(uint8_t(v >> (8 * i)));
            }
        };
        put32(uint32_t(kRegionHeaderBytes));
        put32(1);
        put32(uint32_t(found->second.size()));
        put32(uint32_t(found->second.size() * 16));
        for (int i = 0; i < 4; ++i) {
            put32(0);
        }
        for (const auto& rect : found->second) {
            for (const int32_t v : rect) {
                put32(uint32_t(v));
            }
        }
        return true;
    };
    uint16_t mostHandles = 0;
    const auto takeSlot = [&]() {
        size_t slot = 0;
        while (slot < slots.size() && slots[slot]) {
            ++slot;
        }
        if (slot == slots.size()) {
            slots.push_back(false);
        }
        slots[slot] = true;
        mostHandles = std::max<uint16_t>(mostHandles, uint16_t(std::min<size_t>(slot + 1, kMostHandles)));
        return int32_t(slot + 1);
    };
    const size_t headerBytes = u16(records + 2) * size_t(2);
    if (headerBytes < kStandardHeaderBytes || headerBytes > length) {
        return nullptr;
    }
    bool ended = false;
    for (size_t at = headerBytes; at < length && !ended;) {
        if (length - at < 6) {
            return nullptr;
        }
        const uint8_t* r = records + at;
        const uint64_t words = u32(r);
        if (words < 3 || words * 2 > length - at) {
            return nullptr;
        }
        const uint16_t function = u16(r + 4);
        const uint8_t* p = r + 6;
        const size_t body = size_t(words * 2 - 6);
        at += size_t(words * 2);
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
            if (body >= 16) {
                // End, start, then the box from bottom to left, each y first.
                out.record(kEmrArc, {i16(p + 14), i16(p + 12), i16(p + 10), i16(p + 8), i16(p + 6), i16(p + 4),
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
                std::vector<uint8_t> rest(p + 10, p + 18);
                for (size_t i = 0; i < 32; ++i) {
                    rest.push_back(18 + i < body ? p[18 + i] : 0);
                    rest.push_back(0);
                }
                rest.back() = 0;
                rest[rest.size() - 2] = 0;
                out.recordWithBytes(kEmrExtCreateFontIndirectW,
                                    {slot, i16(p), i16(p + 2), i16(p + 4), i16(p + 6), i16(p + 8)}, rest);
            } else {
                takeSlot();
            }
            break;
        case kMetaTextOut:
            if (body >= 2) {
                const size_t count = u16(p);
                const size_t padded = (count + 1) / 2 * 2;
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
            const size_t info = dibInfoBytes(dib, dibBytes);
            if (info == 0) {
                break;
            }
            const uint8_t* q = p + fixed - 16;
            std::vector<uint8_t> bitmap(dib, dib + dibBytes);
            const int32_t infoAt = int32_t(kBitmapRecordFixedBytes);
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
                out.record(kEmrSelectObject, {int32_t(u16(p)) + 1});
            }
            break;
        case kMetaCreateRegion: {
            const size_t slot = size_t(takeSlot() - 1);
            if (body < kMetaRegionHeaderBytes) {
                break;
            }
            // Each scan: a count of x values, its top and bottom, the
            // left and right of each piece, the count again.
            std::vector<std::array<int32_t, 4>> rects;
            size_t at = kMetaRegionHeaderBytes;
            for (size_t scan = 0, scans = u16(p + 10); scan < scans; ++scan) {
                if (body - at < 6) {
                    return nullptr;
                }
                const size_t values = u16(p + at);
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
                    out.recordWithBytes(kEmrFillRgn, {0, 0, -1, -1, int32_t(data.size()), int32_t(u16(p + 2)) + 1},
                                        data);
                } else if (function == kMetaPaintRegion) {
                    out.recordWithBytes(kEmrPaintRgn, {0, 0, -1, -1, int32_t(data.size())}, data);
                }
            }
            break;
        }
        case kMetaDeleteObject:
            if (body >= 2) {
                const size_t slot = u16(p);
                regions.erase(slot);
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
    if (!metafile->assign(out.finish(int32_t(std::lround(double(f) * extentX)), int32_t(std::lround(double(f) * extentY)),
                                     mostHandles))) {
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
    return extension == ".wmf" ? loadPlaceableWmf(path) : loadEnhMetaFile(path);
}
