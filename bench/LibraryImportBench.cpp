// Importing a library into another one, against an anchor that copies the
// same rows with SQL alone.
//
// BM_LibraryImport/N: a library of N elements (a 1 KB object and three
//   keywords each, every element filed at the top of view 1) merged into a
//   new empty library, as the import merges a user library into the import
//   library: each element copied with its keywords under a new id, the view
//   given the new ids and appended to the destination's view, in one
//   transaction.
// BM_LibraryImportInsertSelectAnchor/N: the same element and keyword rows
//   copied between the two files attached to one connection with
//   INSERT ... SELECT, in one transaction.
// Goal: linear; the time per element at N = 100000 within twice that at
//   N = 1000.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchFolders.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryImport.h"
#include "library/LibraryView.h"
#include "library/SQL.h"
#include "shell/AppPaths.h"

namespace {

bench_support::BenchFolders gImportFolders;

LibraryDatabase& sourceLibraryOf(int64_t count)
{
    static std::map<int64_t, std::unique_ptr<LibraryDatabase>> libraries;
    auto& held = libraries[count];
    if (held) {
        return *held;
    }
    // The view is written against the program's schema files.
    setProgramFolder(locateProgramDataFolder());
    const std::filesystem::path path = gImportFolders.root() / ("source-" + std::to_string(count) + ".brolt");
    held = std::make_unique<LibraryDatabase>(path.string());
    held->getConnection()->set_synchronous_flag(0);
    std::unique_ptr<LibraryView> view = held->loadLibraryView(1);
    {
        LibraryDatabaseTransaction transaction(*held);
        const SQL::Blob data(1024, 0x5A);
        for (int64_t i = 0; i < count; ++i) {
            LibraryObjectRecord record;
            record.name = "element " + std::to_string(i);
            record.type = 8;
            record.lock = -1;
            record.data = data;
            record.elementVersion = 1537;
            record.keywords = {"own " + std::to_string(i), "group " + std::to_string(i % 100), "all"};
            view->addItem(held->insertLibraryObjectRecord(record, LibrarySymbolDataRecord{}, PlantDataRecord{}), {});
        }
        transaction.commit();
    }
    held->storeLibraryView(1, std::move(view));
    return *held;
}

std::unique_ptr<LibraryDatabase> freshDestination(const std::string& name)
{
    const std::filesystem::path path = gImportFolders.root() / name;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    auto destination = std::make_unique<LibraryDatabase>(path.string());
    destination->getConnection()->set_synchronous_flag(0);
    return destination;
}

void BM_LibraryImport(benchmark::State& state)
{
    LibraryDatabase& source = sourceLibraryOf(state.range(0));
    int64_t copied = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<LibraryDatabase> destination = freshDestination("import.brolt");
        LibraryImporter importer;
        state.ResumeTiming();
        if (!importer.mergeDatabase(source, *destination)) {
            state.SkipWithError("the merge failed");
            return;
        }
        state.PauseTiming();
        copied = destination->getElementCount();
        destination.reset();
        state.ResumeTiming();
    }
    state.counters["elements"] = static_cast<double>(copied);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LibraryImportInsertSelectAnchor(benchmark::State& state)
{
    LibraryDatabase& source = sourceLibraryOf(state.range(0));
    int64_t copied = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<LibraryDatabase> destination = freshDestination("anchor.brolt");
        const SQL::ConnectionPtr& connection = destination->getConnection();
        SQL::Command(connection, "ATTACH DATABASE ? AS source;", {SQL::Value(source.getPath())});
        state.ResumeTiming();
        {
            SQL::Transaction transaction(connection);
            SQL::Command(connection, "INSERT INTO main.LibraryObjects SELECT * FROM source.LibraryObjects;");
            SQL::Command(connection, "INSERT INTO main.Keywords SELECT * FROM source.Keywords;");
            SQL::Command(connection,
                         "INSERT INTO main.Keywords4LibraryObjects SELECT * FROM source.Keywords4LibraryObjects;");
            transaction.commit();
        }
        state.PauseTiming();
        copied = destination->getElementCount();
        SQL::Command(connection, "DETACH DATABASE source;");
        destination.reset();
        state.ResumeTiming();
    }
    state.counters["elements"] = static_cast<double>(copied);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_LibraryImport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryImportInsertSelectAnchor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
