#include "foundation/Vector2.h"

#include <cmath>

#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Angles.h"
#include "foundation/Location2.h"

namespace {
// Reported when a stored vector has no usable length.
constexpr long long kTraceNaNVectorLength = 314006678;
} // namespace

Vector2::Vector2(const Location2& from, const Location2& to) : Vector2(to.x - from.x, to.y - from.y) {}

bool Vector2::isStandardAngle() const
{
    return findAngleCode(*this, 0.0001) != 0;
}

void Vector2::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version < kVersionGeometryUnpadded) {
        stream.skip(4);
    }
    const double storedDx = stream.readDouble();
    const double storedDy = stream.readDouble();
    const double storedLength = stream.readDouble();
    if (version < kVersionVectorUnpadded) {
        stream.skip(2);
    }
    takeStored(storedDx, storedDy, storedLength);
}

void Vector2::takeStored(double storedDx, double storedDy, double storedLength)
{
    dx = storedDx;
    dy = storedDy;
    length = storedLength;
    bool repaired = false;
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        // A direction that is no number would give every angle and point
        // computed from it as none: the vector points along x instead.
        dx = 1.0;
        dy = 0.0;
        repaired = true;
    }
    if (std::isnan(length)) {
        length = 1.0;
        repaired = true;
    } else if (length < 0.0) {
        reverseStored();
    }
    if (repaired) {
        reportInternalError(__FILE_NAME__, __LINE__, kTraceNaNVectorLength);
    }
}

void Vector2::write(baseIOStream& stream) const
{
    stream.writeDouble(dx);
    stream.writeDouble(dy);
    stream.writeDouble(length);
}
