// The room dialog's section drawing, on the program's own drawing device.
#include "dialogs/RoomSection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/DrawDevice.h"

namespace {

constexpr host::DeviceColor kSectionBlack = host::makeDeviceColor(0, 0, 0);
constexpr host::DeviceColor kSectionWhite = host::makeDeviceColor(255, 255, 255);
constexpr host::DeviceColor kSectionBlue = host::makeDeviceColor(0, 0, 255);
constexpr int32_t kLightWeight = 300;

// Selects a pen for its lifetime and deletes it after.
class SectionPen {
public:
    // Selecting hands back the pen that was current, which is kept for the destructor. The device
    // must outlive this object.
    SectionPen(host::Device& device, host::DeviceColor colour)
        : mDevice(device), mPen(host::createPen(host::PenStyle::Solid, 0, colour))
    {
        mOld = mDevice.select(mPen);
    }
    ~SectionPen()
    {
        // The old pen goes back before the new one is deleted, so the device never holds a deleted
        // pen.
        mDevice.select(mOld);
        host::deleteObject(mPen);
    }
    // A copy would restore and delete the same pen a second time.
    SectionPen(const SectionPen&) = delete;
    SectionPen& operator=(const SectionPen&) = delete;

private:
    host::Device& mDevice;
    host::Pen* mPen;
    host::DeviceObject* mOld = nullptr;
};

void sectionLine(host::Device& device, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Callers add 1 to the far end where the last pixel matters, treating the end point as not
    // drawn.
    device.moveTo(x0, y0);
    device.lineTo(x1, y1);
}

// A dashed level line: dashes of 4 pixels, gaps of 3.
void dashedLine(host::Device& device, int32_t x0, int32_t x1, int32_t y)
{
    // Each step is one dash and one gap. The last dash is cut at x1: from 0 to 10 the dashes run 0
    // to 4 and 7 to 10.
    for (int32_t x = x0; x < x1; x += 7) {
        sectionLine(device, x, y, std::min(x + 4, x1), y);
    }
}

// A label centred on the point, kept inside the left and top edges.
void sectionLabel(host::Device& device, const char* text, int32_t x, int32_t y)
{
    int32_t cx = 0;
    int32_t cy = 0;
    device.getTextExtent(text, cx, cy);
    device.textOut(std::max(0, x - cx / 2), std::max(0, y - cy / 2), text);
}

// An upright dimension line from y0 to y1 with its letter beside it: arrow
// heads 8 long and 4 wide when there is room for them, else ticks of 4.
void dimension(host::Device& device, int32_t x, int32_t y0, int32_t y1, const char* letter)
{
    // The arrow heads below expect y0 on top; the swap lets callers give the ends in either order.
    if (y1 < y0) {
        std::swap(y0, y1);
    }
    sectionLine(device, x, y0, x, y1 + 1);
    // Two heads take 16 pixels, so a span of 19 gets arrows and one of 18 gets ticks.
    if (y1 - y0 > 18) {
        sectionLine(device, x - 2, y0 + 8, x, y0);
        sectionLine(device, x + 2, y0 + 8, x, y0);
        sectionLine(device, x - 2, y1 - 8, x, y1);
        sectionLine(device, x + 2, y1 - 8, x, y1);
    } else {
        sectionLine(device, x - 2, y0, x + 3, y0);
        sectionLine(device, x - 2, y1, x + 3, y1);
    }
    sectionLabel(device, letter, x + 8, (y0 + y1) / 2);
}

// The break mark of a part drawn at half scale: a white band 20 wide whose
// edges slant 12 pixels over its width, 6 apart, stroked in black.
void breakMark(host::Device& device, int32_t x, int32_t y)
{
    // For x = 100 and y = 50 the corners are (100, 56), (120, 44), (120, 50) and (100, 62).
    host::DevPoint band[4] = {{x, y + 6}, {x + 20, y - 6}, {x + 20, y}, {x, y + 12}};
    {
        // The white pen keeps the polygon's outline from showing, so the band has no upright black
        // sides. Only its two slanted edges are stroked afterwards.
        SectionPen white(device, kSectionWhite);
        host::Brush* fill = host::createSolidBrush(kSectionWhite);
        host::DeviceObject* old = device.select(fill);
        device.polygon(band, 4);
        device.select(old);
        host::deleteObject(fill);
    }
    SectionPen black(device, kSectionBlack);
    sectionLine(device, band[0].x, band[0].y, band[1].x, band[1].y);
    sectionLine(device, band[3].x, band[3].y, band[2].x, band[2].y);
}

} // namespace

