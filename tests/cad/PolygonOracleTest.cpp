// The polyline boolean operations against two independent libraries: CGAL's
// exact circle-segment polygon sets (areas, loop counts) and Clipper's
// integer polygon clipping (straight inputs), on seeded random inputs and on
// adversarial ones (shared edges, touching vertices, near-collinear edges,
// holes, arcs). Sample points are checked against the inputs themselves, and
// the sweep-cost forms of the engine against its all-pairs forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/General_polygon_set_2.h>
#include <CGAL/Gps_circle_segment_traits_2.h>
#include <clipper.hpp>

#include "cad/DoublyConnectedEdgeList.h"
#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/SegmentGeometry.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"

namespace polygonOracleTest {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using CgalPoint = Kernel::Point_2;
using Traits = CGAL::Gps_circle_segment_traits_2<Kernel>;
using CgalPolygonSet = CGAL::General_polygon_set_2<Traits>;
using CgalPolygon = Traits::General_polygon_2;
using CgalPolygonWithHoles = Traits::General_polygon_with_holes_2;
using CgalCurve = Traits::Curve_2;
using CgalXCurve = Traits::X_monotone_curve_2;

// One edge of a test loop: straight, or an arc through a middle point, or a
// whole circle (centre and radius, from its start).
struct Edge {
    // A circle has from equal to to. The middle point is read only when arc is set, and centre and
    // radius only when circle is set; circleLoop leaves arc false, so code that tells the kinds
    // apart has to test circle first.
    Location2 from;
    Location2 to;
    bool arc = false;
    Location2 middle;
    bool circle = false;
    Location2 centre;
    double radius = 0.0;
};
using Loop = std::vector<Edge>;
// The generators below wind outlines clockwise and straight-edged holes counter-clockwise. The
// CGAL side turns the loops as it needs, and the Clipper side does not depend on the winding.
struct Shape {
    Loop outline;
    std::vector<Loop> holes;
};

// The corners are given once each, without repeating the first: the modulo closes the loop, so
// with 4 corners the last edge runs from corner 3 back to corner 0.
Loop polygonLoop(const std::vector<Location2>& corners)
{
    Loop loop;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        loop.push_back({corners[k], corners[(k + 1) % corners.size()]});
    }
    return loop;
}

// A single edge that starts and ends at the rightmost point: centre (5, 5) and radius 4 give (9,
// 5) for both ends.
Loop circleLoop(const Location2& centre, double radius)
{
    Edge e;
    e.from = e.to = Location2(centre.x + radius, centre.y);
    e.circle = true;
    e.centre = centre;
    e.radius = radius;
    return {e};
}

