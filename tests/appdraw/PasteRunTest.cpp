// The real program in this process: Edit > Copy takes the selected lines,
// Edit > Paste waits for the click that puts the copy down there; the window
// then edits what was pasted in the mode it was in before the paste, Undo
// takes the copy back, and a saved plan keeps it.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appdraw/PlanWindowRun.h"
#include "common/ReportWatch.h"
#include "edit/CopyManager.h"
#include "error/MessagingSystem.h"
#include "shell/CommandIds.h"

using testing_support::linesOf;

namespace {

using namespace appdraw;

constexpr int32_t kCut = 20194;
constexpr int32_t kCopy = 20195;
constexpr int32_t kPasteHoldPosition = 20199;

Location2 midpointOf(const Line& line)
{
    const Location2 a = line.getEndPoint(STARTV);
    const Location2 b = line.getEndPoint(ENDV);
    return Location2((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
}

// Edit > Paste, then the click at the device point.
void pasteAt(CadWindow& window, EditInfo& info, int x, int y)
{
    choose(kCommandPasteMode);
    pumpEventsUntil([&] { return info.getMode() == kCommandPasteMode; }, 3000);
    ASSERT_EQ(info.getMode(), kCommandPasteMode) << "Paste did not wait for its click";
    click(window, x, y);
}

} // namespace

TEST(PasteRun, APastedLineIsTheEditedObjectInTheModeBeforeThePasteUndoTakesItAndSavingKeepsIt)
{
    CopyManager::getInstance().clear();
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        Line* original = drawAndSelectLine(*window, Location2(100, 150), Location2(300, 150), Location2(170, 151));
        ASSERT_NE(original, nullptr) << "no line was drawn and selected";
        const Location2 start = original->getEndPoint(STARTV);
        const double length = original->getLength();
        // The Edit menu offers Copy for the selected line, Paste not yet.
        pumpEventsUntil([] { return false; }, 100);
        wxMenuBar* bar = gFrameWindow->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->IsEnabled(kCopy));
        EXPECT_FALSE(bar->IsEnabled(kCommandPasteMode));
        choose(kCopy);
        pumpEventsUntil([] { return false; }, 100);
        ASSERT_TRUE(CopyManager::getInstance().canPaste()) << "Copy held nothing";
        EXPECT_TRUE(gFrameWindow->GetMenuBar()->IsEnabled(kCommandPasteMode)) << "Paste stays greyed after Copy";

        struct Case {
            // The mode chosen before the paste; 0 for none (Select Objects).
            int32_t before;
            int y;
        };
        std::vector<Line*> known{original};
        for (const Case c : {Case{0, 300}, Case{kTextArrow, 360}}) {
            SCOPED_TRACE(c.before);
            if (c.before != 0) {
                choose(c.before);
                pumpEventsUntil([&] { return info.getMode() == c.before; }, 3000);
            }
            const int32_t stepsBefore = undoSteps(document);
            pasteAt(*window, info, 200, c.y);
            ASSERT_EQ(linesOf(*floor).size(), known.size() + 1) << "the paste placed no line";
            Line* pasted = newLine(*floor, known);
            ASSERT_NE(pasted, nullptr);
            known.push_back(pasted);
            EXPECT_NEAR(pasted->getLength(), length, 1e-9);
            // The copy's middle lies where the click was; the original stayed.
            const Location2 clicked = view.getTransform().deviceToPlan(Location2(200, c.y));
            EXPECT_NEAR(midpointOf(*pasted).distanceTo(clicked), 0.0, length / 50);
            EXPECT_NEAR(original->getEndPoint(STARTV).distanceTo(start), 0.0, 1e-9);
            ASSERT_NE(info.getEdit(), nullptr) << "the pasted line is not edited";
            EXPECT_EQ(info.getEdit()->getObject(), pasted);
            EXPECT_EQ(info.getMode(), c.before != 0 ? c.before : kCommandSelectObjects);
            EXPECT_GT(undoSteps(document), stepsBefore) << "the paste took no undo step";
        }

        const ReadBackLines read = linesReadBack(document, *floor, "paste-run");
        EXPECT_EQ(read.lines.size(), 3u) << "the saved plan lost a pasted line";

        const std::vector<Line*> undone = linesAfterUndo(view);
        ASSERT_EQ(undone.size(), 2u) << "Undo left the last pasted line";
        const bool originalStays = std::any_of(undone.begin(), undone.end(), [&](const Line* line) {
            return line->getEndPoint(STARTV).distanceTo(start) < 1e-9;
        });
        EXPECT_TRUE(originalStays) << "Undo took the original line";
    });
}

TEST(PasteHoldRun, PasteHoldPositionPutsTheCopyWhereItWasCopiedAndKeepsTheMode)
{
    CopyManager::getInstance().clear();
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        Line* original = drawAndSelectLine(*window, Location2(100, 150), Location2(300, 150), Location2(170, 151));
        ASSERT_NE(original, nullptr) << "no line was drawn and selected";
        choose(kCopy);
        pumpEventsUntil([] { return false; }, 100);
        const int32_t stepsBefore = undoSteps(document);
        choose(kPasteHoldPosition);
        pumpEventsUntil([] { return false; }, 200);
        ASSERT_EQ(linesOf(*floor).size(), 2u) << "nothing was pasted";
        Line* pasted = newLine(*floor, {original});
        ASSERT_NE(pasted, nullptr);
        EXPECT_NEAR(pasted->getEndPoint(STARTV).distanceTo(original->getEndPoint(STARTV)), 0.0, 1e-9);
        EXPECT_NEAR(pasted->getEndPoint(ENDV).distanceTo(original->getEndPoint(ENDV)), 0.0, 1e-9);
        EXPECT_EQ(info.getMode(), kCommandSelectObjects);
        ASSERT_NE(info.getEdit(), nullptr);
        EXPECT_EQ(info.getEdit()->getObject(), pasted);
        EXPECT_GT(undoSteps(document), stepsBefore) << "the paste took no undo step";
    });
}

