// Platforms of many rooms, each with a hole: the holes attached to the
// platforms around them, and the platform under points looked up, beside the
// same rings and the same pairs asked of Boost.Geometry.
//
// N rooms stand in a grid, each a 100 x 100 outline with a 20 x 20 hole made
// as a loop of its own (as the rebuild makes them).
//
// BM_AttachPlatformHoles/N: attachPlatformHoles of the floor (every hole
//   finds the smallest platform of its kind around its interior point).
// BM_BoostAttachHoles/N: for every hole, boost::geometry::area and within of
//   its point against every outline, keeping the smallest that holds it.
// BM_BoostIndexedAttachHoles/N: the same tests on the outlines whose boxes
//   a Boost.Geometry rtree of the outline boxes gives for the hole's point
//   (the way attachPlatformHoles finds its candidates). The "taken" counter
//   of the three is the number of holes that found an outline.
// BM_FindPlatformAt/N: findPlatformAt (mode 2) at 10^4 points spread over
//   the rooms, half of them in holes.
// BM_BoostFindAt/N: boost::geometry::within of the same points and polygons
//   with their holes, in list order, the lowest elevation winning.
#include <cmath>
#include <iterator>
#include <utility>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "document/Document.h"
#include "document/plan.h"
#include "platform/DocumentPlatforms.h"
#include "platform/platForm.h"

