#pragma once
// Which roof plane a polyline belongs to, and where an edge of a polyline
// ends exactly: roof returns and curved roofs start from these.
#include <cstdint>

#include "foundation/Location2.h"

class Line;
class Roof;
class polyLineS;

// The plane whose chain holds the polyline (a plane is its own); for a
// polyline in the chain of anything else, a failed check is reported and
// the answer is null.
Roof* getOwningRoof(const polyLineS& loop);

// The start of the edge for which 0; otherwise the start of the next edge
// of its polyline when it has one, else its own end.
Location2 edgeEndPointOf(const Line& edge, int16_t which);
