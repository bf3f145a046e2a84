// The real program in this process: with a red line drawn in a new plan,
// Color Off from the menu draws it black, as printed without colour, keeps
// the choice in the plan, checks its item,
// and on again gives back the very picture; Set Background Color, its
// colour picked and OK clicked in the dialog, repaints the plan on the new
// colour.
#include <cstdint>

#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/uiaction.h>

#include "app/CadWindow.h"
#include "app/frameWindow.h"
#include "appdraw/PlanWindowRun.h"
#include "appplan/RunPictures.h"
#include "common/StateGuards.h"
#include "common/WhenShown.h"
#include "common/WindowPicture.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/FileChooser.h"
#include "dialogs/planColorsDlg.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "shell/TovelView.h"

using testing_support::HookGuard;
using testing_support::Picture;
using testing_support::bufferOf;
using testing_support::pumpEventsUntil;

namespace {

using namespace appdraw;
using appplan::differingPixels;
using appplan::settle;

constexpr int32_t kColorOff = 427;
constexpr int32_t kBackgroundColor = 432;

// Update paints only what is already marked as needing it, so the window is invalidated first; the
// pause lets pending events run before the buffer is read.
Picture paintedPicture(CadWindow& window)
{
    window.invalidate();
    window.getCanvas()->Update();
    settle(250);
    return bufferOf(window);
}

// The item is looked up afresh on each call. A missing item reads as unchecked, so only a true
// result shows that the item exists.
bool isChecked(int32_t id)
{
    wxMenuItem* item = gFrameWindow->GetMenuBar()->FindItem(id);
    return item != nullptr && item->IsChecked();
}

int pixelsOf(const Picture& picture, uint32_t colour)
{
    int count = 0;
    for (const uint32_t pixel : picture.pixels) {
        // The whole 32-bit value is compared, so a pixel counts only when its top byte is zero.
        count += pixel == colour ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(ColorCommandsRun, ColorOffAndTheBackgroundColourChangeWhatThePlanShows)
{
    ProgramRunGuards guards;
    const rgbColor chosen(200, 230, 120);
    // Packed as 0xRRGGBB to match the picture's pixels: 200, 230, 120 becomes 0xC8E678.
    const uint32_t chosenPixel = (uint32_t(chosen.red) << 16) | (uint32_t(chosen.green) << 8) | chosen.blue;
    // The hook answers in place of the colour chooser: it writes the colour and returns true as an
    // accepted choice. The guard is declared outside the script, so it covers the whole run.
    HookGuard<ColourChooserHook> chooser(setColourChooserHook, [&](rgbColor& colour, CustomColours&) {
        colour = chosen;
        return true;
    });
    Picture before;
    Picture colourOff;
    Picture colourOn;
    Picture newBackground;
    // Each flag starts at the opposite of what is expected, so a script that ends early cannot
    // pass these checks.
    bool optionOn = false;
    bool optionOff = true;
    bool checkOn = false;
    bool checkOff = true;
    uint32_t background = 0;
    int dialogRuns = 0;

    const testing_support::ProgramRun run = testing_support::runProgramInProcess([&] {
        // A failing ASSERT returns from this lambda only; the checks after the run are still
        // reached.
        ASSERT_NE(gFrameWindow, nullptr);
        hideCrossHair();
        int32_t width = 0;
        int32_t height = 0;
        wxUIActionSimulator user;
        CadWindow* window = appplan::openPlanWithLineAcross(width, height);
        ASSERT_NE(window, nullptr);
        TovelView& view = *window->getViewPtr();
        // The line is red.
        Line* line = newLine(*dynamic_cast<plan*>(view.getBasePlanPtr()), {});
        ASSERT_NE(line, nullptr);
        line->setByLayerColor(byLayerColor(rgbColor(255, 0, 0), false));
        before = paintedPicture(*window);
        // A point near the corner, away from the line, stands for the background.
        background = before.at(5, 5);

        choose(kColorOff);
        colourOff = paintedPicture(*window);
        optionOn = view.getGenInfo()->hasDisplayOption(TovelView::kColorOffOption);
        checkOn = isChecked(kColorOff);
        // The same command a second time switches the option back off.
        choose(kColorOff);
        colourOn = paintedPicture(*window);
        optionOff = view.getGenInfo()->hasDisplayOption(TovelView::kColorOffOption);
        checkOff = isChecked(kColorOff);

        // Set up before the command that opens the dialog, so the clicks are ready when it shows.
        // The counter reveals a dialog that opens twice or not at all.
        testing_support::WhenShown<planColorsDlg> drive([&](planColorsDlg& dialog) {
            ++dialogRuns;
            dialog_driving::settle(150);
            dialog_driving::clickOn(user, dialog.FindWindow(planColorsDlg::kColorButton));
            dialog_driving::clickOn(user, dialog.FindWindow(IDOK));
        });
        choose(kBackgroundColor);
        settle(200);
        newBackground = paintedPicture(*window);
        choose(115);
        pumpEventsUntil([] { return getChildWindows().empty(); }, 5000);
    });

    expectCleanRun(run);
    // An empty picture would meet the zero-count checks without proving anything.
    ASSERT_GT(before.width, 0);
    // Without colour the red line is drawn black, as printed.
    const int redBefore = pixelsOf(before, 0xFF0000u);
    EXPECT_GT(redBefore, 50) << "the red line is not in the picture";
    EXPECT_EQ(pixelsOf(colourOff, 0xFF0000u), 0) << "Color Off left the line red";
    // Every red pixel must have turned black: with 600 red and 100 black before, at least 700 must
    // be black now.
    EXPECT_GE(pixelsOf(colourOff, 0x000000u), pixelsOf(before, 0x000000u) + redBefore);
    EXPECT_TRUE(optionOn);
    EXPECT_TRUE(checkOn);
    EXPECT_FALSE(optionOff);
    EXPECT_FALSE(checkOff);
    EXPECT_EQ(differingPixels(before, colourOn), 0) << "Color Off on again did not give back the picture";

    EXPECT_EQ(dialogRuns, 1);
    EXPECT_NE(background, chosenPixel);
    ASSERT_EQ(newBackground.width, before.width);
    EXPECT_EQ(newBackground.at(5, 5), chosenPixel);
    // Multiplying before dividing keeps the integer arithmetic exact enough: 1000 old background
    // pixels require more than 900 in the new colour, while 9 / 10 alone would be 0.
    EXPECT_GT(pixelsOf(newBackground, chosenPixel), pixelsOf(before, background) * 9 / 10)
        << "the plan is not drawn on the new background colour";
}
