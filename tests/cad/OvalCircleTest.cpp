// Circles, four-arc ovals and ellipses inscribed in boxes: their geometry,
// hit distances, snapping, outline polylines, records and drawing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "cad/ovalCircle.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "dimensions/dimenLine.h"
#include "document/baseIOStream.h"
#include "draw/DrawFixture.h"
#include "model/FindInfo.h"
#include "HitTestSupport.h"
#include "PixelNear.h"
#include "RecordingContext.h"

using cad_test::measureHit;

namespace {

constexpr double kOvalCirclePi = 3.141592653589793;

// The default tolerance suits expected values written to six decimals, such as 0.381966 for a
// junction coordinate.
bool nearInOvalCircle(const Location2& a, const Location2& b, double tolerance = 1e-6)
{
    return a.distanceTo(b) < tolerance;
}

// The axis joins the middles of two opposite sides and the width is measured across it. An oval
// built this way still needs computeArcs before its radii, junction or outline are used, and the
// oval tests call it next.
template <class Shape>
Shape shapeOf(const Location2& start, const Location2& end, double width)
{
    Shape shape;
    shape.setAxisPoints(start, end);
    shape.setWidth(width);
    return shape;
}

std::vector<uint8_t> recordOf(lobject& object)
{
    memoryBufferIOStream out;
    object.write(out);
    return out.bytes();
}

// Every cut of the record fails as a read past its end.
template <class Shape>
void expectTruncationsRefused(const std::vector<uint8_t>& whole)
{
    // Cuts at nothing, at half and one byte short. The record must not be empty, or size() - 1
    // would wrap round to a huge count.
    for (size_t keep : {size_t(0), whole.size() / 2, whole.size() - 1}) {
        memoryBufferIOStream in(std::vector<uint8_t>(whole.begin(), whole.begin() + long(keep)));
        // A fresh shape for each cut, so whatever a failed read left behind cannot affect the next
        // one.
        Shape back;
        try {
            back.read(in);
            // Reached only when the read returns normally; a stream error jumps over it to the
            // handler, where the code is compared.
            ADD_FAILURE() << "no stream error at " << keep;
        } catch (const baseIOStream::exception& error) {
            EXPECT_EQ(error.getCode(), baseIOStream::kReadPastEnd) << keep;
        }
    }
}

} // namespace

// --- Circle ------------------------------------------------------------------------------------------

TEST(Circle, TwoPointsAreTheEndsOfADiameterWhicheverWayRound)
{
    // The first two pairs are one diagonal of a 6 by 8 rectangle in both directions and the third
    // is its other diagonal. Each is 10 long with its middle at (3, 4), so all give radius 5.
    for (const auto& [p, q] : {std::pair{Location2(0, 0), Location2(6, 8)}, std::pair{Location2(6, 8), Location2(0, 0)},
                               std::pair{Location2(6, 0), Location2(0, 8)}}) {
        circle c;
        EXPECT_TRUE(c.setFromCorners(p, q));
        EXPECT_TRUE(nearInOvalCircle(c.getCenter(), Location2(3, 4)));
        EXPECT_DOUBLE_EQ(c.getRadius(), 5.0);
        EXPECT_DOUBLE_EQ(c.getWidth(), 10.0);
    }
    circle c;
    c.setCenterAndRadius(Location2(1, 1), 2.0);
    double x = 0, y = 0, r = 0;
    c.getCenterAndRadius(x, y, r);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 1.0);
    EXPECT_DOUBLE_EQ(r, 2.0);
}

TEST(Circle, ResizingBySideOrEndKeepsItRound)
{
    circle bySide = shapeOf<circle>(Location2(0, 0), Location2(4, 0), 4.0);
    // Index 0 changes the width and index 3 below changes the length, yet in both cases the other
    // dimension has to follow, or the circle would become an oval box.
    bySide.resizeSide(0, 6.0);
    EXPECT_DOUBLE_EQ(bySide.getLength(), 6.0);
    EXPECT_DOUBLE_EQ(bySide.getWidth(), 6.0);
    circle byEnd = shapeOf<circle>(Location2(0, 0), Location2(4, 0), 4.0);
    byEnd.resizeSide(3, 8.0);
    EXPECT_DOUBLE_EQ(byEnd.getLength(), 8.0);
    EXPECT_DOUBLE_EQ(byEnd.getWidth(), 8.0);
    circle ignored = shapeOf<circle>(Location2(0, 0), Location2(4, 0), 4.0);
    // A size of zero is refused and the circle keeps its diameter of 4; it does not collapse to a
    // point.
    ignored.resizeSide(0, 0.0);
    EXPECT_DOUBLE_EQ(ignored.getLength(), 4.0);
}

