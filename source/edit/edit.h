#pragma once
// The edit controller through which a window edits its plan: the object it
// edits, the list of selected objects and the view it works in.
#include <cstdint>
#include <list>
#include <memory>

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

    // The number of selection entries, as last taken from the list.
    int32_t getEntryCount() const { return mEntryCount; }
    void updateEntryCount();

private:
    std::list<std::unique_ptr<editEntry>> mEntries;
    // Not owned.
    lobject* mObject = nullptr;
    int32_t mEntryCount = 0;
    TovelView* mView;
};
