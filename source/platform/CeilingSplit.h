#pragma once
// Ceilings of the rooms below cut along the floors of the storey above them.
#include <cstdint>
#include <vector>

class FloorPlatformBoxes;
class plan;
class platForm;

// Cuts a ceiling platform (kind 1) of the plan along the outline of every
// floor platform of the plan, in list order: each piece splits into its part
// inside the floor platform and its part outside. The ceiling itself is the
// first piece; at most capacity pieces are kept. The pieces (the ceiling
// among them or deleted) are appended to pieces; answers how many. With the
// boxes of the plan's platforms only the floor platforms whose boxes meet
// the ceiling's are looked at.
int32_t splitCeilingPlatform(std::vector<platForm*>& pieces, plan& floor, platForm* ceiling, int32_t capacity,
                             const FloorPlatformBoxes* boxes = nullptr);

// Every ceiling platform of the floor is taken out and put back as the
// pieces it splits into (at most 200 per floor).
void splitFloorCeilings(plan& floor);