TEST(Circle, TheSelectionCrossShrinksWithTheAxisExtent)
{
    struct Case {
        double diameter;
        double angle;
        double segment;
    };
    // A cross segment is half the diameter long, but its extent along the plan axes is capped at
    // 24: 40 gives 20, 48 gives 24 and 100 still gives 24. At 45 degrees the cap allows 24 *
    // sqrt(2) = 33.94 along the segment.
    const Case cases[] = {{40, 0, 20}, {48, 0, 24}, {100, 0, 24}, {100, kOvalCirclePi / 4.0, 33.94}};
    for (const Case& c : cases) {
        const Vector2 u(std::cos(c.angle), std::sin(c.angle));
        circle shape(pvector(Location2(0, 0), Vector2(u.dx, u.dy, c.diameter)), c.diameter);
        for (const pvector& segment : shape.getCentreCross()) {
            EXPECT_NEAR(segment.getLength(), c.segment, 0.005) << c.diameter << " " << c.angle;
            EXPECT_TRUE(nearInOvalCircle(segment.getMidPoint(), shape.getCenter()));
        }
    }
}

TEST(Circle, TheOutlineIsTwoArcsClosed)
{
    circle c = shapeOf<circle>(Location2(0, 0), Location2(10, 0), 10.0);
    std::unique_ptr<polyLineS2> outline(c.toPolyLine());
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->isClosed());
    const std::vector<Line*> edges = outline->getEdges();
    ASSERT_EQ(edges.size(), 2u);
    for (const Line* edge : edges) {
        // The type number is asserted before the cast, because static_cast would not notice an
        // edge that is a straight line.
        ASSERT_EQ(edge->which(), 40);
        const auto* arc = static_cast<const cirArc*>(edge);
        EXPECT_TRUE(nearInOvalCircle(arc->getCenter(), Location2(5, 0)));
        EXPECT_DOUBLE_EQ(arc->getRadius(), 5.0);
    }
}

TEST(Circle, HitDistanceIsPositiveInsideAndTheCentreCountsWithMarks)
{
    circle c = shapeOf<circle>(Location2(-5, 0), Location2(5, 0), 10.0);
    // For a circle the distance is radius minus distance from the centre: 5 - 0 = 5 inside and 5 -
    // 10 = -5 outside. Ellipses use the opposite sign, as their own test shows.
    EXPECT_DOUBLE_EQ(measureHit(c, Location2(0, 0), 1.0).mDistance, 5.0);
    EXPECT_DOUBLE_EQ(measureHit(c, Location2(10, 0), 1.0).mDistance, -5.0);
    picture marked;
    // The marks are a flag of the owning picture, so the circle needs an owner before its centre
    // can be hit.
    marked.setFlags(picture::kCentreMarks);
    c.setOwner(&marked, false);
    // The point is 0.5 from the centre, within the tolerance of 1, so the centre's distance is
    // given in place of 4.5 to the ring. At (3, 0) the centre is out of tolerance and the ring
    // answers with 5 - 3 = 2.
    EXPECT_NEAR(measureHit(c, Location2(0.5, 0), 1.0).mDistance, 0.5, 1e-12) << "the centre is hit";
    EXPECT_NEAR(measureHit(c, Location2(3, 0), 1.0).mDistance, 2.0, 1e-12) << "too far from it: the circle";
    // The picture is declared after the circle and destroyed before it, so the owner is taken off
    // while both still exist.
    c.setOwner(nullptr, false);
}

TEST(Circle, QuadrantSnapsUseThePlanAxesEvenWhenTurned)
{
    // The box axis runs at 45 degrees, so a quadrant point taken from the box would lie on a
    // diagonal from the centre and not straight above or beside it.
    const Vector2 diagonal(std::sqrt(0.5), std::sqrt(0.5), 10.0);
    circle turned(pvector(Location2(0, 0), diagonal), 10.0);
    const Location2 o = turned.getCenter();
    SnapExtensionList extensions;
    Location2 found;
    // Kind 3 gives the quadrant points: the probe is about 0.22 from (o.x, o.y + 5), within the
    // reach of 1.
    ASSERT_TRUE(turned.getSnapGeometry(3, Location2(o.x + 0.2, o.y + 5.1), 1.0, extensions, found));
    EXPECT_TRUE(nearInOvalCircle(found, Location2(o.x, o.y + 5)));
    ASSERT_TRUE(turned.getSnapGeometry(3, Location2(o.x - 4.9, o.y), 1.0, extensions, found));
    EXPECT_TRUE(nearInOvalCircle(found, Location2(o.x - 5, o.y)));
    // Kind 17 gives the nearest point of the ring. The probe is about 5.08 from the centre, so
    // 0.08 off the ring and within 0.5.
    ASSERT_TRUE(turned.getSnapGeometry(17, Location2(o.x + 3.0, o.y + 4.1), 0.5, extensions, found));
    EXPECT_NEAR(found.distanceTo(o), 5.0, 1e-12);
    // From the centre the whole ring is 5 away, beyond the reach of 0.5, so there is no snap.
    EXPECT_FALSE(turned.getSnapGeometry(17, o, 0.5, extensions, found));
    ASSERT_TRUE(turned.getSnapGeometry(2, Location2(o.x + 0.1, o.y), 0.5, extensions, found));
    EXPECT_TRUE(nearInOvalCircle(found, o));
}

