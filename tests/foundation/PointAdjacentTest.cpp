// The point adjacency engine: which pairs it finds (touching ends, tolerance
// edges, pairs across window boundaries, long runs of equal keys, the
// across-direction mode), the records it keeps, restarts and compaction, and
// results that do not depend on the number of threads.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <omp.h>

#include "foundation/Location3.h"
#include "foundation/PointAdjacentEngine.h"

namespace {

using IdPair = std::pair<int32_t, int32_t>;

// Collects the pairs the engine hands over, as the ids of the two records in
// the order they were handled, with the window each came with.
class PairCollector : public PointAdjacentEngine {
public:
    PairCollector(bool across, double withTolerance) : PointAdjacentEngine(across) { tolerance = withTolerance; }

    void add(const Location3& p, std::optional<Location3> direction = std::nullopt)
    {
        AdjacentPointRecord record;
        const auto id = static_cast<int32_t>(records.size());
        record.set(p, id, 0, direction, id);
        records.push_back(record);
    }
    void add(const std::vector<Location3>& points)
    {
        for (const Location3& p : points) {
            add(p);
        }
    }

    void handlePair(int32_t i, int32_t j, const int32_t* window) override
    {
        pairs.emplace_back(records[static_cast<std::size_t>(i)].id, records[static_cast<std::size_t>(j)].id);
        positions.emplace_back(i, j);
        std::vector<int32_t> copy;
        for (const int32_t* w = window; *w >= 0; ++w) {
            copy.push_back(*w);
        }
        windows.push_back(copy);
        if (onPair) {
            onPair(*this, i, j);
        }
    }

