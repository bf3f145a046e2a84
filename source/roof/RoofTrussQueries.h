#pragma once
// What wall framing asks of the roof framing.

class Wall;

// Whether a roof truss of the wall's floor stands in the wall's place: a
// truss member whose centre line runs along the wall's line (within half the
// wall's thickness, nearly parallel) over more than half the wall's length.
// Such a wall is carried by the truss and not framed itself.
bool roofTrussStandsInWall(const Wall& wall);
