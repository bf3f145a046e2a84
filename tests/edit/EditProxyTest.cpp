#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "document/plan.h"
#include "edit/BoxEditSurfaceData.h"
#include "edit/MakeEditProxyObjectVisitor.h"
#include "model/FindInfo.h"
#include "platform/frameBox.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"
#include "wall/WallPolyLine.h"

namespace {

using edittest::EditFixture;

// An object that counts its deletions, to watch the controller's proxy slot.
class CountedProxy : public lobject {
public:
    explicit CountedProxy(int& deleted) : mDeleted(deleted) {}
    ~CountedProxy() override { ++mDeleted; }

    int& mDeleted;
};

class EditProxyTest : public EditFixture {
protected:
    EditProxyTest()
    {
        mView.setBasePlanPtr(&mPlan);
        mWall.setReferenceLine(pvector(Location2(0.0, 0.0), Location2(120.0, 0.0)));
    }
    ~EditProxyTest() override
    {
        if (mEdit != nullptr) {
            edit::destroy(mEdit);
        }
    }

    // An edit of the object picked with the surface parameters.
    edit& editPicked(lobject& object, const std::shared_ptr<FindInfoData>& params)
    {
        FindInfoResult picked(&object);
        picked.mData = params;
        mEdit = new edit(mView, picked);
        info().setEdit(mEdit);
        return *mEdit;
    }

    plan mPlan{&mDocument};
    Wall mWall;
};

TEST_F(EditProxyTest, WallOnTheDefaultSurfaceIsEditedAsItself)
{
    edit& controller = editPicked(mWall, FindInfoData::sharedDefault());
    EXPECT_EQ(controller.getObject(), &mWall);
    EXPECT_EQ(controller.getEditProxy(), nullptr);
}

TEST_F(EditProxyTest, WallOnAFaceGetsItsOutlineAsProxy)
{
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        edit& controller = editPicked(mWall, getBoxEditSurfaceData(face));
        auto* proxy = dynamic_cast<WallPolyLine*>(controller.getEditProxy());
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->getReferredObject(), &mWall);
        EXPECT_FALSE(proxy->usesPlanSurface());
        ASSERT_EQ(proxy->numEdges(), 1);
        EXPECT_EQ(proxy->getLine(0).getBox().getStart(), Location2(0.0, 0.0));
        EXPECT_EQ(proxy->getLine(0).getBox().getEndPoint(ENDV), Location2(120.0, 0.0));
        edit::destroy(mEdit);
    }
}

TEST_F(EditProxyTest, ThickWallsHaveTheirPlanPolygonAsProxy)
{
    mWall.setThickness(6.0);
    edit& controller = editPicked(mWall, getBoxEditSurfaceData(3));
    auto* proxy = dynamic_cast<WallPolyLine*>(controller.getEditProxy());
    ASSERT_NE(proxy, nullptr);
    EXPECT_TRUE(proxy->isClosed());
    ASSERT_EQ(proxy->numEdges(), 4);
    // Anticlockwise from the start's right-hand corner.
    EXPECT_EQ(proxy->getLine(0).getBox().getStart(), Location2(0.0, -3.0));
    EXPECT_EQ(proxy->getLine(1).getBox().getStart(), Location2(120.0, -3.0));
    EXPECT_EQ(proxy->getLine(2).getBox().getStart(), Location2(120.0, 3.0));
    EXPECT_EQ(proxy->getLine(3).getBox().getStart(), Location2(0.0, 3.0));
}

TEST_F(EditProxyTest, NewProxyDeletesTheOneBefore)
{
    int deleted = 0;
    edit& controller = editPicked(mWall, getBoxEditSurfaceData(2));
    controller.setEditProxy(std::make_unique<CountedProxy>(deleted));
    EXPECT_EQ(deleted, 0);
    // Taking the wall again builds a new proxy, which replaces the old one.
    controller.setObject(&mWall);
    EXPECT_EQ(deleted, 1);
    EXPECT_NE(dynamic_cast<WallPolyLine*>(controller.getEditProxy()), nullptr);
    // The controller's own proxy goes with it.
    controller.setEditProxy(std::make_unique<CountedProxy>(deleted));
    EXPECT_EQ(deleted, 1);
    edit::destroy(mEdit);
    EXPECT_EQ(deleted, 2);
}

TEST_F(EditProxyTest, MultipleSelectionGetsNoProxy)
{
    Wall other;
    edit& controller = editPicked(mWall, getBoxEditSurfaceData(0));
    controller.setEditProxy(nullptr);
    controller.selectObjects({&mWall, &other});
    ASSERT_FALSE(controller.isSingleObjectEdit());
    makeEditProxy(controller, mWall);
    EXPECT_EQ(controller.getEditProxy(), nullptr);
}

TEST_F(EditProxyTest, FramingSymbolsAndOtherObjectsGetNoProxy)
{
    frameBox framing;
    baseSymbol symbol(&mDocument);
    lobject plain;
    for (lobject* object : std::vector<lobject*>{&framing, &symbol, &plain}) {
        edit& controller = editPicked(*object, getBoxEditSurfaceData(1));
        EXPECT_EQ(controller.getObject(), object);
        EXPECT_EQ(controller.getEditProxy(), nullptr);
        edit::destroy(mEdit);
    }
}

} // namespace
