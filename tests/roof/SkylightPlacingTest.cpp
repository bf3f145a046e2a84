// Skylights drawn by the user: the rectangle a drag or a click gives, the
// roof plane that has to hold it, and what placing it into that plane sets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "roof/Roof.h"
#include "roof/roofEd.h"
#include "rooms/WallPlanFixture.h"
#include "RoofTestPlanes.h"

namespace {

using roof_test::planeOver;

// Corner i is the start of edge i, so the list keeps the outline's own order. End points are not
// read, so a gap between two edges would not show here.
std::vector<Location2> skylightCorners(const Roof& polygon)
{
    std::vector<Location2> corners;
    for (const Line* edge : polygon.getEdges()) {
        corners.push_back(edge->getStart());
    }
    return corners;
}

// The comparison goes index by index, so the right rectangle begun at another corner fails. The
// size is asserted first because the loop indexes both lists by the same i; that ASSERT leaves
// only this helper, and the calling test runs on.
void expectCorners(const Roof& polygon, const std::vector<Location2>& expected, const char* what)
{
    const std::vector<Location2> corners = skylightCorners(polygon);
    ASSERT_EQ(corners.size(), expected.size()) << what;
    for (size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-9) << what << ", corner " << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-9) << what << ", corner " << i;
    }
}

// Planes made through add stand in the floor's picture at once, while a skylight from drawn
// belongs to the caller's unique_ptr until placeSkylight has succeeded and the test releases it.
struct SkylightDocument : ::testing::Test, rooms_test::WallPlan {
    Roof* add(Roof* plane)
    {
        floor->getPicture().addObject(plane, -1, 0);
        plane->setDocument(document);
        return plane;
    }
    Roof* ceilingOver(const std::vector<Location2>& corners)
    {
        // The last and first corners give the level line, so for corners listed from the bottom
        // left up and round it runs along the bottom from right to left, as for the roof planes in
        // these tests. Height 90 puts the ceiling below their base of 96.
        Roof* ceiling = add(planeOver(corners, corners.back(), corners.front(), 0.0, 90.0));
        ceiling->setRoofFlags(ceiling->getRoofFlags() | Roof::kCeilingPlane);
        return ceiling;
    }
    // A skylight drawn from corner to corner, in no plane yet.
    std::unique_ptr<Roof> drawn(const Location2& from, const Location2& to)
    {
        auto skylight = std::make_unique<Roof>();
        // Enlarging is on with a pick distance of 1, but the rectangles drawn in these tests are
        // all longer than that and keep their corners. With no plane given, the skylight has no
        // host to take a pitch from yet.
        skylight->setSkylightRectangle(from, to, 1.0, true, nullptr);
        return skylight;
    }
    int holesOf(const Roof& plane)
    {
        int count = 0;
        // The holes are chained behind the plane's own outline. Starting at the next loop leaves
        // the outline out, so a plane without holes gives 0.
        for (polyLineS* loop = plane.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            ++count;
        }
        return count;
    }
    // False selects imperial units, for as long as the fixture lives.
    UnitSystemGuard mUnits{false};
};

} // namespace

