#pragma once
// A window's edit state: a stack of entries, each with the edit controller
// waiting for input, the edit controller of a running drag (the move edit)
// and the mode (command id) of the entry. Transient tools push an entry and
// pop it when done. All accessors work on the top entry. The entries own
// their controllers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "edit/mouseEvent.h"
#include "foundation/Location2.h"

class EditBehavior;
class Location3;
class SnapEngine;
class SnapCandidate;
class SnapQuery;
class SnapSettings;
class drawingContext;
class lobject;
class TovelView;
class basePlanWindow;
class edit;

// Command ids that run as transient tools (window pan, image-area copy, zoom
// box) in an entry of their own.
const std::vector<int32_t>& getTransientCommands();
const std::vector<int32_t>& getZoomBoxCommands();
const std::vector<int32_t>& getCameraSpinCommands();
bool containsCommandId(const std::vector<int32_t>& list, int32_t id);
void addUniqueCommandId(std::vector<int32_t>& list, int32_t id);

// Mode predicates on command ids.
bool isDoorMode(int32_t mode);
bool isWindowMode(int32_t mode);
bool isOpeningMode(int32_t mode);
bool isArchitecturalBlockMode(int32_t mode);
bool isPlaceDoorMenuMode(int32_t mode);
bool isSelectOrBlockMode(int32_t mode);
bool isLibraryItemMode(int32_t mode);
bool isElectricalMode(int32_t mode);
bool isWallHatchMode(int32_t mode);
bool isFireplaceMode(int32_t mode);
bool isPathMode(int32_t mode);

// The most modes the history keeps.
constexpr size_t kModeHistoryLimit = 100;

class EditInfo {
public:
    struct Entry {
        edit* mEdit = nullptr;
        edit* mMoveEdit = nullptr;
        int32_t mMode = -1;
    };

    // One entry without edits and without a mode, for the window's view.
    explicit EditInfo(TovelView* view = nullptr);
    // Ends the controllers of every entry.
    ~EditInfo();
    EditInfo(const EditInfo&) = delete;
    EditInfo& operator=(const EditInfo&) = delete;

    edit* getEdit() const { return top().mEdit; }
    // The running drag's edit controller, null when none runs.
    edit* getMoveEdit() const { return top().mMoveEdit; }
    // The edit, else the move edit, else null.
    edit* getActiveEdit() const;
    int32_t getMode() const { return top().mMode; }

    // Ownership of the controller passes to the entry; the one it held
    // before is not ended here.
    void setEdit(edit* controller) { top().mEdit = controller; }
    void clearEdit() { top().mEdit = nullptr; }
    void setMoveEdit(edit* controller) { top().mMoveEdit = controller; }
    // With an edit: with showHandles it hides its handles for the drag, and
    // it takes the mouse. With null and showHandles the old move edit shows
    // its handles again. Then the move edit is replaced.
    void setMoveEdit(edit* controller, bool showHandles);
    // The active edit's top behaviour's Ctrl state, else the live key.
    bool isControlDown() const;
    void setMode(int32_t mode) { top().mMode = mode; }
    void pushEntry(const Entry& entry) { mEntries.push_back(entry); }
    // The bottom entry always stays.
    void popEntry();
    size_t getEntryCount() const { return mEntries.size(); }

    // A pointer move: handed to the active edit unless it repeats the last
    // point. Exceptions are reported here.
    bool mouseMove(const mouseEvent& event);
    // A release while a drag runs: the move edit's release. A release that
    // replaced the move edit ends the old one.
    bool finishMoveEdit(const mouseEvent& event);
    // A release while a drag runs, for the window: the move edit's release,
    // then the drag either goes on (an unfinished tool), becomes the main
    // edit again, or is discarded by the window. handled is the release's
    // answer; the result says whether the move edit lives on.
    bool endMoveEdit(const mouseEvent& event, basePlanWindow& window, bool& handled);
    // Sets every entry field that holds the controller to null.
    void forgetEdit(const edit* controller);
    // The release of a drag, with the snap reset when it finished and a
    // finished transient edit closed; exceptions are reported here.
    bool finishMoveEditSafe(const mouseEvent& event, basePlanWindow& window);
    // The window cancels a drag: an unfinished gesture stays unless forced;
    // a selection drag that validates becomes the main edit again (true),
    // any other the window discards.
    bool cancelMoveEdit(basePlanWindow& window, bool force);
    // A command reaches the window while it edits: run by the edit as its
    // move edit, which then becomes the main edit again unless its gesture
    // goes on.
    void onCommand(int32_t commandId, bool restart);
    // Lets the running behaviour prepare a snap candidate.
    void forwardSnapCandidate(SnapCandidate& candidate) const;
    // Ends every edit but one inside a running behaviour (false then).
    bool releaseEdits();
    // A dimension line goes away: no edit keeps it.
    void forgetObject(const lobject* object);
    // Every entry's move edit, then its edit, draw their feedback and handles.
    void drawEdits(drawingContext& context) const;
    // Deletes without the orderly end; for an edit no window holds.
    static void deleteEdit(edit*& controller);

