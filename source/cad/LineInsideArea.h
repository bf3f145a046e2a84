#pragma once
// Where a straight stretch of the plan runs inside a closed area: the
// materials list counts only the parts of members and wall sides inside the
// area it is restricted to.
#include <cstddef>
#include <utility>
#include <vector>

#include "foundation/Location2.h"

class polyLineS;
struct ArcGeometry;

// The segment is cut by the area's edges at most this many times.
constexpr size_t kMaxAreaCrossings = 20;

// The stretches of the segment from start to end that lie inside the closed
// area, in order along it, each as the fractions of the segment where it
// begins and ends. Nothing for a segment of no length.
std::vector<std::pair<double, double>> insideStretches(const polyLineS& area, const Location2& start,
                                                       const Location2& end);

// The same for an arc: the stretches of it inside the area, as fractions of
// its sweep from its start. Nothing for an arc of no radius or no sweep.
std::vector<std::pair<double, double>> insideArcStretches(const polyLineS& area, const ArcGeometry& arc);
