#pragma once
// The angular steps curved geometry is sampled with.

// The step for a circle of the radius: 7.5 degrees for small (or no)
// radii, 3 degrees for large ones, in between 24 units of arc length per
// step (twice the 12 inches of a foot) rounded to a whole number of steps
// per turn.
double arcStepAngle(double radius);

// The step clamped to [2 pi / 10000, pi / 4] and adjusted so that a full
// turn holds a whole number of steps.
double wholeTurnStep(double step);
