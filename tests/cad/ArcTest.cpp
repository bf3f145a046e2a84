// The circular arc: geometry of the curve and its chord, the stored form of
// every version, and the value types it is built on.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/SideCodes.h"
#include "cad/ArcGeometry.h"
#include "cad/cirArc.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"
#include "shape/Faceting.h"
#include "CadStreamBytes.h"

using cad_test::Bytes;
using cad_test::CadPart;
using cad_test::cadPart;

namespace {

constexpr double kArcPi = 3.141592653589793;

void expectPointInArc(const Location2& got, double x, double y, const char* what)
{
    EXPECT_NEAR(got.x, x, 1e-12) << what;
    EXPECT_NEAR(got.y, y, 1e-12) << what;
}

// Both senses share the ends (1, 0) and (0, 1). Anticlockwise covers the quarter between them,
// clockwise the other three quarters.
cirArc quarter(bool clockwise)
{
    return cirArc(Location2(0, 0), 1.0, 0.0, kArcPi / 2.0, clockwise);
}

// An arc record of an older version: the CAD part with the chord in front,
// the line's own bytes, then the arc's.
std::vector<uint8_t> oldArc(int32_t version, uint32_t legacyWord, const std::vector<uint8_t>& lineTail,
                            const std::vector<uint8_t>& arcBytes)
{
    CadPart part;
    part.legacyWord = legacyWord;
    // The chord starts at (0, 0), has the unit direction (1, 0) and the length 2, so it ends at
    // (2, 0).
    part.leadingGeometry = Bytes().segment(version, 0, 0, 1, 0, 2).get();
    return Bytes().append(cadPart(version, part)).append(lineTail).append(arcBytes).get();
}

// Centre, radius, both angles and direction.
Bytes arcGeometry(double radius, double a0, double a1, int direction)
{
    // The centre is always (1, 0), the middle of the chord that oldArc writes. A direction of 1
    // means anticlockwise and 0 clockwise.
    Bytes bytes;
    bytes.f64(1).f64(0).f64(radius).f64(a0).f64(a1).i16(direction);
    return bytes;
}

} // namespace

TEST(Arc, QuarterArcCounterClockwise)
{
    const cirArc arc = quarter(false);
    EXPECT_EQ(arc.which(), 40);
    EXPECT_DOUBLE_EQ(arc.getLength(), kArcPi / 2.0);
    expectPointInArc(arc.getEndPoint(STARTV), 1, 0, "chord start");
    expectPointInArc(arc.getEndPoint(ENDV), 0, 1, "chord end");
    // The value is the distance from the centre less the radius: 2 - 1 = 1 outside and 0.5 - 1 =
    // -0.5 inside. For an anticlockwise arc the outside is the right-hand side, which counts as
    // positive.
    EXPECT_DOUBLE_EQ(arc.sideOf(Location2(2, 0)), 1.0);
    EXPECT_DOUBLE_EQ(arc.sideOf(Location2(0.5, 0)), -0.5);
    const Vector2 atStart = arc.getDirection(STARTV);
    const Vector2 atEnd = arc.getDirection(ENDV);
    EXPECT_NEAR(atStart.dx, 0.0, 1e-12);
    EXPECT_NEAR(atStart.dy, 1.0, 1e-12);
    // Directions at the ends point into the arc. At the start that is the way of travel, (0, 1),
    // but at (0, 1) the arc travels towards -x, so the end direction is the opposite, (1, 0).
    EXPECT_NEAR(atEnd.dx, 1.0, 1e-12);
    EXPECT_NEAR(atEnd.dy, 0.0, 1e-12);
    expectPointInArc(arc.getPosition(), 0, 0, "the position is the centre");
    EXPECT_EQ(arc.getTypeNameStringId(), 6040);
}

TEST(Arc, ClockwiseTakesTheLongWayRound)
{
    const cirArc arc = quarter(true);
    // The start angle 0 is raised by a whole turn so that a clockwise arc runs downwards, from 2
    // pi to pi / 2. That leaves a sweep of 3 pi / 2, which is also the length at radius 1.
    EXPECT_DOUBLE_EQ(arc.getSweep(), 3.0 * kArcPi / 2.0);
    EXPECT_DOUBLE_EQ(arc.getArcGeometry().angle[STARTV], 2.0 * kArcPi);
    EXPECT_DOUBLE_EQ(arc.getLength(), 3.0 * kArcPi / 2.0);
    EXPECT_DOUBLE_EQ(arc.sideOf(Location2(2, 0)), -1.0) << "the right side is the inside";
}

