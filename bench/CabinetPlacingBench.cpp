// New cabinets placed one after another in a plan of many small houses, each
// turned against the nearest wall or lined up with the nearest cabinet and
// linked to what its sides touch, beside a brute-force nearest search over
// the same walls and cabinets.
//
// The plan is bench/HouseGrid.h's grid of houses (two rooms a house). Each
// room gets eleven cabinets, clicked the way the cabinet tool is: three base
// cabinets 6 in from the bottom wall, three base cabinets and three wall
// cabinets 6 in from the top wall, and an island of two base cabinets in the
// middle of the room, farther than 2.5 ft from every wall, that lines up
// with the bottom run (the first) and with the island's first (the second). Runs
// are clicked beside the cabinet before: the second an inch into it (pushed
// out), the third half an inch off it (drawn up to it), so each run stands
// side to side.
//
// BM_PlaceCabinets/N: N cabinets placed through the cabinet tool's path
//   (createCabinetAt, then the update of the edit that makes one). Fails
//   unless every cabinet stands where its run puts it and the links of every
//   side (the wall behind, the cabinets beside) are the ones the brute-force
//   search finds on the placed plan.
// BM_BruteForceLinks/N: the yardstick: the same N cabinets made where they
//   stand, then for each side of each the nearest wall surface or cabinet
//   side facing it, by looking at every wall and every cabinet. Fails unless
//   the links it finds are the layout's (each back on its wall, each run's
//   cabinets side to side).
// Both report the cabinets ("cabinets") and the links ("links").
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "HouseGrid.h"

#include "cabinets/cabinet.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "wall/Wall.h"

namespace {

constexpr int kCabinetsPerRoom = 11;
constexpr int kCabinetsPerHouse = 2 * kCabinetsPerRoom;

// Sizes in integer length steps (16 to the inch).
int32_t steps(double inches) { return static_cast<int32_t>(std::lround(inches * 16.0)); }

// One cabinet of the layout: where it is clicked, where it stands once
// placed (the middle of its back) and which way it faces.
struct PlannedCabinet {
    uint8_t kind = cabinet::kBase;
    Location2 click;
    Location2 back;
    Vector2 front;
    double depth = 24.0;
    double top = 36.0;
    double bottom = 0.0;
    // The layout's links: whether the back stands on a wall, and the
    // cabinets beside it in its run (indexes, -1 for none).
    bool onWall = true;
    int beside[2] = {-1, -1};
};

// The first n cabinets of the houses' rooms, in the order they are clicked;
// the walls' surfaces come from the thickness the houses' walls have.
std::vector<PlannedCabinet> planCabinets(int n, int houses, double thickness)
{
    std::vector<PlannedCabinet> cabinets;
    const int side = static_cast<int>(std::ceil(std::sqrt(double(houses))));
    const double t = thickness / 2.0;
    auto run = [&](uint8_t kind, double y, const Vector2& front, double depth, double top, double bottom,
                   double centreX, int count, bool onWall) {
        const int first = int(cabinets.size());
        for (int k = 0; k < count; ++k) {
            PlannedCabinet c;
            c.kind = kind;
            const double x = centreX + 24.0 * (double(k) - double(count - 1) / 2.0);
            c.back = Location2(x, y);
            // A click an inch into the cabinet before, or half an inch off it.
            const double nudge = k == 1 ? -1.0 : k == 2 ? 0.5 : 0.0;
            // Against a wall the click is 6 in off its surface; elsewhere it
            // is the cabinet's centre.
            c.click = Location2(x + nudge, y + front.dy * (onWall ? 6.0 : depth / 2.0));
            c.front = front;
            c.depth = depth;
            c.top = top;
            c.bottom = bottom;
            c.onWall = onWall;
            c.beside[0] = k > 0 ? first + k - 1 : -1;
            c.beside[1] = k + 1 < count ? first + k + 1 : -1;
            cabinets.push_back(c);
        }
    };
    for (int h = 0; h < houses; ++h) {
        const Location2 corner = bench_houses::houseCorner(h, side);
        for (int r = 0; r < 2; ++r) {
            const double centreX = corner.x + bench_houses::kHouseWidth / 4.0 * (2 * r + 1);
            const double bottomY = corner.y + t;
            const double topY = corner.y + bench_houses::kHouseDepth - t;
            run(cabinet::kBase, bottomY, Vector2(0.0, 1.0, 1.0), 24.0, 36.0, 0.0, centreX, 3, true);
            run(cabinet::kBase, topY, Vector2(0.0, -1.0, 1.0), 24.0, 36.0, 0.0, centreX, 3, true);
            run(cabinet::kWall, topY, Vector2(0.0, -1.0, 1.0), 12.0, 84.0, 54.0, centreX, 3, true);
            // The island, clicked at its centre in the middle of the room,
            // turns the way the bottom run it lies across from faces.
            run(cabinet::kBase, corner.y + bench_houses::kHouseDepth / 2.0 - 12.0, Vector2(0.0, 1.0, 1.0), 24.0,
                36.0, 0.0, centreX, 2, false);
        }
    }
    for (PlannedCabinet& c : cabinets) {
        for (int& b : c.beside) {
            b = b >= n ? -1 : b;
        }
    }
    cabinets.resize(size_t(std::min<int>(n, int(cabinets.size()))));
    return cabinets;
}

int housesFor(int n) { return (n + kCabinetsPerHouse - 1) / kCabinetsPerHouse; }

double anyWallThickness(plan& floor)
{
    for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
        if (const Wall* wall = floor.getWalls().getAt(i)) {
            return wall->getThickness();
        }
    }
    return 0.0;
}

