// Dashed, dotted and text line styles on a window context, by pixels (96
// dots per inch, thin lines).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DrawFixture.h"
#include "common/PixelRuns.h"
#include "common/Watchdog.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "draw/LineStyleNotation.h"
#include "draw/lineStyle.h"
#include "draw/lineStyleList.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"

using namespace draw_test;

namespace {

constexpr uint16_t kSolid = 0;
constexpr uint16_t kDash = 1;
constexpr uint16_t kCenterline = 2;

using Pixels = std::set<std::pair<int32_t, int32_t>>;

// A scene whose view shows a document with the built-in line styles, and
// the styles added to it.
struct StyledScene : Scene {
    StyledScene(int32_t width = 240, int32_t height = 140) : Scene(width, height)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        view.setDocument(&document);
        context.setTransform(devTrans());
    }
    uint16_t add(const char* header, const char* pattern)
    {
        return document.getGenInfo()->getLineStyles().addLineStyle(makeLineStyle(header, pattern));
    }
    void line(uint16_t style, const Location2& a, const Location2& b)
    {
        drawingContext::layerSelector layer(context, 0, 1, style, rgbColor(0, 0, 0));
        context.drawLine(a, b);
    }
    void segment(uint16_t style, const Location2& a, const Location2& b, bool noEndCap, bool noStartCap)
    {
        drawingContext::layerSelector layer(context, 0, 1, style, rgbColor(0, 0, 0));
        context.drawStyledSegment(a, b, noEndCap, noStartCap, false);
    }
    void arc(uint16_t style, const Location2& centre, double radius, double fromDegrees, double toDegrees,
             bool clockwise = false)
    {
        const auto at = [&](double degrees) {
            const double a = degrees * M_PI / 180.0;
            return Location2(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
        };
        drawingContext::layerSelector layer(context, 0, 1, style, rgbColor(0, 0, 0));
        context.drawArc(centre, radius, at(fromDegrees), at(toDegrees), clockwise);
    }
    Document document;
};

// The painted runs of a row: start and length.
std::vector<std::pair<int32_t, int32_t>> runsOfRow(const Target& target, int32_t y)
{
    return testing_support::paintedRuns(*target.bitmap, y);
}

Pixels shifted(const Pixels& pixels, int32_t dx, int32_t dy)
{
    Pixels out;
    for (const auto& [x, y] : pixels) {
        out.emplace(x + dx, y + dy);
    }
    return out;
}

// The pixels inside a box.
Pixels within(const Pixels& pixels, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    Pixels out;
    for (const auto& p : pixels) {
        if (p.first >= left && p.first < right && p.second >= top && p.second < bottom) {
            out.insert(p);
        }
    }
    return out;
}

} // namespace

TEST(StyledLines, DashRunsAlternateAndDoNotDependOnTheDirection)
{
    StyledScene forward;
    forward.line(kDash, {3, 40}, {230, 40});
    const auto runs = runsOfRow(forward.target, 40);
    ASSERT_GT(runs.size(), 8u);
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
        EXPECT_NEAR(runs[i].second, 14.4, 1.0) << "dash " << i;
        const int32_t gap = runs[i].first - (runs[i - 1].first + runs[i - 1].second);
        EXPECT_NEAR(gap, 7.2, 1.0) << "gap before dash " << i;
    }
    EXPECT_EQ(forward.target.painted().size(), within(forward.target.painted(), 0, 40, 240, 41).size())
        << "nothing off the line's row";

    // The same line given right to left shows the same dashes.
    StyledScene backward;
    backward.line(kDash, {230, 40}, {3, 40});
    EXPECT_EQ(backward.target.painted(), forward.target.painted());
    // A vertical line both ways.
    StyledScene down;
    down.line(kCenterline, {50, 2}, {50, 135});
    StyledScene up;
    up.line(kCenterline, {50, 135}, {50, 2});
    EXPECT_EQ(down.target.painted(), up.target.painted());
    EXPECT_LT(down.target.painted().size(), 133u) << "the centre line has gaps";

    // The solid style and a one-dash style draw plain lines.
    StyledScene solid;
    solid.line(kSolid, {3, 40}, {230, 40});
    EXPECT_EQ(runsOfRow(solid.target, 40).size(), 1u);
    StyledScene oneDash;
    oneDash.line(oneDash.add("*ONE,One", "A,0.5"), {3, 40}, {230, 40});
    EXPECT_EQ(oneDash.target.painted(), solid.target.painted());
}

