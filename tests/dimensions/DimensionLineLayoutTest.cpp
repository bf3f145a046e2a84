// The numbers of dimension lines (values, signs, where they stand, the line
// pieces around them), what a point near a line hits, how lines keep their
// marks on the walls they measure, mirror and split, the marks a drag across
// walls makes, and the drag lengths the Manual Dimension tool accepts.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/PlainDrawingContext.h"
#include "common/ReportWatch.h"
#include "cad/Line.h"
#include "dimensions/CreateDimenLineBehavior.h"
#include "dimensions/DimensionTextLayout.h"
#include "dimensions/TempDimen.h"
#include "dimensions/arrowheadPainter.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/EditClock.h"
#include "edit/EditObjectCopy.h"
#include "edit/edit.h"
#include "draw/DrawFixture.h"
#include "dwg/DWGDirectContext.h"
#include "dwg/DWGDirectToolkit.h"
#include "host/DrawingDatabase.h"
#include "model/SnapAlgorithm.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "foundation/lengthFormat.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "text/callout.h"
#include "stairs/stairSection.h"
#include "stairs/StairFlights.h"
#include "openings/door.h"
#include "model/LayerID.h"
#include "images/BillBoard.h"
#include "electrical/Electrical.h"
#include "cad/picture.h"

namespace {

// A drawing document with one floor, built without any host program. The floor pointer is
// borrowed: the document takes the plan by unique_ptr, and the pointer is fetched from it
// afterwards, so it is valid only as long as this object lives.
struct LayoutPlan {
    LayoutPlan() : units(false)
    {
        // The units file is read in the constructor body, so the guard and the bare document
        // already exist, while the plan information and the floor are created only after the units
        // are known.
        readUnitsFile(getProgramFolder() + "units.dat");
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    // Declared before the document, so it is constructed first and destroyed last. The unit system
    // it guards therefore covers the document's whole life.
    UnitSystemGuard units;
    Document document;
    plan* floor = nullptr;
};

// A point object a line can be tied to.
struct TiedPoint : lobject {
    explicit TiedPoint(const Location2& at) : mAt(at) {}
    Location2 getPosition() const override { return mAt; }
    // Open to the tests on purpose: assigning a new location moves the object, and a line tied to
    // it sees the move only through getPosition the next time it rebuilds.
    Location2 mAt;
};

// Every character is one unit wide per unit of height: widths are easy to
// reason about.
double unitWidths(const std::string& text, double height)
{
    // Signs, spaces and unit names count like any other character. A text of 5 characters at
    // height 4 is 20 wide, so its half width is 10.
    return static_cast<double>(text.size()) * height;
}

// A format that rounds to sixteenths of an inch and writes decimals.
lengthFormat sixteenths()
{
    // The denominator of 16 sets the step the rounding tests rely on: 10.03125 is 160.5
    // sixteenths, exactly halfway between two values that can be shown.
    lengthFormat format;
    format.mFractional = true;
    format.mFractionsOnly = true;
    format.mDenominator = 16;
    format.mFeetInches = false;
    format.mUnitName = "in";
    return format;
}

// A line along +x from the origin with marks at the positions, on the plan.
dimenLine lineWithMarks(plan* floor, const std::vector<double>& positions, int16_t kind = 1)
{
    // The positions must not be empty and must ascend from the origin, because the last one
    // becomes the length of the base segment. The marks carry no object, so a test using this line
    // measures bare positions and has nothing to follow.
    dimenLine line(nullptr, nullptr);
    line.setPlan(floor);
    line.setDimensionKind(kind);
    line.setBaseSegment(pvector(Location2(0, 0), Location2(positions.back(), 0)));
    for (double p : positions) {
        dimenMark mark;
        mark.mPosition = p;
        line.getMarks().push_back(mark);
    }
    // The line gets its own format, and the from-defaults flags are cleared beside it so that its
    // own settings count. Tests can then compare its texts with what sixteenths() formats.
    line.mPrimaryFormat = sixteenths();
    line.mPrimaryFromDefaults = 0;
    line.mIndicatorsFromDefaults = 0;
    line.mSecondaryFromDefaults = 0;
    return line;
}

// A terminator style drawn the same from both sides.
uint8_t symmetricStyle()
{
    // The search starts at style 1, so a result of 0 can only mean that no style has the wanted
    // symmetry. Going by the metrics rather than by a fixed number keeps the tests valid when
    // styles are reordered.
    for (int style = 1; style <= kLastTerminatorStyle; ++style) {
        ArrowMetrics metrics;
        if (getArrowMetrics(style, metrics) && metrics.symmetric) {
            return static_cast<uint8_t>(style);
        }
    }
    return 0;
}

// Fills in what the layout needs, lets the line complete the rest and returns it. Segments count
// from 1 here: segment 1 lies between marks 0 and 1. At height 4 the offset is 2 and the gap about
// 3.33. The height is an input as well as a result, since a layout that shrinks its number leaves
// the smaller height in textHeight.
DimensionTextLayout layoutOf(const dimenLine& line, size_t segment, double height)
{
    DimensionTextLayout layout;
    layout.segment = static_cast<int32_t>(segment);
    layout.measure = unitWidths;
    layout.textHeight = height;
    layout.textOffset = height / 2.0;
    layout.textGap = height * 0.5 * 1.667;
    line.layoutSegmentText(line.getBasePlanPtr(), layout);
    return layout;
}

} // namespace

// Both segments are 160.5 sixteenths long and the total is 321. Rounding each segment alone in the
// same direction would give 320 or 322, so the two values have to share the rounding: one gets 160
// sixteenths, the other 161. The test leaves open which one gets which.
TEST(DimensionLineLayout, RoundedSegmentValuesAddUpToTheRoundedTotal)
{
    LayoutPlan p;
    const dimenLine line = lineWithMarks(p.floor, {0.0, 10.03125, 20.0625});
    const double first = line.segmentValue(p.floor, 0, 1, false);
    const double second = line.segmentValue(p.floor, 1, 2, false);
    const double total = line.segmentValue(p.floor, 0, 2, false);
    EXPECT_DOUBLE_EQ(total, 20.0625);
    EXPECT_DOUBLE_EQ(first + second, total);
    // A value is a whole number of sixteenths exactly when sixteen times it has no fraction.
    // Sixteenths are exact in binary, so comparing with zero needs no tolerance.
    EXPECT_EQ(std::fmod(first * 16.0, 1.0), 0.0) << first;
    EXPECT_EQ(std::fmod(second * 16.0, 1.0), 0.0) << second;
    // Raw values are the plain differences.
    EXPECT_DOUBLE_EQ(line.segmentValue(p.floor, 0, 1, true), 10.03125);
}

// The suffix tells on which side of the shown number the exact one lies: plus when the exact value
// is larger (10.03125 shown as 10), minus when it is smaller (9.98 shown as 10). The prefix only
// says that the two differ. When both are 10 neither sign appears, even with both switched on.
TEST(DimensionLineLayout, ARoundedNumberCarriesItsSignsWhenTheyAreOn)
{
    LayoutPlan p;
    dimenLine line = lineWithMarks(p.floor, {0.0, 10.03125});
    struct Case {
        uint8_t rounding;
        uint8_t approximate;
        double exact;
        double shown;
        std::string prefix;
        std::string suffix;
    };
    const std::vector<Case> cases{
        {1, 0, 10.03125, 10.0, "", " +"},
        {1, 0, 9.98, 10.0, "", " -"},
        {0, 1, 10.03125, 10.0, "~", ""},
        {1, 1, 10.03125, 10.0, "~", " +"},
        {1, 1, 10.0, 10.0, "", ""},
        {0, 0, 10.03125, 10.0, "", ""},
    };
    for (const Case& c : cases) {
        line.mShowRoundingSign = c.rounding;
        line.mShowApproximateSign = c.approximate;
        DimensionTextLayout layout;
        // The shown and the exact value are handed in, so one line serves for all the cases. The
        // row with 9.98 does not match the line's own length of 10.03125, and its sign still
        // follows the values given.
        line.segmentTexts(p.floor, c.shown, c.exact, layout);
        // The expected number comes from the same format the line uses, so the test fixes only the
        // signs around it and not how 10 is written.
        const std::string plain = sixteenths().format(c.shown);
        EXPECT_EQ(layout.text, c.prefix + plain + c.suffix) << c.exact << " " << int(c.rounding) << int(c.approximate);
    }
}

TEST(DimensionLineLayout, ALongSingleCentredNumberBreaksTheLineAroundIt)
{
    LayoutPlan p;
    dimenLine line = lineWithMarks(p.floor, {0.0, 100.0});
    const DimensionTextLayout layout = layoutOf(line, 1, 4.0);
    ASSERT_TRUE(layout.broken);
    const double half = unitWidths(layout.text, 4.0) / 2.0 + layout.textGap / 2.0;
    // Both pieces start at the number and run outwards, which is why their starts are checked
    // beside the gap and their ends at the marks.
    EXPECT_NEAR(layout.piece1.getStart().x, 50.0 - half, 1e-9);
    EXPECT_NEAR(layout.piece2.getStart().x, 50.0 + half, 1e-9);
    EXPECT_NEAR(layout.piece1.getEndPoint(ENDV).x, 0.0, 1e-9);
    EXPECT_NEAR(layout.piece2.getEndPoint(ENDV).x, 100.0, 1e-9);
    // Centred on the middle, on the line's left.
    EXPECT_NEAR(layout.anchor.x, 50.0 - unitWidths(layout.text, 4.0) / 2.0, 1e-9);
    // Half the text height, 2, times 1.55 gives 3.1. The anchor is the left end of the text, not
    // its centre, so its x lies half a text width before the middle.
    EXPECT_NEAR(layout.anchor.y, 2.0 * 1.55, 1e-9);

    // Two texts, or a number above the line, never break it.
    line.mShowSecondary = 1;
    EXPECT_FALSE(layoutOf(line, 1, 4.0).broken);
    line.mShowSecondary = 0;
    // A number above the line is lifted by a further 1.7 times the offset, from 3.1 to 6.5. The
    // line then stays in one piece, and that piece is piece1 with the full length of 100.
    line.mTextPlacement = 1;
    const DimensionTextLayout above = layoutOf(line, 1, 4.0);
    EXPECT_FALSE(above.broken);
    EXPECT_NEAR(above.piece1.getLength(), 100.0, 1e-9);
    EXPECT_NEAR(above.anchor.y, 2.0 * 1.55 + 1.7 * 2.0, 1e-9);
}

// A number that does not fit is lifted to 6.5, as if it stood above the line, and is shifted
// sideways only when there is room for it beside the segment. With w as half its width, the shift
// is half the segment plus 1.5 w, which leaves half a w between the number and the mark it has
// passed.
TEST(DimensionLineLayout, ATooShortSegmentMovesItsNumberWhereThereIsRoom)
{
    LayoutPlan p;
    // Segment 1 is 4 long, far too short for a number 4 high; the others
    // decide where its number goes.
    struct Case {
        std::vector<double> marks;
        double shift;
    };
    const std::vector<Case> cases{
        {{0.0, 4.0, 200.0}, +1.0},  // room past the end mark
        {{0.0, 4.0, 5.0}, 0.0},     // no room anywhere: only lifted
    };
    for (const Case& c : cases) {
        dimenLine line = lineWithMarks(p.floor, c.marks);
        const DimensionTextLayout layout = layoutOf(line, 1, 4.0);
        const double w = unitWidths(layout.text, 4.0) / 2.0;
        const double centred = 2.0 - w;
        EXPECT_NEAR(layout.anchor.x, centred + c.shift * (2.0 + 1.5 * w), 1e-9) << c.marks.back();
        EXPECT_NEAR(layout.anchor.y, 2.0 * 1.55 + 1.7 * 2.0, 1e-9) << c.marks.back();
    }
    // Terminators so big that a long segment is still too short: the number
    // goes before the start when the segment itself holds 8 half-widths.
    dimenLine big = lineWithMarks(p.floor, {0.0, 200.0});
    big.mArrowStyle = symmetricStyle();
    big.mArrowSize = 2000;
    const DimensionTextLayout moved = layoutOf(big, 1, 4.0);
    const double w = unitWidths(moved.text, 4.0) / 2.0;
    // Guards the premise of this case: the half width has to be under 25, which at height 4 means
    // a text of at most 12 characters.
    ASSERT_LT(8.0 * w, 200.0);
    // This comes to -2.5 w for the anchor. The text is 2 w wide, so it ends at -0.5 w, just before
    // the mark at 0.
    EXPECT_NEAR(moved.anchor.x, 100.0 - w - (100.0 + 1.5 * w), 1e-9);
    EXPECT_NEAR(moved.anchor.y, 2.0 * 1.55 + 1.7 * 2.0, 1e-9);
}

// Lines of an edit may make their number smaller to fit it between the marks, and the count of
// steps bounds this. Without the bound, terminators that leave no room at any size would keep the
// loop going.
TEST(DimensionLineLayout, AnEditsOwnLineShrinksItsNumberAtMostThreeTimes)
{
    LayoutPlan p;
    // Without terminators one shrink makes the number fit.
    dimenLine line = lineWithMarks(p.floor, {0.0, 2.0}, dimenLine::kDimenTransientA);
    const DimensionTextLayout once = layoutOf(line, 1, 4.0);
    EXPECT_EQ(once.shrinks, 1);
    EXPECT_LT(once.textHeight, 4.0);
    // Terminators longer than the segment: no size fits, three shrinks.
    dimenLine crowded = lineWithMarks(p.floor, {0.0, 130.0}, dimenLine::kDimenTransientA);
    crowded.mArrowStyle = symmetricStyle();
    crowded.mArrowSize = 2000;
    const DimensionTextLayout thrice = layoutOf(crowded, 1, 400.0);
    // Here the limit ends the shrinking, not a fit. The height must still be positive, because the
    // number is laid out at whatever size the third step left.
    EXPECT_EQ(thrice.shrinks, 3);
    EXPECT_GT(thrice.textHeight, 0.0);
    // A roomy one keeps its size; a drawn-by-hand one never shrinks.
    dimenLine roomy = lineWithMarks(p.floor, {0.0, 200.0}, dimenLine::kDimenTransientA);
    EXPECT_EQ(layoutOf(roomy, 1, 4.0).shrinks, 0);
    // The same marks and height as the first line of this test, differing only in kind. That it
    // keeps its size shows that the kind decides, not the lack of room.
    dimenLine manual = lineWithMarks(p.floor, {0.0, 2.0});
    EXPECT_EQ(layoutOf(manual, 1, 4.0).shrinks, 0);
}

// The offset belongs to the mark that ends the segment, so mark 1 moves the number of segment 1.
// Moved 20 along the line, the number is centred at 70 and the gap moves with it.
TEST(DimensionLineLayout, AMovedNumberBreaksTheLineOnlyWhileItLiesOnIt)
{
    LayoutPlan p;
    dimenLine line = lineWithMarks(p.floor, {0.0, 100.0});
    line.getMarks()[1].mTextOffset = Vector2(20.0, 0.0);
    const DimensionTextLayout along = layoutOf(line, 1, 4.0);
    ASSERT_TRUE(along.broken);
    const double half = unitWidths(along.text, 4.0) / 2.0 + along.textGap / 2.0;
    EXPECT_NEAR(along.piece1.getStart().x, 70.0 - half, 1e-9);
    // Replaces the former offset rather than adding to it. The number now stands at 3.1 + 30 =
    // 33.1, clear of the line, so no gap is needed.
    line.getMarks()[1].mTextOffset = Vector2(0.0, 30.0);
    const DimensionTextLayout off = layoutOf(line, 1, 4.0);
    EXPECT_FALSE(off.broken);
    EXPECT_NEAR(off.anchor.y, 2.0 * 1.55 + 30.0, 1e-9);
}

// Two countings meet here: getTextBoxes takes segments from 1, while hitSegmentText answers with
// an index from 0 and with -1 for a miss. A miss must not come out as 0, since that is the first
// segment.
TEST(DimensionLineHits, AMissOfEveryNumberIsNoSegment)
{
    LayoutPlan p;
    dimenLine line = lineWithMarks(p.floor, {0.0, 100.0, 200.0});
    std::array<Location2, 4> box;
    std::array<Location2, 4> box2;
    ASSERT_TRUE(line.getTextBoxes(p.floor, 1.0, 1, box, box2));
    // Corners 0 and 2 lie opposite each other, so halfway between them is the middle of the
    // number, whatever way the box is turned.
    const Location2 inFirst((box[0].x + box[2].x) / 2.0, (box[0].y + box[2].y) / 2.0);
    ASSERT_TRUE(line.getTextBoxes(p.floor, 1.0, 2, box, box2));
    const Location2 inSecond((box[0].x + box[2].x) / 2.0, (box[0].y + box[2].y) / 2.0);
    EXPECT_EQ(line.hitSegmentText(p.floor, 1.0, inFirst, 0.5), 0);
    EXPECT_EQ(line.hitSegmentText(p.floor, 1.0, inSecond, 0.5), 1);
    EXPECT_EQ(line.hitSegmentText(p.floor, 1.0, Location2(50.0, -300.0), 0.5), -1);
    double distance = -1.0;
    // The result names what was hit: 3 for a number, 1 for the line itself and 0 for nothing.
    EXPECT_EQ(line.hitDistance(p.floor, 1.0, inSecond, 0.5, distance), 3);
    // The point lies 2 past the middle mark and 0.2 below the line, clear of both numbers and
    // within the tolerance of 0.5, so the distance handed back is 0.2.
    EXPECT_EQ(line.hitDistance(p.floor, 1.0, Location2(102.0, -0.2), 0.5, distance), 1);
    EXPECT_NEAR(distance, 0.2, 1e-9);
    EXPECT_EQ(line.hitDistance(p.floor, 1.0, Location2(150.0, -300.0), 0.5, distance), 0);
}

// Mirrored in the vertical axis through the origin, the line would run from 0 to -100. It has to
// keep pointing along +x, so it is turned to start at -100, and each mark's position becomes 100
// minus the old one: 100, 70 and 0, stored again in ascending order.
TEST(DimensionLineEditing, MirroringAHorizontalLineReversesItsMarks)
{
    LayoutPlan p;
    dimenLine line = lineWithMarks(p.floor, {0.0, 30.0, 100.0}, dimenLine::kDimenHorizontal);
    // Tags the first mark, so that the test can tell whether the data of a mark travels with it
    // when the order is reversed.
    line.getMarks()[0].mDistance = 5.0;
    line.mirror(Location2(0.0, 0.0), Vector2(0.0, 1.0));
    const Vector2& d = line.getBaseSegment().getVector();
    EXPECT_NEAR(d.dx, 1.0, 1e-12);
    EXPECT_NEAR(std::fabs(d.dy), 0.0, 1e-12);
    EXPECT_NEAR(line.getBaseSegment().getStart().x, -100.0, 1e-9);
    ASSERT_EQ(line.getMarks().size(), 3u);
    EXPECT_NEAR(line.getMarks()[0].mPosition, 0.0, 1e-9);
    EXPECT_NEAR(line.getMarks()[1].mPosition, 70.0, 1e-9);
    EXPECT_NEAR(line.getMarks()[2].mPosition, 100.0, 1e-9);
    EXPECT_NEAR(line.getMarks()[2].mDistance, 5.0, 1e-9) << "the old first mark is last";
}

// The argument is the index of the gap to remove, counted from 0. Gap 1 runs from 10 to 40: the
// line keeps the marks 0 and 10, and the returned line gets 40 and 100. Positions are relative to
// a line's own start, so those two become 0 and 60 on a base that begins at x = 40.
TEST(DimensionLineEditing, SplittingAfterTheSecondGapLeavesTwoLinesOfTwoMarks)
{
    LayoutPlan p;
    dimenLine line = lineWithMarks(p.floor, {0.0, 10.0, 40.0, 100.0});
    std::unique_ptr<dimenLine> rest = line.split(1);
    ASSERT_NE(rest, nullptr);
    ASSERT_EQ(line.getMarks().size(), 2u);
    ASSERT_EQ(rest->getMarks().size(), 2u);
    EXPECT_NEAR(line.getLength(), 10.0, 1e-9);
    EXPECT_NEAR(rest->getBaseSegment().getStart().x, 40.0, 1e-9);
    EXPECT_NEAR(rest->getMarks()[0].mPosition, 0.0, 1e-9);
    EXPECT_NEAR(rest->getMarks()[1].mPosition, 60.0, 1e-9);
    EXPECT_NEAR(rest->getLength(), 60.0, 1e-9);
    // At the first gap the first mark only goes.
    dimenLine again = lineWithMarks(p.floor, {0.0, 10.0, 40.0});
    // Cutting out the gap from 0 to 10 would leave a single mark on the near side, and one mark
    // measures nothing. No second line comes back, and the line itself goes on with the marks at
    // 10 and 40.
    EXPECT_EQ(again.split(0), nullptr);
    EXPECT_EQ(again.getMarks().size(), 2u);
}

namespace {

// Joins the base scene's view to a document with one floor, so that walls can be picked and
// measured through the view. The plan has to exist before the view is pointed at it. The pick
// tolerance of 0.5 is a starting value, which the attaching tests raise to 1.
struct WallScene : draw_test::Scene {
    WallScene() : Scene(400, 300)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        view.setDocument(&document);
        view.setBasePlanPtr(floor);
        view.setPickTolerance(0.5);
    }
    Wall& addWall(Location2 a, Location2 b)
    {
        // The wall is tied to the floor by initFromLine and is not deleted here; the tests use the
        // reference only while the scene lives. At a thickness of 6 the faces lie 3 to each side
        // of the line from a to b.
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), {}, {}, 6.0, floor, 8);
        wall->setDocument(document);
        return *wall;
    }
    // A line drawn by hand on the floor from a to b, without marks.
    dimenLine manualLine(Location2 a, Location2 b)
    {
        // The base segment is the raw drag. Calling collectPoints and then marksFromPoints turns
        // it into marks, which also pulls the segment in to the first and last of them.
        dimenLine line(&document, nullptr);
        line.setPlan(floor);
        line.setDimensionKind(dimenLine::kDimenManual);
        line.setBaseSegment(pvector(a, b));
        return line;
    }
    Document document;
    plan* floor = nullptr;
};

