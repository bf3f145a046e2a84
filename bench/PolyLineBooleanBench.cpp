// The polyline boolean operations on two star rings (the second turned half a
// step, so that every edge crosses two of the other ring) beside Clipper on
// the same rings, and on two scalloped circles (n arcs bowed outwards
// between points of a circle, the second turned half a step) beside CGAL's
// circle-segment polygon sets.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/General_polygon_set_2.h>
#include <CGAL/Gps_circle_segment_traits_2.h>
#include <clipper.hpp>

#include "StarRing.h"
#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"

namespace {

// A rotation about the origin, counter-clockwise for a positive angle. It keeps the winding, so a
// clockwise ring stays clockwise, as arcRingOf needs. The benchmarks pass pi / n, half of the 2 pi
// / n step between n points: 1.8 degrees for 100 points.
std::vector<Location2> turned(const std::vector<Location2>& points, double angle)
{
    std::vector<Location2> out;
    out.reserve(points.size());
    for (const Location2& p : points) {
        out.push_back({p.x * std::cos(angle) - p.y * std::sin(angle), p.x * std::sin(angle) + p.y * std::cos(angle)});
    }
    return out;
}

std::shared_ptr<polyLineS> ringOf(const std::vector<Location2>& points)
{
    auto poly = std::make_shared<polyLineS>();
    for (std::size_t k = 0; k < points.size(); ++k) {
        // The modulo makes the last edge run from the last point back to the first, so the points
        // must not repeat the first one at the end.
        poly->appendEdge(new Line(pvector(points[k], points[(k + 1) % points.size()])));
    }
    poly->setClosed(true);
    poly->recalculate();
    return poly;
}

// The ring with every edge bowed outwards into an arc whose middle lies a
// tenth of the chord off it.
std::shared_ptr<polyLineS> arcRingOf(const std::vector<Location2>& points, std::vector<Location2>& middles)
{
    auto poly = std::make_shared<polyLineS>();
    // Entry k must belong to edge k, as cgalArcRing reads it by that index; clearing lets a caller
    // pass the same vector for a second ring.
    middles.clear();
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Location2& a = points[k];
        const Location2& b = points[(k + 1) % points.size()];
        // Clockwise ring: outwards is to the left of each edge.
        const Location2 middle((a.x + b.x) / 2.0 - (b.y - a.y) * 0.1, (a.y + b.y) / 2.0 + (b.x - a.x) * 0.1);
        middles.push_back(middle);
        // The centre is that of the circle through a, middle and b. For a = (0, 0) and b = (10,
        // 0), middle is (5, 1), d is -20 and the centre comes out at (5, -12), 13 from all three
        // points. Two equal neighbouring points would make d zero, so the points of a ring must
        // differ from their neighbours.
        const double d = 2.0 * (a.x * (middle.y - b.y) + middle.x * (b.y - a.y) + b.x * (a.y - middle.y));
        const double a2 = a.x * a.x + a.y * a.y;
        const double m2 = middle.x * middle.x + middle.y * middle.y;
        const double b2 = b.x * b.x + b.y * b.y;
        const Location2 centre((a2 * (middle.y - b.y) + m2 * (b.y - a.y) + b2 * (a.y - middle.y)) / d,
                               (a2 * (b.x - middle.x) + m2 * (a.x - b.x) + b2 * (middle.x - a.x)) / d);
        auto* arc = new cirArc;
        arc->setFromChord(pvector(a, b), centre, 0);
        poly->appendEdge(arc);
    }
    poly->setClosed(true);
    poly->recalculate();
    return poly;
}

// The values are the first benchmark argument: starSizes and arcSizes count op from 0 to 2, so a
// new operation needs their loops widened too.
enum Operation { kIntersect = 0, kUnite = 1, kSubtract = 2 };

void runEngine(int op, const std::shared_ptr<polyLineS>& a, const std::shared_ptr<polyLineS>& b,
               PolyLineSPtrList& results)
{
    if (op == kIntersect) {
        intersectPolyLines({a, b}, results);
    } else if (op == kUnite) {
        unitePolyLines({a, b}, results);
    } else {
        // The one operation whose operand order matters: b is taken away from a, as in the Clipper
        // and CGAL runs.
        subtractPolyLines(a, {b}, results);
    }
}

