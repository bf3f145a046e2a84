// What a polyline answers about its kind: drafting polylines, merging of
// edges, joins its edges ask it for, the hooks of copied edges, the copy
// for another plan, edge record numbering, the order of snap targets and
// the marks of edges that run along walls.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadRect.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "model/ArrowRecord.h"
#include "model/RelativeReference.h"
#include "model/SnapAlgorithm.h"
#include "model/utility.h"
#include "rooms/roomLine.h"
#include "wall/Wall.h"
#include "PictureTestSupport.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;
using poly_test::countObjects;
using poly_test::placed;
using poly_test::segment;
using poly_test::square;

namespace {

// A polyline that does the joins of its edges itself.
class JoiningPolyLine : public polyLine {
public:
    lobject* clone() const override { return nullptr; }
    int16_t joinAtEdgeEnd(edit*, Line& edge, int16_t which, Line* lastJoined, CadChangeList* changes) override
    {
        mAsked.push_back({&edge, which, lastJoined, changes});
        // The value is there to be recognised: the test starts outcome at -1, so a 7 there proves
        // that this answer was passed on.
        return 7;
    }
    struct Ask {
        Line* edge;
        int16_t which;
        Line* lastJoined;
        CadChangeList* changes;
    };
    std::vector<Ask> mAsked;
};

// A polyline that keeps the edges it is told of.
class RecordingPolyLine : public polyLine {
public:
    lobject* clone() const override { return nullptr; }
    void setRoofSurface(Line* edge) override
    {
        // Notes the edge first and then runs the base version, so a test can check both the calls
        // and the state of the polyline after them.
        mTold.push_back(edge);
        polyLine::setRoofSurface(edge);
    }
    std::vector<Line*> mTold;
};

// An edge record that keeps the edge index it is told.
class IndexedRecord : public utility {
public:
    lobject* clone() const override { return new IndexedRecord(*this); }
    void setEdgeIndex(int32_t index) override { mIndex = index; }
    // Starts at a number that is no edge index, so a record that was not told anything can be
    // picked out.
    int32_t mIndex = -99;
};

// Links edge and record in both directions and returns the record for later checks. The edge holds
// it from then on, so the callers do not delete it.
IndexedRecord* giveRecord(Line& edge)
{
    auto* record = new IndexedRecord;
    edge.setUtility(record);
    record->setOwnerObject(&edge);
    return record;
}

} // namespace

// --- Drafting polylines -------------------------------------------------------------

TEST(PolyLinePlainness, StructuralLineKindsAreNoDraftingPolylines)
{
    struct Case {
        const char* name;
        uint8_t flags;
        bool plain;
    };
    const Case cases[] = {
        {"no flags", 0, true},
        {"arrow record bit", CADObject::kHasArrows, true},
        {"show length", CADObject::kShowLength, true},
        {"bearing line", CADObject::kBearingLine, false},
        {"joist direction line", CADObject::kJoistDirectionLine, false},
        {"gable line", CADObject::kGableLine, false},
    };
    for (const Case& c : cases) {
        auto poly = chain({{0, 0}, {10, 0}, {10, 5}}, false);
        poly->setFlags(c.flags);
        EXPECT_EQ(poly->isPlainPolyline(), c.plain) << c.name;
    }
}

TEST(PolyLinePlainness, AnArrowEndAttachedToAnotherObjectIsNoDraftingPolyline)
{
    // Both runs switch the arrows on, so the different answers come from the attachment and not
    // from the arrow flag.
    for (const bool attach : {false, true}) {
        Document document;
        // Declared before the leader and so destroyed after it: the leader's end may still be
        // attached to the box when the leader goes.
        CadRect box;
        ASSERT_TRUE(box.setFromCorners(Location2(20, -5), Location2(30, 5)));
        box.setDocument(document);
        auto leader = chain({{0, 0}, {10, 0}, {20, 1}}, false);
        leader->setDocument(document);
        leader->setHasArrows(true, nullptr);
        if (attach) {
            leader->getLastLine()->getEndRecord()->getEnd().attach(box, *leader, Location2(20, 1), false);
            ASSERT_TRUE(leader->getEndAttachment().isAttached());
        }
        EXPECT_EQ(leader->isPlainPolyline(), !attach) << attach;
    }
}

