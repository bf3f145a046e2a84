#include "edit/CopyManager.h"

#include <memory>

#include "cad/CadRect.h"
#include "document/Document.h"
#include "foundation/BoundingBox.h"
#include "document/basePlan.h"
#include "edit/ClipboardAccess.h"
#include "edit/CopyData.h"
#include "edit/EditAreaPolyline.h"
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
    mCopyData.reset();
    // The copy stays with the system clipboard after the program ends.
    if (!mClosedDown) {
        ClipboardAccess::getInstance().flush();
    }
    mClosedDown = true;
}

bool CopyManager::holdsPayload() const
{
    return mCopyData != nullptr && mCopyData->hasData();
}

void CopyManager::dropPayload()
{
    mCopyData.reset();
}

bool CopyManager::createPayload(int32_t kind)
{
    if (holdsPayload()) {
        return true;
    }
    // HTML has no payload: choosing it pastes nothing.
    mCopyData = createCopyData(kind != kClipUnknown ? kind : getPasteKind());
    return mCopyData != nullptr;
}

bool CopyManager::readClipboard(int32_t kind)
{
    if (holdsPayload()) {
        return true;
    }
    mCopyData.reset();
    if (!createPayload(kind)) {
        return false;
    }
    mCopyData->readFromClipboard();
    return mCopyData->hasData();
}

std::unique_ptr<CadRect> CopyManager::pasteExtent()
{
    const ScopedWaitCursorDisable waitCursor;
    if (mClosedDown || !readClipboard(kClipUnknown)) {
        return nullptr;
    }
    BoundingBox bounds(0);
    mCopyData->getBounds(bounds);
    if (!bounds.isValid()) {
        return nullptr;
    }
    // The axis runs up the middle of the content, from its lowest to its
    // highest point; a flat content has an axis of no length, still upward.
    const double middle = (bounds.minX + bounds.maxX) / 2.0;
    auto extent = std::make_unique<CadRect>();
    extent->setAxis(pvector(Location2(middle, bounds.minY), Vector2(0.0, 1.0, bounds.maxY - bounds.minY)));
    extent->setWidth(bounds.maxX - bounds.minX);
    return extent;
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
    // A payload held for a paste is of the clipboard's old content.
    mCopyData.reset();
    if (mClosedDown) {
        return false;
    }
    const ScopedWaitCursorDisable waitCursor;
    basePlan* base = controller.getBasePlanPtr();
    Document* source = base != nullptr ? base->getDocument() : controller.getView().getDocument();
    if (source == nullptr) {
        return false;
    }
    // An edit area copied alone travels in the edit-area format, and first
    // takes a new copy of the whole document: what the pasted copies carry
    // is the plan as it stands at this copy.
    auto* area = controller.isEditArea() ? dynamic_cast<EditAreaPolyline*>(controller.getObject()) : nullptr;
    if (area != nullptr) {
        area->setCopiedDocument(*source);
    }
    const std::unique_ptr<PlanCopyData> payload =
        area != nullptr ? std::make_unique<EditAreaPlanCopyData>() : std::make_unique<PlanCopyData>();
    if (!payload->copyFrom(*source, controller.getSelection())) {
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
    // HTML has no paste, and the clipboard's drawings (SVG) no box to hold them.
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
    // Held in place: the objects keep their copied coordinates.
    if (mPasteWithoutClick) {
        if (info.clickPoint) {
            info.moveOffset = Location2(0.0, 0.0);
        }
        info.hitOffset = Location3(0.0, 0.0, 0.0);
        info.clickPoint.reset();
        info.hitPoint.reset();
    }
    // A payload held since pasteExtent is pasted as it is, whatever kind
    // the request names; after the paste it is gone, and the next paste
    // reads the clipboard again.
    if (!readClipboard(info.kind)) {
        mCopyData.reset();
        return false;
    }
    const std::unique_ptr<CopyDataBase> payload = std::move(mCopyData);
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
