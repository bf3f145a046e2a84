#pragma once
// The edit controller through which a window edits its plan: the object it
// edits, the list of selected objects and the view it works in.
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class EditBehavior;
class TovelView;
class editEntry;
class lobject;

class edit {
public:
    explicit edit(TovelView& view);
    ~edit();
    edit(const edit&) = delete;
    edit& operator=(const edit&) = delete;

    TovelView& getView() const { return *mView; }

    // The single edited object, null when there is none.
    lobject* getObject() const { return mObject; }
    void setObject(lobject* object) { mObject = object; }

    // The selection list, in selection order. The controller owns its entries.
    const std::list<std::unique_ptr<editEntry>>& getEntries() const { return mEntries; }
    void insertEntryAtFront(std::unique_ptr<editEntry> entry);
    void appendEntry(std::unique_ptr<editEntry> entry);

    // The behaviour stack, in push order; the first is offered a click first.
    void pushBehavior(std::unique_ptr<EditBehavior> behavior);
    const std::vector<std::unique_ptr<EditBehavior>>& getBehaviors() const { return mBehaviors; }
    // The behaviour that owns the current gesture: the first with a selected
    // handle that is not finished, else the first with a selected handle,
    // else null.
    EditBehavior* getTopBehavior() const;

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
    std::list<std::unique_ptr<editEntry>> mEntries;
    std::vector<std::unique_ptr<EditBehavior>> mBehaviors;
    bool mNoSnapping = false;
    bool mObjectSnapping = false;
    // Not owned.
    lobject* mObject = nullptr;
    int32_t mEntryCount = 0;
    TovelView* mView;
};
