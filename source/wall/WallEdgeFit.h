#pragma once
// Fitting a point where two outline edges meet onto the wall one of them
// runs along, so that an edge that continues past that wall's end starts
// exactly where the wall's face ends.
#include <cstdint>

#include "foundation/Location2.h"
#include "foundation/pvector.h"

class plan;

// Moves the point onto the face of the floor's wall at wallIndex on the side
// the edge runs along, kept within the wall's length. `end` names the end of
// the edge the point belongs to (0 start, 1 end). Answers nonzero on
// success; 0 (the point left as it is) when there is no such wall, the edge
// has no length, or the point lies farther from that face than the wall is
// thick.
int fitPointToEdgeWall(const plan* floor, int32_t wallIndex, const pvector& edge, int16_t end, Location2& point);
