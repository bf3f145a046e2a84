#pragma once
// The print settings of a sheet that drawing reads: the resolution line
// weights are given in (dots per inch) and the print scale (inches of paper
// per plan unit), so that a weight becomes
// transform scale / (print scale x resolution) device pixels a dot. A print
// scale of 0.00001 or less leaves the scale to the integer scale code; the
// page flag prints what the view shows rather than the sheet's frame.
#include <cstdint>

struct PrintSettings {
    double lineWeightResolution = 300.0;
    double printScale = 1.0 / 96.0;
    int32_t scaleCode = 0;
    bool printViewPage = false;
};
