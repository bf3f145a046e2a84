#pragma once
// Draws the arrowheads of lines, arcs and dimensions.
#include <cstdint>

#include "foundation/rgbColor.h"

class Location2;
class Vector2;
class drawingContext;

class arrowheadPainter {
public:
    // The kinds the painter draws: 1 to the last arrow style.
    static bool isKnownKind(int kind);
    // Whether the kind lies within the square of its size around the tip
    // (every kind drawn here does).
    static bool isDrawnInSquare(int kind);
    // Two strokes from the tip back against the direction, size long (plan
    // units), in the colour.
    static void draw(drawingContext& context, int16_t kind, double size, const rgbColor& colour, const Location2& tip,
                     const Vector2& direction);
};