TEST(PolyLinePlainness, PolylinesWithHeightsAreDraftingOnesOfKindZeroOrSmooth)
{
    struct Case {
        const char* name;
        uint8_t kind;
        bool smooth;
        bool plain;
    };
    const Case cases[] = {
        {"kind 0", 0, false, true},    {"kind 6", 6, false, false}, {"kind 16", 16, false, false},
        {"smooth kind 6", 6, true, true}, {"smooth kind 0", 0, true, true},
    };
    for (const Case& c : cases) {
        auto poly = square<polyLineS2>(0, 0, 10);
        poly->setPolyType(c.kind);
        if (c.smooth) {
            lobject* leftover = poly.get();
            poly->convertToSpline(leftover);
            // A failed conversion would go unnoticed with kind 0, which counts as plain without
            // it, so the smooth state is checked first.
            ASSERT_TRUE(poly->isSpline()) << c.name;
        }
        EXPECT_EQ(poly->isPlainPolyline(), c.plain) << c.name;
    }
}

// --- Merging edges ---------------------------------------------------------------------

TEST(PolyLineEdgeMerge, RoomAreasKeepEdgesWithDifferentMarksApart)
{
    // The two record fields go into the edge's room line and lineFlags into the edge itself.
    // Without a record the first two are not used.
    struct Side {
        uint8_t recordFlags;
        uint8_t recordFlags2;
        uint8_t lineFlags;
        bool record;
    };
    struct Case {
        const char* name;
        uint8_t kind;
        Side a, b;
        bool merge;
    };
    // Kind 16 compares bit 0x04 of the record flags, bit 0x01 of the second flags and bit 0x20 of
    // the line flags. A difference in one of them keeps the edges apart, while record bits 0x01,
    // 0x02 and 0x08 may differ. A missing record counts like one with clear marks. Bit 0x20 of the
    // record flags is another matter: it marks an open edge and blocks the merge in kind 0 as
    // well, so the same number means different things in the two fields.
    const Case cases[] = {
        {"room area, same marks", 16, {0x04, 0x01, 0x20, true}, {0x04, 0x01, 0x20, true}, true},
        {"room area, room-side mark differs", 16, {0x04, 0, 0, true}, {0, 0, 0, true}, false},
        {"room area, second mark differs", 16, {0, 0x01, 0, true}, {0, 0, 0, true}, false},
        {"room area, no-molding mark differs", 16, {0, 0, 0x20, true}, {0, 0, 0, true}, false},
        {"room area, other record bits differ", 16, {0x01 | 0x02 | 0x08, 0, 0, true}, {0, 0, 0, true}, true},
        {"room area, other line bits differ", 16, {0, 0, 0x01, true}, {0, 0, 0, true}, true},
        {"room area, no record against clear marks", 16, {0, 0, 0, false}, {0, 0, 0, true}, true},
        {"room area, no record against a mark", 16, {0, 0, 0, false}, {0x04, 0, 0, true}, false},
        {"slab, marks differ", 6, {0x04, 0x01, 0x20, true}, {0, 0, 0, true}, true},
        {"kind 0, marks differ", 0, {0x04, 0, 0, true}, {0, 0, 0, true}, true},
        {"room area, open against closed", 16, {0x20, 0, 0, true}, {0, 0, 0, true}, false},
        {"room area, both open", 16, {0x20, 0, 0x01, true}, {0x20, 0, 0x01, true}, true},
        {"room area, open against no record", 16, {0x20, 0, 0, true}, {0, 0, 0, false}, false},
        {"kind 0, open against closed", 0, {0x20, 0, 0, true}, {0, 0, 0, true}, false},
    };
    for (const Case& c : cases) {
        auto poly = square<polyLineS2>(0, 0, 10);
        poly->setPolyType(c.kind);
        Line& a = poly->getLine(0);
        // The two sides meet at a right angle and may still be merged by this answer, so
        // canMergeWith judges marks and does not ask for a common direction.
        Line& b = poly->getLine(1);
        auto mark = [](Line& edge, const Side& side) {
            edge.setLineFlags(side.lineFlags);
            if (side.record) {
                roomLine& record = edge.getOrCreateRoomLine();
                record.setFlags(side.recordFlags);
                record.setFlags2(side.recordFlags2);
            }
        };
        mark(a, c.a);
        mark(b, c.b);
        EXPECT_EQ(a.canMergeWith(b), c.merge) << c.name;
        // The table gives one order; the answer must be the same when the other edge asks.
        EXPECT_EQ(b.canMergeWith(a), c.merge) << c.name;
    }
}

