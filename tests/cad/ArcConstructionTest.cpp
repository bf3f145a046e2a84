// Arcs built from chords, end angles and third points, complementary arcs,
// covered parts, tangent lines and tangent continuations, the shared angle
// helpers and the Bezier curves.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/ArcConstruction.h"
#include "cad/BezierCurve.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "cad/polyLineSplit.h"
#include "foundation/pvector3.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Absolute tolerance, used wherever a check names none of its own. The shapes here are about 1 to
// 100 units in size, so it leaves room for rounding but not for a wrong formula.
constexpr double kTol = 1e-9;

// A failure inside this helper is reported at the helper's own lines, so the label in `what` is
// what tells the caller's checks apart.
void expectNear(const Location2& got, const Location2& want, const char* what, double tol = kTol)
{
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}

// Compares doubles exactly on purpose. Where a call must refuse its input, the arc may not be
// touched at all, and one recomputed to within rounding would fail here. The arc's chord is not
// covered; a test that cares about it checks it as well.
void expectSameArc(const ArcGeometry& a, const ArcGeometry& b)
{
    EXPECT_EQ(a.center.x, b.center.x);
    EXPECT_EQ(a.center.y, b.center.y);
    EXPECT_EQ(a.radius, b.radius);
    EXPECT_EQ(a.angle[0], b.angle[0]);
    EXPECT_EQ(a.angle[1], b.angle[1]);
    EXPECT_EQ(a.direction, b.direction);
}

// The arc really runs on its circle between the chord's ends.
void expectArcOnChord(const cirArc& arc, const pvector& chord)
{
    const ArcGeometry& g = arc.getArcGeometry();
    expectNear(g.pointAt(STARTV), chord.getStart(), "arc start");
    expectNear(g.pointAt(ENDV), chord.getEndPoint(ENDV), "arc end");
    // Measures the radius straight from the chord's end, without going through the stored angles
    // that the two checks above rely on.
    EXPECT_NEAR(g.center.distanceTo(chord.getEndPoint(ENDV)), g.radius, kTol);
}

// A starting arc that has nothing in common with the chords used below. If a builder leaves a
// field unset, the old value shows up as a mismatch; if a builder must refuse, these are the
// values that have to survive.
cirArc someArc()
{
    return cirArc(Location2(5, 5), 3.0, 0.2, 1.1, false);
}

// Half the chord is 1 and its middle is (1, 0). A circle of radius r through both ends therefore
// has its centre at (1, ±sqrt(r² - 1)), which gives the expected centres below.
const pvector kChord2(Location2(0, 0), Location2(2, 0));

// What toTangentLines answers, with the new lines owned. Every out value is
// seeded with a wrong value first, so that one left unset shows.
struct Tangents {
    bool failed = false;
    bool seam0 = false;
    bool seam1 = false;
    // Stays true when every line pointer was written by the call. A pointer written as null counts
    // as set.
    bool allSet = true;
    std::unique_ptr<Line> first;
    std::unique_ptr<Line> second;
    std::unique_ptr<Line> third;
};

// Calls toTangentLines with seeded out values and takes ownership of the lines it returns. Callers
// pass as seedFlags the opposite of the seam0 they expect, since a flag left alone would otherwise
// pass by luck.
Tangents tangentsOf(const cirArc& arc, bool seedFlags)
{
    // The address of a live object serves as the mark for "not written": no line allocated during
    // the call can share it.
    static Line stale;
    Line* lines[3] = {&stale, &stale, &stale};
    Tangents t;
    t.seam0 = seedFlags;
    t.seam1 = seedFlags;
    t.failed = toTangentLines(arc, lines[0], lines[1], t.seam0, t.seam1, lines[2]);
    for (Line*& line : lines) {
        if (line == &stale) {
            t.allSet = false;
            // The mark must be cleared before the unique_ptrs take over below, as they would
            // otherwise delete a static object.
            line = nullptr;
        }
    }
    t.first.reset(lines[0]);
    t.second.reset(lines[1]);
    t.third.reset(lines[2]);
    return t;
}

} // namespace

