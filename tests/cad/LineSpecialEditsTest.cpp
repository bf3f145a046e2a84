// Splitting with a marker edge, the side lines of stair walk lines, the
// edges of a line's outline, fitting edges to wall sides, checking joist
// direction lines against rooms and floors, and roofs told of new edges.
#include <memory>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/platForm.h"
#include "roof/Roof.h"
#include "rooms/room.h"
#include "stairs/lineBox.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"
#include "PolyLineEditTestSupport.h"

using poly_test::chain;
using poly_test::isConnectedChain;
using poly_test::sameVertices;

namespace {

void expectSegmentInLineSpecialEdits(const pvector& segment, const Location2& start, const Location2& end, const char* what)
{
    EXPECT_NEAR(segment.getStart().x, start.x, 1e-9) << what;
    EXPECT_NEAR(segment.getStart().y, start.y, 1e-9) << what;
    EXPECT_NEAR(segment.getEndPoint(ENDV).x, end.x, 1e-9) << what;
    EXPECT_NEAR(segment.getEndPoint(ENDV).y, end.y, 1e-9) << what;
}

} // namespace

TEST(LineSplitWithMarker, AZeroLengthEdgeAlongTheChosenNormalGoesBetweenTheHalves)
{
    struct Case {
        int16_t side;
        double normalY; // the second half runs +x: its left normal is +y
    };
    for (const Case& c : {Case{-1, 1.0}, Case{0, -1.0}, Case{1, -1.0}}) {
        SCOPED_TRACE(c.side);
        auto poly = chain({{0, 0}, {10, 0}, {10, 5}}, false);
        Line* first = &poly->getLine(0);
        Line* half = first->splitWithMarker(Location2(4, 0), c.side);
        ASSERT_EQ(poly->numEdges(), 4);
        EXPECT_EQ(&poly->getLine(0), first);
        EXPECT_EQ(&poly->getLine(2), half);
        const Line& marker = poly->getLine(1);
        EXPECT_EQ(marker.getStart(), Location2(4, 0));
        EXPECT_EQ(marker.getLength(), 0.0);
        EXPECT_NEAR(marker.getDirection(STARTV).dx, 0.0, 1e-12);
        EXPECT_NEAR(marker.getDirection(STARTV).dy, c.normalY, 1e-12);
        EXPECT_EQ(first->getEndPoint(ENDV), Location2(4, 0));
        EXPECT_EQ(half->getStart(), Location2(4, 0));
        EXPECT_TRUE(isConnectedChain(*poly));
    }
}

TEST(LineOutlineEdges, APlainLineAnswersItselfOrItsReversalAndSidesMapTheKinds)
{
    Line line(pvector(Location2(1, 2), Location2(5, 2)));
    pvector out;
    line.getEdge(out, nullptr, 0);
    expectSegmentInLineSpecialEdits(out, {1, 2}, {5, 2}, "edge 0");
    for (int32_t kind : {1, 2, 3, 7}) {
        line.getEdge(out, nullptr, kind);
        expectSegmentInLineSpecialEdits(out, {5, 2}, {1, 2}, "other edges");
    }
    line.getSide(out, 0);
    expectSegmentInLineSpecialEdits(out, {1, 2}, {5, 2}, "side 0");
    line.getSide(out, 1);
    expectSegmentInLineSpecialEdits(out, {5, 2}, {1, 2}, "side 1");
}

