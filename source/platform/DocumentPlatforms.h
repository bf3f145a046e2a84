#pragma once
// The passes of the platform rebuild that work floor by floor.
#include <cstdint>
#include <vector>

class Document;
class plan;
class platForm;
class room;

// Every platform of the floor's list with a negative area (a hole made as a
// loop of its own) leaves the list and becomes the first hole of the
// smallest platform of its kind that holds its interior point and is larger
// by more than a tolerance; a hole that none takes is dropped (reported
// above 6 square inches).
void attachPlatformHoles(plan& floor);
// Every loop of every platform of the document is checked; unusable loops
// go, an unusable outline with its platform and the wall heights it made.
// The first validation of a rebuild counts.
void validatePlatforms(Document& document, bool first);

// Links the platform edges of one plan that run along the walls of another
// (mode 2: the walls' own floor; mode 1: the floor above, railings only):
// each linked edge learns the wall's face points and the walls joined to the
// wall's ends fit their end bottoms to the platform.
void linkPlatformEdgesToWalls(Document& document, plan& walls, plan& platforms, int32_t mode);
// Every floor's platform edges against its own walls, then the floor above's
// against its railings; the highest floor entry is never linked downwards.
void linkAllPlatformEdgesToWalls(Document& document);
// Every wall height segment that the platform made is taken off its wall.
void detachPlatformWallHeights(Document& document, const platForm& platform);
// Moves the current floor heights of the floor's rooms of the garage, deck,
// porch, slab and monolithic-slab kinds off those of the other rooms, from
// the heights saved in the rooms' copies, so that the room overs traced by
// floor height keep them apart.
void separateGarages(plan& floor);
// The document's room overs of the type (201 by floor, 200 by ceiling
// height) that lie on the floor, in the order of its list.
std::vector<room*> roomOversOf(Document& document, const plan& floor, int16_t type);
// Every valid room of the floor with an outline of its own (no exterior, no
// room over): the rooms whose ceilings are framed one by one.
std::vector<room*> roomsWithOutlinesOf(plan& floor);
