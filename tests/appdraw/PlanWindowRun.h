#pragma once
// Driving the real program's plan window from inside the test process: menu
// commands, mouse gestures as the window's messages, the undo steps taken and
// the window buffer's pixels.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/menu.h>

#include "app/CadWindow.h"
#include "app/basePlanWindow.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "cad/Line.h"
#include "common/PlanLines.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "edit/EndEditBehaviorGroup.h"
#include "edit/MoveEditBehaviorGroup.h"
#include "edit/edit.h"
#include "edit/editHandle.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "host/DrawDevice.h"
#include "host/KeyState.h"
#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

namespace appdraw {

using testing_support::pumpEventsUntil;

inline constexpr int32_t kTextArrow = 20092;
// "Cross Hair On".
inline constexpr int kCrossHairOnPref = 93;

// The moves a run sends are no pointer's over the screen: no cross-hair
// follows them into the pictures the run reads.
inline void hideCrossHair()
{
    getPrefMgr().values().setInt(kCrossHairOnPref, 0);
}

inline void choose(int command)
{
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(gFrameWindow);
    gFrameWindow->GetEventHandler()->ProcessEvent(event);
}

inline void press(mdiWindow& window, int x, int y)
{
    host::setKeyDown(host::Key::LeftButton, true);
    window.windowProc(wm::kMouseMove, 0, packMousePoint(x, y));
    window.windowProc(wm::kLButtonDown, kMouseKeyLeft, packMousePoint(x, y));
}

inline void release(mdiWindow& window, int x, int y)
{
    host::setKeyDown(host::Key::LeftButton, false);
    window.windowProc(wm::kLButtonUp, 0, packMousePoint(x, y));
}

// A press, a few moves on the way and a release, as a hand drags.
inline void drag(mdiWindow& window, int x0, int y0, int x1, int y1)
{
    press(window, x0, y0);
    for (int i = 1; i <= 4; ++i) {
        window.windowProc(wm::kMouseMove, kMouseKeyLeft,
                          packMousePoint(x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4));
    }
    release(window, x1, y1);
    pumpEventsUntil([] { return false; }, 100);
}

inline void click(mdiWindow& window, int x, int y)
{
    press(window, x, y);
    release(window, x, y);
    pumpEventsUntil([] { return false; }, 100);
}

// A double click as the window hears it: press, release, the second press
// as a double click, and its release.
inline void doubleClick(mdiWindow& window, int x, int y)
{
    press(window, x, y);
    release(window, x, y);
    host::setKeyDown(host::Key::LeftButton, true);
    window.windowProc(wm::kLButtonDblClk, kMouseKeyLeft, packMousePoint(x, y));
    release(window, x, y);
    pumpEventsUntil([] { return false; }, 100);
}

// The user opens the context menu at the device point and chooses the
// command from it, after the step that happens while the menu shows (if
// any); answers whether the menu offered the command.
inline bool chooseFromContextMenu(mdiWindow& window, int x, int y, int32_t command,
                                  const std::function<void()>& whileShown = {})
{
    bool offered = false;
    testing_support::HookGuard<ContextMenuHook> popups(setContextMenuHook, [&](wxMenu& menu, int32_t, int32_t) {
        offered = menu.FindItem(command) != nullptr;
        if (whileShown) {
            whileShown();
        }
        wxCommandEvent chosen(wxEVT_MENU, command);
        chosen.SetEventObject(window.getCanvas());
        window.getCanvas()->GetEventHandler()->ProcessEvent(chosen);
    });
    host::setKeyDown(host::Key::RightButton, true);
    window.windowProc(wm::kRButtonDown, kMouseKeyRight, packMousePoint(x, y));
    host::setKeyDown(host::Key::RightButton, false);
    window.windowProc(wm::kRButtonUp, 0, packMousePoint(x, y));
    pumpEventsUntil([] { return false; }, 100);
    return offered;
}

// The undo steps the document has taken, once the snapshots waiting for idle
// time were written.
inline int32_t undoSteps(Document& document)
{
    pumpEventsUntil([&] { return !document.isSnapshotDeferred(); }, 2000);
    pumpEventsUntil([] { return false; }, 50);
    return document.getUndoIndex();
}

// The window buffer's pixels (a fixed area at its top left), after a paint.
inline constexpr int kBufferWidth = 400;
inline constexpr int kBufferHeight = 400;

inline std::vector<int64_t> bufferPixels(mdiWindow& window)
{
    window.invalidate();
    window.getCanvas()->Update();
    pumpEventsUntil([] { return false; }, 300);
    std::vector<int64_t> pixels;
    std::unique_ptr<host::Device> device = host::getWindowDevice(window.getBufferKey());
    if (device == nullptr) {
        return pixels;
    }
    for (int y = 0; y < kBufferHeight; ++y) {
        for (int x = 0; x < kBufferWidth; ++x) {
            pixels.push_back(device->getPixel(x, y));
        }
    }
    return pixels;
}

// The pixels that are not background in the square of the radius about the
// point.
inline int inkAround(const std::vector<int64_t>& pixels, int64_t background, const Location2& at, int radius)
{
    int count = 0;
    for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y) {
        for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x) {
            if (x >= 0 && y >= 0 && x < kBufferWidth && y < kBufferHeight &&
                pixels[static_cast<size_t>(y) * kBufferWidth + static_cast<size_t>(x)] != background) {
                ++count;
            }
        }
    }
    return count;
}

