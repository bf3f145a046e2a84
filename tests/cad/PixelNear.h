#pragma once
// Whether a pixel or one of its eight neighbours is painted: rasterised
// curves land within a pixel of where they are computed.
#include <cstdint>

#include "draw/DrawFixture.h"

namespace cad_test {

inline bool paintedNear(const draw_test::Target& target, int32_t x, int32_t y)
{
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if (target.at(x + dx, y + dy) != draw_test::kWhite) {
                return true;
            }
        }
    }
    return false;
}

} // namespace cad_test
