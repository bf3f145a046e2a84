// The polyline form of the boolean operations: two polylines merged by kind,
// a polyline minus a list, holes as loops, orientation of the results, and
// the guards for a missing or open input.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "cad/polyLineSplit.h"
#include "common/ReportWatch.h"

using testing_support::ReportWatch;

namespace {

// A closed polyline through the corners, in their order.
template <class Poly = polyLineS>
std::unique_ptr<Poly> closedPolygon(const std::vector<Location2>& corners)
{
    auto poly = std::make_unique<Poly>();
    for (std::size_t k = 0; k < corners.size(); ++k) {
        poly->appendEdge(new Line(pvector(corners[k], corners[(k + 1) % corners.size()])));
    }
    poly->setClosed(true);
    poly->recalculate();
    return poly;
}

// Corners of an axis-parallel rectangle, clockwise with y up (positive area).
std::vector<Location2> rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

struct Owned {
    ~Owned()
    {
        for (polyLine* poly : list) {
            delete poly;
        }
    }
    std::vector<polyLine*> list;
};

} // namespace

TEST(MergePolyLines, NullSecondLeavesTheResultsAlone)
{
    auto square = closedPolygon(rectangle(0, 0, 10, 10));
    Owned results;
    mergePolyLines(square.get(), nullptr, results.list, 0);
    EXPECT_TRUE(results.list.empty());
}

TEST(MergePolyLines, KindsGiveUnionIntersectionAndDifference)
{
    auto a = closedPolygon(rectangle(0, 0, 10, 10));
    auto b = closedPolygon(rectangle(5, 5, 15, 15));
    const double expected[] = {175.0, 25.0, 75.0};
    for (int16_t kind = 0; kind < 3; ++kind) {
        Owned results;
        mergePolyLines(a.get(), b.get(), results.list, kind);
        ASSERT_EQ(results.list.size(), 1u) << kind;
        polyLine& result = *results.list[0];
        EXPECT_TRUE(result.isClosed());
        EXPECT_NEAR(result.getSignedArea(), expected[kind], 1e-9) << kind;
        EXPECT_NE(dynamic_cast<polyLineS*>(&result), nullptr);
    }
}

TEST(MergePolyLines, ResultsAreAppendedInTheFirstPolylinesClass)
{
    auto a = closedPolygon<polyLineS2>(rectangle(0, 0, 10, 10));
    a->setElevation(42.0);
    auto b = closedPolygon(rectangle(2, 2, 4, 4));
    Owned results;
    results.list.push_back(new polyLine);
    mergePolyLines(a.get(), b.get(), results.list, 2);
    ASSERT_EQ(results.list.size(), 2u);
    auto* result = dynamic_cast<polyLineS2*>(results.list[1]);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getElevation(), 42.0);
    EXPECT_NEAR(result->getSignedArea(), 100.0, 1e-9);
    ASSERT_NE(result->getNextLoop(), nullptr);
    EXPECT_TRUE(result->getNextLoop()->isHole());
    EXPECT_NEAR(result->getNextLoop()->getSignedArea(), -4.0, 1e-9);
    EXPECT_EQ(result->getNextLoop()->getNextLoop(), nullptr);
}

TEST(MergePolyLines, AnOpenInputIsReportedAndTheOperationGoesOn)
{
    auto a = closedPolygon(rectangle(0, 0, 10, 10));
    auto b = closedPolygon(rectangle(5, 5, 15, 15));
    b->setClosed(false);
    ReportWatch watch(true);
    Owned results;
    // The open polyline bounds no area: reported by the merge and by the edge
    // list, which leaves it out; nothing lies inside both.
    EXPECT_TRUE(mergePolyLines(a.get(), b.get(), results.list, 1));
    EXPECT_EQ(watch.count("314007265"), 2);
    EXPECT_TRUE(results.list.empty());
    // The union is what the closed one covers.
    ASSERT_TRUE(mergePolyLines(a.get(), b.get(), results.list, 0));
    ASSERT_EQ(results.list.size(), 1u);
    EXPECT_NEAR(results.list[0]->getSignedArea(), 100.0, 1e-9);
}

TEST(MergePolyLines, HolesOfTheInputsCount)
{
    auto a = closedPolygon(rectangle(0, 0, 10, 10));
    a->addContained(closedPolygon(rectangle(2, 2, 8, 8)).release(), true);
    auto b = closedPolygon(rectangle(4, 4, 6, 6));
    Owned results;
    // The small square lies in a's hole: nothing in common.
    mergePolyLines(a.get(), b.get(), results.list, 1);
    EXPECT_TRUE(results.list.empty());
    // Their union is a ring with an island: two regions.
    mergePolyLines(a.get(), b.get(), results.list, 0);
    EXPECT_EQ(results.list.size(), 2u);
}

TEST(SubtractPolyLines, FirstMinusEveryPolylineOfTheList)
{
    auto first = std::shared_ptr<polyLineS>(closedPolygon(rectangle(0, 0, 20, 10)).release());
    PolyLineSPtrList others{std::shared_ptr<polyLineS>(closedPolygon(rectangle(-1, 4, 21, 6)).release()),
                            std::shared_ptr<polyLineS>(closedPolygon(rectangle(2, 1, 3, 2)).release())};
    PolyLineSPtrList results{std::make_shared<polyLineS>()};
    subtractPolyLines(first, others, results);
    ASSERT_EQ(results.size(), 2u); // the band cuts the rectangle in two
    double total = 0.0;
    int holes = 0;
    for (const auto& piece : results) {
        total += piece->getSignedArea();
        for (polyLineS* loop = piece->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            total += loop->getSignedArea();
            ++holes;
        }
    }
    EXPECT_EQ(holes, 1);
    EXPECT_NEAR(total, 200.0 - 40.0 - 1.0, 1e-9);

    PolyLineSPtrList none;
    subtractPolyLines(nullptr, others, none);
    EXPECT_TRUE(none.empty());
}

TEST(SplitAtAllCrossings, AFigureEightGivesItsTwoLoops)
{
    // Two squares touching through a crossing in the middle: (0,0) (0,10)
    // (10,0) (10,10) run as a bow tie.
    auto bowTie = closedPolygon({{0, 0}, {0, 10}, {10, 0}, {10, 10}});
    const std::vector<polyLineS*> loops = splitAtAllCrossings(*bowTie);
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_NEAR(loops[0]->getSignedArea() + loops[1]->getSignedArea(), 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(loops[0]->getSignedArea()), 25.0, 1e-9);
    for (polyLineS* loop : loops) {
        EXPECT_NE(loop, bowTie.get());
        EXPECT_TRUE(loop->isClosed());
        delete loop;
    }
    auto square = closedPolygon(rectangle(0, 0, 1, 1));
    const std::vector<polyLineS*> same = splitAtAllCrossings(*square);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0], square.get());
}
