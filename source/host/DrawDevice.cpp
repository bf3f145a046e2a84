#include "host/DrawDevice.h"
#include "host/FontGlyphs.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <pango/pangocairo.h>
#include <sys/sysinfo.h>
#include <tuple>
#include <utility>

namespace host {

cairo_font_options_t* plainFontOptions()
{
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        return o;
    }();
    return options;
}

namespace {

int gLive[5] = {};

constexpr uint32_t kPixelMask = 0x00FFFFFFu;

// The box grown to hold another (boxes with left == right hold nothing).
void touchBox(DevRect& touched, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (left >= right || top >= bottom) {
        return;
    }
    if (touched.left >= touched.right) {
        touched = DevRect{left, top, right, bottom};
        return;
    }
    touched.left = std::min(touched.left, left);
    touched.top = std::min(touched.top, top);
    touched.right = std::max(touched.right, right);
    touched.bottom = std::max(touched.bottom, bottom);
}

uint32_t combinePixel(uint32_t dst, uint32_t src, RasterOp op)
{
    switch (op) {
    case RasterOp::NotXorPen:
        return ~(dst ^ src) & kPixelMask;
    case RasterOp::XorPen:
        return (dst ^ src) & kPixelMask;
    case RasterOp::Black:
        return 0;
    case RasterOp::CopyPen:
        break;
    }
    return src;
}

// The characters of the 8-bit text as UTF-8 (bytes above 127 are taken as
// Latin-1 letters).
std::string byteToUtf8(unsigned char c)
{
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

// One measuring context for the whole program (text runs on the GUI thread).
PangoContext* measuringContext()
{
    static PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        PangoContext* c = pango_font_map_create_context(map);
        pango_cairo_context_set_font_options(c, plainFontOptions());
        return c;
    }();
    return context;
}

PangoFontDescription* makePangoDesc(const FontDesc& desc, double size)
{
    PangoFontDescription* d = pango_font_description_new();
    const std::string face = desc.face();
    pango_font_description_set_family(d, face.empty() ? "Sans" : face.c_str());
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    pango_font_description_set_weight(d, desc.weight >= 600 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, desc.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

// The largest font size in pixels: a height beyond it (asked for by a
// damaged style) is held there, so that ascent and descent still add up in
// 32 bits.
constexpr int64_t kMostFontPixels = 1 << 20;

double fontSize(const FontDesc& desc)
{
    const int64_t h = desc.height < 0 ? -int64_t(desc.height) : int64_t(desc.height);
    return h == 0 ? 12.0 : double(std::min(h, kMostFontPixels));
}

} // namespace

// --- Fonts ----------------------------------------------------------------

void FontDesc::setFace(const std::string& face)
{
    std::memset(faceName, 0, sizeof faceName);
    std::strncpy(faceName, face.c_str(), sizeof faceName - 1);
}

std::string FontDesc::face() const
{
    return std::string(faceName, strnlen(faceName, sizeof faceName));
}

FontMetricsRecord measureFont(const FontDesc& font)
{
    constexpr double kReference = 1000.0;
    static std::map<std::tuple<std::string, int32_t, uint8_t>, FontMetricsRecord> cache;
    const auto key = std::make_tuple(font.face(), font.weight, font.italic);
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    FontMetricsRecord record;
    PangoFontDescription* desc = makePangoDesc(font, kReference);
    PangoLayout* layout = pango_layout_new(measuringContext());
    pango_layout_set_font_description(layout, desc);
    for (int c = 32; c < 256; ++c) {
        const std::string text = byteToUtf8(static_cast<unsigned char>(c));
        pango_layout_set_text(layout, text.c_str(), int(text.size()));
        PangoRectangle ink;
        PangoRectangle logical;
        pango_layout_get_extents(layout, &ink, &logical);
        const double advance = double(logical.width) / PANGO_SCALE;
        record.advance[c] = advance / kReference;
        if (ink.width > 0) {
            record.leftBearing[c] = double(ink.x) / PANGO_SCALE / kReference;
            record.rightBearing[c] = (advance - double(ink.x + ink.width) / PANGO_SCALE) / kReference;
        }
    }
    pango_layout_set_text(layout, "Hg", 2);
    record.ascent = double(pango_layout_get_baseline(layout)) / PANGO_SCALE / kReference;
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    record.descent = double(logical.height) / PANGO_SCALE / kReference - record.ascent;
    g_object_unref(layout);
    pango_font_description_free(desc);
    cache.emplace(key, record);
    return record;
}

GlyphExtents measureGlyphExtents(const FontDesc& font)
{
    constexpr double kReference = 1000.0;
    GlyphExtents extents;
    PangoFontDescription* desc = makePangoDesc(font, kReference);
    PangoLayout* layout = pango_layout_new(measuringContext());
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, "Hg", 2);
    const double baseline = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    extents.ascent = baseline / kReference;
    extents.descent = (double(logical.height) / PANGO_SCALE - baseline) / kReference;
    // The leading inside the cell: what the cell holds beyond the em.
    extents.internalLeading = std::max(0.0, extents.ascent + extents.descent - 1.0);
    for (int c = 32; c < 256; ++c) {
        const std::string text = byteToUtf8(static_cast<unsigned char>(c));
        pango_layout_set_text(layout, text.c_str(), int(text.size()));
        PangoRectangle ink;
        pango_layout_get_extents(layout, &ink, &logical);
        if (c == 'x') {
            extents.averageCharWidth = double(logical.width) / PANGO_SCALE / kReference;
        }
        if (ink.height > 0) {
            const double lineBaseline = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
            extents.top[size_t(c)] = (lineBaseline - double(ink.y) / PANGO_SCALE) / kReference;
            extents.bottom[size_t(c)] = (lineBaseline - double(ink.y + ink.height) / PANGO_SCALE) / kReference;
            extents.measured[size_t(c)] = true;
        }
    }
    g_object_unref(layout);
    pango_font_description_free(desc);
    return extents;
}

// --- Objects --------------------------------------------------------------

DeviceObject::DeviceObject(ObjectKind kind) : mKind(kind)
{
    ++gLive[int(kind)];
}

DeviceObject::~DeviceObject()
{
    if (!mStock) {
        --gLive[int(mKind)];
    }
}

int liveObjectCount(ObjectKind kind)
{
    return gLive[int(kind)];
}

Font::Font(const FontDesc& d) : DeviceObject(ObjectKind::Font), desc(d)
{
    const double size = fontSize(desc);
    const FontMetricsRecord record = measureFont(desc);
    for (int c = 0; c < 256; ++c) {
        advance[c] = record.advance[c] * size;
    }
    ascent = int32_t(std::lround(record.ascent * size));
    descent = int32_t(std::lround(record.descent * size));
    pangoDesc = makePangoDesc(desc, size);
}

Font::~Font()
{
    pango_font_description_free(static_cast<PangoFontDescription*>(pangoDesc));
}

Bitmap::Bitmap(int32_t w, int32_t h)
    : DeviceObject(ObjectKind::Bitmap), width(w), height(h), pixels(size_t(w) * size_t(h), 0u)
{
}

class StockObjects {
public:
    static DeviceObject* get(StockObject which)
    {
        static StockObjects stock;
        return stock.mObjects[int(which)].get();
    }

private:
    StockObjects()
    {
        add(std::make_unique<Pen>(PenStyle::Null, 0, 0));
        add(std::make_unique<Pen>(PenStyle::Solid, 0, 0));
        add(std::make_unique<Pen>(PenStyle::Solid, 0, 0xFFFFFF));
        add(std::make_unique<Brush>(BrushStyle::Hollow, 0));
        add(std::make_unique<Brush>(BrushStyle::Solid, 0xFFFFFF));
        add(std::make_unique<Brush>(BrushStyle::Solid, 0));
        FontDesc system;
        system.height = 16;
        system.weight = kFontWeightNormal;
        system.setFace("DejaVu Sans");
        add(std::make_unique<Font>(system));
    }
    void add(std::unique_ptr<DeviceObject> object)
    {
        object->mStock = true;
        --gLive[int(object->kind())];
        mObjects.push_back(std::move(object));
    }
    std::vector<std::unique_ptr<DeviceObject>> mObjects;
};

DeviceObject* getStockObject(StockObject which)
{
    return StockObjects::get(which);
}

Pen* createPen(PenStyle style, int32_t width, DeviceColor colour)
{
    return new Pen(style, std::max(0, width), colour & kPixelMask);
}

Brush* createSolidBrush(DeviceColor colour)
{
    return new Brush(BrushStyle::Solid, colour & kPixelMask);
}

Brush* createPatternBrush(const uint8_t rows[8], DeviceColor colour)
{
    Brush* brush = new Brush(BrushStyle::Pattern, colour & kPixelMask);
    std::memcpy(brush->rows, rows, 8);
    return brush;
}

Font* createFont(const FontDesc& desc)
{
    const std::string face = desc.face();
    if (face.empty()) {
        return nullptr;
    }
    PangoFontDescription* d = makePangoDesc(desc, fontSize(desc));
    PangoFont* font = pango_font_map_load_font(pango_cairo_font_map_get_default(), measuringContext(), d);
    pango_font_description_free(d);
    if (font == nullptr) {
        return nullptr;
    }
    g_object_unref(font);
    return new Font(desc);
}

Bitmap* createBitmap(int32_t width, int32_t height)
{
    constexpr uint64_t kMostPixels = uint64_t(1) << 28;
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kMostPixels) {
        return nullptr;
    }
    return new Bitmap(width, height);
}

