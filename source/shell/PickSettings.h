#pragma once
// The application's pick settings: how near the mouse must come to pick or
// snap, and how snap feedback looks. The preferences "Cad Snap Dist",
// "Cad Snap History", "Cad Snap Indicator Size", "Cad Snap Indicator Color"
// and "Cad Snap Extension Color" are mirrored into them.
#include <cstdint>

struct PickSettings {
    // Half the size of the marker that draws a CAD point, in pixels.
    int32_t mMarkerHalfSize = 6;
    // How near, in pixels, the mouse must come to pick or snap.
    int32_t mPickDistance = 12;
    // How many snapping extension origins are kept.
    int32_t mExtensionLimit = 2;
    // Colours as 0x00BBGGRR.
    int32_t mIndicatorColor = 0x000000FF;
    int32_t mExtensionColor = 0x00FF0000;
};

// The process's pick settings, with their defaults until the preferences are
// loaded.
PickSettings& getPickSettings();
