// A wall reshaped through the elevation outline of one of its parts: top and
// bottom edges become its heights, end edges move its ends, deleting the
// outline deletes the wall, and a change a stacked wall may have to follow
// is told once.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "common/WallOutlineEdges.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "openings/opening.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallPolyLine.h"
#include "wall/WallVertex.h"
#include "wall/wPolyEdge.h"

namespace {

using testing_support::ReportWatch;

struct OutlineEditFloor : ::testing::Test {
    OutlineEditFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        floor = addFloor(1);
        WallPolyLine::resetStackedWallWarning();
    }
    plan* addFloor(int32_t number)
    {
        document.setFloorPlan(number, std::make_unique<plan>(&document));
        return document.getFloorPlan(number);
    }
    Wall* addWall(Location2 a, Location2 b, plan* on = nullptr, double bottom = 0.0, double top = 96.0)
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), {}, {}, 6.0, on != nullptr ? on : floor, 8);
        wall->setDocument(document);
        wall->getHeightSegments().clear();
        for (const auto& [kind, height] : {std::pair{1, top}, std::pair{2, bottom}}) {
            WallHeightSegment segment(kind, height, height);
            segment.setPosition(0, 0.0);
            segment.setPosition(1, wall->getLength());
            wall->getHeightSegments().push_back(segment);
        }
        return wall;
    }
    // A half-round wall: the arc of radius 120 about the origin from (120, 0)
    // counter-clockwise to (-120, 0), 6 thick, 96 high.
    Wall* addHalfRoundWall(plan* on)
    {
        Wall* wall = addWall({120, 0}, {-120, 0}, on);
        wall->setReferenceLine(cirArc(Location2(0, 0), 120.0, 0.0, std::numbers::pi, false));
        wall->rebuildOwnVertices();
        for (WallHeightSegment& segment : wall->getHeightSegments()) {
            segment.setPosition(1, wall->getLength());
        }
        return wall;
    }
    static int32_t edgeWith(const WallPolyLine& outline, uint16_t flag)
    {
        return testing_support::edgeWithFlag(outline, flag);
    }
    static std::vector<WallHeightSegment> segmentsOfKind(const Wall& wall, int32_t kind)
    {
        return testing_support::heightSegmentsOfKind(wall, kind);
    }

    Document document;
    plan* floor = nullptr;
};

TEST_F(OutlineEditFloor, TheOutlineRisesAtTheStartRunsAlongTheTopFallsAtTheEndAndRunsBack)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    const std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*wall, 0, 0);
    EXPECT_EQ(outline->getWall(), wall);
    EXPECT_EQ(outline->getPartCode(), 0);
    ASSERT_EQ(outline->numEdges(), 4);
    const uint16_t kinds[] = {wPolyEdge::kStartEnd, wPolyEdge::kTopEdge, wPolyEdge::kEndEnd, wPolyEdge::kBottomEdge};
    const Location2 starts[] = {{0, 0}, {0, 96}, {120, 96}, {120, 0}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(edgeWith(*outline, kinds[i]), i);
        EXPECT_EQ(outline->getLine(i).getEndPoint(STARTV), starts[i]) << i;
    }
    // A plain wall's upper part is the wall itself.
    EXPECT_EQ(WallPolyLine::makeForPart(*wall, 1, 0)->getPartCode(), 0);
}

TEST_F(OutlineEditFloor, DraggingTheTopUpRaisesTheWallsTopAndKeepsItsBottom)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    const std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*wall, 0, 0);
    outline->offsetEdge(edgeWith(*outline, wPolyEdge::kTopEdge), 12.0, nullptr);
    EXPECT_TRUE(outline->isTopEdited());
    EXPECT_FALSE(outline->isBottomEdited());
    outline->update(0);
    EXPECT_FALSE(outline->isTopEdited());
    const std::vector<WallHeightSegment> tops = segmentsOfKind(*wall, 1);
    ASSERT_EQ(tops.size(), 1u);
    EXPECT_DOUBLE_EQ(tops[0].getPosition(0), 0.0);
    EXPECT_DOUBLE_EQ(tops[0].getPosition(1), 120.0);
    EXPECT_DOUBLE_EQ(tops[0].getHeight(0), 108.0);
    EXPECT_DOUBLE_EQ(tops[0].getHeight(1), 108.0);
    const std::vector<WallHeightSegment> bottoms = segmentsOfKind(*wall, 2);
    ASSERT_EQ(bottoms.size(), 1u);
    EXPECT_DOUBLE_EQ(bottoms[0].getHeight(0), 0.0);
    // The wall's top is no longer found automatically.
    EXPECT_NE(wall->getWallFlags() & 0x100u, 0u);
    EXPECT_EQ(wall->getWallFlags() & 0x200u, 0u);
}

