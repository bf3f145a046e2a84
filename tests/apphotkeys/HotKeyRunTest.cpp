// The real program in this process: its plan window puts the plan hot keys
// on the frame (Ctrl+Z reaches Undo, Ctrl+Y Redo), the Edit menu shows them
// after the labels, and Undo and Redo are enabled exactly when there is
// something to undo or redo.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/event.h>
#include <wx/menu.h>

#include "app/AcceleratorTables.h"
#include "app/CadWindow.h"
#include "app/TovelView.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "edit/mouseEvent.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "host/KeyState.h"

using testing_support::pumpEventsUntil;

namespace {

// The command the frame's toolkit accelerators give a key; -1 for none.
int acceleratorCommand(int keyCode, bool control)
{
    const wxAcceleratorTable* table = gFrameWindow->GetAcceleratorTable();
    if (table == nullptr || !table->IsOk()) {
        return -1;
    }
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = keyCode;
    key.SetControlDown(control);
    return table->GetCommand(key);
}

// Sends the frame the command an accelerator gives, as a key press does.
void pressAccelerator(int keyCode, bool control)
{
    const int command = acceleratorCommand(keyCode, control);
    ASSERT_NE(command, -1) << keyCode;
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(gFrameWindow);
    gFrameWindow->GetEventHandler()->ProcessEvent(event);
}

void choose(int command)
{
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(gFrameWindow);
    gFrameWindow->GetEventHandler()->ProcessEvent(event);
}

struct MenuState {
    bool undo = false;
    bool redo = false;
    bool operator==(const MenuState&) const = default;
};

MenuState undoRedoState()
{
    wxMenuBar* bar = gFrameWindow->GetMenuBar();
    return {bar->IsEnabled(655), bar->IsEnabled(667)};
}

std::ostream& operator<<(std::ostream& out, const MenuState& state)
{
    return out << "undo " << state.undo << ", redo " << state.redo;
}

} // namespace

TEST(HotKeyRun, PlanHotKeysReachUndoAndRedoAndTheMenusFollow)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(gUseMetric != 0);
    testing_support::VariableGuard<double> pickDistance(gPickDistance);
    testing_support::KeyStateGuard keys;
    std::vector<int> startCommands;
    std::vector<int> planCommands;
    std::vector<std::string> labels;
    std::vector<MenuState> states;
    std::vector<size_t> objects;

    const testing_support::ProgramRun run = testing_support::runProgramInProcess([&] {
        ASSERT_NE(gFrameWindow, nullptr);
        // Before any plan: New Plan has its key, Undo has none.
        startCommands = {acceleratorCommand('N', true), acceleratorCommand('Z', true)};

        choose(101);
        pumpEventsUntil([] { return getChildWindows().size() == 1; }, 5000);
        ASSERT_EQ(getChildWindows().size(), 1u);
        auto* window = dynamic_cast<CadWindow*>(getChildWindows().front());
        ASSERT_NE(window, nullptr);
        pumpEventsUntil([&] { return window->getEditInfo()->getMode() == 359; }, 3000);
        pumpEventsUntil([] { return acceleratorCommand('Z', true) == 655; }, 3000);
        planCommands = {acceleratorCommand('Z', true), acceleratorCommand('Y', true), acceleratorCommand(WXK_DELETE, false),
                        acceleratorCommand('Z', false), acceleratorCommand('N', true)};
        wxMenuBar* bar = gFrameWindow->GetMenuBar();
        for (const int command : {655, 667, 101, 105}) {
            labels.push_back(bar->GetLabel(command).utf8_string());
        }
        // Undo and redo read the plan back: ask the view for it every time.
        const auto objectCount = [window] {
            plan* floor = window->getViewPtr() != nullptr ? window->getViewPtr()->getPlanPtr() : nullptr;
            return floor != nullptr ? floor->getAnnotationList().size() : size_t{0};
        };
        Document* document = window->getViewPtr()->getDocument();
        ASSERT_NE(document, nullptr);
        states.push_back(undoRedoState());

        // A line with an arrow drawn with the mouse is one undo step.
        choose(20092);
        pumpEventsUntil([&] { return window->getEditInfo()->getMode() == 20092; }, 3000);
        const size_t before = objectCount();
        host::setKeyDown(host::Key::LeftButton, true);
        window->windowProc(wm::kLButtonDown, kMouseKeyLeft, packMousePoint(100, 100));
        window->windowProc(wm::kMouseMove, kMouseKeyLeft, packMousePoint(150, 120));
        window->windowProc(wm::kMouseMove, kMouseKeyLeft, packMousePoint(220, 160));
        host::setKeyDown(host::Key::LeftButton, false);
        window->windowProc(wm::kLButtonUp, 0, packMousePoint(220, 160));
        pumpEventsUntil([&] { return document->canUndo(); }, 5000);
        objects.push_back(objectCount() - before);
        states.push_back(undoRedoState());

        // Ctrl+Z takes it back; Undo has nothing left, Redo has.
        pressAccelerator('Z', true);
        pumpEventsUntil([&] { return objectCount() == before; }, 5000);
        objects.push_back(objectCount() - before);
        states.push_back(undoRedoState());

        // Ctrl+Y brings it back.
        pressAccelerator('Y', true);
        pumpEventsUntil([&] { return objectCount() == before + 1; }, 5000);
        objects.push_back(objectCount() - before);
        states.push_back(undoRedoState());
    });

    EXPECT_TRUE(run.scriptRan);
    EXPECT_EQ(run.exitCode, 0);
    for (const host::MessageBoxRequest& box : run.boxes) {
        ADD_FAILURE() << "unexpected box: " << box.caption << ": " << box.text;
    }
    EXPECT_EQ(startCommands, (std::vector<int>{101, -1}));
    EXPECT_EQ(planCommands, (std::vector<int>{655, 667, 654, kEditBehaviorCommand, 101}));
    EXPECT_EQ(labels, (std::vector<std::string>{"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "&New Plan\tCtrl+N", "&Save\tCtrl+S"}));
    EXPECT_EQ(objects, (std::vector<size_t>{1, 0, 1}));
    EXPECT_EQ(states, (std::vector<MenuState>{{false, false}, {true, false}, {false, true}, {true, false}}));
}
