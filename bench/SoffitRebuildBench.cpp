// The document's soffit rebuild over many roofs, beside Clipper taking the
// same outlines apart.
//
// A grid of small houses (four outer walls and a dividing wall each) with
// the hip roof the program builds over each: N roof planes in all, every
// plane over the one footprint of its house (N about 1000 and 10000).
//
// BM_RebuildSoffits/N: Document::rebuildSoffits of the whole document: the
//   sections found again, the footprints, every plane's soffits and the
//   trims at lower planes.
// BM_ClipperSoffitDifferences/N: for every plane, Clipper's difference of
//   the plane's outline less its house's footprint (the same footprints
//   the rebuild made), which is the least a soffit rebuild must work out.
// Both report the planes ("planes") and the total area of the soffits or
// differences ("area"); the anchor fails when its area and the soffits'
// differ by more than 1e-9 relative.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include "ClipperPath.h"
#include "HouseGrid.h"

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/roofMaster.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"

namespace {

constexpr double kSoffitClipperScale = 1048576.0;

// Four planes a house.
int soffitBenchHouses(int64_t planes) { return int(std::max<int64_t>(1, planes / 4)); }

std::unique_ptr<Document> roofedHouses(int64_t planes)
{
    std::unique_ptr<Document> document = bench_houses::makeHouseGrid(soffitBenchHouses(planes));
    document->makeAllRoofs(Document::kRoofQuiet);
    document->getRoofParms().analyseRoofEdges(false, true);
    return document;
}

std::vector<Roof*> roofPlanesOf(Document& document)
{
    std::vector<Roof*> planes;
    SparsePtrArray<lobject*>& objects = document.getFloorPlan(1)->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
        if (plane != nullptr && !plane->isSoffit() && !plane->isContained()) {
            planes.push_back(plane);
        }
    }
    return planes;
}

double soffitAreaOf(Document& document)
{
    double area = 0.0;
    for (Roof* plane : roofPlanesOf(document)) {
        for (int32_t slot = 0; slot < Roof::kSoffitSlots; ++slot) {
            if (const Roof* soffit = plane->getSoffit(slot)) {
                area += std::fabs(soffit->getArea());
            }
        }
    }
    return area;
}

std::vector<Location2> cornersOf(const polyLine& outline)
{
    std::vector<Location2> corners;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        if (!outline.isEdgeSlotEmpty(i)) {
            corners.push_back(outline.getLine(i).getStart());
        }
    }
    return corners;
}

struct Box {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void add(const Location2& p)
    {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    bool meets(const Box& o) const { return !(o.x0 > x1 || x0 > o.x1 || o.y0 > y1 || y0 > o.y1); }
};

void BM_RebuildSoffits(benchmark::State& state)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = roofedHouses(state.range(0));
    for (auto _ : state) {
        document->rebuildSoffits(nullptr);
    }
    state.counters["planes"] = double(roofPlanesOf(*document).size());
    state.counters["area"] = soffitAreaOf(*document);
}

void BM_ClipperSoffitDifferences(benchmark::State& state)
{
    UnitSystemGuard units(false);
    std::unique_ptr<Document> document = roofedHouses(state.range(0));
    // The rebuild once, for its footprints (the sections it leaves in the
    // roof master) and its area.
    document->rebuildSoffits(nullptr);
    const double soffits = soffitAreaOf(*document);
    std::vector<std::vector<Location2>> footprints;
    std::vector<Box> footprintBoxes;
    for (roofSec* head : document->getRoofParms().getRoofMaster()->presentSections()) {
        if (head->isContained()) {
            continue;
        }
        footprints.push_back(cornersOf(*head));
        Box box;
        for (const Location2& p : footprints.back()) {
            box.add(p);
        }
        footprintBoxes.push_back(box);
    }
    // Each plane with the footprint of its house.
    std::vector<ClipperLib::Path> subjects;
    std::vector<ClipperLib::Path> clips;
    const std::vector<Roof*> planes = roofPlanesOf(*document);
    for (Roof* plane : planes) {
        const std::vector<Location2> outline = cornersOf(*plane);
        Box box;
        for (const Location2& p : outline) {
            box.add(p);
        }
        for (size_t k = 0; k < footprints.size(); ++k) {
            if (footprintBoxes[k].meets(box)) {
                subjects.push_back(clipperPath(outline, kSoffitClipperScale));
                clips.push_back(clipperPath(footprints[k], kSoffitClipperScale));
                break;
            }
        }
    }
    double area = 0.0;
    for (auto _ : state) {
        area = 0.0;
        for (size_t i = 0; i < subjects.size(); ++i) {
            ClipperLib::Clipper cut;
            cut.AddPath(subjects[i], ClipperLib::ptSubject, true);
            cut.AddPath(clips[i], ClipperLib::ptClip, true);
            ClipperLib::Paths rest;
            cut.Execute(ClipperLib::ctDifference, rest, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            for (const ClipperLib::Path& path : rest) {
                area += std::fabs(ClipperLib::Area(path)) * (ClipperLib::Orientation(path) ? 1.0 : -1.0);
            }
        }
        benchmark::DoNotOptimize(area);
    }
    area = std::fabs(area) / (kSoffitClipperScale * kSoffitClipperScale);
    state.counters["planes"] = double(planes.size());
    state.counters["area"] = area;
    if (!(std::fabs(area - soffits) <= 1e-9 * std::max(area, soffits))) {
        state.SkipWithError("the differences and the soffits cover different areas");
    }
}

} // namespace

BENCHMARK(BM_RebuildSoffits)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperSoffitDifferences)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
