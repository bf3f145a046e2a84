// Small questions asked of lines, their reshapings by end points, and the
// outlines of lines and boxes as polylines.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/BoxInterface.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "common/StateGuards.h"
#include "dialogs/DialogRunner.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "shell/TovelView.h"
#include "document/Document.h"
#include "document/plan.h"

namespace {

// Supplies just a type number and a clone, so that the code of BoxInterface can be tested without
// a real kind of box. The caller owns what clone returns.
class LineQueriesTestBox : public BoxInterface {
public:
    int16_t which() const override { return 33; }
    lobject* clone() const override { return new LineQueriesTestBox(*this); }
};

// The small tolerance absorbs rounding in computed points; the text passed in names the step that
// failed, as many checks share this helper.
void expectPointInLineQueries(const Location2& got, double x, double y, const char* what)
{
    EXPECT_NEAR(got.x, x, 1e-12) << what;
    EXPECT_NEAR(got.y, y, 1e-12) << what;
}

// The ends are compared in order, so a segment running the other way fails even though it covers
// the same points.
void expectSegment(const Line& line, Location2 start, Location2 end, const char* what)
{
    expectPointInLineQueries(line.getEndPoint(STARTV), start.x, start.y, what);
    expectPointInLineQueries(line.getEndPoint(ENDV), end.x, end.y, what);
}

} // namespace

TEST(LineQueries, ReshapingByTheEnds)
{
    Line line(pvector(Location2(1, 1), Location2(4, 5)));
    // The ends at x 1 and 4 go to 0 * 2 + 10 = 10 and 3 * 2 + 10 = 16 while y stays. The length
    // has to follow the new ends, which is why it is checked separately.
    line.remapX(1, 2, 10); // x -> (x - 1) 2 + 10
    expectSegment(line, Location2(10, 1), Location2(16, 5), "remapped");
    EXPECT_DOUBLE_EQ(line.getLength(), std::hypot(6.0, 4.0));

    Line longer(pvector(Location2(0, 0), Location2(4, 0)));
    // A positive amount moves the chosen end outwards and a negative one pulls it in. The start
    // goes from 0 to -1, and then the end from 4 to 2, each without touching the other end.
    longer.extendBy(STARTV, 1);
    expectSegment(longer, Location2(-1, 0), Location2(4, 0), "start extended");
    longer.extendBy(ENDV, -2);
    expectSegment(longer, Location2(-1, 0), Location2(2, 0), "end shortened");

    Line stretched(pvector(Location2(0, 0), Location2(4, 0)));
    // The target is projected onto the line's direction, so (7, 3) leads to (7, 0): the line gets
    // longer but does not turn.
    stretched.stretchEndTo(ENDV, Location2(7, 3));
    expectSegment(stretched, Location2(0, 0), Location2(7, 0), "end stretched along the line");
    EXPECT_TRUE(stretched.isConsistent());
    EXPECT_EQ(stretched.toSideOffset(2.5), 2.5);
}

