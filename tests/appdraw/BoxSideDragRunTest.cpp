// The real program in this process: a CAD rectangle selected with a click
// shows one side handle in the middle of each of its four sides; the handle
// of its right side dragged with the mouse moves that side alone, as one undo
// step, and the window draws the wider box.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/CadWindow.h"
#include "app/mdiWindow.h"
#include "appdraw/PlanWindowRun.h"
#include "cad/CadRect.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/EdgeEditBehaviorGroup.h"
#include "edit/EditInfo.h"
#include "edit/edit.h"
#include "edit/editHandle.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"

using namespace appdraw;

namespace {

// The plan's CAD rectangles, in its object order.
std::vector<CadRect*> boxesOf(plan& floor)
{
    std::vector<CadRect*> boxes;
    for (lobject* object : floor.getAnnotationList()) {
        if (auto* box = dynamic_cast<CadRect*>(object)) {
            boxes.push_back(box);
        }
    }
    return boxes;
}

// The box's extent on the screen: left, top, right, bottom.
std::array<double, 4> shownExtent(const CadRect& box, const devTrans& transform)
{
    std::array<double, 4> extent{1e9, 1e9, -1e9, -1e9};
    for (const Location2& corner : box.getCorners()) {
        const Location2 shown = transform.planToDevice(corner);
        extent[0] = std::min(extent[0], shown.x);
        extent[1] = std::min(extent[1], shown.y);
        extent[2] = std::max(extent[2], shown.x);
        extent[3] = std::max(extent[3], shown.y);
    }
    return extent;
}

void expectExtent(const std::array<double, 4>& extent, const std::array<double, 4>& expected)
{
    for (size_t i = 0; i < extent.size(); ++i) {
        EXPECT_NEAR(extent[i], expected[i], 1e-6) << "side " << i << " (left, top, right, bottom)";
    }
}

} // namespace

TEST(BoxSideDragRun, EachSideOfASelectedBoxHasItsHandleAndTheRightOneDragsThatSideAlone)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        const devTrans transform = view.getTransform();
        // A box from (100, 120) to (220, 180) on the screen, its axis along
        // the window's x from the middle of its left side.
        auto* box = new CadRect;
        box->setAxis(pvector(transform.deviceToPlan(Location2(100, 150)), transform.deviceToPlan(Location2(220, 150))));
        box->setWidth(transform.deviceToPlan(Location2(100, 120)).distanceTo(transform.deviceToPlan(Location2(100, 180))));
        box->initForPlan(floor, floor);
        floor->addObject(box);
        const std::vector<int64_t> before = bufferPixels(*window);
        ASSERT_FALSE(before.empty());
        ASSERT_GT(inkAround(before, background, Location2(220, 135), 1), 0) << "the box is not drawn";
        ASSERT_EQ(inkAround(before, background, Location2(260, 135), 3), 0);

        // A click on its top side selects it.
        click(*window, 140, 120);
        ASSERT_NE(info.getEdit(), nullptr) << "the click selected nothing";
        const std::vector<editHandle> sides = handlesOfKind<EdgeEditBehaviorGroup>(*info.getEdit());
        ASSERT_EQ(sides.size(), 4u) << "the selected box does not show a handle on each side";
        // In outline order: top, right, bottom, left.
        const std::array<Location2, 4> middles{Location2(160, 120), Location2(220, 150), Location2(160, 180),
                                               Location2(100, 150)};
        for (size_t i = 0; i < sides.size(); ++i) {
            EXPECT_NEAR(sides[i].devicePoint.distanceTo(middles[i]), 0.0, 1.0) << "side handle " << i;
        }
        const int32_t stepsBefore = undoSteps(document);

        // The right side's handle dragged 40 pixels out and 10 down: the side
        // moves straight out to the drop point, which the plan's snap grid
        // (whole inches) takes to its nearest line; the other three stay.
        drag(*window, 220, 150, 260, 160);
        ASSERT_EQ(boxesOf(*floor).size(), 1u);
        ASSERT_EQ(boxesOf(*floor).front(), box);
        const Location2 dropped = transform.deviceToPlan(Location2(260, 160));
        const double right = transform.planToDevice(Location2(std::round(dropped.x), dropped.y)).x;
        const double pixelsPerInch = transform.planToDevice(Location2(1, 0)).distanceTo(transform.planToDevice(Location2(0, 0)));
        EXPECT_LE(std::fabs(right - 260.0), 0.5 * pixelsPerInch + 1e-9) << "the side did not go to the drop point";
        expectExtent(shownExtent(*box, transform), {100, 120, right, 180});
        EXPECT_EQ(undoSteps(document), stepsBefore + 1);
        // Clicked off the box, which shows as a plain outline again: the
        // right side is drawn where it went, the left side where it was,
        // and nothing is left where the right side stood.
        click(*window, 320, 320);
        const std::vector<int64_t> after = bufferPixels(*window);
        ASSERT_FALSE(after.empty());
        EXPECT_GT(inkAround(after, background, Location2(260, 135), 1), 0) << "the moved side is not drawn";
        EXPECT_EQ(inkAround(after, background, Location2(220, 135), 3), 0) << "the side still shows where it was";
        EXPECT_GT(inkAround(after, background, Location2(100, 165), 1), 0) << "the opposite side is not drawn";
    });
}

