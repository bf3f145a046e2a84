// Crossing outlines split into simple pieces, necks cut, region outlines
// checked, straight-edged copies of arcs, and the repairs that run along a
// hole chain.
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Slab.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "cad/polyLineSegments.h"
#include "cad/polyLineValidate.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "roof/Roof.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::isConnectedChain;
using poly_test::loopsOf;
using poly_test::square;

namespace {

constexpr double kPolyLineValidatePi = 3.141592653589793;

// A crossed outline: a large clockwise loop on the left and, past the
// crossing, a small loop running the other way on the right. Scaled by s.
std::vector<Location2> crossedOutline(double s, double rightHeight)
{
    // With s = 1 and rightHeight = 4 the falling edge x + y = 10 meets the closing edge y = 0.4x
    // at x = 10 / 1.4 = 7.14. The left loop then has the area 0.5 * 10 * 7.14 = 35.71 and the
    // right one 0.5 * 4 * 2.86 = 5.71. Clockwise counts as positive, so the whole outline has the
    // signed area +30, and a test that finds a defect in it is not seeing a wrong orientation.
    return {{0, 0}, {0, 10 * s}, {10 * s, 0}, {10 * s, rightHeight * s}};
}

// Points become edges one to one, the last edge running back to the first point. Two equal points
// in a row give an edge of length zero, which several tests need. With reversed the list is walked
// from its last point, so the start corner changes along with the orientation.
template <class Poly = polyLineS>
std::unique_ptr<Poly> closedThrough(const std::vector<Location2>& points, bool reversed = false)
{
    auto poly = std::make_unique<Poly>();
    std::vector<Location2> p = points;
    if (reversed) {
        p.assign(points.rbegin(), points.rend());
    }
    for (size_t i = 0; i < p.size(); ++i) {
        poly->appendEdge(poly_test::segment(p[i], p[(i + 1) % p.size()]));
    }
    poly->setClosed(true);
    poly->recalculate();
    return poly;
}

// A counter-clockwise square: the orientation of a hole.
template <class Poly = polyLineS>
std::unique_ptr<Poly> holeSquare(double x, double y, double size)
{
    return closedThrough<Poly>({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}});
}

// The cache is cleared first so that the area is worked out from the edges as they are now, even
// when a split or repair has just changed them. The sign is kept: clockwise outlines give a
// positive area, holes a negative one.
double areaOf(polyLine& poly)
{
    poly.clearCache();
    return poly.getArea();
}

} // namespace

// --- Crossings --------------------------------------------------------------------------------

TEST(PolyLineSelfCrossing, FindsCrossingsButNotSharedVertices)
{
    struct Case {
        const char* what;
        std::vector<Location2> points;
        bool crosses;
        // Left at {} when the place is not checked. The test below reads an x of 0 as "not given",
        // so an expected crossing on the y axis could not be entered here.
        Location2 at;
    };
    // The repeated corner puts a zero-length edge between two edges that meet at (0, 10), so these
    // are no longer neighbours in the list and their shared point must still not count. The spike
    // cuts the bottom side twice, at x = 4.83 and x = 5.17; no point is given, so either may be
    // reported.
    const Case cases[] = {
        {"a square", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, false, {}},
        {"a figure-eight", {{0, 0}, {0, 10}, {10, 0}, {10, 10}}, true, {5, 5}},
        {"a square with a repeated corner", {{0, 0}, {0, 10}, {0, 10}, {10, 10}, {10, 0}}, false, {}},
        {"an outline touching itself at no point", {{0, 0}, {0, 10}, {4, 10}, {4, 2}, {6, 2}, {6, 10}, {10, 10}, {10, 0}},
         false, {}},
        {"a spike crossing the far side", {{0, 0}, {0, 10}, {4, 10}, {5, -2}, {6, 10}, {10, 10}, {10, 0}}, true, {}},
    };
    for (const Case& c : cases) {
        auto poly = closedThrough(c.points);
        const polyLine::Crossing crossing = poly->findSelfIntersection();
        EXPECT_EQ(crossing.edgeA != nullptr, c.crosses) << c.what;
        EXPECT_EQ(poly->hasSelfIntersection(), c.crosses) << c.what;
        if (c.crosses && c.at.x != 0.0) {
            EXPECT_NEAR(crossing.point.x, c.at.x, 1e-9) << c.what;
            EXPECT_NEAR(crossing.point.y, c.at.y, 1e-9) << c.what;
        }
    }
}

TEST(PolyLineSelfCrossing, AnArcThatMeetsItsNeighbourAgainCrosses)
{
    // Line (0,0)-(10,0), then an arc from (10,0) clockwise round the centre
    // (6,0) through (2,0) to (6,4), then a line back to the origin: the arc
    // meets the first line again at (2,0).
    polyLineS poly;
    poly.appendEdge(poly_test::segment({0, 0}, {10, 0}));
    // Running clockwise from 0 to 90 degrees takes the long way round, 270 degrees by way of -90
    // and 180, and it is at 180 that the arc touches (2, 0). With the last argument false it would
    // be a quarter circle that misses the first line. The two asserts on its ends make sure the
    // outline is joined up before the crossing is looked for.
    auto* arc = new cirArc(Location2(6, 0), 4.0, 0.0, kPolyLineValidatePi / 2, true);
    ASSERT_NEAR(arc->getStart().distanceTo(Location2(10, 0)), 0.0, 1e-9);
    ASSERT_NEAR(arc->getEndPoint(ENDV).distanceTo(Location2(6, 4)), 0.0, 1e-9);
    poly.appendEdge(arc);
    poly.appendEdge(poly_test::segment({6, 4}, {0, 0}));
    poly.setClosed(true);
    const polyLine::Crossing crossing = poly.findSelfIntersection();
    ASSERT_NE(crossing.edgeA, nullptr);
    EXPECT_NEAR(crossing.point.x, 2.0, 1e-9);
    EXPECT_NEAR(crossing.point.y, 0.0, 1e-9);
}

