// The edge list of the polygon engine: vertex unification, the order of the
// ends of a pair, construction from closed polylines (orientation, short
// edges, whole circles), splitting, the preparation for the sweep, the event
// order, and the sweep-cost forms against the all-pairs forms.
#include <algorithm>
#include <array>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BowedArc.h"
#include "EngineFailure.h"
#include "cad/DCELException.h"
#include "cad/DoublyConnectedEdgeList.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"

namespace edgeListTest {

using namespace polygonEngine;

std::shared_ptr<polyLineS> polygon(const std::vector<Location2>& corners)
{
    auto poly = std::make_shared<polyLineS>();
    for (std::size_t k = 0; k < corners.size(); ++k) {
        poly->appendEdge(new Line(pvector(corners[k], corners[(k + 1) % corners.size()])));
    }
    poly->setClosed(true);
    poly->recalculate();
    return poly;
}

// Clockwise with y up.
std::vector<Location2> square(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

cirArc* arcEdge(const Location2& from, const Location2& to, const Location2& centre, bool counterClockwise)
{
    auto* arc = new cirArc;
    arc->setFromChord(pvector(from, to), centre, counterClockwise ? 1 : 0);
    return arc;
}

// Restarts the counters and restores the sweep forms for each test.
class EdgeList : public testing::Test {
protected:
    void SetUp() override { DCEL::resetIdCounters(); }
    void TearDown() override
    {
        DCEL::setUseQuadraticForms(false);
        DCEL::setSeekNearEdgesBySweepsOnly(false);
    }
};

int cycleLength(DCELHalfEdge* start)
{
    int n = 0;
    DCELHalfEdge* half = start;
    do {
        ++n;
        half = half->next;
    } while (half != nullptr && half != start && n < 1000);
    return half == start ? n : -1;
}

DCELEdgePair* pairBetween(const DCEL& list, const Location2& a, const Location2& b)
{
    for (DCELEdgePair* pair : list.getEdgePairs()) {
        const Location2& p = pair->firstVertex->location;
        const Location2& q = pair->secondVertex->location;
        if ((isSamePoint(p, a, 1e-9) && isSamePoint(q, b, 1e-9)) || (isSamePoint(p, b, 1e-9) && isSamePoint(q, a, 1e-9))) {
            return pair;
        }
    }
    return nullptr;
}

// Everything the sweep leaves in the edge list, by id.
std::string fingerprint(const DCEL& list)
{
    std::ostringstream out;
    out.precision(17);
    for (DCELVertex* v : list.getVertices()) {
        out << "v" << v->id << " " << v->location.x << " " << v->location.y << "\n";
    }
    for (DCELEdgePair* pair : list.getEdgePairs()) {
        out << "e" << pair->id << " " << pair->firstVertex->id << " " << pair->secondVertex->id;
        for (DCELHalfEdge& half : pair->halves) {
            out << " h" << half.id << ">" << (half.next != nullptr ? half.next->id : 0) << " [";
            for (const DCELAttribute& a : half.regionAttributes.entries) {
                out << a.outside;
            }
            out << "]";
        }
        out << "\n";
    }
    return out.str();
}


TEST_F(EdgeList, VerticesWithinThePointToleranceAreOne)
{
    DCEL list({});
    DCELVertex* a = list.findOrAddVertex({1.0, 1.0});
    EXPECT_EQ(list.findOrAddVertex({1.0001, 1.0001}), a);
    EXPECT_NE(list.findOrAddVertex({1.00013, 1.0}), a);
    EXPECT_EQ(list.getVertices().size(), 2u);
}

TEST_F(EdgeList, APointFindsTheVertexOfLeastXWithinTheTolerance)
{
    // Points scattered over a few tolerances, on cell-sized steps, across
    // zero and far out: each finds, of the vertices made before it within
    // the tolerance in both coordinates, the one of least x (the earliest
    // made among equal x), or else a new vertex.
    const double t = kPointTolerance;
    std::mt19937 random(5);
    for (const Location2 origin : {Location2(0.0, 0.0), Location2(-3.0 * t, 2.0 * t), Location2(1.0e6, -2.5e5)}) {
        DCEL list({});
        std::uniform_int_distribution<int> step(-12, 12);
        std::uniform_real_distribution<double> jitter(-0.6 * t, 0.6 * t);
        for (int k = 0; k < 3000; ++k) {
            const Location2 p(origin.x + step(random) * 0.5 * t + (k % 3 == 0 ? 0.0 : jitter(random)),
                              origin.y + step(random) * 0.5 * t + (k % 5 == 0 ? 0.0 : jitter(random)));
            DCELVertex* expected = nullptr;
            for (DCELVertex* v : list.getVertices()) {
                if (v->location.x >= p.x - t && v->location.x <= p.x + t && std::fabs(v->location.y - p.y) <= t &&
                    (expected == nullptr || v->location.x < expected->location.x)) {
                    expected = v;
                }
            }
            const std::size_t before = list.getVertices().size();
            DCELVertex* found = list.findOrAddVertex(p);
            if (expected != nullptr) {
                ASSERT_EQ(found, expected) << k;
            } else {
                ASSERT_EQ(list.getVertices().size(), before + 1) << k;
                ASSERT_EQ(found, list.getVertices().back()) << k;
            }
        }
        // Vertices without edges are removed and no longer found.
        list.removeIsolatedVertices();
        EXPECT_TRUE(list.getVertices().empty());
        DCELVertex* fresh = list.findOrAddVertex(origin);
        EXPECT_EQ(list.getVertices().size(), 1u);
        EXPECT_EQ(list.findOrAddVertex({origin.x + 0.5 * t, origin.y}), fresh);
    }
}

TEST_F(EdgeList, APointAtAnEndFindsWhatTheSearchFindsAndTakesAnIdAsItDoes)
{
    // The crossing points of two pairs are looked up with the pairs' ends
    // at hand: a point exactly at an end gives that end, one a hair off or
    // elsewhere gives what the search gives, and each takes one id.
    const double t = kPointTolerance;
    DCEL list({});
    DCELVertex* a0 = list.findOrAddVertex({0, 0});
    DCELVertex* a1 = list.findOrAddVertex({4, 4});
    DCELVertex* b0 = list.findOrAddVertex({0, 4});
    DCELVertex* b1 = list.findOrAddVertex({4, 0});
    auto* a = new DCELEdgePair(a0, a1, nullptr, nullptr);
    list.addEdgePair(a);
    auto* b = new DCELEdgePair(b0, b1, nullptr, nullptr);
    list.addEdgePair(b);
    const Location2 points[] = {{0, 0}, {4, 4}, {0, 4}, {4, 0}, {0.5 * t, 0}, {4, 4 - 0.5 * t}, {2, 2}, {2, 2}, {3, 1}};
    for (const Location2& p : points) {
        int32_t before[4];
        DCEL::peekIdCounters(before);
        DCELVertex* atEnds = list.findOrAddVertexAtEnds(p, *a, *b);
        int32_t after[4];
        DCEL::peekIdCounters(after);
        EXPECT_EQ(after[0], before[0] + 1) << p.x << " " << p.y;
        const std::size_t count = list.getVertices().size();
        EXPECT_EQ(list.findOrAddVertex(p), atEnds) << p.x << " " << p.y;
        EXPECT_EQ(list.getVertices().size(), count) << p.x << " " << p.y;
    }
    EXPECT_EQ(list.findOrAddVertexAtEnds({4, 4}, *a, *b), a1);
    EXPECT_EQ(list.findOrAddVertexAtEnds({0, 4}, *a, *b), b0);
}

TEST_F(EdgeList, UpperVertexOfAPair)
{
    DCEL list({});
    DCELVertex* left = list.findOrAddVertex({0, 0});
    DCELVertex* right = list.findOrAddVertex({5, 0});
    DCELVertex* top = list.findOrAddVertex({5, 3});
    DCELEdgePair horizontal(right, left, nullptr, nullptr);
    EXPECT_EQ(horizontal.getUpperVtx(), left);
    DCELEdgePair rising(left, top, nullptr, nullptr);
    EXPECT_EQ(rising.getUpperVtx(), top);
    DCELVertex p({2, 2});
    DCELVertex q({2 + 1e-13, 2 + 1e-13});
    DCELEdgePair tooShort(&p, &q, nullptr, nullptr);
    EXPECT_EQ(engineFailureOf([&] { tooShort.getUpperVtx(); }),
              "DCELEdgePair::getUpperVtx() - vertices are too close together to determine upper and lower.");
    EXPECT_EQ(engineFailureOf([&] { horizontal.getOutgoingEdge(top); }),
              "DCELEdgePair::getOutgoingEdge() - this edge pair does not contain 'vtx' ");
}

TEST_F(EdgeList, ASquareIsNumberedFromOneAndTurnedClockwise)
{
    auto ccw = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    ASSERT_LT(ccw->getSignedArea(), 0.0);
    DCEL list({ccw});
    EXPECT_GT(ccw->getSignedArea(), 0.0);
    ASSERT_EQ(list.getVertices().size(), 4u);
    ASSERT_EQ(list.getEdgePairs().size(), 4u);
    EXPECT_EQ(list.getVertices()[0]->id, 1);
    EXPECT_EQ(list.getEdgePairs()[0]->id, 1);
    EXPECT_EQ(list.getEdgePairs()[0]->halves[0].id, 1);
    ASSERT_EQ(list.getFaces().size(), 1u);
    EXPECT_EQ(list.getFaces()[0]->id, 1);
    DCELHalfEdge* outer = list.getFaces()[0]->outer;
    EXPECT_EQ(cycleLength(outer), 4);
    EXPECT_EQ(cycleLength(outer->getCoEdge()), 4);
    // The face lies inside the polyline, on the right of the first halves.
    EXPECT_FALSE(list.getFaces()[0]->attributes.entries[0].outside);
    EXPECT_FALSE(outer->crossingAttributes.entries[0].outside);
    EXPECT_TRUE(outer->getCoEdge()->crossingAttributes.entries[0].outside);
}

TEST_F(EdgeList, HolesRunCounterClockwiseWhateverTheOutline)
{
    // A clockwise outline with a clockwise hole: the hole is turned, so that
    // the ring beside it counts inside.
    auto outline = polygon(square(0, 0, 10, 10));
    outline->addContained(new polyLineS(*polygon(square(2, 2, 8, 8))), true);
    ASSERT_GT(outline->getNextLoop()->getSignedArea(), 0.0);
    DCEL list({outline});
    EXPECT_LT(outline->getNextLoop()->getSignedArea(), 0.0);
    ASSERT_EQ(list.getFaces().size(), 1u);
    EXPECT_EQ(list.getFaces()[0]->inner.size(), 1u);
}

TEST_F(EdgeList, ShortEdgesCollapseAndWholeCirclesAreCut)
{
    // A square with a 0.00005 step: one pair fewer than edges; the short
    // Line waits at the next edge.
    auto stepped = std::make_shared<polyLineS>();
    const std::vector<Location2> corners{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0.00005, 0}};
    for (std::size_t k = 0; k < corners.size(); ++k) {
        stepped->appendEdge(new Line(pvector(corners[k], corners[(k + 1) % corners.size()])));
    }
    stepped->setClosed(true);
    {
        DCEL list({stepped});
        EXPECT_EQ(list.getEdgePairs().size(), 4u);
        std::size_t waiting = 0;
        for (DCELEdgePair* pair : list.getEdgePairs()) {
            waiting += pair->halves[0].leadingLines().size() + pair->halves[0].trailingLines().size();
        }
        EXPECT_EQ(waiting, 1u);
    }
    // A whole circle: two pairs meeting at the bottom, both pieces of one
    // source Line.
    DCEL::resetIdCounters();
    auto circle = std::make_shared<polyLineS>();
    auto* edge = new cirArc({0, 0}, 2.0, 0.0, 2.0 * M_PI, false);
    circle->appendEdge(edge);
    circle->setClosed(true);
    DCEL list({circle});
    ASSERT_EQ(list.getEdgePairs().size(), 2u);
    DCELEdgePair* a = list.getEdgePairs()[0];
    DCELEdgePair* b = list.getEdgePairs()[1];
    EXPECT_TRUE(a->sharesSourceLine(*b));
    EXPECT_NEAR(a->secondVertex->location.y, -2.0, 1e-12);
    EXPECT_NEAR(a->secondVertex->location.x, 0.0, 1e-12);
    EXPECT_EQ(b->firstVertex, a->secondVertex);
    // Starting at its bottom, a circle is cut at its top.
    DCEL::resetIdCounters();
    auto fromBottom = std::make_shared<polyLineS>();
    fromBottom->appendEdge(new cirArc({0, 0}, 2.0, -M_PI / 2.0, 1.5 * M_PI, false));
    fromBottom->setClosed(true);
    DCEL bottomList({fromBottom});
    ASSERT_EQ(bottomList.getEdgePairs().size(), 2u);
    EXPECT_NEAR(bottomList.getEdgePairs()[0]->secondVertex->location.y, 2.0, 1e-12);
    // Three edges all shorter than the tolerance make no cycle.
    DCEL::resetIdCounters();
    auto speck = polygon({{0, 0}, {0.00001, 0}, {0.00001, 0.00001}});
    EXPECT_EQ(engineFailureOf([&] { DCEL speckList({speck}); }),
              "DCEL::createLoopFromPolyline() - unexpected bad coLast");
}

TEST_F(EdgeList, SplittingKeepsTheCyclesClosed)
{
    auto sq = polygon(square(0, 0, 10, 10));
    DCEL list({sq});
    DCELEdgePair* left = pairBetween(list, {0, 0}, {0, 10});
    ASSERT_NE(left, nullptr);
    DCELVertex* middle = list.findOrAddVertex({0, 4});
    DCELEdgePair* lower = left->split(list, middle);
    EXPECT_EQ(lower->getUpperVtx(), middle);
    EXPECT_EQ(left->getLowerVtx(), middle);
    DCELHalfEdge* outer = list.getFaces()[0]->outer;
    EXPECT_EQ(cycleLength(outer), 5);
    EXPECT_EQ(cycleLength(outer->getCoEdge()), 5);
    EXPECT_EQ(lower->upward()->face, left->upward()->face);
    EXPECT_EQ(lower->upward()->crossingAttributes.entries.size(), 1u);
    // The pieces share the edge's Line; the Lines written out run along
    // each piece, in the edge's direction.
    EXPECT_EQ(lower->attributeLine, left->attributeLine);
    const std::unique_ptr<Line> lowerLine(lower->upward()->createLine());
    const std::unique_ptr<Line> upperLine(left->upward()->createLine());
    EXPECT_NEAR(lowerLine->getLength(), 4.0, 1e-12);
    EXPECT_NEAR(upperLine->getLength(), 6.0, 1e-12);
    // The clockwise square's left side runs upwards.
    EXPECT_FALSE(lower->upward()->isOrientedOppositAttrLine());
    EXPECT_FALSE(left->upward()->isOrientedOppositAttrLine());
    EXPECT_TRUE(lower->downward()->isOrientedOppositAttrLine());
    EXPECT_TRUE(left->downward()->isOrientedOppositAttrLine());
}

// The pairs of plain straight input edges refer to the edges themselves;
// cutting them where they cross leaves the inputs as they were.
TEST_F(EdgeList, CrossingEdgesLeaveTheInputEdgesAsTheyWere)
{
    auto a = polygon(square(0, 0, 10, 10));
    auto b = polygon(square(5, 5, 15, 15));
    DCEL list({a, b});
    std::vector<Line*> inputEdges = a->getEdges();
    for (Line* edge : b->getEdges()) {
        inputEdges.push_back(edge);
    }
    std::vector<pvector> before;
    for (const Line* edge : inputEdges) {
        before.push_back(edge->getPvector());
    }
    list.computeOverlay();
    ASSERT_EQ(list.getEdgePairs().size(), 12u);
    for (DCELEdgePair* pair : list.getEdgePairs()) {
        EXPECT_NE(std::find(inputEdges.begin(), inputEdges.end(), pair->attributeLine.get()), inputEdges.end());
    }
    for (std::size_t k = 0; k < inputEdges.size(); ++k) {
        EXPECT_EQ(inputEdges[k]->getStart(), before[k].getStart()) << k;
        EXPECT_EQ(inputEdges[k]->getEndPoint(ENDV), before[k].getEndPoint(ENDV)) << k;
    }
}

TEST_F(EdgeList, ThreeEdgesAtAVertexLinkCounterClockwise)
{
    DCEL list({});
    DCELVertex* centre = list.findOrAddVertex({0, 0});
    std::vector<DCELEdgePair*> pairs;
    for (int k = 0; k < 3; ++k) {
        const double angle = 2.0 * M_PI * k / 3.0;
        DCELVertex* far = list.findOrAddVertex({std::cos(angle), std::sin(angle)});
        pairs.push_back(new DCELEdgePair(centre, far, nullptr, nullptr));
        list.addEdgePair(pairs.back());
    }
    centre->updateIncidentEdgeConnections();
    // Arriving along edge k, the next leaves along the edge after it
    // counter-clockwise.
    for (int k = 0; k < 3; ++k) {
        DCELHalfEdge* arriving = &pairs[std::size_t(k)]->halves[1];
        EXPECT_EQ(arriving->next, &pairs[std::size_t((k + 1) % 3)]->halves[0]) << k;
    }
}

// The records an edge list makes (its vertices and pairs, those of the
// splits, of merged sides and of the vertices left without pairs included)
// go back to their pools with the list.
TEST_F(EdgeList, AListGivesBackEveryRecordItTook)
{
    const std::size_t before = DCEL::recordsInUse();
    {
        // Crossing squares beside a third sharing a side, and a half
        // circle cut at its top and joined again.
        auto half = std::make_shared<polyLineS>();
        half->appendEdge(arcEdge({31, 0}, {29, 0}, {30, 0}, true));
        half->appendEdge(new Line(pvector(Location2(29, 0), Location2(31, 0))));
        half->setClosed(true);
        DCEL list({polygon(square(0, 0, 10, 10)), polygon(square(5, 5, 15, 15)), polygon(square(10, 0, 20, 5)), half});
        list.computeOverlay();
        EXPECT_EQ(DCEL::recordsInUse(), before + list.getVertices().size() + list.getEdgePairs().size());
    }
    EXPECT_EQ(DCEL::recordsInUse(), before);
}

TEST_F(EdgeList, AttributeListsMergeAndCheck)
{
    polyLineS a;
    polyLineS b;
    AttributeManager kept;
    kept.append({&a, true, 0});
    AttributeManager other;
    other.append({&a, false, 0});
    other.append({&b, true, 1});
    kept.mergeCrossings(other);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.entries[0].polyline, &b);
    AttributeManager shorter;
    EXPECT_EQ(engineFailureOf([&] { shorter.updateFrom(other); }),
              "AttributeManager::updateFrom() - number of attributes inconsistent.");
    EXPECT_EQ(engineFailureOf([&] { shorter.getAttribute(0); }), "AttributeManager::getAttribute() - invalid FaceID");
}

