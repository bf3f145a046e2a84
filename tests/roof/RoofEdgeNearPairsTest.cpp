// The quick searches of the roof edge analysis against plain every-pair
// walks over the same segments: the pairs of edges whose widened boxes
// meet, and the edges whose ends meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "RoofTestPlanes.h"
#include "roof/Roof.h"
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
    // Few edges (so few buckets), their ends at a run of places, some of
    // them where a start's reach crosses the borders of several cells: each
    // meeting once.
    for (double at = 2.0; at <= 18.0; at += 0.25) {
        SCOPED_TRACE(at);
        const std::vector<Segment3> few{{{0.0, 0.0, 0.0}, {at, at, at}}, {{at + 0.1, at + 0.1, at + 0.1}, {1.0, 0.0, 0.0}},
                                        {{at - 0.1, at + 0.1, at - 0.1}, {0.0, 0.0, -5.0}}};
        std::vector<std::tuple<size_t, size_t, int>> meetings;
        for (const roof_edges::EdgeMeeting& meeting : roof_edges::meetingEnds(few, within)) {
            meetings.emplace_back(meeting.m, meeting.n, meeting.k);
        }
        EXPECT_EQ(meetings, (std::vector<std::tuple<size_t, size_t, int>>{{0, 1, 1}, {0, 2, 1}}));
    }
}

// Planes of many sizes strewn over the ground (a few over most of it, one
// far out, one whose corner is exactly a unit from another's edge): the
// planes near each edge are those whose plan boxes meet the edge's box
// grown by a unit, in the order given.
TEST(EdgePlaneBoxes, ThePlanesNearAnEdgeAreThoseOfEveryPlanesBox)
{
    std::mt19937 random(31);
    std::uniform_real_distribution<double> ground(0.0, 400.0);
    std::uniform_int_distribution<int> size(1, 6);
    std::vector<std::unique_ptr<Roof>> owned;
    const auto add = [&](std::vector<Location2> corners) {
        owned.emplace_back(roof_test::planeOver(corners, corners[0], corners[1], 30.0, 100.0));
    };
    for (int k = 0; k < 300; ++k) {
        const double x = ground(random);
        const double y = ground(random);
        const double w = 4.0 * size(random);
        const double h = 4.0 * size(random);
        if (k % 3 == 0) {
            add({{x, y}, {x + w / 2.0, y + h}, {x + w, y}});
        } else {
            add({{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}});
        }
    }
    add({{-50.0, -50.0}, {-50.0, 450.0}, {450.0, 450.0}, {450.0, -50.0}});
    add({{1e9, 1e9}, {1e9, 1e9 + 10.0}, {1e9 + 10.0, 1e9}});
    add({{1000.0, 1000.0}, {1000.0, 1010.0}, {1010.0, 1010.0}, {1010.0, 1000.0}});
    add({{1011.0, 1005.0}, {1011.0, 1020.0}, {1020.0, 1020.0}});
    add({{1011.0 + 1e-9, 1000.0}, {1020.0, 1005.0}, {1020.0, 995.0}});
    // The plan box of the edges from..to of the plane, grown.
    const auto boxOf = [](const Roof& plane, int32_t from, int32_t to, double grow, double lo[2], double hi[2]) {
        lo[0] = lo[1] = 1e300;
        hi[0] = hi[1] = -1e300;
        for (int32_t i = from; i < to; ++i) {
            for (int16_t end = 0; end < 2; ++end) {
                const Location2 p = plane.getLine(i).getEndPoint(end);
                lo[0] = std::min(lo[0], p.x - grow);
                lo[1] = std::min(lo[1], p.y - grow);
                hi[0] = std::max(hi[0], p.x + grow);
                hi[1] = std::max(hi[1], p.y + grow);
            }
        }
    };
    // Every edge's near planes against every plane's box; the count found.
    const auto check = [&](const std::vector<Roof*>& planes) {
        const roof_edges::PlaneBoxes boxes(planes);
        size_t count = 0;
        for (Roof* plane : planes) {
            for (int32_t e = 0; e < plane->numEdges(); ++e) {
                double lo[2];
                double hi[2];
                boxOf(*plane, e, e + 1, 1.0, lo, hi);
                std::vector<Roof*> expected;
                for (Roof* other : planes) {
                    double olo[2];
                    double ohi[2];
                    boxOf(*other, 0, other->numEdges(), 0.0, olo, ohi);
                    if (lo[0] <= ohi[0] && olo[0] <= hi[0] && lo[1] <= ohi[1] && olo[1] <= hi[1]) {
                        expected.push_back(other);
                    }
                }
                EXPECT_EQ(boxes.near(*plane, e), expected);
                count += expected.size();
            }
        }
        return count;
    };
    std::vector<Roof*> planes;
    for (const auto& plane : owned) {
        planes.push_back(plane.get());
    }
    const Roof* far = planes[planes.size() - 4];
    std::vector<Roof*> nearby = planes;
    nearby.erase(std::find(nearby.begin(), nearby.end(), far));
    {
        SCOPED_TRACE("without the far plane");
        EXPECT_GT(check(nearby), 3000u);
    }
    const size_t found = check(planes);
    const roof_edges::PlaneBoxes boxes(planes);
    EXPECT_GT(found, 3000u);
    // The corner a unit from the edge x = 1010 is near it; a hair further is not.
    const std::vector<Roof*> nearSide = boxes.near(*planes[planes.size() - 3], 2);
    EXPECT_NE(std::find(nearSide.begin(), nearSide.end(), planes[planes.size() - 2]), nearSide.end());
    EXPECT_EQ(std::find(nearSide.begin(), nearSide.end(), planes[planes.size() - 1]), nearSide.end());
}

} // namespace
