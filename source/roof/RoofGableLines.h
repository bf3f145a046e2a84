#pragma once
// Gable lines: lines the user draws in a floor plan as "Gable/Roof line"
// to ask for a gable where they lie along a wall.
#include <cstdint>
#include <vector>

class Line;
class picture;

// Appends every straight line of the picture that carries the gable-line
// mark; answers how many objects it looked at.
int32_t collectGableLines(const picture& floorPicture, std::vector<const Line*>& lines);
