#pragma once
// Small drafting routines that object classes share when they draw: size
// labels of doors and windows, regular-polygon callout markers and label
// circles.
#include <cstdint>
#include <span>
#include <string>

class Location2;
class drawingContext;
class pvector;

// The size label of a width and a height (model units): in metric documents
// "WxH" (mode 1), "HxW" (mode 2) or "W" (mode 3) in the current units; in
// feet and inches each size rounded to whole inches and written as its feet
// and its inches run together ("30" for 36 inches), the width's first (mode
// 1), the height's first (mode 2) or the width's alone (mode 3, and also any
// mode other than 1-3 counts as 1). The buffer is kept NUL-terminated;
// answers the length, also stored in length.
int16_t formatSizeLabel(double width, double height, int mode, std::span<char> buffer, int16_t& length);
std::string formatSizeLabel(double width, double height, int mode);

// The corners of a regular polygon of n sides around the centre, whose
// sides touch the circle of the frame's length: the first corner lies in the
// frame's direction turned back by half a side, each next one turned by
// -360/n degrees. frame is a pvector from the centre (direction and radius).
void regularPolygonCorners(const Location2& centre, const pvector& frame, int sides, Location2* out);

// Fills the polygon with the context's current brush, without an outline.
void fillRegularPolygon(drawingContext& context, const Location2& centre, const pvector& frame, int sides);
// Draws its sides; with a line, also the segment of the line inside the
// polygon, between the first two points where it crosses the sides.
void drawRegularPolygon(drawingContext& context, const Location2& centre, const pvector& frame, int sides,
                        const pvector* line = nullptr);

// A black circle of the plan radius around the centre.
void drawLabelCircle(drawingContext& context, const Location2& centre, double radius);