TEST(PolyLineSelfCrossing, AHoleThatCrossesItselfCounts)
{
    auto outer = square(0, 0, 20);
    // The edges (2, 2)-(8, 8) and (8, 2)-(2, 8) cross at (5, 5). The outer square is simple, so
    // findSelfIntersection, which answers for the polyline's own edges, finds nothing there, while
    // hasSelfIntersection takes the holes in as well.
    auto hole = closedThrough({{2, 2}, {8, 8}, {8, 2}, {2, 8}});
    ASSERT_TRUE(outer->addContained(hole.release(), true));
    EXPECT_EQ(outer->findSelfIntersection().edgeA, nullptr);
    EXPECT_TRUE(outer->hasSelfIntersection());
}

TEST(PolyLineSelfCrossing, SplittingAFigureEightGivesTwoClosedLoops)
{
    auto poly = closedThrough(crossedOutline(1, 4));
    std::vector<polyLine*> pieces;
    // The split works on the polyline in place: it keeps one loop and the other comes back as a
    // new object. This is why only pieces[1] is deleted at the end, as pieces[0] still belongs to
    // poly.
    poly->splitSelfIntersecting(pieces);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], poly.get()) << "the polyline itself stays the first piece";
    // Signed areas are added up, so the loops partly cancel: 35.71 - 5.71 = 30. A lost loop or one
    // with its direction turned would change the sum.
    double total = 0.0;
    for (polyLine* piece : pieces) {
        EXPECT_TRUE(isConnectedChain(*piece));
        EXPECT_TRUE(piece->isClosed());
        EXPECT_EQ(piece->findSelfIntersection().edgeA, nullptr);
        total += areaOf(*piece);
    }
    // The loops together hold the outline's signed area.
    EXPECT_NEAR(total, 0.5 * 10 * 10 / 1.4 - 0.5 * 4 * (10 - 10 / 1.4), 1e-9);
    EXPECT_LT(areaOf(*pieces[0]) * areaOf(*pieces[1]), 0.0) << "the two loops run opposite ways";
    delete pieces[1];
}

// --- Simple outlines --------------------------------------------------------------------------

TEST(PolyLineResolve, KeepsTheMainPieceAndSortsTheRest)
{
    // The left loop of crossedOutline(s, h) has the area 50 s^2 / (1 + h/10)
    // and the right loop the area of the other sign.
    struct Case {
        const char* what;
        double scale;
        double rightHeight;
        bool reversed;
        bool keepNegative;
        bool split;
        // Expected signed areas in list order, so the table also fixes which piece comes first.
        std::vector<double> areas;
    };
    const double left = 50.0 / 1.4;         // 35.71
    const double right = 0.5 * 4 * (10 - 10 / 1.4); // 5.71
    const double tinyLeft = 5000.0 / 1.02;  // 4901.96
    // Reversing the outline swaps the signs: the left loop becomes -35.71 and the right one +5.71.
    // Without keepNegative both survive, the left one leading; with it only the positive loop is
    // left. In the last case the right loop is 2 high and 1.96 wide, an area of 1.96 beside
    // 4901.96, and it is dropped although the 5.71 loop of the third case is kept.
    const Case cases[] = {
        {"a loop the outline does not contain is dropped", 1, 4, false, false, true, {left}},
        {"with negative pieces kept the same", 1, 4, false, true, true, {left}},
        {"a reversed outline keeps its own orientation", 1, 4, true, false, true, {-left, right}},
        {"a reversed outline kept negative: the positive loop leads", 1, 4, true, true, true, {right}},
        {"a small loop of the other sign goes", 10, 0.2, true, false, true, {-tinyLeft}},
    };
    for (const Case& c : cases) {
        // Ownership goes into the list, because the call may drop pieces, add some or change their
        // order. Whatever the list holds afterwards is deleted here.
        std::vector<polyLineS*> list{closedThrough(crossedOutline(c.scale, c.rightHeight), c.reversed).release()};
        EXPECT_EQ(resolveToSimple(list, c.keepNegative), c.split) << c.what;
        ASSERT_EQ(list.size(), c.areas.size()) << c.what;
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_NEAR(areaOf(*list[i]), c.areas[i], 1e-6) << c.what << ", piece " << i;
            delete list[i];
        }
    }
}

