// The entries of a blocking row across a floor of joists (one row crossing
// every joist), beside a Boost.Geometry R-tree that finds the same crossed
// segments in the same order.
#include <algorithm>
#include <cstdint>
#include <memory>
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

using Point = bg::model::point<double, 2, bg::cs::cartesian>;
using Segment = bg::model::segment<Point>;
using Value = std::pair<Segment, int32_t>;

// Joists stand 16 apart and run from y = 0 to y = 192, so a row at y = 96 meets each one at
// mid-length.
constexpr double kSpacing = 16.0;
constexpr double kJoistLength = 192.0;

// Joist 0 lies at x = 8 and joist 3 at x = 56: the offset of 8 leaves half a bay before the first
// joist, where the row starts at x = 0.
double joistX(int64_t n)
{
    return 8.0 + static_cast<double>(n) * kSpacing;
}

// Each joist is appended at the end of the picture's list, since the index passed is the list's
// present size; the list therefore runs in order of x.
frameBox* addJoist(plan& where, const Location2& a, const Location2& b)
{
    auto* member = new frameBox();
    member->setAxis(pvector(a, b));
    member->setWidth(1.5);
    member->setDepth(9.25);
    member->setEndHeights(96.0, 96.0);
    member->setKind(frameBox::Kind::isFloor, true);
    where.getPicture().addObject(member, where.getPicture().getObjectList().size(), 1);
    return member;
}

void BM_RebuildEntries(benchmark::State& state)
{
    // Declared before the plan, so the guard is in force while the members are built and is
    // destroyed after them.
    UnitSystemGuard units(false);
    const int64_t count = state.range(0);
    plan floor(nullptr);
    for (int64_t n = 0; n < count; ++n) {
        addJoist(floor, {joistX(n), 0.0}, {joistX(n), kJoistLength});
    }
    // Half a bay past the last joist: with 100 joists the last is at 1592 and the row ends at
    // 1600, so no joist sits on an end of the row.
    const double end = joistX(count - 1) + 8.0;
    auto* row = new frameBlocking();
    row->setAxis(pvector(Location2(0.0, kJoistLength / 2.0), Location2(end, kJoistLength / 2.0)));
    row->setWidth(1.5);
    row->setDepth(9.25);
    row->setEndHeights(96.0, 96.0);
    row->setKind(frameBox::Kind::isFloor, true);
    floor.getPicture().addObject(row, floor.getPicture().getObjectList().size(), 1);
    // A copy by value, so the loop hands the row an axis that does not live inside the row itself.
    const pvector axis = row->getAxis();
    for (auto _ : state) {
        row->setAxis(axis);
        row->rebuildEntries();
        benchmark::DoNotOptimize(row->getEntries().data());
    }
    state.counters["entries"] = static_cast<double>(row->getEntries().size());
}

void BM_RtreeCrossings(benchmark::State& state)
{
    const int64_t count = state.range(0);
    std::vector<Value> joists;
    for (int64_t n = 0; n < count; ++n) {
        joists.emplace_back(Segment(Point(joistX(n), 0.0), Point(joistX(n), kJoistLength)), int32_t(n));
    }
    const bgi::rtree<Value, bgi::quadratic<16>> tree(joists.begin(), joists.end());
    const double end = joistX(count - 1) + 8.0;
    // The same line as the blocking row's axis; it crosses every joist, so the query must return
    // all of them.
    const Segment rowLine(Point(0.0, kJoistLength / 2.0), Point(end, kJoistLength / 2.0));
    std::vector<Value> found;
    for (auto _ : state) {
        found.clear();
        tree.query(bgi::intersects(rowLine), std::back_inserter(found));
        // The tree reports hits in no promised order. Joists are vertical, so the x of a segment's
        // first point is also where the row crosses it; the joist's number settles equal x.
        std::sort(found.begin(), found.end(), [](const Value& a, const Value& b) {
            return bg::get<0, 0>(a.first) < bg::get<0, 0>(b.first) ||
                   (bg::get<0, 0>(a.first) == bg::get<0, 0>(b.first) && a.second < b.second);
        });
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["entries"] = static_cast<double>(found.size());
}

} // namespace

BENCHMARK(BM_RebuildEntries)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RtreeCrossings)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
