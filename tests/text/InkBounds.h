#pragma once
// The bounds and count of the pixels a drawing painted on a test target,
// of any colour but the background or of one colour only.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "draw/DrawFixture.h"

namespace text_test {

struct InkBox {
    int x0 = 1 << 30;
    int y0 = 1 << 30;
    int x1 = -1;
    int y1 = -1;
    size_t count = 0;
};

inline InkBox inkOf(const draw_test::Target& target, std::optional<uint32_t> only = std::nullopt)
{
    InkBox ink;
    for (const auto& [x, y] : target.painted()) {
        if (only && target.at(x, y) != *only) {
            continue;
        }
        ink.x0 = std::min(ink.x0, x);
        ink.y0 = std::min(ink.y0, y);
        ink.x1 = std::max(ink.x1, x);
        ink.y1 = std::max(ink.y1, y);
        ++ink.count;
    }
    return ink;
}

} // namespace text_test
