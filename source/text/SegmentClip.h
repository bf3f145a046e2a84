#pragma once
// Clipping a segment to a rectangle (Cohen-Sutherland). The rectangle may
// have its top above or below its bottom.
struct ClipBox {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// Shortens the segment to the part inside the box; false when none is left.
bool clipSegmentToRect(double& x1, double& y1, double& x2, double& y2, const ClipBox& box);
// Both ends lie beyond one side of the box.
bool isTriviallyOutside(double x1, double y1, double x2, double y2, const ClipBox& box);
