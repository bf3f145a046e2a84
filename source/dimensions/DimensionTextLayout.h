#pragma once
// Where the number of one segment of a dimension line goes: its texts, their
// start points, and the pieces of the line drawn around them. The drawing,
// the hit tests and the bounds of a dimension line all read this record.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/Location2.h"
#include "foundation/pvector.h"

struct DimensionTextLayout {
    // The segment's end mark (segment i runs from mark i - 1 to mark i).
    int32_t segment = 1;
    // Segment values unrounded (the display option that shows raw values).
    bool rawValues = false;
    // The width of a text at a height, in plan units.
    std::function<double(const std::string&, double)> measure;
    // Terminator lengths at the segment's two ends (plan units).
    double arrowStart = 0.0;
    double arrowEnd = 0.0;
    // Half the number height, negated for reversed text; half the height
    // times 1.667.
    double textOffset = 0.0;
    double textGap = 0.0;
    // The text reads against the line's direction.
    bool reversed = false;
    double textHeight = 0.0;
    // Start points of the primary and the secondary text.
    Location2 anchor;
    Location2 anchor2;
    std::string text;
    std::string text2;
    bool broken = false;
    bool twoTexts = false;
    // The line pieces drawn: with broken, from each cut point back to its
    // terminator; otherwise piece1 is the whole segment.
    pvector piece1;
    pvector piece2;
    // How often a transient line's text was made smaller to fit.
    int32_t shrinks = 0;
};
