#pragma once
// How finely curves are cut into straight pieces.

// The angular step, in radians, for cutting a circle of the radius into
// straight pieces: between 7.5 and 3 degrees, dividing the full circle.
double facetAngleForRadius(double radius);
