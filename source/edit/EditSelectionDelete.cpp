/*
 * Gathers the controller's edited object and selected objects into a list of its own, empties the
 * controller, then removes the unowned ones from their plan and deletes them.
 */
#include "edit/EditSelectionDelete.h"

#include <algorithm>
#include <vector>

#include "app/TovelView.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "model/lobject.h"

bool deleteEditSelection(edit& controller, bool, bool)
{
    std::vector<lobject*> doomed;
    // The edited object may also be a selection entry; listing it once prevents a second delete.
    auto add = [&doomed](lobject* object) {
        if (object != nullptr && std::find(doomed.begin(), doomed.end(), object) == doomed.end()) {
            doomed.push_back(object);
        }
    };
    add(controller.getObject());
    for (const auto& entry : controller.getEntries()) {
        add(entry->getEEObj());
    }
    controller.setObject(nullptr);
    controller.clearEntries();
    bool deleted = false;
    for (lobject* object : doomed) {
        // A part of another object goes with its owner.
        if (object->getOwner() != nullptr) {
            continue;
        }
        // The view's plan is tried first, then the object's own. An object held by neither is
        // still deleted.
        if (basePlan* plan = controller.getView().getBasePlanPtr(); plan != nullptr && plan->holdsObject(object)) {
            plan->removeObject(object);
        } else if (basePlan* own = object->getBasePlanPtr(); own != nullptr && own->holdsObject(object)) {
            own->removeObject(object);
        }
        delete object;
        deleted = true;
    }
    return deleted;
}
