/*
 * Measures, moves and streams a 3D segment held as two end points. Changes are applied to each end
 * separately, and reading takes the points in the order writing puts them.
 */
#include "foundation/endPoints3.h"

#include <utility>

#include "foundation/BoundingBox.h"
#include "foundation/segment3.h"

namespace {
// The slack beyond each end within which a projection still counts as
// falling on the segment: 2^-23.
constexpr double kEndSlack = 1.1920929e-7;
} // namespace

// Compares t, the signed distance of p's projection from the start, with the segment's length to
// choose an end or the line. For a segment from (0, 0, 0) to (10, 0, 0), p = (13, 4, 0) gives t =
// 13, past the end, so the result is 5; p = (4, 3, 0) gives t = 4 and the line distance 3.
double endPoints3::distanceTo(const Location3& p) const
{
    const Location3 v = mEnd.difference(mStart);
    const double t = p.difference(mStart).dot(v.normalized());
    if (t < kEndSlack) {
        return p.distanceTo(mStart);
    }
    if (t > v.magnitude() + kEndSlack) {
        return p.distanceTo(mEnd);
    }
    return segment3(mStart, v).distanceToLine(p);
}

void endPoints3::reverse() { std::swap(mStart, mEnd); }

void endPoints3::translate(const Location3& p)
{
    mStart += p;
    mEnd += p;
}

void endPoints3::transformBy(const transform3& t)
{
    mStart.transformBy(t);
    mEnd.transformBy(t);
}

void endPoints3::scaleAbout(const Location3& centre, const Location3& factors)
{
    mStart.scaleAbout(centre, factors);
    mEnd.scaleAbout(centre, factors);
}

void endPoints3::mirrorInPlane(const segment3& plane)
{
    mStart = mirrorPointInPlane(mStart, plane);
    mEnd = mirrorPointInPlane(mEnd, plane);
}

void endPoints3::addToBoundingBox(BoundingBox& box) const
{
    box.extendPoint(mStart);
    box.extendPoint(mEnd);
}

void endPoints3::read(baseIOStream& stream)
{
    mStart.read(stream);
    mEnd.read(stream);
}

void endPoints3::write(baseIOStream& stream) const
{
    mStart.write(stream);
    mEnd.write(stream);
}