// A line of the kind running leftwards 36 below the wall from (0, 0) to
// (120, 0), with marks on the wall's ends: the wall lies on its right.
dimenLine lineMeasuringWallEnds(WallScene& scene, Wall& wall, int16_t kind)
{
    dimenLine line(nullptr, nullptr);
    line.setPlan(scene.floor);
    line.setDimensionKind(kind);
    line.setBaseSegment(pvector(Location2(120, -36), Location2(0, -36)));
    // The vertices go in as 1 and then 0 to match the line's direction, which runs from x = 120
    // back to x = 0.
    for (int16_t vertex : {int16_t(1), int16_t(0)}) {
        dimenMark mark = dimenLine::makeMark(&wall, 1);
        mark.vertex = vertex;
        mark.part = int16_t(wall.getCurrentPart());
        line.getMarks().push_back(mark);
    }
    return line;
}

} // namespace

// The reference mark carries the distance to keep. Once normalizeMarks and chooseReferenceMark
// have recorded 36, an update puts the base back at that distance from wherever the wall now is:
// the wall goes from y = 0 to -10, so the line goes from -36 to -46.
TEST(DimensionLineEditing, ALinePlacedBesideAWallKeepsItsDistanceWhenTheWallMoves)
{
    // Lines drawn by hand and the automatic ones alike.
    for (const int16_t kind : {dimenLine::kDimenManual, dimenLine::kDimenUnset}) {
        SCOPED_TRACE(kind);
        WallScene scene;
        Wall& wall = scene.addWall({0, 0}, {120, 0});
        // Running leftwards 36 below the wall: the wall lies on its right.
        dimenLine line = lineMeasuringWallEnds(scene, wall, kind);
        ASSERT_EQ(line.normalizeMarks(), 0);
        line.chooseReferenceMark();
        EXPECT_NEAR(line.getReferenceOffset(), 36.0, 1e-9);
        EXPECT_NEAR(line.getLength(), 120.0, 1e-9);

        // A positive offset moves a wall to the right of its own direction, which for a wall along
        // +x means downwards. The assertion after it checks this premise, because without a move
        // the update would have nothing to follow.
        wall.offsetWall(10.0);
        ASSERT_NEAR(wall.getEndPoint(0).y, -10.0, 1e-9) << "the wall did not move down";
        EXPECT_EQ(line.update(0), 0);
        EXPECT_NEAR(line.getBaseSegment().getStart().y, -46.0, 1e-9);
        EXPECT_NEAR(line.getLength(), 120.0, 1e-9);
        ASSERT_EQ(line.getMarks().size(), 2u);
        EXPECT_NEAR(line.getMarks()[0].mDistance, 36.0, 1e-9);
        EXPECT_NEAR(line.getMarks()[1].mDistance, 36.0, 1e-9);
        EXPECT_EQ(line.getDimensionKind(), kind);
    }
}