Region* createRectRegion(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const DevPoint corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    return createPolygonRegion(corners, 4);
}

Region* createPolygonRegion(const DevPoint* points, int count, PolyFillMode mode)
{
    Region* region = new Region;
    region->polygons.emplace_back(points, points + std::max(0, count));
    region->fillModes.push_back(mode);
    return region;
}

RegionKind combineRegionsAnd(Region& dst, const Region& a, const Region& b)
{
    std::vector<std::vector<DevPoint>> polygons = a.polygons;
    std::vector<PolyFillMode> modes;
    for (size_t i = 0; i < a.polygons.size(); ++i) {
        modes.push_back(a.fillModeOf(i));
    }
    for (size_t i = 0; i < b.polygons.size(); ++i) {
        modes.push_back(b.fillModeOf(i));
    }
    polygons.insert(polygons.end(), b.polygons.begin(), b.polygons.end());
    dst.polygons = std::move(polygons);
    dst.fillModes = std::move(modes);
    return RegionKind::Complex;
}

bool deleteObject(DeviceObject* object)
{
    if (object == nullptr || object->isStock()) {
        return false;
    }
    if (object->kind() == ObjectKind::Bitmap && static_cast<Bitmap*>(object)->selected) {
        return false;
    }
    delete object;
    return true;
}

// --- Rasteriser -----------------------------------------------------------

// A coverage mask of the target's size: cairo draws shapes into it without
// antialiasing, and the device combines what is covered with its pixels.
struct Device::Raster {
    Raster(int32_t w, int32_t h) : width(w), height(h)
    {
        surface = cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(1, w), std::max(1, h));
        cr = cairo_create(surface);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        stride = cairo_image_surface_get_stride(surface);
    }
    ~Raster()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    // The part of a device box that lies on the mask.
    DevRect clamp(double x0, double y0, double x1, double y1) const
    {
        DevRect r;
        r.left = int32_t(std::max(0.0, std::floor(x0)));
        r.top = int32_t(std::max(0.0, std::floor(y0)));
        r.right = int32_t(std::min(double(width), std::ceil(x1) + 1.0));
        r.bottom = int32_t(std::min(double(height), std::ceil(y1) + 1.0));
        return r;
    }

    int32_t width;
    int32_t height;
    int stride = 0;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

namespace {

struct Coverage {
    cairo_surface_t* surface;
    int stride;
};

} // namespace

// --- Device ---------------------------------------------------------------

Device::Device(std::shared_ptr<Bitmap> target) : mTarget(std::move(target))
{
    mState.pen = static_cast<Pen*>(getStockObject(StockObject::BlackPen));
    mState.brush = static_cast<Brush*>(getStockObject(StockObject::WhiteBrush));
    mState.font = static_cast<Font*>(getStockObject(StockObject::DefaultFont));
    mRaster = std::make_unique<Raster>(mTarget->width, mTarget->height);
}

Device::Device(bool memory) : mMemory(memory)
{
    mStockBitmap = std::make_shared<Bitmap>(1, 1);
    mTarget = mStockBitmap;
    mState.pen = static_cast<Pen*>(getStockObject(StockObject::BlackPen));
    mState.brush = static_cast<Brush*>(getStockObject(StockObject::WhiteBrush));
    mState.font = static_cast<Font*>(getStockObject(StockObject::DefaultFont));
    mRaster = std::make_unique<Raster>(1, 1);
}

Device::~Device()
{
    if (mSelectedBitmap != nullptr) {
        mSelectedBitmap->selected = false;
    }
}

std::unique_ptr<Device> Device::createCompatible() const
{
    return std::unique_ptr<Device>(new Device(true));
}

