#pragma once
// Keeps the joins of a wall that is moved sideways: before the move it
// records the walls at the wall's ends and those attached to it, after the
// move the wall's ends go back onto its neighbours' lines on the move side,
// the attached walls are trimmed or extended to meet it again, and the
// overlap resolver joins them all.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/Vector2.h"
#include "model/simpleID.h"

class Wall;
class plan;

class WallMoveReconnector {
public:
    // Records the joins of the recorded wall; the moved wall is the one
    // that will move (usually the same). Side 0 or 1: the side whose
    // neighbours and attached walls follow the move.
    WallMoveReconnector(Wall& recorded, Wall& moved, int16_t moveSide);
    // Restores the joins if finish was not called (the move was abandoned).
    ~WallMoveReconnector();
    WallMoveReconnector(const WallMoveReconnector&) = delete;
    WallMoveReconnector& operator=(const WallMoveReconnector&) = delete;

    // A drag between two parallel walls that join both ends on the move side
    // slides along them: the move becomes their direction.
    Vector2 adjustMove(const Vector2& move) const;
    // Restores the joins after the move (once).
    void finish();

    struct Entry {
        // The wall, kept with its slot and id: a wall deleted meanwhile is
        // seen as missing, never touched.
        Wall* wall = nullptr;
        int32_t slot = -1;
        simpleID id;
        // Its end code at the vertex (2: it runs through), and the end to
        // use when it runs through (1 when its tangent was reversed).
        int16_t endCode = 2;
        int16_t useEnd = 2;
    };

private:
    Entry findSideNeighbour(int16_t end, int16_t side) const;
    Entry makeEntry(Wall* wall, int16_t endCode, int16_t useEnd) const;
    // The wall of an entry while it is still in the floor; null once gone.
    Wall* live(const Entry& entry) const;
    void addOnce(std::vector<Entry>& list, const Entry& entry) const;

    Wall& mRecorded;
    Wall& mMoved;
    int16_t mSide;
    plan* mFloor = nullptr;
    bool mFinished = false;
    std::array<std::array<Entry, 2>, 2> mEnds{};
    std::array<std::vector<Entry>, 2> mLists;
};

// Moves the wall sideways by the distance toward side 1 (nothing below
// 2^-23) keeping its joins.
void offsetWallKeepingJoins(Wall& wall, double distance);
