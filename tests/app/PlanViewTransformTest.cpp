// A plan view's 3D transform (through which edits and snaps read the
// pointer) maps plan points to the same pixels as its 2D transform (through
// which the plan is drawn), whatever changed the 2D one.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/TovelView.h"
#include "app/mdiWindow.h"
#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"

namespace {

// The largest distance between where the two transforms put a few plan
// points, and between the plan points the 3D one finds under their pixels.
double largestMismatch(const TovelView& view)
{
    double worst = 0.0;
    const devTrans& flat = view.getTransform();
    const devTrans3& deep = view.getDevTrans3();
    for (const Location2 device : {Location2(0.0, 0.0), Location2(37.0, 411.0), Location2(600.0, 20.0),
                                   Location2(321.5, 240.25)}) {
        const Location2 plan = flat.deviceToPlan(device);
        const Location3 through = deep.planToDevice3(Location3(plan, 0.0));
        worst = std::max(worst, std::hypot(through.x - device.x, through.y - device.y));
        // The pick ray under the pixel meets the plan's plane at the same point.
        const segment3 ray = deep.getViewRay(Location3(device, 0.0));
        const double t = -ray.getStart().z / ray.getOffset().z;
        const Location2 hit(ray.getStart().x + ray.getOffset().x * t, ray.getStart().y + ray.getOffset().y * t);
        worst = std::max(worst, hit.distanceTo(plan) * std::fabs(flat.getScaleX()));
    }
    return worst;
}

struct Change {
    std::string name;
    std::function<void(TovelView&)> apply;
};

} // namespace

TEST(PlanViewTransform, ThePointerTransformFollowsEveryChangeOfTheDrawingTransform)
{
    const std::vector<Change> changes = {
        {"set", [](TovelView& v) { v.setTransform(devTrans(640.0, 480.0, 320.0, 240.0)); }},
        {"set 2D", [](TovelView& v) { v.setTransform2D(devTrans(800.0, 500.0, 40.0, 25.0)); }},
        {"zoom to a rectangle", [](TovelView& v) { v.zoomToDeviceRect(WindowRect{100, 50, 400, 300}); }},
        {"scroll", [](TovelView& v) { v.zoomToDeviceRect(WindowRect{-130, 70, 510, 550}); }},
        {"new device size", [](TovelView& v) { v.setDeviceSize(1280.0, 900.0); }},
        {"undo zoom", [](TovelView& v) {
             v.rememberView();
             v.zoomToDeviceRect(WindowRect{0, 0, 64, 48});
             v.restorePreviousView();
         }},
    };
    for (const int type : {1, 2}) {
        TovelView view;
        view.setTransform(devTrans(640.0, 480.0, 100.0, 75.0));
        view.setViewType(type);
        EXPECT_LE(largestMismatch(view), 1e-6) << "view type " << type << " when the type is set";
        for (const Change& change : changes) {
            change.apply(view);
            EXPECT_LE(largestMismatch(view), 1e-6) << "view type " << type << " after " << change.name;
        }
    }
}

TEST(PlanViewTransform, AViewThatIsNoPlanViewKeepsItsOwn3DTransform)
{
    TovelView view;
    devTrans3 camera(400.0, 300.0);
    camera.placeCamera(Location3(10.0, 20.0, 0.0), 100.0, 30.0, 60.0);
    view.getDevTrans3() = camera;
    view.setTransform(devTrans(640.0, 480.0, 100.0, 75.0));
    view.zoomToDeviceRect(WindowRect{100, 50, 400, 300});
    const Location3 probe(3.0, 4.0, 5.0);
    const Location3 expected = camera.planToDevice3(probe);
    const Location3 actual = view.getDevTrans3().planToDevice3(probe);
    EXPECT_DOUBLE_EQ(actual.x, expected.x);
    EXPECT_DOUBLE_EQ(actual.y, expected.y);
    EXPECT_DOUBLE_EQ(actual.z, expected.z);
}