TEST_F(OutlineEditFloor, DraggingTheBottomDownLowersOnlyTheWallsBottom)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    const std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*wall, 0, 0);
    // The bottom runs back along the wall: its left is down.
    outline->offsetEdge(edgeWith(*outline, wPolyEdge::kBottomEdge), 6.0, nullptr);
    EXPECT_TRUE(outline->isBottomEdited());
    EXPECT_FALSE(outline->isTopEdited());
    outline->update(0);
    const std::vector<WallHeightSegment> bottoms = segmentsOfKind(*wall, 2);
    ASSERT_EQ(bottoms.size(), 1u);
    EXPECT_DOUBLE_EQ(bottoms[0].getPosition(0), 0.0);
    EXPECT_DOUBLE_EQ(bottoms[0].getPosition(1), 120.0);
    EXPECT_DOUBLE_EQ(bottoms[0].getHeight(0), -6.0);
    ASSERT_EQ(segmentsOfKind(*wall, 1).size(), 1u);
    EXPECT_DOUBLE_EQ(segmentsOfKind(*wall, 1)[0].getHeight(0), 96.0);
    // Only the bottom is no longer found automatically.
    EXPECT_EQ(wall->getWallFlags() & 0x100u, 0u);
    EXPECT_NE(wall->getWallFlags() & 0x200u, 0u);
}

// The footing's outline of a foundation wall runs from the wall's bottom
// down to the footing's. Its top dragged down lowers the wall's bottom and
// the footing follows one footing height under it; with its bottom dragged
// in the same edit, the footing keeps the edit and is no longer automatic.
TEST_F(OutlineEditFloor, AFootingFollowsAnEditedBottomUnlessItsOwnBottomWasEditedToo)
{
    ASSERT_NE(document.getGenInfo()->getDefault(26), nullptr) << "the foundation that gives walls footings";
    for (const bool footingEdited : {false, true}) {
        Wall* wall = addWall({0, footingEdited ? 300.0 : 0.0}, {120, footingEdited ? 300.0 : 0.0});
        wall->setFoundationWall(true);
        wall->refreshFooting();
        ASSERT_EQ(segmentsOfKind(*wall, 16).size(), 1u);
        ASSERT_DOUBLE_EQ(segmentsOfKind(*wall, 16)[0].getHeight(0), -8.0);
        const std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*wall, 3, 0);
        outline->offsetEdge(edgeWith(*outline, wPolyEdge::kTopEdge), -4.0, nullptr);
        if (footingEdited) {
            outline->offsetEdge(edgeWith(*outline, wPolyEdge::kBottomEdge), 6.0, nullptr);
        }
        outline->update(0);
        const std::vector<WallHeightSegment> bottoms = segmentsOfKind(*wall, 2);
        ASSERT_EQ(bottoms.size(), 1u) << footingEdited;
        EXPECT_DOUBLE_EQ(bottoms[0].getHeight(0), -4.0) << footingEdited;
        const std::vector<WallHeightSegment> footings = segmentsOfKind(*wall, 16);
        ASSERT_EQ(footings.size(), 1u) << footingEdited;
        EXPECT_DOUBLE_EQ(footings[0].getHeight(0), footingEdited ? -14.0 : -12.0) << footingEdited;
        EXPECT_DOUBLE_EQ(footings[0].getHeight(1), footingEdited ? -14.0 : -12.0) << footingEdited;
        EXPECT_DOUBLE_EQ(footings[0].getPosition(0), 0.0) << footingEdited;
        EXPECT_DOUBLE_EQ(footings[0].getPosition(1), 120.0) << footingEdited;
        EXPECT_EQ(wall->isAutoFootingBottom(), !footingEdited);
    }
}

