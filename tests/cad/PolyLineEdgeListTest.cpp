// The edge list of polylines: slots, indices, ownership and copies.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::segment;

namespace {

// A line that counts how many lines of its kind were destroyed.
class CountedLine : public Line {
public:
    explicit CountedLine(const pvector& p) : Line(p) {}
    // Runs also when the line is deleted through a Line pointer, which is how the polyline holds
    // its edges.
    ~CountedLine() override { ++destroyed; }
    // Shared by all lines of this type and kept between tests, so a test must set it to 0 before
    // it counts.
    static inline int destroyed = 0;
};

// Makes a loose line of length 1 at height y. Lines at different heights do not touch, which is
// enough for tests of slots and indices. The caller owns the line until a polyline takes it.
Line* lineAtInPolyLineEdgeList(double y)
{
    return segment({0.0, y}, {1.0, y});
}

} // namespace

TEST(PolyLineEdgeList, NewPolylineIsEmptyAndOpen)
{
    polyLine poly;
    EXPECT_EQ(poly.numEdges(), 0);
    EXPECT_FALSE(poly.isClosed());
    EXPECT_EQ(poly.getFirstLine(), nullptr);
    EXPECT_EQ(poly.getLastLine(), nullptr);
    // With no edges there is nothing to wrap to: the next index stays 0 and the previous one is
    // -1, which is no valid slot.
    EXPECT_EQ(poly.nextIndex(0), 0);
    EXPECT_EQ(poly.prevIndex(0), -1);
    // Missing slots answer one shared default line.
    Line& fallback = poly.getLine(0);
    EXPECT_EQ(&poly.getLine(-1), &fallback);
    EXPECT_EQ(&poly.getLine(7), &fallback);
    EXPECT_EQ(fallback.getOwnerPolyLine(), nullptr);
}

TEST(PolyLineEdgeList, DetachedSlotIsReusedByTheNextAppend)
{
    polyLine poly;
    Line* e0 = lineAtInPolyLineEdgeList(0);
    Line* e1 = lineAtInPolyLineEdgeList(1);
    Line* e2 = lineAtInPolyLineEdgeList(2);
    EXPECT_EQ(poly.appendEdge(e0), 0);
    EXPECT_EQ(poly.appendEdge(e1), 1);
    EXPECT_EQ(poly.appendEdge(e2), 2);

    // Detaching answers the slot the edge had and leaves that slot empty, so the edges behind it
    // keep their indices.
    EXPECT_EQ(poly.detachEdge(e1, true), 1);
    std::unique_ptr<Line> owned(e1);
    EXPECT_EQ(e1->getOwnerPolyLine(), nullptr);
    EXPECT_EQ(e1->getListIndex(), -1);
    // The count is of slots, empty ones included. A loop up to numEdges() can therefore meet the
    // default line.
    EXPECT_EQ(poly.numEdges(), 3);
    EXPECT_TRUE(poly.isEdgeSlotEmpty(1));
    EXPECT_EQ(&poly.getLine(1), &poly.getLine(-1)) << "an empty slot gives the default line";
    EXPECT_EQ(e0->next(ENDV), nullptr) << "the neighbouring slot is empty";

    Line* e3 = lineAtInPolyLineEdgeList(3);
    // The empty slot is filled before the list grows, so list order need not be the order of
    // appending: e3 ends up between e0 and e2.
    EXPECT_EQ(poly.appendEdge(e3), 1);
    Line* e4 = lineAtInPolyLineEdgeList(4);
    EXPECT_EQ(poly.appendEdge(e4), 3) << "after the filled slots";
    EXPECT_EQ(poly.getEdges(), (std::vector<Line*>{e0, e3, e2, e4}));
}

