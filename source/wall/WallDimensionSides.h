#pragma once
// The pieces of a wall side's layer line as dimensions walk them: from the
// wall's start to its end, each with the point it starts and ends at and
// whether another wall meets it there. The first boundary's pieces are kept
// running against the wall, so they are turned round.
#include <vector>

#include "foundation/Location2.h"
#include "wall/WallPart.h"

struct WallDimensionSidePiece {
    Location2 first;
    Location2 second;
    bool startsAtWall = false;
    bool endsAtWall = false;
};

inline std::vector<WallDimensionSidePiece> wallDimensionSidePieces(const std::vector<WallLineRecord>& records,
                                                                   bool firstBoundary)
{
    std::vector<WallDimensionSidePiece> pieces;
    pieces.reserve(records.size());
    for (const WallLineRecord& record : records) {
        const int a = firstBoundary ? 1 : 0;
        const int b = 1 - a;
        pieces.push_back({record.points[size_t(a)], record.points[size_t(b)], !record.objects[size_t(a)].isNone(),
                          !record.objects[size_t(b)].isNone()});
    }
    return pieces;
}