DeviceObject* Device::select(DeviceObject* object)
{
    if (object == nullptr) {
        return nullptr;
    }
    switch (object->kind()) {
    case ObjectKind::Pen: {
        DeviceObject* old = mState.pen;
        mState.pen = static_cast<Pen*>(object);
        return old;
    }
    case ObjectKind::Brush: {
        DeviceObject* old = mState.brush;
        mState.brush = static_cast<Brush*>(object);
        return old;
    }
    case ObjectKind::Font: {
        DeviceObject* old = mState.font;
        mState.font = static_cast<Font*>(object);
        return old;
    }
    case ObjectKind::Bitmap: {
        Bitmap* bitmap = static_cast<Bitmap*>(object);
        if (!mMemory || (bitmap->selected && bitmap != mSelectedBitmap)) {
            return nullptr;
        }
        DeviceObject* old = mSelectedBitmap != nullptr ? static_cast<DeviceObject*>(mSelectedBitmap)
                                                       : static_cast<DeviceObject*>(mStockBitmap.get());
        if (mSelectedBitmap != nullptr) {
            mSelectedBitmap->selected = false;
        }
        if (bitmap == mStockBitmap.get()) {
            mSelectedBitmap = nullptr;
            mTarget = mStockBitmap;
        } else {
            mSelectedBitmap = bitmap;
            bitmap->selected = true;
            mTarget = std::shared_ptr<Bitmap>(std::shared_ptr<Bitmap>{}, bitmap);
        }
        mRaster = std::make_unique<Raster>(mTarget->width, mTarget->height);
        rebuildClipMask();
        return old;
    }
    case ObjectKind::Region:
        break;
    }
    return nullptr;
}

DeviceObject* Device::current(ObjectKind kind) const
{
    switch (kind) {
    case ObjectKind::Pen:
        return mState.pen;
    case ObjectKind::Brush:
        return mState.brush;
    case ObjectKind::Font:
        return mState.font;
    case ObjectKind::Bitmap:
        return mSelectedBitmap != nullptr ? static_cast<DeviceObject*>(mSelectedBitmap)
                                          : static_cast<DeviceObject*>(mStockBitmap.get());
    case ObjectKind::Region:
        break;
    }
    return nullptr;
}

int Device::save()
{
    mSaved.push_back(mState);
    return int(mSaved.size());
}

bool Device::restore(int id)
{
    const int depth = int(mSaved.size());
    const int target = id < 0 ? depth + id + 1 : id;
    if (target < 1 || target > depth) {
        return false;
    }
    mState = mSaved[size_t(target - 1)];
    mSaved.resize(size_t(target - 1));
    rebuildClipMask();
    return true;
}

RasterOp Device::setRasterOp(RasterOp op)
{
    return std::exchange(mState.rop, op);
}

DeviceColor Device::setBackgroundColor(DeviceColor c)
{
    return std::exchange(mState.bkColor, c & kPixelMask);
}

DeviceColor Device::setTextColor(DeviceColor c)
{
    return std::exchange(mState.textColor, c & kPixelMask);
}

BackgroundMode Device::setBackgroundMode(BackgroundMode mode)
{
    return std::exchange(mState.bkMode, mode);
}

uint32_t Device::setTextAlign(uint32_t flags)
{
    return std::exchange(mState.textAlign, flags);
}

DevPoint Device::setViewportOrigin(int32_t x, int32_t y)
{
    return std::exchange(mState.viewport, DevPoint{x, y});
}

void Device::logicalToDevice(DevPoint* points, int count) const
{
    for (int i = 0; i < count; ++i) {
        points[i].x += mState.viewport.x;
        points[i].y += mState.viewport.y;
    }
}

void Device::plot(int32_t x, int32_t y, uint32_t pixel)
{
    if (x < 0 || y < 0 || x >= mTarget->width || y >= mTarget->height) {
        return;
    }
    const size_t at = size_t(y) * size_t(mTarget->width) + size_t(x);
    if (!mClipMask.empty() && mClipMask[at] == 0) {
        return;
    }
    mTarget->pixels[at] = combinePixel(mTarget->pixels[at], pixel, mState.rop);
    touchBox(mTouched, x, y, x + 1, y + 1);
}

// Integer line stepping from (x0, y0) towards (x1, y1), device coordinates,
// the end pixel left out.
void Device::strokeCosmetic(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t pixel)
{
    strokeCosmeticSteps(x0, y0, x1, y1, pixel, 0, std::max(std::llabs(int64_t(x1) - x0), std::llabs(int64_t(y1) - y0)));
}

void Device::strokeCosmeticSteps(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t pixel, int64_t first,
                                 int64_t last)
{
    const int64_t dx = std::llabs(int64_t(x1) - x0);
    const int64_t dy = std::llabs(int64_t(y1) - y0);
    const int64_t major = std::max(dx, dy);
    const int64_t minor = std::min(dx, dy);
    first = std::max<int64_t>(first, 0);
    last = std::min(last, major);
    if (first >= last) {
        return;
    }
    const int32_t sx = x1 >= x0 ? 1 : -1;
    const int32_t sy = y1 >= y0 ? 1 : -1;
    // Integer line stepping. After i steps the minor coordinate has moved
    // (2 minor i + major - 1) / (2 major) times, so a line can start at any
    // step and light the same pixels as when stepped from its start.
    int64_t moved = (2 * minor * first + major - 1) / (2 * major);
    int64_t err = 2 * minor - major + 2 * minor * first - 2 * major * moved;
    const bool xMajor = dx >= dy;
    int64_t x = xMajor ? x0 + sx * first : x0 + sx * moved;
    int64_t y = xMajor ? y0 + sy * moved : y0 + sy * first;
    for (int64_t i = first; i < last; ++i) {
        plot(int32_t(x), int32_t(y), pixel);
        if (err > 0) {
            if (xMajor) {
                y += sy;
            } else {
                x += sx;
            }
            err -= 2 * major;
        }
        err += 2 * minor;
        if (xMajor) {
            x += sx;
        } else {
            y += sy;
        }
    }
}

