// Adding rows to a materials list and exporting it as text.
//
// BM_AddRecord/N/mask: matList::addRecord of N rows into one category, half
//   of them equal to an earlier row so that they merge; mask 7 compares entry,
//   description and size (a components list), 3896 the ordering details (a
//   report list).
// BM_VectorAppend/N: the anchor, appending the same N rows to a vector.
// BM_WriteText/N: matList::exportText of a list of N rows.
// BM_WriteBytes/N: the anchor, appending the same number of bytes to a string
//   in lines of the same length.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "materials/matList.h"
#include "materials/matRecord.h"
#include "shell/AppPaths.h"

namespace {

constexpr int32_t kCategory = 6;

std::vector<matRecord> sampleRows(int64_t count)
{
    std::vector<matRecord> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int64_t n = 0; n < count; ++n) {
        // Every second row repeats one of the first half.
        const int64_t key = n % 2 == 0 ? n / 2 : (n / 2) % std::max<int64_t>(count / 4, 1);
        matRecord row;
        row.setItemNumber(static_cast<int32_t>(key % 200));
        row.setDescription("Stud " + std::to_string(key));
        row.setSizeText("2x4 ^" + std::to_string(key % 16) + "ft");
        row.setSupplier("Yard");
        row.setPrice(705);
        rows.push_back(row);
    }
    return rows;
}

void BM_AddRecord(benchmark::State& state)
{
    const std::vector<matRecord> rows = sampleRows(state.range(0));
    const bool details = state.range(1) == matRecord::kMergeDetails;
    for (auto _ : state) {
        matList list;
        list.setMergeDetails(details);
        for (const matRecord& row : rows) {
            int32_t ioCount = 0;
            list.addRecord(row, kCategory, ioCount, 3, false, false, false);
        }
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_VectorAppend(benchmark::State& state)
{
    const std::vector<matRecord> rows = sampleRows(state.range(0));
    for (auto _ : state) {
        std::vector<matRecord> copy;
        for (const matRecord& row : rows) {
            copy.push_back(row);
        }
        benchmark::DoNotOptimize(copy.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

matList& exportList(int64_t count)
{
    static matList list(matColumnSet::reportDefaults(), nullptr, false);
    static int64_t filled = -1;
    if (filled != count) {
        list.clearRows();
        for (const matRecord& row : sampleRows(count)) {
            matRecord counted = row;
            counted.setCount(3);
            list.rows(kCategory).push_back(counted);
        }
        filled = count;
    }
    return list;
}

void BM_WriteText(benchmark::State& state)
{
    // The unit texts come from the program's data file.
    setProgramFolder(locateProgramDataFolder());
    const matList& list = exportList(state.range(0));
    const matExportOptions options;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.exportText(options));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WriteBytes(benchmark::State& state)
{
    const std::string text = exportList(state.range(0)).exportText(matExportOptions());
    const size_t lineLength = text.size() / static_cast<size_t>(state.range(0) + 1);
    const std::string line(lineLength, 'x');
    for (auto _ : state) {
        std::string out;
        for (int64_t n = 0; n <= state.range(0); ++n) {
            out += line;
        }
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_AddRecord)
    ->Args({1000, 7})
    ->Args({10000, 7})
    ->Args({100000, 7})
    ->Args({1000, 3896})
    ->Args({10000, 3896})
    ->Args({100000, 3896})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorAppend)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_WriteText)->Arg(100000);
BENCHMARK(BM_WriteBytes)->Arg(100000);
BENCHMARK_MAIN();
