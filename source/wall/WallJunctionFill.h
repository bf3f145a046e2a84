#pragma once
// The fills of the junctions where walls meet at a vertex: the area between
// the ends of the walls' main layers that no wall's own band covers, built by
// one wall of the junction (the dominant one) and filled with its main
// layer's fill.
#include <array>
#include <vector>

#include "foundation/Location2.h"

class Wall;
class WallVertex;
class drawingContext;
class fillStyle;
struct FillSettings;

// The walls at the vertex that are drawn in the part of the code (3 the
// footing, 2 the lower part of a pony wall): neither invisible nor beams,
// on a displayed layer, and having that part; in the vertex's order.
std::vector<Wall*> collectVertexWalls(const WallVertex& vertex, int partCode);
// The wall that builds a junction's fill: the one of the thickest main
// part (the first of equals); of exactly three walls, when the other two
// share a wall type that the thickest does not have, the first of those two.
Wall* pickDominantWall(const std::vector<Wall*>& walls);
// The two ends at the vertex of the main layer's boundaries of the part;
// false when the vertex is not at an end of the wall or a boundary has no
// lines.
bool getJunctionEnds(Wall& wall, const WallVertex& vertex, int partCode, std::array<Location2, 2>& ends);
// The polygons of the junction fill at the vertex; empty unless the wall is
// the dominant one of at least two. Merged, the main-layer ends of all the
// walls make one polygon round the vertex; otherwise each two walls next to
// each other round the vertex make one. While wall ends are shown the
// polygons are never merged.
std::vector<std::vector<Location2>> buildJunctionFill(Wall& wall, const WallVertex& vertex, int partCode,
                                                      bool merge = true);
// Fills the junctions at every vertex of the wall that it builds, with the
// fill at the wall's pattern angle.
void drawJunctionFills(Wall& wall, drawingContext& context, const fillStyle& fill);

// What a wall's fill draws with: the fill's colour (the context's
// background where the fill asks for it), its angle turned with the wall,
// and its fill mode.
FillSettings wallFillSettings(const Wall& wall, drawingContext& context, const fillStyle& fill);
