// The clean-up of a floor's faces on a grid of walls, beside a Boost.Geometry
// R-tree that finds the same pairs of edges (on one line within 0.0125,
// running opposite ways).
//
// Each wall of the grid gives four faces: its two sides, each built as two
// pieces that meet along a vertical seam in the middle of the wall.
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "WallGrid.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using Point3 = bg::model::point<double, 3, bg::cs::cartesian>;
using Box3 = bg::model::box<Point3>;

// Serves twice in the R-tree search: as the margin round each edge's box and as the limit on the
// distance between two edges' lines. cleanUpFaces is not handed it.
constexpr double kPairTolerance = 0.0125;
constexpr double kHeight = 96.0;

// The quads of the walls: count faces, four per wall.
std::vector<std::vector<Location3>> wallQuads(int64_t count)
{
    std::vector<std::vector<Location3>> quads;
    // Rounds up to whole walls: a count of 10 asks for 3 walls, whose 12 quads are cut back to 10
    // at the end.
    for (const pvector& line : bench_walls::makeWallLines((count + 3) / 4)) {
        const Location2 a = line.getStart();
        const Location2 b = line.getEndPoint(ENDV);
        const Location2 m((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
        // One side a -> m -> b, the other b -> m -> a, offset by the width.
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double len = std::sqrt(dx * dx + dy * dy);
        // The wall's left normal, 6 long: a wall along +x gets (0, 6). A wall of zero length would
        // divide by zero here.
        const Location2 off(-dy / len * 6.0, dx / len * 6.0);
        auto quad = [&](const Location2& p, const Location2& q) {
            // Bottom edge first, then up at q, back along the top and down at p. Two quads that
            // share a seam therefore run along it in opposite directions.
            quads.push_back({{p.x, p.y, 0.0}, {q.x, q.y, 0.0}, {q.x, q.y, kHeight}, {p.x, p.y, kHeight}});
        };
        quad(a, m);
        quad(m, b);
        const Location2 a2(a.x + off.x, a.y + off.y);
        const Location2 b2(b.x + off.x, b.y + off.y);
        const Location2 m2(m.x + off.x, m.y + off.y);
        // Running this side from b to a turns its faces away from those of the first side.
        quad(b2, m2);
        quad(m2, a2);
    }
    quads.resize(static_cast<size_t>(count));
    return quads;
}

void BM_CleanUpFaces(benchmark::State& state)
{
    const auto quads = wallQuads(state.range(0));
    for (auto _ : state) {
        // The clean-up hides edges, so each pass gets a newly built model, made off the clock.
        state.PauseTiming();
        auto model = std::make_unique<plan3D>(nullptr, nullptr);
        for (const auto& quad : quads) {
            model->addPolygonFace(quad.data(), nullptr, 4, false, -1, 51, 0, nullptr, false);
        }
        std::vector<Face*> faces;
        for (const auto& face : model->getFaces()) {
            faces.push_back(face.get());
        }
        state.ResumeTiming();
        {
            // The braces end the scope before the timer pauses, so its destructor is timed along
            // with the clean-up.
            const ScopedPlan3DFaceList scope(*model);
            model->getBuildList() = faces;
            model->cleanUpFaces(false, -1.0, nullptr, nullptr);
        }
        state.PauseTiming();
        int64_t hidden = 0;
        for (const auto& face : model->getFaces()) {
            for (int32_t e = 0; e < 4; ++e) {
                hidden += face->isEdgeHidden(e) ? 1 : 0;
            }
        }
        state.counters["hidden_edges"] = static_cast<double>(hidden);
        // Freed while the timer is paused, to keep the destruction of the faces out of the result.
        model.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// The same edge pairs through an R-tree of the edges' boxes.
void BM_EdgePairsRTree(benchmark::State& state)
{
    const auto quads = wallQuads(state.range(0));
    struct Edge {
        Location3 start;
        Location3 unit;
        double length;
    };
    std::vector<Edge> edges;
    for (const auto& quad : quads) {
        for (size_t i = 0; i < 4; ++i) {
            const Location3 d = quad[(i + 1) % 4].difference(quad[i]);
            edges.push_back({quad[i], d.normalized(), d.magnitude()});
        }
    }
    for (auto _ : state) {
        // Filled anew in each pass, so the time covers making the boxes and the tree as well as
        // the queries.
        std::vector<std::pair<Box3, size_t>> values;
        values.reserve(edges.size());
        for (size_t k = 0; k < edges.size(); ++k) {
            const Location3& s = edges[k].start;
            const Location3 e = s + edges[k].unit.scaled(edges[k].length);
            // An edge may run either way along an axis, so the corners are sorted with fmin and
            // fmax.
            values.emplace_back(Box3(Point3(std::fmin(s.x, e.x) - kPairTolerance, std::fmin(s.y, e.y) - kPairTolerance,
                                            std::fmin(s.z, e.z) - kPairTolerance),
                                     Point3(std::fmax(s.x, e.x) + kPairTolerance, std::fmax(s.y, e.y) + kPairTolerance,
                                            std::fmax(s.z, e.z) + kPairTolerance)),
                                k);
        }
        const bgi::rtree<std::pair<Box3, size_t>, bgi::quadratic<16>> tree(values);
        int64_t pairs = 0;
        std::vector<std::pair<Box3, size_t>> near;
        for (size_t k = 0; k < edges.size(); ++k) {
            near.clear();
            tree.query(bgi::intersects(values[k].first), std::back_inserter(near));
            for (const auto& [box, other] : near) {
                // Skipping other <= k drops the edge itself and counts each pair once. The dot
                // product keeps directions within about 2.6 degrees of opposite. In the first
                // wall, edge 1 (up the seam) meets edge 7 (down it) with -1 and passes.
                if (other <= k || edges[k].unit.dot(edges[other].unit) > -0.999) {
                    continue;
                }
                const Location3 off = edges[other].start.difference(edges[k].start);
                // Taking away the part along the edge leaves the distance from its line: an offset
                // of (3, 0.01, 0) from an edge along x leaves 0.01, which counts as a pair.
                const Location3 across = off.difference(edges[k].unit.scaled(edges[k].unit.dot(off)));
                pairs += across.magnitude() < kPairTolerance ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(pairs);
        state.counters["pairs"] = static_cast<double>(pairs);
    }
    // N is the number of faces, as in the clean-up, though the tree holds four edges for each.
    state.SetComplexityN(state.range(0));
}

} // namespace

// Runs 1000, 10000 and 100000 faces; Complexity() fits a growth curve to the times, using the N
// each run sets.
BENCHMARK(BM_CleanUpFaces)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_EdgePairsRTree)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
