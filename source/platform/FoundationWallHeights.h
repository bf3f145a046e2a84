#pragma once
// Foundation walls follow the rooms around them at each platform rebuild:
// their bottoms drop under the floor structure of the rooms beside them.
#include <cstdint>

class Document;
class Wall;

// The step for one floor of the document; nothing when it has no such floor.
void lowerFoundationWalls(Document& document, int32_t floorIndex);
// The bottom of a foundation wall whose bottom height is automatic drops by
// the slab thickness of the foundation settings, or by the thicker floor
// structure of a room beside it; a wall between a monolithic slab and the
// outside keeps its bottom. Answers whether the bottom moved.
bool lowerWallBottom(Wall& wall);