// Direction 1 runs counter-clockwise and 0 clockwise. With direction 1, the minor flag and radius
// sqrt(2), the centre is (1, 1): the start lies at 225 degrees and the end at 315, a quarter turn.
// Changing either the direction or the flag moves the centre across the chord.
TEST(ArcConstruction, ChordAndRadiusPlacesCentreBySideAndSweep)
{
    struct Case {
        int16_t direction;
        bool minor;
        double radius;
        double centreY;
        double sweep;
    };
    const double r2 = std::sqrt(2.0);
    // At radius 1 the centre lies on the chord and both arcs are half circles, so the minor flag
    // makes no difference in the first four rows. In the others it chooses between a quarter and
    // three quarters of the circle.
    const Case cases[] = {
        {1, true, 1.0, 0.0, kPi},  {1, false, 1.0, 0.0, kPi},   {0, true, 1.0, 0.0, kPi},
        {0, false, 1.0, 0.0, kPi}, {1, true, r2, 1.0, kPi / 2}, {1, false, r2, -1.0, 3 * kPi / 2},
        {0, true, r2, -1.0, kPi / 2}, {0, false, r2, 1.0, 3 * kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " minor " << c.minor << " r " << c.radius);
        cirArc arc = someArc();
        setFromChordAndRadius(arc, kChord2, c.direction, c.radius, c.minor);
        expectNear(arc.getCenter(), Location2(1, c.centreY), "centre");
        EXPECT_NEAR(arc.getRadius(), c.radius, kTol);
        EXPECT_EQ(arc.getArcGeometry().direction, c.direction);
        EXPECT_NEAR(arc.getSweep(), c.sweep, kTol);
        expectArcOnChord(arc, kChord2);
    }
}

// No circle with a radius under half the chord, here 1, can pass through both ends. Zero and
// negative radii fall under the same refusal.
TEST(ArcConstruction, ChordAndRadiusBelowHalfChordChangesNothing)
{
    for (const double radius : {0.9, 0.0, -1.0}) {
        cirArc arc = someArc();
        // This has to be a copy. A reference into the arc would follow any change and the
        // comparison would prove nothing.
        const ArcGeometry before = arc.getArcGeometry();
        setFromChordAndRadius(arc, kChord2, 1, radius, true);
        expectSameArc(arc.getArcGeometry(), before);
    }
}

// The call gets no direction, so the arc passed in decides it. Its centre, radius and angles are
// all replaced: the sweep goes from 1 radian to a quarter turn.
TEST(ArcConstruction, ChordAndOwnDirectionKeepsTheTurning)
{
    for (const bool clockwise : {false, true}) {
        cirArc arc(Location2(0, 0), 1.0, 0.0, 1.0, clockwise);
        setFromChordAndOwnDirection(arc, kChord2, std::sqrt(2.0), true);
        EXPECT_EQ(arc.isClockwise(), clockwise);
        EXPECT_NEAR(arc.getSweep(), kPi / 2, kTol);
        expectArcOnChord(arc, kChord2);
    }
}

// The mode says which end the angle belongs to, 0 for the start and 1 for the end, and the angle
// is that of the radius from the centre to that end. For mode 0 and 135 degrees, the start (0, 0)
// is the centre plus sqrt(2) times (cos 135, sin 135), that is plus (-1, 1), so the centre is (1,
// -1).
TEST(ArcConstruction, ChordAndEndAngleGivesThatAngleAtTheEnd)
{
    struct Case {
        int16_t mode;
        double angle;
        Location2 centre;
    };
    const Case cases[] = {
        {0, 3 * kPi / 4, Location2(1, -1)}, {0, -3 * kPi / 4, Location2(1, 1)}, {0, kPi, Location2(1, 0)},
        {1, kPi / 4, Location2(1, -1)},     {1, -kPi / 4, Location2(1, 1)},     {1, 0.0, Location2(1, 0)},
    };
    for (const Case& c : cases) {
        // Chord and angle already fix the circle. The direction picks which of its two arcs is
        // run, so the expected centre is the same for both.
        for (const int16_t direction : {int16_t(0), int16_t(1)}) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " angle " << c.angle << " dir " << direction);
            cirArc arc = someArc();
            setFromChordAndEndAngle(arc, kChord2, direction, c.angle, c.mode);
            expectNear(arc.getCenter(), c.centre, "centre");
            EXPECT_EQ(arc.getArcGeometry().direction, direction);
            // Angles a whole turn apart mean the same direction, for example -135 and 225 degrees,
            // so both sides are brought into one range before they are compared.
            EXPECT_NEAR(normalizeAngle(arc.getArcGeometry().angle[c.mode]), normalizeAngle(c.angle), 1e-9);
            expectArcOnChord(arc, kChord2);
        }
    }
}

