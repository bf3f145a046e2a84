#pragma once
// Side and end codes of the geometry code: 0 and 1 are a pair, 2 and 3 are
// a pair, 4 stands alone.
#include <cstdint>

// 0 and 1 swap, 2 and 3 swap, any other code stays.
constexpr int16_t oppositeSide(int16_t side)
{
    switch (side) {
    case 0:
        return 1;
    case 1:
        return 0;
    case 2:
        return 3;
    case 3:
        return 2;
    default:
        return side;
    }
}

// The other end of a line: 0 gives 1, 1 gives 0, any other v gives 1 - v.
constexpr int16_t oppositeEnd(int16_t end)
{
    return int16_t(1 - end);
}
