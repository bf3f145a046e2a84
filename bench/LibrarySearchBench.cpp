// Library search over one library of growing size, against an anchor that
// answers the same question from a full-text index.
//
// BM_LibrarySearch/N/W: the library search query (names and keywords, the
//   word "4711", W = 0 anywhere inside, W = 1 as a whole word) run on a
//   library of N elements, each with a 3 KB object and three keywords; the
//   library's search index narrows the candidates.
// BM_LibraryManagerSearch/N/W: the same search as the program asks it, over
//   every open library: the database manager of a home whose referenced
//   library folder holds that library (beside the three fixed libraries,
//   empty), timed once the index loaders it starts have ended.
// BM_LibraryManagerFts5Anchor/N: the anchor's question asked of each of
//   those libraries in turn (the fixed ones given an empty anchor table).
// BM_LibrarySearchLike/N/W: the same search asking the tables alone (what a
//   read-only library without its index does).
// BM_LibrarySearchFts5Anchor/N: the same names and keywords in an SQLite
//   FTS5 table with the trigram tokenizer, asked for the substring "4711".
// BM_LibraryKeywordPath/N, BM_LibraryKeywordPathLike/N: the lookup of the
//   keyword path "group 11:own 4711:element 4711" (one element) through the
//   index and through the tables alone.
// BM_LibrarySearchGrownOneByOne/W: the search of BM_LibrarySearch/10000/W on
//   a library of the same 10000 elements stored one transaction each (the
//   index kept by its triggers alone, never merged by this program).
// BM_LibrarySearchIndexComparison/N: the comparison of the index with the
//   elements that the first search of an open library makes.
// BM_LibrarySearch/0/W: what a library without elements costs a search (three
//   of the four libraries of the manager's home are such).
// BM_LibraryReadFloor: the least any question of a library file costs: one
//   read transaction of one kept statement (the file's locks taken and let
//   go, its journal looked for, its header read).
// Goal: under 5 ms at N = 100000, within twice the anchor.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchFolders.h"
#include "library/LibraryDatabase.h"
#include "library/LibrarySearch.h"
#include "library/SQL.h"
#include "library/libraryManager.h"
#include "shell/PrefMgr.h"