// The whole path of a drag: collectPoints gathers where the line meets the walls, and
// marksFromPoints turns those points into marks and trims the base. The drag is 180 long, but the
// line ends up 120, from wall to wall.
TEST(DimensionLineMarks, ADragAcrossTwoWallsMarksBothAndMeasuresBetweenThem)
{
    WallScene scene;
    Wall& left = scene.addWall({0, -60}, {0, 60});
    Wall& right = scene.addWall({120, -60}, {120, 60});
    scene.view.setTransform(devTrans());
    dimenLine line = scene.manualLine({-30, 10}, {150, 10});
    line.collectPoints(scene.view);
    ASSERT_TRUE(line.marksFromPoints(scene.view, 4.0));
    ASSERT_EQ(line.getMarks().size(), 2u);
    EXPECT_EQ(line.getMarks()[0].object, &left);
    EXPECT_EQ(line.getMarks()[1].object, &right);
    EXPECT_NEAR(line.getLength(), 120.0, 1e-9);
    EXPECT_NEAR(line.getBaseSegment().getStart().y, 10.0, 1e-9);

    // The right wall moves 24 further: the line measures 144 and stays.
    right.offsetWall(24.0);
    ASSERT_NEAR(right.getEndPoint(0).x, 144.0, 1e-9) << "the wall did not move right";
    EXPECT_EQ(line.update(0), 0);
    EXPECT_NEAR(line.getLength(), 144.0, 1e-9);
    EXPECT_NEAR(line.getBaseSegment().getStart().y, 10.0, 1e-9);
    EXPECT_NEAR(line.getBaseSegment().getStart().x, line.getMarks()[0].point.x, 1e-9);
}

TEST(DimensionLineMarks, PointsCloserThanTheSpacingMakeOneMark)
{
    WallScene scene;
    dimenLine line(nullptr, nullptr);
    line.setBaseSegment(pvector(Location2(0, 0), Location2(100, 0)));
    Wall& wall = scene.addWall({0, -60}, {0, 60});
    struct Case {
        double gap;
        double pixelsPerUnit;
        size_t marks;
    };
    const std::vector<Case> cases{
        {1.0 / 32.0, 100.0, 2}, {1.0 / 32.0, 0.1, 2}, {3.0, 0.1, 3}, {3.0, 1000.0, 3}, {0.5, 1000.0, 3},
    };
    for (const Case& c : cases) {
        // The points of the previous case would otherwise be turned into marks again. The marks
        // need no clearing here, as the exact count expected in every case shows that
        // marksFromPoints does not add to the old ones.
        line.clearPoints();
        for (double x : {10.0, 10.0 + c.gap, 60.0}) {
            line.addDimensionPointAt(0.0, wall, 5, Location2(x, 0.0));
        }
        ASSERT_TRUE(line.marksFromPoints(scene.view, c.pixelsPerUnit));
        EXPECT_EQ(line.getMarks().size(), c.marks) << c.gap << " at " << c.pixelsPerUnit;
        // marksFromPoints moves the base to the marks it made, so the full segment is restored
        // before the next case measures its points along it.
        line.setBaseSegment(pvector(Location2(0, 0), Location2(100, 0)));
    }
}

// An outlying point gives way to its inner neighbour when that one lies closer to the line's end.
// In the first case -3 loses to 1, and 102, being 2 past the end, loses to 99, which is 1 short of
// it. In the second -1 beats 5, and 100.5 beats 97, so all five stay.
TEST(DimensionLineMarks, APointBehindTheStartOrPastTheEndIsLeftOutWhenTheNextOneLiesNearerIt)
{
    WallScene scene;
    Wall& wall = scene.addWall({0, -60}, {0, 60});
    struct Case {
        std::vector<double> xs;
        std::vector<double> marked;
    };
    // The line runs from x = 0 to 100.
    const std::vector<Case> cases{
        {{-3.0, 1.0, 50.0, 99.0, 102.0}, {1.0, 50.0, 99.0}},
        {{-1.0, 5.0, 50.0, 97.0, 100.5}, {-1.0, 5.0, 50.0, 97.0, 100.5}},
        {{-2.0, 1.0}, {}},
    };
    for (const Case& c : cases) {
        dimenLine line(nullptr, nullptr);
        line.setPlan(scene.floor);
        line.setDimensionKind(dimenLine::kDimenManual);
        line.setBaseSegment(pvector(Location2(0, 0), Location2(100, 0)));
        for (double x : c.xs) {
            ASSERT_TRUE(line.addDimensionPointAt(5.0, wall, 5, Location2(x, 0.0)));
        }
        EXPECT_EQ(line.marksFromPoints(scene.view, 100.0), !c.marked.empty());
        std::vector<double> marked;
        for (const dimenMark& mark : line.getMarks()) {
            marked.push_back(mark.point.x);
        }
        EXPECT_EQ(marked, c.marked) << c.xs.front() << " .. " << c.xs.back();
    }
}

// Only a line drawn by hand in a CAD drawing changes its kind, and normalizeMarks is the step that
// does it. The direction along the axis does not matter, a slanted line stays as it is, and the
// same horizontal line on a floor plan stays manual.
TEST(DimensionLineEditing, InACadDrawingALineAlongAnAxisIsLockedToIt)
{
    LayoutPlan p;
    cadPlan drawing(&p.document);
    struct Case {
        Location2 to;
        bool inDrawing;
        int16_t kind;
    };
    for (const Case& c : {Case{{100, 0}, true, dimenLine::kDimenHorizontal},
                          Case{{-100, 0}, true, dimenLine::kDimenHorizontal},
                          Case{{0, 100}, true, dimenLine::kDimenVertical},
                          Case{{70, 70}, true, dimenLine::kDimenManual},
                          Case{{100, 0}, false, dimenLine::kDimenManual}}) {
        TiedPoint a(Location2(0, 0));
        TiedPoint b(c.to);
        dimenLine line(nullptr, nullptr);
        // The cast gives both branches a common type: a cadPlan pointer and a plan pointer have
        // none of their own, though both convert to basePlan.
        line.setPlan(c.inDrawing ? static_cast<basePlan*>(&drawing) : p.floor);
        line.setDimensionKind(dimenLine::kDimenManual);
        line.setBaseSegment(pvector(a.mAt, b.mAt));
        for (TiedPoint* point : {&a, &b}) {
            dimenMark mark = dimenLine::makeMark(point, 1);
            // The base has to be set before this, because the position is measured along it from
            // its start.
            mark.mPosition = line.distanceAlong(point->mAt);
            line.getMarks().push_back(mark);
        }
        ASSERT_EQ(line.normalizeMarks(), 0);
        EXPECT_EQ(line.getDimensionKind(), c.kind) << c.to.x << "," << c.to.y << " in a drawing " << c.inDrawing;
    }
    // Kinds of their own keep them.
    for (const int16_t kind : {dimenLine::kDimenElevationHorizontal, dimenLine::kDimenTransientA}) {
        TiedPoint a(Location2(0, 0));
        // Straight up, the direction that makes a manual line vertical in the cases above. The
        // kind staying the same is therefore due to the kind itself and not to the direction.
        TiedPoint b(Location2(0, 100));
        dimenLine line(nullptr, nullptr);
        line.setPlan(&drawing);
        line.setDimensionKind(kind);
        line.setBaseSegment(pvector(a.mAt, b.mAt));
        line.getMarks().push_back(dimenLine::makeMark(&a, 1));
        line.getMarks().push_back(dimenLine::makeMark(&b, 1));
        line.normalizeMarks();
        EXPECT_EQ(line.getDimensionKind(), kind);
    }
}

// Either measure alone is enough. A drag of 1.5 units passes with 20 pixels and fails with 8,
// while 3 units pass even at a hundredth of a pixel. The cases put the limits between 1.99 and 3
// units and between 9.99 and 20 pixels without fixing them more closely.
TEST(ManualDimensionTool, ADragIsLongEnoughByItsLengthOrItsPixels)
{
    LayoutPlan p;
    struct Case {
        double length;
        double pixels;
        bool tooShort;
    };
    const std::vector<Case> cases{
        {1.5, 20.0, false}, {1.5, 8.0, true}, {3.0, 1.0, false}, {3.0, 0.01, false}, {1.99, 9.99, true},
    };
    for (const Case& c : cases) {
        // The function takes a scale and not a pixel length, so the wanted pixels are divided by
        // the length: 20 pixels over 1.5 units is about 13.3 pixels per unit.
        EXPECT_EQ(CreateDimenLineBehavior::isTooShort(c.length, c.pixels / c.length), c.tooShort)
            << c.length << " units, " << c.pixels << " pixels";
    }
}