// Edge 3 runs from (4,0) to (2,0) and edge 4 from (2,0) to (0,0), so geometry alone would allow
// one edge. removeRedundantEdges leaves them while one is open and tells by its result whether it
// removed something: false with 5 edges left, then true with 4.
TEST(PolyLineEdgeMerge, PlainOutlinesKeepOpenAndClosedRoomEdgesApartWhenCleaned)
{
    // The bottom side in two collinear pieces, the first open.
    auto outline = chain<polyLineS>({{0, 0}, {0, 4}, {4, 4}, {4, 0}, {2, 0}}, true);
    ASSERT_EQ(outline->numEdges(), 5);
    outline->getLine(4).getOrCreateRoomLine().setFlags(0x20);
    outline->getLine(3).getOrCreateRoomLine();
    EXPECT_FALSE(outline->getLine(3).canMergeWith(outline->getLine(4)));
    EXPECT_FALSE(outline->removeRedundantEdges(1e-6, 1e-9, 0.0));
    EXPECT_EQ(outline->numEdges(), 5);
    // Closed again, the two become one.
    outline->getLine(4).getOrCreateRoomLine().setFlags(0x04);
    EXPECT_TRUE(outline->removeRedundantEdges(1e-6, 1e-9, 0.0));
    EXPECT_EQ(outline->numEdges(), 4);
}

// Kind 6 accepts the pair at first, which shows that the later refusal comes from kNoMerge. The
// mark on one of the two edges is enough, whichever edge asks.
TEST(PolyLineEdgeMerge, EdgesMarkedAgainstMergingAreRefusedBeforeThePolylineIsAsked)
{
    auto poly = square<polyLineS2>(0, 0, 10);
    poly->setPolyType(6);
    EXPECT_TRUE(poly->getLine(0).canMergeWith(poly->getLine(1)));
    poly->getLine(1).setLineFlags(Line::kNoMerge);
    EXPECT_FALSE(poly->getLine(0).canMergeWith(poly->getLine(1)));
    EXPECT_FALSE(poly->getLine(1).canMergeWith(poly->getLine(0)));
}

// --- Joins an edge asks its polyline for ----------------------------------------------

TEST(PolyLineEdgeJoin, AnEdgeLetsItsPolylineJoinFirst)
{
    picture objects;
    auto* poly = placed(objects, new JoiningPolyLine);
    poly->appendEdge(segment({0, 0}, {5, 0}));
    poly->appendEdge(segment({5, 0}, {5, 5}));
    poly->recalculate();
    // A free line starting where the chain ends, so the edge would have something to join if it
    // went on by itself.
    placed(objects, segment({5, 5}, {9, 9}));
    Line* last = poly->getLastLine();
    // Passed as the last joined line merely to see it arrive unchanged in the hook.
    Line* before = poly->getFirstLine();
    CadChangeList changes;
    int16_t outcome = -1;
    EXPECT_EQ(last->joinAtEnd(nullptr, before, ENDV, &outcome, &changes), poly);
    EXPECT_EQ(outcome, 7) << "the polyline's answer";
    ASSERT_EQ(poly->mAsked.size(), 1u);
    EXPECT_EQ(poly->mAsked[0].edge, last);
    EXPECT_EQ(poly->mAsked[0].which, ENDV);
    EXPECT_EQ(poly->mAsked[0].lastJoined, before);
    EXPECT_EQ(poly->mAsked[0].changes, &changes);
    // The edge did not join by itself.
    EXPECT_EQ(last->next(ENDV), nullptr);
    EXPECT_EQ(poly->numEdges(), 2);
    // Polyline and free line are both still there; a join would have left one object.
    EXPECT_EQ(countObjects(objects), 2);
}

// The base polyline leaves the join to the edge, which takes the free line in as the third edge.
// The picture then holds one object, because the line has moved from it into the chain.
TEST(PolyLineEdgeJoin, APolylineThatDoesNotJoinLetsTheEdgeJoin)
{
    picture objects;
    polyLine* poly = placed(objects, chain({{0, 0}, {5, 0}, {5, 5}}, false).release());
    placed(objects, segment({5, 5}, {9, 9}));
    int16_t outcome = -1;
    EXPECT_EQ(poly->getLastLine()->joinAtEnd(nullptr, nullptr, ENDV, &outcome, nullptr), poly);
    EXPECT_NE(outcome, Line::kJoinedNothing);
    EXPECT_EQ(poly->numEdges(), 3);
    EXPECT_EQ(countObjects(objects), 1);
}

