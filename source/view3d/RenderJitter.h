#pragma once
// The sub-pixel offsets of accumulated frames: sample tables of 2, 3, 4, 8,
// 15, 24 and 66 offsets (pixels, within half a pixel), one table chosen by
// the number of passes.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

struct JitterTable {
    const std::array<float, 2>* entries = nullptr;
    int32_t size = 0;
};

// The table for n passes: 66 from 66 passes on, 15 from 15, 8 from 8, 4 from
// 4, 3 for 3, else 2 (the 24-offset table is never chosen).
JitterTable chooseJitterTable(int32_t passes);
// The passes drawn for a count: at most as many as the chosen table holds,
// none for a count below 1.
int32_t accumulationPassCount(int32_t passes);

// The accumulation-buffer operations the accumulated frames make (OpenGL's
// glAccum unless replaced, as tests do); answers the call replaced. An empty
// call puts OpenGL's back.
using AccumulationCall = std::function<void(uint32_t operation, float value)>;
AccumulationCall setAccumulationCall(AccumulationCall call);
void callAccumulation(uint32_t operation, float value);

// "Smoothing... " p "% complete", for pass i of n: p = round(100 / n x i).
std::string smoothingProgressText(int32_t percent);
int32_t smoothingPercent(int32_t pass, int32_t passes);
