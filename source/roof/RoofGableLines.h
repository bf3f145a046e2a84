#pragma once
// Gable lines: lines the user draws in a floor plan as "Gable/Roof line"
// to ask for a gable where they lie along a wall.
#include <cstdint>
#include <vector>

#include "foundation/pvector.h"

class Line;
class picture;
class roofSec;

// Appends every straight line of the picture that carries the gable-line
// mark; answers how many objects it looked at.
int32_t collectGableLines(const picture& floorPicture, std::vector<const Line*>& lines);

// A gable or roof line as the roof build reads it: a working copy of the
// drawn object's edges in order (one edge for a straight line), which the
// build fits onto the section's outline. The drawing itself stays as drawn.
struct GableRoofLine {
    std::vector<pvector> edges;
    bool single = true;
    // The edges in the other order, each turned round.
    void reverse();
};

// Copies of the straight lines and polylines of the picture that carry the
// gable-line mark, in plan order, but for the lines left out (those that
// already made a gable along a wall).
std::vector<GableRoofLine> collectGableRoofLines(const picture& floorPicture, const std::vector<const Line*>& leftOut);

// Lets each line replace the stretch of the section's outline between the
// two points where it meets the outline (the shorter way round), or make a
// detour in one surface. A line that does not reach the outline at both
// ends, or that its fitting would leave too short, changes nothing.
void applyGableRoofLines(roofSec& section, std::vector<GableRoofLine>& lines);
