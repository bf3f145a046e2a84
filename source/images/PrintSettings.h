#pragma once
// The print settings of a sheet that drawing reads: the resolution line
// weights are given in (dots per inch) and the print scale (inches of paper
// per plan unit), so that a weight becomes
// transform scale / (print scale x resolution) device pixels a dot.
struct PrintSettings {
    double lineWeightResolution = 300.0;
    double printScale = 1.0 / 96.0;
};