    // --- Modes ----------------------------------------------------------------------
    // Switches the window to a new mode with a new edit for it; a transient
    // mode runs in an entry of its own. Answers whether a command queued for
    // the window was posted; false when switching is blocked or the view
    // has no plan.
    bool setModeEdit(basePlanWindow& window, int32_t mode, int32_t returnMode);
    // Switches to the mode at the history index (the window's default mode
    // outside the history) without changing the history.
    bool restoreMode(basePlanWindow& window, bool pressButton);
    // The window's next and previous mode commands.
    void nextMode(basePlanWindow& window);
    void previousMode(basePlanWindow& window);
    // Steps back in the history and answers the mode there (select objects
    // when the history is empty).
    int32_t popPreviousMode();
    // Closes an edit flagged close-when-finished: the transient entry is
    // popped and the window returns to the edit's return mode.
    bool closeFinishedEdit(basePlanWindow& window);

    const std::vector<int32_t>& getModeHistory() const { return mModeHistory; }
    // Writes a mode the window has reached into the history after the
    // current index, which then stands on it.
    void recordMode(int32_t mode);
    int32_t getHistoryIndex() const { return mHistoryIndex; }
    bool isModeSwitchEnabled() const { return mModeSwitchEnabled; }

    // Blocks mode switches for its lifetime.
    class ModeSwitchBlocker {
    public:
        explicit ModeSwitchBlocker(EditInfo& info) : mInfo(info), mSaved(info.mModeSwitchEnabled)
        {
            info.mModeSwitchEnabled = false;
        }
        ~ModeSwitchBlocker() { mInfo.mModeSwitchEnabled = mSaved; }
        ModeSwitchBlocker(const ModeSwitchBlocker&) = delete;
        ModeSwitchBlocker& operator=(const ModeSwitchBlocker&) = delete;

    private:
        EditInfo& mInfo;
        bool mSaved;
    };

    // While set, the window does not snap.
    bool isSnappingSuppressed() const { return mSnappingSuppressed; }
    void setSnappingSuppressed(bool suppressed) { mSnappingSuppressed = suppressed; }
    // The window's snap pass, made on first use; null without a view.
    SnapEngine* getSnapEngine();
    // Runs the snap pass for the pointer at the device point.
    void snapAt(const Location2& devicePoint);
    // Runs the pass for the device point unless the last pass ran there: a
    // press where no move came first (the end of the previous drag, a
    // click where the pointer already stood) snaps like any other point.
    void snapAtUnlessDone(const Location2& devicePoint);
    // The result of the last pass, when it ran for this device point and
    // found one; else null.
    const SnapSettings* getSnapAt(const Location2& devicePoint) const;
    // Forgets the last pass (and the extensions it acquired, also those it
    // tracks when asked).
    void resetSnap(bool alsoTracking);

    // The behaviour that owns the current gesture of the active edit, or null.
    EditBehavior* getActiveBehavior() const;
    // Lets the active behaviour add its snap positions to the query.
    void collectSnapCandidates(SnapQuery& query) const;
    // Lets the active behaviour adjust the query.
    void configureSnapQuery(SnapQuery& query) const;

private:
    Entry& top() { return mEntries.back(); }
    const Entry& top() const { return mEntries.back(); }

    // A selection drag that still validates becomes the main edit again
    // (true); any other the window discards.
    bool restoreOrDiscardMoveEdit(edit& move, basePlanWindow& window);
    bool switchRestoring(basePlanWindow& window, int32_t mode);

    TovelView* mView;
    std::vector<Entry> mEntries;
    std::vector<int32_t> mModeHistory;
    int32_t mHistoryIndex = -1;
    bool mRestoring = false;
    bool mModeSwitchEnabled = true;
    int32_t mLastMouseX = 0;
    int32_t mLastMouseY = 0;
    bool mSnappingSuppressed = false;
    std::unique_ptr<SnapEngine> mSnapEngine;
    // The device point of the last snap pass.
    Location2 mSnapDevicePoint;
    bool mSnapPassed = false;
};
