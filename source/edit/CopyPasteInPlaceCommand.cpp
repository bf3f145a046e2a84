#include "edit/CopyPasteInPlaceCommand.h"

#include <memory>

#include "cad/CadRect.h"
#include "document/basePlan.h"
#include "edit/ClipboardAccess.h"
#include "edit/CopyManager.h"
#include "edit/edit.h"
#include "shell/TovelView.h"

bool pasteInPlace(edit& controller)
{
    CopyManager& manager = CopyManager::getInstance();
    pasteInfo info;
    info.controller = &controller;
    info.view = &controller.getView();
    info.destPlan = controller.getBasePlanPtr() != nullptr ? controller.getBasePlanPtr() : controller.getView().getBasePlanPtr();
    info.kind = kClipModelObjects;
    if (info.destPlan == nullptr) {
        return false;
    }
    // The content's extent stands where it was copied: its position is the
    // click, and the paste holds the place.
    const std::unique_ptr<CadRect> extent = manager.pasteExtent();
    if (!extent) {
        return false;
    }
    info.clickPoint = extent->getPosition();
    const bool was = manager.isPastingWithoutClick();
    manager.setPastingWithoutClick(true);
    std::vector<lobject*> pasted;
    bool ok = false;
    try {
        ok = manager.paste(info, pasted);
    } catch (...) {
        manager.setPastingWithoutClick(was);
        throw;
    }
    manager.setPastingWithoutClick(was);
    return ok && !pasted.empty();
}

CopyPasteInPlaceCommand::CopyPasteInPlaceCommand(edit& owner) : EditCommandBehavior(owner, kCommandCopyPasteInPlace) {}

bool CopyPasteInPlaceCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    edit& controller = getEdit();
    return CopyManager::getInstance().copy(controller) && pasteInPlace(controller);
}
