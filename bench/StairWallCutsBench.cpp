// Walls under stair flights: ten straight flights of 12 treads over a floor
// of N walls on a grid, each flight giving the walls it crosses their height
// segments.
//
// BM_CutWallsUnderAnchor/N, its anchor: the same wall lines in a Boost
// rtree, queried with each flight's footprint box, and the lines met clipped
// to the footprint with Boost.Geometry; the clipped pieces' ends are the
// same places along the walls (checked once, within 1e-9, before timing).
// Both report walls per second, so one run gives the ratio.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "cad/picture.h"
#include "cad/Line.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "stairs/lineBox.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "WallGrid.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BgPoint = bg::model::d2::point_xy<double>;
using BgBox = bg::model::box<BgPoint>;
using BgLine = bg::model::linestring<BgPoint>;
using BgPolygon = bg::model::polygon<BgPoint, false>;
using Indexed = std::pair<BgBox, size_t>;

constexpr int kFlights = 10;
constexpr double kWallThickness = 4.0;

// A wall's line carried on at both ends by its thickness, as far as the cut
// looks (a wall's ends reach into its joints).
std::pair<Location2, Location2> reachOf(const pvector& line)
{
    const Vector2 u = line.getDirection(STARTV);
    const Location2 a = line.getStart();
    const Location2 b = line.getEndPoint(ENDV);
    return {Location2(a.x - u.dx * kWallThickness, a.y - u.dy * kWallThickness),
            Location2(b.x + u.dx * kWallThickness, b.y + u.dy * kWallThickness)};
}

struct Floor {
    Document document;
    plan* floor = nullptr;
    std::vector<pvector> lines;
    std::vector<stairSection*> flights;

    explicit Floor(int64_t count)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        floor->setFloorNumber(1);
        lines = bench_walls::makeWallLines(count);
        for (const pvector& line : lines) {
            auto* wall = new Wall;
            wall->setReferenceLine(line);
            wall->setThickness(kWallThickness);
            wall->createEndVertices(false);
            wall->moveToPlan(floor, nullptr);
        }
        // Ten flights along x on a diagonal of the grid, clear of each
        // other.
        const double side = 20.0 * std::ceil(std::sqrt(double(count)));
        for (int k = 0; k < kFlights; ++k) {
            const double x = 3.0 + (side - 140.0) * k / kFlights;
            const double y = 7.0 + (side - 40.0) * k / kFlights;
            auto* section = new stairSection();
            section->deleteAllEdges();
            Line* edge = Line::withLineBox();
            edge->setPvector(pvector(Location2(x, y), Location2(x + 126.0, y)));
            section->appendEdge(edge);
            section->setWidth(36.0);
            section->setOptionBit(stairSection::kFlagWalklineAtOffset, false);
            section->layoutTreads(nullptr, 168, true, 0);
            section->fields().riserHeight = 7.0;
            section->buildSteps();
            floor->getPicture().addObject(section, -1, 0);
            flights.push_back(section);
        }
    }
    void cut()
    {
        for (stairSection* flight : flights) {
            flight->cutWallsUnder(*floor, WallHeightSegment::kTop);
        }
    }
};

// A flight's footprint from step 1's tread line to its last.
BgPolygon footprintOf(const stairSection& flight)
{
    const pvector& b = flight.getStep(1)->getLine();
    const pvector& d = flight.getStep(flight.getStepCount() - 1)->getLine();
    BgPolygon polygon;
    for (const Location2& p : {b.getStart(), b.getEndPoint(ENDV), d.getEndPoint(ENDV), d.getStart(), b.getStart()}) {
        bg::append(polygon.outer(), BgPoint(p.x, p.y));
    }
    bg::correct(polygon);
    return polygon;
}

struct Anchor {
    bgi::rtree<Indexed, bgi::quadratic<16>> index;
    std::vector<BgPolygon> footprints;
    std::vector<BgBox> boxes;

