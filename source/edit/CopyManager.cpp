#include "edit/CopyManager.h"

#include <memory>

#include "document/Document.h"
#include "document/basePlan.h"
#include "edit/ClipboardAccess.h"
#include "edit/CopyData.h"
#include "edit/FrameCommands.h"
#include "edit/PlanCopyData.h"
#include "edit/WaitCursorManager.h"
#include "edit/edit.h"
#include "model/lobject.h"
#include "shell/CommandIds.h"
#include "shell/TovelView.h"

namespace {
int gCurrentMaterial = -1;
} // namespace

CopyManager& CopyManager::getInstance()
{
    static CopyManager manager;
    return manager;
}

CopyManager::CopyManager() = default;

CopyManager::~CopyManager() = default;

void CopyManager::closeDown()
{
    // The copy stays with the system clipboard after the program ends.
    if (!mClosedDown) {
        ClipboardAccess::getInstance().flush();
    }
    mClosedDown = true;
}

void CopyManager::clear()
{
    ClipboardAccess::getInstance().clear();
}

bool CopyManager::canPaste() const
{
    return !mClosedDown && getPasteKind() != kClipUnknown;
}

bool CopyManager::canCopy(const edit* controller)
{
    if (controller == nullptr || controller->isCommandMode() || controller->getSelection().empty()) {
        return false;
    }
    // The selection gesture's own edit holds nothing to copy yet.
    const auto& behaviors = controller->getBehaviors();
    return !(behaviors.size() == 1 && controller->isSelectionMode());
}

bool CopyManager::copy(edit& controller)
{
    postPasteStateChanged();
    if (mClosedDown) {
        return false;
    }
    const ScopedWaitCursorDisable waitCursor;
    basePlan* base = controller.getBasePlanPtr();
    Document* source = base != nullptr ? base->getDocument() : controller.getView().getDocument();
    if (source == nullptr) {
        return false;
    }
    PlanCopyData payload;
    if (!payload.copyFrom(*source, controller.getSelection())) {
        return false;
    }
    mSourceDocument = source;
    ++mStamp;
    return true;
}

bool CopyManager::pastesWithoutPlacement(int32_t kind)
{
    return kind != kClipModelObjects && kind != kClipEditAreaModelObjects;
}

bool CopyManager::pastesIntoPlans(int32_t kind)
{
    // HTML has no paste, and a metafile box cannot show its picture yet.
    return kind == kClipModelObjects || kind == kClipEditAreaModelObjects || kind == kClipText ||
           kind == kClipFileNames || kind == kClipBitmap || kind == kClipRichText;
}

int32_t CopyManager::getPasteKind() const
{
    ClipboardAccess& clipboard = ClipboardAccess::getInstance();
    return chooseBestKind([&clipboard](int32_t kind) { return pastesIntoPlans(kind) && clipboard.isKindAvailable(kind); });
}

bool CopyManager::paste(pasteInfo& info, std::vector<lobject*>& pasted)
{
    postPasteStateChanged();
    if (mClosedDown || info.destPlan == nullptr) {
        return false;
    }
    const ScopedWaitCursorDisable waitCursor;
    if (mPasteWithoutClick) {
        info.clickPoint.reset();
        info.hitPoint.reset();
    }
    const int32_t kind = info.kind != kClipUnknown ? info.kind : getPasteKind();
    // HTML has no payload: choosing it pastes nothing.
    std::unique_ptr<CopyDataBase> payload = createCopyData(kind);
    if (!payload) {
        return false;
    }
    payload->readFromClipboard();
    if (!payload->hasData()) {
        return false;
    }
    info.copiedFrom = mSourceDocument;
    std::vector<lobject*> made;
    const bool ok = payload->paste(info, made);
    // Each payload has put what it made into the plan.
    if (!made.empty()) {
        pasted.insert(pasted.end(), made.begin(), made.end());
        if (info.controller != nullptr) {
            info.controller->selectObjects(made);
        }
    }
    return ok;
}

void MaterialPainter::clearCurrent()
{
    gCurrentMaterial = -1;
}

int MaterialPainter::getCurrent()
{
    return gCurrentMaterial;
}

void MaterialPainter::setCurrent(int materialId)
{
    gCurrentMaterial = materialId;
}

void CopyManager::postPasteStateChanged()
{
    postFrameCommand(kCommandUpdateEditCommands);
}