// The handles of the edit's first behaviour of the kind, in their order.
template <class Kind>
std::vector<editHandle> handlesOfKind(const edit& current)
{
    for (const auto& behavior : current.getBehaviors()) {
        if (dynamic_cast<const Kind*>(behavior.get()) != nullptr) {
            return behavior->getHandles();
        }
    }
    return {};
}

// The end handles of the edit's end group, start first.
inline std::vector<editHandle> endHandlesOf(const edit& current)
{
    return handlesOfKind<EndEditBehaviorGroupBase>(current);
}

// The line of the plan that is none of the known ones.
inline Line* newLine(plan& floor, const std::vector<Line*>& known)
{
    for (Line* line : testing_support::linesOf(floor)) {
        if (std::find(known.begin(), known.end(), line) == known.end()) {
            return line;
        }
    }
    return nullptr;
}

// The shown handle of the edit's move group (a line moves through it).
inline const editHandle* moveHandleOf(const edit& current)
{
    for (const auto& behavior : current.getBehaviors()) {
        if (dynamic_cast<const MoveLineEditBehaviorGroup*>(behavior.get()) == nullptr) {
            continue;
        }
        for (const editHandle& handle : behavior->getHandles()) {
            if (handle.shape != kHandleShapeCovered && handle.shape != kHandleShapeWholeWindow) {
                return &handle;
            }
        }
    }
    return nullptr;
}

// The document saved as a file in a fresh folder (keeping its own file name)
// and read back from there; null when saving or reading failed.
inline std::unique_ptr<Document> savedAndReadBack(Document& document, const std::string& folderName)
{
    const std::filesystem::path folder = testing_support::makeTempFolder(folderName);
    const std::string path = (folder / "saved.plan").string();
    const std::string name = document.getFileName();
    document.setFileName(path);
    const bool saved = document.save(true) == 0;
    document.setFileName(name);
    auto reread = std::make_unique<Document>();
    const bool read = saved && reread->open(path, false);
    std::filesystem::remove_all(folder);
    return read ? std::move(reread) : nullptr;
}

// The plan saved and read back as savedAndReadBack does: the read document
// and the lines of its floor of the same number; no lines (and a failure)
// when saving, reading or finding that floor failed.
struct ReadBackLines {
    std::unique_ptr<Document> document;
    std::vector<Line*> lines;
};

inline ReadBackLines linesReadBack(Document& document, const plan& floor, const std::string& folderName)
{
    ReadBackLines result;
    result.document = savedAndReadBack(document, folderName);
    if (result.document == nullptr) {
        ADD_FAILURE() << "the plan was not saved and read back";
        return result;
    }
    plan* readFloor = result.document->getFloorPlan(floor.getFloorNumber());
    if (readFloor == nullptr) {
        ADD_FAILURE() << "the read plan has no floor " << floor.getFloorNumber();
        return result;
    }
    result.lines = testing_support::linesOf(*readFloor);
    return result;
}