// What one side of a cabinet stands against, and which side of it.
struct SideLink {
    const lobject* object = nullptr;
    int16_t facing = -1;
    friend bool operator==(const SideLink& a, const SideLink& b)
    {
        return a.object == b.object && (a.object == nullptr || a.facing == b.facing);
    }
};
using CabinetLinks = std::array<SideLink, 4>;

double cross(const Vector2& a, const Vector2& b) { return a.dx * b.dy - a.dy * b.dx; }
double dot(const Vector2& a, const Vector2& b) { return a.dx * b.dx + a.dy * b.dy; }

// How much of the side's line the other line covers, along the side.
double coveredShare(const pvector& side, const Location2& a, const Location2& b)
{
    const Vector2 u = side.getDirection(STARTV);
    const Location2& s = side.getStart();
    const double pa = (a.x - s.x) * u.dx + (a.y - s.y) * u.dy;
    const double pb = (b.x - s.x) * u.dx + (b.y - s.y) * u.dy;
    const double length = side.getLength();
    return (std::min(length, std::max(pa, pb)) - std::max(0.0, std::min(pa, pb))) / length;
}

bool sameHeightClass(const cabinet& a, const cabinet& b)
{
    auto low = [](const cabinet& c) { return c.getKind() == cabinet::kBase || c.getKind() == cabinet::kFullHeight; };
    return (a.getKind() == b.getKind() || (low(a) && low(b))) && a.getBottomHeight() < b.getTopHeight() &&
           b.getBottomHeight() < a.getTopHeight();
}

// The brute-force search: for each side of the cabinet, the nearest wall
// surface (the back) or cabinet side (the ends) facing it along its outward
// normal and covering at least half of it, looking at every wall and every
// cabinet of the floor; it links when its gap is within the size increment.
CabinetLinks bruteForceLinks(const cabinet& cab, plan& floor)
{
    CabinetLinks links;
    const double reach = cab.getSizeIncrement() + 0.001;
    for (int16_t s = 0; s < 3; ++s) {
        const pvector own = cab.getSide(s);
        const Vector2 u = own.getDirection(STARTV);
        const Vector2 n = cab.getSideNormal(s);
        const Location2 m = own.getMidPoint();
        double best = std::numeric_limits<double>::max();
        SideLink found;
        if (s == 2) {
            SparsePtrArray<Wall*>& walls = floor.getWalls();
            for (int32_t i = 0; i < walls.size(); ++i) {
                const Wall* wall = walls.getAt(i);
                if (wall == nullptr || wall->isInvisible() || wall->isCurved()) {
                    continue;
                }
                const pvector& line = wall->getReferenceLine();
                if (std::fabs(cross(line.getDirection(STARTV), u)) > 1e-4) {
                    continue;
                }
                const Location2& a = line.getStart();
                const double gap = dot(n, Vector2(a.x - m.x, a.y - m.y, 1.0)) - wall->getThickness() / 2.0;
                if (std::fabs(gap) < best && coveredShare(own, a, line.getEndPoint(ENDV)) >= 0.49999) {
                    best = std::fabs(gap);
                    found = {wall, int16_t(wall->getSignedDistance(cab.getDepthLine().getMidPoint()) > 0.0 ? 1 : 0)};
                }
            }
        } else {
            SparsePtrArray<cabinet*>& cabinets = floor.getCabinets();
            for (int32_t i = 0; i < cabinets.size(); ++i) {
                const cabinet* other = cabinets.getAt(i);
                if (other == nullptr || other == &cab || !sameHeightClass(cab, *other)) {
                    continue;
                }
                for (int16_t q = 0; q < 4; ++q) {
                    const pvector theirs = other->getSide(q);
                    if (theirs.getLength() <= 0.0 || std::fabs(cross(theirs.getDirection(STARTV), u)) > 1e-4 ||
                        dot(theirs.getDirection(STARTV), u) >= 0.0) {
                        continue;
                    }
                    const Location2& a = theirs.getStart();
                    const double gap = dot(n, Vector2(a.x - m.x, a.y - m.y, 1.0));
                    if (std::fabs(gap) < best && coveredShare(own, a, theirs.getEndPoint(ENDV)) >= 0.49999) {
                        best = std::fabs(gap);
                        found = {other, q};
                    }
                }
            }
        }
        if (best <= reach) {
            links[size_t(s)] = found;
        }
    }
    return links;
}

