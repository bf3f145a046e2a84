// The terrain's radial-basis interpolator: solving the dense system of N
// sample points (N + 3 unknowns, kernel r² ln r) by the terrain's own LU
// decomposition, and 10,000 height queries on the solved interpolator.
//
// Anchors: LAPACK's dgesv on the same matrix (BM_LapackSolve/N), Eigen's
// partial-pivot LU on it (BM_EigenSolve/N, built for generic x86-64 as the
// program is), and the same sum (every kernel term and the plane) over a
// plain array of points (BM_PlainHeightSum/N). Before timing, the weights of
// the three solvers are checked to agree to 1e-9 of the largest weight (by
// every solver figure, so that whole-process timings compare the solves) and
// both height figures
// to give the same heights; a difference fails the figure.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <Eigen/LU>
#include <benchmark/benchmark.h>

#include "terrain/Interpolator.h"
#include "terrain/LuMatrix.h"
#include "terrain/Terrain.h"
#include "terrain/TreeCursor.h"

extern "C" {
void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b, const int* ldb,
            int* info);
}

namespace {

using TerrainSpace::SolverMatrix;
using TerrainSpace::V7Interpolator;

constexpr int32_t kKernel = 1;
constexpr int kQueries = 10000;
constexpr double kSide = 1000.0;

struct NoProgress final : TerrainSpace::SolverProgress {
    void setProgress(int32_t) override {}
    void checkCancelled() override {}
};

std::vector<Location3> makePoints(int64_t count, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> coordinate(0.0, kSide);
    std::vector<Location3> points;
    points.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        const double x = coordinate(random);
        const double y = coordinate(random);
        points.emplace_back(x, y, 20.0 * std::sin(x / 150.0) * std::cos(y / 200.0) + 0.01 * x);
    }
    return points;
}

// The interpolator's system for the points, in their order.
SolverMatrix systemOf(const std::vector<Location3>& points, std::vector<double>& rhs)
{
    const int32_t n = int32_t(points.size());
    SolverMatrix a(n + 3);
    rhs.assign(size_t(n) + 4, 0.0);
    for (int32_t i = 1; i <= n; ++i) {
        const Location3& p = points[size_t(i - 1)];
        for (int32_t j = 1; j <= n; ++j) {
            if (i != j) {
                const Location3& q = points[size_t(j - 1)];
                a[i][j] = V7Interpolator::kernel(kKernel, std::hypot(q.x - p.x, q.y - p.y));
            }
        }
        a[i][n + 1] = a[n + 1][i] = p.x;
        a[i][n + 2] = a[n + 2][i] = p.y;
        a[i][n + 3] = a[n + 3][i] = 1.0;
        rhs[size_t(i)] = p.z;
    }
    return a;
}

std::vector<double> columnsOf(const SolverMatrix& a)
{
    const int32_t n = a.order();
    std::vector<double> columns(size_t(n) * size_t(n));
    for (int32_t i = 1; i <= n; ++i) {
        for (int32_t j = 1; j <= n; ++j) {
            columns[size_t(j - 1) * size_t(n) + size_t(i - 1)] = a[i][j];
        }
    }
    return columns;
}

std::vector<double> solveOwn(const SolverMatrix& system, const std::vector<double>& rhs)
{
    SolverMatrix a = system;
    std::vector<double> x(rhs.size(), 0.0);
    NoProgress progress;
    TerrainSpace::solveByLu(&progress, a, x.data(), rhs.data(), a.order());
    return x;
}

// dgesv's answer, one-based like the terrain's.
std::vector<double> solveLapack(const std::vector<double>& columns, const std::vector<double>& rhs, int n)
{
    std::vector<double> a = columns;
    std::vector<double> b(rhs.begin() + 1, rhs.end());
    std::vector<int> pivots(static_cast<size_t>(n));
    const int one = 1;
    int info = -1;
    dgesv_(&n, &one, a.data(), &n, pivots.data(), b.data(), &n, &info);
    b.insert(b.begin(), 0.0);
    return info == 0 ? b : std::vector<double>();
}

bool sameWeights(const std::vector<double>& mine, const std::vector<double>& theirs)
{
    if (theirs.size() != mine.size()) {
        return false;
    }
    double largest = 0.0;
    for (double w : theirs) {
        largest = std::max(largest, std::fabs(w));
    }
    for (size_t i = 1; i < mine.size(); ++i) {
        if (std::fabs(mine[i] - theirs[i]) > 1e-9 * largest) {
            return false;
        }
    }
    return true;
}

// Eigen's partial-pivot LU of the same system, one-based like the terrain's.
std::vector<double> solveEigen(const SolverMatrix& system, const std::vector<double>& rhs)
{
    const int n = system.order();
    Eigen::MatrixXd a(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            a(i - 1, j - 1) = system[i][j];
        }
    }
    const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(rhs.data() + 1, n);
    const Eigen::VectorXd x = a.partialPivLu().solve(b);
    std::vector<double> out(size_t(n) + 1, 0.0);
    for (int i = 0; i < n; ++i) {
        out[size_t(i) + 1] = x(i);
    }
    return out;
}

// The check every solver figure makes before timing: the terrain's weights
// agree with LAPACK's and with Eigen's. The same work in each process, so
// that whole-process timings compare the solves.
bool solversAgree(const SolverMatrix& system, const std::vector<double>& rhs)
{
    const std::vector<double> own = solveOwn(system, rhs);
    return sameWeights(own, solveLapack(columnsOf(system), rhs, system.order())) &&
           sameWeights(own, solveEigen(system, rhs));
}

