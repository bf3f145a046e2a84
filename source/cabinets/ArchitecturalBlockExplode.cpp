#include "cabinets/ArchitecturalBlockExplode.h"

#include "cabinets/ArchitecturalBlock.h"
#include "document/basePlan.h"
#include "edit/edit.h"

ExplodeArchitecturalBlockBehavior::ExplodeArchitecturalBlockBehavior(edit& owner)
    : EditCommandBehavior(owner, kExplodeArchitecturalBlockCommand)
{
}

bool ExplodeArchitecturalBlockBehavior::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    edit& controller = getEdit();
    const std::vector<lobject*> selected = controller.getSelection();
    // The blocks are about to go: nothing of them may stay registered or
    // selected.
    changed.clear();
    setEditObject(nullptr);
    controller.clearSelection();
    std::vector<lobject*> former;
    for (lobject* object : selected) {
        auto* block = dynamic_cast<ArchitecturalBlock*>(object);
        basePlan* sheet = block != nullptr ? block->getBasePlanPtr() : nullptr;
        if (sheet == nullptr || sheet->getPlanPtr() == nullptr) {
            // A block outside a floor plan cannot give its members back:
            // deleting it would lose them.
            continue;
        }
        const std::vector<lobject*> members = block->explode();
        former.insert(former.end(), members.begin(), members.end());
        block->deleteFromPlan();
    }
    controller.selectObjects(former);
    return true;
}
