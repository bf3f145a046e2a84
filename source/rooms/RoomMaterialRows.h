#pragma once
// What rooms tell the materials list about the walls around them: the
// pieces of a wall side to count, the attic wall over a piece, and the
// insulation rows of an area.
#include <cstdint>
#include <utility>
#include <vector>

class RoomWallSide;
class polyLineS;
class Wall;
class matList;

// At most this many pieces of one wall side are counted.
constexpr int32_t kMaxWallSidePieces = 20;

// The pieces of the wall side to count, each as its start and end place
// along the wall (from the wall's start): the stretches of the side inside
// the area (the whole side without one), but those shorter than two inches,
// at most kMaxWallSidePieces. Answers the number of pieces.
int32_t roomWallSidePieces(const polyLineS* area, const RoomWallSide& side,
                           std::vector<std::pair<double, double>>& pieces);

// The wall of the floor above nearest to the middle of the piece goes to
// above (null when there is none); when it is an attic wall in line with
// the side's wall, the answer is the area of its surface on side 0 over the
// piece, else 0.
double atticWallAreaAbove(const RoomWallSide& side, double from, double to, Wall*& above);

// One insulation row of group "IN" in category 10, item 10 times the base:
// without a sheet width, the run of the area at the width (unit type 11,
// sized by the length and the width); with one, the count of sheets of the
// width and the sheet width (or the second width when given), sized by the
// length, the width and that. Widths and length are in length steps, the
// area in square base units; nothing for a count of 0 or less.
void addInsulationRows(matList& list, int32_t itemBase, double area, double width, double sheetWidth,
                       double secondWidth, double length);