void BM_TerrainSolve(benchmark::State& state)
{
    const std::vector<Location3> points = makePoints(state.range(0), 1);
    std::vector<double> rhs;
    const SolverMatrix system = systemOf(points, rhs);
    if (!solversAgree(system, rhs)) {
        state.SkipWithError("the weights differ from LAPACK's or Eigen's");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        SolverMatrix a = system;
        std::vector<double> x(rhs.size(), 0.0);
        NoProgress progress;
        state.ResumeTiming();
        TerrainSpace::solveByLu(&progress, a, x.data(), rhs.data(), a.order());
        benchmark::DoNotOptimize(x.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LapackSolve(benchmark::State& state)
{
    const std::vector<Location3> points = makePoints(state.range(0), 1);
    std::vector<double> rhs;
    const SolverMatrix system = systemOf(points, rhs);
    const std::vector<double> columns = columnsOf(system);
    const int n = int(rhs.size()) - 1;
    // The same check as the terrain's figure, so that both processes do the
    // same work outside the timed loop.
    if (!solversAgree(system, rhs)) {
        state.SkipWithError("the weights differ from the terrain solver's");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> a = columns;
        std::vector<double> b(rhs.begin() + 1, rhs.end());
        std::vector<int> pivots(static_cast<size_t>(n));
        state.ResumeTiming();
        const int one = 1;
        int info = -1;
        dgesv_(&n, &one, a.data(), &n, pivots.data(), b.data(), &n, &info);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EigenSolve(benchmark::State& state)
{
    const std::vector<Location3> points = makePoints(state.range(0), 1);
    std::vector<double> rhs;
    const SolverMatrix system = systemOf(points, rhs);
    if (!solversAgree(system, rhs)) {
        state.SkipWithError("the weights differ from the terrain solver's");
        return;
    }
    const int n = system.order();
    Eigen::MatrixXd matrix(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            matrix(i - 1, j - 1) = system[i][j];
        }
    }
    const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(rhs.data() + 1, n);
    for (auto _ : state) {
        state.PauseTiming();
        Eigen::MatrixXd a = matrix;
        state.ResumeTiming();
        Eigen::PartialPivLU<Eigen::Ref<Eigen::MatrixXd>> lu(a);
        Eigen::VectorXd x = lu.solve(b);
        benchmark::DoNotOptimize(x.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A solved interpolator over the points, its weights from the points in its
// tree's order.
struct SolvedTerrain {
    TerrainSpace::Terrain terrain;
    V7Interpolator interpolator{&terrain};
    std::vector<Location3> order;

    explicit SolvedTerrain(const std::vector<Location3>& points)
    {
        terrain.setFromPoints({{0, 0}, {kSide, 0}, {kSide, kSide}, {0, kSide}}, false, true);
        terrain.getProperties().surfaceTriangleSize = kSide / 10.0;
        terrain.setKernel(kKernel);
        interpolator.resetPointTree();
        for (const Location3& p : points) {
            interpolator.addPoint(p);
        }
        TerrainSpace::TreeCursor<Location3> cursor{interpolator.getPointTree().getRootSlot()};
        for (const Location3* p = cursor.first(); p != nullptr; p = cursor.next()) {
            order.push_back(*p);
        }
        std::vector<double> rhs;
        interpolator.getWeights() = solveOwn(systemOf(order, rhs), rhs);
    }
};

double plainHeight(const std::vector<Location3>& points, const std::vector<double>& w, double x, double y)
{
    const size_t n = points.size();
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double r = std::max(std::hypot(x - points[i].x, y - points[i].y), 0.001);
        sum += w[i + 1] * V7Interpolator::kernel(kKernel, r);
    }
    // The plane is added in one step, as the interpolator adds it.
    sum += w[n + 1] * x + w[n + 2] * y + w[n + 3];
    return sum;
}

void BM_TerrainHeights(benchmark::State& state)
{
    SolvedTerrain solved(makePoints(state.range(0), 1));
    const std::vector<Location3> queries = makePoints(kQueries, 2);
    for (const Location3& q : queries) {
        Location3 at(q.x, q.y, 0.0);
        solved.interpolator.interpolate(at);
        if (at.z != plainHeight(solved.order, solved.interpolator.getWeights(), q.x, q.y)) {
            state.SkipWithError("the interpolator and the plain sum give different heights");
            return;
        }
    }
    for (auto _ : state) {
        for (const Location3& q : queries) {
            Location3 at(q.x, q.y, 0.0);
            solved.interpolator.interpolate(at);
            benchmark::DoNotOptimize(at.z);
        }
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}

void BM_PlainHeightSum(benchmark::State& state)
{
    SolvedTerrain solved(makePoints(state.range(0), 1));
    const std::vector<Location3> queries = makePoints(kQueries, 2);
    const std::vector<double>& weights = solved.interpolator.getWeights();
    for (auto _ : state) {
        for (const Location3& q : queries) {
            benchmark::DoNotOptimize(plainHeight(solved.order, weights, q.x, q.y));
        }
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}

void pointCounts(benchmark::internal::Benchmark* bench)
{
    for (int64_t n : {100, 200, 500, 1000, 2000, 4000}) {
        bench->Arg(n);
    }
}

BENCHMARK(BM_TerrainSolve)->Apply(pointCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LapackSolve)->Apply(pointCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EigenSolve)->Apply(pointCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerrainHeights)->Apply(pointCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainHeightSum)->Apply(pointCounts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