namespace {

// Combines the covered mask pixels of the box with the bitmap and clears the
// mask there.
// The columns of a box row that a shape may cover.
struct RowSpan {
    int32_t from;
    int32_t to;
};

// The columns of row y that a stroke of half width h along the segment may
// cover: the part of the segment within h of the row, widened by h.
struct SegmentSpans {
    double x0, y0, x1, y1, h;
    RowSpan operator()(int32_t y, const DevRect& box) const
    {
        const double yc = y + 0.5;
        const double dy = y1 - y0;
        double t0 = 0.0;
        double t1 = 1.0;
        if (std::fabs(dy) < 1e-12) {
            if (std::fabs(y0 - yc) > h) {
                return {0, 0};
            }
        } else {
            const double ta = (yc - h - y0) / dy;
            const double tb = (yc + h - y0) / dy;
            t0 = std::max(0.0, std::min(ta, tb));
            t1 = std::min(1.0, std::max(ta, tb));
            if (t0 > t1) {
                return {0, 0};
            }
        }
        const double xa = x0 + (x1 - x0) * t0;
        const double xb = x0 + (x1 - x0) * t1;
        const double lo = std::floor(std::min(xa, xb) - h);
        const double hi = std::ceil(std::max(xa, xb) + h) + 1.0;
        return {int32_t(std::max(double(box.left), lo)), int32_t(std::min(double(box.right), hi))};
    }
};

struct WholeRows {
    RowSpan operator()(int32_t, const DevRect& box) const { return {box.left, box.right}; }
};

template <class Spans>
void combineCoverageIn(DevRect& touched, Bitmap& target, const std::vector<uint8_t>& clip, cairo_surface_t* mask,
                       int stride, const DevRect& box, RasterOp op, uint32_t pixel, const Brush* pattern,
                       uint32_t background, const Spans& spans)
{
    touchBox(touched, std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, target.width),
             std::min(box.bottom, target.height));
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    for (int32_t y = box.top; y < box.bottom; ++y) {
        unsigned char* row = data + size_t(y) * size_t(stride);
        const RowSpan span = spans(y, box);
        for (int32_t x = span.from; x < span.to; ++x) {
            // Runs of untouched mask bytes are skipped eight at a time.
            if (x + 8 <= span.to) {
                uint64_t word;
                std::memcpy(&word, row + x, sizeof word);
                if (word == 0) {
                    x += 7;
                    continue;
                }
            }
            if (row[x] < 128) {
                row[x] = 0;
                continue;
            }
            row[x] = 0;
            const size_t at = size_t(y) * size_t(target.width) + size_t(x);
            if (!clip.empty() && clip[at] == 0) {
                continue;
            }
            uint32_t src = pixel;
            if (pattern != nullptr) {
                const bool set = (pattern->rows[y & 7] & (0x80 >> (x & 7))) != 0;
                src = set ? pixel : background;
            }
            target.pixels[at] = combinePixel(target.pixels[at], src, op);
        }
    }
    cairo_surface_mark_dirty_rectangle(mask, box.left, box.top, box.right - box.left, box.bottom - box.top);
}

void combineCoverage(DevRect& touched, Bitmap& target, const std::vector<uint8_t>& clip, cairo_surface_t* mask,
                     int stride, const DevRect& box, RasterOp op, uint32_t pixel, const Brush* pattern,
                     uint32_t background)
{
    combineCoverageIn(touched, target, clip, mask, stride, box, op, pixel, pattern, background, WholeRows{});
}

void tracePolygon(cairo_t* cr, const DevPoint* points, int count, double offset)
{
    cairo_new_path(cr);
    for (int i = 0; i < count; ++i) {
        if (i == 0) {
            cairo_move_to(cr, points[i].x + offset, points[i].y + offset);
        } else {
            cairo_line_to(cr, points[i].x + offset, points[i].y + offset);
        }
    }
    cairo_close_path(cr);
}

} // namespace

DevPoint Device::moveTo(int32_t x, int32_t y)
{
    return std::exchange(mState.position, DevPoint{x, y});
}

void Device::lineTo(int32_t x, int32_t y)
{
    const DevPoint from = mState.position;
    mState.position = {x, y};
    const Pen* pen = mState.pen;
    if (pen == nullptr || pen->style == PenStyle::Null) {
        return;
    }
    const int32_t ox = mState.viewport.x;
    const int32_t oy = mState.viewport.y;
    const uint32_t pixel = deviceColorToPixel(pen->colour);
    if (pen->width <= 1) {
        strokeCosmetic(from.x + ox, from.y + oy, x + ox, y + oy, pixel);
        return;
    }
    const double half = pen->width / 2.0 + 1.0;
    const double x0 = from.x + ox + 0.5;
    const double y0 = from.y + oy + 0.5;
    const double x1 = x + ox + 0.5;
    const double y1 = y + oy + 0.5;
    const DevRect box = mRaster->clamp(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half,
                                       std::max(y0, y1) + half);
    if (box.left >= box.right || box.top >= box.bottom) {
        return;
    }
    cairo_t* cr = mRaster->cr;
    cairo_new_path(cr);
    cairo_set_line_width(cr, pen->width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    combineCoverageIn(mTouched, *mTarget, mClipMask, mRaster->surface, mRaster->stride, box, mState.rop, pixel, nullptr, 0,
                      SegmentSpans{x0, y0, x1, y1, half});
}

void Device::lineToWithin(int32_t x, int32_t y, const DevRect& within)
{
    const DevPoint from = mState.position;
    const Pen* pen = mState.pen;
    if (pen == nullptr || pen->style == PenStyle::Null || pen->width > 1) {
        lineTo(x, y);
        return;
    }
    mState.position = {x, y};
    const int64_t dx = std::llabs(int64_t(x) - from.x);
    const int64_t dy = std::llabs(int64_t(y) - from.y);
    const int64_t major = std::max(dx, dy);
    if (major == 0) {
        return;
    }
    // The steps whose major coordinate lies within the box (the minor one is
    // left to the clip and the bounds test of each pixel).
    const bool xMajor = dx >= dy;
    const int64_t start = xMajor ? from.x : from.y;
    const int64_t step = xMajor ? (x >= from.x ? 1 : -1) : (y >= from.y ? 1 : -1);
    const int64_t low = xMajor ? within.left : within.top;
    const int64_t high = xMajor ? within.right : within.bottom; // excluded
    int64_t first = 0;
    int64_t last = major;
    if (step > 0) {
        first = std::max<int64_t>(first, low - start);
        last = std::min<int64_t>(last, high - start);
    } else {
        first = std::max<int64_t>(first, start - (high - 1));
        last = std::min<int64_t>(last, start - low + 1);
    }
    const int32_t ox = mState.viewport.x;
    const int32_t oy = mState.viewport.y;
    strokeCosmeticSteps(from.x + ox, from.y + oy, x + ox, y + oy, deviceColorToPixel(pen->colour), first, last);
}

void Device::polyline(const DevPoint* points, int count)
{
    if (count < 2) {
        return;
    }
    const DevPoint saved = mState.position;
    moveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) {
        lineTo(points[i].x, points[i].y);
    }
    mState.position = saved;
}

