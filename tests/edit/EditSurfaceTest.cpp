#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "draw/DrawFixture.h"
#include "edit/BoxEditSurfaceData.h"
#include "edit/EditClock.h"
#include "foundation/BoundingBox.h"
#include "foundation/devTrans3.h"
#include "host/KeyState.h"
#include "host/PointerSpeed.h"
#include "model/FindInfo.h"
#include "shell/PickSettings.h"
#include "shape/ShapeObject.h"
#include "shape/Surface.h"

namespace {

using edittest::CopyableObject;
using edittest::EditFixture;
using edittest::RecordingBehavior;

// An object with a box of its own that counts its highlighted drawings.
class CountingObject : public CopyableObject {
public:
    lobject* clone() const override { return new CountingObject(*this); }
    void addToBounds(TovelView*, BoundingBox& box) const override
    {
        box.extendPoint(Location3(0.0, 0.0, 0.0));
        box.extendPoint(Location3(10.0, 10.0, 10.0));
    }
    void drawSelected(drawingContext&, int16_t) override { ++mDrawn; }

    int mDrawn = 0;
};

class EditSurfaceTest : public EditFixture {};

TEST_F(EditSurfaceTest, SlowedMovesAreScaledFromWhereSlowingBeganAndThePointerIsWarped)
{
    std::vector<std::pair<int, int>> warps;
    testing_support::HookGuard<host::PointerWarper> warper{host::setPointerWarper,
                                                           [&](int x, int y) { warps.emplace_back(x, y); }};
    RecordingBehavior& behavior = startEdit();
    ASSERT_TRUE(press(200, 150));
    host::setKeyDown(host::Key::Shift, true);
    move(210, 150); // reaches the behaviour as it is, then the speed drops to 1
    EXPECT_TRUE(warps.empty());
    move(220, 150); // a tenth of the ten pixels
    move(221, 150); // from the warped point on, again a tenth
    ASSERT_EQ(behavior.mDragPoints.size(), 3u);
    const auto devicePointOf = [&](size_t i) { return mEdit->toDevicePoint(behavior.mDragPoints[i]); };
    EXPECT_NEAR(devicePointOf(0).x, 210.0, 1e-6);
    EXPECT_NEAR(devicePointOf(1).x, 211.0, 1e-6);
    EXPECT_NEAR(devicePointOf(2).x, 212.0, 1e-6);
    EXPECT_EQ(warps, (std::vector<std::pair<int, int>>{{211, 150}, {212, 150}}));
    // Without Shift the speed comes back and moves reach the behaviour whole.
    host::setKeyDown(host::Key::Shift, false);
    move(230, 150);
    EXPECT_EQ(host::readPointerSpeed(), 10);
    move(260, 150);
    EXPECT_NEAR(mEdit->toDevicePoint(behavior.mDragPoints.back()).x, 260.0, 1e-6);
    EXPECT_EQ(warps.size(), 3u);
}

TEST_F(EditSurfaceTest, MissedSurfaceKeepsThePlanPoint)
{
    mEdit = new edit(mView);
    info().setEdit(mEdit);
    const Location2 plan = mEdit->toPlanPoint(Location2(120, 80));
    mEdit->setPlanPoint(plan);
    EXPECT_NEAR(mEdit->toDevicePoint(plan).distanceTo(Location2(120, 80)), 0.0, 1e-6);
    // A vertical plane seen from above: every view ray runs along it.
    mEdit->setEditSurface(Surface(Location3(), Location3(1, 0, 0), Location3(0, 0, 1)));
    EXPECT_EQ(mEdit->toPlanPoint(Location2(10, 10)), plan);
    // The pick tolerance follows the plan point: the pick distance in plan
    // units.
    EXPECT_NEAR(getCurrentPickTolerance(), pixels(getPickSettings().mPickDistance), 1e-9);
}

struct FaceCase {
    const char* name;
    double azimuth;
    double zenith;
    int face; // -1: the default record
};

class BoxFaceTest : public EditSurfaceTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(BoxFaceTest, FaceMostTowardsTheViewerBecomesTheSurface)
{
    const FaceCase& c = GetParam();
    mEditWindow.m3D = true;
    devTrans3 camera(400.0, 300.0);
    camera.placeCamera(Location3(5, 5, 5), 100.0, c.azimuth, c.zenith);
    mView.getDevTrans3() = camera;
    CountingObject a;
    CountingObject b;
    mEdit = new edit(mView);
    info().setEdit(mEdit);
    mEdit->setEntryCount(1);
    mEdit->selectObjects({&a, &b});
    mEdit->chooseBoxFaceSurface();
    EXPECT_EQ(mEdit->getSurfaceParams(), getBoxEditSurfaceData(c.face));
}

// The box's main direction is z, then x, then y. Looking down runs against
// z; at 45 degrees between z and y the main direction still wins.
INSTANTIATE_TEST_SUITE_P(Cases, BoxFaceTest,
                         ::testing::Values(FaceCase{"LookingDown", 0.0, 0.0, 1},
                                           FaceCase{"LookingUp", 0.0, 179.0, 0},
                                           FaceCase{"HalfwayMainWins", 0.0, 45.0, 1},
                                           FaceCase{"AlongY", 0.0, 90.0, 5},
                                           FaceCase{"AgainstY", 180.0, 90.0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoxEditSurfaceData, SixFacesCarryTheirCodesAndOthersAreTheDefault)
{
    const int codes[] = {0, 1, 3, 2, 7, 8};
    for (int face = 0; face < 6; ++face) {
        const auto* data = dynamic_cast<const BoxEditSurfaceData*>(getBoxEditSurfaceData(face).get());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->getFaceCode(), codes[face]);
    }
    EXPECT_EQ(getBoxEditSurfaceData(6), FindInfoData::sharedDefault());
    EXPECT_EQ(getBoxEditSurfaceData(-1), FindInfoData::sharedDefault());
}

TEST_F(EditSurfaceTest, FirstPaintFixesTheSelectionDrawLimit)
{
    double now = 0.0;
    testing_support::HookGuard<EditClockSource> clock{setEditClockSource, [&] {
                                                          now += 0.03;
                                                          return now;
                                                      }};
    std::vector<std::unique_ptr<CountingObject>> objects;
    std::vector<lobject*> list;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(std::make_unique<CountingObject>());
        list.push_back(objects.back().get());
    }
    mEdit = new edit(mView);
    info().setEdit(mEdit);
    mEdit->setEntryCount(1);
    mEdit->selectObjects(list);
    draw_test::Scene scene;
    mEdit->drawSelection(scene.context);
    // Reads at 0.03, 0.06, 0.09 s let three through; the fourth read is past
    // 0.1 s.
    EXPECT_EQ(mEdit->getSelectionDrawLimit(), 3u);
    // Later paints draw that many however fast they are.
    now = -1000.0;
    mEdit->drawSelection(scene.context);
    int drawn = 0;
    for (const auto& object : objects) {
        drawn += object->mDrawn;
    }
    EXPECT_EQ(drawn, 6);
    EXPECT_EQ(objects[0]->mDrawn, 2);
    EXPECT_EQ(objects[3]->mDrawn, 0);
}

} // namespace
