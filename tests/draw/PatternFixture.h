#pragma once
// Small patterns for the tests of fills, swatches and face patterns.
#include <memory>

#include "draw/pattern.h"

namespace draw_test {

// One family of continuous horizontal lines through the origin.
inline std::unique_ptr<pattern> horizontalLines(double spacing)
{
    auto p = std::make_unique<pattern>();
    const double angle = 0.0;
    const double dash = 1.0;
    const double gap = 0.0;
    const int16_t kind = pattern::kContinuous;
    const double zero = 0.0;
    p->setFamilies(1, &angle, &dash, &gap, &spacing, &kind, &zero, &zero, &zero);
    return p;
}

} // namespace draw_test