void Device::polygon(const DevPoint* points, int count)
{
    if (count < 2) {
        return;
    }
    std::vector<DevPoint> device(points, points + count);
    logicalToDevice(device.data(), count);
    double x0 = device[0].x;
    double y0 = device[0].y;
    double x1 = x0;
    double y1 = y0;
    for (const DevPoint& p : device) {
        x0 = std::min(x0, double(p.x));
        y0 = std::min(y0, double(p.y));
        x1 = std::max(x1, double(p.x));
        y1 = std::max(y1, double(p.y));
    }
    const Brush* brush = mState.brush;
    if (brush != nullptr && brush->style != BrushStyle::Hollow) {
        const DevRect box = mRaster->clamp(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
        if (box.left < box.right && box.top < box.bottom) {
            cairo_t* cr = mRaster->cr;
            tracePolygon(cr, device.data(), count, 0.0);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
            combineCoverage(mTouched, *mTarget, mClipMask, mRaster->surface, mRaster->stride, box, mState.rop,
                            deviceColorToPixel(brush->colour), brush->style == BrushStyle::Pattern ? brush : nullptr,
                            deviceColorToPixel(mState.bkColor));
        }
    }
    const Pen* pen = mState.pen;
    if (pen == nullptr || pen->style == PenStyle::Null) {
        return;
    }
    if (pen->width <= 1) {
        const uint32_t pixel = deviceColorToPixel(pen->colour);
        for (int i = 0; i < count; ++i) {
            const DevPoint& a = device[size_t(i)];
            const DevPoint& b = device[size_t((i + 1) % count)];
            strokeCosmetic(a.x, a.y, b.x, b.y, pixel);
        }
        return;
    }
    const double half = pen->width / 2.0 + 1.0;
    const DevRect box = mRaster->clamp(x0 - half, y0 - half, x1 + half, y1 + half);
    if (box.left >= box.right || box.top >= box.bottom) {
        return;
    }
    cairo_t* cr = mRaster->cr;
    tracePolygon(cr, device.data(), count, 0.5);
    cairo_set_line_width(cr, pen->width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    combineCoverage(mTouched, *mTarget, mClipMask, mRaster->surface, mRaster->stride, box, mState.rop,
                    deviceColorToPixel(pen->colour), nullptr, 0);
}

void Device::rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (right < left) {
        std::swap(left, right);
    }
    if (bottom < top) {
        std::swap(top, bottom);
    }
    const Pen* savedPen = mState.pen;
    const bool outlined =
        savedPen != nullptr && savedPen->style != PenStyle::Null && right - left >= 1 && bottom - top >= 1;
    // The brush fills inside a one-pixel outline only, so that with a raster
    // operation every pixel is combined once, by the pen or by the brush.
    const int32_t inset = outlined && savedPen->width <= 1 ? 1 : 0;
    mState.pen = static_cast<Pen*>(getStockObject(StockObject::NullPen));
    if (right - left > 2 * inset && bottom - top > 2 * inset) {
        const DevPoint corners[4] = {{left + inset, top + inset},
                                     {right - inset, top + inset},
                                     {right - inset, bottom - inset},
                                     {left + inset, bottom - inset}};
        polygon(corners, 4);
    }
    mState.pen = const_cast<Pen*>(savedPen);
    if (!outlined) {
        return;
    }
    const Brush* savedBrush = mState.brush;
    mState.brush = static_cast<Brush*>(getStockObject(StockObject::NullBrush));
    const DevPoint outline[4] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    if (right - left == 1 || bottom - top == 1) {
        const DevPoint saved = mState.position;
        moveTo(left, top);
        lineTo(right - 1 + (bottom - top == 1 ? 1 : 0), bottom - 1 + (bottom - top == 1 ? 0 : 1));
        mState.position = saved;
    } else {
        polygon(outline, 4);
    }
    mState.brush = const_cast<Brush*>(savedBrush);
}

namespace {

void traceEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, double a0, double a1, bool whole,
                  bool negative)
{
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, std::max(rx, 1e-6), std::max(ry, 1e-6));
    if (whole) {
        cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * M_PI);
        cairo_close_path(cr);
    } else if (negative) {
        cairo_arc_negative(cr, 0.0, 0.0, 1.0, a0, a1);
    } else {
        cairo_arc(cr, 0.0, 0.0, 1.0, a0, a1);
    }
    cairo_restore(cr);
}

} // namespace

void Device::ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const double l = left + mState.viewport.x;
    const double t = top + mState.viewport.y;
    const double r = right + mState.viewport.x;
    const double b = bottom + mState.viewport.y;
    const Pen* pen = mState.pen;
    const double width = pen == nullptr || pen->style == PenStyle::Null ? 0.0 : std::max(1, pen->width);
    const DevRect box = mRaster->clamp(std::min(l, r) - width - 1, std::min(t, b) - width - 1,
                                       std::max(l, r) + width + 1, std::max(t, b) + width + 1);
    if (box.left >= box.right || box.top >= box.bottom) {
        return;
    }
    cairo_t* cr = mRaster->cr;
    const double cx = (l + r) / 2.0;
    const double cy = (t + b) / 2.0;
    const double rx = std::fabs(r - l) / 2.0;
    const double ry = std::fabs(b - t) / 2.0;
    const Brush* brush = mState.brush;
    if (brush != nullptr && brush->style != BrushStyle::Hollow) {
        traceEllipse(cr, cx, cy, rx, ry, 0, 0, true, false);
        cairo_fill(cr);
        combineCoverage(mTouched, *mTarget, mClipMask, mRaster->surface, mRaster->stride, box, mState.rop,
                        deviceColorToPixel(brush->colour), brush->style == BrushStyle::Pattern ? brush : nullptr,
                        deviceColorToPixel(mState.bkColor));
    }
    if (width > 0.0) {
        traceEllipse(cr, cx, cy, std::max(0.0, rx - 0.5), std::max(0.0, ry - 0.5), 0, 0, true, false);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
        combineCoverage(mTouched, *mTarget, mClipMask, mRaster->surface, mRaster->stride, box, mState.rop,
                        deviceColorToPixel(pen->colour), nullptr, 0);
    }
}