void EngineStarRings(benchmark::State& state)
{
    const int op = int(state.range(0));
    const auto points = bench::star(state.range(1));
    const auto a = ringOf(points);
    // The rings are built outside the timed loop and serve every pass, so only the boolean
    // operation is measured.
    const auto b = ringOf(turned(points, M_PI / double(state.range(1))));
    PolyLineSPtrList results;
    for (auto _ : state) {
        runEngine(op, a, b, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["results"] = double(results.size());
}

ClipperLib::Path clipperPath(const std::vector<Location2>& points)
{
    ClipperLib::Path path;
    for (const Location2& p : points) {
        // Clipper works on integers, so coordinates are scaled by 2^20 and rounded to the nearest:
        // 0.5 becomes 524288, and a point moves by less than a millionth of a unit.
        path.emplace_back(ClipperLib::cInt(std::llround(p.x * 1048576.0)), ClipperLib::cInt(std::llround(p.y * 1048576.0)));
    }
    return path;
}

void ClipperStarRings(benchmark::State& state)
{
    const int op = int(state.range(0));
    const auto points = bench::star(state.range(1));
    const ClipperLib::Path a = clipperPath(points);
    const ClipperLib::Path b = clipperPath(turned(points, M_PI / double(state.range(1))));
    const ClipperLib::ClipType type = op == kIntersect ? ClipperLib::ctIntersection
                                      : op == kUnite   ? ClipperLib::ctUnion
                                                       : ClipperLib::ctDifference;
    ClipperLib::Paths solution;
    for (auto _ : state) {
        // A new Clipper for each pass, as added paths stay in the object; loading the two paths is
        // therefore part of the measured time.
        ClipperLib::Clipper clipper;
        clipper.AddPath(a, ClipperLib::ptSubject, true);
        clipper.AddPath(b, ClipperLib::ptClip, true);
        // With the non-zero rule a ring wound once is filled in either direction, so the winding
        // of the star does not matter here.
        clipper.Execute(type, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        benchmark::DoNotOptimize(solution.data());
    }
    // Clipper returns holes as paths of their own, so this counts contours, not regions.
    state.counters["results"] = double(solution.size());
}

// n points round a circle of radius 100, clockwise.
std::vector<Location2> circlePoints(int64_t n)
{
    std::vector<Location2> points;
    for (int64_t i = 0; i < n; ++i) {
        // The minus sign gives the clockwise order on which arcRingOf relies to bow its edges
        // outwards.
        const double angle = -2.0 * M_PI * double(i) / double(n) + 0.123;
        points.push_back({100.0 * std::cos(angle), 100.0 * std::sin(angle)});
    }
    return points;
}

void EngineArcRings(benchmark::State& state)
{
    const int op = int(state.range(0));
    const auto points = circlePoints(state.range(1));
    std::vector<Location2> middles;
    const auto a = arcRingOf(points, middles);
    // The half step puts each joint of one ring under the middle of an arc of the other. With 100
    // points the joints lie at radius 100 and the middles at about 100.58, so each arc crosses two
    // of the other ring. The middles are overwritten here and not read.
    const auto b = arcRingOf(turned(points, M_PI / double(state.range(1))), middles);
    PolyLineSPtrList results;
    for (auto _ : state) {
        runEngine(op, a, b, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["results"] = double(results.size());
}

using CgalKernel = CGAL::Exact_predicates_exact_constructions_kernel;
using CgalTraits = CGAL::Gps_circle_segment_traits_2<CgalKernel>;
using CgalPolygonSet = CGAL::General_polygon_set_2<CgalTraits>;

CgalTraits::General_polygon_2 cgalArcRing(const std::vector<Location2>& points)
{
    std::vector<Location2> middles;
    // Called only for the middles, so that both engines get arcs through the same three points;
    // the polyline itself is dropped.
    arcRingOf(points, middles);
    CgalTraits traits;
    auto makeMonotone = traits.make_x_monotone_2_object();
    std::vector<CgalTraits::X_monotone_curve_2> pieces;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Location2& a = points[k];
        const Location2& b = points[(k + 1) % points.size()];
        const CgalTraits::Curve_2 curve(CgalKernel::Point_2(a.x, a.y), CgalKernel::Point_2(middles[k].x, middles[k].y),
                                        CgalKernel::Point_2(b.x, b.y));
        std::vector<boost::variant<CgalTraits::Point_2, CgalTraits::X_monotone_curve_2>> parts;
        // A general polygon takes x-monotone curves only, so an arc that passes the leftmost or
        // rightmost point of its circle is split, and there can be more pieces than points.
        makeMonotone(curve, std::back_inserter(parts));
        for (const auto& part : parts) {
            if (const auto* piece = boost::get<CgalTraits::X_monotone_curve_2>(&part)) {
                pieces.push_back(*piece);
            }
        }
    }
    CgalTraits::General_polygon_2 polygon(pieces.begin(), pieces.end());
    // A polygon set expects outer boundaries counter-clockwise, while these rings come in
    // clockwise.
    if (polygon.orientation() != CGAL::COUNTERCLOCKWISE) {
        polygon.reverse_orientation();
    }
    return polygon;
}

void CgalArcRings(benchmark::State& state)
{
    const int op = int(state.range(0));
    const auto points = circlePoints(state.range(1));
    const auto a = cgalArcRing(points);
    const auto b = cgalArcRing(turned(points, M_PI / double(state.range(1))));
    std::size_t count = 0;
    for (auto _ : state) {
        // The set operations change the set in place, so each pass starts again from a; building
        // the set is part of the measured time.
        CgalPolygonSet set(a);
        if (op == kIntersect) {
            set.intersection(b);
        } else if (op == kUnite) {
            set.join(b);
        } else {
            set.difference(b);
        }
        // A region with its holes counts once here, unlike in the Clipper count.
        count = set.number_of_polygons_with_holes();
        benchmark::DoNotOptimize(count);
    }
    state.counters["results"] = double(count);
}

void starSizes(benchmark::internal::Benchmark* b)
{
    for (int op = 0; op < 3; ++op) {
        for (int64_t n : {1000, 10000, 100000}) {
            // The order is fixed by the readers: range(0) is the operation, range(1) the number of
            // edges.
            b->Args({op, n});
        }
    }
    b->ArgNames({"op", "edges"})->Unit(benchmark::kMillisecond);
}

void arcSizes(benchmark::internal::Benchmark* b)
{
    for (int op = 0; op < 3; ++op) {
        for (int64_t n : {100, 1000, 10000}) {
            b->Args({op, n});
        }
    }
    b->ArgNames({"op", "edges"})->Unit(benchmark::kMillisecond);
}

} // namespace

// Both sides of a comparison share one size function, so that their rows match by operation and
// edge count.
BENCHMARK(EngineStarRings)->Apply(starSizes);
BENCHMARK(ClipperStarRings)->Apply(starSizes);
BENCHMARK(EngineArcRings)->Apply(arcSizes);
BENCHMARK(CgalArcRings)->Apply(arcSizes);

BENCHMARK_MAIN();
