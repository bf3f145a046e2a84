// The real program in this process: a command chosen from a selected line's
// context menu acts on that line, though the toolkit takes the frame's
// activation away while the menu shows; leaving the program still ends the
// selection.
#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/menu.h>

#include "shell/StatusText.h"
#include "app/basePlanWindow.h"
#include "appdraw/PlanWindowRun.h"
#include "cad/cirArc.h"
#include "common/StateGuards.h"

using testing_support::linesOf;

namespace {

using namespace appdraw;

constexpr int32_t kLineOrArc = 249;

void deactivateFrame()
{
    wxActivateEvent leave(wxEVT_ACTIVATE, false);
    leave.SetEventObject(gFrameWindow);
    gFrameWindow->GetEventHandler()->ProcessEvent(leave);
}

} // namespace

TEST(ContextMenuRun, ChangeLineArcFromTheContextMenuBendsTheLineThoughTheFrameLostItsActivation)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        Line* line = drawAndSelectLine(*window, Location2(100, 150), Location2(250, 150), Location2(170, 151));
        ASSERT_NE(line, nullptr) << "no line was drawn and selected";

        // The menu shows as a popup does: the frame loses its activation,
        // then the user chooses the item.
        const bool offered = chooseFromContextMenu(*window, 170, 151, kLineOrArc, deactivateFrame);
        ASSERT_TRUE(offered) << "the line's context menu has no Change Line/Arc";
        ASSERT_EQ(linesOf(*floor).size(), 1u);
        EXPECT_NE(dynamic_cast<cirArc*>(linesOf(*floor).front()), nullptr) << "the chosen command did not bend the line";
        EXPECT_NE(info.getEdit(), nullptr) << "the selection ended while the menu showed";

        // Leaving the program ends the selection.
        deactivateFrame();
        pumpEventsUntil([] { return false; }, 100);
        EXPECT_EQ(info.getEdit(), nullptr) << "the selection outlived leaving the program";
    });
}

TEST(EditCommandPromptRun, TheCommandsOfASelectedLinesContextMenuShowWhatTheyDoWhenHighlighted)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        Line* line = drawAndSelectLine(*window, Location2(100, 150), Location2(250, 150), Location2(170, 151));
        ASSERT_NE(line, nullptr) << "no line was drawn and selected";
        const std::vector<int32_t> offered = info.getEdit()->getCommandIds();
        const std::pair<int32_t, const char*> prompts[] = {
            {kLineOrArc, "Change selected line to an arc, or selected arc to a line."},
            {654, "Delete the selected object."},
            {650, "Unmark this object and mark the next in this position."},
            {651, "Open this object for detailed modification."},
            {20019, "Slow the move speed relative to the cursor for more accurate moving."},
        };
        for (const auto& [command, prompt] : prompts) {
            EXPECT_NE(std::find(offered.begin(), offered.end(), command), offered.end())
                << command << " is not offered for the line";
            wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, command);
            gFrameWindow->ProcessWindowEvent(highlight);
            EXPECT_EQ(getMainStatusText(), prompt) << command;
        }
    });
}