// The centre must lie on the chord's perpendicular bisector, x = 1. A start radius at 45 degrees
// puts the centre to the left of x = 0 for any positive length, so it can't get there. At 90
// degrees the radius runs parallel to the bisector and doesn't meet it either.
TEST(ArcConstruction, ChordAndEndAngleRefusesRadiiPointingTheWrongWay)
{
    // At the start the radius must point against the chord, at the end along it.
    const struct {
        int16_t mode;
        double angle;
    } cases[] = {{0, kPi / 4}, {0, 0.0}, {0, kPi / 2}, {1, 3 * kPi / 4}, {1, kPi}, {1, kPi / 2}};
    for (const auto& c : cases) {
        cirArc arc = someArc();
        const ArcGeometry before = arc.getArcGeometry();
        setFromChordAndEndAngle(arc, kChord2, 1, c.angle, c.mode);
        expectSameArc(arc.getArcGeometry(), before);
    }
}

// The direction follows from the side the point lies on: left of the chord gives clockwise (0),
// right of it counter-clockwise (1). In the third row the centre (2, -1.5) is 2.5 from the point
// (2, 1) and also sqrt(4 + 2.25) = 2.5 from both chord ends.
TEST(ArcConstruction, FitThroughPointRunsThroughTheThirdPoint)
{
    struct Case {
        pvector chord;
        Location2 point;
        Location2 centre;
        int16_t direction;
    };
    const Case cases[] = {
        {kChord2, Location2(1, -1), Location2(1, 0), 1},
        {kChord2, Location2(1, 1), Location2(1, 0), 0},
        {pvector(Location2(0, 0), Location2(4, 0)), Location2(2, 1), Location2(2, -1.5), 0},
        {pvector(Location2(1, 1), Location2(1, 5)), Location2(-1, 3), Location2(1, 3), 0},
        {pvector(Location2(1, 1), Location2(1, 5)), Location2(3, 3), Location2(1, 3), 1},
    };
    for (const Case& c : cases) {
        cirArc arc = someArc();
        ASSERT_TRUE(fitThroughPoint(arc, c.chord, c.point));
        expectNear(arc.getCenter(), c.centre, "centre");
        EXPECT_EQ(arc.getArcGeometry().direction, c.direction);
        EXPECT_TRUE(arc.contains(c.point));
        EXPECT_EQ(arc.getPvector().getStart(), c.chord.getStart());
        expectArcOnChord(arc, c.chord);
    }
}

// Three points on one line, or two that nearly coincide, fix no usable circle. The last two rows
// are not exact duplicates: the points are about 0.0005 apart, so the refusal has to work with a
// tolerance rather than test for equality.
TEST(ArcConstruction, FitThroughPointRefusesDegenerateInput)
{
    const struct {
        pvector chord;
        Location2 point;
    } cases[] = {
        {kChord2, Location2(3, 0)},                                   // collinear
        {kChord2, Location2(1, 0)},                                   // on the chord
        {kChord2, Location2(0.0005, 0.0002)},                         // at the start
        {pvector(Location2(1, 1), Location2(1.0005, 1)), Location2(0, 3)}, // no chord
    };
    for (const auto& c : cases) {
        cirArc arc = someArc();
        const ArcGeometry before = arc.getArcGeometry();
        const pvector chordBefore = arc.getPvector();
        EXPECT_FALSE(fitThroughPoint(arc, c.chord, c.point));
        expectSameArc(arc.getArcGeometry(), before);
        EXPECT_EQ(arc.getPvector().getStart(), chordBefore.getStart());
    }
}

