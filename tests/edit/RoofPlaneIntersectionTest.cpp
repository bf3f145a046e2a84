// Where an edge of one roof plane meets another: with a plane selected,
// picking an edge of a second plane in the plan view places one CAD point
// where that edge's line on its surface crosses the first plane's layer-1
// surface.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "EditTestSupport.h"
#include "cad/Point.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/RoofPlaneIntersectionHelper.h"
#include "edit/edit.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeGeometry.h"

using edittest::EditFixture;

namespace {

// A plane through the corners (clockwise), rising from a to b at the pitch
// from the base height.
Roof* intersectionPlane(const std::vector<Location2>& corners, Location2 a, Location2 b, double pitch, double base)
{
    auto* plane = new Roof();
    for (size_t i = 0; i < corners.size(); ++i) {
        auto* edge = new Line(pvector(corners[i], corners[(i + 1) % corners.size()]));
        Roof::setRoofSurface(*edge);
        plane->appendEdge(edge);
    }
    plane->setClosed(true);
    plane->getBaseline().setPvector(pvector(a, b));
    plane->setPitchAngle(pitch);
    plane->setBaseHeight(base);
    plane->recompute();
    return plane;
}

class RoofPlaneIntersection : public EditFixture {
protected:
    RoofPlaneIntersection()
    {
        roof_intersection::forgetSelection();
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        mDocument.setFloorPlan(1, std::make_unique<plan>(&mDocument));
        mFloor = mDocument.getFloorPlan(1);
        mView.setBasePlanPtr(mFloor);
        mView.setViewType(1);
        // A plane over x in [-40, 0] rising west from x = 0 at 45 degrees;
        // east of it one over [0, 40] x [-30, 30]; south of that one over
        // [0, 40] x [-60, -30] rising north at 30 degrees, whose north
        // edge (level, 30 tan 30 up) runs along the east plane's south
        // edge.
        mWest = intersectionPlane({{-40, -30}, {-40, 30}, {0, 30}, {0, -30}}, {0, 30}, {0, -30}, 45.0, 0.0);
        mEast = intersectionPlane({{0, -30}, {0, 30}, {40, 30}, {40, -30}}, {0, -30}, {0, 30}, 30.0, 0.0);
        mSouth = intersectionPlane({{0, -60}, {0, -30}, {40, -30}, {40, -60}}, {40, -60}, {0, -60}, 30.0, 0.0);
        for (Roof* plane : {mWest, mEast, mSouth}) {
            mFloor->getPicture().addObject(plane);
            plane->setDocument(mDocument);
        }
    }
    ~RoofPlaneIntersection() override
    {
        endEdit();
        roof_intersection::forgetSelection();
    }
    // An edit of the plane picked at the plan point, as a selection makes
    // it; answers whether a point was placed.
    bool select(Roof& plane, const Location2& pick)
    {
        endEdit();
        mEdit = new edit(mView);
        mEdit->setObject(&plane);
        mEdit->setPickPoint(pick);
        return roof_intersection::markIntersection(*mEdit, plane);
    }
    size_t points() const { return mFloor->getPicture().getPoints().size(); }

    plan* mFloor = nullptr;
    Roof* mWest = nullptr;
    Roof* mEast = nullptr;
    Roof* mSouth = nullptr;
};

} // namespace

TEST_F(RoofPlaneIntersection, PickingAnEdgeOfAnotherPlanePlacesOnePointWhereItMeetsTheFirstPlane)
{
    // The first selection after start-up remembers the plane only.
    EXPECT_FALSE(select(*mWest, {-20, 0}));
    EXPECT_EQ(points(), 0u);
    // The east plane selected by a pick on its south edge: under it lies
    // the south plane's north edge, whose line (at 30 tan 30) meets the
    // west plane's surface (height -x) at x = -30 tan 30.
    const Location2 onSharedEdge(20, -30);
    EXPECT_TRUE(select(*mEast, onSharedEdge));
    ASSERT_EQ(points(), 1u);
    const double rise = 30.0 * std::tan(30.0 * std::numbers::pi / 180.0);
    const Location2 placed = mFloor->getPicture().getPoints().front()->getPosition();
    EXPECT_NEAR(placed.x, -rise, 1e-6);
    EXPECT_NEAR(placed.y, -30.0, 1e-6);
    EXPECT_NEAR(mWest->getSurfaceHeightAt(placed, 1, -1), mSouth->getSurfaceHeightAt(placed, 1, -1), 1e-6);
    // The same again after the west plane: the point there is used again.
    EXPECT_FALSE(select(*mWest, {-20, 0}));
    EXPECT_TRUE(select(*mEast, onSharedEdge));
    EXPECT_EQ(points(), 1u);
    // The same plane twice places none.
    EXPECT_FALSE(select(*mEast, onSharedEdge));
    EXPECT_EQ(points(), 1u);
    // A pick whose other hit is the remembered plane itself places none.
    EXPECT_FALSE(select(*mSouth, {20, -45}));
    EXPECT_FALSE(select(*mEast, onSharedEdge));
    EXPECT_EQ(points(), 1u);
}

TEST_F(RoofPlaneIntersection, OnlyPlanViewsAndPlanesStillInThePlanTakePart)
{
    const Location2 onSharedEdge(20, -30);
    EXPECT_FALSE(select(*mWest, {-20, 0}));
    mView.setViewType(3);
    EXPECT_FALSE(select(*mEast, onSharedEdge));
    mView.setViewType(1);
    // The remembered plane left the plan.
    EXPECT_FALSE(select(*mWest, {-20, 0}));
    SparsePtrArray<lobject*>& objects = mFloor->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (objects.getAt(i) == mWest) {
            mFloor->getPicture().deleteObjectAt(i);
        }
    }
    mWest = nullptr;
    EXPECT_FALSE(select(*mEast, onSharedEdge));
    EXPECT_EQ(points(), 0u);
}

TEST_F(RoofPlaneIntersection, APlaneBeingDrawnIsNeitherFittedNorRememberedForTheNext)
{
    const Location2 onSharedEdge(20, -30);
    EXPECT_FALSE(select(*mWest, {-20, 0}));
    // A skylight being drawn, picked where the planes' edges meet: it
    // stands in no plan, and no point is placed for it.
    Roof drawn;
    drawn.setSkylightRectangle({10, -50}, {30, -40}, 1.0, false, mSouth);
    EXPECT_FALSE(select(drawn, onSharedEdge));
    EXPECT_EQ(points(), 0u);
    // The west plane is still the one selected before: the east plane
    // picked on the shared edge gets its point.
    EXPECT_TRUE(select(*mEast, onSharedEdge));
    EXPECT_EQ(points(), 1u);
    endEdit();
}
