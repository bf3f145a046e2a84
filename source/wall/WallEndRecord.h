#pragma once
// What a wall's end met before the wall changes or goes: the wall that
// shares the end's vertex with it alone, which of that wall's ends lies
// there and where that end was. After the change the other wall gets its
// end back when nothing shares it any more.
#include <cstdint>

#include "foundation/Location2.h"
#include "model/SmartID.h"

class Wall;

class WallEndRecord {
public:
    // Records the other wall at that end (0 start, 1 end) of the wall; empty
    // unless exactly two walls meet there and the vertex is an end of the
    // other wall too.
    WallEndRecord(const Wall& wall, int16_t end);

    bool isEmpty() const { return !mRecorded; }
    const SmartID& getOtherWall() const { return mOtherWall; }
    int16_t getOtherEnd() const { return mOtherEnd; }
    const Location2& getOtherEndPoint() const { return mOtherEndPoint; }

    // The recorded wall, when it still exists, gets its end back at the
    // recorded point when that end's vertex holds no other wall.
    void resolve() const;

private:
    bool mRecorded = false;
    SmartID mOtherWall;
    int16_t mOtherEnd = 0;
    Location2 mOtherEndPoint;
};
