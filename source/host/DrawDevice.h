#pragma once
// The drawing device of the plan windows, memory bitmaps and previews: a
// device context with pens, brushes, fonts, clip regions, raster operations
// and bitmaps, drawing into a 32-bit pixel buffer of its own.
//
// Rules of the device, which plan drawing depends on pixel for pixel:
// - cosmetic pens (width 0 or 1) step lines by integer arithmetic and leave
//   the end pixel out; wider pens are stroked without antialiasing with round
//   caps and joins;
// - rectangles and polygons leave their right and bottom edges out; polygons
//   fill by the alternate (even-odd) rule;
// - the NOT-XOR raster operation is done bitwise on the pixels, so that a
//   figure drawn twice restores the pixels exactly;
// - colours are 0x00BBGGRR wherever they go in or come out of this interface
//   (pens, brushes, text, pixels), and 0x00RRGGBB in the pixel buffer and in
//   bitmap reads.
//
// No toolkit header is included here; the rasteriser is in the .cpp.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TransformTypes.h"

struct _cairo;

namespace host {

using DeviceColor = uint32_t; // 0x00BBGGRR

constexpr DeviceColor makeDeviceColor(uint8_t r, uint8_t g, uint8_t b)
{
    return DeviceColor(r) | (DeviceColor(g) << 8) | (DeviceColor(b) << 16);
}
// 0x00BBGGRR <-> 0x00RRGGBB.
constexpr uint32_t deviceColorToPixel(DeviceColor c)
{
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr DeviceColor pixelToDeviceColor(uint32_t p)
{
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

struct DevPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Left, top, right, bottom in whole pixels.
using DevRect = IntRect;

// Binary raster operations; Black draws everything black (pictures as
// their black silhouette).
enum class RasterOp : int32_t { CopyPen = 1, NotXorPen = 2, XorPen = 3, Black = 4 };

// Block transfers.
enum class BlitOp { Copy, Invert, And, Whiteness, Blackness };

enum class RegionKind { Error = 0, Null = 1, Simple = 2, Complex = 3 };

enum class BackgroundMode { Transparent = 1, Opaque = 2 };

// Text alignment bits.
namespace align {
constexpr uint32_t kLeft = 0;
constexpr uint32_t kUpdateCurrentPosition = 0x1;
constexpr uint32_t kRight = 0x2;
constexpr uint32_t kCenter = 0x4;
constexpr uint32_t kHorizontalMask = kRight | kCenter;
constexpr uint32_t kTop = 0;
constexpr uint32_t kBottom = 0x8;
constexpr uint32_t kBaseline = 0x10;
constexpr uint32_t kVerticalMask = kBottom | kBaseline;
} // namespace align

// A font description: heights in pixels (a negative height is the character
// height, a positive one the cell height; both are taken as the size here),
// escapement in tenths of a degree counter-clockwise.
struct FontDesc {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char faceName[32] = {};

    void setFace(const std::string& face);
    std::string face() const;
};

constexpr int32_t kFontWeightNormal = 400;
constexpr int32_t kFontWeightBold = 700;

// Pitch-and-family bits of text metrics.
constexpr uint8_t kPitchTrueType = 0x04;
constexpr uint8_t kPitchDevice = 0x08;

struct TextMetrics {
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t externalLeading = 0;
    int32_t aveCharWidth = 0;
    char breakChar = ' ';
    uint8_t pitchAndFamily = kPitchTrueType;
};

// The outline metrics of one font, per unit of size: advance, left bearing
// and right bearing of each 8-bit character, and the baseline offset (the
// ascent) and descent.
struct FontMetricsRecord {
    double advance[256] = {};
    double leftBearing[256] = {};
    double rightBearing[256] = {};
    double ascent = 0.0;
    double descent = 0.0;
};
// Measured at a large size so that hinting does not round the values.
FontMetricsRecord measureFont(const FontDesc& font);

// --- Objects --------------------------------------------------------------

enum class ObjectKind { Pen, Brush, Font, Bitmap, Region };

class DeviceObject {
public:
    explicit DeviceObject(ObjectKind kind);
    virtual ~DeviceObject();
    DeviceObject(const DeviceObject&) = delete;
    DeviceObject& operator=(const DeviceObject&) = delete;
    ObjectKind kind() const { return mKind; }
    bool isStock() const { return mStock; }

private:
    friend class StockObjects;
    ObjectKind mKind;
    bool mStock = false;
};

enum class PenStyle { Solid, Null };

class Pen : public DeviceObject {
public:
    Pen(PenStyle style, int32_t width, DeviceColor colour)
        : DeviceObject(ObjectKind::Pen), style(style), width(width), colour(colour)
    {
    }
    PenStyle style;
    int32_t width;
    DeviceColor colour;
};

enum class BrushStyle { Solid, Hollow, Pattern };

class Brush : public DeviceObject {
public:
    Brush(BrushStyle style, DeviceColor colour) : DeviceObject(ObjectKind::Brush), style(style), colour(colour) {}
    BrushStyle style;
    DeviceColor colour;
    // Pattern brushes: eight rows, bit 7 leftmost; set bits take the brush
    // colour, clear bits the device's background colour.
    uint8_t rows[8] = {};
};

class Font : public DeviceObject {
public:
    explicit Font(const FontDesc& desc);
    ~Font() override;
    FontDesc desc;
    // Advances of the 8-bit characters at the font's own size.
    double advance[256] = {};
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t lineGap = 0;
    void* pangoDesc = nullptr; // the toolkit description, owned
};

class Bitmap : public DeviceObject {
public:
    Bitmap(int32_t width, int32_t height);
    int32_t width;
    int32_t height;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, rows top-down
    bool selected = false;
};

// How a polygon's inside is told: alternate (even-odd) or winding (every
// point the outline winds round, however often).
enum class PolyFillMode { Alternate = 1, Winding = 2 };

// A region: the intersection of polygons, each filled by its own fill rule
// (alternate unless said), in device coordinates. No polygon is the whole
// plane.
class Region : public DeviceObject {
public:
    Region() : DeviceObject(ObjectKind::Region) {}
    std::vector<std::vector<DevPoint>> polygons;
    // Parallel to polygons; a polygon without an entry is alternate.
    std::vector<PolyFillMode> fillModes;
    PolyFillMode fillModeOf(size_t polygon) const
    {
        return polygon < fillModes.size() ? fillModes[polygon] : PolyFillMode::Alternate;
    }
};

Pen* createPen(PenStyle style, int32_t width, DeviceColor colour);
Brush* createSolidBrush(DeviceColor colour);
Brush* createPatternBrush(const uint8_t rows[8], DeviceColor colour);
// Null when the description names no usable face.
Font* createFont(const FontDesc& desc);
// Null for a size that cannot be held.
Bitmap* createBitmap(int32_t width, int32_t height);
Region* createRectRegion(int32_t left, int32_t top, int32_t right, int32_t bottom);
Region* createPolygonRegion(const DevPoint* points, int count, PolyFillMode mode = PolyFillMode::Alternate);
// dst becomes a AND b (dst may be a or b).
RegionKind combineRegionsAnd(Region& dst, const Region& a, const Region& b);
// Stock objects are not deleted; a selected object is not deleted (false).
bool deleteObject(DeviceObject* object);

enum class StockObject { NullPen, BlackPen, WhitePen, NullBrush, WhiteBrush, BlackBrush, DefaultFont };
DeviceObject* getStockObject(StockObject which);

// Objects made and not yet deleted, of one kind (stock objects not counted).
int liveObjectCount(ObjectKind kind);

// --- The device -----------------------------------------------------------

class Device {
public:
    // Draws into the bitmap, which the device does not own (a window buffer).
    explicit Device(std::shared_ptr<Bitmap> target);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // A memory device compatible with this one: it holds a 1 x 1 stock
    // bitmap until a bitmap is selected.
    std::unique_ptr<Device> createCompatible() const;

    // Selects a pen, brush, font or bitmap and answers the previous one of its
    // kind; null when the object cannot be selected (a bitmap into a window
    // device, or a bitmap selected elsewhere).
    DeviceObject* select(DeviceObject* object);
    DeviceObject* current(ObjectKind kind) const;

    // Numbered saves; restore(-1) is the last save, restore(n) the save n.
    int save();
    bool restore(int id);

    RasterOp setRasterOp(RasterOp op);
    RasterOp getRasterOp() const { return mState.rop; }
    DeviceColor setBackgroundColor(DeviceColor c);
    DeviceColor getBackgroundColor() const { return mState.bkColor; }
    DeviceColor setTextColor(DeviceColor c);
    DeviceColor getTextColor() const { return mState.textColor; }
    BackgroundMode setBackgroundMode(BackgroundMode mode);
    BackgroundMode getBackgroundMode() const { return mState.bkMode; }
    uint32_t setTextAlign(uint32_t flags);
    uint32_t getTextAlign() const { return mState.textAlign; }
    DevPoint setViewportOrigin(int32_t x, int32_t y);
    DevPoint getViewportOrigin() const { return mState.viewport; }
    // Logical to device points.
    void logicalToDevice(DevPoint* points, int count) const;

    // Dots per inch.
    int32_t resolutionX() const { return 96; }
    int32_t resolutionY() const { return 96; }

    // Lines with the selected pen from and moving the current position.
    DevPoint moveTo(int32_t x, int32_t y);
    DevPoint currentPosition() const { return mState.position; }
    void lineTo(int32_t x, int32_t y);
    // lineTo, drawing only the part of the line whose pixels lie within the
    // box (logical coordinates), each pixel the one the whole line lights:
    // a line drawn in pieces across several boxes matches the line drawn
    // whole, whatever the boxes.
    void lineToWithin(int32_t x, int32_t y, const DevRect& within);
    void polyline(const DevPoint* points, int count);
    void polygon(const DevPoint* points, int count);
    void rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Counter-clockwise from the direction of (xs, ys) to that of (xe, ye) on
    // the ellipse in the box; equal directions give the whole ellipse.
    void arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xs, int32_t ys, int32_t xe,
             int32_t ye);
    void setPixel(int32_t x, int32_t y, DeviceColor c);
    // -1 outside the bitmap.
    int64_t getPixel(int32_t x, int32_t y) const;
    void fillRect(const DevRect& rect, const Brush& brush);
    // Whiteness or blackness over the rectangle.
    void patBlt(int32_t x, int32_t y, int32_t w, int32_t h, BlitOp op);
    bool bitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const Device& source, int32_t sx, int32_t sy,
                BlitOp op);

    // Clipping. select(null) removes the clip region; the region is copied.
    RegionKind selectClipRegion(const Region* region);
    // 1 and a copy in out when the device has a clip region, else 0.
    int getClipRegion(Region& out) const;
    RegionKind getClipBox(DevRect& box) const;
    bool rectVisible(const DevRect& rect) const;

    // Text with the selected font, at (x, y) by the alignment, or at the
    // current position (and moving it) with kUpdateCurrentPosition.
    bool textOut(int32_t x, int32_t y, const std::string& text);
    // As textOut, each character advanced by its entry of dx when given.
    bool extTextOut(int32_t x, int32_t y, const std::string& text, const int32_t* dx);
    bool getTextExtent(const std::string& text, int32_t& cx, int32_t& cy) const;
    bool getTextMetrics(TextMetrics& metrics) const;
    // Paints with cairo in device pixels (the viewport origin applied) on a
    // clear colour surface over the box, then sets every pixel of the box,
    // within the clip region, that the painting covered at least half to the
    // colour painted there: formatted text of several colours in one go.
    void paintColored(const DevRect& box, const std::function<void(_cairo*)>& paint);

    // Rows bottom-up, 4 bytes a pixel (blue, green, red, 0) of the bitmap,
    // which must not be selected into a device.
    static bool readBits(const Bitmap& bitmap, std::vector<uint8_t>& bytes);

    const Bitmap& target() const { return *mTarget; }
    Bitmap& target() { return *mTarget; }
    bool isMemoryDevice() const { return mMemory; }
    // The box holding every pixel drawing may have changed since the last
    // reset (left == right when none): a picture kept from one draw to the
    // next is then cleared and read again only there.
    const DevRect& touchedBox() const { return mTouched; }
    void resetTouchedBox() { mTouched = DevRect{}; }

    struct Raster;

private:
    struct State {
        Pen* pen = nullptr;
        Brush* brush = nullptr;
        Font* font = nullptr;
        RasterOp rop = RasterOp::CopyPen;
        DeviceColor bkColor = 0xFFFFFF;
        DeviceColor textColor = 0;
        BackgroundMode bkMode = BackgroundMode::Opaque;
        uint32_t textAlign = 0;
        DevPoint viewport;
        DevPoint position;
        std::shared_ptr<Region> clip; // null: no clip region
    };

    Device(bool memory);
    void rebuildClipMask();
    void strokeCosmetic(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t pixel);
    // The steps first to last (excluded) along the major axis of that line.
    void strokeCosmeticSteps(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t pixel, int64_t first,
                             int64_t last);
    void plot(int32_t x, int32_t y, uint32_t pixel);
    bool drawText(int32_t x, int32_t y, const std::string& text, const int32_t* dx);
    double textWidth(const std::string& text) const;

    std::shared_ptr<Bitmap> mTarget;
    Bitmap* mSelectedBitmap = nullptr; // memory devices
    std::shared_ptr<Bitmap> mStockBitmap;
    bool mMemory = false;
    State mState;
    std::vector<State> mSaved;
    std::vector<uint8_t> mClipMask; // per pixel of the target, empty: none
    std::unique_ptr<Raster> mRaster;
    DevRect mTouched;
};

// --- Windows -------------------------------------------------------------

// The pixel buffer of a window's client area, keyed by the window; made (or
// resized) by the window's owner.
void setWindowBuffer(const void* window, int32_t width, int32_t height);
void removeWindowBuffer(const void* window);
// A new device over the window's buffer; null for a window without one.
std::unique_ptr<Device> getWindowDevice(const void* window);
bool getWindowClientRect(const void* window, DevRect& rect);

// A shared owner of a device: the device goes when the last holder does.
class DCHolder {
public:
    DCHolder() = default;
    explicit DCHolder(std::unique_ptr<Device> device) : mDevice(std::move(device)) {}
    Device* get() const { return mDevice.get(); }
    void reset() { mDevice.reset(); }

private:
    std::unique_ptr<Device> mDevice;
};
using DCHolderPtr = std::shared_ptr<DCHolder>;

// --- Memory ---------------------------------------------------------------

// The smaller of the memory available to the process and the physical
// memory, in bytes.
uint64_t availableMemoryBytes();

} // namespace host