// Both test points lie on the centre's side of the chord x + y = 1, with sums 0.3 and -0.4, so the
// chord is not what separates them. Seen from the centre, the first lies within the arc's quarter
// and the second lies behind it.
TEST(ArcConstruction, FlipToPointSideTakesTheRestOfTheCircle)
{
    for (const bool clockwise : {false, true}) {
        // The same quarter circle run either way.
        cirArc arc = clockwise ? cirArc(Location2(0, 0), 1.0, kPi / 2, 0.0, true)
                               : cirArc(Location2(0, 0), 1.0, 0.0, kPi / 2, false);
        ASSERT_NEAR(arc.getSweep(), kPi / 2, kTol);
        const pvector chord = arc.getPvector();
        const double sweep = arc.getSweep();
        // A point on the arc's own side changes nothing.
        flipToPointSide(arc, Location2(0.2, 0.1));
        EXPECT_EQ(arc.isClockwise(), clockwise);
        EXPECT_EQ(arc.getSweep(), sweep);

        flipToPointSide(arc, Location2(-0.1, -0.3));
        EXPECT_NE(arc.isClockwise(), clockwise);
        // The ends stay and the turning reverses, so the arc covers what it left out before: 360 -
        // 90 = 270 degrees. The point checked below, at 225 degrees, is the middle of that part.
        EXPECT_NEAR(arc.getSweep(), 2 * kPi - sweep, kTol);
        EXPECT_EQ(arc.getPvector().getStart(), chord.getStart());
        expectArcOnChord(arc, chord);
        const Location2 behind(-std::sqrt(0.5), -std::sqrt(0.5));
        EXPECT_TRUE(arc.contains(behind));
    }
}

// The result runs in the arc's own order whichever way the other line runs, and is cut off at the
// arc's ends. A line from -45 to 22.5 degrees covers 0 to 22.5 degrees.
TEST(ArcConstruction, OverlapChordCoversTheSharedPart)
{
    const cirArc arc(Location2(0, 0), 10.0, 0.0, kPi / 2, false);
    const auto at = [](double a) { return Location2(10 * std::cos(a), 10 * std::sin(a)); };
    struct Case {
        double from;
        double to;
        Location2 start;
        Location2 end;
    };
    const Case cases[] = {
        {kPi / 8, kPi / 4, at(kPi / 8), at(kPi / 4)},
        {kPi / 4, kPi / 8, at(kPi / 8), at(kPi / 4)},       // the other way round
        {-kPi / 4, kPi / 8, at(0), at(kPi / 8)},            // from before the start
        {kPi / 3, 2 * kPi / 3, at(kPi / 3), at(kPi / 2)},   // past the end
    };
    for (const Case& c : cases) {
        // The covering line may be straight or curved: only its ends count.
        const cirArc curved(Location2(0, 0), 10.0, std::min(c.from, c.to), std::max(c.from, c.to), false);
        // This line keeps the order from the table, so the second row really runs backwards. The
        // curved one above is built from the smaller to the larger angle in each row.
        const Line straight(pvector(at(c.from), at(c.to)));
        for (const Line* other : {static_cast<const Line*>(&straight), static_cast<const Line*>(&curved)}) {
            const pvector covered = getOverlapChord(arc, *other);
            expectNear(covered.getStart(), c.start, "start", 1e-9);
            expectNear(covered.getEndPoint(ENDV), c.end, "end", 1e-9);
        }
    }
    // A line wholly past the end covers nothing: a zero-length chord.
    Line beyond(pvector(at(2.0), at(2.4)));
    // Both ends, at 2.0 and 2.4 radians, lie past the arc's end at about 1.57. Just the length is
    // checked; where the empty chord sits is left open.
    EXPECT_NEAR(getOverlapChord(arc, beyond).getLength(), 0.0, 1e-12);
}

