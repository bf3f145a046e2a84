#pragma once
// The schematic section of the room dialog's General page: the room between
// the floor above and the room below, each height marked with the letter of
// its field.
#include <cstdint>

namespace host {
class Device;
}

struct RoomSectionValues {
    // Heights in internal length units: B the room, C the lowered ceiling,
    // D the stem wall, F the room below, G the floor platform, H the slab,
    // and the floor platform of the room below.
    int32_t b = 0;
    int32_t c = 0;
    int32_t d = 0;
    int32_t f = 0;
    int32_t g = 0;
    int32_t h = 0;
    int32_t belowPlatform = 0;
    int32_t footingHeight = 8;
    bool roomAbove = false;
    bool aboveHasFloor = true;
    // The floor above is one the document put in itself: the roof shows.
    bool aboveInserted = false;
    bool foundationRoom = false;
    bool aboveFoundation = false;
    bool ceilingOver = true;
    bool roofOver = true;
    bool slabOmitted = false;
    // Internal units per inch (16), or per centimetre (10), and the unit
    // factor of the layout (1, or 2.5 in metric mode).
    int32_t displayScale = 16;
    double unitFactor = 1.0;
};

// Draws the section into the device's pixels (0, 0) to (width, height),
// right and bottom edges left out.
void drawRoomSection(host::Device& device, int32_t width, int32_t height, const RoomSectionValues& values);
