// Geometric questions asked of polylines with line and arc edges, and the
// crossings and overlaps of CAD objects.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadIntersection.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "foundation/Location3.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::segment;

namespace {

// A half disc of radius 1 on the chord from (-1, 0) to (1, 0): the line
// along the chord, then the arc back, over the top (counter-clockwise) or
// under the bottom (clockwise).
std::unique_ptr<polyLine> halfDisc(bool overTheTop)
{
    auto poly = std::make_unique<polyLine>();
    poly->appendEdge(segment({-1, 0}, {1, 0}));
    poly->appendEdge(new cirArc(Location2(0, 0), 1.0, 0.0, overTheTop ? M_PI : -M_PI, !overTheTop));
    poly->setClosed(true);
    poly->recalculate();
    return poly;
}

} // namespace

TEST(PolyLineQuery, HalfDiscAreaCountsTheArcSegment)
{
    for (const bool overTheTop : {true, false}) {
        auto poly = halfDisc(overTheTop);
        ASSERT_NEAR(poly->getLine(1).getEndPoint(ENDV).x, -1.0, 1e-12);
        EXPECT_NEAR(std::fabs(poly->getArea()), M_PI / 2.0, 1e-12) << overTheTop;
        // Over the top the region lies left of the chord's travel: counter-
        // clockwise, negative.
        EXPECT_EQ(poly->getArea() < 0.0, overTheTop);
        EXPECT_EQ(poly->isInside({0.0, overTheTop ? 0.9 : -0.9}), true) << overTheTop;
        EXPECT_EQ(poly->isInside({0.0, overTheTop ? -0.1 : 0.1}), false) << overTheTop;
        EXPECT_EQ(poly->isInside({0.8, overTheTop ? 0.7 : -0.7}), false) << "outside the curve";
    }
}