TEST(Arc, ContainsAndNearestEnd)
{
    const cirArc arc = quarter(false);
    struct Case {
        double angle; // of the point as seen from the centre
        bool contained;
    };
    // The angles just past each end bracket the tolerance: 0.000009 is still accepted and 0.00002
    // is not. The points are placed at twice the radius, because only the angle counts and not the
    // distance from the curve.
    const Case cases[] = {{kArcPi / 4, true},          {kArcPi / 2 + 0.000009, true}, {kArcPi / 2 + 0.00002, false},
                          {-0.000009, true},        {-0.00002, false},          {kArcPi, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(arc.contains(Location2(2 * std::cos(c.angle), 2 * std::sin(c.angle))), c.contained) << c.angle;
    }
    // The end is an output. It starts as STARTV so that the expected ENDV must have been written
    // by the call, and the second query has to turn it back.
    int16_t end = STARTV;
    const double middle = arc.closestPoint(end, Location2(std::cos(kArcPi / 4), std::sin(kArcPi / 4)));
    EXPECT_EQ(end, ENDV) << "a tie goes to the end";
    // Here a point within the sweep gives a negative angle, whereas angularDistanceFrom counts
    // positive into the arc.
    EXPECT_NEAR(middle, -kArcPi / 4, 1e-12);
    arc.closestPoint(end, Location2(1, -0.1));
    EXPECT_EQ(end, STARTV);
}

TEST(Arc, PointsAndDistancesAlongTheCurve)
{
    // Finding a point by distance and measuring the distance to a point must undo each other in
    // both turning senses. Going 0.3 from the start and the length less 0.3 back from the end must
    // reach the same place.
    for (const bool clockwise : {false, true}) {
        const cirArc arc = quarter(clockwise);
        const double length = arc.getLength();
        for (const double along : {0.0, 0.3, length / 2.0, length}) {
            const Location2 fromStart = arc.pointAtDistance2(along, STARTV);
            EXPECT_NEAR(fromStart.distanceTo(Location2(0, 0)), 1.0, 1e-12);
            EXPECT_NEAR(arc.distanceTo(STARTV, fromStart), along, 1e-9) << clockwise << " " << along;
            const Location2 fromEnd = arc.pointAtDistance2(length - along, ENDV);
            EXPECT_NEAR(fromEnd.distanceTo(fromStart), 0.0, 1e-9) << clockwise << " " << along;
        }
    }
}

TEST(Arc, Offsets)
{
    cirArc grown = quarter(false);
    // A positive offset moves to the right, which is outwards for an anticlockwise arc: 1 + 0.5 =
    // 1.5. The angles stay, and the stored chord has to be brought along.
    grown.offsetSideways(0.5);
    EXPECT_DOUBLE_EQ(grown.getRadius(), 1.5);
    expectPointInArc(grown.getEndPoint(STARTV), 1.5, 0, "the chord follows");

    cirArc turned = quarter(false);
    // An outline offset of 3 goes inwards past the centre: 1 - 3 = -2. The radius is kept positive
    // as 2, and the start and end angles change places.
    turned.offsetOutline(3.0);
    EXPECT_DOUBLE_EQ(turned.getRadius(), 2.0);
    EXPECT_DOUBLE_EQ(turned.getArcGeometry().angle[STARTV], kArcPi / 2.0);
    EXPECT_DOUBLE_EQ(turned.getArcGeometry().angle[ENDV], 0.0);

    cirArc kept = quarter(false);
    // With this flag set the outline offset leaves the radius alone.
    kept.setFlags(CADObject::kFlagA5);
    kept.offsetOutline(0.5);
    EXPECT_DOUBLE_EQ(kept.getRadius(), 1.0);
}

TEST(Arc, SegmentAngle)
{
    UnitSystemGuard imperial(false);
    cirArc arc(Location2(0, 0), 300.0, 0.0, 1.0, false);
    EXPECT_DOUBLE_EQ(arc.getSegmentAngle(), kArcPi / 24.0);
    arc.setSegmentAngle(0.2);
    EXPECT_DOUBLE_EQ(arc.getSegmentAngle(), 0.2);
    // Switching the automatic angle on overrides the 0.2 set by hand, and the value then follows
    // from the radius and the unit system.
    arc.setAutoSegmentAngle(true);
    EXPECT_DOUBLE_EQ(arc.getSegmentAngle(), facetAngleForRadius(300.0));
    EXPECT_DOUBLE_EQ(arc.getSegmentAngle(), 2.0 * kArcPi / 79.0);
}

TEST(Arc, FacetAngles)
{
    struct Case {
        bool metric;
        double radius;
        double angle;
    };
    // Each angle divides a whole turn into a whole number of facets: pi / 24 gives 48 and pi / 60
    // gives 120. Zero, negative and small radii share the coarsest value, and a radius of 300
    // still gets it in metric units but not otherwise.
    const Case cases[] = {
        {false, 0.0, kArcPi / 24},   {false, -5.0, kArcPi / 24},    {false, 100.0, kArcPi / 24},
        {false, 1000.0, kArcPi / 60}, {false, 300.0, 2 * kArcPi / 79}, {true, 300.0, kArcPi / 24},
        {true, 1000.0, 2 * kArcPi / 105},
    };
    for (const Case& c : cases) {
        // The guard belongs to one pass of the loop, so each case runs under its own unit system.
        UnitSystemGuard units(c.metric);
        EXPECT_DOUBLE_EQ(facetAngleForRadius(c.radius), c.angle) << c.metric << " " << c.radius;
    }
}

TEST(Arc, SideCodes)
{
    // Codes 0 and 1 are opposite, as are 2 and 3. The codes 4 and 7 come back unchanged.
    const int16_t sides[][2] = {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {4, 4}, {7, 7}};
    for (const auto& s : sides) {
        EXPECT_EQ(oppositeSide(s[0]), s[1]);
    }
    EXPECT_EQ(oppositeEnd(0), 1);
    EXPECT_EQ(oppositeEnd(1), 0);
    // The results fit 1 - end, so 3 gives -2. The argument is not checked, and only 0 and 1 give a
    // usable end.
    EXPECT_EQ(oppositeEnd(3), -2);
}

TEST(Arc, Centroid)
{
    const cirArc half(Location2(0, 0), 2.0, 0.0, kArcPi, false);
    // This is the centroid of the curve, 2r / pi from the centre, or 4 / pi, about 1.27. The half
    // disc's area would have its centroid lower, at about 0.85.
    expectPointInArc(half.getCentroid(), 0, 4.0 / kArcPi, "a half circle");
    // With equal angles there is no length to average over, so the start point stands in for the
    // centroid.
    const cirArc none(Location2(0, 0), 2.0, 0.5, 0.5, false);
    EXPECT_EQ(none.getSweep(), 0.0);
    const Location2 start = none.getEndPoint(STARTV);
    expectPointInArc(none.getCentroid(), start.x, start.y, "no sweep: the start point");
}

TEST(Arc, ChangingTheChordKeepsTheSweep)
{
    cirArc arc = quarter(false);
    const double sweep = arc.getSweep();
    // The chord now runs from (1, 0) to (0, 2) and is the root of 5 long. To keep the quarter turn
    // over it, the radius grows to about 1.58 and the centre moves.
    arc.moveEnd(ENDV, Location2(0, 2));
    EXPECT_NEAR(arc.getSweep(), sweep, 1e-12);
    expectPointInArc(arc.getEndPoint(ENDV), 0, 2, "the end moved");
    EXPECT_NEAR(arc.getRadius(), arc.getCenter().distanceTo(Location2(0, 2)), 1e-12);

    cirArc reversed = quarter(false);
    // The turning sense flips together with the ends, so it remains the same curve. Exchanging the
    // ends alone would have left a sweep of three quarters of a turn.
    reversed.reverse();
    EXPECT_TRUE(reversed.isClockwise());
    expectPointInArc(reversed.getEndPoint(STARTV), 0, 1, "start and end exchanged");
    EXPECT_NEAR(reversed.getSweep(), kArcPi / 2.0, 1e-12);
}

TEST(Arc, RoundTripAtTheNewestVersion)
{
    cirArc arc(Location2(3, 4), 2.5, 0.25, 2.0, true);
    arc.setFixedCenter(true);
    arc.setAutoSegmentAngle(true);
    // Setting an angle by hand does not switch the automatic mode off: the flag is still expected
    // to be on after reading back.
    arc.setSegmentAngle(0.1);
    memoryBufferIOStream out;
    arc.write(out);
    memoryBufferIOStream in(out.bytes());
    cirArc back;
    back.read(in);
    // Nothing left over shows that reading takes exactly the bytes that writing produced.
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getCenter(), Location2(3, 4));
    EXPECT_EQ(back.getRadius(), 2.5);
    // The start angle is compared with the written arc and not with 0.25, because the clockwise
    // arc holds it raised by a whole turn.
    EXPECT_EQ(back.getArcGeometry().angle[STARTV], arc.getArcGeometry().angle[STARTV]);
    EXPECT_EQ(back.getArcGeometry().angle[ENDV], 2.0);
    EXPECT_TRUE(back.isClockwise());
    EXPECT_TRUE(back.hasFixedCenter());
    EXPECT_TRUE(back.getAutoSegmentAngle());
    EXPECT_EQ(back.getEndPoint(ENDV), arc.getEndPoint(ENDV));
}