    // Pairs as (smaller id, larger id), sorted, for comparison as sets.
    std::vector<IdPair> pairSet() const
    {
        std::vector<IdPair> result;
        for (const IdPair& p : pairs) {
            result.emplace_back(std::min(p.first, p.second), std::max(p.first, p.second));
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    std::vector<IdPair> pairs;
    std::vector<IdPair> positions;
    std::vector<std::vector<int32_t>> windows;
    std::function<void(PairCollector&, int32_t, int32_t)> onPair;
};

// Every pair of points nearer than the tolerance, by brute force.
std::vector<IdPair> allPairsWithin(const std::vector<Location3>& points, double tolerance)
{
    std::vector<IdPair> result;
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            if (points[j].difference(points[i]).magnitude() < tolerance) {
                result.emplace_back(static_cast<int32_t>(i), static_cast<int32_t>(j));
            }
        }
    }
    return result;
}

// Uniform doubles in [0, 1) from the raw generator, the same on every library.
double unitRandomInPointAdjacent(std::mt19937_64& generator)
{
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

bool containsDuplicates(std::vector<IdPair> sorted)
{
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// --- Records -----------------------------------------------------------------

TEST(AdjacentPointRecordTest, DefaultAndFilledRecords)
{
    const AdjacentPointRecord blank;
    EXPECT_EQ(blank.id, -1);
    EXPECT_EQ(blank.flags, 0);
    EXPECT_EQ(blank.vertex, -1);
    EXPECT_EQ(blank.index, -1);
    EXPECT_EQ(blank.key1, 0.0);
    EXPECT_EQ(blank.length, 0.0);

    AdjacentPointRecord record;
    record.flags = AdjacentPointRecord::kKeepFlag;
    record.key1 = 5.0;
    record.set(Location3(1.0, -7.5, 3.0), 12, 3, Location3(0.0, 3.0, 4.0), 99);
    EXPECT_EQ(record.flags, 0);
    EXPECT_EQ(record.key1, 0.0);
    EXPECT_EQ(record.key2, 0.0);
    EXPECT_EQ(record.maxAbs, 7.5);
    EXPECT_EQ(record.index, 12);
    EXPECT_EQ(record.vertex, 3);
    EXPECT_EQ(record.id, 99);
    EXPECT_DOUBLE_EQ(record.direction.y, 0.6);
    EXPECT_DOUBLE_EQ(record.direction.z, 0.8);
    EXPECT_DOUBLE_EQ(record.length, 5.0);

    record.set(Location3(2.0, 0.0, 0.0), 1, 0);
    EXPECT_EQ(record.direction.magnitude(), 0.0);
    EXPECT_EQ(record.length, 0.0);
    EXPECT_EQ(record.id, -1);
}

TEST(AdjacentPointRecordTest, FaceVerticesAndEdges)
{
    const std::vector<Location3> square = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const AdjacentFace face{square, 17, 3};

    struct Case {
        int32_t vertex;
        Location3 point;
        Location3 direction;
    };
    const Case cases[] = {
        {0, {0, 0, 0}, {1, 0, 0}},
        {2, {2, 2, 0}, {-1, 0, 0}},
        {3, {0, 2, 0}, {0, -1, 0}}, // the last vertex runs back to the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertex);
        AdjacentPointRecord record;
        ASSERT_TRUE(record.setFromFaceVertex(face, c.vertex));
        EXPECT_EQ(record.point.distanceTo(c.point), 0.0);
        EXPECT_EQ(record.direction.distanceTo(c.direction), 0.0);
        EXPECT_EQ(record.length, 2.0);
        EXPECT_EQ(record.vertex, c.vertex);
        EXPECT_EQ(record.index, 17);
        EXPECT_EQ(record.id, 3);
    }

    // The edge form re-reads the record's vertex and keeps its own numbers.
    AdjacentPointRecord record;
    record.set(Location3(), 5, 1, std::nullopt, 8);
    ASSERT_TRUE(record.setFromFaceEdge(face));
    EXPECT_EQ(record.point.distanceTo(Location3(2, 0, 0)), 0.0);
    EXPECT_EQ(record.direction.distanceTo(Location3(0, 1, 0)), 0.0);
    EXPECT_EQ(record.index, 5);
    EXPECT_EQ(record.id, 8);

    // Vertices the face does not have leave the record alone.
    for (int32_t bad : {-1, 4, 70000}) {
        AdjacentPointRecord untouched;
        untouched.set(Location3(9, 9, 9), 1, 0);
        EXPECT_FALSE(untouched.setFromFaceVertex(face, bad)) << bad;
        EXPECT_EQ(untouched.point.x, 9.0);
    }
    AdjacentPointRecord noVertex;
    EXPECT_FALSE(noVertex.setFromFaceEdge(face));
    EXPECT_FALSE(noVertex.setFromFaceVertex(AdjacentFace{}, 0));
}

// --- Which pairs are found -----------------------------------------------------

struct PairCase {
    std::string name;
    bool across;
    double tolerance;
    std::vector<Location3> points;
    std::vector<std::optional<Location3>> directions; // empty: none
    std::vector<IdPair> expected;                    // (smaller id, larger id), sorted
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class AdjacentPairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(AdjacentPairs, FindsExactlyTheAdjacentPairs)
{
    const PairCase& c = GetParam();
    PairCollector engine(c.across, c.tolerance);
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        engine.add(c.points[i], c.directions.empty() ? std::nullopt : c.directions[i]);
    }
    EXPECT_EQ(engine.run(), !c.points.empty());
    EXPECT_EQ(engine.pairSet(), c.expected);
}

const double kT = 0.0001;
const Location3 kAlongX(1.0, 0.0, 0.0);

INSTANTIATE_TEST_SUITE_P(
    PointAdjacency, AdjacentPairs,
    ::testing::Values(
        PairCase{"NoRecords", false, kT, {}, {}, {}},
        PairCase{"OneRecord", false, kT, {{1, 2, 0}}, {}, {}},
        PairCase{"TouchingEnds", false, kT, {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 5, 0}}, {}, {{1, 2}}},
        PairCase{"WithinTolerance", false, kT, {{3, 4, 0}, {3.00007, 4, 0}}, {}, {{0, 1}}},
        PairCase{"JustOutsideTolerance", false, kT, {{3, 4, 0}, {3.00011, 4, 0}}, {}, {}},
        PairCase{"ExactlyToleranceApartIsApart", false, 0.5, {{1, 1, 0}, {1.5, 1, 0}}, {}, {}},
        PairCase{"DiagonalWithinTolerance", false, kT, {{5, 5, 0}, {5.00005, 5.00005, 0}}, {}, {{0, 1}}},
        PairCase{"EqualKeysFarApart", false, kT, {{0, 10, 0}, {10, 0, 0}, {10, 10, 0}}, {}, {}},
        PairCase{"InZ", false, kT, {{1, 1, 0}, {1, 1, 0.00005}, {1, 1, 1}}, {}, {{0, 1}}},
        // The first two points form a window that the third one does not
        // reach, but the third is within the tolerance of the second.
        PairCase{"AcrossWindowBoundary", false, 1.0, {{1.2, 0, 0}, {0.6, 0, 0}, {0, 0, 0}}, {}, {{0, 1}, {1, 2}}},
        PairCase{"ChainAcrossWindows", false, 1.0,
                 {{0, 0, 0}, {0.7, 0, 0}, {1.4, 0, 0}, {2.1, 0, 0}, {2.8, 0, 0}}, {},
                 {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        PairCase{"AcrossOnTheLine", true, 0.001, {{0, 0, 0}, {100, 0.00001, 0}}, {kAlongX, kAlongX.negated()},
                 {{0, 1}}},
        PairCase{"AcrossOffTheLine", true, 0.001, {{0, 0, 0}, {100, 0.002, 0}}, {kAlongX, kAlongX.negated()}, {}},
        PairCase{"AcrossWithoutDirections", true, 0.001, {{0, 0, 0}, {0.0005, 0, 0}, {0.5, 0, 0}},
                 {std::nullopt, std::nullopt, std::nullopt}, {{0, 1}}}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return info.param.name; });

TEST(PointAdjacentEngineTest, ZeroAndOneRecords)
{
    PairCollector none(false, kT);
    EXPECT_FALSE(none.run());
    PairCollector one(false, kT);
    one.add(Location3(1, 1, 0));
    EXPECT_TRUE(one.run());
    EXPECT_TRUE(one.pairs.empty());
}

TEST(PointAdjacentEngineTest, CornersCentreAndKeys)
{
    PairCollector engine(false, kT);
    engine.add({{1, 5, -2}, {4, -1, 0}, {2, 2, 6}});
    engine.run();
    EXPECT_EQ(engine.getMaxCorner().distanceTo(Location3(4, 5, 6)), 0.0);
    EXPECT_EQ(engine.getMinCorner().distanceTo(Location3(1, -1, -2)), 0.0);
    EXPECT_EQ(engine.getCentre().distanceTo(Location3(2.5, 2, 2)), 0.0);
    double previous = -1.0;
    for (const AdjacentPointRecord& r : engine.getRecords()) {
        EXPECT_DOUBLE_EQ(r.key1, r.point.distanceTo(engine.getMaxCorner()));
        EXPECT_DOUBLE_EQ(r.key2, r.point.distanceTo(engine.getMinCorner()));
        EXPECT_GE(r.key1, previous);
        previous = r.key1;
    }
}

// Equal keys keep the order in which the records were given, so the pairs of
// coincident points come in the order of their ids.
TEST(PointAdjacentEngineTest, EqualKeysKeepInputOrder)
{
    PairCollector engine(false, kT);
    engine.add(std::vector<Location3>(5, Location3(3, 3, 0)));
    engine.run();
    for (std::size_t i = 0; i < engine.getRecords().size(); ++i) {
        EXPECT_EQ(engine.getRecords()[i].id, static_cast<int32_t>(i));
    }
    const std::vector<IdPair> expected = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2},
                                          {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
    EXPECT_EQ(engine.pairs, expected);
    // One window held them all.
    EXPECT_EQ(engine.windows.front(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

// Keys that overflow to infinity sort after every finite key, in the order
// the records were given; the finite ones by their values.
TEST(PointAdjacentEngineTest, InfiniteKeysComeLastInInputOrder)
{
    for (const int32_t count : {10, 100, 1000}) {
        SCOPED_TRACE(count);
        // The high corner is the far point (1e160, 1e160), whose key is 0;
        // a point 1e150 below it has the key 1e150; the square of the
        // distance of every point near the origin from the corner is more
        // than a double holds.
        std::vector<Location3> points;
        for (int32_t k = 0; k < count; ++k) {
            points.emplace_back(static_cast<double>((k * 7) % 13), static_cast<double>((k * 5) % 11), 0.0);
        }
        const std::size_t corner = static_cast<std::size_t>(count) / 2;
        const std::size_t side = static_cast<std::size_t>(count) / 3;
        points[corner] = Location3(1e160, 1e160, 0.0);
        points[side] = Location3(1e160, 1e160 - 1e150, 0.0);
        PairCollector engine(false, kT);
        engine.add(points);
        engine.run();
        std::vector<int32_t> expected{static_cast<int32_t>(corner), static_cast<int32_t>(side)};
        for (int32_t k = 0; k < count; ++k) {
            if (k != static_cast<int32_t>(corner) && k != static_cast<int32_t>(side)) {
                expected.push_back(k);
            }
        }
        std::vector<int32_t> ids;
        for (const AdjacentPointRecord& record : engine.getRecords()) {
            ids.push_back(record.id);
        }
        EXPECT_EQ(ids, expected);
        EXPECT_TRUE(std::isinf(engine.getRecords().back().key1));
    }
}

// More coincident points than one window holds: every pair is still found,
// once each; the pairs inside the first window come first, with that window.
TEST(PointAdjacentEngineTest, MoreThanAWindowOfEqualKeys)
{
    for (int32_t count : {65, 130, 200}) {
        SCOPED_TRACE(count);
        PairCollector engine(false, kT);
        const std::vector<Location3> points(static_cast<std::size_t>(count), Location3(7, -2, 1));
        engine.add(points);
        engine.run();
        const std::vector<IdPair> found = engine.pairSet();
        EXPECT_FALSE(containsDuplicates(found));
        EXPECT_EQ(found, allPairsWithin(points, kT));
        EXPECT_EQ(engine.pairs.front(), IdPair(0, 1));
        EXPECT_EQ(engine.windows.front().size(), static_cast<std::size_t>(PointAdjacentEngine::kMaxWindow));
        // The first pair past the first window is the first record with the
        // records beyond the window.
        const std::size_t inWindow = 64 * 63 / 2;
        ASSERT_GT(engine.pairs.size(), inWindow);
        EXPECT_EQ(engine.pairs[inWindow], IdPair(0, 64));
        EXPECT_EQ(engine.windows[inWindow].front(), 0);
        EXPECT_EQ(engine.windows[inWindow][1], 64);
        EXPECT_EQ(engine.windows[inWindow].size(), static_cast<std::size_t>(count - 64 + 1));
    }
}

// Clouds compared with the brute-force answer.
struct CloudCase {
    std::string name;
    int32_t count;
    uint64_t seed;
    double extent;
    double tolerance;
    bool arc; // points along an arc around the high corner: nearly equal keys
};

void PrintTo(const CloudCase& c, std::ostream* os) { *os << c.name; }

class AdjacentClouds : public ::testing::TestWithParam<CloudCase> {};

std::vector<Location3> makeCloud(const CloudCase& c)
{
    std::mt19937_64 generator(c.seed);
    std::vector<Location3> points;
    for (int32_t i = 0; i < c.count; ++i) {
        if (c.arc) {
            // A quarter circle whose bounding box has its high corner at the
            // centre, so that every key1 is nearly the radius.
            const double angle = 1.5707963267948966 * unitRandomInPointAdjacent(generator);
            points.emplace_back(-c.extent * std::cos(angle), -c.extent * std::sin(angle), 0.0);
        } else if (i > 0 && unitRandomInPointAdjacent(generator) < 0.5) {
            // An end that touches an earlier one, a little off.
            const Location3& near = points[static_cast<std::size_t>(generator() % points.size())];
            points.emplace_back(near.x + (unitRandomInPointAdjacent(generator) - 0.5) * c.tolerance,
                                near.y + (unitRandomInPointAdjacent(generator) - 0.5) * c.tolerance, near.z);
        } else {
            points.emplace_back(unitRandomInPointAdjacent(generator) * c.extent, unitRandomInPointAdjacent(generator) * c.extent, 0.0);
        }
    }
    return points;
}

TEST_P(AdjacentClouds, MatchesBruteForce)
{
    const CloudCase& c = GetParam();
    const std::vector<Location3> points = makeCloud(c);
    PairCollector engine(false, c.tolerance);
    engine.add(points);
    engine.run();
    const std::vector<IdPair> found = engine.pairSet();
    EXPECT_FALSE(containsDuplicates(found));
    const std::vector<IdPair> expected = allPairsWithin(points, c.tolerance);
    EXPECT_EQ(found, expected);
    EXPECT_FALSE(expected.empty());
}

INSTANTIATE_TEST_SUITE_P(PointAdjacency, AdjacentClouds,
                         ::testing::Values(CloudCase{"SparseEnds", 1500, 1, 1000.0, 0.0001, false},
                                           CloudCase{"DenseEnds", 1500, 2, 1.0, 0.02, false},
                                           CloudCase{"CrowdedKeys", 1500, 3, 0.5, 0.05, false},
                                           CloudCase{"ArcOfEqualKeys", 600, 4, 10.0, 0.05, true}),
                         [](const ::testing::TestParamInfo<CloudCase>& info) { return info.param.name; });

// --- Restarts and compaction ---------------------------------------------------

TEST(PointAdjacentEngineTest, RestartEndsTheSweepAndSweepsFromThere)
{
    PairCollector engine(false, kT);
    engine.add(std::vector<Location3>(4, Location3(1, 1, 0)));
    bool restarted = false;
    engine.onPair = [&restarted](PairCollector& e, int32_t, int32_t) {
        if (!restarted) {
            restarted = true;
            e.setRestartIndex(2);
        }
    };
    EXPECT_TRUE(engine.run());
    // (0, 1) asked for the restart; the new sweep only sees records 2 and 3.
    EXPECT_EQ(engine.positions, (std::vector<IdPair>{{0, 1}, {2, 3}}));
    EXPECT_EQ(engine.getRestartIndex(), -1);
}

TEST(PointAdjacentEngineTest, CompactKeptRecords)
{
    struct Case {
        std::vector<int32_t> kept; // positions marked for keeping
        bool result;
        std::vector<int32_t> ids;  // ids left, in order
        int32_t restart;
    };
    const Case cases[] = {
        {{6, 8}, true, {0, 1, 2, 3, 6, 8}, 4},
        {{2, 5, 9}, true, {0, 1, 2, 5, 9}, 2},
        {{0}, true, {0}, 0},
        {{4}, true, {0, 1, 2, 3, 4}, 4},
        {{}, false, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.size());
        PairCollector engine(false, kT);
        for (int32_t i = 0; i < 10; ++i) {
            engine.add(Location3(i * 10.0, 0, 0));
        }
        for (int32_t k : c.kept) {
            engine.getRecords()[static_cast<std::size_t>(k)].setKept(true);
        }
        EXPECT_EQ(engine.compactKept(), c.result);
        std::vector<int32_t> ids;
        for (const AdjacentPointRecord& r : engine.getRecords()) {
            ids.push_back(r.id);
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(engine.getRestartIndex(), c.restart);
        EXPECT_EQ(engine.isPrepared(), c.result);
    }
}

// After compaction the keys and order stay, and the next run continues from the
// position the compaction left.
TEST(PointAdjacentEngineTest, RunAfterCompaction)
{
    PairCollector engine(false, kT);
    engine.add(std::vector<Location3>(8, Location3(2, 2, 0)));
    engine.onPair = [](PairCollector& e, int32_t i, int32_t j) {
        e.getRecords()[static_cast<std::size_t>(i)].setKept(i >= 5);
        e.getRecords()[static_cast<std::size_t>(j)].setKept(j >= 5);
    };
    engine.run();
    ASSERT_TRUE(engine.compactKept());
    ASSERT_EQ(engine.getRecords().size(), 7u); // four ahead, then 5, 6, 7
    engine.pairs.clear();
    engine.onPair = nullptr;
    EXPECT_TRUE(engine.run());
    EXPECT_EQ(engine.pairs, (std::vector<IdPair>{{5, 6}, {5, 7}, {6, 7}}));
}

// --- Robustness and threads ----------------------------------------------------

TEST(PointAdjacentEngineTest, NaNPointsAreNeverAdjacent)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PairCollector engine(false, kT);
    engine.add({{1, 1, 0}, {nan, 0, 0}, {1, 1, 0}, {0, nan, 0}, {5, 5, 0}, {5, 5, 0}});
    EXPECT_TRUE(engine.run());
    EXPECT_EQ(engine.pairSet(), (std::vector<IdPair>{{0, 2}, {4, 5}}));
}

TEST(PointAdjacentEngineTest, SameResultWithOneAndManyThreads)
{
    const CloudCase cloud{"Threads", 60000, 11, 50.0, 0.001, false};
    const std::vector<Location3> points = makeCloud(cloud);
    const int previousThreads = omp_get_max_threads();

    auto runWith = [&](int threads) {
        omp_set_num_threads(threads);
        EXPECT_EQ(omp_get_max_threads(), threads);
        PairCollector engine(false, cloud.tolerance);
        engine.add(points);
        engine.run();
        std::vector<double> keys;
        for (const AdjacentPointRecord& r : engine.getRecords()) {
            keys.push_back(r.key1);
            keys.push_back(r.key2);
            keys.push_back(r.id);
        }
        return std::make_pair(engine.pairs, keys);
    };
    const auto single = runWith(1);
    const auto many = runWith(8);
    omp_set_num_threads(previousThreads);

    EXPECT_FALSE(single.first.empty());
    EXPECT_EQ(single.first, many.first);
    EXPECT_EQ(single.second, many.second);
}

// Long rows of segments on a few lines (more to a line than a window
// holds), two of the lines sharing their first key, run with and without the
// ordering along lines: the pairs whose segments meet are the same. With
// stragglers, short upright segments whose first keys fall just beside the
// first row's (as the edges of walls standing across a row do), the row is
// still ordered along its line.
TEST(PointAdjacentEngineTest, OrderingAlongLinesKeepsThePairsWhoseSegmentsMeet)
{
    class AlongCollector : public PairCollector {
    public:
        explicit AlongCollector(bool along) : PairCollector(true, 0.0125) { ordersAlongLines = along; }
    };
    struct Segment {
        Location3 start;
        Location3 offset;
    };
    // The pairs offered along the lines without stragglers, by line length.
    std::map<int, std::size_t> offeredAlong;
    // Lines longer than a sweep window, and lines that fit one.
    for (const auto [perLine, stragglers] : {std::pair{150, false}, {20, false}, {150, true}, {20, true}}) {
        SCOPED_TRACE(testing::Message() << perLine << (stragglers ? " with stragglers" : ""));
        std::mt19937_64 generator(5);
        std::vector<Segment> segments;
        // Rows along x at y = 0 and y = 20, a column along y at x = 20 (the
        // same distance from the low corner as the row at y = 20), pieces of
        // random lengths running either way, some overlapping.
        for (int line = 0; line < 3; ++line) {
            double at = 0.0;
            for (int k = 0; k < perLine; ++k) {
                const double length = 1.0 + 5.0 * unitRandomInPointAdjacent(generator);
                const double back = unitRandomInPointAdjacent(generator) < 0.3 ? 0.5 * length : 0.0;
                const double from = at - back;
                const bool reversed = (k % 2) == 1;
                Location3 a = line == 2 ? Location3(20, from, 0) : Location3(from, line * 20.0, 0);
                Location3 b = line == 2 ? Location3(20, from + length, 0) : Location3(from + length, line * 20.0, 0);
                if (reversed) {
                    std::swap(a, b);
                }
                segments.push_back({a, b.difference(a)});
                at = from + length;
            }
        }
        if (stragglers) {
            // The first row's first key is the high corner's y (all the
            // segments start at z = 0); an upright segment at (x, high y)
            // has the first key high x - x. Two of them, 0.008 below and
            // above the row's key, join the row's run of keys.
            Location3 high = segments.front().start;
            for (const Segment& segment : segments) {
                high.maxWith(segment.start);
            }
            for (const double off : {-0.008, 0.008}) {
                const Location3 at(high.x - high.y - off, high.y, 0.0);
                segments.push_back({at, Location3(0.0, 0.0, 3.0)});
            }
        }
        auto meet = [&segments](const IdPair& pair) {
            const Segment& a = segments[std::size_t(pair.first)];
            const Segment& b = segments[std::size_t(pair.second)];
            const Location3 unit = a.offset.normalized();
            const double b0 = unit.dot(b.start.difference(a.start));
            const double b1 = unit.dot((b.start + b.offset).difference(a.start));
            const double length = a.offset.magnitude();
            return std::fmax(b0, b1) >= -0.0125 && std::fmin(b0, b1) <= length + 0.0125;
        };
        std::vector<std::vector<IdPair>> found;
        std::vector<std::size_t> offered;
        for (const bool along : {false, true}) {
            AlongCollector engine(along);
            for (const Segment& segment : segments) {
                engine.add(segment.start, segment.offset);
            }
            ASSERT_TRUE(engine.run());
            std::vector<IdPair> meeting;
            for (const IdPair& pair : engine.pairSet()) {
                if (meet(pair)) {
                    meeting.push_back(pair);
                }
            }
            offered.push_back(engine.pairs.size());
            found.push_back(meeting);
        }
        EXPECT_FALSE(found[0].empty());
        EXPECT_EQ(found[1], found[0]);
        EXPECT_FALSE(containsDuplicates(found[1]));
        // Fewer than half the pairs reach the handler along the lines, and
        // the stragglers add a few of their own, not the row's pairs.
        EXPECT_LT(offered[1] * 2, offered[0]);
        if (stragglers) {
            EXPECT_LE(offered[1], offeredAlong[perLine] + 8);
        } else {
            offeredAlong[perLine] = offered[1];
        }
    }
}

} // namespace
