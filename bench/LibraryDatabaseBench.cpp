// Library database operations on libraries of growing size: the time of one
// call should not grow with the library.
//
// BM_DeleteLibraryObject/N: deleting one element (with its three keyword
//   links, its style link and the purge of what only it used) from a library
//   of N elements; the element is put back untimed after each call.
// BM_GetElementKeywords/N: the keywords of one element of a library of N
//   elements.
// Goal: the time per call at N = 100000 within twice that at N = 1000.
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchFolders.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "materials/matDesc.h"

namespace {

bench_support::BenchFolders gFolders;

std::unique_ptr<LibraryDatabase> libraryOf(int64_t count)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("olvaro-bench-library-" + std::to_string(count) + ".brolt");
    std::filesystem::remove(path);
    auto database = std::make_unique<LibraryDatabase>(path.string());
    LibraryDatabaseTransaction transaction(*database);
    for (int64_t i = 0; i < count; ++i) {
        auto material = std::make_shared<matDesc>();
        material->setKeywords({"own " + std::to_string(i), "group " + std::to_string(i % 100), "all"});
        material->setStyleIds({static_cast<int32_t>(10000 + i % 10)});
        libObjectElement element(material, true);
        element.setName("material " + std::to_string(i));
        database->storeLibraryObject(element);
    }
    transaction.commit();
    return database;
}

void BM_DeleteLibraryObject(benchmark::State& state)
{
    auto database = libraryOf(state.range(0));
    int64_t id = database->getElementIds().at(static_cast<size_t>(state.range(0) / 2));
    for (auto _ : state) {
        state.PauseTiming();
        const LibraryObjectRecord record = database->loadLibraryObjectRecord(id);
        state.ResumeTiming();
        database->deleteLibraryObject(id);
        state.PauseTiming();
        id = database->insertLibraryObjectRecord(record, LibrarySymbolDataRecord{}, PlantDataRecord{});
        state.ResumeTiming();
    }
}

void BM_GetElementKeywords(benchmark::State& state)
{
    auto database = libraryOf(state.range(0));
    const int64_t id = database->getElementIds().at(static_cast<size_t>(state.range(0) / 2));
    for (auto _ : state) {
        benchmark::DoNotOptimize(database->getElementKeywords(id));
    }
}

} // namespace

BENCHMARK(BM_DeleteLibraryObject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetElementKeywords)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
