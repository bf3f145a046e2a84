// Reading a file value by value, as object readers do (4- and 8-byte values).
//
// BM_FileStreamReadValues/N: a file stream reading N KiB as alternating int32
//   and double values through its 32 KiB buffer, with a progress dialog set
//   (the report is skipped for small reads and limited to one per 100 ms).
// BM_StdioReadValues/N: the anchor: the same values with fread on a C stream
//   with its default buffer, and nothing else.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "dialogs/ElapsedTimeProgressDlg.h"
#include "document/fileIOStream.h"

namespace {

std::string dataFile(int64_t kibibytes)
{
    const auto path = std::filesystem::temp_directory_path() /
                      ("olvaro-bench-stream-" + std::to_string(kibibytes) + ".bin");
    if (!std::filesystem::exists(path) ||
        std::filesystem::file_size(path) != static_cast<uintmax_t>(kibibytes) * 1024) {
        std::vector<char> bytes(static_cast<size_t>(kibibytes) * 1024);
        for (size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(i * 31);
        }
        FILE* file = std::fopen(path.string().c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path.string();
}

void BM_FileStreamReadValues(benchmark::State& state)
{
    const std::string path = dataFile(state.range(0));
    const int64_t pairs = state.range(0) * 1024 / 12;
    ElapsedTimeProgressDlg progress(nullptr, -1, 0, 100, 3000);
    for (auto _ : state) {
        fileIOStream in(path, kVersionNewest, baseIOStream::kAccessRead, false);
        in.setProgress(&progress);
        int64_t sum = 0;
        double total = 0.0;
        for (int64_t i = 0; i < pairs; ++i) {
            sum += in.readInt32();
            total += in.readDouble();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * pairs * 12);
}

void BM_StdioReadValues(benchmark::State& state)
{
    const std::string path = dataFile(state.range(0));
    const int64_t pairs = state.range(0) * 1024 / 12;
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "rb");
        int64_t sum = 0;
        double total = 0.0;
        for (int64_t i = 0; i < pairs; ++i) {
            int32_t value = 0;
            double real = 0.0;
            if (std::fread(&value, 4, 1, file) != 1 || std::fread(&real, 8, 1, file) != 1) {
                break;
            }
            sum += value;
            total += real;
        }
        std::fclose(file);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * pairs * 12);
}

} // namespace

BENCHMARK(BM_FileStreamReadValues)->Arg(256)->Arg(4096);
BENCHMARK(BM_StdioReadValues)->Arg(256)->Arg(4096);

BENCHMARK_MAIN();