// Lists of up to two entries live in place, longer ones on the heap: a list
// keeps its entries, in order, as it grows past two, loses one from the
// middle, is copied, and is assigned a longer, a shorter or its own list.
TEST_F(EdgeList, AttributeListsKeepTheirEntriesInOrderWhereverTheyLive)
{
    std::array<polyLineS, 6> inputs;
    auto entryOf = [&](std::size_t k) {
        return DCELAttribute{&inputs[k], k % 2 == 1, uint32_t(k)};
    };
    auto expectEntries = [&](const AttributeManager& list, const std::vector<std::size_t>& wanted) {
        ASSERT_EQ(list.size(), wanted.size());
        std::size_t at = 0;
        for (const DCELAttribute& entry : list.entries) {
            const DCELAttribute expected = entryOf(wanted[at++]);
            EXPECT_EQ(entry.polyline, expected.polyline);
            EXPECT_EQ(entry.outside, expected.outside);
            EXPECT_EQ(entry.faceId, expected.faceId);
        }
    };
    for (std::size_t count = 0; count <= inputs.size(); ++count) {
        SCOPED_TRACE(count);
        AttributeManager list;
        std::vector<std::size_t> model;
        for (std::size_t k = 0; k < count; ++k) {
            list.append(entryOf(k));
            model.push_back(k);
        }
        expectEntries(list, model);
        const AttributeManager copy(list);
        expectEntries(copy, model);
        // A list appended its own last entry while it moves to the heap.
        if (count > 0) {
            AttributeManager grown(list);
            grown.entries.push_back(grown.entries.back());
            std::vector<std::size_t> longer = model;
            longer.push_back(model.back());
            expectEntries(grown, longer);
        }
        // The opposite crossing of a middle input cancels its entry.
        if (count >= 3) {
            AttributeManager cancelling;
            DCELAttribute opposite = entryOf(1);
            opposite.outside = !opposite.outside;
            cancelling.append(opposite);
            AttributeManager cut(list);
            cut.mergeCrossings(cancelling);
            std::vector<std::size_t> rest = model;
            rest.erase(rest.begin() + 1);
            expectEntries(cut, rest);
        }
        AttributeManager longest;
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            longest.append(entryOf(k));
        }
        AttributeManager assigned = longest;
        assigned = list;
        expectEntries(assigned, model);
        AttributeManager& same = assigned;
        assigned = same;
        expectEntries(assigned, model);
        AttributeManager single;
        single.append(entryOf(0));
        single = longest;
        expectEntries(single, {0, 1, 2, 3, 4, 5});
    }
}