TEST(PolyLineEdgeList, DetachingTheLastEdgeDropsTrailingEmptySlots)
{
    polyLine poly;
    Line* e0 = lineAtInPolyLineEdgeList(0);
    Line* e1 = lineAtInPolyLineEdgeList(1);
    Line* e2 = lineAtInPolyLineEdgeList(2);
    for (Line* e : {e0, e1, e2}) {
        poly.appendEdge(e);
    }
    poly.detachEdge(e1, true);
    // A detached edge has no owner any more, so the test has to delete it.
    delete e1;
    EXPECT_EQ(poly.getFirstFreeEdge(), 1);
    EXPECT_EQ(poly.detachEdge(e2, true), 2);
    delete e2;
    // Slot 2 goes, and with it slot 1, which was already empty and is now at the end. The count
    // drops from 3 to 1 and the next append gets slot 1.
    EXPECT_EQ(poly.numEdges(), 1);
    EXPECT_EQ(poly.getLastLine(), e0);
    EXPECT_EQ(poly.appendEdge(lineAtInPolyLineEdgeList(5)), 1);
}

TEST(PolyLineEdgeList, InsertSqueezesEmptySlotsOut)
{
    polyLine poly;
    Line* e0 = lineAtInPolyLineEdgeList(0);
    Line* e1 = lineAtInPolyLineEdgeList(1);
    Line* e2 = lineAtInPolyLineEdgeList(2);
    for (Line* e : {e0, e1, e2}) {
        poly.appendEdge(e);
    }
    poly.detachEdge(e1, true);
    delete e1;
    Line* added = lineAtInPolyLineEdgeList(9);
    EXPECT_EQ(poly.getFirstFreeEdge(), 1);
    // The slots were e0, empty, e2. Squeezing moves e2 from 2 to 1, and the position asked for,
    // just before e2, moves with it. The new edge takes 1 and e2 goes back to 2.
    EXPECT_EQ(poly.insertEdge(added, 2), 1) << "the slot the edge took, not the index asked for";
    // With no empty slot left, the first free one is the slot after the last edge.
    EXPECT_EQ(poly.getFirstFreeEdge(), 3);
    EXPECT_EQ(poly.getEdges(), (std::vector<Line*>{e0, added, e2}));
    EXPECT_EQ(added->getListIndex(), 1);
    EXPECT_EQ(e2->getListIndex(), 2);
    // A negative index is taken as the front of the list, and the edges behind move up by one.
    EXPECT_EQ(poly.insertEdge(lineAtInPolyLineEdgeList(8), -4), 0);
    EXPECT_EQ(e0->getListIndex(), 1);
}

