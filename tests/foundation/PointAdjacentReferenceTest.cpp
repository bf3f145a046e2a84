// The point adjacency engine against the plain reference of its sweep: it
// must hand over exactly the reference's pairs, in its order, with the same
// windows, and leave the records in its order, on random input full of ties,
// points exactly the tolerance apart, duplicates and runs longer than a
// window.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdjacencyReference.h"
#include "foundation/Location3.h"
#include "foundation/PointAdjacentEngine.h"

namespace {

using adjacency_reference::Handed;
using adjacency_reference::Reference;

// Records its pairs by record id (the input position), and, when asked, the
// positions offered for prefetching.
class Recorder : public PointAdjacentEngine {
public:
    Recorder(bool across, double withTolerance, bool watchPrefetch = false) : PointAdjacentEngine(across)
    {
        tolerance = withTolerance;
        prefetchesRecords = watchPrefetch;
    }

    void prefetchRecord(int32_t position) const override { offered.push_back(position); }

    void handlePair(int32_t i, int32_t j, const int32_t* window) override
    {
        Handed handed{records[static_cast<std::size_t>(i)].id, records[static_cast<std::size_t>(j)].id, {}};
        for (const int32_t* w = window; *w >= 0; ++w) {
            handed.window.push_back(*w);
        }
        handedOver.push_back(std::move(handed));
    }