TEST(PasteCutRun, CutTakesTheLineAwayAndPasteBringsItBackAtTheClick)
{
    CopyManager::getInstance().clear();
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        Line* original = drawAndSelectLine(*window, Location2(100, 150), Location2(300, 150), Location2(170, 151));
        ASSERT_NE(original, nullptr) << "no line was drawn and selected";
        const double length = original->getLength();
        choose(kCut);
        pumpEventsUntil([] { return false; }, 100);
        EXPECT_TRUE(linesOf(*floor).empty()) << "Cut left the line";
        ASSERT_TRUE(CopyManager::getInstance().canPaste()) << "Cut kept nothing to paste";
        pasteAt(*window, info, 220, 320);
        const std::vector<Line*> lines = linesOf(*floor);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines.front()->getLength(), length, 1e-9);
        const Location2 clicked = view.getTransform().deviceToPlan(Location2(220, 320));
        EXPECT_NEAR(midpointOf(*lines.front()).distanceTo(clicked), 0.0, length / 50);
    });
}

TEST(PasteRunSeveral, TwoCopiedLinesArePastedAsOneSelectionOfTheirOwn)
{
    CopyManager::getInstance().clear();
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        choose(kTextArrow);
        pumpEventsUntil([&] { return info.getMode() == kTextArrow; }, 3000);
        drag(*window, 100, 150, 300, 150);
        drag(*window, 100, 200, 300, 200);
        const std::vector<Line*> drawn = linesOf(*floor);
        ASSERT_EQ(drawn.size(), 2u);
        choose(kCommandSelectObjects);
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
        // A box around both selects them.
        drag(*window, 60, 110, 340, 240);
        ASSERT_NE(info.getEdit(), nullptr);
        ASSERT_EQ(info.getEdit()->getSelection().size(), 2u) << "the box did not select both lines";
        choose(kCopy);
        pumpEventsUntil([] { return false; }, 100);
        ASSERT_TRUE(CopyManager::getInstance().canPaste()) << "the copy put no plan objects on the clipboard";

        pasteAt(*window, info, 200, 320);
        const std::vector<Line*> lines = linesOf(*floor);
        ASSERT_EQ(lines.size(), 4u);
        std::vector<lobject*> pasted;
        for (Line* line : lines) {
            if (std::find(drawn.begin(), drawn.end(), line) == drawn.end()) {
                pasted.push_back(line);
            }
        }
        ASSERT_EQ(pasted.size(), 2u);
        ASSERT_NE(info.getEdit(), nullptr);
        std::vector<lobject*> selected = info.getEdit()->getSelection();
        std::sort(selected.begin(), selected.end());
        std::sort(pasted.begin(), pasted.end());
        EXPECT_EQ(selected, pasted) << "the pasted lines are not the selection";
        EXPECT_FALSE(info.getEdit()->isSingleObjectEdit());
        EXPECT_EQ(info.getMode(), kCommandSelectObjects);
        // Still 50 units apart, their middle where the click was.
        const Location2 a = midpointOf(*static_cast<Line*>(pasted[0]));
        const Location2 b = midpointOf(*static_cast<Line*>(pasted[1]));
        EXPECT_NEAR(a.distanceTo(b), midpointOf(*drawn[0]).distanceTo(midpointOf(*drawn[1])), 1e-6);
        const Location2 clicked = view.getTransform().deviceToPlan(Location2(200, 320));
        EXPECT_NEAR(Location2((a.x + b.x) / 2, (a.y + b.y) / 2).distanceTo(clicked), 0.0, 2.0);
    });
}

TEST(PasteRunEmpty, PasteWithNothingCopiedSaysSoAndStaysInItsMode)
{
    CopyManager::getInstance().clear();
    const ProgramRunGuards guards;
    int32_t modeAfter = 0;
    size_t lines = 1;
    int told = 0;
    const testing_support::ProgramRun run = testing_support::runProgramInProcess([&] {
        hideCrossHair();
        CadWindow* window = openNewPlanWindow();
        ASSERT_NE(window, nullptr);
        // The message goes to the log, where the run reads it.
        MessageModeGuard logged(kModeLogOnly);
        testing_support::ReportWatch watch;
        choose(kCommandPasteMode);
        told = watch.countCode(272032173);
        pumpEventsUntil([] { return false; }, 200);
        modeAfter = window->getEditInfo()->getMode();
        click(*window, 200, 300);
        lines = linesOf(*dynamic_cast<plan*>(window->getViewPtr()->getBasePlanPtr())).size();
    });
    EXPECT_TRUE(run.scriptRan);
    EXPECT_EQ(modeAfter, kCommandSelectObjects);
    EXPECT_EQ(lines, 0u);
    EXPECT_EQ(told, 1) << "no message said there was nothing to paste";
}