TEST_F(EdgeList, AHalfCircleIsCutAtItsTopAndJoinedAgain)
{
    auto half = std::make_shared<polyLineS>();
    half->appendEdge(arcEdge({1, 0}, {-1, 0}, {0, 0}, true));
    half->appendEdge(new Line(pvector(Location2(-1, 0), Location2(1, 0))));
    half->setClosed(true);
    DCEL list({half});
    list.consolidateCoincidentEdges();
    EXPECT_EQ(list.getEdgePairs().size(), 3u);
    ASSERT_NE(pairBetween(list, {0, 1}, {1, 0}), nullptr);
    DCEL::resetIdCounters();
    DCEL swept({std::make_shared<polyLineS>(*half, true, true)});
    swept.computeOverlay();
    ASSERT_EQ(swept.getEdgePairs().size(), 2u);
    int arcs = 0;
    for (DCELEdgePair* pair : swept.getEdgePairs()) {
        if (pair->attributeLine->isArc()) {
            ++arcs;
            EXPECT_NEAR(pair->attributeLine->getLength(), M_PI, 1e-9);
            EXPECT_EQ(cycleLength(&pair->halves[0]), 2);
        }
    }
    EXPECT_EQ(arcs, 1);
}

TEST_F(EdgeList, CoincidentArcsMergeOnlyWithinTheTolerance)
{
    // Segments over the chord (-3, 0)-(3, 0): a radius 5 arc and one of a
    // radius a little larger.
    const auto segment = [](double radius) {
        auto poly = std::make_shared<polyLineS>();
        const Location2 centre(0, -std::sqrt(radius * radius - 9.0));
        poly->appendEdge(arcEdge({-3, 0}, {3, 0}, centre, false));
        poly->appendEdge(new Line(pvector(Location2(3, 0), Location2(-3, 0))));
        poly->setClosed(true);
        return poly;
    };
    DCEL close({segment(5.0), segment(5.00005)});
    close.consolidateCoincidentEdges();
    EXPECT_EQ(close.getEdgePairs().size(), 3u);
    DCEL::resetIdCounters();
    DCEL apart({segment(5.0), segment(5.001)});
    apart.consolidateCoincidentEdges();
    EXPECT_EQ(apart.getEdgePairs().size(), 5u);
}

