// The CAD overlay's transparency from its renderings on white and on black,
// over 10^4 to 10^6 pixels.
//
// BM_AlphaSerialLoop/N: the anchor: the same per-pixel step in one plain
// loop on one thread.
// BM_AlphaFromWhiteAndBlack/N: the overlay's own function (an OpenMP loop).
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "view3d/ScreenOverlay.h"

namespace {

// Renderings of a picture a third covered, a third half covered and a third
// untouched.
struct Renderings {
    std::vector<uint8_t> onWhite;
    std::vector<uint8_t> onBlack;
    std::vector<uint8_t> out;

    explicit Renderings(int64_t pixels)
        : onWhite(static_cast<size_t>(pixels) * 4, 255), onBlack(static_cast<size_t>(pixels) * 4, 0),
          out(static_cast<size_t>(pixels) * 4, 0)
    {
        for (int64_t i = 0; i < pixels; ++i) {
            for (int64_t k = 0; k < 3; ++k) {
                const auto c = static_cast<uint8_t>((i * 7 + k * 31) & 0xFF);
                if (i % 3 == 0) {
                    onWhite[static_cast<size_t>(4 * i + k)] = c;
                    onBlack[static_cast<size_t>(4 * i + k)] = c;
                } else if (i % 3 == 1) {
                    onWhite[static_cast<size_t>(4 * i + k)] = static_cast<uint8_t>(c / 2 + 128);
                    onBlack[static_cast<size_t>(4 * i + k)] = static_cast<uint8_t>(c / 2);
                }
            }
        }
    }
};

void serialAlpha(const uint8_t* onWhite, const uint8_t* onBlack, uint8_t* out, int64_t pixels)
{
    for (int64_t i = 0; i < pixels; ++i) {
        alphaFromWhiteAndBlackPixel(onWhite + 4 * i, onBlack + 4 * i, out + 4 * i);
    }
}

void BM_AlphaSerialLoop(benchmark::State& state)
{
    Renderings r(state.range(0));
    for (auto _ : state) {
        serialAlpha(r.onWhite.data(), r.onBlack.data(), r.out.data(), state.range(0));
        benchmark::DoNotOptimize(r.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AlphaFromWhiteAndBlack(benchmark::State& state)
{
    Renderings r(state.range(0));
    for (auto _ : state) {
        alphaFromWhiteAndBlack(r.onWhite.data(), r.onBlack.data(), r.out.data(), state.range(0));
        benchmark::DoNotOptimize(r.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_AlphaSerialLoop)->RangeMultiplier(10)->Range(10000, 1000000);
BENCHMARK(BM_AlphaFromWhiteAndBlack)->RangeMultiplier(10)->Range(10000, 1000000);
BENCHMARK_MAIN();