void Device::arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xs, int32_t ys, int32_t xe,
                 int32_t ye)
{
    const Pen* pen = mState.pen;
    if (pen == nullptr || pen->style == PenStyle::Null) {
        return;
    }
    const double ox = mState.viewport.x;
    const double oy = mState.viewport.y;
    const double l = left + ox;
    const double t = top + oy;
    const double r = right + ox;
    const double b = bottom + oy;
    const double width = std::max(1, pen->width);
    const DevRect box = mRaster->clamp(std::min(l, r) - width - 1, std::min(t, b) - width - 1,
                                       std::max(l, r) + width + 1, std::max(t, b) + width + 1);
    if (box.left >= box.right || box.top >= box.bottom) {
        return;
    }
    const double cx = (l + r) / 2.0;
    const double cy = (t + b) / 2.0;
    const double rx = std::max(0.0, std::fabs(r - l) / 2.0 - 0.5);
    const double ry = std::max(0.0, std::fabs(b - t) / 2.0 - 0.5);
    const double a0 = std::atan2((ys + oy - cy) / std::max(ry, 1e-9), (xs + ox - cx) / std::max(rx, 1e-9));
    double a1 = std::atan2((ye + oy - cy) / std::max(ry, 1e-9), (xe + ox - cx) / std::max(rx, 1e-9));
    const bool whole = xs == xe && ys == ye;
    // Counter-clockwise on the screen is the decreasing angle of the y-down
    // device.
    while (a1 >= a0) {
        a1 -= 2.0 * M_PI;
    }
    cairo_t* cr = mRaster->cr;
    traceEllipse(cr, cx, cy, rx, ry, a0, a1, whole, true);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, pen->width <= 1 ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    combineCoverage(mTouched, *mTarget, mClipMask, mRaster->surface, mRaster->stride, box, mState.rop,
                    deviceColorToPixel(pen->colour), nullptr, 0);
}

void Device::setPixel(int32_t x, int32_t y, DeviceColor c)
{
    const RasterOp saved = mState.rop;
    mState.rop = RasterOp::CopyPen;
    plot(x + mState.viewport.x, y + mState.viewport.y, deviceColorToPixel(c));
    mState.rop = saved;
}

int64_t Device::getPixel(int32_t x, int32_t y) const
{
    x += mState.viewport.x;
    y += mState.viewport.y;
    if (x < 0 || y < 0 || x >= mTarget->width || y >= mTarget->height) {
        return -1;
    }
    return pixelToDeviceColor(mTarget->pixels[size_t(y) * size_t(mTarget->width) + size_t(x)]);
}

void Device::fillRect(const DevRect& rect, const Brush& brush)
{
    const RasterOp savedOp = mState.rop;
    Brush* savedBrush = mState.brush;
    Pen* savedPen = mState.pen;
    mState.rop = RasterOp::CopyPen;
    mState.brush = const_cast<Brush*>(&brush);
    mState.pen = static_cast<Pen*>(getStockObject(StockObject::NullPen));
    const DevPoint corners[4] = {
        {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    polygon(corners, 4);
    mState.rop = savedOp;
    mState.brush = savedBrush;
    mState.pen = savedPen;
}

void Device::patBlt(int32_t x, int32_t y, int32_t w, int32_t h, BlitOp op)
{
    const uint32_t value = op == BlitOp::Whiteness ? kPixelMask : 0u;
    const int32_t x0 = std::max(0, x + mState.viewport.x);
    const int32_t y0 = std::max(0, y + mState.viewport.y);
    const int32_t x1 = std::min(mTarget->width, x + mState.viewport.x + w);
    const int32_t y1 = std::min(mTarget->height, y + mState.viewport.y + h);
    touchBox(mTouched, x0, y0, x1, y1);
    for (int32_t yy = y0; yy < y1; ++yy) {
        for (int32_t xx = x0; xx < x1; ++xx) {
            const size_t at = size_t(yy) * size_t(mTarget->width) + size_t(xx);
            if (mClipMask.empty() || mClipMask[at] != 0) {
                mTarget->pixels[at] = value;
            }
        }
    }
}

bool Device::bitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const Device& source, int32_t sx, int32_t sy,
                    BlitOp op)
{
    if (op == BlitOp::Whiteness || op == BlitOp::Blackness) {
        patBlt(x, y, w, h, op);
        return true;
    }
    const Bitmap& src = *source.mTarget;
    // Copied first, so that source and destination may be the same bitmap.
    std::vector<uint32_t> block(size_t(std::max(0, w)) * size_t(std::max(0, h)), 0u);
    std::vector<uint8_t> present(block.size(), 0);
    const int32_t bx = sx + source.mState.viewport.x;
    const int32_t by = sy + source.mState.viewport.y;
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            const int32_t px = bx + i;
            const int32_t py = by + j;
            if (px >= 0 && py >= 0 && px < src.width && py < src.height) {
                block[size_t(j) * size_t(w) + size_t(i)] = src.pixels[size_t(py) * size_t(src.width) + size_t(px)];
                present[size_t(j) * size_t(w) + size_t(i)] = 1;
            }
        }
    }
    const int32_t dx = x + mState.viewport.x;
    const int32_t dy = y + mState.viewport.y;
    touchBox(mTouched, std::max(dx, 0), std::max(dy, 0), std::min(dx + w, mTarget->width),
             std::min(dy + h, mTarget->height));
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            const int32_t px = dx + i;
            const int32_t py = dy + j;
            if (px < 0 || py < 0 || px >= mTarget->width || py >= mTarget->height ||
                !present[size_t(j) * size_t(w) + size_t(i)]) {
                continue;
            }
            const size_t at = size_t(py) * size_t(mTarget->width) + size_t(px);
            if (!mClipMask.empty() && mClipMask[at] == 0) {
                continue;
            }
            const uint32_t s = block[size_t(j) * size_t(w) + size_t(i)];
            uint32_t& d = mTarget->pixels[at];
            switch (op) {
            case BlitOp::Copy:
                d = s;
                break;
            case BlitOp::Invert:
                d = (d ^ s) & kPixelMask;
                break;
            case BlitOp::And:
                d = d & s & kPixelMask;
                break;
            case BlitOp::Whiteness:
            case BlitOp::Blackness:
                break;
            }
        }
    }
    return true;
}

// --- Clipping ---------------------------------------------------------------

