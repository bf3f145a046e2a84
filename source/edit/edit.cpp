#include "edit/edit.h"

#include <utility>

#include "edit/EditBehavior.h"
#include "edit/editEntry.h"

edit::edit(TovelView& view) : mView(&view) {}

edit::~edit() = default;

void edit::insertEntryAtFront(std::unique_ptr<editEntry> entry)
{
    mEntries.push_front(std::move(entry));
}

void edit::appendEntry(std::unique_ptr<editEntry> entry)
{
    mEntries.push_back(std::move(entry));
}

void edit::updateEntryCount()
{
    mEntryCount = static_cast<int32_t>(mEntries.size());
}

void edit::pushBehavior(std::unique_ptr<EditBehavior> behavior)
{
    if (behavior) {
        mBehaviors.push_back(std::move(behavior));
    }
}

EditBehavior* edit::getTopBehavior() const
{
    for (const auto& behavior : mBehaviors) {
        if (behavior->hasSelectedHandle() && !behavior->isFinished()) {
            return behavior.get();
        }
    }
    for (const auto& behavior : mBehaviors) {
        if (behavior->hasSelectedHandle()) {
            return behavior.get();
        }
    }
    return nullptr;
}