TEST(PolyLineEdgeList, RemoveRenumbersAndHandsTheEdgeBack)
{
    auto poly = chain({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false);
    Line* e0 = poly->getFirstLine();
    Line* e1 = &poly->getLine(1);
    Line* e2 = &poly->getLine(2);
    // Unlike detachEdge with true above, removing closes the gap, so indices held for later edges
    // are out of date afterwards.
    EXPECT_EQ(poly->removeEdge(e0), 0);
    std::unique_ptr<Line> owned(e0);
    EXPECT_EQ(e0->getListIndex(), -1);
    EXPECT_EQ(e0->getOwnerPolyLine(), nullptr);
    EXPECT_EQ(poly->getEdges(), (std::vector<Line*>{e1, e2}));
    EXPECT_EQ(e1->getListIndex(), 0);
    EXPECT_EQ(e2->getListIndex(), 1);
    EXPECT_EQ(poly->removeEdge(e0), -1) << "no longer in a list";
}

TEST(PolyLineEdgeList, AppendRefusesAnEdgeThatStillHasAnIndex)
{
    polyLine a;
    polyLine b;
    Line* e = lineAtInPolyLineEdgeList(0);
    a.appendEdge(e);
    // Asking for the area fills b's cache, so the checks below can tell whether the refused append
    // emptied it.
    const double areaBefore = b.getSignedArea();
    EXPECT_TRUE(b.isAreaCached());
    EXPECT_EQ(b.appendEdge(e), -1);
    EXPECT_EQ(b.numEdges(), 0);
    // Nothing changed: the edge is still a's, in a's slot, and b keeps its
    // cache.
    EXPECT_EQ(e->getOwnerPolyLine(), &a);
    EXPECT_EQ(e->getListIndex(), 0);
    EXPECT_EQ(&a.getLine(0), e);
    EXPECT_TRUE(b.isAreaCached());
    EXPECT_EQ(b.getSignedArea(), areaBefore);
    EXPECT_EQ(b.appendEdge(nullptr), -1);
}

TEST(PolyLineEdgeList, IndicesAlwaysWrap)
{
    auto poly = chain({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false);
    // The chain is open, yet the index after its last edge is 0. A wrapped index therefore does
    // not mean that the two edges are joined; isClosed() has to be asked for that.
    EXPECT_EQ(poly->nextIndex(2), 0);
    EXPECT_EQ(poly->prevIndex(0), 2);
    EXPECT_EQ(poly->nextIndex(0), 1);
}

TEST(PolyLineEdgeList, PolylineDeletesItsEdgesAndADeletedEdgeLeavesIt)
{
    CountedLine::destroyed = 0;
    {
        polyLine poly;
        for (int i = 0; i < 3; ++i) {
            poly.appendEdge(new CountedLine(pvector(Location2(0.0, double(i)), Location2(1.0, double(i)))));
        }
        Line* middle = &poly.getLine(1);
        // The edge is destroyed here and its slot closed up, so middle must not be used after this
        // call.
        poly.deleteEdge(middle);
        EXPECT_EQ(CountedLine::destroyed, 1);
        EXPECT_EQ(poly.numEdges(), 2);
        // An edge deleted directly takes itself out of its polyline.
        delete &poly.getLine(0);
        EXPECT_EQ(poly.getEdges().size(), 1u);
    }
    // One edge went through deleteEdge, one by direct deletion and the last with the polyline.
    EXPECT_EQ(CountedLine::destroyed, 3);
}

TEST(PolyLineEdgeList, CopiesHoldClonesOfTheEdges)
{
    auto src = chain({{0, 0}, {2, 0}, {2, 1}}, true);
    std::unique_ptr<lobject> cloned(src->clone());
    // The cast pointer only borrows; cloned keeps ownership and deletes the copy.
    auto* copy = dynamic_cast<polyLine*>(cloned.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->numEdges(), 3);
    EXPECT_TRUE(copy->isClosed());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(&copy->getLine(i), &src->getLine(i));
        EXPECT_EQ(copy->getLine(i).getStart(), src->getLine(i).getStart());
    }
    EXPECT_TRUE(poly_test::isConnectedChain(*copy));

    // With false the edges are left behind, but the closed state is still copied, so a polyline
    // can be closed and have no edges.
    const polyLine bare(*src, false);
    EXPECT_EQ(bare.numEdges(), 0);
    EXPECT_TRUE(bare.isClosed());

    polyLine assigned;
    assigned = *src;
    EXPECT_EQ(assigned.numEdges(), 3);
    EXPECT_NE(&assigned.getLine(0), &src->getLine(0));
}

TEST(PolyLineEdgeList, RecalculateSetsTheBoxToTheEdgeBounds)
{
    auto poly = chain({{1, 2}, {5, 2}, {5, 7}}, false);
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    // The order is left, top, right, bottom, and top is the larger y: 7 here, against 2 for
    // bottom. All four are doubles, so a mix-up would still compile.
    poly->getBox2D(left, top, right, bottom);
    EXPECT_DOUBLE_EQ(left, 1);
    EXPECT_DOUBLE_EQ(right, 5);
    EXPECT_DOUBLE_EQ(bottom, 2);
    EXPECT_DOUBLE_EQ(top, 7);

    BoundingBox box;
    poly->addToBounds(nullptr, box);
    EXPECT_DOUBLE_EQ(box.minX, 1);
    EXPECT_DOUBLE_EQ(box.maxX, 5);
    EXPECT_DOUBLE_EQ(box.minY, 2);
    EXPECT_DOUBLE_EQ(box.maxY, 7);
    EXPECT_DOUBLE_EQ(box.minZ, 0);
    // The bounds cache follows edits.
    poly->appendEdge(segment({5, 7}, {9, 8}));
    // The box still holds the earlier bounds. It can be used again because the new edge only
    // widens them.
    poly->addToBounds(nullptr, box);
    EXPECT_DOUBLE_EQ(box.maxX, 9);
    EXPECT_DOUBLE_EQ(box.maxY, 8);
}

// Bounds of several objects are gathered in one box (the spatial index sizes
// its grid so): a polyline must add to what the box holds, not replace it.
TEST(PolyLineEdgeList, BoundsGrowABoxThatHoldsOtherObjects)
{
    auto poly = std::make_unique<polyLine>();
    poly->appendEdge(segment({1, 2}, {5, 7}));

    BoundingBox box;
    box.extendPoint(Location3(-10, 20, 3));
    poly->addToBounds(nullptr, box);
    // Each side comes from whichever reaches further: -10, 20 and z = 3 from the point, 5, 2 and z
    // = 0 from the polyline.
    EXPECT_DOUBLE_EQ(box.minX, -10);
    EXPECT_DOUBLE_EQ(box.maxX, 5);
    EXPECT_DOUBLE_EQ(box.minY, 2);
    EXPECT_DOUBLE_EQ(box.maxY, 20);
    EXPECT_DOUBLE_EQ(box.minZ, 0);
    EXPECT_DOUBLE_EQ(box.maxZ, 3);

    // A second polyline adds its own extent to the first one's.
    auto other = std::make_unique<polyLine>();
    // The edge runs downwards, so the lowest y, -5, comes from its end and not from its start.
    other->appendEdge(segment({30, -4}, {31, -5}));
    other->addToBounds(nullptr, box);
    EXPECT_DOUBLE_EQ(box.minX, -10);
    EXPECT_DOUBLE_EQ(box.maxX, 31);
    EXPECT_DOUBLE_EQ(box.minY, -5);
    EXPECT_DOUBLE_EQ(box.maxY, 20);
}

TEST(PolyLineEdgeList, BoundsTakeInTheBulgeOfArcEdges)
{
    // A half circle of radius 5 over the chord from (0, 0) to (10, 0),
    // bulging down to y = -5, closed by the straight edge back.
    auto poly = std::make_unique<polyLine>();
    // The arc starts at (0, 0), passes (5, -5) and ends at (10, 0). Bounds taken from the end
    // points alone would give a lowest y of 0.
    poly->appendEdge(new cirArc(Location2(5, 0), 5.0, M_PI, 2.0 * M_PI, false));
    poly->appendEdge(segment({10, 0}, {0, 0}));
    BoundingBox box;
    poly->addToBounds(nullptr, box);
    EXPECT_NEAR(box.minX, 0, 1e-9);
    EXPECT_NEAR(box.maxX, 10, 1e-9);
    EXPECT_NEAR(box.minY, -5, 1e-9);
    EXPECT_NEAR(box.maxY, 0, 1e-9);
}

TEST(PolyLineEdgeList, EdgesAreNoReferenceOwners)
{
    Line line(pvector(Location2(0, 0), Location2(1, 0)));
    EXPECT_TRUE(line.canBeRelativeReferenceOwner());
    polyLine poly;
    // This edge is made with new because the polyline will delete it, while the free line above
    // can live on the stack.
    auto* edge = new Line(pvector(Location2(0, 0), Location2(1, 0)));
    poly.appendEdge(edge);
    EXPECT_FALSE(edge->canBeRelativeReferenceOwner());
}
