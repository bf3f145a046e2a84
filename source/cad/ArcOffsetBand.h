#pragma once
// The band of points within a distance of a round edge, bounded by true
// arcs, so that offsets built from bands keep round edges on their circles.
#include <memory>
#include <vector>

class cirArc;
class polyLineS;

// Appends to bands the region within the distance of the arc measured
// across it: the ring sector between the radius less and the radius plus
// the distance over the arc's sweep (a pie down to the centre once the
// distance reaches the radius), as closed outlines of positive area, one
// for each stretch of at most a half turn. Each edge copies the arc's
// records with its new geometry. Nothing for a distance of 0 or less or an
// arc without radius or sweep.
void addArcOffsetBands(const cirArc& arc, double distance, std::vector<std::shared_ptr<polyLineS>>& bands);