TEST(Circle, DimensionsAttachToTheTangentPointsAndTheCentre)
{
    circle c = shapeOf<circle>(Location2(-5, 0), Location2(5, 0), 10.0);
    dimenLine line(nullptr, nullptr);
    line.setBaseSegment(pvector(Location2(-20, 20), Location2(20, 20)));
    // Across a horizontal dimension the tangent points are left and right.
    const std::array<Location2, 2> tangents = c.getTangentPoints(line.getPerpendicular());
    EXPECT_TRUE(nearInOvalCircle(tangents[0], Location2(-5, 0)));
    EXPECT_TRUE(nearInOvalCircle(tangents[1], Location2(5, 0)));
    // The kind is that of the closest of three candidates. For x = -4 the left tangent at -5 is
    // nearer than the centre at 0, for x = 4 it is the right one, and for x = 0.5 the centre.
    EXPECT_EQ(c.getDimensionAttachKind(line, Location2(-4, 3)), 4);
    EXPECT_EQ(c.getDimensionAttachKind(line, Location2(4, 3)), 5);
    EXPECT_EQ(c.getDimensionAttachKind(line, Location2(0.5, 3)), 1);
    std::vector<dimenMark> marks;
    c.getDimensionMarks(line, marks);
    // The marks come in the order left, right, centre, and the kinds 4, 5 and 1 are the same
    // numbers that getDimensionPoint takes below.
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].kind, 4);
    EXPECT_EQ(marks[1].kind, 5);
    EXPECT_EQ(marks[2].kind, 1);
    EXPECT_TRUE(nearInOvalCircle(c.getDimensionPoint(line, 5), Location2(5, 0)));
    EXPECT_TRUE(nearInOvalCircle(c.getDimensionPoint(line, 1), Location2(0, 0)));
}

// --- Ellipse ----------------------------------------------------------------------------------------

TEST(Ellipse, TheOutlineHas401PointsOnTheEllipseClosed)
{
    EllipseC e = shapeOf<EllipseC>(Location2(-2, 0), Location2(2, 0), 2.0);
    std::vector<Location2> points;
    // The count is per quarter: 4 * 100 steps, plus the first point repeated at the end to close
    // the outline, make 401.
    e.getOutlinePoints(points, 100);
    ASSERT_EQ(points.size(), 401u);
    EXPECT_TRUE(points.front() == points.back());
    for (const Location2& p : points) {
        // The box is 4 by 2, so the semi-axes are 2 and 1 and each point must satisfy (x / 2)^2 +
        // y^2 = 1.
        EXPECT_NEAR((p.x / 2.0) * (p.x / 2.0) + p.y * p.y, 1.0, 1e-12) << p.x << ", " << p.y;
    }
    // The vector still holds the 401 earlier points, so this also shows that a count of zero
    // clears the output.
    e.getOutlinePoints(points, 0);
    EXPECT_TRUE(points.empty());

    polyLine* holder = nullptr;
    // The call sets the null pointer to a new outline, which the test then owns through the
    // unique_ptr.
    e.getOutlinePolyLine(holder, -1);
    std::unique_ptr<polyLine> outline(holder);
    // The repeated end point makes no edge of its own: 401 points give 400 edges.
    EXPECT_EQ(outline->numEdges(), 400);
    EXPECT_TRUE(outline->isClosed());
}

