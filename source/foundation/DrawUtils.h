#pragma once
// Geometry helpers of device drawing: keeping device segments within the
// coordinate range that drawing handles, the edges of a rectangle, the common
// chord of two circles, the union of two rectangles, and turning a vector back
// by a view's rotation.
#include <array>
#include <cstdint>

#include "foundation/pvector.h"

class Location3;
class devTrans;

struct DeviceSize {
    int32_t width = 0;
    int32_t height = 0;
};

// Moves the ends of a device segment {x1, y1, x2, y2} along the segment into
// [-100, L] in x and then in y. L is 18000, or, for a given device size when
// fixedLimit is false, 1.2 times the larger side (at least 1000). 0 on
// success; 1 when an end of a segment parallel to the clamped axis lies
// outside (it cannot be moved along the segment), the segment then partly
// clamped.
int clampSegmentToDevice(bool fixedLimit, std::array<int32_t, 4>& segment, const DeviceSize* deviceSize = nullptr);

// The four edges of the rectangle {x0, y0, x1, y1}, in the order bottom,
// right, top, left as seen from (x0, y0): each from its start point with unit
// direction and length; a zero-length edge points along (0, 1).
void rectangleEdges(std::array<pvector, 4>& edges, const std::array<double, 4>& rectangle);

// The intersection of two circles. status 0: out is the common chord, along
// the centre line turned by +90 degrees. status 1 (the circles do not meet):
// out is a zero-length record between them, pointing that way. status 2 (the
// centres coincide within 0.001): out runs from centre 2 to centre 1.
void intersectCircles(pvector& out, const Location2& centre1, double radius1, const Location2& centre2,
                      double radius2, int16_t& status);

// a becomes the union of a and b, rectangles {left, top, right, bottom}. The
// vertical sense follows the rectangles: when the tops lie above the bottoms in
// sum, top takes the larger value, otherwise the smaller.
void unionRect(std::array<double, 4>& a, const std::array<double, 4>& b);

// Turns v back by the rotation of the view's plan-to-device transform (its
// cosine and sine taken from the first row, divided by the x scale) and, when
// the result points downwards (z below 0), reverses it. v stays as it is for
// an unrotated view or a transform without x scale. The result tells whether
// the view is unmirrored: true when the diagonal terms share their sign (or,
// for a quarter turn, the off-diagonal terms differ in sign).
bool applyInverseRotation(const devTrans& view, Location3& v);

namespace host {
class Device;
}

// A device line between two points rounded to pixels, from the current
// position moved to the first; when both round to one pixel, that pixel.
void drawDeviceLine(host::Device& device, double x1, double y1, double x2, double y2);
// The same line drawn only within the box (device coordinates, edges
// included), with the pixels the whole line lights there: a line painted
// again in part, as a partial repaint does, matches the line painted whole.
// False when no part of it lies in the box.
bool drawDeviceLineWithin(host::Device& device, double x1, double y1, double x2, double y2, double left, double top,
                          double right, double bottom);
