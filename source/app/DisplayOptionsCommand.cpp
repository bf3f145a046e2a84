#include "app/DisplayOptionsCommand.h"

#include <string>

#include "app/basePlanWindow.h"
#include "document/basePlan.h"
#include "edit/EditInfo.h"
#include "dialogs/LayersDialog.h"
#include "model/layerGroup.h"
#include "shell/TovelView.h"

bool showDisplayOptions(basePlanWindow& window)
{
    TovelView* view = window.getViewPtr();
    if (view == nullptr) {
        return false;
    }
    if (EditInfo* info = window.getEditInfo(); info != nullptr && info->getActiveEdit() != nullptr) {
        window.resetEdit();
    }
    // The window shows its plan through the plan's own group, which names
    // the set the plan is drawn with.
    basePlan* shown = view->getBasePlanPtr();
    layerGroup& group = shown != nullptr ? shown->getLayerGroup() : view->getLayerGroup();
    std::string setName = group.getCurrentSetName();
    if (!openDisplayOptions(*view, nullptr, group, setName)) {
        return false;
    }
    // The set chosen in the dialog is the one the plan is drawn with now.
    if (setName != group.getCurrentSetName() && group.isRegistered(setName)) {
        group.setCurrentSet(setName);
        view->invalidateWindow(true);
    }
    return true;
}