// Losing one of three walls takes one mark from a manual line, which goes on with the other two.
// An automatic line gives up all its marks and becomes invalid instead. Only a line with at least
// two marks is written to the file.
TEST(DimensionLineEditing, ADeletedWallLeavesTheLinesThatStillMeasureSomething)
{
    struct Case {
        int16_t kind;
        size_t marksLeft;
        int16_t kindAfter;
    };
    for (const Case& c : {Case{dimenLine::kDimenManual, 2, dimenLine::kDimenManual},
                          Case{dimenLine::kDimenUnset, 0, dimenLine::kDimenInvalid}}) {
        WallScene scene;
        Wall& a = scene.addWall({0, -60}, {0, 60});
        Wall& b = scene.addWall({100, -60}, {100, 60});
        Wall& gone = scene.addWall({200, -60}, {200, 60});
        auto* line = new dimenLine(&scene.document, nullptr);
        line->setPlan(scene.floor);
        line->setDimensionKind(c.kind);
        line->setBaseSegment(pvector(Location2(-10, 0), Location2(210, 0)));
        for (Wall* wall : {&a, &b, &gone}) {
            dimenMark mark = dimenLine::makeMark(wall, 5);
            mark.part = int16_t(wall->getCurrentPart());
            line->getMarks().push_back(mark);
        }
        // The line joins the floor's list before the wall is deleted, so that it is one of the
        // plan's lines at that moment. It is still read afterwards, even in the case where it has
        // become invalid.
        scene.floor->getDimensionList().push_back(line);
        gone.deleteFromPlan();
        ASSERT_EQ(line->getMarks().size(), c.marksLeft) << c.kind;
        EXPECT_EQ(line->getDimensionKind(), c.kindAfter);
        // A mark left without its object would point at nothing, so the marks that remain are
        // checked for their walls as well as counted.
        for (const dimenMark& mark : line->getMarks()) {
            EXPECT_NE(mark.object, static_cast<lobject*>(nullptr));
        }
        EXPECT_EQ(line->isWrittenAsRecord(), c.marksLeft >= 2);
    }
}

namespace {

// A context that keeps the lines and the texts (with their sizes) it is
// asked to draw, at a scale of pixels per plan unit.
class KeepingContext : public testing_support::PlainDrawingContext {
public:
    // Strokes and texts are kept in plan coordinates. The scale is there because the line asks the
    // context for it when it chooses sizes, such as the height of its numbers.
    explicit KeepingContext(double pixelsPerUnit)
    {
        devTrans scaled;
        scaled.scaleBy(pixelsPerUnit, pixelsPerUnit);
        setTransform(scaled);
    }
    void drawLine(const Location2& a, const Location2& b) override { lines.emplace_back(a, b); }
    void drawText(textRecord& record) override { texts.push_back(record); }
    // The strokes across the line (not along it) with both ends near the
    // point.
    size_t strokesNear(const Location2& p, double reach) const
    {
        // The dimension line and its pieces are left out by the test on y, so the count holds only
        // for lines running along x. Both ends must be within reach, which also leaves out long
        // strokes that merely pass the point.
        size_t count = 0;
        for (const auto& [a, b] : lines) {
            if (a.distanceTo(p) <= reach && b.distanceTo(p) <= reach && std::fabs(a.y - b.y) > 1e-9) {
                ++count;
            }
        }
        return count;
    }
    std::vector<std::pair<Location2, Location2>> lines;
    std::vector<textRecord> texts;
};

// The first unfilled (stroked) style of the symmetry asked.
uint8_t strokedStyle(bool symmetric)
{
    // Filled styles are skipped because the drawing tests count the strokes handed to drawLine. A
    // result of 0 again means that nothing matched.
    for (int style = 1; style <= kLastTerminatorStyle; ++style) {
        ArrowMetrics metrics;
        if (getArrowMetrics(style, metrics) && metrics.symmetric == symmetric && !metrics.filled) {
            return static_cast<uint8_t>(style);
        }
    }
    return 0;
}

} // namespace

// An inner mark belongs to two segments. A symmetric sign looks the same from both, so one is
// enough, while an arrow has to point into each segment. The strokes at the first mark, which has
// one segment only, serve as the unit: the inner mark must show one such set or two.
TEST(DimensionLineDrawing, ASymmetricTerminatorIsDrawnOnceAtAnInnerMarkAnArrowTwice)
{
    LayoutPlan p;
    // Lines drawn by hand and the automatic ones are drawn alike.
    for (const auto& [kind, symmetric] : {std::pair{dimenLine::kDimenManual, true},
                                          std::pair{dimenLine::kDimenManual, false},
                                          std::pair{dimenLine::kDimenUnset, true},
                                          std::pair{dimenLine::kDimenUnset, false}}) {
        SCOPED_TRACE(kind);
        dimenLine line = lineWithMarks(p.floor, {0.0, 50.0, 100.0}, kind);
        line.mArrowStyle = strokedStyle(symmetric);
        // Zero would mean that no style of this symmetry exists, and the counts below would then
        // say nothing about terminators.
        ASSERT_NE(line.mArrowStyle, 0);
        KeepingContext context(4.0);
        line.drawObject(context);
        // Wide enough for a whole terminator and far less than the 50 units between the marks, so
        // the strokes of one mark are not counted at another.
        const double reach = 6.0;
        const size_t atStart = context.strokesNear(Location2(0.0, 0.0), reach);
        const size_t inner = context.strokesNear(Location2(50.0, 0.0), reach);
        ASSERT_GT(atStart, 0u) << "no terminator at the first mark";
        EXPECT_EQ(inner, symmetric ? atStart : 2 * atStart) << "style " << int(line.mArrowStyle);
        EXPECT_EQ(context.texts.size(), 2u) << "one number per segment";
    }
}

// Drawing and hit testing have to agree on the scale, because the text height depends on it. That
// is why the same pixels per unit go into the context, the text boxes and the hits.
TEST(DimensionLineDrawing, ATemporaryDimensionIsDrawnAndHitLikeTheOthers)
{
    LayoutPlan p;
    TovelView view;
    view.setDocument(&p.document);
    view.setBasePlanPtr(p.floor);
    TempDimen temporary(view, Location2(0, 0), Location2(100, 0), 12.0, 1, 1);
    const double pixelsPerUnit = 4.0;
    KeepingContext context(pixelsPerUnit);
    temporary.drawObject(context);
    // Its number at the plan's height, and a terminator at each mark.
    ASSERT_EQ(context.texts.size(), 1u);
    EXPECT_NEAR(context.texts[0].size, temporary.getTextHeightFor(pixelsPerUnit, true), 1e-12);
    // The ends are asked from the object and not taken to be the two points it was made with,
    // since the line may stand away from them.
    EXPECT_GT(context.strokesNear(temporary.getBaseSegment().getStart(), 6.0), 0u);
    EXPECT_GT(context.strokesNear(temporary.getEndPoint(), 6.0), 0u);
    // The number is hit where it is laid out, and nowhere else.
    std::array<Location2, 4> box;
    std::array<Location2, 4> box2;
    ASSERT_TRUE(temporary.getTextBoxes(p.floor, pixelsPerUnit, 1, box, box2));
    // The average of the four corners, each adding a quarter. It is the middle of the box even
    // when the number is turned.
    Location2 centre(0.0, 0.0);
    for (const Location2& corner : box) {
        centre = Location2(centre.x + corner.x / 4.0, centre.y + corner.y / 4.0);
    }
    EXPECT_EQ(temporary.hitSegmentText(p.floor, pixelsPerUnit, centre, 0.01), 0);
    EXPECT_EQ(temporary.hitSegmentText(p.floor, pixelsPerUnit, Location2(50.0, -40.0), 0.01), -1);
}

// The base segment is never set here: rebuild derives it from the objects behind the start and end
// marks. Moving an object alone changes nothing until the next rebuild, which then stretches the
// line from 40 to 90 and puts the positions right.
TEST(DimensionLineDrawing, AnEditsOwnLineFollowsItsEndsAndIsDrawnToWhereTheyNowStand)
{
    LayoutPlan p;
    TiedPoint a(Location2(0, 0));
    TiedPoint b(Location2(40, 0));
    for (const int16_t kind : {dimenLine::kDimenTemporary, dimenLine::kDimenTransientA}) {
        SCOPED_TRACE(kind);
        // The previous round left this point at 90, so it is put back before the new line is
        // built.
        b.mAt = Location2(40, 0);
        dimenLine line(nullptr, nullptr);
        line.setPlan(p.floor);
        line.setDimensionKind(kind);
        line.getMarks().push_back(dimenLine::makeMark(&a, dimenLine::kStartMark));
        line.getMarks().push_back(dimenLine::makeMark(&b, dimenLine::kEndMark));
        line.rebuild();
        ASSERT_NEAR(line.getLength(), 40.0, 1e-9);
        b.mAt = Location2(90, 0);
        line.rebuild();
        EXPECT_NEAR(line.getLength(), 90.0, 1e-9);
        EXPECT_NEAR(line.getMarks()[0].mPosition, 0.0, 1e-9);
        EXPECT_NEAR(line.getMarks()[1].mPosition, 90.0, 1e-9);
        // Drawn as the edit's feedback: out to the moved end.
        KeepingContext context(1.0);
        // Lines of this kind are drawn on the screen only in single colour mode, so without it the
        // context would stay empty and no terminator could be found.
        context.setSingleColorMode(true);
        line.drawObject(context);
        EXPECT_GT(context.strokesNear(Location2(90, 0), 6.0), 0u) << "no terminator at the moved end";
        EXPECT_EQ(context.strokesNear(Location2(40, 0), 6.0), 0u) << "a terminator where the end stood";
    }
}

// The height shown is the smaller of the line's own height and 50 pixels turned into plan units.
// At 1000 pixels per unit that is 50 / 1000 = 0.05. In printing the limit does not apply, and the
// same scale gives the full height.
TEST(DimensionLineDrawing, NumbersStayAtMostFiftyPixelsHighOnTheScreen)
{
    LayoutPlan p;
    dimenLine line = lineWithMarks(p.floor, {0.0, 100.0});
    const double height = line.getTextHeight();
    ASSERT_GT(height, 0.0);
    struct Case {
        double pixelsPerUnit;
        bool printing;
        double shown;
    };
    for (const Case& c : {Case{1.0, false, height}, Case{1000.0, false, 50.0 / 1000.0},
                          Case{1000.0, true, height}}) {
        KeepingContext context(c.pixelsPerUnit);
        context.setPrinting(c.printing);
        line.drawObject(context);
        ASSERT_EQ(context.texts.size(), 1u);
        EXPECT_NEAR(context.texts[0].size, c.shown, 1e-12) << c.pixelsPerUnit << " printing " << c.printing;
    }
}