TEST_F(EdgeList, SharedSidesCarryBothInputsOrCancel)
{
    DCEL two({polygon(square(0, 0, 10, 10)), polygon(square(10, 0, 20, 10))});
    two.consolidateCoincidentEdges();
    DCELEdgePair* shared = pairBetween(two, {10, 0}, {10, 10});
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->upward()->crossingAttributes.size(), 2u);
    EXPECT_EQ(shared->downward()->crossingAttributes.size(), 2u);

    // A hole that runs along its own outline's side: the two crossings of
    // one input cancel there.
    DCEL::resetIdCounters();
    auto notched = polygon(square(0, 0, 10, 10));
    notched->addContained(new polyLineS(*polygon({{0, 2}, {5, 2}, {5, 8}, {0, 8}})), true);
    DCEL own({notched});
    own.consolidateCoincidentEdges();
    DCELEdgePair* side = pairBetween(own, {0, 2}, {0, 8});
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->upward()->crossingAttributes.size(), 0u);
    EXPECT_EQ(side->downward()->crossingAttributes.size(), 0u);

    // Crossing squares get a vertex at each crossing, both sides split.
    DCEL::resetIdCounters();
    DCEL crossing({polygon(square(0, 0, 10, 10)), polygon(square(5, 5, 15, 15))});
    crossing.consolidateCoincidentEdges();
    EXPECT_EQ(crossing.getVertices().size(), 10u);
    EXPECT_EQ(crossing.getEdgePairs().size(), 12u);
}

