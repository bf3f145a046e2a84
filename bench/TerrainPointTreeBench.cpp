// The terrain's point tree: N sample points added as the interpolators add
// them (a point within 0.001 of one already stored is dropped), then 10,000
// nearest-point queries.
//
// Anchors: CGAL's Delaunay_triangulation_2 built from the same points
// (BM_CgalDelaunayBuild/N) and its nearest_vertex on the same queries
// (BM_CgalNearest/N). Before timing, each query's nearest point is checked to
// be the same in both; a difference fails the figure. All four report items
// (points or queries) per second.
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include "terrain/TBspTree.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel>;
using PointTree = TerrainSpace::TBspTree<Location3>;

constexpr int kQueries = 10000;
constexpr double kSide = 100000.0;

std::vector<Location3> makePoints(int64_t count, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> coordinate(0.0, kSide);
    std::uniform_real_distribution<double> height(0.0, 500.0);
    std::vector<Location3> points;
    points.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        points.emplace_back(coordinate(random), coordinate(random), height(random));
    }
    return points;
}

void addPoints(PointTree& tree, const std::vector<Location3>& points)
{
    TerrainSpace::TerrainBox box;
    box.xTo = kSide;
    box.yTo = kSide;
    tree.createRoot(box);
    for (const Location3& p : points) {
        if (tree.findPoint(p.x, p.y) == nullptr) {
            tree.insert(new Location3(p));
        }
    }
}

void buildDelaunay(Delaunay& triangulation, const std::vector<Location3>& points)
{
    std::vector<Kernel::Point_2> sites;
    sites.reserve(points.size());
    for (const Location3& p : points) {
        sites.emplace_back(p.x, p.y);
    }
    triangulation.insert(sites.begin(), sites.end());
}

// The same nearest point from both for every query.
bool sameNearest(const PointTree& tree, const Delaunay& triangulation, const std::vector<Location3>& queries)
{
    for (const Location3& q : queries) {
        const Location3* mine = tree.findNearest(q.x, q.y);
        const auto theirs = triangulation.nearest_vertex(Kernel::Point_2(q.x, q.y));
        if (mine == nullptr || theirs == nullptr || theirs->point().x() != mine->x ||
            theirs->point().y() != mine->y) {
            return false;
        }
    }
    return true;
}

void BM_TreeBuild(benchmark::State& state)
{
    const std::vector<Location3> points = makePoints(state.range(0), 1);
    for (auto _ : state) {
        PointTree tree;
        addPoints(tree, points);
        benchmark::DoNotOptimize(tree.getCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CgalDelaunayBuild(benchmark::State& state)
{
    const std::vector<Location3> points = makePoints(state.range(0), 1);
    for (auto _ : state) {
        Delaunay triangulation;
        buildDelaunay(triangulation, points);
        benchmark::DoNotOptimize(triangulation.number_of_vertices());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TreeNearest(benchmark::State& state)
{
    const std::vector<Location3> points = makePoints(state.range(0), 1);
    const std::vector<Location3> queries = makePoints(kQueries, 2);
    PointTree tree;
    addPoints(tree, points);
    Delaunay triangulation;
    buildDelaunay(triangulation, points);
    if (!sameNearest(tree, triangulation, queries)) {
        state.SkipWithError("the tree and the triangulation found different nearest points");
        return;
    }
    for (auto _ : state) {
        for (const Location3& q : queries) {
            benchmark::DoNotOptimize(tree.findNearest(q.x, q.y));
        }
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}

void BM_CgalNearest(benchmark::State& state)
{
    const std::vector<Location3> points = makePoints(state.range(0), 1);
    const std::vector<Location3> queries = makePoints(kQueries, 2);
    Delaunay triangulation;
    buildDelaunay(triangulation, points);
    // Queries one after another from the last answer, as a walk would.
    for (auto _ : state) {
        Delaunay::Face_handle hint;
        for (const Location3& q : queries) {
            auto vertex = triangulation.nearest_vertex(Kernel::Point_2(q.x, q.y), hint);
            hint = vertex->face();
            benchmark::DoNotOptimize(vertex);
        }
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}

BENCHMARK(BM_TreeBuild)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalDelaunayBuild)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeNearest)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalNearest)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