// Printing outweighs the colour mode: nothing reaches the printer with single colour on or off. On
// the screen the mode decides, so the same line is invisible as part of the plan and visible as
// feedback.
TEST(DimensionLineDrawing, AnEditsOwnLineNeverPrintsAndALineOfOneMarkDrawsNothing)
{
    LayoutPlan p;
    dimenLine transient = lineWithMarks(p.floor, {0.0, 100.0}, dimenLine::kDimenTransientA);
    for (const bool singleColour : {false, true}) {
        // A new context each round, since it collects what it is given and has no way here of
        // being emptied.
        KeepingContext printer(1.0);
        printer.setPrinting(true);
        printer.setSingleColorMode(singleColour);
        transient.drawObject(printer);
        EXPECT_TRUE(printer.lines.empty());
        EXPECT_TRUE(printer.texts.empty());
    }
    // On the screen only as the edit's feedback, in one colour, with its
    // terminators and its number.
    KeepingContext plain(1.0);
    transient.drawObject(plain);
    EXPECT_TRUE(plain.lines.empty()) << "an edit's own line drawn as part of the plan";
    KeepingContext screen(1.0);
    screen.setSingleColorMode(true);
    transient.drawObject(screen);
    EXPECT_FALSE(screen.lines.empty()) << "the edit's feedback is not drawn on the screen";
    EXPECT_EQ(screen.texts.size(), 1u);

    dimenLine lone = lineWithMarks(p.floor, {0.0, 100.0});
    // One mark leaves no segment, although the base is still 100 long. The line must draw nothing
    // rather than an unmarked stroke.
    lone.getMarks().pop_back();
    KeepingContext context(1.0);
    lone.drawObject(context);
    EXPECT_TRUE(context.lines.empty());
}

namespace {

// The Manual Dimension tool of an edit on a plan view, with lines of the
// plan to break.
struct ToolScene : WallScene {
    ToolScene()
    {
        controller = new edit(view);
        controller->setMode(459);
    }
    ~ToolScene()
    {
        // The tool goes first because it holds a reference to the controller. Its destructor also
        // puts back the indicator preference, which must happen while the edit is still there.
        tool.reset();
        edit::destroy(controller);
    }
    CreateDimenLineBehavior& makeTool()
    {
        // The scene keeps the tool and hands out a reference, valid until the scene goes. Each
        // test calls this once per scene.
        tool = std::make_unique<CreateDimenLineBehavior>(*controller);
        return *tool;
    }
    // A line along +x at the height with marks at the positions.
    dimenLine* addLine(const std::vector<double>& positions, double y = 0.0, int16_t kind = dimenLine::kDimenManual)
    {
        // The positions are places in x, but a mark stores its distance from the line's start, so
        // the first one is subtracted: 100, 110, 120, 130 become 0, 10, 20, 30. The list must hold
        // at least one position and ascend. The pointer returned is also in the floor's list,
        // where the tool looks for lines.
        auto* line = new dimenLine(&document, nullptr);
        line->setPlan(floor);
        line->setDimensionKind(kind);
        line->setBaseSegment(pvector(Location2(positions.front(), y), Location2(positions.back(), y)));
        for (double p : positions) {
            dimenMark mark;
            mark.mPosition = p - positions.front();
            line->getMarks().push_back(mark);
        }
        floor->getDimensionList().push_back(line);
        return line;
    }
    edit* controller = nullptr;
    std::unique_ptr<CreateDimenLineBehavior> tool;
};

} // namespace

// The guide fills the stretch between the end of the built line and the pointer. It is shown only
// when that stretch runs on in the drag's direction, seen from the line's own sense, and it must
// not pile up as the drag goes on.
TEST(ManualDimensionTool, TheGuideRunsOnFromTheLinesEndToThePointerOnlyWhileThePointerLiesBeyondIt)
{
    struct Case {
        Vector2 segment;
        Vector2 drag;
        Vector2 direction;
        bool shown;
    };
    // The third number is the length. A segment of length 0 has a direction but no extent, and the
    // fourth case expects no guide for it although it points the right way.
    const Vector2 east(1.0, 0.0, 10.0);
    const Vector2 west(-1.0, 0.0, 10.0);
    const Vector2 north(0.0, 1.0, 10.0);
    for (const Case& c : {Case{east, east, east, true}, Case{west, east, east, false},
                          Case{north, east, east, false}, Case{Vector2(1.0, 0.0, 0.0), east, east, false},
                          // A line turned against the drag: the guide runs back along it.
                          Case{east, east, west, true}, Case{west, east, west, false},
                          Case{north, east, west, false}}) {
        EXPECT_EQ(CreateDimenLineBehavior::guideApplies(c.segment, c.drag, c.direction), c.shown)
            << c.segment.dx << "," << c.segment.dy << " drag " << c.drag.dx << " line " << c.direction.dx;
    }

    ToolScene scene;
    scene.view.setTransform(devTrans());
    scene.addWall({0, -60}, {0, 60});
    scene.addWall({120, -60}, {120, 60});
    CreateDimenLineBehavior& tool = scene.makeTool();
    // Reads the guide back as a segment, or nothing when there is none. Each reading also checks
    // that the guide is among the feedback copies exactly once, so a leftover or doubled copy is
    // noticed.
    const auto guideSegment = [&tool]() -> std::optional<pvector> {
        const auto* guide = dynamic_cast<const Line*>(tool.getGuide());
        if (guide == nullptr) {
            return std::nullopt;
        }
        // The guide is drawn as one of the feedback copies, once.
        const auto& copies = tool.getFeedbackCopies();
        EXPECT_EQ(std::count_if(copies.begin(), copies.end(),
                                [guide](const EditObjectCopy& copy) { return copy.getFirst().get() == guide; }),
                  1);
        return guide->getPvector();
    };
    // Dragged on past the second wall: from the line's end at that wall on
    // to the pointer.
    tool.setPoints(Location2(-30, 10), Location2(150, 10));
    std::unique_ptr<dimenLine> line = tool.buildLine(scene.view);
    ASSERT_NE(line, nullptr);
    tool.updateGuide(*line);
    std::optional<pvector> shown = guideSegment();
    ASSERT_TRUE(shown.has_value()) << "no guide beyond the line";
    EXPECT_NEAR(shown->getStart().distanceTo(line->getEndPoint()), 0.0, 1e-9);
    EXPECT_NEAR(shown->getEndPoint(ENDV).distanceTo(Location2(150, 10)), 0.0, 1e-9);
    EXPECT_EQ(tool.getFeedbackCopies().size(), 1u);

    // The pointer short of the line's end: no guide, and the last one gone.
    tool.setPoints(Location2(-30, 10), Location2(100, 10));
    tool.updateGuide(*line);
    EXPECT_EQ(tool.getGuide(), nullptr);
    EXPECT_TRUE(tool.getFeedbackCopies().empty());

    // No line to build: the guide runs from the press to the pointer, and a
    // step later it is the only one.
    tool.setPoints(Location2(-30, 10), Location2(60, 10));
    // A line without marks has no end to continue from, so the press at (-30, 10) takes its place.
    dimenLine empty = scene.manualLine({-30, 10}, {60, 10});
    tool.updateGuide(empty);
    // Called twice on purpose: the second call has to replace the first guide, which the count of
    // one copy at the end confirms.
    tool.updateGuide(empty);
    shown = guideSegment();
    ASSERT_TRUE(shown.has_value());
    EXPECT_NEAR(shown->getStart().distanceTo(Location2(-30, 10)), 0.0, 1e-9);
    EXPECT_NEAR(shown->getEndPoint(ENDV).distanceTo(Location2(60, 10)), 0.0, 1e-9);
    EXPECT_EQ(tool.getFeedbackCopies().size(), 1u);
}

// The tool changes a preference that outlives it, so it has to remember the old value and put it
// back. Both starting values are tried, because a tool that simply switched the flag on at its end
// would pass with only one of them.
TEST(ManualDimensionTool, ItTurnsTheLineIndicatorsOffWhileItLives)
{
    PrefMgr& prefs = getPrefMgr();
    // The preferences are shared by the whole test program, so the value found here is written
    // back at the end.
    const bool before = prefs.getFlag(kPrefStartEndLineIndicators2);
    for (const bool on : {true, false}) {
        prefs.setFlag(kPrefStartEndLineIndicators2, on);
        {
            ToolScene scene;
            CreateDimenLineBehavior& tool = scene.makeTool();
            EXPECT_FALSE(prefs.getFlag(kPrefStartEndLineIndicators2));
            EXPECT_EQ(tool.savedStartEndIndicators(), on);
        }
        EXPECT_EQ(prefs.getFlag(kPrefStartEndLineIndicators2), on);
    }
    prefs.setFlag(kPrefStartEndLineIndicators2, before);
}

TEST(ManualDimensionTool, ADragAlongALineIsTakenToBreakItOnlyWhenItRunsWithIt)
{
    struct Case {
        double from;
        double to;
        bool taken;
    };
    // A 30-long line from x = 100: its marks at 100, 110, 120, 130.
    const std::vector<Case> cases{
        {105.0, 125.0, true},   // within the line
        {90.0, 125.0, false},   // a third of its length before the first mark
        {100.0, 150.0, true},   // 20 past the last: under two unit modules
        {100.0, 160.0, false},  // 30 past the last
        {125.0, 105.0, true},   // against the line's direction
    };
    // A scene for each case, so that one line is on the floor and the answer can only be that line
    // or none.
    for (const Case& c : cases) {
        ToolScene scene;
        scene.view.setTransform(devTrans());
        dimenLine* line = scene.addLine({100.0, 110.0, 120.0, 130.0});
        CreateDimenLineBehavior& tool = scene.makeTool();
        tool.setPoints(Location2(c.from, 0.0), Location2(c.to, 0.0));
        // Receive the stretch of the line that the drag covers. Their values are not checked here;
        // breakLine takes such a pair in the next test.
        double s = 0.0;
        double e = 0.0;
        EXPECT_EQ(tool.findLineToBreak(*scene.floor, scene.view, s, e) == line, c.taken) << c.from << " to " << c.to;
    }
    // Of two lines as near, the later one in the plan.
    ToolScene scene;
    // The two lines lie 0.2 above and 0.2 below the drag and have the same marks, so nothing but
    // their order in the list can tell them apart.
    scene.addLine({100.0, 110.0, 120.0, 130.0}, 0.2);
    dimenLine* later = scene.addLine({100.0, 110.0, 120.0, 130.0}, -0.2);
    CreateDimenLineBehavior& tool = scene.makeTool();
    tool.setPoints(Location2(105.0, 0.0), Location2(125.0, 0.0));
    double s = 0.0;
    double e = 0.0;
    EXPECT_EQ(tool.findLineToBreak(*scene.floor, scene.view, s, e), later);
}

