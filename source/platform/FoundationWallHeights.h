#pragma once
// Foundation walls follow the rooms around them at each platform rebuild:
// their bottoms drop under the floor structure of the rooms beside them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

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
// The bay and bow windows of a foundation wall reach from its bottom to its
// top where the rooms beside them give their floor and ceiling; nothing for
// a unit without rooms beside it or a wall without its own top and bottom
// there.
void refitBumpOutsInWall(Wall& wall);
// Where foundation walls meet at a corner with a crossing wall near it and
// one wall's top differs from the others', the step in that wall's top
// moves onto the furthest face of the other corner walls crossing it.
void fixFoundationCornerSteps(plan& floor);

// --- Temporary slab platforms -----------------------------------------------------
// The floor platforms standing on a slab (flag 0x04 without 0x01, floor
// structure type 7) are made anew by lowerFoundationWalls from the rooms on
// them, the old ones removed in the same step.
class platForm;
class polyLine;
// Each height segment of the kind ends at the height, and starts there too
// when the platform at the index of the list gave it.
void setSegmentHeights(Wall& wall, int32_t kind, const std::vector<platForm*>& platforms, size_t index,
                       double height);
// A wall of an upper floor standing with a slab platform on exactly one
// side, over a foundation wall: the foundation wall's top and its bottom
// meet at the floor on the other side.
void alignWallsOnSlabEdges(plan& floor, const std::vector<platForm*>& old);
// A floor platform of the outline (its arcs stay arcs) at the elevation
// (model units) with the thickness (stored units) on the floor; the edges
// along a bump-out window keep their mark, the first of each run marked too.
std::unique_ptr<platForm> makePlatformFromOutline(const polyLine& outline, double elevation, int16_t thickness,
                                                  int16_t floorNumber);
// Marks the walls standing inside one old slab platform: walls that are
// neither foundation walls nor railings, with typed rooms on both sides at
// their middle, and both points a thickness beside their middle in one
// platform. The walls marked are added to the list.
void markWallsInsidePlatforms(plan& floor, const std::vector<platForm*>& old, std::vector<Wall*>& marked);
// For each typed room without the slab flags 0x11 whose label lies in an
// old slab platform and in none made in this pass: a new platform from its
// outline, with its floor elevation, structure thickness and type, linked
// to it. Rooms parted only by walls inside an old slab platform share one
// platform, of the outline they make together.
void rebuildTemporaryPlatforms(plan& floor, const std::vector<platForm*>& old);