TEST_F(OutlineEditFloor, ANearlyLevelTopIsLevelledAtItsMeanAndASteeperOneKept)
{
    struct Case {
        double endHeight;
        double expected0;
        double expected1;
    };
    // 1 in 120 is below 1 in 100: levelled; 24 in 120 stays.
    for (const Case& c : {Case{97.0, 96.5, 96.5}, Case{120.0, 96.0, 120.0}}) {
        Wall* wall = addWall({0, 0}, {120, 0});
        wall->getHeightSegments()[0].setHeight(1, c.endHeight);
        const std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*wall, 0, 0);
        outline->noteEdgeKinds(edgeWith(*outline, wPolyEdge::kTopEdge));
        outline->update(0);
        const std::vector<WallHeightSegment> tops = segmentsOfKind(*wall, 1);
        ASSERT_EQ(tops.size(), 1u);
        EXPECT_DOUBLE_EQ(tops[0].getHeight(0), c.expected0) << c.endHeight;
        EXPECT_DOUBLE_EQ(tops[0].getHeight(1), c.expected1) << c.endHeight;
    }
}

TEST_F(OutlineEditFloor, DraggingAnEndEdgeMovesThatEndOfTheWall)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*wall, 0, 0);
    outline->offsetEdge(edgeWith(*outline, wPolyEdge::kEndEnd), 12.0, nullptr);
    EXPECT_TRUE(outline->isEndEdgeEdited());
    outline->update(0);
    EXPECT_NEAR(wall->getEndPoint(0).x, 0.0, 1e-9);
    EXPECT_NEAR(wall->getEndPoint(1).x, 132.0, 1e-9);
    EXPECT_NEAR(wall->getEndPoint(1).y, 0.0, 1e-9);
    // The start edge moves the start.
    outline = WallPolyLine::makeForPart(*wall, 0, 0);
    outline->offsetEdge(edgeWith(*outline, wPolyEdge::kStartEnd), 12.0, nullptr);
    outline->update(0);
    EXPECT_NEAR(wall->getEndPoint(0).x, -12.0, 1e-9);
    EXPECT_NEAR(wall->getEndPoint(1).x, 132.0, 1e-9);
}

struct PlacedOpening : opening {
    lobject* clone() const override { return new PlacedOpening(*this); }
};

// The outline is measured round the arc, and the plan shows the wall by its
// outer surface, an arc 3 off the wall's own: an end edge dragged 12 along
// takes that end 12 round the wall's circle, and the other end, the circle
// and what stands along the wall stay where they were in the plan.
TEST_F(OutlineEditFloor, DraggingACurvedWallsEndEdgeMovesThatEndRoundItsCircleAndKeepsTheOtherEnd)
{
    for (const int16_t end : {int16_t(1), int16_t(0)}) {
        SCOPED_TRACE(end);
        // Each on a floor of its own, away from the other.
        Wall* wall = addHalfRoundWall(addFloor(3 + 2 * end));
        const double length = wall->getLength();
        // Beyond the chord's length (240), as well as before it.
        const double places[] = {100.0, 330.0};
        std::vector<PlacedOpening*> openings;
        std::vector<Location2> standing;
        for (const double place : places) {
            auto* placed = new PlacedOpening;
            placed->setWidth(30.0);
            placed->setPositionAlong(place);
            wall->insertOpening(placed);
            openings.push_back(placed);
            standing.push_back(wall->getPointAlong(place));
        }
        const Location2 kept = wall->getEndPoint(end == 0 ? 1 : 0);
        const Location2 target = wall->getPointAlong(end == 0 ? -12.0 : length + 12.0);

        std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*wall, 0, 0);
        outline->offsetEdge(edgeWith(*outline, end == 0 ? wPolyEdge::kStartEnd : wPolyEdge::kEndEnd), 12.0, nullptr);
        outline->update(0);

        ASSERT_TRUE(wall->isCurved());
        const auto& arc = static_cast<const cirArc&>(wall->getRefLine()).getArcGeometry();
        EXPECT_NEAR(arc.center.x, 0.0, 1e-9);
        EXPECT_NEAR(arc.center.y, 0.0, 1e-9);
        EXPECT_NEAR(arc.radius, 120.0, 1e-9);
        EXPECT_NEAR(wall->getEndPoint(end == 0 ? 1 : 0).distanceTo(kept), 0.0, 1e-9);
        EXPECT_NEAR(wall->getEndPoint(end).distanceTo(target), 0.0, 1e-9);
        EXPECT_NEAR(wall->getLength(), length + 12.0, 1e-9);
        ASSERT_EQ(wall->getOpeningList().size(), 2u);
        for (size_t i = 0; i < openings.size(); ++i) {
            EXPECT_NEAR(wall->getPointAlong(openings[i]->getPositionAlong()).distanceTo(standing[i]), 0.0, 1e-9)
                << places[i];
        }
    }
}

