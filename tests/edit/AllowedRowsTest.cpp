#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cabinets/EditCabinetSymbolInst.h"
#include "cad/Line.h"
#include "cad/Slab.h"
#include "document/plan.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditSurfaceData.h"
#include "electrical/Electrical.h"
#include "model/FindInfo.h"
#include "wall/Wall.h"
#include "wall/WallPolyLine.h"

namespace {

using edittest::EditFixture;

class AllowedRowsTest : public EditFixture {
protected:
    AllowedRowsTest() { mView.setBasePlanPtr(&mPlan); }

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
            outline.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
        }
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

TEST_F(AllowedRowsTest, WallOutlineOffersWhatItsWallOffersButTheMoves)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(120.0, 0.0)));
    WallPolyLine outline;
    makeSquare(outline);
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
