#pragma once
// Which walls of a floor may lie near a place: a grid over the boxes of the
// walls' reference lines (grown by their thickness), made from the
// floor's wall list as it stands. Queries answer the walls in the order of
// the list, as a pass over every wall would meet them, so that a caller's
// "first wall found" is the same either way. Curved walls and walls that
// would cover too many cells are answered by every query.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/Location2.h"

class Wall;
class plan;

// The thicker of a wall's main part and, for a pony wall, its lower part.
double largestPartThickness(const Wall& wall);

class FloorWallIndex {
public:
    explicit FloorWallIndex(plan& floor);

    // The walls whose grown boxes meet the box of the two points grown by the
    // margin, in list order.
    std::vector<Wall*> wallsNear(const Location2& a, const Location2& b, double margin) const;
    std::vector<Wall*> wallsNear(const Location2& point, double margin) const { return wallsNear(point, point, margin); }
    // Whether the index still describes the floor's list (its size and
    // wall count are as they were).
    bool matches(const plan& floor) const;
    size_t wallCount() const { return mBoxes.size(); }
    // The largest main or lower part thickness of the indexed walls.
    double getLargestThickness() const { return mLargestThickness; }

private:
    struct Box {
        double left = 0.0;
        double bottom = 0.0;
        double right = 0.0;
        double top = 0.0;
    };
    struct Entry {
        int32_t slot;
        Wall* wall;
        Box box;
        // Answered without the box test (the box of an arc's ends is not
        // the arc's).
        bool always = false;
    };
    int64_t cellKey(int64_t ix, int64_t iy) const { return ix * 0x100000 + iy; }
    int64_t cellOf(double value, double origin) const;

    std::vector<Entry> mBoxes;
    std::vector<size_t> mEverywhere;
    std::unordered_map<int64_t, std::vector<size_t>> mCells;
    double mCell = 1.0;
    double mOriginX = 0.0;
    double mOriginY = 0.0;
    int32_t mListSize = 0;
    double mLargestThickness = 0.0;
};
