// The spatial index against walking every object: hit tests at points of a
// plan-like spread of objects (furniture and fixtures, walls, a few slabs,
// gathered in buildings over a site), the same exact test on every candidate.
//
// BM_SpatialIndexQuery/N: one query of the index (grid size 40, as plan
//   windows use it), the exact test on each candidate it hands out.
// BM_SpatialIndexCandidates/N: the same queries handing out candidates to an
//   operation that only counts them (the index's own cost).
// BM_FullScanQuery/N: the exact test on every object.
// BM_SpatialIndexBuild/N: laying the grid out over the objects and placing
//   them all.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "model/SpacePartitionManager.h"
#include "model/lobject.h"
#include "model/managedDocument.h"
#include "model/managedObject.h"

namespace {

// A plan object whose bounds are a box.
class BenchBox : public lobject, public ManagedObject {
public:
    BenchBox(managedDocument& document, const GridBox& box) : ManagedObject(document), mBox(box) {}

    void addToBounds(TovelView*, BoundingBox& bounds) const override
    {
        bounds.extendXY(Location2(mBox.xMin, mBox.yMin));
        bounds.extendXY(Location2(mBox.xMax, mBox.yMax));
    }

private:
    GridBox mBox;
};

// Deterministic numbers, the same on every standard library.
class Numbers {
public:
    explicit Numbers(uint64_t seed) : mEngine(seed) {}
    // In [0, 1).
    double unit() { return double(mEngine() >> 11) * 0x1.0p-53; }
    double between(double low, double high) { return low + (high - low) * unit(); }
    // Standard normal (Box-Muller).
    double normal()
    {
        const double u = 1.0 - unit();
        const double v = unit();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

private:
    std::mt19937_64 mEngine;
};

// The exact test of a hit: the object's box within the radius of the point.
struct HitTest {
    Location2 point;
    double radius = 0.0;
    int64_t candidates = 0;
    int64_t hits = 0;

