// Blocking rows across a floor of 10^2 to 10^4 joists, each beside a
// Boost.Geometry R-tree of the same joist segments queried with the rows'
// segments, its hits sorted along the row. Short rows: a line of rows at
// mid-span, each across eight bays, every row's entries found again, the
// rows walking every member of the plan or taking their candidates from an
// index of the members (built afresh each time, as after an edit), the tree
// built each time too. One long row: a row across every joist, the tree
// built once.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/frameBox.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using RowBenchPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using RowBenchSegment = bg::model::segment<RowBenchPoint>;
using RowBenchValue = std::pair<RowBenchSegment, int32_t>;

constexpr double kRowSpacing = 16.0;
constexpr double kRowJoistLength = 192.0;
// Eight bays of 16 make a full row 128 long.
constexpr int64_t kBaysPerRow = 8;

// Joist n is at 16n + 8, so subtracting 8 gives 16n, the middle of the bay before it; rowAxes
// relies on this.
double rowJoistX(int64_t n)
{
    return 8.0 + static_cast<double>(n) * kRowSpacing;
}

std::vector<RowBenchValue> joistSegments(int64_t count)
{
    std::vector<RowBenchValue> joists;
    for (int64_t n = 0; n < count; ++n) {
        joists.emplace_back(
            RowBenchSegment(RowBenchPoint(rowJoistX(n), 0.0), RowBenchPoint(rowJoistX(n), kRowJoistLength)),
            int32_t(n));
    }
    return joists;
}

// The tree's hits in order along a row in x, ties by the joist's number.
void sortAlongRow(std::vector<RowBenchValue>& found)
{
    // Comparing only the first point's x is enough because every joist is vertical: both its ends
    // share the x at which a row crosses it.
    std::sort(found.begin(), found.end(), [](const RowBenchValue& a, const RowBenchValue& b) {
        return bg::get<0, 0>(a.first) < bg::get<0, 0>(b.first) ||
               (bg::get<0, 0>(a.first) == bg::get<0, 0>(b.first) && a.second < b.second);
    });
}

// One helper for joists and rows, so both get the same width, depth, heights and kind. T needs a
// default constructor and these setters, and must be accepted by the picture's addObject.
template <class T>
T* addFloorMember(plan& where, const Location2& a, const Location2& b)
{
    auto* member = new T();
    member->setAxis(pvector(a, b));
    member->setWidth(1.5);
    member->setDepth(9.25);
    member->setEndHeights(96.0, 96.0);
    member->setKind(frameBox::Kind::isFloor, true);
    where.getPicture().addObject(member, where.getPicture().getObjectList().size(), 1);
    return member;
}

// The row segments of a floor of the given joists: row k from the middle of
// bay 8k to the middle of bay 8k + 8.
std::vector<pvector> rowAxes(int64_t joists)
{
    std::vector<pvector> axes;
    // Needs at least two joists to give any row. For 100 joists first runs 0, 8, ... 96, which
    // makes 13 rows.
    for (int64_t first = 0; first + 1 < joists; first += kBaysPerRow) {
        // The last row is cut short at the last joist: with 100 joists it runs from x = 1536 to
        // 1584 and crosses joists 96, 97 and 98. Joist 99, at 1592, is crossed by no row.
        const int64_t last = std::min(first + kBaysPerRow, joists - 1);
        axes.emplace_back(Location2(rowJoistX(first) - 8.0, kRowJoistLength / 2.0),
                          Location2(rowJoistX(last) - 8.0, kRowJoistLength / 2.0));
    }
    return axes;
}

// A floor with its joists and short rows. rows[k] was made from axes[k], and the benchmarks use
// that pairing to set each row's axis again. The row pointers refer to members handed to the
// floor's picture, so they are used only while this struct lives.
struct RowFloor {
    explicit RowFloor(int64_t joists) : axes(rowAxes(joists))
    {
        for (int64_t n = 0; n < joists; ++n) {
            addFloorMember<frameBox>(floor, {rowJoistX(n), 0.0}, {rowJoistX(n), kRowJoistLength});
        }
        // The rows go in after all the joists, so the joists fill the front of the picture's list.
        for (const pvector& axis : axes) {
            rows.push_back(addFloorMember<frameBlocking>(floor, axis.getStart(), axis.getEndPoint(ENDV)));
        }
    }
    // Sums what the last rebuild left in each row; called after the timed loop, so the counting is
    // not measured.
    double entryCount() const
    {
        size_t count = 0;
        for (const frameBlocking* row : rows) {
            count += row->getEntries().size();
        }
        return static_cast<double>(count);
    }
    // Member order matters: the guard is constructed before the plan and destroyed after it.
    UnitSystemGuard units{false};
    plan floor{nullptr};
    std::vector<pvector> axes;
    std::vector<frameBlocking*> rows;
};

