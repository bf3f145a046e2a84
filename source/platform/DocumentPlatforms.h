#pragma once
// The passes of the platform rebuild that work floor by floor.
#include <map>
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
// The floor heights (model units, relative to the floor) that keep the
// floor-1 rooms of the garage, deck, porch, slab and monolithic-slab kinds
// apart from the other rooms while their platforms are made.
void separateGarages(plan& floor, std::map<const room*, double>& heights);
// The rooms that stand for the room outlines spanning floors: every valid
// room with an outline of its own (no exterior, no super room).
std::vector<room*> roomOversOf(plan& floor);