TEST(Ellipse, TheMajorAxisFollowsTheLongerSide)
{
    EllipseC along = shapeOf<EllipseC>(Location2(0, 0), Location2(4, 0), 2.0);
    EXPECT_NEAR(along.getMajorAxisAngle(), 0.0, 1e-12);
    EllipseC across = shapeOf<EllipseC>(Location2(0, 0), Location2(2, 0), 4.0);
    // An axis can be given as +90 or -90 degrees, and both mean the same line, so the sign is
    // dropped.
    EXPECT_NEAR(std::fabs(across.getMajorAxisAngle()), kOvalCirclePi / 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(across.getSemiMajorAxis(), 2.0);
    EXPECT_DOUBLE_EQ(across.getSemiMinorAxis(), 1.0);
    // The foci lie sqrt(a^2 - b^2) = sqrt(4 - 1) = sqrt(3) either side of the centre (2, 0), the
    // one nearer the axis start first.
    const std::array<Location2, 2> foci = along.getFoci();
    EXPECT_TRUE(nearInOvalCircle(foci[0], Location2(2 - std::sqrt(3.0), 0)));
    EXPECT_TRUE(nearInOvalCircle(foci[1], Location2(2 + std::sqrt(3.0), 0)));
}

TEST(Ellipse, NearestPointsAndDistances)
{
    EllipseC e = shapeOf<EllipseC>(Location2(-2, 0), Location2(2, 0), 2.0);
    Location2 q;
    // On the minor axis, on the major axis outside the evolute, and off the
    // axes (the Newton iteration).
    EXPECT_NEAR(e.closestPoint(Location2(0, 3), q), 2.0, 1e-9);
    EXPECT_TRUE(nearInOvalCircle(q, Location2(0, 1)));
    EXPECT_NEAR(e.closestPoint(Location2(-3, 0), q), 1.0, 1e-9);
    EXPECT_TRUE(nearInOvalCircle(q, Location2(-2, 0)));
    // This point goes through the iteration, so the result is checked by its properties: it lies
    // on the ellipse to 1e-6, while the distance must match the returned point much more closely
    // because it is measured to that very point.
    const double d = e.closestPoint(Location2(2, 2), q);
    ASSERT_GE(d, 0.0);
    EXPECT_NEAR((q.x / 2.0) * (q.x / 2.0) + q.y * q.y, 1.0, 1e-6);
    EXPECT_NEAR(d, q.distanceTo(Location2(2, 2)), 1e-12);
    // Inside the evolute on the major axis the nearest point is the upper
    // of two.
    e.closestPoint(Location2(0.5, 0), q);
    EXPECT_GT(q.y, 0.0);
    EXPECT_NEAR((q.x / 2.0) * (q.x / 2.0) + q.y * q.y, 1.0, 1e-9);
}

TEST(Ellipse, InsidePointsOfACircleLikeEllipseAreMeasured)
{
    // A square box: the circle case of the nearest point.
    EllipseC round = shapeOf<EllipseC>(Location2(-2, 0), Location2(2, 0), 4.0);
    Location2 q;
    // closestPoint gives a plain distance, 2 - 0.5 = 1.5, for an inside point too. The sign is
    // added only in the hit test.
    EXPECT_NEAR(round.closestPoint(Location2(0.5, 0), q), 1.5, 1e-12) << "not negative";
    // An ellipse is negative inside and positive outside, the reverse of the circle and the oval,
    // so distances from different shapes cannot be compared by sign alone.
    EXPECT_NEAR(measureHit(round, Location2(0.5, 0), 0.1).mDistance, -1.5, 1e-12) << "inside";
    EXPECT_NEAR(measureHit(round, Location2(3, 0), 0.1).mDistance, 1.0, 1e-12) << "outside";
    EllipseC flat = shapeOf<EllipseC>(Location2(-2, 0), Location2(2, 0), 2.0);
    EXPECT_NEAR(measureHit(flat, Location2(0, 0.5), 0.1).mDistance, -0.5, 1e-9);
    EXPECT_NEAR(measureHit(flat, Location2(0, 1.5), 0.1).mDistance, 0.5, 1e-9);
}

TEST(Ellipse, TangentPointsAndSnaps)
{
    EllipseC e = shapeOf<EllipseC>(Location2(0, 0), Location2(4, 0), 2.0);
    const std::array<Location2, 2> flat = e.getTangentPoints(Vector2(1.0, 0.0, 1.0));
    // The tangent points for a direction are where the outline runs parallel to it: top and bottom
    // for the x direction. Either order is accepted, so the check that the two differ is needed to
    // rule out the same point twice.
    EXPECT_TRUE(nearInOvalCircle(flat[0], Location2(2, 1)) || nearInOvalCircle(flat[0], Location2(2, -1)));
    EXPECT_TRUE(nearInOvalCircle(flat[1], Location2(2, 1)) || nearInOvalCircle(flat[1], Location2(2, -1)));
    EXPECT_FALSE(nearInOvalCircle(flat[0], flat[1]));
    const std::array<Location2, 2> upright = e.getTangentPoints(Vector2(0.0, 1.0, 1.0));
    EXPECT_TRUE(nearInOvalCircle(upright[0], Location2(0, 0)) || nearInOvalCircle(upright[0], Location2(4, 0)));
    EXPECT_FALSE(nearInOvalCircle(upright[0], upright[1]));

    SnapExtensionList extensions;
    Location2 found;
    // For an ellipse kind 3 gives the ends of its own axes, here the axis start (0, 0) and then
    // the top (2, 1).
    ASSERT_TRUE(e.getSnapGeometry(3, Location2(0.2, 0), 0.5, extensions, found));
    EXPECT_TRUE(nearInOvalCircle(found, Location2(0, 0)));
    ASSERT_TRUE(e.getSnapGeometry(3, Location2(2, 1.2), 0.5, extensions, found));
    EXPECT_TRUE(nearInOvalCircle(found, Location2(2, 1)));
    ASSERT_TRUE(e.getSnapGeometry(17, Location2(2, 1.3), 0.5, extensions, found));
    EXPECT_TRUE(nearInOvalCircle(found, Location2(2, 1)));
    // The nearest outline points to the centre are 1 away, at the top and bottom, which is past
    // the reach of 0.5.
    EXPECT_FALSE(e.getSnapGeometry(17, Location2(2, 0), 0.5, extensions, found));
}

TEST(Ellipse, TheRecordIsTheBoxRecord)
{
    EllipseC e = shapeOf<EllipseC>(Location2(1, 2), Location2(5, 2), 3.0);
    const std::vector<uint8_t> bytes = recordOf(e);
    // This circle has a 4 by 3 box: setting the axis and the width does not force it round, as
    // resizing does, so the two records can be compared byte for byte.
    circle sameBox = shapeOf<circle>(Location2(1, 2), Location2(5, 2), 3.0);
    EXPECT_EQ(bytes, recordOf(sameBox)) << "both write the box record alone";
    memoryBufferIOStream in(bytes);
    EllipseC back;
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_TRUE(nearInOvalCircle(back.getAxis().getStart(), Location2(1, 2)));
    EXPECT_DOUBLE_EQ(back.getWidth(), 3.0);
    expectTruncationsRefused<EllipseC>(bytes);
    expectTruncationsRefused<circle>(bytes);
}

// --- Oval ----------------------------------------------------------------------------------------------

TEST(Oval, TheFourCentreConstructionOfAFourByTwoBox)
{
    oval o = shapeOf<oval>(Location2(0, 0), Location2(4, 0), 2.0);
    // The arcs have to be computed before the radii and centres are read; the result says whether
    // the box can hold an oval.
    ASSERT_TRUE(o.computeArcs());
    // The junction K is the incentre of the triangle (0, 0), (0, 1), (2, 1) in one quarter of the
    // box. Its inradius is (1 + 2 - sqrt(5)) / 2 = 0.381966, which puts K at (0.381966, 1 -
    // 0.381966).
    EXPECT_TRUE(nearInOvalCircle(o.getJunctionPoint(), Location2(0.381966, 0.618034)));
    // The end arc is centred on the axis and passes through (0, 0) and K, which gives 0.690983.
    // The side arc passes through (2, 1) and K, so its centre is at 1 - 3.618034 = -2.618034, on
    // the far side of the axis from its arc.
    EXPECT_NEAR(o.getEndRadius(), 0.690983, 1e-6);
    EXPECT_NEAR(o.getSideRadius(), 3.618034, 1e-6);
    EXPECT_TRUE(nearInOvalCircle(o.startEndCentre(), Location2(0.690983, 0)));
    EXPECT_TRUE(nearInOvalCircle(o.leftSideCentre(), Location2(2, -2.618034)));
    EXPECT_TRUE(nearInOvalCircle(o.rightSideCentre(), Location2(2, 2.618034)));
    EXPECT_EQ(o.getRadius(int16_t(0)), o.getEndRadius());
    EXPECT_EQ(o.getRadius(int16_t(1)), o.getSideRadius());
    EXPECT_EQ(o.getRadius(int16_t(7)), o.getEndRadius());

    // The outline touches the four side midpoints, with no kink at K.
    std::unique_ptr<polyLineS2> outline(o.toPolyLine());
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->isClosed());
    ASSERT_EQ(outline->numEdges(), 4);
    for (const Location2& touch : {Location2(0, 0), Location2(4, 0), Location2(2, 1), Location2(2, -1)}) {
        bool onSome = false;
        for (const Line* edge : outline->getEdges()) {
            const auto* arc = static_cast<const cirArc*>(edge);
            // Both tests are needed: a point may lie on an arc's full circle and still be outside
            // the part that the arc sweeps.
            onSome = onSome || (std::fabs(arc->getCenter().distanceTo(touch) - arc->getRadius()) < 1e-9 &&
                                arc->contains(touch));
        }
        EXPECT_TRUE(onSome) << touch.x << ", " << touch.y;
    }
    // The tangent at K is parallel to the line from (2, 1) to (0, 0).
    const Vector2 radial(o.startEndCentre(), o.getJunctionPoint());
    // The radius to K is (-0.309017, 0.618034), and its product with (2, 1) is zero, so the
    // tangent there runs along (2, 1).
    EXPECT_NEAR(radial.dx * 2.0 + radial.dy * 1.0, 0.0, 1e-9);

    // In a square box the construction falls back to a circle: both radii become half the side.
    oval square = shapeOf<oval>(Location2(0, 0), Location2(4, 0), 4.0);
    ASSERT_TRUE(square.computeArcs());
    EXPECT_NEAR(square.getEndRadius(), 2.0, 1e-9);
    EXPECT_NEAR(square.getSideRadius(), 2.0, 1e-9);

    oval flat = shapeOf<oval>(Location2(0, 0), Location2(4, 0), 0.0);
    // A box without width has no arcs. The call reports it and leaves both radii zero, so callers
    // must look at the result before using them.
    EXPECT_FALSE(flat.computeArcs());
    EXPECT_EQ(flat.getEndRadius(), 0.0);
    EXPECT_EQ(flat.getSideRadius(), 0.0);
}

