#pragma once
// The automatic slabs of a floor under the monolithic-slab floor platforms
// of the floor above it, and two checks of walls against platforms.
#include <cstdint>

class Wall;
class plan;
class platForm;
class pvector;

// Makes the floor's automatic slabs again from the slab platforms (flag
// 0x10) of the floor above: a slab that stands where a new one goes, at its
// height, keeps its identity and takes the new outline; the others go.
// Nothing without a floor above. Answers the number of slabs made.
int32_t rebuildMonolithicSlabs(plan& below);

// Whether a wall with flag 0x100 rises well above the platform along the
// line: its top segments over more than half the line's span stand on
// average more than 6 in over the platform's underside.
bool wallRisesAbovePlatform(const Wall& wall, const pvector& line, const platForm& platform);