    explicit Anchor(const Floor& floor)
    {
        std::vector<Indexed> items;
        items.reserve(floor.lines.size());
        for (size_t i = 0; i < floor.lines.size(); ++i) {
            const auto [a, b] = reachOf(floor.lines[i]);
            items.emplace_back(BgBox(BgPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                                     BgPoint(std::max(a.x, b.x), std::max(a.y, b.y))),
                               i);
        }
        index = bgi::rtree<Indexed, bgi::quadratic<16>>(items.begin(), items.end());
        for (const stairSection* flight : floor.flights) {
            footprints.push_back(footprintOf(*flight));
            BgBox box;
            bg::envelope(footprints.back(), box);
            boxes.push_back(box);
        }
    }
    // The (wall, start place, end place) of every piece of wall inside a
    // footprint.
    template <class Visit>
    void cut(const Floor& floor, Visit&& visit) const
    {
        std::vector<Indexed> found;
        for (size_t f = 0; f < footprints.size(); ++f) {
            found.clear();
            index.query(bgi::intersects(boxes[f]), std::back_inserter(found));
            for (const Indexed& item : found) {
                const pvector& line = floor.lines[item.second];
                const auto [from, to] = reachOf(line);
                BgLine wall;
                bg::append(wall, BgPoint(from.x, from.y));
                bg::append(wall, BgPoint(to.x, to.y));
                std::vector<BgLine> pieces;
                bg::intersection(wall, footprints[f], pieces);
                for (const BgLine& piece : pieces) {
                    if (piece.size() < 2) {
                        continue;
                    }
                    const Location2 s(bg::get<0>(piece.front()), bg::get<1>(piece.front()));
                    const Location2 e(bg::get<0>(piece.back()), bg::get<1>(piece.back()));
                    // Places along the wall from its own start.
                    visit(item.second, from.distanceTo(s) - kWallThickness, from.distanceTo(e) - kWallThickness);
                }
            }
        }
    }
};

// The places the floor's cut gave, against the anchor's: the same pieces
// within 1e-9, or the benchmark stops.
void checkSamePlaces(Floor& floor, const Anchor& anchor)
{
    floor.cut();
    std::vector<std::pair<size_t, std::pair<double, double>>> ours;
    std::map<std::pair<double, double>, size_t> lineAt;
    for (size_t i = 0; i < floor.lines.size(); ++i) {
        lineAt[{floor.lines[i].getStart().x, floor.lines[i].getStart().y}] = i;
    }
    SparsePtrArray<Wall*>& walls = floor.floor->getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        const Wall* wall = walls.getAt(i);
        if (wall == nullptr) {
            continue;
        }
        const Location2 start = wall->getReferenceLine().getStart();
        const size_t line = lineAt[{start.x, start.y}];
        for (const WallHeightSegment& s : wall->getHeightSegments()) {
            if (s.getSourceType() == stairSection::kWhich) {
                ours.push_back({line, {s.getPosition(0), s.getPosition(1)}});
            }
        }
    }
    std::vector<std::pair<size_t, std::pair<double, double>>> theirs;
    anchor.cut(floor, [&theirs](size_t wall, double from, double to) {
        if (to - from > 1e-9) {
            theirs.push_back({wall, {from, to}});
        }
    });
    std::sort(ours.begin(), ours.end());
    ours.erase(std::unique(ours.begin(), ours.end()), ours.end());
    theirs.erase(std::unique(theirs.begin(), theirs.end()), theirs.end());
    std::sort(theirs.begin(), theirs.end());
    bool same = ours.size() == theirs.size() && !ours.empty();
    for (size_t i = 0; same && i < ours.size(); ++i) {
        same = ours[i].first == theirs[i].first && std::fabs(ours[i].second.first - theirs[i].second.first) <= 1e-9 &&
               std::fabs(ours[i].second.second - theirs[i].second.second) <= 1e-9;
    }
    if (!same) {
        std::fprintf(stderr, "the cut and the anchor differ: %zu pieces against %zu\n", ours.size(), theirs.size());
        for (const auto& t : theirs) {
            if (!std::binary_search(ours.begin(), ours.end(), t)) {
                const pvector& l = floor.lines[t.first];
                std::fprintf(stderr, "anchor only: wall %zu (%g %g)-(%g %g) %g %g\n", t.first, l.getStart().x, l.getStart().y, l.getEndPoint(ENDV).x, l.getEndPoint(ENDV).y, t.second.first, t.second.second);
            }
        }
        for (const auto& t : ours) {
            if (!std::binary_search(theirs.begin(), theirs.end(), t)) {
                std::fprintf(stderr, "ours only: wall %zu %g %g\n", t.first, t.second.first, t.second.second);
            }
        }
        std::abort();
    }
}

void BM_CutWallsUnder(benchmark::State& state)
{
    const UnitSystemGuard imperial(false);
    Floor floor(state.range(0));
    const Anchor anchor(floor);
    checkSamePlaces(floor, anchor);
    for (auto _ : state) {
        floor.cut();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CutWallsUnderAnchor(benchmark::State& state)
{
    const UnitSystemGuard imperial(false);
    Floor floor(state.range(0));
    const Anchor anchor(floor);
    double sum = 0.0;
    for (auto _ : state) {
        anchor.cut(floor, [&sum](size_t, double from, double to) { sum += to - from; });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_CutWallsUnder)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CutWallsUnderAnchor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
