#pragma once
// A straight line with an open arrow head at its end, in one colour.
#include "foundation/Location2.h"

class drawingContext;
class rgbColor;

// The head's two strokes are headLength long (plan units), 30 degrees off
// the line on each side.
void drawArrowLine(drawingContext& context, const Location2& from, const Location2& to, double headLength,
                   const rgbColor& colour);