// The tangents at (1, 0) and (0, 1) are x = 1 and y = 1, which meet at (1, 1). The second line
// runs from the arc's end to that corner and the first from the corner to the arc's start, so
// together with the arc they form a closed loop.
TEST(ArcConstruction, TangentLinesOfASmallArcMeetAtTheCorner)
{
    for (const bool clockwise : {false, true}) {
        const cirArc arc = clockwise ? cirArc(Location2(0, 0), 1.0, kPi / 2, 0.0, true)
                                     : cirArc(Location2(0, 0), 1.0, 0.0, kPi / 2, false);
        const Tangents t = tangentsOf(arc, true);
        ASSERT_FALSE(t.failed);
        ASSERT_TRUE(t.allSet);
        const std::unique_ptr<Line>& a = t.first;
        const std::unique_ptr<Line>& b = t.second;
        ASSERT_TRUE(a && b);
        // Two lines are enough here, and the third pointer must be written as null.
        EXPECT_EQ(t.third, nullptr);
        EXPECT_FALSE(t.seam0);
        EXPECT_FALSE(t.seam1);
        expectNear(a->getStart(), Location2(1, 1), "corner");
        expectNear(a->getEndPoint(ENDV), arc.getEndPoint(STARTV), "to the start");
        expectNear(b->getStart(), arc.getEndPoint(ENDV), "from the end");
        expectNear(b->getEndPoint(ENDV), Location2(1, 1), "corner");
        EXPECT_NE(a->getFlags() & kSeamEdge, 0);
        EXPECT_NE(b->getFlags() & kSeamEdge, 0);
        EXPECT_FALSE(a->isArc());
    }
}

// A lead-in from (0.98, -2) to (1, 0) gains 0.01 in x per unit of y, so extended to y = 1 it puts
// the corner at x = 1.01. When it is not taken, the arc's own tangent x = 1 is used. The first row
// has the same slope but no seam flags, and there the neighbour is ignored.
TEST(ArcConstruction, TangentLinesFollowSeamNeighbours)
{
    // A quarter arc between a line leading in from below and one leading on
    // to the left. The lead-in leans slightly so that its own direction
    // shows; leaning the other way (cross product below 0) it is not taken.
    const struct {
        double leadInX;
        bool seams;
        bool taken;
        double cornerX;
    } cases[] = {{0.98, false, false, 1.0}, {0.98, true, true, 1.01}, {1.02, true, false, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leadInX << " seams " << c.seams);
        polyLine poly;
        Line* before = new Line(pvector(Location2(c.leadInX, -2), Location2(1, 0)));
        auto* arc = new cirArc(Location2(0, 0), 1.0, 0.0, kPi / 2, false);
        Line* after = new Line(pvector(Location2(0, 1), Location2(-2, 1)));
        if (c.seams) {
            before->setFlags(uint8_t(before->getFlags() | kSeamEdge));
            after->setFlags(uint8_t(after->getFlags() | kSeamEdge));
        }
        poly.appendEdge(before);
        poly.appendEdge(arc);
        poly.appendEdge(after);
        ASSERT_EQ(arc->next(STARTV), before);
        ASSERT_EQ(arc->next(ENDV), after);
        const Tangents t = tangentsOf(*arc, !c.taken);
        ASSERT_FALSE(t.failed);
        const std::unique_ptr<Line>& a = t.first;
        const std::unique_ptr<Line>& b = t.second;
        ASSERT_TRUE(a && b);
        EXPECT_EQ(t.seam0, c.taken);
        // The line after the arc lies exactly on the end tangent y = 1, so using it doesn't move
        // the corner. The flag is the one sign that it was taken.
        EXPECT_EQ(t.seam1, c.seams);
        expectNear(a->getStart(), Location2(c.cornerX, 1), "corner");
        expectNear(b->getEndPoint(ENDV), Location2(c.cornerX, 1), "corner");
    }
}