// A gap goes when at least three quarters of it are covered. From 12 to 38 the drag covers 26 of
// the 30 units of the middle gap, about 87 percent. From 15 to 35 it covers 20, about 67 percent,
// and nothing is removed.
TEST(ManualDimensionTool, BreakingRemovesTheGapsTheDragCoversMostly)
{
    {
        // Covering most of the middle gap: two lines of two marks.
        ToolScene scene;
        dimenLine* line = scene.addLine({0.0, 10.0, 40.0, 50.0});
        CreateDimenLineBehavior& tool = scene.makeTool();
        // The two numbers are distances along the line. This line starts at x = 0, so they can be
        // read as x as well.
        tool.breakLine(scene.view, *scene.floor, *line, 12.0, 38.0);
        ASSERT_EQ(scene.floor->getDimensionList().size(), 2u);
        auto* second = dynamic_cast<dimenLine*>(scene.floor->getDimensionList()[1]);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(line->getMarks().size(), 2u);
        EXPECT_EQ(second->getMarks().size(), 2u);
        EXPECT_NEAR(second->getBaseSegment().getStart().x, 40.0, 1e-9);
        // The pieces left by a break become the selection, so that the user can go on with them:
        // both halves here, and the whole line when nothing was removed.
        EXPECT_EQ(scene.controller->getSelection().size(), 2u);
    }
    {
        // Less than three quarters of every gap: the line stays whole.
        ToolScene scene;
        dimenLine* line = scene.addLine({0.0, 10.0, 40.0, 50.0});
        CreateDimenLineBehavior& tool = scene.makeTool();
        tool.breakLine(scene.view, *scene.floor, *line, 15.0, 35.0);
        ASSERT_EQ(scene.floor->getDimensionList().size(), 1u);
        EXPECT_EQ(line->getMarks().size(), 4u);
        EXPECT_EQ(scene.controller->getSelection(), std::vector<lobject*>{line});
    }
    {
        // The only gap of an automatic line: the line goes.
        ToolScene scene;
        dimenLine* line = scene.addLine({0.0, 30.0}, 0.0, dimenLine::kDimenUnset);
        CreateDimenLineBehavior& tool = scene.makeTool();
        // The drag covers the gap completely. With it gone no measurable line is left, so the
        // floor's list and the selection are both empty, and the pointer is not read after this
        // call.
        tool.breakLine(scene.view, *scene.floor, *line, -1.0, 31.0);
        EXPECT_TRUE(scene.floor->getDimensionList().empty());
        EXPECT_TRUE(scene.controller->getSelection().empty());
    }
}

// Four marks make three segments and so three entities, with no loose lines or texts beside them.
// The text height is written in drawing units: with a unit scale of 2 it is twice the plan's.
TEST(DimensionLineDrawing, ExportedToADrawingEachSegmentIsOneDimensionEntity)
{
    LayoutPlan p;
    host::drawdb::Database database(true);
    DWGDirectToolkit::Toolkit toolkit;
    toolkit.database = &database;
    // Has to follow the choice of the database, as it selects the model space of the one set at
    // that moment. The same pair of steps is repeated below for the second database.
    toolkit.useModelSpace();
    toolkit.currentDimStyleName = "Standard";
    TovelView view;
    view.setBasePlanPtr(p.floor);
    DWGDirectToolkit::DWGDirectContext context(&view, &toolkit);
    context.nativeDimensions = true;
    context.unitScale = 2.0;
    dimenLine line = lineWithMarks(p.floor, {0.0, 10.0, 40.0, 100.0});
    line.getMarks()[1].mDistance = 5.0;
    line.drawObject(context);
    const auto model = host::drawdb::cast<host::drawdb::BlockTableRecord>(database.getModelSpaceId());
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->entities().size(), 3u);
    const auto first = host::drawdb::cast<host::drawdb::DbDimension>(model->entities()[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->dimensionVariable("DIMTXT"), line.getTextHeight() * 2.0);
    // Without native dimensions the line is drawn as lines and texts.
    host::drawdb::Database plain(true);
    // The toolkit is pointed at a new database, so the entities of the first export cannot be
    // counted again. The first database stays alive, because one of its entities is still used to
    // compare class names.
    toolkit.database = &plain;
    toolkit.useModelSpace();
    context.nativeDimensions = false;
    line.drawObject(context);
    const auto drawn = host::drawdb::cast<host::drawdb::BlockTableRecord>(plain.getModelSpaceId());
    for (const auto& entity : drawn->entities()) {
        EXPECT_STRNE(entity->className(), first->className());
    }
    EXPECT_GT(drawn->entities().size(), 3u);
}

// Without a view the box covers the line and its terminators only, since a number's size needs a
// scale. With a view the numbers are added. Symmetric signs are centred on the end marks and so
// stick out by the margin, while arrows lie inside the marks.
TEST(DimensionLineDrawing, ItsBoxHoldsTheTerminatorsAndWithAViewItsNumbers)
{
    LayoutPlan p;
    dimenLine line = lineWithMarks(p.floor, {0.0, 100.0});
    line.mArrowStyle = strokedStyle(true);
    const double margin = line.getArrowSize(p.floor) * p.floor->getFineIncrement() * 1.05;
    BoundingBox bare(1);
    line.addToBounds(nullptr, bare);
    ASSERT_TRUE(bare.isValid());
    EXPECT_NEAR(bare.minX, -margin, 1e-9);
    EXPECT_NEAR(bare.maxX, 100.0 + margin, 1e-9);
    EXPECT_NEAR(bare.maxY, margin, 1e-9);
    // A number above the line reaches beyond the terminators' margin.
    line.mTextPlacement = 1;
    TovelView view;
    view.setBasePlanPtr(p.floor);
    BoundingBox withNumbers(1);
    line.addToBounds(&view, withNumbers);
    std::array<Location2, 4> box;
    std::array<Location2, 4> box2;
    ASSERT_TRUE(line.getTextBoxes(p.floor, 1.0, 1, box, box2));
    double top = box[0].y;
    for (const Location2& corner : box) {
        top = std::max(top, corner.y);
    }
    // Makes sure the number really is the highest part. Otherwise the comparison after it could
    // hold even if numbers were left out of the box.
    ASSERT_GT(top, margin);
    EXPECT_NEAR(withNumbers.maxY, top, 1e-9);
    // An arrow terminator does not reach past the end marks.
    line.mArrowStyle = strokedStyle(false);
    BoundingBox arrows(1);
    line.addToBounds(nullptr, arrows);
    EXPECT_NEAR(arrows.minX, 0.0, 1e-9);
    EXPECT_NEAR(arrows.maxX, 100.0, 1e-9);
}

// The closest-point algorithm is put in at a chosen place, because the order of the list matters.
// The cases show the rule: before 7 if the list has it, otherwise before 18, otherwise before 17,
// and not at all when none of these is present.
TEST(ManualDimensionTool, WhileDraggingItSnapsToThePointNearestThePressWhenAskedTo)
{
    PrefMgr& prefs = getPrefMgr();
    // The flag belongs to the whole test program and every case overwrites it, so it is saved here
    // and written back at the end.
    const bool before = prefs.getFlag(kPrefCadSnapToObject);
    const auto kinds = [](const SnapAlgorithmList& list) {
        std::vector<int32_t> out;
        for (const auto& algorithm : list) {
            out.push_back(algorithm->getKind());
        }
        return out;
    };
    const auto listOf = [](const std::vector<int32_t>& wanted) {
        // Each case gets freshly made algorithms, and the tool changes the list in place, so
        // nothing carries over from one case to the next.
        SnapAlgorithmList list;
        for (const int32_t kind : wanted) {
            list.push_back(std::make_shared<GenericSnapAlgorithm>(kind));
        }
        return list;
    };
    struct Case {
        bool preference;
        bool dragging;
        std::vector<int32_t> given;
        std::vector<int32_t> wanted;
    };
    const int32_t c = kSnapClosestPoint;
    const std::vector<Case> cases{
        {true, true, {3, 17, 18, 7}, {3, 17, 18, c, 7}},
        {true, true, {3, 17, 18}, {3, 17, c, 18}},
        {true, true, {3, 17}, {3, c, 17}},
        {true, true, {3, 4}, {3, 4}},
        {false, true, {3, 7}, {3, 7}},
        {true, false, {3, 7}, {3, 7}},
    };
    for (const Case& k : cases) {
        prefs.setFlag(kPrefCadSnapToObject, k.preference);
        ToolScene scene;
        CreateDimenLineBehavior& tool = scene.makeTool();
        if (k.dragging) {
            // Puts the tool into the dragging state. Without it the list stays as it was, even
            // with the preference on, as the last case shows.
            tool.mouseDown(nullptr);
        }
        SnapAlgorithmList list = listOf(k.given);
        tool.adjustSnapAlgorithms(list);
        EXPECT_EQ(kinds(list), k.wanted) << k.preference << k.dragging << k.given.size();
    }
    prefs.setFlag(kPrefCadSnapToObject, before);
}

// Two conditions have to meet before the search gives up: more than 5000 points and more than a
// tenth of a second. With the clock standing still all 5200 walls are found. With a second per
// reading the time is soon up, but the search still goes on until it holds 5001.
TEST(DimensionLineMarks, TheSearchForPointsStopsPastFiveThousandOnceATenthOfASecondHasGone)
{
    struct Case {
        double step;
        size_t points;
    };
    // The clock stands still, or every reading is a second later.
    for (const Case& c : {Case{0.0, 5200u}, Case{1.0, 5001u}}) {
        WallScene scene;
        // Straight into the floor's list: nothing to join with.
        for (int32_t i = 0; i < 5200; ++i) {
            auto* wall = new Wall();
            // The walls stand 10 apart from x = 0 to 51990 and each is crossed once at y = 10, so
            // the number of points equals the number of walls visited.
            wall->setReferenceLine(pvector(Location2(10.0 * i, -60), Location2(10.0 * i, 60)));
            wall->setThickness(6.0);
            scene.floor->getWalls().setAt(i, wall);
            wall->attachToPlan(scene.floor);
            wall->setDocument(scene.document);
        }
        double now = 0.0;
        // The source is replaced for the whole program by a function that refers to the local
        // clock value, so it must be exchanged again before that value goes out of scope. Each
        // reading first adds the step and then returns the sum.
        const EditClockSource previous = setEditClockSource([&now, &c] { return now += c.step; });
        dimenLine line(&scene.document, nullptr);
        line.setPlan(scene.floor);
        line.setDimensionKind(dimenLine::kDimenManual);
        line.setBaseSegment(pvector(Location2(-5, 10), Location2(52005, 10)));
        line.collectPoints(scene.view);
        // Put back before the expectation and before the loop's variables end, so that later tests
        // do not read this clock.
        setEditClockSource(previous);
        EXPECT_EQ(static_cast<size_t>(line.getPointCount()), c.points) << c.step;
    }
}

// The points lie 6, 5, 4, 3, 2 and 1 from the line, on alternating sides. Keeping half of them
// means keeping 3, 2 and 1, so nearness must be judged without the sign: by signed value the
// points furthest below would seem the nearest.
TEST(DimensionLineMarks, ThinningKeepsTheNearerHalf)
{
    WallScene scene;
    Wall& wall = scene.addWall({0, -60}, {0, 60});
    dimenLine line(nullptr, nullptr);
    line.setBaseSegment(pvector(Location2(0, 0), Location2(100, 0)));
    for (int i = 0; i < 6; ++i) {
        line.addDimensionPointAt(0.0, wall, 5, Location2(10.0 * i, (i % 2 == 0 ? 1.0 : -1.0) * (6 - i)));
    }
    line.thinPoints();
    ASSERT_EQ(line.getPointCount(), 3);
    for (int32_t i = 0; i < line.getPointCount(); ++i) {
        EXPECT_LE(std::fabs(line.getPoint(i).point.y), 3.0);
    }
    dimenLine few(nullptr, nullptr);
    few.setBaseSegment(pvector(Location2(0, 0), Location2(100, 0)));
    few.addDimensionPointAt(0.0, wall, 5, Location2(10.0, 0.0));
    // Created just before the call, so that it counts only what thinning a single point reports.
    // The point is kept and one report is made.
    testing_support::ReportWatch watch;
    few.thinPoints();
    EXPECT_EQ(few.getPointCount(), 1);
    ASSERT_EQ(watch.added().size(), 1u);
}

