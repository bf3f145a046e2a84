// Rebuilding a door schedule of N doors (ten widths, a thousand doors a
// wall): BM_ScheduleRebuild/N gathers the doors, groups them into rows by
// their cell texts, numbers the rows, writes the numbers back and makes the
// table text.
//
// BM_SqliteGroupBy/N, its anchor: an in-memory SQLite database holding the
// same key texts, one row a door, counted with GROUP BY in key order. The
// goal is the rebuild within three times the anchor. Before timing, both
// are checked to give the same rows with the same counts.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "text/schedule.h"
#include "wall/Wall.h"

namespace {

constexpr int kDoorsPerWall = 1000;
constexpr int kWidths = 10;

// A door whose width column shows its width.
class WidthDoor : public door {
public:
    using door::door;
    std::string getScheduleColumnText(const schedule& table, int32_t column) const override
    {
        if (table.getColumnCode(column) == 15) {
            return std::to_string(int(getWidth())) + "\"";
        }
        return door::getScheduleColumnText(table, column);
    }
};

struct DoorPlan {
    explicit DoorPlan(int doors)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        plan* floor = document.getFloorPlan(1);
        Wall* wall = nullptr;
        for (int i = 0; i < doors; ++i) {
            if (i % kDoorsPerWall == 0) {
                const double y = 200.0 * (i / kDoorsPerWall);
                wall = new Wall();
                wall->initFromLine(pvector(Location2(0, y), Location2(kDoorsPerWall * 60.0, y)), {}, {}, 6.0, floor,
                                   8);
                wall->initForPlan(floor, floor);
                bool listed = false;
                for (int32_t w = 0; w < floor->getWalls().size(); ++w) {
                    listed = listed || floor->getWalls().getAt(w) == wall;
                }
                if (!listed) {
                    floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
                }
            }
            auto* made = new WidthDoor(&document);
            made->setDoorKind(door::kKindHinged);
            made->setWidth(24.0 + 2.0 * (i % kWidths));
            made->setPositionAlong(30.0 + 60.0 * (i % kDoorsPerWall));
            wall->addOpening(made, 0, false);
            doorList.push_back(made);
        }
        table = new schedule(schedule::kScheduleDoor, &document);
        table->setDefaultObject(false);
        table->setFloor(-1);
        table->setColumnCodes({0, 1, 15, 9});
        floor->getPicture().addObject(table, -1, 0);
    }
    // The row keys as the schedule makes them, one a door.
    std::vector<std::string> keys() const
    {
        std::vector<std::string> out;
        for (const door* d : doorList) {
            std::string key;
            for (int32_t c = 0; c < table->numColumns(); ++c) {
                key += (c > 0 ? "\t" : "") + d->getScheduleColumnText(*table, c);
            }
            out.push_back(key);
        }
        return out;
    }

    UnitSystemGuard imperial{false};
    Document document;
    std::vector<door*> doorList;
    schedule* table = nullptr;
};

// The rows of the table text after its header: count by row, in order.
std::vector<int> tableCounts(const schedule& table)
{
    std::vector<int> counts;
    const std::string& text = table.getText();
    size_t start = text.find("\r\n");
    while (start != std::string::npos) {
        start += 2;
        const size_t tab = text.find('\t', start);
        if (tab == std::string::npos) {
            break;
        }
        counts.push_back(std::stoi(text.substr(tab + 1)));
        start = text.find("\r\n", start);
    }
    return counts;
}

struct Database {
    explicit Database(const std::vector<std::string>& keys)
    {
        sqlite3_open(":memory:", &db);
        sqlite3_exec(db, "CREATE TABLE rows(k TEXT)", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO rows VALUES(?)", -1, &insert, nullptr);
        for (const std::string& key : keys) {
            sqlite3_bind_text(insert, 1, key.c_str(), int(key.size()), SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "SELECT k, COUNT(*) FROM rows GROUP BY k ORDER BY k", -1, &query, nullptr);
    }
    ~Database()
    {
        sqlite3_finalize(query);
        sqlite3_close(db);
    }
    std::map<std::string, int> groups()
    {
        std::map<std::string, int> out;
        while (sqlite3_step(query) == SQLITE_ROW) {
            out[reinterpret_cast<const char*>(sqlite3_column_text(query, 0))] = sqlite3_column_int(query, 1);
        }
        sqlite3_reset(query);
        return out;
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
};

void BM_ScheduleRebuild(benchmark::State& state)
{
    DoorPlan doors(int(state.range(0)));
    Database database(doors.keys());
    doors.table->rebuild(&doors.document, false, false);
    std::vector<int> expected;
    for (const auto& [key, count] : database.groups()) {
        expected.push_back(count);
    }
    if (tableCounts(*doors.table) != expected) {
        state.SkipWithError("the schedule's rows differ from the database's groups");
        return;
    }
    for (auto _ : state) {
        doors.table->setTextCurrent(false);
        doors.table->rebuild(&doors.document, false, false);
        benchmark::DoNotOptimize(doors.table->getText().data());
    }
}

void BM_SqliteGroupBy(benchmark::State& state)
{
    DoorPlan doors(int(state.range(0)));
    Database database(doors.keys());
    if (database.groups().size() != size_t(kWidths)) {
        state.SkipWithError("the database does not group the doors by width");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(database.groups());
    }
}

} // namespace

BENCHMARK(BM_ScheduleRebuild)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteGroupBy)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
