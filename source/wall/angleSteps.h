#pragma once
// The angle-step rule by which arcs are cut into straight pieces whose inner
// vertices lie on the multiples of a step angle.
#include <cstdint>

// The number of pieces of the arc from angle u to angle v (degrees), turning
// counter-clockwise when asked, else clockwise, for the step s. firstOffset
// is the signed turn from u to the first piece's end (a multiple of s, or v
// itself for a single piece); the pieces after it step by s and the last
// ends at v. 0 pieces (and offset 0) for a sweep below 0.01 degrees.
int16_t angleSteps(double u, double v, double s, bool counterClockwise, double& firstOffset);