TEST(LinePathSides, AWalkLineEdgeHasItsFourSideLinesAtThePathsDistances)
{
    stairSection walk;
    walk.deleteAllEdges();
    walk.setWidth(5.0);
    walk.setCenterOffset(0.5);
    walk.appendEdge(new Line(pvector(Location2(0, 0), Location2(10, 0))));
    Line& edge = walk.getLine(0);
    delete edge.setUtility(new lineBox);
    struct Case {
        int16_t kind;
        Location2 start, end;
        double offset;
    };
    // The walk line runs +x: its left side lies at +y.
    const Case cases[] = {
        {0, {0, 2}, {10, 2}, 2.0},
        {1, {10, 2}, {10, -3}, 5.0},
        {2, {10, -3}, {0, -3}, 3.0},
        {3, {0, -3}, {0, 2}, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        pvector side;
        double offset = -1.0;
        ASSERT_TRUE(edge.getPathSideLine(c.kind, side, offset));
        expectSegmentInLineSpecialEdits(side, c.start, c.end, "side line");
        EXPECT_EQ(offset, c.offset);
        pvector viaEdge;
        edge.getEdge(viaEdge, nullptr, c.kind);
        expectSegmentInLineSpecialEdits(viaEdge, c.start, c.end, "getEdge");
    }
    // getSide walks the outline the other way round at the ends.
    pvector side;
    edge.getSide(side, 1);
    expectSegmentInLineSpecialEdits(side, {10, -3}, {0, -3}, "side 1 is the right side");

    testing_support::ReportWatch watch(true);
    pvector bad;
    double offset = 0.0;
    EXPECT_FALSE(edge.getPathSideLine(4, bad, offset));
    expectSegmentInLineSpecialEdits(bad, {0, 0}, {10, 0}, "an unknown kind answers the line");
    Line free(pvector(Location2(0, 0), Location2(1, 0)));
    EXPECT_FALSE(free.getPathSideLine(0, bad, offset));
    EXPECT_EQ(watch.added().size(), 2u);
}

TEST(LineBreakRoof, ARoofTakesNoteOfEdgesPutIntoItsOutline)
{
    for (const bool disconnect : {false, true}) {
        SCOPED_TRACE(disconnect);
        auto roof = chain<Roof>({{0, 0}, {0, 5}, {5, 5}, {5, 0}}, true);
        ASSERT_FALSE(roof->haveEdgesChanged());
        Line* half = roof->getLine(1).breakAt(nullptr, {2, 5}, ENDV, false, disconnect);
        ASSERT_NE(half, nullptr);
        EXPECT_TRUE(roof->haveEdgesChanged());
        EXPECT_NE(roof->getRoofFlags() & Roof::kEdgesChanged, 0u);
    }
}

namespace {

class PlanEditTest : public ::testing::Test {
protected:
    Wall* addWall(const Location2& start, const Location2& end, double thickness)
    {
        auto* wall = new Wall;
        wall->setReferenceLine(pvector(start, end));
        wall->setThickness(thickness);
        mPlan.getWalls().setAt(mPlan.getWalls().size(), wall);
        return wall;
    }
    room* addRoom(std::vector<Location2> corners, uint32_t kindBits, int16_t floorKind)
    {
        auto* made = new room;
        made->setOutline(std::move(corners));
        made->setKindBits(kindBits);
        made->setFloorKind(floorKind);
        mPlan.getRooms().setAt(mPlan.getRooms().size(), made);
        return made;
    }
    Line* addJoistLine(const Location2& start, const Location2& end)
    {
        auto* line = new Line(pvector(start, end));
        line->setFlags(uint8_t(line->getFlags() | CADObject::kJoistDirectionLine));
        mPlan.getPicture().addObject(line, -1, 0);
        line->setOwner(&mPlan.getPicture(), false);
        return line;
    }

    Document mDocument;
    plan mPlan{&mDocument};
};

} // namespace

TEST_F(PlanEditTest, AnEdgeOnAWallSideMovesToTheBoundaryAskedFor)
{
    addWall(Location2(0, 0), Location2(20, 0), 6.0);
    struct Case {
        const char* what;
        double edgeY;
        bool reversed; // the edge runs against the wall
        int16_t side;
        bool flip;
        bool wallFound;
        double movedY;
    };
    const Case cases[] = {
        {"flipped to the other side", 3.0, false, 0, true, true, -3.0},
        {"an edge running the other way", 3.0, true, 0, true, true, -3.0},
        {"from the right side to the left", -3.0, false, 1, true, true, 3.0},
        {"the same side and layer", 3.0, false, 0, false, true, 3.0},
        {"beside the boundary", 2.0, false, 0, true, true, 2.0},
        {"no wall within reach", 9.0, false, 0, true, false, 9.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double y = c.edgeY;
        auto poly = c.reversed ? chain({{20, y}, {0, y}, {0, y + 20}, {20, y + 20}}, true)
                               : chain({{0, y}, {20, y}, {20, y + 20}, {0, y + 20}}, true);
        Line& edge = poly->getLine(0);
        Wall* found = edge.fitToWallSide(mPlan, c.side, 0, 0, c.flip);
        EXPECT_EQ(found != nullptr, c.wallFound);
        EXPECT_NEAR(edge.getStart().y, c.movedY, 1e-9);
        EXPECT_NEAR(edge.getEndPoint(ENDV).y, c.movedY, 1e-9);
        EXPECT_TRUE(isConnectedChain(*poly));
        EXPECT_NEAR(poly->getLine(1).getEndPoint(ENDV).y, y + 20, 1e-9) << "the far side stays";
    }
    // The polyline form fits every edge that lies on the side.
    auto poly = chain({{0, 3}, {20, 3}, {20, 23}, {0, 23}}, true);
    EXPECT_EQ(poly->fitEdgesToWallSides(mPlan, 0, 0, 0, true), 1);
    EXPECT_TRUE(sameVertices(*poly, {{0, -3}, {20, -3}, {20, 23}, {0, 23}}, 1e-9));
}

TEST_F(PlanEditTest, AJoistLineNeedsAFloorUnderBothEndsAndAgreesWithTheJoistsOfItsRooms)
{
    const std::vector<Location2> square{{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    room* hall = addRoom(square, 0, 2);
    Line* joists = addJoistLine({10, 50}, {90, 50});
    joists->setJoistSpacing(16);
    joists->setJoistSize(8);
    {
        testing_support::ReportWatch watch;
        EXPECT_TRUE(joists->checkJoistLine(nullptr));
        EXPECT_TRUE(watch.added().empty());
    }
    EXPECT_EQ(joists->getJoistSpacing(), Line::kJoistDefault);
    EXPECT_EQ(joists->getJoistSize(), Line::kJoistDefault);
    EXPECT_NE(joists->getLineFlags() & Line::kCeilingJoists, 0) << "a floor that is the ceiling below";
    hall->setFloorKind(0);
    EXPECT_TRUE(joists->checkJoistLine(nullptr));
    EXPECT_EQ(joists->getLineFlags() & Line::kCeilingJoists, 0);

    // Rooms that take no joists, and ends over nothing.
    struct Case {
        uint32_t bits;
        int message;
    };
    for (const Case& c : {Case{1, 272005041}, Case{2, 272005041}, Case{4, 272005042}, Case{16, 272005042}}) {
        SCOPED_TRACE(c.bits);
        hall->setKindBits(c.bits);
        testing_support::ReportWatch watch;
        EXPECT_FALSE(joists->checkJoistLine(nullptr));
        EXPECT_EQ(watch.countCode(c.message), 1);
    }
    hall->setKindBits(0);
    // The end beyond (96, 50) stays in the room; the other end reaches past
    // its side into nothing, then over a floor platform.
    Line* outward = addJoistLine({50, 50}, {97, 50});
    {
        testing_support::ReportWatch watch;
        EXPECT_FALSE(outward->checkJoistLine(nullptr));
        EXPECT_EQ(watch.countCode(272005040), 1);
    }
    auto* deck = chain<platForm>({{100, 0}, {100, 100}, {120, 100}, {120, 0}}, true).release();
    mPlan.getPlatforms().setAt(mPlan.getPlatforms().size(), deck);
    EXPECT_TRUE(outward->checkJoistLine(nullptr));

    // Another joist line in the same rooms: across them is a conflict,
    // alongside is not.
    mPlan.getPicture().takeObjectAt(outward->getPictureIndex());
    delete outward;
    Line* alongside = addJoistLine({10, 20}, {90, 20});
    EXPECT_TRUE(alongside->checkJoistLine(nullptr));
    Line* across = addJoistLine({50, 10}, {50, 90});
    testing_support::ReportWatch watch;
    EXPECT_FALSE(across->checkJoistLine(nullptr));
    EXPECT_EQ(watch.countCode(272005043), 1);
}