TEST(StyledLines, CollinearPiecesContinueOnePatternFixedToThePlan)
{
    StyledScene whole;
    whole.segment(kCenterline, {2, 30}, {231, 30}, false, false);
    StyledScene pieces;
    pieces.segment(kCenterline, {2, 30}, {101, 30}, true, false);
    pieces.segment(kCenterline, {101, 30}, {231, 30}, false, true);
    EXPECT_EQ(pieces.target.painted(), whole.target.painted());

    // The view scrolled by (9, 5) pixels shows the same pattern moved with it.
    StyledScene scrolled;
    devTrans moved;
    moved.translate(9, 5);
    scrolled.context.setTransform(moved);
    scrolled.line(kDash, {-60, 30}, {300, 30});
    scrolled.arc(kDash, {110, 80}, 40, 0, 180);
    StyledScene still;
    still.line(kDash, {-60, 30}, {300, 30});
    still.arc(kDash, {110, 80}, 40, 0, 180);
    EXPECT_EQ(within(scrolled.target.painted(), 12, 0, 230, 140),
              within(shifted(still.target.painted(), 9, 5), 12, 0, 230, 140));
}

TEST(StyledLines, EndCapsDotsAndPoints)
{
    // With the pattern anchored at x = 0, a line from x = 20 starts 1.6
    // pixels before a dash: the start cap (5 pixels) extends that dash.
    StyledScene capped;
    capped.segment(kDash, {20, 30}, {120, 30}, true, false);
    const auto cappedRuns = runsOfRow(capped.target, 30);
    ASSERT_FALSE(cappedRuns.empty());
    EXPECT_EQ(cappedRuns.front().first, 20);
    EXPECT_NEAR(cappedRuns.front().second, 16, 1);
    StyledScene bare;
    bare.segment(kDash, {20, 30}, {120, 30}, true, true);
    const auto bareRuns = runsOfRow(bare.target, 30);
    ASSERT_FALSE(bareRuns.empty());
    EXPECT_GE(bareRuns.front().first, 21) << "without a cap the line starts in the gap";
    EXPECT_EQ(cappedRuns.size(), bareRuns.size()) << "the cap adds no piece of its own";

    // A dash and a dot: each dot is one pixel.
    StyledScene dotted;
    const uint16_t dots = dotted.add("*DOTS,Dots", "A,0,-0.1");
    dotted.context.setPatternFromStart(true);
    dotted.segment(dots, {0, 30}, {200, 30}, false, false);
    const auto dotRuns = runsOfRow(dotted.target, 30);
    ASSERT_GT(dotRuns.size(), 15u);
    for (size_t i = 0; i < dotRuns.size(); ++i) {
        EXPECT_EQ(dotRuns[i].second, 1) << "dot " << i;
        if (i > 0) {
            EXPECT_NEAR(dotRuns[i].first - dotRuns[i - 1].first, 9.6, 1.0);
        }
    }

    // A styled line of length 0 sets one pixel.
    StyledScene point;
    point.line(kDash, {17.2, 33.4}, {17.2, 33.4});
    EXPECT_EQ(point.target.painted(), (Pixels{{17, 33}}));
}

TEST(StyledLines, TextItemsAlongLinesAndArcs)
{
    StyledScene text;
    const uint16_t gas = text.add("*GAS,Gas", "A,0.5,-0.15,[\"GAS\",STANDARD,S=0.15],-0.15");
    text.line(gas, {5, 60}, {235, 60});
    const Pixels all = text.target.painted();
    const Pixels onRow = within(all, 0, 60, 240, 61);
    EXPECT_GT(all.size(), onRow.size() + 20) << "letters stand beside the row";
    EXPECT_GT(within(all, 0, 45, 240, 75).size(), all.size() - 3) << "letters stay within their height";
    // Rows above and below the line: text is centred on it.
    EXPECT_FALSE(within(all, 0, 52, 240, 59).empty());
    EXPECT_FALSE(within(all, 0, 61, 240, 68).empty());

    // Too short a piece for the text draws a plain line.
    StyledScene shortText;
    const uint16_t wide = shortText.add("*WIDE,Wide", "A,0.1,[\"MMMMMMMM\",STANDARD,S=0.15],-0.1");
    shortText.context.setPatternFromStart(true);
    shortText.segment(wide, {10, 60}, {30, 60}, false, false);
    StyledScene plain;
    plain.segment(kSolid, {10, 60}, {30, 60}, false, false);
    EXPECT_EQ(shortText.target.painted(), plain.target.painted());

    // Text on an arc bends with it: letters stand off the circle, and the
    // dashes lie on it.
    StyledScene onArc;
    const uint16_t arcGas = onArc.add("*GAS,Gas", "A,0.5,-0.15,[\"GAS\",STANDARD,S=0.15],-0.15");
    onArc.arc(arcGas, {120, 70}, 60, 0, 359);
    size_t onCircle = 0;
    size_t off = 0;
    for (const auto& [x, y] : onArc.target.painted()) {
        const double r = std::hypot(x - 120.0, y - 70.0);
        (std::fabs(r - 60.0) <= 1.5 ? onCircle : off) += 1;
    }
    EXPECT_GT(onCircle, 150u);
    EXPECT_GT(off, 40u);
}