// Adds up the parts from top to bottom in inches or centimetres, fits the sum to the height, and
// turns the running sums into pixel rows. Rounding sums instead of single parts keeps the errors
// from piling up. At two pixels or fewer either way nothing is drawn.
void drawRoomSection(host::Device& device, int32_t width, int32_t height, const RoomSectionValues& v)
{
    if (width <= 2 || height <= 2) {
        return;
    }
    host::Brush* background = host::createSolidBrush(kSectionWhite);
    device.fillRect(host::DevRect{0, 0, width, height}, *background);
    host::deleteObject(background);

    // The vertical layout in display units.
    const double e = v.unitFactor;
    // A scale of zero or less falls back to 16, so the division below is always defined.
    const double unit = v.displayScale > 0 ? double(v.displayScale) : 16.0;
    const auto shown = [unit](int32_t length) { return std::max(0.0, length / unit); };
    const bool onFoundation = v.foundationRoom || v.aboveFoundation;
    const double margin = 4.0 * e;
    const double over = (v.roomAbove ? 11.0 : 4.0) * e;
    // Rooms are drawn at half scale to leave space for thinner parts: 1536 units are 96 inches and
    // take 48. A foundation room under another room gets no height of its own here.
    const double room = v.foundationRoom && v.roomAbove ? 0.0 : shown(v.b) / 2.0;
    const double platform = shown(v.g);
    // On a foundation this part is the stem wall and footing at full scale, otherwise half the
    // room below.
    const double below = onFoundation ? shown(v.d) + shown(v.footingHeight) : shown(v.f) / 2.0;
    const double belowFloor = onFoundation ? shown(v.h) : shown(v.belowPlatform);
    const double total = margin + over + room + platform + below + belowFloor;
    // The floor of 85 keeps low sections from being blown up. With a room above, b and f of 1536,
    // g and belowPlatform of 192 and a factor of 1, the total is 4 + 11 + 48 + 12 + 48 + 12 = 135.
    // A height of 271 then gives 2 pixels per inch, the ceiling at 30 and the floor at 126.
    const double scale = (height - 1) / std::max(total, 85.0 * e);
    const auto at = [scale](double units) { return int32_t(std::lround(units * scale)); };

    const int32_t top = at(margin);
    const int32_t ceiling = at(margin + over);
    const int32_t floor = at(margin + over + room);
    const int32_t underside = at(margin + over + room + platform);
    const int32_t belowBottom = at(margin + over + room + platform + below);
    // Kept one row above the frame's bottom line.
    const int32_t ground = std::min(height - 2, at(total));
    // A fifth of the width stays free on each side for roof edges, letters and dimensions.
    const int32_t left = width / 5;
    const int32_t right = width - width / 5;

    host::FontDesc desc;
    desc.height = 12;
    desc.width = 6;
    desc.weight = kLightWeight;
    desc.setFace("Arial");
    host::Font* font = host::createFont(desc);
    host::DeviceObject* oldFont = device.select(font);
    // Letters are drawn without a filled box, so they do not wipe out lines beneath them.
    device.setBackgroundMode(host::BackgroundMode::Transparent);
    device.setTextColor(kSectionBlack);

    {
        SectionPen black(device, kSectionBlack);
        // The frame.
        sectionLine(device, 0, 0, width - 1, 0);
        // Each side starts where the one before ended, so all four corners are covered.
        sectionLine(device, width - 1, 0, width - 1, height - 1);
        sectionLine(device, width - 1, height - 1, 0, height - 1);
        sectionLine(device, 0, height - 1, 0, 0);
        // The walls, the floor and the underside of the platform.
        for (const int32_t x : {left, left + 4, right - 4, right}) {
            sectionLine(device, x, ceiling, x, ground + 1);
        }
        sectionLine(device, left, floor, right + 1, floor);
        sectionLine(device, left, underside, right + 1, underside);
        sectionLine(device, left, ground, right + 1, ground);
        // The ceiling: dashed without one (or under a room without its own
        // floor), the floor structure above as a box, or a plain line.
        if (!v.ceilingOver || (v.roomAbove && !v.aboveHasFloor)) {
            dashedLine(device, left, right, ceiling);
        } else if (v.roomAbove) {
            sectionLine(device, left, top, right + 1, top);
            sectionLine(device, left, ceiling, right + 1, ceiling);
            sectionLine(device, left, top, left, ceiling);
            sectionLine(device, right, top, right, ceiling);
        } else {
            sectionLine(device, left, ceiling, right + 1, ceiling);
        }
        if (v.roofOver && (!v.roomAbove || v.aboveInserted)) {
            // The roof rises a quarter of the width between the walls but stays below the frame.
            // At width 200 the walls stand at 40 and 160 and the rise is 30, so a ceiling at row
            // 30 gives a peak at 1, not 0.
            const int32_t peak = std::max(1, ceiling - (right - left) / 4);
            sectionLine(device, left - 6, ceiling, (left + right) / 2, peak);
            sectionLine(device, (left + right) / 2, peak, right + 7, ceiling);
        }
        // A lowered ceiling under the ceiling, far enough from the floor.
        const int32_t lowered = floor - at(shown(v.c) / 2.0);
        // The letter C further down repeats this test; change both together, or the letter will
        // stand without its line.
        if (v.c < v.b && floor - lowered > 10 && room > 0.0) {
            dashedLine(device, left + 4, right - 4, lowered);
        }
    }
    // Break marks go only on the parts drawn at half scale. The 10 is half the mark's width.
    if (room > 0.0 && !(v.foundationRoom && v.roomAbove)) {
        breakMark(device, (left + right) / 2 - 10, (ceiling + floor) / 2);
    }
    if (!onFoundation && below > 0.0) {
        breakMark(device, (left + right) / 2 - 10, (underside + belowBottom) / 2);
    }

    // Stays selected to the end of the function, so all dimension lines are blue.
    SectionPen blue(device, kSectionBlue);
    const int32_t inner = left + 14;
    if (v.b > 0) {
        dimension(device, inner, ceiling, floor, "B");
    }
    if (underside > floor) {
        // A platform up to 12 pixels thick has its G inside the right wall, a thicker one outside
        // it.
        const int32_t x = underside - floor <= 12 ? right - 12 : right + 10;
        dimension(device, x, floor, underside, "G");
    }
    const int32_t lowered = floor - at(shown(v.c) / 2.0);
    if (v.c < v.b && floor - lowered > 10 && room > 0.0) {
        dimension(device, (left + right) / 2 + 14, lowered, floor, "C");
    }
    // D reaches down over the footing too, as the footing's height is part of the same span.
    if (onFoundation) {
        dimension(device, left - 10, underside, belowBottom, "D");
        if (!v.slabOmitted) {
            dimension(device, inner + 20, belowBottom, ground, "H");
        }
    }
    // On a foundation F covers the same span as D, so the two stand on opposite sides of the left
    // wall.
    dimension(device, inner, underside, belowBottom, "F");
    // A and E are levels, not distances, so they get a letter at their row and no dimension line.
    sectionLabel(device, "A", left - 12, floor);
    if (v.roomAbove) {
        sectionLabel(device, "E", left - 12, ceiling);
    }
    // The font must be out of the device before it is deleted.
    device.select(oldFont);
    host::deleteObject(font);
}
