#pragma once
// The next wall round the corner at one end of a wall.
#include <cstdint>

class Wall;
class plan;

// At the wall's end (0 start, 1 end), the next wall met turning toward the
// side (0 left, any other value right): the sharpest turn toward that side,
// else, with no wall on that side, the straightest run on along the other.
// Special walls (invisible, beams, railings) count only for a wall of the
// same kind. foundEnd is the found wall's end at the vertex (2 when the
// vertex lies inside it); turn is -1 when a wall leaves toward the side, 0
// when the walls there run straight on, 1 when none lies toward it. Null,
// with turn 1, at a free end.
Wall* findNextWallAtEnd(const Wall& wall, int16_t end, int16_t side, int16_t& foundEnd, int16_t& turn);

// The roof tops of the floor's walls that stop short at an end: a top from a
// roof plane within 1.5 times the wall's thickness of the end, stepping more
// than 6 in to the top beside it, goes at a free end; where no wall turns
// toward the left at the end, it goes together with the like short top of
// the wall round the corner when that steps the same way. Answers how many
// went.
int32_t dropShortRoofTopEnds(plan& floor);
