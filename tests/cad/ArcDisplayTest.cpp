// How an arc shows itself: the curve, centre mark and junction ticks, its
// bounds, quadrant snapping and what it offers dimension lines; and arcs of
// polylines by pixels on an off-screen bitmap.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "dimensions/centreMark.h"
#include "dimensions/dimenLine.h"
#include "draw/DrawFixture.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "PixelNear.h"
#include "RecordingContext.h"

using cad_test::RecordingContext;

namespace {

constexpr double kArcDisplayPi = 3.141592653589793;

// The bound is strict and taken on the straight distance, so a tolerance of 0 would refuse even
// equal points.
bool near(const Location2& a, const Location2& b, double tolerance = 1e-9)
{
    return a.distanceTo(b) < tolerance;
}

// The lines drawn with their midpoint at a point.
size_t linesThrough(const RecordingContext& context, const Location2& p)
{
    // A line that merely ends at or crosses the point is not counted. A tick or a mark stroke
    // reaches equally far to both sides of its point, which is what makes the midpoint identify
    // it.
    size_t count = 0;
    for (const auto& line : context.lines) {
        count += near(pvector(line.from, line.to).getMidPoint(), p) ? 1 : 0;
    }
    return count;
}

// The base runs from left to right at every height, and that direction matters: it fixes which
// side of the dimension line is positive, and so which of the kinds 4 and 5 an arc answers with.
dimenLine horizontalDimension(double y)
{
    dimenLine line(nullptr, nullptr);
    line.setBaseSegment(pvector(Location2(-20, y), Location2(20, y)));
    return line;
}

} // namespace

TEST(ArcDrawing, TheArcGoesToTheContextAsOneArcWithItsTurningSense)
{
    // The ends follow from centre plus radius: angle 0 gives (1 + 5, 2) = (6, 2) and a quarter
    // turn gives (1, 2 + 5) = (1, 7).
    cirArc anticlockwise(Location2(1, 2), 5.0, 0.0, kArcDisplayPi / 2.0, false);
    RecordingContext context;
    anticlockwise.drawObject(context);
    ASSERT_EQ(context.arcs.size(), 1u);
    EXPECT_TRUE(near(context.arcs[0].centre, Location2(1, 2)));
    EXPECT_EQ(context.arcs[0].radius, 5.0);
    EXPECT_TRUE(near(context.arcs[0].from, Location2(6, 2)));
    EXPECT_TRUE(near(context.arcs[0].to, Location2(1, 7)));
    EXPECT_FALSE(context.arcs[0].clockwise);
    EXPECT_TRUE(context.lines.empty()) << "no chord, no mark without a picture";

    cirArc clockwise(Location2(0, 0), 5.0, 0.0, kArcDisplayPi / 2.0, true);
    RecordingContext other;
    clockwise.drawObject(other);
    ASSERT_EQ(other.arcs.size(), 1u);
    EXPECT_TRUE(other.arcs[0].clockwise);
}

