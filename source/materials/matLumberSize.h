#pragma once
// Lumber sizes of the size texts.
#include <cstdint>
#include <cstdlib>

// The nominal lumber size (inches) of a size in sixteenths of an inch: 1 up
// to 16, else ((|x| - 4) / 32) x 2 + 2 in integer arithmetic (24 gives 2,
// 88 gives 6).
inline int32_t nominalLumberSize(int32_t sixteenths)
{
    const int32_t size = std::abs(sixteenths);
    return size <= 16 ? 1 : ((size - 4) / 32) * 2 + 2;
}
