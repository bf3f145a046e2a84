// The index of a framing panel's edges by x: every edge a vertical line
// crosses, and every edge lying along a stretch, is among those it gives,
// in loop order, also for an edge moved after the index was made.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "wall/WallFraming.h"

namespace {

FramingLoop zoneLoopOf(const std::vector<Location2>& corners)
{
    FramingLoop loop;
    for (size_t i = 0; i < corners.size(); ++i) {
        FramingEdge edge;
        edge.a = corners[i];
        edge.b = corners[(i + 1) % corners.size()];
        loop.push_back(edge);
    }
    return loop;
}

// A long panel with a gable top (two long sloped edges reaching over every
// bucket), a step, and a row of holes of different widths, some sharing x.
FramingPanel indexedTestPanel()
{
    FramingPanel panel;
    panel.loops.push_back(zoneLoopOf({{0.0, 0.0}, {1200.0, 0.0}, {1200.0, 96.0}, {1190.0, 96.0}, {1190.0, 100.0},
                                      {600.0, 180.0}, {0.0, 96.0}}));
    double x = 20.0;
    for (int n = 0; n < 40; ++n) {
        const double width = 6.0 + (n % 5) * 7.25;
        panel.loops.push_back(zoneLoopOf({{x, 30.0}, {x, 70.0}, {x + width, 70.0}, {x + width, 30.0}}));
        x += width + (n % 3 == 0 ? 0.0 : 4.0 + n % 4);
    }
    return panel;
}

bool reachesX(const FramingEdge& edge, double x)
{
    const double lo = std::min(edge.a.x, edge.b.x);
    const double hi = std::max(edge.a.x, edge.b.x);
    return x >= lo && x < hi && hi - lo >= 1e-9;
}

bool lapsStretch(const FramingEdge& edge, double x0, double x1)
{
    const double lo = std::max(std::min(edge.a.x, edge.b.x), std::min(x0, x1));
    const double hi = std::min(std::max(edge.a.x, edge.b.x), std::max(x0, x1));
    return hi - lo > 0.0;
}

std::vector<const FramingEdge*> allEdgesOf(const FramingPanel& panel)
{
    std::vector<const FramingEdge*> all;
    for (const FramingLoop& loop : panel.loops) {
        for (const FramingEdge& edge : loop) {
            all.push_back(&edge);
        }
    }
    return all;
}

// Whether the edges come in the order of the panel's loops.
bool inLoopOrder(const std::vector<const FramingEdge*>& edges, const std::vector<const FramingEdge*>& all)
{
    auto place = [&all](const FramingEdge* edge) { return std::find(all.begin(), all.end(), edge) - all.begin(); };
    for (size_t i = 1; i < edges.size(); ++i) {
        if (place(edges[i - 1]) >= place(edges[i])) {
            return false;
        }
    }
    return true;
}

// The points to look at: every corner and just either side of it, every
// bucket boundary, points outside the panel and random ones.
std::vector<double> probePoints(const FramingPanel& panel, const FramingZoneIndex& index)
{
    std::vector<double> xs;
    for (const FramingEdge* edge : allEdgesOf(panel)) {
        for (const double x : {edge->a.x, edge->b.x}) {
            xs.push_back(x);
            xs.push_back(std::nextafter(x, -1e9));
            xs.push_back(std::nextafter(x, 1e9));
        }
    }
    for (size_t k = 0; k <= index.buckets.size(); ++k) {
        const double boundary = index.minX + index.bucketWidth * static_cast<double>(k);
        xs.push_back(boundary);
        xs.push_back(std::nextafter(boundary, -1e9));
        xs.push_back(std::nextafter(boundary, 1e9));
    }
    std::mt19937 random(121);
    std::uniform_real_distribution<double> along(-50.0, 1250.0);
    for (int n = 0; n < 2000; ++n) {
        xs.push_back(along(random));
    }
    return xs;
}

TEST(FramingZoneIndex, EveryEdgeAVerticalLineCrossesIsGivenInLoopOrder)
{
    const FramingPanel panel = indexedTestPanel();
    FramingZoneIndex index;
    index.build(panel);
    ASSERT_TRUE(index.covers(panel));
    ASSERT_GT(index.buckets.size(), 100u) << "a bucket per edge or so";
    const std::vector<const FramingEdge*> all = allEdgesOf(panel);
    std::vector<const FramingEdge*> near;
    for (const double x : probePoints(panel, index)) {
        std::vector<const FramingEdge*> expected;
        for (const FramingEdge* edge : all) {
            if (reachesX(*edge, x)) {
                expected.push_back(edge);
            }
        }
        index.edgesNear(x, near);
        // The index may give more than the line crosses, never fewer, and in
        // the loops' order.
        std::vector<const FramingEdge*> crossed;
        for (const FramingEdge* edge : near) {
            if (reachesX(*edge, x)) {
                crossed.push_back(edge);
            }
        }
        ASSERT_EQ(crossed, expected) << "at x = " << x;
        ASSERT_TRUE(inLoopOrder(near, all)) << "at x = " << x;
        EXPECT_LT(near.size(), 12u) << "only the edges near x, at " << x;
    }
}

TEST(FramingZoneIndex, EveryEdgeLyingAlongAStretchIsGivenInLoopOrder)
{
    const FramingPanel panel = indexedTestPanel();
    FramingZoneIndex index;
    index.build(panel);
    const std::vector<const FramingEdge*> all = allEdgesOf(panel);
    const std::vector<double> xs = probePoints(panel, index);
    std::vector<uint32_t> across;
    for (size_t i = 0; i + 1 < xs.size(); i += 3) {
        // Both ways round: the stretch may run right to left.
        const double x0 = xs[i];
        const double x1 = xs[i + 1] + (i % 2 == 0 ? 0.0 : 40.0);
        std::vector<const FramingEdge*> expected;
        for (const FramingEdge* edge : all) {
            if (lapsStretch(*edge, x0, x1)) {
                expected.push_back(edge);
            }
        }
        index.edgesAcross(x0, x1, across);
        ASSERT_TRUE(std::is_sorted(across.begin(), across.end()));
        std::vector<const FramingEdge*> lapping;
        for (const uint32_t k : across) {
            if (lapsStretch(*index.edges[k], x0, x1)) {
                lapping.push_back(index.edges[k]);
            }
        }
        ASSERT_EQ(lapping, expected) << "from " << x0 << " to " << x1;
    }
}

TEST(FramingZoneIndex, AnEdgeMovedAfterIndexingIsFoundWhereItIsNow)
{
    FramingPanel panel = indexedTestPanel();
    FramingZoneIndex index;
    index.build(panel);
    // A hole's sill edge stretched far along the wall, as the jack studs of
    // an opening stretch it while they are placed.
    FramingEdge& moved = panel.loops[5][3];
    const FramingEdge kept = moved;
    index.markMoved(&moved);
    moved.a = Location2(1100.0, 30.0);
    moved.b = Location2(900.0, 30.0);
    std::vector<const FramingEdge*> near;
    index.edgesNear(1000.0, near);
    EXPECT_NE(std::find(near.begin(), near.end(), &moved), near.end());
    EXPECT_TRUE(inLoopOrder(near, allEdgesOf(panel)));
    std::vector<uint32_t> across;
    index.edgesAcross(950.0, 960.0, across);
    EXPECT_NE(std::find_if(across.begin(), across.end(), [&](uint32_t k) { return index.edges[k] == &moved; }),
              across.end());
    // Back where it was, it is looked up in its buckets again.
    moved = kept;
    index.markRestored(&moved);
    EXPECT_TRUE(index.moved.empty());
    index.edgesNear(1000.0, near);
    EXPECT_EQ(std::find(near.begin(), near.end(), &moved), near.end());
    index.edgesNear((kept.a.x + kept.b.x) / 2.0, near);
    EXPECT_NE(std::find(near.begin(), near.end(), &moved), near.end());
    // Cleared, it covers nothing.
    index.clear();
    EXPECT_FALSE(index.covers(panel));
}

} // namespace