// --- Edges that copies and gap closing add ----------------------------------------------

TEST(PolyLineEdgeHooks, CopiedEdgesDropThePolylinesOwnEdgeRecord)
{
    // The record here belongs to the polyline as a whole, not to an edge. It goes when copied
    // edges arrive; copying from an empty polyline brings none, so the record stays and the hook
    // is not called.
    auto source = chain({{0, 0}, {5, 0}, {5, 5}}, false);
    RecordingPolyLine poly;
    poly.getOrCreateRoomLine();
    ASSERT_NE(poly.getUtility(), nullptr);
    poly.copyEdgesFrom(polyLine());
    EXPECT_NE(poly.getUtility(), nullptr) << "no edge came, the record stays";
    EXPECT_TRUE(poly.mTold.empty());

    poly.copyEdgesFrom(*source);
    EXPECT_EQ(poly.getUtility(), nullptr);
    EXPECT_EQ(poly.mTold, poly.getEdges()) << "each new edge, in chain order";
}

// The gap lies between (5,0) and (6,0) and is filled by a new edge at index 1. One call is
// recorded in total, so appendEdge does not announce its edges while the gap closing does. The
// polyline's own record is gone afterwards.
TEST(PolyLineEdgeHooks, ABridgedGapIsToldToThePolyline)
{
    RecordingPolyLine poly;
    poly.appendEdge(segment({0, 0}, {5, 0}));
    poly.appendEdge(segment({6, 0}, {6, 5}));
    poly.getOrCreateRoomLine();
    poly.closeGapsWithLines();
    ASSERT_EQ(poly.mTold.size(), 1u);
    ASSERT_EQ(poly.numEdges(), 3);
    EXPECT_EQ(poly.mTold[0], &poly.getLine(1));
    EXPECT_EQ(poly.mTold[0]->getStart(), Location2(5, 0));
    EXPECT_EQ(poly.getUtility(), nullptr);
}

// collectObjects appends to what the list already holds, and a contained polyline is not added by
// its container.
TEST(PolyLineEdgeHooks, APolylineCollectsItselfAlone)
{
    auto outer = square<polyLineS>(0, 0, 10);
    outer->addContained(square<polyLineS>(2, 2, 2).release(), true);
    lobject* before = outer->getFirstLine();
    std::vector<lobject*> objects{before};
    outer->collectObjects(objects);
    EXPECT_EQ(objects, (std::vector<lobject*>{before, outer.get()}));
}

// --- The copy for another plan ------------------------------------------------------------

TEST(PolyLineCopyForPlan, EdgeRecordsStayOnlyForFloorPlansOfPlanDocuments)
{
    // The documents are declared before the plans made from them and so outlive them. Records are
    // kept when no target is given or when the target is a floor plan whose document is no layout;
    // a CAD detail loses them even in a plan document.
    Document planDocument;
    Document layoutDocument;
    layoutDocument.setLayout(true);
    plan floor(&planDocument);
    plan layoutFloor(&layoutDocument);
    cadPlan sheet(&planDocument);
    struct Case {
        const char* name;
        basePlan* target;
        bool keepsRecords;
    };
    const Case cases[] = {
        {"no target", nullptr, true},
        {"floor plan of a plan", &floor, true},
        {"floor plan of a layout", &layoutFloor, false},
        {"CAD detail", &sheet, false},
    };
    for (const Case& c : cases) {
        auto outer = square<polyLineS2>(0, 0, 10);
        outer->setPolyType(6);
        outer->getLine(2).getOrCreateRoomLine();
        // The raw pointer is enough, since the outline takes the hole over in addContained.
        auto* hole = square<polyLineS2>(2, 2, 2).release();
        hole->getLine(0).getOrCreateRoomLine();
        ASSERT_TRUE(outer->addContained(hole, true));
        std::unique_ptr<polyLine> copy(outer->getPolyLineFor(c.target));
        ASSERT_NE(copy, nullptr) << c.name;
        auto* copied = dynamic_cast<polyLineS2*>(copy.get());
        ASSERT_NE(copied, nullptr) << c.name;
        EXPECT_EQ(copied->getPolyType(), 6) << c.name;
        // Checked first because the result of getNextLoop is dereferenced below and would be null
        // without a hole.
        ASSERT_EQ(copied->countHoles(), 1) << c.name;
        EXPECT_EQ(copied->getLine(2).getUtility() != nullptr, c.keepsRecords) << c.name;
        EXPECT_EQ(copied->getNextLoop()->getLine(0).getUtility() != nullptr, c.keepsRecords) << c.name;
        EXPECT_NE(outer->getLine(2).getUtility(), nullptr) << c.name << ": the original keeps its records";
    }
}