TEST_F(EdgeList, EventsRunTopDownThenLeftToRight)
{
    DCELVertex left({0, 1});
    DCELVertex right({5, 1});
    DCELVertex higher({3, 1.001});
    const EventPoint a(&left);
    const EventPoint b(&right);
    const EventPoint c(&higher);
    EXPECT_TRUE(eventPointBefore(a, b));
    EXPECT_FALSE(eventPointBefore(b, a));
    EXPECT_TRUE(eventPointBefore(c, a));
    EXPECT_TRUE(eventPointBefore(c, b));
}

// The status order from the extents the sweep keeps of its entries is the
// order from their geometry: every two pairs that span a vertex's height,
// straight and bowed, apart, near each other within a few tolerances and
// ending at the vertex, are ordered alike either way.
TEST_F(EdgeList, TheStatusOrderFromKeptExtentsIsTheOrderFromTheGeometry)
{
    std::mt19937 random(9041);
    std::uniform_int_distribution<int> grid(0, 8);
    std::uniform_int_distribution<int> nudge(-3, 3);
    int compared = 0;
    int differentAnswers = 0;
    for (int round = 0; round < 40; ++round) {
        PolyLineSPtrList inputs;
        for (int shape = 0; shape < 2; ++shape) {
            // A zigzag ring round a centre, its corners on a coarse grid and
            // moved by a few tolerances.
            auto poly = std::make_shared<polyLineS>();
            std::vector<Location2> corners;
            for (int k = 0; k < 10; ++k) {
                const double angle = -2.0 * M_PI * k / 10.0;
                const double radius = 4.0 + grid(random) * 0.5;
                corners.push_back({std::round(radius * std::cos(angle)) + nudge(random) * 1e-4 + shape * 0.5,
                                   std::round(radius * std::sin(angle)) + nudge(random) * 1e-4});
            }
            for (std::size_t k = 0; k < corners.size(); ++k) {
                const Location2& a = corners[k];
                const Location2& b = corners[(k + 1) % corners.size()];
                if (isSamePoint(a, b, 1e-3)) {
                    continue;
                }
                if (k % 3 == 1) {
                    poly->appendEdge(cadTest::bowedArc(a, b));
                } else {
                    poly->appendEdge(new Line(pvector(a, b)));
                }
            }
            poly->setClosed(true);
            poly->recalculate();
            inputs.push_back(poly);
        }
        DCEL::resetIdCounters();
        DCEL list(inputs);
        for (DCELEdgePair* pair : list.getEdgePairs()) {
            pair->keepSweepExtent();
        }
        auto kept = std::make_shared<EdgeAboutVertexSorter::VtxIterHolder>();
        auto fresh = std::make_shared<EdgeAboutVertexSorter::VtxIterHolder>();
        kept->sweepExtents = true;
        const EdgeAboutVertexSorter byExtents(kept);
        const EdgeAboutVertexSorter byGeometry(fresh);
        for (DCELVertex* vertex : list.getVertices()) {
            kept->mpVtx = vertex;
            fresh->mpVtx = vertex;
            std::vector<DCELEdgePair*> spanning;
            for (DCELEdgePair* pair : list.getEdgePairs()) {
                const polygonEngine::SegmentBox& box = pair->upward()->getGeometry().getBoundingBox();
                if (pair->getLowerVtx()->location.y <= vertex->location.y &&
                    pair->getUpperVtx()->location.y >= vertex->location.y && box.bottom <= vertex->location.y &&
                    box.top >= vertex->location.y) {
                    spanning.push_back(pair);
                }
            }
            for (DCELEdgePair* a : spanning) {
                for (DCELEdgePair* b : spanning) {
                    bool expected = false;
                    bool found = false;
                    try {
                        expected = byGeometry(a, b);
                    } catch (const DCELException&) {
                        EXPECT_THROW(byExtents(a, b), DCELException);
                        continue;
                    }
                    found = byExtents(a, b);
                    EXPECT_EQ(found, expected) << round << " " << vertex->id << " " << a->id << " " << b->id;
                    differentAnswers += expected != byGeometry(b, a) ? 1 : 0;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 5000);
    EXPECT_GT(differentAnswers, 2000);
}

// Everything the sweep leaves, and the counters' next values.
std::string sweptFingerprint(const PolyLineSPtrList& inputs)
{
    DCEL::resetIdCounters();
    PolyLineSPtrList copies;
    for (const auto& input : inputs) {
        copies.push_back(std::make_shared<polyLineS>(*input, true, true));
    }
    DCEL list(copies);
    list.computeOverlay();
    int32_t counters[4];
    DCEL::peekIdCounters(counters);
    return fingerprint(list) + "next " + std::to_string(counters[0]) + " " + std::to_string(counters[1]) + " " +
           std::to_string(counters[2]) + " " + std::to_string(counters[3]);
}

// The swept list with the near edges sought by boxes (the default for few
// edges), by the sweeps alone, and with every pair compared.
std::array<std::string, 3> fingerprintsOfTheForms(const PolyLineSPtrList& inputs)
{
    std::array<std::string, 3> forms;
    for (int form = 0; form < 3; ++form) {
        DCEL::setSeekNearEdgesBySweepsOnly(form == 1);
        DCEL::setUseQuadraticForms(form == 2);
        forms[std::size_t(form)] = sweptFingerprint(inputs);
    }
    DCEL::setSeekNearEdgesBySweepsOnly(false);
    DCEL::setUseQuadraticForms(false);
    return forms;
}

TEST_F(EdgeList, TheSweepFormsEqualTheAllPairsForms)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0.0, 20.0);
    for (int round = 0; round < 30; ++round) {
        PolyLineSPtrList inputs;
        for (int p = 0; p < 3; ++p) {
            std::vector<Location2> corners;
            const Location2 centre(coordinate(random), coordinate(random));
            const int n = 3 + int(random() % 6);
            for (int k = 0; k < n; ++k) {
                const double angle = -2.0 * M_PI * k / n;
                const double radius = 2.0 + coordinate(random) / 4.0;
                corners.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
            }
            inputs.push_back(polygon(corners));
        }
        const auto forms = fingerprintsOfTheForms(inputs);
        EXPECT_EQ(forms[0], forms[2]) << round;
        EXPECT_EQ(forms[1], forms[2]) << round;
    }
}

// n corners round (cx, cy), every other one pulled in, clockwise.
std::vector<Location2> starCorners(int n, double cx, double cy, double outer, double inner, double turn)
{
    std::vector<Location2> corners;
    for (int k = 0; k < n; ++k) {
        const double angle = -2.0 * M_PI * k / n + turn;
        const double radius = k % 2 == 0 ? outer : inner;
        corners.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    return corners;
}

// The corners joined by arcs bowed outwards by a tenth of each chord.
std::shared_ptr<polyLineS> bowedPolygon(const std::vector<Location2>& corners)
{
    auto poly = std::make_shared<polyLineS>();
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const Location2& a = corners[k];
        const Location2& b = corners[(k + 1) % corners.size()];
        poly->appendEdge(cadTest::bowedArc(a, b));
    }
    poly->setClosed(true);
    poly->recalculate();
    return poly;
}

// A comb of vertical teeth one unit wide and apart standing on a bar.
std::vector<Location2> combCorners(int teeth, double x0, double y0, double height)
{
    std::vector<Location2> corners{{x0, y0}};
    for (int t = 0; t < teeth; ++t) {
        corners.push_back({x0 + 2.0 * t, y0 + height});
        corners.push_back({x0 + 2.0 * t + 1.0, y0 + height});
        corners.push_back({x0 + 2.0 * t + 1.0, y0 + 1.0});
        corners.push_back({x0 + 2.0 * t + 2.0, y0 + 1.0});
    }
    corners.back() = {x0 + 2.0 * teeth - 1.0, y0 + 1.0};
    corners.pop_back();
    corners.push_back({x0 + 2.0 * teeth - 1.0, y0});
    return corners;
}

TEST_F(EdgeList, TheNearPairFormsEqualTheAllPairsFormsWhereEdgesTouch)
{
    // Inputs whose edges overlap, share ends, run vertically or nearly
    // along each other, or bow as arcs: the subdivision that compares only
    // pieces of edges lying near each other leaves the same vertices, pairs,
    // links, attributes and ids as the one that compares every pair, also
    // when every piece counts as a stray (drift limit 0).
    const double t = kPointTolerance;
    std::vector<std::pair<std::string, PolyLineSPtrList>> cases;
    cases.push_back({"collinear overlaps",
                     {polygon(square(0, 0, 10, 10)), polygon(square(10, 3, 20, 13)), polygon(square(10, -2, 20, 5)),
                      polygon(square(0, 10, 5, 15))}});
    cases.push_back({"shared ends",
                     {polygon({{5, 5}, {0, 9}, {9, 9}}), polygon({{5, 5}, {9, 9}, {10, 1}}),
                      polygon({{5, 5}, {10, 1}, {0, 0}}), polygon({{5, 5}, {2, 0}, {0, 9}})}});
    cases.push_back({"vertical combs", {polygon(combCorners(6, 0, 0, 5)), polygon(combCorners(6, 0.5, 3, 5)),
                                        polygon(combCorners(6, 0, 2, 2))}});
    cases.push_back({"gaps and slivers under the tolerance",
                     {polygon(square(0, 0, 10, 10)), polygon(square(0, 10 + 0.4 * t, 10, 20)),
                      polygon(square(2, 10 - 0.4 * t, 12, 20)), polygon({{-2, 10 + 0.2 * t}, {12, 10 - 0.2 * t}, {5, 14}})}});
    cases.push_back({"ends just off an edge",
                     {polygon(square(0, 0, 10, 10)), polygon({{10 + 0.9 * t, 2}, {15, 6}, {15, -1}}),
                      polygon({{10 - 0.9 * t, 4}, {13, 8}, {13, 3}}), polygon({{3, 10 + 1.5 * t}, {5, 13}, {7, 10 + 1.5 * t}})}});
    cases.push_back({"star rings", {polygon(starCorners(64, 0, 0, 20, 18, 0.123)),
                                    polygon(starCorners(64, 0, 0, 20, 18, 0.123 + M_PI / 64))}});
    cases.push_back({"a star ring on itself", {polygon(starCorners(32, 0, 0, 20, 18, 0.3)),
                                               polygon(starCorners(32, 0, 0, 20, 18, 0.3))}});
    cases.push_back({"arcs on their chords", {bowedPolygon(starCorners(24, 0, 0, 20, 20, 0.2)),
                                              polygon(starCorners(24, 0, 0, 20, 20, 0.2)),
                                              bowedPolygon(starCorners(24, 0.5, 0, 20, 20, 0.2 + M_PI / 24))}});
    // Crossing bars with no end near another bar, a fan of wedges round one
    // point, edges nearly along each other within the tolerance, and corners
    // touching edges at an angle from within the tolerance.
    PolyLineSPtrList bars;
    for (int k = 0; k < 5; ++k) {
        bars.push_back(polygon(square(-1, 2.0 * k, 11, 2.0 * k + 1)));
        bars.push_back(polygon(square(2.0 * k + 0.5, -1, 2.0 * k + 1.5, 11)));
    }
    cases.push_back({"crossing bars", bars});
    PolyLineSPtrList fan;
    for (int k = 0; k < 12; ++k) {
        const double a = 2.0 * M_PI * k / 12.0;
        const double b = 2.0 * M_PI * (k + 1.5) / 12.0;
        fan.push_back(polygon({{5, 5}, {5 + 4 * std::cos(b), 5 + 4 * std::sin(b)}, {5 + 4 * std::cos(a), 5 + 4 * std::sin(a)}}));
    }
    cases.push_back({"a fan of wedges round one point", fan});
    cases.push_back({"edges nearly along each other",
                     {polygon(square(0, 0, 10, 10)), polygon({{-1, 10 - 0.3 * t}, {11, 10 + 0.6 * t}, {5, 12}}),
                      polygon({{2, 10 + 0.9 * t}, {8, 10 - 0.9 * t}, {5, 7}}),
                      polygon({{10 + 0.5 * t, -1}, {10 - 0.5 * t, 11}, {12, 5}}),
                      polygon({{0, 0}, {10, 1e-9}, {10, -3}})}});
    cases.push_back({"corners touching edges at an angle",
                     {polygon(square(0, 0, 10, 10)), polygon({{5, 10 + 0.7 * t}, {7, 12}, {3, 12}}),
                      polygon({{10 - 0.7 * t, 5}, {12, 3}, {12, 7}}), polygon({{3 + 0.6 * t, -0.6 * t}, {1, -2}, {5, -2}}),
                      polygon({{-0.8 * t, 10 + 0.8 * t}, {-2, 12}, {-2, 10}})}});
    // The near edges are sought by overlapping boxes where edges are few,
    // by the sweeps where they are many: both forms are checked.
    for (const double drift : {-1.0, 0.0}) {
        DCEL::setPieceDriftLimit(drift);
        for (const auto& [name, inputs] : cases) {
            const auto forms = fingerprintsOfTheForms(inputs);
            EXPECT_EQ(forms[0], forms[2]) << name << " drift " << drift << " (boxes)";
            EXPECT_EQ(forms[1], forms[2]) << name << " drift " << drift << " (sweeps)";
        }
    }
    DCEL::setPieceDriftLimit(-1.0);
    // Rings too large to compare every pair: the box form against the
    // sweeps.
    const PolyLineSPtrList large = {polygon(starCorners(1000, 0, 0, 100, 90, 0.123)),
                                    polygon(starCorners(1000, 0, 0, 100, 90, 0.123 + M_PI / 1000))};
    const std::string byBoxes = sweptFingerprint(large);
    DCEL::setSeekNearEdgesBySweepsOnly(true);
    const std::string bySweeps = sweptFingerprint(large);
    DCEL::setSeekNearEdgesBySweepsOnly(false);
    EXPECT_EQ(byBoxes, bySweeps);
}

// The results' loops in order, each with its corners.
std::string resultsFingerprint(const PolyLineSPtrList& results)
{
    std::ostringstream out;
    out.precision(17);
    for (const auto& result : results) {
        out << "result\n";
        for (const polyLineS* loop = result.get(); loop != nullptr; loop = loop->getNextLoop()) {
            out << (loop->isHole() ? " hole" : " outline");
            for (const Line* edge : loop->getEdges()) {
                out << " " << edge->getStart().x << "," << edge->getStart().y;
            }
            out << "\n";
        }
    }
    return out.str();
}

TEST_F(EdgeList, HolesBesideHolesFindTheirFacesAsTheAllPairsFormsDo)
{
    // Rows of holes whose rightmost corners first see the next hole, with
    // islands in some of them and a second input cutting through: the
    // sweep keeps only the nearest edge to the right of each vertex and
    // finds the rest for such holes in one pass; every hole lands in the
    // same face and in the same place of its chain as with the whole lists.
    auto sheet = polygon(square(0, 0, 40, 20));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 6; ++column) {
            const double x = 2.0 + 6.0 * column;
            const double y = 2.0 + 5.0 * row + 0.3 * column;
            auto hole = polygon({{x, y}, {x + 4.0, y + 1.0 + 0.25 * row}, {x + 3.0, y + 3.0}});
            hole->reverse();
            sheet->addContained(new polyLineS(*hole, true, true), true);
        }
    }
    auto islands = polygon(square(8.5, 3.2, 9.5, 4.2));
    auto cutter = polygon({{1, 1}, {1.5, 18}, {39, 18.5}, {38.5, 0.5}});
    auto notch = polygon(square(-1, -1, 1.2, 1.2));
    std::string forms[2][3];
    for (int quadratic = 0; quadratic < 2; ++quadratic) {
        DCEL::setUseQuadraticForms(quadratic == 1);
        PolyLineSPtrList results;
        const auto copyOf = [](const std::shared_ptr<polyLineS>& p) { return std::make_shared<polyLineS>(*p, true, true); };
        ASSERT_TRUE(intersectPolyLines({copyOf(sheet), copyOf(cutter)}, results));
        forms[quadratic][0] = resultsFingerprint(results);
        ASSERT_TRUE(unitePolyLines({copyOf(sheet), copyOf(islands)}, results));
        forms[quadratic][1] = resultsFingerprint(results);
        ASSERT_TRUE(subtractPolyLines(copyOf(sheet), {copyOf(notch)}, results));
        forms[quadratic][2] = resultsFingerprint(results);
    }
    DCEL::setUseQuadraticForms(false);
    for (int op = 0; op < 3; ++op) {
        EXPECT_NE(forms[0][op].find(" hole"), std::string::npos) << op;
        EXPECT_EQ(forms[0][op], forms[1][op]) << op;
    }
}