// Being on the same floor is not enough to offer a point: the second wall has the same x as the
// first but begins 490 above the line. The CAD line touches the dimension line with its lower end
// at (50, 10) and has to be found beside the wall.
TEST(DimensionLineMarks, OnAFloorTheLineFindsNearWallsAndTheFloorsOtherObjects)
{
    WallScene scene;
    scene.document.getGenInfo()->setDisplayOption(13, true);
    scene.document.getGenInfo()->setDisplayOption(14, true);
    Wall& near = scene.addWall({0, -60}, {0, 60});
    scene.addWall({0, 500}, {0, 620});
    // A CAD line of the floor's annotations, ending on the dimension line.
    auto* cad = new Line(pvector(Location2(50, 10), Location2(50, 80)));
    scene.floor->addObject(cad);
    dimenLine line = scene.manualLine({-30, 10}, {100, 10});
    line.collectPoints(scene.view);
    std::vector<const lobject*> objects;
    for (int32_t i = 0; i < line.getPointCount(); ++i) {
        objects.push_back(line.getPoint(i).object);
    }
    EXPECT_NE(std::find(objects.begin(), objects.end(), &near), objects.end()) << "the wall crossed";
    EXPECT_NE(std::find(objects.begin(), objects.end(), cad), objects.end()) << "the floor's CAD line";
    for (const lobject* object : objects) {
        EXPECT_TRUE(object == &near || object == cad) << "an object off the line offered a point";
    }
}

// The arguments are the mark, whether to add a new one instead of moving it, and the place dropped
// on. Empty plan removes a mark only while at least two others remain, because a line needs two
// marks to measure anything.
TEST(DimensionLineExtensions, AMarkMovedOntoAWallTakesItAndOntoEmptySpaceIsKeptOrDropped)
{
    WallScene scene;
    scene.view.setPickTolerance(1.0);
    Wall& left = scene.addWall({0, -60}, {0, 60});
    Wall& middle = scene.addWall({60, -60}, {60, 60});
    Wall& right = scene.addWall({120, -60}, {120, 60});
    dimenLine line = scene.manualLine({-30, 10}, {150, 10});
    line.collectPoints(scene.view);
    ASSERT_TRUE(line.marksFromPoints(scene.view, 4.0));
    ASSERT_EQ(line.getMarks().size(), 3u);

    // The last mark dragged onto empty plan: it goes, two are left.
    line.moveExtensionTo(2, false, Location2(200, 10), scene.view);
    ASSERT_EQ(line.getMarks().size(), 2u);
    EXPECT_EQ(line.getMarks()[1].object, &middle);
    // With two left a mark dragged onto empty plan stays.
    line.moveExtensionTo(1, false, Location2(200, 10), scene.view);
    ASSERT_EQ(line.getMarks().size(), 2u);
    EXPECT_EQ(line.getMarks()[1].object, &middle);
    // Onto a wall's body: the mark moves there and the line measures to it.
    line.moveExtensionTo(1, false, Location2(121, 10), scene.view);
    ASSERT_EQ(line.getMarks().size(), 2u);
    EXPECT_EQ(line.getMarks()[1].object, &right);
    EXPECT_EQ(line.getMarks()[0].object, &left);
    EXPECT_NEAR(line.getLength(), 120.0, 3.0 + 1e-9);
    // A new extension line onto the middle wall.
    line.moveExtensionTo(0, true, Location2(59, 10), scene.view);
    ASSERT_EQ(line.getMarks().size(), 3u);
    EXPECT_EQ(line.getMarks()[1].object, &middle);
}

// A wall parallel to the line has no crossing to measure, only ends. The middle of this one is
// therefore refused, while a point near its end at x = 100 is taken and gives 130, measured from
// the line's start at -30.
TEST(DimensionLineExtensions, AWallAlongTheLineIsTakenOnlyNearItsEnds)
{
    WallScene scene;
    scene.view.setPickTolerance(1.0);
    Wall& across = scene.addWall({0, -60}, {0, 60});
    Wall& along = scene.addWall({20, 20}, {100, 20});
    dimenLine line = scene.manualLine({-30, 10}, {150, 10});
    dimenMark mark;
    EXPECT_FALSE(line.attachMarkAt(mark, Location2(60, 20), scene.view)) << "the middle of the wall";
    ASSERT_TRUE(line.attachMarkAt(mark, Location2(99, 21), scene.view)) << "its end";
    EXPECT_EQ(mark.object, &along);
    EXPECT_NEAR(line.markPosition(mark), 130.0, 1e-6);
    ASSERT_TRUE(line.attachMarkAt(mark, Location2(0.5, 10), scene.view));
    EXPECT_EQ(mark.object, &across);
}

// A wall's crossing kind without the second-crossing step.
static int16_t attachedWallKind(const dimenMark& mark)
{
    // Kinds up to and including the step are returned unchanged; only larger ones have it taken
    // off.
    return mark.kind > Wall::kCrossingCodeStep ? int16_t(mark.kind - Wall::kCrossingCodeStep) : mark.kind;
}

// Places one object of each sort where no other can be picked, then checks both the object and the
// point kind the mark receives. The kind tells later updates which point of the object to follow,
// so the right object with the wrong kind would measure something else.
TEST(ExtensionLineAttach, EachKindOfObjectUnderThePointerGivesTheMarkItsOwnPoint)
{
    WallScene scene;
    scene.view.setPickTolerance(1.0);
    // A wall along the line holding a door 30 wide centred at x = 160.
    Wall& along = scene.addWall({100, 40}, {220, 40});
    auto* entry = new door(&scene.document);
    entry->setWidth(30.0);
    entry->setWall(&along);
    // Counted from the wall's start at x = 100, which puts the centre at 160 and the door's sides
    // at 145 and 175.
    entry->setPositionAlong(60.0);
    along.attachOpening(entry);
    auto* outlet = new Electrical(&scene.document);
    outlet->setStoredPosition({60, 80});
    scene.floor->getElectricals().push_back(outlet);
    auto* marker = new callout(&scene.document, scene.floor);
    marker->setCentre({250, 120});
    scene.floor->addObject(marker);
    auto* board = new BillBoard(&scene.document);
    board->setAxis(pvector(Location2(300, 60), Location2(324, 60)));
    scene.floor->addBillboard(board);
    // A flight running up across the line at x = 400, 36 wide: picked by
    // its running line, its sides along x = 382 and x = 418.
    scene.document.getGenInfo()->setDisplayOption(13, true);
    std::unique_ptr<stairSection> flight = flightThrough({{400, -50}, {400, 50}});
    // The picture takes a raw pointer, so the unique pointer lets go of the flight. The bare
    // pointer is kept to compare with the marks.
    stairSection* stairs = flight.release();
    scene.floor->getPicture().addObject(stairs, -1, 0);
    // A CAD line along the dimension line.
    auto* cad = new Line(pvector(Location2(-20, 30), Location2(40, 30)));
    scene.floor->addObject(cad);

    struct Case {
        const char* what;
        Location2 p;
        const lobject* object;
        int16_t kind;
    };
    const Case cases[] = {
        {"the door in the wall along the line: its centre", {160, 41}, entry, 1},
        {"the electrical outlet", {60, 80}, outlet, 0},
        {"the callout", {250, 120}, marker, 0},
        {"the billboard", {312, 60}, board, 0},
        {"on the flight's running line nearer side 1: that side", {401, 10}, stairs, int16_t(4 | 0x80)},
        {"nearer side 0", {399, 10}, stairs, 4},
        {"the CAD line's end", {39.5, 30}, cad, 105},
        {"the CAD line's start", {-19.5, 30}, cad, 104},
    };
    dimenLine line = scene.manualLine({-30, 10}, {500, 10});
    for (const Case& c : cases) {
        // A new mark each time, so that an object left over from the case before cannot pass for a
        // hit.
        dimenMark mark;
        ASSERT_TRUE(line.attachMarkAt(mark, c.p, scene.view)) << c.what;
        EXPECT_EQ(mark.object, c.object) << c.what;
        EXPECT_EQ(mark.kind, c.kind) << c.what;
    }
    // Past the reach of the CAD line's ends along the dimension line, and
    // beside the door on the wall along the line, nothing is taken; nor on
    // empty plan.
    for (const Location2& p : {Location2(10, 30), Location2(130, 41), Location2(250, 300)}) {
        dimenMark mark;
        EXPECT_FALSE(line.attachMarkAt(mark, p, scene.view)) << p.x << ", " << p.y;
    }
}

// Which layers the view shows decides which of a wall's lines can be taken. With the main layer
// lines shown, its middle and faces replace the wall line and the surfaces. With both layers
// hidden the wall line is still available, so a visible wall can be marked in either case.
TEST(ExtensionLineAttach, TheMainLayerLinesAndTheLayerLinesLayersDecideWhichLineOfAWallIsTaken)
{
    WallScene scene;
    scene.view.setPickTolerance(1.0);
    // A wall across the line at x = 60, 6 thick: faces at 57 and 63.
    Wall& wall = scene.addWall({60, -60}, {60, 60});
    dimenLine line = scene.manualLine({-30, 10}, {500, 10});
    const LayerID mainLines(-75);
    const LayerID layerLines(-17);
    struct Case {
        const char* what;
        bool mainShown;
        bool layerShown;
        Location2 p;
        std::vector<int16_t> kinds;
    };
    const Case cases[] = {
        {"the wall line", false, true, {60, 10}, {1}},
        {"a surface", false, true, {57.2, 10}, {4, 5}},
        {"the main layer's middle instead of the wall line", true, true, {60, 10}, {3}},
        {"a main layer face instead of the surface", true, false, {57.2, 10}, {2, 7}},
        {"the wall line with both hidden", false, false, {60, 10}, {1}},
    };
    for (const Case& c : cases) {
        // The view keeps these settings from case to case, so every case sets both layers and does
        // not rely on the one before.
        scene.view.setLayerDisplayed(mainLines, c.mainShown);
        scene.view.setLayerDisplayed(layerLines, c.layerShown);
        ASSERT_EQ(scene.view.isLayerDisplayed(mainLines), c.mainShown) << c.what;
        dimenMark mark;
        ASSERT_TRUE(line.attachMarkAt(mark, c.p, scene.view)) << c.what;
        EXPECT_EQ(mark.object, &wall) << c.what;
        EXPECT_NE(std::find(c.kinds.begin(), c.kinds.end(), attachedWallKind(mark)), c.kinds.end())
            << c.what << ": kind " << mark.kind;
        // The line starts at x = -30, so a crossing at 60 has position 90. For the point at 57.2
        // the expected value is 87.2 and the face itself gives 87, within the tolerance.
        EXPECT_NEAR(line.markPosition(mark), c.p.x + 30.0, 0.5) << c.what;
    }
    // A wall on a layer the view hides takes no mark.
    scene.view.setLayerDisplayed(mainLines, false);
    // Hiding the wall's own layer removes the wall as a whole, unlike the two layers above, which
    // only choose among its lines.
    scene.view.setLayerDisplayed(wall.getEffectiveLayerId(), false);
    dimenMark mark;
    EXPECT_FALSE(line.attachMarkAt(mark, Location2(60, 10), scene.view));
}

