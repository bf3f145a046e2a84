// Cutting closed polylines along chords: two pieces whose chord edges refer
// to each other, chords along an edge left alone, holes bridged.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "roof/Roof.h"
#include "roof/polygonChords.h"
#include "roof/roofEd.h"

namespace {

// A roof plane over the corners, every edge with its roof edge record.
std::unique_ptr<Roof> chordPlane(const std::vector<Location2>& corners)
{
    auto plane = std::make_unique<Roof>();
    plane->setFromPoints(corners, false, true);
    for (int32_t i = 0; i < plane->numEdges(); ++i) {
        Roof::setRoofSurface(plane->getLine(i));
    }
    plane->recalculate();
    return plane;
}

std::vector<Line*> chordEdgesOf(const polyLine& polygon)
{
    std::vector<Line*> found;
    for (Line* edge : polygon.getEdges()) {
        if (isChordEdge(*edge)) {
            found.push_back(edge);
        }
    }
    return found;
}

// Every edge ends where the next one starts.
void expectClosedChain(const polyLine& polygon)
{
    const std::vector<Line*> edges = polygon.getEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        const Location2 end = edges[i]->getEndPoint(ENDV);
        const Location2 next = edges[(i + 1) % edges.size()]->getEndPoint(STARTV);
        EXPECT_NEAR(end.x, next.x, 1e-9) << i;
        EXPECT_NEAR(end.y, next.y, 1e-9) << i;
    }
}

} // namespace

TEST(PolygonChords, ASquareCutCornerToCornerGivesTwoTrianglesThatKnowEachOthersChord)
{
    std::unique_ptr<Roof> square = chordPlane({{0, 0}, {10, 0}, {10, -10}, {0, -10}});
    std::unique_ptr<polyLineS> piece(
        cutPolygonAlongLine(*square, pvector(Location2(0, 0), Location2(10, -10)), nullptr, true, 0.0));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(square->numEdges(), 3);
    EXPECT_EQ(piece->numEdges(), 3);
    EXPECT_NEAR(std::fabs(square->getArea()), 50.0, 1e-9);
    EXPECT_NEAR(std::fabs(piece->getArea()), 50.0, 1e-9);
    expectClosedChain(*square);
    expectClosedChain(*piece);
    const std::vector<Line*> a = chordEdgesOf(*square);
    const std::vector<Line*> b = chordEdgesOf(*piece);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    // The two run along the chord, opposite ways.
    EXPECT_NEAR(a[0]->getLength(), std::sqrt(200.0), 1e-9);
    EXPECT_NEAR(a[0]->getDirection(STARTV).dx, -b[0]->getDirection(STARTV).dx, 1e-12);
    auto* ra = dynamic_cast<roofEd*>(a[0]->getUtility());
    auto* rb = dynamic_cast<roofEd*>(b[0]->getUtility());
    ASSERT_NE(ra, nullptr);
    ASSERT_NE(rb, nullptr);
    ASSERT_EQ(ra->getAlongLines().size(), 1u);
    ASSERT_EQ(rb->getAlongLines().size(), 1u);
    EXPECT_EQ(ra->getAlongLines()[0].getCachedObject(), dynamic_cast<ManagedObject*>(b[0]));
    EXPECT_EQ(rb->getAlongLines()[0].getCachedObject(), dynamic_cast<ManagedObject*>(a[0]));
    // Without the mark the chords are plain copies.
    std::unique_ptr<Roof> plain = chordPlane({{0, 0}, {10, 0}, {10, -10}, {0, -10}});
    std::unique_ptr<polyLineS> other(
        cutPolygonAlongLine(*plain, pvector(Location2(5, 5), Location2(5, -15)), nullptr, false, 0.0));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(plain->numEdges(), 4);
    EXPECT_EQ(other->numEdges(), 4);
    EXPECT_TRUE(chordEdgesOf(*plain).empty());
    EXPECT_NEAR(std::fabs(plain->getArea()) + std::fabs(other->getArea()), 100.0, 1e-9);
}

