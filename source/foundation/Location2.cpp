#include "foundation/Location2.h"

#include <limits>

#include "document/baseIOStream.h"
#include "foundation/pvector.h"
#include "foundation/transform.h"

namespace {
// Signed offset of a point from a segment's line, positive on its right.
double rightOffset(const Location2& p, const pvector& segment)
{
    const Location2& s = segment.getStart();
    const Vector2& d = segment.getVector();
    return (s.y - p.y) * d.dx - (s.x - p.x) * d.dy;
}
} // namespace

void Location2::mirrorAcross(const pvector& segment)
{
    const double e = rightOffset(*this, segment);
    const Vector2& d = segment.getVector();
    x -= 2.0 * e * d.dy;
    y += 2.0 * e * d.dx;
}

void Location2::transformBy(const transform& t) { *this = t.mapPoint(*this); }

bool Location2::isRightOf(const pvector& segment) const { return rightOffset(*this, segment) > 0.0; }

const Location2& Location2::findNearest(std::span<const Location2> points) const
{
    static const Location2 zero;
    const Location2* nearest = &zero;
    double best = std::numeric_limits<double>::max();
    for (const Location2& p : points) {
        const double d = distanceTo(p);
        if (d < best) {
            best = d;
            nearest = &p;
        }
    }
    return *nearest;
}

void Location2::read(baseIOStream& stream)
{
    if (stream.getVersion() < kVersionGeometryUnpadded) {
        stream.skip(4);
    }
    x = stream.readDouble();
    y = stream.readDouble();
}

void Location2::write(baseIOStream& stream) const
{
    stream.writeDouble(x);
    stream.writeDouble(y);
}