    std::vector<Handed> handedOver;
    mutable std::vector<int32_t> offered;
};

double unitRandomInPointAdjacentReference(std::mt19937_64& generator)
{
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

struct ReferenceCase {
    std::string name;
    uint64_t seed;
    int32_t count;
    bool across;
    // The lattice side, and the share of points in the one long run.
    int32_t side = 12;
    double runShare = 0.1;
};

void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

// Points on an integer lattice below the high corner (tolerance 1): many
// exactly one unit apart (apart), many with equal keys (3-4-5 distances from
// the corner), repeated points in runs longer than a window, a few points a
// little less than the tolerance off a lattice point, and, now and then, a
// NaN coordinate.
std::vector<AdjacentPointRecord> makeRecords(const ReferenceCase& c)
{
    std::mt19937_64 generator(c.seed);
    std::vector<AdjacentPointRecord> records;
    std::vector<Location3> placed;
    for (int32_t i = 0; i < c.count; ++i) {
        Location3 p;
        const double kind = unitRandomInPointAdjacentReference(generator);
        if (kind < 0.45 || placed.empty()) {
            const auto side = static_cast<uint64_t>(c.side);
            p = Location3(static_cast<double>(generator() % side), static_cast<double>(generator() % side), 0.0);
        } else if (kind < 0.7) {
            p = placed[static_cast<std::size_t>(generator() % placed.size())];
        } else if (kind < 0.7 + c.runShare) {
            // A run of one point, longer than a window now and then.
            p = Location3(5.0, 7.0, 0.0);
        } else if (kind < 0.97) {
            const Location3& near = placed[static_cast<std::size_t>(generator() % placed.size())];
            p = Location3(near.x + (unitRandomInPointAdjacentReference(generator) - 0.5) * 1.9, near.y + (unitRandomInPointAdjacentReference(generator) - 0.5) * 0.4,
                          (generator() % 3 == 0) ? 0.5 : 0.0);
        } else {
            p = Location3(std::nan(""), 1.0, 0.0);
        }
        // The high corner at (side, side, 1): distances from it to lattice
        // points tie often.
        if (i == 0) {
            p = Location3(static_cast<double>(c.side), static_cast<double>(c.side), 1.0);
        }
        placed.push_back(p);
        std::optional<Location3> direction;
        if (c.across && generator() % 4 != 0) {
            const int32_t axis = static_cast<int32_t>(generator() % 3);
            direction = axis == 0 ? Location3(1, 0, 0) : axis == 1 ? Location3(0, 2, 0) : Location3(3, 4, 0);
        }
        AdjacentPointRecord record;
        record.set(p, i, 0, direction, i);
        records.push_back(record);
    }
    return records;
}

class AdjacentReference : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(AdjacentReference, SamePairsInTheSameOrderWithTheSameWindows)
{
    const ReferenceCase& c = GetParam();
    const std::vector<AdjacentPointRecord> records = makeRecords(c);
    // Offering records for prefetching changes nothing.
    Recorder engine(c.across, 1.0, c.count % 2 == 0);
    engine.getRecords().assign(records.begin(), records.end());
    EXPECT_TRUE(engine.run());
    const Reference reference = adjacency_reference::referenceSweep(
        records, c.across, 1.0, [&](int32_t p, int32_t q) {
            return adjacency_reference::plainApart(records[static_cast<std::size_t>(p)],
                                                   records[static_cast<std::size_t>(q)], c.across, 1.0);
        });
    const std::vector<Handed>& expected = reference.pairs;
    // The fixture exercises what it is meant to: full windows and pairs
    // reaching past their window.
    const bool fullWindow = std::any_of(expected.begin(), expected.end(), [](const Handed& h) {
        return h.window.size() == static_cast<std::size_t>(PointAdjacentEngine::kMaxWindow);
    });
    const bool pastWindow = std::any_of(expected.begin(), expected.end(), [](const Handed& h) {
        return h.window.size() >= 2 && h.window[1] > h.window[0] + 1;
    });
    EXPECT_TRUE(fullWindow);
    EXPECT_TRUE(pastWindow);
    ASSERT_EQ(engine.handedOver.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        ASSERT_EQ(engine.handedOver[k], expected[k]) << "pair " << k;
    }
    // The records end in the reference's order.
    std::vector<int32_t> ids;
    for (const AdjacentPointRecord& r : engine.getRecords()) {
        ids.push_back(r.id);
    }
    EXPECT_EQ(ids, reference.order);
    // Each position is offered once, in order, from the first on, and none
    // past the records.
    for (std::size_t k = 0; k < engine.offered.size(); ++k) {
        ASSERT_EQ(engine.offered[k], static_cast<int32_t>(k));
    }
    if (c.count % 2 == 0) {
        EXPECT_GE(engine.offered.size(), static_cast<std::size_t>(c.count) / 2);
        EXPECT_LE(engine.offered.size(), static_cast<std::size_t>(c.count));
    } else {
        EXPECT_TRUE(engine.offered.empty());
    }
}

// The search over plain points, recording its pairs by point number after
// the plain distance test that run() makes on records.
class PlainRecorder : public PointAdjacentEngine {
public:
    PlainRecorder(std::vector<Location2> atPoints, double withTolerance)
        : PointAdjacentEngine(false), points(std::move(atPoints))
    {
        tolerance = withTolerance;
        prefetchesRecords = true;
    }

    void run() { runOnPlainPoints(points); }
    void handlePair(int32_t, int32_t, const int32_t*) override {}
    void handlePlainPair(int32_t first, int32_t second) override
    {
        const Location3 a(points[static_cast<std::size_t>(first)].x, points[static_cast<std::size_t>(first)].y, 0.0);
        const Location3 b(points[static_cast<std::size_t>(second)].x, points[static_cast<std::size_t>(second)].y, 0.0);
        if (b.difference(a).magnitude() < tolerance) {
            pairs.emplace_back(first, second);
        }
    }
    void prefetchPlainPoint(int32_t point) const override { offered.push_back(point); }

    std::vector<Location2> points;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    mutable std::vector<int32_t> offered;
};

TEST(AdjacentReferencePlainPoints, SamePairsInTheSameOrderAsTheRecordsOfThePoints)
{
    // The lattice input of the reference cases flattened to z = 0.
    const ReferenceCase cases[] = {{"Small", 1, 800, false},
                                   {"Other", 3, 1200, false},
                                   {"BeyondTheCaches", 6, 60001, false, 3000, 0.002}};
    for (const ReferenceCase& c : cases) {
        {
            SCOPED_TRACE(c.name);
            std::vector<AdjacentPointRecord> records = makeRecords(c);
            std::vector<Location2> points;
            for (std::size_t k = 0; k < records.size(); ++k) {
                const Location3 p = records[k].point;
                points.emplace_back(p.x, p.y);
                records[k].set(Location3(p.x, p.y, 0.0), static_cast<int32_t>(k), 0, std::nullopt,
                               static_cast<int32_t>(k));
            }
            Recorder byRecords(false, 1.0);
            byRecords.getRecords().assign(records.begin(), records.end());
            ASSERT_TRUE(byRecords.run());
            PlainRecorder byPoints(points, 1.0);
            byPoints.run();
            EXPECT_TRUE(byPoints.getRecords().empty());
            for (const auto& [fromPoints, fromRecords] :
                 {std::pair{byPoints.getMaxCorner(), byRecords.getMaxCorner()},
                  std::pair{byPoints.getMinCorner(), byRecords.getMinCorner()}}) {
                EXPECT_EQ(fromPoints.x, fromRecords.x);
                EXPECT_EQ(fromPoints.y, fromRecords.y);
            }
            EXPECT_GT(byRecords.handedOver.size(), 100u);
            ASSERT_EQ(byPoints.pairs.size(), byRecords.handedOver.size());
            for (std::size_t k = 0; k < byPoints.pairs.size(); ++k) {
                ASSERT_EQ(byPoints.pairs[k].first, byRecords.handedOver[k].first) << "pair " << k;
                ASSERT_EQ(byPoints.pairs[k].second, byRecords.handedOver[k].second) << "pair " << k;
            }
            // Every point is offered for prefetching at most once.
            std::vector<int32_t> offered = byPoints.offered;
            std::sort(offered.begin(), offered.end());
            EXPECT_TRUE(std::adjacent_find(offered.begin(), offered.end()) == offered.end());
            EXPECT_GE(offered.size(), points.size() / 2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PointAdjacency, AdjacentReference,
                         ::testing::Values(ReferenceCase{"PlainSmall", 1, 800, false},
                                           ReferenceCase{"PlainLarge", 2, 1500, false},
                                           ReferenceCase{"PlainOther", 3, 1200, false},
                                           ReferenceCase{"AcrossSmall", 4, 800, true},
                                           ReferenceCase{"AcrossLarge", 5, 1500, true},
                                           // Records beyond the caches, which are ordered by another way.
                                           ReferenceCase{"PlainBeyondTheCaches", 6, 60001, false, 3000, 0.002},
                                           ReferenceCase{"AcrossBeyondTheCaches", 7, 60000, true, 3000, 0.002}),
                         [](const ::testing::TestParamInfo<ReferenceCase>& info) { return info.param.name; });

} // namespace
