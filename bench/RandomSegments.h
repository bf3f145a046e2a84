#pragma once
// The lines of a plan window for the line benchmarks: mostly short, a few
// across the window, from a fixed seed.
#include <random>
#include <vector>

#include "foundation/Location2.h"

namespace bench_lines {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

struct Segment {
    Location2 from;
    Location2 to;
};

inline const std::vector<Segment>& segments(size_t count)
{
    static std::vector<Segment> all;
    if (all.size() < count) {
        std::mt19937 random(20261217);
        std::uniform_real_distribution<double> x(0.0, kWidth);
        std::uniform_real_distribution<double> y(0.0, kHeight);
        std::uniform_real_distribution<double> step(-60.0, 60.0);
        std::uniform_int_distribution<int> longOne(0, 19);
        all.clear();
        for (size_t i = 0; i < count; ++i) {
            const Location2 a(x(random), y(random));
            const Location2 b = longOne(random) == 0 ? Location2(x(random), y(random))
                                                     : Location2(a.x + step(random), a.y + step(random));
            all.push_back({a, b});
        }
    }
    return all;
}

} // namespace bench_lines
