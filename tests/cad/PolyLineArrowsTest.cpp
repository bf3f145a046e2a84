// The arrow ends of polylines: which polylines may carry them, settings given
// to every edge, arrowheads at the free end only (by pixels), and leaders
// that follow the object their end is attached to.
#include <cmath>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "cad/CadRect.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "draw/DrawFixture.h"
#include "model/ArrowRecord.h"
#include "model/RelativeReference.h"
#include "PolyLineTestSupport.h"

using poly_test::chain;

namespace {

// Compares each coordinate on its own to within 1e-9. A miss doesn't stop the test, and the text
// in what tells which point or case it was.
void expectPointInPolyLineArrows(const Location2& p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

} // namespace

TEST(PolyLineArrows, OnlyOpenPolylinesOfTheArrowKindsCanHaveArrows)
{
    const std::initializer_list<Location2> points = {{0, 0}, {10, 0}, {10, 5}, {20, 5}};
    struct Case {
        const char* what;
        std::unique_ptr<polyLine> poly;
        bool expected;
    };
    // Both polylines with heights are built before the table, because the kind must be set while
    // the pointer still has the derived type; the table then takes them over by move. They differ
    // in setPolyType(3) alone, so the kind decides the last row.
    auto slab = chain<polyLineS2>(points, false);
    slab->setPolyType(3);
    auto standard = chain<polyLineS2>(points, false);
    Case cases[] = {
        {"open polyline", chain(points, false), true},
        {"closed polyline", chain(points, true), false},
        {"open closed-class polyline", chain<polyLineS>(points, false), true},
        {"open standard polyline with heights", std::move(standard), true},
        {"kind-3 polyline with heights", std::move(slab), false},
    };
    for (Case& c : cases) {
        // Writes back the state the polyline already has, so the expected column still holds after
        // a call of the setter.
        c.poly->setClosed(c.poly->isClosed());
        EXPECT_EQ(c.poly->canHaveArrows(), c.expected) << c.what;
    }
}

TEST(PolyLineArrows, SettingsReachEveryEdgeAndAnEmptyPolylineAnswersTheDefaults)
{
    auto poly = chain({{0, 0}, {10, 0}, {10, 5}, {20, 5}}, false);
    EXPECT_FALSE(poly->hasArrows());
    poly->setHasArrows(true, nullptr);
    poly->setArrowSize(200);
    poly->setArrowBothEnds(true);
    // The settings were made on the polyline; reading them from each edge shows that they were
    // passed down and not just kept at the top.
    for (const Line* edge : poly->getEdges()) {
        EXPECT_TRUE(edge->hasArrows());
        EXPECT_EQ(edge->getArrowSize(nullptr), 200);
        EXPECT_TRUE(edge->getArrowBothEnds());
    }
    EXPECT_TRUE(poly->hasArrows());
    EXPECT_EQ(poly->getArrowSize(nullptr), 200);
    // The arrow points are the two free ends of the chain, its first and last vertex, and not the
    // ends of some inner edge.
    expectPointInPolyLineArrows(poly->getArrowStartPoint(), 0, 0, "start");
    expectPointInPolyLineArrows(poly->getArrowEndPoint(), 20, 5, "end");

    // With no edges there is nothing to read a setting from. Kind and size are compared with what
    // a fresh Line gives, so the test holds whatever those defaults are.
    polyLine empty;
    EXPECT_FALSE(empty.hasArrows());
    EXPECT_EQ(empty.getArrowKind(nullptr), Line().getDefaultArrowKind(nullptr));
    EXPECT_EQ(empty.getArrowSize(nullptr), Line().getDefaultArrowSize(nullptr));
    EXPECT_FALSE(empty.getEndAttachment().isAttached());
    expectPointInPolyLineArrows(empty.getArrowEndPoint(), 0, 0, "empty end");
    expectPointInPolyLineArrows(empty.getArrowStartPoint(), 0, 0, "empty start");
    // The setting lives in the edges, so switching arrows on in an empty polyline leaves no trace.
    empty.setHasArrows(true, nullptr);
    EXPECT_FALSE(empty.hasArrows());
}

TEST(PolyLineArrowPixels, ArrowsOnEveryEdgeShowAtTheThirdEdgesEndOnly)
{
    using namespace draw_test;
    Scene scene;
    auto poly = chain({{20, 60}, {70, 60}, {70, 20}, {150, 20}}, false);
    poly->setHasArrows(true, nullptr);
    poly->setArrowSize(160); // 10 plan units
    {
        // The selector lives just as long as this block, so it covers the drawing and is gone
        // before the pixels are read.
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        poly->drawObject(scene.context);
    }
    // Pixels off the three straight edges are the arrowhead's.
    auto onEdges = [](int32_t x, int32_t y) {
        // The ranges include the corners. This works because the edges run along the axes and plan
        // units match pixels here. Head pixels lying on the edge itself are not counted.
        return (y == 60 && x >= 20 && x <= 70) || (x == 70 && y >= 20 && y <= 60) || (y == 20 && x >= 70 && x <= 150);
    };
    int32_t headPixels = 0;
    for (const auto& [x, y] : scene.target.painted()) {
        if (onEdges(x, y)) {
            continue;
        }
        ++headPixels;
        // The head is 10 units long, so 12 leaves a little room. A head at the inner corner (70,
        // 20) would be 80 away and fail.
        EXPECT_LE(std::hypot(x - 150, y - 20), 12.0) << x << ", " << y << " lies away from the end";
    }
    // The loop above also passes when nothing is painted off the edges; this count shows that a
    // head was drawn at all.
    EXPECT_GT(headPixels, 5);

    // With both ends on, the first edge's start gets one too.
    Scene both;
    poly->setArrowBothEnds(true);
    {
        drawingContext::layerSelector layer(both.context, 0, 1, 0, rgbColor(0, 0, 0));
        poly->drawObject(both.context);
    }
    int32_t nearStart = 0;
    for (const auto& [x, y] : both.target.painted()) {
        if (!onEdges(x, y) && std::hypot(x - 20, y - 60) <= 12.0) {
            ++nearStart;
        }
    }
    EXPECT_GT(nearStart, 5);
}

TEST(PolyLineArrows, ALeaderFollowsTheBoxItsEndIsAttachedTo)
{
    struct Case {
        const char* what;
        std::initializer_list<Location2> points;
        bool arrows;
    };
    const Case cases[] = {
        {"three edges", {{0, 0}, {10, 0}, {10, 5}, {20, 1}}, true},
        {"one edge", {{10, 5}, {20, 1}}, true},
        {"no arrows", {{0, 0}, {10, 0}, {10, 5}, {20, 1}}, false},
    };
    for (const Case& c : cases) {
        Document document;
        CadRect box;
        ASSERT_TRUE(box.setFromCorners(Location2(20, -5), Location2(30, 5)));
        box.setDocument(document);
        auto leader = chain(c.points, false);
        leader->setDocument(document);
        // Arrows are on for every case while the end is attached, also for the one without arrows,
        // which loses them further down.
        leader->setHasArrows(true, nullptr);
        for (Line* edge : leader->getEdges()) {
            edge->setOwnerPolyLine(leader.get());
        }
        // Off the box's corners: the reference keeps an offset, not a corner.
        leader->getLastLine()->getEndRecord()->getEnd().attach(box, *leader, Location2(20, 1), false);
        ASSERT_FALSE(leader->getEndAttachment().getSnapToVertex()) << c.what;
        // The attachment already exists here. Switching the arrows off must be enough to end the
        // dependence on the box.
        if (!c.arrows) {
            leader->setHasArrows(false, nullptr);
        }
        EXPECT_EQ(leader->dependsOn(box), c.arrows) << c.what;

        // The start points are copied before the box moves, because the update changes these
        // edges. A leader of one edge has no second start, hence the guard.
        const std::vector<Line*> before = leader->getEdges();
        const Location2 secondStart = before.size() > 1 ? before[1]->getEndPoint(STARTV) : Location2();
        const Location2 lastStart = before.back()->getEndPoint(STARTV);
        box.moveBy(Vector2(4.0, 3.0));
        EXPECT_EQ(leader->targetChanged(box), c.arrows) << c.what;
        // Fetched again, so that the checks don't rely on the update keeping the same edge
        // objects.
        const std::vector<Line*> edges = leader->getEdges();
        if (!c.arrows) {
            expectPointInPolyLineArrows(edges.back()->getEndPoint(ENDV), 20, 1, c.what);
            continue;
        }
        // The attached point (20, 1) moves with the box by (4, 3) to (24, 4).
        expectPointInPolyLineArrows(edges.back()->getEndPoint(ENDV), 24, 4, c.what);
        if (edges.size() == 1) {
            // The only edge stretches: its start stays.
            expectPointInPolyLineArrows(edges[0]->getEndPoint(STARTV), lastStart.x, lastStart.y, c.what);
            continue;
        }
        // The third edge slides whole; the second stretches to meet it.
        expectPointInPolyLineArrows(edges[2]->getEndPoint(STARTV), lastStart.x + 4, lastStart.y + 3, c.what);
        // For the three edges, the third one's start goes from (10, 5) to (14, 8). The second
        // keeps its start (10, 0) and now ends at (14, 8), so the chain stays joined and the first
        // edge is untouched.
        expectPointInPolyLineArrows(edges[1]->getEndPoint(STARTV), secondStart.x, secondStart.y, c.what);
        expectPointInPolyLineArrows(edges[1]->getEndPoint(ENDV), lastStart.x + 4, lastStart.y + 3, c.what);
        expectPointInPolyLineArrows(edges[0]->getEndPoint(STARTV), 0, 0, c.what);
    }
}
