// The terrain's contour lines: a surface of about N triangles (random
// elevation points on the square site, its outline at a height between two
// levels, refined to the site's triangle size), traced at every 10 units of height (29 levels over heights 0 to
// 300) into joined polylines.
//
// Anchor: matplotlib's tricontour (its TriContourGenerator, Python 3, bench
// only) over the same points and triangles at the same levels
// (BM_Tricontour/N), timed by the peer script itself, best of its repeats.
// Both figures report the contour segments they made (counter "segments");
// the anchor also reports the levels whose segment counts differ from the
// terrain's ("levelsDiffer", 0 when both agree).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchFolders.h"
#include "TerrainSite.h"

#include "dialogs/progressDlg.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainContour.h"
#include "terrain/TerrainSurface.h"
#include "terrain/TreeCursor.h"

extern char** environ;

namespace {

using TerrainSpace::Terrain;

constexpr double kSide = bench::kTerrainSiteSide;
constexpr double kInterval = 10.0;

struct ContourSite {
    Terrain terrain;
    progressDlg dialog{nullptr, -1, 0};

    // About twice as many triangles as points once refined.
    explicit ContourSite(int64_t triangles)
    {
        const int64_t count = std::max<int64_t>(3, triangles / 2);
        TerrainSpace::TerrainSurface& surface = terrain.getTerrainSurface();
        // The surface of a terrain takes its triangle size from the settings.
        terrain.getProperties().surfaceTriangleSize = bench::terrainSiteTriangleSize(count);
        TerrainSpace::TerrainPolygon square;
        square.getVertices() = {{0, 0, 155}, {kSide, 0, 155}, {kSide, kSide, 155}, {0, kSide, 155}};
        square.setClosed(true);
        surface.setPerimeter(square, true);
        for (const Location3& p : bench::terrainSitePoints(count)) {
            surface.addSamplePoint(p);
        }
        surface.triangulate(false);
        TerrainSpace::TerrainProperties& settings = terrain.getProperties();
        settings.contourInterval = kInterval;
        settings.contourOffset = 0.0;
        settings.contourSmoothingPasses = 0;
        terrain.setProgressDialog(&dialog);
    }
    ~ContourSite() { terrain.setProgressDialog(nullptr); }

    // Segments per level of the lines traced.
    std::map<double, int64_t> trace()
    {
        TerrainSpace::TerrainContour& contours = terrain.getContours();
        contours.clearLines();
        contours.build(terrain.getTerrainSurface());
        std::map<double, int64_t> segments;
        for (const auto& line : contours.getLines()) {
            const int64_t points = line->getPolygon().size();
            segments[line->getElevation()] += line->getPolygon().isClosed() ? points : points - 1;
        }
        return segments;
    }

    // The points (z as the surface holds them) and triangles as the peer
    // reads them.
    bool writeMesh(const std::string& path) const
    {
        std::ofstream out(path);
        out.precision(17);
        std::map<const Location3*, int64_t> index;
        const TerrainSpace::TerrainSurface& surface = terrain.getTerrainSurface();
        TerrainSpace::TreeCursor<Location3> points{surface.getPointTree().getRootSlot()};
        for (const Location3* p = points.first(); p != nullptr; p = points.next()) {
            index.emplace(p, int64_t(index.size()));
            out << p->x << ' ' << p->y << ' ' << p->z << '\n';
        }
        out << '\n';
        TerrainSpace::TreeCursor<TerrainSpace::TerrainTriangle> triangles{surface.getTriangleTree().getRootSlot()};
        for (const auto* t = triangles.first(); t != nullptr; t = triangles.next()) {
            if ((t->flags & TerrainSpace::TerrainTriangle::kHidden) != 0) {
                continue;
            }
            out << index.at(t->vertices[0]) << ' ' << index.at(t->vertices[1]) << ' ' << index.at(t->vertices[2])
                << '\n';
        }
        out.flush();
        return bool(out);
    }
};

std::vector<double> levels()
{
    std::vector<double> out;
    for (int k = 1; k * kInterval < 300.0; ++k) {
        out.push_back(k * kInterval);
    }
    return out;
}

void BM_Contours(benchmark::State& state)
{
    ContourSite site(state.range(0));
    int64_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (const auto& [level, count] : site.trace()) {
            total += count;
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["segments"] = double(total);
    state.counters["triangles"] = site.terrain.getTerrainSurface().getTriangleCount();
}

// Runs the peer on the mesh; its output, empty when it failed.
std::string runPeer(const std::string& mesh, int repeats)
{
    const std::string script = std::string(OLVARO_BENCH_DIR) + "/tricontour_peer.py";
    std::vector<std::string> args = {"/usr/bin/python3", script, mesh, std::to_string(repeats)};
    for (const double level : levels()) {
        args.push_back(std::to_string(level));
    }
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, size_t(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    return output;
}

void BM_Tricontour(benchmark::State& state)
{
    bench_support::BenchFolders folders;
    ContourSite site(state.range(0));
    const std::map<double, int64_t> ours = site.trace();
    const std::string mesh = std::string(getenv("OLVARO_TEST_ROOT") != nullptr ? getenv("OLVARO_TEST_ROOT") : "/tmp") +
                             "/contour-mesh.txt";
    if (!site.writeMesh(mesh)) {
        state.SkipWithError("the mesh could not be written");
        return;
    }
    int64_t total = 0;
    int differ = 0;
    for (auto _ : state) {
        const std::string output = runPeer(mesh, 3);
        if (output.empty()) {
            state.SkipWithError("the peer did not run (python3-matplotlib)");
            return;
        }
        std::istringstream in(output);
        double seconds = 0.0;
        in >> seconds;
        state.SetIterationTime(seconds);
        total = 0;
        differ = 0;
        double level = 0.0;
        int64_t count = 0;
        while (in >> level >> count) {
            total += count;
            const auto found = ours.find(level);
            differ += (found != ours.end() ? found->second : 0) != count ? 1 : 0;
        }
    }
    state.counters["segments"] = double(total);
    state.counters["levelsDiffer"] = differ;
}

} // namespace

BENCHMARK(BM_Contours)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tricontour)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
