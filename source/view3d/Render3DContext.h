#pragma once
// What the OpenGL 3D context derives from the drawing attributes: the line
// stipple of a line style, and the GL logic operation of a raster-operation
// code (R2_BLACK = 1 to R2_WHITE = 16).
#include <cstdint>

class lineStyle;

struct LineStipple {
    bool enabled = false;
    int32_t factor = 1;
    uint16_t pattern = 0xFFFF;
};

// The stipple of the style: off for style 0 or a plain style; otherwise 16
// cells over the pattern's scaled length, a cell's bit set when drawn dashes
// cover at least half of it, and the repeat factor the length over 16,
// rounded half away from zero.
LineStipple computeLineStipple(const lineStyle* style, int32_t styleIndex, double styleScale, double weightScale);

// The GL logic operation of a raster-operation code; 0 outside 1 to 16.
uint32_t glLogicOpForRasterCode(int code);
// The raster-operation code of a GL logic operation; 13 (copy) for others.
int rasterCodeForGlLogicOp(uint32_t operation);