TEST(SkylightRectangle, EveryWayOfDraggingGivesOneOutlineFromTheTopLeftCornerRoundToTheRight)
{
    std::unique_ptr<Roof> plane(planeOver({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 96.0));
    // With y pointing up, the top left is (20, 40); the outline then runs right, down and back
    // left. The four drags below join opposite corners of this one rectangle.
    const std::vector<Location2> expected = {{20, 40}, {44, 40}, {44, 10}, {20, 10}};
    struct Drag {
        const char* way;
        Location2 from;
        Location2 to;
    };
    const Drag drags[] = {
        {"left to right, top to bottom", {20, 40}, {44, 10}},
        {"right to left, top to bottom", {44, 40}, {20, 10}},
        {"left to right, bottom to top", {20, 10}, {44, 40}},
        {"right to left, bottom to top", {44, 10}, {20, 40}},
    };
    for (const Drag& drag : drags) {
        Roof skylight;
        ASSERT_TRUE(skylight.setSkylightRectangle(drag.from, drag.to, 2.0, false, plane.get())) << drag.way;
        expectCorners(skylight, expected, drag.way);
        EXPECT_TRUE(skylight.isClosed()) << drag.way;
        for (int32_t i = 0; i < skylight.numEdges(); ++i) {
            // Each edge needs its own roof edge record and a link back to this skylight, whichever
            // way the drag went.
            EXPECT_NE(dynamic_cast<roofEd*>(skylight.getLine(i).getUtility()), nullptr) << drag.way << ", edge " << i;
            EXPECT_EQ(skylight.getLine(i).getOwnerPolyLine(), &skylight) << drag.way << ", edge " << i;
        }
        // It lies in the plane drawn on.
        EXPECT_NEAR(skylight.getPitchAngle(), 30.0, 1e-12) << drag.way;
        EXPECT_NEAR(skylight.getBaseHeight(), 96.0, 1e-12) << drag.way;
    }
}

TEST(SkylightRectangle, AClickMakesATwoFootSquareAboutThePointerOnlyWhenAskedFor)
{
    for (const bool metric : {false, true}) {
        UnitSystemGuard units(metric);
        // Half the square's side: 12 gives 24 x 24 in imperial units, 30 gives 60 x 60 in metric.
        // The square is centred on the second point, so in imperial units x runs from 39 to 63
        // about 51.
        const double reach = metric ? 30.0 : 12.0;
        Roof skylight;
        // Within the pick distance of the press: nothing without enlarging,
        // and the old outline is gone.
        ASSERT_TRUE(skylight.setSkylightRectangle({0, 0}, {40, 40}, 2.0, false, nullptr));
        // The two points lie about 1.12 apart, under the pick distance of 2. The failed call also
        // empties the outline left by the call before it.
        EXPECT_FALSE(skylight.setSkylightRectangle({50, 50}, {51, 50.5}, 2.0, false, nullptr));
        EXPECT_EQ(skylight.getEdges().size(), 0u);
        ASSERT_TRUE(skylight.setSkylightRectangle({50, 50}, {51, 50.5}, 2.0, true, nullptr));
        expectCorners(skylight, {{51 - reach, 50.5 + reach}, {51 + reach, 50.5 + reach}, {51 + reach, 50.5 - reach},
                                 {51 - reach, 50.5 - reach}},
                      metric ? "metric" : "imperial");
        // A drag at least the pick distance long keeps its own corners.
        ASSERT_TRUE(skylight.setSkylightRectangle({50, 50}, {52, 50}, 2.0, true, nullptr));
        // A drag of exactly 2 already counts as a drag, so the level line from (50, 50) to (52,
        // 50) gives a flat outline of no area. An enlarged square would have 576 or 3600.
        EXPECT_NEAR(std::fabs(skylight.getArea()), 0.0, 1e-9);
    }
}

TEST_F(SkylightDocument, OnlyARoofPlaneOfTheFloorThatHoldsTheWholeRectangleTakesIt)
{
    // The planes stand 200 apart in x, so a rectangle meets only the plane meant for its case,
    // apart from the ceiling sharing this first plane's outline.
    Roof* roofPlane = add(planeOver({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 96.0));
    ceilingOver({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    ceilingOver({{200, 0}, {200, 100}, {300, 100}, {300, 0}});
    Roof* excluded = add(planeOver({{400, 0}, {400, 100}, {500, 100}, {500, 0}}, {500, 0}, {400, 0}, 30.0, 96.0));
    excluded->setRoofFlags(excluded->getRoofFlags() | Roof::kNoFaces);
    Roof* trussBase = add(planeOver({{600, 0}, {600, 100}, {700, 100}, {700, 0}}, {700, 0}, {600, 0}, 30.0, 96.0));
    trussBase->setRoofFlags(trussBase->getRoofFlags() | Roof::kTrussBasePlane);
    const picture* own = &floor->getPicture();

    struct Case {
        const char* where;
        Location2 from;
        Location2 to;
        Roof* taker;
    };
    const Case cases[] = {
        {"over a roof plane that lies above a ceiling plane", {20, 10}, {44, 40}, roofPlane},
        {"half outside the roof plane", {80, 10}, {120, 40}, nullptr},
        {"over a ceiling plane only", {220, 10}, {244, 40}, nullptr},
        {"over a plane left out of lookups", {420, 10}, {444, 40}, nullptr},
        {"over a truss base plane", {620, 10}, {644, 40}, nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Roof> skylight = drawn(c.from, c.to);
        EXPECT_EQ(Roof::findRoofPlaneAround(*skylight, document, own), c.taker) << c.where;
    }

    // A rectangle with a curved side is no skylight's.
    std::unique_ptr<Roof> curved = drawn({20, 10}, {44, 40});
    // Edge 1 is the right side, from (44, 40) to (44, 10). The rectangle is the one the roof plane
    // took above, so only the arc can make the lookup fail.
    Line* side = &curved->getLine(1);
    auto* arc = new cirArc();
    arc->setFromChord(side->getPvector(), Location2(30, 25), 1);
    curved->replaceEdge(arc, side);
    // The old side is deleted only after the arc has been built from its line and has taken its
    // place in the outline.
    delete side;
    EXPECT_EQ(Roof::findRoofPlaneAround(*curved, document, own), nullptr);

    // A plane in another floor's picture does not take it.
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    std::unique_ptr<Roof> inside = drawn({20, 10}, {44, 40});
    // The rectangle still lies inside the first floor's roof plane, but the picture passed in is
    // that of the new, empty floor 2.
    EXPECT_EQ(Roof::findRoofPlaneAround(*inside, document, &document.getFloorPlan(2)->getPicture()), nullptr);
}

TEST_F(SkylightDocument, APlacedSkylightIsAKeptJoinedSkylightOfItsPlaneCuttingTheCeilingWhenAutomatic)
{
    Roof* roofPlane = add(planeOver({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 96.0));
    Roof* ceiling = ceilingOver({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    const picture* own = &floor->getPicture();

    std::unique_ptr<Roof> automatic = drawn({20, 10}, {44, 40});
    ASSERT_TRUE(automatic->placeSkylight(document, own, true));
    // Released only once the placing has succeeded: from here the plane holds the skylight, and
    // the unique_ptr must not delete it as well. Had the ASSERT failed, the unique_ptr would still
    // free it.
    Roof* placed = automatic.release();
    EXPECT_EQ(placed->getContainer(), roofPlane);
    EXPECT_TRUE(placed->isSkylight());
    EXPECT_TRUE(placed->isKeptThroughRebuild());
    EXPECT_TRUE(placed->isJoinedToHost());
    // Mode 0 goes with the automatic ceiling hole, mode 1 below with a hole in the roof alone.
    EXPECT_EQ(placed->getHoleMode(), 0);
    EXPECT_NEAR(placed->getPitchAngle(), 30.0, 1e-12);
    // Its shaft is square to the roof: the rim flag, and no edge cut plumb.
    EXPECT_EQ(placed->getRimKind(), Roof::kRimSquare);
    EXPECT_NE(placed->getRoofFlags() & Roof::kSquareSides, 0u);
    for (int32_t i = 0; i < placed->numEdges(); ++i) {
        EXPECT_EQ(placed->getEdgeCut(i, 0), 0.0) << "edge " << i;
        EXPECT_EQ(placed->getEdgeCut(i, 1), 0.0) << "edge " << i;
    }
    EXPECT_EQ(holesOf(*ceiling), 1) << "the automatic ceiling hole";

    std::unique_ptr<Roof> roofOnly = drawn({60, 60}, {70, 70});
    ASSERT_TRUE(roofOnly->placeSkylight(document, own, false));
    Roof* second = roofOnly.release();
    EXPECT_EQ(second->getContainer(), roofPlane);
    EXPECT_EQ(second->getHoleMode(), 1);
    EXPECT_TRUE(second->isSkylight());
    EXPECT_EQ(second->getRimKind(), Roof::kRimSquare);
    // The one hole is still the first skylight's, while the roof plane now carries both.
    EXPECT_EQ(holesOf(*ceiling), 1) << "no ceiling hole";
    EXPECT_EQ(holesOf(*roofPlane), 2);

    // Across the eave: nothing changes.
    std::unique_ptr<Roof> across = drawn({90, 10}, {120, 40});
    // Counted before the attempt, to show that a refused skylight leaves nothing in the picture.
    // The rectangle reaches x = 120 and the plane ends at 100.
    const int32_t objects = floor->getPicture().getObjectList().size();
    EXPECT_FALSE(across->placeSkylight(document, own, true));
    EXPECT_FALSE(across->isContained());
    EXPECT_EQ(across->getPicture(), nullptr);
    EXPECT_EQ(floor->getPicture().getObjectList().size(), objects);
    EXPECT_EQ(holesOf(*roofPlane), 2);
}

TEST_F(SkylightDocument, ADeletedSkylightKeptForUndoLeavesItsPlaneAndTheOtherHolesStay)
{
    Roof* roofPlane = add(planeOver({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 96.0));
    const picture* own = &floor->getPicture();
    std::unique_ptr<Roof> first = drawn({20, 10}, {44, 40});
    ASSERT_TRUE(first->placeSkylight(document, own, false));
    Roof* deleted = first.release();
    std::unique_ptr<Roof> second = drawn({60, 60}, {70, 70});
    ASSERT_TRUE(second->placeSkylight(document, own, false));
    Roof* kept = second.release();
    ASSERT_EQ(holesOf(*roofPlane), 2);

    // Only a skylight in its plane counts as a skylight hole; the plane and
    // a skylight still being drawn do not.
    EXPECT_TRUE(deleted->isSkylightHole());
    EXPECT_FALSE(roofPlane->isSkylightHole());
    // The temporary skylight lives until the end of this statement, long enough for the call.
    EXPECT_FALSE(drawn({1, 1}, {30, 30})->isSkylightHole());

    // A deletion kept for undo takes the object out of its plan: the
    // skylight leaves the chain, so that the plane no longer writes it.
    deleted->detach();
    EXPECT_FALSE(deleted->isContained());
    EXPECT_FALSE(deleted->isSkylightHole());
    EXPECT_EQ(holesOf(*roofPlane), 1);
    // The chain is joined up again past the removed skylight, so the second one is now the plane's
    // first hole.
    EXPECT_EQ(roofPlane->getNextLoop(), kept);
    EXPECT_EQ(kept->getContainer(), roofPlane);
    // The picture has to let go of the skylight before it is deleted, or its list could keep a
    // dangling pointer.
    floor->getPicture().removeObject(deleted, 0);
    delete deleted;

    // The plane itself keeps its holes when it is taken out.
    roofPlane->detach();
    // Detaching a host differs from detaching a hole: the remaining skylight stays chained to the
    // plane.
    EXPECT_EQ(holesOf(*roofPlane), 1);
}
