#pragma once
// A window's edit state: a stack of entries, each with the edit controller
// waiting for input, the edit controller of a running drag (the move edit)
// and the mode (command id) of the entry. Transient tools push an entry and
// pop it when done. All accessors work on the top entry. The entries own
// their controllers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "edit/mouseEvent.h"

class EditBehavior;
class SnapQuery;
class edit;

class EditInfo {
public:
    struct Entry {
        edit* mEdit = nullptr;
        edit* mMoveEdit = nullptr;
        int32_t mMode = -1;
    };

    // One entry without edits and without a mode.
    EditInfo();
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
    // Sets every entry field that holds the controller to null.
    void forgetEdit(const edit* controller);

    // While set, the window does not snap.
    bool isSnappingSuppressed() const { return mSnappingSuppressed; }
    void setSnappingSuppressed(bool suppressed) { mSnappingSuppressed = suppressed; }

    // The behaviour that owns the current gesture of the active edit, or null.
    EditBehavior* getActiveBehavior() const;
    // Lets the active behaviour add its snap positions to the query.
    void collectSnapCandidates(SnapQuery& query) const;
    // Lets the active behaviour adjust the query.
    void configureSnapQuery(SnapQuery& query) const;

private:
    Entry& top() { return mEntries.back(); }
    const Entry& top() const { return mEntries.back(); }

    std::vector<Entry> mEntries;
    int32_t mLastMouseX = 0;
    int32_t mLastMouseY = 0;
    bool mSnappingSuppressed = false;
};