TEST_F(EdgeList, AnArcSplitOffItsCircleStaysConsistent)
{
    // A vertex unified with one nearby can lie off the arc's circle by up to
    // the point tolerance: both pieces are still arcs whose ends lie on them.
    auto half = std::make_shared<polyLineS>();
    half->appendEdge(arcEdge({5, 0}, {-5, 0}, {0, 0}, true));
    half->appendEdge(new Line(pvector(Location2(-5, 0), Location2(5, 0))));
    half->setClosed(true);
    DCEL list({half});
    DCELEdgePair* arc = nullptr;
    for (DCELEdgePair* pair : list.getEdgePairs()) {
        if (pair->attributeLine->isArc()) {
            arc = pair;
        }
    }
    ASSERT_NE(arc, nullptr);
    const double angle = 1.0;
    // Within the tolerance in x and in y, 0.00015 off the circle.
    DCELVertex* off = list.findOrAddVertex({5.0 * std::cos(angle) + 0.00011, 5.0 * std::sin(angle) + 0.00011});
    DCELEdgePair* lower = arc->split(list, off);
    EXPECT_TRUE(isConsistentArc(*lower->attributeLine));
    EXPECT_TRUE(isConsistentArc(*arc->attributeLine));
    EXPECT_NEAR(lower->attributeLine->getStart().distanceTo(off->location) *
                    lower->attributeLine->getEndPoint(ENDV).distanceTo(off->location),
                0.0, 1e-12);
}

} // namespace edgeListTest
