// The real program in this process: with a line drawn in a new plan, Window >
// Pan Window chosen with the menu keys and a drag with the pointer move the
// view with the pointer: the plan point under the press ends under the
// release, the line shows moved by the drag on the screen as a full paint
// shows it, and the window is back in Select Objects after the one gesture.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include <wx/mdi.h>
#include <wx/uiaction.h>

#include "app/CadWindow.h"
#include "app/EditingOverlayWindow.h"
#include "app/frameWindow.h"
#include "appdraw/PlanWindowRun.h"
#include "appplan/RunPictures.h"
#include "common/PlanLines.h"
#include "common/WindowPicture.h"
#include "document/plan.h"
#include "foundation/devTrans.h"
#include "shell/TovelView.h"

using testing_support::Picture;
using testing_support::bufferOf;
using testing_support::pumpEventsUntil;
using testing_support::screenOf;

namespace {

using namespace appdraw;
using appplan::differingPixels;
using appplan::drawLineAcrossMiddle;
using appplan::openMaximizedPlanWindow;
using appplan::settle;

constexpr int32_t kPanWindow = 20043;

// Of the points at tenths along the segment (ends left out), how many have
// a pixel other than the background within two pixels.
int markedAlongInPanWindowRun(const Picture& picture, const Location2& a, const Location2& b, uint32_t background)
{
    int count = 0;
    for (int i = 1; i <= 9; ++i) {
        const int cx = static_cast<int>(std::lround(a.x + (b.x - a.x) * i / 10.0));
        const int cy = static_cast<int>(std::lround(a.y + (b.y - a.y) * i / 10.0));
        bool marked = false;
        for (int dy = -2; dy <= 2 && !marked; ++dy) {
            for (int dx = -2; dx <= 2 && !marked; ++dx) {
                marked = picture.inside(cx + dx, cy + dy) && picture.at(cx + dx, cy + dy) != background;
            }
        }
        count += marked ? 1 : 0;
    }
    return count;
}

// Keys and the pointer as the user's own, through the display.
void keysToFrame(wxUIActionSimulator& user)
{
    // Without a window manager the keyboard follows the pointer.
    const wxRect frame = gFrameWindow->GetScreenRect();
    user.MouseMove(frame.GetLeft() + frame.GetWidth() / 2, frame.GetTop() + frame.GetHeight() / 2);
    settle(150);
}

int overlayShown(CadWindow& window)
{
    const EditingOverlayWindow* overlay = window.getPlanWindowOverlay();
    return overlay == nullptr ? -1 : overlay->IsShown() ? 1 : 0;
}

} // namespace