TEST(LineQueries, PointsAlongAndBeside)
{
    const Line line(pvector(Location2(0, 0), Location2(10, 0)));
    // The side distance of 2 counts only when the last argument is true; without it the point
    // stays on the line.
    expectPointInLineQueries(line.pointAlongOffset(3, 2, STARTV, false), 3, 0, "from the start");
    expectPointInLineQueries(line.pointAlongOffset(3, 2, STARTV, true), 3, -2, "moved to the right");
    // Measuring from the end changes the place along the line, 10 - 3 = 7, but not the side: right
    // still refers to the line's own direction, so y stays -2.
    expectPointInLineQueries(line.pointAlongOffset(3, 2, ENDV, true), 7, -2, "from the end");
    // Points beyond the chosen end give negative distances instead of 0: x = -2 lies 2 before the
    // start, and x = 12 lies 2 past the end. The height of 5 beside the line plays no part.
    EXPECT_DOUBLE_EQ(line.distanceAlongUnclamped(STARTV, Location2(-2, 5), 1), -2.0);
    EXPECT_DOUBLE_EQ(line.distanceAlongUnclamped(ENDV, Location2(12, 5), 1), -2.0);
    EXPECT_DOUBLE_EQ(line.distanceAlongUnclamped(ENDV, Location2(4, 5), 1), 6.0);

    struct Case {
        Location2 point;
        bool on;
    };
    // With a tolerance of 0.1 the band reaches past the ends as well as to the sides: 10.05 still
    // counts as on the line, -0.2 does not.
    const Case cases[] = {
        {{5, 0.05}, true}, {{5, -0.2}, false}, {{10.05, 0}, true}, {{-0.2, 0}, false}, {{0, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line.isPointOn(c.point, 0.1), c.on) << c.point.x << ", " << c.point.y;
    }

    int16_t end = -1;
    expectPointInLineQueries(line.nearestEnd(Location2(2, 3), end), 0, 0, "start");
    EXPECT_EQ(end, STARTV);
    expectPointInLineQueries(line.nearestEnd(Location2(8, -3), end), 10, 0, "end");
    EXPECT_EQ(end, ENDV);
    line.nearestEnd(Location2(5, 1), end);
    EXPECT_EQ(end, ENDV) << "a tie gives the end";
}

// The cross product of the two directions gives 1 for a line turned left and -1 for one turned
// right. Perpendicularity ignores that sign, and the lines need not meet.
TEST(LineQueries, DirectionsOfTwoLines)
{
    const Line east(pvector(Location2(0, 0), Location2(3, 0)));
    const Line north(pvector(Location2(5, 5), Location2(5, 9)));
    const Line south(pvector(Location2(5, 9), Location2(5, 5)));
    const Line slant(pvector(Location2(0, 0), Location2(1, 1)));
    EXPECT_DOUBLE_EQ(east.crossDirection(north, Location2()), 1.0);
    EXPECT_DOUBLE_EQ(east.crossDirection(south, Location2()), -1.0);
    EXPECT_TRUE(east.isPerpendicularTo(north, 1e-9));
    EXPECT_TRUE(east.isPerpendicularTo(south, 1e-9));
    EXPECT_FALSE(east.isPerpendicularTo(slant, 0.1));
    EXPECT_FALSE(east.isPerpendicularTo(east, 0.1));

    // An arc answers with its direction at the point, not its chord's.
    const cirArc arc(Location2(0, 0), 1.0, 0.0, 1.5707963267948966, false);
    EXPECT_NEAR(std::fabs(east.crossDirection(arc, Location2(1, 0))), 1.0, 1e-12);
    EXPECT_NEAR(east.crossDirection(arc, Location2(0, 1)), 0.0, 1e-12);
}

// The result is the plan's slot in the list. A plan that is not listed gives 1 when that slot is
// filled, and 0 is left for lists without any floor.
TEST(LineQueries, TheFloorOfAPlan)
{
    Document document;
    plan first(&document);
    plan second(&document);
    plan elsewhere(&document);
    EXPECT_EQ(Line::findFloorIndex({nullptr, &first, &second}, &second), 2);
    EXPECT_EQ(Line::findFloorIndex({nullptr, &first, &second}, &elsewhere), 1);
    EXPECT_EQ(Line::findFloorIndex({nullptr, nullptr}, &elsewhere), 0);
    EXPECT_EQ(Line::findFloorIndex({}, nullptr), 0);
    EXPECT_EQ(Line::findFloorIndex({nullptr, &first}, nullptr), 1) << "an empty slot is no floor";
}

TEST(LineQueries, AnEdgeAnswersThroughItsPolyline)
{
    Line free(pvector(Location2(0, 0), Location2(1, 0)));
    // A line that belongs to nothing is its own root, so the result can be used without a null
    // check in that case.
    EXPECT_EQ(free.getRootOwner(), &free);
    EXPECT_FALSE(free.isOnSpline());

    polyLineS2 outline;
    outline.appendEdge(new Line(pvector(Location2(0, 0), Location2(1, 0))));
    outline.appendEdge(new Line(pvector(Location2(1, 0), Location2(1, 1))));
    Line& edge = outline.getLine(1);
    EXPECT_EQ(edge.getRootOwner(), &outline);
    EXPECT_FALSE(edge.isOnSpline());

    // A polyline that owns a spline.
    class SplineOutline : public polyLineS2 {
    public:
        // The edge is an ordinary straight line, so its answer of true can only come from asking
        // the polyline that holds it.
        bool isSpline() const override { return true; }
    };
    SplineOutline curved;
    curved.appendEdge(new Line(pvector(Location2(0, 0), Location2(1, 0))));
    EXPECT_TRUE(curved.getLine(0).isOnSpline());
}

// The outline runs along the line and back, which makes even a single line a closed shape. The
// edge number 3 has no effect on it.
TEST(Outlines, ALineIsAClosedPairOfEdges)
{
    Line line(pvector(Location2(1, 2), Location2(4, 6)));
    polyLine* holder = new polyLineS2;
    polyLine* outline = line.getOutlinePolyLine(holder, 3);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(holder, outline);
    // The holder and the result are the same object, so only one of them may be handed to an
    // owner.
    std::unique_ptr<polyLine> owned(outline);
    EXPECT_TRUE(outline->isClosed());
    ASSERT_EQ(outline->numEdges(), 2);
    expectSegment(outline->getLine(0), Location2(1, 2), Location2(4, 6), "the line");
    expectSegment(outline->getLine(1), Location2(4, 6), Location2(1, 2), "reversed");
    // The outline holds a copy of the line, not the line itself, which is a local and must not end
    // up owned by a polyline.
    EXPECT_NE(&outline->getLine(0), static_cast<Line*>(&line));
}

TEST(Outlines, ABoxGivesAllFourEdgesOrOne)
{
    LineQueriesTestBox box;
    box.setAxisPoints(Location2(0, 0), Location2(4, 0));
    box.setWidth(2);
    polyLine* holder = nullptr;
    // An edge number of -1 asks for all edges. The holder starts out null here, so the call has to
    // create the polyline and store it there.
    std::unique_ptr<polyLine> all(box.getOutlinePolyLine(holder, -1));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(holder, all.get());
    EXPECT_TRUE(all->isClosed());
    ASSERT_EQ(all->numEdges(), 4);
    for (int32_t edge = 0; edge < 4; ++edge) {
        // Each edge must match getEdgeBox under the same index, so that an edge number means the
        // same side in both. Edge 0 lies at y 1, half the width of 2 from the axis.
        const pvector side = box.getEdgeBox(edge);
        expectSegment(all->getLine(edge), side.getStart(), side.getEndPoint(ENDV), "edge");
    }
    expectSegment(all->getLine(0), Location2(0, 1), Location2(4, 1), "the left side first");

    // One edge: an open polyline; the polyline held before is replaced.
    holder = all.release();
    std::unique_ptr<polyLine> one(box.getOutlinePolyLine(holder, 1));
    EXPECT_EQ(holder, one.get());
    EXPECT_FALSE(one->isClosed());
    ASSERT_EQ(one->numEdges(), 1);
    expectSegment(one->getLine(0), Location2(4, 1), Location2(4, -1), "the end side");
}

TEST(LineDialog, OnlyALineArrowOpensTheLineDialogOverTheSelection)
{
    std::vector<DialogRequest> asked;
    // The runner records each request and answers 1 at once, so no dialog opens. The list of
    // requests is declared before the guard and so outlives the hook that refers to it.
    testing_support::HookGuard guard(setDialogRunner, [&](const DialogRequest& request) {
        asked.push_back(request);
        return 1;
    });
    // The lines outlive the edit that selects them.
    Line plain(pvector(Location2(0, 0), Location2(4, 0)));
    Line arrow(pvector(Location2(0, 0), Location2(4, 0)));
    Line other(pvector(Location2(0, 1), Location2(4, 1)));
    TovelView view;
    edit controller(view);
    // A line without arrows answers 0 and never reaches the runner.
    EXPECT_EQ(plain.openDialog(controller), 0);
    EXPECT_TRUE(asked.empty());

    arrow.setHasArrows(true, nullptr);
    EXPECT_EQ(arrow.openDialog(controller), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].resourceId, Line::kLineDialogKind);
    EXPECT_EQ(asked[0].title, "Line Specification");
    // Nothing is selected yet, so the request carries only the line that was asked.
    EXPECT_EQ(asked[0].objects, (std::vector<lobject*>{&arrow}));

    // Over the selection, when there is one.
    controller.appendEntry(std::make_unique<editEntry>(&arrow, controller));
    controller.appendEntry(std::make_unique<editEntry>(&other, controller));
    EXPECT_EQ(arrow.openDialog(controller), 1);
    ASSERT_EQ(asked.size(), 2u);
    // With a selection the request lists its objects in selection order, including the other line,
    // which has no arrows.
    EXPECT_EQ(asked[1].objects, (std::vector<lobject*>{&arrow, &other}));

    // A structural line with arrows is no managed object.
    for (const uint8_t kind : {CADObject::kBearingLine, CADObject::kJoistDirectionLine, CADObject::kGableLine}) {
        Line structural(pvector(Location2(0, 0), Location2(4, 0)));
        structural.setHasArrows(true, nullptr);
        // The kind is added to the existing flags; setting it alone would drop the arrows, and the
        // case would show nothing new.
        structural.setFlags(uint8_t(structural.getFlags() | kind));
        EXPECT_EQ(structural.openDialog(controller), 0) << int(kind);
    }
    EXPECT_EQ(asked.size(), 2u);
}