// At half a turn the end tangents are parallel, and beyond that they meet on the wrong side, so a
// middle line has to join them. A sweep of 2.2 gets three lines too, although its tangents do
// meet, about 4.4 from the centre of a circle of radius 2.
TEST(ArcConstruction, TangentLinesOfALargeArcAreThree)
{
    for (const double sweep : {3 * kPi / 2, kPi, 2.2}) {
        SCOPED_TRACE(sweep);
        const cirArc arc(Location2(2, 3), 2.0, 0.3, 0.3 + sweep, false);
        const Tangents t = tangentsOf(arc, true);
        ASSERT_FALSE(t.failed);
        EXPECT_FALSE(t.seam0);
        EXPECT_FALSE(t.seam1);
        const std::unique_ptr<Line>& a = t.first;
        const std::unique_ptr<Line>& b = t.second;
        const std::unique_ptr<Line>& c = t.third;
        ASSERT_TRUE(a && b && c);
        // One chain from the arc's end back to its start.
        expectNear(b->getStart(), arc.getEndPoint(ENDV), "end");
        expectNear(c->getStart(), b->getEndPoint(ENDV), "k1");
        expectNear(a->getStart(), c->getEndPoint(ENDV), "k0");
        expectNear(a->getEndPoint(ENDV), arc.getEndPoint(STARTV), "start");
        // The end lines touch the circle, the middle one runs just outside it.
        const Location2 centre = arc.getCenter();
        EXPECT_NEAR(std::fabs(a->sideOf(centre)), 2.0, 1e-9);
        EXPECT_NEAR(std::fabs(b->sideOf(centre)), 2.0, 1e-9);
        // One percent of the radius outside the circle: 2 * 1.01. The sign depends on which way
        // the line runs, so only the distance is compared.
        EXPECT_NEAR(std::fabs(c->sideOf(centre)), 2.02, 1e-9);
        EXPECT_NE(c->getFlags() & kSeamEdge, 0);
    }
}

// The arc is about 0.0001 long and its end tangents are almost parallel, so they give no usable
// corner.
TEST(ArcConstruction, TangentLinesOfANearlyStraightArcFail)
{
    const cirArc arc(Location2(0, 0), 100.0, 0.0, 1e-6, false);
    const Tangents t = tangentsOf(arc, true);
    EXPECT_TRUE(t.failed);
    // The null checks below can't show this by themselves, since tangentsOf also turns an
    // unwritten pointer into null. Even on failure the call has to write all three.
    EXPECT_TRUE(t.allSet);
    EXPECT_EQ(t.first, nullptr);
    EXPECT_EQ(t.second, nullptr);
    EXPECT_EQ(t.third, nullptr);
}