TEST(PanWindowRun, PanWindowFromTheMenuMovesTheViewWithTheDragForOneGesture)
{
    ProgramRunGuards guards;
    int32_t modeAfterMenu = -1;
    int32_t modeAfterDrag = -1;
    size_t lines = 0;
    Location2 planUnderPress;
    Location2 pressClient;
    Location2 pressPointAfter;
    wxPoint press;
    wxPoint releasePoint;
    Location2 startBefore;
    Location2 endBefore;
    Location2 startAfter;
    Location2 endAfter;
    Picture before;
    Picture after;
    Picture screenAfter;
    Picture fullPaint;
    // Whether the editing overlay showed half way through the drag and after
    // the release (-1: the window had none).
    int overlayDuringDrag = -1;
    int overlayAfterRelease = -1;
    const uint32_t background = static_cast<uint32_t>(backgroundPixel()) & 0xFFFFFFu;

    const testing_support::ProgramRun run = testing_support::runProgramInProcess([&] {
        ASSERT_NE(gFrameWindow, nullptr);
        hideCrossHair();
        int32_t width = 0;
        int32_t height = 0;
        CadWindow* window = openMaximizedPlanWindow(width, height);
        ASSERT_NE(window, nullptr);

        // A line across the middle of the window.
        drawLineAcrossMiddle(*window, width, height);
        auto* floor = dynamic_cast<plan*>(window->getViewPtr()->getBasePlanPtr());
        ASSERT_NE(floor, nullptr);
        lines = testing_support::linesOf(*floor).size();
        ASSERT_EQ(lines, 1u);
        const Line& line = *testing_support::linesOf(*floor).front();
        choose(kCommandSelectObjects);
        settle(100);
        window->invalidate();
        window->getCanvas()->Update();
        settle(200);
        TovelView& view = *window->getViewPtr();
        startBefore = view.getTransform().planToDevice(line.getEndPoint(STARTV));
        endBefore = view.getTransform().planToDevice(line.getEndPoint(ENDV));
        before = bufferOf(*window);

        // Window > Pan Window, with the keys of the menus.
        wxUIActionSimulator user;
        keysToFrame(user);
        user.Char('w', wxMOD_ALT);
        settle(300);
        user.Char('p');
        pumpEventsUntil([&] { return window->getEditInfo()->getMode() == kPanWindow; }, 1500);
        if (window->getEditInfo()->getMode() != kPanWindow) {
            // Another item of the menu shares the letter: it is only
            // highlighted, and Enter chooses it.
            user.Char(WXK_RETURN);
            pumpEventsUntil([&] { return window->getEditInfo()->getMode() == kPanWindow; }, 1500);
        }
        modeAfterMenu = window->getEditInfo()->getMode();
        settle(200);

        // A drag with the pointer, away from the line.
        press = window->getCanvas()->ClientToScreen(wxPoint(width / 2 - 60, height / 2 + 90));
        releasePoint = press + wxPoint(70, -45);
        pressClient = Location2(width / 2 - 60, height / 2 + 90);
        planUnderPress = view.getTransform().deviceToPlan(pressClient);
        user.MouseMove(press);
        settle(100);
        user.MouseDown();
        settle(100);
        for (int i = 1; i <= 8; ++i) {
            user.MouseMove(press + wxPoint(70 * i / 8, -45 * i / 8));
            settle(40);
            if (i == 4) {
                overlayDuringDrag = overlayShown(*window);
            }
        }
        settle(150);
        user.MouseUp();
        pumpEventsUntil([&] { return window->getEditInfo()->getMoveEdit() == nullptr; }, 1500);
        settle(300);
        overlayAfterRelease = overlayShown(*window);
        modeAfterDrag = window->getEditInfo()->getMode();
        pressPointAfter = view.getTransform().planToDevice(planUnderPress);
        startAfter = view.getTransform().planToDevice(line.getEndPoint(STARTV));
        endAfter = view.getTransform().planToDevice(line.getEndPoint(ENDV));
        window->getCanvas()->Update();
        settle(200);
        after = bufferOf(*window);
        pumpEventsUntil(
            [&] {
                screenAfter = screenOf(*window->getCanvas());
                return differingPixels(screenAfter, after) == 0;
            },
            3000);
        // What a full paint of the moved view shows.
        window->invalidate();
        window->getCanvas()->Update();
        settle(200);
        fullPaint = bufferOf(*window);
        choose(115);
        pumpEventsUntil([] { return getChildWindows().empty(); }, 5000);
    });

    expectCleanRun(run);
    ASSERT_EQ(lines, 1u);
    EXPECT_EQ(modeAfterMenu, kPanWindow) << "the menu keys did not choose Pan Window";
    // The edits' overlay is away while the view moves and back after.
    EXPECT_EQ(overlayDuringDrag, 0);
    EXPECT_EQ(overlayAfterRelease, 1);
    // The plan point under the press is under the release.
    const wxPoint moved = releasePoint - press;
    EXPECT_EQ(moved, wxPoint(70, -45));
    EXPECT_NEAR(pressPointAfter.x, pressClient.x + moved.x, 0.5);
    EXPECT_NEAR(pressPointAfter.y, pressClient.y + moved.y, 0.5);
    // The line moved with it.
    EXPECT_NEAR(startAfter.x - startBefore.x, moved.x, 0.5);
    EXPECT_NEAR(startAfter.y - startBefore.y, moved.y, 0.5);
    EXPECT_NEAR(endAfter.x - endBefore.x, moved.x, 0.5);
    EXPECT_NEAR(endAfter.y - endBefore.y, moved.y, 0.5);
    // The line shows where the drag put it, and no longer where it was.
    ASSERT_GT(before.width, 0);
    EXPECT_EQ(markedAlongInPanWindowRun(before, startBefore, endBefore, background), 9);
    EXPECT_EQ(markedAlongInPanWindowRun(after, startAfter, endAfter, background), 9) << "the line is not shown moved";
    EXPECT_EQ(markedAlongInPanWindowRun(after, startBefore, endBefore, background), 0) << "the line is still shown where it was";
    // Every pixel of the line moved by the drag.
    int unmoved = 0;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            const int tx = x + moved.x;
            const int ty = y + moved.y;
            if (before.at(x, y) != background && after.inside(tx, ty) && after.at(tx, ty) != before.at(x, y)) {
                ++unmoved;
            }
        }
    }
    EXPECT_EQ(unmoved, 0);
    EXPECT_EQ(differingPixels(screenAfter, after), 0) << "the screen does not show the window's picture";
    EXPECT_EQ(differingPixels(after, fullPaint), 0) << "the panned picture is not what a full paint shows";
    // Pan Window serves one gesture.
    EXPECT_EQ(modeAfterDrag, kCommandSelectObjects);
}