TEST(Arc, OldFilesRepairTheirArcs)
{
    struct Case {
        int32_t version;
        double radius;
        double a0;
        double a1;
        int direction;
        double wantRadius;
        double wantA0;
        double wantA1;
    };
    // The versions stand on either side of a change: up to 904 the angles are put in the order the
    // direction demands, and up to 1301 a radius of zero or slightly below becomes 0.00001. From
    // 905 and 1302 on, the stored values are taken as they are.
    const Case cases[] = {
        {904, 1.0, 2.0, 1.0, 1, 1.0, 1.0, 2.0}, // misordered angles are exchanged
        {905, 1.0, 2.0, 1.0, 1, 1.0, 2.0, 1.0}, // not any more
        {904, 1.0, 1.0, 2.0, 0, 1.0, 2.0, 1.0}, // clockwise: the start angle is the high one
        {1301, 0.0, 0.0, 1.0, 1, 0.00001, 0.0, 1.0},
        {1301, -0.000005, 0.0, 1.0, 1, 0.00001, 0.0, 1.0},
        {1302, 0.0, 0.0, 1.0, 1, 0.0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        Bytes lineTail;
        Bytes arcBytes = arcGeometry(c.radius, c.a0, c.a1, c.direction);
        // The layout changes at 945: the line's bytes are arranged differently and the arc gains a
        // closing byte. The two zeros after the arc's geometry remain until 1302 drops them.
        if (c.version < 945) {
            lineTail.zeros(2).u8(0).i16(0).i16(0);
            arcBytes.zeros(2);
        } else {
            lineTail.i16(0).i16(0).u8(0).u8(0);
            if (c.version < 1302) {
                arcBytes.zeros(2);
            }
            arcBytes.u8(0);
        }
        memoryBufferIOStream stream(oldArc(c.version, 0, lineTail.get(), arcBytes.get()));
        // The version has to be set before reading, since it decides both the layout and the
        // repairs.
        stream.setVersion(c.version);
        cirArc arc;
        arc.read(stream);
        EXPECT_EQ(stream.remaining(), 0u) << c.version;
        EXPECT_EQ(arc.getRadius(), c.wantRadius) << c.version << " " << c.radius;
        EXPECT_EQ(arc.getArcGeometry().angle[STARTV], c.wantA0) << c.version;
        EXPECT_EQ(arc.getArcGeometry().angle[ENDV], c.wantA1) << c.version;
        EXPECT_EQ(arc.getLength(), arc.getRadius() * arc.getSweep());
        EXPECT_DOUBLE_EQ(arc.getSegmentAngle(), kArcPi / 24.0) << "older files get the default";
    }
}

TEST(Arc, AStraightArcBecomesAFlatClockwiseArc)
{
    // The two versions lie on either side of 945 and mark a straight arc in different places: bit
    // 6 of the legacy word before it, and the lowest bit of the arc's closing byte after it.
    for (const int32_t version : {1000, 920}) {
        Bytes lineTail;
        // The radius of 5, the angles and the anticlockwise direction given here do not survive.
        // The arc is rebuilt from its chord alone.
        Bytes arcBytes = arcGeometry(5.0, 0.0, 1.0, 1);
        uint32_t legacyWord = 0;
        if (version < 945) {
            lineTail.zeros(2).u8(0).i16(0).i16(0);
            arcBytes.zeros(2);
            legacyWord = 1u << 6;
        } else {
            // At version 1000 the line's part still begins with two zeros, unlike the shorter form
            // used for 1301 and 1302 above.
            lineTail.zeros(2).u8(0).i16(0).i16(0).u8(0);
            arcBytes.zeros(2).u8(0x01);
        }
        memoryBufferIOStream stream(oldArc(version, legacyWord, lineTail.get(), arcBytes.get()));
        stream.setVersion(version);
        cirArc arc;
        arc.read(stream);
        EXPECT_EQ(stream.remaining(), 0u) << version;
        // The chord runs from (0, 0) to (2, 0); its right lies below it.
        expectPointInArc(arc.getCenter(), 1, -200, "100 chord lengths to the right");
        EXPECT_TRUE(arc.isClockwise()) << version;
        // The chord is 2 long, so the centre lies 200 below its middle and each end is 1 to the
        // side of that. The sweep is about 2 / 200 = 0.01, just under the limit checked below.
        EXPECT_NEAR(arc.getRadius(), std::sqrt(1.0 + 200.0 * 200.0), 1e-9);
        EXPECT_NEAR(arc.getArcGeometry().pointAt(ENDV).distanceTo(Location2(2, 0)), 0.0, 1e-9);
        EXPECT_LT(arc.getSweep(), 0.011) << "nearly straight";
    }
}

TEST(Arc, AngularDistance)
{
    ArcGeometry arc;
    arc.center = Location2(0, 0);
    arc.radius = 1;
    arc.direction = 1;
    arc.setAngles(0.0, kArcPi / 2.0);
    struct Case {
        int16_t end;
        double angle;
        double result;
    };
    // Distances are signed: positive going into the arc from the given end, negative outside that
    // end. The values from both ends add up to the sweep, as in 0.5 and pi / 2 - 0.5, and they are
    // not cut off at the far end.
    const Case cases[] = {
        {STARTV, 0.5, 0.5},
        {ENDV, 0.5, kArcPi / 2.0 - 0.5},
        {STARTV, -0.25, -0.25},               // before the start
        {ENDV, -0.25, kArcPi / 2.0 + 0.25},      // before the start, seen from the end
        {ENDV, kArcPi / 2.0 + 0.3, -0.3},        // beyond the end
        {STARTV, kArcPi / 2.0 + 0.3, kArcPi / 2.0 + 0.3},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(arc.angularDistanceFrom(c.end, Location2(std::cos(c.angle), std::sin(c.angle))), c.result,
                    1e-12)
            << c.end << " " << c.angle;
    }
}

// Arcs keep the angles they were built or read with, which may lie past a
// half turn or a whole one: a point's distance along them must not depend on
// how its angle happens to wrap.
TEST(Arc, AngularDistanceOfArcsWithAnglesPastAHalfTurn)
{
    struct Case {
        double a0, a1; // stored start and end angles
        int16_t direction;
        double angle; // the point's angle, in a half turn either side of 0
        double result; // from the start
    };
    // One q is 45 degrees, so 5q to 6q is 225 to 270 degrees, and 14q to 10q is 270 down to 90
    // degrees with one turn added.
    const double q = kArcPi / 4.0;
    // In the first case the point at -2q - 0.25 is the same as 6q - 0.25 one turn up, and less the
    // start of 5q that leaves q - 0.25. In the first clockwise case -pi + 0.25 becomes 12q + 0.25,
    // which is 2q - 0.25 below 14q.
    const Case cases[] = {
        // Counter-clockwise from 225 to 270 degrees.
        {5.0 * q, 6.0 * q, 1, -2.0 * q - 0.25, q - 0.25},      // on the arc
        {5.0 * q, 6.0 * q, 1, -kArcPi + 0.2, -(q - 0.2)},      // just before the start
        {5.0 * q, 6.0 * q, 1, kArcPi - 0.2, -(q + 0.2)},       // further before it
        {5.0 * q, 6.0 * q, 1, -q, 2.0 * q},                    // beyond the end
        // Clockwise from 270 to 90 degrees by the left, a whole turn up.
        {14.0 * q, 10.0 * q, 0, -kArcPi + 0.25, 2.0 * q - 0.25}, // on the arc's lower half
        {14.0 * q, 10.0 * q, 0, kArcPi - 0.25, 2.0 * q + 0.25},  // on its upper half
        {14.0 * q, 10.0 * q, 0, -2.0 * q + 0.3, -0.3},           // just before the start
        {14.0 * q, 10.0 * q, 0, 2.0 * q - 0.3, 4.0 * q + 0.3},   // just beyond the end
    };
    for (const Case& c : cases) {
        ArcGeometry arc;
        arc.center = Location2(0, 0);
        arc.radius = 1;
        arc.direction = c.direction;
        arc.setAngles(c.a0, c.a1);
        EXPECT_NEAR(arc.angularDistanceFrom(STARTV, Location2(std::cos(c.angle), std::sin(c.angle))), c.result,
                    1e-12)
            << c.a0 << " " << c.a1 << " " << c.angle;
    }
}

TEST(Arc, TransformsKeepChordAndCircleTogether)
{
    struct Case {
        const char* what;
        void (*apply)(cirArc&);
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in the table. The
    // point given to the slid end is not on the circle, and the test asks only that chord and
    // circle still agree afterwards.
    const Case cases[] = {
        {"moved", [](cirArc& arc) { arc.moveBy(Vector2(2, 3)); }},
        {"scaled", [](cirArc& arc) { arc.scale(Location2(1, 1), 2.0, 0.0); }},
        {"mirrored", [](cirArc& arc) { arc.mirror(pvector(Location2(0, 0), Location2(1, 1))); }},
        {"end moved", [](cirArc& arc) { arc.moveEnd(STARTV, Location2(3, 0)); }},
        {"ends set", [](cirArc& arc) { arc.setFromPoints(Location2(2, 0), Location2(0, 2)); }},
        {"end slid", [](cirArc& arc) { arc.moveEndTo(ENDV, Location2(-1, 1)); }},
    };
    for (const Case& c : cases) {
        cirArc arc = quarter(false);
        c.apply(arc);
        const ArcGeometry& g = arc.getArcGeometry();
        // The arc keeps its chord ends beside centre, radius and angles. A transform that updated
        // just one of the two would show here as a gap between them.
        EXPECT_NEAR(g.pointAt(STARTV).distanceTo(arc.getEndPoint(STARTV)), 0.0, 1e-9) << c.what;
        EXPECT_NEAR(g.pointAt(ENDV).distanceTo(arc.getEndPoint(ENDV)), 0.0, 1e-9) << c.what;
        EXPECT_GE(g.getSweep(), 0.0) << c.what;
        EXPECT_LE(g.getSweep(), 2.0 * kArcPi) << c.what;
    }
    cirArc moved = quarter(false);
    moved.moveBy(Vector2(2, 3));
    EXPECT_EQ(moved.getCenter(), Location2(2, 3));
    cirArc mirrored = quarter(false);
    // Mirroring in the x axis carries the quarter below it, from (1, 0) to (0, -1). Had the sense
    // not flipped, the same ends would span three quarters of a turn.
    mirrored.mirror(pvector(Location2(0, 0), Location2(1, 0)));
    EXPECT_TRUE(mirrored.isClockwise()) << "a mirror image turns the other way";
    cirArc scaled = quarter(false);
    scaled.scale(Location2(0, 0), 3.0, 0.0);
    EXPECT_NEAR(scaled.getRadius(), 3.0, 1e-12);
    EXPECT_NEAR(scaled.getSweep(), kArcPi / 2.0, 1e-12);
}