TEST(Oval, OffsetsGrowEverythingOrAreRefusedWhole)
{
    oval o = shapeOf<oval>(Location2(0, 0), Location2(4, 0), 2.0);
    o.computeArcs();
    // Copied after the arcs are computed, so that the refused offset below is compared against a
    // complete oval.
    const oval before = o;
    // 0.690983 - 0.7 is negative. The refusal must leave the radii, box and junction all as they
    // were, or the outline would no longer fit its box.
    o.offsetOutline(-0.7); // the end radius would fall below 0.001
    EXPECT_EQ(o.getEndRadius(), before.getEndRadius());
    EXPECT_EQ(o.getLength(), before.getLength());
    EXPECT_EQ(o.getWidth(), before.getWidth());
    EXPECT_TRUE(o.getJunctionPoint() == before.getJunctionPoint());
    o.offsetOutline(0.5);
    EXPECT_NEAR(o.getEndRadius(), before.getEndRadius() + 0.5, 1e-12);
    EXPECT_NEAR(o.getSideRadius(), before.getSideRadius() + 0.5, 1e-12);
    // The offset applies at both ends of the axis: 4 + 2 * 0.5 = 5.
    EXPECT_NEAR(o.getLength(), 5.0, 1e-12);
    // The junction has to move outwards with the arcs; left in place it would be 0.5 short of the
    // new end arc.
    EXPECT_NEAR(o.getJunctionPoint().distanceTo(o.startEndCentre()), o.getEndRadius(), 1e-9);
}