TEST_F(OutlineEditFloor, AnEdgeBesideTheStartEdgeLeavesItAtLeastOneUnitOfTolerance)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    const std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*wall, 0, 0);
    // The bottom (running back, so its left is down) dragged up past the
    // top would turn the start edge round.
    const int32_t bottom = edgeWith(*outline, wPolyEdge::kBottomEdge);
    outline->offsetEdge(bottom, -100.0, nullptr);
    const Line& start = outline->getLine(edgeWith(*outline, wPolyEdge::kStartEnd));
    EXPECT_NEAR(start.getPvector().getLength(), 1.0, 1e-9);
}

TEST_F(OutlineEditFloor, AnOutlineThatCannotBeRepairedIsReportedAndTheHeightsStay)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    const std::vector<WallHeightSegment> before = wall->getHeightSegments();
    const std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*wall, 0, 0);
    outline->offsetEdge(edgeWith(*outline, wPolyEdge::kTopEdge), 12.0, nullptr);
    // The start edge gone, its slot left empty: nothing to repair from.
    std::unique_ptr<Line> first(&outline->getLine(0));
    outline->detachEdgeAt(0, false);
    ASSERT_TRUE(outline->isEdgeSlotEmpty(0));
    ReportWatch watch;
    outline->update(0);
    EXPECT_EQ(watch.countCode(272013801), 1);
    ASSERT_EQ(wall->getHeightSegments().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(wall->getHeightSegments()[i].getHeight(0), before[i].getHeight(0)) << i;
    }
}

TEST_F(OutlineEditFloor, ARepairPutsAStartEdgeFirstAndAnEndEdgeWhereTheWallEnds)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*wall, 0, 0);
    // Without its start and end edges: top, then bottom.
    auto plainEdge = [](Location2 a, Location2 b, uint16_t flags) {
        auto* line = new Line(pvector(a, b));
        line->getOrCreateWallPolyEdge().setEdgeFlags(flags);
        return line;
    };
    outline->deleteAllEdges();
    // A top with an edge that runs back along the wall: it is made vertical.
    outline->appendEdge(plainEdge({0, 96}, {80, 96}, wPolyEdge::kTopEdge));
    outline->appendEdge(plainEdge({80, 96}, {70, 100}, wPolyEdge::kTopEdge));
    outline->appendEdge(plainEdge({70, 100}, {120, 100}, wPolyEdge::kTopEdge));
    outline->appendEdge(plainEdge({120, 100}, {120, 0}, 0));
    outline->appendEdge(plainEdge({120, 0}, {0, 0}, wPolyEdge::kBottomEdge));
    outline->appendEdge(plainEdge({0, 0}, {0, 96}, 0));
    outline->setClosed(true);
    ASSERT_TRUE(outline->normalize());
    EXPECT_EQ(edgeWith(*outline, wPolyEdge::kStartEnd), 0);
    EXPECT_EQ(outline->getLine(0).getPvector().getLength(), 0.0);
    EXPECT_EQ(outline->getLine(0).getEndPoint(STARTV), Location2(0, 96));
    // The end edge, of no length, where the edge furthest along starts.
    const int32_t end = edgeWith(*outline, wPolyEdge::kEndEnd);
    ASSERT_GE(end, 0);
    EXPECT_EQ(outline->getLine(end).getEndPoint(STARTV), Location2(120, 0));
    EXPECT_EQ(outline->getLine(end).getPvector().getLength(), 0.0);
    EXPECT_EQ(outline->getLine(2).getEndPoint(STARTV), Location2(80, 96));
    EXPECT_EQ(outline->getLine(2).getEndPoint(ENDV), Location2(80, 100));
    EXPECT_EQ(outline->getLine(3).getEndPoint(STARTV), Location2(80, 100));
    // Applied, the top has a step at 80 and no segment runs back.
    outline->noteEdgeKinds(1);
    ASSERT_TRUE(outline->applyToWall());
    const std::vector<WallHeightSegment> tops = segmentsOfKind(*wall, 1);
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_DOUBLE_EQ(tops[0].getPosition(1), 80.0);
    EXPECT_DOUBLE_EQ(tops[1].getPosition(0), 80.0);
    EXPECT_DOUBLE_EQ(tops[1].getHeight(0), 100.0);
}

