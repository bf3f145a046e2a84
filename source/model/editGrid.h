#pragma once
// A plan's grid: drawn in plan windows, and the grid points snaps fall back
// to. The per-plan defaults keep two of them.
#include "foundation/Location2.h"
#include "foundation/rgbColor.h"

class baseIOStream;

class editGrid {
public:
    editGrid() = default;
    virtual ~editGrid() = default;
    editGrid(const editGrid&) = default;
    editGrid& operator=(const editGrid&) = default;

    // Stored form: the spacing (8-byte double), the colour, then the shown,
    // snap and style flags as one byte each.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // x rounded half away from zero to a multiple of the step (the spacing
    // divided by the length subdivisions of the current unit system); x
    // itself when snapping is off or the spacing is about 0.
    double snapValue(double x) const;
    // Both coordinates through snapValue; false, with out untouched, when
    // snapping is off or the spacing is about 0.
    bool snapPoint(const Location2& point, Location2& out) const;
    // Whether snapPoint snaps at all.
    bool snaps() const;

    double mSpacing = 16.0;
    rgbColor mColor{0, 0, 255};
    bool mShown = true;
    bool mSnap = true;
    // Dots when true, lines when false.
    bool mStyle = true;
    // Not stored.
    bool mExtra = false;
    // Not stored; the grid drawing uses it in place of the spacing when it
    // is above FLT_EPSILON.
    double mSpacingOverride = 0.0;
};
