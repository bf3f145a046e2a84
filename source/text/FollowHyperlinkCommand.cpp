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

std::vector<textObj*> getSelectedTextObjects(const edit& controller)
{
    std::vector<textObj*> texts;
    const std::vector<lobject*> selection = controller.getSelection();
    if (selection.size() > 1) {
        for (lobject* object : selection) {
            if (object == nullptr) {
                VIX_THROW(kVixNullPointer, "object");
            }
            if (auto* text = dynamic_cast<textObj*>(object)) {
                texts.push_back(text);
            }
        }
        return texts;
    }
    if (auto* text = dynamic_cast<textObj*>(controller.getObject())) {
        texts.push_back(text);
    }
    return texts;
}
