#pragma once
// Marking the edges of an outline that run along the faces of a floor's
// walls.
#include <cstdint>

class plan;
class polyLineS;

// Every edge of the outline that a wall runs along (a wall at the edge's
// middle, parallel within 0.0001, covering more than half the edge, its face
// within 0.3 in of the edge) takes the along-a-wall edge flag (0x08); mode
// 0 clears the flag of the other edges as well, mode 1 only adds it.
// Curved, invisible walls, beams and railings do not count.
void markEdgesAlongWalls(polyLineS& outline, plan& floor, int16_t mode);