TEST(PolygonChords, AChordAlongAnEdgeOrFarFromTheReferenceCutsNothing)
{
    std::unique_ptr<Roof> square = chordPlane({{0, 0}, {10, 0}, {10, -10}, {0, -10}});
    EXPECT_EQ(cutPolygonAlongLine(*square, pvector(Location2(-5, 0), Location2(20, 0)), nullptr, true, 0.0), nullptr);
    EXPECT_EQ(square->numEdges(), 4);
    // Only a pair passing near the reference point is cut.
    const Location2 far(50, 50);
    EXPECT_EQ(cutPolygonAlongLine(*square, pvector(Location2(5, 5), Location2(5, -15)), &far, true, 2.0), nullptr);
    EXPECT_EQ(square->numEdges(), 4);
    const Location2 near(5, 1);
    std::unique_ptr<polyLineS> piece(
        cutPolygonAlongLine(*square, pvector(Location2(5, 5), Location2(5, -15)), &near, true, 2.0));
    EXPECT_NE(piece, nullptr);
}

TEST(PolygonChords, AChordToAHoleBridgesItIntoTheOutline)
{
    std::unique_ptr<Roof> plane = chordPlane({{0, 0}, {30, 0}, {30, -30}, {0, -30}});
    auto* hole = new Roof();
    hole->setFromPoints({{10, -10}, {10, -20}, {20, -20}, {20, -10}}, false, true);
    ASSERT_TRUE(plane->addContained(hole, true));
    ASSERT_EQ(plane->countHoles(), 1);
    const Location2 reference(2, -15);
    EXPECT_EQ(cutPolygonAlongLine(*plane, pvector(Location2(-5, -15), Location2(35, -15)), &reference, true, 5.0),
              nullptr);
    EXPECT_EQ(plane->countHoles(), 0);
    EXPECT_EQ(plane->getNextLoop(), nullptr);
    // Four and four edges, one split on each loop, and the bridge there and
    // back.
    EXPECT_EQ(plane->numEdges(), 12);
    expectClosedChain(*plane);
    int32_t bridges = 0;
    for (const Line* edge : plane->getEdges()) {
        const Location2 a = edge->getEndPoint(STARTV);
        const Location2 b = edge->getEndPoint(ENDV);
        if (std::fabs(a.y + 15.0) < 1e-9 && std::fabs(b.y + 15.0) < 1e-9) {
            ++bridges;
            EXPECT_NEAR(std::fabs(b.x - a.x), 10.0, 1e-9);
            EXPECT_TRUE(isChordEdge(*edge));
        }
    }
    EXPECT_EQ(bridges, 2);
    EXPECT_NEAR(std::fabs(plane->getArea()), 900.0 - 100.0, 1e-9);
}

TEST(PolygonChords, AChordFromAnEdgesEndToAPointOnAnotherEdgeCutsThePolygonThere)
{
    struct Case {
        const char* what;
        Location2 point;
        int16_t end;
        double pieceArea;
        int32_t left;
    };
    // A 100 square, clockwise from the origin: left side up (edge 0), top,
    // right side down (edge 2), bottom.
    const Case cases[] = {
        // From the top left corner to the middle of the right side: the
        // right side is split there.
        {"to the middle", {100, 50}, 1, 2500.0, 4},
        // Within 0.2 of the right side's end: the chord runs to that end.
        {"near the far end", {100, 0.1}, 1, 5000.0, 3},
        // Half a unit inside it still splits.
        {"half a unit in", {100, 0.5}, 1, 4975.0, 4},
        // From the bottom left corner (edge 0's start) to the middle: the
        // piece is the part above the chord.
        {"from the start", {100, 50}, 0, 7500.0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Roof> square = chordPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
        std::unique_ptr<polyLineS> piece(cutPolygonAtChord(square->getLine(0), c.end, square->getLine(2), c.point));
        ASSERT_NE(piece, nullptr);
        EXPECT_NEAR(std::fabs(piece->getArea()), c.pieceArea, 1e-6);
        EXPECT_NEAR(std::fabs(square->getArea()), 10000.0 - c.pieceArea, 1e-6);
        EXPECT_EQ(square->numEdges(), c.left);
        expectClosedChain(*piece);
        expectClosedChain(*square);
        EXPECT_EQ(chordEdgesOf(*piece).size(), 1u);
    }
    // Within 0.2 of the right side's start the chord would run along the
    // top: nothing is cut off.
    std::unique_ptr<Roof> square = chordPlane({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    EXPECT_EQ(cutPolygonAtChord(square->getLine(0), 1, square->getLine(2), {100, 99.9}), nullptr);
    EXPECT_NEAR(std::fabs(square->getArea()), 10000.0, 1e-6);
}
