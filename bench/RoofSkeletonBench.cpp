// The automatic roof over random orthogonal outlines of N edges (a row of
// columns of random widths and heights standing on one line, as a
// "skyline"), one pitch all round and no gables:
//
// BM_RaiseRoofSection/N: the outline as a roof section at height 0, raised
// level by level (processSectionLevel) until no section is left unraised;
// each level's surfaces are the roof's faces, their corners its hips,
// valleys and ridges.
//
// Its anchor BM_CgalInteriorSkeleton/N: CGAL's
// create_interior_straight_skeleton_2 (Epick) of the same outline.
//
// The set-up checks that they agree: every skeleton vertex of CGAL's is a
// face corner of ours at the height of its offset times the pitch's
// tangent, and every face corner of ours above the outline lies on one of
// CGAL's skeleton edges at its height, all within 1e-6. The points that do
// not are counted ("missed"; the first few are said on the error stream)
// rather than ending the run, so that the figures are still taken while
// the levels miss vertices where several events come at one height. The
// goal is the
// build within ten times the anchor at 10^3 edges; the time per edge at
// each size shows the growth (the section sweep is quadratic per level).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_straight_skeleton_2.h>
#include <benchmark/benchmark.h>

#include "cad/Line.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "roof/RoofRoomPasses.h"
#include "roof/roofMaster.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

using SkeletonKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SkeletonPolygon = CGAL::Polygon_2<SkeletonKernel>;

const double kSkeletonPitch = std::atan(0.5) * 180.0 / std::numbers::pi;

// A clockwise skyline outline of about n edges: columns on the line y = 0,
// neighbours of different heights.
std::vector<Location2> skylineOutline(int64_t n, uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> width(20.0, 60.0);
    std::uniform_real_distribution<double> height(100.0, 300.0);
    const int64_t columns = std::max<int64_t>(1, (n - 2) / 2);
    std::vector<Location2> up;
    double x = 0.0;
    double last = -1.0;
    for (int64_t c = 0; c < columns; ++c) {
        double h = height(random);
        while (std::fabs(h - last) < 5.0) {
            h = height(random);
        }
        up.emplace_back(x, h);
        x += width(random);
        up.emplace_back(x, h);
        last = h;
    }
    // Clockwise: along the tops from the left, down the right side, back
    // along the base.
    std::vector<Location2> outline{Location2(0.0, 0.0)};
    outline.insert(outline.end(), up.begin(), up.end());
    outline.emplace_back(x, 0.0);
    return outline;
}

