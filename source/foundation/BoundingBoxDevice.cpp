// Circles in boxes and boxes on the device.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "foundation/TwoThreeTrans.h"
#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"

void BoundingBox::extendCircle(const Location2& centre, double radius)
{
    // The sign is dropped, so a radius of -3 gives the same box as 3.
    const double r = std::fabs(radius);
    extendXY(Location2(centre.x + r, centre.y));
    extendXY(Location2(centre.x - r, centre.y));
    extendXY(Location2(centre.x, centre.y + r));
    extendXY(Location2(centre.x, centre.y - r));
}

void BoundingBox::toDeviceRect(double rect[4], const TwoThreeTrans& trans) const
{
    double left = DBL_MAX;
    double top = DBL_MAX;
    double right = -DBL_MAX;
    double bottom = -DBL_MAX;
    auto take = [&](const Location2& p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    };
    // A missing 3D projection also falls back to the plan transform. Kinds other than 1 use the
    // projection when the view has one.
    const bool planOnly = trans.is2D() || kind == 1 || trans.t3d == nullptr;
    if (planOnly) {
        // This catches the empty box too, as its minimum lies above its maximum. The caller's rect
        // keeps its old contents.
        if (maxX < minX || maxY < minY || trans.t2d == nullptr) {
            return;
        }
        // All four corners are needed, since a transform that turns or flips the axes can make any
        // of them the leftmost or topmost.
        take(trans.t2d->planToDevice(Location2(minX, minY)));
        take(trans.t2d->planToDevice(Location2(maxX, minY)));
        take(trans.t2d->planToDevice(Location2(minX, maxY)));
        take(trans.t2d->planToDevice(Location2(maxX, maxY)));
    } else {
        if (maxX < minX || maxY < minY || maxZ < minZ) {
            return;
        }
        for (const Location3& corner : getCorners()) {
            double depth = 0.0;
            // Only the flat position matters here; the depth is discarded.
            take(trans.t3d->planToDevice(corner, depth));
        }
    }
    // Without the exact-bounds byte, corners spanning 10 to 20 across give left 10 and right 21.
    if (trans.exactBounds == 0) {
        right += 1.0;
        bottom += 1.0;
    }
    rect[0] = left;
    rect[1] = top;
    rect[2] = right;
    rect[3] = bottom;
}
