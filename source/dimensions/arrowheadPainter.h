#pragma once
// Draws the arrowheads of lines, arcs and dimensions, and knows the metrics
// and shapes of the terminator styles that end dimensions, lines, callouts
// and stair arrows.
#include <cstdint>
#include <vector>

#include "foundation/rgbColor.h"

class Location2;
class Vector2;
class basePlan;
class drawingContext;
class pvector;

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

// The highest terminator style; higher ones measure nothing and draw a
// fallback of three lines.
constexpr int kLastTerminatorStyle = 48;

// What a terminator style is: drawn filled, how far it reaches back along
// its line (in sizes: a dimension line stops that far from its mark), the
// same from both sides (slashes, squares, dots), and its width (in sizes).
struct ArrowMetrics {
    bool filled = false;
    double length = 0.0;
    bool symmetric = false;
    double width = 0.0;
};
// False (and zero metrics) for a style above the last.
bool getArrowMetrics(int style, ArrowMetrics& metrics);

// A measure of a style at a size (fine increments): mode 0 whether it is
// filled (1 or 0), 1 its reach back in plan units, 2 whether it is
// symmetric, 3 its width in size units; 0 for any other mode and for styles
// above the last. Style 255 and size 32766 stand for the plan's defaults.
double getArrowLength(const basePlan* plan, int style, int size, int mode);

// Draws the terminator at the point of `at`, pointing along its direction,
// at the size (fine increments) and colour; with `resolve` set, style 255,
// size 32766 and a colour flagged as the default become the plan's.
void drawTerminator(drawingContext& context, const basePlan* plan, const pvector& at, int style, int size,
                    const byLayerColor& colour, bool resolve);

// The styles offered for arrow ends: 11 to 15.
void listArrowStyles(std::vector<int>& styles);
