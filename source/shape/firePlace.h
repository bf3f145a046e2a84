#pragma once
// The part every fireplace carries, in a wall or standing free: its hearth,
// firebox and body sizes in whole length units.
#include <cstdint>

struct firePlace {
    // The defaults in the length unit of the document (inch: its length
    // units per nominal inch).
    explicit firePlace(double inch = 1.0)
        : hearthDepth(whole(20.0 * inch)), bodyHeight(whole(48.0 * inch)), bodyDepth(whole(18.0 * inch)),
          backDepth(whole(13.0 * inch))
    {
    }
    static int16_t whole(double value) { return static_cast<int16_t>(value < 0.0 ? value - 0.5 : value + 0.5); }

    // The depth of the hearth in front of the fireplace; 0 for none.
    int16_t hearthDepth;
    // Set: the fireplace is a solid mass without a firebox.
    uint8_t solid = 0;
    int16_t bodyHeight;
    // The depths of the body: at its front and at its back.
    int16_t bodyDepth;
    int16_t backDepth;
    // The style; kDefaultStyle takes the plan's.
    static constexpr uint16_t kDefaultStyle = 0x8000;
    uint16_t style = kDefaultStyle;
};