// `end` is the end that moves to the point; the other keeps its place and direction. Leaving (0,
// 0) along +x towards (1, 1) gives a quarter circle about (0, 1). A point on the line itself gives
// a straight edge, even when it lies behind the fixed end, as (-1, 0) does.
TEST(ArcConstruction, TangentEdgeThroughLeavesTheFixedEndAlongItsDirection)
{
    struct Case {
        bool startArc;
        int16_t end;
        Location2 point;
        bool arc;
    };
    const Case cases[] = {
        {false, ENDV, Location2(1, 1), true},   {false, STARTV, Location2(0, 1), true},
        {false, ENDV, Location2(3, -2), true},  {false, ENDV, Location2(2, 0), false},
        {false, ENDV, Location2(-1, 0), false}, {false, STARTV, Location2(4, 0), false},
        {true, ENDV, Location2(-2, 1), true},   {true, STARTV, Location2(1, -1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "arc " << c.startArc << " end " << c.end << " to " << c.point.x << ","
                                        << c.point.y);
        Line* holder = c.startArc ? static_cast<Line*>(new cirArc(Location2(0, 0), 1.0, 0.0, kPi / 2, false))
                                  : new Line(pvector(Location2(0, 0), Location2(1, 0)));
        holder->setFlags(0x20);
        const int16_t fixedEnd = c.end == ENDV ? STARTV : ENDV;
        // Position and direction must be read before the call, which changes this same object.
        const Location2 fixed = holder->getEndPoint(fixedEnd);
        const Vector2 direction = holder->getDirection(fixedEnd);
        Line* edge = tangentEdgeThrough(holder, c.end, c.point);
        std::unique_ptr<Line> owned(holder);
        // The address stays the same even when a straight line becomes an arc, so pointers held to
        // the edge still lead to it.
        EXPECT_EQ(edge, holder);
        EXPECT_EQ(edge->isArc(), c.arc);
        EXPECT_EQ(edge->getFlags(), 0x20);
        if (c.arc) {
            expectNear(edge->getEndPoint(fixedEnd), fixed, "fixed end");
            expectNear(edge->getEndPoint(c.end), c.point, "moved end");
            const Vector2 now = edge->getDirection(fixedEnd);
            EXPECT_NEAR(now.dx, direction.dx, 1e-9);
            EXPECT_NEAR(now.dy, direction.dy, 1e-9);
        } else {
            // Straight: from the fixed end to the point's projection on its line.
            expectNear(edge->getEndPoint(fixedEnd), fixed, "fixed end");
            // In the straight rows the point already lies on the line, so its projection is the
            // point itself.
            expectNear(edge->getEndPoint(c.end), c.point, "moved end");
        }
    }
}

// The range bounds may come in either order. The rows fit a tolerance capped at half the range's
// width: for 0 to 1 with tolerance 1.0, 1.4 is inside but 1.6 is not, and the empty range 3 to 3
// accepts nothing but 3.
TEST(ArcConstruction, RangeAngleAndRadiusHelpers)
{
    const struct {
        double x, a, b, t;
        bool inside;
    } ranges[] = {
        {5, 0, 10, 0.1, true},     {10.05, 0, 10, 0.1, true}, {10.2, 0, 10, 0.1, false},
        {-0.05, 10, 0, 0.1, true}, {-0.2, 10, 0, 0.1, false}, {1.4, 0, 1, 1.0, true},
        {1.6, 0, 1, 1.0, false},   {3, 3, 3, 1.0, true},      {3.001, 3, 3, 1.0, false},
    };
    for (const auto& r : ranges) {
        EXPECT_EQ(isWithinRange(r.x, r.a, r.b, r.t), r.inside) << r.x << " in " << r.a << ".." << r.b;
    }

    const double twoPi = 2 * kPi;
    // Results lie in [0, 2π): a full turn must give 0, not 2π, and -6π - 0.5 shows that several
    // turns are removed. For -0.0 either sign of zero passes, as the two compare equal.
    const struct {
        double in, out;
    } angles[] = {{0, 0}, {1, 1}, {twoPi, 0}, {-1, twoPi - 1}, {7, 7 - twoPi}, {-twoPi * 3 - 0.5, twoPi - 0.5},
                  {-0.0, -0.0}};
    for (const auto& a : angles) {
        const double got = normalizeAngle(a.in);
        EXPECT_NEAR(got, a.out, 1e-12) << a.in;
        EXPECT_GE(got, 0.0);
        EXPECT_LT(got, twoPi);
    }

    // The radius is half the chord divided by the sine of the half angle: 3 / sin 30° = 6. A zero
    // angle gives the largest double instead of a division by zero.
    EXPECT_NEAR(radiusFromHalfAngle(kPi / 2, 1.0), 1.0, 1e-15);
    EXPECT_NEAR(radiusFromHalfAngle(kPi / 6, 3.0), 6.0, 1e-12);
    EXPECT_EQ(radiusFromHalfAngle(0.0, 3.0), std::numeric_limits<double>::max());
}

namespace {

// The curve point by repeated linear interpolation, independent of the
// Bernstein form.
Location3 deCasteljau(std::vector<Location3> p, double t)
{
    // Each pass leaves one point fewer. Working in place is fine because p[i] needs p[i + 1] from
    // the previous level, which is overwritten only in the next step. The list must not be empty,
    // as its first point is the result.
    for (size_t level = p.size(); level > 1; --level) {
        for (size_t i = 0; i + 1 < level; ++i) {
            p[i] = Location3(p[i].x + (p[i + 1].x - p[i].x) * t, p[i].y + (p[i + 1].y - p[i].y) * t,
                             p[i].z + (p[i + 1].z - p[i].z) * t);
        }
    }
    return p.front();
}

void expectNear3(const Location3& got, const Location3& want, double tol)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

} // namespace

// Point i of n + 1 is multiplied by n over i, for example 1, 4, 6, 4, 1 for n = 4. The factors
// stay small whole numbers (at most 924) and each division comes out even, so exact comparison is
// valid.
TEST(BezierCurve, PremultiplyUsesBinomialCoefficients)
{
    for (size_t n = 1; n <= 12; ++n) {
        std::vector<Location3> points(n + 1, Location3(1, -2, 0.5));
        bezierPremultiply(points);
        double expected = 1.0;
        for (size_t i = 0; i <= n; ++i) {
            EXPECT_EQ(points[i].x, expected) << n << " " << i;
            EXPECT_EQ(points[i].y, -2 * expected);
            EXPECT_EQ(points[i].z, 0.5 * expected);
            expected = expected * double(n - i) / double(i + 1);
        }
    }
}

TEST(BezierCurve, SampleMatchesTheCurveIncludingBothEnds)
{
    const std::vector<std::vector<Location3>> curves = {
        {Location3(0, 0, 0), Location3(4, 2, -1)},
        {Location3(0, 0, 0), Location3(1, 3, 0), Location3(4, 0, 2)},
        {Location3(1, 1, 1), Location3(2, 5, 0), Location3(6, -3, 1), Location3(8, 2, 4)},
        {Location3(0, 0, 0), Location3(1, 4, 0), Location3(3, -4, 2), Location3(5, 4, 1), Location3(6, 0, -3),
         Location3(9, 1, 0)},
    };
    for (const auto& controls : curves) {
        for (const size_t count : {size_t(2), size_t(3), size_t(9)}) {
            // The number of samples is passed through the size of the output. It must be at least
            // 2 here, because the parameter below is i / (count - 1); with 2, just the two ends
            // are sampled.
            std::vector<Location3> out(count);
            bezierSample(controls, out);
            expectNear3(out.front(), controls.front(), 1e-12);
            expectNear3(out.back(), controls.back(), 1e-12);
            for (size_t i = 0; i < count; ++i) {
                expectNear3(out[i], deCasteljau(controls, double(i) / double(count - 1)), 1e-9);
            }
        }
    }
}

// The share is looked up by the size of the half turn, ignoring its sign, and interpolated
// linearly between steps of 22.5 degrees. For 100 degrees that is 10 / 22.5, written as 20 / 45,
// of the way from 0.6795 to 1.07, about 0.853. The handle's length is that share of the distance
// between the ends, here 10.
TEST(BezierCurve, TurnCurveHandlesGrowWithTheTurn)
{
    // Half the turning angle at each end, and the handle share it gives.
    const struct {
        double halfTurnA;
        double factorA;
        double halfTurnB;
        double factorB;
    } cases[] = {
        {0, 0.3, 0, 0.3},
        {22.5, 0.3493, 45, 0.3946},
        {67.5, 0.4817, 90, 0.6795},
        {11.25, (0.3 + 0.3493) / 2, 100, 0.6795 + (1.07 - 0.6795) * 20.0 / 45.0},
        {-45, 0.3946, -22.5, 0.3493},
    };
    const Location3 p0(1, 2, 3);
    const Location3 p3(11, 2, 3); // c = 10 along +x
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.halfTurnA << " / " << c.halfTurnB);
        const double a = c.halfTurnA * kPi / 180.0;
        const double b = c.halfTurnB * kPi / 180.0;
        // This direction turns in the x-y plane and the one at B in the x-z plane, so the curve is
        // not flat in general and mixed-up coordinates would show.
        const Location3 da(std::cos(a), std::sin(a), 0);
        // B points back towards the curve.
        const Location3 db(-std::cos(b), 0, std::sin(b));
        // The rays are 3 and 0.5 long, while the expected handles use the unit directions: a ray's
        // length must not affect the curve.
        const pvector3 rayA(p0, Vector3(Location3(0, 0, 0), Location3(da.x * 3, da.y * 3, da.z * 3)));
        const pvector3 rayB(p3, Vector3(Location3(0, 0, 0), Location3(db.x * 0.5, db.y * 0.5, db.z * 0.5)));
        std::vector<double> out;
        bezierTurnCurve(rayA, rayB, 7, out);
        // Seven points, stored flat as x, y, z one after another.
        ASSERT_EQ(out.size(), 21u);
        const std::vector<Location3> controls = {
            p0, Location3(p0.x + da.x * 10 * c.factorA, p0.y + da.y * 10 * c.factorA, p0.z + da.z * 10 * c.factorA),
            Location3(p3.x + db.x * 10 * c.factorB, p3.y + db.y * 10 * c.factorB, p3.z + db.z * 10 * c.factorB), p3};
        for (size_t i = 0; i < 7; ++i) {
            expectNear3(Location3(out[3 * i], out[3 * i + 1], out[3 * i + 2]), deCasteljau(controls, double(i) / 6.0),
                        1e-9);
        }
    }
}
