#include "edit/EditCommandBehavior.h"

#include <algorithm>

#include "edit/edit.h"
#include "model/lobject.h"

EditCommandBehavior::EditCommandBehavior(edit& owner, int32_t commandId) : EditBehavior(&owner), mCommandId(commandId)
{
}

void EditCommandBehavior::getCommandIds(std::vector<int32_t>& ids) const
{
    if (std::find(ids.begin(), ids.end(), mCommandId) == ids.end()) {
        ids.push_back(mCommandId);
    }
}

bool EditCommandBehavior::handlesCommand(int32_t commandId)
{
    if (commandId != mCommandId) {
        return false;
    }
    return runCommandCycle();
}

bool EditCommandBehavior::runCommandCycle()
{
    editHandle handle;
    handle.hidden = true;
    handles().push_back(handle);
    selectHandle(static_cast<int>(handles().size()) - 1);
    begin();
    const bool result = end();
    if (isFinished()) {
        selectHandle(-1);
    }
    return result;
}

bool EditCommandBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    return true;
}

// --- The one-shots ------------------------------------------------------------------------

OpenObjectBehavior::OpenObjectBehavior(edit& owner) : EditCommandBehavior(owner, kOpenObjectCommand) {}

bool OpenObjectBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    return getEdit().openSelection();
}

OpenCameraViewBehavior::OpenCameraViewBehavior(edit& owner) : EditCommandBehavior(owner, kOpenCameraViewCommand) {}

DeleteObjectBehavior::DeleteObjectBehavior(edit& owner) : EditCommandBehavior(owner, kDeleteObjectCommand) {}

bool DeleteObjectBehavior::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    // The changed objects are about to go: nothing of them may be registered
    // after the commit.
    changed.clear();
    setEditObject(nullptr);
    return getEdit().deleteSelection(true, true);
}

MainEditModeCommand::MainEditModeCommand(edit& owner) : EditCommandBehavior(owner, kMainEditModeCommand) {}

bool MainEditModeCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    getEdit().returnToDefaultMode();
    return true;
}

AccurateMoveBehavior::AccurateMoveBehavior(edit& owner) : EditCommandBehavior(owner, kAccurateMoveCommand) {}

NextObjectBehavior::NextObjectBehavior(edit& owner) : EditCommandBehavior(owner, kNextObjectCommand) {}

bool NextObjectBehavior::handlesCommand(int32_t commandId)
{
    // Switching to the next object under the pointer is the window's pick
    // cycle; the behaviour itself changes nothing.
    (void)commandId;
    return false;
}