// The divisor d is four times the signed area of the triangle, so the three points must not lie on
// one line. For (-1, 0), (0, 1), (1, 0) it is -4, both numerators are 0 and the centre is (0, 0).
Location2 circumcentre(const Location2& a, const Location2& b, const Location2& c)
{
    const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    const double a2 = a.x * a.x + a.y * a.y;
    const double b2 = b.x * b.x + b.y * b.y;
    const double c2 = c.x * c.x + c.y * c.y;
    return {(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
            (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
}

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the ray from
// o to a, zero when the three are on one line.
double cross(const Location2& o, const Location2& a, const Location2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

Line* engineEdge(const Edge& e)
{
    // This test comes before the one for arc: a circle has arc unset and equal ends, so it would
    // otherwise turn into a straight edge of no length.
    if (e.circle) {
        return new cirArc(e.centre, e.radius, 0.0, 2.0 * M_PI, false);
    }
    if (!e.arc) {
        return new Line(pvector(e.from, e.to));
    }
    auto* arc = new cirArc;
    // An arc whose middle lies left of its chord runs clockwise and gets 0, else 1. From (-1, 0)
    // over (0, 1) to (1, 0) the cross product is 2, so the direction is 0.
    arc->setFromChord(pvector(e.from, e.to), circumcentre(e.from, e.middle, e.to),
                      cross(e.from, e.to, e.middle) > 0.0 ? 0 : 1);
    return arc;
}

// Returns a raw pointer that the caller must place: engineShape puts the outline in a shared_ptr
// and hands each hole to addContained. The edges go in first, in loop order, and recalculate runs
// once the loop is complete and marked closed.
polyLineS* engineLoop(const Loop& loop)
{
    auto* poly = new polyLineS;
    for (const Edge& e : loop) {
        poly->appendEdge(engineEdge(e));
    }
    poly->setClosed(true);
    poly->recalculate();
    return poly;
}

// Each call builds new objects, so two calls for the same Shape share nothing. The tests rely on
// this to run an operation repeatedly from equal inputs, and checkSamples to judge points against
// shapes the engine has not worked on.
std::shared_ptr<polyLineS> engineShape(const Shape& shape)
{
    std::shared_ptr<polyLineS> poly(engineLoop(shape.outline));
    for (const Loop& hole : shape.holes) {
        poly->addContained(engineLoop(hole), true);
    }
    return poly;
}

// --- CGAL ------------------------------------------------------------------------

CgalPoint exact(const Location2& p)
{
    // The kernel takes a double over without rounding, so CGAL works on the very coordinates that
    // the engine gets.
    return CgalPoint(p.x, p.y);
}

// The loop as a CGAL polygon, turned counter-clockwise or clockwise.
CgalPolygon cgalLoop(const Loop& loop, bool counterClockwise)
{
    std::vector<CgalCurve> curves;
    for (const Edge& e : loop) {
        if (e.circle) {
            // CGAL circles are given by the squared radius, so a radius of 5 is passed as 25.
            curves.emplace_back(Kernel::Circle_2(exact(e.centre), e.radius * e.radius, CGAL::COUNTERCLOCKWISE));
        } else if (e.arc) {
            curves.emplace_back(exact(e.from), exact(e.middle), exact(e.to));
        } else {
            curves.emplace_back(Kernel::Segment_2(exact(e.from), exact(e.to)));
        }
    }
    // A general polygon is made of x-monotone curves, so whatever turns back in x has to be split
    // first; a full circle becomes its upper and lower halves.
    Traits traits;
    auto makeMonotone = traits.make_x_monotone_2_object();
    std::vector<CgalXCurve> pieces;
    for (const CgalCurve& curve : curves) {
        std::vector<boost::variant<Traits::Point_2, CgalXCurve>> parts;
        makeMonotone(curve, std::back_inserter(parts));
        for (const auto& part : parts) {
            // The splitter can also report isolated points, which are no boundary pieces and are
            // passed over.
            if (const auto* piece = boost::get<CgalXCurve>(&part)) {
                pieces.push_back(*piece);
            }
        }
    }
    CgalPolygon polygon(pieces.begin(), pieces.end());
    const bool isCounterClockwise = polygon.orientation() == CGAL::COUNTERCLOCKWISE;
    // The polygon sets need outer boundaries counter-clockwise and holes clockwise. The
    // orientation is measured rather than assumed, so input loops may be wound either way.
    if (isCounterClockwise != counterClockwise) {
        polygon.reverse_orientation();
    }
    return polygon;
}

CgalPolygonWithHoles cgalShape(const Shape& shape)
{
    std::vector<CgalPolygon> holes;
    for (const Loop& hole : shape.holes) {
        holes.push_back(cgalLoop(hole, false));
    }
    return CgalPolygonWithHoles(cgalLoop(shape.outline, true), holes.begin(), holes.end());
}

// The signed area of a CGAL boundary, arcs included (counter-clockwise
// positive).
double cgalArea(const CgalPolygon& polygon)
{
    // Each edge adds the signed area of the triangle it forms with the origin, and an arc also
    // adds or takes away the segment between its chord and itself. For a circle of radius 5 in two
    // halves the chord terms cancel, and two segments of 12.5 * pi make 25 * pi.
    double sum = 0.0;
    for (auto it = polygon.curves_begin(); it != polygon.curves_end(); ++it) {
        const double x1 = CGAL::to_double(it->source().x());
        const double y1 = CGAL::to_double(it->source().y());
        const double x2 = CGAL::to_double(it->target().x());
        const double y2 = CGAL::to_double(it->target().y());
        sum += (x1 * y2 - x2 * y1) / 2.0;
        if (it->is_circular()) {
            const double r = std::sqrt(CGAL::to_double(it->supporting_circle().squared_radius()));
            const double chord = std::hypot(x2 - x1, y2 - y1);
            // An x-monotone arc spans at most half a circle, so the arcsine gives the one right
            // angle. In a half circle the chord equals the diameter, and rounding could push the
            // ratio just over 1, where asin gives NaN; hence the min.
            const double angle = 2.0 * std::asin(std::min(1.0, chord / (2.0 * r)));
            const double segment = r * r / 2.0 * (angle - std::sin(angle));
            // A counter-clockwise arc bows to the right of its chord, away from the interior of a
            // counter-clockwise loop, and so adds area; a clockwise one cuts into it.
            sum += it->orientation() == CGAL::COUNTERCLOCKWISE ? segment : -segment;
        }
    }
    return sum;
}

enum class Op { intersect, unite, subtract };

// The area is a signed sum in which holes count against their outlines. The loop count takes in
// outer boundaries and holes alike: a square with one hole gives 2.
struct Answer {
    double area = 0.0;
    int loops = 0;
};

// The set starts as a and is changed in place by b, so for a difference the order of the two
// matters.
Answer cgalAnswer(const Shape& a, const Shape& b, Op op)
{
    CgalPolygonSet set(cgalShape(a));
    const CgalPolygonWithHoles other = cgalShape(b);
    if (op == Op::intersect) {
        set.intersection(other);
    } else if (op == Op::unite) {
        set.join(other);
    } else {
        set.difference(other);
    }
    std::vector<CgalPolygonWithHoles> result;
    set.polygons_with_holes(std::back_inserter(result));
    Answer answer;
    for (const CgalPolygonWithHoles& p : result) {
        answer.area += cgalArea(p.outer_boundary());
        ++answer.loops;
        for (auto hole = p.holes_begin(); hole != p.holes_end(); ++hole) {
            // Holes come back clockwise, so their area is already negative and adding it leaves
            // the net area.
            answer.area += cgalArea(*hole);
            ++answer.loops;
        }
    }
    return answer;
}

// --- Clipper ---------------------------------------------------------------------

constexpr double kClipperScale = 1073741824.0; // 2^30

// Only the start of each edge is kept, so an arc would shrink to its chord; this is for straight
// shapes alone. A coordinate on the 1/1024 grid becomes a whole multiple of 2^20 and loses
// nothing, while others are rounded to the nearest 2^-30.
ClipperLib::Paths clipperPaths(const Shape& shape)
{
    ClipperLib::Paths paths;
    const auto add = [&paths](const Loop& loop) {
        ClipperLib::Path path;
        for (const Edge& e : loop) {
            path.emplace_back(ClipperLib::cInt(std::llround(e.from.x * kClipperScale)),
                              ClipperLib::cInt(std::llround(e.from.y * kClipperScale)));
        }
        paths.push_back(path);
    };
    add(shape.outline);
    for (const Loop& hole : shape.holes) {
        add(hole);
    }
    return paths;
}

Answer clipperAnswer(const Shape& a, const Shape& b, Op op)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(clipperPaths(a), ClipperLib::ptSubject, true);
    clipper.AddPaths(clipperPaths(b), ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    const ClipperLib::ClipType type = op == Op::intersect ? ClipperLib::ctIntersection
                                      : op == Op::unite   ? ClipperLib::ctUnion
                                                          : ClipperLib::ctDifference;
    // Under the even-odd rule a hole is a hole because it lies inside one other path, whichever
    // way it is wound. That is why clipperPaths can list outlines and holes together without
    // turning them.
    clipper.Execute(type, solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    Answer answer;
    for (const ClipperLib::Path& path : solution) {
        // The area is in squared integer units, so it is divided by the scale twice. It is signed,
        // and holes in the solution reduce the sum.
        answer.area += ClipperLib::Area(path) / (kClipperScale * kClipperScale);
        ++answer.loops;
    }
    return answer;
}

// --- The engine ------------------------------------------------------------------

PolyLineSPtrList engineResults(const Shape& a, const Shape& b, Op op)
{
    // Builds both inputs anew and runs one operation. A false return is recorded as a test failure
    // but does not stop the test: the caller goes on with whatever is in the list.
    PolyLineSPtrList results;
    bool done = false;
    if (op == Op::intersect) {
        done = intersectPolyLines({engineShape(a), engineShape(b)}, results);
    } else if (op == Op::unite) {
        done = unitePolyLines({engineShape(a), engineShape(b)}, results);
    } else {
        done = subtractPolyLines(engineShape(a), {engineShape(b)}, results);
    }
    EXPECT_TRUE(done);
    return results;
}

Answer engineAnswer(const PolyLineSPtrList& results)
{
    // Walks from each result to its further loops. The signed areas are summed as they are, so the
    // total is a net area only if holes have the opposite sign to their outlines; its overall sign
    // is left for compareAll to drop.
    Answer answer;
    for (const auto& result : results) {
        for (polyLineS* loop = result.get(); loop != nullptr; loop = loop->getNextLoop()) {
            answer.area += loop->getSignedArea();
            ++answer.loops;
        }
    }
    return answer;
}

// Crossing parity of a loop of lines and arcs: that of its chord polygon,
// turned once for every arc segment (between chord and arc) the point is in.
bool insideLoop(const polyLineS& loop, const Location2& p)
{
    bool inside = false;
    for (const Line* edge : loop.getEdges()) {
        const Location2 a = edge->getStart();
        const Location2 b = edge->getEndPoint(ENDV);
        // Casts a ray to the right. The strict comparison on both ends counts a corner at the
        // height of p for one side only, and it skips horizontal edges, so b.y - a.y is never 0 in
        // the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) {
            inside = !inside;
        }
        if (const auto* arc = dynamic_cast<const cirArc*>(edge)) {
            // The region between chord and arc lies within the circle, so a point on or outside
            // the circle cannot be in it.
            if (p.distanceTo(arc->getCenter()) >= arc->getRadius()) {
                continue;
            }
            const Location2 middle = arc->pointAtDistance2(arc->getLength() / 2.0, STARTV);
            // A full circle has no chord to take sides on, and its equal ends give no crossing
            // above, so being within the radius decides alone.
            const bool whole = a.distanceTo(b) < 1e-12;
            // Within the circle, the points on the same side of the chord as the arc's middle are
            // those in the segment. An arc bowed outwards thus adds them to the chord polygon, and
            // one bowed inwards removes them.
            if (whole || (cross(a, b, middle) > 0.0) == (cross(a, b, p) > 0.0)) {
                inside = !inside;
            }
        }
    }
    return inside;
}

// The first loop is the outline and the loops after it are holes. A point on a boundary can fall
// either way, so callers should keep their points clear of the edges.
bool insideShape(const polyLineS& shape, const Location2& p)
{
    if (!insideLoop(shape, p)) {
        return false;
    }
    for (const polyLineS* hole = shape.getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        if (insideLoop(*hole, p)) {
            return false;
        }
    }
    return true;
}

double distanceToEdges(const polyLineS& shape, const Location2& p)
{
    double best = 1e300;
    for (const polyLineS* loop = &shape; loop != nullptr; loop = loop->getNextLoop()) {
        for (const Line* edge : loop->getEdges()) {
            if (const auto* arc = dynamic_cast<const cirArc*>(edge)) {
                // The distance is to the full circle, even where the arc covers only part of it.
                // It can come out too small but not too large, so at worst checkSamples drops a
                // usable point.
                best = std::min(best, std::fabs(p.distanceTo(arc->getCenter()) - arc->getRadius()));
            } else {
                SegmentGeometry g(edge->getStart(), edge->getEndPoint(ENDV));
                const double dx = g.end.x - g.start.x;
                const double dy = g.end.y - g.start.y;
                // Projects p on the edge and clamps to its ends; the edge must have some length,
                // or this divides by 0. For the edge (0, 0) to (10, 0) and p = (13, 4), t is 1.3,
                // clamped to 1, and the distance is 5.
                const double t =
                    std::clamp(((p.x - g.start.x) * dx + (p.y - g.start.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                best = std::min(best, p.distanceTo({g.start.x + t * dx, g.start.y + t * dy}));
            }
        }
    }
    return best;
}

// An estimate that only scales the slack in AdversarialInputs. The factor 1.2 is generous for the
// shallow arcs made here, whose height is at most about 0.15 of the chord.
double perimeter(const Shape& s)
{
    double sum = 0.0;
    const auto add = [&sum](const Loop& loop) {
        for (const Edge& e : loop) {
            sum += e.circle ? 2.0 * M_PI * e.radius : e.from.distanceTo(e.to) * (e.arc ? 1.2 : 1.0);
        }
    };
    add(s.outline);
    for (const Loop& hole : s.holes) {
        add(hole);
    }
    return sum;
}

// The draws come from the caller's generator, which in the random tests also makes the next
// shapes. How many are taken depends on a and b, not on the results, but a change to the loop or
// its limits changes all later inputs of those tests.
void checkSamples(const Shape& a, const Shape& b, Op op, const PolyLineSPtrList& results, std::mt19937& random,
                  const std::string& name)
{
    const auto ea = engineShape(a);
    const auto eb = engineShape(b);
    std::uniform_real_distribution<double> coordinate(-12.0, 32.0);
    int checked = 0;
    // Stops after 60 usable points or 200 draws, so a shape that rejects many points cannot hold
    // up the test.
    for (int n = 0; n < 200 && checked < 60; ++n) {
        const Location2 p(coordinate(random), coordinate(random));
        // The boundary of a result runs along the boundaries of the inputs, so a point this far
        // from both is also clear of the result's edges, and small shifts by the engine's
        // tolerance do not change the answer.
        if (distanceToEdges(*ea, p) < 1e-3 || distanceToEdges(*eb, p) < 1e-3) {
            continue;
        }
        ++checked;
        const bool inA = insideShape(*ea, p);
        const bool inB = insideShape(*eb, p);
        const bool expected = op == Op::intersect ? inA && inB : op == Op::unite ? inA || inB : inA && !inB;
        bool found = false;
        for (const auto& result : results) {
            // The results together form one region, so lying in any one of them is enough.
            found = found || insideShape(*result, p);
        }
        EXPECT_EQ(found, expected) << name << " at " << p.x << ", " << p.y;
    }
}

// --- Inputs ----------------------------------------------------------------------

double onGrid(double v)
{
    // Multiples of 1/1024 are exact in binary: 0.3 becomes 307/1024 = 0.2998046875. Equal corners
    // stay equal, and the step to Clipper's integers loses nothing.
    return std::round(v * 1024.0) / 1024.0;
}

// A star-shaped polygon round a centre, clockwise, on a 1/1024 grid.
std::vector<Location2> starCorners(std::mt19937& random, const Location2& centre, double rMin, double rMax,
                                   int least)
{
    std::uniform_real_distribution<double> radius(rMin, rMax);
    // Gives from least to least + 5 corners.
    const int n = least + int(random() % 6);
    std::vector<Location2> corners;
    for (int k = 0; k < n; ++k) {
        // Each corner is moved by at most 0.3 of a step, so the angles keep falling and neighbours
        // are 0.7 to 1.3 steps apart. Even with 3 corners the widest gap is 156 degrees, under the
        // half turn that would leave the centre outside.
        const double angle = -2.0 * M_PI * (k + 0.3 * std::uniform_real_distribution<double>(0, 1)(random)) / n;
        const double r = radius(random);
        corners.push_back({onGrid(centre.x + r * std::cos(angle)), onGrid(centre.y + r * std::sin(angle))});
    }
    return corners;
}

Shape randomShape(std::mt19937& random, bool withArcs)
{
    std::uniform_real_distribution<double> place(0.0, 20.0);
    const Location2 centre(onGrid(place(random)), onGrid(place(random)));
    Shape shape;
    shape.outline = polygonLoop(starCorners(random, centre, 5.0, 9.0, 5));
    if (withArcs) {
        for (Edge& e : shape.outline) {
            if (random() % 2 == 0) {
                const double dx = e.to.x - e.from.x;
                const double dy = e.to.y - e.from.y;
                const double bulge = (random() % 2 == 0 ? 0.15 : -0.1);
                e.arc = true;
                // The middle is shifted to the right of the edge, which is the inner side of a
                // clockwise loop, by bulge times the chord. For (0, 0) to (0, 10), 0.15 gives
                // (1.5, 5), bowed inwards, and -0.1 gives (-1, 5), bowed outwards.
                e.middle = Location2(onGrid((e.from.x + e.to.x) / 2.0 + dy * bulge),
                                     onGrid((e.from.y + e.to.y) / 2.0 - dx * bulge));
            }
        }
    }
    if (random() % 3 == 0) {
        // The hole shares the outline's centre. With at least 5 corners no closer than 5, a
        // straight outline edge stays about 5 * cos(46.8 degrees) = 3.4 away, well beyond the
        // hole's 1.8.
        shape.holes.push_back(polygonLoop(starCorners(random, centre, 0.8, 1.8, 3)));
        // Turning a loop round takes both steps: the order of the edges is reversed and each edge
        // has its ends swapped. With only one of them the end of an edge would no longer be the
        // start of the next.
        std::reverse(shape.holes.back().begin(), shape.holes.back().end());
        for (Edge& e : shape.holes.back()) {
            std::swap(e.from, e.to);
        }
    }
    return shape;
}

// Clockwise when x0 < x1 and y0 < y1; the sides need not be equal.
Shape squareShape(double x0, double y0, double x1, double y1)
{
    return {polygonLoop({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}), {}};
}

// n arcs bowed outwards between points of a circle of radius 20, on the grid.
Shape scallopedRing(int n, double turn)
{
    Shape shape;
    for (int i = 0; i < n; ++i) {
        const double a0 = -2.0 * M_PI * i / n + turn;
        const double a1 = -2.0 * M_PI * (i + 1) / n + turn;
        Edge e;
        // The last arc ends at turn - 2 * pi and the first starts at turn, so their cosines and
        // sines may differ in the last bits. Rounding to the grid brings both to the same point
        // and closes the ring.
        e.from = Location2(onGrid(20.0 * std::cos(a0)), onGrid(20.0 * std::sin(a0)));
        e.to = Location2(onGrid(20.0 * std::cos(a1)), onGrid(20.0 * std::sin(a1)));
        const double dx = e.to.x - e.from.x;
        const double dy = e.to.y - e.from.y;
        e.arc = true;
        // Here the shift is to the left of the edge, the outer side of a clockwise loop, by a
        // tenth of the chord.
        e.middle = Location2(onGrid((e.from.x + e.to.x) / 2.0 - dy * 0.1), onGrid((e.from.y + e.to.y) / 2.0 + dx * 0.1));
        shape.outline.push_back(e);
    }
    return shape;
}

// n corners round the origin, every other one pulled in, clockwise.
Shape starShape(int n, double outer, double inner, double turn)
{
    std::vector<Location2> corners;
    for (int k = 0; k < n; ++k) {
        const double angle = -2.0 * M_PI * k / n + turn;
        // The radii alternate all the way round only for an even n; with an odd one the last and
        // first corners would both be outer. The corners are not put on the grid.
        const double radius = k % 2 == 0 ? outer : inner;
        corners.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return {polygonLoop(corners), {}};
}

// Vertical teeth one unit wide and apart on a bar one unit high.
Shape combShape(int teeth, double x0, double y0, double height)
{
    // The height includes the bar, so it must be more than 1. Two teeth from (0, 0) with height 5
    // give (0, 0), (0, 5), (1, 5), (1, 1), (2, 1), (2, 5), (3, 5), (3, 1), (3, 0); the corner (3,
    // 1) lies in the middle of a straight side.
    std::vector<Location2> corners{{x0, y0}};
    for (int t = 0; t < teeth; ++t) {
        corners.push_back({x0 + 2.0 * t, y0 + height});
        corners.push_back({x0 + 2.0 * t + 1.0, y0 + height});
        corners.push_back({x0 + 2.0 * t + 1.0, y0 + 1.0});
        if (t + 1 < teeth) {
            corners.push_back({x0 + 2.0 * t + 2.0, y0 + 1.0});
        }
    }
    corners.push_back({x0 + 2.0 * teeth - 1.0, y0});
    return {polygonLoop(corners), {}};
}

struct NamedPair {
    std::string name;
    Shape a;
    Shape b;
    // Set only if neither shape has arcs: it turns on the comparison with Clipper, which would see
    // chords in their place.
    bool straight;
};

std::vector<NamedPair> adversarialPairs()
{
    std::vector<NamedPair> pairs;
    pairs.push_back({"shared edge", squareShape(0, 0, 10, 10), squareShape(10, 0, 20, 10), true});
    pairs.push_back({"shared part of an edge", squareShape(0, 0, 10, 10), squareShape(10, 3, 20, 13), true});
    pairs.push_back({"same square", squareShape(0, 0, 10, 10), squareShape(0, 0, 10, 10), true});
    pairs.push_back({"touching corner", squareShape(0, 0, 10, 10),
                     {polygonLoop({{10, 10}, {12, 15}, {15, 12}}), {}}, true});
    pairs.push_back({"vertex on an edge", squareShape(0, 0, 10, 10),
                     {polygonLoop({{10, 5}, {15, 9}, {15, 1}}), {}}, true});
    pairs.push_back({"gap under the tolerance", squareShape(0, 0, 10, 10), squareShape(0, 10.00005, 10, 20), true});
    // The overlap is 8 wide and 0.00005 high, an area of 0.0004, far more than the relative bound
    // of compareAll would let pass if the engine merged it away.
    pairs.push_back({"sliver under the tolerance", squareShape(0, 0, 10, 10), squareShape(2, 9.99995, 12, 20), true});
    // The lower edge crosses the square's top at x = 5 and stays within about 0.000015 of it from
    // x = 0 to 10.
    pairs.push_back({"near-collinear edge", squareShape(0, 0, 10, 10),
                     {polygonLoop({{-2, 10.00002}, {12, 9.99998}, {5, 14}}), {}}, true});
    Shape holed = squareShape(0, 0, 10, 10);
    holed.holes.push_back(polygonLoop({{3, 3}, {7, 3}, {7, 7}, {3, 7}}));
    pairs.push_back({"square across a hole", holed, squareShape(5, -2, 12, 12), true});
    pairs.push_back({"island in a hole", holed, squareShape(4, 4, 6, 6), true});
    pairs.push_back({"hole sharing an edge", holed, squareShape(3, 3, 5, 7), true});
    pairs.push_back({"circle and square", {circleLoop({5, 5}, 4), {}}, squareShape(5, 0, 12, 12), false});
    pairs.push_back({"two circles", {circleLoop({0, 0}, 5), {}}, {circleLoop({6, 0}, 5), {}}, false});
    // The centres are as far apart as the radii add up to, so the circles meet in the single point
    // (5, 0).
    pairs.push_back({"tangent circles", {circleLoop({0, 0}, 5), {}}, {circleLoop({10, 0}, 5), {}}, false});
    Shape ring = squareShape(-10, -10, 10, 10);
    ring.holes.push_back(circleLoop({0, 0}, 5));
    pairs.push_back({"circle hole in a square", ring, squareShape(-20, -20, 20, 3), false});
    pairs.push_back({"circle inside a circle hole", ring, {circleLoop({0, 0}, 3), {}}, false});
    // The second ring is turned by half of the step between corners, 2 * pi / 64, so no corner of
    // one falls in the same direction as a corner of the other.
    pairs.push_back({"star rings", starShape(64, 20, 18, 0.123), starShape(64, 20, 18, 0.123 + M_PI / 64.0), true});
    pairs.push_back({"a star ring on itself", starShape(32, 20, 18, 0.3), starShape(32, 20, 18, 0.3), true});
    pairs.push_back({"combs sharing vertical edges", combShape(6, 0, 0, 5), combShape(6, 0, 2, 2), true});
    pairs.push_back({"combs crossing between teeth", combShape(6, 0, 0, 5), combShape(6, 0.5, 3, 5), true});
    pairs.push_back({"scalloped rings crossing at small angles", scallopedRing(97, 0.0), scallopedRing(97, M_PI / 97.0),
                     false});
    return pairs;
}

// Areas agree within 1e-9 relative, or within an absolute slack.
void compareAll(const NamedPair& pair, bool checkLoops, double slack, std::mt19937& random)
{
    for (const Op op : {Op::intersect, Op::unite, Op::subtract}) {
        const std::string name = pair.name + (op == Op::intersect ? " (intersect)" : op == Op::unite ? " (unite)" : " (subtract)");
        const PolyLineSPtrList results = engineResults(pair.a, pair.b, op);
        const Answer ours = engineAnswer(results);
        const Answer cgal = cgalAnswer(pair.a, pair.b, op);
        // The signs are dropped because the engine and the libraries may wind their loops
        // differently. The inner max keeps the bound at 1e-9 for empty or tiny results, while an
        // area of 200 allows 2e-7.
        EXPECT_NEAR(std::fabs(ours.area), std::fabs(cgal.area), std::max(slack, 1e-9 * std::max(1.0, std::fabs(cgal.area))))
            << name;
        if (checkLoops) {
            EXPECT_EQ(ours.loops, cgal.loops) << name;
        }
        if (pair.straight) {
            const Answer clipper = clipperAnswer(pair.a, pair.b, op);
            EXPECT_NEAR(std::fabs(ours.area), std::fabs(clipper.area),
                        std::max(slack, 1e-9 * std::max(1.0, std::fabs(clipper.area))))
                << name;
            if (checkLoops) {
                EXPECT_EQ(ours.loops, clipper.loops) << name;
            }
        }
        checkSamples(pair.a, pair.b, op, results, random, name);
    }
}


// With a slack of 0 only the relative bound applies, and loop counts must agree too. The braces
// evaluate their items left to right, so a is drawn before b.
TEST(PolygonOracle, RandomStraightInputsMatchCgalAndClipper)
{
    std::mt19937 random(20261219);
    for (int round = 0; round < 40; ++round) {
        const NamedPair pair{"straight " + std::to_string(round), randomShape(random, false),
                             randomShape(random, false), true};
        compareAll(pair, true, 0.0, random);
    }
}

// The pairs are marked as not straight, so CGAL and the sample points are the only checks.
TEST(PolygonOracle, RandomArcInputsMatchCgal)
{
    std::mt19937 random(4711);
    for (int round = 0; round < 25; ++round) {
        const NamedPair pair{"arcs " + std::to_string(round), randomShape(random, true), randomShape(random, true),
                             false};
        compareAll(pair, true, 0.0, random);
    }
}

// Loop counts are not compared: where shapes touch in a point or are merged across a gap, the same
// area can be divided into loops in more than one way.
TEST(PolygonOracle, AdversarialInputs)
{
    std::mt19937 random(99);
    for (const NamedPair& pair : adversarialPairs()) {
        // Features closer than the point tolerance are merged by the engine:
        // the areas may differ by that much along the boundary.
        compareAll(pair, false, polygonEngine::kPointTolerance * (perimeter(pair.a) + perimeter(pair.b)), random);
    }
}

// The adversarial pairs and 30 random ones from the seed.
std::vector<NamedPair> adversarialAndRandomPairs(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<NamedPair> pairs = adversarialPairs();
    for (int round = 0; round < 30; ++round) {
        // The two conditions mix the kinds: round 0 has no arcs, round 1 may have them in both
        // shapes, round 3 only in a and round 4 only in b. The last field is false because arcs
        // may be present.
        pairs.push_back({"random " + std::to_string(round), randomShape(random, round % 2 == 1),
                         randomShape(random, round % 3 == 1), false});
    }
    return pairs;
}

// Index 0 holds the sweep form and index 1 the all-pairs form. Areas are compared for equality,
// not nearness, so both forms must yield the same loops with sums that agree to the last bit.
TEST(PolygonOracle, SweepFormsGiveTheAllPairsResults)
{
    for (const NamedPair& pair : adversarialAndRandomPairs(31337)) {
        const Shape& a = pair.a;
        const Shape& b = pair.b;
        const std::string& round = pair.name;
        for (const Op op : {Op::intersect, Op::unite, Op::subtract}) {
            Answer forms[2];
            std::size_t counts[2] = {0, 0};
            for (int quadratic = 0; quadratic < 2; ++quadratic) {
                DCEL::setUseQuadraticForms(quadratic == 1);
                const PolyLineSPtrList results = engineResults(a, b, op);
                forms[quadratic] = engineAnswer(results);
                counts[quadratic] = results.size();
            }
            // The switch is static and outlives the test, so it is put back for the tests that
            // follow. EXPECT failures do not leave the function, so this line is still reached
            // after one.
            DCEL::setUseQuadraticForms(false);
            EXPECT_EQ(forms[0].area, forms[1].area) << round;
            EXPECT_EQ(forms[0].loops, forms[1].loops) << round;
            EXPECT_EQ(counts[0], counts[1]) << round;
        }
    }
}

// Every edge of the results, bit for bit: kind, start, direction and
// length, and an arc's centre, radius, angles and direction.
std::vector<uint64_t> resultBits(const PolyLineSPtrList& results)
{
    std::vector<uint64_t> bits;
    // Comparing bit patterns is stricter than comparing doubles: 0.0 and -0.0 count as different,
    // and a NaN equals one with the same bits.
    const auto add = [&bits](double v) { bits.push_back(std::bit_cast<uint64_t>(v)); };
    for (const auto& result : results) {
        for (polyLineS* loop = result.get(); loop != nullptr; loop = loop->getNextLoop()) {
            bits.push_back(loop->isHole() ? 1 : 0);
            for (const Line* edge : loop->getEdges()) {
                bits.push_back(uint64_t(edge->which()));
                const pvector& chord = edge->getPvector();
                add(chord.getStart().x);
                add(chord.getStart().y);
                add(chord.getVector().dx);
                add(chord.getVector().dy);
                add(chord.getLength());
                if (const auto* arc = dynamic_cast<const cirArc*>(edge)) {
                    const ArcGeometry& geometry = arc->getArcGeometry();
                    add(geometry.center.x);
                    add(geometry.center.y);
                    add(geometry.radius);
                    add(geometry.angle[0]);
                    add(geometry.angle[1]);
                    bits.push_back(uint64_t(geometry.direction));
                }
            }
        }
    }
    return bits;
}

// The sweep that takes its events from one sort (where their order is
// plain) gives what the ordered queue gives, bit for bit: on the adversarial
// inputs, on random ones and on outlines whose corners lie at heights less
// than the event tolerance apart.
TEST(PolygonOracle, EventsFromOneSortGiveTheQueuesResults)
{
    std::vector<NamedPair> pairs = adversarialAndRandomPairs(7411);
    // Corners meant to be level differ by 1e-13 to 2e-13, so events that are nearly but not
    // exactly at one height have to be put in order.
    pairs.push_back({"heights within the event tolerance",
                     {polygonLoop({{0, 0}, {10, 1e-13}, {10, 10}, {0, 10.0000000000001}}), {}},
                     {polygonLoop({{5, 3}, {15, 3.0000000000001}, {15, 12}, {5, 12}, {2, 3.0000000000002}}), {}},
                     true});
    for (const NamedPair& pair : pairs) {
        for (const Op op : {Op::intersect, Op::unite, Op::subtract}) {
            std::vector<uint64_t> forms[2];
            for (int queueOnly = 0; queueOnly < 2; ++queueOnly) {
                DCEL::setOrderEventsByQueueOnly(queueOnly == 1);
                forms[queueOnly] = resultBits(engineResults(pair.a, pair.b, op));
            }
            DCEL::setOrderEventsByQueueOnly(false);
            // The union of two shapes with area cannot be empty. Without this check two empty
            // results would pass as equal; for the other operations an empty result can be right.
            EXPECT_FALSE(forms[0].empty() && op == Op::unite) << pair.name;
            EXPECT_EQ(forms[0], forms[1]) << pair.name << " op " << int(op);
        }
    }
}

} // namespace polygonOracleTest
