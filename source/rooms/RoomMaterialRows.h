#pragma once
// What rooms tell the materials list about the walls around them: the
// pieces of a wall side to count, the attic wall over a piece, the
// insulation rows of an area, and the envelope areas by compass direction.
#include <array>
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
// the area (the whole side without one), but those shorter than shortest
// (two inches when not given), at most kMaxWallSidePieces. Answers the
// number of pieces.
int32_t roomWallSidePieces(const polyLineS* area, const RoomWallSide& side,
                           std::vector<std::pair<double, double>>& pieces, double shortest = -1.0);

// What a room that bounds the building from outside (the exterior room, a
// garage, an attic) sees of the walls it shares with the rooms inside, by
// the compass direction of the wall face on its side (0 North, 1 East, 2
// South, 3 West), in square model units: the wall faces and the windows and
// doors in them, for thin walls (main layer under 4.5 inches) and for thick
// ones apart.
struct EnvelopeTally {
    using ByDirection = std::array<double, 4>;
    ByDirection thinWalls{};
    ByDirection thickWalls{};
    ByDirection thinWindows{};
    ByDirection thinDoors{};
    ByDirection thickWindows{};
    ByDirection thickDoors{};
};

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
