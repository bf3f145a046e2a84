/*
 * Grows, shifts and maps axis-aligned boxes. The extend methods widen the bounds with min and max,
 * starting from the reversed extremes of an empty box, so the order of the calls does not matter.
 * Segments and arcs are reduced to points that go through extendXY, which leaves z alone. Mapping
 * a box collects the images of its corners in a new, empty box.
 */
#include "foundation/BoundingBox.h"

#include <algorithm>
#include <cmath>

#include "foundation/Location2.h"
#include "foundation/genTrans.h"
#include "foundation/pvector.h"

bool BoundingBox::isValid() const
{
    // An extreme still in place means that nothing has set that bound. The z bounds count only for
    // kAllAxes, because extendXY never fills them.
    const bool xyValid = minX != DBL_MAX && maxX != -DBL_MAX && minY != DBL_MAX && maxY != -DBL_MAX;
    if (kind != kAllAxes) {
        return xyValid;
    }
    return xyValid && minZ != DBL_MAX && maxZ != -DBL_MAX;
}

void BoundingBox::extendXY(const Location2& p)
{
    // The old bound comes first in each call, so a NaN coordinate compares false and leaves the
    // bound as it was.
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
}

void BoundingBox::extendPoint(const Location3& p)
{
    extendXY(Location2(p.x, p.y));
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
}

void BoundingBox::extendBox(const BoundingBox& other)
{
    // An empty other box changes nothing, since its reversed extremes lose every comparison.
    minX = std::min(minX, other.minX);
    maxX = std::max(maxX, other.maxX);
    minY = std::min(minY, other.minY);
    maxY = std::max(maxY, other.maxY);
    minZ = std::min(minZ, other.minZ);
    maxZ = std::max(maxZ, other.maxZ);
}

void BoundingBox::extendSegment(const pvector& segment)
{
    extendXY(segment.getEndPoint(STARTV));
    extendXY(segment.getEndPoint(ENDV));
}

void BoundingBox::extendArc(double fromAngle, double toAngle, const Location2& centre, double radius)
{
    constexpr double kPi = 3.141592653589793;
    constexpr double kTwoPi = 2.0 * kPi;
    const auto at = [&](double angle) {
        return Location2(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    };
    extendXY(at(fromAngle));
    extendXY(at(toAngle));
    // An infinite angle would keep one of the loops below running forever, because subtracting or
    // adding a turn never reaches it.
    if (!std::isfinite(fromAngle) || !std::isfinite(toAngle)) {
        return;
    }
    // Each axis angle is lowered to toAngle or less, then raised to fromAngle or more; if it is
    // still within toAngle, the arc crosses that axis. For an arc from 300 to 400 degrees, 360
    // stays and counts, while 90 becomes 450 and is dropped.
    for (const double axis : {kPi / 2.0, kPi, 3.0 * kPi / 2.0, kTwoPi}) {
        double a = axis;
        while (a > toAngle) {
            a -= kTwoPi;
        }
        while (a < fromAngle) {
            a += kTwoPi;
        }
        if (a <= toAngle) {
            extendXY(at(axis));
        }
    }
}

void BoundingBox::inflate(double d)
{
    // A negative d shrinks the box. Ordinary distances vanish in rounding next to DBL_MAX, so an
    // empty box stays empty.
    minX -= d;
    minY -= d;
    minZ -= d;
    maxX += d;
    maxY += d;
    maxZ += d;
}

void BoundingBox::translate(const Location3& p)
{
    minX += p.x;
    maxX += p.x;
    minY += p.y;
    maxY += p.y;
    minZ += p.z;
    maxZ += p.z;
}

std::array<Location3, 8> BoundingBox::getCorners() const
{
    std::array<Location3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the maximum of x, y and z: i = 5 gives maxX, minY, maxZ.
        corners[static_cast<size_t>(i)] =
            Location3((i & 1) ? maxX : minX, (i & 2) ? maxY : minY, (i & 4) ? maxZ : minZ);
    }
    return corners;
}

BoundingBox mapBox(const BoundingBox& box, const genTrans& mapping)
{
    BoundingBox mapped(box.kind, box.flag1, box.flag2);
    const bool withZ = box.kind == BoundingBox::kAllAxes;
    for (const Location3& corner : box.getCorners()) {
        // A plan box may still have its z bounds at the extremes, so 0 stands in for them; its
        // four plan corners are then simply mapped twice.
        const Location3 point(corner.x, corner.y, withZ ? corner.z : 0.0);
        const Location3 image = mapping.planToDevice3(point);
        if (withZ) {
            mapped.extendPoint(image);
        } else {
            mapped.extendXY(Location2(image.x, image.y));
        }
    }
    return mapped;
}