TEST(Oval, MovesAndMirrorsCarryTheJunction)
{
    oval o = shapeOf<oval>(Location2(0, 0), Location2(4, 0), 2.0);
    o.computeArcs();
    // The vector is a direction and a length, so this is a move of 3 along x, and K goes from
    // 0.381966 to 3.381966.
    o.moveBy(Vector2(1.0, 0.0, 3.0));
    EXPECT_TRUE(nearInOvalCircle(o.getJunctionPoint(), Location2(3.381966, 0.618034)));
    oval mirrored = o;
    // A reflection swaps the left and right of a directed axis, so the stored junction has to be
    // kept matched to the start end and the left side. The radii do not change.
    mirrored.mirror(pvector(Location2(0, 5), Location2(10, 5)));
    EXPECT_EQ(mirrored.getEndRadius(), o.getEndRadius());
    EXPECT_EQ(mirrored.getSideRadius(), o.getSideRadius());
    // Still the junction of the start end arc and the left side arc.
    EXPECT_NEAR(mirrored.getJunctionPoint().distanceTo(mirrored.startEndCentre()), mirrored.getEndRadius(), 1e-9);
    EXPECT_NEAR(mirrored.getJunctionPoint().distanceTo(mirrored.leftSideCentre()), mirrored.getSideRadius(), 1e-9);
}

TEST(Oval, HitDistancesAndSnaps)
{
    oval o = shapeOf<oval>(Location2(0, 0), Location2(4, 0), 2.0);
    o.computeArcs();
    const FindInfoResult middle = measureHit(o, Location2(2, 0), 0.1);
    // Positive inside, as for the circle: the side arc's centre is 2.618034 away, and 3.618034 -
    // 2.618034 = 1. Both side arcs are equally near here, and the tie gives index 0.
    EXPECT_NEAR(middle.mDistance, 1.0, 1e-9);
    EXPECT_EQ(middle.mIndex, 0);
    const FindInfoResult end = measureHit(o, Location2(0.1, 0), 0.1);
    // The expected value comes down to 0.1, the depth inside the end arc at the axis start.
    EXPECT_NEAR(end.mDistance, o.getEndRadius() - (o.getEndRadius() - 0.1), 1e-9);
    EXPECT_EQ(end.mIndex, 2);
    // The index tells which arc was hit: 0 and 1 are the left and right sides, 2 and 3 the start
    // and far ends.
    EXPECT_EQ(measureHit(o, Location2(3.9, 0), 0.1).mIndex, 3);
    EXPECT_EQ(measureHit(o, Location2(2, -0.5), 0.1).mIndex, 1);

    SnapExtensionList extensions;
    Location2 found;
    // The two probes for kind 17 land on different arcs, a side arc first and then an end arc, so
    // the nearest point has to be sought over all of them.
    ASSERT_TRUE(o.getSnapGeometry(17, Location2(2, 1.2), 0.5, extensions, found));
    EXPECT_TRUE(nearInOvalCircle(found, Location2(2, 1)));
    ASSERT_TRUE(o.getSnapGeometry(17, Location2(-0.2, 0), 0.5, extensions, found));
    EXPECT_TRUE(nearInOvalCircle(found, Location2(0, 0)));
    ASSERT_TRUE(o.getSnapGeometry(3, Location2(4.1, 0), 0.5, extensions, found));
    EXPECT_TRUE(nearInOvalCircle(found, Location2(4, 0)));
    ASSERT_TRUE(o.getSnapGeometry(2, Location2(2.1, 0), 0.5, extensions, found));
    EXPECT_TRUE(nearInOvalCircle(found, Location2(2, 0)));
    const std::array<Location2, 2> tangents = o.getTangentPoints(Vector2(1.0, 0.0, 1.0));
    // Unlike the ellipse's check, this one fixes the order: the left side's point comes first.
    EXPECT_TRUE(nearInOvalCircle(tangents[0], Location2(2, 1)));
    EXPECT_TRUE(nearInOvalCircle(tangents[1], Location2(2, -1)));
}

