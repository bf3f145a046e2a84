#pragma once
// Solid railings beside stairs and landings: the stretches where a stair or
// a landing runs along the railing become platform openings of their own,
// level beside a landing and sloped beside a flight, so that the railing
// steps and climbs with them.
#include <cstdint>
#include <vector>

#include "foundation/pvector.h"

class Wall;
class WallHeightSegment;
class lobject;

// The railing flag that marks a railing whose platform openings have been
// cut to the stairs beside it; the pass runs again once it is cleared.
constexpr uint32_t kRailingStairOpeningsMade = 0x8000;

// Where a stair or a landing runs along one side of a railing: the stretch
// of the side's line it covers (running the line's way) and the stair
// section or landing.
struct StairContact {
    pvector overlap;
    lobject* stair = nullptr;
};

// At most this many contacts are kept for one side.
constexpr size_t kMostStairContacts = 20;

// The line along the outer surface of the wall's side (0 or 1): side 1 runs
// the wall's way, side 0 back from the wall's end, so that each runs the way
// the clockwise outline of a stair or landing beside it runs along it.
pvector getStairSideLine(const Wall& wall, int16_t side);

// The distinct stair sections and landings found beside the side: probes a
// foot apart along the side line, a foot out from it; at most capacity.
int32_t findObjectsAlongSide(const Wall& wall, int16_t side, std::vector<lobject*>& found, size_t capacity);

// Keeps the contacts in order of their starts along the side line; nothing
// when the list is full.
void insertStairContact(const pvector& sideLine, const pvector& overlap, lobject* stair,
                        std::vector<StairContact>& contacts);

// The contacts of one side of the wall with the stairs and landings found
// along it, in order along the side line.
std::vector<StairContact> findStairContacts(const Wall& wall, int16_t side);

// The top segments the contacts give, in order along the wall, their heights
// raised by the bottom offset: level at a landing's height, or following a
// flight's slope; held under the platform over them (a platform marked as
// not bounding them sets raiseTops instead), fitted to the wall's ends and
// joined where a flight meets a landing. An empty result reports the failed
// check "!wallEnt.empty()".
void collectStairContacts(const Wall& wall, const std::vector<StairContact>& contacts, double bottomOffset,
                          std::vector<WallHeightSegment>& segments, bool& raiseTops);

// The middle of the ends of the wall's first and last layer lines at the
// end (0 start, 1 end), as a distance along the wall: where a solid
// railing's stair openings and caps stop against the railings it meets.
// False when the layer lines do not exist.
bool getLayerLinesEndMiddle(Wall& wall, int16_t end, double& along);

// That place for a segment: the segment given has its start (end
// 0) or end (end 1) moved there. +1 when that place lies beyond the wall
// line's end (before its start for end 0), -1 otherwise, 0 when the layer
// lines do not exist.
int fitSegmentToWallEnd(Wall& wall, WallHeightSegment* segment, int16_t end);

// Once for a visible solid railing (the railing flag 0x8000 records it):
// the railing's plain platform openings are cut where the stairs and
// landings of one of its sides run along it and each contact gets an
// opening of its own, at the contact's bottom, rising with a flight. Where
// a contact's ceiling is left out the railing's tops and its openings' rise
// above it, unless raiseTops is false: a railing cut again after its update
// kept the tops it was given the first time.
void makeStairOpenings(Wall& wall, bool raiseTops = true);
