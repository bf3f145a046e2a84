// Cleaning closed polylines with holes: outlines of the wrong sense dropped,
// holes of the wrong sense removed, self-crossing and pinched outlines and
// holes split, holes outside the outline deleted, and overlapping holes
// subtracted with the change reported.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "model/LoopCleaning.h"

namespace {

std::unique_ptr<polyLineS> closedPolygon(const std::vector<Location2>& corners)
{
    auto poly = std::make_unique<polyLineS>();
    for (std::size_t k = 0; k < corners.size(); ++k) {
        poly->appendEdge(new Line(pvector(corners[k], corners[(k + 1) % corners.size()])));
    }
    poly->setClosed(true);
    poly->recalculate();
    return poly;
}

// An axis-parallel rectangle of positive signed area (an outline's sense).
std::vector<Location2> outlineRect(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

// The same rectangle in the hole's sense (negative signed area).
std::vector<Location2> holeRect(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

void addHole(polyLineS& outline, const std::vector<Location2>& corners)
{
    polyLineS* hole = closedPolygon(corners).release();
    hole->setHole(true);
    ASSERT_TRUE(outline.addContained(hole, true));
}

std::vector<double> loopAreas(const polyLine& poly)
{
    std::vector<double> areas;
    for (polyLineS* loop = dynamic_cast<const polyLineS&>(poly).getNextLoop(); loop != nullptr;
         loop = loop->getNextLoop()) {
        areas.push_back(loop->getSignedArea());
    }
    return areas;
}

std::shared_ptr<polyLine> shared(std::unique_ptr<polyLineS> poly)
{
    return std::shared_ptr<polyLine>(poly.release());
}

} // namespace

TEST(CleanPolylines, OutlinesOfNegativeAreaAreDropped)
{
    const std::shared_ptr<polyLine> good = shared(closedPolygon(outlineRect(0, 0, 10, 10)));
    PolyLinePtrList list{shared(closedPolygon(holeRect(20, 0, 30, 10))), good};
    cleanPolylines(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], good); // a simple outline keeps its pointer
}

TEST(CleanHoles, HolesOfPositiveAreaAreRemoved)
{
    auto outline = closedPolygon(outlineRect(0, 0, 20, 10));
    addHole(*outline, outlineRect(1, 1, 4, 4)); // drawn the outline's way
    addHole(*outline, holeRect(6, 1, 8, 4));
    cleanHoles(*outline);
    const std::vector<double> areas = loopAreas(*outline);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_NEAR(areas[0], -6.0, 1e-9);
}

TEST(CleanHoles, ASelfCrossingHoleGivesWayToItsNegativePieces)
{
    auto outline = closedPolygon(outlineRect(0, 0, 30, 30));
    // A bow tie: one lobe runs the hole's way, the other the outline's way.
    addHole(*outline, {{5, 5}, {15, 15}, {15, 5}, {5, 15}});
    cleanHoles(*outline);
    const std::vector<double> areas = loopAreas(*outline);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_NEAR(areas[0], -25.0, 1e-9);
}

TEST(CleanPolylines, AFigureEightBecomesTwoOutlinesWithTheHoles)
{
    // Two squares that meet at one corner, run as one outline in the outline's sense.
    auto eight = closedPolygon({{0, 0}, {0, 10}, {10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 0}});
    addHole(*eight, holeRect(2, 2, 4, 4));
    addHole(*eight, holeRect(12, 12, 15, 15));
    const std::shared_ptr<polyLine> original = shared(std::move(eight));
    PolyLinePtrList list{original};
    cleanPolylines(list);
    ASSERT_EQ(list.size(), 2u);
    for (const std::shared_ptr<polyLine>& piece : list) {
        EXPECT_NE(piece, original);
        EXPECT_TRUE(piece->isClosed());
        EXPECT_NEAR(piece->getSignedArea(), 100.0, 1e-9);
        // Each piece has clones of both holes.
        const std::vector<double> areas = loopAreas(*piece);
        ASSERT_EQ(areas.size(), 2u);
        EXPECT_NEAR(areas[0], -4.0, 1e-9);
        EXPECT_NEAR(areas[1], -9.0, 1e-9);
    }
    // The clones are the pieces' own loops.
    EXPECT_NE(dynamic_cast<polyLineS&>(*list[0]).getNextLoop(), dynamic_cast<polyLineS&>(*list[1]).getNextLoop());
}

TEST(CleanPolylines, ACrossingBowTieKeepsItsPositiveLobe)
{
    PolyLinePtrList list{shared(closedPolygon({{0, 0}, {0, 10}, {10, 0}, {10, 10}}))};
    cleanPolylines(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(list[0]->getSignedArea(), 25.0, 1e-9);
}

TEST(HolesOverlap, AHoleOutsideTheOutlinesBoxIsDeleted)
{
    auto outline = closedPolygon(outlineRect(0, 0, 10, 10));
    addHole(*outline, holeRect(2, 2, 4, 4));
    addHole(*outline, holeRect(20, 20, 22, 22));
    EXPECT_FALSE(holesOverlap(*outline));
    const std::vector<double> areas = loopAreas(*outline);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_NEAR(areas[0], -4.0, 1e-9);
}

TEST(HolesOverlap, MeetingHolesOrAHoleAtAnEdgeAnswerTrue)
{
    {
        auto outline = closedPolygon(outlineRect(0, 0, 10, 10));
        addHole(*outline, holeRect(2, 2, 5, 5));
        addHole(*outline, holeRect(4, 4, 7, 7));
        EXPECT_TRUE(holesOverlap(*outline));
    }
    {
        auto outline = closedPolygon(outlineRect(0, 0, 10, 10));
        addHole(*outline, holeRect(8, 2, 12, 4)); // reaches over the right side
        EXPECT_TRUE(holesOverlap(*outline));
        EXPECT_EQ(loopAreas(*outline).size(), 1u);
    }
    {
        // Boxes that only come within the widening of each other still meet.
        auto outline = closedPolygon(outlineRect(0, 0, 10, 10));
        addHole(*outline, holeRect(2, 2, 4, 4));
        addHole(*outline, holeRect(4.0000001, 2, 6, 4));
        EXPECT_TRUE(holesOverlap(*outline));
    }
}

TEST(CleanOutlines, OverlappingHolesAreSubtractedAndTheChangeReported)
{
    auto outline = closedPolygon(outlineRect(0, 0, 10, 10));
    addHole(*outline, holeRect(2, 2, 5, 5));
    addHole(*outline, holeRect(4, 4, 7, 7));
    PolyLinePtrList list{shared(std::move(outline))};
    EXPECT_TRUE(cleanOutlines(list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(list[0]->getSignedArea(), 100.0, 1e-9);
    const std::vector<double> areas = loopAreas(*list[0]);
    ASSERT_EQ(areas.size(), 1u); // one hole where two overlapped
    EXPECT_NEAR(areas[0], -(9.0 + 9.0 - 1.0), 1e-9);
}

TEST(CleanOutlines, AHoleAcrossTheOutlineBecomesANotch)
{
    auto outline = closedPolygon(outlineRect(0, 0, 10, 10));
    addHole(*outline, holeRect(8, 2, 12, 4));
    PolyLinePtrList list{shared(std::move(outline))};
    EXPECT_TRUE(cleanOutlines(list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(list[0]->getSignedArea(), 100.0 - 4.0, 1e-9);
    EXPECT_TRUE(loopAreas(*list[0]).empty());
    EXPECT_EQ(list[0]->numEdges(), 8);
}

TEST(CleanOutlines, SeparateHolesLeaveTheListAsItIs)
{
    auto outline = closedPolygon(outlineRect(0, 0, 10, 10));
    addHole(*outline, holeRect(2, 2, 4, 4));
    addHole(*outline, holeRect(6, 6, 8, 8));
    const std::shared_ptr<polyLine> kept = shared(std::move(outline));
    PolyLinePtrList list{kept, shared(closedPolygon(holeRect(20, 0, 30, 10)))};
    EXPECT_FALSE(cleanOutlines(list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], kept);
    EXPECT_EQ(loopAreas(*kept).size(), 2u);
}

TEST(CleanOutlines, HolesCoveringTheOutlineLeaveNothing)
{
    auto outline = closedPolygon(outlineRect(0, 0, 10, 10));
    addHole(*outline, holeRect(-1, -1, 6, 11));
    addHole(*outline, holeRect(5, -1, 11, 11));
    PolyLinePtrList list{shared(std::move(outline))};
    EXPECT_TRUE(cleanOutlines(list));
    EXPECT_TRUE(list.empty());
}
