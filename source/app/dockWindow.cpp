/*
 * Docks a pane into the main frame's wxAUI layout and carries its layout between the live pane
 * record and a stored preference. The dock call comes first, because it finds the window by which
 * the other calls look the pane up. Docking reads the preference or falls back to the default
 * layout, and saveLayout writes the live pane back into it. While the frame or its docking manager
 * is absent, showing, hiding and undocking do nothing.
 */
#include "app/dockWindow.h"

#include <wx/aui/framemanager.h>
#include <wx/window.h>

#include "shell/PrefMgr.h"
#include "shell/flLayoutInfo.h"
#include "app/flLayoutPane.h"
#include "app/frameWindow.h"
#include "error/MessagingSystem.h"

dockWindow::dockWindow(const void* name, int32_t pref) : mPref(pref), mName(name) {}

void dockWindow::getDefaultLayout(flLayoutInfo& layout) const
{
    // The whole record is reset first because saveLayout passes in the stored preference itself,
    // whose old position must not survive a reset.
    layout = flLayoutInfo();
    layout.mAlignment = 3;
    layout.mState = flLayoutInfo::kDockedVertically;
    layout.mRowNumber = -1;
    layout.mDockedHorizontalSize = {10000, 300};
    layout.mDockedVerticalSize = {10000, 200};
    layout.mFloatingSize = {200, 250};
    layout.mName = "New Window";
}

void dockWindow::dock()
{
    // This class is no wxWindow, so the cross-cast succeeds when the complete object also derives
    // from one. It could not work in the constructor, where the derived part does not exist yet.
    mOwner = dynamic_cast<wxWindow*>(this);
    if (mOwner == nullptr) {
        getMessagingSystem().assertionFailed("dockwind", __LINE__, -1, "owner != NULL");
        return;
    }
    if (gFrameWindow == nullptr) {
        return;
    }
    wxAuiManager* layoutManager = gFrameWindow->getFrameLayout();
    if (layoutManager == nullptr) {
        return;
    }
    flLayoutInfo layout;
    const flLayoutInfo* stored = mPref == kPrefInvalid ? nullptr : getPrefMgr().getObjectValue<flLayoutInfo>(mPref);
    // A record with an empty name counts as never stored and gives way to the default layout.
    if (stored != nullptr && !stored->mName.empty()) {
        layout = *stored;
    } else {
        getDefaultLayout(layout);
    }
    mShown = layout.mState != flLayoutInfo::kHidden;
    wxAuiPaneInfo pane;
    applyLayout(layout, pane);
    layoutManager->AddPane(mOwner, pane);
    layoutManager->Update();
    if (mOwner->GetParent() != nullptr) {
        ensureWindowOnMonitor(mOwner->GetParent());
    }
}

bool dockWindow::undock()
{
    if (mOwner == nullptr || gFrameWindow == nullptr || gFrameWindow->getFrameLayout() == nullptr) {
        return false;
    }
    // The save must come before DetachPane, since it reads the pane record that detaching removes.
    if (isShown()) {
        saveLayout();
    }
    wxAuiManager* layoutManager = gFrameWindow->getFrameLayout();
    const bool removed = layoutManager->DetachPane(mOwner);
    layoutManager->Update();
    return removed;
}

void dockWindow::show()
{
    if (mOwner == nullptr || gFrameWindow == nullptr || gFrameWindow->getFrameLayout() == nullptr) {
        return;
    }
    wxAuiPaneInfo& pane = gFrameWindow->getFrameLayout()->GetPane(mOwner);
    if (!pane.IsOk()) {
        return;
    }
    if (!pane.IsShown()) {
        pane.Show();
        gFrameWindow->getFrameLayout()->Update();
    }
    mShown = true;
}

void dockWindow::hide()
{
    if (mOwner == nullptr || gFrameWindow == nullptr || gFrameWindow->getFrameLayout() == nullptr) {
        return;
    }
    wxAuiPaneInfo& pane = gFrameWindow->getFrameLayout()->GetPane(mOwner);
    if (pane.IsOk() && pane.IsShown()) {
        pane.Hide();
        gFrameWindow->getFrameLayout()->Update();
    }
}

bool dockWindow::isShown() const
{
    if (mOwner == nullptr || gFrameWindow == nullptr || gFrameWindow->getFrameLayout() == nullptr) {
        return false;
    }
    const wxAuiPaneInfo& pane = gFrameWindow->getFrameLayout()->GetPane(mOwner);
    return pane.IsOk() && pane.IsShown();
}

void dockWindow::saveLayout()
{
    // The hide call leaves mShown set, so a pane hidden after being shown can still store its
    // hidden state. A pane docked hidden and not shown since keeps its stored record untouched.
    if (!mShown && !mResetPending) {
        return;
    }
    if (mPref == kPrefInvalid) {
        getMessagingSystem().assertionFailed("dockwind", __LINE__, -1, "windPref != kPrefInvalid");
        return;
    }
    flLayoutInfo* stored = getPrefMgr().getObjectValue<flLayoutInfo>(mPref);
    // A pending reset needs neither frame nor pane. The flag stays set here, so further saves
    // write the default again until setResetPending(false).
    if (mResetPending) {
        if (stored != nullptr) {
            getDefaultLayout(*stored);
        }
        return;
    }
    if (gFrameWindow == nullptr) {
        getMessagingSystem().assertionFailed("dockwind", __LINE__, -1, "gFrameWindow != NULL");
        return;
    }
    wxAuiManager* layoutManager = gFrameWindow->getFrameLayout();
    if (layoutManager == nullptr || mOwner == nullptr || stored == nullptr) {
        return;
    }
    const wxAuiPaneInfo& pane = layoutManager->GetPane(mOwner);
    if (!pane.IsOk()) {
        return;
    }
    *stored = captureLayout(pane);
}
