#pragma once
// The edit controller through which a window edits its plan: the object it
// edits, the list of selected objects, the stack of behaviours offered each
// press, and the state of the gesture under way.
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "edit/mouseEvent.h"
#include "foundation/Location2.h"

class Document;
class EditBehavior;
class EditInfo;
class TovelView;
class editEntry;
class lobject;

// Bits of an edit's flags.
constexpr uint8_t kEditFlagStep = 0x01;
constexpr uint8_t kEditFlagCloseWhenFinished = 0x02;
constexpr uint8_t kEditFlagLock = 0x04;
constexpr uint8_t kEditFlagCopyMode = 0x08;

constexpr int32_t kDefaultDoubleClickMode = 651;
// A separator between context menu items.
constexpr int32_t kMenuSeparator = -1;

class edit {
public:
    explicit edit(TovelView& view);
    // Releases everything; an edit deleted without destroy says so on the
    // debug output.
    ~edit();
    edit(const edit&) = delete;
    edit& operator=(const edit&) = delete;

    // The orderly end: takes the edit out of its window's edit state, clears
    // its behaviours, takes an undo snapshot, deletes it and nulls the
    // pointer.
    static void destroy(edit*& controller);

    TovelView& getView() const { return *mView; }
    Document* getDocPtr() const;
    // The edit state of the view's window, or null.
    EditInfo* getEditInfo() const;

    // The single edited object, null when there is none.
    lobject* getObject() const { return mObject; }
    void setObject(lobject* object) { mObject = object; }

    // The selection list, in selection order. The controller owns its entries.
    const std::list<std::unique_ptr<editEntry>>& getEntries() const { return mEntries; }
    void insertEntryAtFront(std::unique_ptr<editEntry> entry);
    void appendEntry(std::unique_ptr<editEntry> entry);
    // Empties the selection list.
    void clearEntries();

    // --- Behaviour stack ------------------------------------------------------------
    // Appends the behaviour, which gets this controller as its owner. A null
    // behaviour is a failed check and nothing is pushed.
    void pushBehavior(std::unique_ptr<EditBehavior> behavior);
    const std::vector<std::unique_ptr<EditBehavior>>& getBehaviors() const { return mBehaviors; }
    void clearBehaviors();
    // The behaviour that owns the current gesture: the first with a selected
    // handle that is not finished, else the first with a selected handle,
    // else null.
    EditBehavior* getTopBehavior() const;
    bool inPotentiallyReentrantRoutine() const;
    // Of handles that lie on each other, across all behaviours in stack
    // order, only the first can be drawn and grabbed.
    void markDuplicateHandles();
    // True without a top behaviour; false while it runs; else whether it is
    // finished.
    bool isTopFinished() const;

    // --- Mouse ----------------------------------------------------------------------
    // Hands the button of the record to the top behaviour (0 left .. 4
    // second extra button).
    void setKeyState(int32_t button);
    // Offers a press to the behaviours in stack order; the first that takes
    // it owns the gesture. When none does, the status bar shows the object's
    // prompt or the number of selected objects.
    bool offerPointToBehaviors(int x, int y);
    // A press: starts the gesture of the top behaviour at the point.
    bool buttonDown(const mouseEvent& event);
    bool beginAtPoint(int x, int y);
    // A pointer move at the device point.
    bool mouseMoved(const Location2& point);
    // The drag step of a move.
    void trackMove(const Location2& point);
    // A release: ends the gesture (the behaviour commits) and takes an undo
    // snapshot. Ignored while a behaviour runs.
    bool buttonUp(const mouseEvent& event);
    void abortBehaviors();
    // Runs the second step of the top behaviour; false while a behaviour
    // runs or without one.
    bool runSecondStep();

    // Whether the gesture is still a click: the pointer never left the click
    // tolerance since the press.
    bool isStillClick() const;
    bool withinClickTolerance() const;

    // --- Coordinates ----------------------------------------------------------------
    Location2 toPlanPoint(const Location2& device) const;
    Location2 toDevicePoint(const Location2& plan) const;
    const Location2& getDownPoint() const { return mDownPoint; }
    const Location2& getCurrentDevicePoint() const { return mCurrentPoint; }
    const Location2& getPlanPoint() const { return mPlanPoint; }
    void setPlanPoint(const Location2& point) { mPlanPoint = point; }

