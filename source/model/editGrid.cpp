/*
 * Loads and stores the grid's fields in one fixed order and rounds coordinates to the grid, with
 * one test deciding whether it snaps.
 */
#include "model/editGrid.h"

#include <cmath>

#include "document/baseIOStream.h"
#include "foundation/Units.h"

namespace {
constexpr double kEditGridFloatEpsilon = 1.1920928955078125e-7; // FLT_EPSILON
}

void editGrid::read(baseIOStream& stream)
{
    mSpacing = stream.readDouble();
    mColor.read(stream);
    mShown = stream.readBool();
    mSnap = stream.readBool();
    mStyle = stream.readBool();
}

void editGrid::write(baseIOStream& stream) const
{
    stream.writeDouble(mSpacing);
    mColor.write(stream);
    stream.writeBool(mShown);
    stream.writeBool(mSnap);
    stream.writeBool(mStyle);
}

bool editGrid::snaps() const
{
    // A zero spacing must not pass: fmod by a zero step gives NaN.
    return mSnap && mSpacing > kEditGridFloatEpsilon;
}

double editGrid::snapValue(double x) const
{
    if (!snaps()) {
        return x;
    }
    const double step = mSpacing / gLengthSubdivisions;
    // Half a step is added away from zero, then fmod cuts back: with step 2, 3 becomes 4, -3
    // becomes -4 and 2.9 becomes 2.
    const double e = x >= 0.0 ? x + step / 2.0 : x - step / 2.0;
    return e - std::fmod(e, step);
}

bool editGrid::snapPoint(const Location2& point, Location2& out) const
{
    if (!snaps()) {
        return false;
    }
    out = Location2(snapValue(point.x), snapValue(point.y));
    return true;
}
