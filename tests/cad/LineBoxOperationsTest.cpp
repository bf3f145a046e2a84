// Lines, arcs and boxes as polylines, their 2D bounds, the crossings they
// offer to snapping, replacing a line by another, and the small questions
// edits ask of them.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/BoxInterface.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "edit/EditSurfaceData.h"
#include "foundation/BoundingBox.h"
#include "model/NearestEdgeRecord.h"
#include "rooms/roomLine.h"
#include "stairs/treadEdge.h"

#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::isConnectedChain;
using poly_test::segment;

namespace {

constexpr double kLineBoxOperationsPi = 3.141592653589793;
// The sine and cosine of 45 degrees, about 0.7071.
const double kHalfRoot2 = std::sqrt(0.5);

// The smallest concrete box: it supplies a type code and a copy, so what the tests see otherwise
// comes from BoxInterface. The caller owns what clone returns.
class LineBoxOperationsTestBox : public BoxInterface {
public:
    int16_t which() const override { return 33; }
    lobject* clone() const override { return new LineBoxOperationsTestBox(*this); }
};

// A box whose manufacturer locks it.
class LockedBox : public LineBoxOperationsTestBox {
public:
    // This flag alone separates the locked box from the plain one. It turns off both edge editing
    // and resizing in the edit queries below.
    bool getManufacturerFlag() const override { return true; }
};

// A CAD object with nothing but a box line.
class PlainCad : public CADObject {
public:
    explicit PlainCad(const pvector& box) : mBoxLine(box) {}
    // The box line is all this class offers, so the other answers the tests get from it are the
    // defaults of CADObject.
    const pvector& getBox() const override { return mBoxLine; }
    lobject* clone() const override { return new PlainCad(*this); }

private:
    pvector mBoxLine;
};

// The axis runs from start to end, with half the width on either side. A positive radius rounds
// the corners, a negative one cuts them straight, and zero leaves them sharp.
LineBoxOperationsTestBox makeBox(Location2 start, Location2 end, double width, double radius = 0.0)
{
    LineBoxOperationsTestBox box;
    box.setAxisPoints(start, end);
    box.setWidth(width);
    box.setCornerRadius(radius);
    return box;
}

// The tolerance is absolute and applies to each coordinate separately, which suits the small
// coordinates used here.
void expectPoint(const Location2& got, Location2 want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 1e-12) << what;
    EXPECT_NEAR(got.y, want.y, 1e-12) << what;
}

// Takes both minimums first and then both maximums, unlike getExactBounds, which reports left,
// top, right, bottom.
void expectBox(const BoundingBox& box, double minX, double minY, double maxX, double maxY, const std::string& what)
{
    EXPECT_NEAR(box.minX, minX, 1e-12) << what;
    EXPECT_NEAR(box.minY, minY, 1e-12) << what;
    EXPECT_NEAR(box.maxX, maxX, 1e-12) << what;
    EXPECT_NEAR(box.maxY, maxY, 1e-12) << what;
}

// The angle is in radians, counter-clockwise from the x axis.
Location2 polar(Location2 centre, double radius, double angle)
{
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

} // namespace

// --- The objects as polylines -----------------------------------------------------------

TEST(ToPolyLine, ALineOrArcBecomesAnOpenPolylineOfOneCopiedEdge)
{
    Line line(pvector(Location2(1, 2), Location2(4, 6)));
    line.setLineStyle(3);
    std::unique_ptr<polyLineS2> fromLine(line.toPolyLine());
    ASSERT_NE(fromLine, nullptr);
    EXPECT_FALSE(fromLine->isClosed());
    ASSERT_EQ(fromLine->numEdges(), 1);
    Line& edge = fromLine->getLine(0);
    // The polyline must hold its own copy, as the line here lives on the stack and cannot be
    // handed over.
    EXPECT_NE(&edge, &line);
    EXPECT_EQ(edge.which(), 31);
    EXPECT_EQ(edge.getOwnerPolyLine(), fromLine.get());
    expectPoint(edge.getEndPoint(STARTV), {1, 2}, "start");
    expectPoint(edge.getEndPoint(ENDV), {4, 6}, "end");
    EXPECT_EQ(fromLine->getLineStyle(), 3) << "the line's attributes";
    EXPECT_EQ(line.getOwnerPolyLine(), nullptr) << "the line itself stays free";

    const cirArc arc(Location2(0, 0), 2.0, 0.0, kLineBoxOperationsPi / 2, false);
    CADObject& asObject = const_cast<cirArc&>(arc);
    // Called through the base class, so the copy has to keep the dynamic type. A quarter of a
    // circle of radius 2 has length 2 * pi / 2 = pi, which is checked below.
    std::unique_ptr<polyLineS2> fromArc(asObject.toPolyLine());
    ASSERT_EQ(fromArc->numEdges(), 1);
    const auto* curved = dynamic_cast<const cirArc*>(&fromArc->getLine(0));
    ASSERT_NE(curved, nullptr) << "the arc stays an arc";
    EXPECT_DOUBLE_EQ(curved->getRadius(), 2.0);
    EXPECT_DOUBLE_EQ(curved->getLength(), kLineBoxOperationsPi);
}

