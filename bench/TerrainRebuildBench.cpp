// The terrain's full rebuild: N random elevation points on a square site,
// four flat regions and four hills (two of them raised regions), rebuilt in
// its four phases (interpolation by the surface interpolator, the surface
// with the modifier outlines, contours, sun shadows). Each figure reports
// the time of each phase (counters "interpolating", "surface", "contours",
// "shadows", in seconds per rebuild) and the triangles made.
//
// Anchor: the surface alone (BM_SurfaceAlone/N): the same points and site
// triangulated and refined to the same triangle size, heights from the
// points only, without interpolator or modifiers.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "TerrainSite.h"

#include "dialogs/progressDlg.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "terrain/ElevationPoint.h"
#include "terrain/FlatRegion.h"
#include "terrain/Hill.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainSurface.h"

namespace {

using TerrainSpace::Terrain;

constexpr double kSide = bench::kTerrainSiteSide;

// A progress dialog that notes when each phase begins and lets nothing
// else through.
class PhaseClock : public progressDlg {
public:
    PhaseClock() : progressDlg(nullptr, -1, 0) {}
    void pumpMessage() override
    {
        const std::string& phase = getMessage();
        if (phase != mCurrent) {
            close();
            mCurrent = phase;
            mStart = std::chrono::steady_clock::now();
        }
    }
    // Ends the phase that runs.
    void close()
    {
        if (!mCurrent.empty()) {
            seconds[mCurrent] += std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
        }
        mCurrent.clear();
    }
    std::map<std::string, double> seconds;

private:
    std::string mCurrent;
    std::chrono::steady_clock::time_point mStart;
};

struct Site {
    Document document;
    plan* floor = nullptr;
    Terrain terrain;

    explicit Site(int64_t count)
    {
        floor = bench::prepareTerrainSite(document, terrain, count);
        for (int i = 0; i < 4; ++i) {
            const double x = 1500.0 + 2200.0 * i;
            auto* flat = new TerrainSpace::FlatRegion;
            flat->setFromPoints({{x, 1000}, {x + 900, 1000}, {x + 900, 1900}, {x, 1900}}, false, true);
            flat->setClosed(true);
            floor->addObject(flat);
            auto* hill = new TerrainSpace::Hill;
            hill->setRegion(i % 2 == 1);
            hill->setHillHeight(i % 2 == 1 ? 40.0 : 120.0);
            std::vector<Location2> round;
            for (int k = 0; k < 48; ++k) {
                const double a = 2.0 * M_PI * k / 48.0;
                round.emplace_back(x + 450 + 700 * std::cos(a), 6000 + 700 * std::sin(a));
            }
            hill->setFromPoints(round, false, true);
            hill->setClosed(true);
            floor->addObject(hill);
        }
    }
};

void BM_Rebuild(benchmark::State& state)
{
    Site site(state.range(0));
    std::map<std::string, double> total;
    int32_t triangles = 0;
    for (auto _ : state) {
        site.terrain.invalidateAll();
        PhaseClock clock;
        const bool ran = site.terrain.rebuildWith(&clock);
        clock.close();
        if (!ran || site.terrain.wasCancelled()) {
            state.SkipWithError("the rebuild did not run to its end");
            return;
        }
        for (const auto& [phase, seconds] : clock.seconds) {
            total[phase] += seconds;
        }
        triangles = site.terrain.getTerrainSurface().getTriangleCount();
    }
    const double runs = double(state.iterations());
    state.counters["interpolating"] = total["Interpolating"] / runs;
    state.counters["surface"] = total["Generating surface"] / runs;
    state.counters["contours"] = total["Contouring"] / runs;
    state.counters["shadows"] = total["Rebuilding sun shadows"] / runs;
    state.counters["triangles"] = triangles;
}

void BM_SurfaceAlone(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const std::vector<Location3> points = bench::terrainSitePoints(count);
    TerrainSpace::TerrainPolygon site;
    site.getVertices() = {{0, 0, 0}, {kSide, 0, 0}, {kSide, kSide, 0}, {0, kSide, 0}};
    site.setClosed(true);
    site.densify(bench::terrainSiteTriangleSize(count) / 3.0);
    int32_t triangles = 0;
    for (auto _ : state) {
        TerrainSpace::TerrainSurface surface(nullptr);
        surface.setTriangleSize(bench::terrainSiteTriangleSize(count));
        surface.setPerimeter(site, true);
        for (const Location3& p : points) {
            surface.addSamplePoint(p);
        }
        surface.triangulate(false);
        triangles = surface.getTriangleCount();
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = triangles;
}

BENCHMARK(BM_Rebuild)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SurfaceAlone)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
