#pragma once
// What the runs of the real program in this folder share: a maximized plan
// window with a line across it, and pictures compared pixel by pixel after
// the toolkit had time to paint.
#include <cstdint>

#include <gtest/gtest.h>

#include <wx/mdi.h>
#include <wx/uiaction.h>

#include "app/CadWindow.h"
#include "app/frameWindow.h"
#include "appdraw/PlanWindowRun.h"
#include "common/TestSupport.h"
#include "common/WindowPicture.h"

namespace appplan {

inline void settle(int milliseconds)
{
    testing_support::pumpEventsUntil([] { return false; }, milliseconds);
}

// How many pixels differ; -1 for pictures of different sizes.
inline int differingPixels(const testing_support::Picture& a, const testing_support::Picture& b)
{
    if (a.width != b.width || a.height != b.height) {
        return -1;
    }
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        count += a.pixels[i] != b.pixels[i] ? 1 : 0;
    }
    return count;
}

// File > New Plan in a 900 by 700 frame, its window maximized: the window,
// its client size in the arguments; null (and a failure) when no plan
// window came or it is no larger than 400 by 300.
inline CadWindow* openMaximizedPlanWindow(int32_t& width, int32_t& height)
{
    gFrameWindow->SetSize(900, 700);
    settle(200);
    CadWindow* window = appdraw::openNewPlanWindow();
    if (window == nullptr) {
        ADD_FAILURE() << "no plan window came";
        return nullptr;
    }
    window->getNativeFrame()->Maximize(true);
    settle(300);
    window->getClientSize(width, height);
    EXPECT_GT(width, 400);
    EXPECT_GT(height, 300);
    return width > 400 && height > 300 ? window : nullptr;
}

// An arrow line dragged across the middle of the window.
inline void drawLineAcrossMiddle(CadWindow& window, int32_t width, int32_t height)
{
    appdraw::choose(appdraw::kTextArrow);
    settle(100);
    appdraw::drag(window, width / 2 - 150, height / 2 - 40, width / 2 + 100, height / 2 + 30);
}

// A maximized new plan window with a line dragged across its middle, the
// pointer moved off the frame and Select Objects chosen; null (and a
// failure) when no plan window came.
inline CadWindow* openPlanWithLineAcross(int32_t& width, int32_t& height)
{
    CadWindow* window = openMaximizedPlanWindow(width, height);
    if (window == nullptr) {
        return nullptr;
    }
    wxUIActionSimulator user;
    user.MouseMove(gFrameWindow->GetScreenRect().GetRight() + 50, 5);
    settle(100);
    drawLineAcrossMiddle(*window, width, height);
    appdraw::choose(kCommandSelectObjects);
    settle(100);
    return window;
}

} // namespace appplan
