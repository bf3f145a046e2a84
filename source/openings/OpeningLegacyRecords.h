#pragma once
// The openings of the oldest designs (doors, windows, bays, bows, wall
// fireplaces, piers, hatches, platform openings and mulled units), one record
// each after the record of the wall they stand in.
#include <cstdint>

class Wall;
class opening;
class pictIO;
class plan;

namespace legacy_openings {

// Whether the record type is that of an opening this reader makes.
bool isOpeningRecord(int16_t type);

// The opening of the record in the buffer, read for the wall (the wall read
// last; null when there is none): in the wall when its record says it
// stands there, else one of the floor's old default objects when it is a
// default. Null, with nothing kept, when its record is damaged (the record
// reader has told the user) or when it belongs to no wall and is no default.
opening* readOpeningRecord(pictIO& file, int16_t type, Wall* wall, plan& floor);

} // namespace legacy_openings