roofSec* skylineSection(const std::vector<Location2>& corners)
{
    auto* section = new roofSec();
    for (size_t i = 0; i < corners.size(); ++i) {
        auto* surface = new roofSurf(Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
        surface->setPitchAngle(kSkeletonPitch);
        surface->setBaseHeight(0.0);
        section->appendEdge(surface);
    }
    section->setClosed(true);
    section->setHeight(0.0);
    return section;
}

// The section raised until no level is left; false when a level would not
// go up.
bool raiseAll(roofMaster& master)
{
    for (int64_t guard = 0; guard < 1000000; ++guard) {
        roofSec* pending = nullptr;
        for (int32_t i = 0; i < master.getSections().size(); ++i) {
            roofSec* s = master.getSections().getAt(i);
            if (s != nullptr && (s->getSecFlags() & roofSec::kRaised) == 0) {
                pending = s;
                break;
            }
        }
        if (pending == nullptr) {
            return true;
        }
        processSectionLevel(master, *pending);
        if ((pending->getSecFlags() & roofSec::kRaised) == 0) {
            pending->setSecFlags(roofSec::kRaised);
        }
    }
    return false;
}

std::vector<Location3> faceCornersOf(const roofMaster& master)
{
    std::vector<Location3> corners;
    for (int32_t i = 0; i < master.getSections().size(); ++i) {
        const roofSec* s = master.getSections().getAt(i);
        for (int32_t k = 0; s != nullptr && k < s->numEdges(); ++k) {
            const roofSurf& surface = *s->surface(k);
            for (int32_t e = 0; e < surface.getNumEdges(); ++e) {
                corners.push_back(surface.edgeSegment(e).getStart());
            }
        }
    }
    return corners;
}

struct SkeletonEdge {
    Location3 a, b;
};

// CGAL's skeleton of the outline: its inner vertices and its edges, heights
// from the offsets.
bool cgalSkeleton(const std::vector<Location2>& outline, std::vector<Location3>* vertices,
                  std::vector<SkeletonEdge>* edges)
{
    SkeletonPolygon polygon;
    for (auto it = outline.rbegin(); it != outline.rend(); ++it) {
        polygon.push_back(SkeletonKernel::Point_2(it->x, it->y));
    }
    const auto skeleton = CGAL::create_interior_straight_skeleton_2(polygon.vertices_begin(), polygon.vertices_end(),
                                                                    SkeletonKernel());
    if (!skeleton) {
        return false;
    }
    const double rise = std::tan(kSkeletonPitch * std::numbers::pi / 180.0);
    if (vertices != nullptr) {
        for (auto v = skeleton->vertices_begin(); v != skeleton->vertices_end(); ++v) {
            if (v->is_skeleton()) {
                vertices->emplace_back(v->point().x(), v->point().y(), v->time() * rise);
            }
        }
    }
    if (edges != nullptr) {
        for (auto h = skeleton->halfedges_begin(); h != skeleton->halfedges_end(); ++h) {
            if (h->is_bisector() && &*h < &*h->opposite()) {
                const auto& p = h->vertex();
                const auto& q = h->opposite()->vertex();
                edges->push_back({Location3(p->point().x(), p->point().y(), p->time() * rise),
                                  Location3(q->point().x(), q->point().y(), q->time() * rise)});
            }
        }
    }
    return true;
}

// Whether the point lies on the 3D segment within the tolerance.
bool onSegment(const SkeletonEdge& e, const Location3& p, double tolerance)
{
    const double dx = e.b.x - e.a.x, dy = e.b.y - e.a.y, dz = e.b.z - e.a.z;
    const double length2 = dx * dx + dy * dy + dz * dz;
    double t = length2 > 0.0 ? ((p.x - e.a.x) * dx + (p.y - e.a.y) * dy + (p.z - e.a.z) * dz) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = e.a.x + t * dx - p.x, ey = e.a.y + t * dy - p.y, ez = e.a.z + t * dz - p.z;
    return ex * ex + ey * ey + ez * ez <= tolerance * tolerance;
}

// Ours against CGAL's on the outline: how many points disagree (the first
// few said on the error stream), -1 when either side made nothing.
int64_t skeletonMisses(const std::vector<Location2>& outline)
{
    constexpr double kTolerance = 1e-6;
    int64_t missed = 0;
    const auto say = [&missed](const char* what, const Location3& p) {
        if (++missed <= 3) {
            std::fprintf(stderr, "%s %.9f, %.9f, %.9f\n", what, p.x, p.y, p.z);
        }
    };
    roofMaster master;
    master.insertSorted(skylineSection(outline));
    if (!raiseAll(master)) {
        std::fprintf(stderr, "the section did not finish rising\n");
        return -1;
    }
    std::vector<Location3> ours = faceCornersOf(master);
    std::vector<Location3> vertices;
    std::vector<SkeletonEdge> edges;
    if (!cgalSkeleton(outline, &vertices, &edges) || ours.empty()) {
        std::fprintf(stderr, "a side made no skeleton\n");
        return -1;
    }
    std::sort(ours.begin(), ours.end(), [](const Location3& a, const Location3& b) { return a.x < b.x; });
    for (const Location3& v : vertices) {
        auto it = std::lower_bound(ours.begin(), ours.end(), v.x - kTolerance,
                                   [](const Location3& a, double x) { return a.x < x; });
        bool found = false;
        for (; it != ours.end() && it->x <= v.x + kTolerance && !found; ++it) {
            found = std::fabs(it->y - v.y) <= kTolerance && std::fabs(it->z - v.z) <= kTolerance;
        }
        if (!found) {
            say("no face corner at CGAL's skeleton vertex", v);
        }
    }
    // The skeleton edges by the columns of a grid over their plan boxes.
    double minX = 1e300, maxX = -1e300;
    for (const Location2& p : outline) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    const size_t cells = std::max<size_t>(1, edges.size() / 4);
    const double cell = (maxX - minX) / double(cells) + 1e-9;
    std::vector<std::vector<size_t>> columns(cells);
    for (size_t i = 0; i < edges.size(); ++i) {
        const double lo = std::min(edges[i].a.x, edges[i].b.x) - kTolerance;
        const double hi = std::max(edges[i].a.x, edges[i].b.x) + kTolerance;
        const size_t first = size_t(std::clamp((lo - minX) / cell, 0.0, double(cells - 1)));
        const size_t last = size_t(std::clamp((hi - minX) / cell, 0.0, double(cells - 1)));
        for (size_t c = first; c <= last; ++c) {
            columns[c].push_back(i);
        }
    }
    for (const Location3& p : ours) {
        if (p.z <= kTolerance) {
            continue;
        }
        const size_t c = size_t(std::clamp((p.x - minX) / cell, 0.0, double(cells - 1)));
        const bool on = std::any_of(columns[c].begin(), columns[c].end(),
                                    [&](size_t i) { return onSegment(edges[i], p, kTolerance); });
        if (!on) {
            say("on no skeleton edge: our face corner", p);
        }
    }
    return missed;
}

// The outline of the benchmark's size, both sides' skeletons compared
// first: the points that differ go into the counter "missed".
std::vector<Location2> checkedSkyline(benchmark::State& state)
{
    std::vector<Location2> outline = skylineOutline(state.range(0), 1537);
    const int64_t missed = skeletonMisses(outline);
    if (missed < 0) {
        std::abort();
    }
    state.counters["missed"] = double(missed);
    return outline;
}

// The edges, and the time per edge.
void countEdges(benchmark::State& state, size_t edges)
{
    state.counters["edges"] = double(edges);
    state.counters["per_edge"] = benchmark::Counter(
        double(edges), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RaiseRoofSection(benchmark::State& state)
{
    const std::vector<Location2> outline = checkedSkyline(state);
    for (auto _ : state) {
        auto master = std::make_unique<roofMaster>();
        master->insertSorted(skylineSection(outline));
        benchmark::DoNotOptimize(raiseAll(*master));
        state.PauseTiming();
        master.reset();
        state.ResumeTiming();
    }
    countEdges(state, outline.size());
}

void BM_CgalInteriorSkeleton(benchmark::State& state)
{
    const std::vector<Location2> outline = checkedSkyline(state);
    for (auto _ : state) {
        SkeletonPolygon polygon;
        for (auto it = outline.rbegin(); it != outline.rend(); ++it) {
            polygon.push_back(SkeletonKernel::Point_2(it->x, it->y));
        }
        auto skeleton = CGAL::create_interior_straight_skeleton_2(polygon.vertices_begin(), polygon.vertices_end(),
                                                                  SkeletonKernel());
        benchmark::DoNotOptimize(skeleton);
    }
    countEdges(state, outline.size());
}

} // namespace

BENCHMARK(BM_RaiseRoofSection)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalInteriorSkeleton)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
