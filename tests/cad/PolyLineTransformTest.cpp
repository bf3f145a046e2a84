// Whole-polyline transforms: moving (through the object interface the move
// edit calls, and kept by saving), turning, scaling, mirroring, reversing
// with arrow ends, shifting and scaling, and slot rearrangements.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingContext.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "cad/polyLineTransform.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "foundation/Location3.h"
#include "foundation/transform.h"
#include "model/ArrowRecord.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/RelativeReference.h"
#include "model/TaggedObjectStream.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::isConnectedChain;

namespace {

using PolyLineTransformSegment = std::pair<Location2, Location2>;

// Reduces each edge to its two end points in slot order. An arc's bulge is lost, so comparisons
// built on this pin where edges start and end, not their curvature.
std::vector<PolyLineTransformSegment> segmentsOf(const polyLine& poly)
{
    std::vector<PolyLineTransformSegment> segments;
    for (Line* edge : poly.getEdges()) {
        segments.emplace_back(edge->getStart(), edge->getEndPoint(ENDV));
    }
    return segments;
}

// Applies f to both ends of each segment and keeps order and direction. An operation that reverses
// the chain as well as moving it therefore can't be described by a point map alone.
std::vector<PolyLineTransformSegment> mapped(const std::vector<PolyLineTransformSegment>& segments, const std::function<Location2(Location2)>& f)
{
    std::vector<PolyLineTransformSegment> result;
    for (const PolyLineTransformSegment& s : segments) {
        result.emplace_back(f(s.first), f(s.second));
    }
    return result;
}

// Compares slot by slot and start to start, so the same shape beginning at another edge, or run
// the other way, fails. A tolerance of 0.0 demands equal coordinates. The size assertion leaves
// only this helper when it fails; the calling test carries on.
void expectSegments(const polyLine& poly, const std::vector<PolyLineTransformSegment>& expected, double tolerance)
{
    const std::vector<PolyLineTransformSegment> actual = segmentsOf(poly);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].first.x, expected[i].first.x, tolerance) << "edge " << i;
        EXPECT_NEAR(actual[i].first.y, expected[i].first.y, tolerance) << "edge " << i;
        EXPECT_NEAR(actual[i].second.x, expected[i].second.x, tolerance) << "edge " << i;
        EXPECT_NEAR(actual[i].second.y, expected[i].second.y, tolerance) << "edge " << i;
    }
}

// The box a polyline must have over its edges: its axis starts at the middle
// of the bottom side and runs up, its width is the extent in x.
void expectBoxOverEdges(const polyLine& poly)
{
    // The infinities let the first point set all four limits. For a polyline without edges they
    // remain, their middle is not a number, and the check fails. Only end points are gathered, so
    // this suits straight edges: an arc may reach beyond its ends.
    double left = HUGE_VAL, right = -HUGE_VAL, bottom = HUGE_VAL, top = -HUGE_VAL;
    for (const PolyLineTransformSegment& s : segmentsOf(poly)) {
        for (const Location2& p : {s.first, s.second}) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
    }
    // For the 6 by 6 square moved by (3, -2), x runs from 3 to 9 and y from -2 to 4, so the axis
    // must start at (6, -2) with length 6 and width 6.
    EXPECT_NEAR(poly.getBox().getStart().x, (left + right) / 2, 1e-12);
    EXPECT_NEAR(poly.getBox().getStart().y, bottom, 1e-12);
    EXPECT_NEAR(poly.getBox().getLength(), top - bottom, 1e-12);
    EXPECT_NEAR(poly.getWidth(), right - left, 1e-12);
}

// The object as the plan file holds it, read back.
std::unique_ptr<lobject> writtenAndRead(lobject& object)
{
    // Writes into memory and reads a second, independent object from those bytes. The caller owns
    // the result and has to cast it to the class it expects.
    object_test::FileLikeStream out;
    object.writeObject(out);
    object_test::FileLikeStream in(out.bytes());
    return std::unique_ptr<lobject>(readObject(in));
}

Location2 shifted(Location2 p, double dx, double dy)
{
    return Location2(p.x + dx, p.y + dy);
}

} // namespace

// --- Moving --------------------------------------------------------------------------------