void Device::rebuildClipMask()
{
    mClipMask.clear();
    if (!mState.clip) {
        return;
    }
    const size_t count = size_t(mTarget->width) * size_t(mTarget->height);
    mClipMask.assign(count, 1);
    cairo_t* cr = mRaster->cr;
    const DevRect whole{0, 0, mTarget->width, mTarget->height};
    for (size_t index = 0; index < mState.clip->polygons.size(); ++index) {
        const std::vector<DevPoint>& polygon = mState.clip->polygons[index];
        if (polygon.size() < 3) {
            std::fill(mClipMask.begin(), mClipMask.end(), 0);
            return;
        }
        tracePolygon(cr, polygon.data(), int(polygon.size()), 0.0);
        cairo_set_fill_rule(cr, mState.clip->fillModeOf(index) == PolyFillMode::Winding ? CAIRO_FILL_RULE_WINDING
                                                                                        : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
        cairo_surface_flush(mRaster->surface);
        unsigned char* data = cairo_image_surface_get_data(mRaster->surface);
        for (int32_t y = 0; y < whole.bottom; ++y) {
            unsigned char* row = data + size_t(y) * size_t(mRaster->stride);
            for (int32_t x = 0; x < whole.right; ++x) {
                if (row[x] < 128) {
                    mClipMask[size_t(y) * size_t(whole.right) + size_t(x)] = 0;
                }
                row[x] = 0;
            }
        }
        cairo_surface_mark_dirty(mRaster->surface);
    }
}

RegionKind Device::selectClipRegion(const Region* region)
{
    if (region == nullptr) {
        mState.clip.reset();
    } else {
        auto copy = std::make_shared<Region>();
        copy->polygons = region->polygons;
        copy->fillModes = region->fillModes;
        mState.clip = std::move(copy);
    }
    rebuildClipMask();
    DevRect box;
    return getClipBox(box);
}

int Device::getClipRegion(Region& out) const
{
    if (!mState.clip) {
        return 0;
    }
    out.polygons = mState.clip->polygons;
    out.fillModes = mState.clip->fillModes;
    return 1;
}

RegionKind Device::getClipBox(DevRect& box) const
{
    const int32_t ox = mState.viewport.x;
    const int32_t oy = mState.viewport.y;
    if (mClipMask.empty()) {
        box = {-ox, -oy, mTarget->width - ox, mTarget->height - oy};
        return RegionKind::Simple;
    }
    int32_t l = INT32_MAX;
    int32_t t = INT32_MAX;
    int32_t r = INT32_MIN;
    int32_t b = INT32_MIN;
    for (int32_t y = 0; y < mTarget->height; ++y) {
        for (int32_t x = 0; x < mTarget->width; ++x) {
            if (mClipMask[size_t(y) * size_t(mTarget->width) + size_t(x)] != 0) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x + 1);
                b = std::max(b, y + 1);
            }
        }
    }
    if (l == INT32_MAX) {
        box = {0, 0, 0, 0};
        return RegionKind::Null;
    }
    box = {l - ox, t - oy, r - ox, b - oy};
    return mState.clip->polygons.size() == 1 && mState.clip->polygons[0].size() == 4 ? RegionKind::Simple
                                                                                       : RegionKind::Complex;
}

bool Device::rectVisible(const DevRect& rect) const
{
    DevRect box;
    if (getClipBox(box) == RegionKind::Null) {
        return false;
    }
    return rect.left < box.right && rect.right > box.left && rect.top < box.bottom && rect.bottom > box.top;
}

// --- Text -------------------------------------------------------------------

double Device::textWidth(const std::string& text) const
{
    double width = 0.0;
    for (unsigned char c : text) {
        width += std::round(mState.font->advance[c]);
    }
    return width;
}

bool Device::getTextExtent(const std::string& text, int32_t& cx, int32_t& cy) const
{
    if (mState.font == nullptr) {
        return false;
    }
    // A text wider than 32 bits hold (a long text in a huge font, as a
    // damaged line style asks for) answers the widest extent.
    cx = int32_t(std::clamp(textWidth(text), double(std::numeric_limits<int32_t>::min()),
                            double(std::numeric_limits<int32_t>::max())));
    cy = mState.font->ascent + mState.font->descent;
    return true;
}

bool Device::getTextMetrics(TextMetrics& metrics) const
{
    const Font* font = mState.font;
    if (font == nullptr) {
        return false;
    }
    metrics.ascent = font->ascent;
    metrics.descent = font->descent;
    metrics.height = font->ascent + font->descent;
    metrics.internalLeading = std::max(0, metrics.height - int32_t(fontSize(font->desc)));
    metrics.externalLeading = 0;
    metrics.aveCharWidth = int32_t(std::lround(font->advance[static_cast<unsigned char>('x')]));
    metrics.breakChar = ' ';
    metrics.pitchAndFamily = kPitchTrueType;
    return true;
}

bool Device::textOut(int32_t x, int32_t y, const std::string& text)
{
    return drawText(x, y, text, nullptr);
}

bool Device::extTextOut(int32_t x, int32_t y, const std::string& text, const int32_t* dx)
{
    return drawText(x, y, text, dx);
}

