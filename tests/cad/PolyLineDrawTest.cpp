// How polylines draw: the order and form of the outline's lines, the fill
// pieces and their cache, recorded; and outlines, fills and holes by pixels
// on an off-screen bitmap.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "draw/DrawFixture.h"
#include "foundation/devTrans.h"
#include "PolyLineTestSupport.h"
#include "RecordingContext.h"

using cad_test::RecordingContext;
using poly_test::chain;
using poly_test::square;

namespace {

constexpr double kPolyLineDrawPi = 3.141592653589793;

// An expected line with its direction: drewLines compares from with from and to with to, so a line
// drawn backwards fails.
struct Segment {
    Location2 from;
    Location2 to;
};

::testing::AssertionResult drewLines(const RecordingContext& context, const std::vector<Segment>& expected)
{
    // The counts are compared first because the loop below indexes context.lines by the length of
    // expected.
    if (context.lines.size() != expected.size()) {
        return ::testing::AssertionFailure() << context.lines.size() << " lines drawn, " << expected.size()
                                             << " expected";
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& line = context.lines[i];
        if (line.from.distanceTo(expected[i].from) > 1e-9 || line.to.distanceTo(expected[i].to) > 1e-9) {
            return ::testing::AssertionFailure()
                   << "line " << i << " runs (" << line.from.x << ", " << line.from.y << ") to (" << line.to.x
                   << ", " << line.to.y << "), expected (" << expected[i].from.x << ", " << expected[i].from.y
                   << ") to (" << expected[i].to.x << ", " << expected[i].to.y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

void setScale(drawingContext& context, double scale)
{
    devTrans mapping;
    mapping.scaleBy(scale, scale);
    context.setTransform(mapping);
}

// Points along x from 0: an edge to each.
std::unique_ptr<polyLine> runAlongX(const std::vector<double>& xs)
{
    auto poly = std::make_unique<polyLine>();
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        // A small rise on every other vertex keeps neighbours from being one line.
        const double y0 = i % 2 == 0 ? 0.0 : 0.1;
        // This end has the height the next edge starts with, so the edges join: {0, 10, 20} gives
        // (0, 0) to (10, 0.1), then (10, 0.1) to (20, 0). A list of n values makes n - 1 edges.
        const double y1 = i % 2 == 0 ? 0.1 : 0.0;
        poly->appendEdge(poly_test::segment(Location2(xs[i], y0), Location2(xs[i + 1], y1)));
    }
    poly->recalculate();
    return poly;
}

// Sums the points over the fill pieces, so finer chords raise the result however the area is split
// into pieces.
size_t fillPointCount(const RecordingContext& context)
{
    size_t count = 0;
    for (const auto& fill : context.fills) {
        count += fill.points.size();
    }
    return count;
}

} // namespace

TEST(PolyLineDraw, AClosedOutlineIsOnePathStartingAndEndingAtTheEndOfItsFirstEdge)
{
    // The square's edges run (0, 0), (0, 10), (10, 10), (10, 0) and back, so its first edge ends
    // at (0, 10), where the closed path is expected to begin.
    auto poly = square(0, 0, 10);
    RecordingContext context;
    poly->drawObject(context);
    // Edges 2, 3 and 4 in turn, then edge 1 from the end of edge 4.
    EXPECT_TRUE(drewLines(context, {{{0, 10}, {10, 10}}, {{10, 10}, {10, 0}}, {{10, 0}, {0, 0}}, {{0, 0}, {0, 10}}}));
    EXPECT_TRUE(context.fills.empty()) << "no fill pattern";

    // An open chain is drawn from the start of its first edge, in edge order: three points give
    // two lines.
    auto open = chain<polyLine>({{0, 0}, {0, 10}, {10, 10}}, false);
    RecordingContext openContext;
    open->drawObject(openContext);
    EXPECT_TRUE(drewLines(openContext, {{{0, 0}, {0, 10}}, {{0, 10}, {10, 10}}}));

    // A first edge that is an arc draws itself in its turn, and no closing
    // line follows the last edge.
    polyLineS half;
    // The half arc runs from (10, 0) over the top to (-10, 0), drawn as a number of chords. The
    // checks below therefore look only at the last line, not at a fixed count.
    half.appendEdge(new cirArc(Location2(0, 0), 10.0, 0.0, kPolyLineDrawPi, false));
    half.appendEdge(poly_test::segment(Location2(-10, 0), Location2(10, 0)));
    half.setClosed(true);
    RecordingContext arcFirst;
    half.drawObject(arcFirst);
    ASSERT_FALSE(arcFirst.lines.empty());
    EXPECT_TRUE(arcFirst.lines.back().from.distanceTo(Location2(-10, 0)) < 1e-9);
    EXPECT_TRUE(arcFirst.lines.back().to.distanceTo(Location2(10, 0)) < 1e-9) << "the diameter ends the path";
    // Counts the lines that run along the whole diameter. One means the closing edge was drawn
    // once, with no second line laid over it to close the path.
    size_t diameters = 0;
    for (const auto& line : arcFirst.lines) {
        diameters += line.from.distanceTo(Location2(-10, 0)) < 1e-9 && line.to.distanceTo(Location2(10, 0)) < 1e-9;
    }
    EXPECT_EQ(diameters, 1u);
}

TEST(PolyLineDraw, HiddenEdgesAreLeftOutUnlessThePolylineShowsThem)
{
    auto poly = square(0, 0, 10);
    // Index 1 is the edge from (0, 10) to (10, 10). With this flag it is left out, and the path
    // picks up at (10, 10) instead of bridging the gap.
    poly->getLine(1).setLineFlags(Line::kCeilingJoists);
    RecordingContext context;
    poly->drawObject(context);
    EXPECT_TRUE(drewLines(context, {{{10, 10}, {10, 0}}, {{10, 0}, {0, 0}}, {{0, 0}, {0, 10}}}));

    // The other flag bits are kept by the OR. The cast is needed because the operands are promoted
    // to int.
    poly->setFlags(uint8_t(poly->getFlags() | CADObject::kGableLine));
    RecordingContext shown;
    poly->drawObject(shown);
    EXPECT_EQ(shown.lines.size(), 4u);
}

TEST(PolyLineDraw, ShortEdgesOfLongPolylinesMergeIntoTheNextLineOnScreenOnly)
{
    // 12 edges, the 4th to 6th half a unit long each: their ends lie under 2
    // device units (Manhattan) from the last drawn point at scale 1.
    const std::vector<double> twelve{0, 10, 20, 30, 30.5, 31, 31.5, 41.5, 51.5, 61.5, 71.5, 81.5, 91.5};
    auto poly = runAlongX(twelve);
    RecordingContext screen;
    poly->drawObject(screen);
    // Traced from the last drawn point (30, 0.1): the next ends (30.5, 0), (31, 0.1) and (31.5, 0)
    // are 0.6, 1.0 and 1.6 away, all under 2. The end (41.5, 0.1) is 11.5 away and is drawn, so 12
    // edges give 9 lines.
    ASSERT_EQ(screen.lines.size(), 9u);
    EXPECT_TRUE(screen.lines[3].from.distanceTo(Location2(30, 0.1)) < 1e-9) << "the merged line starts at the last drawn end";
    EXPECT_TRUE(screen.lines[3].to.distanceTo(Location2(41.5, 0.1)) < 1e-9);

    // An edge with an arrow record is never left out.
    poly->getLine(4).setFlags(uint8_t(poly->getLine(4).getFlags() | CADObject::kHasArrows));
    RecordingContext arrow;
    poly->drawObject(arrow);
    // Edge 4 ends at (31, 0.1) and must now be drawn, taking the short edge 3 with it. Edge 5 is
    // still short and merges into edge 6, so only two of the 12 lines are saved.
    ASSERT_EQ(arrow.lines.size(), 10u);
    EXPECT_TRUE(arrow.lines[3].from.distanceTo(Location2(30, 0.1)) < 1e-9);
    EXPECT_TRUE(arrow.lines[3].to.distanceTo(Location2(31, 0.1)) < 1e-9);
    // The flag comes off again so that the printing count below owes nothing to the arrow.
    poly->getLine(4).setFlags(uint8_t(poly->getLine(4).getFlags() & ~CADObject::kHasArrows));

    RecordingContext printing;
    printing.setPrinting(true);
    poly->drawObject(printing);
    EXPECT_EQ(printing.lines.size(), 12u);

    // The same short edges in a polyline of ten edges: nothing merges, although the distances are
    // those of the twelve-edge case. The merging depends on the edge count as well as on the
    // distance.
    auto ten = runAlongX({0, 10, 20, 30, 30.5, 31, 31.5, 41.5, 51.5, 61.5, 71.5});
    RecordingContext tenContext;
    ten->drawObject(tenContext);
    EXPECT_EQ(tenContext.lines.size(), 10u);

    // Short last edges still end the outline at its true end.
    auto shortEnd = runAlongX({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100.5, 101});
    RecordingContext endContext;
    shortEnd->drawObject(endContext);
    // The ends (100.5, 0.1) and (101, 0) are 0.6 and 1.0 from (100, 0), both short enough to be
    // left out. One line to the final point replaces them, giving ten long lines plus one.
    ASSERT_EQ(endContext.lines.size(), 11u);
    EXPECT_TRUE(endContext.lines.back().from.distanceTo(Location2(100, 0)) < 1e-9);
    EXPECT_TRUE(endContext.lines.back().to.distanceTo(Location2(101, 0)) < 1e-9);
}

TEST(PolyLineDraw, OnlyClosedFilledPolylinesFillAndSingleColourShowsTheOutline)
{
    auto filled = square(0, 0, 10);
    filled->setFillStyleNumber(1);
    RecordingContext context;
    filled->drawObject(context);
    ASSERT_EQ(context.fills.size(), 1u);
    // The square is filled as one piece of four corners; the first corner is not repeated at the
    // end.
    EXPECT_EQ(context.fills[0].points.size(), 4u);
    EXPECT_EQ(context.lines.size(), 4u);

    RecordingContext single;
    // Single colour mode drops the fill but keeps the four outline lines, so the shape still
    // shows.
    single.setSingleColorMode(true);
    filled->drawObject(single);
    EXPECT_TRUE(single.fills.empty());
    EXPECT_EQ(single.lines.size(), 4u);

    auto open = chain<polyLine>({{0, 0}, {0, 10}, {10, 10}}, false);
    open->setFillStyleNumber(1);
    RecordingContext openContext;
    open->drawObject(openContext);
    EXPECT_TRUE(openContext.fills.empty());
}

TEST(PolyLineDraw, ANegativeOutlineIsTurnedByItsFirstFilledDraw)
{
    // These corners run the opposite way round from those of square(), which gives this outline a
    // negative area.
    auto poly = chain<polyLineS>({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    ASSERT_LT(poly->getArea(), 0.0);
    RecordingContext unfilled;
    poly->drawObject(unfilled);
    EXPECT_LT(poly->getArea(), 0.0) << "an unfilled draw changes nothing";
    poly->setFillStyleNumber(1);
    RecordingContext context;
    // Drawing is not read-only here: the filled draw reverses the polyline itself, so edge order
    // and edge directions held from before it no longer apply.
    poly->drawObject(context);
    EXPECT_GT(poly->getArea(), 0.0);
}

TEST(PolyLineDraw, FillPiecesAreRebuiltOnlyWhenZoomedInMoreThanTwofold)
{
    // A circle of two half arcs: the fill's chords follow the zoom.
    polyLineS circle;
    circle.appendEdge(new cirArc(Location2(0, 0), 100.0, 0.0, kPolyLineDrawPi, false));
    circle.appendEdge(new cirArc(Location2(0, 0), 100.0, kPolyLineDrawPi, 2 * kPolyLineDrawPi, false));
    circle.setClosed(true);
    circle.recalculate();
    circle.setFillStyleNumber(1);
    // A new context is made for each call, so what carries over from one draw to the next is the
    // circle's own cache.
    const auto pointsAt = [&](double scale) {
        RecordingContext context;
        setScale(context, scale);
        circle.drawObject(context);
        return fillPointCount(context);
    };
    // The order of the calls matters: this first draw builds the pieces at scale 0.1, and the
    // ratios below, 1.5 and 2.5, are measured from it.
    const size_t coarse = pointsAt(0.1);
    ASSERT_GT(coarse, 4u);
    EXPECT_EQ(pointsAt(0.15), coarse) << "zoomed in 1.5 times";
    EXPECT_EQ(pointsAt(0.05), coarse) << "zoomed out";
    EXPECT_GT(pointsAt(0.25), coarse) << "zoomed in 2.5 times";
    // A change empties the cache: the pieces are built anew at the zoom of
    // the next draw.
    circle.clearCache();
    // Without the clearing, this draw would count as zooming out from 0.25 and keep the finer
    // pieces, as the draw at 0.05 kept those built at 0.1.
    EXPECT_EQ(pointsAt(0.1), coarse);
}

TEST(PolyLineDraw, TheSelectionFillPaintsTheOutlineAndEachHoleAsPolygons)
{
    auto outer = square(0, 0, 10);
    auto hole = square(2, 2, 2);
    // The hole is turned to run against the outline around it.
    hole->reverse();
    ASSERT_TRUE(outer->addContained(hole.release(), true));
    RecordingContext context;
    outer->drawSelectionFill(context, false);
    ASSERT_EQ(context.polygons.size(), 2u) << "the outline, then its hole";
    // The first edge gives both its points, every later edge all but its last.
    EXPECT_EQ(context.polygons[0].size(), 5u);
    EXPECT_EQ(context.polygons[0][0].distanceTo(Location2(0, 0)), 0.0);
    // Traced: edge 1 gives (0, 0) and (0, 10), then edges 2, 3 and 4 give their starts (0, 10),
    // (10, 10) and (10, 0). The point (0, 10) thus stands twice, which makes five points for four
    // corners.
    EXPECT_EQ(context.polygons[0][4].distanceTo(Location2(10, 0)), 0.0);
    EXPECT_EQ(context.polygons[1].size(), 5u);

    // A half disc: the arc at 7.5 degree steps, 25 points, and the diameter.
    polyLineS half;
    half.appendEdge(new cirArc(Location2(0, 0), 10.0, 0.0, kPolyLineDrawPi, false));
    half.appendEdge(poly_test::segment(Location2(-10, 0), Location2(10, 0)));
    half.setClosed(true);
    RecordingContext arcContext;
    half.drawSelectionFill(arcContext, false);
    ASSERT_EQ(arcContext.polygons.size(), 1u);
    // 180 degrees in steps of 7.5 are 24 chords and so 25 points. The diameter adds only its
    // start, (-10, 0), which repeats the arc's end.
    ASSERT_EQ(arcContext.polygons[0].size(), 26u);
    for (size_t i = 0; i < 25; ++i) {
        EXPECT_NEAR(arcContext.polygons[0][i].distanceTo(Location2(0, 0)), 10.0, 1e-9) << i;
    }
}

// --- Pixels -------------------------------------------------------------------------------------

namespace {

using namespace draw_test;

constexpr uint32_t kRed = rgb(255, 0, 0);

void drawInBlackInPolyLineDraw(Scene& scene, polyLine& poly)
{
    // The selector is a named local so that it lives until the drawing below is done.
    drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
    poly.drawObject(scene.context);
}

} // namespace

TEST(PolyLinePixels, AClosedOutlineIsEveryPixelOfItsFourSidesAndNothingElse)
{
    Scene scene;
    auto poly = square(20, 20, 60);
    drawInBlackInPolyLineDraw(scene, *poly);
    std::set<std::pair<int32_t, int32_t>> expected;
    // Both ends are included because the outline paints its corner pixels. The corners are put in
    // twice and the set folds them: 4 * 61 - 4 = 240 pixels.
    for (int32_t i = 20; i <= 80; ++i) {
        expected.emplace(20, i);
        expected.emplace(80, i);
        expected.emplace(i, 20);
        expected.emplace(i, 80);
    }
    // Comparing whole sets catches stray pixels as well as missing ones.
    EXPECT_EQ(scene.target.painted(), expected);
}

TEST(PolyLinePixels, AFilledSquareWithAHoleLeavesTheHoleUnfilled)
{
    Scene scene;
    auto outer = square(20, 20, 80);
    outer->setFillStyleNumber(1);
    outer->setFillColor(byLayerColor(rgbColor(255, 0, 0)));
    auto hole = square(50, 40, 30);
    hole->reverse();
    ASSERT_TRUE(outer->addContained(hole.release(), true));
    drawInBlackInPolyLineDraw(scene, *outer);
    // The outline lies on 20 and 100, so scanning 21 to 99 keeps its black pixels out of the
    // comparison.
    for (int32_t y = 21; y < 100; ++y) {
        for (int32_t x = 21; x < 100; ++x) {
            // Closed ranges on both sides: the hole's own outline is drawn on 50 and 80 across and
            // on 40 and 70 down, and it must come out black, not white.
            const bool inHole = x >= 50 && x <= 80 && y >= 40 && y <= 70;
            const bool onHoleEdge = inHole && (x == 50 || x == 80 || y == 40 || y == 70);
            const uint32_t expected = onHoleEdge ? kBlack : (inHole ? kWhite : kRed);
            ASSERT_EQ(scene.target.at(x, y), expected) << x << ", " << y;
        }
    }
    // The outline stays on top of the fill.
    EXPECT_EQ(scene.target.at(20, 60), kBlack);
    EXPECT_EQ(scene.target.at(60, 100), kBlack);
}

TEST(PolyLinePixels, AFilledLFillsExactlyItsAreaWithNoLineAlongTheSeam)
{
    Scene scene;
    auto poly = chain<polyLineS>({{20, 20}, {20, 100}, {60, 100}, {60, 60}, {140, 60}, {140, 20}}, true);
    poly->setFillStyleNumber(1);
    poly->setFillColor(byLayerColor(rgbColor(255, 0, 0)));
    {
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        // Only the fill is drawn, without the outline, so the pixels on the border show what the
        // fill itself covers.
        poly->drawFill(scene.context);
    }
    const auto inside = [](int32_t x, int32_t y) {
        // Half-open ranges: a pixel on the low side belongs to the area, one on the high side does
        // not. Pieces that meet at a seam then neither overlap nor leave a gap. The L covers 120 *
        // 40 + 40 * 40 = 6400 pixels.
        return (x >= 20 && x < 140 && y >= 20 && y < 60) || (x >= 20 && x < 60 && y >= 20 && y < 100);
    };
    // The scan reaches beyond the L on all sides, so paint spilled outside it fails too.
    for (int32_t y = 0; y < 120; ++y) {
        for (int32_t x = 0; x < 200; ++x) {
            ASSERT_EQ(scene.target.at(x, y), inside(x, y) ? kRed : kWhite) << x << ", " << y;
        }
    }
}

TEST(PolyLinePixels, AFilledOutlineWithTwoHolesFillsExactlyTheRingWithoutSeamGaps)
{
    Scene scene;
    auto outer = chain<polyLineS>({{20, 20}, {20, 100}, {140, 100}, {140, 20}}, true);
    outer->setFillStyleNumber(1);
    outer->setFillColor(byLayerColor(rgbColor(255, 0, 0)));
    // This hole runs the same way round as the outline and the next one the opposite way. Both
    // must stay unfilled, so the fill may not depend on the direction of a hole.
    ASSERT_TRUE(outer->addContained(square(30, 30, 30).release(), true));
    ASSERT_TRUE(outer->addContained(chain<polyLineS>({{80, 40}, {120, 40}, {120, 80}, {80, 80}}, true).release(), true));
    {
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        outer->drawFill(scene.context);
    }
    const auto inside = [](int32_t x, int32_t y) {
        const bool inOuter = x >= 20 && x < 140 && y >= 20 && y < 100;
        const bool inFirst = x >= 30 && x < 60 && y >= 30 && y < 60;
        const bool inSecond = x >= 80 && x < 120 && y >= 40 && y < 80;
        // With the same half-open ranges the ring covers 120 * 80 - 30 * 30 - 40 * 40 = 7100
        // pixels.
        return inOuter && !inFirst && !inSecond;
    };
    for (int32_t y = 0; y < 120; ++y) {
        for (int32_t x = 0; x < 160; ++x) {
            ASSERT_EQ(scene.target.at(x, y), inside(x, y) ? kRed : kWhite) << x << ", " << y;
        }
    }
}