    void operator()(lobject& object)
    {
        ++candidates;
        BoundingBox box(1);
        object.addToBounds(nullptr, box);
        const double dx = std::max({box.minX - point.x, 0.0, point.x - box.maxX});
        const double dy = std::max({box.minY - point.y, 0.0, point.y - box.maxY});
        if (dx * dx + dy * dy <= radius * radius) {
            ++hits;
        }
    }
};

// Plan units are inches; a pick of a few pixels at a usual zoom.
constexpr double kPickRadius = 4.0;
constexpr size_t kQueryPoints = 4096;

struct Scene {
    // Declared first, so that the objects and the index leave it before it goes.
    managedDocument document;
    std::vector<std::unique_ptr<BenchBox>> objects;
    std::vector<lobject*> list;
    std::vector<Location2> queries;
    std::unique_ptr<SpacePartitionManager> index;
};

// n objects: buildings of about 400 objects each over a site whose side grows
// with the square root of n, so that the density stays that of a plan.
std::unique_ptr<Scene> makeScene(size_t n)
{
    auto scene = std::make_unique<Scene>();
    Numbers numbers(20240611u + n);
    const double side = 40.0 * std::sqrt(double(n));
    std::vector<Location2> buildings;
    for (size_t i = 0; i < std::max<size_t>(1, n / 400); ++i) {
        buildings.emplace_back(numbers.between(0.0, side), numbers.between(0.0, side));
    }
    scene->objects.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        // Most objects belong to a building; the rest (plants, paths, site
        // annotations) are spread over the site.
        Location2 at(numbers.between(0.0, side), numbers.between(0.0, side));
        if (numbers.unit() < 0.8) {
            const Location2& centre = buildings[size_t(numbers.unit() * double(buildings.size()))];
            at = Location2(centre.x + 240.0 * numbers.normal(), centre.y + 240.0 * numbers.normal());
        }
        GridBox box;
        const double kind = numbers.unit();
        if (kind < 0.78) {
            // Furniture, fixtures, symbols, text.
            const double w = numbers.between(2.0, 40.0);
            const double h = numbers.between(2.0, 40.0);
            box = {at.x, at.x + w, at.y, at.y + h};
        } else if (kind < 0.98) {
            // Walls and CAD lines, along either axis.
            const double length = numbers.between(24.0, 480.0);
            const double thickness = numbers.between(0.0, 8.0);
            box = numbers.unit() < 0.5 ? GridBox{at.x, at.x + length, at.y, at.y + thickness}
                                       : GridBox{at.x, at.x + thickness, at.y, at.y + length};
        } else {
            // Slabs, rooms, roof planes.
            const double w = numbers.between(100.0, 600.0);
            const double h = numbers.between(100.0, 600.0);
            box = {at.x, at.x + w, at.y, at.y + h};
        }
        scene->objects.push_back(std::make_unique<BenchBox>(scene->document, box));
        scene->list.push_back(scene->objects.back().get());
    }
    // The user points mostly at objects, sometimes at empty ground.
    for (size_t i = 0; i < kQueryPoints; ++i) {
        if (numbers.unit() < 0.75) {
            BoundingBox box(1);
            scene->list[size_t(numbers.unit() * double(n))]->addToBounds(nullptr, box);
            scene->queries.emplace_back(numbers.between(box.minX, box.maxX), numbers.between(box.minY, box.maxY));
        } else {
            scene->queries.emplace_back(numbers.between(0.0, side), numbers.between(0.0, side));
        }
    }
    return scene;
}

// A plan window's index over the objects, with every queued change applied.
std::unique_ptr<SpacePartitionManager> buildIndex(Scene& scene)
{
    auto index = std::make_unique<SpacePartitionManager>(scene.document, nullptr,
                                                         SpacePartitionManager::kTimeSlicedUpdates, 40);
    regeneratePartition(*index, scene.list);
    while (!index->getPendingAdditions().empty() || !index->getPendingRemovals().empty()) {
        index->update();
    }
    return index;
}

std::map<size_t, std::unique_ptr<Scene>>& scenes()
{
    static std::map<size_t, std::unique_ptr<Scene>> made;
    return made;
}

Scene& sceneOf(size_t n)
{
    std::unique_ptr<Scene>& scene = scenes()[n];
    if (!scene) {
        scene = makeScene(n);
        scene->index = buildIndex(*scene);
    }
    return *scene;
}

void reportPerQuery(benchmark::State& state, const HitTest& test)
{
    const double queries = double(state.iterations());
    state.counters["candidates"] = double(test.candidates) / queries;
    state.counters["hits"] = double(test.hits) / queries;
}

void BM_SpatialIndexQuery(benchmark::State& state)
{
    Scene& scene = sceneOf(size_t(state.range(0)));
    HitTest test;
    test.radius = kPickRadius;
    size_t next = 0;
    const SpacePartitionManager::Operation operation = [&test](lobject& object) { test(object); };
    for (auto _ : state) {
        test.point = scene.queries[next++ % scene.queries.size()];
        scene.index->visitNear(test.point, kPickRadius, operation);
    }
    benchmark::DoNotOptimize(test.hits);
    reportPerQuery(state, test);
}

void BM_SpatialIndexCandidates(benchmark::State& state)
{
    Scene& scene = sceneOf(size_t(state.range(0)));
    int64_t candidates = 0;
    size_t next = 0;
    const SpacePartitionManager::Operation operation = [&candidates](lobject&) { ++candidates; };
    for (auto _ : state) {
        scene.index->visitNear(scene.queries[next++ % scene.queries.size()], kPickRadius, operation);
    }
    benchmark::DoNotOptimize(candidates);
}

void BM_FullScanQuery(benchmark::State& state)
{
    Scene& scene = sceneOf(size_t(state.range(0)));
    HitTest test;
    test.radius = kPickRadius;
    size_t next = 0;
    for (auto _ : state) {
        test.point = scene.queries[next++ % scene.queries.size()];
        for (lobject* object : scene.list) {
            test(*object);
        }
    }
    benchmark::DoNotOptimize(test.hits);
    reportPerQuery(state, test);
}

void BM_SpatialIndexBuild(benchmark::State& state)
{
    Scene& scene = sceneOf(size_t(state.range(0)));
    for (auto _ : state) {
        auto index = buildIndex(scene);
        benchmark::DoNotOptimize(index->getGrid().getPlacementCount());
    }
    state.counters["placements"] = double(scene.index->getGrid().getPlacementCount());
}

BENCHMARK(BM_SpatialIndexQuery)->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_SpatialIndexCandidates)->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_FullScanQuery)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SpatialIndexBuild)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The scenes leave while the program's services still exist.
    scenes().clear();
    return 0;
}
