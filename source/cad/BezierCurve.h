#pragma once
// Bezier curves of any degree over 3D control points, and the cubic turn
// curve that joins two rays smoothly.
#include <vector>

#include "foundation/Location3.h"

class pvector3;

// Multiplies control point i by the binomial coefficient C(n, i), n the degree.
void bezierPremultiply(std::vector<Location3>& points);
// The curve point at t from premultiplied control points.
Location3 bezierPoint(const std::vector<Location3>& premultiplied, double t);
// Fills `output` (its size is the count) with the curve at evenly spaced t
// from 0 to 1. One output point takes the start.
void bezierSample(const std::vector<Location3>& controls, std::vector<Location3>& output);
// A cubic from a's start to b's start, leaving along a's direction and
// arriving against b's (b points back towards the curve), sampled at `count`
// points appended to `out` as x, y, z triples.
void bezierTurnCurve(const pvector3& a, const pvector3& b, int count, std::vector<double>& out);
