#pragma once
// The document-wide pass that settles every wall's height segments after the
// platforms and roofs have been rebuilt.
#include <cstdint>

class Document;
class Wall;

// Options bit 0: attic floors only. wall: only that wall, or null for all.
constexpr int32_t kWallHeightsAtticOnly = 0x1;
void computeWallHeights(Document& document, int32_t options, Wall* wall);

// Raises the side-1 platform tops of the walls of every floor with a floor
// above (or of one wall) to a roof plane running parallel over them, less
// than two feet higher, unless a wall of the floor above stands on the wall.
// Answers the number of floors less 1.
int32_t raiseTopsToParallelRoofs(Document& document, Wall* wall);
