// Joist runs and loop rims of the platform framing, beside Boost.Geometry
// crossing the same segments.
//
// BM_PlaceJoistRun/N: one joist run across a floor 2 N + 40 long with N
//   support lines crossing it (at most 200 of them split it), lap 0, so the
//   run makes a member between every two supports; the members are deleted
//   again outside the timing (the run is timed by hand: pausing the timer
//   costs more than a run of 10 takes).
// BM_BoostJoistCrossings/N: boost::geometry::intersection of the same joist
//   segment with each of the N support segments and with the four outline
//   edges, the crossings sorted along the joist.
// BM_FrameLoopRims/N: the rims of a regular N-gon of radius 50 N / (2 pi)
//   whose edges all carry a double rim (two members per edge, each end where
//   the inset edge meets the inset neighbour).
// BM_BoostLoopCorners/N: boost::geometry::intersection of every pair of
//   neighbouring edges of the same N-gon moved in by the same insets, both
//   passes (the corner points the rims end at).
// BM_BoostLoopCornersAndMembers/N: the corners of both ends of each rim by
//   the same intersections, and a plain member made between them: two per
//   edge, as many as frameLoopRims makes.
// BM_FramePlatform/N: framePlatform on a free floor platform 16 N in long
//   and 96 in deep, so that the grid lays N joists at the default 16 in
//   spacing with their rims; the members are deleted outside the timing.
// BM_PlainMembers/N: createFramingMember making N members of the same size
//   in a plain loop into the same picture (the anchor).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "platform/PlatformFraming.h"
#include "platform/frameBox.h"
#include "platform/platEd.h"
#include "platform/platForm.h"

