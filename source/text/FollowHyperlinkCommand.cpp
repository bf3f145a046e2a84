#include "text/FollowHyperlinkCommand.h"

#include "edit/edit.h"
#include "error/VixException.h"
#include "text/textObj.h"

FollowHyperlinkCommand::FollowHyperlinkCommand(edit& owner) : EditCommandBehavior(owner, kFollowHyperlinkCommand) {}

bool FollowHyperlinkCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    for (textObj* text : getSelectedTextObjects(getEdit())) {
        text->followHyperlink();
    }
    return true;
}

void throwNullSelectionEntry()
{
    VIX_THROW(kVixNullPointer, "object");
}

std::vector<textObj*> getSelectedTextObjects(const edit& controller)
{
    return getSelectedObjectsOfType<textObj>(controller);
}