TEST(ArcDrawing, CentreMarksAndJunctionTicksFollowThePictureAndTheNeighbours)
{
    // The guard comes before the mark size is read, so that the expected size and the strokes
    // drawn below rest on the same unit setting.
    UnitSystemGuard imperial(false);
    const double m = dimensionMarkSize();
    picture marked;
    marked.setFlags(picture::kCentreMarks);

    // An arc between two straight edges: a tick at both ends.
    polyLine between;
    between.appendEdge(new Line(pvector(Location2(-30, 0), Location2(-10, 0))));
    auto* arc = new cirArc(Location2(0, 0), 10.0, 0.0, kArcDisplayPi, true); // (10, 0) clockwise round to (-10, 0)
    // Reversing makes the start of the arc meet the end of the first line at (-10, 0) and its end
    // meet the second line at (10, 0). Without it the edges would not follow one another.
    arc->reverse();                                                  // now from (-10, 0) to (10, 0)
    between.appendEdge(arc);
    between.appendEdge(new Line(pvector(Location2(10, 0), Location2(30, 0))));
    between.setClosed(false);
    // Whether marks are drawn goes by the flags of the owning picture. The same arc is drawn once
    // more at the end under a picture without the flag, and then gives its curve and no lines.
    arc->setOwner(&marked, false);
    RecordingContext ticked;
    arc->drawObject(ticked);
    EXPECT_EQ(linesThrough(ticked, Location2(0, 0)), 2u) << "the centre mark's two strokes";
    EXPECT_EQ(linesThrough(ticked, Location2(-10, 0)), 1u) << "a tick at the start";
    EXPECT_EQ(linesThrough(ticked, Location2(10, 0)), 1u) << "a tick at the end";
    // At (-10, 0) the radius runs along x, so the tick goes from the inner side, -10 + m, to the
    // outer one, -10 - m, and is 2m long. The count checked above guarantees that this loop finds
    // a tick to look at.
    for (const auto& line : ticked.lines) {
        if (near(pvector(line.from, line.to).getMidPoint(), Location2(-10, 0))) {
            // Along the radius, the mark size to each side of the end.
            EXPECT_TRUE(near(line.from, Location2(-10 + m, 0)));
            EXPECT_TRUE(near(line.to, Location2(-10 - m, 0)));
        }
    }

    // Two consecutive arcs: their junction is ticked once, by the first.
    polyLine arcs;
    // The first arc goes over the top from (10, 0) to (-10, 0), the second on below from (-10, 0)
    // to (-30, 0). They share only (-10, 0), and with the polyline left open the two outer ends
    // touch nothing.
    auto* first = new cirArc(Location2(0, 0), 10.0, 0.0, kArcDisplayPi, false);
    auto* second = new cirArc(Location2(-20, 0), 10.0, 0.0, kArcDisplayPi, true);
    arcs.appendEdge(first);
    arcs.appendEdge(second);
    arcs.setClosed(false);
    first->setOwner(&marked, false);
    second->setOwner(&marked, false);
    RecordingContext byFirst;
    first->drawObject(byFirst);
    RecordingContext bySecond;
    second->drawObject(bySecond);
    EXPECT_EQ(linesThrough(byFirst, Location2(-10, 0)), 1u) << "the lower edge index ticks the junction";
    EXPECT_EQ(linesThrough(bySecond, Location2(-10, 0)), 0u);
    EXPECT_EQ(linesThrough(byFirst, Location2(10, 0)), 0u) << "an open end has no neighbour";
    EXPECT_EQ(linesThrough(bySecond, Location2(-30, 0)), 0u);

    // Without the flag neither mark nor ticks.
    picture plain;
    arc->setOwner(&plain, false);
    RecordingContext unmarked;
    arc->drawObject(unmarked);
    EXPECT_TRUE(unmarked.lines.empty());
    EXPECT_EQ(unmarked.arcs.size(), 1u);
    // The plain picture is declared after the polylines and is therefore destroyed before them.
    // Clearing the owners first keeps an arc from pointing at a picture that is already gone.
    for (Line* edge : {static_cast<Line*>(arc), static_cast<Line*>(first), static_cast<Line*>(second)}) {
        edge->setOwner(nullptr, false);
    }
}

TEST(ArcBounds, TheBoxHoldsTheCurveAndWithCentreMarksTheMark)
{
    UnitSystemGuard imperial(false);
    cirArc quarter(Location2(0, 0), 10.0, 0.0, kArcDisplayPi / 2.0, false);
    // Flags of 0 give the flat box, whose z stays at 0. The box made with kAllAxes further down
    // behaves differently: it leaves the centre mark out.
    BoundingBox flat(0);
    quarter.addToBounds(nullptr, flat);
    EXPECT_NEAR(flat.minX, 0.0, 1e-12);
    EXPECT_NEAR(flat.maxX, 10.0, 1e-12);
    EXPECT_NEAR(flat.minY, 0.0, 1e-12);
    EXPECT_NEAR(flat.maxY, 10.0, 1e-12);
    EXPECT_EQ(flat.minZ, 0.0);

    // A sweep across the axes takes the axis points it passes.
    cirArc wide(Location2(0, 0), 10.0, kArcDisplayPi / 4.0, 7.0 * kArcDisplayPi / 4.0, false);
    BoundingBox around(0);
    wide.addToBounds(nullptr, around);
    EXPECT_NEAR(around.minX, -10.0, 1e-12);
    EXPECT_NEAR(around.maxY, 10.0, 1e-12);
    EXPECT_NEAR(around.minY, -10.0, 1e-12);
    EXPECT_NEAR(around.maxX, 10.0 * std::cos(kArcDisplayPi / 4.0), 1e-12);

    picture marked;
    marked.setFlags(picture::kCentreMarks);
    quarter.setOwner(&marked, false);
    BoundingBox withMark(0);
    quarter.addToBounds(nullptr, withMark);
    // The centre is the lower left corner of the curve's own box, so the mark shows on the two low
    // sides, which move from 0 out to minus the mark size.
    EXPECT_NEAR(withMark.minX, -dimensionMarkSize(), 1e-12);
    EXPECT_NEAR(withMark.minY, -dimensionMarkSize(), 1e-12);
    // A 3D box takes the curve alone.
    BoundingBox solid(BoundingBox::kAllAxes);
    quarter.addToBounds(nullptr, solid);
    EXPECT_NEAR(solid.minX, 0.0, 1e-12);
    // The picture was declared after the arc and dies first, so the arc must let go of it here.
    quarter.setOwner(nullptr, false);
}