TEST(Oval, TheRecordIsTheBoxRecordThenTwoRadiiAndTheJunction)
{
    oval o = shapeOf<oval>(Location2(0, 0), Location2(4, 0), 2.0);
    o.computeArcs();
    circle sameBox = shapeOf<circle>(Location2(0, 0), Location2(4, 0), 2.0);
    const std::vector<uint8_t> bytes = recordOf(o);
    const std::vector<uint8_t> box = recordOf(sameBox);
    // The 32 extra bytes are four doubles: two radii and the junction's x and y. The assertion
    // also makes sure that the comparison below does not run past the end of the oval's bytes.
    ASSERT_EQ(bytes.size(), box.size() + 32);
    EXPECT_TRUE(std::equal(box.begin(), box.end(), bytes.begin()));
    memoryBufferIOStream in(bytes);
    oval back;
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    // The values are compared exactly, since they are stored in the record and need no computing
    // again after a read.
    EXPECT_EQ(back.getEndRadius(), o.getEndRadius());
    EXPECT_EQ(back.getSideRadius(), o.getSideRadius());
    EXPECT_TRUE(back.getJunctionPoint() == o.getJunctionPoint());
    expectTruncationsRefused<oval>(bytes);

    // A radius that makes no oval is refused with a stream error.
    for (const double bad : {-1.0, std::nan("")}) {
        std::vector<uint8_t> damaged = bytes;
        // Overwrites the first radius, which starts right after the box record. The length stays
        // right, so the read fails on the value and not on a missing byte.
        std::memcpy(damaged.data() + box.size(), &bad, sizeof bad);
        memoryBufferIOStream damagedIn(damaged);
        oval refused;
        try {
            refused.read(damagedIn);
            ADD_FAILURE() << "read " << bad;
        } catch (const baseIOStream::exception& error) {
            EXPECT_EQ(error.getCode(), baseIOStream::kBadData);
            // The message has to name the shape, so that whoever meets the error can tell which
            // kind of record was bad.
            EXPECT_NE(std::string(error.what()).find("oval"), std::string::npos) << error.what();
        }
    }
}

TEST(BoxShapes, TypeNumbersAndNames)
{
    circle c;
    oval o;
    EllipseC e;
    EXPECT_EQ(c.which(), 35);
    EXPECT_EQ(o.which(), 34);
    EXPECT_EQ(e.which(), 289);
    EXPECT_EQ(c.getTypeNameStringId(), 6035);
    EXPECT_EQ(o.getTypeNameStringId(), 6034);
    // The circle and the oval have 6000 plus their type number, but the ellipse does not: 289 goes
    // with 6283. The name id therefore cannot be worked out from the type.
    EXPECT_EQ(e.getTypeNameStringId(), 6283);
    EXPECT_TRUE(c.isBox());
    EXPECT_TRUE(o.isBox());
    // The ellipse derives from BoxInterface and still answers false, so isBox is not a test for
    // the base class.
    EXPECT_FALSE(e.isBox());
    EXPECT_TRUE(c.isMetaFile());
    EXPECT_FALSE(o.isMetaFile());
    EXPECT_FALSE(e.isMetaFile());
    for (BoxInterface* shape : {static_cast<BoxInterface*>(&c), static_cast<BoxInterface*>(&o),
                                static_cast<BoxInterface*>(&e)}) {
        EXPECT_FALSE(shape->hasCorners());
        // Cloned through the base class, the copy must keep the real type; the caller owns it.
        std::unique_ptr<lobject> copy(shape->clone());
        EXPECT_EQ(copy->which(), shape->which());
    }
}

// --- Pixels ----------------------------------------------------------------------------------------------

namespace {

using namespace draw_test;

using cad_test::paintedNear;

void drawInBlack(Scene& scene, lobject& shape)
{
    // The selector must be a named object that lives until the shape is drawn; a temporary would
    // be gone before the next statement.
    drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
    shape.drawObject(scene.context);
}

} // namespace