void BM_RowsWalkingEveryMember(benchmark::State& state)
{
    RowFloor floor(state.range(0));
    for (auto _ : state) {
        // Each row is set and rebuilt in turn without an index, so the cost of finding candidates
        // is paid again for every row.
        for (size_t k = 0; k < floor.rows.size(); ++k) {
            floor.rows[k]->setAxis(floor.axes[k]);
            floor.rows[k]->rebuildEntries();
        }
        // back() needs at least one row; the smallest size run, 100 joists, gives 13.
        benchmark::DoNotOptimize(floor.rows.back()->getEntries().data());
    }
    state.counters["entries"] = floor.entryCount();
}

void BM_RowsFromTheMemberIndex(benchmark::State& state)
{
    RowFloor floor(state.range(0));
    for (auto _ : state) {
        // All axes are set before the index is built, so no row is given an axis between the
        // building of the index and its last use.
        for (size_t k = 0; k < floor.rows.size(); ++k) {
            floor.rows[k]->setAxis(floor.axes[k]);
        }
        // Made inside the loop, so its construction is part of the measured time and is shared by
        // all the rows of one pass.
        FramingMemberIndex index(floor.floor.getPicture());
        for (frameBlocking* row : floor.rows) {
            row->rebuildEntries(index);
        }
        benchmark::DoNotOptimize(floor.rows.back()->getEntries().data());
    }
    state.counters["entries"] = floor.entryCount();
}

void BM_RtreeRowCrossings(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const std::vector<RowBenchValue> joists = joistSegments(count);
    std::vector<RowBenchSegment> rows;
    // The rows come from the same rowAxes as the framing benchmarks, so both sides are asked about
    // the same segments.
    for (const pvector& axis : rowAxes(count)) {
        const Location2 a = axis.getStart();
        const Location2 b = axis.getEndPoint(ENDV);
        rows.emplace_back(RowBenchPoint(a.x, a.y), RowBenchPoint(b.x, b.y));
    }
    std::vector<RowBenchValue> found;
    size_t entries = 0;
    for (auto _ : state) {
        const bgi::rtree<RowBenchValue, bgi::quadratic<16>> tree(joists.begin(), joists.end());
        // Reset on every pass, so the counter shows one pass and not the sum over all iterations.
        entries = 0;
        for (const RowBenchSegment& row : rows) {
            found.clear();
            tree.query(bgi::intersects(row), std::back_inserter(found));
            sortAlongRow(found);
            entries += found.size();
            benchmark::DoNotOptimize(found.data());
        }
    }
    // Neighbouring rows meet in mid-bay, so no joist is hit twice, and only the last joist is
    // missed: 100 joists give 99.
    state.counters["entries"] = static_cast<double>(entries);
}

void BM_OneRowAcrossEveryJoist(benchmark::State& state)
{
    UnitSystemGuard units(false);
    const int64_t count = state.range(0);
    plan floor(nullptr);
    for (int64_t n = 0; n < count; ++n) {
        addFloorMember<frameBox>(floor, {rowJoistX(n), 0.0}, {rowJoistX(n), kRowJoistLength});
    }
    // Runs half a bay past the outer joists at both ends, unlike the short rows, which stop before
    // the last joist.
    const pvector axis(Location2(0.0, kRowJoistLength / 2.0),
                       Location2(rowJoistX(count - 1) + 8.0, kRowJoistLength / 2.0));
    auto* row = addFloorMember<frameBlocking>(floor, axis.getStart(), axis.getEndPoint(ENDV));
    for (auto _ : state) {
        row->setAxis(axis);
        row->rebuildEntries();
        benchmark::DoNotOptimize(row->getEntries().data());
    }
    state.counters["entries"] = static_cast<double>(row->getEntries().size());
}

void BM_RtreeOneRow(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const std::vector<RowBenchValue> joists = joistSegments(count);
    // Built before the loop, so only the query and the sort are timed.
    const bgi::rtree<RowBenchValue, bgi::quadratic<16>> tree(joists.begin(), joists.end());
    const RowBenchSegment row(RowBenchPoint(0.0, kRowJoistLength / 2.0),
                              RowBenchPoint(rowJoistX(count - 1) + 8.0, kRowJoistLength / 2.0));
    std::vector<RowBenchValue> found;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so passes after the first need not grow it again.
        found.clear();
        tree.query(bgi::intersects(row), std::back_inserter(found));
        sortAlongRow(found);
        benchmark::DoNotOptimize(found.data());
    }
    // Equals the number of joists, as the row crosses every one.
    state.counters["entries"] = static_cast<double>(found.size());
}

} // namespace

// All five run at 100, 1000 and 10000 joists, so their times can be compared size by size.
BENCHMARK(BM_OneRowAcrossEveryJoist)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RtreeOneRow)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowsWalkingEveryMember)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowsFromTheMemberIndex)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RtreeRowCrossings)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
