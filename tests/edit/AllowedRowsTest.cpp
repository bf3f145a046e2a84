/*
 * Checks which edit behaviours, known by their number, are offered for an object depending on
 * where it was picked. Each test builds an object and hands it with surface data to allowedFor,
 * which runs a new edit controller and returns the numbers as a set. The shared default data
 * stands for a pick on the plan, the polyline and wall data for a pick on a face. The tests then
 * ask for chosen numbers, so a number that is not listed may come or go without a failure.
 */
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cabinets/EditCabinetSymbolInst.h"
#include "cad/Line.h"
#include "cad/ExtrusionPolyLine.h"
#include "cad/PolyLineSolid.h"
#include "cad/Slab.h"
#include "document/plan.h"
#include "edit/EditAreaPolyline.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditSurfaceData.h"
#include "electrical/Electrical.h"
#include "model/FindInfo.h"
#include "terrain/RoadPolyLine.h"
#include "wall/Wall.h"
#include "wall/WallPolyLine.h"

namespace {

using edittest::EditFixture;

class AllowedRowsTest : public EditFixture {
protected:
    AllowedRowsTest() { mView.setBasePlanPtr(&mPlan); }

    // The controller lives for this call only, so the results of two calls can be compared without
    // one affecting the other. The object is given by reference and must outlive the call.
    std::set<int32_t> allowedFor(lobject& object, const std::shared_ptr<FindInfoData>& params)
    {
        edit controller(mView);
        controller.setObject(&object);
        controller.setSurfaceParams(params);
        controller.setEditProxy(nullptr);
        return collectAllowedBehaviors(controller);
    }

    // A closed square of side 10.
    template <class T>
    void makeSquare(T& outline)
    {
        const Location2 corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (int i = 0; i < 4; ++i) {
            // The modulo joins the last corner back to the first: for i = 3 the edge runs from (0,
            // 10) to (0, 0).
            outline.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
        }
        // Closing is set separately, once the edges are in place.
        outline.setClosed(true);
    }

    plan mPlan{&mDocument};
};

TEST_F(AllowedRowsTest, SlabOnAnEdgeFaceKeepsOnlyWhatWorksThere)
{
    Slab slab;
    makeSquare(slab);
    const std::set<int32_t> onPlan = allowedFor(slab, FindInfoData::sharedDefault());
    const std::set<int32_t> onEdge = allowedFor(slab, std::make_shared<PolylineEditSurfaceData>(1));
    // Shows that these are offered on the plan, so that their absence below is due to the face and
    // not to the slab.
    for (const int32_t id : {8, 17, 29, 30, 157}) {
        EXPECT_EQ(onPlan.count(id), 1u) << id;
    }
    for (const int32_t id : {8, 10, 25, 17, 30, 29, 24, 157}) {
        EXPECT_EQ(onEdge.count(id), 0u) << id;
    }
    // What does not depend on the face stays.
    for (const int32_t id : {28, 123, 126, 130}) {
        EXPECT_EQ(onEdge.count(id), 1u) << id;
    }
}

TEST_F(AllowedRowsTest, ExtrusionsKeepTheirEditsOnAnEdgeFaceAndSolidsTurnOnTheirSurface)
{
    ExtrusionPolyLine extrusion;
    makeSquare(extrusion);
    PolyLineSolid solid(false);
    makeSquare(solid);
    // Shared by two rows of the table, so the extrusion and the solid are asked about the very
    // same face.
    const auto edgeFace = std::make_shared<PolylineEditSurfaceData>(1);
    struct Case {
        const char* name;
        lobject* object;
        std::shared_ptr<FindInfoData> params;
        std::set<int32_t> present;
        std::set<int32_t> absent;
    };
    const Case cases[] = {
        // Unlike a slab, an extrusion keeps its turn and its corners on the
        // face over an edge (the arc drags need a flat surface, as for any
        // polyline).
        {"extrusion on an edge", &extrusion, edgeFace, {8, 17}, {9, 29, 30}},
        {"extrusion", &extrusion, FindInfoData::sharedDefault(), {8, 17, 29, 30, 157}, {9}},
        // A solid turns about its surface, never by the plan turn.
        {"solid", &solid, FindInfoData::sharedDefault(), {9, 17, 29, 30, 157}, {8, 10}},
        {"solid on an edge", &solid, edgeFace, {28, 123}, {8, 9, 10, 17, 29, 30, 157}},
    };
    // The row's name and the number are in each message, as a failure in these loops could not be
    // placed otherwise.
    for (const Case& c : cases) {
        const std::set<int32_t> ids = allowedFor(*c.object, c.params);
        for (const int32_t id : c.present) {
            EXPECT_EQ(ids.count(id), 1u) << c.name << " " << id;
        }
        for (const int32_t id : c.absent) {
            EXPECT_EQ(ids.count(id), 0u) << c.name << " " << id;
        }
    }
}

TEST_F(AllowedRowsTest, ARoadEditedByItsCentreLineOffersThatLinesEditsAndItsWidth)
{
    TerrainSpace::RoadPolyLine road;
    road.getCentreLine().appendEdge(new Line(pvector(Location2(0.0, 0.0), Location2(20.0, 0.0))));
    road.getCentreLine().appendEdge(new Line(pvector(Location2(20.0, 0.0), Location2(20.0, 20.0))));
    road.setWidth(4.0);
    // The closed outline is worked out from the centre line and the width, so this has to follow
    // both. The centre line itself is open, with two legs of 20 that meet at a right angle.
    road.rebuildEdges();
    ASSERT_TRUE(road.isClosed());
    const std::set<int32_t> byCentre = allowedFor(road, FindInfoData::sharedDefault());
    EXPECT_EQ(byCentre.count(31), 1u);
    // The open centre line's end drags come with it; the closed outline
    // alone has none.
    EXPECT_EQ(byCentre.count(24), 1u);
    // The same road now answers as its outline: the width (31) and the end drags (24) go, while 17
    // is offered.
    road.setEditedByOutline(true);
    const std::set<int32_t> byOutline = allowedFor(road, FindInfoData::sharedDefault());
    EXPECT_EQ(byOutline.count(31), 0u);
    EXPECT_EQ(byOutline.count(24), 0u);
    EXPECT_EQ(byOutline.count(17), 1u);
}

TEST_F(AllowedRowsTest, WallOutlineOffersWhatItsWallOffersButTheMoves)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(120.0, 0.0)));
    WallPolyLine outline;
    makeSquare(outline);
    // Asked before the wall is attached, to show that 172 comes from the wall and not from the
    // outline.
    const std::set<int32_t> alone = allowedFor(outline, FindInfoData::sharedDefault());
    EXPECT_EQ(alone.count(172), 0u);
    outline.setReferredObject(&wall);
    const std::set<int32_t> ofWall = allowedFor(outline, FindInfoData::sharedDefault());
    // Flipping is the wall's own.
    EXPECT_EQ(ofWall.count(172), 1u);
    for (const int32_t id : {58, 156, 8, 10, 1, 17}) {
        EXPECT_EQ(ofWall.count(id), 0u) << id;
    }
    EXPECT_EQ(ofWall.count(28), 1u);
}