namespace {

bench_support::BenchFolders gSearchFolders;

// The folder that holds the library of count elements, alone.
std::filesystem::path searchFolderOf(int64_t count)
{
    return gSearchFolders.root() / ("library-" + std::to_string(count));
}

LibraryObjectRecord benchElement(int64_t i)
{
    static const SQL::Blob data(3 * 1024, 0x5A);
    LibraryObjectRecord record;
    record.name = "element " + std::to_string(i);
    record.type = 8;
    record.lock = -1;
    record.data = data;
    record.elementVersion = 1537;
    record.keywords = {"own " + std::to_string(i), "group " + std::to_string(i % 100), "all"};
    return record;
}

LibraryDatabase& searchLibraryOf(int64_t count)
{
    static std::map<int64_t, std::unique_ptr<LibraryDatabase>> libraries;
    auto& held = libraries[count];
    if (held) {
        return *held;
    }
    std::filesystem::create_directories(searchFolderOf(count));
    const std::filesystem::path path = searchFolderOf(count) / ("search-" + std::to_string(count) + ".brolt");
    held = std::make_unique<LibraryDatabase>(path.string());
    held->getConnection()->set_synchronous_flag(0);
    LibraryDatabaseTransaction transaction(*held);
    // Stored as an import stores a catalog: the index brought up to date
    // once, at the end.
    LibrarySearchIndexPause indexing(held->getConnection());
    for (int64_t i = 0; i < count; ++i) {
        held->insertLibraryObjectRecord(benchElement(i), LibrarySymbolDataRecord{}, PlantDataRecord{});
    }
    indexing.resume();
    // The anchor's index, beside the library's own tables.
    const SQL::ConnectionPtr& connection = held->getConnection();
    SQL::Command(connection, "CREATE VIRTUAL TABLE SearchText USING fts5(body, tokenize = 'trigram');");
    SQL::Command(connection,
                 "INSERT INTO SearchText(rowid, body) SELECT l.LibraryObjectId, l.Name || ' ' || "
                 "IFNULL((SELECT group_concat(k.Keyword, ' ') FROM Keywords4LibraryObjects kl JOIN Keywords k ON "
                 "k.KeywordId = kl.KeywordId WHERE kl.LibraryObjectId = l.LibraryObjectId), '') FROM LibraryObjects l;");
    transaction.commit();
    return *held;
}

constexpr int64_t kGrownCount = 10000;

// The elements of searchLibraryOf(kGrownCount), each stored in a
// transaction of its own, as a user adds items one at a time.
LibraryDatabase& grownLibrary()
{
    static std::unique_ptr<LibraryDatabase> held;
    if (held) {
        return *held;
    }
    held = std::make_unique<LibraryDatabase>((gSearchFolders.root() / "grown.brolt").string());
    held->getConnection()->set_synchronous_flag(0);
    for (int64_t i = 0; i < kGrownCount; ++i) {
        LibraryDatabaseTransaction transaction(*held);
        held->insertLibraryObjectRecord(benchElement(i), LibrarySymbolDataRecord{}, PlantDataRecord{});
        transaction.commit();
    }
    return *held;
}

// Runs the query on the library, through its index or (useIndex false)
// through the tables alone.
void runLibraryQuery(benchmark::State& state, LibraryDatabase& database, LibraryQuery query, bool useIndex)
{
    if (!useIndex) {
        query.indexed.reset();
    } else if (!query.indexed || !database.hasSearchIndex()) {
        state.SkipWithError("the search index is not used");
        return;
    }
    size_t found = 0;
    for (auto _ : state) {
        std::vector<ElementQueryRow> rows;
        database.runElementQuery(query, rows);
        found = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = static_cast<double>(found);
}

LibrarySearchCriteria searchFor4711(bool wholeWords)
{
    LibrarySearchCriteria criteria;
    criteria.words = {"4711"};
    criteria.wholeWords = wholeWords;
    return criteria;
}

void runLibrarySearch(benchmark::State& state, bool useIndex)
{
    runLibraryQuery(state, searchLibraryOf(state.range(0)),
                    LibraryQueryBuilder(searchFor4711(state.range(1) != 0)).buildSearchQuery(), useIndex);
}

void runKeywordPath(benchmark::State& state, bool useIndex)
{
    LibrarySearchCriteria criteria;
    criteria.words = splitKeywordPath("group 11:own 4711:element 4711");
    runLibraryQuery(state, searchLibraryOf(state.range(0)), LibraryQueryBuilder(criteria).buildKeywordPathQuery(),
                    useIndex);
}

// The threads this process runs now.
size_t threadCount()
{
    std::error_code ec;
    size_t count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) {
        ++count;
    }
    return count;
}

// The manager of a home of its own, whose referenced library folder holds
// the library of count elements, once the index loaders it starts have ended.
LibraryDatabaseManager& benchManagerOf(int64_t count)
{
    searchLibraryOf(count);
    LibraryDatabaseManager::terminate();
    const std::filesystem::path home = gSearchFolders.root() / ("home-" + std::to_string(count));
    setenv("XDG_DATA_HOME", (home / "data").string().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").string().c_str(), 1);
    getPrefMgr().setText(kPrefUserSettingsFolder, (home / "settings").string() + "/");
    getPrefMgr().setText(kPrefLibraryPath, searchFolderOf(count).string() + "/");
    const size_t threadsBefore = threadCount();
    LibraryDatabaseManager& manager = LibraryDatabaseManager::getInstance();
    // The loaders read every library once on threads of their own: the
    // searches are timed after them, not beside them.
    for (int wait = 0; wait < 600 && threadCount() > threadsBefore; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return manager;
}

void BM_LibraryManagerSearch(benchmark::State& state)
{
    LibraryDatabaseManager& manager = benchManagerOf(state.range(0));
    const LibrarySearchCriteria criteria = searchFor4711(state.range(1) != 0);
    size_t found = 0;
    for (auto _ : state) {
        std::vector<ElementQueryRow> rows;
        manager.search(criteria, rows);
        found = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = static_cast<double>(found);
    state.counters["libraries"] = static_cast<double>(manager.getOpenPaths().size());
    LibraryDatabaseManager::terminate();
}

// The anchor's question asked of every library the manager holds open (each
// given the anchor's table, the fixed ones empty), one file after another.
void BM_LibraryManagerFts5Anchor(benchmark::State& state)
{
    LibraryDatabaseManager& manager = benchManagerOf(state.range(0));
    std::vector<SQL::ConnectionPtr> connections;
    for (const std::string& path : manager.getOpenPaths()) {
        const SQL::ConnectionPtr& connection = manager.getDatabase(path)->getConnection();
        SQL::Command(connection, "CREATE VIRTUAL TABLE IF NOT EXISTS SearchText USING fts5(body, tokenize = 'trigram');");
        connections.push_back(connection);
    }
    size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const SQL::ConnectionPtr& connection : connections) {
            SQL::Query rows(connection,
                            "SELECT l.LibraryObjectId, l.Name FROM SearchText s JOIN LibraryObjects l ON "
                            "l.LibraryObjectId = s.rowid WHERE SearchText MATCH ?;",
                            {SQL::Value(std::string("\"4711\""))});
            for (; rows.has_row(); rows.next_row()) {
                ++found;
            }
        }
    }
    state.counters["rows"] = static_cast<double>(found);
    state.counters["libraries"] = static_cast<double>(connections.size());
    LibraryDatabaseManager::terminate();
}

void BM_LibrarySearchGrownOneByOne(benchmark::State& state)
{
    runLibraryQuery(state, grownLibrary(), LibraryQueryBuilder(searchFor4711(state.range(0) != 0)).buildSearchQuery(),
                    true);
}

void BM_LibrarySearchIndexComparison(benchmark::State& state)
{
    const SQL::ConnectionPtr& connection = searchLibraryOf(state.range(0)).getConnection();
    bool matching = false;
    for (auto _ : state) {
        matching = searchIndexHoldsEveryElement(connection);
    }
    if (!matching) {
        state.SkipWithError("the index does not hold the elements");
    }
}

void BM_LibraryReadFloor(benchmark::State& state)
{
    const SQL::ConnectionPtr& connection = searchLibraryOf(0).getConnection();
    int64_t version = 0;
    for (auto _ : state) {
        SQL::Query schema(connection, "PRAGMA schema_version;", {}, SQL::Query::Kept{});
        version = schema.get_int64(0);
    }
    benchmark::DoNotOptimize(version);
}

void BM_LibraryKeywordPath(benchmark::State& state)
{
    runKeywordPath(state, true);
}

void BM_LibraryKeywordPathLike(benchmark::State& state)
{
    runKeywordPath(state, false);
}

void BM_LibrarySearch(benchmark::State& state)
{
    runLibrarySearch(state, true);
}

void BM_LibrarySearchLike(benchmark::State& state)
{
    runLibrarySearch(state, false);
}

void BM_LibrarySearchFts5Anchor(benchmark::State& state)
{
    LibraryDatabase& database = searchLibraryOf(state.range(0));
    const SQL::ConnectionPtr& connection = database.getConnection();
    size_t found = 0;
    for (auto _ : state) {
        SQL::Query rows(connection,
                        "SELECT l.LibraryObjectId, l.Name FROM SearchText s JOIN LibraryObjects l ON "
                        "l.LibraryObjectId = s.rowid WHERE SearchText MATCH ?;",
                        {SQL::Value(std::string("\"4711\""))});
        found = 0;
        for (; rows.has_row(); rows.next_row()) {
            ++found;
        }
    }
    state.counters["rows"] = static_cast<double>(found);
}

} // namespace

BENCHMARK(BM_LibrarySearch)->ArgsProduct({{0, 1000, 10000, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryManagerSearch)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryManagerFts5Anchor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibrarySearchLike)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibrarySearchFts5Anchor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryKeywordPath)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryKeywordPathLike)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibrarySearchGrownOneByOne)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryReadFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibrarySearchIndexComparison)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