TEST(BoxShapePixels, ACircleIsItsRingAndWithCentreMarksACross)
{
    Scene scene;
    circle c = shapeOf<circle>(Location2(70, 60), Location2(130, 60), 60.0);
    drawInBlack(scene, c);
    // The circle has its centre at (100, 60) and radius 30; these are its four quadrant points.
    for (const auto& [x, y] : {std::pair{130, 60}, std::pair{70, 60}, std::pair{100, 30}, std::pair{100, 90}}) {
        EXPECT_TRUE(paintedNear(scene.target, x, y)) << x << ", " << y;
    }
    // Every painted pixel must be within 2 of the ring, which also shows that nothing is filled
    // and no cross is drawn without the flag.
    for (const auto& [x, y] : scene.target.painted()) {
        EXPECT_NEAR(std::hypot(x - 100.0, y - 60.0), 30.0, 2.0) << x << ", " << y;
    }
    // A fresh scene, so the ring from the first drawing cannot be mistaken for part of this one.
    Scene marked;
    picture centred;
    centred.setFlags(picture::kCentreMarks);
    c.setOwner(&centred, false);
    drawInBlack(marked, c);
    // The circle outlives the picture declared after it, so it is detached before the picture
    // goes.
    c.setOwner(nullptr, false);
    EXPECT_NE(marked.target.at(100, 60), kWhite) << "the centre mark";
}

TEST(BoxShapePixels, AnEllipseAndAnOvalTouchTheirBoxSidesAtTheMiddles)
{
    Scene ellipseScene;
    EllipseC e = shapeOf<EllipseC>(Location2(40, 60), Location2(160, 60), 60.0);
    drawInBlack(ellipseScene, e);
    Scene ovalScene;
    oval o = shapeOf<oval>(Location2(40, 60), Location2(160, 60), 60.0);
    o.computeArcs();
    drawInBlack(ovalScene, o);
    for (const Scene* scene : {&ellipseScene, &ovalScene}) {
        for (const auto& [x, y] : {std::pair{40, 60}, std::pair{160, 60}, std::pair{100, 30}, std::pair{100, 90}}) {
            EXPECT_TRUE(paintedNear(scene->target, x, y)) << x << ", " << y;
        }
        // The box spans 40 to 160 and 30 to 90; one pixel beyond each side is allowed for the
        // width of the line.
        for (const auto& [x, y] : scene->target.painted()) {
            EXPECT_GE(x, 39);
            EXPECT_LE(x, 161);
            EXPECT_GE(y, 29);
            EXPECT_LE(y, 91);
        }
        EXPECT_EQ(scene->target.at(100, 60), kWhite) << "open inside";
    }
    // Every ellipse pixel lies on the ellipse.
    for (const auto& [x, y] : ellipseScene.target.painted()) {
        // Dividing by the semi-axes 60 and 30 maps the ellipse to the unit circle. The allowance
        // of 0.05 is 3 pixels at the ends of the long axis and 1.5 at the short one.
        const double u = (x - 100.0) / 60.0;
        const double v = (y - 60.0) / 30.0;
        EXPECT_NEAR(std::sqrt(u * u + v * v), 1.0, 0.05) << x << ", " << y;
    }
}

// --- Records of earlier builds ---------------------------------------------------------------------------

namespace {

// A memory stream that passes for a file, so that a shape reads it as it would a record in a plan
// file.
class FileBytes : public memoryBufferIOStream {
public:
    using memoryBufferIOStream::memoryBufferIOStream;
    bool isFileStream() const override { return true; }
};

// Reads a shape from a file record that holds nothing: the record ends where
// the shape's data would begin.
template <class Shape>
void expectEmptyRecordKeepsDefaults()
{
    // Eight bytes do follow the end of the record, so a shape that ignored the end would read them
    // without an error and be caught by the position check.
    FileBytes stream(std::vector<uint8_t>(8, 0));
    // The record ends at position 0, where the stream already stands. An empty plain memory stream
    // without this record end is refused as a read past the end in expectTruncationsRefused.
    stream.pushRecordEnd(0);
    Shape back;
    // Taken before the read from the very same object, so the test needs no list of default
    // values.
    const std::vector<uint8_t> before = recordOf(back);
    back.read(stream);
    stream.popRecordEnd();
    EXPECT_EQ(stream.tell(), 0u) << "nothing past the record is read";
    EXPECT_EQ(recordOf(back), before) << "the shape keeps its defaults";
}

} // namespace

TEST(BoxShapes, RecordsWithoutDataFromEarlierBuildsKeepTheDefaults)
{
    // Earlier builds stored these shapes without their data; plan files hold
    // them among the default objects.
    expectEmptyRecordKeepsDefaults<circle>();
    expectEmptyRecordKeepsDefaults<EllipseC>();
    // The oval's record goes on past the box with its radii and junction, so those reads have to
    // be left out as well.
    expectEmptyRecordKeepsDefaults<oval>();
}
