#pragma once
// Drawing an ellipse box on a drawing context.

class EllipseC;
class drawingContext;

// The ellipse's outline with 100 steps a quarter: its fill first (unless the
// context draws in one colour, suppresses fills or the box has no fill
// pattern), then every segment in the context's styled pen.
void drawEllipse(drawingContext& context, const EllipseC& ellipse);
