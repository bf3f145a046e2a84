#pragma once
// The openings of the oldest designs (doors, windows, bays, bows, wall
// fireplaces, piers, hatches, platform openings and mulled units), one record
// each after the record of the wall they stand in.
#include <cstdint>
#include <initializer_list>
#include <memory>

class Document;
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

// The opening of the record after an opening's own, in the oldest files
// that keep a bay's or a bow's windows and a mulled unit's members in
// records after it: read for the wall when the record is of one of the
// kinds, and listed in no wall, for its owner to take. Null when there is
// no next record or it is of another kind (left for the next reader;
// met false), and when it is damaged (told by the record reader; met true).
std::unique_ptr<opening> readFollowingOpening(pictIO& file, std::initializer_list<int16_t> kinds, Wall* wall,
                                              Document* document, bool& met);

} // namespace legacy_openings