// --- Edge record numbering ----------------------------------------------------------------

TEST(PolyLineEdgeRecordIndex, EveryRecordOfTheChainFromTheFirstLearnsItsEdgeIndex)
{
    // The numbers are slot positions, not a running count of records or of remaining edges: after
    // slot 2 of the hole is emptied, the record in slot 4 still gets 4.
    auto outer = square<polyLineS>(0, 0, 10);
    auto* hole = chain<polyLineS>({{2, 2}, {2, 4}, {3, 5}, {4, 4}, {4, 2}}, true).release();
    ASSERT_TRUE(outer->addContained(hole, true));
    IndexedRecord* outer1 = giveRecord(outer->getLine(1));
    IndexedRecord* outer3 = giveRecord(outer->getLine(3));
    IndexedRecord* hole0 = giveRecord(hole->getLine(0));
    IndexedRecord* hole4 = giveRecord(hole->getLine(4));
    // Emptying slot 2 of the hole leaves the later edges in their slots.
    Line* removed = &hole->getLine(2);
    // Once the edge is detached the hole no longer deletes it, so the test does.
    ASSERT_EQ(hole->detachEdge(removed, false), 2);
    delete removed;
    ASSERT_TRUE(hole->isEdgeSlotEmpty(2));

    // Numbering begins at the loop passed in and follows the chain onward, so starting at the hole
    // leaves the outline's records at -99. To reach the outline and its hole it has to start at
    // the outline.
    polyLineS::renumberEdgeRecords(hole);
    EXPECT_EQ(outer1->mIndex, -99) << "the outline comes before the hole";
    EXPECT_EQ(outer3->mIndex, -99);
    EXPECT_EQ(hole0->mIndex, 0);
    EXPECT_EQ(hole4->mIndex, 4);

    polyLineS::renumberEdgeRecords(outer.get());
    EXPECT_EQ(outer1->mIndex, 1);
    EXPECT_EQ(outer3->mIndex, 3);
    EXPECT_EQ(hole0->mIndex, 0);
}

// --- Snap targets of a dragged polyline ----------------------------------------------------

TEST(PolyLineSnapOrder, TheFirstKindOneTargetIsTriedBeforeAnEarlierKindZero)
{
    // The rule moves one entry: the first kind 1 goes directly before the first kind 0 if it
    // stands behind it. From 2, 0, 3, 1, 1, 0 comes 2, 1, 0, 3, 1, 0; the second 1 and the order
    // of the rest stay.
    struct Case {
        const char* name;
        bool flag;
        std::vector<int32_t> kinds;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"kind 1 after kind 0", true, {2, 0, 3, 1, 1, 0}, {2, 1, 0, 3, 1, 0}},
        {"directly after", true, {0, 1}, {1, 0}},
        {"kind 1 already first", true, {1, 0, 1}, {1, 0, 1}},
        {"no kind 1", true, {0, 2, 3}, {0, 2, 3}},
        {"no kind 0", true, {3, 1}, {3, 1}},
        {"flag clear", false, {2, 0, 3, 1}, {2, 0, 3, 1}},
    };
    for (const Case& c : cases) {
        auto poly = chain({{0, 0}, {10, 0}, {10, 5}}, false);
        poly->setFlags(c.flag ? CADObject::kHasArrows : 0);
        EXPECT_EQ(poly->adjustsSnapAlgorithms(), c.flag) << c.name;
        SnapAlgorithmList algorithms;
        for (const int32_t kind : c.kinds) {
            algorithms.push_back(std::make_shared<GenericSnapAlgorithm>(kind));
        }
        // Copies the list of shared pointers, so the search below compares objects by address and
        // would notice a new algorithm of the same kind.
        const SnapAlgorithmList original = algorithms;
        poly->adjustSnapAlgorithms(algorithms);
        std::vector<int32_t> kinds;
        for (const auto& algorithm : algorithms) {
            kinds.push_back(algorithm->getKind());
        }
        EXPECT_EQ(kinds, c.expected) << c.name;
        // The same algorithms, only moved.
        for (const auto& algorithm : original) {
            EXPECT_NE(std::find(algorithms.begin(), algorithms.end(), algorithm), algorithms.end()) << c.name;
        }
    }
}

