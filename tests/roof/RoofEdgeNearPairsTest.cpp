// The quick searches of the roof edge analysis against plain every-pair
// walks over the same segments: the pairs of edges whose widened boxes
// meet, and the edges whose ends meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "roof/RoofEdgeAnalysis.h"
#include "roof/RoofEdgeGeometry.h"

namespace {

using roof_edges::Segment3;
using roof_edges::Vec3;

// Segments with their ends on a coarse lattice, moved a little: many ends
// meet, many more just miss, as the corners of neighbouring roof planes do.
std::vector<Segment3> latticeSegments(unsigned seed, size_t count)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> node(0, 12);
    std::uniform_real_distribution<double> jitter(-0.4, 0.4);
    std::vector<Segment3> segments;
    for (size_t k = 0; k < count; ++k) {
        Vec3 a{};
        Vec3 b{};
        for (int c = 0; c < 3; ++c) {
            a[size_t(c)] = node(random) * 2.0 + jitter(random);
            b[size_t(c)] = node(random) * 2.0 + jitter(random);
        }
        segments.push_back({a, {b[0] - a[0], b[1] - a[1], b[2] - a[2]}});
    }
    return segments;
}

double distanceBetween(const Vec3& a, const Vec3& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// The pairs (a < b) of every pair of segments whose closed boxes, widened by
// the margin, meet; a box with an undefined side meets none.
std::vector<std::pair<size_t, size_t>> everyMeetingPair(const std::vector<Segment3>& segments, double margin)
{
    const auto box = [&](size_t k, size_t c, double& lo, double& hi) {
        const Vec3 e = segments[k].end();
        lo = std::min(segments[k].start[c], e[c]) - margin;
        hi = std::max(segments[k].start[c], e[c]) + margin;
        return !std::isnan(lo) && !std::isnan(hi);
    };
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t a = 0; a < segments.size(); ++a) {
        for (size_t b = a + 1; b < segments.size(); ++b) {
            bool meet = true;
            for (size_t c = 0; c < 3; ++c) {
                double loA = 0.0, hiA = 0.0, loB = 0.0, hiB = 0.0;
                const bool defined = box(a, c, loA, hiA) && box(b, c, loB, hiB);
                meet = meet && defined && loA <= hiB && loB <= hiA;
            }
            if (meet) {
                pairs.emplace_back(a, b);
            }
        }
    }
    return pairs;
}

// Short segments strewn over wide ground, a few rows of them in clusters, so
// that the index parts the ground into many cells and boxes cross their
// borders; then boxes that only touch, one over all the ground, one reaching
// to infinity, far-out ones and undefined ones.
TEST(EdgeBoxPairs, StrewnWideFarAndUndefinedBoxesMeetAsEveryPairWalkSays)
{
    std::mt19937 random(23);
    std::uniform_real_distribution<double> ground(0.0, 240.0);
    std::uniform_real_distribution<double> step(-6.0, 6.0);
    std::vector<Segment3> segments;
    for (int k = 0; k < 600; ++k) {
        const Vec3 a{ground(random), k % 3 == 0 ? 40.0 + step(random) : ground(random), step(random)};
        segments.push_back({a, {step(random), step(random), step(random) / 4.0}});
    }
    const double margin = 0.5;
    {
        SCOPED_TRACE("strewn alone");
        const std::vector<std::pair<size_t, size_t>> expected = everyMeetingPair(segments, margin);
        ASSERT_GT(expected.size(), 80u);
        EXPECT_EQ(roof_edges::nearEdgePairs(segments.size(), [&](size_t k) { return segments[k]; }, margin), expected);
    }
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Over all the ground (many cells wide) and to infinity.
    segments.push_back({{-100.0, -100.0, -1.0}, {500.0, 500.0, 2.0}});
    segments.push_back({{150.0, 150.0, 0.0}, {inf, 0.0, 0.0}});
    {
        SCOPED_TRACE("boxes over the ground");
        const std::vector<std::pair<size_t, size_t>> expected = everyMeetingPair(segments, margin);
        EXPECT_EQ(roof_edges::nearEdgePairs(segments.size(), [&](size_t k) { return segments[k]; }, margin), expected);
    }
    // Touching exactly: the second box starts where the first ends. Far out
    // (touching each other); undefined.
    segments.push_back({{2000.0, 2000.0, 0.0}, {4.0, 4.0, 0.0}});
    segments.push_back({{2005.0, 2005.0, 0.0}, {4.0, 4.0, 0.0}});
    segments.push_back({{0x1p66, 0x1p66, 0.0}, {0x1p60, 0.0, 0.0}});
    segments.push_back({{0x1p66 + 0x1p60, 0x1p66, 0.0}, {0.0, 1.0, 0.0}});
    segments.push_back({{nan, 5.0, 0.0}, {1.0, 1.0, 0.0}});
    segments.push_back({{5.0, 5.0, 0.0}, {nan, 1.0, 0.0}});
    const std::vector<std::pair<size_t, size_t>> expected = everyMeetingPair(segments, margin);
    const size_t n = segments.size();
    const auto has = [&](size_t a, size_t b) {
        return std::find(expected.begin(), expected.end(), std::make_pair(a, b)) != expected.end();
    };
    ASSERT_TRUE(has(n - 6, n - 5)) << "boxes that touch meet";
    ASSERT_TRUE(has(n - 4, n - 3)) << "far-out boxes that touch meet";
    ASSERT_TRUE(has(n - 8, n - 7)) << "the box over all the ground meets the one to infinity";
    EXPECT_EQ(roof_edges::nearEdgePairs(segments.size(), [&](size_t k) { return segments[k]; }, margin), expected);
    // Ground only a few boxes wide: the far-out ones left out.
    segments.resize(n - 4);
    EXPECT_EQ(roof_edges::nearEdgePairs(segments.size(), [&](size_t k) { return segments[k]; }, margin),
              everyMeetingPair(segments, margin));
    // Nothing at all, and one box alone.
    EXPECT_TRUE(roof_edges::nearEdgePairs(0, [&](size_t k) { return segments[k]; }, margin).empty());
    EXPECT_TRUE(roof_edges::nearEdgePairs(1, [&](size_t k) { return segments[k]; }, margin).empty());
}

