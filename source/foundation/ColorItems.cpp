/*
 * Works out how owner-drawn colour and arrow entries look, without drawing anything. The colour
 * functions first test the action and state, then share one helper that fills in the rectangle,
 * fill and outline; a default paint is returned when there is nothing to draw. Arrow entries get
 * their style and size from the entry's data and height.
 */
#include "foundation/ColorItems.h"

#include <algorithm>
#include <cmath>

#include "dimensions/arrowStyles.h"
#include "error/VixException.h"
#include "foundation/Units.h"

namespace {

bool drawsEntryOrSelection(const DrawItemInfo& item)
{
    // A change of focus alone sets neither bit, so it causes no repaint.
    return (item.action & (kItemActionDrawEntire | kItemActionSelect)) != 0;
}

ColorItemPaint paintOf(const DrawItemInfo& item, const rgbColor& colour)
{
    ColorItemPaint paint;
    paint.draw = true;
    paint.rect = item.rect;
    paint.fill = colour;
    paint.outline = (item.state & kItemStateSelected) ? ItemOutline::kWhitePen : ItemOutline::kCurrentPen;
    return paint;
}

} // namespace

ColorItemPaint colorButtonItemPaint(const DrawItemInfo& item, const rgbColor& colour)
{
    if ((item.state & kItemStateDisabled) || !drawsEntryOrSelection(item)) {
        return {};
    }
    return paintOf(item, colour);
}

rgbColor colorFromItemId(uint32_t itemId)
{
    // The lowest byte is the first component: 0x00FF8040 gives 0x40, 0x80, 0xFF. The top byte is
    // ignored.
    return rgbColor(static_cast<uint8_t>(itemId & 0xFF), static_cast<uint8_t>((itemId >> 8) & 0xFF),
                    static_cast<uint8_t>((itemId >> 16) & 0xFF));
}

ColorItemPaint colorListItemPaint(const DrawItemInfo& item)
{
    if (!drawsEntryOrSelection(item)) {
        return {};
    }
    return paintOf(item, colorFromItemId(item.itemId));
}

void measureColorItem(MeasureItemInfo* item, uint32_t width, uint32_t height)
{
    // The check comes before any write, and the error names the argument.
    if (item == nullptr) {
        VIX_THROW(kVixNullPointer, "measureItemStruct");
    }
    item->itemWidth = width;
    item->itemHeight = height;
    item->itemData = item->itemId;
}

ArrowItemPaint arrowItemPaint(const arrowStyles& styles, const DrawItemInfo& item, int itemHeight,
                              double styleDrawingSize)
{
    ArrowItemPaint paint;
    // The entry's data, not its position, selects the style. Unlike the colour entries, the action
    // is not tested here.
    paint.style = styles.availableOrFirst(static_cast<int>(item.itemData));
    paint.selected = (item.state & kItemStateSelected) != 0;
    paint.rect = item.rect;
    // Large styles are drawn smaller so that every arrow fits the entry; small
    // ones are enlarged at most twice.
    const double factor = styleDrawingSize == 0.0 ? 1.0 : std::min(1.0 / styleDrawingSize, 2.0);
    // Five units of the height are left free and half of the rest is scaled. With height 21, 16
    // subdivisions and drawing size 2, this is 8 * 16 * 0.5 = 64; drawing size 0.25 would ask for
    // a factor of 4 but is held at 2, giving 256. A size of 0 uses factor 1 and avoids the
    // division.
    paint.arrowSize = std::lround((itemHeight - 5) / 2.0 * gLengthSubdivisions * factor);
    return paint;
}
