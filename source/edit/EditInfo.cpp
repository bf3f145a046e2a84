#include "edit/EditInfo.h"

#include "edit/EditBehavior.h"
#include "edit/edit.h"

EditInfo::EditInfo() : mEntries(1) {}

edit* EditInfo::getActiveEdit() const
{
    return top().mEdit ? top().mEdit : top().mMoveEdit;
}

void EditInfo::popEntry()
{
    if (mEntries.size() > 1) {
        mEntries.pop_back();
    }
}

EditBehavior* EditInfo::getActiveBehavior() const
{
    const edit* controller = getActiveEdit();
    return controller ? controller->getTopBehavior() : nullptr;
}

void EditInfo::collectSnapCandidates(SnapQuery& query) const
{
    if (EditBehavior* behavior = getActiveBehavior()) {
        behavior->collectSnapCandidates(query);
    }
}

void EditInfo::configureSnapQuery(SnapQuery& query) const
{
    if (EditBehavior* behavior = getActiveBehavior()) {
        behavior->configureSnapQuery(query);
    }
}