// --- Edges along walls ------------------------------------------------------------------------

namespace {

constexpr uint8_t kAlongWall = 0x08;

// A floor of a document with its defaults (a pick distance of 5.5) and,
// unless asked otherwise, one wall from (0, 0) to (100, 0), 6 thick: its
// surfaces lie at y = 3 and y = -3.
class WallEdgeFloor {
public:
    explicit WallEdgeFloor(bool withWall = true)
    {
        // The defaults must be set before getGenInfo is used for the pick distance on the next
        // line.
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        mDocument.getGenInfo()->setPickDistance(5.5);
        mDocument.setFloorPlan(1, std::make_unique<plan>(&mDocument));
        mFloor = mDocument.getFloorPlan(1);
        if (withWall) {
            auto* wall = new Wall;
            wall->setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
            wall->setThickness(6.0);
            wall->setFloor(mFloor);
            mFloor->getWalls().setAt(mFloor->getWalls().getFirstFree(), wall);
        }
    }
    Document mDocument;
    // Points into mDocument, which owns the plan, and is valid as long as this object lives.
    plan* mFloor = nullptr;
};

// A triangle whose first edge runs from a to b, its apex far above the wall;
// every edge starts marked.
std::unique_ptr<polyLineS2> triangleOn(Location2 a, Location2 b, uint8_t kind)
{
    auto poly = chain<polyLineS2>({a, b, {35, 60}}, true);
    poly->setPolyType(kind);
    // With all marks set at the start, a false afterwards proves that the mark was taken away and
    // not just left unset.
    for (Line* edge : poly->getEdges()) {
        edge->setLineFlags(uint8_t(edge->getLineFlags() | kAlongWall));
    }
    return poly;
}

// One entry for each edge in chain order, so a comparison shows which edge is wrong.
std::vector<bool> marks(const polyLine& poly)
{
    std::vector<bool> out;
    for (const Line* edge : poly.getEdges()) {
        out.push_back((edge->getLineFlags() & kAlongWall) != 0);
    }
    return out;
}

} // namespace

TEST(PolyLineWallEdges, AnEdgeOnAWallSurfaceForMoreThanHalfItsLengthIsMarked)
{
    struct Case {
        const char* name;
        Location2 a, b;
        int16_t kind;
        bool marked;
    };
    // An edge is marked when the wall lies on its left: from (60,3) to (10,3) the wall is below,
    // which is left when running towards -x. The distance limit to the surface lies between 0.29
    // and 0.31. A rise of 0.2 over 50 is already too much, although both ends are near. From 150
    // to -20, 100 of 170 units run along the wall, which is over half; from 200 to -100 it is 100
    // of 300.
    const Case cases[] = {
        {"against the wall on its left surface", {60, 3}, {10, 3}, 0, true},
        {"with the wall on its right surface", {10, -3}, {60, -3}, 0, true},
        {"with the wall on its left surface", {10, 3}, {60, 3}, 0, false},
        {"against the wall on its right surface", {60, -3}, {10, -3}, 0, false},
        {"just within the distance", {60, 3.29}, {10, 3.29}, 0, true},
        {"just beyond the distance", {60, 3.31}, {10, 3.31}, 0, false},
        {"on the wall's line", {60, 0}, {10, 0}, 0, false},
        {"not parallel", {60, 3.2}, {10, 3}, 0, false},
        {"past the end, more than half along", {150, 3}, {-20, 3}, 0, true},
        {"past both ends, less than half along", {200, 3}, {-100, 3}, 0, false},
        {"layer line kind", {60, 3}, {10, 3}, 1, true},
        {"either kind", {60, 3}, {10, 3}, 2, true},
        {"no such kind", {60, 3}, {10, 3}, 5, false},
    };
    for (const Case& c : cases) {
        WallEdgeFloor floor;
        auto poly = triangleOn(c.a, c.b, 6);
        poly->markWallEdges(*floor.mFloor, c.kind);
        // The second and third edges lead to the apex and lose their marks in all cases.
        EXPECT_EQ(marks(*poly), (std::vector<bool>{c.marked, false, false})) << c.name;
    }
}