TEST(PolyLineMove, MovesWholeThroughTheObjectInterfaceAndSavesTheMovedEdges)
{
    // Factories rather than finished objects, so that each pass builds its own polyline. The
    // conversion to the base pointer lets one open chain and two closed subclasses share the loop.
    const std::vector<std::function<std::unique_ptr<polyLine>()>> makers = {
        [] { return std::unique_ptr<polyLine>(chain<polyLine>({{0, 0}, {4, 0}, {4, 3}, {1, 5}}, false)); },
        [] { return std::unique_ptr<polyLine>(chain<polyLineS>({{0, 0}, {0, 6}, {6, 6}, {6, 0}}, true)); },
        [] { return std::unique_ptr<polyLine>(chain<polyLineS2>({{0, 0}, {0, 6}, {6, 6}, {6, 0}}, true)); },
    };
    for (const auto& make : makers) {
        std::unique_ptr<polyLine> poly = make();
        SCOPED_TRACE(poly->which());
        // Has to be recorded before the move, which changes the edges in place.
        const std::vector<PolyLineTransformSegment> before = segmentsOf(*poly);
        cad_test::RecordingContext context;
        lobject& object = *poly;
        object.moveIn(context, Location3(3, -2, 0));
        // The coordinates and offsets are small whole numbers, whose sums a double holds exactly,
        // so zero tolerance is fair here. It also demands that writing and reading back lose no
        // digits.
        const std::vector<PolyLineTransformSegment> expected = mapped(before, [](Location2 p) { return shifted(p, 3, -2); });
        expectSegments(*poly, expected, 0.0);
        EXPECT_TRUE(isConnectedChain(*poly));
        expectBoxOverEdges(*poly);

        std::unique_ptr<lobject> back = writtenAndRead(*poly);
        ASSERT_NE(back, nullptr);
        auto* read = dynamic_cast<polyLine*>(back.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->which(), poly->which());
        expectSegments(*read, expected, 0.0);
        EXPECT_EQ(read->isClosed(), poly->isClosed());
        expectBoxOverEdges(*read);
    }
}

TEST(PolyLineMove, HolesMoveWithTheirOutlineAndKeepTheirHeights)
{
    auto outer = chain<polyLineS2>({{0, 0}, {0, 20}, {20, 20}, {20, 0}}, true);
    outer->setElevation(100);
    auto hole = chain<polyLineS2>({{5, 5}, {10, 5}, {10, 10}, {5, 10}}, true);
    hole->setHole(true);
    hole->setElevation(40);
    // Linking hands the hole over to the outline, after which the unique_ptr is empty. This plain
    // pointer is kept to look at the hole afterwards and must not be deleted.
    polyLineS2* holePtr = hole.get();
    ASSERT_TRUE(outer->linkAsLoop(hole.release()));
    const std::vector<PolyLineTransformSegment> holeBefore = segmentsOf(*holePtr);

    cad_test::RecordingContext context;
    // The z part of 5 raises the outline alone, from 100 to 105, while the hole stays at 40. The x
    // and y parts reach both loops.
    static_cast<lobject&>(*outer).moveIn(context, Location3(-7, 2, 5));
    EXPECT_DOUBLE_EQ(outer->getElevation(), 105);
    EXPECT_DOUBLE_EQ(holePtr->getElevation(), 40);
    const std::vector<PolyLineTransformSegment> holeExpected = mapped(holeBefore, [](Location2 p) { return shifted(p, -7, 2); });
    expectSegments(*holePtr, holeExpected, 0.0);
    expectBoxOverEdges(*holePtr);

    std::unique_ptr<lobject> back = writtenAndRead(*outer);
    auto* read = dynamic_cast<polyLineS2*>(back.get());
    ASSERT_NE(read, nullptr);
    // The hole is written along with its outline: it comes back as the next loop, with the moved
    // coordinates.
    ASSERT_NE(read->getNextLoop(), nullptr);
    expectSegments(*read->getNextLoop(), holeExpected, 0.0);
    EXPECT_DOUBLE_EQ(read->getElevation(), 105);

    // A plain polyline with holes takes them along too.
    auto plain = chain<polyLineS>({{0, 0}, {0, 20}, {20, 20}, {20, 0}}, true);
    auto plainHole = chain<polyLineS>({{5, 5}, {10, 5}, {10, 10}, {5, 10}}, true);
    polyLineS* plainHolePtr = plainHole.get();
    ASSERT_TRUE(plain->addContained(plainHole.release(), true));
    plain->moveBy(Vector2(0, 3));
    // holeBefore was taken from the other hole, but both were built from the same four points, so
    // it serves as the starting position here too.
    expectSegments(*plainHolePtr, mapped(holeBefore, [](Location2 p) { return shifted(p, 0, 3); }), 1e-12);
}

