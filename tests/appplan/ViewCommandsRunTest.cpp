// The real program in this process: with a line drawn in a new plan, Zoom
// Out and then Undo Zoom give back the transform and the very picture on the
// screen; Show Crosshairs flips its check mark and its preference; Display
// Reference Grid shows the grid's dots where the grid's steps fall on the
// screen, and takes them away again.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/uiaction.h>

#include "app/CadWindow.h"
#include "app/frameWindow.h"
#include "appdraw/PlanWindowRun.h"
#include "appplan/RunPictures.h"
#include "common/WindowPicture.h"
#include "document/genPlanInfo.h"
#include "foundation/devTrans.h"
#include "model/editGrid.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

using testing_support::Picture;
using testing_support::bufferOf;
using testing_support::pumpEventsUntil;
using testing_support::screenOf;

namespace {

using namespace appdraw;
using appplan::differingPixels;
using appplan::settle;

constexpr int32_t kZoomOut = 403;
constexpr int32_t kZoomIn = 590;
constexpr int32_t kUndoZoom = 402;
constexpr int32_t kShowCrosshairs = 474;
constexpr int32_t kReferenceGrid = 20108;

// What the screen shows once it shows the window's own picture.
Picture shownPicture(CadWindow& window)
{
    window.getCanvas()->Update();
    settle(200);
    const Picture buffer = bufferOf(window);
    Picture screen;
    pumpEventsUntil(
        [&] {
            screen = screenOf(*window.getCanvas());
            return differingPixels(screen, buffer) == 0;
        },
        3000);
    return screen;
}

bool isCheckedInViewCommandsRun(int32_t id)
{
    wxMenuItem* item = gFrameWindow->GetMenuBar()->FindItem(id);
    return item != nullptr && item->IsChecked();
}

} // namespace

TEST(ViewCommandsRun, UndoZoomGivesBackThePictureAndTheGridAndCrosshairsFollowTheirItems)
{
    ProgramRunGuards guards;
    Picture before;
    Picture zoomed;
    Picture undone;
    bool sameTransform = false;
    bool crossHairBefore = false;
    bool crossHairAfter = false;
    bool checkBefore = false;
    bool checkAfter = false;
    bool gridCheck = false;
    bool gridCheckAfter = true;
    int latticeHits = 0;
    int latticePoints = 0;
    int gridPixels = -1;
    int leftAfterGrid = -1;
    double stepPixels = 0.0;
    const rgbColor gridColour(180, 180, 255);
    const uint32_t gridPixel = (uint32_t(gridColour.red) << 16) | (uint32_t(gridColour.green) << 8) | gridColour.blue;

    const testing_support::ProgramRun run = testing_support::runProgramInProcess([&] {
        ASSERT_NE(gFrameWindow, nullptr);
        int32_t width = 0;
        int32_t height = 0;
        CadWindow* window = appplan::openPlanWithLineAcross(width, height);
        ASSERT_NE(window, nullptr);
        window->invalidate();
        TovelView& view = *window->getViewPtr();
        before = shownPicture(*window);
        const devTrans start = view.getTransform();

        choose(kZoomOut);
        zoomed = shownPicture(*window);
        choose(kUndoZoom);
        undone = shownPicture(*window);
        const Location2 probe(17.125, -230.5);
        sameTransform = view.getTransform().getScaleX() == start.getScaleX() &&
                        view.getTransform().getScaleY() == start.getScaleY() &&
                        view.getTransform().planToDevice(probe).x == start.planToDevice(probe).x &&
                        view.getTransform().planToDevice(probe).y == start.planToDevice(probe).y;

        // Show Crosshairs.
        crossHairBefore = getPrefMgr().getInt(93) != 0;
        checkBefore = isCheckedInViewCommandsRun(kShowCrosshairs);
        choose(kShowCrosshairs);
        settle(100);
        crossHairAfter = getPrefMgr().getInt(93) != 0;
        checkAfter = isCheckedInViewCommandsRun(kShowCrosshairs);
        choose(kShowCrosshairs);
        settle(100);

        // Close enough that the grid shows in its own colour.
        const editGrid& grid = view.getGenInfo()->getReferenceGrid();
        // The spacing counts the length subdivisions of the plan's units.
        const double step = grid.mSpacing / view.getBasePlanPtr()->getUnitDivisions();
        for (int i = 0; i < 12 && step * view.getTransform().getDevScale() < 12.0; ++i) {
            choose(kZoomIn);
            settle(100);
        }
        stepPixels = step * view.getTransform().getDevScale();
        const Picture plain = shownPicture(*window);
        choose(kReferenceGrid);
        gridCheck = isCheckedInViewCommandsRun(kReferenceGrid);
        const Picture withGrid = shownPicture(*window);
        gridPixels = 0;
        for (const uint32_t pixel : withGrid.pixels) {
            gridPixels += pixel == gridPixel ? 1 : 0;
        }
        // A dot at each step of the grid about a point well away from the line.
        const devTrans& transform = view.getTransform();
        const Location2 middle = transform.deviceToPlan(Location2(width / 5.0, height * 4.0 / 5.0));
        const double baseX = std::floor(middle.x / step) * step;
        const double baseY = std::floor(middle.y / step) * step;
        for (int i = -3; i <= 3; ++i) {
            for (int j = -3; j <= 3; ++j) {
                const Location2 device = transform.planToDevice(Location2(baseX + i * step, baseY + j * step));
                const int x = static_cast<int>(std::lround(device.x));
                const int y = static_cast<int>(std::lround(device.y));
                if (!withGrid.inside(x - 1, y - 1) || !withGrid.inside(x + 1, y + 1)) {
                    continue;
                }
                bool hit = false;
                for (int dy = -1; dy <= 1 && !hit; ++dy) {
                    for (int dx = -1; dx <= 1 && !hit; ++dx) {
                        hit = withGrid.inside(x + dx, y + dy) && withGrid.at(x + dx, y + dy) == gridPixel;
                    }
                }
                latticeHits += hit ? 1 : 0;
                ++latticePoints;
            }
        }
        choose(kReferenceGrid);
        gridCheckAfter = isCheckedInViewCommandsRun(kReferenceGrid);
        leftAfterGrid = differingPixels(shownPicture(*window), plain);
        choose(115);
        pumpEventsUntil([] { return getChildWindows().empty(); }, 5000);
    });

    expectCleanRun(run);
    ASSERT_GT(before.width, 0);
    EXPECT_GT(differingPixels(before, zoomed), 0) << "Zoom Out changed nothing on the screen";
    EXPECT_TRUE(sameTransform) << "Undo Zoom did not give back the transform";
    EXPECT_EQ(differingPixels(before, undone), 0) << "Undo Zoom did not give back the picture";

    EXPECT_EQ(crossHairAfter, !crossHairBefore);
    EXPECT_EQ(checkBefore, crossHairBefore);
    EXPECT_EQ(checkAfter, crossHairAfter);

    EXPECT_GE(stepPixels, 10.0);
    EXPECT_TRUE(gridCheck);
    EXPECT_FALSE(gridCheckAfter);
    EXPECT_GT(gridPixels, 0);
    EXPECT_GE(latticePoints, 4);
    EXPECT_EQ(latticeHits, latticePoints) << "the grid's dots are not where its steps fall";
    EXPECT_EQ(leftAfterGrid, 0) << "the grid is still on the screen after it was turned off";
}
