// One ceiling cut along the floor platforms over it, beside Clipper cutting
// the same outline by the same polygons.
//
// N floor platforms of 100 x 100 stand in rows of ten over one ceiling that
// covers them all (N = 10, 100, 1000).
//
// BM_SplitCeilingPlatform/N: splitCeilingPlatform of the ceiling (every
//   piece cut along each floor platform in turn).
// BM_ClipperCutCeiling/N: the same cut with Clipper: for each floor polygon
//   in turn, the pieces that meet it are split into their part inside it
//   (intersection) and outside it (difference).
// Both report the total area of the pieces ("area"); the benchmark fails
// when the two differ by more than 1e-9 relative.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include "ClipperPath.h"

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/CeilingSplit.h"
#include "platform/platForm.h"

namespace {

constexpr double kClipperScale = 1048576.0;

// The corners of cell i, clockwise (its inside on the right).
std::vector<Location2> cell(int i)
{
    const double x = 100.0 * (i % 10);
    const double y = 100.0 * (i / 10);
    return {{x, y}, {x, y + 100}, {x + 100, y + 100}, {x + 100, y}};
}

std::vector<Location2> ceilingCorners(int n)
{
    const double rows = std::ceil(n / 10.0);
    const double width = 100.0 * std::min(n, 10);
    return {{0, 0}, {0, 100 * rows}, {width, 100 * rows}, {width, 0}};
}

platForm* platformOver(const std::vector<Location2>& corners, int32_t kind)
{
    auto* platform = new platForm();
    for (size_t i = 0; i < corners.size(); ++i) {
        platform->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    platform->recalculate();
    platform->setPlatKind(kind);
    platform->setElevation(100.0);
    platform->setThicknessSteps(192);
    return platform;
}

void BM_SplitCeilingPlatform(benchmark::State& state)
{
    UnitSystemGuard units(false);
    const int n = int(state.range(0));
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(2);
    for (int i = 0; i < n; ++i) {
        floor.addPlatform(platformOver(cell(i), platForm::kFloor), -1);
    }
    double area = 0.0;
    for (auto _ : state) {
        std::vector<platForm*> pieces;
        splitCeilingPlatform(pieces, floor, platformOver(ceilingCorners(n), platForm::kCeilingBelow), n + 1);
        state.PauseTiming();
        area = 0.0;
        for (platForm* piece : pieces) {
            area += piece->getArea();
            delete piece;
        }
        state.ResumeTiming();
    }
    state.counters["area"] = area;
    const double whole = std::fabs(ceilingCorners(n)[2].x * ceilingCorners(n)[2].y);
    if (std::fabs(area - whole) > 1e-9 * whole) {
        state.SkipWithError("the pieces do not cover the ceiling");
    }
}

void BM_ClipperCutCeiling(benchmark::State& state)
{
    const int n = int(state.range(0));
    std::vector<ClipperLib::Path> floors;
    for (int i = 0; i < n; ++i) {
        floors.push_back(clipperPath(cell(i), kClipperScale));
    }
    const ClipperLib::Path ceiling = clipperPath(ceilingCorners(n), kClipperScale);
    double area = 0.0;
    for (auto _ : state) {
        std::vector<ClipperLib::Paths> pieces{{ceiling}};
        for (const ClipperLib::Path& cover : floors) {
            const ClipperLib::IntRect coverBox = [&cover] {
                ClipperLib::Clipper bounds;
                bounds.AddPath(cover, ClipperLib::ptSubject, true);
                return bounds.GetBounds();
            }();
            std::vector<ClipperLib::Paths> next;
            for (ClipperLib::Paths& piece : pieces) {
                ClipperLib::Clipper bounds;
                bounds.AddPaths(piece, ClipperLib::ptSubject, true);
                const ClipperLib::IntRect box = bounds.GetBounds();
                if (box.right < coverBox.left || coverBox.right < box.left || box.bottom < coverBox.top ||
                    coverBox.bottom < box.top) {
                    next.push_back(std::move(piece));
                    continue;
                }
                ClipperLib::Paths inside;
                ClipperLib::Paths outside;
                ClipperLib::Clipper cut;
                cut.AddPaths(piece, ClipperLib::ptSubject, true);
                cut.AddPath(cover, ClipperLib::ptClip, true);
                cut.Execute(ClipperLib::ctIntersection, inside, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
                cut.Execute(ClipperLib::ctDifference, outside, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
                if (inside.empty() || outside.empty()) {
                    next.push_back(std::move(piece));
                    continue;
                }
                next.push_back(std::move(inside));
                next.push_back(std::move(outside));
            }
            pieces = std::move(next);
        }
        state.PauseTiming();
        area = 0.0;
        for (const ClipperLib::Paths& piece : pieces) {
            for (const ClipperLib::Path& path : piece) {
                area += std::fabs(ClipperLib::Area(path)) * (ClipperLib::Orientation(path) ? 1.0 : -1.0);
            }
        }
        area = std::fabs(area) / (kClipperScale * kClipperScale);
        state.ResumeTiming();
    }
    state.counters["area"] = area;
    const double whole = std::fabs(ceilingCorners(n)[2].x * ceilingCorners(n)[2].y);
    if (std::fabs(area - whole) > 1e-9 * whole) {
        state.SkipWithError("the pieces do not cover the ceiling");
    }
}

} // namespace

BENCHMARK(BM_SplitCeilingPlatform)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperCutCeiling)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
