// Opening and saving a plan and taking an undo snapshot of it, each paired in
// the same iterations with moving the same bytes once, as fast as the system
// allows.
//
// BM_OpenDocument/N: a plan of N CAD lines opened from its file as File >
//   Open does (progress dialog included), paired with its floor: one fread of
//   the whole file into memory.
// BM_SaveDocument/N: the plan saved through the safe write (a new file beside
//   the target, forced to disk, renamed over it), paired with its floor: the
//   file's bytes written with one fwrite and forced to disk with fsync.
// BM_TakeSnapshot/N: the undo snapshot of the same plan after a change (the
//   same writer into the private snapshot folder, not forced to disk), paired
//   with its floor: one fwrite of the snapshot's bytes into a new file.
// Each reports its own time; the counters give the floor's time per
// iteration (floor_ms) and the time against the floor over all iterations
// (x_floor). Every iteration runs the floor, then the program's work.
// BM_FwriteFsync/N: the save's floor on its own.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"

namespace {

using Clock = std::chrono::steady_clock;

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

// A folder of this process's own under the temporary folder, made once:
// runs side by side never share a file.
const std::filesystem::path& benchFolder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "olvaro-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no private folder for the benchmark's files");
        }
        return std::filesystem::path(pattern);
    }();
    return folder;
}

std::string benchPath(const char* name)
{
    return (benchFolder() / name).string();
}

std::vector<uint8_t> bytesOf(Document& document, bool undo)
{
    memoryBufferIOStream memory(kVersionNewest, baseIOStream::kAccessReadWrite, 0);
    document.setWritingUndo(undo);
    document.write(memory);
    document.setWritingUndo(false);
    return memory.bytes();
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times of the program's work and of its floor over the iterations.
struct Paired {
    double work = 0.0;
    double floor = 0.0;

    void report(benchmark::State& state, size_t bytes) const
    {
        const double iterations = static_cast<double>(state.iterations());
        state.counters["floor_ms"] = floor / iterations * 1e3;
        state.counters["x_floor"] = floor > 0.0 ? work / floor : 0.0;
        state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
    }
};

void writeAndSync(const std::string& path, const std::vector<uint8_t>& bytes, bool sync)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fflush(file);
    if (sync) {
        ::fsync(fileno(file));
    }
    std::fclose(file);
}

void BM_OpenDocument(benchmark::State& state)
{
    const std::string path = benchPath("olvaro-bench-open.plan");
    {
        const std::unique_ptr<Document> document = planOfLines(state.range(0));
        document->saveToFile(path, false);
    }
    const size_t size = std::filesystem::file_size(path);
    std::vector<uint8_t> buffer(size);
    Paired paired;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        FILE* file = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
        std::fclose(file);
        paired.floor += secondsSince(start);

        auto document = std::make_unique<Document>();
        start = Clock::now();
        benchmark::DoNotOptimize(document->open(path, false));
        const double seconds = secondsSince(start);
        paired.work += seconds;
        state.SetIterationTime(seconds);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    paired.report(state, size);
    std::filesystem::remove(path);
}

void BM_SaveDocument(benchmark::State& state)
{
    const std::unique_ptr<Document> document = planOfLines(state.range(0));
    const std::vector<uint8_t> bytes = bytesOf(*document, false);
    const std::string path = benchPath("olvaro-bench-save.plan");
    const std::string floorPath = benchPath("olvaro-bench-save-floor.plan");
    Paired paired;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        writeAndSync(floorPath, bytes, true);
        paired.floor += secondsSince(start);

        start = Clock::now();
        benchmark::DoNotOptimize(document->saveToFile(path, true));
        const double seconds = secondsSince(start);
        paired.work += seconds;
        state.SetIterationTime(seconds);
    }
    paired.report(state, bytes.size());
    std::filesystem::remove(path);
    std::filesystem::remove(floorPath);
}

void BM_TakeSnapshot(benchmark::State& state)
{
    const std::unique_ptr<Document> document = planOfLines(state.range(0));
    const std::vector<uint8_t> bytes = bytesOf(*document, true);
    const std::string floorPath = benchPath("olvaro-bench-snapshot-floor.bin");
    Paired paired;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        std::filesystem::remove(floorPath);
        writeAndSync(floorPath, bytes, false);
        paired.floor += secondsSince(start);

        start = Clock::now();
        document->noteChange();
        document->takeUndoSnapshot(false);
        const double seconds = secondsSince(start);
        paired.work += seconds;
        state.SetIterationTime(seconds);
    }
    paired.report(state, bytes.size());
    std::filesystem::remove(floorPath);
}

void BM_FwriteFsync(benchmark::State& state)
{
    const std::unique_ptr<Document> document = planOfLines(state.range(0));
    const std::vector<uint8_t> bytes = bytesOf(*document, false);
    const std::string path = benchPath("olvaro-bench-fwrite.plan");
    for (auto _ : state) {
        writeAndSync(path, bytes, true);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    std::filesystem::remove(path);
}

void planSizes(benchmark::internal::Benchmark* bench)
{
    bench->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_OpenDocument)->Apply(planSizes)->UseManualTime();
BENCHMARK(BM_SaveDocument)->Apply(planSizes)->UseManualTime();
BENCHMARK(BM_TakeSnapshot)->Apply(planSizes)->UseManualTime();
BENCHMARK(BM_FwriteFsync)->Apply(planSizes);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(benchFolder(), ignored);
    return 0;
}