TEST(PolyLineQuery, RaysThroughVerticesGiveTheAnswerOfAPointBesideThem)
{
    // A house (apex at x = 2) and a notch (lowest notch vertex at x = 2).
    auto house = chain({{0, 0}, {0, 4}, {2, 6}, {4, 4}, {4, 0}}, true);
    auto notch = chain({{0, 0}, {0, 4}, {2, 2}, {4, 4}, {4, 0}}, true);
    struct Case {
        const polyLine* poly;
        Location2 p;
        bool inside;
    };
    const Case cases[] = {
        {house.get(), {2, 5}, true},  {house.get(), {2, 7}, false}, {house.get(), {2, -1}, false},
        {house.get(), {5, 2}, false}, {notch.get(), {2, 1}, true},  {notch.get(), {2, 3}, false},
        {notch.get(), {2, 5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.poly->isInside(c.p), c.inside) << c.p.x << ", " << c.p.y;
        {
            EXPECT_EQ(c.poly->isInside({c.p.x + 1e-3, c.p.y}), c.inside) << "beside " << c.p.x << ", " << c.p.y;
        }
    }
}

TEST(PolyLineQuery, NearestPointWithAndWithoutOpenEndsExtended)
{
    auto poly = chain({{0, 0}, {2, 0}, {2, 2}}, false);
    struct Case {
        Location2 p;
        bool extend;
        Location2 nearest;
        double along;
    };
    const Case cases[] = {
        {{-1, 0.5}, true, {-1, 0}, -1.0},
        {{-1, 0.5}, false, {0, 0}, 0.0},
        {{2.5, 3}, true, {2, 3}, 5.0},
        {{2.5, 3}, false, {2, 2}, 4.0},
        {{1, -1}, true, {1, 0}, 1.0},
    };
    for (const Case& c : cases) {
        Location2 point;
        double along = 0;
        Line* edge = nullptr;
        poly->getNearestPoint(point, c.p, along, edge, c.extend);
        EXPECT_NEAR(point.x, c.nearest.x, 1e-12) << c.p.x << " " << c.extend;
        EXPECT_NEAR(point.y, c.nearest.y, 1e-12) << c.p.x << " " << c.extend;
        EXPECT_NEAR(along, c.along, 1e-12) << c.p.x << " " << c.extend;
        EXPECT_NE(edge, nullptr);
    }
    polyLine empty;
    Location2 point(5, 5);
    double along = 3;
    Line* edge = &poly->getLine(0);
    empty.getNearestPoint(point, {1, 1}, along, edge, true);
    EXPECT_EQ(point, Location2(0, 0));
    EXPECT_EQ(edge, nullptr);
}

TEST(PolyLineQuery, VerticesEndsAndCentres)
{
    auto open = chain({{0, 0}, {4, 0}, {4, 2}}, false);
    std::vector<Location2> points;
    open->getVertices(points);
    EXPECT_EQ(points, (std::vector<Location2>{{0, 0}, {4, 0}, {4, 2}}));
    EXPECT_EQ(open->getEndVertex(0), Location2(0, 0));
    EXPECT_EQ(open->getEndVertex(1), Location2(4, 2));
    const Location2 centre = open->getVertexCentroid();
    EXPECT_NEAR(centre.x, 8.0 / 3.0, 1e-12);
    // Length-weighted: (2, 0) with 4 and (4, 1) with 2.
    const Location2 weighted = open->getCentroid(false);
    EXPECT_NEAR(weighted.x, (2 * 4 + 4 * 2) / 6.0, 1e-12);
    EXPECT_NEAR(weighted.y, (0 * 4 + 1 * 2) / 6.0, 1e-12);
    auto closed = chain({{0, 0}, {4, 0}, {4, 2}}, true);
    points.clear();
    closed->getVertices(points);
    EXPECT_EQ(points.size(), 3u) << "no end point for a closed polyline";
}

TEST(PolyLineQuery, VerticalEdgesBackTracksAndExtents)
{
    // A closed polyline with edges at 97.4 and 97.6 degrees.
    const auto rising = [](double degrees) {
        const double r = degrees * M_PI / 180.0;
        return Location2(10 * std::cos(r), 10 * std::sin(r));
    };
    for (const double degrees : {97.4, 97.6}) {
        auto poly = chain({{0, 0}, rising(degrees), {-5, 0}}, true);
        EXPECT_EQ(poly->findVerticalEdge() == &poly->getLine(0), degrees < 97.5) << degrees;
    }
    // A notch that goes back along an edge and then continues forward.
    auto notch = chain({{0, 0}, {10, 0}, {8, 0}, {20, 0.001}, {20, 5}}, true);
    EXPECT_TRUE(notch->hasBackTrack());
    EXPECT_FALSE(chain({{0, 0}, {10, 0}, {10, 5}, {0, 5}}, true)->hasBackTrack());
    auto uTurn = chain({{0, 0}, {10, 0}, {4, 0}, {7, 0}}, false);
    EXPECT_FALSE(uTurn->hasBackTrack()) << "the continuing edge is shorter than the notch";

    // An arc's extreme point counts only when it lies on the arc.
    polyLine arcs;
    arcs.appendEdge(new cirArc(Location2(0, 0), 1.0, 0.0, M_PI / 2, false));
    double minAlong, maxAlong, minAcross, maxAcross;
    arcs.getExtentAlong(pvector(Location2(0, 0), Vector2(1, 0, 1)), minAlong, maxAlong, minAcross, maxAcross);
    EXPECT_NEAR(maxAlong, 1.0, 1e-12);
    EXPECT_NEAR(minAlong, 0.0, 1e-12) << "(-1, 0) is not on the quarter arc, (0, 1) is";
    EXPECT_NEAR(minAcross, -1.0, 1e-12);
    EXPECT_NEAR(maxAcross, 0.0, 1e-12);
}

TEST(CadIntersection, LinesAndCircles)
{
    uint8_t flag = 7;
    Location2 p[4];
    const Line a(pvector(Location2(0, 0), Location2(1, 0)));
    const Line parallel(pvector(Location2(0, 2), Location2(5, 2)));
    EXPECT_EQ(cadObjectIntersection(a, parallel, p, 4, &flag), 0);
    EXPECT_EQ(flag, 1);
    const Line far(pvector(Location2(5, 1), Location2(5, 3)));
    EXPECT_EQ(cadObjectIntersection(a, far, p, 4, &flag), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(p[0].x, 5, 1e-12) << "where the extensions meet";
    EXPECT_NEAR(p[0].y, 0, 1e-12);

    const cirArc circle(Location2(0, 0), 1.0, 0.0, 2 * M_PI, false);
    const Line touching(pvector(Location2(-3, 1.005), Location2(3, 1.005)));
    EXPECT_EQ(cadObjectIntersection(touching, circle, p, 4), 1);
    EXPECT_NEAR(p[0].x, 0, 1e-12);
    EXPECT_EQ(cadObjectIntersection(circle, touching, p, 4), 1) << "either order";
    const Line across(pvector(Location2(-3, 0), Location2(3, 0)));
    ASSERT_EQ(cadObjectIntersection(across, circle, p, 4), 2);
    EXPECT_NEAR(p[0].x, -1, 1e-12) << "in the line's direction";
    EXPECT_NEAR(p[1].x, 1, 1e-12);

    const cirArc inner(Location2(0.0005, 0), 0.5, 0.0, 2 * M_PI, false);
    EXPECT_EQ(cadObjectIntersection(circle, inner, p, 4, &flag), 0);
    EXPECT_EQ(flag, 1) << "concentric";
    const cirArc beside(Location2(1.5, 0), 1.0, 0.0, 2 * M_PI, false);
    ASSERT_EQ(cadObjectIntersection(circle, beside, p, 4, &flag), 2);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(p[0].x, 0.75, 1e-12);
    EXPECT_NEAR(std::fabs(p[0].y), std::sqrt(1 - 0.75 * 0.75), 1e-12);
    EXPECT_NEAR(p[0].y, -p[1].y, 1e-12);
}

TEST(CadIntersection, LineAcrossAClosedPolylineSortedFromItsStart)
{
    auto square = chain({{0, 0}, {0, 4}, {4, 4}, {4, 0}}, true);
    const Line line(pvector(Location2(5, 2), Location2(-1, 2)));
    Location2 p[8];
    bool on[8] = {};
    ASSERT_EQ(getLineIntersections(line, *square, 0, {}, p, on, 8), 2);
    EXPECT_NEAR(p[0].x, 4, 1e-12);
    EXPECT_NEAR(p[1].x, 0, 1e-12);
    EXPECT_TRUE(on[0]);
    ASSERT_EQ(getLineIntersections(line, *square, 1, {}, p, on, 8), 2);
    EXPECT_NEAR(p[0].x, 0, 1e-12) << "from the end";
    // A short line reaching only one side: both crossings are on the
    // polyline, one on the line.
    const Line shortLine(pvector(Location2(3, 2), Location2(5, 2)));
    ASSERT_EQ(getLineIntersections(shortLine, *square, 0, {}, p, on, 8), 2);
    EXPECT_EQ(int(on[0]) + int(on[1]), 1);
    // The polyline first: only crossings on the line segment itself.
    EXPECT_EQ(cadObjectIntersection(*square, shortLine, p, 8), 1);
}

TEST(CadIntersection, NeverMoreThanThirtyOrTheCapacity)
{
    std::vector<Location2> zigzag;
    for (int i = 0; i <= 40; ++i) {
        zigzag.push_back({double(i), i % 2 == 0 ? -1.0 : 1.0});
    }
    polyLine poly;
    poly.setFromPoints(zigzag, false, false);
    const Line line(pvector(Location2(-1, 0), Location2(50, 0)));
    Location2 p[64];
    EXPECT_EQ(cadObjectIntersection(line, poly, p, 64), 30);
    EXPECT_EQ(cadObjectIntersection(line, poly, p, 5), 5);
    bool on[64];
    EXPECT_EQ(getLineIntersections(line, poly, 0, {}, p, on, 64), 30);
    for (int i = 1; i < 30; ++i) {
        EXPECT_LT(p[i - 1].x, p[i].x);
    }
}

TEST(CadIntersection, OverlapsAndSegments)
{
    const Line base(pvector(Location2(0, 0), Location2(5, 0)));
    const Line gap(pvector(Location2(7, 0), Location2(10, 0)));
    const Line covering(pvector(Location2(8, 0), Location2(2, 0)));
    EXPECT_NEAR(getLineOverlapLength(base, gap), -2.0, 1e-12);
    EXPECT_NEAR(getLineOverlapLength(base, covering), 3.0, 1e-12);
    bool disjoint = true;
    const pvector overlap = getLineOverlap(base, covering, disjoint);
    EXPECT_FALSE(disjoint);
    EXPECT_NEAR(overlap.getStart().x, 2.0, 1e-12);

    double x = 0;
    double y = 0;
    EXPECT_TRUE(segmentIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, false, x, y));
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    EXPECT_FALSE(segmentIntersection({0, 0}, {1, 1}, {3, 0}, {2, 1}, false, x, y)) << "apart";
    EXPECT_TRUE(segmentIntersection({0, 0}, {1, 1}, {3, 0}, {2, 1}, true, x, y));
    EXPECT_NEAR(x, 1.5, 1e-12);
    EXPECT_FALSE(segmentIntersection({0, 0}, {1, 0}, {0, 1}, {1, 1}, true, x, y)) << "parallel";

    bool none = false;
    const Location2 nearest =
        nearestIntersectionPoint(Line(pvector(Location2(-3, 0), Location2(3, 0))),
                                 cirArc(Location2(0, 0), 1.0, 0.0, 2 * M_PI, false), {2, 2}, none);
    EXPECT_FALSE(none);
    EXPECT_NEAR(nearest.x, 1.0, 1e-12);
}

// The overlap of a line with a segment or with an object's line is that of
// the line with a line on it: a gap negative, a covered part positive.
TEST(CadIntersection, OverlapsWithSegmentsAndObjects)
{
    const Line base(pvector(Location2(0, 0), Location2(5, 0)));
    struct Case {
        const char* name;
        pvector other;
        double length;
    };
    for (const Case c : {Case{"gap of 2", pvector(Location2(7, 0), Location2(10, 0)), -2.0},
                         Case{"covered, running back", pvector(Location2(8, 0), Location2(2, 0)), 3.0},
                         Case{"inside", pvector(Location2(1, 0), Location2(2, 0)), 1.0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(getLineOverlapLengthToSegment(base, c.other), c.length, 1e-12);
        const Line object(c.other);
        EXPECT_NEAR(getLineOverlapLengthWithObject(base, object), c.length, 1e-12);
        bool disjoint = false;
        const pvector part = getLineOverlapWithSegment(base, c.other, disjoint);
        EXPECT_EQ(disjoint, c.length < 0.0);
        EXPECT_NEAR(part.getLength(), std::fabs(c.length), 1e-12);
        bool objectDisjoint = !disjoint;
        EXPECT_NEAR(getLineOverlapWithObject(base, object, objectDisjoint).getLength(), std::fabs(c.length), 1e-12);
        EXPECT_EQ(objectDisjoint, disjoint);
    }
}

// Where a line lies against another, by the side distances of its ends
// (positive on the right of the other's direction): on it, right, left, or
// across once the nearer end lies beyond the side tolerance on the far side.
TEST(CadIntersection, ALineIsClassifiedAgainstAnotherBySides)
{
    const pvector other(Location2(0, 0), Location2(100, 0));
    const double tolerance = lineSideTolerance();
    ASSERT_EQ(tolerance, 5.5);
    struct Case {
        const char* name;
        Location2 start;
        Location2 end;
        int16_t kind;
    };
    for (const Case c : {Case{"on it", {10, 0}, {20, 0.0004}, 4}, Case{"right", {10, -3}, {20, -8}, 1},
                         Case{"left", {10, 3}, {20, 8}, 0}, Case{"right, nearer end a little left", {10, 5}, {20, -8}, 1},
                         Case{"across from the right", {10, 6}, {20, -8}, 5},
                         Case{"across from the left", {10, -6}, {20, 8}, 5}}) {
        SCOPED_TRACE(c.name);
        const Line line(pvector(c.start, c.end));
        EXPECT_EQ(classifyLineAgainstSegment(line, other), c.kind);
        EXPECT_EQ(classifyLineAgainst(line, Line(other)), c.kind);
    }
    setLineSideTolerance(10.0);
    EXPECT_EQ(classifyLineAgainstSegment(Line(pvector(Location2(10, 6), Location2(20, -8))), other), 1)
        << "a wider tolerance keeps the line on one side";
    setLineSideTolerance(tolerance);
}

// The nearest crossing with a segment is that with a line on the segment.
TEST(CadIntersection, NearestIntersectionWithASegment)
{
    const cirArc circle(Location2(0, 0), 1.0, 0.0, 2 * M_PI, false);
    bool none = true;
    const Location2 near =
        getNearestIntersectionWithSegment(circle, pvector(Location2(-3, 0), Location2(3, 0)), {2, 0}, none, false);
    EXPECT_FALSE(none);
    EXPECT_NEAR(near.x, 1.0, 1e-12);
    EXPECT_NEAR(near.y, 0.0, 1e-12);
    getNearestIntersectionWithSegment(circle, pvector(Location2(-3, 5), Location2(3, 5)), {2, 0}, none, false);
    EXPECT_TRUE(none) << "a segment far from the circle";
}

TEST(PolyLineQuery, CoincidingOutlinesStartAnywhere)
{
    auto a = chain({{0, 0}, {0, 4}, {4, 4}, {4, 0}}, true);
    auto b = chain({{4, 4}, {4, 0}, {0, 0}, {0, 4}}, true);
    auto moved = chain({{0, 0.5}, {0, 4.5}, {4, 4.5}, {4, 0.5}}, true);
    auto reversed = chain({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
    EXPECT_TRUE(a->coincidesWith(*b, 0.01));
    EXPECT_FALSE(a->coincidesWith(*moved, 0.01));
    EXPECT_TRUE(a->coincidesWith(*moved, 1.0));
    EXPECT_FALSE(a->coincidesWith(*reversed, 0.01));
    EXPECT_FALSE(a->coincidesWith(*chain({{0, 0}, {0, 4}, {4, 4}}, true), 0.01)) << "other edge count";
}

TEST(PolyLineQuery, OffsetsJointsAndPointsAlongTheChain)
{
    // A 10 x 2 clockwise rectangle: the long top edge can move down by less
    // than the height, not by more.
    auto box = chain({{0, 0}, {0, 2}, {10, 2}, {10, 0}}, true);
    const Line& top = box->getLine(1);
    EXPECT_TRUE(polyLine::canOffsetEdge(top, 1.5));
    EXPECT_FALSE(polyLine::canOffsetEdge(top, 2.5));
    EXPECT_TRUE(polyLine::canOffsetEdge(top, -50)) << "outwards the neighbours only grow";

    auto open = chain({{0, 0}, {4, 0}, {4, 4}}, false);
    const Line& first = open->getLine(0);
    const Line& second = open->getLine(1);
    const Line straightOn(pvector(Location2(0, 0), Location2(0, 9)));
    EXPECT_TRUE(polyLine::isOpenJoint(straightOn, first, STARTV, {0, 0})) << "no neighbour before the start";
    EXPECT_FALSE(polyLine::isOpenJoint(straightOn, first, ENDV, {4, 0})) << "runs as the neighbour does";
    EXPECT_TRUE(polyLine::isOpenJoint(first, first, ENDV, {4, 0}));
    EXPECT_FALSE(polyLine::isOpenJoint(straightOn, first, ENDV, {3, 0})) << "not at the end";

    Location2 point;
    Line* edge = nullptr;
    polyLine::pointAlongChain(point, &open->getLine(0), {1, 0}, &open->getLine(1), {4, 3}, 0.5, edge);
    // From (1, 0) to (4, 3) is 6 along the chain: halfway is the corner.
    EXPECT_NEAR(point.x, 4, 1e-12);
    EXPECT_NEAR(point.y, 0, 1e-12);
    polyLine::pointAlongChain(point, &open->getLine(0), {1, 0}, &open->getLine(1), {4, 3}, 0.75, edge);
    EXPECT_EQ(edge, &second);
    EXPECT_NEAR(point.y, 1.5, 1e-12);
}

TEST(PolyLineQuery, NearestCrossingOfALine)
{
    auto open = chain({{0, 0}, {4, 0}, {4, 4}}, false);
    const Line vertical(pvector(Location2(2, -5), Location2(2, 5)));
    Location2 point;
    Line* edge = nullptr;
    open->intersectLineNearest(point, vertical, {2, 3}, edge, nullptr);
    EXPECT_EQ(edge, &open->getLine(0));
    EXPECT_NEAR(point.x, 2, 1e-12);
    EXPECT_NEAR(point.y, 0, 1e-12);
    // Beyond the open end: the extension of the last edge wins when nearer.
    const Line high(pvector(Location2(-1, 6), Location2(9, 6)));
    open->intersectLineNearest(point, high, {4, 7}, edge, nullptr);
    EXPECT_EQ(edge, &open->getLine(1));
    EXPECT_NEAR(point.y, 6, 1e-12);
    auto closed = chain({{0, 0}, {0, 4}, {4, 4}, {4, 0}}, true);
    closed->intersectLineNearest(point, high, {4, 7}, edge, nullptr);
    EXPECT_EQ(edge, nullptr) << "closed outlines do not extend";
}

// A polyline's own frame is the plan's axes; its levels run from the
// elevation less the thickness up to the elevation.
TEST(PolyLineQuery, TheLocalFrameIsThePlansAxesBetweenBottomAndTop)
{
    struct Case {
        const char* name;
        double elevation;
        double thickness;
    };
    for (const Case c : {Case{"flat", 0.0, 0.0}, Case{"slab", 96.0, 4.0}, Case{"below the floor", -10.0, 6.0}}) {
        SCOPED_TRACE(c.name);
        auto slab = chain<polyLineS2>({{0, 0}, {0, 4}, {4, 4}, {4, 0}}, true);
        slab->setElevation(c.elevation);
        slab->setThickness(c.thickness);
        Location3 x, y, z;
        double bottom = 1e9;
        double top = -1e9;
        slab->getLocalAxes(x, y, z, bottom, top);
        EXPECT_EQ(x.x, 1.0);
        EXPECT_EQ(x.y, 0.0);
        EXPECT_EQ(y.y, 1.0);
        EXPECT_EQ(y.z, 0.0);
        EXPECT_EQ(z.z, 1.0);
        EXPECT_EQ(z.x, 0.0);
        EXPECT_DOUBLE_EQ(top, c.elevation);
        EXPECT_DOUBLE_EQ(bottom, c.elevation - c.thickness);
    }
    auto plain = chain({{0, 0}, {5, 5}}, false);
    Location3 x, y, z;
    double bottom = 1.0;
    double top = 1.0;
    plain->getLocalAxes(x, y, z, bottom, top);
    EXPECT_EQ(bottom, 0.0);
    EXPECT_EQ(top, 0.0);
}
