#pragma once
// What the edit framework and snapping need of a window that shows a plan (a
// 2D plan window or a 3D window). The window classes implement it.
#include <cstdint>
#include <string>

class EditInfo;
class FindInfo;

class basePlanWindow {
public:
    virtual ~basePlanWindow() = default;

    // Whether the window shows a 3D view of its plan.
    virtual bool is3DView() const = 0;
    // The hit test: runs the search over the objects of the shown plan near
    // the search's point (through the plan's spatial index while "Use Space
    // Partitioning" is on).
    virtual void hitTest(FindInfo& info) = 0;
    // Asks for the window to be drawn again.
    virtual void refreshWindow() = 0;
    // The window's edit state; null for a window that does not edit.
    virtual EditInfo* getEditInfo() { return nullptr; }

    // --- Mode switching -------------------------------------------------------------
    // Ends the window's current mode before another one starts.
    virtual void endCurrentMode() {}
    // Forgets the snap marks and extensions of the last gesture.
    virtual void resetSnapManager() {}
    // Forgets the pointer-state records of the last gesture.
    virtual void resetPointerState() {}
    // Posts the first command queued for the window to its frame; answers
    // whether one was posted.
    virtual bool postFirstQueuedCommand() { return false; }
    // The mode the window returns to when no other is asked for.
    virtual int32_t getDefaultMode() const { return 359; }
    // Drops the window's move edit after its drag, told whether the edit
    // failed its validation.
    virtual void discardMoveEdit(bool) {}
    // Shows the mode's button pressed on the toolbar.
    virtual void pressModeButton(int32_t) {}

    // --- What a document asks of the windows that show it -------------------------
    // Whether the window has been fully created.
    virtual bool isCreated() const { return true; }
    // Whether the window is a 2D plan window (one that edits a plan).
    virtual bool isPlanWindow() const { return false; }
    // Asks the window to close; the window may refuse. True when it closed.
    virtual bool requestClose() { return true; }
    // Closes the window at once (a close message handled on the spot).
    virtual void closeNow() {}
    // Ends the window's current edit behaviour and refreshes its command state.
    virtual void resetEdit() {}
    // Throws away the window's space-partition cache.
    virtual void dropSpacePartitionCache() {}
    // A materials-list window answers the name of the list it holds; false
    // when it holds none (or is not a materials-list window).
    virtual bool getMaterialsListName(std::string&) const { return false; }
    // Cuts the links between a materials-list window and its list.
    virtual void detachMaterialsList() {}
    // Shows the view's facts on the toolbars and the status bar, and
    // refreshes the window's title.
    virtual void showViewFacts() {}
};