// A copy of an outline in the middle of an edit is an outline of the same
// wall part, with its own edges carrying their kinds and what the edit
// touched so far: applied, it reshapes the wall as the original would, and
// the original's edges stay where they were.
TEST_F(OutlineEditFloor, ACopiedOutlineKeepsItsWallItsEdgeKindsAndItsEdit)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    const std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*wall, 0, 0);
    const int32_t top = edgeWith(*outline, wPolyEdge::kTopEdge);
    outline->noteEdgeKinds(top);
    const std::unique_ptr<lobject> copied(outline->clone());
    auto* copy = dynamic_cast<WallPolyLine*>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getWall(), wall);
    EXPECT_EQ(copy->getPartCode(), outline->getPartCode());
    EXPECT_TRUE(copy->isTopEdited());
    EXPECT_FALSE(copy->isBottomEdited());
    ASSERT_EQ(copy->numEdges(), outline->numEdges());
    for (const uint16_t kind : {wPolyEdge::kStartEnd, wPolyEdge::kTopEdge, wPolyEdge::kEndEnd, wPolyEdge::kBottomEdge}) {
        EXPECT_EQ(edgeWith(*copy, kind), edgeWith(*outline, kind)) << kind;
    }
    copy->offsetEdge(top, 12.0, nullptr);
    EXPECT_EQ(outline->getLine(top).getEndPoint(STARTV), Location2(0, 96));
    copy->update(0);
    const std::vector<WallHeightSegment> tops = segmentsOfKind(*wall, 1);
    ASSERT_EQ(tops.size(), 1u);
    EXPECT_DOUBLE_EQ(tops[0].getHeight(0), 108.0);
    EXPECT_DOUBLE_EQ(tops[0].getHeight(1), 108.0);
}

TEST_F(OutlineEditFloor, DeletingTheOutlineDeletesItsWall)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    const int32_t slot = wall->getPlanIndex();
    ASSERT_EQ(floor->getWalls().getAt(slot), wall);
    const std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*wall, 0, 0);
    outline->deleteFromPlan();
    EXPECT_EQ(floor->getWalls().getAt(slot), nullptr);
    EXPECT_EQ(outline->getWall(), nullptr);
    // Without a wall the outline applies to nothing.
    EXPECT_TRUE(outline->applyToWall());
}

TEST_F(OutlineEditFloor, AStackedWallIsWarnedOfOnceInARun)
{
    plan* below = addFloor(0);
    addWall({0, 0}, {120, 0}, below);
    Wall* wall = addWall({0, 0}, {120, 0});
    ReportWatch watch;
    // The lower part of a pony wall keeps the wall below unaffected.
    {
        const std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*wall, 0, 0);
        outline->setPartCode(2);
        outline->offsetEdge(edgeWith(*outline, wPolyEdge::kTopEdge), 6.0, nullptr);
    }
    EXPECT_EQ(watch.countCode(272003801), 0);
    for (int i = 0; i < 2; ++i) {
        const std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*wall, 0, 0);
        outline->offsetEdge(edgeWith(*outline, wPolyEdge::kTopEdge), 6.0, nullptr);
        outline->update(0);
    }
    EXPECT_EQ(watch.countCode(272003801), 1);
    EXPECT_EQ(watch.countCode(272003800), 0);

    // The bottom edited, with a wall above.
    WallPolyLine::resetStackedWallWarning();
    Wall* lower = addWall({0, 200}, {120, 200}, below);
    addWall({0, 200}, {120, 200});
    const std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*lower, 0, 0);
    outline->offsetEdge(edgeWith(*outline, wPolyEdge::kBottomEdge), -6.0, nullptr);
    EXPECT_EQ(watch.countCode(272003800), 1);
}

} // namespace
