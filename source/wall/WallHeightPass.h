#pragma once
// The document-wide pass that settles every wall's height segments after the
// platforms and roofs have been rebuilt.
#include <cstdint>

class Document;
class Wall;

// Options bit 0: attic floors only. wall: only that wall, or null for all.
constexpr int32_t kWallHeightsAtticOnly = 0x1;
void computeWallHeights(Document& document, int32_t options, Wall* wall);