CabinetLinks placedLinks(const cabinet& cab)
{
    CabinetLinks links;
    for (int16_t s = 0; s < 4; ++s) {
        links[size_t(s)] = {cab.getNearWall(s), cab.getFacingSide(s)};
    }
    return links;
}

int countLinks(const CabinetLinks& links)
{
    return int(std::count_if(links.begin(), links.end(), [](const SideLink& l) { return l.object != nullptr; }));
}

// The houses' document, walls standing and rooms found.
struct CabinetPlan {
    std::unique_ptr<Document> document;
    plan* floor = nullptr;
    std::vector<PlannedCabinet> layout;

    explicit CabinetPlan(int n)
        : document(bench_houses::makeHouseGrid(housesFor(n))), floor(document->getFloorPlan(1)),
          layout(planCabinets(n, housesFor(n), anyWallThickness(*floor)))
    {
    }
};

bool standsAsPlanned(const cabinet& cab, const PlannedCabinet& planned)
{
    const pvector& line = cab.getDepthLine();
    const Vector2 d = line.getDirection(STARTV);
    return line.getStart().distanceTo(planned.back) < 1e-6 && std::fabs(d.dx - planned.front.dx) < 1e-9 &&
           std::fabs(d.dy - planned.front.dy) < 1e-9 && std::fabs(line.getLength() - planned.depth) < 1e-9 &&
           cab.getWidth() == steps(24.0) && !cab.isCorner();
}

void BM_PlaceCabinets(benchmark::State& state)
{
    UnitSystemGuard units(false);
    const int n = int(state.range(0));
    int links = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CabinetPlan scene(n);
        std::vector<cabinet*> placed;
        placed.reserve(scene.layout.size());
        state.ResumeTiming();
        for (const PlannedCabinet& c : scene.layout) {
            cabinet* made = cabinet::createCabinetAt(nullptr, scene.floor, c.click, c.kind, false, steps(24.0),
                                                     steps(c.depth), steps(c.top), steps(c.bottom));
            if (made != nullptr) {
                made->update();
            }
            placed.push_back(made);
        }
        state.PauseTiming();
        links = 0;
        for (size_t i = 0; i < placed.size(); ++i) {
            if (placed[i] == nullptr || !standsAsPlanned(*placed[i], scene.layout[i])) {
                state.SkipWithError(("cabinet " + std::to_string(i) + " does not stand where its run puts it").c_str());
                return;
            }
            const CabinetLinks expected = bruteForceLinks(*placed[i], *scene.floor);
            const CabinetLinks found = placedLinks(*placed[i]);
            if (!(expected == found) || placed[i]->getSideNeighbour(0) != nullptr ||
                placed[i]->getSideNeighbour(1) != nullptr) {
                state.SkipWithError(("cabinet " + std::to_string(i) + " is linked otherwise than the nearest search finds")
                                        .c_str());
                return;
            }
            links += countLinks(found);
        }
        state.ResumeTiming();
    }
    state.counters["cabinets"] = double(n);
    state.counters["links"] = double(links);
}

void BM_BruteForceLinks(benchmark::State& state)
{
    UnitSystemGuard units(false);
    const int n = int(state.range(0));
    int links = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CabinetPlan scene(n);
        std::vector<cabinet*> made;
        for (const PlannedCabinet& c : scene.layout) {
            auto* cab = new cabinet(c.back, steps(24.0), steps(c.depth), steps(c.top), steps(c.bottom), scene.floor);
            cab->setKind(c.kind);
            cab->setDepthLine(pvector(c.back, Vector2(c.front.dx, c.front.dy, c.depth)));
            cab->setSequenceNumber(scene.floor->addCabinet(cab));
            made.push_back(cab);
        }
        state.ResumeTiming();
        std::vector<CabinetLinks> found;
        found.reserve(made.size());
        for (const cabinet* cab : made) {
            found.push_back(bruteForceLinks(*cab, *scene.floor));
        }
        benchmark::DoNotOptimize(found.data());
        state.PauseTiming();
        links = 0;
        for (size_t i = 0; i < made.size(); ++i) {
            const PlannedCabinet& c = scene.layout[i];
            std::vector<const lobject*> beside;
            for (const int b : c.beside) {
                if (b >= 0) {
                    beside.push_back(made[size_t(b)]);
                }
            }
            std::vector<const lobject*> ends{found[i][0].object, found[i][1].object};
            ends.erase(std::remove(ends.begin(), ends.end(), nullptr), ends.end());
            std::sort(beside.begin(), beside.end());
            std::sort(ends.begin(), ends.end());
            const bool back = (found[i][2].object != nullptr) == c.onWall &&
                              (found[i][2].object == nullptr || dynamic_cast<const Wall*>(found[i][2].object));
            if (!back || beside != ends || found[i][3].object != nullptr) {
                state.SkipWithError(("the nearest search links cabinet " + std::to_string(i) + " otherwise than its run")
                                        .c_str());
                return;
            }
            links += countLinks(found[i]);
        }
        state.ResumeTiming();
    }
    state.counters["cabinets"] = double(n);
    state.counters["links"] = double(links);
}

BENCHMARK(BM_PlaceCabinets)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BruteForceLinks)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