// The same wall and the same point are used for both lines, so that the kind alone makes the
// difference. The locked line refuses the wall but takes the CAD line in the floor's picture, at
// 120 + 30 = 150 from its start.
TEST(ExtensionLineAttach, ALineLockedToAnAxisTakesOnlyTheCadDrawingsObjects)
{
    WallScene scene;
    scene.view.setPickTolerance(1.0);
    Wall& wall = scene.addWall({60, -60}, {60, 60});
    auto* cad = new Line(pvector(Location2(120, 0), Location2(120, 40)));
    scene.floor->getPicture().addObject(cad, -1, 0);
    dimenLine free = scene.manualLine({-30, 10}, {500, 10});
    dimenLine locked = scene.manualLine({-30, 10}, {500, 10});
    locked.setDimensionKind(dimenLine::kDimenHorizontal);
    dimenMark mark;
    ASSERT_TRUE(free.attachMarkAt(mark, Location2(60, 10), scene.view));
    EXPECT_EQ(mark.object, &wall);
    EXPECT_FALSE(locked.attachMarkAt(mark, Location2(60, 10), scene.view)) << "no wall for a locked line";
    ASSERT_TRUE(locked.attachMarkAt(mark, Location2(120.5, 10), scene.view));
    EXPECT_EQ(mark.object, cad);
    EXPECT_NEAR(locked.markPosition(mark), 150.0, 1e-9);
}

// A surface mark refers to a boundary of the wall's layers by index, and an update works the index
// out again from where the mark lies. Lines locked to an axis are left out of this and must return
// the indexes they were given.
TEST(DimensionLineEditing, AnUpdateGivesEachWallMarkTheIndexOfTheWallLayerItLiesOn)
{
    WallScene scene;
    Wall& wall = scene.addWall({60, -60}, {60, 60});
    Wall& other = scene.addWall({120, -60}, {120, 60});
    const int part = wall.getCurrentPart();
    const int32_t last = wall.getPartLineCount(part) - 1;
    // With a single boundary both marks would share one index, and the comparison further down
    // could not tell them apart.
    ASSERT_GE(last, 1) << "the wall has a boundary on each side";
    for (const int16_t kind : {dimenLine::kDimenManual, dimenLine::kDimenHorizontal}) {
        SCOPED_TRACE(kind);
        dimenLine line = scene.manualLine({-30, 10}, {150, 10});
        line.setDimensionKind(kind);
        dimenMark near;
        dimenMark far;
        dimenMark beyond;
        ASSERT_TRUE(line.makeMarkAt(wall, near, 4, 0, false, false, 0));
        ASSERT_TRUE(line.makeMarkAt(wall, far, 5, 0, false, false, 0));
        ASSERT_TRUE(line.makeMarkAt(other, beyond, 1, 0, false, false, 0));
        // The outermost indexes, set before the marks are copied into the line; changing these
        // local marks later would not reach the line.
        near.setPointIndex(last);
        far.setPointIndex(0);
        line.getMarks() = {near, far, beyond};
        line.update(0);
        ASSERT_EQ(line.getMarks().size(), 3u);
        // Each surface mark lies on the boundary of its own side.
        const int32_t nearIndex = line.getMarks()[0].mPointIndex;
        const int32_t farIndex = line.getMarks()[1].mPointIndex;
        if (kind == dimenLine::kDimenHorizontal) {
            EXPECT_EQ(nearIndex, last) << "a line locked to an axis keeps the indexes";
            EXPECT_EQ(farIndex, 0);
            continue;
        }
        EXPECT_NE(nearIndex, farIndex);
        for (size_t i : {size_t(0), size_t(1)}) {
            const int32_t index = line.getMarks()[i].mPointIndex;
            ASSERT_GE(index, 0);
            // The line returned is handed over to the caller, so a unique pointer takes it. An
            // index is right when the mark's own point lies on that boundary, which makes its
            // distance from its projection zero.
            const std::unique_ptr<Line> boundary(wall.getPart(part).makeLayerLine(index));
            const Location2 p = line.markObjectPoint(i);
            EXPECT_NEAR(boundary->getPvector().projectPoint(p).distanceTo(p), 0.0, 1e-6) << i;
        }
    }
}

// Moving the line by its edge has to change the kept distance too. If only the base moved, the
// next update would pull it back from -48 to -36. With the distance now 48, the wall's move to -10
// carries the line to -58.
TEST(DimensionLineEditing, ALineMovedSidewaysByItsEdgeStaysWhereItWasMovedAndKeepsThatDistance)
{
    WallScene scene;
    Wall& wall = scene.addWall({0, 0}, {120, 0});
    // Its left normal points down, away from the wall.
    dimenLine line = lineMeasuringWallEnds(scene, wall, dimenLine::kDimenManual);
    ASSERT_EQ(line.normalizeMarks(), 0);
    line.chooseReferenceMark();
    ASSERT_NEAR(line.getReferenceOffset(), 36.0, 1e-9);
    // Edge 0 is the whole base segment, and the end points can be asked by index, 0 for the start
    // and 1 for the end.
    EXPECT_EQ(line.getEdgeBox(0).getStart(), line.getBaseSegment().getStart());
    EXPECT_EQ(line.getEdgeBox(0).getEndPoint(ENDV), line.getEndPoint());
    EXPECT_EQ(line.getEndPoint(int16_t(0)), line.getBaseSegment().getStart());
    EXPECT_EQ(line.getEndPoint(int16_t(1)), line.getEndPoint());

    // 12 further from the wall.
    EXPECT_EQ(line.offsetEdge(0, 12.0), 1);
    EXPECT_NEAR(line.getBaseSegment().getStart().y, -48.0, 1e-9) << "moved 12 along its left normal";
    EXPECT_NEAR(line.getLength(), 120.0, 1e-9);
    EXPECT_NEAR(line.getReferenceOffset(), 48.0, 1e-9);
    // An update leaves it there, and it keeps the new distance when the
    // wall moves.
    line.update(0);
    EXPECT_NEAR(line.getBaseSegment().getStart().y, -48.0, 1e-9);
    wall.offsetWall(10.0);
    ASSERT_NEAR(wall.getEndPoint(0).y, -10.0, 1e-9);
    line.update(0);
    EXPECT_NEAR(line.getBaseSegment().getStart().y, -58.0, 1e-9);
    ASSERT_EQ(line.getMarks().size(), 2u);
    EXPECT_NEAR(line.getMarks()[0].mDistance, 48.0, 1e-9);

    // A line across two walls keeps no distance: it goes where it is moved.
    Wall& first = scene.addWall({300, -60}, {300, 60});
    scene.addWall({420, -60}, {420, 60});
    // The walls cross this line, so there is no distance to them to keep. The marks follow the
    // base sideways and the length still spans from wall to wall, give or take the faces of both.
    dimenLine across = scene.manualLine({270, 0}, {450, 0});
    across.collectPoints(scene.view);
    ASSERT_TRUE(across.marksFromPoints(scene.view, 4.0));
    ASSERT_EQ(across.getMarks().front().object, &first);
    across.offsetEdge(0, 12.0);
    EXPECT_NEAR(across.getBaseSegment().getStart().y, 12.0, 1e-9) << "along +x its left normal is +y";
    // Each end may lie on a face instead of the wall line, which can add up to 3 at either end.
    EXPECT_NEAR(across.getLength(), 120.0, 6.0 + 1e-9);
}

// Sorts the marks and then joins neighbours no more than 0.02 apart. The marks at 14.99 and 15 are
// 0.01 apart, so the CAD line's goes and the wall's stays. At 14.97 the difference is 0.03 and
// both remain.
TEST(DimensionLineMarks, MarksAFiftiethOfAnInchApartBecomeOneAndTheWallsStays)
{
    WallScene scene;
    Wall& wall = scene.addWall({20, -60}, {20, 60});
    auto* cad = new Line(pvector(Location2(20, 0), Location2(20, 40)));
    scene.floor->addObject(cad);
    struct Case {
        const char* what;
        Location2 start;
        std::vector<double> positions;
        size_t kept;
    };
    const Case cases[] = {
        {"the CAD mark a hundredth before the wall's goes", {5, 5}, {0.0, 14.99, 15.0, 30.0}, 3},
        {"marks more than a fiftieth apart stay", {5, 5}, {0.0, 14.97, 15.0, 30.0}, 4},
        {"a line starting within an inch of the origin", {0.5, 0.0}, {0.0, 14.99, 15.0, 30.0}, 4},
        {"marks spanning a fiftieth at most", {5, 5}, {0.0, 0.01}, 2},
    };
    for (const Case& c : cases) {
        dimenLine line = scene.manualLine(c.start, {c.start.x + 40, c.start.y});
        for (size_t i = 0; i < c.positions.size(); ++i) {
            // The second mark is the CAD line's, the third the wall's.
            dimenMark mark = dimenLine::makeMark(i == 1 ? static_cast<lobject*>(cad) : &wall, 1);
            mark.mPosition = c.positions[i];
            line.getMarks().push_back(mark);
        }
        // Out of order as given: sorted first, so nothing is left to swap.
        std::reverse(line.getMarks().begin(), line.getMarks().end());
        EXPECT_EQ(line.mergeCloseMarks(), 0) << c.what;
        ASSERT_EQ(line.getMarks().size(), c.kept) << c.what;
        for (size_t i = 1; i < line.getMarks().size(); ++i) {
            EXPECT_LT(line.getMarks()[i - 1].mPosition, line.getMarks()[i].mPosition) << c.what;
        }
        if (c.kept == 3) {
            EXPECT_EQ(line.getMarks()[1].object, &wall) << c.what;
            EXPECT_DOUBLE_EQ(line.getMarks()[1].mPosition, 15.0) << c.what;
        }
    }
}

// The last argument is the object the pointer snapped to. It is taken without regard to distance:
// the outlet stands at (300, 300) while the pointer is at (60, 10). If it cannot be used, the
// usual search at the pointer follows and finds the wall.
TEST(ExtensionLineAttach, TheObjectThePointerSnappedToIsMarkedFirstWhenTheViewShowsIt)
{
    WallScene scene;
    scene.view.setPickTolerance(1.0);
    Wall& middle = scene.addWall({60, -60}, {60, 60});
    auto* outlet = new Electrical(&scene.document);
    outlet->setStoredPosition({300, 300});
    scene.floor->getElectricals().push_back(outlet);
    dimenLine line = scene.manualLine({-30, 10}, {150, 10});
    dimenMark mark;
    ASSERT_TRUE(line.attachMarkAt(mark, Location2(60, 10), scene.view, outlet));
    EXPECT_EQ(mark.object, outlet) << "the snapped outlet, though the pointer is over the wall";
    ASSERT_TRUE(line.attachMarkAt(mark, Location2(60, 10), scene.view, &line));
    EXPECT_EQ(mark.object, &middle) << "the line itself takes no mark: the search at the point decides";
    dimenLine locked = scene.manualLine({-30, 10}, {150, 10});
    locked.setDimensionKind(dimenLine::kDimenHorizontal);
    // The lock to an axis comes before the snapped object, so the outlet is refused and the wall
    // under the pointer is not taken in its place.
    EXPECT_FALSE(locked.attachMarkAt(mark, Location2(60, 10), scene.view, outlet))
        << "a line locked to an axis measures only the CAD drawing";
    // Done last, because hiding the layer changes the view for everything after it.
    scene.view.setLayerDisplayed(outlet->getEffectiveLayerId(), false);
    ASSERT_TRUE(line.attachMarkAt(mark, Location2(60, 10), scene.view, outlet));
    EXPECT_EQ(mark.object, &middle) << "the view hides the outlet";
}
