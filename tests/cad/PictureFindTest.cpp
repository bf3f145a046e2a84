// Finding the object of a plan's picture nearest a point, as the tools that
// extend lines and dimensions to an object do: what a search without hits
// answers, the ranking of its hits, and the objects searches pass over.
#include <memory>

#include <gtest/gtest.h>

#include "PolyLineTestSupport.h"
#include "cad/CadRect.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "model/FindInfo.h"

namespace {

// A search for the nearest object runs against a small document with one floor plan, which each
// test fills with a few objects at known distances from the query point. nearestIn() returns the
// best hit, while the remaining hits stay behind in the query, so the tests read both to check the
// ranking. Queries are built anew for each search, because a search changes them.
struct FindPlan {
    FindPlan()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    // The line runs level from x 0 to 100, so its distance from the usual query point (10, 0) is
    // simply y. Layer 0 is the null layer. The returned pointer serves for comparison and for
    // setting flags; the tests do not delete it.
    Line* line(double y, int32_t layer)
    {
        auto* made = new Line(pvector(Location2(0.0, y), Location2(100.0, y)));
        made->setLayerId(LayerID(layer));
        floor->getPicture().addObject(made, -1, 1);
        return made;
    }
    Document document;
    plan* floor = nullptr;
};

FindInfo queryAt(const Location2& point, double tolerance)
{
    FindInfo query(tolerance);
    query.mPoint = point;
    return query;
}

// The query is taken by reference and not const because findNearest leaves the further hits in it
// for the caller to inspect.
FindInfoResult nearestIn(FindPlan& where, FindInfo& query)
{
    FindInfoResult result(nullptr);
    where.floor->getPicture().findNearest(query, result);
    return result;
}

} // namespace

TEST(PictureFind, WithoutAHitTheResultStaysAtTheToleranceWithNoObject)
{
    FindPlan where;
    where.line(50.0, 3);
    FindInfo query = queryAt(Location2(10.0, 0.0), 4.0);
    const FindInfoResult result = nearestIn(where, query);
    EXPECT_EQ(result.mObject, nullptr);
    // A miss still carries a distance, equal to the tolerance, so only the null object tells it
    // from a hit at the very edge.
    EXPECT_EQ(result.mDistance, 4.0);
    EXPECT_EQ(result.mPart, 3);
}

TEST(PictureFind, TheNearestHitComesFirstAndLeavesTheQueryUnlessOneOfTheNullLayerIsFound)
{
    FindPlan where;
    // The farther line is added first, so returning the first object found would not satisfy the
    // test.
    Line* far = where.line(3.0, 3);
    Line* near = where.line(1.0, 3);
    FindInfo query = queryAt(Location2(10.0, 0.0), 5.0);
    const FindInfoResult result = nearestIn(where, query);
    EXPECT_EQ(result.mObject, near);
    // Distances carry a sign, as the outline test below shows, so only the size is compared here.
    EXPECT_NEAR(std::fabs(result.mDistance), 1.0, 1e-9);
    ASSERT_EQ(query.getResults().size(), 1u) << "the next hit waits in the query";
    EXPECT_EQ(query.getResults().front().mObject, far);

    // A line of the null layer goes before a nearer one on a layer.
    FindPlan mixed;
    Line* layered = mixed.line(1.0, 3);
    Line* unlayered = mixed.line(3.0, 0);
    FindInfo second = queryAt(Location2(10.0, 0.0), 5.0);
    const FindInfoResult found = nearestIn(mixed, second);
    EXPECT_EQ(found.mObject, unlayered);
    ASSERT_EQ(second.getResults().size(), 1u);
    EXPECT_EQ(second.getResults().front().mObject, layered);

    // Unless it is found only at the tolerance: then the real hit stays first.
    FindPlan edge;
    Line* real = edge.line(1.0, 3);
    // At y 5 this line lies exactly at the tolerance. It still counts as a hit and waits in the
    // query, but its null layer no longer puts it first.
    edge.line(5.0, 0);
    FindInfo third = queryAt(Location2(10.0, 0.0), 5.0);
    const FindInfoResult kept = nearestIn(edge, third);
    EXPECT_EQ(kept.mObject, real);
    EXPECT_EQ(third.getResults().size(), 1u);
}

TEST(PictureFind, ObjectsMarkedToBePassedOverDropOutButLinesStay)
{
    FindPlan where;
    auto* box = new CadRect;
    // With its axis at y 0.5 and a width of 0.2 the box spans y 0.4 to 0.6, nearer than the line
    // at 2, so it would win if it were not passed over.
    box->setAxis(pvector(Location2(0.0, 0.5), Vector2(1.0, 0.0, 100.0)));
    box->setWidth(0.2);
    box->setLayerId(LayerID(3));
    // The flag is added to those the box already has; the cast is there because the OR yields an
    // int.
    box->setFlags(uint8_t(box->getFlags() | picture::kFindExcludedFlag));
    where.floor->getPicture().addObject(box, -1, 1);
    Line* marked = where.line(2.0, 3);
    marked->setFlags(uint8_t(marked->getFlags() | picture::kFindExcludedFlag));

    FindInfo query = queryAt(Location2(10.0, 0.0), 5.0);
    const FindInfoResult result = nearestIn(where, query);
    EXPECT_EQ(result.mObject, marked) << "the marked box is passed over, the marked line is not";

    // Same point and tolerance as before, so mKeepAll alone accounts for the different answer.
    FindInfo all = queryAt(Location2(10.0, 0.0), 5.0);
    all.mKeepAll = true;
    const FindInfoResult any = nearestIn(where, all);
    EXPECT_EQ(any.mObject, box) << "a search that keeps all finds the box";
}

TEST(PictureFind, AnOutlineThePointLiesOutsideGoesBeforeOneItLiesIn)
{
    FindPlan where;
    // The point (5, 5) lies 1 inside the first square and 2 outside the
    // second.
    auto around = poly_test::chain({{4.0, 0.0}, {20.0, 0.0}, {20.0, 20.0}, {4.0, 20.0}}, true);
    auto beside = poly_test::chain({{-10.0, 0.0}, {3.0, 0.0}, {3.0, 20.0}, {-10.0, 20.0}}, true);
    // The plain pointers are taken before release() empties the owners in the loop below; the
    // checks need them to tell the outlines apart.
    polyLine* inside = around.get();
    polyLine* outside = beside.get();
    for (auto* outline : {around.release(), beside.release()}) {
        outline->setLayerId(LayerID(3));
        where.floor->getPicture().addObject(outline, -1, 1);
    }
    FindInfo query = queryAt(Location2(5.0, 5.0), 5.0);
    const FindInfoResult result = nearestIn(where, query);
    ASSERT_EQ(query.getResults().size(), 1u);
    EXPECT_EQ(query.getResults().front().mObject, inside);
    EXPECT_LT(query.getResults().front().mDistance, 0.0) << "inside the first square";
    // Neither plain ordering would give this: 1 is less than 2 by size, and -1 is less than 2 by
    // signed value. Being outside has to outrank being nearer.
    EXPECT_EQ(result.mObject, outside);
    EXPECT_GT(result.mDistance, 0.0);
}