TEST(ToPolyLine, ABoxGivesItsCornersInOutlineOrder)
{
    struct Case {
        Location2 start;
        Location2 end;
        double width;
        Location2 corners[4]; // left-start, left-end, right-end, right-start
    };
    // Left is seen when looking along the axis. In the second case the axis points up from (1, 1),
    // so with width 2 the left side lies at x = 0. In the third it points towards -x, so left is
    // below, at y = 3 - 2 = 1.
    const Case cases[] = {
        {{0, 0}, {4, 0}, 2, {{0, 1}, {4, 1}, {4, -1}, {0, -1}}},
        {{1, 1}, {1, 5}, 2, {{0, 1}, {0, 5}, {2, 5}, {2, 1}}},
        {{3, 3}, {0, 3}, 4, {{3, 1}, {0, 1}, {0, 5}, {3, 5}}},
    };
    for (const Case& c : cases) {
        const LineBoxOperationsTestBox box = makeBox(c.start, c.end, c.width);
        std::unique_ptr<polyLineS2> outline(box.toPolyLine());
        ASSERT_NE(outline, nullptr);
        EXPECT_TRUE(outline->isClosed());
        ASSERT_EQ(outline->numEdges(), 4);
        EXPECT_TRUE(isConnectedChain(*outline));
        for (int i = 0; i < 4; ++i) {
            expectPoint(outline->getLine(i).getEndPoint(STARTV), c.corners[i], "corner " + std::to_string(i));
        }
        // Clockwise with y up: positive signed area.
        EXPECT_NEAR(outline->getArea(), box.getLength() * c.width, 1e-9);
    }
}

TEST(ToPolyLine, ACornerRadiusRoundsOrCutsEveryCorner)
{
    struct Case {
        double radius;
        bool arcs;
        double perimeter;
    };
    const double r = 0.5;
    // Each corner takes r from two sides, 8r = 4 in all, so 8 of the 12 units of side remain. Four
    // quarter arcs add 2 * pi * r, about 3.14, and four straight cuts add 4 * r * sqrt(2), about
    // 2.83.
    const Case cases[] = {
        {r, true, 2 * (4 + 2) - 8 * r + 2 * kLineBoxOperationsPi * r},
        {-r, false, 2 * (4 + 2) - 8 * r + 4 * r * std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        const LineBoxOperationsTestBox box = makeBox({0, 0}, {4, 0}, 2, c.radius);
        std::unique_ptr<polyLineS2> outline(box.toPolyLine());
        // Four sides and four corner pieces. A side keeps its place only at the odd indexes, which
        // the checks of edges 1 and 7 depend on.
        ASSERT_EQ(outline->numEdges(), 8) << c.radius;
        EXPECT_TRUE(outline->isClosed());
        EXPECT_TRUE(isConnectedChain(*outline));
        for (int i = 0; i < 8; ++i) {
            const Line& edge = outline->getLine(i);
            // The corner pieces at the even places: the last corner's piece
            // goes in before the first side.
            EXPECT_EQ(edge.isArc(), c.arcs && i % 2 == 0) << "edge " << i << " radius " << c.radius;
            if (edge.isArc()) {
                EXPECT_NEAR(edge.getRadius(), r, 1e-12);
            }
        }
        EXPECT_NEAR(outline->sumEdges(), c.perimeter, 1e-9) << c.radius;
        // The sides keep their lines and give up the radius at both ends.
        expectPoint(outline->getLine(1).getEndPoint(STARTV), {r, 1}, "left side start");
        expectPoint(outline->getLine(1).getEndPoint(ENDV), {4 - r, 1}, "left side end");
        expectPoint(outline->getLine(7).getEndPoint(STARTV), {0, -1 + r}, "start side start");
        expectPoint(outline->getLine(0).getEndPoint(STARTV), {0, 1 - r}, "the left-start corner piece");
        expectPoint(outline->getLine(0).getEndPoint(ENDV), {r, 1}, "the left-start corner piece");
        // Four rounded corners lose (4 - pi) * r * r together, leaving about 7.785 of 8. Each
        // straight cut removes a triangle of r * r / 2, so four of them leave 7.5.
        EXPECT_NEAR(outline->getArea(), 4 * 2 - (4 - kLineBoxOperationsPi) * r * r * (c.arcs ? 1.0 : 0.0) - (c.arcs ? 0.0 : 2 * r * r),
                    1e-9);
    }
}

TEST(ToPolyLine, ASkewedBoxKeepsItsSharpCorners)
{
    LineBoxOperationsTestBox box = makeBox({0, 0}, {4, 0}, 2, 1.0);
    // The flag is added to those already set. The box still has a corner radius of 1, and the skew
    // must win over it.
    box.setBoxFlags(uint8_t(box.getBoxFlags() | BoxInterface::kBoxSkewed));
    std::unique_ptr<polyLineS2> outline(box.toPolyLine());
    ASSERT_EQ(outline->numEdges(), 4);
    // The left side moved back and the right side forward by the offset.
    const Location2 corners[4] = {{-1, 1}, {3, 1}, {5, -1}, {1, -1}};
    // Both sides keep their length of 4 and only slide along the axis: the left start goes from
    // (0, 1) to (-1, 1), and the right start from (0, -1) to (1, -1).
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(outline->getLine(i).isArc());
        expectPoint(outline->getLine(i).getEndPoint(STARTV), corners[i], "corner " + std::to_string(i));
    }
    EXPECT_TRUE(isConnectedChain(*outline));
}