// What a run of the program in the test changes of the process, put back
// when the run ends.
struct ProgramRunGuards {
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units{gUseMetric != 0};
    testing_support::VariableGuard<double> pickDistance{gPickDistance};
    testing_support::KeyStateGuard keys;
};

// File > New Plan: its plan window once it shows in Select Objects; null
// when no plan window came.
inline CadWindow* openNewPlanWindow()
{
    choose(kCommandNewPlan);
    pumpEventsUntil([] { return getChildWindows().size() == 1; }, 5000);
    if (getChildWindows().size() != 1) {
        return nullptr;
    }
    auto* window = dynamic_cast<CadWindow*>(getChildWindows().front());
    if (window != nullptr) {
        EditInfo& info = *window->getEditInfo();
        pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
    }
    return window;
}

// Draws a line with the mouse in the line mode and, back in Select Objects,
// clicks the point to select it: the plan's one line, or null when the plan
// does not hold exactly one or the click selected nothing.
inline Line* drawAndSelectLine(CadWindow& window, const Location2& from, const Location2& to, const Location2& at)
{
    EditInfo& info = *window.getEditInfo();
    choose(kTextArrow);
    pumpEventsUntil([&] { return info.getMode() == kTextArrow; }, 3000);
    drag(window, static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x), static_cast<int>(to.y));
    plan* floor = dynamic_cast<plan*>(window.getViewPtr()->getBasePlanPtr());
    if (floor == nullptr || testing_support::linesOf(*floor).size() != 1) {
        return nullptr;
    }
    choose(kCommandSelectObjects);
    pumpEventsUntil([&] { return info.getMode() == kCommandSelectObjects; }, 3000);
    click(window, static_cast<int>(at.x), static_cast<int>(at.y));
    return info.getEdit() != nullptr ? testing_support::linesOf(*floor).front() : nullptr;
}

// Edit > Undo, once its snapshot is read back and the window has drawn: the
// lines of the plan the view shows then (none without a plan).
inline std::vector<Line*> linesAfterUndo(TovelView& view)
{
    Document& document = *view.getDocument();
    choose(kCommandUndo);
    pumpEventsUntil([&] { return !document.isSnapshotDeferred(); }, 2000);
    pumpEventsUntil([] { return false; }, 300);
    plan* undone = dynamic_cast<plan*>(view.getBasePlanPtr());
    return undone != nullptr ? testing_support::linesOf(*undone) : std::vector<Line*>{};
}

// The window buffer's value of the plan's background colour.
inline int64_t backgroundPixel()
{
    const rgbColor colour = WindUtilState::getBackgroundColor();
    return host::makeDeviceColor(colour.red, colour.green, colour.blue);
}

// The run ended well, and its only message boxes asked whether to save the
// changed plan as it closed.
inline void expectCleanRun(const testing_support::ProgramRun& run)
{
    EXPECT_TRUE(run.scriptRan);
    EXPECT_EQ(run.exitCode, 0);
    for (const host::MessageBoxRequest& box : run.boxes) {
        if (box.text.find("save") == std::string::npos && box.text.find("Save") == std::string::npos) {
            ADD_FAILURE() << "unexpected box: " << box.caption << ": " << box.text;
        }
    }
}

// A new plan's window in Select Objects and what a run reaches through it.
struct NewPlanWindow {
    CadWindow* window;
    EditInfo& info;
    TovelView& view;
    Document& document;
    plan* floor;
    int64_t background;
};

// Runs the body in the real program on the window of File > New Plan, then
// checks that the run ended well.
template <typename Body>
void runOnNewPlanWindow(Body&& body)
{
    const ProgramRunGuards guards;
    const testing_support::ProgramRun run = testing_support::runProgramInProcess([&] {
        ASSERT_NE(gFrameWindow, nullptr);
        hideCrossHair();
        CadWindow* window = openNewPlanWindow();
        ASSERT_NE(window, nullptr);
        TovelView& view = *window->getViewPtr();
        plan* floor = dynamic_cast<plan*>(view.getBasePlanPtr());
        ASSERT_NE(floor, nullptr);
        body(NewPlanWindow{window, *window->getEditInfo(), view, *view.getDocument(), floor, backgroundPixel()});
    });
    expectCleanRun(run);
}

} // namespace appdraw