TEST(PolyLineWallEdges, WithoutWallsOrPlanDefaultsEveryMarkGoes)
{
    WallEdgeFloor floor(false);
    auto poly = triangleOn({60, 3}, {10, 3}, 6);
    poly->markWallEdges(*floor.mFloor, 0);
    EXPECT_EQ(marks(*poly), (std::vector<bool>{false, false, false}));

    // A floor of a document without its defaults has no pick distance to
    // find walls with.
    Document bare;
    plan alone(&bare);
    auto* wall = new Wall;
    wall->setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    wall->setThickness(6.0);
    alone.getWalls().setAt(0, wall);
    // A fresh triangle, as the first one has lost its marks. With a pick distance this edge would
    // be marked, as in the table of the test above.
    poly = triangleOn({60, 3}, {10, 3}, 6);
    poly->markWallEdges(alone, 0);
    EXPECT_EQ(marks(*poly), (std::vector<bool>{false, false, false}));
}

TEST(PolyLineWallEdges, UpdatingMarksTheEdgesOfSlabKindsInFloorPlans)
{
    struct Case {
        const char* name;
        uint8_t kind;
        bool inFloorPlan;
        int32_t answer;
        std::vector<bool> marked;
    };
    // Here update did not touch the marks at all. That is not the same as finding no wall, which
    // would clear them.
    const std::vector<bool> unchanged{true, true, true};
    const std::vector<bool> alongWall{true, false, false};
    const Case cases[] = {
        {"kind 6", 6, true, 1, alongWall},   {"kind 7", 7, true, 1, alongWall},
        {"kind 10", 10, true, 1, alongWall}, {"kind 12", 12, true, 1, alongWall},
        {"kind 19", 19, true, 1, alongWall}, {"kind 9", 9, true, 0, unchanged},
        {"kind 0", 0, true, 0, unchanged},   {"kind 6 outside a plan", 6, false, 0, unchanged},
    };
    for (const Case& c : cases) {
        WallEdgeFloor floor;
        // A picture that belongs to no plan, for the case outside a floor plan.
        picture loose;
        picture& objects = c.inFloorPlan ? floor.mFloor->getPicture() : loose;
        polyLineS2* poly = placed(objects, triangleOn({60, 3}, {10, 3}, c.kind).release());
        EXPECT_EQ(poly->update(0), c.answer) << c.name;
        EXPECT_EQ(marks(*poly), c.marked) << c.name;
    }
}

// The category mask of an area polyline goes with its copies, its
// assignment and its type fields, and resetting the fields takes it away.
TEST(PolyLineCategoryMask, CopiesCarryTheMaskAndAResetDropsIt)
{
    // Without a mask the getter answers with all bits set, so its value alone does not tell
    // whether a mask was given.
    polyLineS2 area;
    EXPECT_FALSE(area.hasCategoryMask());
    EXPECT_EQ(area.getCategoryMask(), 0xFFFFFFFFu);
    area.setCategoryMask(0x810u);

    const polyLineS2 copy(area);
    EXPECT_TRUE(copy.hasCategoryMask());
    EXPECT_EQ(copy.getCategoryMask(), 0x810u);
    polyLineS2 assigned;
    assigned = area;
    EXPECT_TRUE(assigned.hasCategoryMask());
    EXPECT_EQ(assigned.getCategoryMask(), 0x810u);
    polyLineS2 typed;
    typed.copyTypeFields(area);
    EXPECT_EQ(typed.getCategoryMask(), 0x810u);
    std::unique_ptr<lobject> cloned(area.clone());
    const auto* clonedArea = dynamic_cast<const polyLineS2*>(cloned.get());
    ASSERT_NE(clonedArea, nullptr);
    EXPECT_EQ(clonedArea->getCategoryMask(), 0x810u);

    assigned.resetFields();
    EXPECT_FALSE(assigned.hasCategoryMask());
    EXPECT_EQ(assigned.getCategoryMask(), 0xFFFFFFFFu);
}