namespace {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostPolygon = bg::model::polygon<BoostPoint, true, true>;

constexpr double kPitch = 120.0;
constexpr int kPoints = 10000;

int columnsFor(int64_t n)
{
    return int(std::ceil(std::sqrt(double(n))));
}

Location2 cornerOf(int64_t i, int64_t n)
{
    const int columns = columnsFor(n);
    return Location2(double(i % columns) * kPitch, double(i / columns) * kPitch);
}

platForm* square(const Location2& at, double side, bool hole)
{
    auto* p = new platForm();
    p->setFromPoints({{at.x, at.y}, {at.x + side, at.y}, {at.x + side, at.y + side}, {at.x, at.y + side}}, false,
                     true);
    // Outlines run clockwise (positive area), holes the other way.
    if (!hole) {
        p->reverse();
    }
    p->setInteriorPoint({at.x + side / 2, at.y + side / 2});
    return p;
}

struct Rooms {
    Document document;
    plan* floor = nullptr;
    explicit Rooms(int64_t n, bool attached)
    {
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        for (int64_t i = 0; i < n; ++i) {
            const Location2 c = cornerOf(i, n);
            platForm* outline = square(c, 100.0, false);
            outline->setElevation(double(i % 7));
            floor->addPlatform(outline, -1);
            platForm* hole = square(Location2(c.x + 40, c.y + 40), 20.0, true);
            if (attached) {
                outline->addContained(hole, true);
            } else {
                floor->addPlatform(hole, -1);
            }
        }
    }
};

std::vector<BoostPolygon> ringsOf(int64_t n, bool withHoles)
{
    std::vector<BoostPolygon> rings;
    for (int64_t i = 0; i < n; ++i) {
        const Location2 c = cornerOf(i, n);
        BoostPolygon polygon;
        bg::exterior_ring(polygon) = {{c.x, c.y}, {c.x, c.y + 100}, {c.x + 100, c.y + 100}, {c.x + 100, c.y}, {c.x, c.y}};
        if (withHoles) {
            polygon.inners().push_back(
                {{c.x + 40, c.y + 40}, {c.x + 60, c.y + 40}, {c.x + 60, c.y + 60}, {c.x + 40, c.y + 60}, {c.x + 40, c.y + 40}});
        }
        rings.push_back(std::move(polygon));
    }
    return rings;
}

std::vector<Location2> probesOf(int64_t n)
{
    std::vector<Location2> probes;
    for (int k = 0; k < kPoints; ++k) {
        const Location2 c = cornerOf((int64_t(k) * 7919) % n, n);
        probes.emplace_back(k % 2 == 0 ? Location2(c.x + 50, c.y + 50) : Location2(c.x + 10, c.y + 20));
    }
    return probes;
}

void BM_AttachPlatformHoles(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto rooms = std::make_unique<Rooms>(state.range(0), false);
        state.ResumeTiming();
        attachPlatformHoles(*rooms->floor);
        benchmark::DoNotOptimize(rooms->floor->getPlatforms().countObjects());
        state.PauseTiming();
        int64_t taken = 0;
        auto all = rooms->floor->getPlatforms().objects();
        while (platForm* p = all.next()) {
            taken += p->nextHole() != nullptr ? 1 : 0;
        }
        state.counters["taken"] = double(taken);
        rooms.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The interior points of the rooms' holes.
std::vector<BoostPoint> holePointsOf(int64_t n)
{
    std::vector<BoostPoint> points;
    for (int64_t i = 0; i < n; ++i) {
        const Location2 c = cornerOf(i, n);
        points.emplace_back(c.x + 50, c.y + 50);
    }
    return points;
}

void BM_BoostAttachHoles(benchmark::State& state)
{
    const int64_t n = state.range(0);
    const std::vector<BoostPolygon> outlines = ringsOf(n, false);
    const std::vector<BoostPoint> holePoints = holePointsOf(n);
    for (auto _ : state) {
        int64_t taken = 0;
        for (const BoostPoint& p : holePoints) {
            double best = 0.0;
            int64_t winner = -1;
            for (int64_t j = 0; j < n; ++j) {
                const double area = bg::area(outlines[size_t(j)]);
                if (area > 400.0 && bg::within(p, outlines[size_t(j)]) && (winner < 0 || area < best)) {
                    best = area;
                    winner = j;
                }
            }
            taken += winner >= 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(taken);
        state.counters["taken"] = double(taken);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_BoostIndexedAttachHoles(benchmark::State& state)
{
    namespace bgi = boost::geometry::index;
    using Box = bg::model::box<BoostPoint>;
    using Entry = std::pair<Box, int64_t>;
    const int64_t n = state.range(0);
    const std::vector<BoostPolygon> outlines = ringsOf(n, false);
    const std::vector<BoostPoint> holePoints = holePointsOf(n);
    for (auto _ : state) {
        std::vector<Entry> entries;
        for (int64_t j = 0; j < n; ++j) {
            entries.emplace_back(bg::return_envelope<Box>(outlines[size_t(j)]), j);
        }
        const bgi::rtree<Entry, bgi::quadratic<16>> tree(entries.begin(), entries.end());
        int64_t taken = 0;
        std::vector<Entry> found;
        for (const BoostPoint& p : holePoints) {
            found.clear();
            tree.query(bgi::intersects(p), std::back_inserter(found));
            double best = 0.0;
            int64_t winner = -1;
            for (const Entry& entry : found) {
                const BoostPolygon& outline = outlines[size_t(entry.second)];
                const double area = bg::area(outline);
                if (area > 400.0 && bg::within(p, outline) && (winner < 0 || area < best)) {
                    best = area;
                    winner = entry.second;
                }
            }
            taken += winner >= 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(taken);
        state.counters["taken"] = double(taken);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_FindPlatformAt(benchmark::State& state)
{
    Rooms rooms(state.range(0), true);
    const std::vector<Location2> probes = probesOf(state.range(0));
    for (auto _ : state) {
        int64_t found = 0;
        for (const Location2& p : probes) {
            found += findPlatformAt(rooms.floor, p, 2, false, false) != nullptr ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BoostFindAt(benchmark::State& state)
{
    const int64_t n = state.range(0);
    const std::vector<BoostPolygon> polygons = ringsOf(n, true);
    std::vector<double> elevations;
    for (int64_t i = 0; i < n; ++i) {
        elevations.push_back(double(i % 7));
    }
    const std::vector<Location2> probes = probesOf(n);
    for (auto _ : state) {
        int64_t found = 0;
        for (const Location2& p : probes) {
            const BoostPoint point(p.x, p.y);
            int64_t best = -1;
            for (int64_t j = 0; j < n; ++j) {
                const BoostPolygon& polygon = polygons[size_t(j)];
                if (bg::within(point, bg::exterior_ring(polygon)) && !bg::within(point, polygon.inners().front()) &&
                    (best < 0 || elevations[size_t(j)] < elevations[size_t(best)])) {
                    best = j;
                }
            }
            found += best >= 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_AttachPlatformHoles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostAttachHoles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostIndexedAttachHoles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPlatformAt)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostFindAt)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
