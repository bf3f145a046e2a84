#include "edit/CreatePasteBehavior.h"

#include <memory>

#include "cad/CadRect.h"
#include "document/basePlan.h"
#include "edit/CopyManager.h"
#include "edit/EditAreaPolyline.h"
#include "edit/EditCreateObject.h"
#include "edit/EditInfo.h"
#include "edit/MadeObjectSelection.h"
#include "edit/ToolRegistry.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "model/FindInfo.h"
#include "shell/CommandIds.h"
#include "shell/TovelView.h"

namespace {

// "Nothing could be pasted at this point."
constexpr int kNothingPasted = 272032171;

} // namespace

CreatePasteBehavior::CreatePasteBehavior(edit& owner, bool copyAgain)
    : CreationBehavior(owner, false), mCopyAgain(copyAgain), mStamp(CopyManager::getInstance().getContentStamp()),
      mKind(CopyManager::getInstance().getPreparedKind())
{
    setOwnsObject(false);
}

CreatePasteBehavior::~CreatePasteBehavior()
{
    CopyManager& manager = CopyManager::getInstance();
    if (mHoldsPayload && !manager.isClosedDown()) {
        manager.dropPayload();
    }
}

void CreatePasteBehavior::onPushed()
{
    CreationBehavior::onPushed();
    mPushedAt = getEdit().getCurrentDevicePoint();
    CopyManager& manager = CopyManager::getInstance();
    // Only what is placed by a click has a rectangle: a text or a picture
    // goes in at once, and a kind the user chose apart from the best one is
    // read when it is pasted.
    if (manager.isPastingWithoutClick() || (mKind != 0 && mKind != manager.getPasteKind()) ||
        CopyManager::pastesWithoutPlacement(manager.getPasteKind())) {
        return;
    }
    // The tool of a placing mode shows it; the copy gestures offered on a
    // selection show the selection.
    const int32_t mode = getEdit().getMode();
    if (!getEdit().isCommandMode() || (mode != kCommandPasteMode && mode != kCommandCopyMode)) {
        return;
    }
    // The rectangle is of what the clipboard holds now, not of a payload
    // an earlier paste left.
    manager.dropPayload();
    std::vector<lobject*> made;
    EditCreateObject(getEdit(), Location2(0.0, 0.0), true, made);
    mHoldsPayload = manager.holdsPayload();
    for (lobject* object : made) {
        std::shared_ptr<lobject> owned(object);
        if (!mExtent && dynamic_cast<const CadRect*>(object) != nullptr) {
            mExtent = std::move(owned);
        }
    }
    if (mExtent) {
        setEditObjectRecord(EditObjectCopy(mExtent));
    }
}

void CreatePasteBehavior::drawFeedback(drawingContext& context)
{
    // From the press on the rectangle is gone.
    if (!mExtent || isTrackingSuspended()) {
        return;
    }
    // Until the pointer moves over the window the edit's point is the one it
    // began with (the window's corner in a new edit), not where a click
    // would paste.
    edit& controller = getEdit();
    if (!mPointerSeen) {
        const Location2& now = controller.getCurrentDevicePoint();
        if (now.x == mPushedAt.x && now.y == mPushedAt.y) {
            return;
        }
        mPointerSeen = true;
    }
    // Its middle stands where a click now would paste.
    Location2 at = controller.toPlanPoint(controller.getCurrentDevicePoint());
    snapPoint(at, at);
    const Location2 from = mExtent->getPosition();
    mExtent->move(Location3(at.x - from.x, at.y - from.y, 0.0));
    // Its outline alone, so that what lies under it stays to be seen.
    static_cast<CadRect&>(*mExtent).drawOutline(context, false);
}

void CreatePasteBehavior::computePasteTarget(pasteInfo& info)
{
    edit& controller = getEdit();
    TovelView& view = controller.getView();
    info.clickPoint.reset();
    Location2 point;
    snapPoint(getCurrentPoint(), point);
    info.clickPoint = point;
    info.hitPoint = Location3(point, 0.0);
    basePlan* plan = view.getBasePlanPtr();
    if (plan == nullptr) {
        plan = controller.getBasePlanPtr();
    }
    info.destPlan = plan;
    info.facePlan = plan;
}

int32_t CreatePasteBehavior::modeAfterPaste() const
{
    const edit& controller = getEdit();
    if (EditInfo* info = controller.getEditInfo()) {
        const std::vector<int32_t>& history = info->getModeHistory();
        const int32_t index = info->getHistoryIndex();
        // The entry before the paste's own.
        int32_t at = index;
        if (at >= 0 && static_cast<size_t>(at) < history.size() && history[static_cast<size_t>(at)] == kCommandPasteMode) {
            --at;
        }
        if (at >= 0 && static_cast<size_t>(at) < history.size() && history[static_cast<size_t>(at)] != kCommandPasteMode) {
            return history[static_cast<size_t>(at)];
        }
        if (history.empty()) {
            return kCommandSelectObjects;
        }
    }
    const int32_t back = controller.getReturnMode();
    return back == kCommandPasteMode || back <= 0 ? kCommandSelectObjects : back;
}

bool CreatePasteBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    edit& controller = getEdit();
    const bool locked = (controller.getFlags() & kEditFlagLock) != 0;
    pasteInfo info;
    info.controller = &controller;
    info.view = &controller.getView();
    info.stamp = mStamp;
    info.kind = mKind;
    computePasteTarget(info);
    if (info.destPlan == nullptr) {
        return false;
    }
    CopyManager& manager = CopyManager::getInstance();
    std::vector<lobject*> pasted;
    mHoldsPayload = false;
    const bool ok = manager.paste(info, pasted);
    // A pasted edit area is a copy area: what lay inside it when it was
    // copied is copied to where it was pasted, as the paste ends and before
    // the area is copied again.
    for (lobject* object : pasted) {
        if (auto* area = dynamic_cast<EditAreaPolyline*>(object)) {
            area->editEnded(controller);
        }
    }
    if (ok && mCopyAgain) {
        manager.copy(controller);
    }
    if (!ok && !info.messageShown) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kNothingPasted, nullptr, {});
    }
    if (pasted.empty()) {
        return false;
    }
    if (locked) {
        return ok;
    }
    // The window goes on editing what was pasted, in the mode before the
    // paste: one object as the edited object, several as one selection.
    const int32_t mode = modeAfterPaste();
    if (keepMadeObjectsSelected(controller, pasted, mode, getCurrentPoint())) {
        // The paste is over: ending the edit of the copy (Escape) goes back
        // to that mode, not into Paste again.
        if (EditInfo* editInfo = controller.getEditInfo()) {
            editInfo->recordMode(mode);
        }
    }
    return true;
}
