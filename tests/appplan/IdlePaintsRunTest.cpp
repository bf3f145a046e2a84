// The real program in this process: once the pointer has crossed a plan
// window and rests, the window paints no more. Each paint of a plan window
// copies its whole picture to the screen; a window that went on painting by
// itself would keep the screen behind the program.
#include <cstdint>

#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include "app/CadWindow.h"
#include "app/frameWindow.h"
#include "appdraw/PlanWindowRun.h"
#include "appplan/RunPictures.h"

namespace {

using namespace appdraw;
using appplan::openMaximizedPlanWindow;
using appplan::settle;

} // namespace

TEST(IdlePaintsRun, APlanWindowThePointerCrossedPaintsNoMoreOnceThePointerRests)
{
    ProgramRunGuards guards;
    int paintsWhileMoving = 0;
    int paintsAtRest = 0;
    const testing_support::ProgramRun run = testing_support::runProgramInProcess([&] {
        ASSERT_NE(gFrameWindow, nullptr);
        int32_t width = 0;
        int32_t height = 0;
        CadWindow* window = openMaximizedPlanWindow(width, height);
        ASSERT_NE(window, nullptr);
        wxWindow* canvas = window->getCanvas();
        int paints = 0;
        canvas->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
        // The pointer across the window, as a hand moves it, then off it.
        wxUIActionSimulator user;
        for (int i = 1; i <= 12; ++i) {
            user.MouseMove(canvas->ClientToScreen(wxPoint(width * i / 14, height / 3 + i * 10)));
            settle(30);
        }
        settle(100);
        paintsWhileMoving = paints;
        user.MouseMove(gFrameWindow->GetScreenRect().GetRight() + 50, 5);
        settle(400);
        paints = 0;
        settle(1500);
        paintsAtRest = paints;
    });
    expectCleanRun(run);
    // The cross-hair follows the pointer: the count sees the window's paints.
    EXPECT_GT(paintsWhileMoving, 0);
    EXPECT_LE(paintsAtRest, 1) << "the window went on painting with the pointer at rest";
}