bool Device::drawText(int32_t x, int32_t y, const std::string& text, const int32_t* dx)
{
    const Font* font = mState.font;
    if (font == nullptr) {
        return false;
    }
    std::vector<double> advances;
    double total = 0.0;
    for (size_t i = 0; i < text.size(); ++i) {
        const double a = dx != nullptr ? double(dx[i]) : std::round(font->advance[static_cast<unsigned char>(text[i])]);
        advances.push_back(a);
        total += a;
    }
    const uint32_t flags = mState.textAlign;
    const bool updateCp = (flags & align::kUpdateCurrentPosition) != 0;
    double px = updateCp ? mState.position.x : x;
    double py = updateCp ? mState.position.y : y;
    const double theta = font->desc.escapement / 10.0 * M_PI / 180.0;
    const double ux = std::cos(theta);
    const double uy = -std::sin(theta);
    // The downward direction of the text.
    const double vx = std::sin(theta);
    const double vy = std::cos(theta);
    double along = 0.0;
    if ((flags & align::kHorizontalMask) == align::kRight) {
        along = -total;
    } else if ((flags & align::kHorizontalMask) == align::kCenter) {
        along = -total / 2.0;
    }
    double down = double(font->ascent); // from the top of the cell to the baseline
    if ((flags & align::kVerticalMask) == align::kBaseline) {
        down = 0.0;
    } else if ((flags & align::kVerticalMask) == align::kBottom) {
        down = -double(font->descent);
    }
    if (updateCp) {
        if ((flags & align::kHorizontalMask) == align::kLeft) {
            mState.position = {int32_t(std::lround(px + ux * total)), int32_t(std::lround(py + uy * total))};
        } else if ((flags & align::kHorizontalMask) == align::kRight) {
            mState.position = {int32_t(std::lround(px - ux * total)), int32_t(std::lround(py - uy * total))};
        }
    }
    px += mState.viewport.x;
    py += mState.viewport.y;
    // The baseline start.
    const double bx = px + ux * along + vx * down;
    const double by = py + uy * along + vy * down;
    const double ascent = font->ascent;
    const double descent = font->descent;
    // The cell: corners of the text's box.
    const double corners[4][2] = {{bx - vx * ascent, by - vy * ascent},
                                  {bx - vx * ascent + ux * total, by - vy * ascent + uy * total},
                                  {bx + vx * descent + ux * total, by + vy * descent + uy * total},
                                  {bx + vx * descent, by + vy * descent}};
    double x0 = corners[0][0];
    double y0 = corners[0][1];
    double x1 = x0;
    double y1 = y0;
    for (const auto& c : corners) {
        x0 = std::min(x0, c[0]);
        y0 = std::min(y0, c[1]);
        x1 = std::max(x1, c[0]);
        y1 = std::max(y1, c[1]);
    }
    const double margin = fontSize(font->desc);
    const DevRect box = mRaster->clamp(x0 - margin, y0 - margin, x1 + margin, y1 + margin);
    if (text.empty() || box.left >= box.right || box.top >= box.bottom) {
        return true;
    }
    cairo_t* cr = mRaster->cr;
    if (mState.bkMode == BackgroundMode::Opaque) {
        cairo_new_path(cr);
        cairo_move_to(cr, corners[0][0], corners[0][1]);
        for (int i = 1; i < 4; ++i) {
            cairo_line_to(cr, corners[i][0], corners[i][1]);
        }
        cairo_close_path(cr);
        cairo_fill(cr);
        combineCoverage(mTouched, *mTarget, mClipMask, mRaster->surface, mRaster->stride, box, RasterOp::CopyPen,
                        deviceColorToPixel(mState.bkColor), nullptr, 0);
    }
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), plainFontOptions());
    pango_layout_context_changed(layout);
    pango_layout_set_font_description(layout, static_cast<const PangoFontDescription*>(font->pangoDesc));
    double offset = 0.0;
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string glyph = byteToUtf8(static_cast<unsigned char>(text[i]));
        pango_layout_set_text(layout, glyph.c_str(), int(glyph.size()));
        const double baseline = double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
        cairo_save(cr);
        cairo_translate(cr, bx + ux * offset, by + uy * offset);
        cairo_rotate(cr, -theta);
        cairo_move_to(cr, 0.0, -baseline);
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
        offset += advances[i];
    }
    g_object_unref(layout);
    combineCoverage(mTouched, *mTarget, mClipMask, mRaster->surface, mRaster->stride, box, RasterOp::CopyPen,
                    deviceColorToPixel(mState.textColor), nullptr, 0);
    return true;
}

void Device::paintColored(const DevRect& box, const std::function<void(_cairo*)>& paint)
{
    DevRect area{std::max(box.left + mState.viewport.x, 0), std::max(box.top + mState.viewport.y, 0),
                 std::min(box.right + mState.viewport.x, mTarget->width),
                 std::min(box.bottom + mState.viewport.y, mTarget->height)};
    if (area.left >= area.right || area.top >= area.bottom || !paint) {
        return;
    }
    const int32_t w = area.right - area.left;
    const int32_t h = area.bottom - area.top;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_translate(cr, double(mState.viewport.x - area.left), double(mState.viewport.y - area.top));
    paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    bool any = false;
    for (int32_t y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t argb = row[x];
            const uint32_t alpha = argb >> 24;
            if (alpha < 128) {
                continue;
            }
            const size_t at = size_t(area.top + y) * size_t(mTarget->width) + size_t(area.left + x);
            if (!mClipMask.empty() && mClipMask[at] == 0) {
                continue;
            }
            // Premultiplied: the colour itself is the channel over the alpha.
            auto channel = [alpha](uint32_t value) { return std::min<uint32_t>(255, value * 255 / alpha); };
            const uint32_t pixel = (channel((argb >> 16) & 0xFF) << 16) | (channel((argb >> 8) & 0xFF) << 8) |
                                   channel(argb & 0xFF);
            mTarget->pixels[at] = combinePixel(mTarget->pixels[at], pixel, mState.rop);
            any = true;
        }
    }
    cairo_surface_destroy(surface);
    if (any) {
        touchBox(mTouched, area.left, area.top, area.right, area.bottom);
    }
}

bool Device::readBits(const Bitmap& bitmap, std::vector<uint8_t>& bytes)
{
    if (bitmap.selected) {
        return false;
    }
    bytes.assign(size_t(bitmap.width) * size_t(bitmap.height) * 4u, 0);
    for (int32_t y = 0; y < bitmap.height; ++y) {
        const uint32_t* row = bitmap.pixels.data() + size_t(bitmap.height - 1 - y) * size_t(bitmap.width);
        uint8_t* out = bytes.data() + size_t(y) * size_t(bitmap.width) * 4u;
        for (int32_t x = 0; x < bitmap.width; ++x) {
            const uint32_t p = row[x];
            out[4 * x + 0] = uint8_t(p);
            out[4 * x + 1] = uint8_t(p >> 8);
            out[4 * x + 2] = uint8_t(p >> 16);
            out[4 * x + 3] = uint8_t(p >> 24);
        }
    }
    return true;
}

// --- Windows ----------------------------------------------------------------

namespace {

std::map<const void*, std::shared_ptr<Bitmap>>& windowBuffers()
{
    static std::map<const void*, std::shared_ptr<Bitmap>> buffers;
    return buffers;
}

} // namespace

void setWindowBuffer(const void* window, int32_t width, int32_t height)
{
    windowBuffers()[window] = std::make_shared<Bitmap>(std::max(1, width), std::max(1, height));
}

void removeWindowBuffer(const void* window)
{
    windowBuffers().erase(window);
}

std::unique_ptr<Device> getWindowDevice(const void* window)
{
    auto it = windowBuffers().find(window);
    if (window == nullptr || it == windowBuffers().end()) {
        return nullptr;
    }
    return std::make_unique<Device>(it->second);
}

bool getWindowClientRect(const void* window, DevRect& rect)
{
    auto it = windowBuffers().find(window);
    if (window == nullptr || it == windowBuffers().end()) {
        return false;
    }
    rect = {0, 0, it->second->width, it->second->height};
    return true;
}

uint64_t availableMemoryBytes()
{
    struct sysinfo info {};
    if (sysinfo(&info) != 0) {
        return 0;
    }
    const uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
    const uint64_t available = (uint64_t(info.freeram) + uint64_t(info.bufferram) + uint64_t(info.freeswap)) * unit;
    const uint64_t physical = uint64_t(info.totalram) * unit;
    return std::min(available, physical);
}

} // namespace host
