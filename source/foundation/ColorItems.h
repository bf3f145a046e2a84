#pragma once
// Owner-drawn entries of the colour and arrow-style lists in dialogs: what each
// entry shows, worked out as plain values that the list control then paints.
#include <cstdint>

#include "foundation/rgbColor.h"

class arrowStyles;

// What the list asks to be drawn, and the state of the entry.
constexpr uint32_t kItemActionDrawEntire = 0x1;
constexpr uint32_t kItemActionSelect = 0x2;
constexpr uint32_t kItemActionFocus = 0x4;
constexpr uint32_t kItemStateSelected = 0x1;
constexpr uint32_t kItemStateDisabled = 0x4;

struct ItemRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct DrawItemInfo {
    uint32_t action = 0;
    uint32_t state = 0;
    ItemRect rect;
    uint32_t itemId = 0;
    uintptr_t itemData = 0;
};

struct MeasureItemInfo {
    uint32_t itemId = 0;
    uint32_t itemWidth = 0;
    uint32_t itemHeight = 0;
    uintptr_t itemData = 0;
};

enum class ItemOutline { kCurrentPen, kWhitePen };

// A colour entry: its rectangle filled with the colour and outlined.
struct ColorItemPaint {
    bool draw = false;
    ItemRect rect;
    rgbColor fill;
    ItemOutline outline = ItemOutline::kCurrentPen;
};

// A colour button: nothing while disabled or for actions other than drawing
// the entry or its selection; a selected button is outlined in white.
ColorItemPaint colorButtonItemPaint(const DrawItemInfo& item, const rgbColor& colour);

// A colour list entry, whose item id holds the colour as 0x00BBGGRR; drawn for
// the same actions whether disabled or not.
ColorItemPaint colorListItemPaint(const DrawItemInfo& item);
rgbColor colorFromItemId(uint32_t itemId);

// Sets the entry's size and keeps its id as its data. A null entry throws
// VixException (null pointer).
void measureColorItem(MeasureItemInfo* item, uint32_t width, uint32_t height);

// An arrow-style entry: the style shown, whether it is framed as selected (a
// frame inset by one pixel) or filled white, and the arrow size in the list's
// drawing units, from the style's drawing size.
struct ArrowItemPaint {
    int style = 0;
    bool selected = false;
    ItemRect rect;
    long arrowSize = 0;
};

ArrowItemPaint arrowItemPaint(const arrowStyles& styles, const DrawItemInfo& item, int itemHeight,
                              double styleDrawingSize);
