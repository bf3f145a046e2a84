#pragma once
// Foundation walls follow the rooms around them at each platform rebuild:
// their bottoms drop under the floor structure of the rooms beside them.
#include <cstdint>

class Document;
class Wall;
class plan;

// The step for one floor of the document; nothing when it has no such floor.
// The footings of the floor's walls then follow their bottoms.
void lowerFoundationWalls(Document& document, int32_t floorIndex);
// The bottom of a foundation wall whose bottom height is automatic drops by
// the slab thickness of the foundation settings, or by the thicker floor
// structure of a room beside it; a wall between a monolithic slab and the
// outside keeps its bottom; only the bottoms this rebuild made move. Then
// the rooms beside it give it their bottoms. For a new wall (newWall) its
// own bottoms drop once instead, unless a wall joined at an end gave them
// (that wall's bottom already lies at its depth). Answers whether a bottom
// dropped.
bool lowerWallBottom(Wall& wall, bool newWall = false);
// Each room beside the wall gives it a bottom over its stretch: the room's
// own stem wall elevation, else its ceiling less the floor's stem wall
// height. Bottoms ending near its ends are moved onto them; bottoms lying
// off the wall go.
void setBottomFromRooms(Wall& wall);
// Where foundation walls meet at a corner with a crossing wall near it and
// one wall's top differs from the others', the step in that wall's top
// moves onto the furthest face of the other corner walls crossing it.
void fixFoundationCornerSteps(plan& floor);
