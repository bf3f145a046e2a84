// Deck plank rows laid over a deck outline, beside Clipper clipping the
// same plank strips against the same outline.
//
// The deck is a comb: a base ten rows deep and six teeth 100 in wide with
// 4 in gaps between them, so that every row over the teeth falls into six
// planks. Its depth is chosen for N planks (N = 100, 1000, 10000); the rows
// are 5.5 in planks with 0.1875 in gaps and fit the depth exactly.
//
// BM_LayPlankRows/N: layPlankRows over the deck platform (the planks made,
//   fitted to the outline and added to the plan's picture).
// BM_ClipperPlankRows/N: the same strips, one per row, intersected with the
//   outline by Clipper.
// Both report the plank count ("planks") and their total area ("area"); the
// benchmark fails when the area is not the deck's covered area to 1e-9
// relative.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include "ClipperPath.h"

#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/DeckLayout.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"

namespace {

constexpr double kPlankWidth = 5.5;
constexpr double kPlankGap = 0.1875;
constexpr double kPitch = kPlankWidth + kPlankGap;
constexpr int kBaseRows = 10;
constexpr int kTeeth = 6;
constexpr double kToothWidth = 100.0;
constexpr double kToothGap = 4.0;
constexpr double kDeckWidth = kTeeth * kToothWidth + (kTeeth - 1) * kToothGap;
constexpr double kClipperScale = 1048576.0;

int rowsFor(int planks)
{
    return kBaseRows + (planks - kBaseRows) / kTeeth;
}

// The comb clockwise (its inside on the right), base at y = 0.
std::vector<Location2> combCorners(int rows)
{
    const double base = kBaseRows * kPitch - kPlankGap;
    const double top = rows * kPitch - kPlankGap;
    std::vector<Location2> corners{{0, 0}, {0, top}};
    for (int t = 0; t < kTeeth; ++t) {
        const double x = t * (kToothWidth + kToothGap);
        if (t > 0) {
            corners.push_back({x, base});
            corners.push_back({x, top});
        }
        corners.push_back({x + kToothWidth, top});
        if (t + 1 < kTeeth) {
            corners.push_back({x + kToothWidth, base});
        }
    }
    corners.push_back({kDeckWidth, 0});
    return corners;
}

// The plank area the rows cover: every row's width times its run.
double coveredArea(int rows)
{
    return kPlankWidth * (kBaseRows * kDeckWidth + (rows - kBaseRows) * kTeeth * kToothWidth);
}

platForm* combPlatform(const std::vector<Location2>& corners)
{
    auto* platform = new platForm();
    for (size_t i = 0; i < corners.size(); ++i) {
        platform->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    platform->recalculate();
    platform->setPlatKind(platForm::kFloor);
    platform->setElevation(100.0);
    platform->setThicknessSteps(192);
    platform->setFloorNo(1);
    return platform;
}

void checkArea(benchmark::State& state, double area, int rows)
{
    const double whole = coveredArea(rows);
    if (std::fabs(area - whole) > 1e-9 * whole) {
        state.SkipWithError("the planks do not cover the deck");
    }
}

void BM_LayPlankRows(benchmark::State& state)
{
    UnitSystemGuard units(false);
    const int rows = rowsFor(int(state.range(0)));
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    platForm* platform = combPlatform(combCorners(rows));
    floor.addPlatform(platform, -1);
    // The bottom edge, run backwards, puts the rows above it.
    const pvector reference(Location2(kDeckWidth, 0), Vector2(-1, 0, kDeckWidth));
    double area = 0.0;
    double planks = 0.0;
    for (auto _ : state) {
        layPlankRows(*platform, floor, kPlankWidth, kPlankGap, nullptr, nullptr, nullptr, reference);
        state.PauseTiming();
        area = 0.0;
        planks = 0.0;
        SparsePtrArray<lobject*>& list = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < list.size(); ++i) {
            if (const auto* plank = dynamic_cast<const frameBox*>(list.getAt(i))) {
                area += plank->getLength() * plank->getWidth();
                planks += 1.0;
            }
            floor.getPicture().deleteObjectAt(i);
        }
        state.ResumeTiming();
    }
    state.counters["planks"] = planks;
    state.counters["area"] = area;
    checkArea(state, area, rows);
}

void BM_ClipperPlankRows(benchmark::State& state)
{
    const int rows = rowsFor(int(state.range(0)));
    const ClipperLib::Path outline = clipperPath(combCorners(rows), kClipperScale);
    std::vector<ClipperLib::Path> strips;
    for (int k = 0; k < rows; ++k) {
        const double y0 = k * kPitch;
        const double y1 = y0 + kPlankWidth;
        const std::vector<Location2> strip{{-10, y0}, {-10, y1}, {kDeckWidth + 10, y1}, {kDeckWidth + 10, y0}};
        strips.push_back(clipperPath(strip, kClipperScale));
    }
    double area = 0.0;
    double planks = 0.0;
    for (auto _ : state) {
        area = 0.0;
        planks = 0.0;
        for (const ClipperLib::Path& strip : strips) {
            ClipperLib::Clipper clip;
            clip.AddPath(strip, ClipperLib::ptSubject, true);
            clip.AddPath(outline, ClipperLib::ptClip, true);
            ClipperLib::Paths pieces;
            clip.Execute(ClipperLib::ctIntersection, pieces, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            for (const ClipperLib::Path& piece : pieces) {
                area += std::fabs(ClipperLib::Area(piece));
                planks += 1.0;
            }
        }
        area /= kClipperScale * kClipperScale;
        benchmark::DoNotOptimize(area);
    }
    state.counters["planks"] = planks;
    state.counters["area"] = area;
    checkArea(state, area, rows);
}

} // namespace

BENCHMARK(BM_LayPlankRows)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperPlankRows)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