TEST(PolyLineResolve, ASimpleOutlineStaysAsItIs)
{
    polyLineS* poly = square(0, 0, 10).release();
    std::vector<polyLineS*> list{poly};
    // False means that nothing was split. The list must then hold the very same object with its
    // four edges, not an equal copy.
    EXPECT_FALSE(resolveToSimple(list, false));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], poly);
    EXPECT_EQ(poly->getEdges().size(), 4u);
    EXPECT_NEAR(areaOf(*poly), 100.0, 1e-12);
    delete poly;
}

TEST(PolyLineResolve, HolesGoToThePieceThatHoldsThemOrAreCutOut)
{
    // The outline crosses itself; one hole lies in the main loop, one
    // straddles its left side and fits no piece.
    auto outline = closedThrough(crossedOutline(10, 4));
    const double mainArea = 5000.0 / 1.4;
    // At this scale the main loop is the triangle (0, 0), (0, 100), (71.4, 28.6). The hole from
    // (5, 40) to (15, 50) lies wholly inside it. The next one runs from x = -5 to x = 5 across the
    // left side, so only its inner half, 5 by 10, overlaps the loop, which gives the 50 taken off
    // the area below.
    ASSERT_TRUE(outline->addContained(holeSquare(5, 40, 10).release(), true));
    ASSERT_TRUE(outline->addContained(holeSquare(-5, 60, 10).release(), true));
    std::vector<polyLine*> list{outline.release()};
    // One piece is left: the right loop has the opposite sign and is dropped, as in the first case
    // of the table test above.
    EXPECT_TRUE(resolveSelfIntersections(list, 0, false, false));
    ASSERT_EQ(list.size(), 1u);
    auto* piece = dynamic_cast<polyLineS*>(list[0]);
    ASSERT_NE(piece, nullptr);
    EXPECT_NEAR(areaOf(*piece), mainArea - 50.0, 1e-6) << "the straddling hole is cut out of the outline";
    const std::vector<polyLineS*> holes = loopsOf(*piece);
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_NEAR(std::fabs(areaOf(*holes[0])), 100.0, 1e-6);
    // The hole that fits stays a contained loop and does not reduce the area of the outline; only
    // the straddling one became part of the outline's edges.
    EXPECT_EQ(piece->containsPolygon(*holes[0]), 1.0);
    delete piece;
}