    // --- Refresh cycle --------------------------------------------------------------
    // Runs once when the edit is made: reset, handles shown, the frame told.
    void initialize();
    // Recomputes what depends on the selection.
    void reset();
    // Hides the handles for a gesture.
    void refreshSelection();
    void showHandles();
    // Rebuilds every behaviour's handles; nested calls do nothing.
    void refreshHandles();
    // After a command of the window: reset, an undo snapshot unless the
    // undo delay is 0, the mode back to the window's default unless kept,
    // and the frame told.
    void resetAfterCommand();
    // Runs a command: offered to the behaviours in stack order until one
    // takes it, then an undo snapshot.
    void doCommand(int32_t commandId);
    void rebuildCommandIds();
    // Whether the edit can go on: it is not closing and its view shows a
    // plan.
    bool validate() const;
    const std::vector<int32_t>& getCommandIds() const { return mCommandIds; }
    // The context menu items: 872 first, then every id above 0, with a
    // separator after 654 unless it is last.
    std::vector<int32_t> buildContextMenu() const;
    bool isKeepMode() const { return mKeepMode; }
    void setKeepMode(bool on) { mKeepMode = on; }

    // --- State ----------------------------------------------------------------------
    bool isInitialized() const { return mInitialized; }
    void setInitialized(bool on) { mInitialized = on; }
    uint8_t getFlags() const { return mFlags; }
    void setFlag(uint8_t flag, bool on);
    int32_t getMode() const { return mMode; }
    void setMode(int32_t mode) { mMode = mode; }
    int32_t getReturnMode() const { return mReturnMode; }
    void setReturnMode(int32_t mode) { mReturnMode = mode; }
    int32_t getDoubleClickMode() const { return mDoubleClickMode; }
    // The cursor the mode's creation behaviour shows.
    int32_t getCreationCursor() const;
    bool isCommandMode() const { return mCommandMode; }
    void setCommandMode(bool on) { mCommandMode = on; }
    // The precision level: -1 at construction, 10 after accurate move; the
    // setter ignores 0.
    int32_t getPrecision() const { return mPrecision; }
    void setPrecision(int32_t level);
    bool hasMovedSinceFeedback() const { return mMovedSinceFeedback; }
    void setMovedSinceFeedback(bool on) { mMovedSinceFeedback = on; }
    const mouseEvent& getLastMouseEvent() const { return mLastMouseEvent; }

    // Snapping: with no-snapping set the window snaps nothing for this edit;
    // with object-snapping clear it snaps only while a drag runs.
    bool isNoSnapping() const { return mNoSnapping; }
    void setNoSnapping(bool on) { mNoSnapping = on; }
    bool isObjectSnapping() const { return mObjectSnapping; }
    void setObjectSnapping(bool on) { mObjectSnapping = on; }

    // The number of selection entries, as last taken from the list.
    int32_t getEntryCount() const { return mEntryCount; }
    void updateEntryCount();

private:
    void showUnacceptedPrompt() const;

    Location2 mDownPoint;
    std::list<std::unique_ptr<editEntry>> mEntries;
    bool mInitialized = false;
    uint8_t mFlags = 0;
    bool mInReentrantRoutine = false;
    int32_t mEntryCount = 0;
    int32_t mReturnMode = 0;
    TovelView* mView;
    Location2 mCurrentPoint;
    int32_t mPrecision = -1;
    Location2 mPlanPoint;
    int32_t mMode = -1;
    int32_t mDoubleClickMode = kDefaultDoubleClickMode;
    bool mCommandMode = false;
    bool mDestroyCalled = false;
    bool mClosing = false;
    std::vector<std::unique_ptr<EditBehavior>> mBehaviors;
    mouseEvent mLastMouseEvent;
    bool mMovedBeyondClick = false;
    std::vector<int32_t> mCommandIds;
    bool mKeepMode = false;
    bool mRefreshing = false;
    bool mMovedSinceFeedback = true;
    bool mNoSnapping = false;
    bool mObjectSnapping = false;
    // Not owned.
    lobject* mObject = nullptr;
};
