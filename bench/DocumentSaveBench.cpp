// Saving a plan and taking an undo snapshot of it, against writing the same
// bytes once.
//
// BM_SaveDocument/N: a plan of N CAD lines saved through the safe write (a
//   new file beside the target, forced to disk, renamed over it).
// BM_TakeSnapshot/N: the undo snapshot of the same plan after a change (the
//   same writer into the private snapshot folder, not forced to disk).
// BM_FwriteFsync/N: the anchor: the bytes of that plan written with one
//   fwrite and forced to disk with fsync, nothing else.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"

namespace {

std::unique_ptr<Document> planOfLines(int64_t count)
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    for (int64_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(i % 1000);
        const double y = static_cast<double>(i / 1000);
        document->getFloorPlan(1)->addObject(new Line(pvector(Location2(x, y), Location2(x + 10, y + 5))));
    }
    return document;
}

std::string benchPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

void BM_SaveDocument(benchmark::State& state)
{
    const std::unique_ptr<Document> document = planOfLines(state.range(0));
    const std::string path = benchPath("olvaro-bench-save.plan");
    for (auto _ : state) {
        benchmark::DoNotOptimize(document->saveToFile(path, true));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}

void BM_TakeSnapshot(benchmark::State& state)
{
    const std::unique_ptr<Document> document = planOfLines(state.range(0));
    for (auto _ : state) {
        document->noteChange();
        document->takeUndoSnapshot(false);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FwriteFsync(benchmark::State& state)
{
    const std::unique_ptr<Document> document = planOfLines(state.range(0));
    memoryBufferIOStream memory(kVersionNewest, baseIOStream::kAccessReadWrite, 0);
    document->write(memory);
    const std::vector<uint8_t>& bytes = memory.bytes();
    const std::string path = benchPath("olvaro-bench-fwrite.plan");
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fflush(file);
        ::fsync(fileno(file));
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(BM_SaveDocument)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakeSnapshot)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FwriteFsync)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
