/*
 * Gives points and lengths along a straight line or a circular arc, and the pieces a dash pattern
 * is laid out into. A caller passes a distance from the start to pointAt and gets a plan location,
 * which toDevicePoint then maps. The base class handles the line, and figureDataArc overrides the
 * same virtual methods for the arc. Until setTransform is called, the mapping methods return their
 * input unchanged.
 */
#include "draw/figureData.h"

#include <cmath>

#include "draw/lineStyle.h"
#include "foundation/GeometryMath.h"

namespace {

constexpr double kFigureDataPi = 3.141592653589793;

// With the default rounding mode nearbyint takes halves to the even neighbour, so 2.5 becomes 2
// and 3.5 becomes 4.
Location2 rounded(const Location2& p)
{
    return {std::nearbyint(p.x), std::nearbyint(p.y)};
}

} // namespace

dashSegment::dashSegment() : style(&lineStyle::getDefaultStyle()) {}

// Keeps only the address of the style, so the style must outlive the segment. The element number
// wraps: with 4 elements, number 6 takes the height of element 2. A style without elements leaves
// textHeight at 0.
dashSegment::dashSegment(const Location2& from, const Location2& to, const lineStyle& s, size_t element,
                         const std::string& t, double len, double sc)
    : start(from), end(to), text(t), length(len), scale(sc), style(&s), flags(0)
{
    if (s.getElementCount() > 0) {
        textHeight = s.getElement(element % s.getElementCount()).height;
    }
}

Location2 dashSegment::getStartPixel() const
{
    return rounded(start);
}

bool dashSegment::isDegenerate() const
{
    return rounded(start) == rounded(end);
}

figureData::figureData(const Location2& start, const Location2& end, const Location2& centre, const Location2& offset,
                       const Vector2& startDirection, const Vector2& endDirection, double radius,
                       bool counterClockwise, bool finalFlag)
    : mStart(start), mEnd(end), mCentre(centre), mOffset(offset), mStartDirection(startDirection),
      mEndDirection(endDirection), mRadius(radius), mCounterClockwise(counterClockwise), mFinalFlag(finalFlag)
{
}

Location2 figureData::pointAt(double distance) const
{
    const double dx = mEnd.x - mStart.x;
    const double dy = mEnd.y - mStart.y;
    const double length = std::hypot(dx, dy);
    // A line of no length has no direction and would divide by zero, so its points run along y
    // instead.
    if (length == 0.0) {
        return {mStart.x, mStart.y + distance};
    }
    return {mStart.x + dx / length * distance, mStart.y + dy / length * distance};
}

double figureData::getLength() const
{
    return std::hypot(mEnd.x - mStart.x, mEnd.y - mStart.y);
}

void figureData::setTransform(const devTrans& transform)
{
    mTransform = transform;
    mHasTransform = true;
}

double figureData::toPlanLength(double x) const
{
    // The absolute scale keeps lengths positive under a mirroring transform: with a scale of -2,
    // 10 becomes 5.
    return mHasTransform ? x / std::fabs(mTransform.getScaleX()) : x;
}

Location2 figureData::toDevicePoint(const Location2& point) const
{
    return mHasTransform ? mTransform.planToDevice(point) : point;
}

double figureData::toDeviceLength(double x) const
{
    return mHasTransform ? x * std::fabs(mTransform.getScaleX()) : x;
}

Location2 figureDataArc::pointAt(double distance) const
{
    const double degrees = lengthToDegrees(distance);
    const double turn = (mCounterClockwise ? degrees : -degrees) * kFigureDataPi / 180.0;
    const double a = std::atan2(mStartDirection.dy, mStartDirection.dx) + turn;
    return {mCentre.x + std::cos(a) * mRadius, mCentre.y + std::sin(a) * mRadius};
}

double figureDataArc::getLength() const
{
    // Equal angles give a length of 0, not a full circle. From 350 to 10 degrees counter-clockwise
    // the end is raised to 370 and the sweep is 20; clockwise it is 340.
    double a0 = mStartDirection.getAngleDegrees();
    double a1 = mEndDirection.getAngleDegrees();
    double sweep = 0.0;
    if (mCounterClockwise) {
        while (a1 < a0) {
            a1 += 360.0;
        }
        sweep = a1 - a0;
    } else {
        while (a0 < a1) {
            a0 += 360.0;
        }
        sweep = a0 - a1;
    }
    return std::fabs(2.0 * kFigureDataPi * mRadius * sweep / 360.0);
}

double figureDataArc::lengthToDegrees(double x) const
{
    return x / (2.0 * kFigureDataPi * mRadius) * 360.0;
}

double figureDataArc::degreesToLength(double degrees) const
{
    return std::fabs(2.0 * kFigureDataPi * mRadius * degrees / 360.0);
}