TEST(ArcBounds, ExtendArcTakesTheAxisPointsWithinTheSweepOnly)
{
    struct Case {
        double from, to;
        double minX, maxX, minY, maxY;
    };
    // The arcs lie on the unit circle, each running up from its first angle to its second. From 45
    // to 135 degrees only the top point is passed: maxY is 1, and the other three sides come from
    // the ends at plus or minus the root of 0.5.
    const Case cases[] = {
        {0.0, kArcDisplayPi / 2.0, 0.0, 1.0, 0.0, 1.0},
        {-kArcDisplayPi / 2.0, kArcDisplayPi / 2.0, 0.0, 1.0, -1.0, 1.0},
        {kArcDisplayPi / 2.0, 3.0 * kArcDisplayPi / 2.0, -1.0, 0.0, -1.0, 1.0},
        {kArcDisplayPi / 4.0, 3.0 * kArcDisplayPi / 4.0, -std::sqrt(0.5), std::sqrt(0.5), std::sqrt(0.5), 1.0},
        {0.0, 2.0 * kArcDisplayPi, -1.0, 1.0, -1.0, 1.0},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh box, since extending only widens and an earlier arc would hide a
        // wrong side.
        BoundingBox box(0);
        box.extendArc(c.from, c.to, Location2(0, 0), 1.0);
        EXPECT_NEAR(box.minX, c.minX, 1e-12) << c.from << " " << c.to;
        EXPECT_NEAR(box.maxX, c.maxX, 1e-12) << c.from << " " << c.to;
        EXPECT_NEAR(box.minY, c.minY, 1e-12) << c.from << " " << c.to;
        EXPECT_NEAR(box.maxY, c.maxY, 1e-12) << c.from << " " << c.to;
    }
}

TEST(ArcSnapping, QuadrantPointsAreThoseOnTheArcTopFirst)
{
    // Only the top point (0, 10) and the right point (10, 0) lie on this arc. Both are about 7.07
    // from (5, 5), well inside the reach of 20, so distance cannot decide between them and the
    // order does.
    cirArc quarter(Location2(0, 0), 10.0, 0.0, kArcDisplayPi / 2.0, false);
    SnapExtensionList extensions;
    Location2 found;
    // Near both offered points, the top one wins.
    ASSERT_TRUE(quarter.getSnapGeometry(3, Location2(5, 5), 20.0, extensions, found));
    EXPECT_TRUE(near(found, Location2(0, 10)));
    // With a reach of 2 only the right point qualifies, at distance 1, so the top point's
    // precedence holds only among points within reach.
    ASSERT_TRUE(quarter.getSnapGeometry(3, Location2(10, 1), 2.0, extensions, found));
    EXPECT_TRUE(near(found, Location2(10, 0)));
    // The bottom and the left point are not on the arc.
    EXPECT_FALSE(quarter.getSnapGeometry(3, Location2(0, -10), 2.0, extensions, found));
    // The cursor sits exactly on the missing quadrant point, so a refusal can only come from the
    // sweep and not from the distance.
    EXPECT_FALSE(quarter.getSnapGeometry(3, Location2(-10, 0), 2.0, extensions, found));
}

TEST(ArcDimensions, DiametricKindsFollowThePointThatLiesOnTheArc)
{
    const dimenLine line = horizontalDimension(20);
    // The right half: (10, 0) lies on it, (-10, 0) is off it by far more
    // than 5% of the radius.
    cirArc right(Location2(0, 0), 10.0, -kArcDisplayPi / 2.0, kArcDisplayPi / 2.0, false);
    // The kind is passed in and rewritten in place. Here 4 becomes 5, and a second call with 5
    // changes nothing, so adjusting twice is the same as adjusting once.
    int16_t kind = 4;
    right.adjustDimensionKind(line, kind);
    EXPECT_EQ(kind, 5);
    kind = 5;
    right.adjustDimensionKind(line, kind);
    EXPECT_EQ(kind, 5);
    // The left half the other way.
    cirArc left(Location2(0, 0), 10.0, kArcDisplayPi / 2.0, 3.0 * kArcDisplayPi / 2.0, false);
    kind = 5;
    left.adjustDimensionKind(line, kind);
    EXPECT_EQ(kind, 4);
    // A whole circle keeps what it was given, and other kinds are left.
    cirArc whole(Location2(0, 0), 10.0, 0.0, 2.0 * kArcDisplayPi, false);
    // On a whole circle both points lie on the curve, which leaves no reason to switch from 4 to 5
    // or back.
    for (const int16_t given : {int16_t(4), int16_t(5), int16_t(104)}) {
        kind = given;
        whole.adjustDimensionKind(line, kind);
        EXPECT_EQ(kind, given);
    }
}