// Picked on a face the wall offers what any object offers (opening it,
// deleting it) but the copies, moves and turns, which the face does not
// carry.
TEST_F(AllowedRowsTest, AWallOnAFaceOffersWhatAnyObjectDoesButItsMovesAndTurns)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(120.0, 0.0)));
    const std::set<int32_t> onFace = allowedFor(wall, std::make_shared<WallEditSurfaceData>(1, 0));
    for (const int32_t id : {123, 126, 130, 172}) {
        EXPECT_EQ(onFace.count(id), 1u) << id;
    }
    // The numbers to be left out on a face; those in the loop above must stay, so a face does not
    // simply empty the set.
    for (const int32_t id : {128, 129, 135, 1, 8, 45, 46, 152, 156, 168}) {
        EXPECT_EQ(onFace.count(id), 0u) << id;
    }
}

TEST_F(AllowedRowsTest, CabinetSymbolsAreBlocksThatCannotBeOpenedOrSentToTheFront)
{
    EditCabinetSymbolInst symbol;
    const std::set<int32_t> ids = allowedFor(symbol, FindInfoData::sharedDefault());
    EXPECT_EQ(ids.count(126), 0u);
    EXPECT_EQ(ids.count(156), 0u);
    for (const int32_t id : {17, 28, 123, 130}) {
        EXPECT_EQ(ids.count(id), 1u) << id;
    }
}

// Behaviour 28 needs two things at once: a pick on a wall face and no attached wall. The three
// checks take the free outlet on the face, the free outlet on the plan and the attached outlet on
// the face.
TEST_F(AllowedRowsTest, ElectricalObjectsOnAWallLeaveTheirEdgesToTheWall)
{
    Electrical outlet(nullptr);
    const auto face = std::make_shared<WallEditSurfaceData>(1, 0);
    EXPECT_EQ(allowedFor(outlet, face).count(28), 1u);
    EXPECT_EQ(allowedFor(outlet, FindInfoData::sharedDefault()).count(28), 0u);
    Wall wall;
    outlet.setAttachedWall(&wall);
    EXPECT_EQ(allowedFor(outlet, face).count(28), 0u);
}

} // namespace

TEST_F(AllowedRowsTest, AnEditAreaOffersNoneOfThePolylineEditsThatWouldChangeItsOwnKindOrOutline)
{
    // The edit of an area owns it and deletes it as it ends.
    auto* area = new EditAreaPolyline();
    makeSquare(*area);
    polyLineS2 outline;
    makeSquare(outline);
    // The area is gone when this call returns, so it must have its edges by now and `area` must
    // not be used afterwards.
    const std::set<int32_t> forArea = allowedFor(*area, FindInfoData::sharedDefault());
    const std::set<int32_t> forOutline = allowedFor(outline, FindInfoData::sharedDefault());
    for (const int32_t id : {17, 28, 123, 126, 152, 156, 157, 165, 166, 168, 169, 193}) {
        EXPECT_EQ(forArea.count(id), 0u) << id;
    }
    // It is still moved, turned and deleted like the outline it is.
    for (const int32_t id : {130}) {
        // Compared with a plain outline of the same shape instead of a fixed count, so the two
        // have to agree whatever the outline offers.
        EXPECT_EQ(forArea.count(id), forOutline.count(id)) << id;
    }
    // An empty set would pass all the checks for absence above.
    EXPECT_FALSE(forArea.empty());
}
