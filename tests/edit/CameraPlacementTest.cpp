// Placing a camera with the mouse: in a floor plan a drag opens a camera
// view from the press toward the release; a click opens nothing, and a drag
// in any other view is refused with its message and opens nothing.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "common/ReportWatch.h"
#include "document/plan.h"
#include "edit/CreateCameraBehavior.h"
#include "error/MessagingSystem.h"

namespace {

constexpr int32_t kGlassHouseCamera = 225;
constexpr int32_t kCamera = 431;
constexpr int kCameraNeedsPlanView = 272030025;
constexpr int kNoFirstFloor = 272030023;

// Stands in for whatever opens camera views, so a test reads the requests a gesture made from
// mOpened instead of a real view.
class CameraPlacementFixture : public edittest::ModeFixture {
protected:
    CameraPlacementFixture()
    {
        // The setter hands back the opener it replaces. The lambda captures this, so it must not
        // stay installed once the fixture is gone; the destructor puts the former one back.
        mPrevious = setCameraViewOpener([this](const CameraViewRequest& request) {
            mOpened.push_back(request);
            return true;
        });
        // The drag needs both floor 1 and view type 1; the refusal tests each take away one of the
        // two.
        mDocument.setFloorPlan(1, std::make_unique<plan>(&mDocument));
        mView.setViewType(1);
    }
    ~CameraPlacementFixture() override { setCameraViewOpener(std::move(mPrevious)); }

    // A drag in the camera mode from one plan point to another.
    void dragCamera(int32_t command, const Location2& from, const Location2& to)
    {
        enterMode(command);
        const Location2 a = deviceAt(from);
        const Location2 b = deviceAt(to);
        // A failed assertion here leaves only this helper, and the calling test runs on. The press
        // must be accepted even where the drag is refused later.
        ASSERT_TRUE(pressAt(static_cast<int>(a.x), static_cast<int>(a.y)));
        // The steps stand at one third, two thirds and the whole way: for 90 pixels, 30, 60 and
        // 90. The last move therefore already lands on the release point.
        for (int i = 1; i <= 3; ++i) {
            move(static_cast<int>(a.x + (b.x - a.x) * i / 3), static_cast<int>(a.y + (b.y - a.y) * i / 3));
        }
        releaseAt(static_cast<int>(b.x), static_cast<int>(b.y));
    }

    std::vector<CameraViewRequest> mOpened;
    CameraViewOpener mPrevious;
    MessageModeGuard mQuiet{kModeLogOnly};
};

TEST_F(CameraPlacementFixture, ADragInAFloorPlanOpensAWholeHouseViewFromThePressTowardTheRelease)
{
    struct Case {
        int32_t command;
        int32_t technique;
    };
    for (const Case c : {Case{kCamera, 0}, Case{kGlassHouseCamera, 1}}) {
        SCOPED_TRACE(c.command);
        // Requests pile up in the fixture, so without this the second case would find two.
        mOpened.clear();
        dragCamera(c.command, Location2(0, 0), Location2(0, 80));
        ASSERT_EQ(mOpened.size(), 1u) << "no camera view opened";
        const CameraViewRequest& opened = mOpened.front();
        // The press went to whole pixels, so the expected point is that truncated pixel taken back
        // to the plan, not exactly (0, 0). This is what allows the 1e-9 tolerance.
        const Location2 pressed = at(static_cast<int>(deviceAt(Location2(0, 0)).x),
                                     static_cast<int>(deviceAt(Location2(0, 0)).y));
        EXPECT_NEAR(opened.position.distanceTo(pressed), 0.0, 1e-9);
        // It looks toward the release: up the plan.
        EXPECT_NEAR(opened.direction.dx, 0.0, 0.02);
        EXPECT_NEAR(opened.direction.dy, 1.0, 0.02);
        // Both ends were cut to whole pixels, hence the wide tolerance around 80.
        EXPECT_NEAR(opened.direction.length, 80.0, 2.0);
        EXPECT_EQ(opened.viewType, 9);
        EXPECT_TRUE(opened.wholeHouse);
        EXPECT_EQ(opened.technique, c.technique);
        EXPECT_EQ(opened.document, &mDocument);
        // The camera was the gesture's alone: the plan holds nothing new.
        EXPECT_TRUE(mPlan.getAnnotationList().empty());
    }
}

TEST_F(CameraPlacementFixture, AClickOpensNothing)
{
    const testing_support::ReportWatch watch;
    enterMode(kCamera);
    const Location2 a = deviceAt(Location2(10, 10));
    ASSERT_TRUE(pressAt(static_cast<int>(a.x), static_cast<int>(a.y)));
    releaseAt(static_cast<int>(a.x), static_cast<int>(a.y));
    EXPECT_TRUE(mOpened.empty());
    // A click is dropped silently, unlike a refused drag, which reports a message.
    EXPECT_TRUE(watch.added().empty());
}

TEST_F(CameraPlacementFixture, ADragOutsideAFloorPlanViewIsRefusedAndOpensNothing)
{
    for (const int viewType : {2, 3, 4, 6}) {
        SCOPED_TRACE(viewType);
        mView.setViewType(viewType);
        // A new watch for each view type makes the count below that of a single drag.
        const testing_support::ReportWatch watch;
        dragCamera(kCamera, Location2(0, 0), Location2(0, 80));
        EXPECT_TRUE(mOpened.empty());
        EXPECT_EQ(watch.countCode(kCameraNeedsPlanView), 1);
    }
}

TEST_F(CameraPlacementFixture, ADragInAPlanWithoutAFirstFloorIsRefused)
{
    // The view type stays 1, so the refusal can come only from the missing floor.
    mDocument.removeFloorPlan(1);
    const testing_support::ReportWatch watch;
    dragCamera(kCamera, Location2(0, 0), Location2(0, 80));
    EXPECT_TRUE(mOpened.empty());
    EXPECT_EQ(watch.countCode(kNoFirstFloor), 1);
}

} // namespace
