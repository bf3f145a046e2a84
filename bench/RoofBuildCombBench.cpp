// The whole automatic roof build of a document (Document::makeAllRoofs,
// from a kept roof section, with the repair passes and the planes placed in
// the plan) over comb footprints of N edges: a back 240 deep with teeth 60
// wide and 180 long, 60 apart, one pitch of 6 in 12 all round.
//
// BM_MakeAllRoofsComb/N: the build, old planes replaced each time.
// Its anchor BM_CgalCombSkeleton/N: CGAL's create_interior_straight_skeleton_2
// (Epick) of the same outline. The goal is the build within three times
// the anchor.
//
// Before the figures are taken both sides are checked on a 480 x 360
// rectangle: its ridge runs from (180, 180) to (300, 180) at height 90 in
// both, else the run ends.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_straight_skeleton_2.h>
#include <benchmark/benchmark.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "roof/Roof.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

using CombKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CombPolygon = CGAL::Polygon_2<CombKernel>;

const double kCombPitch = std::atan(0.5) * 180.0 / std::numbers::pi;

// A clockwise comb of about n edges: a back between y = 0 and y = 240 and
// teeth 60 wide hanging 180 down from it, 60 apart, the first at x = 0.
std::vector<Location2> combOutline(int64_t n)
{
    const int64_t teeth = std::max<int64_t>(1, n / 4);
    const double width = 120.0 * double(teeth - 1) + 60.0;
    // Up the first tooth's left side, along the back's top, down the last
    // tooth's right side, then west along the teeth and the gaps.
    std::vector<Location2> outline{{0.0, -180.0}, {0.0, 240.0}, {width, 240.0}};
    for (int64_t t = teeth - 1; t >= 0; --t) {
        const double left = 120.0 * double(t);
        outline.emplace_back(left + 60.0, -180.0);
        if (t > 0) {
            outline.emplace_back(left, -180.0);
            outline.emplace_back(left, 0.0);
            outline.emplace_back(left - 60.0, 0.0);
        }
    }
    return outline;
}

// A document with floor 1 and the outline as a kept roof section at height
// 0 in its plan.
struct CombHouse {
    Document document;
    plan* floor = nullptr;

    explicit CombHouse(const std::vector<Location2>& corners)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        auto* section = new roofSec();
        for (size_t i = 0; i < corners.size(); ++i) {
            auto* surface = new roofSurf(Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
            surface->setPitchAngle(kCombPitch);
            surface->setBaseHeight(0.0);
            surface->setFloor(1);
            section->appendEdge(surface);
        }
        section->setClosed(true);
        section->setHeight(0.0);
        section->setFloor(1);
        section->setSecBits(roofSec::kGeneratedSection);
        floor->getPicture().addObject(section);
    }
    // The build; the number of planes made (soffits aside).
    size_t build()
    {
        document.makeAllRoofs(Document::kRoofQuiet | Document::kRoofFromKeptSections);
        size_t planes = 0;
        SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            const auto* plane = dynamic_cast<const Roof*>(objects.getAt(i));
            planes += plane != nullptr && !plane->isSoffit() ? 1 : 0;
        }
        return planes;
    }
};

std::unique_ptr<CGAL::Straight_skeleton_2<CombKernel>> combSkeleton(const std::vector<Location2>& outline)
{
    CombPolygon polygon;
    for (auto it = outline.rbegin(); it != outline.rend(); ++it) {
        polygon.push_back(CombKernel::Point_2(it->x, it->y));
    }
    auto made = CGAL::create_interior_straight_skeleton_2(polygon.vertices_begin(), polygon.vertices_end(), CombKernel());
    return made ? std::make_unique<CGAL::Straight_skeleton_2<CombKernel>>(*made) : nullptr;
}

bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-6;
}

// The rectangle's ridge from both sides.
bool rectangleRidgesAgree()
{
    const std::vector<Location2> rectangle = {{0, 0}, {0, 360}, {480, 360}, {480, 0}};
    const double rise = std::tan(kCombPitch * std::numbers::pi / 180.0);
    bool cgalLeft = false;
    bool cgalRight = false;
    const auto skeleton = combSkeleton(rectangle);
    if (skeleton == nullptr) {
        return false;
    }
    for (auto v = skeleton->vertices_begin(); v != skeleton->vertices_end(); ++v) {
        if (v->is_skeleton() && near(v->time() * rise, 90.0) && near(v->point().y(), 180.0)) {
            cgalLeft = cgalLeft || near(v->point().x(), 180.0);
            cgalRight = cgalRight || near(v->point().x(), 300.0);
        }
    }
    CombHouse house(rectangle);
    if (house.build() != 4) {
        std::fprintf(stderr, "the rectangle did not give four planes\n");
        return false;
    }
    bool oursLeft = false;
    bool oursRight = false;
    SparsePtrArray<lobject*>& objects = house.floor->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        const auto* plane = dynamic_cast<const Roof*>(objects.getAt(i));
        const roofSurf* source = plane != nullptr ? plane->getSourceSurface() : nullptr;
        for (int32_t e = 0; source != nullptr && e < source->getNumEdges(); ++e) {
            const Location3& p = source->edgeSegment(e).getStart();
            if (near(p.z, 90.0) && near(p.y, 180.0)) {
                oursLeft = oursLeft || near(p.x, 180.0);
                oursRight = oursRight || near(p.x, 300.0);
            }
        }
    }
    if (!(cgalLeft && cgalRight && oursLeft && oursRight)) {
        std::fprintf(stderr, "rectangle ridge: CGAL %d %d, build %d %d\n", cgalLeft, cgalRight, oursLeft, oursRight);
        return false;
    }
    return true;
}

void checkOnce()
{
    static const bool agreed = rectangleRidgesAgree();
    if (!agreed) {
        std::abort();
    }
}

void countCombEdges(benchmark::State& state, size_t edges)
{
    state.counters["edges"] = double(edges);
}

void BM_MakeAllRoofsComb(benchmark::State& state)
{
    checkOnce();
    const std::vector<Location2> outline = combOutline(state.range(0));
    CombHouse house(outline);
    size_t planes = 0;
    for (auto _ : state) {
        planes = house.build();
        benchmark::DoNotOptimize(planes);
    }
    state.counters["planes"] = double(planes);
    countCombEdges(state, outline.size());
}

void BM_CgalCombSkeleton(benchmark::State& state)
{
    checkOnce();
    const std::vector<Location2> outline = combOutline(state.range(0));
    for (auto _ : state) {
        auto skeleton = combSkeleton(outline);
        benchmark::DoNotOptimize(skeleton);
    }
    countCombEdges(state, outline.size());
}

} // namespace

BENCHMARK(BM_MakeAllRoofsComb)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalCombSkeleton)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