TEST(StyledLines, DashedArcsLieOnTheCircle)
{
    StyledScene dashed;
    dashed.arc(kDash, {120, 70}, 60, 0, 359);
    StyledScene solid;
    {
        drawingContext::layerSelector layer(solid.context, 0, 1, kSolid, rgbColor(0, 0, 0));
        circleRecord record;
        record.centre = Location2(120, 70);
        record.radius = 60;
        solid.context.drawCircle(record);
    }
    const Pixels dashes = dashed.target.painted();
    ASSERT_FALSE(dashes.empty());
    // Every dash pixel lies on the circle; the gaps leave about a third
    // of it out.
    std::map<int, bool> covered;
    for (const auto& [x, y] : dashes) {
        EXPECT_NEAR(std::hypot(x - 120.0, y - 70.0), 60.0, 1.5) << x << "," << y;
        covered[int(std::floor(std::atan2(y - 70.0, x - 120.0) * 180.0 / M_PI + 180.0))] = true;
    }
    EXPECT_LT(dashes.size(), solid.target.painted().size() * 8 / 10);
    EXPECT_GT(dashes.size(), solid.target.painted().size() * 5 / 10);
    EXPECT_LT(covered.size(), 300u) << "gaps leave degrees uncovered";
    EXPECT_GT(covered.size(), 200u);

    // A dashed circle.
    StyledScene circle;
    {
        drawingContext::layerSelector layer(circle.context, 0, 1, kDash, rgbColor(0, 0, 0));
        circleRecord record;
        record.centre = Location2(120, 70);
        record.radius = 50;
        circle.context.drawCircle(record);
    }
    size_t count = 0;
    for (const auto& [x, y] : circle.target.painted()) {
        EXPECT_NEAR(std::hypot(x - 120.0, y - 70.0), 50.0, 1.5);
        ++count;
    }
    EXPECT_GT(count, 150u);
    EXPECT_LT(count, 260u);
}

TEST(StyledLines, StyledArcsTurnTheWaySolidArcsDo)
{
    // Between the ends at 0 and 90 degrees: the quarter counter-clockwise,
    // the three quarters clockwise; on a mapping that keeps the plan's y
    // and on the usual one that turns it up the screen.
    struct Case {
        bool yUp;
        bool clockwise;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        StyledScene solid;
        StyledScene dashed;
        if (c.yUp) {
            devTrans flipped;
            flipped.scaleBy(1.0, -1.0);
            flipped.translate(0.0, 140.0);
            solid.context.setTransform(flipped);
            dashed.context.setTransform(flipped);
        }
        solid.arc(kSolid, {120, 70}, 50, 0, 90, c.clockwise);
        dashed.arc(kDash, {120, 70}, 50, 0, 90, c.clockwise);
        const Pixels line = solid.target.painted();
        const Pixels dashes = dashed.target.painted();
        ASSERT_FALSE(line.empty()) << c.yUp << c.clockwise;
        ASSERT_FALSE(dashes.empty()) << c.yUp << c.clockwise;
        // Every dash lies on the solid arc, and the dashes cover most of it.
        size_t off = 0;
        for (const auto& [x, y] : dashes) {
            off += within(line, x - 2, y - 2, x + 3, y + 3).empty() ? 1 : 0;
        }
        EXPECT_EQ(off, 0u) << "dash pixels off the solid arc, y up " << c.yUp << ", clockwise " << c.clockwise;
        EXPECT_GT(dashes.size(), line.size() * 5 / 10) << c.yUp << c.clockwise;
        EXPECT_LT(dashes.size(), line.size() * 9 / 10) << c.yUp << c.clockwise;
    }
}