TEST(ArcDimensions, AttachKindsMarksAndPoints)
{
    const dimenLine line = horizontalDimension(20);
    // The perpendicular of a line along +x points to +y.
    cirArc top(Location2(0, 0), 10.0, 0.0, kArcDisplayPi, false);
    EXPECT_EQ(top.getDimensionAttachKind(line, Location2(0, 10)), 5);
    cirArc bottom(Location2(0, 0), 10.0, kArcDisplayPi, 2.0 * kArcDisplayPi, false);
    EXPECT_EQ(bottom.getDimensionAttachKind(line, Location2(0, -10)), 4);
    // The point for kind 4 is (0, -10) although the upper half does not reach it: the points are
    // taken from the full circle, not from the sweep.
    EXPECT_TRUE(near(top.getDimensionPoint(line, 4), Location2(0, -10)));
    EXPECT_TRUE(near(top.getDimensionPoint(line, 5), Location2(0, 10)));

    std::vector<dimenMark> marks;
    top.getDimensionMarks(line, marks);
    std::vector<int16_t> kinds;
    for (const dimenMark& mark : marks) {
        kinds.push_back(mark.kind);
    }
    // Comparing whole vectors checks the order of the marks as well as their kinds.
    EXPECT_EQ(kinds, (std::vector<int16_t>{4, 5, 104, 105}));
    picture marked;
    marked.setFlags(picture::kCentreMarks);
    top.setOwner(&marked, false);
    marks.clear();
    top.getDimensionMarks(line, marks);
    // The centre mark adds one entry of kind 0, placed before the four others, and its point is
    // the centre itself.
    ASSERT_EQ(marks.size(), 5u);
    EXPECT_EQ(marks[0].kind, 0);
    EXPECT_TRUE(near(top.getDimensionPoint(line, 0), Location2(0, 0)));
    top.setOwner(nullptr, false);

    // The diametric kinds measure the centre's side distance less a quarter
    // radius, 1 near the line.
    const dimenLine through = horizontalDimension(1);
    // The side distance is 1 here, and 1 less 2.5 would be negative, so the result is 1 instead.
    // At a height of 20 the plain difference, 17.5, applies.
    EXPECT_EQ(top.distanceToDimensionPoint(through, 4), 1.0);
    EXPECT_NEAR(top.distanceToDimensionPoint(line, 4), 20.0 - 2.5, 1e-12);
}

// --- Pixels ---------------------------------------------------------------------------------------

namespace {

using namespace draw_test;

using cad_test::paintedNear;

} // namespace

TEST(ArcPixels, AnArcEdgeOfAPolylineDrawsAsItsCurveNotItsChord)
{
    Scene scene;
    polyLine poly;
    poly.appendEdge(new Line(pvector(Location2(20, 100), Location2(60, 100))));
    // From (60, 100) through (100, 60) to (140, 100).
    poly.appendEdge(new cirArc(Location2(100, 100), 40.0, kArcDisplayPi, 2.0 * kArcDisplayPi, false));
    poly.appendEdge(new Line(pvector(Location2(140, 100), Location2(180, 100))));
    poly.setClosed(false);
    poly.recalculate();
    {
        // The selector lives in a block of its own, so it is destroyed as soon as the drawing is
        // done and before any pixel is examined.
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        poly.drawObject(scene.context);
    }
    EXPECT_TRUE(paintedNear(scene.target, 100, 60)) << "the top of the curve";
    // The offset is 28.28 rounded to 28, which puts the two samples at (72, 72) and (128, 72),
    // halfway along each side of the curve.
    const int32_t d = int32_t(std::lround(40.0 * std::sqrt(0.5)));
    EXPECT_TRUE(paintedNear(scene.target, 100 - d, 100 - d));
    EXPECT_TRUE(paintedNear(scene.target, 100 + d, 100 - d));
    // The range stays ten pixels clear of 60 and 140, where the curve and the straight edges do
    // touch row 100.
    for (int32_t x = 70; x <= 130; ++x) {
        EXPECT_EQ(scene.target.at(x, 100), kWhite) << "no chord at " << x;
    }
    for (const auto& [x, y] : scene.target.painted()) {
        EXPECT_LE(y, 101) << "nothing below the chord line: " << x << ", " << y;
        const double r = std::hypot(x - 100.0, y - 100.0);
        // The straight edges end at 60 and 140. Leaving out the columns next to them means that
        // only pixels of the curve are held to the radius of 40.
        if (x > 62 && x < 138) {
            EXPECT_NEAR(r, 40.0, 1.5) << x << ", " << y;
        }
    }
    EXPECT_TRUE(paintedNear(scene.target, 30, 100)) << "the straight edges still draw";
    EXPECT_TRUE(paintedNear(scene.target, 170, 100));
}
