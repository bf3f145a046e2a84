#pragma once
// The centre mark of circles, arcs and ovals, and the size of the marks that
// dimensions and curves draw at their feature points.

class drawingContext;

// The size of centre marks and junction ticks in plan units: two and a half
// rounded inches (2.5 in or 6.25 cm).
double dimensionMarkSize();

// A cross centred on (x, y) along the plan axes, each arm size times the
// mark size long, in the context's current pen.
void drawCentreMark(drawingContext& context, double x, double y, double size);