TEST(StyledLines, PreviewShowsOneRepetition)
{
    StyledScene empty;
    lineStyle unused;
    unused.drawPreview(empty.context, IntRect{0, 0, 200, 40});
    EXPECT_TRUE(empty.target.painted().empty());

    StyledScene preview;
    lineStyle dash = makeLineStyle(lineStyleList::kDashHeader, lineStyleList::kDashPattern);
    dash.drawPreview(preview.context, IntRect{0, 0, 200, 40});
    const auto runs = runsOfRow(preview.target, 20);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs.front().first, 5);
    // Two thirds of the 190 pixels are the dash.
    EXPECT_NEAR(runs.front().second, 190.0 * 2.0 / 3.0, 2.0);
}

TEST(StyledLines, DashWalksEndWhateverTheStyleAndTheLine)
{
    using watchdog_support::mustEndWithin;
    // Dashes far below a pixel show as a plain line: walking them one at a
    // time along a long line would take days.
    StyledScene solid;
    solid.line(kSolid, {3, 40}, {230, 40});
    for (const char* pattern : {"A,1e-12,-1e-12", "A,1e-9,0,-1e-9", "A,0.00001,-0.00002"}) {
        StyledScene tiny;
        const uint16_t style = tiny.add("*TINY,Tiny", pattern);
        mustEndWithin(std::string("a line of the style ") + pattern, std::chrono::seconds(30), [&] {
            tiny.line(style, {-100000, 40}, {230, 40});
        });
        EXPECT_EQ(within(tiny.target.painted(), 3, 0, 240, 140), within(solid.target.painted(), 3, 0, 240, 140))
            << pattern;
    }
    // Gaps too fine to show, and no dash at all: nothing.
    StyledScene gaps;
    const uint16_t onlyGaps = gaps.add("*GAPS,Gaps", "A,-1e-12,-1e-12");
    mustEndWithin("a line of gaps only", std::chrono::seconds(30), [&] { gaps.line(onlyGaps, {-100000, 40}, {230, 40}); });
    EXPECT_TRUE(gaps.target.painted().empty());
    // A style of nothing but dots has no length: nothing, and the arc ends too.
    StyledScene dots;
    const uint16_t onlyDots = dots.add("*DOTS,Dots", "A,0,0");
    mustEndWithin("a line and an arc of zero length dots", std::chrono::seconds(30), [&] {
        dots.line(onlyDots, {3, 40}, {230, 40});
        dots.arc(onlyDots, {110, 80}, 40, 0, 180);
    });
    EXPECT_TRUE(dots.target.painted().empty());
    // A style whose lengths are no numbers lays nothing.
    StyledScene damaged;
    lineStyle notANumber;
    lineStyleElement element;
    element.length = std::nan("");
    notANumber.addElement(element);
    element.length = -0.1;
    notANumber.addElement(element);
    const uint16_t broken = damaged.document.getGenInfo()->getLineStyles().addLineStyle(notANumber);
    mustEndWithin("a line and an arc of a style without numbers", std::chrono::seconds(30), [&] {
        damaged.line(broken, {3, 40}, {230, 40});
        damaged.arc(broken, {110, 80}, 40, 0, 180);
    });
    EXPECT_TRUE(damaged.target.painted().empty());
}

TEST(StyledLines, AVeryLongLineShowsTheDashesOfItsVisiblePart)
{
    // A line that runs far outside the window (a strong zoom) shows the same
    // dashes in the window as a short line over it: the pattern is fixed to
    // the plan, and the walk passes over the repetitions outside.
    StyledScene shortLine;
    shortLine.line(kDash, {-60, 40}, {300, 40});
    shortLine.line(kCenterline, {50, -40}, {50, 200});
    StyledScene longLine;
    watchdog_support::mustEndWithin("a dashed line of 10^12 pixels", std::chrono::seconds(30), [&] {
        longLine.line(kDash, {-1e12, 40}, {1e12, 40});
        longLine.line(kCenterline, {50, -1e11}, {50, 1e11});
    });
    EXPECT_EQ(longLine.target.painted(), shortLine.target.painted());
    EXPECT_GT(runsOfRow(longLine.target, 40).size(), 8u);
}