TEST(PolyLineResolve, AHoleThatCrossesItselfGoesBackToItsOutline)
{
    auto outer = square(-10, -10, 40);
    std::vector<Location2> points = crossedOutline(1, 4);
    // Reversed, the large loop runs counter-clockwise as a hole must, with the area -35.71, and
    // the small loop becomes positive with 5.71. That difference in sign decides where each piece
    // goes.
    polyLineS* hole = closedThrough(points, true).release();
    ASSERT_LT(areaOf(*hole), 0.0);
    ASSERT_TRUE(outer->addContained(hole, true));
    // The list names the hole while the outer square still contains it. After the call the first
    // piece is again held by that square, and only the second, a free outline, is the test's to
    // delete.
    std::vector<polyLine*> list{hole};
    EXPECT_TRUE(resolveSelfIntersections(list, 0, false, false));
    ASSERT_EQ(list.size(), 2u);
    auto* back = dynamic_cast<polyLineS*>(list[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(areaOf(*back), -50.0 / 1.4, 1e-9) << "the larger loop of the hole's own orientation";
    EXPECT_EQ(back->getContainer(), outer.get()) << "it is a hole of the outline again";
    EXPECT_EQ(loopsOf(*outer), std::vector<polyLineS*>{back});
    EXPECT_NEAR(areaOf(*list[1]), 0.5 * 4 * (10 - 10 / 1.4), 1e-9) << "the loop turned the other way is an outline";
    delete list[1];
}

// --- Validation -------------------------------------------------------------------------------

TEST(PolyLineValidate, OrientationAndHoles)
{
    struct Case {
        const char* what;
        std::unique_ptr<polyLineS> outline;
        std::unique_ptr<polyLineS> hole;
        bool askHole;
        bool defect;
        // The message code expected with reporting on, or 0 when no message is expected. A defect
        // and a message are separate results: a slab turned the other way is a defect with no
        // message.
        int code;
    };
    auto kindNegative = [](uint8_t kind) {
        auto poly = holeSquare<polyLineS2>(0, 0, 10);
        poly->setPolyType(kind);
        return std::unique_ptr<polyLineS>(std::move(poly));
    };
    // Filled one by one, since a braced list for a vector copies its elements and the unique_ptr
    // members cannot be copied. The vector is not const because the loop moves the holes out of
    // it.
    std::vector<Case> cases;
    cases.push_back({"a slab square", square<Slab>(0, 0, 10), nullptr, false, false, 0});
    cases.push_back({"a slab turned the other way", holeSquare<Slab>(0, 0, 10), nullptr, false, true, 0});
    cases.push_back({"a plain polyline with heights may run either way", kindNegative(0), nullptr, false, false, 0});
    cases.push_back({"a polyline with heights of kind 3 may not", kindNegative(3), nullptr, false, true, 0});
    cases.push_back({"a closed polyline is not checked", holeSquare(0, 0, 10), nullptr, false, false, 0});
    cases.push_back({"a slab with a hole inside", square<Slab>(0, 0, 10), holeSquare<Slab>(2, 2, 3), false, false, 0});
    cases.push_back(
        {"a slab with a hole outside", square<Slab>(0, 0, 10), holeSquare<Slab>(20, 2, 3), false, true, 272004883});
    // The geometry is that of the case before, but the hole itself is asked and not its outline,
    // and the code differs accordingly. The roof case shows that this does not depend on the slab
    // type.
    cases.push_back({"asked on a hole outside its slab", square<Slab>(0, 0, 10), holeSquare<Slab>(20, 2, 3), true,
                     true, 272004889});
    cases.push_back({"asked on a hole outside its roof", square<Roof>(0, 0, 10), holeSquare<Roof>(20, 2, 3), true,
                     true, 272004889});
    cases.push_back({"a hole running as an outline", square<Slab>(0, 0, 10), square<Slab>(2, 2, 3), true, true,
                     272004882});
    for (Case& c : cases) {
        // Taken before release(), which leaves c.hole empty. The outline holds the hole from then
        // on, and the pointer stays good for as long as the case does.
        polyLineS* hole = c.hole.get();
        if (hole != nullptr) {
            ASSERT_TRUE(c.outline->addContained(c.hole.release(), true)) << c.what;
        }
        polyLineS& asked = c.askHole ? *hole : *c.outline;
        {
            testing_support::ReportWatch watch;
            // Each object is validated twice, first silently and then with reporting. The verdict
            // must be the same both times, so the argument may affect the messages but not the
            // result.
            EXPECT_EQ(asked.validate(false), c.defect) << c.what;
            EXPECT_TRUE(watch.added().empty()) << c.what << ": nothing is reported without report";
        }
        testing_support::ReportWatch watch;
        EXPECT_EQ(asked.validate(true), c.defect) << c.what;
        EXPECT_EQ(int(watch.added().size()), c.code != 0 ? 1 : 0) << c.what;
        if (c.code != 0) {
            EXPECT_EQ(watch.countCode(c.code), 1) << c.what;
        }
    }
}

TEST(PolyLineValidate, CrossingOutlinesOfFilledOrLockedRegions)
{
    struct Case {
        const char* what;
        int kind; // -1 a slab, else a polyline with heights of that kind
        bool filled;
        bool inDocument;
        bool truss;
        bool defect;
        bool reported;
    };
    // The defect and reported columns differ on purpose. A missing document or kind 12 keeps the
    // message back but still returns a defect, whereas an unfilled polyline of kind 0 and a truss
    // outline are not found defective at all.
    const Case cases[] = {
        {"a filled slab in a document", -1, true, true, false, true, true},
        {"a filled slab in no document", -1, true, false, false, true, false},
        // A slab is locked: its outline is examined whatever its fill.
        {"an unfilled slab", -1, false, true, false, true, true},
        {"an unfilled polyline with heights", 0, false, true, false, false, false},
        {"a locked kind unfilled", 14, false, true, false, true, true},
        {"a kind that is never reported", 12, true, true, false, true, false},
        {"a truss outline", -1, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        // Declared before the polyline so that it is destroyed after it; the polyline may refer to
        // this document until its own end.
        Document document;
        std::unique_ptr<polyLineS> poly;
        if (c.kind < 0) {
            poly = closedThrough<Slab>(crossedOutline(1, 4));
        } else {
            auto withHeights = closedThrough<polyLineS2>(crossedOutline(1, 4));
            withHeights->setPolyType(uint8_t(c.kind));
            poly = std::move(withHeights);
        }
        poly->setFillStyleNumber(c.filled ? 1 : 0);
        if (c.truss) {
            // Truss data on one edge, the first, is enough for the whole outline to pass as a
            // truss outline.
            poly->getFirstLine()->getOrCreateTrussPolyEdge();
        }
        if (c.inDocument) {
            poly->setDocument(document);
        }
        testing_support::ReportWatch watch;
        EXPECT_EQ(poly->validate(true), c.defect) << c.what;
        // The crossing can be reported under either of two codes, so they are counted together and
        // must add up to a single message. For slabs the check below narrows it down to one of
        // them.
        EXPECT_EQ(watch.countCode(272032148) + watch.countCode(272032142), c.reported ? 1 : 0) << c.what;
        if (c.reported && c.kind < 0) {
            // A slab is named in the message.
            EXPECT_EQ(watch.countCode(272032148), 1) << c.what;
            EXPECT_EQ(watch.count(poly->getTypeName()), 1) << c.what;
        }
    }
}

TEST(PolyLineValidate, WritingReportsACrossingAndReadingTakesItSilently)
{
    Document document;
    auto poly = closedThrough<polyLineS2>(crossedOutline(1, 4));
    // Kind 14 has its outline examined whatever the fill, as the table above shows, so the test
    // need not set a fill style.
    poly->setPolyType(14);
    poly->setDocument(document);
    object_test::FileLikeStream out;
    {
        // This watch is limited to the writing, and the one for reading starts after it has gone,
        // so the message from writing is not counted against the reading.
        testing_support::ReportWatch watch;
        poly->writeObject(out);
        EXPECT_EQ(watch.countCode(272032148) + watch.countCode(272032142), 1);
    }
    testing_support::ReportWatch watch;
    object_test::FileLikeStream in(out.bytes());
    std::unique_ptr<polyLineS2> back(readTypedObject<polyLineS2>(in));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(watch.added().empty());
    EXPECT_TRUE(back->hasSelfIntersection()) << "the outline is read as it was written";
    // The restored polyline is given no document here, yet the crossing still counts as a defect;
    // a document matters for the message only.
    EXPECT_TRUE(back->validate(false));
}

// --- Straight pieces --------------------------------------------------------------------------

TEST(PolyLineSegments, ArcVerticesLieOnTheAngleGrid)
{
    struct Case {
        const char* what;
        double radius;
        double from; // degrees, counter-clockwise
        double to;
        double chord;
        double step; // expected step between inner vertices
        size_t pieces;
    };
    // Inner vertices lie on multiples of the step counted from angle 0, not from the start of the
    // arc. From 10 to 100 degrees these are 15, 22.5 and so on up to 97.5, which makes 12 vertices
    // and 13 pieces, with a first piece of 5 degrees and a last one of 2.5. In the second case 12
    // / 48 = 0.25 radians or 14.32 degrees, and six multiples fit below 90, giving 7 pieces. A
    // chord length above zero thus takes the place of the 7.5 degrees passed with it.
    const Case cases[] = {
        {"on the 7.5 degree grid", 10, 10, 100, 0, 7.5, 13},
        {"a chord length of 12 on radius 48", 48, 0, 90, 12, 12.0 / 48 * 180 / kPolyLineValidatePi, 7},
    };
    for (const Case& c : cases) {
        polyLine poly;
        auto* arc = new cirArc(Location2(0, 0), c.radius, c.from * kPolyLineValidatePi / 180, c.to * kPolyLineValidatePi / 180, false);
        poly.appendEdge(arc);
        std::unique_ptr<polyLineS> straight(poly.toSegments(7.5, c.chord, DBL_MAX));
        const std::vector<Line*> edges = straight->getEdges();
        ASSERT_EQ(edges.size(), c.pieces) << c.what;
        EXPECT_TRUE(isConnectedChain(*straight)) << c.what;
        EXPECT_NEAR(edges.front()->getStart().distanceTo(arc->getStart()), 0.0, 1e-9) << c.what;
        EXPECT_NEAR(edges.back()->getEndPoint(ENDV).distanceTo(arc->getEndPoint(ENDV)), 0.0, 1e-9) << c.what;
        // The last piece is left out because it ends at the end of the arc, which need not lie on
        // the grid, as with 100 degrees here.
        for (size_t i = 0; i + 1 < edges.size(); ++i) {
            const Location2 p = edges[i]->getEndPoint(ENDV);
            const double angle = std::atan2(p.y, p.x) * 180 / kPolyLineValidatePi;
            EXPECT_NEAR(p.distanceTo(Location2(0, 0)), c.radius, 1e-9) << c.what;
            const double steps = angle / c.step;
            EXPECT_NEAR(steps, std::round(steps), 1e-9) << c.what << ": vertex " << i << " at " << angle;
            EXPECT_FALSE(edges[i]->isArc());
        }
        // Starts at 1 because the first piece begins at the start of the arc and has no earlier
        // piece to run on from.
        for (size_t i = 1; i < edges.size(); ++i) {
            EXPECT_NE(edges[i]->getLineFlags() & Line::kLineFlag0, 0) << c.what << ": piece " << i << " runs on smoothly";
            EXPECT_NE(edges[i]->getFlags() & kTurnMarker, 0) << c.what << ": a counter-clockwise arc turns left";
        }
    }
}

TEST(PolyLineSegments, CopiesKeepHolesAndStraightEdges)
{
    auto outer = square(0, 0, 20);
    ASSERT_TRUE(outer->addContained(holeSquare(2, 2, 3).release(), true));
    std::unique_ptr<polyLineS> copy(outer->toSegments(7.5, 0, DBL_MAX));
    EXPECT_NE(copy.get(), outer.get());
    EXPECT_EQ(copy->getEdges().size(), 4u);
    EXPECT_EQ(copy->countHoles(), 1);
    auto open = chain<polyLine>({{0, 0}, {5, 0}, {5, 5}}, false);
    // An open chain stays open when copied: three points give two edges, and no closing edge is
    // added whatever the variable is called.
    std::unique_ptr<polyLineS> closedCopy(open->toSegments(7.5, 0, DBL_MAX));
    EXPECT_EQ(closedCopy->which(), 48);
    EXPECT_TRUE(closedCopy->isOpen());
    EXPECT_EQ(closedCopy->getEdges().size(), 2u);
}

TEST(PolyLineSegments, TheProfileTestSeesTheArcAsPieces)
{
    // An arc over the top from 190 to 350 degrees and the straight line back:
    // both chords are level, but the first pieces of the arc stand nearly
    // upright.
    polyLineS poly;
    // Clockwise from 190 to 350 degrees is a sweep of 200 degrees through 180, 90 and 0. Both ends
    // lie at y = -0.17, so the chord is level, while the pieces near 180 and 0 degrees are almost
    // vertical. Judged by its chord alone, the outline would have no upright side.
    auto* arc = new cirArc(Location2(0, 0), 1.0, 190 * kPolyLineValidatePi / 180, 350 * kPolyLineValidatePi / 180, true);
    poly.appendEdge(arc);
    poly.appendEdge(poly_test::segment(arc->getEndPoint(ENDV), arc->getStart()));
    poly.setClosed(true);
    EXPECT_EQ(poly.getProfileCategory(), 11);
    // These sides rise 10 over 5, about 63 degrees, which does not count as upright.
    EXPECT_EQ(closedThrough({{0, 0}, {5, 10}, {10, 0}})->getProfileCategory(), 255) << "leaning sides stand not upright";
}

// --- Necks ------------------------------------------------------------------------------------

TEST(PolyLineNecks, FacingSidesAreANeckOnlyWhenThreeSlotsApart)
{
    struct Case {
        const char* what;
        std::vector<Location2> points;
        int16_t kind;
    };
    // In the four-edge rectangle the long sides are slots 1 and 3, only two apart, so they are no
    // neck although they face each other 1 apart. Halving the short sides moves them to slots 2
    // and 5. The square has its halves in slots three apart as well, but they face each other
    // across 10, more than the width of 2.
    const Case cases[] = {
        {"a 10 by 1 rectangle of four edges", {{0, 0}, {0, 1}, {10, 1}, {10, 0}}, -1},
        {"the same with both short sides in two", {{0, 0}, {0, 0.5}, {0, 1}, {10, 1}, {10, 0.5}, {10, 0}}, 0},
        {"a square wider than the width", {{0, 0}, {0, 10}, {5, 10}, {10, 10}, {10, 0}, {5, 0}}, -1},
    };
    for (const Case& c : cases) {
        auto poly = closedThrough(c.points);
        Line* a = nullptr;
        Line* b = nullptr;
        Location2 point;
        EXPECT_EQ(findNeck(poly.get(), poly.get(), a, b, &point, nullptr, 1.0, 2.0, 0.0001, nullptr), c.kind)
            << c.what;
        if (c.kind >= 0) {
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            EXPECT_GE(b->getListIndex() - a->getListIndex(), 3) << c.what;
            // The point is the middle of edge a, the side from (0, 1) to (10, 1).
            EXPECT_NEAR(point.x, 5.0, 1e-9) << c.what;
            EXPECT_NEAR(point.y, 1.0, 1e-9) << c.what;
        }
    }
}

TEST(PolyLineNecks, TwoArcsOnOneCentreRunningOppositeWaysAreANeck)
{
    // A half ring 1 wide: the outer arc over the top clockwise, the inner
    // one back counter-clockwise, the ends closed by lines cut in two so
    // that the arcs lie three slots apart.
    for (const double width : {2.0, 0.5}) {
        // The outer arc is slot 0 and the inner one slot 3 of six, so they are three apart
        // whichever way round one counts. With single end lines they would be slots 0 and 2.
        polyLineS poly;
        auto* outer = new cirArc(Location2(0, 0), 10.0, kPolyLineValidatePi, 0.0, true);
        auto* inner = new cirArc(Location2(0, 0), 9.0, 0.0, kPolyLineValidatePi, false);
        poly.appendEdge(outer);
        poly.appendEdge(poly_test::segment({10, 0}, {9.5, 0}));
        poly.appendEdge(poly_test::segment({9.5, 0}, {9, 0}));
        poly.appendEdge(inner);
        poly.appendEdge(poly_test::segment({-9, 0}, {-9.5, 0}));
        poly.appendEdge(poly_test::segment({-9.5, 0}, {-10, 0}));
        poly.setClosed(true);
        ASSERT_TRUE(isConnectedChain(poly));
        Line* a = nullptr;
        Line* b = nullptr;
        // Both optional outputs are passed as null here, so findNeck has to find the pair without
        // storing a point.
        const int16_t kind = findNeck(&poly, &poly, a, b, nullptr, nullptr, 1.0, width, 0.0001, nullptr);
        if (width > 1.0) {
            EXPECT_EQ(kind, 1);
            EXPECT_EQ(a, outer);
            EXPECT_EQ(b, inner);
        } else {
            EXPECT_EQ(kind, -1) << "radii 1 apart are no neck of width 0.5";
        }
    }
}

TEST(PolyLineNecks, TheStretchAlongWhichAnotherEdgeStaysNear)
{
    // The arc of radius 100 rises 0.1 above the x axis at x = 0 and crosses
    // it at x = +-4.47, running the way the line does.
    const Location2 centre(0, -99.9);
    struct Case {
        const char* what;
        std::unique_ptr<Line> other;
        double width;
        bool found;
        double length;
    };
    // The direction rule depends on the kind of the other edge. A straight one counts when it runs
    // against the line, as facing sides of an outline do; the flat arc counts when it runs the
    // same way as the line, and not when reversed.
    std::vector<Case> cases;
    cases.push_back({"a line running back 1 away", std::make_unique<Line>(pvector(Location2(10, 1), Location2(0, 1))),
                     2.0, true, 10.0});
    cases.push_back({"the same line, narrower than the gap",
                     std::make_unique<Line>(pvector(Location2(10, 1), Location2(0, 1))), 0.5, false, 0.0});
    cases.push_back({"a line running the same way", std::make_unique<Line>(pvector(Location2(0, 1), Location2(10, 1))),
                     2.0, false, 0.0});
    cases.push_back({"a flat arc over the line",
                     std::make_unique<cirArc>(centre, 100.0, 95 * kPolyLineValidatePi / 180, 85 * kPolyLineValidatePi / 180, true), 1.0, true, 10.0});
    cases.push_back({"the arc, narrower than its rise",
                     std::make_unique<cirArc>(centre, 100.0, 95 * kPolyLineValidatePi / 180, 85 * kPolyLineValidatePi / 180, true), 0.05, false, 0.0});
    cases.push_back({"the arc running the other way",
                     std::make_unique<cirArc>(centre, 100.0, 85 * kPolyLineValidatePi / 180, 95 * kPolyLineValidatePi / 180, false), 1.0, false, 0.0});
    for (Case& c : cases) {
        // For the arcs the line spans -5 to 5, well within their reach of about -8.7 to 8.7, so
        // the whole length of 10 can be found near. For the lines it spans 0 to 10, level with the
        // other edge.
        Line line(pvector(Location2(c.other->isArc() ? -5 : 0, 0), Location2(c.other->isArc() ? 5 : 10, 0)));
        pvector out;
        // Zero means a stretch was found. Starting at 1 keeps a call that leaves the value alone
        // from passing as a success.
        int16_t failed = 1;
        nearEdgeOverlap(&line, out, c.other.get(), c.width, failed);
        EXPECT_EQ(failed == 0, c.found) << c.what;
        if (c.found) {
            EXPECT_NEAR(out.getLength(), c.length, 0.01) << c.what;
            EXPECT_NEAR(out.getEndPoint(STARTV).y, 0.0, 1e-9) << c.what << ": the stretch lies on the line";
            EXPECT_NEAR(out.getEndPoint(ENDV).y, 0.0, 1e-9) << c.what;
        }
    }
}

TEST(PolyLineNecks, ADumbbellIsCutAtItsCorridor)
{
    // Two 10 by 10 squares joined by a corridor 1 wide and 10 long.
    auto poly = closedThrough({{0, 0}, {0, 10}, {10, 10}, {10, 5.5}, {20, 5.5}, {20, 10}, {30, 10}, {30, 0}, {20, 0},
                               {20, 4.5}, {10, 4.5}, {10, 0}});
    ASSERT_NEAR(areaOf(*poly), 210.0, 1e-9);
    std::vector<polyLine*> pieces;
    // The polyline is released first because the call takes it over; what is to be freed
    // afterwards is exactly what stands in pieces.
    poly.release()->splitAtNecks(pieces, 1.0, 2.0, false);
    ASSERT_EQ(pieces.size(), 2u);
    for (polyLine* piece : pieces) {
        // The total falls from 210 to 200, as the corridor of 10 by 1 goes to neither piece. The
        // side of each square that was broken by the corridor is a single edge again, hence four
        // edges and not six.
        EXPECT_NEAR(areaOf(*piece), 100.0, 1e-9);
        EXPECT_EQ(piece->getEdges().size(), 4u);
        EXPECT_TRUE(isConnectedChain(*piece));
        delete piece;
    }
}

TEST(PolyLineNecks, AHoleCloseToTheOutlineIsJoinedWhenAsked)
{
    for (const bool join : {false, true}) {
        auto outline = square(0, 0, 10);
        // The hole covers x from 1 to 5 and y from 3 to 7, so only the left side of the outline is
        // within the width of 2; the other sides are 3 or more away. Joining takes away the hole
        // of 16 and the strip of 1 by 4 beside it: 100 - 16 - 4 = 80. Unjoined, the hole does not
        // reduce the outline's own area.
        ASSERT_TRUE(outline->addContained(holeSquare(1, 3, 4).release(), true));
        std::vector<polyLine*> pieces;
        outline.release()->splitAtNecks(pieces, 1.0, 2.0, join);
        ASSERT_EQ(pieces.size(), 1u) << join;
        auto* piece = dynamic_cast<polyLineS*>(pieces[0]);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->countHoles(), join ? 0 : 1) << join;
        EXPECT_NEAR(areaOf(*piece), join ? 80.0 : 100.0, 1e-9) << join;
        EXPECT_TRUE(isConnectedChain(*piece)) << join;
        delete piece;
    }
}

// --- Repairs along the chain ------------------------------------------------------------------

TEST(PolyLineChainRepair, TransferGivesTheTargetEdgesAndHoles)
{
    auto source = square(0, 0, 10);
    polyLineS* first = holeSquare(1, 1, 2).release();
    polyLineS* second = holeSquare(5, 5, 2).release();
    ASSERT_TRUE(source->addContained(first, true));
    ASSERT_TRUE(source->addContained(second, true));
    auto target = square(0, 0, 12);
    polyLineS* targetHole = holeSquare(1, 1, 3).release();
    ASSERT_TRUE(target->addContained(targetHole, true));

    // Holes are paired in chain order. The target's one hole keeps its object but takes over the
    // edges of the source's first hole, so its area goes from -9 to -4. The second has no partner
    // and is moved as an object, which leaves the source with one hole.
    source->transferEdgesAndHoles(target.get());
    EXPECT_TRUE(source->getEdges().empty());
    EXPECT_NEAR(areaOf(*target), 100.0, 1e-9);
    const std::vector<polyLineS*> holes = loopsOf(*target);
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_EQ(holes[0], targetHole);
    EXPECT_NEAR(areaOf(*holes[0]), -4.0, 1e-9) << "the target's hole took the first hole's edges";
    EXPECT_EQ(holes[1], second) << "the hole the target lacked moved over";
    EXPECT_EQ(second->getContainer(), target.get());
    EXPECT_EQ(source->countHoles(), 1);
}

TEST(PolyLineChainRepair, ZeroLengthAndShortEdges)
{
    // The edges in slots 1 and 4 have length zero, at (0, 10) and (10, 0). Only the second gets
    // the mark that keeps it, so the first shows the removal and the second the exception.
    auto poly = closedThrough({{0, 0}, {0, 10}, {0, 10}, {10, 10}, {10, 0}, {10, 0}});
    auto hole = closedThrough({{2, 2}, {2, 2}, {4, 2}, {4, 4}, {2, 4}});
    ASSERT_TRUE(poly->addContained(hole.release(), true));
    // The zero-length edge at (10, 0) is marked to stay.
    Line& kept = poly->getLine(4);
    ASSERT_EQ(kept.getLength(), 0.0);
    kept.setLineFlags(uint8_t(kept.getLineFlags() | Line::kLineFlag2));
    // Edge 0 comes right before the edge that will be removed. The flag is set here so that the
    // test can see the repair clear it.
    poly->getLine(0).setLineFlags(Line::kLineFlag1);

    EXPECT_TRUE(poly->hasEdgeShorterThan(0.5));
    std::unique_ptr<polyLineS> copy(poly->withoutShortEdges(0.5));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(poly->getEdges().size(), 6u) << "the original is untouched";

    poly->removeZeroLengthEdges();
    EXPECT_EQ(poly->getEdges().size(), 5u);
    // The kept edge has moved from slot 4 to slot 3, because slot 1 was removed in front of it.
    EXPECT_EQ(poly->getLine(3).getLength(), 0.0) << "the marked edge stays";
    EXPECT_EQ(poly->getLine(0).getLineFlags() & Line::kLineFlag1, 0);
    EXPECT_EQ(loopsOf(*poly)[0]->getEdges().size(), 4u) << "the hole is repaired too";
    // Null means there was no short edge to leave out, so a caller must check the result and go on
    // with the original.
    EXPECT_EQ(square(0, 0, 10)->withoutShortEdges(0.5), nullptr);
}

TEST(PolyLineChainRepair, TurnMarksAreSetAnewWhereShortEdgesWent)
{
    // A clockwise L with a zero-length edge: only the inner corner at (5, 5)
    // turns left.
    auto poly = closedThrough({{0, 0}, {0, 10}, {5, 10}, {5, 5}, {5, 5}, {10, 5}, {10, 0}});
    // Every edge is marked at first, so the refresh has to clear the wrong marks and not just add
    // the right one.
    for (Line* edge : poly->getEdges()) {
        edge->setFlags(uint8_t(edge->getFlags() | kTurnMarker));
    }
    poly->refreshTurnMarkers();
    const std::vector<Line*> edges = poly->getEdges();
    ASSERT_EQ(edges.size(), 6u);
    for (Line* edge : edges) {
        // The mark sits on the edge that starts at the corner. Coming down to (5, 5) and going on
        // to the right is the one left turn of this clockwise outline.
        const bool inner = edge->getStart().distanceTo(Location2(5, 5)) < 1e-9;
        EXPECT_EQ((edge->getFlags() & kTurnMarker) != 0, inner) << edge->getStart().x << ", " << edge->getStart().y;
    }
    // Without a change the marks stay as they are.
    auto unchanged = square(0, 0, 10);
    // A clockwise square has no left turn, so this mark is wrong on purpose. It survives because
    // no short edge is removed, and without a removal the marks are not worked out again.
    unchanged->getLine(1).setFlags(uint8_t(unchanged->getLine(1).getFlags() | kTurnMarker));
    unchanged->refreshTurnMarkers();
    EXPECT_NE(unchanged->getLine(1).getFlags() & kTurnMarker, 0);
}

TEST(PolyLineChainRepair, HolesAnswerThroughTheirOutline)
{
    auto outer = square(0, 0, 20);
    polyLineS* near = holeSquare(2, 2, 2).release();
    polyLineS* far = holeSquare(12, 12, 2).release();
    ASSERT_TRUE(outer->addContained(near, true));
    ASSERT_TRUE(outer->addContained(far, true));
    EXPECT_FALSE(near->isWrittenAsRecord());
    EXPECT_TRUE(outer->isWrittenAsRecord());
    EXPECT_EQ(near->getOwner(), outer.get());
    EXPECT_FALSE(outer->mayBeOpen());
    EXPECT_TRUE(square(0, 0, 1)->mayBeOpen());
    polyLineS probe;
    // The probe lies inside the second hole, which spans 12 to 14 both ways, and far from the
    // first, which ends at (4, 4). As the second hole in the chain is the answer, the search
    // cannot stop at the first.
    probe.appendEdge(poly_test::segment({13, 13}, {14, 14}));
    EXPECT_EQ(outer->nearestHole(probe), far);
}