namespace {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostSegment = bg::model::segment<BoostPoint>;

constexpr double kDepth = 96.0;
constexpr double kWidth = 1.5;

struct Framing {
    Document document;
    plan* floor = nullptr;
    plan* target = nullptr;
    platForm* platform = nullptr;
    Framing(const std::vector<Location2>& corners)
    {
        document.setFloorPlan(0, std::make_unique<plan>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        target = document.getFloorPlan(0);
        auto* made = new platForm();
        for (size_t i = 0; i < corners.size(); ++i) {
            made->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
        }
        made->recalculate();
        made->setPlatKind(platForm::kFloor);
        made->setThicknessSteps(192);
        made->setFloorNo(1);
        floor->addPlatform(made, -1);
        platform = made;
    }
    // A new empty plan in place of the target, so that every round starts
    // from an empty picture (deleting leaves the slots behind).
    void renewTarget()
    {
        document.setFloorPlan(0, std::make_unique<plan>(&document));
        target = document.getFloorPlan(0);
    }
    void clearTarget()
    {
        SparsePtrArray<lobject*>& list = target->getPicture().getObjectList();
        for (int32_t i = 0; i < list.size(); ++i) {
            if (list.getAt(i) != nullptr) {
                target->getPicture().deleteObjectAt(i);
            }
        }
    }
};

double floorLength(int64_t n)
{
    return 2.0 * double(n) + 40.0;
}

std::vector<Location2> rectangle(double length)
{
    return {{0, 0}, {0, kDepth}, {length, kDepth}, {length, 0}};
}

std::vector<Location2> polygon(int64_t n)
{
    const double radius = 50.0 * double(n) / (2.0 * M_PI);
    std::vector<Location2> corners;
    for (int64_t i = 0; i < n; ++i) {
        // Clockwise, so that the inside lies right of every edge; a half
        // step keeps every edge off the joist direction.
        const double a = -2.0 * M_PI * (double(i) + 0.5) / double(n);
        corners.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return corners;
}

void BM_PlaceJoistRun(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Framing framing(rectangle(floorLength(n)));
    std::vector<std::unique_ptr<Line>> lines;
    std::vector<CADObject*> supports;
    for (int64_t i = 0; i < n; ++i) {
        const double x = 20.0 + 2.0 * double(i);
        lines.push_back(std::make_unique<Line>(pvector(Location2(x, -10.0), Location2(x, kDepth + 10.0))));
        supports.push_back(lines.back().get());
    }
    joistRunSettings settings;
    settings.target = &framing.target->getPicture();
    settings.direction = Vector2(1.0, 0.0, 1.0);
    settings.width = kWidth;
    settings.supports = &supports;
    settings.lapSteps = 0;
    for (auto _ : state) {
        // Timed by hand around the run alone: pausing the timer costs more
        // than a short run takes.
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(placeJoistRun(*framing.platform, settings, kDepth / 2.0, -1, nullptr));
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        framing.clearTarget();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_BoostJoistCrossings(benchmark::State& state)
{
    const int64_t n = state.range(0);
    const double length = floorLength(n);
    std::vector<BoostSegment> pieces;
    for (int64_t i = 0; i < n; ++i) {
        const double x = 20.0 + 2.0 * double(i);
        pieces.emplace_back(BoostPoint(x, -10.0), BoostPoint(x, kDepth + 10.0));
    }
    const std::vector<Location2> outline = rectangle(length);
    for (size_t i = 0; i < outline.size(); ++i) {
        const Location2& a = outline[i];
        const Location2& b = outline[(i + 1) % outline.size()];
        pieces.emplace_back(BoostPoint(a.x, a.y), BoostPoint(b.x, b.y));
    }
    const BoostSegment joist(BoostPoint(-100.0, kDepth / 2.0 + kWidth / 2.0),
                             BoostPoint(length + 100.0, kDepth / 2.0 + kWidth / 2.0));
    std::vector<double> along;
    std::vector<BoostPoint> points;
    for (auto _ : state) {
        along.clear();
        for (const BoostSegment& piece : pieces) {
            points.clear();
            bg::intersection(joist, piece, points);
            for (const BoostPoint& p : points) {
                along.push_back(p.x() + 100.0);
            }
        }
        std::sort(along.begin(), along.end());
        benchmark::DoNotOptimize(along.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_FrameLoopRims(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Framing framing(polygon(n));
    for (Line* edge : framing.platform->getEdges()) {
        setRimFlags(*edge, platEd::kRim | platEd::kDoubleRim);
    }
    joistRunSettings settings;
    settings.target = &framing.target->getPicture();
    settings.direction = Vector2(1.0, 0.0, 1.0);
    settings.width = kWidth;
    for (auto _ : state) {
        frameLoopRims(*framing.platform, *framing.platform, settings);
        state.PauseTiming();
        framing.clearTarget();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The edge moved right (inside) by the distance, as a Boost segment.
BoostSegment insetSegment(const Location2& a, const Location2& b, double distance)
{
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double nx = (b.y - a.y) / length * distance;
    const double ny = -(b.x - a.x) / length * distance;
    // Long enough to reach the neighbour's inset line past the corner.
    const double ex = (b.x - a.x) / length * 10.0;
    const double ey = (b.y - a.y) / length * 10.0;
    return BoostSegment(BoostPoint(a.x + nx - ex, a.y + ny - ey), BoostPoint(b.x + nx + ex, b.y + ny + ey));
}

void BM_BoostLoopCorners(benchmark::State& state)
{
    const int64_t n = state.range(0);
    const std::vector<Location2> corners = polygon(n);
    const size_t count = corners.size();
    std::vector<BoostPoint> points;
    for (auto _ : state) {
        size_t found = 0;
        for (size_t i = 0; i < count; ++i) {
            const Location2& a = corners[i];
            const Location2& b = corners[(i + 1) % count];
            const Location2& c = corners[(i + 2) % count];
            for (double inset : {kWidth / 2.0, 1.5 * kWidth}) {
                points.clear();
                bg::intersection(insetSegment(a, b, inset), insetSegment(b, c, inset), points);
                found += points.size();
                points.clear();
                bg::intersection(insetSegment(a, b, inset), insetSegment(b, c, inset + kWidth), points);
                found += points.size();
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The corners as above, and a plain member made between each pair of
// corners found (what frameLoopRims makes), into the same kind of picture:
// the anchor with the member making the rims cannot do without.
void BM_BoostLoopCornersAndMembers(benchmark::State& state)
{
    const int64_t n = state.range(0);
    const std::vector<Location2> corners = polygon(n);
    Framing framing(corners);
    const size_t count = corners.size();
    std::vector<BoostPoint> starts;
    std::vector<BoostPoint> ends;
    for (auto _ : state) {
        picture& target = framing.target->getPicture();
        for (size_t i = 0; i < count; ++i) {
            const Location2& z = corners[(i + count - 1) % count];
            const Location2& a = corners[i];
            const Location2& b = corners[(i + 1) % count];
            const Location2& c = corners[(i + 2) % count];
            for (double inset : {kWidth / 2.0, 1.5 * kWidth}) {
                starts.clear();
                ends.clear();
                bg::intersection(insetSegment(z, a, inset), insetSegment(a, b, inset), starts);
                bg::intersection(insetSegment(a, b, inset), insetSegment(b, c, inset), ends);
                if (!starts.empty() && !ends.empty()) {
                    benchmark::DoNotOptimize(createFramingMember(
                        pvector(Location2(starts[0].x(), starts[0].y()), Location2(ends[0].x(), ends[0].y())), kWidth,
                        target));
                }
            }
        }
        state.PauseTiming();
        framing.clearTarget();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

constexpr double kJoistSpacing = 16.0;

void BM_FramePlatform(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Framing framing(rectangle(kJoistSpacing * double(n)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(framePlatform(*framing.platform, framing.document, false));
        state.PauseTiming();
        framing.renewTarget();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_PlainMembers(benchmark::State& state)
{
    const int64_t n = state.range(0);
    Framing framing(rectangle(kJoistSpacing * double(n)));
    for (auto _ : state) {
        picture& target = framing.target->getPicture();
        for (int64_t i = 0; i < n; ++i) {
            const double x = kJoistSpacing * double(i) + kWidth / 2.0;
            benchmark::DoNotOptimize(
                createFramingMember(pvector(Location2(x, 0.0), Location2(x, kDepth)), kWidth, target));
        }
        state.PauseTiming();
        framing.renewTarget();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_FramePlatform)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMembers)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceJoistRun)->RangeMultiplier(10)->Range(10, 1000)->UseManualTime();
BENCHMARK(BM_BoostJoistCrossings)->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(BM_FrameLoopRims)->RangeMultiplier(10)->Range(100, 10000);
BENCHMARK(BM_BoostLoopCorners)->RangeMultiplier(10)->Range(100, 10000);
BENCHMARK(BM_BoostLoopCornersAndMembers)->RangeMultiplier(10)->Range(100, 10000);

BENCHMARK_MAIN();
