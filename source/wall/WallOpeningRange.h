#pragma once
// How much room an opening has along its wall: the interval, from a least
// to a greatest distance from the wall's start, inside which a door, window,
// fireplace or other opening may lie without running into the walls meeting
// this one, their trims, or the other openings; and moving a point out of
// the opening it falls in.
#include <cstdint>
#include <limits>
#include <vector>

class Wall;
class lobject;
class opening;

// A top of this value lets the floor markers decide which openings of the
// wall count for an opening not yet made.
constexpr int32_t kOpeningRangeAnyHeight = std::numeric_limits<int32_t>::max();

// The trim size of an index (model units) that an opening not yet made
// takes: 3 in for indices 0 to 3 of doors, windows and mulled units, none
// otherwise. A placed opening's are its own (or its default object's).
double openingTrimSize(int32_t openingType, int32_t index);

// The free interval around x for the opening, or without one for the
// opening the command stands for (335 to 339 and 20051 doors, 341 a window,
// 457 a fireplace). Answers the other opening nearest to x (null for none)
// and sets min and max; a hatch-only opening or an x off the wall answers
// null with the whole wall.
opening* getOpeningRange(const Wall& wall, const opening* placed, double x, double& min, double& max, int32_t command,
                         const std::vector<const lobject*>* exclusions = nullptr,
                         int32_t top = kOpeningRangeAnyHeight, int32_t bottom = 0, bool noPairing = false,
                         bool skipOpenings = false);

// The vertices bounding x on each side and the walls met there (null for
// none), with their distances from the wall's start. With useInterior the
// junctions along the wall count too.
struct NeighbourVertices {
    double distances[2] = {0.0, 0.0};
    const Wall* walls[2] = {nullptr, nullptr};
};
NeighbourVertices findNeighbourVertices(const Wall& wall, const opening* placed, double x, bool useInterior);

// Narrows [min, max] by the other openings of the wall; answers the opening
// whose position is nearest to x. A pocket door keeps the wall its leaf
// slides into clear as well.
opening* limitByOpenings(const Wall& wall, const opening* placed, double x, double& min, double& max, int32_t command,
                         const std::vector<const lobject*>* exclusions = nullptr,
                         int32_t top = kOpeningRangeAnyHeight, int32_t bottom = 0);

// Moves x out of the door or fireplace covering it (to just before or just
// after it; x at its centre stays) and answers the covering opening; null
// when no opening covers x. Piers, hatch-only and platform openings are
// passed; any other covering opening is answered with x unchanged. depth
// is how far a bump-out window projects there (none is placed in walls yet:
// always 0).
opening* moveOutOfOpenings(const Wall& wall, double x, double& newX, double& depth);