// --- Turning, scaling, mirroring ------------------------------------------------------------

TEST(PolyLineTransforms, EveryEdgeFollowsAndTheBoxIsSetAgain)
{
    // Pairs an operation on the whole polyline with the point map it should amount to, written out
    // by hand so that the expectation doesn't depend on the transform code.
    struct Case {
        std::string name;
        std::function<void(polyLine&)> apply;
        std::function<Location2(Location2)> map;
    };
    // Worked for the corner (4, 3): the scale about (1, 1) gives (7, 5), since a last argument of
    // 0 goes with the factor 2 in both directions. With factors 2 and 3 about the origin it gives
    // (8, 9).
    const std::vector<Case> cases = {
        {"quarter turn about (2, 1)",
         [](polyLine& p) {
             ::transform turn;
             // The pair 0, 1 acts as cosine and sine of a counter-clockwise quarter turn: (4, 0)
             // lies 2 right of and 1 below the centre and lands on (3, 3).
             turn.setRotationAbout(Location2(2, 1), 0.0, 1.0);
             p.transform(turn);
         },
         [](Location2 q) { return Location2(2 - (q.y - 1), 1 + (q.x - 2)); }},
        {"scale by 2 about (1, 1)", [](polyLine& p) { p.scale(Location2(1, 1), 2, 0); },
         [](Location2 q) { return Location2(1 + 2 * (q.x - 1), 1 + 2 * (q.y - 1)); }},
        {"scale by 2 and 3 about the origin", [](polyLine& p) { p.scale(Location2(0, 0), 2, 3); },
         [](Location2 q) { return Location2(2 * q.x, 3 * q.y); }},
        {"move by a vector", [](polyLine& p) { p.moveBy(Vector2(-1, 2)); },
         [](Location2 q) { return Location2(q.x - 1, q.y + 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto poly = chain({{0, 0}, {4, 0}, {4, 3}, {1, 5}}, false);
        const std::vector<PolyLineTransformSegment> expected = mapped(segmentsOf(*poly), c.map);
        c.apply(*poly);
        expectSegments(*poly, expected, 1e-12);
        EXPECT_TRUE(isConnectedChain(*poly));
        expectBoxOverEdges(*poly);
    }
}

TEST(PolyLineTransforms, MirroredClosedOutlineKeepsItsOrientation)
{
    // Drawn clockwise with y up, which counts as positive area here: 3 by 2 gives 6.
    auto rect = chain({{1, 0}, {1, 2}, {4, 2}, {4, 0}}, true);
    const double area = rect->getSignedArea();
    ASSERT_GT(area, 0);
    const pvector yAxis(Location2(0, 0), Vector2(0.0, 1.0, 1.0));
    rect->mirror(yAxis);
    // A reflection alone would turn the winding round and give -6. Keeping +6 means a closed
    // outline also has its edges reversed when mirrored.
    EXPECT_NEAR(rect->getSignedArea(), area, 1e-12);
    EXPECT_NEAR(rect->getArea(), area, 1e-12);
    EXPECT_TRUE(isConnectedChain(*rect));
    // Only the range of x is checked, from -4 to -1, because the reversal leaves open which edge
    // comes first.
    for (const PolyLineTransformSegment& s : segmentsOf(*rect)) {
        EXPECT_LE(s.first.x, -1 + 1e-12);
        EXPECT_GE(s.first.x, -4 - 1e-12);
    }
    expectBoxOverEdges(*rect);
    // An open polyline is only reflected: its first edge stays first.
    auto open = chain({{1, 0}, {3, 0}, {3, 2}}, false);
    open->mirror(yAxis);
    expectSegments(*open, {{{-1, 0}, {-3, 0}}, {{-3, 0}, {-3, 2}}}, 1e-12);
}

// --- Toggle -------------------------------------------------------------------------------------

TEST(PolyLineToggle, ReversesAndKeepsTheArrowEndsAtTheirTargets)
{
    // Declaration order matters: locals are destroyed in reverse, so the arrow goes first, then
    // the target it is attached to, and the document both refer to last.
    Document document;
    Line target(pvector(Location2(20, -5), Location2(20, 5)));
    target.setDocument(document);
    auto arrow = chain({{0, 0}, {10, 0}, {10, 5}, {20, 0}}, false);
    arrow->setDocument(document);
    // The end record is dereferenced below without a null check, so every edge is given one
    // beforehand.
    for (Line* edge : arrow->getEdges()) {
        edge->makeEndRecord();
        edge->setOwnerPolyLine(arrow.get());
    }
    Line* last = arrow->getLastLine();
    // The attached point (20, 0) lies on the target, which runs along x = 20 from y = -5 to 5, and
    // is also where the arrow's last edge ends.
    last->getEndRecord()->getEnd().attach(target, *arrow, Location2(20, 0), false);
    ASSERT_TRUE(arrow->getLastLine()->getEndAttachment().refersTo(target));

    // Toggling reverses the edge order and turns each edge, so the point (20, 0) passes from the
    // end of the last edge to the start of the first. The attachment must follow the point, not
    // stay with the role of end.
    EXPECT_TRUE(arrow->toggle(0));
    expectSegments(*arrow, {{{20, 0}, {10, 5}}, {{10, 5}, {10, 0}}, {{10, 0}, {0, 0}}}, 0.0);
    EXPECT_TRUE(isConnectedChain(*arrow));
    EXPECT_TRUE(arrow->getFirstLine()->getStartAttachment().refersTo(target)) << "the end moved to the start";
    // The new last end is (0, 0), the old start, which was never attached.
    EXPECT_FALSE(arrow->getLastLine()->getEndAttachment().isAttached());
    EXPECT_FALSE(arrow->isClosed());
    expectBoxOverEdges(*arrow);
}

// --- Shift and scale ------------------------------------------------------------------------

TEST(PolyLineShiftAndScale, StraightEdgesAreMappedAndArcsRefused)
{
    // The repeated point makes a second edge of zero length on purpose, to cover the direction of
    // an edge that has none of its own.
    auto poly = chain({{10, 0}, {12, 3}, {12, 3}}, false);
    // Shift comes before scale: x becomes (x - 10) * 2 and y becomes (y - 0) * 1, so (12, 3) goes
    // to (4, 3).
    EXPECT_EQ(poly->shiftAndScale(10, 0, 2, 1), 0);
    expectSegments(*poly, {{{0, 0}, {4, 3}}, {{4, 3}, {4, 3}}}, 1e-12);
    // The stored length must be worked out again: the first edge now spans 4 by 3, hence 5.
    EXPECT_DOUBLE_EQ(poly->getLine(0).getLength(), 5.0);
    EXPECT_EQ(poly->getLine(1).getDirection(STARTV).dy, 1.0) << "coincident points run up";

    auto curved = chain({{10, 0}, {12, 3}}, false);
    curved->appendEdge(new cirArc(Location2(12, 0), 3, M_PI / 2, 0, true));
    // Scaling by 2 in x and 1 in y would make a circular arc elliptical. The refusal covers the
    // whole polyline: the straight edge ahead of the arc must stay put as well, so nothing is left
    // half mapped.
    const std::vector<PolyLineTransformSegment> before = segmentsOf(*curved);
    testing_support::ReportWatch watch(true);
    curved->shiftAndScale(10, 0, 2, 1);
    EXPECT_GE(watch.count("314008002"), 1);
    expectSegments(*curved, before, 0.0);
}

// --- Slots ---------------------------------------------------------------------------------------

TEST(PolyLineSlots, SwapAndRotateKeepSlotsAndIndicesInStep)
{
    auto poly = chain({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true);
    const std::vector<Line*> edges = poly->getEdges();
    // Swapping exchanges the edge objects between slots, and each edge's own index has to change
    // with it. The geometry is untouched, so the chain is out of order until the second swap.
    poly->swapEdges(0, 2);
    EXPECT_EQ(poly->getEdges(), (std::vector<Line*>{edges[2], edges[1], edges[0], edges[3]}));
    EXPECT_EQ(edges[2]->getListIndex(), 0);
    EXPECT_EQ(edges[0]->getListIndex(), 2);
    // Restores the drawn order, which the rotation and the connection check below depend on.
    poly->swapEdges(0, 2);

    // Rotation moves slots 2, 3, 0, 1 to 0, 1, 2, 3. On a closed chain neighbours stay neighbours,
    // so it remains connected whichever edge comes first.
    EXPECT_EQ(poly->rotateToStartAt(2), 0);
    EXPECT_EQ(poly->getEdges(), (std::vector<Line*>{edges[2], edges[3], edges[0], edges[1]}));
    EXPECT_TRUE(poly->isClosed());
    EXPECT_TRUE(isConnectedChain(*poly));
}

// --- Reversal, conversion and rearranging ---------------------------------------------------

TEST(PolyLineReverse, KeepFirstTurnsTheFirstEdgeInPlace)
{
    auto triangle = chain({{0, 0}, {0, 3}, {4, 0}}, true);
    const std::vector<Line*> edges = triangle->getEdges();
    const double area = triangle->getArea();
    // With true, edge 0 stays in slot 0 and is only turned, while the others swap places: 0, 1, 2
    // becomes 0, 2, 1. The area changes from 6 to -6.
    triangle->reverse(true);
    EXPECT_EQ(triangle->getEdges(), (std::vector<Line*>{edges[0], edges[2], edges[1]}));
    expectSegments(*triangle, {{{0, 3}, {0, 0}}, {{0, 0}, {4, 0}}, {{4, 0}, {0, 3}}}, 0.0);
    EXPECT_TRUE(isConnectedChain(*triangle));
    EXPECT_NEAR(triangle->getArea(), -area, 1e-12);

    auto five = chain({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, false);
    const std::vector<Line*> before = five->getEdges();
    five->reverse(false);
    // With an odd number of edges the middle one keeps its slot, yet it still has to be turned:
    // (2, 0) to (3, 0) becomes (3, 0) to (2, 0).
    EXPECT_EQ(five->getEdges()[2], before[2]);
    expectSegments(*five, {{{5, 0}, {4, 0}}, {{4, 0}, {3, 0}}, {{3, 0}, {2, 0}}, {{2, 0}, {1, 0}}, {{1, 0}, {0, 0}}},
                   0.0);
}

TEST(PolyLineToPolyLine, CopyHasPositiveAreaAndTheHoles)
{
    auto outline = chain<polyLineS>({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    ASSERT_LT(outline->getSignedArea(), 0);
    ASSERT_TRUE(outline->addContained(chain<polyLineS>({{2, 2}, {2, 4}, {4, 4}, {4, 2}}, true).release(), true));
    std::unique_ptr<polyLineS2> copy(outline->toPolyLine());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->which(), 49);
    // The source runs counter-clockwise with area -100, so the copy has been turned. The area is
    // that of the outer loop alone: the hole's 4 is not taken off.
    EXPECT_NEAR(copy->getSignedArea(), 100.0, 1e-9);
    EXPECT_TRUE(isConnectedChain(*copy));
    ASSERT_NE(copy->getNextLoop(), nullptr);
    // The absolute value leaves the direction of the copied hole open.
    EXPECT_NEAR(std::fabs(copy->getNextLoop()->getArea()), 4.0, 1e-9);
    EXPECT_EQ(outline->numEdges(), 4) << "the source keeps its edges";
}

TEST(PolyLineJoinOpen, MatchingEndsJoinAndAChainMeetingItselfCloses)
{
    struct Case {
        std::string name;
        std::vector<std::vector<Location2>> pieces;
        size_t polylines;
        bool closed;
        Location2 start;
        Location2 end;
    };
    // Where equal ends meet, one piece has to be turned: in "start to start" the second is
    // reversed and put in front, giving (5, 5), (5, 0), (0, 0). A ring may begin elsewhere than
    // its first piece did, here at (5, 0) instead of (0, 0).
    const std::vector<Case> cases = {
        {"end to start", {{{0, 0}, {5, 0}}, {{5, 0}, {5, 5}}}, 1, false, {0, 0}, {5, 5}},
        {"end to end", {{{0, 0}, {5, 0}}, {{5, 5}, {5, 0}}}, 1, false, {0, 0}, {5, 5}},
        {"start to start", {{{5, 0}, {0, 0}}, {{5, 0}, {5, 5}}}, 1, false, {5, 5}, {0, 0}},
        {"apart", {{{0, 0}, {5, 0}}, {{6, 0}, {6, 5}}}, 2, false, {0, 0}, {5, 0}},
        {"itself", {{{0, 0}, {5, 0}, {5, 5}, {0, 0}}}, 1, true, {0, 0}, {0, 0}},
        {"three into a ring", {{{0, 0}, {5, 0}}, {{5, 5}, {0, 0}}, {{5, 0}, {5, 5}}}, 1, true, {5, 0}, {5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<polyLine*> list;
        for (const auto& piece : c.pieces) {
            auto* poly = new polyLine;
            // The pieces are never marked closed, not even the one that returns to its own start,
            // so a closed result can only come from the joining.
            for (size_t i = 0; i + 1 < piece.size(); ++i) {
                poly->appendEdge(new Line(pvector(piece[i], piece[i + 1])));
            }
            list.push_back(poly);
        }
        joinOpenPolylines(list);
        ASSERT_EQ(list.size(), c.polylines);
        EXPECT_EQ(list[0]->isClosed(), c.closed);
        EXPECT_TRUE(isConnectedChain(*list[0]));
        EXPECT_EQ(list[0]->getFirstLine()->getStart(), c.start);
        EXPECT_EQ(list[0]->getLastLine()->getEndPoint(ENDV), c.end);
        // Only what is left in the list is deleted here; pieces merged into another polyline have
        // been taken out of it.
        for (polyLine* poly : list) {
            delete poly;
        }
    }
}

TEST(PolyLineKeepLargest, LargestPositiveOutlineContainingThePointStays)
{
    // The signed areas are 4, 25 and -900, plus a null entry that has to be passed over. Each call
    // needs a new list because keepLargest empties the one it gets.
    const auto makeList = [] {
        return std::vector<polyLine*>{
            chain({{0, 0}, {0, 2}, {2, 2}, {2, 0}}, true).release(),
            chain({{10, 0}, {10, 5}, {15, 5}, {15, 0}}, true).release(),
            chain({{0, 0}, {30, 0}, {30, 30}, {0, 30}}, true).release(), // negative area
            nullptr,
        };
    };
    std::vector<polyLine*> list = makeList();
    // Noted before the call, since the list is empty afterwards. Only the address is compared.
    polyLine* const expectedLargest = list[1];
    // The sign counts: 25 wins over 4, and -900 is out although it encloses the most. The caller
    // owns the outline returned.
    std::unique_ptr<polyLine> largest(keepLargest(list, nullptr));
    EXPECT_EQ(largest.get(), expectedLargest);
    EXPECT_TRUE(list.empty());

    list = makeList();
    polyLine* const expectedAtPoint = list[0];
    // (1, 1) lies in the small square and in the negative one, but not in the square of area 25,
    // so the small one is left as the answer.
    const Location2 point(1, 1);
    std::unique_ptr<polyLine> atPoint(keepLargest(list, &point));
    EXPECT_EQ(atPoint.get(), expectedAtPoint);

    list = makeList();
    const Location2 nowhere(100, 100);
    EXPECT_EQ(keepLargest(list, &nowhere), nullptr);
}

// --- Edge records, transfers and copied ranges -------------------------------------------------

TEST(PolyLineEdgeRecords, DroppedAllOrByType)
{
    auto poly = chain({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true);
    poly->getLine(0).getOrCreateRoomLine();
    poly->getLine(1).getOrCreateWallPolyEdge();
    const int16_t roomType = poly->getLine(0).getUtilityType();
    // If both records had the same type, filtering by type could not tell the edges apart and the
    // checks below would mean nothing.
    ASSERT_NE(roomType, poly->getLine(1).getUtilityType());
    poly->keepEdgeRecordsOfType(roomType);
    EXPECT_NE(poly->getLine(0).getUtility(), nullptr);
    EXPECT_EQ(poly->getLine(1).getUtility(), nullptr);
    poly->dropEdgeRecords();
    EXPECT_EQ(poly->getLine(0).getUtility(), nullptr);
}

TEST(PolyLineTransferEdges, MatchingTargetEdgesStayAsObjectsAndTakeTheNewGeometry)
{
    // The new outline is the target's square pushed 0.5 to the right, with
    // its top side cut in two: the target's top matches the longer piece.
    auto fresh = chain({{0.5, 0}, {0.5, 10}, {7, 10}, {10.5, 10}, {10.5, 0}}, true);
    auto target = chain<polyLineS>({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    // The addresses are saved because the target's list is rebuilt. The checks below compare
    // objects, not positions.
    const std::vector<Line*> old = target->getEdges();
    const std::vector<PolyLineTransformSegment> expected = segmentsOf(*fresh);
    fresh->transferEdgesTo(target.get());
    EXPECT_EQ(fresh->numEdges(), 0);
    // Kept edges take over the new coordinates exactly, so the target now matches the outline that
    // was handed in, which ends up without edges.
    expectSegments(*target, expected, 0.0);
    EXPECT_TRUE(isConnectedChain(*target));
    const std::vector<Line*> now = target->getEdges();
    ASSERT_EQ(now.size(), 5u);
    EXPECT_EQ(now[0], old[0]);
    // On the old top from x = 0 to 10, the piece from 0.5 to 7 covers 6.5 and the piece from 7 to
    // 10.5 covers 3. The second is below half, so slot 2 gets an edge that wasn't in the target,
    // and the old right and bottom edges move up one slot.
    EXPECT_EQ(now[1], old[1]) << "the longer piece of the top";
    for (Line* kept : old) {
        EXPECT_NE(now[2], kept) << "the shorter piece covers less than half of the target's top";
    }
    EXPECT_EQ(now[3], old[2]);
    EXPECT_EQ(now[4], old[3]);
    expectBoxOverEdges(*target);
}

TEST(PolyLineCopyRange, CopiesFromPointToPointEitherWay)
{
    auto source = chain({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        polyLineS copy;
        // The range starts on the left side and ends on the right one, so it holds 6 of the left,
        // the whole top and 3 of the right: three edges.
        EXPECT_EQ(copy.copyRange(Location2(0, 4), nullptr, Location2(10, 7), nullptr, *source, reversed), 3);
        if (reversed) {
            // Reversed means the same stretch run backwards, not the other way round the outline
            // through the bottom side.
            expectSegments(copy, {{{10, 7}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 4}}}, 1e-12);
        } else {
            expectSegments(copy, {{{0, 4}, {0, 10}}, {{0, 10}, {10, 10}}, {{10, 10}, {10, 7}}}, 1e-12);
        }
        EXPECT_TRUE(isConnectedChain(copy));
        EXPECT_EQ(source->numEdges(), 4) << "the source keeps its edges";
    }
}

TEST(PolyLineRemapX, EveryEdgeEndTakesTheNewXAndTheBoxIsLeftToTheCaller)
{
    auto poly = chain({{1, 0}, {3, 2}, {5, -1}}, false);
    // A copy by value, so that a change to the polyline's box would show in the comparison at the
    // end.
    const pvector box = poly->getBox();
    poly->remapX(1.0, 2.0, 3.0);
    // x becomes (x - 1) * 2 + 3, so 1, 3 and 5 go to 3, 7 and 11, while y stays.
    const std::vector<std::pair<Location2, Location2>> expected{{{3, 0}, {7, 2}}, {{7, 2}, {11, -1}}};
    ASSERT_EQ(poly->numEdges(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        const Line& edge = poly->getLine(i);
        EXPECT_NEAR(edge.getStart().x, expected[size_t(i)].first.x, 1e-12) << i;
        EXPECT_NEAR(edge.getStart().y, expected[size_t(i)].first.y, 1e-12) << i;
        EXPECT_NEAR(edge.getEndPoint(ENDV).x, expected[size_t(i)].second.x, 1e-12) << i;
        EXPECT_NEAR(edge.getEndPoint(ENDV).y, expected[size_t(i)].second.y, 1e-12) << i;
    }
    // The edges have moved but the box still describes the old extent, so a caller that needs it
    // has to set it again.
    EXPECT_EQ(poly->getBox().getStart(), box.getStart());
    EXPECT_EQ(poly->getBox().getLength(), box.getLength());
}

TEST(PolyLineEdgeBox, AnEdgeIsItsOwnSegmentWithIndicesOutsideTheListWrapped)
{
    auto poly = chain({{0, 0}, {0, 5}, {8, 5}, {8, 0}}, true);
    struct Case {
        int32_t index;
        int32_t slot;
    };
    // The wrapping is not a remainder: any index below zero gives the last slot and any index past
    // the end gives the first. So -7 gives 3 and 9 gives 0, where a remainder by 4 would give 1
    // for both.
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{-1, 3}, Case{-7, 3}, Case{4, 0}, Case{9, 0}}) {
        SCOPED_TRACE(c.index);
        const pvector edge = poly->getEdgeBox(c.index);
        EXPECT_EQ(edge.getStart(), poly->getLine(c.slot).getStart());
        EXPECT_EQ(edge.getEndPoint(ENDV), poly->getLine(c.slot).getEndPoint(ENDV));
    }
    // Not a side of the box around it.
    EXPECT_EQ(poly->getEdgeBox(1).getStart(), Location2(0, 5));
    EXPECT_EQ(poly->getEdgeBox(1).getEndPoint(ENDV), Location2(8, 5));

    polyLine empty;
    testing_support::ReportWatch watch(true);
    // Without edges the call still returns a usable segment, from (0, 0) to (1, 0), and reports
    // the failed condition once.
    const pvector none = empty.getEdgeBox(0);
    EXPECT_EQ(none.getStart(), Location2(0, 0));
    EXPECT_EQ(none.getEndPoint(ENDV), Location2(1, 0));
    EXPECT_EQ(watch.count("l != NULL"), 1);
}

TEST(PolyLineOutline, TheOutlineIsACopyWithHeightsOrTheOutlineOfOneEdge)
{
    auto poly = chain({{0, 0}, {0, 5}, {8, 5}, {8, 0}}, true);
    polyLine* holder = new polyLine;
    // The holder goes in as a plain polyLine and comes out as a polyLineS2, so the call puts
    // another object into the pointer. That is why ownership is taken only afterwards.
    polyLine* whole = poly->getOutlinePolyLine(holder, -1);
    ASSERT_EQ(whole, holder);
    std::unique_ptr<polyLine> owned(holder);
    EXPECT_NE(dynamic_cast<polyLineS2*>(whole), nullptr);
    EXPECT_NE(whole, poly.get());
    ASSERT_EQ(whole->numEdges(), 4);
    EXPECT_TRUE(whole->isClosed());
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(whole->getLine(i).getStart(), poly->getLine(i).getStart()) << i;
        EXPECT_NE(&whole->getLine(i), &poly->getLine(i)) << "copies, not the edges themselves";
    }
    // The held copy is replaced by the outline of edge 2 alone.
    polyLine* one = poly->getOutlinePolyLine(holder, 2);
    // The second call has replaced the held object, so the old pointer is let go without deleting
    // it, and the new one is taken over.
    owned.release();
    owned.reset(holder);
    ASSERT_EQ(one, holder);
    ASSERT_EQ(one->numEdges(), 1);
    // The source is closed, but a single edge taken from it makes an open polyline.
    EXPECT_FALSE(one->isClosed());
    EXPECT_EQ(one->getLine(0).getStart(), Location2(8, 5));
    EXPECT_EQ(one->getLine(0).getEndPoint(ENDV), Location2(8, 0));
    EXPECT_EQ(poly->numEdges(), 4) << "the polyline itself is left as it was";
}
