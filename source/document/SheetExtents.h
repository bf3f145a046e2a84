#pragma once
// The quick geometric tests with which floor drawing skips what cannot reach
// the visible part of a window, and the centre and size of a sheet's extent.
#include "foundation/Location3.h"
#include "foundation/TransformTypes.h"

class drawingContext;
class pvector;
class BoxInterface;

// The visible part of a window: in plan coordinates, or in device
// coordinates of the drawing context when its transform is rotated (space
// 1.0). Unbounded sides hold -1e300 or 1e300.
struct VisibleRect {
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    double space = 0.0;
};


struct Box3 {
    Location3 min;
    Location3 max;
};

// The visible rectangle of a clip box in device coordinates, grown by the
// margin (plan units); a side at -32766 (x0, y0) or 32766 (x1, y1) is
// unbounded.
void computeVisibleRect(const DoubleRect& clip, VisibleRect& out, double margin, const drawingContext& context);
// False only when the segment certainly stays outside the rectangle.
bool segmentMayReachRect(const pvector& segment, const VisibleRect& rect, const drawingContext& context);
// The centre and the sizes of the box (capped at 1e10); an empty axis first
// becomes -5 to 5 in the box itself.
Location3 boxCentreAndSize(Box3& box, double& dx, double& dy, double& dz);
// The rectangle a sheet frame covers once it is turned upright about the
// start of its axis (see uprightBounds).
DoubleRect uprightFrameRect(const BoxInterface& frame);
// Whether box a is wider or higher than factor times box b.
bool isBoxMuchLarger(const DoubleRect& a, const DoubleRect& b, double factor);
