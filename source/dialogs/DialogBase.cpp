/*
 * Prepares a dialog once before it first appears, and routes idle and key events to virtual
 * handlers. Show and ShowModal both pass through firstShow, whose flag keeps initDialog from
 * running twice. Deferred messages are flushed on idle and after a help request.
 */
#include "dialogs/DialogBase.h"

#include "app/HelpManager.h"
#include "app/applicationManager.h"
#include "app/frameWindow.h"
#include "error/MessagingSystem.h"
#include "shell/CommandIds.h"

DialogBase::DialogBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                       const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, title, position, size, style, name)
{
    if (parent != nullptr && position == wxDefaultPosition) {
        SetPosition(parent->ClientToScreen(wxPoint(30, 30)));
    }
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        onIdle();
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) { onCharHook(event); });
}

void DialogBase::firstShow()
{
    if (mShown) {
        return;
    }
    // Set before initDialog, so that a Show called from there does not start the setup again.
    mShown = true;
    initDialog();
    ensureWindowOnMonitor(this);
}

bool DialogBase::Show(bool show)
{
    if (show) {
        firstShow();
    }
    return wxDialog::Show(show);
}

int DialogBase::ShowModal()
{
    firstShow();
    // The destructor pops the dialog after the modal loop has ended, also when an exception leaves
    // it.
    struct Pushed {
        explicit Pushed(wxWindow* dialog)
        {
            if (gApp != nullptr) {
                gApp->pushModalDialog(dialog);
            }
        }
        ~Pushed()
        {
            if (gApp != nullptr) {
                gApp->popModalDialog();
            }
        }
    } pushed(this);
    return wxDialog::ShowModal();
}

void DialogBase::onIdle()
{
    getMessagingSystem().flushDeferredMessages();
}

void DialogBase::onCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE) {
        onEscape();
    } else if (event.GetKeyCode() == WXK_F1) {
        onHelp();
    }
    // Passes Esc and F1 on as well, so the toolkit's own handling still follows.
    event.Skip();
}

void DialogBase::onHelp()
{
    HelpManager::handleCommand(kCommandContextHelp, GetId());
    getMessagingSystem().flushDeferredMessages();
}