TEST(ToPolyLine, TheCadObjectFormAndThePolylineForm)
{
    // A CAD object of one edge: a closed polyline of its box line.
    const PlainCad plain(pvector(Location2(2, 0), Location2(2, 3)));
    std::unique_ptr<polyLineS2> one(plain.toPolyLine());
    EXPECT_TRUE(one->isClosed());
    ASSERT_EQ(one->numEdges(), 1);
    expectPoint(one->getLine(0).getEndPoint(ENDV), {2, 3}, "the box line");

    // Through the base, a polyline still gives its own copy, turned
    // clockwise.
    auto counterClockwise = chain<polyLineS2>({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
    // The source runs counter-clockwise, which gives a negative area in this sign convention. The
    // positive area of the copy therefore shows that the edges were reversed, not just copied.
    const CADObject& asObject = *counterClockwise;
    std::unique_ptr<polyLineS2> copy(asObject.toPolyLine());
    ASSERT_EQ(copy->numEdges(), 4);
    EXPECT_GT(copy->getArea(), 0.0);
}

// --- 2D bounds ---------------------------------------------------------------------------------

TEST(Bounds2D, ALineIsWidenedOnBothSides)
{
    struct Case {
        Location2 start;
        Location2 end;
        float widthA;
        float widthB;
        double margin;
    };
    // The pick tolerance is 1 while no edit sets one.
    const Case cases[] = {
        {{0, 0}, {10, 0}, -1.0f, -1.0f, 1.0},
        {{0, 0}, {3, 4}, -1.0f, -1.0f, 1.0},
        {{0, 0}, {3, 4}, 2.0f, 3.0f, 4.5},  // an edge of a polyline with widths
        {{0, 0}, {3, 4}, 0.5f, 0.25f, 1.0}, // widths too small to count
    };
    for (const Case& c : cases) {
        // The widths belong to the polyline, so the line has to be one of its edges before it can
        // be asked for bounds that include them.
        auto poly = std::make_unique<polyLineS2>();
        poly->appendEdge(segment(c.start, c.end));
        poly->setWidths(c.widthA, c.widthB);
        const Line& edge = poly->getLine(0);
        BoundingBox box;
        edge.getBounds2D(box);
        const double length = c.start.distanceTo(c.end);
        // The unit normal times the margin. For (0, 0) to (3, 4) with margin 4.5 it is (-3.6,
        // 2.7), so the box runs from (-3.6, -2.7) to (6.6, 6.7). Nothing is added along the line:
        // a horizontal one keeps its own x range.
        const double nx = -(c.end.y - c.start.y) / length * c.margin;
        const double ny = (c.end.x - c.start.x) / length * c.margin;
        expectBox(box, std::min(c.start.x, c.end.x) - std::fabs(nx), std::min(c.start.y, c.end.y) - std::fabs(ny),
                  std::max(c.start.x, c.end.x) + std::fabs(nx), std::max(c.start.y, c.end.y) + std::fabs(ny),
                  "margin " + std::to_string(c.margin));
    }
}

TEST(Bounds2D, AQuarterArcIsBoxedBetweenItsChordAndTangent)
{
    // Centre (0, 0), radius 1, from (1, 0) to (0, 1): the band reaches from
    // the chord to the tangent at 45 degrees.
    const cirArc ccw(Location2(0, 0), 1.0, 0.0, kLineBoxOperationsPi / 2, false);
    BoundingBox box;
    ccw.getBounds2D(box);
    // The arc rises 1 - 0.7071 above its chord. Shifting the chord's end (1, 0) outward by that
    // much at 45 degrees gives x = 1 + 0.7071 * 0.2929 = 1.2071, which is 0.5 + kHalfRoot2. The
    // box is thus larger than the arc, which itself ends at x = 1.
    expectBox(box, 0, 0, 0.5 + kHalfRoot2, 0.5 + kHalfRoot2, "counter-clockwise quarter");

    // The same quarter run clockwise from (0, 1) to (1, 0).
    const cirArc cw(Location2(0, 0), 1.0, kLineBoxOperationsPi / 2, 0.0, true);
    // Running the arc the other way swaps its ends but covers the same points, so the box must not
    // change.
    BoundingBox back;
    cw.getBounds2D(back);
    expectBox(back, 0, 0, 0.5 + kHalfRoot2, 0.5 + kHalfRoot2, "clockwise quarter");
}

TEST(Bounds2D, EveryArcLiesInItsBox)
{
    struct Case {
        Location2 centre;
        double radius;
        double start;
        double end;
        bool clockwise;
    };
    // The angles alone do not tell the sweep; the direction decides. From 2.0 to 2.2 clockwise is
    // the long way round, 2 * pi - 0.2 or about 6.08 radians.
    const Case cases[] = {
        {{0, 0}, 1, 0, kLineBoxOperationsPi / 2, false},            // minor
        {{0, 0}, 1, 0, 3 * kLineBoxOperationsPi / 2, false},        // major: three quarters round
        {{5, -2}, 3, 0.3, 0.3 + 1.9 * kLineBoxOperationsPi, false}, // nearly a full circle
        {{0, 0}, 2, 0, kLineBoxOperationsPi / 2, true},             // three quarters round, clockwise
        {{1, 1}, 2, kLineBoxOperationsPi, 0, true},                 // a clockwise half over the top
        {{-4, 2}, 0.5, 2.0, 2.2, true},            // a clockwise major arc, almost whole
    };
    for (const Case& c : cases) {
        const cirArc arc(c.centre, c.radius, c.start, c.end, c.clockwise);
        BoundingBox box;
        arc.getBounds2D(box);
        const double tolerance = 1e-9;
        // Samples 65 points at equal steps of arc length, both ends included, so a bulge on the
        // far side of a major arc is tested as well.
        for (int i = 0; i <= 64; ++i) {
            const Location2 p = arc.pointAtDistance2(arc.getLength() * i / 64.0, STARTV);
            EXPECT_TRUE(p.x >= box.minX - tolerance && p.x <= box.maxX + tolerance && p.y >= box.minY - tolerance &&
                        p.y <= box.maxY + tolerance)
                << "point " << i << " of the arc about (" << c.centre.x << ", " << c.centre.y << ") from "
                << c.start << " to " << c.end;
        }
        // The band boxes never reach beyond the circle's square by more than
        // the tangent's overhang at 45 degrees.
        const double reach = c.radius * std::sqrt(2.0);
        // Containment alone would also accept a box that is far too large, so these checks limit
        // it from the other side. For radius 1 the limit is about 1.414 from the centre.
        EXPECT_GE(box.minX, c.centre.x - reach - tolerance);
        EXPECT_LE(box.maxX, c.centre.x + reach + tolerance);
        EXPECT_GE(box.minY, c.centre.y - reach - tolerance);
        EXPECT_LE(box.maxY, c.centre.y + reach + tolerance);
    }
}

TEST(Bounds2D, TheExactBoxOfAnArcHoldsItsEndsAndAxisPoints)
{
    struct Case {
        double start;
        double end;
        bool clockwise;
        double left, top, right, bottom;
    };
    // Centre (2, 3), radius 1.
    const Case cases[] = {
        {0, kLineBoxOperationsPi / 2, false, 2, 4, 3, 3},
        {kLineBoxOperationsPi / 4, 3 * kLineBoxOperationsPi / 4, false, 2 - kHalfRoot2, 4, 2 + kHalfRoot2, 3 + kHalfRoot2},
        // The same ends the other way round: through the bottom.
        {kLineBoxOperationsPi / 4, 3 * kLineBoxOperationsPi / 4, true, 1, 3 + kHalfRoot2, 3, 2},
        {-kLineBoxOperationsPi / 4, kLineBoxOperationsPi / 4, false, 2 + kHalfRoot2, 3 + kHalfRoot2, 3, 3 - kHalfRoot2},
    };
    // An axis point counts only if the sweep passes it. From 45 to 135 degrees counter-clockwise
    // the arc passes 90 degrees, so top is 3 + 1 = 4. The other way round it misses that point,
    // and top falls back to the ends at 3.7071.
    for (const Case& c : cases) {
        const cirArc arc(Location2(2, 3), 1.0, c.start, c.end, c.clockwise);
        // None of the expected values is 0, so an output that was never written would fail its
        // check.
        double left = 0, top = 0, right = 0, bottom = 0;
        arc.getExactBounds(left, top, right, bottom);
        const std::string what = std::to_string(c.start) + (c.clockwise ? " cw" : " ccw");
        EXPECT_NEAR(left, c.left, 1e-12) << what;
        EXPECT_NEAR(top, c.top, 1e-12) << what;
        EXPECT_NEAR(right, c.right, 1e-12) << what;
        EXPECT_NEAR(bottom, c.bottom, 1e-12) << what;
    }
}

// --- Crossings offered to snapping --------------------------------------------------------------

TEST(AppendIntersections, LinesAndArcsInTheOrderAlongTheLine)
{
    // Each case owns its two objects. The second is held as a plain lobject, since the call must
    // work out for itself what it crosses.
    struct Case {
        const char* what;
        std::unique_ptr<Line> line;
        std::unique_ptr<lobject> other;
        std::vector<Location2> expected;
    };
    // Half the chord of a circle of radius 10 at height 5: sqrt(100 - 25), about 8.66.
    const double h = 10 * std::sqrt(0.75);
    std::vector<Case> cases;
    // Takes ownership of both raw pointers. Cases are moved in one at a time because a struct with
    // unique_ptr members cannot be copied out of an initializer list.
    auto add = [&cases](const char* what, Line* line, lobject* other, std::vector<Location2> expected) {
        cases.push_back({what, std::unique_ptr<Line>(line), std::unique_ptr<lobject>(other), std::move(expected)});
    };
    add("lines crossing within both", segment({0, 0}, {100, 0}), segment({50, -50}, {50, 50}), {{50, 0}});
    add("crossing beyond the other line", segment({0, 0}, {100, 0}), segment({50, 20}, {50, 50}), {});
    add("crossing beyond this line", segment({0, 0}, {40, 0}), segment({50, -50}, {50, 50}), {});
    add("parallel lines", segment({0, 0}, {100, 0}), segment({0, 5}, {100, 5}), {});
    // The upper half of the circle of radius 10 about the origin.
    add("line across an arc", segment({-20, 5}, {20, 5}), new cirArc(Location2(0, 0), 10, 0, kLineBoxOperationsPi, false),
        {{-h, 5}, {h, 5}});
    // Same geometry as the case before, but the line now starts on the right, so the right-hand
    // crossing must come first.
    add("the same line run back", segment({20, 5}, {-20, 5}), new cirArc(Location2(0, 0), 10, 0, kLineBoxOperationsPi, false),
        {{h, 5}, {-h, 5}});
    add("line below the arc", segment({-20, -5}, {20, -5}), new cirArc(Location2(0, 0), 10, 0, kLineBoxOperationsPi, false), {});
    // Two arcs: the upper half about the origin and the lower half about
    // (0, 10) cross at y = 5; the point first along this arc comes first.
    add("arcs crossing twice", new cirArc(Location2(0, 0), 10, 0, kLineBoxOperationsPi, false),
        new cirArc(Location2(0, 10), 10, kLineBoxOperationsPi, 2 * kLineBoxOperationsPi, false), {{h, 5}, {-h, 5}});
    // The two circles meet at x = -h and x = h. This arc starts at angle pi, on the left, so the
    // order is the reverse of the case before.
    add("the first arc run back", new cirArc(Location2(0, 0), 10, kLineBoxOperationsPi, 0, true),
        new cirArc(Location2(0, 10), 10, kLineBoxOperationsPi, 2 * kLineBoxOperationsPi, false), {{-h, 5}, {h, 5}});
    // Upper halves about (0, 0) and (10, 0) cross once above the axis.
    add("arcs crossing once", new cirArc(Location2(0, 0), 10, 0, kLineBoxOperationsPi, false),
        new cirArc(Location2(10, 0), 10, 0, kLineBoxOperationsPi, false), {{5, h}});

    for (const Case& c : cases) {
        // The marker point shows that the call appends to the list and neither clears it nor sorts
        // the old entries in.
        std::vector<Location2> points{{-999, -999}};
        c.line->appendIntersections(*c.other, points);
        // Stops the test on a wrong count, as the loop below indexes points by the expected size.
        ASSERT_EQ(points.size(), c.expected.size() + 1) << c.what;
        expectPoint(points[0], {-999, -999}, std::string(c.what) + ": appended after what was there");
        for (size_t i = 0; i < c.expected.size(); ++i) {
            expectPoint(points[i + 1], c.expected[i], std::string(c.what) + " point " + std::to_string(i));
        }
    }
}

TEST(AppendIntersections, ABoxOffersTheCrossingsOfItsSides)
{
    // Covers x from 0 to 40 and y from -10 to 10.
    const LineBoxOperationsTestBox box = makeBox({0, 0}, {40, 0}, 20);
    struct Case {
        Location2 start;
        Location2 end;
        std::vector<Location2> expected;
    };
    // The first two cases are one line in both directions, so the order follows the line and not
    // the order of the box's sides. The third line ends inside the box at (10, 0) and meets only
    // the side at y = -10.
    const Case cases[] = {
        {{-10, 0}, {50, 0}, {{0, 0}, {40, 0}}},
        {{50, 0}, {-10, 0}, {{40, 0}, {0, 0}}},
        {{10, -30}, {10, 0}, {{10, -10}}}, // the left side lies beyond the line's end
        {{-10, 30}, {50, 30}, {}},
    };
    for (const Case& c : cases) {
        const Line line(pvector(c.start, c.end));
        std::vector<Location2> points;
        box.addIntersectionPoints(line, points);
        ASSERT_EQ(points.size(), c.expected.size()) << c.start.x << ", " << c.start.y;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            expectPoint(points[i], c.expected[i], "box crossing " + std::to_string(i));
        }
    }
}

TEST(AppendIntersections, ObjectsOfMoreThanAHundredEdgesOfferNone)
{
    // The two counts sit on either side of the limit: 100 edges still give their crossing, 101
    // give none.
    for (const int edges : {100, 101}) {
        auto run = std::make_unique<polyLineS2>();
        for (int i = 0; i < edges; ++i) {
            run->appendEdge(segment({double(i), 0}, {double(i + 1), 0}));
        }
        run->setClosed(false);
        run->recalculate();
        // At x = 50.5 the line crosses the middle of one edge. On a whole number it would meet the
        // point shared by two edges, and the count would no longer be clear.
        const Line across(pvector(Location2(50.5, -20), Location2(50.5, 20)));
        std::vector<Location2> points;
        across.appendIntersections(*run, points);
        ASSERT_EQ(points.size(), edges > 100 ? 0u : 1u) << edges << " edges";
        if (!points.empty()) {
            expectPoint(points[0], {50.5, 0}, "the crossing");
        }
    }
}

// --- Replacing a line -------------------------------------------------------------------------------

TEST(ReplaceWith, AnEdgeIsReplacedInItsSlot)
{
    auto poly = chain<polyLineS2>({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, false);
    // Kept as a pointer, because the object outlives its place in the polyline and is deleted by
    // hand below.
    Line* old = &poly->getLine(1);
    // A recognisable value and a record are put on the old line, so that their arrival on the arc
    // can be seen.
    old->setJoistSpacing(77);
    old->getOrCreateRoomLine();
    auto* arc = new cirArc;
    old->replaceWith(*arc);
    EXPECT_EQ(&poly->getLine(1), arc);
    EXPECT_EQ(arc->getOwnerPolyLine(), poly.get());
    EXPECT_EQ(arc->getListIndex(), 1);
    EXPECT_EQ(arc->getJoistSpacing(), 77) << "the line's state";
    expectPoint(arc->getEndPoint(STARTV), {4, 0}, "start");
    expectPoint(arc->getEndPoint(ENDV), {4, 3}, "end");
    EXPECT_EQ(arc->getUtilityType(), utility::kRoomLine) << "the edge record goes along";
    // The neighbours are asked from both sides, since a replacement that only changed the slot
    // could leave their links on the old line.
    EXPECT_EQ(poly->getLine(0).next(ENDV), arc);
    EXPECT_EQ(poly->getLine(2).next(STARTV), arc);
    EXPECT_EQ(old->getOwnerPolyLine(), nullptr);
    EXPECT_EQ(poly->numEdges(), 3);
    // The replaced line is left to the caller. Its owner is already cleared, so its destructor has
    // no polyline to take an edge from.
    delete old;
    EXPECT_EQ(poly->numEdges(), 3) << "deleting the old line cuts nothing";
    EXPECT_TRUE(isConnectedChain(*poly));
}

TEST(ReplaceWith, AFreeLineIsReplacedInItsPictureSlot)
{
    picture objects;
    for (int i = 0; i < 3; ++i) {
        auto* line = segment({0, double(i)}, {5, double(i)});
        // The picture gets the line in its list, and the line gets its link back to the picture.
        // The replacement relies on both: the slot to fill and the picture to hand on.
        objects.addObject(line, -1, 0);
        line->setOwner(&objects, false);
    }
    auto* old = static_cast<Line*>(objects.getObjectList().getAt(1));
    auto* other = new Line;
    old->replaceWith(*other);
    EXPECT_EQ(objects.getObjectList().getAt(1), other);
    EXPECT_EQ(other->getPicture(), &objects);
    EXPECT_EQ(other->getPictureIndex(), 1);
    expectPoint(other->getEndPoint(ENDV), {5, 1}, "the line's geometry");
    EXPECT_EQ(old->getPicture(), nullptr);
    EXPECT_EQ(old->getPictureIndex(), CADObject::kInNoPicture);
    // Deleted by the test, as the picture now holds other in that slot.
    delete old;

    // Curving a free line puts the arc in the line's slot, not a deleted line.
    Line* held = static_cast<Line*>(objects.getObjectList().getAt(2));
    // The arc has to pass through the ends of the line, (0, 2) and (5, 2). Seen from the centre
    // (2.5, -10) they lie at (-2.5, 12) and (2.5, 12), which gives the radius of about 12.26 and
    // the two angles.
    ArcGeometry bulge;
    bulge.center = Location2(2.5, -10);
    bulge.radius = std::hypot(2.5, 12.0);
    bulge.angle[STARTV] = std::atan2(12.0, -2.5);
    bulge.angle[ENDV] = std::atan2(12.0, 2.5);
    bulge.direction = 0;
    Line* curved = Line::curveEdgeAtEnd(held, bulge);
    ASSERT_NE(curved, nullptr);
    // The caller's pointer is changed along with the slot. The straight line it pointed to before
    // must not be used after the call.
    EXPECT_EQ(held, curved);
    EXPECT_EQ(objects.getObjectList().getAt(2), curved);
    EXPECT_TRUE(curved->isArc());
    EXPECT_EQ(curved->getPicture(), &objects);

    // A line in no picture only hands its state over.
    Line loose(pvector(Location2(1, 1), Location2(2, 2)));
    Line taker;
    // With neither a picture nor a polyline there is no slot to fill, so taker gets the geometry
    // and stays free.
    loose.replaceWith(taker);
    expectPoint(taker.getEndPoint(ENDV), {2, 2}, "loose");
    EXPECT_EQ(taker.getPicture(), nullptr);
}

// --- Questions edits ask --------------------------------------------------------------------------------

TEST(EditQueries, WhatEachObjectLetsEditsDo)
{
    Line line(pvector(Location2(0, 0), Location2(3, 0)));
    cirArc arc(Location2(0, 0), 1.0, 0.0, kLineBoxOperationsPi / 2, false);
    LineBoxOperationsTestBox box = makeBox({0, 0}, {4, 0}, 2);
    LockedBox locked;
    PlainCad plain(pvector(Location2(0, 0), Location2(1, 0)));
    auto poly = chain<polyLineS2>({{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 5}, {1, 5}}, false);
    struct Case {
        const char* what;
        CADObject* object;
        // The count when no surface is given, and also for the shared default surface. The open
        // polyline has six points and so five edges.
        int32_t planEdges;
        bool editEdges, moveEnds, curve, straighten, straightAtEnd, isBox, is3D;
    };
    const Case cases[] = {
        {"line", &line, 1, true, true, true, false, true, true, true},
        {"arc", &arc, 1, true, true, true, true, false, true, true},
        // A box offers its four sides on the plan too.
        {"box", &box, 4, true, false, false, false, true, true, false},
        {"locked box", &locked, 4, false, false, false, false, true, true, false},
        {"polyline", poly.get(), 5, true, false, false, false, true, true, false},
        {"plain CAD object", &plain, 1, false, false, false, false, true, false, false},
    };
    const PolylineEditSurfaceData face(2);
    for (const Case& c : cases) {
        EXPECT_EQ(c.object->numEdgesOnSurface(nullptr), c.planEdges) << c.what;
        EXPECT_EQ(c.object->numEdgesOnSurface(FindInfoData::sharedDefault().get()), c.planEdges) << c.what;
        // On a face the count no longer follows the plan outline: even the polyline with five
        // edges and the plain object with one give 4, while a line or an arc stays at 1.
        EXPECT_EQ(c.object->numEdgesOnSurface(&face), c.object == &line || c.object == &arc ? 1 : 4) << c.what;
        EXPECT_EQ(c.object->canEditEdges(), c.editEdges) << c.what;
        EXPECT_EQ(c.object->canMoveEnds(), c.moveEnds) << c.what;
        EXPECT_EQ(c.object->canCurveEdges(), c.curve) << c.what;
        EXPECT_EQ(c.object->canStraightenEdges(), c.straighten) << c.what;
        EXPECT_EQ(c.object->edgeQueryAtEnd(0, 0, false), c.straightAtEnd) << c.what;
        // Both forms of the question must agree, so they share one expected column.
        EXPECT_EQ(c.object->edgeQuery(0, 0), c.straightAtEnd) << c.what;
        EXPECT_EQ(c.object->isBox(), c.isBox) << c.what;
        EXPECT_EQ(c.object->is3D(), c.is3D) << c.what;
    }
    EXPECT_FALSE(locked.canResize()) << "the same lock keeps the size";
}

TEST(EditQueries, TheSideOfAHandle)
{
    const Line line(pvector(Location2(1, 1), Location2(4, 5)));
    // A line has a single side, so whatever handle is named, the answer is the whole line.
    for (const int32_t side : {0, 2, 3}) {
        const pvector got = line.getSideOfHandle(side);
        expectPoint(got.getStart(), {1, 1}, "line start");
        expectPoint(got.getEndPoint(ENDV), {4, 5}, "line end");
    }
    const LineBoxOperationsTestBox box = makeBox({0, 0}, {4, 0}, 2);
    for (int side = 0; side < 4; ++side) {
        const pvector got = box.getSideOfHandle(side);
        const pvector want = box.getSide(side);
        expectPoint(got.getStart(), want.getStart(), "side start " + std::to_string(side));
        expectPoint(got.getEndPoint(ENDV), want.getEndPoint(ENDV), "side end " + std::to_string(side));
    }
    // Handle sides are not numbered in outline order: side 3 is the end side here, while in the
    // polyline of a box the end side is edge 1.
    expectPoint(box.getSideOfHandle(3).getStart(), {4, 1}, "the end side starts at left-end");
    const PlainCad plain(pvector(Location2(2, 0), Location2(2, 7)));
    expectPoint(plain.getSideOfHandle(1).getEndPoint(ENDV), {2, 7}, "the box line by default");
}

TEST(EditQueries, AGableLineOffersCategoriesTwoAndThree)
{
    struct Case {
        uint8_t flags;
        std::vector<int16_t> expected;
    };
    // The gable flag decides alone, and other flags beside it change nothing. Without it the list
    // must come back as it was passed in.
    const Case cases[] = {
        {CADObject::kGableLine, {2, 3}},
        {CADObject::kGableLine | CADObject::kHasArrows, {2, 3}},
        {0, {7, 9}},
        {CADObject::kBearingLine, {7, 9}},
    };
    for (const Case& c : cases) {
        Line line(pvector(Location2(0, 0), Location2(3, 0)));
        line.setFlags(c.flags);
        // Starts with values no gable line offers, which tells a replaced list from one that was
        // only added to.
        std::vector<int16_t> categories{7, 9};
        line.getEditCategories(categories);
        EXPECT_EQ(categories, c.expected) << int(c.flags);
    }
    const LineBoxOperationsTestBox box = makeBox({0, 0}, {4, 0}, 2);
    std::vector<int16_t> categories{7};
    box.getEditCategories(categories);
    EXPECT_EQ(categories, std::vector<int16_t>{7});
}

TEST(EditQueries, MovingAPointThroughTheCadObject)
{
    Line line(pvector(Location2(0, 0), Location2(4, 0)));
    CADObject& asLine = line;
    // The target is projected onto the line: (7, 3) becomes (7, 0). The line grows past its old
    // end at (4, 0), so the move is not limited to its former length.
    asLine.movePoint(ENDV, Location2(7, 3), false);
    expectPoint(line.getEndPoint(ENDV), {7, 0}, "a line's end slides along it");
    asLine.movePoint(STARTV, Location2(-2, -5), true);
    expectPoint(line.getEndPoint(STARTV), {-2, 0}, "and its start");

    cirArc arc(Location2(0, 0), 2.0, 0.0, kLineBoxOperationsPi / 2, false);
    CADObject& asArc = arc;
    // Only the direction from the centre counts. (-3, 3) lies at 135 degrees, so the end goes to
    // about (-1.414, 1.414) on the circle of radius 2.
    asArc.movePoint(ENDV, Location2(-3, 3), false);
    expectPoint(arc.getEndPoint(ENDV), polar({0, 0}, 2.0, 3 * kLineBoxOperationsPi / 4), "an arc's end keeps to its circle");
    EXPECT_DOUBLE_EQ(arc.getRadius(), 2.0);

    PlainCad plain(pvector(Location2(0, 0), Location2(1, 0)));
    CADObject& asPlain = plain;
    asPlain.movePoint(ENDV, Location2(5, 5), true);
    expectPoint(plain.getBox().getEndPoint(ENDV), {1, 0}, "nothing by default");
}

TEST(EditQueries, TheNearestEdge)
{
    // A free line leaves the record as it was.
    Line free(pvector(Location2(0, 0), Location2(3, 0)));
    NearestEdgeRecord untouched;
    // The caller fills in the point before asking. The edge and owner are the answers, and here
    // they must keep their starting values.
    untouched.point = Location2(1, 0);
    free.getNearestEdge(untouched);
    EXPECT_EQ(untouched.edge, -1);
    EXPECT_EQ(untouched.owner, nullptr);

    // An edge tells its polyline, the polyline's kind and slot, and its own
    // slot.
    auto poly = chain<polyLineS2>({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, false);
    // A slot number set by hand, which should come back as ownerIndex.
    poly->setPictureIndex(6);
    NearestEdgeRecord record;
    poly->getLine(2).getNearestEdge(record);
    EXPECT_EQ(record.edge, 2);
    EXPECT_EQ(record.owner, poly.get());
    EXPECT_EQ(record.ownerType, 49);
    EXPECT_EQ(record.ownerIndex, 6);

    // A box: the edge of the side nearest the point.
    LineBoxOperationsTestBox box = makeBox({0, 0}, {10, 0}, 4);
    struct Case {
        Location2 point;
        int32_t edge;
    };
    // The box covers x from 0 to 10 and y from -2 to 2. The points lie just inside or outside a
    // side, so the nearest one counts, not the one containing the point: (-0.4, 1) is 0.4 from the
    // start side and further from the others. The edges are numbered in outline order.
    const Case cases[] = {
        {{5, 2.2}, 0},  // left side
        {{10.3, 0}, 1}, // end side
        {{5, -1.9}, 2}, // right side
        {{-0.4, 1}, 3}, // start side
    };
    for (const Case& c : cases) {
        NearestEdgeRecord near;
        near.point = c.point;
        box.getNearestEdge(near);
        EXPECT_EQ(near.edge, c.edge) << c.point.x << ", " << c.point.y;
    }
}

TEST(EditQueries, SplineQuestionsGoToTheOwner)
{
    Line free(pvector(Location2(0, 0), Location2(3, 0)));
    EXPECT_FALSE(free.isNotSpline());
    auto withHeights = chain<polyLineS2>({{0, 0}, {4, 0}, {4, 3}}, false);
    EXPECT_TRUE(withHeights->getLine(0).isNotSpline()) << "a polyline that owns no smooth outline";
    auto plainPoly = chain<polyLine>({{0, 0}, {4, 0}, {4, 3}}, false);
    EXPECT_FALSE(plainPoly->getLine(1).isNotSpline()) << "a plain polyline answers as any CAD object";

    // An edge's polyline becomes the spline polyline and stands in out.
    lobject* leftover = nullptr;
    // The owner is converted in place and reported twice, as the result and through leftover. The
    // test still owns it through withHeights, so leftover must not be deleted.
    EXPECT_EQ(withHeights->getLine(0).convertToSpline(leftover), withHeights.get());
    EXPECT_EQ(leftover, withHeights.get());
    EXPECT_TRUE(withHeights->isSpline());
    // The same edge answered true before the conversion, so the answer follows the owner's current
    // state.
    EXPECT_FALSE(withHeights->getLine(0).isNotSpline());
}

TEST(Detach, AFreeLineLeavesItsPictureAnEdgeStaysInItsPolyline)
{
    picture objects;
    auto* line = segment({0, 0}, {5, 0});
    objects.addObject(line, -1, 0);
    line->setOwner(&objects, false);
    line->detach();
    // The slot is set to null and not removed, so the indexes of other objects in a picture stay
    // valid.
    EXPECT_EQ(objects.getObjectList().getAt(0), nullptr);
    EXPECT_EQ(line->getPicture(), &objects) << "the picture link stays";
    EXPECT_EQ(line->getPictureIndex(), -1);
    // After detaching, the picture no longer holds the line, and the test has to delete it.
    delete line;

    auto poly = chain<polyLineS2>({{0, 0}, {4, 0}, {4, 3}}, false);
    Line& edge = poly->getLine(1);
    edge.detach();
    // Null for both arguments: for an edge the call must leave the slot and the owner as they are.
    edge.moveToPlan(nullptr, nullptr);
    EXPECT_EQ(&poly->getLine(1), &edge);
    EXPECT_EQ(edge.getListIndex(), 1);
    EXPECT_EQ(edge.getOwnerPolyLine(), poly.get());
}

TEST(Detach, DeletingAFreeLineFromItsPlanEmptiesItsSlot)
{
    picture objects;
    auto* kept = segment({0, 1}, {5, 1});
    auto* line = segment({0, 0}, {5, 0});
    // Fills slot 0 with kept and slot 1 with line, which the index checks below depend on.
    for (Line* each : {kept, line}) {
        objects.addObject(each, -1, 0);
        each->setOwner(&objects, false);
    }
    // This call deletes the line itself, so the pointer is not used again and there is no delete
    // in the test.
    line->deleteFromPlan();
    EXPECT_EQ(objects.getObjectList().getAt(1), nullptr) << "no deleted line is left in the picture";
    EXPECT_EQ(objects.getObjectList().getAt(0), kept);
}

TEST(TreadEdgeFlags, TheTwoFlagsOfTheTreadEdgeRecord)
{
    Line line(pvector(Location2(0, 0), Location2(3, 0)));
    // Starts from a record of another type, to show what asking for a flag does to it.
    line.getOrCreateRoomLine();
    ASSERT_EQ(line.getUtilityType(), utility::kRoomLine);
    // Even this read has a side effect: a line without a tread edge record gets one with both
    // flags off, and the room line record it had is gone.
    EXPECT_FALSE(line.getTreadEdgeFlag0());
    EXPECT_EQ(line.getUtilityType(), utility::kTreadEdge) << "the record of another type is replaced";
    EXPECT_FALSE(line.getTreadEdgeFlag1());

    struct Step {
        int flag;
        bool on;
        bool flag0, flag1;
    };
    // Each step starts from the state the one before left, so the order matters. The pair (flag0,
    // flag1) goes from off, off to off, on, then on, on, then on, off and back to off, off. A
    // setter that touched the other flag would show up.
    const Step steps[] = {
        {1, true, false, true},
        {0, true, true, true},
        {1, false, true, false},
        {0, false, false, false},
    };
    for (const Step& s : steps) {
        if (s.flag == 0) {
            line.setTreadEdgeFlag0(s.on);
        } else {
            line.setTreadEdgeFlag1(s.on);
        }
        EXPECT_EQ(line.getTreadEdgeFlag0(), s.flag0);
        EXPECT_EQ(line.getTreadEdgeFlag1(), s.flag1);
    }

    // A copied line keeps its record's flags.
    Line flagged(pvector(Location2(0, 0), Location2(3, 0)));
    flagged.setTreadEdgeFlag1(true);
    const Line copy(flagged);
    // The type is checked first because the static_cast below is only valid for a tread edge
    // record.
    ASSERT_EQ(copy.getUtilityType(), utility::kTreadEdge);
    EXPECT_TRUE(static_cast<const treadEdge*>(copy.getUtility())->getFlag(treadEdge::kFlag1));
    // Two lines must not share one record, or a change to one would show in the other.
    EXPECT_NE(copy.getUtility(), flagged.getUtility());
}
