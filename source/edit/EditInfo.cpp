#include "edit/EditInfo.h"

#include "edit/EditBehavior.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"

EditInfo::EditInfo() : mEntries(1) {}

EditInfo::~EditInfo()
{
    // Lower entries hold controllers too: ending only the top one would leak
    // the others.
    for (Entry& entry : mEntries) {
        edit* main = entry.mEdit;
        edit* move = entry.mMoveEdit;
        entry.mEdit = nullptr;
        entry.mMoveEdit = nullptr;
        edit::destroy(main);
        if (move != main) {
            edit::destroy(move);
        }
    }
}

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

bool EditInfo::mouseMove(const mouseEvent& event)
{
    if (event.x == mLastMouseX && event.y == mLastMouseY) {
        return true;
    }
    mLastMouseX = event.x;
    mLastMouseY = event.y;
    edit* active = getActiveEdit();
    if (active == nullptr) {
        return false;
    }
    try {
        active->mouseMoved(Location2(event.x, event.y));
    } catch (const VixException& exception) {
        exception.report();
    } catch (...) {
        getMessagingSystem().assertionFailedMessage(__FILE_NAME__, __LINE__, kUnknownExceptionCode);
    }
    return false;
}

bool EditInfo::finishMoveEdit(const mouseEvent& event)
{
    edit* move = getMoveEdit();
    if (move == nullptr) {
        return false;
    }
    const bool result = move->buttonUp(event);
    if (getMoveEdit() != move) {
        edit::destroy(move);
    }
    return result;
}

void EditInfo::forgetEdit(const edit* controller)
{
    for (Entry& entry : mEntries) {
        if (entry.mEdit == controller) {
            entry.mEdit = nullptr;
        }
        if (entry.mMoveEdit == controller) {
            entry.mMoveEdit = nullptr;
        }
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