TEST(EdgeBoxPairs, TheIndexFindsEveryPairOfMeetingBoxesInOrder)
{
    for (const double margin : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(testing::Message() << "margin " << margin);
        const std::vector<Segment3> segments = latticeSegments(7, 300);
        std::vector<std::pair<size_t, size_t>> expected;
        for (size_t a = 0; a < segments.size(); ++a) {
            for (size_t b = a + 1; b < segments.size(); ++b) {
                bool meet = true;
                for (size_t c = 0; c < 3; ++c) {
                    const Vec3 ea = segments[a].end();
                    const Vec3 eb = segments[b].end();
                    const double loA = std::min(segments[a].start[c], ea[c]) - margin;
                    const double hiA = std::max(segments[a].start[c], ea[c]) + margin;
                    const double loB = std::min(segments[b].start[c], eb[c]) - margin;
                    const double hiB = std::max(segments[b].start[c], eb[c]) + margin;
                    meet = meet && !(hiA < loB || hiB < loA);
                }
                if (meet) {
                    expected.emplace_back(a, b);
                }
            }
        }
        ASSERT_FALSE(expected.empty());
        ASSERT_LT(expected.size(), segments.size() * (segments.size() - 1) / 2) << "some boxes must miss";
        // In order too: the analysis links edges in the order the pairs come.
        EXPECT_EQ(roof_edges::nearEdgePairs(segments.size(), [&](size_t k) { return segments[k]; }, margin), expected);
    }
}

TEST(EdgeBoxPairs, EndMeetingsAreThoseOfEveryPairOfEnds)
{
    const double within = 0.5;
    std::vector<Segment3> segments = latticeSegments(11, 400);
    // An end exactly at the distance meets; one a hair beyond does not.
    segments.push_back({{100.0, 0.0, 0.0}, {5.0, 0.0, 0.0}});
    segments.push_back({{105.0 + within, 0.0, 0.0}, {0.0, 5.0, 0.0}});
    segments.push_back({{105.5 + within * 1.000001, 5.0, 0.0}, {0.0, 5.0, 0.0}});
    // A zero-length edge, ends far out and an unusable end meet nothing
    // wrongly, and cost no wrong answers to the others.
    segments.push_back({{4.0, 4.0, 4.0}, {0.0, 0.0, 0.0}});
    segments.push_back({{0x1p66, -0x1p66, 0x1p60}, {0.0, 0x1p65, 0.0}});
    segments.push_back({{0x1p66, -0x1p65, 0x1p60}, {-0x1p64, 0.0, 0.0}});
    segments.push_back({{std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0}, {1.0, 1.0, 1.0}});
    std::vector<std::tuple<size_t, size_t, int>> expected;
    for (size_t m = 0; m < segments.size(); ++m) {
        for (size_t n = m + 1; n < segments.size(); ++n) {
            if (distanceBetween(segments[m].start, segments[n].end()) <= within) {
                expected.emplace_back(m, n, 0);
            }
            if (distanceBetween(segments[m].end(), segments[n].start) <= within) {
                expected.emplace_back(m, n, 1);
            }
        }
    }
    ASSERT_GT(expected.size(), 20u) << "the lattice must give meetings";
    std::vector<std::tuple<size_t, size_t, int>> found;
    for (const roof_edges::EdgeMeeting& meeting : roof_edges::meetingEnds(segments, within)) {
        found.emplace_back(meeting.m, meeting.n, meeting.k);
    }
    EXPECT_EQ(found, expected);
    const size_t last = segments.size();
    EXPECT_NE(std::find(found.begin(), found.end(), std::make_tuple(last - 7, last - 6, 1)), found.end())
        << "an end exactly at the distance meets";
    EXPECT_EQ(std::find(found.begin(), found.end(), std::make_tuple(last - 6, last - 5, 1)), found.end())
        << "an end a hair beyond the distance does not";
    EXPECT_NE(std::find(found.begin(), found.end(), std::make_tuple(last - 3, last - 2, 1)), found.end())
        << "far ends on each other meet";
}

} // namespace
